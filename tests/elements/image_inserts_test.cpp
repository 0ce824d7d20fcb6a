/*
 * Tests the commands that insert pictures on the open page (picture, logo and hidden picture) and
 * those that insert through their own dialogs: buttons, interactive areas, double images and
 * active images. Each command opens a modal dialog that the test answers through ui->onModal
 * handlers. The handlers queue file or colour answers and click the dialog's controls in order.
 * The command then writes the page, copies the chosen files into the website's pictures and sets
 * bConferma. Results are read from the page text, from sitePictures(), from the recorded message
 * boxes and from the leftover snippets sRisultato and sRisultato2. On an ordinary page, named
 * elements take Z-INDEX 12001, 12002 and so on, one per insert.
 */
#include "elements_fixture.h"

#include "elements/element_snippets.h"
#include "elements/image_inserts.h"
#include "elements/positioned_elements.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace veld;

namespace {

class PictureInsertTest : public test::ElementsFixture {
protected:
    // The style of the element named `name` in the page text.
    QString tagOf(const QString &name) const
    {
        // Finds "name=" followed by the name, then returns everything from the nearest '<' before
        // it to the first '>' after it, which is the whole tag with its style; an absent name
        // gives an empty string.
        const QString h = html();
        const qsizetype at = h.indexOf(QStringLiteral("name=") + name);
        if (at < 0)
            return {};
        const qsizetype start = h.lastIndexOf(u'<', at);
        return h.mid(start, h.indexOf(u'>', at) - start + 1);
    }
};

TEST_F(PictureInsertTest, PictureAndLogoGoAboveEverythingNamedAndPlaced)
{
    choosePicture(QStringLiteral("C:\\pics\\Red Photo.png"));
    mnu_ins_marchio_Click();
    choosePicture(QStringLiteral("C:\\pics\\blue.gif"));
    mnu_ins_marchio1_Click();
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();

    // The picture lands at 10, 10 with Z-INDEX 12001 and the logo after it at 238, 108 with 12002;
    // "Red Photo.png" is copied as "red-photo.png".
    const QString picture = tagOf(QStringLiteral("mc1"));
    EXPECT_TRUE(picture.contains(QStringLiteral("Z-INDEX: 12001; LEFT: 10px; POSITION: absolute; TOP: 10px")))
        << picture.toStdString();
    EXPECT_TRUE(picture.contains(QStringLiteral("src=\"") + img + QStringLiteral("red-photo.png\""))) << picture.toStdString();
    const QString logo = tagOf(QStringLiteral("mc2"));
    EXPECT_TRUE(logo.contains(QStringLiteral("Z-INDEX: 12002; LEFT: 238px; POSITION: absolute; TOP: 108px")))
        << logo.toStdString();
    EXPECT_TRUE(logo.contains(QStringLiteral("src=\"") + img + QStringLiteral("blue.gif\"")));
    EXPECT_EQ(sitePictures(), (QStringList{QStringLiteral("blue.gif"), QStringLiteral("red-photo.png")}));
    // Both stand after what the page held.
    EXPECT_GT(html().indexOf(QStringLiteral("name=mc1")), html().indexOf(QStringLiteral("Our products")));

    // The chooser was captioned and its select button named for each command.
    ASSERT_EQ(ui->modals(), (QStringList{QStringLiteral("Frm_Inserisci_Imm"), QStringLiteral("Frm_Inserisci_Imm")}));
}

TEST_F(PictureInsertTest, ChooserCaptionsFollowTheCommand)
{
    QStringList seen;
    ui->onModal(QStringLiteral("Frm_Inserisci_Imm"), [&](QDialog *d) {
        auto *chooser = static_cast<Frm_Inserisci_Imm *>(d);
        // The tooltip is set by the mouse-move handler, so that is called before reading it; the
        // chooser is then cancelled, so none of the three commands inserts anything.
        chooser->cmdHelp_MouseMove();
        seen << chooser->windowTitle() + QStringLiteral("/") + chooser->Option2->text() + QStringLiteral("/")
                    + chooser->cmdHelp->toolTip();
        chooser->cmdAnnulla_Click();
        return chooser->result();
    });
    mnu_ins_marchio_Click();
    mnu_ins_marchio1_Click();
    Ins_Imm_Liv_Click();
    // The hidden picture command shows the same captions as the picture command.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Insert Image/Select Image/Help Insert Image"),
                                 QStringLiteral("Insert Logo/Select Logo/Help Insert Logo"),
                                 QStringLiteral("Insert Image/Select Image/Help Insert Image")}));
}

