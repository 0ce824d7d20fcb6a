/*
 * Tests for the disk prompts: diskCatalogueIndex, which turns the configured CD path into the path
 * of the catalogue's index page, and the two prompt dialogs Frm_Chiedi_CD and Frm_Chiedi_CD_2. The
 * fixture makes drive D:'s host folder, sets sPercorsoCD to "D:" and opens a products page in the
 * editor. The first prompt accepts only once the index file is on the disk and otherwise shows a
 * message. The second accepts without looking, and on Cancel or Esc saves the open page and
 * requests the end of the program, which endRequests counts. Closing either prompt's window clears
 * bConferma without ending anything.
 */
#include "editor/page_fixture.h"

#include "websites/frm_chiedi_cd.h"
#include "websites/frm_chiedi_cd_2.h"
#include "platform/browser/web_browser.h"
#include "wait_for.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace veld;

namespace {

// A drive letter with or without its separator gives the letter plus the index path, so "D:\\"
// yields "D:\\Vantomar..." with no doubled backslash. A folder is kept as typed, and "e:/" keeps
// its small letter. An empty path, a web address or a name with no colon all give a null QString.
TEST(DiskPrompt, CatalogueIsLookedForInTheDisksTemplatesFolder)
{
    const QString index = QStringLiteral("\\Vantomar Installer\\Vantomar\\_Morvane Catalog\\index.htm");
    const struct {
        const char *cdPath;
        QString index;
    } cases[] = {
        {"D:", QStringLiteral("D:") + index},
        {"D:\\", QStringLiteral("D:") + index},
        {"e:/", QStringLiteral("e:") + index},
        {"D:\\Setup", QStringLiteral("D:\\Setup") + index},
        // No disk: nothing to look at.
        {"", QString()},
        {"http://www.vantomar.example/cd", QString()},
        {"CD", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(diskCatalogueIndex(QString::fromUtf8(c.cdPath)), c.index) << c.cdPath;
}

class DiskPromptTest : public test::PageFixture {
protected:
    // Saving this page also writes the copy without the leading marker, which the second prompt's
    // test reads back.
    const QString products = site + QStringLiteral("§_4_Products.htm");
    const QString notInserted = QStringLiteral("Insert the CD-ROM of Vantomar ");

    DiskPromptTest()
    {
        // The prompts look for the catalogue under drive D:, which is this folder beneath the test
        // drive's root.
        QDir().mkpath(drive.root() + QStringLiteral("/D"));
        sPercorsoCD = QStringLiteral("D:");
        page(products, QStringLiteral("<HTML><BODY><P>Products</P></BODY></HTML>"));
        open(products);
    }
    // sPercorsoCD is global, so it is cleared here to keep it from reaching later tests.
    ~DiskPromptTest() override { sPercorsoCD.clear(); }

    void insertDisk()
    {
        // Writes exactly the file that diskCatalogueIndex("D:") names, so the first prompt's OK
        // then finds its disk.
        drive.put(QStringLiteral("D:\\Vantomar Installer\\Vantomar\\_Morvane Catalog\\index.htm"), "<HTML></HTML>");
    }

    // A template, because both prompt classes carry the same Label1 and WebBrowser1 members.
    template <class Prompt>
    void expectLineAndPicture(Prompt &prompt)
    {
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Vantomar"));
        EXPECT_EQ(prompt.Label1->text(), QStringLiteral("Insert Vantomar disk in CD-ROM unit D:"));
        EXPECT_EQ(prompt.Label1->textFormat(), Qt::PlainText);
        // The picture loads without blocking, so the URL is read only after it has been set or the
        // wait has timed out.
        EXPECT_TRUE(test::waitFor([&] { return !prompt.WebBrowser1->LocationURL().isEmpty(); }));
        EXPECT_EQ(prompt.WebBrowser1->LocationURL(),
                  QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_System\\Inserisci_CD.gif"));
    }
};

TEST_F(DiskPromptTest, FirstPromptWaitsForTheDiskOrACancel)
{
    {
        Frm_Chiedi_CD prompt;
        expectLineAndPicture(prompt);
        // No disk yet: the prompt says so and stays.
        bConferma = true;
        prompt.OKButton_Click();
        EXPECT_EQ(ui->boxTexts(), QStringList{notInserted});
        // A result of 0 means the dialog is neither accepted nor closed, so the prompt is still
        // waiting.
        EXPECT_EQ(prompt.result(), 0);
        insertDisk();
        prompt.OKButton_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(prompt.result(), int(QDialog::Accepted));
    }
    {
        // A web address is no disk.
        sPercorsoCD = QStringLiteral("http://www.vantomar.example/cd");
        Frm_Chiedi_CD prompt;
        prompt.OKButton_Click();
        // The message log grows over the whole test: one message from the block above and one from
        // this one.
        EXPECT_EQ(ui->boxTexts().size(), 2);
        EXPECT_EQ(prompt.result(), 0);
        sPercorsoCD = QStringLiteral("D:");
    }
    // Three ways out, each checked on its own prompt: the Cancel button, Esc and closing the
    // window. Every one clears bConferma and hides the prompt.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        bConferma = true;
        Frm_Chiedi_CD prompt;
        prompt.show();
        if (way == 0)
            prompt.CancelButton_Click();
        else if (way == 1)
            QTest::keyClick(&prompt, Qt::Key_Escape);
        else
            prompt.close();
        EXPECT_FALSE(bConferma);
        EXPECT_FALSE(prompt.isVisible());
    }
    // None of the first prompt's ways out requested the end of the program.
    EXPECT_EQ(endRequests, 0);
}

TEST_F(DiskPromptTest, SecondPromptEndsTheProgramOnCancelWithThePageSaved)
{
    {
        Frm_Chiedi_CD_2 prompt;
        expectLineAndPicture(prompt);
        // No check of the disk here.
        prompt.OKButton_Click();
        EXPECT_TRUE(bConferma);
        EXPECT_EQ(prompt.result(), int(QDialog::Accepted));
    }
    {
        bConferma = true;
        Frm_Chiedi_CD_2 prompt;
        prompt.show();
        // Closing the window is not Cancel: it clears bConferma but requests no end.
        prompt.close();
        EXPECT_FALSE(bConferma);
        EXPECT_EQ(endRequests, 0);
    }

    // What was typed on the page reaches its file before the program ends.
    form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>Typed before leaving</P>"));
    {
        Frm_Chiedi_CD_2 prompt;
        // Cancel saves the typed page first and then requests the end, so the count goes from 0 to
        // 1.
        prompt.CancelButton_Click();
        EXPECT_EQ(endRequests, 1);
        EXPECT_TRUE(text(products).contains(QStringLiteral("Typed before leaving")));
        // The save also writes the page's unmarked copy beside it.
        EXPECT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(QStringLiteral("Typed before leaving")));
    }
    {
        Frm_Chiedi_CD_2 prompt;
        prompt.show();
        // Esc goes the same way as Cancel, so the count reaches 2.
        QTest::keyClick(&prompt, Qt::Key_Escape);
        EXPECT_EQ(endRequests, 2);
    }

    // A page that cannot be saved keeps the program and the prompt when the
    // user gives the save up.
    form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>Not on disk</P>"));
    files::setReadOnly(products);
    // The save fails on the read-only file; OK acknowledges the failure message and Cancel gives
    // up the retry, so no end is requested and the prompt stays shown.
    ui->answers({mb::OK, mb::Cancel});
    {
        Frm_Chiedi_CD_2 prompt;
        prompt.show();
        prompt.CancelButton_Click();
        EXPECT_EQ(endRequests, 2);
        EXPECT_TRUE(prompt.isVisible());
    }
    // Makes the file writable again after the read-only test.
    files::setArchiveOnly(products);
}

} // namespace
