#include "pages/frm_page_no_link.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "platform/ui/dialog_wiring.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

frm_Page_No_Link::frm_Page_No_Link(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_Page_No_Link"));
    setWindowTitle(QStringLiteral("List of Pages to Link"));

    cmdHelp = New_Help_Button(this, QStringLiteral("Guida Elenco delle Pagine"));
    QFont bold = cmdHelp->font();
    bold.setBold(true);
    cmdHelp->setFont(bold);
    cmdHelp->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("The following pages do not seem linked and are not reachable "
                                       "from any page in the project.               Therefore, it "
                                       "seems necessary to create a link to the following pages. "
                                       "Create now?"),
                        this);
    Label2->setWordWrap(true);
    Label2->setFont(QFont(QStringLiteral("Arial"), 9));
    lstElenco = new QListWidget(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Ignore"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(Right_Aligned_Row({cmdHelp}));
    layout->addWidget(Label2);
    layout->addWidget(lstElenco, 1);
    layout->addLayout(Right_Aligned_Row({OKButton, CancelButton}));
    setFixedSize(322, 367);

    connect(OKButton, &QPushButton::clicked, this, &frm_Page_No_Link::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_Page_No_Link::CancelButton_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frm_Page_No_Link::cmdHelp_Click);
}

void frm_Page_No_Link::AddItem(const QString &name)
{
    // A list widget's own sorting puts every capital before the small letters.
    int at = lstElenco->count();
    while (at > 0) {
        const QString before = lstElenco->item(at - 1)->text();
        const int order = before.compare(name, Qt::CaseInsensitive);
        if (order < 0 || (order == 0 && before.compare(name) <= 0))
            break;
        --at;
    }
    lstElenco->insertItem(at, name);
}

void frm_Page_No_Link::OKButton_Click()
{
    bConferma = true;
    QDialog::done(QDialog::Accepted);
}

void frm_Page_No_Link::CancelButton_Click()
{
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
    QDialog::done(QDialog::Rejected);
}

void frm_Page_No_Link::cmdHelp_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"),
              QStringLiteral("Help - List of Pages to Link"), QStringLiteral("False"));
}

void frm_Page_No_Link::cmdHelp_MouseMove()
{
    cmdHelp->setToolTip(QStringLiteral("Help List of Pages to Link"));
}

void frm_Page_No_Link::Form_KeyDown(int KeyCode)
{
    if (KeyCode == 27) {
        bConferma = false;
        QDialog::done(QDialog::Rejected);
    } else if (KeyCode == 112) {
        cmdHelp_Click();
    }
}

void frm_Page_No_Link::keyPressEvent(QKeyEvent *event)
{
    if (const int code = Dialog_Key_Code(event))
        Form_KeyDown(code);
    else
        QDialog::keyPressEvent(event);
}

bool frm_Page_No_Link::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdHelp && event->type() == QEvent::Enter)
        cmdHelp_MouseMove();
    return QDialog::eventFilter(watched, event);
}

void frm_Page_No_Link::closeEvent(QCloseEvent *event)
{
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
    event->accept();
    QDialog::done(QDialog::Rejected);
}

} // namespace veld
