// The rows of a run's properties: which rows appear, with what values, for a
// single run and for a multi-logger set with overlays.
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/dialogs/runfile/audit_trail_rows.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace run_properties_rows_test {
namespace {

// GoogleTest builds a new fixture for each test, so units and context changed in one test do not
// reach the next. Within a test they stay changed until set back, which several tests below have
// to do between their checks.
class PropertyRowsTest : public ::testing::Test
{
protected:
    // The row builder takes its labels from the string table by number, so the words given here
    // are the ones the tests search for. Some labels begin alike, such as Battery and Battery
    // flat, or Logger and Logger offsets, which matters to Find. A number used by the rows but
    // absent here has no wording the tests could check.
    PropertyRowsTest()
        : m_strings({{406, "File"}, {408, "Operator"}, {409, "Probes"}, {410, "Interval"}, {411, "Downloaded"}, {412, "Start"},
                     {413, "Internal temperature"}, {414, "Logger"}, {889, "Battery"}, {1264, "Overlay %d"},
                     {2528, "Low battery"}, {2529, "%s in"},
                     {1487, "Mixed"}, {2075, "Battery flat"}, {2074, "Over temperature"}, {2674, "May be incomplete"},
                     {33129, "hh:mm:ss"}, {33153, "mm:ss"}, {33128, "mm:ss.ss"}, {415, "Trigger"},
                     {416, "At once"}, {848, "No trigger"}, {2000, "Record now"}, {377, "Rising"}, {378, "Falling"},
                     {417, "At a time"}, {418, "Button"}, {385, "External"}, {419, "Combined"}, {420, "Level"},
                     {421, "Time"}, {2392, "Probe offsets"}, {2422, "Logger offsets"}, {2504, "(unnamed)"},
                     {1977, "First used"}, {1860, "Total usage"}, {1695, "Certificate %d"}, {2823, "Interface"},
                     {1265, "Tolerance curve"}, {1266, "Oven"}, {919, "Product"},
                     {1396, "Board run"}, {1184, "Board profile"}, {921, "Recipe"}, {948, "Ideal"}})
    {
    }
    // Gives a run of two probes with ten samples each, all at 20 degrees, that counts as read from
    // a logger. Source type 0 is what lets the logger's rows appear; the battery test switches it
    // to 1 and loses them. The part of the name between the dashes is what the rows show:
    // V21-1234-A gives 1234. Callers change the run further before they build its rows.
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
    // Compares only the beginning of a label, so trailing spaces and endings such as (A,B) need
    // not be given. The first matching row wins, and a short label can therefore hit a longer one.
    // The pointer leads into the vector passed in: with a temporary vector it may be used only
    // within the same statement. Null means that there is no such row.
    const SPropertyRow* Find(const std::vector<SPropertyRow>& rows, const char* label)
    {
        for (const SPropertyRow& row : rows)
            if (row.label.str().rfind(label, 0) == 0)
                return &row;
        return nullptr;
    }

    // Members are built in the order of declaration, so the string table exists before the
    // formatter and the context, and is destroyed after them.
    CScopedStringTable m_strings;
    CUnitsFormatter m_units;
    SRunPropertiesContext m_context;
};

TEST_F(PropertyRowsTest, ValueRules)
{
    // Midnight at the start of 1977 itself still counts as no date; one second later is the first
    // date shown.
    EXPECT_FALSE(IsShownPropertyDate(COleDateTime(1977, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(IsShownPropertyDate(COleDateTime(1970, 6, 1, 0, 0, 0)));
    EXPECT_TRUE(IsShownPropertyDate(COleDateTime(1977, 1, 1, 0, 0, 1)));
    // The limit belongs to the shown range: -150.0 is shown, -150.1 is not.
    EXPECT_TRUE(IsShownInternalTemperature(-150.0));
    EXPECT_FALSE(IsShownInternalTemperature(-150.1));
    // The argument is the used share. 100 - 0.04 is 99.96, which rounding would show as 100.0; a
    // battery that has been used at all stays at 99.9, and 100.0 is kept for exactly 0. Other
    // values round as usual: 100 - 12.34 is 87.66 and gives 87.7.
    EXPECT_EQ(FormatRemainingBattery(0.04).str(), "99.9%");
    EXPECT_EQ(FormatRemainingBattery(0.0).str(), "100.0%");
    EXPECT_EQ(FormatRemainingBattery(12.34).str(), "87.7%");
}

TEST_F(PropertyRowsTest, SingleDownloadedRun)
{
    auto run = Downloaded("V21-1234-A", 1);
    run->SetFilename("/runs/oven 3.vek");
    // Just below the lowest shown temperature, so the row is missing until the end of the test
    // raises the value by a tenth of a degree.
    run->SetLoggerInternalTemperature(CDegreesC(-150.1, kUnitCelsius));
    // The logger reported no download date.
    run->m_dtDownload = COleDateTime(1977, 1, 1, 0, 0, 0);
    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "File"));
    // The folder and the extension are dropped, and the value ends in a space like most values
    // here.
    EXPECT_EQ(Find(rows, "File")->values[0].str(), "oven 3 ");
    EXPECT_EQ(Find(rows, "File")->kind, SPropertyRow::covered);
    EXPECT_EQ(Find(rows, "Probes")->values[0].str(), "2 ");
    EXPECT_FALSE(Find(rows, "Downloaded"));
    EXPECT_FALSE(Find(rows, "Internal temperature"));
    ASSERT_TRUE(Find(rows, "Logger"));
    EXPECT_EQ(Find(rows, "Logger")->values[0].str(), "1234 ");
    // The stop reason is a row with its text in the label, spanning the columns, and it comes
    // last.
    EXPECT_EQ(rows.back().kind, SPropertyRow::spanning);
    EXPECT_EQ(rows.back().label.str(), "Battery flat");

    run->SetLoggerInternalTemperature(CDegreesC(-150.0, kUnitCelsius));
    EXPECT_TRUE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Internal temperature"));
}

// The properties only show the operator: its row names the operator and
// where it is changed (Edit > Run Notes edits it), also when none is set.
TEST_F(PropertyRowsTest, TheOperatorRowSaysWhereTheOperatorIsChanged)
{
    auto run = Downloaded("V21-1234-A", 1);
    // With the empty name the check of the value's beginning holds for any text, so that pass
    // rests on the two checks for the hint.
    for (const char* name : {"Bea Lund", ""}) {
        SCOPED_TRACE(name);
        run->SetOperatorName(name);
        const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
        const SPropertyRow* row = Find(rows, "Operator");
        ASSERT_NE(row, nullptr);
        const std::string value = row->values[0].str();
        EXPECT_EQ(value.rfind(name, 0), 0u) << value;
        EXPECT_NE(value.find("Edit > Run Notes"), std::string::npos) << value;
        EXPECT_NE(row->tooltips[0].str().find("Edit > Run Notes"), std::string::npos);
    }
}

// The warning that a run may be incomplete follows bit 0x1000 of the
// logger's status word (the word the download fills and the printed report
// reads), not of its second word; a run that stopped over temperature has
// its own row instead.
TEST_F(PropertyRowsTest, TheIncompleteRunWarningFollowsTheStatusWord)
{
    struct Case
    {
        const char* name;
        unsigned short statusWord;
        unsigned short secondWord;
        int stopReason;
        bool warned;
    };
    // The third case sets the same status bit as the first. Only stop reason 2 differs, so it
    // alone suppresses the warning.
    const Case cases[] = {
        {"status word bit", 0x1000, 0, 1, true},
        {"second word bit only", 0, 0x1000, 1, false},
        {"stopped over temperature", 0x1000, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = Downloaded("V21-1234-A", c.stopReason);
        run->SetStatusWord(c.statusWord);
        run->SetStatusWord2(c.secondWord);
        const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
        EXPECT_EQ(Find(rows, "May be incomplete") != nullptr, c.warned);
    }
    // A multi-logger set names the loggers whose runs may be incomplete.
    auto run = Downloaded("V21-A-x", 1);
    // Both runs carry the multi-logger flag. The member has the bit only in its second word, so
    // the label must name A and leave out B.
    run->m_bMultiLogger = 1;
    run->SetStatusWord(0x1000);
    auto member = Downloaded("V21-B-x", 1);
    member->m_bMultiLogger = 1;
    member->SetStatusWord2(0x1000);
    // release() leaves member empty, so everything about the member has to be set before this
    // call.
    run->AddOverlay(member.release());
    const std::vector<SPropertyRow> setRows = BuildRunPropertyRows(*run, m_units, m_context);
    const SPropertyRow* warning = Find(setRows, "May be incomplete");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->label.str(), "May be incomplete (A)");
}

// The battery a telemetry run's packets report: the remaining share, and
// when the logger first said it was low (a later low packet moves nothing;
// charging and unknown codes keep the last level).
TEST_F(PropertyRowsTest, TelemetryBatteryRows)
{
    // Stop reason 2 is needed here: with 1 the run would have a Battery flat row, which Find would
    // return for Battery, and the checks for a missing row would fail.
    auto run = Downloaded("V21-1234-A", 2);
    SRunBatteryRecord battery;
    // The record is handed to the context again after each change below; changing the local one
    // alone would leave the rows as they were.
    m_context.battery = {battery};
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Battery")) << "not a telemetry run";
    run->m_bTelemetry = 1;
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Battery"))
        << "no packet reported a level yet";

    // Only 88 is a level. The negative codes -3 and -6 leave it standing, so the row still shows
    // 88.0%. Unlike the argument of FormatRemainingBattery, this number is already the remaining
    // share.
    for (int level : {88, -3, -6})
        battery.Record(level, 4);
    m_context.battery = {battery};
    std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "Battery"));
    EXPECT_EQ(Find(rows, "Battery")->values[0].str(), "88.0% ");
    EXPECT_FALSE(Find(rows, "Low battery"));

    // Ten samples a second apart: low at the last, reported again later.
    battery.Record(-5, 9);
    battery.Record(-5, 10);
    EXPECT_EQ(battery.lowBatterySample, 9);
    m_context.battery = {battery};
    rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "Low battery"));
    // Sample 9 at one second per sample lies 9000 ms into the run. The label's string adds the
    // word after the time, and the row adds the closing space.
    EXPECT_EQ(Find(rows, "Low battery")->values[0].str(), m_units.FormatTime(CMilliseconds(9000)) + " in ");

    // A low sample the run does not hold gives no time.
    battery.lowBatterySample = 50;
    m_context.battery = {battery};
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Low battery"));
    // The run is still marked as telemetry and the record still has its level; the source type
    // alone removes the row.
    run->SetSourceType(1);
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Battery")) << "not from a logger";
}

