/*
 * Tests how page names are matched to twin files on disk, and how pages are loaded into and saved
 * from the main form's editing surface. Each test writes page files through the fixture's drive
 * and then calls a loading or saving function. It then checks the surface's current path, the
 * form's kind and status fields, and the message boxes recorded by the scripted UI. Failures are
 * expected to show exactly one critical box, and some failures show none.
 */
#include "page_fixture.h"

#include "editor/page_files.h"

#include <QComboBox>

using namespace veld;

namespace {

// A minimal page whose only paragraph is its own file name, so every written file has different
// content.
const QString kPage = QStringLiteral("<html><head><title>t</title></head><body><P>%1</P></body></html>");

class PageFilesTest : public test::PageFixture {
protected:
    // Writes a page with that name directly in the fixture's site folder.
    void make(const QString &name) { page(site + name, kPage.arg(name)); }
};

TEST_F(PageFilesTest, NamesResolveToTheFirstTwinThatExists)
{
    struct Case {
        QStringList files;
        QString name;
        QString resolved; // file name in the site, "" for none
    };
    // Each case gives the files written, the name asked for and the expected twin. In the third
    // case, "§_6_Products.htm" is written before "§_4_Products.htm", yet the bare "Products.htm"
    // must find the _4_ one. The fifth case expects the § twin to win over the ç one. An
    // upper-case ".HTM" name is expected to gain ".htm". A file with only the unprefixed name
    // resolves to nothing.
    const QList<Case> cases{
        {{"çindex.htm", "index.htm"}, "index.htm", "çindex.htm"},
        {{"§_4_Products.htm", "_4_Products.htm"}, "_4_Products.htm", "§_4_Products.htm"},
        {{"§_6_Products.htm", "§_4_Products.htm"}, "Products.htm", "§_4_Products.htm"},
        {{"§_9_Products.htm"}, "Products.htm", "§_9_Products.htm"},
        {{"ç_4_Both.htm", "§_4_Both.htm"}, "_4_Both.htm", "§_4_Both.htm"},
        {{"§_4_X.HTM"}, "_4_X.HTM", "§_4_X.HTM.htm"},
        {{"_4_Gone.htm"}, "_4_Gone.htm", ""},
    };
    // Numbers each case's folder, so a twin written for an earlier case cannot be found for a
    // later name.
    int n = 0;
    for (const Case &c : cases) {
        // One folder per case.
        const QString folder = Install_Root + QStringLiteral("Site%1\\").arg(++n);
        files::makeFolder(folder);
        for (const QString &f : c.files)
            page(folder + f, kPage.arg(f));
        // An empty expectation means resolvePageFile must answer a null QString rather than the
        // bare folder.
        EXPECT_EQ(resolvePageFile(folder, c.name), c.resolved.isEmpty() ? QString() : folder + c.resolved)
            << c.name.toStdString();
    }
}

TEST_F(PageFilesTest, LoadRecordsTheKindOfTheNameAndShowsIt)
{
    // Two twins exist. The Gallery one carries the _2_ code the first load must record.
    make(QStringLiteral("§_2_Gallery.htm"));
    make(QStringLiteral("§_4_Products.htm"));
    // The toolbar button and font list are enabled first, so the test can see the load disable
    // them.
    form.Toolbar1->addAction(QStringLiteral("b"))->setEnabled(true);
    form.FontCombo->setEnabled(true);

    Carica_Modello(site, QStringLiteral("_2_Gallery.htm"));
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_2_Gallery.htm"));
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_2_"));
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Gallery.htm  [photo-show]"));
    EXPECT_FALSE(form.FontCombo->isEnabled());
    EXPECT_FALSE(form.Toolbar1->actions().first()->isEnabled());

    // Without a code in the name the kind stays what it was.
    Carica_Modello(site, QStringLiteral("Products.htm"));
    // The bare name still finds the _4_ twin, but sTipoPagina keeps _2_ from the previous load,
    // and no box appears.
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_4_Products.htm"));
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_2_"));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(PageFilesTest, PopupLoadClearsThePopupSizeAndKeepsTheKind)
{
    make(QStringLiteral("§_x_Offer.htm"));
    // The kind and popup size are preset, so the load can be seen to blank the size but leave the
    // kind as it was.
    form.sTipoPagina = QStringLiteral("_4_");
    form.PLarghezzaPop = QStringLiteral("800");
    form.PAltezzaPop = QStringLiteral("600");
    Carica_Modello(site, QStringLiteral("_x_Offer.htm"));
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_x_Offer.htm"));
    EXPECT_EQ(form.PLarghezzaPop, QString());
    EXPECT_EQ(form.PAltezzaPop, QString());
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_4_"));
    // The _x_ code is the one the status panel labels as popup.
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Offer.htm  [popup]"));
}

TEST_F(PageFilesTest, FailedLoadTellsWhyAndKeepsTheProgramAndThePageOpen)
{
    // A first good load gives the surface an open page, and the later failed loads must not
    // replace it.
    make(QStringLiteral("§_4_Home.htm"));
    Carica_Modello(site, QStringLiteral("_4_Home.htm"));
    // The upper-case twin is asked for as "_4_X.HTM", which resolves to a ".htm" name that was
    // never written, so its load fails with "File not found".
    make(QStringLiteral("§_4_X.HTM"));

    struct Case {
        QString name;
        QString reason;
    };
    // One case per reason: a missing file, and a name with the code _0_, which is reported as an
    // invalid subject.
    for (const Case &c : {Case{"_4_X.HTM", "Error: File not found!"},
                          Case{"_0_Nowhere.htm", "Error: invalid subject!"}}) {
        // Counting the boxes before each load checks that each failure adds exactly one.
        const int before = int(ui->boxes().size());
        Carica_Modello(site, c.name);
        ASSERT_EQ(ui->boxes().size(), before + 1);
        const auto &box = ui->boxes().last();
        EXPECT_EQ(box.text, QStringLiteral("Error occurred while downloading the document: ") + c.reason
                                + QStringLiteral("."));
        EXPECT_EQ(box.buttons, mb::Critical | mb::OKOnly);
        EXPECT_EQ(box.title, kDefaultBoxTitle);
        // The open page stays in the surface; kind and status still follow the name.
        EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_4_Home.htm"));
    }
    // After the loop, the kind and status follow the last name tried even though its load failed,
    // and the program was not asked to end.
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_0_"));
    EXPECT_EQ(form.StatusBar1->panelText(4), QStringLiteral("Nowhere.htm  [protected page]"));
    EXPECT_EQ(endRequests, 0);
}

TEST_F(PageFilesTest, SaveDocumentAsReportsFailuresAndRefusesAnEmptyPath)
{
    make(QStringLiteral("§_4_Home.htm"));
    open(site + QStringLiteral("§_4_Home.htm"));

    form.FontCombo->setEnabled(true);
    // An empty path fails without a box, but the font list is still disabled.
    EXPECT_FALSE(Save_Document_As(QString()));
    EXPECT_TRUE(ui->boxes().isEmpty());
    EXPECT_FALSE(form.FontCombo->isEnabled());

    // Saving a copy writes the surface's HTML to the new file but leaves the surface on its loaded
    // twin.
    const QString copy = site + QStringLiteral("_§_3_Model_card.htm");
    EXPECT_TRUE(Save_Document_As(copy));
    EXPECT_EQ(text(copy), form.DHTMLEdit1->DocumentHTML());
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("§_4_Home.htm"));

    // A path through a folder that does not exist gives the only box, with the reason "Path not
    // found".
    EXPECT_FALSE(Save_Document_As(site + QStringLiteral("no folder\\x.htm")));
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes().first().text, QStringLiteral("Error occurred in the saving of the page: Path not found."));
    EXPECT_EQ(ui->boxes().first().buttons, mb::Critical | mb::OKOnly);
}

TEST_F(PageFilesTest, SaveDocumentSavesToTheLoadedPathAndFailsSilently)
{
    // With no page loaded there is nothing to save to, so the answer is false.
    EXPECT_FALSE(Save_Document(false)); // no page loaded

    const QString twin = site + QStringLiteral("§_4_Home.htm");
    page(twin, kPage.arg(QStringLiteral("old")));
    open(twin);
    form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>new</P>"));
    EXPECT_TRUE(Save_Document(false));
    EXPECT_TRUE(text(twin).contains(QStringLiteral("<P>new</P>")));

    // Once the twin is read-only the plain save fails, and the final box check shows it does so
    // without a message.
    files::setReadOnly(twin);
    EXPECT_FALSE(Save_Document(false));
    // The surface's own dialog chooses the file; a cancelled dialog saves nothing.
    EXPECT_FALSE(Save_Document(true));
    // Scripts the answer to the next file dialog, so the second dialog save writes to other.htm.
    ui->answerOpenFile(site + QStringLiteral("other.htm"));
    EXPECT_TRUE(Save_Document(true));
    EXPECT_TRUE(files::fileExists(site + QStringLiteral("other.htm")));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

} // namespace
