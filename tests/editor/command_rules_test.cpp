/*
 * Checks the pure rule functions of editor/command_rules, which turn an EditorContext or raw
 * command statuses into menu item states, toolbar button states and a context menu model, with no
 * window involved. Each table test builds contexts through the local context() helper, so every
 * surface command not listed reports decmd::Disabled. It then compares the returned ItemStates map
 * against a list of expectations. Expectations are three-valued: a key set on, set off, or absent
 * from the map because the rule leaves that item's state untouched. The page kind comes only from
 * the page's file name under kSite, and the selection from the control flag and element name.
 */
#include "editor/command_rules.h"
#include "platform/surface/decmd.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace veld;

namespace {

// Every page path below is built on this folder, and isPopupPage receives it so the folder part
// can be removed before the file name is looked at.
const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

// The pages the rules tell apart.
const QString kOrdinary = kSite + QStringLiteral("§_4_Products.htm");
// Each constant differs only in its file name, which is all isExternalPage, isPhotoShowPage and
// isPopupPage look at; kHome and kOrdinary are both ordinary for those checks but are kept apart
// in the menu cases.
const QString kHome = kSite + QStringLiteral("çindex.htm");
const QString kPhotoShow = kSite + QStringLiteral("§_2_Gallery.htm");
const QString kPopup = kSite + QStringLiteral("§_x_Offer.htm");
const QString kExternal = kSite + QStringLiteral("§_y_Partner.htm");

// A surface whose commands answer 1 unless listed.
EditorContext context(const QString &path, bool control, const QString &name,
                      QMap<int, int> status = {})
{
    // Fields not set here keep the EditorContext defaults, so every case varies only path,
    // selection kind (control true for an element, false for text or caret) and element name.
    EditorContext ctx;
    ctx.path = path;
    ctx.sitePath = kSite;
    ctx.control = control;
    ctx.name = name;
    // The map is captured by value, so each context keeps its own statuses after the caller's map
    // is changed or destroyed; any command missing from it answers decmd::Disabled.
    ctx.status = [status](int command) { return status.value(command, decmd::Disabled); };
    return ctx;
}

// Same means the rule must not write the item at all, which is distinct from writing it off.
enum Expect { Off, On, Same };

// A key expected On or Off must be present and hold that boolean; a key expected Same must be
// absent. For example, expecting {"EditSub(7)", Same} fails if the rule wrote EditSub(7) with
// either value. Failures are reported with the case label, so the loop keeps going past a failing
// item.
void expectStates(const ItemStates &actual, const QList<QPair<const char *, Expect>> &expected,
                  const std::string &where)
{
    for (const auto &[item, e] : expected) {
        const QString key = QString::fromUtf8(item);
        if (e == Same)
            EXPECT_FALSE(actual.contains(key)) << where << ": " << item << " should keep its state";
        else if (!actual.contains(key))
            ADD_FAILURE() << where << ": " << item << " is not set";
        else
            EXPECT_EQ(actual.value(key), e == On) << where << ": " << item;
    }
}

// The list is passed unchanged to editMenuRules, and its 0 entries sit between the commands.
const QList<int> kEditCommands = {decmd::UNDO,  decmd::REDO,      0, decmd::CUT, decmd::COPY,
                                  decmd::PASTE, decmd::SELECTALL, 0, decmd::FINDTEXT};

// Starts every edit-menu case from a map where each checked command, including HYPERLINK, is
// decmd::Enabled; a case then switches single commands off or latches them.
QMap<int, int> allAvailable()
{
    QMap<int, int> s;
    for (int c : {decmd::UNDO, decmd::REDO, decmd::CUT, decmd::COPY, decmd::PASTE, decmd::SELECTALL,
                  decmd::FINDTEXT, decmd::HYPERLINK})
        s.insert(c, decmd::Enabled);
    return s;
}

} // namespace

