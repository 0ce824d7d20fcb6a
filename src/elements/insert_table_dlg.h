#pragma once

#include "common/veld_dialog.h"
#include "platform/surface/editing_surface.h"

class QLineEdit;
class QPushButton;

namespace veld {

// The size and attributes of a new table, inserted at the editing surface's
// insertion point through its table command.
class InsertTableDlg : public VeldDialog {
    Q_OBJECT
public:
    explicit InsertTableDlg(QWidget *parent = nullptr);

    QLineEdit *Rows;
    QLineEdit *Cols;
    QLineEdit *TableAttrs;
    QLineEdit *CellAttrs;
    QLineEdit *TableCaption;
    QPushButton *OkCmd;
    QPushButton *CancelCmd;

    void OkCmd_Click();
    void CancelCmd_Click();

    const InsertTableParam &parameters() const { return m_param; }

private:
    InsertTableParam m_param;
};

// A count typed into a box: a number rounded to the nearest whole (halves to
// the even one) from 1 to 2147483647; 0 when the text is no such count.
qint64 tableCount(const QString &text);

// Table > Crea..: shows the dialog modally.
void showInsertTableDialog();

} // namespace veld
