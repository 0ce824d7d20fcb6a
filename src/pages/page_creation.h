#pragma once

#include <QString>

// Making a new page of the open website from one of its interface models.
namespace veld {

// True while the Photo-Show Page command makes its page.
inline bool bPaginaSlide = false;

// The name without its last four characters (the extension with its point).
QString strip_estensione(const QString &nome);

// The start of a new page's file name for a model file name: "§_2_" for the
// photo-show model, "§_4_" for the other "_§" models, the marker alone for a
// model such as "_çMenu.htm".
QString newPagePrefix(const QString &model);

// Makes a page of the open website (sPercorsoSito) from a model and opens it.
//  rich_nome: ask the name in the page name dialog;
//  mod_Arg:   the model file name, or a follow-on page's file name when neither
//             rich_nome nor iniziale is set (read once: callers pass sRisultato);
//  Slide:     make a photo-show page (only while bPaginaSlide is set);
//  iniziale:  the website's home page, named "index";
//  pref_file: a file-name start of the caller's ("§_0_"); the name is then
//             upper-cased and the caller opens the page itself.
// Answers in bConferma (the page exists and is open) and sRisultato (the name).
void NUOVA_VIDEATA(bool rich_nome, QString mod_Arg, bool Slide, bool iniziale,
                   const QString &pref_file = QString());

} // namespace veld
