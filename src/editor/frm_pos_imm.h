#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

namespace veld {

// "Image Position": the horizontal (LEFT) and vertical (TOP) place of an element
// in pixels. OK with both values filled and 0 or more puts them into the main
// window's POrizzontale and PVerticale and sets bConferma; Cancel, Esc and the
// close box clear bConferma and save the page once.
class Frm_Pos_Imm : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Pos_Imm(QWidget *parent = nullptr);

    QLineEdit *txtOrizzantale;
    QLineEdit *txtVerticale;
    QPushButton *cmdOK;
    QPushButton *cmdAnnulla;
    QPushButton *cmdHelp;

    void cmdOK_Click();
    void cmdAnnulla_Click();
    void cmdHelp_Click();
    // What typing into a box does: anything but digits (a leading "-" aside)
    // shows "Insert numbers" and empties the box.
    void txt_Change(QLineEdit *box);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};

// Whether a box text is acceptable while typing: digits, with one leading "-".
bool Is_Position_Typing(const QString &text);

} // namespace veld
