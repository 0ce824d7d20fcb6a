/*
 * Decides whether a link is handed to the desktop instead of shown, and performs that handoff.
 * isDesktopLink accepts mail addresses and existing non-page files under the website folder.
 * handToDesktop refuses programs and scripts, asks the shell to open the rest and explains a
 * failure in a message box.
 */
#include "common/desktop_handoff.h"

#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui_services.h"

namespace veld {

namespace {

bool isMailAddress(const QString &address)
{
    return address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

bool isPage(const QString &address)
{
    return address.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
        || address.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// The file of a Windows-form address, without what follows it in a link.
QString fileOf(QString address)
{
    // For example, "C:\Site\a.zip?x#y" becomes "C:\Site\a.zip"; cutting at '?' first also drops a
    // '#' after it.
    for (const QChar end : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = address.indexOf(end);
        if (at >= 0)
            address.truncate(at);
    }
    return address;
}

} // namespace

bool isDesktopLink(const QString &address, const QString &websiteFolder)
{
    if (isMailAddress(address))
        return true;
    const QString file = fileOf(address);
    // Pages are left to the page view, and without a website folder only mail addresses qualify.
    if (websiteFolder.isEmpty() || isPage(file))
        return false;
    const QString folder = files::withBackslash(websiteFolder);
    if (!file.startsWith(folder, Qt::CaseInsensitive))
        return false;
    // A FileError while testing existence counts as not a desktop link.
    try {
        return files::fileExists(file);
    } catch (const FileError &) {
        return false;
    }
}

bool handToDesktop(const QString &address)
{
    const bool mail = isMailAddress(address);
    // A mail address keeps its query, so its extra fields reach the mail program.
    const QString target = mail ? address : fileOf(address);
    if (!mail && isExecutableOrScript(target)) {
        MsgBox(QStringLiteral("This file is a program or a script and is not opened from a page, "
                              "for the safety of your computer:\r\n")
                   + target,
               mb::Exclamation | mb::OKOnly);
        return false;
    }
    if (shell().openDocument(target))
        return true;
    if (mail)
        MsgBox(QStringLiteral("No e-mail program of this computer takes the address:\r\n")
                   + target.mid(7).section(QLatin1Char('?'), 0, 0),
               mb::Exclamation | mb::OKOnly);
    else
        MsgBox(QStringLiteral("No program of this computer opens the file:\r\n") + target,
               mb::Exclamation | mb::OKOnly);
    return false;
}

} // namespace veld
