// The tolerance-curve wizards: the shared choices, the summary grid's time
// above liquidus, the checks of an imported file, the pages' ranges and
// the save page, and the process wizards' curves.
#include "kalvix/setup/ui/tolerance_curve_wizards.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/tests/grid_heading_checks.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/setup/ui/tests/tolerance_wizards_fixture.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/reflow_tolerance_curve_edit.h"
#include "kalvix/setup/ui/tolerance_curve_grid.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/chart/graph.h"
#include "platform/gridkit/gx_range.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolerance_curve_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Gives the string ids short words, so that a test can tell from a recorded message which text was
// used. The placeholders must stay, because the code under test fills them: "refused: %1" and
// "sample %d" together become "refused: sample 7" when the seventh row of an imported file is
// wrong.
CStringTable::Texts WizardTexts()
{
    return {{33953, "lowest"},      {33957, "T (%1)"},        {33958, "time"},      {33991, "limits"},
            {1227, "name needed"}, {1182, "bad name"},      {1251, "replace?"},   {1249, ".tol"},
            {2561, "refused: %1"},  {1368, "out of order"}, {1393, "sample %d"}, {1289, "no curve"},
            {565, "PU name"},      {2637, "F0 name"},     {33903, "PU (%s)"},   {33501, "F0 (%s)"},
            {2861, "PU title"},    {2860, "F0 title"},    {33962, "schedule %1: T2 <= T3"},
            {33963, "schedule %1: T3 >= T1"}, {33100, "invalid"}, {1366, "choose a file"},
            {33171, "C"},           {150, "Temperature (%s)"}, {33832, "Quartz inversion at %1 %2"}};
}

// A trace of values one second apart from 0 ms.
CProbeResult* MakeTrace(const std::vector<double>& values, long long interval = 1000)
{
    // The caller owns the trace until it hands it on. Value i lies at i times the interval, so two
    // values with an interval of 10000 are at 0 and 10000 ms.
    auto* trace = new CProbeResult(0);
    trace->AppendSegment(values.data(), CMilliseconds(interval), CMilliseconds(0), static_cast<int>(values.size()));
    return trace;
}

// A run holding the traces as its probes (an imported band).
std::unique_ptr<CVekfile> MakeBandRun(const std::vector<std::vector<double>>& traces)
{
    // The order of the traces carries the meaning: upper outer, upper inner, ideal, lower inner,
    // lower outer. Probe numbers are given from 1 in that order, so the trace at index 2, the
    // ideal, becomes probe 3.
    auto run = std::make_unique<CVekfile>(0);
    int number = 1;
    for (const std::vector<double>& values : traces) {
        CProbeResult* trace = MakeTrace(values);
        trace->SetProbeNumber(number++);
        trace->SetEnabled(1);
        run->AddProbeResult(trace);
    }
    return run;
}

// A run that counts its deletions.
class CCountedRun : public CVekfile
{
public:
    // The counter belongs to the test and is written in the destructor, so it must still exist
    // when the run is deleted, whoever deletes it.
    explicit CCountedRun(int* deletions) : CVekfile(0), m_deletions(deletions) {}
    ~CCountedRun() override { ++*m_deletions; }

private:
    int* m_deletions;
};

// The fixture for the wizard tests, set up for the oven family. It records each message box and
// replies with the current answer. The handler is declared last and is therefore destroyed first,
// before the messages and the answer that its lambda reaches through the fixture.
class ToleranceWizardTest : public ToleranceCurveWizardsTest
{
protected:
    ToleranceWizardTest() : ToleranceCurveWizardsTest(kFamilyOven) {}
    CScopedStringTable texts{WizardTexts()};
    std::vector<std::string> messages;
    // Yes is the reply unless a test changes it. The handler reads this at each box, so a change
    // takes effect from the next question on.
    int answer = IDYES;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
};

// A point of a band trace dragged to the value, as the chart reports it
// (the time is left where it was).
void DragPoint(CToleranceCurveWizardEdit& page, CToleranceCurve* curve, int band, int point, double& value)
{
    double time = 0.0;
    SToleranceCurvePointMovedEvent moved;
    moved.curve = curve;
    moved.band = band;
    moved.point = point;
    moved.time = &time;
    // The event carries the address of the caller's variable. A test that compares the trace with
    // that variable after the call therefore compares it with whatever the variable holds by then.
    moved.value = &value;
    page.OnPointMoved(moved);
}

// Sets the text of a page's edit and exchanges the page's data.
BOOL TypeAndSave(CDialog& page, int id, const char* text)
{
    // Setting the text alone stores nothing. UpdateData(TRUE) reads the fields and runs their
    // checks, and its result is FALSE when a field is refused, so callers can test acceptance and
    // storage in one step.
    page.SetDlgItemText(id, text);
    return page.UpdateData(TRUE);
}

} // namespace

// --- the shared choices --------------------------------------------------------

TEST_F(ToleranceWizardTest, TheProbeMaskHoldsThirtyTwoProbesAndOwnedRunsAreDeletedOnce)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    // A new wizard has the low sixteen probes selected, half of the mask's width.
    EXPECT_EQ(wizard.GetProbeMask(), 0xffffu);
    wizard.SetProbeMask(0xffffffffu);
    // Probe indexes are zero-based, so 31 is the top bit of the mask and 32 is the first index
    // outside it.
    EXPECT_EQ(wizard.IsProbeSelected(31), 1);
    EXPECT_EQ(wizard.IsProbeSelected(32), 0);
    wizard.SetProbeMask(0x5u);
    // Index 40 must be ignored rather than shifted: a shift by 40 is undefined for a 32-bit value,
    // and where the count wraps it would set bit 8. The mask 0x5 holds probes 0 and 2, so clearing
    // probe 2 below leaves 0x1.
    wizard.SelectProbe(40, 1);
    EXPECT_EQ(wizard.GetProbeMask(), 0x5u);
    wizard.SelectProbe(2, 0);
    EXPECT_EQ(wizard.GetProbeMask(), 0x1u);

    int deletions = 0;
    auto* first = new CCountedRun(&deletions);
    wizard.SetRunFile(first);
    // Ownership is a flag of its own, set after the run. It decides whether the next SetRunFile
    // deletes the run being replaced.
    wizard.SetRunFileOwned(1);
    EXPECT_EQ(wizard.GetRunFile(), first);
    auto* second = new CCountedRun(&deletions);
    wizard.SetRunFile(second);
    // Only the first run has gone. The flag belonged to that run and does not pass to its
    // successor, which is why the second one has to be marked as owned again further down.
    EXPECT_EQ(deletions, 1);
    // Held but not owned: the preset run is offered instead.
    CVekfile preset(0);
    wizard.SetPresetRunFile(&preset);
    EXPECT_EQ(wizard.GetRunFile(), &preset);
    wizard.SetRunFileOwned(1);
    // Giving up the second run here also keeps the counter valid. The wizard is declared before
    // the counter and is destroyed after it, so a counted run still owned at the end of the test
    // would write to a variable that no longer exists.
    wizard.SetRunFile(nullptr);
    EXPECT_EQ(deletions, 2);
}

// Whether a wizard edits an existing curve is settled by the curve given to its constructor. A
// curve set later, as happens when the wizard builds one, must not turn a new curve into an edited
// one, since the save page asks before replacing a file on that basis.
TEST_F(ToleranceWizardTest, AWizardStartedWithoutACurveNeverEditsOne)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    EXPECT_EQ(wizard.IsEditingExistingCurve(), 0);
    wizard.SetToleranceCurve(new CToleranceCurve);
    EXPECT_EQ(wizard.IsEditingExistingCurve(), 0);
    CToleranceCurveWizard editing(nullptr, new CToleranceCurve);
    EXPECT_EQ(editing.IsEditingExistingCurve(), 1);
}

// --- the summary grid ---------------------------------------------------------------

TEST(ToleranceCurveGrid, TimeAboveLiquidusInterpolatesItsCrossings)
{
    struct Case
    {
        // Values and interval describe the trace. The peak is in degrees Celsius, and the last
        // field is the time spent above 183 degrees in milliseconds.
        const char* name;
        std::vector<double> values;
        long long interval;
        double peak;
        long long above;
    };
    const double unset = 9000000000000000.0;
    // Crossings are found by straight lines between samples. From 180 to 190 in 10 s the trace
    // reaches 183 after 3 s, so 7 s are above; coming down again adds the same 7 s and gives 14 s.
    // Three samples wholly above span two intervals, not three. A sample at exactly 183 adds
    // nothing. When no reading is valid the peak stays at -273 and the call still succeeds.
    const std::vector<Case> cases{
        {"crossing up", {180.0, 190.0}, 10000, 190.0, 7000},
        {"wholly above", {200.0, 210.0, 220.0}, 1000, 220.0, 2000},
        {"at or below", {150.0, 183.0, 170.0}, 1000, 183.0, 0},
        {"up and down", {180.0, 190.0, 180.0}, 10000, 190.0, 14000},
        {"all invalid", {unset, unset}, 1000, -273.0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CProbeResult> trace(MakeTrace(c.values, c.interval));
        double peak = 0.0;
        CMilliseconds time;
        ASSERT_EQ(CToleranceCurveGrid::ComputePeakAndTimeAbove(trace.get(), 183.0, peak, time), 1) << c.name;
        EXPECT_DOUBLE_EQ(peak, c.peak) << c.name;
        EXPECT_EQ(time.GetMilliseconds(), c.above) << c.name;
    }
    double peak = 0.0;
    CMilliseconds time;
    // Only a missing trace makes the call fail. A trace without valid readings, as in the last
    // case above, returns 1.
    EXPECT_EQ(CToleranceCurveGrid::ComputePeakAndTimeAbove(nullptr, 183.0, peak, time), 0);
}

// --- the imported file's check ------------------------------------------------------------

TEST(ToleranceImportCheck, BandsMustStayInOrderAndInsideTheTemperatureSpan)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> traces;
        // This says which unit the file's values are in: 1 for Celsius, 0 for Fahrenheit. The bad
        // sample is a row number counted from 1, or -1 when no single row is named, which covers
        // both a file that passes and one refused for its temperature span or its number of
        // traces.
        int celsius;
        int passes;
        int badSample;
    };
    const std::vector<double> ideal(10, 100.0);
    std::vector<double> risingLower(10, 90.0);
    // Index 6 is the seventh row. There the lower inner trace reaches 101 while the ideal is at
    // 100, so the expected bad sample is 7.
    risingLower[6] = 101.0;
    const std::vector<std::vector<double>> ordered{std::vector<double>(10, 120.0), std::vector<double>(10, 110.0),
                                                   ideal, std::vector<double>(10, 90.0),
                                                   std::vector<double>(10, 80.0)};
    // Copies the well-ordered band and replaces one trace, so a case can fail only through that
    // trace. Index 0 is the upper outer trace and index 4 the lower outer one; the temperature
    // limits are tried on these two so that the order of the bands stays right.
    auto with = [&](int trace, std::vector<double> values) {
        auto copy = ordered;
        copy[static_cast<std::size_t>(trace)] = std::move(values);
        return copy;
    };
    // Touching bands are allowed: an inner trace equal to the outer one passes. The span includes
    // its ends. 2000.0 C passes and 2000.1 C does not, and -459.4 F is (-459.4 - 32) * 5 / 9 =
    // -273.0 C, while -459.5 F lies just below that.
    const std::vector<Case> cases{
        {"ordered", ordered, 1, 1, -1},
        {"inner equal to outer", with(1, std::vector<double>(10, 120.0)), 1, 1, -1},
        {"lower inner above the ideal at row 7", with(3, risingLower), 1, 0, 7},
        {"2000.0 C", with(0, std::vector<double>(10, 2000.0)), 1, 1, -1},
        {"2000.1 C", with(0, std::vector<double>(10, 2000.1)), 1, 0, -1},
        {"-459.4 F", with(4, std::vector<double>(10, -459.4)), 0, 1, -1},
        {"-459.5 F", with(4, std::vector<double>(10, -459.5)), 0, 0, -1},
        {"four traces", {ordered[0], ordered[1], ordered[2], ordered[3]}, 1, 0, -1},
        // A trace that ends early is named where it ends, not read past it.
        {"short upper inner", with(1, std::vector<double>(4, 110.0)), 1, 0, 5},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CVekfile> run = MakeBandRun(c.traces);
        // Starts at 0, a value that no case expects, so a check that returned without writing the
        // sample number would show up.
        int bad = 0;
        EXPECT_EQ(CToleranceCurveWizard::CheckImportedBands(run.get(), c.celsius, bad), c.passes) << c.name;
        EXPECT_EQ(bad, c.badSample) << c.name;
    }
}

