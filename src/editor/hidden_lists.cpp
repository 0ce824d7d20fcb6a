/*
 * Backs the main window's hidden list controls. ListBox appends each entry or, when Sorted,
 * inserts it in case-insensitive order. FileListBox re-reads its folder through files::list
 * whenever its path or pattern changes.
 */
#include "editor/hidden_lists.h"

#include "platform/files/win_files.h"

#include <algorithm>

namespace veld {

void ListBox::AddItem(const QString &item)
{
    if (!Sorted) {
        m_items.append(item);
        return;
    }
    // upper_bound puts a new entry after any equal ones. Adding "banana" to {"Apple","Banana"}
    // gives {"Apple","Banana","banana"}.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item,
                                     [](const QString &a, const QString &b) {
                                         return a.compare(b, Qt::CaseInsensitive) < 0;
                                     });
    m_items.insert(at, item);
}

void ListBox::RemoveItem(int index)
{
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
}

FileListBox::FileListBox(const QString &pattern) : m_pattern(pattern) {}

void FileListBox::setPath(const QString &path)
{
    m_path = path;
    Refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    Refresh();
}

void FileListBox::Refresh()
{
    // With no path set, no folder is read and the list is empty.
    m_files = m_path.isEmpty() ? QStringList() : files::list(m_path, m_pattern);
}

} // namespace veld
