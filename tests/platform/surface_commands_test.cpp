// The editing commands: the status each one answers for each kind of
// selection (the rules written in editing_surface.h), and what they do.
#include "platform/surface/editing_surface.h"
#include "surface_test_support.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace veld;
using veld::test::crlf;

namespace {

// Every test in the file starts from this page. It holds an absolutely positioned picture mc1, a
// positioned DIV whose FONT holds a bold "big", paragraph Para with a link, a picture pop inside a
// link, and a one-row table with cells c1 and c2. Expected strings below quote its markup as the
// surface writes it back.
QString commandPage()
{
    return crlf(QStringLiteral(
        "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n"
        "<IMG style=\"Z-INDEX: 5; LEFT: 10px; POSITION: absolute; TOP: 20px\" name=mc1 src=\"C:\\Site\\a.gif\">\n"
        "<DIV style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 40px\"><FONT face=Arial size=3>Hello <STRONG>big</STRONG> world</FONT></DIV>\n"
        "<P id=Para>Plain <A href=\"_4_Other.htm\">link</A> text</P>\n"
        "<A href=\"_4_Pop.htm\"><IMG name=pop src=\"C:\\Site\\p.gif\"></A>\n"
        "<TABLE><TBODY><TR><TD id=c1>one</TD><TD id=c2>two</TD></TR></TBODY></TABLE>\n"
        "</BODY></HTML>\n"));
}

// Each test starts with commandPage loaded and an empty clipboard. Members are built in
// declaration order, so ui exists before the surface s is constructed and is destroyed after it.
class SurfaceCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.setDocumentHTML(commandPage());
        // PASTE's status row expects the clipboard to be empty, and ClipboardCommands reads back
        // what a cut put on it, so no earlier test may leave content there.
        QApplication::clipboard()->clear();
    }
    // Finds the first match of words in the whole body text and makes it the selection. A failed
    // ASSERT inside this helper returns from the helper only, so the calling test goes on with the
    // old selection.
    void select(const QString &words)
    {
        TextRange r = s.DOM().body().createTextRange();
        ASSERT_TRUE(r.findText(words)) << words.toStdString();
        r.select();
    }
    // Puts a collapsed selection at offset 0 of the element's node, which is before its first
    // child. In a cell that is before the cell's text.
    void caretIn(const QString &id)
    {
        HtmlElement e = s.DOM().getElementById(id);
        ASSERT_TRUE(s.selectText({e.node(), 0}, {e.node(), 0}));
    }
    // The page as the surface serializes it. Most checks look for a substring of it rather than
    // comparing the whole page.
    QString html() const { return s.DocumentHTML(); }

    test::ScopedScriptedUi ui;
    EditingSurface s;
};

// The selections StatusTable checks. NoPage is tested on a separate surface that never had a page
// set; every other kind is prepared on commandPage.
enum Sel { NoPage, Nothing, CaretInBody, CaretInCell, TextInFont, TextMixedBold, TextInLink, PictureElement, LinkedPicture, TextField };

} // namespace

