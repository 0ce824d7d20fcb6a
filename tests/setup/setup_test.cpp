/*
 * Drives the installer's forms and engine functions against a temporary drive, a scripted UI that
 * answers dialogs and message boxes, and a fake shell that records program starts instead of
 * running them. The SetupTest fixture resets the installer's global state in its constructor and
 * scripts both agreement pages, choosing agree or decline from its `agree` member. Tests call
 * click handlers and timer ticks directly, then inspect files, settings values, message boxes and
 * recorded starts. Some tests run real processes: the second stage from the medium, the installed
 * editor, copies of /bin/sleep under chosen names, and the setup binary. Others mount a small
 * tmpfs so the disk runs out of space, and skip when mounting is not allowed.
 */
#include "common/help_topics.h"
#include "common/registry.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/shell/processes.h"
#include "platform/shell/program_lock.h"
#include "setup/frm_contratto.h"
#include "setup/frm_scelta.h"
#include "setup/install_engine.h"
#include "support/fake_shell.h"
#include "support/program_start.h"
#include "support/scripted_ui.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"
#include "support/wait_for.h"
#include "websites/command_walk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace veld;
using namespace veld::setup;

namespace {

// Folder of the built installation medium, taken from a build definition; most tests point the
// installer here in Windows form.
const QString kMedium = QStringLiteral(VELD_MEDIUM_DIR);

class SetupTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the temporary drive exists before the UI and
    // shell are swapped. The destructor body runs before any member is torn down.
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    // Read by the frmContratto handler only when that dialog opens, so a test must set it before
    // it triggers the agreement pages.
    bool agree = true;

    SetupTest()
    {
        // These are process-wide globals, and gtest runs every test in one process. Without this
        // reset, one test's source path or install flags would leak into the next.
        sPercorsoOrigine.clear();
        sPercorsoGrafica.clear();
        bInstallazioneAvviata = false;
        bInstallatoSuDisco = false;
        // Clears any free-space override a previous test left, so the space check starts from the
        // fixture's default.
        setFreeBytesMeasure({});
        // The fake shell answers special folder 16 with this path, and the folder is created so
        // desktop entries can be written into it.
        shell->folders.insert(16, QStringLiteral("C:\\Desktop"));
        files::makeFolder(QStringLiteral("C:\\Desktop"));
        // Next must start disabled. The click handler is called after setChecked, just as a user's
        // click would trigger it, and Next must then be enabled only for the agreeing option. The
        // dialog's own result is returned as the modal's outcome.
        ui->onModal(QStringLiteral("frmContratto"), [this](QDialog *d) {
            auto *page = static_cast<frmContratto *>(d);
            EXPECT_FALSE(page->cmdConferma->isEnabled());
            QRadioButton *choice = agree ? page->Option1 : page->Option2;
            choice->setChecked(true);
            agree ? page->Option1_Click() : page->Option2_Click();
            EXPECT_EQ(page->cmdConferma->isEnabled(), agree);
            agree ? page->cmdConferma_Click() : page->cmdAnnulla_Click();
            return page->result();
        });
        // The notice page that follows the agreement is always confirmed.
        ui->onModal(QStringLiteral("frmContratto2"), [](QDialog *d) {
            auto *page = static_cast<frmContratto2 *>(d);
            page->cmdConferma_Click();
            return page->result();
        });
    }
    // A complete install also writes an entry into the user's applications folder, which lies
    // outside the temporary drive, so it is removed here.
    ~SetupTest() override
    {
        setFreeBytesMeasure({});
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
                      + QStringLiteral("/Morvane VELD 2.0.desktop"));
    }

    // Reads a value under Vantomar\Parametri. The default "<unset>" lets a test tell a missing
    // value from an empty one.
    QString reg(const QString &name) const
    {
        return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name,
                                    QStringLiteral("<unset>"));
    }
    // Environment for real child processes: VELD_DRIVES points them at this test's drive root, and
    // the offscreen platform lets them run without a display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELD_DRIVES"), drive.root());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The editor's web engine runs as root in CI: no sandbox, no GPU.
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
        return env;
    }
};

