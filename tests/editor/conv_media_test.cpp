/*
 * Checks the media conversions of placeholder pictures. Conv_Page publishes a whole page;
 * Conv_Flash, Conv_Mov and Conv_Audio turn placeholders into OBJECT, VIDEO and AUDIO elements;
 * Conv_Link moves a link inside its SPAN. A placeholder's picture name carries a size, a kind and
 * a base name, so "640x480movholiday.jpg" publishes "holiday.mov". The fixture sets the shared
 * site path before each test and resets shared state after it. The scripted UI records every
 * message box, so a test can require no box at all, or an empty result with exactly one box.
 */
#include "common/shared_state.h"
#include "editor/conv_links.h"
#include "editor/conv_media.h"
#include "editor/conv_page.h"
#include "editor/template_boxes.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace veld;

namespace {

// The site name handed to each conversion; the placeholder paths "../Shop/..." hold it as a
// folder.
const QString kSite = QStringLiteral("Shop");

class ConvMedia : public ::testing::Test {
protected:
    // sPercorsoSito is shared state the conversions read. An absolute picture path under it is
    // published relative, as "../Shop/...".
    void SetUp() override { sPercorsoSito = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\"); }
    // Resets the shared state so values set by one test do not reach the next.
    void TearDown() override { resetSharedState(); }
    // Lives for the whole test; ui->boxes() holds every message box shown so far.
    test::ScopedScriptedUi ui;
};

} // namespace

TEST_F(ConvMedia, TemplateBoxes)
{
    const QStringList flash = TAG_FLASH.split(QStringLiteral("\r\n"));
    ASSERT_EQ(flash.size(), 31); // 30 lines, each ended by CR LF
    EXPECT_EQ(flash[0], QStringLiteral("<OBJECT "));
    EXPECT_EQ(flash[24], QStringLiteral("<EMBED "));
    EXPECT_EQ(flash[28], QStringLiteral("</EMBED>               "));
    EXPECT_EQ(flash[29], QStringLiteral("</OBJECT>"));
    EXPECT_TRUE(flash[1].startsWith(QStringLiteral("codeBase=http://") + kFlashCabinetHost
                                    + QStringLiteral("/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0 ")));
    EXPECT_TRUE(flash[27].endsWith(QStringLiteral("/go/getflashplayer\">")));
    // Four CR LF separators give five parts.
    EXPECT_EQ(TAG_MOV.split(QStringLiteral("\r\n")).size(), 5);
    EXPECT_TRUE(TAG_MOV.startsWith(QStringLiteral("autoplay=\"true\"scale=\"TOFIT\" loop=\"true\"  \r\n")));
}

// A Flash placeholder wrapped by the page conversion takes the size of its SPAN.
TEST_F(ConvMedia, FlashOnAConvertedPage)
{
    // The editing copy: an absolutely placed IMG whose style gives 292 by 240 pixels and whose
    // picture is a "160x160flash" placeholder. The published copy moves the style to a SPAN, with
    // the properties in alphabetical order and each ended by "; ".
    const QString twin = QStringLiteral(
        "<BODY><IMG style=\"Z-INDEX: 5; LEFT: 144px; WIDTH: 292px; POSITION: absolute; TOP: 88px; HEIGHT: 240px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\video\\160x160flashintro.jpg\"></BODY>");
    QString object = TAG_FLASH;
    // The expected object is the template with the SPAN's height and width added before classid
    // and after the player link. The template's picture path becomes
    // "../Shop/media/video/intro.swf", the placeholder name without its prefix and with ".swf",
    // and EMBED gets the same source.
    object.replace(QStringLiteral("classid="), QStringLiteral("HEIGHT=\"240\" WIDTH=\"292\" classid="));
    object.replace(QStringLiteral("getflashplayer\""), QStringLiteral("getflashplayer\" HEIGHT=\"240\" WIDTH=\"292\""));
    object.replace(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_System\\media\\video\\flash.jpg"),
                   QStringLiteral("../Shop/media/video/intro.swf"));
    object.replace(QStringLiteral("<EMBED \r\n"), QStringLiteral("<EMBED src=\"../Shop/media/video/intro.swf\"\r\n"));
    const QString published = QStringLiteral("<BODY><SPAN style=\"HEIGHT: 240px; LEFT: 144px; POSITION: absolute; "
                                             "TOP: 88px; WIDTH: 292px; Z-INDEX: 5; \">")
        + object + QStringLiteral(" </SPAN></BODY>");
    EXPECT_EQ(Conv_Page(twin, kSite), published);
    EXPECT_TRUE(published.contains(QStringLiteral("<PARAM NAME=\"Movie\" VALUE=\"../Shop/media/video/intro.swf\">")));

    // The video conversion passes a finished Flash object by, even when an
    // earlier picture with a size in its name opens the search.
    const QString withPicture = QStringLiteral("<IMG src=\"../Shop/media/img/100x100.jpg\">") + published;
    // The size-named picture "100x100.jpg" comes first, yet the whole text comes back unchanged
    // and no box is shown.
    EXPECT_EQ(Conv_Mov(withPicture, kSite), withPicture);
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(ConvMedia, TwoFlashPlaceholdersTakeTheirOwnSizes)
{
    // Each placeholder sits in its own SPAN, so each object must take that SPAN's height and
    // width, not the first one's.
    const QString text = QStringLiteral(
        "<SPAN style=\"HEIGHT: 100px; WIDTH: 200px; \"><IMG src=\"../Shop/media/video/160x160flasha.jpg\"> </SPAN>"
        "<SPAN style=\"HEIGHT: 300px; WIDTH: 400px; \"><IMG src=\"../Shop/media/video/160x160flashb.jpg\"> </SPAN>");
    const QString out = Conv_Flash(text);
    EXPECT_EQ(out.count(QStringLiteral("<OBJECT ")), 2);
    const qsizetype second = out.indexOf(QStringLiteral("160x160flashb"));
    EXPECT_LT(second, 0);
    const qsizetype b = out.indexOf(QStringLiteral("b.swf"));
    // These order checks tie each size to its own object: 100 by 200 comes before "a.swf", and 300
    // by 400 comes after "a.swf" and before "b.swf".
    EXPECT_LT(out.indexOf(QStringLiteral("HEIGHT=\"100\" WIDTH=\"200\" classid=")), out.indexOf(QStringLiteral("a.swf")));
    EXPECT_GT(out.indexOf(QStringLiteral("HEIGHT=\"300\" WIDTH=\"400\" classid=")), out.indexOf(QStringLiteral("a.swf")));
    EXPECT_LT(out.indexOf(QStringLiteral("HEIGHT=\"300\" WIDTH=\"400\" classid=")), b);
    // Without a readable size the object keeps the template's classid and player page.
    const QString bare = Conv_Flash(QStringLiteral("<IMG src=\"../Shop/media/video/160x160flashc.jpg\">"));
    EXPECT_TRUE(bare.contains(QStringLiteral("\r\nclassid=clsid:")));
    EXPECT_TRUE(bare.contains(QStringLiteral("getflashplayer\">\r\n")));
}

TEST_F(ConvMedia, VideoOnAConvertedPage)
{
    // Through the page conversion, a "640x480" video picture named S101 becomes a VIDEO of 640 by
    // 480 that shows controls, starts and loops. Its path loses the install folder and site,
    // leaving "media/video/holiday.mov".
    const QString twin = QStringLiteral(
        "<BODY><IMG style=\"Z-INDEX: 3; LEFT: 144px; POSITION: absolute; TOP: 88px\" "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\video\\640x480movholiday.jpg\" name=S101></BODY>");
    EXPECT_EQ(Conv_Page(twin, kSite),
              QStringLiteral("<BODY><SPAN style=\"LEFT: 144px; POSITION: absolute; TOP: 88px; Z-INDEX: 3; \">"
                             "<VIDEO src=\"media/video/holiday.mov\" name=S101 WIDTH=640 HEIGHT=480 controls autoplay loop>"
                             "</VIDEO> </SPAN></BODY>"));
}

// Players for today's browsers: the element with its controls, playing by
// itself only when its first option says so, named beside the page.
TEST_F(ConvMedia, VideoWithItsOwnStyleGetsTheDefaultSize)
{
    const QString style = QStringLiteral("style=\"Z-INDEX: 3; LEFT: 144px; POSITION: absolute; TOP: 88px\"");
    // With S010 the player shows its controls only. The size written is 320 by 240 in lower case,
    // even though the picture's name says 640x480.
    EXPECT_EQ(Conv_Mov(QStringLiteral("<P><IMG ") + style
                           + QStringLiteral(" src=\"../Shop/media/video/640x480mpegclip.jpg\" name=S010></P>"),
                       kSite),
              QStringLiteral("<P><VIDEO ") + style
                  + QStringLiteral(" src=\"media/video/clip.mpeg\" name=S010 width=320 height=240 controls></VIDEO></P>"));
    // No name=S: it shows its controls and waits.
    EXPECT_EQ(Conv_Mov(QStringLiteral("<IMG src=\"../Shop/media/video/320x240webmx.jpg\">"), kSite),
              QStringLiteral("<VIDEO src=\"media/video/x.webm\" width=320 height=240 controls></VIDEO>"));
    EXPECT_EQ(Conv_Mov(QStringLiteral("<P>nothing</P>"), kSite), QStringLiteral("<P>nothing</P>"));
    // A placeholder that is no "<IMG" stops the whole conversion.
    const QString lower = QStringLiteral("<img src=\"../Shop/media/video/640x480movx.jpg\">"
                                         "<IMG src=\"../Shop/media/video/640x480movy.jpg\">");
    EXPECT_EQ(Conv_Mov(lower, kSite), lower);
}

TEST_F(ConvMedia, SoundPlayers)
{
    const QString style = QStringLiteral("style=\"Z-INDEX: 4; LEFT: 144px; POSITION: absolute; TOP: 88px\"");
    struct Case {
        const char *name, *expected;
    };
    // Start, control panel, loop: the player always shows (a hidden one could
    // neither be started nor stopped) and stays where the user put it.
    for (const Case &c : {Case{"S110", "controls autoplay"}, Case{"S100", "controls autoplay"},
                          Case{"S010", "controls"}, Case{"S011", "controls loop"}}) {
        // The three digits after S act as start, panel and loop: S110 and S100 start playing and
        // S011 loops. Controls appear in every case, even when the panel digit is 0.
        EXPECT_EQ(Conv_Audio(QStringLiteral("<IMG ") + style
                                 + QStringLiteral(" src=\"../Shop/media/audio/100x100mp3song.jpg\" name=%1>")
                                       .arg(QString::fromLatin1(c.name)),
                             kSite),
                  QStringLiteral("<AUDIO ") + style
                      + QStringLiteral(" src=\"media/audio/song.mp3\" name=%1 %2></AUDIO>")
                            .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.expected)))
            << c.name;
    }

