#include "platform/ftp/ftp_transfer.h"

#include "platform/files/drive_map.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/files/win_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>

namespace veld::ftp {

// How one request ended, handed from the worker back to the control.
struct Outcome {
    bool ok = false;
    bool connectionOpen = false;
    QByteArray reply;
    QString error;
    TransferControl::Failure failure = TransferControl::Failure::None;
    QString serverReply;        // the server's last error line
    QStringList certificateNames; // HostNameMismatch: the names the certificate is made out to
    int localError = 0;         // LocalWriteFailed: the runtime error number
};

namespace {

struct CurlRequest {
    FtpCommand::Kind kind = FtpCommand::Invalid;
    QByteArray url;
    QByteArray postQuote; // MKD / RMD / DELE, sent in the request's folder
    QString localPath;    // host path of SEND / GET
    QByteArray user;
    QByteArray password;
    bool tls = false;
    QByteArray caFile;
    int connectMs = 30000;
    int idleMs = 60000;
    qint64 maxBytes = -1; // the most the reply may bring; negative: no limit
    bool reconnect = false; // drop the open connection first (other server or account)
    bool connected = false; // a connection is believed open
};

using Failure = TransferControl::Failure;

using StatePoster = std::function<void(int)>;

// What the curl callbacks of one request share.
struct RequestContext {
    StatePoster post;
    int lastState = 0;
    QElapsedTimer sinceActivity;
    QFile *source = nullptr;
    QSaveFile *sink = nullptr;
    QByteArray *listing = nullptr;
    bool writeFailed = false;
    int sinkErrno = 0;           // why the file fetched could not be written
    std::atomic<qint64> *moved = nullptr; // bytes in and out, for those who watch progress
    qint64 received = 0;
    qint64 maxBytes = -1;
    bool tooLarge = false;
    QByteArray errorReply; // the last reply line of the server with a 4xx or 5xx code
    QByteArray lastReply;  // the last line that ended a reply of the server
    QByteArray notFtp;     // the first line of the server that is no FTP reply
    bool notFtpGreeting = false; // ... and it came first, instead of a greeting
    int replyLines = 0;          // FTP reply lines seen
    QByteArray multiline;        // "123": inside a reply of several lines
    QByteArray lastCommand;      // the word of the last command sent
    bool dataOpened = false;     // a data connection was opened
    bool dataMoved = false;      // and bytes went over it

