// Draws the pictures of the install tree that are ours: the editor's icon and
// the graphics library (backgrounds, active buttons, cascade-menu buttons).
// Run once at authoring time; the small files it writes are committed.
//   g++ -std=c++20 -fPIC scripts/draw-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw-pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw-pictures data
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The output folder; main sets it before any drawing, and save puts every relative path under it.
QString g_data;

// With a null format, Qt picks the format from the file's suffix; quality -1 leaves Qt's default.
// Missing folders are made first.
void save(const QImage &image, const QString &relative, int quality = -1)
{
    const QString path = g_data + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, nullptr, quality))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    // ARGB32 so a transparent fill is possible; backgrounds are converted to RGB32 before saving,
    // which drops alpha.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

void icon()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x3a, 0x7f, 0xd9));
    g.setColorAt(1, QColor(0x1f, 0x4e, 0x79));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // A rounded square inset 2 pixels on each side of the 64-pixel canvas.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // A V symmetric about x = 32: arms start at 14–26 and 38–50 at the top, the notch at (32, 38),
    // the foot from 27 to 37 at y = 50.
    QPainterPath v;
    v.moveTo(14, 14);
    v.lineTo(26, 14);
    v.lineTo(32, 38);
    v.lineTo(38, 14);
    v.lineTo(50, 14);
    v.lineTo(37, 50);
    v.lineTo(27, 50);
    v.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(v);
    p.end();
    save(image, QStringLiteral("Vantomar/Vantomar_Tools/vant.png"));
}

void backgrounds()
{
    const QString dir = QStringLiteral("Vantomar Graphic/BACKGROUNDS/");
    {
        // A sky, top to bottom: a page background that repeats across.
        QImage image = canvas(16, 600);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, 600);
        g.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
        g.setColorAt(1, QColor(0xf4, 0xf9, 0xff));
        p.fillRect(image.rect(), g);
        p.end();
        save(image.convertToFormat(QImage::Format_RGB32), dir + QStringLiteral("sky.jpg"), 85);
    }
    {
        // Squared paper.
        QImage image = canvas(40, 40, QColor(0xfd, 0xfb, 0xf3));
        QPainter p(&image);
        p.setPen(QColor(0xcf, 0xdd, 0xee));
        // One line on the last row and one on the last column, so repeated 40-pixel tiles draw one
        // grid line every 40 pixels.
        p.drawLine(0, 39, 39, 39);
        p.drawLine(39, 0, 39, 39);
        p.end();
        save(image.convertToFormat(QImage::Format_RGB32), dir + QStringLiteral("squared-paper.png"));
    }
    {
        // Sand: soft noise from a fixed seed.
        QImage image = canvas(64, 64);
        // A fixed seed and a linear congruential step, so every run writes the same pixels.
        quint32 seed = 12345;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                seed = seed * 1103515245u + 12345u;
                // d runs from 0 to 17 and darkens all three channels alike: d = 17 gives 0xdd,
                // 0xcf, 0xaf.
                const int d = int((seed >> 16) % 18);
                image.setPixelColor(x, y, QColor(0xee - d, 0xe0 - d, 0xc0 - d));
            }
        save(image.convertToFormat(QImage::Format_RGB32), dir + QStringLiteral("sand.jpg"), 80);
    }
    {
        // Green stripes across.
        QImage image = canvas(32, 32, QColor(0xf0, 0xf7, 0xee));
        QPainter p(&image);
        // Two 8-pixel bands at 0 and 16 in a 32-pixel tile give a stripe every 16 pixels once the
        // tile repeats.
        p.fillRect(QRect(0, 0, 32, 8), QColor(0xdc, 0xee, 0xd6));
        p.fillRect(QRect(0, 16, 32, 8), QColor(0xdc, 0xee, 0xd6));
        p.end();
        save(image.convertToFormat(QImage::Format_RGB32), dir + QStringLiteral("green-stripes.png"));
    }
}

// A button face: rounded, with a gradient; lit is the face under the pointer.
QImage button(int w, int h, QColor base, bool lit, const QString &text, qreal radius)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Lit runs from much lighter to the base colour; unlit runs from slightly lighter to darker,
    // so the lit face reads brighter overall.
    const QColor top = lit ? base.lighter(150) : base.lighter(115);
    const QColor bottom = lit ? base : base.darker(130);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(base.darker(170), 1));
    // The half-pixel offset puts the 1-pixel outline on pixel centres, so it is drawn sharp within
    // the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    if (!text.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // Text is two fifths of the height: 12 pixels on a 32-pixel button.
        f.setPixelSize(h * 2 / 5);
        p.setFont(f);
        p.setPen(lit ? QColor(0xff, 0xf6, 0xc0) : Qt::white);
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    }
    p.end();
    return image;
}

void activeButtons()
{
    const QString dir = QStringLiteral("Vantomar Graphic/ACTIVE BUTTONS/");
    struct Face {
        const char *name;
        const char *text;
        QColor colour;
    };
    const Face faces[] = {
        {"home", "Home", QColor(0x2a, 0x6f, 0xc9)},
        {"next", "Next \u25B6", QColor(0x3c, 0x9a, 0x4a)},
        {"back", "\u25C0 Back", QColor(0x3c, 0x9a, 0x4a)},
        {"contact", "Contact", QColor(0xc0, 0x50, 0x30)},
    };
    for (const Face &f : faces) {
        const QString text = QString::fromUtf8(f.text);
        // Each face gives two files: name.png and name_on.png for the lit one.
        save(button(110, 32, f.colour, false, text, 8), dir + QString::fromLatin1(f.name) + QStringLiteral(".png"));
        save(button(110, 32, f.colour, true, text, 8), dir + QString::fromLatin1(f.name) + QStringLiteral("_on.png"));
    }
}

void menuButtons()
{
    const QString dir = QStringLiteral("Vantomar Graphic/CASCADE MENU BUTTONS/");
    const struct {
        const char *name;
        QColor colour;
    } bars[] = {{"blue", QColor(0x2a, 0x6f, 0xc9)}, {"grey", QColor(0x70, 0x78, 0x84)}, {"red", QColor(0xb8, 0x30, 0x30)}};
    for (const auto &b : bars) {
        // Menu bars get an empty text, so button draws no label on them.
        save(button(140, 24, b.colour, false, {}, 3), dir + QString::fromLatin1(b.name) + QStringLiteral(".png"));
        save(button(140, 24, b.colour, true, {}, 3), dir + QString::fromLatin1(b.name) + QStringLiteral("_on.png"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw-pictures DATA_FOLDER\n");
        return 2;
    }
    // The folder argument is read in the local 8-bit encoding.
    g_data = QString::fromLocal8Bit(argv[1]);
    icon();
    backgrounds();
    activeButtons();
    menuButtons();
    return 0;
}
