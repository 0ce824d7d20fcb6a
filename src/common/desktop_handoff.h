#pragma once

#include <QString>

namespace veld {

// A link a page view does not show itself: an e-mail address ("mailto:") or a
// file of the website that is no page (a download). True for such a link.
bool isDesktopLink(const QString &address, const QString &websiteFolder);

// Hands such a link to the desktop as a document is opened (never a program
// or a script) and, when that cannot be done, tells the user why. True when the
// desktop took it.
bool handToDesktop(const QString &address);

} // namespace veld
