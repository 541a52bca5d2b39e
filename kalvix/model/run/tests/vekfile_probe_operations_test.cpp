// Probe operations, texts, custom units, owned objects and small utilities
// of a run.
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/tests/vekfile_fixture.h"
#include "platform/win/user_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vekfile_probe_operations_test {

using vekfile_test::MakeProbe;

// Expected texts are built from the same string table the run reads, so a reworded or translated
// table entry does not break the comparisons; the checks cover the layout around the entry.
CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// A run with a process file, oven, product and empty recipe already wired together. The product
// and oven pointers stay here so a test can change or read them after they are handed over; the
// struct deletes neither itself.
struct MappedRun {
    CVekfile run;
    CProduct* product = new CProduct;
    COven* oven = new COven;
    // The process file is complete before the run gets it, and the probes are added last. Probe
    // index i carries number i + 1, and both ways of counting appear in the checks: MappedRun(6)
    // has index 5 with number 6.
    explicit MappedRun(int probes, int ovenType = 0)
    {
        auto* file = new CProcessFile;
        file->SetOven(oven, 1);
        file->SetProduct(product);
        file->SetRecipe(new CRecipe, 1);
        oven->SetOvenTypeCode(ovenType);
        run.SetProcessFile(file);
        for (int n = 1; n <= probes; ++n)
            run.AddProbeResult(MakeProbe(n, 0, 2, 30));
    }
};

// Swapping exchanges the readings of two positions. Label, probe number, enabled state and
// alignment offset stay with the position, so each of them gets a different value per probe
// beforehand to show which side it ends up on.
TEST(ProbeSwap, MovesTheDataOnlyAndIsAudited)
{
    MappedRun mapped(6);
    CVekfile& run = mapped.run;
    for (int i = 0; i < 6; ++i) {
        CProbeResult* probe = run.GetProbeResult(i);
        probe->SetLabel(CString(std::string("L" + std::to_string(i)).c_str()));
        probe->SetAlignmentOffset(CMilliseconds(100 * i));
    }
    run.GetProbeResult(5)->SetEnabled(0);
    // Read before the swap, since afterwards index 5 holds other readings. The curves of two
    // probes differ by their probe numbers, so sample 3 tells them apart.
    const double dataOf5 = run.GetProbeResult(5)->GetValue(3);

    ASSERT_TRUE(run.SwapProbes(2, 5));
    // Fetched again after the swap, so the check does not depend on whether the run exchanges the
    // probe objects or their contents.
    const CProbeResult* at2 = run.GetProbeResult(2);
    EXPECT_EQ(at2->GetValue(3), dataOf5);
    EXPECT_EQ(at2->GetLabel(), CString("L2"));
    EXPECT_EQ(at2->GetProbeNumber(), 3);
    // Index 5 was the disabled one. Its readings now lie at index 2, yet index 2 stays enabled and
    // keeps its own offset of 100 * 2 = 200 ms.
    EXPECT_EQ(at2->IsEnabled(), 1);
    EXPECT_EQ(at2->GetAlignmentOffset().GetMilliseconds(), 200);
    EXPECT_EQ(run.GetProbeResult(5)->IsEnabled(), 0);
    EXPECT_EQ(run.GetProbeResult(5)->GetProbeNumber(), 6);

    ASSERT_NE(run.m_pAuditTrail, nullptr);
    // The fatal ASSERT forms stop the test here, because the lines below would otherwise read
    // through a null trail or a missing entry.
    ASSERT_EQ(run.m_pAuditTrail->GetCount(), 1);
    const CAuditTrailEntry* entry = run.m_pAuditTrail->GetEntry(0);
    EXPECT_EQ(entry->GetEventCode(), 11);
    ASSERT_EQ(entry->GetExtras().size(), 2u);
    // The entry stores probe numbers, not the indexes passed in: indexes 2 and 5 are recorded as 3
    // and 6.
    EXPECT_EQ(entry->GetExtras()[0].GetInteger(), 3);
    EXPECT_EQ(entry->GetExtras()[1].GetInteger(), 6);

    // An index past the last probe is refused and leaves no entry.
    EXPECT_FALSE(run.SwapProbes(2, 6));
    // Swapping a probe with itself counts as success but changes nothing, so the trail stays at
    // one entry.
    EXPECT_TRUE(run.SwapProbes(1, 1));
    EXPECT_EQ(run.m_pAuditTrail->GetCount(), 1);
}

// Smoothing takes one factor per probe index. With differing factors each probe gets an audit
// entry of its own, while taking all smoothing back is recorded as a single entry of another code.
TEST(ProbeSmoothing, SmoothsFromTheBackupsAndAuditsEachFactor)
{
    CVekfile run;
    for (int n = 1; n <= 3; ++n) {
        CProbeResult* probe = MakeProbe(n, 0, 2, 40);
        // Every second raw reading becomes 100 while the odd ones keep their ramp. A symmetric
        // average leaves a straight ramp as it is, so without these jumps smoothing could pass
        // unnoticed; sample 5 now sits between two readings of 100.
        for (int i = 0; i < 40; i += 2)
            probe->GetRawMeasurements()->SetValue(i, 100.0);
        run.AddProbeResult(probe);
    }
    const double before0 = run.GetProbeResult(0)->GetValue(5);
    const double before1 = run.GetProbeResult(1)->GetValue(5);
    // Probe 0 gets factor 0 and must keep its exact value, while probe 1 with factor 3 must
    // change. The unsmoothed probe is still audited, which is why three entries are expected and
    // not two.
    const std::vector<int> factors{0, 3, 3};
    run.ApplySmoothing(&factors, 0);
    EXPECT_EQ(run.GetProbeResult(0)->GetValue(5), before0);
    EXPECT_NE(run.GetProbeResult(1)->GetValue(5), before1);
    EXPECT_EQ(run.GetSmoothingFactor(2), 3);
    ASSERT_NE(run.m_pAuditTrail, nullptr);
    ASSERT_EQ(run.m_pAuditTrail->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CAuditTrailEntry* entry = run.m_pAuditTrail->GetEntry(i);
        EXPECT_EQ(entry->GetEventCode(), 9);
        // Extra 0 is the probe number, counted from 1, and extra 1 the factor: the entries read
        // (1, 0), (2, 3) and (3, 3).
        EXPECT_EQ(entry->GetExtras()[0].GetInteger(), i + 1);
        EXPECT_EQ(entry->GetExtras()[1].GetInteger(), factors[static_cast<std::size_t>(i)]);
    }
    // Equal factors of 0 take the smoothing back: one entry 17.
    const std::vector<int> none{0, 0, 0};
    run.ApplySmoothing(&none, 0);
    // The match with the first value is exact. Smoothing starts from the kept readings and not
    // from the already smoothed ones, so a factor of 0 restores them without any rounding left
    // over.
    EXPECT_EQ(run.GetProbeResult(1)->GetValue(5), before1);
    EXPECT_EQ(run.m_pAuditTrail->GetEntry(3)->GetEventCode(), 17);
    EXPECT_EQ(run.m_pAuditTrail->GetCount(), 4);
}

