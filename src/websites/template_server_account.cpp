#include "websites/template_server_account.h"

#include "common/registry.h"

namespace veld {

namespace {
QString setting(const QString &name)
{
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"), name,
                                QString());
}
} // namespace

TemplateServerAccount Template_Server_Account()
{
    return {setting(kTemplateServerHostSetting), setting(kTemplateServerUserSetting),
            setting(kTemplateServerPasswordSetting)};
}

} // namespace veld
