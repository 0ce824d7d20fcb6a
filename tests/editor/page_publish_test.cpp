/*
 * Tests the conversion of an edited twin page into its published text, with no window involved.
 * conversionOf and publishedPathOf are checked from the twin's path alone. publishPage takes a
 * twin path, page text and site name, and returns a Publication holding either the published text
 * or a reason. A recorder implementing ConvProgress captures what the media players report during
 * conversion. The scripted UI records any box or modal, so the tests can assert that none
 * appeared.
 */
#include "common/shared_state.h"
#include "editor/conv_texts.h"
#include "editor/page_publish.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "page_texts.h"

#include <gtest/gtest.h>

using namespace veld;

namespace {

// The site folder under the install root, ending in a backslash so file names can be appended
// directly.
const QString kSite = Install_Root + QStringLiteral("Shop\\");

using test::pageWith;

// Builds the requested number of absolutely positioned images through the shared test helper.
QString images(int count)
{
    return test::positionedImages(count);
}

// An image pointing at the site's cascade-menu picture. kMenuCall is the script call expected in
// the published text when no menu settings file exists.
const QString kMenu = QStringLiteral(
    "<IMG style=\"Z-INDEX: 2; LEFT: 0px; POSITION: absolute; TOP: 0px\" "
    "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\cascade-menu.jpg\" name=mn1>\r\n");
const QString kMenuCall = QStringLiteral("<SCRIPT language=JavaScript>caricamy(0)</SCRIPT>");

} // namespace

