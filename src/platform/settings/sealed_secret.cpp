#include "platform/settings/sealed_secret.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"

#include <QDir>

#include <sodium.h>

namespace veld::secrets {

namespace {

// Marks a sealed text; base64 of nonce + box follows.
const QByteArray kMark = QByteArrayLiteral("VELD-BOX-1:");

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw FileError(FileError::PermissionDenied, keyFile());
}

// The user's key; made when missing or broken and `create` is set. Empty when
// there is none or it is not a key.
QByteArray userKey(bool create)
{
    ensureSodium();
    const QString path = keyFile();
    if (files::fileExists(path)) {
        const QByteArray key = files::readAllBytes(path);
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
    }
    if (!create)
        return QByteArray();
    // A missing or broken key: what it sealed cannot be opened either way.
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    files::writePrivateBytes(path, key);
    return key;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

QString keyFile()
{
    // The name predates the other secrets; keys already made keep opening what they sealed.
    return drives::toWindowsPath(QDir(drives::driveRoot()).filePath(QStringLiteral("domain-password.key")));
}

bool isSealed(const QByteArray &stored)
{
    return stored.startsWith(kMark);
}

QByteArray seal(const QString &secret)
{
    const QByteArray key = userKey(true);
    QByteArray plain = secret.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(plain), quint64(plain.size()), nonce, bytes(key));
    sodium_memzero(plain.data(), size_t(plain.size()));
    return kMark + out.toBase64();
}

bool open(const QByteArray &stored, QString &secret)
{
    if (!isSealed(stored))
        return false;
    const QByteArray key = userKey(false);
    const auto result = QByteArray::fromBase64Encoding(stored.mid(kMark.size()).trimmed(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &decoded = result.decoded;
    if (key.isEmpty() || !result || decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    const auto *nonce = bytes(decoded);
    const qsizetype boxSize = decoded.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(boxSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(boxSize), nonce, bytes(key))
        != 0)
        return false;
    secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return true;
}

} // namespace veld::secrets
