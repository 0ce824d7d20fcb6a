/*
 * Inserts pictures, logos, hidden layer pictures, active buttons, interactive areas, double and
 * active images and offer-form components into the open page. Most commands run a dialog and treat
 * it as confirmed only when it was accepted and bConferma is still true. They then set a z-index
 * marker in the answer text to FzIndex() and paste the text at the end of the body. Chosen
 * pictures are checked and copied into the site first, and the pasted tag points at that copy. An
 * offer component is different: it rewrites the whole page file through Rewrite_Open_Page.
 */
#include "elements/image_inserts.h"

#include "common/editor_html.h"
#include "common/help.h"
#include "common/markup_escape.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/template_boxes.h"
#include "elements/frm_area.h"
#include "elements/frm_bottone.h"
#include "elements/frm_doppia_immagine.h"
#include "elements/frm_inserisci_imm.h"
#include "elements/geometry_commands.h"
#include "elements/picture_check.h"
#include "elements/positioned_elements.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QPushButton>

namespace veld {

// The function stands once in a page, before the first named button. It holds no
// backslash: the published copy turns every backslash into a slash.
const char *const kCambiaImmScript =
    "<SCRIPT language=JavaScript type=text/javascript>\r\n"
    "function Cambia_Imm(sImmagine, sOggetto, sOggetto2) {\r\n"
    "  var sNome = String(sOggetto);\r\n"
    "  if (sNome.indexOf('document.') == 0) sNome = sNome.substring(9);\r\n"
    "  var oImm = document.images[sNome] || document.getElementsByName(sNome)[0];\r\n"
    "  if (oImm) oImm.src = sImmagine;\r\n"
    "}\r\n"
    "</SCRIPT>\r\n";

// clang-format off
const QString kTagCheck = QString::fromUtf8(
    R"(<DIV style="LEFT: 60px; POSITION: absolute; TOP: )" "\r\n"
    R"(500px; Z-INDEX: 1200"><FONT )" "\r\n"
    R"(color=#000000 face="Times New Roman" size=3><STRONG><U>)" "\r\n"
    R"(<input type="checkbox" )" "\r\n"
    R"(name="CHECK" value="OFF">Nome )" "\r\n"
    R"(Componente&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbs)" "\r\n"
    R"(p;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; Prezzo: <input )" "\r\n"
    R"(type="text" name="importo" )" "\r\n"
    R"(value="0" readonly></U></STRONG></FONT></DIV>)" "\r\n");
// clang-format on

const QString kNoOfferFormMessage =
    QStringLiteral("This page has no offer form (\"<BR></FORM>\"): the component was not added.");

// The component goes just before the first "<BR></FORM>"; for example, "a<BR></FORM>b" with "X"
// gives "aX<BR></FORM>b". An empty result means the marker is missing.
QString withOfferComponent(const QString &pageHtml, const QString &component)
{
    static const QString kFormEnd = QStringLiteral("<BR></FORM>");
    const qsizetype at = pageHtml.indexOf(kFormEnd);
    if (at < 0)
        return {};
    return pageHtml.left(at) + component + kFormEnd + pageHtml.mid(at + kFormEnd.size());
}

