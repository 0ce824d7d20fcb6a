#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Inserting a page inside a page group. Its pages are numbered with "_P":
// page n (from 2) of "§_4_Products.htm" is "§_4_Products_P n_.htm", the
// number written with a leading blank. Inserting after page n moves the pages
// from n + 1 on one number up, corrects every link to them and makes the new
// page n + 1 with both arrows. Nothing in the program inserts pages yet: the
// Add Page command only appends (see page_groups.h).
namespace veld {

// Whether the name is a page of the "_P" numbering ("§_4_Products_P 3_.htm").
bool isInsertedPageName(const QString &nome);
// The group base: the name before its "_P n_.htm", or strip_tutto's base
// ("§_4_Products" for "§_4_Products_page 2_.htm").
QString insertedPageBase(const QString &nome);
// The page's number: n for "…_P n_.htm", 1 for any other name.
int insertedPageNumber(const QString &nome);
// base + "_P " + n + "_.htm".
QString insertedPageName(const QString &base, int n);

// Page files of a website folder that a group change moves, rewrites or
// removes, worked out in memory and then written whole or not at all.
class GroupFilesPlan {
public:
    explicit GroupFilesPlan(QString folder) : m_folder(std::move(folder)) {}

    const QString &folder() const { return m_folder; }
    // Whether the file is there once the plan is applied.
    bool has(const QString &name) const;
    // The file's text once the plan is applied; throws FileError.
    QString text(const QString &name);
    void setText(const QString &name, const QString &text);
    // The file `from` takes the name `to`; throws FileError when it cannot be read.
    void move(const QString &from, const QString &to);
    // The editing pages ("§…" or "ç…" and ".htm") once the plan is applied.
    QStringList editingPages() const;
    bool isEmpty() const { return m_files.isEmpty(); }

    // Puts every change in place; on a failure every file is as it was and the
    // FileError names the file.
    void commit();
    // After a commit: every file back as it was before it; throws FileError.
    void undo();

private:
    struct Planned {
        QByteArray bytes; // the content, when not edited
        QString text;     // the content, when edited
        bool edited = false;
        bool removed = false;
    };
    void remember(const QString &name);
    QByteArray bytesOf(const QString &name) const;

    QString m_folder;
    QMap<QString, Planned> m_files;
    // Each touched file as it was: its bytes, or nothing when it was not there.
    QMap<QString, std::optional<QByteArray>> m_before;
};

// Moves the pages of nfs's group from nfs's number on one number up: page k
// (twin, published copy and External HTML blocks) becomes page k + 1, from the
// highest page found down. Answers the highest number found before the move (the start number
// - 1 when there is no page nfs), or -1 after a message when nothing moved.
int Rinominazione_File_Succ(const QString &nfs, GroupFilesPlan &plan);
int Rinominazione_File_Succ(const QString &nfs);

// In every page (twins and published copies) and menu file of the website,
// the links to the pages primo..ultimo of nomefile's group name the page one
// number higher.
// False after a message when nothing changed.
bool Correzione_Links(int primo, int ultimo, const QString &nomefile, GroupFilesPlan &plan);
bool Correzione_Links(int primo, int ultimo, const QString &nomefile);

// For the open follow-on page n, the page before it in its group loses its
// next arrow (twin and published copy). The previous page's path, or "" when
// there is none or it cannot be changed.
QString Remove_Previous_Next_Arrow();

// Saves the open page where the surface's own save dialog says.
bool Save_Page_With_Dialog();

// Inserts page nc + 1 after the open page nomefile (page nc of its group):
// the later pages move up, the links follow, the new page is made from an
// interface model and opened with both arrows, back to the open page and on
// to the page the open one led to. Its file name, or "" when nothing was made
// (every file then as it was).
QString insertGroupPage(const QString &nomefile, int nc);

// A next arrow pending for the page being loaded (MainForm::sPaginaSuccessiva):
// pasted, linked to that page and the pending name emptied.
void pastePendingNextArrow();

} // namespace veld
