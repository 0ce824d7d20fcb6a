/*
 * Checks that a help line survives being built and parsed back, and how the viewer window uses
 * one. The line is a slash-tagged string holding the page, caption, left, top and show values. The
 * fixture writes two linked help pages to a temporary drive before each viewer test. The viewer
 * tests check that the window shows the page with its caption and place, follows links in the same
 * window, reports missing pages, and refuses any file or picture outside the help folder.
 */
#include "platform/files/win_files.h"
#include "platform/ui/help_parameters_parse.h"
#include "platform/views/help_viewer_window.h"
#include "support/temp_drive.h"
#include "web_view_test_support.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace veld;
using help_line::HelpRequest;

TEST(HelpParameters, ParseGivesBackWhatWasBuilt)
{
    // The cases cover a comma decimal in left, a caption that itself contains "+/LEFT:" and must
    // not split the line, a web address holding '+', and a request whose fields are all empty.
    const HelpRequest cases[] = {
        {QStringLiteral("C:\\Vantomar_Folder\\Vantomar/_HELP/_6_Ins SlideShow_pag 4_.htm"),
         QStringLiteral("Help - Photo-Show Options"), QStringLiteral("2918.4"), QStringLiteral("1440"),
         QStringLiteral("True")},
        {QStringLiteral("http://help.example.org/a+b/_HELP/index.htm"),
         QStringLiteral("Help - A+/LEFT: odd caption"), QStringLiteral("2918,4"),
         QStringLiteral("1125"), QStringLiteral("False")},
        {QString(), QString(), QString(), QString(), QString()},
    };
    for (const HelpRequest &c : cases) {
        const QString line = help_line::build(c);
        // Each line is parsed twice: once bare, and once in double quotes with a trailing CRLF, so
        // parse must strip both wrappers.
        for (const QString &form : {line, QLatin1Char('"') + line + QStringLiteral("\"\r\n")}) {
            HelpRequest back;
            ASSERT_TRUE(help_line::parse(form, back)) << form.toStdString();
            EXPECT_EQ(back.page, c.page);
            EXPECT_EQ(back.caption, c.caption);
            EXPECT_EQ(back.left, c.left);
            EXPECT_EQ(back.top, c.top);
            EXPECT_EQ(back.show, c.show);
        }
    }

    HelpRequest r;
    // Three lines are refused: one with no tagged fields, one that lacks CAPTION, and one with TOP
    // before LEFT, so parse needs every field in order.
    EXPECT_FALSE(help_line::parse(QStringLiteral("index.htm"), r));
    EXPECT_FALSE(help_line::parse(QStringLiteral("/PERCORSO:x+/LEFT:1+/TOP:2+/SHOW:True"), r));
    EXPECT_FALSE(help_line::parse(QStringLiteral("/PERCORSO:x+/CAPTION:c+/TOP:2+/LEFT:1+/SHOW:True"), r));

    double v = 0;
    // A comma is taken as the decimal separator, so "2918,4" gives 2918.4, while text that is not
    // a number is refused.
    EXPECT_TRUE(help_line::twipsValue(QStringLiteral("2918,4"), v));
    EXPECT_DOUBLE_EQ(v, 2918.4);
    EXPECT_FALSE(help_line::twipsValue(QStringLiteral("abc"), v));
}

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The link is written with %20 for the space, so following it must decode the name to
        // reach "_6_Pag ADD.htm".
        drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_HELP\\_6_Ins Menu.htm"),
                      QStringLiteral("<HTML><BODY><P>Cascade menus here.</P>"
                                     "<A href=\"_6_Pag%20ADD.htm\">next</A></BODY></HTML>\r\n"));
        drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_HELP\\_6_Pag ADD.htm"),
                      QStringLiteral("<HTML><BODY><P>Follow-on pages.</P></BODY></HTML>\r\n"));
    }
    HelpRequest request(const QString &page) const
    {
        return {page, QStringLiteral("Help - Cascade Menu Management"), QStringLiteral("2918,4"),
                QStringLiteral("1440"), QStringLiteral("True")};
    }
    test::TempDrive drive;
};

