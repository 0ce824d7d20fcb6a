/*
 * Importing a page from outside the website is tested in two ways. Standalone checks cover
 * importReferenceSource, which resolves a reference against the source page's folder and refuses
 * anything outside its tree, and importCleanName. Fixture tests drive mnu_web_esterna_Click end to
 * end. The fixture answers each rename dialog from the names queue and cancels every
 * frm_Messaggio, so a test fills names first and then inspects the website's files, the open page
 * and the message boxes. One test loads the saved copy in a web engine view to confirm pictures,
 * style sheet and UTF-8 text survive.
 */
#include "pages/site_fixture.h"

#include "editor/page_save.h"
#include "editor/modes.h"
#include "links/external_page_import.h"
#include "links/frm_collegamento.h"
#include "platform/browser/web_browser.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "platform/ui/ui_services.h"
#include "platform/web_view_test_support.h"
#include "support/small_disk.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;
using test::runScript;
using test::waitFor;

namespace {

class ImportTest : public test::SiteFixture {
protected:
    // A folder outside the website; the trailing backslash lets relative names be appended
    // directly.
    const QString source = QStringLiteral("C:\\Import\\site\\");
    // Copied files are expected in the website's media\img folder.
    const QString img = site + QStringLiteral("media\\img\\");
    // Names are consumed from the front with takeFirst, one per rename dialog.
    QStringList names; // answers of the rename dialog; none left: Cancel

    ImportTest()
    {
        newWebsite();
        // Every rename dialog must carry the title "Rename Page"; it is confirmed with the next
        // queued name or cancelled when the queue is empty.
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [this](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename Page"));
            if (names.isEmpty()) {
                dialog->CancelButton_Click();
                return int(QDialog::Rejected);
            }
            dialog->Text1->setText(names.takeFirst());
            dialog->OKButton_Click();
            return int(QDialog::Accepted);
        });
        // Every frm_Messaggio is dismissed with its cancel button; a test can still see it was
        // shown through ui->modals().
        ui->onModal(QStringLiteral("frm_Messaggio"), [](QDialog *d) {
            static_cast<frm_Messaggio *>(d)->cmdAnnulla_Click();
            return int(QDialog::Rejected);
        });
    }

    void sourceFile(const QString &relative, const QByteArray &bytes) { drive.put(source + relative, bytes); }

    // The fixture page: a style sheet, pictures beside it and in a sub-folder,
    // one absolute address, one name the website already uses.
    void outsidePage()
    {
        sourceFile(QStringLiteral("page.htm"),
                   "<HTML><HEAD><META charset=\"utf-8\"><TITLE>Outside</TITLE><LINK rel=\"stylesheet\" href=\"style.css\"></HEAD>\r\n"
                   "<BODY background=\"img/back.png\">\r\n"
                   "<IMG id=p1 src=\"img/photo 1.png\"><IMG id=p2 src='logo.png'><IMG id=p3 SRC=img/a.png>\r\n"
                   "<IMG id=p4 src=\"banana.png\"><IMG id=p5 src=\"model_photo.jpg\">\r\n"
                   "<IMG id=ext src=\"https://example.com/x.png\">\r\n"
                   "<DIV id=styled class=bg>styled</DIV>\r\n"
                   // A page saved as UTF-8: a name outside the code page, in text and in a file name.
                   "<P id=city>\xc5\x81\xc3\xb3" "d\xc5\xba \xe2\x82\xac</P><IMG id=p6 src=\"\xc5\x81\xc3\xb3" "d\xc5\xba.png\">\r\n"
                   "<SCRIPT>var cityName = \"\xc5\x81\xc3\xb3" "d\xc5\xba\";</SCRIPT>\r\n"
                   "</BODY></HTML>");
        // A UTF-8 sheet, with a letter outside the code page in its text.
        sourceFile(QStringLiteral("style.css"), ".bg { background-image: url(img/bg.png); width: 40px; height: 40px }\n"
                                                "#styled::after { content: \"\xc5\x81\xc3\xb3" "d\xc5\xba\" }");
        sourceFile(QStringLiteral("img\\photo 1.png"), test::pngBytes(11, 12));
        sourceFile(QStringLiteral("logo.png"), test::pngBytes(13, 14));
        sourceFile(QStringLiteral("img\\a.png"), test::pngBytes(15, 16));
        sourceFile(QStringLiteral("banana.png"), test::pngBytes(17, 18));
        // Each picture has its own size so the view test can tell which file loaded:
        // model_photo.jpg is 19 pixels wide, unlike the site's photo of the same name.
        sourceFile(QStringLiteral("model_photo.jpg"), test::pngBytes(19, 20, Qt::blue));
        sourceFile(QStringLiteral("img\\back.png"), test::pngBytes(8, 8, Qt::green));
        sourceFile(QStringLiteral("img\\bg.png"), test::pngBytes(8, 8, Qt::yellow));
        // The file name matches p6's UTF-8 src, so the import has to read that reference as UTF-8
        // to find it.
        sourceFile(QStringLiteral("Łódź.png"), test::pngBytes(21, 22));
    }

