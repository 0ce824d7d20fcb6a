/*
 * Tests that repeat a page element (logo, active button, print button) across every page of a
 * website folder, then move and delete it there. The first group checks the text helpers by
 * themselves: whole-name matching, cutting an element in a given form, inserting after BODY,
 * raising z-index and sorting page file names. The fixture then builds a site of twin and
 * published-copy pages beside files no pass may touch. Each test inserts and saves an element on
 * the open page, selects it, queues a message-box answer and runs a menu command, then reads the
 * files back. The failure cases (read-only file, failing write, full disk, no BODY) compare
 * snapshots taken before the pass, and the view test measures a reproduced logo in an offscreen
 * browser.
 */
#include "elements_fixture.h"

#include "common/frm_progress.h"
#include "editor/page_save.h"
#include "elements/element_snippets.h"
#include "elements/geometry_commands.h"
#include "elements/image_inserts.h"
#include "elements/positioned_elements.h"
#include "elements/repeat_commands.h"
#include "elements/repeated_elements.h"
#include "platform/files/install_root.h"
#include "platform/surface/decmd.h"
#include "platform/web_view_test_support.h"
#include "support/small_disk.h"
#include "support/picture_dialogs_answer.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;

namespace {

// ---------------------------------------------------------------------------
// Text rules

TEST(RepeatedElementText, NamesAreMatchedWhole)
{
    // Each case gives the text searched, the name sought and the index expected, or -1 when there
    // is no whole match. In the first case "mr1" inside "mr12" is refused because '2' follows it,
    // so the match is at 15 + 10 = 25. Dots, spaces and '>' count as boundaries, while letters or
    // digits on either side do not.
    struct Case {
        const char *text, *name;
        int at;
    } cases[] = {
        {"<IMG name=mr12><IMG name=mr1>", "mr1", 25},
        {"<IMG name=mr12>", "mr1", -1},
        {"name=HOMExPAGE name=HOME>", "HOME", 20},
        {"document.Tasto_Stampa .src", "Tasto_Stampa", 9},
        {"document.pa1.src='x'", "document.pa1", 0},
        {"document.pa12.src", "document.pa1", -1},
        {"xmr1", "mr1", -1},
        {"Shopping Shop", "Shop", 9},
    };
    // On failure, each case's text is streamed out so the failing case can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(findWholeName(QString::fromUtf8(c.text), QString::fromUtf8(c.name)), c.at) << c.text;
    // Only whole occurrences are renamed: "mc12" stays as it is, and the dots around "mc1" in
    // "document.mc1.src" count as boundaries.
    EXPECT_EQ(replaceWholeName(QStringLiteral("mc1 mc12 document.mc1.src"), QStringLiteral("mc1"), QStringLiteral("mr3")),
              QStringLiteral("mr3 mc12 document.mr3.src"));
}

TEST(RepeatedElementText, ElementsAreCutInTheirForm)
{
    // The page holds near misses: mr12 ahead of mr1, "pa1" as plain text inside ABBR, and sr1
    // named both in an anchor's handler and in its picture.
    const QString page = QStringLiteral(
        "<BODY><img name=mr12 src=a.gif><IMG style=\"Z-INDEX: 3\" name=mr1 src=b.gif>"
        "<DIV>Our products</DIV><div style=\"z-index:900\"><A onmouseover=\"Cambia_Imm('x','document.pa1','document.pa1')\">"
        "<FONT>Go</FONT></A></div>"
        "<ABBR>pa1</ABBR><a href=x onmouseover=\"document.sr1.src='p.gif'\"><IMG name=sr1 src=p.gif></a></BODY>");
    // Returns the exact span that was found, or a null string when nothing matched. Here "pa1"
    // followed by a quote occurs only inside the onmouseover handler, not in the ABBR text.
    auto cut = [&](ElementForm form, const char *name, const char *after = "") {
        const ElementSpan s = findElement(page, form, QString::fromLatin1(name), QString::fromLatin1(after));
        return s.found() ? page.mid(s.start, s.end - s.start) : QString();
    };
    // The Picture form cuts only the IMG tag and skips mr12 before it.
    EXPECT_EQ(cut(ElementForm::Picture, "mr1"), QStringLiteral("<IMG style=\"Z-INDEX: 3\" name=mr1 src=b.gif>"));
    // The Block form of pa1 reaches out to the enclosing div, from its opening tag through its
    // closing tag.
    EXPECT_TRUE(cut(ElementForm::Block, "pa1", "'").startsWith(QStringLiteral("<div style=\"z-index:900\">")));
    EXPECT_TRUE(cut(ElementForm::Block, "pa1", "'").endsWith(QStringLiteral("</A></div>")));
    // The Anchor form takes the whole link that wraps the picture.
    EXPECT_EQ(cut(ElementForm::Anchor, "sr1"),
              QStringLiteral("<a href=x onmouseover=\"document.sr1.src='p.gif'\"><IMG name=sr1 src=p.gif></a>"));
    // An absent name gives a not-found span, so cut yields an empty string.
    EXPECT_TRUE(cut(ElementForm::Picture, "mr2").isEmpty());

    // A linked picture deleted takes its emptied link with it; a link with more in it stays.
    const QString linked = QStringLiteral("<P><A href=x.htm>\r\n<IMG name=sr1 src=p.gif></A></P>");
    // The anchor held only CRLF and the picture, so the anchor goes too and only the paragraph is
    // left.
    EXPECT_EQ(removeElement(linked, findElement(linked, ElementForm::Picture, QStringLiteral("sr1"))),
              QStringLiteral("<P></P>"));
    const QString shared = QStringLiteral("<A href=x.htm>Home <IMG name=sr1 src=p.gif></A>");
    // The text "Home " keeps the anchor alive, so only the IMG is removed.
    EXPECT_EQ(removeElement(shared, findElement(shared, ElementForm::Picture, QStringLiteral("sr1"))),
              QStringLiteral("<A href=x.htm>Home </A>"));
}

TEST(RepeatedElementText, InsertionGoesRightAfterTheBodyTag)
{
    // The insert goes straight after the body tag's '>', and its attributes are kept.
    EXPECT_EQ(insertAfterBody(QStringLiteral("<html><body bgcolor=red><P>x</P>"), QStringLiteral("<IMG>")),
              QStringLiteral("<html><body bgcolor=red><IMG><P>x</P>"));
    // "<BODYGUARD>" is not taken for a body tag, and the match ignores case, so "<Body>" is found.
    EXPECT_EQ(insertAfterBody(QStringLiteral("<BODYGUARD><Body>"), QStringLiteral("<IMG>")),
              QStringLiteral("<BODYGUARD><Body><IMG>"));
    // A page with no BODY tag yields a null string instead of the input.
    EXPECT_TRUE(insertAfterBody(QStringLiteral("<FRAMESET></FRAMESET>"), QStringLiteral("<IMG>")).isNull());
}

TEST(RepeatedElementText, ZIndexRisesAbovePageAndKeepsTheHighestReached)
{
    const QString p250 = QStringLiteral("<DIV style=\"Z-INDEX: 249\"></DIV>");
    const QString p180 = QStringLiteral("<DIV style=\"z-index: 179\"></DIV>");
    QString picture = QStringLiteral("<IMG style=\"z-index: 100; LEFT: 5px\">");
    // A picture at 100 under a page whose highest is 249 becomes 250, one above it, and the
    // property is written as "Z-INDEX".
    picture = raiseZIndex(picture, p250, false);
    EXPECT_EQ(picture, QStringLiteral("<IMG style=\"Z-INDEX: 250; LEFT: 5px\">"));
    // 250 already exceeds this page's 179, so the picture comes back unchanged.
    EXPECT_EQ(raiseZIndex(picture, p180, false), picture);

    QString block = QStringLiteral("<DIV style=\"Z-INDEX: 900\">");
    // With the flag true the block rises by two even though 900 already exceeds 249: it becomes
    // 902, and 904 on the next call.
    block = raiseZIndex(block, p250, true);
    EXPECT_EQ(block, QStringLiteral("<DIV style=\"Z-INDEX: 902\">"));
    EXPECT_EQ(raiseZIndex(block, p180, true), QStringLiteral("<DIV style=\"Z-INDEX: 904\">"));
    // A value above four digits is read whole; an element without one stays as it is.
    EXPECT_EQ(raiseZIndex(QStringLiteral("<IMG style=\"Z-INDEX: 12001\">"), p250, false),
              QStringLiteral("<IMG style=\"Z-INDEX: 12001\">"));
    EXPECT_EQ(raiseZIndex(QStringLiteral("<IMG src=a.gif>"), p250, false), QStringLiteral("<IMG src=a.gif>"));
}

TEST(RepeatedElementText, PageSetAndPublishedCopies)
{
    // A name is accepted as a repeat page when it has a digit between underscores or is an index
    // page, with the extension matched regardless of case. "_§_", "_ç" prefixes, a letter in the
    // digit slot, ".html" and ".txt" are refused.
    for (const char *in : {"çindex.htm", "index.htm", "§_4_A.htm", "_4_A.HTM", "_0_Club.htm", "§_5_Model.htm"})
        EXPECT_TRUE(isRepeatPage(QString::fromUtf8(in))) << in;
    for (const char *out : {"_§_1_card.htm", "_§_2_card.htm", "_çmenu.htm", "§_y_Ext.htm", "_x_Pop.htm", "a.html", "a.txt"})
        EXPECT_FALSE(isRepeatPage(QString::fromUtf8(out))) << out;
    // Names with no leading § or ç are published copies, except "_0_" pages, which count as twins.
    for (const char *published : {"index.htm", "_4_A.htm", "_2_Show.htm"})
        EXPECT_TRUE(isPublishedCopy(QString::fromUtf8(published))) << published;
    for (const char *twin : {"çindex.htm", "§_4_A.htm", "_0_Club.htm"})
        EXPECT_FALSE(isPublishedCopy(QString::fromUtf8(twin))) << twin;
    // An absolute picture path under the install folder is rewritten relative to the page with
    // "..\".
    EXPECT_EQ(publishedElement(QStringLiteral("src=\"c:\\vantomar_folder\\VANTOMAR\\Shop\\a.gif\"")),
              QStringLiteral("src=\"..\\Shop\\a.gif\""));
}

// ---------------------------------------------------------------------------
// The engine over a website folder

class RepeatedSiteTest : public test::ElementsFixture {
protected:
    // Each page number yields a twin and a published copy. The passes are expected to reach 2 *
    // kPages + 6 pages: the extra six include index.htm and _4_Next.htm written below, and the
    // rest come from the fixture.
    static constexpr int kPages = 8;
    const QString twin = site + QStringLiteral("§_4_Page1.htm");
    // Maps each file path to the bytes it was written with; expectUntouched compares these.
    QMap<QString, QByteArray> untouchable;

