/*
 * Draws the program's toolbar and tree icons by hand on a 16-unit canvas, at 16 and 32 pixels.
 * Where the table names a theme icon, the desktop theme icon is preferred. appIcon builds each
 * icon on its first request, caches it by name, and answers the cached icon afterwards. An unknown
 * name is cached and answered as an empty QIcon. The helpers letter, lines, sheet, globe, arrow
 * and folder are shared by several table entries.
 */
#include "editor/app_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace veld {

namespace {

using Draw = void (*)(QPainter &);

// The shared palette: kInk draws outlines and text, and kPaper fills pages.
const QColor kInk(0x30, 0x38, 0x48);
const QColor kPaper(0xfc, 0xfc, 0xf8);
const QColor kBlue(0x2a, 0x6f, 0xc9);
const QColor kGreen(0x3c, 0x9a, 0x4a);
const QColor kRed(0xd0, 0x30, 0x30);
const QColor kGold(0xe8, 0xb0, 0x20);

// Draws one glyph centred in the whole 16×16 square, in a 13-pixel serif face and kInk.
void letter(QPainter &p, const QString &text, bool bold, bool italic)
{
    QFont f = p.font();
    // When this family is not installed, Qt's font matching substitutes another.
    f.setFamily(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

// Draws four rules 3 units apart, at y 3.5, 6.5, 9.5 and 12.5, with widths alternating long and
// short.
void lines(QPainter &p, Qt::Alignment align)
{
    p.setPen(QPen(kInk, 1.2));
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Left rules start at x 2, right ones end at x 14, and centred ones centre on x 8; a
        // right-aligned rule of width 6 runs from 8 to 14.
        const int x = align == Qt::AlignLeft ? 2 : align == Qt::AlignRight ? 14 - w : 8 - w / 2;
        p.drawLine(QPointF(x, 3.5 + 3 * i), QPointF(x + w, 3.5 + 3 * i));
    }
}

// Draws a page with a folded top-right corner: the outline runs across to the fold at x 10, down
// to y 5, then on to the bottom.
void sheet(QPainter &p)
{
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
    // These two strokes draw the fold's crease, down from the cut edge and then across.
    p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
}

// Draws a circle crossed by a narrower vertical ellipse and a horizontal line; used by both
// "pubblica" and "website".
void globe(QPainter &p)
{
    p.setPen(QPen(kBlue, 1.2));
    p.setBrush(QColor(0xd8, 0xe8, 0xfa));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

// Draws a box beside an arrow. When up, the box sits low (y 9.5) and the arrow tip reaches y 1.5;
// down mirrors both vertically.
void arrow(QPainter &p, bool up)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xc8, 0xd4, 0xe4));
    p.drawRect(QRectF(1.5, up ? 9.5 : 1.5, 9, 5));
    p.setBrush(kGreen);
    QPolygonF head;
    if (up)
        head << QPointF(11.5, 1.5) << QPointF(15, 6) << QPointF(13, 6) << QPointF(13, 11)
             << QPointF(10, 11) << QPointF(10, 6) << QPointF(8, 6);
    else
        head << QPointF(11.5, 14.5) << QPointF(15, 10) << QPointF(13, 10) << QPointF(13, 5)
             << QPointF(10, 5) << QPointF(10, 10) << QPointF(8, 10);
    p.drawPolygon(head);
}

void folder(QPainter &p, bool open)
{
    p.setPen(QPen(QColor(0x9a, 0x70, 0x10), 1));
    p.setBrush(kGold);
    QPolygonF back;
    back << QPointF(1.5, 3.5) << QPointF(6, 3.5) << QPointF(7.5, 5) << QPointF(14.5, 5)
         << QPointF(14.5, 13.5) << QPointF(1.5, 13.5);
    p.drawPolygon(back);
    if (open) {
        p.setBrush(QColor(0xf6, 0xd0, 0x60));
        QPolygonF front;
        front << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
        p.drawPolygon(front);
    }
}

