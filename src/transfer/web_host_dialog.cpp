/*
 * Edits the stored web space account: the constructor fills the boxes from
 * WebSpaceAccount::fromSettings, typed turns the boxes into an account on top of that stored copy,
 * and the buttons test or save it. A test puts the account's port and security onto Inet1, then
 * asks stack to log in and list the folder; while m_testing is set the stack's progress text shows
 * in lblResult, and connectFinished ends the test in testEnded. Save applies the same checks as
 * the test, writes through saveWebSpaceAccount and sets bSaved before accepting; Cancel only
 * rejects.
 */
#include "transfer/web_host_dialog.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/ui/ui_services.h"
#include "platform/views/dialog_wiring.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

WebHostDialog::WebHostDialog(QWidget *parent)
    : VeldDialog(parent)
    , m_stored(WebSpaceAccount::fromSettings())
{
    setWindowTitle(QStringLiteral("Your Web Host"));
    txtHost = new QLineEdit(m_stored.host, this);
    txtHost->setPlaceholderText(QStringLiteral("ftp.example.com"));
    txtPort = new QLineEdit(QString::number(m_stored.port), this);
    txtUser = new QLineEdit(m_stored.user, this);
    txtPassword = new QLineEdit(m_stored.password, this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtFolder = new QLineEdit(m_stored.folder, this);
    txtFolder->setPlaceholderText(QStringLiteral("empty: the folder you log in to"));
    chkPlain = new QCheckBox(QStringLiteral("Plain FTP, not encrypted"), this);
    chkPlain->setChecked(m_stored.plain);
    lblPlainWarning = new QLabel(QStringLiteral("Without encryption your password and your files travel over the "
                                                "Internet in clear, readable by anyone on the way."),
                                 this);
    lblPlainWarning->setWordWrap(true);
    lblPlainWarning->setStyleSheet(QStringLiteral("color: red"));
    txtCaFile = new QLineEdit(m_stored.caFile, this);
    txtCaFile->setPlaceholderText(QStringLiteral("optional: the certificate of a server with its own"));
    cmdBrowseCaFile = new QPushButton(QStringLiteral("Browse..."), this);
    // Starts with why the stored password could not be read, if it could not, so the user sees it
    // before typing a new one.
    lblResult = new QLabel(m_stored.passwordRefusal, this);
    lblResult->setWordWrap(true);
    lblResult->setTextFormat(Qt::PlainText);
    cmdTest = new QPushButton(QStringLiteral("Test Connection"), this);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    createHelpButton(QStringLiteral("Help - Publish on the Internet"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Host"), txtHost);
    form->addRow(QStringLiteral("Port"), txtPort);
    form->addRow(QStringLiteral("User name"), txtUser);
    form->addRow(QStringLiteral("Password"), txtPassword);
    form->addRow(QStringLiteral("Folder of the website"), txtFolder);
    form->addRow(QString(), chkPlain);
    form->addRow(QString(), lblPlainWarning);
    auto *caFile = new QHBoxLayout;
    caFile->addWidget(txtCaFile, 1);
    caFile->addWidget(cmdBrowseCaFile);
    form->addRow(QStringLiteral("CA file"), caFile);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addLayout(form);
    layout->addWidget(lblResult);
    layout->addLayout(rightAlignedRow({cmdTest, cmdSave, cmdCancel}));
    // The window takes the size its texts need, growing with the warning and the
    // test's answer and shrinking again without them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Called once directly so the warning's visibility matches the loaded setting before any
    // toggle.
    chkPlain_Click();

    connect(chkPlain, &QCheckBox::toggled, this, &WebHostDialog::chkPlain_Click);
    connect(cmdBrowseCaFile, &QPushButton::clicked, this, &WebHostDialog::cmdBrowseCaFile_Click);
    connect(cmdTest, &QPushButton::clicked, this, &WebHostDialog::cmdTest_Click);
    connect(cmdSave, &QPushButton::clicked, this, &WebHostDialog::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &WebHostDialog::cmdCancel_Click);
    // Progress text from the stack reaches lblResult only while a test started here is running.
    connect(&stack, &FtpCommandStack::changed, this, [this] {
        if (m_testing)
            lblResult->setText(stack.shownInfo());
    });
    connect(&stack, &FtpCommandStack::connectFinished, this, &WebHostDialog::testEnded);
}

WebSpaceAccount WebHostDialog::typed() const
{
    // Starts from the stored account so fields without a box, such as subDomain, keep their stored
    // values.
    WebSpaceAccount a = m_stored;
    a.host = txtHost->text().trimmed();
    if (a.host.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        a.host = a.host.mid(6);
    while (a.host.endsWith(u'/'))
        a.host.chop(1);
    // Text that is not a number gives 0 here; the typed port text itself is checked separately by
    // webSpaceAccountProblem.
    a.port = txtPort->text().trimmed().toInt();
    a.user = txtUser->text().trimmed();
    // The password is not trimmed: blanks at its ends are kept as part of it.
    a.password = txtPassword->text();
    a.folder = txtFolder->text().trimmed();
    a.plain = chkPlain->isChecked();
    a.caFile = txtCaFile->text().trimmed();
    // The typed account carries no refusal left over from reading the stored password.
    a.passwordRefusal.clear();
    return a;
}

void WebHostDialog::chkPlain_Click()
{
    lblPlainWarning->setVisible(chkPlain->isChecked());
}

void WebHostDialog::cmdBrowseCaFile_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("CA file");
    request.filter = QStringLiteral("Certificates (*.pem;*.crt;*.cer)|*.pem;*.crt;*.cer|All files (*.*)|*.*");
    const QString current = txtCaFile->text().trimmed();
    if (!current.isEmpty())
        request.initialFolder = drives::toWindowsPath(QFileInfo(current).absolutePath());
    const QString chosen = ui().openFile(request);
    if (chosen.isEmpty())
        return;
    try {
        // A FileError here leaves the box with its previous text and tells the user why the chosen
        // file was refused.
        txtCaFile->setText(drives::toHostPath(chosen));
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The file \"") + chosen + QStringLiteral("\" cannot be used: ") + e.description(),
               mb::Exclamation | mb::OKOnly);
    }
}

void WebHostDialog::cmdTest_Click()
{
    // A click while the stack is still busy does nothing.
    if (stack.Is_Busy())
        return;
    const WebSpaceAccount a = typed();
    const QString problem = webSpaceAccountProblem(a, txtPort->text());
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::Exclamation | mb::OKOnly);
        return;
    }
    // Port and security go onto Inet1 first, because connetti takes only host, user, password and
    // folder.
    Inet1.setRemotePort(a.port);
    a.applyTo(Inet1);
    // The button stays disabled until testEnded re-enables it.
    cmdTest->setEnabled(false);
    m_testing = true;
    lblResult->setText(QStringLiteral("Testing the connection..."));
    stack.connetti(a.host, a.user, a.password, a.folder);
}