TEST_F(SetupTest, FromTheMediumToAnEditorThatStartsFromItsDesktopEntry)
{
    // The whole test depends on the built medium, so it stops at once if the stage-two program is
    // not there.
    ASSERT_TRUE(QFileInfo(kMedium + QStringLiteral("/Vantomar Installer/setup.exe")).isExecutable());
    frmScelta window;
    window.installerFolder = drives::toWindowsPath(kMedium);
    // The first stage runs synchronously: the scripted agreement pages, the copy to C:, the
    // settings, then a request to the fake shell to start the second stage.
    window.cmdVantomar_Click();
    // On failure the texts of any message boxes are printed, so an unexpected warning shows up in
    // the log.
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(window.cmdVantomar->isEnabled());
    EXPECT_TRUE(bInstallatoSuDisco);
    // The timer polls until the second stage has finished, and the button stays off so the user
    // cannot start a second install.
    EXPECT_TRUE(window.Timer1->isActive());

    // The three trees, each "media" folder with its sound and video folders.
    for (const char *tree : {"C:\\Vantomar_Folder\\Vantomar\\Vantomar_System\\_§_2_card.htm",
                             "C:\\Vantomar_Folder\\Vantomar\\Vantomar_Tools\\Help.exe",
                             "C:\\Vantomar_Folder\\Vantomar Graphic"})
        EXPECT_TRUE(files::exists(QString::fromUtf8(tree))) << tree;
    // An empty "media" tree still gets its audio folder.
    EXPECT_TRUE(files::folderExists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_System\\media\\audio")));
    // The settings key, the catalogue address and the help-topic flags.
    EXPECT_EQ(reg(QStringLiteral("PercorsoCD")), kCatalogueAddress);
    // (Which topics the flags must reach is judged by the commands themselves,
    // in InstalledHelpTest; here the window wrote them.)
    for (const char *off : {"Insert Image", "New Page", "Link to Popup", "Automatic Help"})
        EXPECT_EQ(reg(QString::fromLatin1(off)), QStringLiteral("0")) << off;
    // Topics left on are never written at all, so they read as missing, not as "1".
    for (const char *on : {"External HTML", "E-Commerce with PayPal", "Cascade Menu Management", "Wizard"})
        EXPECT_EQ(reg(QString::fromLatin1(on)), QStringLiteral("<unset>")) << on;

    // The second stage was started from the medium; it runs for real here.
    ASSERT_EQ(shell->started.size(), 1);
    // The fake shell only records this path in Windows form; the real run happens further down.
    EXPECT_EQ(shell->started.first().program,
              drives::toWindowsPath(kMedium) + QStringLiteral("\\Vantomar Installer\\setup.exe"));
    EXPECT_FALSE(files::fileExists(kEditorProgram));
    // A tick before the editor program exists must neither finish nor show a box.
    window.Timer1_Timer(); // the editor is not there yet: the installer waits
    EXPECT_TRUE(ui->boxes().isEmpty());
    QProcess second;
    second.setProcessEnvironment(environment());
    // drive.host maps the Windows-form path onto the host file system, so the real second stage
    // runs against this test's drive.
    second.start(drive.host(shell->started.first().program), {});
    ASSERT_TRUE(second.waitForFinished(test::kPatienceMs));
    EXPECT_EQ(second.exitCode(), 0);
    // The second stage may exit while its worker is still running, so the test polls until the
    // editor file exists and no SETUP1.EXE process is left.
    ASSERT_TRUE(test::waitFor(
        [] { return files::fileExists(kEditorProgram) && !isProgramRunning(QStringLiteral("SETUP1.EXE")); }));
    EXPECT_TRUE(files::fileExists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_HELP\\index.htm")));
    EXPECT_TRUE(files::folderExists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_Morvane Catalog")));

    // The next tick completes: the desktop entries, no restart.
    window.show();
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    // Two boxes in order: the completion notice, then the text that says where the software was
    // placed.
    EXPECT_EQ(ui->boxTexts(), (QStringList{QStringLiteral("Installation Completed."), rememberText()}));
    const QStringList entries = desktopEntryPaths();
    // The two paths returned by desktopEntryPaths, both checked the same way below.
    ASSERT_EQ(entries.size(), 2);
    QString exec;
    for (const QString &entry : entries) {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("Name=Morvane VELD 2.0\n")));
        // Its icon is the installed picture.
        EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + drive.host(kEditorIcon) + u'\n')) << text.toStdString();
        EXPECT_FALSE(QImage(drive.host(kEditorIcon)).isNull());
        // Each loop pass overwrites exec, so the last entry's command line is the one started
        // below.
        exec = QRegularExpression(QStringLiteral("^Exec=(.*)$"), QRegularExpression::MultilineOption)
                   .match(text)
                   .captured(1);
    }
    // The entry starts the installed editor on this drive root, as root too, without
    // the test environment's web engine switches; it brings its web engine up.
    const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList words;
    for (auto it = quoted.globalMatch(exec); it.hasNext();)
        words << it.next().captured(1).replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
    ASSERT_EQ(words.size(), 2) << exec.toStdString();
    EXPECT_EQ(words[0], QStringLiteral("VELD_DRIVES=") + QDir(drive.root()).absolutePath());
    EXPECT_EQ(words[1], drive.host(kEditorProgram));
    QProcess editor;
    // mid(12) drops the 12 characters of "VELD_DRIVES=" and leaves the drive root. The editor then
    // gets a plain user environment without the web engine switches added above.
    editor.setProcessEnvironment(test::userEnvironment(words[0].mid(12)));
    editor.start(words[1], {});
    // An empty string from webEngineRunning counts as success; anything else is printed as the
    // reason.
    const QString problem = test::webEngineRunning(editor);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(editor.state(), QProcess::Running);
    test::stop(editor);
}