    // Page i gets z-index i * 100, so page 8 holds the site's highest at 800. A twin and its
    // published copy get the same body.
    RepeatedSiteTest()
    {
        for (int i = 1; i <= kPages; ++i) {
            const QString body = QStringLiteral("<HTML><HEAD><TITLE>Shop - Page%1</TITLE></HEAD>\r\n<BODY>\r\n"
                                                "<DIV style=\"Z-INDEX: %2; LEFT: 10px; POSITION: absolute; TOP: 300px\">Page %1</DIV>\r\n"
                                                "</BODY></HTML>")
                                     .arg(i)
                                     .arg(i * 100);
            page(site + QStringLiteral("§_4_Page%1.htm").arg(i), body);
            page(site + QStringLiteral("_4_Page%1.htm").arg(i), body);
        }
        page(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY><P>Home</P></BODY></HTML>"));
        page(site + QStringLiteral("_4_Next.htm"), QStringLiteral("<HTML><BODY><P>Next</P></BODY></HTML>"));
        // Files no pass may touch.
        for (const char *name : {"_§_1_card.htm", "_çmenu.htm", "§_x_Pop.htm", "_x_Pop.htm", "§_y_Ext.htm", "notes.txt"}) {
            const QString path = site + QString::fromUtf8(name);
            page(path, QStringLiteral("<HTML><BODY>mr1 pa1 document.pa1</BODY></HTML>"));
            // Each of these files contains mr1, pa1 and document.pa1, so any pass that rewrote
            // them by name would change their recorded bytes.
            untouchable.insert(path, drive.bytes(path));
        }
        // The open page is saved once before any test runs, so it exists on disk ahead of any
        // insert.
        open(products);
        EXPECT_TRUE(Salvataggio_Doc_Cor());
    }

    // The pages a pass is expected to reach: every file in the site folder that isRepeatPage
    // accepts.
    QStringList sitePages() const
    {
        QStringList out;
        for (const QString &name : files::list(site))
            if (isRepeatPage(name))
                out << name;
        return out;
    }

    // How many pictures named `name` the page file holds.
    int pictures(const QString &path, const QString &name, ElementForm form = ElementForm::Picture) const
    {
        QString t = text(path);
        int n = 0;
        // Each span found is removed, so the next search reaches the following occurrence. The
        // count ends at the first not-found result.
        for (ElementSpan s = findElement(t, form, name); s.found(); s = findElement(t, form, name, QString())) {
            ++n;
            t.remove(s.start, s.end - s.start);
        }
        return n;
    }

    void expectUntouched()
    {
        for (auto it = untouchable.cbegin(); it != untouchable.cend(); ++it)
            EXPECT_EQ(drive.bytes(it.key()), it.value()) << it.key().toStdString();
    }

    // Picks the picture, inserts the logo under the page-local name mc1, saves, and leaves mc1
    // selected for the site-wide commands that follow.
    void insertLogo()
    {
        choosePicture(QStringLiteral("C:\\pics\\blue.gif"));
        mnu_ins_marchio1_Click();
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    }

    void select(const QString &name) { ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(name)) << name.toStdString(); }
};

TEST_F(RepeatedSiteTest, LogoReproducedMovedAndDeletedOnEveryPage)
{
    insertLogo();
    // The answer is queued before the command that asks the question.
    ui->answer(mb::Yes);
    mnu_riproduci_marchio1_Click();
    // Exactly one box appears, the confirmation, so no error or skip list was shown.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Would you like to reproduce the Logo in the whole Website?")});
    // After the pass, the progress window is closed and the form is enabled again.
    EXPECT_FALSE(frmProgress::isLoaded());
    EXPECT_TRUE(form.isEnabled());

    // Every page holds the logo once, under its repeated name, twins with install paths, copies relative.
    const QStringList pages = sitePages();
    ASSERT_EQ(pages.size(), 2 * kPages + 6);
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QString path = site + name;
        // On every page the logo was renamed from mc1 to mr1 and appears exactly once.
        EXPECT_EQ(pictures(path, QStringLiteral("mr1")), 1) << text(path).toStdString();
        EXPECT_EQ(pictures(path, QStringLiteral("mc1")), 0);
        const QString tag = text(path);
        // Published copies must not hold the install root, while twins keep the absolute path to
        // the picture under img.
        if (isPublishedCopy(name))
            EXPECT_FALSE(tag.contains(Install_Root, Qt::CaseInsensitive));
        else
            EXPECT_TRUE(tag.contains(img + QStringLiteral("blue.gif")));
    }
    // Above everything of each page: page 8's highest is 800 under the open page's 12001.
    EXPECT_TRUE(text(site + QStringLiteral("§_4_Page8.htm")).contains(QStringLiteral("Z-INDEX: 12001")));
    // The open page shows the renamed logo.
    EXPECT_EQ(form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mr1")).size(), 1);
    // Files outside the page set are checked byte for byte.
    expectUntouched();

    // Move: the new place reaches every copy, and a page that lost its copy gets it back.
    page(site + QStringLiteral("§_4_Page2.htm"), QStringLiteral("<HTML><BODY><P>Emptied</P></BODY></HTML>"));
    // The position dialog moves the picture on the open page to 333,44. mr1 is then selected again
    // because the move command works on the selection.
    select(QStringLiteral("mr1"));
    test::answerImagePosition(*ui, QStringLiteral("333"), QStringLiteral("44"));
    mnu_pos_imm_Click();
    select(QStringLiteral("mr1"));
    ui->answer(mb::Yes);
    mnu_sposta_marchio1_Click();
    // Page2, emptied just before, also ends with exactly one copy at the new LEFT.
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(pictures(site + name, QStringLiteral("mr1")), 1);
        const QString t = text(site + name);
        const ElementSpan s = findElement(t, ElementForm::Picture, QStringLiteral("mr1"));
        EXPECT_TRUE(t.mid(s.start, s.end - s.start).contains(QStringLiteral("LEFT: 333px"))) << t.toStdString();
    }

