/*
 * Tests the file choosers. Each chooser kind has a first-use counter (nPrimoUsoImmagine and the
 * others) that opens its first dialog in that kind's graphics-library folder. Later dialogs open
 * where CommonDialog1's InitDir was left, which after a choice is the chosen file. A folder or
 * filter passed by the caller wins and does not spend the counter. When the library folder is
 * missing, InitDir is kDocumentiFolder and the dialog really starts in the user's pictures or
 * documents folder. The fixture calls resetChooseFiles before and after each test, so counters and
 * dialog state never pass from one test to the next.
 */
#include "common/choose_files.h"
#include "platform/files/win_files.h"
#include "platform/ui/file_dialog_start.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// The scripted answer for several dialogs. Only one test puts this file on the drive.
const QString kPic = QStringLiteral("C:\\pics\\sun.jpg");

class ChooseFilesTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;

    // Counters and CommonDialog1 are shared state, so they are reset on both sides of each test.
    ChooseFilesTest() { resetChooseFiles(); }
    ~ChooseFilesTest() override { resetChooseFiles(); }

    void installGraphics()
    {
        // One file in the library root (the empty suffix) and one in each sub-folder, so that
        // every library folder exists on the drive.
        for (const char *sub : {"", "\\BACKGROUNDS", "\\ACTIVE BUTTONS", "\\CASCADE MENU BUTTONS"})
            drive.put(kGraphicFolder + QString::fromLatin1(sub) + QStringLiteral("\\x.gif"), "x");
    }
    // Where the last dialog opened.
    QString lastInitDir() const { return ui->fileRequests().last().initialFolder; }
};

TEST_F(ChooseFilesTest, EachKindOpensInItsGraphicsFolderOnceThenWhereTheLastDialogLeftIt)
{
    installGraphics();
    // Scripts the answer to the next open dialog. Dialogs with no scripted answer are cancelled,
    // as in the loop further down.
    ui->answerOpenFile(kPic);
    EXPECT_EQ(Choose_Image_File(QStringLiteral("Select Image"), QString(), QString()), kPic);
    EXPECT_EQ(lastInitDir(), kGraphicFolder);
    EXPECT_EQ(ui->fileRequests().last().title, QStringLiteral("Select Image"));
    EXPECT_EQ(ui->fileRequests().last().filter, kDefaultImageFilter);

    // The second image dialog opens at the file the first one chose.
    Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    // InitDir becomes the chosen file's full path, not its folder. The start-folder test shows
    // this resolving to C:\pics.
    EXPECT_EQ(lastInitDir(), kPic);

    // Every other kind has its own first use.
    struct Case {
        std::function<QString()> open;
        QString folder;
    };
    // Video and Flash first open in the library root; the other kinds open in their own
    // sub-folders.
    const QList<Case> cases = {
        {[] { return Choose_Background_Image(QStringLiteral("Select Background"), {}, {}); },
         kGraphicFolder + QStringLiteral("\\BACKGROUNDS")},
        {[] { return Choose_Button_Image(QStringLiteral("Select Button Image"), {}, {}); },
         kGraphicFolder + QStringLiteral("\\ACTIVE BUTTONS")},
        {[] { return Choose_Menu_Button_Image(QStringLiteral("Select Image"), {}, {}); },
         kGraphicFolder + QStringLiteral("\\CASCADE MENU BUTTONS")},
        {[] { return Choose_Video_File({}); }, kGraphicFolder},
        {[] { return Choose_Flash_File({}); }, kGraphicFolder},
    };
    // A cancelled first use still opens in the kind's folder and still spends its counter.
    for (const Case &c : cases) {
        c.open(); // cancelled
        EXPECT_EQ(lastInitDir(), c.folder);
    }
    // The image chooser ran twice but its counter is 1, so a counter marks the first use as spent
    // rather than counting calls.
    EXPECT_EQ(nPrimoUsoImmagine, 1);
    EXPECT_EQ(nPrimoUsoSfondi, 1);
    EXPECT_EQ(nPrimoUsoPulsanti, 1);
    EXPECT_EQ(nPrimoUsoPulsantiMenu, 1);
    EXPECT_EQ(nPrimoUsoVideo, 1);
    EXPECT_EQ(nPrimoUsoFlashAudio, 1);
}

TEST_F(ChooseFilesTest, MissingGraphicsFolderFallsBackToDocumenti)
{
    // No library is installed here, so the missing folder gives kDocumentiFolder as InitDir.
    Choose_Background_Image(QStringLiteral("Select Background"), QString(), QString());
    EXPECT_EQ(lastInitDir(), kDocumentiFolder);
}

