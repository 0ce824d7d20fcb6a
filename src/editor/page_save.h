#pragma once

#include <QString>

// The save of the open page: published copy, then editing twin.
namespace veld {

// True when saved or when there was nothing to save; false when nothing was
// written because the published text came out empty.
bool Salvataggio_Doc_Cor();

// Callers that must have the page saved before going on: three attempts with
// pending events run between them, then the user chooses Retry or Cancel.
// True when the page is saved; false when the user gave up (the caller then
// abandons its own operation).
bool saveUntilDone();

// Before a command writes the open page's file itself (not through the save):
// a page another program changed, removed or renamed on disk since it was
// opened here is asked about as the save asks. True when the file may be
// written; false when the user left it removed, had it loaded again from disk
// or chose not to write now.
bool openPageFileMayBeWritten();

// Writes text + CR LF to the file, replacing it; failures reach the caller.
void salva_file(const QString &nome_file, const QString &text);
// The vertical menu's holder picture of a published text made the DIV its
// script fills.
QString Menu_Holder_To_Div(const QString &testoConv);

} // namespace veld