TEST_F(PictureInsertTest, TheSamePictureTwiceGivesTwoNamesOnOneFile)
{
    choosePicture(QStringLiteral("C:\\pics\\blue.gif"));
    mnu_ins_marchio_Click();
    // The second insert gets the next name and Z-INDEX but reuses the single copied file.
    mnu_ins_marchio_Click();
    EXPECT_TRUE(tagOf(QStringLiteral("mc1")).contains(QStringLiteral("blue.gif")));
    EXPECT_TRUE(tagOf(QStringLiteral("mc2")).contains(QStringLiteral("Z-INDEX: 12002")));
    EXPECT_TRUE(tagOf(QStringLiteral("mc2")).contains(QStringLiteral("blue.gif")));
    EXPECT_EQ(sitePictures(), QStringList{QStringLiteral("blue.gif")});
}

TEST_F(PictureInsertTest, HiddenPictureCommandPutsAnUnnamedPictureAt830)
{
    choosePicture(QStringLiteral("C:\\pics\\green.jpg"));
    Ins_Imm_Liv_Click();
    // Its Z-INDEX is a fixed 830 and it sits where the logo goes, with no mc name.
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 830; LEFT: 238px; POSITION: absolute; TOP: 108px")))
        << html().toStdString();
    EXPECT_FALSE(html().contains(QStringLiteral("name=mc")));
}

TEST_F(PictureInsertTest, OnAPopupPageThePictureGoesToTheCornerAndAnOddSizeIsForgotten)
{
    const QString popup = site + QStringLiteral("§_x_Offer.htm");
    page(popup, QStringLiteral("<HTML><BODY><P>Offer</P></BODY></HTML>"));
    open(popup);
    // A popup size is set first, so the test can see the insert empty both answers.
    form.PLarghezzaPop = QStringLiteral("640");
    form.PAltezzaPop = QStringLiteral("480");
    choosePicture(QStringLiteral("C:\\pics\\blue.gif"));
    mnu_ins_marchio_Click();
    // On this page the numbering starts at 1 and the picture goes to 0, 0 instead of 10, 10.
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 1; LEFT: 0px; POSITION: absolute; TOP: 0px"))) << html().toStdString();
    EXPECT_TRUE(form.PLarghezzaPop.isEmpty());
    EXPECT_TRUE(form.PAltezzaPop.isEmpty());

    // A logo on a popup page keeps its usual place.
    mnu_ins_marchio1_Click();
    // The logo takes the next number, 2, and its usual left of 238.
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 2; LEFT: 238px"))) << html().toStdString();
}

struct Refusal {
    const char *what;
    const char *file;     // chosen in the file dialog ("" = cancelled)
    const char *message;  // the start of the message shown ("" = none)
};

