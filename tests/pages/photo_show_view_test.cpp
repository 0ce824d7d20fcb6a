/*
 * Checks photo-show pages in a real web engine. The fixture writes 30 pictures, every third one a
 * GIF and the rest JPEGs drawn in distinct colours. It answers the dialogs of Ins_SlideShow_Click
 * from its fields, saves the page and loads the published "_2_Holidays.htm" from the drive's host
 * path. Each test then runs scripts on the loaded page: which source the "slide" image shows,
 * whether that picture decoded, where the parts lie, and what the page's clicks and timer do.
 * siteNames holds the expected show order, so url(i) is the address the page should show at step
 * i.
 */
#include "site_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_cartella_slide.h"
#include "elements/frm_scelta_slide.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/page_commands.h"
#include "platform/web_view_test_support.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace veld;

namespace {

// A photo-show page made through the command from 30 pictures, saved, and its
// published copy shown in the real web engine.
class PhotoShowViewTest : public test::SiteFixture {
protected:
    const QString pictures = QStringLiteral("C:\\Holiday Pictures\\");
    // Filled in creation order, then sorted case-insensitively to match the order in which the
    // page lists the pictures.
    QStringList siteNames; // the pictures in show order, as the page names them
    bool manual = true;
    QString imageSeconds = QStringLiteral("5");
    QString fadeSeconds = QStringLiteral("2");

    PhotoShowViewTest()
    {
        test::prepareWebEngine();
        newWebsite();
        // JPEGs and GIFs, names with blanks and capitals, every one a real picture.
        const QByteArray gif = QByteArray::fromHex(
            "47494638396101000100800000ff00000000002c00000000010001000002024401003b");
        for (int i = 1; i <= 30; ++i) {
            // The numbers are zero-padded to two digits, so within each group name order equals
            // number order, 01 to 30.
            const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            // i % 3 == 0 gives 10 GIFs (03, 06, ... 30) and 20 JPEGs.
            if (i % 3 == 0) {
                drive.put(pictures + QStringLiteral("Market Day ") + number + QStringLiteral(".GIF"), gif);
                siteNames << QStringLiteral("market-day-") + number + QStringLiteral(".gif");
            } else {
                QImage image(40, 30, QImage::Format_RGB32);
                // Hues of 12 to 360 in steps of 12 give each JPEG its own colour.
                image.fill(QColor::fromHsv(i * 12, 200, 200));
                const QString path = pictures + QStringLiteral("Beach Walk ") + number + QStringLiteral(".JPG");
                // The empty put creates the file on the drive. The real JPEG is then saved over it
                // through its host path.
                drive.put(path, QByteArray());
                EXPECT_TRUE(image.save(drive.host(path), "JPG"));
                siteNames << QStringLiteral("beach-walk-") + number + QStringLiteral(".jpg");
            }
        }
        siteNames.sort(Qt::CaseInsensitive); // "Beach..." before "Market..."

        ui->onModal(QStringLiteral("Frm_Selezione_Iniziale"), [](QDialog *d) {
            auto *chooser = static_cast<Frm_Selezione_Iniziale *>(d);
            chooser->optPaginaVuota_Click();
            chooser->Ok_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            dialog->Text1->setText(QStringLiteral("Holidays"));
            dialog->OKButton_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Scelta_Slide"), [this](QDialog *d) {
            auto *options = static_cast<Frm_Scelta_Slide *>(d);
            if (manual) {
                options->Interattivo->setChecked(true);
                options->Interattivo_Click();
            }
            // The image and fade seconds go into durata and incrociata as text, as a user would
            // type them.
            options->durata->setText(imageSeconds);
            options->incrociata->setText(fadeSeconds);
            options->OKButton_Click();
            return int(QDialog::Accepted);
        });
        ui->onModal(QStringLiteral("Frm_Cartella_Slide"), [this](QDialog *d) {
            auto *dialog = static_cast<Frm_Cartella_Slide *>(d);
            dialog->setCartelle_Path(pictures);
            dialog->Command1_Click();
            // The dialog's result is returned as it is. A refused folder shows up as the command
            // failing in makePublishedPage.
            return dialog->result();
        });
        ui->onModal(QStringLiteral("frm_Messaggio"), [](QDialog *d) {
            static_cast<frm_Messaggio *>(d)->cmdAnnulla_Click();
            return int(QDialog::Rejected);
        });
    }

