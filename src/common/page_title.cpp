/*
 * Derives page names and status-bar texts from page file names, fills in a new page's subject and
 * title from a model's text, and answers whether another page links to a page. Set_Page_Title
 * reads a page file, takes the page name from its file name through pageNameOfFile, rewrites the
 * text through pageTitleText and writes it back. PageLinkIndex reads the site folder's files once
 * in its constructor, gathering decoded href values and popup-script arguments into two sorted
 * lists. isLinked then answers each query by binary search. Is_Page_Linked builds a fresh index
 * for a single query.
 */
#include "common/page_title.h"

#include "common/element_ids.h"
#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "platform/files/win_files.h"
#include "platform/surface/page_dom.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"

#include <QUrl>

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <array>

namespace veld {

QString pageTextForm(const QString &name)
{
    QString out;
    surface::appendEscapedText(out, name);
    return out;
}

QString escapeOutsideCodePage(const QString &text, QString (*escape)(QChar))
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += surface::isAnsiChar(c.unicode()) ? QString(c) : escape(c);
    return out;
}

using txt::InStr;
using txt::Left;
using txt::Mid;

namespace {

const QString kSubject = QStringLiteral("Subject...");

// A link value as the browser reads it: character references and %-escapes decoded.
QString decodedLinkValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An '&' is read as a reference only when its ';' comes within ten characters ("&nbsp;"
        // spans 5); any other character is copied as it is.
        const qsizetype end = c == u'&' ? value.indexOf(u';', i + 1) : -1;
        if (end < 0 || end - i > 10) {
            out += c;
            continue;
        }
        const QStringView ref = QStringView(value).mid(i + 1, end - i - 1);
        char32_t code = 0;
        if (ref.startsWith(u'#')) {
            bool ok = false;
            const bool hex = ref.size() > 1 && (ref.at(1) == u'x' || ref.at(1) == u'X');
            // "#x41" reads 41 in base 16 and "#65" reads 65 in base 10, both giving 'A'; digits
            // that fail to parse, a zero or a value past 0x10FFFF leave code at 0.
            code = ref.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF)
                code = 0;
        } else {
            static const QList<QPair<QString, char32_t>> named{
                {QStringLiteral("amp"), u'&'}, {QStringLiteral("quot"), u'"'},
                {QStringLiteral("apos"), u'\''}, {QStringLiteral("lt"), u'<'},
                {QStringLiteral("gt"), u'>'}, {QStringLiteral("nbsp"), 0xA0}};
            // Names match in any letter case, so "&AMP;" also gives '&'; an unknown name leaves
            // code at 0.
            for (const auto &[name, value] : named)
                if (ref.compare(name, Qt::CaseInsensitive) == 0)
                    code = value;
        }
        // A zero code keeps the '&' literal and resumes right after it, so the rest of the
        // would-be reference is copied character by character.
        if (code == 0) {
            out += c;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = end;
    }
    // Percent-escapes are decoded after the references, over the whole value read as UTF-8:
    // "a%20b" becomes "a b".
    if (out.contains(u'%'))
        out = QUrl::fromPercentEncoding(out.toUtf8());
    return out;
}

} // namespace

QString pageNameOfFile(const QString &fileName)
{
    // The eight are the four leading and four trailing characters; a name of eight characters or
    // fewer gives an empty page name.
    const int length = int(fileName.size()) - 8;
    return length > 0 ? Mid(fileName, 5, length) : QString();
}

