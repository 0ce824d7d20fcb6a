/*
 * Deletes a page of the open website in two phases. Delete_Page first finds the page file, reads
 * it and every file it will touch, and works out their new text: the neighbour pages whose
 * Prev/Next arrows are relinked or removed, through arrowLink, relinkArrow and removeArrow, and
 * reference.js filtered by referenceJsWithoutPage. It then hands all writes and both removals to
 * one StagedFiles commit. Erase_Vid_Click, through the page picker, and mnu_treedelete_Click,
 * through the site tree, each confirm, save the open page and pass the chosen file to
 * deleteChosenPage. That step refuses index.htm, asks once more and afterwards reloads the site
 * tree.
 */
#include "pages/delete_page.h"

#include "common/help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "menus/frm_menu_orizzont.h"
#include "menus/menu_files.h"
#include "pages/frm_cancella_imm.h"
#include "pages/frm_tree.h"
#include "pages/page_name_text.h"
#include "pages/site_tree.h"
#include "pages/tree_panel.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"

#include <QLabel>
#include <QTreeWidget>

namespace veld {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kPrevArrow = QStringLiteral("FRECCIAxSINISTRA");
const QString kNextArrow = QStringLiteral("FRECCIAxDEX");

// Whitespace as the anchor search needs it: it tells "<A " from longer tag names such as "<ABBR",
// and lets removeArrow look past the gaps around an anchor.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

// The anchor "<A ...>...</A>" that holds the arrow's name: [start, end).
bool findArrowAnchor(const QString &text, const QString &arrowName, qsizetype &start,
                     qsizetype &end)
{
    const qsizetype at = text.indexOf(arrowName);
    if (at < 0)
        return false;
    qsizetype s = at;
    for (;;) {
        // Walks back from the arrow name to the nearest "<A" followed by a blank, passing over
        // tags that only begin with "<A".
        s = text.lastIndexOf(QStringLiteral("<A"), s - 1, Qt::CaseInsensitive);
        if (s < 0)
            return false;
        if (s + 2 < text.size() && isBlank(text.at(s + 2)))
            break;
    }
    // A "</A>" between that opening and the name means the name stands outside any anchor, for
    // example as text after a closed link, so the search fails rather than take the wrong anchor.
    const qsizetype closeBefore = text.indexOf(QStringLiteral("</A>"), s, Qt::CaseInsensitive);
    if (closeBefore >= 0 && closeBefore < at)
        return false;
    const qsizetype close = text.indexOf(QStringLiteral("</A>"), at, Qt::CaseInsensitive);
    if (close < 0)
        return false;
    start = s;
    // The range ends past the four characters of "</A>", so removing it takes the closing tag too.
    end = close + 4;
    return true;
}

} // namespace

QString linkName(QString link)
{
    // Slashes become backslashes before the file name is taken, so a link written with "/" gives
    // the same name as a path.
    link.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The page stores letters outside the code page as "&#N;"; the file is named with the letters.
    QString name = surface::withoutReferencesOutsideCodePage(files::fileNameOf(link));
    name.remove(QStringLiteral("§"));
    return name;
}

