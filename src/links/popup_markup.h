#pragma once

#include <QString>

// The markup of popup links in page text: the anchors that open a popup page in
// a window of its own size, the script they call, and the rewrites that make,
// resize and remove them. Plain text functions.
namespace veld {

// "<A href=" + '"' + "javascript:esempio('"
extern const QString kPopupAnchorStart;

// The script every popup link calls: esempio(page, width, height) opens the page
// in a new window of that size. Six lines ending in CR LF.
QString popupScript();
// The text with the script before "<BODY" (once), "<body"/"<Body" made "<BODY".
// Links of the older one-argument form take the size of the older script,
// which goes.
QString withPopupScript(QString text);

// The address of a text popup link: the call that opens the page at that size.
QString popupTextTarget(const QString &page, const QString &width, const QString &height);

// What finds the selected element in the page text.
struct PopupElementIdentity {
    QString name, left, top, alt, zIndex;
};
// The matching rule: the position must be found and so must one of name, alt
// text and z-index. anchorSearch: positions only before "px", ";", a blank or '"'.
bool popupCandidateMatches(const QString &candidate, const PopupElementIdentity &id, bool anchorSearch);

// The page text with the first matching picture wrapped in a sized popup link
// and named "pop"; the text unchanged (and found false) when none matches.
QString Link_Image_To_Popup(QString text, const QString &page, const PopupElementIdentity &id,
                                 const QString &height, const QString &width, bool *found);
// The page text with the size of the first matching popup anchor changed;
// changed false when no matching anchor holds a sized popup call.
QString Set_Popup_Size_Html(QString text, const PopupElementIdentity &id, const QString &height,
                            const QString &width, bool *changed);
// The page text without the first matching popup anchor (its picture loses the
// name "pop"); popupPage receives the popup page's file name, "" when none matched.
QString Remove_Popup_Link_Html(QString text, const PopupElementIdentity &id, QString *popupPage);

// A popup page's text from the website's interface model: "MODELLO" and the
// subject placeholder (in any of its written forms) become the name.
QString fillPopupModel(QString model, const QString &name);

// The page with its positioned elements (and the margin before them) made
// smaller together, as far as it takes for all of them to fit a window of
// width by height pixels; unchanged when they fit already.
QString fitPageToWindow(const QString &page, int width, int height);

} // namespace veld
