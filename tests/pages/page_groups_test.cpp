/*
 * Tests for groups of numbered pages. The first four tests check the plain helpers: parsing a
 * page's base name and number, deriving the name and key used on deletion, stripping a page's
 * lines from the menu settings, and rewriting arrow anchors. The PageGroupTest fixture then builds
 * five chained pages through the editor commands. It checks that adding and deleting pages keeps
 * the previous and next arrows of both the § file and its published twin consistent. Refusals,
 * read-only files and a full disk must leave every file byte for byte as it was, and the real web
 * engine must follow and hover the arrows.
 */
#include "page_ops_fixture.h"

#include "menus/frm_menu_orizzont.h"
#include "pages/delete_page.h"
#include "platform/files/drive_map.h"
#include "platform/web_view_test_support.h"
#include "support/small_disk.h"
#include "transfer/exported_copy_support.h"

#include <QTreeWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace veld;

namespace {

// Each case gives a file name, the base strip_tutto must return, the number Verifica_flag_numero
// must return, and the name of the page after it. For example, "§_4_Products_page 12_.htm" gives
// base "§_4_Products", number 12 and next "§_4_Products_page 13_.htm". A name without "_page N_"
// counts as page 1, and "_page x_" gives 0.
TEST(PageGroupNames, BaseNumberAndFollowOnName)
{
    struct Case {
        const char *name;
        const char *base;
        int number;
        const char *next;
    };
    const Case cases[] = {
        {"§_4_Products.htm", "§_4_Products", 1, "§_4_Products_page 2_.htm"},
        {"§_4_Products_page 2_.htm", "§_4_Products", 2, "§_4_Products_page 3_.htm"},
        {"§_4_Products_page 12_.htm", "§_4_Products", 12, "§_4_Products_page 13_.htm"},
        {"§_4_my_pages.htm", "§_4_my", 1, "§_4_my_page 2_.htm"},
        {"§_4_News_page x_.htm", "§_4_News", 0, nullptr},
        {"§_x_Promo.htm", "§_x_Promo", 1, "§_x_Promo_page 2_.htm"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(strip_tutto(name), QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(Verifica_flag_numero(name), c.number) << c.name;
        // A null next skips the follow-on check; only the non-numeric case uses it, since its
        // number is 0.
        if (c.next) {
            EXPECT_EQ(followOnPageName(name, c.number), QString::fromUtf8(c.next)) << c.name;
        }
    }
}

// deletePageName drops the "§_X_" or "ç" marker and leaves names without one, such as
// "Report.doc", as they are. deletePageKey then drops ".htm" or ".html" in any case but keeps any
// other extension. For example, "§_4_Products_page 2_.htm" gives "Products_page 2_.htm", which
// gives the key "Products_page 2_".
TEST(PageDeleteNames, PageNameAndKey)
{
    const std::pair<const char *, std::pair<const char *, const char *>> cases[] = {
        {"§_4_Products.htm", {"Products.htm", "Products"}},
        {"çindex.htm", {"index.htm", "index"}},
        {"§_y_Partner.htm", {"Partner.htm", "Partner"}},
        {"§_4_Products_page 2_.htm", {"Products_page 2_.htm", "Products_page 2_"}},
        {"Report.doc", {"Report.doc", "Report.doc"}},
        // Imported pages keep the extension they came with.
        {"§_y_news.html", {"news.html", "news"}},
        {"§_y_NEWS.HTML", {"NEWS.HTML", "NEWS"}},
        {"§_y_Old.HTM", {"Old.HTM", "Old"}},
    };
    // The key is derived from the computed name, not from the chosen entry, so both helpers are
    // checked in the order the deletion uses them.
    for (const auto &[chosen, expected] : cases) {
        const QString name = deletePageName(QString::fromUtf8(chosen));
        EXPECT_EQ(name, QString::fromUtf8(expected.first)) << chosen;
        EXPECT_EQ(deletePageKey(name), QString::fromUtf8(expected.second)) << chosen;
    }
}

// Only the caption line equal to the key and the link lines naming "_4_Products.htm" are removed,
// whether the link carries the § prefix or a full path. "MyProducts" and "Old Products" stay,
// which shows the match is on the whole caption and file name, not a substring. The trailing blank
// line is kept.
TEST(PageDeleteMenuSettings, OnlyThePagesOwnLinkAndCaptionGo)
{
    const QString in = QStringLiteral(
        "txtVoce1.Text = Home\r\n"
        "txtVoce2.Text = Products\r\n"
        "txtVoce3.Text = MyProducts\r\n"
        "txtVoce4.Text = Old Products\r\n"
        "txtLink1.Text = çindex.htm\r\n"
        "txtLink2.Text = §_4_Products.htm\r\n"
        "txtLink3.Text = §_4_MyProducts.htm\r\n"
        "txtLink4.Text = C:\\Vantomar_Folder\\Vantomar\\Shop\\_4_Products.htm\r\n"
        "\r\n");
    EXPECT_EQ(referenceJsWithoutPage(in, QStringLiteral("Products"), QStringLiteral("_4_Products.htm")),
              QStringLiteral("txtVoce1.Text = Home\r\n"
                             "txtVoce3.Text = MyProducts\r\n"
                             "txtVoce4.Text = Old Products\r\n"
                             "txtLink1.Text = çindex.htm\r\n"
                             "txtLink3.Text = §_4_MyProducts.htm\r\n"
                             "\r\n"));
    // A name outside Windows-1252 as the menu files hold it.
    EXPECT_EQ(referenceJsWithoutPage(QStringLiteral("txtVoce1.Text = \\u0141\u00f3d\\u017a\r\n"
                                                       "txtLink1.Text = _4_\\u0141\u00f3d\\u017a.htm\r\n"
                                                       "List2_0 = _4_\\u0141\u00f3d\\u017a.htm\r\ntxtVoce2.Text = Shop\r\n"),
                                        QStringLiteral("Łódź"), QStringLiteral("_4_Łódź.htm")),
              QStringLiteral("txtVoce2.Text = Shop\r\n"));
}

// The page holds two anchors to the same file: one in the text and one wrapping the arrow image.
// relinkArrow and removeArrow must act only on the anchor around the named image, and arrowLink
// returns that anchor's href.
TEST(PageDeleteArrows, RelinkAndRemoveTouchOnlyTheArrowAnchor)
{
    const QString page = QStringLiteral(
        "<BODY><P>See <A href=\"../Shop/_4_P_page 2_.htm\">page two</A></P>\r\n"
        "<SPAN style=\"Z-INDEX: 1010; LEFT: 744px; POSITION: absolute; TOP: 554px\">"
        "<A href=\"../Shop/_4_P_page 2_.htm\" id=f_dex target=_parent\r\n"
        "onmouseout=\"document.FRECCIAxDEX.src='media/img/f_dex.gif'\"><IMG border=0 "
        "name=FRECCIAxDEX src=\"media/img/f_dex.gif\"></A></SPAN>\r\n<P>end</P></BODY>");

    QString relinked = page;
    EXPECT_TRUE(relinkArrow(relinked, QStringLiteral("FRECCIAxDEX"), QStringLiteral("_4_P_page 2_.htm"),
                             QStringLiteral("_4_P_page 3_.htm")));
    EXPECT_TRUE(relinked.contains(QStringLiteral("<A href=\"../Shop/_4_P_page 3_.htm\" id=f_dex")));
    EXPECT_TRUE(relinked.contains(QStringLiteral("See <A href=\"../Shop/_4_P_page 2_.htm\">page two")));

    QString removed = page;
    // The whole positioned SPAN goes, including its anchor and image. The CR-LF pairs on either
    // side of it remain, which gives the doubled "\r\n" in the expected text.
    EXPECT_TRUE(removeArrow(removed, QStringLiteral("FRECCIAxDEX")));
    EXPECT_EQ(removed, QStringLiteral("<BODY><P>See <A href=\"../Shop/_4_P_page 2_.htm\">page two</A></P>\r\n"
                                      "\r\n<P>end</P></BODY>"));
    // Removing again finds no arrow and reports false, so a caller can tell whether anything was
    // removed.
    EXPECT_FALSE(removeArrow(removed, QStringLiteral("FRECCIAxDEX")));
    // An arrow that is absent yields an empty string, which is what arrowsOf relies on for the
    // ends of the group.
    EXPECT_EQ(arrowLink(page, QStringLiteral("FRECCIAxDEX")), QStringLiteral("../Shop/_4_P_page 2_.htm"));
    EXPECT_EQ(arrowLink(page, QStringLiteral("FRECCIAxSINISTRA")), QString());
}

// The fixture names the group's files. twin(n) is the § file: page 1 has no suffix, and later
// pages get "_page n_". published(n) is the same name without its first character. For example,
// twin(3) is "§_4_Products_page 3_.htm" and published(3) is "_4_Products_page 3_.htm".
class PageGroupTest : public test::PageOpsFixture {
protected:
    // A test that needs another group name must set this before calling fivePages, because twin
    // and published read it on every call.
    QString group = QStringLiteral("Products");

    QString twin(int n) const
    {
        return n == 1 ? QStringLiteral("§_4_%1.htm").arg(group)
                      : QStringLiteral("§_4_%1_page %2_.htm").arg(group).arg(n);
    }
    QString published(int n) const { return twin(n).mid(1); }

    // The five pages of one group, each saved with its arrows.
    void fivePages()
    {
        // newPage creates page 1 and addPages(4) adds pages 2 to 5, so twin(1) to twin(5) exist
        // afterwards.
        newWebsite();
        newPage(group);
        addPages(4);
    }

    // The pages a page's arrows point at (file names), "" where it has none.
    std::pair<QString, QString> arrowsOf(const QString &file) const
    {
        // The hrefs are relative, like "../Shop/x.htm". Turning '/' into '\' lets fileNameOf
        // return only "x.htm", and an empty href stays empty.
        const QString t = text(file);
        return {files::fileNameOf(arrowLink(t, QStringLiteral("FRECCIAxSINISTRA")).replace(u'/', u'\\')),
                files::fileNameOf(arrowLink(t, QStringLiteral("FRECCIAxDEX")).replace(u'/', u'\\'))};
    }

    // Both questions answered OK, the offer of the file deletion dialog declined.
    void deleteByPicker(const QString &file, std::initializer_list<int> answers = {mb::OK, mb::OK, mb::No})
    {
        // pick is the entry the page picker returns. The queued answers are consumed in order, and
        // the check after the command requires that every one was used.
        pick = file;
        ui->answers(answers);
        Erase_Vid_Click();
        EXPECT_EQ(ui->pendingAnswers(), 0);
    }
};

// Every page must link back to its predecessor and forward to its successor, the first having no
// left arrow and the last no right arrow. § files link to § files and published files to published
// files. A second Add on page 1, which already has a next page, must be refused with no file
// changed.
TEST_F(PageGroupTest, AddPageChainsFivePagesAndRefusesASecondNextPage)
{
    fivePages();
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(exists(twin(n))) << n;
        ASSERT_TRUE(exists(published(n))) << n;
        const auto [prev, next] = arrowsOf(twin(n));
        EXPECT_EQ(prev, n == 1 ? QString() : twin(n - 1)) << n;
        EXPECT_EQ(next, n == 5 ? QString() : twin(n + 1)) << n;
        const auto [pprev, pnext] = arrowsOf(published(n));
        EXPECT_EQ(pprev, n == 1 ? QString() : published(n - 1)) << n;
        EXPECT_EQ(pnext, n == 5 ? QString() : published(n + 1)) << n;
    }
    EXPECT_TRUE(text(twin(3)).contains(QStringLiteral("<TITLE>Shop - Products_page 3_</TITLE>"), Qt::CaseInsensitive))
        << text(twin(3)).left(300).toStdString();

    // The first page already has its next page.
    form.DHTMLEdit1->LoadDocument(site + twin(1));
    QCoreApplication::processEvents();
    // The snapshots taken before and after are compared, which proves the refusal wrote nothing.
    const auto before = snapshot();
    Add_Group_Page(true);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("It's not possible to add another page inside a group."));
    EXPECT_EQ(snapshot(), before);
}

// A follow-on page whose title cannot be written is still the page shown:
// the failure is told once, with its file, and the home page is not opened instead.
TEST_F(PageGroupTest, AFollowOnPageWhoseTitleCannotBeWrittenStaysOpenAndIsTold)
{
    newWebsite();
    newPage(group);
    // Add_Group_Page is run with this model present, as in the other Add Page tests.
    files::copyFile(site + QStringLiteral("_§_1_card.htm"), site + QStringLiteral("_§_4_Plain_card.htm"));
    // The copy takes the model's read-only attribute.
    files::setReadOnly(site + QStringLiteral("_§_4_Plain_card.htm"));
    Add_Group_Page(true);
    QCoreApplication::processEvents();
    // The page shown must be page 2 even though its title could not be written. The message naming
    // page 2 must appear exactly once.
    EXPECT_EQ(openPage(), site + twin(2));
    EXPECT_EQ(ui->boxTexts().count(QStringLiteral("This file kept its old text: ") + site + twin(2)
                                   + QStringLiteral("\r\nthe file is read-only")),
              1)
        << ui->boxTexts().join(u'|').toStdString();
}

// Add Page on a full disk: the new page comes whole (both its files, the arrows
// both ways) or the website stays byte for byte; the user is told the cause.
TEST_F(PageGroupTest, AFullDiskAddsThePageWholeOrLeavesTheWebsiteAsItWas)
{
    newWebsite();
    newPage(group);
    files::copyFile(site + QStringLiteral("_§_1_card.htm"), site + QStringLiteral("_§_4_Plain_card.htm"));
    ASSERT_TRUE(Salvataggio_Doc_Cor()); // the open page as the command finds it
    // The site is placed on a small disk of its own; when that cannot be mounted, the test is
    // skipped instead of failing.
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // setAgree makes the UI accept the offer to give up, so a save that keeps failing ends instead
    // of looping.
    ui->setAgree(true); // a save that keeps failing is given up, not retried for ever
    int failed = 0;
    bool added = false;
    // The free space grows through 0, 4, 8, 16 and 24 KiB and then 1 MiB. Each attempt must either
    // add page 2 whole and stop the loop, or leave every file unchanged with page 1 still open and
    // "The disk is full." reported.
    for (const qint64 room : {0, 4096, 8192, 16384, 24576, 1024 * 1024}) {
        SCOPED_TRACE(room);
        disk->leaveFree(room);
        const auto before = snapshot();
        // Only the message boxes shown after this count are examined, so messages from earlier
        // attempts cannot satisfy the checks.
        const qsizetype shown = ui->boxes().size();
        Add_Group_Page(true);
        QCoreApplication::processEvents();
        if (exists(twin(2))) {
            added = true;
            EXPECT_TRUE(exists(published(2)));
            EXPECT_EQ(arrowsOf(twin(1)).second, twin(2));
            EXPECT_EQ(arrowsOf(published(1)).second, published(2));
            EXPECT_EQ(arrowsOf(twin(2)).first, twin(1));
            EXPECT_EQ(arrowsOf(published(2)).first, published(1));
            EXPECT_EQ(openPage(), site + twin(2));
            break;
        }
        ++failed;
        EXPECT_EQ(changedFiles(before, snapshot()), QStringList()) << ui->boxTexts().mid(shown).join(u'|').toStdString();
        EXPECT_EQ(openPage(), site + twin(1));
        EXPECT_TRUE(ui->boxTexts().mid(shown).join(u'|').contains(QStringLiteral("The disk is full.")))
            << ui->boxTexts().mid(shown).join(u'|').toStdString();
    }
    EXPECT_TRUE(added);
    // At least two failures means the case with some room, not only zero room, was also rolled
    // back before a later attempt succeeded.
    EXPECT_GE(failed, 2);
}

// Add Page is refused for a page outside a numbered group and ends cleanly on a non-numeric page
// number. A declined question changes nothing.
TEST_F(PageGroupTest, AddPageRefusals)
{
    newWebsite();
    newPage(QStringLiteral("Subject"));
    Add_Group_Page(true);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Rename the page before to add a page"));

    // A follow-on name that is no number: the command ends, the program goes on.
    put(QStringLiteral("§_4_News_page x_.htm"), text(QStringLiteral("§_4_Subject.htm")));
    form.DHTMLEdit1->LoadDocument(site + QStringLiteral("§_4_News_page x_.htm"));
    QCoreApplication::processEvents();
    Add_Group_Page(true);
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Error in the reading of the current page!"));
    EXPECT_EQ(openPage(), site + QStringLiteral("§_4_News_page x_.htm"));

    // "No" to the question changes nothing.
    newPage(QStringLiteral("Products"));
    const auto before = snapshot();
    // Called with false, the command consumes the queued No, and the snapshot proves no file was
    // written.
    ui->answer(mb::No);
    Add_Group_Page(false);
    EXPECT_EQ(snapshot(), before);
}

// Deleting page 3 removes both of its files, opens the home page, and joins pages 2 and 4 in both
// the § and the published files. It must leave no broken link and no tree node for page 3. The
// engine then follows the published arrows from page 2.
TEST_F(PageGroupTest, DeletingTheMiddlePageJoinsItsNeighboursAndTheBrowserFollowsTheArrows)
{
    fivePages();
    deleteByPicker(twin(3));
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral(
        "Page deleted.\r\nAny images, audios, or videos that were used by the deleted page are still "
        "part of the website.\r\nDo you want to select and delete them now?")));
    EXPECT_FALSE(exists(twin(3)));
    EXPECT_FALSE(exists(published(3)));
    EXPECT_EQ(openPage(), site + QStringLiteral("çindex.htm"));
    EXPECT_EQ(arrowsOf(twin(2)), std::make_pair(twin(1), twin(4)));
    EXPECT_EQ(arrowsOf(twin(4)), std::make_pair(twin(2), twin(5)));
    EXPECT_EQ(arrowsOf(published(2)), std::make_pair(published(1), published(4)));
    EXPECT_EQ(arrowsOf(published(4)), std::make_pair(published(2), published(5)));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
    EXPECT_EQ(test::treePages(form.Tree1).filter(QStringLiteral("page 3")), QStringList());

    // A visitor follows the arrows in the real engine.
    test::prepareWebEngine();
    QWebEngineProfile profile;
    QWebEnginePage view(&profile);
    // The single-shot connection counts only the first loadFinished after this load, and the
    // result is whether it came before waitFor gave up.
    const auto open = [&](const QString &file) {
        bool done = false;
        QObject::connect(&view, &QWebEnginePage::loadFinished, &view, [&] { done = true; },
                         Qt::SingleShotConnection);
        view.load(QUrl::fromLocalFile(drive.host(site + file)));
        return test::waitFor([&] { return done; });
    };
    // The arrow anchor is clicked by its id in the page. The first wait is for the URL to change;
    // the second also waits for a non-empty title, so the new page has loaded.
    const auto follow = [&](const QString &arrowId) {
        const QUrl before = view.url();
        test::runScript(&view, QStringLiteral("document.getElementById('%1').click()").arg(arrowId));
        test::waitFor([&] { return view.url() != before; });
        test::waitFor([&] { return !view.title().isEmpty() && view.url() != before; });
        return view.url().toLocalFile();
    };
    ASSERT_TRUE(open(published(2)));
    // The right arrow of page 2 must lead straight to page 4, skipping the deleted page, and the
    // left arrow of page 4 must lead back to page 2.
    EXPECT_EQ(follow(QStringLiteral("f_dex")), drive.host(site + published(4)));
    EXPECT_TRUE(test::waitFor([&] { return view.title() == QStringLiteral("Shop - Products_page 4_"); }))
        << view.title().toStdString();
    EXPECT_EQ(follow(QStringLiteral("f_sin")), drive.host(site + published(2)));
}