namespace {

enum class PictureInsert { Image, Logo, Hidden };

void insertPicture(PictureInsert kind)
{
    if (!requireOpenPage())
        return;
    MainForm &form = mainForm();
    Frm_Inserisci_Imm chooser(&form);
    if (kind == PictureInsert::Logo) {
        chooser.Option2->setText(QStringLiteral("Select Logo"));
        chooser.setWindowTitle(QStringLiteral("Insert Logo"));
        showAutomaticHelp("/_HELP/_6_Ins Mark.htm", "Help - Logo Management");
    } else {
        chooser.Option2->setText(QStringLiteral("Select Image"));
        if (kind == PictureInsert::Image)
            chooser.setWindowTitle(QStringLiteral("Insert Image"));
        showAutomaticHelp("/_HELP/_6_Ins Image.htm", "Help - Select Image");
    }
    // A rejected dialog clears bConferma; an accepted one still needs bConferma true, a chooser
    // that was not unloaded and a chosen file.
    if (ui().showModal(&chooser, QStringLiteral("Frm_Inserisci_Imm")) != QDialog::Accepted)
        bConferma = false;
    if (!bConferma || chooser.unloaded() || chooser.stringa_ori.isEmpty())
        return;

    // The file may have gone or changed since it was chosen.
    const QString problem = pictureFileProblem(chooser.stringa_ori);
    if (!problem.isEmpty()) {
        MsgBox(problem, mb::OKOnly | mb::Exclamation);
        return;
    }
    const QString copy = Copy_Media_Into_Site(chooser.stringa_ori);
    if (copy.isEmpty())
        return; // the copy told the user; no picture without a source

    QString snippet = form.TAG_IMG;
    // A hidden picture is raised to 830; the other kinds take FzIndex().
    snippet.replace(QStringLiteral("Z-INDEX: 100"),
                    QStringLiteral("Z-INDEX: ") + (kind == PictureInsert::Hidden ? QStringLiteral("830") : FzIndex()));
    // Only a plain image is moved: to 0,0 on a popup page, otherwise to 10,10. Logos and hidden
    // pictures keep the template's position.
    const bool popup = kind == PictureInsert::Image && isOpenPagePopup();
    if (kind == PictureInsert::Image) {
        snippet.replace(QStringLiteral("LEFT: 238px"), popup ? QStringLiteral("LEFT: 0px") : QStringLiteral("LEFT: 10px"));
        snippet.replace(QStringLiteral("TOP: 108px"), popup ? QStringLiteral("TOP: 0px") : QStringLiteral("TOP: 10px"));
        if (popup)
            forgetOddPopupSize(form);
    }
    // The template's dummy path becomes the copy's path, escaped for use inside an attribute.
    snippet.replace(kTagImgDummyPath, escapeHtmlAttribute(copy));
    // Hidden pictures get no name; the others get one built from "marchio" through pageElementName
    // and cleanElementName.
    if (kind != PictureInsert::Hidden)
        snippet.replace(QStringLiteral("<IMG"), QStringLiteral("<IMG name=\"")
                                                    + cleanElementName(pageElementName(QStringLiteral("marchio")))
                                                    + QStringLiteral("\""));
    Paste_At_Body_End(snippet);
    // On a popup page the next display change takes the new picture's size as the
    // popup's; the model needs no keyboard focus for that.
}

} // namespace

void mnu_ins_marchio_Click()
{
    insertPicture(PictureInsert::Image);
}

void mnu_ins_marchio1_Click()
{
    insertPicture(PictureInsert::Logo);
}

void Ins_Imm_Liv_Click()
{
    insertPicture(PictureInsert::Hidden);
}

void mnu_ins_pulsante_Click()
{
    if (!requireOpenPage())
        return;
    showAutomaticHelp("/_HELP/_6_Ins Button.htm", "Help - Active Button");
    {
        frm_bottone dialog(&mainForm());
        if (ui().showModal(&dialog, QStringLiteral("frm_bottone")) != QDialog::Accepted)
            bConferma = false;
    }
    // sRisultato holds the button's picture part and sRisultato2 its text part, which may be
    // empty.
    if (!bConferma)
        return;
    // The text part calls Cambia_Imm: the page gets the function first.
    if (!sRisultato2.isEmpty()) {
        QString html;
        // Searching the current editor HTML keeps the page to one copy of the function, however
        // many buttons are added.
        if (!Get_Editor_Html(html).contains(QStringLiteral("function Cambia_Imm")))
            Paste_At_Body_End(QString::fromLatin1(kCambiaImmScript));
    }
    // Both marker spellings are set, each to FzIndex() followed by "; ".
    sRisultato = setZIndexMarker(sRisultato, QStringLiteral("z-index:899"), FzIndex(), QStringLiteral("; "));
    sRisultato = setZIndexMarker(sRisultato, QStringLiteral("z-index: 1010;"), FzIndex(), QStringLiteral("; "));
    Paste_At_Body_End(sRisultato);
    if (!sRisultato2.isEmpty()) {
        // Read again after the picture went in: the text lies one level above it.
        sRisultato2 = setZIndexMarker(sRisultato2, QStringLiteral("z-index:900"), FzIndex());
        Paste_At_Body_End(sRisultato2);
    }
}

