/*
 * Draws toolbar icons in code, so no image files are loaded here. A command id is first mapped to
 * a picture kind, and that kind selects the shapes to paint. ToolbarPicture prepares a transparent
 * pixmap and a painter scaled to a 16 by 16 grid, then hands the painter to the drawing helpers,
 * which use grid coordinates throughout. HasToolbarPicture uses the same mapping, so both entry
 * points agree on which commands have a picture.
 */
#include "kalvix/app/ui/toolbar_pictures.h"

#include "kalvix/app/menu_model.h"

#include <algorithm>

#include <QIcon>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The value none means that a command has no picture; it is never painted.
enum class EToolbarPicture { none, open, save, print, reset, download, process, graph, analysis, manuals, about };

// Commands may share a picture, as both open commands do. An id that is not listed falls through
// to none, so a new toolbar command needs a case here before it gets an icon.
EToolbarPicture PictureOf(UINT command)
{
    switch (command) {
    case ID_OPEN_RUN_FILES:
    case ID_OPEN_SURVEY_FILES:
        return EToolbarPicture::open;
    case ID_FILE_SAVE:
    case ID_SAVE_ALL_RUNS:
        return EToolbarPicture::save;
    case ID_FILE_PRINT_DIRECT:
        return EToolbarPicture::print;
    case ID_RESET_LOGGER:
        return EToolbarPicture::reset;
    case ID_DOWNLOAD_LOGGER:
        return EToolbarPicture::download;
    case ID_EDIT_PROCESS_FILE:
        return EToolbarPicture::process;
    case ID_GRAPH_TEMPERATURE:
        return EToolbarPicture::graph;
    case ID_STARTUP_WIZARDS:
        return EToolbarPicture::analysis;
    case 4654:
        return EToolbarPicture::manuals;
    case ID_APP_ABOUT:
        return EToolbarPicture::about;
    default:
        return EToolbarPicture::none;
    }
}

// A logger: a grey box with a red lead out of its right side.
void DrawLogger(QPainter& p)
{
    // Changes the painter's pen and brush without restoring them, so callers must set their own
    // pen before adding strokes.
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(1.5, 4.5, 9, 7), 1.5, 1.5);
    p.setPen(QPen(QColor(200, 30, 30), 1.2));
    p.drawLine(QPointF(10.5, 8), QPointF(14.5, 8));
}

// Draws on a 16 by 16 grid; the painter is scaled to the picture's size.
void DrawPicture(QPainter& p, EToolbarPicture picture)
{
    const QColor ink(40, 40, 40);
    switch (picture) {
    case EToolbarPicture::open:
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(6, 4), QPointF(7, 5.5), QPointF(14, 5.5), QPointF(14, 13),
                                 QPointF(1, 13)}));
        // The front flap is painted after the back and shares its bottom corners, so it covers the
        // lower part.
        p.setBrush(QColor(250, 225, 120));
        p.drawPolygon(QPolygonF({QPointF(3, 7.5), QPointF(15.5, 7.5), QPointF(14, 13), QPointF(1, 13)}));
        break;
    case EToolbarPicture::save:
        p.setPen(QPen(QColor(20, 40, 110), 1));
        p.setBrush(QColor(50, 90, 190));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        break;
    case EToolbarPicture::print:
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
        // Painted last so that the sheet coming out overlaps the printer body from y = 10 down.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10, 8, 4.5));
        break;
    case EToolbarPicture::reset:
        DrawLogger(p);
        p.setPen(QPen(QColor(20, 130, 40), 1.6));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This runs from 30 to 310 degrees, leaving an 80 degree gap on the right.
        p.drawArc(QRectF(3, 0.5, 6, 6), 30 * 16, 280 * 16);
        break;
    case EToolbarPicture::download:
        DrawLogger(p);
        p.setPen(QPen(QColor(20, 90, 190), 1.6));
        p.drawLine(QPointF(6, 12.5), QPointF(6, 15));
        p.drawLine(QPointF(4, 13.5), QPointF(6, 15.5));
        p.drawLine(QPointF(8, 13.5), QPointF(6, 15.5));
        break;
    case EToolbarPicture::process:
        // An oven: a long body with a conveyor and heat above it.
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(2.5, 5.5, 11, 6));
        p.setPen(QPen(QColor(220, 80, 20), 1.4));
        for (double x : {5.0, 8.0, 11.0})
            p.drawLine(QPointF(x, 1.5), QPointF(x, 4.5));
        p.setPen(QPen(ink, 1.4));
        p.drawLine(QPointF(0.5, 13.5), QPointF(15.5, 13.5));
        break;
    case EToolbarPicture::graph:
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
        p.setPen(QPen(QColor(210, 30, 30), 1.6));
        // y grows downwards, so going from 13 to 3 is a rise and ending at 8 is a fall.
        p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(6, 9), QPointF(9, 4), QPointF(12, 3), QPointF(15, 8)}));
        break;
    case EToolbarPicture::analysis:
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(120, 160, 220));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
        break;
    case EToolbarPicture::manuals:
        p.setPen(QPen(QColor(90, 20, 20), 1));
        p.setBrush(QColor(170, 40, 40));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(6, 5), QPointF(11, 5));
        p.drawLine(QPointF(6, 7.5), QPointF(11, 7.5));
        break;
    // The braces limit the scope of font; without them the jump to the next case label would cross
    // its initialization and not compile.
    case EToolbarPicture::about: {
        p.setPen(QPen(QColor(20, 60, 150), 1));
        p.setBrush(QColor(60, 120, 220));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont font = p.font();
        font.setBold(true);
        // The size is in grid units because the painter is scaled: in a 32 pixel icon the glyph is
        // 22 pixels high.
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case EToolbarPicture::none:
        break;
    }
}

}  // namespace

// Looks at the command only. ToolbarPicture can still return a null icon for it when the size is
// empty.
bool HasToolbarPicture(UINT command)
{
    return PictureOf(command) != EToolbarPicture::none;
}

QIcon ToolbarPicture(UINT command, const QSize& size)
{
    const EToolbarPicture picture = PictureOf(command);
    if (picture == EToolbarPicture::none || size.width() <= 0 || size.height() <= 0)
        return QIcon();
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, which keeps the picture square. For 32 by 24 the scale is
    // 1.5, the picture is 24 by 24 and the left margin is 4.
    const double scale = std::min(size.width(), size.height()) / 16.0;
    // Translating before scaling keeps the centring offset in pixels; in the other order it would
    // be multiplied by the scale.
    painter.translate((size.width() - 16.0 * scale) / 2.0, (size.height() - 16.0 * scale) / 2.0);
    painter.scale(scale, scale);
    DrawPicture(painter, picture);
    painter.end();
    return QIcon(pixmap);
}
