/*
 * Runs the geometry menu commands (position, size, caption, the levels lock and the website
 * background) against the fixture's Products page. It checks the editing surface's DOM, the page
 * file and the published copy. Every dialog is answered by a handler registered before the command
 * that shows it. The background tests cover fifty pages, a read-only page that is skipped and
 * listed, and a disk so full that no page may change.
 */
#include "elements_fixture.h"

#include "elements/frm_pos_imm.h"
#include "elements/frm_did_imm.h"
#include "elements/geometry_commands.h"
#include "elements/image_inserts.h"
#include "common/frm_progress.h"
#include "editor/page_save.h"
#include "support/small_disk.h"
#include "support/picture_dialogs_answer.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace veld;

namespace {

class GeometryCommandTest : public test::ElementsFixture {
protected:
    // The published copy sits beside Products under the same name without its leading "§".
    // Position and size must reach both files.
    const QString published = site + QStringLiteral("_4_Products.htm");

    // A picture "mc1" at 10,10 of 64 x 48, selected.
    void insertAndSelectPicture()
    {
        choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
        mnu_ins_marchio_Click();
        ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    }
    HtmlElement picture() const
    {
        const auto all = form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mc1"));
        // Returns a null element when no element is named mc1, so callers check isNull before
        // reading geometry.
        return all.isEmpty() ? HtmlElement() : all.first();
    }
    // The background chooser answers the colour red.
    void answerRedBackground()
    {
        ui->onModal(QStringLiteral("Frm_Inserisci_Imm"), [](QDialog *d) {
            auto *chooser = static_cast<Frm_Inserisci_Imm *>(d);
            chooser->sForeColor = QStringLiteral("#FF0000");
            // The handler sets the shared bConferma itself, because the command reads it after the
            // dialog closes. The colour is given in uppercase, which is why the tests look for
            // #FF0000.
            bConferma = true;
            chooser->accept();
            return int(QDialog::Accepted);
        });
    }
    void answerPosition(const QString &left, const QString &top) { test::answerImagePosition(*ui, left, top); }
};

TEST_F(GeometryCommandTest, PositionAndSizeLandInTheTwinAndThePublishedCopy)
{
    insertAndSelectPicture();
    answerPosition(QStringLiteral("300"), QStringLiteral("220"));
    mnu_pos_imm_Click();
    ASSERT_FALSE(picture().isNull());
    EXPECT_EQ(picture().offsetLeft(), 300);
    EXPECT_EQ(picture().offsetTop(), 220);

    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    // 64 x 48 scaled to a width of 128 keeps the proportion: 48 × 128 / 64 = 96.
    test::answerImageSize(*ui, QStringLiteral("128")); // kept in proportion: 96 high
    mnu_dim_imm_Click();
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    ASSERT_FALSE(picture().isNull());
    EXPECT_EQ(QRect(picture().offsetLeft(), picture().offsetTop(), picture().offsetWidth(), picture().offsetHeight()),
              QRect(300, 220, 128, 96));
    // The other element of the page is where it was.
    for (const QString &file : {products, published}) {
        const QString t = text(file);
        EXPECT_TRUE(t.contains(QStringLiteral("LEFT: 300px"))) << file.toStdString() << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("TOP: 220px"))) << file.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("LEFT: 500px"))) << file.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("128"))) << file.toStdString();
    }
}

TEST_F(GeometryCommandTest, PositionMovesTheSelectedOfTwoPicturesAtOnePlace)
{
    insertAndSelectPicture();
    choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
    mnu_ins_marchio_Click();
    const auto at = [&](const QString &name) {
        const auto all = form.DHTMLEdit1->DOM().getElementsByName(name);
        return all.isEmpty() ? QPoint(-1, -1) : QPoint(all.first().offsetLeft(), all.first().offsetTop());
    };
    ASSERT_EQ(at(QStringLiteral("mc2")), at(QStringLiteral("mc1")));
    const QPoint first = at(QStringLiteral("mc1"));

    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc2")));
    answerPosition(QStringLiteral("300"), QStringLiteral("220"));
    mnu_pos_imm_Click();
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_EQ(at(QStringLiteral("mc2")), QPoint(300, 220));
    EXPECT_EQ(at(QStringLiteral("mc1")), first);
}

