#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The automatic-help topics: one list for the editor's switch and Help menu and
// for the installer's first settings.
namespace veld {

// Whether a topic's automatic help is left on by the installer.
enum class OnAfterInstall { No, Yes };

// One automatic-help topic: its setting name (the help caption without "Help - ")
// and the page, after "/_HELP/", that its callers show ("" when no caller does).
struct HelpTopic {
    QString name;
    QString page;
    OnAfterInstall afterInstall = OnAfterInstall::No;
};

// The topic settings, in the order "Enable/Disable Automatic Help" writes them.
const std::vector<HelpTopic> &helpTopicValues();
// The topics the installer switches off ("0"), in the order of the list; the
// others (the start-up wizard among them) stay unset.
QStringList helpTopicsOffAfterInstall();

} // namespace veld
