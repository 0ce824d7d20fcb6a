#pragma once

#include <QByteArray>
#include <QString>

// Secrets kept on disk (saved passwords, password settings) are sealed
// (secretbox) under a random key of the user's own, in a file only the user
// may read. A sealed text is marked, so that a clear one written by an older
// version or by hand can be told apart and read all the same.
namespace veld::secrets {

// Where the key lives: the user's own data, beside the drives, never in the
// program folder. Windows form.
QString keyFile();

// Whether a stored text is a sealed one (it may still fail to open).
bool isSealed(const QByteArray &stored);

// The secret sealed under the user's key, made when missing or broken: the
// mark, then base64 of nonce + box. Throws FileError when the key cannot be
// written.
QByteArray seal(const QString &secret);

// False when the text is not a sealed one, is damaged, or was sealed under
// another key (or there is none); the secret is then left untouched.
bool open(const QByteArray &stored, QString &secret);

} // namespace veld::secrets
