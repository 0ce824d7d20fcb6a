/*
 * Updates the toolbar's mode-dependent buttons and runs the position dialog of the photo-show
 * picture and its two arrows. AGG_Browse_mode reads the surface's link and lock status, the
 * current page name and the selected element's name. For one of the three photo-show names it
 * opens positionDialog, and afterwards it passes the status to modeToolbarRules. positionDialog
 * reads the element's position through readPosition, asks for a new one, writes the changed page
 * to its file and reloads it. Set_Named_Element_Position_Html does both the read and the write,
 * working on the page's HTML as plain text.
 */
#include "editor/mode_toolbar.h"

#include "common/editor_html.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "common/site_pass_check.h"
#include "common/text_pos.h"
#include "editor/command_rules.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QComboBox>
#include <QLineEdit>

namespace veld {

namespace {

// The part of fragment from the first word up to (not including) the first "px"
// after it, else the first ";", else the first double quote; "" when none.
QString stylePart(const QString &fragment, const QString &word)
{
    // txt::InStr positions are 1-based and 0 means not found, which is why 0 is the miss test here
    // and in the loop below.
    const int at = txt::InStr(fragment, word);
    if (at == 0)
        return {};
    const int from = at + int(word.size());
    // The ends are tried in this order, so a "px" anywhere after the word wins over an earlier
    // ";". For "LEFT: 120px; TOP: 40px" with word "LEFT" the stop is at "px" and the result is
    // "LEFT: 120".
    for (const QString &end : {QStringLiteral("px"), QStringLiteral(";"), QStringLiteral("\"")}) {
        const int stop = txt::InStr(from, fragment, end);
        if (stop != 0)
            return txt::Mid(fragment, at, stop - at);
    }
    return {};
}

} // namespace

QString Set_Named_Element_Position_Html(QString &html, QString &left, QString &top,
                                        const QString &tag, const QString &name)
{
    if (tag != QStringLiteral("SPAN"))
        return html;
    const QString open = QStringLiteral("<SPAN");
    const QString close = QStringLiteral("</SPAN>");
    const QString named = QStringLiteral("name=") + name;
    QString fragment;
    // Each pass searches again one character after the last "<SPAN" match; a "<SPAN" with no
    // closing tag after it ends the search.
    for (int at = txt::InStr(html, open); at != 0; at = txt::InStr(at + 1, html, open)) {
        const int end = txt::InStr(at, html, close);
        if (end == 0)
            break;
        // The candidate includes the closing tag, so the later replace swaps the whole element
        // text.
        const QString candidate = txt::Mid(html, at, end + int(close.size()) - at);
        if (candidate.contains(named) && candidate.contains(QStringLiteral("<IMG"))) {
            fragment = candidate;
            break;
        }
    }
    if (fragment.isEmpty())
        return html;

    const QString leftPart = stylePart(fragment, QStringLiteral("LEFT"));
    const QString topPart = stylePart(fragment, QStringLiteral("TOP"));
    if (left.isEmpty() && top.isEmpty()) {
        // Read: the "LEFT: " and "TOP: " prefixes are stripped, turning "LEFT: 120" into "120";
        // html itself is not modified.
        left = QString(leftPart).remove(QStringLiteral("LEFT: "));
        top = QString(topPart).remove(QStringLiteral("TOP: "));
        return html;
    }
    QString changed = fragment;
    // A part that was not found in the fragment is left out rather than inserted.
    if (!leftPart.isEmpty())
        changed.replace(leftPart, QStringLiteral("LEFT: ") + left);
    if (!topPart.isEmpty())
        changed.replace(topPart, QStringLiteral("TOP: ") + top);
    // QString::replace changes every occurrence of the fragment text in the copy of the page, not
    // only the first.
    return QString(html).replace(fragment, changed);
}

namespace {

// The element selected as a whole, null for a text selection or a caret.
HtmlElement selectedElement(EditingSurface *surface)
{
    return surface->DOM().selection().createRange().commonParentElement();
}

// The picture through the page elements' routine, an arrow by its name.
QString readPosition(const MainForm &form, QString &html, QString &left, QString &top, const QString &name)
{
    // For "slide" the form's callback does the work; when none is set, html comes back unchanged
    // and left and top stay as they were.
    if (name == QStringLiteral("slide"))
        return form.slidePositionHtml ? form.slidePositionHtml(html, left, top) : html;
    return Set_Named_Element_Position_Html(html, left, top, QStringLiteral("SPAN"), name);
}

QString withHtm(QString path)
{
    if (!path.contains(QStringLiteral(".htm")))
        path += QStringLiteral(".htm");
    return path;
}

// The photo-show picture or arrow was selected: ask its place and rewrite the page.
void positionDialog(MainForm &form, const QString &name)
{
    EditingSurface *surface = form.DHTMLEdit1;
    QString html;
    Get_Editor_Html(html, surface);
    QString left, top;
    // Called with left and top empty, so this is a read that fills them; the returned html is not
    // needed.
    readPosition(form, html, left, top, name);

    form.StatusBar1->setPanelText(2, QStringLiteral("Position: Horizontal=") + left
                                         + QStringLiteral("  Vertical=") + top
                                         + QStringLiteral("  pixel"));
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Modif Imm POS.htm"),
              QStringLiteral("Help - Image Position"), QStringLiteral("True"));
    QString caption = QStringLiteral("Image Position");
    if (name == QStringLiteral("Freccia_Dx"))
        caption = QStringLiteral("Right Button Position");
    else if (name == QStringLiteral("Freccia_Sin"))
        caption = QStringLiteral("Left Button Position");
    // bConferma starts false here, and empty POrizzontale and PVerticale force it false again
    // whatever the dialog did.
    bConferma = false;
    if (form.askElementPosition)
        form.askElementPosition(caption, left, top);
    if (form.POrizzontale.isEmpty() && form.PVerticale.isEmpty())
        bConferma = false;
    sendRefreshKeystroke();

