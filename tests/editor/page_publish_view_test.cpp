/*
 * Tests what a visitor's browser shows of a page after the editor saves it. Each test writes a
 * twin through the fixture, loads it with Carica_Modello, may edit the surface, and saves with
 * Salvataggio_Doc_Cor. It then opens the published copy in a Qt WebEngine page and reads back
 * values by script: image sources and positions, visible text and player sources. Pictures are
 * real PNG files saved at the temporary drive's host path, so the browser can decode them and
 * report them complete.
 */
#include "page_fixture.h"

#include "editor/page_files.h"
#include "editor/page_save.h"
#include "platform/files/win_files.h"
#include "platform/files/drive_map.h"
#include "platform/web_view_test_support.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace veld;

namespace {

// What a visitor's browser makes of a page: the value of a script expression
// (given to JSON.stringify) once the page has loaded.
QJsonValue shownInBrowser(const QString &hostFile, const QString &expression)
{
    // A default-constructed profile is off the record, so each call starts without stored data
    // from earlier loads.
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    // The spy is attached before load() so the loadFinished signal cannot be missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(hostFile));
    // A timeout and a failed load both answer a null JSON value. Callers then see an empty array
    // or an empty string.
    if (!test::waitFor([&] { return !loaded.isEmpty(); }) || !loaded.first().first().toBool())
        return {};
    // The expression is wrapped in an array so that even a bare string or number survives
    // JSON.stringify, and it is read back as element 0.
    const QVariant v = test::runScript(&page, QStringLiteral("JSON.stringify([%1])").arg(expression));
    return QJsonDocument::fromJson(v.toString().toUtf8()).array().at(0);
}

// The images of a page as a browser lays them out: src, left, top, width, height.
QJsonArray layoutOfImages(const QString &hostFile)
{
    // "complete" is true only for a picture that decoded with a naturalWidth above 0. This makes a
    // wrong src fail the test instead of counting as an empty box.
    return shownInBrowser(hostFile,
                          QStringLiteral("Array.from(document.images).map(function (i) {"
                                         "  var r = i.getBoundingClientRect();"
                                         "  return {src: i.getAttribute('src'), left: r.left, top: r.top,"
                                         "          width: r.width, height: r.height,"
                                         "          complete: i.complete && i.naturalWidth > 0};"
                                         "})"))
        .toArray();
}

class PublishedViewTest : public test::PageFixture {
protected:
    PublishedViewTest()
    {
        // WebEngine reads these variables when it starts, so they are set before any page is
        // created. They let it run without a sandbox or GPU.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // A small picture of the website, in media\img.
    void picture(const QString &folder, const QString &name)
    {
        // A solid 64 by 48 picture, the same WIDTH and HEIGHT the tests write into image styles.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = folder + QStringLiteral("media\\img\\") + name;
        // The drive is given the file under its editor path first, and the PNG is then saved over
        // it through the host path.
        drive.put(path, QByteArray());
        ASSERT_TRUE(image.save(drive.host(path), "PNG"));
    }

    // Every picture as laid out: "src left,top alt linked-to", complete ones only.
    QStringList pictures(const QString &published)
    {
        // Lists only pictures that decoded, each as "src left,top alt href" with single spaces. An
        // empty alt therefore gives two spaces, and "-" stands for no enclosing link.
        const QJsonArray shown = shownInBrowser(
            drive.host(published),
            QStringLiteral("Array.from(document.images).filter(function (i) { return i.complete && i.naturalWidth > 0; })"
                           ".map(function (i) { var r = i.getBoundingClientRect(); var a = i.closest('a');"
                           "  return i.getAttribute('src') + ' ' + r.left + ',' + r.top + ' ' + i.alt + ' '"
                           "    + (a ? a.getAttribute('href') : '-'); })"))
                                     .toArray();
        QStringList out;
        for (const QJsonValue &v : shown)
            out << v.toString();
        return out;
    }
    QString visibleText(const QString &published)
    {
        // innerText gives the text as rendered, so markup and hidden parts do not count.
        return shownInBrowser(drive.host(published), QStringLiteral("document.body.innerText")).toString();
    }
};

// The visitor sees what the twin holds: a twin that cannot be written leaves
// the published copy as it was, until the twin can be written again.
TEST_F(PublishedViewTest, ReadOnlyTwinLeavesThePublishedCopyInStepWithIt)
{
    const QString twin = site + QStringLiteral("§_4_Products.htm");
    const QString published = site + QStringLiteral("_4_Products.htm");
    page(twin, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n<P>Old text</P>\r\n"
                              "</BODY></HTML>\r\n"));
    Carica_Modello(site, QStringLiteral("_4_Products.htm"));
    // The first save succeeds and publishes "Old text", giving a published copy to compare
    // against.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // With the twin read-only, the next save must fail, name the twin in its single box, and leave
    // both files unchanged.
    files::setReadOnly(twin);
    form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>New text</P>"));

    EXPECT_FALSE(Salvataggio_Doc_Cor());
    ASSERT_EQ(ui->boxes().size(), 1);
    EXPECT_TRUE(ui->boxes().first().text.contains(twin));
    EXPECT_EQ(visibleText(published), QStringLiteral("Old text"));
    EXPECT_TRUE(text(twin).contains(QStringLiteral("Old text")));

