/*
 * Tests the help routines. Help_Parameters builds one '+'-joined argument string, and Show_Help
 * starts Help.exe through the fake shell with that string and writes it quoted to kHelpParamFile.
 * An automatic request is dropped when the settings or the network say so; an explicit request
 * made offline shows frmConnectionState instead. The settings helpers read and write the
 * "Vantomar"/"Parametri" key. mnu_disable_help_Click and mnu_enable_help_Click switch the topics
 * that helpMenuState reports on. SetUp fixes the screen size in twips and the default locale
 * because the viewer's position strings depend on both, and TearDown restores them.
 */
#include "common/frm_connection_state.h"
#include "common/help.h"
#include "common/registry.h"
#include "common/shared_state.h"
#include "support/fake_shell.h"
#include "platform/files/win_files.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kMenuPage = QStringLiteral("C:\\Vantomar_Folder\\Vantomar/_HELP/_6_Ins Menu.htm");
const QString kMenuCaption = QStringLiteral("Help - Cascade Menu Management");

// An absent value reads as an empty string, which the tests treat as a topic that is switched on.
QString setting(const QString &name)
{
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name,
                                QString());
}

// Writing an empty string is how the tests turn a topic back on after a row.
void setSetting(const QString &name, const QString &value)
{
    Write_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name, value);
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings key must exist for writes to stick;
        // WithoutTheSettingsKeyTheMenuStaysOnAndHelpShows covers the case where it does not.
        drive.createSettingsKey();
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder\\Vantomar"));
        files::makeFolder(Vantomar_Tools.chopped(1));
        // The network is up by default; the offline cases switch it off.
        shell->networkAlive = true;
        // The C locale prints decimals with '.', as the expected strings assume.
        QLocale::setDefault(QLocale::c());
        // 15360 by 11520 twips gives LEFT 15360 * 0.55 = 8448 and TOP 11520 / 8 = 1440, the values
        // in the first test.
        setScreenTwips([] { return QSizeF(15360, 11520); });
    }
    void TearDown() override
    {
        // Clears the screen override and restores the system locale so that later tests see the
        // defaults.
        setScreenTwips({});
        QLocale::setDefault(QLocale::system());
    }

    bool paramFileExists() const { return files::fileExists(kHelpParamFile); }

    // Members are built in this order and destroyed in reverse, so drive outlives shell and ui.
    test::TempDrive drive;
    test::ScopedFakeShell shell;
    test::ScopedScriptedUi ui;
};

} // namespace

// One Show_Help call starts the viewer once with the whole parameter string as its single
// argument, and writes that string quoted with CRLF as Latin-1.
TEST_F(HelpTest, StartsTheViewerAndRecordsTheParameters)
{
    // Fields in order: page path (mixed slashes kept), caption, left, top and show flag.
    const QString expected =
        QStringLiteral("/PERCORSO:C:\\Vantomar_Folder\\Vantomar/_HELP/_6_Ins Menu.htm"
                       "+/CAPTION:Help - Cascade Menu Management+/LEFT:8448+/TOP:1440+/SHOW:True");
    EXPECT_EQ(Help_Parameters(kMenuPage, kMenuCaption, QStringLiteral("True")), expected);

    Show_Help(kMenuPage, kMenuCaption, QStringLiteral("True"));
    ASSERT_EQ(shell->started.size(), 1);
    EXPECT_EQ(shell->started[0].program,
              QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Vantomar_Tools\\Help.exe"));
    EXPECT_EQ(shell->started[0].arguments, QStringList{expected});
    EXPECT_EQ(drive.bytes(kHelpParamFile), ('"' + expected + "\"\r\n").toLatin1());

    // Every request rewrites the file whole: one quoted line, the latest one.
    const QString contents = QStringLiteral("C:\\Vantomar_Folder\\Vantomar/_HELP/index.htm");
    // A second request with another page and flag; the file then holds only this one.
    Show_Help(contents, QStringLiteral("Help - Topics Vantomar"), QStringLiteral("False"));
    ASSERT_EQ(shell->started.size(), 2);
    EXPECT_EQ(drive.bytes(kHelpParamFile),
              ("\"/PERCORSO:" + contents
               + "+/CAPTION:Help - Topics Vantomar+/LEFT:8448+/TOP:1440+/SHOW:False\"\r\n")
                  .toLatin1());
}

TEST_F(HelpTest, ViewerPositionFollowsScreenAndLocale)
{
    struct Case {
        double width, height;
        const char *locale;
        const char *left, *top;
    } cases[] = {
        // The viewer stands at the right-hand side: the left edge at 55% of the width.
        {15360, 11520, "C", "8448", "1440"},
        {12000, 9000, "C", "6600", "1125"},
        {20490, 11520, "de_DE", "11269,5", "1440"},
        {20490, 11520.4, "C", "11269.5", "1440"}, // the height is taken whole
        {19200, 16201, "C", "10560", "2025.125"},
        {19200, 16201, "de_DE", "10560", "2025,125"},
    };
    // 20490 * 0.55 = 11269.5, printed as "11269,5" in de_DE. 16201 / 8 = 2025.125. 11520.4 gives
    // 1440, because only the whole part of the height is used.
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(helpViewerLeft(c.width), QLatin1String(c.left)) << c.width << " " << c.locale;
        EXPECT_EQ(helpViewerTop(c.height), QLatin1String(c.top)) << c.height << " " << c.locale;
    }
    // Help_Parameters takes the same values: 12000 by 9000 gives 6600 and 1125.
    QLocale::setDefault(QLocale::c());
    setScreenTwips([] { return QSizeF(12000, 9000); });
    EXPECT_TRUE(Help_Parameters(kMenuPage, kMenuCaption, QStringLiteral("True"))
                    .endsWith(QStringLiteral("+/LEFT:6600+/TOP:1125+/SHOW:True")));
}

