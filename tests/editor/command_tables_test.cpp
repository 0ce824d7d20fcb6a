/*
 * Drives the editor window through test::ModesFixture, whose form, ui stub, site folder and drive
 * are shared by every test here. A test usually opens a page in create mode, selects an element or
 * text on the DHTMLEdit1 surface, and runs the window's display change, toolbar, context menu or
 * dialog handlers. It then reads back button states, status bar panels, stored page files and the
 * message boxes and modal dialogs recorded by ui. The display change only acts while the mouse is
 * over the surface and no skip is pending, so the tests set both up before each step. One plain
 * test checks Set_Named_Element_Position_Html, which the photo-show position dialog relies on to
 * rewrite a SPAN's LEFT and TOP in the page text.
 */
#include "modes_fixture.h"

#include "editor/command_rules.h"
#include "editor/context_menu.h"
#include "elements/frm_pos_imm.h"
#include "elements/frm_did_imm.h"
#include "editor/mode_toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QHash>
#include <QImage>
#include <QCryptographicHash>
#include <QSignalSpy>

using namespace veld;

namespace {

// Adds two shortcuts to the fixture: finding a toolbar action by its key, and running a display
// change the way a user's selection would.
class ToolbarTest : public test::ModesFixture {
protected:
    // Looks the button up by its key text, not its position, so a test keeps working if the layout
    // moves.
    QAction *button(const char *key) { return toolbarButton(form, QString::fromLatin1(key)); }

    // The user points at the surface and selects something: the display update runs.
    void displayChange()
    {
        // Without mouseOver the display change returns without updating anything, as
        // WithoutTheMouseOrRightAfterTheContextMenuNothingFollows shows.
        form.DHTMLEdit1->mouseOver();
        DHTMLEdit1_DisplayChanged();
    }
};

// Three absolutely placed SPANs: the slide picture at 245/520, the Freccia_Dx arrow at 600/540 and
// Freccia_Sin at 100/540, each arrow inside an anchor. The text ends without a CRLF, while the
// stored file is later expected to end with one.
QString photoShowPage()
{
    return QStringLiteral(
        "<HTML><BODY>\r\n"
        "<SPAN style=\"Z-INDEX: 3; LEFT: 245px; POSITION: absolute; TOP: 520px\"><IMG "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg\" name=slide></SPAN>\r\n"
        "<SPAN style=\"Z-INDEX: 4; LEFT: 600px; POSITION: absolute; TOP: 540px\"><A href=\"#\"><IMG "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\dx.gif\" name=Freccia_Dx></A></SPAN>\r\n"
        "<SPAN style=\"Z-INDEX: 5; LEFT: 100px; POSITION: absolute; TOP: 540px\"><A href=\"#\"><IMG "
        "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\sx.gif\" name=Freccia_Sin></A></SPAN>\r\n"
        "</BODY></HTML>");
}

} // namespace

