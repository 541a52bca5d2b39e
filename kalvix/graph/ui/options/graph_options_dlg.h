// The graph options sheet of a run, and the one-page graph options of the
// trend charts. Both work on the graph options of the global options and
// save them after OK; nothing is written or saved after Cancel.
//
// The caller hands in what belongs to the run (its right-axis type, its
// fixed right-axis range, a copy of its custom units) and reads back after
// OK what the user changed of them.
#pragma once

#include "kalvix/model/probes/zoom.h"
#include "platform/afx/types.h"

#include <functional>
#include <memory>
#include <vector>

class CAxisCustomUnits;
class CGlobalOptions;
class CResizingPropertySheet;
class QWidget;

inline constexpr UINT IDS_GRAPH_OPTIONS_CAPTION = 160;
// The 3-D page's tab in the food, oven and furnace families.
inline constexpr UINT IDS_GRAPH_OPTIONS_3D_CAPTION = 2679;
// The features that show the 3-D page and the tolerance page.
inline constexpr int kGraphOptions3DFeature = 1638;
inline constexpr int kGraphOptionsThermoFeature = 1639;
inline constexpr int kGraphOptionsToleranceFeature = 2585;

// Makes the sheet the pages run in: the caption, the parent, the page to
// open and whether it cancels itself after two minutes without an answer.
using GraphOptionsSheetMaker =
    std::function<std::unique_ptr<CResizingPropertySheet>(UINT caption, QWidget* parent, UINT page, BOOL autoClose)>;

class CGraphOptionsDlg
{
public:
    // Without options, those of the application; without a feature check
    // the sheet cannot be shown.
    explicit CGraphOptionsDlg(CGlobalOptions* options = nullptr, std::function<bool(int)> isFeatureShown = {});
    ~CGraphOptionsDlg();
    CGraphOptionsDlg(const CGraphOptionsDlg&) = delete;
    CGraphOptionsDlg& operator=(const CGraphOptionsDlg&) = delete;

    // Without a maker the sheet is a plain resizing sheet that never
    // cancels itself.
    void SetSheetMaker(GraphOptionsSheetMaker maker) { m_makeSheet = std::move(maker); }

    // IDOK or IDCANCEL as the sheet ends; IDCANCEL without showing anything
    // when there are no options or no feature check.
    int DoModal(QWidget* parent, int page, const CZoom* zoom, int mode3D, int autoClose);
    int DoModalAtFirstPage(QWidget* parent) { return DoModal(parent, 0, nullptr, 0, 0); }
    int DoModalAtThirdPage(QWidget* parent) { return DoModal(parent, 2, nullptr, 0, 0); }

    void GetZoom(CZoom& zoom) const { zoom = Zoom; }
    void GetRightAxisRange(double& minimum, double& maximum) const
    {
        minimum = RangeMin;
        maximum = RangeMax;
    }
    void SetRightAxisRange(double minimum, double maximum)
    {
        RangeMin = minimum;
        RangeMax = maximum;
    }

    CZoom Zoom;
    int ZoomChanged = 0;
    int TelemetryChanged = 0;
    int RightAxisRangeChanged = 0;
    int RightAxisType = 8;
    int RangeSensorType = 8;
    double RangeMin = 0;
    double RangeMax = 0;
    std::vector<CAxisCustomUnits>* CustomUnits = nullptr;

private:
    CGlobalOptions* m_pOptions;
    std::function<bool(int)> m_isFeatureShown;
    GraphOptionsSheetMaker m_makeSheet;
};

// The graph options of the trend charts: the probe grid with symbols alone.
class CGraphOptionsSPCDlg
{
public:
    explicit CGraphOptionsSPCDlg(CGlobalOptions* options = nullptr);
    void SetSheetMaker(GraphOptionsSheetMaker maker) { m_makeSheet = std::move(maker); }
    int DoModal(QWidget* parent);

private:
    CGlobalOptions* m_pOptions;
    GraphOptionsSheetMaker m_makeSheet;
};
