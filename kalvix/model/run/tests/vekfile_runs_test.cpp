// The run with its overlays: the global probe index, the lists, the deep copy
// and the ownership of shared objects.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/tests/vekfile_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

namespace vekfile_runs_test {

using namespace vekfile_test;

namespace {

// Base run with probes 1, 2, 3 and one visible overlay with probes 1, 2.
struct TwoRuns {
    CVekfile base;
    // Set to the run handed to AddOverlay. The base run deletes its overlays, so this pointer must
    // not be deleted here and is valid only as long as base lives.
    CVekfile* overlay = nullptr;
    TwoRuns()
    {
        // With three probes against two, the run order and the probe number order give different
        // results from global index 1 on, so a mix-up of the two shows.
        for (int n : {1, 2, 3})
            base.AddProbeResult(MakeProbe(n));
        overlay = MakeRunWithProbes({1, 2});
        base.AddOverlay(overlay);
    }
};

// A place found by LocateProbe: run is -1 for the base run and otherwise the overlay index from 0,
// and probe is the index within that run.
struct Located {
    int run;
    int probe;
};

}  // namespace

TEST(VekfileRuns, GlobalIndexInRunOrderAndInProbeNumberOrder)
{
    TwoRuns t;
    struct Case { int global; bool runOrder; Located want; };
    // Run order lists the base run first and then the overlay, so global 3 is 3 - 3 = 0 in the
    // overlay. Number order goes 1, 1, 2, 2, 3 with the base run ahead on equal numbers, so global
    // 3 is the overlay's probe number 2, at index 1.
    const Case cases[] = {
        {0, true, {-1, 0}}, {2, true, {-1, 2}}, {3, true, {0, 0}}, {4, true, {0, 1}},
        {0, false, {-1, 0}}, {1, false, {0, 0}}, {2, false, {-1, 1}}, {3, false, {0, 1}}, {4, false, {-1, 2}},
    };
    for (const Case& c : cases) {
        // -9 is neither a run nor a probe index, so an output that LocateProbe leaves untouched
        // fails the checks below.
        int probe = -9, run = -9;
        ASSERT_TRUE(t.base.LocateProbe(probe, run, c.global, c.runOrder)) << c.global << c.runOrder;
        EXPECT_EQ(run, c.want.run) << c.global << " run order " << c.runOrder;
        EXPECT_EQ(probe, c.want.probe) << c.global << " run order " << c.runOrder;
    }
    int probe = 0, run = 0;
    // Five probes give the global indices 0 to 4, so 5 is the first one that must be refused in
    // both orders.
    EXPECT_FALSE(t.base.LocateProbe(probe, run, 5, true));
    EXPECT_FALSE(t.base.LocateProbe(probe, run, 5, false));
    EXPECT_EQ(t.base.GetProbeResultGlobal(3, true), t.overlay->GetProbeResult(0));
    EXPECT_EQ(t.base.GetProbeCount(false, true), 5);
    // The offset is what an overlay's own index needs to become a global one in run order: the
    // three probes of the base run lie ahead of it.
    EXPECT_EQ(t.overlay->GetProbeIndexOffset(true), 3);
    // Global 4 in number order is the base run's third probe, number 3. In run order it would be
    // the overlay's second probe, number 2, so the result shows which order was taken.
    EXPECT_EQ(t.base.GetProbeNumber(4, true, false), 3);
}

TEST(VekfileRuns, HiddenRunsCountOnlyWithTheirSwitches)
{
    TwoRuns t;
    // Global index 3 is the overlay's first probe in run order, so hiding the overlay makes
    // exactly that index disappear unless a switch brings it back.
    t.base.SetOverlayVisible(0, 0);
    int probe = 0, run = 0;
    EXPECT_FALSE(t.base.LocateProbe(probe, run, 3, true));
    EXPECT_TRUE(t.base.LocateProbe(probe, run, 3, true, false, true));   // ignore shown
    EXPECT_EQ(t.base.GetProbeCount(false, true), 3);
    EXPECT_EQ(t.base.GetProbeCount(false, true, false, true), 3);        // not a member
    // The switch for members takes in a hidden run only when that run carries this flag, so the
    // same call as before now gives 3 + 2 = 5.
    t.overlay->m_bMultiLogger = 1;
    EXPECT_EQ(t.base.GetProbeCount(false, true, false, true), 5);
    // The last switch of LocateProbe does for members what the one before it does for hidden runs
    // in general: the hidden overlay is found again, as run 0.
    EXPECT_TRUE(t.base.LocateProbe(probe, run, 3, true, false, false, true));
    EXPECT_EQ(run, 0);

    // A hidden base run: nothing of it is found without a switch.
    CVekfile alone;
    alone.AddProbeResult(MakeProbe(1));
    alone.m_bShowBaseRun = 0;
    EXPECT_EQ(alone.GetProbeResult(0), nullptr);
    EXPECT_NE(alone.GetProbeResult(0, false, true), nullptr);
    EXPECT_FALSE(alone.LocateProbe(probe, run, 0, false));
    EXPECT_EQ(alone.GetProbeCount(), 0);
}

TEST(VekfileRuns, RunSelection)
{
    CVekfile base;
    for (int i = 0; i < 3; ++i)
        base.AddOverlay(MakeRunWithProbes({1}));
    // Overlay 1 and the base run are now both hidden, which leaves overlays 0 and 2 as the visible
    // runs out of four.
    base.SetOverlayVisible(1, 0);
    base.m_bShowBaseRun = 0;
    EXPECT_EQ(base.GetRunCount(true), 2);
    EXPECT_EQ(base.GetRunCount(false), 4);
    EXPECT_EQ(base.GetOverlay(3), nullptr);
    EXPECT_EQ(base.GetOverlay(-1), nullptr);
    // Index -1 stands for the base run. With true, hidden runs are left out, so it gives null here
    // and so does the hidden overlay 1 two lines on.
    EXPECT_EQ(base.GetRunByIndex(-1, true), nullptr);
    EXPECT_EQ(base.GetRunByIndex(-1, false), &base);
    EXPECT_EQ(base.GetRunByIndex(1, true), nullptr);
    // An overlay answers for the whole group: index 0 is looked up in the base run's list, not in
    // the overlay's own empty one.
    EXPECT_EQ(base.GetOverlay(2)->GetRunByIndex(0, true), base.GetOverlay(0));
    // Overlay numbers count from 1, so the overlay at index 2 has number 3.
    EXPECT_EQ(base.GetOverlay(2)->GetOverlayNumber(), 3);
    EXPECT_EQ(base.FindProbeByNumber(0), nullptr);
    EXPECT_EQ(base.GetOverlay(0)->FindProbeByNumber(1), base.GetOverlay(0)->GetProbeResult(0));
    // Starting at 7 shows that a failed search still writes the output: the base run has no probes
    // to match, and the index becomes -1.
    int baseIndex = 7;
    EXPECT_FALSE(base.GetOverlay(0)->FindMatchingBaseProbe(0, baseIndex));
    EXPECT_EQ(baseIndex, -1);

    // Multi-logger members stay ahead of a trailing ordinary overlay.
    CVekfile* member = MakeRunWithProbes({4});
    member->m_bMultiLogger = 1;
    // The list held three overlays, so a plain append would return 3. The member goes in at 2
    // instead and the ordinary overlay moves to 3.
    EXPECT_EQ(base.AddOverlay(member), 2);
    EXPECT_EQ(base.IsOverlayVisible(2), 1);
    // Four overlays are in the list now and the one hidden earlier is still left out, which gives
    // 3. The visibility flags therefore have to shift together with the overlays on an insert.
    EXPECT_EQ(base.GetOverlayCount(false, false), 3);
}

TEST(VekfileRuns, ListEditsAndAppends)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(2));
    run.AddProbeResult(MakeProbe(5));
    run.AddProbeResult(MakeProbe(6, 3));   // another measurement type
    // The flag for probe number n sits at index n - 1, so numbers 2 and 5 set indices 1 and 4.
    // Number 6 is of type 3, not the type 0 asked for, and does not even lengthen the list.
    std::vector<int> flags;
    run.MarkProbeNumbers(flags, 0);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 0, 1}));

    // The first start time becomes every probe's start; later ones only append.
    EXPECT_EQ(run.AddStartTime(CMilliseconds(4000)), 0);
    EXPECT_EQ(run.GetProbeResult(1)->GetStartTime().GetMilliseconds(), 4000);
    EXPECT_EQ(run.AddStartTime(CMilliseconds(9000)), 1);
    EXPECT_EQ(run.GetProbeResult(1)->GetStartTime().GetMilliseconds(), 4000);
    CMilliseconds last;
    EXPECT_TRUE(run.GetLastStartTime(last));
    EXPECT_EQ(last.GetMilliseconds(), 9000);
    // One start time is left after this, and GetLastStartTime then reports false: the first start
    // alone does not count as a last one.
    run.RemoveStartTime(1);
    EXPECT_FALSE(run.GetLastStartTime(last));

    // Saved zooms reach every overlay, also the overlays' own.
    CVekfile* first = MakeRunWithProbes({1});
    CVekfile* second = MakeRunWithProbes({1});
    // A second level of overlays, to show that AddSavedZoom passes the zoom on through the
    // overlays' own lists and not just to the direct ones.
    second->AddOverlay(MakeRunWithProbes({1}));
    run.AddOverlay(first);
    run.AddOverlay(second);
    EXPECT_EQ(run.AddSavedZoom(CZoom(CMilliseconds(0), CMilliseconds(10), 0.0, 1.0)), 0);
    EXPECT_EQ(first->GetSavedZoomCount(), 1);
    EXPECT_EQ(second->GetOverlay(0)->GetSavedZoomCount(), 1);
    run.AddSavedZoom(CZoom());
    run.AddSavedZoom(CZoom());
    run.RemoveAllSavedZooms();
    EXPECT_EQ(run.GetSavedZoomCount(), 0);

    // An index outside the list, below or above, is answered with 0 and removes nothing. Here the
    // run has two overlays and three probes, so 2 and 3 are the first indices past the end.
    EXPECT_EQ(run.RemoveOverlay(-1), 0);
    EXPECT_EQ(run.RemoveOverlay(2), 0);
    EXPECT_EQ(run.RemoveProbeResult(3), 0);
    EXPECT_EQ(run.RemoveProbeResult(0), 1);
    EXPECT_EQ(run.GetProbeCount(true), 2);
    EXPECT_EQ(run.RemoveMemo(0), 0);

    // A pair with an unset half is stored all the same. HasNotesX and HasNotesY look at the halves
    // separately, so only y is reported as present.
    run.AddNotesPair(kUnsetGap, 3.0);
    EXPECT_FALSE(run.HasNotesX());
    EXPECT_TRUE(run.HasNotesY());
    double x = 0, y = 0;
    run.GetNotesPointAt(0, x, y);
    EXPECT_DOUBLE_EQ(y, 3.0);
    // Reading past the last pair does not fail but gives the unset value, so a caller has to test
    // for it.
    run.GetNotesPointAt(1, x, y);
    EXPECT_DOUBLE_EQ(y, kUnsetGap);

    // DeleteOverlays from a start index cuts both lists there.
    for (int i = 0; i < 3; ++i)
        run.AddOverlay(MakeRunWithProbes({1}));
    // A start index equal to the count has nothing behind it, so the list stays as it is.
    run.DeleteOverlays(5);
    EXPECT_EQ(run.GetOverlayCount(), 5);
    run.DeleteOverlays(2);
    EXPECT_EQ(run.GetOverlayCount(), 2);
    // The visibility list runs parallel to the overlays by index, so it must be cut at the same
    // place or flags would later belong to the wrong overlay.
    EXPECT_EQ(run.m_abOverlayVisible.size(), 2u);
}

