// A recalculation by its record reaches a document that still takes the
// positional argument list with every field in its place, and the record
// made back from that list is the one sent.
#include "kalvix/analysis/reflow_survey_alignment.h"
#include "kalvix/model/run/run_recalculation.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace run_recalculation_test {

using Arguments = std::tuple<bool, bool, int, bool, int, bool, bool, bool>;

// Records the arguments of each positional call instead of recalculating anything. The overload
// that takes a record is not overridden here, so a call made with a record has to arrive through
// the inherited one.
class RecordingDocument : public IReflowSurveyDocument
{
public:
    std::vector<Arguments> calls;
    void RecalculateVekfile(CVekfile*, bool reapplySettings, bool useZoomWindow, int flag, bool restrictToType,
                            int analysisType, bool runChecks, bool last1, bool last2) override
    {
        calls.emplace_back(reapplySettings, useZoomWindow, flag, restrictToType, analysisType, runChecks, last1,
                           last2);
    }
    void UpdateAllViews(int) override {}
};

bool SameRecord(const SRunRecalculation& a, const SRunRecalculation& b)
{
    // Compares field by field, so a field added to the record must be added here too, or the round
    // trip below would not notice its loss.
    return a.renewZooms == b.renewZooms && a.useProcessZoom == b.useProcessZoom && a.keepZoom == b.keepZoom
           && a.onlyAnalysisType == b.onlyAnalysisType && a.analysisType == b.analysisType
           && a.calculateResults == b.calculateResults && a.resetLiveResults == b.resetLiveResults;
}

TEST(RunRecalculation, EachFieldTakesItsPlaceInTheArgumentList)
{
    struct Case {
        const char* name;
        SRunRecalculation how;
        Arguments expected;   // (recalculate, useProcessZoom, first, byCategory, category, update, keepZoom, force)
    };
    // Almost every row sets a single switch, so two swapped places in the list cannot cancel out.
    // The analysis type row sets two fields, because 17 has to travel with its switch; the other
    // rows expect 99 in that place.
    const Case cases[] = {
        {"nothing set", {}, {false, false, 1, false, 99, false, false, false}},
        {"renew zooms", {.renewZooms = true}, {true, false, 1, false, 99, false, false, false}},
        {"process zoom", {.useProcessZoom = true}, {false, true, 1, false, 99, false, false, false}},
        {"keep zoom", {.keepZoom = true}, {false, false, 1, false, 99, false, true, false}},
        {"one analysis type", {.onlyAnalysisType = true, .analysisType = 17},
         {false, false, 1, true, 17, false, false, false}},
        {"calculate results", {.calculateResults = true}, {false, false, 1, false, 99, true, false, false}},
        {"reset live results", {.resetLiveResults = true}, {false, false, 1, false, 99, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDocument document;
        // The cast is needed because the override in the derived class hides the base overload
        // that takes a record.
        static_cast<IReflowSurveyDocument&>(document).RecalculateVekfile(nullptr, c.how);
        // Stops the test before calls[0] is read from an empty vector.
        ASSERT_EQ(document.calls.size(), 1u);
        EXPECT_EQ(document.calls[0], c.expected);
        const auto& [recalculate, useProcessZoom, first, byCategory, category, update, keepZoom, force] =
            document.calls[0];
        // Starts from the recorded arguments, not from the expected ones, so both directions are
        // checked against each other. In the first row, 1 and 99 must turn back into a default
        // record.
        EXPECT_TRUE(SameRecord(SRunRecalculation::FromArguments(recalculate, useProcessZoom, first, byCategory,
                                                                category, update, keepZoom, force),
                               c.how));
    }
}

}  // namespace run_recalculation_test