// The popup check is made on the part of the path after the site folder, so the marker must start
// that remainder.
TEST(CommandRules, PageKindsComeFromThePathAndThePopupFromTheNameInTheSite)
{
    EXPECT_TRUE(isExternalPage(kExternal));
    EXPECT_FALSE(isExternalPage(kOrdinary));
    EXPECT_TRUE(isPhotoShowPage(kPhotoShow));
    // kPopup minus kSite leaves "§_x_Offer.htm", which starts with the marker; the two negative
    // cases below cover the marker in the middle of the name and a path under a different folder.
    EXPECT_TRUE(isPopupPage(kPopup, kSite));
    // "_x_" elsewhere than at the start of the name in the site is no popup page.
    EXPECT_FALSE(isPopupPage(kSite + QStringLiteral("§_4_Box_x_.htm"), kSite));
    // Another folder: the whole path stays, so it does not begin with the marker.
    EXPECT_FALSE(isPopupPage(QStringLiteral("C:\\Other\\§_x_Offer.htm"), kSite));
}

// Only decmd::Latched gives a pressed button, decmd::Enabled and decmd::Ninched both give enabled
// but unpressed, and decmd::NotSupported and decmd::Disabled give neither.
TEST(CommandRules, AFormattingButtonFollowsItsCommandStatus)
{
    // Each pair is a status and the ButtonState expected for it, written as {first member, second
    // member}.
    const QList<QPair<int, ButtonState>> cases = {
        {decmd::NotSupported, {false, false}}, {decmd::Disabled, {false, false}},
        {decmd::Enabled, {true, false}},       {decmd::Latched, {true, true}},
        {decmd::Ninched, {true, false}},
    };
    for (const auto &[status, expected] : cases)
        EXPECT_EQ(toolbarButtonState(status), expected) << status;
}

// Each case fixes page, selection and statuses and lists only the items it asserts; items it does
// not list are not checked for that case.
TEST(CommandRules, EditMenuByPageSelectionAndStatus)
{
    struct Case {
        const char *what;
        EditorContext ctx;
        QList<QPair<const char *, Expect>> expected;
    };
    // UNDO and FINDTEXT are switched to Disabled so the text-selection case can show EditSub(0)
    // and EditSub(9) following those statuses while the other edit items stay on.
    QMap<int, int> noUndo = allAvailable();
    noUndo[decmd::UNDO] = decmd::Disabled;
    noUndo[decmd::FINDTEXT] = decmd::Disabled;
    // Only HYPERLINK changes, to Latched, so the last case isolates how that status alone turns
    // the picture items off for an image that would otherwise get them.
    QMap<int, int> latchedLink = allAvailable();
    latchedLink[decmd::HYPERLINK] = decmd::Latched;

    // On an external page every listed edit item goes off even with all commands available, while
    // EditSub(9), mnu_cancella_file and mnu_show_structure are left untouched. The popup picture
    // is recognised only by the exact name "pop": the "pop2" case gets no mnu_resize_popup.
    const QList<Case> cases = {
        {"external page, everything available",
         context(kExternal, true, QStringLiteral("mc1"), allAvailable()),
         {{"EditSub(0)", Off}, {"EditSub(1)", Off}, {"EditSub(3)", Off}, {"EditSub(4)", Off},
          {"EditSub(5)", Off}, {"EditSub(6)", Off}, {"EditSub(7)", Off}, {"EditSub(9)", Same},
          {"mnu_dim_imm", Off}, {"mnu_pos_imm", Off}, {"mnu_resize_popup", Off},
          {"mnu_cancella_file", Same}, {"mnu_show_structure", Same}}},
        {"text selection",
         context(kOrdinary, false, QString(), noUndo),
         {{"EditSub(0)", Off}, {"EditSub(1)", On}, {"EditSub(3)", On}, {"EditSub(4)", On},
          {"EditSub(5)", On}, {"EditSub(6)", On}, {"EditSub(7)", Same}, {"EditSub(9)", Off},
          {"mnu_dim_imm", Off}, {"mnu_pos_imm", Off}, {"mnu_resize_popup", Off}}},
        {"the popup picture",
         context(kOrdinary, true, QStringLiteral("pop"), allAvailable()),
         {{"mnu_dim_imm", On}, {"mnu_pos_imm", On}, {"mnu_resize_popup", On}, {"EditSub(9)", On}}},
        {"an image",
         context(kHome, true, QStringLiteral("mc3"), allAvailable()),
         {{"mnu_dim_imm", On}, {"mnu_pos_imm", On}, {"mnu_resize_popup", Off}}},
        {"an element named after pop",
         context(kOrdinary, true, QStringLiteral("pop2"), allAvailable()),
         {{"mnu_resize_popup", Off}}},
        {"an image while the link status is latched",
         context(kOrdinary, true, QStringLiteral("mc3"), latchedLink),
         {{"mnu_dim_imm", Off}, {"mnu_pos_imm", Off}, {"mnu_resize_popup", Off}}},
    };
    // Each case calls editMenuRules with the same command list, so the cases differ only in their
    // context.
    for (const Case &c : cases)
        expectStates(editMenuRules(c.ctx, kEditCommands), c.expected, c.what);
}

