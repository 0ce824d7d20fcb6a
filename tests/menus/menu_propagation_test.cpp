/*
 * Exercises the pass that spreads the menu over a website. Propagate_Menu_Conversion turns the
 * placeholder into the menu block on every published page copy and leaves editing and model pages
 * alone. It rebuilds a copy that lost its placeholder from its editing page, and it reports and
 * lists the pages it skipped. The fixture writes the menu files and the home page pair, then opens
 * the editing page, so the pass must reopen it afterwards. Other tests check that a full disk
 * changes no copy, that move mode replaces the old block, and which file names isMenuPageCopy
 * takes.
 */
#include "menu_fixture.h"

#include "common/frm_progress.h"
#include "menus/menu_propagation.h"
#include "support/small_disk.h"

#include <QElapsedTimer>

using namespace veld;

namespace {

QString placeholder(const QString &name, int left, int top)
{
    // Only the name, left and top vary; the absolute source path and z-index 9 are the same for
    // every page.
    return QStringLiteral("<IMG style=\"Z-INDEX: 9; LEFT: %1px; POSITION: absolute; TOP: %2px\" "
                          "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\cascade-menu.jpg\" name=%3>")
        .arg(left)
        .arg(top)
        .arg(name);
}

QString pageWith(const QString &body)
{
    return QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n") + body
        + QStringLiteral("\r\n</BODY></HTML>\r\n");
}

class MenuPropagationTest : public test::MenuFixture {
protected:
    MenuPropagationTest()
    {
        // The menu files must exist before any conversion. çindex.htm is opened so each test can
        // check that the same page is open after a pass.
        writeMenuFiles(site, test::threeButtonMenu(), 24);
        page(site + QStringLiteral("çindex.htm"), pageWith(QStringLiteral("<P>Home</P>") + placeholder("mn1", 0, 60)));
        page(site + QStringLiteral("index.htm"), pageWith(QStringLiteral("<P>Home</P>") + placeholder("mn1", 0, 60)));
        open(site + QStringLiteral("çindex.htm"));
    }
    // Counts start calls, one per menu block in the file.
    int blocks(const QString &path) const { return int(text(path).count(QStringLiteral("caricamy(0)"))); }
};

} // namespace

