/*
 * Tests the rules that move the editor between Create mode, which edits a page's marked twin, and
 * Browse mode, which shows the published copy, and tests the main window as it switches. The free
 * functions browseTarget, createModePageName, editModeSourceName, twinPageName, browsePageLabel
 * and browseSiteChange are checked case by case with plain paths and no window. The window tests
 * use ModesFixture's website and call the click and browser event handlers directly. They then
 * read the files on the temporary drive, the menu and label states, the scripted messages and the
 * signal spies. Each switch is followed by settle(), so queued navigation and document events
 * arrive before anything is checked.
 */
#include "modes_fixture.h"

#include "editor/menu_state.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace veld;

namespace {

// The same folder as the fixture's site, for the plain TEST cases that have no fixture.
const QString kSite = Install_Root + QStringLiteral("Shop\\");

class ModesTest : public test::ModesFixture {};

} // namespace

// --- the rules -----------------------------------------------------------------------------

TEST(ModeRules, BrowseTargetIsThePublishedCopyOfTheLoadedTwin)
{
    // Only the leading marker of the file name is dropped and the folder is kept:
    // "§_4_Products.htm" becomes "_4_Products.htm" and "çindex.htm" becomes "index.htm".
    EXPECT_EQ(browseTarget(kSite + QStringLiteral("§_4_Products.htm"), kSite),
              kSite + QStringLiteral("_4_Products.htm"));
    EXPECT_EQ(browseTarget(kSite + QStringLiteral("çindex.htm"), kSite), kSite + QStringLiteral("index.htm"));
}

