#pragma once

#include <QString>

// Text from the user or from outside, made safe for the place in a page where it
// lands: it shows as typed and cannot end the element, attribute or script early.
namespace veld {

// Element content: & < > become entities.
QString escapeHtmlText(const QString &text);
// A double- or single-quoted attribute value: & < > " ' become entities.
QString escapeHtmlAttribute(const QString &text);
// The inside of a single- or double-quoted JavaScript string: backslash, quotes,
// line ends and "</" are escaped.
QString escapeJsString(const QString &text);
// A JavaScript string literal's inside that itself stands in an attribute value
// (an event handler): first for the script, then for the attribute.
QString escapeJsInAttribute(const QString &text);

} // namespace veld
