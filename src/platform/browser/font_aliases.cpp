/*
 * Maps the font family names in its table to Liberation and DejaVu faces. It writes a fontconfig
 * file that includes the existing configuration and adds one alias per row, then points
 * FONTCONFIG_FILE at that file for this process and the ones it starts. kFontAliases is the single
 * table: fontAliasConfig reads its family and face columns, and genericFamilyFor reads the generic
 * column.
 */
#include "platform/browser/font_aliases.h"

#include "platform/files/file_error.h"
#include "platform/files/replace_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace veld {

// Each row holds family, face and generic. The metric-matched rows leave generic empty, so
// genericFamilyFor answers an empty string for them, as it does for a name not in the table.
const FontAlias kFontAliases[] = {
    // Same metrics: the text takes the room it takes on the visitor's screen.
    {"Arial", "Liberation Sans", ""},
    {"Helvetica", "Liberation Sans", ""},
    {"Times New Roman", "Liberation Serif", ""},
    {"Times", "Liberation Serif", ""},
    {"Courier New", "Liberation Mono", ""},
    {"Courier", "Liberation Mono", ""},
    // The same kind of face.
    {"Verdana", "DejaVu Sans", "sans-serif"},
    {"Tahoma", "DejaVu Sans", "sans-serif"},
    {"Trebuchet MS", "DejaVu Sans", "sans-serif"},
    {"Geneva", "DejaVu Sans", "sans-serif"},
    {"Century Gothic", "DejaVu Sans", "sans-serif"},
    {"Lucida Sans Unicode", "DejaVu Sans", "sans-serif"},
    {"MS Sans Serif", "DejaVu Sans", "sans-serif"},
    {"Segoe UI", "DejaVu Sans", "sans-serif"},
    {"Comic Sans MS", "DejaVu Sans", "sans-serif"},
    {"Georgia", "DejaVu Serif", "serif"},
    {"Book Antiqua", "DejaVu Serif", "serif"},
    {"Palatino Linotype", "DejaVu Serif", "serif"},
    {"Garamond", "DejaVu Serif", "serif"},
    {"Lucida Console", "DejaVu Sans Mono", "monospace"},
};
const int kFontAliasCount = int(std::size(kFontAliases));

QString genericFamilyFor(const QString &family)
{
    // Case-insensitive, and the first matching row wins: "verdana" gives "sans-serif", "Arial"
    // gives an empty string.
    for (const FontAlias &alias : kFontAliases)
        if (family.compare(QLatin1String(alias.family), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(alias.generic);
    return {};
}

QString fontAliasConfig(const QString &base)
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                  "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    // The base path is XML-escaped because it becomes element text. ignore_missing keeps a missing
    // base from failing the configuration.
    text += QStringLiteral("  <include ignore_missing=\"yes\">") + base.toHtmlEscaped()
        + QStringLiteral("</include>\n");
    for (const FontAlias &alias : kFontAliases) {
        text += QStringLiteral("  <alias binding=\"same\"><family>")
            + QString::fromLatin1(alias.family)
            + QStringLiteral("</family><prefer><family>") + QString::fromLatin1(alias.face)
            + QStringLiteral("</family></prefer></alias>\n");
    }
    return text + QStringLiteral("</fontconfig>\n");
}

bool installFontAliases()
{
    QString base = qEnvironmentVariable("FONTCONFIG_FILE");
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = cache + QStringLiteral("/morvane-veld");
    const QString path = folder + QStringLiteral("/fonts.conf");
    // Started again from a process that already points here: keep its base.
    if (base == path)
        return true;
    if (base.isEmpty())
        base = QStringLiteral("/etc/fonts/fonts.conf");
    const QByteArray text = fontAliasConfig(base).toUtf8();
    QFile current(path);
    // The file is rewritten only when it is missing, unreadable or different, so an unchanged
    // configuration is left as it is.
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != text) {
        current.close();
        // A folder that cannot be made, or a write that fails, answers false and leaves the
        // environment unchanged.
        if (!QDir().mkpath(folder))
            return false;
        try {
            files::writeHostFile(path, text);
        } catch (const FileError &) {
            return false;
        }
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
    return true;
}

} // namespace veld
