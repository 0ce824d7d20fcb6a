#pragma once

#include <QString>
#include <QStringList>

// The main window's invisible list controls: scratch lists of the page and link
// operations and file lists that enumerate a folder. Indexes count from 0.
namespace veld {

class ListBox {
public:
    bool Sorted = false; // keep the entries in text order as they are added

    void AddItem(const QString &item);
    void RemoveItem(int index);
    void Clear() { m_items.clear(); }
    int ListCount() const { return int(m_items.size()); }
    // "" for an index out of range.
    QString List(int index) const { return m_items.value(index); }
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
};

// The files of one folder (Windows-form path) that match a pattern such as
// "*.htm" or "*.jpg;*.gif", hidden files left out, in the file layer's order.
// Setting Path or Pattern reads the folder again; Refresh re-reads it on demand.
class FileListBox {
public:
    explicit FileListBox(const QString &pattern = QStringLiteral("*.*"));

    QString Path() const { return m_path; }
    void setPath(const QString &path);
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);

    void Refresh();
    int ListCount() const { return int(m_files.size()); }
    QString List(int index) const { return m_files.value(index); }
    const QStringList &files() const { return m_files; }

private:
    QString m_path;
    QString m_pattern;
    QStringList m_files;
};

} // namespace veld
