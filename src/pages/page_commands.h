#pragma once

#include <QString>

namespace veld {

class MainForm;

// Saves the open page, lets the user choose a model and makes the new page
// (a photo-show page while bPaginaSlide is set). Answers in bConferma and
// sRisultato as the page creation leaves them.
void NUOVA_VIDEATA_full();
// Pages > New Page.
void Nuova_Vid_M_Click();
// Insert > Photo-Show Page.
void Ins_SlideShow_Click();
// Offers to go to a page from which to link the new one.
void offerNewPageLink();
// New page and link offer, without a tree node.
void New_Page_And_Link();

// The photo-show page takes the body start tag and content of the chosen
// model: B is the model's body (from its "<BODY" up to "</BODY>"), S the search
// script line or "". The page text with B in place of its own body start tag.
QString mergeModelBody(QString page, const QString &B, const QString &S);
// The model body B and the search script line S of a model text.
void modelBodyParts(QString model, QString &B, QString &S);

// Connects the page commands of the Pages and Insert menus and of the tree.
// After a new page is loaded: its kind in sTipoPagina and its name in the
// status bar. Answers the page's name without the website folder and marker.
QString finishNewPage();
// Adds a new page's node under the root of the tree in view (the floating one
// when the docked one is hidden and the floating one has a selection) and
// selects the last node.
void addNewPageNode(const QString &key, const QString &text);

void Connect_Page_Commands(MainForm &form);

} // namespace veld