TEST(VekfileRuns, ClearRunKeepsProbesAndProcessFile)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1));
    run.m_pProcessFile = new CProcessFile;
    run.AddMemo(CMemo());
    // Two start times, the first not zero, show that clearing both shortens the list and resets
    // what is left of it.
    run.AddStartTime(CMilliseconds(5000));
    run.AddStartTime(CMilliseconds(8000));
    run.AddOverlay(MakeRunWithProbes({1}));
    run.SetNotes(CString("n"));
    // The argument decides about the process file alone here: false keeps it, and the second call
    // with true drops it.
    run.ClearRun(false);
    EXPECT_NE(run.GetProcessFile(), nullptr);
    EXPECT_EQ(run.GetProbeCount(), 1);
    // The probe itself survives but loses its samples, in contrast to ResetToTraces, which keeps
    // them.
    EXPECT_EQ(run.GetProbeSampleCount(0), 0);
    // One start time remains, set to 0, so the list is not empty after a clear. ASSERT stops the
    // test before the read of entry 0 if it were.
    ASSERT_EQ(run.GetStartTimeCount(), 1);
    EXPECT_EQ(run.GetStartTime(0).GetMilliseconds(), 0);
    EXPECT_EQ(run.m_bHasFilename, 1);
    EXPECT_EQ(run.GetMemoCount(), 0);
    EXPECT_EQ(run.GetOverlayCount(), 0);
    EXPECT_EQ(run.GetNotes(), CString());
    run.ClearRun(true);
    EXPECT_EQ(run.GetProcessFile(), nullptr);
}

