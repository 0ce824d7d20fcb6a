/*
 * Imports a web page from outside into the website under a new page name. It first finds a free
 * name, decodes the page's bytes and saves the open page. It then scans the tags for relative
 * references in src, background, style attributes, style blocks and style-sheet links. Each
 * referenced file is copied once into media\img through one StagedFiles change and its attribute
 * is pointed at the copy. The page text goes into the same change, which commits the page and its
 * files together or throws FileError with nothing added. Finally the page is loaded, a link is
 * offered and a node is added to the site tree.
 */
#include "links/external_page_import.h"

#include "common/choose_files.h"
#include "common/external_html.h"
#include "common/frm_progress.h"
#include "common/help.h"
#include "common/markup_escape.h"
#include "common/shared_state.h"
#include "common/site_pass_check.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "pages/frm_nuova_scheda.h"
#include "pages/page_commands.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QHash>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

namespace veld {

namespace {

// The name under which blankPage() copies the blank page into the website; every src that refers
// to a page is pointed at this file.
const QString kBlankPage = QStringLiteral("§_1_vuota.htm");

bool isAbsoluteReference(const QString &reference)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return reference.startsWith(u'/') || reference.startsWith(u'\\') || scheme.match(reference).hasMatch();
}

bool isPageReference(QString reference)
{
    // When there is no "?" or "#", indexOf gives -1 and left(-1) keeps the whole string;
    // "next.html?x=1" becomes "next.html" and counts as a page.
    reference = reference.left(reference.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
    return reference.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)
        || reference.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

QString decodeEntities(QString value)
{
    if (!value.contains(u'&'))
        return value;
    value.replace(QStringLiteral("&quot;"), QStringLiteral("\""), Qt::CaseInsensitive);
    value.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    value.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    // "&amp;" is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return value;
}

// A tag's attribute as it stands in the text: the value's span includes its quotes.
struct Attribute {
    QString name; // lower case
    QString value;
    // The span stays -1 for an attribute without "="; otherwise it covers any quotes, so a
    // replacement must bring its own quotes, which quoted() supplies.
    qsizetype valueStart = -1;
    qsizetype valueEnd = -1;
};

struct Tag {
    QString name; // lower case
    QList<Attribute> attributes;
    qsizetype end = 0; // just after ">"
    QString attribute(const QString &n) const
    {
        // The first attribute of that name wins; an absent attribute gives an empty string.
        for (const Attribute &a : attributes)
            if (a.name == n)
                return a.value;
        return {};
    }
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Reads the start tag at text[at] == '<' followed by a letter.
Tag readTag(const QString &text, qsizetype at)
{
    Tag tag;
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    // The tag name ends at a blank, ">" or "/", so "<br/>" gives the name "br".
    while (i < n && !isSpace(text[i]) && text[i] != u'>' && text[i] != u'/')
        ++i;
    tag.name = text.mid(at + 1, i - at - 1).toLower();
    while (i < n) {
        // Slashes between attributes are skipped as separators, so "<img src=a />" ends cleanly.
        while (i < n && (isSpace(text[i]) || text[i] == u'/'))
            ++i;
        if (i >= n || text[i] == u'>')
            break;
        const qsizetype nameStart = i;
        while (i < n && !isSpace(text[i]) && text[i] != u'=' && text[i] != u'>' && text[i] != u'/')
            ++i;
        Attribute a;
        a.name = text.mid(nameStart, i - nameStart).toLower();
        while (i < n && isSpace(text[i]))
            ++i;
        if (i < n && text[i] == u'=') {
            ++i;
            while (i < n && isSpace(text[i]))
                ++i;
            a.valueStart = i;
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i];
                const qsizetype close = text.indexOf(quote, i + 1);
                // A quote that is never closed makes the value run to the end of the text.
                i = close < 0 ? n : close + 1;
                a.value = text.mid(a.valueStart + 1, (close < 0 ? n : close) - a.valueStart - 1);
            } else {
                // An unquoted value runs to a blank or ">" only, so a slash stays in it:
                // src=a/b.png gives "a/b.png".
                while (i < n && !isSpace(text[i]) && text[i] != u'>')
                    ++i;
                a.value = text.mid(a.valueStart, i - a.valueStart);
            }
            a.valueEnd = i;
            a.value = decodeEntities(a.value);
        }
        tag.attributes.append(a);
    }
    // When the text ends before ">", end is the text's size, so the scan loop stops there.
    tag.end = i < n ? i + 1 : n;
    return tag;
}

// One replacement of the range [start, end). Edits are appended as the scan moves forward and do
// not overlap, which the final assembly relies on.
struct Edit {
    qsizetype start;
    qsizetype end;
    QString with;
};

// The UTF-8 byte order mark.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// A style sheet's text: UTF-8 where its bytes are, else the code page.
QString styleText(const QByteArray &bytes)
{
    // The mark is removed before decoding, so it does not become a character at the start of the
    // text.
    const QByteArray body = bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    // A single byte that is not valid UTF-8 sends the whole file to decodeAnsi instead.
    return utf8.hasError() ? files::decodeAnsi(bytes) : text;
}

// The copy's bytes. The importing page may declare another code page than the
// sheet was written for: letters outside ASCII go out as UTF-8 behind its byte
// order mark, which every browser reads before anything else.
QByteArray styleBytes(const QString &css)
{
    QString withoutMark = css;
    // A leading U+FEFF is dropped here, so the mark added below never appears twice.
    if (withoutMark.startsWith(QChar(0xFEFF)))
        withoutMark.remove(0, 1);
    const QByteArray utf8 = withoutMark.toUtf8();
    // A sheet that is pure ASCII is written without a mark.
    for (const char c : utf8)
        if (uchar(c) >= 0x80)
            return kUtf8Mark + utf8;
    return utf8;
}

// Every copy is staged in one change of the website, which the import puts in
// place whole or not at all: a referenced file that cannot be read is left out
// (listed in failed), one that cannot be written (a full disk) stops the import
// with its FileError.
class Importer {
public:
    Importer(const QString &sourceFolder, const QString &siteFolder, files::StagedFiles &change)
        : m_root(files::withBackslash(sourceFolder)), m_site(files::withBackslash(siteFolder)),
          m_img(m_site + QStringLiteral("media\\img\\")), m_change(change)
    {
    }

