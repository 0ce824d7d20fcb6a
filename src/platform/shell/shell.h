#pragma once

#include "platform/files/install_root.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace veld {

// Opening documents and addresses, starting programs, special folders and
// network presence. Production wraps Qt; tests install a recording fake.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file (Windows form) or web address with its default program.
    // Refuses executables and scripts (returns false) unless the name is one of
    // our own stand-in programs.
    virtual bool openDocument(const QString &fileOrUrl) = 0;
    // Starts a program (Windows form path) without waiting; false when it could not start.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Desktop (16) and Documents (5) in Windows form without a trailing backslash; "" for others.
    virtual QString specialFolder(int csidl) = 0;
    virtual bool isNetworkAlive() = 0;
};

// Folder ids of specialFolder().
namespace csidl {
enum { Documents = 5, Desktop = 16 };
}

Shell &shell();
void setShell(std::shared_ptr<Shell> shell);
// The implementation installed with setShell, or nullptr while the Qt one is in use.
std::shared_ptr<Shell> installedShell();

// Whether a file name is something that must never be opened with its default
// program: an executable, a script or a desktop launcher. Web and mail addresses
// are not. Our own stand-in programs (the help viewer of the tools folder) are not.
bool isExecutableOrScript(const QString &fileOrUrl);

// What opening a file or address comes to, decided without doing it.
struct DocumentTarget {
    enum Kind {
        Refused,      // an executable or script, an unknown kind of address, a missing file
        OpenUrl,      // hand `url` to the desktop's default program
        StartProgram, // one of our stand-in programs: start `hostProgram`
    };
    Kind kind = Refused;
    QUrl url;
    QString hostProgram;
};
// Accepts Windows-form paths, file:// URLs, absolute host paths and http, https
// and mailto addresses.
DocumentTarget resolveDocument(const QString &fileOrUrl);

// The Windows-form path of our help viewer, the one stand-in program that may be
// opened like a document.
inline const QString kHelpViewerPath = Vantomar_Tools + QStringLiteral("Help.exe");

} // namespace veld
