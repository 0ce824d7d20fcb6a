/*
 * Tests the sound, film and Flash insert commands. It checks the placeholder picture each command
 * leaves on the editing page, the play-options name that picture carries, the files copied into
 * the site's media folders, and the player each becomes in the published copy. Pure helpers for
 * placeholder names are checked first. MediaInsertsTest then queues a file answer and a frm_video
 * answer before each command, and reads back both the editing page and the published
 * _4_Products.htm. Refused, cancelled and empty choices must leave the site's files as they were,
 * and a non-Latin site name must still give players whose src finds its file.
 */
#include "inserts_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_did_imm.h"
#include "elements/frm_video.h"
#include "elements/media_inserts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace veld;

namespace {

// A placeholder name joins the size picture's base, the kind's word and the file's base, then adds
// .jpg. For example, 100x100.JPG with song.mp3 gives 100x100 + mp3 + song + .jpg. For Flash the
// word is flash, not the extension.
TEST(MediaPlaceholder, PictureNamesCarryTheKindAndTheFileName)
{
    struct Case {
        const char *size;
        MediaKind kind;
        const char *file;
        const char *picture; // "" when the insert refuses the file
    };
    const Case cases[] = {
        {"100x100.JPG", MediaKind::Audio, "song.mp3", "100x100mp3song.jpg"},
        {"100x100.JPG", MediaKind::Audio, "old.tune.midi", "100x100midiold.tune.jpg"},
        {"320x240.JPG", MediaKind::Video, "clip.avi", "320x240aviclip.jpg"},
        {"640x480.JPG", MediaKind::Video, "talk.mov", "640x480movtalk.jpg"},
        {"160x160.JPG", MediaKind::Flash, "intro.swf", "160x160flashintro.jpg"},
        // Two dots in a row: the extension is still the text after the last one.
        {"100x100.JPG", MediaKind::Audio, "a..mp3", "100x100mp3a..jpg"},
        {"100x100.JPG", MediaKind::Audio, "tune.ogg", "100x100oggtune.jpg"},
        {"320x240.JPG", MediaKind::Video, "clip.webm", "320x240webmclip.jpg"},
        {"100x100.JPG", MediaKind::Audio, "tune.ra", ""},
        {"320x240.JPG", MediaKind::Video, "clip.peg", ""},
        {"320x240.JPG", MediaKind::Video, "voice.wma", ""}, // filed with the sounds
        {"160x160.JPG", MediaKind::Flash, "intro.fla", ""},
        {"100x100.JPG", MediaKind::Audio, "noextension", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromUtf8(c.file);
        // An empty picture string is false here, so every refused case checks instead that
        // mediaTypeWord returns an empty word.
        if (*c.picture)
            EXPECT_EQ(placeholderPictureName(QString::fromLatin1(c.size), c.kind, file), QString::fromUtf8(c.picture));
        else
            EXPECT_TRUE(mediaTypeWord(c.kind, file).isEmpty());
    }
}

TEST(MediaPlaceholder, PlayOptionsName)
{
    // Each argument gives one digit after S. As the third case shows, empty strings count as 0, so
    // (empty, "1", empty) gives S010.
    EXPECT_EQ(playOptionsName(QStringLiteral(" 1"), QStringLiteral(" 1"), QStringLiteral(" 0")), QStringLiteral("S110"));
    EXPECT_EQ(playOptionsName(QStringLiteral(" 1"), QStringLiteral(" 0"), QStringLiteral(" 1")), QStringLiteral("S101"));
    EXPECT_EQ(playOptionsName(QString(), QStringLiteral("1"), QString()), QStringLiteral("S010"));
}

class MediaInsertsTest : public test::InsertsFixture {
protected:
    // The published copy, its paths with forward slashes.
    QString published() const { return text(site + QStringLiteral("_4_Products.htm")).replace(u'\\', u'/'); }

    // The play options the user ticks, and whether the panel box was shown.
    void playOptions(bool start, bool panel, bool looping, bool *panelShown = nullptr)
    {
        // The pannello box must open ticked. Its visibility is recorded, and it is set only when
        // shown, so a hidden box stays ticked. avvia, pannello and ripeti take start, panel and
        // looping.
        ui->onModal(QStringLiteral("frm_video"), [=](QDialog *d) {
            auto *dialog = static_cast<frm_video *>(d);
            if (panelShown)
                *panelShown = !dialog->pannello->isHidden();
            EXPECT_TRUE(dialog->pannello->isChecked());
            dialog->avvia->setChecked(start);
            if (!dialog->pannello->isHidden())
                dialog->pannello->setChecked(panel);
            dialog->ripeti->setChecked(looping);
            dialog->OKButton_Click();
            return dialog->result();
        });
    }
};

TEST_F(MediaInsertsTest, SoundBecomesItsPlayerInThePublishedCopy)
{
    ui->answerOpenFile(QStringLiteral("C:\\files\\song.mp3"));
    playOptions(true, false, true);
    Ins_Audio_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    // The command leaves in sImmSegnaposto the size picture it chose for a sound.
    EXPECT_EQ(sImmSegnaposto, QStringLiteral("100x100.JPG"));
    // The audio folder ends up holding exactly the placeholder and the copied sound, in name
    // order.
    EXPECT_EQ(filesIn(audio()), (QStringList{QStringLiteral("100x100mp3song.jpg"), QStringLiteral("song.mp3")}));

    const QString placeholder = tagWith(text(products), QStringLiteral("100x100mp3song.jpg"));
    EXPECT_TRUE(placeholder.contains(QStringLiteral("src=\"") + audio() + QStringLiteral("100x100mp3song.jpg\"")))
        << placeholder.toStdString();
    // With start, no panel and looping, the digits are 1, 0 and 1, which gives S101.
    EXPECT_TRUE(placeholder.contains(QStringLiteral("name=S101")));
    // The first insert on the page lands at z-index 12001, 144 pixels from the left and 88 from
    // the top.
    EXPECT_TRUE(placeholder.contains(QStringLiteral("Z-INDEX: 12001; LEFT: 144px; POSITION: absolute; TOP: 88px")));

    // In the published copy an AUDIO tag with a relative src replaces the placeholder, and no
    // size-picture name is left behind.
    const QString player = tagWith(published(), QStringLiteral("song.mp3"));
    EXPECT_TRUE(player.startsWith(QStringLiteral("<AUDIO"))) << published().toStdString();
    EXPECT_TRUE(player.contains(QStringLiteral("src=\"media/audio/song.mp3\""))) << player.toStdString();
    EXPECT_TRUE(player.endsWith(QStringLiteral(" controls autoplay loop>"))) << player.toStdString();
    EXPECT_FALSE(published().contains(QStringLiteral("100x100")));
    // The editing twin keeps the placeholder; the page reopens with it.
    open(products);
    EXPECT_EQ(form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("S101")).size(), 1);
}

TEST_F(MediaInsertsTest, FilmsKeepTheirSizeAndOnlyMovShowsThePanelBox)
{
    struct Case {
        void (*command)();
        const char *file;
        const char *placeholder;
        const char *film;
        bool panelShown;
        const char *name;
        const char *notPlayed; // the kind named in the notice, "" when none
    };
    // All three cases tick start only. For webm and avi the pannello box is hidden and stays
    // ticked, which gives S110. For mov it is shown and unticked, which gives S100.
    const Case cases[] = {
        {Ins_Video_Internet_Click, "C:\\files\\clip.webm", "320x240webmclip.jpg", "clip.webm", false, "S110", ""},
        {Ins_Video_Cd_Click, "C:\\files\\talk.mov", "640x480movtalk.jpg", "talk.mov", true, "S100", "MOV"},
        {Ins_Video_Internet_Click, "C:\\files\\clip.avi", "320x240aviclip.jpg", "clip.avi", false, "S110", "AVI"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        bool panelShown = false;
        ui->answerOpenFile(QString::fromUtf8(c.file));
        playOptions(true, false, false, &panelShown);
        // The box count is taken first, so only the messages this command raises are compared.
        const qsizetype before = ui->boxes().size();
        c.command();
        // A film browsers do not play is inserted, and the user is told so.
        if (*c.notPlayed)
            EXPECT_EQ(ui->boxTexts().mid(before),
                      QStringList{QStringLiteral("Browse mode and many web browsers cannot play a film of this kind (%1): its "
                                                 "player will show on the page, but the film may not start.\r\nSave the film "
                                                 "as WebM or Ogg video and insert that file to have it play everywhere.")
                                      .arg(QString::fromLatin1(c.notPlayed))});
        else
            EXPECT_EQ(ui->boxes().size(), before) << ui->boxTexts().join(u'|').toStdString();
        EXPECT_EQ(panelShown, c.panelShown);

        // The placeholder is copied into the site's video folder.
        EXPECT_TRUE(files::fileExists(video() + QString::fromUtf8(c.placeholder)));
        const QString placeholder = tagWith(text(products), QString::fromUtf8(c.placeholder));
        EXPECT_TRUE(placeholder.contains(QStringLiteral("name=") + QString::fromUtf8(c.name))) << placeholder.toStdString();
        // The player is found by its exact src attribute, so each case finds its own film.
        const QString player = tagWith(published(), QStringLiteral("src=\"media/video/") + QString::fromUtf8(c.film) + u'"');
        EXPECT_TRUE(player.startsWith(QStringLiteral("<VIDEO"))) << published().toStdString();
    }
    // No size-picture name is left anywhere in the published copy.
    EXPECT_FALSE(published().contains(QStringLiteral("x240")));
    EXPECT_FALSE(published().contains(QStringLiteral("x480")));
}

TEST_F(MediaInsertsTest, FlashTakesTheSizeDialogsAnswerOrItsDefault)
{
    // The size dialog is checked as it opens for Flash, with its proportion box hidden and
    // unticked, and is then cancelled.
    ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Ridim_Imm *>(d);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Flash Size"));
        EXPECT_TRUE(dialog->chkProporzioni->isHidden());
        EXPECT_FALSE(dialog->chkProporzioni->isChecked());
        EXPECT_TRUE(dialog->pProporzioni->isHidden());
        dialog->cmd_Annulla_Click();
        return dialog->result();
    });
    // With PAltezza and PLarghezza empty and the dialog cancelled, the placeholder has to show the
    // default of 292 by 240.
    form.PAltezza.clear();
    form.PLarghezza.clear();
    ui->answerOpenFile(QStringLiteral("C:\\files\\intro.swf"));
    mnu_flash_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    const QString placeholder = tagWith(text(products), QStringLiteral("160x160flashintro.jpg"));
    EXPECT_TRUE(placeholder.contains(QStringLiteral("WIDTH: 292px")) && placeholder.contains(QStringLiteral("HEIGHT: 240px")))
        << placeholder.toStdString();
    // The Flash placeholder carries no name, because no play options are asked for.
    EXPECT_FALSE(placeholder.contains(QStringLiteral("name=")));
    const QString pub = published();
    EXPECT_TRUE(pub.contains(QStringLiteral("media/video/intro.swf"))) << pub.toStdString();
    EXPECT_FALSE(pub.contains(QStringLiteral("160x160")));

    ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Ridim_Imm *>(d);
        dialog->txtLarghezza->setText(QStringLiteral("400"));
        dialog->txtAltezza->setText(QStringLiteral("300"));
        dialog->cmd_Ok_Click();
        return dialog->result();
    });
    ui->answerOpenFile(QStringLiteral("C:\\files\\intro.swf"));
    mnu_flash_Click();
    // The second Flash is found by z-index 12002, one above the first, and takes the 400 by 300
    // typed into the dialog.
    const QString second = tagWith(text(products), QStringLiteral("Z-INDEX: 12002"));
    EXPECT_TRUE(second.contains(QStringLiteral("WIDTH: 400px")) && second.contains(QStringLiteral("HEIGHT: 300px")))
        << second.toStdString();
}

