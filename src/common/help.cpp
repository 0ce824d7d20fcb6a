#include "common/help.h"

#include "common/frm_connection_state.h"
#include "common/network_state.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "common/veld_dialog.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/shell/shell.h"
#include "platform/ui/help_parameters_parse.h"
#include "platform/ui/help_placement.h"
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QtDebug>
#include <cmath>

namespace veld {

namespace {

const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");

QString setting(const QString &name)
{
    return Read_Registry_String(kKey, kSection, name, QString());
}

std::function<QSizeF()> &screenProvider()
{
    static std::function<QSizeF()> provider;
    return provider;
}

// A number as the user's locale writes it, without digit grouping.
QString localeNumber(double value, int significantDigits)
{
    QString text = QString::number(value, 'g', significantDigits);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// Where the viewer will stand for the line, so that the dialogs keep clear of
// it; the dialog on screen (F1, "?") moves at once.
void noteHelpWindow(const QString &parameters)
{
    help_line::HelpRequest request;
    double left = 0, top = 0;
    if (!help_line::parse(parameters, request) || !help_line::twipsValue(request.left, left)
        || !help_line::twipsValue(request.top, top))
        return;
    help_place::noteHelpWindow(help_place::helpWindowGeometry(int(left / 15), int(top / 15), helpScreenArea()));
    // Every dialog on screen, the one whose F1 or "?" asked included (which is
    // not always the application's active modal window: a dialog holding a web
    // view is not found that way).
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<VeldDialog *>(window); dialog && dialog->isVisible())
            dialog->keepClearOfHelp();
}

} // namespace

QRect helpScreenArea()
{
    if (screenProvider()) {
        const QSizeF twips = screenProvider()();
        return QRect(0, 0, int(twips.width() / 15), int(twips.height() / 15));
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

const QStringList &otherHelpPages()
{
    static const QStringList pages = {
        QStringLiteral("_6_Ins ButtonLIST.htm"), // the button dialog's "Buttons List"
        QStringLiteral("index.htm"),             // "Help - Topics Vantomar"
        QStringLiteral("_4_3steps.htm"),         // the start-up wizard
    };
    return pages;
}

void setScreenTwips(std::function<QSizeF()> provider)
{
    screenProvider() = std::move(provider);
}

QSizeF screenTwips()
{
    if (screenProvider())
        return screenProvider()();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return QSizeF(screen->size()) * 15.0;
}

QString helpViewerLeft(double screenWidthTwips)
{
    // At the right-hand side, as wide as the viewer makes itself: the dialog the
    // help explains has the rest of the screen. Single precision on purpose: the
    // left edge keeps its fraction, as the line has always written it.
    const float w = static_cast<float>(screenWidthTwips);
    const float share = w * float(help_place::kWidthPercent) / 100.0f;
    const float x = w - share;
    return localeNumber(static_cast<double>(x), 7);
}

QString helpViewerTop(double screenHeightTwips)
{
    const double h = std::nearbyint(screenHeightTwips);
    const double y = h - h * 87.5 / 100.0;
    return localeNumber(y, 15);
}

QString Help_Parameters(const QString &pagePath, const QString &caption, const QString &showFlag)
{
    const QSizeF screen = screenTwips();
    help_line::HelpRequest request;
    request.page = pagePath;
    request.caption = caption;
    request.left = helpViewerLeft(screen.width());
    request.top = helpViewerTop(screen.height());
    request.show = showFlag;
    return help_line::build(request);
}

void Show_Help(const QString &pagePath, const QString &caption, const QString &showFlag)
{
    const bool explicitRequest = showFlag == QLatin1String("False");
    if (!explicitRequest) {
        if (setting(QStringLiteral("Wizard On")) == QLatin1String("True"))
            return;
        if (setting(QStringLiteral("New Website On")) == QLatin1String("True"))
            return;
        QString topic = caption;
        topic.remove(QStringLiteral("Help - "));
        if (setting(topic) == QLatin1String("0"))
            return;
        if (!Is_Network_Alive())
            return;
    } else if (!Is_Network_Alive()) {
        frmConnectionState notice;
        notice.Label2->setText(kOfflineHelpNotice);
        ui().showModal(&notice, QStringLiteral("frmConnectionState"));
        return;
    }

    const QString parameters = Help_Parameters(pagePath, caption, showFlag);
    // Not waited for and not tested: a missing viewer shows nothing.
    shell().startProgram(kHelpViewerProgram, {parameters});
    noteHelpWindow(parameters);

    try {
        files::writeText(kHelpParamFile, QLatin1Char('"') + parameters + QLatin1Char('"'));
    } catch (const FileError &error) {
        // The viewer already has its parameters; the file is only their record.
        qWarning("Help parameters not written to %s: error %d", qPrintable(kHelpParamFile),
                 error.number());
    }
}

HelpMenuState helpMenuState()
{
    // Each item is offered while it would change a topic: after installation a
    // few topics are on while the others are off, and both are offered.
    HelpMenuState state;
    for (const HelpTopic &topic : helpTopicValues()) {
        const bool off = setting(topic.name) == QLatin1String("0");
        state.enableAutomaticHelp = state.enableAutomaticHelp || off;
        state.disableAutomaticHelp = state.disableAutomaticHelp || !off;
    }
    return state;
}

void mnu_enable_help_Click()
{
    for (const HelpTopic &topic : helpTopicValues())
        Write_Registry_String(kKey, kSection, topic.name, QString());
}

void mnu_disable_help_Click()
{
    for (const HelpTopic &topic : helpTopicValues())
        Write_Registry_String(kKey, kSection, topic.name, QStringLiteral("0"));
}

void showAutomaticHelp(const char *page, const char *caption)
{
    Show_Help(sPercorsoCD + QString::fromUtf8(page), QString::fromUtf8(caption), QStringLiteral("True"));
}

} // namespace veld
