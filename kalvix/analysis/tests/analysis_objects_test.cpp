// Analysis objects (ownership of parameters, windows, display options and
// results; the kinds), the results table and results sets.
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/foundation/c2d_array.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <atomic>

#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>

namespace analysis_objects_test {

namespace {

// Adds one to the test's counter in its destructor, so a test can tell one deletion from none or
// two. The counter is only pointed to and must outlive the object.
struct CountingParameters : CMaximumMinimumAnalysisParameters {
    explicit CountingParameters(int* deleted) : m_deleted(deleted) {}
    ~CountingParameters() override { ++*m_deleted; }
    int* m_deleted;
};

// Does the same for display options. Some tests create it on the stack and lend it out; there the
// counter has to stay 0 until the test's last check, because nobody may delete the object.
struct CountingOptions : CAnalysisDisplayOptions {
    explicit CountingOptions(int* deleted) : m_deleted(deleted) {}
    ~CountingOptions() override { ++*m_deleted; }
    int* m_deleted;
};

// A results object with a chosen status and calculation answer; calls
// counts its calculations (the analyses of a set calculate side by side).
struct FakeResults : CAnalysisResults {
    FakeResults(int status, int answer, std::atomic<int>* calls = nullptr)
        : CAnalysisResults(nullptr), m_status(status), m_answer(answer), m_calls(calls)
    {
    }
    // Leaves the run and the parameters alone and returns the chosen answer. The counter is atomic
    // because a set may call this from several threads at once.
    int Calculate(CVekfile*, unsigned, CAnalysisParameters*, int) override
    {
        if (m_calls != nullptr)
            ++*m_calls;
        return m_answer;
    }
    // Used when the analysis has a window. It records the window but does not add to the call
    // counter, so a counted call is always one for the whole run. Only the pointer is kept, so it
    // is good for comparing identity while the analysis still holds that window.
    int CalculateZoom(CVekfile*, const CZoom* zoom, int, unsigned, CAnalysisParameters*, int) override
    {
        m_lastZoom = zoom;
        return m_answer;
    }
    // The status is fixed at construction and does not depend on the answer or on whether a
    // calculation has run, so a test can combine "calculation failed" with "passed".
    int GetPassFailStatus() const override { return m_status; }
    int m_status;
    int m_answer;
    std::atomic<int>* m_calls;
    const CZoom* m_lastZoom = nullptr;
};

// Exceptions of this family are thrown as pointers, so the handler has to release the object with
// Delete(). Any other exception is not caught here and fails the test that made the call.
bool RaisesInvalidArgument(const std::function<void()>& call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// Start and end are in milliseconds. The value range 0 to 100 is filler that no test here looks
// at.
CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), 0.0, 100.0);
}

} // namespace

TEST(AnalysisKinds, TypeCodesDefaultFlagsAndClones)
{
    const unsigned all = 0xFFFFFFFFu;
    struct Row {
        std::unique_ptr<CAnalysis> analysis;
        short type;
        unsigned flags;
        int instance;
    };
    // The values a default-constructed analysis has, without a run. Humidity is the only row whose
    // instance is not 0, and a lookup in a set has to pass that 3 to find it.
    Row rows[] = {
        {std::make_unique<CMaximumMinimumAnalysis>(), 2, all, 0},
        {std::make_unique<CTimeAtMeasurementAnalysis>(), 3, 3, 0},
        {std::make_unique<CRiseFallAnalysis>(), 4, 15, 0},
        {std::make_unique<CSlopeAnalysis>(), 5, all, 0},
        {std::make_unique<CVantrelValueAnalysis>(), 7, 0, 0},
        {std::make_unique<CBakeChartAnalysis>(), 11, 3, 0},
        {std::make_unique<CFurnaceSurveyAnalysis>(), 18, 127, 0},
        {std::make_unique<CHumidityAnalysis>(), 19, 3, 3},
        {std::make_unique<CTemperatureDifferenceAnalysis>(), 25, 1, 0},
        {std::make_unique<CRampUpAnalysis>(), 26, 0, 0},
        {std::make_unique<CSolarAnalysis>(), 27, 0, 0},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.analysis->GetType(), row.type);
        EXPECT_EQ(row.analysis->GetFlags(), row.flags);
        EXPECT_EQ(row.analysis->GetInstance(), row.instance);
        EXPECT_EQ(row.analysis->IsEnabled(), 1);
        EXPECT_EQ(row.analysis->GetProbeIndex(), -1);
        std::unique_ptr<CAnalysis> clone(row.analysis->Clone());
        // typeid on the dereferenced objects compares their dynamic types, so a kind that
        // inherited another kind's Clone would fail here even if its type code matched.
        EXPECT_EQ(typeid(*clone), typeid(*row.analysis));
        EXPECT_EQ(clone->GetType(), row.type);
    }
}

