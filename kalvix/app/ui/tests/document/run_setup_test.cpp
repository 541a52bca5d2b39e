// The set-up of runs: the process file a run is given, the default set-up and
// its oven start, the defaults a process file is brought to, and carrying a
// run over to another process file.
#include "kalvix/app/ui/tests/app_ui_fixture.h"

#include <fstream>

#include <QRadioButton>

#include "kalvix/app/customizeable_features.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/app/ui/startup/load_profile_wizard.h"
#include "kalvix/wizard/ui/reset_and_download_wizard.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/options/program_options.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/logger_splitter.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/furnace_survey_run_backup.h"
#include "kalvix/reports/ui/settings/furnace_survey_print_options_sheet.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include <QApplication>
#include <QListWidget>
#include <QCursor>
#include <QImage>

#include <cmath>
#include <functional>

namespace run_setup_test {

using namespace app_ui_fixture;

CStringTable::Texts SetUpTexts()
{
    return {{149, "Untitled"}, {1105, "Entry"}, {1106, "Exit"}, {2626, "The process file could not be opened."},
            {236, "Only line ovens."}, {833, "1,2,3,4,5,6,7,8,9,10,11,12"},
            {838, "10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180,190,200"}};
}

// A document with a fake frame, options and customisation; message boxes
// are recorded and answered OK.
class RunSetUpTest : public ::testing::Test
{
protected:
    RunSetUpTest()
        : m_texts(SetUpTexts()),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return IDOK;
          })
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.AddView(&view);
    }
    ~RunSetUpTest() override { doc.SetFrame(nullptr); }

    // A run with its default set-up as the current entry of a tab, and its
    // recipe's furnace survey parameters.
    void OpenSurveyRun(CVekfile*& run, CFurnaceSurveyAnalysisParameters*& survey)
    {
        std::unique_ptr<CVekfile> owned = MakeRun(2, 20);
        run = owned.get();
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run, false, "", false, false, false));
        doc.AppendEntry("", owned.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
        survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
            run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(18, 0));
        ASSERT_NE(survey, nullptr);
    }

    // A run with its default set-up as the current entry, in an installation
    // of the product kind with its analysis catalogue.
    CVekfile* OpenCurrentRun(int family, int probes, int samples = 20)
    {
        doc.SetProductFamily(family);
        doc.BuildAnalysisCatalogue();
        std::unique_ptr<CVekfile> owned = MakeRun(probes, samples);
        CVekfile* run = owned.get();
        EXPECT_TRUE(doc.AssignProcessFile(nullptr, run, false, "", false, false, false));
        doc.AppendEntry("", owned.release());
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        return run;
    }

    // A run of two probes and 100 samples with its default set-up, whose
    // recipe's oven start is of that type in the given mode.
    void MakeRunWithOvenStart(int mode, int type, std::unique_ptr<CVekfile>& run, COvenStart*& start)
    {
        run = MakeRun(2, 100);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        start = &run->GetProcessFile()->GetRecipe()->GetOvenStart();
        start->SetStartMode(mode);
        start->SetStartType(type);
    }

    // A process file on disk: an oven with zones, a recipe and a product.
    std::string WriteProcessFile(const std::string& name, int ovenType = 0)
    {
        CProcessFile file;
        auto* oven = new COven;
        oven->SetOvenTypeCode(ovenType);
        doc.AddDefaultOvenZones(oven);
        CZone inner;
        inner.SetName("Zone 1");
        inner.SetInsideOven(1);
        inner.SetLength(CMillimeters(500.0, kLengthMillimeters));
        oven->InsertZone(1, inner);
        file.SetOven(oven, 1);
        file.SetOwnsOven(1);
        file.SetRecipe(doc.CreateDefaultRecipe(), 1);
        file.SetOwnsRecipe(1);
        auto* product = doc.CreateDefaultProduct();
        product->SetProductName("Board");
        product->SetProbeCount(3, 1);
        file.SetProduct(product);
        file.SetOwnsProduct(1);
        const std::string path = folder.Path(name);
        EXPECT_TRUE(SaveProcessFile(&file, path.c_str()));
        return path;
    }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
};

int ProbeMapNumbers(const CProduct* product, std::vector<int>& numbers)
{
    numbers.clear();
    for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
        numbers.push_back(product->GetProbeMapEntry(i)->GetProbeNumber());
    return static_cast<int>(numbers.size());
}

std::vector<int> OneToN(int n)
{
    std::vector<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers.push_back(i);
    return numbers;
}

// Every way the choice can fail ends in the default set-up, never in none;
// a file that loads is taken with its path as process name.
TEST_F(RunSetUpTest, EveryFailedOrCancelledChoiceGivesTheDefaultSetUp)
{
    const std::string good = WriteProcessFile("good.pro");
    const std::string broken = folder.Path("broken.pro");
    std::ofstream(broken) << "not a compound file";

    struct Case
    {
        const char* name;
        int answer;
        std::string path;
        bool useProcessFile;
        bool asked;
        bool defaultSetUp;
        bool reported;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, good, false, true, true, false},
        {"OK without a path", IDOK, "", false, true, true, false},
        {"a file that fails to load", IDOK, broken, false, true, true, true},
        {"a file that loads", IDOK, good, false, true, false, false},
        {"UseProcessFile ignores ask", IDOK, good, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        options.SetUseProcessFile(c.useProcessFile ? 1 : 0);
        bool asked = false;
        doc.GetSetUpHooks().selectProcessFile = [&](SProcessChoice& choice) {
            asked = true;
            choice.path = c.path.c_str();
            return c.answer;
        };
        std::unique_ptr<CVekfile> run = MakeRun(4, 20);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), true, "", true, false, false));
        EXPECT_EQ(asked, c.asked);
        CProcessFile* file = run->GetProcessFile();
        ASSERT_NE(file, nullptr);
        ASSERT_NE(file->GetRecipe(), nullptr);
        ASSERT_NE(file->GetOven(), nullptr);
        EXPECT_EQ(std::string(file->GetProcessName()), c.defaultSetUp ? std::string("Untitled") : c.path);
        EXPECT_EQ(std::any_of(messages.begin(), messages.end(),
                              [](const std::string& m) { return m.find("could not be opened") != std::string::npos; }),
                  c.reported);
    }
}

TEST_F(RunSetUpTest, WithoutFrameOrCustomisationNothingIsAssigned)
{
    std::unique_ptr<CVekfile> run = MakeRun(2, 10);
    doc.SetCustomizeableFeatures(nullptr);
    EXPECT_FALSE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    EXPECT_EQ(run->GetProcessFile(), nullptr);
}

TEST_F(RunSetUpTest, TheDefaultProductHasOneMapEntryPerProbe)
{
    std::unique_ptr<CVekfile> run = MakeRun(12, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    std::vector<int> numbers;
    ProbeMapNumbers(run->GetProcessFile()->GetProduct(), numbers);
    EXPECT_EQ(numbers, OneToN(12));

    options.SetDefaultNumberOfProbes(5);
    CProcessFile alone;
    doc.FillDefaultProcessFile(&alone, 0, false);
    ProbeMapNumbers(alone.GetProduct(), numbers);
    EXPECT_EQ(numbers, OneToN(5));
    // The oven has only its two zones outside, named by the resources.
    ASSERT_EQ(alone.GetOven()->GetZoneCount(), 2);
    EXPECT_EQ(std::string(alone.GetOven()->GetZone(0)->GetName()), "Entry");
    EXPECT_EQ(std::string(alone.GetOven()->GetZone(1)->GetName()), "Exit");
    EXPECT_EQ(alone.GetOven()->GetZoneCount(0, 1), 0);
}

// A solar default product aligns its probes by number alone: aligned, with
// neither the alignment parameter nor the along-the-belt option; the other
// kinds keep the product's own defaults.
TEST_F(RunSetUpTest, TheDefaultProductsAlignmentByProductKind)
{
    const CProduct plain;
    const struct
    {
        int family;
        int mode;
        int parameter;
        int option;
    } cases[] = {
        {kProductSolar, 1, 0, 0},
        {kProductOven, plain.GetProbeAlignmentMode(), plain.GetProbeAlignmentParameter(), plain.GetAlignmentOption()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        CProcessFile file;
        doc.FillDefaultProcessFile(&file, 3, false);
        const CProduct* product = file.GetProduct();
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->GetProbeAlignmentMode(), c.mode);
        EXPECT_EQ(product->GetProbeAlignmentParameter(), c.parameter);
        EXPECT_EQ(product->GetAlignmentOption(), c.option);
    }
}

// A food run given the default process (an imported retort trace) is a
// batch: no line speed, so no position at any time and no distance column;
// the other kinds keep the recipe's one speed of 10 mm a second.
TEST_F(RunSetUpTest, AFoodRunOnTheDefaultProcessHasNoLineSpeed)
{
    const struct
    {
        int family;
        bool positions;
    } cases[] = {{kProductFood, false}, {kProductOven, true}, {kProductReflow, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        std::unique_ptr<CVekfile> run = MakeRun(3, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        double position = 0.0;
        EXPECT_EQ(run->GetPositionAtTime(CMilliseconds(5000), nullptr, position), c.positions);
        if (c.positions) {
            EXPECT_DOUBLE_EQ(position, 50.0);
        }
    }
}

// The connected logger's first trigger decides the default recipe's oven start.
TEST_F(RunSetUpTest, TheLoggerTriggerGivesTheDefaultOvenStart)
{
    struct Case
    {
        int family;
        int triggerType;
        int method;
        int kind;
    };
    const Case cases[] = {
        {kProductReflow, 1, 2, 3}, {kProductOven, 1, 0, 3}, {kProductOven, 2, 1, 3},
        {kProductReflow, 2, 5, 1}, {kProductOven, 0, 5, 1}, {kProductSolar, 0, 3, -1},
    };
    // The logger object of the program's communications manager.
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    doc.SetCommsManager(&manager);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " trigger " << c.triggerType);
        doc.SetProductFamily(c.family);
        manager.CreateLogger();
        CResetParameters* logger = manager.GetLogger()->GetResetParameters();
        ASSERT_EQ(logger->GetTriggerProfile()->GetCount(), 0);
        if (c.triggerType != 0) {
            CTriggerDefinitions definitions;
            CTriggerQuantity quantity;
            quantity.SetTriggerType(c.triggerType);
            quantity.SetTriggerLevel(150.0);
            definitions.AddTriggerQuantity(quantity);
            logger->GetTriggerProfile()->AddTriggerDefinitions(definitions);
        }
        CProcessFile file;
        doc.FillDefaultProcessFile(&file, 3, true);
        const COvenStart& start = file.GetRecipe()->GetOvenStart();
        EXPECT_EQ(start.GetStartMode(), c.method);
        if (c.kind >= 0) {
            EXPECT_EQ(start.GetStartType(), c.kind);
        }
        if (c.kind == 3) {
            EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 150.0);
        }
    }
    // Without the logger trigger the start is always at time 0.
    doc.SetProductFamily(kProductOven);
    CProcessFile file;
    doc.FillDefaultProcessFile(&file, 3, false);
    EXPECT_EQ(file.GetRecipe()->GetOvenStart().GetStartMode(), 5);
    EXPECT_EQ(file.GetRecipe()->GetOvenStart().GetTime().GetMilliseconds(), 0);
    doc.SetCommsManager(nullptr);
}

TEST_F(RunSetUpTest, AClockTimeOvenStartCountsFromTheRunsStartTime)
{
    std::unique_ptr<CVekfile> run;
    COvenStart* made = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeRunWithOvenStart(5, 2, run, made));
    COvenStart& start = *made;
    start.SetClockTime(COleDateTime(2024, 3, 1, 8, 0, 0));

    const long long before = run->GetFirstStartTime().GetMilliseconds();
    run->SetStartDateTime(COleDateTime());
    EXPECT_EQ(doc.ApplyOvenStart(false, run.get(), false), 0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), before);

    run->SetStartDateTime(COleDateTime(2024, 3, 1, 7, 59, 30));
    EXPECT_NE(doc.ApplyOvenStart(false, run.get(), false), 0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 30000);
}

TEST_F(RunSetUpTest, ATimeOvenStartIsWrittenBackAsTimeAndDistance)
{
    std::unique_ptr<CVekfile> run;
    COvenStart* made = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeRunWithOvenStart(5, 1, run, made));
    COvenStart& start = *made;
    start.SetTime(CMilliseconds(5000));
    EXPECT_NE(doc.ApplyOvenStart(false, run.get(), false), 0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 5000);
    EXPECT_EQ(start.GetTime().GetMilliseconds(), 5000);
    // A time between two samples goes to the nearer one, in the run and in
    // the recipe.
    for (const auto& [given, snapped] : std::vector<std::pair<long long, long long>>{{7400, 7000}, {7600, 8000}}) {
        start.SetTime(CMilliseconds(given));
        EXPECT_NE(doc.ApplyOvenStart(false, run.get(), false), 0);
        EXPECT_EQ(start.GetTime().GetMilliseconds(), snapped) << given;
    }
    // A run without a process file is left alone.
    std::unique_ptr<CVekfile> bare = MakeRun(2, 10);
    EXPECT_EQ(doc.ApplyOvenStart(false, bare.get(), false), 0);
}

TEST_F(RunSetUpTest, AMarkerOvenStartTakesTheFirstProbesMarkerSample)
{
    std::unique_ptr<CVekfile> run = MakeRun(2, 20);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    run->GetProcessFile()->GetRecipe()->GetOvenStart().SetStartMode(4);
    // No marker in the readings: the run stays where it is.
    EXPECT_EQ(doc.ApplyOvenStart(false, run.get(), false), 0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);

    CMilliseconds marked;
    ASSERT_TRUE(run->GetProbeResult(0)->GetSampleTime(6, marked));
    run->GetProbeResult(0)->SetValueAt(6, kUnsetEventMark);
    EXPECT_NE(doc.ApplyOvenStart(false, run.get(), false), 0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), marked.GetMilliseconds());
}

