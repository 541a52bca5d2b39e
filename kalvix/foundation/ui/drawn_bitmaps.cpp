#include "kalvix/foundation/ui/drawn_bitmaps.h"

#include "kalvix/foundation/code_texts.h"

#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kalvix::ui {

namespace drawn_bitmaps_local {

// What a picture is painted on: the button face, or the key colour its
// user maps to its own background (drawn without smoothing, so that every
// background pixel keeps the key exactly).
enum class EDrawnGround { Face, KeyRed, KeyCyan, White, KeyGrey };

struct SDrawnBitmapEntry {
    UINT id;
    EDrawnSymbol symbol;
    int width, height; // pixels
    bool pressed;      // the latched bitmap of a button's pair
    EDrawnGround ground;
};

// Button pictures are 26 pixels square (the page buttons are 35 high with
// a frame), icons 16. The receiver picture fills a receiver's window above
// its cable (73 wide, the cable at y 79 of a picture drawn from y 5); the
// offline mark sits on its body where the signal bar would be.
constexpr SDrawnBitmapEntry kDrawnBitmapTable[] = {
    {24062, EDrawnSymbol::Orientation, 26, 26, false, EDrawnGround::Face},
    {24069, EDrawnSymbol::Orientation, 26, 26, true, EDrawnGround::Face},
    {24066, EDrawnSymbol::SortByNumber, 26, 26, false, EDrawnGround::Face},
    {24072, EDrawnSymbol::SortByNumber, 26, 26, true, EDrawnGround::Face},
    {24067, EDrawnSymbol::SortByRun, 26, 26, false, EDrawnGround::Face},
    {24074, EDrawnSymbol::SortByRun, 26, 26, true, EDrawnGround::Face},
    {24070, EDrawnSymbol::Gear, 26, 26, false, EDrawnGround::Face},
    {24068, EDrawnSymbol::Gear, 26, 26, true, EDrawnGround::Face},
    {24075, EDrawnSymbol::Tag, 26, 26, false, EDrawnGround::Face},
    {24076, EDrawnSymbol::Tag, 26, 26, true, EDrawnGround::Face},
    {24078, EDrawnSymbol::Note, 16, 16, false, EDrawnGround::Face},
    {24080, EDrawnSymbol::Warning, 16, 16, false, EDrawnGround::Face},
    {24105, EDrawnSymbol::Chart, 32, 32, false, EDrawnGround::Face},
    {24106, EDrawnSymbol::CureWindows, 32, 32, false, EDrawnGround::Face},
    {24151, EDrawnSymbol::DisabledProbesHidden, 26, 26, false, EDrawnGround::Face},
    {24152, EDrawnSymbol::DisabledProbesHidden, 26, 26, true, EDrawnGround::Face},
    {24153, EDrawnSymbol::DisabledProbesShown, 26, 26, false, EDrawnGround::Face},
    {24154, EDrawnSymbol::DisabledProbesShown, 26, 26, true, EDrawnGround::Face},
    {24155, EDrawnSymbol::Wave, 23, 23, false, EDrawnGround::Face},
    // The prediction selection panel's buttons, each with the picture it
    // shows while the mouse is over it.
    {1876, EDrawnSymbol::KeepCopy, 26, 26, false, EDrawnGround::Face},
    {1879, EDrawnSymbol::KeepCopy, 26, 26, true, EDrawnGround::Face},
    {1873, EDrawnSymbol::Tick, 26, 26, false, EDrawnGround::Face},
    {1874, EDrawnSymbol::Tick, 26, 26, true, EDrawnGround::Face},
    {1882, EDrawnSymbol::Delete, 26, 26, false, EDrawnGround::Face},
    {1881, EDrawnSymbol::Delete, 26, 26, true, EDrawnGround::Face},
    {679, EDrawnSymbol::Save, 26, 26, false, EDrawnGround::Face},
    {1891, EDrawnSymbol::Save, 26, 26, true, EDrawnGround::Face},
    // The radio receivers' strip: scroll buttons (normal, pressed), the
    // offline mark and the receiver itself.
    {24235, EDrawnSymbol::ScrollRight, 16, 16, true, EDrawnGround::KeyCyan},
    {24236, EDrawnSymbol::ScrollRight, 16, 16, false, EDrawnGround::KeyCyan},
    {24237, EDrawnSymbol::ScrollLeft, 16, 16, false, EDrawnGround::KeyCyan},
    {24238, EDrawnSymbol::ScrollLeft, 16, 16, true, EDrawnGround::KeyCyan},
    {24239, EDrawnSymbol::ReceiverOffline, 30, 30, false, EDrawnGround::Face},
    {24240, EDrawnSymbol::Receiver, 60, 74, false, EDrawnGround::KeyRed},
    // The arrow of a button's drop-down part.
    {24245, EDrawnSymbol::DropDownArrow, 9, 6, false, EDrawnGround::Face},
    // The logger-ready page's logger, the report beside a survey's closing
    // step and on the survey report wizard's first pages, and the note
    // beside a hint.
    {3077, EDrawnSymbol::Logger, 40, 40, false, EDrawnGround::Face},
    {3093, EDrawnSymbol::Report, 32, 32, false, EDrawnGround::Face},
    {3072, EDrawnSymbol::Report, 32, 32, false, EDrawnGround::Face},
    {2458, EDrawnSymbol::Note, 32, 32, false, EDrawnGround::Face},
    // The communications strip: the computer on its left (clear of the band
    // that starts at x 94, within the strip's 89 pixels from 37 above its
    // middle) and the loggers on its right, one per family.
    {4648, EDrawnSymbol::Computer, 88, 74, false, EDrawnGround::Face},
    {4649, EDrawnSymbol::StripLogger, 62, 28, false, EDrawnGround::Face},
    {4650, EDrawnSymbol::StripLogger, 56, 32, false, EDrawnGround::Face},
    {4651, EDrawnSymbol::StripLogger, 66, 24, false, EDrawnGround::Face},
    // The probe map pages' picture buttons: turn the picture, remove it.
    {554, EDrawnSymbol::PictureTurn, 26, 26, false, EDrawnGround::Face},
    {1580, EDrawnSymbol::PictureRemove, 26, 26, false, EDrawnGround::Face},
    // The live radio tool's clock beside its time, and the tick of the
    // logger panels' data-received button (14 high with its frame).
    {3183, EDrawnSymbol::Clock, 16, 16, false, EDrawnGround::Face},
    {3248, EDrawnSymbol::Tick, 10, 10, false, EDrawnGround::Face},
    // The telemetry page's Bluetooth rune and the probe page's interface
    // board.
    {3446, EDrawnSymbol::Bluetooth, 16, 16, false, EDrawnGround::Face},
    {3373, EDrawnSymbol::InterfaceBoard, 32, 24, false, EDrawnGround::Face},
    // The reflow survey board, on white as it is printed (the legend's
    // picture is 160 wide and 181 high).
    {24053, EDrawnSymbol::SurveyBoard, 160, 181, false, EDrawnGround::White},
    // The message box's icons, on the white of its message panel.
    {24272, EDrawnSymbol::Stop, 32, 32, false, EDrawnGround::White},
    {24268, EDrawnSymbol::Question, 32, 32, false, EDrawnGround::White},
    {24269, EDrawnSymbol::Warning, 32, 32, false, EDrawnGround::White},
    {24267, EDrawnSymbol::Information, 32, 32, false, EDrawnGround::White},
    {24271, EDrawnSymbol::Assistant, 80, 120, false, EDrawnGround::KeyGrey},
    // The reset screen's notes: the warning beside the battery's and the
    // probes' notes, the information beside the live readings' note.
    {1579, EDrawnSymbol::Warning, 16, 16, false, EDrawnGround::Face},
    {3437, EDrawnSymbol::Information, 16, 16, false, EDrawnGround::Face},
    // The reset screen's model pictures (kDrawnModels gives each its
    // logger type and sockets).
    {1588, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {4635, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3225, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3235, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3295, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3234, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3219, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3223, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
    {3297, EDrawnSymbol::ModelLogger, 120, 64, false, EDrawnGround::Face},
};

// The logger type each model picture names and the probe sockets on its case.
struct SDrawnModel {
    UINT id;
    int loggerType;
    int sockets;
};
constexpr SDrawnModel kDrawnModels[] = {
    {1588, 9, 6},  {4635, 14, 8}, {3225, 16, 8}, {3235, 17, 6}, {3295, 18, 10},
    {3234, 20, 6}, {3219, 21, 12}, {3223, 25, 6}, {3297, 26, 6},
};

const SDrawnBitmapEntry* FindDrawnBitmap(UINT id)
{
    for (const SDrawnBitmapEntry& entry : kDrawnBitmapTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

QColor DrawnFaceColour()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return QColor(GetRValue(face), GetGValue(face), GetBValue(face));
}

constexpr double kDrawnPi = 3.14159265358979323846;
const QColor kDrawnInk(40, 40, 40);
const QColor kDrawnRed(200, 30, 30);

// An arrow head at tip pointing along angle (degrees, 0 = right, 90 = down).
void DrawArrowHead(QPainter& p, QPointF tip, double angleDegrees, double length)
{
    const double a = angleDegrees * kDrawnPi / 180.0;
    const double spread = 0.5;
    const QPointF back1(tip.x() - length * std::cos(a - spread), tip.y() - length * std::sin(a - spread));
    const QPointF back2(tip.x() - length * std::cos(a + spread), tip.y() - length * std::sin(a + spread));
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({tip, back1, back2}));
    p.setBrush(Qt::NoBrush);
}

// A red cross from corner to corner of box.
void DrawRedCross(QPainter& p, const QRectF& box, double width)
{
    p.setPen(QPen(kDrawnRed, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

void DrawGear(QPainter& p, double s)
{
    const QPointF centre(s / 2, s / 2);
    const double outer = s * 0.44, inner = s * 0.32, hole = s * 0.13;
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: two points out, two points in.
        const double angle = (i * 2.0 * kDrawnPi) / (teeth * 4);
        const double r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, hole, hole);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(110, 110, 120));
    p.drawPath(gear);
}

void DrawTag(QPainter& p, double s)
{
    // A luggage tag lying diagonally, hole at its narrow end.
    QPolygonF tag({QPointF(s * 0.12, s * 0.45), QPointF(s * 0.45, s * 0.12), QPointF(s * 0.88, s * 0.12),
                   QPointF(s * 0.88, s * 0.55), QPointF(s * 0.55, s * 0.88)});
    p.setPen(QPen(kDrawnInk, 1.2));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(tag);
    p.setBrush(DrawnFaceColour());
    p.drawEllipse(QPointF(s * 0.70, s * 0.30), s * 0.07, s * 0.07);
    p.setPen(QPen(kDrawnInk, 1));
    p.drawLine(QPointF(s * 0.40, s * 0.50), QPointF(s * 0.58, s * 0.68));
    p.drawLine(QPointF(s * 0.33, s * 0.57), QPointF(s * 0.48, s * 0.72));
}

void DrawOrientation(QPainter& p, double s)
{
    // A small grid with an arrow turning its rows into columns.
    p.setPen(QPen(kDrawnInk, 1));
    const double left = s * 0.10, top = s * 0.10, cell = s * 0.12;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(left + c * cell, top + r * cell, cell, cell));
    p.setPen(QPen(QColor(30, 90, 200), 1.6));
    QPainterPath arc;
    arc.moveTo(s * 0.62, s * 0.22);
    arc.quadTo(s * 0.88, s * 0.22, s * 0.88, s * 0.50);
    arc.moveTo(s * 0.22, s * 0.52);
    arc.quadTo(s * 0.22, s * 0.85, s * 0.55, s * 0.85);
    p.drawPath(arc);
    DrawArrowHead(p, QPointF(s * 0.88, s * 0.60), 90, s * 0.16);
    DrawArrowHead(p, QPointF(s * 0.66, s * 0.85), 0, s * 0.16);
}

void DrawSortArrow(QPainter& p, double s)
{
    p.setPen(QPen(QColor(30, 90, 200), 1.6));
    p.drawLine(QPointF(s * 0.80, s * 0.12), QPointF(s * 0.80, s * 0.72));
    DrawArrowHead(p, QPointF(s * 0.80, s * 0.88), 90, s * 0.18);
}

void DrawSortByNumber(QPainter& p, double s)
{
    QFont font;
    font.setPixelSize(static_cast<int>(s * 0.30));
    font.setBold(true);
    p.setFont(font);
    p.setPen(kDrawnInk);
    const char* digits[] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i)
        p.drawText(QRectF(s * 0.12, s * (0.04 + 0.30 * i), s * 0.5, s * 0.32), Qt::AlignCenter,
                   QString::fromLatin1(digits[i]));
    DrawSortArrow(p, s);
}

void DrawSortByRun(QPainter& p, double s)
{
    // Three runs as coloured traces, one under the other.
    const QColor traces[] = {QColor(200, 40, 40), QColor(40, 150, 40), QColor(40, 70, 200)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(traces[i], 2));
        const double y = s * (0.22 + 0.28 * i);
        QPainterPath trace;
        trace.moveTo(s * 0.10, y + s * 0.06);
        trace.cubicTo(s * 0.25, y - s * 0.08, s * 0.45, y - s * 0.08, s * 0.62, y + s * 0.04);
        p.drawPath(trace);
    }
    DrawSortArrow(p, s);
}

// A thermocouple: a lead ending in a bead, with a red cross over it.
void DrawCrossedProbe(QPainter& p, double s, bool hidden)
{
    const QColor lead = hidden ? QColor(150, 150, 150) : QColor(180, 110, 40);
    p.setPen(QPen(lead, 2));
    p.drawLine(QPointF(s * 0.15, s * 0.85), QPointF(s * 0.62, s * 0.38));
    p.setBrush(lead);
    p.drawEllipse(QPointF(s * 0.68, s * 0.32), s * 0.10, s * 0.10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDrawnRed, 2.2));
    p.drawLine(QPointF(s * 0.20, s * 0.20), QPointF(s * 0.80, s * 0.80));
    p.drawLine(QPointF(s * 0.80, s * 0.20), QPointF(s * 0.20, s * 0.80));
    if (hidden) {
        // Hidden from the grids: the crossed probe sits in a dashed frame.
        QPen frame(kDrawnInk, 1, Qt::DashLine);
        p.setPen(frame);
        p.drawRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    }
}

