#include "platform/ui/ui_services.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace veld {

namespace mb {

QList<int> buttonAnswers(int buttons)
{
    switch (buttons & 7) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}

int defaultAnswer(int buttons)
{
    const QList<int> answers = buttonAnswers(buttons);
    int index = 0;
    if (buttons & DefaultButton3)
        index = 2;
    else if (buttons & DefaultButton2)
        index = 1;
    return answers.value(index, answers.first());
}

} // namespace mb

QStringList qtNameFilters(const QString &filter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        description = description.trimmed();
        QStringList patterns;
        for (QString p : parts[i + 1].split(QRegularExpression(QStringLiteral("[;,]")),
                                            Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            if (!p.isEmpty() && !patterns.contains(p))
                patterns << p;
        }
        if (patterns.isEmpty())
            continue;
        const QString list = patterns.join(QLatin1Char(' '));
        result << (description.isEmpty() ? list : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return result;
}

namespace {

QWidget *ownerWindow()
{
    return QApplication::activeWindow();
}

// A Windows-form folder as a host folder for a dialog to start in; "" when it
// names nothing usable.
QString hostFolder(const QString &windowsFolder)
{
    if (windowsFolder.trimmed().isEmpty())
        return {};
    try {
        const QString host = drives::toHostPath(windowsFolder);
        return QDir(host).exists() ? host : QString();
    } catch (const FileError &) {
        return {};
    }
}

class QtUi final : public UiServices {
public:
    int msgBox(const QString &text, int buttons, const QString &title) override
    {
        QMessageBox box(ownerWindow());
        box.setWindowTitle(title.isEmpty() ? kDefaultBoxTitle : title);
        box.setTextFormat(Qt::PlainText);
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        box.setText(shown);
        switch (buttons & 0x70) {
        case mb::Critical: box.setIcon(QMessageBox::Critical); break;
        case mb::Question: box.setIcon(QMessageBox::Question); break;
        case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case mb::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }

        const QList<int> answers = mb::buttonAnswers(buttons);
        QList<QPair<QAbstractButton *, int>> made;
        for (int answer : answers) {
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
        const int wanted = mb::defaultAnswer(buttons);
        for (const auto &[button, answer] : made) {
            if (answer == wanted)
                box.setDefaultButton(qobject_cast<QPushButton *>(button));
            // Esc answers Cancel where there is one, OK on a lone OK box.
            if (answer == mb::Cancel || (answers.size() == 1 && answer == mb::OK))
                box.setEscapeButton(button);
        }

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
        return dialog ? dialog->exec() : QDialog::Rejected;
    }

    QString openFile(const FileDialogRequest &request) override
    {
        QFileDialog dialog(ownerWindow(), request.title, hostFolder(request.initialFolder));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
        }
        if (!request.fileName.isEmpty()) {
            // The caller may give a Windows-form name or path; only its last part is shown.
            QString name = request.fileName;
            name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
            dialog.selectFile(name);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return drives::toWindowsPath(dialog.selectedFiles().first());
    }

    QString chooseFolder(const QString &title, const QString &initialFolder) override
    {
        const QString chosen =
            QFileDialog::getExistingDirectory(ownerWindow(), title, hostFolder(initialFolder));
        return chosen.isEmpty() ? QString() : drives::toWindowsPath(chosen);
    }

    bool chooseColor(QColor &color) override
    {
        const QColor chosen = QColorDialog::getColor(color, ownerWindow());
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool chooseFont(QFont &font) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, ownerWindow());
        if (ok)
            font = chosen;
        return ok;
    }

    void doEvents() override { QCoreApplication::processEvents(); }

    bool printImage(const QImage &image) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        QPrinter printer(info);
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        const QRect page = painter.viewport();
        const QSize scaled = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(page.topLeft(), scaled), image);
        return painter.end();
    }
};

std::shared_ptr<UiServices> &installed()
{
    static std::shared_ptr<UiServices> services;
    return services;
}

} // namespace

UiServices &ui()
{
    if (auto &services = installed())
        return *services;
    static QtUi qtUi;
    return qtUi;
}

void setUi(std::shared_ptr<UiServices> services)
{
    installed() = std::move(services);
}

std::shared_ptr<UiServices> installedUi()
{
    return installed();
}

int MsgBox(const QString &text, int buttons, const QString &title)
{
    return ui().msgBox(text, buttons, title.isEmpty() ? kDefaultBoxTitle : title);
}

void DoEvents()
{
    ui().doEvents();
}

} // namespace veld
