/*
 * Tests frm_collegamento, the page picker, against a temporary drive. The fixture creates the
 * install folder and a Shop site folder, points sPercorsoSito at it, and replaces the end-program
 * hook for the length of the test. A test writes the mode into sRisultato before it constructs the
 * picker. Construction lists the site folder, and confirming writes the chosen file name back into
 * sRisultato and sets bConferma. The tests cover which files each mode lists, the filter, the
 * tidying done while listing, every way out, and help launched through the fake shell.
 */
#include "common/shared_state.h"
#include "common/startup.h"
#include "editor/main_form.h"
#include "links/frm_collegamento.h"
#include "platform/files/win_files.h"
#include "support/fake_shell.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace veld;

namespace {

// Members are built in the order declared, so the drive, the scripted UI and the fake shell exist
// before MainForm is built.
class PagePickerTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    MainForm form;
    // Every site file sits under this folder; put and exists take names relative to it.
    const QString site = Install_Root + QStringLiteral("Shop\\");

    PagePickerTest()
    {
        drive.createSettingsKey();
        // The end-program hook is a no-op during the test and is reset to empty in the destructor.
        setEndProgramHook([] {});
        // Folders are created outermost first, down to the site itself.
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        files::makeFolder(site);
        // The picker lists whatever folder sPercorsoSito names.
        sPercorsoSito = site;
        form.Titolo->setText(QStringLiteral("Shop"));
    }
    ~PagePickerTest() override { setEndProgramHook({}); }

    // The default content is an empty HTML page, enough for a file to be listed.
    void put(const QString &name, const QString &text = QStringLiteral("<HTML><BODY></BODY></HTML>"))
    {
        drive.putText(site + name, text);
    }
    bool exists(const QString &name) const { return files::fileExists(site + name); }

    // The labels include the empty rows the filter leaves, so tests can count them.
    static QStringList rows(const frm_collegamento &picker)
    {
        QStringList labels;
        for (int i = 0; i < picker.Elenco->count(); ++i)
            labels << picker.Elenco->item(i)->text();
        return labels;
    }
    // Opens a picker in the mode, chooses the row with the label and confirms.
    QString choose(const QString &mode, const QString &label)
    {
        // The mode must be in sRisultato before construction, because the picker reads it while
        // listing.
        sRisultato = mode;
        frm_collegamento picker;
        // The label must match exactly, double spaces included. A missing row fails the test and
        // returns an empty name.
        const auto found = picker.Elenco->findItems(label, Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << "no row " << label.toStdString();
            return {};
        }
        picker.Elenco->setCurrentItem(found.first());
        picker.OKButton_Click();
        EXPECT_TRUE(bConferma);
        // After OK, sRisultato holds the file behind the chosen row instead of the mode.
        return sRisultato;
    }
};

// The home row has two spaces before the semicolon and one after, unlike the page rows, which have
// two on each side.
const QString kHome = QStringLiteral("HOME PAGE  ; [index]");

TEST_F(PagePickerTest, NewWebsiteOffersItsHomePageSelected)
{
    // The folder holds the home page in both spellings and a "_§_" card; only one home row should
    // be listed.
    put(QString::fromUtf8("çindex.htm"));
    put(QStringLiteral("index.htm"));
    put(QString::fromUtf8("_§_1_card.htm"));
    sRisultato = QStringLiteral("VAI");
    frm_collegamento picker;
    EXPECT_EQ(rows(picker), QStringList{kHome});
    // Row 0 starts selected, so OK alone chooses the home page.
    EXPECT_EQ(picker.Elenco->currentRow(), 0);
    EXPECT_FALSE(picker.chkExternalLink->isVisibleTo(&picker));
    picker.OKButton_Click();
    EXPECT_TRUE(bConferma);
    // In "VAI" mode the home row returns the "ç" file.
    EXPECT_EQ(sRisultato, QString::fromUtf8("çindex.htm"));

    // In "COLLEGA" mode the same row returns "index.htm", the name a link points at.
    EXPECT_EQ(choose(QStringLiteral("COLLEGA"), kHome), QStringLiteral("index.htm"));
    sRisultato = QStringLiteral("COLLEGA");
    frm_collegamento linking;
    // The External Link box shows only in "COLLEGA" mode of the two modes tried.
    EXPECT_TRUE(linking.chkExternalLink->isVisibleTo(&linking));
}

