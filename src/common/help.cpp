#include "common/help.h"

#include "common/frm_connection_state.h"
#include "common/network_state.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "platform/shell/shell.h"
#include "platform/ui/help_parameters_parse.h"
#include "platform/ui/ui_services.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QtDebug>
#include <cmath>

namespace veld {

namespace {

const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");

QString setting(const QString &name)
{
    return Read_Registry_String(kKey, kSection, name, QString());
}

std::function<QSizeF()> &screenProvider()
{
    static std::function<QSizeF()> provider;
    return provider;
}

// A number as the user's locale writes it, without digit grouping.
QString localeNumber(double value, int significantDigits)
{
    QString text = QString::number(value, 'g', significantDigits);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

} // namespace

const std::vector<HelpTopic> &helpTopicValues()
{
    static const std::vector<HelpTopic> topics = {
        {QStringLiteral("External HTML"), QStringLiteral("_4_Ext_HTML.htm")},
        {QStringLiteral("E-Commerce with PayPal"), QStringLiteral("_4_e-commerce.htm")},
        {QStringLiteral("Cascade Menu Management"), QStringLiteral("_6_Ins Menu.htm")},
        {QStringLiteral("Popup"), QStringLiteral("_6_Ins Popup.htm")},
        {QStringLiteral("Flash File"), QStringLiteral("_4_flash.htm")},
        {QStringLiteral("Text Color"), QStringLiteral("_6_Form Color.htm")},
        {QStringLiteral("Text Background Color"), QStringLiteral("_6_Form Color.htm")},
        {QStringLiteral("Delete Link"), QStringLiteral("_6_Link Erase.htm")},
        {QStringLiteral("Delete Website"), QStringLiteral("_6_File Erase Proj.htm")},
        {QStringLiteral("Name of Interface Model"), QStringLiteral("_6_File Save Interface.htm")},
        {QStringLiteral("Create Multimedia for CD-ROM"), QString()},
        {QStringLiteral("Create Folder for FTP"), QStringLiteral("_6_File FTP.htm")},
        {QStringLiteral("External Web Page"), QStringLiteral("_6_Ins Extern.htm")},
        {QStringLiteral("Block Position"), QStringLiteral("_6_Lev Block Pos.htm")},
        {QStringLiteral("Create New Website from Morvane"), QStringLiteral("_6_File Crea Proj.htm")},
        {QStringLiteral("Levels"), QStringLiteral("_6_Lev Up-Down.htm")},
        {QStringLiteral("Delete Page"), QStringLiteral("_6_Pag Delete.htm")},
        {QStringLiteral("Search Engine"), QStringLiteral("_6_Ins Search.htm")},
        {QStringLiteral("Date and Time"), QStringLiteral("_6_Ins Watch.htm")},
        {QStringLiteral("Image Size"), QStringLiteral("_6_Modif Imm DIM.htm")},
        {QStringLiteral("List of Pages to Link"), QStringLiteral("_6_Link Crea.htm")},
        {QStringLiteral("Vantomar"), QStringLiteral("_6_Link Crea.htm")},
        {QStringLiteral("Delete File"), QStringLiteral("_6_Mod 01.htm")},
        {QStringLiteral("Image Caption"), QStringLiteral("_6_Ins Text_pag 8_.htm")},
        {QStringLiteral("Download File"), QStringLiteral("_6_Ins Download.htm")},
        {QStringLiteral("Delete Interface Model"), QStringLiteral("_6_File Erase Model.htm")},
        {QStringLiteral("Export Website"), QStringLiteral("_4_file export.htm")},
        {QStringLiteral("Import Website"), QStringLiteral("_4_File import.htm")},
        {QStringLiteral("E-Mail Address"), QStringLiteral("_6_Ins E-Mail.htm")},
        {QStringLiteral("Logo Management"), QStringLiteral("_6_Ins Mark.htm")},
        {QStringLiteral("Active Button"), QStringLiteral("_6_Ins Button.htm")},
        {QStringLiteral("Protected Page Management"), QStringLiteral("_4_Ins Reserved-Manage.htm")},
        {QStringLiteral("Automatic Insert into Search Engine"), QStringLiteral("_6_Ins MetaTag.htm")},
        {QStringLiteral("Password-Protected Page"), QStringLiteral("_4_Ins Reserv.htm")},
        {QStringLiteral("Image Position"), QStringLiteral("_6_Modif Imm POS.htm")},
        {QStringLiteral("OnLine Morvane List"), QStringLiteral("_4_File External M-V.htm")},
        {QStringLiteral("Rename Page"), QStringLiteral("_6_Info Argumen.htm")},
        {QStringLiteral("Insert Background"), QStringLiteral("_6_Ins Back.htm")},
        {QStringLiteral("Audio Options"), QStringLiteral("_6_Ins Audio.htm")},
        {QStringLiteral("Select Image"), QStringLiteral("_6_Ins Image.htm")},
        {QStringLiteral("InterActive Area"), QStringLiteral("_6_Ins Int Area.htm")},
        {QStringLiteral("Double Image"), QStringLiteral("_6_Ins Double Imm.htm")},
        {QStringLiteral("Active Image"), QStringLiteral("_6_Ins Active Imm.htm")},
        {QStringLiteral("Photo-Show Page"), QStringLiteral("_6_Ins SlideShow.htm")},
        {QStringLiteral("New Page"), QStringLiteral("_6_Pag NEW.htm")},
        {QStringLiteral("Website Selection"), QStringLiteral("_6_File Open Proj.htm")},
        {QStringLiteral("Video Options"), QStringLiteral("_6_Ins Video.htm")},
        {QStringLiteral("New Website"), QStringLiteral("_6_File New Proj.htm")},
        {QStringLiteral("Publish on the Internet"), QStringLiteral("_6_File Send Web.htm")},
        {QStringLiteral("Photo-Show Options"), QStringLiteral("_6_Ins SlideShow_pag 4_.htm")},
        {QStringLiteral("Photo-Show"), QStringLiteral("_6_Ins SlideShow_pag 5_.htm")},
        {QStringLiteral("Add Page"), QStringLiteral("_6_Pag ADD.htm")},
        {QStringLiteral("Save Website as"), QStringLiteral("_6_File Save As.htm")},
        {QStringLiteral("Link to Page"), QStringLiteral("_6_Link Crea.htm")},
        {QStringLiteral("Insert Image"), QStringLiteral("_6_Ins Image.htm")},
        {QStringLiteral("Wizard"), QString()},
        {QStringLiteral("Text-Field"), QStringLiteral("_6_Ins Text.htm")},
        {QStringLiteral("Scrolling Text"), QStringLiteral("_6_Ins Text_pag 6_.htm")},
        // Topics the commands show under captions of their own: switched with the others.
        {QStringLiteral("Link to Popup"), QStringLiteral("_6_Link Crea.htm")},
        {QStringLiteral("Protected Area Management"), QStringLiteral("_4_Ins Reserved-Manage.htm")},
        {QStringLiteral("List of the Pages"), QStringLiteral("_6_Pag Go to Pag.htm")},
        {QStringLiteral("Automatic Help"), QString()},
    };
    return topics;
}

const QStringList &otherHelpPages()
{
    static const QStringList pages = {
        QStringLiteral("_6_Ins ButtonLIST.htm"), // the button dialog's "Buttons List"
        QStringLiteral("index.htm"),             // "Help - Topics Vantomar"
        QStringLiteral("_4_3steps.htm"),         // the start-up wizard
    };
    return pages;
}

void setScreenTwips(std::function<QSizeF()> provider)
{
    screenProvider() = std::move(provider);
}

QSizeF screenTwips()
{
    if (screenProvider())
        return screenProvider()();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return QSizeF(screen->size()) * 15.0;
}

QString helpViewerLeft(double screenWidthTwips)
{
    // Single precision on purpose: the left edge keeps its fraction (2918.4).
    const float w = static_cast<float>(screenWidthTwips);
    const float share = w * 81.0f / 100.0f;
    const float x = w - share;
    return localeNumber(static_cast<double>(x), 7);
}

QString helpViewerTop(double screenHeightTwips)
{
    const double h = std::nearbyint(screenHeightTwips);
    const double y = h - h * 87.5 / 100.0;
    return localeNumber(y, 15);
}

QString Help_Parameters(const QString &pagePath, const QString &caption, const QString &showFlag)
{
    const QSizeF screen = screenTwips();
    help_line::HelpRequest request;
    request.page = pagePath;
    request.caption = caption;
    request.left = helpViewerLeft(screen.width());
    request.top = helpViewerTop(screen.height());
    request.show = showFlag;
    return help_line::build(request);
}

void Show_Help(const QString &pagePath, const QString &caption, const QString &showFlag)
{
    const bool explicitRequest = showFlag == QLatin1String("False");
    if (!explicitRequest) {
        if (setting(QStringLiteral("Wizard On")) == QLatin1String("True"))
            return;
        if (setting(QStringLiteral("New Website On")) == QLatin1String("True"))
            return;
        QString topic = caption;
        topic.remove(QStringLiteral("Help - "));
        if (setting(topic) == QLatin1String("0"))
            return;
        if (!Is_Network_Alive())
            return;
    } else if (!Is_Network_Alive()) {
        frmConnectionState notice;
        notice.Label2->setText(kOfflineHelpNotice);
        ui().showModal(&notice, QStringLiteral("frmConnectionState"));
        return;
    }

    const QString parameters = Help_Parameters(pagePath, caption, showFlag);
    // Not waited for and not tested: a missing viewer shows nothing.
    shell().startProgram(kHelpViewerProgram, {parameters});

    try {
        files::writeText(kHelpParamFile, QLatin1Char('"') + parameters + QLatin1Char('"'));
    } catch (const FileError &error) {
        // The viewer already has its parameters; the file is only their record.
        qWarning("Help parameters not written to %s: error %d", qPrintable(kHelpParamFile),
                 error.number());
    }
}

HelpMenuState helpMenuState()
{
    // Each item is offered while it would change a topic: after installation a
    // few topics are on while the others are off, and both are offered.
    HelpMenuState state;
    for (const HelpTopic &topic : helpTopicValues()) {
        const bool off = setting(topic.name) == QLatin1String("0");
        state.enableAutomaticHelp = state.enableAutomaticHelp || off;
        state.disableAutomaticHelp = state.disableAutomaticHelp || !off;
    }
    return state;
}

void mnu_enable_help_Click()
{
    for (const HelpTopic &topic : helpTopicValues())
        Write_Registry_String(kKey, kSection, topic.name, QString());
}

void mnu_disable_help_Click()
{
    for (const HelpTopic &topic : helpTopicValues())
        Write_Registry_String(kKey, kSection, topic.name, QStringLiteral("0"));
}

void showAutomaticHelp(const char *page, const char *caption)
{
    Show_Help(sPercorsoCD + QString::fromUtf8(page), QString::fromUtf8(caption), QStringLiteral("True"));
}

} // namespace veld
