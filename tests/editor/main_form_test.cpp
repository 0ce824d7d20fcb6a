/*
 * Tests of the main window: start-up order, twip layout, menus, the tray icon, Help items, the
 * editing surface's document events and the hidden file lists. The fixture gives each test a
 * temporary drive with a settings key, a scripted UI that records message boxes and modal windows,
 * and a fake shell. It also installs a hook that counts end-of-program requests, so a failing
 * start can be checked without ending the test process. Tests mostly call the form's handlers
 * directly (Form_Load, Form_Resize, Timer1_Timer) and then read its fields and widgets.
 */
#include "common/frm_connection_state.h"
#include "common/frm_wizard.h"
#include "common/help.h"
#include "common/maker_links.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "platform/browser/web_browser.h"
#include "platform/settings/registry_store.h"
#include "platform/surface/editing_surface.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "support/text_fit.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// Reads one named value of the Vantomar/Parametri settings key, passing "<missing>" as the
// fallback text so a comparison with an empty string does not pass by accident.
QString setting(const QString &name)
{
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name,
                                QStringLiteral("<missing>"));
}

// Members are built in declaration order, so the drive and its settings key exist before any
// MainForm a test creates, and they are destroyed after it.
class MainFormTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    // How many times the program asked to end; the hook set in the constructor only counts, so the
    // test process keeps running.
    int endRequests = 0;

    MainFormTest()
    {
        drive.createSettingsKey();
        setEndProgramHook([this] { ++endRequests; });
    }
    // Clears the hook so no later test calls into this destroyed fixture, and deletes the wizard
    // singleton that a Help test may have opened, so the next test starts without it.
    ~MainFormTest() override
    {
        setEndProgramHook({});
        if (frmWizard::isLoaded())
            delete frmWizard::instance();
    }

    // Form_Load needs this page: without it the load fails with the installation message, as the
    // test below shows.
    void installStartPage() { drive.put(kStartPage, "<html><body>start</body></html>"); }

    // A window laid out once at its design size, as its first showing does.
    static void firstLayout(MainForm &form) { form.Form_Resize(9915, 14880); }
};

