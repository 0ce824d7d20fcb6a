#pragma once

#include <QString>

// Names and words found whole in a text: "Shop" is not found in "Shopping",
// "mr1" not in "mr12", "HOME" not in "HOMExPAGE" (letters, digits and "_"
// continue a word).
namespace veld {

// The index of the first whole occurrence at or after from, -1 without one.
qsizetype findWholeName(const QString &text, const QString &name, qsizetype from = 0);
bool containsWholeName(const QString &text, const QString &name);
// Every whole occurrence of oldName replaced; what is inserted is not searched again.
QString replaceWholeName(const QString &text, const QString &oldName, const QString &newName);

} // namespace veld
