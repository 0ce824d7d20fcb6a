/*
 * Runs the commands that make a new page, a photo-show page, or a new page followed by a link to
 * it, and wires the page menu, toolbar and surface events to their handlers. NUOVA_VIDEATA_full
 * saves the open page, lets the user pick a model and creates the page; for the photo-show model
 * it also merges the model's body into the new file and loads it. Results pass through shared
 * globals: bConferma says whether a page was made, sRisultato holds the chosen model and after
 * creation is read as the new page's file, and bPaginaSlide selects the photo-show path. The click
 * handlers then name the page, add its tree node and offer a link.
 */
#include "pages/page_commands.h"

#include "common/help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "pages/frm_messaggio.h"
#include "pages/frm_selezione_iniziale.h"
#include "pages/frm_tree.h"
#include "pages/delete_page.h"
#include "pages/frm_cancella_imm.h"
#include "pages/frm_elimina_modello.h"
#include "pages/go_to_page.h"
#include "pages/group_insertion.h"
#include "pages/photo_show.h"
#include "pages/page_groups.h"
#include "pages/rename_page.h"
#include "pages/tree_panel.h"
#include "pages/page_creation.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace veld {

namespace {

// Only this model name leads to the body merge and load in NUOVA_VIDEATA_full; any other model
// goes through plain creation.
const QString kPhotoShowModel = QStringLiteral("_§_2_card.htm");

} // namespace

void offerNewPageLink()
{
    MainForm &form = mainForm();
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"),
              QStringLiteral("Help - Vantomar"), QStringLiteral("True"));
    // Reset before the dialog so that only the dialog's own answer, not a leftover value, leads on
    // to the link command.
    form.bRis = false;
    {
        frm_Messaggio question;
        ui().showModal(&question, QStringLiteral("frm_Messaggio"));
    }
    if (form.bRis)
        Go_Videata_Click();
}

// After the new page: its kind, the status bar and the link offer. N is the
// open page's name without the website folder and its editing marker.
QString finishNewPage()
{
    MainForm &form = mainForm();
    QString N = form.DHTMLEdit1->CurrentDocumentPath();
    N.replace(sPercorsoSito, QString());
    // Drops the first character left after removing the folder. The first code found, in the order
    // listed, sets the page kind, and with none sTipoPagina keeps its value; for example,
    // "_4_Products_y_.htm" sets "_4_", not "_y_".
    N = N.mid(1);
    for (const char *code : {"_4_", "_y_", "_2_", "_0_"}) {
        if (N.contains(QLatin1String(code))) {
            form.sTipoPagina = QLatin1String(code);
            break;
        }
    }
    Show_Page_Name_In_Status(N);
    return N;
}

// The node of a new page goes into the floating tree when the docked one is
// hidden and the floating one has a selected node; the last node is selected.
void addNewPageNode(const QString &key, const QString &text)
{
    MainForm &form = mainForm();
    QTreeWidget *tree = form.Tree1;
    if (form.Tree1->isHidden() && frmTree::isLoaded() && frmTree::instance().Tree1->currentItem())
        tree = frmTree::instance().Tree1;
    // Without a root node nothing is added, but the last node is still selected.
    if (QTreeWidgetItem *root = findTreeNode(tree, kTreeRootKey))
        addTreeNode(tree, root, key, text, ImgPage);
    if (QTreeWidgetItem *last = lastTreeNode(tree))
        tree->setCurrentItem(last);
}

void modelBodyParts(QString model, QString &B, QString &S)
{
    B.clear();
    S.clear();
    if (model.isEmpty())
        return;
    // Only the lower-case and title-case spellings are turned to upper case; any other spelling of
    // the tag is not found and leaves both parts empty.
    model.replace(QStringLiteral("<body"), QStringLiteral("<BODY"));
    model.replace(QStringLiteral("<Body"), QStringLiteral("<BODY"));
    model.replace(QStringLiteral("</body>"), QStringLiteral("</BODY>"));
    model.replace(QStringLiteral("</Body>"), QStringLiteral("</BODY>"));
    const int start = model.indexOf(QStringLiteral("<BODY"));
    if (start < 0)
        return;
    const int end = model.indexOf(QStringLiteral("</BODY>"), start);
    // B runs from "<BODY" up to but not including "</BODY>", or to the end of the model when that
    // closing tag is missing.
    B = end < 0 ? model.mid(start) : model.mid(start, end - start);
    // S, a script reference to the website's search engine, is made only when the body calls
    // ChiamaMotore but does not already load SearchEngine.js.
    if (!B.contains(QStringLiteral("media/img/SearchEngine.js"))
        && B.contains(QStringLiteral("onclick=ChiamaMotore()"))) {
        S = QStringLiteral("<SCRIPT language=javascript src=\"") + sPercorsoSito
            + QStringLiteral("media\\img\\SearchEngine.js\"></SCRIPT>");
    }
}

