/*
 * Exercises the menu builder dialog frmMenuOrizzont and the sub-item dialog frmVoceMenu through
 * MenuBuilderFixture, whose ui object records message boxes and answers modal dialogs and
 * choosers, while drive, site and img name the files the builder touches. Each test calls the
 * dialogs' handlers directly, in the order a user would reach them (Form_Load, then edits, then
 * OKButton_Click), and checks the boxes shown, the widgets' state and the files. Many tests take
 * snapshot() before and after to show that a refused or failed build leaves every file byte for
 * byte as it was. The last test checks menuButtonHeight alone, without the fixture.
 */
#include "menu_builder_fixture.h"

#include "common/editor_html.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "support/small_disk.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace veld;


namespace {

// Empty subclass: it gives the tests their own suite name and keeps the fixture's setup unchanged.
class MenuBuilderTest : public test::MenuBuilderFixture {};

// Collects the texts of a list widget in row order, so list contents can be compared with a
// QStringList in one EXPECT_EQ; an empty list gives an empty QStringList.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

TEST_F(MenuBuilderTest, CreateModeStartsFromTheDefaults)
{
    frmMenuOrizzont menu;
    // With bManag false, Form_Load starts from the defaults checked below and reads no earlier
    // menu.
    menu.bManag = false;
    menu.Form_Load();
    EXPECT_EQ(menu.txtVoce[0]->text(), QStringLiteral("Home"));
    // Only the first of the eight caption boxes gets a default; columns 1 to 7 start blank.
    for (int n = 1; n < 8; ++n)
        EXPECT_TRUE(menu.txtVoce[n]->text().isEmpty());
    EXPECT_EQ(menu.txtHeight->text(), QStringLiteral("20"));
    EXPECT_EQ(menu.txtFontName->text() + u'|' + menu.txtFontSize->text() + u'|' + menu.txtFontStile->text(),
              QStringLiteral("Verdana|11|Regular"));
    // One expected colour per slot, in slot index order; the << s in the loop names the slot that
    // fails.
    const QStringList html = {QStringLiteral("#7F7F7F"), QStringLiteral("#BFBFBF"), QStringLiteral("#FFFFFF"),
                              QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), QStringLiteral("#FFFFFF")};
    for (int s = 0; s < frmMenuOrizzont::SlotCount; ++s)
        EXPECT_EQ(menu.txtColour[s]->text(), html[s]) << s;
    // Column 0 has its link controls hidden until a refusal or a sub-item change shows them.
    EXPECT_FALSE(menu.Collega[0]->isVisibleTo(&menu));
    EXPECT_FALSE(menu.txtLink[0]->isVisibleTo(&menu));
}