TEST_F(PropertyRowsTest, MixedIntervals)
{
    auto run = Downloaded("V21-1-A", 0);
    EXPECT_EQ(Find(BuildRunPropertyRows(*run, m_units, m_context), "Interval")->values[0].str().find("Mixed"),
              std::string::npos);
    // A second interval of another length on one probe is enough. The row then gives no number at
    // all, only the word.
    run->GetProbeResult(1, false, true)->AddSampleInterval(CSampleInterval(CMilliseconds(500), 5u, CMilliseconds(5000)));
    EXPECT_EQ(Find(BuildRunPropertyRows(*run, m_units, m_context), "Interval")->values[0].str(), "Mixed ");
}

// The interval's value has the fields of the picture shown beside it, in
// every time style the user can choose; the row carries it.
TEST_F(PropertyRowsTest, TheIntervalFollowsThePictureShownBesideIt)
{
    // Styles 0, 2 and 5 use hours, style 1 minutes only. 3723000 ms are 3723 s: 1 h 2 min 3 s
    // gives 01:02:03, while style 1 lets the minutes run past 59 and gives 62:03. Minutes are not
    // padded in style 1. Fractions appear only when there are some, without trailing zeros (250 ms
    // gives .25), and the picture beside them stays the same.
    for (auto [style, interval, shown] : {std::tuple{0, 1000, "00:00:01 (hh:mm:ss)"}, std::tuple{1, 1000, "0:01 (mm:ss)"},
                                          std::tuple{1, 3723000, "62:03 (mm:ss)"}, std::tuple{0, 3723000, "01:02:03 (hh:mm:ss)"},
                                          std::tuple{2, 1000, "00:00:01 (hh:mm:ss)"}, std::tuple{5, 1000, "00:00:01 (hh:mm:ss)"},
                                          std::tuple{1, 100, "0:00.1 (mm:ss)"}, std::tuple{0, 250, "00:00:00.25 (hh:mm:ss)"},
                                          std::tuple{1, 1500, "0:01.5 (mm:ss)"}}) {
        m_units.SetTimeUnit(style);
        EXPECT_EQ(FormatPropertyInterval(m_units, interval).str(), shown) << style << " " << interval;
    }
    // The loop ends in style 1, so the style has to be set back before the row with hours is
    // checked.
    m_units.SetTimeUnit(0);
    auto run = Downloaded("V21-1-A", 0);
    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    const SPropertyRow* row = Find(rows, "Interval");
    ASSERT_TRUE(row);
    const std::string value = row->values[0].str();
    EXPECT_NE(value.find(" (hh:mm:ss) "), std::string::npos) << value;
    // Two colons come from the time and two from the picture, so a count of four shows that both
    // have the same number of fields.
    EXPECT_EQ(std::count(value.begin(), value.end(), ':'), 4) << value;
}