TEST_F(GeometryCommandTest, CancelledSizeWritesNothingAndUnsavedEditsSurvive)
{
    insertAndSelectPicture();
    // This move exists only in the surface. The cancelled size must not lose it, and the later
    // position command must find the picture at 40,50.
    ASSERT_TRUE(form.DHTMLEdit1->moveElement(picture(), 40, 50)); // not saved yet
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Ridim_Imm *>(d);
        dialog->txtLarghezza->setText(QStringLiteral("500"));
        dialog->cmd_Annulla_Click();
        return dialog->result();
    });
    mnu_dim_imm_Click();
    // 64 is the inserted width, unchanged because the dialog was cancelled.
    EXPECT_EQ(picture().offsetWidth(), 64);

    // Position: the surface's move was saved before the rewrite, so it is found and kept.
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    answerPosition(QStringLiteral("41"), QStringLiteral("51"));
    mnu_pos_imm_Click();
    EXPECT_EQ(picture().offsetLeft(), 41);
    EXPECT_TRUE(text(products).contains(QStringLiteral("TOP: 51px")));
}

TEST_F(GeometryCommandTest, CaptionChangesOnlyThePicturesAlt)
{
    insertAndSelectPicture();
    ui->onModal(QStringLiteral("Frm_Did_Imm"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Did_Imm *>(d);
        EXPECT_EQ(dialog->txtDidascalia->toPlainText(), QString());
        // The caption mixes letters beyond Latin-1 with quotes. alt() reads it back decoded, while
        // the file holds the escaped form.
        dialog->txtDidascalia->setPlainText(QStringLiteral("Łódź \"red\""));
        dialog->cmd_Ok_Click();
        return dialog->result();
    });
    mnu_didascalia_Click();
    ASSERT_FALSE(picture().isNull());
    EXPECT_EQ(picture().alt(), QStringLiteral("Łódź \"red\""));
    const QString t = text(products);
    EXPECT_TRUE(t.contains(QStringLiteral("LEFT: 500px"))) << "the rest of the page keeps its spelling";
    // Writing the caption must not re-spell the page's styles in the "LEFT=" form.
    EXPECT_FALSE(t.contains(QStringLiteral("LEFT=")));

    // Nothing selected: nothing shown, nothing written.
    form.DHTMLEdit1->clearSelection();
    // No handler is registered for this call. The snapshot of every file must be the same
    // afterwards.
    const auto before = snapshot();
    mnu_didascalia_Click();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GeometryCommandTest, LevelsMenuFollowsTheLock)
{
    form.DHTMLEdit1->clearSelection();
    Livelli_Click();
    // With nothing selected, items 0, 1 and 7 are disabled. Item 7 is the lock, whose text
    // switches between Lock and Unlock Position.
    for (int i : {0, 1, 7})
        EXPECT_FALSE(form.D2DSub[i]->isEnabled()) << i;

    form.Init_Menu_Commands();
    insertAndSelectPicture();
    Livelli_Click();
    EXPECT_TRUE(form.D2DSub[7]->isEnabled());
    EXPECT_EQ(form.D2DSub[7]->text(), QStringLiteral("Lock Position"));
    form.D2DSub[7]->trigger();
    Livelli_Click();
    EXPECT_EQ(form.D2DSub[7]->text(), QStringLiteral("Unlock Position"));
    // moveElement returns false while the picture is locked and true again once it is unlocked.
    EXPECT_FALSE(form.DHTMLEdit1->moveElement(picture(), 5, 5)) << "a locked element stays";
    form.D2DSub[7]->trigger();
    Livelli_Click();
    EXPECT_EQ(form.D2DSub[7]->text(), QStringLiteral("Lock Position"));
    EXPECT_TRUE(form.DHTMLEdit1->moveElement(picture(), 5, 5));
}