    // Delete: no page keeps it.
    select(QStringLiteral("mr1"));
    ui->answer(mb::Yes);
    mnu_canc_marchio1_Click();
    for (const QString &name : pages)
        EXPECT_FALSE(text(site + name).contains(QStringLiteral("mr1"))) << name.toStdString();
    // The open page in the editor loses the logo as well.
    EXPECT_TRUE(form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mr1")).isEmpty());
    expectUntouched();
}

TEST_F(RepeatedSiteTest, NoOrCancelChangesNothing)
{
    insertLogo();
    const auto before = snapshot();
    // No and Cancel are each tried against the same state, and the snapshot must match after both.
    for (int answer : {mb::No, mb::Cancel}) {
        ui->answer(answer);
        mnu_riproduci_marchio_Click();
    }
    EXPECT_EQ(snapshot(), before);
}

// Page3 already uses mr1 and mr4. The logo takes mr5, one above the highest number used on any
// page, and Page3 keeps its own mr1.
TEST_F(RepeatedSiteTest, ClashingNumberIsRaisedAboveEveryPage)
{
    // Another page already uses mr1 and mr4 for pictures of its own.
    page(site + QStringLiteral("§_4_Page3.htm"),
         QStringLiteral("<HTML><BODY><IMG name=mr1 src=a.gif><IMG name=mr4 src=b.gif></BODY></HTML>"));
    insertLogo();
    ui->answer(mb::Yes);
    mnu_riproduci_marchio_Click();
    EXPECT_EQ(pictures(products, QStringLiteral("mr5")), 1);
    EXPECT_EQ(pictures(site + QStringLiteral("§_4_Page3.htm"), QStringLiteral("mr1")), 1);
    EXPECT_EQ(pictures(site + QStringLiteral("§_4_Page3.htm"), QStringLiteral("mr5")), 1);
    EXPECT_EQ(pictures(site + QStringLiteral("_4_Page7.htm"), QStringLiteral("mr5")), 1);
}

TEST_F(RepeatedSiteTest, ReadOnlyPageIsLeftOutAndListedWhileTheOthersChange)
{
    insertLogo();
    const QString locked = site + QStringLiteral("_4_Page5.htm");
    // Only the published copy of page 5 is locked; its twin must still change.
    files::setReadOnly(locked);
    const QByteArray lockedBytes = drive.bytes(locked);
    ui->answer(mb::Yes);
    mnu_riproduci_marchio_Click();
    EXPECT_EQ(drive.bytes(locked), lockedBytes);
    for (const QString &name : {QStringLiteral("_4_Page4.htm"), QStringLiteral("§_4_Page5.htm"), QStringLiteral("_4_Page6.htm")})
        EXPECT_EQ(pictures(site + name, QStringLiteral("mr1")), 1) << name.toStdString();
    // Two boxes appear: the confirmation and the list of pages left out with the reason for each.
    ASSERT_EQ(ui->boxTexts().size(), 2);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("These pages could not be changed and were left as they were:\r\n"
                                                     "_4_Page5.htm: the file is read-only"));
    EXPECT_FALSE(frmProgress::isLoaded());
    EXPECT_TRUE(form.isEnabled());
    // The open page still shows the renamed logo even though one page was skipped.
    EXPECT_EQ(form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mr1")).size(), 1);
}

TEST_F(RepeatedSiteTest, WriteFailingMidwayPutsEveryPageBack)
{
    insertLogo();
    const auto before = snapshot();
    // Drives the pass directly: load, apply the change in memory, then write. An empty string from
    // load means success.
    SitePass pass(site, products);
    ASSERT_EQ(pass.load(), QString());
    QString name = QStringLiteral("mc1");
    Propagate_Image(pass, name, false, QString(), false);
    EXPECT_EQ(pass.changedCount(), 2 * kPages + 5); // all but the open page's published copy
    // A page turns read-only after the check: the write fails on it.
    files::setReadOnly(site + QStringLiteral("§_4_Page4.htm"));
    const QString failure = pass.write();
    // The write reports a failure message ending in "Nothing was changed.", and every page already
    // written is restored to its snapshot bytes.
    EXPECT_TRUE(failure.endsWith(QStringLiteral("Nothing was changed."))) << failure.toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RepeatedSiteTest, AFullDiskLeavesEveryPageAsItWas)
{
    insertLogo();
    // The website on a disk of its own with room for five pages more.
    const auto disk = test::smallDiskOver(drive.host(site));
    // The case is skipped on hosts where no small disk can be mounted.
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // 5 * 4096 bytes are left free, less than the pass needs to write every page.
    disk->leaveFree(5 * 4096);
    // The page is reopened and mc1 selected again after the disk is prepared, since the command
    // acts on the current selection.
    open(products);
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    const auto before = snapshot();

    ui->answer(mb::Yes);
    mnu_riproduci_marchio1_Click();
    // Every file byte for byte, no temporary file left.
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(ui->boxTexts().size(), 2);
    // The message starts with the site-wide failure text and ends with the disk-full reason
    // followed by "Nothing was changed.".
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The pages of the Website could not be changed: ")));
    EXPECT_TRUE(ui->boxTexts().last().endsWith(QStringLiteral("The disk is full.\r\nNothing was changed.")))
        << ui->boxTexts().last().toStdString();
    EXPECT_FALSE(frmProgress::isLoaded());
    EXPECT_TRUE(form.isEnabled());
    // On failure, the open page keeps the page-local name mc1.
    EXPECT_EQ(form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mc1")).size(), 1);
}

TEST_F(RepeatedSiteTest, PagesWithoutBodyAreSkippedAndListed)
{
    // A frames page has no BODY: it is listed by name, keeps its bytes, and does not stop the
    // other pages from being changed.
    page(site + QStringLiteral("_4_Frames.htm"), QStringLiteral("<HTML><FRAMESET></FRAMESET></HTML>"));
    const QByteArray frames = drive.bytes(site + QStringLiteral("_4_Frames.htm"));
    insertLogo();
    ui->answer(mb::Yes);
    mnu_riproduci_marchio_Click();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("These pages have no BODY and were left as they were:\r\n_4_Frames.htm"));
    EXPECT_EQ(drive.bytes(site + QStringLiteral("_4_Frames.htm")), frames);
    EXPECT_EQ(pictures(site + QStringLiteral("_4_Page8.htm"), QStringLiteral("mr1")), 1);
}

// The named active button as the insert writes it, on the open page.
class RepeatedButtonTest : public RepeatedSiteTest {
protected:
    // Builds the picture half and the text half of a 104 by 34 button named pu1 and replaces the
    // z-index marker with 12001. It pastes the button at the end of the body, saves, and selects
    // pu1.
    void insertButton(const QString &caption)
    {
        const QString snippet = buttonWithNamePicture(QStringLiteral("pu1"), QStringLiteral("media/img/a_rett.gif"))
            + buttonWithNameText(QStringLiteral("pu1"), QStringLiteral("media/img/a_rett.gif"),
                                    QStringLiteral("media/img/a_rett_on.gif"), QStringLiteral("_4_Next.htm"), caption,
                                    104, 34, false);
        ASSERT_TRUE(Paste_At_Body_End(setZIndexMarker(snippet, QStringLiteral("z-index:899"), QStringLiteral("12001"))));
        ASSERT_TRUE(Salvataggio_Doc_Cor());
        select(QStringLiteral("pu1"));
    }
    // The text half of a named button, cut in Block form with the name followed by a quote.
    QString blockOf(const QString &path, const QString &name)
    {
        const QString t = text(path);
        const ElementSpan s = findElement(t, ElementForm::Block, name, QStringLiteral("'"));
        return s.found() ? t.mid(s.start, s.end - s.start) : QString();
    }
};

TEST_F(RepeatedButtonTest, ButtonAndItsTextReproducedMovedAndDeleted)
{
    insertButton(QStringLiteral("Contacts"));
    // The submenu's rule: a page-local button can be reproduced and deleted.
    mnu_pulsante_prog_Click();
    // For a page-local pu1, the submenu enables reproduce and disables move.
    EXPECT_TRUE(form.mnu_riproduci->isEnabled());
    EXPECT_FALSE(form.mnu_sposta->isEnabled());

    ui->answer(mb::Yes);
    mnu_riproduci_Click();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Would you like to reproduce the Active Button in the whole Website?"));
    EXPECT_FALSE(frmProgress::isLoaded());
    const QStringList pages = sitePages();
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        // On every page pu1 becomes pa1, counted once as a picture, and its block carries the
        // caption.
        EXPECT_EQ(pictures(site + name, QStringLiteral("pa1")), 1) << text(site + name).toStdString();
        EXPECT_TRUE(blockOf(site + name, QStringLiteral("pa1")).contains(QStringLiteral("Contacts")));
        EXPECT_FALSE(text(site + name).contains(QStringLiteral("pu1")));
    }
    // The text lies over its picture on every page.
    const QString t = text(site + QStringLiteral("§_4_Page8.htm"));
    // The picture span starts before the text span in the file.
    EXPECT_LT(findElement(t, ElementForm::Picture, QStringLiteral("pa1")).start,
              findElement(t, ElementForm::Block, QStringLiteral("pa1"), QStringLiteral("'")).start);