TEST_F(RunSetUpTest, TheAnalysisZoomIsUsedOnlyForRunsInsideAnOven)
{
    std::unique_ptr<CVekfile> run = MakeRun(2, 10);
    EXPECT_FALSE(doc.UseAnalysisZoom(nullptr));
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    // The default oven has no zones between entry and exit.
    EXPECT_FALSE(doc.UseAnalysisZoom(run.get()));
    CZone inner;
    inner.SetInsideOven(1);
    run->GetProcessFile()->GetOven()->InsertZone(1, inner);
    EXPECT_TRUE(doc.UseAnalysisZoom(run.get()));
    run->SetRunType(2);
    EXPECT_FALSE(doc.UseAnalysisZoom(run.get()));
    run->SetRunType(0);
    doc.SetProductFamily(kProductSolar);
    EXPECT_FALSE(doc.UseAnalysisZoom(run.get()));
}

// ---------------------------------------------------------------------------
// Process-file defaults

TEST_F(RunSetUpTest, AProcessFileWithoutOvenOrRecipeIsLeftAlone)
{
    CProcessFile noOven;
    noOven.SetRecipe(new CRecipe, 1);
    noOven.SetOwnsRecipe(1);
    doc.SetUpProcessFileDefaults(nullptr, &noOven, false);
    EXPECT_EQ(noOven.GetRecipe()->GetAnalysisParametersCount(), 0);
    EXPECT_EQ(noOven.GetRecipe()->GetRuntimeClass(), RUNTIME_CLASS(CRecipe));

    CProcessFile noRecipe;
    noRecipe.SetOven(new COven, 1);
    noRecipe.SetOwnsOven(1);
    doc.SetUpProcessFileDefaults(nullptr, &noRecipe, false);
    EXPECT_EQ(noRecipe.GetOven()->GetZoneCount(), 0);
    EXPECT_EQ(noRecipe.GetProduct(), nullptr);
}

TEST_F(RunSetUpTest, OvensAreLimitedAndTypedForTheProductKind)
{
    CProcessFile file;
    auto* oven = new COven;
    oven->SetOvenTypeCode(4);
    doc.AddDefaultOvenZones(oven);
    for (int i = 0; i < 250; ++i) {
        CZone zone;
        zone.SetInsideOven(1);
        oven->InsertZone(1, zone);
    }
    file.SetOven(oven, 1);
    file.SetOwnsOven(1);
    file.SetRecipe(new CRecipe, 1);
    file.SetOwnsRecipe(1);
    doc.SetUpProcessFileDefaults(nullptr, &file, false);
    EXPECT_EQ(file.GetOven()->GetZoneCount(0, 1), 200);
    EXPECT_EQ(file.GetOven()->GetOvenTypeCode(), 0);
    // The recipe became the oven kind's and was fitted to the oven.
    EXPECT_NE(dynamic_cast<COvenRecipe*>(file.GetRecipe()), nullptr);
    EXPECT_GT(file.GetRecipe()->GetOvenSettings().GetZoneCount(), 0);
    EXPECT_LE(file.GetRecipe()->GetOvenSettings().GetZoneCount(), 202);
}

TEST_F(RunSetUpTest, RecipesGetTheSetsOfTheirKindKeepingTheirOwn)
{
    std::unique_ptr<CVekfile> run = MakeRun(8, 10);
    doc.SetProductFamily(kProductReflow);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    EXPECT_EQ(recipe->FindAnalysisParameters(23, 0), nullptr);
    ASSERT_NE(recipe->FindAnalysisParameters(17, 0), nullptr);

    // A wave-solder recipe on a wave oven gets one probe flag per probe.
    recipe->SetRecipeType(7);
    run->GetProcessFile()->GetOven()->SetOvenTypeCode(3);
    // Levels of the user's time-at-level set beyond the 200th go; the rest stays.
    auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0));
    ASSERT_NE(levels, nullptr);
    levels->ClearLevels();
    for (int i = 0; i < 250; ++i)
        levels->AddLevel(100.0 + i, 1, -1);
    levels->SetSelectedLevel(7);
    options.SetLimitWaveSolderSlopeCalculationZoom(0);
    doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
    recipe = run->GetProcessFile()->GetRecipe();
    auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->FindAnalysisParameters(23, 0));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetProbeInclusionCount(), 8);
    // The slope's zoom limit follows the setting.
    EXPECT_EQ(wave->m_nLimitSlopeCalculationZoom, 0);
    levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetLevelCount(), 200);
    EXPECT_DOUBLE_EQ(levels->GetLevel(199), 299.0);
    EXPECT_EQ(levels->GetSelectedLevel(), 7);
    // The order of the sets: the kind's own first, then the common ones.
    EXPECT_EQ(recipe->GetAnalysisParameters(0)->GetType(), 17);
    EXPECT_EQ(recipe->GetAnalysisParameters(1)->GetType(), 23);
}

// A run recorded by two loggers compares the probes of both in its peak
// difference: the set keeps one flag per probe of the whole set, so that a
// saved choice comes back when the file is opened, and a set of another
// length is flagged anew by each probe's place among them all.
TEST_F(RunSetUpTest, APeakDifferenceOverTwoLoggersKeepsAFlagForEveryProbe)
{
    struct SCase
    {
        const char* name;
        std::vector<int> saved;      // the flags the file holds
        int disabledProbe;           // a probe of the set switched off, -1 none
        std::vector<int> opened;     // the flags once the run is open
    };
    const SCase cases[] = {
        {"the user's choice of four", {1, 1, 1, 0}, -1, {1, 1, 1, 0}},
        {"a set of the first logger's length", {1, 1}, 2, {1, 1, 0, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> run = MakeRun(2, 20);
        std::unique_ptr<CVekfile> member = MakeRun(2, 20);
        for (int p = 0; p < 2; ++p)
            member->GetProbeResult(p)->SetProbeNumber(3 + p);
        member->m_bMultiLogger = 1;
        if (c.disabledProbe >= 2)
            member->GetProbeResult(c.disabledProbe - 2)->SetEnabled(0);
        ASSERT_GE(run->AddOverlay(member.release()), 0);
        ASSERT_EQ(run->MergeMultiLoggerSet(0), 2);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(
            run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(6, 0));
        ASSERT_NE(peak, nullptr);
        peak->SetProbeFlagCount(static_cast<int>(c.saved.size()), 1);
        for (int i = 0; i < static_cast<int>(c.saved.size()); ++i)
            peak->SetProbeIncluded(i, c.saved[static_cast<size_t>(i)]);
        const std::string path = folder.Path(std::string("two loggers ") + std::to_string(c.saved.size()) + ".vek");
        ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));

        ASSERT_NE(doc.OpenFileByKind(path.c_str()), 0);
        CVekfile* opened = doc.GetVekfile();
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(opened->IsMultiLoggerRun());
        peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(
            opened->GetProcessFile()->GetRecipe()->FindAnalysisParameters(6, 0));
        ASSERT_NE(peak, nullptr);
        std::vector<int> flags;
        for (int i = 0; i < peak->GetProbeFlagCount(); ++i)
            flags.push_back(peak->IsProbeIncluded(i));
        EXPECT_EQ(flags, c.opened);
    }
}

// A wave-solder set-up aligns the product's probes by the wave, unless the
// run's alignment was adjusted by hand.
TEST_F(RunSetUpTest, AWaveSolderProductKeepsAHandAdjustedAlignment)
{
    doc.SetProductFamily(kProductReflow);
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "adjusted by hand" : "not adjusted");
        std::unique_ptr<CVekfile> run = MakeRun(4, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        run->GetProcessFile()->GetRecipe()->SetRecipeType(7);
        run->GetProcessFile()->GetOven()->SetOvenTypeCode(3);
        run->GetProcessFile()->GetProduct()->SetProbeAlignmentParameter(0);
        run->SetRunFlag(0, byHand);
        doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
        const CProduct* product = run->GetProcessFile()->GetProduct();
        EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
        EXPECT_EQ(product->GetProbeAlignmentParameter(), byHand ? 0 : 1);
    }
}

TEST_F(RunSetUpTest, EmptyProductDimensionsBecomeTenMillimetres)
{
    std::unique_ptr<CVekfile> run = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    CProduct* product = run->GetProcessFile()->GetProduct();
    const CMillimeters zero(0.0, kLengthMillimeters);
    product->SetLength(zero);
    product->SetWidth(zero);
    product->SetThickness(zero);
    doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
    product = run->GetProcessFile()->GetProduct();
    EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), 10.0);
    EXPECT_DOUBLE_EQ(product->GetWidth().GetMillimeters(), 10.0);
    EXPECT_DOUBLE_EQ(product->GetThickness().GetMillimeters(), 10.0);
}

TEST_F(RunSetUpTest, ABaselineSurveyProductTakesItsPositionsFromTheResources)
{
    std::unique_ptr<CVekfile> run = MakeRun(10, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    doc.SetUpBaselineSurveyProduct(run.get());
    const CProduct* product = run->GetProcessFile()->GetProduct();
    ASSERT_EQ(product->GetProbeMapEntryCount(), 10);
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(0)->GetX().GetMillimeters(), 10.0);
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(0)->GetY().GetMillimeters(), 20.0);
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(9)->GetX().GetMillimeters(), 190.0);
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(9)->GetY().GetMillimeters(), 200.0);
    EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), 100.0);
}

// ---------------------------------------------------------------------------
// Carrying a run over