TEST(ModeRules, PageNameForCreateMode)
{
    struct Case {
        const char *stringa, *location, *panel4, *tipo, *expected;
    };
    // The columns are the given name, the shown location, status panel 4, the page type code and
    // the expected result. A non-empty given name always wins. Otherwise the location is used when
    // it carries a code or is the index page, and "INDEX.HTM" counts. Otherwise the type code is
    // put before panel 4 when panel 4 ends in ".htm", giving "_2_" + "Products.htm". Failing that
    // the location is used, and all-empty input gives an empty name.
    const QList<Case> cases = {
        {"_4_Given.htm", "_4_Shown.htm", "Other.htm", "_4_", "_4_Given.htm"},
        {"", "_4_Shown.htm", "Other.htm", "_4_", "_4_Shown.htm"},
        {"", "INDEX.HTM", "", "_4_", "INDEX.HTM"},
        // A page name without code or "index": the status bar names the page.
        {"", "Shown.htm", "Products.htm", "_2_", "_2_Products.htm"},
        {"", "Shown.htm", "Products", "_2_", "Shown.htm"},
        {"", "", "", "_4_", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(createModePageName(QString::fromUtf8(c.stringa), QString::fromUtf8(c.location),
                                        QString::fromUtf8(c.panel4), QString::fromUtf8(c.tipo)),
                  QString::fromUtf8(c.expected))
            << c.location;
}

TEST(ModeRules, SourceNameAndTwinName)
{
    const QString twin = kSite + QStringLiteral("§_4_Products.htm");
    // A real page name passes through unchanged.
    EXPECT_EQ(editModeSourceName(QStringLiteral("_4_Shown.htm"), twin, kSite), QStringLiteral("_4_Shown.htm"));
    // Each blank page name falls back to the twin's file name with its "§" marker dropped.
    for (const char *blank : {"vuota", "vuota.htm", "about:blank"})
        EXPECT_EQ(editModeSourceName(QString::fromUtf8(blank), twin, kSite),
                  QStringLiteral("_4_Products.htm"));

    // editingFile starts true, so the false results show that each call writes it. A code page
    // gets "§" and the index page gets "ç". A name already starting with "§" comes back unchanged
    // and sets editingFile to true.
    bool editingFile = true;
    EXPECT_EQ(twinPageName(QStringLiteral("_4_Products.htm"), editingFile), QStringLiteral("§_4_Products.htm"));
    EXPECT_FALSE(editingFile);
    EXPECT_EQ(twinPageName(QStringLiteral("index.htm"), editingFile), QStringLiteral("çindex.htm"));
    EXPECT_FALSE(editingFile);
    EXPECT_EQ(twinPageName(QStringLiteral("§_4_Products.htm"), editingFile), QStringLiteral("§_4_Products.htm"));
    EXPECT_TRUE(editingFile);
}

TEST(ModeRules, PageNameShownWhileBrowsing)
{
    struct Case {
        const char *editor, *address, *titolo;
        bool shown;
        const char *label;
    };
    // The label is the file name of the editor path with "§" and a numeric code such as "_4_" or
    // "_2_" removed. A "_x_" name is kept whole. With the template path, the title "Shop" shows no
    // label, while the other title shows "Ideas.htm", taken from the web address.
    const QList<Case> cases = {
        {"C:\\S\\_4_Products.htm", "C:\\S\\_4_Products.htm", "Shop", true, "Products.htm"},
        {"C:\\S\\§_2_Gallery.htm", "", "Shop", true, "Gallery.htm"},
        {"C:\\S\\index.htm", "", "Shop", true, "index.htm"},
        {"C:\\S\\_x_Offer.htm", "", "Shop", true, "_x_Offer.htm"},
        {"C:\\T\\template.htm", "http://h/cat/_4_Ideas.htm", "Shop", false, ""},
        {"C:\\T\\template.htm", "http://h/cat/_4_Ideas.htm", "_Morvane Catalog", true, "Ideas.htm"},
    };
    for (const Case &c : cases) {
        QString label;
        EXPECT_EQ(browsePageLabel(QString::fromUtf8(c.editor), QString::fromUtf8(c.address),
                                    QString::fromUtf8(c.titolo), label),
                  c.shown)
            << c.editor;
        // The label is compared only when one is shown; otherwise its value is not checked.
        if (c.shown) {
            EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.editor;
        }
    }
}

TEST(ModeRules, BrowsingChangesTheWebsiteOnlyForAPageOfAWebsiteFolder)
{
    test::TempDrive drive;
    const QString root = Install_Root;
    // Each folder gets just the files its case needs. Shop, Other and _M-V_0150 have a
    // "çindex.htm", NoSite has none, one home page lies below a website folder in media\img, and
    // one website lies outside Install_Root.
    drive.putText(root + QStringLiteral("Shop\\çindex.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("Shop\\index.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("Other\\çindex.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("Other\\_4_Team.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("Other\\media\\img\\çindex.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("Other\\media\\img\\page.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("Other\\notes.txt"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("NoSite\\page.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("_M-V_0150\\çindex.htm"), QStringLiteral("x"));
    drive.putText(root + QStringLiteral("_M-V_0150\\index.htm"), QStringLiteral("x"));
    drive.putText(QStringLiteral("C:\\Elsewhere\\Site\\çindex.htm"), QStringLiteral("x"));
    drive.putText(QStringLiteral("C:\\Elsewhere\\Site\\index.htm"), QStringLiteral("x"));

    const QString shop = root + QStringLiteral("Shop\\");
    struct Case {
        const char *what;
        QString address, cd, site;
        bool change;
        QString newSite, titolo;
        bool reload;
    };
    // The fields after change are checked only when change is true. With no website open, the
    // page's website opens without reloading the tree, while moving to another website reloads it.
    // A cd that is a web address blocks the change even for a local website page. The template
    // folder changes with a cd that is a local path.
    const QList<Case> cases = {
        {"page of another website", root + QStringLiteral("Other\\_4_Team.htm"), "", shop, true,
         root + QStringLiteral("Other\\"), QStringLiteral("Other"), true},
        {"page of the open website", shop + QStringLiteral("index.htm"), "", shop, false, {}, {}, false},
        {"no website open yet", shop + QStringLiteral("index.htm"), "", "", true, shop,
         QStringLiteral("Shop"), false},
        {"folder without a home page", root + QStringLiteral("NoSite\\page.htm"), "", shop, false, {}, {}, false},
        {"page below a website folder", root + QStringLiteral("Other\\media\\img\\page.htm"), "", shop, false,
         {}, {}, false},
        {"no page", root + QStringLiteral("Other\\notes.txt"), "", shop, false, {}, {}, false},
        {"missing page", root + QStringLiteral("Other\\_4_Gone.htm"), "", shop, false, {}, {}, false},
        {"website outside the install root", QStringLiteral("C:\\Elsewhere\\Site\\index.htm"), "", shop,
         false, {}, {}, false},
        {"web address", QStringLiteral("http://www.example.com/index.htm"), "", shop, false, {}, {}, false},
        {"catalogue location on the web", QStringLiteral("http://cd.example.com/cd/_Morvane Catalog/index.htm"),
         QStringLiteral("http://cd.example.com/cd"), shop, false, {}, {}, false},
        {"catalogue template in the install root", root + QStringLiteral("_M-V_0150\\index.htm"),
         QStringLiteral("C:\\Vantomar_Folder\\Vantomar"), shop, true, root + QStringLiteral("_M-V_0150\\"),
         QStringLiteral("_M-V_0150"), true},
        {"local page while a catalogue location is set", root + QStringLiteral("Other\\_4_Team.htm"),
         QStringLiteral("http://cd.example.com/cd"), shop, false, {}, {}, false},
    };
    for (const Case &c : cases) {
        const SiteChange s = browseSiteChange(c.address, c.cd, c.site);
        EXPECT_EQ(s.change, c.change) << c.what;
        // When nothing changes, the site, title and reload fields carry no expected values.
        if (!c.change)
            continue;
        EXPECT_EQ(s.sitePath, c.newSite) << c.what;
        EXPECT_EQ(s.titolo, c.titolo) << c.what;
        EXPECT_EQ(s.reloadTree, c.reload) << c.what;
    }
}

// --- the window ----------------------------------------------------------------------------

TEST_F(ModesTest, RoundTripFromCreateToBrowseAndBack)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    EditingSurface *surface = form.DHTMLEdit1;
    // Opening "_4_Products.htm" in Create mode loads its twin "§_4_Products.htm" into the surface.
    ASSERT_EQ(surface->CurrentDocumentPath(), products);
    EXPECT_TRUE(createModeOn(form));
    EXPECT_FALSE(browseModeOn(form));
    // Both the mode flags and every visible sign of the mode are checked: the bold label, the
    // shown pEdit, the ticked Modo_edit, the enabled menus, the status bar and the hidden browser.
    EXPECT_TRUE(form.bModoEdit && !form.bModoBrowse);
    EXPECT_TRUE(form.lblEdit->font().bold());
    EXPECT_FALSE(form.lblBrowse->font().bold());
    EXPECT_TRUE(form.pEdit->isVisibleTo(&form));
    EXPECT_TRUE(form.Modo_edit->isChecked());
    EXPECT_FALSE(form.Modo_Browse->isChecked());
    EXPECT_TRUE(form.Edit->menuAction()->isEnabled());
    EXPECT_TRUE(form.Gestione_File->menuAction()->isEnabled());
    EXPECT_TRUE(form.StatusBar1->isVisibleTo(&form));
    EXPECT_FALSE(form.WebBrowser1->Visible());
    EXPECT_TRUE(form.surfaceVisible());
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Products.htm"));
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_4_"));

    // The user edits, then switches to Browse.
    selectText(QStringLiteral("Hello"));
    ASSERT_TRUE(surface->typeText(QStringLiteral("Welcome")));
    QSignalSpy shown(form.WebBrowser1, &WebBrowser::NavigateComplete2);
    // Switching to Browse saves both the twin and the published copy. The published copy holds the
    // edited words, contains no "§" and equals form.Testo_Conv followed by CRLF. The last
    // navigation goes to that copy.
    pBrowse_Click();
    settle();

    const QString published = site + QStringLiteral("_4_Products.htm");
    ASSERT_TRUE(files::fileExists(published));
    const QString publishedText = text(published);
    EXPECT_TRUE(publishedText.contains(QStringLiteral("Welcome visitors")));
    EXPECT_FALSE(publishedText.contains(QStringLiteral("§")));
    EXPECT_EQ(publishedText, form.Testo_Conv + QStringLiteral("\r\n"));
    EXPECT_TRUE(text(products).contains(QStringLiteral("Welcome visitors")));
    ASSERT_GE(shown.count(), 1);
    EXPECT_EQ(shown.last().first().toString(), published);
    EXPECT_EQ(form.WebBrowser1->LocationName(), QStringLiteral("_4_Products.htm"));

    EXPECT_TRUE(browseModeOn(form));
    EXPECT_TRUE(form.bModoBrowse && !form.bModoEdit);
    EXPECT_TRUE(form.lblBrowse->font().bold());
    // The Browse label is bold and red.
    EXPECT_EQ(form.lblBrowse->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(form.lblEdit->font().bold());
    EXPECT_TRUE(form.Modo_Browse->isChecked());
    EXPECT_FALSE(form.Modo_edit->isChecked());
    EXPECT_TRUE(form.WebBrowser1->Visible());
    EXPECT_FALSE(form.surfaceVisible());
    EXPECT_FALSE(form.StatusBar1->isVisibleTo(&form));
    EXPECT_TRUE(form.lblPagina->isVisibleTo(&form));
    EXPECT_EQ(form.lblPagina->text(), QStringLiteral("Products.htm"));
    // In Browse, the file, edit and other editing menus are off, and only Modalità stays on for
    // the way back.
    for (QMenu *off : {form.Gestione_File, form.Edit, form.Livelli, form.collega, form.Vid,
                       form.Formato, form.Strumenti})
        EXPECT_FALSE(off->menuAction()->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(form.Modalità->menuAction()->isEnabled());
    EXPECT_FALSE(buttonEnabled(form.Avvia_Browser)); // hidden: the rule's own record
    // No progress window is left loaded after the switch.
    EXPECT_FALSE(frmProgress::isLoaded());
    EXPECT_TRUE(form.pEdit->isEnabled());

    // Back to Create: the twin is loaded again from disk.
    page(products, text(products).replace(QStringLiteral("Welcome"), QStringLiteral("Changed")));
    pEdit_Click();
    settle();
    EXPECT_EQ(surface->CurrentDocumentPath(), products);
    EXPECT_TRUE(surface->DocumentHTML().contains(QStringLiteral("Changed visitors")));
    EXPECT_TRUE(createModeOn(form));
    EXPECT_TRUE(form.Modo_edit->isChecked());
    EXPECT_FALSE(form.WebBrowser1->Visible());
    // On the way back the hidden browser is left at "vuota.htm". Panels 2 and 3 are empty because
    // nothing is selected, and panel 4 names the page again.
    EXPECT_EQ(form.WebBrowser1->LocationName(), QStringLiteral("vuota.htm"));
    EXPECT_TRUE(form.surfaceVisible());
    EXPECT_TRUE(form.StatusBar1->isVisibleTo(&form));
    EXPECT_FALSE(form.lblPagina->isVisibleTo(&form));
    EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    EXPECT_EQ(form.StatusBar1->panelText(3), QString());
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Products.htm"));
    EXPECT_TRUE(form.Edit->menuAction()->isEnabled());
    EXPECT_TRUE(buttonEnabled(form.Avvia_Browser));
    // No message box may appear at any step of the round trip.
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
}

TEST_F(ModesTest, ClickingTheCurrentModeAgainDoesNothing)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    QSignalSpy navigations(form.WebBrowser1, &WebBrowser::NavigateComplete2);
    QSignalSpy loads(form.DHTMLEdit1, &EditingSurface::DocumentComplete);

    // In Create mode, both the button and the ticked menu item must cause no navigation and no
    // load, and the tick stays.
    pEdit_Click();
    form.Modo_edit->trigger(); // ticked: runs nothing, keeps its tick
    settle();
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(form.Modo_edit->isChecked());

    pBrowse_Click();
    settle();
    // After one real switch, the navigation count is kept and the published copy is overwritten
    // with "untouched". A second real switch would republish and navigate, so an unchanged count
    // and unchanged text show that nothing ran. A non-empty publishedBytes shows that the first
    // switch did write the copy.
    const int afterBrowse = navigations.count();
    const QByteArray publishedBytes = drive.bytes(site + QStringLiteral("_4_Products.htm"));
    page(site + QStringLiteral("_4_Products.htm"), QStringLiteral("untouched"));
    pBrowse_Click();
    form.Modo_Browse->trigger();
    settle();
    EXPECT_EQ(navigations.count(), afterBrowse);
    EXPECT_EQ(text(site + QStringLiteral("_4_Products.htm")), QStringLiteral("untouched"));
    EXPECT_TRUE(form.Modo_Browse->isChecked());
    EXPECT_FALSE(publishedBytes.isEmpty());
}

TEST_F(ModesTest, TheLabelsFollowTheirButtonsUnlessARenameHoldsTheLock)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    // While bModeSwitchLock is set, the Browse label leaves the editor in Create. Once it is
    // cleared, both labels switch modes.
    form.bModeSwitchLock = true;
    lblBrowse_Click();
    settle();
    EXPECT_TRUE(createModeOn(form));
    form.bModeSwitchLock = false;
    lblBrowse_Click();
    settle();
    EXPECT_TRUE(browseModeOn(form));
    lblEdit_Click();
    settle();
    EXPECT_TRUE(createModeOn(form));
}

TEST_F(ModesTest, FileSaveSavesShowsBrowseAndComesBackToCreate)
{
    // The menu item shows its shortcut, and Ctrl+S does what the item does.
    EXPECT_EQ(form.salva->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(form.salva->shortcut().toString(), QStringLiteral("Ctrl+S"));
    // The first way triggers the menu item. The second sends a real Ctrl+S, which needs the window
    // shown and active first.
    const struct {
        const char *typed;
        std::function<void()> save;
    } ways[] = {
        {"Saved", [this] { form.salva->trigger(); }},
        {"Keyed", [this] {
             form.show();
             form.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
             QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.typed);
        const QString words = QString::fromLatin1(way.typed) + QStringLiteral(" visitors");
        // Each pass writes the twin again from productsPage, so "Hello" is there to be replaced.
        page(products, productsPage());
        openInCreateMode(QStringLiteral("_4_Products.htm"));
        selectText(QStringLiteral("Hello"));
        ASSERT_TRUE(form.DHTMLEdit1->typeText(QString::fromLatin1(way.typed)));
        QSignalSpy navigations(form.WebBrowser1, &WebBrowser::NavigateComplete2);
        // Saving writes both copies and ends in Create with the twin loaded. A navigation to the
        // published copy must have happened along the way.
        way.save();
        settle();
        EXPECT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(words));
        EXPECT_TRUE(text(products).contains(words));
        EXPECT_TRUE(createModeOn(form));
        EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), products);
        EXPECT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(words));
        QStringList shown;
        for (const auto &args : navigations)
            shown << args.first().toString();
        EXPECT_TRUE(shown.contains(site + QStringLiteral("_4_Products.htm")));
    }
}

TEST_F(ModesTest, PageNamesOnTheWayIntoCreateMode)
{
    // A missing twin gives the home page and "index.htm" in the status bar, no message.
    openInCreateMode(QStringLiteral("_4_Gone.htm"));
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("çindex.htm"));
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("index.htm"));
    EXPECT_TRUE(ui->boxes().isEmpty());

    // A name that already carries the marker is an editing file: told, then loaded.
    openInCreateMode(QStringLiteral("§_4_Products.htm"));
    // When the twin's own name is passed, exactly one message is shown and the twin is then loaded
    // anyway.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Error: link to an editing file.")});
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), products);

    // A name without ".htm" and without a code: the home page.
    openInCreateMode(QStringLiteral("index"));
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("çindex.htm"));
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("index.htm"));
}

