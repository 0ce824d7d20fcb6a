/*
 * Turns file failures into causes the user can read, and collects the pages a site-wide change
 * leaves untouched. pageWriteRefusal tests a target before anything is written. SkippedPages
 * records those refusals and any read failures, keeping one entry per path. tell() then shows them
 * together in a single message. canReplace, readText and readBytes all feed add(), which keeps
 * m_paths and m_lines in step.
 */
#include "common/site_pass_check.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace veld {

QString fileErrorCause(const FileError &error)
{
    // A full disk gets its own sentence, ahead of any other check.
    if (error.number() == FileError::DiskFull)
        return QStringLiteral("The disk is full.");
    // The read-only test can itself throw; that FileError is swallowed and the generic description
    // is used instead.
    try {
        if (error.number() == FileError::PathFileAccessError && files::fileExists(error.path())
            && files::isReadOnly(error.path()))
            return QStringLiteral("the file is read-only");
    } catch (const FileError &) {
    }
    return FileError::describe(error.number());
}

QString keptOldTextMessage(const FileError &error)
{
    return QStringLiteral("This file kept its old text: ") + error.path() + QStringLiteral("\r\n")
        + fileErrorCause(error);
}

// The checks run in order: a folder at the path, then a read-only file, then the parent folder,
// because the new text is written beside the file.
QString pageWriteRefusal(const QString &path)
{
    try {
        if (files::folderExists(path))
            return QStringLiteral("a folder stands in its place");
        if (files::fileExists(path) && files::isReadOnly(path))
            return QStringLiteral("the file is read-only");
        // The new text is written beside the file first.
        const QString folder = drives::toHostPath(files::parentOf(path));
        // The parent is converted by drives::toHostPath before the host checks below.
        if (!QFileInfo(folder).isDir())
            return FileError::describe(FileError::PathNotFound);
        // Creating a file in a folder needs both write and search (execute) permission on that
        // folder.
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
            return QStringLiteral("its folder cannot be written to");
    } catch (const FileError &e) {
        // A failure during the checks becomes the refusal itself.
        return e.description();
    }
    return {};
}

bool SkippedPages::canReplace(const QString &path)
{
    // A refusal is recorded with its cause, so the page later appears in tell().
    const QString refusal = pageWriteRefusal(path);
    if (refusal.isEmpty())
        return true;
    add(path, refusal);
    return false;
}

void SkippedPages::add(const QString &path, const QString &cause)
{
    // Paths compare case-insensitively, so a page met twice keeps only its first cause.
    if (contains(path))
        return;
    // m_paths and m_lines grow together: entry i of each names the same page.
    m_paths.append(path);
    m_lines.append(files::fileNameOf(path) + QStringLiteral(": ") + cause);
}

void SkippedPages::add(const FileError &error)
{
    add(error.path(), fileErrorCause(error));
}

bool SkippedPages::readText(const QString &path, QString &text)
{
    try {
        text = files::readAllText(path);
        return true;
    } catch (const FileError &e) {
        // The FileError carries the path, which add() records as the page.
        add(e);
        return false;
    }
}

bool SkippedPages::readBytes(const QString &path, QByteArray &bytes)
{
    try {
        bytes = files::readAllBytes(path);
        return true;
    } catch (const FileError &e) {
        add(e);
        return false;
    }
}

bool SkippedPages::contains(const QString &path) const
{
    return m_paths.contains(path, Qt::CaseInsensitive);
}

QStringList SkippedPages::names() const
{
    QStringList out;
    for (const QString &path : m_paths)
        out.append(files::fileNameOf(path));
    return out;
}

QString SkippedPages::message(const QString &header) const
{
    // The header comes first and the lines are joined with CR LF; with no pages the result is the
    // header followed by a bare CR LF.
    return header + QStringLiteral("\r\n") + m_lines.join(QStringLiteral("\r\n"));
}

void SkippedPages::tell(const QString &header) const
{
    // Nothing is shown when no page was left out.
    if (!isEmpty())
        MsgBox(message(header), mb::OKOnly | mb::Exclamation);
}

} // namespace veld