    // Makes the page through the command and saves it: the published copy's host path.
    QString makePublishedPage()
    {
        Ins_SlideShow_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
        EXPECT_TRUE(Salvataggio_Doc_Cor());
        // Saving writes the published copy beside the editing one, named without the "§".
        return drive.host(site + QStringLiteral("_2_Holidays.htm"));
    }

    // Makes the page, then shows its published copy in a view of the engine;
    // the view's page once loaded, nullptr when it did not load.
    QWebEnginePage *showPublishedPage(QWebEngineProfile &profile, QWebEngineView &view)
    {
        const QString published = makePublishedPage();
        // The page is parented to the view and uses the test's profile. Each test declares the
        // profile before the view, so the view, and the page with it, is destroyed first.
        auto *page = new QWebEnginePage(&profile, &view);
        view.setPage(page);
        view.resize(1000, 800);
        view.show();
        // The spy is made before the load, so a load that finishes quickly is not missed.
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(published));
        // Both a timeout and a failed load give nullptr, which every caller asserts against.
        if (!test::waitFor([&] { return !loaded.isEmpty(); }) || !loaded.first().first().toBool())
            return nullptr;
        return page;
    }

    static QString shownSource(QWebEnginePage *page)
    {
        // Reads the attribute rather than the src property, so the relative address is compared
        // exactly as the page writes it.
        return test::runScript(page, QStringLiteral("document.images['slide'].getAttribute('src')")).toString();
    }
    static bool shownPictureLoaded(QWebEnginePage *page)
    {
        // complete is true for a broken image too. naturalWidth > 0 is what tells a decoded
        // picture from a failed one.
        return test::runScript(page, QStringLiteral("(function(){var i=document.images['slide'];"
                                                    "return i.complete && i.naturalWidth > 0;})()"))
            .toBool();
    }
    // value() gives an empty string for an index out of range, so a wrong index fails the
    // comparison instead of crashing.
    QString url(int index) const { return QStringLiteral("media/img/") + siteNames.value(index); }
};

TEST_F(PhotoShowViewTest, ArrowsOfAManualShowChangeThePicture)
{
    QWebEngineProfile profile;
    QWebEngineView view;
    QWebEnginePage *page = showPublishedPage(profile, view);
    ASSERT_TRUE(page);

    EXPECT_EQ(shownSource(page), url(0));
    EXPECT_TRUE(test::waitFor([&] { return shownPictureLoaded(page); }));

    auto click = [&](const QString &selector) {
        const QRect arrow = test::elementRect(page, selector);
        ASSERT_FALSE(arrow.isEmpty()) << selector.toStdString();
        // The click lands at the centre of the arrow's on-screen box, so an arrow laid out with an
        // empty box fails the test first.
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, arrow.center());
    };
    click(QStringLiteral("#DEX img"));
    EXPECT_TRUE(test::waitFor([&] { return shownSource(page) == url(1); })) << shownSource(page).toStdString();
    EXPECT_TRUE(test::waitFor([&] { return shownPictureLoaded(page); }));
    click(QStringLiteral("#SIN img"));
    EXPECT_TRUE(test::waitFor([&] { return shownSource(page) == url(0); })) << shownSource(page).toStdString();
    // Back from the first picture goes round to the last.
    click(QStringLiteral("#SIN img"));
    // url(29) is the last of the 30 pictures.
    EXPECT_TRUE(test::waitFor([&] { return shownSource(page) == url(29); })) << shownSource(page).toStdString();
    EXPECT_TRUE(test::waitFor([&] { return shownPictureLoaded(page); }));
    // Nothing changes by itself in a manual show.
    QTest::qWait(2500);
    EXPECT_EQ(shownSource(page), url(29));
}

