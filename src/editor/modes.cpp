/*
 * Switches the main window between Create mode, where the editing surface shows a marker-prefixed
 * working copy of a page, and Browse mode, where a browser view shows the published copy.
 * highlightMode paints the mode into the "highlighted" property of the pEdit and pBrowse boxes and
 * sets the form's bModoEdit and bModoBrowse flags; browseModeOn and createModeOn read that
 * property. Going to Browse saves first, rebuilds the search files and then navigates. Going to
 * Create takes a page name from the browser's location before leaving it. The browser view's
 * events hand some links to the desktop, load local files into the editor, follow a change of
 * website and label the page.
 */
#include "editor/modes.h"

#include "common/desktop_handoff.h"

#include "common/frm_progress.h"
#include "common/page_title.h"
#include "common/shared_state.h"
#include "editor/command_tables.h"
#include "editor/main_form.h"
#include "editor/menu_state.h"
#include "editor/page_files.h"
#include "editor/page_save.h"
#include "platform/browser/web_browser.h"
#include "platform/files/win_files.h"
#include "platform/shell/shell.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>

namespace veld {

namespace {

// Dynamic property name that paint writes on the mode boxes; it is the state that browseModeOn and
// createModeOn read.
const char *const kHighlighted = "highlighted";
// While the editor holds this page, NavigateComplete2 does not make lblPagina visible.
const QString kInfoTemplate = Vantomar_Tools + QStringLiteral("info\\template.htm");
// What the hidden browser view shows when a website has no blank page.
const QString kBlankAddress = QStringLiteral("about:blank");

void paint(QLabel *box, QLabel *label, bool highlighted)
{
    box->setProperty(kHighlighted, highlighted);
    // Raised and white with a bold red caption, or flat in the button colour.
    box->setFrameStyle(highlighted ? (QFrame::Panel | QFrame::Raised) : (QFrame::Box | QFrame::Plain));
    box->setLineWidth(1);
    const QColor face = QPalette().color(QPalette::Button);
    const QColor back = highlighted ? QColor(Qt::white) : face;
    const QColor text = highlighted ? QColor(Qt::red) : QColor(Qt::black);
    for (QLabel *w : {box, label}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, text);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    // The label also gets its colours through a style sheet, which takes precedence over the
    // palette for this widget.
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }")
                             .arg(back.name(), text.name()));
    QFont f = label->font();
    f.setBold(highlighted);
    label->setFont(f);
}

void enableModeButtons(MainForm &form, bool enabled)
{
    for (QLabel *w : {form.pEdit, form.lblEdit, form.pBrowse, form.lblBrowse})
        w->setEnabled(enabled);
}

QString withoutMarkers(QString text)
{
    // Strips the working-copy markers that twinPageName adds, so "çpage.htm" becomes "page.htm".
    return text.remove(u'§').remove(u'ç');
}

// The blank page the hidden browser view rests on while the user edits.
QString blankPage()
{
    const QString page = sPercorsoSito + QStringLiteral("vuota.htm");
    try {
        // An empty site path, a missing vuota.htm or an exception from the file check all fall
        // back to about:blank.
        if (!sPercorsoSito.isEmpty() && files::fileExists(page))
            return page;
    } catch (...) {
    }
    return kBlankAddress;
}

// The menus of Create mode: File on, the editing menus on, Create ticked, the
// outside preview offered.
void createModeMenus(MainForm &form)
{
    form.Gestione_File->menuAction()->setEnabled(true);
    // menu_stato(true) also repaints Create mode as highlighted.
    form.menu_stato(true);
    form.Modo_edit->setChecked(true);
    form.Modo_Browse->setChecked(false);
    setButtonEnabled(form.Avvia_Browser, true);
}

// Back to Create mode after a switch to Browse that could not save the page.
void stayInCreateMode(MainForm &form)
{
    highlightMode(form, false);
    createModeMenus(form);
}

class ModeClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only mouse releases on the four mode widgets are consumed; every other event and widget
        // goes on to the default handling.
        if (event->type() != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        MainForm &form = mainForm();
        if (watched == form.pBrowse)
            pBrowse_Click();
        else if (watched == form.pEdit)
            pEdit_Click();
        else if (watched == form.lblBrowse)
            lblBrowse_Click();
        else if (watched == form.lblEdit)
            lblEdit_Click();
        else
            return QObject::eventFilter(watched, event);
        return true;
    }
};

} // namespace

