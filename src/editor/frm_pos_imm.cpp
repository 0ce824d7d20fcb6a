/*
 * Runs the Image Position dialog, in which the user types a horizontal and a vertical place in
 * pixels. Is_Position_Typing checks each box as the user types, and cmdOK_Click checks both again
 * before storing the texts in the main window's POrizzontale and PVerticale. Cancel, Esc and the
 * close box each end with bConferma false and one Salvataggio_Doc_Cor call. m_closing lets
 * closeEvent know whether OK or Cancel already handled the ending.
 */
#include "editor/frm_pos_imm.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/ui/ui_services.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veld {

// An empty text passes, so the user can clear a box while typing; cmdOK_Click rejects empty boxes
// later.
bool Is_Position_Typing(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The check on unicode() keeps out digits from other scripts that isDigit accepts. The
        // conversion on OK reads only ASCII digits.
        if (c.isDigit() && c.unicode() < 128)
            continue;
        // A "-" is allowed only as the first character, so "-12" passes and "1-2" fails.
        if (i == 0 && c == u'-')
            continue;
        return false;
    }
    return true;
}

Frm_Pos_Imm::Frm_Pos_Imm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Pos_Imm"));
    setWindowTitle(QStringLiteral("Image Position"));
    txtOrizzantale = new QLineEdit(this);
    txtVerticale = new QLineEdit(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    // Without autoDefault, pressing Enter in a box does not press OK or Cancel by itself.
    cmdOK->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    cmdHelp->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Horizontal"), this), 0, 0);
    grid->addWidget(txtOrizzantale, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("pixel"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Vertical"), this), 1, 0);
    grid->addWidget(txtVerticale, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("pixel"), this), 1, 2);
    grid->addWidget(cmdOK, 2, 0);
    grid->addWidget(cmdAnnulla, 2, 1);
    grid->addWidget(cmdHelp, 2, 2);

    connect(cmdOK, &QPushButton::clicked, this, &Frm_Pos_Imm::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Frm_Pos_Imm::cmdAnnulla_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Frm_Pos_Imm::cmdHelp_Click);
    // textEdited fires only for user edits, not for clear() or setText. Emptying the box in
    // txt_Change therefore does not call txt_Change again.
    connect(txtOrizzantale, &QLineEdit::textEdited, this, [this] { txt_Change(txtOrizzantale); });
    connect(txtVerticale, &QLineEdit::textEdited, this, [this] { txt_Change(txtVerticale); });
}

void Frm_Pos_Imm::txt_Change(QLineEdit *box)
{
    if (Is_Position_Typing(box->text()))
        return;
    MsgBox(QStringLiteral("Insert numbers"), mb::OKOnly);
    box->clear();
}

void Frm_Pos_Imm::cmdOK_Click()
{
    const QString h = txtOrizzantale->text().trimmed();
    const QString v = txtVerticale->text().trimmed();
    // Both checks run on trimmed text, so a box holding only spaces counts as empty.
    if (h.isEmpty() || v.isEmpty()) {
        MsgBox(QStringLiteral("Insert values between 0 and 1500"), mb::OKOnly);
        return;
    }
    bool okH = false, okV = false;
    const qlonglong x = h.toLongLong(&okH);
    const qlonglong y = v.toLongLong(&okV);
    if (!okH || !okV) {
        // Only digits get this far; a lone "-" is no number.
        MsgBox(QStringLiteral("Insert numbers"), mb::OKOnly);
        return;
    }
    // The only way to reach a negative value is a leading "-", which the typing check lets
    // through.
    if (x < 0 || y < 0) {
        MsgBox(QStringLiteral("Insert values between 0 and 30000"), mb::OKOnly);
        return;
    }
    // The stored values are the trimmed texts, not the parsed numbers, so "007" is kept as "007".
    if (hasMainForm()) {
        mainForm().POrizzontale = h;
        mainForm().PVerticale = v;
    }
    bConferma = true;
    m_closing = true;
    accept();
}

void Frm_Pos_Imm::cmdAnnulla_Click()
{
    bConferma = false;
    // The page is saved once so that its published copy is current; the answer
    // does not matter here.
    Salvataggio_Doc_Cor();
    m_closing = true;
    reject();
}

void Frm_Pos_Imm::cmdHelp_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Modif Imm POS.htm"),
              QStringLiteral("Help - Image Position"), QStringLiteral("False"));
}

// Esc is routed to cmdAnnulla_Click instead of QDialog's own reject, so the page save still
// happens.
void Frm_Pos_Imm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cmdAnnulla_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Pos_Imm::closeEvent(QCloseEvent *event)
{
    // m_closing is set before accept or reject, so a close that follows OK or Cancel does not save
    // a second time.
    if (!m_closing) {
        bConferma = false;
        Salvataggio_Doc_Cor();
    }
    QDialog::closeEvent(event);
}

} // namespace veld
