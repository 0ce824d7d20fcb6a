#pragma once

#include "transfer/publication_index.h"

#include <QString>

namespace veld {

namespace ftp {
class FtpTransfer;
}

// How an FTP account connects: explicit TLS with the server's certificate
// checked (against caFile when one is set, else the system's authorities),
// or plain FTP when its settings say so. One piece for every account the
// program logs in with.
struct FtpSecurity {
    bool plain = false;
    QString caFile; // host path of a PEM file; "" for the system's authorities

    // The two settings of an account: plainSetting "True" for plain FTP, any
    // other value or none for TLS; caFileSetting the CA file.
    static FtpSecurity fromSettings(const QString &plainSetting, const QString &caFileSetting);
    // Sets up the control for the next connection.
    void applyTo(ftp::FtpTransfer &control) const;
    // The line a transfer window shows about its connection: a warning for plain FTP.
    QString shownText() const;
};

// The account of the web space the website is published to: one set of
// settings, empty by default, shared by the Vantomar window and "Your Web
// Host". The connection is encrypted (explicit TLS, certificate checked)
// unless "Web Space Plain FTP" is "True"; the password is a secret setting,
// kept sealed.
struct WebSpaceAccount : FtpSecurity {
    QString host, user, password, subDomain;
    QString folder = QStringLiteral("public_html"); // the site's folder, from the login folder
    QString passwordRefusal; // why the stored password could not be read; "" when it could
    int port = 21;

    bool isSet() const { return !host.isEmpty(); }
    // Where a publication with this account goes.
    PublicationTarget target() const { return {host, port, user, folder}; }
    static WebSpaceAccount fromSettings();
};

// What is wrong with an account typed by the user, for the user; "" when it
// can be saved. The port is the text typed.
QString webSpaceAccountProblem(const WebSpaceAccount &account, const QString &portText);

// What is wrong with a host as typed, for the user; "" when it is a host name.
QString webSpaceHostProblem(const QString &host);

// Stores host, port, user, sealed password, folder, security and CA file in
// one write of the settings (the sub-domain is not touched): all or nothing.
// "" on success, else why it failed, for the user.
QString saveWebSpaceAccount(const WebSpaceAccount &account);

} // namespace veld