TEST(RunTexts, SmallCases)
{
    CVekfile run;
    run.SetLoggerName(CString("A-123-B"));
    // With two hyphens the middle part is taken as the serial number and put after a table text. A
    // name with one hyphen has no middle part and comes back whole.
    EXPECT_EQ(run.GetLoggerSerialText(), Text(33065) + CString("123"));
    run.SetLoggerName(CString("A-123"));
    EXPECT_EQ(run.GetLoggerSerialText(), CString("A-123"));

    CMeasurementCorrection correction;
    CMeasurementCorrectionProbes set;
    // Neighbouring numbers are joined into ranges: 1, 2, 3 become 1-3, 5 stands alone, and even a
    // pair such as 7, 8 is written as a range.
    for (unsigned n : {1u, 2u, 3u, 5u, 7u, 8u})
        set.AddProbe(n);
    correction.AddCorrectionProbes(&set);
    const CString separator = Text(33064) + CString(" ");
    EXPECT_EQ(CVekfile::GetCorrectionProbeListText(&correction, 0, nullptr, false, false, 0, -1, -1),
              CString("1-3") + separator + CString("5") + separator + CString("7-8"));
    EXPECT_EQ(CVekfile::GetCorrectionProbeListText(&correction, 1, nullptr, false, false, 0, -1, -1), CString("1"));
    // A null correction is accepted and gives an empty text.
    EXPECT_EQ(CVekfile::GetCorrectionProbeListText(nullptr, 0, nullptr, false, false, 0, -1, -1), CString());
    CMeasurementCorrection full;
    CMeasurementCorrectionProbes all;
    for (unsigned n = 1; n <= 8; ++n)
        all.AddProbe(n);
    full.AddCorrectionProbes(&all);
    // The last two arguments bound the list from below and above: 1 to 8 cut to 3 and 6 gives 3-6.
    // The other calls pass -1 for both and get no cut.
    EXPECT_EQ(CVekfile::GetCorrectionProbeListText(&full, 0, nullptr, false, false, 0, 3, 6), CString("3-6"));
    // Given a run, the list keeps the numbers the run or any overlay of it
    // holds, a hidden overlay too, whether the base run is shown or not.
    CVekfile base;
    for (int n = 1; n <= 3; ++n)
        base.AddProbeResult(MakeProbe(n, 0, 2, 10));
    auto* overlay = new CVekfile;
    for (int n = 5; n <= 6; ++n)
        overlay->AddProbeResult(MakeProbe(n, 0, 2, 10));
    // The overlay has to be added before it can be hidden, because visibility is set by slot. The
    // correction covers 1 to 8, the base holds 1 to 3 and the overlay 5 and 6, so 4, 7 and 8 drop
    // out.
    base.AddOverlay(overlay);
    base.SetOverlayVisible(0, 0);
    base.m_bShowBaseRun = 0;
    EXPECT_EQ(CVekfile::GetCorrectionProbeListText(&full, 0, &base, false, false, 0, -1, -1),
              CString("1-3") + separator + CString("5-6"));
    // Building the text must leave the display state alone: the hidden base run is still hidden
    // afterwards.
    EXPECT_EQ(base.m_bShowBaseRun, 0);

    // The run reports the login name in capitals, so the expected name is converted the same way.
    // The lambda takes an unsigned char because toupper is undefined for negative char values.
    std::string login = kalvix::win::GetLoginUserName();
    std::transform(login.begin(), login.end(), login.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(CVekfile::GetUserName(), CString(login.c_str()));
}

TEST(RunTexts, CustomUnitsBothWays)
{
    CAxisCustomUnits units;
    units.SensorType = 3;   // humidity: 0 to 100
    units.Use = 1;
    units.Min = 32.0;
    units.Max = 212.0;
    double value = 50.0;
    // The value is converted in place on a straight line from the sensor's range to Min and Max:
    // 50 of 0 to 100 is half way, so 32 + 0.5 * (212 - 32) = 122. The way back must return 50.
    ASSERT_TRUE(ToCustomUnits(value, &units));
    EXPECT_DOUBLE_EQ(value, 122.0);
    ASSERT_TRUE(FromCustomUnits(value, &units));
    EXPECT_DOUBLE_EQ(value, 50.0);
    // Units that are switched off and a null pointer are both refused with false, so a caller can
    // go on with the unconverted value.
    units.Use = 0;
    EXPECT_FALSE(ToCustomUnits(value, &units));
    EXPECT_FALSE(ToCustomUnits(value, nullptr));
}

TEST(RunTimes, SnappingToTheSampleGrid)
{
    struct Case {
        bool up, down;
        long long expected;
    };
    // The samples lie 500 ms apart, and 1250 is exactly half way between 1000 and 1500. With
    // neither direction asked for, the tie goes up to 1500; down gives 1000 and up gives 1500.
    const Case cases[] = {{false, false, 1500}, {false, true, 1000}, {true, false, 1500}};
    CVekfile run;
    run.AddProbeResult(MakeProbe(1, 0, 2, 10, 500));
    for (const Case& c : cases) {
        CMilliseconds time(1250);
        run.SnapTimeToProbeSample(time, c.up, c.down, 0);
        EXPECT_EQ(time.GetMilliseconds(), c.expected);
    }
}

// A setter that frees the old object before storing the new one would be left with a dangling
// pointer when both are the same. Each setter is therefore called twice with one object, which
// must survive.
TEST(OwnedObjects, PassingTheHeldObjectChangesNothing)
{
    CVekfile run;
    auto* telemetry = new CRax21;
    run.ReplaceTelemetryParameters(telemetry);
    run.ReplaceTelemetryParameters(telemetry);
    EXPECT_EQ(run.m_pTelemetryParameters, telemetry);

    auto* parameters = new CResetParameters;
    run.SetResetParameters(parameters);
    // The ownership flag is set by hand between the two calls, so the second call can show that it
    // neither frees the parameters nor resets the flag.
    run.m_bOwnsResetParameters = 1;
    run.SetResetParameters(parameters);
    EXPECT_EQ(run.GetResetParameters(), parameters);
    EXPECT_EQ(run.m_bOwnsResetParameters, 1);

    HDIB picture = model_a::MakePicture(4, 4, 7);
    run.SetNotesImage(picture);
    run.SetNotesImage(picture);
    EXPECT_EQ(run.GetNotesImage(), picture);
    // Equal handles alone would not prove that the picture still exists; reading its pixels does.
    EXPECT_EQ(model_a::PixelsOf(run.GetNotesImage()), model_a::PixelsOf(picture));
}

TEST(OwnedObjects, RulesOfTheSetters)
{
    // An overlay never deletes the process file it points at.
    auto file = std::make_unique<CProcessFile>();
    // The base is declared after the file and so is destroyed before it. The overlay can then
    // still point at a living file during clean-up, and the unique_ptr remains the one that
    // deletes it.
    CVekfile base;
    auto* overlay = new CVekfile;
    base.AddOverlay(overlay);
    overlay->m_bIsOverlay = 1;
    overlay->SetProcessFile(file.get());
    // Setting null replaces the held file, which is the moment a run that owned it would delete
    // it. Were the overlay to do so, the unique_ptr would free the file a second time at the end
    // of the test.
    overlay->SetProcessFile(nullptr);
    EXPECT_EQ(overlay->GetProcessFile(), nullptr);

    CVekfile survey;
    // Switching to a survey run creates the details; switching back resets the run type but keeps
    // the same details object, so what was entered there is not lost.
    survey.SetFurnaceSurveyRun(true, false);
    EXPECT_EQ(survey.GetRunType(), 1);
    CFurnaceSurveyVekfileDetails* details = survey.m_pFurnaceSurveyDetails;
    ASSERT_NE(details, nullptr);
    survey.SetFurnaceSurveyRun(false, false);
    EXPECT_EQ(survey.GetRunType(), 0);
    EXPECT_EQ(survey.m_pFurnaceSurveyDetails, details);

    CVekfile live;
    // Making a run real-time marks it as a telemetry run as well, without a separate call.
    live.SetRealTime(1, false);
    EXPECT_TRUE(live.IsRealTime());
    EXPECT_EQ(live.m_bTelemetry, 1);
}

TEST(ProbeNumbers, InsertingRenumberingAndTheProbeMap)
{
    // Inserting a probe does not renumber the ones after it. That is a separate step, which the
    // caller has to take before looking probes up by number.
    MappedRun mapped(3, 3);
    CVekfile& run = mapped.run;
    EXPECT_FALSE(run.InsertProbeResult(-1, nullptr));
    // The numbers are now 1, 9, 2, 3. Renumbering from index 1 with start number 2 turns them into
    // 1, 2, 3, 4.
    ASSERT_TRUE(run.InsertProbeResult(1, MakeProbe(9)));
    run.RenumberProbes(1, 2);
    EXPECT_EQ(run.GetProbeResult(1)->GetProbeNumber(), 2);
    EXPECT_EQ(run.GetProbeResult(3)->GetProbeNumber(), 4);
    // Number 0 belongs to no probe and gives null. Number 4 exists after the renumbering and is
    // found in the run itself.
    EXPECT_EQ(run.FindRunOfProbeNumber(0), nullptr);
    EXPECT_EQ(run.FindRunOfProbeNumber(4), &run);

    // Map numbers 1, 3, 2 for probes 1, 2, 3: entry 1 goes, then the map is
    // filled up for the probes after it.
    run.RemoveProbeResult(3);
    for (int n : {1, 3, 2}) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(n);
        mapped.product->AddProbeMapEntry(entry);
    }
    // At index 1 the map has number 3 where 2 is due. Dropping that entry leaves 1, 2, and the
    // third probe then gets a new entry at the end, so the count is 3 again.
    run.SyncProbeMap();
    ASSERT_EQ(mapped.product->GetProbeMapEntryCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mapped.product->GetProbeMapEntry(i)->GetProbeNumber(), i + 1);

    // A label set through the run is written to the map entry at the same index too, so the map
    // and the probes do not drift apart.
    run.SetProbeLabel(1, CString("middle"));
    EXPECT_EQ(mapped.product->GetProbeMapEntry(1)->GetLabel(), CString("middle"));
}