// The notice callback checks what is already set up when the modal connection notice is up; the
// lines after Form_Load check what comes later. The settings value with spaces around it and the
// browser version key are read at load.
TEST_F(MainFormTest, LoadRunsInOrderAndTimerGivesTheFileMenuBackOnItsSecondTick)
{
    installStartPage();
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                          QStringLiteral("PercorsoCD"), QStringLiteral("  D:\\CD  "));
    registry_store::createKey(QStringLiteral("Software\\Microsoft\\Internet Explorer"));
    registry_store::setValue(QStringLiteral("Software\\Microsoft\\Internet Explorer"),
                             QStringLiteral("Version"), QStringLiteral("6.0.2800"));

    MainForm form;
    // What stands when the modal notice is up: everything before it, nothing after.
    bool noticeChecked = false;
    // sVersioneIE still reads "5.5" here and "6.0.2800" after the load, so the version is read
    // after the notice closes. The font list is already filled with six names, but it is blank and
    // disabled. The timer has not started yet.
    ui->onModal(QStringLiteral("frmConnectionState1"), [&](QDialog *) {
        noticeChecked = true;
        EXPECT_TRUE(ui->trayVisible);
        EXPECT_EQ(ui->trayTip, kTrayTip);
        EXPECT_EQ(form.FontCombo->count(), 6);
        EXPECT_EQ(form.FontCombo->currentText(), QString());
        EXPECT_FALSE(form.FontCombo->isEnabled());
        EXPECT_FALSE(form.FontSizeCombo->isEnabled());
        EXPECT_TRUE(form.pEdit->isHidden());
        EXPECT_TRUE(form.pBrowse->isHidden());
        EXPECT_TRUE(form.Gestione_File->menuAction()->isEnabled());
        EXPECT_FALSE(form.WebBrowser1->Visible());
        EXPECT_FALSE(form.Timer1->isActive());
        EXPECT_EQ(sVersioneIE, QStringLiteral("5.5"));
        // Accepting the notice lets Form_Load go on.
        return int(QDialog::Accepted);
    });

    // The spy exists before Form_Load so a navigation finished during the load is still counted.
    QSignalSpy navigated(form.WebBrowser1, &WebBrowser::NavigateComplete2);
    ASSERT_TRUE(form.Form_Load());
    EXPECT_TRUE(noticeChecked);
    // The surrounding spaces of the stored path are trimmed.
    EXPECT_EQ(sPercorsoCD, QStringLiteral("D:\\CD"));
    EXPECT_EQ(sVersioneIE, QStringLiteral("6.0.2800"));
    EXPECT_EQ(form.nLastHeight, 10675);
    EXPECT_EQ(form.nLastWidth, 15000);
    // Stays false until the first DocumentComplete; see FirstCompletionMakesTheFontListsLive.
    EXPECT_FALSE(form.bEditorReady);

    QStringList fonts, sizes;
    for (int i = 0; i < form.FontCombo->count(); ++i)
        fonts << form.FontCombo->itemText(i);
    for (int i = 0; i < form.FontSizeCombo->count(); ++i)
        sizes << form.FontSizeCombo->itemText(i);
    EXPECT_EQ(fonts, QStringList({"Times New Roman", "Arial", "Tahoma", "Courier", "Verdana",
                                  "Wingdings"}));
    EXPECT_EQ(sizes, QStringList({"1 (8pt)", "2 (10pt)", "3 (12pt)", "4 (14pt)", "5 (18pt)",
                                  "6 (24pt)", "7 (36pt)"}));

    // The File menu is off until the timer's second tick, then the timer stops.
    // Checked before any wait lets the timer tick.
    EXPECT_FALSE(form.Gestione_File->menuAction()->isEnabled());
    EXPECT_TRUE(form.Timer1->isActive());

    // The start page is in view, the editing surface is not.
    EXPECT_TRUE(form.WebBrowser1->Visible());
    EXPECT_FALSE(form.surfaceVisible());
    // The navigation may already have finished inside Form_Load. Only if it has not is there a
    // wait, of up to 60 s.
    ASSERT_TRUE(navigated.count() > 0 || navigated.wait(60000));
    EXPECT_EQ(navigated.first().first().toString(), kStartPage);
    EXPECT_EQ(form.Timer1->interval(), 1000);
    // Ticks are driven by hand. The first tick leaves the File menu off; the second turns it on
    // and stops the timer.
    form.Timer1_Timer();
    EXPECT_FALSE(form.Gestione_File->menuAction()->isEnabled());
    form.Timer1_Timer();
    EXPECT_TRUE(form.Gestione_File->menuAction()->isEnabled());
    EXPECT_FALSE(form.Timer1->isActive());

    // A restart (after deleting a website, after publishing) counts from 0 again.
    form.Gestione_File->menuAction()->setEnabled(false);
    // After the timer is started again, one tick leaves the menu off once more, so the tick count
    // does not carry over from the earlier run.
    form.Timer1->start();
    form.Timer1_Timer();
    EXPECT_FALSE(form.Gestione_File->menuAction()->isEnabled());
    form.Timer1_Timer();
    EXPECT_TRUE(form.Gestione_File->menuAction()->isEnabled());

    // The same through the timer itself (faster, for the test).
    form.Gestione_File->menuAction()->setEnabled(false);
    form.Timer1->setInterval(5);
    form.Timer1->start();
    QElapsedTimer clock;
    clock.start();
    // Events are processed in slices of at most 20 ms until the timer stops itself or 60 s pass;
    // at a 5 ms interval, two ticks come quickly.
    while (form.Timer1->isActive() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(form.Gestione_File->menuAction()->isEnabled());
    // A successful load never asks the program to end.
    EXPECT_EQ(endRequests, 0);
}

// No start page is installed here, so Form_Load returns false. It shows exactly one box, asks to
// end exactly once and never starts the timer.
TEST_F(MainFormTest, MissingStartPageEndsTheProgramWithItsMessage)
{
    MainForm form;
    EXPECT_FALSE(form.Form_Load());
    EXPECT_EQ(ui->boxTexts(), QStringList({"Incorrect installation.\r\nInsert the Vantomar CD-ROM "
                                           "and install the COMPONENTS"}));
    EXPECT_EQ(endRequests, 1);
    EXPECT_FALSE(form.Timer1->isActive());
}