void DrawNote(QPainter& p, double s)
{
    QPolygonF page({QPointF(s * 0.15, s * 0.05), QPointF(s * 0.65, s * 0.05), QPointF(s * 0.85, s * 0.25),
                    QPointF(s * 0.85, s * 0.95), QPointF(s * 0.15, s * 0.95)});
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(255, 250, 190));
    p.drawPolygon(page);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(s * 0.28, s * (0.42 + 0.17 * i)), QPointF(s * 0.72, s * (0.42 + 0.17 * i)));
}

void DrawWarning(QPainter& p, double s)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(250, 210, 30));
    p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.04), QPointF(s * 0.96, s * 0.94), QPointF(s * 0.04, s * 0.94)}));
    p.setPen(QPen(kDrawnInk, 2));
    p.drawLine(QPointF(s * 0.5, s * 0.34), QPointF(s * 0.5, s * 0.64));
    p.drawPoint(QPointF(s * 0.5, s * 0.80));
}

// A red disc with a white cross: the stop icon.
void DrawStop(QPainter& p, double s)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(210, 30, 30));
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setPen(QPen(QColor(255, 255, 255), s * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
    p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
}

// A blue disc with a white letter: the question and information icons.
void DrawLetterDisc(QPainter& p, double s, const QString& letter)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(s * 0.62)));
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, letter);
}

