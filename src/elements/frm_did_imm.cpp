/*
 * Two dialogs for the selected picture: one edits its caption and one its width and height. The
 * caption dialog writes its text to the main window's pAlt on OK. The size dialog takes two ratios
 * from the size already in the main window. Every edit of a box passes through sizeBoxText, and
 * while "Keep proportions" is ticked the other box is recomputed from the changed one. A flag
 * stops the two boxes' change signals from feeding each other. OK writes the size back to the main
 * window, into the popup fields for "Popup Size" or a popup page; Cancel sets the popup size to
 * "0".
 */
#include "elements/frm_did_imm.h"

#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {
const CaptionHelp kCaptionHelp[] = {
    {"Image Caption", "/_HELP/_6_Ins Text_pag 8_.htm"},
};
const CaptionHelp kSizeHelp[] = {
    {"Image Size", "/_HELP/_6_Modif Imm DIM.htm"},
};
// Shown both when a box's value is cut to 30000 and when OK finds a box under 1.
const QString kSizeRange = QStringLiteral("Insert values between 1 and 30000");

// Two upright links of a chain, joining the width's row to the height's.
QPixmap chainPicture()
{
    QPixmap picture(16, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 96, 96), 2));
    // The two links overlap from y 17 to y 23, so they interlock inside the 16 by 40 picture.
    painter.drawRoundedRect(QRectF(4, 3, 8, 20), 4, 4);
    painter.drawRoundedRect(QRectF(4, 17, 8, 20), 4, 4);
    return picture;
}
} // namespace

Frm_Did_Imm::Frm_Did_Imm(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Did_Imm"));
    setWindowTitle(QStringLiteral("Image Caption"));
    auto *frame = new QGroupBox(QStringLiteral("Text"), this);
    txtDidascalia = new QPlainTextEdit(frame);
    txtDidascalia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(frame))->addWidget(txtDidascalia);
    cmd_Ok = new QPushButton(QStringLiteral("OK"), this);
    cmd_Annulla = new QPushButton(QStringLiteral("Cancel"), this);
    // With neither button auto-default, no button takes Enter, so Enter stays a new line in the
    // text box.
    cmd_Ok->setAutoDefault(false);
    cmd_Annulla->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help Image Caption"));
    setCaptionHelp(kCaptionHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(rightAlignedRow({cmd_Ok, cmd_Annulla, cmdHelp}));
    connect(cmd_Ok, &QPushButton::clicked, this, &Frm_Did_Imm::cmd_Ok_Click);
    connect(cmd_Annulla, &QPushButton::clicked, this, &Frm_Did_Imm::cmd_Annulla_Click);
}

void Frm_Did_Imm::cmd_Ok_Click()
{
    // The box keeps line ends as LF; the page text holds them as CR LF.
    if (hasMainForm())
        mainForm().pAlt = txtDidascalia->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    // Without a main window, OK still confirms but writes no caption anywhere.
    bConferma = true;
    accept();
}

void Frm_Did_Imm::cmd_Annulla_Click()
{
    bConferma = false;
    reject();
}

// Only the close box clears bConferma here; a close that follows OK or Cancel keeps what they set.
void Frm_Did_Imm::Form_QueryUnload(bool closeBox)
{
    if (closeBox)
        bConferma = false;
}

// Keeps every digit and drops everything else, then caps the number. For example, "12a34" gives
// "1234", "40000" gives "30000" with cut set, and "" or "abc" gives "" with cut left false. "0"
// stays "0"; the lower bound is checked only by OK.
QString sizeBoxText(const QString &typed, bool *cut)
{
    if (cut)
        *cut = false;
    QString digits;
    for (QChar c : typed)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits += c;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // A digit run too long for a qlonglong fails to convert but is not empty, so it is cut to
    // 30000 as well.
    if ((ok && value > 30000) || (!ok && !digits.isEmpty())) {
        if (cut)
            *cut = true;
        return QStringLiteral("30000");
    }
    return digits;
}

