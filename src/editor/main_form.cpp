/*
 * Builds and runs the editor's main window. The constructor creates the controls and the named
 * menu actions, connects their handlers, then places everything from the twips geometry in
 * `twips`, converted to pixels by applyTwips. Window resizes call layoutMainWindow on `twips` and
 * then applyTwips again. A single global pointer, set in the constructor, lets other code reach
 * the window through mainForm(). Form_Load runs the start-up sequence once the window exists.
 * Timer1's second tick then enables the File menu. StatusPanels lays out the four status-bar
 * panels so the page-name panel ends at the bar's right edge.
 */
#include "editor/main_form.h"

#include "common/editor_html.h"

#include "editor/command_tables.h"
#include "editor/command_wiring.h"
#include "editor/context_menu.h"
#include "editor/menu_state.h"
#include "editor/modes.h"
#include "editor/template_boxes.h"

#include "common/browser_version.h"
#include "common/frm_about.h"
#include "common/single_window.h"
#include "common/frm_advertising.h"
#include "common/frm_connection_state.h"
#include "common/folder_ops.h"
#include "common/frm_wizard.h"
#include "common/help.h"
#include "common/maker_links.h"
#include "common/network_state.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "common/startup.h"
#include "platform/browser/web_browser.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace veld {

namespace {

// Rounds to the nearest pixel. At 15 twips per pixel, 14880 twips give 992 pixels and 7 twips give
// 0.
int px(int twips)
{
    return qRound(double(twips) / kTwipsPerPixel);
}

QRect pxRect(const TwipRect &r)
{
    // Each field is rounded on its own, so the right edge can differ by a pixel from px(left +
    // width).
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

} // namespace

// --- status bar ---------------------------------------------------------------

StatusPanels::StatusPanels(QWidget *parent) : QWidget(parent)
{
    // Every panel is a sunken label with a small text indent; place() sets its geometry.
    for (QLabel *&label : m_labels) {
        label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
    }
    // The starting widths come from the default geometry. applyTwips replaces them later with the
    // current layout's widths.
    m_widths = MainFormGeometry{}.statusPanelWidths;
    place();
}

QString StatusPanels::panelText(int i) const
{
    // Panels are numbered 1 to 4 for callers and 0 to 3 inside. Any other number gives an empty
    // text.
    return (i >= 1 && i <= 4) ? m_labels[i - 1]->text() : QString();
}

void StatusPanels::setPanelText(int i, const QString &text)
{
    if (i < 1 || i > 4)
        return;
    // A new text can change the width the panel needs, so the bar is laid out again.
    m_labels[i - 1]->setText(text);
    place();
}

int StatusPanels::panelWidth(int i) const
{
    // Out-of-range panel numbers give 0. The setters ignore them.
    return (i >= 1 && i <= 4) ? m_widths[i - 1] : 0;
}

void StatusPanels::setPanelWidth(int i, int twips)
{
    if (i < 1 || i > 4)
        return;
    m_widths[i - 1] = twips;
    place();
}

void StatusPanels::place()
{
    // A panel keeps its width in twips for the layout rules, but is shown at
    // least as wide as its text, so a wide font never cuts the text short; the
    // third panel takes what the bar has over or gives up room first, so that
    // the last one, the page name, always ends at the bar's right edge.
    std::array<int, 4> need{}, shown{};
    // total is the sum of the widths the panels would get before they are fitted to the bar.
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        const QLabel *label = m_labels[size_t(i)];
        // An empty panel needs no room, so the second pass below can shrink it to nothing.
        need[size_t(i)] = label->text().isEmpty() ? 0 : label->sizeHint().width();
        shown[size_t(i)] = qMax(px(m_widths[size_t(i)]), need[size_t(i)]);
        total += shown[size_t(i)];
    }
    // The bar's width in pixels. applyTwips makes it span the whole window.
    const int room = QWidget::width();
    if (total < room) {
        // Any leftover room goes to the third panel only, which pushes the fourth to the right
        // edge.
        shown[2] += room - total;
    } else {
        // Room without text goes first, then text, the page name's last.
        int excess = total - room;
        // The first pass takes only room beyond each panel's text. The second pass may cut into
        // text. Example: room 400, shown {100,100,150,100}, needs {80,90,120,60}, so excess is 50.
        // Panel 3 gives 30, down to its need of 120; panel 1 gives the remaining 20.
        for (const bool cutText : {false, true}) {
            for (const int i : {2, 0, 1, 3}) {
                const int keep = cutText ? 0 : need[size_t(i)];
                // give never exceeds the excess still left, and it is never more than the panel
                // has above what it keeps.
                const int give = qMin(excess, shown[size_t(i)] - keep);
                if (give > 0) {
                    shown[size_t(i)] -= give;
                    excess -= give;
                }
            }
        }
    }
    // Panels sit side by side from the left edge, each at the fixed height of 315 twips.
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)]->setGeometry(left, 0, shown[size_t(i)], px(315));
        left += shown[size_t(i)];
    }
}

// --- the window -----------------------------------------------------------------

namespace {
// Set by the MainForm constructor and cleared by its destructor. It backs mainForm() and
// hasMainForm().
MainForm *g_mainForm = nullptr;
}

MainForm &mainForm()
{
    // Code that can run without a main window, such as the position dialog, checks hasMainForm()
    // first.
    Q_ASSERT(g_mainForm);
    return *g_mainForm;
}

bool hasMainForm()
{
    return g_mainForm != nullptr;
}

MainForm::MainForm(QWidget *parent) : QMainWindow(parent)
{
    // The global pointer is set first because the builders called below may reach the window
    // through mainForm().
    g_mainForm = this;
    setWindowOwner(this);
    setWindowTitle(kMainCaption);
    // The font lists are set before applyTwips, because fitFontLists sizes the font boxes from
    // these entries.
    sFontNames = {QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                  QStringLiteral("Tahoma"),          QStringLiteral("Courier"),
                  QStringLiteral("Verdana"),         QStringLiteral("Wingdings")};
    sFontSizes = {QStringLiteral("1 (8pt)"),  QStringLiteral("2 (10pt)"), QStringLiteral("3 (12pt)"),
                  QStringLiteral("4 (14pt)"), QStringLiteral("5 (18pt)"), QStringLiteral("6 (24pt)"),
                  QStringLiteral("7 (36pt)")};
    // The menus must exist before connectHandlers wires their actions. The controls must exist
    // before applyTwips places them.
    buildControls();
    buildMenus();
    connectHandlers();
    applyTwips();
    // The window's first size, given in twips.
    resize(px(14880), px(9915));
}

