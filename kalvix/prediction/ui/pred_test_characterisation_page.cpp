/*
 * Tabulates an oven's characterisation, one row per coefficient sample: time, distance, zones, the
 * sensor readings of up to three artefact runs, the coefficients and the effective traces.
 * OnInitDialog lays out the headings, and OnSetActive calls Fill each time the page is shown. Fill
 * reads everything from the sheet and its characterised oven and changes neither. Series that are
 * absent or too short leave their cells unwritten.
 */
#include "kalvix/prediction/ui/pred_test_characterisation_page.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "grid/grid.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"

#include <QVBoxLayout>

namespace pred_test_characterisation_page {
namespace {

constexpr int kPredTestCharacterisationGridId = 2729;

// Shared by the numeric columns so that they all show three decimals: 0.12345 becomes 0.123. The
// meta zone index is written directly, as a whole number.
void PutCharacterisationValue(CGXGrid* grid, DWORD row, DWORD col, double value)
{
    CString text;
    text.Format("%.3f", value);
    grid->SetCellValue(row, col, text);
}

} // namespace
} // namespace pred_test_characterisation_page

using namespace pred_test_characterisation_page;

CPPagePredTestCharacterization::CPPagePredTestCharacterization(CPSheetPredTest* sheet)
    : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Characterisation");
}

CPPagePredTestCharacterization::~CPPagePredTestCharacterization() = default;

BOOL CPPagePredTestCharacterization::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, kPredTestCharacterisationGridId);
    m_grid->Initialize();
    m_grid->SetRowCount(100);
    m_grid->SetColCount(21);
    // The position in this list is the column number that Fill writes to, from 0 for Time to 21
    // for the effective heater. Moving a title means moving the matching column in Fill, and the
    // loop below needs exactly 22 entries.
    const char* titles[] = {"Time",   "Dist",   "Meta",   "Zone\nName", "Air1", "Air2",        "Air3", "Black1",
                            "Black2", "Black3", "Shiny1", "Shiny2",     "Shiny3", "Conv.\nCoeff", "f",    "g",
                            "h",      "i",      "j",      "k",          "Eff.\nAir", "Eff.\nHeater"};
    for (int col = 0; col <= 21; ++col) {
        m_grid->SetCellValue(0, static_cast<DWORD>(col), titles[col]);
        m_grid->SetColWidth(col, col == 0 ? 35 : col == 2 ? 30 : (col >= 14 && col <= 19) ? 35 : 40);
    }
    // Comes after the fixed widths, which are the starting point for fitting the columns to their
    // headings.
    GrowGridColumnsToHeadings(m_grid, 0, 21);
    m_grid->SetRowHeight(0, 30);
    layout->addWidget(m_grid);
    return TRUE;
}

BOOL CPPagePredTestCharacterization::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    Fill();
    return shown;
}

