/*
 * Drives the two photo-show dialogs on a site fixture. The options dialog checks an
 * automatic-or-interactive choice with a duration and a fading time, then writes a result string
 * into the shared sRisultato. The folder dialog counts the picture files of a chosen folder and
 * copies them into the site's media\img folder. The pure checks checkPhotoShowOptions,
 * isSlidePicture and countSlidePictures are tested from tables. The dialogs are tested by calling
 * their handlers directly and reading back sRisultato, bConferma, the scripted message boxes and
 * the simulated drive.
 */
#include "pages/site_fixture.h"

#include "elements/frm_cartella_slide.h"
#include "elements/frm_scelta_slide.h"
#include "common/frm_progress.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace veld;

namespace {

// ---------------------------------------------------------------- options

TEST(PhotoShowOptionsCheck, RefusalsRaiseAndResultInTheirOrder)
{
    // Each row holds the two option states, the two typed texts, the expected message (empty when
    // accepted), the box expected to be emptied, and the expected result (empty when refused).
    const struct {
        bool automatico, interattivo;
        const char *durata, *incrociata;
        const char *refusal;
        PhotoShowOptionsAnswer::Box emptied;
        const char *result;
    } cases[] = {
        {true, false, "5", "3", "", PhotoShowOptionsAnswer::None, "-T=5-INCRO=3"},
        {false, true, "5", "3", "", PhotoShowOptionsAnswer::None, "Interattivo5-INCRO=3"},
        {true, false, "3", "7", "", PhotoShowOptionsAnswer::None, "-T=7-INCRO=7"},
        {true, false, "05", "3", "", PhotoShowOptionsAnswer::None, "-T=05-INCRO=3"},
        {false, true, "2", "3", "Insert a duration of at least 3 seconds", PhotoShowOptionsAnswer::Durata, ""},
        {true, false, "", "3", "Insert a duration of at least 3 seconds", PhotoShowOptionsAnswer::Durata, ""},
        {true, false, "5", "1", "Insert a fading duration of at least 2 seconds", PhotoShowOptionsAnswer::Incrociata, ""},
        {true, false, "5", "", "Insert a fading duration of at least 2 seconds", PhotoShowOptionsAnswer::Incrociata, ""},
        {false, false, "5", "3", "Select 'Automatic Photo Show' or 'Photo Show'", PhotoShowOptionsAnswer::None, ""},
        // Far beyond any integer: compared without wrapping round to a small value.
        {true, false, "99999999999999999999", "3", "", PhotoShowOptionsAnswer::None,
         "-T=99999999999999999999-INCRO=3"},
    };
    // Rows three and four trace the results: a duration of 3 under a fading of 7 gives
    // -T=7-INCRO=7, so the fading value replaces the shorter duration, while a duration of 05 is
    // kept as typed, leading zero included.
    for (const auto &c : cases) {
        const PhotoShowOptionsAnswer a = checkPhotoShowOptions(
            c.automatico, c.interattivo, QString::fromLatin1(c.durata), QString::fromLatin1(c.incrociata));
        // The inputs are streamed into each failure message so the failing row can be found.
        EXPECT_EQ(a.refusal, QString::fromLatin1(c.refusal)) << c.durata << " " << c.incrociata;
        EXPECT_EQ(a.emptied, c.emptied) << c.durata << " " << c.incrociata;
        EXPECT_EQ(a.result, QString::fromLatin1(c.result)) << c.durata << " " << c.incrociata;
    }
}

// A named fixture over SiteFixture, so these tests group under their own name; form and ui come
// from SiteFixture.
class PhotoShowOptionsDialog : public test::SiteFixture {};

TEST_F(PhotoShowOptionsDialog, StartsAutomaticWithFiveAndThreeAndAnswersThroughTheSharedResult)
{
    // Set beforehand so the check after OK shows that OK leaves it as it was.
    bConferma = true;
    Frm_Scelta_Slide dialog(&form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Photo-Show Options"));
    EXPECT_TRUE(dialog.Automatico->isChecked());
    EXPECT_FALSE(dialog.Interattivo->isChecked());
    EXPECT_EQ(dialog.durata->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog.incrociata->text(), QStringLiteral("3"));
    // Calling the handler directly, without show(), is enough for OK to answer; the defaults give
    // -T=5-INCRO=3.
    dialog.OKButton_Click();
    EXPECT_EQ(sRisultato, QStringLiteral("-T=5-INCRO=3"));
    EXPECT_TRUE(bConferma); // OK leaves the caller's flag alone
    EXPECT_TRUE(form.bSlideAutomatico);

    Frm_Scelta_Slide manual(&form);
    manual.Interattivo->setChecked(true);
    // The handler is called after setChecked, and it is the handler whose effects are checked:
    // Automatico unticked and the duration box and its label disabled.
    manual.Interattivo_Click();
    EXPECT_FALSE(manual.Automatico->isChecked());
    EXPECT_FALSE(manual.durata->isEnabled());
    EXPECT_FALSE(manual.Label_Durata->isEnabled());
    manual.OKButton_Click();
    // The interactive result starts with Interattivo and has no -T=, yet it still carries the
    // disabled duration text 5.
    EXPECT_EQ(sRisultato, QStringLiteral("Interattivo5-INCRO=3"));
    EXPECT_FALSE(form.bSlideAutomatico);
    // Neither confirmation raised a message box.
    EXPECT_TRUE(ui->boxes().isEmpty());

    // Ticking the automatic show again clears the other and enables the duration.
    manual.Automatico->setChecked(true);
    manual.Automatico_Click();
    EXPECT_FALSE(manual.Interattivo->isChecked());
    EXPECT_TRUE(manual.durata->isEnabled());
}

TEST_F(PhotoShowOptionsDialog, RefusedDurationIsEmptiedAndADisabledBoxTakesNoFocus)
{
    Frm_Scelta_Slide dialog(&form);
    // Shown and made active so the focus checks below are meaningful, since only widgets of an
    // active window hold focus.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Interactive show with a duration typed too short before switching.
    dialog.durata->setText(QStringLiteral("2"));
    dialog.Interattivo->setChecked(true);
    dialog.Interattivo_Click();
    dialog.OKButton->setFocus();
    sRisultato = QStringLiteral("before");
    // The duration 2 is refused even though its box is disabled in the interactive show.
    dialog.OKButton_Click();
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Insert a duration of at least 3 seconds")});
    EXPECT_EQ(dialog.durata->text(), QString());
    // The disabled box is emptied but cannot take the focus.
    EXPECT_FALSE(dialog.durata->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    // A refused OK leaves sRisultato untouched and the dialog open.
    EXPECT_EQ(sRisultato, QStringLiteral("before"));

    // In the automatic show the emptied box takes the focus.
    dialog.Automatico->setChecked(true);
    dialog.Automatico_Click();
    dialog.OKButton->setFocus();
    dialog.OKButton_Click();
    // With the duration enabled again, the same refusal puts the focus into the emptied box.
    EXPECT_TRUE(dialog.durata->hasFocus());
}

TEST_F(PhotoShowOptionsDialog, TypingALetterIsRefusedAtOnce)
{
    Frm_Scelta_Slide dialog(&form);
    // Each box is cleared and then typed 1x; the letter removes the whole text rather than leaving
    // 1, and each box raises its own Insert numbers message.
    for (QLineEdit *box : {dialog.durata, dialog.incrociata}) {
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1x"));
        EXPECT_EQ(box->text(), QString());
    }
    EXPECT_EQ(ui->boxTexts(), (QStringList{QStringLiteral("Insert numbers"), QStringLiteral("Insert numbers")}));
    // A duration box takes only so many digits.
    dialog.durata->clear();
    QTest::keyClicks(dialog.durata, QStringLiteral("123456789"));
    // Only an upper bound is checked here: the nine digits must not all be taken.
    EXPECT_LT(dialog.durata->text().size(), 9);
}

TEST_F(PhotoShowOptionsDialog, CancelEscAndTheCloseBoxAnswerNothing)
{
    // The three ways of leaving without OK, run one after another on a fresh dialog.
    const std::function<void(Frm_Scelta_Slide &)> exits[] = {
        [](Frm_Scelta_Slide &d) { d.CancelButton_Click(); },
        [](Frm_Scelta_Slide &d) { QTest::keyClick(d.durata, Qt::Key_Escape); },
        [](Frm_Scelta_Slide &d) { d.close(); },
    };
    for (const auto &leave : exits) {
        // Both shared values are primed with non-empty values so that each exit has to reset them.
        bConferma = true;
        sRisultato = QStringLiteral("x");
        Frm_Scelta_Slide dialog(&form);
        dialog.show();
        leave(dialog);
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QString());
        EXPECT_FALSE(dialog.isVisible());
    }
}

// ---------------------------------------------------------------- folder

// A tiny real GIF and JPEG, so the copies are real pictures.
QByteArray gifBytes()
{
    // Returns a fresh array on each call; the tests append text to it to tell one copy from
    // another.
    return QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");
}

class PhotoShowFolderDialog : public test::SiteFixture {
protected:
    // The source folder on the simulated drive; the trailing backslash lets file names be appended
    // directly.
    const QString pictures = QStringLiteral("C:\\Pictures\\");

    PhotoShowFolderDialog()
    {
        // Creates the site's media folder and its img, audio and video subfolders, which the
        // folder dialog copies into.
        for (const char *media : {"media", "media\\img", "media\\audio", "media\\video"})
            files::makeFolder(site + QString::fromLatin1(media));
    }
    // Lists the names in the site's media\img folder, to check what a copy left behind.
    QStringList siteImages() const { return files::list(site + QStringLiteral("media\\img\\")); }
};

TEST(PhotoShowPictures, NameEndingsDecide)
{
    // Matching ignores letter case. The dot-less logogif counts while h.jpe and jpg.doc do not, so
    // the name's ending decides, not a separate extension.
    const struct {
        const char *name;
        bool picture;
    } cases[] = {
        {"a.jpg", true}, {"B.JPG", true}, {"c.Gif", true}, {"d.jpeg", true}, {"e.JPEG", true},
        {"logogif", true}, {"f.png", true}, {"F.PNG", true}, {"g.txt", false}, {"jpg.doc", false}, {"h.jpe", false},
    };
    QStringList all;
    int expected = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(isSlidePicture(QString::fromLatin1(c.name)), c.picture) << c.name;
        all << QString::fromLatin1(c.name);
        expected += c.picture ? 1 : 0;
    }
    // The count over the same names must agree row by row with isSlidePicture: eight of the eleven
    // names are pictures.
    EXPECT_EQ(countSlidePictures(all), expected);
}

TEST_F(PhotoShowFolderDialog, OpensInTheGraphicsLibraryAndCountsThePicturesOfEachFolder)
{
    Frm_Cartella_Slide dialog(&form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Photo-Show"));
    // The dialog opens on the graphics library folder that exists on the fixture's drive.
    EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("C:\\Vantomar_Folder\\Vantomar Graphic"));

    drive.put(pictures + QStringLiteral("one.jpg"), gifBytes());
    drive.put(pictures + QStringLiteral("logogif"), gifBytes());
    drive.put(pictures + QStringLiteral("notes.txt"), "x");
    dialog.setCartelle_Path(pictures);
    // one.jpg and the dot-less logogif count and notes.txt does not, giving 2.
    EXPECT_EQ(dialog.lblNumImm->text(), QStringLiteral("There are 2 image files"));

    // Desktop and Documents come from the user's folders; without one the list stays.
    shell->folders.insert(16, QStringLiteral("C:\\Desk"));
    // Created on the drive too, so the dialog can list it; being empty, it counts 0 images.
    files::makeFolder(QStringLiteral("C:\\Desk"));
    dialog.cmdDesktop_Click();
    EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("C:\\Desk"));
    EXPECT_EQ(dialog.lblNumImm->text(), QStringLiteral("There are 0 image files"));
    // No documents folder is registered with the shell, so the path stays at C:\Desk.
    dialog.cmdDocuments_Click();
    EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("C:\\Desk"));
}

