/*
 * Maps published page names to their editing twins on disk, loads a twin into the main form's
 * editing surface, and saves the surface's document back. A load resolves the twin through
 * resolvePageFile, records the page kind from pageKindOf and shows the name in status panel 4.
 * Each load and save first disables the toolbar.
 */
#include "editor/page_files.h"

#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/page_save.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

namespace veld {

QString pageKindOf(const QString &name)
{
    // The codes are tried in this order, so "_0_a_4_.htm" gives "_4_".
    for (const char *code : {"_4_", "_y_", "_2_", "_0_"}) {
        if (name.contains(QLatin1String(code)))
            return QString::fromLatin1(code);
    }
    return {};
}

QString resolvePageFile(const QString &path_perc, const QString &nome_file)
{
    // Order of candidates: "§" + name, then "ç" + name, then "§_1_" to "§_9_". For "index.htm"
    // with only "çindex.htm" present, the answer is path_perc + "çindex.htm".
    QStringList candidates{path_perc + QStringLiteral("§") + nome_file,
                           path_perc + QStringLiteral("ç") + nome_file};
    for (int d = 1; d <= 9; ++d)
        candidates << path_perc + QStringLiteral("§_") + QString::number(d) + QStringLiteral("_") + nome_file;
    for (const QString &candidate : candidates) {
        if (!files::fileExists(candidate))
            continue;
        QString resolved = candidate;
        // The test covers the whole path, folder included.
        if (!resolved.contains(QStringLiteral(".htm")))
            resolved += QStringLiteral(".htm");
        return resolved;
    }
    return {};
}

bool Carica_Modello(const QString &path_perc, const QString &nome_file)
{
    MainForm &form = mainForm();
    form.Disable_Toolbar();

    const QString resolved = resolvePageFile(path_perc, nome_file);
    // A twin marked "§_x_" has the popup width and height cleared before it loads.
    if (resolved.contains(QStringLiteral("§_x_"))) {
        form.PLarghezzaPop.clear();
        form.PAltezzaPop.clear();
    }

    const quint32 code = form.DHTMLEdit1->LoadDocument(resolved, false);
    if (code != surface_error::Ok) {
        // The program stays open: the open page and the user's work are kept.
        MsgBox(QStringLiteral("Error occurred while downloading the document: ") + LoadFailureText(code)
                   + QStringLiteral("."),
               mb::Critical | mb::OKOnly);
    }

    const QString kind = pageKindOf(nome_file);
    // A name with no kind code keeps the earlier page's kind.
    if (!kind.isEmpty())
        form.sTipoPagina = kind;
    // A copy, because the status call takes a non-const reference and nome_file is const.
    QString shown = nome_file;
    Show_Page_Name_In_Status(shown);
    return code == surface_error::Ok;
}

namespace {

void reportSaveFailure(quint32 code)
{
    MsgBox(QStringLiteral("Error occurred in the saving of the page: ") + SaveFailureText(code)
               + QStringLiteral("."),
           mb::Critical | mb::OKOnly);
}

} // namespace

bool Save_Document_As(const QString &path)
{
    MainForm &form = mainForm();
    form.Disable_Toolbar();
    if (path.isEmpty())
        return false;
    const quint32 code = form.DHTMLEdit1->SaveDocument(path, false);
    if (code != surface_error::Ok) {
        reportSaveFailure(code);
        return false;
    }
    return true;
}

bool Save_Document(bool ask)
{
    MainForm &form = mainForm();
    form.Disable_Toolbar();
    EditingSurface *surface = form.DHTMLEdit1;
    if (ask) {
        // The user chose the file: a failure is told; a closed dialog is not one.
        const quint32 code = surface->SaveDocument(QString(), true);
        // A closed dialog answers false with no message.
        if (code != surface_error::Ok && code != surface_error::Cancelled)
            reportSaveFailure(code);
        return code == surface_error::Ok;
    }
    const QString path = surface->CurrentDocumentPath();
    if (path.isEmpty())
        return false;
    return surface->SaveDocument(path, false) == surface_error::Ok;
}

int Save_Before_Continue()
{
    // The save's own result is dropped.
    Salvataggio_Doc_Cor();
    return 2;
}

QString Leggi_Nome_Doc_Cor()
{
    const QString path = mainForm().DHTMLEdit1->CurrentDocumentPath();
    if (sPercorsoSito.isEmpty())
        return {};
    // Only the first match is cut out, and the text before it stays. For example,
    // "C:\W\S\çindex.htm" with folder "c:\w\s\" gives "çindex.htm".
    const int at = path.indexOf(sPercorsoSito, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return path.left(at) + path.mid(at + sPercorsoSito.size());
}

void Show_Page_Name_In_Status(QString &nomeFile)
{
    const QString panel = pageStatusText(nomeFile);
    if (hasMainForm())
        mainForm().StatusBar1->setPanelText(4, panel);
}

} // namespace veld