TEST(AnalysisKinds, RunConstructorKeepsAllFlagsForSomeKindsAndCreatesSolarResults)
{
    CVekfile run;
    CRiseFallAnalysis riseFall(&run);
    // The constructor decides the flags: without a run this kind starts with 15, with a run it has
    // every bit set. Time-at-measurement below has 3 either way, so code that relies on default
    // flags has to know which constructor was used.
    EXPECT_EQ(riseFall.GetFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(riseFall.GetVekfile(), &run);
    EXPECT_NE(dynamic_cast<CRiseFallAnalysisResults*>(riseFall.GetResults()), nullptr);
    CTimeAtMeasurementAnalysis timeAt(&run);
    EXPECT_EQ(timeAt.GetFlags(), 3u);
    CHumidityAnalysis humidity(&run);
    EXPECT_EQ(humidity.GetInstance(), 3);

    CSolarAnalysis solar(&run);
    ASSERT_NE(dynamic_cast<CSolarAnalysisResults*>(solar.GetResults()), nullptr);
    // The instance is set first and the run attached again after it. Once both are done, the
    // results object reports the instance, 3, as its measurement type.
    solar.SetInstance(3);
    solar.SetVekfile(&run);
    EXPECT_EQ(solar.GetResults()->GetMeasurementType(), 3);
}

TEST(AnalysisObject, ParametersAreOwnedAndReplacedOnlyWhenDifferent)
{
    int deleted = 0;
    {
        CMaximumMinimumAnalysis analysis;
        auto* first = new CountingParameters(&deleted);
        analysis.SetParameters(first);
        // Setting the pointer already held must do nothing. Deleting the old object before storing
        // the new one would leave the analysis with a freed object.
        analysis.SetParameters(first);   // the same object stays
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(analysis.GetParameters(), first);
        analysis.SetParameters(new CountingParameters(&deleted));
        EXPECT_EQ(deleted, 1);
        // Null is a valid argument: it deletes the parameters held and leaves the analysis without
        // any.
        analysis.SetParameters(nullptr);
        EXPECT_EQ(deleted, 2);
        // These stay in place until the scope ends, so the third deletion can only come from the
        // analysis's destructor.
        analysis.SetParameters(new CountingParameters(&deleted));
    }
    EXPECT_EQ(deleted, 3);   // the destructor deletes the parameters
}

TEST(AnalysisObject, CopyClonesParametersSharesDisplayOptionsAndCarriesNoResults)
{
    int optionsDeleted = 0;
    auto* options = new CountingOptions(&optionsDeleted);
    CVekfile run;
    // On the heap, so that the test can destroy the source itself and check the counter
    // afterwards.
    auto source = std::make_unique<CSolarAnalysis>(&run);
    source->SetName(CString("Line 2"));
    source->SetDescription(CString("Oven"));
    source->SetFlags(0x5);
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    // A recognisable value: the copy must hold a different parameters object with the same 42.
    parameters->m_dNominal = 42.0;
    source->SetParameters(parameters);
    source->SetDisplayOptions(options);
    const CZoom window = Window(10, 20);
    source->SetWindow(&window);
    // The source has to have results here, otherwise finding none in the copy would prove nothing.
    ASSERT_NE(source->GetResults(), nullptr);

    {
        std::unique_ptr<CAnalysis> copy(source->Clone());
        EXPECT_EQ(copy->GetName(), CString("Line 2"));
        EXPECT_EQ(copy->GetDescription(), CString("Oven"));
        EXPECT_EQ(copy->GetFlags(), 0x5u);
        EXPECT_EQ(copy->GetVekfile(), &run);
        EXPECT_EQ(copy->GetResults(), nullptr);
        // The copy does carry the run pointer, but that is not enough to calculate: without a
        // results object the answer is 0.
        EXPECT_EQ(copy->Calculate(), 0);   // not attached: no results object
        ASSERT_NE(copy->GetParameters(), nullptr);
        EXPECT_NE(copy->GetParameters(), parameters);
        EXPECT_EQ(dynamic_cast<CMaximumMinimumAnalysisParameters*>(copy->GetParameters())->m_dNominal, 42.0);
        ASSERT_NE(copy->GetWindow(), nullptr);
        EXPECT_NE(copy->GetWindow(), source->GetWindow());
        EXPECT_EQ(copy->GetWindow()->GetEndTime().GetMilliseconds(), 20);
        EXPECT_EQ(copy->GetDisplayOptions(), options);
        // Both hold the same options object, yet the copy reports that it does not own it. Code
        // that deletes options must go by ownership and not by whether the pointer is set.
        EXPECT_EQ(copy->OwnsDisplayOptions(), 0);
    }
    EXPECT_EQ(optionsDeleted, 0);   // the copy never deletes shared options
    source->SetDisplayOptions(options);
    EXPECT_EQ(optionsDeleted, 0);   // the options already held stay
    source.reset();
    EXPECT_EQ(optionsDeleted, 1);   // the owner deletes them
}

TEST(AnalysisObject, OwnWindowWinsOverSharedWindowAndNoWindowMeansWholeRun)
{
    CVekfile run;
    CSlopeAnalysis analysis;
    analysis.SetVekfile(&run);
    // Starts with a pointer that is not null and an ownership flag of 1 to show that the call
    // overwrites both even when it finds no window. The pointer is only compared, never
    // dereferenced.
    const CZoom* zoom = reinterpret_cast<const CZoom*>(1);
    int owned = 1;
    EXPECT_EQ(analysis.GetCalculationZoom(zoom, owned), 0);
    EXPECT_EQ(zoom, nullptr);
    EXPECT_EQ(owned, 0);

    const CZoom shared = Window(0, 500);
    const CZoom own = Window(100, 200);
    analysis.SetSharedWindow(&shared);
    ASSERT_EQ(analysis.GetCalculationZoom(zoom, owned), 1);
    // The analysis hands out its own stored pointer here. The caller may delete the window only
    // when the ownership flag comes back as 1.
    EXPECT_EQ(zoom, analysis.GetSharedWindow());
    analysis.SetWindow(&own);
    // The run window is requested while an own window is set. The own window still wins, so the
    // order is own, then run, then shared.
    analysis.UseRunWindow(1);
    ASSERT_EQ(analysis.GetCalculationZoom(zoom, owned), 1);
    EXPECT_EQ(zoom, analysis.GetWindow());
    EXPECT_EQ(owned, 0);

    // A run-window request without an own window gives a fresh copy.
    analysis.SetWindow(nullptr);
    ASSERT_EQ(analysis.GetCalculationZoom(zoom, owned), 1);
    EXPECT_EQ(owned, 1);
    EXPECT_NE(zoom, analysis.GetSharedWindow());
    // The flag came back as 1, so the window belongs to the caller and has to be deleted here.
    delete zoom;

    // Calculation passes the own window and the probe index on.
    analysis.SetWindow(&own);
    // The analysis takes over the results object. The raw pointer is kept only to read what was
    // recorded and is valid as long as the analysis holds it.
    auto* results = new FakeResults(2, 1);
    analysis.SetResults(results);
    EXPECT_EQ(analysis.Calculate(), 1);
    // The run-window request made above is still in force, so this also shows that Calculate
    // follows the same order of windows.
    EXPECT_EQ(results->m_lastZoom, analysis.GetWindow());
}

TEST(AnalysisObject, ARunWindowRequestTakesTheRunsStoredWindowOfThatKind)
{
    CVekfile run;
    run.SetFullZoom(Window(0, 9000));
    run.SetThirdZoom(Window(1000, 8000));
    run.SetUserZoom(Window(2000, 3000));
    // The shared window matches none of the three windows stored in the run, so falling back to it
    // by mistake would show up in the times.
    const CZoom shared = Window(40, 50);
    struct Case {
        int kind;
        long long start;
        long long end;
    };
    // Kinds 0, 1 and 2 pick the full, third and user windows. Kind 3 picks the user window as
    // well, so 2 and 3 give the same times.
    const Case cases[] = {{0, 0, 9000}, {1, 1000, 8000}, {2, 2000, 3000}, {3, 2000, 3000}};
    for (const Case& c : cases) {
        CSlopeAnalysis analysis;
        analysis.SetVekfile(&run);
        analysis.SetSharedWindow(&shared);
        analysis.UseRunWindow(c.kind);
        const CZoom* zoom = nullptr;
        int owned = 0;
        ASSERT_EQ(analysis.GetCalculationZoom(zoom, owned), 1) << c.kind;
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(owned, 1) << c.kind;
        EXPECT_EQ(zoom->GetStartTime(), CMilliseconds(c.start)) << c.kind;
        EXPECT_EQ(zoom->GetEndTime(), CMilliseconds(c.end)) << c.kind;
        // Each request returns a new window owned by the caller, so it is deleted in every pass.
        delete zoom;
    }

    // A kind the run keeps no window for leaves the shared window in force.
    CSlopeAnalysis analysis;
    analysis.SetVekfile(&run);
    analysis.SetSharedWindow(&shared);
    analysis.UseRunWindow(7);
    const CZoom* zoom = nullptr;
    // Starts at 1 so that the 0 expected below must have been written by the call. Deleting the
    // shared window because of a stale 1 would free an object the caller does not own.
    int owned = 1;
    ASSERT_EQ(analysis.GetCalculationZoom(zoom, owned), 1);
    EXPECT_EQ(zoom, analysis.GetSharedWindow());
    EXPECT_EQ(owned, 0);
}

TEST(AnalysisObject, FlagsAlarmsAndNames)
{
    CMaximumMinimumAnalysis analysis;
    analysis.SetFlags(0x10);
    // The second argument says whether the bits of the mask are set or cleared; the others stay.
    // 0x10 with 0x3 set is 0x13, and clearing 0x11 from that leaves 0x2.
    analysis.SetFlag(0x3, 1);
    EXPECT_EQ(analysis.GetFlags(), 0x13u);
    analysis.SetFlag(0x11, 0);
    EXPECT_EQ(analysis.GetFlags(), 0x2u);
    // No own parameters and no run: no active alarms.
    EXPECT_EQ(analysis.HasActiveAlarms(), 0);
    CVekfile run;
    analysis.SetVekfile(&run);
    EXPECT_EQ(analysis.HasActiveAlarms(), 0);

    analysis.SetName(CString("Peak"));
    EXPECT_EQ(analysis.GetNameId(), 0);
    // A name id and a free text exclude each other: setting the id drops the text, even when the
    // id is 0.
    analysis.SetNameId(0);
    EXPECT_EQ(analysis.GetName(), CString());
    EXPECT_EQ(analysis.SetProbeIndex(4), 1);
    EXPECT_EQ(analysis.GetProbeIndex(), 4);
}

TEST(ResultTable, ResizeKeepsOverlapResetsOnSameSizeAndChecksBounds)
{
    C2DArray<CResult> table;
    table.SetSize(0, 3);
    // A size with no rows or with a negative column count leaves the table empty, and reading an
    // entry gives null.
    table.SetSize(2, -1);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetAt(0, 0), nullptr);

    table.SetSize(2, 3);
    CResult marked;
    marked.SetValid(1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // One object is reused for all entries, and adding flags only ever sets more bits.
            // Without clearing, the second entry would hold 1 | 2 = 3 and not 2.
            marked.ClearAlarmFlags();
            // Gives every entry its own value, so a shifted row or column shows: row 1, column 2
            // holds 1 * 10 + 2 + 1 = 13.
            marked.AddAlarmFlags(static_cast<unsigned>(r * 10 + c + 1));
            table.SetAt(r, c, marked);
        }
    table.SetAt(2, 0, marked);   // ignored
    table.SetAt(0, 3, marked);   // ignored

    // Grows by one row. The old entries must keep their row and column, and the new row must start
    // out not valid.
    table.SetSize(3, 3);
    EXPECT_EQ(table.GetRowCount(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(r * 10 + c);
            EXPECT_EQ(table.GetAt(r, c)->GetAlarmFlags(), static_cast<unsigned>(r * 10 + c + 1));
        }
    EXPECT_EQ(table.GetAt(2, 0)->IsValid(), 0);

    table.SetSize(1, 2);   // shrinking keeps the corner
    EXPECT_EQ(table.GetAt(0, 1)->GetAlarmFlags(), 2u);
    // Column 2 existed before the table shrank, so its old entry must no longer be reachable.
    EXPECT_EQ(table.GetAt(0, 2), nullptr);
    // Calling this with the size the table already has is therefore not harmless: it wipes the
    // contents, and code that only wants to make sure of the size has to compare first.
    table.SetSize(1, 2);   // same dimensions: every entry reset
    EXPECT_EQ(table.GetAt(0, 1)->IsValid(), 0);
    EXPECT_EQ(table.GetAt(0, 1)->HasAlarm(), 0);
    EXPECT_EQ(table.GetAt(-1, 0), nullptr);
    table.RemoveAll();
    EXPECT_EQ(table.GetColumnCount(), 0);
}

TEST(ResultEntry, FlagsAndUnsetMarkers)
{
    CResult entry;
    EXPECT_EQ(entry.IsValid(), 0);
    EXPECT_EQ(entry.HasAlarm(), 0);
    // The test is "all bits of the mask are set", which always holds for a mask of 0, even on a
    // fresh entry.
    EXPECT_EQ(entry.AreAlarmFlagsSet(0), 1);
    entry.AddAlarmFlags(0x5);
    EXPECT_EQ(entry.AreAlarmFlagsSet(0x4), 1);
    // 0x6 needs the bits 0x4 and 0x2. The entry holds 0x5, which has only the first of them, so a
    // partial match counts as not set.
    EXPECT_EQ(entry.AreAlarmFlagsSet(0x6), 0);
    EXPECT_EQ(IsUnsetValue(9e15), 1);
    // Only the large positive value marks an unset result. A large negative one is an ordinary
    // value.
    EXPECT_EQ(IsUnsetValue(-9e15), 0);
    EXPECT_EQ(IsTimeUnset(CMilliseconds(std::numeric_limits<long long>::max())), 1);
    // Time 0 is a real time. Only the largest 64-bit value marks a time as unset.
    EXPECT_EQ(IsTimeUnset(CMilliseconds(0)), 0);
    // The base results object has no entries: the largest finite double.
    FakeResults results(2, 1);
    EXPECT_EQ(results.GetResultValue(0, 0x1, 0), std::numeric_limits<double>::max());
    EXPECT_EQ(results.HasResults(), 0);
}

TEST(ResultsSet, EmptySetPassesAndCalculates)
{
    CResultsSet set;
    // With no analyses nothing can fail: the set counts as calculated and its status is 2, the
    // same as when all analyses pass.
    EXPECT_EQ(set.CalculateAll(), 1);
    EXPECT_EQ(set.IsCalculated(), 1);
    EXPECT_EQ(set.GetPassFailStatus(), 2);
    EXPECT_EQ(set.CanCalculate(), 1);
    EXPECT_EQ(set.FindAnalysis(2, 0), nullptr);
}

TEST(ResultsSet, StatusCombinesAnalysesFailBeforeWarning)
{
    struct Case {
        std::vector<int> statuses;   // -1: no results object
        int expected;
    };
    // Status 0 outranks 1, and 1 outranks 2, wherever they stand in the list: {1, 0, 2} gives 0.
    // An analysis without results is passed over and does not count as a failure: {-1, 1} gives 1.
    const Case cases[] = {
        {{2, 2}, 2}, {{2, 1, 2}, 1}, {{1, 0, 2}, 0}, {{0, 1}, 0}, {{-1, 2}, 2}, {{-1, 1}, 1},
    };
    for (const Case& c : cases) {
        CResultsSet set;
        CMaximumMinimumAnalysis analysis;
        for (size_t i = 0; i < c.statuses.size(); ++i)
            set.AddAnalysis(&analysis);
        // The results go onto the set's own analyses after adding. The set stores clones, and a
        // clone carries no results, so results put on the local analysis would be lost.
        for (size_t i = 0; i < c.statuses.size(); ++i)
            if (c.statuses[i] >= 0)
                set.GetAnalysis(static_cast<int>(i))->SetResults(new FakeResults(c.statuses[i], 1));
        EXPECT_EQ(set.GetPassFailStatus(), c.expected) << c.statuses.size() << " analyses";
    }
}

TEST(ResultsSet, MissingSlotFailsAndCalculationWalksEveryAnalysis)
{
    CVekfile run;
    CResultsSet set;
    CSlopeAnalysis slope;
    set.AddAnalysis(&slope);
    // A null analysis still takes a place, so the next one has index 2. Every walk over the set
    // has to expect an empty slot.
    set.AddAnalysis(nullptr);
    set.AddAnalysis(&slope);
    set.SetVekfile(&run);
    EXPECT_EQ(set.GetVekfile(), &run);
    EXPECT_EQ(set.GetAnalysis(0)->GetVekfile(), &run);
    std::atomic<int> calls{0};
    // This one answers 0, a failed calculation, while its status stays 2. The one at index 2
    // succeeds.
    set.GetAnalysis(0)->SetResults(new FakeResults(2, 0, &calls));
    set.GetAnalysis(2)->SetResults(new FakeResults(2, 1, &calls));
    EXPECT_EQ(set.CalculateAll(), 0);
    EXPECT_EQ(calls.load(), 2);   // the failure of the first does not stop the walk
    // Both results objects report 2, so the 0 comes from the empty slot alone. An empty slot fails
    // the set, while an analysis that merely has no results does not.
    EXPECT_EQ(set.GetPassFailStatus(), 0);
    EXPECT_EQ(set.CanCalculate(), 0);
    // 99 is returned where no analysis stands, both for an empty slot and for an index past the
    // end.
    EXPECT_EQ(set.GetAnalysisType(1), 99);
}

TEST(ResultsSet, CopiesCloneAnalysesAndShareDisplayOptions)
{
    int optionsDeleted = 0;
    auto* options = new CountingOptions(&optionsDeleted);
    auto source = std::make_unique<CResultsSet>();
    source->SetName(CString("Solar"));
    source->SetKind(1);
    source->SetCategory(6);
    // The 1 makes the set the owner, so it is the set that has to delete the options.
    source->SetDisplayOptions(options, 1);
    CMaximumMinimumAnalysis maxMin;
    CSolarAnalysis solar;
    source->AddAnalysis(&maxMin);
    source->AddAnalysis(&solar);
    EXPECT_NE(source->GetAnalysis(0), &maxMin);   // the set keeps a clone

    {
        CResultsSet copy(*source);
        EXPECT_EQ(copy.GetName(), CString("Solar"));
        EXPECT_EQ(copy.GetKind(), 1);
        EXPECT_EQ(copy.GetCategory(), 6);
        ASSERT_EQ(copy.GetAnalysisCount(), 2);
        EXPECT_NE(copy.GetAnalysis(1), source->GetAnalysis(1));
        EXPECT_EQ(typeid(*copy.GetAnalysis(1)), typeid(CSolarAnalysis));
        // Index -1 asks for the options of the set itself. Indices from 0 ask for those of the
        // analysis at that place.
        EXPECT_EQ(copy.GetDisplayOptions(-1), options);
        EXPECT_EQ(copy.OwnsDisplayOptions(), 0);

        // The target owns options and an analysis of another kind beforehand, so the assignment
        // has to release the old contents and not only add the new ones.
        CResultsSet assigned;
        auto* ownOptions = new CountingOptions(&optionsDeleted);
        assigned.SetDisplayOptions(ownOptions, 1);
        assigned.AddAnalysis(&solar);
        assigned = *source;
        EXPECT_EQ(optionsDeleted, 1);   // its own options went, the shared ones stay
        EXPECT_EQ(assigned.GetAnalysisCount(), 2);
        EXPECT_EQ(assigned.GetAnalysisType(0), 2);
        // Assigning a set to itself must not empty it. Clearing the target before copying would
        // leave no analyses to copy.
        assigned = assigned;
        EXPECT_EQ(assigned.GetAnalysisCount(), 2);
    }
    // Both copies are gone by now. The count is still 1, from the options the assigned set used to
    // own, so neither copy deleted the shared ones.
    EXPECT_EQ(optionsDeleted, 1);
    source.reset();
    EXPECT_EQ(optionsDeleted, 2);
}

// Whatever copies a set whose analysis and set own their display options
// (a run copied for Save As, undo or a background calculation, the sets
// handed to an overlay, a set added to a run), the copy keeps showing them
// after the original is gone, and they are freed once, with the last.
TEST(ResultsSet, CopiesKeepOwnedDisplayOptionsAliveAfterTheOriginalGoes)
{
    struct Path {
        const char* name;
        // Makes the copy of the run's first set; the run is freed after.
        std::function<std::unique_ptr<CVekfile>(CVekfile& run)> copy;
    };
    // Every way a set gets from one run to another. A new one belongs in this list, because each
    // has to keep the options alive in the same way.
    const Path paths[] = {
        {"run copied", [](CVekfile& run) { return std::make_unique<CVekfile>(run); }},
        {"run assigned",
         [](CVekfile& run) {
             auto copy = std::make_unique<CVekfile>();
             *copy = run;
             return copy;
         }},
        {"sets copied from a run",
         [](CVekfile& run) {
             auto copy = std::make_unique<CVekfile>();
             copy->CopyResultsSetsFrom(run);
             return copy;
         }},
        {"set added to a run",
         [](CVekfile& run) {
             auto copy = std::make_unique<CVekfile>();
             copy->AddResultsSet(*run.GetResultsSet(0));
             return copy;
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        int deleted = 0;
        auto run = std::make_unique<CVekfile>();
        {
            // The set and the analysis are local to this block and are destroyed at its end. The
            // run's copy must already keep the options alive at that point.
            CResultsSet set;
            CMaximumMinimumAnalysis maxMin;
            auto* analysisOptions = new CountingOptions(&deleted);
            // The sort values 7 and 9 tell the analysis's options from the set's when both are
            // read back from the copy.
            analysisOptions->SetSortBy(7);
            maxMin.SetDisplayOptions(analysisOptions);
            set.AddAnalysis(&maxMin);
            auto* setOptions = new CountingOptions(&deleted);
            setOptions->SetSortBy(9);
            set.SetDisplayOptions(setOptions, 1);
            run->AddResultsSet(set);
        }
        EXPECT_EQ(deleted, 0);   // the run's set keeps both
        std::unique_ptr<CVekfile> copy = path.copy(*run);
        // The original run goes before the copy is read, so options that were merely pointed to
        // would be freed by now.
        run.reset();
        EXPECT_EQ(deleted, 0);
        ASSERT_GT(copy->GetResultsSetCount(), 0);
        CResultsSet* copied = copy->GetResultsSet(0);
        ASSERT_NE(copied->GetDisplayOptions(0), nullptr);
        EXPECT_EQ(copied->GetDisplayOptions(0)->GetSortBy(), 7);
        EXPECT_EQ(copied->GetDisplayOptions(-1)->GetSortBy(), 9);
        copy.reset();
        // Exactly two: a smaller count would mean options that were never freed, a larger one
        // options freed twice.
        EXPECT_EQ(deleted, 2);
    }
}

// An analysis handed options it does not own, then given them back, never
// frees them, nor does any copy of it.
TEST(AnalysisObject, OptionsHandedBackAreFreedByNoCopy)
{
    int deleted = 0;
    // The options live on the stack here, so any delete by the analysis or its copy would be an
    // error and not only a wrong count.
    CountingOptions options(&deleted);
    {
        auto analysis = std::make_unique<CSolarAnalysis>();
        analysis->SetDisplayOptions(&options);
        // The copy is made while the analysis still owns the options. Giving them back afterwards
        // must therefore reach the copy too, or it would free them as the last holder.
        std::unique_ptr<CAnalysis> copy(analysis->Clone());
        analysis->SetOwnsDisplayOptions(0);
        EXPECT_EQ(copy->GetDisplayOptions(), &options);
        analysis.reset();
    }
    EXPECT_EQ(deleted, 0);
}

TEST(ResultsSet, LookupsByTypeAndIndex)
{
    CResultsSet set;
    CMaximumMinimumAnalysis maxMin;
    CHumidityAnalysis humidity;
    set.AddAnalysis(&maxMin);
    set.AddAnalysis(&humidity);
    int index = -1;
    // Type and instance both have to match, and the position is written through the optional third
    // argument. Humidity has instance 3, so asking for type 19 with instance 0 finds nothing.
    EXPECT_EQ(set.FindAnalysis(19, 3, &index), set.GetAnalysis(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(set.FindAnalysis(19, 0), nullptr);
    // 0x10002 cut to its low 16 bits is 2, the type of the first analysis.
    EXPECT_EQ(set.FindAnalysis(0x10002, 0), set.GetAnalysis(0));   // compared as 16 bits
    EXPECT_EQ(set.GetAnalysis(2), nullptr);
    EXPECT_EQ(set.GetAnalysisType(2), 99);
    // A negative index raises an exception, while an index past the end quietly gives null or 99.
    // Loops may run past the end, but a "not found" index of -1 must not be passed on.
    EXPECT_TRUE(RaisesInvalidArgument([&] { set.GetAnalysis(-1); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { set.GetAnalysisType(-1); }));

    set.Clear();
    EXPECT_EQ(set.GetAnalysisCount(), 0);
    EXPECT_EQ(set.GetName(), CString());
}

TEST(RunResultsSets, RunKeepsCopiesClearsThemAndCopiesThemWithTheRun)
{
    CResultsSet set;
    set.SetName(CString("Max/min"));
    CMaximumMinimumAnalysis maxMin;
    set.AddAnalysis(&maxMin);

    CVekfile run;
    run.AddResultsSet(set);
    // The same set is added a second time. The run does not look for duplicates and keeps two
    // separate copies.
    run.AddResultsSet(set);
    ASSERT_EQ(run.GetResultsSetCount(), 2);
    EXPECT_NE(run.GetResultsSet(0), &set);
    EXPECT_EQ(run.GetResultsSet(0)->GetName(), CString("Max/min"));
    EXPECT_EQ(run.GetResultsSet(2), nullptr);
    // Unlike a set, which raises for a negative analysis index, the run answers null for an index
    // on either side.
    EXPECT_EQ(run.GetResultsSet(-1), nullptr);

    CVekfile copy(run);
    ASSERT_EQ(copy.GetResultsSetCount(), 2);
    EXPECT_NE(copy.GetResultsSet(1), run.GetResultsSet(1));
    // The copy goes all the way down: neither the sets nor their analyses are shared between the
    // two runs.
    EXPECT_NE(copy.GetResultsSet(1)->GetAnalysis(0), run.GetResultsSet(1)->GetAnalysis(0));

    CVekfile assigned;
    // One set is there beforehand, so a count of 2 after the assignment shows replacement. Adding
    // to it would give 3.
    assigned.AddResultsSet(set);
    assigned = run;
    EXPECT_EQ(assigned.GetResultsSetCount(), 2);

    run.ClearRun(false);
    EXPECT_EQ(run.GetResultsSetCount(), 0);
    EXPECT_EQ(copy.GetResultsSetCount(), 2);   // the copy's sets are its own
}

TEST(RunResultsSets, CopiedSetsReplaceTheOldOnesAndBelongToTheirRun)
{
    CResultsSet first, second;
    first.SetName(CString("first"));
    second.SetName(CString("second"));

    CVekfile base;
    base.AddResultsSet(first);
    base.AddResultsSet(second);
    // The run takes over the overlay, and the raw pointer is kept to look at its sets further
    // down.
    auto* overlay = new CVekfile;
    overlay->AddResultsSet(first);
    base.AddOverlay(overlay);
    base.SetOverlayVisible(0, 1);

    CVekfile target;
    target.AddResultsSet(first);
    target.CopyResultsSetsFrom(base);
    ASSERT_EQ(target.GetResultsSetCount(), 2);
    EXPECT_EQ(target.GetResultsSet(1)->GetName(), CString("second"));
    EXPECT_NE(target.GetResultsSet(0), base.GetResultsSet(0));
    // A copied set has to point to the run it now belongs to. Keeping the source's pointer would
    // make it calculate on the wrong run, or on one already freed.
    EXPECT_EQ(target.GetResultsSet(0)->GetVekfile(), &target);

    base.CopyResultsSetsToOverlays();
    ASSERT_EQ(overlay->GetResultsSetCount(), 2);
    EXPECT_EQ(overlay->GetResultsSet(1)->GetName(), CString("second"));
    EXPECT_EQ(overlay->GetResultsSet(1)->GetVekfile(), overlay);

    // Copying from a shown overlay keeps its sets although the overlays
    // are cleared first; copying from itself keeps the run's sets.
    overlay->ReplaceResultsSets({&first});
    // The source belongs to the run being written to, so its sets have to be copied before the
    // overlays go. The overlay pointer is not used after this call.
    base.CopyResultsSetsFrom(*overlay);
    ASSERT_EQ(base.GetResultsSetCount(), 1);
    EXPECT_EQ(base.GetResultsSet(0)->GetName(), CString("first"));
    // Source and target are the same run: clearing the target first would lose the only set.
    base.CopyResultsSetsFrom(base);
    ASSERT_EQ(base.GetResultsSetCount(), 1);
    EXPECT_EQ(base.GetResultsSet(0)->GetName(), CString("first"));
}

TEST(ResultsSet, TabColourComesFromTheFirstAnalysisOrTheSetOptions)
{
    int deleted = 0;
    // These options are on the stack, so they are lent to the set with ownership 0 further down.
    // They are declared before the set and so outlive it.
    CountingOptions setOptions(&deleted);
    setOptions.SetShowDotsOnTabs(1);
    setOptions.SetTabColourCount(2);
    // Colour 1 is the last one a colour count of 2 allows, and it is the one asked for below.
    setOptions.SetTabColour(1, 0x0000FF);

    CResultsSet set;
    unsigned colour = 7;
    EXPECT_EQ(set.GetTabColour(0, colour), 0);   // no analyses
    set.SetDisplayOptions(&setOptions, 0);
    CSlopeAnalysis slope;
    set.AddAnalysis(&slope);
    EXPECT_EQ(set.GetTabColour(1, colour), 0);   // category 0 uses only the analysis's options
    set.SetCategory(6);
    // The analysis has no tab colour to offer, so with category 6 the set's own options are used.
    ASSERT_EQ(set.GetTabColour(1, colour), 1);
    EXPECT_EQ(colour, 0x0000FFu);
    // The options are changed directly and not handed over again. The set holds the same object,
    // so the next call sees the change.
    setOptions.SetShowDotsOnTabs(0);
    EXPECT_EQ(set.GetTabColour(1, colour), 0);
    EXPECT_EQ(deleted, 0);
}

TEST(AnalysisResultsBase, SampleRangeOfASegmentInsideAZoom)
{
    // Sample times are start - origin + i * interval. For "inside", 2500 / 1000 rounds down to 2,
    // so the sample at 2000, just before the window, is included, and 7000 / 1000 gives 7. The
    // ends are limited to the segment: -100 gives 0, and 20000 gives 10. A window beginning at
    // 10001 lies past the last sample at 10000 and has no range, nor has a segment with interval
    // 0.
    struct Case {
        const char* label;
        long long start, interval, origin;
        int count;
        long long zoomStart, zoomEnd;
        int ok;
        long long first, last;
    };
    // A segment of 11 samples every 1000 ms starting at 5000 ms, origin
    // 5000 ms: relative times 0 .. 10000.
    const Case cases[] = {
        {"inside", 5000, 1000, 5000, 11, 2500, 7000, 1, 2, 7},
        {"covers all", 5000, 1000, 5000, 11, -100, 20000, 1, 0, 10},
        {"open end", 5000, 1000, 5000, 11, 3000, 2147483647LL, 1, 3, 10},
        {"before", 5000, 1000, 5000, 11, -5000, -1, 0, 0, 0},
        {"after", 5000, 1000, 5000, 11, 10001, 20000, 0, 0, 0},
        {"zero interval", 5000, 0, 5000, 11, 0, 20000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CZoom zoom = Window(c.zoomStart, c.zoomEnd);
        long long first = -1, last = -1;
        const int ok = CAnalysisResults::GetSampleRangeInZoom(CMilliseconds(c.start), CMilliseconds(c.interval),
                                                              CMilliseconds(c.origin), c.count, &zoom, first, last);
        EXPECT_EQ(ok, c.ok);
        // The range is compared only on success. After a 0 the caller must not rely on first and
        // last.
        if (ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    long long first = 0, last = 0;
    // A null window is refused with 0 and is not read as "the whole segment", so a caller without
    // a window has to handle that case itself.
    EXPECT_EQ(CAnalysisResults::GetSampleRangeInZoom(CMilliseconds(0), CMilliseconds(1000), CMilliseconds(0), 5, nullptr,
                                                     first, last),
              0);
}

}  // namespace analysis_objects_test
