#pragma once

#include "common/veld_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace veld {

// "Image Caption": the ALT text of the selected picture. OK puts the text as
// typed (empty allowed) into the main window's pAlt and sets bConferma; Cancel,
// Esc and the close box clear bConferma. Enter makes a new line.
class Frm_Did_Imm : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Did_Imm(QWidget *parent = nullptr);

    QPlainTextEdit *txtDidascalia;
    QPushButton *cmd_Ok;
    QPushButton *cmd_Annulla;

    void cmd_Ok_Click();
    void cmd_Annulla_Click();

protected:
    void escapePressed() override { cmd_Annulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;
};

// "Image Size" (also "Flash Size", "Popup Size"): a width and a height of 1 to
// 30000 pixels, kept in proportion while "Keep proportions" is ticked.
class Frm_Ridim_Imm : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Ridim_Imm(QWidget *parent = nullptr);

    QLineEdit *txtLarghezza;
    QLineEdit *txtAltezza;
    QCheckBox *chkProporzioni;
    QLabel *pProporzioni; // the chain beside the boxes, shown while the proportions are kept
    QPushButton *cmd_Ok;
    QPushButton *cmd_Annulla;

    void cmd_Ok_Click();
    void cmd_Annulla_Click();
    void txtLarghezza_Change();
    void txtAltezza_Change();

protected:
    void escapePressed() override { cmd_Annulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void boxChanged(QLineEdit *changed, QLineEdit *other, double ratio);
    double m_heightPerWidth = 0;
    double m_widthPerHeight = 0;
    bool m_adjusting = false;
};

// A size box's text as the dialog keeps it: digits only, above 30000 it becomes
// 30000 (refused tells that the value was cut).
QString sizeBoxText(const QString &typed, bool *cut = nullptr);

} // namespace veld
