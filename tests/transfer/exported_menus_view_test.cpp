// Both kinds of menu made in the editor, the website exported three ways, and
// each exported copy opened as a visitor would: every menu item must reach the
// page of the copy, under the name the copy gives it.
#include "menus/menu_builder_fixture.h"
#include "menus/menu_view_support.h"

#include "editor/page_save.h"
#include "exported_copy_support.h"
#include "menus/menu_vertical_support.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/rename_page.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace veld;
using test::waitFor;

namespace {

// Each test builds a menu in the editor, exports the site and clicks the menu in the copy. The
// fixture supplies site, siteName, img, drive, ui and form.
class ExportedMenusTest : public test::MenuBuilderFixture {
protected:
    // The web engine is prepared before any test opens an offscreen visitor.
    void SetUp() override { test::prepareWebEngine(); }

    // The publishing copy, the release folder and the CD image's website.
    QStringList exportedCopies()
    {
        // The three exports are returned in a fixed order. Each helper returns an empty string
        // when its export fails, so the callers assert that the copy is not empty before opening
        // it.
        return {test::stagingCopy(site, siteName),
                test::exportCopy(site, siteName, ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_Shop")),
                test::exportCopy(site, siteName, ExportVariant::cdImage(), QStringLiteral("C:\\Vantomar_Folder\\CD_Shop"))};
    }

    // The visitor's last navigation reached the file of the copy.
    void expectReached(const test::CopyVisitor &visitor, const QString &copy, const QString &file)
    {
        // This check guards the call to last(), which needs a list with at least one item.
        ASSERT_FALSE(visitor.navigations.isEmpty());
        const QString reached = visitor.navigations.last().toLocalFile();
        // Both paths are cleaned so that separators and "." parts do not matter. They are compared
        // as std::string, so a failure prints both paths.
        EXPECT_EQ(QDir::cleanPath(reached).toStdString(), QDir::cleanPath(drive.host(copy) + u'/' + file).toStdString());
        EXPECT_TRUE(QFile::exists(reached)) << reached.toStdString();
    }
};

} // namespace

TEST_F(ExportedMenusTest, CascadeMenuItemsReachTheCopysPages)
{
    createDesignedMenu();
    // Any message box raised while the menu was made would show up here; its text is printed.
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_TRUE(Salvataggio_Doc_Cor()) << ui->boxTexts().join(u'|').toStdString();

    // Łódź checks that a name outside ASCII still reaches its page once the copy has renamed its
    // file.
    const struct {
        const char *top;
        const char *sub; // "" for the button itself
        QString file;
    } targets[] = {
        {"Home", "", QStringLiteral("index.htm")},
        {"Shop", "Our books", QStringLiteral("Books.htm")},
        {"Info", "Łódź office", QString::fromUtf8("Łódź.htm")},
    };
    for (const QString &copy : exportedCopies()) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        // A new visitor is made for each copy, so its guard blocks everything outside that one
        // copy.
        test::CopyVisitor visitor(drive.host(copy));
        for (const auto &t : targets) {
            SCOPED_TRACE(std::string(t.top) + " / " + t.sub);
            // Products.htm is reopened for every target, so each click starts from the same page
            // with the menu closed.
            ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("Products.htm"))));
            const QPoint at = test::cascadeItemPoint(visitor.view.focusProxy(), visitor.page(), QString::fromUtf8(t.top),
                                                     QString::fromUtf8(t.sub));
            // A negative x means the item was not found. The page text is printed to show what the
            // copy holds.
            ASSERT_GE(at.x(), 0) << files::readAllText(copy + QStringLiteral("Products.htm")).toStdString();
            // The list is cleared just before the click, so the wait below can only see the
            // navigation the click caused.
            visitor.navigations.clear();
            QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, at);
            ASSERT_TRUE(waitFor([&] { return !visitor.navigations.isEmpty(); }));
            expectReached(visitor, copy, t.file);
        }
    }
}

