#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace veld::ftp {

// One command text of the transfer control, taken apart.
struct FtpCommand {
    enum Kind { Invalid, Cd, Cdup, Dir, Mkdir, Rmdir, Delete, Send, Get, Close };
    Kind kind = Invalid;
    QString remote; // folder or file name on the server
    QString local;  // Windows-form local path (SEND, GET)
};

// Parses "CD x", "CDUP", "DIR", "MKDIR x", "RMDIR x", "DELETE x", "SEND local remote",
// "GET remote local" and "CLOSE" (command words without regard to case). Local paths
// and remote names may hold blanks: for SEND the split chosen is the one whose local
// part names an existing file (localFileExists), trying the shortest remote name
// first; for GET the local path starts at the first blank followed by a drive letter.
// Arguments holding CR, LF or NUL make the command Invalid.
FtpCommand parseCommand(const QString &text,
                        const std::function<bool(const QString &)> &localFileExists);

// The current remote folder, relative to the login folder unless absolute.
class RemoteFolder {
public:
    // The folder reached by "CD arg" from this one ("..", "." and "/" understood).
    RemoteFolder cd(const QString &arg) const;
    RemoteFolder up() const { return cd(QStringLiteral("..")); }
    // URL path of the folder, ending in "/", or of a file in it; percent-encoded UTF-8.
    QByteArray urlPath() const;
    QByteArray urlPath(const QString &fileName) const;
    bool operator==(const RemoteFolder &) const = default;

private:
    QStringList m_parts;
    bool m_absolute = false;
};

// Turns a server's LIST output into the listing reply: one entry per line in the
// server's order, folders with a trailing "/", every line ending in CR LF (an
// empty folder: the empty text); the folder itself and its parent are no
// entries. Understands Unix and DOS style lines; any other line is left
// out, and so are links (folder or file, the line does not tell), "." and "..",
// and names holding "/" ("../", "/") or a control character (CR and LF the
// reply could not even carry). Lines end in CR LF
// (a bare line feed belongs to a name) unless the listing has none. Each line is
// decoded on its own, as UTF-8 or else Latin-1; the bytes of names that were not
// UTF-8 go into rawNames, keyed by the name in the reply, so that the name can be
// sent back to the server exactly.
QString listingReply(const QByteArray &rawList, QHash<QString, QByteArray> *rawNames = nullptr);

// True for a host as a user may type it: a host name (any name with an ASCII
// form, as QUrl::toAce makes it, whose labels are letters, digits, "-" and "_";
// a final dot allowed), an IPv4 address, or an IPv6 address (in brackets when a
// port follows), with an optional ":port". Anything else ("127.0.0.1?x#y",
// "a b", "host/path") would change the address built from it.
bool isHostName(const QString &host);

// A host as typed, taken apart: the host alone (an IPv6 address without its
// brackets) and the port that follows it (0: none). A text whose part after
// the colon is no port is kept whole as the host.
struct TypedHost {
    QString host;
    int port = 0;
};
TypedHost splitHost(const QString &typed);

} // namespace veld::ftp