TEST(VekfileRuns, ResetToTracesKeepsTheReadingsAndDropsWhatWasMadeOfThem)
{
    // Both settings must give the same result except for the process file, so they share one body
    // and the last check compares against the flag itself.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        CVekfile run;
        run.AddProbeResult(MakeProbe(1));
        // Taken before the reset as the value to compare with. It has to be above 0, or a reset
        // that lost the readings would pass unnoticed.
        const int samples = run.GetProbeSampleCount(0);
        ASSERT_GT(samples, 0);
        run.m_pProcessFile = new CProcessFile;
        run.AddMemo(CMemo());
        run.AddOverlay(MakeRunWithProbes({1}));
        run.SetNotes(CString("n"));
        run.AddAlarm(CAlarm());
        run.SetZoomMode(3);
        run.ResetToTraces(drop);
        EXPECT_EQ(run.GetProbeCount(), 1);
        EXPECT_EQ(run.GetProbeSampleCount(0), samples) << "the readings stay";
        EXPECT_EQ(run.GetMemoCount(), 0);
        EXPECT_EQ(run.GetOverlayCount(), 0);
        EXPECT_EQ(run.GetNotes(), CString());
        EXPECT_EQ(run.GetAlarmCount(), 0);
        EXPECT_EQ(run.GetZoomMode(), 0);
        EXPECT_EQ(run.GetProcessFile() == nullptr, drop);
    }
}

TEST(VekfileRuns, DeepCopyDuplicatesOwnedPartsAndPointsOverlaysAtTheCopy)
{
    CVekfile source(3);
    source.AddProbeResult(MakeProbe(1));
    source.AddProbeResult(MakeProbe(2));
    source.AddMemo(CMemo());
    source.m_pProcessFile = new CProcessFile;
    source.AddOverlay(MakeRunWithProbes({1}));
    // Three entries for three outcomes of the copy: a derived class that must keep its class, a
    // kind that cannot be copied, and a plain known kind.
    source.m_aDerivedProbeParameters.push_back(new CVirtualProbeCalculationFDParameters);
    auto* odd = new CVirtualProbeCalculationParameters;
    // Kind 9 is not known to the copy code. Its slot in the copy stays as a null entry, so later
    // entries keep their index, and readers of the list must expect null.
    odd->m_nKind = 9;
    source.m_aDerivedProbeParameters.push_back(odd);
    auto* lowest = new CVirtualProbeCalculationParameters;
    lowest->m_nKind = CVirtualProbeCalculationParameters::kindLowest;
    lowest->m_probeSelection = {1, 1};
    source.m_aDerivedProbeParameters.push_back(lowest);
    // The source goes in with a clear error code, so the code found in the copy further down comes
    // from the copying and was not carried over.
    source.m_errorCode.Clear();

    CVekfile copy(source);
    EXPECT_EQ(copy.m_nCreateArg, 3);
    ASSERT_EQ(copy.GetProbeCount(), 2);
    EXPECT_NE(copy.GetProbeResult(0), source.GetProbeResult(0));
    EXPECT_EQ(copy.GetProbeSampleCount(1), 4);
    EXPECT_NE(copy.GetProcessFile(), source.GetProcessFile());
    ASSERT_EQ(copy.GetOverlayCount(), 1);
    // The overlay of the copy must point back at the copy. If it kept the source as its base run,
    // it would reach into another object and dangle once the source is gone.
    EXPECT_EQ(copy.GetOverlay(0)->GetBaseRun(), &copy);
    // Within one group the process file is a single shared object, so the copied overlay takes the
    // copy's new file and not the source's.
    EXPECT_EQ(copy.GetOverlay(0)->GetProcessFile(), copy.GetProcessFile());
    ASSERT_EQ(copy.m_aDerivedProbeParameters.size(), 3u);
    EXPECT_NE(dynamic_cast<CVirtualProbeCalculationFDParameters*>(copy.m_aDerivedProbeParameters[0]), nullptr);
    // A kind the program does not know is not copied; the lowest is.
    EXPECT_EQ(copy.m_aDerivedProbeParameters[1], nullptr);
    ASSERT_NE(copy.m_aDerivedProbeParameters[2], nullptr);
    EXPECT_EQ(copy.m_aDerivedProbeParameters[2]->m_nKind, CVirtualProbeCalculationParameters::kindLowest);
    EXPECT_EQ(copy.m_aDerivedProbeParameters[2]->m_probeSelection, (std::vector<int>{1, 1}));
    EXPECT_EQ(copy.GetErrorCode().GetCode(), CErrorCode::Compose(kFacilityVekfile, 1840));

    // A light copy: probes without values, no memos; the options go back to 0.
    CVekfile light;
    // The options belong to the target and are read during the assignment, so they have to be set
    // before it. They stay in force until they are set back.
    light.SetCopyOptions(CVekfile::copyNoValues | CVekfile::copyNoMemos);
    light = source;
    light.SetCopyOptions(0);
    ASSERT_EQ(light.GetProbeCount(), 2);
    EXPECT_EQ(light.GetProbeResult(1)->GetProbeNumber(), 2);
    EXPECT_EQ(light.GetProbeSampleCount(1), 0);
    EXPECT_EQ(light.GetMemoCount(), 0);
    EXPECT_EQ(source.GetMemoCount(), 1);
    EXPECT_EQ(source.GetProbeSampleCount(1), 4);

    // Assigning over a run with overlays: no overlay keeps the old process file.
    CVekfile& self = light;
    light = self;
    EXPECT_EQ(light.GetProbeCount(), 2);
    // With the options back at 0 this is a full copy onto a run that already has an overlay, so
    // the old process file is replaced while overlays are around that pointed to it.
    light = source;
    EXPECT_EQ(light.GetOverlay(0)->GetProcessFile(), light.GetProcessFile());
}