    // A new caption typed on the open page, then Move: every page reads it.
    QString open = text(products);
    // The caption is edited in the saved file and the page reopened, so the editor reads the new
    // caption from disk.
    open.replace(QStringLiteral("Contacts"), QStringLiteral("Write to us"));
    page(products, open);
    this->open(products);
    select(QStringLiteral("pa1"));
    mnu_pulsante_prog_Click();
    // Once the button is repeated as pa1, the submenu swaps: move is enabled and reproduce is
    // disabled.
    EXPECT_FALSE(form.mnu_riproduci->isEnabled());
    EXPECT_TRUE(form.mnu_sposta->isEnabled());
    ui->answer(mb::Yes);
    mnu_sposta_Click();
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(pictures(site + name, QStringLiteral("pa1")), 1);
        const QString block = blockOf(site + name, QStringLiteral("pa1"));
        EXPECT_TRUE(block.contains(QStringLiteral("Write to us"))) << block.toStdString();
        // The picture's rollover call appears once per page, so move replaced the old button
        // rather than adding a second one.
        EXPECT_EQ(text(site + name).count(QStringLiteral("Cambia_Imm('media/img/a_rett.gif'")), 1);
    }

    select(QStringLiteral("pa1"));
    ui->answer(mb::Yes);
    mnu_canc_pulsante_Click();
    for (const QString &name : pages)
        EXPECT_FALSE(text(site + name).contains(QStringLiteral("pa1"))) << name.toStdString();
    expectUntouched();
}

