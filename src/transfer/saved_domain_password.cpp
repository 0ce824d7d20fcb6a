/*
 * Keeps one sub-domain password per file at the top of the install root, each file named from a
 * fixed prefix, the sub-domain and a suffix; a sub-domain the host-name pattern rejects never
 * reaches a path. Saving seals the text and ends it with CR LF. Loading walks the folder listing
 * and takes the first file whose name carries prefix, suffix and a valid sub-domain; it opens a
 * sealed file, or reads a clear one and writes it back sealed.
 */
#include "transfer/saved_domain_password.h"

#include "platform/files/file_error.h"
#include "platform/files/install_root.h"
#include "platform/files/win_files.h"
#include "platform/settings/sealed_secret.h"

#include <QRegularExpression>

namespace veld {

namespace {

const QString kPrefix = QStringLiteral("FTP_VANTOMAR");
const QString kSuffix = QStringLiteral(".txt");

QByteArray sealedFile(const QString &password)
{
    return secrets::seal(password) + "\r\n";
}

} // namespace

bool isValidSubDomain(const QString &subDomain)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // The whole name may have at most 253 characters, as one or more dot-separated labels of
    // letters, digits and "-", each label starting and ending on a letter or digit: "a-b.c"
    // passes, while "a..b", "-a" and "" fail.
    return subDomain.size() <= 253 && pattern.match(subDomain).hasMatch();
}

QString savedDomainPasswordFile(const QString &subDomain)
{
    if (!isValidSubDomain(subDomain))
        throw FileError(FileError::BadFileName, subDomain);
    return Install_Root + kPrefix + subDomain.toLower() + kSuffix;
}

void saveDomainPassword(const QString &subDomain, const QString &password)
{
    files::writePrivateBytes(savedDomainPasswordFile(subDomain), sealedFile(password.toLower()));
}

SavedDomainPassword loadSavedDomainPassword()
{
    SavedDomainPassword saved;
    for (const QString &name : files::list(Install_Root, files::ListKind::PlainFiles)) {
        if (!name.contains(kPrefix) || !name.endsWith(kSuffix))
            continue;
        // A stray file whose name is no host name is no saved sub-domain: the
        // next one may be.
        saved.subDomain = QString(name).remove(kPrefix).remove(kSuffix);
        if (!isValidSubDomain(saved.subDomain)) {
            // Reset so that a skipped file's sub-domain never stays in the result when no later
            // file qualifies.
            saved = SavedDomainPassword();
            continue;
        }
        const QString path = Install_Root + name;
        QByteArray text;
        try {
            text = files::readAllBytes(path);
        } catch (const FileError &) {
            // An unreadable file ends the search: it is reported Refused with its sub-domain, not
            // passed over for a later file.
            saved.state = SavedDomainPassword::Refused;
            return saved;
        }
        if (secrets::isSealed(text)) {
            saved.state = secrets::open(text, saved.password) ? SavedDomainPassword::Read : SavedDomainPassword::Refused;
            return saved;
        }
        // The clear form: the password between double quotes, CR LF after it.
        saved.password = files::decodeAnsi(text).remove(u'"').remove(u'\r').remove(u'\n');
        saved.wasClear = true;
        saved.state = SavedDomainPassword::Read;
        try {
            // Written back sealed in the same place, so the clear text stays on disk only if this
            // write fails.
            files::writePrivateBytes(path, sealedFile(saved.password));
        } catch (const FileError &) {
            // Read all the same; the next Save Data writes it sealed.
        }
        return saved;
    }
    return saved;
}

void deleteDomainPassword(const QString &subDomain)
{
    if (!isValidSubDomain(subDomain))
        throw FileError(FileError::BadFileName, subDomain);
    const QString path = Install_Root + kPrefix + subDomain + kSuffix;
    if (files::fileExists(path))
        files::deleteFile(path);
}

} // namespace veld
