#include "platform/views/website_confinement.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/views/veld_scheme.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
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
        || shown.scheme().compare(QLatin1String(kVeldFileScheme), Qt::CaseInsensitive) == 0;
}

// The host path a local address names; "" for any other address and for a
// local one that names no path of this computer.
QString hostPathOf(const QUrl &url)
{
    const QUrl shown = shownAddress(url);
    if (shown.isLocalFile())
        return QDir::cleanPath(shown.toLocalFile());
    const QString windowsPath = windowsPathOfVeldUrl(shown);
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

} // namespace

bool websiteMayReach(const QString &websiteFolder, const QUrl &url)
{
    if (!isLocal(url))
        return true;
    const QString path = hostPathOf(url);
    if (path.isEmpty() || websiteFolder.isEmpty())
        return false;
    const QString folder = resolved(websiteFolder);
    const QString target = resolved(path);
    // A folder shows its listing: none is shown, the website's own neither.
    return target.startsWith(withSlash(folder)) && !QFileInfo(target).isDir();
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
