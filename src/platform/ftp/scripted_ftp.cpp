/*
 * Keeps an in-memory tree of folders and files and answers FTP command text against it, so callers
 * see the same state sequences and outcomes a real transfer control would give. Execute hands the
 * text to run, which asks perform for a result: a scripted rule if one matches, otherwise the
 * effect on the tree. run then turns that result into a list of states for deliver, which queues
 * one call per state. Each request gets a new id, so queued calls from an earlier request do
 * nothing. A request scripted to hang stays busy until finishHung ends it.
 */
#include "platform/ftp/scripted_ftp.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/replace_files.h"
#include "platform/ftp/ftp_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace veld::ftp {

namespace {

// Drops empty parts and "." and applies ".." to the parts kept so far; ".." at the root is
// ignored. For example "a//b/../c/." gives "/a/c", and "" gives "/".
QString normalized(const QString &path)
{
    QStringList out;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(part);
    }
    return QLatin1Char('/') + out.join(QLatin1Char('/'));
}

// "/a/b" gives "/a". "/a" has its slash at index 0, so it gives "/", and "/" also gives "/".
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// A path the drive map cannot convert comes back empty instead of throwing, so callers only need
// to test for an empty string.
QString hostPath(const QString &windowsPath)
{
    try {
        return drives::toHostPath(windowsPath);
    } catch (const FileError &) {
        return QString();
    }
}

} // namespace

ScriptedFtp::ScriptedFtp(QObject *parent) : TransferControl(parent)
{
    // The root always exists, so a fresh control can list "/" and CD to it.
    m_folders.insert(QStringLiteral("/"));
}

// Walks upward and inserts each missing ancestor, stopping at the root or at the first folder
// already known. For example "/a/b/c" inserts "/a/b/c", "/a/b" and "/a".
void ScriptedFtp::addFolder(const QString &path)
{
    QString p = normalized(path);
    while (p != u"/" && !m_folders.contains(p)) {
        m_folders.insert(p);
        p = parentOf(p);
    }
}

// Creates any missing parent folders; content given for an existing path replaces the old content.
void ScriptedFtp::addFile(const QString &path, const QByteArray &content)
{
    const QString p = normalized(path);
    addFolder(parentOf(p));
    m_files.insert(p, content);
}

bool ScriptedFtp::hasFolder(const QString &path) const
{
    return m_folders.contains(normalized(path));
}

bool ScriptedFtp::hasFile(const QString &path) const
{
    return m_files.contains(normalized(path));
}

QByteArray ScriptedFtp::file(const QString &path) const
{
    return m_files.value(normalized(path));
}

QStringList ScriptedFtp::files() const
{
    return m_files.keys();
}

void ScriptedFtp::script(const QString &key, Outcome outcome, int times)
{
    m_rules.append({key, outcome, times});
}

// Rules are tried in the order they were scripted, and the first match wins. A key ending in '*'
// matches by prefix, so "CD *" matches "CD x". A rule with times 0 is skipped. A negative count is
// never decremented, so that rule matches every time. A positive count goes down by one on each
// match, and the rule is removed when it reaches 0.
bool ScriptedFtp::takeRule(const QString &text, Outcome &outcome)
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        Rule &rule = m_rules[i];
        const bool prefix = rule.key.endsWith(QLatin1Char('*'));
        const bool match = prefix ? text.startsWith(rule.key.chopped(1)) : text == rule.key;
        if (!match || rule.times == 0)
            continue;
        outcome = rule.outcome;
        if (rule.times > 0 && --rule.times == 0)
            m_rules.removeAt(i);
        return true;
    }
    return false;
}

QString ScriptedFtp::resolve(const QString &name) const
{
    // A name without a leading '/' is taken relative to the current folder.
    return normalized(name.startsWith(QLatin1Char('/')) ? name : m_folder + u'/' + name);
}

