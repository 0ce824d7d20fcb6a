/*
 * Tests pageWriteRefusal, which gives the reason a site file cannot be replaced, or an empty text
 * when it can. It also tests SkippedPages, which gathers refused or failed pages and reports them.
 * canReplace agrees with an empty refusal and records each refused page once, under its file name,
 * in the order met. add takes either a FileError or a path and cause. message joins a header and
 * "name: cause" lines with CRLF, and tell shows that text in a box only when something was left
 * out.
 */
#include "common/site_pass_check.h"
#include "platform/files/file_error.h"
#include "platform/files/win_files.h"
#include "support/scripted_ui.h"
#include "support/temp_drive.h"

#include <gtest/gtest.h>

using namespace veld;

namespace {

const QString kSite = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Shop\\");

TEST(SitePassCheck, WhichFilesAChangeCanReplace)
{
    test::TempDrive drive;
    drive.put(kSite + QStringLiteral("_4_Open.htm"), "<HTML></HTML>");
    drive.put(kSite + QStringLiteral("_4_Locked.htm"), "<HTML></HTML>");
    files::setReadOnly(kSite + QStringLiteral("_4_Locked.htm"));
    // A folder named like a page stands where the page would go.
    files::makeFolder(kSite + QStringLiteral("_4_Folder.htm"));
    const struct {
        const char *name;
        QString refusal;
    } cases[] = {
        {"_4_Open.htm", {}},
        {"_4_New.htm", {}}, // a file the change makes
        {"_4_Locked.htm", QStringLiteral("the file is read-only")},
        {"_4_Folder.htm", QStringLiteral("a folder stands in its place")},
        {"media\\img\\x.gif", QStringLiteral("Path not found")},
    };
    SkippedPages skipped;
    for (const auto &c : cases) {
        const QString path = kSite + QString::fromUtf8(c.name);
        EXPECT_EQ(pageWriteRefusal(path), c.refusal) << c.name;
        EXPECT_EQ(skipped.canReplace(path), c.refusal.isEmpty()) << c.name;
    }
    // Each page once, in the order met, with its cause; a page that could not be read too.
    skipped.canReplace(kSite + QStringLiteral("_4_Locked.htm"));
    skipped.add(FileError(FileError::DiskFull, kSite + QStringLiteral("_4_Full.htm")));
    EXPECT_EQ(skipped.names(), (QStringList{QStringLiteral("_4_Locked.htm"), QStringLiteral("_4_Folder.htm"),
                                            QStringLiteral("x.gif"), QStringLiteral("_4_Full.htm")}));
    EXPECT_EQ(skipped.message(QStringLiteral("Left out:")),
              QStringLiteral("Left out:\r\n_4_Locked.htm: the file is read-only\r\n_4_Folder.htm: a folder stands in its "
                             "place\r\nx.gif: Path not found\r\n_4_Full.htm: The disk is full."));
    // Resets the locked page's attributes after the test.
    files::setArchiveOnly(kSite + QStringLiteral("_4_Locked.htm"));
}

TEST(SitePassCheck, NothingLeftOutTellsNothing)
{
    test::ScopedScriptedUi ui;
    SkippedPages none;
    none.tell();
    EXPECT_TRUE(ui->boxTexts().isEmpty());
    none.add(kSite + QStringLiteral("_4_A.htm"), QStringLiteral("why"));
    none.tell();
    // tell with no header uses kDefaultHeader before the listed pages.
    EXPECT_EQ(ui->boxTexts(), QStringList{SkippedPages::kDefaultHeader + QStringLiteral("\r\n_4_A.htm: why")});
}

} // namespace