TEST_F(SetupTest, DecliningTheAgreementCreatesNothing)
{
    // Makes the scripted agreement page choose the second option and press Cancel.
    agree = false;
    frmScelta window;
    window.installerFolder = drives::toWindowsPath(kMedium);
    window.cmdVantomar_Click();
    // The first stage did not run, so the install button stays available.
    EXPECT_TRUE(window.cmdVantomar->isEnabled()); // Cancel: the user may try again
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\Vantomar_Folder")));
    EXPECT_FALSE(registry_store::keyExists(QStringLiteral("Software\\Vantomar")));
    EXPECT_TRUE(shell->started.isEmpty());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(SetupTest, AgreementPagesGoBackAndForthAsTheUserDoes)
{
    // Each row scripts one way through the two pages. It gives the result runAgreementPages must
    // return and the value bInstallazioneAvviata must have afterwards. Only Cancel, on either
    // page, clears the flag.
    const struct {
        std::function<void(frmContratto &)> agreement;
        std::function<void(frmContratto2 &)> notice; // runs only after Next
        bool accepted;
        bool flagAfter;
    } cases[] = {
        {[](frmContratto &p) { p.cmdAnnulla_Click(); }, {}, false, false},
        {[](frmContratto &p) { p.show(); p.close(); }, {}, false, true}, // program close(): flag stays
        {[](frmContratto &p) { p.cmdIndietro_Click(); }, {}, false, true},
        {[](frmContratto &p) { QTest::keyClick(&p, Qt::Key_Escape); }, {}, false, true},
        {[](frmContratto &p) { p.Option1->setChecked(true); p.Option1_Click(); p.cmdConferma_Click(); },
         [](frmContratto2 &p) { QTest::keyClick(&p, Qt::Key_Escape); }, false, true},
        {[](frmContratto &p) { p.Option1->setChecked(true); p.Option1_Click(); p.cmdConferma_Click(); },
         [](frmContratto2 &p) { p.cmdAnnulla_Click(); }, false, false},
        {[](frmContratto &p) { p.Option1->setChecked(true); p.Option1_Click(); p.cmdConferma_Click(); },
         [](frmContratto2 &p) { p.cmdConferma_Click(); }, true, true},
    };
    for (const auto &c : cases) {
        // Set before every case, so flagAfter shows whether that path alone cleared it.
        bInstallazioneAvviata = true;
        // The handlers capture the current row by reference and are registered again for each row
        // before the pages run.
        ui->onModal(QStringLiteral("frmContratto"), [&](QDialog *d) {
            c.agreement(*static_cast<frmContratto *>(d));
            return 0;
        });
        ui->onModal(QStringLiteral("frmContratto2"), [&](QDialog *d) {
            c.notice(*static_cast<frmContratto2 *>(d));
            return 0;
        });
        EXPECT_EQ(runAgreementPages(nullptr), c.accepted);
        EXPECT_EQ(bInstallazioneAvviata, c.flagAfter);
    }

    // Back on the notice page: the agreement page again, nothing chosen, Next off.
    int agreements = 0;
    ui->onModal(QStringLiteral("frmContratto"), [&](QDialog *d) {
        auto *p = static_cast<frmContratto *>(d);
        // On the reopened page nothing is chosen and Next is off, as on a fresh page. Cancel then
        // ends the loop, so exactly two agreement pages open.
        if (++agreements == 2) {
            EXPECT_FALSE(p->Option1->isChecked());
            EXPECT_FALSE(p->Option2->isChecked());
            EXPECT_FALSE(p->cmdConferma->isEnabled());
            p->cmdAnnulla_Click();
            return 0;
        }
        p->Option1->setChecked(true);
        p->Option1_Click();
        p->cmdConferma_Click();
        return 0;
    });
    ui->onModal(QStringLiteral("frmContratto2"), [](QDialog *d) {
        static_cast<frmContratto2 *>(d)->cmdIndietro_Click();
        return 0;
    });
    EXPECT_FALSE(runAgreementPages(nullptr));
    EXPECT_EQ(agreements, 2);
}

TEST_F(SetupTest, ReinstallingKeepsWebsitesAndCollectionsAndTheirAttributes)
{
    // An earlier installation with a catalogue, a template, a collection and a website.
    const QString root = kInstallRoot;
    // Program trees, the catalogue and the template folder are meant to be replaced. The _EXT_
    // collection and the Shop website must survive.
    for (const char *file : {"Vantomar_System\\old.htm", "Vantomar_Tools\\old.exe", "_Morvane Catalog\\x.htm",
                             "_M-V_0150\\çindex.htm", "_EXT_ Flowers\\çindex.htm", "Shop\\çindex.htm",
                             "Shop\\media\\img\\a.jpg"})
        drive.put(root + QString::fromUtf8(file), "x");
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar Graphic\\old.gif"), "x");
    // A read-only file in the website, whose attribute must be kept, and a read-only program file,
    // which must not block its own removal.
    files::setReadOnly(root + QStringLiteral("Shop\\çindex.htm"));
    files::setReadOnly(root + QStringLiteral("Vantomar_System\\old.htm"));

    sPercorsoOrigine = drives::toWindowsPath(kMedium);
    // Runs the copy stage alone, with the source root set just above.
    ASSERT_TRUE(frmSwitch::Install_To_Hard_Disk({}));
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(files::exists(root + QStringLiteral("Vantomar_System\\old.htm")));
    EXPECT_FALSE(files::exists(root + QStringLiteral("Vantomar_Tools\\old.exe")));
    EXPECT_FALSE(files::exists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar Graphic\\old.gif")));
    EXPECT_FALSE(files::exists(root + QStringLiteral("_Morvane Catalog")));
    EXPECT_FALSE(files::exists(root + QStringLiteral("_M-V_0150")));
    EXPECT_TRUE(files::fileExists(root + QStringLiteral("_EXT_ Flowers\\çindex.htm")));
    // Kept user content includes nested media files, not only the top page.
    EXPECT_TRUE(files::fileExists(root + QStringLiteral("Shop\\media\\img\\a.jpg")));
    // The user's website is not touched: no new folders, its attributes kept.
    EXPECT_TRUE(files::isReadOnly(root + QStringLiteral("Shop\\çindex.htm")));
    // The installer adds audio and video folders under "media", but it must not do so inside a
    // user's website.
    EXPECT_FALSE(files::exists(root + QStringLiteral("Shop\\media\\audio")));
    // The replaced system tree comes from the medium.
    EXPECT_TRUE(files::fileExists(root + QStringLiteral("Vantomar_System\\_§_2_card.htm")));
}

TEST_F(SetupTest, TooLittleFreeSpaceStopsBeforeAnythingIsCopied)
{
    // 1 MiB, so the threshold is 150 * 1048576 = 157286400 bytes.
    const qint64 mb = 1024 * 1024;
    sPercorsoOrigine = drives::toWindowsPath(kMedium);
    // Exactly 157286400 free bytes is refused: the check needs strictly more than 150 MiB.
    setFreeBytesMeasure([mb] { return 150 * mb; });
    EXPECT_FALSE(frmSwitch::InstallazioneTipica({}));
    EXPECT_FALSE(bInstallatoSuDisco);
    // The warning names drive C: and is the only box shown.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Attention: the space on the disk is insufficient.\r\n"
                                                         "We advise to create space on disk C:\\")});
    // Refused before copying: not even the system tree was created.
    EXPECT_FALSE(files::exists(kInstallRoot + QStringLiteral("Vantomar_System")));
    // One byte over the threshold is enough to go on.
    setFreeBytesMeasure([mb] { return 150 * mb + 1; });
    EXPECT_TRUE(frmSwitch::InstallazioneTipica({}));
    EXPECT_TRUE(bInstallatoSuDisco);
}