// A file is loaded in full and checked before it replaces anything. The second load fails in its
// seventh row, and the wizard must still hold the very object that the first load gave it.
TEST_F(ToleranceWizardTest, AFileThatFailsTheCheckIsRefusedNamingItsSampleAndKeepsTheCurveBefore)
{
    QTemporaryDir folder;
    // The separators are written as character codes: 59 is the semicolon between the columns and
    // 46 the decimal point.
    const std::string head = "#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
                             "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n";
    auto write = [&](const char* name, const std::vector<std::string>& rows) {
        const QString path = folder.filePath(name);
        // The file object is local to the lambda, so it is closed and its data written out on
        // return, before the wizard opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        std::string text = head;
        for (const std::string& row : rows)
            text += row + "\r\n";
        file.write(text.c_str());
        return CString(path.toLocal8Bit().constData());
    };
    std::vector<std::string> good(8, "120;110;100;90;80");
    std::vector<std::string> bad = good;
    // Only row 7 is wrong: its fourth column, the lower inner limit, is 101 against an ideal of
    // 100.
    bad[6] = "120;110;100;101;80";
    CToleranceCurveWizard wizard(nullptr, nullptr);
    ASSERT_EQ(wizard.LoadFromFile(write("good.csv", good)), 1);
    CVekfile* first = wizard.GetImportedCurve();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(wizard.GetImportColumnKind(), 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(wizard.LoadFromFile(write("bad.csv", bad)), 0);
    ASSERT_EQ(messages.size(), 1u);
    // Two texts are joined here: the sample text is filled with the row number and then placed
    // into the refusal.
    EXPECT_EQ(messages[0], "refused: sample 7");
    EXPECT_EQ(wizard.GetImportedCurve(), first);
}

namespace {

// Writes a band file with the import header (10 s lines, ';' columns, °C)
// followed by the rows.
bool WriteBandFile(const QString& path, const std::vector<std::string>& rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string text = "#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
                       "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    // A short write counts as a failure too, so a test that asserts this result does not go on
    // with half a file.
    return file.write(text.c_str()) == static_cast<qint64>(text.size());
}

}  // namespace

// A curve made from a five-column file keeps the file's values and spacing:
// its traces sit at the band positions and its interval is the file's.
TEST_F(ToleranceWizardTest, ACurveFromAFileTakesTheFilesBandAndInterval)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("band.csv");
    std::vector<std::string> rows;
    // Only the two outer columns change from row to row: the upper one runs from 120 to 125 and
    // the lower one from 80 to 75. Two traces swapped or shifted by a row would give different
    // ends.
    for (int row = 0; row < 6; ++row)
        rows.push_back(std::to_string(120 + row) + ";110;100;90;" + std::to_string(80 - row));
    ASSERT_TRUE(WriteBandFile(path, rows));
    CFurnaceToleranceCurveWizard wizard(nullptr, nullptr);
    ASSERT_EQ(wizard.LoadFromFile(CString(path.toLocal8Bit().constData())), 1);
    // Loading the file only stores the imported run. The creation method tells the build to take
    // the band from it, so both must be in place before BuildToleranceCurve.
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromFile);
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetBuildStatus(), 1);
    EXPECT_EQ(curve->GetPointCount(), 6);
    // The header's 10 seconds per row must come through as 10000 ms, in place of an interval
    // worked out from the wizard's own duration and point count.
    EXPECT_EQ(curve->GetInterval().GetMilliseconds(), 10000);
    EXPECT_EQ(curve->GetCurveKind(), 0);
    EXPECT_EQ(curve->GetAdditionalParameters(), nullptr);
    // The first and the last sample of each band position, from the upper outer limit down to the
    // lower outer one.
    const double expected[5][2] = {{120.0, 125.0}, {110.0, 110.0}, {100.0, 100.0}, {90.0, 90.0}, {80.0, 75.0}};
    for (int position = 0; position < 5; ++position) {
        const CProbeResult* trace = curve->GetTrace(position);
        ASSERT_NE(trace, nullptr) << position;
        // Band positions count from 0 and probe numbers from 1, so the ideal at position 2 is
        // probe 3.
        EXPECT_EQ(trace->GetProbeNumber(), position + 1);
        ASSERT_EQ(trace->GetSampleCount(), 6) << position;
        EXPECT_DOUBLE_EQ(trace->GetValue(0), expected[position][0]) << position;
        EXPECT_DOUBLE_EQ(trace->GetValue(5), expected[position][1]) << position;
    }
}

// One chooser handler plays both users. While the flag is false it returns false, which is a
// cancelled dialog; once the flag is true it supplies the file. The flag is captured by reference,
// so the handler need not be replaced in between.
TEST_F(ToleranceWizardTest, TheFilePageNeedsAChosenFileAndACancelledChoiceChangesNothing)
{
    QTemporaryDir folder;
    const QString good = folder.filePath("band.csv");
    ASSERT_TRUE(WriteBandFile(good, std::vector<std::string>(6, "120;110;100;90;80")));
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CToleranceCurveWizardLoadCSVOrTextFile page(&wizard);
    page.EnsureInitialised();
    using F = CToleranceCurveWizardLoadCSVOrTextFile;
    bool choose = false;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            if (!choose)
                return false;
            paths.push_back(CString(good.toLocal8Bit().constData()));
            return true;
        });
    page.OnBrowse();
    EXPECT_TRUE(page.GetDlgItemText(F::IDC_PATH).IsEmpty());
    EXPECT_TRUE(wizard.GetSourceFilePath().IsEmpty());
    // Leaving without a file: told so, and the page stays.
    EXPECT_FALSE(page.UpdateData(TRUE));
    // The cancelled dialog was silent. The one message comes from trying to leave the page without
    // a file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "choose a file");

    choose = true;
    page.OnBrowse();
    EXPECT_EQ(wizard.GetSourceFilePath(), CString(good.toLocal8Bit().constData()));
    EXPECT_FALSE(page.GetDlgItemText(F::IDC_PATH).IsEmpty());
    // Choosing a file loads it at once, so the imported curve is there before the page is left.
    ASSERT_NE(wizard.GetImportedCurve(), nullptr);
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(messages.size(), 1u);
}

// --- pages ------------------------------------------------------------------------

TEST_F(ToleranceWizardTest, TheCreationPageChecksItsFieldsAndDropsABuiltCurve)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CToleranceCurveWizardSelectCreationMethod page(&wizard);
    struct Case
    {
        // The creation method decides which field counts: with method 0 it is the number of
        // points, with method 2 the duration. The other field is not what the case tests.
        int method;
        int id;
        const char* text;
        BOOL accepted;
    };
    // Both ends of each range are tried with their nearest neighbour outside: 5 to 250 points, and
    // a duration of at least 30 seconds.
    const std::vector<Case> cases{
        {0, CToleranceCurveWizardSelectCreationMethod::IDC_POINT_COUNT, "5", TRUE},
        {0, CToleranceCurveWizardSelectCreationMethod::IDC_POINT_COUNT, "250", TRUE},
        {0, CToleranceCurveWizardSelectCreationMethod::IDC_POINT_COUNT, "4", FALSE},
        {0, CToleranceCurveWizardSelectCreationMethod::IDC_POINT_COUNT, "251", FALSE},
        {2, CToleranceCurveWizardSelectCreationMethod::IDC_DURATION, "30", TRUE},
        {2, CToleranceCurveWizardSelectCreationMethod::IDC_DURATION, "29", FALSE},
    };
    // The duration is typed in the user's time unit. With this unit "30" means 30 seconds, which
    // is the 30000 ms expected after the loop.
    formatter.SetTimeUnit(1);
    for (const Case& c : cases) {
        wizard.SetCreationMethod(c.method);
        delete wizard.GetToleranceCurve();   // the wizard owns its curve; the setter replaces it
        wizard.SetToleranceCurve(new CToleranceCurve);
        CToleranceCurve* built = wizard.GetToleranceCurve();
        EXPECT_EQ(TypeAndSave(page, c.id, c.text), c.accepted) << c.text;
        // An accepted page drops the built curve, because that curve came from the earlier
        // settings and has to be built anew. A refused page has changed nothing, so the curve must
        // still be the same object.
        if (c.accepted)
            EXPECT_EQ(wizard.GetToleranceCurve(), nullptr) << c.text;
        else
            EXPECT_EQ(wizard.GetToleranceCurve(), built) << c.text;
    }
    // What remains is the last accepted entry of each field. The refused 29, 4 and 251 have left
    // no trace.
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), 30000);
    EXPECT_EQ(wizard.GetPointCount(), 250);
    wizard.SetCreationMethod(3);
    // The choice selects which page follows: method 3 goes one way and method 2 another.
    EXPECT_EQ(page.GetNextChoice(), 2);
    wizard.SetCreationMethod(2);
    EXPECT_EQ(page.GetNextChoice(), 1);
}

TEST_F(ToleranceWizardTest, TheLiquidusAndBandWidthsHoldTheirRangesInEitherUnit)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CToleranceCurveWizardLiquidus liquidus(&wizard);
    // The limits themselves are accepted and a tenth of a degree beyond them is refused, so the
    // comparison must include both ends.
    for (const auto& [text, accepted] : std::vector<std::pair<const char*, BOOL>>{
             {"-273", TRUE}, {"1000", TRUE}, {"-273.1", FALSE}, {"1000.1", FALSE}})
        EXPECT_EQ(TypeAndSave(liquidus, CToleranceCurveWizardLiquidus::IDC_LIQUIDUS, text), accepted) << text;

    CToleranceCurveWizardSelectBandError bands(&wizard);
    wizard.SetBandCount(2);
    // Activating the page fills its fields from the wizard. It has to come before the texts below,
    // which it would otherwise overwrite.
    bands.OnActivatePage(TRUE, TRUE);
    using B = CToleranceCurveWizardSelectBandError;
    bands.SetDlgItemText(B::IDC_UPPER_OUTER, "20");
    bands.SetDlgItemText(B::IDC_LOWER_OUTER, "20");
    bands.SetDlgItemText(B::IDC_LOWER_INNER, "5");
    // The inner width may equal the outer one but not pass it: 20 against 20 is taken, and 20.5 is
    // refused.
    EXPECT_TRUE(TypeAndSave(bands, B::IDC_UPPER_INNER, "20"));
    EXPECT_DOUBLE_EQ(wizard.GetUpperInnerWidth().GetCelsius(), 20.0);
    EXPECT_FALSE(TypeAndSave(bands, B::IDC_UPPER_INNER, "20.5"));
    // With one band the inner fields are neither read nor changed.
    bands.CheckDlgButton(B::IDC_ONE_BAND, 1);
    bands.CheckDlgButton(B::IDC_TWO_BANDS, 0);
    // Checking a radio from code only changes its state. The handler is called directly so that
    // the wizard's band count follows.
    bands.OnBandCountRadio();
    EXPECT_EQ(wizard.GetBandCount(), 1);
    // 500 would be far beyond the outer width of 20, yet the page is accepted, and the stored
    // inner width is still the 20 from before.
    EXPECT_TRUE(TypeAndSave(bands, B::IDC_UPPER_INNER, "500"));
    EXPECT_DOUBLE_EQ(wizard.GetUpperInnerWidth().GetCelsius(), 20.0);

    formatter.SetTemperatureUnit(1);
    EXPECT_TRUE(TypeAndSave(bands, B::IDC_UPPER_OUTER, "18"));
    // A width is a difference, so only the scale applies: 18 F is 18 * 5 / 9 = 10 C. The liquidus
    // below is a point on the scale and needs the offset too: (361.4 - 32) * 5 / 9 = 183 C.
    // Treating one like the other would store a wrong temperature.
    EXPECT_NEAR(wizard.GetUpperOuterWidth().GetCelsius(), 10.0, 1e-9);
    EXPECT_TRUE(TypeAndSave(liquidus, CToleranceCurveWizardLiquidus::IDC_LIQUIDUS, "361.4"));
    EXPECT_NEAR(wizard.GetLiquidusTemperature().GetCelsius(), 183.0, 1e-9);
    formatter.SetTemperatureUnit(0);
}