TEST_F(RunSetUpTest, ProbePositionsAreUsedByRunTypeAndOven)
{
    struct Case
    {
        int family;
        int runType;
        int ovenType;
        int used;
    };
    const Case cases[] = {
        {kProductReflow, 0, 0, 1}, {kProductReflow, 2, 0, 0}, {kProductReflow, 6, 0, 0},
        {kProductReflow, 0, 1, 0}, {kProductFood, 0, 0, 0},   {kProductOven, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << "/" << c.runType << "/" << c.ovenType);
        doc.SetProductFamily(c.family);
        std::unique_ptr<CVekfile> run = MakeRun(3, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        run->SetRunType(c.runType);
        run->GetProcessFile()->GetOven()->SetOvenTypeCode(c.ovenType);
        CProduct* product = run->GetProcessFile()->GetProduct();
        product->SetProbeAlignmentMode(1);
        doc.SetProductProbePositionUse(product, run.get());
        EXPECT_EQ(product->GetProbeAlignmentMode(), c.used);
    }
}

TEST_F(RunSetUpTest, TheProbeMapFollowsTheRunsProbes)
{
    std::unique_ptr<CVekfile> run = MakeRun(4, 10);
    CProduct product;
    product.SetProbeCount(7, 1);
    product.GetProbeMapEntry(2)->SetLabel("third");
    doc.SyncProductProbeMap(&product, run.get());
    std::vector<int> numbers;
    EXPECT_EQ(ProbeMapNumbers(&product, numbers), 4);
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(run->GetProbeResult(i)->GetProbeNumber());
    EXPECT_EQ(numbers, expected);
    // The entry of the same probe number keeps its settings.
    EXPECT_EQ(std::string(product.GetProbeMapEntry(2)->GetLabel()), "third");
}

// A survey report's set-up takes another product's probe map (a product
// file, a print-options file) into the run's product; the document fits it
// to the run's probes by number, keeping the alignment the user chose.
TEST_F(RunSetUpTest, AProbeMapTakenFromAnotherProductFollowsTheRunsProbes)
{
    doc.SetProductFamily(kProductFurnace);
    CFakeAppServices services;
    int matched = 0;
    services.matchProbeMapToRun = [&](CProduct* product, CVekfile* run) {
        ++matched;
        doc.MatchProbeMapToRun(product, run);
    };
    struct Entry
    {
        int number;
        const char* label;
    };
    struct Case
    {
        const char* what;
        std::vector<Entry> source;
        std::vector<std::string> labels;  // of the run's probes 1, 2, 3, 5
    };
    const Case cases[] = {
        {"more entries than probes",
         {{1, "S1"}, {2, "S2"}, {3, "S3"}, {4, "S4"}, {5, "S5"}, {6, "S6"}},
         {"S1", "S2", "S3", "S5"}},
        {"fewer entries, in another order", {{2, "S2"}, {1, "S1"}}, {"S1", "S2", "", ""}},
        {"entries without numbers count by place",
         {{0, "U1"}, {0, "U2"}, {0, "U3"}, {0, "U4"}, {0, "U5"}},
         {"U1", "U2", "U3", "U5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CVekfile> run = MakeRun(4, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        run->GetProbeResult(3)->SetProbeNumber(5);
        CProduct* product = run->GetProduct();
        ASSERT_NE(product, nullptr);
        product->SetProbeAlignmentMode(1);
        product->SetProductName("Basket");
        CProduct source;
        for (const Entry& e : c.source) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(e.number);
            entry.SetLabel(e.label);
            source.AddProbeMapEntry(entry);
        }
        source.SetProductName("Other");
        view.Clear();
        CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(run.get(), source);
        std::vector<int> numbers;
        EXPECT_EQ(ProbeMapNumbers(product, numbers), 4);
        EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 5}));
        std::vector<std::string> labels;
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
            labels.emplace_back(product->GetProbeMapEntry(i)->GetLabel());
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(product->GetProbeAlignmentMode(), 1) << "the user's alignment stays";
        EXPECT_EQ(std::string(product->GetProductName()), "Basket") << "only the probe map is taken";
        EXPECT_GT(view.Count(kHintRedraw), 0) << "the views are redrawn";
    }
    EXPECT_EQ(matched, 3);

    // The picture is the run's own copy: the source may change or go.
    std::unique_ptr<CVekfile> run = MakeRun(2, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    {
        CProduct source;
        source.SetProbeCount(2, 1);
        source.SetLength(CMillimeters(600.0, kLengthMillimeters));
        source.SetWidth(CMillimeters(400.0, kLengthMillimeters));
        source.SetThickness(CMillimeters(5.0, kLengthMillimeters));
        source.SetImage(DibFromImage(QImage(8, 4, QImage::Format_RGB32)));
        source.SetPictureSourcePath("load.bmp");
        source.SetPictureType(2);
        source.Set3DModel(1);
        source.SetShelfShape(2);
        source.Set3DView({1.0, 2.0, 3.0}, {0.0, 0.0, -1.0});
        CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(run.get(), source);
        ASSERT_NE(run->GetProduct()->GetImage(), nullptr);
        EXPECT_NE(run->GetProduct()->GetImage(), source.GetImage());
        source.SetImage(DibFromImage(QImage(2, 2, QImage::Format_RGB32)));
    }
    const CProduct* taken = run->GetProduct();
    EXPECT_EQ(DibWidth(taken->GetImage()), 8);
    EXPECT_EQ(std::string(taken->GetPictureSourcePath()), "load.bmp");
    EXPECT_EQ(taken->GetPictureType(), 2);
    EXPECT_EQ(taken->Has3DModel(), 1);
    EXPECT_EQ(taken->GetShelfShape(), 2);
    // The positions keep the extent they were placed in.
    EXPECT_DOUBLE_EQ(taken->GetLength().GetMillimeters(), 600.0);
    EXPECT_DOUBLE_EQ(taken->GetWidth().GetMillimeters(), 400.0);
    EXPECT_NE(taken->GetThickness().GetMillimeters(), 5.0);
    CProduct::Vector3 eye{}, direction{};
    taken->Get3DView(eye, direction);
    EXPECT_EQ(eye, (CProduct::Vector3{1.0, 2.0, 3.0}));

    // What a cancelled set-up puts back is the run's own product and
    // labels, after the document fitted another map to it.
    {
        std::unique_ptr<CVekfile> cancelled = MakeRun(3, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, cancelled.get(), false, "", false, false, false));
        cancelled->SetFurnaceSurveyRun(true, false);
        const auto labels = [&cancelled] {
            std::vector<std::string> shown;
            for (int i = 0; i < cancelled->GetProbeCount(); ++i)
                shown.emplace_back(cancelled->GetProbeResult(i)->GetLabel());
            return shown;
        };
        // The run's probes aligned by its own map's positions.
        CProduct* ownProduct = cancelled->GetProduct();
        ownProduct->SetProbeAlignmentMode(1);
        for (int i = 0; i < 3; ++i)
            ownProduct->GetProbeMapEntry(i)->SetX(CMillimeters(100.0 * i, kLengthMillimeters));
        cancelled->ApplyProbePositions();
        const auto offsets = [&cancelled] {
            std::vector<long long> ms;
            for (int i = 0; i < cancelled->GetProbeCount(); ++i)
                ms.push_back(cancelled->GetProbeResult(i)->GetAlignmentOffset().GetMilliseconds());
            return ms;
        };
        const std::vector<long long> ownOffsets = offsets();
        ASSERT_NE(ownOffsets.back(), 0) << "the fixture's probes are not aligned";
        const CProduct own(*cancelled->GetProduct());
        const std::vector<std::string> ownLabels = labels();
        const CFurnaceSurveyRunBackup backup(*cancelled);
        CProduct source;
        source.SetProbeCount(5, 1);
        source.GetProbeMapEntry(0)->SetLabel("Other");
        for (int i = 0; i < 5; ++i)
            source.GetProbeMapEntry(i)->SetX(CMillimeters(300.0 - 50.0 * i, kLengthMillimeters));
        source.SetImage(DibFromImage(QImage(8, 4, QImage::Format_RGB32)));
        CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(cancelled.get(), source);
        cancelled->CopyProbeLabels(true);
        ASSERT_EQ(labels().front(), "Other");
        ASSERT_NE(offsets(), ownOffsets) << "the other map did not realign the probes";
        backup.Restore(*cancelled);
        EXPECT_TRUE(cancelled->GetProduct()->IsEqual(own));
        EXPECT_EQ(labels(), ownLabels);
        EXPECT_EQ(offsets(), ownOffsets) << "the alignment the run's own map gave";
    }

    // A run without a product is left as it is.
    std::unique_ptr<CVekfile> bare = MakeRun(2, 10);
    ASSERT_EQ(bare->GetProduct(), nullptr);
    CProduct source;
    source.SetProbeCount(3, 1);
    CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(bare.get(), source);
    EXPECT_EQ(bare->GetProcessFile(), nullptr);
    EXPECT_EQ(matched, 5) << "not for the run without a product";
}

TEST_F(RunSetUpTest, ApplyingAndSavingProcessFilesOfTheCurrentRun)
{
    // Nothing changes for a run without a process file.
    std::unique_ptr<CVekfile> bare = MakeRun(2, 10);
    auto file = std::make_unique<CProcessFile>();
    doc.ApplyProcessFileToRun(bare.get(), file.get());
    EXPECT_EQ(bare->GetProcessFile(), nullptr);

    std::unique_ptr<CVekfile> run = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    doc.AppendEntry(folder.Path("run.vek").c_str(), run.release());
    frame.AddRunTab("run", "", TRUE, FALSE, -1);
    ASSERT_TRUE(doc.SetCurrentEntry(0) || doc.GetCurrentIndex() == 0);

    const std::string saved = folder.Path("saved.pro");
    std::vector<bool> opens;
    doc.GetSetUpHooks().promptProcessFileName = [&](bool open, const CString&, const auto&) {
        opens.push_back(open);
        return CString(saved.c_str());
    };
    doc.OnCmdMsg(32796, nullptr);
    ASSERT_TRUE(std::filesystem::exists(saved));

    doc.GetVekfile()->GetProcessFile()->SetProcessName("changed");
    view.Clear();
    doc.OnCmdMsg(32814, nullptr);
    EXPECT_EQ((std::vector<bool>{false, true}), opens);
    EXPECT_EQ(std::string(doc.GetVekfile()->GetProcessFile()->GetProcessName()), saved);
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_EQ(view.Count(kHintRedraw), 1);

    // A reflow-survey run refuses a set-up on another oven type while the
    // dialog is open: the user picks again there and the line oven's set-up
    // is taken; other runs are offered every file.
    const std::string timed = WriteProcessFile("timed.pro", 1);
    std::vector<bool> accepted;
    doc.GetSetUpHooks().promptProcessFileName = [&](bool, const CString&,
                                                    const std::function<bool(const CString&)>& accept) {
        accepted.clear();
        if (!accept)
            return CString(timed.c_str());
        for (const std::string& choice : {timed, saved}) {
            accepted.push_back(accept(CString(choice.c_str())));
            if (accepted.back())
                return CString(choice.c_str());
        }
        return CString();
    };
    doc.GetVekfile()->SetRunType(6);
    doc.GetVekfile()->GetProcessFile()->SetProcessName("changed");
    messages.clear();
    doc.OnCmdMsg(32814, nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"Only line ovens."});
    EXPECT_EQ(accepted, (std::vector<bool>{false, true}));
    EXPECT_EQ(std::string(doc.GetVekfile()->GetProcessFile()->GetProcessName()), saved);
    doc.GetVekfile()->SetRunType(0);
    messages.clear();
    doc.OnCmdMsg(32814, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(std::string(doc.GetVekfile()->GetProcessFile()->GetProcessName()), timed);
}

// Saving the set-up where no file can be written: the store says why, the
// run's set-up keeps its name, and no message speaks of a file that did not
// open.
TEST_F(RunSetUpTest, ASetUpThatCannotBeSavedKeepsItsName)
{
    std::unique_ptr<CVekfile> run = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    run->GetProcessFile()->SetProcessName("kept.pro");
    doc.AppendEntry(folder.Path("run.vek").c_str(), run.release());
    frame.AddRunTab("run", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    const std::string nowhere = folder.Path("no such folder/saved.pro");
    doc.GetSetUpHooks().promptProcessFileName = [&](bool, const CString&, const auto&) {
        return CString(nowhere.c_str());
    };
    messages.clear();
    doc.OnCmdMsg(32796, nullptr);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(std::string(doc.GetVekfile()->GetProcessFile()->GetProcessName()), "kept.pro");
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("could not be opened"), std::string::npos) << message;
}

}  // namespace run_setup_test

