#pragma once

#include <QString>
#include <QUrl>

// The addresses under which the web views show the pages of a website: the
// "veld-site:" scheme, one origin (host) per website folder. The host is a
// token drawn at random for each folder the first time this program shows it,
// so that no other origin can guess it; the path is the file's Windows-form
// path: "veld-site://3f9c.../C:/Vantomar_Folder/Vantomar/Shop/index.htm".
// Relative addresses resolve as they do for file: URLs; only the host changes
// from one website to another.
namespace veld {

inline constexpr char kSiteScheme[] = "veld-site";

bool isSiteUrl(const QUrl &url);

// True for "C:\..." and "C:/..." texts.
bool isWindowsPath(const QString &text);

// The address of a file (Windows form, a query after "?" kept) in the website
// at websiteFolder (host path); invalid for a text that is no Windows path.
QUrl siteUrl(const QString &websiteFolder, const QString &windowsPath);

// The address a page (Windows form) is shown under: in the website of the
// folder that holds it.
QUrl siteUrlOfPage(const QString &windowsPath);

// The website folder (as the file system resolves it) a site address belongs
// to; "" when its host names no folder this program showed.
QString websiteOfSiteUrl(const QUrl &url);

// The Windows-form path a site address names, without its query; "" for any
// other address and for one that smuggles a step in by encoding (a part that
// decodes to "/", "\", "." or ".."), names a folder or has no drive.
QString windowsPathOfSiteUrl(const QUrl &url);

} // namespace veld
