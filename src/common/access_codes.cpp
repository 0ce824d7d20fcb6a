#include "common/access_codes.h"

#include "common/access_tables.h"

namespace veld {

const QString kAccessCodeChars = QString::fromLatin1(generated::kAccessChars);
const QString kAccessCodes = QString::fromLatin1(generated::kAccessCodes);
const QString kAccessPasswordChars = QString::fromLatin1(generated::kPasswordChars);
const QString kAccessPasswordCodes = QString::fromLatin1(generated::kPasswordCodes);

namespace {

QString codeOf(const QString &character, const QString &chars, const QString &codes)
{
    if (character.size() != 1)
        return {};
    const int at = chars.indexOf(character.at(0));
    return at < 0 ? QString() : codes.mid(2 * at, 2);
}

template <typename Encode>
QString codedWhole(const QString &text, Encode encode, const QString &outsideMark)
{
    QString code;
    for (const QChar c : text) {
        const QString known = encode(QString(c));
        code += known.isEmpty() ? outsideMark + QString::number(c.unicode()).rightJustified(6, u'0') : known;
    }
    return code;
}

} // namespace

QString Encode_Access_Text(const QString &character)
{
    return codeOf(character, kAccessCodeChars, kAccessCodes);
}

QString Encode_Access_Password(const QString &character)
{
    return codeOf(character.toUpper(), kAccessPasswordChars, kAccessPasswordCodes);
}

QString encodeAccessLink(const QString &name)
{
    return codedWhole(name, Encode_Access_Text, QString::fromLatin1(generated::kAccessOutside));
}

QString encodeAccessUser(const QString &user)
{
    return encodeAccessLink(user.toUpper());
}

QString encodeAccessPw(const QString &password)
{
    return codedWhole(password.toUpper(), Encode_Access_Password, QString::fromLatin1(generated::kPasswordOutside));
}

} // namespace veld
