/*
 * Lets the user choose a folder for a photo show, copies its GIF, JPEG and PNG files into the
 * website, and puts the folder in sRisultato. The drive and folder lists come from one
 * DriveFolderLists, and each path change recounts the pictures into lblNumImm. OK refuses a folder
 * whose file list is empty, hides the dialog, copies the pictures while the shared progress window
 * advances, and clears sRisultato when none was found or the copy failed. The files the copy made
 * anew are listed in copiedAnew.
 */
#include "elements/frm_cartella_slide.h"

#include "common/drive_folder_lists.h"
#include "common/folder_ops.h"
#include "common/frm_progress.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "platform/files/win_files.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

const CaptionHelp kHelp[] = {
    {"Photo-Show", "/_HELP/_6_Ins SlideShow_pag 5_.htm"},
};

const QString &kGraphicsLibrary = kGraphicFolder;
const QString kNoPictures = QStringLiteral("Folder with no Gif images or Jpeg.");

} // namespace

// Only the end of the upper-cased name is matched, with no dot required, so "x.jpeg", "X.PNG" and
// "nodotgif" all count.
bool isSlidePicture(const QString &fileName)
{
    const QString upper = fileName.toUpper();
    return upper.endsWith(QStringLiteral("GIF")) || upper.endsWith(QStringLiteral("JPG"))
        || upper.endsWith(QStringLiteral("JPEG")) || upper.endsWith(QStringLiteral("PNG"));
}

int countSlidePictures(const QStringList &fileNames)
{
    return int(std::count_if(fileNames.begin(), fileNames.end(), isSlidePicture));
}

// Returns the number of pictures copied, 0 when the list holds none, and -1 when the copy failed.
int copySlidePictures(const QString &folder, const QStringList &fileNames, QStringList *madeAnew)
{
    frmProgress *progress = frmProgress::instance();
    QProgressBar *bar = progress->ProgressBar1;
    bar->setMinimum(0);
    bar->setValue(0);
    progress->show();
    const int count = int(fileNames.size());
    // The maximum counts every file in the list, not just the pictures, so the step below stops
    // adding once it reaches that count and the bar may finish short of full.
    bar->setMaximum(count);
    QStringList sources;
    for (const QString &name : fileNames)
        if (isSlidePicture(name))
            sources << files::withBackslash(folder) + name;
    // The pictures go in together or not at all: a show never lacks one.
    const auto step = [&] {
        DoEvents();
        if (bar->value() < count)
            bar->setValue(bar->value() + 1);
    };
    // With no pictures nothing is copied and 0 is returned; an empty list back from copyMediaSet
    // is taken as a failed copy.
    if (!sources.isEmpty() && copyMediaSet(sources, step, madeAnew).isEmpty())
        return -1;
    return int(sources.size());
}

Frm_Cartella_Slide::Frm_Cartella_Slide(QWidget *parent)
    : VeldDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Cartella_Slide"));
    setWindowTitle(QStringLiteral("Photo-Show"));

    Label1 = new QLabel(QStringLiteral("Open the Directory containing the Photo-Show images :"), this);
    cmdDesktop = new QPushButton(QStringLiteral("Desktop"), this);
    cmdDocuments = new QPushButton(QStringLiteral("Documents"), this);
    m_lists = new DriveFolderLists(this);
    Drive1 = m_lists->drives();
    Cartelle = m_lists->folders();
    lblNumImm = new QLabel(this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    createHelpButton(QStringLiteral("Help Slide-Show"));
    setCaptionHelp(kHelp);
    for (QPushButton *button : {cmdDesktop, cmdDocuments, CancelButton, cmdHelp})
        button->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(cmdHelp);
    auto *places = new QHBoxLayout;
    places->addWidget(cmdDesktop);
    places->addWidget(cmdDocuments);
    places->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(places);
    layout->addWidget(Drive1);
    layout->addWidget(Cartelle, 1);
    layout->addWidget(lblNumImm);
    layout->addLayout(rightAlignedRow({Command1, CancelButton}));
    // The dialog is fixed at 420x420 or its size hint, whichever is larger in each direction.
    setFixedSize(QSize(420, 420).expandedTo(sizeHint()));

    connect(m_lists, &DriveFolderLists::pathChanged, this, &Frm_Cartella_Slide::Cartelle_Change);
    connect(m_lists, &DriveFolderLists::driveActivated, this, &Frm_Cartella_Slide::Drive1_Change);
    connect(cmdDesktop, &QPushButton::clicked, this, &Frm_Cartella_Slide::cmdDesktop_Click);
    connect(cmdDocuments, &QPushButton::clicked, this, &Frm_Cartella_Slide::cmdDocuments_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_Cartella_Slide::Command1_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Cartella_Slide::CancelButton_Click);

    // Opening: the graphics library, else "C:\Documenti", else the drive root.
    if (files::folderExists(kGraphicsLibrary))
        setCartelle_Path(kGraphicsLibrary);
    else if (files::folderExists(QStringLiteral("C:\\Documenti")))
        setCartelle_Path(QStringLiteral("C:\\Documenti"));
    else
        setCartelle_Path(QStringLiteral("C:\\"));
}

