#pragma once

#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace veld::test {

// An attribute value as a browser reads it: numeric references and "&amp;" decoded.
inline QString decodedReferences(const QString &value)
{
    static const QRegularExpression ref(QStringLiteral("&#(\\d+);|&amp;"));
    QString out;
    qsizetype done = 0;
    for (auto it = ref.globalMatch(value); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(value).mid(done, m.capturedStart() - done);
        if (m.captured(1).isEmpty())
            out += QLatin1Char('&');
        else
            out += QString::fromUcs4(std::array<char32_t, 1>{char32_t(m.captured(1).toUInt())}.data(), 1);
        done = m.capturedEnd();
    }
    out += QStringView(value).mid(done);
    return out;
}

// Every href, src and background of the pages of a website folder, checked the
// way a browser showing the page would resolve it: relative addresses against
// the page's folder (a backslash read as a slash), Windows paths as they stand. Each must name an existing
// file inside the website folder (or inside `within`, a Windows-form folder,
// when given). Answers the faults found ("page: address").
inline QStringList Broken_Site_References(const QString &siteFolder, bool publishedCopies,
                                          const QString &within = QString())
{
    QString site = siteFolder;
    if (!site.endsWith(QLatin1Char('\\')))
        site += QLatin1Char('\\');
    const QString siteHost = QDir::cleanPath(drives::toHostPath(site));
    const QString boundary =
        within.isEmpty() ? siteHost : QDir::cleanPath(drives::toHostPath(within));
    static const QRegularExpression attr(
        QStringLiteral("\\b(?:href|src|background)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList faults;
    for (const QString &name : files::list(site, QStringLiteral("*.htm"))) {
        const bool twin = name.startsWith(QChar(0xA7)) || name.startsWith(QChar(0xE7));
        if (twin == publishedCopies || name.contains(QStringLiteral("_card.htm"))
            || name.startsWith(QStringLiteral("_\u00E7")))
            continue;
        const QString text = files::readAllText(site + name);
        for (auto it = attr.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString value = decodedReferences(!m.captured(2).isNull() ? m.captured(2)
                                                    : !m.captured(3).isNull() ? m.captured(3) : m.captured(4));
            const QString lower = value.toLower();
            if (value.isEmpty() || value.startsWith(QLatin1Char('#'))
                || lower.startsWith(QStringLiteral("http:")) || lower.startsWith(QStringLiteral("https:"))
                || lower.startsWith(QStringLiteral("mailto:")) || lower.startsWith(QStringLiteral("javascript:")))
                continue;
            QString target;
            if (value.size() > 2 && value.at(1) == QLatin1Char(':'))
                target = QDir::cleanPath(drives::toHostPath(value));
            else
                target = QDir::cleanPath(siteHost + QLatin1Char('/') + QString(value).replace(u'\\', u'/'));
            if (!target.startsWith(boundary + QLatin1Char('/')) || !QFileInfo(target).isFile())
                faults << name + QStringLiteral(": ") + value;
        }
    }
    return faults;
}

// How many references the pages hold, to make sure a walk had something to check.
inline int Site_Reference_Count(const QString &siteFolder, bool publishedCopies)
{
    QString site = siteFolder;
    if (!site.endsWith(QLatin1Char('\\')))
        site += QLatin1Char('\\');
    static const QRegularExpression attr(QStringLiteral("\\b(?:href|src|background)\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
    int count = 0;
    for (const QString &name : files::list(site, QStringLiteral("*.htm"))) {
        const bool twin = name.startsWith(QChar(0xA7)) || name.startsWith(QChar(0xE7));
        if (twin != publishedCopies)
            count += int(files::readAllText(site + name).count(attr));
    }
    return count;
}

} // namespace veld::test
