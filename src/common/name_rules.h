#pragma once

#include <QString>

// Rules for the names a user gives to websites, pages, menu items, buttons and
// protected-page logins, and the clean-up of media file names.
namespace veld {

// True when the name is a reserved word or holds a forbidden character; reason
// then receives the text for the message (the last matching character group, or
// the reserved word when no group matches). Left as it was when the name passes.
bool Check_Reserved_Name(const QString &name, QString &reason);

// Lower-case file name with blanks, accented letters and punctuation replaced.
QString Sanitize_File_Name(const QString &name);

} // namespace veld
