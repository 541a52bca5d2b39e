// The chart's canvas state: shared by graph.cpp and canvas.cpp only.
#pragma once

#include "platform/chart/chart_values.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <memory>

struct CGraph::CanvasState
{
    std::shared_ptr<ChartPenState> pen = std::make_shared<ChartPenState>();
    std::shared_ptr<ChartBrushState> brush = std::make_shared<ChartBrushState>();
    std::shared_ptr<ChartFontState> font = std::make_shared<ChartFontState>();
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = TRANSPARENT;
    UINT textAlign = 0;

    // The DC of the retained picture between renders, and the render's DC.
    std::unique_ptr<CDC> pictureDC;
    CDC* renderDC = nullptr;

    std::unique_ptr<CPen> gdiPen;
    std::unique_ptr<CBrush> gdiBrush;
    std::unique_ptr<CFont> gdiFont;

    // Selects the canvas' pen, brush and font into the DC.
    void Select(CDC& dc);
    // After drawing between renders: the window shows the picture again.
    void Touched(CGraph& graph);
};
