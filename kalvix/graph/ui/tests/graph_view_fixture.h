// The graph view over a test run: its own global options (a product family
// per test), the default units, the run and overlays it shows, and the
// hints and commands it sends back.
#pragma once

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>

#include <array>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class CRecipePredictionProcessLimits;
class CToleranceCurve;

namespace graph_view_fixture {

// One item trended over two runs five days apart (100 and 110).
inline void FillTwoRunTrend(CSimpleTrendAnalysis& trend)
{
    trend.SetItemCount(1);
    trend.AddParameterSet();
    trend.SetStartDate(45000);
    trend.SetRunOffsets({0, 5});
    trend.GetResult(0, 0)->SetValues({100.0, 110.0});
}

// True when a pixel within two of (x, y) has the colour.
inline bool ColourNear(const QImage& image, int x, int y, COLORREF colour)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == wanted)
                return true;
    return false;
}

struct CViewSetUp
{
    std::unique_ptr<CGlobalOptions> options;
    CUnitsFormatter formatter;
    std::unique_ptr<CVekfile> run;
    CSimpleTrendAnalysis* trend = nullptr;
    std::vector<int> hintsSent;
    std::vector<UINT> commands;
    int documentState = 0;
    // The document lets the run's points be edited; recalculations of an
    // edited run it was asked for.
    bool runEditable = true;
    bool curveEditing = false;
    // The run or trend analysis the document is closing (null: none named).
    const void* closingEntry = nullptr;
    // What the analysis view last said of its view-data table (-1: no view).
    int analysisViewData = -1;
    int editedRunRecalculations = 0;
    // Times the document was told the user edited a curve on the chart.
    int editsMarked = 0;
    // Runs whose settings the chart changed, recalculated.
    int changedRunRecalculations = 0;
    std::vector<std::pair<int, long long>> ovenStartLinesMoved;
    // Ranges dragged on the chart: analysis type, start and end.
    std::vector<std::tuple<int, double, double>> rangesDragged;
    // A survey set point's four times as the chart reported them.
    std::vector<std::array<double, 4>> setPointRangesDragged;
    // What the survey's range window does with a drag it is told of: stores
    // it into the set point (none: nothing is stored).
    std::function<void(double, double, double, double)> storeDragged;
    // The process limits of the prediction shown (none: no such prediction).
    const CRecipePredictionProcessLimits* predictionLimits = nullptr;
    CToleranceCurve* predictionTarget = nullptr;
    const CProduct* boardWithRun = nullptr;
    int predictionKind = -1;
    // The results set the user selected last (-1: none).
    int selectedResultsSet = -1;
    // The predicted run when the prediction's entry is current.
    CVekfile* predictedRun = nullptr;
    // The animation window's virtual probe (none without a run) and time.
    CVekfile* animatedRun = nullptr;
    int animatedProbe = -1;
    long long animationTime = 0;
    std::unique_ptr<CGraphView> view;

    explicit CViewSetUp(int family = kFamilyOven)
        : options(std::make_unique<CGlobalOptions>(family))
    {
        kalvix::ui::test::App();
    }

