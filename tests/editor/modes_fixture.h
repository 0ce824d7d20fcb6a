#pragma once

#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "editor/modes.h"
#include "platform/browser/web_browser.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace veld::test {

// The website "Shop" on a fresh drive: a home page, an ordinary page with a
// positioned picture and some text, a blank page; the main window over it with
// its command tables, the user and the shell scripted.
class ModesFixture : public ::testing::Test {
protected:
    TempDrive drive;
    ScopedScriptedUi ui;
    ScopedFakeShell shell;
    MainForm form;
    const QString site = Install_Root + QStringLiteral("Shop\\");
    const QString products = site + QStringLiteral("§_4_Products.htm");

    ModesFixture()
    {
        drive.createSettingsKey();
        setEndProgramHook([] {});
        sVersioneIE = QStringLiteral("6.0");
        sPercorsoSito = site;
        form.Titolo->setText(QStringLiteral("Shop"));
        form.Init_Toolbar_Commands();
        form.Init_Menu_Commands();
        page(site + QStringLiteral("çindex.htm"), homePage());
        page(products, productsPage());
        page(site + QStringLiteral("vuota.htm"), QStringLiteral("<HTML><BODY></BODY></HTML>"));
    }
    ~ModesFixture() override
    {
        frmProgress::unload();
        setEndProgramHook({});
    }

    static QString homePage()
    {
        return QStringLiteral("<HTML><HEAD><TITLE>Shop - Home Page</TITLE></HEAD>\r\n<BODY>\r\n"
                              "<P>Home of the shop</P>\r\n</BODY></HTML>");
    }
    static QString productsPage()
    {
        return QStringLiteral(
            "<HTML><HEAD><TITLE>Shop - Products</TITLE></HEAD>\r\n<BODY>\r\n"
            "<IMG style=\"Z-INDEX: 2; LEFT: 245px; WIDTH: 100px; POSITION: absolute; TOP: 520px; "
            "HEIGHT: 80px\" src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\p.gif\" name=mc1>\r\n"
            "<IMG style=\"Z-INDEX: 5; LEFT: 10px; POSITION: absolute; TOP: 10px\" "
            "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\logo.gif\" name=mr1>\r\n"
            "<P><FONT face=Arial size=3>Hello visitors</FONT></P>\r\n</BODY></HTML>");
    }

    void page(const QString &path, const QString &html) { drive.putText(path, html); }
    QString text(const QString &path) const { return files::decodeAnsi(drive.bytes(path)); }

    // Lets queued events (navigations, document events) arrive.
    static void settle(int ms = 50) { test::settleEvents(ms); }

    // Opens a page in Create mode the way the website commands do.
    void openInCreateMode(const QString &published)
    {
        Modalità_edit(published);
        settle();
    }

    void selectText(const QString &words)
    {
        TextRange r = form.DHTMLEdit1->DOM().body().createTextRange();
        ASSERT_TRUE(r.findText(words)) << words.toStdString();
        r.select();
    }
};

} // namespace veld::test
