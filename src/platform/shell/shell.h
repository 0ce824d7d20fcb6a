#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace veld {

// Opening documents and addresses, starting programs, special folders, network
// presence and the notification-area icon. Production wraps Qt; tests install
// a recording fake.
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

    virtual void showTrayIcon(const QString &tip, std::function<void()> onDoubleClick) = 0;
    virtual void removeTrayIcon() = 0;
};

Shell &shell();
void setShell(std::shared_ptr<Shell> shell);

// Whether a file name is something that must never be opened with its default
// program: an executable, a script or a desktop launcher.
bool isExecutableOrScript(const QString &fileOrUrl);

} // namespace veld