    QStringList failed;

    // The website name of the copy of a referenced file; "" when it could not be made.
    QString copyOf(const QString &reference, const QString &base, bool styleSheet = false)
    {
        // An unusable reference is listed in failed and keeps its original text.
        const QString source = importReferenceSource(reference, base, m_root);
        if (source.isEmpty()) {
            failed.append(reference);
            return {};
        }
        const QString key = source.toLower();
        // Sources are keyed in lower case, so a file referenced twice, even spelled differently in
        // case, is copied once and both references get the same name.
        if (const auto known = m_copies.constFind(key); known != m_copies.cend())
            return *known;
        // The name is reserved before reading; when the read fails it is released below, so a
        // later file can use it.
        const QString name = freeName(importCleanName(files::fileNameOf(source)));
        QByteArray bytes;
        try {
            bytes = files::readAllBytes(source);
        } catch (const FileError &) {
            m_taken.remove(name.toLower());
            failed.append(reference);
            return {};
        }
        if (styleSheet) {
            // The sheet's own references follow their copies beside it.
            m_copies.insert(key, name);
            // The sheet's references are resolved from the sheet's own folder and written with no
            // prefix, since their copies sit beside it in media\img.
            bytes = styleBytes(rewriteStyle(styleText(bytes), files::parentOf(source), QString()));
        }
        m_change.makeFolder(m_img);
        // The write is only staged; a FileError here propagates out of the import.
        m_change.write(m_img + name, bytes);
        m_copies.insert(key, name);
        return name;
    }

    QString blankPage()
    {
        // The blank page is read and staged once per import; when the read fails every call
        // returns an empty string and no edit is made.
        if (!m_blankCopied) {
            QByteArray bytes;
            try {
                bytes = files::readAllBytes(Vantomar_System + QStringLiteral("vuota.htm"));
            } catch (const FileError &) {
                return {};
            }
            m_change.write(m_site + kBlankPage, bytes);
            m_blankCopied = true;
        }
        return m_site + kBlankPage;
    }

    // The full path of a copy in the website; used for src, background and style-sheet links,
    // while style text uses the relative "media/img/" prefix.
    QString sitePicture(const QString &name) const { return m_img + name; }

