#pragma once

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

} // namespace veld
