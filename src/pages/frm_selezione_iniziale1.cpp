/*
 * Runs the older "Nuova Pagina" start chooser. The constructor builds and lays out the widgets,
 * wires the buttons, and calls Form_Load to select the first model and set the check box. The two
 * radio buttons switch the model combo on and off. OK turns the choice into a model file name
 * through startModelFile, answers through the shared bConferma, sRisultato and sRisultato2, and
 * accepts. Closing the window answers a cancel instead, and Slide and Website hand off to the
 * preset answers without showing anything.
 */
#include "pages/frm_selezione_iniziale1.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "pages/frm_selezione_iniziale.h"
#include "platform/ui/ui_services.h"
#include "platform/views/dialog_wiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veld {

QString startModelFile(bool menuChosen, int comboRow)
{
    // The row is checked before the menu choice, so a combo with no current row gives "" even when
    // Menu is chosen.
    if (comboRow < 0)
        return {};
    if (menuChosen)
        return QStringLiteral("_çMenu.htm");
    // Rows count from 0 and models from 1, so row 2 gives "_§_3_card.htm".
    return QStringLiteral("_§_") + QString::number(comboRow + 1) + QStringLiteral("_card.htm");
}

Frm_Selezione_Iniziale1::Frm_Selezione_Iniziale1(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Selezione_Iniziale1"));
    setWindowTitle(QStringLiteral("Nuova Pagina"));

    Option1 = new QRadioButton(QStringLiteral("Menu"), this);
    Option2 = new QRadioButton(QStringLiteral("Pagina"), this);
    Option1->setChecked(true);
    Combo1 = new QComboBox(this);
    Combo1->addItem(QStringLiteral("Modello 1 - Pagina Bianca"));
    Combo1->addItem(QStringLiteral("Modello 2 - Slide Show"));
    // Models 3 to 9 have no description, so the combo ends with nine rows in all.
    for (int n = 3; n <= 9; ++n)
        Combo1->addItem(QStringLiteral("Modello ") + QString::number(n));
    Combo1->setToolTip(QStringLiteral("Modelli di Scheda disponibili."));
    // Menu starts checked, so the combo starts disabled and only Option2_Click enables it.
    Combo1->setEnabled(false);
    Label1 = new QLabel(QStringLiteral("Scegliere Menu come HOME PAGE di un Nuovo Progetto"), this);
    Check1 = new QCheckBox(this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setDefault(true);

    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(Option2);
    pageRow->addWidget(Combo1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addStretch();
    bottom->addWidget(Ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Option1);
    layout->addLayout(pageRow);
    layout->addWidget(Label1);
    layout->addLayout(bottom);
    // The window is fixed at the layout's own height and at least 340 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));

    connect(Option1, &QRadioButton::clicked, this, &Frm_Selezione_Iniziale1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Frm_Selezione_Iniziale1::Option2_Click);
    connect(Ok, &QPushButton::clicked, this, &Frm_Selezione_Iniziale1::Ok_Click);
    // Called last, once the combo and the check box exist.
    Form_Load();
}

void Frm_Selezione_Iniziale1::Form_Load()
{
    Combo1->setCurrentIndex(0);
    // Editing means a main form exists and its editing surface is shown. Without one, the box is
    // ticked and locked, so the answer is always "1" then.
    const bool editing = hasMainForm() && mainForm().surfaceVisible();
    Check1->setEnabled(editing);
    if (!editing)
        Check1->setChecked(true);
}

void Frm_Selezione_Iniziale1::Option1_Click()
{
    Option1->setChecked(true);
    Combo1->setEnabled(false);
}

void Frm_Selezione_Iniziale1::Option2_Click()
{
    Option2->setChecked(true);
    Combo1->setEnabled(true);
}

void Frm_Selezione_Iniziale1::Ok_Click()
{
    // The combo row is read even with Menu chosen; then only its being below 0 matters.
    const QString model = startModelFile(Option1->isChecked(), Combo1->currentIndex());
    if (model.isEmpty()) {
        MsgBox(QStringLiteral("Choose il tipo di scheda desiderato!"));
        return;
    }
    bConferma = true;
    sRisultato = model;
    // "1" when the box is ticked, "0" otherwise.
    sRisultato2 = Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    done(QDialog::Accepted);
}

void Frm_Selezione_Iniziale1::Slide()
{
    presetPhotoShowModel();
}

void Frm_Selezione_Iniziale1::Website()
{
    presetMenuModel();
}

void Frm_Selezione_Iniziale1::Form_QueryUnload(bool)
{
    // A close always answers a cancel with an empty model, so callers that read bConferma see
    // nothing chosen.
    bConferma = false;
    sRisultato.clear();
    done(QDialog::Rejected);
}

} // namespace veld
