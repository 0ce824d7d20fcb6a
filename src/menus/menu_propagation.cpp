/*
 * Carries the cascade menu into the published page copies of the open website. isMenuPageCopy
 * decides which folder files count as copies. convertMenuInPass converts copies that a site-wide
 * pass holds in memory. Propagate_Menu_Conversion reads each copy from disk, converts it and
 * stages the result, so that one commit writes all of them or none. A copy whose conversion comes
 * out empty is rebuilt by loading its editing twin into the surface and saving it; the open page
 * is saved before that and loaded again at the end.
 */
#include "menus/menu_propagation.h"

#include "common/frm_progress.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "common/site_pass_check.h"
#include "editor/main_form.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "elements/repeated_elements.h"
#include "menus/menu_conversion.h"
#include "platform/files/ansi_text.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QProgressBar>
#include <QSet>

namespace veld {

namespace {

// Loads the twin, saves it (which writes a fresh published copy) and answers
// whether that worked. The page open before is loaded again by the caller.
bool republishFromTwin(const QString &name)
{
    MainForm &form = mainForm();
    const bool home = name.compare(QStringLiteral("index.htm"), Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("index"), Qt::CaseInsensitive) == 0;
    // The twin is the page's name with a prefix in the site folder: "ç" for the home page
    // (index.htm or a bare index, any case), "§" for every other page. For example, about.htm has
    // the twin §about.htm.
    const QString twin = sPercorsoSito + (home ? QStringLiteral("ç") : QStringLiteral("§")) + name;
    if (!files::fileExists(twin) || form.DHTMLEdit1->LoadDocument(twin) != surface_error::Ok)
        return false;
    // The save writes the published copy again from the loaded twin. Its answer is the whole
    // result, and the surface is left on the twin.
    return saveUntilDone();
}

} // namespace

bool isMenuPageCopy(const QString &name)
{
    if (!isPageFileName(name))
        return false;
    // The three model pages are left out by exact name, ignoring case.
    for (const char *model : {"_§_1_card.htm", "_çmenu.htm", "_§_2_card.htm"})
        if (name.compare(QString::fromUtf8(model), Qt::CaseInsensitive) == 0)
            return false;
    // These name checks, and the prefix checks below, are case-sensitive.
    if (name.contains(QStringLiteral("_y_")) || name.contains(QStringLiteral("_x_")))
        return false;
    // Files starting with _§, § or ç are twins or prefixed files and never count as menu copies.
    return !name.startsWith(QStringLiteral("_§")) && !name.startsWith(QStringLiteral("§"))
        && !name.startsWith(QStringLiteral("ç"));
}

QStringList convertMenuInPass(SitePass &pass, bool bMuovi)
{
    // Reads the font style from the site's current settings.
    return convertMenuInPass(pass, bMuovi, menuFontStyle(sPercorsoSito));
}

QStringList convertMenuInPass(SitePass &pass, bool bMuovi, const QString &fontStyle)
{
    QStringList empty;
    for (SitePage &page : pass.pages()) {
        // The open page's copy is written again by its save after the pass.
        if (page.current || !isMenuPageCopy(page.name))
            continue;
        const QString converted = convertMenuPlaceholder(page.text, fontStyle, bMuovi);
        // An empty result is only listed and the page is left alone, so the caller can rebuild it
        // from its twin. An unchanged result leaves changed unset, so the pass does not rewrite
        // that page.
        if (converted.isEmpty()) {
            empty << page.name;
        } else if (converted != page.text) {
            page.text = converted;
            page.changed = true;
        }
    }
    return empty;
}

QStringList Propagate_Menu_Conversion(bool bMuovi, const QStringList &only)
{
    MainForm &form = mainForm();
    ProgressWindowScope progress;
    QProgressBar *bar = progress.bar();
    // The loop adds one step per folder file and stops at 100 of the 200, so the bar never fills
    // during the pass.
    bar->setMaximum(200);
    bar->setValue(1);
    // The list is refreshed so that it reflects the folder as it is now.
    form.FilList.setPath(files::withBackslash(sPercorsoSito));
    form.FilList.Refresh();
    DoEvents();

    const QString fontStyle = menuFontStyle(sPercorsoSito);
    // Kept so the surface can go back to this page after twin loads have moved it away.
    const QString openPage = form.DHTMLEdit1->CurrentDocumentPath();
    bool openPageSaved = false;
    bool surfaceMoved = false;
    QStringList written;
    // Each copy is checked first; one that cannot be read, replaced or made
    // again is left out and listed. The converted copies go in all or none.
    SkippedPages skipped;
    const QString notAgain = QStringLiteral("it holds no menu placeholder and could not be made again from its editing page");
    files::StagedFiles staged;
    QString failure;
    // An empty only means every copy; otherwise the set gives fast lookups by name.
    const QSet<QString> onlySet(only.cbegin(), only.cend());
    try {
        for (const QString &name : form.FilList.files()) {
            bar->setValue(qMin(bar->value() + 1, 100));
            if (!isMenuPageCopy(name) || (!only.isEmpty() && !onlySet.contains(name)))
                continue;
            const QString path = sPercorsoSito + name;
            QString converted;
            try {
                // A copy that skipped reports it cannot replace is passed over without being read.
                if (!skipped.canReplace(path))
                    continue;
                converted = convertMenuPlaceholder(files::readAllText(path), fontStyle, bMuovi);
                if (converted.isEmpty()) {
                    // Nothing is lost when the surface leaves the open page.
                    if (!openPageSaved && !openPage.isEmpty()) {
                        if (!saveUntilDone()) {
                            skipped.add(path, QStringLiteral("the open page could not be saved first"));
                            continue;
                        }
                        openPageSaved = true;
                    }
                    // Set before the twin load, so the open page is reloaded even when that load
                    // fails.
                    surfaceMoved = true;
                    if (!republishFromTwin(name)) {
                        skipped.add(path, notAgain);
                        continue;
                    }
                    converted = convertMenuPlaceholder(files::readAllText(path), fontStyle, bMuovi);
                }
            } catch (const FileError &e) {
                skipped.add(e);
                continue;
            }
            // A copy that is still empty after its rebuild is dropped without being listed.
            if (converted.isEmpty())
                continue;
            // A text that already ends its last line gets no second line end.
            staged.write(path, files::encodeAnsiWhole(converted, path)
                                   + (converted.endsWith(QStringLiteral("\r\n")) ? "" : "\r\n"));
            written << name;
        }
        // Nothing reaches disk before this commit. A FileError from staging or from the commit
        // leaves every copy unwritten.
        staged.commit();
    } catch (const FileError &e) {
        failure = files::failureReason(e);
    }
    // Only needed when a twin load moved the surface away.
    if (surfaceMoved && !openPage.isEmpty()) {
        form.DHTMLEdit1->LoadDocument(openPage);
        QString shown = Leggi_Nome_Doc_Cor().mid(1);
        Show_Page_Name_In_Status(shown);
    }
    progress.close();
    if (!failure.isEmpty()) {
        // Called for a few copies after the menu went in, only those stayed as they were.
        if (only.isEmpty())
            MsgBox(QStringLiteral("The menu could not be put on the pages: ") + failure
                       + QStringLiteral("\r\nNothing was changed."),
                   mb::OKOnly | mb::Exclamation);
        else
            MsgBox(QStringLiteral("The menu could not be put on these pages: ") + failure + QStringLiteral("\r\n")
                       + only.join(QStringLiteral("\r\n"))
                       + QStringLiteral("\r\nThey were left as they were; the other pages have the menu."),
                   mb::OKOnly | mb::Exclamation);
        // After a failure no copy was written, so the staged copies are returned along with the
        // skipped ones.
        return skipped.names() + written;
    }
    skipped.tell(QStringLiteral("The menu could not be put on these pages:"));
    // On success, only the skipped copies are reported to the user and returned.
    return skipped.names();
}

} // namespace veld
