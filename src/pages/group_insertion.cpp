/*
 * Inserts a page into a numbered page group and keeps the group consistent. A GroupFilesPlan
 * records moves and text edits in memory over the website folder and snapshots each file before
 * its first change. The renaming (Rinominazione_File_Succ), the link renumbering
 * (Correzione_Links) and the arrow relinking therefore all see one state, which a single commit
 * writes or undo puts back. insertGroupPage runs those steps in order, reloads the open page, then
 * creates the new page, and undoes the plan when that is not confirmed. The one-argument variants
 * run one step with their own plan and commit it.
 */
#include "pages/group_insertion.h"

#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "menus/menu_files.h"
#include "pages/delete_page.h"
#include "pages/page_creation.h"
#include "pages/page_groups.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QProgressBar>
#include <QRegularExpression>

namespace veld {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNothingChanged = QStringLiteral("\r\nNothing was changed.");

// "…_P 3_.htm": the base and the number.
const QRegularExpression &insertedName()
{
    // Example: "Shop_P 3_.htm" gives base "Shop" and number 3, while "Shop.htm" does not match.
    static const QRegularExpression re(QStringLiteral("^(.+)_P (\\d+)_\\.htm$"));
    return re;
}

QString published(const QString &twin)
{
    // The published copy's name is the editing name without its first character.
    return twin.mid(1);
}

const QString kImg = QStringLiteral("media\\img\\");

// The key in the names of a page's External HTML block files: the page name
// without marker, kind code and ".htm", blanks as "-".
QString blockKey(const QString &twin)
{
    QString key = strip_estensione(twin).mid(4);
    key.replace(QLatin1Char(' '), QLatin1Char('-'));
    return key;
}

// The block files of a page among the listed ones: key + number + ".txt".
QStringList blocksOf(const QStringList &blocks, const QString &twin)
{
    const QString prefix = QStringLiteral("External_HTML_") + blockKey(twin);
    QStringList own;
    for (const QString &name : blocks) {
        if (!name.startsWith(prefix) || !name.endsWith(QStringLiteral(".txt")))
            continue;
        // The text between the prefix and ".txt": with prefix "External_HTML_K", the name
        // "External_HTML_K12.txt" gives "12".
        const QString number = name.mid(prefix.size(), name.size() - prefix.size() - 4);
        bool ok = false;
        number.toInt(&ok);
        // toInt also accepts a leading sign, so signed numbers are excluded separately;
        // "External_HTML_K-1.txt" is not the page's.
        if (ok && !number.startsWith(QLatin1Char('+')) && !number.startsWith(QLatin1Char('-')))
            own << name;
    }
    return own;
}

// The editing file a page's next arrow leads to, "" when it has none. Only the
// link's file name counts, so the arrow cannot lead out of the website.
QString nextPageIn(const QString &pageText)
{
    const QString file = linkName(arrowLink(pageText, QStringLiteral("FRECCIAxDEX")));
    // An empty name passes through as "", and a name already starting with "ç" is kept as it is.
    if (file.isEmpty() || file.startsWith(QStringLiteral("ç")))
        return file;
    // Otherwise a leading underscore gets "§" and any other name gets "ç".
    return (file.startsWith(QLatin1Char('_')) ? QStringLiteral("§") : QStringLiteral("ç")) + file;
}

bool isEditingPage(const QString &name)
{
    return (name.startsWith(QStringLiteral("§")) || name.startsWith(QStringLiteral("ç")))
        && isPageFileName(name);
}

// The failure of a move as the user reads it: a file that could not be
// written is the copy, one that could not be removed the deletion.
void reportMoveFailure(const QString &step, const FileError &e)
{
    MsgBox(QStringLiteral("Renaming subsequent files Error: '") + step + QStringLiteral("'") + kCrLf
               + files::failureReason(e) + kNothingChanged,
           mb::OKOnly);
}

void reportLinkFailure(const FileError &e)
{
    MsgBox(QStringLiteral("The links to the pages of the group could not be corrected:") + kCrLf
               + files::failureReason(e) + kNothingChanged,
           mb::OKOnly);
}

// The main window's progress bar over 0..max while the links are corrected.
class LinkProgress {
public:
    LinkProgress(QProgressBar *bar, int max) : m_bar(bar)
    {
        // The bar is shown for the whole correction and hidden by the destructor on every return,
        // including after a caught FileError.
        m_bar->setRange(0, max);
        m_bar->setValue(0);
        m_bar->setVisible(true);
    }
    ~LinkProgress() { m_bar->setVisible(false); }
    void setValue(int value) { m_bar->setValue(value); }

private:
    QProgressBar *m_bar;
};

// Every whole name encodedBase + "_P n_.htm" with primo <= n <= ultimo in the
// text names page n + 1, in one pass over the text; false when none does.
bool renumberGroupLinks(QString &text, const QString &encodedBase, int primo, int ultimo)
{
    const QString prefix = encodedBase + QStringLiteral("_P ");
    const QString suffix = QStringLiteral("_.htm");
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    QString out;
    qsizetype done = 0;
    // Visits each occurrence of the prefix. Unchanged text is copied in chunks only around
    // replacements, so the result is built in one pass.
    for (qsizetype at = text.indexOf(prefix); at >= 0;) {
        qsizetype end = at + prefix.size();
        // Only ASCII digits count as the number.
        while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
            ++end;
        const QStringView digits = QStringView(text).mid(at + prefix.size(), end - at - prefix.size());
        // A candidate is rejected when it has no digits, ten or more digits, a leading zero, or no
        // "_.htm" right after the number.
        bool ok = !digits.isEmpty() && digits.size() < 10
            && (digits.size() == 1 || digits.front() != u'0')
            && QStringView(text).mid(end).startsWith(suffix);
        const int n = ok ? digits.toInt() : 0;
        end += suffix.size();
        // A letter, digit or underscore just before or after the name marks it as part of a longer
        // name. Example with primo 3 and ultimo 5: "Base_P 4_.htm" becomes "Base_P 5_.htm", while
        // "Base_P 6_.htm", "Base_P 04_.htm" and "XBase_P 4_.htm" stay as they are.
        ok = ok && n >= primo && n <= ultimo && !(at > 0 && isWordChar(text.at(at - 1)))
            && !(end < text.size() && isWordChar(text.at(end)));
        if (!ok) {
            // After a rejected candidate the search resumes one character later, so overlapping
            // candidates are still found.
            at = text.indexOf(prefix, at + 1);
            continue;
        }
        out += QStringView(text).mid(done, at - done);
        out += prefix + QString::number(n + 1) + suffix;
        done = end;
        // The search resumes after the replaced name, so a rewritten number is never read again: 4
        // becomes 5, and that 5 does not then become 6.
        at = text.indexOf(prefix, end);
    }
    // done stays 0 only when nothing was replaced, since each replacement moves it past a name's
    // end.
    if (done == 0)
        return false;
    out += QStringView(text).mid(done);
    text = out;
    return true;
}

} // namespace