// Worked example of the first layout (height 9915, width 14880 twips). Both views get left 2730,
// top 480, width 11985 and height 8240. The status bar top is 480 + 8240 + 25 = 8745. The trees
// and lblSepara take their heights from the views' height.
TEST_F(MainFormTest, FirstLayoutGivesTheWorkedExample)
{
    MainForm form;
    firstLayout(form);
    const MainFormGeometry &g = form.twips;
    EXPECT_EQ(g.DHTMLEdit1, (TwipRect{2730, 480, 11985, 8240}));
    EXPECT_EQ(g.WebBrowser1, (TwipRect{2730, 480, 11985, 8240}));
    EXPECT_EQ(g.pEdit.left, 12765);
    EXPECT_EQ(g.pBrowse.left, 13755);
    EXPECT_EQ(g.StatusBar1.top, 8745);
    EXPECT_EQ(g.ProgressBar1.top, 8800);
    EXPECT_EQ(g.ProgressBar1.left, 11925);
    EXPECT_EQ(g.lblPagina, (TwipRect{9330, 8800, 2745, 315}));
    EXPECT_EQ(g.Tree1.height, 7430);
    EXPECT_EQ(g.Tree2.height, 7430);
    EXPECT_EQ(g.lblSepara.height, 8240);
    // Panel three shrinks by 120 from its default, the same as the width change from the 15000
    // stored after a load to 14880.
    EXPECT_EQ(form.StatusBar1->panelWidth(3), MainFormGeometry{}.statusPanelWidths[2] - 120);
    EXPECT_EQ(form.nLastHeight, 9915);
    EXPECT_EQ(form.nLastWidth, 14880);
    // The widgets follow the twips.
    EXPECT_EQ(form.Tree1->geometry(), QRect(2, 86, 175, 495));
}

// Only show() and one event pass run, with no explicit Form_Resize, yet the form reaches the same
// design size that firstLayout passes by hand.
TEST_F(MainFormTest, ShowingTheWindowLaysItOutAtItsDesignSize)
{
    MainForm form;
    form.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(form.widthTwips(), 14880);
    ASSERT_EQ(form.heightTwips(), 9915);
    EXPECT_EQ(form.twips.DHTMLEdit1.width, 11985);
    EXPECT_EQ(form.twips.DHTMLEdit1.height, 8240);
}

// The toolbar's font lists show each of their entries whole ("Times New Roman",
// "7 (36pt)"), and the buttons after them stand clear of them.
TEST_F(MainFormTest, FontListsShowEveryEntryWholeBesideTheButtons)
{
    // Filling the lists before show() means their widths are set from every entry. Each entry is
    // then made current and placed in the edit field, and any toolbar text drawn cut off is
    // collected and reported.
    MainForm form;
    form.FontCombo->addItems(form.sFontNames);
    form.FontSizeCombo->addItems(form.sFontSizes);
    form.show();
    QCoreApplication::processEvents();
    for (QComboBox *list : {form.FontCombo, form.FontSizeCombo})
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            list->setEditText(list->itemText(i));
            const QStringList cut = test::cutTexts(form.Toolbar1);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        }
    // The font name list ends at or before the size list, and the size list ends strictly before
    // the Bold button.
    EXPECT_LE(form.FontCombo->geometry().right(), form.FontSizeCombo->geometry().left());
    QWidget *bold = form.Toolbar1->widgetForAction(form.Toolbar1->findChild<QAction *>(QStringLiteral("Toolbar1_Bold")));
    ASSERT_NE(bold, nullptr);
    EXPECT_LT(form.FontSizeCombo->geometry().right(), bold->geometry().left());
}