TEST_F(SetupTest, AMissingTreeOnTheMediumIsReportedAndNothingGoesOn)
{
    const QString medium = QStringLiteral("C:\\Medium");
    // A medium that has the system tree but lacks the other trees the copy expects.
    drive.put(medium + QStringLiteral("\\Vantomar_System\\a.htm"), "x");
    sPercorsoOrigine = medium;
    EXPECT_FALSE(frmSwitch::Install_To_Hard_Disk({}));
    ASSERT_EQ(ui->boxes().size(), 1);
    // The error number and message are shown together in one box titled "Morvane".
    EXPECT_EQ(ui->boxes().first().text, QStringLiteral("76  Path not found"));
    EXPECT_EQ(ui->boxes().first().title, QStringLiteral("Morvane"));
    // The failure happens before any settings are written.
    EXPECT_FALSE(registry_store::keyExists(QStringLiteral("Software\\Vantomar\\Parametri")));
}

TEST_F(SetupTest, ClosingBeforeTheEndAsksAndNoKeepsTheWindow)
{
    {
        // Nothing installed: leaving says nothing of software placed anywhere.
        frmScelta nothing;
        // Shown so the test can see whether Command1 hides it.
        nothing.show();
        // Answers the exit question with Yes, so the window closes.
        ui->answer(mb::Yes);
        nothing.Command1_Click();
        EXPECT_FALSE(nothing.isVisible());
        ASSERT_EQ(ui->boxes().size(), 1);
        EXPECT_TRUE(ui->boxes().first().text.startsWith(QStringLiteral("The installation has not been completed.")));
    }
    // Boxes from the inner block stay on the list, so later indices count from here.
    const qsizetype before = ui->boxes().size();
    frmScelta window;
    window.show();
    ui->answer(mb::No);
    window.Command1_Click();
    // Answering No keeps the installer open.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui->boxes().last().text, QStringLiteral("The installation has not been completed.\r\n"
                                                      "Are you sure you want to exit from the installation program?"));
    // After the first stage, without the editor program: the second question.
    drive.put(kInstallRoot + QStringLiteral("Vantomar_System\\a.htm"), "x");
    // Yes to the question, then OK to the notice. The question lands at before + 1, after the
    // earlier No box at before, and the notice at before + 2.
    ui->answers({mb::Yes, mb::OK});
    window.Command1_Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ui->boxes()[before + 1].text, QStringLiteral("The installation has not been completed.\r\n"
                                                  "Please re-install the program\r\n"
                                                  "Are you sure you want to exit from the installation program?"));
    EXPECT_EQ(ui->boxes()[before + 2].title, QStringLiteral("Installer"));
    // Where the placed software is, also as the file manager shows it.
    EXPECT_EQ(ui->boxes()[before + 2].text, rememberText());
    // The notice ends with the host path of the install folder under the drive root.
    EXPECT_TRUE(rememberText().endsWith(QStringLiteral("\r\n\r\nOn this computer: ")
                                        + QDir::cleanPath(drive.root() + QStringLiteral("/C/Vantomar_Folder"))));
    // Leaving early writes no desktop entry, or the listed one does not exist.
    EXPECT_TRUE(desktopEntryPaths().isEmpty() || !QFile::exists(desktopEntryPaths().first()));

    // A complete earlier installation: Exit ends at once, without a word.
    drive.put(kEditorProgram, "x");
    const qsizetype boxes = ui->boxes().size();
    frmScelta again;
    again.show();
    again.Command1_Click();
    EXPECT_FALSE(again.isVisible());
    // No box was added.
    EXPECT_EQ(ui->boxes().size(), boxes);
}