TEST_F(SurfaceCommands, StatusTable)
{
    // A command and the status QueryStatus must answer for each listed selection. Selections
    // missing from a row are not checked for that command.
    struct Row {
        int command;
        std::map<Sel, int> expected;
    };
    // Each expected status is compared as a plain int with what QueryStatus returns. The last two
    // rows show that an unknown command number and 0 both answer 0.
    const Row rows[] = {
        {decmd::HYPERLINK, {{NoPage, 1}, {Nothing, 1}, {CaretInBody, 1}, {TextInFont, 3}, {TextInLink, 3}, {PictureElement, 3}, {LinkedPicture, 3}}},
        {decmd::UNLINK, {{NoPage, 1}, {TextInFont, 1}, {TextInLink, 3}, {PictureElement, 1}, {LinkedPicture, 3}}},
        {decmd::COPY, {{Nothing, 1}, {CaretInBody, 1}, {TextInFont, 3}, {PictureElement, 3}}},
        {decmd::CUT, {{CaretInBody, 1}, {TextInFont, 3}, {PictureElement, 3}}},
        {decmd::BOLD, {{NoPage, 1}, {CaretInBody, 1}, {CaretInCell, 3}, {TextInFont, 3}, {TextMixedBold, 11}, {PictureElement, 1}, {TextField, 11}}},
        {decmd::ITALIC, {{TextInFont, 3}, {TextField, 3}, {CaretInBody, 1}}},
        {decmd::JUSTIFYLEFT, {{CaretInBody, 1}, {TextInFont, 7}, {TextField, 7}}},
        {decmd::JUSTIFYCENTER, {{TextInFont, 3}, {TextField, 3}}},
        {decmd::GETFONTNAME, {{CaretInBody, 1}, {TextInFont, 3}, {TextMixedBold, 3}, {TextInLink, 3}}},
        {decmd::GETFONTSIZE, {{TextInFont, 3}, {TextField, 3}}},
        {decmd::SETFONTNAME, {{CaretInBody, 1}, {TextInFont, 3}, {PictureElement, 1}, {TextField, 3}}},
        {decmd::FONT, {{CaretInBody, 1}, {TextInFont, 3}}},
        {decmd::SETFORECOLOR, {{TextInFont, 3}, {CaretInCell, 3}}},
        {decmd::BRING_TO_FRONT, {{TextInFont, 1}, {PictureElement, 3}, {LinkedPicture, 1}, {TextField, 3}}},
        {decmd::SEND_BELOW_TEXT, {{PictureElement, 3}, {LinkedPicture, 1}}},
        {decmd::LOCK_ELEMENT, {{NoPage, 1}, {TextInFont, 1}, {PictureElement, 3}, {LinkedPicture, 1}}},
        {decmd::SELECTALL, {{NoPage, 1}, {Nothing, 3}, {PictureElement, 3}}},
        {decmd::FINDTEXT, {{Nothing, 3}}},
        {decmd::UNDO, {{Nothing, 1}}},
        {decmd::REDO, {{Nothing, 1}}},
        {decmd::PASTE, {{CaretInBody, 1}}}, // the clipboard is empty
        {decmd::INSERTTABLE, {{Nothing, 1}, {CaretInBody, 3}, {TextInFont, 3}, {PictureElement, 1}}},
        {decmd::INSERTROW, {{CaretInBody, 1}, {CaretInCell, 3}, {TextInFont, 1}}},
        {decmd::MERGECELLS, {{CaretInCell, 3}}},
        {decmd::OUTDENT, {{TextInFont, 1}}},
        {decmd::ORDERLIST, {{TextInFont, 3}}},
        {5017, {{NoPage, 0}, {TextInFont, 0}}}, // not a command of ours
        {0, {{Nothing, 0}}},
    };
    // Reloads the page before every selection, so an earlier check cannot leave a selection or a
    // change behind. NoPage only reloads, because the loop checks it on a fresh surface and never
    // calls prepare with it.
    auto prepare = [this](Sel sel) {
        s.setDocumentHTML(commandPage());
        switch (sel) {
        case NoPage: return;
        case Nothing: s.clearSelection(); break;
        case CaretInBody: {
            HtmlElement b = s.DOM().body();
            // The caret sits at offset 0 of the body itself, before the positioned picture, and
            // not inside any text.
            s.selectText({b.node(), 0}, {b.node(), 0});
            break;
        }
        case CaretInCell: caretIn(QStringLiteral("c1")); break;
        case TextInFont: select(QStringLiteral("Hello")); break;
        case TextMixedBold: select(QStringLiteral("Hello big")); break;
        case TextInLink: select(QStringLiteral("link")); break;
        case PictureElement: s.selectElementByName(QStringLiteral("mc1")); break;
        case LinkedPicture: s.selectElementByName(QStringLiteral("pop")); break;
        // Selects the first DIV as an element. That is the positioned text box whose FONT says
        // "Hello big world".
        case TextField: s.selectElement(s.DOM().getElementsByTagName(QStringLiteral("DIV")).value(0)); break;
        }
    };
    // The inner loop walks the std::map in key order, which is the enum order. Each pair gets its
    // own prepare, so the checks do not depend on one another.
    for (const Row &row : rows) {
        for (const auto &[sel, status] : row.expected) {
            if (sel == NoPage) {
                // A surface on which setDocumentHTML was never called is the no-page case.
                EditingSurface fresh;
                EXPECT_EQ(fresh.QueryStatus(row.command), status) << row.command << " without page";
                continue;
            }
            prepare(sel);
            EXPECT_EQ(s.QueryStatus(row.command), status) << "command " << row.command << " selection " << sel;
        }
    }
    // The font lists read the font of the selection.
    prepare(TextInFont);
    EXPECT_EQ(s.ExecCommand(decmd::GETFONTNAME, decmd::DontPromptUser).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(s.ExecCommand(decmd::GETFONTSIZE, decmd::DontPromptUser).toInt(), 3);
    // c1 lies outside any FONT, and here the name answered is "Times New Roman" rather than Arial.
    prepare(CaretInCell);
    EXPECT_EQ(s.ExecCommand(decmd::GETFONTNAME, decmd::DontPromptUser).toString(), QStringLiteral("Times New Roman"));
    // Commands that are off run nothing.
    prepare(CaretInBody);
    // The status table expects BOLD to answer 1 with the caret in the body. Running it anyway
    // returns an invalid QVariant and leaves the markup byte for byte as it was.
    const QString before = html();
    EXPECT_FALSE(s.ExecCommand(decmd::BOLD, decmd::DontPromptUser).isValid());
    EXPECT_EQ(html(), before);
}

// BOLD toggles. The first run wraps "Hello" in its own STRONG, next to the existing one around
// "big", and the status becomes Latched. The second run removes that STRONG and leaves "big" as it
// was.
TEST_F(SurfaceCommands, TextFormatting)
{
    select(QStringLiteral("Hello"));
    s.ExecCommand(decmd::BOLD, decmd::DontPromptUser);
    EXPECT_TRUE(html().contains(QStringLiteral("<FONT face=Arial size=3><STRONG>Hello</STRONG> <STRONG>big</STRONG> world</FONT>")));
    EXPECT_EQ(s.QueryStatus(decmd::BOLD), decmd::Latched);
    s.ExecCommand(decmd::BOLD, decmd::DontPromptUser);
    EXPECT_TRUE(html().contains(QStringLiteral("<FONT face=Arial size=3>Hello <STRONG>big</STRONG> world</FONT>")));

    select(QStringLiteral("world"));
    s.ExecCommand(decmd::ITALIC, decmd::DontPromptUser);
    // Both commands act on the same selection. The expected markup shows EM outside and the colour
    // FONT inside it, around "world" alone.
    s.ExecCommand(decmd::SETFORECOLOR, decmd::DontPromptUser, QStringLiteral("#FF0000"));
    EXPECT_TRUE(html().contains(QStringLiteral("<EM><FONT color=#FF0000>world</FONT></EM>"))) << html().toStdString();

    // An element selected as a whole: its content is formatted, its block aligned.
    s.selectElement(s.DOM().getElementsByTagName(QStringLiteral("DIV")).value(0));
    // With the DIV selected as a whole, the alignment goes on the DIV as align=center after its
    // style. SETFONTSIZE wraps the DIV's content in a new FONT with size=5.
    s.ExecCommand(decmd::JUSTIFYCENTER, decmd::DontPromptUser);
    EXPECT_EQ(s.QueryStatus(decmd::JUSTIFYCENTER), decmd::Latched);
    EXPECT_EQ(s.QueryStatus(decmd::JUSTIFYLEFT), decmd::Enabled);
    s.ExecCommand(decmd::SETFONTSIZE, decmd::DontPromptUser, 5);
    EXPECT_TRUE(html().contains(QStringLiteral("<DIV style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 40px\" align=center><FONT size=5>")))
        << html().toStdString();

    // Font dialog through the user-interface services.
    select(QStringLiteral("Plain"));
    // The scripted answer is Verdana, 18 points, bold. The expected markup shows the 18 points
    // written as size=5 and the bold as STRONG inside the FONT, around "Plain" only.
    QFont chosen(QStringLiteral("Verdana"), 18);
    chosen.setBold(true);
    ui->answerFont(chosen);
    s.ExecCommand(decmd::FONT, decmd::PromptUser);
    EXPECT_EQ(ui->fontRequests(), 1);
    EXPECT_TRUE(html().contains(QStringLiteral("<P id=Para><FONT face=Verdana size=5><STRONG>Plain</STRONG></FONT> <A")))
        << html().toStdString();
    ui->answerFont(std::nullopt); // cancelled: nothing changes
    const QString before = html();
    s.ExecCommand(decmd::FONT, decmd::PromptUser);
    EXPECT_EQ(html(), before);
}

// Links made directly with an address argument, and through the link dialog with PromptUser or
// DoDefault.
TEST_F(SurfaceCommands, LinksWithAndWithoutTheLinkDialog)
{
    // Option 2: text becomes a link, an element selected as a whole too.
    select(QStringLiteral("world"));
    s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser, QStringLiteral("_4_Products.htm"));
    EXPECT_TRUE(html().contains(QStringLiteral("<A href=\"_4_Products.htm\">world</A></FONT>")));
    s.selectElementByName(QStringLiteral("mc1"));
    s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser, QStringLiteral("http://www.example.com"));
    // The whole picture, with its style first as before, becomes the content of the new A.
    EXPECT_TRUE(html().contains(QStringLiteral("<A href=\"http://www.example.com\"><IMG style=\"Z-INDEX: 5;")));
    EXPECT_EQ(s.QueryStatus(decmd::UNLINK), decmd::Enabled);
    // UNLINK is run with no option while the picture is still selected, and it removes the link
    // around it.
    s.ExecCommand(decmd::UNLINK);
    EXPECT_FALSE(html().contains(QStringLiteral("www.example.com")));

    // Option 0: the surface asks for the address; Cancel links nothing.
    ui->onModal(QStringLiteral("SurfaceLinkDialog"), [](QDialog *d) {
        // The dialog's address field is found by its object name txtValue, so renaming that widget
        // makes findChild return null here.
        d->findChild<QLineEdit *>(QStringLiteral("txtValue"))->setText(QStringLiteral("http://www.vantomar.example"));
        return int(QDialog::Accepted);
    });
    select(QStringLiteral("text"));
    // DoDefault also shows the dialog, which is why the handler registered above fills the
    // address.
    s.ExecCommand(decmd::HYPERLINK, decmd::DoDefault);
    EXPECT_TRUE(html().contains(QStringLiteral("<A href=\"http://www.vantomar.example\">text</A></P>")));
    ui->onModal(QStringLiteral("SurfaceLinkDialog"), [](QDialog *) { return int(QDialog::Rejected); });
    select(QStringLiteral("Plain"));
    const QString before = html();
    s.ExecCommand(decmd::HYPERLINK, decmd::PromptUser);
    EXPECT_EQ(html(), before);
}

