/*
 * These tests drive the page save, Salvataggio_Doc_Cor, and its wrappers saveUntilDone and
 * Save_Before_Continue, through a fixture that supplies a simulated drive, the editor form and a
 * scripted ui that records message boxes and modal windows. Each test writes a page file and opens
 * it, edits the editor surface, saves, and then compares drive bytes, the form's Testo and
 * Testo_Conv fields and the boxes shown. A saved page becomes two files: the twin, holding the
 * surface HTML under a marked name, and a converted published copy under the name with its markers
 * removed. The tests cover where nothing is written, how the published name and text are made,
 * failures that must leave both files as they were, pages changed or removed on disk by another
 * program, and the browser version gate.
 */
#include "page_fixture.h"
#include "page_texts.h"
#include "support/small_disk.h"

#include "common/maker_links.h"
#include "common/text_pos.h"
#include "editor/conv_page.h"
#include "editor/conv_texts.h"
#include "transfer/frm_apri_sito.h"
#include "editor/page_files.h"
#include "editor/page_save.h"

#include <QDialog>
#include <QFileInfo>
#include <functional>
#include <QLabel>

using namespace veld;

namespace {

// Image tag template: %1 fills the Z-INDEX and %2 the LEFT offset, and each tag ends with CR LF so
// tags stack one per line.
const QString kImg = QStringLiteral(
    "<IMG style=\"Z-INDEX: %1; LEFT: %2px; WIDTH: 30px; POSITION: absolute; TOP: 20px; HEIGHT: 40px\" "
    "alt=\"\" src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg\" border=0>\r\n");

using test::pageWith;

// Builds count image tags numbered from 1, with the z-index at i and left at i*3; images(2) gives
// Z-INDEX 1 LEFT 3px, then Z-INDEX 2 LEFT 6px, and images(0) gives an empty body.
QString images(int count)
{
    QString body;
    for (int i = 1; i <= count; ++i)
        body += kImg.arg(i).arg(i * 3);
    return body;
}

class PageSaveTest : public test::PageFixture {
protected:
    // The twin name carries the § marker; the published name below is the same file name without
    // it.
    const QString twin = site + QStringLiteral("§_4_Products.htm");
    const QString published = site + QStringLiteral("_4_Products.htm");

