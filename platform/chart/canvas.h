// The chart's canvas: the pen, brush and font of the chart's drawing and the
// drawing calls the plug-ins make, in pixels with the GDI's conventions (the
// far edge of a rectangle and the end point of a line are left out). During a
// render it draws into the render's target; between renders it draws into the
// chart's retained picture, so inverted (R2_NOT) rubber lines drawn twice
// leave the picture as it was. The 3-D calls take a depth that the chart's
// projection turns into a screen position (none while the chart is 2-D).
#pragma once

#include "platform/chart/chart_values.h"

#include <memory>
#include <string>

class CDC;
class CGraph;
class CPoint;

class CTCanvas
{
public:
    explicit CTCanvas(CGraph* graph = nullptr) : m_graph(graph) {}
    bool IsEmpty() const { return m_graph == nullptr; }

    CTPen GetPen() const;
    CTBrush GetBrush() const;
    CTFont GetFont() const;
    COLORREF GetBackColor() const;
    void SetBackColor(COLORREF colour);
    // 1 transparent, 2 opaque (text background).
    long GetBackMode() const;
    void SetBackMode(long mode);

    void MoveTo(long x, long y);
    void LineTo(long x, long y);
    void Line(long x0, long y0, long x1, long y1);
    void Rectangle(long left, long top, long right, long bottom);
    void FillRect(long left, long top, long right, long bottom);
    void Ellipse(long left, long top, long right, long bottom);
    void TextOut(long x, long y, const std::string& text);
    long TextWidth(const std::string& text) const;
    long TextHeight(const std::string& text) const;
    void SetPixel(long x, long y, COLORREF colour);
    // Text alignment of TextOut (TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6).
    long GetTextAlign() const;
    void SetTextAlign(long align);
    // Clips the canvas' drawing to a rectangle until UnClipRectangle.
    void ClipRectangle(long left, long top, long right, long bottom);
    void UnClipRectangle();

    void MoveTo3D(long x, long y, long z);
    void LineTo3D(long x, long y, long z);
    void LineWithZ(long x0, long y0, long x1, long y1, long z);
    void RectangleWithZ(const CTRect& rect, long z);
    void TextOut3D(long x, long y, long z, const std::string& text);
    // Text turned counter-clockwise by the angle (degrees) about its
    // anchor point; the alignment applies along the turned base line.
    void RotateLabel3D(long x, long y, long z, const std::string& text, double angle);
    // A quadrilateral of four 3-D points filled with the brush (surfaces).
    void Plane3D(const long xs[4], const long ys[4], const long zs[4]);
    // A triangle and a quadrilateral at one depth, outlined with the pen and
    // filled with the brush.
    void TriangleWithZ(const CPoint& p0, const CPoint& p1, const CPoint& p2, long z);
    void PlaneWithZ(const CPoint& p0, const CPoint& p1, const CPoint& p2, const CPoint& p3, long z);

    // The device context the canvas draws with (the chart's picture between
    // renders). The chart owns it.
    CDC* GetHandleDC() const;

private:
    CGraph* m_graph;
};
