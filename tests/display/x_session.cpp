/*
 * Runs a test screen and the editor on it. XSession starts openbox on a VirtualDisplay and waits
 * until openbox manages windows. It then finds, measures and drives windows by running xprop,
 * xwininfo and xdotool against that display. It reads pop-ups and pixels through a short-lived xcb
 * connection of its own. EditorProgram starts the editor with the session's environment, presses
 * it past the connection notice to its main window, and watches its output and its /proc process
 * tree for failure or idleness. The session's constructor records in m_problem why it is unusable;
 * no other method checks it.
 */
#include "x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <xcb/xcb.h>

namespace veld::test {

namespace {

// A number after "label" in a tool's report ("Width: 640").
int numberAfter(const QString &report, const QString &label)
{
    // Matches the label, optional spaces, then a signed integer: label "Width:" on "Width: 640"
    // yields 640. When the label is absent the result is 0, not an error.
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("\\s*(-?\\d+)"));
    const QRegularExpressionMatch m = re.match(report);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList lines(const QString &text)
{
    // Skipping empty parts drops the element after the trailing newline, so value(0) on the result
    // is the first line, or "" when nothing was printed.
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// A connection of our own to the screen, for what the tools do not tell.
struct XConnection {
    explicit XConnection(const QString &display)
    {
        int screenNumber = 0;
        // xcb_connect sets screenNumber to the screen the display string names, which picks the
        // root below.
        connection = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
        // On failure root stays null; users of this struct test root, not the connection.
        if (xcb_connection_has_error(connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Advances the iterator to the display's own screen, since the roots list starts at screen
        // 0.
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        root = it.data;
    }
    ~XConnection() { xcb_disconnect(connection); }
    // Copying is deleted because the destructor disconnects; a copy would disconnect the same
    // connection twice.
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    xcb_connection_t *connection = nullptr;
    const xcb_screen_t *root = nullptr;
};

} // namespace

// --- the session -----------------------------------------------------------------------

XSession::XSession(const QSize &screen) : m_size(screen), m_display(screen)
{
    // An empty display name means the virtual screen did not start. m_manager then stays null, and
    // the destructor has nothing to stop.
    if (m_display.display().isEmpty()) {
        m_problem = QStringLiteral("Xvfb could not start (scripts/setup-deps installs it)");
        return;
    }
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        m_problem = QStringLiteral("openbox is missing (scripts/setup-deps installs it)");
        return;
    }
    m_manager = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    m_manager->setProcessEnvironment(env);
    m_manager->setProcessChannelMode(QProcess::MergedChannels);
    m_manager->start(openbox, {QStringLiteral("--sm-disable")});
    // The manager announces itself on the root window once it manages windows.
    const bool up = waitFor([&] {
        // The wait also ends when openbox has exited, so a failed start returns at once instead of
        // at the timeout; the check after the wait tells the two outcomes apart.
        return m_manager->state() == QProcess::NotRunning
               || m_display.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                      .contains(QStringLiteral("window id"));
    });
    if (!up || m_manager->state() != QProcess::Running)
        m_problem = QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(m_manager->readAll());
}

XSession::~XSession()
{
    if (m_manager)
        stop(*m_manager);
}

QProcessEnvironment XSession::environment(const QString &driveRoot) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELD_DRIVES"), driveRoot);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display());
    return env;
}

QString XSession::xdotool(const QStringList &args, bool *ok) const
{
    return m_display.run(QStringLiteral("xdotool"), args, ok);
}

QString XSession::window(const QString &title) const
{
    // value(0) gives "" when no window has the title.
    return m_display.windowsTitled(title).value(0);
}

QString XSession::windowMatching(const QString &pattern) const
{
    // --onlyvisible leaves out unmapped windows. The pattern is matched by xdotool against window
    // names.
    return lines(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})).value(0);
}

QString XSession::waitForWindow(const QString &title, int timeoutMs) const
{
    QString id;
    // The assignment inside the check keeps the id from the latest look, so it is "" when the last
    // look found nothing.
    waitFor([&] { return !(id = window(title)).isEmpty(); }, timeoutMs);
    return id;
}

