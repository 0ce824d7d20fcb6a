/*
 * Checks the photo-show feature at two levels: the fill of a model page from a list of pictures
 * and parsed options, and the whole command as a user drives it through its dialogs. The fill
 * tests call fillPhotoShow, parsePhotoShowOptions and photoShowPictureUrl directly, using the
 * model read from the installed system tree. The command tests start from a new website in
 * SiteFixture and answer each modal dialog by its class name, using fixture fields for the page
 * name, the manual flag, the folder and a hook that runs while the folder dialog is open. They
 * then call Ins_SlideShow_Click and inspect the site files, the docked tree, the open page and the
 * message boxes. In every failure case they expect no show page, the index page still open and
 * exactly the named messages.
 */
#include "site_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_cartella_slide.h"
#include "elements/frm_scelta_slide.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/page_commands.h"
#include "pages/photo_show.h"
#include "pages/site_tree.h"
#include "pages/tree_panel.h"
#include "platform/web_view_test_support.h"
#include "support/small_disk.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

using namespace veld;

namespace {

// Reads the model again on each call. The system tree must already be installed on a TempDrive, so
// every fill test that uses it installs the tree first.
QString model()
{
    return files::readAllText(Vantomar_System + QStringLiteral("_§_2_card.htm"));
}

// ---------------------------------------------------------------- the fill

TEST(PhotoShowFill, AutomaticShowListsThePicturesSetsTheTimerAndDropsTheArrows)
{
    test::TempDrive drive;
    drive.installTree();
    // Three pictures in an automatic show (no "Interattivo"), with 5 seconds per picture and a
    // 3-second fade.
    const QString page = fillPhotoShow(model(),
                                         {QStringLiteral("A_1.GIF"), QStringLiteral("b.jpg"), QStringLiteral("c.jpeg")},
                                         parsePhotoShowOptions(QStringLiteral("-T=5-INCRO=3")), true,
                                         kPhotoShowForwardArrow, kPhotoShowBackArrow);
    // Names come out lowercased, with underscores turned to hyphens, and are numbered from image1.
    // The 5 image seconds become a 5000 ms timer, the timer call is no longer commented out, and
    // the fade is written as "duration= 3".
    for (const char *needle :
         {"var image1 = \"media/img/a-1.gif\";var image2 = \"media/img/b.jpg\";var image3 = \"media/img/c.jpeg\";\r\n",
          "var last_im= 3\r\n", "src=\"media/img/a-1.gif\"", "setTimeout(\"Avanti()\", 5000)\r\n",
          "\r\nAvanti()\r\n", "blendTrans(duration= 3)"})
        EXPECT_TRUE(page.contains(QLatin1String(needle))) << needle;
    // An automatic fill may keep none of these: the model's arrow spans, its placeholder slide
    // picture, its commented-out timer lines, or the model's own fade text.
    for (const char *gone : {"<span id=\"DEX\"", "<span id=\"SIN\"", "Freccia_Dx", "Freccia_Sin",
                             "media/img/slide.jpg", "//setTimeout", "//Avanti()", "duration=3)"})
        EXPECT_FALSE(page.contains(QLatin1String(gone))) << gone;
    // The arrows went with their blocks only: the rest of the centred part stays.
    EXPECT_TRUE(page.contains(QStringLiteral("<center>\r\n\r\n</center>")));
}

TEST(PhotoShowFill, ManualShowKeepsTheArrowsAndTheTimerOff)
{
    test::TempDrive drive;
    drive.installTree();
    // "Interattivo5" marks a manual show. The model's commented-out timer lines stay commented
    // with their own 2500 ms, and only the fade (4) and the picture count (2) are filled in.
    const QString page = fillPhotoShow(model(), {QStringLiteral("x.jpg"), QStringLiteral("y.jpg")},
                                         parsePhotoShowOptions(QStringLiteral("Interattivo5-INCRO=4")),
                                         false, kPhotoShowForwardArrow, kPhotoShowBackArrow);
    EXPECT_TRUE(page.contains(kPhotoShowForwardArrow));
    EXPECT_TRUE(page.contains(kPhotoShowBackArrow));
    EXPECT_TRUE(page.contains(QStringLiteral("//setTimeout(\"Avanti()\",2500)")));
    EXPECT_TRUE(page.contains(QStringLiteral("//Avanti()")));
    EXPECT_TRUE(page.contains(QStringLiteral("blendTrans(duration= 4)")));
    EXPECT_TRUE(page.contains(QStringLiteral("var last_im= 2")));
}

// The arrow constants must be exact substrings of the model, because the fill finds and removes
// them by their text, as the stray-copy check below shows.
TEST(PhotoShowFill, TemplateBoxesMatchTheModelArrowsByteForByte)
{
    test::TempDrive drive;
    drive.installTree();
    const QString text = model();
    const int dex = int(text.indexOf(QStringLiteral("<span id=\"DEX\"")));
    EXPECT_EQ(text.mid(dex, kPhotoShowForwardArrow.size()), kPhotoShowForwardArrow);
    // The 11 added is the length of "</a></span>", so the forward arrow's constant ends exactly
    // where its span closes. It neither stops short nor runs into what follows.
    EXPECT_EQ(text.indexOf(QStringLiteral("</a></span>"), dex) + 11, dex + kPhotoShowForwardArrow.size());
    const int sin = int(text.indexOf(QStringLiteral("<span id=\"SIN\"")));
    EXPECT_EQ(text.mid(sin, kPhotoShowBackArrow.size()), kPhotoShowBackArrow);
    // The main window's template boxes carry them.
    test::ScopedScriptedUi ui;
    MainForm form;
    EXPECT_EQ(form.f_avanti_slide, kPhotoShowForwardArrow);
    EXPECT_EQ(form.f_indietro_slide, kPhotoShowBackArrow);
    // A show that is not manual loses stray copies of them too (a model holding
    // the arrows twice); a manual show keeps them.
    const QString twice = QStringLiteral("<p>") + kPhotoShowForwardArrow + kPhotoShowBackArrow + QStringLiteral("</p>");
    // An automatic show removes every copy of both arrows, not only the first, which leaves the
    // surrounding paragraph empty.
    const PhotoShowOptions automatic = parsePhotoShowOptions(QStringLiteral("-T=5-INCRO=3"));
    EXPECT_EQ(fillPhotoShow(twice, {QStringLiteral("a.jpg")}, automatic, false, kPhotoShowForwardArrow,
                              kPhotoShowBackArrow),
              QStringLiteral("<p></p>"));
}

// Each file name maps to the one relative address used both in the script and in the img source.
// Letters are lowercased, blanks and underscores become hyphens, and quotes, backticks and
// non-ASCII letters are percent-encoded as UTF-8 bytes, while "~" stays as it is.
TEST(PhotoShowFill, PictureNamesLandSafelyInTheScriptAndTheSource)
{
    const struct {
        const char *file;
        const char *url;
    } cases[] = {
        {"Summer Holiday 01.JPG", "media/img/summer-holiday-01.jpg"},
        {"A_1.GIF", "media/img/a-1.gif"},
        {"\xc5\x81\xc3\xb3\x64\xc5\xba.jpg", "media/img/%C5%82%C3%B3d%C5%BA.jpg"}, // "Łódź.jpg"
        {"say \"cheese\".jpg", "media/img/say-%22cheese%22.jpg"},
        {"back`tick~.gif", "media/img/back%60tick~.gif"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(photoShowPictureUrl(QString::fromUtf8(c.file)), QString::fromLatin1(c.url)) << c.file;
}

// The options text has "-T=" for image seconds and "-INCRO=" for fade seconds, or "Interattivo"
// for a manual show, whose image seconds read as 0. A missing or non-numeric value reads as 0,
// "05" reads as 5, and an overlong number is capped at 999999.
TEST(PhotoShowOptionsText, ManualFadingAndImageSecondsAreRead)
{
    const struct {
        const char *text;
        bool manual;
        qint64 fade, image;
    } cases[] = {
        {"-T=5-INCRO=3", false, 3, 5},     {"Interattivo5-INCRO=3", true, 3, 0},
        {"-T=05-INCRO=2", false, 2, 5},    {"-T=7", false, 0, 7},
        {"", false, 0, 0},                 {"-T=x-INCRO=", false, 0, 0},
        {"-T=99999999999999999999-INCRO=3", false, 3, 999999},
    };
    for (const auto &c : cases) {
        const PhotoShowOptions o = parsePhotoShowOptions(QString::fromLatin1(c.text));
        EXPECT_EQ(o.manual, c.manual) << c.text;
        EXPECT_EQ(o.fadeSeconds, c.fade) << c.text;
        EXPECT_EQ(o.imageSeconds, c.image) << c.text;
    }
}

// ---------------------------------------------------------------- the command

QByteArray gifBytes()
{
    // Fixed picture bytes used for every picture file in the command tests. A ".jpg" name holding
    // them is still taken by its extension, as the tests show.
    return QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");
}

// Steers the command by changing one field below, or by replacing one dialog handler inside a
// test. Handlers set in a test stay in force for the rest of that test.
class PhotoShowCommandTest : public test::SiteFixture {
protected:
    const QString pictures = QStringLiteral("C:\\Pictures\\");
    QString pageName = QStringLiteral("Holidays");
    bool manual = false;
    // A two-character value such as "q:" is passed to the drive box. Anything longer is set as the
    // folder path.
    QString folder = QStringLiteral("C:\\Pictures");
    // Runs inside the folder dialog, after the user chose the folder.
    std::function<void(Frm_Cartella_Slide *)> whileFolderOpen;

    PhotoShowCommandTest()
    {
        newWebsite();
        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            // The model chooser is answered with the blank page, whose body the show page is
            // expected to start with.
            chooser->optPaginaVuota_Click();
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [this](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            // The name dialog must carry the photo-show title, not the plain new-page one.
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Name of Photo-Show Page"));
            dialog->Text1->setText(pageName);
            dialog->OKButton_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Scelta_Slide"), [this](QDialog *d) {
            auto *options = static_cast<Frm_Scelta_Slide *>(d);
            if (manual) {
                options->Interattivo->setChecked(true);
                options->Interattivo_Click();
            }
            options->OKButton_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Cartella_Slide"), [this](QDialog *d) {
            auto *dialog = static_cast<Frm_Cartella_Slide *>(d);
            if (folder.size() == 2)
                dialog->Drive1_Change(folder);
            else
                dialog->setCartelle_Path(folder);
            if (whileFolderOpen)
                whileFolderOpen(dialog);
            // Command1_Click confirms the folder. If the dialog refused it, it is still visible or
            // not accepted, so the handler cancels and the command sees a rejected dialog.
            dialog->Command1_Click();
            if (dialog->isVisible() || dialog->result() != QDialog::Accepted)
                dialog->CancelButton_Click(); // the user gives up
            return dialog->result();
        });
        ui->onModal(QStringLiteral("frm_Messaggio"), [this](QDialog *d) {
            // The tree is recorded at the moment the link question shows, and the question is then
            // declined.
            treeWhenAsked = test::treePages(form.Tree1);
            static_cast<frm_Messaggio *>(d)->cmdAnnulla_Click();
            return int(QDialog::Rejected);
        });
        // Fills the docked tree from the new website, so tests can compare its pages before and
        // after a command.
        CaricaTree();
    }

    QStringList treeWhenAsked; // the docked tree when the link question showed

    // Tests expect this list to be empty whenever the command fails.
    QStringList showPages() const { return files::list(site, QStringLiteral("§_2_*")); }
};

TEST_F(PhotoShowCommandTest, FolderOfPicturesBecomesAnOpenPhotoShowPageWithItsNode)
{
    drive.put(pictures + QStringLiteral("Summer Day.JPG"), gifBytes());
    drive.put(pictures + QStringLiteral("beach_2.gif"), gifBytes());
    drive.put(pictures + QStringLiteral("Tree.png"), test::pngBytes(4, 4));
    drive.put(pictures + QStringLiteral("notes.txt"), "x");
    // Enabled beforehand, so the test can see the command turn it off once the show page is open.
    form.Add_Pag->setEnabled(true);

    Ins_SlideShow_Click();
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    const QString P = site + QStringLiteral("§_2_Holidays.htm");
    EXPECT_EQ(openPage(), P);
    EXPECT_FALSE(bPaginaSlide);
    EXPECT_FALSE(form.Add_Pag->isEnabled());
    // Each picture is copied under its lowercased, hyphenated name, the PNG included, and the text
    // file is left behind.
    const QStringList images = files::list(site + QStringLiteral("media\\img\\"));
    EXPECT_TRUE(images.contains(QStringLiteral("beach-2.gif")));
    EXPECT_TRUE(images.contains(QStringLiteral("summer-day.jpg")));
    EXPECT_TRUE(images.contains(QStringLiteral("tree.png")));
    EXPECT_FALSE(images.contains(QStringLiteral("notes.txt")));
    const QString page = text(QStringLiteral("§_2_Holidays.htm"));
    // The script lists the renamed pictures in name order: beach-2, summer-day, tree.
    EXPECT_TRUE(page.contains(QStringLiteral("var image1 = \"media/img/beach-2.gif\";var image2 = \"media/img/summer-day.jpg\";"
                                             "var image3 = \"media/img/tree.png\";")))
        << page.toStdString();
    // With manual false and the options dialog left at its defaults, the show is automatic with a
    // 5-second timer, so the arrows are gone.
    EXPECT_TRUE(page.contains(QStringLiteral("setTimeout(\"Avanti()\", 5000)")));
    EXPECT_FALSE(page.contains(QStringLiteral("<span id=\"DEX\"")));
    // The chosen model's body came first, the title and subject carry the name.
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Shop - Holidays</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("write the content of this page")));
    EXPECT_FALSE(page.contains(QStringLiteral("Subject...")));
    // Its node: the key and text a reload gives, the page name as text.
    EXPECT_EQ(treeNodeKey(lastTreeNode(form.Tree1)), QStringLiteral("_2_Holidays.htm"));
    EXPECT_EQ(lastTreeNode(form.Tree1)->text(0), QStringLiteral("Holidays"));
    EXPECT_EQ(ui->modals().count(QStringLiteral("frm_Messaggio")), 1);
    // It was there when the user was asked where to link the page from.
    EXPECT_TRUE(treeWhenAsked.contains(QStringLiteral("_2_Holidays.htm=Holidays"))) << treeWhenAsked.join(u'|').toStdString();

