#include "editor/conv_media.h"

#include "common/text_pos.h"
#include "editor/conv_engine.h"
#include "editor/conv_texts.h"
#include "editor/template_boxes.h"
#include "platform/files/install_root.h"
#include "platform/ui/ui_services.h"

#include <array>
#include <optional>
#include <vector>

namespace veld {

using conv::ConvError;
using namespace conv::texts;
using txt::InStr;
using txt::Mid;

namespace {

const QString Q = QStringLiteral("\"");

const QStringList &videoExtensions()
{
    static const QStringList list{
        QStringLiteral("mov"), QStringLiteral("mpeg"), QStringLiteral("avi"), QStringLiteral("mpg"),
        QStringLiteral("wmv"), QStringLiteral("wma"), QStringLiteral("wmd"), QStringLiteral("wm"),
        QStringLiteral("asf"), QStringLiteral("m1v"), QStringLiteral("mp2"), QStringLiteral("mpa"),
        QStringLiteral("mpe"), QStringLiteral("m4v"), QStringLiteral("webm"), QStringLiteral("ogv"),
        QStringLiteral("mp4")};
    return list;
}

const QStringList &audioExtensions()
{
    static const QStringList list{
        QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("snd"), QStringLiteral("au"),
        QStringLiteral("aifc"), QStringLiteral("aiff"), QStringLiteral("aif"), QStringLiteral("wma"),
        QStringLiteral("midi"), QStringLiteral("mid"), QStringLiteral("rmi"), QStringLiteral("ogg"),
        QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("flac")};
    return list;
}

enum class Kind { Flash, Video, Audio };

struct Entry {
    int start; // the "<img"
    int end;   // its ">"
    int hit;
};

QString searchString(Kind kind)
{
    switch (kind) {
    case Kind::Flash:
        return QStringLiteral("media/video/160x160");
    case Kind::Video:
        return QStringLiteral("media/video/");
    case Kind::Audio:
        break;
    }
    return QStringLiteral("media/audio/");
}

// Finds the placeholders of a kind, in text order.
std::vector<Entry> scan(const QString &t, Kind kind, conv::ProgressFeed &feed)
{
    const QString s = searchString(kind);
    feed.panels(QStringLiteral("Wait..."), QStringLiteral("Process..."),
                kind == Kind::Audio ? QStringLiteral("Audio...") : QStringLiteral("Video..."));
    feed.range(1, int(t.size() - s.size()) + 2);

    const conv::Occurrences hits(t, s, Qt::CaseInsensitive);
    const conv::Occurrences images(t, QStringLiteral("<img"), Qt::CaseInsensitive);
    std::vector<conv::Occurrences> sizes;
    if (kind == Kind::Flash)
        sizes.emplace_back(t, QStringLiteral("160x160"), Qt::CaseSensitive);
    if (kind == Kind::Video)
        for (const char *size : {"640x480", "320x240", "100x100"})
            sizes.emplace_back(t, QString::fromLatin1(size), Qt::CaseSensitive);
    std::optional<conv::Occurrences> flashObjects;
    if (kind == Kind::Video)
        flashObjects.emplace(t, kFlashCabinetHost, Qt::CaseSensitive);
    conv::ForwardFinder tagEnd(t, QStringLiteral(">"), Qt::CaseSensitive);

    std::vector<Entry> entries;
    const int last = int(t.size() - s.size());
    int x = 1;
    while (x <= last) {
        feed.value(x);
        const int p = hits.firstAtOrAfter(x);
        if (p == 0)
            break;
        const int start = images.lastBefore(p);
        // The head runs from the "<img" through p + 18, where the size stands
        // in a video picture's name.
        const int headEnd = p + 18;
        bool placeholder = start != 0;
        if (placeholder && kind != Kind::Audio) {
            bool sized = false;
            for (const conv::Occurrences &o : sizes)
                sized = sized || o.anyWithin(start, headEnd - 6);
            placeholder = sized;
        }
        if (placeholder && flashObjects)
            placeholder = !flashObjects->anyWithin(start, headEnd - int(kFlashCabinetHost.size()) + 1);
        if (!placeholder) {
            x = p + 1;
            continue;
        }
        const int end = tagEnd.find(p);
        if (end == 0)
            throw ConvError(kEmbedNotClosed);
        if (entries.size() == 100)
            throw ConvError(kTooManyMedia);
        entries.push_back({start, end, p});
        x = end + 1;
    }
    return entries;
}

// Width or height as an attribute from a piece of markup: "WIDTH: 292px" gives
// WIDTH="292", "width=292" gives width="292"; empty when it cannot be read.
QString flashSize(const QString &span, std::initializer_list<const char16_t *> keys)
{
    const conv::SizePiece at = conv::findSizePiece(span, keys);
    if (at.start == 0 || at.end == 0)
        return {};
    const QString piece = Mid(span, at.start, at.end - at.start);
    qsizetype sep = piece.indexOf(u':');
    if (sep < 0)
        sep = piece.indexOf(u'=');
    QString value = txt::Trim(piece.mid(sep + 1));
    value.remove(u'>');
    return piece.left(sep) + u'=' + Q + value + Q;
}

// autoplay, controller and loop from the digits after "name=S".
std::array<QString, 3> playerFlags(const QString &m)
{
    std::array<QString, 3> flags{QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")};
    const int k = InStr(m, QStringLiteral("name=S"));
    if (k == 0)
        return flags;
    for (int i = 0; i < 3; ++i) {
        const int at = k + 5 + i; // 0-based index of the i-th digit
        if (at < m.size() && m.at(at) == u'1')
            flags[size_t(i)] = QStringLiteral("true");
    }
    return flags;
}

bool holdsSize(const QString &m)
{
    const QString upper = m.toUpper();
    return upper.contains(QStringLiteral("WIDTH")) || upper.contains(QStringLiteral("HEIGHT"));
}

// Markup of one Flash placeholder; nullopt stops the whole conversion.
std::optional<QString> flashMarkup(const QString &t, const QString &old, int hit,
                                   const conv::Occurrences &spans)
{
    const int spanStart = spans.lastBefore(hit);
    QString span;
    if (spanStart != 0) {
        const int spanEnd = InStr(spanStart, t, QStringLiteral("</SPAN>"), Qt::CaseInsensitive);
        span = spanEnd ? Mid(t, spanStart, spanEnd - spanStart) : Mid(t, spanStart);
    }
    QString height;
    QString width;
    if (span.contains(QStringLiteral("160x160"))) {
        width = flashSize(span, {u"WIDTH=", u"WIDTH:", u"width:", u"width="});
        height = flashSize(span, {u"HEIGHT=", u"HEIGHT:", u"height:", u"height="});
    }
    QString tag = old;
    tag.replace(QStringLiteral("<IMG"), QStringLiteral("<EMBED"));
    if (!tag.contains(QStringLiteral("<EMBED")))
        return std::nullopt;
    tag.remove(u'>');
    QString m = TAG_FLASH;
    m.replace(QStringLiteral("<EMBED "), tag);
    const QString classid = QStringLiteral("classid=");
    const QString player = QStringLiteral("getflashplayer\"");
    if (!height.isEmpty() && !width.isEmpty()) {
        m.replace(classid, height + u' ' + width + u' ' + classid);
        m.replace(player, player + u' ' + height + u' ' + width);
    } else if (!height.isEmpty()) {
        m.replace(classid, height + u' ' + classid);
    } else if (!width.isEmpty()) {
        m.replace(classid, width + u' ' + classid);
    }
    QString address = old;
    address.remove(QStringLiteral("<IMG src=\""));
    const qsizetype quote = address.indexOf(u'"');
    if (quote >= 0)
        address.truncate(quote);
    m.replace(Vantomar_System + QStringLiteral("media\\video\\flash.jpg"), address);
    if (m.contains(QStringLiteral("160flash"))) {
        m.replace(QStringLiteral(".jpg"), QStringLiteral(".swf"));
        m.remove(QStringLiteral("160x160flash"));
    }
    return m;
}

// The media file a placeholder picture stands for: "320x240webmclip.jpg"
// gives "clip.webm"; "" when its type word is none of the list.
QString mediaFileOf(const QString &picture, const QStringList &extensions)
{
    const qsizetype x = picture.indexOf(u'x');
    if (x <= 0 || x + 4 > picture.size())
        return {};
    // The size picture's name: digits, "x", three digits.
    qsizetype at = x + 1;
    while (at < picture.size() && picture.at(at).isDigit() && at < x + 4)
        ++at;
    if (at != x + 4)
        return {};
    const QString rest = picture.mid(at);
    for (const QString &ext : extensions) {
        if (rest.startsWith(ext) && rest.endsWith(QStringLiteral(".jpg")) && rest.size() > ext.size() + 4)
            return rest.mid(ext.size(), rest.size() - ext.size() - 3) + ext;
    }
    return {};
}

// The player of a film or sound as today's browsers show it: the element with
// its controls, so a visitor can always start and stop it, playing by itself
// only when "Start Automatically" was ticked. Its address is relative to the
// page, which stands in the website folder beside media\video and media\audio,
// so Browse mode, the player and every copy find the file. A placeholder that
// names no file of a kind the list knows stays the picture it is; nullopt for
// one that is no IMG tag.
std::optional<QString> playerMarkup(const QString &old, Kind kind)
{
    const QString tag = kind == Kind::Video ? QStringLiteral("VIDEO") : QStringLiteral("AUDIO");
    const QString folder = kind == Kind::Video ? QStringLiteral("media/video/") : QStringLiteral("media/audio/");
    const QString src = QStringLiteral("src=\"");
    const int srcAt = InStr(old, src, Qt::CaseInsensitive);
    const int srcEnd = srcAt ? InStr(srcAt + int(src.size()), old, Q) : 0;
    if (!old.startsWith(QStringLiteral("<IMG")) || srcEnd == 0)
        return std::nullopt;
    const QString address = Mid(old, srcAt + int(src.size()), srcEnd - srcAt - int(src.size()));
    const QString picture = address.mid(qMax(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\')) + 1);
    const QString file = mediaFileOf(picture, kind == Kind::Video ? videoExtensions() : audioExtensions());
    if (file.isEmpty())
        return old;
    // The placeholder's other attributes (its own style, name=S..., sizes) stay.
    const QString before = Mid(old, 5, srcAt - 5).trimmed();
    QString after = Mid(old, srcEnd + 1);
    after.chop(1);
    after = after.trimmed();
    QString m = u'<' + tag + u' ';
    if (!before.isEmpty())
        m += before + u' ';
    m += QStringLiteral("src=\"") + folder + file + u'"';
    if (!after.isEmpty())
        m += u' ' + after;
    const auto flags = playerFlags(old);
    if (kind == Kind::Video && !holdsSize(old))
        m += QStringLiteral(" width=320 height=240");
    m += QStringLiteral(" controls");
    if (flags[0] == QStringLiteral("true"))
        m += QStringLiteral(" autoplay");
    if (flags[2] == QStringLiteral("true"))
        m += QStringLiteral(" loop");
    return m + QStringLiteral("></") + tag + u'>';
}

QString convertMedia(const QString &t, Kind kind, const QString &titolo, ConvProgress *progress)
{
    conv::ProgressFeed feed(progress);
    const std::vector<Entry> entries = scan(t, kind, feed);
    if (entries.empty())
        return t;
    const conv::Occurrences hits(t, searchString(kind), Qt::CaseInsensitive);
    const conv::Occurrences spans(kind == Kind::Flash ? t : QString(), QStringLiteral("<SPAN "),
                                  Qt::CaseInsensitive);
    QList<QPair<QString, QString>> pairs;
    for (size_t j = 0; j < entries.size(); ++j) {
        const Entry &e = entries[j];
        const QString old = Mid(t, e.start, e.end - e.start + 1);
        std::optional<QString> markup;
        switch (kind) {
        case Kind::Flash:
            markup = flashMarkup(t, old, hits.nth(int(j) + 1), spans);
            break;
        case Kind::Video:
            markup = playerMarkup(old, kind);
            break;
        case Kind::Audio:
            // A sound placeholder that is no IMG stays as it is; the others go on.
            markup = playerMarkup(old, kind).value_or(old);
            break;
        }
        if (!markup)
            return t; // a placeholder that is no IMG: nothing of this kind is converted
        pairs.append({old, *markup});
    }
    return conv::replaceInTurn(t, pairs, QStringLiteral("<img"));
}

// A failure is shown and gives an empty text.
QString reported(const QString &t, Kind kind, const QString &titolo, ConvProgress *progress)
{
    try {
        return convertMedia(t, kind, titolo, progress);
    } catch (const ConvError &e) {
        MsgBox(e.message(), mb::OKOnly);
        return {};
    }
}

} // namespace

QString Conv_Flash(const QString &testoConv, ConvProgress *progress)
{
    return reported(testoConv, Kind::Flash, QString(), progress);
}

QString Conv_Mov(const QString &testoConv, const QString &titolo, ConvProgress *progress)
{
    return reported(testoConv, Kind::Video, titolo, progress);
}

QString Conv_Audio(const QString &testoConv, const QString &titolo, ConvProgress *progress)
{
    return reported(testoConv, Kind::Audio, titolo, progress);
}

QString conv::convertFlash(const QString &text, ConvProgress *progress)
{
    return convertMedia(text, Kind::Flash, QString(), progress);
}

QString conv::convertVideo(const QString &text, const QString &titolo, ConvProgress *progress)
{
    return convertMedia(text, Kind::Video, titolo, progress);
}

QString conv::convertAudio(const QString &text, const QString &titolo, ConvProgress *progress)
{
    return convertMedia(text, Kind::Audio, titolo, progress);
}

} // namespace veld