// On a narrow window the Create and Browse buttons cover no toolbar button:
// the buttons without room go into the toolbar's extension menu, still there.
TEST_F(MainFormTest, ModeButtonsCoverNoToolbarButtonOnANarrowWindow)
{
    // Each width gets a fresh form. The mode buttons' joined rectangle must be on screen (left
    // above 0), and no visible toolbar button may overlap it or reach past the toolbar's right
    // edge.
    for (const int width : {1280, 800, 640}) {
        MainForm form;
        form.show();
        form.resize(width, 600);
        QCoreApplication::processEvents();
        ASSERT_EQ(form.width(), width);
        const QRect modes = form.pEdit->geometry().united(form.pBrowse->geometry());
        ASSERT_GT(modes.left(), 0);
        bool allShown = true;
        // Buttons whose action is hidden are skipped. If any other button is out of room, allShown
        // becomes false, and the toolbar's extension button must then be visible, since it is the
        // only way to reach them.
        for (QToolButton *button : form.Toolbar1->findChildren<QToolButton *>()) {
            if (button->defaultAction() && !button->defaultAction()->isVisible())
                continue; // never shown
            if (!button->isVisibleTo(&form)) {
                // Out of room: it must be waiting in the extension menu.
                allShown = allShown && button->objectName() == QLatin1String("qt_toolbar_ext_button");
                continue;
            }
            EXPECT_FALSE(button->geometry().intersects(modes))
                << width << " px: " << button->toolTip().toStdString() << " under the mode buttons";
            EXPECT_LE(button->geometry().right(), form.Toolbar1->width()) << width << " px";
        }
        if (!allShown) {
            auto *more = form.Toolbar1->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
            ASSERT_NE(more, nullptr);
            EXPECT_TRUE(more->isVisibleTo(&form)) << width << " px: buttons hidden without a way to them";
        }
    }
}

// A height change of exactly +50 twips sets the views to 9000. Any other change, even 49, 51 or
// -50, is added to 8240: 8240 + 49 = 8289 and 8240 - 50 = 8190. The tree height and status bar top
// follow the views' height.
TEST_F(MainFormTest, HeightChangeOfExactlyFiftyResetsTheViewsTo9000)
{
    const struct {
        int dh;
        int height;
    } cases[] = {{49, 8289}, {50, 9000}, {51, 8291}, {-50, 8190}};
    for (const auto &c : cases) {
        MainForm form;
        firstLayout(form);
        form.Form_Resize(9915 + c.dh, 14880);
        EXPECT_EQ(form.twips.DHTMLEdit1.height, c.height) << "dh " << c.dh;
        EXPECT_EQ(form.twips.WebBrowser1.height, c.height) << "dh " << c.dh;
        EXPECT_EQ(form.twips.Tree1.height, c.height - 810) << "dh " << c.dh;
        EXPECT_EQ(form.twips.StatusBar1.top, 480 + c.height + 25) << "dh " << c.dh;
    }
}

// Neither minimising nor restoring lays the window out again: the twips and the stored last height
// and width stay those of the first layout.
TEST_F(MainFormTest, MinimiseStoresNothingAndRestoreKeepsTheSizes)
{
    MainForm form;
    firstLayout(form);
    const MainFormGeometry before = form.twips;

    form.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(form.twips.DHTMLEdit1, before.DHTMLEdit1);
    EXPECT_EQ(form.nLastHeight, 9915);
    EXPECT_EQ(form.nLastWidth, 14880);

    form.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form.twips.DHTMLEdit1, before.DHTMLEdit1);
    EXPECT_EQ(form.twips.WebBrowser1, before.WebBrowser1);
    EXPECT_EQ(form.twips.Tree1, before.Tree1);
    EXPECT_EQ(form.twips.StatusBar1, before.StatusBar1);
}

// Width 2000 would make the views' width 11985 - 12880, which is below zero, while the height
// change alone (-4915, giving 3325) would fit. The whole layout is skipped and nLastHeight is
// kept.
TEST_F(MainFormTest, LayoutThatFailsPartWayChangesNothing)
{
    // Shorter and far too narrow at once: the heights alone would fit.
    MainForm form;
    firstLayout(form);
    form.Form_Resize(5000, 2000);
    EXPECT_EQ(form.twips.DHTMLEdit1.height, 8240);
    EXPECT_EQ(form.nLastHeight, 9915);
    // Back to the full size: the views fill it again.
    form.Form_Resize(9915, 14880);
    EXPECT_EQ(form.twips.DHTMLEdit1, (TwipRect{2730, 480, 11985, 8240}));

    // A layout after a failed one applies the whole change since the last complete one.
    form.Form_Resize(9915, 2000);
    form.Form_Resize(9000, 14000);
    EXPECT_EQ(form.twips.DHTMLEdit1.height, 8240 - 915);
    EXPECT_EQ(form.twips.DHTMLEdit1.width, 11985 - 880);
}

