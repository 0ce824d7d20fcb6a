#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace veld {

// The older start chooser "Nuova Pagina": the menu page as home page of a new
// project, or a page from one of nine numbered models. OK answers the model
// file in sRisultato and the check box in sRisultato2.
class Frm_Selezione_Iniziale1 : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Selezione_Iniziale1(QWidget *parent = nullptr);

    QRadioButton *Option1; // "Menu"
    QRadioButton *Option2; // "Pagina"
    QComboBox *Combo1;     // the nine models, enabled by "Pagina"
    QLabel *Label1;
    QCheckBox *Check1;
    QPushButton *Ok;

    // Selects the first model; the check box is free while a page is being
    // edited, else ticked and fixed.
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Ok_Click();
    // Preset answers without showing the window.
    void Slide();
    void Website();

protected:
    void escapePressed() override { Form_QueryUnload(false); }
    void Form_QueryUnload(bool) override;
};

// The model file the older chooser answers: the menu page, or "_§_" + the
// model's position counted from 1 + "_card.htm"; "" when no model row is
// chosen (comboRow below 0), which OK refuses.
QString startModelFile(bool menuChosen, int comboRow);

} // namespace veld
