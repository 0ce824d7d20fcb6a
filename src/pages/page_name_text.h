#pragma once

#include <QString>

// How page names stand in page texts and where they count as a name.
namespace veld {

// The name as the page writer stores it: characters outside Windows-1252 as
// "&#N;" ("Łódź" is "&#321;ód&#378;"), the rest as they are.
QString pageTextForm(const QString &name);

// Whether c may stand right before a page file name in a path or link: a
// folder separator, an editing marker, a quote or "=".
bool isFileNameStart(QChar c);

} // namespace veld
