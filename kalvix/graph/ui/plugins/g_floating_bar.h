// The bars drawn across the chart below the plot: a strip over the time
// window of the oven's zones with the zones as filled blocks, a scale of the
// product's position along the oven (or of index cycles or kiln places) and
// a caption. A bar sits docked under the bottom axis labels, where the docked
// bars of a chart reserve room in its bottom panel margin, or floats at a
// height the user drags it to with Ctrl and the left button.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph_plugin.h"

#include <string>
#include <vector>

class CProcessFile;
class CVekfile;

class CGFloatingBar : public CGraphPlugin
{
public:
    // Scale kinds.
    static constexpr int kScaleDistance = 0;
    static constexpr int kScaleCycles = 1;
    static constexpr int kScaleKilnPerCar = 2;
    static constexpr int kScaleKiln = 3;

    ~CGFloatingBar() override;

    void SetVekfile(CVekfile* run);
    void SetProcessFile(CProcessFile* process);
    CVekfile* GetVekfile() const { return m_run; }
    CProcessFile* GetProcessFile() const { return m_process; }

    // The label handler gets the bar's scale labels (drawn 0).
    void SetScaleLabels(BOOL show, const std::string& format, AxisLabelHandler handler);
    void GetScaleLabels(BOOL& show, std::string& format, AxisLabelHandler& handler) const;
    void SetCaption(const std::string& caption) { m_caption = caption; }
    const std::string& GetCaption() const { return m_caption; }
    void SetLengthUnit(int unit) { m_lengthUnit = unit; }
    int GetLengthUnit() const { return m_lengthUnit; }
    void SetFillColour(COLORREF colour) { m_fillColour = colour; }
    COLORREF GetFillColour() const { return m_fillColour; }
    void SetShowAllZones(BOOL all) { m_showAllZones = all; }
    BOOL GetShowAllZones() const { return m_showAllZones; }
    void SetCallback1(CMemberPtrBase* callback) { ReplaceMemberPtr(m_callback1, callback); }
    void SetCallback2(CMemberPtrBase* callback) { ReplaceMemberPtr(m_callback2, callback); }

    void SetPosition(int position);
    int GetPosition() const { return m_position; }
    BOOL IsDocked() const { return m_position == -1; }
    BOOL IsDragging() const { return m_dragging; }
    const CRect& GetBarRect() const { return m_barRect; }
    const CRect& GetDrawnRect() const { return m_drawnRect; }
    double GetMajorStep() const { return m_majorStep; }
    double GetMinorStep() const { return m_minorStep; }
    int GetScaleKind() const { return m_scaleKind; }

    virtual int GetBarHeight() const = 0;
    virtual BOOL CanDraw() const;
    virtual int Draw() = 0;
    virtual int DrawContents() = 0;
    virtual void DrawScale(double start, double end, long& labelEdge);
    virtual void DrawScaleSection(double start, double end, long& labelEdge, BOOL measuring);
    virtual void CalculateBarRect();
    virtual double GetLineSpeed() const;

    BOOL IsDistanceAxis() const;
    BOOL FindOtherBars(BOOL& docked) const;
    void AdjustPanelMargin();
    // A bar pinned over the plot asks the chart for its room there while it
    // can draw, and gives the room back when it cannot.
    void ReserveRoomAbovePlot();
    void Refresh();

    BOOL OnAttach(CGraph* graph) override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnVisibleChanged() override;
    void OnEnableChanged() override {}
    void OnEditableChanged() override {}
    void OnIndexChanged(long) override {}
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;

    // Set by the owner directly.
    BOOL m_fill = TRUE;
    BOOL m_zonesInBar = FALSE;
    BOOL m_scaleAtBottom = FALSE;
    BOOL m_positionInPercent = TRUE;
    BOOL m_pinToChartTop = FALSE;
    int m_defaultMargin = 4;
    // 1: the distance (or index count) starts again after each timed zone
    // the product has passed; 0: the timed zones are left out of it.
    BOOL m_conversionFlag = FALSE;
    int m_countPerCar = 1;

protected:
    CGFloatingBar(const char* type, CVekfile* run, int height);
    CGFloatingBar(const char* type, CProcessFile* process, int height);
    CGFloatingBar(const char* type, int height);

