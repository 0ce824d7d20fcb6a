/*
 * Checks the keyboard and help-button behaviour of a few dialogs over the site fixture. Real key
 * presses are sent to Frm_Nuova_Scheda, frm_Messaggio and frm_Page_No_Link, and the test watches
 * their cancel flags, their visibility and the processes the shell records as started for help.
 * Further tests check that the name box takes typing as soon as the dialog shows, and that the
 * chooser's help tooltip follows its caption when the pointer enters the button.
 */
#include "site_fixture.h"

#include "pages/frm_messaggio.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/frm_page_no_link.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veld;

namespace {

using DialogKeysTest = test::SiteFixture;

// Real key presses reach the dialog: Esc cancels, F1 asks for help, other keys do neither.
TEST_F(DialogKeysTest, EscCancelsF1HelpsOtherKeysPassThrough)
{
    // With the network marked alive, each help request is expected to add one entry to
    // shell->started.
    shell->networkAlive = true;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool cancelled;
        bool helped;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true, false},
        {Qt::Key_F1, Qt::NoModifier, false, true},
        {Qt::Key_F1, Qt::ShiftModifier, false, true},
        {Qt::Key_F2, Qt::NoModifier, false, false},
        {Qt::Key_A, Qt::NoModifier, false, false},
    };
    // Each case opens a new dialog: Esc must clear bConferma and hide the dialog, F1 with or
    // without Shift must start one help process, and F2 and A must do neither.
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        const qsizetype before = shell->started.size();
        // Set before each dialog, so a cancel shows as the flag turning false.
        bConferma = true;
        sRisultato = QStringLiteral("x");
        Frm_Nuova_Scheda dialog;
        dialog.setWindowTitle(QStringLiteral("Rename Page"));
        dialog.show();
        QTest::keyClick(&dialog, c.key, c.modifiers);
        EXPECT_EQ(!bConferma, c.cancelled);
        EXPECT_EQ(dialog.isVisible(), !c.cancelled);
        EXPECT_EQ(shell->started.size(), before + (c.helped ? 1 : 0));
    }
    {
        // Set true so that only the Esc press can make it false.
        form.bRis = true;
        frm_Messaggio question;
        question.show();
        QTest::keyClick(&question, Qt::Key_Escape);
        EXPECT_FALSE(form.bRis);
        EXPECT_FALSE(question.isVisible());
    }
    {
        const qsizetype before = shell->started.size();
        frm_Page_No_Link list;
        list.show();
        QTest::keyClick(&list, Qt::Key_F1);
        ASSERT_EQ(shell->started.size(), before + 1);
        // The help that starts names the link help page in its arguments.
        EXPECT_TRUE(shell->started.last().arguments.join(u' ').contains(QStringLiteral("_6_Link Crea.htm")));
    }
}

// The name can be typed as soon as the dialog opens, with its "?" button shown or hidden.
TEST_F(DialogKeysTest, NameBoxTakesTypingAtOnce)
{
    for (const bool helpShown : {true, false}) {
        SCOPED_TRACE(helpShown ? "help shown" : "help hidden");
        Frm_Nuova_Scheda dialog;
        dialog.cmdHelp->setVisible(helpShown);
        dialog.show();
        // Whatever holds focus once the dialog shows must be the name box, whether or not the ?
        // button is visible.
        QWidget *focus = dialog.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("Products"));
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("Products"));
    }
}

// The "?" button names its help when the pointer enters it, under the captions that have one.
TEST_F(DialogKeysTest, HelpButtonTooltipFollowsTheCaption)
{
    // The chooser is one shared instance, so its tooltip starts at Help New Page and carries over
    // from case to case, and the order of the cases matters.
    Frm_Selezione_Iniziale &chooser = Frm_Selezione_Iniziale::instance();
    EXPECT_EQ(chooser.cmdHelp->toolTip(), QStringLiteral("Help New Page"));
    const struct {
        const char *caption;
        const char *tip;
    } cases[] = {
        {"Add Page", "Help Add Page"},
        {"Some Other Caption", "Help Add Page"}, // no help there: the last tip stays
        {"Password-Protected Page", "Help Password-Protected Page"},
    };
    for (const auto &c : cases) {
        chooser.setWindowTitle(QString::fromUtf8(c.caption));
        QEvent enter(QEvent::Enter);
        // The tooltip is updated on the Enter event that the pointer would send.
        QCoreApplication::sendEvent(chooser.cmdHelp, &enter);
        EXPECT_EQ(chooser.cmdHelp->toolTip(), QString::fromUtf8(c.tip)) << c.caption;
    }
}

} // namespace