TEST_F(MenuPropagationTest, EveryPublishedPageGetsTheMenuAndModelsAreLeftAlone)
{
    // Thirty pairs of editing page and published copy, with each copy holding the placeholder.
    for (int i = 1; i <= 30; ++i) {
        const QString body = QStringLiteral("<P>Page %1</P>").arg(i) + placeholder(QStringLiteral("me1"), 0, 60);
        page(site + QStringLiteral("§_4_P%1.htm").arg(i), pageWith(body));
        page(site + QStringLiteral("_4_P%1.htm").arg(i), pageWith(body));
    }
    const QString model = pageWith(placeholder("me1", 0, 60));
    // These pages hold a placeholder but must stay byte for byte.
    const QStringList untouched = {QStringLiteral("_çMenu.htm"), QStringLiteral("_§_1_card.htm"),
                                   QStringLiteral("_§_2_card.htm"), QStringLiteral("_y_News.htm"),
                                   QStringLiteral("_x_Popup.htm")};
    for (const QString &name : untouched)
        page(site + name, model);
    // A published copy that lost its placeholder is made again from its twin.
    page(site + QStringLiteral("§_4_Again.htm"), pageWith(QStringLiteral("<P>again</P>") + placeholder("me1", 5, 70)));
    page(site + QStringLiteral("_4_Again.htm"), pageWith(QStringLiteral("<P>old copy</P>")));
    // Neither a placeholder nor a twin; and a copy that cannot be written.
    page(site + QStringLiteral("_4_Orphan.htm"), pageWith(QStringLiteral("<P>orphan</P>")));
    page(site + QStringLiteral("_4_Locked.htm"), pageWith(placeholder("me1", 0, 60)));
    page(site + QStringLiteral("§_4_Locked.htm"), pageWith(placeholder("me1", 0, 60)));
    // The read-only copy cannot be written, so it is skipped and named with its reason.
    QFile::setPermissions(drive.host(site + QStringLiteral("_4_Locked.htm")), QFile::ReadOwner);
    const auto before = snapshot();

    // The pass returns the names of the copies it skipped.
    const QStringList skipped = Propagate_Menu_Conversion(false);

    for (int i = 1; i <= 30; ++i) {
        const QString published = text(site + QStringLiteral("_4_P%1.htm").arg(i));
        EXPECT_EQ(published.count(QStringLiteral("caricamy(0)")), 1) << i;
        EXPECT_FALSE(published.contains(QStringLiteral("cascade-menu.jpg"))) << i;
        EXPECT_TRUE(published.contains(QStringLiteral("<P>Page %1</P>").arg(i))) << i;
        // The twin keeps its placeholder.
        EXPECT_EQ(text(site + QStringLiteral("§_4_P%1.htm").arg(i)), pageWith(QStringLiteral("<P>Page %1</P>").arg(i)
                                                                            + placeholder("me1", 0, 60)));
    }
    EXPECT_EQ(blocks(site + QStringLiteral("index.htm")), 1);
    for (const QString &name : untouched)
        EXPECT_EQ(drive.bytes(site + name), before.value(drive.host(site + name))) << name.toStdString();
    const QString again = text(site + QStringLiteral("_4_Again.htm"));
    EXPECT_TRUE(again.contains(QStringLiteral("<P>again</P>")));
    // The rebuilt copy uses the twin's text and its placeholder position, left 5 and top 70.
    EXPECT_TRUE(again.contains(QStringLiteral("LEFT: 5px; WIDTH: 0px; TOP: 70px")));
    EXPECT_EQ(skipped, (QStringList{QStringLiteral("_4_Locked.htm"), QStringLiteral("_4_Orphan.htm")}));
    EXPECT_EQ(ui->boxTexts().last(),
              QStringLiteral("The menu could not be put on these pages:\r\n_4_Locked.htm: the file is read-only\r\n"
                             "_4_Orphan.htm: it holds no menu placeholder and could not be made again from its editing page"));
    // The orphan is reported and keeps its original bytes.
    EXPECT_EQ(drive.bytes(site + QStringLiteral("_4_Orphan.htm")), before.value(drive.host(site + QStringLiteral("_4_Orphan.htm"))));
    // The page open before is open again; the progress window is gone.
    EXPECT_EQ(form.DHTMLEdit1->CurrentDocumentPath(), site + QStringLiteral("çindex.htm"));
    EXPECT_FALSE(frmProgress::isLoaded());

    // Again and again: the same files (no line end piles up).
    QFile::setPermissions(drive.host(site + QStringLiteral("_4_Locked.htm")), QFile::ReadOwner | QFile::WriteOwner);
    files::deleteFile(site + QStringLiteral("_4_Orphan.htm"));
    Propagate_Menu_Conversion(false);
    Propagate_Menu_Conversion(false);
    const auto once = snapshot();
    EXPECT_EQ(Propagate_Menu_Conversion(false), QStringList());
    const auto twice = snapshot();
    // Compares file by file, so a failure prints both versions of the file that changed.
    for (auto it = once.begin(); it != once.end(); ++it)
        EXPECT_TRUE(twice.value(it.key()) == it.value()) << it.key().toStdString() << "\n"
                                                         << it.value().toStdString() << "\n----\n"
                                                         << twice.value(it.key()).toStdString();
}

