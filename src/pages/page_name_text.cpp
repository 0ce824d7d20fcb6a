#include "pages/page_name_text.h"

#include "platform/surface/page_dom.h"

namespace veld {

QString Page_Text_Form(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        if (surface::isAnsiChar(c)) {
            out += QChar(char16_t(c));
        } else {
            out += QStringLiteral("&#") + QString::number(uint(c)) + QLatin1Char(';');
        }
    }
    return out;
}

bool Is_File_Name_Start(QChar c)
{
    static const QString starts = QStringLiteral("\\/\"'=\u00A7\u00E7");
    return starts.contains(c);
}

} // namespace veld
