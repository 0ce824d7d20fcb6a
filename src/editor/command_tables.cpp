/*
 * Builds toolbar 1 from a fixed table, keeps each button's intended enabled state and pressed
 * look, fills the command tables that map toolbar keys and menu rows to surface commands, and
 * reacts to clicks, font-list choices and the surface's DisplayChanged signal.
 * Connect_Toolbar_Commands must run first: it creates the buttons, whose order gives the positions
 * other code uses, registers the editor's key handlers and connects the signals. A click runs the
 * key's command from Toolbar_Command_Table or else its registered handler. Each display change
 * refreshes the status-bar panels, the command buttons and the font lists from QueryStatus.
 */
#include "editor/command_tables.h"

#include "common/element_ids.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/app_icons.h"
#include "editor/command_rules.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/menu_state.h"
#include "editor/mode_toolbar.h"
#include "editor/modes.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

namespace veld {

namespace {

// Each button keeps its toolbar key in this property, and lookup by key reads it rather than the
// object name.
const char *const kKeyProperty = "toolbarKey";
// buttonEnabled reads this property first and falls back to QAction::isEnabled only when it was
// never set.
const char *const kEnabledProperty = "intendedEnabled";

// One toolbar slot in binding order: its key, its tooltip and whether it starts hidden.
struct ButtonSpec {
    const char *key;     // "" for a separator
    const char *tooltip;
    bool hidden;
};

// The binding order: other code addresses buttons by position.
const ButtonSpec kButtons[32] = {
    {"Font", "Tipo di carattere", false},
    {"FontSize", "Dimensione di carattere", false},
    {"Bold", "Bold", false},
    {"Italic", "Italic", false},
    {"Color", "Color", false},
    {"", "", false},
    {"Numbers", "Numbers", true},
    {"Bullets", "Bullets", true},
    {"Outdent", "Outdent", true},
    {"Indent", "Indent", true},
    {"LeftJustify", "Leftv Justify", false},
    {"Center", "Center", false},
    {"RightJustify", "Right Justify", false},
    {"", "", false},
    {"salva", "Save", false},
    {"player", "player", false},
    {"pubblica", "Publish on the Internet", false},
    {"", "", false},
    {"sopra", "&Bring Up", false},
    {"sotto", "&Bring Down", false},
    {"", "", false},
    {"rinomina", "Rename Page", false},
    {"collegamento", "Create Link", false},
    {"aggiungi", "Add Page", false},
    {"", "", false},
    {"immagine", "Insert Image", false},
    {"slide", "Insert Photo-Show Page", false},
    {"testo", "Insert Text", false},
    {"motore", "Insert Search Engine", false},
    {"email", "Insert E-Mail", false},
    {"", "", false},
    {"menu", "Menu Management", false},
};

// The actions are created in kButtons order, so position n in toolbarButton is kButtons[n - 1];
// separators and font spacers take a position too.
void buildButtons(MainForm &form)
{
    QToolBar *bar = form.Toolbar1;
    // Small pictures keep the buttons clear of the mode buttons at the right.
    bar->setIconSize(QSize(16, 16));
    for (const ButtonSpec &entry : kButtons) {
        const QString key = QString::fromLatin1(entry.key);
        QAction *button = nullptr;
        if (key.isEmpty()) {
            button = bar->addSeparator();
        } else if (key == QStringLiteral("Font") || key == QStringLiteral("FontSize")) {
            // Room for the font list that lies over the placeholder.
            auto *room = new QWidget(bar);
            // The list room is given in twips and divided by kTwipsPerPixel to get pixels; the
            // spacer is 1 pixel high.
            room->setFixedSize((key == QStringLiteral("Font") ? kFontListRoom : kFontSizeListRoom) / kTwipsPerPixel, 1);
            button = bar->addWidget(room);
        } else {
            button = bar->addAction(appIcon(key), QString::fromUtf8(entry.tooltip));
            // Checkable so setButtonPressed can show a latched look; separators and spacers are
            // not.
            button->setCheckable(true);
        }
        // Keys give names such as "Toolbar1_Bold", but all separators share "Toolbar1_sep", so
        // names do not tell separators apart.
        button->setObjectName(QStringLiteral("Toolbar1_") + (key.isEmpty() ? QStringLiteral("sep") : key));
        button->setProperty(kKeyProperty, key);
        button->setData(key);
        // A tooltip shows "&" as it is: the access-key marks are the menus' only.
        button->setToolTip(QString::fromUtf8(entry.tooltip).remove(QLatin1Char('&')));
        // Going through setButtonEnabled sets the intended-enabled property on every slot from the
        // start.
        setButtonEnabled(button, true);
        // A hidden button still holds its position, so the positions after it do not shift.
        if (entry.hidden)
            button->setVisible(false);
    }
    // Raised after the toolbar widgets are added so the font lists and the two mode buttons stay
    // above the spacers.
    form.FontCombo->raise();
    form.FontSizeCombo->raise();
    form.pEdit->raise();
    form.pBrowse->raise();
    form.fitFontLists();
}

// The text a font list shows; the lists take any text, like the old drop-down combos.
void setListText(QComboBox *list, const QString &text)
{
    // An empty text also clears the current index, so currentIndex() reads -1 and the click
    // handlers ignore the list until the user picks an item.
    if (text.isEmpty())
        list->setCurrentIndex(-1);
    // The editable list shows any text, even one that is not among its items.
    list->setEditText(text);
}

// Both font lists without text and disabled.
void emptyFontLists(MainForm &form)
{
    setListText(form.FontCombo, QString());
    form.FontCombo->setEnabled(false);
    setListText(form.FontSizeCombo, QString());
    form.FontSizeCombo->setEnabled(false);
}

} // namespace

// --- buttons -------------------------------------------------------------------------

QAction *toolbarButton(MainForm &form, int position)
{
    // Positions are 1-based: 1 is the first action, and 0 or anything past the end gives null.
    const QList<QAction *> buttons = form.Toolbar1->actions();
    if (position < 1 || position > buttons.size())
        return nullptr;
    return buttons.at(position - 1);
}

QAction *toolbarButton(MainForm &form, const QString &key)
{
    // Returns the first match; an empty key finds the first separator, whose key property is
    // empty.
    for (QAction *button : form.Toolbar1->actions())
        if (toolbarKey(button) == key)
            return button;
    return nullptr;
}

QString toolbarKey(const QAction *button)
{
    return button ? button->property(kKeyProperty).toString() : QString();
}

void setButtonEnabled(QAction *button, bool enabled)
{
    if (!button)
        return;
    // The property is written first so buttonEnabled reports the intended state.
    button->setProperty(kEnabledProperty, enabled);
    button->setEnabled(enabled);
}

bool buttonEnabled(const QAction *button)
{
    if (!button)
        return false;
    const QVariant v = button->property(kEnabledProperty);
    // Actions never passed through setButtonEnabled fall back to their own enabled flag.
    return v.isValid() ? v.toBool() : button->isEnabled();
}

void setButtonPressed(QAction *button, bool pressed)
{
    // Non-checkable slots ignore a press, so walking all actions is harmless.
    if (button && button->isCheckable())
        button->setChecked(pressed);
}

bool buttonPressed(const QAction *button)
{
    return button && button->isChecked();
}

void disableToolbarButtons(MainForm &form, int from, int to)
{
    // The range is inclusive; positions outside the toolbar give null and setButtonEnabled skips
    // them.
    for (int pos = from; pos <= to; ++pos)
        setButtonEnabled(toolbarButton(form, pos), false);
}

void Enable_By_Command_Status(QAction *item, int command)
{
    // A null item or a 0 command (a row without a command in the menu tables) leaves the item as
    // it is.
    if (!item || command == 0)
        return;
    item->setEnabled(commandAvailable(mainForm().DHTMLEdit1->QueryStatus(command)));
}

void sendRefreshKeystroke()
{
}

// --- tables ----------------------------------------------------------------------------

void MainForm::Init_Toolbar_Commands()
{
    // The keys must match kButtons keys. Color is listed so the display update sets its look,
    // while a click on it goes to the colour handler instead.
    Toolbar_Command_Table = {
        {QStringLiteral("Bold"), decmd::BOLD},
        {QStringLiteral("Italic"), decmd::ITALIC},
        {QStringLiteral("Numbers"), decmd::ORDERLIST},
        {QStringLiteral("Bullets"), decmd::UNORDERLIST},
        {QStringLiteral("Outdent"), decmd::OUTDENT},
        {QStringLiteral("Indent"), decmd::INDENT},
        {QStringLiteral("LeftJustify"), decmd::JUSTIFYLEFT},
        {QStringLiteral("Center"), decmd::JUSTIFYCENTER},
        {QStringLiteral("RightJustify"), decmd::JUSTIFYRIGHT},
        {QStringLiteral("Color"), decmd::SETFORECOLOR},
    };
}

void MainForm::Init_Menu_Commands()
{
    // Each index is a menu row; the 0 entries mark rows without a command, which editMenuRules and
    // Enable_By_Command_Status skip.
    Edit_Command_Table = {decmd::UNDO,  decmd::REDO,      0, decmd::CUT, decmd::COPY,
                          decmd::PASTE, decmd::SELECTALL, 0, decmd::FINDTEXT};
    Table_Command_Table = {decmd::INSERTTABLE, 0, decmd::INSERTROW,   decmd::INSERTCOL,
                           decmd::INSERTCELL,  0, decmd::DELETEROWS,  decmd::DELETECOLS,
                           decmd::DELETECELLS, 0, decmd::MERGECELLS,  decmd::SPLITCELL};
    // Row 6 has no command, like the 0 rows above.
    Levels_Command_Table = {decmd::BRING_TO_FRONT,   decmd::SEND_TO_BACK,    decmd::BRING_FORWARD,
                            decmd::SEND_BACKWARD,    decmd::BRING_ABOVE_TEXT, decmd::SEND_BELOW_TEXT,
                            0,                       decmd::LOCK_ELEMENT};
}

void MainForm::Disable_Toolbar()
{
    // Empties the font lists and disables them too.
    emptyFontLists(*this);
    // A button left pressed would tell of a text no longer there.
    for (QAction *button : Toolbar1->actions()) {
        // Every action is reset, separators and spacers included; a press on a non-checkable one
        // is ignored.
        setButtonEnabled(button, false);
        setButtonPressed(button, false);
    }
    DoEvents();
}

void Toggle_Editor_Flag(EditorFlag flag)
{
    EditingSurface *surface = mainForm().DHTMLEdit1;
    // Any flag other than ShowBorders toggles the details view.
    if (flag == EditorFlag::ShowBorders)
        surface->setShowBorders(!surface->ShowBorders());
    else
        surface->setShowDetails(!surface->ShowDetails());
}

void Query_Block_Format()
{
    mainForm().DHTMLEdit1->QueryStatus(decmd::GETBLOCKFMT);
}

void Enable_Toolbar()
{
    MainForm &form = mainForm();
    // The lists are emptied and disabled even as the buttons come on; Update_Font_Combos enables
    // them again.
    emptyFontLists(form);
    for (QAction *button : form.Toolbar1->actions())
        setButtonEnabled(button, true);
}

void MainForm::Update_Font_Combos()
{
    const int s = DHTMLEdit1->QueryStatus(decmd::GETFONTNAME);
    // Enabled or Latched shows the current name; any other status empties the list, leaving it
    // enabled only at Ninched.
    if (s == decmd::Enabled || s == decmd::Latched) {
        setListText(FontCombo, DHTMLEdit1->ExecCommand(decmd::GETFONTNAME, decmd::DontPromptUser).toString());
        FontCombo->setEnabled(true);
    } else {
        setListText(FontCombo, QString());
        FontCombo->setEnabled(s == decmd::Ninched);
    }

    const int t = DHTMLEdit1->QueryStatus(decmd::GETFONTSIZE);
    if (t != decmd::Enabled && t != decmd::Latched) {
        setListText(FontSizeCombo, QString());
        FontSizeCombo->setEnabled(t == decmd::Ninched);
        return;
    }
    bool ok = false;
    // A non-numeric or non-positive size shows an empty list yet keeps it enabled.
    int size = DHTMLEdit1->ExecCommand(decmd::GETFONTSIZE, decmd::DontPromptUser).toInt(&ok);
    if (!ok)
        size = 0;
    setListText(FontSizeCombo, size <= 0 ? QString() : QString::number(size));
    FontSizeCombo->setEnabled(true);
}

// --- handlers --------------------------------------------------------------------------

void applyTextColour(const QString &helpCaption, int command)
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Form Color.htm"), helpCaption,
              QStringLiteral("True"));
    // The colour dialog starts from black; a cancel or invalid colour returns without a change.
    QColor colour(Qt::black);
    if (!ui().chooseColor(colour) || !colour.isValid())
        return;
    try {
        // Packs blue into the high byte: red 255 alone gives 255, blue 255 alone gives 16711680.
        const qint32 bgr = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
        mainForm().DHTMLEdit1->ExecCommand(command, decmd::DontPromptUser, Color_To_Html(bgr));
    } catch (...) {
    }
}