TEST_F(PictureInsertTest, BadChoicesAreToldAndLeaveThePageAndTheWebsiteAsTheyWere)
{
    // Text bytes under a .gif name, refused as not a picture.
    drive.put(QStringLiteral("C:\\pics\\notes.gif"), "these are words, not a picture");
    // Windows names cannot hold a quotation mark; a Linux file can.
    QFile quoted(drive.host(QStringLiteral("C:\\pics")) + QStringLiteral("/say \"cheese\".jpg"));
    ASSERT_TRUE(quoted.open(QIODevice::WriteOnly));
    // The bytes of a real picture, so only the quotation mark in the name can cause the refusal.
    quoted.write(drive.bytes(QStringLiteral("C:\\pics\\green.jpg")));
    quoted.close();
    const Refusal cases[] = {
        {"not a picture", "C:\\pics\\notes.gif", "The file \"notes.gif\" is not a picture"},
        {"missing file", "C:\\pics\\gone.gif", "The file \"gone.gif\" was not found."},
        {"quotes in the name", "C:\\pics\\say \"cheese\".jpg", "The file name \"say \"cheese\".jpg\" contains a quotation mark"},
        {"dialog cancelled", "", ""},
    };
    // Taken once; every case must leave the page exactly like this.
    const QString before = html();
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scripted user per case, so the recorded boxes start empty each time.
        test::ScopedScriptedUi user;
        user->onModal(QStringLiteral("Frm_Inserisci_Imm"), [&](QDialog *d) {
            auto *chooser = static_cast<Frm_Inserisci_Imm *>(d);
            user->answerOpenFile(QString::fromUtf8(c.file));
            // The option click asks for the file, and a refused or cancelled choice leaves
            // stringa_ori empty. OK then finds nothing chosen and shows the required-data box, and
            // the handler cancels.
            chooser->Option2_Click();
            EXPECT_TRUE(chooser->stringa_ori.isEmpty());
            chooser->cmdConferma_Click(); // refused: nothing chosen
            chooser->cmdAnnulla_Click();
            return chooser->result();
        });
        mnu_ins_marchio_Click();
        // The expected boxes, in order, are the case's own message when there is one and then the
        // required-data message; the cancelled dialog gives only the second.
        QStringList expected;
        if (*c.message)
            expected << QString::fromUtf8(c.message);
        expected << QStringLiteral("Insert all required data.");
        ASSERT_EQ(user->boxes().size(), expected.size()) << user->boxTexts().join(u'|').toStdString();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(user->boxes()[i].text.startsWith(expected[i])) << user->boxes()[i].text.toStdString();
        EXPECT_EQ(html(), before);
        EXPECT_TRUE(sitePictures().isEmpty());
        EXPECT_FALSE(bConferma);
    }
}

TEST_F(PictureInsertTest, AFailedCopyStopsTheInsertWithItsMessage)
{
    // A folder in the way of the copy.
    files::makeFolder(img + QStringLiteral("blue.gif"));
    const QString before = html();
    choosePicture(QStringLiteral("C:\\pics\\blue.gif"));
    mnu_ins_marchio_Click();
    // Both commands meet the same folder, hence two boxes; the first starts with the copy error,
    // and the page keeps its text.
    Ins_Imm_Liv_Click();
    ASSERT_EQ(ui->boxes().size(), 2);
    EXPECT_TRUE(ui->boxes()[0].text.startsWith(QStringLiteral("Error in copy of file!!! Code:")));
    EXPECT_EQ(html(), before);
}

TEST_F(PictureInsertTest, WithoutAPageTheCommandsSaySoAndChangeNothing)
{
    MainForm other; // a fresh window: its surface holds no page
    const auto files = snapshot();
    // All seven commands get the same no-page message; none opens a dialog or changes a file.
    for (void (*command)() : {mnu_ins_marchio_Click, mnu_ins_marchio1_Click, Ins_Imm_Liv_Click, mnu_ins_pulsante_Click,
                              Ins_Mapp_Click, mnu_doppia_immagine_Click, mnu_immagine_interattiva_Click})
        command();
    EXPECT_EQ(ui->boxTexts(), QStringList(7, kNoPageOpenMessage));
    EXPECT_TRUE(ui->modals().isEmpty());
    EXPECT_EQ(snapshot(), files);
}

TEST_F(PictureInsertTest, ChooserAnswersByTheWayItIsLeft)
{
    test::ScopedScriptedUi user;
    // A chosen colour answers alone, even after a picture.
    {
        Frm_Inserisci_Imm chooser;
        chooser.setWindowTitle(QStringLiteral("Insert Background"));
        // In background mode the file request is titled "Select Background" rather than "Select
        // Image".
        chooser.setBackgroundMode(true);
        user->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
        chooser.Option2_Click();
        EXPECT_EQ(chooser.stringa_ori, QStringLiteral("C:\\pics\\blue.gif"));
        EXPECT_EQ(user->fileRequests().last().title, QStringLiteral("Select Background"));
        user->answerColor(QColor(0x12, 0x34, 0x56));
        // The colour 0x12, 0x34, 0x56 becomes "#123456", the picture path is cleared and the
        // chooser stays loaded.
        chooser.optPersonalized_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_TRUE(chooser.stringa_ori.isEmpty());
        EXPECT_EQ(chooser.sForeColor, QStringLiteral("#123456"));
        EXPECT_FALSE(chooser.unloaded());
    }
    // A cancelled colour dialog ends the chooser without an answer.
    {
        Frm_Inserisci_Imm chooser;
        chooser.setBackgroundMode(true);
        // No colour answer is queued, so the colour dialog comes back without one and bConferma
        // ends false.
        chooser.optPersonalized_Click();
        EXPECT_FALSE(bConferma);
        EXPECT_TRUE(chooser.sForeColor.isEmpty());
    }
    // OK with a picture hides the window and keeps the answer for the caller; Esc unloads.
    {
        Frm_Inserisci_Imm chooser;
        user->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
        chooser.Option2_Click();
        EXPECT_EQ(user->fileRequests().last().title, QStringLiteral("Select Image"));
        chooser.cmdConferma_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(chooser.stringa_ori, QStringLiteral("C:\\pics\\blue.gif"));
        // 27 is the Esc key code: the chooser unloads and drops both bConferma and the chosen
        // path.
        chooser.Form_KeyDown(27);
        EXPECT_FALSE(bConferma);
        EXPECT_TRUE(chooser.unloaded());
        EXPECT_TRUE(chooser.stringa_ori.isEmpty());
    }
}