// Panel three takes the width change only while the result stays above zero. At dw = -(panel3 - 1)
// it becomes 1. At -panel3 and below it keeps its width from the first layout, while the views'
// width still follows dw.
TEST_F(MainFormTest, StatusPanelThreeNeverShrinksToZeroOrBelow)
{
    const int panel3 = MainFormGeometry{}.statusPanelWidths[2] - 120; // after the first layout
    const struct {
        int dw;
        int width;
    } cases[] = {{-(panel3 - 1), 1}, {-panel3, panel3}, {-(panel3 + 1), panel3}, {300, panel3 + 300}};
    for (const auto &c : cases) {
        MainForm form;
        firstLayout(form);
        form.Form_Resize(9915, 14880 + c.dw);
        EXPECT_EQ(form.StatusBar1->panelWidth(3), c.width) << "dw " << c.dw;
        EXPECT_EQ(form.twips.DHTMLEdit1.width, 11985 + c.dw) << "dw " << c.dw;
    }
}

// Menu bar captions in order. The popup menu mnu is built but not placed on the bar.
TEST_F(MainFormTest, MenusAtLoad)
{
    MainForm form;
    QStringList bar;
    for (QAction *a : form.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&Levels", "&Pages", "&Links", "&Format",
                                "&Insert", "Mode", "Help"}));
    EXPECT_FALSE(form.menuBar()->actions().contains(form.mnu->menuAction()));

    const struct {
        const char *name;
        const char *caption;
        bool visible;
        bool enabled;
    } items[] = {
        {"mnu_read_online", "Open OnLine Morvane", false, false},
        {"salva_con_nome", "&Create New Website from Morvane", true, false},
        {"Upload", "&Publish on the Internet", true, false},
        {"mnu_our_domain", "Vantomar FREE Web Space", true, true},
        {"copiaprog", "&Create Multimedia (for CD-ROM) of the current Website", true, false},
        {"FileExit", "&Exit", true, true},
        {"Ripristina", "&Ripristina Copia su Disco", false, false},
        {"EditSub(6)", "Select All", true, false},
        {"EditSub(7)", "Text Paste", false, true},
        {"EditSub(9)", "Search (in this page)...", true, true},
        {"EditSub(13)", "&Preferenze", false, true},
        {"D2DSub(3)", "&Under Everything", false, true},
        {"D2DSub(7)", "Lock Position", true, true},
        {"Mod_Nome", "&Modifica Nome Pagina", false, true},
        {"mnu_delete_link_popup2", "Delete link to Popup", true, false},
        {"Orientam_Testo", "&Orientamento Testo", false, true},
        {"Ins_Imm_Liv", "&Image", false, false},
        {"mnu_marchio", "Image", true, true},
        {"mnu_canc_marchio1", "Delete", true, false},
        {"mnu_menu_existing", "Insert existing Menu to Current Page", false, false},
        {"mnu_marchio_switch2", "Move to the whole Website", true, false},
        {"mnu_sposta_marchio2", "Move", false, false},
        {"Tabella", "&Tabella", false, true},
        {"TableSub(11)", "Dividi Celle", true, true},
        {"dati_offerta", "&Dati Offerta", false, true},
        {"Avvia_Browser", "&Preview in Browser", false, true},
        {"mnu_treeexternal", "External Web Page", true, true},
    };
    // Each action is made visible before its enabled state is read, because a hidden action
    // reports disabled. This changes the form, which is rebuilt for each test.
    for (const auto &i : items) {
        QAction *a = form.menuItem(QString::fromUtf8(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->isVisible(), i.visible) << i.name;
        // A hidden action answers disabled; its own state shows once it is visible.
        a->setVisible(true);
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }

    // Separators hold their places in the index arrays, hidden ones included.
    EXPECT_TRUE(form.EditSub[2]->isSeparator());
    EXPECT_TRUE(form.EditSub[12]->isSeparator());
    EXPECT_FALSE(form.EditSub[12]->isVisible());
    EXPECT_TRUE(form.D2DSub[6]->isSeparator());
    EXPECT_EQ(form.TableSub[1], nullptr);
    EXPECT_TRUE(form.TableSub[9]->isSeparator());
    EXPECT_TRUE(form.Modo_edit->isChecked());
    EXPECT_FALSE(form.Modo_Browse->isChecked());
    EXPECT_EQ(form.mnu_VisitVantomar->text(), visitMakerCaption());
    EXPECT_EQ(form.mnu_VisitVantomarPeople->text(), visitHostingCaption());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vantomar   Morvane VELD"));
}