namespace run_setup_test {

// ---------------------------------------------------------------------------
// Opening files by what they hold, and the live command banks

TEST_F(RunSetUpTest, FilesOpenByWhatTheyHold)
{
    const std::string run = WriteRunFile(folder.Path("a.vek"));
    const std::string process = WriteProcessFile("p.pro");
    options.SetRememberLastDirectory(1);
    int predictions = 0;
    doc.GetOpenByKind().prediction = [&](const CString&) { return ++predictions; };

    doc.SetProductFamily(kProductReflow);
    EXPECT_NE(doc.OpenFileByKind(run.c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(std::string(options.GetLastVekfileDir()), folder.Folder() + "/");
    // A process file is no entry of the document: nothing opens and the
    // loader says why.
    messages.clear();
    EXPECT_EQ(doc.OpenFileByKind(process.c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(predictions, 0);
}

TEST_F(RunSetUpTest, RecentFilesReopenPassingOverEmptyEntries)
{
    const std::string first = WriteRunFile(folder.Path("first.vek"));
    const std::string third = WriteRunFile(folder.Path("third.vek"));
    std::vector<CString> paths{first.c_str(), "", third.c_str()};
    std::vector<CString> names{"first", "", "third"};
    options.SetRecentFilePaths(&paths);
    options.SetRecentFileNames(&names);
    // A count of 0 opens nothing.
    EXPECT_EQ(doc.ReopenFilesAtStartup(0), 1);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_EQ(doc.ReopenFilesAtStartup(2), 1);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    int index = -1;
    EXPECT_TRUE(doc.FindOpenFile(first.c_str(), &index));
    EXPECT_TRUE(doc.FindOpenFile(third.c_str(), &index));
    // A recent file that is gone is passed over and the start goes on.
    std::vector<CString> gone{folder.Path("gone.vek").c_str()};
    std::vector<CString> goneNames{"gone"};
    options.SetRecentFilePaths(&gone);
    options.SetRecentFileNames(&goneNames);
    EXPECT_EQ(doc.ReopenFilesAtStartup(1), 1);
    EXPECT_EQ(doc.GetEntryCount(), 2);
}

TEST_F(RunSetUpTest, LiveCommandBanksFollowTheCurrentEntry)
{
    // Outside a live session the banks are never touched.
    std::unique_ptr<CVekfile> run = MakeRun(2, 10);
    run->SetRunType(4);
    doc.AppendEntry("", run.release());
    frame.AddRunTab("x", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    doc.UpdateToolbarCommands();
    EXPECT_EQ(frame.bankChanges, 0);

    doc.SetRealTimeSession(true);
    doc.UpdateToolbarCommands();
    EXPECT_EQ(frame.banks[0], (std::vector<UINT>{57603}));
    EXPECT_EQ(frame.banks[1],
              (std::vector<UINT>{32935, 32806, 32936, 32819, 32820, 32782, 32805, 32830, 57608, 32938}));

    doc.SetLiveEntries({0});
    doc.SetMultiLoggerMode(true);
    doc.UpdateToolbarCommands();
    EXPECT_EQ(frame.banks[0], (std::vector<UINT>{32806, 32936, 32819, 32820, 32782, 57608, 32938, 32805, 32830}));
    EXPECT_EQ(frame.banks[1], (std::vector<UINT>{32925}));
    EXPECT_TRUE(doc.IsCurrentRunType4Or5());
    EXPECT_FALSE(doc.IsLiveEntry(-1));
}

// A trend analysis made current during a live session gets its own banks:
// the prediction joins the first bank in a reflow installation, the live
// memo in multi-logger mode.
TEST_F(RunSetUpTest, LiveCommandBanksOfATrendAnalysis)
{
    doc.AppendEntry("", new CSimpleTrendAnalysis);
    frame.AddRunTab("trend", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    ASSERT_TRUE(doc.IsCurrentTrendAnalysis());
    doc.SetRealTimeSession(true);
    struct Case
    {
        int family;
        bool multiLogger;
        std::vector<UINT> first, second;
    };
    const Case cases[] = {
        {kProductOven, false, {32806, 32936, 32805, 32830}, {32935, 32819, 32820, 32782, 57603, 57608, 32938}},
        {kProductOven, true, {32806, 32936, 32805, 32830, 32925}, {32935, 32819, 32820, 32782, 57603, 57608, 32938}},
        {kProductReflow, false, {32806, 32936, 32805, 32830, 32782}, {32935, 32819, 32820, 57603, 57608, 32938}},
        {kProductReflow, true, {32806, 32936, 32805, 32830, 32782, 32925}, {32935, 32819, 32820, 57603, 57608, 32938}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << (c.multiLogger ? " multi-logger" : ""));
        doc.SetProductFamily(c.family);
        doc.SetMultiLoggerMode(c.multiLogger);
        frame.banks[0].clear();
        frame.banks[1].clear();
        doc.UpdateToolbarCommands();
        EXPECT_EQ(frame.banks[0], c.first);
        EXPECT_EQ(frame.banks[1], c.second);
    }
    doc.SetRealTimeSession(false);
}

}  // namespace run_setup_test

namespace run_setup_test {

// The load-profile wizard's oven, product and recipe page hands the set-up
// the user accepts to the document, as the program's wizard runner binds
// it: the current run (the run downloaded) gets a copy of it, its default
// analyses and a recalculation, and the views are told.
TEST_F(RunSetUpTest, TheLoadProfileWizardsSetUpPageGivesTheDownloadedRunItsSetUp)
{
    CVekfile* run = OpenCurrentRun(kProductOven, 2);
    const std::string ovens = folder.Path("ovens"), recipes = folder.Path("recipes"), products = folder.Path("products");
    for (const std::string& dir : {ovens, recipes, products})
        std::filesystem::create_directories(dir);
    COven oven;
    ASSERT_TRUE(SaveOven(&oven, (ovens + "/line.ovn").c_str()));
    CRecipe recipe;
    recipe.SetName("chosen recipe");
    ASSERT_TRUE(SaveRecipe(&recipe, (recipes + "/chosen.rcx").c_str()));
    options.SetOvenDir(ovens.c_str());
    options.SetRecipeDir(recipes.c_str());
    options.SetProductDir(products.c_str());
    options.SetSpecifyOvenProductAndRecipeWhenDownloading(1);
    CFakeAppServices services;
    services.options = &options;
    CUnitsFormatter units;
    services.unitsFormatter = &units;
    CFakeCommsHost host;
    host.settings.enableBluetooth = 0;
    CCommsManager manager{0, &host};
    const CProcessFile* before = run->GetProcessFile();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->GetRecipe()->GetName(), "chosen recipe");

    CLoadProfileWizard wizard(nullptr, manager.GetCommsLink(), &options, &features, false);
    wizard.m_applySetUp = [this](const CProcessFile& file) { doc.ApplySetUpToCurrentRun(file); };
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    ASSERT_EQ(wizard.GetPageCount(), 7);
    auto* page = dynamic_cast<CSpecifyOvenProductRecipeDlg*>(wizard.GetPage(4));
    ASSERT_NE(page, nullptr);
    page->FillFileLists();
    // The user picks the oven and the recipe.
    const auto pick = [](QListWidget* list, const std::string& name) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toStdString() == name) {
                list->setCurrentRow(i);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(pick(page->GetOvenList(), "line"));
    ASSERT_TRUE(pick(page->GetRecipeList(), "chosen"));
    view.hints.clear();
    ASSERT_NE(page->UpdateData(TRUE), 0) << (messages.empty() ? "" : messages.back());
    ASSERT_NE(run->GetProcessFile(), nullptr);
    EXPECT_NE(run->GetProcessFile(), page->GetProcessFile()) << "a copy";
    ASSERT_NE(run->GetRecipe(), nullptr);
    EXPECT_EQ(run->GetRecipe()->GetName(), "chosen recipe");
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), kHintRunRecalculated), view.hints.end());
}

// A folder of process files for the process-file pages ("chosen", its
// recipe "chosen recipe", and "broken", the same until a test damages it),
// named by the program's options for as long as the object lives, with a
// communications manager for the wizards.
struct SProcessFilesForWizards
{
    SProcessFilesForWizards(CGlobalOptions& programOptions, std::string path)
        : options(programOptions), folder(std::move(path)), previous(SetProgramOptions(&programOptions))
    {
        std::filesystem::create_directories(folder);
        CProcessFile chosen;
        chosen.CreateDefaultParts();
        chosen.GetRecipe()->SetName("chosen recipe");
        saved = SaveProcessFile(&chosen, (folder + "/chosen.pro").c_str()) &&
                SaveProcessFile(&chosen, (folder + "/broken.pro").c_str());
        options.SetProcessDir(folder.c_str());
        options.SetSpecifyOvenProductAndRecipeWhenDownloading(0);
        services.options = &options;
        services.unitsFormatter = &units;
        host.settings.enableBluetooth = 0;
    }
    ~SProcessFilesForWizards() { SetProgramOptions(previous); }
    SProcessFilesForWizards(const SProcessFilesForWizards&) = delete;
    SProcessFilesForWizards& operator=(const SProcessFilesForWizards&) = delete;

    CGlobalOptions& options;
    std::string folder;
    CGlobalOptions* previous;
    bool saved = false;
    CFakeAppServices services;
    CUnitsFormatter units;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};

// The load-profile wizard's process-file page (oven, product and recipe
// chosen as one file) gives the downloaded run the file the user picks; a
// damaged file keeps the user on the page with the run as it was.
TEST_F(RunSetUpTest, TheLoadProfileWizardsProcessFilePageGivesTheDownloadedRunTheChosenFile)
{
    CVekfile* run = OpenCurrentRun(kProductOven, 2);
    SProcessFilesForWizards files(options, folder.Path("processes"));
    ASSERT_TRUE(files.saved);
    const std::string& processes = files.folder;
    CCommsManager& manager = files.manager;
    ASSERT_NE(run->GetRecipe(), nullptr);
    ASSERT_NE(run->GetRecipe()->GetName(), "chosen recipe");

    CLoadProfileWizard wizard(nullptr, manager.GetCommsLink(), &options, &features, false);
    wizard.m_applySetUp = [this](const CProcessFile& file) { doc.ApplySetUpToCurrentRun(file); };
    wizard.m_removeSetUp = [this] { doc.RemoveProcessFileFromCurrentRun(); };
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    auto* page = dynamic_cast<CProfileWizardSelectProcessFile*>(wizard.GetPage(4));
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    auto* list = page->GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST);
    page->GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->click();
    const auto pick = [list](const std::string& name) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toStdString() == name) {
                list->setCurrentRow(i);
                return true;
            }
        return false;
    };

    // A file damaged after the list was filled.
    ASSERT_TRUE(pick("broken"));
    std::ofstream(processes + "/broken.pro", std::ios::trunc) << "not a process file";
    messages.clear();
    EXPECT_EQ(page->UpdateData(TRUE), 0) << "a file that does not load keeps the user on the page";
    EXPECT_NE(run->GetRecipe()->GetName(), "chosen recipe");

    ASSERT_TRUE(pick("chosen"));
    view.hints.clear();
    ASSERT_NE(page->UpdateData(TRUE), 0) << (messages.empty() ? "" : messages.back());
    ASSERT_NE(run->GetRecipe(), nullptr);
    EXPECT_EQ(run->GetRecipe()->GetName(), "chosen recipe");
    EXPECT_EQ(run->GetProcessFile()->GetProcessName(), CString((processes + "/chosen.pro").c_str()));
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), kHintRunRecalculated), view.hints.end());

    // "No process file": the run goes on with the default set-up, no file
    // named, its analyses made again.
    page->GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_NONE)->click();
    view.hints.clear();
    ASSERT_NE(page->UpdateData(TRUE), 0) << (messages.empty() ? "" : messages.back());
    ASSERT_NE(run->GetProcessFile(), nullptr);
    EXPECT_NE(run->GetProcessFile()->GetProcessName(), CString((processes + "/chosen.pro").c_str()));
    ASSERT_NE(run->GetRecipe(), nullptr);
    EXPECT_NE(run->GetRecipe()->GetName(), "chosen recipe");
    EXPECT_GT(run->GetResultsSetCount(), 0);
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), kHintRunRecalculated), view.hints.end());
}

// The reset-and-download wizard's last process page, as the program's
// wizard runner binds it, sets up the run the wizard downloaded: the file
// chosen, or none.
TEST_F(RunSetUpTest, TheResetAndDownloadWizardsLastProcessPageSetsUpTheDownloadedRun)
{
    CVekfile* run = OpenCurrentRun(kProductOven, 2);
    SProcessFilesForWizards files(options, folder.Path("processes"));
    ASSERT_TRUE(files.saved);
    const std::string& processes = files.folder;
    CCommsManager& manager = files.manager;

    CResetAndDownloadWizard wizard(nullptr, manager.GetCommsLink(), &options, true, true);
    wizard.m_iWizardKind = 15;
    wizard.m_applySetUp = [this](const CProcessFile& file) { doc.ApplySetUpToCurrentRun(file); };
    wizard.m_removeSetUp = [this] { doc.RemoveProcessFileFromCurrentRun(); };
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    // The last process page is the one that sets up the run.
    CProfileWizardSelectProcessFile* page = nullptr;
    for (int i = 0; i < wizard.GetPageCount(); ++i)
        if (auto* process = dynamic_cast<CProfileWizardSelectProcessFile*>(wizard.GetPage(i)))
            page = process;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nMode, 1);
    for (const bool useFile : {true, false}) {
        SCOPED_TRACE(useFile ? "the file chosen" : "no process file");
        page->OnActivatePage(TRUE, TRUE);
        if (useFile) {
            page->GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->click();
            auto* list = page->GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST);
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == QStringLiteral("chosen"))
                    list->setCurrentRow(i);
        } else {
            page->GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_NONE)->click();
        }
        ASSERT_NE(page->UpdateData(TRUE), 0) << (messages.empty() ? "" : messages.back());
        ASSERT_NE(run->GetRecipe(), nullptr);
        EXPECT_EQ(run->GetRecipe()->GetName() == "chosen recipe", useFile);
        EXPECT_EQ(run->GetProcessFile()->GetProcessName() == CString((processes + "/chosen.pro").c_str()), useFile);
    }
}

// The run-tab menu: close always; resuming a live logger only in a live
// session that shows loggers on separate tabs.
TEST_F(RunSetUpTest, TheRunTabMenuOffersResumingLoggers)
{
    std::unique_ptr<CVekfile> owned = MakeRun(2, 10);
    CVekfile* run = owned.get();
    doc.AppendEntry("", owned.release());
    frame.AddRunTab("x", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    doc.SetEntryTransmitter(0, 17);

    struct Case
    {
        const char* name;
        bool separateTabs;
        bool live;
        bool ignored;
        bool receivedLive;
        bool otherStopped;
        std::vector<UINT> commands;
    };
    const std::vector<Case> cases = {
        {"not live", true, false, true, true, true, {32855}},
        {"loggers on one tab", false, true, true, true, true, {32855}},
        {"own logger stopped", true, true, true, true, false, {32855, 32865}},
        {"own logger stopped, not received live", true, true, true, false, true, {32855}},
        {"other loggers stopped", true, true, false, true, true, {32855, 32930}},
        {"nothing stopped", true, true, false, true, false, {32855}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ClearIgnoredTransmitters();
        doc.SetSeparateLoggerTabs(c.separateTabs);
        doc.SetRealTimeSession(c.live);
        if (c.ignored)
            doc.IgnoreTransmitter(17, 6);
        if (c.otherStopped)
            doc.IgnoreTransmitter(23, 6);
        run->SetRealTime(c.receivedLive ? 1 : 0, false);
        EXPECT_EQ(doc.GetRunTabMenuCommands(), c.commands);
    }
}

}  // namespace run_setup_test

namespace run_setup_test {

// The alarms the product kind gives the recipe's sets, whatever they held.
TEST_F(RunSetUpTest, RecipeSetsTakeTheAlarmsOfTheProductKind)
{
    struct Case
    {
        int family;
        int kind;
        int instance;
        std::vector<int> present;
        std::vector<int> absent;
    };
    const Case cases[] = {
        {kProductReflow, 2, 0, {512}, {}},
        {kProductOven, 2, 0, {}, {512}},
        {kProductReflow, 4, 0, {256, 512, 1024, 2048}, {}},
        {kProductOven, 4, 0, {}, {256, 512, 1024, 2048}},
        {kProductOven, 2, 3, {}, {4, 128, 256}},
        {kProductFood, 3, 3, {}, {16, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " kind " << c.kind << "#" << c.instance);
        doc.SetProductFamily(c.family);
        std::unique_ptr<CVekfile> run = MakeRun(5, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        CRecipe* recipe = run->GetProcessFile()->GetRecipe();
        CAnalysisParameters* set = recipe->FindAnalysisParameters(c.kind, c.instance);
        ASSERT_NE(set, nullptr);
        // Whatever the user's set held is brought back to the kind's rule.
        for (int type : c.absent)
            set->AddDefaultAlarmParameters(type);
        doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
        set = run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(c.kind, c.instance);
        ASSERT_NE(set, nullptr);
        for (int type : c.present)
            EXPECT_GE(set->FindAlarmParametersIndex(type), 0) << type;
        for (int type : c.absent)
            EXPECT_LT(set->FindAlarmParametersIndex(type), 0) << type;
    }
    // A rise/fall set without its maximum-slope rules gets the kind's whole
    // list, its own rules first kept as they were; one whose alarms apply
    // range by range is left alone.
    for (const int perRange : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "per-range alarms " << perRange);
        doc.SetProductFamily(kProductReflow);
        std::unique_ptr<CVekfile> run = MakeRun(5, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        auto* ranges =
            dynamic_cast<CRiseFallAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(4, 0));
        ASSERT_NE(ranges, nullptr);
        ranges->SetPerRangeAlarms(perRange);
        for (int type : {256, 512, 1024, 2048})
            while (ranges->FindAlarmParametersIndex(type) >= 0)
                ranges->DeleteAlarmParametersAt(ranges->FindAlarmParametersIndex(type));
        ASSERT_GE(ranges->FindAlarmParametersIndex(1), 0);
        ranges->GetAlarmParameters(ranges->FindAlarmParametersIndex(1))->SetActive(1);
        doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
        const auto* after =
            dynamic_cast<const CRiseFallAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(4, 0));
        ASSERT_NE(after, nullptr);
        for (int type : {256, 512, 1024, 2048})
            EXPECT_EQ(after->FindAlarmParametersIndex(type) >= 0, perRange == 0) << type;
        ASSERT_GE(after->FindAlarmParametersIndex(1), 0);
        EXPECT_TRUE(after->GetAlarmParameters(after->FindAlarmParametersIndex(1))->IsActive())
            << "the rule the user switched on stays on";
        if (perRange == 0) {
            EXPECT_EQ(after->GetAlarmParametersCount(), 12);
        }
    }
    // The peak difference takes one flag per probe of the run.
    doc.SetProductFamily(kProductOven);
    std::unique_ptr<CVekfile> run = MakeRun(7, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    const auto* peak =
        dynamic_cast<const CPeakDifferenceAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(6, 0));
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(peak->GetProbeFlagCount(), 7);
    EXPECT_TRUE(peak->HasAlarms());
    // So do the bake chart's two per-probe lists; humidity takes the unit
    // of the options.
    const auto* bake =
        dynamic_cast<const CBakeChartAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(11, 0));
    ASSERT_NE(bake, nullptr);
    EXPECT_EQ(bake->GetProbeSelectionCount(), 7);
    EXPECT_EQ(bake->GetProbeValueCount(), 7);
    options.SetHumidityUnit(2);
    doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
    const auto* humidity =
        dynamic_cast<const CHumidityAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(19, 3));
    ASSERT_NE(humidity, nullptr);
    EXPECT_EQ(humidity->GetHumidityUnit(), 2);
}

}  // namespace run_setup_test

