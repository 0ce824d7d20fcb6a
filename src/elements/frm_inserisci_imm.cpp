/*
 * Lets the user pick a picture file or, in background mode, a colour, and leaves the pick in
 * public fields for the caller. The file buttons go through takePicture, which drops the old
 * choice, checks the new file and shows it in the preview; OK then needs a filled stringa_ori. The
 * colour button ends the dialog at once, with sForeColor or with nothing. The window caption picks
 * the help page through pictureChooserHelp, so the caller sets the caption before help is asked
 * for.
 */
#include "elements/frm_inserisci_imm.h"

#include "common/choose_files.h"
#include "common/element_ids.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "elements/picture_check.h"
#include "platform/files/drive_map.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace veld {

namespace {

// One chooser caption with the help caption and help page shown for it; a window caption must
// match an entry exactly to get help.
struct ChooserMode {
    const char *caption;
    const char *helpCaption;
    const char *page;
};

const ChooserMode kModes[] = {
    {"Insert Image", "Help - Insert Image", "/_HELP/_6_Ins Image.htm"},
    {"Insert Logo", "Help - Logo Management", "/_HELP/_6_Ins Mark.htm"},
    {"Insert Background", "Help - Insert Background", "/_HELP/_6_Ins Back.htm"},
};

// The "?" tooltip by caption ("Help " + caption).
const CaptionHelp kTips[] = {
    {"Insert Image", "/_HELP/_6_Ins Image.htm"},
    {"Insert Logo", "/_HELP/_6_Ins Mark.htm"},
    {"Insert Background", "/_HELP/_6_Ins Back.htm"},
};

} // namespace

// Scans kModes in order and returns on the first exact, case-sensitive match; for example "Insert
// Logo" gives page "/_HELP/_6_Ins Mark.htm" and caption "Help - Logo Management". page and
// helpCaption stay as they were when it returns false.
bool pictureChooserHelp(const QString &caption, QString &page, QString &helpCaption)
{
    for (const ChooserMode &m : kModes) {
        if (caption == QLatin1String(m.caption)) {
            page = QString::fromLatin1(m.page);
            helpCaption = QString::fromLatin1(m.helpCaption);
            return true;
        }
    }
    return false;
}

