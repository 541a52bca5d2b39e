/*
 * Lists the sheet's predicted run with one grid row per sample of the first probe. Fill makes a
 * single pass over the samples, looking up oven zone, meta zone and convection coefficient by
 * sample index and collecting each shown probe's maximum on the way. The probe headings can only
 * be written after that pass, because they carry the maxima. Time and distance are both derived
 * from the sample index, through the sheet's step length and the run's line speed.
 */
#include "kalvix/prediction/ui/pred_test_results_page.h"

#include "grid/grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"

#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace pred_test_results_page {
namespace {

constexpr int kPredTestResultsGridId = 2729;
constexpr int kPredTestShownProbes = 6;
// The six probes take columns 5 to 10, which are the last ones the grid is given.
constexpr int kPredTestFirstProbeColumn = 5;

} // namespace
} // namespace pred_test_results_page

using namespace pred_test_results_page;

CPPagePredTestResults::CPPagePredTestResults(CPSheetPredTest* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Results");
}

CPPagePredTestResults::~CPPagePredTestResults() = default;

BOOL CPPagePredTestResults::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, kPredTestResultsGridId);
    m_grid->Initialize();
    m_grid->SetRowCount(100);
    m_grid->SetColCount(10);
    // One title for each of the columns 0 to 10; column 0, the row heading, shows the time. The
    // loop's bound must match this list.
    const char* titles[] = {"Time", "Dist", "Oven\nZone", "Meta\nZone", "Conv.\nCoeff", "Probe 1",
                            "Probe 2", "Probe 3", "Probe 4", "Probe 5", "Probe 6"};
    for (int col = 0; col <= 10; ++col)
        m_grid->SetCellValue(0, static_cast<DWORD>(col), titles[col]);
    // The titles break over two lines and need the taller heading row.
    m_grid->SetRowHeight(0, 30);
    m_grid->SetColWidth(2, 40);
    m_grid->SetColWidth(3, 40);
    layout->addWidget(m_grid);
    return TRUE;
}

BOOL CPPagePredTestResults::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    // The run or the oven may have been replaced from another page, so the grid is filled anew at
    // each activation.
    Fill();
    return shown;
}

void CPPagePredTestResults::Fill()
{
    EnsureBuilt();
    CCharacterizedOven* oven = m_sheet != nullptr ? m_sheet->GetCharacterizedOven() : nullptr;
    CVekfile* run = m_sheet != nullptr ? m_sheet->GetPredictedRun() : nullptr;
    const CProbeResult* first = run != nullptr ? run->GetProbeResult(0) : nullptr;
    double speed = 0.0;
    // The speed is read by the last test. A first probe implies a run, so the run needs no test of
    // its own.
    if (oven == nullptr || first == nullptr || !run->GetLineSpeed(speed, 0))
        return;
    const int rows = first->GetSampleCount();
    const int probes = run->GetProbeCount();
    const double step = CPSheetPredTest::GetStepSeconds(*oven);
    const int metaZones = oven->GetMetaZoneCount();
    // The count is held at 0 or above before it becomes an unsigned size. The maxima start at 0.0,
    // so a probe that stays below zero shows 0.0.
    std::vector<double> maxima(static_cast<std::size_t>(std::max(probes, 0)), 0.0);
    m_grid->SetRowCount(static_cast<ROWCOL>(rows));
    int meta = 0;
    int metaFirst = 0;
    int metaLast = -1;
    if (metaZones > 0)
        oven->GetMetaZoneSampleRange(0, &metaFirst, &metaLast);
    // No zone has this number, so the first sample inside the oven always counts as a change.
    int previousZone = -1;
    for (int s = 0; s < rows; ++s) {
        const DWORD row = static_cast<DWORD>(s + 1);
        // Moves on once the sample passes the end of the current range, and stays in the last meta
        // zone for the remaining samples.
        if (s > metaLast && meta + 1 < metaZones) {
            ++meta;
            oven->GetMetaZoneSampleRange(meta, &metaFirst, &metaLast);
        }
        int zone = -1;
        if (oven->FindZoneAtSample(s, &zone, speed) && zone >= 0 && !oven->IsBeyondOvenEnd(s)) {
            // The first row of a zone shows the mark instead of its number: samples in zones 0, 0,
            // 1, 1 read 250, 0, 250, 1. Rows outside the oven leave previousZone alone, so coming
            // back to the same zone gives no mark.
            m_grid->SetCellValue(row, 2, zone == previousZone ? zone : kZoneChangeMark);
            previousZone = zone;
        } else {
            m_grid->SetCellValue(row, 2, "Out");
        }
        m_grid->SetCellValue(row, 3, meta);
        const double time = s * step;
        CString text;
        text.Format("%.1f", time);
        m_grid->SetCellValue(row, 0, text);
        // Time is in seconds and is turned into milliseconds, the unit the speed is based on. At 5
        // s and a speed of 0.01 the cell reads 50.0.
        text.Format("%.1f", time * 1000.0 * speed);
        m_grid->SetCellValue(row, 1, text);
        for (int j = 0; j < probes && j < kPredTestShownProbes; ++j) {
            const CProbeResult* probe = run->GetProbeResult(j);
            // The rows follow the first probe, so a shorter probe simply has no value in the later
            // ones.
            if (probe == nullptr || s >= probe->GetSampleCount())
                continue;
            const double value = probe->GetValue(static_cast<unsigned>(s));
            text.Format("%.2f", value);
            m_grid->SetCellValue(row, static_cast<DWORD>(j + kPredTestFirstProbeColumn), text);
            maxima[static_cast<std::size_t>(j)] = std::max(maxima[static_cast<std::size_t>(j)], value);
        }
        text.Format("%.4f", oven->GetConvectionCoefficient(s));
        m_grid->SetCellValue(row, 4, text);
    }
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    CReflowPredictor* predictor = m_sheet->GetPredictor();
    // The average probe is coloured only if its index falls on a shown column; index 2 colours
    // column 7, titled Probe 3. The other two indices are not used.
    if (predictor != nullptr && predictor->GetProduct() != nullptr &&
        predictor->GetRepresentativeProbes(&lightest, &average, &heaviest) && average >= 0 &&
        average < kPredTestShownProbes)
        m_grid->SetCellTextColor(DWORD{0}, static_cast<DWORD>(average + kPredTestFirstProbeColumn), RGB(0, 0, 0xFF));
    for (int j = 0; j < probes && j < kPredTestShownProbes; ++j) {
        CString title;
        // A first probe whose highest value was 243.21 is titled "Probe 1" with (243.2) on the
        // line below.
        title.Format("Probe %d\r\n(%.1f)", j + 1, maxima[static_cast<std::size_t>(j)]);
        m_grid->SetCellValue(0, static_cast<DWORD>(j + kPredTestFirstProbeColumn), title);
    }
}