// The first start condition of a single logger's run names its trigger;
// a level or a time follows for the kinds that have one. A radio run and a
// multi-logger set show none.
TEST_F(PropertyRowsTest, TriggerRowsByKind)
{
    struct Case
    {
        int type;
        int loggerType;
        const char* text;
        const char* extraLabel;  // null: no further row
    };
    // For type 0 the wording depends on the logger type: 2, 19 and 24 give three different texts.
    // The other types are tried with logger type 2 only. An external trigger (5) brings a time row
    // just as a set time (3) does.
    for (const Case& c : {Case{0, 2, "At once ", nullptr}, Case{0, 19, "No trigger ", nullptr},
                          Case{0, 24, "Record now ", nullptr}, Case{1, 2, "Rising ", "Level"},
                          Case{2, 2, "Falling ", "Level"}, Case{3, 2, "At a time ", "Time"},
                          Case{4, 2, "Button ", nullptr}, Case{5, 2, "External ", "Time"},
                          Case{7, 2, "Combined ", nullptr}}) {
        // Puts both numbers into one for the failure message: type 3 on logger type 2 is reported
        // as 302.
        SCOPED_TRACE(c.type * 100 + c.loggerType);
        auto run = Downloaded("V21-1-A", 0);
        run->SetLoggerType(c.loggerType);
        auto* parameters = new CResetParameters;
        CTriggerDefinitions definition;
        CTriggerQuantity quantity;
        quantity.SetTriggerType(c.type);
        // Every case gets both a level and a time, so whether a Level or Time row appears depends
        // on the trigger type and not on which values happen to be filled in.
        quantity.SetTriggerLevel(150.0);
        quantity.SetTriggerTime(COleDateTime(2026, 4, 5, 6, 7, 8));
        definition.AddTriggerQuantity(quantity);
        parameters->GetTriggerProfile()->AddTriggerDefinitions(definition);
        run->m_pResetParameters = parameters;
        // The parameters are created with new and not deleted in this test; the flag marks them as
        // belonging to the run.
        run->m_bOwnsResetParameters = 1;
        const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
        // The rows are kept in a named vector because the pointer is used beyond this statement,
        // also to reach the row before it.
        const SPropertyRow* trigger = Find(rows, "Trigger");
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->values[0].str(), c.text);
        // The trigger stands between the start and the internal temperature.
        EXPECT_EQ((trigger - 1)->label.str(), "Start ");
        const SPropertyRow* level = Find(rows, "Level");
        const SPropertyRow* time = Find(rows, "Time");
        // The null check has to come first, since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(level != nullptr, c.extraLabel && std::string(c.extraLabel) == "Level");
        EXPECT_EQ(time != nullptr, c.extraLabel && std::string(c.extraLabel) == "Time");
        if (level) {
            // Only the beginning is compared, which leaves the decimals and the unit after the
            // level open.
            EXPECT_EQ(level->values[0].str().rfind("150", 0), 0u) << level->values[0].str();
        }
        if (time) {
            // The expected text is the date alone, taken at midnight; the time of day follows it
            // in the value and is not checked.
            EXPECT_EQ(time->values[0].str().rfind(m_units.FormatDate(COleDateTime(2026, 4, 5, 0, 0, 0)), 0), 0u)
                << time->values[0].str();
        }

        // The trigger is still in the run's parameters. The telemetry flag alone hides the row.
        run->m_bTelemetry = 1;
        EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Trigger")) << "a radio run";
    }
    EXPECT_FALSE(Find(BuildRunPropertyRows(*Downloaded("V21-1-A", 0), m_units, m_context), "Trigger"))
        << "no reset parameters";
}