    void RefreshVisibleRange();
public:
    // The visible range, read anew from the chart (zeros when not attached).
    const CTRect& GetVisibleRange()
    {
        RefreshVisibleRange();
        return m_visible;
    }
protected:
    // Lays the bar out for this repaint, draws its contents and adjusts the
    // panel margin; with copyRect the drawn rectangle is the bar's.
    int LayOutAndDraw(BOOL copyRect);
    void FillZoneBlocks(const CRect& rect, BOOL thickTop);
    void FillBlock(const CRect& rect, BOOL thickTop);
    void DrawDragFrame();
    void DragTo(long y);
    bool ScaleValue(double time, double& value) const;
    std::string ScaleLabel(double value, double limit) const;
    long TimePixel(double time) const;

    CVekfile* m_run = nullptr;
    CProcessFile* m_process = nullptr;
    CMemberPtrBase* m_callback1 = nullptr;
    CMemberPtrBase* m_callback2 = nullptr;
    int m_lengthUnit = 0;
    std::string m_caption;
    BOOL m_showScale = TRUE;
    std::string m_labelFormat = "###0.###c";
    AxisLabelHandler m_labelCallback;
    CTRect m_visible;
    BOOL m_dragging = FALSE;
    CRect m_dragRect;
    long m_grabOffset = 0;
    BOOL m_showAllZones = FALSE;
    CGPluginUtils m_utils;
    int m_zoneCount = 0;
    std::vector<CZoom> m_windows;
    std::vector<int> m_timed;
    BOOL m_dragFrameDrawn = FALSE;
    CRect m_drawnRect;
    CRect m_barRect;
    COLORREF m_fillColour = RGB(0xF0, 0xF0, 0xF0);
    int m_fillStyle = 7;
    int m_position = -1;
    double m_majorStep = 0;
    double m_minorStep = 0;
    BOOL m_kiln = FALSE;
    int m_scaleKind = kScaleDistance;
};

class CGOvenBar : public CGFloatingBar
{
public:
    explicit CGOvenBar(CVekfile* run);
    explicit CGOvenBar(CProcessFile* process);
    CGOvenBar();

    int GetBarHeight() const override { return 32; }
    BOOL CanDraw() const override;
    int Draw() override;
    int DrawContents() override;

protected:
    CGOvenBar(const char* type, CVekfile* run);
    CGOvenBar(const char* type, CProcessFile* process);
    explicit CGOvenBar(const char* type);
};

class CGKilnBar : public CGOvenBar
{
public:
    explicit CGKilnBar(CVekfile* run);
    explicit CGKilnBar(CProcessFile* process);
    CGKilnBar();
};

class CGMimicBar : public CGFloatingBar
{
public:
    explicit CGMimicBar(CVekfile* run);
    explicit CGMimicBar(CProcessFile* process);
    CGMimicBar();
    ~CGMimicBar() override;

    void SetVekfile(CVekfile* run);
    void SetCompact(BOOL compact);
    BOOL GetCompact() const { return m_compact; }
    int GetStripHeight() const { return m_stripHeight; }
    int GetBarHeight() const override { return m_barHeight; }
    const CMimicBarCache& GetCache() const { return m_cache; }
    int Draw() override;
    int DrawContents() override;
    void CalculateBarRect() override;

private:
    void ClearCache() { m_cache.clear(); }

    CRect m_bottomStrip;
    CRect m_topStrip;
    BOOL m_compact = FALSE;
    int m_stripHeight = 26;
    int m_secondStrip = 26;
    int m_barHeight = 78;
    CMimicBarCache m_cache;
};