    void chooseFile(const QString &path) { ui->answerOpenFile(path); }
};

// importReferenceSource returns the existing file a reference points to, or an empty string.
// Percent escapes are decoded, query and fragment are dropped, and backslashes are accepted. ".."
// may climb only while the path stays inside the root. Rooted, drive, scheme and protocol-relative
// references yield nothing, and so do missing files and folders.
TEST(ImportReferenceSource, RelativeToThePageAndInsideItsFolderTree)
{
    test::TempDrive drive;
    const QString root = QStringLiteral("C:\\Src\\");
    // C:\secret.gif really exists outside the root, so the empty results below come from refusal,
    // not from absence.
    drive.put(root + QStringLiteral("a.gif"), "a");
    drive.put(root + QStringLiteral("img\\b c.gif"), "b");
    drive.put(QStringLiteral("C:\\secret.gif"), "s");
    const struct {
        const char *reference;
        const char *base;
        const char *found;
    } cases[] = {
        {"a.gif", "C:\\Src\\", "C:\\Src\\a.gif"},
        {"./img/b%20c.gif?x=1#top", "C:\\Src\\", "C:\\Src\\img\\b c.gif"},
        {"img\\b c.gif", "C:\\Src\\", "C:\\Src\\img\\b c.gif"},
        {"../a.gif", "C:\\Src\\img\\", "C:\\Src\\a.gif"},
        {"../secret.gif", "C:\\Src\\", ""},
        {"img/../../secret.gif", "C:\\Src\\", ""},
        {"/secret.gif", "C:\\Src\\", ""},
        {"C:\\secret.gif", "C:\\Src\\", ""},
        {"https://example.com/a.gif", "C:\\Src\\", ""},
        {"//example.com/a.gif", "C:\\Src\\", ""},
        {"missing.gif", "C:\\Src\\", ""},
        {"img", "C:\\Src\\", ""},
    };
    // Each failure is labelled with its reference.
    for (const auto &c : cases)
        EXPECT_EQ(importReferenceSource(QString::fromLatin1(c.reference), QString::fromLatin1(c.base), root),
                  QString::fromLatin1(c.found))
            << c.reference;
    // A link inside the tree that leads out of it is not followed.
    files::makeLinkTo(root + QStringLiteral("link.gif"), QStringLiteral("C:\\secret.gif"));
    // The link itself lies inside the root, so the empty result depends on where it leads.
    EXPECT_EQ(importReferenceSource(QStringLiteral("link.gif"), root, root), QString());
}