TEST_F(RepeatedButtonTest, PageLocalButtonDeletedOnlyFromTheOpenPage)
{
    // Another page has a button of its own under the same page-local name.
    const QString other = site + QStringLiteral("§_4_Page2.htm");
    page(other, QStringLiteral("<HTML><BODY><IMG name=pu1 src=x.gif><DIV><A onmouseover=\"Cambia_Imm('x','document.pu1','document.pu1')\">"
                               "Own</A></DIV></BODY></HTML>"));
    const QByteArray otherBytes = drive.bytes(other);
    insertButton(QStringLiteral("Contacts"));
    ui->answer(mb::Yes);
    // Deleting a page-local pu1 removes it and its caption from the open page, while the other
    // page's own pu1 keeps its bytes.
    mnu_canc_pulsante_Click();
    EXPECT_FALSE(text(products).contains(QStringLiteral("pu1")));
    EXPECT_FALSE(text(products).contains(QStringLiteral("Contacts")));
    EXPECT_EQ(drive.bytes(other), otherBytes);
}

TEST_F(RepeatedButtonTest, PrintButtonReproducedWithForwardSlashes)
{
    // The print button's z-index marker is replaced with 12001 before pasting.
    ASSERT_TRUE(Paste_At_Body_End(setZIndexMarker(kPrintButtonHtml, QStringLiteral("z-index: 1010;"), QStringLiteral("12001;"))));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    select(QStringLiteral("Tasto_Stampa"));
    ui->answer(mb::Yes);
    mnu_riproduci_Click();
    EXPECT_FALSE(frmProgress::isLoaded());
    for (const QString &name : sitePages()) {
        SCOPED_TRACE(name.toStdString());
        // Tasto_Stampa is renamed sr1 on every page and counted in Anchor form, because its
        // picture sits inside a link.
        EXPECT_EQ(pictures(site + name, QStringLiteral("sr1"), ElementForm::Anchor), 1) << text(site + name).toStdString();
        EXPECT_FALSE(text(site + name).contains(QStringLiteral("Tasto_Stampa")));
    }
    // The twin keeps the forward-slash picture path.
    EXPECT_TRUE(text(site + QStringLiteral("§_4_Page3.htm")).contains(QStringLiteral("media/img/printon.gif")));

    // Delete of a repeated print button removes it whole, link included.
    select(QStringLiteral("sr1"));
    ui->answer(mb::Yes);
    mnu_canc_pulsante_Click();
    for (const QString &name : sitePages()) {
        EXPECT_FALSE(text(site + name).contains(QStringLiteral("sr1"))) << name.toStdString();
        // No window.print is left on any page, so the link went along with the picture.
        EXPECT_FALSE(text(site + name).contains(QStringLiteral("window.print"))) << name.toStdString();
    }
}

