/*
 * Checks the external HTML blocks of a page: helpers that derive a page key from a page file name,
 * list the block numbers stored for a key and strip one numbered placeholder from page markup, and
 * the frmHTML and frmPayPal dialogs as a user drives them. BlocksTest puts the placeholder and
 * cart pictures into the system media folder. Each dialog test registers a modal handler that acts
 * inside the dialog, then triggers the menu item that opens it. Afterwards it checks the block
 * files named by page key and number, the html_extN placeholder tags in the editor and the saved
 * page.
 */
#include "elements/elements_fixture.h"
#include "transfer/exported_copy_support.h"

#include "common/registry.h"
#include "editor/page_save.h"
#include "elements/text_inserts.h"
#include "services/frm_html.h"
#include "services/frm_paypal.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace veld;

namespace {

// The key comes from the part of the name after the site folder, without ".htm". In these cases
// the "§_4_" prefix is dropped and the blank becomes a dash, "ç" is dropped before "index", and
// "§_y_" loses only the "§" and keeps "_y_".
TEST(ExternalHtml, PageKeysAndBlockNumbers)
{
    const QString site = QStringLiteral("C:\\S\\");
    EXPECT_EQ(Page_Key(site + QString::fromUtf8("§_4_My Products.htm"), site), QStringLiteral("My-Products"));
    EXPECT_EQ(Page_Key(site + QString::fromUtf8("çindex.htm"), site), QStringLiteral("index"));
    EXPECT_EQ(Page_Key(site + QString::fromUtf8("§_y_Partner.htm"), site), QStringLiteral("_y_Partner"));
    // Only names of the form External_HTML_<key><number>.txt count for a key. For "Home" that
    // gives 1 and 12, and leaves out Homepage3, the .bak copy, Home_page-2_1, the numberless
    // Home.txt and the picture. Homepage3 counts only for "Homepage".
    const QStringList names = {QStringLiteral("External_HTML_Home1.txt"), QStringLiteral("External_HTML_Home12.txt"),
                               QStringLiteral("External_HTML_Homepage3.txt"), QStringLiteral("External_HTML_Home2.txt.bak"),
                               QStringLiteral("External_HTML_Home_page-2_1.txt"), QStringLiteral("External_HTML_Home.txt"),
                               QStringLiteral("EXT_HTML.JPG")};
    EXPECT_EQ(blockNumbers(names, QStringLiteral("Home")), (QList<int>{1, 12}));
    EXPECT_EQ(blockNumbers(names, QStringLiteral("Homepage")), QList<int>{3});
}

// Placeholders are told apart by their whole number: removing 1 leaves html_ext12 although
// "html_ext1" begins its name.
TEST(ExternalHtml, RemovingAPlaceholderTakesOnlyItsOwnNumber)
{
    const QString one = QStringLiteral("<IMG style=\"LEFT: 1px\" src=\"C:\\S\\media\\img\\EXT_HTML.JPG\" name=html_ext1 >");
    const QString twelve = QStringLiteral("<IMG style=\"LEFT: 2px\" src=\"C:\\S\\media\\img\\EXT_HTML.JPG\" name=html_ext12 >");
    const QString cart = QStringLiteral("<IMG src=\"C:\\S\\media\\img\\cart.gif\" name=html_ext2 >");
    QString page = QStringLiteral("<BODY>") + twelve + cart + one + QStringLiteral("</BODY>");
    EXPECT_EQ(Remove_Ext_Html_Placeholder(page, 1), QStringLiteral("<BODY>") + twelve + cart + QStringLiteral("</BODY>"));
    // Number 2 here belongs only to a cart picture, not to an EXT_HTML.JPG placeholder, and the
    // page comes back unchanged.
    EXPECT_EQ(Remove_Ext_Html_Placeholder(page, 2), QStringLiteral("<BODY>") + twelve + cart + QStringLiteral("</BODY>"));
    EXPECT_EQ(Remove_Ext_Html_Placeholder(page, 12), QStringLiteral("<BODY>") + cart + QStringLiteral("</BODY>"));
}

// Fixture for the dialog tests, which inspect the blocks of the Products page; key is that page's
// key as blockFile takes it.
class BlocksTest : public test::ElementsFixture {
protected:
    const QString key = QStringLiteral("Products");

