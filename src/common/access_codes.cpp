/*
 * Codes text character by character with two tables built from generated character and code
 * strings, where a character's code is the two digits at twice its index. Single characters go
 * through codeOf; whole values go through codedWhole, which writes an outside mark and six decimal
 * digits for any character the table lacks. Passwords and user ids are upper-cased before coding;
 * link names keep their case.
 */
#include "common/access_codes.h"

#include "common/access_tables.h"

namespace veld {

const AccessTable Access_Code_Table{QString::fromLatin1(generated::kAccessChars),
                                    QString::fromLatin1(generated::kAccessCodes)};
const AccessTable Access_Password_Table{QString::fromLatin1(generated::kPasswordChars),
                                        QString::fromLatin1(generated::kPasswordCodes)};

QString AccessTable::codeOf(const QString &character) const
{
    if (character.size() != 1)
        return {};
    const int at = chars.indexOf(character.at(0));
    // The code sits at twice the character's index: the character at index 3 takes codes 6 and 7.
    return at < 0 ? QString() : codes.mid(2 * at, 2);
}

namespace {

template <typename Encode>
QString codedWhole(const QString &text, Encode encode, const QString &outsideMark)
{
    QString code;
    for (const QChar c : text) {
        const QString known = encode(QString(c));
        // A character the table lacks, such as 'é' (233), becomes the mark then "000233"; any
        // UTF-16 unit fits in six digits.
        code += known.isEmpty() ? outsideMark + QString::number(c.unicode()).rightJustified(6, u'0') : known;
    }
    return code;
}

} // namespace

QString Encode_Access_Text(const QString &character)
{
    return Access_Code_Table.codeOf(character);
}

QString Encode_Access_Password(const QString &character)
{
    // Upper-cased before the lookup, so 'a' and 'A' give the same code.
    return Access_Password_Table.codeOf(character.toUpper());
}

QString encodeAccessLink(const QString &name)
{
    return codedWhole(name, Encode_Access_Text, QString::fromLatin1(generated::kAccessOutside));
}

QString encodeAccessUser(const QString &user)
{
    // A user id is upper-cased and then coded with the text table, as a link name is.
    return encodeAccessLink(user.toUpper());
}

QString encodeAccessPw(const QString &password)
{
    return codedWhole(password.toUpper(), Encode_Access_Password, QString::fromLatin1(generated::kPasswordOutside));
}

} // namespace veld
