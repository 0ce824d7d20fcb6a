/*
 * Lists the records of the website's Access.js in a grid and lets the user change a record's
 * password, or delete a record together with its protected page. fAccesso fills one row per
 * record, with the password masked and its text kept in the cell's user data. Show_Access_Row
 * copies a row into the fields below, and both buttons work from those fields. An update checks
 * the new password against the same rules as a new record and against the other rows, then
 * rewrites the file. A delete removes the record, deletes the page's two files and reloads the
 * site tree.
 */
#include "services/frm_man_area.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/main_layout.h"
#include "editor/page_save.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"
#include "services/access_file.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {{"Protected Page Management", "/_HELP/_4_Ins Reserved-Manage.htm"}};

// True only when listing the folder for name returns exactly one entry equal to name, case
// included; only such a file is deleted.
bool listedExactly(const QString &folder, const QString &name)
{
    const QStringList found = files::list(folder, name);
    return found.size() == 1 && found.first() == name;
}

} // namespace

frmManArea::frmManArea(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmManArea"));
    setWindowTitle(QStringLiteral("Protected Page Management"));
    createHelpButton(QStringLiteral("Help"));
    setCaptionHelp(kHelp);

    Label32 = new QLabel(QStringLiteral("UserID"), this);
    txtUser = new QLineEdit(this);
    // Only the password fields can be typed in; the user id and link come from the chosen row.
    txtUser->setReadOnly(true);
    Label1 = new QLabel(QStringLiteral("Password"), this);
    txtPw = new QLineEdit(this);
    txtPw->setEchoMode(QLineEdit::Password);
    Label3 = new QLabel(QStringLiteral("Confirm Password "), this);
    txtConfermaPw = new QLineEdit(this);
    txtConfermaPw->setEchoMode(QLineEdit::Password);
    Label2 = new QLabel(QStringLiteral("Link"), this);
    txtLink = new QLineEdit(this);
    txtLink->setReadOnly(true);
    cmdUpdate = new QPushButton(QStringLiteral("Update Password"), this);
    cmdDelete = new QPushButton(QStringLiteral("Delete Protected Page"), this);
    Annulla = new QPushButton(QStringLiteral("Quit"), this);
    GridAccesso = new QTableWidget(this);
    GridAccesso->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAccesso->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAccesso->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *fields = new QGridLayout;
    fields->addWidget(Label32, 0, 0);
    fields->addWidget(txtUser, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(txtPw, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(txtConfermaPw, 2, 1);
    fields->addWidget(Label2, 3, 0);
    fields->addWidget(txtLink, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(GridAccesso);
    layout->addLayout(fields);
    layout->addLayout(rightAlignedRow({cmdUpdate, cmdDelete, Annulla}));
    resize(560, 420);

    connect(cmdUpdate, &QPushButton::clicked, this, &frmManArea::Update_Protected_Password);
    connect(cmdDelete, &QPushButton::clicked, this, &frmManArea::Delete_Protected_User);
    connect(Annulla, &QPushButton::clicked, this, &frmManArea::Annulla_Click);
    connect(GridAccesso, &QTableWidget::cellClicked, this, [this] { GridAccesso_Click(); });
    connect(GridAccesso, &QTableWidget::currentCellChanged, this, [this] { GridAccesso_RowColChange(); });
    // The grid is filled and its first row shown while the dialog is built.
    Form_Load();
}

void frmManArea::Form_Load()
{
    Setup_Access_Grid();
    fAccesso();
    Show_Access_Row(1);
}

void frmManArea::Setup_Access_Grid()
{
    GridAccesso->setColumnCount(3);
    GridAccesso->setHorizontalHeaderLabels(
        {QStringLiteral("UserID"), QStringLiteral("Password"), QStringLiteral("Link")});
    // Sizes are given in twips and converted to pixels by integer division.
    GridAccesso->verticalHeader()->setFixedWidth(210 / kTwipsPerPixel);
    GridAccesso->setColumnWidth(0, 1800 / kTwipsPerPixel);
    GridAccesso->setColumnWidth(1, 1740 / kTwipsPerPixel);
    GridAccesso->setColumnWidth(2, 1950 / kTwipsPerPixel);
}

int frmManArea::recordRows() const
{
    return GridAccesso->rowCount();
}

// Rows and columns count from 1. Column 2 gives the password kept in the user data, not the stars
// shown, and a missing cell gives empty text.
QString frmManArea::cell(int row, int column) const
{
    const QTableWidgetItem *item = GridAccesso->item(row - 1, column - 1);
    if (!item)
        return {};
    return column == 2 ? item->data(Qt::UserRole).toString() : item->text();
}

void frmManArea::setRow(int row, const QString &user, const QString &pw, const QString &link)
{
    GridAccesso->setItem(row - 1, 0, new QTableWidgetItem(user));
    // The password shows as one star per character, so "secret1" shows as "*******". The real text
    // goes into the user data for cell().
    auto *masked = new QTableWidgetItem(QString(pw.size(), QLatin1Char('*')));
    masked->setData(Qt::UserRole, pw);
    GridAccesso->setItem(row - 1, 1, masked);
    GridAccesso->setItem(row - 1, 2, new QTableWidgetItem(link));
    // The fixed first column only marks the row: no number in it.
    GridAccesso->setVerticalHeaderItem(row - 1, new QTableWidgetItem(QString()));
}

void frmManArea::emptyGrid()
{
    GridAccesso->clearContents();
    // One blank row remains, so Show_Access_Row(1) clears the fields and disables both buttons.
    GridAccesso->setRowCount(1);
    setRow(1, QString(), QString(), QString());
}

void frmManArea::fAccesso()
{
    const QString path = access::accessFilePath();
    std::optional<QVector<access::AccessRecord>> records;
    if (access::accessFilePresent(path)) {
        try {
            records = access::readAccessRecords(access::readAccessFile(path));
        } catch (const FileError &) {
            records.reset();
        }
    }
    // A missing or unreadable file, a count that is not a number and a file without records all
    // show the blank row.
    if (!records || records->isEmpty()) {
        emptyGrid();
        return;
    }
    GridAccesso->clearContents();
    GridAccesso->setRowCount(int(records->size()));
    for (int i = 0; i < records->size(); ++i)
        setRow(i + 1, records->at(i).user, records->at(i).password, records->at(i).page);
}

void frmManArea::Show_Access_Row(int row)
{
    // 0 means the grid's current row. With none, currentRow() is -1, which gives 0; the range test
    // rejects it, as it does any row outside the grid, and the fields stay unchanged.
    if (row == 0)
        row = GridAccesso->currentRow() + 1;
    if (row < 1 || row > GridAccesso->rowCount())
        return;
    m_currentRow = row;
    txtUser->setText(cell(row, 1));
    txtPw->setText(cell(row, 2));
    txtLink->setText(cell(row, 3));
    txtConfermaPw->clear();
    // Update and Delete are enabled only when the row has a user id.
    const bool any = !txtUser->text().isEmpty();
    cmdUpdate->setEnabled(any);
    cmdDelete->setEnabled(any);
}

void frmManArea::Delete_Protected_User()
{
    const QString U = txtUser->text();
    const QString L = txtLink->text();
    const QString P = txtPw->text();
    // Two confirmations are needed before anything changes.
    if (MsgBox(QStringLiteral("Do you want to delete the User: ") + U
                   + QStringLiteral(" and the Protected Page: ") + L + QStringLiteral(" ?"),
               mb::YesNo | mb::Question, QStringLiteral("Deletion"))
        != mb::Yes)
        return;
    if (MsgBox(QStringLiteral("The deletion is not reversible. Do you want to continue?"),
               mb::YesNo | mb::Question)
        != mb::Yes)
        return;
    if (U.isEmpty()) {
        MsgBox(QStringLiteral("Select the UserID name, compulsory data"), mb::OKOnly | mb::Exclamation);
        return;
    }
    if (L.isEmpty()) {
        MsgBox(QStringLiteral("Select the Link name, compulsory data"), mb::OKOnly | mb::Exclamation);
        return;
    }
    // The open page is saved before the home page takes its place: no work is lost.
    if (!saveUntilDone())
        return;

    // A trailing backslash is added so the page names can be appended directly.
    QString folder = sPercorsoSito;
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    const auto deletePageFiles = [&] {
        // Both the "§_0_" twin and the "_0_" page of the link are tried. An unlisted file is
        // skipped, and a failed deletion is reported without stopping the other one.
        for (const QString &name : {QStringLiteral("§_0_") + L, QStringLiteral("_0_") + L}) {
            if (!listedExactly(folder, name))
                continue;
            try {
                files::deleteFile(folder + name);
            } catch (const FileError &e) {
                MsgBox(QStringLiteral("The page ") + name + QStringLiteral(" could not be deleted: ")
                           + e.description(),
                       mb::OKOnly | mb::Critical);
            }
        }
        Reload_Site_Tree();
    };

    bool failed = false;
    try {
        const QString path = access::accessFilePath();
        QString text = access::readAccessFile(path);
        // The file is rewritten only when the record was found and removed. Any other outcome
        // leaves the file as it was and the delete goes on as a success.
        if (access::removeAccessRecord(text, U, L) == access::Outcome::Done)
            access::writeAccessFile(path, text);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The list of users could not be changed: ") + e.description(),
               mb::OKOnly | mb::Critical);
        failed = true;
    }
    if (!failed) {
        // The home page is loaded in place of the page being deleted.
        mainForm().DHTMLEdit1->LoadDocument(sPercorsoSito + QStringLiteral("çindex.htm"));
        MsgBox(QStringLiteral("Deletion completed"), mb::OKOnly | mb::Information);
        // The grid row is found by user id and password (the text in the user data), taking the
        // first match from the top.
        int match = 0;
        for (int r = 1; r <= GridAccesso->rowCount() && match == 0; ++r)
            if (cell(r, 2) == P && cell(r, 1) == U)
                match = r;
        if (match == 0) {
            failed = true;
        } else if (GridAccesso->rowCount() == 1) {
            emptyGrid();
        } else {
            GridAccesso->removeRow(match - 1);
        }
    }
    // On this path the fields show the kept row with both buttons disabled; the page files are
    // deleted here too.
    if (failed) {
        Show_Access_Row(m_currentRow);
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
        deletePageFiles();
        return;
    }
    deletePageFiles();
    // The row at the same position is shown, or the new last row: deleting row 3 of 3 shows row 2.
    Show_Access_Row(qMin(m_currentRow, GridAccesso->rowCount()));
}

void frmManArea::Update_Protected_Password()
{
    const QString U = txtUser->text();
    const QString L = txtLink->text();
    const QString P = txtPw->text();
    const QString C = txtConfermaPw->text();
    // The row is captured before the message box, so the update goes to the row whose fields were
    // shown.
    const int current = m_currentRow;
    if (MsgBox(QStringLiteral("Do you want to change the User: ") + U + QStringLiteral(" Password?"),
               mb::YesNo | mb::Question, QStringLiteral("Modify"))
        != mb::Yes)
        return;
    struct Check {
        bool fails;
        QString message;
        int icon;
        bool focusPw;
    };
    bool duplicate = false;
    // Another row with the same user id and password, both compared without case, blocks the
    // update; the row being edited is left out.
    for (int r = 1; r <= GridAccesso->rowCount(); ++r)
        if (r != current && cell(r, 1).compare(U, Qt::CaseInsensitive) == 0
            && cell(r, 2).compare(P, Qt::CaseInsensitive) == 0)
            duplicate = true;
    const QString valueProblem = access::accessValueProblem(P);
    // The checks run in this order and only the first failure is shown. An icon of 0 gives a plain
    // message, and focusPw moves the focus to the password.
    const Check checks[] = {
        {U.isEmpty(), QStringLiteral("Select the UserID name, compulsory data"), mb::Exclamation, false},
        {L.isEmpty(), QStringLiteral("Select the Link name, compulsory data"), mb::Exclamation, false},
        {P.isEmpty(), QStringLiteral("Insert the Password name, compulsory data"), mb::Exclamation, true},
        {C.isEmpty(), QStringLiteral("Insert the Confirm Password name, compulsory data"), mb::Exclamation, true},
        {P.size() < 6, QStringLiteral("Minimum Password length is 6 characters"), 0, true},
        {!valueProblem.isEmpty() || P.contains(QLatin1Char(' ')) || P.size() > 63,
         valueProblem.isEmpty() ? QStringLiteral("Insert a valid Password") : valueProblem, 0, true},
        {C.compare(P, Qt::CaseInsensitive) != 0, QStringLiteral("Passwords do not match"), 0, true},
        {duplicate, QStringLiteral("Verify data,\r\nUserID name and Password already present"), mb::Critical, false},
    };
    for (const Check &c : checks) {
        if (c.fails) {
            MsgBox(c.message, mb::OKOnly | c.icon);
            if (c.focusPw)
                txtPw->setFocus();
            return;
        }
    }
    try {
        const QString path = access::accessFilePath();
        // A missing file and a damaged data block are turned into file errors, so the single catch
        // below reports them.
        if (!access::accessFilePresent(path))
            throw FileError(FileError::FileNotFound, path);
        QString text = access::readAccessFile(path);
        const access::Outcome outcome = access::changeAccessPassword(text, U, L, P);
        if (outcome == access::Outcome::BadCount || outcome == access::Outcome::NoMarkers)
            throw FileError(FileError::PathFileAccessError, path);
        // Only Done writes the file and confirms; NotFound writes nothing and reports nothing.
        if (outcome == access::Outcome::Done) {
            access::writeAccessFile(path, text);
            MsgBox(QStringLiteral("Modification completed"), mb::OKOnly | mb::Information);
        }
    } catch (const FileError &e) {
        MsgBox(e.description(), mb::OKOnly);
        return;
    }
    // The row takes the password as typed, masked like the others.
    setRow(current, U, P, L);
}

void mnu_management_area_Click()
{
    // The help page opens before the dialog.
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_Ins Reserved-Manage.htm"),
              QStringLiteral("Help - Protected Area Management"), QStringLiteral("True"));
    frmManArea window(&mainForm());
    ui().showModal(&window, QStringLiteral("frmManArea"));
}

} // namespace veld
