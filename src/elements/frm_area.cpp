/*
 * Builds the markup for an interactive area: the user clicks one of two outline-shape pictures and
 * picks a page with the Link button, and OK writes the area's markup into sRisultato. Clicks on
 * the two shape labels reach the dialog through eventFilter, which calls the shape handlers, and
 * choose keeps m_shape and frames the chosen label. The link target itself lives in the shared
 * sRisultato2 set by the page picker, while the URL box only shows it. finish sets bConferma and
 * m_done, so the later unload handler leaves the answer alone.
 */
#include "elements/frm_area.h"

#include "common/element_ids.h"
#include "common/help.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {{"InterActive Area", "/_HELP/_6_Ins Int Area.htm"}};

// Each shape picture is loaded from the system media folder, shown scaled into a fixed 100x74
// frame, and given a pointing-hand cursor because it acts as a button.
QLabel *shapePicture(QWidget *parent, const char *file)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(100, 74);
    label->setScaledContents(true);
    // The path is built with backslashes under Vantomar_System and only then turned into a path
    // for this host by drives::toHostPath.
    label->setPixmap(QPixmap(drives::toHostPath(Vantomar_System + QStringLiteral("media\\img\\")
                                                + QString::fromLatin1(file))));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// Any shape other than "Ovale", including "" and "Rettangolo", gets the rectangle picture; OK
// refuses an empty shape before these functions are used.
QString areaNormalPicture(const QString &shape)
{
    return shape == QStringLiteral("Ovale") ? QStringLiteral("media/img/a_ova.gif")
                                            : QStringLiteral("media/img/a_rett.gif");
}

QString areaActivePicture(const QString &shape)
{
    return shape == QStringLiteral("Ovale") ? QStringLiteral("media/img/a_ova_on.gif")
                                            : QStringLiteral("media/img/a_rett_on.gif");
}

frm_area::frm_area(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frm_area"));
    setWindowTitle(QStringLiteral("InterActive Area"));

    auto *shapes = new QGroupBox(QStringLiteral("Select a type of InterActive Area :"), this);
    Rettangolo = shapePicture(shapes, "a_rett.gif");
    Ovale = shapePicture(shapes, "a_ova.gif");
    // A QLabel has no click signal, so the dialog watches both labels through its own eventFilter.
    Rettangolo->installEventFilter(this);
    Ovale->installEventFilter(this);
    auto *shapeLayout = new QGridLayout(shapes);
    shapeLayout->addWidget(Rettangolo, 0, 0);
    shapeLayout->addWidget(Ovale, 0, 1);
    shapeLayout->addWidget(new QLabel(QStringLiteral("Rectangular Square"), shapes), 1, 0);
    shapeLayout->addWidget(new QLabel(QStringLiteral("    Oval    Circular"), shapes), 1, 1);

    auto *url = new QGroupBox(QStringLiteral("URL"), this);
    Collega = new QPushButton(QStringLiteral("Link"), url);
    mostra_collegamento = new QLineEdit(url);
    auto *urlLayout = new QGridLayout(url);
    urlLayout->addWidget(Collega, 0, 0);
    urlLayout->addWidget(mostra_collegamento, 0, 1);

    createHelpButton(QStringLiteral("Help InterActive Area"));
    setCaptionHelp(kHelp);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : {Collega, cmdHelp, CancelButton})
        b->setAutoDefault(false);
    OKButton->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(cmdHelp, 0, 1, Qt::AlignRight);
    grid->addWidget(shapes, 1, 0, 1, 2);
    grid->addWidget(url, 2, 0, 1, 2);
    grid->addLayout(rightAlignedRow({OKButton, CancelButton}), 3, 0, 1, 2);

    connect(Collega, &QPushButton::clicked, this, &frm_area::Collega_Click);
    connect(OKButton, &QPushButton::clicked, this, &frm_area::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frm_area::CancelButton_Click);

    // Cleared so that a target left by an earlier dialog cannot pass OK's check without a pick
    // made here.
    sRisultato2.clear();
    // Starts with no shape: both labels are unframed and OK refuses until one is clicked.
    choose(QString());
}

void frm_area::choose(const QString &shape)
{
    m_shape = shape;
    // Only the chosen label gets a plain box frame; the other loses its frame, so exactly one or
    // neither is framed.
    Rettangolo->setFrameStyle(shape == QStringLiteral("Rettangolo") ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    Ovale->setFrameStyle(shape == QStringLiteral("Ovale") ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void frm_area::Rettangolo_Click()
{
    choose(QStringLiteral("Rettangolo"));
}

void frm_area::Ovale_Click()
{
    choose(QStringLiteral("Ovale"));
}

bool frm_area::eventFilter(QObject *watched, QEvent *event)
{
    // A button release counts as the click; the event still goes on to the base filter, so it is
    // not consumed here.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Rettangolo)
            Rettangolo_Click();
        else if (watched == Ovale)
            Ovale_Click();
    }
    return VeldDialog::eventFilter(watched, event);
}

void frm_area::Collega_Click()
{
    // When the picker gives nothing the box keeps its old text; the target itself is left in
    // sRisultato2 by the picker.
    const QString shown = pickLinkBoxName();
    if (!shown.isEmpty())
        mostra_collegamento->setText(shown);
}

void frm_area::finish(bool confirmed)
{
    bConferma = confirmed;
    // sRisultato2 is cleared whether confirmed or not, so only sRisultato carries the area's
    // markup out.
    sRisultato2.clear();
    m_done = true;
    done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void frm_area::OKButton_Click()
{
    // A page counts as the link only while the URL box shows it.
    if (mostra_collegamento->text().isEmpty())
        sRisultato2.clear();
    if (sRisultato2.trimmed() == QStringLiteral("http://") || sRisultato2.isEmpty() || m_shape.isEmpty()) {
        MsgBox(QStringLiteral("Insert all required data"), mb::OKOnly);
        return;
    }
    // When the four system pictures cannot be had, the dialog stays open with nothing set.
    if (!ensureSystemPictures({"a_rett.gif", "a_rett_on.gif", "a_ova.gif", "a_ova_on.gif"}))
        return;
    const QString name = pageElementName(QStringLiteral("area_interattiva"));
    sRisultato = interactiveArea(name, areaNormalPicture(m_shape), areaActivePicture(m_shape), sRisultato2);
    finish(true);
}

void frm_area::CancelButton_Click()
{
    finish(false);
}

// Once finish has run, m_done keeps the answer; closing before that clears bConferma and both
// results.
void frm_area::Form_QueryUnload(bool)
{
    if (m_done)
        return;
    bConferma = false;
    sRisultato.clear();
    sRisultato2.clear();
}

} // namespace veld