// The hover pictures are checked on the published page 2 and on its staged copy. They are checked
// again after a page whose arrow tags list name before src is saved again.
TEST_F(PageGroupTest, ThePointerOverAnArrowShowsItsHoverPictureOnThePublishedPages)
{
    newWebsite();
    newPage(QStringLiteral("Products"));
    addPages(2);
    const QString copy = test::stagingCopy(site, QStringLiteral("Shop"));
    ASSERT_FALSE(copy.isEmpty());
    // The staging copy writes page 2 under a name containing "page-2"; exactly one such file must
    // exist.
    const QStringList staged = files::list(copy).filter(QStringLiteral("page-2"));
    ASSERT_EQ(staged.size(), 1) << files::list(copy).join(u' ').toStdString();

    test::prepareWebEngine();
    QWebEngineProfile profile;
    QWebEngineView view;
    auto *visitor = new test::VisitorPage(&profile, &view);
    view.setPage(visitor);
    view.resize(1000, 800);
    view.show();
    const auto hovers = [&](const QString &file) {
        SCOPED_TRACE(file.toStdString());
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(drive.host(file)));
        ASSERT_TRUE(test::waitFor([&] { return !loaded.isEmpty(); }));
        // For each arrow, the anchor id, the image name, and the src expected while the pointer is
        // over the image and after it leaves.
        const struct {
            const char *link, *picture, *over, *out;
        } arrows[] = {{"f_dex", "FRECCIAxDEX", "media/img/f_dex_on.gif", "media/img/f_dex.gif"},
                      {"f_sin", "FRECCIAxSINISTRA", "media/img/f_sin_on.gif", "media/img/f_sin.gif"}};
        for (const auto &arrow : arrows) {
            SCOPED_TRACE(arrow.picture);
            const auto src = [&] {
                // The script reads the image by its name on document and returns '' when there is
                // no such element, so a missing arrow fails the wait instead of throwing.
                return test::runScript(visitor, QStringLiteral("document.%1 ? document.%1.src : ''").arg(QLatin1String(arrow.picture)),
                                       QWebEngineScript::MainWorld).toString();
            };
            const QRect at = test::elementRect(visitor, QStringLiteral("#%1 img").arg(QLatin1String(arrow.link)),
                                               QWebEngineScript::MainWorld);
            // An empty rectangle means the arrow image was not laid out, and then there is nowhere
            // to move the pointer.
            ASSERT_FALSE(at.isEmpty());
            QTest::mouseMove(view.focusProxy(), at.center());
            EXPECT_TRUE(test::waitFor([&] { return src().endsWith(QLatin1String(arrow.over)); })) << src().toStdString();
            // The point (980, 780) is near the bottom-right corner of the 1000 by 800 view, away
            // from both arrows, so the image must return to its normal src.
            QTest::mouseMove(view.focusProxy(), QPoint(980, 780));
            EXPECT_TRUE(test::waitFor([&] { return src().endsWith(QLatin1String(arrow.out)); })) << src().toStdString();
        }
        // VisitorPage collects the page's alerts, and none may have been raised while hovering.
        EXPECT_TRUE(visitor->alerts.isEmpty()) << visitor->alerts.join(u'|').toStdString();
        visitor->alerts.clear();
    };
    hovers(site + published(2));
    hovers(copy + staged.first());

    // A page whose arrows name their picture before its source, as earlier
    // versions wrote them, keeps the names when it is saved again.
    QString old = text(twin(2));
    for (const char *name : {"FRECCIAxDEX", "FRECCIAxSINISTRA"}) {
        const QString picture = QLatin1String(name);
        // The pattern captures the src attribute that comes just before name=<picture>. The
        // replacement writes name first and then the captured src, which gives the older attribute
        // order.
        const QRegularExpression arrow(QStringLiteral("(src=\"[^\"]*\") name=") + picture);
        ASSERT_TRUE(old.contains(arrow)) << name;
        old.replace(arrow, QStringLiteral("name=") + picture + QStringLiteral(" \\1"));
    }
    put(twin(2), old);
    form.DHTMLEdit1->LoadDocument(site + twin(2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    hovers(site + published(2));
}

// After deleting page 5 and then page 1, page 4 has no right arrow and page 2 has no left arrow.
// The published files lose the arrow image completely, and the § file loses it once it is saved
// again.
TEST_F(PageGroupTest, DeletingTheLastOrFirstPageRemovesTheWholeArrow)
{
    fivePages();
    deleteByPicker(twin(5));
    deleteByPicker(twin(1));
    // Equal counts of "<A" and "</A>" show that removing an arrow left no unmatched anchor tag.
    for (const QString &file : {twin(4), published(4), twin(2), published(2)}) {
        const QString t = text(file);
        EXPECT_EQ(t.count(QStringLiteral("<A"), Qt::CaseInsensitive),
                  t.count(QStringLiteral("</A>"), Qt::CaseInsensitive))
            << file.toStdString();
    }
    EXPECT_EQ(arrowsOf(twin(4)), std::make_pair(twin(3), QString()));
    EXPECT_FALSE(text(published(4)).contains(QStringLiteral("FRECCIAxDEX")));
    EXPECT_EQ(arrowsOf(twin(2)), std::make_pair(QString(), twin(3)));
    EXPECT_FALSE(text(published(2)).contains(QStringLiteral("FRECCIAxSINISTRA")));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());

    // The repaired page opens and saves again.
    form.DHTMLEdit1->LoadDocument(site + twin(4));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Salvataggio_Doc_Cor());
    EXPECT_FALSE(text(twin(4)).contains(QStringLiteral("FRECCIAxDEX")));
}