MainForm::~MainForm()
{
    // The pointer is cleared only if it still names this window, so destroying an older window
    // does not unregister a newer one.
    if (g_mainForm == this) {
        g_mainForm = nullptr;
        setWindowOwner(nullptr);
    }
}

void MainForm::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("MainFormClient"));
    // Mouse tracking lets mouse-move events reach the event filter even with no button pressed.
    // eventFilter uses them to reset the pointer.
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    Toolbar1 = new QToolBar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);

    // Each mode button is a framed box with a centred label inside. applyTwips later sizes the
    // label to fill the box.
    auto modeButton = [this](const QString &caption, const QString &tip, QLabel *&box,
                             QLabel *&label) {
        box = new QLabel(Toolbar1);
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        box->setToolTip(tip);
        label = new QLabel(caption, box);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(tip);
    };
    modeButton(QStringLiteral("Create"), QStringLiteral("Website Creation"), pEdit, lblEdit);
    modeButton(QStringLiteral("Browse"), QStringLiteral("Website Browse"), pBrowse, lblBrowse);

    FontCombo = new QComboBox(Toolbar1);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontSizeCombo = new QComboBox(Toolbar1);
    FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));

    // The editing surface and the browser are children of the window, not of the client area. The
    // browser stays hidden until Show_Start_Page shows it.
    DHTMLEdit1 = new EditingSurface(this);
    setEditorSurface(DHTMLEdit1);
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setVisible(false);

    Tree1 = new QTreeWidget(m_client);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setHeaderHidden(true);
    Tree1->setUniformRowHeights(true);
    // The second tree starts hidden; only Tree1 is shown by mnu_show_structure_Click.
    Tree2 = new QTreeWidget(m_client);
    Tree2->setObjectName(QStringLiteral("Tree2"));
    Tree2->setHeaderHidden(true);
    Tree2->hide();

    // Command1 is the raised header of the tree panel. The three auto-raise buttons sit on it and
    // are raised above it in applyTwips.
    Command1 = new QLabel(m_client);
    Command1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto treeButton = [this](const QString &text) {
        auto *b = new QToolButton(m_client);
        b->setText(text);
        b->setAutoRaise(true);
        return b;
    };
    cmdBasso = treeButton(QStringLiteral("_"));
    cmdEspandi = treeButton(QStringLiteral("^"));
    cmdChiudi = treeButton(QStringLiteral("x"));

    lblSepara = new QLabel(m_client);
    lblSepara->setAttribute(Qt::WA_TranslucentBackground);

    // The status bar, progress bar and page label start hidden.
    StatusBar1 = new StatusPanels(m_client);
    StatusBar1->hide();
    ProgressBar1 = new QProgressBar(m_client);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    lblPagina = new QLabel(m_client);
    lblPagina->setAttribute(Qt::WA_TranslucentBackground);
    lblPagina->hide();

    Titolo = new QLabel(m_client);
    Titolo->hide();

    // These buttons are created hidden and disabled.
    auto hiddenButton = [this](const QString &text) {
        auto *b = new QPushButton(text, m_client);
        b->hide();
        b->setEnabled(false);
        return b;
    };
    cmdLeft = hiddenButton(QStringLiteral("<"));
    cmdRight = hiddenButton(QStringLiteral(">"));
    cmdUpdateMenu = hiddenButton(QStringLiteral("Update Menu"));

    // Both timers tick once a second. Form_Load starts Timer1; TimerTempo is not started here.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    TimerTempo = new QTimer(this);
    TimerTempo->setInterval(1000);
}

