#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace veld {

// "List of Pages to Link": the caller adds the names of the pages no other
// page links to, shows it, and reads bConferma (True: link them now).
class frm_Page_No_Link : public VeldDialog {
    Q_OBJECT
public:
    explicit frm_Page_No_Link(QWidget *parent = nullptr);

    QLabel *Label2;
    QListWidget *lstElenco; // in alphabetical order: fill it through AddItem
    QPushButton *OKButton;
    QPushButton *CancelButton;

    // Adds a page name at its place in alphabetical order (letter case aside).
    void AddItem(const QString &name);

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void escapePressed() override;
    void Form_QueryUnload(bool) override;
};

} // namespace veld
