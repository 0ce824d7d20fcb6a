#include "editor/command_stand_ins.h"

#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/mode_toolbar.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include <QProgressBar>

namespace veld::standin {

void Not_Available_Yet(const QString &caption)
{
    MsgBox(caption + QStringLiteral(" is not available yet."), mb::OKOnly | mb::Information);
}

void Ins_Area_Click()
{
    Not_Available_Yet(QStringLiteral("Text Field"));
}

void mnu_indirizzo_email_Click()
{
    Not_Available_Yet(QStringLiteral("E-Mail Address"));
}

void InsertTableDlg()
{
    Not_Available_Yet(QStringLiteral("Insert Table"));
}

QString Set_Element_Position_Html(QString &html, QString &left, QString &top, const QString &tag)
{
    // The photo-show picture is the named SPAN "slide": the same read and write.
    return Set_Named_Element_Position_Html(html, left, top, tag, QStringLiteral("slide"));
}

void mnu_motore_ricerca_Click()
{
    Not_Available_Yet(QStringLiteral("Internal Search Engine"));
}

void Install_Search_Engine_Files()
{
    QProgressBar *bar = frmProgress::instance()->ProgressBar1;
    bar->setValue(qMin(bar->value() + 1, 100));
    bar->setValue(90);
}

void mnu_our_domain_Click()
{
    Not_Available_Yet(QStringLiteral("Publish on the Internet"));
}

void frm_player_Clicca()
{
    Not_Available_Yet(QStringLiteral("Create Multimedia (for CD-ROM)"));
}

} // namespace veld::standin