    // The new node opens its page at once, without a reload of the tree.
    form.DHTMLEdit1->LoadDocument(site + QStringLiteral("çindex.htm"));
    QCoreApplication::processEvents();
    ASSERT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    form.Tree1->setCurrentItem(lastTreeNode(form.Tree1));
    Tree1_DblClick(form.Tree1, true);
    EXPECT_EQ(openPage(), P);
    const QString key = treeNodeKey(lastTreeNode(form.Tree1));
    CaricaTree();
    EXPECT_NE(findTreeNode(form.Tree1, key), nullptr) << "a reload keys the node alike";
}

// Each folder fails in its own way. One is empty, one holds only non-picture files, one is a drive
// that first reports itself empty, and one holds a GIF without its extension, which is copied but
// cannot be used in the show.
TEST_F(PhotoShowCommandTest, BadFoldersGiveTheirMessageAndLeaveNoPage)
{
    files::makeFolder(QStringLiteral("C:\\Empty"));
    drive.put(QStringLiteral("C:\\Texts\\notes.txt"), "x");
    drive.put(QStringLiteral("C:\\Texts\\photo.bmp"), "x");
    drive.put(QStringLiteral("C:\\Odd\\logogif"), gifBytes()); // copied, but no ".gif" for the show
    const struct {
        const char *folder;
        QStringList messages;
    } cases[] = {
        {"C:\\Empty", {QStringLiteral("Folder with no Gif images or Jpeg.")}},
        {"C:\\Texts", {QStringLiteral("Folder with no Gif images or Jpeg.")}},
        {"q:", {QStringLiteral("The Driver is empty"), QStringLiteral("Folder with no Gif images or Jpeg.")}},
        {"C:\\Odd",
         {QStringLiteral("Operation cancelled: the folder you indicated does not contain valid images.")}},
    };
    const QStringList tree = test::treePages(form.Tree1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        folder = QString::fromLatin1(c.folder);
        // The page name changes each round with the box count so far, so a page left over by one
        // case cannot hide another case's result.
        pageName = QStringLiteral("Show ") + QString::number(ui->boxes().size());
        const qsizetype before = ui->boxes().size();
        Ins_SlideShow_Click();
        EXPECT_FALSE(bConferma);
        // Only the messages added this round are compared.
        EXPECT_EQ(ui->boxTexts().mid(before), c.messages);
        EXPECT_EQ(showPages(), QStringList());
        EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    }
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Messaggio")));
    EXPECT_EQ(test::treePages(form.Tree1), tree);
}

