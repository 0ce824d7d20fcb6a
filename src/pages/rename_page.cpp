/*
 * Renames the current page in two passes. planPageRename lists the website folder and reads every
 * file the rename touches: the page's own files, pages that link to it, its External HTML blocks
 * and the menu files. It keeps each new text or new name in a PageRenameChange and writes nothing.
 * applyPageRename then stages every write and removal and commits them together. Rename_Page gets
 * and checks the new name, saves the open page, takes the kind code and old name from the editing
 * twin's file name, runs both passes, then reopens the renamed page, switches modes and reloads
 * the site tree.
 */
#include "pages/rename_page.h"

#include "common/help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "common/wait_pointer.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/modes.h"
#include "editor/page_save.h"
#include "menus/menu_files.h"
#include "menus/menu_vertical.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/go_to_page.h"
#include "pages/page_name_text.h"
#include "pages/site_tree.h"
#include "platform/browser/web_browser.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <functional>

namespace veld {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kInUse = QStringLiteral("Page name already in use. Change Page name.");
// What follows the name in a follow-on page's file name or title, as in "_4_Art_page 2_.htm".
const QString kPageSuffix = QStringLiteral("_page ");

// Digits and the underscore count as word characters, so neither "Art2" nor "Art_x" holds "Art" as
// a whole word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Every occurrence of what at which ok(text, at) holds becomes with; what is
// inserted is not searched again. Answers how many were replaced.
int replaceWhere(QString &text, const QString &what, const QString &with,
                 const std::function<bool(const QString &, qsizetype)> &ok)
{
    // An empty pattern would match at every position; answering 0 leaves the text alone.
    if (what.isEmpty())
        return 0;
    qsizetype at = text.indexOf(what);
    if (at < 0)
        return 0;
    QString out;
    out.reserve(text.size() + 64);
    qsizetype done = 0;
    int count = 0;
    // The search always runs on the unchanged text, so positions stay valid while out is built. A
    // refused match moves on by one character, so an overlapping match that starts inside it is
    // still tried: "aa" in "aaa", refused at 0, is tried again at 1.
    for (; at >= 0; at = text.indexOf(what, at)) {
        if (!ok(text, at)) {
            ++at;
            continue;
        }
        // Copies the untouched stretch since the last replacement.
        out += QStringView(text).mid(done, at - done);
        out += with;
        at += what.size();
        done = at;
        ++count;
    }
    // With no accepted match the text is not reassigned at all.
    if (count == 0)
        return 0;
    out += QStringView(text).mid(done);
    text = out;
    return count;
}

const QString kSettingKeyEnd = QStringLiteral(" = ");

// Links to the page's files: the kind code and the name, standing whole after
// a separator, marker or quote (or, in a file of settings, as the start of a
// value: "txtLink1.Text = _4_Art.htm") and followed by ".htm" or a follow-on
// suffix.
int renameLinks(QString &text, const QString &code, const QString &Oe, const QString &Ne, bool settingValues = false)
{
    return replaceWhere(text, code + Oe, code + Ne, [&](const QString &t, qsizetype at) {
        // at > 0 means a match at the very start of the text is never taken as a link. In a
        // settings file, a match right after " = " also counts as standing whole.
        const bool starts = at > 0
            && (isFileNameStart(t.at(at - 1)) || (settingValues && QStringView(t).left(at).endsWith(kSettingKeyEnd)));
        if (!starts)
            return false;
        // Example: code "_4_" and Oe "Art" in href="_4_Art.htm" pass. In "_4_Artist.htm" the four
        // characters after the match are "ist." and not ".htm", so that text is left alone.
        const qsizetype end = at + code.size() + Oe.size();
        return QStringView(t).mid(end, 4) == QLatin1String(".htm")
            || QStringView(t).mid(end, kPageSuffix.size()) == kPageSuffix;
    });
}

// The title's page part (after its last " - "): the name, or the name of a
// follow-on page of the group.
bool renameTitle(QString &text, const QString &Oe, const QString &Ne)
{
    const qsizetype open = text.indexOf(QStringLiteral("<title>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return false;
    // 7 is the length of "<title>". Only the first title element is looked at.
    const qsizetype from = open + 7;
    const qsizetype close = text.indexOf(QStringLiteral("</title>"), from, Qt::CaseInsensitive);
    if (close < 0)
        return false;
    const QString title = text.mid(from, close - from);
    const qsizetype dash = title.lastIndexOf(QStringLiteral(" - "));
    // Without " - " the whole title is the page part.
    const qsizetype pageAt = dash < 0 ? 0 : dash + 3;
    const QString page = title.mid(pageAt);
    // Example: title "Shop - Art_page 2" has the page part "Art_page 2", which starts with
    // "Art_page ", so only the first Oe.size() characters become Ne, giving "Shop - New_page 2".
    if (page != Oe && !page.startsWith(Oe + kPageSuffix))
        return false;
    text.replace(from + pageAt, Oe.size(), Ne);
    return true;
}

// The forms in which the editor may have stored the name: as it is, or broken
// after one of its blanks.
QStringList wrappedForms(const QString &Oe)
{
    QStringList forms{Oe};
    // Example: "My Art" gives "My Art" and "My \r\nArt". Each blank stays before the line break,
    // so a name with k blanks gives k+1 forms.
    for (qsizetype i = Oe.indexOf(QLatin1Char(' ')); i >= 0; i = Oe.indexOf(QLatin1Char(' '), i + 1))
        forms << Oe.left(i + 1) + kCrLf + Oe.mid(i + 1);
    return forms;
}

// The name as a whole word in the text between tags (titles, scripts and
// style sheets left out).
int renameBodyText(QString &text, const QString &Oe, const QString &Ne)
{
    QString out;
    out.reserve(text.size() + 64);
    int count = 0;
    const QStringList forms = wrappedForms(Oe);
    qsizetype i = 0;
    // Renames every whole-word form in text[i, end) and appends the result, moving i to end.
    // Segment ends count as boundaries, so "<b>Art</b>" is renamed.
    const auto flushText = [&](qsizetype end) {
        QString segment = text.mid(i, end - i);
        for (const QString &form : forms) {
            count += replaceWhere(segment, form, Ne, [&](const QString &s, qsizetype at) {
                const qsizetype after = at + form.size();
                return (at == 0 || !isWordChar(s.at(at - 1)))
                    && (after >= s.size() || !isWordChar(s.at(after)));
            });
        }
        out += segment;
        i = end;
    };
    // Alternates between text, which is renamed, and markup, which is copied as it is.
    while (i < text.size()) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            flushText(text.size());
            break;
        }
        flushText(lt);
        qsizetype end = text.indexOf(QLatin1Char('>'), lt);
        // A tag with no closing '>' runs to the end of the text and is copied unchanged.
        end = end < 0 ? text.size() : end + 1;
        for (const char *raw : {"title", "script", "style"}) {
            const QString tag = QString::fromLatin1(raw);
            // Only the letters right after '<' are compared, so "</title>" never matches. A
            // matching element is copied whole, up to the '>' of its closing tag. When no closing
            // tag follows, only the opening tag is passed over and the text after it is still
            // renamed.
            if (QStringView(text).mid(lt + 1, tag.size()).compare(tag, Qt::CaseInsensitive) == 0) {
                const qsizetype close =
                    text.indexOf(QStringLiteral("</") + tag, end, Qt::CaseInsensitive);
                if (close >= 0) {
                    const qsizetype closeEnd = text.indexOf(QLatin1Char('>'), close);
                    end = closeEnd < 0 ? text.size() : closeEnd + 1;
                }
                break;
            }
        }
        out += QStringView(text).mid(lt, end - lt);
        i = end;
    }
    // out replaces the text only if something was renamed.
    if (count > 0)
        text = out;
    return count;
}

// Shows the form's progress bar for the life of the object, from 1 in a range of 0–200, and hides
// it again when the scope is left, even by return. advance stops at 200, so more than 199 advances
// leave the bar full.
class ProgressBarShown {
public:
    explicit ProgressBarShown(QProgressBar *bar) : m_bar(bar)
    {
        m_bar->setRange(0, 200);
        m_bar->setValue(1);
        m_bar->setVisible(true);
    }
    ~ProgressBarShown() { m_bar->setVisible(false); }
    void advance()
    {
        if (m_bar->value() < m_bar->maximum())
            m_bar->setValue(m_bar->value() + 1);
    }

private:
    QProgressBar *m_bar;
};

} // namespace