// A group named with letters outside Windows-1252: the arrows name its pages as "&#N;".
TEST_F(PageGroupTest, DeletingFromAGroupNamedOutsideTheCodePageMendsTheArrows)
{
    // "ż" lies outside Windows-1252, so the pages write it as "&#380;". arrowsOf returns the raw
    // href, which is why the expected names keep the entity.
    group = QStringLiteral("Jeżyk");
    fivePages();
    ASSERT_TRUE(text(twin(2)).contains(QStringLiteral("Je&#380;yk_page 3_.htm")));

    deleteByPicker(twin(3));
    EXPECT_FALSE(exists(twin(3)));
    EXPECT_EQ(arrowsOf(twin(2)).second, QStringLiteral("§_4_Je&#380;yk_page 4_.htm"));
    EXPECT_EQ(arrowsOf(published(2)).second, QStringLiteral("_4_Je&#380;yk_page 4_.htm"));
    EXPECT_EQ(arrowsOf(twin(4)).first, QStringLiteral("§_4_Je&#380;yk_page 2_.htm"));
    EXPECT_EQ(arrowsOf(published(4)).first, QStringLiteral("_4_Je&#380;yk_page 2_.htm"));

    deleteByPicker(twin(5));
    EXPECT_EQ(arrowsOf(twin(4)).second, QString());
    EXPECT_FALSE(text(published(4)).contains(QStringLiteral("FRECCIAxDEX")));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
    // A letter lost in conversion to the code page would show up as "?", so no file in the site
    // may contain "Je?yk".
    for (const QString &name : files::list(site))
        EXPECT_FALSE(files::readAllText(site + name).contains(QStringLiteral("Je?yk"))) << name.toStdString();
}

