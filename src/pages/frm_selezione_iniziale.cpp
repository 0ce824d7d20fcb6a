/*
 * Lets the user pick what a new page starts from: the blank model file or one of the website's
 * numbered interface models. The window is held by g_chooser. showModelChooser and
 * Choose_Interface_Model fill it with fCaricaModelli and show it; the chosen file name comes back
 * in sRisultato and the confirmation in bConferma. unload sets both, releases the window from
 * g_chooser and schedules its deletion. Slide and Website skip the window and preset the same
 * shared answers directly.
 */
#include "pages/frm_selezione_iniziale.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "common/single_window.h"
#include "platform/files/win_files.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veld {

namespace {

SingleWindow<Frm_Selezione_Iniziale> g_chooser;

const QString kBlankModel = QStringLiteral("_§_1_card.htm");

// Caption and help page pairs; titles the callers set, such as 'Add Page', appear among them.
const CaptionHelp kHelp[] = {
    {"Photo-Show Page", "/_HELP/_6_Ins SlideShow.htm"},
    {"Add Page", "/_HELP/_6_Pag ADD.htm"},
    {"New Page", "/_HELP/_6_Pag NEW.htm"},
    {"Password-Protected Page", "/_HELP/_4_Ins Reserv.htm"},
};

} // namespace

// Gives the list text for a model file, or '' for any other file and for model numbers 3 and
// below. '_§_5_Shop_card.htm' gives '5_Shop'. '_§_004_card.htm' gives '004_Interfaccia 004_' when
// the number is kept as written and '4_Interfaccia 4_' otherwise.
QString Model_List_Item(const QString &fileName, bool numberAsWritten)
{
    if (!fileName.contains(QStringLiteral("_card.htm")) || fileName.contains(QStringLiteral("__")))
        return {};
    const int end = fileName.indexOf(QLatin1Char('_'), 3);
    if (end < 0)
        return {};
    const QString digits = fileName.mid(3, end - 3);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || digits.trimmed() != digits || number <= 3)
        return {};
    const QString n = numberAsWritten ? digits : QString::number(number);
    const QString rest = fileName.mid(end + 1);
    if (rest == QStringLiteral("card.htm"))
        return n + QStringLiteral("_Interfaccia ") + n + QStringLiteral("_");
    // The name part ends at the first '_card', so a rest of 'Shop_card.htm' gives 'Shop'.
    return n + QStringLiteral("_") + rest.left(rest.indexOf(QStringLiteral("_card")));
}

Frm_Selezione_Iniziale &Frm_Selezione_Iniziale::instance()
{
    return *g_chooser.get();
}

bool Frm_Selezione_Iniziale::isLoaded()
{
    return g_chooser.isLoaded();
}

void Frm_Selezione_Iniziale::unloadNow()
{
    g_chooser.unload();
}

Frm_Selezione_Iniziale::Frm_Selezione_Iniziale(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Selezione_Iniziale"));
    setWindowTitle(QStringLiteral("New Page"));

    createHelpButton(QStringLiteral("Help New Page"), HelpTip::FollowsCaption);
    setCaptionHelp(kHelp);
    Frame1 = new QGroupBox(QStringLiteral("Create New Page"), this);
    optPaginaVuota = new QRadioButton(QStringLiteral("Blank Page"), Frame1);
    (new QVBoxLayout(Frame1))->addWidget(optPaginaVuota);
    Frame2 = new QGroupBox(this);
    optApriEsistente = new QRadioButton(QStringLiteral("Page with Interface Model"), Frame2);
    Elenco = new QListWidget(Frame2);
    Elenco->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addWidget(optApriEsistente);
    frame2Layout->addWidget(Elenco);
    // Each option lives in its own frame: they exclude each other by code.
    optPaginaVuota->setAutoExclusive(false);
    optApriEsistente->setAutoExclusive(false);
    optPaginaVuota->setChecked(true);
    // The list starts disabled because the blank page is the checked option.
    Elenco->setEnabled(false);

    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setDefault(true);
    Annulla = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rightAlignedRow({cmdHelp}));
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addLayout(rightAlignedRow({Ok, Annulla}));
    resize(380, 340);

    connect(Ok, &QPushButton::clicked, this, &Frm_Selezione_Iniziale::Ok_Click);
    connect(Annulla, &QPushButton::clicked, this, &Frm_Selezione_Iniziale::Annulla_Click);
    connect(Elenco, &QListWidget::itemDoubleClicked, this,
            &Frm_Selezione_Iniziale::Elenco_DblClick);
    connect(optPaginaVuota, &QRadioButton::clicked, this,
            &Frm_Selezione_Iniziale::optPaginaVuota_Click);
    connect(optApriEsistente, &QRadioButton::clicked, this,
            &Frm_Selezione_Iniziale::optApriEsistente_Click);
}