// The initial letters can be typed as soon as the picker opens.
TEST_F(PagePickerTest, FilterTakesTypingAtOnce)
{
    put(QString::fromUtf8("çindex.htm"));
    put(QStringLiteral("Products.htm"));
    sRisultato = QStringLiteral("VAI");
    frm_collegamento picker;
    picker.show();
    // The focus widget must exist on opening, so the typed letters land in the filter box without
    // a click.
    QWidget *focus = picker.focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, QStringLiteral("H"));
    EXPECT_EQ(picker.Text1->text(), QStringLiteral("H"));
}

// pagePickerRows is fed the name list directly, with no disk, so only the mapping from names to
// rows is tested.
TEST_F(PagePickerTest, EachModeListsItsKindsOfFile)
{
    const QStringList folder{
        QString::fromUtf8("çindex.htm"),       QStringLiteral("index.htm"),
        QString::fromUtf8("§_4_Products.htm"), QStringLiteral("_4_Products.htm"),
        QString::fromUtf8("§_2_Holidays.htm"), QString::fromUtf8("§_y_Outside.htm"),
        QString::fromUtf8("§_0_MEMBERS.htm"),  QString::fromUtf8("§_x_Offer.htm"),
        QString::fromUtf8("§_elenco.vant"),    QString::fromUtf8("_§_5_Shop_card.htm"),
        QStringLiteral("Report.doc"),          QStringLiteral("Price.Pdf"),
    };
    // §_4_ names become "[page]", §_2_ "[photo-show]" and §_y_ "[external web page]". Names
    // without "§", the §_x_ page, the card and the .vant file give no row.
    const QStringList pages{kHome, QStringLiteral("Products  ;  [page]"),
                            QStringLiteral("Holidays  ;  [photo-show]"),
                            QStringLiteral("Outside  ;  [external web page]")};
    const QStringList documents{QStringLiteral("Report  ;  [Word page]"),
                                QStringLiteral("Price  ;  [Acrobat page]")};
    auto labels = [&](const QString &mode) {
        QStringList out;
        for (const PickerRow &row : pagePickerRows(folder, QString(), mode))
            out << row.label;
        return out;
    };
    // "VAI" adds the §_0_ page as "[protected page]" and lists no documents.
    EXPECT_EQ(labels(QStringLiteral("VAI")), pages + QStringList{QStringLiteral("MEMBERS  ;  [protected page]")});
    // An unknown mode lists the same rows as "VAI".
    EXPECT_EQ(labels(QStringLiteral("other")), labels(QStringLiteral("VAI")));
    // "COLLEGA" and "CANCELLAZIONE" add the .doc and .Pdf files and leave out the protected page.
    // The rows are compared sorted, because only the set is fixed here.
    for (const char *mode : {"COLLEGA", "CANCELLAZIONE"}) {
        QStringList got = labels(QLatin1String(mode));
        got.sort();
        QStringList want = pages + documents;
        want.sort();
        EXPECT_EQ(got, want) << mode;
    }

    // The files are now written to the site, so the real picker can find them.
    for (const QString &name : folder)
        put(name);
    // "VAI" and "CANCELLAZIONE" return the "§" name.
    EXPECT_EQ(choose(QStringLiteral("VAI"), QStringLiteral("Products  ;  [page]")), QString::fromUtf8("§_4_Products.htm"));
    EXPECT_EQ(choose(QStringLiteral("CANCELLAZIONE"), QStringLiteral("Products  ;  [page]")),
              QString::fromUtf8("§_4_Products.htm"));
    // "COLLEGA" returns the page name without "§", while a document comes back with its own
    // extension.
    EXPECT_EQ(choose(QStringLiteral("COLLEGA"), QStringLiteral("Products  ;  [page]")), QStringLiteral("_4_Products.htm"));
    EXPECT_EQ(choose(QStringLiteral("COLLEGA"), QStringLiteral("Report  ;  [Word page]")), QStringLiteral("Report.doc"));
    EXPECT_EQ(choose(QStringLiteral("CANCELLAZIONE"), QStringLiteral("Price  ;  [Acrobat page]")),
              QStringLiteral("Price.Pdf"));
}