QString renamedPageFile(const QString &fileName, const QString &code, const QString &O,
                          const QString &N)
{
    // The editing twin's "§" form is tried first, then the published form. A matching prefix alone
    // is not enough.
    for (const QString &marker : {QStringLiteral("§"), QString()}) {
        const QString prefix = marker + code + O;
        if (!fileName.startsWith(prefix))
            continue;
        const QString rest = fileName.mid(prefix.size());
        // Example: "§_4_Art_page 2_.htm" with code "_4_", O "Art" and N "New" gives "§_4_New_page
        // 2_.htm". "§_4_Artist.htm" leaves rest "ist.htm" and yields "". The comparison is
        // case-sensitive.
        if (rest == QStringLiteral(".htm")
            || (rest.startsWith(kPageSuffix) && rest.endsWith(QStringLiteral("_.htm"))))
            return marker + code + N + rest;
    }
    return {};
}

bool renamePageInText(QString &text, const QString &code, const QString &O, const QString &N,
                         bool ownPage)
{
    // Both names are turned into the form page texts keep them in before searching.
    const QString Oe = pageTextForm(O);
    const QString Ne = pageTextForm(N);
    int count = renameLinks(text, code, Oe, Ne);
    // A renamed title counts as one change.
    if (renameTitle(text, Oe, Ne))
        ++count;
    // The body text is renamed only in the page's own files; a page that merely links to it keeps
    // its headings.
    if (ownPage)
        count += renameBodyText(text, Oe, Ne);
    return count > 0;
}