// Spaces and %20 each become one dash, and each of : ? " # becomes its own dash: "x:y?\"#.png"
// gives x-y---.png. Letters outside ASCII stay.
TEST(ImportCleanName, BlanksAndUnsafeCharactersBecomeDashes)
{
    EXPECT_EQ(importCleanName(QStringLiteral("photo 1.jpg")), QStringLiteral("photo-1.jpg"));
    EXPECT_EQ(importCleanName(QStringLiteral("a%20b.gif")), QStringLiteral("a-b.gif"));
    EXPECT_EQ(importCleanName(QStringLiteral("x:y?\"#.png")), QStringLiteral("x-y---.png"));
    EXPECT_EQ(importCleanName(QStringLiteral("Łódź.png")), QStringLiteral("Łódź.png"));
}

// importPageReferences copies what the page refers to and returns the rewritten text plus the
// references it could not resolve.
TEST_F(ImportTest, ReferencesFollowTheirCopiesAndNothingOfTheSiteIsOverwritten)
{
    outsidePage();
    sourceFile(QStringLiteral("frame.HTML"), "<p>frame</p>");
    const QByteArray sitePhoto = drive.bytes(img + QStringLiteral("model_photo.jpg"));
    // A non-empty photo proves the website already uses this name, so the clash is real.
    ASSERT_FALSE(sitePhoto.isEmpty());
    // The same picture is referenced twice, once more inside a comment. A frame page, a missing
    // file, a path above the source and a web address are also referenced.
    const QString page = QStringLiteral("<IMG src=\"a.png\"><IMG src=\"banana.png\"><!-- <IMG src=\"a.png\"> -->"
                                        "<IMG src=\"model_photo.jpg\"><IMG src=\"a.png\"><IFRAME src=\"frame.HTML\"></IFRAME>"
                                        "<IMG src=\"missing.png\"><IMG src=\"../outside.png\"><IMG src=\"http://x.org/a.png\">");
    sourceFile(QStringLiteral("a.png"), test::pngBytes(3, 3));
    const ImportResult r = importPageReferences(page, source, site);
    // Both a.png references share one copy. The commented IMG is untouched. The site's
    // model_photo.jpg forces the name model_photo-1.jpg. The frame becomes a new website page,
    // §_1_vuota.htm. The last three references stay as written.
    const QString expected = QStringLiteral("<IMG src=\"") + img + QStringLiteral("a.png\"><IMG src=\"") + img
        + QStringLiteral("banana.png\"><!-- <IMG src=\"a.png\"> --><IMG src=\"") + img
        + QStringLiteral("model_photo-1.jpg\"><IMG src=\"") + img + QStringLiteral("a.png\"><IFRAME src=\"") + site
        + QStringLiteral("§_1_vuota.htm\"></IFRAME><IMG src=\"missing.png\"><IMG src=\"../outside.png\">"
                         "<IMG src=\"http://x.org/a.png\">");
    EXPECT_EQ(r.text, expected);
    // Only local references that did not resolve are reported, in page order; the web address is
    // not.
    EXPECT_EQ(r.failed, (QStringList{QStringLiteral("missing.png"), QStringLiteral("../outside.png")}));
    EXPECT_EQ(drive.bytes(img + QStringLiteral("model_photo.jpg")), sitePhoto);
    // The renamed copy holds the source file's bytes.
    EXPECT_EQ(drive.bytes(img + QStringLiteral("model_photo-1.jpg")), drive.bytes(source + QStringLiteral("model_photo.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("§_1_vuota.htm")));
}

// On a full disk the page and the files it needs go into the website together
// or not at all; the message names the file and the full disk.
TEST_F(ImportTest, AFullDiskImportsThePageWholeOrLeavesTheWebsiteAsItWas)
{
    // Two 12 KiB pictures, one in a sub-folder, plus a style sheet: 24 KiB of pictures, more than
    // the 16 KiB step below leaves.
    sourceFile(QStringLiteral("page.htm"), "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"style.css\"></HEAD>"
                                           "<BODY><IMG src=\"one.jpg\"><IMG src=\"img/two.jpg\"></BODY></HTML>");
    sourceFile(QStringLiteral("style.css"), "body { color: red }");
    sourceFile(QStringLiteral("one.jpg"), QByteArray(12 * 1024, '1'));
    sourceFile(QStringLiteral("img\\two.jpg"), QByteArray(12 * 1024, '2'));
    // The open page saved first; a save that keeps failing is given up, not retried for ever.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    ui->setAgree(true);
    // Without a mountable small disk the test is skipped, reporting why.
    const auto disk = test::smallDiskOver(drive.root());
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    bool made = false;
    // Free room grows step by step. The first step where the page appears ends the loop. Every
    // earlier step must leave the website exactly as it was.
    for (const qint64 room : {0, 4096, 16 * 1024, 1024 * 1024}) {
        SCOPED_TRACE(room);
        const auto before = snapshot();
        const QString open = openPage();
        // Boxes shown before this step are counted so only this step's messages are checked.
        const qsizetype shown = ui->boxes().size();
        disk->leaveFree(room);
        chooseFile(source + QStringLiteral("page.htm"));
        mnu_web_esterna_Click();
        if (exists(QStringLiteral("§_y_page.htm"))) {
            made = true;
            const QString page = text(QStringLiteral("§_y_page.htm"));
            // Each file, the style sheet included, is copied into media\img and referred to by its
            // full path there.
            for (const char *name : {"one.jpg", "two.jpg", "style.css"}) {
                EXPECT_TRUE(files::fileExists(img + QString::fromLatin1(name))) << name;
                EXPECT_TRUE(page.contains(img + QString::fromLatin1(name))) << name;
            }
            // The copy is complete, not cut short by the full disk.
            EXPECT_EQ(drive.bytes(img + QStringLiteral("two.jpg")), QByteArray(12 * 1024, '2'));
            break;
        }
        EXPECT_EQ(changedFiles(before, snapshot()), QStringList());
        EXPECT_EQ(openPage(), open);
        const QStringList told = ui->boxTexts().mid(shown);
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        // The single message starts with the fixed sentence followed by a path inside the website.
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("The page could not be saved.\r\n") + site))
            << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral(": The disk is full.\r\n"))) << told.first().toStdString();
    }
    // Without this the loop could pass having only ever failed.
    EXPECT_TRUE(made);
}