// While another application-modal window is open, a tray double-click shows one OK-only box and
// opens no new modal. After that window closes, the double-click opens frmAbout and no further
// box.
TEST_F(MainFormTest, TrayDoubleClickShowsAboutUnlessAnotherModalWindowIsOpen)
{
    installStartPage();
    MainForm form;
    ASSERT_TRUE(form.Form_Load());
    const int modalsAfterLoad = int(ui->modals().size());

    QDialog other;
    other.setWindowModality(Qt::ApplicationModal);
    other.show();
    QCoreApplication::processEvents();
    ui->doubleClickTray();
    EXPECT_EQ(ui->boxTexts(), QStringList({"First shut all open windows."}));
    EXPECT_EQ(ui->boxes().first().buttons, int(mb::OKOnly));
    EXPECT_EQ(ui->modals().size(), modalsAfterLoad);
    other.hide();
    QCoreApplication::processEvents();

    form.Tray_MouseMove(513); // single click: nothing
    form.Tray_MouseMove(516); // right button: nothing
    EXPECT_EQ(ui->modals().size(), modalsAfterLoad);
    ui->doubleClickTray();
    EXPECT_EQ(ui->modals().mid(modalsAfterLoad), QStringList({"frmAbout"}));
    EXPECT_EQ(ui->boxes().size(), 1);
}

TEST_F(MainFormTest, HelpItems)
{
    // The CD path is the base for the help addresses checked below. The fake shell starts with the
    // network down, until networkAlive is set.
    sPercorsoCD = QStringLiteral("http://cd.example");
    MainForm form;

    // Offline, the wizard item only says so, with the text without a full stop.
    QString label;
    // The handler is registered for the connection-state dialog so its label can be read while it
    // is modal. The wizard must stay closed.
    ui->onModal(QStringLiteral("frmConnectionState"), [&](QDialog *d) {
        label = static_cast<frmConnectionState *>(d)->Label2->text();
        return int(QDialog::Accepted);
    });
    form.mnu_primi_passi->trigger();
    EXPECT_EQ(label, QStringLiteral("Local system is not connected to the Internet"));
    EXPECT_FALSE(frmWizard::isLoaded());

    // Online it opens the wizard even when the start-up wizard is switched off.
    shell->networkAlive = true;
    // The wizard setting is switched off here to show that the menu item opens the wizard anyway
    // and then writes "True" to "Wizard On".
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                          QStringLiteral("Wizard"), QStringLiteral("0"));
    form.mnu_primi_passi->trigger();
    ASSERT_TRUE(frmWizard::isLoaded());
    EXPECT_TRUE(frmWizard::instance()->isVisible());
    EXPECT_EQ(frmWizard::instance()->sPercorso, QStringLiteral("http://cd.example/_HELP/_4_3steps.htm"));
    EXPECT_EQ(setting(QStringLiteral("Wizard On")), QStringLiteral("True"));

    // The help topics go to the viewer with the contents page.
    form.mnu_guida_linea->trigger();
    // The help viewer is started once, through the fake shell, with arguments that begin with the
    // contents page under the CD path and the window caption.
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_EQ(shell->started.first().program, kHelpViewerProgram);
    EXPECT_TRUE(shell->started.first().arguments.join(' ').startsWith(
        "/PERCORSO:http://cd.example/_HELP/index.htm+/CAPTION:Help - Topics Vantomar+"));

    form.Info->trigger();
    EXPECT_EQ(ui->modals().last(), QStringLiteral("frmAbout"));
}

