#pragma once

#include <QString>

// The Insert menu's ready-made texts (text field, scrolling text, date and
// time) and the commands that open the e-mail, download, meta-tag, own-HTML and
// cart-button dialogs.
namespace veld {

class MainForm;

// The scrolling-text and date-and-time templates, byte-exact with their CR LF.
extern const QString kTagAreaScorr;
extern const QString kTxtOrario;

void Ins_Area_Click();
void Ins_Area_Scorr_Click();
void mnu_orologio_Click();
void mnu_indirizzo_email_Click();
void mnu_file_esterni_Click();
void mnu_metatag_Click();
void mnu_external_html_Click();
void mnu_ecommerce_Click();

// The kind code a page file name holds: the first of "_4_", "_y_", "_2_" and
// "_0_" it contains, else `current` unchanged.
QString pageKindOfName(const QString &fileName, const QString &current);

void Connect_Text_Insert_Commands(MainForm &form);

} // namespace veld
