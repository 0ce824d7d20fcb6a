#pragma once

// The programs as a person meets them: a virtual X screen with a window
// manager, the built editor started on a fresh drive root, real key presses
// and clicks (XTEST, through xdotool), windows found by their titles and
// measured where the window manager put them, and what was saved read from
// disk.
#include "support/program_start.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace veld::test {

// A virtual screen of the given size (Xvfb) with openbox managing its windows.
class XSession {
public:
    explicit XSession(const QSize &screen = QSize(1280, 1024));
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Why the session cannot be used ("" when it can).
    QString problem() const { return m_problem; }
    QString display() const { return m_display.display(); }
    QSize screenSize() const { return m_size; }

    // The environment of a program shown on this screen (the xcb platform),
    // with its files on that drive root.
    QProcessEnvironment environment(const QString &driveRoot) const;

    // --- windows (ids as xdotool prints them, decimal) ---
    QStringList windowTitles() const { return m_display.windowTitles(); }
    // The newest shown window of exactly that title, "" when none.
    QString window(const QString &title) const;
    // The newest shown window whose title matches the pattern, "" when none.
    QString windowMatching(const QString &pattern) const;
    // Waits for a window of that title (or pattern) to show; "" when none did.
    QString waitForWindow(const QString &title, int timeoutMs = kPatienceMs) const;
    QString waitForWindowMatching(const QString &pattern, int timeoutMs = kPatienceMs) const;
    // Waits until no window of that title is shown.
    bool waitUntilGone(const QString &title, int timeoutMs = kPatienceMs) const;
    QString title(const QString &window) const;
    // The window that has the keyboard, "" when none.
    QString activeWindow() const;
    // Where a window's own area stands on the screen, and with the frame the
    // window manager put around it.
    QRect geometry(const QString &window) const;
    QRect frameGeometry(const QString &window) const;
    // Where the pop-up windows shown now stand (menus, lists, tips: the
    // windows the window manager leaves unframed), the topmost last.
    QList<QRect> popups() const;

    // --- real input ---
    // Gives a window the keyboard as a click on its title bar would.
    bool activate(const QString &window) const;
    // Key presses to whatever has the keyboard, in xdotool's words ("ctrl+s",
    // "Return", "Down Down").
    bool key(const QString &keys) const;
    // Types text letter by letter where the keyboard is.
    bool type(const QString &text) const;
    // Moves the pointer to a point of the screen and clicks there (1 left,
    // 3 right).
    bool click(const QPoint &at, int button = 1, int repeat = 1) const;
    bool moveTo(const QPoint &at) const;

    // --- the screen ---
    // What the screen shows now.
    QImage grab() const;
    // The bounding box of the pixels of exactly that colour inside an area
    // (the whole screen when none); empty when there is none.
    QRect findColour(const QColor &colour, const QRect &within = QRect()) const;
    // Where a picture shows inside an area (the whole screen when none), judged
    // by its opaque pixels, which stand as they are on any background; the
    // first place from the top left, empty when nowhere.
    QRect findPicture(const QImage &picture, const QRect &within = QRect()) const;

    // Runs xdotool on this screen; its output ("" on failure, ok says which).
    QString xdotool(const QStringList &args, bool *ok = nullptr) const;

private:
    QSize m_size;
    VirtualDisplay m_display;
    std::unique_ptr<QProcess> m_manager;
    QString m_problem;
};

// The built editor, started as the user starts it, on a drive root and a
// session's screen. start() takes it past its connection notice to its main
// window.
class EditorProgram {
public:
    EditorProgram(const XSession &session, const QString &driveRoot);
    ~EditorProgram();
    EditorProgram(const EditorProgram &) = delete;
    EditorProgram &operator=(const EditorProgram &) = delete;

    // The program under test: the build's editor, or the one VELD_EDITOR_PROGRAM
    // names (a build with AddressSanitizer, say).
    static QString programPath();

    // Starts it and waits for its main window; why not, "" when it is there.
    QString start();
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    // The main window (its title begins with the program's caption).
    QString mainWindow() const;
    // Everything the program wrote on its error output so far.
    QString log();
    // Why the program is no longer fine: ended (how), or a sanitizer or Qt
    // fatal report in its output; "" while it runs well.
    QString trouble();

private:
    const XSession &m_session;
    QProcess m_process;
    QString m_log;
};

// The main window's caption while no website is open; a website's name follows
// it after " - ".
inline const QString kEditorCaption = QStringLiteral("Vantomar   Morvane VELD");

} // namespace veld::test