// A run's probe calibration offsets name their file and the files their
// sets came from (the path as tooltip when the file alone is named); the
// usage rows follow only where totals are kept; the logger's offsets have
// a row of their own, or one per calibration certificate of a
// thermocouple interface.
TEST_F(PropertyRowsTest, CorrectionRows)
{
    auto run = Downloaded("V21-1-A", 0);
    // This pointer is used again after the run has taken the correction, to set its usage to zero
    // near the end of the usage checks.
    auto* probes = new CMeasurementCorrection;
    probes->SetFilePath("/cal/line 1.tcf");
    CMeasurementCorrectionProbes set;
    set.AddProbe(1);
    set.AddProbe(2);
    probes->AddCorrectionProbes(&set);
    // 90 minutes in milliseconds. The use count of 4 set next appears in the total as [4].
    probes->m_usageTime = CMilliseconds(90 * 60000);
    probes->m_nUseCount = 4;
    probes->m_firstUseDate = COleDateTime(2026, 1, 2, 0, 0, 0);
    run->SetMeasurementCorrection(probes, false);
    auto* logger = new CMeasurementCorrection;
    logger->SetFilePath("/cal/logger.lcf");
    CMeasurementCorrection other;
    other.SetFilePath("/cal/board b.lcf");
    CMeasurementCorrectionProbes first;
    first.AddProbe(1);
    CMeasurementCorrectionProbes second;
    second.AddProbe(2);
    other.AddCorrectionProbes(&second);
    logger->AddCorrectionProbes(&first);
    // After the merge the logger's correction holds two sets: probe 1 from its own file and probe
    // 2 from board b.lcf. The joined file names below and the certificate rows at the end both
    // depend on this split.
    logger->Merge(&other, 0);
    run->SetLoggerMeasurementCorrection(logger, false);

    std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    const SPropertyRow* offsets = Find(rows, "Probe offsets");
    ASSERT_TRUE(offsets);
    EXPECT_EQ(offsets->values[0].str(), "line 1 ");
    // One file alone shows its bare name, and the tooltip supplies the full path.
    EXPECT_EQ(offsets->tooltips[0].str(), "/cal/line 1.tcf");
    EXPECT_FALSE(Find(rows, "First used")) << "totals not kept";
    const SPropertyRow* loggerRow = Find(rows, "Logger offsets");
    ASSERT_TRUE(loggerRow);
    // The correction's own file loses its extension while the merged one keeps it. With several
    // files the tooltip repeats the list, as no single path would fit.
    EXPECT_EQ(loggerRow->values[0].str(), "logger, board b.lcf ");
    EXPECT_EQ(loggerRow->tooltips[0].str(), "logger, board b.lcf");

    // The usage values were there all along; this switch in the context is what brings out their
    // rows.
    m_context.thermocoupleTotals = true;
    rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "First used"));
    EXPECT_EQ(Find(rows, "First used")->values[0].str(), m_units.FormatDate(COleDateTime(2026, 1, 2, 0, 0, 0)) + " ");
    ASSERT_TRUE(Find(rows, "Total usage"));
    EXPECT_NE(Find(rows, "Total usage")->values[0].str().find(" [4] "), std::string::npos)
        << Find(rows, "Total usage")->values[0].str();
    // Both pointers lead into the same vector, so a difference of 1 means that the total stands
    // directly below the first use.
    EXPECT_EQ(Find(rows, "Total usage") - Find(rows, "First used"), 1);
    // Reflow boards and kiln runs count no usage here; neither does an unused file.
    run->SetRunType(6);
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "First used"));
    // Back to type 0, so that the next check can fail only because of the usage time and not
    // because of the run type.
    run->SetRunType(0);
    probes->m_usageTime = CMilliseconds(0);
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Total usage"));

    // A thermocouple interface with two certificates of a probe each: the
    // first is covered by the file's own set, the second by board b's.
    run->SetLoggerType(19);
    for (int serial : {701, 702}) {
        auto* certificate = new CCalCertInfo;
        certificate->m_nSerialNumber = serial;
        CCalibrationRunBoardSettings board;
        // Probes are dealt out to the certificates in order. With one each, the first certificate
        // takes probe 1 and the second probe 2, which is how each finds the correction set of its
        // probe and that set's file.
        board.m_nProbeCount = 1;
        certificate->m_boards.push_back(board);
        run->AddCalCertInfo(certificate);
    }
    rows = BuildRunPropertyRows(*run, m_units, m_context);
    // The whole label is compared here. Find would match the certificate rows too, as they begin
    // with the same words.
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const SPropertyRow& row) { return row.label.str() == "Logger offsets "; }));
    ASSERT_TRUE(Find(rows, "Logger offsets Certificate 1"));
    EXPECT_EQ(Find(rows, "Logger offsets Certificate 1")->values[0].str(), "logger ");
    EXPECT_EQ(Find(rows, "Logger offsets Certificate 1")->tooltips[0].str(), "/cal/logger.lcf");
    ASSERT_TRUE(Find(rows, "Logger offsets Certificate 2"));
    // Here the merged file appears without its extension, unlike in the joined list above.
    EXPECT_EQ(Find(rows, "Logger offsets Certificate 2")->values[0].str(), "board b ");
    ASSERT_TRUE(Find(rows, "Interface1"));
    // The interface rows show the certificates' serial numbers, with no space at the end.
    EXPECT_EQ(Find(rows, "Interface1")->values[0].str(), "701");
    ASSERT_TRUE(Find(rows, "Interface2"));
    EXPECT_EQ(Find(rows, "Interface2")->values[0].str(), "702");
}

