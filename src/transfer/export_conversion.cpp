#include "transfer/export_conversion.h"

#include "common/access_tables.h"
#include "common/external_html.h"
#include "common/markup_escape.h"
#include "common/page_title.h"
#include "common/registry.h"
#include "platform/files/win_files.h"
#include "transfer/font_families.h"

#include <QStringMatcher>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace veld {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString setting(const QString &name, const QString &defaultValue)
{
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name,
                                defaultValue);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Where the two characters first + second stand at or after from, -1 when
// nowhere: a search for one character (many at a time), then a look at the next.
qsizetype indexOfPair(QStringView text, qsizetype from, char16_t first, char16_t second)
{
    for (qsizetype at = text.indexOf(QChar(first), from); at >= 0; at = text.indexOf(QChar(first), at + 1)) {
        if (at + 1 < text.size() && text.at(at + 1) == QChar(second))
            return at;
    }
    return -1;
}

// Applies fn to everything of a page that is not visible text (tags, comments,
// the content of scripts and styles), so that rewrites of script references and
// link values never change what a visitor reads. fn(code) gives the rewritten
// code, or nothing when it stays as it is; the text is copied only from the
// first code that changes.
template <typename Fn>
void rewriteOutsideText(QString &text, Fn fn)
{
    static const QString rawTags[] = {QStringLiteral("script"), QStringLiteral("style")};
    static const QString rawEnds[] = {QStringLiteral("</script"), QStringLiteral("</style")};
    const QStringView view(text);
    const qsizetype n = text.size();
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    const auto code = [&](qsizetype start, qsizetype end) {
        const std::optional<QString> rewritten = fn(view.mid(start, end - start));
        if (!rewritten)
            return;
        if (!changed)
            out.reserve(n + n / 16);
        changed = true;
        out += view.mid(copied, start - copied);
        out += *rewritten;
        copied = end;
    };
    qsizetype codeStart = -1;
    qsizetype textStart = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n)
            break;
        const QChar next = text.at(lt + 1);
        if (!isAsciiLetter(next) && next != u'/' && next != u'!') {
            i = lt + 1;
            continue;
        }
        qsizetype end;
        if (view.mid(lt, 4) == u"<!--") {
            const qsizetype close = text.indexOf(QStringLiteral("-->"), lt + 4);
            end = close < 0 ? n : close + 3;
        } else {
            end = lt + 1;
            bool quoted = false;
            while (end < n && (quoted || text.at(end) != u'>')) {
                if (text.at(end) == u'"')
                    quoted = !quoted;
                ++end;
            }
            end = end < n ? end + 1 : n;
            // Script and style contents are code up to their closing tag.
            for (int r = 0; r < 2; ++r) {
                const QString &raw = rawTags[r];
                if (view.mid(lt + 1, raw.size()).compare(raw, Qt::CaseInsensitive) == 0
                    && (lt + 1 + raw.size() >= n || !isAsciiLetter(text.at(lt + 1 + raw.size())))) {
                    const qsizetype close = text.indexOf(rawEnds[r], end, Qt::CaseInsensitive);
                    end = close < 0 ? n : close;
                }
            }
        }
        // Tags that follow each other without text between are one piece of code.
        if (codeStart >= 0 && lt > textStart) {
            code(codeStart, textStart);
            codeStart = -1;
        }
        if (codeStart < 0)
            codeStart = lt;
        textStart = end;
        i = end;
    }
    // The rest after the last tag is text.
    if (codeStart >= 0)
        code(codeStart, textStart);
    if (!changed)
        return;
    out += view.sliced(copied);
    text = std::move(out);
}

