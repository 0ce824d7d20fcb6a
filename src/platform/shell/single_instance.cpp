/*
 * Lets one copy of a program per user and lock folder hold a ProgramLock and run a local server,
 * and lets any later copy ask that first one to come forward. The constructor only derives the
 * server name and the lock path. claim does the work: it makes the folder, tries the lock, and
 * then either sends "front" to the running server or starts listening and calls onActivation for
 * each connection.
 */
#include "platform/shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

namespace veld {

namespace {

// The listening name: the same for every copy started on the same folder.
QString serverNameFor(const QString &lockFolder, const QString &name)
{
    // The canonical path makes links and different spellings of one folder give the same name. A
    // folder that does not exist yet falls back to its cleaned absolute path.
    QString folder = QFileInfo(lockFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(lockFolder).absoluteFilePath());
    // The user id plus 16 hex digits of the digest keep the copies of different users and
    // different folders apart while keeping the name short.
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return name + u'-' + QString::number(::getuid()) + u'-' + QString::fromLatin1(digest);
}

} // namespace

SingleInstance::SingleInstance(const QString &lockFolder, const QString &name)
    : m_serverName(serverNameFor(lockFolder, name)),
      m_lock(QDir(QDir(lockFolder).absolutePath()).filePath(QStringLiteral(".") + name + QStringLiteral(".lock")))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(std::function<void()> onActivation)
{
    QDir().mkpath(QFileInfo(m_lock.path()).path());
    if (!m_lock.tryLock()) {
        if (!m_lock.heldByAnother())
            return true; // no lock can be made here: nothing to share it with
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        // If the first copy does not answer within two seconds, nothing is sent, but false is
        // still returned, so this copy stops either way.
        if (socket.waitForConnected(2000)) {
            socket.write("front\n");
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
        }
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName); // left by a copy that ended abruptly
    m_server->listen(m_serverName);
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onActivation] {
        // Each pending connection calls onActivation once. What a connection sends is never read,
        // so any connection counts as a request to come forward.
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (onActivation)
                onActivation();
        }
    });
    return true;
}

} // namespace veld
