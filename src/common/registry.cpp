#include "common/registry.h"

#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"
#include "platform/settings/sealed_secret.h"

namespace veld {

namespace {

// The read buffer holds 255 bytes in the ANSI code page.
constexpr qsizetype kReadBufferBytes = 255;

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

// A stored value as a read gives it. Letters outside the ANSI code page are
// kept (a name such as "Wrocław" must come back whole); each counts as one byte.
QString readRules(const QString &stored, const QString &defaultValue)
{
    if (files::encodeAnsi(stored).size() > kReadBufferBytes)
        return trimBlanks(defaultValue);
    QString value = stored;
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    if (nul >= 0)
        value.truncate(nul);
    return trimBlanks(value);
}

QString readValue(const QString &keyPath, const QString &valueName, const QString &defaultValue)
{
    QString stored;
    if (!registry_store::queryValue(keyPath, valueName, stored))
        return trimBlanks(defaultValue);
    return readRules(stored, defaultValue);
}

QString settingsKeyPath(const QString &key, const QString &section)
{
    return QStringLiteral("Software\\") + key + u'\\' + section;
}

} // namespace

QString Read_Registry_String(const QString &key, const QString &section, const QString &valueName,
                             const QString &defaultValue)
{
    return readValue(settingsKeyPath(key, section), valueName, defaultValue);
}

SecretSetting readRegistrySecret(const QString &key, const QString &section, const QString &valueName)
{
    SecretSetting setting;
    const QString keyPath = settingsKeyPath(key, section);
    QString stored;
    if (!registry_store::queryValue(keyPath, valueName, stored))
        return setting;
    const QByteArray sealed = stored.trimmed().toLatin1();
    if (secrets::isSealed(sealed)) {
        if (!secrets::open(sealed, setting.value))
            setting.refusal = QStringLiteral("The setting \"") + valueName
                              + QStringLiteral("\" could not be read: it was changed, or sealed for another user. "
                                               "Set it again.");
        return setting;
    }
    setting.value = readRules(stored, QString());
    if (setting.value.isEmpty())
        return setting;
    // A value still in clear is sealed in its place. Should that fail, it stays
    // as it was and is read as it is.
    try {
        registry_store::setValue(keyPath, valueName, QString::fromLatin1(secrets::seal(setting.value)),
                                 registry_store::FileAccess::OwnerOnly);
    } catch (const FileError &) {
    }
    return setting;
}

void Write_Registry_String(const QString &key, const QString &section, const QString &valueName,
                           const QString &data)
{
    // Stored as the text's characters, no terminating NUL; the store's file
    // keeps every letter, so none becomes "?".
    registry_store::setValue(settingsKeyPath(key, section), valueName, data);
}

QString Read_Microsoft_Registry_String(const QString &key, const QString &valueName,
                                       const QString &defaultValue)
{
    return readValue(QStringLiteral("Software\\Microsoft\\") + key, valueName, defaultValue);
}

} // namespace veld
