/*
 * Lets the user pick a folder. A DriveFolderLists object owns the drive box and the folder list,
 * and this dialog only places them and adds OK and Cancel. If DriveFolderLists refuses a drive
 * change, a message is shown and the list goes back to "C:\". OK answers bConferma true and, in
 * sRisultato, the highlighted entry or else the open folder; Cancel, Esc and the close box clear
 * both.
 */
#include "websites/frm_scegli_cartella.h"

#include "common/shared_state.h"
#include "platform/ui/ui_services.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

Frm_Scegli_Cartella::Frm_Scegli_Cartella(QWidget *parent) : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Folder"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // Load: both lists at "C:\".
    m_lists = new DriveFolderLists(this);
    Drive1 = m_lists->drives();
    Cartelle = m_lists->folders();
    layout->addWidget(Drive1);
    layout->addWidget(Cartelle);
    auto *buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("OK"));
    Command1->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    setFixedSize(4800 / 15, 5400 / 15);

    connect(m_lists, &DriveFolderLists::driveActivated, this, &Frm_Scegli_Cartella::Drive1_Change);
    connect(Command1, &QPushButton::clicked, this, &Frm_Scegli_Cartella::Command1_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Scegli_Cartella::CancelButton_Click);
}

void Frm_Scegli_Cartella::Drive1_Change(const QString &drive)
{
    if (!m_lists->changeDrive(drive)) {
        MsgBox(QStringLiteral("The Driver is empty"));
        // Going back to "C:\" leaves the folder list on a folder that can be read after the failed
        // change.
        m_lists->setPath(QStringLiteral("C:\\"));
    }
}

void Frm_Scegli_Cartella::Command1_Click()
{
    const int index = Cartelle_ListIndex();
    const QStringList entries = Cartelle_List();
    bConferma = true;
    // Example: with "C:\Sites" open and nothing highlighted (index -1), sRisultato is "C:\Sites";
    // an index past the last entry also falls back to the open folder.
    sRisultato = index >= 0 && index < entries.size() ? entries[index] : Cartelle_Path();
    accept();
}

void Frm_Scegli_Cartella::CancelButton_Click()
{
    sRisultato.clear();
    bConferma = false;
    reject();
}

void Frm_Scegli_Cartella::Form_QueryUnload(bool closeBox)
{
    // Only the close box clears the answer here; OK and Cancel have already set it.
    if (closeBox) {
        sRisultato.clear();
        bConferma = false;
    }
}

} // namespace veld