namespace run_setup_test {

// A new recipe moves the reflow set's ranges and level (and an open
// prediction's reference temperature) to its temperatures;
// a missing second range is added up to 5000 degrees. The run's slope
// analyses take the recipe's slope period and its reflow temperature.
TEST_F(RunSetUpTest, ARecipeAppliedToARunMovesItsReflowSet)
{
    doc.SetProductFamily(kProductReflow);
    std::unique_ptr<CVekfile> run = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    CResultsSet set;
    set.SetKind(1);
    set.SetCategory(1);
    CRiseFallAnalysis riseFall;
    auto* ranges = new CRiseFallAnalysisParameters;
    ranges->ClearRanges();
    CRiseFallRange only;
    only.SetName("Test");
    only.SetLow(1.0);
    only.SetHigh(2.0);
    ranges->AddRange(only);
    riseFall.SetParameters(ranges);
    set.AddAnalysis(&riseFall);
    CTimeAtMeasurementAnalysis above;
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->ClearLevels();
    levels->AddLevel(100.0, 1, -1);
    above.SetParameters(levels);
    set.AddAnalysis(&above);
    CSlopeAnalysis slope;
    auto* slopeWindows = new CSlopeAnalysisParameters;
    slopeWindows->SetSlopePeriod(CMilliseconds(3333));
    slope.SetParameters(slopeWindows);
    set.AddAnalysis(&slope);
    run->AddResultsSet(set);

    CProcessFile given;
    auto* recipe = new CReflowRecipe;
    recipe->SetReflowTemperature(CDegreesC(217.0, kUnitCelsius));
    recipe->SetLimitTemperature2(CDegreesC(150.0, kUnitCelsius));
    recipe->SetLimitTemperature3(CDegreesC(180.0, kUnitCelsius));
    recipe->SetLimitTemperature4(CDegreesC(200.0, kUnitCelsius));
    auto* givenSlope = new CSlopeAnalysisParameters;
    givenSlope->SetSlopePeriod(CMilliseconds(20000));
    recipe->AddAnalysisParameters(givenSlope);
    given.SetRecipe(recipe, 1);
    given.SetOwnsRecipe(1);
    // An open prediction measures its time above the recipe's reflow
    // temperature from then on.
    auto* prediction = new CPredictor;
    prediction->SetLiquidusTemperature(CDegreesC(183.0, kUnitCelsius));
    doc.AppendEntry("", prediction);
    doc.ApplyRecipeToRun(run.get(), &given);
    EXPECT_DOUBLE_EQ(prediction->GetLiquidusTemperature().GetCelsius(), 217.0);

    CResultsSet* applied = nullptr;
    for (int i = 0; i < run->GetResultsSetCount(); ++i)
        if (run->GetResultsSet(i)->GetCategory() == 1)
            applied = run->GetResultsSet(i);
    ASSERT_NE(applied, nullptr);
    const auto* movedRanges = dynamic_cast<const CRiseFallAnalysisParameters*>(applied->GetAnalysis(0)->GetParameters());
    ASSERT_NE(movedRanges, nullptr);
    ASSERT_EQ(movedRanges->GetRangeCount(), 2);
    EXPECT_DOUBLE_EQ(movedRanges->GetRange(0)->GetLow(), 150.0);
    EXPECT_DOUBLE_EQ(movedRanges->GetRange(0)->GetHigh(), 180.0);
    EXPECT_DOUBLE_EQ(movedRanges->GetRange(1)->GetLow(), 200.0);
    EXPECT_DOUBLE_EQ(movedRanges->GetRange(1)->GetHigh(), 5000.0);
    EXPECT_EQ(std::string(movedRanges->GetRange(1)->GetName()), "Test");
    const auto* movedLevels =
        dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(applied->GetAnalysis(1)->GetParameters());
    ASSERT_NE(movedLevels, nullptr);
    EXPECT_DOUBLE_EQ(movedLevels->GetLevel(0), 217.0);
    const auto* recipeSlope =
        dynamic_cast<const CSlopeAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(5, 0));
    ASSERT_NE(recipeSlope, nullptr);
    EXPECT_EQ(recipeSlope->GetSlopePeriod().GetMilliseconds(), 20000);
    const auto* movedSlope = dynamic_cast<const CSlopeAnalysisParameters*>(applied->GetAnalysis(2)->GetParameters());
    ASSERT_NE(movedSlope, nullptr);
    EXPECT_EQ(movedSlope->GetSlopePeriod().GetMilliseconds(), 20000);
    EXPECT_DOUBLE_EQ(movedSlope->GetThresholdTemperature(), 217.0);
}

}  // namespace run_setup_test

namespace run_setup_test {

// Matching the product to a run: a furnace product keeps its probes'
// positions, yet the run's probes are aligned as if all sat at the start;
// an oven product's alignment is left to the oven.
TEST_F(RunSetUpTest, AFurnaceProductKeepsItsPositionsButAlignsNoProbe)
{
    for (const int family : {kProductFurnace, kProductOven}) {
        SCOPED_TRACE(family);
        CVekfile* run = OpenCurrentRun(family, 2);
        CProduct* product = run->GetProduct();
        ASSERT_NE(product, nullptr);
        CLineSpeed& speeds = run->GetProcessFile()->GetRecipe()->GetLineSpeed();
        speeds.Initialise(CLineSpeed::modeSingle, 1);
        speeds.SetSpeed(0, 0.01);
        product->SetProbeCount(2, 1);
        product->GetProbeMapEntry(1)->SetX(CMillimeters(100.0, kLengthMillimeters));
        run->GetProbeResult(1)->SetAlignmentOffset(CMilliseconds(10000));
        doc.SyncProductProbeMap(product, run);
        EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(1)->GetX().GetMillimeters(), 100.0);
        if (family == kProductFurnace) {
            EXPECT_EQ(product->GetProbeAlignmentMode(), 0);
            EXPECT_EQ(run->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 0);
        } else {
            EXPECT_EQ(run->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 10000);
        }
    }
}

TEST_F(RunSetUpTest, AutoSavedRunsComeBackInsteadOfRecentFiles)
{
    CScopedStringTable recovered({{149, "Untitled"}, {1557, "Runs were recovered."}});
    const std::string recent = WriteRunFile(folder.Path("recent.vek"));
    std::vector<CString> paths{recent.c_str()};
    std::vector<CString> names{"recent"};
    options.SetRecentFilePaths(&paths);
    options.SetRecentFileNames(&names);
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetCreateAutosaveTelemetryFile(1);

    // Without an auto-save file the recent files open as usual.
    EXPECT_EQ(doc.RecoverAutoSavedRuns(), 0);
    EXPECT_TRUE(messages.empty());

    // The first file cannot be read, the second holds nothing, the third a
    // session of two runs: every file is tried and only the files that were
    // read are deleted.
    std::vector<std::string> tried, deleted;
    doc.GetAutoSaveRecovery().listFiles = [] {
        return std::vector<std::string>{"AutoSave.txt", "AutoSave 1.txt", "AutoSave 2.txt"};
    };
    doc.GetAutoSaveRecovery().recoverFile = [&](const std::string& path, std::vector<CVekfile*>& runs) {
        tried.push_back(path);
        if (path == "AutoSave 2.txt")
            for (int i = 0; i < 2; ++i)
                runs.push_back(MakeRun(3, 20).release());
        return path == "AutoSave.txt" ? 0 : 1;
    };
    doc.GetAutoSaveRecovery().deleteFile = [&](const std::string& path) {
        deleted.push_back(path);
        return true;
    };
    EXPECT_EQ(doc.ReopenFilesAtStartup(1), 1);
    EXPECT_EQ(tried, (std::vector<std::string>{"AutoSave.txt", "AutoSave 1.txt", "AutoSave 2.txt"}));
    EXPECT_EQ(deleted, (std::vector<std::string>{"AutoSave 1.txt", "AutoSave 2.txt"}));
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_FALSE(doc.FindOpenFile(recent.c_str(), nullptr));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(doc.IsEntryModified(i));
        EXPECT_NE(doc.GetVekfile(0, i)->GetProcessFile(), nullptr);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Runs were recovered."});
}

TEST_F(RunSetUpTest, ALiveSessionDroppedUnsavedComesBackFromItsAutoSaveFile)
{
    CScopedStringTable texts({{149, "Untitled"}, {1557, "Runs were recovered."}, {134, "Logger #%s"}});
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetCreateAutosaveTelemetryFile(1);
    // A damaged file first: it gives no run and stays; the session after it
    // still comes back.
    std::ofstream(folder.Path("AutoSave.txt")) << "#offset column = 1\r\n<<1>> 1, 20.0,\r\n";
    std::unique_ptr<CVekfile> live = MakeRun(2, 6);
    {
        CTelemetryAutoSaveFile file(&units, &options, SAutoSaveDocumentSettings());
        ASSERT_EQ(file.GetPath().str(), folder.Path("AutoSave 1.txt"));
        CLoggerAttributes attributes;
        attributes.SetLoggerType(19);
        attributes.SetIdentityString("L7", 0);
        file.AddLoggerInfo(attributes, COleDateTime(2026, 12, 19, 9, 0, 0), 2);
        file.AddSampleInterval(1000, 2);
        live->SetLoggerNumber(2);
        file.AddRealTimeSampleInterval(live.get(), 0);
        for (unsigned s = 0; s < 6; ++s) {
            CLoggerDataPacket packet;
            packet.m_Header.m_lSequenceStep = 1;
            for (int p = 0; p < 2; ++p)
                packet.m_Readings.AddReading(live->GetProbeResult(p)->GetValue(s));
            file.AddData(&packet, 2, live.get());
        }
        ASSERT_TRUE(file.Flush());
    }
    live.reset();

    EXPECT_EQ(doc.RecoverAutoSavedRuns(), 1);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* run = doc.GetVekfile(0, 0);
    EXPECT_EQ(run->GetLoggerNumber(), 2);
    ASSERT_EQ(run->GetProbeCount(), 2);
    const std::unique_ptr<CVekfile> expected = MakeRun(2, 6);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(run->GetProbeResult(p)->GetSampleCount(), 6);
        for (unsigned s = 0; s < 6; ++s)
            EXPECT_NEAR(run->GetProbeResult(p)->GetValue(s), expected->GetProbeResult(p)->GetValue(s), 0.05);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path("AutoSave.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("AutoSave 1.txt")));
}

}  // namespace run_setup_test

namespace run_setup_test {

TEST_F(RunSetUpTest, TheReflowSetIsRebuiltAfterTheZonesChange)
{
    doc.SetProductFamily(kProductReflow);
    CCustomizeableFeatures reflowFeatures(kProductReflow);
    reflowFeatures.BuildDefaults();
    doc.SetCustomizeableFeatures(&reflowFeatures);
    doc.BuildAnalysisCatalogue();
    std::unique_ptr<CVekfile> run = MakeRun(3, 20);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    auto* recipe = dynamic_cast<CReflowRecipe*>(run->GetProcessFile()->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    recipe->RemoveAllProfileZones();
    ASSERT_EQ(doc.AddDefaultAnalyses(run.get()), 1);
    auto reflowSet = [&run]() -> CResultsSet* {
        for (int i = 0; i < run->GetResultsSetCount(); ++i)
            if (run->GetResultsSet(i)->GetCategory() == 1)
                return run->GetResultsSet(i);
        return nullptr;
    };
    ASSERT_NE(reflowSet(), nullptr);
    const int before = reflowSet()->GetAnalysisCount();

    // A profile zone over the oven's entry zone: one more entry/exit and slope.
    recipe->GetLineSpeed().SetFirstSpeed(0.02);
    const CProfileZone entry("entry", 0, 0, 1);
    recipe->AddProfileZone(&entry);
    doc.RebuildReflowResultsSets(run.get());
    CResultsSet* rebuilt = reflowSet();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetAnalysisCount(), before + 2);
    EXPECT_EQ(rebuilt->GetNameId(), 1051);
    EXPECT_EQ(rebuilt->GetAnalysis(0)->GetType(), 15);
    EXPECT_NE(rebuilt->GetDisplayOptions(-1), nullptr);
}

}  // namespace run_setup_test