void Toolbar1_ButtonClick(QAction *button)
{
    DoEvents();
    const QString key = toolbarKey(button);
    MainForm &form = mainForm();
    // Color is excluded so its click reaches the handler that asks for a colour.
    for (const auto &row : form.Toolbar_Command_Table) {
        if (row.first == key && key != QStringLiteral("Color")) {
            form.DHTMLEdit1->ExecCommand(row.second, decmd::DontPromptUser);
            return;
        }
    }
    // A key with neither a command row nor a registered handler does nothing.
    if (const auto handler = form.toolbarHandlers.value(key))
        handler();
}

void FontCombo_Click()
{
    MainForm &form = mainForm();
    const int at = form.FontCombo->currentIndex();
    // The index must lie inside sFontNames, which supplies the name sent, so the list items and
    // sFontNames must keep the same order.
    if (at < 0 || at >= form.sFontNames.size())
        return;
    if (form.bEditorReady
        && commandAvailable(form.DHTMLEdit1->QueryStatus(decmd::SETFONTNAME)))
        form.DHTMLEdit1->ExecCommand(decmd::SETFONTNAME, decmd::DontPromptUser, form.sFontNames.at(at));
}

void FontSizeCombo_Click()
{
    MainForm &form = mainForm();
    const int at = form.FontSizeCombo->currentIndex();
    if (at < 0)
        return;
    if (form.bEditorReady)
        form.DHTMLEdit1->ExecCommand(decmd::SETFONTSIZE, decmd::DontPromptUser, at + 1);
}