namespace {

// The files of a neighbour page that an arrow link names, inside folder:
// the editing twin and the published copy. Only the file name of the link
// counts, so a link can never lead the repair out of the website.
QStringList neighbourFiles(const QString &folder, const QString &link)
{
    // A name that does not start with "_" yields no files, and the caller then reports that
    // neighbour as lost.
    const QString name = linkName(link);
    if (name.isEmpty() || !name.startsWith(QLatin1Char('_')))
        return {};
    return {folder + QStringLiteral("§") + name, folder + name};
}

// One file to rewrite: its path, its bytes as read and the new text that the staged commit writes.
struct FileEdit {
    QString path;
    QByteArray original;
    QString text;
};

QString referenceJsPath(const QString &folder = sPercorsoSito)
{
    return folder + QStringLiteral("media\\img\\reference.js");
}

// Steps shared by both commands once the page file is known.
void deleteChosenPage(const QString &chosen)
{
    // The chosen file may carry the "§" or "ç" prefix; the index check and Delete_Page need the
    // page name without it.
    const QString name = deletePageName(chosen);
    if (name == QStringLiteral("index.htm")) {
        MsgBox(QStringLiteral("You cannot delete the file index.htm"), mb::OKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("The deletion is not reversible.\r\nPossible link to the page will "
                              "not be checked.\r\nDo you want to continue?"),
               mb::OKCancel)
        != mb::OK)
        return;
    const DeleteOutcome outcome = Delete_Page(sPercorsoSito, name, chosen);
    // Delete_Page took the page's lines out of the menu settings with the page.
    bool menu = false;
    // The menu form is shown again only after a real deletion and only when the website has
    // reference.js; a failed check counts as no menu.
    if (outcome == DeleteOutcome::Deleted) {
        try {
            menu = files::fileExists(referenceJsPath());
        } catch (const FileError &) {
        }
    }
    // The tree is reloaded whatever the outcome, and any error while reloading is swallowed so it
    // cannot hide the outcome already reported.
    try {
        Reload_Site_Tree();
    } catch (...) {
    }
    if (menu)
        frmMenuOrizzont_Show(true);
}

} // namespace

QString deletePageName(const QString &chosen)
{
    if (!isPageFileName(chosen))
        return chosen;
    // The "§" form has a four-character prefix ("§", "_", one code, "_"); the other page form has
    // one leading character, "ç".
    return chosen.startsWith(QStringLiteral("§")) ? chosen.mid(4) : chosen.mid(1);
}

QString deletePageKey(const QString &pageName)
{
    QString key = withoutPageExtension(pageName);
    // Each code is removed wherever it stands in the name, not only as a prefix.
    for (const char *part : {"_4_", "_2_", "_0_", "_y_", "_x_", ".htm"})
        key.remove(QString::fromLatin1(part));
    return key;
}

QString arrowLink(QString text, const QString &arrowName)
{
    text.replace(QStringLiteral("<a"), QStringLiteral("<A"));
    text.replace(QStringLiteral("</a>"), QStringLiteral("</A>"));
    text.replace(QStringLiteral("Href"), QStringLiteral("href"));
    text.replace(QStringLiteral("HREF"), QStringLiteral("href"));
    if (!text.contains(arrowName))
        return {};
    // Tags and "href" were brought to one case above so this case-sensitive scan finds them; each
    // "<A" block runs to its first "</A>".
    for (qsizetype a = text.indexOf(QStringLiteral("<A")); a >= 0;
         a = text.indexOf(QStringLiteral("<A"), a + 2)) {
        const qsizetype close = text.indexOf(QStringLiteral("</A>"), a);
        if (close < 0)
            break;
        const QString block = text.mid(a, close - a + 1);
        const qsizetype href = block.indexOf(QStringLiteral("href"));
        if (!block.contains(arrowName) || href < 0)
            continue;
        // Six characters after "href" is where the link starts in the form href="…" (h, r, e, f, =
        // and the quote): href="_4_Next.htm" gives "_4_Next.htm".
        const qsizetype from = a + href + 6;
        const qsizetype htm = text.indexOf(QStringLiteral(".htm"), a + href);
        // No ".htm" after the href, or one that ends at or before the link's start, gives ""
        // rather than a backwards range.
        if (htm < 0 || htm + 4 <= from)
            return {};
        QString link = text.mid(from, htm + 4 - from);
        link.remove(QLatin1Char('?'));
        return link;
    }
    return {};
}