TEST_F(MenuPropagationTest, AFullDiskLeavesEveryCopyAsItWas)
{
    for (int i = 1; i <= 25; ++i) {
        const QString body = QStringLiteral("<P>Page %1</P>").arg(i) + placeholder(QStringLiteral("me1"), 0, 60);
        page(site + QStringLiteral("§_4_P%1.htm").arg(i), pageWith(body));
        page(site + QStringLiteral("_4_P%1.htm").arg(i), pageWith(body));
    }
    // The website on a disk of its own with room for five copies more.
    const auto disk = test::smallDiskOver(drive.host(site));
    // The small disk needs support from the host; without it the case is skipped, not failed.
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // Space for five more 4096-byte blocks is far short of what 25 rewritten copies need, so the
    // pass runs out of space.
    disk->leaveFree(5 * 4096);
    const auto before = snapshot();

    Propagate_Menu_Conversion(false);
    EXPECT_EQ(snapshot(), before); // every copy byte for byte, no temporary file left
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The menu could not be put on the pages: ")));
    EXPECT_TRUE(ui->boxTexts().last().endsWith(QStringLiteral("The disk is full.\r\nNothing was changed.")))
        << ui->boxTexts().last().toStdString();
    EXPECT_FALSE(frmProgress::isLoaded());

    // Called for some copies after a menu went in: only those are said to be unchanged.
    const QStringList some{QStringLiteral("_4_P1.htm"), QStringLiteral("_4_P2.htm"), QStringLiteral("_4_P3.htm"),
                           QStringLiteral("_4_P4.htm"), QStringLiteral("_4_P5.htm"), QStringLiteral("_4_P6.htm"),
                           QStringLiteral("_4_P7.htm"), QStringLiteral("_4_P8.htm")};
    // With a name list, the message must name exactly these eight copies as left unchanged.
    Propagate_Menu_Conversion(false, some);
    EXPECT_EQ(snapshot(), before);
    const QString told = ui->boxTexts().last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The menu could not be put on these pages: "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("The disk is full.\r\n") + some.join(QStringLiteral("\r\n"))
                              + QStringLiteral("\r\nThey were left as they were; the other pages have the menu.")))
        << told.toStdString();
}

TEST_F(MenuPropagationTest, MovingReplacesTheOldBlockAtTheNewPlace)
{
    // A first pass leaves one block on index.htm; a second placeholder is then appended there to
    // stand for the moved menu.
    Propagate_Menu_Conversion(false);
    ASSERT_EQ(blocks(site + QStringLiteral("index.htm")), 1);
    // The placeholder moved on all pages: the published copy holds the old block and the moved placeholder.
    const QString published = text(site + QStringLiteral("index.htm"));
    page(site + QStringLiteral("index.htm"), QString(published).replace(QStringLiteral("</BODY>"),
                                                                        placeholder("me2", 300, 10) + QStringLiteral("</BODY>")));
    // True selects move mode: the old block goes, and one new block is built at left 300 and top
    // 10.
    Propagate_Menu_Conversion(true);
    const QString moved = text(site + QStringLiteral("index.htm"));
    EXPECT_EQ(moved.count(QStringLiteral("caricamy(0)")), 1);
    EXPECT_TRUE(moved.contains(QStringLiteral("LEFT: 300px; WIDTH: 0px; TOP: 10px"))) << moved.toStdString();
    EXPECT_FALSE(moved.contains(QStringLiteral("cascade-menu.jpg")));
}

TEST(MenuPropagation, WhichFilesThePassTakes)
{
    // Copies are taken whatever the extension's case, .html included. Names starting with §, ç,
    // _ç, _§_, _y_ or _x_, and files that are not pages, are left out.
    const struct {
        const char *name;
        bool taken;
    } cases[] = {
        {"index.htm", true},       {"_4_Products.htm", true}, {"_2_Gallery.HTM", true}, {"_0_Login.htm", true},
        {"§_4_Products.htm", false}, {"çindex.htm", false},   {"_çMenu.htm", false},    {"_§_1_CARD.htm", false},
        {"_y_News.htm", false},    {"_x_Pop.htm", false},     {"notes.txt", false},
        // Every page extension counts alike; imported pages stay out by their kind.
        {"page.html", true},       {"_4_Offer.HTML", true},   {"_y_News.html", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isMenuPageCopy(QString::fromUtf8(c.name)), c.taken) << c.name;
}
