#pragma once

#include <QString>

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
QString Renamed_Page_File(const QString &fileName, const QString &code, const QString &O,
                          const QString &N);
// A page text with the page's links, title (and, for the page's own files,
// its name in the body text) renamed. False when nothing changed.
bool Rename_Page_In_Text(QString &text, const QString &code, const QString &O, const QString &N,
                         bool ownPage);
// A cascade menu file with the page's links and the captions that are exactly
// its name renamed. False when nothing changed.
bool Rename_Page_In_Menu(QString &text, const QString &code, const QString &O, const QString &N);

// The rename: newName empty asks it in the page name dialog.
void Rename_Page(QString &newName);
// Pages > Rename Page and the toolbar key "rinomina".
void mnu_rinomina_pagina_Click();

} // namespace veld