void Agg_Coord()
{
    MainForm &form = mainForm();
    try {
        EditingSurface *surface = form.DHTMLEdit1;
        // Without an element selected as a whole, no position or size is shown:
        // a click into text clears what a picture showed.
        const auto clear = [&form] {
            form.StatusBar1->setPanelText(2, QString());
            form.StatusBar1->setPanelText(3, QString());
        };
        // When Copy is not available the panels are cleared.
        if (!commandAvailable(surface->QueryStatus(decmd::COPY)))
            return clear();
        const HtmlSelection selection = surface->DOM().selection();
        // Only a "Control" selection shows a position and size.
        if (selection.type() != QStringLiteral("Control"))
            return clear();
        const HtmlElement element = selection.createRange().commonParentElement();
        // A null element leaves the panels as they were.
        if (element.isNull())
            return;
        form.StatusBar1->setPanelText(2, QStringLiteral("Position: Horizontal=")
                                             + QString::number(element.offsetLeft())
                                             + QStringLiteral("  Vertical=")
                                             + QString::number(element.offsetTop())
                                             + QStringLiteral("  pixel"));
        // DHTMLEdit1_DisplayChanged parses this text back, so its wording "Size: Width=N  Height=N
        // pixel" must stay as it is.
        form.StatusBar1->setPanelText(3, QStringLiteral("Size: Width=")
                                             + QString::number(element.offsetWidth())
                                             + QStringLiteral("  Height=")
                                             + QString::number(element.offsetHeight())
                                             + QStringLiteral("  pixel"));
    } catch (...) {
    }
}