    // A page another program changed or removed meanwhile is asked about first.
    if (bConferma && openPageFileMayBeWritten()) {
        QString page;
        Get_Editor_Html(page, surface);
        QString h = form.POrizzontale;
        QString v = form.PVerticale;
        // Here at least one of h and v is non-empty, because otherwise bConferma would be false,
        // so readPosition runs as a write and returns the changed page.
        page = readPosition(form, page, h, v, name);
        const QString path = surface->CurrentDocumentPath();
        // The surface is hidden while its file is rewritten and reloaded, then shown again.
        form.setSurfaceVisible(false);
        // The page is loaded again in any case; a refused write is told. The
        // surface holds no lock on its file, so nothing is released first.
        try {
            files::writeText(path, surface::withReferencesOutsideCodePage(page));
        } catch (const FileError &e) {
            MsgBox(keptOldTextMessage(e), mb::OKOnly | mb::Exclamation);
        }
        surface->LoadDocument(withHtm(path));
        form.setSurfaceVisible(true);
    } else {
        // The dialog's Cancel saved the page; show it as saved.
        surface->LoadDocument(withHtm(surface->CurrentDocumentPath()));
    }
}

} // namespace

void AGG_Browse_mode()
{
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    int link = 0, lock = 0;
    QString pageName;
    try {
        // While the browser view is visible, the font boxes are cleared and disabled, buttons 1 to
        // 30 are turned off and the rules below are skipped.
        if (form.WebBrowser1->Visible()) {
            form.FontCombo->setCurrentIndex(-1);
            form.FontCombo->setEditText(QString());
            form.FontCombo->setEnabled(false);
            form.FontSizeCombo->setCurrentIndex(-1);
            form.FontSizeCombo->setEditText(QString());
            form.FontSizeCombo->setEnabled(false);
            disableToolbarButtons(form, 1, 30);
            return;
        }
        link = surface->QueryStatus(decmd::HYPERLINK);
        lock = surface->QueryStatus(decmd::LOCK_ELEMENT);
        pageName = Leggi_Nome_Doc_Cor();
        const QString name = selectedElement(surface).name();
        // The dialog opens only when the hyperlink command reports Enabled and the selected
        // element carries one of the three photo-show names.
        if (link == decmd::Enabled
            && (name == QStringLiteral("slide") || name == QStringLiteral("Freccia_Dx")
                || name == QStringLiteral("Freccia_Sin")))
            positionDialog(form, name);
    } catch (...) {
    }

    // If anything above throws, the rules still run with what was read so far: link and lock stay
    // 0 and the page name stays empty unless set before the throw.
    const QMap<int, bool> on = modeToolbarRules(link, lock, pageName);
    for (auto it = on.cbegin(); it != on.cend(); ++it)
        setButtonEnabled(toolbarButton(form, it.key()), it.value());
}

} // namespace veld