// Both files of page 4 are removed before page 3 is deleted. The extra OK answers the box
// reporting the missing neighbour. The deletion still goes ahead and page 2 is relinked to page
// 4's name.
TEST_F(PageGroupTest, ANeighbourThatCannotBeFoundIsReported)
{
    fivePages();
    files::deleteFile(site + twin(4));
    files::deleteFile(site + published(4));
    deleteByPicker(twin(3), {mb::OK, mb::OK, mb::OK, mb::No});
    EXPECT_FALSE(exists(twin(3)));
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral(
        "The arrows of the page group could not be mended: no page was found for \"_4_Products_page 4_.htm\".\r\n"
        "Those arrows still lead to the deleted page.")))
        << ui->boxTexts().join(u'|').toStdString();
    // The other neighbour is mended all the same.
    EXPECT_EQ(arrowsOf(twin(2)).second, twin(4));
}

// Deleting the home page is refused. A read-only published page 4 makes the deletion of page 3
// fail with every file unchanged. In neither case is the file deletion dialog offered, so
// fileDialogs stays 0.
TEST_F(PageGroupTest, RefusedAndFailedDeletionsLeaveEveryFileAsItWas)
{
    fivePages();
    ASSERT_TRUE(Salvataggio_Doc_Cor());

    // The home page.
    auto before = snapshot();
    deleteByPicker(QStringLiteral("çindex.htm"), {mb::OK, mb::OK});
    EXPECT_TRUE(ui->boxTexts().contains(QStringLiteral("You cannot delete the file index.htm")));
    EXPECT_EQ(snapshot(), before);

    // A neighbour that cannot be written: nothing is deleted or rewritten.
    files::setReadOnly(site + published(4));
    before = snapshot();
    deleteByPicker(twin(3), {mb::OK, mb::OK, mb::OK});
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("Error occurred: page could not be deleted.")))
        << ui->boxTexts().last().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(exists(twin(3)));
    EXPECT_EQ(fileDialogs, 0);
}