// Checks the layout the window's handlers depend on: key, visibility and enabled state per
// position, icon presence, tooltips, and that Disable_Toolbar turns everything off.
TEST_F(ToolbarTest, ThirtyTwoButtonsInTheirBindingOrder)
{
    const QStringList keys = {"Font", "FontSize", "Bold", "Italic", "Color", "", "Numbers", "Bullets",
                              "Outdent", "Indent", "LeftJustify", "Center", "RightJustify", "",
                              "salva", "player", "pubblica", "", "sopra", "sotto", "", "rinomina",
                              "collegamento", "aggiungi", "", "immagine", "slide", "testo", "motore",
                              "email", "", "menu"};
    // Positions run 1 to 32; the empty keys at 6, 14, 18, 21, 25 and 31 are the separators.
    ASSERT_EQ(form.Toolbar1->actions().size(), 32);
    for (int pos = 1; pos <= 32; ++pos) {
        QAction *b = toolbarButton(form, pos);
        EXPECT_EQ(toolbarKey(b), keys.at(pos - 1)) << pos;
        // Positions 7 to 10 (Numbers, Bullets, Outdent, Indent) exist but stay hidden; every other
        // position is visible.
        EXPECT_EQ(b->isVisible(), pos < 7 || pos > 10) << pos;
        EXPECT_TRUE(buttonEnabled(b)) << pos;
    }
    EXPECT_EQ(button("LeftJustify")->toolTip(), QStringLiteral("Leftv Justify"));
    // Tooltips read as text: no access-key "&".
    EXPECT_EQ(button("sopra")->toolTip(), QStringLiteral("Bring Up"));
    EXPECT_EQ(button("sotto")->toolTip(), QStringLiteral("Bring Down"));
    // Every button shows a picture, and no two buttons of different commands the same one.
    QHash<QByteArray, QString> pictures;
    for (QAction *b : form.Toolbar1->actions()) {
        // Separators have no QToolButton widget and are skipped; every real button, hidden or not,
        // must carry an icon.
        if (!qobject_cast<QToolButton *>(form.Toolbar1->widgetForAction(b)))
            continue;
        EXPECT_FALSE(b->icon().isNull()) << toolbarKey(b).toStdString();
        // The icon is rendered at 16x16 and its raw pixel bytes are hashed with MD5, so two
        // buttons with pixel-identical pictures collide even if their icons come from different
        // files.
        const QImage image = b->icon().pixmap(16, 16).toImage();
        const QByteArray picture = QCryptographicHash::hash(
            QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Md5);
        // Hidden buttons are checked for an icon above but left out of the duplicate check.
        if (!b->isVisible())
            continue;
        EXPECT_FALSE(pictures.contains(picture))
            << toolbarKey(b).toStdString() << " looks like " << pictures.value(picture).toStdString();
        pictures.insert(picture, toolbarKey(b));
    }
    // The toolbar key "salva" and a menu item share that name, so the lookup by name must still
    // return the menu item.
    EXPECT_EQ(form.menuItem(QStringLiteral("salva")), form.salva); // the key does not shadow the menu item

    // After Disable_Toolbar every position is disabled, including the separators and hidden
    // buttons, and the font list is off and empty.
    form.Disable_Toolbar();
    for (int pos = 1; pos <= 32; ++pos)
        EXPECT_FALSE(buttonEnabled(toolbarButton(form, pos))) << pos;
    EXPECT_FALSE(form.FontCombo->isEnabled());
    EXPECT_EQ(form.FontCombo->currentText(), QString());
}

TEST_F(ToolbarTest, DisplayChangeFollowsTheSelection)
{
    // Starting from a disabled toolbar means anything enabled afterwards was turned on by the
    // display change itself.
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    form.Disable_Toolbar();

    // Text in an Arial size-3 font: formatting buttons by status, the font lists.
    selectText(QStringLiteral("Hello"));
    // The displayed text is Arial size 3 and left-justified, so Bold is enabled but unpressed and
    // LeftJustify is pressed while Center is not.
    displayChange();
    EXPECT_TRUE(buttonEnabled(button("Bold")));
    EXPECT_FALSE(buttonPressed(button("Bold")));
    EXPECT_TRUE(buttonEnabled(button("LeftJustify")));
    EXPECT_TRUE(buttonPressed(button("LeftJustify")));
    EXPECT_FALSE(buttonPressed(button("Center")));
    EXPECT_EQ(form.FontCombo->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(form.FontSizeCombo->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(form.FontCombo->isEnabled());
    // The page commands: an ordinary page offers rename and add; a text is no element.
    EXPECT_TRUE(buttonEnabled(button("rinomina")));
    EXPECT_TRUE(buttonEnabled(button("collegamento")));
    EXPECT_FALSE(buttonEnabled(button("sopra")));

    // A click runs the key's command on the selection.
    button("Bold")->trigger();
    EXPECT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("<STRONG>Hello")))
        << form.DHTMLEdit1->DocumentHTML().toStdString();
    displayChange();
    EXPECT_TRUE(buttonPressed(button("Bold")));

    // The picture: position and size panels, levels on.
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    // Selecting a picture fills panel 2 with its position and panel 3 with its size and enables
    // the level buttons, which were off for text.
    displayChange();
    EXPECT_EQ(form.StatusBar1->panelText(2), QStringLiteral("Position: Horizontal=245  Vertical=520  pixel"));
    EXPECT_EQ(form.StatusBar1->panelText(3), QStringLiteral("Size: Width=100  Height=80  pixel"));
    EXPECT_TRUE(buttonEnabled(button("sopra")));
    EXPECT_TRUE(buttonEnabled(button("sotto")));

    // The panels show their whole text, whatever the font.
    for (int i : {2, 3}) {
        // The panels are assumed to be the status bar's QLabel children in panel order, so panel i
        // is child i - 1; each must be at least as wide as its size hint so no text is cut.
        const QLabel *panel = form.StatusBar1->findChildren<QLabel *>().at(i - 1);
        EXPECT_EQ(panel->text(), form.StatusBar1->panelText(i));
        EXPECT_GE(panel->width(), panel->sizeHint().width()) << i;
    }

    // A click into text: no element, so no position or size stays shown.
    selectText(QStringLiteral("Hello"));
    // The text selection is collapsed to a caret, so the display change sees no element and clears
    // both panels.
    TextRange caret = form.DHTMLEdit1->DOM().selection().createRange();
    caret.collapse();
    caret.select();
    displayChange();
    EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    EXPECT_EQ(form.StatusBar1->panelText(3), QString());
    // With nothing selected the link button turns off as well, unlike the text case where it was
    // on.
    form.DHTMLEdit1->clearSelection();
    displayChange();
    EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    EXPECT_FALSE(buttonEnabled(button("collegamento")));
}

