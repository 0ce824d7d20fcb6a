#pragma once

#include "common/veld_dialog.h"

#include <QString>

class QLabel;
class QPushButton;

namespace veld {

class WebBrowser;

// The folder of the installation disk that holds the catalogue and its templates.
inline const QString kDiskTemplatesFolder = QStringLiteral("Vantomar Installer\\Vantomar");

// The catalogue's index page on the disk at cdPath ("D:" or "D:\"): under the
// disk's templates folder. "" when cdPath names no disk (empty, a web address).
QString diskCatalogueIndex(const QString &cdPath);
// The prompt's line: "Insert Vantomar disk in CD-ROM unit " + cdPath.
QString diskPromptText(const QString &cdPath);
// The picture the prompts show.
QString diskPromptPicture();

// What both disk prompts show: the line with the disk's place, the picture,
// OK and Cancel; the close box answers bConferma false.
class DiskPrompt : public VeldDialog {
    Q_OBJECT
public:
    QLabel *Label1;
    WebBrowser *WebBrowser1;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    // The line with sPercorsoCD and the picture.
    void Form_Load();
    virtual void OKButton_Click() = 0;
    virtual void CancelButton_Click() = 0;

protected:
    explicit DiskPrompt(QWidget *parent);
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool) override;
};

// "Insert the disk": OK answers bConferma true once the catalogue can be read
// from the disk at sPercorsoCD; Cancel, Esc and the close box answer false.
class Frm_Chiedi_CD : public DiskPrompt {
    Q_OBJECT
public:
    explicit Frm_Chiedi_CD(QWidget *parent = nullptr);

    void OKButton_Click() override;
    void CancelButton_Click() override;
};

} // namespace veld