TEST(RunUtilities, WaveSolderRunAndDebugLines)
{
    MappedRun mapped(4, 3);
    // Making a wave solder run changes two objects: the oven's type goes from 3 to 5 and the run's
    // own type becomes 2.
    mapped.run.MakeWaveSolderRun();
    EXPECT_EQ(mapped.oven->GetOvenTypeCode(), 5);
    EXPECT_EQ(mapped.run.GetRunType(), 2);

    // Static storage lets the lambda below use the string without capturing it. It also outlives
    // one pass of the test, so it is cleared first in case the test is repeated in the same
    // process.
    static std::string captured;
    captured.clear();
    SetDebugOutputSink([](const char* text) { captured += text; });
    WriteDebugLine(CString("first"));
    WriteDebugLine(CString("second"));
    // The sink is taken away again so that debug output of later tests does not keep running into
    // this string.
    SetDebugOutputSink(nullptr);
    // Searching instead of comparing the whole string leaves open what the writer puts around each
    // text, such as a line end.
    EXPECT_NE(captured.find("first"), std::string::npos);
    EXPECT_NE(captured.find("second"), std::string::npos);
}

TEST(RunAttributes, MemoColoursForPrintingAndBack)
{
    MappedRun mapped(1);
    CVekfile& run = mapped.run;
    CMemo pointer;
    // The memo type decides the printing colour: the memo of type 1 turns to 0, while those left
    // at the default type turn to 0xFFFFFF. Distinct starting colours make a mixed-up restore
    // visible.
    pointer.SetMemoType(1);
    pointer.SetColour(0x123456);
    pointer.SetSecondColour(0x654321);
    CMemo note;
    note.SetColour(0x00FF00);
    run.AddMemo(pointer);
    run.AddMemo(note);
    CMemo recipeMemo;
    recipeMemo.SetColour(0x0000FF);
    run.GetProcessFile()->GetRecipe()->AddMemo(recipeMemo);

    run.PrepareMemoColoursForPrinting();
    // One list covers the run's two memos and the recipe's one, hence three saved entries. The
    // restore has to put them back in the order in which they were saved.
    ASSERT_EQ(run.m_adwSavedMemoColours.size(), 3u);
    ASSERT_EQ(run.m_adwSavedMemoSymbols.size(), 3u);
    EXPECT_EQ(run.GetMemo(0)->GetColour(), 0u);
    EXPECT_EQ(run.GetMemo(1)->GetColour(), 0xFFFFFFu);
    EXPECT_EQ(run.GetMemo(0)->GetSecondColour(), 0u);
    EXPECT_EQ(run.GetProcessFile()->GetRecipe()->GetMemo(0)->GetColour(), 0xFFFFFFu);
    run.RestoreMemoColours();
    EXPECT_EQ(run.GetMemo(0)->GetColour(), 0x123456u);
    EXPECT_EQ(run.GetMemo(0)->GetSecondColour(), 0x654321u);
    EXPECT_EQ(run.GetProcessFile()->GetRecipe()->GetMemo(0)->GetColour(), 0x0000FFu);
}

TEST(RunAttributes, EmptyProbesGoAndAlarmsFollow)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1));
    CProbeResult* empty = MakeProbe(2);
    // An interval of 0 is what makes this probe count as empty here; it was built with the same
    // default readings as its neighbours.
    empty->GetSampleIntervalSegment(0)->SetInterval(CMilliseconds(0));
    run.AddProbeResult(empty);
    run.AddProbeResult(MakeProbe(3));
    CAlarm alarm;
    // The alarm names its probe by index, so 2 means the probe numbered 3. Once index 1 is removed
    // that probe lies at index 1, and the alarm must follow. The probe numbers themselves are not
    // closed up.
    alarm.m_nProbe = 2;
    run.AddAlarm(alarm);
    EXPECT_EQ(run.RemoveEmptyProbes(), 1);
    ASSERT_EQ(run.GetProbeCount(), 2);
    EXPECT_EQ(run.GetProbeResult(1)->GetProbeNumber(), 3);
    EXPECT_EQ(run.GetAlarm(0)->m_nProbe, 1);
}

