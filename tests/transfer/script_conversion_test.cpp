/*
 * Tests the conversions an export copy applies to a website's scripts and files. Each login record
 * in the access script is coded one letter at a time. Page names in the search, menu and
 * vertical-menu scripts lose their leading code and have blanks turned into hyphens.
 * writeExportCopy takes only the files its ExportVariant names. The helper coded builds expected
 * coded text the same way the export is expected to, and kHead is the part before the data block
 * that every access-script source here shares.
 */
#include "temp_drive.h"

#include "common/access_codes.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "transfer/staging_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

using namespace veld;

namespace {

// Applies encode to each character on its own and joins the results, so "AB" gives encode("A")
// followed by encode("B"). The expected strings below depend on the export coding records in this
// same per-character way.
QString coded(const QString &value, QString (*encode)(const QString &))
{
    QString code;
    for (const QChar c : value)
        code += encode(QString(c));
    return code;
}

// Ends with the "// da qui" start marker. The data block runs from here to the "// a qui" end
// marker, and the tests expect everything up to that end marker to be copied verbatim.
const QString kHead = QStringLiteral("var Conta=0;\r\nfunction crypt(s) {}\r\n// da qui\r\n");

} // namespace

TEST(ExportScripts, AccessFileIsCodedAndGetsTheLoginFunctions)
{
    // Two records. The expected output shows user names and passwords upper-cased before coding,
    // and each Link stripped of its "_0_" prefix and ".htm". The blank in "My Club" becomes a
    // hyphen before coding.
    const QString source = kHead
        + QStringLiteral("Conta = 2;\r\n\r\nUtente [1] = \"annette\"\r\nPw [1] = \"secret1\"\r\nLink [1] = \"_0_AREA.htm\"\r\n"
                         "Utente [2] = \"bob\"\r\nPw [2] = \"x-9.z\"\r\nLink [2] = \"_0_My Club.htm\"\r\n"
                         "// a qui\r\nvar other = \"AREA.htm\";\r\nfunction ClickArea() {}\r\n");
    const QString out = exportAccessScript(source);
    // startsWith fixes the whole header and block, including the blank line after the count and
    // the CRLF line ends, so any reordering or dropped line fails here.
    EXPECT_TRUE(out.startsWith(kHead + QStringLiteral("Conta = 2;\r\n\r\nUtente [1] = \"")
                               + coded(QStringLiteral("ANNETTE"), Encode_Access_Text) + QStringLiteral("\"\r\nPw [1] = \"")
                               + coded(QStringLiteral("SECRET1"), Encode_Access_Password) + QStringLiteral("\"\r\nLink [1] = \"")
                               + coded(QStringLiteral("AREA"), Encode_Access_Text) + QStringLiteral("\"\r\nUtente [2] = \"")
                               + coded(QStringLiteral("BOB"), Encode_Access_Text) + QStringLiteral("\"\r\nPw [2] = \"")
                               + coded(QStringLiteral("X-9.Z"), Encode_Access_Password) + QStringLiteral("\"\r\nLink [2] = \"")
                               + coded(QStringLiteral("My-Club"), Encode_Access_Text) + QStringLiteral("\"\r\n// a qui")))
        << out.toStdString();
    // After the block only the login functions of the exported site.
    EXPECT_TRUE(out.endsWith(QStringLiteral("// a qui") + kExportLoginScript));
    // Everything after the end marker ("var other" and the site's own ClickArea) is discarded and
    // replaced by kExportLoginScript.
    EXPECT_FALSE(out.contains(QStringLiteral("var other")));

    // No records: nothing to code, the file stays as it is.
    const QString empty = kHead + QStringLiteral("// a qui\r\nfunction ClickArea() {}\r\n");
    // With no records the output equals the input exactly, so no login functions are appended
    // either.
    EXPECT_EQ(exportAccessScript(empty), empty);

    // One malformed access script and the exact what() text of the runtime_error it must raise.
    struct Case {
        const char *name;
        QString text;
        const char *error;
    };
    // The three damages are: both markers missing, a count that is not a number, and record 1
    // lacking its Link line.
    const Case damaged[] = {
        {"no markers", QStringLiteral("Conta = 1;\r\nUtente [1] = \"a\"\r\n"), "the markers of its data block are missing"},
        {"count not a number", kHead + QStringLiteral("Conta = x;\r\n// a qui\r\n"), "its count of records is not a number"},
        {"record missing", kHead + QStringLiteral("Conta = 1;\r\nUtente [1] = \"a\"\r\nPw [1] = \"b\"\r\n// a qui\r\n"),
         "the page of record 1 is missing"},
    };
    // Each damaged script must throw. Reaching ADD_FAILURE means the conversion accepted it.
    for (const Case &c : damaged) {
        try {
            exportAccessScript(c.text);
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
    }
}

// A page name the code table does not cover (kept escaped in the website's
// file) is coded whole, so the login's decrypt gives the copy's file name.
TEST(ExportScripts, PageNamesOutsideTheTableAreCodedWhole)
{
    const QString source = kHead
        + QStringLiteral("Conta = 2;\r\n\r\nUtente [1] = \"ann\"\r\nPw [1] = \"secret1\"\r\nLink [1] = \"_0_\\u0141\u00d3D\\u0179.htm\"\r\n"
                         "Utente [2] = \"bob\"\r\nPw [2] = \"secret2\"\r\nLink [2] = \"_0_Caf\u00e9 Bar_1.htm\"\r\n// a qui\r\n");
    const QString out = exportAccessScript(source);
    // The expectation applies encodeAccessLink to the decoded name, so the escapes must be
    // resolved before coding rather than coded as backslash sequences.
    EXPECT_TRUE(out.contains(QStringLiteral("Link [1] = \"") + encodeAccessLink(QStringLiteral("\u0141\u00d3D\u0179")) + u'"'))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Link [2] = \"") + encodeAccessLink(QStringLiteral("Caf\u00e9-Bar_1")) + u'"'))
        << out.toStdString();
    // No escape sequence may survive anywhere in the output.
    EXPECT_FALSE(out.contains(QStringLiteral("\\u")));
}

