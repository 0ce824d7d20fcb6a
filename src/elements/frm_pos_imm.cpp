/*
 * Asks for the left and top of a page element in pixels and leaves them in the main window for the
 * caller. Each box is checked while typing by isPositionTyping through txt_Change, and both again
 * on OK by positionRefusal; only then are the texts copied and bConferma set. Ask_Element_Position
 * builds the dialog, fills its caption and boxes and shows it.
 */
#include "elements/frm_pos_imm.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace veld {

// Checks character by character: "" and "-" pass, as do "-12" and "40"; "1-2" and "4 0" fail, and
// only the ASCII digits 0 to 9 count.
bool isPositionTyping(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9')
            continue;
        if (i == 0 && c == u'-')
            continue;
        return false;
    }
    return true;
}

QString positionRefusal(const QString &horizontal, const QString &vertical)
{
    const QString h = horizontal.trimmed();
    const QString v = vertical.trimmed();
    if (h.isEmpty() || v.isEmpty())
        return QStringLiteral("Insert values between 0 and 1500");
    bool okH = false, okV = false;
    // The trimmed texts are parsed, so " 12 " counts as 12; "10" with "-5" parses but gets the
    // second refusal.
    const qlonglong x = h.toLongLong(&okH);
    const qlonglong y = v.toLongLong(&okV);
    // A lone "-" is no number; neither is a value too long for any page.
    if (!okH || !okV || x < 0 || y < 0)
        return QStringLiteral("Insert values between 0 and 30000");
    return {};
}

Frm_Pos_Imm::Frm_Pos_Imm(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Pos_Imm"));
    setWindowTitle(QStringLiteral("Image Position"));
    auto *frame = new QGroupBox(QStringLiteral("Position"), this);
    txtOrizzantale = new QLineEdit(frame);
    txtVerticale = new QLineEdit(frame);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Horizontal :"), frame), 0, 0);
    grid->addWidget(txtOrizzantale, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("in pixel"), frame), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Vertical :"), frame), 1, 0);
    grid->addWidget(txtVerticale, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("in pixel"), frame), 1, 2);

    cmd_Ok = new QPushButton(QStringLiteral("OK"), this);
    cmd_Annulla = new QPushButton(QStringLiteral("Cancel"), this);
    cmd_Ok->setDefault(true);
    cmd_Annulla->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help Image Position"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(rightAlignedRow({cmd_Ok, cmd_Annulla, cmdHelp}));

    connect(cmd_Ok, &QPushButton::clicked, this, &Frm_Pos_Imm::cmd_Ok_Click);
    connect(cmd_Annulla, &QPushButton::clicked, this, &Frm_Pos_Imm::cmd_Annulla_Click);
    // textChanged also fires for setText and clear, so prefilled values go through the same check,
    // and the clear inside txt_Change comes back here with "", which passes.
    connect(txtOrizzantale, &QLineEdit::textChanged, this, [this] { txt_Change(txtOrizzantale); });
    connect(txtVerticale, &QLineEdit::textChanged, this, [this] { txt_Change(txtVerticale); });
    txtOrizzantale->installEventFilter(this);
    txtVerticale->installEventFilter(this);
}

void Frm_Pos_Imm::txt_Change(QLineEdit *box)
{
    if (isPositionTyping(box->text()))
        return;
    MsgBox(QStringLiteral("Insert numbers"), mb::OKOnly);
    box->clear();
    box->setFocus();
}

void Frm_Pos_Imm::cmd_Ok_Click()
{
    const QString refusal = positionRefusal(txtOrizzantale->text(), txtVerticale->text());
    if (!refusal.isEmpty()) {
        MsgBox(refusal, mb::OKOnly);
        return;
    }
    // Without a main window the values go nowhere, yet OK still sets bConferma.
    if (hasMainForm()) {
        // The raw box texts are stored, not the trimmed ones.
        mainForm().POrizzontale = txtOrizzantale->text();
        mainForm().PVerticale = txtVerticale->text();
    }
    bConferma = true;
    accept();
}

void Frm_Pos_Imm::cmd_Annulla_Click()
{
    bConferma = false;
    // The caller loads the page again: save it first; the answer does not matter.
    Salvataggio_Doc_Cor();
    reject();
}

void Frm_Pos_Imm::cmdHelp_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Modif Imm POS.htm"),
              QStringLiteral("Help - Image Position"), QStringLiteral("False"));
}

void Frm_Pos_Imm::Form_QueryUnload(bool closeBox)
{
    // The program's own close does nothing more.
    if (closeBox)
        cmd_Annulla_Click();
}

bool Frm_Pos_Imm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtOrizzantale || watched == txtVerticale)) {
        // Selected once the focus change has settled, so a click does not undo it.
        auto *box = static_cast<QLineEdit *>(watched);
        // The box is the context object, so the call is dropped if the box is destroyed before it
        // runs.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return VeldDialog::eventFilter(watched, event);
}

void Ask_Element_Position(const QString &caption, const QString &left, const QString &top)
{
    // Built on the stack, so the dialog is gone when this returns; an empty caption keeps "Image
    // Position".
    Frm_Pos_Imm dialog(hasMainForm() ? &mainForm() : nullptr);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.txtOrizzantale->setText(left);
    dialog.txtVerticale->setText(top);
    showAnswerDialog(&dialog, QStringLiteral("Frm_Pos_Imm"));
}

} // namespace veld
