/*
 * The vertical menu editor dialog. It keeps each menu entry as one row across three list widgets:
 * the visible captions plus the hidden tooltip and link lists, which every edit changes together
 * so that row i always means the same entry. The buttons add, delete, re-level and link entries,
 * and the colour buttons fill each slot's swatch and its hidden HTML and number texts. OK checks
 * the entries and, on a first run, that every colour was chosen; writeFiles then stages all the
 * menu files and commits them at once, and the dialog closes only when that succeeds.
 */
#include "menus/frm_menu_vertical.h"

#include "common/editor_html.h"
#include "common/element_ids.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "elements/element_snippets.h"
#include "elements/geometry_commands.h"
#include "elements/positioned_elements.h"
#include "menus/menu_files.h"
#include "platform/files/ansi_text.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace veld {

namespace {

// Messages shared by the validation paths of cmdAdd_Click, cmdConferma_Click and moveLevel.
const QString kMissingData = QStringLiteral("Insert all required data");
const QString kNotAllowed = QStringLiteral("Operation not allowed");

void tell(const QString &text)
{
    MsgBox(text, mb::OKOnly);
}

// The website's media\img folder, with a trailing backslash, where menuitem.js, buildmenu.js,
// vant.css and the pictures are kept.
QString siteImages()
{
    return files::withBackslash(sPercorsoSito) + QStringLiteral("media\\img\\");
}

// The number packs red in the low byte, green in the next and blue in the third; higher bits are
// ignored. For example, 32768 (0x8000) gives red 0, green 128, blue 0.
QColor colourOfNumber(qint64 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

// Keeps the colour as a "colour" property as well as in the style sheet, so the swatch's colour
// can be read back without parsing the style.
void paint(QLabel *swatch, const QColor &colour)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray").arg(colour.name()));
    swatch->setProperty("colour", colour);
}

} // namespace