bool isInsertedPageName(const QString &nome)
{
    return insertedName().match(nome).hasMatch();
}

QString insertedPageBase(const QString &nome)
{
    const auto m = insertedName().match(nome);
    // Any other page: the base of its group, as Add Page names its pages.
    return m.hasMatch() ? m.captured(1) : strip_tutto(nome);
}

int insertedPageNumber(const QString &nome)
{
    const auto m = insertedName().match(nome);
    // Any name outside the pattern counts as number 1.
    return m.hasMatch() ? m.captured(2).toInt() : 1;
}

QString insertedPageName(const QString &base, int n)
{
    // The inverse of the pattern: ("Shop", 4) gives "Shop_P 4_.htm".
    return base + QStringLiteral("_P ") + QString::number(n) + QStringLiteral("_.htm");
}

// --- the plan ---------------------------------------------------------------------

void GroupFilesPlan::remember(const QString &name)
{
    // Only the first snapshot counts, so undo restores the state from before the plan's first
    // change. std::nullopt records that the file did not exist.
    if (m_before.contains(name))
        return;
    const QString path = m_folder + name;
    if (files::fileExists(path))
        m_before.insert(name, files::readAllBytes(path));
    else
        m_before.insert(name, std::nullopt);
}

QByteArray GroupFilesPlan::bytesOf(const QString &name) const
{
    const auto before = m_before.value(name);
    // The content comes from the snapshot, not from the plan, so a name that did not exist before
    // the plan throws FileNotFound.
    if (!before)
        throw FileError(FileError::FileNotFound, m_folder + name);
    return *before;
}

