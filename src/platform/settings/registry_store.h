#pragma once

#include "platform/files/file_error.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The registry stand-in: text values under HKEY_LOCAL_MACHINE key paths, kept in
// one INI file, <drive root>/registry.ini, one group per key path
// ("Software\Vantomar\Parametri"). Keys are created and deleted only explicitly.
// The file is replaced whole on every change: a change that cannot be written
// (a full disk) leaves it byte for byte as it was, answers false and, when
// failure is given, puts there why (the file and the cause).
namespace veld::registry_store {

QString storeFile();

bool keyExists(const QString &keyPath);
// True when the key exists afterwards.
bool createKey(const QString &keyPath, std::optional<FileError> *failure = nullptr);
// With its values; true when the key is gone afterwards (false for a key that
// still has sub-keys).
bool deleteKey(const QString &keyPath, std::optional<FileError> *failure = nullptr);

// False when the key or the value is missing.
bool queryValue(const QString &keyPath, const QString &name, QString &value);
enum class FileAccess {
    Kept,      // as the file was (new files: as the umask allows)
    OwnerOnly, // readable and writable by its owner only, from now on
};

// False (and nothing written) when the key is missing or the file cannot be
// replaced. A value that holds a secret is written with FileAccess::OwnerOnly;
// later writes keep the file's mode.
bool setValue(const QString &keyPath, const QString &name, const QString &value,
              FileAccess access = FileAccess::Kept, std::optional<FileError> *failure = nullptr);
// Several values (name, value) in one replacement of the file: all or none.
bool setValues(const QString &keyPath, const QList<QPair<QString, QString>> &values,
               FileAccess access = FileAccess::Kept, std::optional<FileError> *failure = nullptr);

} // namespace veld::registry_store
