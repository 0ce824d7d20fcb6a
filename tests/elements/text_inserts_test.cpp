/*
 * Tests the editor's text insert commands on top of the shared inserts fixture: ready-made text
 * fields, scrolling text and clocks, meta tags, e-mail and download links, tables, play options,
 * and the own-HTML and cart hooks. Each test queues its message box answers, file choices and
 * modal dialog handlers on ui, then runs a command that uses them up as it shows its boxes. So the
 * queuing has to happen before the command runs. The result is read back from html(), from the
 * products page file (twin), or from the published "_4_Products.htm" copy. Pure helpers such as
 * metaTagPageText, emailLinkOpening, emailSetting and tableCount are checked directly against
 * tables of cases.
 */
#include "inserts_fixture.h"

#include "editor/page_save.h"
#include "elements/frm_download.h"
#include "elements/frm_email.h"
#include "elements/frm_metatag.h"
#include "elements/frm_video.h"
#include "elements/insert_table_dlg.h"
#include "elements/link_elements.h"
#include "elements/text_inserts.h"
#include "platform/browser/web_browser.h"
#include "support/wait_for.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace veld;

namespace {

// Adds helpers to InsertsFixture for finding an inserted element, reading the products page file
// and waiting for a dialog's preview.
class TextInsertsTest : public test::InsertsFixture {
protected:
    // The opening tag of the first element whose text holds `marker`.
    QString elementWith(const QString &marker) const
    {
        const QString h = html();
        const qsizetype at = h.indexOf(marker);
        if (at < 0)
            return {};
        // Walks back from the marker to the nearest "<DIV" and cuts up to and including its first
        // '>'. For example, "<DIV style=x>Hi" with marker "Hi" gives start 0 and a '>' at 12, so
        // the result is the 13 characters "<DIV style=x>".
        const qsizetype start = h.lastIndexOf(QStringLiteral("<DIV"), at);
        return h.mid(start, h.indexOf(u'>', start) - start + 1);
    }
    // The products page file's text, as opposed to html(), which the other tests read for the
    // editor's content.
    QString twin() const { return text(products); }