    // Restoring the archive attribute lets the same save succeed and republish the new text.
    files::setArchiveOnly(twin);
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_EQ(visibleText(published), QStringLiteral("New text"));
}

// A picture pasted without a style, pictures and text sharing a link, a style
// written in capitals, a ">" in an alt text and letters that are also editing
// markers: everything the editor shows reaches the visitor.
TEST_F(PublishedViewTest, PastedPictureSharedLinkAndMarkerLettersAllReachTheVisitor)
{
    picture(site, QStringLiteral("a.png"));
    picture(site, QStringLiteral("b.png"));
    const QString img = site + QStringLiteral("media\\img\\");
    // Template for an absolutely positioned 64 by 48 image; its arguments are z-index, left, top
    // and src.
    const QString positioned = QStringLiteral(
        "<IMG style=\"Z-INDEX: %1; LEFT: %2px; WIDTH: 64px; POSITION: absolute; TOP: %3px; HEIGHT: 48px\" alt=\"\" "
        "src=\"%4\" border=0>");
    const QString twin = site + QStringLiteral("§_4_Products.htm");
    // The page holds ç and § in its text, a pasted IMG with no style, two positioned images and a
    // word inside one link, and a third positioned image outside the link whose attribute is
    // written STYLE.
    page(twin, QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n<P>Fran\u00e7ais \u00a7 1</P>\r\n"
                              "<IMG src=\"%1a.png\">\r\n<P>After the picture</P>\r\n"
                              "<A href=\"%2\u00a7_4_Next.htm\">%3%4 more</A>\r\n%5\r\n</BODY></HTML>\r\n")
                   .arg(img, site, positioned.arg(101).arg(10).arg(200).arg(img + QStringLiteral("a.png")),
                        positioned.arg(102).arg(100).arg(200).arg(img + QStringLiteral("b.png")),
                        QString(positioned.arg(103).arg(300).arg(300).arg(img + QStringLiteral("b.png")))
                            .replace(QStringLiteral("style="), QStringLiteral("STYLE="))));
    Carica_Modello(site, QStringLiteral("_4_Products.htm"));
    // Four images: the pasted one and the three positioned ones.
    QList<HtmlElement> shown = form.DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("IMG"));
    ASSERT_EQ(shown.size(), 4);
    // An alt containing ">" must be escaped in the surface's HTML and shown unescaped to the
    // visitor.
    shown[3].setAlt(QStringLiteral("Price > 10"));
    EXPECT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("alt=\"Price &gt; 10\"")));

    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_TRUE(ui->boxes().isEmpty());
    const QString published = site + QStringLiteral("_4_Products.htm");
    // Links and sources are expected relative to the site, with forward slashes and the § marker
    // removed.
    const QString next = QStringLiteral("../Shop/_4_Next.htm");
    // mid(1) skips the pasted picture because its place follows the text flow. Only its src is
    // checked, on the next line.
    EXPECT_EQ(pictures(published).mid(1),
              (QStringList{QStringLiteral("../Shop/media/img/a.png 10,200  ") + next,
                           QStringLiteral("../Shop/media/img/b.png 100,200  ") + next,
                           QStringLiteral("../Shop/media/img/b.png 300,300 Price > 10 -")}))
        << text(published).toStdString();
    EXPECT_EQ(pictures(published).value(0).section(u' ', 0, 0), QStringLiteral("../Shop/media/img/a.png"));
    const QString words = visibleText(published);
    for (const char *expected : {"Fran\u00e7ais \u00a7 1", "After the picture", "more"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << words.toStdString();
}

// A website whose name holds "alt" keeps its pictures and players.
TEST_F(PublishedViewTest, WebsiteNamedMaltaKeepsItsPicturesAndPlayers)
{
    // The fixture's Shop site is replaced by pointing sPercorsoSito and the title at a new Malta
    // folder.
    const QString malta = Install_Root + QStringLiteral("Malta\\");
    files::makeFolder(malta);
    sPercorsoSito = malta;
    form.Titolo->setText(QStringLiteral("Malta"));
    picture(malta, QStringLiteral("a.png"));
    const QString media = malta + QStringLiteral("media\\");
    // One real picture and two player images, S110 for audio and S101 for video.
    page(malta + QStringLiteral("§_4_Sea.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Sea</TITLE></HEAD>\r\n<BODY>\r\n"
                        "<IMG style=\"Z-INDEX: 101; LEFT: 40px; POSITION: absolute; TOP: 30px\" src=\"%1img\\a.png\">\r\n"
                        "<IMG style=\"Z-INDEX: 102; LEFT: 144px; POSITION: absolute; TOP: 88px\" "
                        "src=\"%1audio\\100x100mp3song.jpg\" name=S110>\r\n"
                        "<IMG style=\"Z-INDEX: 103; LEFT: 10px; POSITION: absolute; TOP: 200px\" "
                        "src=\"%1video\\640x480movholiday.jpg\" name=S101>\r\n</BODY></HTML>\r\n")
             .arg(media));
    Carica_Modello(malta, QStringLiteral("_4_Sea.htm"));

    ASSERT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_TRUE(ui->boxes().isEmpty());
    const QString published = malta + QStringLiteral("_4_Sea.htm");
    // Only the real picture shows as an image. The two player images must have become audio and
    // video elements instead.
    EXPECT_EQ(pictures(published), QStringList{QStringLiteral("../Malta/media/img/a.png 40,30  -")})
        << text(published).toStdString();
    const QJsonArray players =
        shownInBrowser(drive.host(published),
                       QStringLiteral("Array.from(document.querySelectorAll('audio, video')).map(function (e) {"
                                      "  return e.getAttribute('src'); })"))
            .toArray();
    ASSERT_EQ(players.size(), 2) << text(published).toStdString();
    // Player sources are expected to be relative and named from their image: 100x100mp3song.jpg
    // gives song.mp3 and 640x480movholiday.jpg gives holiday.mov.
    EXPECT_EQ(players[0].toString(), QStringLiteral("media/audio/song.mp3"));
    EXPECT_EQ(players[1].toString(), QStringLiteral("media/video/holiday.mov"));
}

TEST_F(PublishedViewTest, BrowserShowsTheImagesWhereTheEditorPlacedThem)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Two pictures of the website and a page that places them, one inside a link.
    for (const char *name : {"a.png", "b.png"}) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = site + QStringLiteral("media\\img\\") + QString::fromLatin1(name);
        drive.put(path, QByteArray());
        ASSERT_TRUE(picture.save(drive.host(path), "PNG"));
    }
    // Sources in the twin are absolute Windows paths into the site's media folder, and the second
    // picture sits inside a link.
    const QString img = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\");
    page(site + QStringLiteral("§_4_Products.htm"),
         QStringLiteral("<HTML><HEAD><TITLE>Products</TITLE></HEAD>\r\n<BODY>\r\n<P>Our products</P>\r\n"
                        "<IMG style=\"Z-INDEX: 101; LEFT: 10px; WIDTH: 64px; POSITION: absolute; TOP: 20px; "
                        "HEIGHT: 48px\" alt=\"\" src=\"")
             + img
             + QStringLiteral("a.png\" border=0>\r\n<P><A href=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\§_4_Next.htm\">"
                              "<IMG style=\"Z-INDEX: 102; LEFT: 300px; WIDTH: 120px; POSITION: absolute; "
                              "TOP: 40px; HEIGHT: 90px\" alt=\"next\" src=\"")
             + img + QStringLiteral("b.png\" border=0></A></P>\r\n</BODY></HTML>\r\n"));

    Carica_Modello(site, QStringLiteral("_4_Products.htm"));
    ASSERT_TRUE(ui->boxes().isEmpty());
    // The user drags the first picture and resizes the second.
    const QList<HtmlElement> pictures = form.DHTMLEdit1->DOM().getElementsByTagName(QStringLiteral("IMG"));
    ASSERT_EQ(pictures.size(), 2);
    // moveElement and resizeElement perform the user's drag and resize inside the surface.
    ASSERT_TRUE(form.DHTMLEdit1->moveElement(pictures[0], 215, 133));
    ASSERT_TRUE(form.DHTMLEdit1->resizeElement(pictures[1], 100, 75));

    struct Placed {
        QString src;
        int left, top, width, height;
    };
    QList<Placed> placed;
    // The surface's own offsets are recorded, so the browser layout is compared with what the
    // editor placed rather than with the numbers first written in the page.
    for (const HtmlElement &p : pictures)
        placed.append({QString(), p.offsetLeft(), p.offsetTop(), p.offsetWidth(), p.offsetHeight()});
    placed[0].src = QStringLiteral("../Shop/media/img/a.png");
    placed[1].src = QStringLiteral("../Shop/media/img/b.png");
    // Checks 215 and 100 to confirm the move and resize took effect before the save.
    EXPECT_EQ(placed[0].left, 215);
    EXPECT_EQ(placed[1].width, 100);

    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const QJsonArray shown = layoutOfImages(drive.host(site + QStringLiteral("_4_Products.htm")));
    ASSERT_EQ(shown.size(), 2) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
    // The browser's rectangle must match the editor's whole-pixel offsets exactly, picture by
    // picture and in document order.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject o = shown[i].toObject();
        EXPECT_EQ(o.value(QStringLiteral("src")).toString(), placed[i].src);
        EXPECT_TRUE(o.value(QStringLiteral("complete")).toBool()) << "picture " << i << " not found";
        EXPECT_DOUBLE_EQ(o.value(QStringLiteral("left")).toDouble(), placed[i].left) << i;
        EXPECT_DOUBLE_EQ(o.value(QStringLiteral("top")).toDouble(), placed[i].top) << i;
        EXPECT_DOUBLE_EQ(o.value(QStringLiteral("width")).toDouble(), placed[i].width) << i;
        EXPECT_DOUBLE_EQ(o.value(QStringLiteral("height")).toDouble(), placed[i].height) << i;
    }
}

} // namespace
