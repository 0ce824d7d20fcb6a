#include "platform/views/paragraph_look.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace veld {

namespace {

const QString kScriptName = QStringLiteral("veld-paragraphs");

} // namespace

void showParagraphsAsPublished(QWebEnginePage *page)
{
    if (!page->scripts().find(kScriptName).isEmpty())
        return;
    // A sheet of the document's own, after the page's style sheets (whose rules
    // for P no copy's blocks meet) and below its style attributes.
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral(
        "(function () {"
        "  try {"
        "    var sheet = new CSSStyleSheet();"
        "    sheet.replaceSync('p { margin-top: 0; margin-bottom: 0 }');"
        "    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);"
        "  } catch (e) {}"
        "})();"));
    page->scripts().insert(script);
}

} // namespace veld