namespace run_setup_test {

TEST_F(RunSetUpTest, TheSetPointSelectionKeepsAZoomThatShowsTheSetPoint)
{
    doc.SetProductFamily(kProductFurnace);
    CVekfile* run = nullptr;
    CFurnaceSurveyAnalysisParameters* survey = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSurveyRun(run, survey));
    survey->ClearSetPoints();
    std::vector<std::pair<int, bool>> opened;
    doc.m_setPointSelectionFactory = [&](int setPoint, bool last, bool) { opened.emplace_back(setPoint, last); };
    // No set points: the run's survey analyses are switched on instead.
    CResultsSet surveySet;
    CFurnaceSurveyAnalysis surveyAnalysis;
    surveySet.AddAnalysis(&surveyAnalysis);
    run->AddResultsSet(surveySet);
    doc.SetFurnaceSurveyAnalyses(FALSE, run);
    EXPECT_FALSE(doc.OpenSetPointSelection(0, TRUE));
    int surveyAnalyses = 0;
    for (int s = 0; s < run->GetResultsSetCount(); ++s)
        if (const CAnalysis* analysis = run->GetResultsSet(s)->FindAnalysis(CFurnaceSurveyAnalysis::kType, 0)) {
            ++surveyAnalyses;
            EXPECT_EQ(analysis->GetFlags(), CFurnaceSurveyAnalysis::kDefaultFlags);
        }
    EXPECT_GT(surveyAnalyses, 0);

    CFurnaceSurveyAnalysisSetPoint point;
    point.SetStartTime(CMilliseconds(2000));
    point.SetEndTime(CMilliseconds(5000));
    survey->AddSetPoint(point);
    struct Case
    {
        long long zoomStart;
        bool kept;
    };
    for (const Case& c : {Case{1000, true}, Case{3000, false}}) {
        SCOPED_TRACE(c.zoomStart);
        run->SetUserZoom(CZoom(CMilliseconds(c.zoomStart), CMilliseconds(8000), 0.0, 100.0));
        run->SetZoomMode(3);
        opened.clear();
        EXPECT_TRUE(doc.OpenSetPointSelection(0, TRUE));
        EXPECT_TRUE(doc.IsSetPointSelectionOpen());
        EXPECT_EQ(opened, (std::vector<std::pair<int, bool>>{{0, true}}));
        EXPECT_EQ(run->GetZoomMode(), c.kept ? 3 : 0);
        EXPECT_EQ(run->GetUserZoom().GetStartTime().GetMilliseconds(),
                  c.kept ? c.zoomStart : run->GetFullZoom().GetStartTime().GetMilliseconds());
        // Open already: nothing new.
        EXPECT_TRUE(doc.OpenSetPointSelection(0, TRUE));
        EXPECT_EQ(opened.size(), 1u);
        doc.CloseSetPointSelection();
    }
}

}  // namespace run_setup_test

namespace run_setup_test {

// ---------------------------------------------------------------------------
// Corrections, invalid results and the process sheet

// Rounding is redone for the display unit: whole degrees Celsius, then whole
// degrees Fahrenheit; a run without corrections is left alone.
TEST_F(RunSetUpTest, CorrectionsAreAppliedAgainForTheDisplayUnit)
{
    auto reading = [](int, int i) { return 20.3 + i; };
    std::unique_ptr<CVekfile> rounded = MakeSampleRun(1, 5, reading, false);
    std::unique_ptr<CVekfile> plain = MakeSampleRun(1, 5, reading, false);
    rounded->SetRoundValues(1, false);
    CVekfile* roundedRun = rounded.get();
    CVekfile* plainRun = plain.get();
    doc.AppendEntry("", rounded.release());
    doc.AppendEntry("", plain.release());

    options.SetTemperatureUnit(0);
    doc.ApplyCorrectionSetting();
    EXPECT_DOUBLE_EQ(roundedRun->GetProbeResult(0)->GetValue(0), 20.0);
    EXPECT_DOUBLE_EQ(plainRun->GetProbeResult(0)->GetValue(0), 20.3);
    EXPECT_EQ(doc.GetRecalculationCount(), 1);

    // 20.3 degrees C is 68.54 degrees F: 69 F.
    options.SetTemperatureUnit(1);
    doc.ApplyCorrectionSetting();
    EXPECT_NEAR(roundedRun->GetProbeResult(0)->GetValue(0), (69.0 - 32.0) / 1.8, 1e-9);
    EXPECT_EQ(doc.GetRecalculationCount(), 2);
}

// Oven installations with both warnings on name the probes whose values are
// not all set (message 1698); a complete run and other product kinds say
// nothing.
TEST_F(RunSetUpTest, InvalidResultsOfAnOpenedRunAreReported)
{
    CScopedStringTable texts({{1698, "Invalid:\n%s"}});
    auto gap = [](int p, int i) { return p == 1 && i == 3 ? 9.0e15 : 20.0 + i; };
    std::unique_ptr<CVekfile> broken = MakeSampleRun(3, 6, gap, false);
    std::unique_ptr<CVekfile> complete = MakeRun(3, 6);
    options.SetCheckInvalidResults(1);
    options.SetDisplayWarningMessage(1);
    EXPECT_EQ(std::string(CKalvixDoc::InvalidResultsText(broken.get())), "Probe 2");
    EXPECT_TRUE(CKalvixDoc::InvalidResultsText(complete.get()).IsEmpty());

    struct Case
    {
        int family;
        int warning;
        const CVekfile* run;
        bool shown;
    };
    const Case cases[] = {{kProductOven, 1, broken.get(), true},
                          {kProductOven, 0, broken.get(), false},
                          {kProductFurnace, 1, broken.get(), false},
                          {kProductOven, 1, complete.get(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.warning << " " << c.shown);
        messages.clear();
        doc.SetProductFamily(c.family);
        options.SetDisplayWarningMessage(c.warning);
        EXPECT_EQ(doc.CheckVekfileOven(const_cast<CVekfile*>(c.run)), 0);
        EXPECT_EQ(messages, c.shown ? std::vector<std::string>{"Invalid:\nProbe 2"} : std::vector<std::string>{});
    }
}

// The process sheet's pages by product kind, customisation and run type.
TEST_F(RunSetUpTest, TheProcessSheetShowsThePagesOfTheProductKind)
{
    features.BuildDefaults();
    std::unique_ptr<CVekfile> run = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    auto kinds = [&](const CVekfile* of) {
        std::vector<int> pages;
        for (const SProcessSheetPage& page : doc.GetProcessSheetPages(of))
            pages.push_back(page.page);
        return pages;
    };
    const std::vector<SProcessSheetPage> oven = doc.GetProcessSheetPages(run.get());
    EXPECT_EQ(oven.front(), (SProcessSheetPage{kSheetOverview, 0}));
    EXPECT_EQ(oven[1].page, kSheetOven);
    EXPECT_EQ(oven.back(), (SProcessSheetPage{kSheetProduct, 0}));
    EXPECT_EQ(kinds(run.get()), (std::vector<int>{kSheetOverview, kSheetOven, kSheetMimics, kSheetRecipe,
                                                  kSheetTolerances, kSheetBakeChart, kSheetCalculations,
                                                  kSheetProduct}));
    // No bake-chart page for a run of type 11, nor while the customisation
    // hides the bake chart.
    const std::vector<int> withoutBakeChart{kSheetOverview, kSheetOven,         kSheetMimics, kSheetRecipe,
                                            kSheetTolerances, kSheetCalculations, kSheetProduct};
    run->SetRunType(11);
    EXPECT_EQ(kinds(run.get()), withoutBakeChart);
    run->SetRunType(0);
    features.SetAnalysisShown(0, 0, 11, 0);
    EXPECT_EQ(kinds(run.get()), withoutBakeChart);
    features.SetAnalysisShown(0, 0, 11, 1);
    doc.SetProductFamily(kProductReflow);
    EXPECT_EQ(kinds(nullptr), (std::vector<int>{kSheetOverview, kSheetOven, kSheetRecipe, kSheetReflow,
                                                kSheetTolerances, kSheetProduct}));
    doc.SetProductFamily(kProductKiln);
    const std::vector<SProcessSheetPage> kiln = doc.GetProcessSheetPages(nullptr);
    EXPECT_EQ(kiln[1], (SProcessSheetPage{kSheetOven, 2108}));
    EXPECT_EQ(kiln[4], (SProcessSheetPage{kSheetTolerances, 3077}));
}

// A telemetry auto-save file records a run's set-up only when the user
// chose it.
TEST_F(RunSetUpTest, TheAutoSaveFileTakesRunsWithAChosenSetUp)
{
    const std::string good = WriteProcessFile("good.pro");
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    options.SetCreateAutosaveTelemetryFile(1);
    doc.CreateTelemetryAutoSaveFile();
    const CTelemetryAutoSaveFile* autoSave = doc.GetTelemetryAutoSaveFile();
    ASSERT_NE(autoSave, nullptr);
    const int before = autoSave->GetPendingLineCount();
    std::unique_ptr<CVekfile> defaulted = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, defaulted.get(), false, "", false, true, false));
    EXPECT_EQ(autoSave->GetPendingLineCount(), before) << "a default set-up is not recorded";
    std::unique_ptr<CVekfile> chosen = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, chosen.get(), false, good.c_str(), false, true, false));
    EXPECT_EQ(autoSave->GetPendingLineCount(), before + 1) << "the chosen process file's line";
    options.SetCreateAutosaveTelemetryFile(0);
    doc.CreateTelemetryAutoSaveFile();
    EXPECT_EQ(doc.GetTelemetryAutoSaveFile(), nullptr);
}

}  // namespace run_setup_test

namespace run_setup_test {

void SetUpRemoveAlarmsForTest(CAnalysisParameters* set, int type)
{
    for (int at = set->FindAlarmParametersIndex(type); at >= 0; at = set->FindAlarmParametersIndex(type))
        set->DeleteAlarmParametersAt(at);
}

int SetUpLevelCountForTest(const CRecipe* recipe)
{
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0));
    return levels != nullptr ? levels->GetLevelCount() : 0;
}

// The value analysis gets a selected default cure schedule and keeps at
// most 200; new sets of the kiln and food kinds take the display unit; the
// window-spread alarm is added only for a spread over the probes' maxima.
TEST_F(RunSetUpTest, NewSetsFollowTheUnitAndTheirKindsLimits)
{
    std::unique_ptr<CVekfile> run = MakeRun(3, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    auto find = [&run](int kind, int instance = 0) {
        return run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(kind, instance);
    };
    auto* value = dynamic_cast<CVantrelValueAnalysisParameters*>(find(7));
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->GetCureScheduleCount(), 1);
    EXPECT_EQ(value->GetSelectedCureSchedule(), 0);
    EXPECT_EQ(*value->GetCureSchedule(0), CCureSchedule(1));
    for (int i = 1; i < 250; ++i)
        value->AddCureSchedule(CCureSchedule(1));
    value->SetSelectedCureSchedule(230);
    doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
    value = dynamic_cast<CVantrelValueAnalysisParameters*>(find(7));
    EXPECT_EQ(value->GetCureScheduleCount(), 200);
    EXPECT_EQ(value->GetSelectedCureSchedule(), 0);

    // Fahrenheit: the kiln's QI band and the food lethality defaults.
    options.SetTemperatureUnit(1);
    for (int family : {kProductKiln, kProductFood}) {
        doc.SetProductFamily(family);
        std::unique_ptr<CVekfile> other = MakeRun(3, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, other.get(), false, "", false, false, false));
        const CRecipe* recipe = other->GetProcessFile()->GetRecipe();
        if (family == kProductKiln) {
            const auto* qi = dynamic_cast<const CQIAnalysisParameters*>(recipe->FindAnalysisParameters(9, 0));
            ASSERT_NE(qi, nullptr);
            EXPECT_DOUBLE_EQ(qi->GetLowTemperature().GetCelsius(), CQIAnalysisParameters(0).GetLowTemperature().GetCelsius());
        } else {
            for (int kind : {10, 24}) {
                const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(kind, 0));
                ASSERT_NE(f0, nullptr) << kind;
                EXPECT_EQ(f0->GetType(), kind);
                // The F0 settings of a food installation read F0 first (250 degF),
                // then the kind's default; the cook value has the default alone.
                const int defaultSet = kind == 10 ? 1 : 0;
                EXPECT_DOUBLE_EQ(f0->GetReferenceTemperature(defaultSet).GetCelsius(),
                                 CF0AnalysisParameters::GetDefaultReferenceTemperature(0, static_cast<short>(kind)).GetCelsius());
                if (kind == 10) {
                    EXPECT_NEAR(f0->GetReferenceTemperature(0).GetCelsius(), (250.0 - 32.0) / 1.8, 1e-9);
                }
            }
        }
    }

    doc.SetProductFamily(kProductReflow);
    for (int spreadMode : {0, 1}) {
        SCOPED_TRACE(spreadMode);
        std::unique_ptr<CVekfile> reflow = MakeRun(3, 10);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, reflow.get(), false, "", false, false, false));
        auto* values = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
            reflow->GetProcessFile()->GetRecipe()->FindAnalysisParameters(2, 0));
        ASSERT_NE(values, nullptr);
        SetUpRemoveAlarmsForTest(values, 512);
        values->m_nSpreadMode = spreadMode;
        doc.SetUpProcessFileDefaults(reflow.get(), nullptr, false);
        const CAnalysisParameters* after = reflow->GetProcessFile()->GetRecipe()->FindAnalysisParameters(2, 0);
        EXPECT_EQ(after->FindAlarmParametersIndex(512) >= 0, spreadMode == 0);
    }
}

