// The sheet of a bake chart's overlays and tolerance curve, opened from the
// analysis view's bake chart. It has no Apply button; with auto-close (a
// live run) it ends as cancelled two minutes after it opened. Help shows
// the topic of the page on top.
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"

#include <memory>

class CTimer;

class CBakeChartOverlayPropertySheet : public CResizingPropertySheet
{
    Q_OBJECT
public:
    static constexpr UINT kCaptionId = 33999;
    static constexpr unsigned kAutoCloseMs = 120000;

    CBakeChartOverlayPropertySheet(UINT captionId, QWidget* parent, UINT selectedPage, BOOL autoClose);
    ~CBakeChartOverlayPropertySheet() override;

    BOOL OnInitDialog() override;
    BOOL IsAutoClose() const { return m_bAutoClose; }
    CTimer* GetAutoCloseTimer() const { return m_timer.get(); }
    void OnAutoClose();
    // The help topic of the page shown.
    void OnHelp();

private:
    BOOL m_bAutoClose;
    std::unique_ptr<CTimer> m_timer;
};
