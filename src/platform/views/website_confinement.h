#pragma once

#include <QUrl>

class QWebEnginePage;

namespace veld {

// Keeps a website page shown from disk inside its website: whatever the page
// or its frames ask for (pictures, scripts, style sheets, frames, script
// reads) is served only from the folder of the page the view shows, with its
// sub-folders; any other local file is refused. Pages of the web are not
// concerned. Every web view that shows website pages applies it, popups too.
void confineLocalPages(QWebEnginePage *page);

// The rule itself: whether a page shown at pageUrl may load resourceUrl.
// Local addresses are file URLs and veld-file URLs; a link in the folder that
// leads out of it counts as outside.
bool pageMayLoad(const QUrl &pageUrl, const QUrl &resourceUrl);

} // namespace veld
