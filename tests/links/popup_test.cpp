/*
 * Tests popup links in two layers. Pure markup helpers are checked first: they wrap a picture in a
 * javascript:esempio anchor, resize or remove that call, upgrade an older script, fill a model
 * page and shrink positioned boxes to fit a window. End-to-end runs follow on the fixture website.
 * PopupTest builds a website and its page tree, and scripts the name dialog, the popup picker and
 * the size dialog, each registered before the command that opens it. popupSize records the size
 * the dialog proposes in offered, so tests can check which size was in hand. The checks cover the
 * live document, the saved home page, its copy index.htm, the files on disk and the page tree.
 */
#include "pages/site_fixture.h"

#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/frm_did_imm.h"
#include "links/frm_collegamento.h"
#include "links/popup_commands.h"
#include "links/popup_markup.h"
#include "pages/frm_nuova_scheda.h"
#include "support/page_picker_answer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

using namespace veld;

namespace {

// The anchor opening the helpers write. The call then continues with the file, the width and the
// height, for example "_x_Offers.htm',640,480);".
const QString kStart = QStringLiteral("<A href=\"javascript:esempio('");

TEST(PopupMarkup, PictureLinkResizeAndRemovalTouchOnlyTheMatchedElement)
{
    // The named picture, at LEFT 20 and TOP 30 with Z-INDEX 5, and its twin, which differs only in
    // LEFT 200 and in having no name.
    const QString mc3 = QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 20px; POSITION: absolute; TOP: 30px\" src=\"a.gif\" name=mc3>");
    const QString twin = QStringLiteral("<IMG style=\"Z-INDEX: 5; LEFT: 200px; POSITION: absolute; TOP: 30px\" src=\"a.gif\">");
    // The input has a lowercase "<body"; the output has "<BODY", with the script placed just
    // before it.
    const QString page = QStringLiteral("<HTML><body>") + twin + mc3 + QStringLiteral("</BODY></HTML>");
    // The fields are name, left, top, alt and z-index. The empty alt is not needed here, because
    // name and position already match.
    const PopupElementIdentity id{QStringLiteral("mc3"), QStringLiteral("20"), QStringLiteral("30"), QString(), QStringLiteral("5")};
    bool found = false;
    // The helper takes the height before the width: "480" then "640" become the call ",640,480".
    const QString linked = Link_Image_To_Popup(page, QStringLiteral("_x_Offers.htm"), id, QStringLiteral("480"),
                                                    QStringLiteral("640"), &found);
    ASSERT_TRUE(found);
    // The picture is kept inside the anchor but renamed from mc3 to "pop", so later commands find
    // it by that name.
    const QString anchor = kStart + QStringLiteral("_x_Offers.htm',640,480);\">")
        + QString(mc3).replace(QStringLiteral("name=mc3"), QStringLiteral("name=pop")) + QStringLiteral("</A>");
    // Only mc3 is wrapped; the twin stays bare although it has the same src and TOP.
    EXPECT_EQ(linked, QStringLiteral("<HTML>") + popupScript() + QStringLiteral("<BODY>") + twin + anchor
                          + QStringLiteral("</BODY></HTML>"));
    // A second picture link adds no second script.
    EXPECT_EQ(withPopupScript(linked), linked);

    // Resize: the matched call only, though another anchor holds the same call.
    const QString other = kStart + QStringLiteral("_x_Offers.htm',640,480);\"><IMG style=\"LEFT: 1px; TOP: 1px\"></A>");
    // After linking, the picture is found by the name "pop".
    const PopupElementIdentity pop{QStringLiteral("pop"), QStringLiteral("20"), QStringLiteral("30"), QString(), QStringLiteral("5")};
    bool changed = false;
    // Height 200 and width 320 give the call ",320,200".
    const QString resized = Set_Popup_Size_Html(linked + other, pop, QStringLiteral("200"), QStringLiteral("320"), &changed);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(resized.contains(kStart + QStringLiteral("_x_Offers.htm',320,200);\">") + QString(mc3).replace(QStringLiteral("name=mc3"), QStringLiteral("name=pop"))));
    // The second anchor keeps its identical call, so only the anchor around the matched picture is
    // rewritten.
    EXPECT_TRUE(resized.endsWith(other));

