#include "common/registry.h"

#include "platform/files/win_files.h"
#include "platform/settings/registry_store.h"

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

QString readValue(const QString &keyPath, const QString &valueName, const QString &defaultValue)
{
    QString stored;
    if (!registry_store::queryValue(keyPath, valueName, stored))
        return trimBlanks(defaultValue);
    const QByteArray bytes = files::encodeAnsi(stored);
    if (bytes.size() > kReadBufferBytes)
        return trimBlanks(defaultValue);
    QString value = files::decodeAnsi(bytes);
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    if (nul >= 0)
        value.truncate(nul);
    return trimBlanks(value);
}

} // namespace

QString Read_Registry_String(const QString &key, const QString &section, const QString &valueName,
                             const QString &defaultValue)
{
    return readValue(QStringLiteral("Software\\") + key + u'\\' + section, valueName, defaultValue);
}

void Write_Registry_String(const QString &key, const QString &section, const QString &valueName,
                           const QString &data)
{
    // Stored as the ANSI text, one byte per character and no terminating NUL.
    registry_store::setValue(QStringLiteral("Software\\") + key + u'\\' + section, valueName,
                             files::decodeAnsi(files::encodeAnsi(data)));
}

QString Read_Microsoft_Registry_String(const QString &key, const QString &valueName,
                                       const QString &defaultValue)
{
    return readValue(QStringLiteral("Software\\Microsoft\\") + key, valueName, defaultValue);
}

} // namespace veld
