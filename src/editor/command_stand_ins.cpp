#include "editor/command_stand_ins.h"

#include "common/frm_progress.h"
#include "common/shared_state.h"
#include "editor/main_form.h"
#include "editor/mode_toolbar.h"
#include "platform/surface/editing_surface.h"
#include "platform/ui/ui_services.h"

#include "pages/page_commands.h"

#include <QAction>
#include <QWidget>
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

namespace veld {

namespace {

struct StandInRow {
    const char *item;    // object name of the menu item
    const char *caption; // what "... is not available yet." names
    void (*handler)();   // the command itself where another item already runs it, else nullptr
};

const StandInRow kStandIns[] = {
    // File
    {"Salva_Modello", "Save Interface Model", nullptr},
    {"mnu_our_domain", "Publish on the Internet", nullptr},
    {"mnu_your_domain", "Publish on Your Web Host", nullptr},
    {"mnu_rilascio_ftp", "Create folder for FTP release", nullptr},
    {"copiaprog", "Create Multimedia (for CD-ROM)", nullptr},
    // Edit
    {"mnu_dim_imm", "Image Size", nullptr},
    {"mnu_pos_imm", "Image Position", nullptr},
    {"mnu_resize_popup", "Resize Popup", nullptr},
    // Links
    {"Rendi_inter", "Create Link", nullptr},
    {"mnu_link_popup1", "Link to Popup", nullptr},
    {"Edit_Remoto", "Remote External Link", nullptr},
    {"Elim_Coll", "Delete Link", nullptr},
    {"mnu_delete_link_popup2", "Delete Link to Popup", nullptr},
    // Insert
    {"Mod_Fondo", "Background", nullptr},
    {"mnu_sfondo_prog", "Background to the whole Website", nullptr},
    {"mnu_ins_marchio", "Insert Image", nullptr},
    {"mnu_riproduci_marchio", "Reproduce Image", nullptr},
    {"mnu_sposta_marchio", "Move Image", nullptr},
    {"mnu_canc_marchio", "Delete Image", nullptr},
    {"mnu_ins_marchio1", "Insert Logo", nullptr},
    {"mnu_riproduci_marchio1", "Reproduce Logo", nullptr},
    {"mnu_sposta_marchio1", "Move Logo", nullptr},
    {"mnu_canc_marchio1", "Delete Logo", nullptr},
    {"mnu_doppia_immagine", "Double-Image", nullptr},
    {"mnu_immagine_interattiva", "Active Image", nullptr},
    {"Ins_Area", "Text Field", nullptr},
    {"mnu_didascalia", "Image Caption", nullptr},
    {"Ins_Area_Scorr", "Scrolling Text", nullptr},
    {"mnu_orologio", "Date and Time", nullptr},
    {"mnu_create_popup", "Create Popup", nullptr},
    {"mnu_link_popup", "Link to Popup", nullptr},
    {"mnu_resize_popup2", "Resize Popup", nullptr},
    {"mnu_delete_link_popup", "Delete Link to Popup", nullptr},
    {"Ins_Mapp", "InterActive Area", nullptr},
    {"Ins_Audio", "Audio", nullptr},
    {"Ins_Video_Internet", "Video", nullptr},
    {"Ins_Video_Cd", "Video", nullptr},
    {"mnu_flash", "Flash Animation File", nullptr},
    {"mnu_ins_pulsante", "Active Button", nullptr},
    {"mnu_riproduci", "Reproduce Active Button", nullptr},
    {"mnu_sposta", "Move Active Button", nullptr},
    {"mnu_canc_pulsante", "Delete Active Button", nullptr},
    {"mnu_motore_ricerca", "Internal Search Engine", nullptr},
    {"mnu_indirizzo_email", "E-Mail Address", nullptr},
    {"mnu_metatag", "Automatic Insert into Search Engines", nullptr},
    {"mnu_crea_menu", "Create Menu", nullptr},
    {"mnu_marchio_switch2", "Move Menu to the whole Website", nullptr},
    {"mnu_management_menu", "Menu Management", nullptr},
    {"mnu_web_esterna", "External Web Page", nullptr},
    {"mnu_file_esterni", "Download Files", nullptr},
    {"mnu_nuova_area_riservata", "Create new Protected Page", nullptr},
    {"mnu_login", "Insert Login Area", nullptr},
    {"mnu_management_area", "Protected Page Management", nullptr},
    {"mnu_external_html", "External HTML", nullptr},
    {"mnu_ecommerce", "E-Commerce with PayPal", nullptr},
    // The site tree's pop-up menu; its New Page and Photo-Show Page are the
    // Pages and Insert commands themselves.
    {"mnu_treeopen", "Open Page", nullptr},
    {"mnu_treerename", "Rename Page", nullptr},
    {"mnu_treenewpage", nullptr, Nuova_Vid_M_Click},
    {"mnu_treeslide", nullptr, Ins_SlideShow_Click},
    {"mnu_treeprotected", "Create new Protected Page", nullptr},
    {"mnu_treeexternal", "External Web Page", nullptr},
};

// QObject::receivers is protected; a pointer to it, named through a class
// that makes it public, may be applied to any object.
struct ReceiverCount : QObject {
    using QObject::receivers;
};

int triggeredReceivers(const QAction *item)
{
    constexpr auto receivers = &ReceiverCount::receivers;
    return (item->*receivers)(SIGNAL(triggered(bool)));
}

// The menus an item stands in listen to it themselves: an item runs a command
// when it has more listeners than a new item in the same menus.
bool runsACommand(QAction *item)
{
    QAction probe;
    for (QObject *owner : item->associatedObjects())
        if (auto *widget = qobject_cast<QWidget *>(owner))
            widget->addAction(&probe);
    const int own = triggeredReceivers(&probe);
    for (QObject *owner : item->associatedObjects())
        if (auto *widget = qobject_cast<QWidget *>(owner))
            widget->removeAction(&probe);
    return triggeredReceivers(item) > own;
}

} // namespace

void Connect_Stand_In_Commands(MainForm &form)
{
    for (const StandInRow &row : kStandIns) {
        QAction *item = form.menuItem(QString::fromLatin1(row.item));
        if (!item || runsACommand(item))
            continue;
        const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
        void (*handler)() = row.handler;
        QObject::connect(item, &QAction::triggered, &form, [caption, handler] {
            if (handler)
                handler();
            else
                standin::Not_Available_Yet(caption);
        });
    }
}

} // namespace veld