TEST(ExportScripts, SearchAndMenuNamesFollowTheCopysFileNames)
{
    // Perc and Title entries carrying the prefixes "_4_", "_0_", "_y_" and "_3_".
    const QString search = QStringLiteral("Perc [3] = \"_4_My Page.htm\"\r\nTitle [3] = \"_4_My Page.htm\"\r\n"
                                          "Perc [12] = \"_0_Our Club.htm\"\r\nPerc [13] = \"_y_Ext.htm\"\r\nPerc [14] = \"_3_Old.htm\"\r\n");
    // Which prefixes are stripped depends on the variant's searchFileCodes. Publishing strips
    // "_3_" but keeps "_y_"; the CD image does the reverse. Blanks become hyphens in both.
    EXPECT_EQ(exportSearchScript(search, ExportVariant::publishing(false).searchFileCodes),
              QStringLiteral("Perc [3] = \"My-Page.htm\"\r\nTitle [3] = \"My-Page.htm\"\r\n"
                             "Perc [12] = \"Our-Club.htm\"\r\nPerc [13] = \"_y_Ext.htm\"\r\nPerc [14] = \"Old.htm\"\r\n"));
    EXPECT_EQ(exportSearchScript(search, ExportVariant::cdImage().searchFileCodes),
              QStringLiteral("Perc [3] = \"My-Page.htm\"\r\nTitle [3] = \"My-Page.htm\"\r\n"
                             "Perc [12] = \"Our-Club.htm\"\r\nPerc [13] = \"Ext.htm\"\r\nPerc [14] = \"_3_Old.htm\"\r\n"));
    // A Perc value that is not a coded page file name throws, even with an empty code list.
    EXPECT_THROW(exportSearchScript(QStringLiteral("Perc [1] = \"page\"\r\n"), {}), std::runtime_error);

    // "_x_Pop.htm" is not in the name list passed below, yet the expectation still strips its
    // prefix.
    const QString menu = QStringLiteral("item('Products', '_4_My Page.htm'); item('Club', '_0_Our Club.htm'); item('Pop', '_x_Pop.htm');");
    // The list holds the website's file names. "index.htm" has no matching item in the menu and
    // changes nothing.
    EXPECT_EQ(exportMenuItems(menu, {QStringLiteral("_4_My Page.htm"), QStringLiteral("_0_Our Club.htm"), QStringLiteral("index.htm")}),
              QStringLiteral("item('Products', 'My-Page.htm'); item('Club', 'Our-Club.htm'); item('Pop', 'Pop.htm');"));
    // A name outside Windows-1252 as the script holds it.
    EXPECT_EQ(exportMenuItems(QStringLiteral("item('J', '_4_Je\\u017cyk Sklep.htm');"), {QStringLiteral("_4_Jeżyk Sklep.htm")}),
              QStringLiteral("item('J', 'Je\\u017cyk-Sklep.htm');"));

    // The vertical menu: only the targets of link entries change.
    const QString vertical = QStringLiteral(
        "var myMenu = new Array();\r\n"
        "myMenu[0] = new Array(\"L\",\"My _4_ Page\",\"_4_My Page.htm\",\"_4_My Page.htm\");\r\n"
        "myMenu[1] = new Array(\"M\",\"Shop\",\"\",\"menu20\");\r\n"
        "var menu20 = new Array();\r\n"
        "menu20[0] = new Array(\"L\",\"\\u0141\",\"\",\"_4_\\u0141\\u00f3d\\u017a.htm\");\r\n"
        "menu20[1]  = new Array(\"L\",\"Out\",\"\",\"http://www.example.com/_4_a b.htm\");\r\n"
        "menu20[2] = new Array(\"L\",\"Home\",\"\",\"index.htm\");\r\n");
    EXPECT_EQ(exportVerticalMenuItems(vertical),
              QString(vertical)
                  .replace(QStringLiteral("\"_4_My Page.htm\");"), QStringLiteral("\"My-Page.htm\");"))
                  .replace(QStringLiteral("\"_4_\\u0141"), QStringLiteral("\"\\u0141")));
}