    BlocksTest()
    {
        // The placeholder picture and both cart pictures go from the test data into the system
        // media folder before any dialog runs; the tags checked below name these pictures.
        for (const char *name : {"EXT_HTML.JPG", "cart.gif", "add-to-cart.gif"})
            drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                      dataFile(QStringLiteral("Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
    }

    QString block(int n) const { return blockFile(site, key, n); }
    // Returns the whole tag, from its '<' to the next '>', that carries name=<name> followed by
    // '>' or a blank, and an empty string when there is none. Requiring that next character keeps
    // html_ext1 from matching html_ext12: in "<IMG src=a name=html_ext12 >" neither
    // "name=html_ext1>" nor "name=html_ext1 " occurs.
    QString tagOf(const QString &name) const
    {
        const QString h = html();
        const qsizetype at = h.indexOf(QStringLiteral("name=") + name + u'>');
        const qsizetype at2 = at >= 0 ? at : h.indexOf(QStringLiteral("name=") + name + u' ');
        if (at2 < 0)
            return {};
        // The nearest '<' before the name is the opening bracket of the tag that holds the
        // attribute.
        const qsizetype start = h.lastIndexOf(u'<', at2);
        return h.mid(start, h.indexOf(u'>', at2) - start + 1);
    }

    // The dialog as the user drives it.
    void withDialog(const std::function<void(frmHTML *)> &use)
    {
        // The handler runs when the named dialog opens modally and passes the dialog's result back
        // as the modal return code. It has to be in place before the menu item is triggered, since
        // that trigger opens the dialog.
        ui->onModal(QStringLiteral("frmHTML"), [use](QDialog *d) {
            use(static_cast<frmHTML *>(d));
            return d->result();
        });
        mnu_external_html_click();
    }
    void mnu_external_html_click() { form.mnu_external_html->trigger(); }
};

TEST_F(BlocksTest, NewBlocksGetPlaceholdersAndAChosenBlockIsUpdatedInPlace)
{
    // An empty text makes no block.
    withDialog([](frmHTML *d) { d->OKButton_Click(); });
    // OK with no text leaves the first block file unwritten.
    EXPECT_FALSE(files::fileExists(block(1)));

    withDialog([](frmHTML *d) {
        // On a page without blocks the script list is empty and the add choice hidden, so OK makes
        // block 1.
        EXPECT_EQ(d->cmbScript->count(), 0);
        EXPECT_TRUE(d->cmbAdd->isHidden());
        d->txtHtml->setPlainText(QStringLiteral("<b>one</b>\n<i>two lines</i>"));
        d->OKButton_Click();
    });
    // The block file gets CRLF line ends, one after the last line too: two typed lines joined by
    // "\n" become "<b>one</b>\r\n<i>two lines</i>\r\n".
    EXPECT_EQ(text(block(1)), QStringLiteral("<b>one</b>\r\n<i>two lines</i>\r\n"));
    const QString first = tagOf(QStringLiteral("html_ext1"));
    // The first placeholder stands at left 470, top 335, with z-index 12001.
    EXPECT_TRUE(first.contains(QStringLiteral("Z-INDEX: 12001; LEFT: 470px; POSITION: absolute; TOP: 335px"))) << first.toStdString();
    EXPECT_TRUE(first.contains(img + QStringLiteral("EXT_HTML.JPG")));
    // The page file itself already holds the placeholder, so OK also saved the page.
    EXPECT_TRUE(text(products).contains(QStringLiteral("html_ext1"))); // saved
    // The next block's picture is the one the website holds: it keeps its date
    // (Update Website sends what has a new one).
    const QString picture = drive.host(img + QStringLiteral("EXT_HTML.JPG"));
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The website's picture is set ten minutes back, so any rewrite of it while block 2 is
        // added would show as a newer modification time.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    const QDateTime dated = QFileInfo(picture).lastModified();

    withDialog([](frmHTML *d) {
        d->cmbAdd_Click();
        d->txtHtml->setPlainText(QStringLiteral("<p>second</p>"));
        d->OKButton_Click();
    });
    // An unchanged time means adding block 2 left the picture as it was.
    EXPECT_EQ(QFileInfo(picture).lastModified(), dated);
    // Opening shows the first block; OK on it updates it and adds nothing.
    withDialog([](frmHTML *d) {
        // With two blocks the dialog opens on the first one.
        EXPECT_EQ(d->cmbScript->count(), 2);
        EXPECT_EQ(d->cmbScript->currentText(), QStringLiteral("Script HTML 1"));
        // The text box shows "\n" line ends; the CRLF ends belong only to the file.
        EXPECT_EQ(d->txtHtml->toPlainText(), QStringLiteral("<b>one</b>\n<i>two lines</i>"));
        d->txtHtml->setPlainText(QStringLiteral("<b>changed</b>"));
        d->OKButton_Click();
    });
    // The chosen block 1 is rewritten, no block 3 appears, and block 2 keeps its placeholder.
    EXPECT_EQ(text(block(1)), QStringLiteral("<b>changed</b>\r\n"));
    EXPECT_FALSE(files::fileExists(block(3)));
    EXPECT_FALSE(tagOf(QStringLiteral("html_ext2")).isEmpty());

    // Delete takes the block and its placeholder; the page's unsaved work is saved first.
    form.DHTMLEdit1->setDocumentHTML(html().replace(QStringLiteral("Our products"), QStringLiteral("Our new products")));
    withDialog([](frmHTML *d) {
        // Picking block 2 by its caption and running the list's click handler loads that block's
        // text.
        d->cmbScript->setCurrentIndex(d->cmbScript->findText(QStringLiteral("Script HTML 2")));
        d->cmbScript_Click();
        EXPECT_EQ(d->txtHtml->toPlainText(), QStringLiteral("<p>second</p>"));
        // Delete clears the text box, and the Cancel that follows does not bring the block back.
        d->cmdDelete_Click();
        EXPECT_TRUE(d->txtHtml->toPlainText().isEmpty());
        d->CancelButton_Click();
    });
    EXPECT_FALSE(files::fileExists(block(2)));
    EXPECT_TRUE(tagOf(QStringLiteral("html_ext2")).isEmpty());
    EXPECT_FALSE(tagOf(QStringLiteral("html_ext1")).isEmpty());
    // The unsaved edit is still in the editor's page after the delete.
    EXPECT_TRUE(html().contains(QStringLiteral("Our new products")));
}

// Letters outside the western code page survive the block file and show again as typed.
TEST_F(BlocksTest, BlocksKeepLettersOutsideTheCodePage)
{
    // Ł and ź lie outside Windows-1252, ó and € inside it. "&#321;" is a character reference typed
    // as text, and it must come back as those characters, not as a letter.
    const QString typed = QStringLiteral("<p title=\"\u0141\u00F3d\u017A\">\u0141\u00F3d\u017A \u20AC 5 &#321;</p>");
    withDialog([&](frmHTML *d) {
        d->txtHtml->setPlainText(typed);
        d->OKButton_Click();
    });
    // A '?' among the file's bytes would mark a letter replaced when the block was written.
    EXPECT_FALSE(drive.bytes(block(1)).contains('?')) << drive.bytes(block(1)).toStdString();
    withDialog([&](frmHTML *d) {
        // Reopening shows exactly the typed text.
        EXPECT_EQ(d->txtHtml->toPlainText(), typed);
        d->CancelButton_Click();
    });
}

TEST_F(BlocksTest, CartButtonsBecomeBlocksWithTheirPictures)
{
    // The PayPal dialog gets an Add to Cart form and a View Cart link, and each becomes a block of
    // its own.
    ui->onModal(QStringLiteral("frmPayPal"), [](QDialog *d) {
        auto *dialog = static_cast<frmPayPal *>(d);
        dialog->txtAdd->setPlainText(QStringLiteral("<form action=\"https://example.com/cart\"><input type=submit value=Add></form>"));
        dialog->txtView->setPlainText(QStringLiteral("<a href=\"https://example.com/view\">View</a>"));
        dialog->OKButton_Click();
        return dialog->result();
    });
    form.mnu_ecommerce->trigger();
    const QString add = tagOf(QStringLiteral("html_ext1"));
    const QString view = tagOf(QStringLiteral("html_ext2"));
    // The Add button takes the first placeholder's place with add-to-cart.gif. View Cart becomes
    // block 2 at left 270, top 235, z-index 12002, with cart.gif.
    EXPECT_TRUE(add.contains(QStringLiteral("Z-INDEX: 12001; LEFT: 470px; POSITION: absolute; TOP: 335px"))) << add.toStdString();
    EXPECT_TRUE(add.contains(QStringLiteral("add-to-cart.gif")));
    EXPECT_TRUE(view.contains(QStringLiteral("Z-INDEX: 12002; LEFT: 270px; POSITION: absolute; TOP: 235px"))) << view.toStdString();
    EXPECT_TRUE(view.contains(QStringLiteral("cart.gif")));
    EXPECT_TRUE(text(block(2)).contains(QStringLiteral("example.com/view")));
    EXPECT_TRUE(text(products).contains(QStringLiteral("html_ext2")));

    // A View Cart button alone continues the numbers; blanks count as empty.
    ui->onModal(QStringLiteral("frmPayPal"), [](QDialog *d) {
        auto *dialog = static_cast<frmPayPal *>(d);
        // Blanks alone count as an empty Add text, so only the view link is stored, as block 3,
        // and no block 4 is made.
        dialog->txtAdd->setPlainText(QStringLiteral("   "));
        dialog->txtView->setPlainText(QStringLiteral("<a href=\"#\">View</a>"));
        dialog->OKButton_Click();
        return dialog->result();
    });
    form.mnu_ecommerce->trigger();
    EXPECT_TRUE(files::fileExists(block(3)));
    EXPECT_FALSE(files::fileExists(block(4)));
}

// Insert > External HTML and E-Commerce with PayPal offer their help, then open
// their windows on the page as it stands: nothing is saved first.
TEST_F(BlocksTest, TheInsertItemsOfferHelpThenOpenTheirWindowsWithoutASave)
{
    // The shell stub reports a live network for these help checks.
    shell->networkAlive = true;
    struct Case {
        QAction *item;
        const char *window;
        const char *helpPage;
    };
    // Each case pairs a menu item with the object name of the dialog it opens and the help page
    // that must be started before it.
    for (const Case &c : {Case{form.mnu_external_html, "frmHTML", "_4_Ext_HTML.htm"},
                          Case{form.mnu_ecommerce, "frmPayPal", "_4_e-commerce.htm"}}) {
        const QString window = QString::fromLatin1(c.window);
        const QByteArray saved = drive.bytes(products);
        // An unsaved edit, to show whether opening the dialog saves the page.
        form.DHTMLEdit1->setDocumentHTML(html().replace(QStringLiteral("Our products"), QStringLiteral("Unsaved")));
        const qsizetype helps = shell->started.size();
        bool helpFirst = false;
        ui->onModal(window, [&](QDialog *d) {
            // True only when exactly one process started before the dialog showed and its
            // arguments name this case's help page.
            helpFirst = shell->started.size() == helps + 1
                && shell->started.last().arguments.join(u' ').contains(QString::fromLatin1(c.helpPage));
            // Rejecting closes the dialog without acting.
            d->reject();
            return int(QDialog::Rejected);
        });
        const qsizetype modals = ui->modals().size();
        c.item->trigger();
        // Only this one dialog was shown.
        EXPECT_EQ(ui->modals().mid(modals), QStringList{window});
        EXPECT_TRUE(helpFirst) << c.window;
        // The same bytes on disk and the edit still in the editor show that nothing was saved.
        EXPECT_EQ(drive.bytes(products), saved) << c.window;
        EXPECT_TRUE(html().contains(QStringLiteral("Unsaved"))) << c.window;
    }
}

// With no address set, the first link opens nothing and says so in a box. Once the registry holds
// the buttons address, the second link opens exactly that address.
TEST_F(BlocksTest, PayPalLinksOpenOnlyTheAddressesTheSettingsHold)
{
    frmPayPal dialog;
    dialog.Label6_Click();
    EXPECT_TRUE(shell->opened.isEmpty());
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("No web address is set")));
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), kPayPalButtonsSetting,
                          QStringLiteral("https://www.example.com/buttons"));
    dialog.Label7_Click();
    EXPECT_EQ(shell->opened, QStringList{QStringLiteral("https://www.example.com/buttons")});
}

} // namespace

