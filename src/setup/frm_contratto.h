#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace veld::setup {

// How an agreement page was left.
enum class PageExit {
    Next,   // agreement page: Next; notice page: OK
    Back,   // Back (the notice page goes back to the agreement page)
    Escape, // Esc: done, not accepted, the install flag stays
    Cancel, // Cancel or the close box: done, not accepted, the install flag cleared
};

// The agreement page: the licence, "I Agree" / "I Do Not Agree", Back, Next, Cancel.
class frmContratto : public QDialog {
    Q_OBJECT
public:
    explicit frmContratto(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label3;
    QPlainTextEdit *Text1;
    QRadioButton *Option1; // "I Agree"
    QRadioButton *Option2; // "I Do Not Agree"
    QPushButton *cmdIndietro;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
    PageExit exit = PageExit::Escape;

    void Option1_Click();
    void Option2_Click();
    void cmdConferma_Click();
    void cmdIndietro_Click();
    void cmdAnnulla_Click();
    // Both options cleared and Next disabled, as when the page opens.
    void reset();

protected:
    // The close box (closeBox true) or the program's close(): the user's close
    // box cancels the installation.
    void Form_QueryUnload(bool closeBox);
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The notice page: use the default folder. OK sets bAccetto.
class frmContratto2 : public QDialog {
    Q_OBJECT
public:
    explicit frmContratto2(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label5;
    QPushButton *cmdIndietro;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
    bool bAccetto = false;
    PageExit exit = PageExit::Escape;

    void cmdConferma_Click();
    void cmdIndietro_Click();
    void cmdAnnulla_Click();

protected:
    // As the agreement page's; whatever closes it, the notice is not accepted.
    void Form_QueryUnload(bool closeBox);
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The agreement step of the install sequence: the agreement page, then the
// notice page, back and forth as the user goes. True when the user agreed and
// confirmed the notice.
bool runAgreementPages(QWidget *owner);

} // namespace veld::setup
