#pragma once

#include "platform/ui/ui_services.h"
#include "platform/views/qt_ui_services.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QQueue>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace veld::test {

// The user of a headless test: answers message boxes and common dialogs from
// queues, runs a script in place of each modal window, and logs everything shown.
class ScriptedUi : public UiServices {
public:
    struct Box {
        QString text;
        int buttons = 0;
        QString title; // as shown: "Vantomar " when the caller gave none
        int answer = 0;
    };
    using ModalScript = std::function<int(QDialog *)>;

    // --- scripting -------------------------------------------------------
    // Next message box answers; an empty queue answers the box's default button.
    void answer(int a) { m_answers.enqueue(a); }
    void answers(std::initializer_list<int> list)
    {
        for (int a : list)
            m_answers.enqueue(a);
    }
    // Runs instead of exec() for every modal show of that window class; its
    // result is the show's result. It sets controls and calls the handlers.
    void onModal(const QString &windowClass, ModalScript script)
    {
        m_scripts.insert(windowClass, std::move(script));
    }
    // With decline on, an empty queue answers a box's last button (Cancel, No)
    // instead of its default one: the user backs out of every question.
    void setDecline(bool decline) { m_decline = decline; }
    // With agree on, an empty queue answers Yes or OK where the box has it, and
    // backs out of the others (Retry would ask again for ever).
    void setAgree(bool agree) { m_agree = agree; }
    // With strict on, a modal window without a script fails the test; otherwise
    // it is logged and answers Rejected.
    void setStrict(bool strict) { m_strict = strict; }
    // Sees every modal window as it is about to be shown, before its script runs.
    void watchModals(std::function<void(QDialog *, const QString &)> watch) { m_watch = std::move(watch); }

    // Next answers of the common dialogs; an empty queue means "cancelled".
    void answerOpenFile(const QString &windowsPath) { m_files.enqueue(windowsPath); }
    void answerFolder(const QString &windowsFolder) { m_folders.enqueue(windowsFolder); }
    void answerColor(std::optional<QColor> color) { m_colors.enqueue(color); }
    void answerFont(std::optional<QFont> font) { m_fonts.enqueue(font); }