    SGraphViewContext Context()
    {
        SGraphViewContext context;
        context.globalOptions = options.get();
        context.unitsFormatter = &formatter;
        context.run = [this] { return run.get(); };
        context.trend = [this] { return trend; };
        context.updateAllViews = [this](int hint) { hintsSent.push_back(hint); };
        context.runCommand = [this](UINT command) { commands.push_back(command); };
        context.documentState = [this] { return documentState; };
        context.isRunEditable = [this] { return runEditable; };
        context.recalculateEditedRun = [this] { ++editedRunRecalculations; };
        context.recalculateChangedRun = [this] { ++changedRunRecalculations; };
        context.isCurveEditing = [this] { return curveEditing; };
        context.closingEntry = [this] { return closingEntry; };
        context.markEditModified = [this] { ++editsMarked; };
        context.analysisViewDataState = [this] { return analysisViewData; };
        context.predictionProcessLimits = [this] { return predictionLimits; };
        context.predictionTargetProfile = [this] { return predictionTarget; };
        context.productCarriesRun = [this](const CProduct* product) { return product == boardWithRun; };
        context.predictionShownKind = [this] { return predictionKind; };
        context.selectedResultsSet = [this] { return selectedResultsSet; };
        context.predictedRun = [this] { return predictedRun; };
        context.animationVirtualProbe = [this](int& probe, CMilliseconds& time) {
            probe = animatedProbe;
            time = CMilliseconds(animationTime);
            return animatedRun;
        };
        context.ovenStartLineMoved = [this](int index, const CMilliseconds& time) {
            ovenStartLinesMoved.emplace_back(index, time.GetMilliseconds());
        };
        context.analysisRangeDragged = [this](int type, double start, double end) {
            rangesDragged.emplace_back(type, start, end);
        };
        context.setPointRangesDragged = [this](double start, double end, double secondStart, double secondEnd) {
            setPointRangesDragged.push_back({start, end, secondStart, secondEnd});
            if (storeDragged)
                storeDragged(start, end, secondStart, secondEnd);
        };
        context.setPointWindowStored = [this] { return static_cast<bool>(storeDragged); };
        return context;
    }

    // Makes the view (created unless asked not to) at a size.
    CGraphView& Make(int width = 900, int height = 600, bool create = true)
    {
        view = std::make_unique<CGraphView>();
        view->SetContext(Context());
        if (create)
            view->Create("Graph");
        view->resize(width, height);
        return *view;
    }

    // Makes the view over a run of two probes and fifty samples and draws
    // it.
    CGraphView& MakeDrawnTwoProbeRun()
    {
        SetRun(2, 50);
        CGraphView& made = Make();
        made.OnUpdate(kHintRedraw, DWORD(0));
        return made;
    }

    // The element of that name on the drawn view's profile chart, when it
    // is of that kind.
    template <class T>
    T* ProfileElement(const char* name) const
    {
        return view ? dynamic_cast<T*>(view->FindElement(view->GetProfileChart(), name)) : nullptr;
    }

    // Makes the view (800 x 500) showing the run `shown` points at, which
    // the test moves as the document changes its current entry.
    CGraphView& MakeShowing(CVekfile*& shown)
    {
        CGraphView& made = Make(800, 500, false);
        SGraphViewContext context = Context();
        context.run = [&shown] { return shown; };
        made.SetContext(context);
        made.Create("Graph");
        return made;
    }

    // A run of probes that rise each at its own pace.
    CVekfile* SetRun(int probes, int samples, bool withOven = true)
    {
        run = MakeSampleRun(probes, samples, [samples](int p, int i) { return SampleOvenReading(p, i, samples); }, withOven);
        run->UpdateFullZoom(0, 0, true, true);
        run->SetUserZoom(run->GetFullZoom());
        run->SetZoomMode(0);
        return run.get();
    }
};

// Drags on a chart between a point a quarter into its plot and the plot's
// middle, counting the context menus the view opens (each dismissed).
struct SPlotDrags
{
    CGraph* chart;
    long x0, y0, x1, y1;
    int menus = 0;
    kalvix::ui::CScopedPopupMenuHandler pick{[this](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    }};

    explicit SPlotDrags(CGraph* graph)
        : chart(graph), x0(graph->GetPlotRect().left + graph->GetPlotRect().Width() / 4),
          y0(graph->GetPlotRect().top + graph->GetPlotRect().Height() / 4),
          x1(graph->GetPlotRect().left + graph->GetPlotRect().Width() / 2),
          y1(graph->GetPlotRect().top + graph->GetPlotRect().Height() / 2)
    {
    }
    // Presses the button at one pixel, moves through the middle to the
    // other and lets go there.
    void Drag(long button, long fromX, long fromY, long toX, long toY) const
    {
        chart->ChartMouseDown(button, 0, fromX, fromY);
        chart->ChartMouseMove(0, (fromX + toX) / 2, (fromY + toY) / 2);
        chart->ChartMouseMove(0, toX, toY);
        chart->ChartMouseUp(button, 0, toX, toY);
    }
};

} // namespace graph_view_fixture
