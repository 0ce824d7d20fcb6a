#include "platform/ui/help_parameters_parse.h"

namespace veld::help_line {

namespace {
const QString kPage = QStringLiteral("/PERCORSO:");
const QString kCaption = QStringLiteral("+/CAPTION:");
const QString kLeft = QStringLiteral("+/LEFT:");
const QString kTop = QStringLiteral("+/TOP:");
const QString kShow = QStringLiteral("+/SHOW:");
} // namespace

QString build(const HelpRequest &r)
{
    return kPage + r.page + kCaption + r.caption + kLeft + r.left + kTop + r.top + kShow + r.show;
}

bool parse(const QString &line, HelpRequest &request)
{
    QString text = line.trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    if (!text.startsWith(kPage))
        return false;

    // The page and the caption are free text, the numbers and the flag are not:
    // take the caption marker from the left and the trailing markers from the right,
    // so a "+" in a page name or a caption does no harm.
    const qsizetype show = text.lastIndexOf(kShow);
    if (show < 0)
        return false;
    const qsizetype top = text.lastIndexOf(kTop, show);
    if (top < 0)
        return false;
    const qsizetype left = text.lastIndexOf(kLeft, top);
    if (left < 0)
        return false;
    const qsizetype caption = text.indexOf(kCaption, kPage.size());
    if (caption < 0 || caption > left)
        return false;

    request.page = text.mid(kPage.size(), caption - kPage.size());
    const qsizetype captionStart = caption + kCaption.size();
    request.caption = text.mid(captionStart, left - captionStart);
    const qsizetype leftStart = left + kLeft.size();
    request.left = text.mid(leftStart, top - leftStart);
    const qsizetype topStart = top + kTop.size();
    request.top = text.mid(topStart, show - topStart);
    request.show = text.mid(show + kShow.size());
    return true;
}

bool twipsValue(const QString &text, double &value)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

} // namespace veld::help_line
