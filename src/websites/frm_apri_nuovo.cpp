/*
 * Runs the Website Selection dialog, which opens a listed website, exports one to a chosen folder,
 * or imports a folder as a website under the install root. The list comes from websiteNames: user
 * websites, or the "_" templates when bApriTemplate is set. An empty list switches the dialog to
 * Import. Results go through shared state: bConferma tells whether a website was chosen,
 * sPercorsoSito and the main title receive it, and sRisultato carries the folder chosen in
 * Frm_Scegli_Cartella. Export and import share copyWebsiteInto, while bExt decides whether the
 * dialog hides after them and m_shown decides how busy state is shown.
 */
#include "websites/frm_apri_nuovo.h"

#include "common/folder_note.h"
#include "common/folder_ops.h"
#include "common/frm_progress.h"
#include "common/help.h"
#include "common/name_rules.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"
#include "websites/frm_nuovo.h"
#include "websites/frm_scegli_cartella.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace veld {

namespace {

const QString kHome = QStringLiteral("\u00E7index.htm");
// Install_Root without its last character, its closing backslash, so that it can be compared with
// folders as the user picks them.
const QString kInstallFolder = Install_Root.chopped(1);

// The folder as the host file system finally names it ("" when it cannot be
// mapped), so that one folder reached through two drive letters compares equal.
QString canonicalHost(const QString &windowsFolder)
{
    // A path that does not exist has an empty canonical form, so the cleaned host path is used
    // instead; a folder that cannot be mapped gives "".
    try {
        const QString host = drives::toHostPath(windowsFolder);
        const QString canonical = QFileInfo(host).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(host) : canonical;
    } catch (const FileError &) {
        return {};
    }
}

// Trailing backslashes are dropped before the text comparison, so with the install folder written
// as R, both "R\\" and "R\\\\" match. Otherwise the host paths decide, and a folder that cannot be
// mapped never matches.
bool isInstallFolder(const QString &chosen)
{
    QString trimmed = chosen;
    while (trimmed.endsWith(u'\\'))
        trimmed.chop(1);
    if (trimmed.compare(kInstallFolder, Qt::CaseInsensitive) == 0)
        return true;
    const QString host = canonicalHost(chosen);
    return !host.isEmpty() && host == canonicalHost(kInstallFolder);
}

bool insideInstallFolder(const QString &chosen)
{
    // First, any path whose text contains the install folder counts as inside. Then host paths
    // decide, and "/" is appended so that a sibling "/a/R2" does not pass as inside "/a/R".
    if (chosen.contains(kInstallFolder, Qt::CaseInsensitive))
        return true;
    const QString host = canonicalHost(chosen);
    const QString root = canonicalHost(kInstallFolder);
    return !host.isEmpty() && !root.isEmpty() && (host == root || host.startsWith(root + u'/'));
}

bool isWebsiteFolder(const QString &folder)
{
    return files::fileExists(files::withBackslash(folder) + kHome);
}

void notAWebsite(const QString &detail = QString())
{
    MsgBox(QStringLiteral("This folder is not a Vantomar Morvane Website.") + detail,
           mb::Exclamation, QStringLiteral("Vantomar"));
}

// Why an imported folder's name may not become a website of the install root;
// "" when it may.
QString importRefusal(const QString &name)
{
    QString reason;
    // When Check_Reserved_Name answers true it has filled reason, and that text goes into the
    // message as it is.
    if (Check_Reserved_Name(name, reason))
        return reason;
    // The reason "the name X" completes the message "Invalid name. Change … or choose another
    // name." shown by importWebsite.
    if (name.compare(QLatin1String("Vantomar_Tools"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Vantomar_System"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the name ") + name;
    return websiteNameRefusal(name);
}

// Asks the Choose Folder dialog; the chosen folder, or nothing when not confirmed.
std::optional<QString> chooseFolder()
{
    // bConferma is cleared first, so closing the chooser without confirming reads as a cancel; the
    // chosen folder comes back in the shared sRisultato.
    bConferma = false;
    Frm_Scegli_Cartella chooser;
    ui().showModal(&chooser, QStringLiteral("Frm_Scegli_Cartella"));
    if (!bConferma)
        return std::nullopt;
    return sRisultato;
}

struct CopyFailed {};

// Turns a false step result into an exception, so that copyWebsiteInto handles every failure in
// one catch.
void check(bool ok)
{
    if (!ok)
        throw CopyFailed{};
}

} // namespace

// In template mode any "_" name is listed without looking for a home page. Otherwise "_" names,
// the two tool folders and any name containing "FTP" are dropped, and the rest must hold the home
// page.
bool isListedWebsite(const QString &name, bool templateMode)
{
    if (templateMode)
        return name.startsWith(u'_');
    if (name.startsWith(u'_') || name == u"Vantomar_Tools" || name == u"Vantomar_System"
        || name.contains(QLatin1String("FTP")))
        return false;
    return files::fileExists(kWebsiteListRoot + name + u'\\' + kHome);
}

QStringList websiteNames(bool templateMode)
{
    QStringList names;
    // Each folder is checked on its own, so one folder that cannot be read does not empty the
    // whole list.
    for (const QString &name : files::list(kWebsiteListRoot, files::ListKind::Folders)) {
        try {
            if (isListedWebsite(name, templateMode))
                names << name;
        } catch (const FileError &) {
            // A folder that cannot be looked at is not listed.
        }
    }
    return names;
}

Frm_Apri_nuovo::Frm_Apri_nuovo(QWidget *parent) : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Website Selection"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox;
    auto *f1 = new QVBoxLayout(Frame1);
    optExport = new QRadioButton(QStringLiteral("Export Website"));
    optImport = new QRadioButton(QStringLiteral("Import Website"));
    f1->addWidget(optExport);
    f1->addWidget(optImport);
    Frame2 = new QGroupBox;
    auto *f2 = new QVBoxLayout(Frame2);
    optApriEsistente = new QRadioButton(QStringLiteral("Open Website"));
    // Sorted as the names come: alphabetically without regard to case.
    Elenco = new QListWidget;
    f2->addWidget(optApriEsistente);
    f2->addWidget(Elenco);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    // The three options exclude each other across the two frames.
    auto *group = new QButtonGroup(this);
    group->addButton(optExport);
    group->addButton(optImport);
    group->addButton(optApriEsistente);
    auto *buttons = new QHBoxLayout;
    Ok = new QPushButton(QStringLiteral("OK"));
    Ok->setDefault(true);
    Annulla = new QPushButton(QStringLiteral("Cancel"));
    createHelpButton(QStringLiteral("Help Website Selection"));
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Annulla);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    // 380 by 440 pixels.
    setFixedSize(5700 / 15, 6600 / 15);

