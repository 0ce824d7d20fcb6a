#pragma once

#include <QString>

// The sub-domain password the publish window keeps for the user: one file per
// sub-domain in the program folder, "FTP_VANTOMAR" + sub-domain + ".txt",
// sealed under the user's key (platform/settings/sealed_secret.h). A file
// holding the password in clear between double quotes (as older versions
// wrote it) is read too, and rewritten sealed.
namespace veld {

// Whether a sub-domain may become part of an address or a file name: letters,
// digits, "-" and "." only, no empty label.
bool isValidSubDomain(const QString &subDomain);

// The file of a sub-domain, in Windows form (the sub-domain in lower case).
QString savedDomainPasswordFile(const QString &subDomain);

// Writes the password (in lower case) for a valid sub-domain. Throws FileError.
void saveDomainPassword(const QString &subDomain, const QString &password);

struct SavedDomainPassword {
    enum State { None, Read, Refused };
    State state = None;
    QString subDomain; // from the file name
    QString password;  // empty unless Read
    bool wasClear = false; // the file held the password in clear
};

// The first saved file at the top of the program folder, in folder order.
// A file that cannot be opened (tampered, other key) is Refused with its
// sub-domain and no password; a clear one is rewritten encrypted.
SavedDomainPassword loadSavedDomainPassword();

// Deletes the file of a valid sub-domain as given, where present. Throws FileError.
void deleteDomainPassword(const QString &subDomain);

} // namespace veld