// The tooltip and link lists and txtLink are hidden stores, not shown to the user. The link
// controls start disabled, and cmdAdd is the default button, so Enter adds the typed entry.
frmMenuVertical::frmMenuVertical(QWidget *parent) : VeldDialog(parent)
{
    setWindowTitle(QStringLiteral("Menu Editor"));
    lstMenu = new QListWidget(this);
    lstToolTipText = new QListWidget(this);
    lstLink = new QListWidget(this);
    lstToolTipText->hide();
    lstLink->hide();
    txtCaption = new QLineEdit(this);
    txtToolTipText = new QLineEdit(this);
    Label4 = new QLabel(QStringLiteral("Link"), this);
    txtLink1 = new QLineEdit(this);
    txtLink1->setReadOnly(true);
    txtLink = new QLineEdit(this);
    txtLink->hide();
    auto button = [this](const char *caption) { return new QPushButton(QString::fromLatin1(caption), this); };
    cmdAdd = button("Add");
    cmdNew = button("New");
    cmdDelete = button("Delete");
    cmdLeft = button("<");
    cmdRight = button(">");
    cmdSearch = button("Search");
    cmdConferma = button("OK");
    cmdAnnulla = button("Cancel");
    cmdAdd->setDefault(true);
    setLinkEnabled(false);

    // A slot whose text starts empty also gets an empty number, so a first run at OK asks for it.
    // Only TextColor starts filled ("#000000" and "0"), so black counts as already chosen.
    auto slot = [this, &button](const char *name, const char *caption, const QColor &colour, const QString &text) {
        ColourSlot s{button(caption), new QLabel(this), new QLineEdit(text, this), new QLineEdit(text.isEmpty() ? QString() : QStringLiteral("0"), this)};
        const QString slotName = QString::fromLatin1(name);
        s.button->setObjectName(QStringLiteral("cmd") + slotName);
        s.swatch->setObjectName(QStringLiteral("p") + slotName);
        s.html->setObjectName(QStringLiteral("txt") + slotName);
        s.number->setObjectName(QStringLiteral("txt") + slotName + QStringLiteral("CB"));
        s.swatch->setFixedSize(24, 18);
        paint(s.swatch, colour);
        s.html->hide();
        s.number->hide();
        return s;
    };
    Normal = slot("Normal", "Back Color", Qt::white, {});
    Highlighted = slot("Highlighted", "Back Color Highlighted", Qt::white, {});
    TopLine = slot("TopLine", "TopLine and BottomLine", Qt::white, {});
    TextColor = slot("TextColor", "TextColor", Qt::black, QStringLiteral("#000000"));
    TextHighlighted = slot("TextHighlighted", "TextColor Highlighted", Qt::white, {});

    auto *entries = new QGroupBox(this);
    auto *grid = new QGridLayout(entries);
    grid->addWidget(new QLabel(QStringLiteral("Caption"), this), 0, 0);
    grid->addWidget(txtCaption, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ToolTipText"), this), 1, 0);
    grid->addWidget(txtToolTipText, 1, 1, 1, 3);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(txtLink1, 2, 1, 1, 2);
    grid->addWidget(cmdSearch, 2, 3);
    grid->addWidget(lstMenu, 3, 0, 1, 4);
    auto *listButtons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdNew, cmdDelete, cmdLeft, cmdRight})
        listButtons->addWidget(b);
    grid->addLayout(listButtons, 4, 0, 1, 4);

    auto *colourBox = new QGroupBox(QStringLiteral("Color"), this);
    auto *colourGrid = new QGridLayout(colourBox);
    int row = 0;
    for (ColourSlot *s : {&Normal, &Highlighted, &TopLine, &TextColor, &TextHighlighted}) {
        colourGrid->addWidget(s->swatch, row, 0);
        colourGrid->addWidget(s->button, row, 1);
        ++row;
        // Each lambda captures the address of a ColourSlot member of this dialog, so the pointer
        // stays valid for as long as the button exists.
        connect(s->button, &QPushButton::clicked, this, [this, s] { cmdColour_Click(*s); });
    }

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(entries, 1);
    top->addWidget(colourBox);
    layout->addLayout(top);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdConferma);
    bottom->addWidget(cmdAnnulla);
    layout->addLayout(bottom);

    connect(lstMenu, &QListWidget::itemClicked, this, [this] { lstMenu_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdLeft, &QPushButton::clicked, this, [this] { cmdLeft_Click(); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { cmdRight_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
}

// Builds the entries row by row from lstMenu; a row missing from a hidden list gives an empty
// tooltip or link instead of a crash.
QList<MenuEntry> frmMenuVertical::entries() const
{
    QList<MenuEntry> out;
    for (int i = 0; i < lstMenu->count(); ++i)
        out.append({lstMenu->item(i)->text(), lstToolTipText->item(i) ? lstToolTipText->item(i)->text() : QString(),
                    lstLink->item(i) ? lstLink->item(i)->text() : QString()});
    return out;
}

// All three lists are cleared before refilling, so the rows cannot drift out of step.
void frmMenuVertical::setEntries(const QList<MenuEntry> &list)
{
    lstMenu->clear();
    lstToolTipText->clear();
    lstLink->clear();
    for (const MenuEntry &e : list)
        appendEntry(e);
}

// The one place rows are added: each of the three lists gets one item, which keeps their counts
// equal.
void frmMenuVertical::appendEntry(const MenuEntry &entry)
{
    lstMenu->addItem(entry.caption);
    lstToolTipText->addItem(entry.toolTip);
    lstLink->addItem(entry.link);
}

void frmMenuVertical::setLinkEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(Label4), static_cast<QWidget *>(cmdSearch),
                       static_cast<QWidget *>(txtLink1), static_cast<QWidget *>(txtLink)})
        w->setEnabled(enabled);
}

// Both link boxes are cleared, so a following Add does not carry over the previous entry's page.
void frmMenuVertical::clearBoxes()
{
    txtCaption->clear();
    txtLink->clear();
    txtLink1->clear();
    txtToolTipText->clear();
    txtCaption->setFocus();
}

// Fills the boxes from entry i and ignores an index out of range. A parent entry, as
// menuEntryIsParent judges it from the whole list, gets its link controls disabled and emptied, so
// it cannot be given a page.
void frmMenuVertical::showEntry(int i)
{
    const QList<MenuEntry> list = entries();
    if (i < 0 || i >= list.size())
        return;
    lstMenu->setCurrentRow(i);
    txtCaption->setText(menuCaptionText(list[i].caption));
    txtToolTipText->setText(list[i].toolTip);
    txtLink1->setText(menuLinkDisplay(list[i].link));
    const bool parent = menuEntryIsParent(list, i);
    setLinkEnabled(!parent);
    if (parent) {
        txtLink1->clear();
        txtLink->clear();
    }
}

// A click on an item with an empty caption does nothing.
void frmMenuVertical::lstMenu_Click()
{
    if (lstMenu->currentItem() && !lstMenu->currentItem()->text().isEmpty())
        showEntry(lstMenu->currentRow());
}

// A caption is required; the tooltip and the hidden file name from txtLink go with it, and the new
// entry is appended at the end of the list.
void frmMenuVertical::cmdAdd_Click()
{
    if (txtCaption->text().isEmpty()) {
        tell(kMissingData);
        txtCaption->setFocus();
        return;
    }
    appendEntry({txtCaption->text(), txtToolTipText->text(), txtLink->text()});
    clearBoxes();
}

void frmMenuVertical::cmdNew_Click()
{
    clearBoxes();
}