// The kiln's band page reads and checks only the widths of the bands in
// use: with no band, widths typed for two bands (the inner beyond the outer)
// neither stop the page nor reach the wizard.
TEST_F(ToleranceWizardTest, TheKilnsNoBandChoiceLeavesItsSwitchedOffWidthsUnread)
{
    CKilnIdealCurveWizard wizard(nullptr, nullptr);
    CKilnIdealCurveWizardSelectBandError bands(&wizard);
    using B = CKilnIdealCurveWizardSelectBandError;
    wizard.SetBandCount(2);
    bands.OnActivatePage(TRUE, TRUE);
    // Remembered before anything is typed. These are the values the wizard must still have at the
    // end, after a refused page and an accepted one.
    const double upperInner = wizard.GetUpperInnerWidth().GetCelsius();
    const double upperOuter = wizard.GetUpperOuterWidth().GetCelsius();
    bands.SetDlgItemText(B::IDC_UPPER_OUTER, "20");
    EXPECT_FALSE(TypeAndSave(bands, B::IDC_UPPER_INNER, "30")) << "two bands: the inner may not pass the outer";
    bands.CheckDlgButton(B::IDC_TWO_BANDS, 0);
    bands.CheckDlgButton(B::IDC_NO_BAND, 1);
    // The wizard learns of the new choice through this handler, which also switches the fields
    // off.
    bands.OnBandCountRadio();
    ASSERT_EQ(wizard.GetBandCount(), 0);
    EXPECT_FALSE(bands.GetDlgItem(B::IDC_UPPER_INNER)->isEnabled());
    EXPECT_FALSE(bands.GetDlgItem(B::IDC_UPPER_OUTER)->isEnabled());
    // The fields still hold 20 and 30, the pair that was refused a moment ago. The page passes now
    // only because fields switched off are not read.
    EXPECT_TRUE(bands.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(wizard.GetUpperInnerWidth().GetCelsius(), upperInner);
    EXPECT_DOUBLE_EQ(wizard.GetUpperOuterWidth().GetCelsius(), upperOuter);
}

// The four width fields look alike: each is named in its row, before it,
// and its unit follows it.
TEST_F(ToleranceWizardTest, EachBandWidthIsNamedBeforeItsFieldAndItsUnitAfter)
{
    CStringTable::Texts named = WizardTexts();
    // The four texts are added to a copy of the usual ones, because the new table has to serve the
    // rest of the page as well while it is in force.
    named.insert({{42760, "Upper outer"}, {42761, "Lower outer"}, {42762, "Upper inner"}, {42763, "Lower inner"}});
    CScopedStringTable table(named);
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CToleranceCurveWizardSelectBandError bands(&wizard);
    bands.EnsureInitialised();
    // The test compares positions on the screen, and those are known only after the page has been
    // shown and its layout has run.
    bands.show();
    QApplication::processEvents();
    using B = CToleranceCurveWizardSelectBandError;
    const struct {
        int edit;
        const char* name;
    } fields[] = {{B::IDC_UPPER_OUTER, "Upper outer"},
                  {B::IDC_LOWER_OUTER, "Lower outer"},
                  {B::IDC_UPPER_INNER, "Upper inner"},
                  {B::IDC_LOWER_INNER, "Lower inner"}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        const QRect edit = bands.GetDlgItem(field.edit)->geometry();
        const QLabel* name = nullptr;
        const QLabel* unit = nullptr;
        for (const QLabel* label : bands.findChildren<QLabel*>()) {
            const QRect at = label->geometry();
            // A label belongs to the field's row when the two overlap in height. It counts as the
            // name if it ends before the field begins, and as the unit if it begins after the
            // field ends. If several labels qualify on one side, the last one found is kept.
            if (at.bottom() < edit.top() || at.top() > edit.bottom())
                continue;
            if (at.right() < edit.left())
                name = label;
            else if (at.left() > edit.right())
                unit = label;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString(field.name));
        ASSERT_NE(unit, nullptr);
    }
}

// The page has two gates. Next becomes available as soon as a path is chosen, without a look at
// the disk. The file itself is opened only when the page is being left, which is where one that is
// missing or damaged stops the user.
TEST_F(ToleranceWizardTest, ARunFileMustBeChosenAndStillOpenBeforeTheRunPageIsLeft)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CToleranceCurveWizardSelectProfile page(&wizard);
    page.EnsureInitialised();
    using P = CToleranceCurveWizardSelectProfile;
    // Without a current run only a run file can be chosen.
    EXPECT_FALSE(page.GetDlgItem(P::IDC_CURRENT_RUN)->isEnabled());
    EXPECT_TRUE(page.IsDlgButtonChecked(P::IDC_RUN_FILE));
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    // A path that cannot be opened is used on purpose: Next must still be enabled below, and the
    // refusal must come from IsPageComplete.
    page.SetChosenPath(CString("/nonexistent/run.vek"));
    page.EnableBrowse(true);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);   // the file no longer opens
    // The failed attempt must not leave a half-loaded run in the wizard.
    EXPECT_EQ(wizard.GetRunFile(), nullptr);
}

TEST_F(ToleranceWizardTest, TheUsagePageShowsTwelveButtonsAndSetsTheBandsOfItsChoice)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetProcessKind(2);
    // Forty probes are more than either limit. The page keeps 32 flags, the width of the wizard's
    // probe mask, and 12 buttons; probes beyond the buttons are reached through the list.
    const std::unique_ptr<CVekfile> run =
        MakeSampleRun(40, 30, [](int probe, int sample) { return 20.0 + probe + sample; }, false);
    wizard.SetPresetRunFile(run.get());
    CToleranceCurveWizardSelectVekfileUsage page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetProbeFlags().size(), 32u);
    EXPECT_EQ(page.GetButtonBank()->GetButtonCount(), 12);
    EXPECT_FALSE(page.GetDlgItem(CToleranceCurveWizardSelectVekfileUsage::IDC_ALL_PROBES)->isHidden());

    // Both radios are set before the handler runs, since checking one from code cannot be relied
    // on to clear the other.
    page.CheckDlgButton(CToleranceCurveWizardSelectVekfileUsage::IDC_ONE, 1);
    page.CheckDlgButton(CToleranceCurveWizardSelectVekfileUsage::IDC_SEVERAL, 0);
    page.OnUsageRadio();
    EXPECT_EQ(wizard.GetUseSeveralProbes(), 0);
    // A single probe has no spread, so the bands come from widths, two of them by default, and the
    // band page follows. Several probes give one band from their own spread, which leaves nothing
    // to ask on that page.
    EXPECT_EQ(wizard.GetBandCount(), 2);
    EXPECT_EQ(page.GetNextChoice(), 0);
    page.CheckDlgButton(CToleranceCurveWizardSelectVekfileUsage::IDC_ONE, 0);
    page.CheckDlgButton(CToleranceCurveWizardSelectVekfileUsage::IDC_SEVERAL, 1);
    page.OnUsageRadio();
    EXPECT_EQ(wizard.GetBandCount(), 1);
    EXPECT_EQ(page.GetNextChoice(), 1);
    // Only kinds 1 to 3 go straight to the edit page.
    wizard.SetProcessKind(0);
    EXPECT_EQ(page.GetNextChoice(), 0);
}

TEST_F(ToleranceWizardTest, TheProbeListChoosesProbesBeyondTheTwelveButtonsAndThePreviewShowsTheRun)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    const std::unique_ptr<CVekfile> run =
        MakeSampleRun(20, 30, [](int probe, int sample) { return 20.0 + probe + sample; }, false);
    // Index 4 is probe 5. It is switched off in the run so that the test can show that choosing it
    // in the list does not bring it in.
    run->GetProbeResult(4)->SetEnabled(0);
    wizard.SetPresetRunFile(run.get());
    wizard.SetProbeMask(0x3);   // probes 1 and 2
    CToleranceCurveWizardSelectVekfileUsage page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetPreview()->GetVekfile(), run.get());
    // The preview draws the run's traces (a graph never created drew none).
    EXPECT_GT(page.GetPreview()->GetTraceCount(), 0);
    CButtonBank* bank = page.GetButtonBank();
    ASSERT_EQ(bank->GetButtonCount(), 12);
    // A chosen probe's button is up and shows its number, as in the list.
    EXPECT_FALSE(bank->GetButton(1)->IsLatched());
    EXPECT_TRUE(bank->GetButton(2)->IsLatched());

    // In the list a button that is up is chosen: the list takes probe 2
    // away and adds probes 3, 5 (not enabled in the run) and 16.
    int offered = 0;
    // This handler stands in for the list's modal loop. It runs when OnMoreProbes opens the
    // dialog, does what the user would do there and returns the dialog's own end code, so the page
    // sees an ordinary OK.
    kalvix::ui::CScopedModalLoopHandler lists([&offered](QDialog& dialog) {
        auto& list = dynamic_cast<CProbeListDlg&>(dialog);
        list.EnsureInitialised();
        CButtonBank* buttons = list.GetButtonBank();
        offered = buttons->GetButtonCount();
        for (int i = 0; i < offered; ++i) {
            // The indexes 0, 2, 4 and 15 stand for probes 1, 3, 5 and 16. Index 15 is the only one
            // without a button on the page.
            const bool chosen = i == 0 || i == 2 || i == 4 || i == 15;
            buttons->GetButton(i)->SetState(chosen ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        }
        list.OnOK();
        return list.GetEndCode();
    });
    page.OnMoreProbes();
    EXPECT_EQ(offered, 20);
    EXPECT_FALSE(bank->GetButton(0)->IsLatched());
    EXPECT_TRUE(bank->GetButton(1)->IsLatched());
    EXPECT_FALSE(bank->GetButton(2)->IsLatched());
    EXPECT_TRUE(bank->GetButton(4)->IsLatched());   // its probe is not enabled
    EXPECT_EQ(page.GetSelectedBeyondTwelve(), 1);
    ASSERT_TRUE(page.UpdateData(TRUE));
    // Bits 0, 2 and 15 make 0x8005. Bit 15 comes from the list alone, and bit 4 is missing because
    // its probe is switched off.
    EXPECT_EQ(wizard.GetProbeMask(), (1u << 0) | (1u << 2) | (1u << 15));
}

// --- the edit page base and the save page ---------------------------------------------

TEST_F(ToleranceWizardTest, ResettingTheBandsUsesPositiveWidthsAndOneBandJoinsInnerAndOuter)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    std::unique_ptr<CProbeResult> ideal(MakeTrace(std::vector<double>(6, 100.0)));
    auto* curve = new CToleranceCurve(ideal.get(), 6, CDegreesC(1, kUnitCelsius), CDegreesC(1, kUnitCelsius), CDegreesC(2, kUnitCelsius),
                                      CDegreesC(2, kUnitCelsius), nullptr);
    // The wizard takes the curve over, so the test does not delete it. The plain pointer stays
    // valid while the wizard keeps this curve, which holds for the whole test.
    wizard.SetToleranceCurve(curve);
    wizard.SetUpperInnerWidth(CDegreesC(-5.0, kUnitCelsius));
    wizard.SetLowerInnerWidth(CDegreesC(3.0, kUnitCelsius));
    wizard.SetUpperOuterWidth(CDegreesC(8.0, kUnitCelsius));
    wizard.SetLowerOuterWidth(CDegreesC(-9.0, kUnitCelsius));
    CToleranceCurveWizardCurveEdit page(&wizard);
    wizard.SetBandCount(2);
    page.OnResetBands();
    // The signs of the widths are ignored. Around an ideal of 100 the upper inner limit is 100 +
    // 5, the lower inner 100 - 3 and the lower outer 100 - 9, although -5 and -9 were set.
    EXPECT_DOUBLE_EQ(curve->GetTrace(1)->GetValue(3), 105.0);
    EXPECT_DOUBLE_EQ(curve->GetTrace(3)->GetValue(3), 97.0);
    EXPECT_DOUBLE_EQ(curve->GetTrace(4)->GetValue(3), 91.0);
    // With one band the inner traces still exist but lie on the outer ones, so code that reads all
    // five traces needs no special case.
    wizard.SetBandCount(1);
    page.OnResetBands();
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(curve->GetTrace(1)->GetValue(i), curve->GetTrace(0)->GetValue(i));
        EXPECT_DOUBLE_EQ(curve->GetTrace(3)->GetValue(i), curve->GetTrace(4)->GetValue(i));
    }
    // From several probes, or from a file, the band is the curve's own.
    wizard.SetCreationMethod(0);
    wizard.SetUseSeveralProbes(1);
    page.UpdateResetBandsButton();
    EXPECT_FALSE(page.GetDlgItem(CToleranceCurveWizardEdit::IDC_RESET_BANDS)->isEnabled());
    // Only the method changes. Several probes are still selected from the step before, so that
    // flag must count only when the curve comes from a run.
    wizard.SetCreationMethod(2);
    page.UpdateResetBandsButton();
    EXPECT_TRUE(page.GetDlgItem(CToleranceCurveWizardEdit::IDC_RESET_BANDS)->isEnabled());
}

// The limits on a dragged point are plain functions and can be tried without a chart. A
// temperature is held between -273 and 2000 degrees. A time is kept one second away from the
// points on either side, so that two points cannot meet or change places.
TEST_F(ToleranceWizardTest, DraggedPointsStayInsideTheTemperatureSpanAndASecondFromTheirNeighbours)
{
    EXPECT_DOUBLE_EQ(CToleranceCurveWizardEdit::ClampDraggedTemperature(-300.0), -273.0);
    EXPECT_DOUBLE_EQ(CToleranceCurveWizardEdit::ClampDraggedTemperature(2500.0), 2000.0);
    EXPECT_DOUBLE_EQ(CToleranceCurveWizardEdit::ClampDraggedTemperature(150.0), 150.0);
    // Between neighbours at 10000 and 20000 ms, the wanted time of 10200 is pushed out to 11000,
    // and 19800 below is pulled back to 19000.
    EXPECT_EQ(CToleranceCurveWizardEdit::ClampDraggedTime(10200, 10000, 20000, true), 11000);
    EXPECT_EQ(CToleranceCurveWizardEdit::ClampDraggedTime(19800, 10000, 20000, true), 19000);
    // With the last argument false the upper neighbour does not count. The 0 passed for it is
    // ignored, and the time may run on freely.
    EXPECT_EQ(CToleranceCurveWizardEdit::ClampDraggedTime(50000, 10000, 0, false), 50000);
}

namespace {

// The time of one point in one trace, in milliseconds. A point can be moved in time on its own, so
// its time has to be asked for and not worked out as index times interval.
long long PointTime(const CToleranceCurve* curve, int trace, int point)
{
    CMilliseconds time;
    curve->GetTrace(trace)->CalculateSampleTime(point, time);
    return time.GetMilliseconds();
}

// The edit page of a curve made from band values with that many bands,
// shown; nullptr when the wizard's edit page is of another kind.
template <class Edit>
Edit* ShowBandValuesEditPage(CToleranceCurveWizard& wizard, int bands)
{
    // The order matters. The pages must exist before page 5 can be fetched, and the method and
    // band count must be set before that page is activated, because activating it builds the curve
    // from them when there is none.
    wizard.CreatePages();
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    wizard.SetBandCount(bands);
    auto* edit = dynamic_cast<Edit*>(wizard.GetPage(5));
    if (edit != nullptr)
        edit->OnActivatePage(TRUE, TRUE);
    return edit;
}

} // namespace

