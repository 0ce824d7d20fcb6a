#include "platform/settings/registry_store.h"

#include "platform/files/drive_map.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QStringList>

// The file is read again on every call (the installer and the editor are
// separate processes) and replaced whole on every change. Format: "[key path]"
// lines and "name=value" lines, UTF-8; '%', '=', '[', ']', '#', ';' and control
// characters are written as %XX so that any name and value round-trips.
// Key paths and value names compare without regard to case, as in the registry.

namespace veld::registry_store {

namespace {

struct Value {
    QString name;
    QString data;
};

struct Key {
    QString path;
    QList<Value> values;
};

using Store = QList<Key>;

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'%' || u == u'=' || u == u'[' || u == u']'
            || u == u'#' || u == u';') {
            out += u'%';
            out += QString::number(u, 16).rightJustified(2, u'0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%' && i + 2 < text.size()) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out += QChar(char16_t(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// "Software\\Vantomar\\" and "Software\Vantomar" name the same key.
QString normalKey(const QString &keyPath)
{
    return keyPath.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

Store load()
{
    Store store;
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return store;
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            store.append(Key{unescape(line.mid(1, line.size() - 2)), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || store.isEmpty())
            continue;
        store.last().values.append(Value{unescape(line.left(eq)), unescape(line.mid(eq + 1))});
    }
    return store;
}

// QSaveFile gives the new file the mode of the one it replaces.
bool save(const Store &store, FileAccess access = FileAccess::Kept)
{
    QString text;
    for (const Key &key : store) {
        text += u'[' + escape(key.path) + QStringLiteral("]\n");
        for (const Value &value : key.values)
            text += escape(value.name) + u'=' + escape(value.data) + u'\n';
        text += u'\n';
    }
    QDir().mkpath(drives::driveRoot());
    QSaveFile file(storeFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    file.write(text.toUtf8());
    return file.commit();
}

qsizetype findKey(const Store &store, const QString &keyPath)
{
    const QString wanted = normalKey(keyPath);
    for (qsizetype i = 0; i < store.size(); ++i) {
        if (store.at(i).path.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype findValue(const Key &key, const QString &name)
{
    for (qsizetype i = 0; i < key.values.size(); ++i) {
        if (key.values.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString storeFile()
{
    return drives::driveRoot() + QStringLiteral("/registry.ini");
}

bool keyExists(const QString &keyPath)
{
    return !normalKey(keyPath).isEmpty() && findKey(load(), keyPath) >= 0;
}

void createKey(const QString &keyPath)
{
    const QStringList parts = normalKey(keyPath).split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    Store store = load();
    bool changed = false;
    // Like the registry, creating a key creates the keys above it.
    for (qsizetype n = 1; n <= parts.size(); ++n) {
        const QString path = parts.first(n).join(u'\\');
        if (findKey(store, path) < 0) {
            store.append(Key{path, {}});
            changed = true;
        }
    }
    if (changed)
        save(store);
}

void deleteKey(const QString &keyPath)
{
    Store store = load();
    const qsizetype at = findKey(store, keyPath);
    if (at < 0)
        return;
    // A key that still has sub-keys is not deleted, as in the registry.
    const QString prefix = store.at(at).path + u'\\';
    for (const Key &key : store) {
        if (key.path.startsWith(prefix, Qt::CaseInsensitive))
            return;
    }
    store.removeAt(at);
    save(store);
}

bool queryValue(const QString &keyPath, const QString &name, QString &value)
{
    const Store store = load();
    const qsizetype at = findKey(store, keyPath);
    if (at < 0)
        return false;
    const qsizetype v = findValue(store.at(at), name);
    if (v < 0)
        return false;
    value = store.at(at).values.at(v).data;
    return true;
}

bool setValue(const QString &keyPath, const QString &name, const QString &value, FileAccess access)
{
    return setValues(keyPath, {{name, value}}, access);
}

bool setValues(const QString &keyPath, const QList<QPair<QString, QString>> &values, FileAccess access)
{
    Store store = load();
    const qsizetype at = findKey(store, keyPath);
    if (at < 0)
        return false;
    Key &key = store[at];
    for (const auto &[name, value] : values) {
        const qsizetype v = findValue(key, name);
        if (v >= 0)
            key.values[v].data = value;
        else
            key.values.append(Value{name, value});
    }
    return save(store, access);
}

} // namespace veld::registry_store