// insertMenuRules takes only the context; HYPERLINK is the one status set in each case, through
// the link0, link1 and link3 maps.
TEST(CommandRules, InsertMenuByPageSelectionAndStatus)
{
    struct Case {
        const char *what;
        EditorContext ctx;
        QList<QPair<const char *, Expect>> expected;
    };
    // The three maps differ only in the HYPERLINK status: Enabled, Disabled and NotSupported. The
    // caret-only case with link1 turns mnu_link_popup off, while the unsupported case with link0
    // on the home page leaves it on.
    const QMap<int, int> link3 = {{decmd::HYPERLINK, decmd::Enabled}};
    const QMap<int, int> link1 = {{decmd::HYPERLINK, decmd::Disabled}};
    const QMap<int, int> link0 = {{decmd::HYPERLINK, decmd::NotSupported}};
    // These six items are expected off whenever the selected name contains neither "mc" nor "mr",
    // as the loop below checks for every such case.
    const QList<QPair<const char *, Expect>> wholeOff = {
        {"mnu_riproduci_marchio", Off}, {"mnu_sposta_marchio", Off}, {"mnu_canc_marchio", Off},
        {"mnu_riproduci_marchio1", Off}, {"mnu_sposta_marchio1", Off}, {"mnu_canc_marchio1", Off}};

    // Names pick the branch: "mc" names copy, "mr" names move and delete, "mn"/"me" names drive
    // mnu_marchio_switch2, "pop" the popup link items, and "pu", "pa" and "HOMExPAGE" the button
    // items. The page-kind cases at the end show photo-show and external pages switching whole
    // groups off whatever the selection.
    QList<Case> cases = {
        {"image of the current page",
         context(kOrdinary, true, QStringLiteral("mc5"), link3),
         {{"mnu_riproduci_marchio", On}, {"mnu_sposta_marchio", Off}, {"mnu_canc_marchio", Off},
          {"mnu_riproduci_marchio1", On}, {"mnu_sposta_marchio1", Off}, {"mnu_canc_marchio1", Off},
          {"mnu_marchio_switch2", Same}, {"mnu_resize_popup2", Off}, {"mnu_delete_link_popup", Off},
          {"mnu_didascalia", On}, {"mnu_link_popup", On}, {"mnu_riproduci", Same},
          {"mnu_sposta", Same}, {"mnu_canc_pulsante", Same}, {"mnu_ecommerce", On}, {"Sfondo", On},
          {"IT", On}}},
        {"repeated image",
         context(kOrdinary, true, QStringLiteral("mr2"), link3),
         {{"mnu_riproduci_marchio", Off}, {"mnu_sposta_marchio", On}, {"mnu_canc_marchio", On},
          {"mnu_riproduci_marchio1", Off}, {"mnu_sposta_marchio1", On}, {"mnu_canc_marchio1", On},
          {"mnu_marchio_switch2", Same}}},
        {"cascade-menu image", context(kOrdinary, true, QStringLiteral("mn1"), link3),
         {{"mnu_marchio_switch2", Off}, {"mnu_riproduci_marchio", Off}, {"mnu_sposta_marchio", Off}}},
        {"repeated cascade-menu image", context(kOrdinary, true, QStringLiteral("me1"), link3),
         {{"mnu_marchio_switch2", On}, {"mnu_riproduci_marchio", Off}}},
        {"popup link", context(kOrdinary, true, QStringLiteral("pop"), link3),
         {{"mnu_resize_popup2", On}, {"mnu_delete_link_popup", On}, {"mnu_marchio_switch2", Same},
          {"mnu_riproduci_marchio", Off}}},
        {"active button of the page", context(kOrdinary, true, QStringLiteral("pu3"), link3),
         {{"mnu_riproduci", On}, {"mnu_sposta", On}, {"mnu_canc_pulsante", On},
          {"mnu_marchio_switch2", Off}, {"mnu_riproduci_marchio", Off}}},
        {"repeated button", context(kOrdinary, true, QStringLiteral("pa2"), link3),
         {{"mnu_riproduci", On}, {"mnu_sposta", On}, {"mnu_canc_pulsante", On}}},
        {"home button", context(kHome, true, QStringLiteral("HOMExPAGE"), link3),
         {{"mnu_riproduci", On}, {"mnu_link_popup", On}}},
        {"text selection", context(kOrdinary, false, QString(), link3),
         {{"mnu_didascalia", On}, {"mnu_marchio_switch2", Off}, {"mnu_riproduci", Same},
          {"mnu_link_popup", On}}},
        {"caret only", context(kOrdinary, false, QString(), link1),
         {{"mnu_marchio_switch2", Off}, {"mnu_link_popup", Off}, {"mnu_didascalia", On},
          {"mnu_riproduci", Same}}},
        {"command not supported", context(kHome, false, QString(), link0),
         {{"mnu_link_popup", On}, {"mnu_marchio_switch2", Off}}},
        {"photo-show page", context(kPhotoShow, true, QStringLiteral("slide"), link3),
         {{"mnu_didascalia", Off}, {"Ins_Video", Off}, {"mnu_flash", Off},
          {"mnu_area_riservata", Off}, {"mnu_external_html", Off}, {"mnu_ecommerce", Off},
          {"mnu_link_popup", On}, {"Ins_Audio", On}}},
        {"popup page", context(kPopup, true, QStringLiteral("mc1"), link3),
         {{"mnu_link_popup", Off}, {"mnu_ecommerce", On}}},
        {"external page", context(kExternal, false, QString(), link3),
         {{"Sfondo", Off}, {"mnu_marchio", Off}, {"IT", Off}, {"InsertButton_g", Off},
          {"mnu_motore_ricerca", Off}, {"mnu_link_popup", Off}, {"mnu_ecommerce", Off},
          {"mnu_didascalia", Off}, {"mnu_flash", Off}}},
    };
    // Each case's own list is checked first, then the two checks that hold across all cases, so a
    // case does not need to repeat them.
    for (const Case &c : cases) {
        const ItemStates s = insertMenuRules(c.ctx);
        expectStates(s, c.expected, c.what);
        // Steps that run for every page and selection.
        if (c.ctx.name != QStringLiteral("pop"))
            expectStates(s, {{"mnu_resize_popup2", Off}, {"mnu_delete_link_popup", Off}}, c.what);
        // The check uses contains, not startsWith, so any name with "mc" or "mr" anywhere skips
        // the whole-off check; names such as "HOMExPAGE", "slide" or an empty text-selection name
        // do run it.
        if (!c.ctx.name.contains(QStringLiteral("mc")) && !c.ctx.name.contains(QStringLiteral("mr")))
            expectStates(s, wholeOff, c.what);
    }
}

