/*
 * Checks a new protected page's user id and password, adds their record to the website's
 * Access.js, and drives the command that creates such a page. The menu command saves the open page
 * and lets the user pick a model. It then creates the new page and its "§_0_" twin, turns the open
 * page's text into the login page and opens frmAccesso. The dialog's OK writes the record and sets
 * the shared bConferma. Only then is the login page written, the twin loaded and the page added to
 * the site tree; otherwise the twin is deleted.
 */
#include "services/frm_accesso.h"

#include "common/help.h"
#include "common/name_rules.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/page_commands.h"
#include "pages/page_creation.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"
#include "services/access_file.h"
#include "services/protected_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {{"Protected Area", "/_HELP/_4_Ins Reserv.htm"}};

// A lone CR counts as empty, just as an empty field does.
bool emptyOrLoneCr(const QString &s)
{
    return s.isEmpty() || s == QStringLiteral("\r");
}

// The tail depends on whether the reason names a space ("' '"). A name refused for a space is told
// to cancel it; any other reason is told to choose another name.
QString reservedMessage(const QString &reason, const QString &spaceTail, const QString &otherTail)
{
    return QStringLiteral("Invalid name. Change ") + reason
        + (reason.contains(QStringLiteral("' '")) ? spaceTail : otherTail);
}

} // namespace

// The tests run in a fixed order, and the first one that fails decides the message and the focused
// field. The user id is checked first (reserved names, script values, empty, length 6 to 63,
// spaces), then the password, and the confirmation last. The confirmation is compared without
// case, as the record stores both values lower-cased: "secret1" confirmed as "SECRET1" passes. A
// mismatch puts the focus on the password, not on the confirmation.
AccessEntryRefusal accessEntryRefusal(const QString &user, const QString &pw, const QString &confirm)
{
    using F = AccessEntryRefusal;
    QString reason;
    // A reserved name names no field, so only the message is shown.
    if (Check_Reserved_Name(user, reason))
        return {reservedMessage(reason, QStringLiteral(" or Cancel the space after the name of User"),
                                QStringLiteral(" or choose another name of User")),
                F::None};
    if (const QString problem = access::accessValueProblem(user); !problem.isEmpty())
        return {problem, F::User};
    if (emptyOrLoneCr(user) || user.size() > 63)
        return {QStringLiteral("Insert a valid name of User"), F::User};
    if (user.contains(QLatin1Char(' ')))
        return {QStringLiteral("Invalid name. Remove the Space between the words"), F::User};
    if (user.size() < 6)
        return {QStringLiteral("Minimum UserID length is 6 characters"), F::User};
    if (pw.size() < 6)
        return {QStringLiteral("Minimum Password length is 6 characters"), F::Password};
    if (Check_Reserved_Name(pw, reason))
        return {reservedMessage(reason, QStringLiteral(" or Cancel the space after the name"),
                                QStringLiteral(" or choose another Password.")),
                F::None};
    if (const QString problem = access::accessValueProblem(pw); !problem.isEmpty())
        return {problem, F::Password};
    if (emptyOrLoneCr(pw) || pw.size() > 63)
        return {QStringLiteral("Insert a valid Password"), F::Password};
    if (pw.contains(QLatin1Char(' ')))
        return {QStringLiteral("Invalid name. Remove the Space between the words"), F::Password};
    // Only an empty confirmation is refused here; a different one is caught by the comparison
    // below.
    if (confirm.isEmpty())
        return {QStringLiteral("Insert all required data"), F::Confirm};
    if (confirm.compare(pw, Qt::CaseInsensitive) != 0)
        return {QStringLiteral("Passwords do not match"), F::Password};
    return {};
}

frmAccesso::frmAccesso(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmAccesso"));
    setWindowTitle(QStringLiteral("Protected Area"));
    createHelpButton(QStringLiteral("Help"));
    setCaptionHelp(kHelp);

    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("UserID *"), Frame1);
    txtUser = new QLineEdit(Frame1);
    Label2 = new QLabel(QStringLiteral("Password *"), Frame1);
    txtPw = new QLineEdit(Frame1);
    txtPw->setEchoMode(QLineEdit::Password);
    Label3 = new QLabel(QStringLiteral("Confirm Password"), Frame1);
    txtConfermaPw = new QLineEdit(Frame1);
    txtConfermaPw->setEchoMode(QLineEdit::Password);
    Label4 = new QLabel(QStringLiteral("* Minimum UserID and Password length is 6 characters"), Frame1);
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtUser, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtPw, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(txtConfermaPw, 2, 1);
    grid->addWidget(Label4, 3, 0, 1, 2);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(Frame1);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    txtUser->setFocus();

    connect(OKButton, &QPushButton::clicked, this, &frmAccesso::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmAccesso::CancelButton_Click);
}