QString XSession::waitForWindowMatching(const QString &pattern, int timeoutMs) const
{
    QString id;
    waitFor([&] { return !(id = windowMatching(pattern)).isEmpty(); }, timeoutMs);
    return id;
}

bool XSession::waitUntilGone(const QString &title, int timeoutMs) const
{
    return waitFor([&] { return window(title).isEmpty(); }, timeoutMs);
}

QString XSession::title(const QString &window) const
{
    // trimmed() removes the newline xdotool prints after the name.
    return xdotool({QStringLiteral("getwindowname"), window}).trimmed();
}

QString XSession::activeWindow() const
{
    return xdotool({QStringLiteral("getactivewindow")}).trimmed();
}

QRect XSession::geometry(const QString &window) const
{
    bool ok = false;
    const QString info = m_display.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &ok);
    // A failed xwininfo gives a null QRect, which frameGeometry relies on to skip the frame.
    if (!ok)
        return {};
    return QRect(numberAfter(info, QStringLiteral("Absolute upper-left X:")),
                 numberAfter(info, QStringLiteral("Absolute upper-left Y:")), numberAfter(info, QStringLiteral("Width:")),
                 numberAfter(info, QStringLiteral("Height:")));
}

QRect XSession::frameGeometry(const QString &window) const
{
    const QRect inner = geometry(window);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents = m_display.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    // For "... = 1, 1, 22, 4", the parts are left 1, right 1, top 22, bottom 4. The extents come
    // as left, right, top, bottom, but adjusted() takes left, top, right, bottom, hence indices 0,
    // 2, 1, 3. A 640x480 window at (100,122) grows to 642x506 at (99,100).
    const qsizetype eq = extents.indexOf(u'=');
    const QStringList parts = eq < 0 ? QStringList() : extents.mid(eq + 1).split(u',');
    // A window without the property, or a failed xwininfo, gives the inner rectangle unchanged.
    if (inner.isNull() || parts.size() != 4)
        return inner;
    return inner.adjusted(-parts[0].trimmed().toInt(), -parts[2].trimmed().toInt(), parts[1].trimmed().toInt(),
                          parts[3].trimmed().toInt());
}

QList<QRect> XSession::popups() const
{
    QList<QRect> found;
    XConnection x(display());
    if (!x.root)
        return found;
    // The X server lists a root's children bottom to top in stacking order, which is why the
    // topmost pop-up comes last.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, x.root->root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        // Each child costs two round trips. Every reply is memory from xcb, released with free(),
        // and free(nullptr) is harmless when a request failed.
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(x.connection, xcb_get_window_attributes(x.connection, children[i]), nullptr);
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, children[i]), nullptr);
        // Override-redirect windows bypass the window manager and so get no frame. Windows of one
        // pixel or less in either side are skipped.
        if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect && g->width > 1 && g->height > 1)
            found.append(QRect(g->x, g->y, g->width, g->height));
        std::free(a);
        std::free(g);
    }
    std::free(tree);
    return found;
}

bool XSession::activate(const QString &window) const
{
    bool ok = false;
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, &ok);
    return ok;
}

bool XSession::key(const QString &keys) const
{
    bool ok = false;
    // Keys are split on spaces, so "Down Down" sends two presses, 60 ms apart.
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys.split(u' ', Qt::SkipEmptyParts),
            &ok);
    return ok;
}

bool XSession::type(const QString &text) const
{
    bool ok = false;
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text}, &ok);
    return ok;
}

bool XSession::moveTo(const QPoint &at) const
{
    bool ok = false;
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}, &ok);
    return ok;
}

bool XSession::click(const QPoint &at, int button, int repeat) const
{
    bool ok = false;
    // Movement and click are chained in one xdotool run. --repeat clicks that many times, for
    // example 2 for a double click.
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QString::number(repeat), QString::number(button)},
            &ok);
    return ok;
}