TEST(PagePublish, ConversionAndPublishedPathFollowTheTwinsName)
{
    // Each case pairs a twin path with its conversion kind and published path. _y_ gives External,
    // _2_ and the help folder give Short, and the others give Full. The last case shows ç and §
    // removed from a folder name too, so "Caçsa§" becomes "Casa".
    const struct {
        QString twin;
        PageConversion conversion;
        QString published;
    } cases[] = {
        {kSite + QStringLiteral("§_4_Products.htm"), PageConversion::Full, kSite + QStringLiteral("_4_Products.htm")},
        {kSite + QStringLiteral("çindex.htm"), PageConversion::Full, kSite + QStringLiteral("index.htm")},
        {kSite + QStringLiteral("§_y_News.htm"), PageConversion::External, kSite + QStringLiteral("_y_News.htm")},
        {kSite + QStringLiteral("§_2_Gallery.htm"), PageConversion::Short, kSite + QStringLiteral("_2_Gallery.htm")},
        {Install_Root + QStringLiteral("Guide_HELP\\çindex.htm"), PageConversion::Short,
         Install_Root + QStringLiteral("Guide_HELP\\index.htm")},
        {Install_Root + QStringLiteral("Caçsa§\\§_4_A.htm"), PageConversion::Full,
         Install_Root + QStringLiteral("Casa\\_4_A.htm")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(conversionOf(c.twin), c.conversion) << c.twin.toStdString();
        EXPECT_EQ(publishedPathOf(c.twin), c.published) << c.twin.toStdString();
    }
}

// The published text or the reason, and never a message box.
TEST(PagePublish, AnswersTheTextOrTheReasonWithoutShowingAnything)
{
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    sPercorsoSito = kSite;
    // One twin for each conversion kind: Full, Short and External, as checked by the first test.
    const QString ordinary = kSite + QStringLiteral("§_4_Products.htm");
    const QString show = kSite + QStringLiteral("§_2_Gallery.htm");
    const QString external = kSite + QStringLiteral("§_y_News.htm");
    // A sound image tag cut off before its closing bracket, so the short conversion meets a tag
    // with no end.
    const QString unclosedSound =
        QStringLiteral("<IMG style=\"LEFT: 1px\" src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\audio\\"
                       "100x100mp3song.jpg\"");
    const struct {
        const char *what;
        QString twin;
        QString text;
        QString contains; // in the published text; empty when nothing is published
        QString reason;
    } cases[] = {
        {"ordinary page", ordinary, pageWith(images(2)),
         QStringLiteral("<SPAN style=\"LEFT: 6px; POSITION: absolute; TOP: 10px; Z-INDEX: 2; \">"), {}},
        {"a hundred and one images", ordinary, pageWith(images(101)), {}, conv::kTooManyImages},
        {"cascade menu without its settings file", ordinary, pageWith(kMenu), kMenuCall, {}},
        {"photo-show page keeps its images' own style", show, pageWith(images(1)),
         QStringLiteral("<IMG style=\"Z-INDEX: 1; LEFT: 3px; POSITION: absolute; TOP: 10px\" alt=\"\" "
                        "src=\"media/img/p1.gif\">"),
         {}},
        {"photo-show page with a menu without its settings file", show, pageWith(kMenu), kMenuCall, {}},
        {"photo-show page with a sound tag without its end", show, unclosedSound, {}, conv::kEmbedNotClosed},
        {"external page keeps its backslashes and markers", external,
         pageWith(QStringLiteral("<A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_A.htm\">a</A>")),
         QStringLiteral("<A href=\"..\\Shop\\§_4_A.htm\">a</A>"), {}},
        {"external page with a menu without its settings file", external, pageWith(kMenu), kMenuCall, {}},
        {"no text at all", ordinary, QString(), {}, {}},
    };
    // published() must be true exactly where a fragment is expected. An empty fragment is
    // contained in any text, so in the failing cases only the reason is really checked.
    for (const auto &c : cases) {
        const Publication p = publishPage(c.twin, c.text, QStringLiteral("Shop"));
        EXPECT_EQ(p.published(), !c.contains.isEmpty()) << c.what;
        EXPECT_TRUE(p.text.contains(c.contains)) << c.what << "\n" << p.text.toStdString();
        EXPECT_EQ(p.reason, c.reason) << c.what;
    }
    // publishPage must show nothing even when it fails, so both recorded lists stay empty.
    EXPECT_TRUE(ui->boxes().isEmpty());
    EXPECT_TRUE(ui->modals().isEmpty());
}

// The short and external conversions show the progress of their players and
// hide it at the end, as the full one does.
TEST(PagePublish, PlayersShowTheirProgressOnEveryKindOfPage)
{
    // Logs each panel text triple and each finish call, and ignores range and value updates.
    struct Recorder : ConvProgress {
        QStringList log;
        void showPanels(const QString &a, const QString &b, const QString &c) override
        {
            log << a + u'|' + b + u'|' + c;
        }
        void setRange(int, int) override {}
        void setValue(int) override {}
        void finish() override { log << QStringLiteral("finish"); }
    };
    // One audio and one video player image, named S110 and S101, with Windows paths into the
    // site's media folders.
    const QString media = QStringLiteral(
        "<IMG style=\"Z-INDEX: 3; LEFT: 144px; POSITION: absolute; TOP: 88px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\audio\\100x100mp3song.jpg\" name=S110>\r\n"
        "<IMG style=\"Z-INDEX: 4; LEFT: 10px; POSITION: absolute; TOP: 20px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\video\\640x480movholiday.jpg\" name=S101>\r\n");
    const QString audio = QStringLiteral("Wait...|Process...|Audio...");
    const QString video = QStringLiteral("Wait...|Process...|Video...");
    const struct {
        QString twin;
        QString text;
        QStringList log;
    } cases[] = {
        {kSite + QStringLiteral("§_2_Gallery.htm"), pageWith(media), {audio, video, QStringLiteral("finish")}},
        {kSite + QStringLiteral("§_y_News.htm"), pageWith(media).replace(u'\\', u'/'),
         {audio, QStringLiteral("finish")}},
    };
    test::ScopedScriptedUi ui;
    for (const auto &c : cases) {
        Recorder recorder;
        // The recorder is passed as the fourth argument; the previous test calls publishPage
        // without it.
        const Publication p = publishPage(c.twin, c.text, QStringLiteral("Shop"), &recorder);
        EXPECT_TRUE(p.text.contains(QStringLiteral("<AUDIO"))) << c.twin.toStdString();
        EXPECT_EQ(recorder.log, c.log) << c.twin.toStdString();
    }
}