TEST_F(PhotoShowFolderDialog, WithoutTheLibraryItOpensInTheDocumentsFolderOrTheDriveRoot)
{
    ASSERT_TRUE(QDir(drive.host(QStringLiteral("C:\\Vantomar_Folder\\Vantomar Graphic"))).removeRecursively());
    {
        // Scoped so that the first dialog is destroyed before the second one is built.
        Frm_Cartella_Slide dialog(&form);
        EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("C:\\"));
    }
    files::makeFolder(QStringLiteral("C:\\Documenti"));
    Frm_Cartella_Slide dialog(&form);
    EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("C:\\Documenti"));
}

TEST_F(PhotoShowFolderDialog, ADriveWithoutAFolderGoesBackToC)
{
    Frm_Cartella_Slide dialog(&form);
    // Drive q: has no folder, so the dialog reports it and returns both the path and the drive
    // combo's data to c:.
    dialog.Drive1_Change(QStringLiteral("q:"));
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("The Driver is empty")});
    EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("C:\\"));
    EXPECT_EQ(dialog.Drive1->currentData().toString(), QStringLiteral("c:"));

    // The host root is drive Z:.
    dialog.Drive1_Change(QStringLiteral("z:"));
    EXPECT_EQ(dialog.Cartelle_Path(), QStringLiteral("Z:\\"));
    // Switching to z: raises no further message; the one box is still the one from q:.
    EXPECT_EQ(ui->boxes().size(), 1);
}

