// Multi-logger runs: each logger's probes numbered after the previous
// logger's, and logger texts compared without leading zeros or the number
// word.
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vekfile_multi_logger_test {

using namespace vekfile_test;

namespace {

// A null entry becomes 0, so the list keeps its length and each number stays at its probe's place.
std::vector<int> Numbers(const CVekfile& run)
{
    std::vector<int> numbers;
    for (const CProbeResult* probe : run.m_aProbeResults)
        numbers.push_back(probe ? probe->GetProbeNumber() : 0);
    return numbers;
}

// Makes a run marked as belonging to a multi-logger set. The caller owns the result until it hands
// it to AddOverlay. The channel count is passed separately and should match the numbers, since the
// probes alone don't set it.
CVekfile* Member(std::initializer_list<int> numbers, int channels)
{
    CVekfile* run = MakeRunWithProbes(numbers);
    run->m_bMultiLogger = 1;
    run->m_nOrdinaryChannels = channels;
    return run;
}

// A run with an oven, a product with a probe map and a recipe of its own.
CVekfile* RunWithSetUp(std::initializer_list<int> numbers, const char* logger = "")
{
    CVekfile* run = MakeRunWithProbes(numbers);
    auto* file = new CProcessFile;
    file->SetOven(new COven, 1);
    file->SetProduct(new CProduct);
    file->SetRecipe(new CRecipe, 1);
    // The product has to be in the file before its probe map is sized. The map gets one entry per
    // probe, which lets the merge tests see entries being added.
    file->m_pProduct->SetProbeCount(static_cast<int>(numbers.size()), 1);
    run->SetProcessFile(file);
    run->SetLoggerName(logger);
    return run;
}

// A correction with one set per probe number, offset = the number.
CMeasurementCorrection* CorrectionFor(std::initializer_list<unsigned> numbers)
{
    auto* correction = new CMeasurementCorrection;
    for (unsigned n : numbers) {
        CMeasurementCorrectionProbes set;
        set.AddProbe(n);
        // The set point is nominal 100 with a reading of 100 + n, so the offset is -n. The offset
        // therefore still names the original probe after a set has been renumbered.
        set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 100.0 + n, 100.0 + n));
        correction->AddCorrectionProbes(&set);
    }
    return correction;
}

// Reads the first probe of each set, which is enough for sets made by CorrectionFor. A null
// correction gives an empty list, so a run without one can be compared as well.
std::vector<unsigned> CorrectionNumbers(const CMeasurementCorrection* correction)
{
    std::vector<unsigned> numbers;
    for (int i = 0; correction && i < correction->GetCorrectionProbesCount(); ++i)
        numbers.push_back(correction->GetCorrectionProbes(i)->GetProbe(0));
    return numbers;
}

// A base run of two loggers: "0012" with probes 1, 2 and "34" with 1, 2, 3.
std::unique_ptr<CVekfile> TwoLoggerRun()
{
    std::unique_ptr<CVekfile> base(RunWithSetUp({1, 2}, "0012"));
    base->m_bMultiLogger = 1;
    base->m_nOrdinaryChannels = 2;
    CVekfile* member = Member({1, 2, 3}, 3);
    member->SetLoggerName("34");
    // The member keeps numbers 1 to 3, which overlap the base run's 1 and 2. Tests that expect
    // continuous numbers depend on the call they make to renumber them.
    base->AddOverlay(member);
    return base;
}

}  // namespace

TEST(MultiLoggerRun, ProbesNumberedFromOne)
{
    // The gaps and the high start disappear: numbers follow the place in the list, and the return
    // value is the last number given, 0 for an empty run.
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({4, 7, 9}));
    EXPECT_EQ(run->NumberProbesFromOne(), 3);
    EXPECT_EQ(Numbers(*run), (std::vector<int>{1, 2, 3}));
    CVekfile empty(0);
    EXPECT_EQ(empty.NumberProbesFromOne(), 0);
}

