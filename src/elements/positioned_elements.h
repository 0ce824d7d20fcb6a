#pragma once

#include <QList>
#include <QString>

// What every insert shares: the z-order of a new element, the one way a snippet
// goes into the open page, element names, and the popup-page placement.
namespace veld {

class MainForm;
class HtmlElement;

// The z-index for a new element, as decimal text: one above the highest Z-INDEX
// value of the text ("z-index", "Z-index" and "z-Index" read as "Z-INDEX").
// Each value is read whole (12000 is 12000) after "Z-INDEX" and a colon;
// anything else there (a word, "5px", a bare mention in visible text) is no
// value and is skipped. "1" when the text holds no value. Values beyond the
// browsers' 32-bit range count as its limit.
QString fzIndexOfText(const QString &sTesto);

// The text with "z-index", "Z-index" and "z-Index" written "Z-INDEX".
QString normalisedZIndex(QString text);

// The same for a new element of the open page: sTesto when it is not empty,
// else the open page's HTML; "1500" when there is no editing surface to read.
QString FzIndex(const QString &sTesto = QString());

// Pastes the snippet after all the content of the open page's body. False (and
// the page unchanged) when no page is loaded or the snippet holds no markup.
// Lengths of the snippet's styles without a unit go in as pixels, as a browser
// reads them (styleLengthsInPixels).
bool Paste_At_Body_End(const QString &snippet);

// Every LEFT, TOP, WIDTH and HEIGHT of the snippet's style attributes written
// without a unit ("left:100") gets "px": the page's published copy reads a
// position up to its "px".
QString styleLengthsInPixels(const QString &snippet);

// Elements pasted from the clipboard (the outermost ones) made elements of
// their own: a name made by Next_Element_Id that another element of the page
// has gives way to the next free name of its kind (the paste's own scripts
// follow it), and a paste that would cover an element where it stands moves
// kPasteOffset pixels right and down, as often as it takes, above everything.
// A cut element pasted back keeps its name and place.
void placePastedElements(const QList<HtmlElement> &pasted);
inline constexpr int kPasteOffset = 20;

// Whether a page is loaded in the editing surface.
bool pageIsOpen();
// Whether the loaded page is a page of the open website.
bool websitePageIsOpen();
// The commands' guard: false, after telling the user, when no page of the open
// website is loaded.
bool requireOpenPage();
inline const QString kNoPageOpenMessage =
    QStringLiteral("No page is open. Open a page of the website first.");

// An element name made safe for a name attribute and a script reference:
// blanks, "_", CR, LF, "!", ",", ".", "?", ";", ":", "*", "/", "+" and "-" become
// "x"; "style" becomes "stile" and "STYLE" "STILE".
QString cleanElementName(const QString &name);

// The next free name of a kind on the open page (only the open page counts).
QString pageElementName(const QString &kindWord);

// The open page is a popup page ("§_x_" once the website folder is removed).
bool isOpenPagePopup();

// The popup placement of an insert on a popup page: a recorded popup size other
// than 800 wide or 600 high is forgotten, so the next display change takes the
// new element's size.
void forgetOddPopupSize(MainForm &form);

// Replaces every z-index marker of a dialog's snippet by "Z-INDEX: " + z + tail.
QString setZIndexMarker(const QString &snippet, const QString &marker, const QString &z,
                           const QString &tail = QString());

} // namespace veld
