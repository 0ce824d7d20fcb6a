/*
 * Holds the one fixed table of automatic-help topics that the Help menu switches and the installer
 * seeds, and derives from it the names the installer turns off. Each name is also the setting
 * under Vantomar/Parametri that Show_Help reads after stripping "Help - " from a caption. A name
 * here must therefore match its caption exactly, or the enable and disable switches miss that
 * topic. Pages repeat across topics (four names share the link-creation page) and are empty where
 * no caller shows one.
 */
#include "common/help_topics.h"

namespace veld {

// The table is built once, on the first call, as a function-local static whose initialisation the
// language makes thread-safe. Every caller gets a reference to the same vector, so loops copy
// nothing and the order never changes between calls.
const std::vector<HelpTopic> &helpTopicValues()
{
    // The entry order is the order in which mnu_enable_help_Click and mnu_disable_help_Click write
    // the settings, and the order helpTopicsOffAfterInstall returns. The "Wizard" entry is the
    // setting the splash reads. Disable writes "0" there, so the start-up wizard is no longer
    // offered. Enable writes "", which is not "0", so the wizard is offered again. helpMenuState
    // enables each switch while at least one topic would change, so with the installer's split of
    // on and off topics both switches are enabled.
    static const std::vector<HelpTopic> topics = {
        {QStringLiteral("External HTML"), QStringLiteral("_4_Ext_HTML.htm"), OnAfterInstall::Yes},
        {QStringLiteral("E-Commerce with PayPal"), QStringLiteral("_4_e-commerce.htm"), OnAfterInstall::Yes},
        {QStringLiteral("Cascade Menu Management"), QStringLiteral("_6_Ins Menu.htm"), OnAfterInstall::Yes},
        {QStringLiteral("Popup"), QStringLiteral("_6_Ins Popup.htm"), OnAfterInstall::No},
        {QStringLiteral("Flash File"), QStringLiteral("_4_flash.htm"), OnAfterInstall::No},
        {QStringLiteral("Text Color"), QStringLiteral("_6_Form Color.htm"), OnAfterInstall::No},
        {QStringLiteral("Text Background Color"), QStringLiteral("_6_Form Color.htm"), OnAfterInstall::No},
        {QStringLiteral("Delete Link"), QStringLiteral("_6_Link Erase.htm"), OnAfterInstall::No},
        {QStringLiteral("Delete Website"), QStringLiteral("_6_File Erase Proj.htm"), OnAfterInstall::No},
        {QStringLiteral("Name of Interface Model"), QStringLiteral("_6_File Save Interface.htm"), OnAfterInstall::No},
        {QStringLiteral("Create Multimedia for CD-ROM"), QString(), OnAfterInstall::No},
        {QStringLiteral("Create Folder for FTP"), QStringLiteral("_6_File FTP.htm"), OnAfterInstall::No},
        {QStringLiteral("External Web Page"), QStringLiteral("_6_Ins Extern.htm"), OnAfterInstall::No},
        {QStringLiteral("Block Position"), QStringLiteral("_6_Lev Block Pos.htm"), OnAfterInstall::No},
        {QStringLiteral("Create New Website from Morvane"), QStringLiteral("_6_File Crea Proj.htm"), OnAfterInstall::No},
        {QStringLiteral("Levels"), QStringLiteral("_6_Lev Up-Down.htm"), OnAfterInstall::No},
        {QStringLiteral("Delete Page"), QStringLiteral("_6_Pag Delete.htm"), OnAfterInstall::No},
        {QStringLiteral("Search Engine"), QStringLiteral("_6_Ins Search.htm"), OnAfterInstall::No},
        {QStringLiteral("Date and Time"), QStringLiteral("_6_Ins Watch.htm"), OnAfterInstall::No},
        {QStringLiteral("Image Size"), QStringLiteral("_6_Modif Imm DIM.htm"), OnAfterInstall::No},
        {QStringLiteral("List of Pages to Link"), QStringLiteral("_6_Link Crea.htm"), OnAfterInstall::No},
        {QStringLiteral("Vantomar"), QStringLiteral("_6_Link Crea.htm"), OnAfterInstall::No},
        {QStringLiteral("Delete File"), QStringLiteral("_6_Mod 01.htm"), OnAfterInstall::No},
        {QStringLiteral("Image Caption"), QStringLiteral("_6_Ins Text_pag 8_.htm"), OnAfterInstall::No},
        {QStringLiteral("Download File"), QStringLiteral("_6_Ins Download.htm"), OnAfterInstall::No},
        {QStringLiteral("Delete Interface Model"), QStringLiteral("_6_File Erase Model.htm"), OnAfterInstall::No},
        {QStringLiteral("Export Website"), QStringLiteral("_4_file export.htm"), OnAfterInstall::No},
        {QStringLiteral("Import Website"), QStringLiteral("_4_File import.htm"), OnAfterInstall::No},
        {QStringLiteral("E-Mail Address"), QStringLiteral("_6_Ins E-Mail.htm"), OnAfterInstall::No},
        {QStringLiteral("Logo Management"), QStringLiteral("_6_Ins Mark.htm"), OnAfterInstall::No},
        {QStringLiteral("Active Button"), QStringLiteral("_6_Ins Button.htm"), OnAfterInstall::No},
        {QStringLiteral("Protected Page Management"), QStringLiteral("_4_Ins Reserved-Manage.htm"), OnAfterInstall::No},
        {QStringLiteral("Automatic Insert into Search Engine"), QStringLiteral("_6_Ins MetaTag.htm"), OnAfterInstall::No},
        {QStringLiteral("Password-Protected Page"), QStringLiteral("_4_Ins Reserv.htm"), OnAfterInstall::No},
        {QStringLiteral("Image Position"), QStringLiteral("_6_Modif Imm POS.htm"), OnAfterInstall::No},
        {QStringLiteral("OnLine Morvane List"), QStringLiteral("_4_File External M-V.htm"), OnAfterInstall::No},
        {QStringLiteral("Rename Page"), QStringLiteral("_6_Info Argumen.htm"), OnAfterInstall::No},
        {QStringLiteral("Insert Background"), QStringLiteral("_6_Ins Back.htm"), OnAfterInstall::No},
        {QStringLiteral("Audio Options"), QStringLiteral("_6_Ins Audio.htm"), OnAfterInstall::No},
        {QStringLiteral("Select Image"), QStringLiteral("_6_Ins Image.htm"), OnAfterInstall::No},
        {QStringLiteral("InterActive Area"), QStringLiteral("_6_Ins Int Area.htm"), OnAfterInstall::No},
        {QStringLiteral("Double Image"), QStringLiteral("_6_Ins Double Imm.htm"), OnAfterInstall::No},
        {QStringLiteral("Active Image"), QStringLiteral("_6_Ins Active Imm.htm"), OnAfterInstall::No},
        {QStringLiteral("Photo-Show Page"), QStringLiteral("_6_Ins SlideShow.htm"), OnAfterInstall::No},
        {QStringLiteral("New Page"), QStringLiteral("_6_Pag NEW.htm"), OnAfterInstall::No},
        {QStringLiteral("Website Selection"), QStringLiteral("_6_File Open Proj.htm"), OnAfterInstall::No},
        {QStringLiteral("Video Options"), QStringLiteral("_6_Ins Video.htm"), OnAfterInstall::No},
        {QStringLiteral("New Website"), QStringLiteral("_6_File New Proj.htm"), OnAfterInstall::No},
        {QStringLiteral("Publish on the Internet"), QStringLiteral("_6_File Send Web.htm"), OnAfterInstall::No},
        {QStringLiteral("Photo-Show Options"), QStringLiteral("_6_Ins SlideShow_pag 4_.htm"), OnAfterInstall::No},
        {QStringLiteral("Photo-Show"), QStringLiteral("_6_Ins SlideShow_pag 5_.htm"), OnAfterInstall::No},
        {QStringLiteral("Add Page"), QStringLiteral("_6_Pag ADD.htm"), OnAfterInstall::No},
        {QStringLiteral("Save Website as"), QStringLiteral("_6_File Save As.htm"), OnAfterInstall::No},
        {QStringLiteral("Link to Page"), QStringLiteral("_6_Link Crea.htm"), OnAfterInstall::No},
        {QStringLiteral("Insert Image"), QStringLiteral("_6_Ins Image.htm"), OnAfterInstall::No},
        {QStringLiteral("Wizard"), QString(), OnAfterInstall::Yes},
        {QStringLiteral("Text-Field"), QStringLiteral("_6_Ins Text.htm"), OnAfterInstall::No},
        {QStringLiteral("Scrolling Text"), QStringLiteral("_6_Ins Text_pag 6_.htm"), OnAfterInstall::No},
        // Topics the commands show under captions of their own: switched with the others.
        {QStringLiteral("Link to Popup"), QStringLiteral("_6_Link Crea.htm"), OnAfterInstall::No},
        {QStringLiteral("Protected Area Management"), QStringLiteral("_4_Ins Reserved-Manage.htm"), OnAfterInstall::No},
        {QStringLiteral("List of the Pages"), QStringLiteral("_6_Pag Go to Pag.htm"), OnAfterInstall::No},
        {QStringLiteral("Automatic Help"), QString(), OnAfterInstall::No},
    };
    // Returned by reference; the vector lives until the program exits.
    return topics;
}

QStringList helpTopicsOffAfterInstall()
{
    QStringList names;
    // The filter keeps the table order. Exactly four entries are Yes (External HTML, E-Commerce
    // with PayPal, Cascade Menu Management and Wizard), so every other name comes back, Automatic
    // Help included.
    for (const HelpTopic &topic : helpTopicValues())
        if (topic.afterInstall == OnAfterInstall::No)
            names << topic.name;
    // Returned by value: each call builds a fresh list, so the caller may change it freely.
    return names;
}

} // namespace veld
