#pragma once

#include <QByteArray>
#include <QString>

namespace veld {

// Puts a block of the user's own HTML in place of its placeholder picture
// ("name=html_ext" + number) in a published page: a SPAN around the placeholder
// keeps its opening tag and gets the block as content, a bare placeholder image
// becomes an absolutely positioned SPAN at the image's LEFT and TOP. Every
// identical copy of the placeholder's text is replaced. pageHtml receives the
// result, which is also returned; a page without a qualifying placeholder comes
// back unchanged.
QString Expand_External_Html(QString &pageHtml, const QString &blockHtml, qint16 blockNumber);

// A block file keeps the user's HTML exactly as typed: in Windows-1252 when the
// text fits it, otherwise in UTF-8 behind a byte-order mark. Files written
// before held such letters as "&#N;"; reading gives them back as letters.
QByteArray externalHtmlFileBytes(const QString &html);
QString externalHtmlFromFile(const QByteArray &bytes);

// The block as a Windows-1252 page holds it so that visitors see what was
// typed: letters outside the code page as "&#N;" in markup, "\uXXXX" inside
// scripts and "\XXXXXX" inside style sheets, where references mean nothing.
QString externalHtmlForPage(const QString &html);

} // namespace veld
