#include "page_fixture.h"

#include "editor/page_files.h"
#include "editor/page_save.h"
#include "platform/files/drive_map.h"

#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace veld;

namespace {

// The images of a page as a browser lays them out: src, left, top, width, height.
QJsonArray layoutOfImages(const QString &hostFile)
{
    QWebEngineProfile profile; // off the record: nothing kept between runs
    QWebEnginePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(hostFile));
    if (!loaded.wait(8000) || !loaded.first().first().toBool())
        return {};

    QJsonArray result;
    QEventLoop loop;
    page.runJavaScript(
        QStringLiteral("JSON.stringify(Array.from(document.images).map(function (i) {"
                       "  var r = i.getBoundingClientRect();"
                       "  return {src: i.getAttribute('src'), left: r.left, top: r.top,"
                       "          width: r.width, height: r.height, complete: i.complete && i.naturalWidth > 0};"
                       "}))"),
        [&](const QVariant &v) {
            result = QJsonDocument::fromJson(v.toString().toUtf8()).array();
            loop.quit();
        });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

class PublishedViewTest : public test::PageFixture {};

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
    ASSERT_TRUE(form.DHTMLEdit1->moveElement(pictures[0], 215, 133));
    ASSERT_TRUE(form.DHTMLEdit1->resizeElement(pictures[1], 100, 75));

    struct Placed {
        QString src;
        int left, top, width, height;
    };
    QList<Placed> placed;
    for (const HtmlElement &p : pictures)
        placed.append({QString(), p.offsetLeft(), p.offsetTop(), p.offsetWidth(), p.offsetHeight()});
    placed[0].src = QStringLiteral("../Shop/media/img/a.png");
    placed[1].src = QStringLiteral("../Shop/media/img/b.png");
    EXPECT_EQ(placed[0].left, 215);
    EXPECT_EQ(placed[1].width, 100);

    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const QJsonArray shown = layoutOfImages(drive.host(site + QStringLiteral("_4_Products.htm")));
    ASSERT_EQ(shown.size(), 2) << text(site + QStringLiteral("_4_Products.htm")).toStdString();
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
