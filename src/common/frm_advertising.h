#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace veld {

// The advertising window: modeless, one instance, "Print" and "Exit" over the
// picture and a link area to the maker's home page.
class frmAdvertising : public QWidget {
    Q_OBJECT
public:
    explicit frmAdvertising(QWidget *parent = nullptr);

    QLabel *Picture1;
    QPushButton *cmdStampa;
    QPushButton *cmdEsci;
    QLabel *lblLink;

    void cmdEsci_Click();
    void cmdStampa_Click();
    void lblLink_Click();
    // Prints the window's image on the default printer; false when there is none
    // or printing fails.
    bool printWindowImage();

    // The single instance, created on first use.
    static frmAdvertising *instance();
    static bool isOpen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void mnu_advertising_Click();

} // namespace veld
