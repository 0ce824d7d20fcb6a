#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;

namespace veld {

// "List of Pages to Link": the caller adds the names of the pages no other
// page links to, shows it, and reads bConferma (True: link them now).
class frm_Page_No_Link : public QDialog {
    Q_OBJECT
public:
    explicit frm_Page_No_Link(QWidget *parent = nullptr);

    QPushButton *cmdHelp;
    QLabel *Label2;
    QListWidget *lstElenco; // in alphabetical order: fill it through AddItem
    QPushButton *OKButton;
    QPushButton *CancelButton;

    // Adds a page name at its place in alphabetical order (letter case aside).
    void AddItem(const QString &name);

    void OKButton_Click();
    void CancelButton_Click();
    void cmdHelp_Click();
    void cmdHelp_MouseMove();
    // Key codes: 27 Esc, 112 F1.
    void Form_KeyDown(int KeyCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace veld
