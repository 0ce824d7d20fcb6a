/*
 * Maps website folders to random host tokens and back, and builds or parses the site-scheme
 * addresses whose path is a file's Windows-form path. A process-wide table guarded by one mutex
 * holds each folder's token and the reverse lookup. tokenOf fills the table, siteUrl and
 * siteUrlOfPage read through it, and websiteOfSiteUrl looks a host back up. windowsPathOfSiteUrl
 * needs no table: it rebuilds the Windows path from the URL path alone.
 */
#include "platform/browser/site_address.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace veld {

namespace {

// The two maps change together under the mutex: byFolder gives a resolved folder's token, folderOf
// gives a token's folder. Nothing in this file removes an entry.
struct Tokens {
    QMutex mutex;
    QHash<QString, QString> byFolder;
    QHash<QString, QString> folderOf;
};

Tokens &tokens()
{
    static Tokens t;
    return t;
}

QString resolvedFolder(const QString &folder)
{
    // canonicalFilePath is empty for a folder that does not exist, so the cleaned path stands in;
    // a folder reached through a symbolic link shares its target's token.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

QString tokenOf(const QString &websiteFolder)
{
    const QString folder = resolvedFolder(websiteFolder);
    Tokens &t = tokens();
    QMutexLocker lock(&t.mutex);
    // operator[] inserts an empty token for a folder seen the first time, which is what the
    // emptiness test below detects.
    QString &token = t.byFolder[folder];
    if (token.isEmpty()) {
        quint32 words[4];
        // Each of the four random words becomes eight zero-padded hex digits, giving a
        // 32-character token; for example, 0x3f9c0a1 is written 03f9c0a1.
        QRandomGenerator::system()->fillRange(words);
        for (quint32 w : words)
            token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
        t.folderOf.insert(token, folder);
    }
    return token;
}

} // namespace

bool isWindowsPath(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return re.match(text).hasMatch();
}

bool isSiteUrl(const QUrl &url)
{
    return url.scheme().compare(QLatin1String(kSiteScheme), Qt::CaseInsensitive) == 0;
}

QUrl siteUrl(const QString &websiteFolder, const QString &windowsPath)
{
    // Only the text before the first "?" must be a Windows path: "C:\Shop\a.htm?x=1" gives the
    // path "C:/Shop/a.htm" and the query "x=1".
    const int query = windowsPath.indexOf(u'?');
    QString path = windowsPath.left(query < 0 ? windowsPath.size() : query);
    if (!isWindowsPath(path) || websiteFolder.isEmpty())
        return {};
    path.replace(u'\\', u'/');
    QUrl url;
    url.setScheme(QLatin1String(kSiteScheme));
    url.setHost(tokenOf(websiteFolder));
    // The leading slash makes the drive the first path part, which is what windowsPathOfSiteUrl
    // expects.
    url.setPath(u'/' + path, QUrl::DecodedMode);
    if (query >= 0)
        url.setQuery(windowsPath.mid(query + 1));
    return url;
}

QUrl siteUrlOfPage(const QString &windowsPath)
{
    const int query = windowsPath.indexOf(u'?');
    const QString path = windowsPath.left(query < 0 ? windowsPath.size() : query);
    // The website is the folder up to the last separator of either kind.
    const int cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (cut < 0 || !isWindowsPath(path))
        return {};
    QString folder;
    try {
        // toHostPath throws FileError for a drive with no folder or a forbidden name; the page
        // then gets an invalid address.
        folder = drives::toHostPath(path.left(cut + 1));
    } catch (const FileError &) {
        return {};
    }
    return siteUrl(folder, windowsPath);
}

QString websiteOfSiteUrl(const QUrl &url)
{
    if (!isSiteUrl(url))
        return {};
    Tokens &t = tokens();
    QMutexLocker lock(&t.mutex);
    return t.folderOf.value(url.host());
}

QString windowsPathOfSiteUrl(const QUrl &url)
{
    if (!isSiteUrl(url))
        return {};
    // The path is split while still encoded, so a "%2F" stays inside its part and is refused once
    // decoded.
    const QStringList parts = url.path(QUrl::FullyEncoded).split(u'/');
    // "", the drive, then at least one name; no empty part (a folder, a
    // doubled separator).
    if (parts.size() < 3 || !parts.first().isEmpty())
        return {};
    QStringList names;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString name = QUrl::fromPercentEncoding(parts.at(i).toUtf8());
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/')
            || name.contains(u'\\') || name.contains(QChar(0)))
            return {};
        // The first part must be one ASCII letter and a colon, and later parts may hold no colon;
        // "/C:/Shop/index.htm" gives "C:\Shop\index.htm".
        if (i == 1 ? !(name.size() == 2 && name.at(0).isLetter() && name.at(0).unicode() < 128 && name.at(1) == u':')
                   : name.contains(u':'))
            return {};
        names << name;
    }
    return names.join(u'\\');
}

} // namespace veld