// The recipe's chosen tolerance curves are listed by file name; a shown
// prediction names the oven, product, board run and the recipe (mode 1) or
// ideal profile (mode 0) it was made from.
TEST_F(PropertyRowsTest, SetUpAndPredictionRows)
{
    // The last argument makes the sample run come with a recipe; the runs from Downloaded pass
    // false there.
    auto run = MakeSampleRun(2, 10, [](int, int) { return 20.0; }, true);
    CRecipe* recipe = run->GetRecipe();
    ASSERT_TRUE(recipe);
    for (const char* path : {"/curves/lead free.tol", "/curves/unused.tol", "/curves/tin.tol"}) {
        auto* curve = new CToleranceCurve;
        curve->SetFilename(path);
        // AddToleranceCurve returns what is needed to select the curve just added, so adding and
        // choosing happen in one step. Only the middle curve stays unselected.
        recipe->SetToleranceCurveSelected(recipe->AddToleranceCurve(curve), std::string(path) != "/curves/unused.tol");
    }
    std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    std::vector<std::string> curves;
    // Several rows share this label and Find would return just the first, so they are collected in
    // a loop. That also checks their order and that the unselected curve is missing.
    for (const SPropertyRow& row : rows)
        if (row.label.str() == "Tolerance curve ")
            curves.push_back(row.values[0].str() + "|" + row.tooltips[0].str());
    EXPECT_EQ(curves, (std::vector<std::string>{"lead free.tol |/curves/lead free.tol", "tin.tol |/curves/tin.tol"}));
    EXPECT_FALSE(Find(rows, "Oven"));
    // Type 5 drops the curve rows although the recipe still has its chosen curves. The type goes
    // back to 0 before the prediction checks.
    run->SetRunType(5);
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Tolerance curve"));
    run->SetRunType(0);

    // A reference, so clearing shown at the end changes the context itself.
    SRunPropertiesContext::SPredictionSetUp& prediction = m_context.prediction;
    // The values are assigned by position. Reordering the members of the structure would put paths
    // into the wrong rows without necessarily failing to compile.
    prediction = {true, "/ovens/oven a.ovn", "/boards/b.pcb", true, "", true, "/recipes/r.rcp", "/curves/ideal.tol"};
    // The set-up names both a recipe and an ideal curve, so the mode alone decides which closes
    // the group. Mode 2 shows none of these rows.
    for (auto [mode, last] : {std::pair{1, "Recipe r.rcp "}, std::pair{0, "Ideal ideal.tol "}, std::pair{2, ""}}) {
        m_context.predictionMode = mode;
        rows = BuildRunPropertyRows(*run, m_units, m_context);
        const SPropertyRow* oven = Find(rows, "Oven");
        if (mode == 2) {
            EXPECT_FALSE(oven) << "an easy prediction";
            continue;
        }
        ASSERT_TRUE(oven) << mode;
        EXPECT_EQ(oven->values[0].str(), "oven a.ovn ");
        EXPECT_EQ(oven->tooltips[0].str(), "/ovens/oven a.ovn");
        // The rows after the oven are reached by position, which fixes the order: oven, product,
        // board run, then recipe or ideal profile. A row inserted between them breaks these
        // checks.
        EXPECT_EQ(oven[1].values[0].str(), "b.pcb ");
        EXPECT_EQ(oven[2].label.str() + oven[2].values[0].str(), "Board run Board profile ") << "a board run never saved";
        EXPECT_EQ(oven[3].label.str() + oven[3].values[0].str(), last);
    }
    prediction.shown = false;
    // The loop ended in mode 2, which hides the rows by itself. With mode 1 their absence can only
    // come from shown.
    m_context.predictionMode = 1;
    EXPECT_FALSE(Find(BuildRunPropertyRows(*run, m_units, m_context), "Oven"));
}