QString mergeModelBody(QString page, const QString &B, const QString &S)
{
    page.replace(QStringLiteral("<body>"), QStringLiteral("<BODY>"));
    page.replace(QStringLiteral("<Body>"), QStringLiteral("<BODY>"));
    page.replace(QStringLiteral("</Title>"), QStringLiteral("</title>"));
    page.replace(QStringLiteral("</TITLE>"), QStringLiteral("</title>"));
    // Without a model body the page keeps its own body start and content.
    if (!B.isEmpty()) {
        QString T;
        // T is the page's body start tag: a plain "<BODY>", or else the first "<BODY…>" up to its
        // ">". The model's body start and content replace each occurrence of T, so the page's own
        // body content follows them.
        if (page.contains(QStringLiteral("<BODY>"))) {
            T = QStringLiteral("<BODY>");
        } else {
            const int start = page.indexOf(QStringLiteral("<BODY"));
            const int end = start < 0 ? -1 : page.indexOf(QLatin1Char('>'), start);
            if (end >= 0)
                T = page.mid(start, end - start + 1);
        }
        if (!T.isEmpty())
            page.replace(T, B);
    }
    if (page.contains(QStringLiteral("</title>")))
        page.replace(QStringLiteral("</title>"), QStringLiteral("</title>\r") + S);
    return page;
}

void NUOVA_VIDEATA_full()
{
    MainForm &form = mainForm();
    QString B, S;
    if (!saveUntilDone()) {
        // When the open page is not saved, nothing is made and the caller sees an empty result.
        bConferma = false;
        sRisultato.clear();
        return;
    }
    if (!bPaginaSlide) {
        showModelChooser(QStringLiteral("New Page"), QStringLiteral("/_HELP/_6_Pag NEW.htm"));
    } else {
        showModelChooser(QStringLiteral("Photo-Show Page"), QStringLiteral("/_HELP/_6_Ins SlideShow.htm"));
        // The model's body is read only on the photo-show path; choosing the photo-show model from
        // New Page leaves B and S empty, so the page keeps its own body.
        if (!bConferma)
            return;
        try {
            modelBodyParts(files::readAllText(sPercorsoSito + sRisultato), B, S);
        } catch (const FileError &) {
            // No model body: the page keeps its own.
        }
        Frm_Selezione_Iniziale::instance().Slide();
    }

    if (sRisultato.isEmpty()) {
        bConferma = false;
        return;
    }
    // From here, after NUOVA_VIDEATA, sRisultato is read as the new page's file, which the next
    // steps rewrite and load.
    if (sRisultato != kPhotoShowModel) {
        NUOVA_VIDEATA(true, sRisultato, false, false);
        return;
    }
    NUOVA_VIDEATA(true, sRisultato, true, false);
    if (!bConferma)
        return;
    QString P = sRisultato;
    try {
        // The search engine's hook names the website's folder as the page file can hold it.
        files::writeText(P, surface::withReferencesOutsideCodePage(mergeModelBody(files::readAllText(P), B, S)));
        Set_Page_Title(P, mainForm().Titolo->text());
    } catch (const FileError &e) {
        // Nothing half made stays behind or is reported as made.
        giveUpPhotoShowPage(P, photoShowFailureText(e));
        sRisultato.clear();
        return;
    }
    // The surface loads the name with ".htm" added when it lacked that ending.
    if (!P.contains(QStringLiteral(".htm")))
        P += QStringLiteral(".htm");
    const quint32 code = form.DHTMLEdit1->LoadDocument(P);
    // A load failure is handled like a write failure: the page is given up with a message and
    // sRisultato is cleared.
    if (code != surface_error::Ok) {
        giveUpPhotoShowPage(P, QStringLiteral("Error occurred while downloading the document: ")
                                       + LoadFailureText(code) + QStringLiteral("."));
        sRisultato.clear();
        return;
    }
    photoShowPicturesKept();
}

