#pragma once

#include "common/help_topics.h"
#include "platform/shell/shell.h"

#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The help launcher: every "?" button, F1 key and automatic-help point calls
// Show_Help, which starts the outside viewer Help.exe with the help page.
namespace veld {

// Help pages the callers show under captions that name no topic setting, or
// besides a topic's own page (the button list, the contents, the wizard).
const QStringList &otherHelpPages();

// The viewer in the tools folder; the shell lets it start like a document.
inline const QString &kHelpViewerProgram = kHelpViewerPath;
inline const QString kHelpParamFile = Vantomar_Tools + QStringLiteral("sParam.txt");
inline const QString kOfflineHelpNotice =
    QStringLiteral("Local system is not connected to the Internet");

// The viewer's left and top edges in twips as the locale writes numbers, from
// the screen size in twips.
QString helpViewerLeft(double screenWidthTwips);
QString helpViewerTop(double screenHeightTwips);

// "/PERCORSO:" page "+/CAPTION:" caption "+/LEFT:" x "+/TOP:" y "+/SHOW:" flag,
// with x and y placed on the current screen.
QString Help_Parameters(const QString &pagePath, const QString &caption, const QString &showFlag);

// showFlag "False": explicit request (shown, or the offline notice). Anything else:
// automatic request, dropped while the wizard or a new website is on, when the
// topic's setting is "0" or when the network is down.
void Show_Help(const QString &pagePath, const QString &caption, const QString &showFlag);
// The automatic help of a command: page under the installation's help folder.
void showAutomaticHelp(const char *page, const char *caption);

// What the Help menu shows when it opens: which of its two switches is enabled.
struct HelpMenuState {
    bool enableAutomaticHelp = false;  // "Enable Automatic Help"
    bool disableAutomaticHelp = false; // "Disable Automatic Help"
};
HelpMenuState helpMenuState();
// "Enable Automatic Help": "" to every topic setting (the wizard comes back too).
void mnu_enable_help_Click();
// "Disable Automatic Help": "0" to every topic setting (the wizard stops too).
void mnu_disable_help_Click();

// Screen size in twips; the primary screen (15 twips per pixel) unless replaced.
// An empty function restores the default.
void setScreenTwips(std::function<QSizeF()> provider);
QSizeF screenTwips();
// The screen area, in pixels, in which the help viewer places itself.
QRect helpScreenArea();

} // namespace veld