bool GroupFilesPlan::has(const QString &name) const
{
    const auto planned = m_files.constFind(name);
    // A planned entry decides over the disk. Otherwise the disk is asked, and a FileError reads as
    // absent.
    if (planned != m_files.cend())
        return !planned->removed;
    try {
        return files::fileExists(m_folder + name);
    } catch (const FileError &) {
        return false;
    }
}

QString GroupFilesPlan::text(const QString &name)
{
    const auto planned = m_files.constFind(name);
    // Files the plan does not cover are read from disk on each call and decoded as ANSI. A removed
    // one throws, as a missing file would.
    if (planned == m_files.cend())
        return files::decodeAnsi(files::readAllBytes(m_folder + name));
    if (planned->removed)
        throw FileError(FileError::FileNotFound, m_folder + name);
    return planned->edited ? planned->text : files::decodeAnsi(planned->bytes);
}

void GroupFilesPlan::setText(const QString &name, const QString &text)
{
    // The file is snapshotted before its first change; from then on its entry holds edited text,
    // even if it was moved here.
    remember(name);
    Planned &p = m_files[name];
    p.text = text;
    p.edited = true;
    p.removed = false;
}

void GroupFilesPlan::move(const QString &from, const QString &to)
{
    remember(from);
    // Both ends are snapshotted, so undo restores a target that existed and deletes one that did
    // not.
    remember(to);
    Planned moved;
    const auto planned = m_files.constFind(from);
    if (planned != m_files.cend()) {
        if (planned->removed)
            throw FileError(FileError::FileNotFound, m_folder + from);
        moved = *planned;
    } else {
        // A source the plan does not cover takes its bytes from the snapshot just taken.
        moved.bytes = bytesOf(from);
    }
    // The target is written before the source's entry is reset. Moving k+1 to k+2 and then k to
    // k+1 therefore leaves k+1 holding k's content, and the descending order in
    // Rinominazione_File_Succ relies on this.
    m_files[to] = moved;
    m_files[from] = Planned{{}, {}, false, true};
}

QStringList GroupFilesPlan::editingPages() const
{
    QStringList pages;
    // Names on disk that the plan covers are skipped here and added from the plan only if not
    // removed, so each page appears once, as the plan would leave it.
    for (const QString &name : files::list(m_folder)) {
        if (isEditingPage(name) && !m_files.contains(name))
            pages << name;
    }
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (!it->removed && isEditingPage(it.key()))
            pages << it.key();
    }
    return pages;
}

void GroupFilesPlan::commit()
{
    files::StagedFiles staged;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString path = m_folder + it.key();
        // A removal is staged only when the file exists on disk. Edited entries are written as
        // text, moved ones with their bytes unchanged.
        if (it->removed) {
            if (files::fileExists(path))
                staged.remove(path);
        } else if (it->edited) {
            staged.writeText(path, it->text);
        } else {
            staged.write(path, it->bytes);
        }
    }
    // All changes are gathered in one StagedFiles and committed by one call.
    staged.commit();
}