    QString popup;
    // Removal reports the popup file through the out parameter and drops the name attribute
    // altogether rather than restoring "mc3".
    const QString removed = Remove_Popup_Link_Html(resized, pop, &popup);
    EXPECT_EQ(popup, QStringLiteral("_x_Offers.htm"));
    EXPECT_TRUE(removed.contains(twin + QString(mc3).remove(QStringLiteral(" name=mc3")) + QStringLiteral("</BODY></HTML>") + other))
        << removed.toStdString();

    // Nothing matches: nothing changes.
    const PopupElementIdentity nowhere{QStringLiteral("zz"), QStringLiteral("99"), QStringLiteral("99"), QString(), QString()};
    // With no match, the only change is the uppercase BODY, and found is false.
    EXPECT_EQ(Link_Image_To_Popup(page, QStringLiteral("_x_O.htm"), nowhere, QStringLiteral("1"), QStringLiteral("1"), &found),
              QString(page).replace(QStringLiteral("<body"), QStringLiteral("<BODY")));
    EXPECT_FALSE(found);
    Set_Popup_Size_Html(linked, nowhere, QStringLiteral("1"), QStringLiteral("1"), &changed);
    EXPECT_FALSE(changed);
}

// A candidate matches only when both LEFT and TOP match as whole numbers and at least one of name,
// alt or z-index also matches.
TEST(PopupMarkup, MatchingNeedsThePositionAndOneMore)
{
    const QString tag = QStringLiteral("<IMG style=\"Z-INDEX: 50; LEFT: 12px; TOP: 7px\" alt=\"Sea\" name=mc1>");
    const struct {
        PopupElementIdentity id;
        bool matches;
    } cases[] = {
        {{"mc1", "12", "7", "", ""}, true},
        {{"", "12", "7", "Sea", "50"}, true},
        {{"", "12", "7", "", "50"}, true},
        {{"", "12", "7", "", "5"}, false}, // "5" is not the whole number 50
        {{"", "12", "7", "", ""}, false},  // the position alone
        {{"mc1", "1", "7", "", ""}, false},   // LEFT: 1 is not LEFT: 12
        {{"mc1", "12", "", "Sea", "50"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(popupCandidateMatches(tag, c.id, false), c.matches)
            << c.id.name.toStdString() << "|" << c.id.left.toStdString() << "|" << c.id.top.toStdString() << "|"
            << c.id.alt.toStdString() << "|" << c.id.zIndex.toStdString();
}

// The older script took only the address and fixed the window at width 300 and height 200.
TEST(PopupMarkup, OlderTextLinksKeepTheirSizeUnderTheOneScript)
{
    const QString older = QStringLiteral(
        "<HTML><script>\r\nfunction esempio(str) {\r\nsearchWin = window.open(str,'esempio','scrollbars=no,resizable=yes,"
        "width=300,height=200,status=no,location=no,toolbar=no');\r\n}\r\n</script>\r\n<BODY>"
        "<A href=\"javascript:esempio('_x_A.htm');\">a</A></BODY></HTML>");
    // The old function is replaced by the three-argument one, present once, and the old call gains
    // ",300,200" from the size it used to get.
    const QString now = withPopupScript(older);
    EXPECT_FALSE(now.contains(QStringLiteral("function esempio(str) {")));
    EXPECT_EQ(now.count(QStringLiteral("function esempio(str,iLarg,iAlt) {")), 1);
    EXPECT_TRUE(now.contains(QStringLiteral("javascript:esempio('_x_A.htm',300,200);")));
    // The script text holds no backslash.
    EXPECT_FALSE(popupScript().contains(u'\\'));
}

// Every placeholder becomes the popup name: MODELLO in the title, and "SUBJECT ...", "...",
// "Subject..." and their forms below. Text outside them stays.
TEST(PopupMarkup, ModelPlaceholdersTakeThePopupName)
{
    EXPECT_EQ(fillPopupModel(QStringLiteral("<title>MODELLO</title>SUBJECT ...|subject\r\n...|Subject..."), QStringLiteral("Offers")),
              QStringLiteral("<title>Offers</title>Offers|Offers|Offers"));
    EXPECT_EQ(fillPopupModel(QStringLiteral("MODELLO only"), QStringLiteral("X")), QStringLiteral("X only"));
}

// The positioned elements shrink together, margin included, as far as the
// window needs; other styles and what fits already stay.
TEST(PopupMarkup, APageIsMadeToFitItsWindow)
{
    // The positioned boxes reach 780 across and 390 down, so with the 20 px margin this page needs
    // an 800 by 410 window. The DIV is not positioned and is left alone.
    const QString page = QStringLiteral(
        "<BODY style=\"MARGIN: 0px\">"
        "<IMG style=\"Z-INDEX: 1; LEFT: 20px; WIDTH: 760px; POSITION: absolute; TOP: 20px; HEIGHT: 120px\">"
        "<SPAN style=\"Z-INDEX: 3; LEFT: 20px; WIDTH: 760px; POSITION: absolute; TOP: 170px; HEIGHT: 220px\">x</SPAN>"
        "<DIV style=\"MARGIN-LEFT: 900px; WIDTH: 900px\">flow</DIV></BODY>");
    // For a 400 wide window the scale is 400/800 = 0.5, so 20→10, 760→380, 120→60, 170→85 and
    // 220→110.
    EXPECT_EQ(fitPageToWindow(page, 400, 1000).toStdString(),
              QStringLiteral("<BODY style=\"MARGIN: 0px\">"
                             "<IMG style=\"Z-INDEX: 1; LEFT: 10px; WIDTH: 380px; POSITION: absolute; TOP: 10px; HEIGHT: 60px\">"
                             "<SPAN style=\"Z-INDEX: 3; LEFT: 10px; WIDTH: 380px; POSITION: absolute; TOP: 85px; HEIGHT: 110px\">x</SPAN>"
                             "<DIV style=\"MARGIN-LEFT: 900px; WIDTH: 900px\">flow</DIV></BODY>")
                  .toStdString());
    // The height can be what limits.
    EXPECT_TRUE(fitPageToWindow(page, 2000, 205).contains(QStringLiteral("TOP: 85px; HEIGHT: 110px")));
    // A page that already fits is returned unchanged.
    EXPECT_EQ(fitPageToWindow(page, 800, 410), page);
    EXPECT_EQ(fitPageToWindow(QStringLiteral("<P>no boxes</P>"), 10, 10), QStringLiteral("<P>no boxes</P>"));
}

TEST(PopupPicker, OffersPopupPagesOnly)
{
    const QStringList names = {QString::fromUtf8("çindex.htm"), QString::fromUtf8("§_4_Products.htm"),
                               QString::fromUtf8("§_x_Offers.htm"), QString::fromUtf8("_x_Offers.htm"),
                               QString::fromUtf8("§_x_Map.htm"), QStringLiteral("a.doc")};
    // Only the §_x_ pages give rows, whether or not a copy without "§" exists; the home page, the
    // §_4_ page and the document are left out.
    const QList<PickerRow> rows = popupPickerRows(names, QString());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].label, QStringLiteral("Offers  ;  [popup]"));
    EXPECT_EQ(rows[0].file, QString::fromUtf8("§_x_Offers.htm"));
    // The filter "MA" keeps only Map, so it ignores case.
    EXPECT_EQ(popupPickerRows(names, QStringLiteral("MA")).size(), 1);
}

class PopupTest : public test::SiteFixture {
protected:
    PopupTest()
    {
        newWebsite();
        // The page tree is loaded so tests can look for the new popup page in Tree1.
        CaricaTree();
    }

    void nameDialog(const QString &name)
    {
        ui->onModal(QStringLiteral("Frm_Nuova_Scheda"), [name](QDialog *d) {
            auto *dialog = static_cast<Frm_Nuova_Scheda *>(d);
            // An empty name makes the handler press Cancel instead of OK.
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Name of Pop-Up Page"));
            if (name.isEmpty()) {
                dialog->CancelButton_Click();
                return int(QDialog::Rejected);
            }
            dialog->Text1->setText(name);
            dialog->OKButton_Click();
            return int(QDialog::Accepted);
        });
    }

    void pickPopup(const QString &row)
    {
        ui->onModal(QStringLiteral("frm_collegamento_popup"), [row](QDialog *d) {
            auto *picker = static_cast<frm_collegamento *>(d);
            // The popup picker hides both the External Link box and the not-linked box.
            EXPECT_FALSE(picker->chkExternalLink->isVisibleTo(picker));
            EXPECT_FALSE(picker->chkNonLincati->isVisibleTo(picker));
            return test::choosePickerRow(picker, row);
        });
    }

    // The size dialog answers width x height (empty: Cancel); boxes seen are recorded.
    void popupSize(const QString &width, const QString &height)
    {
        ui->onModal(QStringLiteral("Frm_Ridim_Imm"), [this, width, height](QDialog *d) {
            auto *dialog = static_cast<Frm_Ridim_Imm *>(d);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Popup Size"));
            // The proportions box must start unticked for a popup window size.
            EXPECT_FALSE(dialog->chkProporzioni->isChecked());
            // The proposed size is recorded before any answer, as "width" + "x" + "height".
            offered = dialog->txtLarghezza->text() + QStringLiteral("x") + dialog->txtAltezza->text();
            if (width.isEmpty()) {
                dialog->cmd_Annulla_Click();
                return int(QDialog::Rejected);
            }
            dialog->txtLarghezza->setText(width);
            dialog->txtAltezza->setText(height);
            dialog->cmd_Ok_Click();
            return int(QDialog::Accepted);
        });
    }

    // Create Popup with the name and the window size given.
    void createPopup(const QString &name, const QString &width = QStringLiteral("500"),
                     const QString &height = QStringLiteral("350"))
    {
        nameDialog(name);
        popupSize(width, height);
        mnu_create_popup_Click();
    }

    // Opens the home page and links its photo to a popup page through the picker.
    void linkPhotoToPopup(const QString &name, const QString &width, const QString &height)
    {
        openHome();
        ASSERT_TRUE(surface().selectElement(photo()));
        pickPopup(name + QStringLiteral("  ;  [popup]"));
        popupSize(width, height);
        mnu_link_popup_Click();
    }

    EditingSurface &surface() { return *form.DHTMLEdit1; }
    void openHome() { ASSERT_EQ(surface().LoadDocument(site + QString::fromUtf8("çindex.htm")), 0u); }
    // The second picture of the home page, the same one the link tests use.
    HtmlElement photo() { return surface().DOM().getElementsByTagName(QStringLiteral("IMG")).value(1); }

    QString offered;
};

TEST_F(PopupTest, CreatePopupAsksItsWindowSizeAndMakesThePageToFitIt)
{
    createPopup(QStringLiteral("Offers"), QStringLiteral("320"), QStringLiteral("240"));
    EXPECT_EQ(offered, QStringLiteral("500x350")); // proposed while no size is in hand
    ASSERT_TRUE(exists(QStringLiteral("§_x_Offers.htm")));
    EXPECT_TRUE(exists(QStringLiteral("_x_Offers.htm")));
    // The new popup page becomes the open page.
    EXPECT_EQ(openPage(), site + QStringLiteral("§_x_Offers.htm"));
    // The chosen window size is kept on the form for the later link.
    EXPECT_EQ(form.PLarghezzaPop, QStringLiteral("320"));
    EXPECT_EQ(form.PAltezzaPop, QStringLiteral("240"));
    EXPECT_EQ(lastBox(), QStringLiteral("This new popup must be linked.\r\nWe suggest you to link it now."));
    // Status bar panel 4 ends in "[popup]" while the popup page is open.
    EXPECT_TRUE(form.StatusBar1->panelText(4).endsWith(QStringLiteral("[popup]")));
    EXPECT_TRUE(test::treePages(form.Tree1).contains(QStringLiteral("_x_Offers.htm=Offers")));
    // The page was made from the model with its placeholders filled.
    EXPECT_FALSE(text(QStringLiteral("§_x_Offers.htm")).contains(QStringLiteral("MODELLO")));
    // Every positioned element of the page lies inside the window.
    static const QRegularExpression box(QStringLiteral("LEFT: (\\d+)px; WIDTH: (\\d+)px; POSITION: absolute; TOP: (\\d+)px; HEIGHT: (\\d+)px"));
    int boxes = 0;
    for (auto it = box.globalMatch(text(QStringLiteral("§_x_Offers.htm"))); it.hasNext(); ++boxes) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_LE(m.captured(1).toInt() + m.captured(2).toInt(), 320) << m.captured(0).toStdString();
        EXPECT_LE(m.captured(3).toInt() + m.captured(4).toInt(), 240) << m.captured(0).toStdString();
    }
    // At least two boxes must match, so an empty match cannot pass unnoticed.
    EXPECT_GE(boxes, 2);

    // Its link offers the size the page was made for.
    linkPhotoToPopup(QStringLiteral("Offers"), QStringLiteral("320"), QStringLiteral("240"));
    // Linking proposes 320x240, the size the page was made for, instead of the default.
    EXPECT_EQ(offered, QStringLiteral("320x240"));
    EXPECT_EQ(lastBox(), QStringLiteral("Popup correctly linked"));

    // The name is taken now: refused, the page left as it is.
    const QString before = text(QStringLiteral("§_x_Offers.htm"));
    const int shown = int(ui->boxes().size());
    createPopup(QStringLiteral("Offers"));
    // A name already taken shows a message and leaves the page file byte for byte as it was.
    EXPECT_GT(ui->boxes().size(), shown);
    EXPECT_EQ(text(QStringLiteral("§_x_Offers.htm")), before);

    // Cancel of the name or of the size makes nothing.
    const QStringList files = files::list(site);
    createPopup(QString());
    EXPECT_EQ(files::list(site), files);
    createPopup(QStringLiteral("Notes"), QString(), QString());
    EXPECT_EQ(files::list(site), files);
    // A cancelled size leaves bConferma false.
    EXPECT_FALSE(bConferma);
}

