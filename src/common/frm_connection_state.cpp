/*
 * Builds two modal notices that list the operations needing an Internet connection, both from the
 * same helpers. addLine adds one styled label per line, addOkButton adds a centred default OK that
 * accepts the dialog, and setNoticeSize turns twip sizes into pixels. Each constructor beeps once
 * its dialog is built. Only the first notice keeps its opening label in Label2, so callers can
 * change that text before showing it.
 */
#include "common/frm_connection_state.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

constexpr int kTwipsPerPixel = 15;

// Each line is a label of its own; points of zero or less keep the default font size, and red
// comes from a style sheet.
QLabel *addLine(QVBoxLayout *layout, const QString &text, bool bold, bool red, int points = 0)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(bold);
    if (points > 0)
        font.setPointSize(points);
    label->setFont(font);
    if (red)
        label->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(label);
    return label;
}

QPushButton *addOkButton(QDialog *dialog, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
    // The click closes the dialog through accept().
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

constexpr Qt::WindowFlags kNoticeFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

void setNoticeSize(QDialog *dialog, int widthTwips, int heightTwips)
{
    dialog->setModal(true);
    // For example, 7005 by 3690 twips gives 467 by 246 pixels, and 7200 by 3030 gives 480 by 202.
    dialog->resize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
}

} // namespace

frmConnectionState::frmConnectionState(QWidget *parent) : VeldDialog(parent, kNoticeFlags)
{
    setWindowTitle(QStringLiteral("Connection State"));
    setNoticeSize(this, 7005, 3690);
    auto *layout = new QVBoxLayout(this);
    // Kept in Label2 so a caller can replace this first line.
    Label2 = addLine(layout, QStringLiteral("Local system is not connected to the Internet."), true,
                     false, 12);
    addLine(layout, QStringLiteral("Please, connect your PC."), true, false, 12);
    addLine(layout, QStringLiteral("NOTICE:"), true, true);
    addLine(layout,
            QStringLiteral("You have to connect to the Internet only during these 5 operations:"),
            true, true);
    for (const char *line : {"1 > Open Morvane Catalog", "2 > Create New Website from Morvane",
                             "3 > The OnLine Automatic-Help", "4 > 'The 3 STEPS' OnLine Wizard",
                             "5 > Publish Your Website on the Internet"})
        addLine(layout, QString::fromLatin1(line), false, false);
    OKButton = addOkButton(this, layout);
    // The beep sounds when the dialog is built, not when it is shown.
    QApplication::beep();
}

void frmConnectionState::OKButton_Click()
{
    accept();
}

frmConnectionState1::frmConnectionState1(QWidget *parent) : VeldDialog(parent, kNoticeFlags)
{
    setWindowTitle(QStringLiteral("Connection Advise"));
    setNoticeSize(this, 7200, 3030);
    auto *layout = new QVBoxLayout(this);
    addLine(layout, QStringLiteral("NOTICE:"), true, true);
    addLine(layout,
            QStringLiteral("You have to connect to the Internet ONLY during these 5 operations:"),
            true, true);
    // The same five operations as the other notice, in another order and without numbers.
    for (const char *line : {"> 'The 3 STEPS' Online Wizard", "> Open Morvane Catalog",
                             "> Create New Website from Morvane", "> The Online Automatic-Help",
                             "> Publish Your Website on the Internet"})
        addLine(layout, QString::fromLatin1(line), false, false);
    OKButton = addOkButton(this, layout);
    QApplication::beep();
}

void frmConnectionState1::OKButton_Click()
{
    accept();
}

} // namespace veld
