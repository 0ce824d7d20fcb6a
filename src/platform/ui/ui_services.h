#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QImage;
class QWidget;

namespace veld {

// Buttons, icons and answers of a message box, with their classic values.
namespace mb {
enum Buttons {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512,
};
enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answers of the button set in `buttons` (its low three bits), in the order
// the buttons stand; an unknown set counts as OK only.
QList<int> buttonAnswers(int buttons);
// The answer of the default button: the first one, or the second/third when
// DefaultButton2/DefaultButton3 ask for it and the set has that many.
int defaultAnswer(int buttons);
} // namespace mb

// The title of a box that has no caption of its own.
inline const QString kDefaultBoxTitle = QStringLiteral("Vantomar ");

struct FileDialogRequest {
    QString title;
    QString filter;        // "Pictures (*.jpg;*.gif)|*.jpg;*.gif" style, as the callers write it
    QString initialFolder; // Windows form
    QString fileName;
    int filterIndex = 1;
    bool save = false;
};

// Message boxes, modal windows, common dialogs and "let pending events run".
// Production shows Qt dialogs; tests install a scripted implementation.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual int msgBox(const QString &text, int buttons, const QString &title) = 0;
    // Shows the dialog modally; returns its result code.
    virtual int showModal(QDialog *dialog, const QString &windowClass) = 0;
    // Windows-form path, or "" when cancelled.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    // Windows-form folder, or "" when cancelled.
    virtual QString chooseFolder(const QString &title, const QString &initialFolder) = 0;
    // False when cancelled.
    virtual bool chooseColor(QColor &color) = 0;
    virtual bool chooseFont(QFont &font) = 0;
    // A one-line question (the surface's Find and Hyperlink): the text typed, or
    // "" when cancelled. windowClass names the window for scripts.
    virtual QString askText(const QString &windowClass, const QString &title, const QString &label,
                            const QString &preset) = 0;
    virtual void doEvents() = 0;
    // Prints the image on the default printer, scaled to the page; false when
    // there is no printer or printing fails. Only the Qt services print: any
    // other implementation answers "no printer" unless it says otherwise.
    virtual bool printImage(const QImage &image)
    {
        Q_UNUSED(image);
        return false;
    }
    // The notification-area icon; a double click on it runs onDoubleClick. Only
    // the Qt services show one where the desktop has a notification area.
    virtual void showTrayIcon(const QString &tip, std::function<void()> onDoubleClick)
    {
        Q_UNUSED(tip);
        Q_UNUSED(onDoubleClick);
    }
    virtual void removeTrayIcon() {}
};

// The services in use: those installed with setUi, else the default. Every
// program's main installs the Qt services as the default (installQtUi() of
// platform/views/qt_ui_services.h); using ui() before that is a programming fault.
UiServices &ui();
// Installs another implementation (tests); nullptr restores the default.
void setUi(std::shared_ptr<UiServices> services);
// The implementation installed with setUi, or nullptr while the default is in use.
std::shared_ptr<UiServices> installedUi();
// The implementation used when none is installed.
void setDefaultUi(std::shared_ptr<UiServices> services);

// The calls the handlers make.
int MsgBox(const QString &text, int buttons = mb::OKOnly, const QString &title = QString());
void DoEvents();

// The "a|b|c|d|" filter of the callers as Qt name filters ("a (b)"), "*.*" read as "*".
QStringList qtNameFilters(const QString &filter);

} // namespace veld
