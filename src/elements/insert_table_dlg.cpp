/*
 * Collects a new table's row and column counts, attributes and caption in a modal dialog and hands
 * them to the editing surface's table command. tableCount turns each count box into a whole
 * number, or 0 for bad text. OkCmd_Click refuses a 0 count, copies the boxes into m_param, moves
 * the insertion point to the body end when the surface asks for one, runs the command without a
 * prompt and closes the dialog. The boxes start from m_param's values, so an emptied text box
 * keeps them.
 */
#include "elements/insert_table_dlg.h"

#include "editor/main_form.h"
#include "platform/surface/decmd.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace veld {

qint64 tableCount(const QString &text)
{
    bool ok = false;
    // The text is trimmed first, so " 3 " reads as 3; text that is no number leaves ok false and
    // gives 0.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    // Example: "2.5" gives 2, "3.5" gives 4, and "0.4" gives 0, which the range check below turns
    // into the 0 of bad text.
    const double whole = std::nearbyint(value); // the default rounding: halves to even
    // The upper bound is the largest int, so the int() casts in OkCmd_Click keep the value
    // unchanged.
    if (whole < 1 || whole > 2147483647.0)
        return 0;
    return qint64(whole);
}

InsertTableDlg::InsertTableDlg(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("InsertTableDlg"));
    setWindowTitle(QStringLiteral("Insert Table"));
    Rows = new QLineEdit(QString::number(m_param.NumRows), this);
    Cols = new QLineEdit(QString::number(m_param.NumCols), this);
    TableAttrs = new QLineEdit(m_param.TableAttrs, this);
    CellAttrs = new QLineEdit(m_param.CellAttrs, this);
    TableCaption = new QLineEdit(m_param.Caption, this);
    OkCmd = new QPushButton(QStringLiteral("OK"), this);
    CancelCmd = new QPushButton(QStringLiteral("Cancella"), this);
    OkCmd->setDefault(true);
    CancelCmd->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Number of Righe:"), Rows);
    form->addRow(QStringLiteral("Number of Colonne:"), Cols);
    form->addRow(QStringLiteral("Attributi:"), TableAttrs);
    form->addRow(QStringLiteral("Attributi di cella:"), CellAttrs);
    form->addRow(QStringLiteral("Nome:"), TableCaption);
    layout->addLayout(form);
    layout->addLayout(rightAlignedRow({OkCmd, CancelCmd}));
    connect(OkCmd, &QPushButton::clicked, this, &InsertTableDlg::OkCmd_Click);
    connect(CancelCmd, &QPushButton::clicked, this, &InsertTableDlg::CancelCmd_Click);
}

void InsertTableDlg::OkCmd_Click()
{
    // Rows are checked before columns: with both counts bad only the rows message shows, and the
    // dialog stays open for a correction.
    const qint64 rows = tableCount(Rows->text());
    if (rows == 0) {
        MsgBox(QStringLiteral("Please specify a positive long for the number of table rows."), mb::OKOnly | mb::Critical);
        return;
    }
    const qint64 cols = tableCount(Cols->text());
    if (cols == 0) {
        MsgBox(QStringLiteral("Please specify a positive long for the number of table columns."),
               mb::OKOnly | mb::Critical);
        return;
    }
    m_param.NumRows = int(rows);
    m_param.NumCols = int(cols);
    // An emptied box keeps the value m_param already holds rather than clearing that attribute or
    // caption.
    if (!TableAttrs->text().isEmpty())
        m_param.TableAttrs = TableAttrs->text();
    if (!CellAttrs->text().isEmpty())
        m_param.CellAttrs = CellAttrs->text();
    if (!TableCaption->text().isEmpty())
        m_param.Caption = TableCaption->text();
    // Without a main form the values are still stored and the dialog still accepts, so
    // parameters() reports them.
    if (hasMainForm()) {
        EditingSurface *surface = mainForm().DHTMLEdit1;
        // Without an insertion point in the body the table goes at its end.
        if (surface->isLoaded() && surface->QueryStatus(decmd::INSERTTABLE) < 3) {
            TextRange range = surface->DOM().body().createTextRange();
            if (!range.isNull()) {
                range.collapse(false);
                range.select();
            }
        }
        // DontPromptUser makes the command take m_param as it is instead of asking for the table's
        // size.
        surface->ExecCommand(decmd::INSERTTABLE, decmd::DontPromptUser, QVariant::fromValue(m_param));
    }
    accept();
}

void InsertTableDlg::CancelCmd_Click()
{
    reject();
}

void showInsertTableDialog()
{
    // The dialog lives on the stack; its result is not read here.
    InsertTableDlg dialog(&mainForm());
    ui().showModal(&dialog, QStringLiteral("InsertTableDlg"));
}

} // namespace veld
