/*
 * Carries out the picture commands on the open page (size, position and caption), sets the Levels
 * menu's state, changes the background of one page or of the whole site, and wires all of these to
 * the main window. The picture commands share one path. selectedPicture checks that one IMG is
 * selected as a whole. A dialog then leaves its answer in the main window's fields and bConferma.
 * Finally replaceSelectedPicture swaps the tag in and saves. Changes made to a page file's text go
 * through Rewrite_Open_Page, which writes the editing twin, reloads it and saves the published
 * copy.
 */
#include "elements/geometry_commands.h"

#include "editor/command_wiring.h"
#include "common/editor_html.h"
#include "common/frm_progress.h"
#include "common/page_title.h"
#include "common/help.h"
#include "common/media_copy.h"
#include "common/shared_state.h"
#include "common/site_pass_check.h"
#include "common/veld_dialog.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "elements/element_geometry.h"
#include "elements/frm_did_imm.h"
#include "elements/frm_inserisci_imm.h"
#include "elements/frm_pos_imm.h"
#include "elements/positioned_elements.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/decmd.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace veld {

namespace {

const QString kNotWritten = QStringLiteral("The page could not be changed: ");

// Adds ".htm" only when the path holds it nowhere, in any letter case: "page" becomes "page.htm",
// while "a.HTML" or "x.htm.bak" are left as they are.
QString withHtm(QString path)
{
    if (!path.contains(QStringLiteral(".htm"), Qt::CaseInsensitive))
        path += QStringLiteral(".htm");
    return path;
}

// The element selected as a whole on the open website page; null without one
// (and told when no page of the website is open).
HtmlElement selectedControl()
{
    if (!requireOpenPage())
        return {};
    EditingSurface *surface = mainForm().DHTMLEdit1;
    if (!surface->isLoaded() || surface->QueryStatus(decmd::COPY) < 3)
        return {};
    HtmlSelection selection = surface->DOM().selection();
    // Only a control selection counts, meaning an element picked as a whole; a text selection
    // gives null even when it lies inside a picture.
    if (selection.type() != QStringLiteral("Control"))
        return {};
    // The common parent of a control range is the selected element itself.
    return selection.createRange().commonParentElement();
}

// The picture selected on the open page, for the command named; null, after
// telling the user why, when the selection is no picture.
HtmlElement selectedPicture(const QString &command)
{
    if (!requireOpenPage())
        return {};
    const HtmlElement element = selectedControl();
    if (element.isNull()) {
        MsgBox(QStringLiteral("No picture is selected. Click the picture first, then choose ") + command
                   + QStringLiteral(" again."),
               mb::OKOnly | mb::Information);
        return {};
    }
    // Any other element selected as a whole, such as a positioned block, is refused with a message
    // naming the command.
    if (element.tagName() != QStringLiteral("IMG")) {
        MsgBox(QStringLiteral("The element selected is no picture: ") + command
                   + QStringLiteral(" changes pictures only."),
               mb::OKOnly | mb::Information);
        return {};
    }
    return element;
}

// The selected picture's tag put in its place as one change, which Undo takes
// back whole; the picture stays selected (and locked when it was) and the
// page is saved. Only this element changes, whatever its name.
bool replaceSelectedPicture(const HtmlElement &picture, const QString &changedTag)
{
    EditingSurface *surface = mainForm().DHTMLEdit1;
    const surface::NodePtr old = picture.node();
    surface::Node *parent = old ? old->parent : nullptr;
    if (!parent)
        return false;
    // Parent and index are taken before the change because the replaced node is found again by
    // that place afterwards; the old pointer is not used after setOuterHTML.
    const int index = old->indexInParent();
    // The lock flag belongs to the node, not to the tag text, so it is carried over to the new
    // node by hand.
    const bool locked = old->locked;
    // An unchanged tag is not replaced, but the page is saved in either case.
    if (changedTag != picture.outerHTML()) {
        if (!HtmlElement(picture).setOuterHTML(changedTag))
            return false;
        // If no IMG turns up at the old place, nothing is reselected or relocked and the save
        // still runs.
        for (const HtmlElement &e : surface->DOM().getElementsByTagName(QStringLiteral("IMG"))) {
            if (e.node()->parent == parent && e.node()->indexInParent() == index) {
                e.node()->locked = locked;
                surface->selectElement(e);
                break;
            }
        }
    }
    return saveUntilDone();
}

bool writeFile(const QString &path, const QString &text)
{
    try {
        // Paths and texts pasted into the page may hold letters the page file
        // can only hold as references ("Łódź").
        files::writeText(path, surface::withReferencesOutsideCodePage(text));
        return true;
    } catch (const FileError &e) {
        // A FileError adds its description to the message; any other exception gives the path
        // alone. Both return false.
        MsgBox(kNotWritten + path + QStringLiteral(": ") + e.description() + u'.', mb::OKOnly | mb::Exclamation);
    } catch (...) {
        MsgBox(kNotWritten + path + u'.', mb::OKOnly | mb::Exclamation);
    }
    return false;
}

} // namespace