TEST(MultiLoggerRun, EachLoggerFollowsThePreviousOne)
{
    // The base run starts at 3 on purpose: it is renumbered from 1 first, and the others follow
    // from there.
    std::unique_ptr<CVekfile> base(MakeRunWithProbes({3, 4, 5}));
    base->m_bMultiLogger = 1;
    base->m_nOrdinaryChannels = 3;
    CVekfile* second = Member({1, 2}, 2);
    CVekfile* other = MakeRunWithProbes({1, 2});   // not a member: left alone
    CVekfile* third = Member({1, 2, 3, 4}, 4);
    base->AddOverlay(second);
    base->AddOverlay(other);
    // The overlay that isn't a member lies between two that are. Its two probes aren't counted, so
    // the third logger starts at 6 (3 + 2 + 1) and not at 8.
    base->AddOverlay(third);
    CVekfile::OffsetAllProbeNumbers(base.get(), false);
    EXPECT_EQ(Numbers(*base), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(base->m_bOffsetProbeNumbers, 1);
    EXPECT_EQ(Numbers(*second), (std::vector<int>{4, 5}));
    EXPECT_EQ(Numbers(*third), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(Numbers(*other), (std::vector<int>{1, 2}));

    // Again: nothing moves.
    CVekfile::OffsetAllProbeNumbers(base.get(), false);
    EXPECT_EQ(Numbers(*third), (std::vector<int>{6, 7, 8, 9}));
}

// A download of three loggers: the first into the run, the others as
// members; the merge numbers the loggers, shows them all and, when the host
// asks, numbers the probes across the loggers.
TEST(MultiLoggerRun, TheDownloadedSetIsMergedIntoTheRun)
{
    for (const int across : {0, 1}) {
        SCOPED_TRACE(across);
        std::unique_ptr<CVekfile> base(MakeRunWithProbes({1, 2}));
        base->m_nOrdinaryChannels = 2;
        CVekfile* second = Member({1, 2, 3}, 3);
        CVekfile* other = MakeRunWithProbes({1});   // an overlay of another run
        CVekfile* third = Member({1}, 1);
        // The third logger already has a number, while the second has none set here and gets 2
        // from its place in the set.
        third->SetLoggerNumber(3);
        base->AddOverlay(second);
        base->AddOverlay(other);
        base->AddOverlay(third);
        // All overlays are hidden first, so those visible afterwards were shown by the merge.
        for (int i = 0; i < base->GetOverlayCount(); ++i)
            base->SetOverlayVisible(i, 0);
        // The count is the run itself plus its two members. The overlay of another run isn't part
        // of it.
        EXPECT_EQ(base->MergeMultiLoggerSet(across), 3);
        EXPECT_TRUE(base->IsMultiLoggerRun());
        EXPECT_EQ(base->GetLoggerNumber(), 1);
        EXPECT_EQ(second->GetLoggerNumber(), 2);
        EXPECT_EQ(third->GetLoggerNumber(), 3);
        // The members are shown, while the other overlay stays hidden as it was.
        for (int i = 0; i < base->GetOverlayCount(); ++i)
            EXPECT_EQ(base->IsOverlayVisible(i) != 0, base->GetOverlay(i) != other) << i;
        // Numbering across the loggers continues from the run's two probes: 3 to 5, then 6.
        // Without it each logger keeps its own numbers from 1.
        EXPECT_EQ(Numbers(*second), across ? (std::vector<int>{3, 4, 5}) : (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(Numbers(*third), across ? (std::vector<int>{6}) : (std::vector<int>{1}));
        EXPECT_EQ(Numbers(*other), (std::vector<int>{1}));
    }
    std::unique_ptr<CVekfile> alone(MakeRunWithProbes({1, 2}));
    EXPECT_EQ(alone->MergeMultiLoggerSet(1), 0) << "no member, no set";
    EXPECT_FALSE(alone->IsMultiLoggerRun());
}

// One logger taken out of a set: an overlay goes whole; the run's own
// logger gives way to the first member overlay (an overlay of another run
// is passed over), whose logger data the run takes while it keeps its
// process file and its other overlays.
TEST(MultiLoggerRun, ALoggerLeavesTheSet)
{
    std::unique_ptr<CVekfile> base(RunWithSetUp({1, 2}, "A"));
    base->m_bMultiLogger = 1;
    base->SetLoggerNumber(11);
    base->m_nOrdinaryChannels = 2;
    // The pointer is kept to check later that the run still has this same process file and not the
    // member's.
    CProcessFile* file = base->GetProcessFile();
    CVekfile* other = MakeRunWithProbes({1});
    CVekfile* second = Member({5, 6, 7}, 3);
    second->SetLoggerName("B");
    second->SetLoggerNumber(22);
    CVekfile* third = Member({8}, 1);
    third->SetLoggerName("C");
    // The overlay of another run is added first, so a removal that simply took the first one added
    // would pick the wrong run.
    base->AddOverlay(other);
    base->AddOverlay(second);
    base->AddOverlay(third);
    // The run keeps its members ahead of other overlays: look them up.
    auto indexOf = [&base](const CVekfile* run) {
        for (int i = 0; i < base->GetOverlayCount(); ++i)
            if (base->GetOverlay(i) == run)
                return i;
        return -1;
    };
    ASSERT_LT(indexOf(second), indexOf(third)) << "members in the order they were added";
    // Hides the member that is about to take over, so that its visibility can be seen to move to
    // the base run.
    base->SetOverlayVisible(indexOf(second), 0);

    // Index -1 stands for the run's own logger; 0 and above are overlays.
    EXPECT_EQ(base->RemoveLoggerRun(-1), 1);
    EXPECT_EQ(std::string(base->GetLoggerName().GetString()), "B");
    EXPECT_EQ(base->GetLoggerNumber(), 22);
    // The probes arrive with the numbers they had as a member. Taking a logger out doesn't
    // renumber the rest.
    EXPECT_EQ(Numbers(*base), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(base->m_nOrdinaryChannels, 3);
    EXPECT_FALSE(base->IsBaseRunShown()) << "shown as the member was";
    EXPECT_EQ(base->GetProcessFile(), file);
    ASSERT_EQ(base->GetOverlayCount(), 2);
    EXPECT_EQ(indexOf(second), -1);
    EXPECT_GE(indexOf(other), 0);
    EXPECT_GE(indexOf(third), 0);
    // The two counted are the run itself, now logger B, and C. The other run's overlay isn't
    // counted.
    EXPECT_EQ(base->CountMultiLoggerRuns(false), 2);

    EXPECT_EQ(base->RemoveLoggerRun(indexOf(third)), 1);
    EXPECT_EQ(base->CountMultiLoggerRuns(false), 1);
    // One overlay is left, at index 0, so 1 is out of range and the call changes nothing.
    EXPECT_EQ(base->RemoveLoggerRun(1), 0) << "no such overlay";
    // An overlay is still there, but it belongs to another run and can't replace the run's own
    // logger.
    EXPECT_EQ(base->RemoveLoggerRun(-1), 0) << "no member to take over";
    EXPECT_EQ(Numbers(*base), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(base->GetOverlay(0), other);
    EXPECT_EQ(base->GetOverlayCount(), 1);
}

// The per-logger result lists of a run on separate tabs: a copy of the run
// (as the document and the recovery make) keeps them, and a logger that
// leaves takes its entries along, each list pointing at the logger now
// current or at none.
TEST(MultiLoggerRun, ThePerLoggerResultListsSurviveACopyAndLoseALoggerThatLeaves)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({1, 2}));
    CMultiLoggerResults& lists = run->GetMultiLoggerResults();
    lists.AddList({"A", "B", "C"}, 0);
    lists.AddList({"B", "A"}, 5);   // an index outside the list: none current
    const CVekfile copy(*run);
    // The original is destroyed before the copy is read, so the copy has to hold lists of its own.
    run.reset();
    ASSERT_EQ(copy.GetMultiLoggerResults().GetListCount(), 2);
    EXPECT_EQ(copy.GetMultiLoggerResults().GetList(0)->loggers, (std::vector<CString>{"A", "B", "C"}));
    EXPECT_EQ(copy.GetMultiLoggerResults().GetList(1)->current, -1);
    EXPECT_EQ(copy.GetMultiLoggerResults().GetList(2), nullptr);

    CMultiLoggerResults renamed = copy.GetMultiLoggerResults();
    // Takes A's entries out and makes B current where it is present. The first list becomes B, C
    // with B at index 0; in the second B was already first, and its current index goes from -1 to
    // 0.
    renamed.RenameLoggerEntries("A", "B");
    EXPECT_EQ(renamed.GetList(0)->loggers, (std::vector<CString>{"B", "C"}));
    EXPECT_EQ(renamed.GetList(0)->current, 0);
    EXPECT_EQ(renamed.GetList(1)->loggers, (std::vector<CString>{"B"}));
    EXPECT_EQ(renamed.GetList(1)->current, 0);
    renamed.RenameLoggerEntries("Z", "Q");   // neither there: nothing removed, none current
    EXPECT_EQ(renamed.GetList(0)->loggers.size(), 2u);
    // The first list had B current. With neither name in it the entries stay, but the current
    // index falls back to -1.
    EXPECT_EQ(renamed.GetList(0)->current, -1);
}

TEST(MultiLoggerRun, LoggerTextsComparedWithoutZerosOrTheNumberWord)
{
    // Supplies the texts that the comparison looks up, so the result doesn't depend on the
    // language of the program's resources.
    const CScopedStringTable texts({{134, "Logger #%s"}, {33065, "Probe "}});
    const std::string word = LoadStringText(33065);
    struct Case {
        std::string text;
        std::string normalised;
    };
    // Zeros are removed on both sides of the word: a zero, the word and 45 give 45. A text of
    // zeros alone ends up empty and not as "0".
    const Case cases[] = {
        {"00123", "123"},
        {word + "123", "123"},
        {"0" + word + "45", "45"},
        {"", ""},
        {"000", ""},
        {"Logger #01234", "1234"},   // a live logger's run named by its number
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLoggerText(CString(c.text.c_str())), c.normalised) << c.text;
}

TEST(MultiLoggerMerge, SourceProbesFollowTheTargetsRenumberedProbes)
{
    std::unique_ptr<CVekfile> target(RunWithSetUp({1, 2, 3}));
    std::unique_ptr<CVekfile> source(RunWithSetUp({4, 7}));
    int result = 1;
    // The source's probes 4 and 7 are added as 4 and 5. They are numbered on from the target's
    // last probe and don't keep their own numbers, so the gap between them closes.
    ASSERT_EQ(CVekfile::MergeRun(target.get(), source.get(), true, 1, false, 0, 0, &result, false), 1);
    EXPECT_EQ(Numbers(*target), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Numbers(*source), (std::vector<int>{4, 7}));   // the source keeps its probes
    EXPECT_EQ(target->GetSourceType(), 3);
    EXPECT_EQ(target->GetProduct()->GetProbeMapEntryCount(), 5);
    // Entry 4 is the last of the five, added for the source's second probe, so the product's map
    // has to carry the new number and not 7.
    EXPECT_EQ(target->GetProduct()->GetProbeMapEntry(4)->GetProbeNumber(), 5);
    // Index 3 is the first probe taken over. Its first value is 24, which belongs to the source's
    // probe 4.
    EXPECT_DOUBLE_EQ(target->GetProbeResult(3)->GetValue(0), 24.0);

    // The source's correction sets follow the target's probes; a target
    // without a correction takes a renumbered copy.
    std::unique_ptr<CVekfile> corrected(RunWithSetUp({1, 2, 3}));
    std::unique_ptr<CVekfile> logger(RunWithSetUp({1, 2}));
    corrected->SetMeasurementCorrection(CorrectionFor({1, 2, 3}), false);
    logger->SetMeasurementCorrection(CorrectionFor({1, 2}), false);
    // Just the source gets a logger correction, so the merge has to create one in the target,
    // while the probe correction above is extended.
    logger->SetLoggerMeasurementCorrection(CorrectionFor({1, 2}), false);
    ASSERT_EQ(CVekfile::MergeRun(corrected.get(), logger.get(), false, 1, false, 0, 0, nullptr, false), 1);
    EXPECT_EQ(CorrectionNumbers(corrected->GetProbeCalibrationOffsets()), (std::vector<unsigned>{1, 2, 3, 4, 5}));
    // The new correction holds sets 4 and 5 alone: no sets are made up for the target's own three
    // probes.
    EXPECT_EQ(CorrectionNumbers(corrected->GetLoggerMeasurementOffsets()), (std::vector<unsigned>{4, 5}));
    // The source keeps sets 1 and 2, so the renumbering was done on a copy.
    EXPECT_EQ(CorrectionNumbers(logger->GetProbeCalibrationOffsets()), (std::vector<unsigned>{1, 2}));

    // A source numbered from 4 (a logger after another): each set follows its
    // probe, and the sets its gaps were filled with do not come along.
    std::unique_ptr<CVekfile> first(RunWithSetUp({1, 2, 3}));
    std::unique_ptr<CVekfile> later(RunWithSetUp({4, 7}));
    first->SetMeasurementCorrection(CorrectionFor({1, 2, 3}), false);
    later->SetMeasurementCorrection(CorrectionFor({4, 7}), false);
    ASSERT_EQ(CVekfile::MergeRun(first.get(), later.get(), false, 1, false, 0, 0, nullptr, false), 1);
    const CMeasurementCorrection* merged = first->GetProbeCalibrationOffsets();
    EXPECT_EQ(CorrectionNumbers(merged), (std::vector<unsigned>{1, 2, 3, 4, 5}));
    // Probe 7 of the source is probe 5 now and keeps its offset of 7.
    int index = -1;
    // The set is looked up by probe number, since its place in the list isn't what matters.
    ASSERT_TRUE(merged->FindCorrectionProbesForProbe(5, index));
    EXPECT_DOUBLE_EQ(merged->GetCorrectionProbes(index)->GetSetPoint(0)->GetFirstOffset(), -7.0);
}

TEST(MultiLoggerMerge, RefusesMissingRunsAndRunsWithoutProbes)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({1}));
    CVekfile empty(0);
    EXPECT_EQ(CVekfile::MergeRun(nullptr, run.get(), false, 1, false, 0, 0, nullptr, false), 0);
    EXPECT_EQ(CVekfile::MergeRun(run.get(), nullptr, false, 1, false, 0, 0, nullptr, false), 0);
    // The empty run is tried as source and as target, because either side without probes is a
    // reason to refuse.
    EXPECT_EQ(CVekfile::MergeRun(run.get(), &empty, false, 1, false, 0, 0, nullptr, false), 0);
    EXPECT_EQ(CVekfile::MergeRun(&empty, run.get(), false, 1, false, 0, 0, nullptr, false), 0);
    EXPECT_EQ(run->GetProbeCount(), 1);
}

TEST(MultiLoggerMerge, LoggerTextsJoinOnlyForTwoDownloads)
{
    struct Case {
        int targetSource, sourceSource;
        const char* targetLogger;
        const char* sourceLogger;
        const char* joined;
    };
    // When the names aren't joined the target's own name is cleared too, as in the last row, where
    // L1 alone doesn't remain. Joining takes source type 0 on both sides and a name on both.
    const Case cases[] = {
        {0, 0, "L1", "L2", "L1 L2"},
        {0, 2, "L1", "L2", ""},
        {3, 0, "L1", "L2", ""},
        {0, 0, "", "L2", ""},
        {0, 0, "L1", "", ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CVekfile> target(RunWithSetUp({1}, c.targetLogger));
        std::unique_ptr<CVekfile> source(RunWithSetUp({1}, c.sourceLogger));
        target->SetSourceType(c.targetSource);
        source->SetSourceType(c.sourceSource);
        ASSERT_EQ(CVekfile::MergeRun(target.get(), source.get(), false, 1, false, 0, 0, nullptr, false), 1);
        EXPECT_STREQ(target->GetLoggerName(), c.joined) << c.targetLogger << "+" << c.sourceLogger;
    }
}

TEST(MultiLoggerMerge, SmallWaveSolderRunsBecomeOrdinaryRuns)
{
    std::unique_ptr<CVekfile> target(RunWithSetUp({1, 2}));
    std::unique_ptr<CVekfile> source(RunWithSetUp({1, 2}));
    target->SetRunType(2);
    source->SetRunType(2);
    // Two and two make four temperature probes, too few for a wave-solder run, so type 2 falls
    // back to 0. The six of the next pair are enough.
    ASSERT_EQ(CVekfile::MergeRun(target.get(), source.get(), false, 1, false, 0, 0, nullptr, false), 1);
    EXPECT_EQ(target->GetRunType(), 0);

    // Six temperature probes stay a wave-solder run.
    std::unique_ptr<CVekfile> big(RunWithSetUp({1, 2, 3}));
    std::unique_ptr<CVekfile> other(RunWithSetUp({1, 2, 3}));
    big->SetRunType(2);
    ASSERT_EQ(CVekfile::MergeRun(big.get(), other.get(), false, 1, false, 0, 0, nullptr, false), 1);
    EXPECT_EQ(big->GetRunType(), 2);
}

TEST(MultiLoggerCombine, ClockAlignmentRoundsToWholeSeconds)
{
    struct Case {
        double seconds;
        long long start;
    };
    // Rounding goes to the nearest second on either side of zero: 10.4 gives 10 and 10.6 gives 11,
    // and the same with a minus sign. A minus means that the second logger's clock started
    // earlier.
    const Case cases[] = {{10.4, 10000}, {10.6, 11000}, {-10.4, -10000}, {-10.6, -11000}};
    for (const Case& c : cases) {
        std::unique_ptr<CVekfile> first(RunWithSetUp({1, 2}, "A"));
        std::unique_ptr<CVekfile> second(RunWithSetUp({1, 2}, "B"));
        first->SetStartDateTime(COleDateTime(46000.5));
        second->SetStartDateTime(COleDateTime(46000.5 + c.seconds / 86400.0));
        int result = 0;
        std::unique_ptr<CVekfile> combined(
            CVekfile::CombineRuns({first.get(), second.get()}, 1, false, 0, 1, &result, false));
        ASSERT_TRUE(combined) << c.seconds;
        EXPECT_EQ(result, 1);
        // The shift is seen in the source run itself, so combining changes the runs it is given. A
        // caller that needs them as they were must copy them first.
        EXPECT_EQ(second->GetFirstStartTime().GetMilliseconds(), c.start) << c.seconds;
        EXPECT_EQ(Numbers(*combined), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(combined->GetSourceFileCount(), 2);
        // The loggers' probes now lie in one run, so the result is no longer a multi-logger run.
        EXPECT_EQ(combined->IsMultiLoggerRun(), false);
        // The combined run starts at the earlier of the two clocks.
        EXPECT_DOUBLE_EQ(static_cast<double>(combined->GetStartDateTime()),
                         std::min(46000.5, 46000.5 + c.seconds / 86400.0));
    }
    // Starts at a value other than the one expected, to show that result is written even when
    // there is nothing to combine.
    int result = 7;
    EXPECT_EQ(CVekfile::CombineRuns({}, 1, false, 0, 1, &result, false), nullptr);
    EXPECT_EQ(result, 1);
}

TEST(MultiLoggerCombine, MembersOfAMultiLoggerRunAreCombinedToo)
{
    std::unique_ptr<CVekfile> base = TwoLoggerRun();
    std::unique_ptr<CVekfile> other(RunWithSetUp({1}, "X"));
    std::unique_ptr<CVekfile> combined(
        CVekfile::CombineRuns({base.get(), other.get()}, 1, false, 0, 2, nullptr, false));
    ASSERT_TRUE(combined);
    // Two probes of the base logger, three of its member and one of the other run make six. The
    // member has become probes of the combined run and isn't kept as an overlay.
    EXPECT_EQ(Numbers(*combined), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(combined->GetOverlayCount(), 0);
}

TEST(MultiLoggerReorder, RefusesNamesThatDoNotMatchTheLoggersOneToOne)
{
    std::unique_ptr<CVekfile> run = TwoLoggerRun();
    // Names are compared without leading zeros, so "12" does match the logger "0012". The rows
    // fail for other reasons: a wrong count, an unknown name, or one logger named twice.
    const std::vector<std::vector<CString>> refused = {
        {"12", "34", "56"},   // three names for two loggers
        {"12"},
        {"12", "99"},         // a name no logger has
        {"12", "12"},
    };
    for (const auto& names : refused)
        EXPECT_FALSE(CVekfile::ReorderLoggers(names, run.get(), false)) << names.size();
    EXPECT_FALSE(CVekfile::ReorderLoggers({}, run.get(), false));

    // Already in order: true, nothing changes.
    EXPECT_TRUE(CVekfile::ReorderLoggers({"12", "0034"}, run.get(), false));
    EXPECT_STREQ(run->GetLoggerName(), "0012");
    EXPECT_EQ(run->GetOverlay(0)->GetProbeCount(), 3);

    // Two loggers that differ only in leading zeros are the same logger.
    run->GetOverlay(0)->SetLoggerName("12");
    EXPECT_FALSE(CVekfile::ReorderLoggers({"34", "12"}, run.get(), false));
    EXPECT_STREQ(run->GetLoggerName(), "0012");
}

TEST(MultiLoggerReorder, PutsTheNamedLoggerFirstAndKeepsTheRunsSetUp)
{
    std::unique_ptr<CVekfile> run = TwoLoggerRun();
    CProcessFile* file = run->GetProcessFile();
    run->AddMemo(CMemo());
    run->SetFilename("set.vek");
    // Hides logger 34 before it moves to the front, to show that visibility goes with the logger
    // and not with the place.
    run->SetOverlayVisible(0, 0);
    ASSERT_TRUE(CVekfile::ReorderLoggers({"34", "12"}, run.get(), true));
    EXPECT_STREQ(run->GetLoggerName(), "34");
    EXPECT_EQ(Numbers(*run), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(run->GetOverlayCount(), 1);
    EXPECT_STREQ(run->GetOverlay(0)->GetLoggerName(), "0012");
    EXPECT_EQ(Numbers(*run->GetOverlay(0)), (std::vector<int>{4, 5}));
    // The former base logger is now an overlay, so its link back has to point at this run, which
    // is still the same object.
    EXPECT_EQ(run->GetOverlay(0)->GetBaseRun(), run.get());
    EXPECT_EQ(run->m_bShowBaseRun, 0);          // the hidden logger stays hidden
    EXPECT_EQ(run->IsOverlayVisible(0), 1);
    EXPECT_EQ(run->GetProcessFile(), file);     // still the run's own set-up
    // The overlay refers to the very same process file and not to a copy, so a change to the
    // set-up is seen from both loggers.
    EXPECT_EQ(run->GetOverlay(0)->GetProcessFile(), file);
    EXPECT_EQ(run->GetMemoCount(), 1);
    EXPECT_STREQ(run->GetFilename(), "set.vek");
    EXPECT_FALSE(run->IsOverlay());
}

// A live session's loggers form their set while they send: they are put in
// the names' order as a stored set is, stay live, and with renumbering each
// logger's probes follow the previous logger's, also when the order was
// already right.
TEST(MultiLoggerReorder, ALiveSessionsSetIsPutInOrderAndNumbered)
{
    // Builds a fresh set on each call, because a reorder changes the run and the cases must not
    // affect one another.
    const auto liveSet = [] {
        std::unique_ptr<CVekfile> base(RunWithSetUp({1, 2}, "0012"));
        base->m_nOrdinaryChannels = 2;
        CVekfile* member = Member({1, 2, 3}, 3);
        // Clears the mark that Member sets, so that the live group marks below are what makes
        // these two runs a set.
        member->m_bMultiLogger = 0;
        member->SetLoggerName("34");
        base->AddOverlay(member);
        for (CVekfile* run : {base.get(), member}) {
            run->SetLiveGroupMember(1);
            run->SetRealTime(1, false);
        }
        return base;
    };
    std::unique_ptr<CVekfile> run = liveSet();
    // The order is already right, but the last argument asks for renumbering, so the member still
    // moves from 1, 2, 3 to 3, 4, 5.
    ASSERT_TRUE(CVekfile::ReorderLoggers({"12", "34"}, run.get(), true));
    EXPECT_EQ(Numbers(*run), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(*run->GetOverlay(0)), (std::vector<int>{3, 4, 5})) << "numbered on, order unchanged";

    run = liveSet();
    ASSERT_TRUE(CVekfile::ReorderLoggers({"34", "12"}, run.get(), true));
    EXPECT_STREQ(run->GetLoggerName(), "34");
    EXPECT_EQ(Numbers(*run), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(run->GetOverlayCount(), 1);
    const CVekfile* second = run->GetOverlay(0);
    EXPECT_STREQ(second->GetLoggerName(), "0012");
    EXPECT_EQ(Numbers(*second), (std::vector<int>{4, 5}));
    EXPECT_EQ(second->GetBaseRun(), run.get());
    // Both runs are checked, as the swap exchanges their contents and either could lose its live
    // marks on the way.
    for (const CVekfile* logger : {static_cast<const CVekfile*>(run.get()), second}) {
        EXPECT_TRUE(logger->IsLiveGroupMember()) << logger->GetLoggerName();
        EXPECT_TRUE(logger->IsRealTime()) << logger->GetLoggerName();
    }

    // A logger of the set with no name yet: not arranged.
    run = liveSet();
    run->GetOverlay(0)->SetLoggerName("");
    EXPECT_FALSE(CVekfile::ReorderLoggers({"34", "12"}, run.get(), true));
    // The refusal comes before anything is moved: the base logger is still the first one.
    EXPECT_STREQ(run->GetLoggerName(), "0012");
}

TEST(MultiLoggerRemove, RemovesAMemberOrTheBaseLogger)
{
    std::unique_ptr<CVekfile> run = TwoLoggerRun();
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    survey->SetProbeSelected(0, 0, 1);
    // The first index is the logger, with 0 for the run's own, and the second is the probe. This
    // selects the member's third probe, which has to turn up under logger 0 once the member has
    // taken over.
    survey->SetProbeSelected(1, 2, 1);
    run->GetRecipe()->AddAnalysisParameters(survey);
    CProcessFile* file = run->GetProcessFile();
    run->AddMemo(CMemo());

    // The member's logger data move into the run, while the process file and the memo belong to
    // the run and stay.
    ASSERT_TRUE(CVekfile::RemoveLogger(run.get(), -1));
    EXPECT_STREQ(run->GetLoggerName(), "34");
    EXPECT_EQ(run->GetProbeCount(), 3);
    EXPECT_EQ(run->GetOverlayCount(), 0);
    EXPECT_EQ(run->GetProcessFile(), file);
    EXPECT_EQ(run->GetMemoCount(), 1);
    EXPECT_FALSE(run->IsOverlay());
    const auto* kept = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsProbeSelected(0, 2));   // the member's selection moved to the front
    EXPECT_FALSE(CVekfile::RemoveLogger(run.get(), -1));   // no member left to take over

    std::unique_ptr<CVekfile> second = TwoLoggerRun();
    // Index 0 removes the overlay, and the run's own logger isn't touched.
    ASSERT_TRUE(CVekfile::RemoveLogger(second.get(), 0));
    EXPECT_EQ(second->GetOverlayCount(), 0);
    EXPECT_STREQ(second->GetLoggerName(), "0012");
    EXPECT_FALSE(CVekfile::RemoveLogger(second.get(), 0));
    EXPECT_FALSE(CVekfile::RemoveLogger(nullptr, 0));
}

// A probe of count samples at 1000 ms with the values of f(sample index).
CProbeResult* ShapedProbe(int number, int count, const std::function<double(int)>& f)
{
    auto* probe = new CProbeResult(number);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(f(i));
    // The values live in a local vector that ends with this function, so the probe relies on
    // SetData taking the numbers and not the pointer.
    probe->SetData(values.data(), count, CMilliseconds(1000), 0);
    return probe;
}

// A bell on a base of 25 that peaks at 205 for i = 20. At i = 0 it is within 0.01 of the base. One
// clear peak gives the runs something to be aligned by.
double BellAt(int i)
{
    return 25.0 + 180.0 * std::exp(-std::pow((i - 20) / 6.0, 2.0));
}

TEST(MergedRuns, JoinedEndToEndWithTheSourcesMemos)
{
    std::unique_ptr<CVekfile> first(RunWithSetUp({1, 2}, "L1"));
    // The second run has its probes in reverse order, so joining by place instead of by number
    // would swap the values checked below.
    std::unique_ptr<CVekfile> second(RunWithSetUp({2, 1}, "L2"));
    second->AddMemo(CMemo("later", CMilliseconds(1000), 30.0, CMilliseconds(2000), 40.0, 0));
    first->SetFilename("a.vek");
    second->SetFilename("b.vek");
    ASSERT_EQ(first->MergeRun(second.get()), 1);
    EXPECT_EQ(first->GetProbeResult(0)->GetSampleCount(), 8);
    // Each run brings four samples, so index 4 is the first one from the second run, and 21 is
    // probe 1's value there.
    EXPECT_DOUBLE_EQ(first->GetProbeResult(0)->GetValue(4), 21.0);   // probe 1 of the second run
    EXPECT_DOUBLE_EQ(first->GetProbeResult(1)->GetValue(4), 22.0);
    EXPECT_EQ(first->GetSourceType(), 3);
    EXPECT_STREQ(first->GetLoggerName(), "L1 L2");
    EXPECT_EQ(first->GetSourceFileCount(), 2);
    EXPECT_STREQ(first->GetSourceFileName(1), "b.vek");
    ASSERT_EQ(first->GetMemoCount(), 1);
    CMilliseconds time;
    double value = 0.0;
    first->GetMemo(0)->GetPosition(time, value);
    // The memo's times count from the start of its own run, so both are moved by those 4 s: 1000
    // becomes 5000, and the end point goes from 2000 to 6000.
    EXPECT_EQ(time.GetMilliseconds(), 5000);   // the second run's data start at 4 s
    first->GetMemo(0)->GetEndPoint(time, value);
    EXPECT_EQ(time.GetMilliseconds(), 6000);

    // A wave-solder run of five temperature probes becomes an ordinary run.
    std::unique_ptr<CVekfile> wave(RunWithSetUp({1, 2, 3, 4, 5}));
    std::unique_ptr<CVekfile> more(RunWithSetUp({1, 2, 3, 4, 5}));
    wave->SetRunType(2);
    // Joining end to end adds samples and not probes, so the five are not added up to ten, and the
    // run is still too small to stay a wave-solder run.
    ASSERT_EQ(CVekfile::MergeRunInto(wave.get(), more.get(), false), 1);
    EXPECT_EQ(wave->GetRunType(), 0);
    EXPECT_EQ(wave->GetSourceFileCount(), 0);
    EXPECT_EQ(wave->MergeRun(nullptr), 0);
}

TEST(MergedRuns, AListIsMergedOnlyWhenSomethingJoins)
{
    std::unique_ptr<CVekfile> a(RunWithSetUp({1}));
    std::unique_ptr<CVekfile> b(RunWithSetUp({1}));
    std::unique_ptr<CVekfile> c(RunWithSetUp({5}));   // no probe of the same number
    a->AddOverlay(MakeRunWithProbes({1}));
    std::unique_ptr<CVekfile> merged(CVekfile::MergeRuns({a.get(), b.get(), c.get()}));
    ASSERT_TRUE(merged);
    // Eight samples come from a and b. Run c has no probe 1 and adds none, yet it is counted among
    // the three source files.
    EXPECT_EQ(merged->GetProbeResult(0)->GetSampleCount(), 8);
    EXPECT_EQ(merged->GetSourceFileCount(), 3);
    EXPECT_EQ(merged->GetOverlayCount(), 0);
    // The input run is changed: its overlay is gone after the merge, and a caller must not use a
    // pointer to it.
    EXPECT_EQ(a->GetOverlayCount(), 0);   // the list's runs give up their overlays

    std::unique_ptr<CVekfile> d(RunWithSetUp({1}));
    std::unique_ptr<CVekfile> e(RunWithSetUp({2}));
    // Probes 1 and 2 have no number in common, so nothing joins and null comes back instead of a
    // plain copy of the first run.
    EXPECT_EQ(CVekfile::MergeRuns({d.get(), e.get()}), nullptr);
    EXPECT_EQ(CVekfile::MergeRuns({}), nullptr);
}

TEST(MergedRuns, AverageOfAlignedRuns)
{
    CVekfile* first = new CVekfile(0);
    first->AddProbeResult(ShapedProbe(1, 40, BellAt));
    // The extra 0.04 is there for the rounding to one decimal: at the peak 205.04 becomes 205.0.
    first->AddProbeResult(ShapedProbe(3, 40, [](int i) { return BellAt(i) + 0.04; }));
    std::unique_ptr<CVekfile> a(first);
    std::unique_ptr<CVekfile> b(new CVekfile(0));
    // Raised by 0.2, so the average of the two lies 0.1 above the bell. Either run taken alone
    // would be about 0.1 off.
    b->AddProbeResult(ShapedProbe(1, 40, [](int i) { return BellAt(i) + 0.2; }));
    std::unique_ptr<CVekfile> average(CVekfile::CreateAverageRun({a.get(), b.get()}, true));
    ASSERT_TRUE(average);
    // Probe 2 is in no run and is left out; probe 3 comes from the first run alone.
    EXPECT_EQ(Numbers(*average), (std::vector<int>{1, 3}));
    ASSERT_EQ(average->GetProbeResult(0)->GetSampleCount(), 40);
    for (int i : {0, 10, 20, 39}) {
        // The tolerance of 0.05 is the most that rounding to one decimal can move a value; the
        // 1e-9 allows for floating-point error.
        EXPECT_NEAR(average->GetProbeResult(0)->GetValue(static_cast<unsigned>(i)), BellAt(i) + 0.1, 0.05 + 1e-9) << i;
        EXPECT_NEAR(average->GetProbeResult(1)->GetValue(static_cast<unsigned>(i)), BellAt(i), 0.05 + 1e-9) << i;
        const double v = average->GetProbeResult(1)->GetValue(static_cast<unsigned>(i));
        EXPECT_NEAR(v * 10.0, std::round(v * 10.0), 1e-6) << i;   // one decimal
    }
    EXPECT_EQ(average->GetSourceType(), 3);
    EXPECT_EQ(average->GetSourceFileCount(), 2);
    EXPECT_EQ(average->m_nOrdinaryChannels, 2);

    // Runs without a sample interval give no averaged run.
    std::unique_ptr<CVekfile> bare(new CVekfile(0));
    bare->AddProbeResult(new CProbeResult(1));
    // Two runs are given so that the missing interval, and not a short list, is the reason for the
    // refusal.
    EXPECT_EQ(CVekfile::CreateAverageRun({bare.get(), bare.get()}, false), nullptr);
    EXPECT_EQ(CVekfile::CreateAverageRun({}, false), nullptr);
}

TEST(MergedRuns, AnAdjustedProfileIsTheRunCutToItsZoom)
{
    struct Case {
        const char* name;
        long long start, end;
        int samples;
        COleDateTime dated, startsAt;   // the source's start, the part's start
    };
    // Both ends of the zoom count: 2000 to 5000 ms holds the samples at 2, 3, 4 and 5 s. From 2000
    // to 2400 ms there is one sample, which isn't enough for a profile, so the probe is emptied.
    // The second row also takes the new start past midnight.
    const Case cases[] = {
        {"four samples", 2000, 5000, 4, COleDateTime(2026, 3, 4, 10, 0, 0), COleDateTime(2026, 3, 4, 10, 0, 2)},
        {"one sample: the probe is emptied", 2000, 2400, 0, COleDateTime(2026, 3, 4, 23, 59, 59),
         COleDateTime(2026, 3, 5, 0, 0, 1)},
        {"a run dated before 1900 moves forward too", 2000, 5000, 4, COleDateTime(1899, 12, 29, 12, 0, 0),
         COleDateTime(1899, 12, 29, 12, 0, 2)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CVekfile> source(new CVekfile(0));
        auto* file = new CProcessFile;
        file->SetOven(new COven, 1);
        file->SetProduct(new CProduct);
        file->SetRecipe(new CRecipe, 1);
        source->SetProcessFile(file);
        source->AddProbeResult(MakeProbe(1, 0, 2, 10));
        source->AddProbeResult(MakeProbe(2, 0, 2, 10));
        source->SetFilename("source.vek");
        source->AddAuditTrailEvent(10, "USER");
        source->AddOverlay(MakeRunWithProbes({1}));   // not a member: dropped
        source->SetUserZoom(CZoom(CMilliseconds(c.start), CMilliseconds(c.end), 0.0, 100.0));
        source->SetStartDateTime(c.dated);

        CVekfile adjusted(0);
        adjusted.CreateAdjustedProfile(source.get());
        EXPECT_EQ(adjusted.GetOverlayCount(), 0) << c.name;
        const CProbeResult* probe = adjusted.GetProbeResult(0);
        ASSERT_NE(probe, nullptr) << c.name;
        EXPECT_EQ(probe->GetSampleCount(), c.samples) << c.name;
        if (c.samples > 0) {
            // Probe 1 starts at 21 and rises by 10 per sample, so 41 is the third sample, now the
            // first of the part.
            EXPECT_DOUBLE_EQ(probe->GetValue(0), 41.0) << c.name;   // the sample at 2 s
        } else {
            EXPECT_EQ(probe->GetStartTime().GetMilliseconds(), 0) << c.name;
            EXPECT_EQ(probe->GetAlignmentOffset().GetMilliseconds(), 0) << c.name;
        }
        EXPECT_EQ(adjusted.GetSourceType(), 4) << c.name;
        EXPECT_EQ(adjusted.GetEditKind(), 1) << c.name;
        ASSERT_EQ(adjusted.GetSourceFileCount(), 1) << c.name;
        EXPECT_STREQ(adjusted.GetSourceFileName(0), "source.vek") << c.name;
        // The source's audit event isn't carried over: the adjusted profile starts with an empty
        // trail.
        EXPECT_EQ(adjusted.CountAuditTrailEntries(false, false, false), 0) << c.name;
        EXPECT_EQ(adjusted.GetRecipe()->GetOvenStart().GetStartMode(), 5) << c.name;
        // Before 30 December 1899 an OLE date is negative while its fraction still counts forward
        // through the day, so adding 2 s to the raw number would move the clock back. Comparing
        // text to the second also keeps tiny differences in the double out of the result.
        EXPECT_STREQ(adjusted.GetStartDateTime().Format("%Y-%m-%d %H:%M:%S"), c.startsAt.Format("%Y-%m-%d %H:%M:%S"))
            << c.name;
        EXPECT_EQ(source->GetOverlayCount(), 1) << c.name;   // the source is left as it was
    }
}

}  // namespace vekfile_multi_logger_test