void MainForm::buildMenus()
{
    // The flags are bits: Hidden hides an item, Off disables it, and Hidden | Off does both.
    enum Flag { Shown = 0, Hidden = 1, Off = 2 };
    auto item = [](QMenu *menu, const char *name, const QString &caption, int flags = Shown) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromUtf8(name));
        a->setVisible(!(flags & Hidden));
        a->setEnabled(!(flags & Off));
        return a;
    };
    // A submenu gets its name on both the QMenu and its menu action, so menuItem finds the
    // submenu's entry as a QAction.
    auto sub = [](QMenu *menu, const char *name, const QString &caption, int flags = Shown) {
        QMenu *m = menu->addMenu(caption);
        m->setObjectName(QString::fromUtf8(name));
        m->menuAction()->setObjectName(QString::fromUtf8(name));
        m->menuAction()->setVisible(!(flags & Hidden));
        m->menuAction()->setEnabled(!(flags & Off));
        return m;
    };
    // Top-level menus are created shown and enabled. Form_Load disables the File menu until
    // Timer1's second tick.
    auto top = [this](const char *name, const QString &caption) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromUtf8(name));
        m->menuAction()->setObjectName(QString::fromUtf8(name));
        return m;
    };
    // A separator takes only the Hidden flag; its enabled state does not matter.
    auto sep = [](QMenu *menu, int flags = Shown) {
        QAction *s = menu->addSeparator();
        s->setVisible(!(flags & Hidden));
        return s;
    };
    // Array-style items are named like "EditSub(3)", so menuItem can find an element by that name.
    auto indexed = [&](QMenu *menu, const char *array, int index, const QString &caption,
                       int flags = Shown) {
        const QByteArray name = QByteArray(array) + '(' + QByteArray::number(index) + ')';
        return item(menu, name.constData(), caption, flags);
    };

    // File
    Gestione_File = top("Gestione_File", QStringLiteral("&File"));
    mnu_catalogo = item(Gestione_File, "mnu_catalogo", QStringLiteral("Morvane templates Catalog"));
    mnu_read_online = item(Gestione_File, "mnu_read_online", QStringLiteral("Open OnLine Morvane"),
                           Hidden | Off);
    Apri_Template = item(Gestione_File, "Apri_Template", QStringLiteral("&Open Morvane..."),
                         Hidden | Off);
    salva_con_nome = item(Gestione_File, "salva_con_nome",
                          QStringLiteral("&Create New Website from Morvane"), Off);
    sep(Gestione_File);
    Apri_Website = item(Gestione_File, "Apri_Website", QStringLiteral("&Open Website..."));
    mnu_export_Website = item(Gestione_File, "mnu_export_Website", QStringLiteral("Export Website"));
    mnu_import_Website = item(Gestione_File, "mnu_import_Website", QStringLiteral("Import Website"));
    sep(Gestione_File);
    Nuovo_Website = item(Gestione_File, "Nuovo_Website", QStringLiteral("&New Website"));
    sep(Gestione_File);
    salva = item(Gestione_File, "salva", QStringLiteral("&Save"), Off);
    salva->setShortcut(QKeySequence::Save); // Ctrl+S, shown beside the item
    salva_con_nome2 = item(Gestione_File, "salva_con_nome2", QStringLiteral("&Save Website as..."), Off);
    sep(Gestione_File);
    Upload = sub(Gestione_File, "Upload", QStringLiteral("&Publish on the Internet"), Off);
    mnu_our_domain = item(Upload, "mnu_our_domain", QStringLiteral("Vantomar FREE Web Space"));
    mnu_your_domain = item(Upload, "mnu_your_domain", QStringLiteral("Your Web Host"));
    mnu_rilascio_ftp = item(Gestione_File, "mnu_rilascio_ftp",
                            QStringLiteral("Create folder for FTP release"), Off);
    sep(Gestione_File);
    copiaprog = item(Gestione_File, "copiaprog",
                     QStringLiteral("&Create Multimedia (for CD-ROM) of the current Website"), Off);
    sep(Gestione_File);
    Salva_Modello = item(Gestione_File, "Salva_Modello", QStringLiteral("Save Interface Model"), Off);
    mnu_elimina_modello = item(Gestione_File, "mnu_elimina_modello",
                               QStringLiteral("Delete Interface Model"), Off);
    sep(Gestione_File);
    Erase_Proj = item(Gestione_File, "Erase_Proj", QStringLiteral("&Delete Website"), Off);
    sep(Gestione_File);
    FileExit = item(Gestione_File, "FileExit", QStringLiteral("&Exit"));

    // Edit
    Edit = top("Edit", QStringLiteral("&Edit"));
    Ripristina = item(Edit, "Ripristina", QStringLiteral("&Ripristina Copia su Disco"), Hidden | Off);
    sep(Edit, Hidden);
    EditSub[0] = indexed(Edit, "EditSub", 0, QStringLiteral("Undo"), Off);
    EditSub[1] = indexed(Edit, "EditSub", 1, QStringLiteral("Redo"), Off);
    // Separators returned by sep have no name of their own. The loop below names the ones in
    // EditSub the same way as the items around them.
    EditSub[2] = sep(Edit);
    EditSub[3] = indexed(Edit, "EditSub", 3, QStringLiteral("Cut"));
    EditSub[4] = indexed(Edit, "EditSub", 4, QStringLiteral("Copy"));
    EditSub[5] = indexed(Edit, "EditSub", 5, QStringLiteral("Paste"));
    EditSub[6] = indexed(Edit, "EditSub", 6, QStringLiteral("Select All"), Off);
    EditSub[7] = indexed(Edit, "EditSub", 7, QStringLiteral("Text Paste"), Hidden);
    EditSub[8] = sep(Edit);
    EditSub[9] = indexed(Edit, "EditSub", 9, QStringLiteral("Search (in this page)..."));
    EditSub[10] = sep(Edit);
    EditSub[11] = indexed(Edit, "EditSub", 11, QStringLiteral("Segui la griglia"), Hidden);
    EditSub[12] = sep(Edit, Hidden);
    EditSub[13] = indexed(Edit, "EditSub", 13, QStringLiteral("&Preferenze"), Hidden);
    for (int i : {2, 8, 10, 12})
        EditSub[i]->setObjectName(QStringLiteral("EditSub(%1)").arg(i));
    mnu_dim_imm = item(Edit, "mnu_dim_imm", QStringLiteral("Image Size"), Off);
    mnu_pos_imm = item(Edit, "mnu_pos_imm", QStringLiteral("Image Position"), Off);
    sep(Edit);
    mnu_resize_popup = item(Edit, "mnu_resize_popup", QStringLiteral("Resize Popup"), Off);
    sep(Edit);
    mnu_cancella_file = item(Edit, "mnu_cancella_file", QStringLiteral("Delete File"));
    sep(Edit);
    mnu_show_structure = item(Edit, "mnu_show_structure", QStringLiteral("Show Website structure"));

    // Levels
    Livelli = top("Livelli", QStringLiteral("&Levels"));
    D2DSub[0] = indexed(Livelli, "D2DSub", 0, QStringLiteral("&Bring Up"));
    D2DSub[1] = indexed(Livelli, "D2DSub", 1, QStringLiteral("&Bring Down"));
    D2DSub[2] = indexed(Livelli, "D2DSub", 2, QStringLiteral("&Above Everything"), Hidden);
    D2DSub[3] = indexed(Livelli, "D2DSub", 3, QStringLiteral("&Under Everything"), Hidden);
    D2DSub[4] = indexed(Livelli, "D2DSub", 4, QStringLiteral("&Bring Above the Text"), Hidden);
    D2DSub[5] = indexed(Livelli, "D2DSub", 5, QStringLiteral("&Bring Under the Text"), Hidden);
    D2DSub[6] = sep(Livelli);
    D2DSub[6]->setObjectName(QStringLiteral("D2DSub(6)"));
    D2DSub[7] = indexed(Livelli, "D2DSub", 7, QStringLiteral("Lock Position"));

    // Pages
    Vid = top("Vid", QStringLiteral("&Pages"));
    Go_Videata = item(Vid, "Go_Videata", QStringLiteral("&Go to Page..."));
    sep(Vid);
    mnu_rinomina_pagina = item(Vid, "mnu_rinomina_pagina", QStringLiteral("Rename Page"));
    sep(Vid);
    Add_Pag = item(Vid, "Add_Pag", QStringLiteral("Add Page"));
    Nuova_Vid_M = item(Vid, "Nuova_Vid_M", QStringLiteral("&New Page"));
    sep(Vid);
    Erase_Vid = item(Vid, "Erase_Vid", QStringLiteral("&Delete Page"));
    Mod_Nome = item(Vid, "Mod_Nome", QStringLiteral("&Modifica Nome Pagina"), Hidden);

    // Links
    collega = top("collega", QStringLiteral("&Links"));
    RI = sub(collega, "RI", QStringLiteral("Create Link"));
    Rendi_inter = item(RI, "Rendi_inter", QStringLiteral("to Page..."));
    mnu_link_popup1 = item(RI, "mnu_link_popup1", QStringLiteral("Link to Popup"));
    Edit_Remoto = item(RI, "Edit_Remoto", QStringLiteral("Remote External to the Website"));
    sep(collega);
    Elim_Coll = item(collega, "Elim_Coll", QStringLiteral("&Delete Link"));
    mnu_delete_link_popup2 = item(collega, "mnu_delete_link_popup2",
                                  QStringLiteral("Delete link to Popup"), Off);

    // Format
    Formato = top("Formato", QStringLiteral("&Format"));
    F_Carattere = item(Formato, "F_Carattere", QStringLiteral("&Font"));
    mnu_grassetto = item(Formato, "mnu_grassetto", QStringLiteral("Bold"));
    mnu_corsivo = item(Formato, "mnu_corsivo", QStringLiteral("Italic"));
    mnu_leftjustify = item(Formato, "mnu_leftjustify", QStringLiteral("Left Justify"));
    mnu_centerjustify = item(Formato, "mnu_centerjustify", QStringLiteral("Center"));
    mnu_rightjustify = item(Formato, "mnu_rightjustify", QStringLiteral("Right Justify"));
    MANDA_COL = sub(Formato, "MANDA_COL", QStringLiteral("&Color..."));
    Col_For = item(MANDA_COL, "Col_For", QStringLiteral("Text Color"));
    Col_Back = item(MANDA_COL, "Col_Back", QStringLiteral("Text Background Color"));
    Orientam_Testo = item(Formato, "Orientam_Testo", QStringLiteral("&Orientamento Testo"), Hidden);

    // Insert
    Strumenti = top("Strumenti", QStringLiteral("&Insert"));
    Sfondo = sub(Strumenti, "Sfondo", QStringLiteral("&Background"));
    Mod_Fondo = item(Sfondo, "Mod_Fondo", QStringLiteral("to Current Page"));
    mnu_sfondo_prog = item(Sfondo, "mnu_sfondo_prog", QStringLiteral("to the whole Website"));
    Ins_Imm_Liv = item(Strumenti, "Ins_Imm_Liv", QStringLiteral("&Image"), Hidden | Off);
    mnu_marchio = sub(Strumenti, "mnu_marchio", QStringLiteral("Image"));
    mnu_ins_marchio = item(mnu_marchio, "mnu_ins_marchio", QStringLiteral("to Current Page"));
    mnu_marchio_switch = sub(mnu_marchio, "mnu_marchio_switch", QStringLiteral("to the whole Website"));
    mnu_riproduci_marchio = item(mnu_marchio_switch, "mnu_riproduci_marchio",
                                 QStringLiteral("Reproduce"), Off);
    mnu_sposta_marchio = item(mnu_marchio_switch, "mnu_sposta_marchio", QStringLiteral("Move"), Off);
    sep(mnu_marchio_switch);
    mnu_canc_marchio = item(mnu_marchio_switch, "mnu_canc_marchio", QStringLiteral("Delete"), Off);
    mnu_marchio1 = sub(Strumenti, "mnu_marchio1", QStringLiteral("Logo"));
    mnu_ins_marchio1 = item(mnu_marchio1, "mnu_ins_marchio1", QStringLiteral("to Current Page"));
    mnu_marchio_switch1 = sub(mnu_marchio1, "mnu_marchio_switch1",
                              QStringLiteral("to the whole Website"));
    mnu_riproduci_marchio1 = item(mnu_marchio_switch1, "mnu_riproduci_marchio1",
                                  QStringLiteral("Reproduce"), Off);
    mnu_sposta_marchio1 = item(mnu_marchio_switch1, "mnu_sposta_marchio1", QStringLiteral("Move"), Off);
    sep(mnu_marchio_switch1);
    mnu_canc_marchio1 = item(mnu_marchio_switch1, "mnu_canc_marchio1", QStringLiteral("Delete"), Off);
    mnu_doppia_immagine = item(Strumenti, "mnu_doppia_immagine", QStringLiteral("Double-Image"));
    Ins_SlideShow = item(Strumenti, "Ins_SlideShow", QStringLiteral("Photo-Show Page"));
    mnu_immagine_interattiva = item(Strumenti, "mnu_immagine_interattiva",
                                    QStringLiteral("Active Image"));
    IT = sub(Strumenti, "IT", QStringLiteral("&Text"));
    Ins_Area = item(IT, "Ins_Area", QStringLiteral("Text Field"));
    mnu_didascalia = item(IT, "mnu_didascalia", QStringLiteral("Image Caption"), Off);
    Ins_Area_Scorr = item(IT, "Ins_Area_Scorr", QStringLiteral("Scrolling Text"));
    mnu_orologio = item(Strumenti, "mnu_orologio", QStringLiteral("Date and Time"));
    mnu_popup = sub(Strumenti, "mnu_popup", QStringLiteral("Popup"));
    mnu_create_popup = item(mnu_popup, "mnu_create_popup", QStringLiteral("Create Popup"));
    mnu_link_popup = item(mnu_popup, "mnu_link_popup", QStringLiteral("Link to Popup"), Off);
    sep(mnu_popup);
    mnu_resize_popup2 = item(mnu_popup, "mnu_resize_popup2", QStringLiteral("Resize Popup"), Off);
    mnu_delete_link_popup = item(mnu_popup, "mnu_delete_link_popup",
                                 QStringLiteral("Delete link to Popup"), Off);
    Ins_Mapp = item(Strumenti, "Ins_Mapp", QStringLiteral("&InterActive Area"));
    mnu_media = sub(Strumenti, "mnu_media", QStringLiteral("Media"));
    Ins_Audio = item(mnu_media, "Ins_Audio", QStringLiteral("&Audio"));
    Ins_Video = sub(mnu_media, "Ins_Video", QStringLiteral("&Video"));
    Ins_Video_Internet = item(Ins_Video, "Ins_Video_Internet", QStringLiteral("&Size 320x240 pixel"));
    Ins_Video_Cd = item(Ins_Video, "Ins_Video_Cd", QStringLiteral("&Size 640x480 pixel"));
    mnu_flash = item(mnu_media, "mnu_flash", QStringLiteral("Flash Animation File"));
    InsertButton_g = sub(Strumenti, "InsertButton_g", QStringLiteral("&Active Button"));
    mnu_ins_pulsante = item(InsertButton_g, "mnu_ins_pulsante", QStringLiteral("to Current Page"));
    mnu_pulsante_prog = sub(InsertButton_g, "mnu_pulsante_prog", QStringLiteral("to the whole Website"));
    mnu_riproduci = item(mnu_pulsante_prog, "mnu_riproduci", QStringLiteral("Reproduce"), Off);
    mnu_sposta = item(mnu_pulsante_prog, "mnu_sposta", QStringLiteral("Move"), Off);
    sep(mnu_pulsante_prog);
    mnu_canc_pulsante = item(mnu_pulsante_prog, "mnu_canc_pulsante", QStringLiteral("Delete"), Off);
    mnu_motore_ricerca = item(Strumenti, "mnu_motore_ricerca",
                              QStringLiteral("Internal Search Engine"));
    mnu_indirizzo_email = item(Strumenti, "mnu_indirizzo_email", QStringLiteral("E-Mail Address"));
    mnu_metatag = item(Strumenti, "mnu_metatag", QStringLiteral("Automatic Insert into Search Engines"));
    mnu_mnu = sub(Strumenti, "mnu_mnu", QStringLiteral("Cascade Menu"));
    mnu_crea_menu = item(mnu_mnu, "mnu_crea_menu", QStringLiteral("Create Menu"));
    sep(mnu_mnu);
    mnu_menu_existing = item(mnu_mnu, "mnu_menu_existing",
                             QStringLiteral("Insert existing Menu to Current Page"), Hidden | Off);
    mnu_marchio_switch2 = item(mnu_mnu, "mnu_marchio_switch2",
                               QStringLiteral("Move to the whole Website"), Off);
    mnu_riproduci_marchio2 = item(mnu_mnu, "mnu_riproduci_marchio2", QStringLiteral("Reproduce"),
                                  Hidden | Off);
    mnu_sposta_marchio2 = item(mnu_mnu, "mnu_sposta_marchio2", QStringLiteral("Move"), Hidden | Off);
    sep(mnu_mnu);
    mnu_management_menu = item(mnu_mnu, "mnu_management_menu", QStringLiteral("Menu Management"), Off);
    sep(Strumenti);
    mnu_web_esterna = item(Strumenti, "mnu_web_esterna", QStringLiteral("External Web Page"));
    mnu_file_esterni = item(Strumenti, "mnu_file_esterni", QStringLiteral("Download Files"));
    sep(Strumenti);
    mnu_area_riservata = sub(Strumenti, "mnu_area_riservata", QStringLiteral("Password-Protected Page"));
    mnu_nuova_area_riservata = item(mnu_area_riservata, "mnu_nuova_area_riservata",
                                    QStringLiteral("Create new Protected Page"));
    mnu_login = item(mnu_area_riservata, "mnu_login", QStringLiteral("Insert Login Area"));
    sep(mnu_area_riservata);
    mnu_management_area = item(mnu_area_riservata, "mnu_management_area",
                               QStringLiteral("Protected Page Management"));
    dati_offerta = sub(Strumenti, "dati_offerta", QStringLiteral("&Dati Offerta"), Hidden);
    Agg_Comp = item(dati_offerta, "Agg_Comp", QStringLiteral("&Aggiungi Componente"));
    Tabella = sub(Strumenti, "Tabella", QStringLiteral("&Tabella"), Hidden);
    TableSub[0] = indexed(Tabella, "TableSub", 0, QStringLiteral("Crea.."));
    TableSub[2] = indexed(Tabella, "TableSub", 2, QStringLiteral("Inserisci Riga"));
    TableSub[3] = indexed(Tabella, "TableSub", 3, QStringLiteral("Inserisci Colonna"));
    TableSub[4] = indexed(Tabella, "TableSub", 4, QStringLiteral("Inserisci Cella"));
    TableSub[5] = sep(Tabella);
    TableSub[6] = indexed(Tabella, "TableSub", 6, QStringLiteral("Cancella Righe"));
    TableSub[7] = indexed(Tabella, "TableSub", 7, QStringLiteral("Cancella Colonne"));
    TableSub[8] = indexed(Tabella, "TableSub", 8, QStringLiteral("Cancella Celle"));
    TableSub[9] = sep(Tabella);
    TableSub[10] = indexed(Tabella, "TableSub", 10, QStringLiteral("Unisci Celle"));
    TableSub[11] = indexed(Tabella, "TableSub", 11, QStringLiteral("Dividi Celle"));
    TableSub[5]->setObjectName(QStringLiteral("TableSub(5)"));
    TableSub[9]->setObjectName(QStringLiteral("TableSub(9)"));
    sep(Strumenti);
    mnu_external_html = item(Strumenti, "mnu_external_html", QStringLiteral("External HTML"));
    mnu_ecommerce = item(Strumenti, "mnu_ecommerce", QStringLiteral("E-Commerce with PayPal"));

    // Mode
    Modalità = top("Modalità", QStringLiteral("Mode"));
    // Create mode is checked at start, matching the editing surface being the main view.
    Modo_edit = item(Modalità, "Modo_edit", QStringLiteral("&Create"));
    Modo_edit->setCheckable(true);
    Modo_edit->setChecked(true);
    Modo_Browse = item(Modalità, "Modo_Browse", QStringLiteral("&Browse"));
    Modo_Browse->setCheckable(true);
    sep(Modalità, Hidden);
    Avvia_Browser = item(Modalità, "Avvia_Browser", QStringLiteral("&Preview in Browser"), Hidden);

    // Help
    Help = top("Help", QStringLiteral("Help"));
    mnu_primi_passi = item(Help, "mnu_primi_passi", QStringLiteral("Wizard - 3 Steps for Vantomar"));
    sep(Help);
    mnu_enable_help = item(Help, "mnu_enable_help", QStringLiteral("Enable Automatic Help"));
    mnu_disable_help = item(Help, "mnu_disable_help", QStringLiteral("Disable Automatic Help"));
    sep(Help);
    mnu_guida_linea = item(Help, "mnu_guida_linea", QStringLiteral("Help Topics Vantomar Morvane"));
    sep(Help);
    mnu_advertising = item(Help, "mnu_advertising", QStringLiteral("Advertising pop-up"));
    Info = item(Help, "Info", QStringLiteral("About Vantomar Morvane"));
    sep(Help);
    mnu_VisitVantomar = item(Help, "mnu_VisitVantomar", visitMakerCaption());
    mnu_VisitVantomarPeople = item(Help, "mnu_VisitVantomarPeople", visitHostingCaption());

    // The site tree's pop-up menu.
    mnu = new QMenu(QStringLiteral("mnu"), this);
    mnu->setObjectName(QStringLiteral("mnu"));
    mnu->menuAction()->setObjectName(QStringLiteral("mnu"));
    mnu_treeopen = item(mnu, "mnu_treeopen", QStringLiteral("Open"));
    mnu_treerename = item(mnu, "mnu_treerename", QStringLiteral("Rename"));
    mnu_treedelete = item(mnu, "mnu_treedelete", QStringLiteral("Delete"));
    mnu_treenew = sub(mnu, "mnu_treenew", QStringLiteral("New"));
    mnu_treenewpage = item(mnu_treenew, "mnu_treenewpage", QStringLiteral("New Page"));
    mnu_treeslide = item(mnu_treenew, "mnu_treeslide", QStringLiteral("Photo-Show Page"));
    mnu_treeprotected = item(mnu_treenew, "mnu_treeprotected", QStringLiteral("Protected Page"));
    mnu_treeexternal = item(mnu_treenew, "mnu_treeexternal", QStringLiteral("External Web Page"));
}

