/*
 * Shows the pages reported as unlinked in alphabetical order and asks whether to link them now.
 * The caller fills the list through AddItem, shows the dialog and reads bConferma. OK sets
 * bConferma true. Ignore and the close box set it false and clear sRisultato and sRisultato2,
 * while Esc sets it false and leaves those two as they are.
 */
#include "pages/frm_page_no_link.h"

#include "common/shared_state.h"
#include "platform/views/dialog_wiring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {
    {"List of Pages to Link", "/_HELP/_6_Link Crea.htm"},
};

} // namespace

frm_Page_No_Link::frm_Page_No_Link(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_Page_No_Link"));
    setWindowTitle(QStringLiteral("List of Pages to Link"));

    // Until the pointer first moves over it.
    createHelpButton(QStringLiteral("Guida Elenco delle Pagine"), HelpTip::FollowsCaption);
    setCaptionHelp(kHelp);
    QFont bold = cmdHelp->font();
    bold.setBold(true);
    cmdHelp->setFont(bold);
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
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(Label2);
    layout->addWidget(lstElenco, 1);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    // The size is fixed whatever the size hint, so a long list scrolls instead of growing the
    // window.
    setFixedSize(322, 367);

    connect(OKButton, &QPushButton::clicked, this, &frm_Page_No_Link::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_Page_No_Link::CancelButton_Click);
}

void frm_Page_No_Link::AddItem(const QString &name)
{
    // A list widget's own sorting puts every capital before the small letters.
    int at = lstElenco->count();
    // The loop walks back from the end while the item before sorts after the name. With 'apple'
    // and 'Cherry' listed, 'Banana' passes 'Cherry', stops at 'apple' and lands at row 1. Names
    // that differ only in case put capitals first ('Home' before 'home'), and an exact duplicate
    // goes after the existing one.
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

void frm_Page_No_Link::escapePressed()
{
    bConferma = false;
    QDialog::done(QDialog::Rejected);
}

void frm_Page_No_Link::Form_QueryUnload(bool)
{
    CancelButton_Click();
}

} // namespace veld
