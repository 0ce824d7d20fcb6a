#pragma once

#include <QIcon>
#include <QString>

// The small pictures of the toolbar buttons and the site trees: the desktop's
// icon theme where it has the picture, else our own drawing. Each picture is
// made once and shared by every button and node that shows it.
namespace veld {

// Names: the toolbar keys ("salva", "Bold", "immagine", ...) and "website",
// "page", "folder", "folder-open" for the trees. An unknown name gives a null icon.
const QIcon &appIcon(const QString &name);

} // namespace veld
