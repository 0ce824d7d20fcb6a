/*
 * Reads, checks and stores the user's web space account as settings under a single key path.
 * fromSettings assembles an account from separate values, reading the password as a sealed secret
 * and keeping the refusal message when it cannot be read. The problem functions return the first
 * thing a user must fix, in a fixed order. saveWebSpaceAccount seals the password and writes all
 * values in one call. FtpSecurity carries the plain-or-TLS choice and the CA file that applyTo
 * hands to a transfer control.
 */
#include "transfer/web_space_account.h"

#include "common/registry.h"
#include "platform/files/file_error.h"
#include "platform/files/staged_files.h"
#include "platform/ftp/ftp_transfer.h"
#include "platform/ftp/ftp_text.h"
#include "platform/settings/registry_store.h"
#include "platform/settings/sealed_secret.h"

#include <QFileInfo>

namespace veld {

namespace {

const QString kKeyPath = QStringLiteral("Software\\Vantomar\\Parametri");

// Read as stored, so that no letter of a name or path is lost.
bool read(const QString &name, QString &value)
{
    // A missing value returns false, so callers can tell it from an empty one; a found value loses
    // only the blanks at its ends.
    if (!registry_store::queryValue(kKeyPath, name, value))
        return false;
    value = value.trimmed();
    return true;
}

QString setting(const QString &name)
{
    QString value;
    read(name, value);
    return value;
}

// C0 controls and DEL (0x7F) count as control characters, so a tab (0x09) or a line feed (0x0A) is
// caught.
bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace

FtpSecurity FtpSecurity::fromSettings(const QString &plainSetting, const QString &caFileSetting)
{
    FtpSecurity s;
    // Only "True", in any letter case, selects plain FTP; a missing or different value gives TLS.
    s.plain = setting(plainSetting).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    s.caFile = setting(caFileSetting);
    return s;
}

void FtpSecurity::applyTo(ftp::FtpTransfer &control) const
{
    control.setUseTls(!plain);
    control.setCaFile(caFile);
}

QString FtpSecurity::shownText() const
{
    return plain ? QStringLiteral("Warning: this connection is not encrypted.")
                 : QStringLiteral("Encrypted connection (TLS).");
}

WebSpaceAccount WebSpaceAccount::fromSettings()
{
    WebSpaceAccount a;
    // Assigns only the FtpSecurity base part, leaving the account's own fields to the lines below.
    static_cast<FtpSecurity &>(a)
        = FtpSecurity::fromSettings(QStringLiteral("Web Space Plain FTP"), QStringLiteral("Web Space CA File"));
    a.host = setting(QStringLiteral("Web Space Host"));
    a.user = setting(QStringLiteral("Web Space User"));
    const SecretSetting password
        = readRegistrySecret(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), QStringLiteral("Web Space Password"));
    a.password = password.value;
    a.passwordRefusal = password.refusal;
    a.subDomain = setting(QStringLiteral("Web Space Sub-domain"));
    read(QStringLiteral("Web Space Folder"), a.folder); // missing: the default; empty: the login folder
    bool ok = false;
    const int port = setting(QStringLiteral("Web Space Port")).toInt(&ok);
    // A port that is unreadable or out of range, such as "0" or "70000", leaves the default 21.
    if (ok && port > 0 && port < 65536)
        a.port = port;
    return a;
}

QString webSpaceHostProblem(const QString &host)
{
    if (host.isEmpty())
        return QStringLiteral("Enter the host name of your web space.");
    if (hasControl(host))
        return QStringLiteral("The host name may not hold line breaks, tabs or other control characters.");
    // These are checked before isHostName so that the user gets a specific message for them.
    if (host.contains(u' ') || host.contains(u'/') || host.contains(u'\\'))
        return QStringLiteral("The host name may not hold blanks, \"/\" or \"\\\".");
    // The checks below only build the message: any host isHostName accepts returns here.
    if (ftp::isHostName(host))
        return QString();
    QStringList foreign;
    // Each character outside letters, digits and "-_.:[]" is collected once, quoted:
    // "ftp.ex@m!ple" yields "@" and "!", joined with " and ".
    for (const QChar c : host)
        if (!c.isLetterOrNumber() && !QStringLiteral("-_.:[]").contains(c) && !foreign.contains(u'"' + c + u'"'))
            foreign << u'"' + c + u'"';
    const QString example = QStringLiteral(" Type the host name alone, as in ftp.example.com or 192.0.2.10.");
    // With no such character, the host failed isHostName for another reason, and the message says
    // so in general.
    if (foreign.isEmpty())
        return QStringLiteral("\"") + host + QStringLiteral("\" is not a host name.") + example;
    return QStringLiteral("The host name \"") + host + QStringLiteral("\" holds ") + foreign.join(QStringLiteral(" and "))
         + QStringLiteral(", which no host name has.") + example;
}

QString webSpaceAccountProblem(const WebSpaceAccount &account, const QString &portText)
{
    // The checks run in this order, and only the first failure is returned.
    if (const QString problem = webSpaceHostProblem(account.host); !problem.isEmpty())
        return problem;
    bool ok = false;
    // The port is checked from the typed text, not from account.port, so "21x" is refused rather
    // than read as 0.
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return QStringLiteral("The port must be a number from 1 to 65535.");
    if (account.user.isEmpty())
        return QStringLiteral("Enter the user name of your account.");
    if (account.password.isEmpty())
        return QStringLiteral("Enter the password of your account.");
    if (hasControl(account.user) || hasControl(account.password))
        return QStringLiteral("The user name and the password may not hold line breaks or tabs.");
    if (account.folder.contains(u'\\') || hasControl(account.folder))
        return QStringLiteral("The folder may not hold \"\\\", line breaks or tabs.");
    // The CA file only has to exist as a file; its content is not read here.
    if (!account.caFile.isEmpty() && !QFileInfo(account.caFile).isFile())
        return QStringLiteral("The CA file \"") + account.caFile + QStringLiteral("\" does not exist.");
    return QString();
}

QString saveWebSpaceAccount(const WebSpaceAccount &account)
{
    QString sealed;
    try {
        // Sealing comes before any write, so a failure here leaves every stored value as it was.
        sealed = QString::fromLatin1(secrets::seal(account.password));
    } catch (const FileError &e) {
        return QStringLiteral("The account could not be saved: the key that protects the password could not "
                              "be written (")
               + e.description() + QStringLiteral(").");
    }
    // subDomain and passwordRefusal are not among the values written.
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("Web Space Host"), account.host},
        {QStringLiteral("Web Space Port"), QString::number(account.port)},
        {QStringLiteral("Web Space User"), account.user},
        {QStringLiteral("Web Space Password"), sealed},
        {QStringLiteral("Web Space Folder"), account.folder},
        {QStringLiteral("Web Space Plain FTP"), account.plain ? QStringLiteral("True") : QStringLiteral("False")},
        {QStringLiteral("Web Space CA File"), account.caFile},
    };
    std::optional<FileError> failure;
    // All values go in one owner-only setValues call; when it fails, the message includes the file
    // error's reason if one was reported.
    if (!registry_store::setValues(kKeyPath, values, registry_store::FileAccess::OwnerOnly, &failure))
        return failure ? QStringLiteral("The account could not be saved: the settings file could not be written.\r\n")
                             + files::failureReason(*failure) + QStringLiteral("\r\nNothing was changed.")
                       : QStringLiteral("The account could not be saved: the settings file could not be written. "
                                        "Nothing was changed.");
    return QString();
}

} // namespace veld
