/*
 * Asks how a photo show runs (on a timer or stepped by the user, how long an image stays and how
 * long a fade lasts) and leaves the choice as one text in sRisultato. The two ticks act as a pair:
 * clicking or tabbing onto either runs its handler, which clears the other and enables the image
 * duration only with the automatic tick. Typing is checked by refuseDigits; OK hands all four
 * inputs to checkPhotoShowOptions, writes back its durata and either shows the refusal or stores
 * the result.
 */
#include "elements/frm_scelta_slide.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {
    {"Photo-Show Options", "/_HELP/_6_Ins SlideShow_pag 4_.htm"},
};

// A duration box holds at most this many digits, so every value is a whole
// number far inside the range the page's timer takes.
constexpr int kDurationDigits = 5;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The box's whole number; an empty box counts as -1 (below every minimum).
qint64 durationOf(const QString &text)
{
    // Reads only ASCII digits and caps at 999,999,999 before a further digit could overflow; "12"
    // gives 12, "1a" and "" give -1.
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + c.digitValue();
        if (value > 999'999'999)
            return 999'999'999; // no wrap-around, whatever the caller typed
    }
    return value;
}

} // namespace

PhotoShowOptionsAnswer checkPhotoShowOptions(bool automatico, bool interattivo,
                                                const QString &durata, const QString &incrociata)
{
    PhotoShowOptionsAnswer answer;
    answer.durata = durata;
    // The image duration is checked even when the automatic tick is off and its box disabled.
    if (durationOf(durata) < 3) {
        answer.refusal = QStringLiteral("Insert a duration of at least 3 seconds");
        answer.emptied = PhotoShowOptionsAnswer::Durata;
        return answer;
    }
    if (durationOf(incrociata) < 2) {
        answer.refusal = QStringLiteral("Insert a fading duration of at least 2 seconds");
        answer.emptied = PhotoShowOptionsAnswer::Incrociata;
        return answer;
    }
    // An image never lasts less than its fade: durata "3" with incrociata "4" makes answer.durata
    // "4", which OKButton_Click writes back into the box even when the tick check below then
    // refuses.
    if (durationOf(durata) < durationOf(incrociata))
        answer.durata = incrociata;
    if (!automatico && !interattivo) {
        answer.refusal = QStringLiteral("Select 'Automatic Photo Show' or 'Photo Show'");
        return answer;
    }
    // With only the automatic tick, durata "5" and incrociata "3" give "-T=5-INCRO=3"; with both
    // ticks, "Interattivo-T=5-INCRO=3".
    answer.result = (interattivo ? QStringLiteral("Interattivo") : QString())
        + (automatico ? QStringLiteral("-T=") : QString()) + answer.durata + QStringLiteral("-INCRO=")
        + incrociata;
    return answer;
}

