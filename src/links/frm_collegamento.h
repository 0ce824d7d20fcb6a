#pragma once

#include "common/veld_dialog.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace veld {

// One listed file of the page picker: the visible label and the file behind it.
struct PickerRow {
    QString label;
    QString file;
};

// The rows the page picker offers for the folder's file names (in listing
// order), the upper-cased filter and the mode word ("VAI", "COLLEGA",
// "CANCELLAZIONE"; anything else counts as "VAI"). notLinked: the names of the
// not-linked listing (already reduced to the unlinked ones).
QList<PickerRow> pagePickerRows(const QStringList &names, const QString &filtro,
                                  const QString &mode, bool notLinked = false);
// The rows of the popup picker: the popup pages only.
QList<PickerRow> popupPickerRows(const QStringList &names, const QString &filtro);

// The page picker "List of the Pages" / "Link to Page": lists the website's
// pages for the mode word that sRisultato holds when it is created, and
// answers the chosen file through bConferma and sRisultato.
class frm_collegamento : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_collegamento(QWidget *parent = nullptr) : frm_collegamento(parent, false) {}

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *Text1;
    QCheckBox *chkNonLincati;
    QCheckBox *chkExternalLink;
    QListWidget *Elenco;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    // The file name behind each row of Elenco.
    QStringList Elenco_Reale;

    QString mode() const { return m_mode; }
    // Fills the list (Index is always 1); bLincati: the not-linked listing.
    void mostra_file(int Index, const QString &filtro, bool bLincati = false);
    void Conferma();

    void OKButton_Click() { Conferma(); }
    void Elenco_DblClick() { Conferma(); }
    void CancelButton_Click();
    void Text1_Change();
    void chkNonLincati_Click();
    void chkExternalLink_Click();

protected:
    frm_collegamento(QWidget *parent, bool popup);
    void escapePressed() override;
    void Form_QueryUnload(bool closeBox) override;

private:
    void tidyFolder(const QString &folder);
    bool blankPageInUse(const QString &folder);
    void unload(bool closeCommand);

    QString m_mode;
    bool m_popup = false;
    int m_blankPageInUse = -1; // -1 not known yet
    bool m_unloaded = false;
};

// "Link to Popup": the page picker listing the website's popup pages only,
// without its two check boxes.
class frm_collegamento_popup : public frm_collegamento {
    Q_OBJECT
public:
    explicit frm_collegamento_popup(QWidget *parent = nullptr) : frm_collegamento(parent, true) {}
};

// Shows the page picker modally over the main window under a caption (empty: its
// own), in the mode the caller put into sRisultato; answers in bConferma and sRisultato.
void showPagePicker(const QString &caption = QString());

} // namespace veld