// Drives each family's edit page with real mouse events on the chart, from pixel to stored point.
// Three drags are made: one between the neighbours, one past the earlier neighbour and one of the
// first point. The other points and traces are checked for staying where they were.
TEST_F(ToleranceWizardTest, OnEveryEditPageAPointIsDraggedInTimeAndTemperatureBetweenItsNeighbours)
{
    // The oven, food and kiln pages, and the furnace's reflow page.
    for (int family : {kFamilyOven, kFamilyFood, kFamilyKiln, kFamilyFurnace}) {
        SCOPED_TRACE(family);
        std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(family, nullptr, nullptr));
        ASSERT_TRUE(wizard);
        auto* edit = ShowBandValuesEditPage<CToleranceCurveWizardEdit>(*wizard, 2);
        ASSERT_NE(edit, nullptr);
        CToleranceCurve* curve = wizard->GetToleranceCurve();
        ASSERT_NE(curve, nullptr);
        CGraph& chart = *edit->GetChart();
        chart.SetLegendVisible(FALSE);
        // The test works with pixels, so the chart gets a fixed size and is drawn once before a
        // position is asked for.
        chart.resize(800, 500);
        chart.GetPicture();
        const CTSeries ideal = edit->GetCurveElement()->FindBandSeries(CToleranceCurve::traceIdeal);
        const int count = static_cast<int>(ideal.GetCount());
        ASSERT_GE(count, 3);
        // The middle point has a neighbour on both sides. With the minimum of three points p is 1,
        // so p - 1 and p + 1 are still valid.
        const int p = count / 2;
        const long long before = PointTime(curve, 2, p - 1);
        const long long after = PointTime(curve, 2, p + 1);
        const long long upperOuter = PointTime(curve, 0, p);
        // The two lambdas ask the axes at each call. A drag may change an axis range, and a pixel
        // worked out earlier would then point elsewhere.
        auto x = [&chart](double time) { return chart.GetAxis(atBottom).CalcXPosValue(time); };
        auto y = [&chart](double value) { return chart.GetAxis(atLeft).CalcYPosValue(value); };

        // Picked on the ideal, moved twice: the point follows the mouse to
        // the second place, later in time and higher.
        const double start = ideal.GetXValue(p), value = ideal.GetYValue(p);
        // The target is 40 percent of the way to the next point and 12 degrees up, well inside
        // what the clamping allows, so the point should land just where the mouse does.
        const long targetX = x(start + 0.4 * (static_cast<double>(after) - start));
        const long targetY = y(value + 12.0);
        chart.ChartMouseDown(1, 0, x(start), y(value));
        chart.ChartMouseMove(0, x(start + 0.1 * (static_cast<double>(after) - start)), y(value + 5.0));
        chart.ChartMouseMove(0, targetX, targetY);
        chart.ChartMouseUp(1, 0, targetX, targetY);
        // The expected time is read back from the pixel, not from the value that led to it: a
        // pixel covers a span of time, and rounding to it would otherwise look like an error.
        EXPECT_NEAR(static_cast<double>(PointTime(curve, 2, p)), chart.GetAxis(atBottom).CalcPosPoint(targetX), 1.0);
        EXPECT_NEAR(curve->GetTrace(2)->GetValue(static_cast<unsigned>(p)), chart.GetAxis(atLeft).CalcPosPoint(targetY),
                    1e-6);
        EXPECT_EQ(PointTime(curve, 2, p - 1), before);
        EXPECT_EQ(PointTime(curve, 2, p + 1), after);
        EXPECT_EQ(PointTime(curve, 0, p), upperOuter);   // the other traces keep their points
        // Raising the ideal by 12 degrees can take it past the upper inner limit. That limit must
        // then be at or above the ideal, so the bands stay in order although only one trace was
        // dragged.
        EXPECT_GE(curve->GetTrace(1)->GetValue(static_cast<unsigned>(p)), curve->GetTrace(2)->GetValue(static_cast<unsigned>(p)));

        // Dragged past the point before it: it stops a second after it.
        const CTSeries moved = edit->GetCurveElement()->FindBandSeries(CToleranceCurve::traceIdeal);
        chart.ChartMouseDown(1, 0, x(moved.GetXValue(p)), y(moved.GetYValue(p)));
        chart.ChartMouseMove(0, x(static_cast<double>(before) - 60000.0), y(moved.GetYValue(p)));
        chart.ChartMouseUp(1, 0, x(static_cast<double>(before) - 60000.0), y(moved.GetYValue(p)));
        // The mouse went a minute past the neighbour, but the point stops one second after it, as
        // the clamping demands.
        EXPECT_EQ(PointTime(curve, 2, p), before + 1000);

        // The first point keeps its time.
        const CTSeries first = edit->GetCurveElement()->FindBandSeries(CToleranceCurve::traceIdeal);
        chart.ChartMouseDown(1, 0, x(first.GetXValue(0)), y(first.GetYValue(0)));
        // The mouse goes 30 seconds to the right, and the curve must still begin at 0 ms.
        chart.ChartMouseMove(0, x(first.GetXValue(0) + 30000.0), y(first.GetYValue(0) + 5.0));
        chart.ChartMouseUp(1, 0, x(first.GetXValue(0) + 30000.0), y(first.GetYValue(0) + 5.0));
        EXPECT_EQ(PointTime(curve, 2, 0), 0);

        // The Fit button (on the kiln page its refresh, 1749) brings the
        // whole curve back into view.
        const bool kiln = family == kFamilyKiln;
        const int fitId = CToleranceCurveWizardEdit::IDC_FIT_TO_CURVE;
        const int refreshId = CKilnIdealCurveWizardEdit::IDC_REFRESH;
        auto* fit = qobject_cast<QAbstractButton*>(edit->GetDlgItem(kiln ? refreshId : fitId));
        ASSERT_NE(fit, nullptr);
        // A page has one of the two buttons and not both, so a lookup of the other id must give
        // null.
        EXPECT_EQ(edit->GetDlgItem(kiln ? fitId : refreshId), nullptr);
        // The view is cut down to its first second, so the end of the curve is certainly outside
        // it before the click.
        edit->GetAxes()->SetAxisRange(atBottom, 0.0, 1000.0);
        fit->click();
        double shownFrom = 0.0, last = 0.0;
        ASSERT_TRUE(edit->GetAxes()->GetAxisRange(atBottom, shownFrom, last));
        EXPECT_GT(last, static_cast<double>(curve->GetFullZoom().GetEndTime().GetMilliseconds()));
    }
}

TEST_F(ToleranceWizardTest, TheSavePageChecksTheNameAndAsksOnlyBeforeReplacingAnotherFile)
{
    QTemporaryDir folder;
    std::unique_ptr<CProbeResult> ideal(MakeTrace(std::vector<double>(6, 100.0)));
    auto* curve = new CToleranceCurve(ideal.get(), 6, CDegreesC(1, kUnitCelsius), CDegreesC(1, kUnitCelsius), CDegreesC(2, kUnitCelsius),
                                      CDegreesC(2, kUnitCelsius), nullptr);
    CToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetToleranceCurve(curve);
    wizard.SetBandCount(2);
    CToleranceCurveWizardSave page(&wizard);
    page.SetFolder(CString(folder.path().toLocal8Bit().constData()));
    using S = CToleranceCurveWizardSave;

    // Either step may refuse the blank name. If UpdateData does, the second call is skipped, and
    // the result is 0 in both cases.
    EXPECT_EQ(TypeAndSave(page, S::IDC_NAME, "   ") && page.IsPageComplete(TRUE), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "name needed");
    page.SetDlgItemText(S::IDC_NAME, "a.b.c");
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.back(), "bad name");

    messages.clear();
    // One dot is accepted and what follows it is treated as an extension, so "a.b" is saved as
    // a.tol. Two dots, as in "a.b.c", are refused.
    page.SetDlgItemText(S::IDC_NAME, "a.b");
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    const QString saved = folder.filePath("a.tol");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(messages.empty());
    CToleranceCurveAdditionalParameters record;
    // The band count is read back from the saved file, not from the wizard, so this checks that
    // the page wrote the additional parameters along with the curve.
    ASSERT_EQ(LoadToleranceCurveAdditionalParameters(&record, CString(saved.toLocal8Bit().constData()), 0), 1);
    EXPECT_EQ(record.m_nBandCount, 2);

    // A new curve over an existing file asks; No keeps the page.
    answer = IDNO;
    // The name still stands for a.tol, which this page has just written. A wizard started without
    // a curve has no file of its own, so it asks even about that one.
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.size(), 1u);

    // Editing: the curve's own file is replaced without a question.
    messages.clear();
    auto* loaded = new CToleranceCurve;
    ASSERT_EQ(LoadToleranceCurve(loaded, CString(saved.toLocal8Bit().constData()), 0), 1);
    // Loading from the path is what ties the curve to a.tol. The answer is still No from above, so
    // an unexpected question would fail the next steps twice: through the message and through the
    // refused page.
    CToleranceCurveWizard editing(nullptr, loaded);
    CToleranceCurveWizardSave own(&editing);
    own.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(own.GetDlgItemText(S::IDC_NAME), CString("a"));
    EXPECT_EQ(own.IsPageComplete(TRUE), 1);
    EXPECT_TRUE(messages.empty());
    own.SetDlgItemText(S::IDC_NAME, "other");
    EXPECT_EQ(own.IsPageComplete(TRUE), 1);   // a new file: nothing to ask
    EXPECT_TRUE(messages.empty());
    own.SetDlgItemText(S::IDC_NAME, "a");
    EXPECT_EQ(own.IsPageComplete(TRUE), 1);   // back to its own file
    EXPECT_TRUE(messages.empty());
    own.SetDlgItemText(S::IDC_NAME, "other");
    // The page wrote other.tol itself a moment ago, but its own file is now a.tol again, so
    // other.tol counts as somebody else's.
    EXPECT_EQ(own.IsPageComplete(TRUE), 0);   // another existing file: asked, and No
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ToleranceWizardTest, WithoutAToleranceCurveFolderSetTheSavePageWritesIntoTheRunFileFolder)
{
    // A new installation names no tolerance-curve folder: Finish wrote
    // nothing and told nothing.
    QTemporaryDir runs;
    // The fallbacks go in order: first the tolerance-curve folder, then the run-file folder, then
    // a folder of the user. The test empties them one after the other.
    options.SetToleranceDir(CString());
    options.SetVekfileDir(CString(runs.path().toLocal8Bit().constData()));
    std::unique_ptr<CProbeResult> ideal(MakeTrace(std::vector<double>(6, 100.0)));
    CToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetToleranceCurve(new CToleranceCurve(ideal.get(), 6, CDegreesC(1, kUnitCelsius), CDegreesC(1, kUnitCelsius),
                                                 CDegreesC(2, kUnitCelsius), CDegreesC(2, kUnitCelsius), nullptr));
    CToleranceCurveWizardSave page(&wizard);
    // The folder is worked out when the page is activated, so both options have to be set before
    // this.
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetFolder(), CString(runs.path().toLocal8Bit().constData()));
    page.SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, "fresh");
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_TRUE(QFile::exists(runs.filePath("fresh.tol")));
    // Without a run-file folder either: the documents or home folder.
    options.SetVekfileDir(CString());
    // Asks the folder function directly, since the result depends on the machine. All that matters
    // is that there is some folder to write to.
    EXPECT_FALSE(ToleranceCurveSaveFolder(&options).IsEmpty());
}