void Nuova_Vid_M_Click()
{
    sRisultato2.clear();
    NUOVA_VIDEATA_full();
    const QString N = finishNewPage();
    // finishNewPage runs even when nothing was made and then reads the page still open; the node
    // and the link offer follow only a made page that has a name.
    const bool made = bConferma;
    // The page is in the tree before the user is asked where to link it from.
    if (made && !N.isEmpty())
        addNewPageNode(N, siteTreePageText(N));
    if (made)
        offerNewPageLink();
}

void Ins_SlideShow_Click()
{
    MainForm &form = mainForm();
    form.Add_Pag->setEnabled(false);
    // bPaginaSlide is set only for this call and cleared before any return, so later New Page
    // commands take the plain path.
    bPaginaSlide = true;
    NUOVA_VIDEATA_full();
    const bool made = bConferma;
    bPaginaSlide = false;
    if (!made)
        return;
    const QString P = sRisultato;
    QString name = P;
    name.replace(sPercorsoSito, QString());
    name.remove(QStringLiteral("§"));
    // The same key and text as a reload gives, so that the tree finds the
    // page; there before the user is asked where to link it from.
    addNewPageNode(name, siteTreePageText(name));
    offerNewPageLink();
}

void New_Page_And_Link()
{
    sRisultato2.clear();
    NUOVA_VIDEATA_full();
    finishNewPage();
    if (bConferma)
        offerNewPageLink();
}

void Connect_Page_Commands(MainForm &form)
{
    QObject::connect(form.Go_Videata, &QAction::triggered, &form, [] { Go_Videata_Click(); });
    QObject::connect(form.Nuova_Vid_M, &QAction::triggered, &form, [] { Nuova_Vid_M_Click(); });
    QObject::connect(form.Ins_SlideShow, &QAction::triggered, &form, [] { Ins_SlideShow_Click(); });
    // vid_click runs each time the page menu is about to open, not on a menu command.
    QObject::connect(form.Vid, &QMenu::aboutToShow, &form, [] { vid_click(); });
    QObject::connect(form.Add_Pag, &QAction::triggered, &form, [] { Add_Pag_Click(); });
    QObject::connect(form.mnu_rinomina_pagina, &QAction::triggered, &form,
                     [] { mnu_rinomina_pagina_Click(); });
    QObject::connect(form.Erase_Vid, &QAction::triggered, &form, [] { Erase_Vid_Click(); });
    QObject::connect(form.mnu_treedelete, &QAction::triggered, &form, [] { mnu_treedelete_Click(); });
    QObject::connect(form.mnu_cancella_file, &QAction::triggered, &form,
                     [] { mnu_cancella_file_Click(); });
    QObject::connect(form.Salva_Modello, &QAction::triggered, &form, [] { salva_modello_Click(); });
    Connect_Tree_Panel(form);
    form.TAG_BUT_DEX = kTagButDex;
    form.TAG_BUT_SIN = kTagButSin;
    form.f_avanti_slide = kPhotoShowForwardArrow;
    form.f_indietro_slide = kPhotoShowBackArrow;
    form.insertPrevArrow = [] { Insert_Sin(); };
    // When a document finishes loading, any next arrow left pending for it is pasted.
    QObject::connect(form.DHTMLEdit1, &EditingSurface::DocumentComplete, &form,
                     [] { pastePendingNextArrow(); });
    setToolbarHandler(form, QStringLiteral("rinomina"), [] { mnu_rinomina_pagina_Click(); });
    setToolbarHandler(form, QStringLiteral("aggiungi"), [] { Add_Pag_Click(); });
    setToolbarHandler(form, QStringLiteral("slide"), [] { Ins_SlideShow_Click(); });
    QObject::connect(&form, &MainForm::websiteChanged, &form, [] { Reload_Site_Tree(); });
    QObject::connect(&form, &MainForm::pageBrowsed, &form, [](const QString &address) { markBrowsedPage(address); });
    setTreeLabelEdit(form.Tree1, LabelEditManual);
}

} // namespace veld