QImage XSession::grab() const
{
    XConnection x(display());
    if (!x.root)
        return {};
    const xcb_screen_t *screen = x.root;
    QImage image;
    // A Z-pixmap read of the whole root window with all planes (~0u).
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        x.connection,
        xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, ~0u),
        nullptr);
    // A 24-bit screen keeps each pixel in 32 bits, blue first: Qt's RGB32.
    if (reply && reply->depth == 24
        && xcb_get_image_data_length(reply) >= int(screen->width_in_pixels) * screen->height_in_pixels * 4) {
        // copy() is needed because the pixel data belongs to the reply freed just below; without
        // it the image would point at freed memory. The length check needs 1280*1024*4 = 5,242,880
        // bytes for the default screen.
        image = QImage(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                       QImage::Format_RGB32)
                    .copy();
    }
    std::free(reply);
    return image;
}

QRect XSession::findColour(const QColor &colour, const QRect &within) const
{
    const QImage image = grab();
    // A null area means the whole screen; any other area is clipped to it. If grab() failed,
    // image.rect() is empty and no row is read.
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    // Alpha is masked off on both sides because the top byte of RGB32 pixels is not colour.
    const QRgb wanted = colour.rgb() & 0xffffff;
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((row[x] & 0xffffff) == wanted)
                found |= QRect(x, y, 1, 1);
    }
    return found;
}

QRect XSession::findPicture(const QImage &picture, const QRect &within) const
{
    const QImage image = grab();
    // ARGB32 makes qAlpha meaningful, even for a picture without an alpha channel, where every
    // pixel becomes opaque.
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> opaque;
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x)
            if (qAlpha(wanted.pixel(x, y)) == 255)
                opaque.append(QPoint(x, y));
    // A fully transparent picture has nothing to match and is found nowhere.
    if (image.isNull() || opaque.isEmpty())
        return {};
    const QRect area = (within.isNull() ? image.rect() : within.intersected(image.rect()))
                           .adjusted(0, 0, -wanted.width() + 1, -wanted.height() + 1);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            bool all = true;
            for (const QPoint &p : opaque) {
                // Only RGB is compared, so the screen's unused top byte cannot spoil a match.
                if ((image.pixel(x + p.x(), y + p.y()) & 0xffffff) != (wanted.pixel(p) & 0xffffff)) {
                    all = false;
                    break;
                }
            }
            if (all)
                return QRect(QPoint(x, y), wanted.size());
        }
    }
    return {};
}

// --- the editor ------------------------------------------------------------------------

