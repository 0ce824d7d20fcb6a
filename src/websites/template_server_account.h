#pragma once

#include "transfer/web_space_account.h"

#include <QString>

// The FTP account on the maker's template server from which catalogue templates
// are downloaded. Its values are settings under the program's key, never text of
// the program: "Template_Server_Host", "Template_Server_User" and
// "Template_Server_Password" (a secret setting, kept sealed); missing values
// read as "". The connection uses TLS unless "Template_Server_Plain_FTP" is
// "True"; "Template_Server_CA_File" names the authorities of a server with a
// certificate of its own.
namespace veld {

struct TemplateServerAccount {
    QString host;
    QString user;
    QString password;
    QString passwordRefusal; // why the stored password could not be read; "" when it could
    FtpSecurity security;
};

TemplateServerAccount Template_Server_Account();
// Where the account is set: the settings file and the names of its values.
QString templateServerAccountPlace();

inline const QString kTemplateServerHostSetting = QStringLiteral("Template_Server_Host");
inline const QString kTemplateServerUserSetting = QStringLiteral("Template_Server_User");
inline const QString kTemplateServerPasswordSetting = QStringLiteral("Template_Server_Password");
inline const QString kTemplateServerPlainSetting = QStringLiteral("Template_Server_Plain_FTP");
inline const QString kTemplateServerCaFileSetting = QStringLiteral("Template_Server_CA_File");

} // namespace veld