bool relinkArrow(QString &text, const QString &arrowName, const QString &oldName,
                  const QString &newName)
{
    qsizetype start = 0, end = 0;
    if (oldName.isEmpty() || !findArrowAnchor(text, arrowName, start, end))
        return false;
    // Both names are put in the form pageTextForm gives, which is how they are matched inside the
    // anchor text.
    const QString from = pageTextForm(oldName);
    const QString to = pageTextForm(newName);
    QString anchor = text.mid(start, end - start);
    bool changed = false;
    for (qsizetype at = anchor.indexOf(from); at >= 0; at = anchor.indexOf(from, at)) {
        // Only a whole name is replaced: "B.htm" inside "\AB.htm" is left because "A" precedes it.
        // Skipping past the inserted text keeps a new name that contains the old one from being
        // replaced again.
        if (at > 0 && isFileNameStart(anchor.at(at - 1))) {
            anchor.replace(at, from.size(), to);
            at += to.size();
            changed = true;
        } else {
            at += 1;
        }
    }
    if (changed)
        text.replace(start, end - start, anchor);
    return changed;
}

bool removeArrow(QString &text, const QString &arrowName)
{
    qsizetype start = 0, end = 0;
    if (!findArrowAnchor(text, arrowName, start, end))
        return false;
    // A SPAN that holds nothing but the anchor goes with it.
    qsizetype before = start;
    // Blanks on both sides are looked past, so a SPAN written around the anchor on its own lines
    // still counts as holding only the anchor.
    while (before > 0 && isBlank(text.at(before - 1)))
        --before;
    qsizetype after = end;
    while (after < text.size() && isBlank(text.at(after)))
        ++after;
    if (before > 0 && text.at(before - 1) == QLatin1Char('>')
        && text.mid(after, 7).compare(QStringLiteral("</SPAN>"), Qt::CaseInsensitive) == 0) {
        // The SPAN goes only if the ">" just before the anchor closes the tag opened at the
        // nearest "<" and that tag is "<SPAN". "<SPAN class=a> <A …>…</A> </SPAN>" goes whole,
        // while "<SPAN>x<A …>" keeps its SPAN.
        const qsizetype open = text.lastIndexOf(QLatin1Char('<'), before - 1);
        if (open >= 0 && text.mid(open, 5).compare(QStringLiteral("<SPAN"), Qt::CaseInsensitive) == 0
            && text.indexOf(QLatin1Char('>'), open) == before - 1) {
            // The removal runs from "<SPAN" through the seven characters of "</SPAN>".
            text.remove(open, after + 7 - open);
            return true;
        }
    }
    text.remove(start, end - start);
    return true;
}

QString referenceJsWithoutPage(const QString &text, const QString &key,
                                  const QString &publishedName)
{
    QStringList lines = text.split(kCrLf);
    // Dropping the empty piece after the last CR LF keeps it from becoming an extra empty line in
    // the output.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Captions and links stand in the menu's file form ("\u0141" for "Ł").
    const auto ownValue = [&](const QString &value) {
        const bool ownCaption = !key.isEmpty() && value == key;
        // A link is the page's own either as the key with ".htm" or by naming its published file;
        // an empty value never matches, nor does an empty key as a caption.
        const bool ownLink = !value.isEmpty()
            && (value == key + QStringLiteral(".htm") || linkName(value) == publishedName);
        return ownCaption || ownLink;
    };
    QString out;
    for (const QString &line : lines) {
        // A line of the form name = value is judged by its value, and any other line by its whole
        // text.
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        const QString value = eq < 0 ? line : line.mid(eq + 3);
        // Each value is tested as written and after menuTextFromFile, so a caption or link held in
        // escaped form still matches.
        if (ownValue(value) || ownValue(menuTextFromFile(value)))
            continue;
        out += line + kCrLf;
    }
    return out;
}

