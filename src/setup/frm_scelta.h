#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace veld::setup {

// The installer's main window: Install, Exit, the status lines, and the timer
// that waits for the second stage.
class frmScelta : public QDialog {
    Q_OBJECT
public:
    explicit frmScelta(QWidget *parent = nullptr);

    QPushButton *cmdVantomar;
    QPushButton *cmdInternet; // never shown here: the browser test always passes
    QPushButton *Command1;    // "&Exit"
    QLabel *lblMessaggio;
    QLabel *lblPercorso;
    QTimer *Timer1;

    // The folder the installer was started from (Windows form); the medium is
    // found from it.
    QString installerFolder;
    // The upper-cased program name of the second stage's worker, waited for.
    QString secondStageWorker = QStringLiteral("SETUP1.EXE");

    // The window's size; cmdInternet stays hidden.
    void Form_Load();
    // Pointer over the window or a button: the hint in lblMessaggio.
    void Form_MouseMove();
    void cmdVantomar_MouseMove();
    void cmdInternet_MouseMove();
    void cmdVantomar_Click();
    void cmdInternet_Click();
    void Command1_Click();
    void Timer1_Timer();
    // The closing logic; false when the user chose to stay.
    bool Form_QueryUnload();

    // Whether the program is copying (the window then refuses to close).
    bool copying() const { return m_copying; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_copying = false;
    bool m_closing = false;
    bool m_closed = false;
};

// The installer's start: a second installer says that one is running and ends;
// so does, silently, an installer started while the editor runs; otherwise the
// main window, until it closes. lockName: the lock of running installers.
int runInstaller(const QString &lockName = QStringLiteral("veld-setup.lock"));

// Where the installed software was placed, for the closing messages.
QString rememberText();

inline const QString kInstallerRunning = QStringLiteral("The installation program is already running.");

} // namespace veld::setup
