#include "pages/page_groups.h"

#include "common/help.h"
#include "common/page_title.h"
#include "common/site_pass_check.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_publish.h"
#include "editor/page_save.h"
#include "pages/go_to_page.h"
#include "pages/group_insertion.h"
#include "pages/page_creation.h"
#include "pages/site_tree.h"
#include "platform/files/file_error.h"
#include "platform/files/replace_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QLabel>

namespace veld {

// The arrow's picture names its source before its name: the published copy
// keeps a linked picture from its source on, and the hover scripts need the name.
const QString kTagButDex = QStringLiteral(
    "<A href=\"Successiva.htm\" id=f_dex target=_parent\r\n"
    "onmouseout=\"document.FRECCIAxDEX.src='media/img/f_dex.gif'\"\r\n"
    "onmouseover=\"document.FRECCIAxDEX.src='media/img/f_dex_on.gif'\"><IMG\r\n"
    "style=\"Z-INDEX: 1010; LEFT: 744px; WIDTH: 30px; POSITION: absolute; TOP: 554px; HEIGHT: 12px\"\r\n"
    "border=0 src=\"media/img/f_dex.gif\" name=FRECCIAxDEX></A>");

const QString kTagButSin = QStringLiteral(
    "<A href=\"Precedente.htm\" id=f_sin target=_parent\r\n"
    "onmouseout=\"document.FRECCIAxSINISTRA.src='media/img/f_sin.gif'\"\r\n"
    "onmouseover=\"document.FRECCIAxSINISTRA.src='media/img/f_sin_on.gif'\"><IMG\r\n"
    "style=\"Z-INDEX: 1010; LEFT: 709px; WIDTH: 30px; POSITION: absolute; TOP: 554px; HEIGHT: 12px\"\r\n"
    "border=0 src=\"media/img/f_sin.gif\" name=FRECCIAxSINISTRA></A>");

namespace {

const QString kPageWord = QStringLiteral("_page");

void pasteAtBodyEnd(const QString &snippet)
{
    TextRange range = mainForm().DHTMLEdit1->DOM().body().createTextRange();
    range.collapse(false);
    range.select();
    range.pasteHTML(snippet);
}

// The number at the start of text after leading blanks, as the old runtime's
// Val read it: digits up to the first other character; 0 when none.
int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qsizetype end = i;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    bool ok = false;
    const int n = text.mid(i, end - i).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QList<PageFileBytes> pageFileBytes(const QString &twin)
{
    QList<PageFileBytes> files;
    for (const QString &path : {twin, publishedPathOf(twin)}) {
        PageFileBytes file{path, {}, false};
        try {
            if (files::fileExists(path)) {
                file.bytes = files::readAllBytes(path);
                file.existed = true;
            }
        } catch (const FileError &) {
        }
        files << file;
    }
    return files;
}

void takeBackAddedPage(const QString &newTwin, const QString &firstTwin, const QList<PageFileBytes> &firstPage)
{
    MainForm &form = mainForm();
    QStringList notBack;
    // The new page goes first: its room lets the first page's files come back.
    for (const QString &path : {newTwin, publishedPathOf(newTwin)}) {
        try {
            if (files::fileExists(path))
                files::deleteFile(path);
        } catch (const FileError &e) {
            notBack << path + QStringLiteral(": ") + fileErrorCause(e);
        }
    }
    // The room of files replaced during the command comes back first.
    files::waitForReplacedFiles();
    for (const PageFileBytes &file : firstPage) {
        try {
            if (file.existed && !files::fileHolds(file.path, file.bytes))
                files::writeAllBytes(file.path, file.bytes);
        } catch (const FileError &e) {
            notBack << file.path + QStringLiteral(": ") + fileErrorCause(e);
        }
    }
    form.DHTMLEdit1->LoadDocument(firstTwin);
    DoEvents();
    MsgBox(notBack.isEmpty() ? QStringLiteral("The page was not added: the website was left as it was.")
                             : QStringLiteral("The page was not added, and these files could not be put back as they "
                                              "were:\r\n")
                                   + notBack.join(QStringLiteral("\r\n")),
           mb::OKOnly | mb::Exclamation);
}

QString strip_tutto(const QString &nome)
{
    const QString base = strip_estensione(nome);
    const qsizetype at = base.indexOf(kPageWord, 4);
    return at < 0 ? base : base.left(at);
}

int Verifica_flag_numero(const QString &nome)
{
    const qsizetype at = nome.lastIndexOf(kPageWord);
    if (at < 0)
        return 1;
    const QString rest = nome.mid(at + kPageWord.size());
    if (!rest.contains(QLatin1Char('_')))
        return 1;
    return leadingNumber(rest);
}

QString followOnPageName(const QString &nomefile, int nc)
{
    return strip_tutto(nomefile) + kPageWord + QLatin1Char(' ') + QString::number(nc + 1)
        + QStringLiteral("_.htm");
}

void Insert_Dex()
{
    pasteAtBodyEnd(mainForm().TAG_BUT_DEX);
}

void Insert_Sin()
{
    pasteAtBodyEnd(mainForm().TAG_BUT_SIN);
}

QString Gestione_Agg_Pag(const QString &nomefile, int nc, GroupAdd how)
{
    MainForm &form = mainForm();
    if (!saveUntilDone())
        return {};
    const QString arrowId = QStringLiteral("f_dex");
    try {
        if (!form.DHTMLEdit1->DOM().getElementById(arrowId).isNull()) {
            if (how == GroupAdd::Insert)
                return insertGroupPage(nomefile, nc);
            MsgBox(QStringLiteral("It's not possible to add another page inside a group."),
                   mb::OKOnly);
            return {};
        }
    } catch (...) {
        // A document that cannot be asked has no arrow.
    }
    const QString newName = followOnPageName(nomefile, nc);
    // The model copy replaces its target: a page of that name must not be lost.
    try {
        if (files::exists(sPercorsoSito + newName)) {
            MsgBox(QStringLiteral("The name for the new page is already in use!"), mb::OKOnly);
            return {};
        }
    } catch (const FileError &) {
    }
    try {
        Insert_Dex();
        HtmlElement arrow = form.DHTMLEdit1->DOM().getElementById(arrowId);
        if (!arrow.isNull())
            arrow.setHref(sPercorsoSito + newName);
    } catch (...) {
    }
    NUOVA_VIDEATA(false, newName, false, false);
    if (bConferma) {
        form.sPendingPrevArrow = nomefile;
        QString made = newName;
        made.remove(QLatin1Char('?'));
        return made;
    }
    // Nothing made: the page comes back from its file, without the pasted arrow.
    form.DHTMLEdit1->LoadDocument(sPercorsoSito + nomefile);
    bConferma = true;
    return {};
}

void Add_Group_Page(bool skipQuestion)
{
    MainForm &form = mainForm();
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Pag ADD.htm"), QStringLiteral("Help - Add Page"),
              QStringLiteral("True"));
    if (!skipQuestion
        && MsgBox(QStringLiteral("Would you like to add a page ?"), mb::YesNoCancel) != mb::Yes)
        return;
    const QString name = Leggi_Nome_Doc_Cor();
    if (name.contains(QStringLiteral("_4_Subject"))) {
        MsgBox(QStringLiteral("Rename the page before to add a page"), mb::OKOnly);
        return;
    }
    const int nc = Verifica_flag_numero(name);
    if (nc < 1) {
        // The page stays open and the program goes on: only this command ends.
        MsgBox(QStringLiteral("Error in the reading of the current page!"), mb::OKOnly);
        return;
    }
    // The command changes the open page (its arrow) and makes the new page: it
    // is done whole or the website is put back as it was, so the open page's
    // two files are kept as they stand once it is saved.
    if (!saveUntilDone())
        return;
    const QString firstTwin = sPercorsoSito + name;
    const QList<PageFileBytes> firstPage = pageFileBytes(firstTwin);
    QString result = Gestione_Agg_Pag(name, nc);
    if (result.isEmpty())
        return;
    try {
        Set_Page_Title(sPercorsoSito + result, mainForm().Titolo->text());
    } catch (const FileError &) {
        // The page's creation wrote the same title and told why it could not;
        // the new page is shown as it is.
    }
    try {
        if (!result.toUpper().contains(QStringLiteral(".HTM")))
            result += QStringLiteral(".htm");
        if (form.DHTMLEdit1->LoadDocument(sPercorsoSito + result) != 0)
            throw FileError(FileError::FileNotFound, sPercorsoSito + result);
        const int code4 = result.indexOf(QStringLiteral("_4_"));
        const int code2 = result.indexOf(QStringLiteral("_2_"));
        if (code4 == 0 || code4 == 1)
            form.sTipoPagina = QStringLiteral("_4_");
        else if (result.contains(QStringLiteral("_y_")))
            form.sTipoPagina = QStringLiteral("_y_");
        else if (code2 == 0 || code2 == 1)
            form.sTipoPagina = QStringLiteral("_2_");
        else if (result.contains(QStringLiteral("_0_")))
            form.sTipoPagina = QStringLiteral("_0_");
        Show_Page_Name_In_Status(result);
        // The new page with its arrow back, saved as both its files: a save that
        // fails (a full disk, told by the save) takes the whole command back. A
        // page that may not be written (a read-only model's copy, told above)
        // stays as it was made.
        DoEvents();
        if (!files::isReadOnly(sPercorsoSito + result) && !Salvataggio_Doc_Cor()) {
            takeBackAddedPage(sPercorsoSito + result, firstTwin, firstPage);
            return;
        }
        Reload_Site_Tree();
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The new page could not be opened: ") + e.description()
                   + QStringLiteral("\r\nThe home page is shown instead."),
               mb::OKOnly | mb::Exclamation);
        form.DHTMLEdit1->LoadDocument(sPercorsoSito + QStringLiteral("çindex.htm"));
        form.StatusBar1->setPanelText(4, QStringLiteral("index.htm"));
    }
}

void Add_Pag_Click()
{
    Add_Group_Page(false);
}

} // namespace veld
