#pragma once

#include "editor/conv_progress.h"

#include <QString>

// The published copy of a page, made from its text without touching a file or
// the screen: the save reads the page, asks for its published text here, then
// writes and reports.
namespace veld {

// The conversion a page gets, chosen by its twin's path.
enum class PageConversion {
    External, // an external web page: paths, clock, menus and sound only
    Short,    // the help site's home page and photo-show pages: no image wrapping
    Full,     // every other page
};
PageConversion conversionOf(const QString &twinPath);

// The published copy's path: the twin's path without any editing marker.
QString publishedPathOf(const QString &twinPath);

// The published text of a page, or why it cannot be published.
struct Publication {
    QString text;   // empty when the page cannot be published
    QString reason; // what to tell the user when it cannot; empty when there is nothing to say
    bool published() const { return !text.isEmpty(); }
};

// twinPath decides the conversion; text is the page's HTML as the editing
// surface gives it (for an external page: the twin as stored). siteName is the
// open website's name. Nothing is shown but the progress.
Publication publishPage(const QString &twinPath, const QString &text, const QString &siteName,
                        ConvProgress *progress = nullptr);

} // namespace veld