// The connections rely on buildControls and buildMenus having run first; the constructor keeps
// that order.
void MainForm::connectHandlers()
{
    connect(FileExit, &QAction::triggered, this, &MainForm::FileExit_Click);
    connect(Info, &QAction::triggered, this, &MainForm::Info_Click);
    connect(mnu_guida_linea, &QAction::triggered, this, &MainForm::mnu_guida_linea_Click);
    connect(mnu_primi_passi, &QAction::triggered, this, &MainForm::mnu_primi_passi_Click);
    // These handlers are free functions, so lambdas adapt them to the triggered signal.
    connect(mnu_advertising, &QAction::triggered, this, [] { mnu_advertising_Click(); });
    connect(mnu_VisitVantomar, &QAction::triggered, this, [] { mnu_VisitVantomar_Click(); });
    connect(mnu_VisitVantomarPeople, &QAction::triggered, this,
            [] { mnu_VisitVantomarPeople_Click(); });
    connect(mnu_show_structure, &QAction::triggered, this, &MainForm::mnu_show_structure_Click);
    // The help items' enabled state is recomputed each time the Help menu opens, not when it is
    // clicked.
    connect(Help, &QMenu::aboutToShow, this, &MainForm::Help_Click);
    connect(mnu_enable_help, &QAction::triggered, this, [] { mnu_enable_help_Click(); });
    connect(mnu_disable_help, &QAction::triggered, this, [] { mnu_disable_help_Click(); });

    connect(Timer1, &QTimer::timeout, this, &MainForm::Timer1_Timer);

    connect(DHTMLEdit1, &EditingSurface::DocumentComplete, this,
            &MainForm::DHTMLEdit1_DocumentComplete);
    connect(DHTMLEdit1, &EditingSurface::onmouseover, this, &MainForm::DHTMLEdit1_onmouseover);
    connect(DHTMLEdit1, &EditingSurface::onmouseout, this, &MainForm::DHTMLEdit1_onmouseout);
    // The toolbar, menu, mode and context-menu commands are wired by their own connectors. These
    // run before the other subsystems connect theirs.
    Connect_Toolbar_Commands(*this);
    Connect_Menu_Commands(*this);
    Connect_Mode_Commands(*this);
    Connect_Context_Menu(*this);
    // The subsystems above the editor connect their own commands.
    runCommandConnectors(*this);
}