TEST_F(PagePickerTest, FilterKeepsMatchingPagesAndLeavesEmptyRowsBelow)
{
    for (const char *name : {"çindex.htm", "§_4_Products.htm", "§_4_prices.htm", "§_4_Gallery.htm", "Report.doc"})
        put(QString::fromUtf8(name));
    sRisultato = QStringLiteral("COLLEGA");
    frm_collegamento picker;
    // Five rows: the home page, three pages and the Word document.
    ASSERT_EQ(picker.Elenco->count(), 5);
    // Filtering with "p" keeps the list at five rows: the three matches first, then two empty rows
    // at the bottom.
    picker.Text1->setText(QStringLiteral("p"));
    // Rows in the folder's order: "R" before the marked pages.
    EXPECT_EQ(rows(picker), (QStringList{QStringLiteral("Report  ;  [Word page]"), QStringLiteral("prices  ;  [page]"),
                                         QStringLiteral("Products  ;  [page]"), QString(), QString()}));
    // Row 4 is one of the empty rows. OK on it warns, clears sRisultato and leaves the dialog
    // result at 0.
    picker.Elenco->setCurrentRow(4);
    picker.OKButton_Click();
    EXPECT_EQ(ui->boxTexts(), QStringList{QStringLiteral("Select a page!")});
    EXPECT_EQ(sRisultato, QString());
    EXPECT_TRUE(picker.result() == 0);

    // Clearing the filter brings the full list back with no empty rows.
    picker.Text1->clear();
    EXPECT_TRUE(rows(picker).contains(kHome));
    EXPECT_FALSE(rows(picker).contains(QString()));
}

TEST_F(PagePickerTest, ListingTidiesLogFilesAndAnUnusedBlankPage)
{
    put(QString::fromUtf8("çindex.htm"));
    // The blank page exists in both spellings, and nothing links it or shows it.
    put(QString::fromUtf8("§_1_vuota.htm"));
    put(QStringLiteral("_1_vuota.htm"));
    put(QStringLiteral("media\\video\\WS_FTP.LOG"), QStringLiteral("log"));
    put(QStringLiteral("media\\video\\clip.avi"), QStringLiteral("clip"));
    sRisultato = QStringLiteral("VAI");
    frm_collegamento picker;
    // Only the home page is listed after the blank page is gone.
    EXPECT_EQ(rows(picker), QStringList{kHome});
    EXPECT_FALSE(exists(QString::fromUtf8("§_1_vuota.htm")));
    EXPECT_FALSE(exists(QStringLiteral("_1_vuota.htm")));
    // The WS_FTP.LOG file under media\video is deleted while listing, but the other file in that
    // folder stays.
    EXPECT_FALSE(exists(QStringLiteral("media\\video\\WS_FTP.LOG")));
    EXPECT_TRUE(exists(QStringLiteral("media\\video\\clip.avi")));
}

TEST_F(PagePickerTest, BlankPageStaysWhileAnImportedPageShowsIt)
{
    put(QString::fromUtf8("çindex.htm"));
    // Imported pages keep the extension they came with.
    for (const QString &imported : {QString::fromUtf8("§_y_Outside.htm"), QString::fromUtf8("§_y_Outside.html"),
                                    QString::fromUtf8("§_y_Outside.HTML")}) {
        SCOPED_TRACE(imported.toStdString());
        put(QString::fromUtf8("§_1_vuota.htm"));
        put(QStringLiteral("_1_vuota.htm"));
        // The imported page shows the blank page through an IFRAME whose src is the full path,
        // which keeps the blank page in use.
        put(imported, QString::fromUtf8("<HTML><BODY><IFRAME src=\"") + site
                          + QString::fromUtf8("§_1_vuota.htm\"></IFRAME></BODY></HTML>"));
        sRisultato = QStringLiteral("VAI");
        frm_collegamento picker;
        EXPECT_TRUE(exists(QString::fromUtf8("§_1_vuota.htm")));
        EXPECT_TRUE(exists(QStringLiteral("_1_vuota.htm")));
        // The imported page is listed before the home row, while the blank page itself gets no
        // row.
        EXPECT_EQ(rows(picker), (QStringList{QStringLiteral("Outside  ;  [external web page]"), kHome}));
        // Each imported file is deleted after its round, so every round starts with just one.
        files::deleteFile(site + imported);
    }
}