TEST_F(HelpViewerTest, ShowsThePageWithCaptionAndPlace)
{
    HelpViewerWindow viewer(
        request(QStringLiteral("C:\\Vantomar_Folder\\Vantomar/_HELP/_6_Ins Menu.htm")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Help - Cascade Menu Management"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Cascade menus here.")));
    // The expected corner matches 15 twips per pixel with the fraction dropped: 2918.4 / 15 =
    // 194.56 gives 194, and 1440 / 15 gives 96.
    EXPECT_EQ(viewer.requestedGeometry().topLeft(), QPoint(194, 96));

    // A link inside the help pages opens the other page in the same window.
    viewer.followLink(QUrl(QStringLiteral("_6_Pag%20ADD.htm")));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Follow-on pages.")));
}

TEST_F(HelpViewerTest, MissingOrMeaninglessPageIsSaidSo)
{
    // Both a file that does not exist in the help folder and a path with no drive letter end in
    // the same not-found text.
    for (const QString &page : {QStringLiteral("C:\\Vantomar_Folder\\Vantomar/_HELP/nothing.htm"),
                                QStringLiteral("/_HELP/_4_3steps.htm")}) {
        HelpViewerWindow viewer(request(page));
        EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("The help page cannot be found")))
            << page.toStdString();
    }
}

TEST(HelpViewerUrl, WebAddressesStayWebAddresses)
{
    // An https page is used as it is, not mapped onto the local drive.
    EXPECT_EQ(HelpViewerWindow::urlOfPage(QStringLiteral("https://help.example.org/_HELP/index.htm")),
              QUrl(QStringLiteral("https://help.example.org/_HELP/index.htm")));
}

// A help page shows and reads nothing outside the help folder: a link to a
// file or a folder outside leads nowhere, a picture from outside stays away;
// the help pages and their own pictures still show.
TEST_F(HelpViewerTest, ShowsNothingOutsideTheHelpFolder)
{
    // Each outside file carries a distinct marker, so any leak into the shown page would be easy
    // to tell apart.
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Private\\diary.htm"), QStringLiteral("<P>OUTSIDE-FILE-7731</P>"));
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Private\\notes.txt"), QStringLiteral("OUTSIDE-NOTES-4410"));
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Private\\face.png"), test::pngBytes(30, 20));
    drive.put(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_HELP\\menu.png"), test::pngBytes(16, 12));
    const QString diary = drive.host(QStringLiteral("C:\\Vantomar_Folder\\Private\\diary.htm"));
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\_HELP\\_6_Ins Menu.htm"),
                  QStringLiteral("<HTML><BODY><P>Cascade menus here.</P>"
                                 "<IMG src=\"menu.png\"><IMG src=\"../../Private/face.png\">"
                                 "<IMG src=\"%1\"></BODY></HTML>\r\n")
                      .arg(QUrl::fromLocalFile(drive.host(QStringLiteral("C:\\Vantomar_Folder\\Private\\face.png"))).toString()));
    HelpViewerWindow viewer(request(QStringLiteral("C:\\Vantomar_Folder\\Vantomar/_HELP/_6_Ins Menu.htm")));
    // The HTML is saved before any link is followed, so each refused link can be checked as
    // leaving the page exactly as it was.
    const QString help = viewer.toHtml();

    // Only the picture inside the help folder loads; a relative path that climbs out and an
    // absolute file URL both give a null resource.
    EXPECT_FALSE(viewer.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("menu.png"))).isNull());
    for (const QUrl &away : {QUrl(QStringLiteral("../../Private/face.png")),
                             QUrl::fromLocalFile(drive.host(QStringLiteral("C:\\Vantomar_Folder\\Private\\face.png")))})
        EXPECT_TRUE(viewer.loadResource(QTextDocument::ImageResource, away).isNull()) << away.toString().toStdString();

    // The refused links are a file URL, a relative climb to a file, a folder, the file-system root
    // and a bare absolute path.
    for (const QUrl &link : {QUrl::fromLocalFile(diary), QUrl(QStringLiteral("../../Private/notes.txt")),
                             QUrl(QStringLiteral("../../Private/")), QUrl(QStringLiteral("file:///")),
                             QUrl(QStringLiteral("/etc/passwd"))}) {
        viewer.followLink(link);
        EXPECT_EQ(viewer.toHtml(), help) << link.toString().toStdString();
    }
    // After every refused link, a link inside the help folder still opens its page.
    viewer.followLink(QUrl(QStringLiteral("_6_Pag%20ADD.htm")));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Follow-on pages.")));
}