Frm_Inserisci_Imm::Frm_Inserisci_Imm(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Inserisci_Imm"));
    Option2 = new QPushButton(QStringLiteral("Select"), this);
    optImmagine1 = new QPushButton(QStringLiteral("Select Background from File"), this);
    optPersonalized = new QPushButton(QStringLiteral("Select Personalized Background"), this);
    Icona_Normale = new QLabel(this);
    Icona_Normale->setFixedSize(220, 160);
    Icona_Normale->setFrameStyle(QFrame::Box | QFrame::Plain);
    Icona_Normale->setScaledContents(true);
    cmdConferma = new QPushButton(QStringLiteral("OK"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    createHelpButton(QStringLiteral("Help Insert Image"), HelpTip::FollowsCaption);
    setCaptionHelp(kTips);
    // Only OK stays a default button, so Enter anywhere in the window confirms instead of pressing
    // whichever button last had the focus.
    for (QPushButton *b : {Option2, optImmagine1, optPersonalized, cmdAnnulla, cmdHelp})
        b->setAutoDefault(false);
    cmdConferma->setDefault(true);
    // The two background buttons exist from the start but show only after setBackgroundMode(true).
    optImmagine1->setVisible(false);
    optPersonalized->setVisible(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(cmdHelp, 0, 2, Qt::AlignRight);
    grid->addWidget(Option2, 1, 0);
    grid->addWidget(optImmagine1, 2, 0);
    grid->addWidget(optPersonalized, 3, 0);
    grid->addWidget(Icona_Normale, 1, 1, 3, 2);
    grid->addLayout(rightAlignedRow({cmdConferma, cmdAnnulla}), 4, 0, 1, 3);

    connect(Option2, &QPushButton::clicked, this, &Frm_Inserisci_Imm::Option2_Click);
    connect(optImmagine1, &QPushButton::clicked, this, &Frm_Inserisci_Imm::optImmagine1_Click);
    connect(optPersonalized, &QPushButton::clicked, this, &Frm_Inserisci_Imm::optPersonalized_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &Frm_Inserisci_Imm::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Frm_Inserisci_Imm::cmdAnnulla_Click);

    // A new window starts with no choice and the default caption.
    setWindowTitle(QStringLiteral("Insert Image"));
}

void Frm_Inserisci_Imm::setBackgroundMode(bool on)
{
    optImmagine1->setVisible(on);
    optPersonalized->setVisible(on);
}

bool Frm_Inserisci_Imm::backgroundMode() const
{
    // isHidden rather than isVisible: isVisible is false while the dialog itself is not shown yet,
    // whereas isHidden follows only setVisible on the button.
    return !optImmagine1->isHidden();
}

void Frm_Inserisci_Imm::takePicture(const QString &path)
{
    // The old choice and its preview go first, so a cancelled file dialog or a refused file leaves
    // no answer rather than the earlier one.
    stringa_ori.clear();
    Icona_Normale->clear();
    if (path.isEmpty())
        return; // the file dialog was cancelled: the earlier choice is dropped
    const QString problem = pictureFileProblem(path);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::OKOnly | mb::Exclamation);
        return;
    }
    stringa_ori = path;
    QImageReader reader(drives::toHostPath(path));
    // The format comes from the file's bytes, not its extension; the file is read through
    // drives::toHostPath while stringa_ori keeps the path as the chooser gave it.
    reader.setDecideFormatFromContent(true);
    Icona_Normale->setPixmap(QPixmap::fromImageReader(&reader));
}

void Frm_Inserisci_Imm::Option2_Click()
{
    const QString path = backgroundMode()
        ? Choose_Background_Image(QStringLiteral("Select Background"), QString(), QString())
        : Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    takePicture(path);
}

void Frm_Inserisci_Imm::optImmagine1_Click()
{
    takePicture(Choose_Background_Image(QStringLiteral("Select Background"), QStringLiteral("C:\\"), QString()));
}

void Frm_Inserisci_Imm::optPersonalized_Click()
{
    // The chooser ends with the colour dialog, whatever the user picks there.
    hide();
    QColor colour(Qt::black);
    if (ui().chooseColor(colour) && colour.isValid()) {
        // Packs red into the low byte, green into the next and blue into the third; pure red (255,
        // 0, 0) becomes 255, pure blue 16711680.
        sForeColor = Color_To_Html(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
        // A colour answer clears stringa_ori, so the caller finds only one of the two texts
        // filled.
        stringa_ori.clear();
        bConferma = true;
        done(QDialog::Accepted);
    } else {
        // Cancelling the colour dialog ends the whole chooser with no answer, though m_unloaded
        // stays false.
        stringa_ori.clear();
        sForeColor.clear();
        bConferma = false;
        done(QDialog::Rejected);
    }
}

void Frm_Inserisci_Imm::cmdConferma_Click()
{
    // OK needs a picture that takePicture accepted; a colour never reaches here, since
    // optPersonalized_Click ends the dialog itself.
    if (stringa_ori.isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data."), mb::OKOnly);
        return;
    }
    bConferma = true;
    hide();
    done(QDialog::Accepted);
}

void Frm_Inserisci_Imm::unload()
{
    stringa_ori.clear();
    sForeColor.clear();
    bConferma = false;
    // Cancel, Esc and the close box all pass here; the flag keeps Form_QueryUnload from clearing
    // the answer a second time.
    m_unloaded = true;
}

void Frm_Inserisci_Imm::cmdAnnulla_Click()
{
    unload();
    done(QDialog::Rejected);
}

void Frm_Inserisci_Imm::cmdHelp_Click()
{
    QString page, caption;
    if (pictureChooserHelp(windowTitle(), page, caption))
        Show_Help(sPercorsoCD + page, caption, QStringLiteral("False"));
}

void Frm_Inserisci_Imm::Form_QueryUnload(bool closeBox)
{
    // The caller's own close leaves the answer as it was.
    if (closeBox && !m_unloaded)
        unload();
}

} // namespace veld