    void advance(int state)
    {
        if (state > lastState) {
            lastState = state;
            if (post)
                post(state);
        }
    }
    void touch() { sinceActivity.restart(); }
    void count(qint64 bytes)
    {
        if (moved && bytes > 0)
            moved->fetch_add(bytes, std::memory_order_relaxed);
    }
};

// A line of the server as FTP has it: a reply "xyz text" (x from 1 to 5, or 6
// for the protected replies of the security extensions), or the first line
// "xyz-text" of a reply of several lines, whose further lines are free text up
// to the one starting "xyz ".
bool takeReplyLine(RequestContext &c, const QByteArray &line)
{
    if (!c.multiline.isEmpty()) {
        if (line.startsWith(c.multiline) && (line.size() == 3 || line[3] == ' '))
            c.multiline.clear();
        return true;
    }
    if (line.size() < 3 || line[0] < '1' || line[0] > '6' || !std::isdigit(uchar(line[1]))
        || !std::isdigit(uchar(line[2])) || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
        return false;
    if (line.size() > 3 && line[3] == '-')
        c.multiline = line.left(3);
    return true;
}

// A reply by which the server refuses or gives up (a 4xx or 5xx code).
bool isRefusal(const QByteArray &reply)
{
    return reply.size() >= 3 && (reply[0] == '4' || reply[0] == '5') && std::isdigit(uchar(reply[1]))
        && std::isdigit(uchar(reply[2]));
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *p)
{
    auto *c = static_cast<RequestContext *>(p);
    c->touch(); // any traffic, TLS records included, counts as activity
    switch (type) {
    case CURLINFO_HEADER_IN:
        c->count(qint64(size));
        for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            if (!c->notFtp.isEmpty())
                break;
            if (!takeReplyLine(*c, line)) {
                // The transfer loop ends the request: curl would wait on. The
                // line is kept to be shown: short, without control characters.
                c->notFtp = line.trimmed().left(120);
                for (char &ch : c->notFtp)
                    if (uchar(ch) < 0x20 || ch == 0x7F)
                        ch = '?';
                c->notFtpGreeting = c->replyLines == 0 && c->lastState < TransferControl::Connected;
                break;
            }
            ++c->replyLines;
            const QByteArray l = line.trimmed();
            if (isRefusal(l))
                c->errorReply = l;
            if (c->multiline.isEmpty())
                c->lastReply = l;
        }
        // "230" ends a login: the connection is ready for the request.
        if (c->lastState < TransferControl::Connected && size >= 3 && std::memcmp(data, "230", 3) == 0) {
            c->advance(TransferControl::Connected);
            c->advance(TransferControl::Requesting);
        } else if (c->lastState == TransferControl::RequestSent) {
            c->advance(TransferControl::ReceivingResponse);
        }
        break;
    case CURLINFO_HEADER_OUT: {
        // The word alone: the password is never kept.
        const QByteArray command = QByteArray(data, qsizetype(size)).trimmed();
        const qsizetype blank = command.indexOf(' ');
        c->lastCommand = (blank < 0 ? command : command.left(blank)).toUpper();
        if (c->lastState == TransferControl::Requesting)
            c->advance(TransferControl::RequestSent);
        break;
    }
    case CURLINFO_DATA_IN:
        c->dataMoved = c->dataMoved || c->dataOpened;
        if (c->lastState == TransferControl::RequestSent)
            c->advance(TransferControl::ReceivingResponse);
        break;
    case CURLINFO_DATA_OUT:
        c->dataMoved = c->dataMoved || c->dataOpened;
        break;
    default:
        break;
    }
    return 0;
}

curl_socket_t onOpenSocket(void *p, curlsocktype, struct curl_sockaddr *address)
{
    auto *c = static_cast<RequestContext *>(p);
    c->advance(TransferControl::HostResolved);
    c->advance(TransferControl::Connecting);
    c->touch();
    // Passive mode: a connection opened after the server named its data port is the data connection.
    if (c->lastCommand == "EPSV" || c->lastCommand == "PASV")
        c->dataOpened = true;
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

size_t onWrite(char *data, size_t size, size_t count, void *p)
{
    auto *c = static_cast<RequestContext *>(p);
    const size_t n = size * count;
    c->touch();
    c->count(qint64(n));
    c->received += qint64(n);
    if (c->maxBytes >= 0 && c->received > c->maxBytes) {
        c->tooLarge = true;
        c->writeFailed = true;
        return 0;
    }
    if (c->listing) {
        c->listing->append(data, qsizetype(n));
        return n;
    }
    if (c->sink) {
        // The sink is unbuffered: errno is the write's own.
        errno = 0;
        if (c->sink->write(data, qint64(n)) == qint64(n))
            return n;
        c->sinkErrno = errno;
    }
    c->writeFailed = true;
    return 0;
}

size_t onRead(char *buffer, size_t size, size_t count, void *p)
{
    auto *c = static_cast<RequestContext *>(p);
    c->touch();
    const qint64 n = c->source->read(buffer, qint64(size * count));
    c->count(n);
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Failures after which curl keeps the control connection usable: the server
// refused the request, the connection itself is fine.
bool keepsConnection(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
    case CURLE_REMOTE_ACCESS_DENIED: // CWD refused
    case CURLE_QUOTE_ERROR:          // MKD, RMD, DELE refused
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED: // STOR refused
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR: // local file could not be written
        return true;
    default:
        return false;
    }
}

// What a user can do something about, told apart from curl's many codes.
Failure failureOf(CURLcode code, FtpCommand::Kind kind)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return Failure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return Failure::ConnectionRefused;
    case CURLE_LOGIN_DENIED:
        return Failure::LoginRefused;
    case CURLE_REMOTE_ACCESS_DENIED:
        return kind == FtpCommand::Cd || kind == FtpCommand::Cdup ? Failure::FolderMissing : Failure::Other;
    case CURLE_USE_SSL_FAILED:
        return Failure::NoEncryption;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return Failure::CertificateRefused;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: // a file broke off before its end
        return Failure::ConnectionLost;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
        return Failure::NotAnswering;
    default:
        return Failure::Other;
    }
}

// Failures of a request that opened a data connection and moved nothing over
// it which come from that connection: refused, reset, its TLS broken off, or
// curl's retry in PASV after a failed EPSV data connection.
bool breaksOffData(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
        return true;
    default:
        return false;
    }
}

