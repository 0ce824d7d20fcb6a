// The transfer control's contract, run against the curl client on a real FTP server
// on loopback and against the scripted stand-in the windows' tests use.

#include "ftp_test_support.h"
#include "temp_drive.h"

#include "platform/ftp/ftp_transfer.h"
#include "platform/ftp/scripted_ftp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace veld;
using namespace veld::test;
using ftp::TransferControl;
using namespace Qt::StringLiterals;

namespace {

QByteArray sampleBytes(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i)
        bytes.append(char((i * 7 + i / 256) & 0xFF));
    return bytes;
}

struct RealServer {
    FtpTestServer server;
    ftp::FtpTransfer control;

    bool setUp(QString &why)
    {
        if (!server.start()) {
            why = QStringLiteral("FTP server did not start: ") + server.error();
            return false;
        }
        control.setURL(server.host());
        control.setRemotePort(server.port());
        control.setUserName(server.user());
        control.setPassword(server.password());
        control.setProtocol(TransferControl::icFTP);
        control.setTimeouts(60000, 60000);
        return true;
    }
    void makeFolder(const QString &path) { QDir(server.root()).mkpath(path); }
    bool hasFolder(const QString &path) { return QFileInfo(server.root() + u'/' + path).isDir(); }
    std::optional<QByteArray> file(const QString &path)
    {
        QFile f(server.root() + u'/' + path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }
};

struct ScriptedServer {
    ftp::ScriptedFtp control;

    bool setUp(QString &) { return true; }
    void makeFolder(const QString &path) { control.addFolder(u'/' + path); }
    bool hasFolder(const QString &path) { return control.hasFolder(u'/' + path); }
    std::optional<QByteArray> file(const QString &path)
    {
        if (!control.hasFile(u'/' + path))
            return std::nullopt;
        return control.file(u'/' + path);
    }
};

template <typename Backend>
class TransferContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(backend.setUp(why)) << why.toStdString();
        backend.makeFolder(QStringLiteral("public_html"));
    }

    TransferControl &control() { return backend.control; }

    TempDrive drive;
    Backend backend;
};

using Backends = ::testing::Types<RealServer, ScriptedServer>;
class BackendNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, RealServer> ? "RealServer" : "Scripted";
    }
};
TYPED_TEST_SUITE(TransferContract, Backends, BackendNames);

