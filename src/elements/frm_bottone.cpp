/*
 * Builds the markup for one of three kinds of button, chosen by radio buttons that in turn set two
 * hidden controls: Check1 (ticked means the button with name) and Combo_Bott ("Pulsante Stampa"
 * means the print button). Picking a picture goes through setPicture, which keeps the full path
 * and, for the normal picture, its size plus 4 as W and H. The Link button leaves the target in
 * sRisultato2 and shows its page name. OK checks that everything is there, rechecks the files,
 * copies both pictures into the website and only then writes sRisultato and, for the named button,
 * the text part in sRisultato2.
 */
#include "elements/frm_bottone.h"

#include "common/choose_files.h"
#include "common/editor_html.h"
#include "common/element_ids.h"
#include "common/help.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "elements/element_snippets.h"
#include "elements/picture_check.h"
#include "elements/positioned_elements.h"
#include "platform/files/drive_map.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const QString kRequired = QStringLiteral("Insert all required data.");
const QString kNuovo = QStringLiteral("Nuovo Pulsante");
const QString kStampa = QStringLiteral("Pulsante Stampa");
const CaptionHelp kHelp[] = {{"Active Button", "/_HELP/_6_Ins Button.htm"}};

// The preview frame is 96x48; setPicture scales the chosen picture into it keeping its
// proportions.
QLabel *preview(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(96, 48);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

frm_bottone::frm_bottone(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_bottone"));
    setWindowTitle(QStringLiteral("Active Button"));

    auto *choice = new QGroupBox(QStringLiteral("Button Choice"), this);
    Option1 = new QRadioButton(QStringLiteral("Button with name"), choice);
    option_senza_nome = new QRadioButton(QStringLiteral("Button without name"), choice);
    Option3 = new QRadioButton(QStringLiteral("Print Button"), choice);
    chkHypertext = new QCheckBox(QStringLiteral("Button with hypertext"), choice);
    auto *choiceLayout = new QVBoxLayout(choice);
    for (QWidget *w : std::initializer_list<QWidget *>{Option1, option_senza_nome, Option3, chkHypertext})
        choiceLayout->addWidget(w);

    auto *pictures = new QGroupBox(QStringLiteral("Images Button Choice"), this);
    Check2 = new QPushButton(QStringLiteral("Image"), pictures);
    Icona_Normale = preview(pictures);
    Check3 = new QPushButton(QStringLiteral("Active Image"), pictures);
    Icona_Attiva = preview(pictures);
    cmdPulsanti = new QPushButton(QStringLiteral("Buttons List"), pictures);
    cmdPulsanti->setToolTip(QStringLiteral("Active Buttons List"));
    auto *picLayout = new QGridLayout(pictures);
    picLayout->addWidget(Check2, 0, 0);
    picLayout->addWidget(Icona_Normale, 0, 1);
    picLayout->addWidget(Check3, 1, 0);
    picLayout->addWidget(Icona_Attiva, 1, 1);
    picLayout->addWidget(cmdPulsanti, 2, 0, 1, 2);

    Collega = new QPushButton(QStringLiteral("Link"), this);
    mostra_collegamento = new QLineEdit(this);
    Label1 = new QLabel(QStringLiteral("Insert the Button text :"), this);
    Nome_Tasto = new QLineEdit(this);
    createHelpButton(QStringLiteral("Help Active Button"));
    setCaptionHelp(kHelp);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Check1 and Combo_Bott are never shown; their state is what OK reads to decide which kind of
    // button to build.
    Check1 = new QCheckBox(QStringLiteral("Pulsante con Nome"), this);
    Check1->setVisible(false);
    Combo_Bott = new QComboBox(this);
    Combo_Bott->addItems({kNuovo, kStampa});
    Combo_Bott->setVisible(false);
    // Neither OK nor Cancel is the default or cancel button.
    for (QPushButton *b : {Check2, Check3, cmdPulsanti, Collega, cmdHelp, OKButton, CancelButton})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(cmdHelp, 0, 2, Qt::AlignRight);
    grid->addWidget(choice, 1, 0);
    grid->addWidget(pictures, 1, 1, 1, 2);
    grid->addWidget(Collega, 2, 0);
    grid->addWidget(mostra_collegamento, 2, 1, 1, 2);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(Nome_Tasto, 3, 1, 1, 2);
    grid->addLayout(rightAlignedRow({OKButton, CancelButton}), 4, 0, 1, 3);

    connect(Option1, &QRadioButton::clicked, this, &frm_bottone::Option1_Click);
    connect(option_senza_nome, &QRadioButton::clicked, this, &frm_bottone::option_senza_nome_Click);
    connect(Option3, &QRadioButton::clicked, this, &frm_bottone::Option3_Click);
    connect(Check1, &QCheckBox::clicked, this, &frm_bottone::Check1_Click);
    connect(Check2, &QPushButton::clicked, this, &frm_bottone::Check2_Click);
    connect(Check3, &QPushButton::clicked, this, &frm_bottone::Check3_Click);
    connect(Collega, &QPushButton::clicked, this, &frm_bottone::Collega_Click);
    connect(cmdPulsanti, &QPushButton::clicked, this, &frm_bottone::cmdPulsanti_Click);
    connect(OKButton, &QPushButton::clicked, this, &frm_bottone::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_bottone::CancelButton_Click);

    // Loading: no pictures, no link, the button with name.
    sRisultato2.clear();
    // The same state Option1_Click sets, so OK starts out building a button with name.
    Combo_Bott->setCurrentText(kNuovo);
    Option1->setChecked(true);
    Check1->setChecked(true);
    Nome_Tasto->setEnabled(true);
}

// Turns the name, link and picture controls on or off together; only Option3 turns them off, since
// the print button needs none of them.
void frm_bottone::poni_richieste(bool state)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Check1, Nome_Tasto, Collega, Check2, Check3,
                                                       mostra_collegamento, Label1})
        w->setEnabled(state);
}

