#pragma once

#include "common/whole_names.h"

#include <QString>

// Putting a website's new name into a copied or downloaded website folder: its
// pages, its cascade-menu settings and its list files.
//
// The old name is replaced only where it stands as a whole word: a letter, a
// digit or "_" next to it makes it part of a longer word, which is left alone
// ("Shop" renamed "Store" keeps "Shopping" and the page "_4_Shop.htm").
namespace veld {


// The title placeholders of template pages ("Title of HOME PAGE", "of Portal", ...,
// also where the editor broke their lines) and the old name broken at one of its
// blanks, each replaced by the new name.
QString Replace_Title_Placeholders(const QString &text, const QString &newName,
                                   const QString &oldName);

// The title a page file gets: "index" for "index.htm" and "çindex.htm", "Products"
// for "§_4_Products.htm" and "_4_Products.htm".
QString renamePageName(const QString &fileName);

// One page text through the rename: tags of title and head in lower case,
// unquoted backgrounds quoted, the old name replaced, the title placeholders set
// (not for interface models, "_çmenu.htm" and external web pages) and the
// placeholders of Replace_Title_Placeholders replaced. Returns false (text
// unchanged) when the page does not hold the old name.
bool renamePageText(QString &text, const QString &fileName, const QString &oldName,
                      const QString &newName);

// The pass over the root files of folder (Windows form, with or without the
// trailing backslash): every ".htm" page holding the old name is rewritten by
// renamePageText, every ".vant" list file is deleted, anything else is left.
// Every page is checked first: one that cannot be read or replaced keeps the
// old name and is listed to the user at the end; the others are written all
// or none: a failure (a full disk) is thrown as FileError, with every page
// keeping the old name. Each page staged advances the shared progress bar by
// one, up to its maximum.
void Rename_Website_Pages(const QString &folder, const QString &oldName, const QString &newName);

// The cascade-menu settings media\img\reference.js of folder: the old name
// replaced by the new one. A missing file is skipped; one that cannot be read
// or written keeps its old text and the FileError is thrown.
void renameMenuSettings(const QString &folder, const QString &oldName, const QString &newName);

} // namespace veld