// Two guards stop a display change: the mouse being outside the surface, and the
// bSkipDisplayUpdate flag.
TEST_F(ToolbarTest, WithoutTheMouseOrRightAfterTheContextMenuNothingFollows)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    form.Disable_Toolbar();
    selectText(QStringLiteral("Hello"));
    // With the mouse out, the display change does nothing, so Bold stays as Disable_Toolbar left
    // it.
    form.DHTMLEdit1->mouseOut();
    DHTMLEdit1_DisplayChanged();
    EXPECT_FALSE(buttonEnabled(button("Bold")));

    form.DHTMLEdit1->mouseOver();
    // The skip flag swallows exactly one display change and is cleared by it; the next one updates
    // the toolbar again.
    form.bSkipDisplayUpdate = true;
    DHTMLEdit1_DisplayChanged();
    EXPECT_FALSE(buttonEnabled(button("Bold")));
    EXPECT_FALSE(form.bSkipDisplayUpdate);
    DHTMLEdit1_DisplayChanged();
    EXPECT_TRUE(buttonEnabled(button("Bold")));
}

// External pages and browse mode both leave positions 1 to 30 off; position 31 is a separator and
// 32 is the menu button, which stays enabled.
TEST_F(ToolbarTest, ExternalPagesAndBrowseModeTurnTheEditingButtonsOff)
{
    page(site + QStringLiteral("§_y_Partner.htm"), productsPage());
    openInCreateMode(QStringLiteral("_y_Partner.htm"));
    form.StatusBar1->setPanelText(2, QStringLiteral("x"));
    form.StatusBar1->setPanelText(3, QStringLiteral("y"));
    // The menu button is switched on by hand so the check below shows the display change leaves it
    // on while the others go off.
    setButtonEnabled(button("menu"), true);
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("mc1")));
    displayChange();
    EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    EXPECT_EQ(form.StatusBar1->panelText(3), QString());
    // The panels set to "x" and "y" above are cleared as well, so no stale position survives on an
    // external page.
    for (int pos = 1; pos <= 30; ++pos)
        EXPECT_FALSE(buttonEnabled(toolbarButton(form, pos))) << pos;
    EXPECT_TRUE(buttonEnabled(button("menu")));

    openInCreateMode(QStringLiteral("_4_Products.htm"));
    selectText(QStringLiteral("Hello"));
    displayChange();
    EXPECT_TRUE(buttonEnabled(button("Bold")));
    // Browse is entered first and allowed to settle; every button is then switched on so
    // AGG_Browse_mode must turn them off itself.
    pBrowse_Click();
    settle();
    for (int pos = 1; pos <= 32; ++pos)
        setButtonEnabled(toolbarButton(form, pos), true);
    // AGG_Browse_mode also empties and disables the font list, like Disable_Toolbar.
    AGG_Browse_mode();
    for (int pos = 1; pos <= 30; ++pos)
        EXPECT_FALSE(buttonEnabled(toolbarButton(form, pos))) << pos;
    EXPECT_TRUE(buttonEnabled(button("menu")));
    EXPECT_FALSE(form.FontCombo->isEnabled());
    EXPECT_EQ(form.FontCombo->currentText(), QString());
}