QAction *MainForm::menuItem(const QString &name) const
{
    // The search covers all the window's descendants by object name. If no action has the name,
    // the result is null.
    return findChild<QAction *>(name);
}

void MainForm::setSurfaceVisible(bool visible)
{
    // The signal is emitted only on a real change, so listeners are not called again for the same
    // state.
    if (m_surfaceVisible == visible)
        return;
    m_surfaceVisible = visible;
    emit surfaceVisibleChanged(visible);
}

// The width a font list needs to show each of its entries whole.
static int fontListWidth(const QComboBox *list, const QStringList &entries)
{
    // The widest entry in the list's own font decides the text width.
    int text = 0;
    for (const QString &entry : entries)
        text = qMax(text, list->fontMetrics().horizontalAdvance(entry));
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    // The text box inside keeps a margin of two pixels on each side of its text.
    const QSize contents(text + 6, list->fontMetrics().height());
    // The style adds the frame and the drop-down arrow to the text size.
    return list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, list).width();
}

void MainForm::fitFontLists()
{
    // Lists narrower than their entries grow, and the room kept for them on the toolbar with them.
    const int fontGrowth = qMax(0, fontListWidth(FontCombo, sFontNames) - FontCombo->width());
    const int sizeGrowth = qMax(0, fontListWidth(FontSizeCombo, sFontSizes) - FontSizeCombo->width());
    FontCombo->resize(FontCombo->width() + fontGrowth, FontCombo->height());
    // The size list moves right by the font list's growth so that the two do not overlap. Example:
    // a font list 20 pixels too narrow grows by 20, and the size list shifts 20 to the right.
    FontSizeCombo->setGeometry(FontSizeCombo->x() + fontGrowth, FontSizeCombo->y(),
                               FontSizeCombo->width() + sizeGrowth, FontSizeCombo->height());
    // The toolbar keeps the room for each list under a named action. That room's widget is widened
    // by the same growth as its list.
    for (const auto &[key, growth] : {std::pair{"Toolbar1_Font", fontGrowth}, std::pair{"Toolbar1_FontSize", sizeGrowth}}) {
        QAction *place = Toolbar1->findChild<QAction *>(QLatin1String(key));
        QWidget *room = place ? Toolbar1->widgetForAction(place) : nullptr;
        // If the named action or its widget is missing, the room is left as it was.
        if (room)
            room->setFixedWidth((key == std::string_view("Toolbar1_Font") ? kFontListRoom : kFontSizeListRoom) / kTwipsPerPixel + growth);
    }
}

