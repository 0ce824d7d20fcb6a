/*
 * Tests the file-deletion command: first its pure rules (which placeholder pictures go with a
 * media file, and which names are protected), then the dialog driven through a SiteFixture whose
 * scripted ui answers file pickers, modals and message boxes. A fixture test queues the file to
 * pick with answerOpenFile and registers an onModal handler for Frm_Cancella_Imm. It then calls
 * mnu_cancella_file_Click, which shows the dialog and so runs that handler. Afterwards the test
 * checks the files left on the drive and the last text in ui->boxTexts().
 */
#include "site_fixture.h"

#include "pages/frm_cancella_imm.h"

#include <QFile>
#include <QLabel>
#include <QTest>

using namespace veld;

namespace {

// Only files whose base name matches exactly get placeholders. An mp3 gets one
// "100x100mp3<base>.jpg". An avi or swf gets three, one of which uses "flash" in place of the
// extension. A jpg and a file with no extension get none.
TEST(FileDeletionRules, PlaceholdersOfExactlyThatFile)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"C:\\S\\media\\audio\\song.mp3", {QStringLiteral("100x100mp3song.jpg")}},
        {"C:\\S\\media\\video\\clip.avi",
         {QStringLiteral("640x480aviclip.jpg"), QStringLiteral("320x240aviclip.jpg"),
          QStringLiteral("160x160flashclip.jpg")}},
        {"C:\\S\\media\\video\\intro.swf",
         {QStringLiteral("640x480swfintro.jpg"), QStringLiteral("320x240swfintro.jpg"),
          QStringLiteral("160x160flashintro.jpg")}},
        {"C:\\S\\media\\img\\photo.jpg", {}},
        {"C:\\S\\media\\audio\\noextension", {}},
    };
    for (const auto &[path, names] : cases)
        EXPECT_EQ(placeholderNames(QString::fromUtf8(path)), names) << path;
}

// Protection applies to whole names in any letter case. "print.gif.bak" and "myvant.css" show that
// a protected name as a prefix or suffix does not count.
TEST(FileDeletionRules, ProtectedNamesInAnyCase)
{
    for (const char *name : {"PRINT.GIF", "print.gif", "Reference.js", "f_dex_on.gif", "160x160.jpg", "vant.css"})
        EXPECT_TRUE(isProtectedFileName(QString::fromLatin1(name))) << name;
    for (const char *name : {"photo.jpg", "print.gif.bak", "myvant.css"})
        EXPECT_FALSE(isProtectedFileName(QString::fromLatin1(name))) << name;
}

class FileDeletionTest : public test::SiteFixture {
protected:
    // These paths end with a backslash. The folder-check test below expects the picker's
    // initialFolder to be this path without it, via chopped(1).
    const QString audio = site + QStringLiteral("media\\audio\\");
    const QString img = site + QStringLiteral("media\\img\\");

    // "mysong.mp3" and its placeholder contain song's names as suffixes, so a deletion that
    // matched by ending would remove them too. Another website holds a "photo.jpg" of the same
    // name, and "Łódź.jpg" gives a name outside Latin-1.
    FileDeletionTest()
    {
        for (const char *name : {"song.mp3", "100x100mp3song.jpg", "mysong.mp3", "100x100mp3mysong.jpg"})
            drive.put(audio + QString::fromLatin1(name), QByteArray("x"));
        for (const char *name : {"photo.jpg", "print.gif", "Łódź.jpg"})
            drive.put(img + QString::fromUtf8(name), QByteArray("x"));
        drive.put(Install_Root + QStringLiteral("Other\\media\\img\\photo.jpg"), QByteArray("x"));
    }

    // Shows the dialog; the script chooses with the button and confirms.
    void deleteWith(const std::function<void(Frm_Cancella_Imm *)> &choose, int answer = mb::Yes)
    {
        // The handler picks an option and queues the answer for the Yes/No box before clicking
        // confirm, since the box is asked during that click. Its return value stands in for the
        // dialog's exec result.
        ui->onModal(QStringLiteral("Frm_Cancella_Imm"), [&](QDialog *d) {
            auto *dialog = static_cast<Frm_Cancella_Imm *>(d);
            choose(dialog);
            ui->answer(answer);
            dialog->cmdConferma_Click();
            return dialog->result();
        });
        mnu_cancella_file_Click();
    }
};

