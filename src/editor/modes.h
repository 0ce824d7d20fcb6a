#pragma once

#include <QString>

// Create and Browse modes: the two mode buttons and the Mode menu, the switches
// in both directions, File > Save, the preview in an outside browser, and the
// browser view's navigation hooks that keep the open website, the caption, the
// site tree and the shown page name in step while the user browses.
namespace veld {

class MainForm;

// Connects the mode buttons and labels, the Mode menu, File > Save and the
// browser view's navigation events. Called once by the window.
void Connect_Mode_Commands(MainForm &form);

// Paints the mode buttons: Browse highlighted (browse true) or Create.
void highlightMode(MainForm &form, bool browse);
// Browse mode is on: pBrowse is the highlighted button.
bool browseModeOn(const MainForm &form);
bool createModeOn(const MainForm &form);

void pBrowse_Click();
void pEdit_Click();
void lblBrowse_Click();
void lblEdit_Click();
void Modo_Browse_Click();
void Modo_edit_Click();
void salva_Click();
void Enter_Create_Mode(const QString &stringa);
void Modalità_edit(const QString &stringa = QString());
void Modalità_Browse();
void Avvia_Browser_Click();

void WebBrowser1_BeforeNavigate2(const QString &url, bool &cancel);
void WebBrowser1_NavigateComplete2(const QString &url);
// Before a popup window of the browser view shows a page: what links do with a
// local file that is no page (handed to its program, nothing shown).
void WebBrowser1_BeforePopupNavigate(const QString &url, bool &cancel);

// --- the rules, without the window ------------------------------------------------

// Whether the views show a local address rather than its default program: a
// name ending in "htm" (any case), or a page of the open website (sitePath)
// whatever its page extension (".html" too).
bool shownInTheViews(const QString &address, const QString &sitePath);

// The published copy that Browse mode shows for a loaded editing twin: the
// website folder + the path without the folder and without its first character.
QString browseTarget(const QString &path, const QString &sitePath);

// The page Create mode loads: stringa; else the browser's page name when it holds
// "index" (any case) or "_"; else the kind code + status panel 4 when the panel
// names an ".htm" page; else the browser's page name.
QString createModePageName(const QString &stringa, const QString &locationName,
                              const QString &panel4, const QString &tipoPagina);

// The page name when Create mode is entered with none: the browser's page unless
// it is the blank page, else the loaded path without the folder and the markers.
QString editModeSourceName(const QString &locationName, const QString &path,
                              const QString &sitePath);

// The editing twin's name of a published name: "§" before a name beginning
// with "_", "ç" before any other. A name that already begins with "§" stays as
// it is and sets linkToEditingFile.
QString twinPageName(const QString &name, bool &linkToEditingFile);

// Whether an address names a page (".htm" or ".html", any case) lying directly
// in a website folder of the install root (a folder holding "çindex.htm");
// folder receives that folder with its trailing backslash.
bool isWebsitePage(const QString &address, QString *folder = nullptr);

// What a completed navigation does to the open website. The website changes
// only to the folder of a page directly inside a website folder of the install
// root; any other address leaves it as it is.
struct SiteChange {
    bool change = false;
    QString sitePath; // with its trailing backslash
    QString titolo;
    bool reloadTree = false;
};
SiteChange browseSiteChange(const QString &address, const QString &percorsoCD,
                              const QString &percorsoSito);

// The page name shown while browsing; false when nothing is to be shown.
bool browsePageLabel(const QString &editorPath, const QString &address, const QString &titolo,
                       QString &label);

} // namespace veld
