/*
 * Exercises the picture geometry dialogs (position in Frm_Pos_Imm, size in Frm_Ridim_Imm, caption
 * in Frm_Did_Imm) and the two text checks positionRefusal and isPositionTyping that decide what
 * the position boxes accept. Most tests show a real dialog and drive it with QTest keys and
 * clicks. They then read the answers the dialog leaves in the form fields and in bConferma, the
 * message boxes recorded by ui, and the help launches recorded in shell->started. Tests about
 * leaving a dialog first move a picture on the surface without saving, so the saved page text
 * shows whether that way out wrote the page.
 */
#include "elements_fixture.h"

#include "elements/frm_did_imm.h"
#include "elements/frm_pos_imm.h"
#include "elements/image_inserts.h"
#include "support/wait_for.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace veld;

namespace {

class GeometryDialogTest : public test::ElementsFixture {
protected:
    // Every test starts with the shell's network marked alive; the help checks below count the
    // launches that appear in shell->started.
    GeometryDialogTest() { shell->networkAlive = true; }

    // A picture "mc1" at 10,10, then moved on the surface to 40,50 without a save.
    void pictureMovedButNotSaved()
    {
        choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
        mnu_ins_marchio_Click();
        const auto all = form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mc1"));
        ASSERT_FALSE(all.isEmpty());
        ASSERT_TRUE(form.DHTMLEdit1->moveElement(all.first(), 40, 50));
        // The saved page must not yet hold the new offset, so a later "LEFT: 40px" in it can only
        // come from a save made while leaving a dialog.
        ASSERT_FALSE(text(products).contains(QStringLiteral("LEFT: 40px")));
    }
    QString lastHelpLine() const
    {
        // Joins the last launch's arguments with blanks so one contains() can find a page name or
        // a title; gives an empty string when nothing has been launched yet.
        return shell->started.isEmpty() ? QString() : shell->started.last().arguments.join(u' ');
    }
};

// Re-declares the protected Form_QueryUnload as public, so a test can call it the way the window's
// close box would.
struct ClosableByBox : Frm_Pos_Imm {
    using Frm_Pos_Imm::Form_QueryUnload;
};

TEST(PositionRefusal, BlankNegativeAndNonNumbersAreRefusedLargeValuesAreNot)
{
    const QString blank = QStringLiteral("Insert values between 0 and 1500");
    const QString range = QStringLiteral("Insert values between 0 and 30000");
    // Each row holds a horizontal text, a vertical text and the expected refusal, empty when both
    // are accepted. Empty or blanks-only input gets the 0 to 1500 message. A negative, a lone
    // minus or a twenty-digit number gets the 0 to 30000 one. 5000 and 30001 pass, and so does 7
    // with blanks around it.
    const struct {
        const char *h, *v;
        QString refusal;
    } cases[] = {
        {"", "5", blank},        {"12", "  ", blank},  {"-20", "5", range},
        {"5", "-", range},       {"-", "-", range},    {"99999999999999999999", "1", range},
        {"5000", "0", QString()}, {" 7 ", "30001", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(positionRefusal(QString::fromLatin1(c.h), QString::fromLatin1(c.v)), c.refusal)
            << c.h << " / " << c.v;

    // While typing, an empty box, a lone minus and a number such as -12 are let through; a minus
    // inside, a doubled minus, a decimal point, a plus sign, a leading blank, a letter and the
    // final non-ASCII byte sequence are all refused.
    for (const char *ok : {"", "0", "-", "-12", "1500"})
        EXPECT_TRUE(isPositionTyping(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"1-2", "--1", "1.5", "+3", " 4", "x", "\xd9\xa3"})
        EXPECT_FALSE(isPositionTyping(QString::fromUtf8(bad))) << bad;
}

TEST_F(GeometryDialogTest, SizeBoxesKeepTheProportionEmptiedBoxesIncluded)
{
    // The dialog starts from a 200 by 100 ratio. With proportions kept, width 150 gives 150 * 100
    // / 200 = 75 high, and height 40 gives 40 * 200 / 100 = 80 wide. Without proportions each box
    // changes alone.
    form.PLarghezza = QStringLiteral("200");
    form.PAltezza = QStringLiteral("100");
    Frm_Ridim_Imm dialog;
    dialog.show();
    // Each step: the box typed into, what is typed, then both boxes.
    const struct {
        bool keep;
        QLineEdit *Frm_Ridim_Imm::*box;
        const char *typed;
        const char *width, *height;
    } steps[] = {
        {true, &Frm_Ridim_Imm::txtLarghezza, "150", "150", "75"},
        {true, &Frm_Ridim_Imm::txtLarghezza, "", "", ""},
        {true, &Frm_Ridim_Imm::txtAltezza, "40", "80", "40"},
        {true, &Frm_Ridim_Imm::txtAltezza, "", "", ""},
        {false, &Frm_Ridim_Imm::txtLarghezza, "60", "60", ""},
        {false, &Frm_Ridim_Imm::txtAltezza, "9", "60", "9"},
        {false, &Frm_Ridim_Imm::txtLarghezza, "", "", "9"},
    };
    for (const auto &step : steps) {
        dialog.chkProporzioni->setChecked(step.keep);
        // Picks the step's box through its member pointer. The whole text is selected first so
        // typed keys replace it, and a step with nothing to type presses Delete on the selection
        // to empty the box.
        QLineEdit *box = dialog.*step.box;
        box->setFocus();
        box->selectAll();
        if (*step.typed)
            QTest::keyClicks(box, QString::fromLatin1(step.typed));
        else
            QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(dialog.txtLarghezza->text(), QString::fromLatin1(step.width)) << step.typed;
        EXPECT_EQ(dialog.txtAltezza->text(), QString::fromLatin1(step.height)) << step.typed;
        // The chain beside the boxes shows whether they are kept in proportion.
        EXPECT_EQ(dialog.pProporzioni->isVisible(), step.keep) << step.typed;
    }
    // No step may raise a message box; the joined texts show any that did.
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
}

TEST_F(GeometryDialogTest, PositionDialogTakesTypedKeysAndAnswersOnOk)
{
    Frm_Pos_Imm dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Image Position"));
    dialog.show();
    // A letter after 12: refused at once, the box emptied.
    QTest::keyClicks(dialog.txtOrizzantale, QStringLiteral("12a"));
    ASSERT_FALSE(ui->boxTexts().isEmpty());
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert numbers"));
    EXPECT_EQ(dialog.txtOrizzantale->text(), QString());

    // A lone "-" passes while typing but not OK; the dialog stays open.
    QTest::keyClicks(dialog.txtOrizzantale, QStringLiteral("-"));
    QTest::keyClicks(dialog.txtVerticale, QStringLiteral("30"));
    bConferma = true;
    dialog.cmd_Ok_Click();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert values between 0 and 30000"));
    EXPECT_TRUE(dialog.isVisible());

    // Entering a box, by a click too, selects its whole text, so typing replaces it.
    dialog.activateWindow();
    // Focus and clicks need the dialog to be the active window, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
    dialog.txtOrizzantale->setFocus();
    QTest::mouseClick(dialog.txtVerticale, Qt::LeftButton, {}, QPoint(2, dialog.txtVerticale->height() / 2));
    ASSERT_TRUE(dialog.txtVerticale->hasFocus());
    // The selection is polled, not read once right after the click.
    EXPECT_TRUE(test::waitFor([&] { return dialog.txtVerticale->selectedText() == QStringLiteral("30"); }))
        << dialog.txtVerticale->selectedText().toStdString();

    // Both answers are emptied so the values checked after OK can only come from this
    // confirmation.
    form.POrizzontale = form.PVerticale = QString();
    dialog.txtOrizzantale->clear();
    QTest::keyClicks(dialog.txtOrizzantale, QStringLiteral("5000"));
    // Horizontal 5000 is accepted although it is beyond 1500, and the vertical box still holds the
    // 30 typed earlier.
    QTest::keyClick(dialog.txtVerticale, Qt::Key_Return); // OK is the default button
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(form.POrizzontale, QStringLiteral("5000"));
    EXPECT_EQ(form.PVerticale, QStringLiteral("30"));
}

TEST_F(GeometryDialogTest, PositionDialogLeftByEscOrCloseBoxSavesThePageOnce)
{
    pictureMovedButNotSaved();
    {
        // Both values are preset so the test can see Esc clear bConferma while the horizontal
        // answer stays.
        bConferma = true;
        form.POrizzontale = QStringLiteral("1");
        Frm_Pos_Imm dialog;
        dialog.show();
        dialog.txtOrizzantale->setFocus();
        QTest::keyClick(dialog.txtOrizzantale, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(form.POrizzontale, QStringLiteral("1")) << "the answers stay as they were";
        // Leaving by Esc still wrote the page: the saved text now holds the offset the picture was
        // moved to.
        EXPECT_TRUE(text(products).contains(QStringLiteral("LEFT: 40px")));
    }
    const auto all = form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mc1"));
    ASSERT_FALSE(all.isEmpty());
    // A second unsaved move, to 70, 80, so the close-box exit is checked against a fresh offset.
    ASSERT_TRUE(form.DHTMLEdit1->moveElement(all.first(), 70, 80));
    {
        bConferma = true;
        ClosableByBox dialog;
        dialog.show();
        dialog.Form_QueryUnload(true);
        EXPECT_FALSE(bConferma);
        EXPECT_TRUE(text(products).contains(QStringLiteral("LEFT: 70px")));
    }
}

// F1 and "?" open the one help page of the window whatever its caption; Esc in
// the caption and size windows cancels without touching the page.
TEST_F(GeometryDialogTest, RealKeysInTheGeometryDialogs)
{
    // Both captions must lead to the same help page, titled for the image position; F1 in a box
    // and the help button each add exactly one launch, and neither closes the dialog.
    for (const char *caption : {"Image Position", "Right Button Position"}) {
        Frm_Pos_Imm dialog;
        dialog.setWindowTitle(QString::fromLatin1(caption));
        dialog.show();
        const qsizetype before = shell->started.size();
        QTest::keyClick(dialog.txtVerticale, Qt::Key_F1);
        ASSERT_EQ(shell->started.size(), before + 1) << caption;
        EXPECT_TRUE(lastHelpLine().contains(QStringLiteral("_6_Modif Imm POS.htm"))) << caption;
        EXPECT_TRUE(lastHelpLine().contains(QStringLiteral("Help - Image Position"))) << caption;
        QTest::mouseClick(dialog.cmdHelp, Qt::LeftButton);
        EXPECT_EQ(shell->started.size(), before + 2) << caption;
        EXPECT_TRUE(dialog.isVisible());
    }

    pictureMovedButNotSaved();
    // The drive is photographed after the unsaved move, so the closing comparison proves that
    // cancelling the caption and size dialogs writes nothing, not even the pending move.
    const auto before = snapshot();
    {
        bConferma = true;
        form.pAlt = QStringLiteral("old");
        Frm_Did_Imm dialog;
        dialog.show();
        dialog.txtDidascalia->setFocus();
        QTest::keyClicks(dialog.txtDidascalia, QStringLiteral("ab"));
        QTest::keyClick(dialog.txtDidascalia, Qt::Key_Return); // a new line, not OK
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtDidascalia->toPlainText(), QStringLiteral("ab\n"));
        const qsizetype helps = shell->started.size();
        QTest::keyClick(dialog.txtDidascalia, Qt::Key_F1);
        ASSERT_EQ(shell->started.size(), helps + 1);
        EXPECT_TRUE(lastHelpLine().contains(QStringLiteral("_6_Ins Text_pag 8_.htm")));
        QTest::keyClick(dialog.txtDidascalia, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(bConferma);
        // Esc keeps the caption answer that was there before the dialog opened.
        EXPECT_EQ(form.pAlt, QStringLiteral("old"));
    }
    {
        bConferma = true;
        form.PLarghezza = QStringLiteral("64");
        form.PAltezza = QStringLiteral("48");
        Frm_Ridim_Imm dialog;
        dialog.show();
        dialog.txtLarghezza->setFocus();
        const qsizetype helps = shell->started.size();
        QTest::keyClick(dialog.txtLarghezza, Qt::Key_F1);
        ASSERT_EQ(shell->started.size(), helps + 1);
        EXPECT_TRUE(lastHelpLine().contains(QStringLiteral("_6_Modif Imm DIM.htm")));
        QTest::keyClick(dialog.txtLarghezza, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(bConferma);
    }
    EXPECT_EQ(snapshot(), before) << "neither window wrote anything";
}

} // namespace
