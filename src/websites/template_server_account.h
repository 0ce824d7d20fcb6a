#pragma once

#include <QString>

// The FTP account on the maker's template server from which catalogue templates
// are downloaded. Its values are settings under the program's key, never text of
// the program: "Template_Server_Host", "Template_Server_User" and
// "Template_Server_Password" (a secret setting, kept sealed); missing values
// read as "".
namespace veld {

struct TemplateServerAccount {
    QString host;
    QString user;
    QString password;
    QString passwordRefusal; // why the stored password could not be read; "" when it could
};

TemplateServerAccount Template_Server_Account();

inline const QString kTemplateServerHostSetting = QStringLiteral("Template_Server_Host");
inline const QString kTemplateServerUserSetting = QStringLiteral("Template_Server_User");
inline const QString kTemplateServerPasswordSetting = QStringLiteral("Template_Server_Password");

} // namespace veld
