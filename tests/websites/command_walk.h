#pragma once

#include "websites_fixture.h"

#include "common/help.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "pages/frm_tree.h"
#include "pages/site_tree.h"
#include "pages/tree_panel.h"
#include "platform/ui/help_parameters_parse.h"
#include "support/wait_for.h"
#include "websites/new_website.h"
#include "websites/open_website.h"

#include <QApplication>
#include <QTreeWidget>

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

// Every menu item and toolbar button of the main window, a click on one as
// the user makes it, and a website to click them on.
namespace veld::test {

// One clickable thing: a menu item with the menus that lead to it, or a toolbar button.
struct Clickable {
    QAction *action = nullptr;
    QList<QMenu *> menus; // outermost first; empty for a toolbar button
    QString label;        // "Insert > Media > Audio", "toolbar salva"
};

inline QString plainCaption(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

inline void collectClickables(QMenu *menu, QList<QMenu *> path, const QString &label, QList<Clickable> &out)
{
    path.append(menu);
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString here = label + QStringLiteral(" > ") + plainCaption(a->text());
        if (a->menu())
            collectClickables(a->menu(), path, here, out);
        else
            out.append({a, path, here});
    }
}

inline QList<Clickable> clickables(MainForm &form)
{
    QList<Clickable> all;
    for (QAction *top : form.menuBar()->actions())
        if (top->menu())
            collectClickables(top->menu(), {}, plainCaption(top->text()), all);
    collectClickables(form.mnu, {}, QStringLiteral("site tree menu"), all);
    for (QAction *button : form.Toolbar1->actions()) {
        // Separators and the font lists' places are not buttons.
        if (!qobject_cast<QToolButton *>(form.Toolbar1->widgetForAction(button)))
            continue;
        all.append({button, {}, QStringLiteral("toolbar ") + toolbarKey(button)});
    }
    return all;
}

// Clicks the item as the user would: opens its menus first (their opening
// handlers set the items), then clicks it when it is shown and enabled.
// Answers false when it could not be clicked.
inline bool clickAsUser(MainForm &form, const Clickable &c)
{
    for (QMenu *menu : c.menus) {
        emit menu->aboutToShow();
        if (!menu->menuAction()->isVisible() && menu != form.mnu)
            return false;
        if (!menu->menuAction()->isEnabled())
            return false;
    }
    if (!c.action->isVisible() || !c.action->isEnabled())
        return false;
    // Choosing what is already chosen (the mode in use) changes nothing.
    if (c.action->isCheckable() && c.action->isChecked() && !c.menus.isEmpty())
        return false;
    if (c.menus.isEmpty())
        static_cast<QToolButton *>(form.Toolbar1->widgetForAction(c.action))->click();
    else
        c.action->trigger();
    settleEvents(20);
    return true;
}

// What the user is pointing at when the item is clicked.
enum class Pointing { Caret, Picture, Text };

inline const char *pointingName(Pointing p)
{
    switch (p) {
    case Pointing::Caret: return "caret";
    case Pointing::Picture: return "picture";
    case Pointing::Text: return "text";
    }
    return "";
}

inline const QString kHome = QStringLiteral("\u00E7index.htm");
inline const QString kProducts = QStringLiteral("\u00A7_4_Products.htm");

inline QString homePage()
{
    return QStringLiteral(
        "<HTML><HEAD><TITLE>Shop - Home Page</TITLE></HEAD>\r\n<BODY>\r\n"
        "<IMG style=\"Z-INDEX: 2; LEFT: 245px; WIDTH: 100px; POSITION: absolute; TOP: 220px; "
        "HEIGHT: 80px\" alt=\"\" src=\"media/img/model_photo.jpg\" name=mc1>\r\n"
        "<SPAN style=\"Z-INDEX: 3; LEFT: 20px; WIDTH: 300px; POSITION: absolute; TOP: 20px; "
        "HEIGHT: 60px\" name=mt1><FONT face=Verdana size=2>Hello visitors</FONT></SPAN>\r\n"
        "</BODY></HTML>");
}

// The website "Shop" open in Create mode on its home page (a picture and a
// text box), from which every item is clicked as the user would.
class CommandWalkFixture : public WebsitesFixture {
protected:
    const QString shop = site(QStringLiteral("Shop"));

    void SetUp() override
    {
        ui->setDecline(true);
        answerNames({QStringLiteral("Shop")});
        Nuovo_Website_Click();
        ASSERT_TRUE(bConferma) << lastBox().toStdString();
        drive.putText(shop + kHome, homePage());
        // The open page is this one, so the saves on the way keep it.
        ASSERT_EQ(form->DHTMLEdit1->LoadDocument(shop + kHome), 0u);
        settle();
    }

    static void settle(int ms = 20) { settleEvents(ms); }

    // The website open in Create mode on its home page, the user pointing as asked;
    // for an item of the site tree menu, the menu opened by a right press on a page.
    void ready(Pointing pointing, const Clickable &c)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible())
                w->close();
        answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("Shop"));
        Apri_Website_Click();
        ASSERT_TRUE(form->surfaceVisible());
        // The home page as it was, whatever the click before did to it.
        drive.putText(shop + kHome, homePage());
        drive.putText(shop + kProducts, homePage());
        drive.putText(shop + kProducts.mid(1), homePage());
        EditingSurface *surface = form->DHTMLEdit1;
        ASSERT_EQ(surface->LoadDocument(shop + kHome), 0u);
        // The user has closed the site-tree panel.
        form->Tree1->hide();
        settle();
        switch (pointing) {
        case Pointing::Caret: {
            TextRange r = surface->DOM().body().createTextRange();
            ASSERT_TRUE(r.findText(QStringLiteral("visitors")));
            r.collapse(true);
            r.select();
            break;
        }
        case Pointing::Picture:
            ASSERT_TRUE(surface->selectElementByName(QStringLiteral("mc1")));
            break;
        case Pointing::Text: {
            TextRange r = surface->DOM().body().createTextRange();
            ASSERT_TRUE(r.findText(QStringLiteral("Hello")));
            r.select();
            break;
        }
        }
        if (!c.menus.isEmpty() && c.menus.first() == form->mnu)
            pressOnProducts();
        settle();
    }

    void pressOnProducts()
    {
        const bool floating = frmTree::isLoaded();
        QTreeWidget *tree = floating ? frmTree::instance().Tree1 : form->Tree1;
        floating ? frmTree::instance().CaricaTree() : CaricaTree();
        QTreeWidgetItem *node = findTreeNode(tree, kProducts.mid(1));
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
        Tree1_MouseDown(tree, 2, QPoint());
        form->mnu->hide();
    }

    bool click(const Clickable &c) { return clickAsUser(*form, c); }

    // Clicks every item pointing as asked; "item: topic" for each automatic
    // help it showed, the topic as the help viewer's caption names it.
    QStringList automaticHelpShown(Pointing pointing)
    {
        QStringList shown;
        for (const Clickable &c : clickables(*form)) {
            ready(pointing, c);
            if (::testing::Test::HasFatalFailure())
                return shown;
            const qsizetype before = shell->started.size();
            try {
                click(c);
            } catch (const std::exception &) {
                continue; // the command walk's own test reports it
            }
            for (const auto &start : shell->started.mid(before)) {
                help_line::HelpRequest request;
                if (start.program == kHelpViewerProgram && !start.arguments.isEmpty()
                    && help_line::parse(start.arguments.first(), request) && request.show != QLatin1String("False"))
                    shown << c.label + QStringLiteral(": ") + QString(request.caption).remove(QStringLiteral("Help - "));
            }
        }
        return shown;
    }
};

} // namespace veld::test
