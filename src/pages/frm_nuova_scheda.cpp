/*
 * Checks the name typed in the page name dialog and returns it. pageNameRefusal tests, in this
 * order, the length, clashes with files of the website folder and the reserved-name rules, and
 * stops at the first refusal; pageNameAnswer cuts the extension from an accepted name. The dialog
 * answers through the shared bConferma and sRisultato, and every way out of it sets both.
 */
#include "pages/frm_nuova_scheda.h"

#include "common/name_rules.h"
#include "common/shared_state.h"
#include "platform/files/win_files.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const QString kLengthMessage =
    QStringLiteral("Choose a name with at least 3 characters and maximum 63");
const QString kInUseMessage = QStringLiteral(
    "Invalid page name. Do not type words used in the name of other pages of the Website.");

const CaptionHelp kHelp[] = {
    {"Rename Page", "/_HELP/_6_Info Argumen.htm"},
    {"Name of Interface Model", "/_HELP/_6_File Save Interface.htm"},
};

} // namespace

QString pageNameRefusal(const QString &name, const QStringList &folderFiles)
{
    // Length is counted in UTF-16 units and must be 3 to 63; the line edit also caps input at 63.
    if (name.size() < 3 || name.size() > 63)
        return kLengthMessage;
    for (const QString &file : folderFiles) {
        QString rest = file;
        // Markers and the extension are stripped before comparing, so 'Home.htm' becomes 'Home'. A
        // model file such as '_§_5_Shop_card.htm' reduces to '__5_Shop_card' and is skipped, so
        // model names never block a page name.
        for (const char *part : {"§", "_4_", "_y_", ".htm"})
            rest.remove(QString::fromUtf8(part));
        if (rest.contains(QStringLiteral("_card")))
            continue;
        // A name is refused when any file name contains it anywhere, case aside: 'ome' clashes
        // with 'Home.htm'.
        if (file.contains(name, Qt::CaseInsensitive)
            || rest.compare(name, Qt::CaseInsensitive) == 0)
            return kInUseMessage;
    }
    return reservedNameRefusal(name);
}

QString reservedNameRefusal(const QString &name)
{
    QString reason;
    if (Check_Reserved_Name(name, reason)) {
        // When the reason mentions a space, the message ends with the hint to remove the space
        // after the name; other reasons suggest another name.
        return QStringLiteral("Invalid name. Change ") + reason
            + (reason.contains(QStringLiteral("' '"))
                   ? QStringLiteral(" or Cancel the space after the name")
                   : QStringLiteral(" or choose another name."));
    }
    return {};
}

QString pageNameAnswer(const QString &name)
{
    // '.htm' is tested first; 'About.html' does not end with it, so it reaches the second test and
    // gives 'About'.
    if (name.endsWith(QStringLiteral(".htm")))
        return name.left(name.size() - 4);
    if (name.endsWith(QStringLiteral(".html")))
        return name.left(name.size() - 5);
    return name;
}

Frm_Nuova_Scheda::Frm_Nuova_Scheda(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Nuova_Scheda"));
    setWindowTitle(QStringLiteral("New Page"));

    createHelpButton(QStringLiteral("Rename Page"));
    setCaptionHelp(kHelp);
    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("Name:"), Frame1);
    Text1 = new QLineEdit(Frame1);
    Text1->setMaxLength(63);
    auto *frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1, 1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(Frame1);
    layout->addLayout(rightAlignedRow({OKButton, CancelButton}));
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    // Typing goes to the name at once: with the "?" button first in the tab order
    // the dialog would otherwise hand the focus to its default button.
    Text1->setFocus();

    connect(OKButton, &QPushButton::clicked, this, &Frm_Nuova_Scheda::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Nuova_Scheda::CancelButton_Click);
}

void Frm_Nuova_Scheda::OKButton_Click()
{
    const QString name = Text1->text();
    const QString folder = files::withBackslash(sPercorsoSito);
    const QString refusal = pageNameRefusal(name, files::list(folder));
    if (!refusal.isEmpty()) {
        MsgBox(refusal, mb::OKOnly);
        // Only the length message returns the focus to the name box.
        if (refusal == kLengthMessage)
            Text1->setFocus();
        return;
    }
    bConferma = true;
    sRisultato = pageNameAnswer(name);
    unload(false);
}

void Frm_Nuova_Scheda::CancelButton_Click()
{
    bConferma = false;
    sRisultato.clear();
    unload(false);
}

void Frm_Nuova_Scheda::Form_QueryUnload(bool)
{
    bConferma = false;
    sRisultato.clear();
    QDialog::done(QDialog::Rejected);
}

void Frm_Nuova_Scheda::unload(bool closeBox)
{
    // An empty answer counts as a cancel, so bConferma is never left true with an empty
    // sRisultato.
    if (closeBox || sRisultato.isEmpty()) {
        bConferma = false;
        sRisultato.clear();
    }
    QDialog::done(bConferma ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace veld