// Only the selected words become the link; every other link of the text keeps
// its words and its target, and no link ends up inside another.
TEST_F(SurfaceCommands, ATextLinkTakesTheSelectedWordsAndKeepsEveryOtherLink)
{
    // The text box being linked. It has one existing link, to _4_Menu.htm, whose words include a
    // bold "best", so the cases can cut across a link and a STRONG.
    const QString box = QStringLiteral(
        "<FONT face=Arial size=3>Home / <A href=\"_4_Menu.htm\">Our <STRONG>best</STRONG> Menu</A> / Contacts / Wine list</FONT>");
    const QString page = crlf(QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n"
                                             "<DIV style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 40px\">%1</DIV>\n"
                                             "</BODY></HTML>\n"))
                             .arg(box);
    // The opening tags of the old and the new link, used to build each expected box.
    const QString menu = QStringLiteral("<A href=\"_4_Menu.htm\">");
    const QString fresh = QStringLiteral("<A href=\"_4_Contacts.htm\">");
    // Each case pairs the words to select with the box expected after linking them to
    // _4_Contacts.htm. The rest of the page must stay unchanged.
    const struct {
        const char *selected;
        QString box;
    } cases[] = {
        {"Contacts", QStringLiteral("<FONT face=Arial size=3>Home / ") + menu + QStringLiteral("Our <STRONG>best</STRONG> Menu</A> / ")
                         + fresh + QStringLiteral("Contacts</A> / Wine list</FONT>")},
        // Across the end of a link: its first words keep their target.
        {"Menu / Cont", QStringLiteral("<FONT face=Arial size=3>Home / ") + menu + QStringLiteral("Our <STRONG>best</STRONG> </A>")
                            + fresh + QStringLiteral("Menu / Cont</A>acts / Wine list</FONT>")},
        // Across its start, from inside a bold word.
        {"me / Our be", QStringLiteral("<FONT face=Arial size=3>Ho") + fresh + QStringLiteral("me / Our <STRONG>be</STRONG></A>")
                            + menu + QStringLiteral("<STRONG>st</STRONG> Menu</A> / Contacts / Wine list</FONT>")},
        // Inside one link: the words before and after keep the old target.
        {"best", QStringLiteral("<FONT face=Arial size=3>Home / ") + menu + QStringLiteral("Our </A>") + fresh
                     + QStringLiteral("<STRONG>best</STRONG></A>") + menu + QStringLiteral(" Menu</A> / Contacts / Wine list</FONT>")},
        // A whole link selected is changed.
        {"Our best Menu", QStringLiteral("<FONT face=Arial size=3>Home / ") + fresh
                              + QStringLiteral("Our <STRONG>best</STRONG> Menu</A> / Contacts / Wine list</FONT>")},
    };
    // For each case: load a fresh page, link the words, check the whole page, check the selection,
    // check the round trip, then check that one undo restores the page.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        s.setDocumentHTML(page);
        select(QString::fromLatin1(c.selected));
        // HYPERLINK answers true when it made the link.
        ASSERT_TRUE(s.ExecCommand(decmd::HYPERLINK, decmd::DontPromptUser, QStringLiteral("_4_Contacts.htm")).toBool());
        EXPECT_EQ(html(), QString(page).replace(box, c.box));
        // After the split, the selection still covers exactly the selected words, even where they
        // now cross several A and STRONG elements.
        EXPECT_EQ(s.DOM().selection().createRange().text(), QString::fromLatin1(c.selected));
        // Read back as the page is saved: the same links.
        EditingSurface reread;
        // A second surface parses the written page and writes it again. An equal result means the
        // split links neither merge nor nest when they are read back.
        reread.setDocumentHTML(html());
        EXPECT_EQ(reread.DocumentHTML(), html());
        // One Undo gives the page back.
        s.ExecCommand(decmd::UNDO);
        EXPECT_EQ(html(), page);
    }
}

