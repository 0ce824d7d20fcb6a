#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace veld {

// The shared progress window of the long passes: "Wait Please", a label and a
// bar whose value and maximum the caller sets. It has no code of its own: any
// reference loads it (hidden); the caller shows it without waiting, advances
// it and unloads it.
class frmProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *parent = nullptr);
    ~frmProgress() override;

    QLabel *Label1;
    QProgressBar *ProgressBar1;

    // The loaded window, created hidden on first reference.
    static frmProgress *instance();
    static bool isLoaded();
    // Closes and destroys the loaded window, if any.
    static void unload();
};

// The progress window for the length of a pass: loaded and shown when the scope
// starts, unloaded when it ends, whichever way the pass leaves.
class ProgressWindowScope {
public:
    ProgressWindowScope();
    ~ProgressWindowScope() { close(); }
    ProgressWindowScope(const ProgressWindowScope &) = delete;
    ProgressWindowScope &operator=(const ProgressWindowScope &) = delete;

    QProgressBar *bar() const;
    // Unloads the window now (before work that must not run under it).
    void close();

private:
    bool m_open = true;
};

} // namespace veld
