#pragma once

#include "platform/web_view_test_support.h"
#include "transfer/staging_copy.h"

#include <QDir>
#include <QWebEngineUrlRequestInterceptor>
#include <gtest/gtest.h>

// Exported copies of a website, and a visitor's browser that sees only the copy.
namespace veld::test {

// The publishing copy of the whole website; its folder, or "" after a failure.
inline QString stagingCopy(const QString &site, const QString &name)
{
    ChangeIndex pending;
    const ExportOutcome staged = makeStagingCopy(site, name, false, PublicationTarget(), pending);
    EXPECT_TRUE(staged.ok) << staged.failure.toStdString();
    return staged.folder;
}

// Another export of the website (release folder, CD image) into target.
inline QString exportCopy(const QString &site, const QString &name, const ExportVariant &variant, const QString &target)
{
    ExportRun run;
    run.siteFolder = site;
    run.siteName = name;
    run.target = target;
    run.variant = variant;
    const ExportOutcome copy = writeExportCopy(run);
    EXPECT_TRUE(copy.ok) << copy.failure.toStdString();
    return copy.folder;
}

// Stops and lists every request that would leave the copy: the network, or
// files beside the copy such as the website itself.
class CopyGuard : public QWebEngineUrlRequestInterceptor {
public:
    explicit CopyGuard(const QString &copyFolder) : m_copy(QDir::cleanPath(copyFolder) + u'/') {}
    QStringList blocked;
    bool allows(const QUrl &url)
    {
        if (url.isLocalFile() && QDir::cleanPath(url.toLocalFile()).startsWith(m_copy))
            return true;
        blocked << url.toString();
        return false;
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!allows(info.requestUrl()))
            info.block(true);
    }

private:
    QString m_copy;
};

// A visitor's browser over an exported copy (host folder): what lies outside
// the copy is not loaded, every navigation and alert is recorded, and a link
// or form aimed at another window opens in the same one.
struct CopyVisitor : OffscreenBrowser {
    struct Page : QWebEnginePage {
        Page(QWebEngineProfile *profile, QObject *parent, CopyVisitor *visitor) : QWebEnginePage(profile, parent), m_visitor(visitor) {}
        QWebEnginePage *createWindow(WebWindowType) override { return this; }
        bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
        {
            m_visitor->navigations << url;
            return m_visitor->guard.allows(url);
        }
        void javaScriptAlert(const QUrl &, const QString &msg) override { m_visitor->alerts << msg; }
        CopyVisitor *m_visitor;
    };
    CopyGuard guard;
    QList<QUrl> navigations;
    QStringList alerts; // what the site's scripts told the visitor

    explicit CopyVisitor(const QString &copyFolder) : guard(copyFolder)
    {
        profile.setUrlRequestInterceptor(&guard);
        view.setPage(new Page(&profile, &view, this));
    }
    QVariant js(const QString &script) { return runScript(page(), script, QWebEngineScript::MainWorld); }
    QRect rectOf(const QString &selector) { return elementRect(page(), selector, QWebEngineScript::MainWorld); }
};

} // namespace veld::test