// A refusal of the login that names encryption: the server lets in encrypted
// connections only ("550 SSL/TLS required on the control channel.", "530
// Non-anonymous sessions must use encryption.").
bool asksForEncryption(const QByteArray &reply)
{
    const QByteArray r = reply.toLower();
    for (const char *word : {"tls", "ssl", "encrypt", "cleartext", "plain ftp", "secure"})
        if (r.contains(word))
            return true;
    return false;
}

// The host names the first certificate of the chain is made out to: its
// alternative names, else its common name.
QStringList certificateNames(CURL *h)
{
    struct curl_certinfo *info = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1)
        return {};
    QStringList alternative, common;
    for (curl_slist *field = info->certinfo[0]; field; field = field->next) {
        const QString text = QString::fromUtf8(field->data);
        if (text.startsWith(QLatin1String("X509v3 Subject Alternative Name:"))) {
            for (QString part : text.mid(text.indexOf(u':') + 1).split(u',')) {
                part = part.trimmed();
                for (const QLatin1String kind : {QLatin1String("DNS:"), QLatin1String("IP Address:")})
                    if (part.startsWith(kind))
                        alternative << part.mid(kind.size()).trimmed();
            }
        } else if (text.startsWith(QLatin1String("Subject:"))) {
            for (QString part : text.mid(8).split(u',')) {
                part = part.trimmed();
                if (part.startsWith(QLatin1String("CN")) && part.contains(u'='))
                    common << part.mid(part.indexOf(u'=') + 1).trimmed();
            }
        }
    }
    return alternative.isEmpty() ? common : alternative;
}

} // namespace

// The curl side, used only on the worker thread. One multi handle holds the
// connection between requests; one easy handle runs them. The transfer loop is our
// own so that timeouts are checked at least every 100 ms and a stop acts at once.
class CurlSession {
public:
    ~CurlSession();

    Outcome run(const CurlRequest &r, const StatePoster &post);
    // Says goodbye to the server and drops the connection.
    void close();

    std::atomic<bool> abort{false};
    std::atomic<qint64> moved{0}; // bytes in and out over every request
    // Stops the request in hand at once (from any thread).
    void stop()
    {
        abort = true;
        std::lock_guard guard(m_multiLock);
        if (m_multi)
            curl_multi_wakeup(m_multi);
    }

private:
    enum class End { Done, TimedOut, Aborted, NotFtp };
    void configure(const CurlRequest &r, RequestContext &ctx, char *errorText);
    End transfer(RequestContext &ctx, int idleMs, CURLcode &code, bool stopOnAbort = true);

    static constexpr int kGoodbyeMs = 2000; // QUIT and its answer
    // The longest single wait: the idle limit is checked at least this often
    // (a stop wakes the wait at once).
    static constexpr long kLongestWaitMs = 100;
    // Calls in a row made at once while curl waits on no socket; then the
    // waits double from 1 ms, so a state that lasts never keeps a core busy.
    static constexpr int kImmediateCalls = 16;
    bool hasSocketsToWaitOn();

    std::mutex m_multiLock; // m_multi is made and freed under it, for stop()
    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    bool m_open = false;   // the connection can take the next request
    bool m_cached = false; // curl still holds a live connection
    CurlRequest m_last; // settings of the open connection
};