// A small arrow pointing down, s wide and two thirds of it high.
void DrawDropDownArrow(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kDrawnInk);
    p.drawPolygon(QPolygonF({QPointF(s * 0.05, s * 0.12), QPointF(s * 0.95, s * 0.12), QPointF(s * 0.5, s * 0.62)}));
}

void DrawWave(QPainter& p, double s)
{
    p.setPen(QPen(QColor(30, 90, 200), 2));
    QPainterPath wave;
    wave.moveTo(s * 0.08, s * 0.55);
    wave.cubicTo(s * 0.25, s * 0.15, s * 0.35, s * 0.15, s * 0.50, s * 0.55);
    wave.cubicTo(s * 0.65, s * 0.95, s * 0.75, s * 0.95, s * 0.92, s * 0.55);
    p.drawPath(wave);
}

void DrawChart(QPainter& p, double s)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.drawLine(QPointF(s * 0.12, s * 0.10), QPointF(s * 0.12, s * 0.88));
    p.drawLine(QPointF(s * 0.12, s * 0.88), QPointF(s * 0.92, s * 0.88));
    p.setPen(QPen(kDrawnRed, 2));
    QPainterPath curve;
    curve.moveTo(s * 0.14, s * 0.80);
    curve.cubicTo(s * 0.35, s * 0.78, s * 0.40, s * 0.25, s * 0.60, s * 0.25);
    curve.lineTo(s * 0.90, s * 0.28);
    p.drawPath(curve);
}

