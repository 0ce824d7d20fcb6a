/*
 * Reads the template server account from the Vantomar\Parametri settings: host and user as plain
 * strings, the password through readRegistrySecret, and the FTP security from its two settings.
 * When the password cannot be read, its refusal text gets templateServerAccountPlace appended,
 * naming the settings file and keys to edit.
 */
#include "websites/template_server_account.h"

#include "common/registry.h"
#include "platform/settings/registry_store.h"

#include <QDir>

namespace veld {

namespace {
const QString kKey = QStringLiteral("Vantomar");
const QString kSection = QStringLiteral("Parametri");

QString setting(const QString &name)
{
    // An empty QString is the default passed for a setting that is not there.
    return Read_Registry_String(kKey, kSection, name, QString());
}
} // namespace

QString templateServerAccountPlace()
{
    return QStringLiteral("The template server's account is set in the settings file '")
           + QDir::toNativeSeparators(registry_store::storeFile())
           + QStringLiteral("', under [Software\\Vantomar\\Parametri]: ") + kTemplateServerHostSetting + QStringLiteral(", ")
           + kTemplateServerUserSetting + QStringLiteral(" and ") + kTemplateServerPasswordSetting
           + QStringLiteral(" (a password written there in clear is sealed when it is next read).");
}

TemplateServerAccount Template_Server_Account()
{
    const SecretSetting password = readRegistrySecret(kKey, kSection, kTemplateServerPasswordSetting);
    // Nothing of the program sets this account: the refusal says where it is set.
    const QString refusal = password.refusal.isEmpty() ? QString()
                                                       : password.refusal + QStringLiteral("\r\n") + templateServerAccountPlace();
    // An empty refusal means the password was read; downloadTemplate stops only on a non-empty
    // one.
    return {setting(kTemplateServerHostSetting), setting(kTemplateServerUserSetting), password.value, refusal,
            FtpSecurity::fromSettings(kTemplateServerPlainSetting, kTemplateServerCaFileSetting)};
}

} // namespace veld
