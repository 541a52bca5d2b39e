// The run the result-grid tests show: six temperature probes (number 3 of
// probe type 7, number 5 switched off) and a humidity probe, through an
// oven of four heated zones, with overlays of a few temperature probes each,
// shown in an analysis view whose pages make the grids. The English texts
// of the language pack are loaded so that headers read as the program's.
#pragma once

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace result_grid_fixture {

inline constexpr int kHumidityType = 3;

// The English texts, once per program.
inline void LoadEnglishTexts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // KALVIX_TEST_DATA_DIR is <root>/kalvix/analysisui/ui/tests/data.
    std::string root = KALVIX_TEST_DATA_DIR;
    for (int up = 0; up < 5; ++up)
        root = root.substr(0, root.find_last_of('/'));
    std::ifstream file(root + "/langpack/en/strings.tsv");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!CStringTable::Instance().LoadTsv(text.str(), &error))
        ADD_FAILURE() << "the English language pack does not load: " << error;
    kalvix::ui::SetTextSource([](UINT id, std::string& out) { return CStringTable::Instance().Lookup(id, out); });
}

// The probe's reading at the sample replaced by a marker the logger writes
// (kUnsetBrokenConnection, say).
inline void MarkReading(CProbeResult* probe, int sample, double marker)
{
    std::vector<double> values(static_cast<size_t>(probe->GetSampleCount()));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = probe->GetValue(static_cast<unsigned>(i));
    values[static_cast<size_t>(sample)] = marker;
    probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
}

// A probe's readings: an oven profile a little lower for each number.
inline CProbeResult* MakeTrace(int number, int samples, int measurementType = 0, int probeType = 2)
{
    std::vector<double> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        values[static_cast<size_t>(i)] =
            measurementType == kHumidityType ? 40.0 + 0.01 * i : 25.0 + 200.0 * std::sin(3.14159 * i / samples) - 3.0 * number;
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(measurementType);
    probe->SetProbeType(probeType);
    probe->SetData(values.data(), samples, CMilliseconds(1000), 0);
    return probe;
}

inline COven* MakeZonedOven(int heated, long long zoneMs)
{
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int z = 0; z < heated; ++z) {
        CZone zone;
        zone.SetHeated(1);
        zone.SetDuration(CMilliseconds(zoneMs));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    return oven;
}

struct SRunShape
{
    int samples = 240;
    int heatedZones = 4;
    // Temperature probes of each overlay (0: a humidity probe only).
    std::vector<int> overlays{};
    bool baseShown = true;
    int probeOrder = 1;
};

class CResultGridTest : public ::testing::Test
{
protected:
    CResultGridTest()
    {
        LoadEnglishTexts();
        host.resize(900, 600);
        view.Create(&host, QRect(0, 0, 900, 600), 4105);
        view.SetUnitsFormatter(&units);
        view.SetViewDataParameters(&viewData);
        view.SetProbeColors(&probeColours);
        view.SetLoggerColors(&loggerColours);
        view.CreateTabStrip();
    }
    ~CResultGridTest() override { view.DestroyPages(); }

    // The run of the shape, with one results set holding the analysis
    // (parameters added to the recipe), calculated and shown.
    void Build(const SRunShape& shape, CAnalysis* analysis, CAnalysisParameters* parameters,
               const std::function<void(CVekfile&)>& adjust = {})
    {
        MakeRun(shape);
        if (analysis->GetDisplayOptions() != nullptr)
            analysis->GetDisplayOptions()->SetSortBy(shape.probeOrder);
        ShowWithAnalysis(analysis, parameters, adjust);
    }

