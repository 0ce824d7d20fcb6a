/*
 * Checks how MsgBox, modal windows and common dialogs are answered while a ScopedScriptedUi is
 * installed, and how the real Qt message box behaves when none is. A scripted UI answers from
 * queues filled in advance and falls back to a default or a cancel when a queue is empty. It logs
 * boxes, modal names and file requests for later inspection. Installers nest: each
 * ScopedScriptedUi takes over for its scope and puts back what was there before. The file also
 * covers turning pipe-separated file filters into Qt name filters.
 */
#include "support/scripted_ui.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace veld;
using veld::test::ScopedScriptedUi;

TEST(ScriptedUi, UnansweredBoxesTakeTheDefaultButton)
{
    struct Case {
        int buttons;
        int expected;
    };
    // Each case pairs a button set with the answer given when nothing is queued: the first button,
    // or the one named by a DefaultButton flag. In these cases the icon flags do not change the
    // answer.
    const Case cases[] = {
        {mb::OKOnly, mb::OK},
        {mb::OKCancel | mb::Question, mb::OK},
        {mb::YesNo | mb::Exclamation, mb::Yes},
        {mb::YesNoCancel | mb::DefaultButton2, mb::No},
        {mb::AbortRetryIgnore | mb::DefaultButton3, mb::Ignore},
        {mb::RetryCancel | mb::DefaultButton2 | mb::Critical, mb::Cancel},
        // A third default on a two-button box falls back to the first button.
        {mb::YesNo | mb::DefaultButton3, mb::Yes},
    };
    // No answers are queued, so every box falls to its default.
    ScopedScriptedUi ui;
    for (const Case &c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("q"), c.buttons), c.expected) << "buttons " << c.buttons;
}

TEST(ScriptedUi, QueuedAnswersAndTheLogOfBoxes)
{
    ScopedScriptedUi ui;
    // Queued answers are used in order, one per box; the third box finds the queue empty and takes
    // its default.
    ui->answers({mb::No, mb::Cancel});

    EXPECT_EQ(MsgBox(QStringLiteral("Save?\r\nNow"), mb::YesNo), mb::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Go on?"), mb::OKCancel, QStringLiteral("Publish")), mb::Cancel);
    EXPECT_EQ(MsgBox(QStringLiteral("Done")), mb::OK); // queue empty again

    // Each box is logged with its text, title, buttons and answer. A box shown without a title
    // gets the default title.
    ASSERT_EQ(ui->boxes().size(), 3);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Save?\r\nNow"));
    EXPECT_EQ(ui->boxes()[0].title, QStringLiteral("Vantomar "));
    EXPECT_EQ(ui->boxes()[0].buttons, int(mb::YesNo));
    EXPECT_EQ(ui->boxes()[1].title, QStringLiteral("Publish"));
    EXPECT_EQ(ui->boxes()[2].answer, int(mb::OK));
    // A direct call without a title gets the default one as well.
    ui->msgBox(QStringLiteral("x"), mb::OKOnly, QString());
    EXPECT_EQ(ui->boxes().last().title, kDefaultBoxTitle);
}

TEST(ScriptedUi, AnAnswerThatIsNoButtonOfTheBoxFailsTheTest)
{
    ScopedScriptedUi ui;
    // Yes is queued for a box that only has OK. The mismatch is reported as a nonfatal failure
    // mentioning 'not a button', and the box still answers OK.
    ui->answer(mb::Yes);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("Only OK"), mb::OKOnly), "not a button");
    EXPECT_EQ(answer, mb::OK);
}

