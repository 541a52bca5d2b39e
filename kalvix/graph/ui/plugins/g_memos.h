// Memos on the temperature-against-time chart: text boxes that may point at
// a point with an arrow or a symbol picture (type 0), vertical event lines
// whose text pops up as a tooltip (type 1) and labels beside the point they
// describe (type 2). While editable, Ctrl-drag moves a memo; the finished
// move and right-clicks go to the creator through callbacks, and the plug-in
// never writes a memo itself.
//
// Callbacks:
//   value callback, code 2: (-1, double* value in degrees C), converted in place;
//   moved handler: SMemoMovedEvent; context handler: SMemoContextEvent.
// The memo index is the index within the memo's own list; the marker is 0
// for a recipe memo, 1 for a run-file memo and 2 for an extra memo.
#pragma once

#include "platform/afx/geometry.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGMemos;
class CMemo;
class CProcessFile;
class CTimer;
class CToolTip2;
class CUnitsFormatter;
class CVekfile;
struct STimerTick;

// A memo dragged to a new place (times in milliseconds, values in the
// chart's units).
struct SMemoMovedEvent {
    CGMemos* memos = nullptr;
    CVekfile* run = nullptr;
    CProcessFile* process = nullptr;
    int memoIndex = 0;
    int marker = 0;
    double endTime = 0;
    double endValue = 0;
    double positionTime = 0;
    double positionValue = 0;
};
using MemoMovedHandler = std::function<int(const SMemoMovedEvent&)>;

// A right-click on a memo: its index and the pixel clicked.
struct SMemoContextEvent {
    int memoIndex = 0;
    CPoint point;
    // Whose memo: 0 the recipe's, 1 the run's, 2 one given to the element.
    int marker = 1;
};
using MemoContextHandler = std::function<int(const SMemoContextEvent&)>;

struct SMemoItem
{
    int sourceIndex = 0;
    int sourceMarker = 0;
    int type = 0;
    BOOL pointerShown = TRUE;
    int pointerStyle = 1;
    double positionTime = 0, positionValue = 0;
    double endTime = 0, endValue = 0;
    std::string text;
    COLORREF colour = RGB(255, 255, 255);
    CRect lineRect;
    CRect endRect;
    CRect boxRect;
    CPoint endPixel;
    std::unique_ptr<CToolTip2> tooltip;
    const void* symbol = nullptr;      // the memo's picture (HDIB), borrowed
    COLORREF transparent = 0;
    BOOL showValue = FALSE;
    SMemoItem();
    ~SMemoItem();
};

// A list of memos the creator owns (the bake chart's extra memos).
struct SMemoList
{
    int count = 0;
    const CMemo* memos = nullptr;
};

class CGMemos : public CGraphPlugin
{
public:
    enum class EMode { Normal, Outline, Rubber };

    CGMemos();
    explicit CGMemos(CVekfile* run);
    explicit CGMemos(CProcessFile* process);
    ~CGMemos() override;

    void SetRunFile(CVekfile* run);
    BOOL SetProcessFile(CProcessFile* process);
    CVekfile* GetRunFile() const { return m_run; }
    CProcessFile* GetProcessFile() const { return m_process; }
    void SetMovedCallback(MemoMovedHandler handler) { m_moved = std::move(handler); }
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    void SetContextCallback(MemoContextHandler handler) { m_context = std::move(handler); }

    BOOL IsActive() const { return IsAttached() && IsEnabled() && ItemCount() > 0; }
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    const SMemoItem* GetItem(int index) const;
    BOOL IsDragging() const { return m_dragging; }
    // The item under the point (first hit in array order), -1 when none;
    // part 0 box, 1 end point, 2 event line.
    int HitTest(const CPoint& point, int& part) const;
    void DrawMemo(SMemoItem& item, EMode mode);
    // White text on a dark memo colour: R + B + trunc(1.5 G) < 260.
    static bool NeedsWhiteText(COLORREF colour);

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnIndexChanged(long) override {}
    void OnEditableChanged() override {}
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnBeforeDrawChart(CGraph*) override { return 0; }
    int DoOnEnter(CGraph* chart) override;
    int DoOnExit(CGraph* chart) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnTimer(CGraph*) override { return 0; }
    virtual int OnTooltipTimer(const STimerTick& tick);

    // Set by the creator directly.
    const CUnitsFormatter* m_formatter = nullptr;
    std::string m_valueFormat;
    const SMemoList* m_extraMemos = nullptr;

protected:
    explicit CGMemos(const char* type);

private:
    void BuildItems();
    void AddItem(const CMemo& memo, int index, int marker);
    std::string ValueLabel(const SMemoItem& item) const;
    void DrawPointer(SMemoItem& item, const CPoint& from, const CPoint& to);
    void LayOutPrintedLabels();
    void ArmTooltip(SMemoItem& item);
    void HideTooltip();
    void MoveDragged(long x, long y);

    std::vector<std::unique_ptr<SMemoItem>> m_items;
    int m_dragPart = 0;
    CPoint m_lastDrag;
    int m_dragIndex = -1;
    SMemoItem* m_dragged = nullptr;
    BOOL m_dragging = FALSE;
    CVekfile* m_run = nullptr;
    CProcessFile* m_process = nullptr;
    int m_recipeCount = 0, m_runCount = 0, m_extraCount = 0;
    CTRect m_visible;
    CToolTip2* m_currentTip = nullptr;
    CTimer* m_tipTimer = nullptr;
    long m_lastMouseX = 0, m_lastMouseY = 0;
    MemoMovedHandler m_moved;
    ValueConverter m_valueCallback;
    MemoContextHandler m_context;
    BOOL m_cursorChanged = FALSE;
};

class CGNoteMemos : public CGMemos
{
public:
    CGNoteMemos() : CGMemos("CGNoteMemos") {}
};

class CGTargetPointMemos : public CGMemos
{
public:
    CGTargetPointMemos() : CGMemos("CGTargetPointMemos") {}
};
