#pragma once

#include "common/veld_dialog.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veld {

// The page name dialog: the name of a new page, a page's new name or the name
// of a new interface model. Answers in bConferma and sRisultato.
class Frm_Nuova_Scheda : public VeldDialog {
    Q_OBJECT
public:
    explicit Frm_Nuova_Scheda(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *OKButton;
    QPushButton *CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override { CancelButton_Click(); }
    void Form_QueryUnload(bool) override;

private:
    void unload(bool closeBox);
};

// Why a page name is refused, or "" when it passes: the messages of the page
// name dialog, tested against the file names of the website folder.
QString pageNameRefusal(const QString &name, const QStringList &folderFiles);
// Why a name is refused by the reserved-name rules, or "" when it passes.
QString reservedNameRefusal(const QString &name);
// The dialog's answer for an accepted name: a trailing ".htm" or ".html" cut.
QString pageNameAnswer(const QString &name);

} // namespace veld