TEST_F(PopupTest, SizeDialogOnAPopupPageAlsoSetsThePopupSize)
{
    // A panel ending in "[popup]" makes the size dialog also store the popup size on the form.
    form.StatusBar1->setPanelText(4, QStringLiteral("Offers.htm  [popup]"));
    form.PLarghezza = QStringLiteral("200");
    form.PAltezza = QStringLiteral("100");
    Frm_Ridim_Imm dialog;
    // With a stored size of 200 by 100, the height follows at half the width. 151 gives 75.5 and
    // 153 gives 76.5, and both show as 76. A width of 40000 shows a height of 15000.
    for (const auto &[width, height] : {std::pair{"151", "76"}, std::pair{"153", "76"}, std::pair{"40000", "15000"}}) {
        dialog.txtLarghezza->setText(QString::fromLatin1(width));
        EXPECT_EQ(dialog.txtAltezza->text(), QString::fromLatin1(height)) << width;
    }
    dialog.cmd_Ok_Click();
    // OK stores 30000 by 15000, not the typed 40000, which keeps the 2:1 ratio.
    EXPECT_EQ(form.PLarghezzaPop, QStringLiteral("30000"));
    EXPECT_EQ(form.PAltezzaPop, QStringLiteral("15000"));

    // A stored size of 0 keeps no proportion.
    form.PLarghezza = QStringLiteral("0");
    Frm_Ridim_Imm zero;
    EXPECT_FALSE(zero.chkProporzioni->isChecked());
    zero.txtLarghezza->setText(QStringLiteral("50"));
    EXPECT_EQ(zero.txtAltezza->text(), QString());
}

