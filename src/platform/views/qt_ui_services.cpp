/*
 * Implements UiServices with Qt widgets: message boxes, file, folder, color and font dialogs, a
 * one-line text prompt, image printing and a notification-area icon. Windows-form paths from
 * callers are mapped to host paths through drives on the way in, and chosen paths go back in
 * Windows form. The message box and the file, folder, color and font dialogs take the active
 * window as owner and run modally. setUpMessageBox and askTextWithDialog are exported, so tests
 * and scripted services can build the same dialogs. installQtUi hands a fresh QtUi to
 * setDefaultUi.
 */
#include "platform/views/qt_ui_services.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/file_dialog_start.h"
#include "platform/ui/ui_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace veld {

namespace {

QWidget *ownerWindow()
{
    // Null when no window of the program is active; the dialog then opens without an owner.
    return QApplication::activeWindow();
}

// A Windows-form folder as a host folder for a dialog to start in; "" when it
// names nothing usable.
QString hostFolder(const QString &windowsFolder)
{
    // Blank input gives no start folder, so the dialog picks its own.
    if (windowsFolder.trimmed().isEmpty())
        return {};
    try {
        const QString host = drives::toHostPath(windowsFolder);
        // A folder that maps but does not exist gives "" too, as does one the drive map rejects
        // with FileError.
        return QDir(host).exists() ? host : QString();
    } catch (const FileError &) {
        return {};
    }
}

} // namespace

QList<QPair<QAbstractButton *, int>> setUpMessageBox(QMessageBox &box, const QString &text, int buttons,
                                                     const QString &title)
{
    // An empty title falls back to kDefaultBoxTitle.
    box.setWindowTitle(title.isEmpty() ? kDefaultBoxTitle : title);
    // Plain text, so a message holding < or & shows literally; CR LF pairs become single line
    // breaks.
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(shown);
    // Only the bits under 0x70 are compared with the four icon constants; any other value there
    // shows no icon.
    switch (buttons & 0x70) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    // buttonAnswers gives the answers in the order the buttons are added; each becomes a Qt
    // standard button paired with the answer it returns.
    const QList<int> answers = mb::buttonAnswers(buttons);
    QList<QPair<QAbstractButton *, int>> made;
    for (int answer : answers) {
        // An answer no case names becomes an Ok button, still paired with its own answer.
        QMessageBox::StandardButton standard = QMessageBox::Ok;
        switch (answer) {
        case mb::OK: standard = QMessageBox::Ok; break;
        case mb::Cancel: standard = QMessageBox::Cancel; break;
        case mb::Abort: standard = QMessageBox::Abort; break;
        case mb::Retry: standard = QMessageBox::Retry; break;
        case mb::Ignore: standard = QMessageBox::Ignore; break;
        case mb::Yes: standard = QMessageBox::Yes; break;
        case mb::No: standard = QMessageBox::No; break;
        }
        made.append({box.addButton(standard), answer});
    }
    // defaultAnswer names the answer whose button Enter presses.
    const int wanted = mb::defaultAnswer(buttons);
    for (const auto &[button, answer] : made) {
        if (answer == wanted)
            box.setDefaultButton(qobject_cast<QPushButton *>(button));
        // Esc answers Cancel where there is one, OK on a lone OK box.
        if (answer == mb::Cancel || (answers.size() == 1 && answer == mb::OK))
            box.setEscapeButton(button);
    }
    // Wide enough for its whole title.
    fitTitle(box);
    // Returned so msgBox can map the clicked button back to its answer.
    return made;
}

namespace {

class QtUi final : public UiServices {
public:
    int msgBox(const QString &text, int buttons, const QString &title) override
    {
        QMessageBox box(ownerWindow());
        const QList<QPair<QAbstractButton *, int>> made = setUpMessageBox(box, text, buttons, title);
        const QList<int> answers = mb::buttonAnswers(buttons);
        box.exec();
        QAbstractButton *clicked = box.clickedButton();
        for (const auto &[button, answer] : made) {
            if (button == clicked)
                return answer;
        }
        // Closed without a button (only possible where Esc has a meaning).
        return answers.contains(mb::Cancel) ? int(mb::Cancel) : answers.first();
    }

    int showModal(QDialog *dialog, const QString &) override
    {
        // A null dialog counts as rejected, so the caller sees a cancel.
        return dialog ? dialog->exec() : QDialog::Rejected;
    }