// --- dialog-snippet inserts ---------------------------------------------------

class DialogInsertTest : public test::ElementsFixture {};

TEST_F(DialogInsertTest, NamedButtonAndItsTextTakeTwoLevelsAboveThePageAndShowTheCaptionAsTyped)
{
    pickNextPage();
    ui->onModal(QStringLiteral("frm_bottone"), [this](QDialog *d) {
        auto *b = static_cast<frm_bottone *>(d);
        ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
        b->Check2_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
        b->Check3_Click();
        // Linking fills the link box with "Next", and the caption box is offered the same text;
        // the test then replaces it with one full of HTML special characters.
        b->Collega_Click();
        EXPECT_EQ(b->mostra_collegamento->text(), QStringLiteral("Next"));
        EXPECT_EQ(b->Nome_Tasto->text(), QStringLiteral("Next")); // suggested from the page
        b->Nome_Tasto->setText(QStringLiteral("Tom & \"Jerry\" <b>"));
        b->OKButton_Click();
        return b->result();
    });
    mnu_ins_pulsante_Click();
    ASSERT_TRUE(bConferma) << ui->boxTexts().join(u'|').toStdString();
    const QString h = html();
    EXPECT_TRUE(h.contains(QStringLiteral("function Cambia_Imm")));
    const qsizetype picture = h.indexOf(QStringLiteral("name=pu1"));
    // The caption is escaped in the page: & becomes &amp;, < and > become &lt; and &gt;, and the
    // double quotes stay as they are.
    const qsizetype text = h.indexOf(QStringLiteral("Tom &amp; \"Jerry\" &lt;b&gt;"));
    ASSERT_GT(picture, 0) << h.toStdString();
    ASSERT_GT(text, picture) << h.toStdString();
    // Looks at 200 characters starting 80 before the picture's name, where its style stands. The
    // text layer's 36 by 36 is 32 plus 4, and the <BR> right after its tag is the lower start
    // line.
    EXPECT_TRUE(h.mid(picture - 80, 200).contains(QStringLiteral("Z-INDEX: 12001"))) << h.mid(picture - 80, 200).toStdString();
    // The text covers the 32 x 32 picture with its border; over 30 high, it starts a line lower.
    EXPECT_TRUE(h.contains(QStringLiteral("Z-INDEX: 12002; LEFT: 100px; WIDTH: 36px; POSITION: absolute; TOP: 100px; HEIGHT: 36px\"><BR>")))
        << h.toStdString();
    EXPECT_TRUE(h.contains(QStringLiteral("href=\"_4_Next.htm\"")));
    EXPECT_EQ(sitePictures(), (QStringList{QStringLiteral("blue.gif"), QStringLiteral("green.jpg")}));
    // The command leaves the filled-in snippets behind.
    EXPECT_TRUE(sRisultato.contains(QStringLiteral("Z-INDEX: 12001; ")));
    EXPECT_TRUE(sRisultato2.contains(QStringLiteral("Z-INDEX: 12002")));
}