// Empty probes of every logger of a set go; what names probes by index
// keeps naming the same probes: the alarm selections (by index over the
// set), the peak difference's flags and the temperature difference's
// probes (of the base logger), and the survey's selection per logger.
TEST(RunAttributes, EmptyProbesGoAndWhatNamesProbesFollows)
{
    MappedRun mapped(3);
    CVekfile& run = mapped.run;
    // Handing the probe back lets the call be wrapped around MakeProbe while the probe is being
    // added.
    const auto empty = [](CProbeResult* probe) {
        probe->GetSampleIntervalSegment(0)->SetInterval(CMilliseconds(0));
        return probe;
    };
    // Counted over the whole set, the base logger has indexes 0 to 2 and the member 3 and 4.
    // Indexes 1 and 3 are the empty ones, so 0, 2 and 4 become 0, 1 and 2.
    empty(run.GetProbeResult(1));
    auto* member = new CVekfile;
    member->AddProbeResult(empty(MakeProbe(4, 0, 2, 30)));
    member->AddProbeResult(MakeProbe(5, 0, 2, 30));
    member->m_bMultiLogger = 1;
    run.m_bMultiLogger = 1;
    ASSERT_EQ(run.AddOverlay(member), 0);

    CRecipe* recipe = run.GetProcessFile()->GetRecipe();
    auto* plain = new CAnalysisParameters;
    auto* rule = new CAlarmParameters;
    // The selection includes the empty probe 3. It must drop out, while 2 moves to 1 and 4 moves
    // to 2.
    for (int probe : {0, 2, 3, 4})
        rule->GetProbes()->AddProbe(probe);
    plain->AddAlarmParameters(rule);
    recipe->AddAnalysisParameters(plain);
    auto* solar = new CSolarAnalysisParameters;
    auto* inner = new CAlarmParameters;
    inner->GetProbes()->AddProbe(4);
    // This alarm sits inside the slope parameters of a solar analysis and not in a plain analysis,
    // so the removal has to reach nested alarms too.
    solar->GetSlopeParameters().AddAlarmParameters(inner);
    recipe->AddAnalysisParameters(solar);
    auto* peak = new CPeakDifferenceAnalysisParameters;
    for (int flag : {1, 0, 1})
        peak->AddProbeFlag(flag);
    recipe->AddAnalysisParameters(peak);
    auto* difference = new CTemperatureDifferenceAnalysisParameters;
    difference->m_nProbeA = 2;   // the base logger's third probe
    difference->m_nProbeB = 1;   // the member's second probe
    difference->m_nRunB = 0;
    recipe->AddAnalysisParameters(difference);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    survey->CreateProbeSelection(2);
    // Selection 0 belongs to the base logger with its three probes and selection 1 to the member
    // with two. Probe 2 of the base is deselected, and that state must move with it to index 1.
    survey->ResetProbeSelection(0, 3);
    survey->SetProbeSelected(0, 2, 0);
    survey->ResetProbeSelection(1, 2);
    recipe->AddAnalysisParameters(survey);

    // The result counts the probes removed from all loggers of the set: one from the base and one
    // from the member.
    EXPECT_EQ(run.RemoveEmptyProbes(), 2);
    ASSERT_EQ(run.GetProbeCount(), 2);
    ASSERT_EQ(member->GetProbeCount(), 1);
    EXPECT_EQ(member->GetProbeResult(0)->GetProbeNumber(), 5);
    EXPECT_EQ(rule->GetProbes()->GetProbes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(inner->GetProbes()->GetProbes(), (std::vector<int>{2}));
    ASSERT_EQ(peak->GetProbeFlagCount(), 2);
    EXPECT_EQ(peak->IsProbeIncluded(1), 1);
    // Each side is counted within its own logger. A falls from 2 to 1 because the base lost index
    // 1, and B from 1 to 0 because overlay 0 lost its first probe.
    EXPECT_EQ(difference->m_nProbeA, 1);
    EXPECT_EQ(difference->m_nProbeB, 0);
    ASSERT_EQ(survey->GetRunProbeCount(0), 2);
    EXPECT_EQ(survey->IsProbeSelected(0, 1), 0) << "the unselected probe stays unselected";
    EXPECT_EQ(survey->GetRunProbeCount(1), 1);
}

TEST(RunAttributes, AlignmentOffsetsOverlaySlotsAndOwnedRecords)
{
    MappedRun mapped(2);
    CVekfile& run = mapped.run;
    // The second argument chooses between replacing and adding: 300 is set, then 200 is added,
    // giving 500. The call also switches on the product's alignment mode.
    run.SetProbeAlignmentOffsets(CMilliseconds(300), false);
    run.SetProbeAlignmentOffsets(CMilliseconds(200), true);
    EXPECT_EQ(run.GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 500);
    EXPECT_EQ(mapped.product->GetProbeAlignmentMode(), 1);

    CVekfile refused;
    // A refused overlay is not taken over. That matters here, because this one is a local object
    // which the run must not delete.
    EXPECT_EQ(run.AddOverlayAt(10, &refused, false), -1);
    auto* overlay = new CVekfile;
    // A slot can be filled while the ones before it are still empty, and the overlay is visible
    // straight away.
    ASSERT_EQ(run.AddOverlayAt(2, overlay, false), 2);
    EXPECT_EQ(run.GetOverlay(2), overlay);
    EXPECT_EQ(run.IsOverlayVisible(2), 1);
    // Laying a run on an occupied slot replaces what was there, so the overlay pointer is not used
    // again after this call.
    EXPECT_EQ(run.AddOverlayAt(2, new CVekfile, false), 2);

    auto* trail = new CAuditTrail;
    run.SetAuditTrail(trail);
    run.SetAuditTrail(trail);
    EXPECT_EQ(run.m_pAuditTrail, trail);

    // The count arrives as a low and a high 32-bit half: 5 and 1 make 4294967296 + 5. The expected
    // value shifts 1LL, since shifting a 32-bit int by 32 is undefined.
    run.SetReadingCount(5, 1);
    EXPECT_EQ(run.GetReadingCount(), (1LL << 32) + 5);
    // Flags are bit numbers in a 32-bit word, so 31 is the highest. Number 32 is ignored and does
    // not wrap round to bit 0.
    run.SetRunFlag(32, true);
    EXPECT_EQ(run.m_dwRunFlags, 0u);
}

TEST(ProbePositions, OffsetsFromTheMapPositionsAndTheLineSpeed)
{
    MappedRun mapped(3);
    CVekfile& run = mapped.run;
    for (double x : {100.0, 0.0, 300.0}) {
        CProbeMapEntry entry;
        entry.SetX(CMillimeters(x, kLengthMillimeters));
        mapped.product->AddProbeMapEntry(entry);
    }
    // Positions are turned into offsets when the product has this mode set. At 10 mm/s, 100 mm
    // take 10 s and 300 mm take 30 s, so the offsets are 10000 and 30000 ms.
    mapped.product->SetProbeAlignmentMode(1);
    run.GetProcessFile()->GetRecipe()->GetLineSpeed().SetFirstSpeed(0.01);   // 10 mm/s
    run.ApplyProbePositions();
    EXPECT_EQ(run.GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), 10000);
    EXPECT_EQ(run.GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 0);
    EXPECT_EQ(run.GetProbeResult(2)->GetAlignmentOffset().GetMilliseconds(), 30000);

    // Without the product asking for positions nothing is aligned.
    MappedRun plain(1);
    CProbeMapEntry entry;
    entry.SetX(CMillimeters(500.0, kLengthMillimeters));
    plain.product->AddProbeMapEntry(entry);
    // A value no position would yield here: 500 mm could not give 1234 by chance, so finding it
    // unchanged shows that the offset was not touched.
    plain.run.GetProbeResult(0)->SetAlignmentOffset(CMilliseconds(1234));
    plain.run.ApplyProbePositions();
    EXPECT_EQ(plain.run.GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), 1234);
}

TEST(RunTexts, AccessorsWithARule)
{
    struct Case {
        int loggerType;
        unsigned short error;
        int expected;
    };
    // Whether an error is reported depends on the logger type: type 10 passes code 5 on, type 13
    // reports 0 for the same code, and type 15 suppresses 72 but passes 70.
    const Case cases[] = {{10, 5, 5}, {15, 72, 0}, {15, 70, 70}, {13, 5, 0}};
    for (const Case& c : cases) {
        CVekfile run;
        run.m_nLoggerType = c.loggerType;
        run.m_wLastError = c.error;
        EXPECT_EQ(run.GetLoggerErrorCode(), c.expected);
    }

    CVekfile run;
    // The two zooms differ in their first value alone, so a search that compared less than the
    // whole zoom could stop at index 0.
    const CZoom first(CMilliseconds(0), CMilliseconds(1000), 0.0, 10.0);
    const CZoom second(CMilliseconds(500), CMilliseconds(1000), 0.0, 10.0);
    run.AddSavedZoom(first);
    run.AddSavedZoom(second);
    EXPECT_EQ(run.FindSavedZoom(&second), 1);
    EXPECT_EQ(run.FindSavedZoom(nullptr), -1);
    EXPECT_FALSE(run.HasStartDateTime());

    // Corrections numbered from 1 follow a run whose probes start at 5.
    run.AddProbeResult(MakeProbe(5));
    auto* correction = new CMeasurementCorrection;
    CMeasurementCorrectionProbes set;
    set.AddProbe(1);
    set.AddProbe(2);
    correction->AddCorrectionProbes(&set);
    run.m_pLoggerMeasurementOffsets = correction;
    // The shift is taken from the run's first probe number: 5 - 1 = 4, so 1 and 2 become 5 and 6.
    // Number 6 stays in the correction although the run has no such probe.
    EXPECT_EQ(run.MatchCorrectionProbeNumbers(nullptr), 1);
    EXPECT_EQ(correction->GetCorrectionProbes(0)->GetProbe(0), 5u);
    EXPECT_EQ(correction->GetCorrectionProbes(0)->GetProbe(1), 6u);
    EXPECT_EQ(run.GetCorrectionsText(1, false), CString("5"));
    EXPECT_EQ(run.GetCorrectionsText(0, false), CString());
}