    // Writes the page file first and only then opens it, because open() reads the page from the
    // drive.
    void openPage(const QString &path, const QString &body)
    {
        page(path, pageWith(body));
        open(path);
    }
    // Keeps only the save-failure boxes, so tests can count them while other boxes are shown too.
    QStringList notSavedBoxes() const
    {
        QStringList found;
        for (const auto &b : ui->boxes())
            if (b.text.startsWith(QStringLiteral("The page could not be saved.")))
                found << b.text;
        return found;
    }
};

// With no page open the save still reports success. For each path after that, the save must report
// success while writing nothing and leaving Testo_Conv empty.
TEST_F(PageSaveTest, NothingIsWrittenOutsideUserWebsitesOnDriveC)
{
    // No page at all.
    EXPECT_TRUE(Salvataggio_Doc_Cor());

    QDir(drive.root()).mkpath(QStringLiteral("D/Site"));
    for (const QString &path :
         {QStringLiteral("D:\\Site\\§_4_A.htm"),
          Install_Root + QStringLiteral("_Morvane Catalog\\§_4_A.htm"),
          Install_Root + QStringLiteral("_M-V_0150\\çindex.htm"),
          QStringLiteral("c:\\VANTOMAR_FOLDER\\vantomar\\_EXT_ Mine\\§_4_A.htm")}) {
        openPage(path, images(1));
        const auto before = snapshot();
        // The surface is changed first, so an unchanged snapshot shows the save chose not to
        // write, not that it had nothing to write.
        form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>changed</P>"));
        EXPECT_TRUE(Salvataggio_Doc_Cor()) << path.toStdString();
        EXPECT_EQ(snapshot(), before) << path.toStdString();
        EXPECT_EQ(form.Testo_Conv, QString());
    }
    // None of these skipped saves shows a message.
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(PageSaveTest, PublishedPathLosesEveryMarker)
{
    // The marker-free folder is made ahead of time, since the published copy of a page in Caçsa§
    // goes into Casa.
    files::makeFolder(Install_Root + QStringLiteral("Casa"));
    files::makeFolder(Install_Root + QStringLiteral("Caçsa§"));
    const QList<QPair<QString, QString>> cases{
        {site + QStringLiteral("§_4_Products.htm"), site + QStringLiteral("_4_Products.htm")},
        {site + QStringLiteral("çindex.htm"), site + QStringLiteral("index.htm")},
        {Install_Root + QStringLiteral("Caçsa§\\§_4_A.htm"), Install_Root + QStringLiteral("Casa\\_4_A.htm")},
    };
    for (const auto &c : cases) {
        openPage(c.first, images(1));
        ASSERT_TRUE(Salvataggio_Doc_Cor()) << c.first.toStdString();
        EXPECT_TRUE(files::fileExists(c.second)) << c.second.toStdString();
        // The published file holds the converted text followed by exactly one CR LF.
        EXPECT_EQ(text(c.second), form.Testo_Conv + QStringLiteral("\r\n"));
    }
}

TEST_F(PageSaveTest, OrdinaryPageIsPublishedThenItsTwinSavedAndASecondSaveChangesNothing)
{
    openPage(twin, images(2) + QStringLiteral("<P>Date------and-------Time</P>\r\n"));
    // Moving the first image makes the surface differ from the file as opened, so the expected
    // position appears only if the save reads the live surface.
    form.DHTMLEdit1->moveElement(form.DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("IMG")).first(),
                                 200, 150);
    // Captured after the move; both the twin and the conversion must start from this text.
    const QString html = form.DHTMLEdit1->DocumentHTML();

    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_EQ(form.Testo, html);
    // The published text is Conv_Page of the surface HTML with the folder name Shop.
    EXPECT_EQ(form.Testo_Conv, Conv_Page(html, QStringLiteral("Shop")));
    EXPECT_TRUE(form.Testo_Conv.contains(QStringLiteral("LEFT: 200px; POSITION: absolute; TOP: 150px")));
    // The window's boxes hold the snippets the conversions write (30, 4 and 71 lines).
    EXPECT_EQ(form.TAG_FLASH.count(QStringLiteral("\r\n")), 30);
    EXPECT_EQ(form.TAG_MOV.count(QStringLiteral("\r\n")), 4);
    EXPECT_EQ(form.txtScriptOrologio.count(QStringLiteral("\r\n")), 70);
    EXPECT_TRUE(form.Testo_Conv.contains(form.txtScriptOrologio));
    // One CR LF after the converted text; the twin is what the surface holds.
    const QByteArray first = drive.bytes(published);
    // Bytes are compared after encodeAnsi, so the file's character encoding is checked as well as
    // its text.
    EXPECT_EQ(first, files::encodeAnsi(form.Testo_Conv) + "\r\n");
    // The converted text does not already end in a blank line, so the single CR LF counted above
    // is the only one the save appends.
    EXPECT_FALSE(form.Testo_Conv.endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(text(twin), html);
    EXPECT_FALSE(form.ProgressBar1->isVisible());

    // A second save with nothing changed leaves the published bytes and the twin as they were and
    // shows no box.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_EQ(drive.bytes(published), first);
    EXPECT_EQ(text(twin), html);
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(PageSaveTest, PhotoShowPageGetsTheShortConversion)
{
    const QString show = site + QStringLiteral("§_2_Gallery.htm");
    openPage(show, kImg.arg(5).arg(10)
                       + QStringLiteral("<P><A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Next.htm\">"
                                        "next çà</A> Date------and-------Time</P>\r\n"));
    // The _2_ page gets the short conversion, so no image is wrapped in a SPAN.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const QString out = text(site + QStringLiteral("_2_Gallery.htm"));
    EXPECT_EQ(out, form.Testo_Conv + QStringLiteral("\r\n"));
    // The image keeps its own style; paths, markers and the clock are converted.
    EXPECT_FALSE(out.contains(QStringLiteral("<SPAN")));
    EXPECT_TRUE(out.contains(QStringLiteral(
        "<IMG style=\"Z-INDEX: 5; LEFT: 10px; WIDTH: 30px; POSITION: absolute; TOP: 20px; HEIGHT: 40px\" alt=\"\" "
        "src=\"../Shop/media/img/a.jpg\" border=0>")));
    // The § marker is dropped from the link target, the path becomes relative with forward
    // slashes, ç is written as &#231; and à is kept as it is.
    EXPECT_TRUE(out.contains(QStringLiteral("<A href=\"../Shop/_4_Next.htm\">next &#231;à</A>")));
    EXPECT_TRUE(out.contains(form.txtScriptOrologio));
    // The clock script is removed before the check, so only backslashes from the rest of the page
    // would be found.
    EXPECT_FALSE(QString(out).remove(form.txtScriptOrologio).contains(u'\\'));
    EXPECT_FALSE(out.contains(u'§'));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// The short conversion gives sound and film their players but wraps nothing:
// photo-show pages and the help site's home page.
TEST_F(PageSaveTest, ShortConversionMakesThePlayersWithTheirOwnStyle)
{
    // Two images named S110 and S101 whose sources lie in the audio and video media folders; the
    // conversion turns them into players.
    const QString media = QStringLiteral(
        "<IMG style=\"Z-INDEX: 3; LEFT: 144px; POSITION: absolute; TOP: 88px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\audio\\100x100mp3song.jpg\" name=S110>\r\n"
        "<IMG style=\"Z-INDEX: 4; LEFT: 10px; POSITION: absolute; TOP: 20px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\video\\640x480movholiday.jpg\" name=S101>\r\n");
    // Makes the help site folder, whose çindex.htm home page also gets the short conversion.
    files::makeFolder(Install_Root + QStringLiteral("Guide_HELP"));
    for (const QString &path :
         {site + QStringLiteral("§_2_Gallery.htm"), Install_Root + QStringLiteral("Guide_HELP\\çindex.htm")}) {
        openPage(path, media);
        ASSERT_TRUE(Salvataggio_Doc_Cor()) << path.toStdString();
        QString publishedPath = path;
        // The published path is the page path with both markers removed, as the marker test above
        // shows.
        publishedPath.remove(u'§').remove(u'ç');
        const QString out = text(publishedPath);
        EXPECT_FALSE(out.contains(QStringLiteral("<SPAN"))) << path.toStdString();
        // From the asserted output, the source 100x100mp3song.jpg becomes song.mp3 and
        // 640x480movholiday.jpg becomes holiday.mov at width 320 and height 240, and each tag
        // keeps its own style and name.
        EXPECT_TRUE(out.contains(QStringLiteral(
            "<AUDIO style=\"Z-INDEX: 3; LEFT: 144px; POSITION: absolute; TOP: 88px\" "
            "src=\"media/audio/song.mp3\" name=S110 controls autoplay></AUDIO>")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral(
            "<VIDEO style=\"Z-INDEX: 4; LEFT: 10px; POSITION: absolute; TOP: 20px\" "
            "src=\"media/video/holiday.mov\" name=S101 width=320 height=240 controls autoplay loop></VIDEO>")))
            << out.toStdString();
    }
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// The user's work is saved even when the page cannot be published: the reason
// is told and the old published copy stays.
TEST_F(PageSaveTest, PageThatCannotBePublishedKeepsTheUsersWorkAndItsOldPublishedCopy)
{
    // One row per reason a page cannot be published: the page path, its body and the text the
    // message must contain.
    const struct {
        QString path;
        QString body;
        QString reason;
    } cases[] = {
        {twin, images(101), QStringLiteral("more than 100")},
    };
    for (const auto &c : cases) {
        openPage(c.path, c.body);
        const QString publishedPath = QString(c.path).remove(u'§');
        // An old published copy is put in place so the test can show that a failed publish leaves
        // it untouched.
        page(publishedPath, QStringLiteral("old"));
        // New typed text makes the twin's new content differ from what the file held before.
        form.DHTMLEdit1->DOM().body().setInnerHTML(c.body + QStringLiteral("<P>typed</P>"));
        const QString html = form.DHTMLEdit1->DocumentHTML();
        // Boxes are counted beforehand so exactly one new box can be asserted.
        const int boxes = int(ui->boxes().size());

        EXPECT_TRUE(Salvataggio_Doc_Cor()) << c.path.toStdString();
        EXPECT_EQ(text(c.path), html) << c.path.toStdString();
        EXPECT_EQ(drive.bytes(publishedPath), QByteArray("old"));
        ASSERT_EQ(ui->boxes().size(), boxes + 1);
        EXPECT_TRUE(ui->boxes().last().text.contains(c.reason)) << ui->boxes().last().text.toStdString();
        // The message ends with conv::kTwinKeptUnpublished, telling the user the twin was saved
        // but not published.
        EXPECT_TRUE(ui->boxes().last().text.endsWith(conv::kTwinKeptUnpublished));
        // No conversion result is kept when publishing fails.
        EXPECT_EQ(form.Testo_Conv, QString());
        // Going on does not ask again and again.
        EXPECT_TRUE(saveUntilDone());
    }
    // None of these saves asked the fixture to end the program.
    EXPECT_EQ(endRequests, 0);
}

TEST_F(PageSaveTest, ExternalWebPageKeepsItsTextAndConvertsOnlyPathsClockAndMenus)
{
    const QString ext = site + QStringLiteral("§_y_News.htm");
    // The _y_ name marks an external page: only its local paths, the clock placeholder and the
    // menu image are converted, and the rest of its text stays as typed.
    openPage(ext, QStringLiteral("<P>see c:\\vantomar_folder\\VANTOMAR\\Shop\\§_4_A.htm and ç a\\b</P>\r\n"
                                 "<IMG src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg\">\r\n"
                                 "<IMG id=menuHolder src=\"media/img/menuvert.gif\">\r\n"
                                 "<P>Date------and-------Time</P>\r\n"));
    const QString html = form.DHTMLEdit1->DocumentHTML();
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    const QString out = text(site + QStringLiteral("_y_News.htm"));
    // The folder prefix becomes ..\Shop, and backslashes, the § marker and ç are all kept.
    EXPECT_TRUE(out.contains(QStringLiteral("see ..\\Shop\\§_4_A.htm and ç a\\b")));
    EXPECT_TRUE(out.contains(QStringLiteral("<IMG src=\"..\\Shop\\media\\img\\a.jpg\">")));
    // An element with id menuHolder turns from IMG into a DIV that keeps its attributes.
    EXPECT_TRUE(out.contains(QStringLiteral("<DIV id=menuHolder src=\"media/img/menuvert.gif\"></DIV>")));
    EXPECT_TRUE(out.contains(form.txtScriptOrologio));
    EXPECT_FALSE(out.contains(QStringLiteral("vantomar_folder"), Qt::CaseInsensitive));
    // Made from the twin as stored (surface text + CR LF), then written + CR LF.
    const QString end = html.mid(html.lastIndexOf(QStringLiteral("</HTML>")));
    EXPECT_TRUE(out.endsWith(end + QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(text(ext), html);
}

TEST_F(PageSaveTest, BrowserVersionGateNeverEndsTheProgram)
{
    // One row per browser version string: whether the save succeeds, the box it shows and whether
    // the update notice opens.
    struct Case {
        QString version;
        bool saved;
        QString box;   // text of the message shown, "" for none
        bool notice;   // the update notice window is shown
    };
    // Per the table, 6.x, 7.x and 5.5 save; 8.x fails and opens the update notice; 5.00.x fails
    // with a critical box; 5.6.1 fails and shows nothing.
    const QList<Case> cases{
        {"6.0.2900.2180", true, "", false},
        {"7.0.5730.11", true, "", false},
        {"5.5", true, "", false},
        {"8.0.6001.18702", false, "", true},
        {"5.00.3700.1000", false,
         "The Internet Explorer version installed is out of date.\r\nReinsert the CD-ROM of Vantomar and "
         "update Internet Explorer",
         false},
        {"5.6.1", false, "", false},
    };
    QString label, address, tip;
    // When the update notice opens, its label, address and tooltip are recorded and the window is
    // closed with Rejected.
    ui->onModal(QStringLiteral("frmApriSito"), [&](QDialog *d) {
        auto *w = qobject_cast<frmApriSito *>(d);
        label = w->Label1->text();
        address = w->lblSito->text();
        tip = w->lblSito->toolTip();
        return int(QDialog::Rejected);
    });
    openPage(twin, images(1));
    for (const Case &c : cases) {
        // The twin is written again and the published copy removed for each row, so the existence
        // check reflects only that row's save.
        files::deleteFile(twin);
        page(twin, pageWith(images(1)));
        if (files::fileExists(published))
            files::deleteFile(published);
        const auto before = snapshot();
        const int boxes = int(ui->boxes().size());
        const int modals = int(ui->modals().size());
        // The version the gate reads is set just before the save that checks it.
        sVersioneIE = c.version;

        EXPECT_EQ(Salvataggio_Doc_Cor(), c.saved) << c.version.toStdString();
        EXPECT_EQ(files::fileExists(published), c.saved) << c.version.toStdString();
        if (!c.saved) {
            // A refused save leaves the whole drive as it was.
            EXPECT_EQ(snapshot(), before);
        }
        EXPECT_EQ(ui->modals().size(), modals + (c.notice ? 1 : 0)) << c.version.toStdString();
        if (c.box.isEmpty()) {
            EXPECT_EQ(ui->boxes().size(), boxes) << c.version.toStdString();
        } else {
            ASSERT_EQ(ui->boxes().size(), boxes + 1);
            EXPECT_EQ(ui->boxes().last().text, c.box);
            EXPECT_EQ(ui->boxes().last().title, QStringLiteral("Attention!"));
            EXPECT_EQ(ui->boxes().last().buttons, mb::Critical | mb::OKOnly);
        }
    }
    EXPECT_EQ(label, QStringLiteral("The Vantomar vesion needs to be updated.\r\n  Connect to site:"));
    // The notice points to the address from Maker_Home_Address, and its tooltip repeats it after a
    // fixed prefix.
    EXPECT_EQ(address, Maker_Home_Address());
    EXPECT_EQ(tip, QStringLiteral("Click here to go to the Website: ") + Maker_Home_Address());
    // No version, however old or new, leads to a request to end the program.
    EXPECT_EQ(endRequests, 0);
}

TEST_F(PageSaveTest, HundredImagesPublish)
{
    openPage(twin, images(100));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // Each of the 100 images gets its own SPAN; the 101-image page in the test above is refused.
    EXPECT_EQ(text(published).count(QStringLiteral("<SPAN ")), 100);
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// A page is saved as both its files or neither: a published copy that cannot
// be written leaves the twin as it was too (the edit stays open here).
TEST_F(PageSaveTest, PublishedCopyThatCannotBeWrittenFailsAndTheTwinStaysWithIt)
{
    openPage(twin, images(1));
    page(published, QStringLiteral("old"));
    // A read-only published file makes the second of the two writes fail.
    files::setReadOnly(published);
    const QByteArray twinBefore = drive.bytes(twin);
    form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>new</P>"));

    EXPECT_FALSE(Salvataggio_Doc_Cor());
    EXPECT_EQ(drive.bytes(twin), twinBefore);
    EXPECT_EQ(drive.bytes(published), QByteArray("old"));
    // The editor still holds the change as unsaved, so the user can save it later.
    EXPECT_TRUE(form.DHTMLEdit1->hasUnsavedChanges());
    ASSERT_EQ(notSavedBoxes().size(), 1);
    // The single failure message names the published file, the one that could not be written.
    EXPECT_TRUE(notSavedBoxes().first().contains(published));
}

// On a full disk, with no room or room for part of the two files: both files
// or neither, the message naming the file and the full disk, no work file left.
TEST_F(PageSaveTest, AFullDiskSavesBothFilesOrNeitherAndSaysSo)
{
    openPage(twin, images(60));
    // A first full save gives both files content, so each later round can show whether they
    // changed.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto disk = test::smallDiskOver(drive.root());
    // The test is skipped when the small disk cannot be mounted on this system; disk->why() gives
    // the reason.
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    int failed = 0;
    int round = 0;
    // Free space in bytes for each round, from none up to 64 KiB, so some rounds have room for
    // neither file, some for one and some for both.
    for (const qint64 room : {0, 4096, 8192, 12288, 16384, 24576, 65536}) {
        SCOPED_TRACE(room);
        const QByteArray twinBefore = drive.bytes(twin);
        const QByteArray publishedBefore = drive.bytes(published);
        // Each round adds one image (61, then 62, and so on up to 67), so every save has new
        // content to write.
        form.DHTMLEdit1->DOM().body().setInnerHTML(images(60 + ++round));
        disk->leaveFree(room);
        const qsizetype shown = notSavedBoxes().size();
        if (Salvataggio_Doc_Cor()) {
            // On success the twin holds exactly the encoded surface HTML.
            EXPECT_EQ(drive.bytes(twin), files::encodeAnsi(form.DHTMLEdit1->DocumentHTML()));
            EXPECT_NE(drive.bytes(published), publishedBefore);
            EXPECT_EQ(notSavedBoxes().size(), shown);
        } else {
            ++failed;
            // On failure neither file may change, whichever of the two ran out of room.
            EXPECT_EQ(drive.bytes(twin), twinBefore);
            EXPECT_EQ(drive.bytes(published), publishedBefore);
            ASSERT_EQ(notSavedBoxes().size(), shown + 1);
            const QString told = notSavedBoxes().last();
            // The message ends with the full path of whichever file hit the full disk.
            EXPECT_TRUE(told.endsWith(twin + QStringLiteral(": The disk is full."))
                        || told.endsWith(published + QStringLiteral(": The disk is full.")))
                << told.toStdString();
        }
        // No temporary file matching .veld* is left in the site folder, whether the round
        // succeeded or failed.
        EXPECT_EQ(files::list(site, QStringLiteral(".veld*"), files::ListKind::AllFiles), QStringList());
    }
    // Over the seven rounds at least two must fail and at least one must succeed (failed < 7), so
    // both outcomes are checked.
    EXPECT_GE(failed, 2);
    EXPECT_LT(failed, round);
}

// A twin that cannot be written is told, the save answers False and the
// published copy is not updated past the twin.
TEST_F(PageSaveTest, TwinThatCannotBeWrittenFailsAndThePublishedCopyStays)
{
    openPage(twin, images(1));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const QByteArray publishedBefore = drive.bytes(published);
    const QByteArray twinBefore = drive.bytes(twin);
    // The twin is made read-only after a good save, so this time the twin's write fails.
    files::setReadOnly(twin);
    form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>new</P>"));

    EXPECT_FALSE(Salvataggio_Doc_Cor());
    EXPECT_EQ(drive.bytes(twin), twinBefore);
    // The published copy keeps the earlier successful save's bytes.
    EXPECT_EQ(drive.bytes(published), publishedBefore);
    ASSERT_EQ(notSavedBoxes().size(), 1);
    EXPECT_TRUE(notSavedBoxes().first().contains(twin));
}

TEST_F(PageSaveTest, SaveUntilDoneIsBoundedAndLetsTheUserChoose)
{
    openPage(twin, images(1));
    // A save that works on the first try shows no box.
    EXPECT_TRUE(saveUntilDone());
    EXPECT_TRUE(ui->boxes().isEmpty());

    // A silent failure: three attempts with events run between them, then the box.
    sVersioneIE = QStringLiteral("5.6");
    int events = ui->doEventsCalls();
    // The scripted answers are taken in order: Retry on the first prompt, Cancel on the second.
    ui->answers({mb::Retry, mb::Cancel});
    EXPECT_FALSE(saveUntilDone());
    ASSERT_EQ(notSavedBoxes().size(), 2);
    // Two prompts with three attempts each account for the six event runs.
    EXPECT_EQ(ui->doEventsCalls() - events, 6);
    // The retry prompt offers Retry and Cancel with the exclamation icon under the default title.
    EXPECT_EQ(ui->boxes().last().buttons, mb::RetryCancel | mb::Exclamation);
    EXPECT_EQ(ui->boxes().last().title, kDefaultBoxTitle);

    // A failure the save told the user about is not tried again at once.
    sVersioneIE = QStringLiteral("5.5");
    openPage(twin, images(1));
    // A read-only twin makes the save fail and tell the user why, so each round shows two boxes:
    // the failure naming the twin, then the retry prompt.
    files::setReadOnly(twin);
    // (an unchanged page has nothing to write)
    form.DHTMLEdit1->DOM().body().setInnerHTML(images(2));
    const int before = int(ui->boxes().size());
    // OK closes each failure box; Retry and then Cancel answer the two prompts, giving four boxes
    // in all.
    ui->answers({mb::OK, mb::Retry, mb::OK, mb::Cancel});
    EXPECT_FALSE(saveUntilDone());
    const auto &boxes = ui->boxes();
    ASSERT_EQ(boxes.size(), before + 4);
    EXPECT_TRUE(boxes[before].text.contains(twin));
    EXPECT_TRUE(boxes[before + 1].text.startsWith(QStringLiteral("The page could not be saved.\r\nChoose Retry")));
    EXPECT_TRUE(boxes[before + 2].text.contains(twin));
    EXPECT_TRUE(boxes[before + 3].text.startsWith(QStringLiteral("The page could not be saved.\r\nChoose Retry")));
    // Clearing the read-only flag removes the cause before the last save.
    files::setArchiveOnly(twin);

    // Retry after the cause is gone saves.
    openPage(twin, images(3));
    EXPECT_TRUE(saveUntilDone());
}

TEST_F(PageSaveTest, APageChangedOnDiskSinceItWasOpenedIsNotOverwrittenWithoutAsking)
{
    const QString mine = QStringLiteral("<P>mine</P>");
    const QString theirs = pageWith(QStringLiteral("<P>theirs: the logo another editor repeated</P>"));
    // Saved here again and again: nobody else wrote the page, nobody is asked.
    openPage(twin, mine);
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_EQ(ui->boxes().size(), 0);

    // Per answer: Yes reloads the disk version into the editor, No overwrites it with the editor's
    // text, and Cancel saves nothing and leaves both the disk and the editor as they are.
    const struct {
        const char *what;
        int answer;
        bool saved;
        bool diskKeepsTheirs;
        bool editorShowsTheirs;
    } cases[] = {
        {"reload", mb::Yes, true, true, true},
        {"overwrite", mb::No, true, false, false},
        {"cancel", mb::Cancel, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openPage(twin, mine);
        // The file is written after it was opened, the way another editor would change it.
        page(twin, theirs); // the other editor saves the page
        const qsizetype boxes = ui->boxes().size();
        // The answer is queued before the save so the conflict prompt takes it.
        ui->answer(c.answer);
        EXPECT_EQ(saveUntilDone(), c.saved);
        ASSERT_EQ(ui->boxes().size(), boxes + 1);
        EXPECT_TRUE(ui->boxes().last().text.startsWith(
            QStringLiteral("This page was changed on disk after it was opened here")));
        EXPECT_TRUE(ui->boxes().last().text.contains(twin));
        EXPECT_EQ(text(twin) == theirs, c.diskKeepsTheirs) << text(twin).toStdString();
        EXPECT_EQ(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("theirs")), c.editorShowsTheirs);
        // What the editor holds now is what it saves next, without a question.
        if (c.saved) {
            EXPECT_TRUE(Salvataggio_Doc_Cor());
            EXPECT_EQ(ui->boxes().size(), boxes + 1);
        }
    }
}

// Another program removed the open page or gave it another name: the save
// asks before it makes the page again under the old name.
TEST_F(PageSaveTest, APageRemovedOrRenamedOnDiskIsNotMadeAgainWithoutAsking)
{
    const QString elsewhere = site + QStringLiteral("§_4_Catalogue.htm");
    // Per case: how the file disappears, the answer given, what the save returns and whether both
    // files are made again.
    const struct {
        const char *what;
        std::function<void()> gone;
        int answer;
        bool saved;   // what the save answers
        bool madeAgain;
    } cases[] = {
        {"removed, made again", [&] { files::deleteFile(twin); }, mb::Yes, true, true},
        {"removed, left so", [&] { files::deleteFile(twin); }, mb::No, true, false},
        {"removed, not saved now", [&] { files::deleteFile(twin); }, mb::Cancel, false, false},
        {"renamed, left so", [&] { files::renameFile(twin, elsewhere); }, mb::No, true, false},
        {"renamed, made again", [&] { files::renameFile(twin, elsewhere); }, mb::Yes, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers from the earlier cases are removed, so the existence checks below see only
        // this case's save.
        for (const QString &path : {elsewhere, published})
            if (files::fileExists(path))
                files::deleteFile(path);
        openPage(twin, QStringLiteral("<P>mine</P>"));
        c.gone();
        const qsizetype boxes = ui->boxes().size();
        ui->answer(c.answer);
        // Answering No still returns true although nothing is written; only Cancel makes the save
        // report failure.
        EXPECT_EQ(saveUntilDone(), c.saved);
        ASSERT_EQ(ui->boxes().size(), boxes + 1);
        EXPECT_EQ(ui->boxes().last().text,
                  QStringLiteral("This page was removed or renamed on disk after it was opened here, perhaps by "
                                 "another program:\r\n")
                      + twin
                      + QStringLiteral("\r\n\r\nYes: save the page again under this name.\r\nNo: leave it removed (the "
                                       "changes made here are not saved).\r\nCancel: do not save now."));
        EXPECT_EQ(ui->boxes().last().buttons, mb::YesNoCancel | mb::Exclamation);
        EXPECT_EQ(files::fileExists(twin), c.madeAgain);
        // The published copy is written only when the twin is made again.
        EXPECT_EQ(files::fileExists(published), c.madeAgain);
        if (c.madeAgain) {
            EXPECT_TRUE(text(twin).contains(QStringLiteral("mine")));
            // Made again, it is the page's file: the next save asks nothing.
            EXPECT_TRUE(Salvataggio_Doc_Cor());
            EXPECT_EQ(ui->boxes().size(), boxes + 1);
        }
    }
}

// A save that changes nothing leaves both files as they are, their dates too:
// Update Website sends what has a new date.
TEST_F(PageSaveTest, ASaveWithoutAChangeLeavesTheFilesAndTheirDates)
{
    openPage(twin, images(2));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto saved = snapshot();
    // Ten minutes back, so a file written by any save in this test would show a later time.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-600);
    for (const QString &path : {twin, published}) {
        QFile f(drive.host(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The modification time is set on the host file behind the drive path.
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    auto dated = [&](const QString &path) {
        // Times are compared in whole seconds.
        return QFileInfo(drive.host(path)).lastModified().toSecsSinceEpoch();
    };
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // Saving with nothing changed leaves no unsaved change, the files byte for byte and their
    // dates as set.
    EXPECT_FALSE(form.DHTMLEdit1->hasUnsavedChanges());
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(dated(twin), past.toSecsSinceEpoch());
    EXPECT_EQ(dated(published), past.toSecsSinceEpoch());

    // A change goes into both.
    form.DHTMLEdit1->DOM().body().setInnerHTML(images(3));
    EXPECT_TRUE(form.DHTMLEdit1->hasUnsavedChanges());
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_FALSE(form.DHTMLEdit1->hasUnsavedChanges());
    // After a real change both files get a newer date.
    EXPECT_GT(dated(twin), past.toSecsSinceEpoch());
    EXPECT_GT(dated(published), past.toSecsSinceEpoch());
    EXPECT_NE(snapshot(), saved);
}

TEST_F(PageSaveTest, SaveBeforeContinueSavesOnceAndAnswersTwo)
{
    openPage(twin, images(1));
    // The page saves and the answer is 2.
    EXPECT_EQ(Save_Before_Continue(), 2);
    EXPECT_TRUE(files::fileExists(published));
    sVersioneIE = QStringLiteral("5.6");
    // With version 5.6, which makes saves fail silently in the test above, the answer is still 2.
    EXPECT_EQ(Save_Before_Continue(), 2);
}

} // namespace
