#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/site_pass_check.h"
#include "common/whole_names.h"
#include <functional>
#include <initializer_list>

// Repeated elements: a picture, logo, button or print button that stands on
// every page of the website. One change (reproduce, move, delete) rewrites
// every page file as text, and it goes through whole or not at all: every page
// is read and changed in memory first, then all are written beside the pages
// and put in place together; a failure anywhere leaves every page as it was.
// A page that cannot be read or replaced is left out and listed.
namespace veld {

namespace files {
class StagedFiles;
}

// One page file of the website, as read at the start of a pass.
struct SitePage {
    QString name; // file name inside the website folder
    QString path;
    QByteArray original; // the bytes as read
    QString text;        // the page text, without its final CR LF
    bool changed = false;
    bool published = false; // a published copy: install paths made relative
    bool current = false;   // the open page, or its published copy
};

// The pages one site-wide change works on: every ".htm" file of the website
// folder except the card models, the cascade menu's page, external web pages,
// popup pages and symbolic links, in the order of the folder listing.
class SitePass {
public:
    // currentPath: the open page's editing twin (it and its published copy
    // are "current"). advance runs once per file read and once per file written.
    SitePass(const QString &folder, const QString &currentPath, std::function<void()> advance = {});

    // Reads every page; one that cannot be read is left out (skipped()).
    // "" unless the folder itself cannot be listed.
    QString load();

    // The open page's twin (null when it is not among the pages).
    SitePage *current();
    QList<SitePage> &pages() { return m_pages; }
    const QString &folder() const { return m_folder; }

    // A page where an element had to go but that has no BODY: left alone.
    void noBody(const SitePage &page);
    const QStringList &pagesWithoutBody() const { return m_noBody; }

    // Leaves out the changed pages that cannot be replaced (read-only...),
    // each listed in skipped(); checked before anything is written.
    void leaveOutUnwritable();
    // The pages left out, with their causes.
    const SkippedPages &skipped() const { return m_skipped; }
    // Writes every changed page, all or none. "" on success; else the reason,
    // with every page as it was. With along, the pages go in with the files
    // already staged there, in one commit.
    QString write(files::StagedFiles *along = nullptr);
    // How many pages were (or would be) written.
    int changedCount() const;

private:
    QString m_folder;
    QString m_current;
    std::function<void()> m_advance;
    QList<SitePage> m_pages;
    QStringList m_noBody;
    SkippedPages m_skipped;
};

// Whether a file of the website folder takes part in a pass.
bool isRepeatPage(const QString &fileName);
// Whether a page file is a published copy ("_4_", "_2_", "index.htm").
bool isPublishedCopy(const QString &fileName);

// Whether an element name holds one of the marks (plain substrings: "pa" is
// held by "pa12" and by "Spam").
bool nameHoldsAny(const QString &name, std::initializer_list<const char *> marks);

// The forms in which an element stands in a page.
enum class ElementForm {
    Picture, // "<IMG" to its ">"
    Anchor,  // "<A" to its "</A>"
    Block,   // "<DIV" to its "</DIV>"
};
struct ElementSpan {
    qsizetype start = -1;
    qsizetype end = -1; // one past the element
    bool found() const { return start >= 0; }
};
// The first element of the form that holds the name (whole), followed by
// `after` when given ("'" for a button's text block), and holding `also`.
ElementSpan findElement(const QString &text, ElementForm form, const QString &name,
                         const QString &after = QString(), const QString &also = QString());
// The text with the element removed; a link left with nothing in it goes too.
QString removeElement(const QString &text, ElementSpan span);
// The text with the element put right after the BODY tag; null when the text
// has no BODY tag.
QString insertAfterBody(const QString &text, const QString &element);
// The element's z-index brought above everything of the page: a picture takes
// the page's next z-index when it is below it; a text block climbs by 2 above
// the higher of the two.
QString raiseZIndex(const QString &element, const QString &pageText, bool textBlock);
// The element as a published copy holds it: install paths made relative.
QString publishedElement(const QString &element);

// The engine. Each routine changes the pass's pages in memory; nothing is
// written until the pass is written. "Reproduce" is keepName false and not
// deleting; "Move" keeps the name; "Delete" keeps it and deletes.

// A picture or logo ("mc" becomes "mr"), or with menuImage the cascade menu's
// picture ("mn1" becomes "me"). mode "Cancella" deletes. name receives the
// repeated name.
void Propagate_Image(SitePass &pass, QString &name, bool keepName, const QString &mode, bool menuImage);
// The picture of an active button ("pu" becomes "pa"); the anchor of a print
// button or a button without name on delete. Returns the name the element
// bears afterwards.
QString Propagate_Active_Button(SitePass &pass, const QString &name, bool keepName, bool deleting);
// The text block of an active button, after its picture's pass.
void Propagate_Button_Text(SitePass &pass, const QString &oldName, bool keepName, const QString &newName,
                           bool deleting);
// A print button ("Tasto_Stampa" becomes "sr") or a button without name ("ps"
// becomes "rr"), whole with its link.
void Propagate_Print_Button(SitePass &pass, const QString &name, bool keepName, bool deleting);

// Runs a site-wide change for the open page: saves the page, shows the
// progress window, keeps the main window from taking commands, reads every
// page, applies the changes, writes every page or none, loads the open page
// again and publishes it. Pages that cannot be read or written are left out
// and listed at the end, as are pages without a BODY. False when nothing was
// written. With along, files the caller staged go in with the pages in one
// commit (dropped when the pass does not run or fails).
bool runSitePass(const std::function<void(SitePass &)> &changes, files::StagedFiles *along = nullptr);

// Whether a site-wide pass is running (the floating tree does not reload then).
bool sitePassRunning();

} // namespace veld
