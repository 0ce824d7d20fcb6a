/*
 * Carries one element of the open page over to the other pages of the website folder. SitePass
 * loads the text of each repeatable page, flags the open page and its published twin, lets the
 * Propagate_* engines edit the texts in memory through the string helpers, and then writes the
 * changed pages together through StagedFiles. runSitePass wraps a pass: it saves the open page,
 * disables the form, drives the progress bar, reloads the open page afterwards and reports
 * failures and pages without a BODY tag. g_passRunning keeps a second pass from starting while one
 * runs.
 */
#include "elements/repeated_elements.h"

#include "common/element_ids.h"
#include "common/frm_progress.h"
#include "common/whole_names.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "elements/image_inserts.h"
#include "elements/positioned_elements.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_writer.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QProgressBar>

namespace veld {

namespace {

// This flag is set and cleared only by runSitePass's Busy guard, and sitePassRunning reads it.
bool g_passRunning = false;

void setText(SitePage &page, const QString &text)
{
    // Only a real change marks the page, so an edit that leaves the text as it was does not cause
    // a write.
    if (text == page.text)
        return;
    page.text = text;
    page.changed = true;
}

QString forPage(const SitePage &page, const QString &element)
{
    // A published copy takes the element with Install_Root rewritten as "..\\".
    return page.published ? publishedElement(element) : element;
}

QString replaceSpan(const QString &text, ElementSpan span, const QString &with)
{
    return text.left(span.start) + with + text.mid(span.end);
}

// Removes every element of the form holding the name.
QString removeAll(QString text, ElementForm form, const QString &name, const QString &after = QString())
{
    // Each search starts again from the beginning, because a removal shifts every later position;
    // the loop ends when no copy is left.
    for (ElementSpan s = findElement(text, form, name, after); s.found(); s = findElement(text, form, name, after))
        text = removeElement(text, s);
    return text;
}

// Puts the element after the page's BODY tag, or notes the page when it has none.
void insertAtBodyStart(SitePass &pass, SitePage &page, const QString &element)
{
    // insertAfterBody returns a null string when the page has no BODY tag; such a page is recorded
    // and its text is not touched.
    const QString inserted = insertAfterBody(page.text, forPage(page, element));
    if (inserted.isNull())
        pass.noBody(page);
    else
        setText(page, inserted);
}

// A button's text block put right after its picture; a page without the
// rollover function the block calls gets it first.
void insertAfterPicture(SitePage &page, ElementSpan picture, const QString &block)
{
    QString inserted = forPage(page, block);
    // The rollover script is prepended only when the page lacks its function, so repeated inserts
    // do not duplicate it.
    if (!page.text.contains(QStringLiteral("function Cambia_Imm")))
        inserted = QString::fromLatin1(kCambiaImmScript) + inserted;
    // An empty span at the picture's end is a pure insertion.
    setText(page, replaceSpan(page.text, {picture.end, picture.end}, inserted));
}

// The number Next_Element_Id gives after the text's highest number of the kind.
qulonglong nextNumber(const QString &text, const QString &kindWord)
{
    if (text.isEmpty())
        return 1; // an empty text would make it scan the whole website
    QString html = text;
    // The first two characters are the prefix and the rest is the number: for an id such as "mr7"
    // this gives 7.
    return Next_Element_Id(html, kindWord).mid(2).toULongLong();
}

// A repeated name that no page of the website uses: the candidate, or one above
// every number of the kind on every page when another page already uses it.
QString uniqueName(SitePass &pass, const QString &candidate, const QString &kindWord)
{
    bool clash = false;
    qulonglong next = 1;
    for (const SitePage &page : pass.pages()) {
        // The number is the highest over all pages, but a clash counts only on pages other than
        // the current one. For example, a candidate "mr3" used on another page, with 9 as the
        // highest next number, becomes "mr9".
        next = std::max(next, nextNumber(page.text, kindWord));
        if (!clash && page.path != pass.current()->path && findWholeName(page.text, candidate) >= 0)
            clash = true;
    }
    return clash ? candidate.left(2) + QString::number(next) : candidate;
}

// The next name of a kind that no page of the website uses.
QString siteWideName(SitePass &pass, const QString &kindWord)
{
    qulonglong next = 1;
    for (const SitePage &page : pass.pages())
        next = std::max(next, nextNumber(page.text, kindWord));
    // A one-character text gives Next_Element_Id something to scan, and its result supplies only
    // the two-character prefix.
    QString html = QStringLiteral("x");
    return Next_Element_Id(html, kindWord).left(2) + QString::number(next);
}

// Names that already stand for a repeated button.
bool isRepeatedButton(const QString &name)
{
    // These are substring tests, so any name containing "pa" or "sr" counts as repeated.
    return nameHoldsAny(name, {"Subject", "Argomento", "HOMExPAGE", "HOME", "sr", "pa", "rr"});
}

// The label of a button's text block: the first text between tags that is not
// blank; carriage returns removed. Empty without a FONT tag.
QString blockLabel(const QString &block)
{
    // A block `<DIV ...><FONT size=2>Home</FONT></DIV>` gives "Home": the first stretch between
    // '>' and '<' that is not blank.
    if (!block.contains(QStringLiteral("<FONT"), Qt::CaseInsensitive))
        return {};
    for (qsizetype gt = block.indexOf(u'>'); gt >= 0; gt = block.indexOf(u'>', gt + 1)) {
        const qsizetype lt = block.indexOf(u'<', gt + 1);
        if (lt < 0)
            break;
        QString stretch = block.mid(gt + 1, lt - gt - 1);
        // The blank test ignores CRLF and whitespace, but the returned label keeps its spaces and
        // drops only the '\r'.
        if (!QString(stretch).remove(QStringLiteral("\r\n")).trimmed().isEmpty())
            return stretch.remove(u'\r');
    }
    return {};
}

// The loop stops explicitly at position 0, because lastIndexOf with a negative start counts from
// the end of the string and would loop.
qsizetype findTagStart(const QString &text, const QString &tag, qsizetype before)
{
    // The nearest start of the tag at or before `before`, followed by a blank or ">".
    for (qsizetype at = text.lastIndexOf(tag, before, Qt::CaseInsensitive); at >= 0;
         at = at == 0 ? -1 : text.lastIndexOf(tag, at - 1, Qt::CaseInsensitive)) {
        const qsizetype next = at + tag.size();
        // Requiring a blank or '>' after the tag keeps "<A" from matching "<ABBR" or "<AREA".
        if (next < text.size() && (text[next].isSpace() || text[next] == u'>'))
            return at;
    }
    return -1;
}

ElementSpan spanAround(const QString &text, ElementForm form, qsizetype at)
{
    switch (form) {
    case ElementForm::Picture: {
        const qsizetype start = findTagStart(text, QStringLiteral("<IMG"), at);
        if (start < 0)
            return {};
        const qsizetype gt = text.indexOf(u'>', start);
        // The name must lie inside the IMG tag's own brackets; a '>' that comes before it means
        // the name belongs elsewhere.
        if (gt < at)
            return {};
        return {start, gt + 1};
    }
    case ElementForm::Anchor:
    case ElementForm::Block: {
        const bool anchor = form == ElementForm::Anchor;
        const QString open = anchor ? QStringLiteral("<A") : QStringLiteral("<DIV");
        const QString close = anchor ? QStringLiteral("</A>") : QStringLiteral("</DIV>");
        const qsizetype start = findTagStart(text, open, at);
        if (start < 0)
            return {};
        // The end is the first closing tag after the name, so the span runs from the opening tag
        // to that close.
        const qsizetype end = text.indexOf(close, at, Qt::CaseInsensitive);
        if (end < 0)
            return {};
        // The name must stand inside this element, not after an earlier one ended.
        const qsizetype closed = text.indexOf(close, start, Qt::CaseInsensitive);
        // If the element that starts at start closes before the name, the name lies after it and
        // no span is returned.
        if (closed < at)
            return {};
        return {start, end + close.size()};
    }
    }
    return {};
}

QString folderOf(const QString &folder)
{
    // load builds page paths as m_folder + name, so the folder must end with its backslash.
    return files::withBackslash(folder);
}

// Every page but the open one: the element named newName is replaced (or
// removed when deleting) where the page refers to it, and put at the body's
// start where it does not and insertMissing asks for it.
void walkOtherPages(SitePass &pass, ElementForm form, const QString &newName, QString element, bool reproduce,
                    bool deleting, bool insertMissing)
{
    // A page refers to the element through "document.<name>"; only such pages get the element
    // replaced or removed.
    const QString reference = QStringLiteral("document.") + newName;
    for (SitePage &page : pass.pages()) {
        if (page.current)
            continue;
        // element is reassigned on each page, so its z-index only ever grows from one page to the
        // next.
        if (reproduce)
            element = raiseZIndex(element, page.text, false);
        if (findWholeName(page.text, reference) >= 0) {
            // A page that refers to the name but holds no matching element is left unchanged.
            const ElementSpan copy = findElement(page.text, form, newName);
            if (copy.found())
                setText(page, deleting ? removeElement(page.text, copy)
                                       : replaceSpan(page.text, copy, forPage(page, element)));
        } else if (insertMissing) {
            // Pages that do not refer to the element get it after their BODY tag, but only when
            // the caller asks for that.
            insertAtBodyStart(pass, page, element);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Text helpers

bool nameHoldsAny(const QString &name, std::initializer_list<const char *> marks)
{
    // The test is case-sensitive and by substring.
    for (const char *mark : marks)
        if (name.contains(QLatin1String(mark)))
            return true;
    return false;
}

ElementSpan findElement(const QString &text, ElementForm form, const QString &name, const QString &after,
                         const QString &also)
{
    for (qsizetype at = findWholeName(text, name); at >= 0; at = findWholeName(text, name, at + 1)) {
        // after must follow the name directly; an apostrophe, for example, selects "name'" as it
        // stands inside a script string.
        if (!after.isEmpty() && QStringView(text).mid(at + name.size(), after.size()) != after)
            continue;
        const ElementSpan span = spanAround(text, form, at);
        if (!span.found())
            continue;
        // also narrows the match to a span that contains that text.
        if (!also.isEmpty() && !QStringView(text).mid(span.start, span.end - span.start).contains(also))
            continue;
        return span;
    }
    return {};
}

QString removeElement(const QString &text, ElementSpan span)
{
    // A link holding nothing but the element goes with it.
    qsizetype before = span.start;
    while (before > 0 && text[before - 1].isSpace())
        --before;
    qsizetype after = span.end;
    while (after < text.size() && text[after].isSpace())
        ++after;
    // A link holding nothing but the element goes with it: `<A href=x> <IMG name=mr1> </A>`
    // disappears as a whole.
    if (before > 0 && text[before - 1] == u'>' && QStringView(text).mid(after, 4).compare(u"</A>", Qt::CaseInsensitive) == 0) {
        const qsizetype open = findTagStart(text, QStringLiteral("<A"), before - 1);
        // The '>' just before the element must end the link's own opening tag; otherwise only the
        // element is cut.
        if (open >= 0 && text.indexOf(u'>', open) == before - 1)
            return text.left(open) + text.mid(after + 4);
    }
    return text.left(span.start) + text.mid(span.end);
}

QString insertAfterBody(const QString &text, const QString &element)
{
    for (qsizetype at = text.indexOf(QStringLiteral("<BODY"), 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(QStringLiteral("<BODY"), at + 1, Qt::CaseInsensitive)) {
        const qsizetype next = at + 5;
        // "<BODYX" and the like are skipped, so only a real BODY tag qualifies.
        if (next < text.size() && !text[next].isSpace() && text[next] != u'>')
            continue;
        const qsizetype gt = text.indexOf(u'>', at);
        if (gt < 0)
            break;
        return text.left(gt + 1) + element + text.mid(gt + 1);
    }
    // A null string here tells insertAtBodyStart that the page has no BODY tag.
    return {};
}

QString raiseZIndex(const QString &element, const QString &pageText, bool textBlock)
{
    QString out = element;
    // Only the first z-index of the element is looked at, in any case.
    const qsizetype key = out.indexOf(QStringLiteral("z-index"), 0, Qt::CaseInsensitive);
    if (key < 0)
        return out; // nothing to raise
    // The spelling is normalised even when the value that follows cannot be read.
    out.replace(key, 7, QStringLiteral("Z-INDEX"));
    qsizetype at = key + 7;
    while (at < out.size() && out[at] == u' ')
        ++at;
    if (at >= out.size() || out[at] != u':')
        return out;
    ++at;
    while (at < out.size() && out[at] == u' ')
        ++at;
    qsizetype end = at;
    // At most 9 digits are read, and a leading '-' is not a digit, so a negative value leaves the
    // element unchanged.
    while (end < out.size() && out[end].isDigit() && end - at < 9)
        ++end;
    if (end == at)
        return out; // not a whole number
    const qlonglong z = QStringView(out).mid(at, end - at).toLongLong();
    const qlonglong f = fzIndexOfText(pageText).toLongLong();
    qlonglong raised = z;
    // With a page highest of 40, f is 41. An element at 5 becomes 41, or 43 for a text block; an
    // element at 50 stays 50, or becomes 52 for a text block.
    if (textBlock)
        raised = (z < f ? f : z) + 2;
    else if (z < f)
        raised = f;
    // "Z-INDEX: " + value, as every element of the website writes it.
    return out.left(key) + QStringLiteral("Z-INDEX: ") + QString::number(raised) + out.mid(end);
}

QString publishedElement(const QString &element)
{
    QString out = element;
    // Every occurrence of Install_Root, in any case, becomes "..\\".
    return out.replace(Install_Root, QStringLiteral("..\\"), Qt::CaseInsensitive);
}

bool isRepeatPage(const QString &fileName)
{
    // Only .htm files take part, in any case, and the listed names and files holding "_y_" or
    // "_x_" are left out.
    return fileName.right(4).toUpper() == QStringLiteral(".HTM") && fileName != QStringLiteral("_§_1_card.htm")
        && fileName != QStringLiteral("_§_2_card.htm") && fileName != QStringLiteral("_çmenu.htm")
        && !fileName.contains(QStringLiteral("_y_")) && !fileName.contains(QStringLiteral("_x_"));
}

bool isPublishedCopy(const QString &fileName)
{
    // Published copies are the files with one of these prefixes, plus index.htm.
    return fileName.startsWith(QStringLiteral("_4_")) || fileName.startsWith(QStringLiteral("_2_"))
        || fileName == QStringLiteral("index.htm");
}

// ---------------------------------------------------------------------------
// The pass

SitePass::SitePass(const QString &folder, const QString &currentPath, std::function<void()> advance)
    : m_folder(folderOf(folder)), m_current(currentPath), m_advance(std::move(advance))
{
}

QString SitePass::load()
{
    const QString currentName = files::fileNameOf(m_current);
    QString publishedName = currentName;
    // Stripping a leading '§' or 'ç' gives the name of the published twin of the open page.
    if (publishedName.startsWith(u'§') || publishedName.startsWith(u'ç'))
        publishedName.remove(0, 1);
    // No page is flagged current unless the open page lies directly in the website folder.
    const bool inSite = files::parentOf(m_current).compare(m_folder, Qt::CaseInsensitive) == 0;
    m_pages.clear();
    for (const QString &name : files::list(m_folder)) {
        // The progress advances once for each listed file, readable or not, which fills the first
        // half of the range.
        if (m_advance)
            m_advance();
        if (!isRepeatPage(name))
            continue;
        SitePage page;
        page.name = name;
        page.path = m_folder + name;
        // Linked files are left out of the pass entirely.
        if (files::isLink(page.path))
            continue; // never written through
        // A page that m_skipped cannot read is left out; runSitePass reports it through
        // skipped().tell().
        if (!m_skipped.readBytes(page.path, page.original))
            continue;
        page.text = files::decodeAnsi(page.original);
        // A single trailing CRLF is cut from the text before it is edited.
        if (page.text.endsWith(QStringLiteral("\r\n")))
            page.text.chop(2);
        page.published = isPublishedCopy(name);
        page.current = inSite
            && (name.compare(currentName, Qt::CaseInsensitive) == 0
                || (publishedName != currentName && name.compare(publishedName, Qt::CaseInsensitive) == 0));
        m_pages.append(std::move(page));
    }
    // load always returns an empty failure text.
    return {};
}

SitePage *SitePass::current()
{
    // Both the open page and its twin are flagged current, but only the page whose name matches is
    // returned. The engines edit that page and skip the twin, which saveUntilDone later brings up
    // to date.
    const QString currentName = files::fileNameOf(m_current);
    for (SitePage &page : m_pages)
        if (page.current && page.name.compare(currentName, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}

void SitePass::noBody(const SitePage &page)
{
    // Each name is recorded once, however many inserts failed on that page.
    if (!m_noBody.contains(page.name))
        m_noBody.append(page.name);
}

void SitePass::leaveOutUnwritable()
{
    // A change to a page that cannot be replaced is dropped before writing, and the page is left
    // as it is.
    for (SitePage &page : m_pages)
        if (page.changed && !m_skipped.canReplace(page.path))
            page.changed = false;
}

int SitePass::changedCount() const
{
    int n = 0;
    for (const SitePage &page : m_pages)
        n += page.changed ? 1 : 0;
    return n;
}

QString SitePass::write(files::StagedFiles *along)
{
    files::StagedFiles own;
    // A caller's staging lets its own files commit in the same step as the pages.
    files::StagedFiles &staged = along ? *along : own;
    try {
        for (const SitePage &page : m_pages) {
            if (!page.changed)
                continue;
            staged.writeText(page.path, surface::withReferencesOutsideCodePage(page.text));
            // The progress advances once for each written page, which uses the second half of the
            // range.
            if (m_advance)
                m_advance();
        }
        // Everything is committed once, after all pages are staged; a FileError from staging or
        // from commit returns the message, which says that nothing was changed.
        staged.commit();
    } catch (const FileError &e) {
        return files::failureReason(e) + QStringLiteral("\r\nNothing was changed.");
    }
    return {};
}

// ---------------------------------------------------------------------------
// The engine

void Propagate_Image(SitePass &pass, QString &name, bool keepName, const QString &mode, bool menuImage)
{
    SitePage *current = pass.current();
    if (!current)
        return;
    const bool deleting = mode == QStringLiteral("Cancella");
    const bool reproduce = !keepName && !deleting;
    // The prefix and the kind both depend on menuImage.
    const QString prefix = menuImage ? QStringLiteral("me") : QStringLiteral("mr");
    const QString kindWord = menuImage ? QStringLiteral("menu_ripetuto") : QStringLiteral("marchio_ripetuto");

    QString newName = name;
    // A name without the prefix gets a fresh id counted on the current page, with a blank standing
    // in for an empty text.
    if (!name.contains(prefix)) {
        QString html = current->text.isEmpty() ? QStringLiteral(" ") : current->text;
        newName = Next_Element_Id(html, kindWord);
    }
    if (reproduce)
        newName = uniqueName(pass, newName, kindWord);

    QString text = current->text;
    // Only a reproduce renames the element in the current text; a move or a delete keeps the name
    // as it is.
    if (reproduce)
        text = replaceWholeName(text, name, newName);
    // name is an out parameter, so the caller sees the name the element ended with.
    name = newName;

    const ElementSpan span = findElement(text, ElementForm::Picture, newName);
    QString element;
    if (span.found()) {
        element = text.mid(span.start, span.end - span.start);
        if (deleting)
            text = removeAll(text, ElementForm::Picture, newName);
        setText(*current, text);
    } else if (!deleting) {
        // Outside a delete, nothing is carried over when the current page holds no such picture. A
        // delete goes on with an empty element and removes the copies elsewhere.
        return; // nothing to carry to the other pages
    }

    for (SitePage &page : pass.pages()) {
        if (page.current)
            continue;
        if (reproduce)
            element = raiseZIndex(element, page.text, false);
        // Here the bare name marks a page that holds the element, unlike walkOtherPages, which
        // looks for a "document." reference.
        if (findWholeName(page.text, newName) >= 0) {
            const ElementSpan copy = findElement(page.text, ElementForm::Picture, newName);
            if (!copy.found())
                continue;
            setText(page, deleting ? removeElement(page.text, copy) : replaceSpan(page.text, copy, forPage(page, element)));
        } else if (!deleting) {
            // A page without the element gets it after its BODY tag, for both reproduce and move.
            insertAtBodyStart(pass, page, element);
        }
    }
}

QString Propagate_Active_Button(SitePass &pass, const QString &name, bool keepName, bool deleting)
{
    SitePage *current = pass.current();
    if (!current)
        return {};
    const bool reproduce = !keepName && !deleting;
    const bool repeated = isRepeatedButton(name);
    // A page-local button deleted keeps its name: no other page holds it.
    QString newName = name;
    // A button that is not yet repeated gets a new site-wide pulsante_ripetuto name, unless it is
    // being deleted.
    if (!repeated && !deleting)
        newName = siteWideName(pass, QStringLiteral("pulsante_ripetuto"));

    // The current text is always renamed; when the name is unchanged this changes nothing.
    QString text = replaceWholeName(current->text, name, newName);
    // Print buttons are links, and the others are pictures.
    const ElementForm form = nameHoldsAny(name, {"Tasto_Stampa", "ps"}) ? ElementForm::Anchor : ElementForm::Picture;
    const ElementSpan span = findElement(text, form, newName);
    QString element;
    if (span.found()) {
        element = text.mid(span.start, span.end - span.start);
        if (name == QStringLiteral("Tasto_Stampa"))
            element.replace(u'\\', u'/');
        if (deleting)
            text = removeAll(text, form, newName);
        setText(*current, text);
    } else if (!deleting) {
        // The name is returned even when nothing was found, so the text pass can still look up the
        // button's block.
        return newName;
    }
    if (deleting && !repeated)
        return newName;

    // Pages that lack the button receive it only when reproducing; a move replaces only the copies
    // that already exist.
    walkOtherPages(pass, form, newName, element, reproduce, deleting, reproduce);
    return newName;
}

void Propagate_Button_Text(SitePass &pass, const QString &oldName, bool keepName, const QString &newName,
                           bool deleting)
{
    Q_UNUSED(oldName); // the text block is found by the name it bears after the button pass
    SitePage *current = pass.current();
    if (!current || newName.isEmpty())
        return;
    const bool reproduce = !keepName && !deleting;
    const QString apostrophe = QStringLiteral("'");

    // The block is the DIV in which the name is followed by an apostrophe.
    const ElementSpan span = findElement(current->text, ElementForm::Block, newName, apostrophe);
    QString block;
    if (span.found()) {
        block = current->text.mid(span.start, span.end - span.start);
        if (deleting)
            setText(*current, removeAll(current->text, ElementForm::Block, newName, apostrophe));
    } else if (!deleting) {
        return;
    }
    // A button that is not repeated has its block deleted on the current page only.
    if (deleting && !isRepeatedButton(newName))
        return;

    QString label = blockLabel(block);
    const QString reference = QStringLiteral("document.") + newName;
    for (SitePage &page : pass.pages()) {
        if (page.current)
            continue;
        if (!label.isEmpty())
            Find_Wrapped_Text(page.text, label);
        const bool holds = findWholeName(page.text, reference) >= 0;
        // This test is true when the label is empty or the page's file name contains the label.
        const bool fileHoldsLabel = label.isEmpty() || page.name.contains(label);
        const ElementSpan picture = findElement(page.text, ElementForm::Picture, newName);
        // If a page refers to the button, or its file name does not hold the label, the block is
        // replaced or removed where it exists and is added after the picture only when
        // reproducing. If the file name holds the label and the page lacks the block, it gets the
        // block after the picture even on a move.
        if (holds || !fileHoldsLabel) {
            // With textBlock set, each page raises the block by 2 above the page's value,
            // cumulatively.
            if (reproduce)
                block = raiseZIndex(block, page.text, true);
            if (!holds) {
                if (reproduce && picture.found())
                    insertAfterPicture(page, picture, block);
            } else {
                const ElementSpan copy =
                    findElement(page.text, ElementForm::Block, newName, apostrophe, QStringLiteral("'document."));
                if (copy.found())
                    setText(page, deleting ? removeElement(page.text, copy)
                                           : replaceSpan(page.text, copy, forPage(page, block)));
            }
        } else if (picture.found() && !deleting) {
            if (reproduce)
                block = raiseZIndex(block, page.text, true);
            insertAfterPicture(page, picture, block);
        }
    }
}

void Propagate_Print_Button(SitePass &pass, const QString &name, bool keepName, bool deleting)
{
    SitePage *current = pass.current();
    if (!current)
        return;
    const bool reproduce = !keepName && !deleting;
    QString newName = name;
    // Tasto_Stampa and names holding "ps" get new site-wide names of their own kinds; other names
    // are kept.
    if (name == QStringLiteral("Tasto_Stampa"))
        newName = siteWideName(pass, QStringLiteral("stampa_ripetuto"));
    else if (name.contains(QStringLiteral("ps")))
        newName = siteWideName(pass, QStringLiteral("senza_ripetuto"));

    QString text = replaceWholeName(current->text, name, newName);
    const ElementForm form =
        nameHoldsAny(name, {"rr", "ps", "sr", "Tasto_Stampa"}) ? ElementForm::Anchor : ElementForm::Picture;
    const ElementSpan span = findElement(text, form, newName);
    // With no element on the current page, nothing changes anywhere, even for a delete.
    if (!span.found())
        return;
    QString element = text.mid(span.start, span.end - span.start);
    if (deleting)
        text = removeAll(text, form, newName);
    setText(*current, text);
    if (newName == QStringLiteral("Tasto_Stampa") || newName.contains(QStringLiteral("sr")))
        element.replace(u'\\', u'/');

    // Pages that lack the element receive it on both reproduce and move, unlike active buttons.
    walkOtherPages(pass, form, newName, element, reproduce, deleting, !deleting);
}

// ---------------------------------------------------------------------------
// The command side

bool sitePassRunning()
{
    return g_passRunning;
}

bool runSitePass(const std::function<void(SitePass &)> &changes, files::StagedFiles *along)
{
    // The pass refuses to run while another is running or when no website page is open.
    if (g_passRunning || !requireOpenPage())
        return false;
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    if (!saveUntilDone()) {
        // The message is shown only when the caller has staged files, since those are dropped as
        // well.
        if (along && !along->isEmpty())
            MsgBox(QStringLiteral("The open page could not be saved first, so the Website was left as it was.\r\n"
                                  "Nothing was changed."),
                   mb::OKOnly | mb::Exclamation);
        return false;
    }
    // The pass starts from the open page's file: one the user left removed on
    // disk is asked about again rather than made anew or passed over.
    if (!openPageFileMayBeWritten())
        return false;
    const QString currentPath = surface->CurrentDocumentPath();

    // No command, tree reload or second pass while the pages change.
    struct Busy {
        MainForm &form;
        bool wasEnabled;
        // Busy re-enables the form and clears the flag on every way out, including an exception
        // thrown by changes.
        explicit Busy(MainForm &f) : form(f), wasEnabled(f.isEnabled())
        {
            g_passRunning = true;
            form.setEnabled(false);
        }
        ~Busy()
        {
            form.setEnabled(wasEnabled);
            g_passRunning = false;
        }
    } busy(form);

    QString failure;
    bool written = false;
    ProgressWindowScope progress;
    QProgressBar *bar = progress.bar();
    // The range is 2n+1: 1 for the start, n for the file listing in load and up to n for the pages
    // written.
    bar->setRange(0, 2 * int(files::list(files::withBackslash(sPercorsoSito)).size()) + 1);
    bar->setValue(1);
    // DoEvents lets the progress window paint before loading starts.
    DoEvents();
    SitePass pass(sPercorsoSito, currentPath, [bar] {
        // The progress is clamped at the maximum, since the listing can run longer than the count
        // taken here.
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + 1);
        DoEvents();
    });
    failure = pass.load();
    if (failure.isEmpty()) {
        // changes edits page texts in memory only; nothing reaches the disk before write.
        changes(pass);
        pass.leaveOutUnwritable();
        // Writing also happens with no page changed, when the caller has staged files to commit.
        if (pass.changedCount() > 0 || (along && !along->isEmpty())) {
            failure = pass.write(along);
            written = failure.isEmpty();
        }
    }
    progress.close();

    // The open page is reloaded from disk, with ".htm" appended when its path does not contain it.
    surface->LoadDocument(currentPath.contains(QStringLiteral(".htm")) ? currentPath
                                                                         : currentPath + QStringLiteral(".htm"));
    const SitePage *current = pass.current();
    if (written && current && current->changed)
        saveUntilDone(); // its published copy follows the rewritten twin

    if (!failure.isEmpty())
        MsgBox(QStringLiteral("The pages of the Website could not be changed: ") + failure, mb::OKOnly | mb::Exclamation);
    else
        pass.skipped().tell();
    if (!pass.pagesWithoutBody().isEmpty())
        MsgBox(QStringLiteral("These pages have no BODY and were left as they were:\r\n")
                   + pass.pagesWithoutBody().join(QStringLiteral("\r\n")),
               mb::OKOnly | mb::Exclamation);
    // The result is false when nothing needed writing, as well as on failure.
    return written;
}

} // namespace veld
