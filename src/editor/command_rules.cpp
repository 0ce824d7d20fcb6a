/*
 * Turns a page path, the selected element and the editing surface's command statuses into plain
 * maps and structs of menu and toolbar states, without touching any widget. Page kinds come from
 * substring tests on the path. Each rule builds a fresh ItemStates map in which a later insert for
 * the same key overwrites an earlier one, so the order of the writes decides the final state.
 * Statuses come through EditorContext::query, which gives 0 when no status function is set, and 0
 * never counts as available.
 */
#include "editor/command_rules.h"

#include "platform/surface/decmd.h"

namespace veld {

bool isExternalPage(const QString &path)
{
    // The test looks at the whole path, folder names included, so "C:/a_y_b/page.htm" counts as
    // external.
    return path.contains(QStringLiteral("_y_"));
}

bool isPhotoShowPage(const QString &path)
{
    return path.contains(QStringLiteral("_2_"));
}

QString pageNameInSite(const QString &path, const QString &sitePath)
{
    QString name = path;
    // Without this check the path would stay whole only by chance; every occurrence is removed,
    // not just a leading one: path "/s/p/s/x" with site "/s" gives "/p/x".
    if (!sitePath.isEmpty())
        name.remove(sitePath);
    return name;
}

bool isPopupPage(const QString &path, const QString &sitePath)
{
    // The prefix is tested after the site folder is removed, so "/site/§_x_a.htm" with site
    // "/site/" is a popup page even though the full path does not start with the prefix.
    return pageNameInSite(path, sitePath).startsWith(QStringLiteral("§_x_"));
}

ButtonState toolbarButtonState(int status)
{
    // Pressed is true exactly when the status equals decmd::Latched, tested apart from the
    // availability threshold used for enabled.
    return {commandAvailable(status), status == decmd::Latched};
}

namespace {

QString editItem(int index)
{
    // Builds the Edit item key, e.g. index 9 gives "EditSub(9)".
    return QStringLiteral("EditSub(%1)").arg(index);
}

bool containsAny(const QString &name, std::initializer_list<const char *> texts)
{
    // Matching is by substring and stops at the first hit, so "HOMExPAGE" also matches "HOME"; an
    // empty list gives false.
    for (const char *t : texts)
        if (name.contains(QString::fromUtf8(t)))
            return true;
    return false;
}

void set(ItemStates &s, std::initializer_list<const char *> items, bool on)
{
    // An insert replaces any value already in the map for that item.
    for (const char *item : items)
        s.insert(QString::fromUtf8(item), on);
}

// The texts that name the buttons present on a page or on every page.
constexpr std::initializer_list<const char *> kButtonNames = {
    "Tasto_Stampa", "sr", "ps", "rr", "pa", "Argomento", "Subject", "pu", "HOMExPAGE", "HOME"};

} // namespace

ItemStates editMenuRules(const EditorContext &ctx, const QList<int> &editCommands)
{
    ItemStates s;
    // On an external page only these items are switched off and the rest is left undecided; items
    // 2, 8 and 9 stay out of the map and keep their state.
    if (isExternalPage(ctx.path)) {
        set(s, {"mnu_resize_popup", "mnu_dim_imm", "mnu_pos_imm"}, false);
        for (int i : {0, 1, 3, 4, 5, 6, 7})
            s.insert(editItem(i), false);
        return s;
    }
    // Undo .. Select All by their rows; Search (item 9) by row 8. A row without a
    // command leaves its item alone.
    auto byStatus = [&](int item, int row) {
        // A row past the end of the table is treated like a 0 entry, so a short table never reads
        // out of range.
        const int command = row < editCommands.size() ? editCommands.at(row) : 0;
        if (command != 0)
            s.insert(editItem(item), commandAvailable(ctx.query(command)));
    };
    // Items 2, 7 and 8 are skipped here because their rows in the Edit table are 0 or used for
    // Search.
    for (int i : {0, 1, 3, 4, 5, 6})
        byStatus(i, i);
    byStatus(9, 8);

    // The image items need the hyperlink status to equal decmd::Enabled exactly; the availability
    // threshold is not used here.
    const bool link3 = ctx.query(decmd::HYPERLINK) == decmd::Enabled;
    set(s, {"mnu_dim_imm", "mnu_pos_imm"}, link3);
    // Without a whole-element selection the three items are forced off, overriding the link
    // result; with one, only the resize item changes, and only for the name "pop".
    if (!ctx.control)
        set(s, {"mnu_resize_popup", "mnu_dim_imm", "mnu_pos_imm"}, false);
    else
        s.insert(QStringLiteral("mnu_resize_popup"), ctx.name == QStringLiteral("pop"));
    return s;
}

ItemStates insertMenuRules(const EditorContext &ctx)
{
    // Both popup-link items start off; only the "pop" branch below switches them on.
    ItemStates s;
    set(s, {"mnu_resize_popup2", "mnu_delete_link_popup"}, false);

    const bool external = isExternalPage(ctx.path);
    set(s,
        {"mnu_doppia_immagine", "mnu_orologio", "Ins_Audio", "Ins_Video", "mnu_motore_ricerca",
         "mnu_indirizzo_email", "mnu_metatag", "mnu_file_esterni", "Sfondo", "mnu_marchio", "Ins_Mapp",
         "mnu_immagine_interattiva", "InsertButton_g", "IT", "mnu_link_popup"},
        !external);

    // Read once and used both for the selection rows and for mnu_link_popup further down.
    const int link = ctx.query(decmd::HYPERLINK);
    const char *reproduce[] = {"mnu_riproduci_marchio", "mnu_riproduci_marchio1"};
    const char *moveDelete[] = {"mnu_sposta_marchio", "mnu_canc_marchio", "mnu_sposta_marchio1",
                                "mnu_canc_marchio1"};
    // All six whole-website items and the caption start off, so each branch below only needs to
    // switch on what it allows.
    for (const char *item : reproduce)
        s.insert(QString::fromUtf8(item), false);
    for (const char *item : moveDelete)
        s.insert(QString::fromUtf8(item), false);
    s.insert(QStringLiteral("mnu_didascalia"), false);

    // When the link status is not Enabled, no name is looked at and the button items are not
    // written at all.
    if (link != decmd::Enabled) {
        s.insert(QStringLiteral("mnu_marchio_switch2"), false);
    } else {
        // The name stays empty without a whole-element selection; an empty name matches none of
        // the rows and falls to the "not pop" branch, which switches all six items off.
        QString name;
        if (ctx.control) {
            name = ctx.name;
            s.insert(QStringLiteral("mnu_didascalia"), true);
        }
        auto whole = [&](bool reproduceOn, bool moveDeleteOn) {
            for (const char *item : reproduce)
                s.insert(QString::fromUtf8(item), reproduceOn);
            for (const char *item : moveDelete)
                s.insert(QString::fromUtf8(item), moveDeleteOn);
        };
        // The first matching row applies.
        if (name.contains(QStringLiteral("mc"))) {
            // Example: a name "mcmr" stops at this row, so only the reproduce items come on even
            // though it also contains "mr".
            whole(true, false);
        } else if (name.contains(QStringLiteral("mn"))) {
            s.insert(QStringLiteral("mnu_marchio_switch2"), false);
        } else if (name.contains(QStringLiteral("mr"))) {
            whole(false, true);
        } else if (name.contains(QStringLiteral("me"))) {
            s.insert(QStringLiteral("mnu_marchio_switch2"), true);
        } else if (name != QStringLiteral("pop")) {
            // Any name other than "pop" that matched no row switches all six items and the switch
            // item off.
            whole(false, false);
            s.insert(QStringLiteral("mnu_marchio_switch2"), false);
        } else {
            set(s, {"mnu_resize_popup2", "mnu_delete_link_popup"}, true);
        }
        // Buttons: these never switch the whole-website items off here.
        if (containsAny(name, kButtonNames))
            set(s, {"mnu_riproduci", "mnu_sposta", "mnu_canc_pulsante"}, true);
    }

    // A "§_x_" name switches the popup link off; a "§_y_" name keeps the value set from the
    // external test above; any other name allows it when the link status is 0 or Enabled.
    const QString inSite = pageNameInSite(ctx.path, ctx.sitePath);
    if (inSite.startsWith(QStringLiteral("§_x_")))
        s.insert(QStringLiteral("mnu_link_popup"), false);
    else if (!inSite.startsWith(QStringLiteral("§_y_")))
        s.insert(QStringLiteral("mnu_link_popup"), link == 0 || link == decmd::Enabled);

    // Written last, so mnu_didascalia and Ins_Video end with this value whatever the selection
    // branches chose.
    const bool plain = !isPhotoShowPage(ctx.path) && !external;
    set(s, {"mnu_ecommerce", "mnu_external_html", "mnu_didascalia", "Ins_Video",
            "mnu_area_riservata", "mnu_flash"},
        plain);
    return s;
}

ItemStates activeButtonRules(const EditorContext &ctx)
{
    ItemStates s;
    // Without an Enabled link status all three items go off; with it but no whole-element
    // selection the map is empty and the items keep their state.
    if (ctx.query(decmd::HYPERLINK) != decmd::Enabled) {
        set(s, {"mnu_riproduci", "mnu_sposta", "mnu_canc_pulsante"}, false);
        return s;
    }
    if (!ctx.control)
        return s;
    const QString &name = ctx.name;
    // The first list wins: a name with both "pu" and "HOME" takes this row. A name in neither list
    // leaves the items alone.
    if (containsAny(name, {"ps", "Tasto_Stampa", "pu"})) {
        set(s, {"mnu_riproduci", "mnu_canc_pulsante"}, true);
        s.insert(QStringLiteral("mnu_sposta"), false);
    } else if (containsAny(name, {"rr", "sr", "pa", "Subject", "Argomento", "HOME"})) {
        s.insert(QStringLiteral("mnu_riproduci"), false);
        set(s, {"mnu_sposta", "mnu_canc_pulsante"}, true);
    }
    return s;
}

FormatMenuState formatMenuRules(bool boldEnabled, bool leftPressed, bool centerPressed,
                                  bool rightPressed)
{
    // A disabled Bold button gives an all-false state, check marks included.
    if (!boldEnabled)
        return {};
    return {true, leftPressed, centerPressed, rightPressed};
}

ContextMenuModel contextMenuModel(const EditorContext &ctx)
{
    ContextMenuModel m;
    // The picture named "slide" gets no menu; texts and states stay empty.
    if (ctx.name == QStringLiteral("slide")) {
        m.noMenu = true;
        return m;
    }
    m.texts = {QStringLiteral("Cut"),          QStringLiteral("Copy"),
               QStringLiteral("Paste"),        QStringLiteral("Select All"),
               QStringLiteral("Text Paste"),   QStringLiteral("Link to Popup"),
               QStringLiteral("Resize Popup"), QStringLiteral("Delete Link to Popup"),
               QStringLiteral("Font..."),      QStringLiteral("Image Size"),
               QStringLiteral("Image Position"), QStringLiteral("Image Caption"),
               QStringLiteral("Bring Up"),     QStringLiteral("Bring Down")};
    // Indexes follow the texts: 5 to 7 are the popup items, 8 Font, 9 to 13 the element items.
    m.states = QList<int>(14, kMenuEnabled);
    auto state = [](bool on) { return on ? kMenuEnabled : kMenuGrayed; };

    if (ctx.query(decmd::HYPERLINK) != decmd::Enabled) {
        for (int i = 5; i <= 13; ++i)
            m.states[i] = kMenuGrayed;
    } else {
        // Link to Popup is grayed when the loaded page is itself a popup page.
        m.states[5] = state(!isPopupPage(ctx.path, ctx.sitePath));
        for (int i = 9; i <= 13; ++i)
            m.states[i] = kMenuEnabled;
        // Resize Popup and Delete Link to Popup need the selected element to be named "pop".
        m.states[6] = m.states[7] = state(ctx.name == QStringLiteral("pop"));
    }
    // These run after the link step, so Font (8), grayed there when the link status is not
    // Enabled, is decided again by its own status.
    m.states[0] = state(commandAvailable(ctx.query(decmd::CUT)));
    m.states[1] = state(commandAvailable(ctx.query(decmd::COPY)));
    m.states[2] = kMenuEnabled;
    m.states[3] = kMenuEnabled;
    // Text Paste follows the PASTE status while Paste itself stays enabled.
    m.states[4] = state(commandAvailable(ctx.query(decmd::PASTE)));
    m.states[8] = state(commandAvailable(ctx.query(decmd::FONT)));
    // The element items need a whole-element selection, whatever the link step gave them.
    if (!ctx.control)
        for (int i = 9; i <= 13; ++i)
            m.states[i] = kMenuGrayed;
    return m;
}

QMap<int, bool> modeToolbarRules(int link, int lock, const QString &pageName)
{
    QMap<int, bool> on;
    // Every position from 15 to 32 starts on; only the positions below are narrowed.
    for (int pos = 15; pos <= 32; ++pos)
        on.insert(pos, true);
    // By the 1-based positions of kButtons, 19 and 20 are "sopra" and "sotto", 22 and 24
    // "rinomina" and "aggiungi", 23 "collegamento", 29 and 30 "motore" and "email".
    on[19] = on[20] = lock == decmd::Enabled;
    // Example: "§page" is plain, while "§_0_page" or a name without the leading "§" is not.
    const bool plainPage = pageName.startsWith(QStringLiteral("§"))
        && !pageName.contains(QStringLiteral("_y_")) && !pageName.contains(QStringLiteral("_2_"))
        && !pageName.contains(QStringLiteral("_0_"));
    on[22] = on[24] = plainPage;
    on[23] = link == decmd::Enabled;
    on[29] = on[30] = !pageName.contains(QStringLiteral("_y_"));
    return on;
}

} // namespace veld
