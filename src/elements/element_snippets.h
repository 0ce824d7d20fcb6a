#pragma once

#include <QString>

// The markup the button, area and double-image dialogs hand to their commands.
// Picture paths are relative to the website ("media/img/x.gif"); the link is the
// page or address the user chose; the caption is the user's own text. Each value
// is escaped for the place where it lands (attribute, script string, text).
namespace veld {

// A width or height as the dialogs write it: a blank in the sign's place.
QString signedNumberText(int n);

// The named active button's picture ("z-index:899" marker).
QString buttonWithNamePicture(const QString &name, const QString &normal);
// The named active button's text over its picture ("z-index:900" marker). W and H
// are the picture's size plus 4; the text starts a line lower when H > 30.
QString buttonWithNameText(const QString &name, const QString &normal, const QString &active,
                              const QString &link, const QString &caption, int W, int H,
                              bool hypertext);
// The active button without name, whole ("z-index: 1010;" marker).
QString buttonWithoutName(const QString &name, const QString &normal, const QString &active,
                            const QString &link, int W, int H);
// The print button; its pictures are the website's print.gif and printon.gif.
extern const QString kPrintButtonHtml;

// The interactive area over a shape's two outline pictures ("z-index: 1010" marker).
QString interactiveArea(const QString &name, const QString &normal, const QString &active,
                         const QString &link);
// The double image (no link) and the active image ("z-index: 1010" marker).
QString doubleImage(const QString &name, const QString &image1, const QString &image2);
QString activeImage(const QString &name, const QString &image1, const QString &image2,
                     const QString &link);

// A copy's path inside the website as the pages write it: the website folder
// removed, "\" turned into "/".
QString siteRelativePath(const QString &path);

// The page name the link boxes show: its kind codes and ".htm" removed.
QString Page_Display_Name(const QString &fileName);
// The link box of the area and image dialogs: kind codes removed, ".htm" kept.
QString linkBoxName(const QString &fileName);
// The Link button of the area and image dialogs: the page picker, then the link
// box text of the chosen page (the target stays in sRisultato2); empty when no
// valid page was chosen.
QString pickLinkBoxName();
// The page picker for a link button: the chosen target (also left in
// sRisultato2), or "" when no valid target was chosen.
QString pickLinkTarget();

} // namespace veld
