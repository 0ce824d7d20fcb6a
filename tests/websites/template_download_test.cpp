#include "common/shared_state.h"
#include "editor/main_form.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"
#include "transfer/frm_reconnect.h"
#include "transfer/template_download_stub.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace veld;

namespace {

class TemplateDownloadTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    MainForm form;

    // The download as its caller leaves it just before showing it.
    void prepare(Frm_Connessione_Remota2 &dl)
    {
        form.Titolo->setText(QStringLiteral("My Place"));
        dl.OrigWebsite = QStringLiteral("_M-V_0150");
        dl.Website = QStringLiteral("My-Place");
        dl.bRicevoImg = true;
        dl.bRicevoAudio = true;
        bMediaImg = true;
        bMediaAudio = true;
        bConferma = false;
        dl.connetti();
        dl.Timer2->start();
    }

    void expectAbandoned(const Frm_Connessione_Remota2 &dl, const QString &risultato)
    {
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, risultato);
        EXPECT_EQ(form.Titolo->text(), QStringLiteral("_M-V_0150"));
        EXPECT_FALSE(dl.Timer2->isActive());
        EXPECT_FALSE(bMediaImg || bMediaAudio || dl.bRicevoImg || dl.bRicevoAudio);
        EXPECT_FALSE(dl.isVisible());
    }
};

TEST_F(TemplateDownloadTest, ShownWithoutAServerItAsksToTryAgainOrLater)
{
    const struct {
        const char *answer;
        const char *risultato;
    } cases[] = {{"again", ""}, {"later", "CANCEL"}, {"close box", "CANCEL"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString answer = QString::fromLatin1(c.answer);
        QString shownText;
        ui->onModal(QStringLiteral("frmReconnect"), [&](QDialog *d) {
            auto *r = static_cast<frmReconnect *>(d);
            shownText = r->windowTitle() + QLatin1Char('|') + r->Label1->text() + QLatin1Char('|')
                        + r->Label2->text();
            if (answer == QStringLiteral("again"))
                r->cmdTryAgain_Click();
            else if (answer == QStringLiteral("later"))
                r->cmdTryLater_Click();
            else
                r->reject();
            return r->result();
        });
        sRisultato = QStringLiteral("before");
        Frm_Connessione_Remota2 dl;
        EXPECT_EQ(dl.windowTitle(), QStringLiteral("Download Morvane in progress ..."));
        EXPECT_EQ(dl.password->echoMode(), QLineEdit::Password);
        prepare(dl);
        // Showing it is what the caller's modal show does.
        dl.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownText,
                  QStringLiteral("Internet Connection|Momentary heavy traffic issue on your Internet "
                                 "service provider.|Do you want to try again to download                  "
                                 "the Morvane or later?"));
        expectAbandoned(dl, QString::fromLatin1(c.risultato));
    }
}

TEST_F(TemplateDownloadTest, CloseGivesUp)
{
    Frm_Connessione_Remota2 dl;
    prepare(dl);
    sRisultato.clear();
    dl.cmdAnnulla->click();
    expectAbandoned(dl, QStringLiteral("CANCEL"));
    EXPECT_TRUE(ui->modals().isEmpty());
}

} // namespace