// A logger: a grey case with its status light lit and three probe leads.
void DrawLogger(QPainter& p, double s)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.30, s * 0.62, s * 0.45), s * 0.05, s * 0.05);
    p.setBrush(QColor(40, 190, 60));
    p.drawEllipse(QPointF(s * 0.20, s * 0.42), s * 0.05, s * 0.05);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDrawnRed, 1.5));
    for (int i = 0; i < 3; ++i) {
        const double y = s * (0.40 + 0.12 * i);
        QPainterPath lead;
        lead.moveTo(s * 0.70, y);
        lead.cubicTo(s * 0.80, y, s * 0.82, y - s * 0.18, s * 0.94, y - s * 0.22);
        p.drawPath(lead);
    }
}

// A report: a page with a chart on its upper half and lines below.
void DrawReport(QPainter& p, double s)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.15, s * 0.05, s * 0.70, s * 0.90));
    p.setPen(QPen(kDrawnRed, 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(s * 0.25, s * 0.48);
    curve.cubicTo(s * 0.40, s * 0.46, s * 0.42, s * 0.18, s * 0.55, s * 0.18);
    curve.lineTo(s * 0.75, s * 0.20);
    p.drawPath(curve);
    p.setPen(QPen(kDrawnInk, 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(s * 0.25, s * (0.62 + 0.11 * i)), QPointF(s * 0.75, s * (0.62 + 0.11 * i)));
}

void DrawCureWindows(QPainter& p, double s)
{
    p.setPen(QPen(QColor(30, 90, 200), 1));
    p.setBrush(QColor(170, 200, 250));
    p.drawRect(QRectF(s * 0.45, s * 0.15, s * 0.40, s * 0.25));
    p.setBrush(Qt::NoBrush);
    DrawChart(p, s);
}

// The receiver's body colour; the offline mark is painted on it so that it
// sits on the body without a seam.
const QColor kDrawnReceiverBody(196, 204, 216);

void DrawReceiver(QPainter& p)
{
    // Antenna, top right, with its knob.
    p.fillRect(44, 3, 2, 12, kDrawnInk);
    p.fillRect(42, 1, 6, 3, kDrawnInk);
    // The case: body with a darker edge and a lighter top face.
    p.fillRect(6, 14, 53, 60, QColor(70, 76, 88));
    p.fillRect(7, 15, 51, 58, kDrawnReceiverBody);
    p.fillRect(7, 15, 51, 4, QColor(226, 230, 238));
    // Status lamp beside the antenna.
    p.fillRect(50, 21, 4, 3, QColor(40, 160, 60));
    // The two cable sockets at the bottom edge (the cable joins at x 16 and 43).
    for (const int socket : {13, 40})
        p.fillRect(socket, 70, 7, 4, QColor(40, 40, 40));
}

// A monitor on its stand with a keyboard in front, in the picture's
// width x height.
void DrawComputer(QPainter& p, int w, int h)
{
    const int screenHeight = h * 2 / 3;
    p.fillRect(4, 0, w - 8, screenHeight, QColor(70, 76, 88));
    p.fillRect(8, 4, w - 16, screenHeight - 8, QColor(40, 90, 160));
    p.fillRect(12, 8, (w - 24) / 2, 3, QColor(150, 190, 230));
    p.fillRect(w / 2 - 6, screenHeight, 12, 6, QColor(70, 76, 88));
    p.fillRect(w / 2 - 18, screenHeight + 6, 36, 3, QColor(70, 76, 88));
    // The keyboard: a flat slab with rows of keys.
    const int top = screenHeight + 12;
    p.fillRect(0, top, w, h - top, QColor(70, 76, 88));
    p.fillRect(1, top + 1, w - 2, h - top - 2, QColor(196, 204, 216));
    for (int y = top + 3; y + 2 < h - 1; y += 4)
        for (int x = 4; x + 4 < w - 2; x += 6)
            p.fillRect(x, y, 4, 2, QColor(110, 116, 128));
}

// A data logger: a steel case with darker end caps, the probe sockets on its
// left end (where the link comes in) and a green lamp.
void DrawStripLogger(QPainter& p, int w, int h)
{
    p.fillRect(0, 0, w, h, QColor(70, 76, 88));
    p.fillRect(1, 1, w - 2, h - 2, QColor(176, 184, 196));
    p.fillRect(1, 1, w - 2, 3, QColor(220, 226, 234));
    p.fillRect(0, 0, 6, h, QColor(50, 54, 62));
    p.fillRect(w - 6, 0, 6, h, QColor(50, 54, 62));
    for (int y = 4; y + 3 < h - 2; y += 6)
        p.fillRect(1, y, 4, 3, QColor(220, 200, 60));
    p.fillRect(w - 14, h / 2 - 2, 4, 4, QColor(40, 160, 60));
}

// A logger model: the outline of its case with a darker lid edge, its probe
// sockets along the front, a green lamp and the model's name on the case.
void DrawModelLogger(QPainter& p, int w, int h, UINT id)
{
    const SDrawnModel* model = nullptr;
    for (const SDrawnModel& entry : kDrawnModels)
        if (entry.id == id)
            model = &entry;
    if (model == nullptr)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(2.5, 2.5, w - 5.0, h - 17.0);
    p.setPen(QPen(kDrawnInk, 1.5));
    p.setBrush(QColor(214, 220, 228));
    p.drawRoundedRect(body, 5, 5);
    p.setPen(QPen(QColor(120, 128, 140), 1));
    p.drawLine(QPointF(body.left() + 4, body.top() + 8), QPointF(body.right() - 4, body.top() + 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    p.drawEllipse(QPointF(body.right() - 8, body.top() + 4.5), 2.2, 2.2);
    // The probe sockets: a row of slots under the case, each with its pin.
    const double pitch = (w - 12.0) / model->sockets;
    for (int i = 0; i < model->sockets; ++i) {
        const QRectF socket(6 + i * pitch + pitch * 0.2, body.bottom() + 1.5, pitch * 0.6, 9);
        p.setPen(QPen(kDrawnInk, 1));
        p.setBrush(QColor(236, 200, 60));
        p.drawRect(socket);
        p.drawLine(QPointF(socket.center().x(), socket.top() + 2), QPointF(socket.center().x(), socket.bottom() - 2));
    }
    QFont font;
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(kDrawnInk);
    const QString name = kalvix::ui::ToQString(std::string_view(GetLoggerTypeName(model->loggerType)));
    p.drawText(body.adjusted(4, 8, -4, 0), Qt::AlignCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(name, Qt::ElideRight, static_cast<int>(body.width()) - 8));
}

void DrawReceiverOffline(QPainter& p, double s)
{
    // A red ring with a bar across: the receiver does not answer.
    p.setPen(QPen(kDrawnRed, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.36, s * 0.36);
    p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
}

// A small landscape picture: a framed sky over a green hill, with a sun.
void DrawFramedPicture(QPainter& p, const QRectF& frame)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(170, 210, 245));
    p.drawRect(frame);
    QPainterPath hill;
    hill.moveTo(frame.left(), frame.bottom());
    hill.quadTo(frame.left() + frame.width() * 0.45, frame.top() + frame.height() * 0.25, frame.right(),
                frame.top() + frame.height() * 0.70);
    hill.lineTo(frame.bottomRight());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 150, 60));
    p.drawPath(hill);
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.28),
                  frame.width() * 0.10, frame.width() * 0.10);
    p.setBrush(Qt::NoBrush);
}