TEST(VekfileRuns, OverlaySharesTheProcessFileAndIndependentCopyOwnsOne)
{
    // Held by pointer so that the base run can be destroyed in the middle of the test, while the
    // copies made from its overlay live on.
    auto base = std::make_unique<CVekfile>();
    base->m_pProcessFile = new CProcessFile;
    CVekfile* overlay = MakeRunWithProbes({1});
    overlay->m_pProcessFile = new CProcessFile;   // its own one is given up
    base->AddOverlay(overlay);
    EXPECT_EQ(overlay->GetProcessFile(), base->GetProcessFile());

    // Copying an overlay copies the pointer to the base run's process file, not the file. Such a
    // copy owns no file and depends on the base run for it.
    CVekfile shared(*overlay);
    EXPECT_EQ(shared.GetProcessFile(), base->GetProcessFile());
    // The caller owns the returned run. It is no longer an overlay, so it needs a process file of
    // its own, duplicated from the shared one.
    std::unique_ptr<CVekfile> alone(CVekfile::CreateIndependentCopy(*overlay));
    EXPECT_FALSE(alone->IsOverlay());
    ASSERT_NE(alone->GetProcessFile(), nullptr);
    EXPECT_NE(alone->GetProcessFile(), base->GetProcessFile());

    // Deleting the base run deletes the overlay but the file only once.
    base.reset();
    // The file went away with the base run, so the borrowed pointer is cleared before shared is
    // destroyed at the end of the test.
    shared.m_pProcessFile = nullptr;
}

TEST(VekfileRuns, OverlayParameterCopiesAnswerOnlyWhenAsked)
{
    CVekfile base;
    base.m_pProcessFile = new CProcessFile;
    CVekfile* overlay = MakeRunWithProbes({1, 2});
    // This has to be set before AddOverlay, because the parameters are filled while the overlay is
    // being added and its own file is given up.
    overlay->m_pProcessFile = new CProcessFile;   // set up of its own: parameters are filled
    base.AddOverlay(overlay);
    ASSERT_NE(overlay->m_pOverlayParameters, nullptr);
    ASSERT_EQ(overlay->m_pOverlayParameters->GetProbeResultCount(), 2);
    // Two conditions must both hold for the parameter copy to answer: the mode set on the base
    // run, and true passed by the caller. The checks below drop one at a time and get the
    // overlay's own probe back.
    base.m_nOverlayMode = 1;
    CProbeResult* copy = overlay->GetProbeResult(1, true);
    EXPECT_EQ(copy, overlay->m_pOverlayParameters->GetProbeResult(1));
    EXPECT_EQ(overlay->GetProbeResult(1), overlay->m_aProbeResults[1]);
    base.m_nOverlayMode = 0;
    EXPECT_EQ(overlay->GetProbeResult(1, true), overlay->m_aProbeResults[1]);
}

