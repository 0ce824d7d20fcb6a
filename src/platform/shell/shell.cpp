/*
 * Decides what opening a piece of text should do, and then does it through the desktop. parse
 * reads a Windows-form path, an absolute host path, a file URL, or an http, https or mailto
 * address into a Parsed record, mapping paths both ways through drives. isExecutableOrScript
 * refuses files by extension or by content type, and resolveDocument turns that verdict into a
 * DocumentTarget without side effects. QtShell acts on that target: it starts programs detached in
 * the host folder of C:\, except the help viewer, which it keeps as a child of the application and
 * ends on quit. shell() returns whatever setShell installed, or else one shared QtShell.
 */
#include "platform/shell/shell.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace veld {

namespace {

// Extensions the desktop would run rather than show.
const QStringList &executableExtensions()
{
    // Built once, on the first call. hasExecutableExtension lower-cases the extension before
    // looking it up, so every entry here must stay lower case.
    static const QStringList list = {
        // Windows programs and scripts
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("msi"),
        QStringLiteral("msc"), QStringLiteral("hta"), QStringLiteral("ps1"), QStringLiteral("vbs"),
        QStringLiteral("vbe"), QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("wsf"),
        QStringLiteral("wsh"), QStringLiteral("lnk"), QStringLiteral("reg"), QStringLiteral("inf"),
        // Unix scripts, launchers and packages
        QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("ksh"),
        QStringLiteral("csh"), QStringLiteral("fish"), QStringLiteral("py"), QStringLiteral("pyw"),
        QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"), QStringLiteral("lua"),
        QStringLiteral("tcl"), QStringLiteral("jar"), QStringLiteral("desktop"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("flatpakref"),
        QStringLiteral("command"),
    };
    return list;
}

// Content types that mean "a program" whatever the name says.
bool isProgramType(const QString &hostFile)
{
    // inherits() also accepts any type whose parent is listed, so subtypes of these entries count
    // as programs too.
    static const QStringList types = {
        QStringLiteral("application/x-executable"),   QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),    QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),      QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),   QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-perl"),         QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),             QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-java-archive"), QStringLiteral("application/vnd.appimage"),
    };
    // By name and by content alone: a known extension makes the name decide,
    // so a program saved as "photo.jpg" is only found by its content.
    const QMimeDatabase db;
    const QMimeType byDefault = db.mimeTypeForFile(hostFile);
    const QMimeType byContent = db.mimeTypeForFile(hostFile, QMimeDatabase::MatchContent);
    for (const QString &t : types) {
        if (byDefault.inherits(t) || byContent.inherits(t))
            return true;
    }
    return false;
}

bool hasExecutableExtension(const QString &name)
{
    // Trailing dots and spaces are stripped first because Windows ignores them in file names, so
    // "run.bat. " still ends in "bat".
    QString n = name;
    while (n.endsWith(QLatin1Char('.')) || n.endsWith(QLatin1Char(' ')))
        n.chop(1);
    // Either separator may end the folder part. With neither, lastIndexOf gives -1 and mid(0)
    // keeps the whole name, so the dot is only sought in the last component: "a.b\file" has no
    // extension.
    const int slash = std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    n = n.mid(slash + 1);
    const int dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Example: "C:\Docs\Setup.EXE" yields "exe", which is listed, so the file counts as a program.
    return executableExtensions().contains(n.mid(dot + 1).toLower());
}

// A Windows-form path compared without regard to case or separator style.
QString normalizedWindowsPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Runs of two or more backslashes collapse into one, after forward slashes have become
    // backslashes. For example, "C:/Tools//Help.exe" becomes "c:\tools\help.exe".
    static const QRegularExpression doubled(QStringLiteral("\\\\{2,}"));
    p.replace(doubled, QStringLiteral("\\"));
    return p.toLower();
}

bool isStandInProgram(const QString &windowsPath)
{
    // Both sides pass through the same normalization, so any spelling of kHelpViewerPath that
    // differs only in case, separator or doubled separators matches it.
    return normalizedWindowsPath(windowsPath) == normalizedWindowsPath(kHelpViewerPath);
}

// What a text names: a local file (Windows form and host form), a web or mail
// address, or something we do not handle.
struct Parsed {
    // kind starts as Other, so text that no branch of parse recognizes comes back with no path and
    // no url.
    enum Kind { File, Address, Other } kind = Other;
    QString windowsPath;
    QString hostPath; // "" when the Windows path maps to nothing
    QUrl url;
};