// Resets both pictures, the size and the previews, so switching kinds never carries pictures over.
void frm_bottone::clearPictures()
{
    m_normal.clear();
    m_active.clear();
    m_w = m_h = 0;
    Icona_Normale->clear();
    Icona_Attiva->clear();
}

void frm_bottone::Option1_Click()
{
    chkHypertext->setVisible(true);
    poni_richieste(true);
    clearPictures();
    Nome_Tasto->clear();
    // Emptying the box forces a new Link pick, because OK refuses while the box is empty even if
    // sRisultato2 still holds a target.
    mostra_collegamento->clear();
    Check1->setChecked(true);
    Check1_Click();
}

void frm_bottone::option_senza_nome_Click()
{
    chkHypertext->setVisible(false);
    poni_richieste(true);
    Nome_Tasto->setEnabled(false);
    Label1->setEnabled(false);
    Nome_Tasto->clear();
    clearPictures();
    Check1->setChecked(false);
    // Moving the hidden combo off the print button sends OK down the pictures-and-link path;
    // unlike Option1, the shown link is kept.
    Combo_Bott->setCurrentText(kNuovo);
}

void frm_bottone::Option3_Click()
{
    mostra_collegamento->clear();
    chkHypertext->setVisible(false);
    // The hidden combo is what makes OK build the print button; the fixed text in the disabled
    // name box is only shown.
    Combo_Bott->setCurrentText(kStampa);
    poni_richieste(false);
    Nome_Tasto->setText(kStampa);
    clearPictures();
}

void frm_bottone::Check1_Click()
{
    Nome_Tasto->setEnabled(Check1->isChecked());
}

// Each call first empties its slot, so an empty path from a cancelled picker or a faulty file
// leaves no picture; for the normal picture W and H also go back to 0.
void frm_bottone::setPicture(bool normal, const QString &path)
{
    QString &picture = normal ? m_normal : m_active;
    QLabel *icon = normal ? Icona_Normale : Icona_Attiva;
    picture.clear();
    icon->clear();
    if (normal)
        m_w = m_h = 0;
    if (path.isEmpty())
        return;
    // An empty answer from pictureFileProblem means the file can be used; otherwise its text is
    // shown and the slot stays empty.
    const QString problem = pictureFileProblem(path);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::OKOnly | mb::Exclamation);
        return;
    }
    picture = path;
    QImageReader reader(drives::toHostPath(path));
    // The format is read from the file's content, so a picture whose extension does not match its
    // content still loads.
    reader.setDecideFormatFromContent(true);
    const QPixmap pixmap = QPixmap::fromImageReader(&reader);
    icon->setPixmap(pixmap.scaled(icon->size(), Qt::KeepAspectRatio));
    if (normal) {
        // W and H come from the picture's own size, not the preview: a 100x30 picture gives W=104
        // and H=34, and since H > 30 the text starts a line lower.
        const QSize size = pictureSize(path);
        m_w = size.width() + 4;
        m_h = size.height() + 4;
    }
}