CurlSession::~CurlSession()
{
    close();
    if (m_easy)
        curl_easy_cleanup(m_easy);
}

void CurlSession::close()
{
    if (m_cached && m_multi && m_easy) {
        // One last request on the cached connection that forbids its reuse: curl
        // then ends it with QUIT, under this request's timeouts (left to itself,
        // curl's clean-up would wait up to two minutes for a frozen server).
        CurlRequest q = m_last;
        q.kind = FtpCommand::Cd;
        q.url = m_last.url.left(m_last.url.lastIndexOf('/') + 1);
        q.postQuote.clear();
        q.idleMs = qMin(q.idleMs, kGoodbyeMs);
        q.connectMs = qMin(q.connectMs, kGoodbyeMs);
        RequestContext ctx;
        char errorText[CURL_ERROR_SIZE] = {};
        configure(q, ctx, errorText);
        curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
        CURLcode code = CURLE_OK;
        transfer(ctx, q.idleMs, code, false);
        curl_easy_reset(m_easy); // drop the pointers to this frame
    }
    std::lock_guard guard(m_multiLock);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    m_multi = nullptr;
    m_open = false;
    m_cached = false;
}

void CurlSession::configure(const CurlRequest &r, RequestContext &ctx, char *errorText)
{
    if (!m_easy)
        m_easy = curl_easy_init();
    else
        curl_easy_reset(m_easy);
    CURL *h = m_easy;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_URL, r.url.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, r.user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, r.password.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A request given up during a host lookup leaves the lookup to finish on its
    // own thread: otherwise a timeout or the destructor waits for the name server.
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(h, CURLOPT_FTPPORT, nullptr); // passive
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    if (r.tls) {
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_CERTINFO, 1L); // names the certificate's hosts on a mismatch
        if (!r.caFile.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, r.caFile.constData());
    }
    // Our loop enforces the idle limit; curl's own limits are a second line.
    const long idleSeconds = qMax(1, (r.idleMs + 999) / 1000);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectMs));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, idleSeconds + 1);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idleSeconds + 1);

    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L); // feeds onDebug; nothing is printed
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &ctx);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &ctx);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ctx);
    if (r.kind == FtpCommand::Send) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(h, CURLOPT_READDATA, &ctx);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(ctx.source ? ctx.source->size() : 0));
    } else if (r.kind != FtpCommand::Dir && r.kind != FtpCommand::Get) {
        // CD, CDUP: the change of folder alone; MKDIR, RMDIR, DELETE: one command
        // sent once curl has reached the request's folder.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
}

bool CurlSession::hasSocketsToWaitOn()
{
    fd_set read, write, except;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&except);
    int highest = -1;
    // curl leaves out a socket numbered past the set's size; the bound on calls
    // in a row (kImmediateCalls) keeps the loop from spinning then.
    if (curl_multi_fdset(m_multi, &read, &write, &except, &highest) != CURLM_OK)
        return true;
    return highest >= 0;
}