// On a popup page whose PLarghezzaPop and PAltezzaPop are empty, the first display change with an
// element selected copies that element's width and height into them, saves the page and asks for a
// link.
TEST_F(ToolbarTest, ANewPopupPageTakesTheSizeOfItsFirstSelectedElement)
{
    struct Case {
        int w, h;
        const char *width, *height;
    };
    // Each case rewrites the page and deletes the saved file at the end, so the second size starts
    // from the same state as the first; the 80-wide case shows a narrow size is taken as it is.
    for (const Case &c : {Case{1000, 600, "1000", "600"}, Case{80, 600, "80", "600"}}) {
        page(site + QStringLiteral("§_x_Offer.htm"), productsPage());
        openInCreateMode(QStringLiteral("_x_Offer.htm"));
        // Emptying both values is what makes the page count as new, so the display change below
        // takes the size.
        form.PLarghezzaPop.clear();
        form.PAltezzaPop.clear();
        const HtmlElement picture = form.DHTMLEdit1->DOM().getElementsByName(QStringLiteral("mc1")).value(0);
        ASSERT_TRUE(form.DHTMLEdit1->resizeElement(picture, c.w, c.h));
        ASSERT_TRUE(form.DHTMLEdit1->selectElement(picture));
        const int boxes = int(ui->boxes().size());
        // The first display change with the element selected takes its size.
        DHTMLEdit1_DisplayChanged();
        settle();
        EXPECT_EQ(form.PLarghezzaPop, QString::fromLatin1(c.width));
        EXPECT_EQ(form.PAltezzaPop, QString::fromLatin1(c.height));
        // Exactly one new message box: the request to link the new popup.
        ASSERT_EQ(ui->boxes().size(), boxes + 1);
        EXPECT_EQ(ui->boxes().last().text,
                  QStringLiteral("This new popup must be linked.\r\nWe suggest you to link it now."));
        // The page was saved on the way (File > Save).
        EXPECT_TRUE(files::fileExists(site + QStringLiteral("_x_Offer.htm")));
        EXPECT_TRUE(createModeOn(form));

        // Known now: the next display change asks nothing.
        DHTMLEdit1_DisplayChanged();
        EXPECT_EQ(ui->boxes().size(), boxes + 1);
        // Removing the saved file keeps the next case from starting with a page that was already
        // saved.
        files::deleteFile(site + QStringLiteral("_x_Offer.htm"));
    }
}

// A key's click runs its command: the colour dialog, the picture chooser, the menu builder and
// Save, while a separator or the Font placeholder does nothing.
TEST_F(ToolbarTest, ButtonsStartTheirCommands)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    selectText(QStringLiteral("Hello"));

    // Colour: Cancel applies nothing; a colour is applied as an HTML colour.
    const QString before = form.DHTMLEdit1->DocumentHTML();
    // No answer is queued yet, so the colour request comes back without a colour and the page text
    // must stay identical.
    button("Color")->trigger();
    EXPECT_EQ(form.DHTMLEdit1->DocumentHTML(), before);
    // The queued colour answers the next request, and the applied colour shows in the page as
    // #123456 in any letter case.
    ui->answerColor(QColor(0x12, 0x34, 0x56));
    button("Color")->trigger();
    EXPECT_TRUE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("#123456"), Qt::CaseInsensitive))
        << form.DHTMLEdit1->DocumentHTML().toStdString();
    // Both triggers asked for a colour, including the cancelled one.
    EXPECT_EQ(ui->colorRequests(), 2);

    // The picture button opens the picture chooser, the menu button the menu builder.
    button("immagine")->trigger();
    // ui records each modal dialog's name in order, so the last entry is the one the button just
    // opened.
    EXPECT_EQ(ui->modals().value(ui->modals().size() - 1), QStringLiteral("Frm_Inserisci_Imm"));
    button("menu")->trigger();
    EXPECT_EQ(ui->modals().value(ui->modals().size() - 1), QStringLiteral("frmMenuOrizzont"));
    // A separator or a placeholder does nothing.
    Toolbar1_ButtonClick(toolbarButton(form, 6));
    Toolbar1_ButtonClick(toolbarButton(form, 1));
    EXPECT_TRUE(ui->boxes().isEmpty());

    // Save: through Browse and back.
    button("salva")->trigger();
    settle();
    EXPECT_TRUE(files::fileExists(site + QStringLiteral("_4_Products.htm")));
    EXPECT_TRUE(createModeOn(form));
}

// The two font list handlers act only while bEditorReady is true; the same clicks repeated after
// it turns true apply the chosen entries.
TEST_F(ToolbarTest, FontListsApplyOnlyOnceTheEditorIsReady)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    form.FontCombo->addItems(form.sFontNames); // as the window's load fills them
    form.FontSizeCombo->addItems(form.sFontSizes);
    selectText(QStringLiteral("Hello"));
    // With the editor not ready, size index 5 and font index 2 are chosen but nothing reaches the
    // page.
    form.bEditorReady = false;
    form.FontSizeCombo->setCurrentIndex(5);
    FontSizeCombo_Click();
    form.FontCombo->setCurrentIndex(2);
    FontCombo_Click();
    EXPECT_FALSE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("size=6")));
    EXPECT_FALSE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Tahoma")));

    // The lists still hold the earlier choices, so repeating the clicks applies them without
    // choosing again.
    form.bEditorReady = true;
    FontSizeCombo_Click();
    FontCombo_Click();
    const QString html = form.DHTMLEdit1->DocumentHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("size=6"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Tahoma"))) << html.toStdString();
}

