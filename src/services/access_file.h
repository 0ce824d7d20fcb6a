#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The users of a website's protected pages, kept in the data block of its
// media\img\Access.js. Each record is three lines with one index:
//   Utente [i] = "user id"   Pw [i] = "password"   Link [i] = "_0_NAME.htm"
// The routines below work on the file's text; reading and writing the file is
// the caller's, with readAccessFile / writeAccessFile.
namespace veld::access {

struct AccessRecord {
    int index = 0;
    QString user;     // lower case
    QString password; // lower case
    QString page;     // the protected page's published name without "_0_": NAME.htm
};

enum class Outcome {
    Done,
    Duplicate,  // the same user id and password already have a record
    NoMarkers,  // the file lacks its data block markers: never rewritten
    BadCount,   // the count line holds no number
    NotFound,   // no record of that user id and page
};

// sPercorsoSito (a "\" added when missing) + "media\img\Access.js".
QString accessFilePath();
QString accessFilePath(const QString &siteFolder);
// A listing of the path returns exactly "Access.js".
bool accessFilePresent(const QString &path);

// Reads the file whole; throws FileError as the file layer does.
QString readAccessFile(const QString &path);
// Writes the text whole with its CR LF, readable by the owner only: it holds
// the passwords in clear.
void writeAccessFile(const QString &path, const QString &text);

// The file is Windows-1252: a character outside it ("Ł") is kept as the script
// escape \uXXXX, which the visitor's browser reads as the character. Reading
// turns only such escapes back, so a file without them reads as before.
QString escapeOutsideCodePage(const QString &text);
QString unescapeOutsideCodePage(const QString &text);

// The Link value as the readers give it: the page name + ".htm".
QString readLink(const QString &text, int index);
// Records 1 to the count; a record the count promises but the file lacks is
// left out. Nothing when the count is not a number.
std::optional<QVector<AccessRecord>> readAccessRecords(const QString &text);

// Adds the record of user / password (stored lower-cased) for the protected
// page NAME: the first record goes in at the opening marker, later ones before
// "// a qui". On Duplicate, duplicatePage names the page (NAME.htm) that
// already has that user id and password.
Outcome addAccessRecord(QString &text, const QString &user, const QString &password,
                        const QString &pageName, QString *duplicatePage = nullptr);
// Removes the first record of the user id whose page is page (NAME.htm) and
// renumbers the later ones.
Outcome removeAccessRecord(QString &text, const QString &user, const QString &page);
// Sets the password (lower-cased) of the first record of user and page.
Outcome changeAccessPassword(QString &text, const QString &user, const QString &page,
                             const QString &newPassword);

// A password or user id the login script could not hold: a quote, a
// backslash or a line end would break the script for every visitor. Empty
// when the text is fine, else the message to show.
QString accessValueProblem(const QString &value);

} // namespace veld::access