TEST_F(SetupTest, TheInstallerWaitsWhileASecondStageRuns)
{
    drive.put(kInstallRoot + QStringLiteral("Vantomar_System\\a.htm"), "x");
    drive.put(kEditorProgram, "x");
    // Marks the first stage as done, so the timer checks only the worker.
    bInstallatoSuDisco = true;
    // A process whose program is named like the second stage's worker; a name of
    // its own, so that other installers running meanwhile do not count.
    QTemporaryDir dir;
    const QString name = QStringLiteral("setup1.exe-") + QString::number(QCoreApplication::applicationPid());
    const QString worker = dir.path() + u'/' + name;
    // A copy of sleep gives a real process whose program carries the chosen name.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), worker));
    QProcess running;
    running.start(worker, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted(test::kPatienceMs));
    // The running-program check finds the name in upper case.
    EXPECT_TRUE(isProgramRunning(name.toUpper()));

    frmScelta window;
    // The timer watches this name instead of the usual worker.
    window.secondStageWorker = name.toUpper();
    window.show();
    // The worker is still running, so the tick must neither complete nor hide the window.
    window.Timer1_Timer();
    EXPECT_TRUE(window.isVisible());
    running.kill();
    running.waitForFinished(test::kPatienceMs);
    EXPECT_FALSE(isProgramRunning(name.toUpper()));
    // With the worker gone the same tick completes.
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral("Installation Completed.")));
}