// Delete Page: no page stands chosen when the list opens, so Enter deletes nothing.
TEST_F(PagePickerTest, DeletionStartsWithNoPageChosen)
{
    put(QString::fromUtf8("çindex.htm"));
    put(QString::fromUtf8("§_4_Products.htm"));
    // In "CANCELLAZIONE" mode nothing may be preselected; bConferma starts false so any
    // confirmation shows up.
    sRisultato = QStringLiteral("CANCELLAZIONE");
    bConferma = false;
    frm_collegamento picker;
    picker.show();
    // The window must be exposed before focus and key events are meaningful.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.Elenco->selectedItems().size(), 0);
    // Enter goes to whichever widget has focus, or to the dialog itself if none does.
    QTest::keyClick(picker.focusWidget() ? picker.focusWidget() : &picker, Qt::Key_Return);
    EXPECT_FALSE(bConferma);
    // If Enter confirmed a page, the message prints which one it chose.
    ASSERT_FALSE(ui->boxTexts().isEmpty()) << "Enter chose a page: " << sRisultato.toStdString();
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Select a page!"));

    // The user's own choice goes through.
    QTest::mouseClick(picker.Elenco->viewport(), Qt::LeftButton, {},
                      picker.Elenco->visualItemRect(picker.Elenco->item(0)).center());
    // After the user clicks row 0, Enter on the list confirms it.
    QTest::keyClick(picker.Elenco, Qt::Key_Return);
    EXPECT_TRUE(bConferma);
    // The result is the file name Elenco_Reale holds for row 0, not the label.
    EXPECT_EQ(sRisultato, picker.Elenco_Reale.value(0));
}

TEST_F(PagePickerTest, NotLinkedListingOffersOnlyPagesNoOtherPageLinks)
{
    const QString Q = QStringLiteral("\"");
    put(QString::fromUtf8("çindex.htm"));
    // index.htm links "_4_Products.htm", so Products counts as linked.
    put(QStringLiteral("index.htm"), QStringLiteral("<A href=") + Q + QStringLiteral("_4_Products.htm") + Q + QStringLiteral(">x</A>"));
    put(QString::fromUtf8("§_4_Products.htm"));
    put(QStringLiteral("_4_Products.htm"));
    put(QString::fromUtf8("§_4_Lonely.htm"));
    put(QStringLiteral("_4_Lonely.htm"));
    put(QString::fromUtf8("§_x_Offer.htm"));
    put(QStringLiteral("_x_Offer.htm"));
    put(QString::fromUtf8("§_0_MEMBERS.htm"));
    put(QStringLiteral("_0_MEMBERS.htm"));
    sRisultato = QStringLiteral("VAI");
    frm_collegamento picker;
    // The box is ticked and its click handler is also called, since setChecked runs no handler
    // here.
    picker.chkNonLincati->setChecked(true);
    picker.chkNonLincati_Click();
    QStringList shown = rows(picker);
    shown.removeAll(QString());
    // Only Lonely and Offer remain. The home page, Products (linked from index.htm) and the
    // protected MEMBERS page are dropped.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Lonely  ;  [page]"), QStringLiteral("Offer  ;  [page]")}));
    // The listing also leaves form.lstLink filled.
    EXPECT_FALSE(form.lstLink.items().isEmpty());

    picker.chkNonLincati->setChecked(false);
    picker.chkNonLincati_Click();
    // Unticking brings the home row back.
    EXPECT_TRUE(rows(picker).contains(kHome));
}