TEST_F(DialogInsertTest, ButtonWithoutNameCarriesThePictureSizeAndPrintButtonStandsOnce)
{
    pickNextPage();
    ui->onModal(QStringLiteral("frm_bottone"), [this](QDialog *d) {
        auto *b = static_cast<frm_bottone *>(d);
        b->option_senza_nome->setChecked(true);
        b->option_senza_nome_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\Red Photo.png"));
        b->Check2_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
        b->Check3_Click();
        b->Collega_Click();
        EXPECT_FALSE(b->Nome_Tasto->isEnabled());
        b->OKButton_Click();
        return b->result();
    });
    mnu_ins_pulsante_Click();
    ASSERT_TRUE(bConferma);
    // Without a name the caption box is disabled and no text layer is made. So sRisultato2 stays
    // empty, Cambia_Imm is not added, and the element takes the first picture's own 64 by 48.
    EXPECT_TRUE(sRisultato2.isEmpty());
    const QString h = html();
    EXPECT_FALSE(h.contains(QStringLiteral("Cambia_Imm")));
    EXPECT_TRUE(h.contains(QStringLiteral("name=ps1")));
    EXPECT_TRUE(h.contains(QStringLiteral("Z-INDEX: 12001; LEFT: 100px; WIDTH: 64px; POSITION: absolute; TOP: 100px; HEIGHT: 48px")))
        << h.toStdString();

    ui->onModal(QStringLiteral("frm_bottone"), [](QDialog *d) {
        auto *b = static_cast<frm_bottone *>(d);
        b->Option3->setChecked(true);
        b->Option3_Click();
        b->OKButton_Click();
        return b->result();
    });
    mnu_ins_pulsante_Click();
    ASSERT_TRUE(bConferma);
    // The print button is named Tasto_Stampa, takes the next Z-INDEX, 12002, and brings print.gif
    // and printon.gif into the website.
    EXPECT_TRUE(html().contains(QStringLiteral("name=Tasto_Stampa")));
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 12002;")));
    EXPECT_TRUE(sitePictures().contains(QStringLiteral("print.gif")));
    EXPECT_TRUE(sitePictures().contains(QStringLiteral("printon.gif")));
    const QString once = html();
    // A second print button on the same page is refused without a box: bConferma stays false and
    // the page keeps its text.
    mnu_ins_pulsante_Click();
    EXPECT_FALSE(bConferma);
    EXPECT_EQ(html(), once);
    EXPECT_TRUE(ui->boxes().isEmpty());
}

TEST_F(DialogInsertTest, RefusedOrCancelledButtonsCopyNothing)
{
    const QString before = html();
    struct Step {
        const char *what;
        std::function<void(frm_bottone *)> act;
    };
    // Three ways to an incomplete button: no pictures, the caption box emptied, or the link box
    // emptied after linking.
    const Step steps[] = {
        {"no pictures", [](frm_bottone *) {}},
        {"no text", [this](frm_bottone *b) {
             ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
             b->Check2_Click();
             ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
             b->Check3_Click();
             b->Collega_Click();
             b->Nome_Tasto->clear();
         }},
        {"link box emptied", [this](frm_bottone *b) {
             ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
             b->Check2_Click();
             ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
             b->Check3_Click();
             b->Collega_Click();
             b->mostra_collegamento->clear();
         }},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        pickNextPage();
        ui->onModal(QStringLiteral("frm_bottone"), [&](QDialog *d) {
            auto *b = static_cast<frm_bottone *>(d);
            s.act(b);
            b->OKButton_Click();
            // Each OK must end with the required-data box, read as the last one recorded; Esc then
            // cancels the dialog.
            EXPECT_EQ(ui->boxTexts().value(ui->boxes().size() - 1), QStringLiteral("Insert all required data."));
            b->Form_KeyDown(27);
            return b->result();
        });
        mnu_ins_pulsante_Click();
        EXPECT_FALSE(bConferma);
        // Nothing of the refused button is written to the page or copied.
        EXPECT_EQ(html(), before);
        EXPECT_TRUE(sitePictures().isEmpty()) << sitePictures().join(u',').toStdString();
    }
}

