/*
 * Tests the site search index, from one page's HTML to the finished search script. indexSearchPage
 * reads a page's body into a word count and entry text, and searchIndexBlock wraps these into a
 * data block. The helpers here parse that block back into word, description and page triples with
 * the scriptdata readers. searchEntryDescription, isIndexedPageName and searchScriptText are
 * checked on their own. The fixture puts the engine files and published pages on the test drive,
 * so Install_Search_Engine_Files, the search menu and browse mode can be run end to end, while
 * nTentativiIndice counts failed index builds from one call to the next.
 */
#include "elements/elements_fixture.h"

#include "common/frm_progress.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "services/script_data_block.h"
#include "services/search_engine.h"

#include <QProgressBar>

using namespace veld;

namespace {

// The defaulted == compares all three fields, so whole expected entries can be matched with
// EXPECT_EQ and QList::contains.
struct Entry {
    QString word, descr, page;
    bool operator==(const Entry &) const = default;
};

// A value of the script as the visitor's browser reads it (\u escapes decoded).
QString scriptText(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash followed by u starts a four-digit hex escape; a backslash at the very end
        // gives an empty mid and is copied as it stands.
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
    // A block without a readable count gives -1, so the loop never runs and the list is empty.
    const int count = scriptdata::readCount(text).value_or(-1);
    // Entries are numbered from 1, as in "Chiave [1]".
    for (int i = 1; i <= count; ++i)
        out.append({scriptText(scriptdata::readValue(text, QStringLiteral("Chiave"), i)),
                    scriptText(scriptdata::readValue(text, QStringLiteral("Descr"), i)),
                    scriptText(scriptdata::readValue(text, QStringLiteral("Perc"), i))});
    return out;
}

// The words indexed for a page with this body; its head holds words that must
// never be indexed.
QStringList wordsOf(const QString &body)
{
    int count = 0;
    QString entries;
    // The head's title and the "<BODY>" inside a script string must not be taken as the body, or
    // "headline" and "start" would show up in the words. EXPECT_TRUE is used because gtest's
    // ASSERT macros need a void function.
    EXPECT_TRUE(indexSearchPage(QStringLiteral("<HTML><HEAD><TITLE>Headline</TITLE><SCRIPT>var start = \"<BODY>\";</SCRIPT>"
                                               "</HEAD><BODY>") + body + QStringLiteral("</BODY></HTML>"),
                                  QStringLiteral("_4_P.htm"), count, entries));
    QStringList words;
    for (const Entry &e : entriesOf(searchIndexBlock(count, entries)))
        words << e.word;
    return words;
}

// Every word a visitor sees in the body: inside and outside FONT, before and
// after inner tags, in text boxes and picture captions; nothing of scripts,
// styles and comments.
TEST(SearchIndex, WordsAVisitorSeesAndNoOthers)
{
    struct Case {
        const char *body;
        QStringList words;
    };
    // Expected words are lower case and in page order, with entities decoded and hyphens and
    // underscores kept inside words. Words of one or two letters such as "A", "an", "in" and "x"
    // never appear in them.
    const Case cases[] = {
        {"<FONT face=Arial>Hello, World! Hello again.</FONT>", {"hello", "world", "again"}},
        {"<FONT>one <B>two</B> three</FONT>", {"one", "two", "three"}},
        {"<font>A an e-mail page_2 2024 caff&#232; &#321;&oacute;d&#378;</font>",
         {"e-mail", "page_2", "2024", QString::fromUtf8("caffè"), QString::fromUtf8("łódź")}},
        {"<P>outside</P><FONT>in<BR>side&nbsp;words</FONT>", {"outside", "side", "words"}},
        {"<FONT>x (\"quoted\") {braces} [and] semi;colon</FONT>", {"quoted", "braces", "and", "semi", "colon"}},
        // A text box: the words after its last link too.
        {"<DIV style=\"LEFT: 238px; POSITION: absolute; TOP: 108px\"><FONT color=#ff0000 face=Arial size=6>Visit "
         "<A href=\"_4_Port.htm\">the harbour</A> today</FONT></DIV>",
         {"visit", "the", "harbour", "today"}},
        {"Plain words\r\n<DIV>boxed <TABLE><TR><TD>cell</TD></TR></TABLE></DIV>", {"plain", "words", "boxed", "cell"}},
        {"<FONT>never closed", {"never", "closed"}},
        // Letters joined by an inline tag are one word; blocks and positioned
        // elements stand apart.
        {"Gda<B>&#324;</B>sk<DIV>left</DIV>right<SPAN style=\"POSITION: absolute\">apart</SPAN>",
         {QString::fromUtf8("gdańsk"), "left", "right", "apart"}},
        // Picture captions.
        {"<IMG alt=\"Old lighthouse\" src=\"media/img/a.jpg\"><IMG src=b.jpg alt=Seagulls><IMG src=c.jpg>",
         {"old", "lighthouse", "seagulls"}},
        // What no visitor sees.
        {"<SCRIPT language=JavaScript>if (now.getYear() < 1900) document.write(\"<B>else</B>\");</SCRIPT>"
         "<STYLE>.note { color: red }</STYLE><!-- a secret <B>note</B> --><NOSCRIPT>enable scripts</NOSCRIPT>shown",
         {"shown"}},
        {"<A title=\"a > hidden\" href=\"x.htm\">linked</A>", {"linked"}},
    };
    // Streaming the body names the case that failed.
    for (const Case &c : cases)
        EXPECT_EQ(wordsOf(QString::fromUtf8(c.body)), c.words) << c.body;
}

// A description shows the word in the line it stands in, as one long line of
// the page reads on.
TEST(SearchIndex, DescriptionsShowTheLineTheWordStandsIn)
{
    int count = 0;
    QString entries;
    // The line break and spaces inside FONT fold into one space, and P starts a new line.
    ASSERT_TRUE(indexSearchPage(QStringLiteral("<BODY><FONT>Our <B>fresh</B>\r\n   cheese</FONT> and mice<P>Next</P>"),
                                QStringLiteral("_4_P.htm"), count, entries));
    const QList<Entry> found = entriesOf(searchIndexBlock(count, entries));
    // The six entries are our, fresh, cheese, and, mice and next, so fresh sits at index 1 and
    // next at index 5.
    ASSERT_EQ(found.size(), 6);
    EXPECT_EQ(found[1], (Entry{QStringLiteral("fresh"), QStringLiteral("our fresh cheese and mice"), QStringLiteral("_4_P.htm")}));
    EXPECT_EQ(found[5], (Entry{QStringLiteral("next"), QStringLiteral("next"), QStringLiteral("_4_P.htm")}));
}

TEST(SearchIndex, APageWithoutABodyFails)
{
    int count = 0;
    QString entries;
    // The second page names BODY only inside a script string, so it has no body either.
    EXPECT_FALSE(indexSearchPage(QStringLiteral("<HTML><P>no body</P></HTML>"), QStringLiteral("a.htm"), count, entries));
    EXPECT_FALSE(indexSearchPage(QStringLiteral("<HTML><HEAD><SCRIPT>var b = \"<BODY>\";</SCRIPT></HEAD></HTML>"),
                                 QStringLiteral("a.htm"), count, entries));
    // After both failures count is still 0.
    EXPECT_EQ(count, 0);
}

TEST(SearchIndex, OnlyPublishedPagesAreRead)
{
    // Accepted names are index.htm or start with a digit prefix such as _4_ or _2_, with or
    // without a further suffix.
    for (const char *name : {"index.htm", "_4_Products.htm", "_2_Photos.htm", "_4_Products_page-2_.htm"})
        EXPECT_TRUE(isIndexedPageName(QString::fromUtf8(name))) << name;
    // Rejected names include upper case, a leading extra character, the _0_, _x_ and _y_ prefixes,
    // a double underscore and non-htm files.
    for (const char *name : {"INDEX.HTM", "çindex.htm", "§_4_Products.htm", "_§_1_card.htm", "_0_Secret.htm",
                             "_x_Popup.htm", "_y_Partner.htm", "a__b.htm", "notes.txt"})
        EXPECT_FALSE(isIndexedPageName(QString::fromUtf8(name))) << name;
}

TEST(SearchIndex, Descriptions)
{
    // This context is 58 characters long: eleven four-letter words, each followed by a space, and
    // then "end".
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
    // The comment lines "da qui" and "a qui" are the markers that placeAtMarker looks for.
    const QString withMarkers = QStringLiteral("var Conta;\r\n// da qui\r\nConta = 0;\r\n// a qui\r\nfunction ChiamaMotore() {}");
    EXPECT_EQ(searchScriptText(withMarkers, 1, entries, QStringLiteral("\r\n")),
              scriptdata::placeAtMarker(withMarkers, searchIndexBlock(1, entries)) + QStringLiteral("\r\n"));
    // A template without markers yields only the line end.
    EXPECT_EQ(searchScriptText(QStringLiteral("function ChiamaMotore() {}"), 1, entries, QStringLiteral("\r\n")),
              QStringLiteral("\r\n"));
}

class SearchEngineTest : public test::ElementsFixture {
protected:
    // The built script lives under the fixture's img folder.
    const QString script = img + QStringLiteral("SearchEngine.js");

