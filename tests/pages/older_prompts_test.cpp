/*
 * Tests the older name prompt and the older model chooser on the shared site fixture. The free
 * functions promptNameRefusal and startModelFile are checked alone. Each dialog is then driven
 * through its click handlers, and its answer is read back from the globals bConferma, sRisultato
 * and sRisultato2. A refusal shows up as a box recorded by ui, with result() still 0. Because
 * answers live in globals, each block presets or expects them in a set order.
 */
#include "site_fixture.h"

#include "pages/frm_richiesta_nome.h"
#include "pages/frm_selezione_iniziale1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace veld;

namespace {

using OlderPromptTest = test::SiteFixture;

// An empty name gets "Type the name.". A plain name or a non-ASCII name gets an empty string. Each
// listed name (slash, backslash, angle brackets, trailing space) gets a refusal that begins
// "Invalid name. Change ".
TEST(NamePrompt, RefusesAnEmptyNameAndWhatNoNameMayHold)
{
    EXPECT_EQ(promptNameRefusal(QString()), QStringLiteral("Type the name."));
    EXPECT_EQ(promptNameRefusal(QStringLiteral("Products")), QString());
    EXPECT_EQ(promptNameRefusal(QStringLiteral("Łódź")), QString());
    for (const char *bad : {"a/b", "..\\x", "<b>", "Products "}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(promptNameRefusal(QString::fromUtf8(bad)).startsWith(QStringLiteral("Invalid name. Change ")));
    }
}

TEST_F(OlderPromptTest, NamePromptAnswersOnOkAndLeavesTheResultsOnEsc)
{
    {
        Frm_Richiesta_Nome prompt;
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Nome"));
        EXPECT_EQ(prompt.CancelButton->text(), QStringLiteral("Annulla"));
        bConferma = false;
        // With the text box empty, OK shows the refusal as a box and keeps the dialog open, so
        // result() stays 0 and bConferma stays false.
        prompt.OKButton_Click();
        EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Type the name.")});
        EXPECT_EQ(prompt.result(), 0);
        EXPECT_FALSE(bConferma);
        prompt.Text1->setText(QStringLiteral("Shop/Old"));
        prompt.OKButton_Click();
        // The slash adds a second box, and the dialog is still not done.
        EXPECT_EQ(ui->boxTexts().size(), 2);
        EXPECT_EQ(prompt.result(), 0);
        prompt.Text1->setText(QStringLiteral("Łódź offers"));
        // Only a name with no refusal sets bConferma, copies the text into sRisultato and accepts
        // the dialog.
        prompt.OKButton_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("Łódź offers"));
        EXPECT_EQ(prompt.result(), int(QDialog::Accepted));
    }
    {
        Frm_Richiesta_Nome prompt;
        prompt.CancelButton_Click();
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(prompt.result(), int(QDialog::Rejected));
    }
    // Way 0 presses Esc and way 1 closes the window. The answers are preset to true and "earlier"
    // so that both ways can be shown to reject the dialog without touching them.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        bConferma = true;
        sRisultato = QStringLiteral("earlier");
        Frm_Richiesta_Nome prompt;
        prompt.show();
        if (way == 0)
            QTest::keyClick(&prompt, Qt::Key_Escape);
        else
            prompt.close();
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.result(), int(QDialog::Rejected));
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("earlier"));
    }
}

