#include "editor/page_publish.h"

#include "common/shared_state.h"
#include "common/text_pos.h"
#include "editor/conv_media.h"
#include "editor/conv_page.h"
#include "editor/conv_texts.h"
#include "editor/conversion_services.h"
#include "editor/page_save.h"
#include "editor/template_boxes.h"

namespace veld {

using namespace conv::texts;

namespace {

// The cascade menu of the website in place of its placeholder. A menu file that
// cannot be read throws FileError.
QString withMenu(const QString &text)
{
    const QString menu = Conv_MenuOrizzont(text, false);
    return menu.isEmpty() ? text : menu;
}

QString withClock(QString text)
{
    if (text.contains(kClockPlaceholder))
        text.replace(kClockPlaceholder, txtScriptOrologio);
    return text;
}

// An external web page keeps its backslashes, markers and images: only its
// install paths, clock, menu, sound and vertical-menu holder are converted.
QString externalPage(const QString &stored, const QString &siteName, ConvProgress *progress)
{
    QString t = withClock(txt::Replace(stored, Install_Root, QStringLiteral("..\\"), Qt::CaseInsensitive));
    if (t.contains(kMenuPicture))
        t = withMenu(t);
    if (t.contains(kAudioFolder))
        t = conv::convertAudio(t, siteName, progress);
    if (t.contains(kMenuHolderPicture))
        t = Menu_Holder_To_Div(t);
    return t;
}

// The help site's home page and photo-show pages: the clean-up, clock, menu
// and media; the images stay as the editor wrote them.
QString shortConversion(const QString &html, const QString &siteName, ConvProgress *progress)
{
    QString t = withClock(conv::cleanUp(html, conv::CleanUpSteps::Short));
    if (t.contains(kMenuPicture))
        t = withMenu(t);
    if (t.contains(kAudioFolder))
        t = conv::convertAudio(t, siteName, progress);
    if (t.contains(kVideoFolder))
        t = conv::convertVideo(t, siteName, progress);
    return t;
}

// The picture that stands for a block of the user's own HTML (or a cart
// button) in the editor stays a picture in Browse mode; its tip says where the
// block itself shows. Every copy for visitors puts the block in its place.
QString withBlockTips(const QString &text)
{
    static const QString tip = QStringLiteral(
        " title=\"Your own HTML: the release folder, the CD and the published website show it here\"");
    const QString key = QStringLiteral("name=html_ext");
    qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString out = text;
    qsizetype shift = 0;
    for (; at >= 0; at = text.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        const qsizetype img = text.lastIndexOf(QStringLiteral("<IMG"), at, Qt::CaseInsensitive);
        const qsizetype end = text.indexOf(u'>', at);
        if (img < 0 || end < 0 || text.lastIndexOf(u'>', at) > img)
            continue;
        const QString tag = text.mid(img, end - img);
        if ((!tag.contains(QStringLiteral("EXT_HTML")) && !tag.contains(QStringLiteral("cart.gif")))
            || tag.contains(QStringLiteral(" title="), Qt::CaseInsensitive))
            continue;
        out.insert(img + 4 + shift, tip);
        shift += tip.size();
    }
    return out;
}

template <typename Convert>
Publication attempt(Convert convert)
{
    try {
        return {withBlockTips(convert()), QString()};
    } catch (...) {
        return {QString(), conv::failureText()};
    }
}

} // namespace

PageConversion conversionOf(const QString &twinPath)
{
    if (twinPath.contains(QStringLiteral("_y_")))
        return PageConversion::External;
    if (twinPath.contains(QStringLiteral("_HELP\\\u00E7index.htm")) || twinPath.contains(QStringLiteral("\u00A7_2_")))
        return PageConversion::Short;
    return PageConversion::Full;
}

QString publishedPathOf(const QString &twinPath)
{
    QString published = twinPath;
    published.remove(u'\u00E7');
    published.remove(u'\u00A7');
    return published;
}

Publication publishPage(const QString &twinPath, const QString &text, const QString &siteName,
                        ConvProgress *progress)
{
    if (text.isEmpty())
        return {};
    // The media conversions show their progress; the bar goes when all is done.
    struct Finish {
        ConvProgress *progress;
        ~Finish() { conv::ProgressFeed(progress).finish(); }
    } finish{progress};
    switch (conversionOf(twinPath)) {
    case PageConversion::External:
        return attempt([&] { return externalPage(text, siteName, progress); });
    case PageConversion::Short: {
        // A failure starts the conversion once more from the unconverted text.
        const Publication first = attempt([&] { return shortConversion(text, siteName, progress); });
        if (first.published() || first.reason.isEmpty())
            return first;
        return attempt([&] { return shortConversion(text, siteName, progress); });
    }
    case PageConversion::Full:
        break;
    }
    finish.progress = nullptr; // the page conversion hides its own bar
    // The vertical menu's holder picture becomes its DIV before the pictures are
    // converted, which would otherwise drop its id.
    const QString page = text.contains(kMenuHolderPicture) ? Menu_Holder_To_Div(text) : text;
    return attempt([&] { return conv::convertPage(page, siteName, progress); });
}

} // namespace veld
