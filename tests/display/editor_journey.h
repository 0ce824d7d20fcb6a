#pragma once

// The editor as a person uses it: started on its own screen over a website of
// the test, the website opened through its File menu, then keys and clicks.
#include "x_session.h"

#include "common/help_topics.h"
#include "common/registry.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "support/temp_drive.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace veld::test {

class EditorJourney : public ::testing::Test {
protected:
    TempDrive drive;
    std::unique_ptr<XSession> session;
    std::unique_ptr<EditorProgram> editor;

    // Installed as the installer leaves it, with the automatic help and the
    // start-up wizard off: no help window comes between the user and the page.
    EditorJourney()
    {
        drive.installTree();
        drive.createSettingsKey();
        for (const HelpTopic &topic : helpTopicValues())
            Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), topic.name, QStringLiteral("0"));
    }

    static QString websiteFolder(const QString &name) { return Install_Root + name + u'\\'; }

    // A page file of a website, as Windows-1252 text.
    void putPage(const QString &website, const QString &file, const QString &html)
    {
        drive.putText(websiteFolder(website) + file, html);
    }
    // A picture of one colour in a website's picture folder.
    void putPicture(const QString &website, const QString &file, const QSize &size, const QColor &colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        drive.put(websiteFolder(website) + QStringLiteral("media\\img\\") + file, png);
    }
    // The website "Garden": its home page holds a picture (mc1, all magenta)
    // and a text box with the words "Our roses" on green; both stand where
    // nothing else is, so a person and the screen can find them.
    static inline const QColor kPictureColour = QColor(255, 0, 255);
    static inline const QColor kTextBoxColour = QColor(0, 255, 0);
    static QString gardenHome() { return websiteFolder(QStringLiteral("Garden")) + QStringLiteral("çindex.htm"); }
    void putGardenWebsite()
    {
        const QString home = QStringLiteral(
            "<HTML><HEAD><TITLE>Garden - Home Page</TITLE></HEAD>\r\n<BODY>\r\n"
            "<IMG style=\"Z-INDEX: 2; LEFT: 300px; WIDTH: 120px; POSITION: absolute; TOP: 60px; HEIGHT: 90px\" "
            "src=\"C:\\Vantomar_Folder\\Vantomar\\Garden\\media\\img\\rose.png\" name=mc1>\r\n"
            "<DIV style=\"Z-INDEX: 3; LEFT: 40px; WIDTH: 220px; POSITION: absolute; TOP: 220px; HEIGHT: 70px; "
            "BACKGROUND-COLOR: #00ff00\"><FONT face=Arial size=4>Our roses</FONT></DIV>\r\n"
            "</BODY></HTML>");
        putPage(QStringLiteral("Garden"), QStringLiteral("çindex.htm"), home);
        putPage(QStringLiteral("Garden"), QStringLiteral("index.htm"), home);
        putPicture(QStringLiteral("Garden"), QStringLiteral("rose.png"), QSize(120, 90), kPictureColour);
    }

    // A file of the drive as text, as the program reads it.
    QString text(const QString &windowsPath) const { return files::decodeAnsi(drive.bytes(windowsPath)); }

    // Starts the editor on a screen of that size and opens the website through
    // File > Open Website..., as a user does.
    void openWebsite(const QString &name, const QSize &screen = QSize(1280, 1024))
    {
        session = std::make_unique<XSession>(screen);
        ASSERT_EQ(session->problem(), QString());
        editor = std::make_unique<EditorProgram>(*session, drive.root());
        ASSERT_EQ(editor->start(), QString());
        // The File menu comes on a moment after the window: ask again until
        // the selection shows.
        const QString selection = QStringLiteral("Website Selection");
        QElapsedTimer asked;
        ASSERT_TRUE(waitFor([&] {
            if (!session->window(selection).isEmpty() || !editor->running())
                return true;
            if (!asked.isValid() || asked.elapsed() > 3000) {
                session->key(QStringLiteral("Escape Escape"));
                session->activate(editor->mainWindow());
                session->key(QStringLiteral("alt+f o"));
                asked.start();
            }
            return false;
        })) << session->windowTitles().join(u'|').toStdString();
        ASSERT_EQ(editor->trouble(), QString());
        // The only website of the drive is the list's first entry.
        session->activate(session->window(selection));
        session->key(QStringLiteral("Return"));
        const QString title = kEditorCaption + QStringLiteral(" - ") + name;
        ASSERT_FALSE(session->waitForWindow(title).isEmpty())
            << session->windowTitles().join(u'|').toStdString() << editor->trouble().toStdString();
        mainWindow = session->window(title);
    }

    // Where a colour of the page shows inside the main window; empty when nowhere.
    QRect shown(const QColor &colour) const
    {
        return session->findColour(colour, session->geometry(mainWindow));
    }
    QRect waitShown(const QColor &colour) const
    {
        QRect at;
        waitFor([&] { return !(at = shown(colour)).isEmpty(); });
        return at;
    }

    // Fails the test when the editor ended or reported a fault.
    void expectFine(const std::string &after)
    {
        EXPECT_EQ(editor->trouble(), QString()) << "after " << after;
    }

    QString mainWindow;
};

} // namespace veld::test
