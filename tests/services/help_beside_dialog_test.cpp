#include "pages/site_fixture.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "links/frm_collegamento.h"
#include "platform/ui/help_placement.h"

#include <QTest>

using namespace veld;

namespace {

// The automatic help of a command opens beside the dialog it explains, so
// that both can be read and the dialog used. (Where the windows really stand,
// on screens of common sizes, is judged on a real display: tests/display.)
class HelpBesideDialogTest : public test::SiteFixture {
protected:
    HelpBesideDialogTest()
    {
        shell->networkAlive = true;
        mnu_enable_help_Click();
    }
    ~HelpBesideDialogTest() override { setScreenTwips({}); }

    void automaticHelp(const char *page, const char *caption)
    {
        const qsizetype before = shell->started.size();
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/") + QString::fromUtf8(page),
                  QStringLiteral("Help - ") + QString::fromUtf8(caption), QStringLiteral("True"));
        ASSERT_EQ(shell->started.size(), before + 1) << "the automatic help was not shown";
    }
};

} // namespace

// The dialog shown after the help, and a dialog whose "?" or F1 asks for it,
// move beside the help window on the screen they are on.
TEST_F(HelpBesideDialogTest, AShownDialogMovesBesideTheHelpWindow)
{
    automaticHelp("_6_Link Crea.htm", "Link to Popup");
    ASSERT_TRUE(help_place::lastHelpWindow());
    sRisultato = QStringLiteral("COLLEGA");
    {
        frm_collegamento_popup picker;
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        EXPECT_FALSE(picker.frameGeometry().intersects(*help_place::lastHelpWindow()));
        EXPECT_TRUE(picker.screen()->availableGeometry().contains(picker.frameGeometry()));
    }

    // F1 in a dialog standing where the help window opens.
    sRisultato = QStringLiteral("VAI");
    frm_collegamento picker;
    picker.setWindowModality(Qt::ApplicationModal);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const QRect screen = picker.screen()->availableGeometry();
    picker.move(screen.right() - picker.frameGeometry().width(), screen.top());
    const qsizetype before = shell->started.size();
    QTest::keyClick(&picker, Qt::Key_F1);
    ASSERT_EQ(shell->started.size(), before + 1) << "F1 started no help";
    EXPECT_FALSE(picker.frameGeometry().intersects(*help_place::lastHelpWindow()));
    EXPECT_TRUE(screen.contains(picker.frameGeometry()));
}