Parsed parse(const QString &fileOrUrl)
{
    Parsed p;
    const QString text = fileOrUrl.trimmed();
    // A drive letter, a colon, then either separator: "C:\a" and "c:/a" are Windows paths, while
    // "C:a" is not.
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // A file URL for a Windows path gives a local file such as "/C:/dir/x.htm"; mid(1) below drops
    // the leading slash.
    static const QRegularExpression windowsFileUrlPath(QStringLiteral("^/[A-Za-z]:/"));

    if (windowsPath.match(text).hasMatch()) {
        p.kind = Parsed::File;
        p.windowsPath = text;
    } else if (text.startsWith(QLatin1Char('/'))) {
        // A host path returns early. Its host form is already known and the Windows form is
        // derived from it, so the mapping at the end is skipped.
        p.kind = Parsed::File;
        p.hostPath = QDir::cleanPath(text);
        p.windowsPath = drives::toWindowsPath(p.hostPath);
        return p;
    } else {
        // Any other text is read as a URL. Relative or schemeless text has an empty scheme and
        // stays Other.
        const QUrl url(text);
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("file")) {
            const QString local = url.toLocalFile();
            if (windowsFileUrlPath.match(local).hasMatch()) {
                p.kind = Parsed::File;
                p.windowsPath = local.mid(1);
            } else if (local.startsWith(QLatin1Char('/'))) {
                p.kind = Parsed::File;
                p.hostPath = QDir::cleanPath(local);
                p.windowsPath = drives::toWindowsPath(p.hostPath);
                return p;
            }
        } else if ((scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                   && url.isValid() && !url.host().isEmpty()) {
            // http and https also need a host, so "http:foo" stays Other.
            p.kind = Parsed::Address;
            p.url = url;
        } else if (scheme == QLatin1String("mailto") && url.isValid()) {
            // A mailto address needs only to be a valid URL; no host is required.
            p.kind = Parsed::Address;
            p.url = url;
        }
        // Of the URL cases, only a Windows-form file URL falls through to the host mapping below.
        if (p.kind != Parsed::File)
            return p;
    }
    // A Windows path that maps to no host folder leaves hostPath empty, and callers treat that as
    // nothing to open.
    try {
        p.hostPath = drives::toHostPath(p.windowsPath);
    } catch (const FileError &) {
        p.hostPath.clear();
    }
    return p;
}

bool hostFileIsProgram(const QString &hostPath)
{
    const QFileInfo info(hostPath);
    // A missing file or a folder is not a program by content. isExecutableOrScript still applies
    // its extension test to such names.
    if (!info.exists() || info.isDir())
        return false;
    // The content decides, not the execute bit: files copied from FAT or NTFS
    // media carry execute bits on pictures and pages alike.
    return isProgramType(hostPath);
}

class QtShell final : public Shell {
public:
    // resolveDocument makes the decision. A Refused target returns false without touching the
    // desktop.
    bool openDocument(const QString &fileOrUrl) override
    {
        const DocumentTarget target = resolveDocument(fileOrUrl);
        switch (target.kind) {
        case DocumentTarget::OpenUrl:
            return QDesktopServices::openUrl(target.url);
        case DocumentTarget::StartProgram:
            return startHost(target.hostProgram, {});
        case DocumentTarget::Refused:
            break;
        }
        return false;
    }

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        try {
            // A program path with no host form reports failure to the caller instead of throwing.
            return startHost(drives::toHostPath(program), arguments);
        } catch (const FileError &) {
            return false;
        }
    }

    QString specialFolder(int id) override
    {
        QString host;
        // Only Desktop and Documents are answered. Any other id leaves host empty, and the result
        // is an empty string.
        if (id == csidl::Desktop)
            host = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        else if (id == csidl::Documents)
            host = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (host.isEmpty())
            return {};
        QString windows = drives::toWindowsPath(host);
        // Trailing backslashes are trimmed, but never below a drive root's three characters:
        // "D:\Docs\" becomes "D:\Docs", while "D:\" stays as it is.
        while (windows.size() > 3 && windows.endsWith(QLatin1Char('\\')))
            windows.chop(1);
        return windows;
    }

    bool isNetworkAlive() override
    {
        // Returns true as soon as one non-loopback interface is both up and running. It says
        // nothing about whether any given host can be reached.
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &i : interfaces) {
            const auto flags = i.flags();
            if (!(flags & QNetworkInterface::IsLoopBack) && (flags & QNetworkInterface::IsUp)
                && (flags & QNetworkInterface::IsRunning))
                return true;
        }
        return false;
    }