void GroupFilesPlan::undo()
{
    files::StagedFiles staged;
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        const QString path = m_folder + it.key();
        // Snapshots with content are written back, and files that did not exist are deleted if
        // present.
        if (*it)
            staged.write(path, **it);
        else if (files::fileExists(path))
            staged.remove(path);
    }
    staged.commit();
}

// --- the routines -----------------------------------------------------------------

int Rinominazione_File_Succ(const QString &nfs, GroupFilesPlan &plan)
{
    if (!isInsertedPageName(nfs)) {
        MsgBox(QStringLiteral("Unforeseen mistake '_P' not noticed the name of the following page"),
               mb::OKOnly);
        return -1;
    }
    const int start = insertedPageNumber(nfs);
    const QString base = insertedPageBase(nfs);
    int last = start - 1;
    try {
        // Counts the consecutive run from start. With pages 3 and 4 present and 5 absent, start 3
        // gives last 4. When page start is absent, last stays start - 1 and nothing moves.
        while (plan.has(insertedPageName(base, last + 1)))
            ++last;
        const QString img = plan.folder() + kImg;
        // The block folder is listed once, and only when there is something to move.
        const QStringList blocks = last < start || !files::folderExists(img)
            ? QStringList()
            : files::list(img, QStringLiteral("External_HTML_*.txt"));
        // Runs downward so each target is cleared before it is filled: 4 moves to 5 before 3 moves
        // to 4.
        for (int k = last; k >= start; --k) {
            const QString from = insertedPageName(base, k);
            const QString to = insertedPageName(base, k + 1);
            plan.move(from, to);
            if (plan.has(published(from)))
                plan.move(published(from), published(to));
            // The page's own HTML blocks go with it.
            const QString fromKey = QStringLiteral("External_HTML_") + blockKey(from);
            const QString toKey = QStringLiteral("External_HTML_") + blockKey(to);
            // Each block keeps its number and trades the old key for the new one.
            for (const QString &block : blocksOf(blocks, from))
                plan.move(kImg + block, kImg + toKey + block.mid(fromKey.size()));
        }
    } catch (const FileError &e) {
        reportMoveFailure(QStringLiteral("copy"), e);
        return -1;
    }
    // The highest number the run had before the shift; on failure -1 is returned after the
    // message.
    return last;
}

namespace {

// Commits a plan of moves; false after the message.
bool commitMoves(GroupFilesPlan &plan)
{
    try {
        plan.commit();
    } catch (const FileError &e) {
        // The file named is one to write (the copy) unless the plan removes it.
        const QString name = files::fileNameOf(e.path());
        // "copy" when the plan still has the failing file, "delete" otherwise.
        reportMoveFailure(plan.has(name) ? QStringLiteral("copy") : QStringLiteral("delete"), e);
        return false;
    }
    return true;
}

} // namespace

int Rinominazione_File_Succ(const QString &nfs)
{
    GroupFilesPlan plan(sPercorsoSito);
    const int last = Rinominazione_File_Succ(nfs, plan);
    // The plan is committed only when every move was planned without error.
    if (last < 0 || !commitMoves(plan))
        return -1;
    return last;
}