// --- the rules ---------------------------------------------------------------------------

QString browseTarget(const QString &path, const QString &sitePath)
{
    // Every occurrence of sitePath is removed, the first remaining character (the marker) is
    // dropped and sitePath is put back: "C:\s\" with "C:\s\çabout.htm" gives "C:\s\about.htm".
    QString inSite = path;
    if (!sitePath.isEmpty())
        inSite.remove(sitePath);
    return sitePath + inSite.mid(1);
}

QString createModePageName(const QString &stringa, const QString &locationName,
                              const QString &panel4, const QString &tipoPagina)
{
    // Priority: an explicit name, then a location name containing "index" (any case) or "_", then
    // a status-bar name with ".htm" prefixed by the page kind, and last the location name even if
    // it is empty.
    if (!stringa.isEmpty())
        return stringa;
    if (!locationName.isEmpty()
        && (locationName.contains(QStringLiteral("index"), Qt::CaseInsensitive)
            || locationName.contains(u'_')))
        return locationName;
    if (!panel4.isEmpty() && panel4.contains(QStringLiteral(".htm")))
        return tipoPagina + panel4;
    return locationName;
}

QString editModeSourceName(const QString &locationName, const QString &path,
                              const QString &sitePath)
{
    // A blank browser page means no published page is known, so the name comes from the editor's
    // path with the site folder and the markers removed: "C:\s\" with "C:\s\çpage.htm" gives
    // "page.htm".
    if (locationName != QStringLiteral("vuota") && locationName != QStringLiteral("vuota.htm")
        && locationName != kBlankAddress)
        return locationName;
    QString name = path;
    if (!sitePath.isEmpty())
        name.remove(sitePath);
    return withoutMarkers(name);
}

QString twinPageName(const QString &name, bool &linkToEditingFile)
{
    linkToEditingFile = false;
    // A name already starting with "§" is returned unchanged and flagged, since it already names
    // an editing file.
    if (name.startsWith(u'§')) {
        linkToEditingFile = true;
        return name;
    }
    // "_gallery.htm" becomes "§_gallery.htm" and "index.htm" becomes "çindex.htm".
    return (name.startsWith(u'_') ? QStringLiteral("§") : QStringLiteral("ç")) + name;
}

bool isWebsitePage(const QString &address, QString *folder)
{
    try {
        if (!isPageFileName(address) || address.contains(QStringLiteral("..")))
            return false;
        // site is used with its trailing separator, which is why it is chopped before its name and
        // parent are taken and why it must be at least two characters long.
        const QString site = files::parentOf(address);
        if (site.size() < 2)
            return false;
        const QString siteName = files::fileNameOf(site.chopped(1));
        const QString root = files::parentOf(site.chopped(1));
        // The site folder's parent must equal Install_Root, compared without case.
        if (siteName.isEmpty() || root.compare(Install_Root, Qt::CaseInsensitive) != 0)
            return false;
        // The folder must also hold a "çindex.htm" working copy, and the page itself must exist.
        if (!files::fileExists(site + QStringLiteral("çindex.htm")) || !files::fileExists(address))
            return false;
        if (folder)
            *folder = site;
        return true;
    } catch (...) {
        return false;
    }
}

SiteChange browseSiteChange(const QString &address, const QString &percorsoCD,
                              const QString &percorsoSito)
{
    const QString upper = address.toUpper();
    bool candidate = false;
    bool reload = false;
    bool reloadOnlyForCatalogue = false;
    // An address under the CD path may change site but reloads the tree only for titles starting
    // with "_". With no CD path, a "C:\" address outside the current site reloads the tree, and
    // one seen while no site is set changes site without a reload.
    if (!percorsoCD.isEmpty() && upper.contains(percorsoCD.toUpper())) {
        candidate = true;
        reloadOnlyForCatalogue = true;
    } else if (percorsoCD.isEmpty() && upper.contains(QStringLiteral("C:\\"))) {
        if (!upper.contains(percorsoSito.toUpper())) {
            candidate = true;
            reload = true;
        } else if (percorsoSito.isEmpty()) {
            candidate = true;
        }
    }
    SiteChange result;
    QString folder;
    if (!candidate || !isWebsitePage(address, &folder))
        return result;
    // Landing in the current site folder, compared without case, is no change.
    if (folder.compare(percorsoSito, Qt::CaseInsensitive) == 0)
        return result;
    result.change = true;
    result.sitePath = folder;
    // The title is the folder's own name, taken after its trailing separator is dropped.
    result.titolo = files::fileNameOf(folder.chopped(1));
    result.reloadTree = reloadOnlyForCatalogue ? result.titolo.startsWith(u'_') : reload;
    return result;
}