TEST_F(PopupTest, LinkResizeAndDeleteKeepUnsavedEdits)
{
    createPopup(QStringLiteral("Offers"));
    openHome();
    ASSERT_TRUE(surface().selectElement(photo()));
    // The popup size on the form is reset to "0" before linking.
    form.PLarghezzaPop = QStringLiteral("0");
    pickPopup(QStringLiteral("Offers  ;  [popup]"));
    popupSize(QStringLiteral("640"), QStringLiteral("480"));
    mnu_link_popup_Click();
    ASSERT_EQ(lastBox(), QStringLiteral("Popup correctly linked"));
    EXPECT_TRUE(text(QString::fromUtf8("çindex.htm")).contains(QStringLiteral("javascript:esempio('_x_Offers.htm',640,480);")));
    // The call reaches both the home page and its copy index.htm.
    EXPECT_TRUE(text(QStringLiteral("index.htm")).contains(QStringLiteral("esempio('_x_Offers.htm',640,480)")));

    // An edit not saved yet, then Resize: the dialog offers the size in hand.
    ASSERT_TRUE(surface().moveElement(surface().DOM().getElementsByTagName(QStringLiteral("SPAN")).value(0), 55, 66));
    ASSERT_TRUE(surface().selectElementByName(QStringLiteral("pop")));
    popupSize(QStringLiteral("320"), QStringLiteral("200"));
    Resize_Popup();
    // Resize proposes the size in the existing call, 640x480.
    EXPECT_EQ(offered, QStringLiteral("640x480"));
    EXPECT_EQ(lastBox(), QStringLiteral("Popup correctly modified"));
    QString saved = text(QString::fromUtf8("çindex.htm"));
    EXPECT_TRUE(saved.contains(QStringLiteral("esempio('_x_Offers.htm',320,200);"))) << saved.toStdString();
    // The saved page carries the new size and also the unsaved move.
    EXPECT_TRUE(saved.contains(QStringLiteral("LEFT: 55px"))) << saved.toStdString();

    // Another page links the popup too: the question says so; No keeps the popup.
    put(QStringLiteral("_4_Other.htm"), QStringLiteral("<A href=\"javascript:esempio('_x_Offers.htm',1,1);\">x</A>"));
    ASSERT_TRUE(surface().moveElement(surface().DOM().getElementsByTagName(QStringLiteral("SPAN")).value(0), 77, 88));
    ASSERT_TRUE(surface().selectElementByName(QStringLiteral("pop")));
    ui->answer(mb::No);
    Delete_Popup_Link();
    EXPECT_EQ(lastBox(), QStringLiteral("Link to Popup correctly deleted.\r\nDo you want to delete the Popup "
                                                    "Offers.htm page\r\nOther pages of the website still link to it."));
    saved = text(QString::fromUtf8("çindex.htm"));
    // With No, the anchor and the "pop" name are gone from the home page, the unsaved move is
    // kept, and the popup page stays.
    EXPECT_FALSE(saved.contains(QStringLiteral("esempio('_x_Offers")));
    EXPECT_FALSE(saved.contains(QStringLiteral("name=pop")));
    EXPECT_TRUE(saved.contains(QStringLiteral("LEFT: 77px")));
    EXPECT_TRUE(exists(QStringLiteral("§_x_Offers.htm")));
}