TEST_F(PropertyRowsTest, MultiLoggerSetSharesStopRowsAndNumbersItsOverlays)
{
    auto run = Downloaded("V21-A-x", 1);
    run->m_bMultiLogger = 1;
    // B stopped for the same reason as A, and C for another. One row must therefore name A and B
    // together and a second one C.
    for (auto [logger, reason] : {std::pair{"V21-B-x", 1}, std::pair{"V21-C-x", 2}}) {
        auto member = Downloaded(logger, reason);
        member->m_bMultiLogger = 1;
        run->AddOverlay(member.release());
    }
    // D lacks the multi-logger flag, which makes it an ordinary overlay and not a fourth logger.
    auto overlay = Downloaded("V21-D-x", 0);
    overlay->SetFilename("/runs/other.vek");
    run->AddOverlay(overlay.release());
    // The count includes the run itself: A, B and C make 3, although the run holds three overlays
    // besides itself.
    ASSERT_EQ(run->CountMultiLoggerRuns(false), 3);

    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*run, m_units, m_context);
    ASSERT_TRUE(Find(rows, "Logger"));
    // The loggers of a set share one row with a value for each, so there are three values and none
    // for D.
    EXPECT_EQ(Find(rows, "Logger")->values.size(), 3u);
    ASSERT_TRUE(Find(rows, "Battery flat"));
    EXPECT_EQ(Find(rows, "Battery flat")->label.str(), "Battery flat (A,B)");
    EXPECT_EQ(Find(rows, "Over temperature")->label.str(), "Over temperature (C)");
    ASSERT_TRUE(Find(rows, "Overlay"));
    // D was the third overlay added but is number 1, because the set's own members are passed over
    // in the numbering.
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
    // The run's two entries and the member's thirteen make the fifteen rows expected below.
    for (int i = 0; i < 2; ++i)
        run->AddAuditTrailEntry(13, "ANNA", COleDateTime(2026, 2, 3, 10, i, 0));
    // The first entry gets a default date and becomes rows[2], the row whose time must be blank.
    for (int i = 0; i < 13; ++i)
        member->AddAuditTrailEntry(25, "BEN", i == 0 ? COleDateTime() : COleDateTime(2026, 2, 3, 11, i, 0));
    run->AddOverlay(member.release());
    const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(*run, m_units);
    // Has to be an ASSERT: the checks below index up to 14 and would read past the end of a
    // shorter list.
    ASSERT_EQ(rows.size(), 15u);
    // Numbers count from 1 and loggers from 0, where 0 is the run itself and 1 its first member.
    // The number carries on from one logger to the next, so the member starts with 3.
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
    // The text's number follows from the entry's code: code 1 uses 33044 and code 3 uses 33046,
    // which is the code plus 33043.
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
            // MakeText hands back an object the caller must delete. The vector receives a copy,
            // and the original goes at the end of each turn.
            std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(value));
            extras.push_back(*extra);
        }
        // An entry without values is added with a null pointer and not with an empty vector.
        run.AddAuditTrailEntry(c.code, "ANNA", COleDateTime(2026, 2, 3, 10, 0, 0), c.values.empty() ? nullptr : &extras);
        const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(run, m_units);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].what.str(), c.described);
    }
}