void DrawPictureTurn(QPainter& p, double s)
{
    // The picture, and a three-quarter arrow turning clockwise round it.
    DrawFramedPicture(p, QRectF(s * 0.30, s * 0.34, s * 0.40, s * 0.32));
    p.setPen(QPen(QColor(30, 90, 200), 1.8));
    const QRectF circle(s * 0.10, s * 0.10, s * 0.80, s * 0.80);
    // Qt's angles run anticlockwise from three o'clock, in sixteenths.
    p.drawArc(circle, 160 * 16, -250 * 16);
    const double end = (160.0 - 250.0) * kDrawnPi / 180.0;
    const QPointF tip(s * 0.5 + s * 0.40 * std::cos(end), s * 0.5 - s * 0.40 * std::sin(end));
    DrawArrowHead(p, tip, 180.0, s * 0.20);
}

void DrawPictureRemove(QPainter& p, double s)
{
    // The picture, crossed out in red.
    DrawFramedPicture(p, QRectF(s * 0.12, s * 0.20, s * 0.70, s * 0.56));
    DrawRedCross(p, QRectF(QPointF(s * 0.52, s * 0.52), QPointF(s * 0.90, s * 0.90)), 2.4);
}

// Two sheets, the front one with a green plus.
void DrawKeepCopy(QPainter& p, double s)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(s * 0.14, s * 0.10, s * 0.46, s * 0.58));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(s * 0.32, s * 0.26, s * 0.46, s * 0.58));
    p.setPen(QPen(QColor(0, 140, 0), std::max(1.5, s * 0.12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.55, s * 0.42), QPointF(s * 0.55, s * 0.70));
    p.drawLine(QPointF(s * 0.41, s * 0.56), QPointF(s * 0.69, s * 0.56));
}

// A red cross.
void DrawDelete(QPainter& p, double s)
{
    DrawRedCross(p, QRectF(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78)), std::max(2.0, s * 0.14));
}

// A disk: its case, the label at the bottom and the shutter at the top
// (places in parts of the picture's side).
void DrawSave(QPainter& p, double s)
{
    const struct {
        QColor colour;
        double x, y, w, h;
    } parts[] = {{QColor(60, 90, 160), 0.16, 0.16, 0.68, 0.68},
                 {QColor(255, 255, 255), 0.28, 0.52, 0.44, 0.32},
                 {QColor(190, 190, 200), 0.32, 0.16, 0.34, 0.22}};
    p.setPen(QPen(kDrawnInk, 1));
    for (const auto& part : parts) {
        p.setBrush(part.colour);
        p.drawRect(QRectF(s * part.x, s * part.y, s * part.w, s * part.h));
    }
}