    // Open Website is checked before the list is filled, so that an empty list can switch to
    // Import inside Fill_Website_List.
    optApriEsistente->setChecked(true);
    Fill_Website_List();

    connect(optExport, &QRadioButton::clicked, this, &Frm_Apri_nuovo::optExport_Click);
    connect(optImport, &QRadioButton::clicked, this, &Frm_Apri_nuovo::optImport_Click);
    connect(optApriEsistente, &QRadioButton::clicked, this, &Frm_Apri_nuovo::optApriEsistente_Click);
    connect(Ok, &QPushButton::clicked, this, &Frm_Apri_nuovo::Ok_Click);
    connect(Annulla, &QPushButton::clicked, this, &Frm_Apri_nuovo::Annulla_Click);
    connect(Elenco, &QListWidget::itemDoubleClicked, this, [this] { Elenco_DblClick(); });
}

void Frm_Apri_nuovo::Fill_Website_List()
{
    DoEvents();
    Elenco->clear();
    Elenco->addItems(websiteNames(bApriTemplate));
    // With nothing to open, Import is checked, and its handler disables the list.
    if (Elenco->count() == 0) {
        optApriEsistente->setChecked(false);
        optImport->setChecked(true);
        optImport_Click();
    } else {
        // The first name becomes current; selectedName also needs it selected.
        Elenco->setCurrentRow(0);
    }
}

QString Frm_Apri_nuovo::selectedName() const
{
    // The item must be both current and selected; an empty list or a cleared selection gives "".
    const QListWidgetItem *item = Elenco->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void Frm_Apri_nuovo::seleziona()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Select a Progect!"));
        bConferma = false;
        return;
    }
    bConferma = true;
    sPercorsoSito = kWebsiteListRoot + name + u'\\';
    mainForm().Titolo->setText(name);
    // sRisultato, which held the chooser's folder, now carries the page that callers open.
    sRisultato = QStringLiteral("index.htm");
    // done() ends the modal run; m_shown is cleared so that later busy state uses the progress
    // window.
    done(QDialog::Accepted);
    m_shown = false;
}

void Frm_Apri_nuovo::Click_OK()
{
    // The button group lets only one option be checked at a time.
    if (optExport->isChecked())
        exportWebsite();
    else if (optImport->isChecked())
        importWebsite();
    else if (optApriEsistente->isChecked()) {
        hideDialog();
        seleziona();
    }
}

