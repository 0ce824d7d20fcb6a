#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace veld {

// Protected Page Management: the records of the website's Access.js, one row
// per protected page; changes a record's password or deletes a record with
// its page. Rows count from 1 (record i is row i).
class frmManArea : public VeldDialog {
    Q_OBJECT
public:
    explicit frmManArea(QWidget *parent = nullptr);

    QLabel *Label32, *Label1, *Label3, *Label2;
    QLineEdit *txtUser, *txtPw, *txtConfermaPw, *txtLink;
    QPushButton *cmdUpdate, *cmdDelete, *Annulla;
    QTableWidget *GridAccesso;

    void Form_Load();
    void Setup_Access_Grid();
    void fAccesso();
    // Shows a row in the boxes; 0 takes the grid's selected row.
    void Show_Access_Row(int row);
    void Delete_Protected_User();
    void Update_Protected_Password();
    void GridAccesso_Click() { Show_Access_Row(0); }
    void GridAccesso_RowColChange() { Show_Access_Row(0); }
    void Annulla_Click() { reject(); }

    // The grid's record rows and a cell's text (passwords unmasked).
    int recordRows() const;
    QString cell(int row, int column) const;

private:
    void setRow(int row, const QString &user, const QString &pw, const QString &link);
    void emptyGrid();
    int m_currentRow = 1;
};

// Insert > Password-Protected Page > Protected Page Management.
void mnu_management_area_Click();

} // namespace veld