// Each step runs only if the one before succeeded: a refused check skips the write, and a failed
// write skips the reload and save.
bool Rewrite_Open_Page(const QString &text)
{
    // A page another program changed or removed meanwhile is asked about first.
    return openPageFileMayBeWritten() && writeFile(mainForm().DHTMLEdit1->CurrentDocumentPath(), text)
        && Reload_Rewritten_Page();
}

bool Reload_Rewritten_Page()
{
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    // The surface is hidden while the file loads again and shown once the load returns.
    form.setSurfaceVisible(false);
    // withHtm makes the reload name a .htm file even when the current path lacks the extension.
    surface->LoadDocument(withHtm(surface->CurrentDocumentPath()));
    form.setSurfaceVisible(true);
    // The published copy follows the rewritten twin.
    return saveUntilDone();
}

void fDimm_Imm()
{
    MainForm &form = mainForm();
    const HtmlElement picture = selectedPicture(QStringLiteral("Image Size"));
    if (picture.isNull())
        return;
    // The rendered size goes into the main window fields, which are read afterwards as the new
    // size.
    form.PLarghezza = QString::number(picture.offsetWidth());
    form.PAltezza = QString::number(picture.offsetHeight());
    // The old values are copied before the dialog runs, because after it form.PLarghezza and
    // form.PAltezza hold the new size.
    const QString oldWidth = form.PLarghezza;
    const QString oldHeight = form.PAltezza;

    Frm_Ridim_Imm dialog(&form);
    dialog.txtLarghezza->setText(oldWidth);
    dialog.txtAltezza->setText(oldHeight);
    showAutomaticHelp("/_HELP/_6_Modif Imm DIM.htm", "Help - Image Size");
    const bool confirmed = ui().showModal(&dialog, QStringLiteral("Frm_Ridim_Imm")) == QDialog::Accepted;
    // The refresh keystroke is sent after the dialog closes, on OK and on Cancel alike.
    sendRefreshKeystroke();
    if (!confirmed)
        return;
    // resizedImageTag takes height before width, old then new: oldHeight, oldWidth, PAltezza,
    // PLarghezza.
    replaceSelectedPicture(picture, resizedImageTag(picture.outerHTML(), oldHeight, oldWidth, form.PAltezza,
                                                    form.PLarghezza));
}

void mnu_dim_imm_Click()
{
    fDimm_Imm();
}

void mnu_pos_imm_Click()
{
    MainForm &form = mainForm();
    const HtmlElement picture = selectedPicture(QStringLiteral("Image Position"));
    if (picture.isNull())
        return;
    showAutomaticHelp("/_HELP/_6_Modif Imm POS.htm", "Help - Image Position");
    // No element text is passed, only the picture's offset left and top as strings; the answer
    // comes back in form.POrizzontale, form.PVerticale and bConferma.
    Ask_Element_Position(QString(), QString::number(picture.offsetLeft()), QString::number(picture.offsetTop()));
    sendRefreshKeystroke();
    // Cancel saved the page as it stands: nothing more to do.
    if (bConferma)
        replaceSelectedPicture(picture, movedElementText(picture.outerHTML(), form.POrizzontale, form.PVerticale));
}

void mnu_didascalia_Click()
{
    MainForm &form = mainForm();
    const HtmlElement picture = selectedPicture(QStringLiteral("Image Caption"));
    if (picture.isNull())
        return;
    Frm_Did_Imm dialog(&form);
    dialog.txtDidascalia->setPlainText(picture.alt());
    showAutomaticHelp("/_HELP/_6_Ins Text_pag 8_.htm", "Help - Image Caption");
    // Both the accepted dialog and bConferma are needed; the new caption is then read from
    // form.pAlt, and the box was prefilled with the current alt text.
    if (ui().showModal(&dialog, QStringLiteral("Frm_Did_Imm")) != QDialog::Accepted || !bConferma)
        return;
    replaceSelectedPicture(picture, captionedImageTag(picture.outerHTML(), form.pAlt));
}