TEST_F(ToolbarTest, ANarrowFontListShowsTheStartOfItsEntry)
{
    // The size list is 51 pixels wide: a chosen "5 (18pt)" must not show as its tail "8pt)".
    form.FontSizeCombo->clear();
    form.FontSizeCombo->addItems(form.sFontSizes);
    form.FontCombo->clear();
    form.FontCombo->addItems(form.sFontNames);
    // For both lists, choosing an entry or typing an edit text leaves the cursor at position 0, so
    // the start of the text stays visible.
    for (QComboBox *list : {form.FontSizeCombo, form.FontCombo}) {
        list->setCurrentIndex(4);
        EXPECT_EQ(list->lineEdit()->cursorPosition(), 0) << list->currentText().toStdString();
        list->setEditText(QStringLiteral("7 (36pt)"));
        EXPECT_EQ(list->lineEdit()->cursorPosition(), 0);
    }
}

// --- the right-click menu ------------------------------------------------------------------

TEST_F(ToolbarTest, ContextMenuForAPictureATextAndThePhotoShowSlide)
{
    const QStringList texts = {"Cut", "Copy", "Paste", "Select All", "Text Paste", "Link to Popup",
                               "Resize Popup", "Delete Link to Popup", "Font...", "Image Size",
                               "Image Position", "Image Caption", "Bring Up", "Bring Down"};
    // The menu texts and states are read back from the surface after requestContextMenu, and items
    // are run through chooseContextMenuItem by index.
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    EditingSurface *surface = form.DHTMLEdit1;

    // A picture: its commands, the popup link, no popup resize.
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("mc1")));
    // Asking for the menu also sets bSkipDisplayUpdate, so the display change the right click
    // causes will not redo the toolbar.
    surface->requestContextMenu(10, 10);
    EXPECT_TRUE(form.bSkipDisplayUpdate);
    EXPECT_EQ(surface->contextMenuTexts(), texts);
    // For a picture on an ordinary page only indexes 6 and 7, the popup resize and delete items,
    // are grayed.
    QList<int> s = surface->contextMenuStates();
    ASSERT_EQ(s.size(), 14);
    for (int i : {0, 1, 2, 3, 5, 9, 10, 11, 12, 13})
        EXPECT_EQ(s.at(i), kMenuEnabled) << i;
    for (int i : {6, 7})
        EXPECT_EQ(s.at(i), kMenuGrayed) << i;

    // The menu runs the commands: Bring Up raises the picture; Image Size asks the size.
    ASSERT_TRUE(surface->chooseContextMenuItem(12));
    EXPECT_GT(surface->DOM().getElementsByName(QStringLiteral("mc1")).first().style().zIndex().toInt(), 2);
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("mc1")));
    // The size dialog is cancelled as soon as it opens, so choosing Image Size only records the
    // modal and changes nothing.
    ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [](QDialog *d) {
        static_cast<Frm_Ridim_Imm *>(d)->cmd_Annulla_Click();
        return d->result();
    });
    ASSERT_TRUE(surface->chooseContextMenuItem(9));
    EXPECT_TRUE(ui->modals().contains(QStringLiteral("Frm_Ridim_Imm")));
    const int boxes = int(ui->boxes().size());
    // 14 is past the last index (13), and acting on it shows no message box.
    DHTMLEdit1_ContextMenuAction(14);
    EXPECT_EQ(ui->boxes().size(), boxes);

    // A text: no picture commands.
    form.bSkipDisplayUpdate = false;
    selectText(QStringLiteral("Hello"));
    surface->requestContextMenu(10, 10);
    s = surface->contextMenuStates();
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_EQ(s.at(i), kMenuEnabled) << i;
    for (int i : {6, 7, 9, 10, 11, 12, 13})
        EXPECT_EQ(s.at(i), kMenuGrayed) << i;
    EXPECT_EQ(s.at(8), kMenuEnabled);

    // The slide: no menu; selecting it opens its position dialog instead.
    page(site + QStringLiteral("§_2_Gallery.htm"), photoShowPage());
    openInCreateMode(QStringLiteral("_2_Gallery.htm"));
    // The menu from the earlier page is cleared so the check below sees only what the slide
    // produces.
    surface->SetContextMenu({}, {});
    form.bSkipDisplayUpdate = false;
    // For the slide no menu is built and the skip flag stays clear; the next display change opens
    // the position dialog with the slide's current LEFT and TOP instead.
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("slide")));
    surface->requestContextMenu(10, 10);
    EXPECT_TRUE(surface->contextMenuTexts().isEmpty());
    EXPECT_FALSE(form.bSkipDisplayUpdate);
    QString caption, left, top;
    ui->onModal(QStringLiteral("Frm_Pos_Imm"), [&](QDialog *d) {
        auto *dialog = static_cast<Frm_Pos_Imm *>(d);
        caption = dialog->windowTitle();
        left = dialog->txtOrizzantale->text();
        top = dialog->txtVerticale->text();
        dialog->cmd_Annulla_Click();
        return int(QDialog::Rejected);
    });
    displayChange();
    EXPECT_EQ(caption, QStringLiteral("Image Position"));
    EXPECT_EQ(left, QStringLiteral("245"));
    EXPECT_EQ(top, QStringLiteral("520"));
}

