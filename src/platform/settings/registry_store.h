#pragma once

#include <QString>

// The registry stand-in: text values under HKEY_LOCAL_MACHINE key paths, kept in
// one INI file, <drive root>/registry.ini, one group per key path
// ("Software\Vantomar\Parametri"). Keys are created and deleted only explicitly.
namespace veld::registry_store {

QString storeFile();

bool keyExists(const QString &keyPath);
void createKey(const QString &keyPath);
void deleteKey(const QString &keyPath); // with its values

// False when the key or the value is missing.
bool queryValue(const QString &keyPath, const QString &name, QString &value);
// False (and nothing written) when the key is missing.
bool setValue(const QString &keyPath, const QString &name, const QString &value);

} // namespace veld::registry_store