TEST_F(RepeatedSiteTest, NothingRunsWithoutAnOpenPageOrWhileAPassRuns)
{
    // The open page belongs to another website.
    sPercorsoSito = Install_Root + QStringLiteral("Other\\");
    const auto before = snapshot();
    EXPECT_FALSE(runSitePass([](SitePass &) { FAIL() << "ran without a page"; }));
    EXPECT_EQ(ui->boxTexts(), QStringList{kNoPageOpenMessage});
    sPercorsoSito = site;
    // inner starts true, so a false value afterwards proves the nested call was refused.
    bool inner = true;
    EXPECT_TRUE(runSitePass([&](SitePass &pass) {
        // While the pass runs, the running flag is set and the form is disabled.
        EXPECT_TRUE(sitePassRunning());
        EXPECT_FALSE(form.isEnabled());
        inner = runSitePass([](SitePass &) {});
        // The current page's text is edited and marked changed so that the pass writes it.
        pass.current()->text.replace(QStringLiteral("</BODY>"), QStringLiteral("<P>Changed</P></BODY>"));
        pass.current()->changed = true;
    }));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(sitePassRunning());
    EXPECT_TRUE(form.isEnabled());
    // The one edit reaches the saved open page, its published copy and the editor's HTML.
    EXPECT_TRUE(text(products).contains(QStringLiteral("Changed")));
    EXPECT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(QStringLiteral("Changed")));
    EXPECT_TRUE(html().contains(QStringLiteral("Changed")));
}