// importPageName gives the website file name, with the §_y_ prefix, or an empty string to give up;
// cancelled reports whether the rename was cancelled.
TEST_F(ImportTest, PageNamesAskOnlyWhenTakenAndNeverOverwrite)
{
    put(QStringLiteral("page.htm"), QStringLiteral("x"));
    bool cancelled = true;
    // page.htm is taken (a published copy of that name): the user names it "news".
    names = {QStringLiteral("news")};
    EXPECT_EQ(importPageName(QStringLiteral("page.htm"), &cancelled), QStringLiteral("§_y_news.htm"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(importPageName(QStringLiteral("other.htm"), &cancelled), QStringLiteral("§_y_other.htm"));
    // The whole name is kept and .htm added: PAGE2.HTM becomes §_y_PAGE2.HTM.htm.
    EXPECT_EQ(importPageName(QStringLiteral("PAGE2.HTM"), &cancelled), QStringLiteral("§_y_PAGE2.HTM.htm"));
    // index.htm is the home page's published copy: cancelled, the free name is kept.
    put(QStringLiteral("index.htm"), QStringLiteral("home"));
    // The queue is empty now, so the rename dialog is cancelled.
    EXPECT_EQ(importPageName(QStringLiteral("index.htm"), &cancelled), QStringLiteral("§_y_index.htm"));
    EXPECT_TRUE(cancelled);
    // Once that page exists, a cancelled rename gives up rather than overwrite it.
    put(QStringLiteral("§_y_index.htm"), QStringLiteral("mine"));
    EXPECT_EQ(importPageName(QStringLiteral("index.htm"), &cancelled), QString());
    // The existing page's text is unchanged.
    EXPECT_EQ(text(QStringLiteral("§_y_index.htm")), QStringLiteral("mine"));
}

TEST_F(ImportTest, ImportedPageOpensInTheEngineWithEveryLocalPicture)
{
    // ImportTest has no SetUp of its own, so this test prepares the web engine itself.
    test::prepareWebEngine();
    outsidePage();
    // The tree is loaded first so the imported page's node can be checked afterwards.
    CaricaTree();
    const QByteArray sitePhoto = drive.bytes(img + QStringLiteral("model_photo.jpg"));
    chooseFile(source + QStringLiteral("page.htm"));
    mnu_web_esterna_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_EQ(openPage(), site + QStringLiteral("§_y_page.htm"));
    // The open page is of the _y_ type.
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_y_"));
    EXPECT_TRUE(ui->modals().contains(QStringLiteral("frm_Messaggio")));
    // Exactly one node refers to the page: its file name without § and the label page.
    EXPECT_EQ(test::treePages(form.Tree1).filter(QStringLiteral("_y_page.htm")),
              QStringList{QStringLiteral("_y_page.htm=page")});
    // Saving writes _y_page.htm, the file the view loads.
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_EQ(drive.bytes(img + QStringLiteral("model_photo.jpg")), sitePhoto);

    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(800, 600);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(drive.host(site + QStringLiteral("_y_page.htm"))));
    ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); }));
    QWebEnginePage *p = view.page();
    ASSERT_TRUE(waitFor([&] {
        return runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
    }));
    // Text and script string come back with the letters of the UTF-8 source.
    EXPECT_EQ(runScript(p, QStringLiteral("document.getElementById('city').textContent")).toString(),
              QStringLiteral("Łódź €"));
    // cityName is a global of the page's own script, so it is read in the main world.
    EXPECT_EQ(runScript(p, QStringLiteral("cityName"), QWebEngineScript::MainWorld).toString(), QStringLiteral("Łódź"));
    // Every local picture decoded; a failure prints the src it was given.
    for (const char *id : {"p1", "p2", "p3", "p4", "p5", "p6"}) {
        const QVariantList v = runScript(p, QStringLiteral("(function(){var i=document.getElementById('%1');"
                                                           "return [i.naturalWidth, i.getAttribute('src')];})()")
                                                .arg(QLatin1String(id)))
                                   .toList();
        ASSERT_EQ(v.size(), 2) << id;
        EXPECT_GT(v[0].toInt(), 0) << id << " " << v[1].toString().toStdString();
    }
    // The sizes say which file each picture is: the site's own photo was not taken.
    EXPECT_EQ(runScript(p, QStringLiteral("document.getElementById('p5').naturalWidth")).toInt(), 19);
    // The web address is left exactly as written.
    EXPECT_EQ(runScript(p, QStringLiteral("document.getElementById('ext').getAttribute('src')")).toString(),
              QStringLiteral("https://example.com/x.png"));
    // The style sheet came along with its picture.
    const QString background =
        runScript(p, QStringLiteral("getComputedStyle(document.getElementById('styled')).backgroundImage")).toString();
    // The sheet's url(img/bg.png) was rewritten to the copy in the website's media/img folder.
    EXPECT_TRUE(background.contains(QStringLiteral("/Shop/media/img/bg.png"))) << background.toStdString();
    EXPECT_TRUE(files::fileExists(img + QStringLiteral("bg.png")));
    // A width of 40px shows the sheet was applied at all.
    EXPECT_EQ(runScript(p, QStringLiteral("getComputedStyle(document.getElementById('styled')).width")).toString(),
              QStringLiteral("40px"));
    // The ::after text shows the sheet was read as UTF-8.
    EXPECT_EQ(runScript(p, QStringLiteral("getComputedStyle(document.getElementById('styled'), '::after').content"))
                  .toString(),
              QStringLiteral("\"Łódź\""));
}