Frm_Scelta_Slide::Frm_Scelta_Slide(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Scelta_Slide"));
    setWindowTitle(QStringLiteral("Photo-Show Options"));

    Automatico = new QCheckBox(QStringLiteral("Automatic Photo Show"), this);
    Automatico->setChecked(true);
    Label_Durata = new QLabel(QStringLiteral("Image Duration (sec)"), this);
    durata = new QLineEdit(QStringLiteral("5"), this);
    durata->setMaxLength(kDurationDigits);
    Interattivo = new QCheckBox(QStringLiteral("Photo Show"), this);
    labelIncrociata = new QLabel(QStringLiteral("Fading Duration (sec)"), this);
    incrociata = new QLineEdit(QStringLiteral("3"), this);
    incrociata->setMaxLength(kDurationDigits);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    createHelpButton(QStringLiteral("Help Slide-Show Options"));
    setCaptionHelp(kHelp);
    cmdHelp->setAutoDefault(false);
    CancelButton->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(Automatico, 0, 0, 1, 2);
    grid->addWidget(Label_Durata, 1, 0);
    grid->addWidget(durata, 1, 1);
    grid->addWidget(Interattivo, 2, 0, 1, 2);
    grid->addWidget(labelIncrociata, 3, 0);
    grid->addWidget(incrociata, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addLayout(grid);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    // The width is at least 320 pixels and the height what the layout needs; the window cannot be
    // resized.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    setTabOrder(Automatico, durata);
    setTabOrder(durata, Interattivo);
    setTabOrder(Interattivo, incrociata);
    setTabOrder(incrociata, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, cmdHelp);
    durata->setFocus();

    // The filters run the tick handlers on focus, so tabbing onto a tick acts like clicking it
    // without changing its own state.
    Automatico->installEventFilter(this);
    Interattivo->installEventFilter(this);
    connect(Automatico, &QCheckBox::clicked, this, &Frm_Scelta_Slide::Automatico_Click);
    connect(Interattivo, &QCheckBox::clicked, this, &Frm_Scelta_Slide::Interattivo_Click);
    // textEdited fires only for the user's edits, so the setText in OKButton_Click and the clear
    // in emptyAndFocus do not come back here.
    connect(durata, &QLineEdit::textEdited, this, &Frm_Scelta_Slide::durata_Change);
    connect(incrociata, &QLineEdit::textEdited, this, &Frm_Scelta_Slide::incrociata_Change);
    connect(OKButton, &QPushButton::clicked, this, &Frm_Scelta_Slide::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Scelta_Slide::CancelButton_Click);
}

void Frm_Scelta_Slide::Automatico_Click()
{
    enableDuration();
    // clicked comes after the toggle, so enableDuration sees the new state; unticking Automatico
    // leaves both ticks off, and OK then refuses.
    Interattivo->setChecked(false);
}

void Frm_Scelta_Slide::Interattivo_Click()
{
    // Clearing the automatic show disables its duration; the interactive tick stays.
    Automatico->setChecked(false);
    enableDuration();
}

void Frm_Scelta_Slide::enableDuration()
{
    const bool ticked = Automatico->isChecked();
    Label_Durata->setEnabled(ticked);
    durata->setEnabled(ticked);
}

void Frm_Scelta_Slide::durata_Change()
{
    refuseDigits(durata);
}

void Frm_Scelta_Slide::incrociata_Change()
{
    refuseDigits(incrociata);
}

void Frm_Scelta_Slide::refuseDigits(QLineEdit *box)
{
    // Any character but a digit, a blank included, empties the whole box, not just the new
    // character.
    for (QChar c : box->text()) {
        if (!isAsciiDigit(c)) {
            MsgBox(QStringLiteral("Insert numbers"));
            emptyAndFocus(box);
            return;
        }
    }
}

void Frm_Scelta_Slide::emptyAndFocus(QLineEdit *box)
{
    box->clear();
    // A disabled box never takes the focus.
    if (box->isEnabled())
        box->setFocus();
}

void Frm_Scelta_Slide::OKButton_Click()
{
    const PhotoShowOptionsAnswer answer = checkPhotoShowOptions(
        Automatico->isChecked(), Interattivo->isChecked(), durata->text(), incrociata->text());
    durata->setText(answer.durata);
    if (!answer.refusal.isEmpty()) {
        MsgBox(answer.refusal);
        if (answer.emptied == PhotoShowOptionsAnswer::Durata)
            emptyAndFocus(durata);
        else if (answer.emptied == PhotoShowOptionsAnswer::Incrociata)
            emptyAndFocus(incrociata);
        return;
    }
    sRisultato = answer.result;
    // The automatic tick is also kept in the main window when there is one.
    if (hasMainForm())
        mainForm().bSlideAutomatico = Automatico->isChecked();
    QDialog::done(QDialog::Accepted);
}

void Frm_Scelta_Slide::CancelButton_Click()
{
    bConferma = false;
    sRisultato.clear();
    // Cancel clears the answer just as the close box does through Form_QueryUnload.
    QDialog::done(QDialog::Rejected);
}

bool Frm_Scelta_Slide::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == Automatico)
            Automatico_Click();
        else if (watched == Interattivo)
            Interattivo_Click();
    }
    return VeldDialog::eventFilter(watched, event);
}

void Frm_Scelta_Slide::Form_QueryUnload(bool)
{
    bConferma = false;
    sRisultato.clear();
}

} // namespace veld
