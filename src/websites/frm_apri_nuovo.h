#pragma once

#include "common/frm_progress.h"
#include "common/veld_dialog.h"

#include "platform/files/install_root.h"

#include <QString>
#include <QStringList>
#include <optional>

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veld {

// True only while the hidden "Open Morvane..." command runs: the selection then
// lists the "_" folders (catalogue, templates, collections) instead of websites.
inline bool bApriTemplate = false;

// The install root as the website list names it.
inline const QString kWebsiteListRoot = Install_Root.left(3) + Install_Root.mid(3).toLower();

// Whether a sub-folder of the install root is listed: in website mode a name
// without a leading "_", not a system folder, without "FTP" (the publishing
// staging folders) and holding "çindex.htm"; in template mode the "_" folders.
bool isListedWebsite(const QString &name, bool templateMode);
// The listed names of the install root, sorted.
QStringList websiteNames(bool templateMode);

// "Website Selection": open a website, or export or import one.
class Frm_Apri_nuovo : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Apri_nuovo(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QRadioButton *optExport;
    QRadioButton *optImport;
    QGroupBox *Frame2;
    QRadioButton *optApriEsistente;
    QListWidget *Elenco; // in alphabetical order, without regard to case
    QPushButton *Ok;
    QPushButton *Annulla;

    // Export or import started from its own File menu command: the dialog hides
    // itself when it ends.
    bool bExt = false;

    void Fill_Website_List();
    // Accepts the selected entry for opening.
    void seleziona();
    // Acts on the option that is on.
    void Click_OK();

    void Ok_Click();
    void Annulla_Click();
    void Elenco_DblClick();
    void optApriEsistente_Click();
    void optExport_Click();
    void optImport_Click();
    // The help of the option that is on.
    void cmdHelp_Click() override;

    // The selected name, "" when none.
    QString selectedName() const;
    // Shows the dialog modally through the UI services, remembering that it is on screen.
    int showModal(QWidget *owner);
    bool shownNow() const { return m_shown; }

protected:
    void escapePressed() override { Annulla_Click(); }
    void Form_QueryUnload(bool closeBox) override;

private:
    void exportWebsite();
    void importWebsite();
    void hideDialog();
    void busyOn();
    void busyOff();
    void busyProgress(int value);
    bool copyWebsiteInto(QString source, QString &target, bool replace);

    bool m_shown = false;
    std::optional<ProgressWindowScope> m_progress; // while a copy runs without the dialog
};

} // namespace veld
