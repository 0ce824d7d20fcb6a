/*
 * Two modal setup pages, a licence agreement and a notice about the default directory, shown in
 * turn by runAgreementPages. Each page records how it was left in its exit field, and the buttons
 * call done() with that choice. Back on the notice page returns to the agreement page, which is
 * reused and reset, while the notice page is built anew each round. Cancel and the window's close
 * box also clear bInstallazioneAvviata; Escape only sets its own exit value.
 */
#include "setup/frm_contratto.h"

#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"
#include "setup/install_engine.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veld::setup {

namespace {

// CustomizeWindowHint limits the frame to the hints listed, so the pages get a title and a close
// button but no minimise or maximise, and they cannot be resized.
const Qt::WindowFlags kPageFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

const char kLicence[] =
    "VANTOMAR MORVANE VELD 2.0 - USER LICENCE AGREEMENT\n\n"
    "1. You may install and use this program on the computers you use, to make, keep and "
    "publish your own websites.\n\n"
    "2. The websites you make with the program are yours. The pictures, page models and "
    "templates that come with the program may be used in the websites you make with it.\n\n"
    "3. You may not sell or rent the program itself, nor pass it off as your own.\n\n"
    "4. The program is provided as it is, without any warranty. Keep copies of your websites: "
    "the makers are not liable for any loss of data or other damage that comes from its use.\n\n"
    "By choosing \"I Agree\" you accept these terms.";

// Both pages use this title label: bold Arial 18, centred and word-wrapped, with the spacing
// inside the text shaping where it breaks.
QLabel *titleLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("      Installation Program for      Vantomar Morvane VELD"), parent);
    QFont font(QStringLiteral("Arial"), 18, QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The three buttons sit right-aligned in the order Back, Next or OK, then Cancel.
QHBoxLayout *buttonRow(QPushButton *back, QPushButton *next, QPushButton *cancel)
{
    return rightAlignedRow({back, next, cancel});
}

} // namespace