TEST_F(ToleranceWizardTest, WithTheFixedFolderTheSavePageListsItsCurvesAndTakesTheOnePicked)
{
    QTemporaryDir folder;
    {
        // An empty file is enough: the list needs the name only. The block closes the file before
        // the page looks into the folder.
        QFile existing(folder.filePath("ramp.tol"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    const CString root(folder.path().toLocal8Bit().constData());
    options.SetToleranceDir(root);
    // A fixed folder means that the user may not leave it. The Browse button is hidden, and the
    // list of existing curves is the way to pick a name.
    options.SetFixToleranceDir(1);
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CToleranceCurveWizardSave page(&wizard);
    page.EnsureInitialised();
    using S = CToleranceCurveWizardSave;
    EXPECT_TRUE(page.GetDlgItem(S::IDC_BROWSE)->isHidden());
    auto* list = page.GetDlgItemAs<CFileListBox>(S::IDC_FILE_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    // Selecting the row and telling the page are two steps here; the handler is what copies the
    // name, without its extension, into the field.
    page.OnFileListSelect();
    EXPECT_EQ(page.GetDlgItemText(S::IDC_NAME), CString("ramp"));
    // Compares folders and not strings, so a trailing separator makes no difference.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(page.GetFolder().GetString())), QDir(folder.path()));
    options.SetFixToleranceDir(0);
}

TEST_F(ToleranceWizardTest, TheCureSchedulePageNamesOnlyTheFirstFaultyRow)
{
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CVantrelValueAnalysisParameters parameters;
    // An empty list is the case under test: activating the page must add a default schedule, so
    // that the grid has a row to edit.
    parameters.RemoveAllCureSchedules();
    CToleranceCurveWizardVantrelValue page(&wizard, &parameters);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(parameters.GetCureScheduleCount(), 1);   // a default schedule
    // Both schedules are copies taken before the list is emptied; the pointer from GetCureSchedule
    // is not to be used after that.
    CCureSchedule faulty = *parameters.GetCureSchedule(0);
    // Each schedule breaks the order in its own way. In the first the third temperature equals the
    // second, and in the other it equals the first, so one message shows that the check stops at
    // the first faulty row.
    faulty.SetTemperature3(faulty.GetTemperature2());
    CCureSchedule alsoFaulty = *parameters.GetCureSchedule(0);
    alsoFaulty.SetTemperature3(alsoFaulty.GetTemperature1());
    parameters.RemoveAllCureSchedules();
    parameters.AddCureSchedule(faulty);
    parameters.AddCureSchedule(alsoFaulty);
    EXPECT_EQ(page.ValidateSchedules(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("T2 <= T3"), std::string::npos);
    // The page also puts the current cell on the faulty row, so the user sees which schedule the
    // message is about.
    ROWCOL row = 0, column = 0;
    page.GetGrid()->GetCurrentCell(row, column);
    EXPECT_EQ(row, static_cast<ROWCOL>(CToleranceCurveWizardVantrelValue::kFirstScheduleRow));
}

// --- the process wizards ----------------------------------------------------------------

TEST_F(ToleranceWizardTest, EachFamilyGetsItsWizardWithItsDuration)
{
    struct Case
    {
        int family;
        const std::type_info& wizard;
        int kind;
        int points;
        long long duration;
    };
    // Durations are in milliseconds: 8, 15 and 30 minutes for reflow, oven and food, 20 hours for
    // the kiln and 3 hours for the furnace. A family without a wizard of its own, such as
    // kFamilyNone, gets the furnace wizard.
    const std::vector<Case> cases{
        {kFamilyReflow, typeid(CReflowToleranceCurveWizard), 0, 50, 480000},
        {kFamilyOven, typeid(COvenToleranceCurveWizard), 2, 100, 900000},
        {kFamilyFood, typeid(CFoodToleranceCurveWizard), 3, 100, 1800000},
        {kFamilyKiln, typeid(CKilnIdealCurveWizard), 4, 100, 72000000},
        {kFamilySolar, typeid(CFurnaceToleranceCurveWizard), 1, 100, 10800000},
        {kFamilyNone, typeid(CFurnaceToleranceCurveWizard), 1, 100, 10800000},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(c.family, nullptr, nullptr));
        ASSERT_TRUE(wizard);
        // typeid reports the real class only for an object of a polymorphic type, not for a
        // pointer. The reference gives it such an object.
        const CToleranceCurveWizard& made = *wizard;
        EXPECT_EQ(typeid(made), c.wizard) << c.family;
        EXPECT_EQ(wizard->GetProcessKind(), c.kind) << c.family;
        EXPECT_EQ(wizard->GetPointCount(), c.points) << c.family;
        EXPECT_EQ(wizard->GetDuration().GetMilliseconds(), c.duration) << c.family;
    }
}

// Checks how widths reach the curve. With one band the inner width of 7 must be left out, so the
// inner trace lies on the ideal, and an outer width of -20 must act as 20.
TEST_F(ToleranceWizardTest, OneBandSendsNoInnerWidthAndNegativeWidthsActAsPositive)
{
    const std::unique_ptr<CVekfile> run =
        MakeSampleRun(2, 60, [](int probe, int sample) { return 50.0 + probe * 5 + sample; }, false);
    CFurnaceToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetPresetRunFile(run.get());
    wizard.SetCreationMethod(0);
    wizard.SetUseSeveralProbes(0);
    wizard.SetSelectedProbe(0);
    // Ten points are asked for, so index 4 used below lies well inside the curve.
    wizard.SetPointCount(10);
    wizard.SetBandCount(1);
    wizard.SetUpperInnerWidth(CDegreesC(7.0, kUnitCelsius));
    wizard.SetUpperOuterWidth(CDegreesC(-20.0, kUnitCelsius));
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    const CToleranceCurve* curve = wizard.GetToleranceCurve();
    const double ideal = curve->GetTrace(2)->GetValue(4);
    EXPECT_DOUBLE_EQ(curve->GetTrace(1)->GetValue(4), ideal);
    EXPECT_DOUBLE_EQ(curve->GetTrace(0)->GetValue(4), ideal + 20.0);
    // The wizard's own copy has been made positive as well, so a page that shows the width later
    // will not show the minus sign.
    EXPECT_DOUBLE_EQ(wizard.GetUpperOuterWidth().GetCelsius(), 20.0);
}

// The furnace wizard keeps its liquidus in the target profile, not beside it, so one value serves
// both. Setting it through the wizard must show up in the reflow region, and reading it must
// return what the region holds.
TEST_F(ToleranceWizardTest, AFurnaceCurveIsEditedOnTheReflowPageWithoutItsLiquidusLine)
{
    CFurnaceToleranceCurveWizard wizard(nullptr, nullptr);
    // The liquidus lives in the target profile's reflow region.
    EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 183.0);
    wizard.SetLiquidusTemperature(CDegreesC(217.0, kUnitCelsius));
    ASSERT_NE(wizard.GetTargetProfile()->GetReflowRegion(), nullptr);
    EXPECT_DOUBLE_EQ(wizard.GetTargetProfile()->GetReflowRegion()->m_liquidus.GetCelsius(), 217.0);
    EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 217.0);

    wizard.CreatePages();
    auto* edit = dynamic_cast<CReflowToleranceCurveWizardEdit*>(wizard.GetPage(5));
    ASSERT_NE(edit, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    edit->EnsureInitialised();
    edit->OnActivatePage(TRUE, TRUE);
    ASSERT_NE(wizard.GetToleranceCurve(), nullptr);
    // The furnace shares the reflow edit page, but the line that would mark the liquidus is not
    // created. Code using this page must expect null here.
    EXPECT_EQ(edit->GetLiquidusLine(), nullptr);
}

// Follows the chart's axes through three states: fitted when the page opens, widened when the
// bands are reset further out, and widened again when a point is dragged out of view.
TEST_F(ToleranceWizardTest, EachProcessEditPageFitsItsAxesToTheCurveAndWidensThemForADraggedPoint)
{
    for (int family : {kFamilyOven, kFamilyFood, kFamilyFurnace}) {
        std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(family, nullptr, nullptr));
        ASSERT_TRUE(wizard);
        auto* edit = ShowBandValuesEditPage<CToleranceCurveWizardEdit>(*wizard, 2);
        ASSERT_NE(edit, nullptr) << family;
        CToleranceCurve* curve = wizard->GetToleranceCurve();
        ASSERT_NE(curve, nullptr) << family;
        ASSERT_NE(edit->GetAxes(), nullptr) << family;
        EXPECT_NE(edit->GetAxes()->GetAxisTitle(atLeft).find(formatter.GetTemperatureUnitText()), std::string::npos);
        double low = 0.0, high = 0.0, start = 0.0, end = 0.0;
        ASSERT_TRUE(edit->GetAxes()->GetAxisRange(atLeft, low, high));
        ASSERT_TRUE(edit->GetAxes()->GetAxisRange(atBottom, start, end));
        const CZoom& zoom = curve->GetFullZoom();
        // The fitted axis leaves 5 percent of the span free at both ends. For a curve from 20 to
        // 220 degrees the span is 200, and the axis runs from 10 to 230.
        const double span = zoom.GetHighValue() - zoom.GetLowValue();
        EXPECT_NEAR(high, zoom.GetHighValue() + 0.05 * span, 1e-6) << family;
        EXPECT_NEAR(low, zoom.GetLowValue() - 0.05 * span, 1e-6) << family;
        EXPECT_GT(end, static_cast<double>(zoom.GetEndTime().GetMilliseconds())) << family;

        // Bands reset wider than the curve had them: the axes take them in.
        wizard->SetUpperOuterWidth(CDegreesC(150.0, kUnitCelsius));
        edit->OnResetBands();
        ASSERT_TRUE(edit->GetAxes()->GetAxisRange(atLeft, low, high));
        double peak = 0.0;
        int peakIndex = 0;
        CMilliseconds peakTime;
        ASSERT_TRUE(curve->GetTrace(0)->GetMaximum(peak, peakIndex, peakTime, 1));
        // Only a lower bound is checked, because the axis may leave a margin above the new peak.
        EXPECT_GE(high, peak) << family;

        // The upper outer limit dragged above the view takes the axis with it.
        double value = high + 100.0;
        DragPoint(*edit, curve, 0, 1, value);
        double nowLow = 0.0, nowHigh = 0.0;
        edit->GetAxes()->GetAxisRange(atLeft, nowLow, nowHigh);
        // After a drag the axis ends exactly at the point, without the margin that a fit adds.
        EXPECT_DOUBLE_EQ(nowHigh, value) << family;
        EXPECT_DOUBLE_EQ(curve->GetTrace(0)->GetValue(1), value) << family;
    }
}

// Looks at single pixels of a rendered chart to see whether the legend has its frame, once with
// the legend shown and once with it hidden.
TEST_F(ToleranceWizardTest, TheEditChartFramesItsLegendInLightGrey)
{
    CFurnaceToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.CreatePages();
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    auto* edit = dynamic_cast<CToleranceCurveWizardEdit*>(wizard.GetPage(5));
    ASSERT_NE(edit, nullptr);
    edit->OnActivatePage(TRUE, TRUE);
    CGraph* chart = edit->GetChart();
    ASSERT_NE(chart, nullptr);
    // The chart carries the program's standard border.
    EXPECT_TRUE(chart->GetDrawBorder());
    EXPECT_EQ(chart->GetBorderColor(), RGB(0xAC, 0xA8, 0x99));
    chart->SetLegendVisible(TRUE);
    QImage image(640, 400, QImage::Format_RGB32);
    // Filling with white first makes a grey pixel proof of drawing; a new image has undefined
    // content.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        chart->Render(painter, image.rect(), FALSE);
    }
    // The rectangle is known only after the chart has been rendered with its legend, so it cannot
    // be asked for earlier.
    const CRect legend = edit->GetLegendFrameRect();
    ASSERT_FALSE(legend.IsRectEmpty());
    // The frame's left edge, 2 pixels left of the legend, half way down.
    EXPECT_EQ(image.pixel(legend.left - 2, (legend.top + legend.bottom) / 2) & 0xFFFFFFu, 0xC3C3C3u);
    // A chart without a legend draws no frame.
    chart->SetLegendVisible(FALSE);
    QImage plain(640, 400, QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        chart->Render(painter, plain.rect(), FALSE);
    }
    // Looks at the same place as before, using the rectangle kept from the first image. The mask
    // drops the top byte, which holds the opacity and not the colour.
    EXPECT_NE(plain.pixel(legend.left - 2, (legend.top + legend.bottom) / 2) & 0xFFFFFFu, 0xC3C3C3u);
}

// A round trip through a file: a curve is built from two probes, changed by hand and saved, then
// loaded into a new wizard that must show the same choices and the same cure schedule.
TEST_F(ToleranceWizardTest, AnOvenCurveFromTwoProbesWithTwoBandsReopensWithItsBandsAndCureSchedule)
{
    QTemporaryDir folder;
    const std::unique_ptr<CVekfile> run =
        MakeSampleRun(2, 120, [](int probe, int sample) { return 30.0 + probe * 10 + sample; }, false);
    const CString path(folder.filePath("oven.tol").toLocal8Bit().constData());
    {
        // The block destroys the first wizard before the file is opened again, so what the second
        // one shows can only come from the file.
        COvenToleranceCurveWizard wizard(nullptr, nullptr);
        wizard.CreatePages();
        wizard.SetPresetRunFile(run.get());
        wizard.SetCreationMethod(0);
        wizard.SetUseSeveralProbes(1);
        wizard.SetProbeMask(0x3);
        wizard.SetBandCount(2);
        ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
        CToleranceCurve* curve = wizard.GetToleranceCurve();
        // The band comes from the spread of the probes, which gives one limit on each side. Inner
        // and outer therefore coincide although two bands were asked for.
        EXPECT_DOUBLE_EQ(curve->GetTrace(0)->GetValue(3), curve->GetTrace(1)->GetValue(3));
        EXPECT_GT(curve->GetTrace(0)->GetValue(3), curve->GetTrace(2)->GetValue(3));
        // A dragged point of the ideal.
        double value = curve->GetTrace(2)->GetValue(2) + 1.5;
        auto* edit = dynamic_cast<CToleranceCurveWizardEdit*>(wizard.GetPage(5));
        ASSERT_NE(edit, nullptr);
        DragPoint(*edit, curve, 2, 2, value);
        EXPECT_DOUBLE_EQ(curve->GetTrace(2)->GetValue(2), value);
        // Changed in the wizard's parameters and not on the curve, so the save has to carry it
        // over into the file.
        wizard.GetValueParameters()->GetCureSchedule(0)->SetTemperature1(CDegreesC(190.0, kUnitCelsius));
        auto* save = dynamic_cast<CToleranceCurveWizardSave*>(wizard.GetPage(6));
        ASSERT_NE(save, nullptr);
        save->SetFolder(CString(folder.path().toLocal8Bit().constData()));
        save->SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, "oven");
        ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    }
    auto* loaded = new COvenToleranceCurve;
    ASSERT_EQ(LoadToleranceCurve(loaded, path, 0), 1);
    // The loaded curve goes to the wizard's constructor, which makes this an edit: band count,
    // method and probe choice are taken from the curve and not from the defaults.
    COvenToleranceCurveWizard reopened(nullptr, loaded);
    reopened.CreatePages();
    EXPECT_EQ(reopened.GetBandCount(), 2);
    EXPECT_EQ(reopened.GetUseSeveralProbes(), 1);
    EXPECT_EQ(reopened.GetCreationMethod(), 0);
    EXPECT_NE(loaded->GetProcessFile(), nullptr);   // a default one to be shown with
    ASSERT_NE(reopened.GetValueParameters(), nullptr);
    EXPECT_DOUBLE_EQ(reopened.GetValueParameters()->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 190.0);
}

