/*
 * Finds the pages of the open website that no page links to and offers to link them. unlinkedPages
 * lists the folder's plain files and keeps the ones isLinkCandidate accepts in the main window's
 * lstLink. It asks a PageLinkIndex about each file and strips the kind codes from the unlinked
 * ones. offerPageLinks shows help and the dialog, then runs Go to Page when the dialog sets
 * bConferma. removeFtpLogs stands apart.
 */
#include "pages/unlinked_pages.h"

#include "common/help.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "pages/frm_page_no_link.h"
#include "pages/go_to_page.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

#include <QLabel>

namespace veld {

bool isLinkCandidate(const QString &name)
{
    // Rejections in order: the directory entries, names containing "Standard_Interface_card.htm"
    // or "vuota", any name holding ç or §, names ending in "class" or starting with "_0_", the
    // home page, and any name holding "thumbs.db" in any case. "_2_Gallery.htm" passes and
    // "Thumbs.db" fails; no extension is checked.
    if (name == u"." || name == u"..")
        return false;
    for (const char *part : {"Standard_Interface_card.htm", "vuota"})
        if (name.contains(QLatin1String(part)))
            return false;
    if (name.contains(u'\u00E7') || name.contains(u'\u00A7'))
        return false;
    if (name.endsWith(QLatin1String("class")) || name.startsWith(QLatin1String("_0_")))
        return false;
    if (name == u"\u00E7index.htm" || name == u"index.htm")
        return false;
    return !name.toLower().contains(QLatin1String("thumbs.db"));
}

void removeFtpLogs(const QString &siteFolder)
{
    const QString site = files::withBackslash(siteFolder);
    for (const char *log : {"WS_FTP.LOG", "media\\WS_FTP.LOG", "media\\img\\WS_FTP.LOG", "media\\audio\\WS_FTP.LOG",
                            "media\\video\\WS_FTP.LOG"}) {
        // Each log is tried on its own, so one that will not delete does not stop the rest.
        try {
            const QString path = site + QLatin1String(log);
            if (files::fileExists(path))
                files::deleteFile(path);
        } catch (const FileError &) {
            // An outside program's log that will not go is left where it is.
        }
    }
}

QStringList unlinkedPages()
{
    MainForm &f = mainForm();
    QStringList unlinked;
    // lstLink is cleared before it is filled and again before returning, so it is empty between
    // calls.
    f.lstLink.Clear();
    for (const QString &name : files::list(files::withBackslash(sPercorsoSito), files::ListKind::PlainFiles))
        if (isLinkCandidate(name))
            f.lstLink.AddItem(name);
    const PageLinkIndex links(sPercorsoSito, f.Titolo->text());
    for (const QString &name : f.lstLink.items()) {
        if (links.isLinked(name))
            continue;
        QString shown = name;
        // Every occurrence of each kind code is removed but the extension stays: "_4_Products.htm"
        // is shown as "Products.htm".
        for (const char *code : {"_y_", "_4_", "_2_", "_x_"})
            shown.remove(QLatin1String(code));
        unlinked << shown;
    }
    f.lstLink.Clear();
    return unlinked;
}

bool offerPageLinks(const QStringList &unlinked)
{
    // An empty list shows neither help nor dialog.
    if (unlinked.isEmpty())
        return false;
    Show_Help(sPercorsoCD + QStringLiteral("/_HELP/_6_Link Crea.htm"), QStringLiteral("Help - List of Pages to Link"),
              QStringLiteral("True"));
    // bConferma is reset so that only a confirmation in this dialog counts. The dialog is
    // destroyed at the end of the block, before Go_Videata_Click runs.
    bConferma = false;
    {
        frm_Page_No_Link dialog(&mainForm());
        for (const QString &name : unlinked)
            dialog.AddItem(name);
        ui().showModal(&dialog, QStringLiteral("frm_Page_No_Link"));
    }
    if (!bConferma)
        return false;
    Go_Videata_Click();
    return true;
}

} // namespace veld
