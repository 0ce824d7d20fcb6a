#pragma once

#include "platform/ui/ui_services.h"

#include <QString>

namespace veld {

// The host folder an open-file dialog starts in: its initial folder when that is
// a folder of this computer, the folder of the file it names; otherwise the
// user's pictures folder for a dialog that offers pictures and the documents
// folder for any other, or the home folder when those are missing too.
QString dialogStartFolder(const FileDialogRequest &request);

} // namespace veld