// An .html page keeps its own extension: the copy is §_y_extpage.html, not .htm.
TEST_F(ImportTest, AnImportedHtmlPageStaysInTheProgramUnderItsWholeName)
{
    sourceFile(QStringLiteral("extpage.html"),
               "<HTML><HEAD><TITLE>Outside</TITLE></HEAD><BODY><P id=words>Outside page</P></BODY></HTML>");
    CaricaTree();
    chooseFile(source + QStringLiteral("extpage.html"));
    mnu_web_esterna_Click();
    const QString twin = site + QStringLiteral("§_y_extpage.html");
    ASSERT_EQ(openPage(), twin);
    // Status bar panel 4 shows the file name and the page type.
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("extpage.html  [external web page]"));
    const QStringList node{QStringLiteral("_y_extpage.html=extpage")};
    EXPECT_EQ(test::treePages(form.Tree1).filter(QStringLiteral("extpage")), node);
    bool listed = false;
    // The page picker lists it once with its label and file name.
    for (const PickerRow &row : pagePickerRows(files::list(site), QString(), QStringLiteral("VAI"), false))
        listed |= row.label == QStringLiteral("extpage  ;  [external web page]") && row.file == QStringLiteral("§_y_extpage.html");
    EXPECT_TRUE(listed);

    // Save (through Browse mode and back) and Browse keep the page in the
    // program: nothing goes to the desktop's browser.
    salva_Click();
    // Queued events get time to run; shell->opened records anything handed to the desktop.
    test::settleEvents(100);
    EXPECT_TRUE(shell->opened.isEmpty()) << shell->opened.join(u'|').toStdString();
    EXPECT_EQ(openPage(), twin);
    EXPECT_TRUE(exists(QStringLiteral("_y_extpage.html")));
    pBrowse_Click();
    test::settleEvents(100);
    EXPECT_TRUE(shell->opened.isEmpty()) << shell->opened.join(u'|').toStdString();
    // Browse shows the published file, without §, inside the program.
    EXPECT_EQ(form.WebBrowser1->LocationName(), QStringLiteral("_y_extpage.html"));
    pEdit_Click();
    test::settleEvents(100);
    EXPECT_EQ(openPage(), twin);

    // The website opened again lists it as before.
    CaricaTree();
    EXPECT_EQ(test::treePages(form.Tree1).filter(QStringLiteral("extpage")), node);
}

