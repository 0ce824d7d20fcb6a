/*
 * Adds a login area to the page open in the editor. mnu_login_Click saves the page so that its
 * file holds the current edits, then reads that file. prepareLoginPage normalises the title end
 * tag and puts a script block loading the website's Access.js right after it, and
 * copyAccessScripts gives the website its own Access.js if it has none. writeLoginPage writes the
 * text back, reloads it into the editing surface and waits, pastes the login form at the end of
 * the body, and saves again. The website folder comes from sPercorsoSito and the shipped script
 * from Vantomar_System.
 */
#include "services/protected_pages.h"

#include "common/frm_progress.h"
#include "common/help.h"
#include "common/shared_state.h"
#include "common/text_pos.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "elements/positioned_elements.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/surface/page_writer.h"
#include "platform/ui/ui_services.h"
#include "services/access_file.h"
#include "services/frm_accesso.h"
#include "services/frm_man_area.h"

#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

namespace veld {

using namespace veld::txt;

// clang-format off
const QString kTxtAreaAccesso = QString::fromUtf8(
    R"(<DIV align=left><DIV style="Z-INDEX: 3201; LEFT: -8px; WIDTH: 207px; POSITION: absolute; TOP: 451px; HEIGHT: 86px">)" "\r\n"
    R"(<FORM id=form2 name=form2 onkeydown=k=(document.all)?event.keyCode:event.which;if(k==13)ClickArea();>)" "\r\n"
    R"(<P align=center><FONT color=#000000 face=Arial size=2>userID:</FONT><INPUT name=user size=9 )" "\r\n"
    R"(style="FONT: 10pt verdana, arial, helvetica">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<FONT color=#000000 face=Arial )" "\r\n"
    R"(size=2>password:</FONT><INPUT name=pw size=9 style="FONT: 10pt verdana, arial, helvetica" type=password>&nbsp;<INPUT )" "\r\n"
    R"(onclick=ClickArea() size=19 style="WIDTH: 38px; HEIGHT: 22px" type=button value=GO></P></FORM></DIV></DIV>)" "\r\n"
    R"(<DIV align=center><DIV style="Z-INDEX: 3201; LEFT: -8px; WIDTH: 207px; POSITION: absolute; TOP: 430px; HEIGHT: 16px">)" "\r\n"
    R"(<P align=center><FONT color=#000000 face=Arial size=2>Reserved Area</FONT></P></DIV></DIV>)" "\r\n");
// clang-format on

QString loginAreaHtml()
{
    // Each broken line of the template ends with a blank or a tag end, so dropping the CR LF pairs
    // joins the lines without running attributes together.
    return Replace(kTxtAreaAccesso, QStringLiteral("\r\n"), QString());
}

QString loginScriptBlock(const QString &siteFolder)
{
    // The site folder is joined straight to a backslash path, so it must end with its separator:
    // "X:\Site\" gives "X:\Site\media\img\Access.js".
    return QStringLiteral("\r\n<SCRIPT language=javascript src=\"") + siteFolder
        + QStringLiteral("media\\img\\Access.js\"></SCRIPT><SCRIPT>\r\n"
                         "var inumClick;\r\ninumClick=0;\r\nvar bClick;\r\nbClick=false;\r\n</SCRIPT>\r\n");
}

QString prepareLoginPage(const QString &pageText, const QString &siteFolder)
{
    QString testo = Replace(pageText, QStringLiteral("</Title>"), QStringLiteral("</title>"));
    testo = Replace(testo, QStringLiteral("</TITLE>"), QStringLiteral("</title>"));
    // A page that already has a login area or loads Access.js comes back only normalised, so
    // repeating the command never adds a second script block.
    if (testo.contains(kLoginAreaMark) || testo.contains(QStringLiteral("media\\img\\Access.js")))
        return testo;
    const int at = InStr(testo, QStringLiteral("</title>"));
    // A page with no "</title>" gets no script block, yet the caller still writes it and pastes
    // the login area.
    if (at == 0)
        return testo;
    // Positions count from 1, and 0 means missing, as the check above shows. With "</title>" at
    // 10, its ">" is at 17: Left keeps characters 1 to 17 and Mid resumes at 18, so the block sits
    // right after the tag.
    const int end = at + 7;
    return Left(testo, end) + loginScriptBlock(siteFolder) + Mid(testo, end + 1);
}

bool copyAccessScripts(const QString &siteFolder)
{
    const QString target = access::accessFilePath(siteFolder);
    // An existing site copy is left untouched, so the records it holds are never replaced by the
    // shipped file.
    if (files::fileExists(target))
        return true;
    const QString source = Vantomar_System + QStringLiteral("media\\JavaScript\\Access.js");
    // Without the shipped file nothing is copied and no message is shown.
    if (!files::fileExists(source))
        return false;
    try {
        // The site's copy will hold passwords: the owner's only from the start.
        files::copyFile(source, target);
        QFile::setPermissions(drives::toHostPath(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ReadUser | QFileDevice::WriteUser);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The login script could not be copied into the website: ")
                   + e.description(),
               mb::OKOnly | mb::Critical);
        return false;
    }
    return true;
}

bool isProtectedPageOpen()
{
    // Both sides are uppercased, so the folder is removed whatever its case: "X:\Site\§_0_a.htm"
    // becomes "§_0_A.HTM" and counts as protected.
    const QString name = Replace(mainForm().DHTMLEdit1->CurrentDocumentPath().toUpper(),
                                 sPercorsoSito.toUpper(), QString());
    return name.startsWith(QStringLiteral("§_0_"));
}

namespace {

// Loads the page file again and runs events until the surface has it.
bool reloadAndWait(const QString &path)
{
    EditingSurface *surface = mainForm().DHTMLEdit1;
    QEventLoop loop;
    bool complete = false;
    // Connected before LoadDocument, since the surface may report completion during that call; in
    // that case the flag skips the wait.
    const auto connection = QObject::connect(surface, &EditingSurface::DocumentComplete, &loop, [&] {
        complete = true;
        loop.quit();
    });
    const quint32 failure = surface->LoadDocument(path);
    if (failure == 0 && !complete) {
        // The timer belongs to the loop, so a load that never completes ends the wait after 30
        // seconds, and the function then answers false.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Dropped before the function returns, because the handler refers to locals of this call.
    QObject::disconnect(connection);
    return failure == 0 && complete;
}

void raiseProgress(int steps)
{
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    // Capped at 100; writeLoginPage's steps of 51 and 49 fill the bar exactly.
    bar->setValue(qMin(100, bar->value() + steps));
}

} // namespace

bool writeLoginPage(const QString &testo)
{
    const QString path = mainForm().DHTMLEdit1->CurrentDocumentPath();
    // A page another program changed or removed meanwhile is asked about first.
    if (!openPageFileMayBeWritten())
        return false;
    frmProgress::instance()->ProgressBar1->setValue(0);
    frmProgress::instance()->show();
    // Lets the progress window paint before the write blocks.
    DoEvents();
    raiseProgress(51);
    bool written = true;
    try {
        // The script block names the website's folder, whose letters the page
        // file holds as references.
        files::writeText(path, surface::withReferencesOutsideCodePage(testo));
    } catch (const FileError &e) {
        written = false;
        // The progress window goes before the message is shown, so it cannot cover the message.
        frmProgress::unload();
        MsgBox(QStringLiteral("The page could not be written: ") + e.description(),
               mb::OKOnly | mb::Critical);
    }
    if (!written)
        return false;
    // The file changed under the surface. It is reloaded so that the paste and the save below work
    // on the text just written.
    if (!reloadAndWait(path)) {
        frmProgress::unload();
        MsgBox(QStringLiteral("The page could not be loaded again."), mb::OKOnly | mb::Critical);
        return false;
    }
    raiseProgress(49);
    // prepareLoginPage returns a page that already holds the mark unchanged, so the login area is
    // not pasted twice.
    if (!testo.contains(kLoginAreaMark))
        Paste_At_Body_End(loginAreaHtml());
    frmProgress::unload();
    DoEvents();
    // This save writes the pasted area into the file, and its answer is the function's answer.
    return saveUntilDone();
}

void mnu_login_Click()
{
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_4_Ins Reserv.htm"),
              QStringLiteral("Help - Password-Protected Page"), QStringLiteral("True"));
    // The help window opens even when no page is open.
    if (!requireOpenPage())
        return;
    if (MsgBox(QStringLiteral("Would you like to insert a Login Area?"), mb::YesNo | mb::Question)
        != mb::Yes)
        return;
    if (isProtectedPageOpen()) {
        MsgBox(kNoLoginInProtectedPage, mb::OKOnly | mb::Exclamation);
        return;
    }
    // Saved first so that the file read below holds the current edits; a refused or failed save
    // stops the command here.
    if (!saveUntilDone())
        return;
    const QString path = mainForm().DHTMLEdit1->CurrentDocumentPath();
    QString testo;
    try {
        testo = files::readAllText(path);
    } catch (const FileError &e) {
        MsgBox(QStringLiteral("The page could not be read: ") + e.description(),
               mb::OKOnly | mb::Critical);
        return;
    }
    testo = prepareLoginPage(testo, sPercorsoSito);
    // Its answer is not checked: the page is written whether or not the website got its Access.js.
    copyAccessScripts(sPercorsoSito);
    writeLoginPage(testo);
}

void Connect_Protected_Commands(MainForm &form)
{
    // The main form keeps the template, and newProtectedPage points at the same command as the
    // menu item.
    form.txtAreaAccesso = kTxtAreaAccesso;
    QObject::connect(form.mnu_login, &QAction::triggered, &form, [] { mnu_login_Click(); });
    QObject::connect(form.mnu_nuova_area_riservata, &QAction::triggered, &form,
                     [] { mnu_nuova_area_riservata_Click(); });
    QObject::connect(form.mnu_management_area, &QAction::triggered, &form,
                     [] { mnu_management_area_Click(); });
    form.newProtectedPage = [] { mnu_nuova_area_riservata_Click(); };
}

} // namespace veld