void DHTMLEdit1_DisplayChanged()
{
    MainForm &form = mainForm();
    try {
        EditingSurface *surface = form.DHTMLEdit1;
        const QString path = surface->CurrentDocumentPath();
        // On an external page the panels are cleared and positions 1 to 30 disabled; 31 and 32 are
        // left alone.
        if (isExternalPage(path)) {
            form.StatusBar1->setPanelText(3, QString());
            form.StatusBar1->setPanelText(2, QString());
            disableToolbarButtons(form, 1, 30);
            return;
        }

        // The panels tell the element selected now, whatever made the change
        // (a key, a menu, a dialog) and wherever the pointer is.
        Agg_Coord();

        // A new popup page takes the size of the first element selected on it.
        const QString panel3 = form.StatusBar1->panelText(3);
        // Unknown means both "0" or both empty; one empty and one "0" does not count.
        const bool unknown = (form.PLarghezzaPop == QStringLiteral("0")
                              && form.PAltezzaPop == QStringLiteral("0"))
            || (form.PLarghezzaPop.isEmpty() && form.PAltezzaPop.isEmpty());
        if (isPopupPage(path, sPercorsoSito) && unknown && !panel3.isEmpty()) {
            // Example: "Size: Width=120  Height=80  pixel" gives PLarghezzaPop "120" from the text
            // before "  Height=" and PAltezzaPop "80" from between "Height=" and "  pixel".
            const int h = int(panel3.indexOf(QStringLiteral("  Height=")));
            form.PLarghezzaPop = QString(h >= 0 ? panel3.left(h) : panel3).remove(QStringLiteral("Size: Width="));
            const QString marker = QStringLiteral("Height=");
            const int from = int(panel3.indexOf(marker));
            const int to = int(panel3.indexOf(QStringLiteral("  pixel"), from < 0 ? 0 : from));
            form.PAltezzaPop = (from >= 0 && to > from)
                ? panel3.mid(from + marker.size(), to - from - marker.size())
                : QString();
            // The new size is saved at once and the user is told to link the popup.
            salva_Click();
            MsgBox(QStringLiteral("This new popup must be linked.\r\nWe suggest you to link it now."),
                   mb::OKOnly);
        }

        // The button and list refresh below runs only while the pointer is over the editor.
        if (!form.bMouseOverEditor)
            return;
        // A set skip flag swallows exactly one refresh and is cleared.
        if (form.bSkipDisplayUpdate) {
            form.bSkipDisplayUpdate = false;
            return;
        }
        for (const auto &row : form.Toolbar_Command_Table) {
            // Enabled and pressed for each command button come from one status read.
            const ButtonState state = toolbarButtonState(surface->QueryStatus(row.second));
            QAction *button = toolbarButton(form, row.first);
            setButtonEnabled(button, state.enabled);
            setButtonPressed(button, state.pressed);
        }
        form.Update_Font_Combos();
        AGG_Browse_mode();
        sendRefreshKeystroke();
        form.bSkipDisplayUpdate = false;
    } catch (...) {
    }
}