    // Whether the preview comes to show the file.
    static bool shows(WebBrowser *preview, const QString &fileName)
    {
        // True once the preview's location URL ends with the file name within the time
        // test::waitFor allows. A false result means the preview never got there.
        return test::waitFor([&] { return preview->LocationURL().endsWith(fileName); });
    }
};

// Each ready-made text command asks first. No must leave html() exactly as it was. Yes inserts the
// marker after the existing "Our products" text, in a tag carrying a fixed position and z-index.
TEST_F(TextInsertsTest, ReadyMadeTextsGoInOnYesOnly)
{
    // The command to run, the question it must ask, a text that marks the inserted element, and a
    // style fragment expected on that element's tag.
    struct Case {
        void (*command)();
        const char *question;
        const char *marker;
        const char *style;
    };
    const Case cases[] = {
        {Ins_Area_Click, "Would you like to insert a Text-Field?", "Insert Text...",
         "Z-INDEX: 12001; LEFT: 238px; POSITION: absolute; TOP: 108px"},
        {Ins_Area_Scorr_Click, "Would you like to insert a Scrolling Text?", "Insert Text...</TEXTAREA>",
         "Z-INDEX: 1200; LEFT: 238px; POSITION: absolute; TOP: 108px"},
        {mnu_orologio_Click, "Would you like to insert the date and time?", "Date------and-------Time",
         "Z-INDEX: 3200; LEFT: 620px; POSITION: absolute; TOP: 81px"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        const QString before = html();
        // Queued before the command so the question the command shows is answered No.
        ui->answer(mb::No);
        c.command();
        EXPECT_EQ(html(), before);
        ui->answer(mb::Yes);
        c.command();
        EXPECT_EQ(ui->boxTexts().last(), QString::fromUtf8(c.question));
        const QString h = html();
        const qsizetype at = h.indexOf(QString::fromUtf8(c.marker));
        // Also fails when the marker is missing, because indexOf then gives -1, which is below the
        // index of "Our products".
        ASSERT_GT(at, h.indexOf(QStringLiteral("Our products")));
        // Finds the tag of the inserted element: the last "style=" before the marker, then the
        // last '<' before that. The checked slice therefore runs from the tag start to the marker
        // and holds the element's style.
        const qsizetype tag = h.lastIndexOf(u'<', h.lastIndexOf(QStringLiteral("style="), at));
        EXPECT_TRUE(h.mid(tag, at - tag).contains(QString::fromUtf8(c.style))) << h.mid(tag, at - tag).toStdString();
        // Undo keeps the cases apart.
        page(products, before);
        // Reopens the restored file so the next case starts from the same editor content.
        open(products);
    }
}

// Two clock inserts give two placeholders in the editor. Once the page is saved, the published
// copy holds none of them, so each placeholder is replaced when the page is published.
TEST_F(TextInsertsTest, TwoClocksStandAtOnePlaceAndPublishAsScripts)
{
    // One Yes for each clock question.
    ui->answers({mb::Yes, mb::Yes});
    mnu_orologio_Click();
    mnu_orologio_Click();
    EXPECT_EQ(html().count(QStringLiteral("Date------and-------Time")), 2);
    // Saving writes the published "_4_Products.htm" that is read next.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const QString published = text(site + QStringLiteral("_4_Products.htm"));
    EXPECT_FALSE(published.contains(QStringLiteral("Date------and-------Time")));
}

TEST_F(TextInsertsTest, MetaTagsSetTwiceLeaveOnePairWithTheSecondValues)
{
    // Registers a handler that fills both fields of the next frm_MetaTag dialog, confirms it and
    // hands back its result. It then runs the command that opens the dialog.
    auto setTags = [this](const QString &description, const QString &keywords) {
        ui->onModal(QStringLiteral("frm_MetaTag"), [=](QDialog *d) {
            auto *dialog = static_cast<frm_MetaTag *>(d);
            dialog->txtDescr->setPlainText(description);
            dialog->txtParole->setPlainText(keywords);
            dialog->cmdConferma_Click();
            return dialog->result();
        });
        mnu_metatag_Click();
    };
    setTags(QStringLiteral("Old shop"), QStringLiteral("old words"));
    setTags(QStringLiteral("Tom & \"Jerry\" <shop>\nsecond line"), QStringLiteral("cheese mice"));
    const QString saved = twin();
    // Case-insensitive, so a leftover lower-case tag from the first call would also be counted and
    // fail the test.
    EXPECT_EQ(saved.count(QStringLiteral("DESCRIPTION"), Qt::CaseInsensitive), 1) << saved.toStdString();
    EXPECT_EQ(saved.count(QStringLiteral("KEYWORDS"), Qt::CaseInsensitive), 1);
    EXPECT_FALSE(saved.contains(QStringLiteral("Old shop")));
    // The escaping in the saved tag: &, " and > become entities, < stays as typed, and the newline
    // becomes a space. So "Tom & \"Jerry\" <shop>\nsecond line" is stored as "Tom &amp;
    // &quot;Jerry&quot; <shop&gt; second line".
    EXPECT_TRUE(saved.contains(QStringLiteral("Tom &amp; &quot;Jerry&quot; <shop&gt; second line"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("cheese mice")));
    // The published copy carries them too, and the page reopens.
    EXPECT_TRUE(text(site + QStringLiteral("_4_Products.htm")).contains(QStringLiteral("cheese mice")));
    // The editor was reloaded from the rewritten file, so it shows the new keywords too.
    EXPECT_TRUE(html().contains(QStringLiteral("cheese mice")));

    // Blank data is refused without writing.
    const QString before = twin();
    ui->onModal(QStringLiteral("frm_MetaTag"), [](QDialog *d) {
        auto *dialog = static_cast<frm_MetaTag *>(d);
        // A description made only of blanks counts as missing.
        dialog->txtDescr->setPlainText(QStringLiteral("  "));
        dialog->txtParole->setPlainText(QStringLiteral("words"));
        dialog->cmdConferma_Click();
        return dialog->result();
    });
    mnu_metatag_Click();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert all required data"));
    EXPECT_EQ(twin(), before);
}

// A command that rewrites the open page's file itself asks, as the save does,
// about a page another program removed or changed on disk meanwhile: it is
// neither made again nor overwritten without asking.
TEST_F(TextInsertsTest, MetaTagsOnAPageRemovedOrChangedOnDiskAskFirst)
{
    const QString theirs = QStringLiteral("<HTML><BODY><P>theirs</P></BODY></HTML>\r\n");
    // Each case names how the disk copy was disturbed, the answer given to the first box, the
    // start of that box's text, and the expected outcome. For a changed page, No overwrites it
    // with the new tags, Yes reloads the other program's text, and Cancel leaves it alone.
    const struct {
        const char *what;
        bool removed;
        int answer;
        const char *question;
        bool tagsWritten; // the page file holds the new tags
        bool fileThere;
    } cases[] = {
        {"removed, made again", true, mb::Yes, "This page was removed or renamed on disk", true, true},
        {"removed, left so", true, mb::No, "This page was removed or renamed on disk", false, false},
        {"removed, not now", true, mb::Cancel, "This page was removed or renamed on disk", false, false},
        {"changed, overwritten", false, mb::No, "This page was changed on disk", true, true},
        {"changed, reloaded", false, mb::Yes, "This page was changed on disk", false, true},
        {"changed, not now", false, mb::Cancel, "This page was changed on disk", false, true},
    };
    // Taken once so every case starts from the same file contents.
    const QByteArray mine = drive.bytes(products);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        drive.put(products, mine);
        open(products);
        // Disturbs the disk copy only after opening, so the editor's page and the file differ when
        // the command runs.
        if (c.removed)
            files::deleteFile(products);
        else
            page(products, theirs);
        ui->onModal(QStringLiteral("frm_MetaTag"), [](QDialog *d) {
            auto *dialog = static_cast<frm_MetaTag *>(d);
            dialog->txtDescr->setPlainText(QStringLiteral("Cheese shop"));
            dialog->txtParole->setPlainText(QStringLiteral("cheese"));
            dialog->cmdConferma_Click();
            // If confirming did not accept the dialog, cancels it so the modal still ends with a
            // result.
            if (d->result() != QDialog::Accepted)
                dialog->cmdAnnulla_Click();
            return dialog->result();
        });
        // The first box the command shows will sit at this index, after any earlier boxes.
        const qsizetype boxes = ui->boxes().size();
        ui->answer(c.answer);
        mnu_metatag_Click();
        ASSERT_GT(ui->boxes().size(), boxes);
        EXPECT_TRUE(ui->boxes()[boxes].text.startsWith(QString::fromLatin1(c.question))) << ui->boxes()[boxes].text.toStdString();
        ASSERT_EQ(files::fileExists(products), c.fileThere);
        if (c.fileThere) {
            EXPECT_EQ(twin().contains(QStringLiteral("Cheese shop")), c.tagsWritten) << twin().toStdString();
            // "theirs" survives only on a changed page whose new tags were not written, that is
            // one that was reloaded or left alone.
            EXPECT_EQ(twin().contains(QStringLiteral("theirs")), !c.removed && !c.tagsWritten);
        }
    }
}

TEST_F(TextInsertsTest, MetaTagTextTakesLowerCaseHeadAndEveryEarlierSpelling)
{
    // A lower-case head, two earlier tags in different spellings with a CRLF after the first, and
    // an unrelated http-equiv tag.
    const QString page = QStringLiteral("<html><head><META name=description content=\"a\">\r\n"
                                        "<meta NAME=\"Keywords\" CONTENT=\"b\"><META http-equiv=Content-Type content=\"text/html\">"
                                        "</head><body></body></html>");
    const QString out = metaTagPageText(page, QStringLiteral("d"), QStringLiteral("k"));
    // The head tag is rewritten as "<HEAD>" and followed at once by the new pair. Both earlier
    // tags go, along with the CRLF, while the http-equiv tag stays in place.
    EXPECT_EQ(out, QStringLiteral("<html><HEAD><META NAME=\"DESCRIPTION\" CONTENT=\"d\"><META NAME=\"KEYWORDS\" CONTENT=\"k\">"
                                  "<META http-equiv=Content-Type content=\"text/html\"></head><body></body></html>"));
    // A page with no head gives an empty string.
    EXPECT_EQ(metaTagPageText(QStringLiteral("<BODY></BODY>"), QStringLiteral("d"), QStringLiteral("k")), QString());
}

TEST(EmailLink, OpeningEncodesTheAddressAndTexts)
{
    struct Case {
        const char *address, *subject, *message, *opening;
    };
    // A message is dropped when there is no subject. The subject and body are percent-encoded as
    // UTF-8, with a newline becoming %0D%0A and the two joined by "&amp;body=". With a subject,
    // two blanks come before the closing quote. The address is trimmed, and its '"' and '?' are
    // encoded as %22 and %3F.
    const Case cases[] = {
        {"ann@example.com", "", "", "<A href=\"mailto:ann@example.com\""},
        {"ann@example.com", "", "ignored without subject", "<A href=\"mailto:ann@example.com\""},
        {"ann@example.com", "a&b \"c\"", "one\ntwo",
         "<A href=\"mailto:ann@example.com?subject=a%26b%20%22c%22&amp;body=one%0D%0Atwo  \""},
        {" x\"y@example.com ", "", "", "<A href=\"mailto:x%22y@example.com\""},
        {"a@b.c?cc=z", "Łódź", "", "<A href=\"mailto:a@b.c%3Fcc=z?subject=%C5%81%C3%B3d%C5%BA  \""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(emailLinkOpening(QString::fromUtf8(c.address), QString::fromUtf8(c.subject), QString::fromUtf8(c.message)),
                  QString::fromUtf8(c.opening));
}

TEST(EmailLink, SettingsAreReadByKeyAtTheStartOfALine)
{
    // Builds a quoted block of "key value" lines ending in CRLF, as the expected text shows. The
    // empty subject gives no oggetto line.
    const QString saved = emailSettingsText(QStringLiteral("Write"), QStringLiteral("a@b.c"), QString(),
                                              QStringLiteral("email me\r\noggetto none"));
    EXPECT_EQ(saved, QStringLiteral("\"testo Write\r\nemail a@b.c\r\nmessaggio email me\r\noggetto none\r\n\"\r\n"));
    struct Case {
        const char *key, *value;
        bool found;
    };
    // The subject is not saved: the message's second line is no subject but
    // the message's own.
    const Case cases[] = {{"testo", "Write", true}, {"email", "a@b.c", true}, {"oggetto", "", false},
                          {"messaggio", "email me\r\noggetto none", true}};
    for (const Case &c : cases) {
        bool found = false;
        // The messaggio value runs on past its own line, so the "oggetto none" at a line start
        // inside it is returned as part of the message.
        EXPECT_EQ(emailSetting(saved, QString::fromLatin1(c.key), &found), QString::fromUtf8(c.value)) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
    bool found = true;
    // An empty quoted block gives an empty value and sets found to false.
    EXPECT_EQ(emailSetting(QStringLiteral("\"\"\r\n"), QStringLiteral("email"), &found), QString());
    EXPECT_FALSE(found);
}

TEST_F(TextInsertsTest, SavedEmailSettingsComeBackAsTyped)
{
    const QString link = QString::fromUtf8("Napisz do nas, Łódź");
    const QString subject = QString::fromUtf8("Zamówienie – Wrocław \"pilne\"");
    // The message holds a blank line and a line starting with "oggetto" to check that neither
    // breaks the stored message apart.
    const QString message = QString::fromUtf8("Dzień dobry,\n\nproszę o ofertę.\noggetto not a subject\nŁukasz");
    {
        frmEmail dialog;
        dialog.Option1_Click();
        dialog.txtTextEmail->setText(link);
        dialog.txtEmail->setText(QStringLiteral("shop@example.com"));
        dialog.txtOggetto->setText(subject);
        dialog.txtTesto->setPlainText(message);
        dialog.chkSalva->setChecked(true);
        // With the box checked, this click writes the settings file.
        dialog.chkSalva_Click();
    }
    EXPECT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    const QByteArray stored = drive.bytes(emailSettingsPath());
    // No '?' in the stored bytes, so no typed character was lost in encoding.
    EXPECT_FALSE(stored.contains('?')) << stored.toStdString();
    // A fresh dialog fills its fields from the saved settings when it is built.
    frmEmail again;
    EXPECT_EQ(again.txtTextEmail->text(), link);
    EXPECT_EQ(again.txtEmail->text(), QStringLiteral("shop@example.com"));
    EXPECT_EQ(again.txtOggetto->text(), subject);
    EXPECT_EQ(again.txtTesto->toPlainText(), message);
}

TEST_F(TextInsertsTest, EmailDialogWritesTheLinkAndTheCommandReloads)
{
    page(products, twin()); // a page whose body tag is spelt in lower case is found too
    drive.putText(products, twin().replace(QStringLiteral("<BODY>"), QStringLiteral("<body>")));
    open(products);
    // Set to another value so the test can see the command's reload put it back to "_4_".
    form.sTipoPagina = QStringLiteral("_2_");
    ui->onModal(QStringLiteral("frmEmail"), [this](QDialog *d) {
        auto *dialog = static_cast<frmEmail *>(d);
        // The picture list holds 25 entries, and the preview shows Email1.gif before any choice.
        EXPECT_EQ(dialog->lstEmail->count(), 25);
        EXPECT_TRUE(shows(dialog->WebBrowser, QStringLiteral("Email1.gif")));
        dialog->cmdConferma_Click();
        // Confirming without an address is refused with a box, and the dialog stays open.
        EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert e-mail address, compulsory field."));
        dialog->txtEmail->setText(QStringLiteral("shop@example.com"));
        // Row 2 is the third picture, which is checked below as email3.gif.
        dialog->lstEmail->setCurrentRow(2);
        dialog->lstEmail_Click();
        dialog->cmdConferma_Click();
        return dialog->result();
    });
    mnu_indirizzo_email_Click();
    const QString h = html();
    EXPECT_EQ(h.count(QStringLiteral("<A ")), 1) << h.toStdString();
    EXPECT_EQ(h.count(QStringLiteral("</A>")), 1);
    EXPECT_TRUE(h.contains(QStringLiteral("href=\"mailto:shop@example.com\"")));
    EXPECT_TRUE(h.contains(QStringLiteral("src=\"") + img + QStringLiteral("email3.gif\"")));
    // The picture link gets z-index 12001, while the text link in the next test gets 3200.
    EXPECT_TRUE(h.contains(QStringLiteral("Z-INDEX: 12001; LEFT: 30px; POSITION: absolute; TOP: 448px")));
    // The chosen picture is copied into the site's picture folder.
    EXPECT_TRUE(files::fileExists(img + QStringLiteral("email3.gif")));
    // The command reloads the page afterwards, which restores its type and status bar name.
    EXPECT_EQ(form.sTipoPagina, QStringLiteral("_4_"));
    EXPECT_TRUE(form.StatusBar1->panelText(4).contains(QStringLiteral("Products")));
}

TEST_F(TextInsertsTest, EmailTextLinkAndItsRefusals)
{
    ui->onModal(QStringLiteral("frmEmail"), [this](QDialog *d) {
        auto *dialog = static_cast<frmEmail *>(d);
        dialog->txtEmail->setText(QStringLiteral("shop@example.com"));
        // "Images from File" cancelled: no picture to link.
        dialog->Option2_Click();
        EXPECT_TRUE(shows(dialog->WebBrowser, QStringLiteral("vuota.htm")));
        // The cancelled picture choice leaves the option unchecked, so the following confirm is
        // refused.
        EXPECT_FALSE(dialog->Option2->isChecked());
        dialog->cmdConferma_Click();
        EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert all requested data"));
        dialog->Option1_Click();
        dialog->txtTextEmail->setText(QStringLiteral("Write <238> & 108"));
        dialog->txtOggetto->setText(QStringLiteral("Order"));
        dialog->chkSalva->setChecked(true);
        dialog->chkSalva_Click();
        dialog->cmdConferma_Click();
        return dialog->result();
    });
    mnu_indirizzo_email_Click();
    const QString h = html();
    // The link text is HTML-escaped and followed by "...".
    EXPECT_TRUE(h.contains(QStringLiteral(">Write &lt;238&gt; &amp; 108</A>..."))) << h.toStdString();
    EXPECT_TRUE(h.contains(QStringLiteral("Z-INDEX: 3200; LEFT: 30px; POSITION: absolute; TOP: 448px")));
    // The next opening starts from the saved texts.
    frmEmail again;
    EXPECT_EQ(again.txtEmail->text(), QStringLiteral("shop@example.com"));
    EXPECT_EQ(again.txtOggetto->text(), QStringLiteral("Order"));
    EXPECT_EQ(again.txtTextEmail->text(), QStringLiteral("Write <238> & 108"));

    // A cancelled dialog writes nothing, and the page is shown again all the same.
    const auto before = snapshot();
    ui->onModal(QStringLiteral("frmEmail"), [](QDialog *d) {
        static_cast<frmEmail *>(d)->cmdAnnulla_Click();
        return int(QDialog::Rejected);
    });
    mnu_indirizzo_email_Click();
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(TextInsertsTest, DownloadLinksPointAtTheCopyInItsMediaFolder)
{
    struct Case {
        const char *file;
        const char *copy;
        bool textLink;
    };
    // The copy's name is lower-cased with blanks turned into hyphens ("Price List.zip" becomes
    // "price-list.zip"). The zip goes under media\img, the mp3 under media\audio and the avi under
    // media\video.
    const Case cases[] = {
        {"C:\\files\\Price List.zip", "media\\img\\price-list.zip", true},
        {"C:\\files\\song.mp3", "media\\audio\\song.mp3", false},
        {"C:\\files\\clip.avi", "media\\video\\clip.avi", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ui->onModal(QStringLiteral("frm_Download"), [&](QDialog *d) {
            auto *dialog = static_cast<frm_Download *>(d);
            // Cancelling the file dialog brings the caption back.
            dialog->OptFile_Click();
            EXPECT_EQ(dialog->OptFile->text(), QStringLiteral("Choose File"));
            dialog->cmdConferma_Click();
            EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Select a file for Downloading."));
            // The next file dialog answers with this case's file.
            ui->answerOpenFile(QString::fromUtf8(c.file));
            dialog->OptFile_Click();
            if (c.textLink) {
                dialog->Option1_Click();
                dialog->txtTextDown->setText(QStringLiteral("Prices \"2024\""));
            } else {
                // Picks link picture 2, which is checked below as down2.gif.
                dialog->OptImg_Click(2);
            }
            dialog->cmdConferma_Click();
            return dialog->result();
        });
        mnu_file_esterni_Click();
        const QString target = site + QString::fromUtf8(c.copy);
        EXPECT_TRUE(files::fileExists(target));
        const QString h = html();
        EXPECT_TRUE(h.contains(QStringLiteral("<A href=\"") + target + u'"')) << h.toStdString();
        if (c.textLink)
            EXPECT_TRUE(h.contains(QStringLiteral(">Prices \"2024\"</A>...")) || h.contains(QStringLiteral(">Prices &quot;2024&quot;</A>...")));
        else
            EXPECT_TRUE(h.contains(QStringLiteral("src=\"") + img + QStringLiteral("down2.gif\"")));
    }
    // None of the three cases may show a box mentioning "Error".
    EXPECT_TRUE(ui->boxTexts().filter(QStringLiteral("Error")).isEmpty()) << ui->boxTexts().join(u'|').toStdString();
}

TEST_F(TextInsertsTest, DownloadWithoutPictureCopiesNothing)
{
    // Saved first so the snapshot matches what is on disk before the refused insert.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    const auto before = snapshot();
    ui->onModal(QStringLiteral("frm_Download"), [this](QDialog *d) {
        auto *dialog = static_cast<frm_Download *>(d);
        ui->answerOpenFile(QStringLiteral("C:\\files\\Price List.zip"));
        dialog->OptFile_Click();
        dialog->Option2_Click(); // file dialog cancelled
        dialog->cmdConferma_Click();
        EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Insert all required data"));
        // After the refusal the dialog is still open, so it is cancelled to end the modal.
        dialog->cmdAnnulla_Click();
        return dialog->result();
    });
    mnu_file_esterni_Click();
    EXPECT_TRUE(snapshot() == before);
}

TEST(InsertTable, CountsAreWholeNumbersFromOne)
{
    struct Case {
        const char *text;
        qint64 count;
    };
    // Counts are rounded half to even (2.5 gives 2, 3.5 gives 4, and " 2.6 " gives 3 after
    // trimming). Zero, negative, blank and non-numeric text give 0. 2147483647 is the largest
    // count kept, and one more gives 0.
    const Case cases[] = {{"3", 3},  {" 2.6 ", 3}, {"2.5", 2}, {"3.5", 4}, {"0.4", 0}, {"0", 0},
                          {"-2", 0}, {"", 0},      {"x", 0},   {"2147483647", 2147483647}, {"2147483648", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(tableCount(QString::fromLatin1(c.text)), c.count) << c.text;
}

TEST_F(TextInsertsTest, TableDialogChecksRowsFirstAndInsertsTheTable)
{
    ui->onModal(QStringLiteral("InsertTableDlg"), [this](QDialog *d) {
        auto *dialog = static_cast<InsertTableDlg *>(d);
        dialog->Rows->setText(QStringLiteral("0"));
        dialog->Cols->setText(QStringLiteral("x"));
        dialog->OkCmd_Click();
        // The rows are checked first: with rows "0" and columns "x", only the rows message
        // appears.
        EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Please specify a positive long for the number of table rows.")});
        dialog->Rows->setText(QStringLiteral("2.6"));
        // Rows "2.6" now pass as 3, so the columns "x" are refused next.
        dialog->OkCmd_Click();
        EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Please specify a positive long for the number of table columns."));
        dialog->Cols->setText(QStringLiteral("2"));
        dialog->TableAttrs->clear(); // keeps the component's own attributes
        dialog->TableCaption->setText(QStringLiteral("Prices & <b>"));
        dialog->OkCmd_Click();
        return dialog->result();
    });
    // Opens the table dialog through the first table submenu entry.
    form.TableSub[0]->trigger();
    const QString h = html();
    // Three rows of two columns: 3 "<TR>" and 6 "<TD", with the caption escaped.
    EXPECT_EQ(h.count(QStringLiteral("<TR>")), 3) << h.toStdString();
    EXPECT_EQ(h.count(QStringLiteral("<TD")), 6);
    EXPECT_TRUE(h.contains(QStringLiteral("cellPadding=1")));
    EXPECT_TRUE(h.contains(QStringLiteral("Prices &amp; &lt;b&gt;")));
}

TEST_F(TextInsertsTest, PlayOptionsDialogAnswers)
{
    frm_video dialog;
    dialog.pannello->setChecked(false);
    dialog.OKButton_Click();
    // Neither starting automatically nor the control panel is chosen, so OK is refused and
    // bConferma stays false.
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Select 'Start Automatically', 'Control Panel' or both.")});
    EXPECT_FALSE(bConferma);
    dialog.ripeti->setChecked(true);
    dialog.OKButton_Click();
    EXPECT_EQ(ui->boxTexts().size(), 2); // looping alone is not enough
    dialog.avvia->setChecked(true);
    dialog.OKButton_Click();
    EXPECT_TRUE(bConferma);
    // Each result is a space followed by 0 or 1.
    EXPECT_EQ((QStringList{sRisultato, sRisultato2, sRisultato3}), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 0"), QStringLiteral(" 1")}));
}

TEST_F(TextInsertsTest, OwnHtmlAndCartButtonGoThroughTheirHooks)
{
    int shown = 0;
    form.showExternalHtml = [&] { ++shown; };
    // The two hooks add 1 and 10, so a total of 11 shows each ran exactly once.
    form.showPayPal = [&] { shown += 10; };
    form.mnu_external_html->trigger();
    form.mnu_ecommerce->trigger();
    EXPECT_EQ(shown, 11);
}

} // namespace