CurlSession::End CurlSession::transfer(RequestContext &ctx, int idleMs, CURLcode &code,
                                      bool stopOnAbort)
{
    if (!m_multi) {
        std::lock_guard guard(m_multiLock);
        m_multi = curl_multi_init();
    }
    ctx.sinceActivity.start();
    curl_multi_add_handle(m_multi, m_easy);
    End end = End::Done;
    int withoutSockets = 0; // calls in a row that found curl waiting on no socket
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        bool finished = false;
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
                code = msg->data.result;
                finished = true;
            }
        }
        if (finished) {
            curl_socket_t socket = CURL_SOCKET_BAD;
            curl_easy_getinfo(m_easy, CURLINFO_ACTIVESOCKET, &socket);
            m_cached = socket != CURL_SOCKET_BAD;
            m_open = m_cached && keepsConnection(code);
            break;
        }
        if (stopOnAbort && abort.load()) {
            end = End::Aborted;
            break;
        }
        if (!ctx.notFtp.isEmpty()) {
            end = End::NotFtp;
            break;
        }
        if (ctx.sinceActivity.elapsed() > idleMs) {
            end = End::TimedOut;
            break;
        }
        // Sleep until a socket moves or for as long as curl asks to be called
        // back, never past the idle limit nor longer than kLongestWaitMs. An
        // abort wakes the wait (stop()).
        long wait = -1;
        curl_multi_timeout(m_multi, &wait);
        const long idleLeft = long(idleMs - ctx.sinceActivity.elapsed()) + 1;
        if (wait < 0 || wait > kLongestWaitMs)
            wait = kLongestWaitMs;
        wait = std::min(wait, std::max(idleLeft, 1L));
        // Right after a quick passive-mode answer curl holds no socket and names
        // no time: it opens the data connection only when it is called again, so
        // it is called again at once, then with waits that grow.
        if (wait > 0 && !hasSocketsToWaitOn()) {
            if (++withoutSockets <= kImmediateCalls)
                continue;
            wait = std::min(wait, 1L << std::min(withoutSockets - kImmediateCalls - 1, 6));
        } else {
            withoutSockets = 0;
        }
        if (wait > 0)
            curl_multi_poll(m_multi, nullptr, 0, int(wait), nullptr);
    }
    curl_multi_remove_handle(m_multi, m_easy);
    if (end != End::Done) {
        // Removed in the middle of a request: curl has closed that connection.
        code = CURLE_OPERATION_TIMEDOUT;
        m_open = false;
        m_cached = false;
    }
    return end;
}

