#pragma once

#include "platform/files/win_files.h"
#include "platform/web_view_test_support.h"
#include "transfer/staging_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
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

// Every file a page of the copy (host folder) names in src, href, code or
// background that the copy does not hold, as "page: value". Addresses with a
// scheme and anchors in the page are left out.
inline QStringList missingFileReferences(const QString &copyFolder)
{
    static const QRegularExpression reference(
        QStringLiteral(R"re(\b(?:src|href|code|background)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QDir folder(copyFolder);
    QStringList missing;
    for (const QString &name : folder.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            missing << name + QStringLiteral(": unreadable");
            continue;
        }
        const QString page = files::decodeAnsi(file.readAll());
        for (auto it = reference.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString value = m.captured(1) + m.captured(2) + m.captured(3);
            value = value.left(value.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
            if (value.isEmpty() || scheme.match(value).hasMatch())
                continue;
            value.replace(u'\\', u'/');
            // Letters outside the code page stand as character references.
            static const QRegularExpression characterReference(QStringLiteral("&#(\\d+);"));
            for (QRegularExpressionMatch c = characterReference.match(value); c.hasMatch();
                 c = characterReference.match(value))
                value.replace(c.capturedStart(), c.capturedLength(), QChar(c.captured(1).toInt()));
            if (!QFileInfo::exists(folder.filePath(QUrl::fromPercentEncoding(value.toUtf8()))))
                missing << name + QStringLiteral(": ") + m.captured(0);
        }
    }
    return missing;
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
