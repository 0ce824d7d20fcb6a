/*
 * Tests the shell layer. isExecutableOrScript refuses a name, or an existing host file by its
 * content, that could run as a program. resolveDocument turns a Windows path, file URL, host path
 * or web or mail address into a DocumentTarget of kind OpenUrl, StartProgram or Refused.
 * specialFolder reports XDG user folders as Windows paths, and a fake shell refuses the same
 * targets while recording calls. Each test maps C: into a scratch folder with test::TempDrive.
 */
#include "platform/files/drive_map.h"
#include "platform/shell/shell.h"
#include "support/fake_shell.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// Sets or clears all four execute flags and keeps the other permission bits, so tests can show the
// execute bit alone decides nothing.
void setExecutable(const QString &hostFile, bool executable)
{
    QFile f(hostFile);
    auto p = f.permissions();
    const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup
                      | QFileDevice::ExeOther;
    f.setPermissions(executable ? (p | exec) : (p & ~exec));
}

} // namespace

TEST(Shell, ExecutablesAndScriptsAreToldByName)
{
    test::TempDrive drive;
    struct Case {
        const char *name;
        bool refused;
    };
    // None of these files exist: the name alone decides.
    const Case cases[] = {
        {"C:\\Downloads\\setup.exe", true},
        {"C:\\Downloads\\SETUP.EXE", true},
        {"C:\\Downloads\\install.bat", true},
        {"C:\\Downloads\\run.sh", true},
        {"C:\\Downloads\\tool.AppImage", true},
        {"C:\\Downloads\\app.desktop", true},
        {"C:\\Downloads\\script.py", true},
        {"C:\\Downloads\\macro.vbs", true},
        {"C:\\Downloads\\menu_items.js", true},
        {"C:\\Downloads\\archive.jar", true},
        {"C:\\Downloads\\trick.exe. ", true},
        {"c:/downloads/x.CMD", true},
        {"file:///tmp/evil.sh", true},
        {"/tmp/evil.run", true},
        {"C:\\Site\\_4_Products.htm", false},
        {"C:\\Site\\media\\img\\logo.gif", false},
        {"C:\\Docs\\manual.pdf", false},
        {"C:\\Docs\\exe", false},
        // Web and mail addresses are shown by the browser, never run.
        {"http://example.com/setup.exe", false},
        {"https://example.com/", false},
        {"mailto:info@example.com", false},
    };
    // Only names are judged here. Case, a trailing dot and space, forward slashes or a file URL
    // don't hide an executable extension. A bare "exe" with no dot is not one, and http(s) and
    // mailto addresses are not refused even with .exe in the path.
    for (const Case &c : cases)
        EXPECT_EQ(isExecutableOrScript(QString::fromUtf8(c.name)), c.refused) << c.name;
}

TEST(Shell, HostFilesThatAreProgramsAreRefusedWhateverTheirName)
{
    test::TempDrive drive;
    drive.put(QStringLiteral("C:\\Docs\\notes"), "plain words\n");
    drive.put(QStringLiteral("C:\\Docs\\photo.jpg"), "not really a picture");
    // A shebang script with no extension and, at first, no execute bit.
    drive.put(QStringLiteral("C:\\Docs\\launcher"), "#!/bin/sh\necho hi\n");
    QDir().mkpath(drive.host(QStringLiteral("C:\\Docs\\Folder")));

    // Existing plain text and a folder are not programs.
    EXPECT_FALSE(isExecutableOrScript(QStringLiteral("C:\\Docs\\notes")));
    EXPECT_FALSE(isExecutableOrScript(QStringLiteral("C:\\Docs\\Folder")));
    // A script without the execute bit is still a script.
    EXPECT_TRUE(isExecutableOrScript(QStringLiteral("C:\\Docs\\launcher")));

    // A picture with an execute bit (as copied from FAT media) is still a picture;
    // a script is found by its content, also without regard to case.
    setExecutable(drive.host(QStringLiteral("C:\\Docs\\photo.jpg")), true);
    // The path's case differs from the file on disk, so the host file is found regardless of case
    // before its content is judged.
    EXPECT_FALSE(isExecutableOrScript(QStringLiteral("C:\\DOCS\\Photo.JPG")));
    setExecutable(drive.host(QStringLiteral("C:\\Docs\\launcher")), true);
    // With the execute bit set, the script resolves to Refused rather than to something the
    // desktop opens.
    EXPECT_EQ(resolveDocument(QStringLiteral("C:\\DOCS\\LAUNCHER")).kind, DocumentTarget::Refused);

    // A real program copied under a harmless name, execute bit removed.
    const QString copied = drive.host(QStringLiteral("C:\\Docs\\picture"));
    // A real binary; the test fails, not skips, where /bin/true cannot be copied.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), copied));
    setExecutable(copied, false);
    // With no execute bit and no extension, the content alone marks it as a program.
    EXPECT_TRUE(isExecutableOrScript(QStringLiteral("C:\\Docs\\picture")));
    // The same under a picture's or a page's name, and a script saved as text.
    for (const char *name : {"holiday.jpg", "page.htm"}) {
        const QString windows = QStringLiteral("C:\\Docs\\") + QString::fromUtf8(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), drive.host(windows)));
        EXPECT_TRUE(isExecutableOrScript(windows)) << name;
        EXPECT_EQ(resolveDocument(windows).kind, DocumentTarget::Refused) << name;
    }
    // A .txt whose content starts with a shebang counts as a script.
    drive.put(QStringLiteral("C:\\Docs\\readme.txt"), "#!/bin/sh\nrm -rf ~\n");
    EXPECT_TRUE(isExecutableOrScript(QStringLiteral("C:\\Docs\\readme.txt")));
}