// "'Document.pa3.Document.pa3'" and the like become "'document.pa3'", for the
// element kinds and numbers 0 to 150, in one pass.
void collapseDoubledReferences(QString &code)
{
    static const QString names[] = {
        QStringLiteral("Subjectx"), QStringLiteral("pa"), QStringLiteral("ia"), QStringLiteral("ai"),
        QStringLiteral("di"),       QStringLiteral("pu"), QStringLiteral("ps"), QStringLiteral("mc"),
        QStringLiteral("mr"),       QStringLiteral("sr"), QStringLiteral("rr")};
    static const QString start = QStringLiteral("'Document.");
    static const QString middle = QStringLiteral(".Document.");
    qsizetype at = code.indexOf(start);
    if (at < 0)
        return;
    QString out;
    out.reserve(code.size());
    qsizetype copied = 0;
    while (at >= 0) {
        qsizetype matchEnd = -1;
        QString reference;
        const qsizetype nameAt = at + start.size();
        for (const QString &name : names) {
            if (QStringView(code).mid(nameAt, name.size()) != name)
                continue;
            qsizetype d = nameAt + name.size();
            const qsizetype digitsAt = d;
            while (d < code.size() && code.at(d).isDigit() && code.at(d).unicode() < 128)
                ++d;
            const QStringView digits = QStringView(code).mid(digitsAt, d - digitsAt);
            if (digits.isEmpty() || digits.size() > 3 || (digits.size() > 1 && digits.at(0) == u'0')
                || digits.toInt() > 150)
                continue;
            const QString single = name + digits.toString();
            const QString tail = middle + single + u'\'';
            if (QStringView(code).mid(d, tail.size()) == tail) {
                matchEnd = d + tail.size();
                reference = QStringLiteral("'document.") + single + u'\'';
                break;
            }
        }
        if (matchEnd < 0) {
            at = code.indexOf(start, at + 1);
            continue;
        }
        out += QStringView(code).mid(copied, at - copied);
        out += reference;
        copied = matchEnd;
        at = code.indexOf(start, matchEnd);
    }
    out += QStringView(code).mid(copied);
    code = out;
}

// Every "_<n>_" with n from 1 to last, written in decimal, removed in one pass.
void removeKindCodes(QString &code, int last)
{
    qsizetype at = code.indexOf(u'_');
    if (at < 0)
        return;
    QString out;
    out.reserve(code.size());
    qsizetype copied = 0;
    const int maxDigits = QString::number(last).size();
    while (at >= 0) {
        qsizetype d = at + 1;
        while (d < code.size() && d - at - 1 <= maxDigits && code.at(d) >= u'0' && code.at(d) <= u'9')
            ++d;
        const QStringView digits = QStringView(code).mid(at + 1, d - at - 1);
        const bool canonical = !digits.isEmpty() && digits.size() <= maxDigits && digits.at(0) != u'0';
        if (canonical && d < code.size() && code.at(d) == u'_' && digits.toInt() <= last) {
            out += QStringView(code).mid(copied, at - copied);
            copied = d + 1;
            at = code.indexOf(u'_', d + 1);
        } else {
            at = code.indexOf(u'_', at + 1);
        }
    }
    out += QStringView(code).mid(copied);
    code = out;
}

// The code with its references to page elements as scripts name them.
std::optional<QString> scriptReferences(QStringView view)
{
    // Every rewrite below needs one of these: most tags hold none.
    if (!view.contains(u'.')
        || (!view.contains(u"ocument.") && !view.contains(u".subjectx") && !view.contains(u"t.home")))
        return std::nullopt;
    QString code = view.toString();
    code.replace(QStringLiteral("document."), QStringLiteral("Document."));
    code.replace(QStringLiteral(".subjectx"), QStringLiteral(".Subjectx"));
    code.replace(QStringLiteral("t.home"), QStringLiteral("t.HOME"));
    collapseDoubledReferences(code);
    code.replace(QStringLiteral("'Document.HOME.Document.HOME'"), QStringLiteral("'document.HOME'"));
    code.replace(QStringLiteral("'Document.HOMExPAGE.Document.HOMExPAGE'"),
                 QStringLiteral("'document.HOMExPAGE'"));
    code.replace(QStringLiteral("Document."), QStringLiteral("document."));
    return code;
}

// The website's own folder as a page's paths name it, relative to the install
// folder: "../" + name + "/" and "..\\" + name + "\\", for the name as the
// editor shows it and in lower case, each also as a page writes it ("Łódź"
// with character references), in the order they are removed.
struct SitePaths {
    QStringList patterns;
    qsizetype longest = 0;
    bool oneScan = true; // no name holds a dot or a slash (see removeSitePaths)

    explicit SitePaths(const QString &siteName)
    {
        QStringList forms{siteName, siteName.toLower()};
        for (const QString &form : QStringList(forms))
            forms << pageTextForm(form);
        forms.removeDuplicates();
        for (const QString &form : forms) {
            patterns << QStringLiteral("../") + form + u'/' << QStringLiteral("..\\") + form + u'\\';
            oneScan = oneScan && !form.contains(u'.') && !form.contains(u'/') && !form.contains(u'\\');
        }
        for (const QString &p : std::as_const(patterns))
            longest = std::max(longest, p.size());
    }
};

