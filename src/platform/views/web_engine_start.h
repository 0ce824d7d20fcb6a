#pragma once

#include <QString>

class QWebEnginePage;

namespace veld {

// Before the application object of a program that shows web views. The
// engine's sandbox cannot run for root: it is switched off there, as the
// engine would otherwise end the program at once. Answers what keeps the engine
// from starting at all ("" when nothing does).
QString prepareWebEngine();

// Shows a message box (and writes the text to the console) the first time a
// page's web engine process fails to start or ends abnormally.
void reportWebEngineFailures(QWebEnginePage *page);

// The text of that message.
QString webEngineFailureText(const QString &detail);

} // namespace veld
