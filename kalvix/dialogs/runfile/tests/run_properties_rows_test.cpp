// The rows of a run's properties: which rows appear, with what values, for a
// single run and for a multi-logger set with overlays.
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/dialogs/runfile/audit_trail_rows.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace run_properties_rows_test {
namespace {

class PropertyRowsTest : public ::testing::Test
{
protected:
    PropertyRowsTest()
        : m_strings({{406, "File"}, {409, "Probes"}, {410, "Interval"}, {411, "Downloaded"}, {412, "Start"},
                     {413, "Internal temperature"}, {414, "Logger"}, {889, "Battery"}, {1264, "Overlay %d"},
                     {1487, "Mixed"}, {2075, "Battery flat"}, {2074, "Over temperature"},
                     {33129, "hh:mm:ss"}, {33153, "mm:ss"}, {33128, "mm:ss.ss"}})
    {
    }
    std::unique_ptr<CVekfile> Downloaded(const char* logger, int stopReason)
    {
        auto run = MakeSampleRun(2, 10, [](int, int) { return 20.0; }, false);
        run->SetSourceType(0);
        run->SetLoggerName(logger);
        run->m_nStopReason = stopReason;
        run->SetStartDateTime(COleDateTime(2026, 2, 3, 8, 0, 0));
        run->m_dtDownload = COleDateTime(2026, 2, 3, 9, 0, 0);
        return run;
    }
    const SPropertyRow* Find(const std::vector<SPropertyRow>& rows, const char* label)
    {
        for (const SPropertyRow& row : rows)
            if (row.label.str().rfind(label, 0) == 0)
                return &row;
        return nullptr;
    }

    CScopedStringTable m_strings;
    CUnitsFormatter m_units;
    SRunPropertiesContext m_context;
};

TEST_F(PropertyRowsTest, ValueRules)
{
    EXPECT_FALSE(IsShownPropertyDate(COleDateTime(1977, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(IsShownPropertyDate(COleDateTime(1970, 6, 1, 0, 0, 0)));
    EXPECT_TRUE(IsShownPropertyDate(COleDateTime(1977, 1, 1, 0, 0, 1)));
    EXPECT_TRUE(IsShownInternalTemperature(-150.0));
    EXPECT_FALSE(IsShownInternalTemperature(-150.1));
    EXPECT_EQ(FormatRemainingBattery(0.04).str(), "99.9%");
    EXPECT_EQ(FormatRemainingBattery(0.0).str(), "100.0%");
    EXPECT_EQ(FormatRemainingBattery(12.34).str(), "87.7%");
}

TEST_F(PropertyRowsTest, SingleDownloadedRun)
{
    auto run = Downloaded("V21-1234-A", 1);
    run->SetFilename("/runs/oven 3.vek");
    run->SetLoggerInternalTemperature(CDegreesC(-150.1, kUnitCelsius));
    // The logger reported no download date.
    run->m_dtDownload = COleDateTime(1977, 1, 1, 0, 0, 0);
    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "File"));
    EXPECT_EQ(Find(rows, "File")->values[0].str(), "oven 3 ");
    EXPECT_EQ(Find(rows, "File")->kind, SPropertyRow::covered);
    EXPECT_EQ(Find(rows, "Probes")->values[0].str(), "2 ");
    EXPECT_FALSE(Find(rows, "Downloaded"));
    EXPECT_FALSE(Find(rows, "Internal temperature"));
    ASSERT_TRUE(Find(rows, "Logger"));
    EXPECT_EQ(Find(rows, "Logger")->values[0].str(), "1234 ");
    EXPECT_EQ(rows.back().kind, SPropertyRow::spanning);
    EXPECT_EQ(rows.back().label.str(), "Battery flat");

    run->SetLoggerInternalTemperature(CDegreesC(-150.0, kUnitCelsius));
    EXPECT_TRUE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Internal temperature"));
}

TEST_F(PropertyRowsTest, MixedIntervals)
{
    auto run = Downloaded("V21-1-A", 0);
    EXPECT_EQ(Find(BuildRunPropertyRows(*run, m_units, m_context), "Interval")->values[0].str().find("Mixed"),
              std::string::npos);
    run->GetProbeResult(1, false, true)->AddSampleInterval(CSampleInterval(CMilliseconds(500), 5u, CMilliseconds(5000)));
    EXPECT_EQ(Find(BuildRunPropertyRows(*run, m_units, m_context), "Interval")->values[0].str(), "Mixed ");
}

// The interval's value has the fields of the picture shown beside it, in
// every time style the user can choose; the row carries it.
TEST_F(PropertyRowsTest, TheIntervalFollowsThePictureShownBesideIt)
{
    for (auto [style, interval, shown] : {std::tuple{0, 1000, "00:00:01 (hh:mm:ss)"}, std::tuple{1, 1000, "0:01 (mm:ss)"},
                                          std::tuple{1, 3723000, "62:03 (mm:ss)"}, std::tuple{0, 3723000, "01:02:03 (hh:mm:ss)"},
                                          std::tuple{2, 1000, "00:00:01 (hh:mm:ss)"}, std::tuple{5, 1000, "00:00:01 (hh:mm:ss)"},
                                          std::tuple{1, 100, "0:00.1 (mm:ss)"}, std::tuple{0, 250, "00:00:00.25 (hh:mm:ss)"},
                                          std::tuple{1, 1500, "0:01.5 (mm:ss)"}}) {
        m_units.SetTimeUnit(style);
        EXPECT_EQ(FormatPropertyInterval(m_units, interval).str(), shown) << style << " " << interval;
    }
    m_units.SetTimeUnit(0);
    auto run = Downloaded("V21-1-A", 0);
    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    const SPropertyRow* row = Find(rows, "Interval");
    ASSERT_TRUE(row);
    const std::string value = row->values[0].str();
    EXPECT_NE(value.find(" (hh:mm:ss) "), std::string::npos) << value;
    EXPECT_EQ(std::count(value.begin(), value.end(), ':'), 4) << value;
}

TEST_F(PropertyRowsTest, MultiLoggerSetSharesStopRowsAndNumbersItsOverlays)
{
    auto run = Downloaded("V21-A-x", 1);
    run->m_bMultiLogger = 1;
    for (auto [logger, reason] : {std::pair{"V21-B-x", 1}, std::pair{"V21-C-x", 2}}) {
        auto member = Downloaded(logger, reason);
        member->m_bMultiLogger = 1;
        run->AddOverlay(member.release());
    }
    auto overlay = Downloaded("V21-D-x", 0);
    overlay->SetFilename("/runs/other.vek");
    run->AddOverlay(overlay.release());
    ASSERT_EQ(run->CountMultiLoggerRuns(false), 3);

    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "Logger"));
    EXPECT_EQ(Find(rows, "Logger")->values.size(), 3u);
    ASSERT_TRUE(Find(rows, "Battery flat"));
    EXPECT_EQ(Find(rows, "Battery flat")->label.str(), "Battery flat (A,B)");
    EXPECT_EQ(Find(rows, "Over temperature")->label.str(), "Over temperature (C)");
    ASSERT_TRUE(Find(rows, "Overlay"));
    EXPECT_EQ(Find(rows, "Overlay")->label.str(), "Overlay 1 ");
    EXPECT_EQ(Find(rows, "Overlay")->values[0].str(), "other ");
}

}  // namespace
}  // namespace run_properties_rows_test

