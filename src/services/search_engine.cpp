#include "services/search_engine.h"

#include "common/frm_progress.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/conv_engine.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "elements/text_inserts.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/surface/ascii_case.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"
#include "services/frm_html.h"
#include "services/frm_paypal.h"
#include "services/script_data_block.h"

#include <QAction>
#include <QProgressBar>
#include <QSet>

#include <algorithm>
#include <optional>

namespace veld {

using namespace Qt::StringLiterals;

// clang-format off
const QString kTxtMotoreRicerca = QString::fromUtf8(
    R"(<DIV style="LEFT: 5px; POSITION: absolute; TOP: 536px; Z-INDEX: 1200"><FORM id=form1 name=form1 )" "\r\n"
    R"(onkeydown=k=(document.all)?event.keyCode:event.which;if(k==13)ChiamaMo)" "\r\n"
    R"(tore();><FONT face=arial size=3><INPUT style="FONT-SIZE: 10pt; FONT-FAMILY: verdana, arial, helvetica" )" "\r\n"
    R"(size=9 name=ricerca> <INPUT style="WIDTH: 40px; HEIGHT: 22px" onclick=ChiamaMotore() type=button value=GO>)" "\r\n"
    R"(</FONT></FORM></DIV><DIV style="LEFT: 5px; WIDTH: 116px; POSITION: absolute; TOP: 515px; HEIGHT: 16px; )" "\r\n"
    R"(Z-INDEX: 3200"><DIV align=center><FONT face=Arial color=#000000 size=2>Search the wo)" "\r\n"
    R"(rd...</FONT></DIV></DIV>)" "\r\n");
// clang-format on

const QStringList kSearchEngineFiles = {QStringLiteral("SearchEngine.js"), QStringLiteral("sfumato_bianco_nero.jpg"),
                                        QStringLiteral("pocket_flash.gif"), QStringLiteral("M-V.jpg"),
                                        QStringLiteral("VANT.jpg")};