bool browsePageLabel(const QString &editorPath, const QString &address, const QString &titolo,
                       QString &label)
{
    // The editor's file name after the last backslash, with the markers removed.
    QString name = withoutMarkers(editorPath.mid(editorPath.lastIndexOf(u'\\') + 1));
    // For the info template the label comes from the browser address instead, and only for titles
    // starting with "_"; otherwise false leaves the label as it was.
    if (name == QStringLiteral("template.htm")) {
        if (!titolo.startsWith(u'_'))
            return false;
        name = withoutMarkers(address.mid(address.lastIndexOf(u'/') + 1));
    }
    // Names carrying "_2_", "_3_" or "_4_" lose their first three characters: "_3_photos.htm"
    // gives "photos.htm".
    if (name.contains(QStringLiteral("_3_")) || name.contains(QStringLiteral("_2_"))
        || name.contains(QStringLiteral("_4_")))
        name = name.mid(3);
    label = name;
    return true;
}

// --- the buttons -------------------------------------------------------------------------

void highlightMode(MainForm &form, bool browse)
{
    form.bModoEdit = !browse;
    form.bModoBrowse = browse;
    paint(form.pEdit, form.lblEdit, !browse);
    paint(form.pBrowse, form.lblBrowse, browse);
}

bool browseModeOn(const MainForm &form)
{
    return form.pBrowse->property(kHighlighted).toBool();
}

bool createModeOn(const MainForm &form)
{
    return form.pEdit->property(kHighlighted).toBool();
}

void pBrowse_Click()
{
    MainForm &form = mainForm();
    if (browseModeOn(form))
        return;
    // The mode buttons stay disabled across the DoEvents calls and the save, so a second click
    // cannot start another switch midway.
    enableModeButtons(form, false);
    DoEvents();
    highlightMode(form, true);
    DoEvents();
    // The site search is built from the published copies: the open page's copy
    // is written first, so the index holds what was just saved.
    if (!form.WebBrowser1->Visible() && !saveUntilDone()) {
        // Showing the published copy would show an old page: stay in Create mode.
        stayInCreateMode(form);
        enableModeButtons(form, true);
        return;
    }
    // Paths containing "_y_" skip the search-file rebuild; the bar is set to 100 only if the
    // progress window is still loaded.
    if (!form.DHTMLEdit1->CurrentDocumentPath().contains(QStringLiteral("_y_"))) {
        ProgressWindowScope progress;
        DoEvents();
        progress.bar()->setValue(10);
        if (form.installSearchEngineFiles)
            form.installSearchEngineFiles();
        if (frmProgress::isLoaded())
            progress.bar()->setValue(100);
    }
    enableModeButtons(form, true);
    Modalità_Browse();
}

void pEdit_Click()
{
    Enter_Create_Mode(QString());
}

void lblBrowse_Click()
{
    // bModeSwitchLock stops only the caption clicks; a click on the box itself still reaches
    // pBrowse_Click through the event filter.
    if (!mainForm().bModeSwitchLock)
        pBrowse_Click();
}

void lblEdit_Click()
{
    if (!mainForm().bModeSwitchLock)
        pEdit_Click();
}

void Modo_Browse_Click()
{
    // Runs only when the item was unticked, because the connect lambda has already restored the
    // tick as it was before the toggle.
    if (!mainForm().Modo_Browse->isChecked())
        pBrowse_Click();
}

void Modo_edit_Click()
{
    if (!mainForm().Modo_edit->isChecked())
        pEdit_Click();
}

void salva_Click()
{
    // Browse saves the page, and the second step then finds Modo_edit unticked and returns to
    // Create. If the save failed, stayInCreateMode has ticked Modo_edit again and the second step
    // does nothing.
    Modo_Browse_Click();
    DoEvents();
    Modo_edit_Click();
}