QString ScriptedFtp::listing() const
{
    QStringList entries;
    // In the root the prefix is "/", one character long, so "/x" lists as "x".
    const QString prefix = m_folder == u"/" ? m_folder : m_folder + u'/';
    for (const QString &folder : m_folders) {
        // parentOf("/") is "/", so without the inequality test the root would list itself.
        if (folder != m_folder && parentOf(folder) == m_folder)
            entries.append(folder.mid(prefix.size()) + u'/');
    }
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (parentOf(it.key()) == m_folder)
            entries.append(it.key().mid(prefix.size()));
    }
    std::sort(entries.begin(), entries.end());
    QString reply;
    for (const QString &entry : entries)
        reply += entry + QStringLiteral("\r\n");
    return reply;
}

bool ScriptedFtp::Execute(const QString &command)
{
    // The no-argument Execute below is the listing request, and it is accepted only while
    // connected.
    if (command.isEmpty())
        return false;
    return run(command);
}

bool ScriptedFtp::Execute()
{
    if (!m_connected)
        return false;
    return run(QString());
}

bool ScriptedFtp::run(const QString &text)
{
    // Parsing here only rejects invalid text before any state changes. The predicate accepts a
    // local path only when it maps to an existing host file.
    if (m_busy)
        return false;
    if (!text.isEmpty()) {
        const FtpCommand c = parseCommand(text, [](const QString &p) {
            const QString host = hostPath(p);
            return !host.isEmpty() && QFileInfo(host).isFile();
        });
        if (c.kind == FtpCommand::Invalid)
            return false;
    }
    m_executed.append(text);
    m_busy = true;
    setReply(QString());
    const quint64 id = ++m_requestId;

    // CLOSE skips perform and the scripted rules, and always ends disconnected in the root folder.
    if (text.compare(u"CLOSE", Qt::CaseInsensitive) == 0) {
        m_folder = QStringLiteral("/");
        deliver({Disconnecting, Disconnected}, id, false, QString(), Failure::None);
        return true;
    }

    QList<int> states;
    if (!m_connected) {
        states = {ResolvingHost, HostResolved, Connecting};
        // A refused login ends at Error before Connected, so the control stays disconnected.
        if (m_loginRefused) {
            deliver(states << Error, id, false, QString(), Failure::LoginRefused);
            return true;
        }
        states << Connected;
    }
    states << Requesting << RequestSent << ReceivingResponse;

    QString reply;
    switch (perform(text, reply)) {
    case Result::Done:
        // A negative limit means no limit. The reply is measured in UTF-8 bytes.
        if (replyLimit() >= 0 && reply.toUtf8().size() > replyLimit()) {
            deliver(states << Error, id, true, QString(), Failure::TooLarge);
            break;
        }
        deliver(states << ResponseReceived << ResponseCompleted, id, true, reply, Failure::None);
        break;
    case Result::Refused: {
        // Only a refused CD is reported as a missing folder. Every refusal carries the same 550
        // server text.
        const bool cd = text.startsWith(QStringLiteral("CD "), Qt::CaseInsensitive);
        deliver(states << Error, id, true, QString(), cd ? Failure::FolderMissing : Failure::Other,
                QStringLiteral("550 Requested action not taken."));
        break;
    }
    case Result::Dropped:
        deliver(states << Error, id, false, QString(), Failure::ConnectionLost);
        break;
    // The states are emitted without a final call, so m_busy stays set until finishHung delivers
    // an Error.
    case Result::Hung:
        m_hung = true;
        for (const int state : states) {
            QMetaObject::invokeMethod(this, [this, id, state] {
                if (id == m_requestId && m_busy)
                    emit StateChanged(state);
            }, Qt::QueuedConnection);
        }
        break;
    }
    return true;
}