void Livelli_Click()
{
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    const int hyperlink = surface->QueryStatus(decmd::HYPERLINK);
    const int lock = surface->QueryStatus(decmd::LOCK_ELEMENT);
    // Item 7's caption is set only while the HYPERLINK status is 3, and then only for lock status
    // 7 (Unlock) or 3 (Lock); in any other case it keeps its last text.
    if (hyperlink == 3) {
        if (lock == 7)
            form.D2DSub[7]->setText(QStringLiteral("Unlock Position"));
        else if (lock == 3)
            form.D2DSub[7]->setText(QStringLiteral("Lock Position"));
    }
    // Items 0 to 5 and 7 are enabled exactly when the lock status is 3 or 7; item 6 is not touched
    // here.
    const bool enabled = lock == 3 || lock == 7;
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        form.D2DSub[i]->setEnabled(enabled);
}

namespace {

// The picture dialog set up for backgrounds; false when nothing was chosen.
struct BackgroundChoice {
    QString picture; // the chosen picture's path
    QString colour;  // "#rrggbb"
};

// Both background commands use this, so their choosers show the same two background options and
// the same title.
void setUpForBackground(Frm_Inserisci_Imm &chooser)
{
    chooser.optImmagine1->setVisible(true);
    chooser.optPersonalized->setVisible(true);
    chooser.Option2->setText(QStringLiteral("Select Vantomar Background"));
    chooser.setWindowTitle(QStringLiteral("Insert Background"));
}

} // namespace

void Mod_Fondo_Click()
{
    if (!requireOpenPage())
        return;
    MainForm &form = mainForm();
    Frm_Inserisci_Imm chooser(&form);
    setUpForBackground(chooser);
    showAutomaticHelp("/_HELP/_6_Ins Back.htm", "Help - Insert Background");
    if (ui().showModal(&chooser, QStringLiteral("Frm_Inserisci_Imm")) != QDialog::Accepted || !bConferma)
        return;
    const QString colour = chooser.sForeColor;
    const QString picture = chooser.stringa_ori;
    // With neither a colour nor a picture chosen, nothing is saved or written.
    if (colour.isEmpty() && picture.isEmpty())
        return;
    // The page is saved before its file is read, so the text rewritten below includes the editor's
    // latest edits.
    if (!saveUntilDone())
        return;
    const QString path = form.DHTMLEdit1->CurrentDocumentPath();
    // A colour takes precedence: when one is chosen the page file is rewritten with it and any
    // chosen picture is ignored.
    if (!colour.isEmpty()) {
        QString text;
        try {
            text = files::readAllText(path);
        } catch (...) {
            MsgBox(kNotWritten + path + u'.', mb::OKOnly | mb::Exclamation);
            return;
        }
        // One trailing CR LF is dropped before the rewrite; a text ending in two of them keeps
        // one.
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        Rewrite_Open_Page(writeBackgroundHtml(normaliseBackgroundNames(text), colour, QString()));
        return;
    }
    // A picture goes onto the live body instead, after it is copied into the site, and is then
    // saved like any edit.
    const QString copied = Copy_Media_Into_Site(picture);
    if (copied.isEmpty())
        return; // the copy told the user; no empty background is written
    form.DHTMLEdit1->DOM().body().setBackground(copied);
    saveUntilDone();
}