TEST_F(PageGroupTest, AFullDiskLeavesTheGroupAndItsMenuAsTheyWere)
{
    fivePages();
    // The menu gets a caption and a link for page 3, so a successful deletion would also have to
    // rewrite reference.js.
    drive.putText(site + QStringLiteral("media\\img\\reference.js"),
                  QStringLiteral("txtVoce1.Text = Products_page 3_\r\ntxtLink1.Text = ") + twin(3) + QStringLiteral("\r\n"));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // The website on a disk of its own with room for two files more.
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    disk->leaveFree(2 * 4096);
    const auto before = snapshot();

    deleteByPicker(twin(3), {mb::OK, mb::OK});
    // The snapshot equality covers the menu file and the arrows of pages 2 and 4. Page 3 still
    // exists, so its links are not broken.
    EXPECT_EQ(snapshot(), before); // every file byte for byte, no temporary file left
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("Error occurred: page could not be deleted.")));
    EXPECT_TRUE(ui->boxTexts().last().endsWith(QStringLiteral("The disk is full.\r\nNothing was changed.")))
        << ui->boxTexts().last().toStdString();
    EXPECT_EQ(arrowsOf(twin(2)), std::make_pair(twin(1), twin(3)));
    EXPECT_EQ(brokenLinks().join(QStringLiteral(" | ")).toStdString(), std::string());
}

