/*
 * Reads the maker and hosting addresses from settings, falling back to built-in defaults. It turns
 * each address into a "Visit" menu caption, and each menu handler passes its address to the shell.
 */
#include "common/maker_links.h"

#include "common/registry.h"
#include "platform/shell/shell.h"

#include <QUrl>

namespace veld {

namespace {

QString setting(const char *name, const char *fallback)
{
    return Read_Registry_String(QStringLiteral("Vantomar"), QStringLiteral("Parametri"),
                                QString::fromLatin1(name), QString::fromLatin1(fallback));
}

QString hostOf(const QString &address)
{
    const QString host = QUrl(address).host();
    // An address in which QUrl finds no host, such as one without a scheme, appears whole in the
    // caption.
    return host.isEmpty() ? address : host;
}

} // namespace

QString Maker_Home_Address()
{
    return setting("Maker Home Address", "http://www.vantomar.com/");
}

QString Hosting_Home_Address()
{
    return setting("Hosting Home Address", "http://www.vantomarpeople.com/");
}

QString visitMakerCaption()
{
    // The caption shows only the host, so any path in the setting is left out of the menu text.
    return QStringLiteral("Visit ") + hostOf(Maker_Home_Address());
}

QString visitHostingCaption()
{
    return QStringLiteral("Visit ") + hostOf(Hosting_Home_Address());
}

void openAddress(const QString &address)
{
    // The outcome is not tested: a browser that cannot start gives no message.
    shell().openDocument(address);
}

void mnu_VisitVantomar_Click()
{
    openAddress(Maker_Home_Address());
}

void mnu_VisitVantomarPeople_Click()
{
    openAddress(Hosting_Home_Address());
}

} // namespace veld
