#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/files/file_error.h"
#include "platform/files/listing_pass.h"

// A change of several files that goes through whole or not at all, even on a
// full disk: every new content is first written beside its file under a
// hidden temporary name; only when all are written are they put in place, by
// renames alone (which need no room on the disk). Until then, and after any
// failure, the files are exactly as they were.
namespace veld::files {

class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;
    // Whatever was not put in place is removed.
    ~StagedFiles();

    // The file at path is to hold these bytes (a new file, or one that
    // replaces it and keeps its permissions). Written now; throws FileError
    // naming path when it cannot be (a read-only file, a full disk), with
    // nothing of the change left.
    void write(const QString &path, const QByteArray &bytes);
    // "Write a text": the text + CR LF, in the code page.
    void writeText(const QString &path, const QString &text);
    // The file at path is to go away.
    void remove(const QString &path);
    // The folder at path, made now when it is missing so that files can be
    // staged in it; a folder made here is removed again when the change is
    // dropped or fails.
    void makeFolder(const QString &path);

    // Puts every staged file in place. On a failure every file is put back
    // as it was, the temporaries are removed, and the FileError is thrown.
    void commit();
    // Drops the change: the temporaries are removed, nothing changes.
    void discard();

    bool isEmpty() const { return m_entries.isEmpty() && m_madeFolders.isEmpty(); }

private:
    struct Entry {
        QString path;
        QString staged; // the new content, "" for a removal
        QString backup; // where the former file waits until the end
        bool movedAside = false;
        bool placed = false;
    };
    static void drop(const Entry &entry);
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // case-folded path -> its entry
    QStringList m_madeFolders;         // in the order they were made
    // A change is one pass: each folder it writes in is listed once.
    drives::ListingPass m_pass;
};

// Why a file operation failed, as the user reads it: "The disk is full." for
// a full disk, else the runtime's description.
QString failureCause(const FileError &error);

// The same after the file's path.
QString failureReason(const FileError &error);

} // namespace veld::files