TEST_F(SetupTest, ASecondInstallerSaysThatOneIsRunningAndShowsNoWindow)
{
    QTemporaryDir dir;
    const QString lockPath = dir.path() + QStringLiteral("/setup.lock");
    // Kept in an optional so that the first holder can be ended partway through the test.
    std::optional<ProgramLock> first(std::in_place, lockPath);
    ASSERT_TRUE(first->tryLock());
    bool shown = false;
    // Records whether the installer's main window was ever run as a modal.
    ui->onModal(QStringLiteral("frmScelta"), [&shown](QDialog *) {
        shown = true;
        return 0;
    });
    // The second installer still returns 0, after showing one box and no window.
    EXPECT_EQ(runInstaller(lockPath), 0);
    EXPECT_FALSE(shown);
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes().first().text, kInstallerRunning);
    EXPECT_EQ(ui->boxes().first().title, QStringLiteral("Morvane"));
    // Once the first installer has ended, the lock is free for the next one.
    first.reset();
    ProgramLock next(lockPath);
    EXPECT_TRUE(next.tryLock());
}

TEST_F(SetupTest, FreeSpaceIsMeasuredAtTheNearestFolderThatExists)
{
    // Cleaned so that it compares equal to the cleaned paths nearestExistingFolder returns.
    const QString root = QDir::cleanPath(drive.root());
    const struct {
        QString path;
        QString measured;
    } cases[] = {
        {root, root},
        {root + QStringLiteral("/C"), root + QStringLiteral("/C")},
        {root + QStringLiteral("/not/yet/made"), root},
        {root + QStringLiteral("/C/../not"), root},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nearestExistingFolder(c.path), c.measured) << c.path.toStdString();

    // A fresh machine: not even the drive root is there, and the disk has room.
    drives::setDriveRoot(root + QStringLiteral("/fresh/drives"));
    EXPECT_GT(freeBytesOnC(), 150LL * 1024 * 1024);
    // Restores the drive root; EXPECT does not stop the test, so this line always runs.
    drives::setDriveRoot(root);
}

// A small disk of its own for the drive root (mounting needs root, as in CI).
class SmallDisk {
public:
    // Mounts a 2 MiB tmpfs over the temporary folder and keeps success in m_ok; mounting needs
    // root.
    SmallDisk()
    {
        m_ok = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                           QStringLiteral("-o"), QStringLiteral("size=2m"),
                                                           QStringLiteral("tmpfs"), m_dir.path()})
               == 0;
    }
    // Unmounts lazily in the destructor body, before m_dir is destroyed and tries to remove the
    // folder.
    ~SmallDisk()
    {
        if (m_ok)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    bool mounted() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    // Remounts with a new size in MiB and returns true when mount exits with 0.
    bool resize(int megabytes) const
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,size=%1m").arg(megabytes), m_dir.path()})
               == 0;
    }

private:
    // Declared before m_ok and built before the constructor body runs, so the mount point already
    // exists when mount is called.
    QTemporaryDir m_dir;
    bool m_ok = false;
};

TEST_F(SetupTest, TooLittleRealSpaceIsRefusedAndTheUserCanTryAgain)
{
    SmallDisk disk;
    // Skipped, not failed, where tmpfs cannot be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk cannot be mounted here (not root)";
    // A fresh machine: the drive root does not exist yet.
    drives::setDriveRoot(disk.path() + QStringLiteral("/drives"));
    // Restores the fixture's drive root on every way out of the test, including a failed ASSERT.
    struct Back {
        QString root;
        ~Back() { drives::setDriveRoot(root); }
    } back{drive.root()};

    frmScelta window;
    window.installerFolder = drives::toWindowsPath(kMedium);
    window.cmdVantomar_Click();
    // 2 MiB is under the 150 MiB threshold, so the first attempt stops with the warning.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Attention: the space on the disk is insufficient.\r\n"
                                                         "We advise to create space on disk C:\\")});
    EXPECT_FALSE(bInstallatoSuDisco);
    EXPECT_TRUE(shell->started.isEmpty());
    EXPECT_TRUE(window.cmdVantomar->isEnabled());

    // The user makes room and installs.
    ASSERT_TRUE(disk.resize(400));
    window.cmdVantomar_Click();
    // The count stays at the one earlier warning, so the retry shows no new box.
    EXPECT_EQ(ui->boxes().size(), 1) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(bInstallatoSuDisco);
    EXPECT_EQ(shell->started.size(), 1);
    EXPECT_FALSE(window.cmdVantomar->isEnabled());
    EXPECT_TRUE(files::exists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_System\\_§_2_card.htm")));
    // Stopped so the timer does not tick after the window and the disk are gone.
    window.Timer1->stop();
}