// Emitting aboutToShow by hand runs the menu's update. Exactly one of the two items is enabled,
// the one that would change the state. Disabling writes "0" to four settings; enabling writes them
// empty.
TEST_F(MainFormTest, HelpMenuSwitchesAutomaticHelpAndShowsWhichApplies)
{
    MainForm form;
    auto openHelp = [&] { emit form.Help->aboutToShow(); };
    openHelp();
    EXPECT_FALSE(form.mnu_enable_help->isEnabled());
    EXPECT_TRUE(form.mnu_disable_help->isEnabled());

    form.mnu_disable_help->trigger();
    for (const char *name : {"Automatic Help", "Wizard", "External HTML", "Scrolling Text"})
        EXPECT_EQ(setting(QString::fromUtf8(name)), QStringLiteral("0")) << name;
    openHelp();
    EXPECT_TRUE(form.mnu_enable_help->isEnabled());
    EXPECT_FALSE(form.mnu_disable_help->isEnabled());

    form.mnu_enable_help->trigger();
    for (const char *name : {"Automatic Help", "Wizard", "External HTML", "Scrolling Text"})
        EXPECT_EQ(setting(QString::fromUtf8(name)), QString()) << name;
    openHelp();
    EXPECT_FALSE(form.mnu_enable_help->isEnabled());
    EXPECT_TRUE(form.mnu_disable_help->isEnabled());
}

// The fixture's form is built after the base members, so the drive and hooks exist first. loadPage
// writes a small page into the Shop site and waits up to 60 s for DocumentComplete. The spy is
// created before LoadDocument so a completion reported during the call is not missed.
class DocumentEvents : public MainFormTest {
protected:
    const QString site = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");
    MainForm form;

    void loadPage()
    {
        const QString page = site + QStringLiteral("\u00a7_4_Next.htm");
        drive.putText(page, QStringLiteral("<html><head><title>Next</title></head><body><P>Hello</P></body></html>"));
        QSignalSpy complete(form.DHTMLEdit1, &EditingSurface::DocumentComplete);
        // A return value of 0 from LoadDocument is required before waiting.
        ASSERT_EQ(form.DHTMLEdit1->LoadDocument(page), 0u);
        ASSERT_TRUE(complete.wait(60000));
    }
};

// The first completed document sets bEditorReady and clears the size list's selection to -1. A
// second load leaves the chosen index 3 as it is.
TEST_F(DocumentEvents, FirstCompletionMakesTheFontListsLive)
{
    form.FontSizeCombo->addItems(form.sFontSizes);
    form.FontSizeCombo->setCurrentIndex(2);
    loadPage();
    EXPECT_TRUE(form.bEditorReady);
    EXPECT_EQ(form.FontSizeCombo->currentIndex(), -1);

    // Later pages leave the lists alone.
    form.FontSizeCombo->setCurrentIndex(3);
    loadPage();
    EXPECT_EQ(form.FontSizeCombo->currentIndex(), 3);
}

// With a pending previous page, the back arrow snippet is inserted with its href set to the site
// path plus that page, and the pending name is cleared. The next load therefore adds no arrow, and
// no box appears.
TEST_F(DocumentEvents, PendingArrowLinksBackOnceThenIsConsumed)
{
    sPercorsoSito = site;
    form.TAG_BUT_SIN = QStringLiteral("<A id=f_sin href=\"x\"><IMG src=\"freccia.gif\" border=0></A>");
    form.sPendingPrevArrow = QStringLiteral("\u00a7_4_Products.htm");
    loadPage();
    const QString html = form.DHTMLEdit1->DocumentHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"") + site + QStringLiteral("\u00a7_4_Products.htm\"")))
        << html.toStdString();
    EXPECT_TRUE(form.sPendingPrevArrow.isEmpty());

    loadPage();
    EXPECT_FALSE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("f_sin")));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// The snippet has no f_sin element. The load reports the internal error in a box, the form stays