    // A picture name paired with the file name it must publish.
    struct Sound {
        const char *picture;
        const char *file;
    };
    // The kind sits between the size and the base name: "100x100midisong.jpg" gives "song.midi"
    // and "100x100ausong.jpg" gives "song.au".
    for (const Sound &s : {Sound{"100x100aifcsong.jpg", "song.aifc"}, Sound{"100x100aiffsong.jpg", "song.aiff"},
                           Sound{"100x100midisong.jpg", "song.midi"}, Sound{"100x100ausong.jpg", "song.au"},
                           Sound{"100x100wavsong.jpg", "song.wav"}, Sound{"100x100oggsong.jpg", "song.ogg"}}) {
        const QString out = Conv_Audio(QStringLiteral("<IMG src=\"../Shop/media/audio/%1\" name=S110>")
                                           .arg(QString::fromLatin1(s.picture)),
                                       kSite);
        EXPECT_TRUE(out.startsWith(QStringLiteral("<AUDIO src=\"media/audio/%1\"").arg(QString::fromLatin1(s.file))))
            << s.picture << ": " << out.toStdString();
    }
    // An unknown sound stays a picture; the others on the page are converted.
    const QString ram = QStringLiteral("<IMG src=\"../Shop/media/audio/100x100ramsong.jpg\" name=S110>");
    const QString out = Conv_Audio(ram + QStringLiteral("<IMG src=\"../Shop/media/audio/100x100mp3b.jpg\" name=S110>"),
                                   kSite);
    // The unknown "ram" placeholder stays as written at the start, and the conversion goes on past
    // it.
    EXPECT_TRUE(out.startsWith(ram));
    EXPECT_TRUE(out.contains(QStringLiteral("src=\"media/audio/b.mp3\"")));
}

