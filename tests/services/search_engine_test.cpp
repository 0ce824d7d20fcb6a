#include "elements/elements_fixture.h"

#include "common/frm_progress.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "services/script_data_block.h"
#include "services/search_engine.h"

#include <QProgressBar>

using namespace veld;

namespace {

struct Entry {
    QString word, descr, page;
    bool operator==(const Entry &) const = default;
};

// A value of the script as the visitor's browser reads it (\u escapes decoded).
QString scriptText(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && value.mid(i + 1, 1) == u"u") {
            out += QChar(value.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 5;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The entries of an index text, in order.
QList<Entry> entriesOf(const QString &text)
{
    QList<Entry> out;
    const int count = scriptdata::readCount(text).value_or(-1);
    for (int i = 1; i <= count; ++i)
        out.append({scriptText(scriptdata::readValue(text, QStringLiteral("Chiave"), i)),
                    scriptText(scriptdata::readValue(text, QStringLiteral("Descr"), i)),
                    scriptText(scriptdata::readValue(text, QStringLiteral("Perc"), i))});
    return out;
}

QStringList wordsOf(const QString &body)
{
    int count = 0;
    QString entries;
    EXPECT_TRUE(indexSearchPage(QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>"),
                                  QStringLiteral("_4_P.htm"), count, entries));
    QStringList words;
    for (const Entry &e : entriesOf(searchIndexBlock(count, entries)))
        words << e.word;
    return words;
}

TEST(SearchIndex, WordsOfTheVisibleTextInFonts)
{
    struct Case {
        const char *body;
        QStringList words;
    };
    const Case cases[] = {
        {"<FONT face=Arial>Hello, World! Hello again.</FONT>", {"hello", "world", "again"}},
        {"<FONT>one <B>two</B> three</FONT>", {"one", "two"}},
        {"<font>A an e-mail page_2 2024 caff&#232; &#321;&oacute;d&#378;</font>",
         {"e-mail", "page_2", "2024", QString::fromUtf8("caffè"), QString::fromUtf8("łódź")}},
        {"<P>outside</P><FONT>in<BR>side&nbsp;words</FONT>", {"side", "words"}},
        {"<FONT>x (\"quoted\") {braces} [and] semi;colon</FONT>", {"quoted", "braces", "and", "semi", "colon"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordsOf(QString::fromUtf8(c.body)), c.words) << c.body;
}

TEST(SearchIndex, PagesThatCannotBeTakenApartFail)
{
    int count = 0;
    QString entries;
    EXPECT_FALSE(indexSearchPage(QStringLiteral("<HTML><P>no body</P></HTML>"), QStringLiteral("a.htm"), count, entries));
    EXPECT_FALSE(indexSearchPage(QStringLiteral("<BODY><FONT>open"), QStringLiteral("a.htm"), count, entries));
}

TEST(SearchIndex, OnlyPublishedPagesAreRead)
{
    for (const char *name : {"index.htm", "_4_Products.htm", "_2_Photos.htm", "_4_Products_page-2_.htm"})
        EXPECT_TRUE(isIndexedPageName(QString::fromUtf8(name))) << name;
    for (const char *name : {"INDEX.HTM", "çindex.htm", "§_4_Products.htm", "_§_1_card.htm", "_0_Secret.htm",
                             "_x_Popup.htm", "_y_Partner.htm", "a__b.htm", "notes.txt"})
        EXPECT_FALSE(isIndexedPageName(QString::fromUtf8(name))) << name;
}

TEST(SearchIndex, Descriptions)
{
    const QString sixty = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk end");
    struct Case {
        QString context, word, descr;
    };
    const Case cases[] = {
        {QStringLiteral("short context with word"), QStringLiteral("word"), QStringLiteral("short context with word")},
        {sixty, QStringLiteral("end"), sixty.right(33) + QStringLiteral("...")},
        {sixty, QStringLiteral("aaaa"), QStringLiteral("aaaa ") + sixty.mid(5, 30) + QStringLiteral("...")},
        {sixty, QStringLiteral("hhhh"), QStringLiteral("hhhh iiii jjjj kkkk end")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(searchEntryDescription(c.context, c.word), c.descr) << c.word.toStdString();
}

// The script is the template with the data block put at its opening marker
// (as every data block is placed), then the line end.
TEST(SearchIndex, ScriptTextPutsTheBlockAtTheOpeningMarker)
{
    const QString entries = QStringLiteral("\r\n\r\nChiave [1] = \"cheese\"\r\nDescr [1] = \"cheese\"\r\nPerc [1] = \"index.htm\"");
    const QString withMarkers = QStringLiteral("var Conta;\r\n// da qui\r\nConta = 0;\r\n// a qui\r\nfunction ChiamaMotore() {}");
    EXPECT_EQ(searchScriptText(withMarkers, 1, entries, QStringLiteral("\r\n")),
              scriptdata::placeAtMarker(withMarkers, searchIndexBlock(1, entries)) + QStringLiteral("\r\n"));
    EXPECT_EQ(searchScriptText(QStringLiteral("function ChiamaMotore() {}"), 1, entries, QStringLiteral("\r\n")),
              QStringLiteral("\r\n"));
}

class SearchEngineTest : public test::ElementsFixture {
protected:
    const QString script = img + QStringLiteral("SearchEngine.js");

    SearchEngineTest()
    {
        nTentativiIndice() = 0;
        files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
        for (const QString &name : kSearchEngineFiles)
            drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\") + name,
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/") + name));
        page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><FONT>Welcome to cheese</FONT></BODY></HTML>"));
        page(site + QStringLiteral("_4_Products.htm"),
             QStringLiteral("<HTML><BODY><FONT>Cheese and &#321;&oacute;d&#378; mice</FONT></BODY></HTML>"));
        page(site + QStringLiteral("PRICES.HTM"), QStringLiteral("<HTML><BODY><FONT>Hidden words</FONT></BODY></HTML>"));
    }
    ~SearchEngineTest() override { frmProgress::unload(); }
};

TEST_F(SearchEngineTest, IndexHoldsEachWordOncePerPage)
{
    Install_Search_Engine_Files();
    EXPECT_EQ(nTentativiIndice(), 0);
    for (const QString &name : kSearchEngineFiles)
        EXPECT_TRUE(files::fileExists(img + name)) << name.toStdString();
    const QString body = text(script);
    EXPECT_TRUE(body.contains(QStringLiteral("PercImg1 = \"media/img/sfumato_bianco_nero.jpg\"")));
    const QList<Entry> entries = entriesOf(body);
    const QList<Entry> expected = {
        {QStringLiteral("cheese"), QString::fromUtf8("cheese and łódź mice"), QStringLiteral("_4_Products.htm")},
        {QStringLiteral("and"), QString::fromUtf8("cheese and łódź mice"), QStringLiteral("_4_Products.htm")},
        {QString::fromUtf8("łódź"), QString::fromUtf8("cheese and łódź mice"),
         QStringLiteral("_4_Products.htm")},
        {QStringLiteral("mice"), QString::fromUtf8("cheese and łódź mice"), QStringLiteral("_4_Products.htm")},
        {QStringLiteral("welcome"), QStringLiteral("welcome to cheese"), QStringLiteral("index.htm")},
        {QStringLiteral("cheese"), QStringLiteral("welcome to cheese"), QStringLiteral("index.htm")},
    };
    EXPECT_EQ(entries.size(), expected.size()) << body.toStdString();
    // Outside ASCII the script file holds escapes, so its code page loses nothing.
    EXPECT_TRUE(body.contains(QStringLiteral("\"\\u0142\\u00f3d\\u017a\"")));
    for (const Entry &e : expected)
        EXPECT_TRUE(entries.contains(e)) << e.word.toStdString() << " " << e.page.toStdString() << "\n" << body.toStdString();
    // The template's own script stays after the block.
    EXPECT_TRUE(body.contains(QStringLiteral("function ChiamaMotore()")));
}

TEST_F(SearchEngineTest, ABrokenPageIsTriedThreeTimesThenGivenUp)
{
    page(site + QStringLiteral("_4_Broken.htm"), QStringLiteral("<HTML><BODY><FONT>never closed</BODY></HTML>"));
    Install_Search_Engine_Files();
    EXPECT_EQ(nTentativiIndice(), 3);
    // The plain template stays: no index.
    EXPECT_EQ(scriptdata::readCount(text(script)).value_or(-1), 0);
    // The next failure gives up at once; a mended page completes the build.
    Install_Search_Engine_Files();
    EXPECT_EQ(nTentativiIndice(), 4);
    page(site + QStringLiteral("_4_Broken.htm"), QStringLiteral("<HTML><BODY><FONT>now closed</FONT></BODY></HTML>"));
    Install_Search_Engine_Files();
    EXPECT_EQ(nTentativiIndice(), 0);
    EXPECT_GT(scriptdata::readCount(text(script)).value_or(0), 0);
}

TEST_F(SearchEngineTest, InsertPutsTheFormAndTheScriptHookOnceAndBrowseRebuildsTheIndex)
{
    ui->answer(mb::No);
    mnu_motore_ricerca_Click();
    EXPECT_FALSE(html().contains(QStringLiteral("ChiamaMotore")));

    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    const QString twin = text(products);
    EXPECT_EQ(twin.count(QStringLiteral("onclick=ChiamaMotore()")), 1) << twin.toStdString();
    EXPECT_EQ(twin.count(QStringLiteral("media\\img\\SearchEngine.js")), 1);
    EXPECT_TRUE(twin.contains(QStringLiteral("Search the word...")));
    // The published copy names the script relative to the page.
    const QString published = text(site + QStringLiteral("_4_Products.htm"));
    EXPECT_TRUE(published.contains(QStringLiteral("media/img/SearchEngine.js\"></SCRIPT>"))) << published.toStdString();
    EXPECT_FALSE(published.contains(QStringLiteral("C:")));

    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Internal Search Engine already present in this page"));
    EXPECT_EQ(text(products).count(QStringLiteral("onclick=ChiamaMotore()")), 1);

    // Browse mode rebuilds the index from the pages as saved.
    page(site + QStringLiteral("_4_Next.htm"), QStringLiteral("<HTML><BODY><FONT>Freshly written</FONT></BODY></HTML>"));
    pBrowse_Click();
    EXPECT_TRUE(text(script).contains(QStringLiteral("\"freshly\"")));
    // The form's own caption is in the published copy, so its words are found too.
    EXPECT_TRUE(text(script).contains(QStringLiteral("Chiave [1] = \"search\"")) || text(script).contains(QStringLiteral("= \"search\"")));
}

} // namespace