TEST_F(PhotoShowCommandTest, CancelledOptionsOrFolderLeaveNoPage)
{
    drive.put(pictures + QStringLiteral("a.jpg"), gifBytes());
    ui->onModal(QStringLiteral("Frm_Scelta_Slide"), [](QDialog *d) {
        static_cast<Frm_Scelta_Slide *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    // Cancelling the options stops the command before the folder dialog is ever shown.
    Ins_SlideShow_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(showPages(), QStringList());
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("Frm_Cartella_Slide")));

    ui->onModal(QStringLiteral("Frm_Scelta_Slide"), [](QDialog *d) {
        static_cast<Frm_Scelta_Slide *>(d)->OKButton_Click();
        return int(QDialog::Accepted);
    });
    ui->onModal(QStringLiteral("Frm_Cartella_Slide"), [](QDialog *d) {
        static_cast<Frm_Cartella_Slide *>(d)->CancelButton_Click();
        return int(QDialog::Rejected);
    });
    // Cancelling the folder dialog shows no message at all.
    Ins_SlideShow_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(showPages(), QStringList());
    EXPECT_TRUE(ui->boxes().isEmpty());
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
}

// A window the window system closes gives no answer: whatever an earlier command
// left in the shared answers (here the photo-show model's name) must not be
// taken for one. Nothing escapes, nothing is made, the open page stays.
TEST_F(PhotoShowCommandTest, AWindowClosedWithoutAnAnswerLeavesNoPageAndNoFailure)
{
    drive.put(pictures + QStringLiteral("a.jpg"), gifBytes());
    const QStringList tree = test::treePages(form.Tree1);
    const char *windows[] = {"Frm_Selezione_Iniziale", "Frm_Nuova_Scheda", "Frm_Scelta_Slide",
                             "Frm_Cartella_Slide"};
    const std::pair<const char *, void (*)()> commands[] = {
        {"New Page", Nuova_Vid_M_Click}, {"Photo-Show Page", Ins_SlideShow_Click}};
    for (const char *window : windows) {
        // This handler stays set for later rounds. From the second window on, every window earlier
        // in the list also closes unanswered.
        ui->onModal(QString::fromLatin1(window), [](QDialog *) { return int(QDialog::Rejected); });
        for (const auto &[caption, command] : commands) {
            SCOPED_TRACE(std::string(caption) + " with " + window + " closed");
            // These stale values are set anew before each command, so each command meets them.
            sRisultato = QStringLiteral("_§_2_card.htm");
            bConferma = true;
            EXPECT_NO_THROW(command());
            EXPECT_FALSE(bConferma);
            EXPECT_EQ(showPages(), QStringList());
            EXPECT_EQ(files::list(site, QStringLiteral("§_4_*")), QStringList());
            EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
            EXPECT_EQ(test::treePages(form.Tree1), tree);
        }
    }
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Messaggio")));
}