TEST_F(ConvMedia, APlayerNamesItsFileBesideThePage)
{
    // The website's name also stands in the film's name, or inside "audio/".
    const QString film = Conv_Mov(QStringLiteral("<IMG src=\"../Shop/media/video/640x480movShopping.jpg\" name=S000>"), kSite);
    // The base name "Shopping" begins with the site name "Shop" and is still kept whole.
    EXPECT_EQ(film, QStringLiteral("<VIDEO src=\"media/video/Shopping.mov\" name=S000 width=320 height=240 controls></VIDEO>"));
    // With site "dio", the path "../dio/media/audio/" holds the site name both as a folder and
    // inside "audio", and the base name is "dio" too. The published file is still "dio.mp3".
    const QString sound = Conv_Audio(QStringLiteral("<IMG src=\"../dio/media/audio/100x100mp3dio.jpg\" name=S110>"),
                                     QStringLiteral("dio"));
    EXPECT_EQ(sound, QStringLiteral("<AUDIO src=\"media/audio/dio.mp3\" name=S110 controls autoplay></AUDIO>"));
}

TEST_F(ConvMedia, IdenticalPlaceholdersBothConvert)
{
    const QString tag = QStringLiteral("<IMG src=\"../Shop/media/audio/100x100mp3song.jpg\" name=S110>");
    // The same placeholder twice, separated by "<BR>". The result must equal two single
    // conversions, so the second copy is converted as well.
    const QString out = Conv_Audio(tag + QStringLiteral("<BR>") + tag, kSite);
    const QString one = Conv_Audio(tag, kSite);
    EXPECT_EQ(out, one + QStringLiteral("<BR>") + one);
}