TEST_F(GeometryCommandTest, WebsiteBackgroundChangesEveryBodyAndNoCell)
{
    const QString cell = QStringLiteral("<TABLE><TR><TD background=\"cell.gif\">x</TD></TR></TABLE>");
    // The pages use the mixed-case "<Body" spelling. The result must read "<BODY bgcolor=" with
    // the cell's own background left intact.
    for (int i = 0; i < 50; ++i)
        page(site + QStringLiteral("§_4_P%1.htm").arg(i), QStringLiteral("<HTML><Body bgcolor=\"#00ff00\">") + cell
                                                               + QStringLiteral("</BODY></HTML>"));
    // This page must come out byte for byte as it went in.
    page(site + QStringLiteral("§_x_Pop.htm"), QStringLiteral("<HTML><BODY>pop</BODY></HTML>"));
    // The Yes answers the confirmation box that comes before the background chooser.
    ui->answer(mb::Yes);
    answerRedBackground();
    mnu_sfondo_prog_Click();
    for (int i = 0; i < 50; ++i) {
        const QString t = text(site + QStringLiteral("§_4_P%1.htm").arg(i));
        EXPECT_TRUE(t.contains(QStringLiteral("<BODY bgcolor=\"#FF0000\">") + cell)) << t.toStdString();
    }
    EXPECT_EQ(text(site + QStringLiteral("§_x_Pop.htm")), QStringLiteral("<HTML><BODY>pop</BODY></HTML>"));
    EXPECT_EQ(form.DHTMLEdit1->DOM().body().getAttribute(QStringLiteral("bgcolor")), QStringLiteral("#FF0000"));
}

TEST_F(GeometryCommandTest, WebsiteBackgroundLeavesAReadOnlyPageOutAndListsIt)
{
    for (int i = 0; i < 6; ++i)
        page(site + QStringLiteral("§_4_P%1.htm").arg(i), QStringLiteral("<HTML><BODY bgcolor=\"#00ff00\"><P>%1</P></BODY></HTML>").arg(i));
    const QString locked = site + QStringLiteral("§_4_P3.htm");
    files::setReadOnly(locked);
    // The read-only page's bytes are kept to show that the command left them untouched.
    const QByteArray lockedBytes = drive.bytes(locked);
    ui->answer(mb::Yes);
    answerRedBackground();
    mnu_sfondo_prog_Click();
    // Found while checking, listed at the end; every other page takes the background.
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("These pages could not be changed and keep their background:\r\n"
                                                     "§_4_P3.htm: the file is read-only"));
    EXPECT_EQ(drive.bytes(locked), lockedBytes);
    for (int i : {0, 1, 2, 4, 5})
        EXPECT_TRUE(text(site + QStringLiteral("§_4_P%1.htm").arg(i)).contains(QStringLiteral("<BODY bgcolor=\"#FF0000\">"))) << i;
    EXPECT_EQ(form.DHTMLEdit1->DOM().body().getAttribute(QStringLiteral("bgcolor")), QStringLiteral("#FF0000"));
    // The progress window must be closed again when the command ends.
    EXPECT_FALSE(frmProgress::isLoaded());
}

TEST_F(GeometryCommandTest, WebsiteBackgroundOnAFullDiskChangesNoPage)
{
    for (int i = 0; i < 25; ++i)
        page(site + QStringLiteral("§_4_P%1.htm").arg(i), QStringLiteral("<HTML><BODY bgcolor=\"#00ff00\"><P>%1</P></BODY></HTML>").arg(i));
    // The website on a disk of its own with room for five pages more.
    const auto disk = test::smallDiskOver(drive.host(site));
    // The test is skipped with the reason when a small disk cannot be mounted over the website
    // folder.
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // 5 × 4096 = 20480 bytes are left free.
    disk->leaveFree(5 * 4096);
    open(products);
    // The page is saved first, so the snapshot holds the saved state before the background command
    // runs.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto before = snapshot();

    ui->answer(mb::Yes);
    answerRedBackground();
    mnu_sfondo_prog_Click();
    EXPECT_EQ(snapshot(), before); // every page byte for byte, no temporary file left
    EXPECT_TRUE(ui->boxTexts().last().startsWith(QStringLiteral("The background could not be changed: ")));
    EXPECT_TRUE(ui->boxTexts().last().endsWith(QStringLiteral("The disk is full.\r\nNothing was changed.")))
        << ui->boxTexts().last().toStdString();
    EXPECT_FALSE(frmProgress::isLoaded());
}

} // namespace