Outcome CurlSession::run(const CurlRequest &r, const StatePoster &post)
{
    Outcome out;
    if (r.kind == FtpCommand::Close) {
        post(TransferControl::Disconnecting);
        close();
        out.ok = true;
        return out;
    }
    if (r.reconnect)
        close();

    RequestContext ctx;
    ctx.post = post;
    ctx.maxBytes = r.maxBytes;
    ctx.moved = &moved;

    QFile source;
    QSaveFile sink;
    if (r.kind == FtpCommand::Send) {
        source.setFileName(r.localPath);
        if (r.localPath.isEmpty() || !QFileInfo(r.localPath).isFile()
            || !source.open(QIODevice::ReadOnly)) {
            out.error = QStringLiteral("local file cannot be read");
            out.failure = Failure::Other;
            out.connectionOpen = m_open;
            return out;
        }
        ctx.source = &source;
    } else if (r.kind == FtpCommand::Get) {
        sink.setFileName(r.localPath);
        errno = 0;
        if (r.localPath.isEmpty() || !sink.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            out.error = QStringLiteral("local file cannot be written");
            out.failure = r.localPath.isEmpty() ? Failure::Other : Failure::LocalWriteFailed;
            out.localError = files::errorNumberOf(errno);
            out.connectionOpen = m_open;
            return out;
        }
        ctx.sink = &sink;
    } else if (r.kind == FtpCommand::Dir) {
        ctx.listing = &out.reply;
    }

    if (r.connected) {
        ctx.lastState = TransferControl::Connected;
        ctx.advance(TransferControl::Requesting);
    } else {
        ctx.advance(TransferControl::ResolvingHost);
    }

    char errorText[CURL_ERROR_SIZE] = {};
    configure(r, ctx, errorText);
    curl_slist *quote = nullptr;
    if (!r.postQuote.isEmpty()) {
        quote = curl_slist_append(nullptr, r.postQuote.constData());
        curl_easy_setopt(m_easy, CURLOPT_POSTQUOTE, quote);
    }
    m_last = r;

    CURLcode code = CURLE_OK;
    const End end = transfer(ctx, r.idleMs, code);
    // Read before the reset, which forgets them.
    const bool nameMismatch = end == End::Done && code == CURLE_PEER_FAILED_VERIFICATION
                           && std::strstr(errorText, "host name");
    if (nameMismatch)
        out.certificateNames = certificateNames(m_easy);
    curl_easy_reset(m_easy); // drop the pointers to this frame; the connection stays
    curl_slist_free_all(quote);

    out.ok = end == End::Done && code == CURLE_OK && !ctx.writeFailed;
    bool committed = true;
    if (r.kind == FtpCommand::Get) {
        if (out.ok) {
            errno = 0;
            committed = out.ok = sink.commit();
            if (!committed)
                ctx.sinkErrno = errno;
            else // folder listings kept for finding names learn the file
                drives::noteEntryMade(r.localPath);
        } else {
            sink.cancelWriting();
        }
    }
    if (!out.ok) {
        out.reply.clear();
        out.failure = end == End::Done ? failureOf(code, r.kind) : Failure::NotAnswering;
        out.serverReply = QString::fromUtf8(ctx.errorReply);
        if (end == End::Done && ctx.lastReply.startsWith("421")) {
            // Not available now: told as the server put it, not as a silence.
            out.failure = Failure::ServerUnavailable;
            out.serverReply = QString::fromUtf8(ctx.lastReply);
        } else if (end == End::Done && code == CURLE_PARTIAL_FILE && isRefusal(ctx.lastReply)) {
            // The whole file went over, then the server refused to keep it
            // (a name or a type it does not take): a refusal, not a lost line.
            out.failure = Failure::Other;
            out.serverReply = QString::fromUtf8(ctx.lastReply);
        }
        if (out.failure == Failure::LoginRefused && !r.tls && asksForEncryption(ctx.errorReply))
            out.failure = Failure::EncryptionRequired;
        if (nameMismatch && !out.certificateNames.isEmpty())
            out.failure = Failure::HostNameMismatch;
        if (ctx.tooLarge)
            out.failure = Failure::TooLarge;
        else if (!ctx.notFtp.isEmpty()) {
            out.failure = ctx.notFtpGreeting ? Failure::NotFtpServer : Failure::NotFtpReply;
            out.serverReply = QString::fromUtf8(ctx.notFtp);
        } else if (end == End::Done && ctx.dataOpened && !ctx.dataMoved && breaksOffData(code)) {
            out.failure = Failure::DataConnectionRefused;
        } else if (r.connected && out.failure == Failure::ConnectionRefused) {
            // The server this connection was open to has gone away.
            out.failure = Failure::ConnectionLost;
        } else if (!committed || (ctx.sink && ctx.writeFailed && ctx.sinkErrno != 0)) {
            // The file arrived, or was arriving, and this computer could not keep it.
            out.failure = Failure::LocalWriteFailed;
            out.localError = files::errorNumberOf(ctx.sinkErrno);
        }
        if (end == End::NotFtp)
            out.error = QStringLiteral("the server's answer is not FTP");
        else if (end == End::TimedOut)
            out.error = QStringLiteral("no answer within the time allowed");
        else if (end == End::Aborted)
            out.error = QStringLiteral("stopped");
        else if (errorText[0])
            out.error = QString::fromUtf8(errorText);
        else
            out.error = QString::fromUtf8(curl_easy_strerror(code));
    }
    // After a fault that leaves the control connection in an unknown state, a
    // connection curl still holds is closed, so the next command starts afresh.
    if (!m_open && m_cached)
        close();
    out.connectionOpen = m_open;
    if (out.ok)
        ctx.advance(TransferControl::ResponseReceived);
    return out;
}

FtpTransfer::FtpTransfer(QObject *parent)
    : TransferControl(parent), m_session(std::make_shared<CurlSession>())
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("ftp transfer"));
    m_thread.start();
}

