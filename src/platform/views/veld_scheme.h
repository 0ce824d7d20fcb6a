#pragma once

#include <QString>
#include <QUrl>

class QWebEngineProfile;

// The "veld-file:" scheme: how the web views reach files named in Windows form.
// "C:\Vantomar_Folder\Site\§logo.gif" is served as
// "veld-file:///C:/Vantomar_Folder/Site/%C2%A7logo.gif", read through the drive
// map. Relative addresses resolve against such a URL as they do for file: URLs.
// It serves the editing view; a website's pages are served under their own
// "veld-site:" addresses (platform/browser/site_address.h), which have no
// local access. Both are registered and served here.
namespace veld {

inline constexpr char kVeldFileScheme[] = "veld-file";

// Registers the scheme with the web engine. Must run before the QApplication is
// created; later calls do nothing.
void registerVeldSchemes();

// Serves the scheme to the pages of this profile (once per profile).
void installVeldSchemeHandler(QWebEngineProfile *profile);

// The veld-file URL of a Windows-form path ("C:\..."); an invalid URL for any
// other text.
QUrl veldFileUrl(const QString &windowsPath);
// The Windows-form path a veld-file URL names; "" for any other URL.
QString windowsPathOfVeldUrl(const QUrl &url);

} // namespace veld
