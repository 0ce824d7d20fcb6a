/*
 * Tests Copy_Media_Into_Site. The routine copies one file into the media\img, media\audio or
 * media\video folder of the website named by sPercorsoSito, choosing the folder by extension and
 * cleaning the file name. It returns the new path, or an empty string after a message box that the
 * scripted UI captures. The cases cover where files go, replacing an earlier copy, a file already
 * in place, host names that Windows refuses, and the text, title and buttons of the error
 * messages.
 */
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "platform/files/drive_map.h"
#include "platform/files/win_files.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace veld;
using namespace Qt::StringLiterals;

namespace {

// Every copy error message is this prefix followed by the error's text.
const QString kPrefix = u"Error in copy of file!!! Code:"_s;

class MediaCopy : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    // The site ends in a backslash, so the expected targets are appended to it directly.
    const QString site = u"C:\\Vantomar_Folder\\Vantomar\\Shop\\"_s;

    // Each test starts with the three media folders and sPercorsoSito set to the site.
    void SetUp() override
    {
        for (const char *sub : {"audio", "video", "img"})
            QDir().mkpath(drive.host(site + u"media\\"_s + QLatin1String(sub)));
        sPercorsoSito = site;
    }
};

TEST_F(MediaCopy, SortsByExtensionAndCleansTheName)
{
    struct Case {
        QString source;
        QString target; // below the website folder
    };
    // The extension decides the folder in any letter case, and a missing or unknown extension goes
    // to img. Names are lowered, '_' and blanks become '-', and À or à becomes a.
    const Case cases[] = {
        {u"C:\\Pics\\Holiday_Beach.JPG"_s, u"media\\img\\holiday-beach.jpg"_s},
        {u"D:\\Music\\My Song.MP3"_s, u"media\\audio\\my-song.mp3"_s},
        {u"C:\\Anim\\intro.swf"_s, u"media\\video\\intro.swf"_s},
        {u"C:\\Snd\\clip.MPA"_s, u"media\\video\\clip.mpa"_s},
        {u"C:\\Snd\\tune.mp2"_s, u"media\\video\\tune.mp2"_s},
        {u"C:\\Snd\\tune.Midi"_s, u"media\\audio\\tune.midi"_s},
        {u"C:\\Snd\\tune.aifc"_s, u"media\\audio\\tune.aifc"_s},
        {u"C:\\Pics\\ALTO.gif"_s, u"media\\img\\-o.gif"_s},
        {u"C:\\Pics\\Citt\u00C0.jpg"_s, u"media\\img\\citta.jpg"_s},
        {u"C:\\Pics\\Citt\u00E0.jpg"_s, u"media\\img\\citta.jpg"_s},
        {u"C:\\Docs\\readme"_s, u"media\\img\\readme"_s},
        {u"C:\\my.mp3\\readme"_s, u"media\\img\\readme"_s}, // a dot in a folder is no extension
        {u"C:\\Docs\\movie.mpeg.txt"_s, u"media\\img\\movie.mpeg.txt"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // The content is the source path, distinct for each source, so the byte check ties the
        // target file to its row.
        const QByteArray content = c.source.toUtf8();
        // "D:" is its own folder of the drive root.
        if (c.source.startsWith(u"D:"_s))
            QDir().mkpath(drive.root() + u"/D"_s);
        drive.put(c.source, content);
        EXPECT_EQ(Copy_Media_Into_Site(c.source), site + c.target);
        EXPECT_EQ(drive.bytes(site + c.target), content);
        EXPECT_TRUE(files::exists(c.source)); // the source stays
    }
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// A repeated copy replaces the target; the copy is never read-only, while the source keeps its
// mark.
TEST_F(MediaCopy, ReplacesAnEarlierCopyAndDropsTheReadOnlyAttribute)
{
    const QString source = u"C:\\Pics\\Logo.gif"_s;
    drive.put(source, "first");
    files::setReadOnly(source);
    const QString target = site + u"media\\img\\logo.gif"_s;

    EXPECT_EQ(Copy_Media_Into_Site(source), target);
    EXPECT_FALSE(files::isReadOnly(target));
    EXPECT_TRUE(files::isReadOnly(source));

    // Makes the source writable again so that it can be given new content.
    files::setArchiveOnly(source);
    drive.put(source, "second");
    EXPECT_EQ(Copy_Media_Into_Site(source), target);
    EXPECT_EQ(drive.bytes(target), "second");
    EXPECT_TRUE(ui->boxes().isEmpty());
}

// A source that already is the target is returned as it is, its content kept and its read-only
// mark cleared.
TEST_F(MediaCopy, AFileAlreadyInPlaceIsKept)
{
    const QString inSite = site + u"media\\img\\logo.gif"_s;
    drive.put(inSite, "logo");
    files::setReadOnly(inSite);
    EXPECT_EQ(Copy_Media_Into_Site(inSite), inSite);
    EXPECT_EQ(drive.bytes(inSite), "logo");
    EXPECT_FALSE(files::isReadOnly(inSite));
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(MediaCopy, HostFilesWithNamesWindowsRefusesAreCopiedUnderACleanName)
{
    // Host files are reached through Z:, whatever their names hold.
    const QString hostFolder = drive.root() + u"/host pictures"_s;
    QDir().mkpath(hostFolder);
    struct Case {
        QString hostName;
        QString target; // below the website folder, empty when the copy must fail
        QString message;
    };
    // ':', '?', '*', '<', '>', '|' and blanks each become one '-'; "ok: take 2.mp3" gives
    // "ok--take-2.mp3".
    const Case cases[] = {
        {u"Screenshot from 2019-05-01 10:20:30.png"_s, u"media\\img\\screenshot-from-2019-05-01-10-20-30.png"_s, {}},
        {u"what?*<>|.jpg"_s, u"media\\img\\what-----.jpg"_s, {}},
        {u"ok: take 2.mp3"_s, u"media\\audio\\ok--take-2.mp3"_s, {}},
        // The cleaning keeps quotes, which a website file may not hold: the
        // message says why rather than "File not found".
        {u"say \"hi\".png"_s, {}, kPrefix + u"Bad file name or number"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hostName.toStdString());
        // Counts boxes before each row, so a row sees only its own message.
        const qsizetype before = ui->boxes().size();
        const QString host = hostFolder + u'/' + c.hostName;
        QFile file(host);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.hostName.toUtf8());
        file.close();
        const QString source = drives::toWindowsPath(host);
        ASSERT_TRUE(source.startsWith(u"Z:\\"_s)) << source.toStdString();
        EXPECT_TRUE(files::fileExists(source));
        if (c.target.isEmpty()) {
            EXPECT_EQ(Copy_Media_Into_Site(source), QString());
            ASSERT_EQ(ui->boxes().size(), before + 1);
            EXPECT_EQ(ui->boxes().last().text, c.message);
        } else {
            EXPECT_EQ(Copy_Media_Into_Site(source), site + c.target);
            EXPECT_EQ(drive.bytes(site + c.target), c.hostName.toUtf8());
            EXPECT_EQ(ui->boxes().size(), before);
        }
    }
}

// Two failures, two boxes: a missing source gives "File not found" and a missing media\video gives
// "Path not found"; both have the title "Vantomar " with a trailing space and only an OK button.
TEST_F(MediaCopy, FailureShowsTheMessageAndAnswersEmpty)
{
    // Missing source in a folder that is there: the copy's own failure is told.
    drive.put(u"C:\\Pics\\other.jpg"_s, "jpg");
    EXPECT_EQ(Copy_Media_Into_Site(u"C:\\Pics\\gone.jpg"_s), QString());
    // Missing media folder.
    QDir(drive.host(site + u"media\\video"_s)).removeRecursively();
    drive.put(u"C:\\Pics\\clip.avi"_s, "avi");
    EXPECT_EQ(Copy_Media_Into_Site(u"C:\\Pics\\clip.avi"_s), QString());

    ASSERT_EQ(ui->boxes().size(), 2);
    EXPECT_EQ(ui->boxes()[0].text, kPrefix + u"File not found"_s);
    EXPECT_EQ(ui->boxes()[1].text, kPrefix + u"Path not found"_s);
    for (const auto &box : ui->boxes()) {
        EXPECT_EQ(box.title, u"Vantomar "_s);
        EXPECT_EQ(box.buttons, mb::OKOnly);
    }
    // No partial copy is left behind by the failed copy.
    EXPECT_FALSE(files::exists(site + u"media\\img\\gone.jpg"_s));
}

} // namespace
