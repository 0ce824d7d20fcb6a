#pragma once

#include "common/veld_dialog.h"

#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace veld {

// The folder of a downloaded template collection: "_EXT_ " + its name.
inline const QString kCollectionPrefix = QStringLiteral("_EXT_ ");

// The collections under the install root that can be opened, in listing order:
// folders "_EXT_ " + name holding media\img\indeximage.jpg, as their names.
QStringList downloadedCollections();
// The maker's page of collections to download (a setting).
QString collectionsPageAddress();

// "OnLine Morvane List": picks a downloaded template collection. "Open" (or a
// double click) sets bConferma, sPercorsoSito, Titolo and sRisultato
// ("index.htm"); Cancel, Esc and the close box leave bConferma false.
class frm_Read_Online : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_Read_Online(QWidget *parent = nullptr);

    QListWidget *ListaReady;
    QLabel *PictureReady;
    QPushButton *cmdOnLine;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    // The picture shown (Windows form), for the caller and tests.
    QString pictureFile() const { return m_picture; }

    // Lists the downloaded collections and shows the first one's preview, or
    // the no-collection picture with "Open" disabled.
    void Form_Load();
    void ListaReady_Click();
    void ListaReady_DblClick();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdOnLine_Click();
    void seleziona();

protected:
    void escapePressed() override;
    void reject() override; // the close box

private:
    void showPicture(const QString &windowsPath);
    QString m_picture;
    bool m_answered = false;
};

} // namespace veld