QString pageTitleText(const QString &source, const QString &pageName, const QString &siteName)
{
    QString text = source;

    // The forms of the subject placeholder that a model may hold.
    static const std::array<const char *, 13> variants{{
        "subject\r\n...", "SUBJECT\r\n...", "Subject\r\n ...", "subject\r\n ...", "SUBJECT\r\n ...",
        "Subject \r\n...", "subject \r\n...", "SUBJECT \r\n...", "subject...", "SUBJECT...",
        "Subject ...", "subject ...", "SUBJECT ...",
    }};
    // Every spelling of the placeholder is first turned into the one form kSubject, so only one
    // text needs finding afterwards.
    for (const char *v : variants)
        text.replace(QString::fromLatin1(v), kSubject);
    QString phrase = kSubject;
    Find_Wrapped_Text(text, phrase);
    if (text.contains(phrase))
        text.replace(phrase, pageTextForm(pageName));

    static const std::array<QPair<const char *, const char *>, 6> codes{{
        {"'_4", "_4"}, {"'_2", "_2"}, {"'_y", "_y"}, {"?_4", "_4"}, {"?_2", "_2"}, {"?_y", "_y"},
    }};
    // An apostrophe or question mark standing right before the tags _4, _2 or _y is dropped: "?_4"
    // becomes "_4".
    for (const auto &c : codes)
        text.replace(QString::fromLatin1(c.first), QString::fromLatin1(c.second));

    // Only the all-upper and capitalised spellings are lowered; any other mix of cases is not
    // found by the tests below.
    text.replace(QStringLiteral("<TITLE>"), QStringLiteral("<title>"));
    text.replace(QStringLiteral("<Title>"), QStringLiteral("<title>"));
    text.replace(QStringLiteral("</TITLE>"), QStringLiteral("</title>"));
    text.replace(QStringLiteral("</Title>"), QStringLiteral("</title>"));

    const QString open = QStringLiteral("<title>");
    const QString close = QStringLiteral("</title>");
    const QString title = pageTextForm(siteName + QStringLiteral(" - ") + pageName);
    if (text.contains(open) || text.contains(close)) {
        const QString model = QStringLiteral("<title>MODELLO</title>");
        const QString home = QStringLiteral("<title>index</title>");
        // When a placeholder title is present, both placeholders are replaced, the index one with
        // "<website> - Home Page"; any other title in the text is then left alone.
        if (text.contains(model) || text.contains(home)) {
            text.replace(model, open + title + close);
            text.replace(home, open + pageTextForm(siteName + QStringLiteral(" - Home Page")) + close);
        } else {
            // A title tag without its end is left as it is.
            const int at = InStr(text, open);
            // InStr counts from 1 and gives 0 when nothing is found; the end tag is searched from
            // the opening one on. For "<head><title>Old</title>", at is 7 and end is 17: Left
            // keeps 13 characters through "<title>", Mid takes "</title>" on, and "Old" is
            // replaced.
            const int end = at ? InStr(at, text, close) : 0;
            if (end != 0)
                text = Left(text, at + int(open.size()) - 1) + title + Mid(text, end);
        }
    } else {
        // Without a head tag so spelled the page keeps no title.
        const int head = InStr(text, QStringLiteral("<head>"));
        // With "<head>" at position 1, Left(text, 6) keeps the whole tag and the title goes right
        // after it.
        if (head != 0)
            text = Left(text, head + 5) + open + title + close + Mid(text, head + 6);
    }
    return text;
}

void Set_Page_Title(const QString &pagePath, const QString &siteName)
{
    const QString text = files::readAllText(pagePath);
    const QString pageName = pageNameOfFile(files::fileNameOf(pagePath));
    files::writeText(pagePath, pageTitleText(text, pageName, siteName));
}

bool isPageFileName(const QString &name)
{
    return name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)
        || name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

QString withoutPageExtension(const QString &name)
{
    if (name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))
        return name.chopped(4);
    if (name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        return name.chopped(5);
    return name;
}

QString pageStatusText(QString &nomeFile)
{
    // The markers are removed wherever they stand, from the displayed copy only; the argument
    // keeps them.
    QString panel = nomeFile;
    panel.remove(u'§');
    panel.remove(u'ç');
    const QString htm = QStringLiteral(".htm");
    // nomeFile is a reference, so the caller's name gets the same ".htm" as the panel.
    if (!isPageFileName(panel)) {
        panel += htm;
        nomeFile += htm;
    }
    static const std::array<QPair<const char *, const char *>, 5> kinds{{
        {"_2_", "  [photo-show]"},
        {"_0_", "  [protected page]"},
        {"_y_", "  [external web page]"},
        {"_x_", "  [popup]"},
        {"_4_", ""},
    }};
    // Mid(panel, 4) drops the three-character tag: "_2_Gallery.htm" becomes "Gallery.htm
    // [photo-show]". The loop does not stop at a match, so a tag later in the list standing right
    // after the first is stripped and labelled too.
    for (const auto &k : kinds) {
        if (Left(panel, 3) == QLatin1String(k.first))
            panel = Mid(panel, 4) + QLatin1String(k.second);
    }
    return panel;
}

