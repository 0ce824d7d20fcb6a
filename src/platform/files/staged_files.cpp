#include "platform/files/staged_files.h"

#include "platform/files/ansi_text.h"
#include "platform/files/replace_files.h"
#include "platform/files/win_files.h"

#include <QRandomGenerator>

#include <functional>

namespace veld::files {

namespace {

// A name beside the file that no listing shows (hidden) and no page pass takes.
QString hiddenBeside(const QString &path, const char *what)
{
    for (;;) {
        const QString name =
            parentOf(path) + workFileName(what, QString::number(QRandomGenerator::global()->generate64(), 36));
        if (!exists(name))
            return name;
    }
}

void quietly(const std::function<void()> &step)
{
    try {
        step();
    } catch (const FileError &) {
    }
}

// The former file kept its name and waits under a second one too.
template <typename Entry>
bool isLinked(const Entry &entry)
{
    return !entry.backup.isEmpty() && !entry.movedAside;
}

void removeQuietly(const QString &path)
{
    quietly([&] {
        setArchiveOnly(path);
        deleteFile(path);
    });
}

} // namespace

StagedFiles::~StagedFiles()
{
    discard();
}

void StagedFiles::drop(const Entry &entry)
{
    if (!entry.staged.isEmpty() && !entry.placed)
        removeQuietly(entry.staged);
}

void StagedFiles::write(const QString &path, const QByteArray &bytes)
{
    try {
        // As a plain write: no file over a folder or a read-only file.
        if (folderExists(path) || (fileExists(path) && isReadOnly(path)))
            throw FileError(FileError::PathFileAccessError, path);
        Entry entry{path, hiddenBeside(path, "new"), {}, false, false};
        try {
            writeAllBytesLike(entry.staged, bytes, path);
        } catch (const FileError &e) {
            throw FileError(e.number(), path);
        }
        // A file written again replaces its earlier version in place.
        const QString key = path.toCaseFolded();
        const auto at = m_index.constFind(key);
        if (at != m_index.cend()) {
            drop(m_entries[*at]);
            m_entries[*at] = entry;
        } else {
            m_index.insert(key, m_entries.size());
            m_entries.append(entry);
        }
    } catch (const FileError &) {
        discard();
        throw;
    }
}

void StagedFiles::writeText(const QString &path, const QString &text)
{
    QByteArray bytes;
    try {
        bytes = encodeAnsiWhole(text, path) + "\r\n";
    } catch (const FileError &) {
        discard();
        throw;
    }
    write(path, bytes);
}

void StagedFiles::remove(const QString &path)
{
    try {
        if (!fileExists(path))
            throw FileError(FileError::FileNotFound, path);
        if (isReadOnly(path))
            throw FileError(FileError::PathFileAccessError, path);
    } catch (const FileError &) {
        discard();
        throw;
    }
    m_index.insert(path.toCaseFolded(), m_entries.size());
    m_entries.append({path, {}, {}, false, false});
}

void StagedFiles::makeFolder(const QString &path)
{
    try {
        if (folderExists(path))
            return;
        files::makeFolder(path);
    } catch (const FileError &) {
        discard();
        throw;
    }
    m_madeFolders.append(path);
}

void StagedFiles::commit()
{
    try {
        for (Entry &entry : m_entries) {
            if (exists(entry.path)) {
                entry.backup = hiddenBeside(entry.path, "old");
                // A replaced file keeps its own name too, where the file system
                // gives second names: a process killed here leaves it whole.
                if (entry.staged.isEmpty() || !linkFile(entry.path, entry.backup)) {
                    renameFile(entry.path, entry.backup);
                    entry.movedAside = true;
                }
            }
            if (!entry.staged.isEmpty()) {
                if (isLinked(entry))
                    renameOver(entry.staged, entry.path);
                else
                    renameFile(entry.staged, entry.path);
                entry.placed = true;
            }
        }
    } catch (const FileError &) {
        // Renames back, newest first: each needs no room on the disk.
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            Entry &entry = m_entries[i];
            if (isLinked(entry)) {
                // The second name goes, or takes the place of the new file.
                if (entry.placed)
                    quietly([&] { renameOver(entry.backup, entry.path); });
                else
                    quietly([&] { deleteFile(entry.backup); });
                entry.placed = false;
                continue;
            }
            if (entry.placed) {
                quietly([&] { renameFile(entry.path, entry.staged); });
                entry.placed = false;
            }
            if (entry.movedAside)
                quietly([&] { renameFile(entry.backup, entry.path); });
        }
        discard();
        throw;
    }
    for (const Entry &entry : m_entries)
        if (!entry.backup.isEmpty())
            removeQuietly(entry.backup);
    m_entries.clear();
    m_index.clear();
    m_madeFolders.clear();
}

void StagedFiles::discard()
{
    for (Entry &entry : m_entries)
        drop(entry);
    m_entries.clear();
    m_index.clear();
    // Newest first, each empty again once its staged files are gone.
    for (qsizetype i = m_madeFolders.size() - 1; i >= 0; --i)
        quietly([&] { removeFolder(m_madeFolders[i]); });
    m_madeFolders.clear();
}

QString failureCause(const FileError &error)
{
    return error.number() == FileError::DiskFull ? QStringLiteral("The disk is full.") : error.description();
}

QString failureReason(const FileError &error)
{
    return error.path() + QStringLiteral(": ") + failureCause(error);
}

} // namespace veld::files