FtpTransfer::~FtpTransfer()
{
    m_session->stop();
    // The session goes away on its own thread, after the request in hand.
    auto session = std::move(m_session);
    QMetaObject::invokeMethod(m_context, [session]() mutable { session.reset(); },
                              Qt::QueuedConnection);
    session.reset();
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

qint64 FtpTransfer::bytesMoved() const
{
    return m_session ? m_session->moved.load(std::memory_order_relaxed) : 0;
}

qsizetype FtpTransfer::handedBackWaiting() const
{
    std::lock_guard guard(m_handedBack.lock);
    return m_handedBack.calls.size();
}

void FtpTransfer::setTimeouts(int connectMs, int idleMs)
{
    m_connectMs = qMax(1, connectMs);
    m_idleMs = qMax(1, idleMs);
}

FtpTransfer::Target FtpTransfer::currentTarget() const
{
    Target t;
    QString host = URL().trimmed();
    int port = 0;
    if (host.contains(u"://")) {
        const QUrl url(host);
        host = url.host();
        port = url.port(0);
    } else {
        while (host.endsWith(QLatin1Char('/')))
            host.chop(1);
        const TypedHost typed = splitHost(host);
        host = typed.host;
        port = typed.port;
    }
    t.host = host;
    t.port = m_port > 0 ? m_port : port > 0 ? port : 21;
    t.user = UserName();
    t.password = Password();
    t.tls = m_useTls;
    t.caFile = m_caFile;
    return t;
}

bool FtpTransfer::Execute(const QString &command)
{
    if (m_busy)
        return false;
    const FtpCommand c = parseCommand(command, [](const QString &windowsPath) {
        try {
            return QFileInfo(drives::toHostPath(windowsPath)).isFile();
        } catch (const FileError &) {
            return false;
        }
    });
    if (c.kind == FtpCommand::Invalid)
        return false;
    return start(c);
}

bool FtpTransfer::Reset()
{
    if (m_busy)
        return false;
    // An empty target differs from every real one: the next request closes what
    // the session holds and logs in from the login folder.
    m_target = Target();
    m_folder = RemoteFolder();
    m_connected = false;
    return true;
}

bool FtpTransfer::Execute()
{
    if (m_busy || !m_connected)
        return false;
    FtpCommand c;
    c.kind = FtpCommand::Dir;
    return start(c);
}

bool FtpTransfer::start(const FtpCommand &command)
{
    const int protocol = Protocol();
    if (protocol != icUnknown && protocol != icDefault && protocol != icFTP)
        return false;

    const Target target = currentTarget();
    CurlRequest r;
    r.kind = command.kind;
    if (target != m_target) {
        // Another server or account: a fresh connection from its login folder.
        r.reconnect = true;
        m_target = target;
        m_folder = RemoteFolder();
        m_connected = false;
        m_rawNames.clear();
    }
    // No address is built from a host that is not one ("127.0.0.1?x#y").
    if (command.kind != FtpCommand::Close && !isHostName(target.host))
        return false;

    QByteArray host = QUrl::toAce(target.host);
    if (host.isEmpty())
        host = target.host.toUtf8();
    // A fully qualified name names the same host without its final dot, and
    // the hosts file knows names only without it ("localhost.").
    if (host.endsWith('.'))
        host.chop(1);
    if (host.contains(':'))
        host = '[' + host + ']';
    const QByteArray base = "ftp://" + host + ':' + QByteArray::number(target.port);

    m_pendingFolder = m_folder;
    switch (command.kind) {
    case FtpCommand::Cd:
        m_pendingFolder = m_folder.cd(command.remote);
        r.url = base + m_pendingFolder.urlPath();
        break;
    case FtpCommand::Cdup:
        m_pendingFolder = m_folder.up();
        r.url = base + m_pendingFolder.urlPath();
        break;
    case FtpCommand::Dir:
        r.url = base + m_folder.urlPath();
        break;
    case FtpCommand::Mkdir:
    case FtpCommand::Rmdir:
    case FtpCommand::Delete:
        r.url = base + m_folder.urlPath();
        r.postQuote = (command.kind == FtpCommand::Mkdir   ? QByteArrayLiteral("MKD ")
                       : command.kind == FtpCommand::Rmdir ? QByteArrayLiteral("RMD ")
                                                           : QByteArrayLiteral("DELE "))
                    + remoteBytes(command.remote);
        break;
    case FtpCommand::Send:
    case FtpCommand::Get:
        r.url = base + m_folder.urlPath() + remoteBytes(command.remote).toPercentEncoding();
        try {
            r.localPath = drives::toHostPath(command.local);
        } catch (const FileError &) {
            r.localPath.clear(); // the request fails at once, in state 11
        }
        break;
    case FtpCommand::Close:
        m_folder = RemoteFolder();
        m_pendingFolder = m_folder;
        break;
    case FtpCommand::Invalid:
        return false;
    }

    r.user = target.user.toUtf8();
    r.password = target.password.toUtf8();
    r.tls = target.tls;
    r.caFile = QFile::encodeName(target.caFile);
    r.connectMs = m_connectMs;
    r.idleMs = m_idleMs;
    r.maxBytes = replyLimit();
    r.connected = m_connected;

    m_busy = true;
    m_running = command;
    setReply(QString());
    const quint64 id = ++m_requestId;

    // The worker never outlives this object (the destructor joins it), so the
    // calls it posts back may name it directly; ~QObject drops any still queued.
    FtpTransfer *self = this;
    std::weak_ptr<CurlSession> weak = m_session;
    QMetaObject::invokeMethod(m_context, [self, weak, r, id]() {
        const auto session = weak.lock();
        if (!session)
            return;
        const StatePoster post = [self, id](int state) { self->handBack([self, id, state] { self->onState(id, state); }); };
        const Outcome out = session->run(r, post);
        self->handBack([self, id, out] { self->onDone(id, out); });
    }, Qt::QueuedConnection);
    return true;
}

void FtpTransfer::handBack(std::function<void()> call)
{
    std::lock_guard guard(m_handedBack.lock);
    m_handedBack.calls.append(std::move(call));
    if (m_handedBack.posted)
        return;
    m_handedBack.posted = true;
    QMetaObject::invokeMethod(this, [this] { takeHandedBack(); }, Qt::QueuedConnection);
}

void FtpTransfer::takeHandedBack()
{
    QList<std::function<void()>> calls;
    {
        std::lock_guard guard(m_handedBack.lock);
        calls.swap(m_handedBack.calls);
        m_handedBack.posted = false;
    }
    // A handler may delete this control: what follows is then dropped, as
    // queued calls are.
    const QPointer<FtpTransfer> alive(this);
    for (const auto &call : calls) {
        if (!alive)
            return;
        call();
    }
}

QByteArray FtpTransfer::remoteBytes(const QString &name) const
{
    return m_rawNames.value(QString::fromLatin1(m_folder.urlPath()) + u'\n' + name, name.toUtf8());
}

void FtpTransfer::onState(quint64 id, int state)
{
    if (id != m_requestId || !m_busy)
        return;
    emit StateChanged(state);
}

void FtpTransfer::onDone(quint64 id, const Outcome &out)
{
    if (id != m_requestId || !m_busy)
        return;
    m_busy = false;
    m_connected = out.connectionOpen;
    m_lastError = out.ok ? QString() : out.error;
    if (out.ok)
        setFailure(Failure::None);
    else
        setFailure(out.failure, out.serverReply, out.certificateNames);
    if (out.failure == Failure::LocalWriteFailed)
        setLocalProblem(files::failureReason(FileError(out.localError, m_running.local)));
    if (out.ok && (m_running.kind == FtpCommand::Cd || m_running.kind == FtpCommand::Cdup))
        m_folder = m_pendingFolder;
    QString listing;
    if (out.ok && m_running.kind == FtpCommand::Dir) {
        QHash<QString, QByteArray> raw;
        listing = listingReply(out.reply, &raw);
        const QString folder = QString::fromLatin1(m_folder.urlPath()) + u'\n';
        for (auto it = raw.cbegin(); it != raw.cend(); ++it)
            m_rawNames.insert(folder + it.key(), it.value());
    }
    setReply(listing);
    if (m_running.kind == FtpCommand::Close)
        emit StateChanged(Disconnected);
    else
        emit StateChanged(out.ok ? ResponseCompleted : Error);
}

} // namespace veld::ftp