namespace {

// Used by the area and double-image commands: the answer's "z-index: 1010" marker becomes
// FzIndex(), and the text goes to the body end.
void pasteDialogElement()
{
    sRisultato = setZIndexMarker(sRisultato, QStringLiteral("z-index: 1010"), FzIndex());
    Paste_At_Body_End(sRisultato);
}

void insertDoubleImage(bool active)
{
    if (!requireOpenPage())
        return;
    frm_Doppia_Immagine dialog(active, &mainForm());
    dialog.setWindowTitle(active ? QStringLiteral("Active Image") : QStringLiteral("Double Image"));
    if (active)
        showAutomaticHelp("/_HELP/_6_Ins Active Imm.htm", "Help - Active Image");
    else
        showAutomaticHelp("/_HELP/_6_Ins Double Imm.htm", "Help - Double Image");
    // A rejected dialog counts as unanswered even when bConferma was left true.
    if (ui().showModal(&dialog, QStringLiteral("frm_Doppia_Immagine")) != QDialog::Accepted)
        bConferma = false;
    if (bConferma)
        pasteDialogElement();
}

} // namespace

void Ins_Mapp_Click()
{
    if (!requireOpenPage())
        return;
    showAutomaticHelp("/_HELP/_6_Ins Int Area.htm", "Help - InterActive Area");
    {
        frm_area dialog(&mainForm());
        // A dialog left open by a refused OK has not answered, whatever bConferma says.
        if (ui().showModal(&dialog, QStringLiteral("frm_area")) != QDialog::Accepted)
            bConferma = false;
    }
    if (bConferma)
        pasteDialogElement();
}

void mnu_doppia_immagine_Click()
{
    insertDoubleImage(false);
}

void mnu_immagine_interattiva_Click()
{
    insertDoubleImage(true);
}

void Agg_Comp_Click()
{
    if (!requireOpenPage())
        return;
    MainForm &form = mainForm();
    QString html;
    // An empty page back from withOfferComponent means the form end was not found, and nothing is
    // written.
    const QString page = withOfferComponent(Get_Editor_Html(html), form.TAG_CHECK);
    if (page.isEmpty()) {
        MsgBox(kNoOfferFormMessage, mb::OKOnly | mb::Exclamation);
        return;
    }
    // A failed write is told and leaves the page as it was.
    Rewrite_Open_Page(page);
}

void Connect_Element_Commands(MainForm &form)
{
    // TAG_CHECK is filled here with the command wiring, so it is ready before Agg_Comp can run.
    form.TAG_CHECK = kTagCheck;
    connectItem(form, form.mnu_ins_marchio, mnu_ins_marchio_Click);
    connectItem(form, form.mnu_ins_marchio1, mnu_ins_marchio1_Click);
    connectItem(form, form.Ins_Imm_Liv, Ins_Imm_Liv_Click);
    connectItem(form, form.mnu_ins_pulsante, mnu_ins_pulsante_Click);
    connectItem(form, form.Ins_Mapp, Ins_Mapp_Click);
    connectItem(form, form.mnu_doppia_immagine, mnu_doppia_immagine_Click);
    connectItem(form, form.mnu_immagine_interattiva, mnu_immagine_interattiva_Click);
    connectItem(form, form.Agg_Comp, Agg_Comp_Click);
    // The toolbar's "immagine" button does the same as Insert Image.
    setToolbarHandler(form, QStringLiteral("immagine"), [] { mnu_ins_marchio_Click(); });
}

} // namespace veld
