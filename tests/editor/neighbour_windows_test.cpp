/*
 * Checks the site-address dialog: each case sets an address, presses one button through a
 * member-function pointer, then checks what the fake shell was asked to open, the dialog result,
 * and that the dialog is hidden.
 */
#include "editor/neighbour_windows.h"
#include "support/fake_shell.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace veld;

TEST(FrmApriSito, OpensItsAddressWithTheWebSchemeOrClosesOnCancel)
{
    test::ScopedFakeShell shell;
    struct Case {
        QString address;
        void (frmApriSito::*click)();
        QStringList opened;
        int result;
    };
    const QList<Case> cases{
        {"www.vantomar.com", &frmApriSito::lblSito_Click, {"http://www.vantomar.com"}, QDialog::Accepted},
        {"https://www.vantomar.com/", &frmApriSito::cmdApri_Click, {"https://www.vantomar.com/"},
         QDialog::Accepted},
        {"www.vantomar.com", &frmApriSito::cmdAnnulla_Click, {}, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        // The fake shell outlives the loop, so its list of opened addresses is emptied before each
        // case.
        shell->opened.clear();
        frmApriSito w;
        w.lblSito->setText(c.address);
        (w.*c.click)();
        EXPECT_EQ(shell->opened, c.opened) << c.address.toStdString();
        EXPECT_EQ(w.result(), c.result);
        EXPECT_TRUE(w.isHidden());
    }
}