TEST_F(PhotoShowCommandTest, APageThatCannotBeReadAfterTheCopyIsReportedAndNotMade)
{
    drive.put(pictures + QStringLiteral("a.jpg"), gifBytes());
    // The hook runs after the command has copied the page from the model, so the page file is gone
    // when the command comes back to read it.
    whileFolderOpen = [this](Frm_Cartella_Slide *) {
        // Something removes the freshly copied page while the user picks the folder.
        files::deleteFile(site + QStringLiteral("§_2_Holidays.htm"));
    };
    Ins_SlideShow_Click();
    EXPECT_FALSE(bConferma);
    // The expected report is code 53 with the full path and "File not found", and it is the only
    // message shown.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Error occurred while creating. code:53\r\n") + site
                                          + QStringLiteral("§_2_Holidays.htm: File not found")});
    EXPECT_EQ(showPages(), QStringList());
    EXPECT_FALSE(ui->modals().contains(QStringLiteral("frm_Messaggio")));
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
}

// A show is made whole or not at all: a picture that cannot be copied (here a
// folder in its way) leaves no page and no picture of the show in the website.
TEST_F(PhotoShowCommandTest, APictureWhoseCopyFailedLeavesNoShowAndNoPicture)
{
    drive.put(pictures + QStringLiteral("a.jpg"), gifBytes());
    drive.put(pictures + QStringLiteral("b.jpg"), gifBytes());
    // A folder named b.jpg blocks that copy. The unchanged listing means any picture already
    // copied, such as a.jpg, was taken back as well.
    files::makeFolder(site + QStringLiteral("media\\img\\b.jpg"));
    const QStringList images = files::list(site + QStringLiteral("media\\img\\"));
    Ins_SlideShow_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Error in copy of file!!! Code:Path/File access error")});
    EXPECT_EQ(showPages(), QStringList());
    EXPECT_EQ(files::list(site + QStringLiteral("media\\img\\")), images);
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
}

