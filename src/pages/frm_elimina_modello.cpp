/*
 * Lists, numbers and deletes the open website's interface models, the '_card.htm' files in its
 * folder, and saves the open page as a new model. modelFileNumber and Last_Model_Number pick the
 * next free number for salva_modello_Click. deletableModels turns the folder listing into the rows
 * that Frm_Elimina_Modello shows. The dialog keeps its list widget and m_rows in step, row for
 * row, so a row index picks the file to delete. Answers from the name dialog arrive through the
 * shared bConferma and sRisultato.
 */
#include "pages/frm_elimina_modello.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_selezione_iniziale.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace veld {

namespace {

const QString kCaption = QStringLiteral("Delete Interface Model");
const CaptionHelp kHelp[] = {{"Delete Interface Model", "/_HELP/_6_File Erase Model.htm"}};

// Adds a trailing backslash only when it is missing, so 'C:\Site' and 'C:\Site\' both give
// 'C:\Site\' and file names can be appended directly.
QString siteFolder()
{
    QString folder = sPercorsoSito;
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    return folder;
}

} // namespace

// The number is the text from index 3 up to the next underscore. In '_§_5_Shop_card.htm' the first
// underscore at or after index 3 is at 4, so the digits are '5'. Digits with surrounding spaces
// give -1, and so does text that is not a whole number.
int modelFileNumber(const QString &fileName)
{
    if (!fileName.contains(QStringLiteral("_card.htm")) || fileName.contains(QStringLiteral("__")))
        return -1;
    const qsizetype end = fileName.indexOf(QLatin1Char('_'), 3);
    if (end < 0)
        return -1;
    const QString digits = fileName.mid(3, end - 3);
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && !digits.isEmpty() && digits.trimmed() == digits ? number : -1;
}

int Last_Model_Number()
{
    // Starting at 0 lets every non-model name (-1) drop out of the max. A folder that cannot be
    // listed leaves 0, or whatever was found before the FileError.
    int last = 0;
    try {
        for (const QString &name : files::list(siteFolder()))
            last = std::max(last, modelFileNumber(name));
    } catch (const FileError &) {
    }
    return last;
}

QList<ModelRow> deletableModels(const QStringList &names)
{
    QList<ModelRow> rows;
    for (const QString &name : names) {
        if (name.contains(QStringLiteral("Standard_Interface"))
            || name.contains(QStringLiteral("Store_Interface")))
            continue;
        // The user recognises the model by its file name: "004" stays "004".
        const QString item = Model_List_Item(name, true);
        if (!item.isEmpty())
            rows.append({item, name});
    }
    // Items are sorted as text, not as numbers, so '10_Shop' comes before '4_Home'; stable_sort
    // keeps the folder order for equal items.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ModelRow &a, const ModelRow &b) { return a.item < b.item; });
    return rows;
}

void salva_modello_Click()
{
    MainForm &form = mainForm();
    // A site with no models gives max(1, 4) = 4, and a highest number of 7 gives 8, so saving
    // never uses numbers 1 to 3.
    const int N = std::max(Last_Model_Number() + 1, 4);
    Frm_Nuova_Scheda dialog(&form);
    dialog.setWindowTitle(QStringLiteral("Name of Interface Model"));
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Save Interface.htm"),
              QStringLiteral("Help - Name of Interface Model"), QStringLiteral("True"));
    Salvataggio_Doc_Cor();
    ui().showModal(&dialog, QStringLiteral("Frm_Nuova_Scheda"));
    if (!bConferma)
        return;
    // The page path is read before Save_Document_As and reloaded afterwards, so the editor ends on
    // the page it showed before the save; '.htm' is added when the path lacks it.
    QString page = form.DHTMLEdit1->CurrentDocumentPath();
    Save_Document_As(siteFolder() + QStringLiteral("_§_") + QString::number(N) + QLatin1Char('_') + sRisultato
                     + QStringLiteral("_card.htm"));
    if (!page.contains(QStringLiteral(".htm")))
        page += QStringLiteral(".htm");
    form.DHTMLEdit1->LoadDocument(page);
}

Frm_Elimina_Modello::Frm_Elimina_Modello(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Elimina_Modello"));
    setWindowTitle(kCaption);
    setCaptionHelp(kHelp);
    createHelpButton(QStringLiteral("Help - Delete Interface Model"));
    Elenco = new QListWidget(this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setDefault(true);
    Annulla = new QPushButton(QStringLiteral("Cancel"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(Elenco);
    layout->addLayout(rightAlignedRow({Ok, Annulla}));
    setFixedSize(sizeHint().expandedTo(QSize(320, 260)));

    connect(Ok, &QPushButton::clicked, this, &Frm_Elimina_Modello::Ok_Click);
    connect(Annulla, &QPushButton::clicked, this, &Frm_Elimina_Modello::Annulla_Click);
    connect(Elenco, &QListWidget::itemDoubleClicked, this, [this] { Elenco_DblClick(); });
    Form_Load();
}

void Frm_Elimina_Modello::Form_Load()
{
    Elenco->clear();
    try {
        // A folder that cannot be listed gives an empty list rather than an error.
        m_rows = deletableModels(files::list(siteFolder()));
    } catch (const FileError &) {
        m_rows.clear();
    }
    for (const ModelRow &row : m_rows)
        Elenco->addItem(row.item);
    if (!m_rows.isEmpty())
        Elenco->setCurrentRow(0);
}

void Frm_Elimina_Modello::Ok_Click()
{
    // The dialog is hidden first so the message boxes that follow stand alone; every path below
    // ends the dialog.
    hide();
    const int row = Elenco->currentRow();
    if (row < 0 || row >= m_rows.size()) {
        MsgBox(QStringLiteral("Select a Model!"), mb::OKOnly);
        done(QDialog::Rejected);
        return;
    }
    const ModelRow &model = m_rows.at(row);
    // Only Yes deletes; No and Cancel close the dialog as rejected.
    if (MsgBox(QStringLiteral("Are you sure you want to definitely delete\r\nthe model ") + model.item
                   + QLatin1Char('?'),
               mb::YesNoCancel)
        != mb::Yes) {
        done(QDialog::Rejected);
        return;
    }
    try {
        const QString path = siteFolder() + model.file;
        if (files::fileExists(path))
            files::deleteFile(path);
    } catch (const FileError &e) {
        // Deleting the model failed: the user must know it is still there.
        MsgBox(QStringLiteral("The model could not be deleted: ") + e.description(), mb::OKOnly);
    }
    // The dialog is accepted even when the deletion failed and the message above was shown.
    done(QDialog::Accepted);
}

void Frm_Elimina_Modello::Annulla_Click()
{
    bConferma = false;
    done(QDialog::Rejected);
}

void Frm_Elimina_Modello::Form_QueryUnload(bool)
{
    bConferma = false;
}

void frmEliminaModelloShow()
{
    MainForm &form = mainForm();
    Frm_Elimina_Modello dialog(&form);
    dialog.setWindowTitle(kCaption);
    ui().showModal(&dialog, QStringLiteral("Frm_Elimina_Modello"));
}

} // namespace veld
