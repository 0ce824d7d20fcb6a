/*
 * Readies the web engine before any view starts and reports its failures afterwards.
 * prepareWebEngine returns an empty text when the engine can start, or the detail to pass to
 * webEngineFailureText. reportWebEngineFailures ties a page's render-process end to report, which
 * prints every failure to stderr but shows a message box for the first one only.
 */
#include "platform/views/web_engine_start.h"

#include "platform/ui/ui_services.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QWebEnginePage>
#include <cstdio>
#include <unistd.h>

namespace veld {

namespace {

// Set by the first report, so later failures reach stderr but raise no further box.
bool g_reported = false;

void report(const QString &detail)
{
    const QString text = webEngineFailureText(detail);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (g_reported)
        return;
    g_reported = true;
    MsgBox(text, mb::Critical);
}

QString statusText(QWebEnginePage::RenderProcessTerminationStatus status, int code)
{
    switch (status) {
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("its process ended with code %1").arg(code);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("its process crashed");
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("its process was killed");
    // A normal end gives an empty detail, which the handler below does not report.
    default:
        return {};
    }
}

} // namespace

QString webEngineFailureText(const QString &detail)
{
    return QStringLiteral("The web engine failed: ") + detail
           + QStringLiteral(".\r\nPages cannot be shown.");
}

QString prepareWebEngine()
{
    // As root, turns the sandbox off, but only when no sandbox setting is already given.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Without its helper program the engine stops the whole program when the
    // first view appears.
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    // With no path in the environment, looks in Qt's own folder for helper programs.
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    if (!QFileInfo(helper).isExecutable())
        return QStringLiteral("its program ") + helper + QStringLiteral(" is missing");
    return {};
}

void reportWebEngineFailures(QWebEnginePage *page)
{
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                     [](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         const QString detail = statusText(status, code);
                         if (!detail.isEmpty())
                             report(detail);
                     });
}

} // namespace veld