void frm_bottone::Check2_Click()
{
    setPicture(true, Choose_Button_Image(QStringLiteral("Select Button Image"), QString(), QString()));
}

void frm_bottone::Check3_Click()
{
    setPicture(false, Choose_Button_Image(QStringLiteral("Select Active Button Image"), QString(), QString()));
}

void frm_bottone::Collega_Click()
{
    // The box is cleared first, so a cancelled pick leaves it empty and OK refuses until a new
    // page is chosen.
    mostra_collegamento->clear();
    const QString target = pickLinkTarget();
    if (target.isEmpty())
        return;
    const QString shown = Page_Display_Name(target);
    mostra_collegamento->setText(shown);
    // Only for the button with name does the page name become the proposed text, selected so that
    // typing replaces it; DoEvents lets pending events run before the focus moves.
    if (Nome_Tasto->isEnabled()) {
        Nome_Tasto->setText(shown);
        DoEvents();
        Nome_Tasto->setFocus();
        Nome_Tasto->selectAll();
    }
}

void frm_bottone::cmdPulsanti_Click()
{
    // The buttons list is a help page under sPercorsoCD, not a picker; it sets no picture.
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins ButtonLIST.htm"), QStringLiteral("Help - Active Button"),
              QStringLiteral("False"));
}

void frm_bottone::finish(bool confirmed)
{
    bConferma = confirmed;
    m_done = true;
    done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void frm_bottone::OKButton_Click()
{
    QString html;
    // The print button ignores pictures, link and text; only the hidden combo decides this branch.
    if (Combo_Bott->currentText() == kStampa) {
        // A page holds one print button at most.
        if (Get_Editor_Html(html).contains(QStringLiteral("name=Tasto_Stampa"))) {
            // A print button already on the page ends the dialog as cancelled, with no message and
            // sRisultato left as it was.
            finish(false);
            return;
        }
        if (!ensureSystemPictures({"print.gif", "printon.gif"}))
            return;
        sRisultato = kPrintButtonHtml;
        // The print button has no text part, so any target picked earlier is dropped from
        // sRisultato2.
        sRisultato2.clear();
        finish(true);
        return;
    }

    const bool withName = Check1->isChecked();
    // The text may be empty only for the button without name; both pictures, the target and the
    // shown link are required for either kind.
    if (m_normal.isEmpty() || m_active.isEmpty()
        || (withName && Nome_Tasto->text().isEmpty())
        || sRisultato2.isEmpty() || mostra_collegamento->text().isEmpty()) {
        MsgBox(kRequired, mb::OKOnly);
        return;
    }
    // The files may have gone since they were chosen.
    for (const QString &picture : {m_normal, m_active}) {
        const QString problem = pictureFileProblem(picture);
        if (!problem.isEmpty()) {
            MsgBox(problem, mb::OKOnly | mb::Exclamation);
            return;
        }
    }
    // The active picture is passed first, and the copies are read back in that order: at(0)
    // active, at(1) normal. An empty list means the copy failed and the dialog stays open.
    const QStringList copies = copyMediaSet({m_active, m_normal});
    if (copies.isEmpty())
        return;
    const QString active = siteRelativePath(copies.at(0));
    const QString normal = siteRelativePath(copies.at(1));
    const QString name = pageElementName(withName ? QStringLiteral("pulsante_attivo")
                                                    : QStringLiteral("pulsante_senza"));
    if (withName) {
        sRisultato = buttonWithNamePicture(name, normal);
        // sRisultato2 is read as the link before it is overwritten with the text part of the
        // button.
        sRisultato2 = buttonWithNameText(name, normal, active, sRisultato2, Nome_Tasto->text(), m_w, m_h,
                                            chkHypertext->isChecked());
    } else {
        sRisultato = buttonWithoutName(name, normal, active, sRisultato2, m_w, m_h);
        // The button without name is whole in sRisultato, so the target left in sRisultato2 is
        // dropped.
        sRisultato2.clear();
    }
    finish(true);
}

void frm_bottone::CancelButton_Click()
{
    finish(false);
}

// After finish m_done keeps the answer; closing before that clears bConferma and both results.
void frm_bottone::Form_QueryUnload(bool)
{
    if (m_done)
        return;
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
}

} // namespace veld
