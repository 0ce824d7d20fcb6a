#include "common/name_rules.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veld {

namespace {

// Whole upper-cased names that clash with the markup and scripts of generated
// pages or with the system files of a website's media\img folder.
const char16_t *const kReservedWords[] = {
    u"IMG", u"MEDIA", u"CAMBIA_IMM", u"FUNCTION", u"ARGUMENTS", u"NAVIGATOR", u"PERCORSO",
    u"STRINGA", u"TITLE", u"HEAD", u"HTML", u"VAR", u"OGGETTO", u"STR_IN", u"EVAL", u"SRC",
    u"BGSOUND", u"LANGUAGE", u"JAVASCRIPT", u"IF", u"THEN", u"ELSE", u"NOMESLIDE", u"NAME",
    u"STYLE", u"SPAN", u"BODY", u"CAMBIA", u"FRECCIA_DX", u"FRECCIA_SX", u"AVANTI", u"DOCUMENT",
    u"IMM", u"IMAGE", u"STEP", u"RETURN", u"SLIDE", u"PLAY", u"ONMOUSEOVER", u"WIDTH", u"HEIGHT",
    u"ONMOUSEOUT", u"HTM", u"CAMBIA_SIN", u"INDIETRO", u"LEFT", u"RIGHT", u"POSITION", u"CARD",
    u"VUOTA", u"NEW", u"MONTHS", u"ARRAY", u"JANUARY", u"FEBRUARY", u"MARCH", u"APRIL", u"MAY",
    u"JUNE", u"JULY", u"AUGUST", u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER", u"MONTH",
    u"DATE", u"GETDAY", u"GETMONTH", u"GETYEAR", u"GETDATE", u"GETMINUTES", u"MIN", u"WRITE",
    u"LMONTH", u"ANNO", u"1900", u"SCRIPT", u"FONT", u"DIV", u"STRONG", u"COLOR", u"ARIAL",
    u"TOP", u"DAYS", u"BACKGROUND", u"100X100", u"320X240", u"640X480", u"A_OVA", u"A_OVA_ON",
    u"A_RETT", u"A_RETT_ON", u"ACCESS", u"ADD-TO-CART", u"BOX-HOME", u"BOX-VELD", u"CART",
    u"CASCADE-MENU", u"DETAILS", u"EXT_HTML", u"F_DEX2", u"F_DEX", u"F_DEX_ON2", u"F_DEX_ON",
    u"F_SIN2", u"F_SIN", u"F_SIN_ON2", u"F_SIN_ON", u"JAVA_FILE_FIRE", u"JAVA_FILE_IE",
    u"JAVA_FILE_OPERA", u"MENU_ITEMS", u"POCKET_FLASH", u"PRINT", u"PRINTON", u"REFERENCE",
    u"M-V", u"SEARCHENGINE", u"SFUMATO_BIANCO_NERO", u"VANT", u"SPACER", u"TRASP",
};

struct CharGroup {
    QStringList forbidden; // texts the name must not contain
    QString reason;        // shown to the user
};

// Each item between apostrophes, joined by " , ".
QString reasonOf(const QStringList &items)
{
    QStringList quoted;
    for (const QString &item : items)
        quoted << u'\'' + item + u'\'';
    return quoted.join(QStringLiteral(" , "));
}

// Groups 2 to 11, tested in this order after group 1 (which also looks at a
// trailing blank).
const QList<CharGroup> &charGroups()
{
    static const QList<CharGroup> groups = {
        {{u"\u00E7"_s, u","_s, u"#"_s, u"\u00A7"_s, u";"_s, u":"_s},
         reasonOf({u","_s, u"\u00E7"_s, u"#"_s, u"\u00A7"_s, u";"_s, u":"_s})},
        {{u"."_s, u"111"_s}, reasonOf({u"."_s, u"111"_s})},
        {{u"/"_s, u"\\"_s, u"|"_s}, reasonOf({u"\\"_s, u"/"_s, u"|"_s})},
        {{u">"_s, u"<"_s, u"?"_s}, reasonOf({u"<"_s, u">"_s, u"?"_s})},
        {{u"="_s, u"!"_s, u"\u00A3"_s}, reasonOf({u"!"_s, u"="_s, u"\u00A3"_s})},
        {{u"%"_s, u"$"_s, u"("_s, u")"_s}, reasonOf({u"$"_s, u"%"_s, u"("_s, u")"_s})},
        {{u"}"_s, u"{"_s}, reasonOf({u"{"_s, u"}"_s})},
        {{u"["_s, u"^"_s, u"]"_s}, reasonOf({u"^"_s, u"["_s, u"]"_s})},
        {{u"+"_s, u"*"_s, u"\u00B0"_s}, reasonOf({u"*"_s, u"+"_s, u"\u00B0"_s})},
        {{u"\u20AC"_s, u"@"_s}, reasonOf({u"@"_s, u"\u20AC"_s})},
    };
    return groups;
}

} // namespace

