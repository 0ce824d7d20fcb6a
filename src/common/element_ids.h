#pragma once

#include <QString>

// Element names and small text helpers shared by the page-editing code.
namespace veld {

// Next free element name of a kind ("marchio" -> "mc" + number). A non-empty html
// is the page text to scan and is left as it is. An empty html makes the routine
// scan every editing page ("§"/"ç" + ... + ".htm") of the open website instead;
// html then holds the text of the last page scanned. Every run of digits after
// the prefix counts whole, so numbers keep growing past 999. A page that cannot
// be read raises its FileError; an unknown kind word throws std::invalid_argument.
QString Next_Element_Id(QString &html, const QString &kindWord);

// The kind word of an element name made by Next_Element_Id ("mc12" ->
// "marchio"): a kind's prefix followed by digits only; "" for any other name.
QString elementKindOfName(const QString &name);

// A colour 0x00BBGGRR (0..16777215) as "#RRGGBB"; std::invalid_argument outside.
QString Color_To_Html(qint32 colour);

// The form in which phrase stands in text when the editor broke its line after
// one of its blanks; phrase receives the form found (see the .cpp for the form
// returned when none is found).
QString Find_Wrapped_Text(const QString &text, QString &phrase);

// The text after the last occurrence of separator; the whole text without one.
QString Text_After_Last(const QString &text, const QString &separator);

// Cuts text before its first NUL; text receives the result.
QString Cut_At_Nul(QString &text);

// The page picker's hook for link buttons: every target is accepted.
bool Is_Link_Target_Valid(const QString &target);

} // namespace veld
