// One line of text on the screen, laid out glyph by glyph. Latin, Greek and
// Cyrillic text and the usual punctuation, without combining marks or
// controls, needs no shaping: its glyphs are its characters', side by side
// (the program's fonts do not kern). Most of what grids and charts draw is
// such text (numbers, dates, units, names), and shaping it is most of what
// drawing it costs. Printed and written pages keep Qt's full shaping. The
// width and the drawing go the same way, so measured text fits where it is
// drawn.
//
// A grid draws a thousand short texts a screen. On the window's thread a
// line of Latin characters is drawn straight from its font's glyphs, looked
// up once per font: no font is resolved, no text laid out, and a cell asks
// whether the glyphs stay inside it before it clips them (setting a clip
// costs more than drawing a short number). Every other line is drawn by
// Qt's text drawing, with the same pixels.
#pragma once

#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QVarLengthArray>

#include <QtGlobal>

#include <optional>

class QFont;
class QFontMetrics;
class QPainter;
class QPoint;
class QRect;
class QString;

namespace kalvix::ui {

// Whether the line's glyphs are its characters' side by side.
bool TextNeedsNoShaping(const QString& line);

// The width of the line as it is drawn with the metrics' font, in whole
// pixels.
int ScreenTextWidth(const QFontMetrics& metrics, const QString& line, bool printing);

class CScreenTextLine
{
public:
    // The line in the font as the painter's device draws it. Printing, or
    // text that needs shaping, goes Qt's whole way.
    CScreenTextLine(QPainter& painter, const QFont& font, const QString& line, bool printing);

    // The advance of the line.
    double Width() const;
    // Whether every pixel drawn for the line at the baseline lies inside the
    // area (in the painter's coordinates, without a transform that scales).
    // False where the glyphs are not known here: such text is clipped.
    bool StaysInside(const QPointF& baseline, const QRect& area) const;
    // Draws the line with the painter's pen, its baseline starting at the
    // point. The painter's font may be the line's afterwards.
    void Draw(const QPointF& baseline) const;

private:
    QPainter& m_painter;
    const QFont& m_font;
    const QString& m_line;
    bool m_printing;
    // Valid when the line is drawn from its glyphs: the font's glyphs, and
    // the line's with their pen positions from its start and their boxes.
    std::optional<QRawFont> m_raw;
    QVarLengthArray<quint32, 32> m_indexes;
    QVarLengthArray<QPointF, 32> m_positions;
    QVarLengthArray<QRectF, 32> m_ink;
    int m_spreadX = 0;
    int m_spreadY = 0;
    double m_width = 0.0;
};

} // namespace kalvix::ui