// Removes every pattern, one after the other, as QString::remove would. When
// no name holds a dot or a slash, no two places of the patterns overlap (each
// holds its two dots only at its start), so one pass takes all the places
// that the removals one after the other take, unless a removal brings text
// together into a new place: that needs two dots within a pattern's length
// of where text was removed, and then the removals run one after the other.
void removeSitePaths(QString &text, const SitePaths &paths)
{
    qsizetype at = indexOfPair(text, 0, u'.', u'.');
    if (at < 0)
        return;
    const auto oneAfterTheOther = [&] {
        for (const QString &p : paths.patterns)
            text.remove(p);
    };
    if (!paths.oneScan)
        return oneAfterTheOther();
    QString out;
    std::vector<qsizetype> joins; // where text was removed, in out
    qsizetype copied = 0;
    while (at >= 0) {
        qsizetype length = 0;
        for (const QString &p : paths.patterns) {
            if (QStringView(text).sliced(at).startsWith(p)) {
                length = p.size();
                break;
            }
        }
        if (length == 0) {
            at = indexOfPair(text, at + 1, u'.', u'.');
            continue;
        }
        if (joins.empty())
            out.reserve(text.size());
        out += QStringView(text).mid(copied, at - copied);
        joins.push_back(out.size());
        copied = at + length;
        at = indexOfPair(text, copied, u'.', u'.');
    }
    if (joins.empty())
        return;
    out += QStringView(text).sliced(copied);
    for (const qsizetype join : joins) {
        for (qsizetype q = std::max<qsizetype>(0, join - paths.longest + 1); q <= join; ++q) {
            if (out.at(q) == u'.' && q + 1 < out.size() && out.at(q + 1) == u'.')
                return oneAfterTheOther();
        }
    }
    text = std::move(out);
}

void installPaths(QString &text, const SitePaths &paths)
{
    // The install folder always holds ":\\" (no other letter folds to either).
    if (indexOfPair(text, 0, u':', u'\\') >= 0)
        text.replace(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\"), QStringLiteral("..\\"),
                     Qt::CaseInsensitive);
    removeSitePaths(text, paths);
}

// "media\\audio\\", "media\\img\\" and "media\\video\\" with forward slashes, in
// one pass and in place (the patterns cannot overlap, and a slash starts none).
void mediaSlashes(QString &text)
{
    static const QString folder = QStringLiteral("media\\");
    static const QStringMatcher matcher(folder);
    for (qsizetype at = matcher.indexIn(text); at >= 0; at = matcher.indexIn(text, at + 1)) {
        const QStringView rest = QStringView(text).sliced(at + folder.size());
        for (const QStringView sub : {u"audio\\", u"img\\", u"video\\"}) {
            if (rest.startsWith(sub)) {
                QChar *data = text.data();
                data[at + folder.size() - 1] = u'/';
                data[at + folder.size() + sub.size() - 1] = u'/';
                at += folder.size() + sub.size() - 1;
                break;
            }
        }
    }
}

// Paragraphs to blocks: "<P ", "<P>" and "</P>", in either case, become DIV
// tags. One pass: each pattern holds "<" only at its start and the DIV tags
// begin no pattern, so no replacement makes or hides another.
void paragraphsToBlocks(QString &text)
{
    qsizetype at = text.indexOf(u'<');
    if (at < 0)
        return;
    QString out;
    qsizetype copied = 0;
    const qsizetype n = text.size();
    for (; at >= 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype p = at + 1;
        const bool closing = p < n && text.at(p) == u'/';
        if (closing)
            ++p;
        if (p + 1 >= n || (text.at(p) != u'P' && text.at(p) != u'p'))
            continue;
        const QChar after = text.at(p + 1);
        if (after != u'>' && (closing || after != u' '))
            continue;
        if (copied == 0)
            out.reserve(text.size() + text.size() / 32);
        out += QStringView(text).mid(copied, at - copied);
        out += closing ? QStringView(u"</DIV") : QStringView(u"<DIV");
        copied = p + 1;
        at = p;
    }
    if (copied == 0)
        return;
    out += QStringView(text).sliced(copied);
    text = std::move(out);
}

