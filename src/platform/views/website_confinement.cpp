#include "platform/views/website_confinement.h"

#include "platform/browser/site_address.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/views/veld_scheme.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace veld {

namespace {

// The address a view-source: address shows.
QUrl shownAddress(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("view-source"), Qt::CaseInsensitive) == 0)
        return QUrl(url.path(QUrl::FullyEncoded));
    return url;
}

bool isLocal(const QUrl &url)
{
    const QUrl shown = shownAddress(url);
    return shown.isLocalFile() || shown.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0
        || shown.scheme().compare(QLatin1String(kVeldFileScheme), Qt::CaseInsensitive) == 0 || isSiteUrl(shown);
}

// The host path a local address names; "" for any other address and for a
// local one that names no path of this computer.
QString hostPathOf(const QUrl &url)
{
    const QUrl shown = shownAddress(url);
    if (shown.isLocalFile())
        return QDir::cleanPath(shown.toLocalFile());
    const QString windowsPath = isSiteUrl(shown) ? windowsPathOfSiteUrl(shown) : windowsPathOfVeldUrl(shown);
    if (windowsPath.isEmpty())
        return {};
    try {
        return QDir::cleanPath(drives::toHostPath(windowsPath));
    } catch (const FileError &) {
        return {};
    }
}

// The path as the file system resolves it (links followed), as far as it exists.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file not there yet: its folder decides.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : folder + u'/' + info.fileName();
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

const char kWebsiteProperty[] = "veldConfinedWebsite";

class WebsiteInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit WebsiteInterceptor(QWebEnginePage *page) : QWebEngineUrlRequestInterceptor(page), m_page(page) {}

    // Every request, the page's own main frame included: the program's own
    // loads move the page into their website before they start.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!websiteMayReach(confinedWebsite(m_page), info.requestUrl()))
            info.block(true);
    }

private:
    QWebEnginePage *m_page;
};

// A page that shows websites: nothing local leaves it but through its door.
class SiteInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit SiteInterceptor(QWebEnginePage *page) : QWebEngineUrlRequestInterceptor(page), m_page(page) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        if (isSiteUrl(url) || !isLocal(url))
            return;
        const QString website = confinedWebsite(m_page);
        if (url.scheme().compare(QLatin1String(kVeldFileScheme), Qt::CaseInsensitive) == 0
            && websiteMayReach(website, url))
            info.redirect(siteUrl(website, windowsPathOfVeldUrl(url)));
        else
            info.block(true);
    }

private:
    QWebEnginePage *m_page;
};

// The file (host path, links resolved) a local address names when the rule
// lets a page kept in websiteFolder reach it; "" otherwise.
QString reachableFile(const QString &websiteFolder, const QUrl &url)
{
    const QString path = hostPathOf(url);
    if (path.isEmpty() || websiteFolder.isEmpty())
        return {};
    const QString folder = resolved(websiteFolder);
    // A site address names its website by its host: that website only.
    if (isSiteUrl(shownAddress(url)) && websiteOfSiteUrl(shownAddress(url)) != folder)
        return {};
    const QString target = resolved(path);
    // A folder shows its listing: none is shown, the website's own neither.
    return target.startsWith(withSlash(folder)) && !QFileInfo(target).isDir() ? target : QString();
}

} // namespace

bool websiteMayReach(const QString &websiteFolder, const QUrl &url)
{
    return !isLocal(url) || !reachableFile(websiteFolder, url).isEmpty();
}

QString websiteOfPage(const QUrl &pageUrl)
{
    if (!isLocal(pageUrl))
        return {};
    const QString path = hostPathOf(pageUrl);
    if (path.isEmpty())
        return {};
    const QFileInfo page(resolved(path));
    if (!page.isFile())
        return {};
    return page.absolutePath();
}

QString fileServedAt(const QUrl &siteAddress)
{
    return isSiteUrl(siteAddress) ? reachableFile(websiteOfSiteUrl(siteAddress), siteAddress) : QString();
}

QUrl servedAddress(const QUrl &url, const QString &websiteFolder)
{
    if (isSiteUrl(url) || !isLocal(url))
        return url;
    const QString path = hostPathOf(url);
    if (path.isEmpty())
        return {};
    QString windowsPath = drives::toWindowsPath(path);
    if (url.hasQuery())
        windowsPath += u'?' + url.query(QUrl::FullyEncoded);
    QUrl served = websiteFolder.isEmpty() ? siteUrlOfPage(windowsPath) : siteUrl(websiteFolder, windowsPath);
    served.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return served;
}

bool isPageOfAWebsite(const QUrl &url)
{
    const QString website = websiteOfPage(url);
    if (website.isEmpty() || !hostPathOf(url).endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        return false;
    return QFileInfo(QDir(website).filePath(QStringLiteral("\u00e7index.htm"))).isFile();
}

bool namesMissingLocalFile(const QUrl &url)
{
    if (!isLocal(url))
        return false;
    const QString path = hostPathOf(url);
    return !path.isEmpty() && !QFileInfo::exists(path);
}

bool pageMayLoad(const QUrl &pageUrl, const QUrl &resourceUrl)
{
    return websiteMayReach(websiteOfPage(pageUrl), resourceUrl);
}

void confineLocalPages(QWebEnginePage *page, const QString &websiteFolder)
{
    page->setProperty(kWebsiteProperty, websiteFolder);
    page->setUrlRequestInterceptor(new WebsiteInterceptor(page));
}

void showWebsitesIn(QWebEnginePage *page)
{
    installVeldSchemeHandler(page->profile());
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    if (!page->property(kWebsiteProperty).isValid())
        page->setProperty(kWebsiteProperty, QString());
    page->setUrlRequestInterceptor(new SiteInterceptor(page));
}

QString confinedWebsite(const QWebEnginePage *page)
{
    return page ? page->property(kWebsiteProperty).toString() : QString();
}

void setConfinedWebsite(QWebEnginePage *page, const QString &websiteFolder)
{
    if (page && page->property(kWebsiteProperty).isValid())
        page->setProperty(kWebsiteProperty, websiteFolder);
}

} // namespace veld