    // --- what was shown ----------------------------------------------------
    const QList<Box> &boxes() const { return m_boxes; }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Box &b : m_boxes)
            texts << b.text;
        return texts;
    }
    const QStringList &modals() const { return m_modals; } // window classes, in order
    const QList<FileDialogRequest> &fileRequests() const { return m_fileRequests; }
    const QList<QPair<QString, QString>> &folderRequests() const { return m_folderRequests; }
    int colorRequests() const { return m_colorRequests; }
    int fontRequests() const { return m_fontRequests; }
    int doEventsCalls() const { return m_doEvents; }
    int pendingAnswers() const { return int(m_answers.size()); }

    // --- UiServices ----------------------------------------------------------
    int msgBox(const QString &text, int buttons, const QString &title) override
    {
        const QList<int> allowed = mb::buttonAnswers(buttons);
        const int unscripted = m_agree ? (allowed.contains(mb::Yes) ? int(mb::Yes)
                                          : allowed.contains(mb::OK) ? int(mb::OK)
                                                                     : allowed.last())
                             : m_decline ? allowed.last()
                                         : mb::defaultAnswer(buttons);
        int a = m_answers.isEmpty() ? unscripted : m_answers.dequeue();
        if (!allowed.contains(a)) {
            ADD_FAILURE() << "scripted answer " << a << " is not a button of the box \""
                          << text.toStdString() << "\"";
            a = mb::defaultAnswer(buttons);
        }
        m_boxes.append({text, buttons, title.isEmpty() ? kDefaultBoxTitle : title, a});
        return a;
    }

    int showModal(QDialog *dialog, const QString &windowClass) override
    {
        m_modals.append(windowClass);
        if (m_watch && dialog)
            m_watch(dialog, windowClass);
        const auto it = m_scripts.constFind(windowClass);
        if (it == m_scripts.constEnd()) {
            if (m_strict)
                ADD_FAILURE() << "no script for the modal window " << windowClass.toStdString();
            return QDialog::Rejected;
        }
        return (*it)(dialog);
    }

    QString openFile(const FileDialogRequest &request) override
    {
        m_fileRequests.append(request);
        return m_files.isEmpty() ? QString() : m_files.dequeue();
    }

    QString chooseFolder(const QString &title, const QString &initialFolder) override
    {
        m_folderRequests.append({title, initialFolder});
        return m_folders.isEmpty() ? QString() : m_folders.dequeue();
    }

    bool chooseColor(QColor &color) override
    {
        ++m_colorRequests;
        const std::optional<QColor> chosen = m_colors.isEmpty() ? std::nullopt : m_colors.dequeue();
        if (chosen)
            color = *chosen;
        return chosen.has_value();
    }

    bool chooseFont(QFont &font) override
    {
        ++m_fontRequests;
        const std::optional<QFont> chosen = m_fonts.isEmpty() ? std::nullopt : m_fonts.dequeue();
        if (chosen)
            font = *chosen;
        return chosen.has_value();
    }

    // Nothing reaches a printer: the images are kept, and the answer is
    // printResult (false: no printer).
    bool printImage(const QImage &image) override
    {
        m_printed.append(image);
        return printResult;
    }
    bool printResult = false;
    const QList<QImage> &printed() const { return m_printed; }

    // The one-line question is the Qt dialog, scripted as any other window.
    QString askText(const QString &windowClass, const QString &title, const QString &label,
                    const QString &preset) override
    {
        return askTextWithDialog(*this, windowClass, title, label, preset);
    }

    // The notification-area icon: shown or not, its tip, and a double click on it.
    bool trayVisible = false;
    QString trayTip;
    int trayShows = 0;
    void showTrayIcon(const QString &tip, std::function<void()> onDoubleClick) override
    {
        trayVisible = true;
        trayTip = tip;
        ++trayShows;
        m_onTrayDoubleClick = std::move(onDoubleClick);
    }
    void removeTrayIcon() override
    {
        trayVisible = false;
        m_onTrayDoubleClick = nullptr;
    }
    // The user double-clicks the icon (only while it is shown).
    void doubleClickTray()
    {
        if (trayVisible && m_onTrayDoubleClick)
            m_onTrayDoubleClick();
    }

    // Pending events really run: queued events of the views must arrive.
    void doEvents() override
    {
        ++m_doEvents;
        QCoreApplication::processEvents();
    }

private:
    std::function<void()> m_onTrayDoubleClick;
    QQueue<int> m_answers;
    std::function<void(QDialog *, const QString &)> m_watch;
    QHash<QString, ModalScript> m_scripts;
    bool m_strict = false;
    bool m_decline = false;
    bool m_agree = false;
    QQueue<QString> m_files;
    QQueue<QString> m_folders;
    QQueue<std::optional<QColor>> m_colors;
    QQueue<std::optional<QFont>> m_fonts;

    QList<Box> m_boxes;
    QStringList m_modals;
    QList<FileDialogRequest> m_fileRequests;
    QList<QImage> m_printed;
    QList<QPair<QString, QString>> m_folderRequests;
    int m_colorRequests = 0;
    int m_fontRequests = 0;
    int m_doEvents = 0;
};

// Installs a fresh ScriptedUi for the lifetime of the object, then puts back
// whatever was installed before.
class ScopedScriptedUi {
public:
    ScopedScriptedUi()
        : m_previous(installedUi()), m_ui(std::make_shared<ScriptedUi>())
    {
        setUi(m_ui);
    }
    ~ScopedScriptedUi() { setUi(m_previous); }
    ScopedScriptedUi(const ScopedScriptedUi &) = delete;
    ScopedScriptedUi &operator=(const ScopedScriptedUi &) = delete;

    ScriptedUi &operator*() const { return *m_ui; }
    ScriptedUi *operator->() const { return m_ui.get(); }

private:
    std::shared_ptr<UiServices> m_previous;
    std::shared_ptr<ScriptedUi> m_ui;
};

} // namespace veld::test