TEST_F(FileDeletionTest, AnAudioFileGoesWithItsOwnPlaceholderOnly)
{
    ui->answerOpenFile(audio + QStringLiteral("song.mp3"));
    deleteWith([](Frm_Cancella_Imm *d) { d->Option3_Click(); });
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("File successfully deleted."));
    EXPECT_FALSE(files::fileExists(audio + QStringLiteral("song.mp3")));
    EXPECT_FALSE(files::fileExists(audio + QStringLiteral("100x100mp3song.jpg")));
    EXPECT_TRUE(files::fileExists(audio + QStringLiteral("mysong.mp3")));
    EXPECT_TRUE(files::fileExists(audio + QStringLiteral("100x100mp3mysong.jpg")));
    EXPECT_EQ(ui->fileRequests().last().initialFolder, audio.chopped(1));
}

// Each case picks Option4 and confirms. The dialog must show the message and stay unaccepted; then
// cmdAnnulla_Click closes it.
TEST_F(FileDeletionTest, RefusalsKeepEveryFile)
{
    struct Case {
        const char *what;
        QString chosen;
        QString message;
    };
    const Case cases[] = {
        {"nothing chosen", QString(), QStringLiteral("Insert all required data")},
        {"a system picture", img + QStringLiteral("print.gif"), QStringLiteral("You cannot cancel a system file.")},
        {"another website", Install_Root + QStringLiteral("Other\\media\\img\\photo.jpg"),
         QStringLiteral("Select an image of the current Website.")},
        {"a page of the website", site + QStringLiteral("media\\..\\çindex.htm"),
         QStringLiteral("Select an image of the current Website.")},
    };
    // The page exists on the drive, so its refusal cannot come from a missing file.
    drive.put(site + QStringLiteral("çindex.htm"), QByteArray("x"));
    for (const Case &c : cases) {
        ui->onModal(QStringLiteral("Frm_Cancella_Imm"), [&](QDialog *d) {
            auto *dialog = static_cast<Frm_Cancella_Imm *>(d);
            if (!c.chosen.isEmpty())
                ui->answerOpenFile(c.chosen);
            dialog->Option4_Click();
            dialog->cmdConferma_Click();
            EXPECT_EQ(ui->boxTexts().last(), c.message) << c.what;
            EXPECT_NE(dialog->result(), QDialog::Accepted) << c.what;
            dialog->cmdAnnulla_Click();
            return dialog->result();
        });
        mnu_cancella_file_Click();
        // The "nothing chosen" case has no file whose survival can be checked.
        if (!c.chosen.isEmpty()) {
            EXPECT_TRUE(files::fileExists(c.chosen)) << c.what;
        }
    }
    // bConferma stays false after every cancelled dialog.
    EXPECT_FALSE(bConferma);
}

TEST_F(FileDeletionTest, ALinkLeadingOutOfTheWebsiteIsRefused)
{
    drive.put(Install_Root + QStringLiteral("Other\\secret.txt"), QByteArray("keep"));
    // drive.host maps a site path to the real host path, so QFile::link can make a real symbolic
    // link from the media folder to a file of another website.
    ASSERT_TRUE(QFile::link(drive.host(Install_Root + QStringLiteral("Other\\secret.txt")),
                            drive.host(img) + QStringLiteral("/link.txt")));
    EXPECT_FALSE(isInSiteMedia(img + QStringLiteral("link.txt"), site));
    EXPECT_TRUE(isInSiteMedia(img + QStringLiteral("photo.jpg"), site));
    EXPECT_TRUE(isInSiteMedia(img + QStringLiteral("Łódź.jpg"), site));
}

// Answering No keeps the file. A read-only file makes the deletion itself fail, and the box
// reports it.
TEST_F(FileDeletionTest, NoAnswerOrAFailedDeletionKeepsTheFileAndSaysSo)
{
    ui->answerOpenFile(img + QStringLiteral("photo.jpg"));
    deleteWith([](Frm_Cancella_Imm *d) { d->Option1_Click(); }, mb::No);
    EXPECT_TRUE(files::fileExists(img + QStringLiteral("photo.jpg")));

    files::setReadOnly(img + QStringLiteral("Łódź.jpg"));
    ui->answerOpenFile(img + QStringLiteral("Łódź.jpg"));
    deleteWith([](Frm_Cancella_Imm *d) { d->Option1_Click(); });
    EXPECT_TRUE(files::fileExists(img + QStringLiteral("Łódź.jpg")));
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The file could not be deleted")))
        << ui->boxTexts().last().toStdString();
}

TEST_F(FileDeletionTest, F1HelpsAndEscCancels)
{
    // With networkAlive set, F1 starts help through the shell. The started command's arguments
    // carry the help page and its title.
    shell->networkAlive = true;
    Frm_Cancella_Imm dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_FALSE(shell->started.isEmpty());
    const QString help = shell->started.last().arguments.join(u' ');
    EXPECT_TRUE(help.contains(QStringLiteral("_6_Mod 01.htm"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("Help - Delete File"))) << help.toStdString();
    // bConferma is set true first, so that Escape resetting it to false can be seen.
    bConferma = true;
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(bConferma);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
