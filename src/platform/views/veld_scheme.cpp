#include "platform/views/veld_scheme.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/browser/site_address.h"
#include "platform/views/website_confinement.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace veld {

namespace {

// Answers a request with a file (host path), typed by its extension.
void replyWithFile(QWebEngineUrlRequestJob *job, const QString &hostPath)
{
    auto *file = new QFile(hostPath, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    static const QMimeDatabase db;
    QByteArray type = db.mimeTypeForFile(hostPath, QMimeDatabase::MatchExtension).name().toLatin1();
    // Page and script files are written in Windows-1252.
    if (type.startsWith("text/") || type == "application/javascript")
        type += ";charset=windows-1252";
    job->reply(type, file);
}

// Reads the file a veld-file URL names. Only reading: no listing of folders.
class VeldFileHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // Only the editing view (its own origin, or none it shows) and the
        // program ask here; a website's pages have their own door.
        const QUrl initiator = job->initiator();
        if (!initiator.isEmpty() && initiator.scheme().compare(QLatin1String(kVeldFileScheme), Qt::CaseInsensitive) != 0) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString windowsPath = windowsPathOfVeldUrl(job->requestUrl());
        if (windowsPath.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlInvalid);
            return;
        }
        QString hostPath;
        try {
            hostPath = drives::toHostPath(windowsPath);
        } catch (const FileError &) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (!QFileInfo(hostPath).isFile()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        replyWithFile(job, hostPath);
    }
};

// The one door of a website's pages to the disk: a file of that website,
// asked for by the program or by a page (frame, worker, popup...) of the same
// website; nothing else, no folder, no listing.
class SiteHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        const QUrl initiator = job->initiator();
        const bool fromItsWebsite = isSiteUrl(initiator) && initiator.host() == url.host();
        if ((job->requestMethod() != "GET" && job->requestMethod() != "HEAD")
            || (!initiator.isEmpty() && !fromItsWebsite)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString file = fileServedAt(url);
        if (file.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        replyWithFile(job, file);
    }
};

} // namespace

void registerVeldSchemes()
{
    if (QWebEngineUrlScheme::schemeByName(kVeldFileScheme).name() == kVeldFileScheme)
        return;
    QWebEngineUrlScheme scheme(kVeldFileScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Not a local scheme, so that a website's page can still name its own
    // files by it (the website's door answers them); its handler answers the
    // editing view and the program only.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);

    // A website's pages: an origin of their own per website, no local access,
    // so that nothing they start can ask for file: or veld-file: addresses.
    QWebEngineUrlScheme site(kSiteScheme);
    site.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    site.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(site);
}

void installVeldSchemeHandler(QWebEngineProfile *profile)
{
    if (!profile || profile->urlSchemeHandler(kVeldFileScheme))
        return;
    profile->installUrlSchemeHandler(kVeldFileScheme, new VeldFileHandler(profile));
    profile->installUrlSchemeHandler(kSiteScheme, new SiteHandler(profile));
}

QUrl veldFileUrl(const QString &windowsPath)
{
    if (!isWindowsPath(windowsPath))
        return {};
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QUrl url;
    url.setScheme(QLatin1String(kVeldFileScheme));
    url.setHost(QLatin1String("")); // empty, not absent: "veld-file:///C:/..."
    url.setPath(QLatin1Char('/') + path, QUrl::DecodedMode);
    return url;
}

QString windowsPathOfVeldUrl(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String(kVeldFileScheme), Qt::CaseInsensitive) != 0)
        return {};
    QString path = url.path(QUrl::FullyDecoded);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return isWindowsPath(path) ? path : QString();
}

} // namespace veld
