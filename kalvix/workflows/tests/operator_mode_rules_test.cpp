// The operator-mode wizard's page order, run and report names, typed file
// names and the fitting of the fixed logger set-up to the logger.
#include "kalvix/workflows/operator_mode_rules.h"

#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <set>

namespace operator_mode_rules_test {
namespace {

// The pages an operator passes from the verdict page, always taking the
// successor of the given choice where a page has several.
std::vector<int> WalkFrom(const SOperatorModeSequence& sequence, int page, int choice)
{
    // The starting page is part of the result, so an expected walk lists it first.
    std::vector<int> pages{page};
    // The guard ends the walk after 30 steps. A sequence that loops back on itself then fails the
    // comparison with the expected pages instead of hanging the test.
    for (int guard = 0; guard < 30; ++guard) {
        const std::vector<int> next = sequence.SuccessorsOf(page);
        // A page that the sequence does not declare gives an empty list as well, so the walk stops
        // there just as it does on a real last page.
        if (next.empty())
            break;
        // A choice beyond the end of the list falls back to the first successor. That lets a walk
        // with choice 1 pass through pages that have one way on and branch only where there are
        // two or more.
        page = next[static_cast<size_t>(choice) < next.size() ? static_cast<size_t>(choice) : 0];
        pages.push_back(page);
    }
    return pages;
}

// Successor lists are compared in order, because a page's choice is an index into its list; the
// same pages in another order would send the operator elsewhere.
TEST(OperatorModeSequence, AccountsAndSetUpPromptsChooseTheFirstAndProgrammingPages)
{
    // The same options object is used throughout and its switches are never turned back off, so
    // each block tests its new switch on top of the earlier ones. The prompted sequence, for
    // example, also has operator accounts and transducer pages.
    SOperatorModeSequenceOptions options;
    SOperatorModeSequence plain = OperatorModeWizardSequence(options);
    EXPECT_EQ(plain.firstPage, kOperatorPageConnect) << "no operator accounts: straight to the lead";
    // Without accounts the name page is left out of the sequence, which shows as an empty
    // successor list.
    EXPECT_TRUE(plain.SuccessorsOf(kOperatorPageName).empty());
    EXPECT_EQ(plain.programmingPage, kOperatorPageProgramFixed);
    EXPECT_EQ(plain.SuccessorsOf(5), (std::vector<int>{14, 12}));

    options.operatorAccounts = true;
    SOperatorModeSequence accounts = OperatorModeWizardSequence(options);
    EXPECT_EQ(accounts.firstPage, kOperatorPageName);
    EXPECT_EQ(accounts.SuccessorsOf(1), (std::vector<int>{3, 2}));
    EXPECT_EQ(accounts.SuccessorsOf(2), (std::vector<int>{3}));

    options.transducerPages = true;
    SOperatorModeSequence transducer = OperatorModeWizardSequence(options);
    // The extra page is inserted between the two existing successors, so 12 moves from index 1 to
    // index 2 while 14 stays at index 0.
    EXPECT_EQ(transducer.SuccessorsOf(5), (std::vector<int>{14, 6, 12}));
    EXPECT_EQ(transducer.SuccessorsOf(6), (std::vector<int>{14, 7}));

    options.promptResetParameters = true;
    SOperatorModeSequence prompted = OperatorModeWizardSequence(options);
    // Prompting for the reset parameters changes which page does the programming, so page 14,
    // which ended the choices above, drops out and pages 10 to 13 lead on to 15 instead.
    EXPECT_EQ(prompted.programmingPage, kOperatorPageProgram);
    EXPECT_EQ(prompted.SuccessorsOf(10), (std::vector<int>{11, 13, 12}));
    EXPECT_EQ(prompted.SuccessorsOf(11), (std::vector<int>{13}));
    EXPECT_EQ(prompted.SuccessorsOf(12), (std::vector<int>{13}));
    EXPECT_EQ(prompted.SuccessorsOf(13), (std::vector<int>{15}));
    EXPECT_TRUE(prompted.SuccessorsOf(14).empty()) << "the fixed-set-up page is not used";

    options.processFilePage = true;
    EXPECT_EQ(OperatorModeWizardSequence(options).SuccessorsOf(17), (std::vector<int>{18}));
}

TEST(OperatorModeSequence, ViewingPrintingAndNamingChooseThePagesAfterTheVerdict)
{
    // The eight cases cover every combination of the three switches. Page 24 appears only when the
    // operator names the run. With viewing disabled it takes the place of page 20, as in 19, 24,
    // 23; with viewing enabled it comes after it, as in 19, 20, 21, 24, 23.
    struct Case {
        bool view, print, named;  // viewing disabled, printing disabled, the operator names the run
        std::vector<int> viewing;  // the walk choosing 0 everywhere
        std::vector<int> skipping; // the walk choosing 1 where there is a choice
    };
    // With viewing disabled both walks are the same, since no page on the way offers a second
    // choice. With viewing enabled choice 1 leaves out page 21. Page 22 is passed only while
    // printing is enabled.
    const Case cases[] = {
        {true, true, false, {19, 20, 23}, {19, 20, 23}},
        {true, true, true, {19, 24, 23}, {19, 24, 23}},
        {true, false, false, {19, 20, 22, 23}, {19, 20, 22, 23}},
        {true, false, true, {19, 24, 22, 23}, {19, 24, 22, 23}},
        {false, true, false, {19, 20, 21, 23}, {19, 20, 23}},
        {false, true, true, {19, 20, 21, 24, 23}, {19, 20, 24, 23}},
        {false, false, false, {19, 20, 21, 22, 23}, {19, 20, 22, 23}},
        {false, false, true, {19, 20, 21, 24, 22, 23}, {19, 20, 24, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "V " << c.view << " P " << c.print << " F " << c.named);
        SOperatorModeSequenceOptions options;
        options.disableViewing = c.view;
        options.disablePrinting = c.print;
        options.promptResultsFile = c.named;
        const SOperatorModeSequence sequence = OperatorModeWizardSequence(options);
        // Both walks start at the verdict page, 19, so the pages before it do not affect the
        // comparison.
        EXPECT_EQ(WalkFrom(sequence, 19, 0), c.viewing);
        EXPECT_EQ(WalkFrom(sequence, 19, 1), c.skipping);
        // Every page named as a successor is declared, and only 23 ends.
        for (const auto& entry : sequence.next) {
            if (entry.second.empty()) {
                EXPECT_EQ(entry.first, kOperatorPageRunAgain);
            }
            // Page 23 is exempt because it rightly has no successors. For any other page an empty
            // list means that a successor was named without being declared, which would strand the
            // operator there.
            for (int successor : entry.second)
                EXPECT_TRUE(successor == 23 || !sequence.SuccessorsOf(successor).empty()) << successor;
        }
    }
}

TEST(SurveyOperatorSequence, ModesAccountsViewingAndPrintingChooseThePages)
{
    // The view and print flags mean disabled, so false, false is the case with the most pages.
    struct Case {
        const char* name;
        int mode;
        bool accounts, view, print;  // operator accounts, viewing disabled, printing disabled
        int first;
        std::vector<int> viewing;   // from the verdict, choice 0 everywhere
        std::vector<int> skipping;  // from the verdict, choice 1 where there is a choice
    };
    // Page 13 is passed only when viewing is enabled and choice 0 is taken, page 14 only when
    // printing is enabled. Choice 1 at page 12 goes straight to the page after 13, as in 11, 12,
    // 14, 15.
    const Case cases[] = {
        {"operator mode", kSurveyOperatorMode, false, false, false, 3, {11, 12, 13, 14, 15}, {11, 12, 14, 15}},
        {"with accounts", kSurveyOperatorMode, true, false, false, 1, {11, 12, 13, 14, 15}, {11, 12, 14, 15}},
        {"no printing", kSurveyOperatorMode, false, false, true, 3, {11, 12, 13, 15}, {11, 12, 15}},
        {"no viewing", kSurveyOperatorMode, false, true, false, 3, {11, 12, 14, 15}, {11, 12, 14, 15}},
        {"neither", kSurveyOperatorMode, true, true, true, 1, {11, 12, 15}, {11, 12, 15}},
        // From the main window the settings and the accounts do not count.
        {"main window", kSurveyFromMainWindow, true, true, true, 3, {11}, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SOperatorModeSequence sequence = SurveyOperatorWizardSequence(c.mode, c.accounts, c.view, c.print);
        EXPECT_EQ(sequence.firstPage, c.first);
        EXPECT_EQ(WalkFrom(sequence, 11, 0), c.viewing);
        EXPECT_EQ(WalkFrom(sequence, 11, 1), c.skipping);
        // Pages 3 to 11 make nine, and the viewing walk begins with 11 again, hence the minus one.
        // In plain operator mode this gives 9 + 5 - 1 = 13 pages, 3 to 15.
        EXPECT_EQ(WalkFrom(sequence, 3, 0).size(), 9u + c.viewing.size() - 1) << "survey to download in order";
        // With accounts, page 1 leads either straight to page 3 or through page 2 to the same
        // page. Without them page 1 has no successors and the sequence starts at 3.
        if (c.first == 1) {
            EXPECT_EQ(sequence.SuccessorsOf(1), (std::vector<int>{3, 2}));
            EXPECT_EQ(sequence.SuccessorsOf(2), (std::vector<int>{3}));
        } else {
            EXPECT_TRUE(sequence.SuccessorsOf(1).empty());
        }
    }
    // Save mode has a single entry that leads nowhere. The size is asserted before front() is
    // called, because front() on an empty list is undefined.
    const SOperatorModeSequence save = SurveyOperatorWizardSequence(kSurveySaveMode, true, false, false);
    EXPECT_EQ(save.firstPage, 1);
    ASSERT_EQ(save.next.size(), 1u) << "only the save page";
    EXPECT_TRUE(save.next.front().second.empty());
}

TEST(OperatorRunNames, TheBaseFolderAndTimeOfAnAutomaticName)
{
    // The default name serves as the last resort for a base name and also as the marker by which a
    // run folder is recognised as needing no sub-folder.
    const CString def = "Run";
    // With the flag false the prefix wins over the process file. With it true the prefix is
    // ignored and the process file's name is used without its folder and extension, so /p/Oven
    // A.prc gives Oven A.
    EXPECT_EQ(OperatorRunBaseName(false, "Line 2", "/p/Oven A.prc", def), CString("Line 2"));
    EXPECT_EQ(OperatorRunBaseName(true, "Line 2", "/p/Oven A.prc", def), CString("Oven A"))
        << "the prefix is only used for automatic names";
    // With neither a prefix nor a process file to take a name from, the default is used.
    EXPECT_EQ(OperatorRunBaseName(false, "", "", def), def);

    // The result ends in exactly one slash whether or not the given folder had one, so a file name
    // can be appended directly. The third argument, when true, suppresses the sub-folder even for
    // a name that is not the default.
    EXPECT_EQ(OperatorRunFolder("/runs", "Line 2", false, def), CString("/runs/Line 2/"));
    EXPECT_EQ(OperatorRunFolder("/runs/", def, false, def), CString("/runs/")) << "no sub-folder of the default";
    EXPECT_EQ(OperatorRunFolder("/runs", "Line 2", true, def), CString("/runs/"));

    // The two times differ in every field, so the expected names show which of them was used.
    const COleDateTime start(2026, 3, 4, 5, 6, 7);
    const COleDateTime now(2026, 12, 20, 1, 2, 3);
    // Year, month, day, hour and minute are written with two digits each and the seconds are
    // dropped, so 2026-03-04 05:06:07 becomes 26-03-04 05-06. Two runs started in one minute
    // therefore get the same name at this stage.
    EXPECT_EQ(OperatorRunFileName("Line 2", start, now, ".vek"), CString("Line 2 26-03-04 05-06.vek"));
    COleDateTime invalid;
    // The status has to be set by hand to stand for a run that has no usable start time.
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(OperatorRunFileName("Line 2", invalid, now, ".vek"), CString("Line 2 26-12-20 01-02.vek"))
        << "a run without a valid start time is named with the current time";
}

TEST(OperatorRunNames, ASecondRunInTheSameMinuteIsKeptBesideTheFirst)
{
    // The set plays the part of the disk. The lambda captures it by reference, so each path
    // inserted below is seen by the next call.
    std::set<std::string> files;
    auto exists = [&files](const CString& path) { return files.count(path.GetString()) != 0; };
    const CString path = "/runs/Line 2 26-12-20 01-02.vek";
    // A path that is not taken comes back unchanged; the first number added is 2.
    EXPECT_EQ(UniqueRunFilePath(path, exists), path);
    files.insert(path.GetString());
    // The number goes before the extension, so the file keeps its type. Numbers are tried upwards
    // until one is free: with the plain name and (2) both taken, the result is (3).
    EXPECT_EQ(UniqueRunFilePath(path, exists), CString("/runs/Line 2 26-12-20 01-02 (2).vek"));
    files.insert("/runs/Line 2 26-12-20 01-02 (2).vek");
    EXPECT_EQ(UniqueRunFilePath(path, exists), CString("/runs/Line 2 26-12-20 01-02 (3).vek"));
    // A dot in a folder name is not an extension.
    files.insert("/a.b/run");
    EXPECT_EQ(UniqueRunFilePath("/a.b/run", exists), CString("/a.b/run (2)"));
}

TEST(OperatorRunNames, PdfReportsOfNamedAndUnnamedRuns)
{
    const COleDateTime now(2026, 12, 20, 1, 2, 3);
    // A run without a file gets a name from the current time, here down to the second. The flag
    // then picks the folder: the reports folder when true, the runs folder when false.
    EXPECT_EQ(OperatorPdfFilePath("", "/reports", true, "/runs", now, " report.pdf"),
              CString("/reports/PDF 2026-12-20 01-02-03.pdf"));
    EXPECT_EQ(OperatorPdfFilePath("", "/reports", false, "/runs", now, " report.pdf"),
              CString("/runs/PDF 2026-12-20 01-02-03.pdf"));
    EXPECT_EQ(OperatorPdfFilePath("/runs/Line 2/Line 2 26-12-20 01-02.vek", "/reports", true, "/runs", now,
                                  " report.pdf"),
              CString("/runs/Line 2/Line 2 26-12-20 01-02 report.pdf"));
}

TEST(OperatorRunNames, TypedNamesWithoutTextOrWithFileSystemCharactersAreRefused)
{
    // Spaces alone count as blank, like an empty name. A dot is refused along with the characters
    // that file systems reserve, so a typed name cannot bring its own extension. Spaces inside a
    // name are allowed, as in Batch 7.
    const struct {
        const char* name;
        ERunFileNameProblem problem;
    } cases[] = {
        {"Batch 7", kRunFileNameOk}, {"   ", kRunFileNameBlank},         {"", kRunFileNameBlank},
        {"a:b", kRunFileNameBadCharacter}, {"run.1", kRunFileNameBadCharacter}, {"x?", kRunFileNameBadCharacter},
        {"a/b", kRunFileNameBadCharacter}, {"a\\b", kRunFileNameBadCharacter}, {"<a>", kRunFileNameBadCharacter},
        {"a|b", kRunFileNameBadCharacter}, {"\"a\"", kRunFileNameBadCharacter}, {"a*", kRunFileNameBadCharacter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRunFileName(c.name), c.problem) << '"' << c.name << '"';
}

// Builds a set-up with one probe per flag and exactly one trigger. FirstTrigger relies on that
// shape, and the tests vary only what they pass in.
CResetParameters OperatorSetup(std::vector<bool> enabled, int triggerType, double level, const COleDateTime& time)
{
    CResetParameters setup;
    CProbeProfile probes;
    for (bool on : enabled) {
        CProbe probe;
        // Bit 0 of the interval mask says whether the probe is on, so mask 1 is on and mask 0 is
        // off.
        probe.SetIntervalMask(on ? 1 : 0);
        probes.AddProbe(probe);
    }
    setup.SetProbeProfile(probes);
    CTriggerQuantity trigger;
    trigger.SetTriggerType(triggerType);
    trigger.SetTriggerLevel(level);
    trigger.SetTriggerTime(time);
    // A trigger lies two levels deep, as a quantity inside an event inside the profile. Each level
    // is filled before it is handed to the next one.
    CTriggerDefinitions event;
    event.AddTriggerQuantity(trigger);
    CTriggerProfile triggers;
    triggers.AddTriggerDefinitions(event);
    setup.SetTriggerProfile(triggers);
    return setup;
}

// The logger's own list: measurement types per probe, all on.
CResetParameters LoggerParameters(const std::vector<int>& measurements)
{
    // Only the probe list is filled in. The sample intervals the tests find afterwards therefore
    // come from ApplyOperatorSetup.
    CResetParameters parameters;
    CProbeProfile probes;
    for (int type : measurements) {
        CProbe probe;
        probe.SetMeasurementType(type);
        probe.SetIntervalMask(1);
        probes.AddProbe(probe);
    }
    parameters.SetProbeProfile(probes);
    return parameters;
}

// Reads the first quantity of the first event, so the parameters must hold at least one of each.
// The reference belongs to the parameters and should not be kept across a change to their
// triggers.
const CTriggerQuantity& FirstTrigger(CResetParameters& parameters)
{
    return *parameters.GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
}

TEST(OperatorLoggerSetup, TriggersAreFittedToTheLoggerType)
{
    const COleDateTime now(2026, 12, 20, 10, 0, 0);
    const COleDateTime yesterday(2026, 12, 19, 10, 0, 0);
    const COleDateTime tomorrow(2026, 12, 21, 10, 0, 0);
    // A date trigger in the past is moved to five minutes from now, here 10:05, while a future one
    // is kept. Levels are held within -150 to 1750. A trigger the logger type cannot take becomes
    // type 0, and type 11 turns a missing trigger into type 4. The time is left alone for the
    // other trigger types, even when it is past.
    const struct {
        const char* name;
        int loggerType, trigger;
        double level;
        COleDateTime time;
        int wantType;
        double wantLevel;
        COleDateTime wantTime;
    } cases[] = {
        {"date of yesterday", 8, 3, 0.0, yesterday, 3, 0.0, now + COleDateTimeSpan(0, 0, 5, 0)},
        {"date of tomorrow kept", 8, 3, 0.0, tomorrow, 3, 0.0, tomorrow},
        {"level above the range", 8, 1, 2000.0, yesterday, 1, 1750.0, yesterday},
        {"level below the range", 8, 2, -200.0, yesterday, 2, -150.0, yesterday},
        {"type 11 without a trigger", 11, 0, 0.0, yesterday, 4, 0.0, yesterday},
        {"type 21 date-time kept", 21, 3, 0.0, tomorrow, 3, 0.0, tomorrow},
        {"type 19 no date-time", 19, 3, 0.0, tomorrow, 0, 0.0, tomorrow},
        {"type 2 no button", 2, 4, 0.0, yesterday, 0, 0.0, yesterday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call changes its target in place, so each case starts with a fresh one.
        CResetParameters target = LoggerParameters({0, 0});
        ApplyOperatorSetup(target, OperatorSetup({true, true}, c.trigger, c.level, c.time), c.loggerType, 2000, now);
        const CTriggerQuantity& trigger = FirstTrigger(target);
        EXPECT_EQ(trigger.GetTriggerType(), c.wantType);
        EXPECT_DOUBLE_EQ(trigger.GetTriggerLevel(), c.wantLevel);
        // As a number the time counts days, so the tolerance of 1e-6 is just under a tenth of a
        // second. The five-minute shift is about 0.0035 days and is still told apart clearly.
        EXPECT_NEAR(static_cast<double>(trigger.GetTriggerTime()), static_cast<double>(c.wantTime), 1e-6);
    }
}

TEST(OperatorLoggerSetup, ProbesAndIntervalsFollowTheSetUp)
{
    const COleDateTime now(2026, 12, 20, 10, 0, 0);
    // Probe 1 measures humidity: probe 2 stays on although the set-up has it
    // off; probe 4 is beyond the set-up and stays on.
    const CResetParameters setup = OperatorSetup({true, true, false, false}, 4, 0.0, now);
    // The logger lists five probes against the four of the set-up, so both the humidity probe and
    // the surplus one are put to the test.
    CResetParameters single = LoggerParameters({0, 3, 0, 0, 0});
    ApplyOperatorSetup(single, setup, 8, 2000, now);
    std::vector<unsigned> masks;
    for (int i = 0; i < single.GetProbeProfile()->GetProbeCount(); ++i)
        masks.push_back(single.GetProbeProfile()->GetProbe(i)->GetIntervalMask());
    // The probes started with mask 1, so 0xFFFF shows that the masks are rewritten for the whole
    // list. Switching a probe off clears bit 0 alone, which turns 0xFFFF into 0xFFFE.
    EXPECT_EQ(masks, (std::vector<unsigned>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE, 0xFFFF}));
    // This logger type gets one list with one interval, shared by all five probes.
    ASSERT_EQ(single.GetSampleProfile()->GetCount(), 1);
    const CProbeSampleIntervals* list = single.GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_EQ(list->GetIntervalCount(), 1);
    EXPECT_EQ(list->GetInterval(0)->GetInterval().GetMilliseconds(), 2000);

    // A 21-series logger samples each probe on its own: 0 ms for a probe
    // that is off; one trigger quantity is left.
    CResetParameters perProbe = LoggerParameters({0, 0, 0});
    // Two quantities are put into the event beforehand so that the reduction to one can be seen
    // below.
    perProbe.GetTriggerProfile()->AddTriggerDefinitions(CTriggerDefinitions());
    perProbe.GetTriggerProfile()->GetTriggerDefinitions(0)->AddTriggerQuantity(CTriggerQuantity());
    perProbe.GetTriggerProfile()->GetTriggerDefinitions(0)->AddTriggerQuantity(CTriggerQuantity());
    ApplyOperatorSetup(perProbe, OperatorSetup({true, false, true}, 1, 50.0, now), 21, 1000, now);
    const CProbeSampleIntervals* intervals = perProbe.GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_EQ(intervals->GetIntervalCount(), 3);
    EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), 1000);
    EXPECT_EQ(intervals->GetInterval(1)->GetInterval().GetMilliseconds(), 0);
    EXPECT_EQ(intervals->GetInterval(2)->GetInterval().GetMilliseconds(), 1000);
    // One quantity must remain, and it must be the set-up's type 1 trigger rather than one of the
    // blank ones added above.
    EXPECT_EQ(perProbe.GetTriggerProfile()->GetTriggerDefinitions(0)->GetCount(), 1);
    EXPECT_EQ(FirstTrigger(perProbe).GetTriggerType(), 1);

    // Type 19 programs 64 probes whatever the set-up holds.
    CResetParameters type19 = LoggerParameters({0});
    ApplyOperatorSetup(type19, setup, 19, 1000, now);
    // Neither input could give this count by itself: the logger's list has one probe and the
    // set-up four.
    EXPECT_EQ(type19.GetProbeProfile()->GetProbeCount(), 64);

    // Unknown types are left alone.
    CResetParameters other = LoggerParameters({0, 0});
    ApplyOperatorSetup(other, OperatorSetup({false, false}, 1, 5000.0, now), 5, 1000, now);
    // A mask still at 1 shows that the probe was not touched at all: a known type would have
    // rewritten it to 0xFFFF or 0xFFFE. The missing sample list shows the same for the interval.
    EXPECT_EQ(other.GetProbeProfile()->GetProbe(0)->GetIntervalMask(), 1u);
    EXPECT_EQ(other.GetSampleProfile()->GetCount(), 0);
}

// A set-up without an interval (none stored, or 0 ms from settings that
// lack the key) asks for the default; a stored interval is kept.
TEST(OperatorLoggerSetup, ASetUpWithoutAnIntervalAsksForTheDefault)
{
    // The list flag tells a profile without any list from one whose list is empty; both give 2000.
    // Only the first interval counts in the cases with entries, so 750 followed by 0 gives 750.
    const struct {
        const char* name;
        bool list;
        std::vector<long long> intervals;
        long long want;
    } cases[] = {
        {"no list", false, {}, 2000},
        {"an empty list", true, {}, 2000},
        {"0 ms", true, {0}, 2000},
        {"stored 750 ms", true, {750, 0}, 750},
        {"stored 60 s", true, {60000}, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSampleProfile samples;
        if (c.list) {
            CProbeSampleIntervals list;
            // With no intervals given the loop does nothing, and the empty list is still added to
            // the profile.
            for (long long ms : c.intervals) {
                CSampleInterval interval;
                interval.SetInterval(CMilliseconds(ms));
                list.AddInterval(interval);
            }
            samples.AddProbeSampleIntervals(list);
        }
        EXPECT_EQ(OperatorSetupSampleInterval(samples), c.want);
    }
}

// The logger starts with eight probes and the set-up with six, and the transducer flag decides
// which side gives way.
TEST(OperatorLoggerSetup, AType7LoggerAndTheSetUpAgreeOnTheProbeCount)
{
    const COleDateTime now(2026, 12, 20, 10, 0, 0);
    struct Case {
        const char* name;
        bool transducerPages;
        int wantLogger, wantSetup;
    };
    for (const Case& c : {Case{"the set-up grows", true, 8, 8}, Case{"the logger's list shrinks", false, 6, 6}}) {
        SCOPED_TRACE(c.name);
        // Both sides are rebuilt for each case, because the fitting may change either of them.
        CResetParameters logger = LoggerParameters({0, 0, 0, 0, 0, 0, 0, 0});
        CResetParameters setup = OperatorSetup({true, true, true, true, true, false}, 4, 0.0, now);
        // Both profiles are passed so that either can be resized: with the flag true the set-up
        // grows from 6 to 8, and with it false the logger's list shrinks from 8 to 6.
        FitType7ProbeCounts(*logger.GetProbeProfile(), *setup.GetProbeProfile(), c.transducerPages);
        EXPECT_EQ(logger.GetProbeProfile()->GetProbeCount(), c.wantLogger);
        EXPECT_EQ(setup.GetProbeProfile()->GetProbeCount(), c.wantSetup);
        // Probe 7 exists only in the set-up that has grown, so it may be looked up only in this
        // case. Probe 5 was switched off at the start and must still be off after the growth.
        if (c.transducerPages) {
            EXPECT_TRUE(setup.GetProbeProfile()->GetProbe(7)->IsIntervalMaskBitSet(0)) << "new probes are on";
            EXPECT_FALSE(setup.GetProbeProfile()->GetProbe(5)->IsIntervalMaskBitSet(0)) << "old ones keep theirs";
        }
    }
}

} // namespace
} // namespace operator_mode_rules_test