void Modalità_Browse()
{
    MainForm &form = mainForm();
    menu_NAV();
    form.Modo_edit->setChecked(false);
    form.Modo_Browse->setChecked(true);
    // When the browser view is already showing, only the menus and the ticks change.
    if (form.WebBrowser1->Visible())
        return;
    setButtonEnabled(form.Avvia_Browser, false);
    // The page was saved by the switch, before the site search was built.
    const QString target = browseTarget(form.DHTMLEdit1->CurrentDocumentPath(), sPercorsoSito);
    form.WebBrowser1->Navigate(target);
    form.WebBrowser1->setVisible(true);
    form.setSurfaceVisible(false);
    form.StatusBar1->setVisible(false);
}

void Enter_Create_Mode(const QString &stringa)
{
    MainForm &form = mainForm();
    if (!createModeOn(form)) {
        form.lblPagina->setVisible(false);
        // The name is read from the browser's location before the navigation to the blank page
        // replaces that location.
        const QString name = createModePageName(stringa, form.WebBrowser1->LocationName(),
                                                   form.StatusBar1->panelText(4), form.sTipoPagina);
        form.WebBrowser1->setVisible(false);
        form.WebBrowser1->Navigate(blankPage());
        enableModeButtons(form, false);
        highlightMode(form, false);
        Modalità_edit(name);
        enableModeButtons(form, true);
    }
    DoEvents();
}

void Modalità_edit(const QString &stringa)
{
    MainForm &form = mainForm();
    EditingSurface *surface = form.DHTMLEdit1;
    createModeMenus(form);
    DoEvents();

    const QString published = stringa.isEmpty()
        ? editModeSourceName(form.WebBrowser1->LocationName(), surface->CurrentDocumentPath(),
                                sPercorsoSito)
        : stringa;
    bool linkToEditingFile = false;
    QString name = twinPageName(published, linkToEditingFile);
    if (linkToEditingFile)
        MsgBox(QStringLiteral("Error: link to an editing file."), mb::OKOnly);

    const QString kind = pageKindOf(published);
    // An empty kind keeps the previous sTipoPagina.
    if (!kind.isEmpty())
        form.sTipoPagina = kind;
    Show_Page_Name_In_Status(name);
    form.StatusBar1->setPanelText(2, QString());
    form.StatusBar1->setPanelText(3, QString());

    if (!isPageFileName(name))
        name += QStringLiteral(".htm");
    // Adds the trailing backslash to the shared site path itself, so joins such as sPercorsoSito +
    // name get a separator.
    if (!sPercorsoSito.isEmpty() && !sPercorsoSito.endsWith(u'\\'))
        sPercorsoSito += u'\\';
    if (!name.contains(sPercorsoSito))
        name = sPercorsoSito + name;

    if (surface->LoadDocument(name) == surface_error::Ok) {
        form.WebBrowser1->setVisible(false);
        form.StatusBar1->setVisible(true);
        form.setSurfaceVisible(true);
        return;
    }
    // If the page cannot be loaded, the site's "çindex.htm" working copy is loaded instead and the
    // status bar names index.htm.
    surface->LoadDocument(sPercorsoSito + QStringLiteral("çindex.htm"));
    form.setSurfaceVisible(true);
    form.WebBrowser1->setVisible(false);
    form.StatusBar1->setPanelText(4, QStringLiteral("index.htm"));
    form.StatusBar1->setVisible(true);
}

void Avvia_Browser_Click()
{
    MainForm &form = mainForm();
    // Nothing happens in Browse mode, or when the save is not completed.
    if (form.WebBrowser1->Visible())
        return;
    if (!saveUntilDone())
        return;
    // The marker-free path names the published copy, which is opened through the desktop shell.
    shell().openDocument(withoutMarkers(form.DHTMLEdit1->CurrentDocumentPath()));
}

// --- the browser view's events -----------------------------------------------------------

bool shownInTheViews(const QString &address, const QString &sitePath)
{
    // The last three characters decide, without case, so any name ending in "htm" counts.
    if (address.right(3).toUpper() == QStringLiteral("HTM"))
        return true;
    // A page of the open website stays in the program whatever its extension.
    return !sitePath.isEmpty() && isPageFileName(address)
        && files::parentOf(address).compare(files::withBackslash(sitePath), Qt::CaseInsensitive) == 0;
}

namespace {

// An e-mail address, and a local file that is no page, go to the desktop as
// documents do (never a program or a script; what cannot be opened is told)
// and are not shown. True when the link was taken here.
bool handedToItsProgram(const QString &url)
{
    // mailto links are always handed over; any other URL is handed over only when it is an
    // existing local file that the views would not show.
    if (!url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
        && (!files::fileExists(url) || shownInTheViews(url, sPercorsoSito)))
        return false;
    handToDesktop(url);
    return true;
}

} // namespace