// With the menu flag, any row from 0 up gives the menu page. Without it, row n gives the card
// numbered n+1, so row 8 gives "_§_9_card.htm". Row -1 gives an empty string either way.
TEST(OlderModelChooser, AnswersTheMenuPageOrANumberedModel)
{
    const struct {
        bool menu;
        int row;
        const char *file;
    } cases[] = {
        {true, 0, "_çMenu.htm"},     {true, 6, "_çMenu.htm"},   {false, 0, "_§_1_card.htm"},
        {false, 1, "_§_2_card.htm"}, {false, 8, "_§_9_card.htm"}, {false, -1, ""},
        {true, -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(startModelFile(c.menu, c.row), QString::fromUtf8(c.file)) << c.menu << c.row;
}

TEST_F(OlderPromptTest, OlderChooserFollowsTheEditingSurfaceAndItsOptions)
{
    // No page in hand: the menu page is the home page of a new project.
    form.setSurfaceVisible(false);
    {
        Frm_Selezione_Iniziale1 chooser;
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Nuova Pagina"));
        // The combo offers nine models; row 0 is the blank page and row 1 the slide show.
        ASSERT_EQ(chooser.Combo1->count(), 9);
        EXPECT_EQ(chooser.Combo1->itemText(0), QStringLiteral("Modello 1 - Pagina Bianca"));
        EXPECT_EQ(chooser.Combo1->itemText(1), QStringLiteral("Modello 2 - Slide Show"));
        EXPECT_EQ(chooser.Combo1->itemText(8), QStringLiteral("Modello 9"));
        EXPECT_EQ(chooser.Combo1->toolTip(), QStringLiteral("Modelli di Scheda disponibili."));
        EXPECT_EQ(chooser.Combo1->currentIndex(), 0);
        // With the surface hidden, the combo and the check box are disabled, the first option is
        // checked and the check box is forced on. OK therefore answers the menu page with
        // sRisultato2 "1".
        EXPECT_FALSE(chooser.Combo1->isEnabled());
        EXPECT_TRUE(chooser.Option1->isChecked());
        EXPECT_FALSE(chooser.Check1->isEnabled());
        EXPECT_TRUE(chooser.Check1->isChecked());
        chooser.Ok_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(sRisultato, QStringLiteral("_çMenu.htm"));
        EXPECT_EQ(sRisultato2, QStringLiteral("1"));
        EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
    }

    // While a page is edited the check box is the user's; "Pagina" offers the models.
    form.setSurfaceVisible(true);
    {
        Frm_Selezione_Iniziale1 chooser;
        EXPECT_TRUE(chooser.Check1->isEnabled());
        EXPECT_FALSE(chooser.Check1->isChecked());
        // Option2 enables the combo. Row -1 makes OK refuse with a box and leaves result 0. Row 4
        // then answers card 5, and sRisultato2 is "0" while the check box is left unchecked.
        chooser.Option2_Click();
        EXPECT_TRUE(chooser.Combo1->isEnabled());
        chooser.Combo1->setCurrentIndex(-1);
        chooser.Ok_Click();
        EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Choose il tipo di scheda desiderato!")});
        EXPECT_EQ(chooser.result(), 0);
        chooser.Combo1->setCurrentIndex(4);
        chooser.Ok_Click();
        EXPECT_EQ(sRisultato, QStringLiteral("_§_5_card.htm"));
        EXPECT_EQ(sRisultato2, QStringLiteral("0"));
        EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
    }
    {
        Frm_Selezione_Iniziale1 chooser;
        chooser.Option2_Click();
        chooser.Option1_Click();
        EXPECT_FALSE(chooser.Combo1->isEnabled());
        EXPECT_FALSE(chooser.Option2->isChecked());
        // Closing it answers nothing.
        chooser.show();
        chooser.close();
        // sRisultato still held the card-5 file from the block above, so these checks show that
        // closing the chooser clears the answers. The older name prompt, by contrast, keeps them.
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QString());
    }
    {
        Frm_Selezione_Iniziale1 chooser;
        // Slide and Website answer their preset files without OK. sRisultato2 is cleared between
        // the two calls to show that Website sets "1" by itself, and the chooser ends hidden.
        chooser.Slide();
        EXPECT_EQ(sRisultato, QStringLiteral("_§_2_card.htm"));
        EXPECT_EQ(sRisultato2, QStringLiteral("1"));
        sRisultato2.clear();
        chooser.Website();
        EXPECT_EQ(sRisultato, QStringLiteral("_çMenu.htm"));
        EXPECT_EQ(sRisultato2, QStringLiteral("1"));
        EXPECT_FALSE(chooser.isVisible());
    }
}

} // namespace