// The skip set by a right click is used up by the display change that right click causes, so the
// next real selection is followed.
TEST_F(ToolbarTest, ARightClickOnTheSelectedPictureLeavesTheNextSelectionFollowed)
{
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    EditingSurface *surface = form.DHTMLEdit1;
    surface->mouseOver();
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("mc1")));
    settle();
    EXPECT_EQ(form.StatusBar1->panelText(2), QStringLiteral("Position: Horizontal=245  Vertical=520  pixel"));

    // The right click changes no selection; its own display change uses up the skip.
    surface->requestContextMenu(10, 10);
    EXPECT_TRUE(form.bSkipDisplayUpdate);
    settle();
    EXPECT_FALSE(form.bSkipDisplayUpdate);

    // Selecting mr1 afterwards updates panel 2 to its own position, showing the skip did not
    // linger.
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("mr1")));
    settle();
    EXPECT_EQ(form.StatusBar1->panelText(2), QStringLiteral("Position: Horizontal=10  Vertical=10  pixel"));
}

// --- the photo-show position dialog --------------------------------------------------------

TEST_F(ToolbarTest, PhotoShowArrowIsPlacedThroughItsPositionDialog)
{
    // The arrow's dialog title names which arrow it is and shows the arrow's current position; OK
    // rewrites only that arrow's SPAN in the stored file and reloads the page.
    const QString gallery = site + QStringLiteral("§_2_Gallery.htm");
    page(gallery, photoShowPage());
    openInCreateMode(QStringLiteral("_2_Gallery.htm"));
    EditingSurface *surface = form.DHTMLEdit1;

    QString caption, left, top;
    // The handler records what the dialog showed, then enters 300/500 and presses OK, so the
    // assertions can check both the old and new values.
    ui->onModal(QStringLiteral("Frm_Pos_Imm"), [&](QDialog *d) {
        auto *dialog = static_cast<Frm_Pos_Imm *>(d);
        caption = dialog->windowTitle();
        left = dialog->txtOrizzantale->text();
        top = dialog->txtVerticale->text();
        dialog->txtOrizzantale->setText(QStringLiteral("300"));
        dialog->txtVerticale->setText(QStringLiteral("500"));
        dialog->cmd_Ok_Click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("Freccia_Dx")));
    displayChange();
    settle();
    EXPECT_EQ(caption, QStringLiteral("Right Button Position"));
    EXPECT_EQ(left, QStringLiteral("600"));
    EXPECT_EQ(top, QStringLiteral("540"));
    // The arrow moved and the page was loaded again: no old position stays shown.
    EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    // The arrow's SPAN now reads 300/500 while the slide's 245/520 is untouched, and the stored
    // text ends with CRLF.
    const QString stored = text(gallery);
    EXPECT_TRUE(stored.contains(QStringLiteral("LEFT: 300px; POSITION: absolute; TOP: 500px\"><A href=\"#\"><IMG "
                                               "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\dx.gif\"")))
        << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("LEFT: 245px; POSITION: absolute; TOP: 520px")));
    EXPECT_TRUE(stored.endsWith(QStringLiteral("\r\n")));
    // Loaded again: the selection is gone, the surface shows the new place.
    EXPECT_EQ(surface->DOM().selection().type(), QStringLiteral("None"));
    EXPECT_TRUE(surface->DocumentHTML().contains(QStringLiteral("LEFT: 300px")));
    EXPECT_TRUE(form.surfaceVisible());

    // Cancel: saved once by the dialog, loaded again unchanged.
    ui->onModal(QStringLiteral("Frm_Pos_Imm"), [&](QDialog *d) {
        auto *dialog = static_cast<Frm_Pos_Imm *>(d);
        caption = dialog->windowTitle();
        dialog->cmd_Annulla_Click();
        return int(QDialog::Rejected);
    });
    // Cancel still leaves the page saved once and reloaded, but its text and Freccia_Sin's 100/540
    // are unchanged.
    ASSERT_TRUE(surface->selectElementByName(QStringLiteral("Freccia_Sin")));
    displayChange();
    settle();
    EXPECT_EQ(caption, QStringLiteral("Left Button Position"));
    // bConferma is checked as false after the cancelled dialog.
    EXPECT_FALSE(bConferma);
    EXPECT_TRUE(text(gallery).contains(QStringLiteral("LEFT: 100px; POSITION: absolute; TOP: 540px")));
    EXPECT_TRUE(files::fileExists(site + QStringLiteral("_2_Gallery.htm")));
    EXPECT_EQ(surface->DOM().selection().type(), QStringLiteral("None"));
}