// The home page changed on disk by another program while an edit here is not
// saved: the link to a popup asks once; Cancel writes nothing and keeps the
// edit, instead of linking the popup into the file on disk and loading that.
TEST_F(PopupTest, LinkingAPopupOnAPageChangedOnDiskAsksAndCancelKeepsTheEdit)
{
    createPopup(QStringLiteral("Offers"));
    openHome();
    const QString home = site + QString::fromUtf8("çindex.htm");
    // A version of the home page with a title added, written straight to disk while the editor
    // still holds its own edit.
    const QString theirs = text(QString::fromUtf8("çindex.htm")).replace(QStringLiteral("<BODY"), QStringLiteral("<BODY title=theirs"),
                                                                         Qt::CaseInsensitive);
    ASSERT_TRUE(theirs.contains(QStringLiteral("title=theirs")));
    drive.put(home, files::encodeAnsi(theirs));
    ASSERT_TRUE(surface().moveElement(surface().DOM().getElementsByTagName(QStringLiteral("SPAN")).value(0), 55, 66));
    ASSERT_TRUE(surface().selectElement(photo()));
    form.PLarghezzaPop = QStringLiteral("0");
    pickPopup(QStringLiteral("Offers  ;  [popup]"));
    popupSize(QStringLiteral("640"), QStringLiteral("480"));
    const qsizetype boxes = ui->boxes().size();
    // Cancel is the answer for the question about the changed file.
    ui->answer(mb::Cancel);
    mnu_link_popup_Click();
    // Exactly one new box, the changed-on-disk question.
    ASSERT_EQ(ui->boxes().size(), boxes + 1) << ui->boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(ui->boxes().last().text.startsWith(QStringLiteral("This page was changed on disk")));
    // The disk keeps the outside version untouched, while the editor keeps its move and gains no
    // link.
    EXPECT_EQ(text(QString::fromUtf8("çindex.htm")), theirs);
    EXPECT_TRUE(surface().DocumentHTML().contains(QStringLiteral("LEFT: 55px")));
    EXPECT_FALSE(surface().DocumentHTML().contains(QStringLiteral("esempio(")));
}

