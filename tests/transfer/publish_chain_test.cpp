/*
 * Runs the FTP command chain against a test server on loopback: connecting, publishing a staged
 * copy of a website, recording the index, deleting a remote site and reporting what went wrong.
 * PublishTest builds a 50-page site with five pictures and a song, dated ten minutes back. Its
 * publish helper keeps the order a publication needs: stage the copy, send it, wait for
 * uploadFinished, then record only chain.confirmed() over the previous index kept for the same
 * target. The other tests start their own servers with options that refuse commands, loop
 * listings, drop connections or greet in another protocol. They check what the chain deletes and
 * the words it shows.
 */
#include "temp_drive.h"

#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/ftp/ftp_transfer.h"
#include "platform/ftp_test_support.h"
#include "platform/web_view_test_support.h"
#include "transfer/ftp_command_stack.h"
#include "transfer/staging_copy.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSignalSpy>

using namespace veld;

namespace {

// A website of 50 pages with pictures, published to a real FTP server on
// loopback through the command chain.
class PublishTest : public ::testing::Test {
protected:
    // The members are built in this order; chain is declared after control because it takes
    // control by reference.
    test::TempDrive drive;
    test::FtpTestServer server;
    ftp::FtpTransfer control;
    FtpCommandStack chain{control};
    const QString site = Install_Root + QStringLiteral("Shop\\");
    QString why;

    void SetUp() override
    {
        // public_html is the remote folder that every publication below goes into.
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        QDir(server.root()).mkpath(QStringLiteral("public_html"));
        control.setRemotePort(server.port());
        // Generous timeouts, so a loaded machine does not fail the upload.
        control.setTimeouts(60000, 60000);
        files::makeFolder(QStringLiteral("C:\\Vantomar_Folder"));
        files::makeFolder(Install_Root);
        // Fifty pages plus index.htm, five pictures and a song: 57 files in all, since the video
        // folder stays empty.
        for (int i = 0; i < 50; ++i)
            page(QStringLiteral("_4_Page %1.htm").arg(i));
        drive.putText(site + QStringLiteral("index.htm"), QStringLiteral("<HTML><BODY>Home</BODY></HTML>"));
        for (int i = 0; i < 5; ++i)
            drive.put(site + QStringLiteral("media\\img\\pic %1.jpg").arg(i), QByteArray(3000 + i, char('a' + i)));
        drive.put(site + QStringLiteral("media\\audio\\song.mp3"), QByteArray(5000, 'm'));
        files::makeFolder(site + QStringLiteral("media\\video"));
        // Ten minutes back, so none of these files counts as just changed when the first index is
        // built.
        age(site, 600);
    }

    void page(const QString &name)
    {
        // Each page holds a link back to the home page.
        drive.putText(site + name, QStringLiteral("<HTML><BODY><A href=\"../Shop/index.htm\">") + name
                                       + QStringLiteral("</A></BODY></HTML>"));
    }