TEST(ProbeNumbers, RemovingAProbeKeepsAlarmSelectionsOnTheirProbes)
{
    MappedRun mapped(4);
    auto* parameters = new CAnalysisParameters;
    auto* alarm = new CAlarmParameters;
    alarm->SetProbesFromMask(0b1011, 4);   // probes 0, 1 and 3
    parameters->AddAlarmParameters(alarm);
    mapped.run.GetProcessFile()->GetRecipe()->AddAnalysisParameters(parameters);
    // The argument is a probe index. Index 1 leaves the selection and everything above it moves
    // down by one, so 0, 1, 3 becomes 0, 2.
    mapped.run.RemoveProbeFromAlarmSelections(1);
    EXPECT_EQ(alarm->GetProbes()->GetProbes(), (std::vector<int>{0, 2}));
}

TEST(ProbeNumbers, LabelsComeFromTheProbeMapByNumber)
{
    MappedRun mapped(2);
    for (const char* label : {"front", "back"}) {
        CProbeMapEntry entry;
        // The number is taken from the count before the entry is added, which gives 1 for the
        // first label and 2 for the second. The labels are matched to the probes by these numbers.
        entry.SetProbeNumber(mapped.product->GetProbeMapEntryCount() + 1);
        entry.SetLabel(CString(label));
        mapped.product->AddProbeMapEntry(entry);
    }
    mapped.run.CopyLabelsFromProbeMap();
    EXPECT_EQ(mapped.run.GetProbeLabel(0), CString("front"));
    EXPECT_EQ(mapped.run.GetProbeLabel(1), CString("back"));
    EXPECT_EQ(mapped.run.m_bShowBaseRun, 1);
    EXPECT_EQ(mapped.run.ProbeMapLacksLabels(), 0);
}

TEST(CurveScaling, ACurveAtTwiceTheRunsSpeedIsStretchedTwofold)
{
    CVekfile curve;
    curve.AddProbeResult(MakeProbe(1, 0, 2, 10));
    // The scaling works on the probe copies held in the overlay parameters, so these must exist
    // and hold a probe before it is called.
    curve.m_pOverlayParameters = new CVekfileOverlayParameters;
    CProbeResult copy(*curve.GetProbeResult(0));
    copy.SetStartTime(CMilliseconds(1000));
    copy.SetAlignmentOffset(CMilliseconds(340));
    curve.m_pOverlayParameters->AddProbeResult(copy);

    // Equal speeds are a success with nothing to stretch, and the copy keeps its 10 samples.
    ASSERT_TRUE(CVekfile::ScaleCurveToLineSpeed(&curve, 1.0, 1.0));
    EXPECT_EQ(curve.m_pOverlayParameters->GetProbeResult(0)->GetSampleCount(), 10);

    ASSERT_TRUE(CVekfile::ScaleCurveToLineSpeed(&curve, 2.0, 1.0));
    const CProbeResult* scaled = curve.m_pOverlayParameters->GetProbeResult(0);
    // The factor is 2.0 / 1.0 = 2, so the start goes from 1000 to 2000 ms. The offset would be 340
    // * 2 = 680 and comes out rounded as 700.
    EXPECT_EQ(scaled->GetStartTime().GetMilliseconds(), 2000);
    EXPECT_EQ(scaled->GetAlignmentOffset().GetMilliseconds(), 700);
    // The interval stays at 1000 ms and the curve is sampled anew: 10 samples span 9 s, stretched
    // to 18 s, which takes 19 samples with both ends counted.
    EXPECT_EQ(scaled->GetSegmentInterval(0).GetMilliseconds(), 1000);
    EXPECT_EQ(scaled->GetSampleCount(), 19);
}

TEST(ExtraProbes, BuiltInSensorsShownOnceAfterTheOrdinaryProbes)
{
    CVekfile run;
    for (int n = 1; n <= 3; ++n)
        run.AddProbeResult(MakeProbe(n));
    // A start time other than 0 on the first probe shows where a shown sensor gets its own: it
    // takes over the 500 ms.
    run.GetProbeResult(0)->SetStartTime(CMilliseconds(500));
    run.m_aExtraProbeResults.push_back(MakeProbe(40, 0, 7));
    run.m_aExtraProbeResults.push_back(MakeProbe(41, 5, 17));
    // Collects number and type of the probes in index order, so one comparison covers position,
    // numbering and kind together.
    auto numbersAndTypes = [&] {
        std::vector<std::pair<int, int>> seen;
        for (int i = 0; i < run.GetProbeCount(); ++i)
            seen.emplace_back(run.GetProbeResult(i)->GetProbeNumber(), run.GetProbeResult(i)->GetProbeType());
        return seen;
    };
    using Seen = std::vector<std::pair<int, int>>;

    run.ToggleExtraProbe(true, 7);
    run.ToggleExtraProbe(true, 7);   // already shown: inserted once
    EXPECT_EQ(numbersAndTypes(), (Seen{{1, 2}, {2, 2}, {3, 2}, {4, 7}}));
    EXPECT_EQ(run.GetProbeResult(3)->GetStartTime().GetMilliseconds(), 500);
    EXPECT_EQ(run.m_bShowExtraProbe7, 1);

    // A shown sensor loses its own number, here 41, and continues the numbering of the probes
    // before it: 5 after the type-7 sensor, then 4 once that one is hidden.
    run.ToggleExtraProbe(true, 17);   // after the shown type-7 sensor
    EXPECT_EQ(numbersAndTypes(), (Seen{{1, 2}, {2, 2}, {3, 2}, {4, 7}, {5, 17}}));

    run.ToggleExtraProbe(false, 7);   // the probes after it move down
    EXPECT_EQ(numbersAndTypes(), (Seen{{1, 2}, {2, 2}, {3, 2}, {4, 17}}));
    EXPECT_EQ(run.m_bShowExtraProbe7, 0);
    EXPECT_EQ(run.m_aExtraProbeResults.size(), 2u);   // the extra list keeps its own

    // With no ordinary probe in the run there is nothing to place the sensor after, so the request
    // has no effect.
    CVekfile empty;
    empty.m_aExtraProbeResults.push_back(MakeProbe(40, 0, 7));
    empty.ToggleExtraProbe(true, 7);
    EXPECT_EQ(empty.GetProbeCount(), 0);
}