// Maps each icon name to a theme icon name and a drawing; an empty theme name means the drawing is
// always used. The table is built once, on the first call.
const QHash<QString, std::pair<const char *, Draw>> &drawings()
{
    static const QHash<QString, std::pair<const char *, Draw>> table = {
        {QStringLiteral("Bold"), {"format-text-bold", [](QPainter &p) { letter(p, QStringLiteral("B"), true, false); }}},
        {QStringLiteral("Italic"), {"format-text-italic", [](QPainter &p) { letter(p, QStringLiteral("I"), false, true); }}},
        {QStringLiteral("Color"), {"format-text-color", [](QPainter &p) {
             // The "A" sits 2 units higher in a shorter box to leave room for the red bar at y 12.
             QFont f = p.font();
             f.setPixelSize(12);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kInk);
             p.drawText(QRect(0, -2, 16, 14), Qt::AlignCenter, QStringLiteral("A"));
             p.fillRect(QRect(2, 12, 12, 3), kRed);
         }}},
        {QStringLiteral("Numbers"), {"format-list-ordered", [](QPainter &p) {
             // Square markers at y 3 and 9 line up with the first and third rules.
             lines(p, Qt::AlignRight);
             p.fillRect(QRect(1, 3, 2, 2), kInk);
             p.fillRect(QRect(1, 9, 2, 2), kInk);
         }}},
        {QStringLiteral("Bullets"), {"format-list-unordered", [](QPainter &p) {
             // Round markers beside the first and third rules.
             lines(p, Qt::AlignRight);
             p.setBrush(kInk);
             p.drawEllipse(QRectF(0.5, 2.5, 2, 2));
             p.drawEllipse(QRectF(0.5, 8.5, 2, 2));
         }}},
        {QStringLiteral("Outdent"), {"format-indent-less", [](QPainter &p) { lines(p, Qt::AlignRight); }}},
        {QStringLiteral("Indent"), {"format-indent-more", [](QPainter &p) { lines(p, Qt::AlignRight); }}},
        {QStringLiteral("LeftJustify"), {"format-justify-left", [](QPainter &p) { lines(p, Qt::AlignLeft); }}},
        {QStringLiteral("Center"), {"format-justify-center", [](QPainter &p) { lines(p, Qt::AlignHCenter); }}},
        {QStringLiteral("RightJustify"), {"format-justify-right", [](QPainter &p) { lines(p, Qt::AlignRight); }}},
        {QStringLiteral("salva"), {"document-save", [](QPainter &p) {
             // Draws a blue rounded square with a pale rectangle on its top edge and a grey one on
             // its bottom edge.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(4.5, 1.5, 7, 5));
             p.setBrush(QColor(0xb0, 0xb8, 0xc4));
             p.drawRect(QRectF(4.5, 9.5, 7, 5));
         }}},
        {QStringLiteral("player"), {"media-optical", [](QPainter &p) {
             // Draws a disc with a small pale circle at its centre.
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(0xd0, 0xd8, 0xe8));
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(kPaper);
             p.drawEllipse(QRectF(6, 6, 4, 4));
         }}},
        {QStringLiteral("pubblica"), {"network-server", [](QPainter &p) { globe(p); }}},
        {QStringLiteral("sopra"), {"go-up", [](QPainter &p) { arrow(p, true); }}},
        {QStringLiteral("sotto"), {"go-down", [](QPainter &p) { arrow(p, false); }}},
        {QStringLiteral("rinomina"), {"edit-rename", [](QPainter &p) {
             // Draws the page with a red diagonal stroke across it.
             sheet(p);
             p.setPen(QPen(kRed, 2));
             p.drawLine(QPointF(6, 12), QPointF(12, 6));
         }}},
        {QStringLiteral("collegamento"), {"insert-link", [](QPainter &p) {
             // Two rounded rectangles, overlapping and 5 units apart, form the links.
             p.setPen(QPen(kBlue, 1.6));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(1.5, 5.5, 8, 5), 2.5, 2.5);
             p.drawRoundedRect(QRectF(6.5, 5.5, 8, 5), 2.5, 2.5);
         }}},
        {QStringLiteral("aggiungi"), {"document-new", [](QPainter &p) {
             // Draws the page with a green plus centred at (8.5, 10).
             sheet(p);
             p.setPen(QPen(kGreen, 2));
             p.drawLine(QPointF(8.5, 7), QPointF(8.5, 13));
             p.drawLine(QPointF(5.5, 10), QPointF(11.5, 10));
         }}},
        {QStringLiteral("immagine"), {"insert-image", [](QPainter &p) {
             // Draws a framed picture with a green hill shape and a gold circle at the upper
             // right.
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(0xd8, 0xec, 0xff));
             p.drawRect(QRectF(1.5, 2.5, 13, 11));
             // With NoPen, the hill and the circle fill without outlines.
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF{QPointF(2, 13), QPointF(7, 7), QPointF(10, 10), QPointF(12, 8), QPointF(14, 13)});
             p.setBrush(kGold);
             p.drawEllipse(QRectF(10, 4, 3, 3));
         }}},
        {QStringLiteral("slide"), {"x-office-presentation", [](QPainter &p) {
             // Draws a back slide, raised and to the right, behind a front slide that holds a
             // green triangle.
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(0xc8, 0xd4, 0xe4));
             p.drawRect(QRectF(4.5, 1.5, 10, 8));
             p.setBrush(QColor(0xd8, 0xec, 0xff));
             p.drawRect(QRectF(1.5, 5.5, 10, 9));
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF{QPointF(2, 14), QPointF(5.5, 9), QPointF(9, 14)});
         }}},
        {QStringLiteral("testo"), {"insert-text", [](QPainter &p) {
             // Draws a dashed frame around a bold "T".
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.setBrush(kPaper);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             letter(p, QStringLiteral("T"), true, false);
         }}},
        {QStringLiteral("motore"), {"system-search", [](QPainter &p) {
             // Draws a lens circle and a thick, round-capped handle reaching the bottom-right
             // corner.
             p.setPen(QPen(kInk, 1.6));
             p.setBrush(QColor(0xd8, 0xec, 0xff));
             p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
             p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
         }}},
        {QStringLiteral("email"), {"mail-message-new", [](QPainter &p) {
             // Draws an envelope: a rectangle with a V from its top corners down to (8, 9).
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(1.5, 3.5, 13, 9));
             p.drawPolyline(QPolygonF{QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)});
         }}},
        {QStringLiteral("menu"), {"view-list-tree", [](QPainter &p) {
             // Draws a blue bar across the top, above a sheet with three rules.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRect(QRectF(1.5, 1.5, 13, 3));
             p.setBrush(kPaper);
             p.drawRect(QRectF(4.5, 4.5, 10, 10));
             p.setPen(QPen(kInk, 1.2));
             for (int y : {7, 10, 13})
                 p.drawLine(QPointF(6, y), QPointF(13, y));
         }}},
        {QStringLiteral("website"), {"", [](QPainter &p) { globe(p); }}},
        {QStringLiteral("page"), {"", [](QPainter &p) {
             // Draws the page with three grey text rules.
             sheet(p);
             p.setPen(QPen(QColor(0x90, 0x98, 0xa8), 1));
             for (int y : {7, 9, 11})
                 p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
         }}},
        {QStringLiteral("folder"), {"", [](QPainter &p) { folder(p, false); }}},
        {QStringLiteral("folder-open"), {"", [](QPainter &p) { folder(p, true); }}},
    };
    return table;
}

// Draws the same picture at scale 1 and scale 2, into 16- and 32-pixel pixmaps; QIcon picks the
// one that best fits the requested size.
QIcon drawn(Draw draw)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(16 * scale, 16 * scale);
        // The transparent fill means only the drawn shapes show.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling keeps every drawing in 16-unit coordinates at both sizes.
        p.scale(scale, scale);
        draw(p);
        // The painter ends before the pixmap is added, so the pixmap is complete.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

const QIcon &appIcon(const QString &name)
{
    // Icons are cached by name for the program's life; later calls answer the cached icon.
    static QHash<QString, QIcon> made;
    const auto found = made.constFind(name);
    if (found != made.constEnd())
        return *found;
    QIcon icon;
    const auto entry = drawings().constFind(name);
    if (entry != drawings().constEnd()) {
        const char *theme = entry->first;
        const QIcon own = drawn(entry->second);
        // With a theme name, QIcon::fromTheme answers the theme icon when the desktop theme has
        // one, and the drawn icon otherwise.
        icon = *theme ? QIcon::fromTheme(QString::fromLatin1(theme), own) : own;
    }
    // Unknown names are cached too, as empty icons, so the table is searched only once per name.
    return *made.insert(name, icon);
}

} // namespace veld