// Removes the same row from all three lists, then shows the entry above it. If the first row was
// deleted, the boxes are cleared instead.
void frmMenuVertical::cmdDelete_Click()
{
    const int i = lstMenu->currentRow();
    if (i < 0 || i >= lstMenu->count())
        return;
    delete lstMenu->takeItem(i);
    delete lstToolTipText->takeItem(i);
    delete lstLink->takeItem(i);
    if (i > 0)
        showEntry(i - 1);
    else
        clearBoxes();
}

void frmMenuVertical::cmdRight_Click()
{
    moveLevel(menuEntryDeeper);
}

void frmMenuVertical::cmdLeft_Click()
{
    moveLevel(menuEntryHigher);
}

// The move function changes a copy of the list and returns false when the step is not allowed.
// Only the caption of row i is written back into lstMenu, because the level lives in the caption's
// prefix.
void frmMenuVertical::moveLevel(bool (*move)(QList<MenuEntry> &, int))
{
    QList<MenuEntry> list = entries();
    const int i = lstMenu->currentRow();
    if (i < 0)
        return;
    if (!move(list, i)) {
        tell(kNotAllowed);
        return;
    }
    lstMenu->item(i)->setText(list[i].caption);
    showEntry(i);
}

// An empty result means the pick was cancelled. Otherwise the chosen file name is read from
// sRisultato2 and goes into both the display box and the hidden box.
void frmMenuVertical::cmdSearch_Click()
{
    if (pickLinkBoxName().isEmpty())
        return;
    txtLink1->setText(menuLinkDisplay(sRisultato2));
    txtLink->setText(sRisultato2);
    cmdAdd->setFocus();
}

void frmMenuVertical::cmdAnnulla_Click()
{
    reject();
}

// The chooser opens on black, and a cancel or an invalid colour leaves the slot unchanged. The
// number uses the same packing as colourOfNumber: red 255, green 128, blue 0 gives 255 + 128×256 =
// 33023.
void frmMenuVertical::cmdColour_Click(ColourSlot &slot)
{
    QColor colour(Qt::black);
    if (!ui().chooseColor(colour) || !colour.isValid())
        return;
    const qint32 number = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    paint(slot.swatch, colour);
    // Black too is written as a colour the browsers read.
    slot.html->setText(Color_To_Html(number));
    slot.number->setText(QString::number(number));
}

// Gives the HTML and number texts of the slots in MenuColours' field order: normal, highlighted,
// top line, text, text highlighted.
MenuColours frmMenuVertical::colours() const
{
    return {Normal.html->text(),          Normal.number->text(),   Highlighted.html->text(),
            Highlighted.number->text(),   TopLine.html->text(),    TopLine.number->text(),
            TextColor.html->text(),       TextColor.number->text(), TextHighlighted.html->text(),
            TextHighlighted.number->text()};
}

// Each number box is emptied, and the swatch is repainted only when a number came in; a slot
// without one keeps its current swatch.
void frmMenuVertical::showColours(const MenuColours &c)
{
    const std::pair<ColourSlot *, std::pair<QString, QString>> fields[] = {
        {&Normal, {c.normal, c.normalNumber}},
        {&Highlighted, {c.highlighted, c.highlightedNumber}},
        {&TopLine, {c.topLine, c.topLineNumber}},
        {&TextColor, {c.text, c.textNumber}},
        {&TextHighlighted, {c.textHighlighted, c.textHighlightedNumber}},
    };
    for (const auto &[slot, values] : fields) {
        slot->html->setText(values.first);
        slot->number->clear();
        if (!values.second.isEmpty())
            paint(slot->swatch, colourOfNumber(values.second.toLongLong()));
    }
}

// An empty list and an invalid list are refused before anything else. A first run needs the button
// to read "OK", the page to have no menu hook and the site to have no menuitem.js; if any of these
// fails, the run counts as an update.
void frmMenuVertical::cmdConferma_Click()
{
    const QList<MenuEntry> list = entries();
    if (list.isEmpty()) {
        tell(kMissingData);
        return;
    }
    if (!menuEntriesValid(list)) {
        tell(QStringLiteral("The Menu Data are not correct"));
        return;
    }
    // A website that already has the menu is updated: the hook goes in once.
    QString html;
    Get_Editor_Html(html);
    const bool firstRun = cmdConferma->text() == QStringLiteral("OK") && !hasMenuHook(html)
        && !files::fileExists(siteImages() + QStringLiteral("menuitem.js"));
    if (firstRun) {
        const std::pair<const ColourSlot *, const char *> required[] = {
            {&Highlighted, "Select the Highlighted Color"}, {&Normal, "Select the Back Color"},
            {&TextColor, "Select the Text Color"}, {&TextHighlighted, "Select the Text Color Highlighted"},
            {&TopLine, "Select the TopLine and BottomLine Color"}};
        // The first slot with an empty HTML or number text is named and stops the confirmation;
        // the order of the array sets which message the user sees first.
        for (const auto &[slot, message] : required) {
            if (slot->html->text().isEmpty() || slot->number->text().isEmpty()) {
                tell(QString::fromLatin1(message));
                return;
            }
        }
    }
    // The dialog stays up while the files are written: a failure leaves the
    // user's entries in it.
    if (writeFiles(firstRun))
        accept();
}