// The oven wizard as the menu opens it, walked page by page over a run:
// two probes give one band from their spread, one probe two bands from the
// band page; a point is dragged, the curve saved, and the saved file opens
// on the edit page with its bands and cure schedule.
TEST_F(ToleranceWizardTest, AnOvenCurveWalkedFromARunIsSavedAndReopensOnTheEditPage)
{
    struct Case
    {
        bool severalProbes;
        int bands;
    };
    const std::unique_ptr<CVekfile> run =
        MakeSampleRun(4, 120, [](int probe, int sample) { return 30.0 + probe * 10 + sample; }, false);
    // The two ways through the wizard. Several probes skip the band page, and a single probe
    // passes through it, so the number of clicks differs below.
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        QTemporaryDir folder;
        const CString path(folder.filePath("walked.tol").toLocal8Bit().constData());
        std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(kFamilyOven, nullptr, nullptr));
        ASSERT_TRUE(wizard);
        // The wizard only borrows the run. The run is declared outside the loop so that it
        // outlives the wizards of both rounds.
        wizard->SetPresetRunFile(run.get());
        std::vector<std::string> reached;
        double dragged = 0.0;
        // The whole walk happens inside this handler, which DoModal calls in place of its loop.
        // The fatal gtest checks cannot be used in a lambda that returns a value, so a page of the
        // wrong kind ends the walk with IDCANCEL, and the missing file then fails the test after
        // DoModal.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            wizard->show();
            QApplication::processEvents();
            const auto next = [&] {
                CWizardDlgBase* page = wizard->GetCurrentPage();
                // The page is recorded before the click, so the list holds the pages that were
                // left, in order.
                reached.push_back(page != nullptr ? typeid(*page).name() : "none");
                wizard->GetButton(CWizard::NextButton)->click();
                QApplication::processEvents();
            };
            next();   // from a run
            next();   // the current run
            auto* usage = dynamic_cast<CToleranceCurveWizardSelectVekfileUsage*>(wizard->GetCurrentPage());
            if (usage == nullptr)
                return IDCANCEL;
            if (c.severalProbes) {
                // Buttons are zero-based, and a button that is up is chosen. Indexes 1 and 2 start
                // at 40 and 50 degrees in this run.
                for (int i = 0; i < usage->GetButtonBank()->GetButtonCount(); ++i)
                    usage->GetButtonBank()->GetButton(i)->SetState(i == 1 || i == 2 ? CEnhancedButton::StateNormal
                                                                                     : CEnhancedButton::StateLatched);
            } else {
                // A real click is used, so the page's own handler runs and sets the band count.
                usage->GetDlgItemAs<QRadioButton>(CToleranceCurveWizardSelectVekfileUsage::IDC_ONE)->click();
            }
            next();
            if (!c.severalProbes) {
                auto* band = wizard->GetCurrentPage();
                EXPECT_TRUE(band->IsDlgButtonChecked(CToleranceCurveWizardSelectBandError::IDC_TWO_BANDS));
                next();
            }
            auto* edit = dynamic_cast<COvenToleranceCurveWizardEdit*>(wizard->GetCurrentPage());
            if (edit == nullptr || wizard->GetToleranceCurve() == nullptr)
                return IDCANCEL;
            CToleranceCurve* curve = wizard->GetToleranceCurve();
            // Kept outside the lambda so that the value can be compared with the saved file later.
            dragged = curve->GetTrace(2)->GetValue(3) + 2.5;
            DragPoint(*edit, curve, 2, 3, dragged);
            // The first cure point typed in the schedule grid.
            edit->GetCureGrid()->SetValueRange(CGXRange(2, 7), "195");
            edit->OnCureScheduleChanged(2, 7);
            next();
            auto* save = dynamic_cast<CToleranceCurveWizardSave*>(wizard->GetCurrentPage());
            if (save == nullptr)
                return IDCANCEL;
            save->SetFolder(CString(folder.path().toLocal8Bit().constData()));
            save->SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, "walked");
            wizard->GetButton(CWizard::FinishButton)->click();
            QApplication::processEvents();
            return IDOK;
        });
        wizard->DoModal();
        ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path.GetString()))) << c.bands;
        // The walk over several probes leaves four pages through Next; the one over a single probe
        // has the band page as a fifth.
        ASSERT_GE(reached.size(), 4u);
        EXPECT_EQ(reached[0], typeid(CToleranceCurveWizardSelectCreationMethod).name());
        EXPECT_EQ(reached[1], typeid(CToleranceCurveWizardSelectProfile).name());

        auto* loaded = new COvenToleranceCurve;
        ASSERT_EQ(LoadToleranceCurve(loaded, path, 0), 1);
        EXPECT_DOUBLE_EQ(loaded->GetTrace(2)->GetValue(3), dragged) << c.bands;
        // Two probes make the band from their spread: 40 .. 50 degrees C at the start.
        if (c.severalProbes) {
            // The two probes differ by 10 degrees throughout, so the outer limits must be 10
            // degrees apart at the first sample.
            EXPECT_NEAR(loaded->GetTrace(0)->GetValue(0) - loaded->GetTrace(4)->GetValue(0), 10.0, 1e-9);
        }
        std::unique_ptr<CToleranceCurveWizard> reopened(CreateToleranceCurveWizard(kFamilyOven, nullptr, loaded));
        bool onEdit = false;
        // A second handler for the second dialog. It only looks at which page is open and cancels,
        // since a wizard opened on an existing curve must skip the pages that create one.
        kalvix::ui::CScopedModalLoopHandler again([&](QDialog&) {
            reopened->show();
            QApplication::processEvents();
            onEdit = dynamic_cast<COvenToleranceCurveWizardEdit*>(reopened->GetCurrentPage()) != nullptr;
            return IDCANCEL;
        });
        reopened->DoModal();
        EXPECT_TRUE(onEdit) << c.bands;
        EXPECT_EQ(reopened->GetBandCount(), c.bands);
        EXPECT_EQ(reopened->GetUseSeveralProbes(), c.severalProbes ? 1 : 0);
        auto* oven = dynamic_cast<COvenToleranceCurveWizard*>(reopened.get());
        ASSERT_NE(oven, nullptr);
        ASSERT_NE(oven->GetValueParameters(), nullptr);
        ASSERT_NE(oven->GetValueParameters()->GetCureSchedule(0), nullptr);
        EXPECT_DOUBLE_EQ(oven->GetValueParameters()->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 195.0);
    }
}

// A tolerance curve holds a single cure schedule, while a recipe may have several with alarms. The
// wizard must take a reduced copy and leave the recipe as it was.
TEST_F(ToleranceWizardTest, AnOvenCurveFromARunTakesOnlyTheFirstCureScheduleOfItsRecipeWithoutAlarms)
{
    const std::unique_ptr<CVekfile> run =
        MakeSampleRun(2, 60, [](int probe, int sample) { return 40.0 + probe * 5 + sample; }, true);
    // The recipe comes with the process file, which this run was made with. Without either there
    // is nothing to take a schedule from, so the test stops.
    CRecipe* recipe = run->GetProcessFile() ? run->GetProcessFile()->GetRecipe() : nullptr;
    ASSERT_NE(recipe, nullptr);
    auto* value = new CVantrelValueAnalysisParameters;
    // Three different first temperatures show which schedule was taken: 171 means the first.
    for (double first : {171.0, 182.0, 193.0}) {
        CCureSchedule schedule;
        schedule.SetTemperature1(CDegreesC(first, kUnitCelsius));
        value->AddCureSchedule(schedule);
    }
    value->AddAlarmParameters(new CAlarmParametersDouble(1, 10.0, 1, -1));
    recipe->AddAnalysisParameters(value);
    COvenToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.CreatePages();
    wizard.SetPresetRunFile(run.get());
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromRun);
    wizard.SetUseSeveralProbes(0);
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    const CVantrelValueAnalysisParameters* taken = wizard.GetValueParameters();
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->GetCureScheduleCount(), 1);
    EXPECT_DOUBLE_EQ(taken->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 171.0);
    EXPECT_EQ(taken->GetAlarmParametersCount(), 0);
    // The run's own recipe keeps what it had.
    EXPECT_EQ(value->GetCureScheduleCount(), 3);
}

// While it is being edited, a food curve carries a process file that serves to show it. The save
// must drop that file yet keep the F0 values, and opening the curve again must supply a process
// file once more.
TEST_F(ToleranceWizardTest, AFoodCurveSavesItsF0ValuesWithoutAProcessFile)
{
    QTemporaryDir folder;
    const CString path(folder.filePath("food.tol").toLocal8Bit().constData());
    {
        CFoodToleranceCurveWizard wizard(nullptr, nullptr);
        wizard.CreatePages();
        wizard.SetCreationMethod(2);
        ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
        EXPECT_NE(wizard.GetToleranceCurve()->GetProcessFile(), nullptr);
        // 118 is set after the build, so it must reach the file through the save and not through
        // the build.
        wizard.GetF0Parameters()->SetReferenceTemperature(0, CDegreesC(118.0, kUnitCelsius));
        auto* save = dynamic_cast<CToleranceCurveWizardSave*>(wizard.GetPage(6));
        ASSERT_NE(save, nullptr);
        save->SetFolder(CString(folder.path().toLocal8Bit().constData()));
        save->SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, "food");
        ASSERT_EQ(save->IsPageComplete(TRUE), 1);
        // The save removes the process file from the wizard's curve as well, so code that runs
        // after it must not count on having one.
        EXPECT_EQ(wizard.GetToleranceCurve()->GetProcessFile(), nullptr);
    }
    auto* loaded = new CMultiToleranceCurve;
    ASSERT_EQ(LoadToleranceCurve(loaded, path, 0), 1);
    ASSERT_NE(loaded->GetF0Parameters(), nullptr);
    EXPECT_DOUBLE_EQ(loaded->GetF0Parameters()->GetReferenceTemperature(0).GetCelsius(), 118.0);
    CFoodToleranceCurveWizard reopened(nullptr, loaded);
    // Checked before CreatePages, so the process file must be supplied by the constructor.
    EXPECT_NE(loaded->GetProcessFile(), nullptr);
    reopened.CreatePages();
    EXPECT_DOUBLE_EQ(reopened.GetF0Parameters()->GetReferenceTemperature(0).GetCelsius(), 118.0);
}

TEST_F(ToleranceWizardTest, TheFoodFieldsStoreOnlyValuesInTheirRanges)
{
    CFoodToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.CreatePages();
    CF0AnalysisParameters* f0 = wizard.GetF0Parameters();
    CFoodToleranceCurveWizardEdit page(&wizard, f0);
    using F = CFoodToleranceCurveWizardEdit;
    struct Case
    {
        int id;
        const char* text;
        bool stored;
    };
    // Both ends of each range are included: the reference temperature runs from -200 to 1370, the
    // Z value from 0.1 to 1370 and the lethality time from 1 to 6000 seconds. A value just outside
    // must leave the parameters alone.
    const std::vector<Case> cases{
        {F::IDC_REFERENCE, "-200", true}, {F::IDC_REFERENCE, "1370", true},  {F::IDC_REFERENCE, "-200.5", false},
        {F::IDC_REFERENCE, "1371", false}, {F::IDC_Z_VALUE, "0.1", true},    {F::IDC_Z_VALUE, "0.05", false},
        {F::IDC_Z_VALUE, "1370", true},   {F::IDC_Z_VALUE, "1370.5", false}, {F::IDC_LETHALITY_TIME, "1", true},
        {F::IDC_LETHALITY_TIME, "6000", true}, {F::IDC_LETHALITY_TIME, "6001", false},
        {F::IDC_LETHALITY_TIME, "-5", false},
    };
    formatter.SetTimeUnit(1);
    for (const Case& c : cases) {
        // The three parameters are put back before each case to values that none of the accepted
        // texts produces; the shortest time, 1 s, is 1000 ms and not 2000. A difference afterwards
        // therefore means that the text was stored.
        f0->SetReferenceTemperature(0, CDegreesC(50.0, kUnitCelsius));
        f0->SetZValue(0, CDegreesC(5.0, kUnitCelsius));
        f0->SetDValue(0, CMilliseconds(2000));
        page.SetDlgItemText(c.id, c.text);
        // Called directly with the field's id, so only this field is read, as it would be after
        // the user has edited it.
        page.OnFieldEdited(c.id);
        const bool changed = f0->GetReferenceTemperature(0).GetCelsius() != 50.0 ||
                             f0->GetZValue(0).GetCelsius() != 5.0 || f0->GetDValue(0).GetMilliseconds() != 2000;
        EXPECT_EQ(changed, c.stored) << c.text;
    }
}