namespace {

// The toolbar keys the editor answers itself; the other subsystems set their
// own keys.
void setEditorToolbarHandlers(MainForm &form)
{
    // The four keys answered here; any other key needs a handler set elsewhere.
    const std::pair<const char *, ToolbarHandler> handlers[] = {
        {"Color", [] { applyTextColour(QStringLiteral("Help - Text Color"), decmd::SETFORECOLOR); }},
        {"salva", [] { salva_Click(); }},
        {"sopra", [] { D2DSub_Click(0); }},
        {"sotto", [] { D2DSub_Click(1); }},
    };
    for (const auto &[key, handler] : handlers)
        setToolbarHandler(form, QString::fromLatin1(key), handler);
}

} // namespace

void Connect_Toolbar_Commands(MainForm &form)
{
    // The buttons must exist before handlers are registered and triggers are connected.
    buildButtons(form);
    setEditorToolbarHandlers(form);
    for (QComboBox *list : {form.FontCombo, form.FontSizeCombo}) {
        // Editable so setEditText can show any text, but read-only so the user cannot type into
        // it.
        list->setEditable(true);
        list->lineEdit()->setReadOnly(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        // A narrow list shows the start of its text ("5 (18p"), never its tail ("8pt)").
        QLineEdit *text = list->lineEdit();
        // Puts the cursor back at the start after every text change.
        QObject::connect(text, &QLineEdit::textChanged, text, [text] { text->setCursorPosition(0); });
    }
    QObject::connect(form.Toolbar1, &QToolBar::actionTriggered, &form, [](QAction *button) {
        // A button is a latch only through the display update: a click runs it.
        setButtonPressed(button, !button->isChecked());
        Toolbar1_ButtonClick(button);
    });
    // activated fires only on a user choice, not on setListText.
    QObject::connect(form.FontCombo, &QComboBox::activated, &form, [] { FontCombo_Click(); });
    QObject::connect(form.FontSizeCombo, &QComboBox::activated, &form, [] { FontSizeCombo_Click(); });
    // Every DisplayChanged runs the full refresh.
    QObject::connect(form.DHTMLEdit1, &EditingSurface::DisplayChanged, &form,
                     [] { DHTMLEdit1_DisplayChanged(); });
}

} // namespace veld
