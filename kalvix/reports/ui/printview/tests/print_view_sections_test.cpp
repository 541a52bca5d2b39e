// A run report with every section of a run: the sample run with notes, a
// product picture, the logger's pass/fail limits, alarms, the alarm
// limits, lethality sets, the corrections and an audit trail printed to
// PDF, each section found on the pages the plan gave it, in order.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/limits_fixture.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <memory>

namespace print_view_sections_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// The run is filled section by section, planned once through SPlannedJob for its items and page
// count, then printed to PDF. Text searched on the printed pages is compared with the plan and
// with the order of the sections.
TEST_F(PrintFixture, EverySectionOfARunReportInThePlansPageOrder)
{
    run->SetNotes("Belt checked by the night shift");
    auto* product = new CProduct;
    product->SetLength(CMillimeters(200.0, kLengthMillimeters));
    product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
    // At 40 by 20 pixels the picture has the same 2:1 shape as the product of 200 by 100 mm.
    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    CProbeMapEntry entry;
    entry.SetX(CMillimeters(50.0, kLengthMillimeters));
    entry.SetY(CMillimeters(50.0, kLengthMillimeters));
    entry.SetProbeNumber(1);
    product->AddProbeMapEntry(entry);
    run->GetProcessFile()->SetProduct(product);
    // Forty alarms give the list a recognisable first and last row. The probe number runs through
    // 1 to 5 and 0, so alarm 6 gets 0 and alarm 7 gets 1 again.
    for (int n = 1; n <= 40; ++n) {
        CAlarm alarm;
        CString title;
        title.Format("Zone alarm %d", n);
        alarm.SetText(title);
        alarm.m_nProbe = n % 6;
        run->AddAlarm(alarm);
    }
    for (int n = 1; n <= 30; ++n) {
        CString what;
        what.Format("Edit number %d", n);
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(what));
        // The vector holds its own copy of the extra, which the unique_ptr still deletes. Both
        // live for one pass of the loop, while the entry is added.
        const std::vector<CAuditTrailExtra> extras = {*extra};
        run->AddAuditTrailEntry(1, "ANNA", COleDateTime(2026, 1, 12, 10, 0, 0), &extras);
    }
    run->SetLoggerPassFailParameters(limits_fixture::MakeLimits(2, 2).get());
    limits_fixture::AddF0Parameters(*run->GetRecipe(), 3);
    auto* peak = new CMaximumMinimumAnalysisParameters;
    // Any alarm limits the new analysis starts with are dropped, so the one added below is the
    // only one it carries.
    peak->DeleteAlarmParameters();
    peak->AddAlarmParameters(new CAlarmParametersDouble(1, 250.0, 1, -1));
    run->GetRecipe()->AddAnalysisParameters(peak);
    CF0Analysis f0;
    CResultsSet lethality;
    lethality.SetName("Lethality");
    lethality.AddAnalysis(&f0);
    run->AddResultsSet(lethality);
    // The run's calibration offsets (a set of 30 points) and its probe
    // correction factors.
    auto* offsets = new CMeasurementCorrection;
    CMeasurementCorrectionProbes spool;
    spool.AddProbe(1);
    spool.m_strLoggerName = "LOG-7";
    // The nominal values run from 100.0 to 100.0 + 10.0 * 29 = 390.0. The 390.0 is looked up in
    // the PDF further down as proof that the table was printed to its end.
    for (int k = 0; k < 30; ++k)
        spool.AddSetPoint(CMeasurementCorrectionSetPoint(100.0 + 10.0 * k, 99.5 + 10.0 * k, 99.75 + 10.0 * k));
    offsets->AddCorrectionProbes(&spool);
    run->SetMeasurementCorrection(offsets, false);
    auto* factors = new CMeasurementCorrection;
    // One set for each of two probes, so the plan must count two factor tables. The offsets above
    // put their 30 points into a single set and count as one table.
    for (unsigned probe : {1u, 2u}) {
        CMeasurementCorrectionProbes set;
        set.AddProbe(probe);
        set.AddSetPoint(CMeasurementCorrectionSetPoint(150.0, 149.25, CMeasurementCorrectionSetPoint::kNotSet));
        factors->AddCorrectionProbes(&set);
    }
    run->SetLoggerMeasurementCorrection(factors, false);
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_NOTES | ITEM_PROBE_MAP | ITEM_OVEN_SETTINGS |
                                               ITEM_SIGNATURE_LINE | ITEM_ALARMS | ITEM_AUDIT_TRAIL |
                                               ITEM_PASS_FAIL_LIMITS | ITEM_F0_PARAMETERS | ITEM_ALARM_LIMITS |
                                               ITEM_CORRECTIONS;
    SPlannedJob planned(job);
    // The items are read back from the view, not from the options, because the plan can clear an
    // item that has nothing to print. A bit still set here means the section had data.
    const unsigned items = planned.view.GetItemsToInclude();
    for (unsigned item : {ITEM_NOTES, ITEM_PROBE_MAP, ITEM_OVEN_SETTINGS, ITEM_ALARMS, ITEM_AUDIT_TRAIL,
                          ITEM_PASS_FAIL_LIMITS, ITEM_F0_PARAMETERS, ITEM_ALARM_LIMITS, ITEM_CORRECTIONS})
        EXPECT_NE(items & item, 0u) << std::hex << item;
    EXPECT_EQ(planned.view.GetSurveyOffsetTableCount(), 1);
    EXPECT_EQ(planned.view.GetSurveyFactorTableCount(), 2);
    // Constructing SPlannedJob already draws page 1, so the loop begins at page 2 and takes the
    // remaining pages through the same view.
    for (int page = 2; page <= planned.view.GetPageCount(); ++page)
        planned.Print(page);

    const std::string path = PathIn("everything.pdf");
    const int pages = CPrintManager::PrintToPdf(job, path);
    ASSERT_EQ(pages, planned.view.GetPageCount());
    // Extracts the PDF one page at a time and returns the first page that holds the text, counted
    // from 1, or 0 if no page does. A text that also occurs earlier in the report gives the
    // earlier page.
    auto pageOf = [&](const std::string& text) {
        for (int p = 1; p <= pages; ++p)
            if (CommandOutput("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + path +
                              "' - 2>/dev/null")
                    .find(text) != std::string::npos)
                return p;
        return 0;
    };
    for (const char* pageOne : {"Run Details", "Notes", "Belt checked by the night shift", "Product", "Signature:",
                                "Zone"})
        EXPECT_EQ(pageOf(pageOne), 1) << pageOne;
    const int results = pageOf("Maximum/Minimum");
    const int limits = pageOf(LoadStringText(33715));
    const int alarms = pageOf("Zone alarm 1");
    const int lastAlarm = pageOf("Zone alarm 40");
    const int alarmLimits = pageOf(LoadStringText(1837));
    const int lethalitySets = pageOf(LoadStringText(2860));
    const int audit = pageOf("Audit Trail");
    const int lastEdit = pageOf("Edit number 30");
    // A text that is not found gives page 0. With the results known to be on a real page, each
    // comparison in the chain below also fails for a section that was not printed, not only for
    // one out of order.
    ASSERT_GT(results, 0);
    EXPECT_GE(limits, results);
    // Ties the printed page to the plan: the caption must stand on the very page the view reserved
    // for the limits.
    EXPECT_EQ(limits, planned.view.GetPassFailLimitsPage());
    EXPECT_GE(alarms, limits);
    EXPECT_GE(lastAlarm, alarms);
    EXPECT_GE(alarmLimits, lastAlarm);
    EXPECT_GE(lethalitySets, alarmLimits);
    const int calibrationOffsets = pageOf("Calibration O");
    // The nominal value of the last set point, k = 29, formatted by the same units object as the
    // report so that the search text matches the printed cell.
    const int lastOffset = pageOf(units.FormatTemperature(390.0, false, false, true, 2));
    const int correctionFactors = pageOf("Probe Correction Factors");
    EXPECT_GE(calibrationOffsets, lethalitySets);
    EXPECT_GE(lastOffset, calibrationOffsets) << "the offsets' last set point is printed";
    EXPECT_GE(correctionFactors, lastOffset);
    EXPECT_GE(audit, correctionFactors);
    EXPECT_GT(calibrationOffsets, 0);
    EXPECT_GT(correctionFactors, 0);
    EXPECT_EQ(lastEdit, pages) << "the audit trail ends the report";
}