void Frm_Apri_nuovo::hideDialog()
{
    hide();
    m_shown = false;
}

void Frm_Apri_nuovo::busyOn()
{
    // While the dialog is on screen only its own cursor changes. Otherwise a progress window at 50
    // and an application-wide wait cursor are used, and busyOff undoes whichever was set.
    if (m_shown) {
        setCursor(Qt::WaitCursor);
        return;
    }
    m_progress.emplace();
    m_progress->bar()->setValue(50);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Frm_Apri_nuovo::busyProgress(int value)
{
    // The bar is updated only when busyOn created the progress window and that window is still
    // loaded.
    if (m_progress && frmProgress::isLoaded())
        m_progress->bar()->setValue(value);
}

void Frm_Apri_nuovo::busyOff()
{
    unsetCursor();
    // The override cursor is restored only when busyOn set it, so that setting and restoring stay
    // paired.
    if (m_progress) {
        m_progress.reset();
        QApplication::restoreOverrideCursor();
    }
}

// Copies a website folder into target (replacing a website there when asked)
// and brings the copy into a plain state. A failure is reported and answers
// false; nothing then says the copy was made.
bool Frm_Apri_nuovo::copyWebsiteInto(QString source, QString &target, bool replace)
{
    // A website that is replaced goes only once its successor is complete: the
    // copy is made in a hidden folder beside it, then the two change places.
    while (target.endsWith(u'\\'))
        target.chop(1);
    if (replace)
        clearWorkFoldersBeside(target);
    const QString made = replace ? freeFolderBeside(target) : target;
    try {
        QString copy = made;
        files::makeFolder(copy);
        check(Copy_Website_Folder(source, copy, false, false));
        // The bar jumps from 50 to 100 once the files are copied, and normalising runs with the
        // bar full.
        busyProgress(100);
        DoEvents();
        check(Normalize_Site_Folder(copy, false));
        if (replace)
            replaceFolderWith(target, made);
    } catch (...) {
        // Only the work folder of a replacement is removed on failure; a plain copy into a new
        // target stays as far as it got.
        if (replace) {
            QString left = made;
            Remove_Project_Site_Folder(left);
        }
        busyOff();
        MsgBox(QStringLiteral("Error occurred in the copy"));
        return false;
    }
    // target is handed back with a closing backslash, both for the messages and for callers.
    target += u'\\';
    busyOff();
    DoEvents();
    return true;
}

void Frm_Apri_nuovo::exportWebsite()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Select a Website"));
        return;
    }
    const std::optional<QString> chosen = chooseFolder();
    if (!chosen) {
        MsgBox(QStringLiteral("Select a Website"));
        return;
    }
    // Exporting into the install folder would make the target the source website itself, so that
    // choice, like an empty one, ends without a message.
    if (chosen->isEmpty() || isInstallFolder(*chosen)) {
        if (bExt)
            hideDialog();
        return;
    }
    // For example, folder "D:\\Out" and name "Shop" give "D:\\Out\\Shop".
    QString target = files::withBackslash(*chosen) + name;
    if (files::exists(target)) {
        // Only a website is ever replaced: another folder of that name is the user's.
        if (!isWebsiteFolder(target)) {
            notAWebsite(QStringLiteral("\r\n") + target);
            return;
        }
        if (MsgBox(QStringLiteral("The Website ") + name
                       + QStringLiteral(" is already present. Do you want to replace it?"),
                   mb::YesNoCancel)
            != mb::Yes) {
            if (bExt)
                hideDialog();
            return;
        }
    }
    busyOn();
    DoEvents();
    DoEvents();
    // Whether to replace is read from the disk again here, after the dialogs have closed.
    if (!copyWebsiteInto(Install_Root + name, target, files::exists(target)))
        return;
    MsgBox(QStringLiteral("Website correctly copied in:\r\n") + target + hostFolderNote(target));
    if (bExt)
        hideDialog();
}