// activeButtonRules decides the three button items alone: the HYPERLINK status must be Enabled and
// the selection must be an element with a button name, otherwise the items are off or left alone.
TEST(CommandRules, ActiveButtonMenuByTheSelectedName)
{
    const QMap<int, int> link3 = {{decmd::HYPERLINK, decmd::Enabled}};
    struct Case {
        const char *what;
        EditorContext ctx;
        QList<QPair<const char *, Expect>> expected;
    };
    // With HYPERLINK Latched the button items go off; for text or a non-button name such as "mc1"
    // the rule writes nothing. "pu1" and "Tasto_Stampa" give copy and delete but not move, while
    // "pa4" and "HOMExPAGE" give move and delete but not copy.
    const QList<Case> cases = {
        {"link status not 3", context(kOrdinary, true, QStringLiteral("pu1"),
                                      {{decmd::HYPERLINK, decmd::Latched}}),
         {{"mnu_riproduci", Off}, {"mnu_sposta", Off}, {"mnu_canc_pulsante", Off}}},
        {"text selection", context(kOrdinary, false, QString(), link3),
         {{"mnu_riproduci", Same}, {"mnu_sposta", Same}, {"mnu_canc_pulsante", Same}}},
        {"button of the page", context(kOrdinary, true, QStringLiteral("pu1"), link3),
         {{"mnu_riproduci", On}, {"mnu_sposta", Off}, {"mnu_canc_pulsante", On}}},
        {"print button", context(kOrdinary, true, QStringLiteral("Tasto_Stampa"), link3),
         {{"mnu_riproduci", On}, {"mnu_sposta", Off}, {"mnu_canc_pulsante", On}}},
        {"repeated button", context(kOrdinary, true, QStringLiteral("pa4"), link3),
         {{"mnu_riproduci", Off}, {"mnu_sposta", On}, {"mnu_canc_pulsante", On}}},
        {"home-page button", context(kOrdinary, true, QStringLiteral("HOMExPAGE"), link3),
         {{"mnu_riproduci", Off}, {"mnu_sposta", On}, {"mnu_canc_pulsante", On}}},
        {"an image", context(kOrdinary, true, QStringLiteral("mc1"), link3),
         {{"mnu_riproduci", Same}, {"mnu_sposta", Same}, {"mnu_canc_pulsante", Same}}},
    };
    // The map returned by activeButtonRules is checked against each case's three expectations.
    for (const Case &c : cases)
        expectStates(activeButtonRules(c.ctx), c.expected, c.what);
}