Frm_Ridim_Imm::Frm_Ridim_Imm(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Ridim_Imm"));
    setWindowTitle(QStringLiteral("Image Size"));
    txtLarghezza = new QLineEdit(this);
    txtAltezza = new QLineEdit(this);
    chkProporzioni = new QCheckBox(QStringLiteral("Keep proportions"), this);
    chkProporzioni->setChecked(true);
    pProporzioni = new QLabel(this);
    pProporzioni->setObjectName(QStringLiteral("pProporzioni"));
    pProporzioni->setPixmap(chainPicture());
    cmd_Ok = new QPushButton(QStringLiteral("OK"), this);
    cmd_Annulla = new QPushButton(QStringLiteral("Cancel"), this);
    cmd_Ok->setDefault(true);
    cmd_Annulla->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help Image Size"));
    setCaptionHelp(kSizeHelp);
    // The ratios come from the size the caller put into the main window.
    if (hasMainForm()) {
        const double w = mainForm().PLarghezza.toDouble();
        const double h = mainForm().PAltezza.toDouble();
        // For example, a width of 200 and a height of 100 give 0.5 height per width and 2 width
        // per height. With both sizes empty, the ratios stay 0 and the box stays ticked, but no
        // box is recomputed.
        if (w > 0 && h > 0) {
            m_heightPerWidth = h / w;
            m_widthPerHeight = w / h;
        } else if (!mainForm().PLarghezza.trimmed().isEmpty() || !mainForm().PAltezza.trimmed().isEmpty()) {
            // A size of 0 gives no proportion to keep.
            chkProporzioni->setChecked(false);
        }
    }
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Width :"), this), 0, 0);
    grid->addWidget(txtLarghezza, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("in pixel"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Height :"), this), 1, 0);
    grid->addWidget(txtAltezza, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("in pixel"), this), 1, 2);
    grid->addWidget(pProporzioni, 0, 3, 2, 1, Qt::AlignCenter);
    grid->addWidget(chkProporzioni, 2, 0, 1, 3);
    grid->addLayout(rightAlignedRow({cmd_Ok, cmd_Annulla, cmdHelp}), 3, 0, 1, 3);
    connect(cmd_Ok, &QPushButton::clicked, this, &Frm_Ridim_Imm::cmd_Ok_Click);
    connect(cmd_Annulla, &QPushButton::clicked, this, &Frm_Ridim_Imm::cmd_Annulla_Click);
    // The chain starts in step with the box, and the connection below keeps it in step afterwards.
    pProporzioni->setVisible(chkProporzioni->isChecked());
    connect(chkProporzioni, &QCheckBox::toggled, pProporzioni, &QWidget::setVisible);
    // textChanged fires for setText as well as for typing, which is why boxChanged guards against
    // re-entry.
    connect(txtLarghezza, &QLineEdit::textChanged, this, &Frm_Ridim_Imm::txtLarghezza_Change);
    connect(txtAltezza, &QLineEdit::textChanged, this, &Frm_Ridim_Imm::txtAltezza_Change);
}

void Frm_Ridim_Imm::boxChanged(QLineEdit *changed, QLineEdit *other, double ratio)
{
    // Setting the other box's text emits its textChanged and comes straight back here. The flag
    // makes that nested call return, so one edit changes each box at most once.
    if (m_adjusting)
        return;
    m_adjusting = true;
    bool cut = false;
    const QString kept = sizeBoxText(changed->text(), &cut);
    // The text is written back only when filtering changed it, so a clean value causes no second
    // change signal.
    if (kept != changed->text())
        changed->setText(kept);
    if (cut)
        MsgBox(kSizeRange, mb::OKOnly);
    // Emptying one box empties the other. Otherwise, for example, a width of 150 with a ratio of
    // 0.75 gives 112.5, which rounds to 112. The result also passes through sizeBoxText, so it is
    // capped at 30000.
    if (chkProporzioni->isChecked() && kept.isEmpty())
        other->clear();
    else if (chkProporzioni->isChecked() && ratio > 0)
        // Halves go to the even neighbour.
        other->setText(sizeBoxText(QString::number(qint64(std::nearbyint(kept.toDouble() * ratio)))));
    m_adjusting = false;
}

void Frm_Ridim_Imm::txtLarghezza_Change()
{
    boxChanged(txtLarghezza, txtAltezza, m_heightPerWidth);
}

void Frm_Ridim_Imm::txtAltezza_Change()
{
    boxChanged(txtAltezza, txtLarghezza, m_widthPerHeight);
}

void Frm_Ridim_Imm::cmd_Ok_Click()
{
    const QString w = txtLarghezza->text().trimmed();
    const QString h = txtAltezza->text().trimmed();
    // The boxes hold only digits. An empty box converts to 0 and fails this check along with "0".
    if (w.toLongLong() < 1 || h.toLongLong() < 1) {
        MsgBox(kSizeRange, mb::OKOnly);
        return;
    }
    if (hasMainForm()) {
        MainForm &form = mainForm();
        // The window title decides whether the popup size or the picture size is written.
        if (windowTitle() == QStringLiteral("Popup Size")) {
            form.PLarghezzaPop = w;
            form.PAltezzaPop = h;
        } else {
            form.PLarghezza = w;
            form.PAltezza = h;
            // On a popup page the size also becomes the popup's size.
            if (form.StatusBar1->panelText(4).endsWith(QStringLiteral("[popup]"))) {
                form.PLarghezzaPop = w;
                form.PAltezzaPop = h;
            }
        }
    }
    bConferma = true;
    accept();
}

void Frm_Ridim_Imm::cmd_Annulla_Click()
{
    bConferma = false;
    if (hasMainForm()) {
        // Cancel sets the popup size to "0" whatever the dialog's title.
        mainForm().PLarghezzaPop = QStringLiteral("0");
        mainForm().PAltezzaPop = QStringLiteral("0");
    }
    reject();
}

void Frm_Ridim_Imm::Form_QueryUnload(bool closeBox)
{
    // The close box counts as Cancel, so it also sets the popup size to "0".
    if (closeBox)
        cmd_Annulla_Click();
}

} // namespace veld