// On a full disk, every file the installer writes whole: a file it replaces
// stays byte for byte, and what is told names the full disk and the file.
TEST_F(SetupTest, AFullDiskKeepsWhatTheInstallerReplacesAndNamesTheFile)
{
    // A disk over the drive root whose free space the test can set; skipped with its reason if it
    // cannot be mounted.
    const auto disk = test::smallDiskOver(drive.root());
    if (!disk->mounted())
        GTEST_SKIP() << disk->why();
    const QString medium = QStringLiteral("C:\\Medium\\");
    // Each file is 8 KiB, so a write fails on the disk being full and not on buffering.
    const QByteArray small(8 * 1024, 'n'); // well under any write buffer
    for (const char *file : {"Vantomar_System\\a.htm", "Vantomar_Tools\\b.txt", "Vantomar Graphic\\c.gif",
                             "Vantomar Installer\\Vantomar\\Help.exe",
                             "Vantomar Installer\\Vantomar\\Morvane VELD 2.0.exe"})
        drive.put(medium + QString::fromUtf8(file), small);
    // What an earlier installation left: a program file and the desktop entry.
    const QString help = kInstallRoot + QStringLiteral("Help.exe");
    const QString entry = QStringLiteral("C:\\Desktop\\Morvane VELD 2.0.desktop");
    drive.put(help, "the help viewer installed before");
    drive.put(entry, "the entry written before");
    sPercorsoOrigine = medium;
    // No free space at all.
    disk->leaveFree(0);

    // The copy stops at the first file it writes and names it in one box with the error number.
    EXPECT_FALSE(frmSwitch::Install_To_Hard_Disk({}));
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("61  The disk is full.\r\n") + kInstallRoot
                                          + QStringLiteral("Vantomar_System\\a.htm")});

    std::optional<FileError> failure;
    // installProgramFiles alone fails at the installed Help.exe and leaves its earlier contents
    // byte for byte.
    EXPECT_FALSE(installProgramFiles(medium, &failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), FileError::DiskFull);
    EXPECT_EQ(failure->path(), help);
    EXPECT_EQ(drive.bytes(help), QByteArray("the help viewer installed before"));

    failure.reset();
    // For the desktop entry, the failure names the host path, not the Windows form.
    EXPECT_FALSE(createDesktopEntry(&failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), FileError::DiskFull);
    EXPECT_EQ(failure->path(), drive.host(entry));
    EXPECT_EQ(drive.bytes(entry), QByteArray("the entry written before"));
    // No file matching .veld* is left in the desktop folder after the failed write.
    EXPECT_EQ(files::list(QStringLiteral("C:\\Desktop\\"), QStringLiteral(".veld*"), files::ListKind::AllFiles),
              QStringList());
}

TEST(SetupStart, AnotherInstallerOrARunningEditorEndsTheInstallerAtOnce)
{
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A private runtime folder; the installer's lock file is created here.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Runs the setup binary and counts as "ended at once" only if it exits by itself within the
    // patience time with code 0; otherwise it is killed.
    auto endsAtOnce = [&] {
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.start(kMedium + QStringLiteral("/veld-setup"), {});
        const bool ended = setup.waitForFinished(test::kPatienceMs);
        if (!ended) {
            setup.kill();
            setup.waitForFinished(test::kPatienceMs);
        }
        return ended && setup.exitCode() == 0;
    };
    {
        // Another installer holds the lock: the second one says so, and nothing more.
        QLockFile other(runtime.path() + QStringLiteral("/veld-setup.lock"));
        ASSERT_TRUE(other.tryLock(0));
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.start(kMedium + QStringLiteral("/veld-setup"), {});
        QString said;
        // Standard error is collected until the message appears or the process ends, since it may
        // arrive in several reads.
        EXPECT_TRUE(test::waitFor([&] {
            said += QString::fromLocal8Bit(setup.readAllStandardError());
            return said.contains(kInstallerRunning) || setup.state() == QProcess::NotRunning;
        }));
        EXPECT_TRUE(said.contains(kInstallerRunning)) << said.toStdString();
        // The process may still be running, for example waiting on its box, so it is stopped.
        test::stop(setup);
    }
    // The editor runs, named as installed, in another letter case.
    QTemporaryDir dir;
    // Same name as the installed editor but in different letter case; the running-editor check
    // must still match it.
    const QString editor = dir.path() + QStringLiteral("/morvane veld 2.0.EXE");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), editor));
    QProcess running;
    running.start(editor, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted(test::kPatienceMs));
    EXPECT_TRUE(endsAtOnce());
    running.kill();
    running.waitForFinished(test::kPatienceMs);
}