TEST_F(PhotoShowViewTest, AnAutomaticShowChangesThePictureAfterItsTime)
{
    manual = false;
    imageSeconds = QStringLiteral("3");
    const QString published = makePublishedPage();
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    QElapsedTimer clock;
    // The clock starts before the load, so the second picture must not show until at least 3000 ms
    // have passed.
    clock.start();
    page.load(QUrl::fromLocalFile(published));
    ASSERT_TRUE(test::waitFor([&] { return !loaded.isEmpty(); }));
    ASSERT_TRUE(loaded.first().first().toBool());

    EXPECT_EQ(shownSource(&page), url(0));
    EXPECT_TRUE(shownPictureLoaded(&page));
    // An automatic page keeps no arrow spans.
    EXPECT_EQ(test::runScript(&page, QStringLiteral("document.querySelectorAll('#DEX, #SIN').length")).toInt(), 0);
    // The first picture stays its three seconds, then the next one comes, then the one after.
    ASSERT_TRUE(test::waitFor([&] { return shownSource(&page) == url(1); }))
        << shownSource(&page).toStdString();
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_TRUE(test::waitFor([&] { return shownPictureLoaded(&page); }));
    EXPECT_TRUE(test::waitFor([&] { return shownSource(&page) == url(2); }))
        << shownSource(&page).toStdString();
}

// A new show page made on the blank page shows the blank page's banner and
// title once, and its picture, caption and arrows stand clear of the blank
// page's lines and of each other.
TEST_F(PhotoShowViewTest, ANewShowPageLaysItsPartsBesideTheBlankPagesOwn)
{
    QWebEngineProfile profile;
    QWebEngineView view;
    QWebEnginePage *page = showPublishedPage(profile, view);
    ASSERT_TRUE(page);
    // The banner is checked twice: once in the saved file, and once among the rendered images.
    EXPECT_EQ(files::readAllText(site + QStringLiteral("_2_Holidays.htm")).count(QStringLiteral("model_banner.jpg")), 1);
    ASSERT_TRUE(test::waitFor([&] { return shownPictureLoaded(page); }));

    EXPECT_EQ(test::runScript(page, QStringLiteral("document.querySelectorAll('img[src*=\"model_banner\"]').length")).toInt(), 1);
    // Counts how often the page name shows in the visible text.
    EXPECT_EQ(test::runScript(page, QStringLiteral("document.body.innerText.split('Holidays').length - 1")).toInt(), 1)
        << test::runScript(page, QStringLiteral("document.body.innerText")).toString().toStdString();

    // Where each part shows on screen: a text by its lines, a picture by its box.
    const QString where = QStringLiteral(R"((function() {
        function lines(word) {
            var walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (var n = walk.nextNode(); n; n = walk.nextNode())
                if (n.nodeValue.indexOf(word) >= 0) {
                    var r = document.createRange();
                    r.selectNodeContents(n.parentNode);
                    return r.getBoundingClientRect();
                }
            return null;
        }
        var parts = {
            'the blank page lines': lines('write the content'),
            'the caption': lines('tell the story'),
            'the picture': document.images['slide'].getBoundingClientRect(),
            'the next arrow': document.querySelector('#DEX img').getBoundingClientRect(),
            'the back arrow': document.querySelector('#SIN img').getBoundingClientRect()
        };
        var out = [];
        for (var k in parts) {
            var b = parts[k];
            out.push(b ? [k, b.left, b.top, b.width, b.height].join(',') : k);
        }
        return out.join(';');
    })())");
    // Each part comes back as "name,left,top,width,height". A part that was not found comes back
    // as its name alone and fails the size check.
    QList<QPair<QString, QRectF>> parts;
    for (const QString &part : test::runScript(page, where).toString().split(u';')) {
        const QStringList f = part.split(u',');
        ASSERT_EQ(f.size(), 5) << part.toStdString() << " was not found";
        parts.append({f[0], QRectF(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble())});
    }
    // Every pair is checked, so five parts give ten overlap tests.
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
                << parts[i].first.toStdString() << " lies over " << parts[j].first.toStdString();
}

} // namespace
