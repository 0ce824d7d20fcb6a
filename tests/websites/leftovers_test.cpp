#include "websites/open_website.h"
#include "websites_fixture.h"

#include "common/folder_ops.h"
#include "editor/page_save.h"
#include "pages/rename_page.h"
#include "platform/files/install_root.h"
#include "transfer/staging_copy.h"
#include "websites/save_website_as.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <functional>

using namespace veld;

// A process killed in the middle of its work leaves hidden work files and work
// folders behind. The program never shows them, and clears them when it next
// starts, opens the website or exports it. Each command runs in a child
// process (this test program again, the child test below) that repeats it
// until it is killed with SIGKILL at a moment its work files are there.

namespace {

const QString kCommandVariable = QStringLiteral("VELD_LEFTOVERS_COMMAND");
const QString kDriveVariable = QStringLiteral("VELD_LEFTOVERS_DRIVE");
const QString kShop = Install_Root + QStringLiteral("Shop\\");
const int kPages = 40;

QString pageText(const QString &body)
{
    return QStringLiteral("<HTML><HEAD><TITLE>Shop</TITLE></HEAD><BODY>") + body
        + QStringLiteral("</BODY></HTML>");
}

// The website the commands work on: a page "Alpha" that every other page links to.
void writeShop(test::TempDrive &drive)
{
    const QString body = QStringLiteral("<P>") + QString(QStringLiteral("Words of the page. ")).repeated(200)
        + QStringLiteral("</P>");
    for (const char *prefix : {"\u00A7", ""}) {
        const QString marker = QString::fromUtf8(prefix);
        drive.putText(kShop + (marker.isEmpty() ? QStringLiteral("index.htm") : QStringLiteral("\u00E7index.htm")),
                      pageText(body));
        drive.putText(kShop + marker + QStringLiteral("_4_Alpha.htm"), pageText(body));
        for (int n = 1; n <= kPages; ++n)
            drive.putText(kShop + marker + QStringLiteral("_4_Page%1.htm").arg(n),
                          pageText(QStringLiteral("<A href=\"") + kShop + marker
                                   + QStringLiteral("_4_Alpha.htm\">Alpha</A>") + body));
    }
    drive.put(kShop + QStringLiteral("media\\img\\logo.gif"), QByteArray(20000, 'g'));
    files::makeFolder(kShop + QStringLiteral("media\\audio"));
    files::makeFolder(kShop + QStringLiteral("media\\video"));
}

// The hidden work names the program leaves in a folder (host listing, so that
// nothing of the program's own listing rules hides them).
QStringList workNames(const QString &windowsFolder, const QString &prefix)
{
    return QDir(drives::toHostPath(windowsFolder))
        .entryList({prefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList siteLeftovers()
{
    QStringList found;
    for (const char *sub : {"", "media\\img\\", "media\\audio\\", "media\\video\\"})
        found << workNames(kShop + QLatin1String(sub), QStringLiteral(".veld-"));
    return found;
}

// Every page of the website whole: each file is a complete page.
QStringList brokenPages()
{
    QStringList broken;
    for (const QString &name : QDir(drives::toHostPath(kShop)).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QString text = files::readAllText(kShop + name).trimmed();
        if (!text.startsWith(QStringLiteral("<HTML"), Qt::CaseInsensitive)
            || !text.endsWith(QStringLiteral("</HTML>"), Qt::CaseInsensitive))
            broken << name;
    }
    return broken;
}

struct Command {
    const char *name;
    std::function<QStringList()> leftovers; // what its work leaves while it runs
};

class LeftoversTest : public test::WebsitesFixture {
protected:
    LeftoversTest() { writeShop(drive); }

    // Starts the command in a child, kills it once its work has left files
    // behind (after `sightings` looks that saw them), and answers what was left.
    QStringList killMidway(const Command &command, int sightings)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            // The website as it was made: a rename cut short may have left it half renamed.
            QDir(drives::toHostPath(kShop)).removeRecursively();
            writeShop(drive);
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(kCommandVariable, QString::fromLatin1(command.name));
            environment.insert(kDriveVariable, drive.root());
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=LeftoversChild.RepeatsTheCommand")});
            if (!child.waitForStarted())
                return {};
            int seen = 0;
            QElapsedTimer clock;
            clock.start();
            while (child.state() == QProcess::Running && clock.elapsed() < 30000) {
                if (!command.leftovers().isEmpty() && ++seen >= sightings)
                    break;
                QThread::usleep(300);
            }
            ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished();
            const QStringList left = command.leftovers();
            if (!left.isEmpty())
                return left;
        }
        return {};
    }
};

const Command kRename{"rename", siteLeftovers};
const Command kSave{"save", siteLeftovers};
const Command kSaveAs{"saveas", [] { return workNames(Install_Root, QStringLiteral(".~Store2")); }};
const Command kRelease{"release", [] { return workNames(kVantomarFolder, QStringLiteral(".~FTP_Shop")); }};

} // namespace

// The child: repeats one command on the drive its parent made, until killed.
TEST(LeftoversChild, RepeatsTheCommand)
{
    const QString command = qEnvironmentVariable(qPrintable(kCommandVariable));
    if (command.isEmpty())
        GTEST_SKIP() << "started by the leftovers tests only";
    drives::setDriveRoot(qEnvironmentVariable(qPrintable(kDriveVariable)));
    test::ScopedScriptedUi ui;
    test::ScopedFakeShell shell;
    ui->setAgree(true);
    MainForm form;
    form.Titolo->setText(QStringLiteral("Shop"));
    sPercorsoSito = kShop;
    for (int round = 0;; ++round) {
        SCOPED_TRACE(round);
        if (command == QStringLiteral("rename")) {
            const bool alpha = files::fileExists(kShop + QStringLiteral("\u00A7_4_Alpha.htm"));
            PageRename rename;
            rename.folder = kShop;
            rename.code = QStringLiteral("_4_");
            rename.oldName = alpha ? QStringLiteral("Alpha") : QStringLiteral("Beta");
            rename.newName = alpha ? QStringLiteral("Beta") : QStringLiteral("Alpha");
            ASSERT_TRUE(planPageRename(rename));
            ASSERT_EQ(applyPageRename(rename), QString());
        } else if (command == QStringLiteral("save")) {
            const QString twin = kShop + QStringLiteral("\u00A7_4_Page%1.htm").arg(round % kPages + 1);
            ASSERT_EQ(form.DHTMLEdit1->LoadDocument(twin), 0u);
            form.DHTMLEdit1->DOM().body().setInnerHTML(QStringLiteral("<P>") + QString::number(round)
                                                       + QString(QStringLiteral(" saved words")).repeated(3000)
                                                       + QStringLiteral("</P>"));
            ASSERT_TRUE(Salvataggio_Doc_Cor());
            files::writeText(kShop + QStringLiteral("media\\img\\notes.txt"), QString(u'n').repeated(200000));
        } else if (command == QStringLiteral("saveas")) {
            ui->onModal(QStringLiteral("Frm_Nuovo"), [](QDialog *d) {
                auto *dialog = static_cast<Frm_Nuovo *>(d);
                dialog->Nome_Website->setText(QStringLiteral("Store2"));
                dialog->OKButton_Click();
                return dialog->result();
            });
            salva_con_nome2_Click();
            ASSERT_TRUE(files::folderExists(Install_Root + QStringLiteral("Store2")));
            QDir(drives::toHostPath(Install_Root + QStringLiteral("Store2"))).removeRecursively();
            form.Titolo->setText(QStringLiteral("Shop"));
            sPercorsoSito = kShop;
            form.DHTMLEdit1->LoadDocument(kShop + QStringLiteral("\u00E7index.htm"));
        } else if (command == QStringLiteral("release")) {
            ASSERT_TRUE(writeReleaseFolder(kShop, QStringLiteral("Shop"), QStringLiteral("Shop"), {}).ok);
        } else {
            FAIL() << "no such command";
        }
    }
}

// Killed in a site-wide change (a page renamed across the website) or in
// saves: every page is whole, the work files are never listed, and opening
// the website clears them.
TEST_F(LeftoversTest, WorkFilesInTheWebsiteGoWhenItIsNextOpened)
{
    for (const Command *command : {&kRename, &kSave}) {
        for (const int sightings : {1, 4}) {
            SCOPED_TRACE(std::string(command->name) + " killed after " + std::to_string(sightings));
            const QStringList left = killMidway(*command, sightings);
            ASSERT_FALSE(left.isEmpty()) << "the command never left a work file to clear";
            EXPECT_EQ(brokenPages(), QStringList());
            for (const char *sub : {"", "media\\img\\"})
                for (const QString &name : files::list(kShop + QLatin1String(sub), files::ListKind::PlainFiles))
                    EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();

            answerSelection(&Frm_Apri_nuovo::optApriEsistente, QStringLiteral("Shop"));
            Apri_Website_Click();
            ASSERT_TRUE(bConferma) << lastBox().toStdString();
            EXPECT_EQ(siteLeftovers(), QStringList());
            EXPECT_EQ(brokenPages(), QStringList());
        }
    }
}

// Killed while making a website under a new name, or a release folder: the
// hidden work folder goes when the program next starts, or when the website
// is next exported.
TEST_F(LeftoversTest, WorkFoldersGoWhenTheProgramStartsOrTheWebsiteIsExported)
{
    for (const int sightings : {1, 3}) {
        SCOPED_TRACE(sightings);
        ASSERT_FALSE(killMidway(kSaveAs, sightings).isEmpty()) << "Save Website As never left its work folder";
        EXPECT_FALSE(files::list(Install_Root, files::ListKind::Folders).join(u'|').contains(QStringLiteral("~")));
        ASSERT_FALSE(killMidway(kRelease, sightings).isEmpty()) << "the release folder never left its work folder";
        EXPECT_EQ(brokenPages(), QStringList());

        // The program starts again.
        form.reset();
        form = std::make_unique<MainForm>();
        ASSERT_TRUE(form->Form_Load());
        EXPECT_EQ(kSaveAs.leftovers(), QStringList());
        EXPECT_EQ(kRelease.leftovers(), QStringList());
        EXPECT_FALSE(files::exists(Install_Root + QStringLiteral("Store2")));

        ASSERT_FALSE(killMidway(kRelease, sightings).isEmpty());
        const ExportOutcome again = writeReleaseFolder(kShop, QStringLiteral("Shop"), QStringLiteral("Shop"), {});
        ASSERT_TRUE(again.ok) << again.failure.toStdString();
        EXPECT_EQ(kRelease.leftovers(), QStringList());
    }
}