// Places every child from the twips geometry in `twips`. A layout change therefore only needs
// `twips` updated and this called again.
void MainForm::applyTwips()
{
    Toolbar1->setGeometry(pxRect(twips.Toolbar1));
    // The buttons keep left of the mode buttons: on a narrow window those that
    // find no room there go into the toolbar's extension menu.
    const int modeRoom = qMax(0, Toolbar1->width() - pxRect(twips.pEdit).left());
    Toolbar1->setContentsMargins(0, 0, modeRoom, 0);
    pEdit->setGeometry(pxRect(twips.pEdit));
    // Each mode label fills its framed box.
    lblEdit->setGeometry(pEdit->rect());
    pBrowse->setGeometry(pxRect(twips.pBrowse));
    lblBrowse->setGeometry(pBrowse->rect());
    FontCombo->setGeometry(pxRect(twips.FontCombo));
    FontSizeCombo->setGeometry(pxRect(twips.FontSizeCombo));
    // Runs after the font boxes get their twips sizes, because it widens them from the widths just
    // set.
    fitFontLists();
    Tree1->setGeometry(pxRect(twips.Tree1));
    Tree2->setGeometry(pxRect(twips.Tree2));
    Command1->setGeometry(pxRect(twips.Command1));
    cmdBasso->setGeometry(pxRect(twips.cmdBasso));
    cmdEspandi->setGeometry(pxRect(twips.cmdEspandi));
    cmdChiudi->setGeometry(pxRect(twips.cmdChiudi));
    lblSepara->setGeometry(pxRect(twips.lblSepara));
    // The bar spans the window, whatever its width.
    QRect bar = pxRect(twips.StatusBar1);
    bar.setWidth(width());
    StatusBar1->setGeometry(bar);
    // The bar's width is set before the panel widths, so each place() call fits the panels to the
    // new width.
    for (int i = 0; i < 4; ++i)
        StatusBar1->setPanelWidth(i + 1, twips.statusPanelWidths[i]);
    ProgressBar1->setGeometry(pxRect(twips.ProgressBar1));
    lblPagina->setGeometry(pxRect(twips.lblPagina));
    // The tree panel's header lies over the tree, the splitter over both.
    cmdBasso->raise();
    cmdEspandi->raise();
    cmdChiudi->raise();
    lblSepara->raise();
    // Other views listen for this signal to follow the new layout.
    emit layoutChanged();
}

