#include "services/search_engine.h"

#include "common/frm_progress.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "editor/command_wiring.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "elements/text_inserts.h"
#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"
#include "services/frm_html.h"
#include "services/frm_paypal.h"
#include "services/script_data_block.h"

#include <QAction>
#include <QProgressBar>
#include <QSet>

namespace veld {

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
        const qsizetype semi = text[i] == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (semi > i + 1 && semi - i <= 10) {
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

// The words of one run become entries of the page (each word once per page).
void indexRun(const QString &run, const QString &pageName, QSet<QString> &seen, int &count, QString &entries)
{
    const QString cleaned = cleanRun(decodeReferences(run));
    if (cleaned.isEmpty())
        return;
    QString context = cleaned.toLower();
    context.replace(u'\r', u' ');
    context.replace(u'\n', u' ');
    for (const QString &piece : context.split(u' ', Qt::SkipEmptyParts)) {
        const QString word = piece.trimmed();
        if (word.size() < 3 || seen.contains(word))
            continue;
        seen.insert(word);
        ++count;
        const QString n = QString::number(count);
        // Appended piece by piece: the index grows without copies of its pieces.
        entries.append(u"\r\n\r\nChiave [").append(n).append(u"] = \"").append(scriptValue(word));
        entries.append(u"\"\r\nDescr [").append(n).append(u"] = \"");
        entries.append(scriptValue(searchEntryDescription(context, word)));
        entries.append(u"\"\r\nPerc [").append(n).append(u"] = \"").append(scriptValue(pageName)).append(u'"');
    }
}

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
    if (context.size() <= 50)
        return context;
    const qsizetype at = context.indexOf(word); // 0-based
    const qsizetype length = word.size();
    if (at < 0 || context.size() <= at + length) // the word ends the context
        return context.right(length + 30) + QStringLiteral("...");
    const QString tail = context.mid(at + length + 1);
    if (tail.size() > 30)
        return word + u' ' + tail.left(30) + QStringLiteral("...");
    return word + u' ' + tail;
}

bool indexSearchPage(const QString &pageText, const QString &pageName, int &count, QString &entries)
{
    QString text = pageText;
    for (const char *from : {"<Span", "<span"})
        text.replace(QString::fromLatin1(from), QStringLiteral("<SPAN"));
    for (const char *from : {"<font", "<Font"})
        text.replace(QString::fromLatin1(from), QStringLiteral("<FONT"));
    for (const char *from : {"<Body", "<body"})
        text.replace(QString::fromLatin1(from), QStringLiteral("<BODY"));
    for (const char *from : {"<Br>", "<br>"})
        text.replace(QString::fromLatin1(from), QStringLiteral("<BR>"));
    // Hand-written pages close their FONTs in any case.
    for (const char *from : {"</font>", "</Font>"})
        text.replace(QString::fromLatin1(from), QStringLiteral("</FONT>"));
    const qsizetype body = text.indexOf(QStringLiteral("<BODY"));
    if (body < 0)
        return false;
    text = text.mid(body);

    QSet<QString> seen;
    qsizetype start = text.indexOf(QStringLiteral("<FONT"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QStringLiteral("</FONT>"), start);
        if (end < 0)
            return false;
        QString segment = text.mid(start, end - start);
        segment.remove(QStringLiteral("\r\n"));
        segment.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        segment.replace(QStringLiteral("<BR>"), QStringLiteral(" "));
        qsizetype gt = segment.indexOf(u'>');
        bool first = true;
        while (gt >= 0) {
            const qsizetype lt = segment.indexOf(u'<', gt + 1);
            if (lt < 0) {
                if (first)
                    indexRun(segment.mid(gt + 1), pageName, seen, count, entries);
                break;
            }
            indexRun(segment.mid(gt + 1, lt - gt - 1), pageName, seen, count, entries);
            first = false;
            gt = segment.indexOf(u'>', gt + 1);
        }
        start = text.indexOf(QStringLiteral("<FONT"), start + 1);
    }
    return true;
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