// The first argument gates everything: when false, the result is the default FormatMenuState
// whatever the other three are.
TEST(CommandRules, FormatMenuFollowsTheBoldButtonAndTheJustificationButtons)
{
    EXPECT_EQ(formatMenuRules(false, true, true, true), FormatMenuState{});
    // With the first argument true, each of the two cases yields a state whose four fields equal
    // the four arguments in order.
    EXPECT_EQ(formatMenuRules(true, true, false, false), (FormatMenuState{true, true, false, false}));
    EXPECT_EQ(formatMenuRules(true, false, false, true), (FormatMenuState{true, false, false, true}));
}

TEST(CommandRules, ContextMenuItemsAndStates)
{
    // Short aliases keep each expected state row aligned with the fourteen menu texts checked
    // below.
    const int E = kMenuEnabled, G = kMenuGrayed;
    const QMap<int, int> available = {{decmd::HYPERLINK, decmd::Enabled}, {decmd::CUT, decmd::Enabled},
                                      {decmd::COPY, decmd::Enabled},      {decmd::PASTE, decmd::Enabled},
                                      {decmd::FONT, decmd::Enabled}};
    // noLink disables HYPERLINK, CUT, COPY and PASTE; the caret case still expects Paste (index 2)
    // and Select All enabled, and Cut and Copy grayed.
    QMap<int, int> noLink = available;
    noLink[decmd::HYPERLINK] = decmd::Disabled;
    noLink[decmd::CUT] = decmd::Disabled;
    noLink[decmd::COPY] = decmd::Disabled;
    noLink[decmd::PASTE] = decmd::Disabled;
    // noFont differs from available only in FONT, so the popup link picture case shows index 8
    // ("Font...") grayed while the popup items at indexes 6 and 7 are enabled.
    QMap<int, int> noFont = available;
    noFont[decmd::FONT] = decmd::Disabled;

    struct Case {
        const char *what;
        EditorContext ctx;
        QList<int> states;
    };
    // Each states list lines up index by index with the texts list: an image on a popup page grays
    // index 5 ("Link to Popup") where an ordinary page enables it, and text or caret selections
    // gray the picture items at 9 to 13.
    const QList<Case> cases = {
        {"caret, link not available, font available", context(kOrdinary, false, QString(), noLink),
         {G, G, E, E, G, G, G, G, E, G, G, G, G, G}},
        {"image on an ordinary page", context(kOrdinary, true, QStringLiteral("mc1"), available),
         {E, E, E, E, E, E, G, G, E, E, E, E, E, E}},
        {"image on a popup page", context(kPopup, true, QStringLiteral("mc1"), available),
         {E, E, E, E, E, G, G, G, E, E, E, E, E, E}},
        {"popup link picture", context(kOrdinary, true, QStringLiteral("pop"), noFont),
         {E, E, E, E, E, E, E, E, G, E, E, E, E, E}},
        {"text selection", context(kHome, false, QString(), available),
         {E, E, E, E, E, E, G, G, E, G, G, G, G, G}},
    };
    for (const Case &c : cases) {
        const ContextMenuModel m = contextMenuModel(c.ctx);
        // The texts stay the same fourteen in every case; only the states change with the page and
        // selection.
        EXPECT_FALSE(m.noMenu) << c.what;
        EXPECT_EQ(m.texts, QStringList({"Cut", "Copy", "Paste", "Select All", "Text Paste",
                                        "Link to Popup", "Resize Popup", "Delete Link to Popup",
                                        "Font...", "Image Size", "Image Position", "Image Caption",
                                        "Bring Up", "Bring Down"}))
            << c.what;
        EXPECT_EQ(m.states, c.states) << c.what;
    }
    // A selected slide on a photo-show page gives no context menu at all, whatever the command
    // statuses.
    EXPECT_TRUE(contextMenuModel(context(kPhotoShow, true, QStringLiteral("slide"), available)).noMenu);
}

