#pragma once

#include "common/site_pass_check.h"
#include "menus/menu_files.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Renaming a page of the open website: its files (with its follow-on pages and
// External HTML blocks) take the new name, and every link, title, menu entry
// and heading that names the page follows. The page's old name is replaced
// only where it stands as that page's name, never inside a longer word, and
// the install paths inside the texts pass unchanged. The website changes whole
// or not at all.
namespace veld {

// The new file name of a file of the page whose kind code is code and whose
// name is O ("§_4_Art.htm", "_4_Art.htm", "§_4_Art_page 2_.htm"), "" for any
// other file.
QString renamedPageFile(const QString &fileName, const QString &code, const QString &O,
                          const QString &N);
// A page text with the page's links, title (and, for the page's own files,
// its name in the body text) renamed. False when nothing changed.
bool renamePageInText(QString &text, const QString &code, const QString &O, const QString &N,
                         bool ownPage);
// A menu file with the page's links and the captions that are exactly its name
// renamed, the names looked for in the form the file keeps them in (fileForm:
// the cascade menu's by default). False when nothing changed.
bool renamePageInMenu(QString &text, const QString &code, const QString &O, const QString &N,
                      const std::function<QString(const QString &)> &fileForm = menuTextForFile);

// One file that a rename rewrites or gives a new name.
struct PageRenameChange {
    QString path;    // the file as it is
    QString newPath; // "" when it keeps its name
    QByteArray original;
    QString text; // the new text, when changed
    bool changed = false;
};

// A rename worked out before anything is written.
struct PageRename {
    QString folder; // the website folder, with its trailing backslash
    QString code;   // kind code of the page ("_4_", "_x_")
    QString oldName;
    QString newName;
    QList<PageRenameChange> changes;
    // Files that would only change their text but cannot be read or replaced:
    // left as they are and listed.
    SkippedPages skipped = {};
};

// Reads every file the rename touches and works out its changes. False when a
// file would take a name that is already in use. A file that is renamed and
// cannot be read throws FileError; nothing is written either way.
bool planPageRename(PageRename &rename);
// Writes the new files beside the old ones, then puts all in place and removes
// the old names; advance() runs after each page written. On a failure every
// file is as it was and the answer tells why ("" when the rename went through).
QString applyPageRename(const PageRename &rename, const std::function<void()> &advance = {});

// The rename: newName empty asks it in the page name dialog.
void Rename_Page(QString &newName);
// Pages > Rename Page and the toolbar key "rinomina".
void mnu_rinomina_pagina_Click();

} // namespace veld
