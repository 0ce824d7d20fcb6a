#pragma once

#include <QString>

// Where the installation lives, in Windows form: the one spelling of these folders.
namespace veld {

// The folder that holds the program folder and the graphics library.
inline const QString kVantomarFolder = QStringLiteral("C:\\Vantomar_Folder\\");
// The program folder, with every website folder in it.
inline const QString Install_Root = kVantomarFolder + QStringLiteral("Vantomar\\");
inline const QString Vantomar_System = Install_Root + QStringLiteral("Vantomar_System\\");
inline const QString Vantomar_Tools = Install_Root + QStringLiteral("Vantomar_Tools\\");
// The graphics library (no trailing backslash).
inline const QString kGraphicFolder = kVantomarFolder + QStringLiteral("Vantomar Graphic");

} // namespace veld