// Rewrites the double-quoted values of one attribute (href="..." or src="...").
template <typename Map>
void attributeValues(QString &text, const QString &attribute, Map map)
{
    const QString opening = attribute + QStringLiteral("=\"");
    const QStringMatcher matcher(opening);
    qsizetype at = matcher.indexIn(text);
    if (at < 0)
        return;
    // The text is copied only from the first value that changes.
    QString out;
    qsizetype copied = 0;
    while (at >= 0) {
        const qsizetype valueAt = at + opening.size();
        const qsizetype close = text.indexOf(u'"', valueAt);
        if (close < 0)
            break;
        const QString value = text.mid(valueAt, close - valueAt);
        const QString mapped = map(value);
        if (mapped != value) {
            if (copied == 0)
                out.reserve(text.size() + text.size() / 16);
            out += QStringView(text).mid(copied, valueAt - copied);
            out += mapped;
            copied = close;
        }
        at = matcher.indexIn(text, close + 1);
    }
    if (copied == 0)
        return;
    out += QStringView(text).mid(copied);
    text = out;
}

// Files of the copy have "-" for blanks; so must the pictures and media that pages load.
QString mediaValue(const QString &value)
{
    if (value.contains(u':'))
        return value;
    return QString(value).replace(u' ', u'-');
}

QString hiddenMarkerBlock(const QString &word)
{
    return QStringLiteral("<DIV style=\"Z-INDEX: 133; LEFT: -118px; WIDTH: 0px; POSITION: absolute; "
                          "TOP: -200px; HEIGHT: 16px\">\r\n"
                          "<DIV align=center><FONT face=Arial color=#000000 size=2>")
        + escapeHtmlText(word) + QStringLiteral("</FONT>\r\n</DIV></DIV>\r\n</BODY>\r\n");
}

QString exportPageKey(const QString &targetName)
{
    QString key = targetName;
    for (const char *code : {"ç", "§", "_2_", "_3_", "_0_", "_4_", "_x_", ".htm"})
        key.remove(QString::fromUtf8(code));
    return key;
}

// The number of a block file of the page, or -1 when the file belongs to
// another page whose name starts the same way ("Art" and "Articles").
int blockNumber(const QString &fileName, const QString &prefix)
{
    QString stem = fileName;
    stem.remove(QStringLiteral(".txt"));
    const qsizetype at = stem.indexOf(prefix);
    QString rest = stem.mid(at + prefix.size());
    if (rest.startsWith(QStringLiteral("_page-"))) {
        rest = rest.mid(6);
        const qsizetype underscore = rest.indexOf(u'_');
        if (underscore >= 0)
            rest = rest.mid(underscore + 1);
    } else if (rest.isEmpty() || !rest.at(0).isDigit()) {
        return -1;
    }
    bool ok = false;
    const int number = rest.toInt(&ok);
    if (!ok || number < -32768 || number > 32767)
        throw std::invalid_argument("The block number of " + fileName.toStdString() + " is not a number");
    return number;
}

} // namespace

ExportVariant ExportVariant::publishing(bool updateOnly)
{
    ExportVariant v;
    v.kind = ExportKind::Publishing;
    v.updateOnly = updateOnly;
    v.markerWord = publishingMarkerWord();
    // Protected and external pages lose their codes as their files do.
    v.searchFileCodes = {QStringLiteral("_4_"), QStringLiteral("_2_"), QStringLiteral("_0_"),
                         QStringLiteral("_3_")};
    return v;
}

ExportVariant ExportVariant::releaseFolder()
{
    ExportVariant v;
    v.kind = ExportKind::ReleaseFolder;
    v.markerWord = releaseMarkerWord();
    v.lastKindCode = 1000;
    v.pathsTwice = true;
    v.searchFileCodes = {QStringLiteral("_4_"), QStringLiteral("_2_"), QStringLiteral("_0_"),
                         QStringLiteral("_y_")};
    return v;
}

ExportVariant ExportVariant::cdImage()
{
    ExportVariant v;
    v.kind = ExportKind::CdImage;
    v.homeMarkerBlock = false;
    v.lastKindCode = 1000;
    v.popupCodeBeforeLinks = true;
    v.searchFileCodes = {QStringLiteral("_4_"), QStringLiteral("_2_"), QStringLiteral("_0_"),
                         QStringLiteral("_y_")};
    return v;
}

