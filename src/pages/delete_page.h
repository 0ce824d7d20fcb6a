#pragma once

#include <QString>

class QTreeWidgetItem;

// Deleting a page of the open website: its editing twin and published copy go,
// the arrows of its page group are joined around it, and reference.js loses
// the page's own lines. The site changes whole or not at all.
namespace veld {

// The page name of a chosen file: "§_4_Products.htm" gives "Products.htm",
// "çindex.htm" gives "index.htm"; a file that is no ".htm" page stays whole.
QString deletePageName(const QString &chosen);
// The page name without kind codes and ".htm": "Products" for "Products.htm".
QString deletePageKey(const QString &pageName);

// The target of the first arrow link (an "<A" block holding arrowName and an
// href) of a page text: from the link's first character up to its first
// ".htm", "?" removed; "" when there is none.
QString arrowLink(QString text, const QString &arrowName);
// The published file name a link names: its file name alone, without "§",
// with the letters that the page text holds as "&#N;".
QString linkName(QString link);
// In the arrow anchor holding arrowName, the page file name oldName (standing
// whole after a "\", "/", "§" or quote) becomes newName. False when nothing changed.
bool relinkArrow(QString &text, const QString &arrowName, const QString &oldName,
                  const QString &newName);
// Removes the arrow anchor holding arrowName with its "</A>", and the SPAN that
// holds nothing but it. False when there is no such anchor.
bool removeArrow(QString &text, const QString &arrowName);

// reference.js without the lines whose value is the page's own link or caption;
// key is the page key, publishedName its published file name ("_4_Products.htm").
// The kept lines each end with CR LF.
QString referenceJsWithoutPage(const QString &text, const QString &key,
                                  const QString &publishedName);

enum class DeleteOutcome { NotFound, Failed, Deleted };

// Deletes the page: chosenFile is the file the user chose (exact), or "" to find
// the page by its name. Repairs the group arrows, reports the outcome and offers
// the file deletion dialog. On a failure every file is as it was.
DeleteOutcome Delete_Page(const QString &folder, const QString &name,
                          const QString &chosenFile = QString());

// The file of the open website (sPercorsoSito) that a site-tree node stands
// for, "" when none: the node's key names the published copy.
QString treeNodePageFile(const QTreeWidgetItem *node);

// Pages > Delete Page and the site tree's Delete.
void Erase_Vid_Click();
void mnu_treedelete_Click();

} // namespace veld
