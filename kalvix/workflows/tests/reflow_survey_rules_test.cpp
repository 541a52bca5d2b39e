// The reflow baseline survey's rules: the order of the wizard's pages, the
// survey's logger set-up, the envelope's size and the stepping of widths and
// band traces.
#include "kalvix/workflows/reflow_survey_rules.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <gtest/gtest.h>

namespace reflow_survey_rules_test {
namespace {

TEST(ReflowSurveyWizardSequence, LoggerStepsAndTheCorrectionPageFollowTheirSwitches)
{
    struct Case {
        bool skip;
        bool corrections;
        std::vector<int> afterConnect;
        std::vector<int> afterDownload;
    };
    // Each switch changes one link only. skip replaces the identify page after connecting with the
    // download information page, and corrections puts the corrections page between the download
    // and the bands.
    const Case cases[] = {
        {false, false, {kReflowSurveyPageIdentify}, {kReflowSurveyPageBands}},
        {true, false, {kReflowSurveyPageInformDownload}, {kReflowSurveyPageBands}},
        {false, true, {kReflowSurveyPageIdentify}, {kReflowSurveyPageCorrections}},
    };
    for (const Case& c : cases) {
        const SOperatorModeSequence sequence = ReflowSurveyWizardSequence(false, c.skip, c.corrections);
        // A page may have more than one successor. The vectors are compared in order, so the
        // new-survey branch has to stay before the branch that goes straight to the bands.
        EXPECT_EQ(sequence.SuccessorsOf(kReflowSurveyPageNewOrExisting),
                  (std::vector<int>{kReflowSurveyPageOvenRecipe, kReflowSurveyPageBands}));
        EXPECT_EQ(sequence.SuccessorsOf(kReflowSurveyPageOvenRecipe),
                  (std::vector<int>{kReflowSurveyPageOvenSetup, kReflowSurveyPageStabilise}));
        EXPECT_EQ(sequence.SuccessorsOf(kReflowSurveyPageConnect), c.afterConnect) << c.skip;
        EXPECT_EQ(sequence.SuccessorsOf(kReflowSurveyPageDownload), c.afterDownload) << c.corrections;
        EXPECT_EQ(sequence.SuccessorsOf(kReflowSurveyPageTolerance), std::vector<int>{kReflowSurveyPageSave});
        EXPECT_TRUE(sequence.SuccessorsOf(kReflowSurveyPageSave).empty());
    }
    // Editing gives a sequence of one page, numbered 1, with nothing after it. The corrections
    // switch is on here and still adds no page.
    const SOperatorModeSequence editing = ReflowSurveyWizardSequence(true, false, true);
    ASSERT_EQ(editing.next.size(), 1u);
    EXPECT_TRUE(editing.SuccessorsOf(1).empty());
}

TEST(ReflowSurveyRules, EnvelopePointsIntervalsAndDefaultBands)
{
    // The count is held to 50 to 150: 40 becomes 50, 100 passes unchanged and 400 becomes 150.
    for (const auto& [samples, points] : std::vector<std::pair<int, int>>{{40, 50}, {100, 100}, {400, 150}})
        EXPECT_EQ(SurveyEnvelopePointCount(samples), points) << samples;
    // Intervals are in milliseconds and held to 50 to 3000000: 20 is raised, 2000 is kept and
    // 4000000 is cut.
    for (const auto& [asked, programmed] :
         std::vector<std::pair<long long, long long>>{{20, 50}, {2000, 2000}, {4000000, 3000000}})
        EXPECT_EQ(ClampSurveySampleInterval(asked), programmed) << asked;
    EXPECT_EQ(SurveyDefaultInnerBand(false), 3.0);
    EXPECT_EQ(SurveyDefaultInnerBand(true), 2.8);
    // The baseline-survey wizard programs its own count, the operator wizard
    // the template's probes (6 without a template); never above the logger's.
    EXPECT_EQ(SurveyProbesUsed(false, false, 0, 6, 4), 4);
    // The first argument picks the operator wizard and the second says whether it has a template.
    // The template's 3 probes win over the count of 6 in the first of these calls; without a
    // template the count of 2 is ignored in favour of 6.
    EXPECT_EQ(SurveyProbesUsed(true, true, 3, 6, 8), 3);
    EXPECT_EQ(SurveyProbesUsed(true, false, 0, 2, 8), 6);
}

// Builds the state before set-up: the given number of default probes and one set of trigger
// definitions holding the given number of default quantities. The tests vary both numbers to see
// what the set-up adds, keeps or drops.
CResetParameters LoggerParameters(int probes, int quantities)
{
    CResetParameters parameters;
    for (int i = 0; i < probes; ++i)
        parameters.GetProbeProfile()->AddProbe(CProbe());
    CTriggerDefinitions definitions;
    for (int i = 0; i < quantities; ++i)
        definitions.AddTriggerQuantity(CTriggerQuantity());
    parameters.GetTriggerProfile()->AddTriggerDefinitions(definitions);
    return parameters;
}

TEST(ReflowSurveySetup, A21SeriesLoggerGetsItsProbesOnePeriodEachAndOneTrigger)
{
    struct Case {
        int type;
        int listed;
        int expectedProbes;
    };
    // Both cases list four probes and ask for six. Type 16 stays at four, so fewer are used than
    // asked for; type 19 is extended from four to 64.
    for (const Case& c : {Case{16, 4, 4}, Case{19, 4, 64}}) {
        CResetParameters parameters = LoggerParameters(c.listed, 3);
        ApplyReflowSurveySetup(parameters, c.type, 6, 2000, true, 183.0);
        const CProbeProfile* probes = parameters.GetProbeProfile();
        ASSERT_EQ(probes->GetProbeCount(), c.expectedProbes) << c.type;
        // Bit 0 of the mask marks a probe as measured in the first interval. For type 19 it is set
        // on probes 0 to 5 and clear on 6 to 63; for type 16 the smaller count wins and all four
        // have it.
        for (int i = 0; i < probes->GetProbeCount(); ++i)
            EXPECT_EQ(probes->GetProbe(i)->IsIntervalMaskBitSet(0) != 0, i < std::min(6, c.expectedProbes))
                << c.type << " probe " << i;
        // Here the sample profile holds one period for each probe, not one shared period. A probe
        // beyond the six in use gets 0 ms: the last entry is 0 for probe 63 of type 19, but 2000
        // for probe 3 of type 16.
        const CProbeSampleIntervals* periods = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_EQ(periods->GetIntervalCount(), c.expectedProbes);
        EXPECT_EQ(periods->GetInterval(0)->GetInterval().GetMilliseconds(), 2000);
        EXPECT_EQ(periods->GetInterval(c.expectedProbes - 1)->GetInterval().GetMilliseconds(),
                  c.expectedProbes > 6 ? 0 : 2000);
        const CTriggerDefinitions* first = parameters.GetTriggerProfile()->GetTriggerDefinitions(0);
        // The parameters came in with three quantities. The set-up leaves one, so nothing from the
        // earlier definitions can act beside the rising trigger at 183.
        ASSERT_EQ(first->GetCount(), 1) << "one quantity kept";
        EXPECT_EQ(first->GetTriggerQuantity(0)->GetTriggerType(), CTriggerQuantity::typeRising);
        EXPECT_EQ(first->GetTriggerQuantity(0)->GetTriggerLevel(), 183.0);
    }
}

TEST(ReflowSurveySetup, AnOlderLoggerGetsOneIntervalAndItsFirstTriggerReplaced)
{
    // The same set-up is run with and without a temperature trigger, because the older logger's
    // first quantity is written in both cases.
    for (const bool trigger : {false, true}) {
        CResetParameters parameters = LoggerParameters(8, 2);
        ApplyReflowSurveySetup(parameters, 8, 6, 500, trigger, 183.0);
        const CProbeProfile* probes = parameters.GetProbeProfile();
        ASSERT_EQ(probes->GetProbeCount(), 8);
        // Probes count from 0, so with six in use probe 5 is the last one switched on and probe 6
        // the first one off. The list itself stays at eight.
        EXPECT_NE(probes->GetProbe(5)->IsIntervalMaskBitSet(0), 0);
        EXPECT_EQ(probes->GetProbe(6)->IsIntervalMaskBitSet(0), 0);
        ASSERT_EQ(parameters.GetSampleProfile()->GetCount(), 1);
        const CProbeSampleIntervals* periods = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
        // Unlike the 21 series, a single period of 500 ms serves the whole logger, whatever its
        // number of probes.
        ASSERT_EQ(periods->GetIntervalCount(), 1);
        EXPECT_EQ(periods->GetInterval(0)->GetInterval().GetMilliseconds(), 500);
        const CTriggerDefinitions* first = parameters.GetTriggerProfile()->GetTriggerDefinitions(0);
        // Both quantities remain, where a 21 series logger keeps one. Only the first is checked
        // for its type: rising with a trigger, button without.
        EXPECT_EQ(first->GetCount(), 2);
        EXPECT_EQ(first->GetTriggerQuantity(0)->GetTriggerType(),
                  trigger ? CTriggerQuantity::typeRising : CTriggerQuantity::typeButton);
    }
}

TEST(ReflowSurveyWidths, AStepIsOneShownDegreeNeverBelowZeroNorAboveTheLimit)
{
    // A full step down from 0.5 would give -0.5 and stops at 0; a step up from 399.5 would give
    // 400.5 and stops at the limit of 400.
    EXPECT_EQ(StepSurveyWidth(0.5, false, false, 400.0), 0.0);
    EXPECT_EQ(StepSurveyWidth(5.0, true, false, 400.0), 6.0);
    // In Fahrenheit the width goes in as shown but comes back in Celsius degrees: 8 plus one step
    // is 9, and 9 times 5/9 is 5. Feeding the result back in without converting it would shrink
    // the width.
    EXPECT_NEAR(StepSurveyWidth(8.0, true, true, 400.0), 5.0, 1e-12);
    EXPECT_EQ(StepSurveyWidth(399.5, true, false, 400.0), 400.0);
    // The band step is a temperature difference, so Fahrenheit needs only the factor 5/9 and no
    // offset of 32.
    EXPECT_NEAR(SurveyBandStep(true), 5.0 / 9.0, 1e-12);
    EXPECT_EQ(SurveyBandStep(false), 1.0);
}

TEST(ReflowSurveyBandTraces, TheBandsNeverCrossEachOther)
{
    const double unset = kUnsetValue;
    // Sample 0: outer 1 above the inner band; sample 1: 3 above; sample 2
    // is not set.
    SSurveyBandTraces traces{{101, 103, unset}, {100, 100, unset}, {50, 50, unset}, {49, 47, unset}};
    // Narrows the outer band by 2, sample by sample. At sample 0 the upper trace would fall from
    // 101 to 99 and is stopped by the inner band at 100; at sample 1 it has room and goes from 103
    // to 101. The unset sample stays unset.
    StepSurveyBandTraces(traces, true, false, 2.0);
    EXPECT_EQ(traces.outerUpper, (std::vector<double>{100, 101, unset}));
    EXPECT_EQ(traces.outerLower, (std::vector<double>{50, 49, unset}));
    // Widens the inner band by 2 against the outer band just narrowed. Sample 1 would reach 102
    // above and 48 below, but stops at 101 and 49, where the outer traces now lie.
    StepSurveyBandTraces(traces, false, true, 2.0);
    EXPECT_EQ(traces.innerUpper, (std::vector<double>{100, 101, unset}));
    EXPECT_EQ(traces.innerLower, (std::vector<double>{50, 49, unset}));
    // Widening the outer band has no neighbour to stop it, so the full step is applied even where
    // both bands lie on each other.
    StepSurveyBandTraces(traces, true, true, 5.0 / 9.0);
    EXPECT_NEAR(traces.outerUpper[0], 100 + 5.0 / 9.0, 1e-12);
    EXPECT_NEAR(traces.outerLower[1], 49 - 5.0 / 9.0, 1e-12);
    // The inner band narrows down to its other side, not past it.
    SSurveyBandTraces narrow{{80}, {61}, {60}, {40}};
    // The upper trace moves first: 61 less 3 is 58, stopped at the lower trace's 60. The lower one
    // would then rise to 63 but is held by the new upper value, so both end at 60. Moving the
    // lower trace first would leave them at 61.
    StepSurveyBandTraces(narrow, false, false, 3.0);
    EXPECT_EQ(narrow.innerUpper[0], 60.0);
    EXPECT_EQ(narrow.innerLower[0], 60.0);
}

// Five samples, the envelope set on samples 1 to 3 of maximum 100 + i and
// minimum 50 + i; widths outer 5, inner 3 above, 2 and 4 below.
TEST(ReflowSurveyBandTraces, TrimmingClearsWhatTheEnvelopeGivesUpAndRefillsWhatItTakesBack)
{
    const double u = kUnsetValue;
    const std::vector<double> maximum{100, 101, 102, 103, 104};
    // The minimum has no value at sample 2, although the envelope below is set there. This
    // separates samples that are kept from samples that are worked out again.
    const std::vector<double> minimum{50, 51, u, 53, 54};
    const SSurveyTrimWidths widths{5, 3, 2, 4};
    // Trimming changes the traces in place, so each case needs a fresh envelope.
    const auto envelope = [&] {
        return SSurveyBandTraces{{u, 106, 107, 108, u}, {u, 104, 105, 106, u}, {u, 49, 50, 51, u}, {u, 47, 48, 49, u}};
    };
    // The given sample becomes the new first or last one of the envelope. Starting at 3 clears
    // samples 1 and 2; ending at 4 fills it with 104 + 5 = 109 above and 54 - 4 = 50 below.
    // Starting at 0 fills only sample 0, and sample 2 keeps its 48 even though its minimum is
    // unset.
    const struct {
        const char* what;
        int sample;
        bool startSide;
        std::vector<double> outerUpper;
        std::vector<double> outerLower;
    } cases[] = {
        {"start later", 3, true, {u, u, u, 108, u}, {u, u, u, 49, u}},
        {"start earlier", 0, true, {105, 106, 107, 108, u}, {46, 47, 48, 49, u}},
        {"start unchanged", 1, true, {u, 106, 107, 108, u}, {u, 47, 48, 49, u}},
        {"end later", 4, false, {u, 106, 107, 108, 109}, {u, 47, 48, 49, 50}},
        {"end earlier", 1, false, {u, 106, u, u, u}, {u, 47, u, u, u}},
    };
    for (const auto& c : cases) {
        SSurveyBandTraces traces = envelope();
        TrimSurveyBandTraces(traces, maximum, minimum, widths, c.sample, c.startSide);
        EXPECT_EQ(traces.outerUpper, c.outerUpper) << c.what;
        EXPECT_EQ(traces.outerLower, c.outerLower) << c.what;
    }
    // The inner band comes back with its own widths; a sample whose minimum
    // is not set stays clear when taken back.
    SSurveyBandTraces traces{{u, u, u, 108, u}, {u, u, u, 106, u}, {u, u, u, 51, u}, {u, u, u, 49, u}};
    // Moves the start from 3 back to 0, so samples 0 to 2 are taken back. Sample 0 becomes 100 + 3
    // above and 50 - 2 below. At sample 2 the upper trace stays clear as well, though its maximum
    // is known: a sample is filled on both sides or not at all.
    TrimSurveyBandTraces(traces, maximum, minimum, widths, 0, true);
    EXPECT_EQ(traces.innerUpper, (std::vector<double>{103, 104, u, 106, u}));
    EXPECT_EQ(traces.innerLower, (std::vector<double>{48, 49, u, 51, u}));
    int first = 0;
    int last = 0;
    // The span runs from the first set sample to the last and ignores gaps, so the clear sample 2
    // does not split it. Code that walks the span still has to test each sample.
    ASSERT_TRUE(SurveyBandSpan(traces, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    SSurveyBandTraces none{{u, u}, {u, u}, {u, u}, {u, u}};
    EXPECT_FALSE(SurveyBandSpan(none, first, last));
    // With no set sample there is no old start to extend from, so asking for sample 0 fills
    // nothing, even though maximum and minimum have values there.
    TrimSurveyBandTraces(none, maximum, minimum, widths, 0, true);
    EXPECT_EQ(none.outerUpper, (std::vector<double>{u, u})) << "an envelope set nowhere is left alone";
}

// Zones start at 0, 100 and 200 ms with outer widths 1, 2, 3 and inner
// widths 0.5, 1, 1.5; the window runs from 50 to 250 ms.
TEST(ReflowSurveyBandTraces, ZoneWidthsReshapeTheEnvelopeInsideTheWindowOnly)
{
    const double u = kUnsetValue;
    const std::vector<double> times{0, 60, 100, 150, 220, 300};
    const std::vector<double> maximum(6, 100.0);
    const std::vector<double> minimum(6, 50.0);
    // The inner widths come first here, upper then lower, followed by the outer ones.
    // SSurveyBandTraces starts with the outer upper trace instead, so the two lists must not be
    // filled in the same order.
    const SSurveyZoneWidths widths{{0.5, 1, 1.5}, {0.5, 1, 1.5}, {1, 2, 3}, {1, 2, 3}};
    // 9 is a marker no width could produce, so a sample still reading 9 was not touched. Sample 3
    // lies inside the window but is unset, and must stay so.
    SSurveyBandTraces traces{{9, 9, 9, u, 9, 9}, {9, 9, 9, u, 9, 9}, {9, 9, 9, u, 9, 9}, {9, 9, 9, u, 9, 9}};
    // Each sample takes the widths of the last zone that has started. 60 ms is in the first zone,
    // giving 100 + 1; 100 ms already belongs to the second, giving 102; 220 ms is in the third,
    // giving 103. The samples at 0 and 300 ms are outside the window and keep their 9.
    ApplySurveyZoneBands(traces, maximum, minimum, times, {0, 100, 200}, widths, 50, 250);
    EXPECT_EQ(traces.outerUpper, (std::vector<double>{9, 101, 102, u, 103, 9}));
    EXPECT_EQ(traces.innerUpper, (std::vector<double>{9, 100.5, 101, u, 101.5, 9}));
    EXPECT_EQ(traces.innerLower, (std::vector<double>{9, 49.5, 49, u, 48.5, 9}));
    EXPECT_EQ(traces.outerLower, (std::vector<double>{9, 49, 48, u, 47, 9}));
    // Widths for fewer zones than the oven has leave the later zones alone.
    SSurveyBandTraces few{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // One width in each list serves the first zone only: the sample at 10 ms becomes 100 + 2,
    // while those at 110 and 210 ms lie in zones without a width and are not given the first
    // zone's.
    ApplySurveyZoneBands(few, maximum, minimum, {10, 110, 210}, {0, 100, 200}, {{1}, {1}, {2}, {2}}, 0, 300);
    EXPECT_EQ(few.outerUpper, (std::vector<double>{102, 9, 9}));
}

} // namespace
} // namespace reflow_survey_rules_test
