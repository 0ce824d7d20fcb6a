#pragma once

#include <QString>

// Page files: names, kinds, and loading a page into the editing surface.
namespace veld {

// The kind code of a page name: the first of "_4_", "_y_", "_2_", "_0_" that the
// name contains, "" when none.
QString Page_Kind_Of(const QString &name);

// Resolves a page name (published form, e.g. "index.htm", "_4_Products.htm")
// to its editing twin in path_perc and loads it into the editing surface.
void Carica_Modello(const QString &path_perc, const QString &nome_file);
bool Save_Document_As(const QString &path);
bool Save_Document(bool ask);
int Save_Before_Continue();

} // namespace veld
