#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Page groups: a page with its follow-on pages, chained by next and previous
// arrows. Follow-on page n (from 2) of "§_4_Products.htm" is
// "§_4_Products_page n_.htm", the number written with a leading blank.
namespace veld {

// The two arrow snippets, pasted as they stand; the pasted link's href is then
// set to the neighbour's editing file.
extern const QString kTagButDex; // next page: link id "f_dex", picture FRECCIAxDEX
extern const QString kTagButSin; // previous page: link id "f_sin", picture FRECCIAxSINISTRA

// The group base of a page file name: the name without ".htm", cut before the
// first "_page" that starts at the fifth character or later.
QString strip_tutto(const QString &nome);
// The page's number in its group: 1 without "_page" (or without "_" after the
// last one), else the number right after the last "_page" (blanks skipped).
// A "_page" followed by something that is no number gives 0.
int Verifica_flag_numero(const QString &nome);
// The name of follow-on page nc + 1 of the group of nomefile.
QString followOnPageName(const QString &nomefile, int nc);

// Paste the next / previous arrow at the end of the open page's body.
void Insert_Dex();
void Insert_Sin();

// How a page is added to a group: after its last page, or (Insert, which no
// command asks for) right after the open page when that already has a next page.
enum class GroupAdd { Append, Insert };

// Pastes the next arrow into the open page and makes the follow-on page from an
// interface model; the follow-on page's file name, or "" when nothing was made.
QString Gestione_Agg_Pag(const QString &nomefile, int nc, GroupAdd how = GroupAdd::Append);
// A page file as it stood before a command changed it.
struct PageFileBytes {
    QString path;
    QByteArray bytes;
    bool existed = false;
};
// The editing twin and the published copy of a page as they stand.
QList<PageFileBytes> pageFileBytes(const QString &twin);
// Takes an Add Page back that could not be finished: the new page's files
// removed, the first page's put back as they were and opened again; the user
// is told, with any file that could not be put back.
void takeBackAddedPage(const QString &newTwin, const QString &firstTwin, const QList<PageFileBytes> &firstPage);

// Pages > Add Page; skipQuestion leaves out "Would you like to add a page ?".
// Done whole (the first page's arrow, the new page as both its files) or not
// at all.
void Add_Group_Page(bool skipQuestion);
void Add_Pag_Click();

} // namespace veld
