#pragma once

#include "common/veld_dialog.h"

class QLineEdit;
class QPushButton;

namespace veld {

// "Image Position": the horizontal (LEFT) and vertical (TOP) place of an element
// in pixels. OK with both values filled and 0 or more puts them into the main
// window's POrizzontale and PVerticale and sets bConferma; Cancel, Esc and the
// close box clear bConferma and save the page once, since the caller reloads it.
class Frm_Pos_Imm : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Pos_Imm(QWidget *parent = nullptr);

    QLineEdit *txtOrizzantale;
    QLineEdit *txtVerticale;
    QPushButton *cmd_Ok;
    QPushButton *cmd_Annulla;

    void cmd_Ok_Click();
    void cmd_Annulla_Click();
    // One help page whatever the caption (the arrows' captions too).
    void cmdHelp_Click() override;
    // Typing into a box: anything but digits (a leading "-" aside) shows
    // "Insert numbers" and empties the box.
    void txt_Change(QLineEdit *box);

protected:
    void escapePressed() override { cmd_Annulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Whether a box text is acceptable while typing: digits, with one leading "-".
bool isPositionTyping(const QString &text);

// Why OK refuses the two box texts, empty when they are a position.
QString positionRefusal(const QString &horizontal, const QString &vertical);

// Shows the position dialog with its caption and boxes prefilled; the answer is
// in bConferma and the main window's POrizzontale and PVerticale.
void Ask_Element_Position(const QString &caption, const QString &left, const QString &top);

} // namespace veld
