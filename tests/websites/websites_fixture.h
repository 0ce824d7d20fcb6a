/*
 * A gtest fixture that starts the editor on a temporary drive with dialogs, shell and program end
 * scripted, plus helpers that seed website folders, read folders back, and script answers for the
 * naming, folder-choosing and website-selection dialogs. The constructor installs the tree and
 * settings key, turns program end into a counter, clears two start flags, then builds the main
 * form and runs its load. The destructor undoes this in reverse. Each answer helper registers a
 * handler under a dialog name, so it has to be set before the step that opens that dialog.
 */
#pragma once

#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "websites/frm_apri_nuovo.h"
#include "websites/frm_nuovo.h"
#include "websites/frm_scegli_cartella.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace veld::test {

// The editor after its start on a fresh install: no website open, the user,
// the shell and the program's end scripted.
class WebsitesFixture : public ::testing::Test {
protected:
    TempDrive drive;
    ScopedScriptedUi ui;
    ScopedFakeShell shell;
    std::unique_ptr<MainForm> form;
    // Counts calls to the end-program hook, so a test can check whether the editor asked to quit
    // while the test process keeps running.
    int endRequests = 0;

    WebsitesFixture()
    {
        drive.installTree();
        drive.createSettingsKey();
        setEndProgramHook([this] { ++endRequests; });
        // These globals outlive each test, so they are cleared before the form is built.
        bApriTemplate = false;
        bNuovoWebsite = false;
        form = std::make_unique<MainForm>();
        form->Form_Load();
    }
    ~WebsitesFixture() override
    {
        // The form goes first, while the hook still counts. Only then is the progress window
        // unloaded and the hook cleared.
        form.reset();
        frmProgress::unload();
        setEndProgramHook({});
    }

    // For example, site("Demo") gives Install_Root followed by "Demo\\".
    static QString site(const QString &name) { return Install_Root + name + QStringLiteral("\\"); }

    // A small website folder as the editor leaves one.
    void makeWebsite(const QString &folder, const QStringList &extraPages = {})
    {
        // Both "X\\Web" and "X\\Web\\" become "X\\Web\\".
        const QString f = folder.endsWith(u'\\') ? folder : folder + u'\\';
        drive.putText(f + QStringLiteral("\u00E7index.htm"), QStringLiteral("<HTML><BODY>home</BODY></HTML>\r\n"));
        drive.putText(f + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY>home</BODY></HTML>\r\n"));
        for (const QString &p : extraPages)
            drive.putText(f + p, QStringLiteral("<HTML><BODY>") + p + QStringLiteral("</BODY></HTML>\r\n"));
        drive.put(f + QStringLiteral("media\\img\\logo.gif"), "GIF89a");
        drive.put(f + QStringLiteral("media\\audio\\song.mp3"), "ID3");
        // The empty video folder appears in tree() as a "video/" key with no bytes.
        files::makeFolder(f + QStringLiteral("media\\video"));
    }

    // Every file under a Windows-form folder, by its path below it, with its bytes.
    QMap<QString, QByteArray> tree(const QString &folder) const
    {
        QMap<QString, QByteArray> all;
        const QString root = drives::toHostPath(folder);
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // Keys are host paths with the root cut off. Folders get a trailing '/' and empty
            // bytes, so empty folders still show when two trees are compared.
            const QString rel = path.mid(root.size());
            if (QFileInfo(path).isDir()) {
                all.insert(rel + u'/', QByteArray());
            } else {
                file.open(QIODevice::ReadOnly);
                all.insert(rel, file.readAll());
            }
        }
        return all;
    }

    // The name dialog answers with these names in turn (OK each), then cancels.
    void answerNames(QStringList names)
    {
        // The queue is shared, so every copy of the handler consumes the same list across repeated
        // openings. Each opening takes one name. If OK leaves the dialog open, that opening ends
        // with Cancel and the next name waits for the next opening.
        auto queue = std::make_shared<QStringList>(std::move(names));
        ui->onModal(QStringLiteral("Frm_Nuovo"), [queue](QDialog *d) {
            auto *dlg = static_cast<Frm_Nuovo *>(d);
            if (!queue->isEmpty()) {
                dlg->Nome_Website->setText(queue->takeFirst());
                dlg->OKButton_Click();
                if (dlg->result() == QDialog::Accepted)
                    return int(QDialog::Accepted);
            }
            dlg->CancelButton_Click();
            return int(QDialog::Rejected);
        });
    }

    // The Choose Folder dialog opens the folder and confirms it.
    void answerFolder(const QString &folder)
    {
        ui->onModal(QStringLiteral("Frm_Scegli_Cartella"), [folder](QDialog *d) {
            auto *chooser = static_cast<Frm_Scegli_Cartella *>(d);
            // Accepted is returned whatever Command1_Click does with the path.
            chooser->setCartelle_Path(folder);
            chooser->Command1_Click();
            return int(QDialog::Accepted);
        });
    }

    // The Website Selection dialog: picks the option and the name, then OK.
    void answerSelection(QRadioButton *Frm_Apri_nuovo::*option, const QString &name,
                         QStringList *listed = nullptr)
    {
        // option points to one of the dialog's radio buttons. listed receives the list as it
        // stands before the option is clicked.
        ui->onModal(QStringLiteral("Frm_Apri_nuovo"), [=](QDialog *d) {
            auto *dlg = static_cast<Frm_Apri_nuovo *>(d);
            if (listed) {
                listed->clear();
                for (int i = 0; i < dlg->Elenco->count(); ++i)
                    *listed << dlg->Elenco->item(i)->text();
            }
            (dlg->*option)->click();
            const auto found = dlg->Elenco->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty())
                dlg->Elenco->setCurrentItem(found.first());
            dlg->Ok_Click();
            // If OK does not accept, for example because no item matched name, Annulla closes the
            // dialog and its rejected result is returned.
            if (dlg->result() != QDialog::Accepted)
                dlg->Annulla_Click();
            return dlg->result();
        });
    }

    // Text of the most recent message box, or an empty string if none was shown.
    QString lastBox() const { return ui->boxes().isEmpty() ? QString() : ui->boxes().last().text; }
};

// A folder outside the drive root, named by its Windows form (Z:\...).
class OutsideFolder {
public:
    // The same temporary folder in its drive-letter form; host() gives the real path.
    QString windows() const { return drives::toWindowsPath(m_dir.path()); }
    QString host() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace veld::test