// modeToolbarRules takes the HYPERLINK status, a second status and a page file name, and returns
// an on/off value for each key from 15 through 32.
TEST(CommandRules, ModeToolbarButtonsByPageLinkAndLock)
{
    struct Case {
        const char *page;
        int link, lock;
        bool levels, pageCommands, link23, searchMail;
    };
    // Aliases for the three statuses the cases use, so the rows stay short.
    const int L3 = decmd::Enabled, L7 = decmd::Latched, L1 = decmd::Disabled;
    // The empty page name gets levels, page commands and key 23 off but keys 29 and 30 on; only
    // the page whose name starts "§_y_" turns keys 29 and 30 off.
    const QList<Case> cases = {
        {"çindex.htm", L3, L3, true, false, true, true},
        {"§_4_Products.htm", L3, L7, false, true, true, true},
        {"§_4_Products.htm", L7, L1, false, true, false, true},
        {"§_x_Offer.htm", L1, L3, true, true, false, true},
        {"§_2_Gallery.htm", L3, L3, true, false, true, true},
        {"§_0_Private.htm", L3, L3, true, false, true, true},
        {"§_y_Partner.htm", L3, L3, true, false, true, false},
        {"", L1, L1, false, false, false, true},
    };
    for (const Case &c : cases) {
        const QMap<int, bool> on = modeToolbarRules(c.link, c.lock, QString::fromUtf8(c.page));
        // The smallest and largest keys fix the range the map must cover, so a map that drops
        // either end fails here.
        EXPECT_EQ(on.keys().first(), 15);
        EXPECT_EQ(on.keys().last(), 32);
        EXPECT_EQ(on.value(19), c.levels) << c.page;
        EXPECT_EQ(on.value(20), c.levels) << c.page;
        EXPECT_EQ(on.value(22), c.pageCommands) << c.page;
        EXPECT_EQ(on.value(24), c.pageCommands) << c.page;
        EXPECT_EQ(on.value(23), c.link23) << c.page;
        EXPECT_EQ(on.value(29), c.searchMail) << c.page;
        EXPECT_EQ(on.value(30), c.searchMail) << c.page;
        // These keys are on for every case, whatever the page name and statuses.
        for (int always : {15, 16, 17, 18, 21, 25, 26, 27, 28, 31, 32})
            EXPECT_TRUE(on.value(always)) << c.page << " " << always;
    }
}