// When the page file is read-only, OK in the position dialog leaves the file's bytes as they were,
// says which file kept its old text and why, and the surface shows the file's content.
TEST_F(ToolbarTest, PhotoShowPageThatCannotBeWrittenKeepsItsTextAndSaysWhich)
{
    const QString gallery = site + QStringLiteral("§_2_Gallery.htm");
    page(gallery, photoShowPage());
    openInCreateMode(QStringLiteral("_2_Gallery.htm"));
    // The bytes are taken after the file is made read-only, so any write attempt would show as a
    // difference below.
    files::setReadOnly(gallery);
    const QByteArray kept = drive.bytes(gallery);
    ui->onModal(QStringLiteral("Frm_Pos_Imm"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Pos_Imm *>(d);
        dialog->txtOrizzantale->setText(QStringLiteral("300"));
        dialog->txtVerticale->setText(QStringLiteral("500"));
        dialog->cmd_Ok_Click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("Freccia_Dx")));
    displayChange();
    settle();
    EXPECT_EQ(drive.bytes(gallery), kept);
    ASSERT_FALSE(ui->boxTexts().isEmpty());
    EXPECT_EQ(ui->boxTexts().last(), QStringLiteral("This file kept its old text: ") + gallery
                                         + QStringLiteral("\r\nthe file is read-only"));
    // The page shows what its file holds.
    EXPECT_FALSE(form.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("LEFT: 300px")));
}

// The picture goes through the page elements' position routine: its SPAN only.
TEST_F(ToolbarTest, PhotoShowPictureIsPlacedThroughItsPositionDialog)
{
    // Moving the slide to 310/20 rewrites only its own SPAN; both arrows keep 600/540 and 100/540.
    const QString gallery = site + QStringLiteral("§_2_Gallery.htm");
    page(gallery, photoShowPage());
    openInCreateMode(QStringLiteral("_2_Gallery.htm"));
    ui->onModal(QStringLiteral("Frm_Pos_Imm"), [](QDialog *d) {
        auto *dialog = static_cast<Frm_Pos_Imm *>(d);
        dialog->txtOrizzantale->setText(QStringLiteral("310"));
        dialog->txtVerticale->setText(QStringLiteral("20"));
        dialog->cmd_Ok_Click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(form.DHTMLEdit1->selectElementByName(QStringLiteral("slide")));
    displayChange();
    settle();
    const QString stored = text(gallery);
    EXPECT_TRUE(stored.contains(QStringLiteral("LEFT: 310px; POSITION: absolute; TOP: 20px\"><IMG "
                                               "src=\"C:\\Vantomar_Folder\\Vantomar\\Shop\\media\\img\\a.jpg\"")))
        << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("LEFT: 600px; POSITION: absolute; TOP: 540px")));
    EXPECT_TRUE(stored.contains(QStringLiteral("LEFT: 100px; POSITION: absolute; TOP: 540px")));
}