void WebHostDialog::testEnded(bool ok)
{
    m_testing = false;
    cmdTest->setEnabled(true);
    // The boxes are read again, so the message names the host and folder as they read when the
    // test ends.
    const WebSpaceAccount a = typed();
    QString said;
    if (ok) {
        const QString folder = a.folder.isEmpty() ? QStringLiteral("the login folder")
                                                  : QStringLiteral("the folder \"") + a.folder + u'"';
        said = QStringLiteral("The connection works: logged in to ") + a.host + QStringLiteral(" and listed ")
             + folder + QStringLiteral(" (%1 entries). ").arg(stack.Remoto.size())
             + (a.plain ? QStringLiteral("The connection is not encrypted.")
                        : QStringLiteral("The connection is encrypted (TLS)."));
        // Only a successful test disconnects here.
        stack.Disconnect();
    } else {
        said = QStringLiteral("The connection test failed. ")
             + (stack.Cause.isEmpty() ? stack.Info : stack.Cause);
    }
    lblResult->setText(said);
    MsgBox(said, (ok ? mb::Information : mb::Exclamation) | mb::OKOnly);
}

void WebHostDialog::cmdSave_Click()
{
    const WebSpaceAccount a = typed();
    // saveWebSpaceAccount runs only when the checks find no problem, and either message keeps the
    // dialog open with nothing saved.
    QString problem = webSpaceAccountProblem(a, txtPort->text());
    if (problem.isEmpty())
        problem = saveWebSpaceAccount(a);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::Exclamation | mb::OKOnly);
        return;
    }
    bSaved = true;
    accept();
}

void WebHostDialog::cmdCancel_Click()
{
    reject();
}

void WebHostDialog::cmdHelp_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Send Web.htm"), QStringLiteral("Help - Publish on the Internet"),
              QStringLiteral("False"));
}

} // namespace veld
