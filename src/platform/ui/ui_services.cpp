/*
 * Builds the message-box answer tables and turns bar-separated filter strings into Qt name
 * filters. It keeps two shared service slots, an installed one and a default, which ui() consults
 * in that order; MsgBox and DoEvents forward through ui().
 */
#include "platform/ui/ui_services.h"

#include <QRegularExpression>

namespace veld {

namespace mb {

QList<int> buttonAnswers(int buttons)
{
    // Only the low three bits pick the set, so icon and default-button flags (16 and above) leave
    // it unchanged; the values 6 and 7 fall to OK alone.
    switch (buttons & 7) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}

int defaultAnswer(int buttons)
{
    const QList<int> answers = buttonAnswers(buttons);
    int index = 0;
    if (buttons & DefaultButton3)
        index = 2;
    else if (buttons & DefaultButton2)
        index = 1;
    // An index past the set falls back to the first answer; for example YesNo with DefaultButton3
    // gives Yes.
    return answers.value(index, answers.first());
}

} // namespace mb

QStringList qtNameFilters(const QString &filter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts pair up as a description followed by its patterns; an odd trailing part, such as the
    // empty one after a final bar, is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Drops the parenthesised list the caller already wrote, so "Pictures (*.jpg)|*.jpg"
        // becomes "Pictures (*.jpg)" and not a doubled list.
        description.remove(trailingPatterns);
        description = description.trimmed();
        QStringList patterns;
        for (QString p : parts[i + 1].split(QRegularExpression(QStringLiteral("[;,]")),
                                            Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            if (!p.isEmpty() && !patterns.contains(p))
                patterns << p;
        }
        if (patterns.isEmpty())
            continue;
        const QString list = patterns.join(QLatin1Char(' '));
        result << (description.isEmpty() ? list : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return result;
}

namespace {

std::shared_ptr<UiServices> &installed()
{
    static std::shared_ptr<UiServices> services;
    return services;
}

std::shared_ptr<UiServices> &defaultServices()
{
    static std::shared_ptr<UiServices> services;
    return services;
}

} // namespace

UiServices &ui()
{
    if (auto &services = installed())
        return *services;
    if (auto &services = defaultServices())
        return *services;
    qFatal("No user-interface services installed: main() must call installQtUi()");
}

void setDefaultUi(std::shared_ptr<UiServices> services)
{
    defaultServices() = std::move(services);
}

void setUi(std::shared_ptr<UiServices> services)
{
    installed() = std::move(services);
}

std::shared_ptr<UiServices> installedUi()
{
    return installed();
}

int MsgBox(const QString &text, int buttons, const QString &title)
{
    return ui().msgBox(text, buttons, title.isEmpty() ? kDefaultBoxTitle : title);
}

void DoEvents()
{
    ui().doEvents();
}

} // namespace veld
