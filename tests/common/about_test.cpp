/*
 * Tests the About box and the advertising window. Each test runs against a temporary drive, a
 * scripted UI that records message boxes and prints, and a fake shell that records started
 * programs and opened addresses. The system-information button is tried for each place a tool can
 * be registered: a PATH value under the MSINFO key, or a folder value under the location key whose
 * folder holds MSINFO32.EXE. With neither, it shows the unavailable box. Other tests cover the
 * closing keys, GetKeyValue on a missing value, the single advertising window with its silent
 * printing, and the visit menu items.
 */
#include "common/frm_about.h"
#include "common/frm_advertising.h"
#include "common/maker_links.h"
#include "platform/settings/registry_store.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// The unavailable box's text, compared word for word with what the scripted UI recorded.
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QString kMsInfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kMsInfoLocation = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// A fresh drive, UI and shell for each test, held for the test's whole run so that nothing carries
// over from one test to the next.
struct AboutFixture : ::testing::Test {
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
};

} // namespace

TEST_F(AboutFixture, EscapeAndOkCloseTheBox)
{
    frmAbout about;
    about.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&about, &esc);
    // Escape hides the box without calling any handler. cmdOk below must hide it as well.
    EXPECT_FALSE(about.isVisible());

    about.show();
    about.cmdOk->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutFixture, SystemInfoStartsTheRegisteredTool)
{
    // No file is put at this PATH value, so the value is started as given, with no check on the
    // drive. No box is shown.
    registry_store::createKey(kMsInfo);
    registry_store::setValue(kMsInfo, QStringLiteral("PATH"), QStringLiteral("C:\\Tools\\info"));
    frmAbout about;
    about.cmdSysInfo_Click();
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_EQ(shell->started.first().program, QStringLiteral("C:\\Tools\\info"));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(AboutFixture, SystemInfoUnavailableWithoutATool)
{
    // The host machine's own tool would be found first, and then no box would appear, so the test
    // cannot run there.
    if (!findSystemInfoTool().isEmpty())
        GTEST_SKIP() << "this machine has a system-information tool";
    // Neither value, then only the folder value with no program in it.
    for (bool withFolder : {false, true}) {
        // Second pass: the folder value exists but the drive has no MSINFO32.EXE in it, so it
        // still counts as no tool.
        if (withFolder) {
            registry_store::createKey(kMsInfoLocation);
            registry_store::setValue(kMsInfoLocation, QStringLiteral("MSINFO"),
                                     QStringLiteral("C:\\Program Files\\Info"));
        }
        frmAbout about;
        about.cmdSysInfo_Click();
    }
    // One unavailable box per pass, both titled kDefaultBoxTitle, and nothing is started in either
    // pass.
    EXPECT_EQ(ui->boxTexts(), QStringList({kUnavailable, kUnavailable}));
    EXPECT_EQ(ui->boxes().first().title, kDefaultBoxTitle);
    EXPECT_TRUE(shell->started.isEmpty());
}

TEST_F(AboutFixture, SystemInfoFolderValueWithTheProgram)
{
    // The folder value is used only when the program file is there. The started path is the folder
    // plus \MSINFO32.EXE.
    drive.put(QStringLiteral("C:\\Program Files\\Info\\MSINFO32.EXE"), "x");
    registry_store::createKey(kMsInfoLocation);
    registry_store::setValue(kMsInfoLocation, QStringLiteral("MSINFO"),
                             QStringLiteral("C:\\Program Files\\Info"));
    frmAbout about;
    about.cmdSysInfo_Click();
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_EQ(shell->started.first().program, QStringLiteral("C:\\Program Files\\Info\\MSINFO32.EXE"));
}

TEST_F(AboutFixture, GetKeyValueOfAMissingValueIsFalseAndEmpty)
{
    frmAbout about;
    QString value = QStringLiteral("before");
    // On a missing value GetKeyValue returns false and clears the output argument, so "before" is
    // not left in it.
    EXPECT_FALSE(about.GetKeyValue(HKEY_LOCAL_MACHINE, kMsInfo, QStringLiteral("PATH"), value));
    EXPECT_EQ(value, QString());
}

TEST_F(AboutFixture, AdvertisingIsOneWindowAndPrintFailureIsSilent)
{
    // A second click returns the window already open instead of making a new one.
    mnu_advertising_Click();
    frmAdvertising *first = frmAdvertising::instance();
    mnu_advertising_Click();
    EXPECT_EQ(frmAdvertising::instance(), first);
    EXPECT_TRUE(frmAdvertising::isOpen());

    // Print hands the window's picture, without its buttons, to the print
    // service; whether a printer took it or not, the buttons come back and
    // nothing is said.
    for (bool printed : {false, true}) {
        // The print service first refuses and then accepts. Both passes must restore the buttons
        // and show no box.
        ui->printResult = printed;
        first->cmdStampa_Click();
        EXPECT_FALSE(first->cmdStampa->isHidden());
        EXPECT_FALSE(first->cmdEsci->isHidden());
        EXPECT_TRUE(ui->boxes().isEmpty());
    }
    // One recorded print per pass. Each page has the size of the grabbed window.
    ASSERT_EQ(ui->printed().size(), 2);
    const QImage page = ui->printed().first();
    EXPECT_EQ(page.size(), first->grab().size());
    // The picture shows where the Print button stands without the button.
    const QRect button = first->cmdStampa->geometry();
    const QImage withButton = first->grab().toImage();
    EXPECT_NE(page.copy(button), withButton.copy(button));

    first->lblLink_Click();
    EXPECT_EQ(shell->opened, QStringList({Maker_Home_Address()}));
    first->cmdEsci_Click();
    // Closing defers the window's deletion. Flushing DeferredDelete events lets isOpen report that
    // it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmAdvertising::isOpen());
}

TEST_F(AboutFixture, VisitItemsOpenTheAddressesOfTheSettings)
{
    // The second visit item reads the "Hosting Home Address" value under the program's settings
    // key. Its caption names that address's host.
    drive.createSettingsKey();
    registry_store::setValue(QStringLiteral("Software\\Vantomar\\Parametri"),
                             QStringLiteral("Hosting Home Address"),
                             QStringLiteral("http://hosting.example/"));
    mnu_VisitVantomar_Click();
    mnu_VisitVantomarPeople_Click();
    EXPECT_EQ(shell->opened, QStringList({Maker_Home_Address(), QStringLiteral("http://hosting.example/")}));
    EXPECT_EQ(visitHostingCaption(), QStringLiteral("Visit hosting.example"));
}
