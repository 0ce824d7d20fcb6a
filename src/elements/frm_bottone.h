#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace veld {

// "Active Button": a button with name (two pictures, a link and a text over the
// picture), a button without name (two pictures and a link) or the print button.
// OK answers the finished markup in sRisultato (and the text part in
// sRisultato2) with bConferma; the pictures are copied into the website only
// once everything the button needs is there.
class frm_bottone : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_bottone(QWidget *parent = nullptr);

    QRadioButton *Option1;
    QRadioButton *option_senza_nome;
    QRadioButton *Option3;
    QCheckBox *chkHypertext;
    QPushButton *Check2;
    QLabel *Icona_Normale;
    QPushButton *Check3;
    QLabel *Icona_Attiva;
    QPushButton *cmdPulsanti;
    QPushButton *Collega;
    QLineEdit *mostra_collegamento;
    QLabel *Label1;
    QLineEdit *Nome_Tasto;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QCheckBox *Check1;    // hidden: ticked = button with name
    QComboBox *Combo_Bott; // hidden: "Pulsante Stampa" while the print button is chosen

    // The chosen pictures (full paths, "" while none) and the normal picture's
    // measured size plus its 2-pixel border on each side.
    QString normalPicture() const { return m_normal; }
    QString activePicture() const { return m_active; }
    int W() const { return m_w; }
    int H() const { return m_h; }

    void poni_richieste(bool state);
    void Option1_Click();
    void option_senza_nome_Click();
    void Option3_Click();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Collega_Click();
    void cmdPulsanti_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void clearPictures();
    void setPicture(bool normal, const QString &path);
    void finish(bool confirmed);

    QString m_normal;
    QString m_active;
    int m_w = 0;
    int m_h = 0;
    bool m_done = false;
};

} // namespace veld
