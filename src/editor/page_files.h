#pragma once

#include <QString>

// Page files: names, kinds, and loading a page into the editing surface.
namespace veld {

// The kind code of a page name: the first of "_4_", "_y_", "_2_", "_0_" that the
// name contains, "" when none.
QString pageKindOf(const QString &name);

// The editing twin of a page name: path_perc + "§" + name, else "ç" + name, else
// "§_" + d + "_" + name for d = 1..9, the first that exists as a file, with
// ".htm" appended when the path holds none; "" when none exists.
QString resolvePageFile(const QString &path_perc, const QString &nome_file);

// Resolves a page name (published form, e.g. "index.htm", "_4_Products.htm")
// to its editing twin in path_perc and loads it into the editing surface.
// A failed load is reported in a message box and the program goes on: the
// kind and the status bar are still set from nome_file. True when loaded.
bool Carica_Modello(const QString &path_perc, const QString &nome_file);
// Saves the surface's document to path; an empty path saves nothing. A failure
// is reported in a message box. True when saved.
bool Save_Document_As(const QString &path);
// ask: the surface's own save dialog chooses the file, and a failure to write
// it is reported as Save_Document_As reports it; otherwise the loaded path,
// failures silent. True when saved.
bool Save_Document(bool ask);
// Saves the open page once, whatever the outcome, and answers 2.
int Save_Before_Continue();

// Shows the page's name with its kind tag in status panel 4 of the main window.
// A name that does not end with ".htm" gets it, the argument too.
void Show_Page_Name_In_Status(QString &nomeFile);

// The open page's path with the website folder removed (found without regard
// to case), "" when the path does not hold the folder.
QString Leggi_Nome_Doc_Cor();

} // namespace veld