PageLinkIndex::PageLinkIndex(const QString &site, const QString &siteName)
{
    try {
        if (!files::folderExists(site)) {
            m_noSite = true;
            return;
        }
        const QString menuFile = site + QStringLiteral("media\\img\\menu_items.js");
        m_menuText = files::fileExists(menuFile) ? files::readAllText(menuFile) : QString();
        m_relative = (QStringLiteral("../") + siteName + QStringLiteral("/")).toLower();
        // Every plain file except the names skipped below is read as text, not only pages.
        for (const QString &name : files::list(site, files::ListKind::PlainFiles)) {
            frmProgress::instance()->ProgressBar1->setValue(6);
            DoEvents();
            if (name.contains(QStringLiteral("Standard_Interface_card.htm"))
                || name.contains(QStringLiteral("vuota")) || name.contains(u'\u00E7')
                || name.contains(u'\u00A7') || name.endsWith(QStringLiteral(".class"), Qt::CaseInsensitive))
                continue;
            const int source = int(m_sources.size());
            m_sources << QString(name).remove(QStringLiteral(".htm"));
            try {
                const QString text = files::readAllText(site + name);
                // The href marker is looked for in the lower-cased text, so it matches in any
                // case; popup names come from the text as written and match only in its case.
                collect(text.toLower(), QStringLiteral("href=\""), u'"', source, true, m_hrefs);
                collect(text, QStringLiteral("javascript:esempio('"), u'\'', source, false, m_popups);
            } catch (...) {
                // A page that cannot be read leaves every page it might link in doubt.
                m_failed << source;
            }
        }
        // Sorting by value lets referenced find every value with a given prefix by one binary
        // search.
        std::sort(m_hrefs.begin(), m_hrefs.end());
        std::sort(m_popups.begin(), m_popups.end());
    } catch (...) {
        // A failure outside a single file's read marks the whole index broken, and every page then
        // counts as linked.
        m_broken = true;
    }
}

void PageLinkIndex::collect(const QString &text, const QString &marker, QChar close, int source,
                              bool lower, std::vector<Ref> &into)
{
    // Searching on from at + 1 finds every occurrence; a value without its closing character runs
    // to the end of the text.
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
        const qsizetype from = at + marker.size();
        const qsizetype end = text.indexOf(close, from);
        const QString value = decodedLinkValue(text.mid(from, end < 0 ? -1 : end - from));
        into.push_back({lower ? value.toLower() : value, source});
    }
}

bool PageLinkIndex::referenced(const std::vector<Ref> &refs, const QString &prefix,
                                 const QString &ownStem) const
{
    // Ref{prefix, -1} compares by value only: lower_bound lands on the first value not less than
    // prefix, and all values starting with prefix follow it in a row. The prefix test also accepts
    // "_4_products.htm#top".
    auto it = std::lower_bound(refs.begin(), refs.end(), Ref{prefix, -1});
    for (; it != refs.end() && it->value.startsWith(prefix); ++it)
        if (!m_sources[it->source].contains(ownStem))
            return true;
    return false;
}

bool PageLinkIndex::isLinked(const QString &pageName) const
{
    if (m_noSite || m_broken)
        return true;
    // The page itself and the further pages of its group do not count.
    const QString ownStem = QString(pageName).remove(QStringLiteral(".htm"));
    // A source whose name holds the stem is the page itself or a page of its group, and it is not
    // counted.
    auto counts = [&](int source) { return !m_sources[source].contains(ownStem); };
    // An unreadable page might link to this one, so it counts as a link.
    for (int source : m_failed)
        if (counts(source))
            return true;
    // A name found in the menu file, matched in its own letter case, counts as linked as soon as
    // any other page exists.
    if (!m_menuText.isEmpty() && m_menuText.contains(pageName)) {
        for (int source = 0; source < int(m_sources.size()); ++source)
            if (counts(source))
                return true;
    }
    // Page names never hold quotes (the name rules refuse them), so values cut
    // at their closing quote lose nothing the test looks for.
    const QString lowerPage = pageName.toLower();
    // Popup names are looked for as written, in their letter case; the "_x_" test itself ignores
    // case.
    if (lowerPage.startsWith(QStringLiteral("_x_")))
        return referenced(m_popups, pageName, ownStem);
    // The second search covers links that name the website's own folder, such as
    // "../mysite/_4_products.htm".
    return referenced(m_hrefs, lowerPage, ownStem) || referenced(m_hrefs, m_relative + lowerPage, ownStem);
}

bool Is_Page_Linked(const QString &pageName, const QString &siteName)
{
    // Builds a whole index for a single answer, reading the files of sPercorsoSito on every call.
    return PageLinkIndex(sPercorsoSito, siteName).isLinked(pageName);
}

} // namespace veld