TEST_F(MenuBuilderTest, RefusedOkSaysWhyAndWritesNothing)
{
    // Each case starts from the same prepared dialog, makes one change and expects OK to be
    // refused with its message, with focus moved to the expected place.
    const struct {
        const char *what;
        std::function<void(frmMenuOrizzont &)> set;
        QString message;
        int focusColumn; // caption box of the column, -1: the "< Link" of column 0, -2: none
    } cases[] = {
        {"no first caption", [](frmMenuOrizzont &m) { m.txtVoce[0]->clear(); }, QStringLiteral("Insert all required data"), 0},
        {"a gap between captions", [](frmMenuOrizzont &m) {
             // Filling columns 1 and 3 leaves column 2 blank between them, so the refusal puts
             // focus on column 2.
             m.txtVoce[1]->setText(QStringLiteral("Shop"));
             m.txtVoce[3]->setText(QStringLiteral("Info"));
         }, QStringLiteral("Insert all required data"), 2},
        {"a caption ending in a blank", [](frmMenuOrizzont &m) { m.txtVoce[1]->setText(QStringLiteral("Shop ")); },
         QStringLiteral("Cancel the space after the name"), 1},
        {"no pictures", [](frmMenuOrizzont &m) { m.Check1->setChecked(false); }, QStringLiteral("Select the Button Images"), -2},
        {"a button without page", [](frmMenuOrizzont &) {}, QStringLiteral("Insert the Link of the button"), -1},
        {"sub-items without caption", [](frmMenuOrizzont &m) {
             // Column 0 gets a page first so the link check passes and the sub-item check is
             // reached; the list box and List[4] are filled together so they stay the same length.
             m.txtLink[0]->setText(QStringLiteral("index"));
             m.txtLinkNascosto[0]->setText(QStringLiteral("index.htm"));
             m.lstSottoVoce[4]->addItem(QStringLiteral("Books"));
             m.List[4] << QStringLiteral("_4_Books.htm");
         }, QStringLiteral("Insert the menu button name"), 4},
        {"a height below 20", [](frmMenuOrizzont &m) {
             // The page is filled again so the height check is the first to fail.
             m.txtLink[0]->setText(QStringLiteral("index"));
             m.txtLinkNascosto[0]->setText(QStringLiteral("index.htm"));
             // 19 is one under the 20-pixel minimum.
             m.txtHeight->setText(QStringLiteral("19"));
         }, QStringLiteral("Choose the Button height 20 pixels at least"), -2},
        {"a height that is no number", [](frmMenuOrizzont &m) {
             m.txtLink[0]->setText(QStringLiteral("index"));
             m.txtLinkNascosto[0]->setText(QStringLiteral("index.htm"));
             // A height that is not a number gets the same message as one that is too low.
             m.txtHeight->setText(QStringLiteral("abc"));
         }, QStringLiteral("Choose the Button height 20 pixels at least"), -2},
    };
    // An earlier menu: every refusal leaves it as it was.
    MenuSettings earlier = test::threeButtonMenu();
    // An earlier menu on disk gives the refusals existing files that must stay as they are.
    writeMenuFiles(site, earlier, 24);
    // Taken once: every case compares with it, so a write by any case shows up in that case and in
    // every case after it.
    const auto before = snapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        frmMenuOrizzont menu;
        // Shown so that isVisible and focusWidget mean something: a refused OK must leave the
        // dialog open.
        menu.show();
        menu.Form_Load();
        // Check1 checked lets the cases pass the picture check; the "no pictures" case unchecks it
        // again.
        menu.Check1->setChecked(true);
        menu.Check1_Click();
        c.set(menu);
        // Counted before OK so the assertion proves that exactly one box was added.
        const int boxes = int(ui->boxes().size());
        menu.OKButton_Click();
        ASSERT_EQ(ui->boxes().size(), boxes + 1);
        EXPECT_TRUE(ui->boxes().last().text.contains(c.message)) << ui->boxes().last().text.toStdString();
        EXPECT_TRUE(menu.isVisible());
        // A column of 0 or more means its caption box has focus; -1 means the link controls of
        // column 0 were revealed; -2 checks neither.
        if (c.focusColumn >= 0) {
            EXPECT_EQ(menu.focusWidget(), menu.txtVoce[c.focusColumn]);
        }
        if (c.focusColumn == -1) {
            EXPECT_TRUE(menu.Collega[0]->isVisibleTo(&menu));
            EXPECT_TRUE(menu.txtLink[0]->isVisibleTo(&menu));
        }
        // The whole site, images included, must be unchanged after the refusal.
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(MenuBuilderTest, ItemDialogAsksForCaptionAndPage)
{
    const struct {
        QString caption;
        QString message;
    } refused[] = {
        {QStringLiteral("ab"), QStringLiteral("Choose a name with at least 3 characters and maximum 63")},
        {QString(64, u'a'), QStringLiteral("Choose a name with at least 3 characters and maximum 63")},
        {QStringLiteral("Books "), QStringLiteral(" or Cancel the space after the name")},
    };
    // A fresh dialog per case with only the caption typed; the caption message is expected
    // whatever the rest holds.
    for (const auto &c : refused) {
        frmVoceMenu item;
        item.txtVoceMenu->setText(c.caption);
        item.cmdOk_Click();
        ASSERT_FALSE(ui->boxes().isEmpty());
        EXPECT_TRUE(ui->boxes().last().text.contains(c.message)) << c.caption.toStdString();
    }
    // 63 characters is the upper bound and still accepted: "ab" (2) and 64 characters are the
    // refused neighbours.
    EXPECT_TRUE(menuItemCaptionProblem(QString(63, u'a')).isEmpty());

    // No page: said so, and the typed caption stays.
    sRisultato2.clear();
    frmVoceMenu item;
    item.Form_Load();
    item.show();
    item.txtVoceMenu->setText(QStringLiteral("My books"));
    item.cmdOk_Click();
    // The whole text is compared, so no other message may be added to it.
    EXPECT_EQ(ui->boxes().last().text, QStringLiteral("Insert all required data"));
    EXPECT_TRUE(item.isVisible());
    // A refusal keeps the typed caption, so the user does not type it again.
    EXPECT_EQ(item.txtVoceMenu->text(), QStringLiteral("My books"));
    // A page chosen: the answer.
    willPickPage(QStringLiteral("Books"));
    item.Collega_Click();
    // The box shows the page name "Books", while sLinkMenu below receives the file name
    // "_4_Books.htm".
    EXPECT_EQ(item.txtLinkMenu->text(), QStringLiteral("Books"));
    item.txtVoceMenu->setText(QStringLiteral("My books"));
    item.cmdOk_Click();
    // bConferma is set only by an accepted OK.
    EXPECT_TRUE(bConferma);
    EXPECT_EQ(item.sVoceMenu, QStringLiteral("My books"));
    EXPECT_EQ(item.sLinkMenu, QStringLiteral("_4_Books.htm"));

    // F1 shows the menu's help.
    shell->networkAlive = true;
    frmVoceMenu help;
    help.show();
    QTest::keyClick(&help, Qt::Key_F1);
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_TRUE(shell->started.last().arguments.join(u' ').contains(QStringLiteral("_6_Ins Menu.htm")));
}

TEST_F(MenuBuilderTest, SubItemListsStayInStep)
{
    frmMenuOrizzont menu;
    menu.Form_Load();
    // Column 1 gets a page of its own and a visible link box, so the lines after the sub-items can
    // show both being taken away.
    menu.txtLink[1]->setText(QStringLiteral("Books"));
    menu.txtLinkNascosto[1]->setText(QStringLiteral("_4_Books.htm"));
    menu.txtLink[1]->setVisible(true);
    addSubItem(menu, 1, QStringLiteral("Books"), QStringLiteral("Books"));
    addSubItem(menu, 1, QStringLiteral("Music"), QStringLiteral("Music"));
    // A sub-item takes the button's own page away.
    EXPECT_TRUE(menu.txtLinkNascosto[1]->text().isEmpty());
    EXPECT_FALSE(menu.txtLink[1]->isVisibleTo(&menu));
    // Double click without a selection does nothing; with one it edits that sub-item.
    menu.lstSottoVoce[1]->clearSelection();
    const int modals = int(ui->modals().size());
    menu.lstSottoVoce_DblClick(1);
    EXPECT_EQ(ui->modals().size(), modals);
    // Selecting a row is what enables the remove button.
    menu.lstSottoVoce[1]->item(1)->setSelected(true);
    EXPECT_TRUE(menu.cmdRemove[1]->isEnabled());
    // The handler stands in for the modal dialog: it finds the selected sub-item already filled
    // in, changes only the caption and returns the dialog's result.
    ui->onModal(QStringLiteral("frmVoceMenu"), [](QDialog *d) {
        auto *item = static_cast<frmVoceMenu *>(d);
        EXPECT_EQ(item->txtVoceMenu->text(), QStringLiteral("Music"));
        EXPECT_EQ(item->txtLinkMenu->text(), QStringLiteral("Music"));
        item->txtVoceMenu->setText(QStringLiteral("Music players"));
        item->cmdOk_Click();
        return item->result();
    });
    menu.lstSottoVoce_DblClick(1);
    // The caption changes while the page file stays "_4_Music.htm", and the row order matches in
    // both lists.
    EXPECT_EQ(items(menu.lstSottoVoce[1]), (QStringList{QStringLiteral("Books"), QStringLiteral("Music players")}));
    EXPECT_EQ(menu.List[1], (QStringList{QStringLiteral("_4_Books.htm"), QStringLiteral("_4_Music.htm")}));
    // Cancelled: unchanged.
    ui->onModal(QStringLiteral("frmVoceMenu"), [](QDialog *d) {
        static_cast<frmVoceMenu *>(d)->cmdCancel_Click();
        return int(QDialog::Rejected);
    });
    menu.cmdAdd_Click(1);
    EXPECT_EQ(menu.List[1].size(), 2);
    // Row 0 alone is selected, so the remove must take "Books" out of the list box and its page
    // out of List.
    menu.lstSottoVoce[1]->item(0)->setSelected(true);
    menu.lstSottoVoce[1]->item(1)->setSelected(false);
    menu.cmdRemove_Click(1);
    EXPECT_EQ(items(menu.lstSottoVoce[1]), QStringList{QStringLiteral("Music players")});
    EXPECT_EQ(menu.List[1], QStringList{QStringLiteral("_4_Music.htm")});
    // With the selected row gone, nothing is selected and the remove button is disabled again.
    EXPECT_FALSE(menu.cmdRemove[1]->isEnabled());
}

TEST_F(MenuBuilderTest, TransparencyAndBlack)
{
    frmMenuOrizzont menu;
    menu.Form_Load();
    // Making Normal transparent empties its colour text and disables its chooser; Dividers is then
    // forced transparent and locked.
    menu.chkTrasp[frmMenuOrizzont::Normal]->setChecked(true);
    menu.chkTrasp_Click(frmMenuOrizzont::Normal);
    EXPECT_EQ(menu.backColor[frmMenuOrizzont::Normal], kTransparentBox);
    EXPECT_TRUE(menu.txtColour[frmMenuOrizzont::Normal]->text().isEmpty());
    EXPECT_FALSE(menu.cmdColour[frmMenuOrizzont::Normal]->isEnabled());
    EXPECT_TRUE(menu.chkTrasp[frmMenuOrizzont::Dividers]->isChecked());
    EXPECT_FALSE(menu.chkTrasp[frmMenuOrizzont::Dividers]->isEnabled());
    // Unchecking brings back the colour shown before, in both text boxes, and unlocks Dividers
    // while leaving it checked.
    menu.chkTrasp[frmMenuOrizzont::Normal]->setChecked(false);
    menu.chkTrasp_Click(frmMenuOrizzont::Normal);
    EXPECT_EQ(menu.txtColour[frmMenuOrizzont::Normal]->text(), QStringLiteral("#BFBFBF"));
    EXPECT_EQ(menu.txtColourCB[frmMenuOrizzont::Normal]->text(), QStringLiteral("12566463"));
    EXPECT_TRUE(menu.chkTrasp[frmMenuOrizzont::Dividers]->isChecked());
    EXPECT_TRUE(menu.chkTrasp[frmMenuOrizzont::Dividers]->isEnabled());
    // Black for the menu colour is "#000000" in the dialog and in the style sheet.
    ui->answerColor(QColor(Qt::black));
    menu.cmdColour_Click(frmMenuOrizzont::Normal);
    EXPECT_EQ(menu.txtColour[frmMenuOrizzont::Normal]->text(), QStringLiteral("#000000"));
    EXPECT_EQ(menu.backColor[frmMenuOrizzont::Normal], 0);
    // The template style sheet is read from the source tree and filled from the dialog's current
    // settings.
    const QString css = QString::fromLatin1(test::sourceFile(QStringLiteral("data/Vantomar/Vantomar_System/media/img/vant.css")));
    EXPECT_TRUE(fillVantCss(css, menu.settings(), 20).contains(QStringLiteral("BACKGROUND-COLOR: #000000; TEXT-ALIGN: center")));
    // A cancelled chooser changes nothing.
    ui->answerColor(std::nullopt);
    menu.cmdColour_Click(frmMenuOrizzont::TextColor);
    EXPECT_EQ(menu.txtColour[frmMenuOrizzont::TextColor]->text(), QStringLiteral("#FFFFFF"));
}

TEST_F(MenuBuilderTest, AFullDiskLeavesTheMenuFilesThePicturesAndThePageAsTheyWere)
{
    // An earlier menu, and an earlier picture of the name a chosen one takes;
    // the open page as the editor saved it.
    writeMenuFiles(site, test::threeButtonMenu(), 24);
    // An earlier picture under the name the chosen picture will take, so the test can show it is
    // put back byte for byte.
    drive.put(img + QStringLiteral("button.png"), "earlier picture");
    // The page is saved first so the file on disk matches the editor before the build.
    ASSERT_TRUE(Salvataggio_Doc_Cor());
    // A small disk is mounted over the site folder; where it cannot be mounted the case is skipped
    // with the reason.
    const auto disk = test::smallDiskOver(drive.host(site));
    if (!disk->mounted())
        GTEST_SKIP() << "full-disk case skipped: " << disk->why();
    // The build needs five blocks (the three menu files that change, two
    // pictures; the menu files the earlier menu holds as they are stay): the
    // disk fills at once, midway, at the last picture, and once the menu files
    // fit, at the pages that get the menu (they go in with the files, in one
    // change).
    const struct {
        int blocks;
        const char *fullAt; // nullptr: at a page
    } cases[] = {{0, "vant.css"}, {2, "reference.js"}, {4, "button-on.png"}, {11, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fullAt ? c.fullAt : "a page");
        disk->leaveFree(c.blocks * 4096);
        const auto before = snapshot();
        const int boxes = int(ui->boxes().size());
        createDesignedMenu();
        const auto after = snapshot();
        // Same keys means no file added or lost, and no temporary file left behind.
        EXPECT_EQ(after.keys(), before.keys()); // no file more or less, no temporary left
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString(); // byte for byte
        // Exactly one box per failed build, and the list of all boxes is printed when that fails.
        ASSERT_EQ(ui->boxes().size(), boxes + 1) << ui->boxTexts().join(u'|').toStdString();
        const QString told = ui->boxTexts().last();
        // The message names the image folder path plus the file where the disk filled, followed by
        // the "Nothing was changed." line.
        if (c.fullAt)
            EXPECT_EQ(told, QStringLiteral("The menu could not be written: ") + img + QLatin1String(c.fullAt)
                                + QStringLiteral(": The disk is full.\r\nNothing was changed."));
        else
            EXPECT_TRUE(told.startsWith(QStringLiteral("The pages of the Website could not be changed: ") + site)
                        && told.endsWith(QStringLiteral(".htm: The disk is full.\r\nNothing was changed.")))
                << told.toStdString();
        // The page open in the editor got no placeholder.
        QString html;
        // The page in the editor must not keep the menu placeholder after a failed build.
        EXPECT_FALSE(Get_Editor_Html(html).contains(QStringLiteral("cascade-menu.jpg")));
    }
}

// A new menu is put on the open page and from there on every page: with no
// page of the website open the builder does not open, and nothing is written
// (neither menu files that no page would carry nor a message that hides them).
TEST_F(MenuBuilderTest, ANewMenuWithoutAnOpenPageWritesNothing)
{
    // A page outside the website is opened, so no page of the site is open.
    drive.put(QStringLiteral("C:\\elsewhere\\start.htm"), "<HTML><BODY><P>start</P></BODY></HTML>\r\n");
    ASSERT_EQ(form.DHTMLEdit1->LoadDocument(QStringLiteral("C:\\elsewhere\\start.htm")), 0u);
    const auto before = snapshot();
    // Both menu commands that start the builder must refuse in the same way.
    for (void (*command)() : {mnu_crea_menu_Click, Menu_Toolbar_Click}) {
        bool shown = false;
        // If the builder opened, the handler would design and confirm a menu; shown stays false
        // when it does not open.
        ui->onModal(QStringLiteral("frmMenuOrizzont"), [this, &shown](QDialog *d) {
            shown = true;
            auto *menu = static_cast<frmMenuOrizzont *>(d);
            designMenu(*menu);
            menu->OKButton_Click();
            return menu->result();
        });
        const qsizetype boxes = ui->boxes().size();
        command();
        EXPECT_FALSE(shown);
        // Exactly the no-page message is added, with no other box.
        EXPECT_EQ(ui->boxTexts().mid(boxes), QStringList{kNoPageOpenMessage});
        EXPECT_TRUE(snapshot() == before);
    }
}

// The menu's files keep their dates when the builder writes them again with
// the same bytes: Update Website sends what has a new date.
TEST_F(MenuBuilderTest, AManagedMenuLeftAsItWasKeepsItsFilesAndTheirDates)
{
    createDesignedMenu();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    // Every image file is dated ten minutes back (600 seconds), so an unchanged file keeps the old
    // date while a rewritten one gets a new one.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-600);
    QDirIterator it(drive.host(img), QDir::Files);
    QStringList files;
    while (it.hasNext()) {
        files << it.next();
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    // At least eight files means the menu files and the pictures are all among those dated.
    ASSERT_GE(files.size(), 8);
    const auto before = snapshot();

    // OK in the management window with nothing changed.
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [](QDialog *d) {
        auto *menu = static_cast<frmMenuOrizzont *>(d);
        menu->OKButton_Click();
        return menu->result();
    });
    mnu_management_menu_Click();
    ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(snapshot() == before);
    // Dates are compared to the second, as lastModified is read back from the file system.
    for (const QString &file : files)
        EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch()) << file.toStdString();

    // A change goes into the file it changes.
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [](QDialog *d) {
        auto *menu = static_cast<frmMenuOrizzont *>(d);
        menu->txtHeight->setText(QStringLiteral("30"));
        menu->OKButton_Click();
        return menu->result();
    });
    mnu_management_menu_Click();
    EXPECT_GT(QFileInfo(drive.host(img + QStringLiteral("vant.css"))).lastModified().toSecsSinceEpoch(),
              past.toSecsSinceEpoch());
    EXPECT_TRUE(text(img + QStringLiteral("vant.css")).contains(QStringLiteral("30px")));
}

