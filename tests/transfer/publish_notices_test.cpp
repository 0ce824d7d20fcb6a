/*
 * Tests the notices shown around publishing, each against a fresh dialog or the fixture's main
 * form. One test turns a shown address into the address to open. Another covers the
 * completed-publication notice, reached by a link, a button or Esc. A third covers the notice that
 * opens the more-space page kept in the registry. The last covers the firewall reminder that the
 * main form's one-second timer shows once bFirwall is set.
 */
#include "editor/page_fixture.h"

#include "common/registry.h"
#include "platform/ftp_test_support.h"
#include "platform/web_view_test_support.h"
#include "transfer/frm_apri_sito.h"
#include "transfer/frm_firwall.h"
#include "transfer/frm_web_size.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace veld;

namespace {

using NoticeTest = test::PageFixture;

} // namespace

TEST(NoticeAddress, WebSchemeKeptAnythingElseGetsIt)
{
    const QList<QPair<QString, QString>> cases{
        {"shop.example.org", "http://shop.example.org"},
        {"http://www.vantomar.com/", "http://www.vantomar.com/"},
        {"HTTPS://Shop.example.org", "HTTPS://Shop.example.org"},
        {"  www.vantomar.com ", "http://www.vantomar.com"},
        {"javascript:alert(1)", "http://javascript:alert(1)"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &[shown, opened] : cases)
        EXPECT_EQ(noticeAddress(shown), opened) << shown.toStdString();
}

TEST_F(NoticeTest, AddressNoticeOpensItsAddressOrNothing)
{
    // click is a member-function pointer called on the dialog; ended is whether the dialog hid,
    // and a result of 0 means it is still open with no answer.
    struct Case {
        QString address;
        void (frmApriSito::*click)();
        QStringList opened;
        bool ended;
        int result;
    };
    const QList<Case> cases{
        {"www.vantomar.com", &frmApriSito::lblSito_Click, {"http://www.vantomar.com"}, true, QDialog::Accepted},
        {"https://www.vantomar.com/", &frmApriSito::cmdApri_Click, {"https://www.vantomar.com/"}, true,
         QDialog::Accepted},
        {"www.vantomar.com", &frmApriSito::cmdAnnulla_Click, {}, true, QDialog::Rejected},
        // An empty address: the link and the button do nothing, the window stays.
        {"", &frmApriSito::cmdApri_Click, {}, false, 0},
    };
    for (const Case &c : cases) {
        // Cleared per case so each case sees only the addresses it opened.
        shell->opened.clear();
        frmApriSito w;
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Completed publication. Click here to show updated version."));
        w.show();
        w.lblSito->setText(c.address);
        (w.*c.click)();
        EXPECT_EQ(shell->opened, c.opened) << c.address.toStdString();
        EXPECT_EQ(w.result(), c.result);
        EXPECT_EQ(w.isHidden(), c.ended) << c.address.toStdString();
    }
    // A real click on the address, and Esc.
    frmApriSito w;
    w.lblSito->setText(QStringLiteral("shop.example.org"));
    w.show();
    shell->opened.clear();
    // A real click on the label must reach the same handler as lblSito_Click.
    QTest::mouseClick(w.lblSito, Qt::LeftButton);
    EXPECT_EQ(shell->opened, QStringList{"http://shop.example.org"});
    // A separate dialog, because the click above has already ended the first one.
    frmApriSito esc;
    esc.show();
    QTest::keyClick(&esc, Qt::Key_Escape);
    EXPECT_TRUE(esc.isHidden());
    EXPECT_EQ(esc.result(), int(QDialog::Rejected));
}

TEST_F(NoticeTest, SizeNoticeOpensTheMoreSpacePage)
{
    // The address frmWebSize opens on a click is read from this setting.
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QStringLiteral("More Web Space Address"),
                          QStringLiteral("http://space.example.org/more"));
    frmWebSize w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantomar Morvane"));
    // The underline shows from the start until the pointer leaves the link.
    EXPECT_EQ(w.lblClick->text(), QString(21, u'_'));
    // Leaving the link clears the 21-character underline; the synthetic move over lblFocus below
    // brings it back.
    w.Form_MouseMove();
    EXPECT_TRUE(w.lblClick->text().isEmpty());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w.lblFocus->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.lblFocus, &move);
    EXPECT_EQ(w.lblClick->text(), QString(21, u'_'));
    QTest::mouseClick(w.lblFocus, Qt::LeftButton);
    EXPECT_EQ(shell->opened, QStringList{"http://space.example.org/more"});
    EXPECT_TRUE(w.isHidden());

    frmWebSize cancel;
    cancel.show();
    shell->opened.clear();
    cancel.cmdAnnulla_Click();
    EXPECT_TRUE(shell->opened.isEmpty());
    EXPECT_EQ(cancel.result(), int(QDialog::Rejected));
}

TEST_F(NoticeTest, FirewallReminderComesOnceOnTheNextTick)
{
    ASSERT_TRUE(form.TimerTempo->isActive());
    EXPECT_EQ(form.TimerTempo->interval(), 1000);
    // Ticks are counted rather than timed, so a loaded machine changes nothing.
    // The spy hears a tick after the reminder's handler has run.
    QSignalSpy ticks(form.TimerTempo, &QTimer::timeout);
    // Waits for n timeouts counted from now, so each check needs real ticks rather than elapsed
    // time.
    const auto waitTicks = [&](qsizetype n) {
        const qsizetype until = ticks.count() + n;
        return test::waitFor([&] { return ticks.count() >= until; });
    };
    int shown = 0;
    QString caption;
    // Stays -1 until the reminder shows.
    qsizetype shownAtTick = -1;
    ui->onModal(QStringLiteral("frmFirwall"), [&](QDialog *d) {
        ++shown;
        shownAtTick = ticks.count();
        caption = d->windowTitle();
        // Loading it cleared the flag: ticks while it is open show nothing more.
        EXPECT_FALSE(form.bFirwall);
        // Keeps the reminder open for about two ticks, so a second showing would be counted here.
        test::pumpEvents(2200);
        static_cast<frmFirwall *>(d)->cmdOK_Click();
        return d->result();
    });
    // A tick with the flag clear must show nothing.
    ASSERT_TRUE(waitTicks(1));
    EXPECT_EQ(shown, 0);
    form.bFirwall = true;
    // The reminder should show on the tick right after this count.
    const qsizetype flaggedAt = ticks.count();
    ASSERT_TRUE(test::waitFor([&] { return shown > 0; }));
    EXPECT_EQ(shownAtTick, flaggedAt) << "not on the next tick";
    // Two more ticks after it closed still leave one showing.
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(form.bFirwall);
    EXPECT_EQ(caption, QStringLiteral("Vantomar   Morvane VELD"));
}
