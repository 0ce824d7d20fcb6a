#pragma once

#include "platform/shell/shell.h"

#include <QList>
#include <QMap>
#include <memory>

namespace veld::test {

// A shell that opens and starts nothing: it records what it was asked and
// answers from settable values. Opening applies the production decision
// (resolveDocument), so executables and scripts are refused here too.
class FakeShell : public Shell {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    // Settable answers.
    bool networkAlive = false;
    bool startResult = true;
    QMap<int, QString> folders; // csidl -> Windows-form folder

    // What happened.
    QStringList opened;  // documents and addresses accepted, as given
    QStringList refused; // requests refused
    QList<Started> started;

    bool openDocument(const QString &fileOrUrl) override
    {
        if (resolveDocument(fileOrUrl).kind == DocumentTarget::Refused) {
            refused << fileOrUrl;
            return false;
        }
        opened << fileOrUrl;
        return true;
    }

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        started.append({program, arguments});
        return startResult;
    }

    QString specialFolder(int csidl) override { return folders.value(csidl); }
    bool isNetworkAlive() override { return networkAlive; }
};

// Installs a fresh FakeShell for the lifetime of the object, then puts back
// whatever was installed before.
class ScopedFakeShell {
public:
    ScopedFakeShell()
        : m_previous(installedShell()), m_shell(std::make_shared<FakeShell>())
    {
        setShell(m_shell);
    }
    ~ScopedFakeShell() { setShell(m_previous); }
    ScopedFakeShell(const ScopedFakeShell &) = delete;
    ScopedFakeShell &operator=(const ScopedFakeShell &) = delete;

    FakeShell &operator*() const { return *m_shell; }
    FakeShell *operator->() const { return m_shell.get(); }

private:
    std::shared_ptr<Shell> m_previous;
    std::shared_ptr<FakeShell> m_shell;
};

} // namespace veld::test