TEST(ExtraProbes, AMultiLoggerSetSwitchesEveryLogger)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1));
    run.m_aExtraProbeResults.push_back(MakeProbe(40, 0, 7));
    auto* other = new CVekfile;
    other->AddProbeResult(MakeProbe(2));
    other->m_aExtraProbeResults.push_back(MakeProbe(41, 0, 7));
    ASSERT_GE(run.AddOverlay(other), 0);
    run.m_bMultiLogger = 1;
    other->m_bMultiLogger = 1;
    // One call on the base run reaches the member as well. Each logger continues its own
    // numbering, so the member's sensor becomes 3 after its probe 2.
    run.ToggleExtraProbe(true, 7);
    EXPECT_EQ(run.GetProbeCount(), 2);
    EXPECT_EQ(other->GetProbeCount(), 2);
    EXPECT_EQ(other->GetProbeResult(1)->GetProbeNumber(), 3);
    // The multi-logger flags must come out of the call as they went in, or the runs would no
    // longer be treated as one set.
    EXPECT_EQ(run.m_bMultiLogger, 1);
    EXPECT_EQ(other->m_bMultiLogger, 1);
}

TEST(ProbeMap, ProbesTakeStateAndLabelFromTheMap)
{
    MappedRun mapped(3);
    CVekfile& run = mapped.run;
    for (const char* label : {"Top", "Middle"}) {
        CProbeMapEntry entry;
        entry.SetLabel(label);
        mapped.product->AddProbeMapEntry(entry);
    }
    // Clearing bit 0 of the entry's interval mask is what marks its probe as disabled. The map has
    // two entries for three probes, so the third shows what happens without one.
    mapped.product->GetProbeMapEntry(1)->SetIntervalMaskBit(0, 0);
    run.GetProbeResult(2)->SetLabel("Kept");

    run.SetProcessFile(run.GetProcessFile(), false);   // no refresh: nothing taken
    EXPECT_EQ(run.GetProbeResult(0)->GetLabel(), CString());
    EXPECT_EQ(run.GetProbeResult(1)->IsEnabled(), 1);

    // The file passed is the one already held, so the run must not delete it on the way. The true
    // argument makes the probes take state and label from the map.
    run.SetProcessFile(run.GetProcessFile(), true);
    EXPECT_EQ(run.GetProbeResult(0)->GetLabel(), CString("Top"));
    EXPECT_EQ(run.GetProbeResult(1)->GetLabel(), CString("Middle"));
    EXPECT_EQ(run.GetProbeResult(0)->IsEnabled(), 1);
    EXPECT_EQ(run.GetProbeResult(1)->IsEnabled(), 0);
    EXPECT_EQ(run.GetProbeResult(2)->GetLabel(), CString("Kept"));   // no entry of its own

    MappedRun states(3);
    for (int i = 0; i < 2; ++i)
        states.product->AddProbeMapEntry(CProbeMapEntry());
    states.product->GetProbeMapEntry(0)->SetIntervalMaskBit(0, 0);
    states.run.GetProbeResult(2)->SetEnabled(0);
    states.run.GetProbeResult(1)->SetLabel("Own");
    // Unlike the refresh above, this takes over the enabled state alone. Probe 1 keeps its label
    // although its map entry has none, and probe 2 without an entry stays disabled.
    states.run.EnableProbesFromProbeMap();
    EXPECT_EQ(states.run.GetProbeResult(0)->IsEnabled(), 0);
    EXPECT_EQ(states.run.GetProbeResult(1)->IsEnabled(), 1);
    EXPECT_EQ(states.run.GetProbeResult(1)->GetLabel(), CString("Own"));   // labels stay
    EXPECT_EQ(states.run.GetProbeResult(2)->IsEnabled(), 0);
}

TEST(RunAttributes, AnOverlayLaidAtASlotIsAdoptedLikeAnAppendedOne)
{
    for (bool recalculate : {false, true}) {
        SCOPED_TRACE(recalculate);
        MappedRun mapped(2);
        auto* overlay = new CVekfile;
        overlay->AddProbeResult(MakeProbe(1));
        auto* own = new CProcessFile;
        own->SetRecipe(new CRecipe, 1);
        overlay->SetProcessFile(own);
        overlay->AddMemo(CMemo());
        // A marker status that shows whether the overlay was calculated: it stays at 9 without
        // recalculation and becomes 2 with it.
        overlay->m_nRunStatus = 9;
        ASSERT_EQ(mapped.run.AddOverlayAt(1, overlay, recalculate), 1);
        // The overlay gives up its own process file for that of the run and loses its memos, so
        // the pointer to the old file is not used after the call.
        EXPECT_EQ(overlay->GetProcessFile(), mapped.run.GetProcessFile());
        EXPECT_TRUE(overlay->IsOverlay());
        EXPECT_EQ(overlay->GetMemoCount(), 0);
        ASSERT_NE(overlay->m_pOverlayParameters, nullptr);   // its own set-up kept
        EXPECT_EQ(overlay->m_nRunStatus, recalculate ? 2 : 9);
    }
}

TEST(ProbePositions, AnOlderWaveSolderRunTakesThemOnItsFirstCalculation)
{
    struct Case {
        int runType;
        bool flag;
        long long offset0;
    };
    // The positions are applied when the run type is 2 and flag 1 is set: 100 mm at 10 mm/s give
    // 10000 ms. If either is missing, the 1234 set beforehand remains.
    const Case cases[] = {{2, true, 10000}, {2, false, 1234}, {0, true, 1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runType << " " << c.flag);
        MappedRun mapped(2);
        for (double x : {100.0, 0.0}) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(x, kLengthMillimeters));
            mapped.product->AddProbeMapEntry(entry);
        }
        mapped.product->SetProbeAlignmentMode(1);
        mapped.run.GetProcessFile()->GetRecipe()->GetLineSpeed().SetFirstSpeed(0.01);
        mapped.run.GetProbeResult(0)->SetAlignmentOffset(CMilliseconds(1234));
        mapped.run.m_nRunType = c.runType;
        mapped.run.SetRunFlag(1, c.flag);
        mapped.run.CalculateRun(false, false, 99);
        EXPECT_EQ(mapped.run.GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), c.offset0);
        // The flag is used up when the positions are applied, so a later calculation does not
        // overwrite offsets changed since. For a run of another type it stays set.
        EXPECT_EQ(mapped.run.IsRunFlagSet(1), c.flag && c.runType != 2);
    }
}

TEST(ProbeNumbers, CorrectionsCoverEveryNumberUpToTheLastProbe)
{
    CVekfile run;
    for (int n : {1, 2, 5})
        run.AddProbeResult(MakeProbe(n));
    // The list starts with a stray 7 to show that the numbers are appended and the caller's
    // content is kept.
    std::vector<int> numbers{7};
    EXPECT_TRUE(run.GetProbeNumberList(numbers, false, false));
    EXPECT_EQ(numbers, (std::vector<int>{7, 1, 2, 5}));

    run.FillCorrectionGaps();   // no corrections: nothing to do
    auto* calibration = new CMeasurementCorrection;
    CMeasurementCorrectionProbes set;
    set.AddProbe(1);
    set.AddProbe(2);
    set.AddProbe(5);
    calibration->AddCorrectionProbes(&set);
    run.m_pProbeCalibrationOffsets = calibration;
    // A copy of its own, so that the run does not hold one object under two pointers and each
    // correction is filled separately.
    run.m_pLoggerMeasurementOffsets = new CMeasurementCorrection(*calibration);
    run.FillCorrectionGaps();
    run.NormaliseCorrections();
    for (const CMeasurementCorrection* correction : {run.m_pProbeCalibrationOffsets, run.m_pLoggerMeasurementOffsets}) {
        int index = -1;
        // The gaps at 3 and 4 must now be covered although the run has no such probes. The filling
        // ends at the highest probe number, 5, so 6 is not found.
        for (unsigned n = 1; n <= 5; ++n)
            EXPECT_TRUE(correction->FindCorrectionProbesForProbe(n, index)) << n;
        EXPECT_FALSE(correction->FindCorrectionProbesForProbe(6, index));
        EXPECT_EQ(correction->GetCorrectionProbesCount(), 3);
    }
}

