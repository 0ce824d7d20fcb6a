#pragma once

#include <QString>

// Text from the user or from outside, made safe for the place in a page where it
// lands: it shows as typed and cannot end the element, attribute or script early.
namespace veld {

// Element content: & < > become entities.
QString Html_Text(const QString &text);
// A double- or single-quoted attribute value: & < > " ' become entities.
QString Html_Attribute(const QString &text);
// The inside of a single- or double-quoted JavaScript string: backslash, quotes,
// line ends and "</" are escaped.
QString Js_String(const QString &text);
// A JavaScript string literal's inside that itself stands in an attribute value
// (an event handler): first for the script, then for the attribute.
QString Js_In_Attribute(const QString &text);

} // namespace veld
