#pragma once

#include "support/wait_for.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QStringList>
#include <QVariant>
#include <QWebEnginePage>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>
#include <memory>

// Helpers for the tests that drive the real web engine offscreen.
namespace veld::test {

// The engine runs as root in CI: no sandbox, no GPU. Must run before the
// first view is made.
inline void prepareWebEngine()
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

// The value of a script run in the page; invalid when it did not answer.
// A navigation can drop the answer, so the wait also ends when a new load
// starts. The answer may come after this returned: it is kept apart.
inline QVariant runScript(QWebEnginePage *page, const QString &script,
                          quint32 world = QWebEngineScript::ApplicationWorld)
{
    struct Answer {
        bool done = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    bool navigated = false;
    const QMetaObject::Connection started =
        QObject::connect(page, &QWebEnginePage::loadStarted, [&navigated] { navigated = true; });
    page->runJavaScript(script, world, [answer](const QVariant &v) {
        answer->value = v;
        answer->done = true;
    });
    waitFor([&] { return answer->done || navigated; });
    QObject::disconnect(started);
    return answer->value;
}

// The view-space rectangle of the first element matching a CSS selector.
inline QRect elementRect(QWebEnginePage *page, const QString &selector,
                         quint32 world = QWebEngineScript::ApplicationWorld)
{
    const QVariantList r = runScript(page,
                                     QStringLiteral("(function(){var e=document.querySelector(%1);"
                                                    "if(!e)return [];var r=e.getBoundingClientRect();"
                                                    "return [r.left,r.top,r.width,r.height];})()")
                                         .arg(QStringLiteral("'") + selector + QStringLiteral("'")),
                                     world)
                               .toList();
    if (r.size() != 4)
        return {};
    return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()),
                 qRound(r[3].toDouble()));
}

// A visitor's browser offscreen: a profile of its own and a 1000 x 800 view.
struct OffscreenBrowser {
    QWebEngineProfile profile;
    QWebEngineView view;

    bool loading = false; // a navigation (a click, a script) is under way

    OffscreenBrowser()
    {
        view.setPage(new QWebEnginePage(&profile, &view));
        view.resize(1000, 800);
        view.show();
        QObject::connect(&view, &QWebEngineView::loadStarted, [this] { loading = true; });
        QObject::connect(&view, &QWebEngineView::loadFinished, [this] { loading = false; });
    }
    // Opens a host file; true once it loaded. A navigation still under way is
    // stopped first, so its end is not taken for the end of this load.
    bool open(const QString &hostFile, int timeoutMs = kPatienceMs)
    {
        if (loading) {
            view.stop();
            waitFor([&] { return !loading; }, 5000);
        }
        // A navigation that was only just asked for (a click a moment ago)
        // can still start and cut this load short: then it is loaded again.
        const QUrl url = QUrl::fromLocalFile(hostFile);
        for (int tries = 0; tries < 3; ++tries) {
            QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
            view.load(url);
            if (!waitFor([&] { return !loaded.isEmpty(); }, timeoutMs))
                return false;
            if (loaded.first().first().toBool())
                return true;
            waitFor([&] { return !loading; }, 5000);
        }
        return false;
    }
    QWebEnginePage *page() const { return view.page(); }
};

// A page that keeps what the site's scripts tell the visitor (alerts and
// console messages) instead of showing it.
class VisitorPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList alerts;

protected:
    void javaScriptAlert(const QUrl &, const QString &msg) override { alerts << msg; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                  const QString &source) override
    {
        alerts << source + QLatin1Char(':') + QString::number(line) + QLatin1Char(' ') + message;
    }
};

// A real picture of the given size, as PNG bytes.
inline QByteArray pngBytes(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace veld::test