QString Frm_Cartella_Slide::Cartelle_Path() const
{
    return m_lists->path();
}

void Frm_Cartella_Slide::setCartelle_Path(const QString &folder)
{
    m_lists->setPath(folder);
}

QStringList Frm_Cartella_Slide::Cartelle_List() const
{
    return m_lists->entries();
}

void Frm_Cartella_Slide::Drive1_Change(const QString &drive)
{
    // When changeDrive fails, a message is shown and the list goes back to the root of C:.
    if (!m_lists->changeDrive(drive)) {
        MsgBox(QStringLiteral("The Driver is empty"));
        setCartelle_Path(QStringLiteral("C:\\"));
    }
}

void Frm_Cartella_Slide::Cartelle_Change()
{
    // Only pictures are counted here, while OK's first check looks at File1's whole file list.
    const int count = countSlidePictures(files::list(files::withBackslash(Cartelle_Path())));
    lblNumImm->setText(QStringLiteral("There are ") + QString::number(count) + QStringLiteral(" image files"));
}

void Frm_Cartella_Slide::goToSpecialFolder(int id)
{
    // Without such a folder the list stays where it is.
    const QString folder = Get_Special_Folder_Path(id);
    if (!folder.isEmpty() && files::folderExists(folder))
        setCartelle_Path(folder);
}

void Frm_Cartella_Slide::cmdDesktop_Click()
{
    goToSpecialFolder(16);
}

void Frm_Cartella_Slide::cmdDocuments_Click()
{
    goToSpecialFolder(5);
}

void Frm_Cartella_Slide::Command1_Click()
{
    sRisultato = Cartelle_Path();
    // File1 lists the chosen folder; an empty list ends with a message and the dialog stays open
    // for another choice.
    File1.setPath(files::withBackslash(sRisultato));
    if (File1.ListCount() == 0) {
        MsgBox(kNoPictures, mb::OKOnly);
        return;
    }
    // Hidden before copying, so only the progress window is seen while the pictures go in.
    hide();
    const int pictures = copySlidePictures(sRisultato, File1.files(), &copiedAnew);
    // No pictures at all gets its own message; a failed copy (-1) gets none here.
    if (pictures == 0)
        MsgBox(kNoPictures);
    // A copy that failed was told; nothing of the folder is in the website.
    if (pictures <= 0)
        sRisultato.clear();
    frmProgress::unload();
    // Accepted even when sRisultato was cleared, and bConferma is not touched here, so an empty
    // sRisultato is the only sign that nothing was added.
    QDialog::done(QDialog::Accepted);
}

void Frm_Cartella_Slide::CancelButton_Click()
{
    bConferma = false;
    sRisultato.clear();
    QDialog::done(QDialog::Rejected);
}

// Closing by the window box always answers no folder.
void Frm_Cartella_Slide::Form_QueryUnload(bool)
{
    bConferma = false;
    sRisultato.clear();
}

} // namespace veld