// Enter at the end of a link starts a line outside it; inside a link the line
// break stays in the link.
TEST_F(SurfaceCommands, LineBreakAtTheEndOfALinkLeavesTheLink)
{
    // Finds the words and collapses the range to the end of the match, leaving the caret right
    // after the last letter found.
    const auto caretAfter = [&](const QString &words) {
        TextRange r = s.DOM().body().createTextRange();
        ASSERT_TRUE(r.findText(words)) << words.toStdString();
        r.collapse(false);
        r.select();
    };
    // "Plain link" ends where the link's text ends. The BR therefore goes after </A>, and "More"
    // is typed outside the link, before " text".
    caretAfter(QStringLiteral("Plain link"));
    ASSERT_TRUE(s.breakLine());
    ASSERT_TRUE(s.typeText(QStringLiteral("More")));
    EXPECT_TRUE(html().contains(QStringLiteral("<P id=Para>Plain <A href=\"_4_Other.htm\">link</A><BR>More text</P>")))
        << html().toStdString();

    s.setDocumentHTML(commandPage());
    // "Plain li" ends inside the link, so the break splits the link's text and stays inside the A.
    caretAfter(QStringLiteral("Plain li"));
    ASSERT_TRUE(s.breakLine());
    EXPECT_TRUE(html().contains(QStringLiteral("<A href=\"_4_Other.htm\">li<BR>nk</A>"))) << html().toStdString();
}