TEST_F(HelpTest, AutomaticHelpIsDroppedWhereTheSettingsOrTheNetworkSaySo)
{
    struct Case {
        const char *name;
        const char *value;
        bool network;
        const char *flag;
        bool starts;
    } cases[] = {
        {"", "", true, "True", true},
        {"Wizard On", "True", true, "True", false},
        {"Wizard On", "False", true, "True", true},
        {"Wizard On", "True", true, "False", true},
        {"New Website On", "True", true, "True", false},
        {"New Website On", "True", true, "False", true},
        {"Cascade Menu Management", "0", true, "True", false},
        {"Cascade Menu Management", "0", true, "false", false}, // not exactly "False": automatic
        {"Cascade Menu Management", "0", true, "False", true},
        {"Cascade Menu Management", "1", true, "True", true},
        {"Popup", "0", true, "True", true}, // another topic's switch
        {"", "", false, "True", false},
    };
    for (const Case &c : cases) {
        // A shell local to the row starts its list of started programs empty.
        test::ScopedFakeShell local;
        local->networkAlive = c.network;
        // The parameter file is deleted first so that its presence afterwards shows whether the
        // viewer started.
        if (QFile::exists(drive.host(kHelpParamFile)))
            files::deleteFile(kHelpParamFile);
        const QString name = QString::fromLatin1(c.name);
        if (!name.isEmpty())
            setSetting(name, QString::fromLatin1(c.value));

        Show_Help(kMenuPage, kMenuCaption, QString::fromLatin1(c.flag));

        EXPECT_EQ(local->started.size(), c.starts ? 1 : 0)
            << c.name << "=" << c.value << " network " << c.network << " flag " << c.flag;
        EXPECT_EQ(paramFileExists(), c.starts) << c.name << " flag " << c.flag;
        // Resets the setting to empty so that the next rows see it switched on.
        if (!name.isEmpty())
            setSetting(name, QString());
    }
    // A dropped automatic request shows no dialog.
    EXPECT_TRUE(ui->modals().isEmpty()); // no notice for a dropped automatic request
}

TEST_F(HelpTest, ExplicitRequestOfflineShowsTheConnectionNotice)
{
    shell->networkAlive = false;
    QString shownText;
    // The scripted UI answers the dialog with Accepted and records the text of its Label2.
    ui->onModal(QStringLiteral("frmConnectionState"), [&](QDialog *dialog) {
        shownText = static_cast<frmConnectionState *>(dialog)->Label2->text();
        return int(QDialog::Accepted);
    });

    Show_Help(kMenuPage, kMenuCaption, QStringLiteral("False"));

    EXPECT_EQ(ui->modals(), QStringList{QStringLiteral("frmConnectionState")});
    EXPECT_EQ(shownText, QStringLiteral("Local system is not connected to the Internet"));
    EXPECT_TRUE(shell->started.isEmpty());
    EXPECT_FALSE(paramFileExists());
}

