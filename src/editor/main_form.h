#pragma once

#include "editor/hidden_lists.h"
#include "editor/main_layout.h"
#include "editor/template_boxes.h"
#include "platform/files/install_root.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace veld {

class WebBrowser;
class EditingSurface;

// The status bar's four text panels, side by side; widths in twips.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // Panels count from 1.
    QString panelText(int i) const;
    void setPanelText(int i, const QString &text);
    int panelWidth(int i) const;
    void setPanelWidth(int i, int twips);

private:
    void place();
    std::array<QLabel *, 4> m_labels{};
    std::array<int, 4> m_widths{};
};

// The editor's main window: the menus, the toolbar strip, the site-tree panel,
// the two views (editing surface and browser, both models that an on-screen
// view may follow), the status bar and the hidden helpers every subsystem uses.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    // --- controls --------------------------------------------------------
    QToolBar *Toolbar1;
    QLabel *pEdit;
    QLabel *lblEdit;
    QLabel *pBrowse;
    QLabel *lblBrowse;
    QComboBox *FontCombo;
    QComboBox *FontSizeCombo;
    EditingSurface *DHTMLEdit1;
    WebBrowser *WebBrowser1;
    QTreeWidget *Tree1;
    QTreeWidget *Tree2;
    QLabel *Command1;
    QToolButton *cmdBasso;
    QToolButton *cmdEspandi;
    QToolButton *cmdChiudi;
    QLabel *lblSepara;
    StatusPanels *StatusBar1;
    QProgressBar *ProgressBar1;
    QLabel *lblPagina;
    QLabel *Titolo; // never shown: the open website's name
    QTimer *Timer1;
    QTimer *TimerTempo;
    QPushButton *cmdLeft;
    QPushButton *cmdRight;
    QPushButton *cmdUpdateMenu;

    // Page text buffers of the page operations and of the save.
    QString Testo;
    QString Testo_Conv;

    // Folder enumerators and scratch lists.
    FileListBox FilList;
    FileListBox File1;
    FileListBox Lista_Files{QStringLiteral("*.jpg;*.gif")};
    ListBox lstLink;
    ListBox Elenco;
    ListBox List1;

    // Markup snippets of the insertable elements.
    QString TAG_AREA_SCORR, TAG_IMG_FLASH, TAG_IMG_VIDEOFULL, TAG_CHECK, TAG_BUT,
        TAG_BUT_SIN, TAG_BUT_DEX, TAG_INTERF, txtOrario, txtMotoreRicerca, txtAreaAccesso,
        f_indietro_slide, f_avanti_slide, Text1, Avviso;
    // The snippets of the page conversions: the fixed texts of editor/template_boxes.h,
    // read-only here so that the window and the conversions use one text.
    const QString &TAG_IMG = veld::TAG_IMG;
    const QString &TAG_TESTO = veld::TAG_TESTO;
    const QString &TAG_FLASH = veld::TAG_FLASH;
    const QString &TAG_MOV = veld::TAG_MOV;
    const QString &txtScriptOrologio = veld::txtScriptOrologio;

    // Every control's place and size in twips; the widgets follow it.
    MainFormGeometry twips;
    // Puts the widgets where `twips` says.
    void applyTwips();
    void fitFontLists();

    // --- menus -----------------------------------------------------------
    QMenu *Gestione_File;
    QAction *mnu_catalogo, *mnu_read_online, *Apri_Template, *salva_con_nome, *Apri_Website,
        *mnu_export_Website, *mnu_import_Website, *Nuovo_Website, *salva, *salva_con_nome2;
    QMenu *Upload;
    QAction *mnu_our_domain, *mnu_your_domain, *mnu_rilascio_ftp, *copiaprog, *Salva_Modello,
        *mnu_elimina_modello, *Erase_Proj, *FileExit;

    QMenu *Edit;
    QAction *Ripristina;
    std::array<QAction *, 14> EditSub{}; // 2, 8, 10 and 12 are separators
    QAction *mnu_dim_imm, *mnu_pos_imm, *mnu_resize_popup, *mnu_cancella_file, *mnu_show_structure;

    QMenu *Livelli;
    std::array<QAction *, 8> D2DSub{}; // 6 is a separator

    QMenu *Vid;
    QAction *Go_Videata, *mnu_rinomina_pagina, *Add_Pag, *Nuova_Vid_M, *Erase_Vid, *Mod_Nome;

    QMenu *collega;
    QMenu *RI;
    QAction *Rendi_inter, *mnu_link_popup1, *Edit_Remoto, *Elim_Coll, *mnu_delete_link_popup2;

    QMenu *Formato;
    QAction *F_Carattere, *mnu_grassetto, *mnu_corsivo, *mnu_leftjustify, *mnu_centerjustify,
        *mnu_rightjustify;
    QMenu *MANDA_COL;
    QAction *Col_For, *Col_Back, *Orientam_Testo;

    QMenu *Strumenti;
    QMenu *Sfondo;
    QAction *Mod_Fondo, *mnu_sfondo_prog, *Ins_Imm_Liv;
    QMenu *mnu_marchio, *mnu_marchio_switch;
    QAction *mnu_ins_marchio, *mnu_riproduci_marchio, *mnu_sposta_marchio, *mnu_canc_marchio;
    QMenu *mnu_marchio1, *mnu_marchio_switch1;
    QAction *mnu_ins_marchio1, *mnu_riproduci_marchio1, *mnu_sposta_marchio1, *mnu_canc_marchio1;
    QAction *mnu_doppia_immagine, *Ins_SlideShow, *mnu_immagine_interattiva;
    QMenu *IT;
    QAction *Ins_Area, *mnu_didascalia, *Ins_Area_Scorr, *mnu_orologio;
    QMenu *mnu_popup;
    QAction *mnu_create_popup, *mnu_link_popup, *mnu_resize_popup2, *mnu_delete_link_popup,
        *Ins_Mapp;
    QMenu *mnu_media;
    QAction *Ins_Audio;
    QMenu *Ins_Video;
    QAction *Ins_Video_Internet, *Ins_Video_Cd, *mnu_flash;
    QMenu *InsertButton_g;
    QAction *mnu_ins_pulsante;
    QMenu *mnu_pulsante_prog;
    QAction *mnu_riproduci, *mnu_sposta, *mnu_canc_pulsante, *mnu_motore_ricerca,
        *mnu_indirizzo_email, *mnu_metatag;
    QMenu *mnu_mnu;
    QAction *mnu_crea_menu, *mnu_menu_existing, *mnu_marchio_switch2, *mnu_riproduci_marchio2,
        *mnu_sposta_marchio2, *mnu_management_menu, *mnu_web_esterna, *mnu_file_esterni;
    QMenu *mnu_area_riservata;
    QAction *mnu_nuova_area_riservata, *mnu_login, *mnu_management_area;
    QMenu *dati_offerta;
    QAction *Agg_Comp;
    QMenu *Tabella;
    std::array<QAction *, 12> TableSub{}; // 1 does not exist; 5 and 9 are separators
    QAction *mnu_external_html, *mnu_ecommerce;

    QMenu *Modalità;
    QAction *Modo_edit, *Modo_Browse, *Avvia_Browser;

    QMenu *Help;
    QAction *mnu_primi_passi, *mnu_enable_help, *mnu_disable_help, *mnu_guida_linea,
        *mnu_advertising, *Info, *mnu_VisitVantomar, *mnu_VisitVantomarPeople;

    // The site tree's pop-up menu, not in the menu bar.
    QMenu *mnu;
    QAction *mnu_treeopen, *mnu_treerename, *mnu_treedelete;
    QMenu *mnu_treenew;
    QAction *mnu_treenewpage, *mnu_treeslide, *mnu_treeprotected, *mnu_treeexternal;

    // A menu item or sub-menu by its name ("EditSub(3)" for array items).
    QAction *menuItem(const QString &name) const;

    // --- state -----------------------------------------------------------
    bool bFirwall = false;
    bool bSlideAutomatico = false;
    bool bEditorReady = false;
    bool bMouseOverEditor = false;
    QString sPendingPrevArrow;
    // Pastes the previous-page arrow into the open page (set by the pages commands).
    std::function<void()> insertPrevArrow;
    // Table > Crea..: the table dialog of the page elements.
    std::function<void()> insertTableDialog;
    // The site search's script files and index, renewed by the switch to Browse mode.
    std::function<void()> installSearchEngineFiles;
    // The page elements' Image Position dialog (caption, prefilled left and top);
    // answers in bConferma, POrizzontale and PVerticale.
    std::function<void(const QString &, const QString &, const QString &)> askElementPosition;
    // The page elements' position of the photo-show picture (the SPAN holding
    // "name=slide") in a page text: read into left and top when both are empty,
    // else written; the text comes back.
    std::function<QString(const QString &html, QString &left, QString &top)> slidePositionHtml;
    // The links' page picker under a caption (empty: its own), in the mode the caller
    // put into sRisultato; answers in bConferma and sRisultato.
    std::function<void(const QString &)> showPagePicker;
    // The links' way to a link target for the Link buttons (caller's mode "COLLEGA"),
    // under the given picker caption; answers in sRisultato2, empty when none was chosen.
    std::function<void(const QString &)> chooseLinkTarget;
    // New > Protected Page and New > External Web Page of the site tree's menu.
    std::function<void()> newProtectedPage;
    std::function<void()> newExternalPage;
    // Insert > External HTML and E-Commerce with PayPal: the site services' block
    // and cart-button windows, shown modally.
    std::function<void()> showExternalHtml;
    std::function<void()> showPayPal;
    QString sTipoPagina; // kind code of the open page: "_4_", "_y_", "_2_", "_0_"
    QString PLarghezzaPop; // popup window size of the open popup page, in pixels
    QString PAltezzaPop;
    // Position answered by the Image Position dialog, in pixels.
    QString POrizzontale;
    QString PVerticale;
    // Size exchanged with the Image Size dialog, in pixels.
    QString PLarghezza;
    QString PAltezza;
    // Caption confirmed in the Image Caption dialog.
    QString pAlt;
    // The page the page being loaded must link on to with a next arrow (a page
    // inserted inside a group); empty when nothing is pending.
    QString sPaginaSuccessiva;
    // A page rename switches modes itself: the mode labels ignore clicks meanwhile.
    bool bModeSwitchLock = false;
    // Create and Browse mode, as the mode switches last set them.
    bool bModoEdit = false;
    bool bModoBrowse = false;
    // The next display change after the right-click menu does nothing.
    bool bSkipDisplayUpdate = false;
    // The answer of the "link the new page now?" window (Yes).
    bool bRis = false;
    int nLastHeight = 10675;
    int nLastWidth = 15000;
    QStringList sFontNames;
    QStringList sFontSizes;

    // Editing-command tables.
    QList<QPair<QString, int>> Toolbar_Command_Table;
    // What the other toolbar keys do; each subsystem sets the keys of its commands.
    QHash<QString, std::function<void()>> toolbarHandlers;
    QList<int> Edit_Command_Table;
    QList<int> Table_Command_Table;
    QList<int> Levels_Command_Table;

    // --- handlers ----------------------------------------------------------
    // False when the load ended the program.
    bool Form_Load();
    // H and W: the window's new height and width in twips.
    void Form_Resize(int H, int W);
    void Form_MouseMove();
    // The main window's pointer back to the default (a wait or sizing pointer
    // set on it ends here).
    void setDefaultPointer();
    void Timer1_Timer();
    // `message`: the icon's mouse event; 515 is a left double-click.
    void Tray_MouseMove(int message);

    void FileExit_Click();
    void Info_Click();
    void mnu_guida_linea_Click();
    void mnu_primi_passi_Click();
    void mnu_show_structure_Click();
    // The Help menu opens: which of the two automatic-help switches applies.
    void Help_Click();

    void DHTMLEdit1_DocumentComplete();
    void DHTMLEdit1_onmouseover();
    void DHTMLEdit1_onmouseout();

    // --- routines of the window's other parts ------------------------------
    void menu_stato(bool stato);
    void Init_Toolbar_Commands();
    void Init_Menu_Commands();
    void Disable_Toolbar();
    void Update_Font_Combos();
    // False when the start page could not be shown (the program was ended).
    bool Show_Start_Page();
    void Insert_Sin();

    // The window's width and height in twips.
    int widthTwips() const;
    int heightTwips() const;

    // Whether the editing surface is in view (an on-screen view follows it).
    bool surfaceVisible() const { return m_surfaceVisible; }
    void setSurfaceVisible(bool visible);

signals:
    void surfaceVisibleChanged(bool visible);
    // The twips geometry was applied (views follow twips.DHTMLEdit1 / WebBrowser1).
    void layoutChanged();
    // Browsing moved into another website: its structure must be read again.
    void websiteChanged();
    // Browse mode shows a page (Windows-form address): the site tree marks it.
    void pageBrowsed(const QString &address);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Every request to close the window goes through Form_QueryUnload (websites module).
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void connectHandlers();

    QWidget *m_client = nullptr;
    int m_timer1Ticks = 0;
    bool m_surfaceVisible = false; // hidden at design
    bool m_shown = false;
};

// The one main window, as every subsystem reaches it; the last one constructed.
MainForm &mainForm();
bool hasMainForm();

// The start page the browser view shows while no website is open.
inline const QString kStartPage =
    kGraphicFolder + QStringLiteral("\\ACTIVE BUTTONS\\SWITCH Square\\template.htm");
inline const QString kTrayTip =
    QStringLiteral("Vantomar   Morvane VELD  -  Web and Multimedia Editor");
inline const QString kMainCaption = QStringLiteral("Vantomar   Morvane VELD");

} // namespace veld