DeleteOutcome Delete_Page(const QString &folder, const QString &name, const QString &chosenFile)
{
    MainForm &form = mainForm();
    QString P;
    try {
        // An exact chosen file wins. Otherwise the "ç" form (or the bare name when it is no page
        // file name) is tried, then "§_1_" to "§_9_", "§_x_" and "§_y_", and the first existing
        // file is used.
        if (!chosenFile.isEmpty() && files::fileExists(folder + chosenFile)) {
            P = folder + chosenFile;
        } else {
            QStringList candidates;
            candidates << (isPageFileName(name)
                               ? folder + QStringLiteral("ç") + name
                               : folder + name);
            for (const char *code : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "x", "y"})
                candidates << folder + QStringLiteral("§_") + QLatin1String(code) + QLatin1Char('_') + name;
            for (const QString &candidate : candidates) {
                if (files::fileExists(candidate)) {
                    P = candidate;
                    break;
                }
            }
        }
    } catch (const FileError &) {
        // A file system error while searching counts as not found.
        P.clear();
    }
    if (P.isEmpty()) {
        // The command ends here; the website and the program stay as they are.
        MsgBox(QStringLiteral("Error occurred while retrieving file to delete!"), mb::OKOnly);
        return DeleteOutcome::NotFound;
    }

    const auto failed = [](const QString &what) {
        MsgBox(QStringLiteral("Error occurred: page could not be deleted.\r\n") + what, mb::OKOnly);
        return DeleteOutcome::Failed;
    };

    // Everything is read and worked out before the first file changes.
    QString Q;
    // Q, the published copy, is P with "§" taken out; it stays empty when P has no "§", so for the
    // "ç" home form and bare names only P is removed.
    if (P.contains(QStringLiteral("§"))) {
        Q = P;
        Q.remove(QStringLiteral("§"));
    }
    QList<FileEdit> edits;
    QStringList lost; // neighbours whose arrows cannot be mended
    QByteArray pBytes;
    bool haveQ = false;
    // All reading and planning happens in this block; a FileError here returns before any file is
    // written.
    try {
        pBytes = files::readAllBytes(P);
        haveQ = !Q.isEmpty() && files::fileExists(Q);
        if (isPageFileName(P)) {
            const QString page = files::decodeAnsi(pBytes);
            form.Testo = page;
            const QString L = arrowLink(page, kPrevArrow);
            const QString R = arrowLink(page, kNextArrow);
            // D, the deleted page's published name, is what the neighbours' arrows point at and
            // what relinkArrow replaces.
            const QString D = linkName(P);
            // In the neighbour at link, the arrow that points back here is relinked to other, the
            // page beyond, or removed when there is none. Deleting B in A-B-C makes A's next arrow
            // lead to C and C's previous arrow lead to A; deleting C removes B's next arrow.
            const auto plan = [&](const QString &link, const QString &arrow, const QString &other) {
                const QStringList neighbour = neighbourFiles(folder, link);
                bool found = false;
                for (const QString &path : neighbour) {
                    // The page's own twin and copy are never edited, nor any neighbour file that
                    // does not exist; only neighbours whose text really changed are written.
                    if (path.compare(P, Qt::CaseInsensitive) == 0
                        || path.compare(Q, Qt::CaseInsensitive) == 0 || !files::fileExists(path))
                        continue;
                    found = true;
                    FileEdit edit{path, files::readAllBytes(path), {}};
                    edit.text = files::decodeAnsi(edit.original);
                    const bool changed = other.isEmpty()
                        ? removeArrow(edit.text, arrow)
                        : relinkArrow(edit.text, arrow, D, linkName(other));
                    if (changed)
                        edits.append(edit);
                }
                // A link that leads to no existing file is reported after the deletion instead of
                // failing it.
                if (!found)
                    lost << QLatin1Char('"') + linkName(link) + QLatin1Char('"');
            };
            if (!L.isEmpty())
                plan(L, kNextArrow, R);
            if (!R.isEmpty())
                plan(R, kPrevArrow, L);
        }
        const QString menuPath = referenceJsPath(folder);
        if (files::fileExists(menuPath)) {
            // The published name, without "§" or "ç", is the form the menu's links are matched
            // against.
            QString published = files::fileNameOf(P);
            published.remove(QStringLiteral("§"));
            published.remove(QStringLiteral("ç"));
            FileEdit menu{menuPath, files::readAllBytes(menuPath), {}};
            // Each kept line ends with CR LF; the file ends with one more.
            menu.text = referenceJsWithoutPage(files::decodeAnsi(menu.original), deletePageKey(name), published);
            edits.append(menu);
        }
    } catch (const FileError &e) {
        return failed(e.description() + QStringLiteral(": ") + e.path()
                      + QStringLiteral("\r\nNothing was changed."));
    }

    // The editor leaves the page for the home page's editing copy while files change, and goes
    // back to previous if the commit fails.
    const QString previous = form.DHTMLEdit1->CurrentDocumentPath();
    form.DHTMLEdit1->LoadDocument(folder + QStringLiteral("çindex.htm"));
    // DoEvents lets the load run before any file is touched.
    DoEvents();

    // All writes and both removals go into one staged set, and commit applies them together.
    files::StagedFiles staged;
    try {
        for (const FileEdit &edit : edits)
            staged.writeText(edit.path, edit.text);
        staged.remove(P);
        if (haveQ)
            staged.remove(Q);
        staged.commit();
    } catch (const FileError &e) {
        if (!previous.isEmpty())
            form.DHTMLEdit1->LoadDocument(previous);
        return failed(files::failureReason(e) + QStringLiteral("\r\nNothing was changed."));
    }

    // Reported only after a successful commit, since the arrows listed in lost still point at the
    // deleted page.
    if (!lost.isEmpty())
        MsgBox(QStringLiteral("The arrows of the page group could not be mended: no page was found for ")
                   + lost.join(QStringLiteral(", ")) + QStringLiteral(".\r\nThose arrows still lead to the deleted page."),
               mb::OKOnly | mb::Exclamation);
    // Yes opens the media deletion dialog; No and Cancel both end the command here.
    if (MsgBox(QStringLiteral("Page deleted.\r\nAny images, audios, or videos that were used by the "
                              "deleted page are still part of the website.\r\nDo you want to "
                              "select and delete them now?"),
               mb::YesNoCancel)
        == mb::Yes) {
        mnu_cancella_file_Click();
    }
    return DeleteOutcome::Deleted;
}

