#pragma once

#include "common/single_window.h"
#include "common/veld_dialog.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veld {

// The interface model chooser: a blank page or one of the website's saved
// models. Loaded on first use; unloads itself when it answers.
class Frm_Selezione_Iniziale : public VeldDialog {
    Q_OBJECT
public:
    // The window, loaded (hidden) when it is not yet.
    static Frm_Selezione_Iniziale &instance();
    static bool isLoaded();
    // Destroys the window at once.
    static void unloadNow();

    QGroupBox *Frame1;
    QRadioButton *optPaginaVuota;
    QGroupBox *Frame2;
    QRadioButton *optApriEsistente;
    QListWidget *Elenco;
    QPushButton *Ok;
    QPushButton *Annulla;

    // Lists the website's models; selects the first, or "Blank Page" when none.
    void fCaricaModelli();
    // Preset answers without showing the window.
    void Slide();
    void Website();

    void Ok_Click();
    void Elenco_DblClick();
    void Annulla_Click();
    void optPaginaVuota_Click();
    void optApriEsistente_Click();
    // The model file behind each list row.
    QStringList modelFiles;

protected:
    void escapePressed() override { Annulla_Click(); }
    void Form_QueryUnload(bool) override { unload(true); }

private:
    friend class SingleWindow<Frm_Selezione_Iniziale>;
    explicit Frm_Selezione_Iniziale(QWidget *parent = nullptr);
    ~Frm_Selezione_Iniziale() override;
    void unload(bool closeBox);
};

// The listed form of a model file name ("5_Shop", "4_Interfaccia 4_"), or ""
// when the file is no listed model (numbers up to 3, names with "__", no number).
// numberAsWritten keeps the number as the file name writes it ("004_Shop").
QString Model_List_Item(const QString &fileName, bool numberAsWritten = false);

// The preset answers of the choosers' Slide and Website: the photo-show model,
// the menu page as home page; sRisultato2 "1".
void presetPhotoShowModel();
void presetMenuModel();

// Lets the user choose the model of a follow-on page ("Add Page"); the model's
// file name, or "" when cancelled or when the website has no model.
QString Choose_Interface_Model(const QString &unused = QString());

// Shows the chooser for a new page under the caption, with its automatic help;
// the answer is in bConferma and sRisultato.
void showModelChooser(const QString &caption, const QString &helpPage);

} // namespace veld