#include "kalvix/dialogs/runfile/audit_trail_rows.h"

namespace run_properties_rows_test {
namespace {

TEST_F(PropertyRowsTest, AuditTrailRowsNumberOnAcrossLoggers)
{
    auto run = Downloaded("V21-A-x", 0);
    run->m_bMultiLogger = 1;
    auto member = Downloaded("V21-B-x", 0);
    member->m_bMultiLogger = 1;
    for (int i = 0; i < 2; ++i)
        run->AddAuditTrailEntry(13, "ANNA", COleDateTime(2026, 2, 3, 10, i, 0));
    for (int i = 0; i < 13; ++i)
        member->AddAuditTrailEntry(25, "BEN", i == 0 ? COleDateTime() : COleDateTime(2026, 2, 3, 11, i, 0));
    run->AddOverlay(member.release());
    const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(*run, m_units);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].logger, 0);
    EXPECT_FALSE(rows[0].when.IsEmpty());
    EXPECT_EQ(rows[2].number, 3);
    EXPECT_EQ(rows[2].logger, 1);
    EXPECT_EQ(rows[2].user.str(), "BEN");
    EXPECT_TRUE(rows[2].when.IsEmpty());   // stamped 0
    EXPECT_EQ(rows[14].number, 15);

    CVekfile empty(0);
    EXPECT_TRUE(BuildAuditTrailRows(empty, m_units).empty());
}

// An entry's values take the places its text names ("%1"); a value with no
// place follows in brackets, a place with no value is left out.
TEST_F(PropertyRowsTest, AuditTrailTextsTakeTheirValuesInTheirPlaces)
{
    CScopedStringTable texts({{33044, "Logger measurement correction %1 attached."}, {33046, "Correction removed."}});
    struct Case {
        int code;
        std::vector<CString> values;
        std::string described;
    } const cases[] = {
        {1, {"/runs/offsets.lmo"}, "Logger measurement correction /runs/offsets.lmo attached."},
        {1, {}, "Logger measurement correction attached."},
        {3, {"/runs/offsets.lmo"}, "Correction removed. (/runs/offsets.lmo)"},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        std::vector<CAuditTrailExtra> extras;
        for (const CString& value : c.values) {
            std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(value));
            extras.push_back(*extra);
        }
        run.AddAuditTrailEntry(c.code, "ANNA", COleDateTime(2026, 2, 3, 10, 0, 0), c.values.empty() ? nullptr : &extras);
        const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(run, m_units);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].what.str(), c.described);
    }
}

}  // namespace
}  // namespace run_properties_rows_test
