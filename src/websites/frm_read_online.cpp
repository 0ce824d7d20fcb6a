/*
 * Lets the user pick a downloaded template collection from the install root and reports the choice
 * through shared state. downloadedCollections finds the "_EXT_ " folders that hold a preview
 * image. Form_Load fills the list from it and shows the first preview, and each click swaps the
 * picture through showPicture. seleziona, reached by Open or a double click, writes bConferma,
 * sPercorsoSito, the main window's Titolo and sRisultato before closing; each other exit sets
 * bConferma false. m_answered stops the close-box override of reject from overwriting an answer
 * already given.
 */
#include "websites/frm_read_online.h"

#include "common/maker_links.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {
    {"OnLine Morvane List", "/_HELP/_4_File External M-V.htm"},
};
// A path relative to a collection's folder; previewOf joins the two.
const QString kPreview = QStringLiteral("\\media\\img\\indeximage.jpg");
const QString kNoCollectionPicture = QStringLiteral("Vantomar_System\\M-V External-ENG.jpg");

QString previewOf(const QString &collection)
{
    // Example: the collection "Blue" gives Install_Root + "_EXT_ Blue\media\img\indeximage.jpg".
    return Install_Root + kCollectionPrefix + collection + kPreview;
}

} // namespace

QStringList downloadedCollections()
{
    QStringList names;
    for (const QString &folder : files::list(Install_Root, files::ListKind::Folders)) {
        // A "_EXT_" folder without the blank has no preview under the collection's
        // path and could not be opened: it is not offered.
        if (!folder.startsWith(kCollectionPrefix))
            continue;
        const QString name = folder.mid(kCollectionPrefix.size());
        // A collection without the preview picture is skipped, so every listed entry has a picture
        // to show when clicked.
        if (files::fileExists(previewOf(name)))
            names << name;
    }
    return names;
}

QString collectionsPageAddress()
{
    // The registry setting is used when present; without it the address is the maker's home
    // address followed by "morvane-collections.htm".
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                QStringLiteral("Morvane Collections Address"),
                                Maker_Home_Address() + QStringLiteral("morvane-collections.htm"));
}

frm_Read_Online::frm_Read_Online(QWidget *parent) : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("OnLine Morvane List"));

    ListaReady = new QListWidget(this);
    PictureReady = new QLabel(this);
    PictureReady->setFixedSize(240, 180);
    PictureReady->setScaledContents(true);
    PictureReady->setFrameShape(QFrame::Box);
    cmdOnLine = new QPushButton(QStringLiteral("Get OnLine a new Morvane Collection"), this);
    cmdConferma = new QPushButton(QStringLiteral("Open"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    createHelpButton(QStringLiteral("Help OnLine Morvane List"), HelpTip::FollowsCaption);
    setCaptionHelp(kHelp);
    cmdConferma->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(ListaReady);
    top->addWidget(PictureReady);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOnLine);
    buttons->addStretch();
    buttons->addWidget(cmdConferma);
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog is fixed at the layout's preferred size; the picture label is already fixed at
    // 240 by 180 and scales each image to fit.
    setFixedSize(sizeHint());

    // The click handlers read currentItem rather than the item the signal passes.
    connect(ListaReady, &QListWidget::itemClicked, this, [this] { ListaReady_Click(); });
    connect(ListaReady, &QListWidget::itemDoubleClicked, this, [this] { ListaReady_DblClick(); });
    connect(cmdConferma, &QPushButton::clicked, this, &frm_Read_Online::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frm_Read_Online::cmdAnnulla_Click);
    connect(cmdOnLine, &QPushButton::clicked, this, &frm_Read_Online::cmdOnLine_Click);
    Form_Load();
}

void frm_Read_Online::Form_Load()
{
    ListaReady->addItems(downloadedCollections());
    // With nothing to open, Open is disabled, and an empty list offers nothing to double-click.
    if (ListaReady->count() == 0) {
        showPicture(Install_Root + kNoCollectionPicture);
        cmdConferma->setEnabled(false);
    } else {
        // Selecting row 0 and calling the click handler shows its preview at once, as a click
        // would.
        ListaReady->setCurrentRow(0);
        ListaReady_Click();
    }
}

void frm_Read_Online::showPicture(const QString &windowsPath)
{
    m_picture = windowsPath;
    QPixmap picture;
    // A load failure reported as FileError leaves the pixmap empty, so the label is cleared
    // instead of keeping the previous preview; m_picture still records the requested path.
    try {
        picture.load(drives::toHostPath(windowsPath));
    } catch (const FileError &) {
    }
    PictureReady->setPixmap(picture);
}

void frm_Read_Online::ListaReady_Click()
{
    if (QListWidgetItem *item = ListaReady->currentItem())
        showPicture(previewOf(item->text()));
}

void frm_Read_Online::ListaReady_DblClick()
{
    seleziona();
}

void frm_Read_Online::cmdConferma_Click()
{
    seleziona();
}

void frm_Read_Online::seleziona()
{
    QListWidgetItem *item = ListaReady->currentItem();
    // A current item that is not selected is refused as well.
    if (!item || !item->isSelected()) {
        MsgBox(QStringLiteral("Select a Website!"));
        return;
    }
    const QString name = item->text();
    bConferma = true;
    // Example: "Blue" gives sPercorsoSito Install_Root + "_EXT_ Blue\" and Titolo "_EXT_ Blue";
    // Titolo is left alone when there is no main window.
    sPercorsoSito = Install_Root + kCollectionPrefix + name + QStringLiteral("\\");
    if (hasMainForm())
        mainForm().Titolo->setText(kCollectionPrefix + name);
    sRisultato = QStringLiteral("index.htm");
    // Marks the dialog as answered, so a later call to reject leaves bConferma as it was set here.
    m_answered = true;
    done(QDialog::Accepted);
}

void frm_Read_Online::cmdAnnulla_Click()
{
    bConferma = false;
    m_answered = true;
    done(QDialog::Rejected);
}

void frm_Read_Online::cmdOnLine_Click()
{
    // The outcome is not tested; the dialog stays open.
    shell().openDocument(collectionsPageAddress());
}

void frm_Read_Online::escapePressed()
{
    sRisultato.clear();
    bConferma = false;
    m_answered = true;
    done(QDialog::Rejected);
}

void frm_Read_Online::reject()
{
    // Only an unanswered dialog gets a false answer; the base reject then closes it with Rejected.
    if (!m_answered)
        bConferma = false;
    QDialog::reject();
}

} // namespace veld