    // url(...) references of style text; prefix goes before each copy's name.
    QString rewriteStyle(const QString &css, const QString &base, const QString &prefix)
    {
        // The optional opening quote must be matched by the same closing quote, and the value ends
        // at a quote or ")".
        static const QRegularExpression url(QStringLiteral("url\\(\\s*(['\"]?)([^'\")]*)\\1\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
        QString out;
        qsizetype from = 0;
        for (auto it = url.globalMatch(css); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString reference = decodeEntities(m.captured(2).trimmed());
            // Empty and absolute references are left as they stand in the output.
            if (reference.isEmpty() || isAbsoluteReference(reference))
                continue;
            const QString name = copyOf(reference, base);
            if (name.isEmpty())
                continue;
            out += QStringView(css).mid(from, m.capturedStart() - from);
            // Example: url('bg one.png') with prefix "media/img/" is copied as "bg-one.png" and
            // becomes url("media/img/bg-one.png"); the name is percent-encoded.
            out += QStringLiteral("url(\"") + prefix + QString::fromLatin1(QUrl::toPercentEncoding(name))
                + QStringLiteral("\")");
            from = m.capturedEnd();
        }
        // With nothing replaced the original string comes back unchanged, so callers can detect a
        // change by comparing it.
        if (from == 0)
            return css;
        out += QStringView(css).mid(from);
        return out;
    }

private:
    QString freeName(const QString &cleaned)
    {
        QString name = cleaned;
        const qsizetype dot = cleaned.lastIndexOf(u'.');
        // Only a dot after the first character starts an extension, so ".htaccess" is all stem.
        const QString stem = dot > 0 ? cleaned.left(dot) : cleaned;
        const QString extension = dot > 0 ? cleaned.mid(dot) : QString();
        // The number grows until the name is neither reserved in this import nor already on disk:
        // with "logo.png" taken the name becomes "logo-1.png", then "logo-2.png".
        for (int n = 1; m_taken.contains(name.toLower()) || files::exists(m_img + name); ++n)
            name = stem + QStringLiteral("-") + QString::number(n) + extension;
        m_taken.insert(name.toLower());
        return name;
    }

    QString m_root;
    QString m_site;
    QString m_img;
    QHash<QString, QString> m_copies; // source (lower case) -> name in media\img
    QSet<QString> m_taken;
    bool m_blankCopied = false;
    files::StagedFiles &m_change;
};

QString quoted(const QString &value)
{
    return QStringLiteral("\"") + escapeHtmlAttribute(value) + QStringLiteral("\"");
}

} // namespace

QString importReferenceSource(const QString &reference, const QString &base, const QString &root)
{
    QString r = reference.trimmed();
    // Results are full paths inside root, or an empty string for empty, absolute, outside or
    // missing files.
    if (r.isEmpty() || isAbsoluteReference(r))
        return {};
    r = r.left(r.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
    // Percent escapes are decoded after the query is cut, so "a%20b.png" names the file "a b.png".
    r = QUrl::fromPercentEncoding(r.toUtf8());
    r.replace(u'\\', u'/');
    const QString rootFolder = files::withBackslash(root);
    const QString baseFolder = files::withBackslash(base);
    // The base folder must lie inside root; otherwise nothing is resolved.
    if (!baseFolder.startsWith(rootFolder, Qt::CaseInsensitive))
        return {};
    // Example: root "C:\src", base "C:\src\pages" and reference "../img/a.png" start at [pages],
    // drop it for "..", and end at "C:\src\img\a.png".
    QStringList segments = baseFolder.mid(rootFolder.size()).split(u'\\', Qt::SkipEmptyParts);
    for (const QString &segment : r.split(u'/')) {
        if (segment.isEmpty() || segment == QStringLiteral("."))
            continue;
        if (segment == QStringLiteral("..")) {
            // A ".." with no segment left would climb above root, so the reference is refused.
            if (segments.isEmpty())
                return {}; // above the page's folder tree
            segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    const QString path = rootFolder + segments.join(u'\\');
    // A reference that resolves to root itself, or to a file that does not exist, gives nothing.
    if (segments.isEmpty() || !files::fileExists(path))
        return {};
    // A link inside the tree may lead out of it.
    const QString inside = files::linkTargetWithin(path, rootFolder);
    if (inside.isEmpty())
        return {};
    return rootFolder + inside;
}

QString importCleanName(const QString &fileName)
{
    QString name = fileName;
    // "%20" is replaced before the character pass, so the "%" does not become a separate dash:
    // "my%20photo#1.png" becomes "my-photo-1.png".
    name.replace(QStringLiteral("%20"), QStringLiteral("-"));
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || QStringLiteral(" \\/:*?\"<>|#%&'").contains(c))
            c = u'-';
    }
    return name;
}

ImportResult importPageReferences(const QString &text, const QString &sourceFolder,
                                    const QString &siteFolder, const std::function<void(int, int)> &progress,
                                    files::StagedFiles *change)
{
    files::StagedFiles own;
    // Without a caller's change the import stages into its own and commits it at the end; with
    // one, committing is left to the caller.
    Importer importer(sourceFolder, siteFolder, change ? *change : own);
    const QString base = files::withBackslash(sourceFolder);
    QList<Edit> edits;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(u'<', i);
        // A "<" that is the last character cannot start a tag, so the scan ends.
        if (lt < 0 || lt + 1 >= n)
            break;
        // Comments are skipped whole, so references inside them are never imported; an unclosed
        // comment ends the scan.
        if (text.mid(lt, 4) == QStringLiteral("<!--")) {
            const qsizetype close = text.indexOf(QStringLiteral("-->"), lt + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        // End tags, "<!DOCTYPE" and a stray "<" move on by one character.
        if (!text[lt + 1].isLetter()) {
            i = lt + 1;
            continue;
        }
        const Tag tag = readTag(text, lt);
        for (const Attribute &a : tag.attributes) {
            // Attributes without a value, or with only blanks, are left alone.
            if (a.valueStart < 0 || a.value.trimmed().isEmpty())
                continue;
            const QString value = a.value.trimmed();
            QString with;
            if (a.name == QStringLiteral("style")) {
                // The raw value is rewritten, not the trimmed one, so only url() parts change and
                // the surrounding blanks stay.
                const QString style = importer.rewriteStyle(a.value, base, QStringLiteral("media/img/"));
                if (style != a.value)
                    with = style;
            } else if (isAbsoluteReference(value)) {
                continue;
            } else if (a.name == QStringLiteral("src") || a.name == QStringLiteral("background")) {
                // A src that points to a page gets the blank page; a background that points to a
                // page is left as it is.
                if (isPageReference(value)) {
                    if (a.name == QStringLiteral("src"))
                        with = importer.blankPage();
                } else if (const QString name = importer.copyOf(value, base); !name.isEmpty()) {
                    with = importer.sitePicture(name);
                }
            } else if (a.name == QStringLiteral("href") && tag.name == QStringLiteral("link")
                       && tag.attribute(QStringLiteral("rel")).contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive)) {
                if (const QString name = importer.copyOf(value, base, true); !name.isEmpty())
                    with = importer.sitePicture(name);
            }
            if (!with.isEmpty())
                edits.append({a.valueStart, a.valueEnd, quoted(with)});
        }
        i = tag.end;
        // Style and script contents are skipped to their closing tag, so text inside them is never
        // read as tags; a missing closing tag runs the skip to the end of the text.
        if (tag.name == QStringLiteral("style") || tag.name == QStringLiteral("script")) {
            qsizetype close = text.indexOf(QStringLiteral("</") + tag.name, i, Qt::CaseInsensitive);
            if (close < 0)
                close = n;
            if (tag.name == QStringLiteral("style")) {
                const QString css = text.mid(i, close - i);
                const QString rewritten = importer.rewriteStyle(css, base, QStringLiteral("media/img/"));
                if (rewritten != css)
                    edits.append({i, close, rewritten});
            }
            i = close;
        }
        // Progress is counted in characters of the page text.
        if (progress)
            progress(int(i), int(n));
    }

    ImportResult result;
    result.failed = importer.failed;
    result.failed.removeDuplicates();
    qsizetype from = 0;
    // Gaps between edits are copied unchanged, which works only because edits are in text order.
    for (const Edit &e : edits) {
        result.text += QStringView(text).mid(from, e.start - from);
        result.text += e.with;
        from = e.end;
    }
    result.text += QStringView(text).mid(from);
    if (!change)
        own.commit();
    return result;
}

QString importPageText(const QByteArray &bytes)
{
    bool ascii = true;
    // A page of pure ASCII goes straight to decodeAnsi.
    for (const char b : bytes) {
        if (uchar(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        // Any byte at or above 0x80 makes the page try UTF-8 first; an invalid sequence falls back
        // to decodeAnsi.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return files::decodeAnsi(bytes);
}

QString importStoredText(const QString &text)
{
    // Letters outside the code page: references in markup, escapes in scripts
    // and style sheets, where references mean nothing.
    QString stored = externalHtmlForPage(text);
    static const QRegularExpression utf8(QStringLiteral("(charset\\s*=\\s*[\"']?)utf-?8"), QRegularExpression::CaseInsensitiveOption);
    // Only the charset value is swapped; group 1 keeps "charset=" and any quote, so
    // charset="UTF-8" becomes charset="windows-1252".
    return stored.replace(utf8, QStringLiteral("\\1windows-1252"));
}

QString importPageName(const QString &fileName, bool *cancelled)
{
    QString candidate = fileName;
    bool gaveUp = false;
    for (;;) {
        // The rename dialog appears only when the candidate already exists in the site folder.
        if (files::exists(sPercorsoSito + candidate)) {
            Frm_Nuova_Scheda dialog(&mainForm());
            dialog.setWindowTitle(QStringLiteral("Rename Page"));
            Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Info Argumen.htm"), QStringLiteral("Help - Rename Page"),
                      QStringLiteral("True"));
            // bConferma is cleared first, so closing the dialog without confirming counts as a
            // cancel.
            bConferma = false;
            ui().showModal(&dialog, QStringLiteral("Frm_Nuova_Scheda"));
            if (bConferma)
                candidate = sRisultato + QStringLiteral(".htm");
            else
                gaveUp = true;
        }
        // A name kept after a cancelled rename is not marked twice.
        if (!(gaveUp && candidate.startsWith(QStringLiteral("§_y_"))))
            candidate = QStringLiteral("§_y_") + candidate;
        // A marked name that is still taken goes round again and asks once more; a cancel stops
        // the loop.
        if (gaveUp || !files::exists(sPercorsoSito + candidate))
            break;
    }
    if (!candidate.contains(QStringLiteral(".htm")))
        candidate += QStringLiteral(".htm");
    if (cancelled)
        *cancelled = gaveUp;
    // A cancelled rename never lets the import overwrite a page.
    if (files::exists(sPercorsoSito + candidate))
        return {};
    return candidate;
}

void mnu_web_esterna_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Ins Extern.htm"), QStringLiteral("Help - External Web Page"),
              QStringLiteral("True"));
    CommonDialog &dialog = CommonDialog1();
    const QString graphic = QStringLiteral("C:\\Vantomar_Folder\\Vantomar Graphic");
    dialog.InitDir = files::folderExists(graphic) ? graphic : kDocumentiFolder;
    dialog.DialogTitle = QStringLiteral("Select External Web Page");
    dialog.FileName.clear();
    dialog.Filter = QStringLiteral("Web Page(*.htm;*.html)|*.htm;*.html");
    dialog.ShowOpen();
    const QString chosen = dialog.FileName;
    // Nothing chosen, or no website open, ends the command before anything is saved.
    if (chosen.isEmpty() || sPercorsoSito.isEmpty())
        return;
    // The page being edited is kept before another one is loaded.
    if (websitePageIsOpen() && !saveUntilDone())
        return;

    bool cancelled = false;
    // The name is settled before the page is read, so a refused name costs no reading.
    const QString pageName = importPageName(files::fileNameOf(chosen), &cancelled);
    if (pageName.isEmpty())
        return;
    QString text;
    try {
        text = importPageText(files::readAllBytes(chosen));
    } catch (const FileError &) {
        MsgBox(QStringLiteral("The page could not be read: ") + chosen, mb::OKOnly | mb::Exclamation);
        return;
    }

    // The page and the files it needs go into the website together or not at all.
    ImportResult imported;
    try {
        files::StagedFiles change;
        {
            // The progress window closes when this block ends, before the page itself is staged.
            ProgressWindowScope window;
            DoEvents();
            imported = importPageReferences(
                text, files::parentOf(chosen), sPercorsoSito,
                [&](int done, int total) {
                    // The maximum is at least 1, so an empty page still gives a valid bar.
                    window.bar()->setMaximum(qMax(total, 1));
                    window.bar()->setValue(qMin(done, total));
                    DoEvents();
                },
                &change);
        }
        change.writeText(sPercorsoSito + pageName, importStoredText(imported.text));
        // One commit puts the page and every copied file in place; a FileError from staging or
        // committing lands in the handler below, with nothing added.
        change.commit();
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be saved.\r\n") + e.path() + QStringLiteral(": ") + fileErrorCause(e)
                   + QStringLiteral("\r\nNothing of it was added to the website."),
               mb::OKOnly | mb::Exclamation);
        return;
    }
    // Files that could not be copied keep their original references in the page and are only
    // reported.
    if (!imported.failed.isEmpty())
        MsgBox(QStringLiteral("These files could not be copied into the website; the page still refers to them "
                              "as before:\r\n")
                   + imported.failed.join(QStringLiteral("\r\n")),
               mb::OKOnly | mb::Exclamation);

    // The first character of the page name is dropped to form the key used for loading the page
    // and for its tree node.
    const QString key = pageName.mid(1);
    Carica_Modello(sPercorsoSito, key);
    mainForm().setSurfaceVisible(true);
    // After a cancelled rename the page is still imported under its marked name, but no link to it
    // is offered.
    if (!cancelled)
        offerNewPageLink();
    bConferma = true;
    addNewPageNode(key, siteTreePageText(key));
}

} // namespace veld
