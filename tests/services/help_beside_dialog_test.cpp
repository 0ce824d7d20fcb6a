#include "pages/site_fixture.h"

#include "common/help.h"
#include "common/shared_state.h"
#include "elements/frm_email.h"
#include "links/frm_collegamento.h"
#include "menus/frm_menu_orizzont.h"
#include "platform/ui/help_parameters_parse.h"
#include "platform/ui/help_placement.h"
#include "services/frm_man_area.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace veld;

namespace {

// The automatic help of a command opens beside the dialog it explains, so
// that both can be read and the dialog used.
class HelpBesideDialogTest : public test::SiteFixture {
protected:
    HelpBesideDialogTest()
    {
        shell->networkAlive = true;
        mnu_enable_help_Click();
    }
    ~HelpBesideDialogTest() override { setScreenTwips({}); }

    // The window the viewer makes for the line the editor started it with last.
    QRect viewerWindow(const QRect &screen)
    {
        help_line::HelpRequest request;
        double left = 0, top = 0;
        if (shell->started.isEmpty() || shell->started.last().arguments.isEmpty()
            || !help_line::parse(shell->started.last().arguments.first(), request)
            || !help_line::twipsValue(request.left, left) || !help_line::twipsValue(request.top, top)) {
            ADD_FAILURE() << "no help viewer started";
            return {};
        }
        return help_place::helpWindowGeometry(int(left / 15), int(top / 15), screen);
    }

    void automaticHelp(const char *page, const char *caption)
    {
        const qsizetype before = shell->started.size();
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/") + QString::fromUtf8(page),
                  QStringLiteral("Help - ") + QString::fromUtf8(caption), QStringLiteral("True"));
        ASSERT_EQ(shell->started.size(), before + 1) << "the automatic help was not shown";
    }
};

struct Explained {
    const char *caption;
    const char *page;
    std::function<std::unique_ptr<QDialog>()> make;
};

std::vector<Explained> explainedDialogs()
{
    return {
        {"E-Mail Address", "_6_Ins E-Mail.htm", [] { return std::make_unique<frmEmail>(); }},
        {"Link to Popup", "_6_Link Crea.htm",
         [] {
             sRisultato = QStringLiteral("COLLEGA");
             return std::make_unique<frm_collegamento_popup>();
         }},
        {"Protected Page Management", "_4_Ins Reserved-Manage.htm", [] { return std::make_unique<frmManArea>(); }},
        {"Cascade Menu Management", "_6_Ins Menu.htm", [] { return std::make_unique<frmMenuOrizzont>(); }},
    };
}

} // namespace

TEST_F(HelpBesideDialogTest, OnCommonScreensTheHelpAndItsDialogDoNotOverlap)
{
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        const QRect screen(QPoint(0, 0), size);
        setScreenTwips([size] { return QSizeF(size) * 15.0; });
        for (const Explained &e : explainedDialogs()) {
            SCOPED_TRACE(QStringLiteral("%1 on %2x%3").arg(QLatin1String(e.caption)).arg(size.width()).arg(size.height()).toStdString());
            automaticHelp(e.page, e.caption);
            const QRect help = viewerWindow(screen);
            EXPECT_TRUE(screen.contains(help)) << help.x() << "," << help.y() << " " << help.width() << "x" << help.height();
            const std::unique_ptr<QDialog> dialog = e.make();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            // Where the dialog would open, centred on the screen, with a title bar and borders.
            QRect frame(QPoint(0, 0), dialog->frameGeometry().size() + QSize(8, 32));
            frame.moveCenter(screen.center());
            dialog->hide();
            const QRect placed(help_place::besideHelpWindow(frame, help, screen), frame.size());
            const std::string where = QStringLiteral("dialog %1,%2 %3x%4 help %5,%6 %7x%8")
                                          .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                                          .arg(help.x()).arg(help.y()).arg(help.width()).arg(help.height())
                                          .toStdString();
            EXPECT_TRUE(screen.contains(placed)) << where;
            // Even the cascade menu builder fits beside the help on the smaller
            // screen, the help narrowing for it but staying readable.
            EXPECT_FALSE(placed.intersects(help)) << where;
            EXPECT_GE(help.width(), help_place::kMinimumWidth) << where;
        }
    }
}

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