TEST_F(ToleranceWizardTest, TheBandValuesGridOfEveryFamilyIsAFixedReadOnlyTable)
{
    // The grid beside the chart only reports: no sizing with the mouse, no
    // editing, and the inner bands' rows only when the curve has them.
    for (int family : {kFamilyOven, kFamilyFood, kFamilyFurnace}) {
        // One band and two are tried for each family, because the rows to hide depend on the band
        // count, while the rest of the table must behave the same.
        for (int bands : {1, 2}) {
            SCOPED_TRACE(testing::Message() << family << " " << bands);
            std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(family, nullptr, nullptr));
            ASSERT_TRUE(wizard);
            auto* edit = ShowBandValuesEditPage<CToleranceCurveWizardEdit>(*wizard, bands);
            ASSERT_NE(edit, nullptr);
            CToleranceCurveGrid* grid = edit->GetCurveGrid();
            ASSERT_NE(grid, nullptr);
            // Only the bit that lets a single column or row be resized is tested; other tracking
            // bits do not matter here.
            EXPECT_EQ(grid->GetTrackColWidth() & GX_TRACK_INDIVIDUAL, 0);
            EXPECT_EQ(grid->GetTrackRowHeight() & GX_TRACK_INDIVIDUAL, 0);
            for (ROWCOL row = 0; row <= 5; ++row)
                for (ROWCOL col = 0; col <= 2; ++col)
                    EXPECT_TRUE(grid->IsReadOnlyCell(row, col)) << row << "," << col;
            // A trace at position n stands in row n + 1. Rows 2 and 4 are therefore the inner
            // limits, hidden with one band, and row 3 is the ideal.
            EXPECT_EQ(grid->IsRowHidden(2) != FALSE, bands == 1);
            EXPECT_EQ(grid->IsRowHidden(4) != FALSE, bands == 1);
            EXPECT_FALSE(grid->GetValueRowCol(3, 2).IsEmpty());
        }
    }
}

// The F0 values stand in column 3. The rows of the outer limits and the ideal have one for either
// band count; rows 2 and 4, the inner limits, have one only with two bands and must be blank
// otherwise.
TEST_F(ToleranceWizardTest, AFoodCurveShowsTheF0OfItsTracesOnlyForItsBands)
{
    for (int bands : {1, 2}) {
        CFoodToleranceCurveWizard wizard(nullptr, nullptr);
        auto* edit = ShowBandValuesEditPage<CFoodToleranceCurveWizardEdit>(wizard, bands);
        ASSERT_NE(edit, nullptr);
        CToleranceCurveGrid* grid = edit->GetCurveGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->GetColCount(), 4);
        for (int row : {1, 3, 5})
            EXPECT_FALSE(grid->GetValueRowCol(row, 3).IsEmpty()) << bands << " " << row;
        for (int row : {2, 4})
            EXPECT_EQ(grid->GetValueRowCol(row, 3).IsEmpty(), bands == 1) << bands << " " << row;
    }
}

TEST_F(ToleranceWizardTest, ShowingPuForFoSwitchesTheFoodTexts)
{
    for (int pu : {0, 1}) {
        // The option is set before the wizard and its page are made, since the page takes its
        // texts from it while it is being set up.
        options.SetShowPuForFo(pu);
        CFoodToleranceCurveWizard wizard(nullptr, nullptr);
        wizard.CreatePages();
        CFoodToleranceCurveWizardEdit page(&wizard, wizard.GetF0Parameters());
        page.EnsureInitialised();
        EXPECT_EQ(page.GetAnalysisName(), CString(pu ? "PU name" : "F0 name"));
        EXPECT_EQ(page.GetLethalityTitle(), CString(pu ? "PU title" : "F0 title"));
        // The header continues with a unit in brackets, which depends on the settings, so only the
        // two letters that tell PU from F0 are compared.
        EXPECT_EQ(page.GetF0ColumnHeader().Left(2), CString(pu ? "PU" : "F0"));
    }
}

// Rows 0 and 1 carry the headings and the schedule begins in row 2. The temperature and limit
// headings show the user's unit, so the expected text is put together with the formatter's unit
// instead of a fixed one.
TEST_F(ToleranceWizardTest, TheOvenCureScheduleGridNamesItsPointsAndLimits)
{
    // The cure cells had no headers: numbers nobody could tell apart.
    COvenToleranceCurveWizard oven(nullptr, nullptr);
    oven.CreatePages();
    oven.SetCreationMethod(2);
    auto* edit = dynamic_cast<COvenToleranceCurveWizardEdit*>(oven.GetPage(5));
    ASSERT_NE(edit, nullptr);
    edit->OnActivatePage(TRUE, TRUE);
    CGXGrid& grid = *edit->GetCureGrid();
    const std::string unit = formatter.GetTemperatureUnitText();
    EXPECT_EQ(std::string(grid.GetValueRowCol(0, 1).GetString()), "lowest");
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 1).GetString()), "T (" + unit + ")");
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 8).GetString()), "time");
    EXPECT_EQ(std::string(grid.GetValueRowCol(0, 10).GetString()), "limits (" + unit + ")");
    EXPECT_FALSE(std::string(grid.GetValueRowCol(2, 1).GetString()).empty());   // the schedule below them
}

// The edit page's two grids with the stock headings: the band traces'
// grid wraps a heading wider than its column with its words whole, and
// the cure schedule's headings show whole.
TEST_F(ToleranceWizardTest, TheEditPageGridsShowTheirStockHeadingsWhole)
{
    CStringTable::Texts stock = WizardTexts();
    for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, std::string>>{
             {1218, "Trace"}, {1219, "Peak (%s)"}, {1226, "Above liquidus (%s)"}, {1225, "110,80,80,90"},
             {1220, "Upper outer limit"}, {1221, "Lower outer limit"}, {1224, "Ideal"}, {33953, "Lowest point"},
             {33954, "Middle point"}, {33955, "Highest point"}, {33957, "Temperature (%1)"}, {33958, "Time"},
             {33991, "Limits"}, {33993, "to"}, {33975, "Product value"}})
        stock[id] = text;
    // Installed before the wizard is made, because the grids read their headings while the page is
    // being built.
    CScopedStringTable table(stock);
    COvenToleranceCurveWizard wizard(nullptr, nullptr);
    auto* edit = ShowBandValuesEditPage<COvenToleranceCurveWizardEdit>(wizard, 1);
    ASSERT_NE(edit, nullptr);
    CToleranceCurveGrid& curve = *edit->GetCurveGrid();
    // The two grids are held to different rules: this one may break a heading between words, while
    // the cure schedule's headings must fit without being cut.
    kalvix::ui::test::ExpectHeadingsWrapWithWordsWhole(curve, 0, static_cast<ROWCOL>(curve.GetColCount()));
    kalvix::ui::test::ExpectOwnHeadingsWhole(*edit->GetCureGrid(), 0, 1);
}

TEST_F(ToleranceWizardTest, TheOvenCureScheduleKeepsItsPointsInOrder)
{
    // The temperatures go downwards by number: the third is the lowest and the first the highest,
    // with the limits on either side.
    CCureSchedule schedule;
    schedule.SetTemperature3(CDegreesC(150.0, kUnitCelsius));
    schedule.SetTemperature2(CDegreesC(160.0, kUnitCelsius));
    schedule.SetTemperature1(CDegreesC(170.0, kUnitCelsius));
    schedule.SetLowerTemperatureLimit(CDegreesC(140.0, kUnitCelsius));
    schedule.SetUpperTemperatureLimit(CDegreesC(180.0, kUnitCelsius));
    CCureSchedule typed = schedule;
    typed.SetTemperature3(CDegreesC(200.0, kUnitCelsius));
    // Column 1 is the lowest temperature, and 1.0 is the smallest step between two points. A typed
    // 200 pushes the second point to 201 and the first to 202, and the upper limit follows from
    // 180 to 202. The lower limit of 140 is still below them and stays.
    COvenToleranceCurveWizardEdit::ApplyCureScheduleChange(typed, 1, 1.0);
    EXPECT_DOUBLE_EQ(typed.GetTemperature2().GetCelsius(), 201.0);
    EXPECT_DOUBLE_EQ(typed.GetTemperature1().GetCelsius(), 202.0);
    EXPECT_DOUBLE_EQ(typed.GetUpperTemperatureLimit().GetCelsius(), 202.0);
    EXPECT_DOUBLE_EQ(typed.GetLowerTemperatureLimit().GetCelsius(), 140.0);

    CCureSchedule limits = schedule;
    limits.SetLowerTemperatureLimit(CDegreesC(180.0, kUnitCelsius));
    // Column 10 is the lower limit. It was raised to 180, where the upper limit lay, so the upper
    // one moves 10 degrees clear, to 190.
    COvenToleranceCurveWizardEdit::ApplyCureScheduleChange(limits, 10, 1.0);
    EXPECT_DOUBLE_EQ(limits.GetUpperTemperatureLimit().GetCelsius(), 190.0);

    // A product value of 12000 is too large to be shown and becomes the "invalid" text; a negative
    // one is shown as 0.
    const CString invalid = COvenToleranceCurveGrid::FormatProductValue(12000.0, formatter);
    EXPECT_EQ(invalid, CString("invalid"));
    EXPECT_EQ(COvenToleranceCurveGrid::FormatProductValue(-3.0, formatter), CString("0"));

    // The edit page's grid lists the band traces' values: three rows with one band.
    COvenToleranceCurveWizard wizard(nullptr, nullptr);
    auto* edit = ShowBandValuesEditPage<COvenToleranceCurveWizardEdit>(wizard, 1);
    ASSERT_NE(edit, nullptr);
    CToleranceCurveGrid* grid = edit->GetCurveGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetColCount(), 6);
    for (int row : {1, 3, 5})
        EXPECT_FALSE(grid->GetValueRowCol(row, 6).IsEmpty()) << row;
    for (int row : {2, 4})
        EXPECT_TRUE(grid->GetValueRowCol(row, 6).IsEmpty()) << row;
}

// A cure temperature appears in two places: in the schedule and in the heading of the product
// value column of the other grid. Typing it in one must update both. The test then reads from the
// cells' styles which limits the typing is held to.
TEST_F(ToleranceWizardTest, AnEditedCureTemperatureRenamesTheValueColumnsAndTheCellsKeepTheLimits)
{
    COvenToleranceCurveWizard wizard(nullptr, nullptr);
    auto* edit = ShowBandValuesEditPage<COvenToleranceCurveWizardEdit>(wizard, 1);
    ASSERT_NE(edit, nullptr);
    CToleranceCurveGrid* values = edit->GetCurveGrid();
    ASSERT_GE(values->GetColCount(), 6);
    CGXGrid& cure = *edit->GetCureGrid();
    // The first (highest) cure temperature typed: the grid stores the cell
    // and the page takes it at once.
    cure.SetValueRange(CGXRange(2, 7), "195");
    ASSERT_DOUBLE_EQ(wizard.GetValueParameters()->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 195.0);
    const std::string heading = values->GetValueRowCol(0, 5).GetString();
    // Searching backwards from position 0 finds a match only at the very start, so this checks
    // that the heading begins with the new temperature.
    EXPECT_EQ(heading.rfind(formatter.FormatDegreesC(195.0), 0), 0u) << heading;

    // Temperatures within the product's limits, in the user's decimals.
    const CProductLimits* limits = formatter.GetProductLimits();
    ASSERT_NE(limits, nullptr);
    // These are the five temperature cells of the row: the three points and the two limits.
    for (ROWCOL column : {1u, 4u, 7u, 10u, 11u}) {
        SCOPED_TRACE(column);
        const CGXStyle style = cure.LookupStyleRowCol(2, column);
        EXPECT_TRUE(cure.IsNumberEdit(2, column));
        // The limit is kept as text in the unit the user sees, so the product's own minimum has to
        // be converted before the two are compared.
        EXPECT_DOUBLE_EQ(std::atof(style.GetUserAttribute(GX_UA_NUMBER_MINIMUM)),
                         formatter.ConvertTemperatureForDisplay(limits->GetMinimumTemperature()));
    }
    // Times: the shortest plus two seconds, one second and none.
    const std::pair<ROWCOL, long long> times[] = {{2, 2000}, {5, 1000}, {8, 0}};
    for (const auto& [column, offset] : times) {
        SCOPED_TRACE(column);
        const CGXStyle style = cure.LookupStyleRowCol(2, column);
        EXPECT_EQ(style.GetControl(), GX_IDS_CTRL_ENHTIMEEDIT);
        EXPECT_EQ(std::atoll(style.GetUserAttribute(GX_UA_TIME_MINIMUM)), limits->GetMinimumTime() + offset);
    }
    long long third = 0;
    ASSERT_TRUE(cure.GetCellTimeValue(2, 2, third));
    // Column 2 belongs to the lowest temperature, so it shows the third time and not the first.
    EXPECT_EQ(third, wizard.GetValueParameters()->GetCureSchedule(0)->GetTime3().GetMilliseconds());
}

