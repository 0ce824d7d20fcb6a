// The catalogue's template with a vertical menu, made into a website as a new
// user makes one: the menu's editor is offered and changes the menu, and the
// menu leads to every page in Browse mode and in the release folder.
#include "websites_fixture.h"

#include "editor/modes.h"
#include "menus/frm_menu_vertical.h"
#include "menus/menu_view_support.h"
#include "pages/frm_tree.h"
#include "pages/tree_panel.h"
#include "platform/browser/web_browser.h"
#include "platform/views/browser_view.h"
#include "platform/website_probe.h"
#include "transfer/exported_copy_support.h"
#include "websites/catalog.h"
#include "websites/save_website_as.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace veld;
using test::waitFor;

namespace {

const QString kMenuLinks = QStringLiteral("#menuHolder a");

class VerticalMenuTemplateTest : public test::WebsitesFixture {
protected:
    void SetUp() override { test::prepareWebEngine(); }

    VerticalMenuTemplateTest() { shell->networkAlive = true; }

    // File > Morvane templates Catalog, the template opened, then Create New
    // Website from Morvane under the name given.
    void makeFromTemplate(const QString &folder, const QString &name)
    {
        mnu_catalogo_Click();
        QCoreApplication::processEvents();
        form->WebBrowser1->Navigate(Install_Root + folder + QStringLiteral("\\index.htm"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ui->onModal(QStringLiteral("Frm_Nuovo"), [name](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuovo *>(d);
            dialog->Nome_Website->setText(name);
            dialog->OKButton_Click();
            return dialog->result();
        });
        salva_con_nome_Click();
        ASSERT_TRUE(bConferma) << lastBox().toStdString();
    }

    // Clicks the menu entry shown as caption, opening the entry above it first
    // when it stands in a submenu; false when it does not show.
    static bool clickEntry(QWidget *view, QWebEnginePage *page, const QString &parent, const QString &caption)
    {
        if (!parent.isEmpty()) {
            if (!waitFor([&] { return test::centreOf(page, kMenuLinks, parent).x() >= 0; }))
                return false;
            QTest::mouseClick(view, Qt::LeftButton, {}, test::centreOf(page, kMenuLinks, parent));
        }
        if (!waitFor([&] { return test::centreOf(page, kMenuLinks, caption).x() >= 0; }))
            return false;
        QTest::mouseClick(view, Qt::LeftButton, {}, test::centreOf(page, kMenuLinks, caption));
        return true;
    }
};

} // namespace

TEST_F(VerticalMenuTemplateTest, NewWebsiteOffersTheMenuEditorAndItsMenuLeadsToEachPage)
{
    makeFromTemplate(QStringLiteral("_M-V_0153"), QStringLiteral("Green Hills"));
    const QString site = this->site(QStringLiteral("Green Hills"));

    // The command is offered beside the site tree, and in the floating tree.
    ASSERT_TRUE(form->cmdUpdateMenu->isVisibleTo(form.get()));
    EXPECT_TRUE(form->cmdUpdateMenu->isEnabled());
    EXPECT_TRUE(form->Command1->geometry().bottom() <= form->cmdUpdateMenu->geometry().top());
    EXPECT_TRUE(form->cmdUpdateMenu->geometry().bottom() <= form->Tree1->geometry().top());

    // The editor shows the menu and changes it: the last entry gets a caption of its own.
    QStringList listed;
    ui->onModal(QStringLiteral("frmMenuVertical"), [&listed](QDialog *d) {
        auto *editor = static_cast<frmMenuVertical *>(d);
        for (int row = 0; row < editor->lstMenu->count(); ++row)
            listed << editor->lstMenu->item(row)->text();
        EXPECT_EQ(editor->cmdConferma->text(), QStringLiteral("Update"));
        editor->lstMenu->setCurrentRow(editor->lstMenu->count() - 1);
        editor->lstMenu_Click();
        editor->cmdDelete_Click();
        editor->txtCaption->setText(QStringLiteral("Write to us"));
        editor->txtToolTipText->setText(QStringLiteral("How to book a room"));
        editor->txtLink->setText(QStringLiteral("_4_Contacts.htm"));
        editor->cmdAdd_Click();
        editor->cmdConferma_Click();
        return editor->result();
    });
    form->cmdUpdateMenu->click();
    EXPECT_EQ(listed, QStringList({QStringLiteral("Home"), QStringLiteral("The House"), QStringLiteral("....Rooms"),
                                   QStringLiteral("....Prices"), QStringLiteral("Contacts")}));
    ASSERT_TRUE(ui->boxes().isEmpty()) << lastBox().toStdString();
    const QString items = files::readAllText(site + QStringLiteral("media\\img\\menuitem.js"));
    EXPECT_TRUE(items.contains(QStringLiteral("\"Write to us\""))) << items.toStdString();
    EXPECT_FALSE(items.contains(QStringLiteral("\"Contacts\""))) << items.toStdString();

    // The floating tree shows the menu as changed, with the same command.
    cmdEspandi_Click();
    frmTree &floating = frmTree::instance();
    EXPECT_TRUE(floating.cmdUpdateMenu->isVisibleTo(&floating));
    EXPECT_FALSE(form->cmdUpdateMenu->isVisibleTo(form.get()));
    EXPECT_FALSE(floating.Tree1->findItems(QStringLiteral("Write to us"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    frmTree_cmdEspandi_Click();

    const struct {
        const char *parent;
        const char *caption;
        const char *page;     // in the website
        const char *released; // in the release folder
    } entries[] = {
        {"", "Home", "index.htm", "index.htm"},
        {"The House", "Rooms", "_4_Rooms.htm", "Rooms.htm"},
        {"The House", "Prices", "_4_Prices.htm", "Prices.htm"},
        {"", "Write to us", "_4_Contacts.htm", "Contacts.htm"},
    };

    // Browse mode: each entry shows its page.
    {
        BrowserView view(form->centralWidget());
        view.attach(form->WebBrowser1);
        form->show();
        view.resize(1000, 700);
        pBrowse_Click();
        for (const auto &e : entries) {
            SCOPED_TRACE(e.caption);
            // Each step waits for a load of its own: the page shown may be the one asked for already.
            QSignalSpy loads(&view, &QWebEngineView::loadFinished);
            form->WebBrowser1->Navigate(site + QStringLiteral("index.htm"));
            ASSERT_TRUE(waitFor([&] {
                return !loads.isEmpty() && view.url().fileName() == QStringLiteral("index.htm") && test::pageComplete(view.page());
            }));
            loads.clear();
            ASSERT_TRUE(clickEntry(view.focusProxy(), view.page(), QString::fromLatin1(e.parent), QString::fromLatin1(e.caption)))
                << files::readAllText(site + QStringLiteral("index.htm")).toStdString();
            const QString page = QString::fromLatin1(e.page);
            EXPECT_TRUE(waitFor([&] {
                return !loads.isEmpty() && view.url().fileName() == page && test::pageComplete(view.page())
                    && test::runScript(view.page(), QStringLiteral("document.images.length")).toInt() > 0;
            })) << view.url().toString().toStdString();
            EXPECT_EQ(form->WebBrowser1->LocationURL(), QString(site + page).replace(u' ', QStringLiteral("%20")));
        }
    }

    // The release folder, opened in a visitor's browser.
    const QString release =
        test::exportCopy(site, QStringLiteral("Green Hills"), ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_Hills"));
    ASSERT_FALSE(release.isEmpty());
    test::CopyVisitor visitor(drive.host(release));
    for (const auto &e : entries) {
        SCOPED_TRACE(e.caption);
        ASSERT_TRUE(visitor.open(drive.host(release + QStringLiteral("index.htm"))));
        visitor.navigations.clear();
        ASSERT_TRUE(clickEntry(visitor.view.focusProxy(), visitor.page(), QString::fromLatin1(e.parent),
                               QString::fromLatin1(e.caption)));
        ASSERT_TRUE(waitFor([&] { return !visitor.navigations.isEmpty(); }));
        const QString reached = visitor.navigations.last().toLocalFile();
        EXPECT_EQ(QFileInfo(reached).fileName().toStdString(), e.released);
        EXPECT_TRUE(QFile::exists(reached)) << reached.toStdString();
    }
}
