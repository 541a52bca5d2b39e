// The chart's small value types: a rectangle of four doubles and the pen,
// brush and font wrappers. A pen, brush or font wrapper refers to the
// settings of the chart element it was taken from (a series' line pen, an
// axis' grid pen, the canvas font), so a change through the wrapper changes
// that element; a wrapper made on its own carries settings of its own. An
// empty wrapper (from an element that has no such pen) ignores every change.
#pragma once

#include "platform/afx/types.h"

#include <memory>
#include <string>

// Chart colour values beside the ordinary Windows colours.
inline constexpr COLORREF clTeeColor = 0x20000000;   // the chart's automatic colour
inline constexpr COLORREF clNone = 0x1FFFFFFF;       // no colour: a point of it breaks a line

// Pen styles.
inline constexpr int psSolid = 0;
inline constexpr int psDash = 1;
inline constexpr int psDot = 2;
inline constexpr int psDashDot = 3;
inline constexpr int psDashDotDot = 4;
inline constexpr int psClear = 5;

// Brush styles.
inline constexpr int bsSolid = 0;
inline constexpr int bsClear = 1;
inline constexpr int bsHatch = 7;

class CTRect
{
public:
    CTRect() = default;
    CTRect(double left, double top, double right, double bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom) {}

    double GetLeft() const { return m_left; }
    double GetTop() const { return m_top; }
    double GetRight() const { return m_right; }
    double GetBottom() const { return m_bottom; }
    void SetLeft(double v) { m_left = v; }
    void SetTop(double v) { m_top = v; }
    void SetRight(double v) { m_right = v; }
    void SetBottom(double v) { m_bottom = v; }
    void Set(double left, double top, double right, double bottom)
    {
        m_left = left; m_top = top; m_right = right; m_bottom = bottom;
    }
    double Width() const { return m_right - m_left; }
    double Height() const { return m_bottom - m_top; }
    bool IsNull() const { return m_left == 0 && m_top == 0 && m_right == 0 && m_bottom == 0; }

private:
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

struct ChartPenState
{
    COLORREF colour = RGB(0, 0, 0);
    int width = 1;
    int style = psSolid;
    int endStyle = 0;
    bool visible = true;
};

struct ChartBrushState
{
    COLORREF colour = RGB(255, 255, 255);
    int style = bsSolid;
};

struct ChartFontState
{
    std::string name = "Arial";
    int height = 11;          // pixels
    int size = 8;             // points, kept for the callers that set it
    COLORREF colour = RGB(0, 0, 0);
    BYTE charSet = 0;
    bool bold = false;
    bool italic = false;
};

template <class State>
class CTWrapper
{
public:
    // A wrapper with settings of its own.
    CTWrapper() : m_state(std::make_shared<State>()) {}
    explicit CTWrapper(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    static CTWrapper Empty() { return CTWrapper(std::shared_ptr<State>()); }

    bool IsEmpty() const { return !m_state; }
    State* GetState() const { return m_state.get(); }
    std::shared_ptr<State> GetSharedState() const { return m_state; }

protected:
    std::shared_ptr<State> m_state;
};

class CTPen : public CTWrapper<ChartPenState>
{
public:
    using CTWrapper::CTWrapper;
    CTPen(const CTWrapper<ChartPenState>& other) : CTWrapper(other) {}

    COLORREF GetColor() const { return m_state ? m_state->colour : 0; }
    void SetColor(COLORREF c) { if (m_state) m_state->colour = c; }
    long GetWidth() const { return m_state ? m_state->width : 0; }
    void SetWidth(long w) { if (m_state) m_state->width = static_cast<int>(w); }
    long GetStyle() const { return m_state ? m_state->style : 0; }
    void SetStyle(long s) { if (m_state) m_state->style = static_cast<int>(s); }
    long GetEndStyle() const { return m_state ? m_state->endStyle : 0; }
    void SetEndStyle(long s) { if (m_state) m_state->endStyle = static_cast<int>(s); }
    BOOL GetVisible() const { return m_state && m_state->visible; }
    void SetVisible(BOOL v) { if (m_state) m_state->visible = v != 0; }
};

class CTBrush : public CTWrapper<ChartBrushState>
{
public:
    using CTWrapper::CTWrapper;
    CTBrush(const CTWrapper<ChartBrushState>& other) : CTWrapper(other) {}

    COLORREF GetColor() const { return m_state ? m_state->colour : 0; }
    void SetColor(COLORREF c) { if (m_state) m_state->colour = c; }
    long GetStyle() const { return m_state ? m_state->style : 0; }
    void SetStyle(long s) { if (m_state) m_state->style = static_cast<int>(s); }
};

class CTFont : public CTWrapper<ChartFontState>
{
public:
    using CTWrapper::CTWrapper;
    CTFont(const CTWrapper<ChartFontState>& other) : CTWrapper(other) {}

    std::string GetName() const { return m_state ? m_state->name : std::string(); }
    void SetName(const std::string& n) { if (m_state) m_state->name = n; }
    long GetHeight() const { return m_state ? m_state->height : 0; }
    void SetHeight(long h) { if (m_state) m_state->height = static_cast<int>(h); }
    long GetSize() const { return m_state ? m_state->size : 0; }
    void SetSize(long s) { if (m_state) { m_state->size = static_cast<int>(s); m_state->height = static_cast<int>(s * 96 / 72); } }
    COLORREF GetColor() const { return m_state ? m_state->colour : 0; }
    void SetColor(COLORREF c) { if (m_state) m_state->colour = c; }
    long GetCharset() const { return m_state ? m_state->charSet : 0; }
    void SetCharset(long c) { if (m_state) m_state->charSet = static_cast<BYTE>(c); }
    BOOL GetBold() const { return m_state && m_state->bold; }
    void SetBold(BOOL b) { if (m_state) m_state->bold = b != 0; }
};