// A page renamed after the menu was made, then the menu managed again: every
// item still leads to a page of the website, and in the release folder.
TEST_F(ExportedMenusTest, ARenamedPageKeepsItsMenuItemsThroughTheNextManagement)
{
    createDesignedMenu();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    open(site + QStringLiteral("§_4_Contacts.htm"));
    // The handler must be registered before the rename command, because the command opens the
    // dialog modally. It supplies the new name "Contact Us".
    ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
        dialog->Text1->setText(QStringLiteral("Contact Us"));
        dialog->OKButton_Click();
        return dialog->result();
    });
    mnu_rinomina_pagina_Click();
    ASSERT_TRUE(files::fileExists(site + QStringLiteral("§_4_Contact Us.htm"))) << ui->boxTexts().join(u'|').toStdString();
    // The menu manager dialog is confirmed without changes, so the menu files are written again
    // from the renamed page.
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [](QDialog *d) {
        auto *menu = static_cast<frmMenuOrizzont *>(d);
        menu->OKButton_Click();
        return menu->result();
    });
    mnu_management_menu_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    // Every page the menu files name is there.
    static const QRegularExpression items(QStringLiteral("this\\.url[0-9_]+ = '([^']*)';"));
    // MultilineOption lets ^ and $ match at each line of reference.js. The "\r" is removed below
    // so that $ matches at the end of each line.
    static const QRegularExpression settings(QStringLiteral("^(?:txtLink\\d|List\\d+_\\d+) = (.+)$"),
                                             QRegularExpression::MultilineOption);
    const std::pair<QString, const QRegularExpression *> menuFiles[] = {
        {img + QStringLiteral("menu_items.js"), &items}, {img + QStringLiteral("reference.js"), &settings}};
    QStringList named;
    for (const auto &[file, link] : menuFiles) {
        const QString text = files::readAllText(file).remove(u'\r');
        for (auto it = link->globalMatch(text); it.hasNext();) {
            // Each captured value is decoded by menuTextFromFile before it is compared with the
            // site's file names.
            const QString page = menuTextFromFile(it.next().captured(1));
            if (page.isEmpty() || page.contains(u':') || page.startsWith(QStringLiteral("www.")))
                continue;
            named << page;
            EXPECT_TRUE(files::fileExists(site + page)) << file.toStdString() << ": " << page.toStdString();
        }
    }
    EXPECT_TRUE(named.contains(QStringLiteral("_4_Contact Us.htm"))) << named.join(u'|').toStdString();
    // After the second management, the menu files name only the new file and not the old one.
    EXPECT_FALSE(named.contains(QStringLiteral("_4_Contacts.htm"))) << named.join(u'|').toStdString();

    // The visitor of the release folder reaches the page from the menu.
    const QString release =
        test::exportCopy(site, siteName, ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_Shop"));
    ASSERT_FALSE(release.isEmpty());
    test::CopyVisitor visitor(drive.host(release));
    ASSERT_TRUE(visitor.open(drive.host(release + QStringLiteral("Products.htm"))));
    const QPoint at =
        test::cascadeItemPoint(visitor.view.focusProxy(), visitor.page(), QStringLiteral("Info"), QStringLiteral("Contact Us"));
    // On failure the copy's menu_items.js is printed, since that file holds the item links.
    ASSERT_GE(at.x(), 0) << files::readAllText(release + QStringLiteral("media\\img\\menu_items.js")).toStdString();
    visitor.navigations.clear();
    QTest::mouseClick(visitor.view.focusProxy(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitFor([&] { return !visitor.navigations.isEmpty(); }));
    const QString reached = visitor.navigations.last().toLocalFile();
    EXPECT_TRUE(QFile::exists(reached)) << reached.toStdString();
    // Only the start of the name is checked, so any exported form of "Contact Us" passes.
    EXPECT_TRUE(QFileInfo(reached).fileName().startsWith(QStringLiteral("Contact"))) << reached.toStdString();
}

TEST_F(ExportedMenusTest, VerticalMenuItemsReachTheCopysPages)
{
    // The vertical menu needs buildmenu.js and its pictures in the system folder, so they are
    // copied from the source data.
    files::makeFolder(Vantomar_System + QStringLiteral("media\\JavaScript"));
    drive.put(Vantomar_System + QStringLiteral("media\\JavaScript\\buildmenu.js"),
              test::sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/JavaScript/buildmenu.js")));
    for (const char *name : {"menuvert.gif", "subMenu.gif", "onePixel.gif"})
        drive.put(Vantomar_System + QStringLiteral("media\\img\\") + QString::fromLatin1(name),
                  test::sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/img/") + QString::fromLatin1(name)));
    open(site + QStringLiteral("çindex.htm"));
    {
        frmMenuVertical d(&form);
        // "Shop" has no link of its own; Books and Łódź carry links.
        test::fillVerticalMenu(d, *ui,
                               {{QStringLiteral("Home"), QStringLiteral("index.htm")},
                                {QStringLiteral("Shop"), QString()},
                                {QStringLiteral("Books"), QStringLiteral("_4_Books.htm")},
                                {QString::fromUtf8("Łódź office"), QString::fromUtf8("_4_Łódź.htm")}},
                               {2, 3});
        d.cmdConferma_Click();
        ASSERT_EQ(d.result(), int(QDialog::Accepted)) << ui->boxTexts().join(u'|').toStdString();
    }

    // The caption is quoted by encoding a one-element JSON array and cutting off the brackets, so
    // quotes and non-ASCII letters are escaped. For example, "Shop" becomes ["Shop"], which
    // becomes "Shop".
    const auto linkOf = [](const QString &caption) {
        return QStringLiteral("Array.from(document.querySelectorAll('#menuHolder a')).filter(function(l){"
                              "return l.textContent==%1;})[0]")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{caption}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
    };
    const struct {
        QString caption;
        QString file;
    } targets[] = {{QStringLiteral("Books"), QStringLiteral("Books.htm")},
                   {QString::fromUtf8("Łódź office"), QString::fromUtf8("Łódź.htm")}};
    for (const QString &copy : exportedCopies()) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        test::CopyVisitor visitor(drive.host(copy));
        for (const auto &t : targets) {
            SCOPED_TRACE(t.file.toStdString());
            ASSERT_TRUE(visitor.open(drive.host(copy + QStringLiteral("index.htm"))));
            // The menu is built by a script after the page loads, so the test waits until a Shop
            // link exists.
            ASSERT_TRUE(waitFor([&] { return visitor.js(QStringLiteral("!!") + linkOf(QStringLiteral("Shop"))).toBool(); }))
                << files::readAllText(copy + QStringLiteral("index.htm")).toStdString();
            visitor.js(linkOf(QStringLiteral("Shop")) + QStringLiteral(".click()"));
            // The list is cleared after Shop is clicked, so only the navigation from the item
            // click is checked.
            visitor.navigations.clear();
            visitor.js(linkOf(t.caption) + QStringLiteral(".click()"));
            ASSERT_TRUE(waitFor([&] { return !visitor.navigations.isEmpty(); }));
            expectReached(visitor, copy, t.file);
        }
    }
}