TEST(SetupEngine, SourceRootTopicListAndDesktopEntryQuoting)
{
    test::TempDrive drive;
    drive.put(QStringLiteral("C:\\CD\\Vantomar Installer\\setup.exe"), "x");
    // A folder that holds Vantomar Installer\setup.exe is its own root, with or without a trailing
    // backslash. For a subfolder without it, the parent is returned with its trailing backslash.
    EXPECT_EQ(Source_Root(QStringLiteral("C:\\CD")), QStringLiteral("C:\\CD"));
    EXPECT_EQ(Source_Root(QStringLiteral("C:\\CD\\")), QStringLiteral("C:\\CD"));
    EXPECT_EQ(Source_Root(QStringLiteral("C:\\CD\\Setup")), QStringLiteral("C:\\CD\\"));

    const QStringList topics = helpTopicsOffAfterInstall();
    // No topic appears twice: the set is as large as the list.
    EXPECT_EQ(QSet<QString>(topics.begin(), topics.end()).size(), topics.size());
    EXPECT_EQ(topics.first(), QStringLiteral("Popup"));
    EXPECT_EQ(topics.last(), QStringLiteral("Automatic Help"));

    const QString text = desktopEntryText(QStringLiteral("/home/a \"b\"/$x`y`\\z 100%/Morvane VELD 2.0.exe"),
                                            QStringLiteral("/d"));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Exec=env \"VELD_DRIVES=/d\" \"/home/a \\\"b\\\"/\\$x\\`y\\`\\\\z 100%%/Morvane VELD 2.0.exe\"\n")))
        << text.toStdString();
}

// After installation the automatic help of exactly three topics shows: every
// command is clicked as a user clicks it, and the topics of the help windows
// they open are those the installer leaves on, each of them met.
class InstalledHelpTest : public test::CommandWalkFixture {};

TEST_F(InstalledHelpTest, OnlyTheThreeTopicsLeftOnShowTheirHelpByThemselves)
{
    // The commands walked here check the network; the fake shell reports it as up.
    shell->networkAlive = true;
    Write_Help_Topic_Flags();
    QSet<QString> topics;
    // Keeps the text after the last ": " of each shown help, which is its topic.
    for (const QString &shown : automaticHelpShown(test::Pointing::Text))
        topics.insert(shown.section(QStringLiteral(": "), -1));
    const QSet<QString> leftOn = {QStringLiteral("External HTML"), QStringLiteral("E-Commerce with PayPal"),
                                  QStringLiteral("Cascade Menu Management")};
    QStringList shown(topics.begin(), topics.end());
    shown.sort();
    // On failure the sorted list of topics actually shown is printed.
    EXPECT_EQ(topics, leftOn) << "topics shown: " << shown.join(QStringLiteral(", ")).toStdString();
}

TEST(SetupEngine, WritableTreesAndMediaFoldersAreCaseSensitive)
{
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    // Files under a lower-case "media", under "Media", and under a nested "media".
    for (const char *file : {"C:\\T\\a.txt", "C:\\T\\media\\img\\b.gif", "C:\\T\\Media\\c.gif", "C:\\T\\x\\media\\d.gif"})
        drive.put(QString::fromLatin1(file), "x");
    files::setReadOnly(QStringLiteral("C:\\T\\media\\img\\b.gif"));
    // Clears read-only attributes under C:\T and adds audio and video folders to each folder named
    // exactly "media", at any depth.
    fElimSolaLettura(QStringLiteral("C:\\T"), {});
    EXPECT_FALSE(files::isReadOnly(QStringLiteral("C:\\T\\media\\img\\b.gif")));
    for (const char *folder : {"C:\\T\\media\\audio", "C:\\T\\media\\video", "C:\\T\\x\\media\\audio"})
        EXPECT_TRUE(files::folderExists(QString::fromLatin1(folder))) << folder;
    // Checked on the host file system directly: "Media" differs in case, so it gets no audio
    // folder.
    EXPECT_FALSE(QFileInfo::exists(drive.host(QStringLiteral("C:\\T")) + QStringLiteral("/Media/audio")));
}

} // namespace
