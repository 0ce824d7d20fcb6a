/*
 * Checks the uninstaller: how it reads the project name from its command line, which names and
 * folders it accepts, and what Form_Load removes or keeps. The fixture builds a temporary drive
 * with a scripted message-box UI and a fake shell, installs a project "Trip" and keeps its
 * ProjectItems so tests can compare them with what remains. Most tests queue an answer with
 * ui->answer before calling Form_Load, then read the recorded boxes and the returned list of items
 * that could not be removed. drive.everything snapshots show that refused runs change nothing. The
 * last test runs the built uninstall program as a separate process against the same drive.
 */
#include "common/registry.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "uninstall/uninstall.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace veld;
using namespace veld::uninstall;

namespace {

TEST(UninstallArgument, TheFirstArgumentWithoutItsPrefix)
{
    // Each case pairs a command line with the name expected from argument 1. The prefix match is
    // case sensitive, so "/progetto:Trip" comes back whole. A '+' or a tab ends the argument, a
    // leading '+' makes the next argument the first, and a line without the prefix is returned as
    // it is.
    const struct {
        const char *line;
        const char *name;
    } cases[] = {
        {"/PROGETTO:My Trip 2024", "My Trip 2024"},
        {"/PROGETTO:Trip+/OTHER:x", "Trip"},
        {"/PROGETTO:Trip\tmore", "Trip"},
        {"/PROGETTO:", ""},
        {"", ""},
        {"Trip", "Trip"},
        {"+/PROGETTO:Late", "Late"},
        {"/progetto:Trip", "/progetto:Trip"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Get_Project_Argument(QString::fromLatin1(c.line), 1), QString::fromLatin1(c.name)) << c.line;
}

// The last part of a path; a backslash only in front is no separator.
TEST(UninstallArgument, LastPartOfAPath)
{
    // fDir returns the text after the last backslash, so a trailing backslash gives an empty
    // string and a name with no backslash comes back unchanged.
    const struct {
        const char *path;
        const char *last;
    } cases[] = {
        {"C:\\Menu\\Programs\\Startup", "Startup"},
        {"C:\\Menu\\Programs\\Łódź", "Łódź"},
        {"Startup", "Startup"},
        {"\\Startup", "\\Startup"},
        {"C:\\Menu\\", ""},
        {"", ""},
    };
    // The form is built from an empty command line and never loaded; only fDir is used.
    const frmUnistall form{QString()};
    for (const auto &c : cases)
        EXPECT_EQ(form.fDir(QString::fromUtf8(c.path)), QString::fromUtf8(c.last)) << c.path;
}

TEST(UninstallArgument, OnlyPlainNamesAreAccepted)
{
    // The cases set these limits: 63 characters pass and 64 fail. Empty text, names made only of
    // dots and spaces, any ".." run, path separators, a drive colon and a newline are refused,
    // while a single dot inside a name such as "v1.2" is accepted.
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {QStringLiteral("My Trip 2024"), true},
        {QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba"), true},
        {QString(63, u'a'), true},
        {QString(64, u'a'), false},
        {QString(), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("."), false},
        {QStringLiteral(" . "), false},
        {QStringLiteral(". ."), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("v1.2"), true},
        {QStringLiteral("a..b"), false},
        {QStringLiteral("/etc"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("C:x"), false},
        {QStringLiteral("a\nb"), false},
        // The argument reading cuts a name at these: "My+Site" would be read as "My".
        {QStringLiteral("My+Site"), false},
        {QStringLiteral("My\tSite"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSafeProjectName(c.name), c.safe) << c.name.toStdString();
}

// An installed project "Trip": program folder, website, settings, desktop entry
// and menu group.
class UninstallTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the temporary drive exists before the scripted UI
    // and fake shell, and it is destroyed after them.
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    // Paths of the installed "Trip", captured once in the constructor so tests can still check
    // them after the uninstall.
    ProjectItems trip;

    UninstallTest()
    {
        // The fake shell maps folder id 16 to C:\Desktop, and the folder is also created on the
        // drive.
        shell->folders.insert(16, QStringLiteral("C:\\Desktop"));
        files::makeFolder(QStringLiteral("C:\\Desktop"));
        install(QStringLiteral("Trip"));
        trip = projectItems(QStringLiteral("Trip"));
    }
    // The destructor body runs before the members are destroyed, so drive.host can still map the
    // menu group to a host path. The group is deleted whatever the test did, including runs where
    // the uninstall was refused.
    ~UninstallTest() override
    {
        const QString group = drive.host(projectItems(QStringLiteral("Trip")).menuGroup);
        QDir(group).removeRecursively();
    }

    // Lays out a project p as the uninstaller expects to find it: every program file, a home page
    // and one file in each media subfolder of the website, the Software\p key with its Parametri
    // subkey, the desktop entry, and a menu group holding p.desktop and Uninstall.desktop.
    void install(const QString &p)
    {
        const ProjectItems items = projectItems(p);
        for (const QString &file : items.programFiles)
            drive.put(file, "x");
        for (const char *name : {"index.htm", "media\\img\\a.jpg", "media\\audio\\s.mp3", "media\\video\\v.mpg"})
            drive.put(items.siteFolder + u'\\' + QString::fromLatin1(name), "x");
        registry_store::createKey(QStringLiteral("Software\\") + p);
        registry_store::createKey(QStringLiteral("Software\\") + p + QStringLiteral("\\Parametri"));
        drive.put(items.desktopEntry, "[Desktop Entry]");
        drive.put(items.menuGroup + u'\\' + p + QStringLiteral(".desktop"), "[Desktop Entry]");
        drive.put(items.menuGroup + QStringLiteral("\\Uninstall.desktop"), "[Desktop Entry]");
    }
    // True while any top-level item of the project is still present. For the registry, only the
    // last of its keys is checked.
    bool anyLeft(const ProjectItems &items) const
    {
        return files::exists(items.siteFolder) || files::exists(items.programFolder)
            || registry_store::keyExists(items.registryKeys.last()) || files::exists(items.desktopEntry)
            || files::exists(items.menuGroup);
    }
};

TEST_F(UninstallTest, RemovesTheWholeProjectAfterAsking)
{
    // Another project and the editor's own folders stay.
    install(QStringLiteral("Other"));
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\çindex.htm"), "x");
    ui->answer(mb::OK);
    // An empty list from Form_Load means every item was removed.
    EXPECT_EQ(frmUnistall(QStringLiteral("/PROGETTO:Trip")).Form_Load(), QStringList());
    EXPECT_FALSE(anyLeft(trip));
    ASSERT_EQ(ui->boxes().size(), 2);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Are you sure you want to remove the Trip Multimedia project?"));
    EXPECT_EQ(ui->boxes()[0].title, QStringLiteral("UnInstall"));
    EXPECT_EQ(ui->boxes()[1].text, QStringLiteral("Program installation removed"));
    EXPECT_TRUE(files::fileExists(projectItems(QStringLiteral("Other")).program));
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Other")));
    EXPECT_TRUE(files::fileExists(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\çindex.htm")));
}

TEST_F(UninstallTest, CancelRemovesNothing)
{
    // Cancel on the confirmation stops before anything is removed, so only that one box is
    // recorded.
    ui->answer(mb::Cancel);
    frmUnistall(QStringLiteral("/PROGETTO:Trip")).Form_Load();
    EXPECT_TRUE(files::fileExists(trip.program));
    EXPECT_TRUE(files::folderExists(trip.siteFolder));
    EXPECT_EQ(ui->boxes().size(), 1);
}

TEST_F(UninstallTest, UnsafeOrUnknownNamesAreRefusedAndNothingIsRemoved)
{
    // Things such names could reach.
    drive.put(QStringLiteral("C:\\etc\\keep.txt"), "x");
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Ghost\\notes.txt"), "x");
    drive.put(QStringLiteral("C:\\Ghost\\index.htm"), "x");
    registry_store::createKey(QStringLiteral("Software\\Ghost"));
    // A project named as the editor's own folders would share its settings key.
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar.exe"), "x");
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar_Folder\\Vantomar_Folder.exe"), "x");
    registry_store::createKey(QStringLiteral("Software\\Vantomar"));
    registry_store::createKey(QStringLiteral("Software\\Vantomar\\Parametri"));
    // told says whether the refusal is announced. "Ghost" has folders and a key but no program
    // file, so it is left alone without a box. Every other line gets "Incorrect installation.",
    // and the lower-case "vantomar_folder" is refused just like the editor's own folder.
    const struct {
        const char *line;
        bool told;
    } cases[] = {
        {"/PROGETTO:..", true}, {"/PROGETTO:/etc", true}, {"/PROGETTO:", true},
        {"", true},            {"/PROGETTO:..\\Vantomar", true}, {"/PROGETTO:Ghost", false},
        {"/PROGETTO:Vantomar", true}, {"/PROGETTO:vantomar_folder", true},
    };
    for (const auto &c : cases) {
        // Boxes pile up across cases, so each case compares against the count taken just before
        // it.
        const qsizetype before = ui->boxes().size();
        EXPECT_EQ(frmUnistall(QString::fromLatin1(c.line)).Form_Load(), QStringList()) << c.line;
        if (c.told) {
            ASSERT_EQ(ui->boxes().size(), before + 1) << c.line;
            EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Incorrect installation.")) << c.line;
            EXPECT_EQ(ui->boxes().last().title, QStringLiteral("Multimedia")) << c.line;
        } else {
            EXPECT_EQ(ui->boxes().size(), before) << c.line;
        }
    }
    // Nothing any of these names could reach was touched, and the editor's Parametri key survives.
    EXPECT_TRUE(files::fileExists(QStringLiteral("C:\\etc\\keep.txt")));
    EXPECT_TRUE(files::fileExists(QStringLiteral("C:\\Vantomar_Folder\\Ghost\\notes.txt")));
    EXPECT_TRUE(files::fileExists(QStringLiteral("C:\\Ghost\\index.htm")));
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Ghost")));
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Vantomar\\Parametri")));
    EXPECT_TRUE(files::fileExists(trip.program));
}

// The uninstall entry of a project "Trip+Extra" names it whole; the argument
// reading would cut it to "Trip", another project, which must stay.
TEST_F(UninstallTest, ANameTheArgumentReadingWouldCutIsRefused)
{
    // Installing "Trip+Extra" makes the full name a real project; the snapshot then shows that
    // neither it nor Trip loses a file.
    install(QStringLiteral("Trip+Extra"));
    const auto before = drive.everything();
    // Each line has a separator inside or at the end of the name. An OK is queued each time, yet
    // the last box must be the refusal.
    for (const char *line : {"/PROGETTO:Trip+Extra", "/PROGETTO:Trip\tExtra", "/PROGETTO:Trip+"}) {
        ui->answer(mb::OK);
        EXPECT_EQ(frmUnistall(QString::fromLatin1(line)).Form_Load(), QStringList()) << line;
        ASSERT_FALSE(ui->boxes().isEmpty());
        EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Incorrect installation.")) << line;
        EXPECT_EQ(ui->boxes().last().title, QStringLiteral("Multimedia")) << line;
    }
    EXPECT_EQ(drive.everything(), before);
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Trip")));
}

TEST_F(UninstallTest, ADotOrBlankProjectNeverReachesTheDriveRoot)
{
    // A CD whose project program is "..exe": the project "." seems installed.
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\..exe"), "x");
    // A program file for a project named three spaces, so the blank name also looks installed.
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\   \\   .exe"), "x");
    // Files at the drive root and in a root-level media\img folder, where a site folder resolving
    // to the root would point; the snapshot shows they stay.
    drive.put(QStringLiteral("C:\\letter.htm"), "x");
    drive.put(QStringLiteral("C:\\media\\img\\photo.jpg"), "x");
    const auto before = drive.everything();
    for (const char *line : {"/PROGETTO:.", "/PROGETTO:   ", "/PROGETTO: . "}) {
        ui->answer(mb::OK);
        EXPECT_EQ(frmUnistall(QString::fromLatin1(line)).Form_Load(), QStringList()) << line;
        EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Incorrect installation.")) << line;
    }
    EXPECT_EQ(drive.everything(), before);
}

TEST_F(UninstallTest, OnlyFoldersStrictlyInsideTheirTreeAreRemoved)
{
    // An editor website under the install root, plus two links: one to the editor's folder and one
    // from inside it back to the drive root, for the link cases below.
    drive.put(Install_Root + QStringLiteral("Shop\\çindex.htm"), "x");
    files::makeLinkTo(QStringLiteral("C:\\ToEditor"), QStringLiteral("C:\\Vantomar_Folder"));
    files::makeLinkTo(QStringLiteral("C:\\Vantomar_Folder\\ToRoot"), QStringLiteral("C:\\"));
    // removableFolder(folder, parent) is true only for a folder below parent that is neither a
    // link nor part of the editor's tree. "." and ".." forms that name the parent are refused, and
    // an absent folder is accepted because nothing there can be removed.
    const struct {
        const char *folder, *parent;
        bool removable;
    } cases[] = {
        {"C:\\Trip", "C:\\", true},
        {"C:\\Vantomar_Folder\\Trip", "C:\\Vantomar_Folder\\", true},
        {"C:\\Nothing", "C:\\", true}, // nothing there to remove
        {"C:\\.", "C:\\", false},
        {"C:\\Trip\\..", "C:\\", false},
        {"C:\\Vantomar_Folder", "C:\\", false},          // holds the editor
        {"C:\\Vantomar_Folder\\Vantomar", "C:\\", false},
        {"C:\\ToEditor", "C:\\", false},                  // a link to the editor's folder
        {"C:\\Vantomar_Folder\\ToRoot", "C:\\Vantomar_Folder\\", false},
        {"C:\\Trip", "C:\\Vantomar_Folder\\", false},   // outside its tree
    };
    for (const auto &c : cases)
        EXPECT_EQ(removableFolder(QString::fromLatin1(c.folder), QString::fromLatin1(c.parent)), c.removable)
            << c.folder << " in " << c.parent;

    // A project whose website folder is such a link is refused whole.
    install(QStringLiteral("Linked"));
    const ProjectItems linked = projectItems(QStringLiteral("Linked"));
    // The real site folder is deleted and replaced by a link into the editor's folder before the
    // snapshot is taken.
    QDir(drive.host(linked.siteFolder)).removeRecursively();
    files::makeLinkTo(linked.siteFolder, QStringLiteral("C:\\Vantomar_Folder"));
    const auto before = drive.everything();
    ui->answer(mb::OK);
    EXPECT_EQ(frmUnistall(QStringLiteral("/PROGETTO:Linked")).Form_Load(), QStringList());
    EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Incorrect installation."));
    EXPECT_EQ(drive.everything(), before);
    // The refusal covers the whole project: even the registry key, which no link affects, is kept.
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Linked")));
}

TEST_F(UninstallTest, ItemsAlreadyGoneArePassedOverAndWhatCannotGoIsReported)
{
    // The desktop entry is already gone, yet no error is reported for it. The extra readme keeps
    // the program folder from being removed.
    files::deleteFile(trip.desktopEntry);
    drive.put(trip.programFolder + QStringLiteral("\\readme.txt"), "x");
    ui->answer(mb::OK);
    const QStringList left = frmUnistall(QStringLiteral("/PROGETTO:Trip")).Form_Load();
    // Exactly one leftover comes back, inside the program folder, and the final box is an error
    // instead of the completion notice.
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().startsWith(trip.programFolder));
    EXPECT_TRUE(ui->boxes().last().text.startsWith(QStringLiteral("Error: ")));
    // Everything else went.
    EXPECT_FALSE(files::exists(trip.siteFolder));
    EXPECT_FALSE(files::exists(trip.program));
    EXPECT_FALSE(registry_store::keyExists(QStringLiteral("Software\\Trip")));
    EXPECT_FALSE(files::exists(trip.menuGroup));
    EXPECT_TRUE(files::fileExists(trip.programFolder + QStringLiteral("\\readme.txt")));
}

TEST_F(UninstallTest, TheProgramLeavesAProjectWithoutItsProgramAloneWithoutAWindow)
{
    // With its program file deleted, Trip no longer counts as installed. The separate process must
    // exit with code 0 without touching the website or the key.
    files::deleteFile(trip.program);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // VELD_DRIVES points the child process at the temporary drive, and the offscreen platform lets
    // it start without a display.
    env.insert(QStringLiteral("VELD_DRIVES"), drive.root());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELD_UNINSTALL_PROGRAM), {QStringLiteral("/PROGETTO:Trip")});
    // Waits up to 60 seconds; a program left waiting on an unanswered dialog would fail here.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(files::folderExists(trip.siteFolder));
    EXPECT_TRUE(registry_store::keyExists(QStringLiteral("Software\\Trip")));
}

} // namespace
