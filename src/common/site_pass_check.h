#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The check every site-wide change runs before it writes: a page that cannot
// be read or cannot be replaced is left as it is and listed, with its cause,
// and the change goes on with the other pages.
namespace veld {

class FileError;

// The cause of a failed file operation as the user reads it, without the path.
QString fileErrorCause(const FileError &error);
// What a refused write tells the user: the file, that it kept its old text,
// and why.
QString keptOldTextMessage(const FileError &error);

// Why a change cannot replace the file at path, as the user reads it; "" when
// it can (a missing file counts as replaceable when its folder can be written).
QString pageWriteRefusal(const QString &path);

// The pages a site-wide change leaves as they were, in the order met.
class SkippedPages {
public:
    // Whether the page can be replaced; noted with its cause when not.
    bool canReplace(const QString &path);
    // A page left out for a reason of its own, or because it could not be read.
    void add(const QString &path, const QString &cause);
    void add(const FileError &error);
    // Reads a page whole; a page that cannot be read is noted and false answered.
    bool readText(const QString &path, QString &text);
    bool readBytes(const QString &path, QByteArray &bytes);

    bool isEmpty() const { return m_lines.isEmpty(); }
    bool contains(const QString &path) const;
    // The file names, in the order met.
    QStringList names() const;
    // The header, then one line per page: "name: cause".
    QString message(const QString &header = kDefaultHeader) const;
    // Shows message(header) when a page was left out.
    void tell(const QString &header = kDefaultHeader) const;

    static inline const QString kDefaultHeader =
        QStringLiteral("These pages could not be changed and were left as they were:");

private:
    QStringList m_paths;
    QStringList m_lines;
};

} // namespace veld