TEST(RunQueries, PairedValuesPacketsAndZoneCalculations)
{
    CVekfile run;
    run.AddProbeResult(MakeProbe(1));      // 21, 31, 41, 51
    run.AddProbeResult(MakeProbe(2, 3));   // humidity paired with probe 1
    run.AddProbeResult(MakeProbe(3));      // 23, 33, 43, 53
    double value = 0.0, reference = 0.0;
    // Index 1 is the humidity probe and its partner is probe 1. At one sample per second, 2000 ms
    // is sample 2, which is 41 there and 43 on probe 3.
    ASSERT_TRUE(run.GetPairedValueAtTime(1, CMilliseconds(2000), value, reference));
    EXPECT_EQ(value, 41.0);
    EXPECT_EQ(reference, DBL_MAX);   // no reference probe named
    run.m_nReferenceProbe = 3;
    ASSERT_TRUE(run.GetPairedValueAtTime(1, CMilliseconds(2000), value, reference));
    EXPECT_EQ(reference, 43.0);
    // A reference probe that is named but missing makes the call fail, unlike no reference at all,
    // which succeeds with DBL_MAX as the marker.
    run.m_nReferenceProbe = 9;
    EXPECT_FALSE(run.GetPairedValueAtTime(1, CMilliseconds(2000), value, reference));
    EXPECT_FALSE(run.GetPairedValueAtTime(2, CMilliseconds(2000), value, reference));   // not humidity

    const struct {
        std::vector<double> readings;
        double value;
        bool equal;
    } packets[] = {{{}, 0.0, false}, {{5.0, 5.0, 5.0}, 5.0, true}, {{5.0, 5.0, 6.0}, 5.0, false}, {{5.0}, 6.0, false}};
    // An empty packet never counts as equal, not even to 0. One differing reading anywhere is
    // enough for false, here the last of three.
    for (const auto& c : packets) {
        CPacketData packet;
        for (double r : c.readings)
            packet.AddReading(r);
        EXPECT_EQ(CVekfile::ReadingsEqual(packet, c.value), c.equal) << c.readings.size();
    }

    MappedRun mapped(1);
    EXPECT_EQ(mapped.run.GetZoneCalculation(4, 0), nullptr);
    EXPECT_EQ(run.GetZoneCalculation(4, 0), nullptr);   // no recipe
}

TEST(RunTimes, ASetSolarWindowMovesWithTheTimedItems)
{
    struct Case {
        long long start, end;
        bool withAnalyses;
        long long movedStart, movedEnd;
    };
    // The shift is subtracted: 10000 - 3000 = 7000. A window whose start is 0 is left alone
    // entirely, so its end does not move either.
    const Case cases[] = {
        {10000, 20000, true, 7000, 17000},
        {10000, 20000, false, 10000, 20000},
        {0, 20000, true, 0, 20000},   // not both set: the whole run, left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.withAnalyses);
        MappedRun mapped(1);
        auto* solar = new CSolarAnalysisParameters;
        solar->StartTime = CMilliseconds(c.start);
        solar->EndTime = CMilliseconds(c.end);
        mapped.run.GetProcessFile()->GetRecipe()->AddAnalysisParameters(solar);
        // The result is true even in the cases where the solar window stays where it was, so it
        // does not tell whether anything moved.
        EXPECT_TRUE(mapped.run.ShiftTimedItems(CMilliseconds(3000), c.withAnalyses));
        EXPECT_EQ(solar->StartTime.GetMilliseconds(), c.movedStart);
        EXPECT_EQ(solar->EndTime.GetMilliseconds(), c.movedEnd);
    }
}

TEST(RunTimes, FurnaceSurveySetPointsMoveWithTheTimedItems)
{
    MappedRun mapped(1);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetStartTime(CMilliseconds(10000));
    point.SetEndTime(CMilliseconds(20000));
    survey->AddSetPoint(point);
    mapped.run.GetProcessFile()->GetRecipe()->AddAnalysisParameters(survey);
    // Set points move whether or not analyses are asked for.
    EXPECT_TRUE(mapped.run.ShiftTimedItems(CMilliseconds(3000), false));
    const CFurnaceSurveyAnalysisSetPoint* moved = survey->GetSetPoint(0);
    EXPECT_EQ(moved->GetStartTime().GetMilliseconds(), 7000);
    EXPECT_EQ(moved->GetEndTime().GetMilliseconds(), 17000);
    // The second pair of times was never set and starts at 0. It is shifted like the first, and
    // the result may go below zero.
    EXPECT_EQ(moved->GetSecondStartTime().GetMilliseconds(), -3000);
    EXPECT_EQ(moved->GetSecondEndTime().GetMilliseconds(), -3000);
    // An approach start never calculated keeps its marker.
    EXPECT_EQ(moved->GetApproachStart().GetMilliseconds(), CFurnaceSurveyAnalysisSetPoint::kApproachNotCalculated);
}

TEST(RunQueries, EarliestCrossingAndOverlayLineSpeeds)
{
    MappedRun mapped(3);   // probe n: 20 + n, 30 + n, 40 + n, ... each second
    CVekfile& run = mapped.run;
    // Between samples, 35 is crossed at 1.4 s by probe 1, 1.3 s by probe 2 and 1.2 s by probe 3.
    // The third would win, so giving it a sensor type that is skipped affects the result.
    run.GetProbeResult(2)->SetProbeType(7);   // built-in sensor: never counts
    run.GetProbeResult(1)->SetAlignmentOffset(CMilliseconds(1500));
    CMilliseconds time(99);
    ASSERT_TRUE(run.GetEarliestTimeAtTemperature(35.0, time, true, false));
    const long long plain = time.GetMilliseconds();
    EXPECT_GT(plain, 0);
    ASSERT_TRUE(run.GetEarliestTimeAtTemperature(35.0, time, true, true));
    EXPECT_EQ(time.GetMilliseconds(), plain);   // the product does not align
    mapped.product->SetProbeAlignmentMode(1);
    // With alignment on, probe 2 counts at about 1.3 s less its 1.5 s offset, which lies before
    // zero and before every crossing without offsets.
    ASSERT_TRUE(run.GetEarliestTimeAtTemperature(35.0, time, true, true));
    EXPECT_LT(time.GetMilliseconds(), plain);   // probe 2 less its offset wins
    // After 30 samples the probes end a little above 310, so 500 is never reached. The time is
    // then reset to 0 and does not keep the last result.
    EXPECT_FALSE(run.GetEarliestTimeAtTemperature(500.0, time, true, false));
    EXPECT_EQ(time.GetMilliseconds(), 0);

    auto* overlay = new CVekfile;
    overlay->AddProbeResult(MakeProbe(1));
    auto* own = new CProcessFile;
    own->SetRecipe(new CRecipe, 1);
    own->m_pRecipe->GetLineSpeed().SetFirstSpeed(0.02);
    overlay->SetProcessFile(own);
    run.GetProcessFile()->GetRecipe()->GetLineSpeed().SetFirstSpeed(0.01);
    // The overlay's speed is set before it is added, since an adopted overlay is switched to the
    // run's process file and its own speed has to be recorded by then.
    ASSERT_GE(run.AddOverlay(overlay), 0);
    EXPECT_FALSE(run.HasOverlayLineSpeedChange());   // overlays not at their own speed
    run.m_nOverlayMode = 1;
    EXPECT_TRUE(run.HasOverlayLineSpeedChange());
    // A hidden overlay does not count, so with the single overlay hidden there is no speed change
    // left to report.
    run.SetOverlayVisible(0, 0);
    EXPECT_FALSE(run.HasOverlayLineSpeedChange());
}