void frmAccesso::OKButton_Click()
{
    // A refusal keeps the dialog open with bConferma unchanged and focuses the field it names, if
    // any.
    const AccessEntryRefusal refusal =
        accessEntryRefusal(txtUser->text(), txtPw->text(), txtConfermaPw->text());
    if (!refusal.message.isEmpty()) {
        MsgBox(refusal.message, mb::OKOnly);
        if (refusal.focus == AccessEntryRefusal::User)
            txtUser->setFocus();
        else if (refusal.focus == AccessEntryRefusal::Password)
            txtPw->setFocus();
        else if (refusal.focus == AccessEntryRefusal::Confirm)
            txtConfermaPw->setFocus();
        return;
    }
    const QString path = access::accessFilePath();
    // Without the file the click does nothing and the dialog stays open.
    if (!access::accessFilePresent(path))
        return;
    try {
        QString text = access::readAccessFile(path);
        QString page;
        // addAccessRecord edits only the text in memory; the file is written below only on Done,
        // so a refused add leaves Access.js as it was. sRisultato is the page NAME the dialog
        // receives.
        switch (access::addAccessRecord(text, txtUser->text(), txtPw->text(), sRisultato, &page)) {
        case access::Outcome::Duplicate:
            MsgBox(QStringLiteral("User and Password already exist and linked to: ") + page
                       + QStringLiteral(" page"),
                   mb::OKOnly);
            return;
        // Any outcome other than Done or Duplicate means the file's data block could not take the
        // record, so the file is reported as damaged.
        case access::Outcome::NoMarkers:
        case access::Outcome::BadCount:
        case access::Outcome::NotFound:
            MsgBox(QStringLiteral("The list of users of the website (media\\img\\Access.js) is "
                                  "damaged: no user can be added to it."),
                   mb::OKOnly | mb::Critical);
            return;
        case access::Outcome::Done:
            break;
        }
        access::writeAccessFile(path, text);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The list of users of the website could not be written: ")
                   + e.description(),
               mb::OKOnly | mb::Critical);
        return;
    }
    // bConferma is set before accept because the menu command reads it after the modal call to
    // learn that the record is in the file.
    bConferma = true;
    accept();
}

void frmAccesso::CancelButton_Click()
{
    // Cancel, Escape and closing the window all clear bConferma, so the caller drops the new page.
    bConfermaOff();
    reject();
}

void frmAccesso::bConfermaOff()
{
    bConferma = false;
}

void mnu_nuova_area_riservata_Click()
{
    MainForm &form = mainForm();
    if (!requireOpenPage())
        return;
    if (isProtectedPageOpen()) {
        MsgBox(kNoLoginInProtectedPage, mb::OKOnly | mb::Exclamation);
        return;
    }
    if (!saveUntilDone())
        return;

    // The chooser leaves bConferma true only when a model was chosen.
    showModelChooser(QStringLiteral("Password-Protected Page"), QStringLiteral("/_HELP/_4_Ins Reserv.htm"));
    if (!bConferma) {
        bConferma = false;
        return;
    }
    // The code goes on only while bConferma stays true, with sRisultato holding the new NAME. The
    // twin's path is built from it: NAME "Club" gives sPercorsoSito + "§_0_Club.htm".
    NUOVA_VIDEATA(true, sRisultato, false, false, QStringLiteral("§_0_"));
    if (!bConferma)
        return;
    const QString name = sRisultato;
    const QString twin = sPercorsoSito + QStringLiteral("§_0_") + name + QStringLiteral(".htm");

    const QString openPath = form.DHTMLEdit1->CurrentDocumentPath();
    const auto dropNewPage = [&] {
        try {
            files::deleteFile(twin);
        } catch (const FileError &) {
            // The new page had no published copy yet; a leftover twin is harmless.
        }
    };
    // The open document's text is read and turned into the login page here, but it is written back
    // only after the dialog succeeds.
    QString testo;
    try {
        testo = files::readAllText(openPath);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be read: ") + e.description(),
               mb::OKOnly | mb::Critical);
        dropNewPage();
        bConferma = false;
        return;
    }
    testo = prepareLoginPage(testo, sPercorsoSito);
    copyAccessScripts(sPercorsoSito);

    {
        frmAccesso dialog(&form);
        dialog.Frame1->setTitle(QStringLiteral("Link to ") + name
                                + QStringLiteral(".htm Password-Protected page"));
        bConferma = false;
        ui().showModal(&dialog, QStringLiteral("frmAccesso"));
    }
    // Without a record, the twin is deleted and the open page is never rewritten.
    if (!bConferma) {
        dropNewPage();
        return;
    }

    writeLoginPage(testo);
    // A non-zero result means the twin did not load. The page is then neither finished nor added
    // to the site tree, although the login page and the record are already written.
    if (form.DHTMLEdit1->LoadDocument(twin) != 0)
        return;
    const QString N = finishNewPage();
    addNewPageNode(N, siteTreePageText(N));
}

} // namespace veld
