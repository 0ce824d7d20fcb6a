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

// The host path a local address names; "" for any other address.
QString hostPathOf(const QUrl &url)
{
    if (url.isLocalFile())
        return QDir::cleanPath(url.toLocalFile());
    const QString windowsPath = windowsPathOfVeldUrl(url);
    if (windowsPath.isEmpty())
        return {};
    try {
        return QDir::cleanPath(drives::toHostPath(windowsPath));
    } catch (const FileError &) {
        return {};
    }
}

bool isLocal(const QUrl &url)
{
    return url.isLocalFile() || !windowsPathOfVeldUrl(url).isEmpty();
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

class WebsiteInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit WebsiteInterceptor(QWebEnginePage *page) : QWebEngineUrlRequestInterceptor(page), m_page(page) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // The page itself: the view's own rules for navigations decide.
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        QUrl page = info.firstPartyUrl();
        if (page.isEmpty())
            page = m_page->url();
        if (!pageMayLoad(page, info.requestUrl()))
            info.block(true);
    }

private:
    QWebEnginePage *m_page;
};

} // namespace

bool pageMayLoad(const QUrl &pageUrl, const QUrl &resourceUrl)
{
    if (!isLocal(resourceUrl))
        return true;
    const QString page = hostPathOf(pageUrl);
    const QString resource = hostPathOf(resourceUrl);
    if (page.isEmpty() || resource.isEmpty())
        return false;
    QString folder = resolved(QFileInfo(page).absolutePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return resolved(resource).startsWith(folder);
}

void confineLocalPages(QWebEnginePage *page)
{
    page->setUrlRequestInterceptor(new WebsiteInterceptor(page));
}

} // namespace veld
