#include "transfer/saved_domain_password.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"

#include <QDir>
#include <QRegularExpression>

#include <sodium.h>

namespace veld {

namespace {

const QString kPrefix = QStringLiteral("FTP_VANTOMAR");
const QString kSuffix = QStringLiteral(".txt");
// Marks an encrypted file; base64 of nonce + box follows.
const QByteArray kMark = QByteArrayLiteral("VELD-BOX-1:");

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw FileError(FileError::PermissionDenied, savedPasswordKeyFile());
}

// The user's key; made when missing and `create` is set. Empty when there is
// none or it is not a key.
QByteArray userKey(bool create)
{
    ensureSodium();
    const QString path = savedPasswordKeyFile();
    if (files::fileExists(path)) {
        const QByteArray key = files::readAllBytes(path);
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
        if (!create)
            return QByteArray();
    } else if (!create) {
        return QByteArray();
    }
    // A missing or broken key: what it sealed cannot be opened either way.
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    files::writePrivateBytes(path, key);
    return key;
}

QByteArray seal(const QString &password)
{
    const QByteArray key = userKey(true);
    const QByteArray plain = password.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    return kMark + out.toBase64() + "\r\n";
}

// False when the box does not open with the user's key.
bool open(const QByteArray &text, QString &password)
{
    const QByteArray key = userKey(false);
    const auto result = QByteArray::fromBase64Encoding(text.mid(kMark.size()).trimmed(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &decoded = result.decoded;
    if (key.isEmpty() || !result || decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.constData());
    const qsizetype boxSize = decoded.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(boxSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(boxSize), nonce, reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return false;
    password = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return true;
}

} // namespace

bool isValidSubDomain(const QString &subDomain)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return subDomain.size() <= 253 && pattern.match(subDomain).hasMatch();
}

QString savedDomainPasswordFile(const QString &subDomain)
{
    if (!isValidSubDomain(subDomain))
        throw FileError(FileError::BadFileName, subDomain);
    return Install_Root + kPrefix + subDomain.toLower() + kSuffix;
}

QString savedPasswordKeyFile()
{
    return drives::toWindowsPath(QDir(drives::driveRoot()).filePath(QStringLiteral("domain-password.key")));
}

void saveDomainPassword(const QString &subDomain, const QString &password)
{
    files::writePrivateBytes(savedDomainPasswordFile(subDomain), seal(password.toLower()));
}

SavedDomainPassword loadSavedDomainPassword()
{
    SavedDomainPassword saved;
    for (const QString &name : files::list(Install_Root, files::ListKind::PlainFiles)) {
        if (!name.contains(kPrefix) || !name.endsWith(kSuffix))
            continue;
        saved.subDomain = QString(name).remove(kPrefix).remove(kSuffix);
        if (!isValidSubDomain(saved.subDomain)) {
            saved = SavedDomainPassword();
            return saved;
        }
        const QString path = Install_Root + name;
        QByteArray text;
        try {
            text = files::readAllBytes(path);
        } catch (const FileError &) {
            saved.state = SavedDomainPassword::Refused;
            return saved;
        }
        if (text.startsWith(kMark)) {
            saved.state = open(text, saved.password) ? SavedDomainPassword::Read : SavedDomainPassword::Refused;
            return saved;
        }
        // The clear form: the password between double quotes, CR LF after it.
        saved.password = files::decodeAnsi(text).remove(u'"').remove(u'\r').remove(u'\n');
        saved.wasClear = true;
        saved.state = SavedDomainPassword::Read;
        try {
            files::writePrivateBytes(path, seal(saved.password));
        } catch (const FileError &) {
            // Read all the same; the next Save Data writes it sealed.
        }
        return saved;
    }
    return saved;
}

void deleteDomainPassword(const QString &subDomain)
{
    if (!isValidSubDomain(subDomain))
        throw FileError(FileError::BadFileName, subDomain);
    const QString path = Install_Root + kPrefix + subDomain + kSuffix;
    if (files::fileExists(path))
        files::deleteFile(path);
}

} // namespace veld