// A scroll arrow on cyan (the face), raised by a magenta highlight on the top
// and left and a green shadow on the bottom and right; pressed swaps the two
// and moves the arrow in by a pixel.
// A clock face at ten past ten.
void DrawClock(QPainter& p, double s)
{
    const QPointF centre(s / 2, s / 2);
    p.setPen(QPen(kDrawnInk, 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(centre, s * 0.42, s * 0.42);
    p.setBrush(Qt::NoBrush);
    p.drawLine(centre, QPointF(s * 0.5, s * 0.2));
    p.drawLine(centre, QPointF(s * 0.72, s * 0.56));
}

// A green tick.
void DrawTick(QPainter& p, double s)
{
    p.setPen(QPen(QColor(0, 140, 0), std::max(1.5, s * 0.18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(s * 0.12, s * 0.55);
    tick.lineTo(s * 0.4, s * 0.82);
    tick.lineTo(s * 0.9, s * 0.18);
    p.drawPath(tick);
}

// The Bluetooth rune in white on a blue oval.
void DrawBluetooth(QPainter& p, double s)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 80, 200));
    p.drawRoundedRect(QRectF(s * 0.15, 0, s * 0.7, s), s * 0.3, s * 0.3);
    p.setPen(QPen(QColor(255, 255, 255), std::max(1.0, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath rune;
    rune.moveTo(s * 0.32, s * 0.3);
    rune.lineTo(s * 0.66, s * 0.64);
    rune.lineTo(s * 0.5, s * 0.8);
    rune.lineTo(s * 0.5, s * 0.2);
    rune.lineTo(s * 0.66, s * 0.36);
    rune.lineTo(s * 0.32, s * 0.7);
    p.drawPath(rune);
}

// A green interface board with its chips and the connector pins along its
// lower edge.
void DrawInterfaceBoard(QPainter& p, int w, int h)
{
    p.setPen(QPen(kDrawnInk, 1));
    p.setBrush(QColor(40, 140, 60));
    p.drawRect(QRectF(1.5, 1.5, w - 3, h * 0.7));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(w * 0.15, h * 0.18, w * 0.25, h * 0.3));
    p.drawRect(QRectF(w * 0.55, h * 0.18, w * 0.3, h * 0.3));
    p.setPen(QPen(QColor(200, 160, 40), 1.5));
    for (int pin = 0; pin < 6; ++pin) {
        const double x = w * (0.12 + 0.15 * pin);
        p.drawLine(QPointF(x, h * 0.72), QPointF(x, h * 0.95));
    }
}

// The survey board seen from above as it enters the oven: the board with a
// few parts, its six probes numbered where they are fixed (the leading and
// trailing edges, the middle, a large part and the two sides), and the
// direction of travel under it.
// A thermometer with a face: the tube's top is the head, the bulb red.
void DrawAssistant(QPainter& p, int w, int h)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = w / 2.0;
    const double tube = w * 0.42;
    const double bulb = w * 0.62;
    const QRectF head(cx - tube / 2, h * 0.04, tube, h * 0.72);
    const QRectF ball(cx - bulb / 2, h * 0.96 - bulb, bulb, bulb);
    p.setPen(QPen(kDrawnInk, 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(head, tube / 2, tube / 2);
    p.setBrush(QColor(215, 35, 35));
    p.drawEllipse(ball);
    // The red column rising from the bulb.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(cx - tube * 0.18, h * 0.40, tube * 0.36, ball.top() - h * 0.40 + 4));
    // Scale marks down the tube's side.
    p.setPen(QPen(kDrawnInk, 1));
    for (int i = 0; i < 4; ++i) {
        const double y = h * (0.44 + 0.07 * i);
        p.drawLine(QPointF(head.right() - tube * 0.3, y), QPointF(head.right() - 2, y));
    }
    // The face at the top of the tube.
    p.setBrush(kDrawnInk);
    const double eye = tube * 0.14;
    p.drawEllipse(QPointF(cx - tube * 0.2, h * 0.15), eye / 2, eye / 2);
    p.drawEllipse(QPointF(cx + tube * 0.2, h * 0.15), eye / 2, eye / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDrawnInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(cx - tube * 0.28, h * 0.16, tube * 0.56, h * 0.1), -20 * 16, -140 * 16);
}

void DrawSurveyBoard(QPainter& p, int w, int h)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF board(w * 0.08, h * 0.06, w * 0.84, h * 0.70);
    p.setPen(QPen(QColor(20, 70, 30), 1.5));
    p.setBrush(QColor(60, 140, 70));
    p.drawRoundedRect(board, 4, 4);
    // The parts: two chips, a large part and a row of small ones.
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(45, 45, 50));
    auto part = [&](double x, double y, double pw, double ph) {
        p.drawRect(QRectF(board.left() + board.width() * x, board.top() + board.height() * y, board.width() * pw,
                          board.height() * ph));
    };
    part(0.12, 0.14, 0.22, 0.16);
    part(0.62, 0.62, 0.20, 0.16);
    p.setBrush(QColor(190, 190, 200));
    part(0.56, 0.12, 0.30, 0.30);
    p.setBrush(QColor(150, 110, 60));
    for (int i = 0; i < 4; ++i)
        part(0.12 + 0.09 * i, 0.70, 0.05, 0.08);
    // The probes: a yellow disc with its number.
    const QPointF probes[] = {{0.10, 0.50}, {0.50, 0.50}, {0.90, 0.50}, {0.71, 0.27}, {0.35, 0.08}, {0.35, 0.92}};
    const double radius = std::min(w, h) * 0.075;
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(radius * 1.3));
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < static_cast<int>(std::size(probes)); ++i) {
        const QPointF c(board.left() + board.width() * probes[i].x(), board.top() + board.height() * probes[i].y());
        const QRectF disc(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(255, 220, 0));
        p.drawEllipse(disc);
        p.drawText(disc, Qt::AlignCenter, QString::number(i + 1));
    }
    // The direction of travel: an arrow under the board, leading edge first.
    const double y = h * 0.88;
    p.setPen(QPen(kDrawnInk, 2));
    p.drawLine(QPointF(w * 0.20, y), QPointF(w * 0.78, y));
    p.setBrush(kDrawnInk);
    p.drawPolygon(QPolygonF({QPointF(w * 0.88, y), QPointF(w * 0.76, y - h * 0.04), QPointF(w * 0.76, y + h * 0.04)}));
}

void DrawScrollArrow(QPainter& p, int size, bool pointsRight, bool pressed)
{
    const QColor highlight(255, 0, 255), shadow(0, 255, 0);
    const QColor& upper = pressed ? shadow : highlight;
    const QColor& lower = pressed ? highlight : shadow;
    p.fillRect(0, 0, size, 1, upper);
    p.fillRect(0, 0, 1, size, upper);
    p.fillRect(0, size - 1, size, 1, lower);
    p.fillRect(size - 1, 0, 1, size, lower);
    const int shift = pressed ? 1 : 0;
    const int mid = size / 2 + shift;
    const int tipX = (pointsRight ? size - 5 : 4) + shift;
    const int baseX = (pointsRight ? 5 : size - 6) + shift;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawPolygon(QPolygon({QPoint(tipX, mid), QPoint(baseX, mid - 5), QPoint(baseX, mid + 5)}));
    p.setBrush(Qt::NoBrush);
}

void PaintDrawnSymbol(QPainter& p, EDrawnSymbol symbol, double s)
{
    switch (symbol) {
    case EDrawnSymbol::Gear: DrawGear(p, s); break;
    case EDrawnSymbol::Tag: DrawTag(p, s); break;
    case EDrawnSymbol::Orientation: DrawOrientation(p, s); break;
    case EDrawnSymbol::SortByNumber: DrawSortByNumber(p, s); break;
    case EDrawnSymbol::SortByRun: DrawSortByRun(p, s); break;
    case EDrawnSymbol::DisabledProbesShown: DrawCrossedProbe(p, s, false); break;
    case EDrawnSymbol::DisabledProbesHidden: DrawCrossedProbe(p, s, true); break;
    case EDrawnSymbol::Note: DrawNote(p, s); break;
    case EDrawnSymbol::Warning: DrawWarning(p, s); break;
    case EDrawnSymbol::Wave: DrawWave(p, s); break;
    case EDrawnSymbol::Chart: DrawChart(p, s); break;
    case EDrawnSymbol::CureWindows: DrawCureWindows(p, s); break;
    case EDrawnSymbol::ReceiverOffline: DrawReceiverOffline(p, s); break;
    case EDrawnSymbol::DropDownArrow: DrawDropDownArrow(p, s); break;
    case EDrawnSymbol::Logger: DrawLogger(p, s); break;
    case EDrawnSymbol::Report: DrawReport(p, s); break;
    case EDrawnSymbol::PictureTurn: DrawPictureTurn(p, s); break;
    case EDrawnSymbol::PictureRemove: DrawPictureRemove(p, s); break;
    case EDrawnSymbol::Clock: DrawClock(p, s); break;
    case EDrawnSymbol::Tick: DrawTick(p, s); break;
    case EDrawnSymbol::KeepCopy: DrawKeepCopy(p, s); break;
    case EDrawnSymbol::Delete: DrawDelete(p, s); break;
    case EDrawnSymbol::Save: DrawSave(p, s); break;
    case EDrawnSymbol::Bluetooth: DrawBluetooth(p, s); break;
    case EDrawnSymbol::Stop: DrawStop(p, s); break;
    case EDrawnSymbol::Question: DrawLetterDisc(p, s, QStringLiteral("?")); break;
    case EDrawnSymbol::Information: DrawLetterDisc(p, s, QStringLiteral("i")); break;
    // Drawn by DrawBitmapSymbol: their shapes need the whole entry.
    case EDrawnSymbol::Receiver:
    case EDrawnSymbol::Computer:
    case EDrawnSymbol::StripLogger:
    case EDrawnSymbol::ScrollLeft:
    case EDrawnSymbol::ScrollRight:
    case EDrawnSymbol::SurveyBoard:
    case EDrawnSymbol::Assistant:
    case EDrawnSymbol::InterfaceBoard:
    case EDrawnSymbol::ModelLogger:
    case EDrawnSymbol::None: break;
    }
}

} // namespace drawn_bitmaps_local

