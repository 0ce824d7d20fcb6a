#include "websites/template_server_account.h"

#include "common/registry.h"

namespace veld {

namespace {
const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");

QString setting(const QString &name)
{
    return Read_Registry_String(kKey, kSection, name, QString());
}
} // namespace

TemplateServerAccount Template_Server_Account()
{
    const SecretSetting password = readRegistrySecret(kKey, kSection, kTemplateServerPasswordSetting);
    return {setting(kTemplateServerHostSetting), setting(kTemplateServerUserSetting), password.value,
            password.refusal, FtpSecurity::fromSettings(kTemplateServerPlainSetting, kTemplateServerCaFileSetting)};
}

} // namespace veld