QString publishingMarkerWord()
{
    return setting(QStringLiteral("Publishing Marker Word"), QStringLiteral("MorvaneWeb"));
}

QString releaseMarkerWord()
{
    return setting(QStringLiteral("Release Marker Word"), QStringLiteral("Morvane"));
}

QString exportTargetName(const QString &sourceName, bool *isProtected)
{
    QString name = sourceName;
    name.replace(u' ', u'-');
    if (isProtected)
        *isProtected = name.startsWith(QStringLiteral("_0_"));
    if (name.size() >= 3 && name.at(0) == u'_' && name.at(2) == u'_')
        name.remove(0, 3);
    return name;
}

bool isExportPage(const QString &targetName)
{
    return targetName.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)
        || targetName.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

QString exportLinkValue(const QString &value)
{
    if (value.contains(QStringLiteral("mailto:")))
        return value;
    return exportTargetName(value);
}

// Access.js holds the coding functions itself: no page of a copy names an
// applet class, which no copy holds.
const QString kProtectedPageRedirectScript = QStringLiteral(
    "<SCRIPT language=javascript src=\"media/img/Access.js\"></SCRIPT>\r\n"
    "<script type=\"text/javascript\">\r\n"
    "function moveToAnchor() {\r\n"
    "var querystring = location.search.replace(\"?\", \"\");\r\n"
    "var user\r\n"
    "var pw\r\n"
    "var nomi = new Array();\r\n"
    "nomi = querystring.split(\"&\");\r\n"
    "for (i=0;i<nomi.length;i++) {\r\n"
    "if (i==0) {\r\n"
    "user = nomi[i].replace(\"user=\", \"\");\r\n"
    "}\r\n"
    "else if (i==1) {\r\n"
    "pw = nomi[i].replace(\"pw=\", \"\");}}\r\n"
    "if (user!='') {\r\n"
    "if (pw!='') {\r\n"
    "ChiamaAccesso2(user, pw)}\r\n"
    "else{\r\n"
    "document.location.href=\"index.htm\";}}\r\n"
    "else{\r\n"
    "document.location.href=\"index.htm\";}}\r\n"
    "window.onload=moveToAnchor;\r\n"
    "</script>");