    SearchEngineTest()
    {
        // The counter keeps its value from one build to the next, so each test starts it at zero.
        nTentativiIndice() = 0;
        files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
        // Each engine file is copied from the test data into the system JavaScript folder, where
        // the install reads it.
        for (const QString &name : kSearchEngineFiles)
            drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\") + name,
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/JavaScript/") + name));
        page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><FONT>Welcome to cheese</FONT></BODY></HTML>"));
        page(site + QStringLiteral("_4_Products.htm"),
             QStringLiteral("<HTML><BODY><FONT>Cheese and &#321;&oacute;d&#378; mice</FONT></BODY></HTML>"));
        // PRICES.HTM fails the name check, so "hidden" and "words" must never reach the index.
        page(site + QStringLiteral("PRICES.HTM"), QStringLiteral("<HTML><BODY><FONT>Hidden words</FONT></BODY></HTML>"));
    }
    // The progress form is unloaded after each test.
    ~SearchEngineTest() override { frmProgress::unload(); }
};

TEST_F(SearchEngineTest, IndexHoldsEachWordOncePerPage)
{
    Install_Search_Engine_Files();
    // A build that succeeds leaves the failure count at zero.
    EXPECT_EQ(nTentativiIndice(), 0);
    for (const QString &name : kSearchEngineFiles)
        EXPECT_TRUE(files::fileExists(img + name)) << name.toStdString();
    const QString body = text(script);
    // The template's own data lines stay in the built script.
    EXPECT_TRUE(body.contains(QStringLiteral("PercImg1 = \"media/img/sfumato_bianco_nero.jpg\"")));
    const QList<Entry> entries = entriesOf(body);
    // "cheese" is on both pages, so it is listed once for each page. Order is not checked, since
    // only contains is used.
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
    // This page has no body, so every index build fails on it.
    page(site + QStringLiteral("_4_Broken.htm"), QStringLiteral("<HTML><P>no body</P></HTML>"));
    Install_Search_Engine_Files();
    // The first install tries three times before it gives up.
    EXPECT_EQ(nTentativiIndice(), 3);
    // The plain template stays: no index.
    EXPECT_EQ(scriptdata::readCount(text(script)).value_or(-1), 0);
    // The next failure gives up at once; a mended page completes the build.
    Install_Search_Engine_Files();
    // With earlier failures on record, the next build fails only once and then stops, so the count
    // goes up by one.
    EXPECT_EQ(nTentativiIndice(), 4);
    page(site + QStringLiteral("_4_Broken.htm"), QStringLiteral("<HTML><BODY><FONT>now closed</FONT></BODY></HTML>"));
    Install_Search_Engine_Files();
    // Once the page is mended, the build succeeds and the count goes back to zero.
    EXPECT_EQ(nTentativiIndice(), 0);
    EXPECT_GT(scriptdata::readCount(text(script)).value_or(0), 0);
}

TEST_F(SearchEngineTest, InsertPutsTheFormAndTheScriptHookOnceAndBrowseRebuildsTheIndex)
{
    // If the user answers No, the page keeps no search form.
    ui->answer(mb::No);
    mnu_motore_ricerca_Click();
    EXPECT_FALSE(html().contains(QStringLiteral("ChiamaMotore")));

    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    // The products page is the fixture's copy of the page being edited, and it gets one hook and
    // one script reference.
    const QString twin = text(products);
    EXPECT_EQ(twin.count(QStringLiteral("onclick=ChiamaMotore()")), 1) << twin.toStdString();
    EXPECT_EQ(twin.count(QStringLiteral("media\\img\\SearchEngine.js")), 1);
    EXPECT_TRUE(twin.contains(QStringLiteral("Search the word...")));
    // The published copy names the script relative to the page.
    const QString published = text(site + QStringLiteral("_4_Products.htm"));
    // The published page uses a forward-slash path relative to itself and holds no drive letter.
    EXPECT_TRUE(published.contains(QStringLiteral("media/img/SearchEngine.js\"></SCRIPT>"))) << published.toStdString();
    EXPECT_FALSE(published.contains(QStringLiteral("C:")));

    ui->answer(mb::Yes);
    mnu_motore_ricerca_Click();
    // A third insert only reports that the engine is there and adds nothing.
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Internal Search Engine already present in this page"));
    EXPECT_EQ(text(products).count(QStringLiteral("onclick=ChiamaMotore()")), 1);

    // Browse mode rebuilds the index from the pages as saved.
    page(site + QStringLiteral("_4_Next.htm"), QStringLiteral("<HTML><BODY><FONT>Freshly written</FONT></BODY></HTML>"));
    // Browse mode rebuilds the index from the saved pages, so the newly written page is found.
    pBrowse_Click();
    EXPECT_TRUE(text(script).contains(QStringLiteral("\"freshly\"")));
    // The form's own caption is in the published copy, so its words are found too.
    EXPECT_TRUE(text(script).contains(QStringLiteral("Chiave [1] = \"search\"")) || text(script).contains(QStringLiteral("= \"search\"")));
}

} // namespace