TEST_F(HelpTest, HelpMenuSwitchesEveryTopicAndTheWizard)
{
    // With every topic on, only Disable is offered.
    const HelpMenuState initial = helpMenuState();
    EXPECT_TRUE(initial.disableAutomaticHelp);
    EXPECT_FALSE(initial.enableAutomaticHelp);

    // Disable writes "0" to every topic and to Wizard.
    mnu_disable_help_Click();
    for (const HelpTopic &topic : helpTopicValues())
        EXPECT_EQ(setting(topic.name), QStringLiteral("0")) << topic.name.toStdString();
    EXPECT_EQ(setting(QStringLiteral("Wizard")), QStringLiteral("0"));
    const HelpMenuState off = helpMenuState();
    EXPECT_TRUE(off.enableAutomaticHelp);
    EXPECT_FALSE(off.disableAutomaticHelp);

    // Every topic is off, the page picker's and the popup picker's too.
    for (const char *caption : {"Help - Cascade Menu Management", "Help - List of the Pages", "Help - Link to Popup",
                                "Help - Protected Area Management"})
        Show_Help(kMenuPage, QString::fromLatin1(caption), QStringLiteral("True"));
    EXPECT_TRUE(shell->started.isEmpty());

    // Enable clears every topic to an empty string, so automatic help starts again.
    mnu_enable_help_Click();
    for (const HelpTopic &topic : helpTopicValues())
        EXPECT_EQ(setting(topic.name), QString()) << topic.name.toStdString();
    EXPECT_TRUE(helpMenuState().disableAutomaticHelp);
    Show_Help(kMenuPage, kMenuCaption, QStringLiteral("True"));
    EXPECT_EQ(shell->started.size(), 1);

    // As installed: most topics off, a few on. Both items are offered, and
    // Disable switches the rest off.
    mnu_disable_help_Click();
    // Four settings are cleared; with some topics on and some off, both menu items are offered.
    for (const char *on : {"External HTML", "E-Commerce with PayPal", "Cascade Menu Management", "Wizard"})
        setSetting(QString::fromLatin1(on), QString());
    const HelpMenuState mixed = helpMenuState();
    EXPECT_TRUE(mixed.enableAutomaticHelp);
    EXPECT_TRUE(mixed.disableAutomaticHelp);
    mnu_disable_help_Click();
    Show_Help(kMenuPage, kMenuCaption, QStringLiteral("True"));
    // The count stays at 1 from before, so the second Disable switched the cascade menu topic off
    // too.
    EXPECT_EQ(shell->started.size(), 1);
}

TEST_F(HelpTest, WithoutTheSettingsKeyTheMenuStaysOnAndHelpShows)
{
    // A second TempDrive with no settings key and no tools folder.
    test::TempDrive bare; // no settings key, no tools folder
    test::ScopedFakeShell local;
    local->networkAlive = true;

    // Without the key, Disable stores nothing: Wizard still reads empty and Disable is still
    // offered.
    mnu_disable_help_Click();
    EXPECT_EQ(setting(QStringLiteral("Wizard")), QString());
    EXPECT_TRUE(helpMenuState().disableAutomaticHelp);

    // The viewer starts even though sParam.txt cannot be written.
    Show_Help(kMenuPage, kMenuCaption, QStringLiteral("True"));
    EXPECT_EQ(local->started.size(), 1);
    EXPECT_FALSE(files::fileExists(kHelpParamFile));
}

TEST_F(HelpTest, TopicTableHasDistinctSettings)
{
    const auto &topics = helpTopicValues();
    // 62 topics, each with its own setting name, "External HTML" first and "Automatic Help" last.
    ASSERT_EQ(topics.size(), 62u);
    QSet<QString> names;
    for (const HelpTopic &t : topics)
        names.insert(t.name);
    EXPECT_EQ(names.size(), 62);
    EXPECT_EQ(topics.front().name, QStringLiteral("External HTML"));
    EXPECT_EQ(topics.back().name, QStringLiteral("Automatic Help"));
    EXPECT_TRUE(names.contains(QStringLiteral("Wizard")));
}

TEST_F(HelpTest, EveryHelpPageIsInstalledAsPlainAsciiWithCrLf)
{
    // installTree lays out the installed files below the drive.
    drive.installTree();
    sPercorsoCD = QStringLiteral("C:\\Vantomar_Folder\\Vantomar");

    QStringList pages = otherHelpPages();
    for (const HelpTopic &t : helpTopicValues())
        if (!t.page.isEmpty())
            pages << t.page;
    // A page named both by a topic and by otherHelpPages is checked once.
    pages.removeDuplicates();

    const QString index = files::readAllText(sPercorsoCD + QStringLiteral("/_HELP/index.htm"));
    for (const QString &page : pages) {
        const QString path = sPercorsoCD + QStringLiteral("/_HELP/") + page;
        ASSERT_TRUE(files::fileExists(path)) << page.toStdString();
        const QByteArray bytes = files::readAllBytes(path);
        for (char ch : bytes)
            ASSERT_TRUE(static_cast<unsigned char>(ch) < 128) << page.toStdString();
        // Equal counts of LF and CRLF mean no bare LF is present.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << page.toStdString();
        EXPECT_TRUE(bytes.contains("<TITLE>Help - ")) << page.toStdString();
        if (page != QLatin1String("index.htm")) {
            // Blanks become %20, so "_6_Ins Menu.htm" must appear in index.htm as
            // href="_6_Ins%20Menu.htm".
            const QString link = QStringLiteral("href=\"")
                                 + QString(page).replace(QLatin1Char(' '), QStringLiteral("%20"))
                                 + QLatin1Char('"');
            EXPECT_TRUE(index.contains(link)) << "index.htm does not link " << page.toStdString();
        }
    }
}
