/*
 * Lets the user paste the two button codes of a PayPal cart and turns each non-empty one into a
 * block of the open page through addBlock, with a cart picture name and two numbers for each. The
 * constructor lays out the form and wires the buttons and the two link labels. The links open
 * addresses read from settings, and OK pastes the blocks and then saves the page. Cancel and the
 * Escape key both go through CancelButton_Click.
 */
#include "services/frm_paypal.h"

#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/shell/shell.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"
#include "services/frm_html.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {
const CaptionHelp kCaptionHelp[] = {
    {"E-Commerce with PayPal\u00AE", "/_HELP/_4_e-commerce.htm"},
};

void openSetting(const QString &setting, const QString &what)
{
    const QString address = Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), setting, QString());
    if (!address.startsWith(QStringLiteral("https://")) && !address.startsWith(QStringLiteral("http://"))) {
        MsgBox(QStringLiteral("No web address is set for ") + what + QStringLiteral(" (setting \"") + setting
                   + QStringLiteral("\")."),
               mb::OKOnly | mb::Information);
        return;
    }
    shell().openDocument(address);
}

// The "#" target is never followed: activating the link only emits linkActivated, which the
// constructor connects to the click handlers. The keyboard flag lets the link be reached and
// activated without a mouse.
QLabel *linkLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">click here</a>"), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}
} // namespace

frmPayPal::frmPayPal(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmPayPal"));
    setWindowTitle(QStringLiteral("E-Commerce with PayPal\u00AE"));
    auto *title = new QLabel(QStringLiteral("PayPal\u00AE  Shopping Cart"), this);
    QFont big = title->font();
    big.setPointSize(18);
    title->setFont(big);
    auto *frame1 = new QGroupBox(QStringLiteral("New PayPal\u00AE User"), this);
    Label6 = linkLabel(frame1);
    auto *row1 = new QHBoxLayout(frame1);
    row1->addWidget(new QLabel(QStringLiteral("If you are a new PayPal\u00AE User"), frame1));
    row1->addWidget(Label6);
    row1->addWidget(new QLabel(QStringLiteral("to Sign Up for a PayPal\u00AE Business Account"), frame1));
    auto *frame2 = new QGroupBox(QStringLiteral("PayPal\u00AE Member Log-In"), this);
    Label7 = linkLabel(frame2);
    auto *row2 = new QHBoxLayout(frame2);
    row2->addWidget(new QLabel(QStringLiteral("If you are a registered PayPal\u00AE Business Account Member"), frame2));
    row2->addWidget(Label7);
    row2->addWidget(new QLabel(QStringLiteral("to Log-In"), frame2));
    txtAdd = new QPlainTextEdit(this);
    txtView = new QPlainTextEdit(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OKButton->setDefault(true);
    CancelButton->setAutoDefault(false);
    createHelpButton(QStringLiteral("Help E-Commerce with PayPal"));
    setCaptionHelp(kCaptionHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("to create payment buttons for items you would like to sell"), this));
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addWidget(new QLabel(QStringLiteral("Paste your custom HTML code"), this));
    layout->addWidget(new QLabel(QStringLiteral("Paste \"Add to Cart Button\" Code:"), this));
    layout->addWidget(txtAdd);
    layout->addWidget(new QLabel(QStringLiteral("View Cart Button"), this));
    layout->addWidget(new QLabel(QStringLiteral("Paste \"View Cart Button\" Code:"), this));
    layout->addWidget(txtView);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton, cmdHelp}));
    connect(OKButton, &QPushButton::clicked, this, &frmPayPal::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmPayPal::CancelButton_Click);
    connect(Label6, &QLabel::linkActivated, this, &frmPayPal::Label6_Click);
    connect(Label7, &QLabel::linkActivated, this, &frmPayPal::Label7_Click);
}

void frmPayPal::Label6_Click()
{
    openSetting(kPayPalSignUpSetting, QStringLiteral("signing up with PayPal"));
}

void frmPayPal::Label7_Click()
{
    openSetting(kPayPalButtonsSetting, QStringLiteral("making PayPal buttons"));
}

void frmPayPal::OKButton_Click()
{
    bool pasted = false;
    // Emptiness is judged on the trimmed text, yet addBlock gets the text as pasted. Add-to-cart
    // goes first. If addBlock refuses a block, this returns at once: the dialog stays open, the
    // view-cart code is not tried, and an add-to-cart block already placed stays in the page.
    if (!txtAdd->toPlainText().trimmed().isEmpty()) {
        if (!addBlock(txtAdd->toPlainText(), QStringLiteral("add-to-cart.gif"), QStringLiteral("470"), QStringLiteral("335")))
            return;
        pasted = true;
    }
    if (!txtView->toPlainText().trimmed().isEmpty()) {
        if (!addBlock(txtView->toPlainText(), QStringLiteral("cart.gif"), QStringLiteral("270"), QStringLiteral("235")))
            return;
        pasted = true;
    }
    if (pasted) {
        // Hidden before the save, so the dialog is off the screen while the page is saved. Nothing
        // is saved when both boxes were blank, yet the dialog is still accepted.
        hide();
        Salvataggio_Doc_Cor();
    }
    accept();
}

void frmPayPal::CancelButton_Click()
{
    // The shared confirmation flag is cleared on every cancel, Escape included.
    bConferma = false;
    reject();
}

void mnu_ecommerce_dialog()
{
    frmPayPal dialog(&mainForm());
    // The name given matches the objectName set in the constructor.
    ui().showModal(&dialog, QStringLiteral("frmPayPal"));
}

} // namespace veld