// A new process file: windows given in run time move by the run's first
// sample, the catalogue's level columns follow the new level count, and the
// second survey alarm needs a survey run and a curve of two bands.
TEST_F(RunSetUpTest, ANewProcessFileMovesWindowsColumnsAndSurveyAlarms)
{
    doc.SetProductFamily(kProductReflow);
    doc.BuildAnalysisCatalogue();
    std::unique_ptr<CVekfile> owned = MakeRun(3, 20);
    CVekfile* run = owned.get();
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run, false, "", false, false, false));
    doc.AppendEntry("", owned.release());
    doc.SetCurrentEntry(0);
    // Every probe's first sample at 4 s.
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        run->GetProbeResult(p)->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(4000));
        run->GetProbeResult(p)->InvalidateCache();
    }

    auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(doc.FindCatalogueDisplayOptions(3, 0));
    ASSERT_NE(timeAt, nullptr);
    const int levelsBefore = SetUpLevelCountForTest(run->GetProcessFile()->GetRecipe());

    struct Case
    {
        int runType;
        int bands;   // 0: no tolerance curve
        bool secondAlarm;
    };
    for (const Case& c : {Case{7, 2, true}, Case{7, 0, false}, Case{7, 3, false}, Case{0, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "run type " << c.runType << " bands " << c.bands);
        run->SetRunType(c.runType);
        auto* file = new CProcessFile(*run->GetProcessFile());
        CRecipe* recipe = file->GetRecipe();
        recipe->RemoveAllToleranceCurves();
        if (c.bands > 0) {
            auto* curve = new CToleranceCurve;
            curve->SetBandCount(c.bands);
            recipe->AddToleranceCurve(curve);
        }
        auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(recipe->FindAnalysisParameters(12, 0));
        ASSERT_NE(area, nullptr);
        area->UseTimeLimits = 1;
        area->SetStartTime(CMilliseconds(1000));
        area->SetEndTime(CMilliseconds(9000));
        auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0));
        ASSERT_NE(levels, nullptr);
        levels->AddLevel(150.0, 1, 0);
        levels->AddLevel(160.0, 1, 0);
        auto* survey = dynamic_cast<CReflowMarquonAnalysisParameters*>(recipe->FindAnalysisParameters(17, 0));
        ASSERT_NE(survey, nullptr);
        if (survey->FindAlarmParametersIndex(2) < 0) {
            auto* alarm = new CAlarmParameters;
            alarm->SetAlarmId(2);
            survey->AddAlarmParameters(alarm);
        }
        doc.ApplyProcessFileToRun(run, file);
        ASSERT_EQ(run->GetProcessFile(), file);
        EXPECT_EQ(area->GetStartTime().GetMilliseconds(), 5000);
        EXPECT_EQ(area->GetEndTime().GetMilliseconds(), 13000);
        const CAlarmParameters* second = survey->GetAlarmParameters(survey->FindAlarmParametersIndex(2));
        EXPECT_EQ(second->IsEnabled() != 0, c.secondAlarm);
        EXPECT_EQ(timeAt->GetShowTimeAboveBelowCount(), levels->GetLevelCount());
    }
    EXPECT_GT(timeAt->GetShowTimeAboveBelowCount(), levelsBefore);
}

// Choosing a set point shows the survey windows in the graph: the flag of
// the catalogue's display options is switched on once, with hint 9.
TEST_F(RunSetUpTest, TheSetPointSelectionShowsTheSurveyWindows)
{
    doc.SetProductFamily(kProductFurnace);
    doc.BuildAnalysisCatalogue();
    CVekfile* run = nullptr;
    CFurnaceSurveyAnalysisParameters* survey = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSurveyRun(run, survey));
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetStartTime(CMilliseconds(2000));
    point.SetEndTime(CMilliseconds(5000));
    survey->AddSetPoint(point);
    auto* display = dynamic_cast<CFurnaceSurveyAnalysisDisplayOptions*>(doc.FindCatalogueDisplayOptions(18, 0));
    ASSERT_NE(display, nullptr);
    display->SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowGraphRange, 0);
    view.Clear();
    EXPECT_TRUE(doc.OpenSetPointSelection(0, FALSE));
    EXPECT_EQ(display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowGraphRange), 1);
    EXPECT_EQ(view.Count(9), 1);
    doc.CloseSetPointSelection();
    view.Clear();
    EXPECT_TRUE(doc.OpenSetPointSelection(0, FALSE));
    EXPECT_EQ(view.Count(9), 0);
}

// The baseline-survey product's picture is the program's own board bitmap.
TEST_F(RunSetUpTest, ABaselineSurveyProductGetsItsPicture)
{
    std::unique_ptr<CVekfile> run = MakeRun(6, 10);
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
    doc.SetUpBaselineSurveyProduct(run.get());
    HDIB picture = run->GetProcessFile()->GetProduct()->GetImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(IsValidDib(picture));
    EXPECT_EQ(DibWidth(picture), 48);
    EXPECT_EQ(DibBitCount(picture), 24);
    EXPECT_EQ(run->GetProcessFile()->GetProduct()->GetPictureType(), 0);
}

// Records whether the run was marked as being updated at each hint.
class InUpdateWatcher : public IDocumentView
{
public:
    explicit InUpdateWatcher(const CVekfile* run) : m_run(run) {}
    void OnUpdate(int, const CHintFlag*) override { seen.push_back(m_run->IsInUpdate()); }
    std::vector<int> seen;

private:
    const CVekfile* m_run;
};

// While a new process file is carried over, the run is marked as being
// updated up to the last view update, then gets its earlier mark back; every
// overlay takes the new product's alignment mode.
TEST_F(RunSetUpTest, ANewProcessFileHoldsTheRunInUpdateAndAlignsItsOverlays)
{
    std::unique_ptr<CVekfile> owned = MakeRun(3, 20);
    CVekfile* run = owned.get();
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run, false, "", false, false, false));
    for (int o = 0; o < 2; ++o) {
        std::unique_ptr<CVekfile> overlay = MakeRun(3, 20);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, overlay.get(), false, "", false, false, false));
        run->AddOverlay(overlay.release());
    }
    doc.AppendEntry("", owned.release());
    doc.SetCurrentEntry(0);
    ASSERT_EQ(run->GetOverlayCount(), 2);
    InUpdateWatcher watcher(run);
    doc.AddView(&watcher);

    struct Case
    {
        int markBefore;
        int alignmentMode;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "mark " << c.markBefore << " mode " << c.alignmentMode);
        for (int o = 0; o < run->GetOverlayCount(); ++o) {
            ASSERT_NE(run->GetOverlay(o)->GetOverlayParameters(), nullptr);
            run->GetOverlay(o)->GetOverlayParameters()->SetProbeAlignmentMode(1 - c.alignmentMode);
        }
        run->SetInUpdate(c.markBefore);
        auto* file = new CProcessFile(*run->GetProcessFile());
        file->GetProduct()->SetProbeAlignmentMode(c.alignmentMode);
        watcher.seen.clear();
        doc.ApplyProcessFileToRun(run, file);
        ASSERT_EQ(run->GetProcessFile(), file);
        ASSERT_FALSE(watcher.seen.empty());
        EXPECT_EQ(watcher.seen, std::vector<int>(watcher.seen.size(), 1));
        EXPECT_EQ(run->IsInUpdate(), c.markBefore);
        for (int o = 0; o < run->GetOverlayCount(); ++o)
            EXPECT_EQ(run->GetOverlay(o)->GetOverlayParameters()->GetProbeAlignmentMode(), c.alignmentMode);
    }
    doc.RemoveView(&watcher);
}

// A new process file first takes the run's wave-solder alignment (a
// wave-solder oven switches the product's alignment on, its parameter saying
// whether the oven types differ; another oven's wave-solder set forgets its
// reference time), then its recipe type follows its oven type. The
// wave-solder probes are the run's enabled ones, also when the list already
// had the run's length (six probes: a wave machine of type 3 needs them).
TEST_F(RunSetUpTest, ANewProcessFileAdaptsToTheRunAndItsOvenType)
{
    CVekfile* run = OpenCurrentRun(kProductReflow, 6);

    struct Case
    {
        int ownOven;
        int newOven;
        int alignmentParameter;
        int recipeType;
        long long referenceTime;
        int secondProbeIncluded;
    };
    for (const Case& c : {Case{0, 5, 1, 11, 4000, 0}, Case{5, 5, 0, 11, 4000, 0}, Case{0, 3, 1, 7, 4000, 0},
                          Case{0, 0, 2, 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "oven " << c.ownOven << " to " << c.newOven);
        run->GetProcessFile()->GetOven()->SetOvenTypeCode(c.ownOven);
        auto* file = new CProcessFile(*run->GetProcessFile());
        file->GetOven()->SetOvenTypeCode(c.newOven);
        file->GetProduct()->SetProbeAlignmentParameter(2);
        // The new product switches the second probe off.
        file->GetProduct()->GetProbeMapEntry(1)->SetIntervalMaskBit(0, 0);
        auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(file->GetRecipe()->FindAnalysisParameters(23, 0));
        if (wave == nullptr) {
            wave = new CWaveSolderAnalysisParameters;
            file->GetRecipe()->AddAnalysisParameters(wave);
        }
        wave->m_referenceTime = CMilliseconds(4000);
        wave->ResetProbeInclusion(run->GetProbeCount(), 1);
        doc.ApplyProcessFileToRun(run, file);
        ASSERT_EQ(run->GetProcessFile(), file);
        EXPECT_EQ(file->GetProduct()->GetProbeAlignmentParameter(), c.alignmentParameter);
        EXPECT_EQ(file->GetRecipe()->GetRecipeType(), c.recipeType);
        EXPECT_EQ(wave->GetReferenceTime().GetMilliseconds(), c.referenceTime);
        ASSERT_EQ(wave->GetProbeInclusionCount(), run->GetProbeCount());
        EXPECT_EQ(wave->IsProbeIncluded(0), 1);
        EXPECT_EQ(wave->IsProbeIncluded(1), c.secondProbeIncluded);
        file->GetProduct()->GetProbeMapEntry(1)->SetIntervalMaskBit(0, 1);
    }
}

// In a food installation the run's chill set works on a copy of the food
// recipe's chilling parameters from the start, and a new food recipe's
// chilling reaches it; the recipe keeps its own object.
TEST_F(RunSetUpTest, ANewFoodProcessFileReachesTheChillSet)
{
    CVekfile* run = OpenCurrentRun(kProductFood, 3);
    ASSERT_TRUE(doc.AddDefaultAnalyses(run));
    CResultsSet* chillSet = run->FindResultsSet(1, 3, 0);
    ASSERT_NE(chillSet, nullptr);
    CAnalysis* chill = chillSet->FindAnalysis(4, 0);
    ASSERT_NE(chill, nullptr);
    EXPECT_EQ(chill->GetFlags(), 10u);
    const auto* opened = dynamic_cast<CFoodRecipe*>(run->GetRecipe());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(chill->GetParameters(), nullptr);
    EXPECT_NE(chill->GetParameters(), opened->GetRiseFallParameters());
    EXPECT_TRUE(chill->GetParameters()->IsEqual(opened->GetRiseFallParameters()));
    EXPECT_EQ(chill->GetParameters()->GetAlarmParametersCount(),
              opened->GetRiseFallParameters()->GetAlarmParametersCount());

    auto* file = new CProcessFile(*run->GetProcessFile());
    auto* recipe = dynamic_cast<CFoodRecipe*>(file->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    auto* chilling = dynamic_cast<CRiseFallAnalysisParameters*>(recipe->GetRiseFallParameters());
    ASSERT_NE(chilling, nullptr);
    chilling->AddRange(CRiseFallRange());
    chilling->AddRange(CRiseFallRange());
    const int ranges = chilling->GetRangeCount();
    ASSERT_FALSE(chill->GetParameters()->IsEqual(chilling));
    doc.ApplyProcessFileToRun(run, file);
    // The run's results sets were kept: the same analysis took the new
    // chilling, as a copy of its own.
    ASSERT_EQ(run->FindResultsSet(1, 3, 0), chillSet);
    const auto* own = dynamic_cast<const CRiseFallAnalysisParameters*>(chill->GetParameters());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, chilling);
    EXPECT_EQ(own->GetRangeCount(), ranges);
    EXPECT_TRUE(own->IsEqual(chilling));
}

// A trace of count samples a second apart, reading(time in ms).
CProbeResult* SetUpTrace(int number, int count, const std::function<double(double)>& reading)
{
    auto* probe = new CProbeResult(number);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(reading(i * 1000.0));
    probe->SetData(values.data(), count, CMilliseconds(1000), 0);
    return probe;
}

std::function<double(double)> SetUpBell(double peakMs)
{
    return [=](double t) { return 25.0 + 200.0 * std::exp(-std::pow((t - peakMs) / 15000.0, 2.0)); };
}

// A curve whose ideal trace is the profile 7 s early; its first trace has
// its peak elsewhere and the traces between are flat.
CToleranceCurve* SetUpEarlyCurve(const CString& name)
{
    const auto profile = SetUpBell(60000.0);
    auto* curve = new CToleranceCurve;
    curve->SetFilename(name);
    curve->SetTrace(SetUpTrace(0, 120, SetUpBell(20000.0)), CToleranceCurve::traceOuterUpper);
    curve->SetTrace(SetUpTrace(0, 120, [](double) { return 25.0; }), CToleranceCurve::traceInnerUpper);
    curve->SetTrace(SetUpTrace(0, 120, [=](double t) { return profile(t + 7000.0); }), CToleranceCurve::traceIdeal);
    curve->SetTrace(SetUpTrace(0, 120, [](double) { return 25.0; }), CToleranceCurve::traceInnerLower);
    curve->SetTrace(SetUpTrace(0, 120, [](double) { return 20.0; }), CToleranceCurve::traceOuterLower);
    return curve;
}

// Tolerance curves are laid on the run by the run's probe with the most
// samples (here the second: the first holds ten early samples) against the
// curve's ideal trace: the run starts at 5 s and the ideal is 7 s early.
// So it goes when a run is opened and when a new reflow process file brings
// a selected curve of another name; a curve of the same name at the same
// place keeps its offset.
TEST_F(RunSetUpTest, ToleranceCurvesAlignOnTheLongestProbeAndTheIdealTrace)
{
    auto makeRun = [] {
        auto run = std::make_unique<CVekfile>(0);
        run->AddProbeResult(SetUpTrace(1, 10, SetUpBell(3000.0)));
        run->AddProbeResult(SetUpTrace(2, 120, SetUpBell(60000.0)));
        run->SetStartTimes(CMilliseconds(5000));
        auto* file = new CProcessFile;
        file->SetOven(new COven, 1);
        file->SetRecipe(new CReflowRecipe, 1);
        run->SetProcessFile(file);
        return run;
    };
    constexpr long long kAligned = 5000 - 7000;

    // Opened.
    std::unique_ptr<CVekfile> opened = makeRun();
    CToleranceCurve* curve = SetUpEarlyCurve("a.tol");
    opened->GetRecipe()->AddToleranceCurve(curve);
    doc.ApplyOpenOptions(opened.get(), FALSE);
    EXPECT_EQ(curve->GetFirstStartTime().GetMilliseconds(), kAligned);

    // A new reflow process file.
    doc.SetProductFamily(kProductReflow);
    std::unique_ptr<CVekfile> owned = makeRun();
    CVekfile* run = owned.get();
    run->GetRecipe()->AddToleranceCurve(SetUpEarlyCurve("same.tol"));
    doc.AppendEntry("", owned.release());
    doc.SetCurrentEntry(doc.GetEntryCount() - 1);
    auto* file = new CProcessFile(*run->GetProcessFile());
    CRecipe* recipe = file->GetRecipe();
    ASSERT_EQ(recipe->GetToleranceCurveCount(), 1);
    recipe->AddToleranceCurve(SetUpEarlyCurve("new.tol"));
    recipe->SetToleranceCurveSelected(0, 1);
    recipe->SetToleranceCurveSelected(1, 1);
    const long long sameBefore = recipe->GetToleranceCurve(0)->GetFirstStartTime().GetMilliseconds();
    ASSERT_NE(sameBefore, kAligned);
    doc.ApplyProcessFileToRun(run, file);
    ASSERT_EQ(run->GetProcessFile(), file);
    EXPECT_EQ(recipe->GetToleranceCurve(0)->GetFirstStartTime().GetMilliseconds(), sameBefore);
    EXPECT_EQ(recipe->GetToleranceCurve(1)->GetFirstStartTime().GetMilliseconds(), kAligned);
}

// Records at each hint whether the wait cursor shows.
class CursorWatcher : public IDocumentView
{
public:
    std::vector<bool> waiting;
    void OnUpdate(int, const CHintFlag*) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        waiting.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    }
};

