// Every menu item and toolbar button of the main window, clicked by a user who
// backs out of every question, must do something the user can see: a box, a
// window, a dialog, a changed page, file, mode or setting. An item connected to
// nothing fails here by name.
#include "websites/new_website.h"
#include "websites/open_website.h"
#include "websites_fixture.h"
#include "command_walk.h"

#include "common/help.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/command_tables.h"
#include "editor/modes.h"
#include "pages/frm_tree.h"
#include "pages/site_tree.h"
#include "pages/tree_panel.h"
#include "platform/browser/web_browser.h"
#include "platform/settings/registry_store.h"
#include "platform/ui/help_parameters_parse.h"
#include "platform/views/qt_ui_services.h"
#include "support/text_fit.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace veld;

namespace {

using test::Clickable;
using test::Pointing;
using test::pointingName;

// Items whose own rules show nothing in that state, though they stay enabled:
// Image Caption acts on a selected picture only.
bool silentByRule(const QString &label, Pointing pointing)
{
    return pointing != Pointing::Picture && label == QStringLiteral("Insert > Text > Image Caption");
}

class CommandWalkTest : public test::CommandWalkFixture,
                        public ::testing::WithParamInterface<Pointing> {
protected:
    // Everything a click could change that the user would notice, one line each.
    QStringList observe() const
    {
        QStringList seen;
        const test::ScriptedUi &u = *ui;
        seen << QStringLiteral("boxes %1 modals %2 files %3 folders %4 colours %5 fonts %6 prints %7")
                    .arg(u.boxes().size()).arg(u.modals().size()).arg(u.fileRequests().size())
                    .arg(u.folderRequests().size()).arg(u.colorRequests()).arg(u.fontRequests())
                    .arg(u.printed().size());
        seen << QStringLiteral("shell %1 %2 %3")
                    .arg(shell->opened.size()).arg(shell->started.size()).arg(shell->refused.size());
        seen << QStringLiteral("program end %1").arg(endRequests);
        EditingSurface *surface = form->DHTMLEdit1;
        seen << QStringLiteral("page ") + surface->CurrentDocumentPath()
                    + QString::fromLatin1(QCryptographicHash::hash(surface->DocumentHTML().toUtf8(),
                                                                   QCryptographicHash::Md5).toHex());
        // Latches and what Undo would take back.
        for (int command : {decmd::UNDO, decmd::LOCK_ELEMENT, decmd::BOLD, decmd::ITALIC,
                            decmd::JUSTIFYLEFT, decmd::JUSTIFYCENTER, decmd::JUSTIFYRIGHT})
            seen << QStringLiteral("status %1 %2").arg(command).arg(surface->QueryStatus(command));
        const HtmlSelection selection = surface->DOM().selection();
        seen << QStringLiteral("selection ") + selection.type() + QLatin1Char(' ')
                    + selection.createRange().text();
        seen << QStringLiteral("browser %1 ").arg(form->WebBrowser1->Visible())
                    + form->WebBrowser1->LocationURL();
        seen << QStringLiteral("surface %1").arg(form->surfaceVisible());
        seen << QStringLiteral("window ") + form->windowTitle() + QLatin1Char('|') + form->Titolo->text()
                    + QLatin1Char('|') + sPercorsoSito;
        for (int i = 1; i <= 4; ++i)
            seen << QStringLiteral("panel %1 ").arg(i) + form->StatusBar1->panelText(i);
        seen << QStringLiteral("tree %1 %2 ").arg(form->Tree1->isHidden()).arg(treeNodes(form->Tree1).size())
                    + (form->Tree1->currentItem() ? form->Tree1->currentItem()->text(0) : QString());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible())
                seen << QStringLiteral("shown ") + QString::fromLatin1(w->metaObject()->className())
                            + QLatin1Char(' ') + w->windowTitle();
        seen << QStringLiteral("clipboard ") + QApplication::clipboard()->text();
        QString checked;
        for (QAction *a : form->findChildren<QAction *>())
            if (a->isCheckable() && a->isChecked())
                checked += a->objectName() + QLatin1Char(' ');
        seen << QStringLiteral("checked ") + checked;
        QCryptographicHash files(QCryptographicHash::Md5);
        const auto all = tree(QStringLiteral("C:\\"));
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            files.addData(it.key().toUtf8());
            files.addData(it.value());
        }
        seen << QStringLiteral("drive %1 ").arg(all.size()) + QString::fromLatin1(files.result().toHex());
        QFile settings(drive.root() + QStringLiteral("/registry.ini"));
        settings.open(QIODevice::ReadOnly);
        seen << QStringLiteral("settings ") + QString::fromUtf8(settings.readAll());
        return seen;
    }
};

