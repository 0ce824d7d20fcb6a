#pragma once

#include "common/veld_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

// The website's interface models: saving the open page as a model and
// deleting models.
namespace veld {

// The number of a model file name ("_§_5_Shop_card.htm" gives 5), -1 when the
// name is no model file (no "_card.htm", "__" in it, a number part that is no
// whole number).
int modelFileNumber(const QString &fileName);
// The highest model number of the open website, 0 when it has none.
int Last_Model_Number();

struct ModelRow {
    QString item; // "5_Shop", "4_Interfaccia 4_"
    QString file;
};
// The models offered for deletion among the folder's file names, sorted by
// their item as text: numbers over 3, no standard or store interface.
QList<ModelRow> deletableModels(const QStringList &names);

// File > Save Interface Model: the open page becomes model number
// Last_Model_Number() + 1 (at least 4) under the name the user gives.
void salva_modello_Click();

// "Delete Interface Model": lists the website's models and deletes the chosen one.
class Frm_Elimina_Modello : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Elimina_Modello(QWidget *parent = nullptr);

    QListWidget *Elenco;
    QPushButton *Ok;
    QPushButton *Annulla;

    // Lists the models afresh.
    void Form_Load();
    void Ok_Click();
    void Elenco_DblClick() { Ok_Click(); }
    void Annulla_Click();

protected:
    void escapePressed() override { Annulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    QList<ModelRow> m_rows;
};

// The File menu's Delete Interface Model shows the dialog with its caption.
void frmEliminaModelloShow();

} // namespace veld