TEST_F(ModesTest, APageThatCannotBeSavedKeepsTheEditorInCreateMode)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    const QString published = site + QStringLiteral("_4_Products.htm");
    page(published, QStringLiteral("old copy"));
    files::setReadOnly(published);
    // The scripted answers are taken in order: OK to the failure message, then Cancel to the
    // Retry/Cancel box. The box's buttons are masked with 7 before being compared with
    // mb::RetryCancel, so other bits in buttons do not matter.
    ui->answers({mb::OK, mb::Cancel}); // the failure, then Retry or Cancel
    pBrowse_Click();
    settle();
    ASSERT_FALSE(ui->boxes().isEmpty());
    EXPECT_EQ(ui->boxes().last().buttons & 7, int(mb::RetryCancel));
    // After the cancel, the editor stays fully in Create, and the published copy keeps "old copy".
    EXPECT_TRUE(createModeOn(form));
    EXPECT_FALSE(form.WebBrowser1->Visible());
    EXPECT_TRUE(form.surfaceVisible());
    EXPECT_TRUE(form.Edit->menuAction()->isEnabled());
    EXPECT_TRUE(form.Modo_edit->isChecked());
    EXPECT_EQ(text(published), QStringLiteral("old copy"));
}

TEST_F(ModesTest, BeforeNavigationOpensDocumentsOutsideAndNeverStartsPrograms)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    // The contents only make each file exist with some bytes.
    drive.put(site + QStringLiteral("media\\img\\price-list.pdf"), "%PDF-1.4");
    drive.put(site + QStringLiteral("media\\img\\setup.exe"), "MZ\x90\x00");
    drive.put(site + QStringLiteral("media\\img\\run.sh"), "#!/bin/sh\necho hi\n");
    drive.put(QStringLiteral("C:\\Downloads\\notes.html"), "<html></html>");

    // A link and a popup treat a file alike; only a link takes a page into the
    // editor.
    struct Case {
        QString target;
        bool cancel;
        bool opened, refused;
    };
    // Documents, the PDF and an HTML file outside the website, are cancelled and handed to the
    // shell. A program or a script is cancelled, is never opened and gets one message that names
    // it. A missing file, a web address and a website page are let through.
    const QList<Case> cases = {
        {site + QStringLiteral("media\\img\\price-list.pdf"), true, true, false},
        {QStringLiteral("C:\\Downloads\\notes.html"), true, true, false},
        {site + QStringLiteral("media\\img\\setup.exe"), true, false, true},
        {site + QStringLiteral("media\\img\\run.sh"), true, false, true},
        {site + QStringLiteral("media\\img\\missing.pdf"), false, false, false},
        {QStringLiteral("http://www.example.com/page.php"), false, false, false},
        {site + QString::fromUtf8("çindex.htm"), false, false, false},
    };
    for (const Case &c : cases) {
        for (const bool popup : {true, false}) {
            shell->opened.clear();
            shell->refused.clear();
            // The message count is taken before each call, so only messages from that call are
            // checked.
            const qsizetype boxes = ui->boxTexts().size();
            bool cancel = false;
            if (popup)
                WebBrowser1_BeforePopupNavigate(c.target, cancel);
            else
                WebBrowser1_BeforeNavigate2(c.target, cancel);
            EXPECT_EQ(cancel, c.cancel) << c.target.toStdString() << popup;
            EXPECT_EQ(shell->opened.contains(c.target), c.opened) << c.target.toStdString() << popup;
            // A program is kept from the shell, and the user told why.
            const QStringList told = ui->boxTexts().mid(boxes);
            EXPECT_EQ(told.size() == 1 && told.first().contains(QStringLiteral("is a program or a script"))
                          && told.first().contains(c.target),
                      c.refused)
                << c.target.toStdString() << popup << told.join(u'|').toStdString();
            // The surface stays on the products twin except when a non-popup navigation goes to
            // the index page, which loads that page. The index case comes last, so the earlier
            // cases still see products.
            if (popup || !c.target.endsWith(QStringLiteral("index.htm"))) {
                EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), products) << c.target.toStdString() << popup;
            }
        }
    }

    // A page: shown, and loaded into the editing surface as well.
    bool cancel = false;
    WebBrowser1_BeforeNavigate2(site + QStringLiteral("çindex.htm"), cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("çindex.htm"));

    // Through the view: a document link keeps the view where it was.
    pBrowse_Click();
    settle();
    const QString before = form.WebBrowser1->LocationURL();
    form.WebBrowser1->Navigate(site + QStringLiteral("media\\img\\price-list.pdf"));
    settle();
    EXPECT_EQ(form.WebBrowser1->LocationURL(), before);
}

