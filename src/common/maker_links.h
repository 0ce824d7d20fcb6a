#pragma once

#include <QString>

// The maker's web addresses: settings, with these defaults.
namespace veld {

QString Maker_Home_Address();
QString Hosting_Home_Address();
// The captions of the Help menu's two "Visit" items.
QString visitMakerCaption();
QString visitHostingCaption();

void openAddress(const QString &address);
void mnu_VisitVantomar_Click();
void mnu_VisitVantomarPeople_Click();

} // namespace veld