TEST(Shell, DocumentsAndAddressesResolveToWhatTheDesktopOpens)
{
    test::TempDrive drive;
    // The file must exist, since a missing local file is refused in the list below.
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\_4_Products.htm"), "<HTML>");
    const QString host =
        drive.root() + QStringLiteral("/C/Vantomar_Folder/Vantomar/My Site/_4_Products.htm");

    // The same file named in every form a caller may have.
    for (const QString &form : {
             // A Windows path, a lowercased one, forward slashes with a doubled separator, a file
             // URL and the host path all resolve to the same file URL.
             QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\_4_Products.htm"),
             QStringLiteral("c:\\vantomar_folder\\VANTOMAR\\my site\\_4_products.htm"),
             QStringLiteral("C:/Vantomar_Folder//Vantomar/My Site/_4_Products.htm"),
             QUrl::fromLocalFile(host).toString(),
             host,
         }) {
        const DocumentTarget target = resolveDocument(form);
        EXPECT_EQ(target.kind, DocumentTarget::OpenUrl) << form.toStdString();
        EXPECT_EQ(target.url, QUrl::fromLocalFile(host)) << form.toStdString();
    }

    // The http address is opened as a URL with its host kept, even with a space in the path.
    const DocumentTarget web = resolveDocument(QStringLiteral("http://example.com/a page.htm"));
    EXPECT_EQ(web.kind, DocumentTarget::OpenUrl);
    EXPECT_EQ(web.url.host(), QStringLiteral("example.com"));
    EXPECT_EQ(resolveDocument(QStringLiteral("mailto:info@example.com")).kind, DocumentTarget::OpenUrl);

    // Refused: a missing file, a path on Q:, javascript: and ftp: addresses, a bare host with no
    // scheme, an http URL with no host, a relative path and an empty string.
    for (const char *refused : {"C:\\Vantomar_Folder\\missing.pdf", "Q:\\no drive\\a.pdf",
                                "javascript:alert(1)", "ftp://example.com/x", "www.example.com",
                                "http:///", "relative\\page.htm", ""})
        EXPECT_EQ(resolveDocument(QString::fromUtf8(refused)).kind, DocumentTarget::Refused) << refused;
}

TEST(Shell, OurHelpViewerStartsAsAProgram)
{
    test::TempDrive drive;
    // An executable shell script, which would count as a program anywhere else.
    drive.put(kHelpViewerPath, "#!/bin/sh\n");
    const QString host = drive.host(kHelpViewerPath);
    setExecutable(host, true);

    // At kHelpViewerPath it is not refused. A lowercase forward-slash spelling with a doubled
    // separator resolves to StartProgram naming its host file.
    EXPECT_FALSE(isExecutableOrScript(kHelpViewerPath));
    const DocumentTarget target =
        resolveDocument(QStringLiteral("c:/vantomar_folder/VANTOMAR/Vantomar_Tools//help.exe"));
    EXPECT_EQ(target.kind, DocumentTarget::StartProgram);
    EXPECT_EQ(target.hostProgram, host);

    // The same name anywhere else is just an executable.
    drive.put(QStringLiteral("C:\\Downloads\\Help.exe"), "#!/bin/sh\n");
    EXPECT_TRUE(isExecutableOrScript(QStringLiteral("C:\\Downloads\\Help.exe")));
    EXPECT_EQ(resolveDocument(QStringLiteral("C:\\Downloads\\Help.exe")).kind, DocumentTarget::Refused);
}

TEST(Shell, SpecialFoldersAreTheXdgFoldersInWindowsForm)
{
    // Requires that no shell is installed, so the calls below don't reach a fake.
    ASSERT_EQ(installedShell(), nullptr);
    test::TempDrive drive;
    QTemporaryDir config;
    // Desktop lies inside the drive's C folder and so maps back to a C: path. Documents lies
    // outside and comes back under Z:, without its trailing slash.
    const QString desktop = drive.root() + QStringLiteral("/C/Users/ann/My Desktop");
    const QString documents = QStringLiteral("/tmp/veld-docs-elsewhere");
    QFile dirs(config.path() + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\nXDG_DOCUMENTS_DIR=\"%2/\"\n")
                   .arg(desktop, documents)
                   .toUtf8());
    dirs.close();
    // Keeps the old value so it can be restored; isNull tells an unset variable from an empty one.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    EXPECT_EQ(shell().specialFolder(csidl::Desktop), QStringLiteral("C:\\Users\\ann\\My Desktop"));
    EXPECT_EQ(shell().specialFolder(csidl::Documents), QStringLiteral("Z:\\tmp\\veld-docs-elsewhere"));
    // A folder number with no mapping gives an empty string.
    EXPECT_EQ(shell().specialFolder(2), QString());

    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST(FakeShell, RefusesWhatTheRealShellRefusesAndRecordsTheRest)
{
    test::TempDrive drive;
    drive.put(QStringLiteral("C:\\Docs\\manual.pdf"), "%PDF");
    // For this scope, shell() reaches the fake, which records what it opens and what it refuses.
    test::ScopedFakeShell fake;

    EXPECT_TRUE(shell().openDocument(QStringLiteral("C:\\Docs\\manual.pdf")));
    EXPECT_TRUE(shell().openDocument(QStringLiteral("http://example.com")));
    // setup.exe does not exist, yet its name is enough to refuse it; it is recorded in refused and
    // not in opened.
    EXPECT_FALSE(shell().openDocument(QStringLiteral("C:\\Docs\\setup.exe")));
    EXPECT_EQ(fake->opened, (QStringList{QStringLiteral("C:\\Docs\\manual.pdf"),
                                         QStringLiteral("http://example.com")}));
    EXPECT_EQ(fake->refused, QStringList{QStringLiteral("C:\\Docs\\setup.exe")});
}