Frm_Selezione_Iniziale::~Frm_Selezione_Iniziale() = default;

void Frm_Selezione_Iniziale::fCaricaModelli()
{
    // The model option is checked before loading and switched back to the blank page when no model
    // turns up; otherwise the first row becomes current.
    optApriEsistente_Click();
    const QString folder = files::withBackslash(sPercorsoSito);
    for (const QString &name : files::list(folder)) {
        const QString item = Model_List_Item(name);
        if (item.isEmpty())
            continue;
        Elenco->addItem(item);
        // modelFiles is filled row for row with the list, so Ok_Click can map the current row to
        // its file name.
        modelFiles.append(name);
    }
    if (Elenco->count() == 0)
        optPaginaVuota_Click();
    else
        Elenco->setCurrentRow(0);
    sRisultato2 = QStringLiteral("1");
}

void presetPhotoShowModel()
{
    sRisultato = QStringLiteral("_§_2_card.htm");
    sRisultato2 = QStringLiteral("1");
}

void presetMenuModel()
{
    sRisultato = QStringLiteral("_çMenu.htm");
    sRisultato2 = QStringLiteral("1");
}

void Frm_Selezione_Iniziale::Slide()
{
    presetPhotoShowModel();
}

void Frm_Selezione_Iniziale::Website()
{
    presetMenuModel();
}

void Frm_Selezione_Iniziale::optPaginaVuota_Click()
{
    optPaginaVuota->setChecked(true);
    optApriEsistente->setChecked(false);
    Elenco->setEnabled(false);
}

void Frm_Selezione_Iniziale::optApriEsistente_Click()
{
    optApriEsistente->setChecked(true);
    optPaginaVuota->setChecked(false);
    Elenco->setEnabled(true);
}

void Frm_Selezione_Iniziale::Ok_Click()
{
    if (optPaginaVuota->isChecked()) {
        sRisultato = kBlankModel;
    } else {
        const int row = Elenco->currentRow();
        // A current row can exist without being selected; both must hold for a model to count.
        if (row < 0 || !Elenco->item(row)->isSelected()) {
            MsgBox(QStringLiteral("Select a model."), mb::Exclamation);
            return;
        }
        // value() gives '' for a row with no file, which unload then treats as a cancel.
        sRisultato = modelFiles.value(row);
    }
    unload(false);
}

void Frm_Selezione_Iniziale::Elenco_DblClick()
{
    hide();
    Ok_Click();
}

void Frm_Selezione_Iniziale::Annulla_Click()
{
    bConferma = false;
    sRisultato.clear();
    unload(false);
}

void Frm_Selezione_Iniziale::unload(bool closeBox)
{
    // A nonempty answer is what confirms; Annulla clears sRisultato first, so it always ends
    // rejected.
    if (closeBox || sRisultato.isEmpty()) {
        bConferma = false;
        sRisultato.clear();
    } else {
        bConferma = true;
    }
    if (g_chooser.loaded() == this)
        g_chooser.release();
    QDialog::done(bConferma ? QDialog::Accepted : QDialog::Rejected);
    // Deletion is deferred to the event loop, so the window outlives this call.
    deleteLater();
}

void showModelChooser(const QString &caption, const QString &helpPage)
{
    Frm_Selezione_Iniziale &chooser = Frm_Selezione_Iniziale::instance();
    chooser.fCaricaModelli();
    chooser.setWindowTitle(caption);
    Show_Help(sPercorsoCD + helpPage, QStringLiteral("Help - ") + caption, QStringLiteral("True"));
    showAnswerDialog(&chooser, QStringLiteral("Frm_Selezione_Iniziale"));
}

QString Choose_Interface_Model(const QString &)
{
    Frm_Selezione_Iniziale &chooser = Frm_Selezione_Iniziale::instance();
    chooser.fCaricaModelli();
    chooser.setWindowTitle(QStringLiteral("Add Page"));
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Pag ADD.htm"),
              QStringLiteral("Help - Add Page"), QStringLiteral("True"));
    // Hiding the blank option and checking the model one leaves only models to pick from.
    chooser.optPaginaVuota->setVisible(false);
    chooser.optApriEsistente_Click();

    QString result;
    // With no models the window is never shown and the result stays ''.
    if (chooser.Elenco->count() > 0) {
        showAnswerDialog(&chooser, QStringLiteral("Frm_Selezione_Iniziale"));
        // A rejected choice returns '' even if sRisultato holds something.
        result = bConferma ? sRisultato : QString();
    } else {
        MsgBox(QStringLiteral("Create a Standard Interface before to add a page."), mb::OKOnly);
        bConferma = false;
    }
    // The window may have unloaded itself by now.
    if (Frm_Selezione_Iniziale::isLoaded())
        Frm_Selezione_Iniziale::instance().optPaginaVuota->setVisible(true);
    return result;
}

} // namespace veld