TEST_F(PopupTest, DeleteAnsweredYesRemovesThePopupPage)
{
    createPopup(QStringLiteral("Offers"));
    linkPhotoToPopup(QStringLiteral("Offers"), QStringLiteral("300"), QStringLiteral("200"));
    ASSERT_TRUE(surface().selectElementByName(QStringLiteral("pop")));
    ui->answer(mb::Yes);
    Delete_Popup_Link();
    // Yes deletes both files of the popup and removes it from the page tree.
    EXPECT_FALSE(exists(QStringLiteral("§_x_Offers.htm")));
    EXPECT_FALSE(exists(QStringLiteral("_x_Offers.htm")));
    EXPECT_FALSE(test::treePages(form.Tree1).join(u' ').contains(QStringLiteral("Offers")));
}

// Link to Popup on a website without popup pages says where popups come from
// instead of showing an empty list.
TEST_F(PopupTest, WithoutPopupPagesTheUserIsToldHowToMakeOne)
{
    openHome();
    ASSERT_TRUE(surface().selectElement(photo()));
    const QString before = surface().DocumentHTML();
    mnu_link_popup_Click();
    // With no popup page, the command shows kNoPopupPageYet, opens no picker and leaves the
    // document unchanged.
    EXPECT_EQ(lastBox(), kNoPopupPageYet);
    EXPECT_EQ(ui->modals().count(QStringLiteral("frm_collegamento_popup")), 0);
    EXPECT_EQ(surface().DocumentHTML(), before);

    // Once a popup page exists, the picker offers it.
    createPopup(QStringLiteral("Offers"));
    linkPhotoToPopup(QStringLiteral("Offers"), QStringLiteral("300"), QStringLiteral("200"));
    EXPECT_EQ(lastBox(), QStringLiteral("Popup correctly linked"));
}