void mnu_sfondo_prog_Click()
{
    if (!requireOpenPage())
        return;
    MainForm &form = mainForm();
    showAutomaticHelp("/_HELP/_6_Ins Back.htm", "Help - Insert Background");
    // Only Yes goes on; No and Cancel both leave before anything is saved.
    if (MsgBox(QStringLiteral("Do you want to replace the background in the whole Website?"),
               mb::YesNoCancel | mb::Question) != mb::Yes)
        return;
    // The open page is saved first so that its file matches the editor before every page file is
    // read.
    if (!saveUntilDone())
        return;
    QString colour, picture;
    {
        // The chooser is destroyed at the end of this block, before any file is touched.
        Frm_Inserisci_Imm chooser(&form);
        setUpForBackground(chooser);
        if (ui().showModal(&chooser, QStringLiteral("Frm_Inserisci_Imm")) != QDialog::Accepted || !bConferma)
            return;
        colour = chooser.sForeColor;
        picture = chooser.stringa_ori;
    }
    if (colour.isEmpty() && picture.isEmpty())
        return;
    // The picture goes in with the pages, in one change.
    files::StagedFiles staged;
    QString written;
    if (!picture.isEmpty()) {
        try {
            stageMediaCopy(staged, picture);
        } catch (const FileError &e) {
            // As the copy tells it; the pages keep their background.
            MsgBox(QStringLiteral("Error in copy of file!!! Code:") + e.description());
            return;
        }
        // The path written into the pages has Install_Root replaced by "..\\", matched in any
        // letter case.
        written = mediaTargetPath(picture).replace(Install_Root, QStringLiteral("..\\"), Qt::CaseInsensitive);
    }

    QString folder = sPercorsoSito;
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    const QStringList names = files::list(folder);
    ProgressWindowScope progress;
    QProgressBar *bar = progress.bar();
    // For example, 10 names give a range of 0 to 11. The bar starts at 1 and each name moves it by
    // one, up to 11, and the guard keeps it from passing the maximum.
    bar->setRange(0, int(names.size()) + 1);
    bar->setValue(1);
    DoEvents();
    // Every page is read, changed and checked first; a page that cannot be
    // read or replaced is left out and listed; the others are written all or none.
    SkippedPages skipped;
    QString failure;
    try {
        for (const QString &name : names) {
            if (bar->value() < bar->maximum())
                bar->setValue(bar->value() + 1);
            DoEvents();
            // Only page files are changed, and never the two card pages or any name holding "_y_"
            // or "_x_".
            if (!isPageFileName(name) || name == QStringLiteral("_§_1_card.htm")
                || name == QStringLiteral("_§_2_card.htm") || name.contains(QStringLiteral("_y_"))
                || name.contains(QStringLiteral("_x_")))
                continue;
            const QString path = folder + name;
            QString text;
            if (!skipped.readText(path, text))
                continue;
            if (text.endsWith(QStringLiteral("\r\n")))
                text.chop(2);
            const QString changed = writeBackgroundHtml(normaliseBackgroundNames(text), colour, written);
            // A page whose text comes out unchanged is not staged, so its file is not rewritten.
            if (changed == text || !skipped.canReplace(path))
                continue; // already right, or left out
            staged.writeText(path, surface::withReferencesOutsideCodePage(changed));
        }
        // Nothing staged reaches the disk before commit; a FileError while staging or committing
        // is kept in failure and reported after the progress window closes.
        staged.commit();
    } catch (const FileError &e) {
        failure = files::failureReason(e);
    }
    progress.close();
    EditingSurface *surface = form.DHTMLEdit1;
    // The open page is loaded again in every case, since its file may be among those rewritten.
    surface->LoadDocument(withHtm(surface->CurrentDocumentPath()));
    if (!failure.isEmpty())
        MsgBox(QStringLiteral("The background could not be changed: ") + failure
                   + QStringLiteral("\r\nNothing was changed."),
               mb::OKOnly | mb::Exclamation);
    else
        skipped.tell(QStringLiteral("These pages could not be changed and keep their background:"));
}

void Connect_Geometry_Commands(MainForm &form)
{
    connectItem(form, form.mnu_dim_imm, mnu_dim_imm_Click);
    connectItem(form, form.mnu_pos_imm, mnu_pos_imm_Click);
    connectItem(form, form.mnu_didascalia, mnu_didascalia_Click);
    connectItem(form, form.Mod_Fondo, Mod_Fondo_Click);
    connectItem(form, form.mnu_sfondo_prog, mnu_sfondo_prog_Click);
    QObject::connect(form.Livelli, &QMenu::aboutToShow, &form, [] { Livelli_Click(); });
    // The main window also gets the position dialog, the paste handler and a slide-position helper
    // that places HTML as a SPAN with both extra arguments empty.
    form.askElementPosition = Ask_Element_Position;
    form.DHTMLEdit1->setPasteHandler(placePastedElements);
    form.slidePositionHtml = [](const QString &html, QString &left, QString &top) {
        return Set_Element_Position_Html(html, left, top, QStringLiteral("SPAN"), {}, {});
    };
}

} // namespace veld