bool Check_Reserved_Name(const QString &name, QString &reason)
{
    bool rejected = false;

    const QString upper = name.toUpper();
    for (const char16_t *word : kReservedWords) {
        if (upper == QStringView(word)) {
            reason = QString::fromUtf16(word);
            rejected = true;
            break;
        }
    }

    // Every matching group overwrites the reason, so the last one is reported.
    if (name.endsWith(u' ') || name.contains(u'&') || name.contains(u'"')
        || name.contains(u'\'')) {
        reason = reasonOf({u"'"_s, u"\""_s, u"&"_s, u" "_s});
        rejected = true;
    }
    for (const CharGroup &group : charGroups()) {
        for (const QString &item : group.forbidden) {
            if (name.contains(item)) {
                reason = group.reason;
                rejected = true;
                break;
            }
        }
    }
    return rejected;
}

QString Sanitize_File_Name(const QString &name)
{
    static const QList<std::pair<QString, QString>> replacements = [] {
        QList<std::pair<QString, QString>> list = {
            {u" "_s, u"-"_s},
            {u"\u00E0"_s, u"a"_s}, {u"\u00F9"_s, u"u"_s}, {u"\u00F2"_s, u"o"_s},
            {u"\u00E9"_s, u"e"_s}, {u"\u00E8"_s, u"e"_s}, {u"\u00EC"_s, u"i"_s},
        };
        for (const char16_t *dash :
             {u"'", u"&", u",", u"\u00E7", u"#", u"\u00A7", u";", u":", u"111", u"\\", u"|", u"/",
              u"<", u">", u"?", u"!", u"=", u"\u00A3", u"$", u"%", u"(", u")", u"^", u"{", u"}",
              u"[", u"]", u"*", u"+", u"\u00B0", u"@", u"\u20AC", u"alt"})
            list.append({QString::fromUtf16(dash), QStringLiteral("-")});
        return list;
    }();

    QString out = name;
    for (const auto &[what, with] : replacements)
        out.replace(what, with, Qt::CaseSensitive);
    return out.toLower();
}

bool isProjectArgumentSeparator(QChar c)
{
    return c == u'+' || c == u'\t';
}

QString projectNameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("is empty");
    if (name.size() > 63)
        return QStringLiteral("is longer than 63 characters");
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("holds '..'");
    // Only dots and blanks would name the folder above (".", " . "): the drive root.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.' || c.isSpace(); }))
        return QStringLiteral("is only dots and blanks");
    // The editor's own folder and settings key carry these names: a project
    // named so would share them, and its removal would take the editor's.
    for (const QString &own : {QStringLiteral("Vantomar_Folder"), QStringLiteral("Vantomar")})
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return QStringLiteral("is the name of the editor's own folder");
    for (QChar c : name) {
        // A separator would cut the name in the uninstall entry: "My+Site" read as "My".
        if (c == u'\\' || c == u'/' || c == u':' || c == u'+')
            return QStringLiteral("holds '") + c + u'\'';
        if (isProjectArgumentSeparator(c) || c.category() == QChar::Other_Control)
            return QStringLiteral("holds a control character");
    }
    return {};
}

} // namespace veld