TEST(ScriptedUi, ModalWindowsRunTheirScript)
{
    ScopedScriptedUi ui;
    QDialog dialog;
    QDialog *seen = nullptr;
    // Scripts are keyed by the form name passed to showModal. The script receives the dialog
    // itself, and its return value becomes the result code.
    ui->onModal(QStringLiteral("frmTest"), [&](QDialog *d) {
        seen = d;
        d->setWindowTitle(QStringLiteral("set by the script"));
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(ui->showModal(&dialog, QStringLiteral("frmTest")), QDialog::Accepted);
    EXPECT_EQ(seen, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("set by the script"));

    // Without a script: logged, rejected; a strict test fails on it.
    EXPECT_EQ(ui->showModal(&dialog, QStringLiteral("frmOther")), QDialog::Rejected);
    ui->setStrict(true);
    EXPECT_NONFATAL_FAILURE(ui->showModal(&dialog, QStringLiteral("frmOther")), "frmOther");
    EXPECT_EQ(ui->modals(), (QStringList{QStringLiteral("frmTest"), QStringLiteral("frmOther"),
                                         QStringLiteral("frmOther")}));
}

TEST(ScriptedUi, CommonDialogsAnswerFromQueuesThenCancel)
{
    ScopedScriptedUi ui;
    // Each dialog kind has its own queue; answerColor(std::nullopt) queues a cancel.
    ui->answerOpenFile(QStringLiteral("C:\\pics\\a.jpg"));
    ui->answerFolder(QStringLiteral("C:\\Export"));
    ui->answerColor(QColor(Qt::red));
    ui->answerColor(std::nullopt);

    FileDialogRequest request;
    request.title = QStringLiteral("Select Image");
    EXPECT_EQ(ui->openFile(request), QStringLiteral("C:\\pics\\a.jpg"));
    // Once the queue is empty, openFile returns an empty string, but the request is still logged.
    EXPECT_EQ(ui->openFile(request), QString());
    ASSERT_EQ(ui->fileRequests().size(), 2);
    EXPECT_EQ(ui->fileRequests()[0].title, QStringLiteral("Select Image"));

    EXPECT_EQ(ui->chooseFolder(QStringLiteral("Choose"), QStringLiteral("C:\\")), QStringLiteral("C:\\Export"));
    EXPECT_EQ(ui->chooseFolder(QStringLiteral("Choose"), QString()), QString());

    QColor color(Qt::blue);
    EXPECT_TRUE(ui->chooseColor(color));
    EXPECT_EQ(color, QColor(Qt::red));
    // The second colour answer is the queued cancel: the call returns false, and the colour keeps
    // the red set by the first answer.
    EXPECT_FALSE(ui->chooseColor(color));
    EXPECT_EQ(color, QColor(Qt::red)); // a cancelled dialog leaves the colour alone

    QFont font(QStringLiteral("Arial"), 10);
    // No font answer was queued, so chooseFont reports a cancel and leaves the font as given.
    EXPECT_FALSE(ui->chooseFont(font));
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
}

TEST(ScriptedUi, DoEventsRunsQueuedEvents)
{
    ScopedScriptedUi ui;
    bool ran = false;
    // A zero-timer callback runs only when the event loop runs, so ran turning true shows that
    // DoEvents pumped events. The UI also counts the call.
    QTimer::singleShot(0, [&] { ran = true; });
    DoEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui->doEventsCalls(), 1);
}

TEST(ScriptedUi, InstallersNestAndRestore)
{
    // No UI is installed outside any scope.
    EXPECT_EQ(installedUi(), nullptr);
    {
        ScopedScriptedUi outer;
        {
            ScopedScriptedUi inner;
            // While inner is installed, boxes go only to it. Once inner ends, outer is back and
            // receives the next box, so outer logs just one.
            MsgBox(QStringLiteral("inner"));
            EXPECT_EQ(inner->boxes().size(), 1);
        }
        MsgBox(QStringLiteral("outer"));
        ASSERT_EQ(outer->boxes().size(), 1);
        EXPECT_EQ(outer->boxes()[0].text, QStringLiteral("outer"));
    }
    EXPECT_EQ(installedUi(), nullptr);
}

TEST(FileDialogFilters, CallerFiltersBecomeQtNameFilters)
{
    // Caller filters are pipe-separated pairs of description and patterns. The expected output
    // shows that commas or semicolons inside a description's parentheses become spaces, a space is
    // added before a parenthesis, and *.* becomes *. A description without parentheses gets them
    // built from its patterns, and a trailing description without patterns is dropped.
    EXPECT_EQ(qtNameFilters(QStringLiteral(
                  "mp3 (*.mp3)|*.mp3|JPEG (*.jpg,*.jpe)|*.jpg;*.jpe|audio Wave(*.wav)|*.wav|"
                  "video (*.avi;*.mov)|*.avi;*.mov|All Files (*.*)|*.*|")),
              (QStringList{QStringLiteral("mp3 (*.mp3)"), QStringLiteral("JPEG (*.jpg *.jpe)"),
                           QStringLiteral("audio Wave (*.wav)"), QStringLiteral("video (*.avi *.mov)"),
                           QStringLiteral("All Files (*)")}));
    // A description without patterns of its own, and a dangling description.
    EXPECT_EQ(qtNameFilters(QStringLiteral("Pictures|*.gif; *.jpg|Broken")),
              QStringList{QStringLiteral("Pictures (*.gif *.jpg)")});
    // An empty filter string yields no filters.
    EXPECT_TRUE(qtNameFilters(QString()).isEmpty());
}

TEST(QtUi, BoxesShowTheClassicButtonsAndAnswerTheOnePressed)
{
    // No scripted UI may be installed here, so MsgBox shows a real QMessageBox.
    ASSERT_EQ(installedUi(), nullptr);
    struct Case {
        int buttons;
        QMessageBox::Icon icon;
        int buttonCount;
        int answer; // of the default button, pressed with Enter
    };
    const Case cases[] = {
        {mb::OKOnly, QMessageBox::NoIcon, 1, mb::OK},
        {mb::OKCancel | mb::Critical, QMessageBox::Critical, 2, mb::OK},
        {mb::YesNo | mb::Question | mb::DefaultButton2, QMessageBox::Question, 2, mb::No},
        {mb::YesNoCancel | mb::Exclamation | mb::DefaultButton3, QMessageBox::Warning, 3, mb::Cancel},
        {mb::AbortRetryIgnore | mb::Information | mb::DefaultButton2, QMessageBox::Information, 3, mb::Retry},
    };
    for (const Case &c : cases) {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype count = 0;
        // The zero timer fires once the box's own modal loop is running. It reads the active modal
        // box and presses Return, which takes the default button and closes the box.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // ASSERT_NE returns only from the lambda, not from the test.
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            count = box->buttons().size();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Line one\r\nLine two"), c.buttons), c.answer) << c.buttons;
        EXPECT_EQ(title, QStringLiteral("Vantomar "));
        // The CRLF in the given text becomes a plain newline in the box.
        EXPECT_EQ(text, QStringLiteral("Line one\nLine two"));
        // Exclamation is expected to show as QMessageBox::Warning; the other icon flags match
        // icons of the same name.
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(count, c.buttonCount);
    }
}