bool renamePageInMenu(QString &text, const QString &code, const QString &oldName, const QString &newName,
                      const std::function<QString(const QString &)> &fileForm)
{
    // The menu files hold names in their file form ("\u0141" for "Ł").
    const QString O = fileForm(oldName);
    const QString N = fileForm(newName);
    // settingValues lets links written as "key = _4_Art.htm" be found.
    int count = renameLinks(text, code, O, N, true);
    // Captions: a quoted script value or a setting's whole value.
    for (const QChar quote : {QLatin1Char('\''), QLatin1Char('"')})
        count += replaceWhere(text, quote + O + quote, quote + N + quote,
                              [](const QString &, qsizetype) { return true; });
    // "Caption = Art" is renamed only when the name fills the rest of the line, followed by CR, LF
    // or the end of the text; 3 is the size of " = ". So "Caption = Art Gallery" stays.
    count += replaceWhere(text, kSettingKeyEnd + O, kSettingKeyEnd + N,
                          [&](const QString &t, qsizetype at) {
                              const qsizetype end = at + 3 + O.size();
                              return end == t.size() || t.at(end) == QLatin1Char('\r')
                                  || t.at(end) == QLatin1Char('\n');
                          });
    return count > 0;
}

bool planPageRename(PageRename &rename)
{
    const QString &F = rename.folder;
    const QString &code = rename.code;
    const QString &O = rename.oldName;
    const QString &N = rename.newName;
    QList<PageRenameChange> &changes = rename.changes;
    // changes and skipped are reset, so the same PageRename can be planned again.
    changes.clear();
    rename.skipped = SkippedPages();
    for (const QString &name : files::list(F)) {
        // The two interface card models are never touched.
        if (name == QStringLiteral("_§_1_card.htm") || name == QStringLiteral("_§_2_card.htm"))
            continue;
        const QString renamed = renamedPageFile(name, code, O, N);
        const bool page = isPageFileName(name);
        // A file is considered only if it takes a new name or is a page that may link to the
        // renamed one.
        if (renamed.isEmpty() && !page)
            continue;
        PageRenameChange c{F + name, renamed.isEmpty() ? QString() : F + renamed, {}, {}, false};
        // A name collision answers false at once. Changes gathered so far stay in rename.changes,
        // but nothing has been written.
        if (!c.newPath.isEmpty() && files::exists(c.newPath))
            return false;
        // A page that only links to the renamed one is left out when it
        // cannot be read or replaced; the renamed files themselves cannot be.
        try {
            c.original = files::readAllBytes(c.path);
        } catch (const FileError &e) {
            // A renamed file's bytes are needed to write it under its new name, so its read
            // failure ends planning with FileError.
            if (!c.newPath.isEmpty())
                throw;
            rename.skipped.add(e);
            continue;
        }
        if (page) {
            c.text = files::decodeAnsi(c.original);
            // Only the page's own files, the renamed ones, get their body text renamed.
            c.changed = renamePageInText(c.text, code, O, N, !renamed.isEmpty());
        }
        // A linking page whose text changed is left out when skipped.canReplace refuses it.
        if (c.changed && c.newPath.isEmpty() && !rename.skipped.canReplace(c.path))
            continue;
        // Renamed files are always listed, even with unchanged text, so that they get moved.
        if (c.changed || !c.newPath.isEmpty())
            changes.append(c);
    }
    const QString img = F + QStringLiteral("media\\img\\");
    // External HTML block names use dashes for blanks: "My Art" looks for
    // "External_HTML_My-Art1.txt".
    QString oldKey = O, newKey = N;
    oldKey.replace(QLatin1Char(' '), QLatin1Char('-'));
    newKey.replace(QLatin1Char(' '), QLatin1Char('-'));
    // Blocks 1 to 100 are looked for, and gaps are skipped. A block is copied byte for byte under
    // its new name with changed false. A read failure here is not caught and propagates as
    // FileError.
    for (int n = 1; n <= 100; ++n) {
        const QString suffix = QString::number(n) + QStringLiteral(".txt");
        const QString from = img + QStringLiteral("External_HTML_") + oldKey + suffix;
        if (!files::fileExists(from))
            continue;
        PageRenameChange c{from, img + QStringLiteral("External_HTML_") + newKey + suffix, {}, {}, false};
        if (files::exists(c.newPath))
            return false;
        c.original = files::readAllBytes(from);
        changes.append(c);
    }
    // Every file of the menus that names the page: the cascade menu's script
    // and settings (which its manager writes the script from again) and the
    // vertical menu's entries.
    const struct {
        const char *name;
        QString (*form)(const QString &);
    } menus[] = {{"menu_items.js", menuTextForFile}, {"reference.js", menuTextForFile}, {"menuitem.js", menuItemJsText}};
    for (const auto &menu : menus) {
        const QString path = img + QLatin1String(menu.name);
        if (!files::fileExists(path))
            continue;
        PageRenameChange c{path, {}, {}, {}, false};
        // A menu that readBytes cannot read is passed over.
        if (!rename.skipped.readBytes(path, c.original))
            continue;
        c.text = files::decodeAnsi(c.original);
        c.changed = renamePageInMenu(c.text, code, O, N, menu.form);
        // Menu files never change name; only a changed menu that canReplace accepts is listed.
        if (c.changed && rename.skipped.canReplace(path))
            changes.append(c);
    }
    return true;
}