bool Correzione_Links(int primo, int ultimo, const QString &nomefile, GroupFilesPlan &plan)
{
    if (!isEditingPage(nomefile)) {
        MsgBox(QStringLiteral("Unknown Error '_P' not found in 'Correzione_Links'"), mb::OKOnly);
        return false;
    }
    // An empty range changes nothing and counts as success.
    if (ultimo < primo)
        return true;
    // Links use the published name, so the base loses its first character.
    const QString base = published(insertedPageBase(nomefile));
    LinkProgress progress(mainForm().ProgressBar1, ultimo - primo);
    try {
        // Each page is read once.
        QMap<QString, QString> texts;
        // Each editing page and its published copy are read as the plan now has them, so pages
        // moved earlier in the same plan are found under their new names.
        for (const QString &twin : plan.editingPages()) {
            for (const QString &name : {twin, published(twin)}) {
                if (plan.has(name))
                    texts.insert(name, plan.text(name));
            }
        }
        // The menus' files link to pages too, in their own text form.
        QStringList menus;
        for (const char *menu : {"reference.js", "menu_items.js", "menuitem.js"}) {
            const QString name = kImg + QLatin1String(menu);
            if (plan.has(name)) {
                texts.insert(name, plan.text(name));
                menus << name;
            }
        }
        // One pass over each text whatever the number of pages that move.
        const QString pageBase = pageTextForm(base);
        const QString menuBase = menuTextForFile(base);
        int done = 0;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // Menu files are matched against menuTextForFile's form of the base and pages against
            // pageTextForm's. Only changed texts go back into the plan.
            if (renumberGroupLinks(*it, menus.contains(it.key()) ? menuBase : pageBase, primo, ultimo))
                plan.setText(it.key(), *it);
            // qint64 keeps the product from overflowing. Example: with a range of 4 over 8 texts,
            // the bar reads 1 after the second text.
            progress.setValue(static_cast<int>(qint64(ultimo - primo) * ++done / texts.size()));
        }
    } catch (const FileError &e) {
        reportLinkFailure(e);
        return false;
    }
    return true;
}

bool Correzione_Links(int primo, int ultimo, const QString &nomefile)
{
    GroupFilesPlan plan(sPercorsoSito);
    if (!Correzione_Links(primo, ultimo, nomefile, plan))
        return false;
    try {
        plan.commit();
    } catch (const FileError &e) {
        reportLinkFailure(e);
        return false;
    }
    return true;
}

QString Remove_Previous_Next_Arrow()
{
    const QString open = Leggi_Nome_Doc_Cor();
    if (open.isEmpty())
        return {};
    QString previous;
    // Example: "Shop_P 3_.htm" gives previous "Shop_P 2_.htm", and "Shop_P 2_.htm" gives
    // "Shop.htm". Number 1 gives "".
    if (isInsertedPageName(open)) {
        const int n = insertedPageNumber(open);
        const QString base = insertedPageBase(open);
        if (n < 2)
            return {};
        previous = n == 2 ? base + QStringLiteral(".htm") : insertedPageName(base, n - 1);
    } else {
        // Other pages take their number from Verifica_flag_numero and their previous name from
        // followOnPageName with n - 2.
        const int n = Verifica_flag_numero(open);
        if (n < 2)
            return {};
        previous = n == 2 ? strip_tutto(open) + QStringLiteral(".htm") : followOnPageName(open, n - 2);
    }
    const QString path = sPercorsoSito + previous;
    try {
        // Returns "" when the previous page does not exist or a read or write fails. Otherwise it
        // returns the page's path, whether or not an arrow was found.
        if (!files::fileExists(path))
            return {};
        // The published copy loses the arrow with its twin.
        files::StagedFiles staged;
        for (const QString &name : {previous, published(previous)}) {
            const QString file = sPercorsoSito + name;
            if (!files::fileExists(file))
                continue;
            QString text = files::decodeAnsi(files::readAllBytes(file));
            if (removeArrow(text, QStringLiteral("FRECCIAxDEX")))
                staged.writeText(file, text);
        }
        // The edits to both copies are committed together.
        staged.commit();
    } catch (const FileError &) {
        return {};
    }
    return path;
}

bool Save_Page_With_Dialog()
{
    return Save_Document(true);
}