void WebBrowser1_BeforeNavigate2(const QString &url, bool &cancel)
{
    try {
        if (handedToItsProgram(url)) {
            cancel = true;
            return;
        }
        // A link to an existing local file is also loaded into the editing surface while the
        // browser goes on navigating.
        if (files::fileExists(url))
            mainForm().DHTMLEdit1->LoadDocument(url);
    } catch (...) {
        cancel = false;
    }
}

void WebBrowser1_BeforePopupNavigate(const QString &url, bool &cancel)
{
    // A popup shows pages as links do, without taking them into the editor.
    try {
        cancel = handedToItsProgram(url);
    } catch (...) {
        cancel = false;
    }
}

void WebBrowser1_NavigateComplete2(const QString &url)
{
    MainForm &form = mainForm();
    QString address = url;
    // Each "%20" becomes a space so the address compares with file paths and names.
    address.replace(QStringLiteral("%20"), QStringLiteral(" "));
    // Search result addresses are ignored entirely.
    if (address.contains(QStringLiteral("?ricerca")))
        return;

    const SiteChange site = browseSiteChange(address, sPercorsoCD, sPercorsoSito);
    if (site.change) {
        // The shared site path is switched, and the caption shows the title without its first
        // character, so "_Holidays" appears as "Holidays".
        sPercorsoSito = site.sitePath;
        form.Titolo->setText(site.titolo);
        form.setWindowTitle(kMainCaption + QStringLiteral(" - ") + site.titolo.mid(1));
        if (site.reloadTree)
            emit form.websiteChanged();
    }

    if (address.contains(QStringLiteral("file:///C:/")) || address == QStringLiteral("http:///"))
        return;
    // Outside Create mode, an address ending in "/" is treated as a missing page: the user is told
    // and the browser steps back, unless it is the DNS error page.
    if (!address.contains(QStringLiteral("dnserror.htm")) && address.endsWith(u'/')
        && !createModeOn(form)) {
        MsgBox(QStringLiteral("The selected page do not exist or has been deleted. Modify or cancel "
                              "this link"),
               mb::OKOnly);
        form.WebBrowser1->GoBack();
    }
    // The page name belongs to Browse mode: in Create mode the status bar names the page.
    if (!browseModeOn(form))
        return;
    emit form.pageBrowsed(address);
    const QString editorPath = form.DHTMLEdit1->CurrentDocumentPath();
    if (editorPath != kInfoTemplate)
        form.lblPagina->setVisible(true);
    QString label;
    if (browsePageLabel(editorPath, address, form.Titolo->text(), label))
        form.lblPagina->setText(label);
}

void Connect_Mode_Commands(MainForm &form)
{
    // The filter is parented to the form, so it lives as long as the form does.
    auto *clicks = new ModeClicks(&form);
    for (QLabel *w : {form.pEdit, form.lblEdit, form.pBrowse, form.lblBrowse})
        w->installEventFilter(clicks);
    highlightMode(form, false);

    // A ticked item runs nothing: undo Qt's own toggle, then decide on the old tick.
    QObject::connect(form.Modo_Browse, &QAction::triggered, &form, [&form](bool checked) {
        form.Modo_Browse->setChecked(!checked);
        Modo_Browse_Click();
    });
    QObject::connect(form.Modo_edit, &QAction::triggered, &form, [&form](bool checked) {
        form.Modo_edit->setChecked(!checked);
        Modo_edit_Click();
    });
    QObject::connect(form.Avvia_Browser, &QAction::triggered, &form, [] { Avvia_Browser_Click(); });
    QObject::connect(form.salva, &QAction::triggered, &form, [] { salva_Click(); });
    QObject::connect(form.WebBrowser1, &WebBrowser::BeforeNavigate2, &form,
                     [](const QString &url, bool &cancel) { WebBrowser1_BeforeNavigate2(url, cancel); });
    QObject::connect(form.WebBrowser1, &WebBrowser::NavigateComplete2, &form,
                     [](const QString &url) { WebBrowser1_NavigateComplete2(url); });
    QObject::connect(form.WebBrowser1, &WebBrowser::BeforePopupNavigate, &form,
                     [](const QString &url, bool &cancel) { WebBrowser1_BeforePopupNavigate(url, cancel); });
}

} // namespace veld