QString treeNodePageFile(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    const QString key = treeNodeKey(node);
    if (key.isEmpty() || key == kTreeRootKey)
        return {};
    QStringList names;
    // Only the home page and keys starting with "_" have a file form here; any other key gives "".
    if (key == QStringLiteral("index.htm"))
        names << QStringLiteral("çindex.htm");
    else if (key.startsWith(QLatin1Char('_')))
        names << QStringLiteral("§") + key;
    try {
        for (const QString &name : names) {
            if (files::fileExists(sPercorsoSito + name))
                return name;
        }
    } catch (const FileError &) {
    }
    return {};
}

void Erase_Vid_Click()
{
    MainForm &form = mainForm();
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Pag Delete.htm"),
              QStringLiteral("Help - Delete Page"), QStringLiteral("True"));
    if (MsgBox(QStringLiteral("Are you sure you want to delete a page ?"), mb::OKCancel) != mb::OK)
        return;
    // The picker is used through shared state: sRisultato is set before it and read back as the
    // chosen file, and bConferma is reset so a picker closed without confirming ends the command.
    sRisultato = QStringLiteral("CANCELLAZIONE");
    bConferma = false;
    // With no picker installed, bConferma stays false and the command ends.
    if (form.showPagePicker)
        form.showPagePicker(QString());
    if (!bConferma)
        return;
    const QString chosen = sRisultato;
    // The open page is saved first; if saving does not finish, nothing is deleted.
    if (!saveUntilDone())
        return;
    deleteChosenPage(chosen);
}

void mnu_treedelete_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Pag Delete.htm"),
              QStringLiteral("Help - Delete Page"), QStringLiteral("True"));
    // Root and empty nodes give "", and the command ends silently before any question.
    const QString file = treeNodePageFile(actingTreeNode());
    if (file.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete a page ?"), mb::OKCancel) != mb::OK)
        return;
    if (!saveUntilDone())
        return;
    deleteChosenPage(file);
}

} // namespace veld