TEST_F(ModesTest, AfterNavigationFollowsTheWebsiteTheCaptionAndTheTree)
{
    const QString other = Install_Root + QStringLiteral("Other\\");
    page(other + QStringLiteral("çindex.htm"), homePage());
    page(other + QStringLiteral("index.htm"), homePage());
    page(other + QStringLiteral("_4_Team A.htm"), homePage());
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    pBrowse_Click();
    settle();

    // A search result changes nothing.
    WebBrowser1_NavigateComplete2(other + QStringLiteral("index.htm?ricerca=x"));
    EXPECT_EQ(sPercorsoSito, site);

    // A page of another website folder: that website becomes the open one.
    form.Tree1->clear();
    WebBrowser1_NavigateComplete2(other + QStringLiteral("_4_Team%20A.htm"));
    EXPECT_EQ(sPercorsoSito, other);
    EXPECT_EQ(form.Titolo->text(), QStringLiteral("Other"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vantomar   Morvane VELD - ther"));
    EXPECT_GT(form.Tree1->topLevelItemCount(), 0);

    // A folder that is no website leaves everything as it was.
    page(QStringLiteral("C:\\Downloads\\page.htm"), homePage());
    // A page in a folder that is not a website leaves the website and the caption unchanged.
    WebBrowser1_NavigateComplete2(QStringLiteral("C:\\Downloads\\page.htm"));
    EXPECT_EQ(sPercorsoSito, other);
    EXPECT_EQ(form.Titolo->text(), QStringLiteral("Other"));

    // A link to a missing page while browsing: told, and one step back.
    const QString current = form.WebBrowser1->LocationURL();
    // The test expects a message and the location returned to the one before the link.
    form.WebBrowser1->Navigate(QStringLiteral("http://www.example.com/"));
    settle();
    EXPECT_TRUE(ui->boxTexts().contains(
        QStringLiteral("The selected page do not exist or has been deleted. Modify or cancel this link")));
    EXPECT_EQ(form.WebBrowser1->LocationURL(), current);
}

TEST_F(ModesTest, PreviewOpensThePublishedCopyOutside)
{
    // The preview item is made visible so its trigger runs. In Create it writes the published copy
    // and hands exactly that path to the shell.
    form.Avvia_Browser->setVisible(true);
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    form.Avvia_Browser->trigger();
    const QString published = site + QStringLiteral("_4_Products.htm");
    EXPECT_EQ(shell->opened, QStringList{published});
    EXPECT_TRUE(files::fileExists(published));

    // Not while browsing.
    pBrowse_Click();
    settle();
    shell->opened.clear();
    // In Browse, even calling the handler directly hands nothing to the shell.
    Avvia_Browser_Click();
    EXPECT_TRUE(shell->opened.isEmpty());
}