TEST_F(ChooseFilesTest, FlashAndAudioShareTheirFirstUseAndHaveFixedTitlesAndFilters)
{
    installGraphics();
    ui->answerOpenFile(QStringLiteral("C:\\anim\\intro.swf"));
    EXPECT_EQ(Choose_Flash_File(QString()), QStringLiteral("C:\\anim\\intro.swf"));
    EXPECT_EQ(ui->fileRequests().last().title, QStringLiteral("Select Macromedia Flash file"));
    EXPECT_EQ(ui->fileRequests().last().filter, kFlashFilter);

    // Audio shares nPrimoUsoFlashAudio with Flash, so it has no first use of its own and opens at
    // the Flash file just chosen.
    Choose_Audio_File(QString());
    EXPECT_EQ(lastInitDir(), QStringLiteral("C:\\anim\\intro.swf"));
    EXPECT_EQ(ui->fileRequests().last().title, QStringLiteral("Select Audio file"));
    EXPECT_EQ(ui->fileRequests().last().filter, kAudioFilter);
    EXPECT_EQ(nPrimoUsoFlashAudio, 1);

    Choose_Video_File(QString());
    EXPECT_EQ(ui->fileRequests().last().title, QStringLiteral("Insert Video"));
    EXPECT_EQ(ui->fileRequests().last().filter, kVideoFilter);
    // These check the video filter's text exactly as written, including its ";*wmd;" pattern and
    // its trailing "|*.mov|".
    EXPECT_TRUE(kVideoFilter.contains(QStringLiteral(";*wmd;")));
    EXPECT_TRUE(kVideoFilter.endsWith(QStringLiteral("|*.mov|")));
}

TEST_F(ChooseFilesTest, CallersFolderAndFilterWinAndLeaveTheCounterAlone)
{
    installGraphics();
    const QString mine = QStringLiteral("C:\\Mine");
    const QString filter = QStringLiteral("Png|*.png");
    // The caller's folder and filter are passed through untouched.
    Choose_Image_File(QStringLiteral("Select Image"), mine, filter);
    EXPECT_EQ(lastInitDir(), mine);
    EXPECT_EQ(ui->fileRequests().last().filter, filter);
    // Because a caller's folder was given, the image counter stays at 0.
    EXPECT_EQ(nPrimoUsoImmagine, 0);

    // So the first use is still to come.
    Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    // The first use is still pending, so this call opens in the library root.
    EXPECT_EQ(lastInitDir(), kGraphicFolder);
}

TEST_F(ChooseFilesTest, CancelReturnsEmptyKeepsTheCounterAndTheOpeningFolder)
{
    installGraphics();
    // A cancel returns an empty string, yet the counter is spent.
    EXPECT_EQ(Choose_Image_File(QStringLiteral("Select Image"), QString(), QString()), QString());
    EXPECT_EQ(nPrimoUsoImmagine, 1);
    // CommonDialog1 keeps the folder the cancelled dialog opened in. CancelError is false, so a
    // cancel is not raised as an error.
    EXPECT_EQ(CommonDialog1().InitDir, kGraphicFolder);
    EXPECT_FALSE(CommonDialog1().CancelError);
}

TEST_F(ChooseFilesTest, VideoKeepsTheOpeningFolderAfterAChoice)
{
    installGraphics();
    ui->answerOpenFile(QStringLiteral("C:\\films\\a.avi"));
    // The video chooser keeps its folder argument as InitDir after a choice, instead of replacing
    // it with the chosen file.
    EXPECT_EQ(Choose_Video_File(QStringLiteral("C:\\films")), QStringLiteral("C:\\films\\a.avi"));
    EXPECT_EQ(CommonDialog1().InitDir, QStringLiteral("C:\\films"));
}

TEST_F(ChooseFilesTest, ImageInFolderAlwaysOpensThereAndClearsTheFolderAfterAChoice)
{
    installGraphics();
    // Spends the image first use so that it cannot explain where the next dialog opens.
    Choose_Image_File(QStringLiteral("Select Image"), QString(), QString()); // first use spent
    const QString img = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img");
    ui->answerOpenFile(img + QStringLiteral("\\a.gif"));
    // Choose_Image_In_Folder always opens in the folder it is given and uses the default image
    // filter. It leaves nPrimoUsoImmagine unchanged.
    EXPECT_EQ(Choose_Image_In_Folder(QStringLiteral("Selct Image"), img), img + QStringLiteral("\\a.gif"));
    EXPECT_EQ(lastInitDir(), img);
    EXPECT_EQ(ui->fileRequests().last().filter, kDefaultImageFilter);
    EXPECT_EQ(nPrimoUsoImmagine, 1);

    Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    // After a choice made through Choose_Image_In_Folder, InitDir is cleared, so the next image
    // dialog gets an empty InitDir.
    EXPECT_EQ(lastInitDir(), QString());

    // A cancel leaves the folder it opened in.
    Choose_Image_In_Folder(QStringLiteral("Selct Image"), img);
    // After a cancel, InitDir stays on the folder that was passed in.
    EXPECT_EQ(CommonDialog1().InitDir, img);
}