TEST_F(PagePickerTest, WaysOutFollowTheClosingRule)
{
    put(QString::fromUtf8("çindex.htm"));
    enum Way { Cancel, Esc, CloseBox, External };
    const struct {
        const char *mode;
        Way way;
        // secondKept says whether sRisultato2 must still be "kept" afterwards.
        const char *left; // sRisultato afterwards
        bool secondKept;
    } cases[] = {
        {"COLLEGA", Cancel, "", false},    {"COLLEGA", Esc, "COLLEGA", true},
        {"VAI", Esc, "", false},           {"COLLEGA", CloseBox, "", false},
        {"COLLEGA", External, "", false},
    };
    for (const auto &c : cases) {
        sRisultato = QLatin1String(c.mode);
        // Both shared values and bConferma are reset for every row, so each case shows its own
        // effect.
        sRisultato2 = QStringLiteral("kept");
        bConferma = true;
        frm_collegamento picker;
        switch (c.way) {
        case Cancel: picker.CancelButton_Click(); break;
        case Esc: picker.Form_KeyDown(27); break;
        // The close box needs a shown window, hence show before close.
        case CloseBox: picker.show(); picker.close(); break;
        // External calls the click handler without ticking the box, and still ends the picker
        // unconfirmed.
        case External: picker.chkExternalLink_Click(); break;
        }
        // No way out in the table confirms.
        EXPECT_FALSE(bConferma) << c.mode << c.way;
        EXPECT_EQ(sRisultato, QLatin1String(c.left)) << c.mode << c.way;
        EXPECT_EQ(sRisultato2 == QStringLiteral("kept"), c.secondKept) << c.mode << c.way;
    }
}

TEST_F(PagePickerTest, HelpFollowsTheCaption)
{
    put(QString::fromUtf8("çindex.htm"));
    // The fake shell reports the network as up, so help is launched through it.
    shell->networkAlive = true;
    // The help each picker shows by F1 and by "?", under its caption.
    struct Case {
        bool popup;
        const char *caption;
        // A null page means the caption has no help, and no launch may occur.
        const char *page; // nullptr: no help under this caption
    };
    const Case cases[] = {
        {false, "List of the Pages", "_6_Pag Go to Pag.htm"},
        {false, "Link to Page", "_6_Link Crea.htm"},
        {true, "Link to Popup", "_6_Link Crea.htm"},
        {false, "Some Other Caption", nullptr},
    };
    for (const Case &c : cases) {
        sRisultato = QStringLiteral("COLLEGA");
        // The popup variant is held through the base pointer, so both kinds share the checks.
        std::unique_ptr<frm_collegamento> picker = c.popup ? std::make_unique<frm_collegamento_popup>()
                                                           : std::make_unique<frm_collegamento>();
        // The caption is set after construction, so the help is chosen by the caption at the time
        // of the key press.
        picker->setWindowTitle(QString::fromLatin1(c.caption));
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        // Launches are counted before the keys, and only this round's new ones are checked.
        const qsizetype before = shell->started.size();
        QTest::keyClick(picker.get(), Qt::Key_F1);
        QTest::mouseClick(picker->cmdHelp, Qt::LeftButton);
        const auto started = shell->started.mid(before);
        if (!c.page) {
            EXPECT_TRUE(started.isEmpty()) << c.caption;
            continue;
        }
        // F1 and the "?" button, cmdHelp, must each start exactly one launch.
        ASSERT_EQ(started.size(), 2) << c.caption << ": F1 and \"?\" each show the help once";
        for (const auto &start : started) {
            const QString line = start.arguments.join(QLatin1Char(' '));
            // Each launch names the page under "/_HELP/" and a window caption of "Help - "
            // followed by the picker caption.
            EXPECT_TRUE(line.contains(QStringLiteral("/_HELP/") + QString::fromLatin1(c.page))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("/CAPTION:Help - ") + QString::fromLatin1(c.caption)))
                << line.toStdString();
        }
    }
}

} // namespace