// The open page removed on disk by another program and left removed when the
// save asks: the new menu goes nowhere, so nothing is written (no menu files
// that no page carries, no page made again).
TEST_F(MenuBuilderTest, ANewMenuOnAPageLeftRemovedOnDiskWritesNothing)
{
    const QString open = form.DHTMLEdit1->CurrentDocumentPath();
    files::deleteFile(open);
    const auto before = snapshot();
    const qsizetype boxes = ui->boxes().size();
    // Two No answers refuse whatever the save asks about the removed page.
    ui->answers({mb::No, mb::No});
    createDesignedMenu();
    ASSERT_GT(ui->boxes().size(), boxes);
    // Every box added must be about the removed page, and no other message may appear.
    for (const QString &told : ui->boxTexts().mid(boxes))
        EXPECT_TRUE(told.startsWith(QStringLiteral("This page was removed or renamed on disk"))) << told.toStdString();
    // The page must not be written again after No.
    EXPECT_FALSE(files::exists(open));
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(MenuBuilderTest, NoStyleSheetAsksForAPictureTheWebsiteLacks)
{
    // The first pass makes a menu whose buttons use no pictures; the second manages that menu and
    // turns pictures on.
    for (const bool withoutImages : {true, false}) {
        SCOPED_TRACE(withoutImages ? "Button without images" : "with button pictures");
        ui->onModal(QStringLiteral("frmMenuOrizzont"), [this, withoutImages](QDialog *d) {
            auto *menu = static_cast<frmMenuOrizzont *>(d);
            // Check1 is cleared before designMenu and checked again afterwards only in the first
            // pass.
            menu->Check1->setChecked(false);
            menu->Check1_Click();
            designMenu(*menu);
            if (withoutImages) {
                menu->Check1->setChecked(true);
                menu->Check1_Click();
            }
            menu->OKButton_Click();
            return menu->result();
        });
        // The first pass creates the menu, the second opens it in management mode.
        withoutImages ? mnu_crea_menu_Click() : mnu_management_menu_Click();
        ASSERT_TRUE(ui->boxes().isEmpty()) << ui->boxTexts().join(u'|').toStdString();
        // Every picture the style sheet names must exist in the image folder.
        EXPECT_EQ(test::missingStylePictures(img + QStringLiteral("vant.css")), QStringList());
        // The style sheet refers to button.png only when pictures are used.
        EXPECT_EQ(text(img + QStringLiteral("vant.css")).contains(QStringLiteral("url(button.png)")), !withoutImages);
    }
}

TEST_F(MenuBuilderTest, AChosenPictureThatCannotBeReadIsToldAsItsCopyAndNothingIsWritten)
{
    writeMenuFiles(site, test::threeButtonMenu(), 24);
    // Every file but the picture that goes.
    const auto files = [this] {
        auto all = snapshot();
        all.removeIf([](const auto &file) { return file.key().endsWith(QStringLiteral("/Button On.png")); });
        return all;
    };
    const auto before = files();
    ui->onModal(QStringLiteral("frmMenuOrizzont"), [this](QDialog *d) {
        auto *menu = static_cast<frmMenuOrizzont *>(d);
        designMenu(*menu);
        // Deleted after the picture was chosen, so the copy at OK is the step that fails.
        files::deleteFile(QStringLiteral("C:\\pics\\Button On.png")); // gone after it was chosen
        menu->OKButton_Click();
        return menu->result();
    });
    mnu_crea_menu_Click();
    // The copy failure is reported as a copy error and the build goes no further.
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("Error in copy of file!!! Code:File not found"));
    EXPECT_EQ(files(), before);
}

TEST(MenuBuilder, ButtonHeight)
{
    const struct {
        const char *text;
        int height;
        const char *box;
    } cases[] = {
        {"", 20, "20"}, {"35", 35, "35"}, {" 25", 25, "25"}, {"20.5", 20, "20"}, {"21.5", 22, "22"},
        {"19", -1, "19"}, {"abc", -1, "20"}, {"-30", -1, "-30"},
    };
    for (const auto &c : cases) {
        QString box;
        // The height is the return value and the text for the box comes back through box.
        EXPECT_EQ(menuButtonHeight(QLatin1String(c.text), box), c.height) << c.text;
        EXPECT_EQ(box, QLatin1String(c.box)) << c.text;
    }
}
