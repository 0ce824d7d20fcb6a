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

// The characters the uninstaller's command line reading takes as the end of
// an argument ("+" and TAB; blanks belong to the argument).
bool isProjectArgumentSeparator(QChar c);

// Why a name cannot name a project installed from a CD-ROM (its folders, its
// settings key and its uninstall entry), as the end of "its name ...":
// "holds '+'", "is longer than 63 characters"; "" when it can.
QString projectNameRefusal(const QString &name);

} // namespace veld
