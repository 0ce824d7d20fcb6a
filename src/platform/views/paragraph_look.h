#pragma once

class QWebEnginePage;

namespace veld {

// Every copy of a page made for visitors turns its paragraphs into plain
// blocks, without the blank line a browser puts around a paragraph; the pages
// of the templates and of the login and search areas are laid out for that.
// The views that show a page as the user edits and browses it show its
// paragraphs the same way (a page's own style attributes still apply), so the
// text stands where every copy shows it. Also for the frames and the popups
// the page opens.
void showParagraphsAsPublished(QWebEnginePage *page);

} // namespace veld