TEST_F(ConvMedia, PlaceholderWithoutItsEndIsReported)
{
    // Records only the panel texts; the range, value and finish calls do nothing.
    struct Recorder : ConvProgress {
        QStringList panels;
        void showPanels(const QString &a, const QString &b, const QString &c) override { panels << a << b << c; }
        void setRange(int, int) override {}
        void setValue(int) override {}
        void finish() override {}
    } recorder;
    // The tag lacks its closing ">". The result is empty, one box names the missing ">", and the
    // three panels were shown before that.
    EXPECT_TRUE(Conv_Audio(QStringLiteral("<IMG src=\"../Shop/media/audio/100x100mp3song.jpg\" name=S110"), kSite,
                           &recorder)
                    .isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Conversion ERROR -> EMBED: NOT FOUND >"));
    EXPECT_EQ(recorder.panels, (QStringList{QStringLiteral("Wait..."), QStringLiteral("Process..."),
                                            QStringLiteral("Audio...")}));
}

TEST(ConvLink, MovesTheLinkInsideTheSpan)
{
    test::ScopedScriptedUi ui;
    // The link tag moves inside the SPAN and "</SPAN></a>" becomes "</a></SPAN>". The escaped
    // characters around the trailing "a" are dropped.
    EXPECT_EQ(Conv_Link(QStringLiteral("<A HREF=\"x.htm\"><SPAN style=\"a\"><IMG src=\"p.gif\"></SPAN></a> \u00e7a\u00a7")),
              QStringLiteral("<SPAN style=\"a\"><A HREF=\"x.htm\"><IMG src=\"p.gif\"></a></SPAN> a"));
    const QString noPicture = QStringLiteral("<A href=\"x.htm\"><SPAN>t</SPAN></A><IMG src=\"a.gif\">");
    // The link's SPAN holds text, not a picture, so nothing changes and no box is shown.
    EXPECT_EQ(Conv_Link(noPicture), noPicture);
    EXPECT_TRUE(ui->boxes().isEmpty());

    // Without the link's "</A>" the result is empty and one box reports the failure.
    EXPECT_TRUE(Conv_Link(QStringLiteral("<A href=\"x.htm\"><SPAN><IMG src=\"p.gif\"></SPAN>")).isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Conversion ERROR -> A HREF >"));
}
