#pragma once

#include <QSize>
#include <QString>

// The checks a chosen picture passes before it is copied into a website.
namespace veld {

// "" when the file can go into a page as a picture; otherwise the message that
// tells the user why not: the file is missing, its name holds a quotation mark
// (it would end the src attribute), or it is no picture a browser shows.
QString pictureFileProblem(const QString &windowsPath);

// The picture's own size in pixels; an invalid size when it cannot be read.
QSize pictureSize(const QString &windowsPath);

// Copies pictures of the system folder that the website lacks into its media\img
// (the print button and the interactive-area outlines are such pictures). False,
// after telling the user, when a copy fails.
bool ensureSystemPictures(std::initializer_list<const char *> names);

} // namespace veld