// visible, and the pending name is still cleared, so the error is not repeated on the next load.
TEST_F(DocumentEvents, MissingArrowIsReportedAndThePageStaysOpen)
{
    form.show();
    form.sPendingPrevArrow = QStringLiteral("\u00a7_4_Products.htm");
    form.TAG_BUT_SIN = QStringLiteral("<P>no arrow</P>"); // a snippet without the arrow's id
    loadPage();
    EXPECT_EQ(ui->boxTexts(), QStringList({"Internal Error: F.Sin object Not found!"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.sPendingPrevArrow.isEmpty());
}

TEST_F(DocumentEvents, MouseOverAndOutTrackThePointer)
{
    form.DHTMLEdit1->mouseOver();
    EXPECT_TRUE(form.bMouseOverEditor);
    form.DHTMLEdit1->mouseOut();
    EXPECT_FALSE(form.bMouseOverEditor);
}

// The structure panel and its buttons are hidden, and both views are set to cover the left side.
// The menu item shows the panel again and puts the views back at left 2730 and width 11985. Doing
// it twice gives the same places, so the change is not added on each run.
TEST_F(MainFormTest, ShowWebsiteStructureBringsThePanelBack)
{
    MainForm form;
    firstLayout(form);
    for (QWidget *w : {static_cast<QWidget *>(form.Tree1), static_cast<QWidget *>(form.Command1),
                       static_cast<QWidget *>(form.cmdBasso), static_cast<QWidget *>(form.cmdEspandi),
                       static_cast<QWidget *>(form.cmdChiudi)})
        w->hide();
    form.twips.DHTMLEdit1.left = form.twips.WebBrowser1.left = 30;
    form.twips.DHTMLEdit1.width = form.twips.WebBrowser1.width = 14580;

    for (int run = 0; run < 2; ++run) { // a second time sets the same places
        form.mnu_show_structure->trigger();
        EXPECT_FALSE(form.Tree1->isHidden());
        EXPECT_FALSE(form.Command1->isHidden());
        EXPECT_FALSE(form.cmdBasso->isHidden());
        EXPECT_FALSE(form.cmdEspandi->isHidden());
        EXPECT_FALSE(form.cmdChiudi->isHidden());
        EXPECT_EQ(form.twips.DHTMLEdit1.left, 2730);
        EXPECT_EQ(form.twips.WebBrowser1.left, 2730);
        EXPECT_EQ(form.twips.DHTMLEdit1.width, 11985);
        EXPECT_EQ(form.twips.WebBrowser1.width, 11985);
    }
}

// With no pattern set, Lista_Files lists the .gif and .jpg files of the folder, matching either
// case, and sorts them. The .png file and the dot-prefixed file are left out.
TEST(HiddenLists, FileListFollowsPathAndPattern)
{
    test::TempDrive drive;
    const QString folder = QStringLiteral("C:\\Site\\media\\img");
    for (const char *name : {"b.GIF", "a.jpg", "c.png", ".hidden.jpg", "A.gif"})
        drive.put(folder + u'\\' + QString::fromLatin1(name), "x");

    MainForm form;
    form.Lista_Files.setPath(folder);
    EXPECT_EQ(form.Lista_Files.files(), QStringList({"A.gif", "a.jpg", "b.GIF"}));
    EXPECT_EQ(form.Lista_Files.ListCount(), 3);
    EXPECT_EQ(form.Lista_Files.List(0), QStringLiteral("A.gif"));

    // File1 reads the folder when its path is set. A file added afterwards appears only after
    // Refresh, so ListCount goes from 1 to 2.
    form.File1.setPattern(QStringLiteral("*.png"));
    form.File1.setPath(folder);
    EXPECT_EQ(form.File1.files(), QStringList({"c.png"}));
    drive.put(folder + QStringLiteral("\\d.png"), "x");
    EXPECT_EQ(form.File1.ListCount(), 1);
    form.File1.Refresh();
    EXPECT_EQ(form.File1.ListCount(), 2);
}

} // namespace