TEST_F(PhotoShowFolderDialog, OkCopiesEveryPictureUnderItsSiteNameAndAnswersTheFolder)
{
    drive.put(pictures + QStringLiteral("Summer_01.JPG"), gifBytes());
    drive.put(pictures + QStringLiteral("a-1.jpg"), gifBytes());
    drive.put(pictures + QStringLiteral("A_1.jpg"), gifBytes() + "later"); // listed after "a-1.jpg"
    drive.put(pictures + QStringLiteral("Beach Day.gif"), gifBytes());
    drive.put(pictures + QStringLiteral("logogif"), gifBytes());
    drive.put(pictures + QStringLiteral("readme.txt"), "x");
    // An older copy in other letter case is replaced and takes the site name's spelling.
    drive.put(site + QStringLiteral("media\\img\\Summer-01.jpg"), "old");

    Frm_Cartella_Slide dialog(&form);
    dialog.setCartelle_Path(pictures);
    dialog.Command1_Click();
    // The answer is the chosen folder without its trailing backslash.
    EXPECT_EQ(sRisultato, QStringLiteral("C:\\Pictures"));
    EXPECT_TRUE(ui->boxes().isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    // The progress window is unloaded once copying ends.
    EXPECT_FALSE(frmProgress::isLoaded());
    // Site names are lower case with spaces and underscores turned into hyphens: Beach Day.gif
    // becomes beach-day.gif and Summer_01.JPG becomes summer-01.jpg. readme.txt is not copied, and
    // the older Summer-01.jpg does not remain beside the new copy.
    EXPECT_EQ(siteImages(), (QStringList{QStringLiteral("a-1.jpg"), QStringLiteral("beach-day.gif"),
                                         QStringLiteral("logogif"), QStringLiteral("summer-01.jpg")}));
    // "a-1.jpg" and "A_1.jpg" end as one file: the later copy wins.
    EXPECT_EQ(drive.bytes(site + QStringLiteral("media\\img\\a-1.jpg")), gifBytes() + "later");
    EXPECT_EQ(drive.bytes(site + QStringLiteral("media\\img\\summer-01.jpg")), gifBytes());
}

TEST_F(PhotoShowFolderDialog, AnEmptyFolderKeepsTheDialogOpenAndAFolderOfOtherFilesAnswersNothing)
{
    files::makeFolder(QStringLiteral("C:\\Empty"));
    Frm_Cartella_Slide dialog(&form);
    dialog.show();
    dialog.setCartelle_Path(QStringLiteral("C:\\Empty"));
    dialog.Command1_Click();
    // An empty folder raises the message and keeps the dialog open for another choice.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Folder with no Gif images or Jpeg.")});
    EXPECT_TRUE(dialog.isVisible());

    drive.put(pictures + QStringLiteral("notes.txt"), "x");
    drive.put(pictures + QStringLiteral("photo.bmp"), "x");
    dialog.setCartelle_Path(pictures);
    dialog.Command1_Click();
    // A folder of non-picture files, bmp included, raises the same message a second time but
    // closes the dialog with an empty answer and copies nothing.
    EXPECT_EQ(ui->boxes().size(), 2);
    EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Folder with no Gif images or Jpeg."));
    EXPECT_EQ(sRisultato, QString());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(siteImages().isEmpty());
}

TEST_F(PhotoShowFolderDialog, CancelEscAndTheCloseBoxAnswerNothing)
{
    const std::function<void(Frm_Cartella_Slide &)> exits[] = {
        [](Frm_Cartella_Slide &d) { d.CancelButton_Click(); },
        [](Frm_Cartella_Slide &d) { QTest::keyClick(d.Cartelle, Qt::Key_Escape); },
        [](Frm_Cartella_Slide &d) { d.close(); },
    };
    for (const auto &leave : exits) {
        bConferma = true;
        sRisultato = QStringLiteral("x");
        Frm_Cartella_Slide dialog(&form);
        dialog.show();
        leave(dialog);
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(sRisultato, QString());
        EXPECT_FALSE(dialog.isVisible());
    }
    // None of the exits copies anything into the site.
    EXPECT_TRUE(siteImages().isEmpty());
}

TEST_F(PhotoShowFolderDialog, HelpOpensItsOwnPages)
{
    // The fake shell reports the network as up; each help request it starts is recorded in
    // shell->started.
    shell->networkAlive = true;
    {
        Frm_Cartella_Slide dialog(&form);
        // F1 on the folder dialog and, below, the options dialog's help button each start one
        // process, whose arguments name that dialog's help page and window title.
        QTest::keyClick(&dialog, Qt::Key_F1);
    }
    {
        Frm_Scelta_Slide dialog(&form);
        dialog.cmdHelp_Click();
    }
    ASSERT_EQ(shell->started.size(), 2);
    EXPECT_TRUE(shell->started[0].arguments.join(u' ').contains(QStringLiteral("_6_Ins SlideShow_pag 5_.htm")));
    EXPECT_TRUE(shell->started[0].arguments.join(u' ').contains(QStringLiteral("Help - Photo-Show+")));
    EXPECT_TRUE(shell->started[1].arguments.join(u' ').contains(QStringLiteral("_6_Ins SlideShow_pag 4_.htm")));
    EXPECT_TRUE(shell->started[1].arguments.join(u' ').contains(QStringLiteral("Help - Photo-Show Options")));
}

} // namespace
