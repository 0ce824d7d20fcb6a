#pragma once

#include "editor/conv_progress.h"

#include <QString>

namespace veld {

// The players of the published copy. Each takes the published text (the main
// window's Testo_Conv), turns the media placeholder pictures of its kind into
// player markup and returns the converted text: the text unchanged when it
// holds no placeholder of the kind, an empty text after a failure message.

// Flash placeholders (160x160flash<base>jpg under media/video/) become an
// OBJECT with a nested EMBED, sized from the SPAN that wraps the placeholder.
QString Conv_Flash(const QString &testoConv, ConvProgress *progress = nullptr);
// Video placeholders become a VIDEO element naming media/video/<file>, sound
// placeholders an AUDIO element naming media/audio/<file>, each with its
// controls. titolo (the open website's name) is not needed by either.
QString Conv_Mov(const QString &testoConv, const QString &titolo, ConvProgress *progress = nullptr);
QString Conv_Audio(const QString &testoConv, const QString &titolo, ConvProgress *progress = nullptr);

namespace conv {
// The same conversions without a message box: a failure throws ConvError.
QString convertFlash(const QString &text, ConvProgress *progress);
QString convertVideo(const QString &text, const QString &titolo, ConvProgress *progress);
QString convertAudio(const QString &text, const QString &titolo, ConvProgress *progress);
} // namespace conv

} // namespace veld
