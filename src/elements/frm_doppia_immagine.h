#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// "Double Image" / "Active Image": a picture that shows a second picture under
// the pointer; the active image also leads to a page. OK answers the markup in
// sRisultato; the pictures are copied into the website only once everything the
// element needs is there.
class frm_Doppia_Immagine : public VeldDialog {
    Q_OBJECT
public:
    // interattiva: the Active Image mode (read once, as the window loads).
    explicit frm_Doppia_Immagine(bool interattiva, QWidget *parent = nullptr);

    bool Interattiva = false;

    QPushButton *chkImmagine1;
    QLabel *Icona_Normale;
    QPushButton *chkImmagine2;
    QLabel *Icona_Attiva;
    QLabel *Label3;
    QLineEdit *mostra_collegamento;
    QPushButton *Collega;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    QString image1() const { return m_image1; }
    QString image2() const { return m_image2; }

    void chkImmagine1_Click();
    void chkImmagine2_Click();
    void Collega_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void choose(bool first);
    void finish(bool confirmed);

    QString m_image1;
    QString m_image2;
    bool m_done = false;
};

} // namespace veld
