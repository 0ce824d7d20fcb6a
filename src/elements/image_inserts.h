#pragma once

#include <QString>

// The Insert menu's picture, logo, button, area, double-image and active-image
// commands on the open page.
namespace veld {

class MainForm;

// Insert > Image > to Current Page (also the toolbar's "immagine").
void mnu_ins_marchio_Click();
// Insert > Logo > to Current Page.
void mnu_ins_marchio1_Click();
// Insert > Image (a hidden item).
void Ins_Imm_Liv_Click();
// Insert > Active Button > to Current Page.
void mnu_ins_pulsante_Click();
// Insert > InterActive Area.
void Ins_Mapp_Click();
// Insert > Double-Image.
void mnu_doppia_immagine_Click();
// Insert > Active Image.
void mnu_immagine_interattiva_Click();

// Dati Offerta > Aggiungi Componente (a menu never shown): a check box with
// its price field put right before the first "<BR></FORM>" of the open page.
void Agg_Comp_Click();

// The offer component template (9 lines, each with its CR LF).
extern const QString kTagCheck;
// The message when the open page holds no "<BR></FORM>".
extern const QString kNoOfferFormMessage;
// The page text with the component put right before its first "<BR></FORM>";
// "" when the text holds none.
QString withOfferComponent(const QString &pageHtml, const QString &component);

// The script function the named active buttons call: shows a picture in the
// picture element named by its second argument ("document." + name).
extern const char *const kCambiaImmScript;

void Connect_Element_Commands(MainForm &form);

} // namespace veld
