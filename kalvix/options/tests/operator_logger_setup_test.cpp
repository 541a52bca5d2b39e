// The logger set-up of operator mode kept with the operator-mode settings.

#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/workflows/operator_mode_options.h"

#include "test_folder.h"

namespace operator_logger_setup_test {

namespace {

// Names the section when saved keys are read back. The option texts in the tests spell the same
// name out, so a rename has to reach both.
const char kSection[] = "OPERATOR_MODE_WIZARD_OPTIONS";

// Turns bit 0 of each probe's interval mask into 1 or 0, in probe order, so one vector comparison
// checks the probe count and the selection together.
std::vector<int> Enabled(const CResetParameters& reset)
{
    std::vector<int> flags;
    const CProbeProfile& probes = *reset.GetProbeProfile();
    for (int i = 0; i < probes.GetProbeCount(); ++i)
        flags.push_back(probes.GetProbe(i)->IsIntervalMaskBitSet(0) ? 1 : 0);
    return flags;
}

// Follows the sample profile down to its first interval without checking a pointer on the way, so
// the profile must already hold a probe interval set with one interval in it.
std::int64_t IntervalMs(const CResetParameters& reset)
{
    return reset.GetSampleProfile()->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds();
}

const CTriggerQuantity& Trigger(const CResetParameters& reset)
{
    return *reset.GetTriggerProfile()->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
}

} // namespace

TEST(OperatorLoggerSetup, FreshSettingsHoldTheDefaultSetUp)
{
    COperatorModeWizardOptions mode(2);
    const CResetParameters& reset = *mode.GetResetParameters();
    // No file has been loaded here, so the six enabled probes, the 2000 ms and trigger type 4 come
    // from construction alone.
    EXPECT_EQ(Enabled(reset), std::vector<int>(6, 1));
    EXPECT_EQ(IntervalMs(reset), 2000);
    EXPECT_EQ(Trigger(reset).GetTriggerType(), 4);
}

TEST(OperatorLoggerSetup, KeysReadIntoTheSetUp)
{
    struct Case
    {
        const char* keys;
        std::vector<int> enabled;
        std::int64_t intervalMs;
        int triggerType;
        double triggerLevel;
    };
    // The selection is read as a bit mask with the lowest bit for the first probe: 5 is binary
    // 101, which gives {1, 0, 1}. The interval loses its fraction instead of being rounded, so
    // 1500.9 becomes 1500.
    const Case cases[] = {
        // Probe selection 5 with 3 probes: the first and third.
        {"NumberOfProbes=3\nProbeSelection=5\nSampleInterval=1500.9\nTriggerMethod=2\nTriggerValue=35.5\n",
         {1, 0, 1}, 1500, 2, 35.5},
        // More than 20 probes read as 20; no selection disables them all.
        {"NumberOfProbes=25\n", std::vector<int>(20, 0), 0, 0, 0.0},
        // A count of 0 keeps the probes; missing interval and trigger keys give 0.
        {"NumberOfProbes=0\nProbeSelection=1\n", std::vector<int>(6, 1), 0, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        TestFolder folder;
        const std::string path = folder.Path("Vantrel.ini");
        TestFolder::Put(path, std::string("[OPERATOR_MODE_WIZARD_OPTIONS]\n") + c.keys);
        CIniFile ini(path);
        // A new object for each case keeps values read by an earlier case from standing in for
        // missing keys.
        COperatorModeWizardOptions mode(2);
        ASSERT_EQ(mode.Load(&ini), 1);
        const CResetParameters& reset = *mode.GetResetParameters();
        EXPECT_EQ(Enabled(reset), c.enabled);
        EXPECT_EQ(IntervalMs(reset), c.intervalMs);
        EXPECT_EQ(Trigger(reset).GetTriggerType(), c.triggerType);
        EXPECT_DOUBLE_EQ(Trigger(reset).GetTriggerLevel(), c.triggerLevel);
    }
}

TEST(OperatorLoggerSetup, SetUpRoundTripsWithTheOptionsFile)
{
    TestFolder folder;
    const std::string path = folder.Path("Vantrel.ini");
    // Selection 10 is binary 1010, so the second and fourth of the four probes are enabled. The
    // [OTHER] section is there to show that Save leaves foreign sections alone.
    TestFolder::Put(path, "[OPERATOR_MODE_WIZARD_OPTIONS]\nNumberOfProbes=4\nProbeSelection=10\n"
                          "SampleInterval=250\nTriggerMethod=1\nTriggerValue=120.26\n"
                          "DateTimeTriggerValue=46372.5123456789\n[OTHER]\nKeep=1\n");
    CGlobalOptions options(kFamilyOven);
    options.SetIniFile(path);
    ASSERT_EQ(options.Load(), 1);
    ASSERT_EQ(options.Save(), 1);

    CIniFile ini(path);
    std::string v;
    // The saved text has a fixed form per key: the interval gains a decimal (250 becomes 250.0),
    // the trigger value is rounded to one decimal (120.26 becomes 120.3), and the date keeps its
    // ten decimals.
    const std::pair<const char*, const char*> written[] = {
        {"NumberOfProbes", "4"}, {"ProbeSelection", "10"}, {"SampleInterval", "250.0"},
        {"TriggerMethod", "1"}, {"TriggerValue", "120.3"}, {"DateTimeTriggerValue", "46372.5123456789"},
    };
    for (const auto& [key, value] : written)
    {
        ini.ReadString(kSection, key, v);
        EXPECT_EQ(v, value) << key;
    }
    ini.ReadString("OTHER", "Keep", v);
    EXPECT_EQ(v, "1");

    // A second options object has nothing but the saved file to go by, so these checks cover what
    // Save wrote and not what the first object still held.
    CGlobalOptions again(kFamilyOven);
    again.SetIniFile(path);
    ASSERT_EQ(again.Load(), 1);
    const CResetParameters& reset = *again.GetOperatorModeWizardOptions()->GetResetParameters();
    EXPECT_EQ(Enabled(reset), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(IntervalMs(reset), 250);
    EXPECT_DOUBLE_EQ(static_cast<DATE>(Trigger(reset).GetTriggerTime()), 46372.5123456789);
}

}  // namespace operator_logger_setup_test