EDrawnSymbol GetDrawnSymbol(UINT id)
{
    const auto* entry = drawn_bitmaps_local::FindDrawnBitmap(id);
    return entry != nullptr ? entry->symbol : EDrawnSymbol::None;
}

namespace drawn_bitmaps_local {

// The bake chart's target symbols, in the order of their drop-down: seven
// shapes in red, then green, then blue; the last id is the stand-in for a
// symbol number beyond the list (a black circle).
constexpr UINT kDrawnTargetMarkerIds[] = {24128, 24124, 24054, 24050, 24146, 24057, 24132, 24125,
                                          24055, 24051, 24147, 24058, 24133, 24127, 24056, 24052,
                                          24148, 24059, 24143, 24144, 24145, 24099};
constexpr int kDrawnTargetShapes = 7;
constexpr int kDrawnTargetMarkerSize = 16;

int FindTargetMarker(UINT id)
{
    for (int i = 0; i < static_cast<int>(std::size(kDrawnTargetMarkerIds)); ++i)
        if (kDrawnTargetMarkerIds[i] == id)
            return i;
    return -1;
}

// A marker on white, the colour its users take as transparent; its centre is
// the target's point.
QImage DrawTargetMarker(int index)
{
    const bool standIn = index == static_cast<int>(std::size(kDrawnTargetMarkerIds)) - 1;
    static const QColor colours[] = {QColor(220, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220)};
    const QColor fill = standIn ? QColor(0, 0, 0) : colours[(index / kDrawnTargetShapes) % 3];
    const int shape = standIn ? 0 : index % kDrawnTargetShapes;
    QImage picture(kDrawnTargetMarkerSize, kDrawnTargetMarkerSize, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 255));
    QPainter p(&picture);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(fill);
    const QRectF box(2.5, 2.5, 11, 11);
    const QPointF c = box.center();
    switch (shape) {
    case 0: p.drawEllipse(box); break;
    case 1: p.drawRect(box); break;
    case 2: p.drawPolygon(QPolygonF({QPointF(c.x(), box.top()), box.bottomRight(), box.bottomLeft()})); break;
    case 3: p.drawPolygon(QPolygonF({box.topLeft(), box.topRight(), QPointF(c.x(), box.bottom())})); break;
    case 4:
        p.drawPolygon(QPolygonF({QPointF(c.x(), box.top()), QPointF(box.right(), c.y()), QPointF(c.x(), box.bottom()),
                                 QPointF(box.left(), c.y())}));
        break;
    case 5:
        p.setPen(QPen(fill, 3));
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    default: {
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 == 0 ? 5.5 : 2.4;
            const double a = -kDrawnPi / 2 + k * kDrawnPi / 5;
            star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    }
    return picture;
}

} // namespace drawn_bitmaps_local

