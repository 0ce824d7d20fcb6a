#include "common/access_codes.h"

namespace veld {

const QString kAccessCodeChars = QStringLiteral(
    ".-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
const QString kAccessCodes = QStringLiteral(
    "11488522599633700744811855922966034077145188256299367310478421589532690643801754912865023976"
    "135087246198357209468320579431680542");
const QString kAccessPasswordChars = QStringLiteral("-.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
const QString kAccessPasswordCodes = QStringLiteral(
    "2982358841944700530659126518712477308336894295480154076013661972257831843790");

namespace {

QString codeOf(const QString &character, const QString &chars, const QString &codes)
{
    if (character.size() != 1)
        return {};
    const int at = chars.indexOf(character.at(0));
    return at < 0 ? QString() : codes.mid(2 * at, 2);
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

} // namespace veld