namespace {

const QString kScriptFolder = Vantomar_System + QStringLiteral("media\\JavaScript\\");

int g_attempts = 0;

void raiseProgress()
{
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    bar->setValue(qMin(bar->value() + 1, 100));
}

// A text of the index as a script string's inside: what a page holds outside
// ASCII as \u escapes, so the script file (written in the ANSI code page)
// loses nothing.
QString scriptValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Character references of a run read as the characters they stand for, so a
// word written "&#321;&oacute;d&#378;" in the page is the word the visitor types.
QString decodeReferences(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), u'&'},    {QStringLiteral("lt"), u'<'},     {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},   {QStringLiteral("apos"), u'\''},  {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("agrave"), QChar(0xE0)}, {QStringLiteral("egrave"), QChar(0xE8)},
        {QStringLiteral("eacute"), QChar(0xE9)}, {QStringLiteral("igrave"), QChar(0xEC)},
        {QStringLiteral("ograve"), QChar(0xF2)}, {QStringLiteral("oacute"), QChar(0xF3)},
        {QStringLiteral("ugrave"), QChar(0xF9)}, {QStringLiteral("ccedil"), QChar(0xE7)},
        {QStringLiteral("euro"), QChar(0x20AC)},
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A reference is short: its ";" is looked for only as far as one may reach.
        const qsizetype semi = text[i] == u'&' ? QStringView(text).left(i + 11).indexOf(u';', i + 1) : -1;
        if (semi > i + 1) {
            const QString name = text.mid(i + 1, semi - i - 1);
            bool ok = false;
            uint code = 0;
            if (name.startsWith(u'#'))
                code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code < 0x110000) {
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                i = semi;
                continue;
            }
            const auto it = named.constFind(name.toLower());
            if (it != named.constEnd()) {
                out += *it;
                i = semi;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString cleanRun(QString run)
{
    run = run.trimmed();
    run.remove(u'>');
    run.replace(u'"', u'\'');
    for (const char16_t c : {u'.', u',', u';', u':', u'\\', u'/', u'?', u'!', u'\u20AC', u'&', u'\'', u')', u'(', u'+',
                             u']', u'[', u'}', u'{', u'\t'})
        run.replace(QChar(c), u' ');
    return run.trimmed();
}

// The description of the word standing at `at` in the context: the context
// itself when short, else the word with what follows it (or, at the end, what
// leads to it). Only the neighbourhood of the word is read.
QString descriptionAt(const QString &context, qsizetype at, qsizetype length)
{
    if (context.size() <= 50)
        return context;
    if (at < 0 || context.size() <= at + length) // the word ends the context
        return context.right(length + 30) + QStringLiteral("...");
    const QString word = context.mid(at, length);
    const QStringView tail = QStringView(context).mid(at + length + 1);
    if (tail.size() > 30)
        return word + u' ' + tail.left(30).toString() + QStringLiteral("...");
    return word + u' ' + tail.toString();
}

// The words of one run become entries of the page (each word once per page).
void indexRun(QStringView run, const QString &pageName, QSet<QString> &seen, int &count, QString &entries)
{
    // Blanks as the visitor sees them: line ends and runs of blanks show as one.
    const QString cleaned = cleanRun(decodeReferences(run.toString()).simplified());
    if (cleaned.isEmpty())
        return;
    const QString context = cleaned.toLower();
    for (qsizetype from = 0; from < context.size();) {
        qsizetype end = context.indexOf(u' ', from);
        if (end < 0)
            end = context.size();
        const qsizetype at = from;
        const qsizetype length = end - from;
        from = end + 1;
        if (length < 3)
            continue;
        const QString word = context.mid(at, length);
        if (seen.contains(word))
            continue;
        seen.insert(word);
        ++count;
        const QString n = QString::number(count);
        // Appended piece by piece: the index grows without copies of its pieces.
        entries.append(u"\r\n\r\nChiave [").append(n).append(u"] = \"").append(scriptValue(word));
        entries.append(u"\"\r\nDescr [").append(n).append(u"] = \"");
        entries.append(scriptValue(descriptionAt(context, at, length)));
        entries.append(u"\"\r\nPerc [").append(n).append(u"] = \"").append(scriptValue(pageName)).append(u'"');
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isOneOf(QStringView name, std::initializer_list<QLatin1StringView> names)
{
    return std::any_of(names.begin(), names.end(),
                       [name](QLatin1StringView n) { return surface::equalsAsciiCaseless(name, n); });
}

// Elements whose content the visitor never sees as text.
bool isUnshownContent(QStringView name)
{
    return isOneOf(name, {"script"_L1, "style"_L1, "noscript"_L1, "title"_L1, "template"_L1, "iframe"_L1,
                          "noembed"_L1, "noframes"_L1});
}

// Elements that stand inside a line of text: the letters on both sides of one
// read on together ("Gda<B>&#324;</B>sk" is one word).
bool isInlineTag(QStringView name)
{
    return isOneOf(name, {"a"_L1, "abbr"_L1, "acronym"_L1, "b"_L1, "bdi"_L1, "bdo"_L1, "big"_L1, "cite"_L1,
                          "code"_L1, "dfn"_L1, "em"_L1, "font"_L1, "i"_L1, "kbd"_L1, "label"_L1, "mark"_L1,
                          "nobr"_L1, "q"_L1, "s"_L1, "samp"_L1, "small"_L1, "span"_L1, "strike"_L1,
                          "strong"_L1, "sub"_L1, "sup"_L1, "tt"_L1, "u"_L1, "var"_L1, "wbr"_L1});
}

// A tag read as a browser reads it.
struct TagRead {
    QStringView name;
    bool isEnd = false;
    bool positioned = false; // its style places it apart from the text around it
    QString alt;
    qsizetype next = 0; // just after its ">", or the end of the text
};

// The tag whose "<" stands at `lt`. A quoted value runs to its closing quote;
// one never closed holds the rest of the page, as in a browser.
TagRead readTag(QStringView text, qsizetype lt)
{
    const qsizetype n = text.size();
    TagRead tag;
    qsizetype i = lt + 1;
    if (i < n && text[i] == u'/') {
        tag.isEnd = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && !text[i].isSpace() && text[i] != u'>' && text[i] != u'/')
        ++i;
    tag.name = text.mid(nameStart, i - nameStart);
    bool altSeen = false;
    const qsizetype end = conv::walkAttributes(
        text, i, [](qsizetype, qsizetype) { return false; },
        [&](qsizetype name, qsizetype nameLength, qsizetype at, qsizetype length) {
            const QStringView attribute = text.mid(name, nameLength);
            if (!altSeen && surface::equalsAsciiCaseless(attribute, "alt"_L1)) {
                altSeen = true;
                tag.alt = text.mid(at, length).toString();
            } else if (surface::equalsAsciiCaseless(attribute, "style"_L1)) {
                tag.positioned = text.mid(at, length).contains(QStringView(u"absolute"), Qt::CaseInsensitive);
            }
        });
    tag.next = end < 0 ? n : end + 1;
    return tag;
}

} // namespace

bool forEachShownText(QStringView page, const std::function<void(QStringView)> &run)
{
    const qsizetype n = page.size();
    bool inBody = false;
    QString pending; // the text read since the last break
    const auto flush = [&] {
        if (!pending.isEmpty())
            run(pending);
        pending.clear();
    };
    qsizetype i = 0;
    while (i < n) {
        if (page[i] != u'<') {
            qsizetype lt = page.indexOf(u'<', i);
            if (lt < 0)
                lt = n;
            if (inBody)
                pending.append(page.mid(i, lt - i));
            i = lt;
            continue;
        }
        const QChar next = i + 1 < n ? page[i + 1] : QChar();
        if (page.mid(i, 4) == QStringView(u"<!--")) {
            const qsizetype end = page.indexOf(QStringView(u"-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const bool endTag = next == u'/' && i + 2 < n && isAsciiLetter(page[i + 2]);
        if (!isAsciiLetter(next) && !endTag) {
            if (next == u'!' || next == u'?' || next == u'/') { // a declaration or a stray end: nothing shown
                const qsizetype end = page.indexOf(u'>', i + 1);
                i = end < 0 ? n : end + 1;
            } else {
                if (inBody)
                    pending.append(u'<');
                ++i;
            }
            continue;
        }
        const TagRead tag = readTag(page, i);
        i = tag.next;
        if (!tag.isEnd && isUnshownContent(tag.name)) {
            // Its content is text up to its own end tag.
            const QString close = QStringLiteral("</") + tag.name.toString();
            const qsizetype end = page.indexOf(close, i, Qt::CaseInsensitive);
            i = end < 0 ? n : readTag(page, end).next;
            continue;
        }
        if (!tag.isEnd && surface::equalsAsciiCaseless(tag.name, "body"_L1))
            inBody = true;
        if (!inBody)
            continue;
        if (surface::equalsAsciiCaseless(tag.name, "br"_L1)) {
            pending.append(u' ');
        } else if (surface::equalsAsciiCaseless(tag.name, "img"_L1)) {
            // A picture's caption is text of its own.
            flush();
            pending = tag.alt;
            flush();
        } else if (!isInlineTag(tag.name) || tag.positioned) {
            flush();
        }
    }
    flush();
    return inBody;
}

namespace {

// Runs an index build over the site's published pages; false on a failure.
bool buildOnce(const QString &templateText)
{
    QStringList names;
    try {
        names = files::list(sPercorsoSito);
    } catch (const FileError &) {
        return false;
    }
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    bar->setValue(0);
    int count = 0;
    QString entries;
    try {
        for (const QString &name : names) {
            frmProgress::instance()->activateWindow();
            raiseProgress();
            DoEvents();
            if (!isIndexedPageName(name))
                continue;
            const QString page = files::readAllText(sPercorsoSito + name);
            if (page.isEmpty())
                continue; // an empty published copy holds no words
            if (!indexSearchPage(page, name, count, entries))
                return false;
        }
        // The index may be large: its text is copied once, into the script.
        QString script = searchScriptText(templateText, count, entries, QStringLiteral("\r\n"));
        entries.clear();
        files::writeAllTextIfChanged(sPercorsoSito + QStringLiteral("media\\img\\SearchEngine.js"), script);
    } catch (const FileError &) {
        return false;
    }
    return true;
}

} // namespace

int &nTentativiIndice()
{
    return g_attempts;
}

bool isIndexedPageName(const QString &fileName)
{
    if (!fileName.endsWith(QStringLiteral(".htm")))
        return false;
    for (const char16_t *part : {u"§", u"ç", u"__", u"_y_", u"_0_", u"_x_"})
        if (fileName.contains(QStringView(part)))
            return false;
    return true;
}

QString searchEntryDescription(const QString &context, const QString &word)
{
    return descriptionAt(context, context.indexOf(word), word.size());
}

bool indexSearchPage(const QString &pageText, const QString &pageName, int &count, QString &entries)
{
    QSet<QString> seen;
    return forEachShownText(pageText, [&](QStringView run) { indexRun(run, pageName, seen, count, entries); });
}

namespace {

// The data block up to its entries: the four picture paths and the count.
QString blockHead(int count)
{
    return QStringLiteral("\r\nPercImg1 = \"media/img/sfumato_bianco_nero.jpg\"\r\nPercImg2 = \"media/img/pocket_flash.gif\"\r\n"
                          "PercImg3 = \"media/img/M-V.jpg\"\r\nPercImg4 = \"media/img/VANT.jpg\"\r\nConta = ")
           + QString::number(count) + u';';
}

} // namespace

QString searchIndexBlock(int count, const QString &entries)
{
    return blockHead(count) + entries;
}

QString searchScriptText(const QString &templateText, int count, const QString &entries, const QString &lineEnd)
{
    QString script;
    if (templateText.contains(QString::fromLatin1(scriptdata::kOpeningMarker))
        && templateText.contains(QString::fromLatin1(scriptdata::kClosingMarker))) {
        const auto [head, tail] = scriptdata::markerCut(templateText);
        const QString block = blockHead(count);
        script.reserve(head + block.size() + entries.size() + templateText.size() - tail + lineEnd.size());
        script.append(QStringView(templateText).left(head)).append(block).append(entries);
        script.append(QStringView(templateText).mid(tail));
    }
    return script.append(lineEnd);
}

void Build_Search_Index(const QString &templateText)
{
    while (!buildOnce(templateText)) {
        ++g_attempts;
        // After three attempts the site keeps the plain script; the caller goes
        // on in the mode it was in.
        if (g_attempts > 2)
            return;
    }
    g_attempts = 0;
}

namespace {

// Copies a file of the search engine into the website when the website lacks
// it or holds other bytes: a file kept as it is keeps its date, and Update
// Website sends only what has a new one. False after telling the failure.
bool installSearchFile(const QString &name)
{
    const QString target = sPercorsoSito + QStringLiteral("media\\img\\") + name;
    try {
        if (files::copyFileIfChanged(kScriptFolder + name, target))
            files::setArchiveOnly(target);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The search engine files could not be copied into the website: ") + e.description()
                   + u'.',
               mb::OKOnly | mb::Exclamation);
        return false;
    }
    return true;
}

} // namespace

void Install_Search_Engine_Files()
{
    raiseProgress();
    QString templateText;
    const QString script = kScriptFolder + kSearchEngineFiles.first();
    if (files::fileExists(script)) {
        // The pictures; the script is the template with the index, written
        // by the build when its text changes.
        for (const QString &name : kSearchEngineFiles.mid(1))
            if (!installSearchFile(name))
                return;
        try {
            templateText = files::readAllText(script);
        } catch (const FileError &e) {
            MsgBox(QStringLiteral("The search engine files could not be copied into the website: ") + e.description()
                       + u'.',
                   mb::OKOnly | mb::Exclamation);
            return;
        }
    }
    raiseProgress();
    Build_Search_Index(templateText);
    // A build given up leaves the website the plain script.
    if (g_attempts != 0 && !templateText.isEmpty() && !installSearchFile(kSearchEngineFiles.first()))
        return;
    if (frmProgress::isLoaded())
        frmProgress::instance()->ProgressBar1->setValue(90);
    DoEvents();
}

bool saveWithSearchIndex()
{
    if (!saveUntilDone())
        return false;
    if (sPercorsoSito.isEmpty() || !files::fileExists(sPercorsoSito + QStringLiteral("media\\img\\") + kSearchEngineFiles.first()))
        return true;
    // Under the caller's progress window when it shows one, as it stood.
    std::optional<ProgressWindowScope> own;
    if (!frmProgress::isLoaded())
        own.emplace();
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    const int maximum = bar->maximum(), value = bar->value();
    bar->setMaximum(100);
    Install_Search_Engine_Files();
    if (frmProgress::isLoaded()) {
        bar = frmProgress::instance()->ProgressBar1;
        bar->setMaximum(maximum);
        bar->setValue(value);
    }
    return true;
}

void mnu_motore_ricerca_Click()
{
    if (!requireOpenPage())
        return;
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins Search.htm"), QStringLiteral("Help - Search Engine"),
              QStringLiteral("True"));
    if (MsgBox(QStringLiteral("Would you like to insert the Internal Search Engine?"), mb::YesNo | mb::Question) != mb::Yes)
        return;
    if (!saveUntilDone())
        return;
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    const QString twin = surface->CurrentDocumentPath();
    QString text;
    try {
        text = files::readAllText(twin);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be read: ") + e.description() + u'.', mb::OKOnly | mb::Exclamation);
        return;
    }
    text.replace(QStringLiteral("</Title>"), QStringLiteral("</title>"));
    text.replace(QStringLiteral("</TITLE>"), QStringLiteral("</title>"));
    if (text.contains(QStringLiteral("onclick=ChiamaMotore()"))) {
        MsgBox(QStringLiteral("Internal Search Engine already present in this page"), mb::OKOnly | mb::Exclamation);
        return;
    }
    if (!text.contains(QStringLiteral("media\\img\\SearchEngine.js"))) {
        const QString hook = QStringLiteral("<SCRIPT language=javascript src=\"") + sPercorsoSito
                             + QStringLiteral("media\\img\\SearchEngine.js\"></SCRIPT>\r\n");
        const QString scriptTag = QStringLiteral("<script language=\"JavaScript\">");
        if (text.contains(scriptTag)) {
            text.replace(scriptTag, hook + scriptTag);
        } else {
            // The pages the editor writes hold no such script tag: the hook
            // goes into the head, where new pages get it too.
            const qsizetype title = text.indexOf(QStringLiteral("</title>"));
            const qsizetype head = text.indexOf(QStringLiteral("<HEAD>"), Qt::CaseInsensitive);
            if (title >= 0)
                text.insert(title + 8, hook);
            else if (head >= 0)
                text.insert(head + 6, hook);
        }
    }
    try {
        // The hook names the website's folder, whose name may hold letters the
        // page file keeps only as references.
        files::writeText(twin, surface::withReferencesOutsideCodePage(text));
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be changed: ") + e.description() + u'.', mb::OKOnly | mb::Exclamation);
        return;
    }
    DoEvents();
    surface->LoadDocument(twin);
    {
        ProgressWindowScope progress;
        DoEvents();
        raiseProgress();
        Install_Search_Engine_Files();
        if (frmProgress::isLoaded())
            progress.bar()->setValue(98);
        QString form1 = form.txtMotoreRicerca;
        Paste_At_Body_End(form1.remove(QStringLiteral("\r\n")));
    }
    DoEvents();
    saveUntilDone();
    QString name = surface->CurrentDocumentPath();
    if (name.startsWith(sPercorsoSito, Qt::CaseInsensitive))
        name = name.mid(sPercorsoSito.size());
    name = name.mid(1);
    form.sTipoPagina = pageKindOfName(name, form.sTipoPagina);
    Show_Page_Name_In_Status(name);
}

void Connect_Search_Commands(MainForm &form)
{
    form.txtMotoreRicerca = kTxtMotoreRicerca;
    form.installSearchEngineFiles = [] { Install_Search_Engine_Files(); };
    form.showExternalHtml = [] { mnu_external_html_dialog(); };
    form.showPayPal = [] { mnu_ecommerce_dialog(); };
    QObject::connect(form.mnu_motore_ricerca, &QAction::triggered, &form, [] { mnu_motore_ricerca_Click(); });
    setToolbarHandler(form, QStringLiteral("motore"), [] { mnu_motore_ricerca_Click(); });
}

} // namespace veld
