#include "websites/rename_website_pages.h"

#include "common/frm_progress.h"
#include "common/page_title.h"
#include "common/site_pass_check.h"
#include "editor/main_form.h"
#include "menus/menu_files.h"
#include "platform/files/ansi_text.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/surface/page_writer.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QProgressBar>
#include <QStringList>

namespace veld {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Template pages carry these where the site's name belongs; the editor may have
// broken their lines. Rows 7 and 16 repeat rows 2 and 12.
const QStringList &titlePhrases()
{
    static const QStringList phrases = {
        QStringLiteral("Title of HOME PAGE"),
        QStringLiteral("Title of") + kCrLf + QStringLiteral(" HOME PAGE"),
        QStringLiteral("Title of") + kCrLf + QStringLiteral("HOME PAGE"),
        QStringLiteral("Title of HOME") + kCrLf + QStringLiteral(" PAGE"),
        QStringLiteral("Title") + kCrLf + QStringLiteral(" of HOME PAGE"),
        QStringLiteral("Title ") + kCrLf + QStringLiteral("of HOME PAGE"),
        QStringLiteral("Title of") + kCrLf + QStringLiteral(" HOME PAGE"),
        QStringLiteral("Title of ") + kCrLf + QStringLiteral("HOME PAGE"),
        QStringLiteral("Title of HOME ") + kCrLf + QStringLiteral("PAGE"),
        QStringLiteral("Title") + kCrLf + QStringLiteral(" of PORTAL"),
        QStringLiteral("Title ") + kCrLf + QStringLiteral("of PORTAL"),
        QStringLiteral("Title of") + kCrLf + QStringLiteral(" PORTAL"),
        QStringLiteral("Title of ") + kCrLf + QStringLiteral("PORTAL"),
        QStringLiteral("Title of PORTAL"),
        QStringLiteral("Title of") + kCrLf + QStringLiteral("PORTAL"),
        QStringLiteral("Title of") + kCrLf + QStringLiteral(" PORTAL"),
        QStringLiteral("of Portal"),
        QStringLiteral("of") + kCrLf + QStringLiteral(" Portal"),
        QStringLiteral("of ") + kCrLf + QStringLiteral("Portal"),
        QStringLiteral("of ") + kCrLf + QStringLiteral("Web Site"),
        QStringLiteral("of") + kCrLf + QStringLiteral(" Web Site"),
        QStringLiteral("of Web") + kCrLf + QStringLiteral(" Site"),
        QStringLiteral("of Web ") + kCrLf + QStringLiteral("Site"),
    };
    return phrases;
}

// Quotes the value of every unquoted background attribute. The value ends
// where an unquoted attribute value ends (a blank, a line end or the tag's
// ">"), so the attributes after it in the same tag stay as they are.
QString quoteBackgrounds(const QString &text)
{
    static const QString key = QStringLiteral("background=");
    if (!text.contains(key))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + 1)) {
        const qsizetype start = at + key.size();
        if (start >= text.size())
            break;
        const QChar first = text.at(start);
        if (first == QLatin1Char('"') || first == QLatin1Char('\''))
            continue;
        qsizetype end = start;
        while (end < text.size()) {
            const QChar c = text.at(end);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
                || c == QLatin1Char('\n') || c == QLatin1Char('>'))
                break;
            ++end;
        }
        if (end == start)
            continue;
        out += QStringView(text).mid(done, start - done);
        out += QLatin1Char('"');
        out += QStringView(text).mid(start, end - start);
        out += QLatin1Char('"');
        done = end;
    }
    out += QStringView(text).mid(done);
    return out;
}

void normaliseTitleTags(QString &text)
{
    text.replace(QStringLiteral("<Title>"), QStringLiteral("<title>"));
    text.replace(QStringLiteral("<TITLE>"), QStringLiteral("<title>"));
    text.replace(QStringLiteral("</Title>"), QStringLiteral("</title>"));
    text.replace(QStringLiteral("</TITLE>"), QStringLiteral("</title>"));
    text.replace(QStringLiteral("<Head>"), QStringLiteral("<head>"));
    text.replace(QStringLiteral("<HEAD>"), QStringLiteral("<head>"));
}

bool keepsItsTitle(const QString &fileName)
{
    return fileName.contains(QStringLiteral("_card.htm"))
        || fileName == QStringLiteral("_\u00E7menu.htm") || fileName.contains(QStringLiteral("_y_"));
}