QString insertGroupPage(const QString &nomefile, int nc)
{
    MainForm &form = mainForm();
    const QString base = insertedPageBase(nomefile);
    // The new page takes number nc + 1: with nc 2 and base "Shop", it is "Shop_P 3_.htm".
    const QString name = insertedPageName(base, nc + 1);

    GroupFilesPlan plan(sPercorsoSito);
    // The page the open one leads on to, whatever its name, follows the new page.
    QString next;
    try {
        // The open page's next arrow is read before anything moves, since the renumbering may
        // change its target's name.
        next = nextPageIn(plan.text(nomefile));
    } catch (const FileError &e) {
        reportLinkFailure(e);
        return {};
    }
    // Shifts the pages from nc + 1 upward. last equals nc when no page stood there, so no link
    // needs renumbering.
    const int last = Rinominazione_File_Succ(name, plan);
    if (last < 0)
        return {};
    // Links to the shifted pages nc + 1 to last now name a number one higher. The same plan is
    // passed, so the moved pages are read under their new names.
    if (last > nc && !Correzione_Links(nc + 1, last, nomefile, plan))
        return {};
    // Example: with nc 2 and pages 3 and 4 shifted, a next page "Shop_P 3_.htm" is now "Shop_P
    // 4_.htm".
    if (isInsertedPageName(next) && insertedPageBase(next) == base) {
        const int k = insertedPageNumber(next);
        if (k > nc && k <= last)
            next = insertedPageName(base, k + 1);
    }
    // A next page that does not exist in the plan's state is dropped.
    if (!next.isEmpty() && !plan.has(next))
        next.clear();
    try {
        // That page's previous arrow now leads back to the new page.
        for (const QString &file : {next, published(next)}) {
            if (next.isEmpty() || !plan.has(file))
                continue;
            QString text = plan.text(file);
            // In that page's previous arrow, the published name of the open page is replaced by
            // the published name of the new one. Only changed texts are stored.
            if (relinkArrow(text, QStringLiteral("FRECCIAxSINISTRA"), published(nomefile), published(name)))
                plan.setText(file, text);
        }
    } catch (const FileError &e) {
        reportLinkFailure(e);
        return {};
    }
    // Everything planned so far is written by this one commit; on failure the editor is left as it
    // was.
    if (!commitMoves(plan))
        return {};

    // The open page as the links now stand, its next arrow on the new page.
    form.DHTMLEdit1->LoadDocument(sPercorsoSito + nomefile);
    try {
        HtmlElement arrow = form.DHTMLEdit1->DOM().getElementById(QStringLiteral("f_dex"));
        // Without the arrow element the page stays as loaded, and any exception here is ignored.
        if (!arrow.isNull())
            arrow.setHref(sPercorsoSito + name);
    } catch (...) {
    }

    // NUOVA_VIDEATA answers through bConferma.
    NUOVA_VIDEATA(false, name, false, false);
    if (bConferma) {
        // The arrows still to be set are kept on the main form; pastePendingNextArrow later reads
        // sPaginaSuccessiva.
        form.sPendingPrevArrow = nomefile;
        form.sPaginaSuccessiva = next;
        QString made = name;
        // Any '?' is removed from the name returned.
        made.remove(QLatin1Char('?'));
        return made;
    }
    // Nothing made: the group goes back as it was.
    try {
        // undo restores the snapshots from before the plan's first change and deletes files the
        // shift created.
        plan.undo();
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The pages of the group could not be put back as they were:") + kCrLf
                   + files::failureReason(e),
               mb::OKOnly);
    }
    form.DHTMLEdit1->LoadDocument(sPercorsoSito + nomefile);
    bConferma = true;
    return {};
}

void pastePendingNextArrow()
{
    MainForm &form = mainForm();
    if (form.sPaginaSuccessiva.isEmpty())
        return;
    // The pending name is taken and cleared before the insert, so it is used once even when the
    // arrow is not found.
    const QString next = form.sPaginaSuccessiva;
    form.sPaginaSuccessiva.clear();
    // Insert_Dex adds the next arrow on the open page, and its f_dex element is then pointed at
    // the pending page.
    Insert_Dex();
    HtmlElement arrow = form.DHTMLEdit1->DOM().getElementById(QStringLiteral("f_dex"));
    if (arrow.isNull()) {
        // The page stays open, as for the previous arrow.
        MsgBox(QStringLiteral("Internal Error: F.Dex object not found!"), mb::OKOnly);
        return;
    }
    arrow.setHref(sPercorsoSito + next);
}

} // namespace veld
