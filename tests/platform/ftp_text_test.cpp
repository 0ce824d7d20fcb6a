// Command texts, remote folders, listing replies and the remote-name check.

#include "platform/ftp/ftp_text.h"
#include "platform/ftp/transfer_control.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace veld::ftp;

namespace {

TEST(FtpText, CommandTextsAreTakenApart)
{
    const QSet<QString> existing{QStringLiteral("C:\\Vantomar_Folder\\FTP_My_Site\\my page §.htm"),
                                 QStringLiteral("C:\\a b\\c")};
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

TEST(FtpText, MalformedCommandTextsAreInvalid)
{
    for (const char *text : {"", "CD", "CD ", "DIR x", "CDUP x", "MKDIR", "FETCH x", "SEND onlyone",
                             "SEND C:\\x ", "GET a", "DELETE a\r\nDELE b", "CD a\nb"})
        EXPECT_EQ(parseCommand(QString::fromUtf8(text), {}).kind, FtpCommand::Invalid) << text;
}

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
    EXPECT_EQ(listingReply(unixStyle), QStringLiteral("./\r\n../\r\nmedia/\r\nmy page §.htm\r\n"
                                                 "10 2020 notes.txt\r\nwww\r\nno group.htm\r\n"));

    const QByteArray dos = "12-14-26  01:59PM       <DIR>          cgi-bin\r\n"
                           "12-14-26  01:59PM                 1234 index.htm\r\n";
    EXPECT_EQ(listingReply(dos), QStringLiteral("./\r\n../\r\ncgi-bin/\r\nindex.htm\r\n"));

    // Bare names (a server answering with names only), and bytes that are not UTF-8.
    EXPECT_EQ(listingReply("a.htm\r\nb c.htm\r\n"), QStringLiteral("./\r\n../\r\na.htm\r\nb c.htm\r\n"));
    EXPECT_EQ(listingReply("caf\xe9.htm\r\n"), QStringLiteral("./\r\n../\r\ncafé.htm\r\n"));
    EXPECT_EQ(listingReply(""), QStringLiteral("./\r\n../\r\n"));
}

TEST(FtpText, RemoteNamesSafeForLocalPaths)
{
    for (const char *name : {"index.htm", "media/", "my page §.htm", "a.b.c", ".htaccess"})
        EXPECT_TRUE(isSafeRemoteName(QString::fromUtf8(name))) << name;
    for (const char *name : {"", "/", ".", "./", "..", "../", "a/b", "..\\evil.htm", "a\\b",
                             "C:evil", "x..y", "tab\there", "line\r\nbreak", "media//"})
        EXPECT_FALSE(isSafeRemoteName(QString::fromUtf8(name))) << name;
}

} // namespace
