// The help window of a command opens beside the dialog it explains, on the
// screens people use: both whole on the screen, neither covering the other,
// measured where the window manager put them. The help comes by itself when
// the command opens its dialog, and by F1 in a dialog that stands where the
// help goes.
#include "editor_journey.h"

#include "platform/files/install_root.h"

#include <QFile>
#include <QNetworkInterface>
#include <QTest>

using namespace veld;
using namespace veld::test;

namespace {

bool networkUp()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsLoopBack) && (flags & QNetworkInterface::IsUp)
            && (flags & QNetworkInterface::IsRunning))
            return true;
    }
    return false;
}

std::string where(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A command reached through the menus by the keyboard: the menu's key, then
// the arrows to its item (Right opens a submenu), then Return.
struct Command {
    const char *name;
    const char *keys;
    const char *helpCaption; // the help the command shows by itself
    const char *dialog;      // the title of the dialog it opens
    bool needsPicture;       // the picture of the page selected first
};

class HelpBesideDialogJourney : public EditorJourney {
protected:
    void SetUp() override
    {
        if (!networkUp())
            GTEST_SKIP() << "the editor shows help only while the computer is on a network";
        putGardenWebsite();
        // A popup page to link to.
        const QString popup = QStringLiteral("<HTML><HEAD><TITLE>Offer</TITLE></HEAD><BODY><P>Two for one</P></BODY></HTML>");
        putPage(QStringLiteral("Garden"), QStringLiteral("§_x_Offer.htm"), popup);
        putPage(QStringLiteral("Garden"), QStringLiteral("_x_Offer.htm"), popup);
        // The help viewer of the build, where the editor starts it.
        QFile viewer(QStringLiteral(VELD_HELP_PROGRAM));
        ASSERT_TRUE(viewer.open(QIODevice::ReadOnly));
        const QString tools = drive.host(Vantomar_Tools + QStringLiteral("Help.exe"));
        drive.put(Vantomar_Tools + QStringLiteral("Help.exe"), viewer.readAll());
        QFile::setPermissions(tools, QFile::permissions(tools) | QFileDevice::ExeOwner);
        // The automatic help of the commands walked here is on.
        for (const char *topic : {"E-Mail Address", "Cascade Menu Management", "Popup", "Link to Popup"})
            Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QString::fromLatin1(topic),
                                  QString());
    }

    // Waits until the help window and the dialog stand still (the dialog moves
    // once it knows where the help is), then checks them.
    void expectBeside(const QString &help, const QString &dialog, const std::string &what)
    {
        const QRect screen(QPoint(0, 0), session->screenSize());
        QRect h, d, lastH, lastD;
        waitFor([&] {
            h = session->frameGeometry(help);
            d = session->frameGeometry(dialog);
            const bool still = h == lastH && d == lastD && !h.isEmpty() && !d.isEmpty();
            lastH = h;
            lastD = d;
            return still && !h.intersects(d);
        }, 5000);
        EXPECT_FALSE(h.intersects(d)) << what << ": help " << where(h) << " dialog " << where(d);
        EXPECT_TRUE(screen.contains(h)) << what << ": help " << where(h);
        EXPECT_TRUE(screen.contains(d)) << what << ": dialog " << where(d);
        // Readable: the help keeps a useful width.
        EXPECT_GE(h.width(), 240) << what << ": help " << where(h);
    }

    // Closes every help window on screen.
    void closeHelpWindows()
    {
        for (QString w; !(w = session->windowMatching(QStringLiteral("^Help - "))).isEmpty();) {
            const QString title = session->title(w);
            session->xdotool({QStringLiteral("windowclose"), w});
            session->waitUntilGone(title);
        }
    }

    void run(const Command &c)
    {
        SCOPED_TRACE(c.name);
        const QString helpTitle = QString::fromLatin1(c.helpCaption);
        const QString dialogTitle = QString::fromLatin1(c.dialog);
        session->activate(mainWindow);
        if (c.needsPicture) {
            const QRect picture = waitShown(kPictureColour);
            ASSERT_FALSE(picture.isEmpty());
            session->click(picture.center());
            QTest::qWait(300);
        }
        session->key(QString::fromLatin1(c.keys));
        const QString help = session->waitForWindow(helpTitle);
        const QString dialog = session->waitForWindow(dialogTitle);
        ASSERT_FALSE(help.isEmpty()) << session->windowTitles().join(u'|').toStdString() << editor->trouble().toStdString();
        ASSERT_FALSE(dialog.isEmpty()) << session->windowTitles().join(u'|').toStdString() << editor->trouble().toStdString();
        expectBeside(help, dialog, "opened by the command");

        // The help closed, the dialog dragged to where the help goes, then F1.
        closeHelpWindows();
        const QRect screen(QPoint(0, 0), session->screenSize());
        const QRect frame = session->frameGeometry(dialog);
        const QPoint grip(frame.left() + 60, frame.top() + 8); // on the title bar
        session->xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")});
        const QPoint drop(screen.width() - frame.width() + 60, screen.height() / 4);
        session->moveTo((grip + drop) / 2);
        QTest::qWait(100);
        session->moveTo(drop);
        QTest::qWait(100);
        session->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTest::qWait(300);
        const QRect dragged = session->frameGeometry(dialog);
        ASSERT_GT(dragged.left(), frame.left()) << "the dialog was not dragged: " << where(dragged);
        session->activate(dialog);
        session->key(QStringLiteral("F1"));
        const QString byKey = session->waitForWindow(helpTitle);
        ASSERT_FALSE(byKey.isEmpty()) << "F1 showed no help; windows: " << session->windowTitles().join(u'|').toStdString();
        expectBeside(byKey, dialog, "asked for by F1");

        // Done: both windows go, the program goes on.
        closeHelpWindows();
        session->activate(dialog);
        session->key(QStringLiteral("Escape"));
        ASSERT_TRUE(session->waitUntilGone(dialogTitle));
        expectFine(c.name);
    }
};

const Command kCommands[] = {
    {"Insert > E-Mail Address", "alt+i Down Down Down Down Down Down Down Down Down Down Down Down Down Return",
     "Help - E-Mail Address", "E-Mail Address", false},
    {"Insert > Cascade Menu > Create Menu",
     "alt+i Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Right Return",
     "Help - Cascade Menu Management", "Cascade Menu Management", false},
    // Levels and Links share their key: Links is reached from File.
    {"Links > Create Link > Link to Popup", "alt+f Right Right Right Right Right Down Return", "Help - Link to Popup",
     "Link to Popup", true},
};

TEST_F(HelpBesideDialogJourney, OnALargeScreenTheHelpStandsBesideEachDialog)
{
    ASSERT_NO_FATAL_FAILURE(openWebsite(QStringLiteral("Garden"), QSize(1920, 1080)));
    for (const Command &c : kCommands)
        ASSERT_NO_FATAL_FAILURE(run(c));
}

TEST_F(HelpBesideDialogJourney, OnALaptopScreenTheHelpStandsBesideEachDialog)
{
    ASSERT_NO_FATAL_FAILURE(openWebsite(QStringLiteral("Garden"), QSize(1280, 800)));
    for (const Command &c : kCommands)
        ASSERT_NO_FATAL_FAILURE(run(c));
}

} // namespace
