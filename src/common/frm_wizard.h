#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QTimer;

namespace veld {

class WebBrowser;

// The three-step wizard: a browser window on an online help page, modeless.
class frmWizard : public QWidget {
    Q_OBJECT
public:
    explicit frmWizard(QWidget *parent = nullptr);

    QCheckBox *chkShow;
    WebBrowser *WebBrowser1; // the page shown; an on-screen view may follow it
    QString sPercorso;
    QTimer *Timer1;          // 1 ms: takes the focus on its first two ticks
    // Where wizardSetup placed the window, in twips.
    double leftTwips = 0;
    double topTwips = 0;

    // Shows sPercorso, or unloads the window when it is empty.
    void fAvvia();
    void Timer1_Timer();
    // Runs whenever the window closes.
    void Form_Unload();

    // The loaded wizard, created hidden on first use.
    static frmWizard *instance();
    static bool isLoaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_timer1Ticks = 0;
    bool m_unloaded = false;
};

// Places and captions the wizard and, while the network is up, shows it and
// writes "Wizard On" = "True". W and H: the screen size in twips. True when shown.
bool wizardSetup(double W, double H);
// The same on the current screen.
bool wizardSetup();

} // namespace veld