void CPPagePredTestCharacterization::Fill()
{
    // The grid is made in OnInitDialog, so the page has to be built before anything below touches
    // it.
    EnsureBuilt();
    const CCharacterizedOven* oven = m_sheet != nullptr ? m_sheet->GetCharacterizedOven() : nullptr;
    if (oven == nullptr || !oven->IsCharacterised())
        return;
    const int steps = oven->GetCoefficientSampleCount();
    if (m_grid->GetRowCount() == steps)
        return;
    // Air, black and shiny: probes 0, 2 and 1 of each artefact run.
    const CProbeResult* sensors[3][3] = {};
    // Runs that are missing leave null entries in the table, and the loop over the sensors skips
    // those columns.
    for (int r = 0; r < 3 && r < oven->GetArtefactRunCount(); ++r)
        if (const CVekfile* run = oven->GetArtefactRun(r)) {
            sensors[0][r] = run->GetProbeResult(0);
            sensors[1][r] = run->GetProbeResult(2);
            sensors[2][r] = run->GetProbeResult(1);
        }
    const CVekfile* first = oven->GetArtefactRun(0);
    double speed = 0.0;
    // The distance column needs the belt speed of the first artefact run. Without it the method
    // ends before the grid is resized.
    if (first == nullptr || !first->GetLineSpeed(speed, 0))
        return;
    m_grid->SetRowCount(static_cast<ROWCOL>(steps));
    const double dt = CPSheetPredTest::GetStepSeconds(*oven);
    int meta = 0;
    int metaFirst = 0;
    // A last sample of -1 stands for an empty range until the oven supplies the real one.
    int metaLast = -1;
    oven->GetMetaZoneSampleRange(0, &metaFirst, &metaLast);
    int zone = 0;
    int zoneFirst = 0;
    int zoneLast = -1;
    oven->GetZoneSampleRange(0, &zoneFirst, &zoneLast);
    const CProbeResult* effectiveAir = m_sheet->GetEffectiveAirTrace();
    const CProbeResult* effectiveHeater = m_sheet->GetEffectiveHeaterTrace();
    // The coefficients f, g and h are shown together or not at all: one missing series blanks all
    // three columns. The same holds for i, j and k below, independently of this group.
    const bool airTriple = oven->GetCoefficientSeries(CCharacterizedOven::seriesF) != nullptr &&
                           oven->GetCoefficientSeries(CCharacterizedOven::seriesG) != nullptr &&
                           oven->GetCoefficientSeries(CCharacterizedOven::seriesH) != nullptr;
    const bool radiantTriple = oven->GetCoefficientSeries(CCharacterizedOven::seriesI) != nullptr &&
                               oven->GetCoefficientSeries(CCharacterizedOven::seriesJ) != nullptr &&
                               oven->GetCoefficientSeries(CCharacterizedOven::seriesK) != nullptr;
    for (int s = 0; s < steps; ++s) {
        const DWORD row = static_cast<DWORD>(s + 1);
        // Moves on when the sample passes the end of the current range: if meta zone 0 covers
        // samples 0 to 49, sample 50 switches to meta zone 1. At most one zone is advanced per
        // sample, and the last one keeps any samples beyond its end.
        if (s > metaLast && meta + 1 < oven->GetMetaZoneCount()) {
            ++meta;
            oven->GetMetaZoneSampleRange(meta, &metaFirst, &metaLast);
        }
        // Zones advance by the same rule but on their own counter, as their borders need not agree
        // with those of the meta zones.
        if (s > zoneLast && zone + 1 < oven->GetZoneCount()) {
            ++zone;
            oven->GetZoneSampleRange(zone, &zoneFirst, &zoneLast);
        }
        const double time = s * dt;
        PutCharacterisationValue(m_grid, row, 0, time);
        // The speed is a distance per millisecond, hence the factor 1000 on the seconds. At 5 s
        // and a speed of 0.02 the distance is 5 * 1000 * 0.02 = 100.
        PutCharacterisationValue(m_grid, row, 1, time * 1000.0 * speed);
        m_grid->SetCellValue(row, 2, meta);
        const CZone* ovenZone = oven->GetZone(zone);
        CString name = ovenZone != nullptr ? ovenZone->GetName() : CString();
        // A zone that is absent or has no name is shown by its number counted from 1, so index 0
        // reads #1. The meta column counts from 0.
        if (name.IsEmpty())
            name.Format("#%d", zone + 1);
        m_grid->SetCellValue(row, 3, name);
        for (int kind = 0; kind < 3; ++kind)
            for (int r = 0; r < 3; ++r) {
                const CProbeResult* trace = sensors[kind][r];
                // Runs can differ in length, so each trace is checked against its own sample
                // count. The column follows from sensor kind and run: kind 2 (shiny) of run index
                // 1 gives 4 + 3 * 2 + 1 = 11, headed Shiny2.
                if (trace != nullptr && s < trace->GetSampleCount())
                    PutCharacterisationValue(m_grid, row, static_cast<DWORD>(4 + 3 * kind + r),
                                             trace->GetValue(static_cast<unsigned>(s)));
            }
        PutCharacterisationValue(m_grid, row, 13, oven->GetConvectionCoefficient(s));
        if (airTriple) {
            PutCharacterisationValue(m_grid, row, 14, oven->GetCoefficientF(s));
            PutCharacterisationValue(m_grid, row, 15, oven->GetCoefficientG(s));
            PutCharacterisationValue(m_grid, row, 16, oven->GetCoefficientH(s));
        }
        if (radiantTriple) {
            PutCharacterisationValue(m_grid, row, 17, oven->GetCoefficientI(s));
            PutCharacterisationValue(m_grid, row, 18, oven->GetCoefficientJ(s));
            PutCharacterisationValue(m_grid, row, 19, oven->GetCoefficientK(s));
        }
        // The effective traces come from the sheet, not the oven, and may be null or shorter than
        // the coefficient series; rows past their end get no value.
        if (effectiveAir != nullptr && s < effectiveAir->GetSampleCount())
            PutCharacterisationValue(m_grid, row, 20, effectiveAir->GetValue(static_cast<unsigned>(s)));
        if (effectiveHeater != nullptr && s < effectiveHeater->GetSampleCount())
            PutCharacterisationValue(m_grid, row, 21, effectiveHeater->GetValue(static_cast<unsigned>(s)));
    }
}
