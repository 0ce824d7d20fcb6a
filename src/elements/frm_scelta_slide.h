#pragma once

#include "common/veld_dialog.h"
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// What OK makes of the options dialog's ticks and boxes.
struct PhotoShowOptionsAnswer {
    QString refusal;          // the message that refuses OK, "" when accepted
    enum Box { None, Durata, Incrociata } emptied = None; // the box a refusal empties
    QString durata;           // the image duration text after the raise to the fading
    QString result;           // the options text, when accepted
};
// The checks of OK in their order: image duration at least 3, fading at least
// 2 (an empty box counts as below), the image duration raised to the fading,
// one of the two modes ticked; then "Interattivo" or "-T=", the image duration,
// "-INCRO=" and the fading, as typed.
PhotoShowOptionsAnswer checkPhotoShowOptions(bool automatico, bool interattivo,
                                                const QString &durata, const QString &incrociata);

// "Photo-Show Options": automatic or interactive show, how long a picture
// stays and how long the fading lasts. Answers in sRisultato and the main
// window's bSlideAutomatico; OK leaves bConferma as it was, Cancel, Esc and
// the close box set it False and empty sRisultato.
class Frm_Scelta_Slide : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Scelta_Slide(QWidget *parent = nullptr);

    QCheckBox *Automatico;
    QLabel *Label_Durata;
    QLineEdit *durata;
    QCheckBox *Interattivo;
    QLabel *labelIncrociata;
    QLineEdit *incrociata;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    // Also run when the check box takes the focus.
    void Automatico_Click();
    void Interattivo_Click();
    // A duration box changed: the first character that is not a digit refuses it.
    void durata_Change();
    void incrociata_Change();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void enableDuration();
    void refuseDigits(QLineEdit *box);
    void emptyAndFocus(QLineEdit *box);
};

} // namespace veld
