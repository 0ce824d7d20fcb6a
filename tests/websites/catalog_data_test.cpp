/*
 * Checks the installed catalogue and template data rather than code. The catalogue page must link
 * every "_M-V_" template folder. Each template must be a website whose editing twins survive a
 * load and save through EditingSurface byte for byte, whose published copies match publishPage
 * output, and whose links and pictures resolve. The fixture installs the full tree onto a
 * temporary drive first.
 */
#include "template_site_walk.h"

#include "common/shared_state.h"
#include "editor/page_publish.h"
#include "platform/files/win_files.h"
#include "platform/surface/editing_surface.h"
#include "support/temp_drive.h"

#include <QImageReader>
#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kCatalog = Install_Root + QStringLiteral("_Morvane Catalog\\");

// Templates are found by the "_M-V_" prefix among the install root's folders, so a new template is
// checked without changing the test.
QStringList catalogueTemplates()
{
    QStringList names;
    for (const QString &folder : files::list(Install_Root, files::ListKind::Folders))
        if (folder.startsWith(QStringLiteral("_M-V_")))
            names << folder;
    return names;
}

class CatalogDataTest : public ::testing::Test {
protected:
    test::TempDrive drive;
    CatalogDataTest() { drive.installTree(); }
};

TEST_F(CatalogDataTest, CatalogueShowsEveryTemplateWithItsPicture)
{
    const QStringList templates = catalogueTemplates();
    // At least three templates are required, so an empty install cannot pass the loop below
    // trivially.
    ASSERT_GE(templates.size(), 3);
    const QString index = files::readAllText(kCatalog + QStringLiteral("index.htm"));
    for (const QString &t : templates)
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"../") + t + QStringLiteral("/index.htm\"")))
            << t.toStdString();
    EXPECT_EQ(test::Broken_Site_References(kCatalog, true, Install_Root), QStringList());
    // At least two references per template, one link plus its picture.
    EXPECT_GE(test::Site_Reference_Count(kCatalog, true), 2 * templates.size());
}

TEST_F(CatalogDataTest, TemplatesAreWebsitesInThePageDialect)
{
    for (const QString &t : catalogueTemplates()) {
        SCOPED_TRACE(t.toStdString());
        const QString site = Install_Root + t + QStringLiteral("\\");
        ASSERT_TRUE(files::fileExists(site + QStringLiteral("\u00E7index.htm")));
        // Editing twins are the pages whose names start with U+00A7 or U+00E7.
        const QStringList twins = files::list(site, QStringLiteral("\u00A7*.htm"))
                                  + files::list(site, QStringLiteral("\u00E7*.htm"));
        EXPECT_GE(twins.size(), 3);
        for (const QString &twin : twins) {
            SCOPED_TRACE(twin.toStdString());
            const QByteArray stored = files::readAllBytes(site + twin);
            // Plain ASCII but for the markers of the editing twins' links.
            for (char c : stored) {
                // The text is read back as Latin-1, so bytes 0xA7 and 0xE7 are those two prefix
                // characters; any other high byte fails.
                if (static_cast<unsigned char>(c) >= 0x80) {
                    EXPECT_TRUE(c == '\xA7' || c == '\xE7');
                }
            }

            // The surface writes back what it read.
            EditingSurface surface;
            ASSERT_EQ(surface.LoadDocument(site + twin), 0u);
            // Saving right after loading must reproduce the stored bytes, so the surface adds and
            // drops nothing.
            ASSERT_EQ(surface.SaveDocument(site + QStringLiteral("roundtrip.htm")), 0u);
            EXPECT_EQ(files::readAllBytes(site + QStringLiteral("roundtrip.htm")), stored);
            files::deleteFile(site + QStringLiteral("roundtrip.htm"));

            // The published copy is what the save writes for it.
            EXPECT_EQ(files::readAllText(site + twin.mid(1)),
                      publishPage(site + twin, surface.DocumentHTML(), t).text + QStringLiteral("\r\n"));

            // Positioned elements and what the rename of a new website looks for.
            const QString text = QString::fromLatin1(stored);
            EXPECT_TRUE(text.contains(QStringLiteral("POSITION: absolute")));
            EXPECT_TRUE(text.contains(QStringLiteral("Title of ")));
            EXPECT_TRUE(text.contains(twin.startsWith(QChar(0xE7)) ? QStringLiteral("<TITLE>index</TITLE>")
                                                                   : QStringLiteral("<TITLE>MODELLO</TITLE>")));
            // Each twin contains its own template folder's full path.
            EXPECT_TRUE(text.contains(site));
        }
        // Links and pictures lead to files of the template itself.
        EXPECT_EQ(test::Broken_Site_References(site, true), QStringList());
        // Both values of the flag are checked, so each kind of reference is covered.
        EXPECT_EQ(test::Broken_Site_References(site, false), QStringList());
        // Pictures, beside the scripts and style sheet of a menu.
        for (const QString &picture : files::list(site + QStringLiteral("media\\img"))) {
            if (!picture.endsWith(QStringLiteral(".js")) && !picture.endsWith(QStringLiteral(".css"))) {
                // Each remaining file is read through its host path and must decode to a non-null
                // image.
                EXPECT_FALSE(QImageReader(drive.host(site + QStringLiteral("media\\img\\") + picture)).read().isNull())
                    << picture.toStdString();
            }
        }
    }
}

} // namespace
