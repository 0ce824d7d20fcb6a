#pragma once

#include <QString>

// The settings routines over the registry stand-in: text values under
// HKEY_LOCAL_MACHINE "Software\" + key + "\" + section. They never fail and
// report nothing.
namespace veld {

// The value, cut at its first NUL and trimmed of blanks; the default (trimmed)
// when the key or the value is missing or the value is longer than 255 bytes.
QString Read_Registry_String(const QString &key, const QString &section, const QString &valueName,
                             const QString &defaultValue);
// Stores data into an existing key; a write to a missing key is lost.
void Write_Registry_String(const QString &key, const QString &section, const QString &valueName,
                           const QString &data);
// A setting that holds a secret (an account's password). It is kept sealed
// under the user's key; a value still in clear is read as the other settings
// are, characters outside the ANSI code page kept, and sealed in its place at
// once (the settings file becomes readable by its owner only). A sealed value
// that does not open (altered, or sealed under another user's key) is refused:
// no value, and `refusal` tells the user why. Never logs or shows the value.
struct SecretSetting {
    QString value;   // "" when missing or refused
    QString refusal; // for the user; "" unless refused
};
SecretSetting readRegistrySecret(const QString &key, const QString &section, const QString &valueName);

// As Read_Registry_String, under "Software\Microsoft\" + key.
QString Read_Microsoft_Registry_String(const QString &key, const QString &valueName,
                                       const QString &defaultValue);

} // namespace veld