// A cure temperature still being typed when Next is pressed (the cell not
// left) goes into the cure schedule once its cell's range takes it: on the
// oven edit page's cure grid and on the cure schedules page.
TEST_F(ToleranceWizardTest, LeavingAPageStoresTheCureCellBeingTyped)
{
    COvenToleranceCurveWizard oven(nullptr, nullptr);
    auto* edit = ShowBandValuesEditPage<COvenToleranceCurveWizardEdit>(oven, 1);
    ASSERT_NE(edit, nullptr);
    CToleranceCurveWizard wizard(nullptr, nullptr);
    CVantrelValueAnalysisParameters parameters;
    parameters.RemoveAllCureSchedules();
    CToleranceCurveWizardVantrelValue schedules(&wizard, &parameters);
    schedules.OnActivatePage(TRUE, TRUE);
    struct Case
    {
        const char* page;
        CWizardDlgBase* shown;
        CGXGrid* grid;
        ROWCOL row, column;
        const char* typed;
        // A function and not a pointer, so the schedule is looked up afresh at each check, even if
        // the page has replaced it in the meantime.
        std::function<double()> stored;   // the temperature typed, as stored (Celsius)
        double celsius;
    };
    const Case cases[] = {
        {"oven edit", edit, edit->GetCureGrid(), 2, 7, "195",
         [&oven] { return oven.GetValueParameters()->GetCureSchedule(0)->GetTemperature1().GetCelsius(); }, 195.0},
        // The schedules grid shows the lowest temperature first.
        {"cure schedules", &schedules, schedules.GetGrid(), CToleranceCurveWizardVantrelValue::kFirstScheduleRow, 2,
         "185", [&parameters] { return parameters.GetCureSchedule(0)->GetTemperature3().GetCelsius(); }, 185.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_NE(c.grid, nullptr);
        // The text is typed but the cell is not left, so the grid has not stored it yet. Leaving
        // the page has to finish the entry first.
        grid_typing::TypeIntoCell(*c.grid, c.row, c.column, c.typed);
        ASSERT_TRUE(c.shown->UpdateData(TRUE)) << (messages.empty() ? std::string() : messages.back());
        EXPECT_DOUBLE_EQ(c.stored(), c.celsius);
    }
    // A temperature out of its cell's range (the product's) is told with the
    // cell's message, stays typed and keeps the page; the schedule keeps the
    // temperature it had.
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    // This loop depends on the one before it: the temperatures stored there, 195 and 185, are the
    // ones that must survive the refused entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        grid_typing::TypeIntoCell(*c.grid, c.row, c.column, "99999");
        // Cleared in each round, so that exactly one message can be counted for this page.
        messages.clear();
        EXPECT_FALSE(c.shown->UpdateData(TRUE));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("between"), std::string::npos) << messages[0];
        CString kept;
        // The text is read from the cell's control and not from the grid, because a refused entry
        // has not reached the grid.
        c.grid->GetCurrentCellControl()->GetCurrentText(kept);
        EXPECT_EQ(std::string(kept.GetString()), "99999");
        EXPECT_DOUBLE_EQ(c.stored(), c.celsius);
    }
}

// Covers the kiln's own pages: when the oven settings can be a source for the curve, how the two
// inversion offsets act on each other, when the results are worked out again and what the mouse
// read-out shows.
TEST_F(ToleranceWizardTest, TheKilnOffersTheOvenSettingsOnlyForSeveralZonesAndCopiesTheUpperQIOffset)
{
    const std::unique_ptr<CVekfile> withOven =
        MakeSampleRun(2, 60, [](int, int sample) { return 20.0 + sample; }, true);
    const std::unique_ptr<CVekfile> withoutOven =
        MakeSampleRun(2, 60, [](int, int sample) { return 20.0 + sample; }, false);
    // This run gets a process file so that it has an oven object to set a type on. The case
    // differs from the first one only in the oven itself.
    withoutOven->SetProcessFile(MakeDefaultCurveProcessFile());
    ASSERT_NE(withOven->GetOven(), nullptr);
    ASSERT_GE(withOven->CountOvenZones(0), 2);
    struct Case
    {
        CVekfile* run;
        int ovenType;
        bool offered;
    };
    // The oven settings are offered for one case only: several zones together with type code 0.
    // The same run with type code 1 is refused, so the zone count alone is not enough.
    for (const Case& c : {Case{withOven.get(), 0, true}, Case{withOven.get(), 1, false},
                          Case{withoutOven.get(), 0, false}}) {
        c.run->GetOven()->SetOvenTypeCode(c.ovenType);
        CKilnIdealCurveWizard wizard(nullptr, nullptr);
        wizard.SetPresetRunFile(c.run);
        // The wizard asks for the oven settings each time. Where they are not offered, the page
        // has to fall back to the probe and not keep a choice that is switched off.
        wizard.SetFromOvenSettings(1);
        CKilnIdealCurveWizardSelectVekfileUsage page(&wizard);
        page.OnActivatePage(TRUE, TRUE);
        using U = CKilnIdealCurveWizardSelectVekfileUsage;
        EXPECT_EQ(page.GetDlgItem(U::IDC_FROM_OVEN)->isEnabled(), c.offered) << c.ovenType;
        EXPECT_EQ(page.IsDlgButtonChecked(U::IDC_FROM_PROBE) != 0, !c.offered) << c.ovenType;
        EXPECT_EQ(page.GetPreview()->GetVekfile(), c.run);
        EXPECT_EQ(page.GetPreview()->GetTraceCount() > 0, c.run != nullptr) << c.ovenType;
    }
    CKilnIdealCurveWizard wizard(nullptr, nullptr);
    wizard.CreatePages();
    wizard.SetCreationMethod(2);
    auto* page = dynamic_cast<CKilnIdealCurveWizardEdit*>(wizard.GetPage(5));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_NE(wizard.GetToleranceCurve(), nullptr);
    // The 20-hour firing to 900 degrees C passes the inversion both ways.
    EXPECT_FALSE(page->GetResultsGrid()->GetValueRowCol(1, 1).IsEmpty());
    EXPECT_FALSE(page->GetResultsGrid()->GetValueRowCol(1, 2).IsEmpty());
    CKilnIdealCurveWizardEdit& edit = *page;
    using K = CKilnIdealCurveWizardEdit;
    // The offsets are typed in the user's unit, which the page names, and
    // the note says where the inversion lies.
    const CString unit(wizard.GetUnitsFormatter()->GetTemperatureUnitText().c_str());
    EXPECT_FALSE(unit.IsEmpty());
    EXPECT_EQ(edit.GetDlgItemText(K::IDC_QI_UPPER_UNIT), unit);
    EXPECT_EQ(edit.GetDlgItemText(K::IDC_QI_LOWER_UNIT), unit);
    EXPECT_NE(std::string(edit.GetDlgItemText(K::IDC_QI_NOTE).GetString()).find("573"), std::string::npos);
    edit.SetDlgItemText(K::IDC_QI_LOWER, "4");
    // Setting the upper offset carries the lower one along, from 4 to 15. It does not work the
    // other way round: the 6 typed for the lower offset below leaves the upper one at 15.
    edit.SetDlgItemText(K::IDC_QI_UPPER, "15");
    EXPECT_EQ(edit.GetDlgItemText(K::IDC_QI_LOWER), CString("15"));
    EXPECT_DOUBLE_EQ(wizard.GetQIParameters()->GetLowTemperature().GetCelsius(), 15.0);
    edit.SetDlgItemText(K::IDC_QI_LOWER, "6");
    EXPECT_EQ(edit.GetDlgItemText(K::IDC_QI_UPPER), CString("15"));
    EXPECT_DOUBLE_EQ(wizard.GetQIParameters()->GetLowTemperature().GetCelsius(), 6.0);

    // A point of the ideal dragged across the inversion on the way up: the
    // figures are worked out again at once.
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    const CProbeResult* ideal = curve->GetTrace(2);
    int crossing = -1;
    // Finds the first sample above the inversion temperature. It must not be sample 0, so that
    // there is a point below it and the curve really crosses on the way up.
    for (int i = 0; i < ideal->GetSampleCount() && crossing < 0; ++i)
        if (ideal->GetValue(static_cast<unsigned>(i)) > CQIAnalysisParameters::kInversionTemperature)
            crossing = i;
    ASSERT_GT(crossing, 0);
    const CString heating("stale");
    // A marker is planted in the result cell. If the drag did not work the figure out again, the
    // marker would still be there.
    page->GetResultsGrid()->SetValueRange(CGXRange(1, 1), heating);
    // 200 degrees below the inversion moves the crossing to a later point, so the heating figure
    // must change.
    double value = CQIAnalysisParameters::kInversionTemperature - 200.0;
    DragPoint(edit, curve, 2, crossing, value);
    EXPECT_NE(page->GetResultsGrid()->GetValueRowCol(1, 1), heating);

    // The mouse read-out: the time and temperature under the pointer,
    // cleared when the page is shown again.
    QImage image(640, 400, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        // The chart is rendered first so that the axes can turn values into pixels for the
        // positions below.
        edit.GetChart()->Render(painter, image.rect(), FALSE);
    }
    // 36000000 ms is 10 hours, the middle of the 20-hour firing, so the position lies well inside
    // the chart.
    const long x = edit.GetChart()->GetAxis(atBottom).CalcXPosValue(36000000.0);
    const long y = edit.GetChart()->GetAxis(atLeft).CalcYPosValue(500.0);
    edit.ShowMousePosition(x, y);
    // The expected time is worked back from the whole pixel, which may differ slightly from the 10
    // hours that led to it.
    EXPECT_EQ(edit.GetDlgItemText(K::IDC_MOUSE_TIME), CString(formatter.FormatTime(
        static_cast<std::int64_t>(edit.GetChart()->GetAxis(atBottom).CalcPosPoint(x))).c_str()));
    EXPECT_NE(std::string(edit.GetDlgItemText(K::IDC_MOUSE_TEMPERATURE).GetString()).find(formatter.GetTemperatureUnitText()),
              std::string::npos);
    edit.OnActivatePage(TRUE, FALSE);
    EXPECT_TRUE(edit.GetDlgItemText(K::IDC_MOUSE_TIME).IsEmpty());
}

// Every grid of the curve pages has its cell types: its cells are drawn, and
// those meant for typing take what is typed.
TEST_F(ToleranceWizardTest, TheCurvePagesGridsDrawTheirCellsAndTakeTypedValues)
{
    COvenToleranceCurveWizard oven(nullptr, nullptr);
    oven.CreatePages();
    oven.SetCreationMethod(2);
    oven.SetBandCount(1);
    auto* ovenEdit = dynamic_cast<COvenToleranceCurveWizardEdit*>(oven.GetPage(5));
    ASSERT_NE(ovenEdit, nullptr);
    ovenEdit->OnActivatePage(TRUE, TRUE);

    CKilnIdealCurveWizard kiln(nullptr, nullptr);
    kiln.CreatePages();
    kiln.SetCreationMethod(2);
    auto* kilnEdit = dynamic_cast<CKilnIdealCurveWizardEdit*>(kiln.GetPage(5));
    ASSERT_NE(kilnEdit, nullptr);
    kilnEdit->OnActivatePage(TRUE, TRUE);

    CToleranceCurveWizard wizard(nullptr, nullptr);
    CVantrelValueAnalysisParameters parameters;
    CToleranceCurveWizardVantrelValue schedule(&wizard, &parameters);
    schedule.OnActivatePage(TRUE, TRUE);

    // The last field tells whether the grid is meant for typing. The kiln's results are only
    // shown, so their cell is checked for a cell type and not typed into.
    struct GridCase
    {
        const char* name;
        CGXGrid* grid;
        ROWCOL row;
        ROWCOL column;
        bool typed;
    };
    const GridCase cases[] = {
        {"oven cure schedule", ovenEdit->GetCureGrid(), 2, 1, true},
        {"kiln results", kilnEdit->GetResultsGrid(), 1, 1, false},
        {"cure schedules", schedule.GetGrid(), CToleranceCurveWizardVantrelValue::kFirstScheduleRow, 1, true},
    };
    for (const GridCase& c : cases) {
        ASSERT_NE(c.grid, nullptr) << c.name;
        // A cell whose type is not registered has no control and could neither be drawn nor
        // edited.
        EXPECT_NE(c.grid->GetControl(c.row, c.column), nullptr) << c.name;
        if (!c.typed)
            continue;
        c.grid->SetCurrentCell(c.row, c.column);
        for (char ch : std::string("123"))
            c.grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        // Moving to the next column ends the entry and stores it; before that the digits are only
        // in the cell's control.
        c.grid->SetCurrentCell(c.row, c.column + 1);
        const std::string shown = c.grid->GetValueRowCol(c.row, c.column).GetString();
        // Looks for the digits within the text, since the cell may add decimals when it formats
        // the number.
        EXPECT_NE(shown.find("123"), std::string::npos) << c.name << ": " << shown;
    }
}

} // namespace tolerance_curve_wizard_test