TEST(RunQueries, FirstAndLastEnabledProbesOverTheLoggersOfASet)
{
    CVekfile run;
    for (int n = 1; n <= 2; ++n)
        run.AddProbeResult(MakeProbe(n));
    auto* second = new CVekfile;
    for (int n = 3; n <= 4; ++n)
        second->AddProbeResult(MakeProbe(n));
    auto* third = new CVekfile;
    third->AddProbeResult(MakeProbe(5));
    ASSERT_GE(run.AddOverlay(second), 0);
    ASSERT_GE(run.AddOverlay(third), 0);
    third->GetProbeResult(0)->SetEnabled(0);
    // The outputs are probe numbers with the run each belongs to: -1 for the base run, otherwise
    // the overlay slot. The 9s are not valid answers here, so an output left unset would show.
    int first = 0, firstRun = 9, last = 0, lastRun = 9;
    EXPECT_TRUE(run.GetFirstAndLastEnabledProbesAllRuns(first, firstRun, last, lastRun));
    EXPECT_EQ((std::vector<int>{first, firstRun, last, lastRun}), (std::vector<int>{1, -1, 2, -1}));   // no set

    run.m_bMultiLogger = second->m_bMultiLogger = third->m_bMultiLogger = 1;
    EXPECT_TRUE(run.GetFirstAndLastEnabledProbesAllRuns(first, firstRun, last, lastRun));
    // As a set, the search runs on into the overlays. Probe 5 in slot 1 is disabled, so the last
    // one is probe 4 in slot 0.
    EXPECT_EQ((std::vector<int>{first, firstRun, last, lastRun}), (std::vector<int>{1, -1, 4, 0}));
    // With the base run hidden its probes are passed over, and the first enabled one is probe 3 in
    // slot 0.
    run.m_bShowBaseRun = 0;
    EXPECT_TRUE(run.GetFirstAndLastEnabledProbesAllRuns(first, firstRun, last, lastRun));
    EXPECT_EQ((std::vector<int>{first, firstRun}), (std::vector<int>{3, 0}));
}

TEST(RunQueries, UniformIntervalsOverTheOverlays)
{
    struct Case {
        const char* name;
        long long overlayInterval;
        bool visible;
        bool withOverlays, visibleOnly, uniform;
    };
    const Case cases[] = {
        {"same interval", 1000, true, true, false, true},
        {"other interval", 2000, true, true, false, false},
        {"other interval, run only", 2000, true, false, false, true},
        {"other interval, hidden and skipped", 2000, false, true, true, true},
        {"other interval, hidden but counted", 2000, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile run;
        run.AddProbeResult(MakeProbe(1));
        auto* overlay = new CVekfile;
        // The base probe has the default interval, which the first case shows to be the same as
        // 1000 ms; 2000 makes the overlay differ.
        overlay->AddProbeResult(MakeProbe(1, 0, 2, 4, c.overlayInterval));
        ASSERT_GE(run.AddOverlay(overlay), 0);
        run.SetOverlayVisible(0, c.visible ? 1 : 0);
        EXPECT_EQ(run.HasUniformSampleIntervalAllRuns(c.withOverlays, c.visibleOnly), c.uniform);
    }
}

TEST(RunTexts, AccessorsOfTheProcessFileAndTheLists)
{
    MappedRun mapped(1);
    EXPECT_EQ(mapped.run.GetOven(), mapped.oven);
    EXPECT_EQ(mapped.run.GetProduct(), mapped.product);
    EXPECT_EQ(mapped.run.GetRecipe(), mapped.run.GetProcessFile()->GetRecipe());
    // A run without a process file answers these accessors with null, so callers can ask without
    // checking for the file first. Indexes outside an empty list, negative ones included, give
    // null as well.
    CVekfile bare;
    EXPECT_EQ(bare.GetOven(), nullptr);
    EXPECT_EQ(bare.GetProduct(), nullptr);
    EXPECT_EQ(bare.GetRecipe(), nullptr);
    EXPECT_EQ(bare.GetAlert(0), nullptr);
    EXPECT_EQ(bare.GetAlert(-1), nullptr);
    EXPECT_EQ(bare.GetDerivedProbeParameters(0), nullptr);
    EXPECT_EQ(bare.GetLoggerMeasurementOffsets(), nullptr);
    bare.AddSourceFile("a.vek");
    EXPECT_EQ(bare.GetSourceFileCount(), 1);
    bare.m_bTelemetry = 1;
    EXPECT_EQ(bare.IsTelemetryRun(), 1);
    EXPECT_EQ(bare.IsRealTimeViewFixed(), 0);
}

}  // namespace vekfile_probe_operations_test

// A run calculated again finds its probes' caches filled and wakes no
// thread for them; a probe whose readings or segments changed since is
// filled again, on the pool's threads, before the parts read it side by side.
TEST(VekfileProbeCaches, PrepareFillsOnlyWhatAnEditLeftEmpty)
{
    using vekfile_test::MakeProbe;
    // Each edit is a way in which a probe's readings or segments can change after its caches were
    // filled, and each must mark that one probe as unprepared.
    struct SEdit
    {
        const char* name;
        std::function<void(CProbeResult&)> edit;
    };
    const double more[] = {5, 6, 7};
    const SEdit edits[] = {
        {"new readings",
         [](CProbeResult& p) {
             const double values[] = {1, kSampleNoReading, 3};
             // The middle value is the marker for a missing reading, so the caches are also filled
             // from data with a hole in it.
             p.SetData(values, 3, CMilliseconds(1000), 0);
         }},
        {"a segment appended", [&more](CProbeResult& p) { p.AppendSegment(more, CMilliseconds(250), CMilliseconds(60000), 3); }},
        {"a segment moved",
         [](CProbeResult& p) {
             CSampleInterval s = *p.GetSampleIntervalSegment(0);
             s.SetStartTime(CMilliseconds(5000));
             p.SetSegment(0, s);
         }},
        {"written through the run", [](CProbeResult& p) { p.InvalidateCache(); }},
    };
    // One thread and four must give the same result, so the filling may not depend on how the work
    // is spread.
    for (const int threads : {1, 4}) {
        CWorkerPool::SetThreadLimit(threads);
        for (const SEdit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " on " + std::to_string(threads) + " threads");
            // A new run for every edit keeps the edits from adding up, and its caches start out
            // empty.
            std::unique_ptr<CVekfile> run(new CVekfile(0));
            run->AddProbeResult(MakeProbe(1));
            run->AddProbeResult(MakeProbe(2));
            run->AddProbeResult(MakeProbe(3, 0, 2, 0));   // no readings
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(run->GetProbeResult(i)->AreCachesPrepared());
            run->PrepareProbeCaches();
            // The probe without readings must count as prepared too. If it did not, every later
            // call would find work left and wake the pool for nothing.
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(run->GetProbeResult(i)->AreCachesPrepared()) << i;
            edit.edit(*run->GetProbeResult(1));
            // The edit touches the middle probe alone; its neighbour must keep its caches, or a
            // repeated calculation would fill everything again.
            EXPECT_TRUE(run->GetProbeResult(0)->AreCachesPrepared());
            EXPECT_FALSE(run->GetProbeResult(1)->AreCachesPrepared());
            run->PrepareProbeCaches();
            EXPECT_TRUE(run->GetProbeResult(1)->AreCachesPrepared());
        }
    }
    // The limit belongs to the pool and not to this test, so it would otherwise stay at 4 for
    // whatever runs next in the process.
    CWorkerPool::SetThreadLimit(0);
}
