#pragma once

#include "common/veld_dialog.h"

class QLabel;
class QPushButton;

namespace veld {

// The notice that the website is larger than the free web space allows; its
// link opens the maker's page for more space ("More Web Space Address").
class frmWebSize : public VeldDialog {
    Q_OBJECT
public:
    explicit frmWebSize(QWidget *parent = nullptr);

    QLabel *lblFocus; // the link's word
    QLabel *lblClick; // its underline, shown while the pointer is on the link
    QPushButton *cmdAnnulla;

    void lblClick_Click();
    void lblFocus_Click();
    void cmdAnnulla_Click();
    void lblClick_MouseMove();
    void Form_MouseMove();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The address of the maker's page offering more web space (a setting).
QString moreSpaceAddress();

} // namespace veld