// Applying a process file or a recipe runs under the wait cursor, which is
// gone again afterwards; with nothing to apply the cursor is not touched.
TEST_F(RunSetUpTest, ApplyingASetUpShowsTheWaitCursor)
{
    CVekfile* run = OpenCurrentRun(kProductOven, 3);
    CursorWatcher watcher;
    doc.AddView(&watcher);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    doc.ApplyProcessFileToRun(run, new CProcessFile(*run->GetProcessFile()));
    ASSERT_FALSE(watcher.waiting.empty());
    EXPECT_EQ(watcher.waiting, std::vector<bool>(watcher.waiting.size(), true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    watcher.waiting.clear();
    const CProcessFile recipeSource(*run->GetProcessFile());
    doc.ApplyRecipeToRun(run, &recipeSource);
    ASSERT_FALSE(watcher.waiting.empty());
    EXPECT_EQ(watcher.waiting, std::vector<bool>(watcher.waiting.size(), true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    watcher.waiting.clear();
    doc.ApplyRecipeToRun(nullptr, &recipeSource);
    EXPECT_TRUE(watcher.waiting.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    doc.RemoveView(&watcher);
}

// In a solar installation a batch recipe (oven types 8 and 9) whose plateau
// window is unset gets one worked out from the run; a window it gives stays,
// and other solar recipes keep theirs unset.
TEST_F(RunSetUpTest, ANewSolarProcessFileGetsItsPlateauWindow)
{
    CVekfile* run = OpenCurrentRun(kProductSolar, 3, 40);

    struct Case
    {
        int ovenType;
        long long start, end;
        bool computed;
    };
    for (const Case& c : {Case{9, 0, 0, true}, Case{9, 1000, 5000, false}, Case{6, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "oven " << c.ovenType << " window " << c.start << " to " << c.end);
        auto* file = new CProcessFile(*run->GetProcessFile());
        file->GetOven()->SetOvenTypeCode(c.ovenType);
        auto* solar = dynamic_cast<CSolarAnalysisParameters*>(file->GetRecipe()->FindAnalysisParameters(28, 0));
        ASSERT_NE(solar, nullptr);
        solar->StartTime = CMilliseconds(c.start);
        solar->EndTime = CMilliseconds(c.end);
        doc.ApplyProcessFileToRun(run, file);
        ASSERT_EQ(run->GetProcessFile(), file);
        if (c.computed) {
            EXPECT_GT(solar->EndTime.GetMilliseconds(), solar->StartTime.GetMilliseconds());
        } else {
            EXPECT_EQ(solar->StartTime.GetMilliseconds(), c.start);
            EXPECT_EQ(solar->EndTime.GetMilliseconds(), c.end);
        }
    }
}

// A reflow-survey run (run type 7) gives its companion run a copy of the new
// process file; other runs leave theirs alone.
TEST_F(RunSetUpTest, AReflowSurveyRunsCompanionTakesTheNewProcessFile)
{
    CVekfile* run = OpenCurrentRun(kProductOven, 3);

    struct Case
    {
        int runType;
        bool companionHasFile;
        const char* nameAfter;   // null: still without a process file
    };
    for (const Case& c : {Case{7, true, "new set-up"}, Case{7, false, "new set-up"}, Case{0, true, "old"},
                          Case{0, false, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "run type " << c.runType << (c.companionHasFile ? " with" : " without"));
        auto* companion = new CVekfile(0);
        if (c.companionHasFile) {
            auto* old = new CProcessFile;
            old->SetProcessName("old");
            companion->SetProcessFile(old, false);
        }
        run->SetOwnToleranceCurve(companion);
        ASSERT_EQ(run->GetOwnToleranceCurve(), companion);
        run->SetRunType(c.runType);
        auto* file = new CProcessFile(*run->GetProcessFile());
        file->SetProcessName("new set-up");
        doc.ApplyProcessFileToRun(run, file);
        ASSERT_EQ(run->GetProcessFile(), file);
        const CProcessFile* theirs = companion->GetProcessFile();
        if (c.nameAfter == nullptr) {
            EXPECT_EQ(theirs, nullptr);
            continue;
        }
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(theirs, file);
        EXPECT_EQ(std::string(theirs->GetProcessName()), c.nameAfter);
        if (c.runType == 7) {
            EXPECT_TRUE(theirs->IsEqual(*file));
        }
    }
}

// Counts the runs it was asked to divide again.
class CountingSplitter : public CLoggerSplitter
{
public:
    void Resplit(CVekfile& run) override { runs.push_back(&run); }
    std::vector<CVekfile*> runs;
};

// A live run's splitter divides it again and its results sets are then
// recomputed with it; a live run without a splitter keeps its sets as they
// are, and a run that is not live is never split. A copy of the run does
// not take the splitter.
TEST_F(RunSetUpTest, ANewProcessFileResplitsALiveRun)
{
    CVekfile* run = OpenCurrentRun(kProductOven, 3);

    struct Case
    {
        bool live;
        bool splitter;
        size_t splits;
        bool setsRecomputed;
    };
    for (const Case& c : {Case{true, true, 1, true}, Case{true, false, 0, false}, Case{false, true, 0, true}}) {
        SCOPED_TRACE(testing::Message() << (c.live ? "live" : "recorded") << (c.splitter ? " with" : " without"));
        CountingSplitter splitter;
        run->DeleteResultsSets();
        CResultsSet detached;
        detached.SetKind(1);
        detached.SetCategory(9);
        run->AddResultsSet(detached);
        ASSERT_EQ(run->GetResultsSet(0)->GetVekfile(), nullptr);
        run->SetRealTime(c.live ? 1 : 0, false);
        run->SetLoggerSplitter(c.splitter ? &splitter : nullptr);
        EXPECT_EQ(CVekfile(*run).GetLoggerSplitter(), nullptr);
        doc.ApplyProcessFileToRun(run, new CProcessFile(*run->GetProcessFile()));
        run->SetLoggerSplitter(nullptr);
        run->SetRealTime(0, false);
        EXPECT_EQ(splitter.runs, std::vector<CVekfile*>(c.splits, run));
        EXPECT_EQ(run->GetResultsSet(0)->GetVekfile() == run, c.setsRecomputed);
    }
}

// The mark that the recipe's oven start was already found while recording
// is cleared for a downloaded run and for a live run given a process file
// from disk; other runs keep it.
TEST_F(RunSetUpTest, TheOvenStartIsLookedForAgainAfterDownloadOrANewLiveSetUp)
{
    for (const bool downloaded : {false, true}) {
        SCOPED_TRACE(downloaded ? "downloaded" : "not downloaded");
        std::unique_ptr<CVekfile> run = MakeRun(3, 20);
        run->SetOvenStartApplied(1);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, downloaded, false));
        EXPECT_EQ(run->IsOvenStartApplied(), downloaded ? 0 : 1);
    }

    std::unique_ptr<CVekfile> owned = MakeRun(3, 20);
    CVekfile* run = owned.get();
    ASSERT_TRUE(doc.AssignProcessFile(nullptr, run, false, "", false, false, false));
    doc.AppendEntry(folder.Path("live.vek").c_str(), owned.release());
    doc.SetCurrentEntry(0);
    const std::string path = WriteProcessFile("other.pro");
    doc.GetSetUpHooks().promptProcessFileName = [&](bool, const CString&, const auto&) { return CString(path.c_str()); };
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live" : "not live");
        run->SetRealTime(live ? 1 : 0, false);
        run->SetOvenStartApplied(1);
        doc.OnCmdMsg(32814, nullptr);
        ASSERT_EQ(std::string(run->GetProcessFile()->GetProcessName()), path);
        EXPECT_EQ(run->IsOvenStartApplied(), live ? 0 : 1);
    }
}

// A recipe whose slope time was defaulted when it was read spans its slope
// sample count at the run's sample interval once the run's set-up is
// completed; a slope time of the recipe's own stays.
TEST_F(RunSetUpTest, ADefaultedSlopeTimeFollowsTheRunsSampleInterval)
{
    std::unique_ptr<CVekfile> run = MakeRun(3, 20);
    const long long interval = run->GetProbeSampleInterval().GetMilliseconds();
    ASSERT_GT(interval, 0);
    ASSERT_NE(interval, 20000);
    for (const int defaulted : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "defaulted " << defaulted);
        ASSERT_TRUE(doc.AssignProcessFile(nullptr, run.get(), false, "", false, false, false));
        CRecipe* recipe = run->GetProcessFile()->GetRecipe();
        auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
        ASSERT_NE(slope, nullptr);
        slope->SetSlopePeriod(CMilliseconds(20000));
        slope->SetSampleCount(11);
        recipe->m_bSlopeTimeDefaulted = defaulted;
        doc.SetUpProcessFileDefaults(run.get(), nullptr, false);
        const auto* after =
            dynamic_cast<const CSlopeAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(5, 0));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetSlopePeriod().GetMilliseconds(), defaulted ? 10 * interval : 20000);
    }
}


// A downloaded run's automatic name. With "AutoGenerateFilename" on and a
// process file from a folder: the run-file folder, the process file's name
// and the start time, which the entry takes as its path. Where the rule
// gives only the plain default, a multi-run download keeps "Download n".
TEST_F(RunSetUpTest, ADownloadedRunIsNamedByTheNamingRule)
{
    CVekfile* run = OpenCurrentRun(kProductReflow, 2);
    run->SetStartDateTime(COleDateTime(2024, 3, 3, 14, 5, 0));
    run->SetFilename("Download 4");
    doc.NameDownloadedRun(run, true);
    EXPECT_EQ(run->GetFilename(), CString("Download 4"));
    doc.NameDownloadedRun(run, false);
    EXPECT_EQ(run->GetFilename(), CString("Untitled"));
    EXPECT_EQ(doc.GetCurrentPath(), CString(""));

    options.SetAutoGenerateFilename(1);
    options.SetVekfileDir(folder.Folder().c_str());
    run->GetProcessFile()->SetProcessName(folder.Path("Line A.pro").c_str());
    doc.NameDownloadedRun(run, true);
    const CString expected = (folder.Path("Line A 2024-03-03 14-05")).c_str();
    EXPECT_EQ(run->GetFilename(), expected);
    EXPECT_EQ(doc.GetCurrentPath(), expected);
    // A run saved under that name already: the next free one.
    std::ofstream(folder.Path("Line A 2024-03-03 14-05.vek")) << "x";
    doc.NameDownloadedRun(run, true);
    EXPECT_EQ(run->GetFilename(), CString((folder.Path("Line A 2024-03-03 14-05 (2)")).c_str()));
}

}  // namespace run_setup_test