TEST(ExportCopy, EachExportTakesTheFilesItsVariantSays)
{
    test::TempDrive drive;
    const QString site = Install_Root + QStringLiteral("My Site\\");
    // Besides the two pages and Accesso.class, every name here is an editor file that no copy may
    // take: the twins prefixed ç or §, the "_§_1_" and card files, vuota.htm and the .vant lists.
    // Each page holds "_250_" both as text and in a title attribute.
    for (const char *name : {"çindex.htm", "index.htm", "§_4_My Page.htm", "_4_My Page.htm", "_§_1_card.htm", "vuota.htm",
                             "Standard_Interface_card.htm", "§_elenco.vant", "§_elencotemp.vant", "Accesso.class"})
        drive.putText(site + QString::fromUtf8(name), QStringLiteral("<HTML><BODY>_250_ <A title=\"_250_\"></A></body></HTML>"));
    drive.putText(site + QStringLiteral("media\\img\\menu_items.js"), QStringLiteral("x('_4_My Page.htm');"));
    drive.putText(site + QStringLiteral("media\\img\\External_HTML_My-Page1.txt"), QStringLiteral("<B>block</B>"));
    // The empty audio and video folders produce no entry in the expected file lists.
    files::makeFolder(site + QStringLiteral("media\\audio"));
    files::makeFolder(site + QStringLiteral("media\\video"));
    // A stale file of an earlier copy.
    drive.putText(QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Site\\Old.htm"), QStringLiteral("old"));

    // The same list is expected for every variant: relative paths with forward slashes, in the
    // order filesUnder gives. The stale Old.htm is absent, so a release-folder run replaces the
    // earlier copy instead of merging into it.
    const QStringList expected{QStringLiteral("Accesso.class"), QStringLiteral("My-Page.htm"), QStringLiteral("index.htm"),
                               QStringLiteral("media/img/External_HTML_My-Page1.txt"), QStringLiteral("media/img/menu_items.js")};
    // codeRemoved states whether the "_250_" inside the title attribute must be gone from the
    // copied page.
    struct Case {
        ExportVariant variant;
        QString target;
        const char *menu;
        bool codeRemoved;
    };
    // Only publishing keeps the attribute code. The publishing target sits under Install_Root as
    // "FTP_TOTAL" plus the site name with its blank turned into an underscore.
    const Case cases[] = {
        {ExportVariant::publishing(false), Install_Root + QStringLiteral("FTP_TOTALMy_Site"), "x('My-Page.htm');\r\n", false},
        {ExportVariant::releaseFolder(), QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Site"), "x('My-Page.htm');\r\n", true},
        {ExportVariant::cdImage(), QStringLiteral("C:\\My Site Multimedia\\My Site"), "x('My-Page.htm');\r\n", true},
    };
    // The CD image's parent folder is created before any run targets a folder inside it.
    files::makeFolder(QStringLiteral("C:\\My Site Multimedia"));
    for (const Case &c : cases) {
        // out.folder is joined directly with relative names below, so it ends with a backslash.
        const ExportOutcome out = writeExportCopy({site, QStringLiteral("My Site"), c.target, c.variant, nullptr, {}});
        ASSERT_TRUE(out.ok) << out.failure.toStdString();
        EXPECT_EQ(drive.filesUnder(out.folder), expected) << c.target.toStdString();
        // The menu script gets the converted page name plus a trailing CRLF.
        EXPECT_EQ(files::readAllText(out.folder + QStringLiteral("media\\img\\menu_items.js")),
                  QString::fromLatin1(c.menu));
        // Non-pages go as they are.
        EXPECT_EQ(files::readAllText(out.folder + QStringLiteral("Accesso.class")),
                  files::readAllText(site + QStringLiteral("Accesso.class")));
        // Page text keeps "_250_" in every variant; only the attribute copy depends on
        // codeRemoved.
        const QString page = files::readAllText(out.folder + QStringLiteral("My-Page.htm"));
        EXPECT_EQ(page.contains(QStringLiteral("title=\"_250_\"")), !c.codeRemoved) << c.target.toStdString();
        EXPECT_TRUE(page.startsWith(QStringLiteral("<HTML><BODY>_250_ "))) << c.target.toStdString();
    }
}