TEST_F(PopupTest, CancelledSizeOrPickerLinksNothing)
{
    createPopup(QStringLiteral("Offers"));
    openHome();
    TextRange range = surface().DOM().body().createTextRange();
    ASSERT_TRUE(range.findText(QStringLiteral("visitor"), true));
    range.select();
    pickPopup(QStringLiteral("Offers  ;  [popup]"));
    // Empty answers cancel the size dialog after the picker has chosen.
    popupSize(QString(), QString());
    mnu_link_popup_Click();
    EXPECT_FALSE(surface().DocumentHTML().contains(QStringLiteral("esempio")));
    // Nothing is linked and the popup size on the form stays at "0".
    EXPECT_EQ(form.PLarghezzaPop, QStringLiteral("0"));
}

// A text link to a popup takes the selected words only; with nothing selected
// the user is told so before any popup is asked for, and the page stays.
TEST_F(PopupTest, TextLinkTakesTheSelectedWordsAndNothingSelectedIsSaid)
{
    createPopup(QStringLiteral("Offers"));
    openHome();
    pickPopup(QStringLiteral("Offers  ;  [popup]"));
    popupSize(QStringLiteral("300"), QStringLiteral("200"));
    // Two rounds: first nothing selected, then a caret collapsed inside the word, which counts as
    // nothing selected.
    for (const bool caret : {false, true}) {
        SCOPED_TRACE(caret ? "caret in the text" : "nothing selected");
        surface().clearSelection();
        if (caret) {
            TextRange range = surface().DOM().body().createTextRange();
            ASSERT_TRUE(range.findText(QStringLiteral("visitor"), true));
            range.collapse(true);
            range.select();
        }
        const QString before = surface().DocumentHTML();
        const qsizetype pickers = ui->modals().count(QStringLiteral("frm_collegamento_popup"));
        mnu_link_popup_Click();
        EXPECT_EQ(lastBox(), QStringLiteral("No link can be created with the selected item!"));
        // The refusal comes before the picker, so its count does not grow.
        EXPECT_EQ(ui->modals().count(QStringLiteral("frm_collegamento_popup")), pickers);
        EXPECT_EQ(surface().DocumentHTML(), before);
    }

    TextRange range = surface().DOM().body().createTextRange();
    ASSERT_TRUE(range.findText(QStringLiteral("visitor"), true));
    range.select();
    mnu_link_popup_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("Popup correctly linked"));
    // The anchor wraps exactly the selected word, with the size 300 by 200 in the call.
    EXPECT_TRUE(text(QString::fromUtf8("\u00e7index.htm"))
                    .contains(QStringLiteral("<A href=\"javascript:esempio('_x_Offers.htm',300,200);\">visitor</A>")))
        << text(QString::fromUtf8("\u00e7index.htm")).toStdString();
}

} // namespace