TEST(VekfileRuns, CopyKeepsDerivedResultsExceptInTheExtraList)
{
    CVekfile source;
    auto* derived = new CDerivedProbeResult(4);
    derived->SetDerivedKind(CDerivedProbeResult::kindFirstDerivative);
    source.AddProbeResult(derived);
    source.m_aBackupProbeResults.push_back(new CDerivedProbeResult(4));
    // Null entries are allowed in the backup list and keep their place in the copy.
    source.m_aBackupProbeResults.push_back(nullptr);
    // One factor for two backup entries. The copy brings the list to the length of the backups and
    // fills the missing one with 0, so {3} becomes {3, 0}.
    source.m_anSmoothingFactors = {3};
    source.m_aExtraProbeResults.push_back(new CDerivedProbeResult(9));

    CVekfile copy(source);
    auto* main = dynamic_cast<CDerivedProbeResult*>(copy.GetProbeResult(0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetDerivedKind(), CDerivedProbeResult::kindFirstDerivative);
    ASSERT_EQ(copy.m_aBackupProbeResults.size(), 2u);
    EXPECT_TRUE(copy.m_aBackupProbeResults[0]->IsDerived());
    EXPECT_EQ(copy.m_aBackupProbeResults[1], nullptr);
    EXPECT_EQ(copy.m_anSmoothingFactors, (std::vector<int>{3, 0}));
    ASSERT_EQ(copy.m_aExtraProbeResults.size(), 1u);
    // Entries of the extra list are copied as plain probe results: the number 9 carries over, the
    // derived class does not.
    EXPECT_FALSE(copy.m_aExtraProbeResults[0]->IsDerived());
    EXPECT_EQ(copy.m_aExtraProbeResults[0]->GetProbeNumber(), 9);
}

TEST(VekfileRuns, RecordsBuiltFromTheRunsOwnData)
{
    CVekfile run;
    // Eight probes, numbers 1 to 8 at indices 0 to 7, with four samples 2000 ms apart. Index 8 is
    // thus the first invalid probe and 4 the first invalid sample.
    for (int n = 1; n <= 8; ++n)
        run.AddProbeResult(MakeProbe(n, 0, 2, 4, 2000));
    run.AddStartTime(CMilliseconds(0));

    // A memo at a sample: end point on the sample, text 10 above it.
    EXPECT_EQ(run.AddMemoAtSample(1, 4, CString("x")), -1);   // only samples 0 to 3
    EXPECT_EQ(run.AddMemoAtSample(8, 0, CString("x")), -1);
    EXPECT_EQ(run.GetMemoCount(), 0);
    // Sample 2 lies at 2 * 2000 = 4000 ms. Probe index 1 has number 2, and its value there is 42,
    // so the text goes to 42 + 10 = 52.
    ASSERT_EQ(run.AddMemoAtSample(1, 2, CString("here")), 0);
    CMilliseconds t;
    double v = 0;
    run.GetMemo(0)->GetEndPoint(t, v);
    EXPECT_EQ(t.GetMilliseconds(), 4000);
    EXPECT_DOUBLE_EQ(v, 42.0);
    run.GetMemo(0)->GetPosition(t, v);
    EXPECT_DOUBLE_EQ(v, 52.0);

    EXPECT_EQ(run.AddSampleInterval(8, CSampleInterval()), -1);
    run.AddExtraProbe(5, 17);
    ASSERT_EQ(run.m_aExtraProbeResults.size(), 1u);
    // The extra probe goes into its own list, not among the eight, and gets the next free number,
    // 8 + 1 = 9.
    EXPECT_EQ(run.m_aExtraProbeResults[0]->GetProbeNumber(), 9);
    EXPECT_EQ(run.m_aExtraProbeResults[0]->GetProbeType(), 17);
    EXPECT_EQ(run.m_aExtraProbeResults[0]->GetSampleCount(), 4);

    // An empty selection gives 0 and stores nothing, so three calls succeed and three entries are
    // expected below.
    EXPECT_EQ(run.AddDerivedProbe(1, {}, 2), 0);
    EXPECT_EQ(run.AddDerivedProbe(1, {0, 1, 1}, 2), 1);
    EXPECT_EQ(run.AddDerivedProbe(0, {1}, 0), 1);
    EXPECT_EQ(run.AddFirstDerivativeProbe(1, {1}, CMilliseconds(30000)), 1);
    ASSERT_EQ(run.m_aDerivedProbeParameters.size(), 3u);
    const CVirtualProbeCalculationParameters* maxDiff = run.m_aDerivedProbeParameters[0];
    // Compares the exact class. A dynamic_cast would also accept the derived parameter classes and
    // could not tell them apart from this one.
    EXPECT_EQ(maxDiff->GetRuntimeClass(), RUNTIME_CLASS(CVirtualProbeCalculationParameters));
    EXPECT_EQ(maxDiff->m_nKind, 2);
    EXPECT_EQ(maxDiff->m_probeSelection, (std::vector<int>{0, 1, 1}));
    // The first argument picks the class: 0 gave the mean parameters here, while 1 with kind 2
    // gave the plain ones.
    EXPECT_NE(dynamic_cast<CVirtualProbeCalculationMeanParameters*>(run.m_aDerivedProbeParameters[1]), nullptr);
    auto* fd = dynamic_cast<CVirtualProbeCalculationFDParameters*>(run.m_aDerivedProbeParameters[2]);
    ASSERT_NE(fd, nullptr);
    EXPECT_EQ(fd->m_derivativePeriod.GetMilliseconds(), 30000);

    // Overlays lose theirs too when asked.
    CVekfile* overlay = MakeRunWithProbes({1});
    overlay->AddDerivedProbe(1, {1}, 0);
    run.AddOverlay(overlay);
    run.ClearDerivedProbeParameters(false);
    EXPECT_EQ(overlay->m_aDerivedProbeParameters.size(), 1u);
    run.ClearDerivedProbeParameters(true);
    EXPECT_TRUE(overlay->m_aDerivedProbeParameters.empty());

    // The return value is the index of the new entry, and events and entries share one list, so
    // the next call returns 1.
    EXPECT_EQ(run.AddAuditTrailEvent(4, CString("moved")), 0);
    EXPECT_EQ(run.AddAuditTrailEntry(5, CString("Ann"), COleDateTime()), 1);
    EXPECT_TRUE(run.AllProbesHaveData());
    run.GetProbeResult(3)->SetEnabled(0);
    EXPECT_FALSE(run.AllProbesEnabledIs(1));
}

TEST(VekfileRuns, ProbeCountsAndLookUps)
{
    CVekfile run;
    // The six probes sit at indices 0 to 5 and differ in one respect each, so the counts below can
    // be traced to single probes.
    run.AddProbeResult(MakeProbe(1));                 // temperature
    run.AddProbeResult(MakeProbe(2, 3));              // humidity pair
    run.AddProbeResult(MakeProbe(3, 0, 0, 0));        // no samples
    run.AddProbeResult(MakeProbe(4, 0, 7));           // the logger's own sensor
    auto* derived = new CDerivedProbeResult(5);
    run.AddProbeResult(derived);
    run.AddProbeResult(MakeProbe(0, 5));              // unnumbered
    run.GetProbeResult(2)->SetEnabled(0);

    // Indices 0, 2, 3 and 4 are counted. Index 2 is among them although it is disabled and has no
    // samples.
    EXPECT_EQ(run.CountProbesOfType(0), 4);           // the derived one is a temperature too
    EXPECT_EQ(run.CountProbesOfType(0, false, true), 3);
    EXPECT_EQ(run.CountProbesOfType(0, false, false, true), 3);
    EXPECT_EQ(run.CountEnabledProbes(), 5);
    EXPECT_EQ(run.CountMeasurementTypes(), 2);        // the unnumbered type 5 does not count
    std::vector<int> types;
    // The second argument is the room for types. Two types do not fit into one place, so the
    // result is 0 and the list holds just the filler 8; with room for four it ends in two fillers.
    EXPECT_EQ(run.GetMeasurementTypes(types, 1), 0);
    EXPECT_EQ(types, std::vector<int>{8});
    EXPECT_EQ(run.GetMeasurementTypes(types, 4), 2);
    EXPECT_EQ(types, (std::vector<int>{0, 3, 8, 8}));
    // Positions within a type count from 0. Index 3 comes after indices 0 and 2 of type 0, hence
    // 2; with true the disabled index 2 drops out, hence 1.
    EXPECT_EQ(run.GetIndexWithinType(3, 0, false), 2);
    EXPECT_EQ(run.GetIndexWithinType(3, 0, true), 1);
    EXPECT_EQ(run.GetIndexOfNthProbeOfType(1, 0, false), 2);
    // Asking for more probes than the type has does not give -1 but 5, here the last index of the
    // list, so a caller cannot take the result as proof of a match.
    EXPECT_EQ(run.GetIndexOfNthProbeOfType(9, 0, false), 5);
    // The derived and the unnumbered probe at the end are passed over in both calls. With true the
    // logger's own sensor at index 3 is too, which leads back to index 2.
    EXPECT_EQ(run.GetLastOrdinaryProbeIndex(false), 3);
    EXPECT_EQ(run.GetLastOrdinaryProbeIndex(true), 2);
    // Unlike GetIndexOfNthProbeOfType, this counts from 1 and reports a miss as -1.
    EXPECT_EQ(run.FindNthProbeOfProbeType(1, 7, true), 3);
    EXPECT_EQ(run.FindNthProbeOfProbeType(2, 7, true), -1);
    // Counts from 1 and skips the empty index 2, so the third recorded probe is at index 3, and 0
    // gives null.
    EXPECT_EQ(run.GetNthRecordedProbe(3), run.GetProbeResult(3));
    EXPECT_EQ(run.GetNthRecordedProbe(0), nullptr);
    EXPECT_EQ(run.GetProbeSegmentCount(0), 1);
    EXPECT_EQ(run.GetProbeSegmentCount(6), -1);
    EXPECT_EQ(run.GetLargestSampleCount(), 4);
    EXPECT_EQ(run.GetReferenceProbe(), nullptr);
    run.m_nReferenceProbe = 2;
    EXPECT_EQ(run.GetReferenceProbe(), run.GetProbeResult(1));
    EXPECT_TRUE(run.HasProbeData(false, false, false));
    run.m_bShowBaseRun = 0;
    EXPECT_EQ(run.CountProbesOfType(0), 0);

    EXPECT_FALSE(CVekfile::HasCorrection(&run, 1, true));
    CVekfile* overlay = MakeRunWithProbes({1});
    overlay->EnsureAuditTrail();
    overlay->AddAuditTrailEvent(1, CString("a"));
    run.AddOverlay(overlay);
    run.SetOverlayVisible(0, 0);
    // The entry belongs to a hidden overlay: it counts as long as overlays are included, and drops
    // out once the second argument restricts them to visible ones.
    EXPECT_EQ(run.CountAuditTrailEntries(true, false, false), 1);
    EXPECT_EQ(run.CountAuditTrailEntries(true, true, false), 0);
}

TEST(VekfileRuns, IntervalsExtentsAndPositions)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1, 0, 2, 4, 2000, 100.0));   // 101 .. 131
    run.AddProbeResult(MakeProbe(2, 0, 2, 11, 3000, 100.0));  // 102 .. 202
    CMilliseconds interval;
    // The intervals are 2000 and 3000 ms. The common one has to divide both, so it is 1000 and not
    // the smaller of the two.
    EXPECT_TRUE(run.GetCommonSampleIntervalInWindow(CMilliseconds(0), CMilliseconds(60000), interval));
    EXPECT_EQ(interval.GetMilliseconds(), 1000);
    // The run has probe indices 0 and 1, so both values lie just outside what is accepted. -1 is
    // accepted and gives the smaller interval, 2000.
    for (int bad : {-2, 2}) {
        run.GetSmallestSegmentInterval(interval, 0, bad);
        EXPECT_EQ(interval.GetMilliseconds(), CVekfile::kNoInterval) << bad;
    }
    run.GetSmallestSegmentInterval(interval, 0, -1);
    EXPECT_EQ(interval.GetMilliseconds(), 2000);
    EXPECT_FALSE(run.HasUniformSampleInterval());

    CVekfile flat;
    // An interval of 0 is still an answer: the call succeeds and returns 0, so a caller that
    // divides by the interval must check it first.
    flat.AddProbeResult(MakeProbe(1, 0, 2, 3, 0));
    EXPECT_TRUE(flat.GetCommonSampleIntervalInWindow(CMilliseconds(0), CMilliseconds(60000), interval));
    EXPECT_EQ(interval.GetMilliseconds(), 0);

    // Values between 101 and 202: 5 % under and over.
    CZoom zoom(CMilliseconds(-1000000), CMilliseconds(1000000), 0.0, 0.0);
    ASSERT_TRUE(run.FitZoomValueRange(zoom));
    EXPECT_NEAR(zoom.GetLowValue(), 101.0 * 0.95, 1e-9);
    EXPECT_NEAR(zoom.GetHighValue(), 202.0 * 1.05, 1e-9);

    // A spread needs two values.
    double spread = -1;
    std::vector<int> high, low;
    EXPECT_TRUE(run.GetValueSpreadAtTime(CMilliseconds(0), spread, 0, false, high, low));
    EXPECT_DOUBLE_EQ(spread, 1.0);
    EXPECT_EQ(high, std::vector<int>{1});
    EXPECT_EQ(low, std::vector<int>{0});
    high.clear();
    low.clear();
    // Probe index 0 ends at 3 * 2000 = 6000 ms, so at 9000 just one value is left. The call fails
    // and sets the spread to 0.
    EXPECT_FALSE(run.GetValueSpreadAtTime(CMilliseconds(9000), spread, 0, false, high, low));
    EXPECT_DOUBLE_EQ(spread, 0.0);

    // One open section from 0 mm at 2 mm per millisecond.
    EXPECT_FALSE(run.GetPositionAtTime(CMilliseconds(1000), nullptr, spread));
    run.m_pProcessFile = new CProcessFile;
    run.m_pProcessFile->CreateDefaultParts();
    CLineSpeed speed;
    speed.SetSpeedCount(1);
    speed.SetSpeed(0, 2.0);
    speed.SetPositionCount(1);
    speed.SetPosition(0, CMillimeters());
    run.m_pProcessFile->GetRecipe()->SetLineSpeed(speed);
    double position = 0;
    // The position is the start of the section plus speed times time: 0 + 2 * 1000 = 2000 mm.
    ASSERT_TRUE(run.GetPositionAtTime(CMilliseconds(1000), nullptr, position));
    EXPECT_DOUBLE_EQ(position, 2000.0);
    double first = 0;
    EXPECT_TRUE(run.GetLineSpeed(first, 0));
    EXPECT_DOUBLE_EQ(first, 2.0);
    EXPECT_FALSE(run.GetLineSpeed(first, 1));
}