// Each case calls the function twice: first with empty left and top, which reads the values and
// returns the text unchanged, then with new values, which writes them in.
TEST(PositionHtml, ReadsAndWritesTheNamedSpan)
{
    struct Case {
        const char *what;
        QString html;
        QString name;
        QString left, top;       // read
        QString newLeft, newTop; // write
        QString written;         // "" when the html stays as it is
    };
    // A value ending in "px" keeps that suffix when rewritten, so writing "300" gives "LEFT:
    // 300px".
    const QString arrow = QStringLiteral("<SPAN style=\"LEFT: 600px; TOP: 540px\"><IMG name=Freccia_Dx></SPAN>");
    const QString noPx = QStringLiteral("<SPAN style=\"LEFT: 600; TOP: 540\"><IMG name=slide></SPAN>");
    // The first SPAN's named element is not an IMG and is skipped; the second SPAN has only TOP,
    // so LEFT reads as empty and writing an empty LEFT with TOP 5 changes only TOP.
    const QString twice = QStringLiteral("<SPAN style=\"TOP: 1px\"><B name=slide>x</B></SPAN>"
                                         "<SPAN style=\"TOP: 9px\"><IMG name=slide></SPAN>");
    // In the no-px case LEFT ends at its semicolon and TOP at the closing quote, and the written
    // values get no suffix; an unknown name reads empty values and leaves the text unchanged.
    const QList<Case> cases = {
        {"arrow", arrow, QStringLiteral("Freccia_Dx"), "600", "540", "300", "500",
         QStringLiteral("<SPAN style=\"LEFT: 300px; TOP: 500px\"><IMG name=Freccia_Dx></SPAN>")},
        {"semicolon then quote", noPx, QStringLiteral("slide"), "600", "540", "1", "2",
         QStringLiteral("<SPAN style=\"LEFT: 1; TOP: 2\"><IMG name=slide></SPAN>")},
        {"first span without a picture is skipped", twice, QStringLiteral("slide"), "", "9", "", "5",
         QStringLiteral("<SPAN style=\"TOP: 1px\"><B name=slide>x</B></SPAN>"
                        "<SPAN style=\"TOP: 5px\"><IMG name=slide></SPAN>")},
        {"no such element", arrow, QStringLiteral("Freccia_Sin"), "", "", "3", "4", QString()},
    };
    for (const Case &c : cases) {
        QString html = c.html;
        QString left, top;
        // With empty left and top this call only reads: its result must equal the input text.
        EXPECT_EQ(Set_Named_Element_Position_Html(html, left, top, QStringLiteral("SPAN"), c.name), c.html) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(top, c.top) << c.what;
        QString l = c.newLeft, t = c.newTop;
        // The same html string is passed again, now with the new values; an empty expected text
        // means the output must equal the input.
        const QString out = Set_Named_Element_Position_Html(html, l, t, QStringLiteral("SPAN"), c.name);
        EXPECT_EQ(out, c.written.isEmpty() ? c.html : c.written) << c.what;
    }
}

// Routines of the window that no command calls.
TEST_F(ToolbarTest, EnableToolbarQueryBlockFormatAndTheViewFlags)
{
    // Starting from a text selection puts "Arial" in the font list, so the check after
    // Enable_Toolbar shows it is emptied.
    openInCreateMode(QStringLiteral("_4_Products.htm"));
    selectText(QStringLiteral("Hello"));
    displayChange();
    ASSERT_EQ(form.FontCombo->currentText(), QStringLiteral("Arial"));
    form.Disable_Toolbar();

    // Every button on, the hidden ones still hidden; the font lists empty and off.
    Enable_Toolbar();
    for (int pos = 1; pos <= 32; ++pos) {
        EXPECT_TRUE(buttonEnabled(toolbarButton(form, pos))) << pos;
        EXPECT_EQ(toolbarButton(form, pos)->isVisible(), pos < 7 || pos > 10) << pos;
    }
    for (QComboBox *list : {form.FontCombo, form.FontSizeCombo}) {
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->currentText(), QString());
    }

    // Asking the block format changes neither the page nor the toolbar.
    const QString page = form.DHTMLEdit1->DocumentHTML();
    // Query_Block_Format must leave the page text and the toolbar as they were.
    Query_Block_Format();
    EXPECT_EQ(form.DHTMLEdit1->DocumentHTML(), page);
    EXPECT_TRUE(buttonEnabled(button("Bold")));

    // Each flag turns over on its own; the page text stays as it is.
    struct Case {
        EditorFlag flag;
        bool borders, details;
    };
    const Case steps[] = {{EditorFlag::ShowBorders, true, false},
                          {EditorFlag::ShowDetails, true, true},
                          {EditorFlag::ShowBorders, false, true},
                          {EditorFlag::ShowDetails, false, false}};
    // The spy counts viewPropertiesChanged across the four toggles below.
    QSignalSpy changes(form.DHTMLEdit1, &EditingSurface::viewPropertiesChanged);
    for (const Case &c : steps) {
        Toggle_Editor_Flag(c.flag);
        EXPECT_EQ(form.DHTMLEdit1->ShowBorders(), c.borders);
        EXPECT_EQ(form.DHTMLEdit1->ShowDetails(), c.details);
    }
    // One signal per toggle, and the flags never change the page text.
    EXPECT_EQ(changes.size(), 4);
    EXPECT_EQ(form.DHTMLEdit1->DocumentHTML(), page);
}