    QString openFile(const FileDialogRequest &request) override
    {
        QFileDialog dialog(ownerWindow(), request.title, dialogStartFolder(request));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving accepts a name that does not exist yet; opening requires an existing file.
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1, and an index out of range selects the first filter: with
            // three filters, 0 or 5 both pick filters[0].
            dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
        }
        if (!request.fileName.isEmpty()) {
            // The caller may give a Windows-form name or path; only its last part is shown.
            QString name = request.fileName;
            // With no backslash lastIndexOf gives -1, so mid(0) keeps the whole name;
            // C:\web\index.htm becomes index.htm.
            name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
            dialog.selectFile(name);
        }
        // Cancel, or an accept with nothing selected, returns "".
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // The chosen host path goes back in Windows form, as callers give theirs.
        return drives::toWindowsPath(dialog.selectedFiles().first());
    }

    QString chooseFolder(const QString &title, const QString &initialFolder) override
    {
        const QString chosen =
            QFileDialog::getExistingDirectory(ownerWindow(), title, hostFolder(initialFolder));
        // Cancel gives "", returned as it is rather than converted.
        return chosen.isEmpty() ? QString() : drives::toWindowsPath(chosen);
    }

    bool chooseColor(QColor &color) override
    {
        const QColor chosen = QColorDialog::getColor(color, ownerWindow());
        // QColorDialog returns an invalid color on cancel; the caller's color then stays as it
        // was.
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool chooseFont(QFont &font) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, ownerWindow());
        // The caller's font changes only when the dialog was accepted.
        if (ok)
            font = chosen;
        return ok;
    }

    QString askText(const QString &windowClass, const QString &title, const QString &label,
                    const QString &preset) override
    {
        return askTextWithDialog(*this, windowClass, title, label, preset);
    }

    void doEvents() override { QCoreApplication::processEvents(); }

    bool printImage(const QImage &image) override
    {
        // No default printer means nothing is printed and false is returned.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        QPrinter printer(info);
        QPainter painter;
        // A printer that cannot be opened also gives false.
        if (!painter.begin(&printer))
            return false;
        const QRect page = painter.viewport();
        // Scaled to fit the printable area with its proportions kept: a 2000 by 1000 image on a
        // 1000 by 1400 page draws 1000 by 500 from the page's top left.
        const QSize scaled = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(page.topLeft(), scaled), image);
        // The result of end stands for the whole print.
        return painter.end();
    }

    void showTrayIcon(const QString &tip, std::function<void()> onDoubleClick) override
    {
        // Without a notification area the call does nothing, and the previous callback is kept.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        // A later call replaces the callback and the tooltip but reuses the one icon.
        m_onDoubleClick = std::move(onDoubleClick);
        if (!m_tray) {
            QIcon icon = QApplication::windowIcon();
            if (icon.isNull())
                icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
            // Owned by the application so it goes before the application does.
            m_tray = new QSystemTrayIcon(icon, qApp);
            // The lambda reads m_onDoubleClick at click time, so a replaced callback takes effect
            // without connecting again.
            QObject::connect(m_tray.data(), &QSystemTrayIcon::activated,
                             [this](QSystemTrayIcon::ActivationReason reason) {
                                 if (reason == QSystemTrayIcon::DoubleClick && m_onDoubleClick)
                                     m_onDoubleClick();
                             });
        }
        m_tray->setToolTip(tip);
        m_tray->show();
    }

    void removeTrayIcon() override
    {
        // Deleting through the QPointer is harmless when there is no icon, and leaves it null, so
        // the next showTrayIcon makes a new one.
        delete m_tray.data();
        m_onDoubleClick = nullptr;
    }

private:
    // Turns null once the icon is deleted, here or by qApp, so a later call never uses a deleted
    // icon.
    QPointer<QSystemTrayIcon> m_tray;
    std::function<void()> m_onDoubleClick;
};

// The one-line question dialog of askTextWithDialog.
class TextPromptDialog : public QDialog {
public:
    TextPromptDialog(const QString &title, const QString &label, const QString &text)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(label, this));
        txtValue = new QLineEdit(text, this);
        // The name txtValue lets a scripted UiServices find the text box by objectName.
        txtValue->setObjectName(QStringLiteral("txtValue"));
        layout->addWidget(txtValue);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Widened so its whole title shows.
        fitTitle(this);
    }
    QLineEdit *txtValue = nullptr;
};

} // namespace

void installQtUi()
{
    // Replaces the default UI services with a new Qt implementation.
    setDefaultUi(makeQtUi());
}

std::shared_ptr<UiServices> makeQtUi()
{
    return std::make_shared<QtUi>();
}

QString askTextWithDialog(UiServices &services, const QString &windowClass, const QString &title,
                          const QString &label, const QString &preset)
{
    TextPromptDialog dialog(title, label, preset);
    // The window class becomes the dialog's object name, the same name passed to showModal.
    dialog.setObjectName(windowClass);
    if (services.showModal(&dialog, windowClass) != QDialog::Accepted)
        return {};
    // The dialog lives on the stack until this function returns, so its text is read here.
    return dialog.txtValue->text();
}

} // namespace veld