frmContratto::frmContratto(QWidget *parent) : QDialog(parent, kPageFlags)
{
    setObjectName(QStringLiteral("frmContratto"));
    setWindowTitle(QStringLiteral("Vantomar  Morvane VELD"));
    Label1 = titleLabel(this);
    Label3 = new QLabel(
        QStringLiteral("               Before continuing, please read the             Vantomar contract."), this);
    Label3->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    Text1 = new QPlainTextEdit(QString::fromLatin1(kLicence), this);
    Text1->setReadOnly(true);
    Text1->setFont(QFont(QStringLiteral("Arial"), 10));
    Option1 = new QRadioButton(QStringLiteral("I Agree"), this);
    Option2 = new QRadioButton(QStringLiteral("I Do Not Agree"), this);
    cmdIndietro = new QPushButton(QStringLiteral("<  &Back"), this);
    cmdConferma = new QPushButton(QStringLiteral("&Next >"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdConferma->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    // A stretch of 1 gives the licence text all the height the fixed 560 by 460 size leaves over.
    layout->addWidget(Text1, 1);
    layout->addWidget(Option1);
    layout->addWidget(Option2);
    layout->addLayout(buttonRow(cmdIndietro, cmdConferma, cmdAnnulla));
    setFixedSize(560, 460);
    // The page starts with neither choice marked and Next disabled.
    reset();

    connect(Option1, &QRadioButton::clicked, this, &frmContratto::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmContratto::Option2_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &frmContratto::cmdConferma_Click);
    connect(cmdIndietro, &QPushButton::clicked, this, &frmContratto::cmdIndietro_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmContratto::cmdAnnulla_Click);
}

void frmContratto::reset()
{
    // Exclusivity is switched off for a moment because an auto-exclusive radio button that is
    // checked ignores setChecked(false). Without this, the mark from a previous round would stay
    // after Back.
    Option1->setAutoExclusive(false);
    Option1->setChecked(false);
    Option2->setChecked(false);
    Option1->setAutoExclusive(true);
    // Next stays disabled until "I Agree" is clicked again.
    cmdConferma->setEnabled(false);
}

void frmContratto::Option1_Click()
{
    // Agreeing enables Next, focuses it and makes it the default button, so Enter moves on at
    // once.
    if (Option1->isChecked()) {
        cmdConferma->setEnabled(true);
        cmdConferma->setFocus();
        cmdConferma->setDefault(true);
    } else {
        cmdConferma->setEnabled(false);
    }
}

void frmContratto::Option2_Click()
{
    // Choosing "I Do Not Agree" disables Next, so the page can then only be left by Back, Cancel,
    // Escape or the close box.
    if (Option2->isChecked())
        cmdConferma->setEnabled(false);
}

void frmContratto::cmdConferma_Click()
{
    // The page leaves with Next only while the button is enabled, that is after "I Agree" was
    // chosen.
    if (!cmdConferma->isEnabled())
        return;
    exit = PageExit::Next;
    done(QDialog::Accepted);
}

void frmContratto::cmdIndietro_Click()
{
    exit = PageExit::Back;
    done(QDialog::Rejected);
}

void frmContratto::cmdAnnulla_Click()
{
    // Cancel ends the setup run; Back and Escape leave bInstallazioneAvviata as it is.
    bInstallazioneAvviata = false;
    exit = PageExit::Cancel;
    done(QDialog::Rejected);
}

void frmContratto::keyPressEvent(QKeyEvent *event)
{
    // Key code 27 is Escape. It is handled here, so it never reaches QDialog's own reject and
    // records Escape as the exit.
    if (dialogKeyCode(event) == 27) {
        exit = PageExit::Escape;
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmContratto::Form_QueryUnload(bool closeBox)
{
    // Only a spontaneous close, one coming from the window system such as the close box, counts as
    // Cancel. Other closes leave exit unchanged.
    if (closeBox) {
        bInstallazioneAvviata = false;
        exit = PageExit::Cancel;
    }
}

void frmContratto::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload(event->spontaneous());
    QDialog::closeEvent(event);
}

frmContratto2::frmContratto2(QWidget *parent) : QDialog(parent, kPageFlags)
{
    setObjectName(QStringLiteral("frmContratto2"));
    setWindowTitle(QStringLiteral("Vantomar  Morvane VELD"));
    Label1 = titleLabel(this);
    Label5 = new QLabel(QStringLiteral(
        "                               NOTICE                                          When you are "
        "prompted during the installation process for a directory to use for the software, you MUST "
        "use the DEFAULT directory (which will be created as necessary) to successfully install the "
        "product."), this);
    Label5->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    Label5->setStyleSheet(QStringLiteral("color: blue"));
    Label5->setWordWrap(true);
    cmdIndietro = new QPushButton(QStringLiteral("<  &Back"), this);
    cmdConferma = new QPushButton(QStringLiteral("&OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdConferma->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label5, 1);
    layout->addLayout(buttonRow(cmdIndietro, cmdConferma, cmdAnnulla));
    setFixedSize(560, 360);

    connect(cmdConferma, &QPushButton::clicked, this, &frmContratto2::cmdConferma_Click);
    connect(cmdIndietro, &QPushButton::clicked, this, &frmContratto2::cmdIndietro_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmContratto2::cmdAnnulla_Click);
}

void frmContratto2::cmdConferma_Click()
{
    // Confirming the notice is the only step that sets bAccetto; every other way out clears it.
    bAccetto = true;
    exit = PageExit::Next;
    done(QDialog::Accepted);
}

void frmContratto2::cmdIndietro_Click()
{
    bAccetto = false;
    exit = PageExit::Back;
    done(QDialog::Rejected);
}

void frmContratto2::cmdAnnulla_Click()
{
    bInstallazioneAvviata = false;
    bAccetto = false;
    exit = PageExit::Cancel;
    done(QDialog::Rejected);
}

void frmContratto2::keyPressEvent(QKeyEvent *event)
{
    if (dialogKeyCode(event) == 27) {
        bAccetto = false;
        exit = PageExit::Escape;
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmContratto2::Form_QueryUnload(bool closeBox)
{
    if (closeBox) {
        bInstallazioneAvviata = false;
        exit = PageExit::Cancel;
    }
    // bAccetto is cleared on every close, whatever its cause.
    bAccetto = false;
}

void frmContratto2::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload(event->spontaneous());
    QDialog::closeEvent(event);
}

bool runAgreementPages(QWidget *owner)
{
    frmContratto agreement(owner);
    for (;;) {
        // Presetting Escape means a page dismissed without any button that sets exit counts as not
        // accepted.
        agreement.exit = PageExit::Escape;
        ui().showModal(&agreement, QStringLiteral("frmContratto"));
        if (agreement.exit != PageExit::Next)
            return false;
        // Each round shows a new notice page, so nothing from an earlier round carries over.
        frmContratto2 notice(owner);
        ui().showModal(&notice, QStringLiteral("frmContratto2"));
        // Setup goes on only when the notice was confirmed with OK; Back loops to the agreement,
        // and any other exit stops.
        if (notice.exit == PageExit::Next && notice.bAccetto)
            return true;
        if (notice.exit != PageExit::Back)
            return false;
        agreement.reset();
    }
}

} // namespace veld::setup
