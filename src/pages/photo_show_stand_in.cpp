#include "pages/photo_show_stand_in.h"

#include "common/shared_state.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/ui/ui_services.h"

namespace veld {

bool Photo_Show_Available()
{
    return false;
}

void Photo_Show_Generation(const QString &P)
{
    try {
        files::deleteFile(P);
    } catch (const FileError &) {
        MsgBox(QStringLiteral("Error in deletion of temporary file!"), mb::OKOnly);
    }
    bConferma = false;
    sRisultato.clear();
}

void Photo_Show_Not_Available()
{
    MsgBox(QStringLiteral("Photo-Show Page is not available yet."), mb::Information);
}

} // namespace veld