    // The run made, with one results set holding the analysis (parameters
    // added to the recipe), calculated and shown.
    void ShowWithAnalysis(CAnalysis* analysis, CAnalysisParameters* parameters,
                          const std::function<void(CVekfile&)>& adjust = {})
    {
        recipe->AddAnalysisParameters(parameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->AddAnalysis(analysis);
        // The run's copies share the display options the prototype owns.
        prototype.reset(analysis);
        ShowWithSet(adjust);
    }

    // A wave solder run of the shape on a machine of the oven type (its
    // overlays too), with that many probes (six to eight; below six the
    // rest measure no temperature), probe 3 a plain probe of type 2 and
    // probe 5 switched on, shown with the analysis.
    void ShowOnWaveMachine(CAnalysis* analysis, CAnalysisParameters* parameters, int ovenType, int probes,
                           const SRunShape& shape = {})
    {
        const auto onTheMachine = [ovenType](CVekfile& each) {
            each.SetRunType(2);
            each.GetOven()->SetOvenTypeCode(ovenType);
        };
        MakeRun(shape);
        run->GetProbeResult(2)->SetProbeType(2);
        run->GetProbeResult(4)->SetEnabled(1);
        for (int n = 6; n < probes; ++n)
            run->AddProbeResult(MakeTrace(n + 2, shape.samples));
        for (int n = probes; n < 6; ++n)
            run->GetProbeResult(n)->SetMeasurementType(4);
        ShowWithAnalysis(analysis, parameters, onTheMachine);
        onTheMachine(*run);
    }

    // The run of the shape with no results set yet.
    void MakeRun(const SRunShape& shape)
    {
        view.DestroyPages();
        view.SetRun(nullptr, 0);
        run = std::make_unique<CVekfile>(0);
        auto* file = new CProcessFile;
        file->SetOven(MakeZonedOven(shape.heatedZones, shape.samples * 1000LL / (shape.heatedZones + 1)), 0);
        recipe = new CReflowRecipe;
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
        const CZoom whole(CMilliseconds(0), CMilliseconds(shape.samples * 1000LL), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        run->SetZoomMode(0);
        for (int n = 1; n <= 6; ++n)
            run->AddProbeResult(MakeTrace(n, shape.samples, 0, n == 3 ? 7 : 2));
        run->AddProbeResult(MakeTrace(7, shape.samples, kHumidityType));
        run->GetProbeResult(4)->SetEnabled(0);
        for (size_t o = 0; o < shape.overlays.size(); ++o) {
            auto* overlay = new CVekfile(0);
            overlay->SetFullZoom(whole);
            overlay->SetUserZoom(whole);
            if (shape.overlays[o] == 0)
                overlay->AddProbeResult(MakeTrace(1, shape.samples, kHumidityType));
            for (int n = 1; n <= shape.overlays[o]; ++n)
                overlay->AddProbeResult(MakeTrace(n, shape.samples));
            run->AddOverlay(overlay);
        }
        run->m_bShowBaseRun = shape.baseShown ? 1 : 0;
    }

    // prototypeSet (made by the test) added to the run, calculated, shown.
    void ShowWithSet(const std::function<void(CVekfile&)>& adjust = {})
    {
        // The reflow and chill sets are combined sets shown whole.
        const int category = prototypeSet->GetCategory();
        if (prototypeSet->GetKind() == 0 && (category == 1 || category == 3 || category == 5))
            prototypeSet->SetKind(1);
        run->AddResultsSet(*prototypeSet);
        if (adjust)
            adjust(*run);
        run->CopyResultsSetsToOverlays();
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        view.SetRun(run.get(), 0);
    }

    // The first page item with a result grid (a bake chart's grid is on
    // its second tab), else the first item.
    CAnalysisViewPageItem* Item() const
    {
        CAnalysisViewPageItem* first = nullptr;
        for (int i = 0; i < view.GetPageCount(); ++i)
            if (CAnalysisViewPage* page = view.GetPage(i); page != nullptr && page->GetItem(0) != nullptr) {
                if (page->GetItem(0)->GetGrid() != nullptr)
                    return page->GetItem(0);
                if (first == nullptr)
                    first = page->GetItem(0);
            }
        return first;
    }
    CAnalysisGrid* Grid() const { return Item() != nullptr ? Item()->GetGrid() : nullptr; }
    CAnalysis* Analysis() const { return run->GetResultsSet(0)->GetAnalysis(0); }
    static CString Text(CGXGrid* grid, int row, int col)
    {
        return grid->GetCellCStringValue(static_cast<DWORD>(row), static_cast<DWORD>(col));
    }
    // A cell's own background colour (0 when it has none) and boldness.
    static COLORREF CellBackground(CGXGrid* grid, int row, int col)
    {
        COLORREF colour = 0;
        grid->GetCellBackgroundColor(static_cast<DWORD>(row), static_cast<DWORD>(col), colour);
        return colour;
    }
    static bool IsBold(CGXGrid* grid, int row, int col)
    {
        return grid->LookupStyleRowCol(static_cast<DWORD>(row), static_cast<DWORD>(col)).GetFont().GetBold() != 0;
    }

    QApplication& app = kalvix::ui::test::App();
    QWidget host;
    CAnalysisView view;
    CUnitsFormatter units;
    CProbeColors probeColours;
    CLoggerColors loggerColours;
    CViewDataAnalysisParameters viewData;
    std::unique_ptr<CAnalysis> prototype;
    std::unique_ptr<CResultsSet> prototypeSet;
    std::unique_ptr<CVekfile> run;
    CReflowRecipe* recipe = nullptr;
};

} // namespace result_grid_fixture