// On a full disk, with room for nothing, for some of the pictures, or for all
// but the page: the website byte for byte, or the show with every picture; the
// message names the full disk.
TEST_F(PhotoShowCommandTest, AFullDiskMakesTheShowWholeOrLeavesTheWebsiteAsItWas)
{
    // Each picture is padded by 12 KB, so the rooms below fall before, among or after the three
    // copies.
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        drive.put(pictures + QString::fromLatin1(name), gifBytes() + QByteArray(12 * 1024, '\0'));
    // The open page saved first; a save that keeps failing is given up, not retried for ever.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // Question boxes are answered yes for the rest of this test.
    ui->setAgree(true);
    // A small disk is mounted over the drive root. Where it cannot be mounted, the test is skipped
    // with the reason given.
    const auto disk = test::smallDiskOver(drive.root());
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    int made = 0;
    // With three pictures of just over 12 KB each, 0 and 16 KB cannot hold the show, 40 KB may or
    // may not also hold the page, and 1 MB can. So one or two shows are made in all.
    for (const qint64 room : {0, 16 * 1024, 40 * 1024, 1024 * 1024}) {
        SCOPED_TRACE(room);
        pageName = QStringLiteral("Show ") + QString::number(room);
        // A snapshot taken before each round lets a failed round be checked byte for byte against
        // the website as it was.
        const auto before = snapshot();
        const qsizetype shown = ui->boxes().size();
        disk->leaveFree(room);
        Ins_SlideShow_Click();
        if (bConferma) {
            ++made;
            const QString page = text(QStringLiteral("§_2_") + pageName + QStringLiteral(".htm"));
            EXPECT_TRUE(page.contains(QStringLiteral("var image3 = \"media/img/c.jpg\";"))) << page.toStdString();
            for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
                EXPECT_TRUE(files::fileExists(site + QStringLiteral("media\\img\\") + QString::fromLatin1(name)));
        } else {
            EXPECT_EQ(changedFiles(before, snapshot()), QStringList());
            const QStringList told = ui->boxTexts().mid(shown);
            // A failed round must show exactly one message, and it must name the full disk.
            ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
            EXPECT_TRUE(told.first().contains(QStringLiteral("The disk is full."))) << told.first().toStdString();
            EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
        }
    }
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 2);
}

} // namespace