ScriptedFtp::Result ScriptedFtp::perform(const QString &text, QString &reply)
{
    Outcome scripted;
    // A matching rule takes precedence over the folder tree and uses up one of its matches, even
    // when the command would otherwise have succeeded.
    if (takeRule(text, scripted)) {
        switch (scripted) {
        case Outcome::Refuse:
            return Result::Refused;
        case Outcome::Drop:
            return Result::Dropped;
        case Outcome::Hang:
            return Result::Hung;
        }
    }
    if (text.isEmpty()) {
        reply = listing();
        return Result::Done;
    }
    const FtpCommand c = parseCommand(text, [](const QString &p) {
        const QString host = hostPath(p);
        return !host.isEmpty() && QFileInfo(host).isFile();
    });
    switch (c.kind) {
    case FtpCommand::Cd:
    case FtpCommand::Cdup: {
        // CDUP resolves "..", so in the root it stays in "/".
        const QString target = resolve(c.kind == FtpCommand::Cd ? c.remote : QStringLiteral(".."));
        if (!m_folders.contains(target))
            return Result::Refused;
        m_folder = target;
        return Result::Done;
    }
    case FtpCommand::Dir:
        reply = listing();
        return Result::Done;
    case FtpCommand::Mkdir: {
        const QString target = resolve(c.remote);
        // Refuses an existing name of either kind or a missing parent; folders are never created
        // recursively.
        if (m_folders.contains(target) || m_files.contains(target)
            || !m_folders.contains(parentOf(target)))
            return Result::Refused;
        m_folders.insert(target);
        return Result::Done;
    }
    case FtpCommand::Rmdir: {
        const QString target = resolve(c.remote);
        // Refuses the root and any folder that still holds a folder or file at any depth.
        if (target == u"/" || !m_folders.contains(target))
            return Result::Refused;
        const QString inside = target + u'/';
        for (const QString &folder : std::as_const(m_folders))
            if (folder.startsWith(inside))
                return Result::Refused;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
            if (it.key().startsWith(inside))
                return Result::Refused;
        m_folders.remove(target);
        return Result::Done;
    }
    case FtpCommand::Delete:
        return m_files.remove(resolve(c.remote)) > 0 ? Result::Done : Result::Refused;
    case FtpCommand::Send: {
        QFile source(hostPath(c.local));
        const QString target = resolve(c.remote);
        // Refuses an unreadable source or a target that is a folder; an existing file is
        // overwritten.
        if (!source.open(QIODevice::ReadOnly) || m_folders.contains(target))
            return Result::Refused;
        m_files.insert(target, source.readAll());
        return Result::Done;
    }
    case FtpCommand::Get: {
        const QString target = resolve(c.remote);
        if (!m_files.contains(target))
            return Result::Refused;
        // A failed local write is reported as a refusal.
        try {
            files::writeHostFile(hostPath(c.local), m_files.value(target));
        } catch (const FileError &) {
            return Result::Refused;
        }
        return Result::Done;
    }
    case FtpCommand::Close:
    case FtpCommand::Invalid:
        break;
    }
    return Result::Refused;
}

// Each queued call checks the id and m_busy, so once a newer request has started, calls from this
// one do nothing. Only the last call clears m_busy, sets the connection, reply and failure, and
// then emits, so a listener on the final state already sees the result.
void ScriptedFtp::deliver(QList<int> states, quint64 id, bool connectedAfter, const QString &reply,
                          Failure failure, const QString &serverReply)
{
    for (qsizetype i = 0; i < states.size(); ++i) {
        const int state = states.at(i);
        const bool last = i == states.size() - 1;
        QMetaObject::invokeMethod(this, [this, id, state, last, connectedAfter, reply, failure, serverReply] {
            if (id != m_requestId || !m_busy)
                return;
            if (last) {
                m_busy = false;
                m_connected = connectedAfter;
                setReply(reply);
                setFailure(failure, serverReply);
            }
            emit StateChanged(state);
        }, Qt::QueuedConnection);
    }
}

void ScriptedFtp::finishHung()
{
    // Does nothing unless a hung request is still pending. The request then ends as not answering
    // and disconnected.
    if (!m_hung || !m_busy)
        return;
    m_hung = false;
    deliver({Error}, m_requestId, false, QString(), Failure::NotAnswering);
}

bool ScriptedFtp::Reset()
{
    // Clears the connection and current folder but keeps files, folders and rules.
    if (m_busy)
        return false;
    m_connected = false;
    m_folder = QStringLiteral("/");
    return true;
}

} // namespace veld::ftp