// The whole road of a publication and a download, with the states the windows show.
TYPED_TEST(TransferContract, CommandsRoundTripWithTheStatesTheWindowsExpect)
{
    const QString localName = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\FTP_My_Site\\my page §.htm");
    const QString backName = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site\\back §.htm");
    const QByteArray content = sampleBytes(70000) + "\r\nend\r\n";
    this->drive.put(localName, content);
    QDir().mkpath(this->drive.host(QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\My Site")));

    StateRecorder rec(this->control());
    EXPECT_EQ(rec.run(QStringLiteral("CD public_html")), kFirstRequest);
    EXPECT_EQ(rec.run(QStringLiteral("MKDIR site")), kRequest);
    EXPECT_TRUE(this->backend.hasFolder(QStringLiteral("public_html/site")));
    EXPECT_EQ(rec.run(QStringLiteral("CD site")), kRequest);
    EXPECT_EQ(rec.run(QStringLiteral("MKDIR media")), kRequest);
    EXPECT_EQ(rec.run(QStringLiteral("SEND ") + localName + QStringLiteral(" my page §.htm")), kRequest);
    EXPECT_EQ(rec.reply(), QString()) << "only a listing has a reply";
    EXPECT_EQ(this->backend.file(QStringLiteral("public_html/site/my page §.htm")), content);

    EXPECT_EQ(rec.run(QStringLiteral("DIR")), kRequest);
    EXPECT_EQ(rec.reply(), QStringLiteral("media/\r\nmy page §.htm\r\n"));

    EXPECT_EQ(rec.run(QStringLiteral("GET my page §.htm ") + backName), kRequest);
    EXPECT_EQ(this->drive.bytes(backName), content);

    EXPECT_EQ(rec.run(QStringLiteral("DELETE my page §.htm")), kRequest);
    EXPECT_FALSE(this->backend.file(QStringLiteral("public_html/site/my page §.htm")));
    EXPECT_EQ(rec.run(QStringLiteral("RMDIR media")), kRequest);
    EXPECT_EQ(rec.run(QStringLiteral("CDUP")), kRequest);
    EXPECT_EQ(rec.run(QStringLiteral("RMDIR site")), kRequest);
    EXPECT_FALSE(this->backend.hasFolder(QStringLiteral("public_html/site")));
    // The no-argument Execute lists the current folder: public_html, now empty.
    EXPECT_EQ(rec.run(QString()), kRequest);
    EXPECT_EQ(rec.reply(), QString());

    EXPECT_EQ(rec.run(QStringLiteral("CLOSE")), kClose);
    EXPECT_FALSE(this->control().Execute()) << "no connection left to list";
    // A new command connects again; an absolute folder works from anywhere.
    EXPECT_EQ(rec.run(QStringLiteral("CD /public_html")), kFirstRequest);
    EXPECT_EQ(rec.run(QStringLiteral("DIR")), kRequest);
    EXPECT_EQ(rec.reply(), QString());

    EXPECT_FALSE(rec.raisedInsideExecute());
    EXPECT_FALSE(rec.busyAtFinal());
}

TYPED_TEST(TransferContract, ExecuteFailsWhileARequestRunsAndWorksFromTheFinalHandler)
{
    TransferControl &c = this->control();
    StateRecorder rec(c); // first, so it sees each final state before the handler below
    QStringList chain{QStringLiteral("DIR"), QStringLiteral("CDUP"), QStringLiteral("CD public_html")};
    QList<bool> startedFromHandler;
    QList<bool> busyInHandler;
    QObject guard;
    QObject::connect(&c, &TransferControl::StateChanged, &guard, [&](int state) {
        if (state != TransferControl::ResponseCompleted)
            return;
        busyInHandler << c.StillExecuting();
        if (!chain.isEmpty())
            startedFromHandler << c.Execute(chain.takeFirst());
    });

    ASSERT_TRUE(c.Execute(QStringLiteral("CD public_html")));
    EXPECT_TRUE(c.StillExecuting());
    EXPECT_FALSE(c.Execute(QStringLiteral("CDUP")));
    EXPECT_FALSE(c.Execute());
    EXPECT_FALSE(c.Execute(QStringLiteral("CLOSE")));
    EXPECT_TRUE(rec.all().isEmpty()) << "no state is raised inside Execute";

    // The four requests run one after the other, each started by the previous one's
    // completion handler.
    QElapsedTimer clock;
    clock.start();
    while (busyInHandler.size() < 4 && clock.elapsed() < test::kPatienceMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(busyInHandler, QList<bool>({false, false, false, false}));
    EXPECT_EQ(startedFromHandler, QList<bool>({true, true, true}));
    EXPECT_EQ(rec.all().count(TransferControl::ResponseCompleted), 4);
    EXPECT_FALSE(rec.busyAtFinal());
    EXPECT_FALSE(c.StillExecuting());
}

// A refused command ends in state 11 and leaves the connection and the current
// folder as they were, so the windows' no-argument Execute from the state 11
// handler lists the folder and keeps the chain going.
TYPED_TEST(TransferContract, RefusedCommandsEndInErrorAndTheChainGoesOn)
{
    this->backend.makeFolder(QStringLiteral("public_html/exists"));
    StateRecorder rec(this->control());
    ASSERT_EQ(rec.run(QStringLiteral("CD public_html")), kFirstRequest);

    for (const QString &command : {QStringLiteral("CD missing"), QStringLiteral("DELETE missing.htm"),
                                  QStringLiteral("RMDIR missing"), QStringLiteral("MKDIR exists"),
                                  QStringLiteral("GET missing.htm C:\\got.htm")}) {
        SCOPED_TRACE(command.toStdString());
        bool listedFromHandler = false;
        QObject guard;
        QObject::connect(&this->control(), &TransferControl::StateChanged, &guard, [&](int state) {
            if (state == TransferControl::Error)
                listedFromHandler = this->control().Execute();
        });
        const QList<int> states = rec.run(command);
        ASSERT_FALSE(states.isEmpty());
        EXPECT_EQ(states.last(), TransferControl::Error);
        EXPECT_FALSE(states.contains(TransferControl::ResponseReceived));
        EXPECT_FALSE(states.contains(TransferControl::ResponseCompleted));
        ASSERT_TRUE(listedFromHandler);
        EXPECT_EQ(rec.next(), kRequest);
        EXPECT_EQ(rec.reply(), QStringLiteral("exists/\r\n"));
    }
    EXPECT_FALSE(QFile::exists(this->drive.host(QStringLiteral("C:\\got.htm"))))
        << "a failed GET leaves no file";
}

TYPED_TEST(TransferContract, MalformedCommandsAreNotStarted)
{
    for (const QString &command : {QStringLiteral("CD"), QStringLiteral("FETCH x"),
                                  QStringLiteral("DELETE a\r\nDELE b"), QStringLiteral("DIR x"),
                                  QStringLiteral("SEND onlyone"), QString()})
        EXPECT_FALSE(this->control().Execute(command)) << command.toStdString();
    EXPECT_FALSE(this->control().StillExecuting());
}

// The listing reply in pieces of at most 1024 characters, in order.
TYPED_TEST(TransferContract, LongListingComesInPieces)
{
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names << QStringLiteral("a_rather_long_page_name_number_%1.htm").arg(i, 3, 10, QLatin1Char('0'));
    for (const QString &name : names) {
        const QString windows = QStringLiteral("C:\\up\\") + name;
        this->drive.put(windows, name.toUtf8());
    }
    StateRecorder rec(this->control());
    ASSERT_EQ(rec.run(QStringLiteral("CD public_html")), kFirstRequest);
    for (const QString &name : names)
        ASSERT_EQ(rec.run(QStringLiteral("SEND C:\\up\\") + name + u' ' + name), kRequest);
    ASSERT_EQ(rec.run(QStringLiteral("DIR")), kRequest);
    QStringList lines = rec.reply().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    lines.sort(); // the files and nothing else
    EXPECT_EQ(lines, names);
}

// Names a real server lists as they are on its disk: each one listed can be
// fetched and deleted exactly, and nothing is listed that is not a file or folder.
TEST(RealServerListing, ListedNamesRoundTripToGetAndDelete)
{
    TempDrive drive;
    RealServer backend;
    QString why;
    ASSERT_TRUE(backend.setUp(why)) << why.toStdString();
    const QByteArray folder = QFile::encodeName(backend.server.root()) + "/site";
    QDir().mkpath(QString::fromUtf8(folder + "/sub"));
    // Name on disk (bytes) and content.
    const QList<std::pair<QByteArray, QByteArray>> onDisk{
        {" lead.htm", "lead"},        {"a", "real a"},
        {"b.htm", "real b"},          {"a\nb.htm", "line feed"},
        {"caf\xe9.htm", "latin-1"},  {"\xc5\x81\xc3\xb3" "d\xc5\xba.htm", "utf-8"},
        {"tab\there.htm", "tab"},
    };
    for (const auto &[name, content] : onDisk) {
        // Raw bytes: a name that is not UTF-8 has no QString spelling.
        const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
    ASSERT_EQ(::symlink("sub", (folder + "/sublink").constData()), 0);
    ASSERT_EQ(::symlink("b.htm", (folder + "/filelink").constData()), 0);

    StateRecorder rec(backend.control);
    ASSERT_EQ(rec.run(QStringLiteral("CD site")), kFirstRequest);
    ASSERT_EQ(rec.run(QStringLiteral("DIR")), kRequest);
    QStringList listed = rec.reply().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    listed.sort();
    // The folder itself and its parent are no entries.
    EXPECT_EQ(listed, (QStringList{u" lead.htm"_s, u"a"_s, u"b.htm"_s, u"caf\u00e9.htm"_s, u"sub/"_s,
                                   u"\u0141\u00f3d\u017a.htm"_s}));

    const QString local = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Got\\");
    QDir().mkpath(drive.host(local));
    for (const auto &[name, content] : onDisk) {
        if (name.contains('\n') || name.contains('\t'))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QString shown = name.startsWith("caf") ? QString::fromLatin1(name) : QString::fromUtf8(name);
        EXPECT_EQ(rec.run(QStringLiteral("GET ") + shown + u' ' + local + u"got.htm"_s), kRequest);
        EXPECT_EQ(drive.bytes(local + u"got.htm"_s), content);
        EXPECT_EQ(rec.run(QStringLiteral("DELETE ") + shown), kRequest);
        EXPECT_NE(::access((folder + '/' + name).constData(), F_OK), 0);
    }
    // What was never listed is still there.
    EXPECT_EQ(::access((folder + "/a\nb.htm").constData(), F_OK), 0);
    EXPECT_EQ(::access((folder + "/tab\there.htm").constData(), F_OK), 0);
    EXPECT_TRUE(QFileInfo(QFile::decodeName(folder + "/sublink")).isSymLink());
    EXPECT_TRUE(QFileInfo(QFile::decodeName(folder + "/filelink")).isSymLink());
}

// A reply past the control's limit ends the request in an error that says so; a
// file fetched is then not written at all, and the connection serves on.
TEST(RealServerLimits, ARequestPastTheReplyLimitEndsInTooLargeAndWritesNothing)
{
    TempDrive drive;
    RealServer backend;
    QString why;
    ASSERT_TRUE(backend.setUp(why)) << why.toStdString();
    backend.makeFolder(QStringLiteral("site"));
    const QByteArray big = sampleBytes(200 * 1024);
    QFile file(backend.server.root() + QStringLiteral("/site/big.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(big);
    file.close();
    const QString local = QStringLiteral("C:\\Vantomar_Folder\\Vantomar\\Got\\");
    QDir().mkpath(drive.host(local));

    StateRecorder rec(backend.control);
    ASSERT_EQ(rec.run(QStringLiteral("CD site")), kFirstRequest);
    const struct {
        const char *what;
        qint64 limit;
        const char *command;
        bool passes;
    } cases[] = {
        {"file past the limit", 100 * 1024, "GET big.bin ", false},
        {"listing past the limit", 10, "DIR", false},
        {"file of exactly the limit", 200 * 1024, "GET big.bin ", true},
        {"listing within the limit", 1024, "DIR", true},
        {"no limit", -1, "GET big.bin ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        backend.control.setReplyLimit(c.limit);
        QString command = QString::fromLatin1(c.command);
        if (command.startsWith(u"GET"))
            command += local + u"big.bin"_s;
        const QList<int> states = rec.run(command);
        ASSERT_FALSE(states.isEmpty());
        EXPECT_EQ(states.last(), c.passes ? int(TransferControl::ResponseCompleted) : int(TransferControl::Error));
        EXPECT_EQ(backend.control.lastFailure(),
                  c.passes ? TransferControl::Failure::None : TransferControl::Failure::TooLarge);
        if (command.startsWith(u"GET")) {
            EXPECT_EQ(QDir(drive.host(local)).entryList(QDir::Files | QDir::Hidden),
                      c.passes ? QStringList{u"big.bin"_s} : QStringList());
            if (c.passes) {
                EXPECT_EQ(drive.bytes(local + u"big.bin"_s), big);
            }
            QFile::remove(drive.host(local + u"big.bin"_s));
        }
    }
}

// Each host as typed, the port set apart or typed after it, reaches the server
// (listening on address) and lists its public_html.
void expectReachServer(const QString &address, const QStringList &typedHosts)
{
    TempDrive drive;
    FtpTestServer server({.address = address});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    QDir(server.root()).mkpath(QStringLiteral("public_html/here"));
    for (const QString &typed : typedHosts) {
        for (const bool portInHost : {false, true}) {
            if (portInHost && !typed.startsWith(u'[') && typed.count(u':') > 1)
                continue; // a bare IPv6 address takes no port after it
            SCOPED_TRACE(typed.toStdString() + (portInHost ? " with its port" : ""));
            ftp::FtpTransfer control;
            control.setURL(portInHost ? typed + u':' + QString::number(server.port()) : typed);
            control.setRemotePort(portInHost ? 0 : server.port());
            control.setUserName(server.user());
            control.setPassword(server.password());
            control.setTimeouts(10000, 10000);
            StateRecorder rec(control);
            EXPECT_EQ(rec.run(QStringLiteral("CD public_html")), kFirstRequest) << control.lastError().toStdString();
            EXPECT_EQ(rec.run(QStringLiteral("DIR")), kRequest);
            EXPECT_EQ(rec.reply(), QStringLiteral("here/\r\n"));
        }
    }
}

// Names as a user rightly types them reach their server: a fully qualified name
// (final dot) and names in another script, looked up in their ASCII form (the
// stand-in lookup of this program resolves those to the loopback).
TEST(TypedHosts, NamesReachTheirServer)
{
    expectReachServer(QStringLiteral("127.0.0.1"),
                      {u"localhost."_s, u"उदाहरण.भारत"_s, u"ตัวอย่าง.ไทย."_s});
}

// The IPv6 loopback, bare or in brackets.
TEST(TypedHosts, Ipv6AddressesReachTheirServer)
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHostIPv6))
        GTEST_SKIP() << "this machine has no IPv6 loopback (::1): " << probe.errorString().toStdString();
    probe.close();
    expectReachServer(QStringLiteral("::1"), {u"::1"_s, u"[::1]"_s});
}

} // namespace