TEST_F(SurfaceCommands, FindSelectsTheNextOccurrence)
{
    QStringList asked;
    // The handler records each dialog it answers and searches for an upper-case T. The first t in
    // the body's text is in "text" of Para, so the search ignores case.
    ui->onModal(QStringLiteral("SurfaceFindDialog"), [&asked](QDialog *d) {
        auto *box = d->findChild<QLineEdit *>(QStringLiteral("txtValue"));
        asked << d->objectName();
        box->setText(QStringLiteral("T"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(s.ExecCommand(decmd::FINDTEXT).toBool());
    EXPECT_EQ(s.DOM().selection().createRange().text(), QStringLiteral("t"));
    EXPECT_EQ(s.DOM().selection().createRange().parentElement().id(), QStringLiteral("Para"));
    const TextRange first = s.DOM().selection().createRange();
    // A second search asks again and must start at another place. "text" holds a second t and cell
    // c2 holds another.
    EXPECT_TRUE(s.ExecCommand(decmd::FINDTEXT).toBool());
    const TextRange second = s.DOM().selection().createRange();
    EXPECT_FALSE(first.start().node == second.start().node && first.start().offset == second.start().offset);
    EXPECT_EQ(asked.size(), 2);
    // Not found: the user is told, the selection stays.
    ui->onModal(QStringLiteral("SurfaceFindDialog"), [](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("txtValue"))->setText(QStringLiteral("absent"));
        return int(QDialog::Accepted);
    });
    // No match answers false. The one message box counted is the one for this failure, since both
    // earlier searches succeeded.
    EXPECT_FALSE(s.ExecCommand(decmd::FINDTEXT).toBool());
    EXPECT_EQ(ui->boxes().size(), 1);
}

TEST_F(SurfaceCommands, ClipboardCommands)
{
    // "big world" starts inside the STRONG. The cut leaves "Hello " in the FONT and puts the plain
    // words on the clipboard.
    select(QStringLiteral("big world"));
    s.ExecCommand(decmd::CUT);
    EXPECT_TRUE(html().contains(QStringLiteral("<FONT face=Arial size=3>Hello </FONT>"))) << html().toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("big world"));
    caretIn(QStringLiteral("c2"));
    EXPECT_EQ(s.QueryStatus(decmd::PASTE), decmd::Enabled);
    s.ExecCommand(decmd::PASTE);
    // The pasted content keeps its STRONG, so the paste inserts HTML rather than the plain text.
    // It lands before "two" at offset 0 of c2, without the FONT it came from.
    EXPECT_TRUE(html().contains(QStringLiteral("<TD id=c2><STRONG>big</STRONG> worldtwo</TD>"))) << html().toStdString();
    // One command, one undo step.
    s.ExecCommand(decmd::UNDO);
    EXPECT_TRUE(html().contains(QStringLiteral("<TD id=c2>two</TD>")));
    // Copying a picture selected as an element puts its markup, style first, on the clipboard as
    // HTML mime data.
    s.selectElementByName(QStringLiteral("mc1"));
    s.ExecCommand(decmd::COPY);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->html().startsWith(QStringLiteral("<IMG style=\"Z-INDEX: 5;")));
}

TEST_F(SurfaceCommands, Tables)
{
    // The caret is placed at offset 0 of the body, so the new table becomes the body's first
    // child. It comes before the CR LF that preceded the picture.
    HtmlElement b = s.DOM().body();
    ASSERT_TRUE(s.selectText({b.node(), 0}, {b.node(), 0}));
    // The parameters reach ExecCommand wrapped in a QVariant. TableAttrs is written into the TABLE
    // tag as given, and Caption becomes a CAPTION element.
    InsertTableParam p;
    p.NumRows = 1;
    p.NumCols = 2;
    p.TableAttrs = QStringLiteral("border=1");
    p.Caption = QStringLiteral("Prices");
    s.ExecCommand(decmd::INSERTTABLE, decmd::DontPromptUser, QVariant::fromValue(p));
    EXPECT_TRUE(html().contains(QStringLiteral("<BODY><TABLE border=1><CAPTION>Prices</CAPTION><TBODY><TR><TD></TD><TD></TD></TR></TBODY></TABLE>\r\n")))
        << html().toStdString();

    // Each table command runs with the caret in c1 on a fresh page. The case gives the whole TBODY
    // content expected afterwards.
    struct Case {
        int command;
        const char *table;
    };
    // INSERTCOL, INSERTCELL and SPLITCELL all add an empty cell after c1 in this one-row table.
    // The two delete commands remove c1. MERGECELLS joins c1 with c2, concatenating their text and
    // setting colSpan=2.
    const Case cases[] = {
        {decmd::INSERTROW, "<TR><TD id=c1>one</TD><TD id=c2>two</TD></TR><TR><TD></TD><TD></TD></TR>"},
        {decmd::INSERTCOL, "<TR><TD id=c1>one</TD><TD></TD><TD id=c2>two</TD></TR>"},
        {decmd::INSERTCELL, "<TR><TD id=c1>one</TD><TD></TD><TD id=c2>two</TD></TR>"},
        {decmd::DELETECOLS, "<TR><TD id=c2>two</TD></TR>"},
        {decmd::DELETECELLS, "<TR><TD id=c2>two</TD></TR>"},
        {decmd::MERGECELLS, "<TR><TD id=c1 colSpan=2>onetwo</TD></TR>"},
        {decmd::SPLITCELL, "<TR><TD id=c1>one</TD><TD></TD><TD id=c2>two</TD></TR>"},
    };
    for (const Case &c : cases) {
        s.setDocumentHTML(commandPage());
        caretIn(QStringLiteral("c1"));
        s.ExecCommand(c.command);
        EXPECT_TRUE(html().contains(QStringLiteral("<TABLE><TBODY>") + QString::fromLatin1(c.table) + QStringLiteral("</TBODY></TABLE>")))
            << c.command << "\n" << html().toStdString();
    }
    // Deleting the only row takes the whole table away with it.
    s.setDocumentHTML(commandPage());
    caretIn(QStringLiteral("c1"));
    s.ExecCommand(decmd::DELETEROWS);
    EXPECT_FALSE(html().contains(QStringLiteral("<TABLE>")));
}

TEST_F(SurfaceCommands, SelectAllTakesTheTextBoxOfTheCaretOrElseTheWholePage)
{
    // The page each case reloads before placing its selection.
    const QString original = html();
    struct Case {
        const char *name;
        std::function<void()> place;
        bool insideBox;
    };
    // Selects the words, then collapses that selection to its end.
    const auto caretAfter = [this](const QString &words) {
        select(words);
        TextRange r = s.DOM().selection().createRange();
        r.collapse(false);
        r.select();
    };
    const Case cases[] = {
        {"caret in the text box", [&] { caretAfter(QStringLiteral("big")); }, true},
        {"a word of the text box selected", [&] { select(QStringLiteral("world")); }, true},
        {"caret in unpositioned text", [&] { caretIn(QStringLiteral("Para")); }, false},
        {"caret in a table cell", [&] { caretIn(QStringLiteral("c1")); }, false},
        {"picture selected", [&] { s.selectElementByName(QStringLiteral("mc1")); }, false},
        {"text across the box and the paragraph",
         [&] {
             // The selection starts at "world" in the text box and ends at offset 1 of Para, so it
             // leaves the box. SELECTALL must then take the whole page.
             const HtmlElement para = s.DOM().getElementById(QStringLiteral("Para"));
             select(QStringLiteral("world"));
             s.selectText(s.DOM().selection().createRange().start(), {para.node(), 1});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s.setDocumentHTML(original);
        c.place();
        // Even when a picture was selected, SELECTALL answers true and leaves a text range rather
        // than a control range.
        ASSERT_TRUE(s.ExecCommand(decmd::SELECTALL).toBool());
        const TextRange r = s.DOM().selection().createRange();
        ASSERT_FALSE(r.isControlRange());
        // Inside the box, the whole box text is selected. Typing then replaces it inside the box's
        // FONT, and both pictures, Para and c2 must still exist.
        if (c.insideBox) {
            EXPECT_EQ(r.text(), QStringLiteral("Hello big world"));
            // Typing replaces that text only, in the box's own font.
            ASSERT_TRUE(s.typeText(QStringLiteral("X")));
            EXPECT_TRUE(html().contains(QStringLiteral("<DIV style=\"Z-INDEX: 7; LEFT: 30px; POSITION: absolute; TOP: 40px\">"
                                                       "<FONT face=Arial size=3>X</FONT></DIV>")))
                << html().toStdString();
            EXPECT_EQ(s.DOM().getElementsByTagName(QStringLiteral("IMG")).size(), 2);
            EXPECT_FALSE(s.DOM().getElementById(QStringLiteral("Para")).isNull());
            EXPECT_FALSE(s.DOM().getElementById(QStringLiteral("c2")).isNull());
        } else {
            // Otherwise the range runs from offset 0 of the body to its child count, which covers
            // every child of the body.
            const HtmlElement body = s.DOM().body();
            EXPECT_EQ(r.start().node, body.node());
            EXPECT_EQ(r.start().offset, 0);
            EXPECT_EQ(r.end().node, body.node());
            EXPECT_EQ(r.end().offset, int(body.node()->children.size()));
        }
    }
}

// One undo step per user action: a run of typing, with the selection it
// replaced, is one; a moved caret, another command or a pause ends the run.
TEST_F(SurfaceCommands, UndoTakesBackOneTypedRunAtATime)
{
    const QString original = html();
    // Types one character per typeText call, so each letter is a separate typing action that the
    // undo stack must merge into the current run.
    const auto typeLetters = [this](const QString &word) {
        for (QChar ch : word)
            ASSERT_TRUE(s.typeText(QString(ch)));
    };
    // True when UNDO answered a valid QVariant.
    const auto undo = [this] { return s.ExecCommand(decmd::UNDO).isValid(); };

    // A selection replaced letter by letter, a Backspace and more letters: one step.
    select(QStringLiteral("big"));
    // "smalx" replaces "big" inside the STRONG. The one-character deleteCharacters before the
    // caret removes the x, and "l" completes "small". All of this is one step: a single undo
    // restores the page and leaves UNDO disabled.
    typeLetters(QStringLiteral("smalx"));
    TextRange caret = s.DOM().selection().createRange();
    ASSERT_TRUE(s.deleteCharacters({caret.start().node, caret.start().offset - 1}, caret.start()));
    typeLetters(QStringLiteral("l"));
    const QString typed = html();
    EXPECT_TRUE(typed.contains(QStringLiteral("Hello <STRONG>small</STRONG> world"))) << typed.toStdString();
    ASSERT_TRUE(undo());
    EXPECT_EQ(html(), original);
    EXPECT_EQ(s.QueryStatus(decmd::UNDO), decmd::Disabled);
    // Redo gives back the whole run.
    ASSERT_TRUE(s.ExecCommand(decmd::REDO).isValid());
    EXPECT_EQ(html(), typed);
    EXPECT_EQ(s.QueryStatus(decmd::REDO), decmd::Disabled);

    // Letters in one text, then a Delete that takes text of the next
    // element too, in the same run; a move before them is a step of its own.
    s.setDocumentHTML(original);
    // The move is recorded in moved so the first undo can be checked to stop there.
    ASSERT_TRUE(s.moveElement(s.DOM().getElementsByName(QStringLiteral("mc1")).value(0), 11, 21));
    const QString moved = html();
    select(QStringLiteral("Hello "));
    caret = s.DOM().selection().createRange();
    // Collapses the selection to the end of "Hello ", just before the STRONG.
    ASSERT_TRUE(s.selectText(caret.end(), caret.end()));
    typeLetters(QStringLiteral("ab"));
    caret = s.DOM().selection().createRange();
    TextRange big = s.DOM().body().createTextRange();
    ASSERT_TRUE(big.findText(QStringLiteral("big")));
    // Deletes from the caret to offset 1 of the text "big", across the STRONG's start, removing
    // only "b". The typing and the delete are one step: the first undo returns to moved, the
    // second to the original, and two redos return to deleted.
    ASSERT_TRUE(s.deleteCharacters(caret.start(), {big.start().node, 1}));
    const QString deleted = html();
    EXPECT_TRUE(deleted.contains(QStringLiteral("Hello ab<STRONG>ig</STRONG>"))) << deleted.toStdString();
    ASSERT_TRUE(undo());
    EXPECT_EQ(html(), moved);
    ASSERT_TRUE(undo());
    EXPECT_EQ(html(), original);
    ASSERT_TRUE(s.ExecCommand(decmd::REDO).isValid());
    ASSERT_TRUE(s.ExecCommand(decmd::REDO).isValid());
    EXPECT_EQ(html(), deleted);

    // A caret moved elsewhere, a command, or a pause starts a new step.
    struct Case {
        const char *name;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"caret moved", [&] { select(QStringLiteral("world")); }},
        {"command run", [&] { s.ExecCommand(decmd::SELECTALL); }},
        {"typing paused", [&] { QTest::qWait(EditingSurface::kTypingPauseMs + 200); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s.setDocumentHTML(original);
        select(QStringLiteral("Plain"));
        typeLetters(QStringLiteral("Some"));
        const QString first = html();
        const RangePoint at = s.DOM().selection().createRange().end();
        c.between();
        ASSERT_TRUE(s.selectText(at, at)); // the caret back where the letters left it
        typeLetters(QStringLiteral("!"));
        // Two undos are needed: the first removes only "!", the second removes "Some" and the
        // replaced "Plain".
        ASSERT_TRUE(undo());
        EXPECT_EQ(html(), first);
        ASSERT_TRUE(undo());
        EXPECT_EQ(html(), original);
    }

    // The toolbar's font questions read the page between letters: the run goes on.
    s.setDocumentHTML(original);
    select(QStringLiteral("Hello"));
    typeLetters(QStringLiteral("Hi"));
    // These two queries run between letters and must not end the run, so one undo still restores
    // the original.
    s.ExecCommand(decmd::GETFONTNAME);
    s.ExecCommand(decmd::GETFONTSIZE);
    typeLetters(QStringLiteral(" there"));
    ASSERT_TRUE(undo());
    EXPECT_EQ(html(), original);

    // A change that leaves the page as it was is no step.
    s.setDocumentHTML(original);
    // The page is freshly loaded, and setting Para's id to the value it already has changes
    // nothing, so UNDO must stay disabled.
    s.DOM().getElementById(QStringLiteral("Para")).setAttribute(QStringLiteral("id"), QStringLiteral("Para"));
    EXPECT_EQ(s.QueryStatus(decmd::UNDO), decmd::Disabled);
}
