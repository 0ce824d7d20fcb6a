#pragma once

#include "platform/files/win_files.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace veld::test {

// The pictures a style sheet asks for (its url() values) that its folder lacks.
inline QStringList missingStylePictures(const QString &cssPath)
{
    static const QRegularExpression url(QStringLiteral("url\\(\\s*['\"]?([^'\")]*)['\"]?\\s*\\)"));
    QStringList missing;
    const QString css = files::readAllText(cssPath);
    for (auto it = url.globalMatch(css); it.hasNext();) {
        const QString name = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
        if (!files::fileExists(files::parentOf(cssPath) + name))
            missing << name;
    }
    return missing;
}

} // namespace veld::test