private:
    static bool startHost(const QString &hostProgram, const QStringList &arguments)
    {
        // Programs start in C:\ as on the original system.
        QString workingFolder;
        try {
            workingFolder = drives::toHostPath(QStringLiteral("C:\\"));
        } catch (const FileError &) {
        }
        if (!QFileInfo(workingFolder).isDir())
            workingFolder.clear();
        // The help viewer is kept as a child only when an application object exists to own it and
        // to signal quitting. Without one, it starts detached like any other program.
        if (QCoreApplication::instance() && isStandInProgram(drives::toWindowsPath(hostProgram)))
            return startHelpViewer(hostProgram, arguments, workingFolder);
        return QProcess::startDetached(hostProgram, arguments, workingFolder);
    }

    // The help viewer stands beside the program and goes with it: it runs as a
    // child that the program ends when it ends (File > Exit, its close box).
    static bool startHelpViewer(const QString &hostProgram, const QStringList &arguments, const QString &workingFolder)
    {
        QCoreApplication *app = QCoreApplication::instance();
        // Parented to the application and given a fixed object name, so the quit handler can find
        // exactly these processes among its direct children.
        auto *viewer = new QProcess(app);
        viewer->setObjectName(QStringLiteral("veld-help-viewer"));
        viewer->setProgram(hostProgram);
        viewer->setArguments(arguments);
        viewer->setWorkingDirectory(workingFolder);
        // Standard output and standard error go to the null device, because nothing here reads
        // them.
        viewer->setStandardOutputFile(QProcess::nullDevice());
        viewer->setStandardErrorFile(QProcess::nullDevice());
        viewer->start();
        // Blocks until the viewer starts or waitForStarted's default timeout passes. A viewer that
        // fails to start is deleted at once and reported as false.
        if (!viewer->waitForStarted()) {
            delete viewer;
            return false;
        }
        // A viewer that ends on its own deletes itself later, so it no longer appears among the
        // children at quit.
        QObject::connect(viewer, &QProcess::finished, viewer, &QObject::deleteLater);
        // The property records that the quit handler is already connected, so it is connected only
        // once however many viewers are started.
        if (!app->property("veldEndsHelpViewers").toBool()) {
            app->setProperty("veldEndsHelpViewers", true);
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [app] {
                const QList<QProcess *> viewers =
                    app->findChildren<QProcess *>(QStringLiteral("veld-help-viewer"), Qt::FindDirectChildrenOnly);
                // Every viewer is asked to end before any is waited for, so their shutdowns
                // overlap. Each then gets up to three seconds, and if still running is killed and
                // given one more second.
                for (QProcess *running : viewers)
                    running->terminate();
                for (QProcess *running : viewers) {
                    if (!running->waitForFinished(3000)) {
                        running->kill();
                        running->waitForFinished(1000);
                    }
                }
            });
        }
        return true;
    }
};

// Stays empty until setShell installs something; shell() falls back to the Qt implementation while
// it is empty.
std::shared_ptr<Shell> &installed()
{
    static std::shared_ptr<Shell> s;
    return s;
}

} // namespace

// Addresses and unrecognized text are never programs, and the help viewer is exempt before any
// test runs. Both path forms are checked by extension; only after that does content decide, and
// only for a host file that exists.
bool isExecutableOrScript(const QString &fileOrUrl)
{
    const Parsed p = parse(fileOrUrl);
    if (p.kind != Parsed::File)
        return false;
    if (isStandInProgram(p.windowsPath))
        return false;
    if (hasExecutableExtension(p.windowsPath) || hasExecutableExtension(p.hostPath))
        return true;
    return !p.hostPath.isEmpty() && hostFileIsProgram(p.hostPath);
}

DocumentTarget resolveDocument(const QString &fileOrUrl)
{
    DocumentTarget target;
    const Parsed p = parse(fileOrUrl);
    switch (p.kind) {
    case Parsed::Address:
        target.kind = DocumentTarget::OpenUrl;
        target.url = p.url;
        break;
    case Parsed::File:
        // A file with no host form is Refused. The help viewer is started rather than opened. Any
        // other file opens only if it exists and isExecutableOrScript, which parses the text
        // again, does not flag it.
        if (p.hostPath.isEmpty())
            break;
        if (isStandInProgram(p.windowsPath)) {
            target.kind = DocumentTarget::StartProgram;
            target.hostProgram = p.hostPath;
        } else if (QFileInfo::exists(p.hostPath) && !isExecutableOrScript(fileOrUrl)) {
            target.kind = DocumentTarget::OpenUrl;
            target.url = QUrl::fromLocalFile(p.hostPath);
        }
        break;
    case Parsed::Other:
        break;
    }
    return target;
}

Shell &shell()
{
    // An installed implementation takes precedence. The fallback QtShell is made on first use and
    // lasts until the program ends. A reference to an installed shell stays good only while
    // installed() still holds it, so a later setShell can end it.
    if (auto &s = installed())
        return *s;
    static QtShell qtShell;
    return qtShell;
}

void setShell(std::shared_ptr<Shell> s)
{
    installed() = std::move(s);
}

std::shared_ptr<Shell> installedShell()
{
    return installed();
}

} // namespace veld