TEST_F(MediaInsertsTest, RefusedOrCancelledInsertsLeaveTheWebsiteAsItWas)
{
    // Saving first puts the published copy into the snapshot, so any file left behind would show
    // as a difference.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto before = snapshot();
    // A file the player cannot take.
    ui->answerOpenFile(QStringLiteral("C:\\files\\tune.ra"));
    Ins_Audio_Click();
    // The refused file raises exactly one message, which names it.
    ASSERT_EQ(ui->boxTexts().size(), 1);
    EXPECT_TRUE(ui->boxTexts().first().startsWith(QStringLiteral("This file cannot be inserted here: tune.ra")));
    // The play options cancelled: what the command copied goes again.
    ui->onModal(QStringLiteral("frm_video"), [](QDialog *d) {
        static_cast<frm_video *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    ui->answerOpenFile(QStringLiteral("C:\\files\\clip.webm"));
    Ins_Video_Internet_Click();
    // No file chosen.
    Ins_Audio_Click();
    EXPECT_EQ(ui->boxTexts().size(), 1);
    auto after = snapshot();
    // The size picture the website lacked stays, as a system picture.
    EXPECT_TRUE(after.remove(drive.host(img + QStringLiteral("320x240.JPG"))) == 1);
    EXPECT_TRUE(after == before);
}

TEST_F(MediaInsertsTest, OnAPopupPageFilmsGoToTheCornerAndSoundsStay)
{
    // On this page the film goes to 0,0, while the sound keeps the 144,88 it gets on the products
    // page.
    const QString popup = site + QStringLiteral("§_x_Info.htm");
    page(popup, QStringLiteral("<HTML><HEAD><TITLE>Info</TITLE></HEAD><BODY></BODY></HTML>"));
    open(popup);
    ui->answerOpenFile(QStringLiteral("C:\\files\\clip.avi"));
    playOptions(true, true, false);
    Ins_Video_Internet_Click();
    ui->answerOpenFile(QStringLiteral("C:\\files\\song.mp3"));
    playOptions(true, true, false);
    Ins_Audio_Click();
    const QString h = text(popup);
    EXPECT_TRUE(tagWith(h, QStringLiteral("320x240aviclip.jpg")).contains(QStringLiteral("LEFT: 0px; POSITION: absolute; TOP: 0px")))
        << h.toStdString();
    EXPECT_TRUE(tagWith(h, QStringLiteral("100x100mp3song.jpg")).contains(QStringLiteral("LEFT: 144px; POSITION: absolute; TOP: 88px")));
}

} // namespace

namespace {

// A website whose name lies outside the western code page.
class MediaInsertsNonLatinSiteTest : public test::InsertsFixture {
protected:
    MediaInsertsNonLatinSiteTest() : InsertsFixture(QStringLiteral("Łódź")) {}
};

TEST_F(MediaInsertsNonLatinSiteTest, PlayersOfThePublishedCopyFindTheirFiles)
{
    // The sound and the film are inserted with their play options as the dialog offers them.
    insertSoundAndFilm();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    // Every player's file, its address read as a browser reads it.
    const QString pub = text(site + QStringLiteral("_4_Products.htm"));
    int players = 0;
    // \b keeps the match to whole tag names EMBED, VIDEO or AUDIO.
    static const QRegularExpression playerTag(QStringLiteral("<(EMBED|VIDEO|AUDIO)\\b"));
    for (auto it = playerTag.globalMatch(pub); it.hasNext();) {
        const qsizetype at = it.next().capturedStart();
        const qsizetype src = pub.indexOf(QStringLiteral("src=\""), at);
        ASSERT_GT(src, at);
        // The address is the text between src=" and the next quote, five characters after the
        // start of src.
        QString address = pub.mid(src + 5, pub.indexOf(u'"', src + 5) - src - 5);
        // Character references are decoded as a browser decodes attribute text, for example &amp;
        // becomes &.
        address = QTextDocumentFragment::fromHtml(address).toPlainText();
        // An address starting with C: maps straight through the drive. Any other address is
        // resolved inside the site's host folder, with its backslashes turned into forward
        // slashes.
        const QString file = address.startsWith(QStringLiteral("C:"))
            ? drive.host(address)
            : QDir(drive.host(site)).absoluteFilePath(QString(address).replace(u'\\', u'/'));
        EXPECT_TRUE(QFileInfo::exists(file)) << address.toStdString() << "\n" << pub.toStdString();
        ++players;
    }
    // Exactly two players must be found: the sound's and the film's.
    EXPECT_EQ(players, 2) << pub.toStdString();
}

} // namespace