bool DrawBitmapSymbol(UINT id, QImage& image)
{
    using namespace drawn_bitmaps_local;
    if (const int marker = FindTargetMarker(id); marker >= 0) {
        image = DrawTargetMarker(marker);
        return true;
    }
    const SDrawnBitmapEntry* entry = FindDrawnBitmap(id);
    if (entry == nullptr)
        return false;
    QImage picture(entry->width, entry->height, QImage::Format_RGB32);
    switch (entry->ground) {
    case EDrawnGround::KeyRed: picture.fill(QColor(255, 0, 0)); break;
    case EDrawnGround::KeyCyan: picture.fill(QColor(0, 255, 255)); break;
    case EDrawnGround::White: picture.fill(QColor(255, 255, 255)); break;
    case EDrawnGround::KeyGrey: picture.fill(QColor(0xC0, 0xC0, 0xC0)); break;
    case EDrawnGround::Face: {
        const QColor face = DrawnFaceColour();
        picture.fill(entry->symbol == EDrawnSymbol::ReceiverOffline ? kDrawnReceiverBody
                     : entry->pressed                               ? face.darker(112)
                                                                    : face);
        break;
    }
    }
    {
        QPainter p(&picture);
        if (entry->symbol == EDrawnSymbol::Receiver) {
            DrawReceiver(p);
        } else if (entry->symbol == EDrawnSymbol::Computer) {
            DrawComputer(p, entry->width, entry->height);
        } else if (entry->symbol == EDrawnSymbol::StripLogger) {
            DrawStripLogger(p, entry->width, entry->height);
        } else if (entry->symbol == EDrawnSymbol::SurveyBoard) {
            DrawSurveyBoard(p, entry->width, entry->height);
        } else if (entry->symbol == EDrawnSymbol::Assistant) {
            DrawAssistant(p, entry->width, entry->height);
        } else if (entry->symbol == EDrawnSymbol::ModelLogger) {
            DrawModelLogger(p, entry->width, entry->height, entry->id);
        } else if (entry->symbol == EDrawnSymbol::InterfaceBoard) {
            DrawInterfaceBoard(p, entry->width, entry->height);
        } else if (entry->symbol == EDrawnSymbol::ScrollLeft || entry->symbol == EDrawnSymbol::ScrollRight) {
            DrawScrollArrow(p, entry->width, entry->symbol == EDrawnSymbol::ScrollRight, entry->pressed);
        } else {
            p.setRenderHint(QPainter::Antialiasing);
            if (entry->pressed)
                p.translate(1, 1); // pressed in: the symbol moves down and right
            PaintDrawnSymbol(p, entry->symbol, entry->width - (entry->pressed ? 1.0 : 0.0));
        }
    }
    image = picture;
    return true;
}

QString ShortPictureLabel(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    if (words.isEmpty())
        return QString();
    if (words.size() == 1)
        return words.front().left(1).toUpper() + words.front().mid(1, 1).toLower();
    QString initials;
    for (int i = 0; i < words.size() && initials.size() < 3; ++i)
        initials += words[i].front().toUpper();
    return initials;
}

} // namespace kalvix::ui