void setTitle(QString &text, const QString &fileName, const QString &newName)
{
    if (keepsItsTitle(fileName))
        return;
    const QString pageName = renamePageName(fileName);
    const QString open = QStringLiteral("<title>");
    const QString close = QStringLiteral("</title>");
    const QString pageTitle = open + pageTextForm(newName + QStringLiteral(" - ") + pageName) + close;
    if (!text.contains(open) && !text.contains(close)) {
        const QString head = QStringLiteral("<head>");
        const qsizetype at = text.indexOf(head);
        // A page without a head has no place for a title.
        if (at >= 0)
            text.insert(at + head.size(), pageTitle);
        return;
    }
    text.replace(QStringLiteral("<title>index</title>"),
                 open + pageTextForm(newName + QStringLiteral(" - Home Page")) + close);
    text.replace(QStringLiteral("<title>MODELLO</title>"), pageTitle);
}

void advanceProgress()
{
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    if (bar->value() != bar->maximum())
        bar->setValue(bar->value() + 1);
}

QString withoutTrailingBackslash(QString folder)
{
    while (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

} // namespace

QString Replace_Title_Placeholders(const QString &text, const QString &newName,
                                   const QString &oldName)
{
    QString out = text;
    for (const QString &phrase : titlePhrases())
        out.replace(phrase, newName);

    // The old name where the editor broke the line at one of its blanks.
    for (qsizetype i = oldName.indexOf(QLatin1Char(' ')); i >= 0;
         i = oldName.indexOf(QLatin1Char(' '), i + 1)) {
        const QString rest = oldName.mid(i + 1);
        out = replaceWholeName(out, oldName.left(i + 1) + kCrLf + rest, newName);
        out = replaceWholeName(out, oldName.left(i) + kCrLf + QLatin1Char(' ') + rest, newName);
    }
    return out;
}

QString renamePageName(const QString &fileName)
{
    QString name = fileName;
    for (const char *part : {"\u00A7_2_", "\u00A7_1_", "\u00A7_4_", "_2_", "_0_", "_1_", "_4_", ".htm"})
        name.remove(QString::fromUtf8(part));
    return name;
}

bool renamePageText(QString &text, const QString &fileName, const QString &oldName,
                      const QString &newName)
{
    // Pages hold the names as the page writer stores them ("Łódź" as references).
    const QString oldText = pageTextForm(oldName);
    const QString newText = pageTextForm(newName);
    if (!containsWholeName(text, oldText))
        return false;
    QString out = text;
    normaliseTitleTags(out);
    out = quoteBackgrounds(out);
    // The old name goes first, so a new name that holds the old one as a word
    // is not replaced a second time inside the titles set below.
    out = replaceWholeName(out, oldText, newText);
    setTitle(out, fileName, newName);
    text = Replace_Title_Placeholders(out, newText, oldText);
    return true;
}

void Rename_Website_Pages(const QString &folder, const QString &oldName, const QString &newName)
{
    const QString base = withoutTrailingBackslash(folder) + QLatin1Char('\\');
    const QStringList names = files::list(base, files::ListKind::PlainFiles);
    // Every page is read, renamed and checked first; a page that cannot be
    // read or replaced keeps the old name and is listed; the others go in
    // together.
    SkippedPages skipped;
    files::StagedFiles staged;
    for (const QString &name : names) {
        const QString path = base + name;
        if (isPageFileName(name)) {
            QString text;
            if (!skipped.readText(path, text))
                continue;
            if (!renamePageText(text, name, oldName, newName) || !skipped.canReplace(path))
                continue;
            QByteArray bytes;
            try {
                bytes = files::encodeAnsiWhole(text + kCrLf, path);
            } catch (const FileError &e) {
                skipped.add(e);
                continue;
            }
            if (hasMainForm())
                mainForm().Testo = text;
            staged.write(path, bytes);
            advanceProgress();
        } else if (name.endsWith(QStringLiteral(".VANT"), Qt::CaseInsensitive)) {
            // The new website starts unpublished.
            staged.remove(path);
        }
    }
    staged.commit();
    skipped.tell(QStringLiteral("These pages of the new Website keep the old name, because they could not be changed:"));
}

namespace {

QString renamedMenuSettings(const QString &text, const QString &oldName, const QString &newName)
{
    // Captions and links hold names as script text, the button pictures' paths
    // with references; each value stands on a line of its own.
    QStringList lines = text.split(kCrLf);
    for (QString &line : lines) {
        line = line.startsWith(QStringLiteral("sPicLocal"))
            ? replaceWholeName(line, surface::withReferencesOutsideCodePage(oldName), surface::withReferencesOutsideCodePage(newName))
            : replaceWholeName(line, menuTextForFile(oldName), menuTextForFile(newName));
    }
    return lines.join(kCrLf);
}

} // namespace

void renameMenuSettings(const QString &folder, const QString &oldName, const QString &newName)
{
    const QString path = withoutTrailingBackslash(folder) + QStringLiteral("\\media\\img\\reference.js");
    if (!files::fileExists(path))
        return;
    const QString text = files::readAllText(path);
    files::writeText(path, renamedMenuSettings(text, oldName, newName));
}

} // namespace veld