// Returns true only when every staged file was committed and, on a first run, the rewritten page
// reloaded; a FileError at any step leaves the files on disk untouched.
bool frmMenuVertical::writeFiles(bool firstRun)
{
    const QString images = siteImages();
    const QString system = Vantomar_System + QStringLiteral("media\\");
    const QString script = images + QStringLiteral("buildmenu.js");
    const QString css = images + QStringLiteral("vant.css");
    const QString systemCss = system + QStringLiteral("img\\vant.css");
    EditingSurface *editor = mainForm().DHTMLEdit1;
    bool pasted = false;
    try {
        // Everything is read and checked before anything is written; a file
        // the website lacks starts from the system folder's copy.
        const QString scriptText = files::readAllText(
            files::fileExists(script) ? script : system + QStringLiteral("JavaScript\\buildmenu.js"));
        // Names the first colour key the script lacks; in that case the dialog returns before
        // anything is staged.
        const QString missing = buildMenuMissingKey(scriptText);
        if (!missing.isEmpty()) {
            tell(QStringLiteral("The menu script ") + script + QStringLiteral(" lacks its colour \"") + missing.trimmed()
                 + QStringLiteral("\". Nothing was changed."));
            return false;
        }
        // Stays empty when the site has no vant.css and this is not a first run, or the system
        // copy is missing too.
        QString cssText;
        if (files::fileExists(css))
            cssText = files::readAllText(css);
        else if (firstRun && files::fileExists(systemCss))
            cssText = files::readAllText(systemCss);
        const MenuColours c = colours();
        const QString menuItems = menuItemJs(entries());
        // The hook goes into the page as saved; a page left removed on disk
        // (or changed there since) is asked about before it is written again.
        if (firstRun && (!saveUntilDone() || !openPageFileMayBeWritten()))
            return false;

        // The files of the menu and the hooked page go in place together, or none does.
        files::StagedFiles staged;
        if (firstRun) {
            // The pictures keep the names the script and the page use.
            for (const char *name : {"menuvert.gif", "subMenu.gif", "onePixel.gif"}) {
                const QString target = images + QString::fromLatin1(name);
                const QString source = system + QStringLiteral("img\\") + QString::fromLatin1(name);
                // A picture is copied only when the site lacks it and the system folder has it, so
                // pictures the site already has are never overwritten.
                if (!files::fileExists(target) && files::fileExists(source))
                    staged.write(target, files::readAllBytes(source));
            }
            // The holder is pasted only when the page lacks "menuHolder"; pasted records this so
            // the catch below can reload the page from disk.
            if (!editor->DocumentHTML().contains(QStringLiteral("menuHolder")))
                pasted = Paste_At_Body_End(menuHolderPicture(FzIndex()));
            // The open page, with the menu scripts hooked in, is staged to its own path with the
            // other files, so it commits or fails together with them.
            QString html;
            staged.writeText(editor->CurrentDocumentPath(),
                             surface::withReferencesOutsideCodePage(hookMenuScripts(Get_Editor_Html(html))));
        }
        // The entries, the script with its new colours and the CSS with its new colours are staged
        // last, in both first and update runs.
        staged.writeText(images + QStringLiteral("menuitem.js"), menuItems);
        staged.write(script, files::encodeAnsiWhole(setBuildMenuColours(scriptText, c), script));
        staged.write(css, files::encodeAnsiWhole(setMenuCssColours(withoutButtonPictureSlots(cssText), c), css));
        // Nothing reaches disk before this call; the commit itself can throw FileError, which the
        // catch below handles.
        staged.commit();
    } catch (const FileError &e) {
        // The page shows again as it was saved, without the holder.
        if (pasted)
            editor->LoadDocument(editor->CurrentDocumentPath());
        // The message says nothing changed, since no staged file was put in place.
        tell(QStringLiteral("The menu could not be written: ") + files::failureReason(e)
             + QStringLiteral("\r\nNothing was changed."));
        return false;
    }
    // An update succeeds once the files are committed; a first run also needs the editor to reload
    // the rewritten page.
    return !firstRun || Reload_Rewritten_Page();
}

} // namespace veld