namespace {
// The parameter names follow the tests: kind is stored as the source, code as the analysis type
// and state as the warning.
CAlarm MakeAlarm(int kind, int level, short code = 2, int state = 1)
{
    CAlarm alarm;
    alarm.SetSource(kind);
    alarm.SetNotificationLevel(level);
    alarm.SetAnalysisType(code);
    alarm.SetWarning(state);
    return alarm;
}

// Packs source and level into one number in list order, so 103 is source 1 at level 3. Levels must
// stay below 100 to be told apart.
std::vector<int> Levels(const CVekfile& run)
{
    std::vector<int> out;
    for (const CAlarm* alarm : run.m_aAlarms)
        out.push_back(alarm->GetSource() * 100 + alarm->GetNotificationLevel());
    return out;
}
}  // namespace

TEST(VekfileRuns, AlarmsRemovedByKindLevelAndCode)
{
    CVekfile run;
    for (const CAlarm& a : {MakeAlarm(1, 3), MakeAlarm(1, 5), MakeAlarm(1, 9), MakeAlarm(2, 9)})
        run.AddAlarm(a);
    // Levels 5 and 9 of kind 1 go while level 3 stays. Level 9 of kind 2 stays as well, so the
    // level counts only together with the kind.
    run.RemoveAlarms(false, false);
    EXPECT_EQ(Levels(run), (std::vector<int>{103, 209}));

    // A hidden base run reports no alarms, so none is removed.
    run.AddAlarm(MakeAlarm(1, 7));
    run.m_bShowBaseRun = 0;
    run.RemoveAlarms(false, false);
    EXPECT_EQ(run.m_aAlarms.size(), 3u);
    // This count does not look at whether the base run is shown: 103 and the new 107 are both of
    // kind 1.
    EXPECT_EQ(run.CountAlarmsOfKind(1, false), 2);
    run.m_bShowBaseRun = 1;

    CVekfile codes;
    for (short code : {7, 3, 7})
        codes.AddAlarm(MakeAlarm(0, 0, code));
    codes.AddAlarm(MakeAlarm(1, 0, 7));
    // Code and kind must both match. The two 7s of kind 0 go, with the 3 between them kept, and
    // the 7 of kind 1 stays.
    codes.RemoveAlarmsOfKind(0, true, 7);
    ASSERT_EQ(codes.m_aAlarms.size(), 2u);
    EXPECT_EQ(codes.m_aAlarms[0]->GetAnalysisType(), 3);
    codes.RemoveKindZeroAlarms();
    ASSERT_EQ(codes.m_aAlarms.size(), 1u);
    EXPECT_EQ(codes.HasKindOneAlarm(), 1);
    EXPECT_EQ(codes.RemoveAlarm(1), 0);
    EXPECT_EQ(codes.RemoveAlarm(0), 1);
}

