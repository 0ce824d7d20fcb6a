/*
 * Builds the modal About box and starts a system-information tool on request. StartSysInfo tries
 * three sources in turn: a program path read from the settings store, a folder read from the store
 * with MSINFO32.EXE appended, then a tool found on PATH. The first source that yields a usable
 * entry ends the search, whether or not its program starts. Every failure shows the same
 * unavailable message.
 */
#include "common/frm_about.h"

#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace veld {

namespace {
// The one message shown for every way of failing to start a tool.
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
}

frmAbout::frmAbout(QWidget *parent)
    : VeldDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                             | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Vantomar Morvane VELD"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(QStringLiteral(
        "<h2>Vantomar Morvane VELD 2.0</h2>"
        "<p>Web and Multimedia Editor</p>"
        "<p>Build your website by placing text, pictures, buttons, menus and media on its "
        "pages; publish it on the Internet or make a CD-ROM of it.</p>"));
    info->setWordWrap(true);
    layout->addWidget(info);
    auto *row = new QHBoxLayout;
    row->addStretch();
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."));
    cmdOk = new QPushButton(QStringLiteral("OK"));
    cmdOk->setDefault(true);
    row->addWidget(cmdSysInfo);
    row->addWidget(cmdOk);
    layout->addLayout(row);
    connect(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::cmdOk_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

bool frmAbout::GetKeyValue(int KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                           QString &KeyVal)
{
    QString value;
    // Only HKEY_LOCAL_MACHINE (2) is read; any other root, or a failed query, clears KeyVal and
    // answers false.
    if (KeyRoot != HKEY_LOCAL_MACHINE || !registry_store::queryValue(KeyName, SubKeyRef, value)) {
        KeyVal.clear();
        return false;
    }
    // A stored text value may keep its terminating NUL; one such character is dropped, so "abc"
    // followed by NUL becomes "abc".
    if (value.endsWith(QChar(0)))
        value.chop(1);
    KeyVal = value;
    return true;
}

QString findSystemInfoTool()
{
    // Searched in this order; the first one found on PATH wins, and an empty result means none is
    // installed.
    for (const char *tool : {"hardinfo", "gnome-system-monitor", "plasma-systemmonitor"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void frmAbout::StartSysInfo()
{
    QString path;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        // Once the store names a program, a failed start is reported and no later source is tried.
        if (!shell().startProgram(path, {}))
            MsgBox(kUnavailable, mb::OKOnly);
        return;
    }
    QString folder;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), folder)) {
        // The store holds only the folder, so the program name is joined with a Windows separator.
        const QString program = folder + QStringLiteral("\\MSINFO32.EXE");
        bool exists = false;
        try {
            exists = files::fileExists(program);
        } catch (...) {
            // An unusable folder value counts as no tool.
        }
        // A missing program here falls through to the PATH search instead of reporting.
        if (exists) {
            if (!shell().startProgram(program, {}))
                MsgBox(kUnavailable, mb::OKOnly);
            return;
        }
    }
    // What this system offers in place of the Windows tool.
    const QString tool = findSystemInfoTool();
    // The found path is a host path, turned into Windows form before starting; a missing tool or a
    // failed start ends in the message.
    if (!tool.isEmpty() && shell().startProgram(drives::toWindowsPath(tool), {}))
        return;
    MsgBox(kUnavailable, mb::OKOnly);
}

} // namespace veld
