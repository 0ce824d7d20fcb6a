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
// As Read_Registry_String, under "Software\Microsoft\" + key.
QString Read_Microsoft_Registry_String(const QString &key, const QString &valueName,
                                       const QString &defaultValue);

} // namespace veld