QString applyPageRename(const PageRename &rename, const std::function<void()> &advance)
{
    // staged collects writes and removals; none takes effect before commit.
    files::StagedFiles staged;
    try {
        for (const PageRenameChange &c : rename.changes) {
            // A renamed file is written at newPath and its old path removed. Unchanged content is
            // written as the original bytes, so its encoding is untouched.
            const QString &target = c.newPath.isEmpty() ? c.path : c.newPath;
            if (c.changed)
                staged.writeText(target, c.text);
            else
                staged.write(target, c.original);
            if (!c.newPath.isEmpty())
                staged.remove(c.path);
            // advance runs only for files whose text changed, not for pure moves such as External
            // HTML blocks.
            if (c.changed && advance)
                advance();
        }
        staged.commit();
    } catch (const FileError &e) {
        // Any FileError from staging or from commit becomes the answer; no exception leaves this
        // function.
        return files::failureReason(e) + QStringLiteral("\r\nNothing was changed.");
    }
    return {};
}

void Rename_Page(QString &newName)
{
    MainForm &form = mainForm();
    // Whichever way it is reached, the rename takes only what the Pages menu offers it for.
    if (!pageTakesGroupCommands(Leggi_Nome_Doc_Cor()))
        return;
    QString N = newName;
    if (N.isEmpty()) {
        Frm_Nuova_Scheda dialog(&form);
        dialog.setWindowTitle(QStringLiteral("Rename Page"));
        Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Info Argumen.htm"),
                  QStringLiteral("Help - Rename Page"), QStringLiteral("True"));
        ui().showModal(&dialog, QStringLiteral("Frm_Nuova_Scheda"));
        // The dialog answers through bConferma and sRisultato.
        DoEvents();
        if (!bConferma)
            return;
        N = sRisultato;
    } else {
        // A name passed in skips the dialog and is checked here instead; a refusal is shown and
        // nothing else happens.
        const QString refusal = pageNameRefusal(N, {});
        if (!refusal.isEmpty()) {
            MsgBox(refusal, mb::OKOnly);
            return;
        }
    }

    const QString T = form.DHTMLEdit1->CurrentDocumentPath();
    // The open page is saved first, so the plan reads its latest text; if saving does not finish,
    // the rename stops.
    if (!saveUntilDone())
        return;
    const QString F = files::parentOf(T);
    const QString twin = files::fileNameOf(T);
    // A twin name is "§", a 3-character code, the name and ".htm": 8 characters besides the name,
    // so a size of 8 or less leaves no name. Example: "§_4_Art.htm" (11 characters) gives code
    // "_4_" and O "Art".
    if (!twin.startsWith(QStringLiteral("§")) || twin.size() <= 8
        || !twin.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))
        return;
    const QString code = twin.mid(1, 3);
    const QString O = twin.mid(4, twin.size() - 8);

    PageRename rename{F, code, O, N, {}};
    try {
        // An existing file under any of these four names refuses N before planning. The plain and
        // "_4_" forms are checked whatever the page's code.
        for (const QString &candidate :
             {F + N + QStringLiteral(".htm"), F + QStringLiteral("_4_") + N + QStringLiteral(".htm"),
              F + QStringLiteral("§_4_") + N + QStringLiteral(".htm"),
              F + QStringLiteral("§") + code + N + QStringLiteral(".htm")}) {
            if (files::exists(candidate)) {
                MsgBox(kInUse, mb::OKOnly);
                return;
            }
        }
        if (!planPageRename(rename)) {
            MsgBox(kInUse, mb::OKOnly);
            return;
        }
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be renamed: ") + e.description() + QStringLiteral(": ")
                   + e.path() + QStringLiteral("\r\nNothing was changed."),
               mb::OKOnly);
        return;
    }

    {
        ProgressBarShown bar(form.ProgressBar1);
        // Each changed file moves the bar on and processes events, so the window repaints during
        // long renames.
        const QString failure = applyPageRename(rename, [&bar] {
            bar.advance();
            DoEvents();
        });
        if (!failure.isEmpty()) {
            // After a failure the files are as they were, so the editor reopens the page at its
            // old path T.
            form.DHTMLEdit1->LoadDocument(T);
            MsgBox(QStringLiteral("The page could not be renamed: ") + failure, mb::OKOnly);
            return;
        }

        // The browser shows the published copy (no "§"); the editor loads the twin.
        form.WebBrowser1->Navigate(F + code + N + QStringLiteral(".htm"));
        DoEvents();
        form.DHTMLEdit1->LoadDocument(F + QStringLiteral("§") + code + N + QStringLiteral(".htm"));
        QString status = code + N + QStringLiteral(".htm");
        Show_Page_Name_In_Status(status);
    }
    DoEvents();

    {
        WaitPointerScope busy;
        // The lock is held across the Browse-then-Edit switch and cleared afterwards, all under
        // the wait pointer.
        form.bModeSwitchLock = true;
        pBrowse_Click();
        DoEvents();
        pEdit_Click();
        form.bModeSwitchLock = false;
    }

    // The tree is reloaded so the node carries the new name.
    Reload_Site_Tree();
    // newName hands the name actually used back to the caller, including one typed in the dialog.
    newName = N;
    // Files skipped during planning are reported only after the rename has gone through.
    rename.skipped.tell(QStringLiteral("These files still name the page as it was called before, "
                                       "because they could not be changed:"));
}

void mnu_rinomina_pagina_Click()
{
    // An empty name makes Rename_Page ask for it in the dialog.
    QString none;
    Rename_Page(none);
}

} // namespace veld
