#include "websites/frm_scegli_cartella.h"

#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace veld {

QStringList Mapped_Drives()
{
    QStringList drives{QStringLiteral("c:")};
    const QDir root(drives::driveRoot());
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.size() != 1 || !entry.at(0).isUpper() || entry.at(0) > u'Y' || entry == u"C")
            continue;
        drives << entry.toLower() + u':';
    }
    drives << QStringLiteral("z:");
    return drives;
}

Frm_Scegli_Cartella::Frm_Scegli_Cartella(QWidget *parent) : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Folder"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    Drive1 = new QComboBox;
    Cartelle = new QListWidget;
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

    // Load: both lists at "C:\".
    fillDrives();
    m_drive = QStringLiteral("c:");
    setCartelle_Path(QStringLiteral("C:\\"));

    connect(Drive1, &QComboBox::textActivated, this, &Frm_Scegli_Cartella::Drive1_Change);
    connect(Cartelle, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Cartelle_DblClick(Cartelle->row(item)); });
    connect(Command1, &QPushButton::clicked, this, &Frm_Scegli_Cartella::Command1_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Frm_Scegli_Cartella::CancelButton_Click);
}

void Frm_Scegli_Cartella::fillDrives()
{
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    for (const QString &d : Mapped_Drives())
        Drive1->addItem(d == u"z:" ? QStringLiteral("z: [/]") : d, d);
    Drive1->setCurrentIndex(0);
}

void Frm_Scegli_Cartella::setCartelle_Path(const QString &folder)
{
    QString path = folder;
    while (path.size() > 3 && path.endsWith(u'\\'))
        path.chop(1);
    if (path.size() == 2)
        path += u'\\';
    m_path = path;
    m_entries.clear();
    // The ancestors from the drive root down, then the folder's own sub-folders.
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    QString walked = parts.value(0);
    m_entries << walked + u'\\';
    for (int i = 1; i < parts.size(); ++i) {
        walked += u'\\' + parts[i];
        m_entries << walked;
    }
    m_ancestors = int(m_entries.size());
    const QString base = path.endsWith(u'\\') ? path : path + u'\\';
    for (const QString &sub : files::list(base, files::ListKind::Folders))
        m_entries << base + sub;

    const QSignalBlocker block(Cartelle);
    Cartelle->clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString &entry = m_entries[i];
        const QString shown = i == 0 ? entry : files::fileNameOf(entry);
        auto *item = new QListWidgetItem(QString(i < m_ancestors ? i : m_ancestors, u' ') + shown);
        Cartelle->addItem(item);
    }
    Cartelle->setCurrentRow(-1);
}

int Frm_Scegli_Cartella::Cartelle_ListIndex() const
{
    return Cartelle->currentRow();
}

void Frm_Scegli_Cartella::setCartelle_ListIndex(int index)
{
    Cartelle->setCurrentRow(index);
}

bool Frm_Scegli_Cartella::highlight(const QString &folder)
{
    const int at = int(m_entries.indexOf(folder));
    if (at < 0)
        return false;
    setCartelle_ListIndex(at);
    return true;
}

void Frm_Scegli_Cartella::Drive1_Change(const QString &drive)
{
    const QString letter = drive.left(2).toLower();
    try {
        const QString host = drives::toHostPath(letter.toUpper() + u'\\');
        if (!QDir(host).exists())
            throw FileError(FileError::DeviceUnavailable, letter);
        m_drive = letter;
        setCartelle_Path(letter.toUpper() + u'\\');
    } catch (const FileError &e) {
        if (e.number() == FileError::DeviceUnavailable) {
            MsgBox(QStringLiteral("The Driver is empty"));
            m_drive = QStringLiteral("c:");
            setCartelle_Path(QStringLiteral("C:\\"));
        }
    }
    const QSignalBlocker block(Drive1);
    Drive1->setCurrentIndex(std::max(0, Drive1->findData(m_drive)));
}

void Frm_Scegli_Cartella::Cartelle_DblClick(int index)
{
    if (index >= 0 && index < m_entries.size())
        setCartelle_Path(m_entries[index]);
}

void Frm_Scegli_Cartella::Command1_Click()
{
    const int index = Cartelle_ListIndex();
    bConferma = true;
    sRisultato = index >= 0 && index < m_entries.size() ? m_entries[index] : m_path;
    accept();
}

void Frm_Scegli_Cartella::CancelButton_Click()
{
    sRisultato.clear();
    bConferma = false;
    reject();
}

void Frm_Scegli_Cartella::unloadOnClose(bool closeBox)
{
    if (closeBox) {
        sRisultato.clear();
        bConferma = false;
    }
}

} // namespace veld
