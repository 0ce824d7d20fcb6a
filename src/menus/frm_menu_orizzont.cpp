/*
 * Builds or edits a cascade menu: up to eight button captions with a link or sub-items, six colour
 * slots, the font, the button height and two button pictures. frmMenuOrizzont_Show creates the
 * dialog and sets bManag before Form_Load. In manage mode Form_Load fills the widgets from the
 * site's reference.js; in create mode it fills defaults. Each colour slot's state is kept in three
 * parallel places indexed by slot: backColor, the hidden HTML box txtColour and the hidden number
 * box txtColourCB. OKButton_Click validates, then stages the menu files and picture copies, which
 * are committed at once or handed back to frmMenuOrizzont_Show to go in with the pages.
 */
#include "menus/frm_menu_orizzont.h"

#include "common/choose_files.h"
#include "common/editor_html.h"
#include "common/element_ids.h"
#include "common/help.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "elements/element_snippets.h"
#include "elements/positioned_elements.h"
#include "menus/frm_voce_menu.h"
#include "menus/menu_commands.h"
#include "common/single_window.h"
#include "platform/files/drive_map.h"
#include "platform/surface/page_writer.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/views/dialog_wiring.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

namespace veld {

namespace {

// The object names of one colour slot's widgets, which are also the keys Form_Load looks up in
// reference.js; trasp is null for slots that have no "Transparent" box.
struct SlotNames {
    const char *chooser, *caption, *box, *html, *number, *trasp;
};
// Indexed by slot number; settings() maps index i to normal, highlighted, textColour,
// textHighlighted, dividers, dividers1 in that order, so rows here must keep that order.
const SlotNames kSlots[frmMenuOrizzont::SlotCount] = {
    {"cmdNormal", "Menu Color", "pNormal", "txtNormal", "txtNormalCB", "chkNormalTrasp"},
    {"cmdHighlighted", "   Active   Menu Color", "pHighlighted", "txtHighlighted", "txtHighlightedCB",
     "chkHighlightedTrasp"},
    {"cmdTextColor", "Text Color", "pTextColor", "txtTextColor", "txtTextColorCB", nullptr},
    {"cmdTextHighlighted", "   Active    Text Color", "pTextHighlighted", "txtTextHighlighted",
     "txtTextHighlightedCB", nullptr},
    {"cmdDividers", "Button  Frame", "pDividers", "txtDividers", "txtDividersCB", "chkDividersTrasp"},
    {"cmdDividers1", "Menu Frame", "pDividers1", "txtDividers1", "txtDividers1CB", "chkDividers1Trasp"},
};

// Create-mode colours, and the colours a slot takes when "Transparent" is switched off.
const qint64 kDefaults[frmMenuOrizzont::SlotCount] = {8355711, 12566463, 16777215, 0, 16777215, 16777215};
// Both tables use the same packed layout that shownColour unpacks and cmdColour_Click builds.
const qint64 kSwitchOff[frmMenuOrizzont::SlotCount] = {12566463, 14671839, 0, 0, 16777215, 16777215};

// The help caption and page shown by the dialog's help button.
const CaptionHelp kHelp[] = {{"Cascade Menu Management", "/_HELP/_6_Ins Menu.htm"}};
const QString kRequired = QStringLiteral("Insert all required data");
const QString kButtonName = QStringLiteral("Insert the menu button name");

// The colour is narrowed to 32 bits before conversion; all values this file produces fit.
QString htmlOf(qint64 colour)
{
    return Color_To_Html(qint32(colour));
}

// A negative value shows the palette's button colour. Otherwise red is the low byte, then green,
// then blue, e.g. 255 paints pure red.
QColor shownColour(qint64 colour)
{
    if (colour < 0)
        return QPalette().color(QPalette::Button);
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// An absent file or a FileError gives empty text, so every lookup made from it returns an empty
// value.
QString referenceText()
{
    try {
        const QString path = sPercorsoSito + QStringLiteral("media\\img\\reference.js");
        return files::fileExists(path) ? files::readAllText(path) : QString();
    } catch (const FileError &) {
        return {};
    }
}

} // namespace

// Returns the height or -1, and sets boxText to what the height box should show. Empty text means
// the default of 20. Text that is not a finite number gives -1 with "20" in the box. An
// out-of-range number gives -1 and keeps the typed text. For example, " 19.6 " rounds to 20 and is
// accepted as "20", while "19.4" rounds to 19 and is refused.
int menuButtonHeight(const QString &text, QString &boxText)
{
    boxText = text;
    if (text.isEmpty()) {
        boxText = QStringLiteral("20");
        return 20;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        boxText = QStringLiteral("20");
        return -1;
    }
    const double h = std::nearbyint(value); // a half goes to the even neighbour
    // Out of range keeps boxText as typed, so the user sees what was refused.
    if (h < 20 || h > 100000)
        return -1;
    boxText = QString::number(qint64(h));
    return int(h);
}

// Only builds and wires the widgets; their values come from Form_Load, which must run afterwards.
frmMenuOrizzont::frmMenuOrizzont(QWidget *parent) : VeldDialog(parent)
{
    setObjectName(QStringLiteral("frmMenuOrizzont"));
    setWindowTitle(QStringLiteral("Cascade Menu Management"));

    auto *images = new QGroupBox(QStringLiteral("Images Button Choice"), this);
    auto *imagesGrid = new QGridLayout(images);
    txtHeight = new QLineEdit(QStringLiteral("20"), images);
    txtHeight->setMaxLength(3);
    Check2 = new QPushButton(QStringLiteral("Button Image"), images);
    Check3 = new QPushButton(QStringLiteral("  Active  Button Image"), images);
    Icona_Normale = new QLabel(images);
    Icona_Attiva = new QLabel(images);
    for (QLabel *icon : {Icona_Normale, Icona_Attiva}) {
        icon->setFixedSize(96, 32);
        icon->setFrameStyle(QFrame::Box | QFrame::Plain);
        icon->setScaledContents(true);
    }
    Check1 = new QCheckBox(QStringLiteral("Button without images"), images);
    imagesGrid->addWidget(new QLabel(QStringLiteral("Button Height"), images), 0, 0);
    imagesGrid->addWidget(txtHeight, 0, 1);
    imagesGrid->addWidget(Check2, 1, 0);
    imagesGrid->addWidget(Icona_Normale, 1, 1);
    imagesGrid->addWidget(Check3, 2, 0);
    imagesGrid->addWidget(Icona_Attiva, 2, 1);
    imagesGrid->addWidget(Check1, 3, 0, 1, 2);

    auto *colours = new QGroupBox(QStringLiteral("Color Menu Choice"), this);
    auto *coloursGrid = new QGridLayout(colours);
    auto *text = new QGroupBox(QStringLiteral("Button and Menu Text Choice"), this);
    auto *textGrid = new QGridLayout(text);
    // Slots go to three groups. The two text slots go to the text group, Dividers goes under the
    // pictures on row 4, and the rest go to the colours group.
    for (int s = 0; s < SlotCount; ++s) {
        const bool isText = s == TextColor || s == TextHighlighted;
        QWidget *owner = isText ? static_cast<QWidget *>(text) : (s == Dividers ? images : colours);
        cmdColour[s] = new QPushButton(QString::fromLatin1(kSlots[s].caption), owner);
        cmdColour[s]->setObjectName(QLatin1String(kSlots[s].chooser));
        pColour[s] = new QFrame(owner);
        pColour[s]->setObjectName(QLatin1String(kSlots[s].box));
        // The two frame slots get a narrower swatch, 12 pixels wide instead of 32.
        pColour[s]->setFixedSize(s == Dividers || s == Dividers1 ? 12 : 32, 20);
        pColour[s]->setFrameStyle(QFrame::Box | QFrame::Plain);
        pColour[s]->setAutoFillBackground(true);
        // Hidden and parented to the dialog, these boxes hold the HTML and numeric forms that
        // settings() reports.
        txtColour[s] = new QLineEdit(this);
        txtColour[s]->setObjectName(QLatin1String(kSlots[s].html));
        txtColour[s]->setVisible(false);
        txtColourCB[s] = new QLineEdit(this);
        txtColourCB[s]->setObjectName(QLatin1String(kSlots[s].number));
        txtColourCB[s]->setVisible(false);
        // Only slots with a trasp name get a box; chkTrasp_Click and the layout test the slot's
        // entry for null.
        if (kSlots[s].trasp) {
            chkTrasp[s] = new QCheckBox(QStringLiteral("Transparent"), owner);
            chkTrasp[s]->setObjectName(QLatin1String(kSlots[s].trasp));
            connect(chkTrasp[s], &QCheckBox::clicked, this, [this, s] { chkTrasp_Click(s); });
        }
        connect(cmdColour[s], &QPushButton::clicked, this, [this, s] { cmdColour_Click(s); });
        // Designed colours: black text, the button face elsewhere.
        setBox(s, s == TextColor ? 0 : kButtonFace);
        QGridLayout *grid = isText ? textGrid : (s == Dividers ? imagesGrid : coloursGrid);
        // The text slots take rows by their distance from TextColor. Dividers1 takes row 2 of the
        // colours group, below Normal and Highlighted, which use their slot numbers.
        const int row = s == Dividers ? 4 : (isText ? s - TextColor : (s == Dividers1 ? 2 : s));
        grid->addWidget(cmdColour[s], row, 0);
        grid->addWidget(pColour[s], row, 1);
        if (chkTrasp[s])
            grid->addWidget(chkTrasp[s], row, 2);
    }
    cmdFont = new QPushButton(QStringLiteral("Font"), text);
    txtFontName = new QLineEdit(QStringLiteral("Verdana"), text);
    txtFontSize = new QLineEdit(QStringLiteral("11"), text);
    txtFontStile = new QLineEdit(QStringLiteral("Regular"), text);
    for (QLineEdit *box : {txtFontName, txtFontSize, txtFontStile}) {
        box->setAlignment(Qt::AlignRight);
        // The name and size can change only through the font dialog; the style box stays editable.
        box->setReadOnly(box != txtFontStile);
    }
    // Wide enough for a font's name, size and style.
    txtFontName->setMaximumWidth(120);
    txtFontSize->setMaximumWidth(40);
    txtFontStile->setMaximumWidth(90);
    textGrid->addWidget(cmdFont, 2, 0);
    textGrid->addWidget(txtFontName, 2, 1);
    textGrid->addWidget(txtFontSize, 2, 2);
    textGrid->addWidget(txtFontStile, 2, 3);

    auto *menu = new QGroupBox(QStringLiteral("Menu"), this);
    auto *menuGrid = new QGridLayout(menu);
    // One column per menu button: caption, link display, hidden full link, a link button shown
    // only when OK asks for it, the sub-item list, and Add/Remove.
    for (int n = 0; n < 8; ++n) {
        txtVoce[n] = new QLineEdit(menu);
        txtLink[n] = new QLineEdit(menu);
        txtLink[n]->setVisible(false);
        txtLinkNascosto[n] = new QLineEdit(menu);
        txtLinkNascosto[n]->setVisible(false);
        Collega[n] = new QPushButton(QStringLiteral("< Link"), menu);
        Collega[n]->setVisible(false);
        lstSottoVoce[n] = new QListWidget(menu);
        lstSottoVoce[n]->setFixedWidth(110);
        txtVoce[n]->setFixedWidth(110);
        cmdAdd[n] = new QPushButton(QStringLiteral("Add"), menu);
        cmdRemove[n] = new QPushButton(QStringLiteral("Remove"), menu);
        // Remove stays disabled until lstSottoVoce_Click sees a selection.
        cmdRemove[n]->setEnabled(false);
        const QString number = QString::number(n + 1);
        txtVoce[n]->setObjectName(QStringLiteral("txtVoce") + number);
        txtLink[n]->setObjectName(QStringLiteral("txtLink") + number);
        Collega[n]->setObjectName(QStringLiteral("Collega") + number);
        lstSottoVoce[n]->setObjectName(QStringLiteral("lstSottoVoce") + number);
        menuGrid->addWidget(txtVoce[n], 0, n);
        menuGrid->addWidget(txtLink[n], 1, n);
        menuGrid->addWidget(Collega[n], 2, n);
        menuGrid->addWidget(lstSottoVoce[n], 3, n);
        menuGrid->addWidget(cmdAdd[n], 4, n);
        menuGrid->addWidget(cmdRemove[n], 5, n);
        connect(txtLink[n], &QLineEdit::textChanged, this, [this, n] { txtLink_Change(n); });
        connect(Collega[n], &QPushButton::clicked, this, [this, n] { Collega_Click(n); });
        connect(cmdAdd[n], &QPushButton::clicked, this, [this, n] { cmdAdd_Click(n); });
        connect(cmdRemove[n], &QPushButton::clicked, this, [this, n] { cmdRemove_Click(n); });
        connect(lstSottoVoce[n], &QListWidget::itemSelectionChanged, this, [this, n] { lstSottoVoce_Click(n); });
        connect(lstSottoVoce[n], &QListWidget::itemDoubleClicked, this, [this, n] { lstSottoVoce_DblClick(n); });
    }
    txtVoce[0]->setText(QStringLiteral("Home"));

    createHelpButton(QStringLiteral("Help Menu Management"));
    setCaptionHelp(kHelp);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OKButton->setDefault(true);
    // Every other push button loses auto-default, so Enter always presses OK.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b != OKButton)
            b->setAutoDefault(false);

    // The colours above the text choice, beside the pictures: the dialog stays
    // narrow enough to stand beside its help window on a laptop's screen.
    auto *grid = new QGridLayout(this);
    grid->addWidget(cmdHelp, 0, 1, Qt::AlignRight);
    grid->addWidget(images, 1, 0, 2, 1);
    grid->addWidget(colours, 1, 1);
    grid->addWidget(text, 2, 1);
    grid->addWidget(menu, 3, 0, 1, 2);
    grid->addLayout(rightAlignedRow({OKButton, CancelButton}), 4, 0, 1, 2);

    // Check1 switches the pictures off, while Check2 and Check3 choose the normal and the active
    // picture.
    connect(Check1, &QCheckBox::clicked, this, &frmMenuOrizzont::Check1_Click);
    connect(Check2, &QPushButton::clicked, this, &frmMenuOrizzont::Check2_Click);
    connect(Check3, &QPushButton::clicked, this, &frmMenuOrizzont::Check3_Click);
    connect(cmdFont, &QPushButton::clicked, this, &frmMenuOrizzont::cmdFont_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmMenuOrizzont::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmMenuOrizzont::CancelButton_Click);
}

// backColor is the value settings() writes, so the swatch and the saved colour always change
// together.
void frmMenuOrizzont::setBox(int slot, qint64 colour)
{
    backColor[slot] = colour;
    QPalette p = pColour[slot]->palette();
    p.setColor(QPalette::Window, shownColour(colour));
    pColour[slot]->setPalette(p);
}

// Keeps all three forms of a slot's colour in step; the text forms may be empty, as for a
// transparent slot.
void frmMenuOrizzont::setSlot(int slot, qint64 colour, const QString &html, const QString &number)
{
    setBox(slot, colour);
    txtColour[slot]->setText(html);
    txtColourCB[slot]->setText(number);
}

// Relies on bManag having been set first. Create mode gives each slot its default and keeps the
// constructor's other values.
void frmMenuOrizzont::Form_Load()
{
    sPicLocal1.clear();
    sPicLocal2.clear();
    sPicScelta1.clear();
    sPicScelta2.clear();
    sPicOrigine1.clear();
    sPicOrigine2.clear();
    if (!bManag) {
        for (int s = 0; s < SlotCount; ++s)
            setSlot(s, kDefaults[s], htmlOf(kDefaults[s]), QString::number(kDefaults[s]));
        return;
    }
    const QString ref = referenceText();
    const auto value = [&](const QString &key) { return Get_Setting_Value(ref, key); };
    for (int s = 0; s < SlotCount; ++s) {
        // An empty BackColor keeps the designed colour; text that is not a number reads as 0.
        const QString box = value(QLatin1String(kSlots[s].box) + QStringLiteral(".BackColor = "));
        if (!box.isEmpty())
            setBox(s, box.toLongLong());
        // The text forms are overwritten even when the file has no value for them.
        txtColourCB[s]->setText(value(QLatin1String(kSlots[s].number) + QStringLiteral(".Text = ")));
        txtColour[s]->setText(value(QLatin1String(kSlots[s].html) + QStringLiteral(".Text = ")));
    }
    txtHeight->setText(value(QStringLiteral("txtHeight.Text = ")));
    // Normal comes last: switching it on forces Dividers transparent, and an earlier saved
    // Dividers value cannot undo that. The click handler also replaces the colours loaded just
    // above.
    for (int s : {Dividers1, Dividers, Highlighted, Normal}) {
        const QString on = value(QLatin1String(kSlots[s].trasp) + QStringLiteral(".Value = "));
        if (on.isEmpty())
            continue;
        // Only a stored 1 switches a box on. The isChecked test keeps chkTrasp_Click from running
        // again on a box that is already on.
        if (on.toInt() == 1 && !chkTrasp[s]->isChecked()) {
            chkTrasp[s]->setChecked(true);
            chkTrasp_Click(s);
        }
    }
    for (int n = 0; n < 8; ++n) {
        const QString number = QString::number(n + 1);
        txtVoce[n]->setText(menuTextFromFile(value(QStringLiteral("txtVoce") + number + QStringLiteral(".Text = "))));
        const QString link = menuTextFromFile(value(QStringLiteral("txtLink") + number + QStringLiteral(".Text = ")));
        const QString shown = Page_Display_Name(link);
        // A link is kept only when it has a display name. The hidden link is set before the
        // display so txtLink_Change sees non-empty text and does not clear it.
        if (!shown.isEmpty()) {
            txtLinkNascosto[n]->setText(link);
            txtLink[n]->setText(shown);
            txtLink[n]->setVisible(true);
        }
    }
    for (int n = 0; n < 8; ++n) {
        const QString number = QString::number(n + 1);
        // Sub-items are read from keys such as "lstSottoVoce1_3 = " for indexes 0 to 100, and gaps
        // are skipped. List[n] gets the link in the same step, so its rows stay aligned with the
        // list widget.
        for (int i = 0; i <= 100; ++i) {
            const QString at = number + u'_' + QString::number(i) + QStringLiteral(" = ");
            // Captions come back exactly as they were typed.
            const QString caption = menuTextFromFile(value(QStringLiteral("lstSottoVoce") + at));
            if (caption.isEmpty())
                continue;
            List[n].append(menuTextFromFile(value(QStringLiteral("List") + at)));
            lstSottoVoce[n]->addItem(caption);
        }
    }
    txtFontName->setText(value(QStringLiteral("txtFontName.Text = ")));
    txtFontSize->setText(value(QStringLiteral("txtFontSize.Text = ")));
    txtFontStile->setText(value(QStringLiteral("txtFontStile.Text = ")));
    // Each stored picture path is filtered before it is kept and shown.
    sPicLocal1 = surface::withoutReferencesOutsideCodePage(value(QStringLiteral("sPicLocal1 = ")));
    setPicture(true, sPicLocal1);
    sPicLocal2 = surface::withoutReferencesOutsideCodePage(value(QStringLiteral("sPicLocal2 = ")));
    setPicture(false, sPicLocal2);
    const QString without = value(QStringLiteral("Check1.Value = "));
    // Running Check1_Click clears the pictures just loaded and disables both picture choosers.
    if (!without.isEmpty() && without.toInt() == 1) {
        Check1->setChecked(true);
        Check1_Click();
    }
}

void frmMenuOrizzont::setPicture(bool normal, const QString &path)
{
    QLabel *icon = normal ? Icona_Normale : Icona_Attiva;
    // Cleared first, so an empty, missing or unreadable path leaves the label blank; a FileError
    // is ignored.
    icon->clear();
    if (path.isEmpty())
        return;
    try {
        if (files::fileExists(path))
            icon->setPixmap(QPixmap(drives::toHostPath(path)));
    } catch (const FileError &) {
    }
}

void frmMenuOrizzont::cmdColour_Click(int slot)
{
    // The colour dialog starts at black. Cancelling leaves the slot as it was.
    QColor chosen(Qt::black);
    if (!ui().chooseColor(chosen))
        return;
    // Packs the colour as red + green*256 + blue*65536. For example, (0, 128, 255) gives 32768 +
    // 16711680 = 16744448.
    const qint64 colour = qint64(chosen.red()) + qint64(chosen.green()) * 256 + qint64(chosen.blue()) * 65536;
    // Black is a colour like any other: "#000000", never a system colour.
    setSlot(slot, colour, htmlOf(colour), QString::number(colour));
}

void frmMenuOrizzont::chkTrasp_Click(int slot)
{
    QCheckBox *box = chkTrasp[slot];
    // Text slots have no box, so this is a no-op for them.
    if (!box)
        return;
    if (box->isChecked()) {
        // A transparent slot has no HTML or number form, and its chooser is locked.
        setSlot(slot, kTransparentBox, QString(), QString());
        cmdColour[slot]->setEnabled(false);
        if (slot == Normal) {
            // A transparent menu has transparent button frames.
            if (!chkTrasp[Dividers]->isChecked()) {
                chkTrasp[Dividers]->setChecked(true);
                chkTrasp_Click(Dividers);
            }
            // Dividers stays locked while Normal is transparent. Unchecking Normal unlocks
            // Dividers but leaves it checked.
            chkTrasp[Dividers]->setEnabled(false);
        }
    } else {
        // Switching off restores the slot's kSwitchOff colour, not the colour it had before.
        setSlot(slot, kSwitchOff[slot], htmlOf(kSwitchOff[slot]), QString::number(kSwitchOff[slot]));
        cmdColour[slot]->setEnabled(true);
        if (slot == Normal)
            chkTrasp[Dividers]->setEnabled(true);
    }
}

void frmMenuOrizzont::cmdFont_Click()
{
    // The dialog is seeded from the boxes. The style words map to bold and italic, and an
    // unreadable size keeps the font's default.
    QFont font(txtFontName->text());
    bool ok = false;
    const double size = txtFontSize->text().toDouble(&ok);
    if (ok && size > 0)
        font.setPointSizeF(size);
    const QString style = txtFontStile->text();
    font.setBold(style == QStringLiteral("Bold Italic") || style == QStringLiteral("Bold"));
    font.setItalic(style == QStringLiteral("Bold Italic") || style == QStringLiteral("Italic"));
    if (!ui().chooseFont(font))
        return;
    // A result with no point size or no family clears all three boxes instead of writing partial
    // values.
    if (font.pointSize() > 0 && !font.family().isEmpty()) {
        txtFontName->setText(font.family());
        txtFontSize->setText(QString::number(font.pointSize()));
        txtFontStile->setText(font.bold() && font.italic() ? QStringLiteral("Bold Italic")
                              : font.italic()             ? QStringLiteral("Italic")
                              : font.bold()               ? QStringLiteral("Bold")
                                                          : QStringLiteral("Regular"));
    } else {
        txtFontName->clear();
        txtFontSize->clear();
        txtFontStile->clear();
    }
}

void frmMenuOrizzont::Check1_Click()
{
    const bool without = Check1->isChecked();
    // Only the local and chosen paths are cleared. The origins stay, and OKButton_Click ignores
    // them while Check1 is on.
    if (without) {
        Icona_Normale->clear();
        Icona_Attiva->clear();
        sPicLocal1.clear();
        sPicLocal2.clear();
        sPicScelta1.clear();
        sPicScelta2.clear();
    }
    // Unchecking only re-enables the choosers; the pictures must then be chosen again.
    Check2->setEnabled(!without);
    Check3->setEnabled(!without);
}

void frmMenuOrizzont::Check2_Click()
{
    const QString path = Choose_Menu_Button_Image(QStringLiteral("Select Button Image"), QString(), QString());
    // A cancelled choice or a path that does not exist clears the previous choice and its preview.
    const bool found = !path.isEmpty() && files::fileExists(path);
    // OKButton_Click later moves the chosen path into sPicLocal1 and copies the origin into the
    // website.
    sPicScelta1 = sPicOrigine1 = found ? path : QString();
    setPicture(true, sPicScelta1);
}

void frmMenuOrizzont::Check3_Click()
{
    const QString path = Choose_Menu_Button_Image(QStringLiteral("Select Active Button Image"), QString(), QString());
    const bool found = !path.isEmpty() && files::fileExists(path);
    sPicScelta2 = sPicOrigine2 = found ? path : QString();
    setPicture(false, sPicScelta2);
}

// A button with sub-items keeps no link of its own. Its link display and link button are hidden.
void frmMenuOrizzont::dropOwnLink(int n)
{
    txtLink[n]->clear();
    txtLinkNascosto[n]->clear();
    txtLink[n]->setVisible(false);
    Collega[n]->setVisible(false);
}

void frmMenuOrizzont::editSubItem(int n, int row)
{
    frmVoceMenu item(this);
    // For a new item the shared result fields are cleared first; an existing row preloads the item
    // dialog with its link and caption.
    if (row < 0) {
        sRisultato.clear();
        sRisultato2.clear();
    } else {
        item.sLinkMenu = List[n].value(row);
        item.sVoceMenu = lstSottoVoce[n]->item(row)->text();
    }
    item.Form_Load();
    // The result is kept only when bConferma is true after the item dialog closes.
    bConferma = false;
    ui().showModal(&item, QStringLiteral("frmVoceMenu"));
    if (!bConferma)
        return;
    if (row < 0) {
        // The widget and List[n] always grow or change at the same row.
        lstSottoVoce[n]->addItem(item.sVoceMenu);
        List[n].append(item.sLinkMenu);
    } else {
        lstSottoVoce[n]->item(row)->setText(item.sVoceMenu);
        List[n][row] = item.sLinkMenu;
    }
    // Any successful add or edit drops the button's own link.
    dropOwnLink(n);
}

void frmMenuOrizzont::cmdAdd_Click(int n)
{
    editSubItem(n, -1);
}

void frmMenuOrizzont::lstSottoVoce_DblClick(int n)
{
    const QList<QListWidgetItem *> selected = lstSottoVoce[n]->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected row is edited.
    editSubItem(n, lstSottoVoce[n]->row(selected.first()));
}

void frmMenuOrizzont::lstSottoVoce_Click(int n)
{
    cmdRemove[n]->setEnabled(!lstSottoVoce[n]->selectedItems().isEmpty());
}

void frmMenuOrizzont::cmdRemove_Click(int n)
{
    // The first selected row is removed from both the widget and List[n], keeping them aligned;
    // the taken item is deleted here.
    for (int row = 0; row < lstSottoVoce[n]->count(); ++row) {
        if (lstSottoVoce[n]->item(row)->isSelected()) {
            delete lstSottoVoce[n]->takeItem(row);
            List[n].removeAt(row);
            break;
        }
    }
    cmdRemove[n]->setEnabled(false);
}

void frmMenuOrizzont::Collega_Click(int n)
{
    // Clearing the display also clears the hidden link through txtLink_Change, so a cancelled
    // picker leaves the button with no link.
    txtLink[n]->clear();
    const QString target = pickLinkTarget();
    if (target.isEmpty())
        return;
    txtLink[n]->setText(Page_Display_Name(target));
    txtLinkNascosto[n]->setText(target);
    txtVoce[n]->setFocus();
}

void frmMenuOrizzont::txtLink_Change(int n)
{
    // Emptying the display drops the full link that settings() would write.
    if (txtLink[n]->text().isEmpty())
        txtLinkNascosto[n]->clear();
}

MenuSettings frmMenuOrizzont::settings() const
{
    MenuSettings s;
    // The pointer order ties each slot index to its settings field.
    MenuColour *colours[SlotCount] = {&s.normal, &s.highlighted, &s.textColour, &s.textHighlighted, &s.dividers,
                                      &s.dividers1};
    for (int i = 0; i < SlotCount; ++i)
        *colours[i] = {backColor[i], txtColour[i]->text(), txtColourCB[i]->text()};
    s.normalTransparent = chkTrasp[Normal]->isChecked();
    s.highlightedTransparent = chkTrasp[Highlighted]->isChecked();
    s.dividersTransparent = chkTrasp[Dividers]->isChecked();
    s.dividers1Transparent = chkTrasp[Dividers1]->isChecked();
    for (int n = 0; n < 8; ++n) {
        MenuButton &b = s.buttons[n];
        b.caption = txtVoce[n]->text();
        b.link = txtLinkNascosto[n]->text();
        for (int i = 0; i < lstSottoVoce[n]->count(); ++i)
            b.subItems.append({lstSottoVoce[n]->item(i)->text(), List[n].value(i)});
    }
    // The height goes in as typed; OKButton_Click passes the checked number separately.
    s.height = txtHeight->text();
    s.fontName = txtFontName->text();
    s.fontSize = txtFontSize->text();
    s.fontStyle = txtFontStile->text();
    s.picLocal1 = sPicLocal1;
    s.picLocal2 = sPicLocal2;
    s.withoutImages = Check1->isChecked();
    return s;
}

// The checks of the captions and links, in their order; false after the
// first failure (told, with the focus where the user must act).
bool frmMenuOrizzont::checkButtons()
{
    const auto refuse = [](const QString &message, QWidget *focus) {
        MsgBox(message, mb::OKOnly);
        if (focus)
            focus->setFocus();
        return false;
    };
    // The first button always needs a caption.
    if (txtVoce[0]->text().isEmpty())
        return refuse(kRequired, txtVoce[0]);
    if (const QString p = menuNameProblem(txtVoce[0]->text()); !p.isEmpty())
        return refuse(p, txtVoce[0]);
    // Pictures are required unless the menu is built without images.
    if (!Check1->isChecked() && (sPicLocal1.isEmpty() || sPicLocal2.isEmpty()))
        return refuse(QStringLiteral("Select the Button Images"), nullptr);
    // Buttons 2 to 7 need a caption when any later button has one, so captions leave no gaps. For
    // example, captions on buttons 1, 2 and 4 stop at the empty third box.
    for (int n = 1; n <= 6; ++n) {
        bool later = false;
        for (int m = n + 1; m < 8; ++m)
            later = later || !txtVoce[m]->text().isEmpty();
        if (later && txtVoce[n]->text().isEmpty())
            return refuse(kRequired, txtVoce[n]);
        if (const QString p = menuNameProblem(txtVoce[n]->text()); !p.isEmpty())
            return refuse(p, txtVoce[n]);
    }
    // The last button has nothing after it, so only its name is checked.
    if (const QString p = menuNameProblem(txtVoce[7]->text()); !p.isEmpty())
        return refuse(p, txtVoce[7]);
    return true;
}

void frmMenuOrizzont::OKButton_Click()
{
    // Chosen pictures become the local ones before the checks, and they stay so even if a check
    // then fails.
    if (!sPicScelta1.isEmpty())
        sPicLocal1 = sPicScelta1;
    if (!sPicScelta2.isEmpty())
        sPicLocal2 = sPicScelta2;
    if (!checkButtons())
        return;
    // Without vant.css in the menu system nothing is done, and no message is shown.
    if (!files::fileExists(menuSystemFile(QStringLiteral("vant.css"))))
        return;
    for (QPushButton *link : Collega)
        link->setVisible(false);
    for (int n = 0; n < 8; ++n) {
        const bool named = !txtVoce[n]->text().isEmpty();
        const bool linked = !txtLink[n]->text().isEmpty();
        const bool subs = lstSottoVoce[n]->count() > 0;
        // Each named button needs a link or sub-items. The first one that has neither gets its
        // link controls shown, and the focus goes to the link button.
        if (named && !linked && !subs) {
            txtLink[n]->setVisible(true);
            Collega[n]->setVisible(true);
            MsgBox(QStringLiteral("Insert the Link of the button"), mb::OKOnly);
            Collega[n]->setFocus();
            return;
        }
        // A link or sub-items without a caption is refused.
        if (!named && (subs || linked)) {
            MsgBox(kButtonName, mb::OKOnly);
            txtVoce[n]->setFocus();
            return;
        }
        // When a button has both, the sub-items win.
        if (named && linked && subs)
            dropOwnLink(n);
    }
    // The height is checked before anything is written.
    QString heightText;
    const int height = menuButtonHeight(txtHeight->text(), heightText);
    txtHeight->setText(heightText);
    if (height < 0) {
        MsgBox(QStringLiteral("Choose the Button height 20 pixels at least"), mb::OKOnly);
        return;
    }

    // The chosen pictures go into the website with the menu files: all of
    // them, or on a failure none and the website as it was.
    const QStringList origins = Check1->isChecked() ? QStringList() : QStringList{sPicOrigine1, sPicOrigine2};
    // The previous local paths are kept so that a failed write can restore them.
    const QString chosen1 = sPicLocal1, chosen2 = sPicLocal2;
    if (!Check1->isChecked()) {
        // The local paths become the pictures' places inside the website, which is where
        // settings() sees them while staging.
        if (!sPicOrigine1.isEmpty())
            sPicLocal1 = mediaTargetPath(sPicOrigine1);
        if (!sPicOrigine2.isEmpty())
            sPicLocal2 = mediaTargetPath(sPicOrigine2);
    }
    // In create mode the files go in with the pages that get the menu, in one
    // change; nothing is in place until that change is committed.
    const bool withPages = !bManag && websitePageIsOpen();
    auto staged = std::make_shared<files::StagedFiles>();
    try {
        // The menu files and the picture copies go into one staged change.
        stageMenuFiles(*staged, sPercorsoSito, settings(), height);
        for (const QString &origin : origins)
            if (!origin.isEmpty())
                stageMediaCopy(*staged, origin);
        if (!withPages)
            staged->commit();
    } catch (const FileError &e) {
        sPicLocal1 = chosen1;
        sPicLocal2 = chosen2;
        // A failure on one of the picture files gets the copy message; any other failure reports
        // that nothing was changed.
        if (!e.path().isEmpty() && origins.contains(e.path()))
            MsgBox(QStringLiteral("Error in copy of file!!! Code:") + e.description());
        else
            MsgBox(QStringLiteral("The menu could not be written: ") + files::failureReason(e)
                       + QStringLiteral("\r\nNothing was changed."),
                   mb::OKOnly | mb::Exclamation);
        return;
    }
    // The uncommitted change is kept for frmMenuOrizzont_Show. In create mode without it, only a
    // placeholder is pasted; manage mode pastes nothing.
    if (withPages)
        m_pending = staged;
    else if (!bManag)
        pastePlaceholder();
    hide();
    accept();
    MainForm &form = mainForm();
    if (form.DHTMLEdit1)
        form.setFocus();
}

void frmMenuOrizzont::pastePlaceholder()
{
    if (!websitePageIsOpen())
        return;
    QString html;
    // A page that already shows the placeholder picture gets no second one.
    if (Get_Editor_Html(html).contains(QStringLiteral("cascade-menu.jpg")))
        return;
    Paste_At_Body_End(menuPlaceholder(QStringLiteral("mn1"), 0, 60));
}

void frmMenuOrizzont::CancelButton_Click()
{
    reject();
}

void frmMenuOrizzont_Show(bool bManag)
{
    // A new menu goes on the open page and from there on every page: without
    // a page of the website open it would be written for no page.
    if (!bManag && !requireOpenPage())
        return;
    // bManag must be set before Form_Load, which branches on it.
    frmMenuOrizzont dialog(windowOwner());
    dialog.bManag = bManag;
    dialog.Form_Load();
    const int result = ui().showModal(&dialog, QStringLiteral("frmMenuOrizzont"));
    // The menu goes on every page only once the builder is closed.
    if (result != QDialog::Accepted || bManag)
        return;
    // Pending files go in with the font style through menuOnEveryPage; otherwise fRiproduciMenu
    // spreads the menu.
    if (files::StagedFiles *menuFiles = dialog.pendingMenuFiles())
        menuOnEveryPage(*menuFiles, dialog.txtFontStile->text());
    else
        fRiproduciMenu();
}

} // namespace veld