TEST(VekfileRuns, RunStatusFromAlarms)
{
    struct Case { int runType; std::vector<CAlarm> alarms; int status; };
    // Without alarms the status is 2. For run type 5 the warning state of a kind 1 alarm counts, 1
    // giving 1, 3 giving 2 and 0 giving 0, and the lowest result wins. For type 7 the same state 3
    // gives 0.
    const Case cases[] = {
        {0, {}, 2},
        {0, {MakeAlarm(0, 0)}, 0},
        {5, {MakeAlarm(1, 0, 2, 1)}, 1},
        {5, {MakeAlarm(1, 0, 2, 1), MakeAlarm(1, 0, 2, 0)}, 0},
        {5, {MakeAlarm(0, 0)}, 0},
        {5, {MakeAlarm(1, 0, 2, 3)}, 2},
        {7, {MakeAlarm(1, 0, 2, 3)}, 0},
    };
    for (const Case& c : cases) {
        CVekfile run;
        run.m_nRunType = c.runType;
        for (const CAlarm& a : c.alarms)
            run.AddAlarm(a);
        EXPECT_EQ(run.GetRunStatus(), c.status) << c.runType << " with " << c.alarms.size();
    }
    // A multi-logger member fails on an alarm of a visible member overlay.
    CVekfile base;
    base.m_bMultiLogger = 1;
    CVekfile* member = MakeRunWithProbes({1});
    member->m_bMultiLogger = 1;
    member->AddAlarm(MakeAlarm(0, 0));
    base.AddOverlay(member);
    EXPECT_EQ(base.GetRunStatus(), 0);
    // Hiding the member takes its alarm out of the result, so the status returns to 2, that of a
    // run without alarms.
    base.SetOverlayVisible(0, 0);
    EXPECT_EQ(base.GetRunStatus(), 2);
}

TEST(VekfileRuns, AssignmentReplacesBackupsBehindAnEmptyFirstEntry)
{
    CVekfile target;
    // The first entry is null but the second owns a probe. A look at the first entry alone would
    // take the list for empty, and the old probe would be neither released nor replaced.
    target.m_aBackupProbeResults = {nullptr, MakeProbe(1)};
    target.m_anSmoothingFactors = {0, 5};
    CVekfile source;
    source.m_aBackupProbeResults = {MakeProbe(2)};
    source.m_anSmoothingFactors = {4};
    target = source;
    ASSERT_EQ(target.m_aBackupProbeResults.size(), 1u);
    EXPECT_EQ(target.m_aBackupProbeResults[0]->GetProbeNumber(), 2);
    EXPECT_EQ(target.m_anSmoothingFactors, std::vector<int>{4});
    EXPECT_TRUE(target.HasBackupProbeResults());
}

TEST(VekfileRuns, ProbeStateOverTheRunAndItsOverlays)
{
    TwoRuns t;
    t.base.GetProbeResult(0)->SetLabel(CString("TC1"));
    EXPECT_EQ(t.base.GetProbeLabel(0), CString("TC1"));
    EXPECT_EQ(t.base.GetProbeLabel(9), CString());
    // 8 is the type given for a probe that does not exist, the same value that fills unused places
    // in GetMeasurementTypes.
    EXPECT_EQ(t.base.GetProbeMeasurementType(9, true), 8);
    // The arguments are position within the type, run and type. The overlay's second probe is at 3
    // + 1 = 4, and a run that does not exist gives 5, the total number of probes.
    EXPECT_EQ(t.base.GetGlobalIndexOfType(1, 0, 0), 4);
    EXPECT_EQ(t.base.GetGlobalIndexOfType(2, -1, 0), 2);
    EXPECT_EQ(t.base.GetGlobalIndexOfType(0, 7, 0), 5);
    EXPECT_EQ(t.base.SetProbeEnabled(9, 0), 2);   // past the last: the last index
    // The global index is taken in run order: 4 is the overlay's second probe. In number order it
    // would have been the base run's probe 3.
    EXPECT_EQ(t.base.SetProbeEnabled(4, 0, true), 0);
    EXPECT_EQ(t.overlay->GetProbeResult(1)->IsEnabled(), 0);

    t.base.EnableAllProbes(0);
    t.overlay->EnableAllProbes(0);
    // With everything disabled, this enables the first probe. The second call finds one enabled
    // and returns 5, so the result is not a plain yes or no.
    EXPECT_EQ(t.base.EnsureAnyProbeEnabled(), 1);
    EXPECT_EQ(t.base.IsProbeEnabled(0), 1);
    EXPECT_EQ(t.base.EnsureAnyProbeEnabled(), 5);

    int first = 0, last = 0;
    t.base.GetProbeResult(2)->SetEnabled(1);
    ASSERT_TRUE(t.base.GetFirstAndLastEnabledProbes(first, last));
    // The results count from 1: indices 0 and 2 are enabled and come out as 1 and 3.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    t.base.GetProbeResult(2)->SetProbeFlags(4);
    // The last argument is a mask of flags to leave out. The third probe now carries flag 4, so
    // the first is also the last.
    ASSERT_TRUE(t.base.GetFirstAndLastEnabledProbes(first, last, 4));
    EXPECT_EQ(last, 1);

    // Every other probe takes the data of one; releasing keeps the time base.
    t.base.CopyProbeDataToAll(1);
    EXPECT_DOUBLE_EQ(t.base.GetProbeResult(0)->GetValue(0), t.base.GetProbeResult(1)->GetValue(0));
    EXPECT_EQ(t.base.BlankProbeSample(0, 1), 1);
    EXPECT_FALSE(IsValidValue(t.base.GetProbeResult(0)->GetValue(1)));
    EXPECT_EQ(t.base.BlankProbeSample(3, 0), 0);
    // Drops the values but leaves the segment, so the sample count is 0 while the segment count is
    // still 1.
    t.base.ReleaseMeasurementValues();
    EXPECT_EQ(t.base.GetProbeSampleCount(0), 0);
    EXPECT_EQ(t.base.GetProbeSegmentCount(0), 1);
}