// The file dialog offers pages of every extension the program keeps, in any letter case.
TEST_F(ImportTest, TheChoiceOffersHtmAndHtmlPagesInAnyCase)
{
    // An empty answer cancels the dialog; only the request it received is inspected.
    ui->answerOpenFile(QString());
    mnu_web_esterna_Click();
    ASSERT_FALSE(ui->fileRequests().isEmpty());
    const QStringList filters = qtNameFilters(ui->fileRequests().last().filter);
    ASSERT_FALSE(filters.isEmpty());
    // The patterns of the filter the dialog starts with, as it reads them.
    const QString first = filters.first();
    // The patterns are the space-separated words between the last '(' and the closing ')'.
    const qsizetype open = first.lastIndexOf(u'(');
    const QStringList patterns = first.mid(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
    for (const char *name : {"page.htm", "page.html", "PAGE.HTM", "Page.Html"})
        EXPECT_TRUE(QDir::match(patterns, QString::fromLatin1(name))) << name << " not offered by " << first.toStdString();
    // A picture must not match, so the filter is not a catch-all.
    EXPECT_FALSE(QDir::match(patterns, QStringLiteral("photo.png")));
}

// Cancelling the file dialog leaves pages, pictures and the open page as they were, with no
// message.
TEST_F(ImportTest, CancelledChoiceChangesNothing)
{
    outsidePage();
    const QStringList pages = files::list(site);
    const QStringList pictures = files::list(img);
    const QString open = openPage();
    ui->answerOpenFile(QString());
    mnu_web_esterna_Click();
    EXPECT_EQ(files::list(site), pages);
    EXPECT_EQ(files::list(img), pictures);
    EXPECT_EQ(openPage(), open);
    EXPECT_TRUE(ui->boxes().isEmpty());
}

} // namespace