TEST_F(ChooseFilesTest, DialogsOpenWhereTheirFolderIsElseInTheUsersPicturesOrDocuments)
{
    // The user's folders (scripts/test points HOME and XDG at a temporary folder).
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Because of the temporary HOME, these folders may not exist yet, so they are created here.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_TRUE(QDir().mkpath(documents));
    drive.put(kPic, "x");
    // startsIn resolves a request's InitDir to the folder the dialog really opens in. host maps a
    // Windows path to its place on the temporary drive.
    auto startsIn = [this] { return dialogStartFolder(ui->fileRequests().last()); };
    auto host = [this](const QString &windows) { return QDir::cleanPath(drive.host(windows)); };

    // No graphics library and no "C:\Documenti": the pictures folder.
    Choose_Background_Image(QStringLiteral("Select Background"), QString(), QString());
    // kDocumentiFolder does not exist on the drive, so a picture chooser starts in the user's
    // pictures folder.
    EXPECT_EQ(lastInitDir(), kDocumentiFolder);
    EXPECT_EQ(startsIn(), QDir::cleanPath(pictures));
    // A folder that exists wins: the background chooser's "C:\".
    Choose_Background_Image(QStringLiteral("Select Background"), QStringLiteral("C:\\"), QString());
    EXPECT_EQ(startsIn(), host(QStringLiteral("C:\\")));
    // After a choice the next one opens in the chosen file's folder.
    ui->answerOpenFile(kPic);
    // The first call takes kPic. The second opens at kPic, which resolves to C:\pics because kPic
    // exists on the drive.
    Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    Choose_Image_File(QStringLiteral("Select Image"), QString(), QString());
    EXPECT_EQ(lastInitDir(), kPic);
    EXPECT_EQ(startsIn(), host(QStringLiteral("C:\\pics")));
    // Sounds and films fall back on the documents folder.
    Choose_Audio_File(QStringLiteral("C:\\gone"));
    EXPECT_EQ(startsIn(), QDir::cleanPath(documents));
    Choose_Video_File(QStringLiteral("Q:\\no drive"));
    EXPECT_EQ(startsIn(), QDir::cleanPath(documents));

    // With the library installed, each chooser opens in its own folder.
    installGraphics();
    // Resets the counters so that the background first use, now with the library present, is taken
    // again.
    resetChooseFiles();
    Choose_Background_Image(QStringLiteral("Select Background"), QString(), QString());
    EXPECT_EQ(startsIn(), host(kGraphicFolder + QStringLiteral("\\BACKGROUNDS")));
}

TEST_F(ChooseFilesTest, ThePictureFilterShowsEveryPictureKindAPageShows)
{
    // Turns the '|'-separated filter into Qt name filters, such as "Images (*.png *.jpg)".
    const QStringList filters = qtNameFilters(kDefaultImageFilter);
    ASSERT_FALSE(filters.isEmpty());
    // The first filter is the one the dialogs open with.
    const QString first = filters.first();
    // Keeps the text between the first '(' and the last character: "Images (*.png *.jpg)" gives
    // "*.png" and "*.jpg".
    const QStringList patterns = first.mid(first.indexOf(u'(') + 1).chopped(1).split(u' ');
    const struct {
        const char *file;
        bool shown;
    } cases[] = {{"photo.png", true}, {"photo.jpg", true}, {"photo.jpeg", true}, {"anim.gif", true},
                 {"notes.txt", false}, {"song.mp3", false}};
    // QDir::match tries each wildcard pattern against the plain file name.
    for (const auto &c : cases)
        EXPECT_EQ(QDir::match(patterns, QString::fromLatin1(c.file)), c.shown) << c.file;
}

// On an installed tree, each library chooser opens on pictures of its own.
TEST_F(ChooseFilesTest, EachLibraryChooserOffersPicturesToPick)
{
    // Puts an installed program tree on the drive, with real picture files in the library folders.
    drive.installTree();
    const struct {
        const char *kind;
        std::function<void()> open;
    } choosers[] = {
        {"backgrounds", [] { Choose_Background_Image(QStringLiteral("Select Background"), QString(), QString()); }},
        {"buttons", [] { Choose_Button_Image(QStringLiteral("Select Button"), QString(), QString()); }},
        {"menu buttons", [] { Choose_Menu_Button_Image(QStringLiteral("Select Button"), QString(), QString()); }},
    };
    for (const auto &c : choosers) {
        SCOPED_TRACE(c.kind);
        // Resets before each chooser so that each one takes its own first use and opens in its
        // library folder.
        resetChooseFiles();
        c.open();
        const FileDialogRequest &request = ui->fileRequests().last();
        const QString folder = dialogStartFolder(request);
        const QString first = qtNameFilters(request.filter).value(0);
        const QStringList patterns = first.mid(first.indexOf(u'(') + 1).chopped(1).split(u' ');
        int pictures = 0;
        // Counts the files in the start folder that match the first filter and that QImageReader
        // can decode. Each folder needs at least 2.
        for (const QString &name : QDir(folder).entryList(patterns, QDir::Files))
            pictures += QImageReader(folder + u'/' + name).canRead() ? 1 : 0;
        EXPECT_GE(pictures, 2) << folder.toStdString() << " " << first.toStdString();
    }
}

} // namespace