TEST_P(CommandWalkTest, EveryEnabledItemAndButtonDoesSomethingTheUserSees)
{
    const Pointing pointing = GetParam();
    QStringList silent, unavailable;
    int clicked = 0;
    const QList<Clickable> all = test::clickables(*form);
    ASSERT_FALSE(all.isEmpty());
    for (const Clickable &c : all) {
        ready(pointing, c);
        if (HasFatalFailure())
            return;
        const QStringList before = observe();
        const qsizetype boxesBefore = ui->boxTexts().size();
        bool clicked_ = false;
        try {
            clicked_ = click(c);
        } catch (const std::exception &e) {
            // A command must report its failures itself; one escaping it would end the program.
            ADD_FAILURE() << c.label.toStdString() << " let a failure escape: " << e.what();
            continue;
        }
        if (!clicked_)
            continue;
        ++clicked;
        if (observe() == before && !silentByRule(c.label, pointing))
            silent << c.label;
        for (const QString &box : ui->boxTexts().mid(boxesBefore))
            if (box.endsWith(QStringLiteral(" is not available yet.")))
                unavailable << c.label + QStringLiteral(": ") + box;
    }
    EXPECT_GT(clicked, 0);
    EXPECT_TRUE(silent.isEmpty()) << "items that do nothing when clicked with the "
                                  << pointingName(pointing) << " in the page:\n  "
                                  << silent.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(unavailable.isEmpty()) << "items that say they are not available:\n  "
                                       << unavailable.join(QStringLiteral("\n  ")).toStdString();
}

// Every topic of automatic help that an item shows is one that Help > Disable
// Automatic Help switches off, and once it is off no item starts the help viewer.
TEST_P(CommandWalkTest, AutomaticHelpOfEveryItemFollowsTheHelpSwitch)
{
    const Pointing pointing = GetParam();
    shell->networkAlive = true;
    mnu_enable_help_Click();
    const QStringList on = automaticHelpShown(pointing);
    // What the switch wrote, read back from the settings: each topic shown is off.
    mnu_disable_help_Click();
    QStringList unswitchable;
    for (const QString &item : on)
        if (Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                 item.section(QStringLiteral(": "), -1), QString())
            != QLatin1String("0"))
            unswitchable << item;
    EXPECT_TRUE(unswitchable.isEmpty()) << "help topics the switch does not reach:\n  "
                                        << unswitchable.join(QStringLiteral("\n  ")).toStdString();
    // The walk reaches the commands whose help once stayed on.
    if (pointing == Pointing::Text) {
        for (const char *topic : {"Link to Popup", "Cascade Menu Management", "Protected Area Management",
                                  "External HTML", "E-Commerce with PayPal"})
            EXPECT_TRUE(on.join(u'|').contains(QStringLiteral(": ") + QString::fromLatin1(topic))) << topic;
    }

    mnu_disable_help_Click();
    EXPECT_TRUE(helpMenuState().enableAutomaticHelp);
    EXPECT_FALSE(helpMenuState().disableAutomaticHelp);
    const QStringList off = automaticHelpShown(pointing);
    EXPECT_TRUE(off.isEmpty()) << "automatic help shown while switched off:\n  "
                               << off.join(QStringLiteral("\n  ")).toStdString();
}

// Every window, dialog and message box an item shows, shown as the program
// shows it, has room for its whole title and for every text it holds.
TEST_P(CommandWalkTest, EveryWindowAndBoxAnItemShowsShowsItsWholeText)
{
    QStringList cut;
    QString item;
    QSet<QString> seen;
    const auto check = [&](QWidget *window, const QString &what) {
        window->show();
        QCoreApplication::processEvents();
        for (const QString &text : test::cutTexts(window)) {
            const QString line = what + QStringLiteral(": ") + text;
            if (!seen.contains(line))
                cut << item + QStringLiteral(": ") + line;
            seen.insert(line);
        }
    };
    ui->watchModals([&](QDialog *dialog, const QString &windowClass) {
        check(dialog, windowClass);
        dialog->hide();
    });
    for (const Clickable &c : test::clickables(*form)) {
        ready(GetParam(), c);
        if (HasFatalFailure())
            break;
        item = c.label;
        const qsizetype boxes = ui->boxes().size();
        try {
            click(c);
        } catch (const std::exception &) {
            continue; // reported by the walk above
        }
        for (const auto &b : ui->boxes().mid(boxes)) {
            QMessageBox box;
            setUpMessageBox(box, b.text, b.buttons, b.title);
            check(&box, QStringLiteral("box"));
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible() && !qobject_cast<QMenu *>(w))
                check(w, QString::fromLatin1(w->metaObject()->className()));
    }
    ui->watchModals({});
    EXPECT_TRUE(cut.isEmpty()) << "texts cut off:\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pointing, CommandWalkTest,
                         ::testing::Values(Pointing::Caret, Pointing::Picture, Pointing::Text),
                         [](const auto &info) { return std::string(pointingName(info.param)); });

} // namespace
