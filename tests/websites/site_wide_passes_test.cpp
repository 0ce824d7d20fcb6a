// Every site-wide pass runs the same check before it writes: a page that
// cannot be written is found, left as it was and listed at the end, and the
// other pages take the change.
#include "editor/page_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_inserisci_imm.h"
#include "elements/geometry_commands.h"
#include "elements/repeat_commands.h"
#include "menus/menu_propagation.h"
#include "pages/rename_page.h"
#include "websites/rename_website_pages.h"

#include <functional>

using namespace veld;

namespace {

// Fixture that builds a small site on the test drive before each pass; every pass in the table
// below gets a fresh copy from freshSite.
class SiteWidePassTest : public test::PageFixture {
protected:
    // Three pages, each a twin and a published copy that link to page A and
    // carry the menu placeholder; a logo on A, which is open.
    void freshSite()
    {
        // Empties the site folder first, so each pass starts from the same files and not from what
        // the previous pass wrote, renamed or left read-only.
        for (const QString &name : files::list(site))
            files::deleteFile(site + name);
        // %1 takes the page's name and %2 an extra element, so every page holds the green
        // background, the link to _4_A.htm and the picture named me1.
        const QString body = QStringLiteral(
            "<HTML><HEAD><TITLE>Shop - %1</TITLE></HEAD><BODY bgcolor=\"#00ff00\"><P>Shop %1</P>"
            "<A href=\"_4_A.htm\">A</A>"
            "<IMG style=\"Z-INDEX: 9; LEFT: 0px; POSITION: absolute; TOP: 60px\" "
            "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\cascade-menu.jpg\" name=me1>%2</BODY></HTML>");
        // The picture named mc1 goes only on page A; the "logo reproduced" pass selects it there
        // and copies it to the other pages.
        const QString logo = QStringLiteral("<IMG style=\"Z-INDEX: 10; LEFT: 5px; POSITION: absolute; TOP: 5px\" "
                                            "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\logo.gif\" name=mc1>");
        for (const char *name : {"A", "B", "C"}) {
            const QString n = QString::fromLatin1(name);
            // B and C get an empty string in %2, so only the two copies of A carry mc1.
            const QString extra = n == QStringLiteral("A") ? logo : QString();
            // Each page exists twice with the same body: under the "§_4_" name and under the plain
            // "_4_" name, and rows below lock one form or the other.
            page(site + QStringLiteral("§_4_") + n + QStringLiteral(".htm"), body.arg(n, extra));
            page(site + QStringLiteral("_4_") + n + QStringLiteral(".htm"), body.arg(n, extra));
        }
        // The home page is also written in two copies, titled "Home" and without the logo.
        page(site + QStringLiteral("çindex.htm"), body.arg(QStringLiteral("Home"), QString()));
        page(site + QStringLiteral("index.htm"), body.arg(QStringLiteral("Home"), QString()));
        // The passes run with this page open, which is where the logo pass finds mc1 to select.
        open(site + QStringLiteral("§_4_A.htm"));
        // The open page is saved before any pass; the assert stops the test there, since a failed
        // save would make the later byte checks meaningless.
        ASSERT_TRUE(Salvataggio_Doc_Cor());
    }
};

TEST_F(SiteWidePassTest, EveryPassLeavesAPageItCannotWriteOutAndListsIt)
{
    // One row per pass: how to run it, which page is locked, which page must take the change and
    // what the closing list starts with.
    const struct {
        const char *pass;
        std::function<void(test::ScriptedUi &)> run;
        const char *locked;  // the page made read-only before the pass
        const char *witness; // a page that takes the change
        QString change;      // what the witness holds afterwards
        QString header;      // the list's first line
    } passes[] = {
        {"website background",
         [](test::ScriptedUi &u) {
             // Queues Yes for the confirmation box the pass asks.
             u.answer(mb::Yes);
             // The colour dialog is answered in place: red is chosen, bConferma set and the dialog
             // accepted, so the witness must end up with bgcolor "#FF0000".
             u.onModal(QStringLiteral("Frm_Inserisci_Imm"), [](QDialog *d) {
                 static_cast<Frm_Inserisci_Imm *>(d)->sForeColor = QStringLiteral("#FF0000");
                 bConferma = true;
                 d->accept();
                 return int(QDialog::Accepted);
             });
             mnu_sfondo_prog_Click();
         },
         "§_4_B.htm", "§_4_C.htm", QStringLiteral("bgcolor=\"#FF0000\""),
         QStringLiteral("These pages could not be changed and keep their background:")},
        {"logo reproduced",
         [this](test::ScriptedUi &u) {
             // The logo must be the selected element before the pass runs; the witness is then
             // expected to hold a copy named mr1.
             ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
             u.answer(mb::Yes);
             mnu_riproduci_marchio_Click();
         },
         "_4_B.htm", "_4_C.htm", QStringLiteral("name=mr1"), SkippedPages::kDefaultHeader},
        {"menu put on the pages", [](test::ScriptedUi &) { Propagate_Menu_Conversion(false); }, "_4_B.htm", "_4_C.htm",
         QStringLiteral("caricamy(0)"), QStringLiteral("The menu could not be put on these pages:")},
        {"page renamed",
         [](test::ScriptedUi &) {
             QString name = QStringLiteral("Music");
             Rename_Page(name);
         },
         "§_4_B.htm", "§_4_C.htm", QStringLiteral("_4_Music.htm"),
         QStringLiteral("These files still name the page as it was called before, because they could not be changed:")},
        {"website renamed",
         [this](test::ScriptedUi &) { Rename_Website_Pages(site, QStringLiteral("Shop"), QStringLiteral("Store")); },
         "_4_B.htm", "_4_C.htm", QStringLiteral("Store C"),
         QStringLiteral("These pages of the new Website keep the old name, because they could not be changed:")},
    };
    // Each pass gets a fresh site with exactly one locked page, and all checks run per pass under
    // its trace name.
    for (const auto &p : passes) {
        SCOPED_TRACE(p.pass);
        freshSite();
        const QString locked = site + QString::fromUtf8(p.locked);
        files::setReadOnly(locked);
        // The bytes are taken after the lock, so the check below proves the pass left the locked
        // page untouched byte for byte.
        const QByteArray kept = drive.bytes(locked);
        p.run(*ui);
        EXPECT_EQ(drive.bytes(locked), kept);
        // On failure the witness's whole text is printed.
        EXPECT_TRUE(text(site + QString::fromUtf8(p.witness)).contains(p.change))
            << text(site + QString::fromUtf8(p.witness)).toStdString();
        // Stops here if no box was shown, so last() is never called on an empty list.
        ASSERT_FALSE(ui->boxTexts().isEmpty());
        // The list is the last box: the header, CRLF, then the locked page's name and its cause,
        // e.g. "…keep their background:\r\n§_4_B.htm: the file is read-only".
        EXPECT_EQ(ui->boxTexts().last(), p.header + QStringLiteral("\r\n") + QString::fromUtf8(p.locked)
                                             + QStringLiteral(": the file is read-only"));
        // The form must be usable again once the pass is done.
        EXPECT_TRUE(form.isEnabled());
        // The lock is lifted so the next freshSite can delete the page.
        files::setArchiveOnly(locked);
    }
}

} // namespace