// The user's script and style reach the visitor of the published copy with
// their letters, not as character references.
TEST_F(BlocksTest, ScriptsAndStylesOfABlockShowTheirLettersToVisitors)
{
    // The web engine is prepared before the visitor's browser is made.
    test::prepareWebEngine();
    withDialog([](frmHTML *d) {
        // The letters stand in a script string, a style content and a title attribute. In script
        // and style, character references are not decoded, so a reference there would reach the
        // visitor as literal text.
        d->txtHtml->setPlainText(QStringLiteral("<script>alert(\"Poznań\");</script>\n"
                                                "<style>#w:after{content:\"ń\"}</style><span id=w title=\"Łódź\">Poznań</span>"));
        d->OKButton_Click();
    });
    ASSERT_TRUE(text(products).contains(QStringLiteral("html_ext1")));
    // Staging copy of the site named Shop, holding the published Products.htm.
    const QString copy = test::stagingCopy(site, QStringLiteral("Shop"));
    ASSERT_FALSE(copy.isEmpty());
    // No '?' stands in the published page for a letter lost in writing.
    EXPECT_FALSE(files::readAllText(copy + QStringLiteral("Products.htm")).contains(u'?'));

    test::CopyVisitor visitor(drive.host(copy));
    ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
    // Waits for the script's alert, which shows that the script ran.
    ASSERT_TRUE(test::waitFor([&] { return !visitor.alerts.isEmpty(); }));
    EXPECT_EQ(visitor.alerts, QStringList{QStringLiteral("Poznań")});
    EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('w').textContent")).toString(), QStringLiteral("Poznań"));
    EXPECT_EQ(visitor.js(QStringLiteral("document.getElementById('w').title")).toString(), QStringLiteral("Łódź"));
    // The computed content of the :after pseudo-element is reported with its quotes.
    EXPECT_EQ(visitor.js(QStringLiteral("getComputedStyle(document.getElementById('w'), ':after').content")).toString(),
              QStringLiteral("\"ń\""));
}