EditorProgram::EditorProgram(const XSession &session, const QString &driveRoot) : m_session(session)
{
    m_process.setProcessEnvironment(session.environment(driveRoot));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

EditorProgram::~EditorProgram()
{
    stop(m_process);
}

QString EditorProgram::programPath()
{
    // The environment variable, when set, overrides the path fixed at build time.
    return qEnvironmentVariable("VELD_EDITOR_PROGRAM", QStringLiteral(VELD_EDITOR_PROGRAM));
}

QString EditorProgram::start()
{
    m_process.start(programPath(), {});
    if (!m_process.waitForStarted(kPatienceMs))
        return QStringLiteral("did not start: ") + m_process.errorString();
    // A new user is greeted by the connection notice first; OK (Return) lets
    // the main window come.
    const QString notice = QStringLiteral("Connection Advise");
    QElapsedTimer sinceKey;
    // The check returns true once the program has ended, so a crash ends the wait early; the check
    // after the wait reports it.
    const bool past = waitFor([&] {
        if (!running())
            return true;
        const QString shown = m_session.window(notice);
        // Return is pressed at most once a second, starting with the first sighting, so a notice
        // that is slow to close is not flooded with presses.
        if (!shown.isEmpty() && (!sinceKey.isValid() || sinceKey.elapsed() > 1000)) {
            m_session.activate(shown);
            m_session.key(QStringLiteral("Return"));
            sinceKey.start();
        }
        // Passing needs both conditions: the notice is gone and the main window is found.
        return shown.isEmpty() && !mainWindow().isEmpty();
    });
    if (!past || !running())
        return QStringLiteral("no main window: ") + trouble() + QStringLiteral("; windows: ")
               + m_session.windowTitles().join(u'|');
    // Even on success this can be non-empty when a sanitizer report is already in the output.
    return trouble();
}

namespace {

// The program and the processes it started (the web engine's), each with its
// state letter and the processor ticks it used (utime + stime of /proc/<pid>/stat).
struct ProcessLoad {
    qint64 ticks = 0;
    bool runnable = false; // one of them waits for a processor or runs
    // Stays false when the root pid has no readable /proc entry, as after the program ended.
    bool found = false;
};

ProcessLoad loadOf(qint64 root)
{
    struct Entry {
        qint64 parent;
        char state;
        qint64 ticks;
    };
    QHash<qint64, Entry> all;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name can hold spaces and ')', so the fields start two bytes after the last
        // ')'. fields[0] is the state, fields[1] the parent pid, fields[11] and fields[12] utime
        // and stime.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            all.insert(pid, {fields[1].toLongLong(), fields[0].isEmpty() ? '?' : fields[0][0],
                             fields[11].toLongLong() + fields[12].toLongLong()});
    }
    ProcessLoad load;
    // Depth-first walk over parent links from the root. Each step scans every process, so the cost
    // grows with the square of their number.
    QList<qint64> open{root};
    while (!open.isEmpty()) {
        const qint64 pid = open.takeLast();
        const auto it = all.constFind(pid);
        if (it == all.cend())
            continue;
        load.found = true;
        load.ticks += it->ticks;
        load.runnable = load.runnable || it->state == 'R';
        for (auto child = all.cbegin(); child != all.cend(); ++child)
            if (child->parent == pid)
                open.append(child.key());
    }
    return load;
}

} // namespace

bool EditorProgram::waitUntilIdle(int timeoutMs) const
{
    // Idle: neither the program nor a process it started used processor time
    // or waited for a processor over a few tenths of a second (on a busy
    // machine a program kept waiting uses no time and is not done).
    qint64 last = loadOf(pid()).ticks;
    // Counts consecutive 100 ms polls in which the tree used no ticks and none of its processes
    // was runnable.
    int quiet = 0;
    return waitFor([&] {
        // qWait keeps processing events while it waits, so this process's own events are not held
        // up.
        QTest::qWait(100);
        const ProcessLoad now = loadOf(pid());
        quiet = now.ticks == last && !now.runnable ? quiet + 1 : 0;
        last = now.ticks;
        // Three quiet polls in a row, about 0.3 s, count as idle, as does a tree that can no
        // longer be found.
        return quiet >= 3 || !now.found;
    }, timeoutMs);
}

QString EditorProgram::mainWindow() const
{
    // Matches the caption alone, or the caption followed by " - " and a website's name.
    return m_session.windowMatching(QStringLiteral("^") + QRegularExpression::escape(kEditorCaption)
                                    + QStringLiteral("( - .*)?$"));
}

QString EditorProgram::log()
{
    // readAll() drains the process buffer, so output is kept in m_log; trouble() reads through
    // here too.
    m_log += QString::fromLocal8Bit(m_process.readAll());
    return m_log;
}

QString EditorProgram::trouble()
{
    const QString text = log();
    // The first marker in this order that is present wins. The report starts up to 200 characters
    // before it and runs up to 4000 characters.
    for (const QString &mark : {QStringLiteral("ERROR: AddressSanitizer"), QStringLiteral("runtime error:"),
                                QStringLiteral("malloc(): "), QStringLiteral("free(): "), QStringLiteral("double free")}) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            return text.mid(qMax<qsizetype>(0, at - 200), 4000);
    }
    if (running())
        return {};
    // The exit code is reported only for a normal exit; a crash is named as such.
    const QString how = m_process.exitStatus() == QProcess::CrashExit
                            ? QStringLiteral("the program crashed")
                            : QStringLiteral("the program ended with code %1").arg(m_process.exitCode());
    // Only the last 3000 characters of output follow the reason.
    return how + QStringLiteral(": ") + text.right(3000);
}

} // namespace veld::test