// The login of the exported site: what the visitor types is coded with crypt
// and crypt2 and compared with the coded records; the protected page checks
// the codes it is given again. This program's own coding functions come
// first, after the data block: they replace those of an older copy of the
// script in the website, which would code differently from the records. The
// users' count is kept apart, since a search script on the same page sets a
// count of the same name; an error during the check is reported as such, and
// the page's own error handler is back once the check is done.
const QString kExportLoginScript = QStringLiteral("\r\n\r\nvar nContaAccesso = Conta;\r\n\r\n")
    + QString::fromLatin1(generated::kAccessCoding)
    + QStringLiteral(
    "function gestioneErrori1() {\r\n"
    "\talert(\"The login could not be checked. Please try again.\");\r\n"
    "}\r\n"
    "\r\n"
    "function ClickArea() {\r\n"
    "\tif (typeof inumClick == \"undefined\") inumClick = 0;\r\n"
    "\tif (typeof bClick == \"undefined\") bClick = false;\r\n"
    "\tinumClick = inumClick + 1;\r\n"
    "\tif (typeof crypt != \"function\" && inumClick > 1 && !bClick) {\r\n"
    "\t\tgestioneErrori1();\r\n"
    "\t} else {\r\n"
    "\t\tChiamaAccesso();\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "function ChiamaAccesso() {\r\n"
    "\tvar form = document.forms[\"form2\"];\r\n"
    "\tif (!form) return;\r\n"
    "\tvar user = String(form.elements[\"user\"].value).toLowerCase();\r\n"
    "\tvar pw = String(form.elements[\"pw\"].value).toLowerCase();\r\n"
    "\tfunction gestioneErrori() {\r\n"
    "\t\tgestioneErrori1();\r\n"
    "\t\tinumClick = 0;\r\n"
    "\t\treturn true;\r\n"
    "\t}\r\n"
    "\tvar erroreDiPrima = window.onerror;\r\n"
    "\twindow.onerror = gestioneErrori;\r\n"
    "\ttry {\r\n"
    "\t\tif (typeof crypt != \"function\") { gestioneErrori(); return; }\r\n"
    "\t\tvar sUser = crypt(user);\r\n"
    "\t\tvar sPw = crypt2(pw);\r\n"
    "\t\tbClick = true;\r\n"
    "\t\tfor (var i = 1; i <= nContaAccesso; i++) {\r\n"
    "\t\t\tif (sUser != \"\" && Utente[i] == sUser && Pw[i] == sPw) {\r\n"
    "\t\t\t\tdocument.location.href = decrypt(Link[i]) + \".htm?user=\" + Utente[i] + \"&pw=\" + "
    "Pw[i];\r\n"
    "\t\t\t\treturn;\r\n"
    "\t\t\t}\r\n"
    "\t\t}\r\n"
    "\t\tbClick = false;\r\n"
    "\t\talert(\"Have entered an invalid UserID name or Password. Please try again\");\r\n"
    "\t} catch (e) {\r\n"
    "\t\tbClick = false;\r\n"
    "\t\tgestioneErrori();\r\n"
    "\t} finally {\r\n"
    "\t\twindow.onerror = erroreDiPrima;\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "function ChiamaAccesso2(user, pw) {\r\n"
    "\tfor (var i = 1; i <= nContaAccesso; i++) {\r\n"
    "\t\tif (Utente[i] == user && Pw[i] == pw) return;\r\n"
    "\t}\r\n"
    "\tdocument.location.href = \"index.htm\";\r\n"
    "}");

QString exportPageText(const QString &source, const QString &targetName, bool isProtected,
                         const ExportVariant &variant, const ExportPageContext &context)
{
    QString text = source;
    // Home page marker.
    if (targetName == QStringLiteral("index.htm")) {
        text.replace(QStringLiteral("</body>"), QStringLiteral("</BODY>"));
        text.replace(QStringLiteral("</Body>"), QStringLiteral("</BODY>"));
        if (variant.homeMarkerBlock)
            text.replace(QStringLiteral("</BODY>"), hiddenMarkerBlock(variant.markerWord));
    }
    // A protected page checks the codes it was opened with.
    if (isProtected) {
        text.replace(QStringLiteral("</title>"), QStringLiteral("</TITLE>"));
        text.replace(QStringLiteral("</Title>"), QStringLiteral("</TITLE>"));
        text.replace(QStringLiteral("</TITLE>"),
                     QStringLiteral("</TITLE>") + kCrLf + kProtectedPageRedirectScript);
    }
    const SitePaths sitePaths(context.siteName);
    installPaths(text, sitePaths);
    mediaSlashes(text);
    rewriteOutsideText(text, scriptReferences);
    paragraphsToBlocks(text);
    if (variant.popupCodeBeforeLinks)
        rewriteOutsideText(text, [](QStringView code) -> std::optional<QString> {
            if (!code.contains(u"_x_"))
                return std::nullopt;
            return code.toString().remove(QStringLiteral("_x_"));
        });
    attributeValues(text, QStringLiteral("href"), exportLinkValue);
    attributeValues(text, QStringLiteral("src"), mediaValue);
    rewriteOutsideText(text, [&](QStringView view) -> std::optional<QString> {
        // Kind codes and "_x_" all hold an underscore.
        if (!view.contains(u'_'))
            return std::nullopt;
        QString code = view.toString();
        removeKindCodes(code, variant.lastKindCode);
        if (!variant.popupCodeBeforeLinks)
            code.remove(QStringLiteral("_x_"));
        return code;
    });
    if (variant.pathsTwice)
        installPaths(text, sitePaths);
    text = withGenericFontFamilies(text);
    if (variant.externalHtmlBlocks && !context.blockFiles.isEmpty()) {
        const QString prefix = QStringLiteral("External_HTML_") + exportPageKey(targetName);
        for (const QString &name : context.blockFiles) {
            if (!name.contains(prefix))
                continue;
            const int number = blockNumber(name, prefix);
            if (number < 0)
                continue;
            const QString block = externalHtmlForPage(
                externalHtmlFromFile(files::readAllBytes(context.siteFolder + QStringLiteral("media\\img\\") + name)));
            Expand_External_Html(text, block, qint16(number));
        }
    }
    return text;
}

} // namespace veld