// Deleting through the site tree removes only the chosen page, not "MyProducts", whose name
// contains it. It drops the page's menu lines, opens the menu builder in managing mode, and
// accepts the file dialog offer. The picker then deletes an imported "§_y_" page together with its
// published twin.
TEST_F(PageGroupTest, ThePageFoundIsTheOneChosenAndItsMenuLinesGo)
{
    newWebsite();
    newPage(QStringLiteral("Products"));
    newPage(QStringLiteral("MyProducts"));
    put(QStringLiteral("§_y_Partner.htm"), text(QStringLiteral("§_4_Products.htm")));
    put(QStringLiteral("_y_Partner.htm"), text(QStringLiteral("_4_Products.htm")));
    drive.putText(site + QStringLiteral("media\\img\\reference.js"),
                  QStringLiteral("txtVoce1.Text = Products\r\ntxtVoce2.Text = MyProducts\r\n"
                                 "txtLink1.Text = §_4_Products.htm\r\ntxtLink2.Text = §_4_MyProducts.htm\r\n"));
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    CaricaTree();

    // The site tree's Delete on the node "Products".
    QTreeWidgetItem *node = findTreeNode(form.Tree1, QStringLiteral("_4_Products.htm"));
    ASSERT_NE(node, nullptr);
    form.Tree1->setCurrentItem(node);
    // The third answer, Yes, accepts the offer of the file deletion dialog, which is why
    // fileDialogs becomes 1 here, while elsewhere it is declined with No.
    ui->answers({mb::OK, mb::OK, mb::Yes});
    // The menu builder comes up to manage what is left of the menu.
    QList<bool> builder;
    // The menu builder is caught as it opens; its bManag flag is recorded and the dialog is
    // rejected without changes.
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [&](QDialog *d) {
        builder << static_cast<frmMenuOrizzont *>(d)->bManag;
        return int(QDialog::Rejected);
    });
    mnu_treedelete_Click();
    EXPECT_FALSE(exists(QStringLiteral("§_4_Products.htm")));
    EXPECT_TRUE(exists(QStringLiteral("§_4_MyProducts.htm")));
    EXPECT_TRUE(exists(QStringLiteral("_4_MyProducts.htm")));
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(files::readAllText(site + QStringLiteral("media\\img\\reference.js")),
              QStringLiteral("txtVoce2.Text = MyProducts\r\ntxtLink2.Text = §_4_MyProducts.htm\r\n\r\n"));
    EXPECT_EQ(builder, QList<bool>{true});
    EXPECT_EQ(test::treePages(form.Tree1).filter(QStringLiteral("_4_Products.htm=")), QStringList());

    // An external web page that the picker lists.
    deleteByPicker(QStringLiteral("§_y_Partner.htm"));
    EXPECT_FALSE(exists(QStringLiteral("§_y_Partner.htm")));
    EXPECT_FALSE(exists(QStringLiteral("_y_Partner.htm")));
}

} // namespace
