#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// The file layer of the system: every path is in Windows form and goes through the
// drive map. Failures throw veld::FileError with the old runtime numbers.
namespace veld::files {

// The runtime error number (FileError) of a system call that failed with err.
int errorNumberOf(int err);

// Windows-1252: every byte decodes; a character outside the code page encodes as "?".
QString decodeAnsi(const QByteArray &bytes);
QByteArray encodeAnsi(const QString &text);

bool fileExists(const QString &path);   // a file (not a folder)
bool folderExists(const QString &path); // a folder
bool exists(const QString &path);       // either

enum class ListKind {
    PlainFiles, // normal files: not hidden (leading "."), not folders; read-only included
    AllFiles,   // every file, hidden ones too
    Folders,    // sub-folders that are not hidden
    Links,      // symbolic links that are not hidden, whatever they lead to (or not)
};
// Names only, sorted without regard to case, then exactly. A missing folder
// gives an empty list (like an empty directory listing).
QStringList list(const QString &folder, ListKind kind = ListKind::PlainFiles);
// Names matching a Windows wildcard pattern ("*.htm", "§*"), compared without
// regard to case as Windows does; same order as list().
QStringList list(const QString &folder, const QString &pattern, ListKind kind = ListKind::PlainFiles);

// One read of a folder: its plain files (as list() gives them, links to files
// included) and its symbolic links. A missing folder gives two empty lists.
struct FolderListing {
    QStringList plainFiles;
    QStringList links;
};
// Links are sorted as list() sorts; plain files too, or left as the folder
// stores them (for passes that take every file, where the order does not matter).
enum class ListingOrder { Sorted, AsStored };
FolderListing listFolder(const QString &folder, ListingOrder order = ListingOrder::Sorted);

// Whole file as text; every byte kept (CR LF stays as it is).
QString readAllText(const QString &path);
QByteArray readAllBytes(const QString &path);
// "Write a text": the text + CR LF, replacing any former file.
void writeText(const QString &path, const QString &text);
// The text exactly, with no line end added.
void writeAllText(const QString &path, const QString &text);
void writeAllBytes(const QString &path, const QByteArray &bytes);
// As writeText, writeAllText and copyFile, but a file that already holds the
// same bytes is left as it is, its date too (Update Website sends what has a
// new date); true when the file was written.
bool writeTextIfChanged(const QString &path, const QString &text);
bool writeAllTextIfChanged(const QString &path, const QString &text);
bool copyFileIfChanged(const QString &source, const QString &target, bool archiveOnly = false);
// The bytes in a file only its owner may read or write (mode 0600 before any byte).
void writePrivateBytes(const QString &path, const QByteArray &bytes);
// The bytes with the permissions of the file at like (the usual ones when like
// is no file): a file written beside another that it is to replace.
void writeAllBytesLike(const QString &path, const QByteArray &bytes, const QString &like);
// Append the text + CR LF.
void appendText(const QString &path, const QString &text);

// Replaces the target; the copy keeps the source's attributes, or with
// archiveOnly is made owner-writable (as setArchiveOnly does).
void copyFile(const QString &source, const QString &target, bool archiveOnly = false);
// Copies files of one folder into another, each folder looked up once and each
// file opened once. A name the target folder does not hold yet (without regard
// to case) is made directly, and a copy that fails removes it again; a name it
// holds is replaced through copyFile, so a failed copy leaves that file whole.
// A replaced file's space is freed on a thread of its own once its last
// descriptor closes; this returns when all replaced so far are freed.
void waitForReplacedFiles();

class FolderCopy {
public:
    FolderCopy(const QString &sourceFolder, const QString &targetFolder);
    ~FolderCopy();
    FolderCopy(const FolderCopy &) = delete;
    FolderCopy &operator=(const FolderCopy &) = delete;
    // As copyFile(source folder + name, target folder + targetName, archiveOnly).
    void copy(const QString &name, const QString &targetName, bool archiveOnly);
    // As readAllText(source folder + name).
    QString readText(const QString &name);
    // As writeText(target folder + targetName, text).
    void writeText(const QString &targetName, const QString &text);
    // Makes the folder name in the target folder when the target holds no entry
    // so named in any case; false when it holds one or the folder could not be
    // made (then makeFolder tells why).
    bool makeFolderIfNew(const QString &name);

private:
    bool mayMake(const QString &targetName, const QString &folded) const;
    template <typename Producer>
    bool makeNew(const QString &targetName, int mode, Producer produce);

    QString m_source; // Windows form, with "\"
    QString m_target;
    bool m_onHostDrive = false;
    int m_sourceFd = -1;
    int m_targetFd = -1;
    QString m_targetHost;
    QSet<QString> m_taken; // case-folded names the target holds
    int m_umask = 0777;
};

void deleteFile(const QString &path);                        // 53 when missing, 75 when read-only
void renameFile(const QString &from, const QString &to);     // 58 when "to" exists
void makeFolder(const QString &path);                        // 75 when it exists, 76 when the parent is missing
void removeFolder(const QString &path);                      // 75 when not empty
qint64 fileSize(const QString &path);

// Attributes: read-only is the lack of the owner's write bit; "Archive only"
// makes the file owner-writable.
bool isReadOnly(const QString &path);
bool isHidden(const QString &path);
void setArchiveOnly(const QString &path);
void setReadOnly(const QString &path);

// Symbolic links. isLink looks at the last component itself, not at what it
// leads to. linkTargetWithin gives where the link finally leads (all links along
// the way followed) as a path relative to the folder ("" for the folder itself,
// "\" between components), or a null text when it leads outside it or nowhere.
bool isLink(const QString &path);
QString linkTargetWithin(const QString &link, const QString &folder);
// Makes a link at path to the file or folder target, written relative to the
// link's folder so that it keeps leading there when both are copied together.
void makeLinkTo(const QString &path, const QString &target);
void deleteLink(const QString &path); // the link itself; 53 when path is no link

// Convenience on Windows-form paths.
QString fileNameOf(const QString &path);   // text after the last "\"
QString parentOf(const QString &path);     // up to and including the last "\"
QString withBackslash(const QString &folder); // the folder with one trailing "\"

} // namespace veld::files
