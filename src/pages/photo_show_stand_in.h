#pragma once

#include <QString>

// Stand-in for the photo-show generation, which is not built yet: the Photo-Show
// Page command says so before it starts. Replaced when the generation is built.
namespace veld {

// Whether photo-show pages can be generated.
bool Photo_Show_Available();
// The generation stretch of the page creation on the freshly copied page P:
// here it removes P and gives up (bConferma False, sRisultato "").
void Photo_Show_Generation(const QString &P);
// What the command shows while the generation is missing.
void Photo_Show_Not_Available();

} // namespace veld