// Values are shown as the user's units show them: a temperature converted
// with its unit, a date and a time of day formatted, an alarm by its
// description on the run or overlay it was raised on.
TEST_F(PropertyRowsTest, AuditTrailValuesAreShownInTheUsersUnits)
{
    CScopedStringTable texts({{33044, "Changed to %1."}, {34990, "Peak too high"}, {34991, "Dwell too short"}});
    // The units have to be set before the cases are built, because their expected texts are
    // formatted with m_units at that moment.
    m_units.SetTemperatureUnit(1);   // Fahrenheit
    m_units.SetTemperatureDecimals(1);
    const COleDateTime when(2026, 2, 3, 10, 30, 0);
    // An alarm is described by the string its text code names: 34990 for this one, 34991 for the
    // copy below.
    CAlarm onRun;
    onRun.SetSource(CAlarm::sourceAnalysis);
    onRun.SetTextCode(34990);
    CAlarm onOverlay = onRun;
    onOverlay.SetTextCode(34991);
    // Index 0 stands for the first overlay. The alarm on the run itself keeps the index it was
    // created with.
    onOverlay.m_nRunIndex = 0;
    // Each case holds a function and not an object, so that every call makes a new value for the
    // loop to own and delete.
    struct Case {
        const char* name;
        std::function<CAuditTrailExtra*()> extra;
        std::string described;
    } const cases[] = {
        {"temperature", [] { return CAuditTrailExtra::MakeNumber(5, 100.0); },
         "Changed to " + m_units.FormatTemperature(100.0) + m_units.GetTemperatureUnitText() + "."},
        {"integer", [] { return CAuditTrailExtra::MakeInteger(7); }, "Changed to 7."},
        {"date", [&] { return CAuditTrailExtra::MakeDateTime(8, when); }, "Changed to " + m_units.FormatDate(when) + "."},
        {"time of day", [&] { return CAuditTrailExtra::MakeDateTime(9, when); },
         "Changed to " + m_units.FormatClockTime(when, false) + "."},
        {"alarm on the run", [&] { return CAuditTrailExtra::MakeAlarm(new CAlarm(onRun)); }, "Changed to Peak too high."},
        {"alarm on an overlay", [&] { return CAuditTrailExtra::MakeAlarm(new CAlarm(onOverlay)); },
         "Changed to Dwell too short."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = std::make_unique<CVekfile>(0);
        // The overlay has to exist, because the last case's alarm refers to overlay 0. The other
        // cases do not need it.
        run->AddOverlay(new CVekfile(0));
        std::unique_ptr<CAuditTrailExtra> extra(c.extra());
        std::vector<CAuditTrailExtra> extras{*extra};
        // All the cases use code 1, so they share one text and differ only in how the value is
        // written into it.
        run->AddAuditTrailEntry(1, "ANNA", when, &extras);
        const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(*run, m_units);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].what.str(), c.described);
    }
    // The temperature is no longer the stored number.
    EXPECT_EQ(m_units.FormatTemperature(100.0).find("100"), std::string::npos);
}

}  // namespace
}  // namespace run_properties_rows_test