// Corrections whose probe sets cover none of the run's probes print nothing:
// the audit trail after the results starts where it starts without them.
TEST_F(PrintFixture, CorrectionsOfOtherProbesLeaveNoSectionBehind)
{
    for (int n = 1; n <= 3; ++n)
        run->AddAuditTrailEntry(1, "ANNA", COleDateTime(2026, 1, 12, 10, n, 0), nullptr);
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    // Results in several bands: they start on page 2 and the audit trail
    // follows them there.
    for (const char* name : {"Second", "Third", "Fourth"}) {
        CResultsSet set;
        set.SetName(name);
        set.AddAnalysis(&maxMin);
        run->AddResultsSet(set);
        // The link to the run is set on the set fetched back from the run, at the last index, not
        // on the local one. It has to be in place before CalculateRun works through the sets.
        run->GetResultsSet(run->GetResultsSetCount() - 1)->SetVekfile(run.get());
    }
    run->CalculateRun(true, false, 99);
    options.GetPrintOptions().ItemsToInclude = ITEM_AUDIT_TRAIL | ITEM_CORRECTIONS;
    // Plans the report afresh and returns the top of the first audit trail slice that holds rows;
    // slices with a negative startRow are passed over. It is called before and after the
    // correction is set, and both plans must have no offset table and no corrections item.
    auto auditTop = [this]() {
        options.GetPrintOptions().SetReportType(REPORT_STANDARD);
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetSurveyOffsetTableCount(), 0);
        EXPECT_EQ(planned.view.GetItemsToInclude() & ITEM_CORRECTIONS, 0u);
        for (const SGridSlicePageInfo& slice : planned.view.GetAuditTrailPages())
            if (slice.startRow >= 0)
                return static_cast<int>(slice.rect.top);
        ADD_FAILURE() << "no audit trail printed";
        // A value for the compiler and the comparison only: two equal -1 results would pass the
        // final check, but the failure added above has already failed the test.
        return -1;
    };
    // The reference position has to be measured before the run receives its correction.
    const int without = auditTop();
    auto* offsets = new CMeasurementCorrection;
    CMeasurementCorrectionProbes other;
    other.AddProbe(99);
    other.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 99.5, 99.75));
    offsets->AddCorrectionProbes(&other);
    run->SetMeasurementCorrection(offsets, false);
    // An equal top shows that neither a heading nor a gap was reserved for the corrections, even
    // though ITEM_CORRECTIONS was requested.
    EXPECT_EQ(auditTop(), without);
}

} // namespace print_view_sections_test