TEST(VekfileRuns, FullZoomSpansTheProbesAndOvenStartMovesTimedItems)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1, 0, 2, 4, 1000, 100.0));    // 0 .. 3 s, 101 .. 131
    // This probe lasts longest, 10 * 3000 = 30000 ms, and so sets the end time. Its values start
    // at 12, and the low value of 101 shows that they stay out of the value range.
    run.AddProbeResult(MakeProbe(2, 3, 2, 11, 3000, 10.0));    // other type: times only
    run.UpdateFullZoom(0, 0, true);
    const CZoom& full = run.GetFullZoom();
    EXPECT_EQ(full.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(full.GetEndTime().GetMilliseconds(), 30000);
    EXPECT_DOUBLE_EQ(full.GetLowValue(), 101.0);
    EXPECT_DOUBLE_EQ(full.GetHighValue(), 131.0);
    EXPECT_EQ(run.m_bFullZoomWithOverlays, 0);   // no overlays to include
    EXPECT_EQ(run.GetRunDuration().GetMilliseconds(), 30000);

    // A run without values gets the flat range 0 pulled apart by 1.
    CVekfile empty;
    empty.UpdateFullZoom();
    EXPECT_DOUBLE_EQ(empty.GetFullZoom().GetLowValue(), -1.0);
    EXPECT_DOUBLE_EQ(empty.GetFullZoom().GetHighValue(), 1.0);

    // Moving the oven start: the run's items keep their place relative to
    // it; an overlay moves on its own sample grid.
    run.AddStartTime(CMilliseconds(0));
    run.AddSavedZoom(CZoom(CMilliseconds(5000), CMilliseconds(9000), 0.0, 1.0));
    run.AddMemo(CMemo(CString("m"), CMilliseconds(6000), 1.0, CMilliseconds(7000), 1.0, 1));
    CVekfile* overlay = MakeRunWithProbes({1});
    // No values, just an interval of 2000 ms. It sets the grid to which the overlay's shift is
    // rounded.
    overlay->GetProbeResult(0)->SetData(nullptr, 0, CMilliseconds(2000), 0);
    overlay->AddStartTime(CMilliseconds(0));
    run.AddOverlay(overlay);
    ASSERT_TRUE(run.SetOvenStartOffset(CMilliseconds(3000)));
    EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), 3000);
    EXPECT_EQ(run.GetProbeResult(1)->GetStartTime().GetMilliseconds(), 3000);
    // The zoom keeps its place relative to the oven start, so its time falls by the offset: 5000 -
    // 3000 = 2000. The memo goes from 6000 to 3000 in the same way.
    EXPECT_EQ(run.GetSavedZoom(0)->GetStartTime().GetMilliseconds(), 2000);
    CMilliseconds t;
    double v = 0;
    run.GetMemo(0)->GetPosition(t, v);
    EXPECT_EQ(t.GetMilliseconds(), 3000);
    EXPECT_EQ(overlay->GetFirstStartTime().GetMilliseconds(), 4000);   // 3000 rounded to 2000s, half up
}

TEST(VekfileRuns, CompatibilityAndSingleProbeChecks)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1, 0, 2, 4, 1000));
    run.AddProbeResult(MakeProbe(2, 0, 2, 4, 1000));
    run.AddProbeResult(MakeProbe(3, 3, 2, 4, 2000));
    EXPECT_FALSE(run.AreSelectedProbesCompatible(nullptr, false));
    // Each list has a flag per probe index. Indices 0 and 1 agree in type and interval; indices 1
    // and 2 differ in both; a single probe has nothing to be compatible with and gives false.
    const std::vector<int> same = {1, 1, 0}, one = {1, 0, 0}, mixed = {0, 1, 1};
    EXPECT_TRUE(run.AreSelectedProbesCompatible(&same, false));
    EXPECT_FALSE(run.AreSelectedProbesCompatible(&one, false));
    EXPECT_FALSE(run.AreSelectedProbesCompatible(&mixed, false));

    int last = 0, previous = 0, reference = 0;
    ASSERT_TRUE(run.GetTrailingProbePair(last, previous, reference));
    EXPECT_EQ(last, 2);
    EXPECT_EQ(previous, 1);
    // -1 means that the run has no reference probe among the ones looked at.
    EXPECT_EQ(reference, -1);
    EXPECT_EQ(run.CountRunsWithProbesOfType(3, false), 1);
    EXPECT_EQ(run.CountProbesWithSamples(false), 3);

    // One enabled probe of the run and its overlay, or several with one number.
    CVekfile* overlay = MakeRunWithProbes({1});
    run.AddOverlay(overlay);
    run.GetProbeResult(1)->SetEnabled(0);
    run.GetProbeResult(2)->SetEnabled(0);
    // Two probes are enabled, one in the run and one in the overlay, and both have number 1. With
    // the overlay's one off the answer turns false, and it is also false once number 2 is enabled
    // beside them.
    EXPECT_TRUE(run.IsOnlyProbeNumberEnabled(run.GetProbeResult(0)));
    overlay->GetProbeResult(0)->SetEnabled(0);
    EXPECT_FALSE(run.IsOnlyProbeNumberEnabled(run.GetProbeResult(0)));
    run.GetProbeResult(1)->SetEnabled(1);
    overlay->GetProbeResult(0)->SetEnabled(1);
    EXPECT_FALSE(run.IsOnlyProbeNumberEnabled(run.GetProbeResult(0)));
}

}  // namespace vekfile_runs_test