TEST_F(DialogInsertTest, AreaDoubleAndActiveImageLandAboveThePage)
{
    pickNextPage();
    ui->onModal(QStringLiteral("frm_area"), [](QDialog *d) {
        auto *a = static_cast<frm_area *>(d);
        a->OKButton_Click(); // no shape, no link
        a->Ovale_Click();
        a->Collega_Click();
        EXPECT_EQ(a->mostra_collegamento->text(), QStringLiteral("Next.htm"));
        a->OKButton_Click();
        return a->result();
    });
    Ins_Mapp_Click();
    // Only the first OK, with no shape and no link, raised a box; this message has no final
    // period.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Insert all required data")});
    EXPECT_TRUE(html().contains(QStringLiteral("name=ai1")));
    // The oval shape brings its own pictures, a_ova.gif at 149 by 110 and a_ova_on.gif, into the
    // website.
    EXPECT_TRUE(html().contains(QStringLiteral("src=\"media/img/a_ova.gif\"")));
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 12001; LEFT: 10px; WIDTH: 149px; POSITION: absolute; TOP: 10px; HEIGHT: 110px")))
        << html().toStdString();
    EXPECT_TRUE(sitePictures().contains(QStringLiteral("a_ova_on.gif")));

    ui->onModal(QStringLiteral("frm_Doppia_Immagine"), [this](QDialog *d) {
        auto *di = static_cast<frm_Doppia_Immagine *>(d);
        EXPECT_EQ(di->windowTitle(), QStringLiteral("Double Image"));
        // The double image dialog hides its link button, and its OK succeeds without a link.
        EXPECT_TRUE(di->Collega->isHidden());
        ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
        di->chkImmagine2_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
        di->chkImmagine1_Click();
        di->OKButton_Click();
        return di->result();
    });
    mnu_doppia_immagine_Click();
    EXPECT_TRUE(html().contains(QStringLiteral("name=di1")));
    // The double image is the page's second element: 12002 at 10, 10.
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 12002; LEFT: 10px; POSITION: absolute; TOP: 10px")));

    pickNextPage();
    ui->onModal(QStringLiteral("frm_Doppia_Immagine"), [this](QDialog *d) {
        auto *di = static_cast<frm_Doppia_Immagine *>(d);
        EXPECT_EQ(di->windowTitle(), QStringLiteral("Active Image"));
        di->cmdHelp_MouseMove();
        EXPECT_EQ(di->cmdHelp->toolTip(), QStringLiteral("Help Active Image"));
        ui->answerOpenFile(QStringLiteral("C:\\pics\\green.jpg"));
        di->chkImmagine1_Click();
        ui->answerOpenFile(QStringLiteral("C:\\pics\\blue.gif"));
        di->chkImmagine2_Click();
        di->OKButton_Click(); // no link yet
        di->Collega_Click();
        di->OKButton_Click();
        return di->result();
    });
    mnu_immagine_interattiva_Click();
    // The first OK, without a link, left the required-data box; the second, after linking to Next,
    // inserts ia1 as the page's third element with 12003.
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert all required data."));
    EXPECT_TRUE(html().contains(QStringLiteral("name=ia1")));
    EXPECT_TRUE(html().contains(QStringLiteral("href=\"_4_Next.htm\"")));
    EXPECT_TRUE(html().contains(QStringLiteral("Z-INDEX: 12003;")));
}

} // namespace

namespace {

// Real keys reach each dialog: F1 opens the dialog's help page, Esc cancels it.
TEST_F(DialogInsertTest, EscCancelsAndF1HelpsInEveryDialog)
{
    shell->networkAlive = true;
    Frm_Inserisci_Imm chooser;
    chooser.setWindowTitle(QStringLiteral("Insert Logo"));
    frm_bottone button;
    frm_area area;
    frm_Doppia_Immagine image(true);
    image.setWindowTitle(QStringLiteral("Active Image"));
    const std::pair<QDialog *, const char *> dialogs[] = {
        {&chooser, "_6_Ins Mark.htm"}, {&button, "_6_Ins Button.htm"}, {&area, "_6_Ins Int Area.htm"},
        {&image, "_6_Ins Active Imm.htm"}};
    for (const auto &[dialog, page] : dialogs) {
        SCOPED_TRACE(page);
        dialog->show();
        const qsizetype before = shell->started.size();
        QTest::keyClick(dialog, Qt::Key_F1);
        ASSERT_EQ(shell->started.size(), before + 1);
        EXPECT_TRUE(shell->started.last().arguments.join(u' ').contains(QString::fromLatin1(page)));
        // bConferma is set before Esc, so its being false afterwards shows that Esc cleared it;
        // after the loop the chooser must be unloaded and Interattiva false.
        bConferma = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(bConferma);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_TRUE(chooser.unloaded());
    EXPECT_FALSE(image.Interattiva);
}

} // namespace