    // Dates the files back, so that their stamps count as settled.
    void age(const QString &folder, int seconds)
    {
        QDirIterator it(drive.host(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
        }
    }

    // Where connectToServer publishes.
    PublicationTarget target() const
    {
        // This must match the account connectToServer logs in with, because an index answers only
        // for the target it was made for.
        return {server.host(), server.port(), server.user(), QStringLiteral("public_html")};
    }

    bool connectToServer()
    {
        chain.connetti(server.host(), server.user(), server.password());
        // The connection has finished once the chain is idle with an empty command stack; it
        // succeeded only if the chain also reports being connected.
        return test::waitFor([&] { return !chain.Is_Busy() && chain.Stack_Top() == 0; }) && chain.isConnected();
    }

    // Stages, uploads and records the index as a completed upload does; true when it completed.
    bool publish(bool update)
    {
        ChangeIndex pending;
        // update false stages the whole website, and true stages only what changed since the
        // recorded index; pending receives the change index built on the way.
        const ExportOutcome staged = makeStagingCopy(site, QStringLiteral("Shop"), update, target(), pending);
        EXPECT_TRUE(staged.ok) << staged.failure.toStdString();
        // The spy is attached before Send_Website, so a signal emitted during the call is not
        // missed.
        QSignalSpy finished(&chain, &FtpCommandStack::uploadFinished);
        EXPECT_TRUE(chain.Send_Website(staged.folder, staged.sourceOf));
        EXPECT_TRUE(test::waitFor([&] { return !finished.isEmpty(); }));
        PublicationIndex previous;
        // Only an index made for this same target counts as the previous one; otherwise recording
        // starts from nothing.
        const bool hadIndex = readPublicationIndex(site, target(), previous);
        // Only the uploads the chain confirmed are recorded, so files that failed stay listed for
        // the next publication.
        writePublicationIndex(site, indexAfterUpload(hadIndex ? &previous : nullptr, pending.pending, chain.confirmed()),
                             target());
        // The first argument of the first uploadFinished emission tells whether the publication
        // completed.
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    // Maps each file's path relative to the folder to its bytes, so two trees can be compared byte
    // for byte.
    QMap<QString, QByteArray> tree(const QString &hostFolder) const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(hostFolder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all.insert(QDir(hostFolder).relativeFilePath(f.fileName()), f.readAll());
        }
        return all;
    }
    // The server's public_html as a folder on the host disk.
    QString remote() const { return server.root() + QStringLiteral("/public_html"); }
};

// Empty files on the server, by their paths below its root ("public_html/index.htm").
void putFiles(const test::FtpTestServer &server, const QStringList &paths)
{
    // Each file is created empty, together with any parent folders it needs.
    for (const QString &path : paths) {
        const QString file = server.root() + u'/' + path;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
}

// The chain of control connected to the server's public_html; true when it is.
bool connectChain(FtpCommandStack &chain, ftp::FtpTransfer &control, const test::FtpTestServer &server)
{
    control.setRemotePort(server.port());
    // Shorter timeouts than the fixture's, since these servers hold only a few files.
    control.setTimeouts(10000, 10000);
    chain.connetti(server.host(), server.user(), server.password());
    return test::waitFor([&] { return !chain.Is_Busy() && chain.Stack_Top() == 0; }) && chain.isConnected();
}

// Flattens confirmed names in folder order without headers; they are the hyphenated source names,
// such as "_4_Page-7.htm".
QStringList sent(const ChangeList &confirmed)
{
    QStringList all;
    for (int f = 0; f < kSiteFolderCount; ++f)
        all << confirmed.names(SiteFolder(f));
    return all;
}

} // namespace

TEST_F(PublishTest, WholeWebsiteThenOnlyWhatChanged)
{
    ASSERT_TRUE(connectToServer()) << chain.Info.toStdString();
    // Update stays off until a publication has been recorded.
    EXPECT_FALSE(chain.cmdUpdateEnabled);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(publish(false)) << chain.failures().join(u'|').toStdString();
    const qint64 wholeMs = clock.elapsed();
    // Wall-clock bound for the whole first publication of 57 files.
    EXPECT_LT(wholeMs, 5000);
    // The server holds exactly the staged copy, byte for byte.
    const auto staged = tree(drive.host(stagingCopyPath(QStringLiteral("Shop"), false)));
    EXPECT_EQ(tree(remote()), staged);
    EXPECT_EQ(staged.size(), 57);
    EXPECT_TRUE(chain.cmdUpdateEnabled);

    // Two pages touched: exactly they go up.
    for (const char *name : {"_4_Page 7.htm", "_4_Page 31.htm"}) {
        // Rewriting the page gives it a fresh stamp, which is then set 120 s back: later than the
        // recorded stamps, yet not just changed.
        page(QString::fromLatin1(name));
        QFile f(drive.host(site + QString::fromLatin1(name)));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(publish(true));
    // The names compare as strings, so "31" comes before "7".
    EXPECT_EQ(sent(chain.confirmed()), (QStringList{QStringLiteral("_4_Page-31.htm"), QStringLiteral("_4_Page-7.htm")}));
    const auto update = tree(drive.host(stagingCopyPath(QStringLiteral("Shop"), true)));
    // The update copy holds only the two changed pages, under their published names without the
    // _4_ prefix.
    EXPECT_EQ(update.keys(), (QStringList{QStringLiteral("Page-31.htm"), QStringLiteral("Page-7.htm")}));
    EXPECT_EQ(tree(remote()).value(QStringLiteral("Page-7.htm")), update.value(QStringLiteral("Page-7.htm")));
    // Nothing changed: nothing is sent.
    ASSERT_TRUE(publish(true));
    // With nothing changed, the publication still completes and confirms nothing.
    EXPECT_TRUE(sent(chain.confirmed()).isEmpty());
}

TEST_F(PublishTest, ARefusedFileFailsThePublicationAndGoesUpNextTime)
{
    // The server cannot store Page-3.htm (a folder stands in its place).
    QDir(remote()).mkpath(QStringLiteral("Page-3.htm"));
    ASSERT_TRUE(connectToServer());
    // One refused file makes the whole publication report failure.
    EXPECT_FALSE(publish(false));
    EXPECT_EQ(chain.failures(), QStringList{QStringLiteral("SEND Page-3.htm")});
    PublicationIndex index;
    ASSERT_TRUE(readPublicationIndex(site, target(), index));
    // The refused page is absent from the recorded index while its neighbour is present, so only
    // the refused page is listed again.
    EXPECT_TRUE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-3.htm")).isNull());
    EXPECT_FALSE(index.dateOf(SiteFolder::Top, QStringLiteral("_4_Page-4.htm")).isNull());

    QDir(remote()).rmdir(QStringLiteral("Page-3.htm"));
    // With the folder gone, the update sends exactly the page that failed before.
    ASSERT_TRUE(publish(true));
    EXPECT_EQ(sent(chain.confirmed()), QStringList{QStringLiteral("_4_Page-3.htm")});
    EXPECT_TRUE(QFile::exists(remote() + QStringLiteral("/Page-3.htm")));
}

TEST_F(PublishTest, AFolderThatCannotBeEnteredLeavesTheOthersInPlace)
{
    // "media" is a file on the server: no picture may land in public_html.
    QFile blocker(remote() + QStringLiteral("/media"));
    // A file named media on the server blocks the folder of that name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(connectToServer());
    EXPECT_FALSE(publish(false));
    // The folder cannot be entered, so the pictures meant for it are reported as failed rather
    // than sent into public_html or the server root.
    EXPECT_TRUE(chain.failures().contains(QStringLiteral("CD media")));
    EXPECT_TRUE(chain.failures().contains(QStringLiteral("SEND pic-0.jpg")));
    EXPECT_FALSE(QFile::exists(remote() + QStringLiteral("/pic-0.jpg")));
    // Files outside the blocked folder still go up.
    EXPECT_TRUE(QFile::exists(remote() + QStringLiteral("/index.htm")));
    EXPECT_FALSE(QFile::exists(server.root() + QStringLiteral("/pic-0.jpg")));
}

TEST_F(PublishTest, DeleteWholeWebsiteEmptiesTheRemoteSiteAndEnds)
{
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(publish(false));
    // Kept: names with a blank, the host's own files and folders.
    for (const char *kept : {"my notes.txt", "domain.txt", "dominio.txt", "media/img/keep me.jpg"}) {
        QFile f(remote() + u'/' + QString::fromLatin1(kept));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(remote()).mkpath(QStringLiteral("cgi-bin"));

    QSignalSpy finished(&chain, &FtpCommandStack::deleteFinished);
    // The spy is attached first, so deleteFinished cannot be missed.
    ASSERT_TRUE(chain.deleteWebsite());
    ASSERT_TRUE(test::waitFor([&] { return !finished.isEmpty(); }));
    // media/img holds a file that stays, so media/img and media cannot go: reported, not retried.
    EXPECT_FALSE(finished.first().first().toBool());
    // Each folder that cannot be removed is reported once: img first, then its parent media.
    EXPECT_EQ(chain.failures(), (QStringList{QStringLiteral("RMDIR img"), QStringLiteral("RMDIR media")}));
    QStringList left;
    for (auto it = QDirIterator(remote(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        left << QDir(remote()).relativeFilePath(it.next());
    left.sort();
    // Every published file is gone; only the kept files, cgi-bin and the two folders holding the
    // kept picture remain.
    EXPECT_EQ(left, (QStringList{QStringLiteral("cgi-bin"), QStringLiteral("domain.txt"), QStringLiteral("dominio.txt"),
                                 QStringLiteral("media"), QStringLiteral("media/img"), QStringLiteral("media/img/keep me.jpg"),
                                 QStringLiteral("my notes.txt")}));
    // The command stack is empty once the pass ends.
    EXPECT_EQ(chain.Stack_Top(), 0);
}

// A server whose every folder lists a folder "media" (made as it is listed), as
// when a listing holds a folder inside itself: the delete pass ends, says what
// it left on the server, and asks for nothing outside the site's folder.
TEST(DeletePass, ALoopingListingEndsAndNamesWhatItLeft)
{
    test::TempDrive drive;
    // Every folder lists a subfolder named media, made when it is listed, and the server logs each
    // action with its path.
    test::FtpTestServer server({.everyFolderLists = QStringLiteral("media"), .logActions = true});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString site = server.root() + QStringLiteral("/public_html");
    putFiles(server, {QStringLiteral("public_html/index.htm"), QStringLiteral("public_html/page.htm"),
                      QStringLiteral("public_html/media/img/a.jpg"), QStringLiteral("outside.htm")});
    ftp::FtpTransfer control;
    FtpCommandStack chain(control);
    ASSERT_TRUE(connectChain(chain, control, server));

    QSignalSpy finished(&chain, &FtpCommandStack::deleteFinished);
    ASSERT_TRUE(chain.deleteWebsite());
    // Up to 20 s: a pass that kept following the loop would never emit.
    ASSERT_TRUE(test::waitFor([&] { return !finished.isEmpty(); }, 20000))
        << "still deleting, " << chain.lblProgress.toStdString();
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(chain.Stack_Top(), 0);
    const QString loop = QStringLiteral(
        " (not entered: it is listed inside a folder of the same name, as when a server lists a folder inside itself)");
    // The expected text: a header, the two looped folders, then the folders that could not be
    // removed, then the server's last reply.
    EXPECT_EQ(chain.deleteFailureText().split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("Some files could not be deleted from the server:"),
                           QStringLiteral("media/media/") + loop, QStringLiteral("media/img/media/") + loop,
                           QStringLiteral("media/img/"), QStringLiteral("media/"),
                           QStringLiteral("The server answered: \"550 Directory not empty.\"")}));
    EXPECT_FALSE(QFile::exists(site + QStringLiteral("/index.htm")));
    EXPECT_FALSE(QFile::exists(site + QStringLiteral("/media/img/a.jpg")));
    EXPECT_TRUE(QFile::exists(server.root() + QStringLiteral("/outside.htm")));
    // Every folder listed and every entry removed lies inside the site's folder.
    const QStringList actions = server.actions();
    EXPECT_FALSE(actions.isEmpty());
    for (const QString &action : actions)
        EXPECT_TRUE(action.section(u' ', 1).startsWith(site)) << action.toStdString();
}

// A folder of the website that the server does not let the pass enter: the
// pass ends, names that folder among what it left, and tells the server's reply.
TEST(DeletePass, AFolderThatCannotBeEnteredIsNamedWithTheServersReply)
{
    test::TempDrive drive;
    // The server refuses CWD media, so the pass cannot enter that folder.
    test::FtpTestServer server({.refuse = {QStringLiteral("CWD media")}});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString site = server.root() + QStringLiteral("/public_html");
    putFiles(server, {QStringLiteral("public_html/index.htm"), QStringLiteral("public_html/page.htm"),
                      QStringLiteral("public_html/media/img/a.jpg")});
    ftp::FtpTransfer control;
    FtpCommandStack chain(control);
    ASSERT_TRUE(connectChain(chain, control, server));

    QSignalSpy finished(&chain, &FtpCommandStack::deleteFinished);
    ASSERT_TRUE(chain.deleteWebsite());
    ASSERT_TRUE(test::waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_FALSE(finished.first().first().toBool());
    // The failure names the folder that could not be entered and quotes the server's reply in the
    // same message.
    EXPECT_EQ(chain.deleteFailureText().split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("Some files could not be deleted from the server:"), QStringLiteral("media/"),
                           QStringLiteral("The folder \"media\" could not be entered: the server answered \"550 CWD "
                                          "not allowed here by the host.\"")}));
    EXPECT_FALSE(QFile::exists(site + QStringLiteral("/index.htm")));
    // Files at the top are removed, while the picture inside the refused folder stays.
    EXPECT_TRUE(QFile::exists(site + QStringLiteral("/media/img/a.jpg")));
}

// A listing longer than the chain reads, in entries or in bytes, is not read:
// the connection says why, and nothing of it is shown.
TEST(ChainListing, AListingPastTheLimitIsToldAndNotRead)
{
    struct Case {
        const char *what;
        int files;
        int nameLength;
        bool cutOff; // the transfer stops taking the listing in
    };
    // The first case exceeds the limit by count only: 25 short names against a limit of 20. The
    // second, 100 names of 240 characters, is long enough in bytes that the transfer itself stops
    // taking the listing in.
    const Case cases[] = {
        {"more entries than the limit", 25, 8, false},
        {"more bytes than the limit allows its entries", 100, 240, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDrive drive;
        test::FtpTestServer server;
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        QStringList names;
        for (int i = 0; i < c.files; ++i)
            names << QStringLiteral("public_html/%1.htm").arg(i, c.nameLength - 4, 10, QLatin1Char('0'));
        putFiles(server, names);
        ftp::FtpTransfer control;
        FtpCommandStack chain(control);
        // A limit of 20 entries, set before connecting.
        chain.maxEntries = 20;
        EXPECT_FALSE(connectChain(chain, control, server));
        EXPECT_EQ(chain.shownInfo(), QStringLiteral("The server signalled an error!\nThe server's listing of the folder "
                                                    "\"public_html\" is longer than 20 entries: no website holds that "
                                                    "many files, and it was not read."));
        // Nothing of the listing reaches Remoto.
        EXPECT_TRUE(chain.Remoto.isEmpty());
        // Only the byte case is stopped by the transfer itself, with TooLarge.
        EXPECT_EQ(control.lastFailure() == ftp::TransferControl::Failure::TooLarge, c.cutOff);
    }
}

// Servers that misbehave, and the cause the publish window shows under its
// state: what happened, with the server's own line where it sent one.
TEST(ChainCauses, NameWhatTheServerDid)
{
    struct Case {
        const char *name;
        test::FtpTestServer::Options options;
        bool upload; // the fault comes during a publication, not at connect
        QString cause;
    };
    const Case cases[] = {
        {"a reply after the password that is not FTP", {.answers = {QStringLiteral("PASS=999 nonsense")}}, false,
         QStringLiteral("The server answered \"999 nonsense\", which is not an FTP reply.")},
        {"a greeting that is not FTP", {.greeting = QStringLiteral("SSH-2.0-OpenSSH_9.6")}, false,
         QStringLiteral("Something other than an FTP server answers at this host and port: it greeted with "
                        "\"SSH-2.0-OpenSSH_9.6\". Check the host and the port.")},
        {"a data connection reset at once", {.tls = true, .resetData = true}, false,
         QStringLiteral("The server refused the data connection (the one that carries listings and files), or cut "
                        "it off as soon as it was opened.")},
        {"the line dropped during the third upload", {.dropAtUpload = 3}, true,
         QStringLiteral("The connection to the server was lost.")},
        {"the server gone between the third and the fourth upload", {.quitAfterUpload = 3}, true,
         QStringLiteral("The connection to the server was lost.")},
        {"a busy server's greeting (421)", {.greeting = QStringLiteral("421 Too many connections (8) from this IP")},
         false,
         QStringLiteral("The server is not available now and closed the connection: it answered \"421 Too many "
                        "connections (8) from this IP\". Try again later.")},
        {"an upload the server takes in at a byte a second", {.readLimit = 1}, true,
         QStringLiteral("The server stopped answering.")},
    };
    test::TempDrive drive;
    // Six small pages, enough for the faults set at the third and the fourth upload.
    const QString staging = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\FTP_TOTALShop\\");
    for (int i = 0; i < 6; ++i)
        drive.put(staging + QStringLiteral("page%1.htm").arg(i), QByteArray(100, char('a' + i)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FtpTestServer server(c.options);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        QDir(server.root()).mkpath(QStringLiteral("public_html"));
        ftp::FtpTransfer control;
        control.setRemotePort(server.port());
        // TLS is switched on only for the case whose server uses it, trusting that server's own CA
        // file.
        control.setUseTls(c.options.tls);
        control.setCaFile(c.options.tls ? server.caFile() : QString());
        // Four-second timeouts let the case of the server that stops answering end well within the
        // 20 s wait.
        control.setTimeouts(4000, 4000);
        FtpCommandStack chain(control);
        QSignalSpy connected(&chain, &FtpCommandStack::connectFinished);
        chain.connetti(server.host(), server.user(), server.password());
        ASSERT_TRUE(test::waitFor([&] { return !connected.isEmpty(); }, 20000));
        if (c.upload) {
            // Cases that fail during an upload must first connect successfully.
            ASSERT_TRUE(connected.first().first().toBool()) << chain.shownInfo().toStdString();
            QSignalSpy uploaded(&chain, &FtpCommandStack::uploadFinished);
            // No source map is given; only the staging folder's files are sent.
            ASSERT_TRUE(chain.Send_Website(staging, {}));
            ASSERT_TRUE(test::waitFor([&] { return !uploaded.isEmpty(); }, 20000));
            EXPECT_FALSE(uploaded.first().first().toBool());
            // The failure text gives the cause the window showed, in the same words.
            const QString first = chain.uploadFailureText().section(QStringLiteral("\r\n"), 0, 0);
            // The cause follows the prefix with its first letter lowered: "The connection to the
            // server was lost." becomes "The publication was not completed: the connection to the
            // server was lost."
            EXPECT_EQ(first.toStdString(),
                      ("The publication was not completed: " + c.cause.left(1).toLower() + c.cause.mid(1)).toStdString());
        } else {
            EXPECT_FALSE(connected.first().first().toBool());
        }
        // Whether the fault came at connect or during the upload, the window shows the cause after
        // the same error header.
        EXPECT_EQ(chain.shownInfo().toStdString(), ("The server signalled an error!\n" + c.cause).toStdString());
    }
}
