#pragma once

#include <QString>

// Two-digit codes of the characters of protected-page records, used where
// Access.js leaves the editor in coded form. The tables are written once, in
// the sites' login script (Vantomar_System\media\JavaScript\Access.js, whose
// crypt / crypt2 / decrypt use them); the build takes them from there.
namespace veld {

// A coding table: its characters, and at the same place in codes each one's
// two digits.
struct AccessTable {
    QString chars;
    QString codes;

    // The code of one character, or an empty text for anything else.
    QString codeOf(const QString &character) const;
};

// ".", "-", A-Z, a-z, 0-9, compared exactly.
extern const AccessTable Access_Code_Table;
// "-", ".", A-Z, 0-9, compared after upper-casing.
extern const AccessTable Access_Password_Table;

// The code of one character, or an empty text for anything else (a character
// outside the table, an empty text, more than one character).
QString Encode_Access_Text(const QString &character);
QString Encode_Access_Password(const QString &character);

// Whole values coded for an exported copy, as the login script codes them:
// the characters of the table by their codes, any other ("_", "é", "Ł") as
// the table's outside mark (a code no character of it has) and its UTF-16
// unit in six decimal digits, so no character is lost and "Łukasz" is not
// "ukasz". A protected page's name keeps its letter case, so decrypt gives
// it back whole; a user id and a password are coded upper-cased, as crypt and
// crypt2 code what the visitor types.
QString encodeAccessLink(const QString &name);
QString encodeAccessUser(const QString &user);
QString encodeAccessPw(const QString &password);

} // namespace veld