int MainForm::widthTwips() const
{
    // This converts back from pixels, so the result can differ slightly from the twips that
    // produced the width.
    return width() * kTwipsPerPixel;
}

int MainForm::heightTwips() const
{
    return height() * kTwipsPerPixel;
}

// --- load -------------------------------------------------------------------------

bool MainForm::Form_Load()
{
    // An empty path is the default when the registry holds no value. The help pages are found
    // under this path.
    sPercorsoCD = Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                       QStringLiteral("PercorsoCD"), QString());
    bFirwall = false;
    // The previous size, in twips, that Form_Resize passes to layoutMainWindow along with the new
    // one.
    nLastHeight = 10675;
    nLastWidth = 15000;
    // Work folders of websites and copies that a killed process never finished.
    clearWorkFolderLeftovers();

    // From here on a failure ends the program without a message.
    try {
        Timer1->stop();
        bSlideAutomatico = false;
        // The tray callback may fire after the window is gone. The QPointer is then null and the
        // call is skipped.
        QPointer<MainForm> self(this);
        Tray_Add_Icon(
            [self](int message) {
                if (self)
                    self->Tray_MouseMove(message);
            },
            kTrayTip);
        // Until the editor has loaded a document, the menus are off and no previous-page arrow is
        // pending. DHTMLEdit1_DocumentComplete checks both.
        sPendingPrevArrow.clear();
        menu_stato(false);
        bEditorReady = false;

        // The font boxes are filled from the same lists that fitFontLists uses for their widths.
        FontCombo->clear();
        FontCombo->addItems(sFontNames);
        FontCombo->setCurrentIndex(0);
        FontSizeCombo->clear();
        FontSizeCombo->addItems(sFontSizes);
        FontSizeCombo->setCurrentIndex(0);

        Init_Toolbar_Commands();
        Init_Menu_Commands();
        Disable_Toolbar();

        // The connection notice is shown modally, and start-up waits until it is closed.
        frmConnectionState1 notice(this);
        ui().showModal(&notice, QStringLiteral("frmConnectionState1"));

        // On failure Show_Start_Page has already shown its message and ended the program.
        if (!Show_Start_Page())
            return false;
        Read_Browser_Version();
        Gestione_File->menuAction()->setEnabled(false);
        // The tick counter is reset so that Timer1_Timer's two-tick sequence starts from the
        // beginning.
        m_timer1Ticks = 0;
        Timer1->start();
    } catch (...) {
        endProgram();
        return false;
    }
    return true;
}

// --- layout -----------------------------------------------------------------------

void MainForm::Form_Resize(int H, int W)
{
    // The toolbar is aligned to the window's top edge and follows its width.
    twips.Toolbar1.width = W;
    // The toolbar width is set before layoutMainWindow runs, so that call sees the new width.
    layoutMainWindow(twips, nLastHeight, nLastWidth, H, W);
    applyTwips();
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Minimised sizes are skipped here; changeEvent lays out a minimised window with a size of 0
    // by 0.
    if (!isMinimized())
        Form_Resize(event->size().height() * kTwipsPerPixel, event->size().width() * kTwipsPerPixel);
}

void MainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A minimised window has no room for the views; restoring lays out again.
    if (isMinimized())
        Form_Resize(0, 0);
    else
        Form_Resize(heightTwips(), widthTwips());
}

void MainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window is centred on its screen only the first time it is shown, not after later shows
    // or restores.
    if (m_shown)
        return;
    m_shown = true;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse moves over the client area reset the pointer. The event is always passed on,
    // never consumed.
    if (watched == m_client && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::setDefaultPointer()
{
    // The cursor is unset on both the client area and the window so that neither keeps a busy or
    // custom pointer.
    m_client->unsetCursor();
    unsetCursor();
}

void MainForm::Form_MouseMove()
{
    setDefaultPointer();
    DoEvents();
}

// --- timer and icon ---------------------------------------------------------------

void MainForm::Timer1_Timer()
{
    ++m_timer1Ticks;
    // The first tick only runs DoEvents. At one-second intervals, the File menu is enabled on the
    // second tick, about two seconds after Form_Load started the timer.
    if (m_timer1Ticks == 1) {
        DoEvents();
        return;
    }
    if (m_timer1Ticks == 2) {
        Timer1->stop();
        // The timer stops and the counter resets, so a later start repeats the same two-tick
        // sequence.
        m_timer1Ticks = 0;
        Gestione_File->menuAction()->setEnabled(true);
        // If the advertising window is open, it is brought back to the front once the window has
        // settled.
        if (frmAdvertising::isOpen()) {
            frmAdvertising *ad = frmAdvertising::instance();
            ad->raise();
            ad->activateWindow();
        }
        DoEvents();
    }
}

void MainForm::Tray_MouseMove(int message)
{
    // Only a left double-click on the tray icon opens the About box.
    if (message != WM_LBUTTONDBLCLK)
        return;
    // While any modal window is open, the About box is refused rather than stacked on top of it.
    if (QApplication::activeModalWidget()) {
        MsgBox(QStringLiteral("First shut all open windows."), mb::OKOnly);
        return;
    }
    frmAbout about(this);
    ui().showModal(&about, QStringLiteral("frmAbout"));
}

// --- menu items -------------------------------------------------------------------

void MainForm::FileExit_Click()
{
    close();
}

void MainForm::Info_Click()
{
    frmAbout about(this);
    ui().showModal(&about, QStringLiteral("frmAbout"));
}

void MainForm::mnu_guida_linea_Click()
{
    // The help pages are read from the folder given by sPercorsoCD.
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/index.htm"),
              QStringLiteral("Help - Topics Vantomar"), QStringLiteral("False"));
}

void MainForm::mnu_primi_passi_Click()
{
    // Without a network connection, only a notice is shown and the wizard does not start.
    if (!Is_Network_Alive()) {
        frmConnectionState notice(this);
        notice.Label2->setText(QStringLiteral("Local system is not connected to the Internet"));
        ui().showModal(&notice, QStringLiteral("frmConnectionState"));
        return;
    }
    wizardSetup();
}

void MainForm::Help_Click()
{
    const HelpMenuState state = helpMenuState();
    mnu_enable_help->setEnabled(state.enableAutomaticHelp);
    mnu_disable_help->setEnabled(state.disableAutomaticHelp);
}

void MainForm::mnu_show_structure_Click()
{
    cmdChiudi->setVisible(true);
    cmdEspandi->setVisible(true);
    Command1->setVisible(true);
    cmdBasso->setVisible(true);
    Tree1->setVisible(true);
    // The views start 75 twips right of the tree and keep 270 twips of margin. With a window of
    // 15000 twips and a tree at 0 that is 3000 wide, left is 3075 and width is 11730.
    const int left = twips.Tree1.left + twips.Tree1.width + 75;
    const int width = widthTwips() - twips.Tree1.width - 270;
    twips.DHTMLEdit1.left = left;
    twips.WebBrowser1.left = left;
    twips.DHTMLEdit1.width = width;
    twips.WebBrowser1.width = width;
    // The editor and browser geometry changes only through `twips`, which applyTwips then applies.
    applyTwips();
}

// --- editing-surface events ---------------------------------------------------------

void MainForm::DHTMLEdit1_DocumentComplete()
{
    // On the first finished document the font boxes are filled from the editor. The size box is
    // left with no entry selected.
    if (!bEditorReady) {
        Update_Font_Combos();
        FontSizeCombo->setCurrentIndex(-1);
    }
    bEditorReady = true;
    // A target saved in sPendingPrevArrow means the loaded page still needs its previous-page
    // arrow.
    if (sPendingPrevArrow.isEmpty())
        return;

    Insert_Sin();
    // The arrow inserted by Insert_Sin is looked up by its id "f_sin".
    HtmlElement arrow = DHTMLEdit1->DOM().getElementById(QStringLiteral("f_sin"));
    if (arrow.isNull()) {
        // The page stays open: closing here could lose the user's work.
        sPendingPrevArrow.clear();
        MsgBox(QStringLiteral("Internal Error: F.Sin object Not found!"), mb::OKOnly);
        return;
    }
    // The link points into the site folder. The pending target is cleared on both paths so the
    // next document load does not add another arrow.
    arrow.setHref(sPercorsoSito + sPendingPrevArrow);
    sPendingPrevArrow.clear();
}

void MainForm::DHTMLEdit1_onmouseover()
{
    bMouseOverEditor = true;
}

void MainForm::DHTMLEdit1_onmouseout()
{
    bMouseOverEditor = false;
}

// --- routines of the window (menu_stato, the command tables, Disable_Toolbar and
// Update_Font_Combos live with the toolbar and menu rules) ------------------------------

bool MainForm::Show_Start_Page()
{
    // shown turns true only once the start page exists and navigation was started.
    bool shown = false;
    try {
        // At start the browser is the visible view and the editing surface is hidden; the signal
        // tells listeners of the change.
        WebBrowser1->setVisible(true);
        setSurfaceVisible(false);
        // The browser view shows any address; a start page that is not there is the failure.
        if (files::fileExists(kStartPage)) {
            WebBrowser1->Navigate(kStartPage);
            // Panels 2 to 4 are cleared; panel 1 keeps its text.
            for (int i = 2; i <= 4; ++i)
                StatusBar1->setPanelText(i, QString());
            shown = true;
        }
    } catch (...) {
        // Any exception while showing the start page counts as a failed installation.
        shown = false;
    }
    if (!shown) {
        MsgBox(QStringLiteral("Incorrect installation.\r\nInsert the Vantomar CD-ROM and install the "
                              "COMPONENTS"),
               mb::OKOnly);
        // The program is ended here, and the false result makes Form_Load return false as well.
        endProgram();
    }
    return shown;
}

void MainForm::Insert_Sin()
{
    // If no arrow inserter has been set, nothing is inserted, and the id lookup after this call
    // finds no arrow.
    if (insertPrevArrow)
        insertPrevArrow();
}

} // namespace veld