// ---------------------------------------------------------------------------
// What a visitor sees

class RepeatedViewTest : public RepeatedSiteTest {
protected:
    // Only the web engine is prepared here; the constructor has already built the site.
    void SetUp() override { test::prepareWebEngine(); }
};

TEST_F(RepeatedViewTest, ReproducedLogoShowsOnOtherPublishedPages)
{
    insertLogo();
    ui->answer(mb::Yes);
    mnu_riproduci_marchio1_Click();

    test::OffscreenBrowser browser;
    for (const char *name : {"_4_Page3.htm", "index.htm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(browser.open(drive.host(site + QString::fromUtf8(name))));
        QWebEnginePage *p = browser.page();
        // The test waits until every image on the page has finished loading before measuring.
        ASSERT_TRUE(test::waitFor([&] {
            return test::runScript(p, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
        }));
        // The script returns an empty list unless exactly one mr1 exists. Otherwise it returns the
        // picture's left, top and natural width, and whether the point 4px inside its corner hits
        // the picture itself.
        const QVariantList v = test::runScript(p, QStringLiteral(
            "(function(){var e=document.getElementsByName('mr1'); if(e.length!=1) return [];"
            "var r=e[0].getBoundingClientRect(); var top=document.elementFromPoint(r.left+4,r.top+4);"
            "return [r.left,r.top,e[0].naturalWidth,top===e[0]];})()")).toList();
        ASSERT_EQ(v.size(), 4) << text(site + QString::fromUtf8(name)).toStdString();
        EXPECT_EQ(qRound(v[0].toDouble()), 238);
        EXPECT_EQ(qRound(v[1].toDouble()), 108);
        EXPECT_EQ(v[2].toInt(), 32); // the picture loaded
        EXPECT_TRUE(v[3].toBool());  // nothing of the page covers it
    }
}

} // namespace