void Frm_Apri_nuovo::importWebsite()
{
    auto ending = [this] {
        if (bExt)
            hideDialog();
    };
    const std::optional<QString> chosen = chooseFolder();
    // ending hides the dialog only when bExt is set. Ok_Click clears it, so after OK the dialog
    // stays open.
    if (!chosen)
        return ending();
    const QString source = files::withBackslash(*chosen);
    // The home page check comes before the install-folder check, so any folder that is not a
    // website gets the message.
    if (!files::fileExists(source + kHome)) {
        notAWebsite();
        return;
    }
    if (chosen->isEmpty() || insideInstallFolder(*chosen))
        return ending();
    // A website must hold all four media folders; if one is missing, the import ends without a
    // message.
    for (const char *sub : {"media\\", "media\\img\\", "media\\audio\\", "media\\video\\"})
        if (!files::folderExists(source + QLatin1String(sub)))
            return ending();
    QString trimmed = *chosen;
    while (trimmed.endsWith(u'\\'))
        trimmed.chop(1);
    const QString name = files::fileNameOf(trimmed);
    if (name.isEmpty() || name == trimmed || name == u"." || name == u"..")
        return ending(); // a drive root has no name of its own
    // The folder's own name becomes the website's name under Install_Root, so it must pass the
    // rules for website names.
    const QString reason = importRefusal(name);
    if (!reason.isEmpty()) {
        MsgBox(QStringLiteral("Invalid name. Change ") + reason
               + QStringLiteral(" or choose another name."));
        return ending();
    }

    QString target = Install_Root + name;
    // Whether to replace is fixed before the question, and it also decides whether a second
    // DoEvents runs after busyOn.
    const bool replace = files::exists(target);
    if (replace) {
        if (!isWebsiteFolder(target)) {
            notAWebsite(QStringLiteral("\r\n") + target);
            return ending();
        }
        if (MsgBox(QStringLiteral("The Website ") + name
                       + QStringLiteral(" is already present. Do you want to replace it?"),
                   mb::YesNoCancel)
            != mb::Yes)
            return ending();
    }
    busyOn();
    DoEvents();
    if (replace)
        DoEvents();
    if (!copyWebsiteInto(source, target, replace))
        return;
    MsgBox(QStringLiteral("Website correctly copied"));
    // The list is filled again so that the imported website shows up; the checked option stays as
    // it is unless the list is still empty.
    Fill_Website_List();
    ending();
}

void Frm_Apri_nuovo::Ok_Click()
{
    bExt = false;
    Click_OK();
}

void Frm_Apri_nuovo::Annulla_Click()
{
    // Cancel clears bConferma so that callers read no choice.
    bConferma = false;
    done(QDialog::Rejected);
    m_shown = false;
}

void Frm_Apri_nuovo::Elenco_DblClick()
{
    // With Export checked, a double-click acts as OK while leaving bExt as it was. Opening also
    // needs the Open Website button to be visible; with Import checked, nothing happens.
    if (optExport->isChecked()) {
        Click_OK();
    } else if (!optApriEsistente->isHidden() && optApriEsistente->isChecked()) {
        hideDialog();
        seleziona();
    }
}

void Frm_Apri_nuovo::optApriEsistente_Click()
{
    Elenco->setEnabled(true);
    optExport->setChecked(false);
    optImport->setChecked(false);
}

void Frm_Apri_nuovo::optExport_Click()
{
    Elenco->setEnabled(true);
    if (optExport->isChecked()) {
        optImport->setChecked(false);
        optApriEsistente->setChecked(false);
    }
}

void Frm_Apri_nuovo::optImport_Click()
{
    // Import does not use the list, so the list is disabled; the other two options enable it
    // again.
    Elenco->setEnabled(false);
    optExport->setChecked(false);
    optApriEsistente->setChecked(false);
}

void Frm_Apri_nuovo::cmdHelp_Click()
{
    if (optExport->isChecked())
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_file export.htm"),
                  QStringLiteral("Help - Export Website"), QStringLiteral("False"));
    else if (optImport->isChecked())
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_File import.htm"),
                  QStringLiteral("Help - Import Website"), QStringLiteral("False"));
    else if (optApriEsistente->isChecked())
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_File Open Proj.htm"),
                  QStringLiteral("Help - Website Selection"), QStringLiteral("False"));
}

// The dialog is re-parented only when the owner differs, keeping its window flags. m_shown is true
// only while the modal run lasts, and busyOn reads it.
int Frm_Apri_nuovo::showModal(QWidget *owner)
{
    if (owner != parentWidget())
        setParent(owner, windowFlags());
    m_shown = true;
    const int result = ui().showModal(this, QStringLiteral("Frm_Apri_nuovo"));
    m_shown = false;
    return result;
}

// Only a close through the window's close box counts as a cancel; other unloads keep bConferma as
// the handlers set it.
void Frm_Apri_nuovo::Form_QueryUnload(bool closeBox)
{
    if (closeBox)
        bConferma = false;
}

} // namespace veld
