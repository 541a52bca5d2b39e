// What the small chart windows of the editors and previews share: a title
// in a white box, axis labels handed to the owner, label steps from the
// axis labeller and the zoom that never gets narrower than the labels'
// smallest step.
#pragma once

#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "platform/chart/graph_preview.h"

#include <functional>
#include <string>

class CUnitsFormatter;

// An axis label of a preview window to be written: the window, the axis, the
// series and point of the label (-1: the label's own value), its value and
// its text, which the handler may rewrite (answering above 0 when it did).
struct SPreviewAxisLabelRequest
{
    CGraphPreview* window = nullptr;
    long axis = 0;
    long series = 0;
    long valueIndex = 0;
    double value = 0;
    std::string* text = nullptr;
};
using PreviewAxisLabelHandler = std::function<int(const SPreviewAxisLabelRequest&)>;

class CGPreviewWindow : public CGraphPreview
{
public:
    explicit CGPreviewWindow(QWidget* parent = nullptr);

    // The formatter writes and reads the labels; the chart's own numbers
    // take its decimal separator too.
    void SetUnitsFormatter(const CUnitsFormatter* formatter);
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    void SetBottomAxisLabelHandler(PreviewAxisLabelHandler handler) { m_bottomLabel = std::move(handler); }
    void SetLeftAxisLabelHandler(PreviewAxisLabelHandler handler) { m_leftLabel = std::move(handler); }
    SAxisLabellerRecord& GetTimeLabels() { return m_timeLabels; }
    SAxisLabellerRecord& GetValueLabels() { return m_valueLabels; }
    BOOL IsZoomedView() const { return m_zoomed; }
    const CTRect& GetKeptRect() const { return m_kept; }
    // The visible limits: left and right of the bottom axis, bottom and top
    // of the left axis.
    CTRect GetVisibleLimitsRect() const;

    // Shortens a text to a width: while too wide and longer than 2
    // characters, its last character goes and "..." is appended; at least
    // `keep` characters of the text stay before the dots.
    std::string ShortenToWidth(const std::string& text, long width, size_t keep = 0);
    // The title centred in the chart box in a white box, clipped to the
    // chart rectangle shrunk by a pixel; shortened to the box's width - 8
    // when asked.
    void DrawTitleBox(const std::string& title, bool shorten);

    int DoOnGetAxisLabel(long axis, long seriesIndex, long valueIndex, std::string* text) override;
    int DoOnGetNextAxisLabel(long axis, long labelIndex, double* value, BOOL* more) override;
    int DoOnScroll() override;
    int DoOnUndoZoom() override;
    int DoOnZoom() override;

protected:
    const CUnitsFormatter* m_formatter = nullptr;
    PreviewAxisLabelHandler m_bottomLabel, m_leftLabel;
    SAxisLabellerRecord m_timeLabels, m_valueLabels;
    CAxisLabeller m_labeller;
    CTRect m_kept;
    BOOL m_zoomed = FALSE;
};
