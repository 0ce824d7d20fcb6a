/*
 * Picks two pictures, and in Active Image mode also a link target, then builds the element's
 * markup. Each picture button opens a file chooser, checks the file and shows a scaled preview. OK
 * checks that everything is there, checks both files again, copies them together with
 * copyMediaSet, and makes their paths relative to the site. It then builds either the active-image
 * or the double-image markup into sRisultato. finish and Form_QueryUnload both reset sRisultato2
 * and Interattiva; m_done lets the unload step leave the results alone once OK or Cancel has
 * finished.
 */
#include "elements/frm_doppia_immagine.h"

#include "common/caption_help.h"
#include "common/choose_files.h"
#include "common/element_ids.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "elements/element_snippets.h"
#include "elements/picture_check.h"
#include "elements/positioned_elements.h"
#include "platform/files/drive_map.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace veld {

namespace {

// One help page for each of the two captions the window can carry.
const CaptionHelp kHelp[] = {
    {"Double Image", "/_HELP/_6_Ins Double Imm.htm"},
    {"Active Image", "/_HELP/_6_Ins Active Imm.htm"},
};

QLabel *preview(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Chosen pictures are scaled into this 120 by 90 box, keeping their aspect ratio.
    label->setFixedSize(120, 90);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

frm_Doppia_Immagine::frm_Doppia_Immagine(bool interattiva, QWidget *parent)
    : VeldDialog(parent), Interattiva(interattiva)
{
    setObjectName(QStringLiteral("frm_Doppia_Immagine"));

    auto *selection = new QGroupBox(QStringLiteral("Image Selection"), this);
    chkImmagine1 = new QPushButton(QStringLiteral("Image 1"), selection);
    Icona_Normale = preview(selection);
    chkImmagine2 = new QPushButton(QStringLiteral("Image 2"), selection);
    Icona_Attiva = preview(selection);
    auto *selLayout = new QGridLayout(selection);
    selLayout->addWidget(chkImmagine1, 0, 0);
    selLayout->addWidget(Icona_Normale, 1, 0);
    selLayout->addWidget(chkImmagine2, 0, 1);
    selLayout->addWidget(Icona_Attiva, 1, 1);

    Label3 = new QLabel(QStringLiteral("URL :"), this);
    mostra_collegamento = new QLineEdit(this);
    Collega = new QPushButton(QStringLiteral("Link"), this);
    createHelpButton(QStringLiteral("Help Double Image"), HelpTip::FollowsCaption);
    setCaptionHelp(kHelp);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Only OK is the default button, so Enter confirms from anywhere except these buttons.
    for (QPushButton *b : {chkImmagine1, chkImmagine2, Collega, cmdHelp, CancelButton})
        b->setAutoDefault(false);
    OKButton->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(cmdHelp, 0, 2, Qt::AlignRight);
    grid->addWidget(selection, 1, 0, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(mostra_collegamento, 2, 1);
    grid->addWidget(Collega, 2, 2);
    grid->addLayout(rightAlignedRow({OKButton, CancelButton}), 3, 0, 1, 3);

    connect(chkImmagine1, &QPushButton::clicked, this, &frm_Doppia_Immagine::chkImmagine1_Click);
    connect(chkImmagine2, &QPushButton::clicked, this, &frm_Doppia_Immagine::chkImmagine2_Click);
    connect(Collega, &QPushButton::clicked, this, &frm_Doppia_Immagine::Collega_Click);
    connect(OKButton, &QPushButton::clicked, this, &frm_Doppia_Immagine::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_Doppia_Immagine::CancelButton_Click);

    // Loading.
    sRisultato2.clear();
    // The URL row exists only in Active Image mode. OKButton_Click later reads the row's
    // visibility to choose the mode.
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, mostra_collegamento, Collega})
        w->setVisible(Interattiva);
}

// A cancelled chooser keeps the earlier choice. A file that fails the check still clears the slot
// and its preview before the message, so the slot is left empty.
void frm_Doppia_Immagine::choose(bool first)
{
    const QString path = Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    if (path.isEmpty())
        return; // cancelled: the earlier choice stays
    QString &picture = first ? m_image1 : m_image2;
    QLabel *icon = first ? Icona_Normale : Icona_Attiva;
    picture.clear();
    icon->clear();
    const QString problem = pictureFileProblem(path);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::OKOnly | mb::Exclamation);
        return;
    }
    picture = path;
    QImageReader reader(drives::toHostPath(path));
    // The format is read from the file's content, so a picture whose extension does not match its
    // content still previews.
    reader.setDecideFormatFromContent(true);
    icon->setPixmap(QPixmap::fromImageReader(&reader).scaled(icon->size(), Qt::KeepAspectRatio));
}

void frm_Doppia_Immagine::chkImmagine1_Click()
{
    choose(true);
}

void frm_Doppia_Immagine::chkImmagine2_Click()
{
    choose(false);
}

void frm_Doppia_Immagine::Collega_Click()
{
    // Only a non-empty pick replaces the URL text; cancelling keeps what was there.
    const QString shown = pickLinkBoxName();
    if (!shown.isEmpty())
        mostra_collegamento->setText(shown);
}

// On confirm, sRisultato keeps the markup; on cancel it is emptied. m_done is set before done() so
// that the unload step which follows changes nothing.
void frm_Doppia_Immagine::finish(bool confirmed)
{
    bConferma = confirmed;
    if (!confirmed)
        sRisultato.clear();
    sRisultato2.clear();
    Interattiva = false;
    m_done = true;
    done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void frm_Doppia_Immagine::OKButton_Click()
{
    // The mode comes from the URL box's visibility, which is fixed at construction. It does not
    // come from Interattiva, which finish sets to false.
    const bool linked = !mostra_collegamento->isHidden();
    if (m_image1.isEmpty() || m_image2.isEmpty() || (linked && sRisultato2.isEmpty())) {
        MsgBox(QStringLiteral("Insert all required data."), mb::OKOnly);
        return;
    }
    // Both files are checked again because they may have changed since they were chosen.
    for (const QString &picture : {m_image1, m_image2}) {
        const QString problem = pictureFileProblem(picture);
        if (!problem.isEmpty()) {
            MsgBox(problem, mb::OKOnly | mb::Exclamation);
            return;
        }
    }
    const QStringList copies = copyMediaSet({m_image1, m_image2});
    // An empty result means the copy failed, and the dialog stays open. Otherwise the copies are
    // read in the order the pictures were given.
    if (copies.isEmpty())
        return;
    const QString first = siteRelativePath(copies.at(0));
    const QString second = siteRelativePath(copies.at(1));
    if (linked) {
        const QString name = pageElementName(QStringLiteral("immagine_attiva"));
        sRisultato = activeImage(name, first, second, sRisultato2);
    } else {
        const QString name = pageElementName(QStringLiteral("doppia_immagine"));
        sRisultato = doubleImage(name, first, second);
    }
    finish(true);
}

void frm_Doppia_Immagine::CancelButton_Click()
{
    finish(false);
}

// After OK or Cancel this does nothing. A close box before them clears the results the way Cancel
// does.
void frm_Doppia_Immagine::Form_QueryUnload(bool)
{
    if (m_done)
        return;
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
    Interattiva = false;
}

} // namespace veld
