// Command texts, remote folders, listing replies and the remote-name check.

#include "platform/ftp/ftp_text.h"
#include "platform/ftp/transfer_control.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace veld::ftp;
using namespace Qt::StringLiterals;

namespace {

// Each case gives the text, then the expected kind, remote part and local part. Where a blank
// could split SEND or GET in more than one place, the exists callback decides.
TEST(FtpText, CommandTextsAreTakenApart)
{
    const QSet<QString> existing{QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Site\\my page §.htm"),
                                 QStringLiteral("C:\\a b\\c")};
    // Only the two paths in the set count as existing local files. For example, "C:\gone\x y.htm"
    // is not one of them.
    const auto exists = [&](const QString &path) { return existing.contains(path); };
    struct Case {
        QString text;
        FtpCommand::Kind kind;
        QString remote;
        QString local;
    };
    const Case cases[] = {
        {"CD public_html", FtpCommand::Cd, "public_html", ""},
        {"cd media/", FtpCommand::Cd, "media/", ""},
        {"CDUP", FtpCommand::Cdup, "", ""},
        {"DIR", FtpCommand::Dir, "", ""},
        {"CLOSE", FtpCommand::Close, "", ""},
        {"MKDIR img", FtpCommand::Mkdir, "img", ""},
        {"RMDIR video", FtpCommand::Rmdir, "video", ""},
        {"DELETE old page.htm", FtpCommand::Delete, "old page.htm", ""},
        // Blanks on both sides: the split whose local part exists wins.
        {"SEND C:\\Vantomar_Folder\\FTP_My_Site\\my page §.htm my page §.htm", FtpCommand::Send,
         "my page §.htm", "C:\\Vantomar_Folder\\FTP_My_Site\\my page §.htm"},
        {"SEND C:\\a b\\c c d", FtpCommand::Send, "c d", "C:\\a b\\c"},
        // No such file: the last blank splits (the request then fails on the file).
        {"SEND C:\\gone\\x y.htm y.htm", FtpCommand::Send, "y.htm", "C:\\gone\\x y.htm"},
        {"GET my page.htm C:\\My Site\\my page.htm", FtpCommand::Get, "my page.htm",
         "C:\\My Site\\my page.htm"},
        {"GET a.jpg C:/Site/media/img/a.jpg", FtpCommand::Get, "a.jpg", "C:/Site/media/img/a.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FtpCommand got = parseCommand(c.text, exists);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.remote, c.remote);
        EXPECT_EQ(got.local, c.local);
    }
}

// Each text has a missing argument, an extra argument after DIR or CDUP, an unknown verb, a SEND
// with one part or a trailing blank, or a line break inside it. An empty exists callback is
// enough, because none of these texts gets as far as the file check.
TEST(FtpText, MalformedCommandTextsAreInvalid)
{
    for (const char *text : {"", "CD", "CD ", "DIR x", "CDUP x", "MKDIR", "FETCH x", "SEND onlyone",
                             "SEND C:\\x ", "GET a", "DELETE a\r\nDELE b", "CD a\nb"})
        EXPECT_EQ(parseCommand(QString::fromUtf8(text), {}).kind, FtpCommand::Invalid) << text;
}

// Each cd() and up() returns a new RemoteFolder, and urlPath() percent-encodes the names as UTF-8.
// The blank becomes %20 and § becomes %C2%A7. In "./img/../audio", "." and ".." are resolved,
// leaving "audio". A leading slash is kept as an encoded %2F segment rather than restarting at
// "/".
TEST(FtpText, RemoteFolderFollowsCdAndBuildsUrlPaths)
{
    const RemoteFolder login;
    EXPECT_EQ(login.urlPath(), "/");
    const RemoteFolder site = login.cd(QStringLiteral("public_html")).cd(QStringLiteral("media/"));
    EXPECT_EQ(site.urlPath(), "/public_html/media/");
    EXPECT_EQ(site.urlPath(QStringLiteral("my page §.htm")), "/public_html/media/my%20page%20%C2%A7.htm");
    EXPECT_EQ(site.up().up(), login);
    EXPECT_EQ(login.up().urlPath(), "/../") << "above the login folder is the server's business";
    EXPECT_EQ(site.cd(QStringLiteral("./img/../audio")).urlPath(), "/public_html/media/audio/");
    EXPECT_EQ(site.cd(QStringLiteral("/www")).urlPath(), "/%2Fwww/");
    EXPECT_EQ(login.cd(QStringLiteral("/")).up().urlPath(), "/%2F/");
}

// Each entry comes out as a name ending in CRLF, and a folder gets a trailing "/". The "total"
// line, ".", ".." and the link are dropped. A numeric owner or group, a line ending in a bare LF,
// and a line without a group are all still read. The name is whatever follows the time or year
// field, so "10 2020 notes.txt" is kept whole.
TEST(FtpText, ListingRepliesHaveOneEntryPerLineAndMarkFolders)
{
    const QByteArray unixStyle = "total 24\r\n"
                            "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 media\r\n"
                            "-rw-r--r--   1 owner    50           1234 Jan  1  2020 my page §.htm\r\n"
                            "-rw-r--r--   1 1000     1000           12 Feb 29 09:07 10 2020 notes.txt\r\n"
                            "lrwxrwxrwx   1 owner    group           9 Mar  3 10:00 www -> public_html\r\n"
                            "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 .\r\n"
                            "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 ..\r\n"
                            "-rw-r--r--   1 owner          77 Dec 14 13:59 no group.htm\n";
    // A link is left out: it may lead to a folder as well as to a file.
    EXPECT_EQ(listingReply(unixStyle), QStringLiteral("media/\r\nmy page §.htm\r\n"
                                                 "10 2020 notes.txt\r\nno group.htm\r\n"));

    // In the DOS style, <DIR> where the size would be marks a folder.
    const QByteArray dos = "12-14-26  01:59PM       <DIR>          cgi-bin\r\n"
                           "12-14-26  01:59PM                 1234 index.htm\r\n";
    EXPECT_EQ(listingReply(dos), QStringLiteral("cgi-bin/\r\nindex.htm\r\n"));
    // An empty listing gives an empty reply, not a lone CRLF.
    EXPECT_EQ(listingReply(""), QString());
}

TEST(FtpText, ListingRepliesNeverInventOrChangeNames)
{
    const QByteArray file = "-rw-r--r--   1 owner    group           5 Dec 14 13:59 ";
    struct Case {
        const char *what;
        QByteArray raw;
        QString reply;
        // This maps each decoded name to its original bytes. Only names whose bytes were not valid
        // UTF-8 get an entry, and listingReply fills the map through the pointer.
        QHash<QString, QByteArray> raw8; // names that were not UTF-8
    };
    // In the line-feed cases, the bare LF cuts a name. That drops the line that held it, and the
    // leftover "real.htm" does not parse as a line. In the last case, the valid UTF-8 "café" comes
    // first and is kept. The Latin-1 spelling that reads the same is dropped, so raw stays empty
    // even though those bytes were not UTF-8.
    const Case cases[] = {
        {"lines that do not parse are left out", "a.htm\r\nb c.htm\r\n" + file + "ok.htm\r\n",
         "ok.htm\r\n", {}},
        {"a name beginning with blanks keeps them", file + "  lead.htm\r\n" + file + "trail.htm \r\n",
         "  lead.htm\r\ntrail.htm \r\n", {}},
        {"a line feed inside a name: no entry at all", file + "a.htm\nreal.htm\r\n" + file + "b.htm\r\n",
         "b.htm\r\n", {}},
        {"a carriage return inside a name: no entry", file + "a\rb.htm\r\n", "", {}},
        {"split by line feeds only: a cut name drops the line before",
         file + "a.htm\nreal.htm\n" + file + "b.htm\n", "b.htm\r\n", {}},
        {"each name is decoded on its own", file + "caf\xe9.htm\r\n" + file + "\xc5\x81\xc3\xb3" "d\xc5\xba.htm\r\n",
         u"caf\u00e9.htm\r\n\u0141\u00f3d\u017a.htm\r\n"_s, {{u"caf\u00e9.htm"_s, "caf\xe9.htm"}}},
        {"the current and the parent folder are no entries, in either style",
         "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 .\r\n"
         "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 ..\r\n"
         "12-14-26  01:59PM       <DIR>          .\r\n12-14-26  01:59PM       <DIR>          ..\r\n",
         "", {}},
        {"names holding \"/\" or a control character name no entry of the folder",
         file + "../\r\n" + file + "/\r\n" + file + "a/b.htm\r\n" + file + "tab\there.htm\r\n" + file
             + "esc\x1b[2J.htm\r\n" + file + "del\x7f.htm\r\n"
             + "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 ../\r\n"
             + "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 /\r\n"
             + "drwxr-xr-x   2 owner    group        4096 Dec 14 13:59 media/\r\n" + file + "ok.htm\r\n",
         "media/\r\nok.htm\r\n", {}},
        {"two spellings that read the same: the first is kept",
         file + "caf\xc3\xa9.htm\r\n" + file + "caf\xe9.htm\r\n", u"caf\u00e9.htm\r\n"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QHash<QString, QByteArray> raw;
        EXPECT_EQ(listingReply(c.raw, &raw), c.reply);
        EXPECT_EQ(raw, c.raw8);
    }
}

// One blank separates the verb from its argument, so a second blank becomes the first character of
// the remote name. For SEND, the local path is found through exists, and the rest after one blank
// is " lead.htm".
TEST(FtpText, RemoteNamesBeginningWithABlankReachGetAndDelete)
{
    const auto exists = [](const QString &path) { return path == u"C:\\up\\lead.htm"; };
    const FtpCommand get = parseCommand(QStringLiteral("GET  lead.htm C:\\down\\lead.htm"), exists);
    EXPECT_EQ(get.kind, FtpCommand::Get);
    EXPECT_EQ(get.remote, QStringLiteral(" lead.htm"));
    EXPECT_EQ(get.local, QStringLiteral("C:\\down\\lead.htm"));
    const FtpCommand del = parseCommand(QStringLiteral("DELETE  lead.htm"), exists);
    EXPECT_EQ(del.kind, FtpCommand::Delete);
    EXPECT_EQ(del.remote, QStringLiteral(" lead.htm"));
    const FtpCommand send = parseCommand(QStringLiteral("SEND C:\\up\\lead.htm  lead.htm"), exists);
    EXPECT_EQ(send.kind, FtpCommand::Send);
    EXPECT_EQ(send.remote, QStringLiteral(" lead.htm"));
    EXPECT_EQ(send.local, QStringLiteral("C:\\up\\lead.htm"));
}

// A single trailing "/" marks a folder, and a leading dot is allowed. Both kinds of slash, a drive
// prefix, ".." anywhere (even in "x..y"), control characters and a doubled slash are all rejected.
TEST(FtpText, RemoteNamesSafeForLocalPaths)
{
    for (const char *name : {"index.htm", "media/", "my page §.htm", "a.b.c", ".htaccess"})
        EXPECT_TRUE(isSafeRemoteName(QString::fromUtf8(name))) << name;
    for (const char *name : {"", "/", ".", "./", "..", "../", "a/b", "..\\evil.htm", "a\\b",
                             "C:evil", "x..y", "tab\there", "line\r\nbreak", "media//"})
        EXPECT_FALSE(isSafeRemoteName(QString::fromUtf8(name))) << name;
}

} // namespace

// Only a host name, an IP address and an optional port become part of an address.
TEST(FtpText, HostNamesAreTheOnlyHostsAccepted)
{
    // A fully qualified name ends with a dot; letters with combining marks have an ASCII form.
    for (const char *host : {"ftp.example.com", "127.0.0.1", "127.0.0.1:2121", "my-host_1.example.org", "łódź.pl",
                             "::1", "[::1]", "[2001:db8::1]:21", "localhost", "ftp.example.com.", "localhost.",
                             "localhost.:2121", "उदाहरण.भारत", "ตัวอย่าง.ไทย", "ตัวอย่าง.ไทย.", "xn--p1b6ci4b4b3a.xn--h2brj9c"})
        EXPECT_TRUE(isHostName(QString::fromUtf8(host))) << host;
    // Brackets hold an IPv6 address and nothing else: no blanks, line ends or NULs
    // that the address parser would pass over.
    QStringList refused;
    // These are refused for a query or path, a blank, user info, a port that is not a number or is
    // above 65535, a leading hyphen, an empty label, or a bracketed text that is not a whole IPv6
    // address.
    for (const char *host : {"", "127.0.0.1?x#y", "example.com/site", "a b.com", "user@host", "host:port",
                             "host:70000", "-host.com", "a..b", "host%2F", "[::1", "[::1]x", "1:2:3", ".",
                             "example.com..", ".example.com", "a!b.com", "a*b.com", "[1:1]", "[A:1]:21",
                             "[::1\r\r]:21", "[ ::1]", "[::1 ]:21", "::1\r", "[::1\n]", "[127.0.0.1]"})
        refused << QString::fromUtf8(host);
    // The NUL cases are built with QChar(0), because a C string literal would end at the NUL.
    refused << QStringLiteral("[::1") + QChar(0) + QStringLiteral("]:21") << QStringLiteral("::1") + QChar(0);
    for (const QString &host : refused)
        EXPECT_FALSE(isHostName(host)) << host.toUtf8().toPercentEncoding("[]:").constData();
}

// The host alone and its port, as the address is built from them: an IPv6
// address loses its brackets, and a text that is not host and port stays whole.
TEST(FtpText, TypedHostsTakenApart)
{
    struct Case {
        const char *typed;
        const char *host;
        int port;
    };
    // Port 0 means no port was given. "[::1]:2121" loses its brackets and gives 2121, while
    // "host:70000" and "[::1]:port" are not a host and port, so they come back whole with port 0.
    const Case cases[] = {
        {"ftp.example.com", "ftp.example.com", 0}, {"ftp.example.com.:2121", "ftp.example.com.", 2121},
        {"::1", "::1", 0},                         {"[::1]", "::1", 0},
        {"[::1]:2121", "::1", 2121},               {"[2001:db8::1]:21", "2001:db8::1", 21},
        {"[::1]x", "[::1]x", 0},                   {"[::1]:port", "[::1]:port", 0},
        {"host:70000", "host:70000", 0},           {"[::1", "[::1", 0},
    };
    for (const Case &c : cases) {
        const TypedHost t = splitHost(QString::fromUtf8(c.typed));
        EXPECT_EQ(t.host, QString::fromUtf8(c.host)) << c.typed;
        EXPECT_EQ(t.port, c.port) << c.typed;
    }
}
