// A small child window of a graph that shows a text in a box in the tooltip
// colours, centred one tip height under a point of the graph. The memos
// plug-in shows a memo's text with it, and lays tips out on the printed
// chart with Measure and Paint.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/ui/gdi_objects.h"

#include <QWidget>

#include <string>

class CDC;

class CToolTip2 : public QWidget
{
    Q_OBJECT

public:
    CToolTip2();

    // Remembers the graph and makes the tip font (size from string 34004,
    // 8 when below 8 or above 14; face from string 34002). Hidden.
    BOOL Create(QWidget* graph);
    // Copies the text without trailing white space.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    // 1 when shown: 0 for an empty text or a tip already shown.
    int Show(const CPoint& point);
    void Hide();
    BOOL IsShown() const { return m_shown; }
    CPoint GetAnchor() const { return CPoint(m_anchorX, m_anchorY); }
    int GetFontPointSize() const { return m_pointSize; }

    CSize Measure(CDC* dc);
    void Paint(CDC* dc, const CRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place(const CPoint& point);

    std::string m_text;
    QWidget* m_graph = nullptr;
    BOOL m_shown = FALSE;
    int m_anchorX = 0;
    int m_anchorY = 0;
    int m_pointSize = 8;
    CFont m_font;
};
