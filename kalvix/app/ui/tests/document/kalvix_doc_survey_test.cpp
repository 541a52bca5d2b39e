// The temperature-uniformity survey of the document: the wizard's set-up
// applied to the open run, a live survey's set-up stored for a resume
// before its session starts, a resume that takes the stored set-up without
// the wizard, and what becomes of "TusParameters.tus" on every way out.
#include "kalvix/app/command_requests.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/doc_units_services.h"
#include "kalvix/analysis/checks/furnace_run_check.h"
#include "kalvix/app/ui/tests/live_packet_fixture.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/app/ui/tests/pty_session_fixture.h"
#include "kalvix/app/ui/tests/real_time_tool_refresh_counter.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/uniformity_survey_data.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/termination_signal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace kalvix_doc_survey_test {
namespace {

using namespace app_ui_fixture;

// A survey set-up of set points at these temperatures (°C), the ones
// marked done noted as such.
CUniformitySurveyData SurveySetUp(int source, int mode, std::initializer_list<double> setPoints,
                                  std::initializer_list<bool> done = {})
{
    CUniformitySurveyData setup;
    setup.m_nSurveySource = source;
    setup.m_nTelemetryMode = mode;
    setup.m_nCalibrationMode = 0;
    // As the wizard hands it on unless its box is ticked: no set-point
    // mode, the readings stay as recorded.
    setup.m_nRunCorrection = 0;
    auto mark = done.begin();
    for (const double t : setPoints) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        point.m_nRemovable = mark != done.end() && *mark++ ? 1 : 0;
        setup.m_surveyParameters.AddSetPoint(point);
    }
    setup.m_loggerSerials = {"TUS-A"};
    setup.m_loggerProbeCounts = {3};
    return setup;
}

std::vector<double> SetPointTemperatures(const CFurnaceSurveyAnalysisParameters& parameters)
{
    std::vector<double> temperatures;
    for (int i = 0; i < parameters.GetSetPointCount(); ++i)
        temperatures.push_back(parameters.GetSetPoint(i)->GetSetPointTemperature().GetCelsius());
    return temperatures;
}

const CFurnaceSurveyAnalysisParameters* RunSurveyParameters(const CVekfile* run)
{
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    return recipe != nullptr
               ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(18, 0))
               : nullptr;
}

// The trace of a furnace engineer's logger: the ramped plateau trace (10
// °C/min, half an hour at 400, 600 and 800 °C) with each reading scattered
// by up to ±0.3 °C and read to a tenth, as a logger gives it.
double ScatteredRampedReading(int probe, int sample)
{
    namespace trace = survey_plateau_trace;
    static const std::vector<trace::SPlateau> plateaus{{400.0, 1800.0}, {600.0, 1800.0}, {800.0, 1800.0}};
    unsigned x = static_cast<unsigned>(probe * 7919 + sample * 104729 + 12345);
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double scatter = (static_cast<double>(x % 6001) / 6000.0 - 0.5) * 0.6;
    return std::round((trace::RampedReading(probe, sample, 10.0, plateaus) + scatter) * 10.0) / 10.0;
}
int ScatteredRampedSamples()
{
    namespace trace = survey_plateau_trace;
    return trace::RampedSamples(10.0, {{400.0, 1800.0}, {600.0, 1800.0}, {800.0, 1800.0}});
}

// Minimum, maximum, mean and Ppk (sample standard deviation) of readings,
// worked out here, against the limits.
struct SReadingFigures
{
    double minimum = 1e300;
    double maximum = -1e300;
    double mean = 0.0;
    double sd = 0.0;
    double Ppk(double lower, double upper) const { return std::min(upper - mean, mean - lower) / (3.0 * sd); }
};
SReadingFigures FiguresOf(const std::vector<double>& readings)
{
    SReadingFigures f;
    for (const double v : readings) {
        f.minimum = std::min(f.minimum, v);
        f.maximum = std::max(f.maximum, v);
        f.mean += v / static_cast<double>(readings.size());
    }
    double squares = 0.0;
    for (const double v : readings)
        squares += (v - f.mean) * (v - f.mean);
    f.sd = std::sqrt(squares / static_cast<double>(readings.size() - 1));
    return f;
}

class DocumentSurvey : public ::testing::Test
{
protected:
    DocumentSurvey()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.BuildAnalysisCatalogue();
        doc.RegisterCommsEventHandlers(&manager);
        doc.SetSurveyFolder(folder.Folder().c_str());
        manager.CreateLogger();
        CProbeProfile* probes = manager.GetLogger()->GetResetParameters()->GetProbeProfile();
        probes->RemoveAllProbes();
        for (int p = 0; p < 3; ++p)
            probes->AddProbe(CProbe());
    }
    ~DocumentSurvey() override
    {
        recorder.reset();
        doc.CloseAllEntries();
        doc.UnregisterCommsEventHandlers();
        doc.SetCustomizeableFeatures(nullptr);
        doc.SetOptions(nullptr);
        doc.SetFrame(nullptr);
    }

    std::string SurveyFile() const { return folder.Path(CUniformitySurveyData::kFileName); }
    // The set-up stored now, as a resume would read it.
    CUniformitySurveyData StoredSetUp() const
    {
        CUniformitySurveyData stored(folder.Folder().c_str());
        EXPECT_TRUE(stored.Load());
        return stored;
    }
    void Store(const CUniformitySurveyData& setup)
    {
        CUniformitySurveyData stored(folder.Folder().c_str());
        const CString path = stored.GetFilePath();
        stored = setup;
        stored.SetFilePath(path);
        ASSERT_TRUE(stored.Save());
    }
    // The installation's run check follows the survey's set points.
    CFurnaceRunCheck* UseFurnaceRunCheck()
    {
        doc.SetProductFamily(kProductFurnace);
        doc.BuildAnalysisCatalogue();
        return dynamic_cast<CFurnaceRunCheck*>(doc.GetRunCheck(0));
    }
    // The plateau trace's run (made as given) surveyed at 400, 600 and 800 °C
    // within its tolerance, stabilised after ten minutes, with the minimum
    // survey time checked: the run, its survey's set points and results.
    struct SSurveyedTrace
    {
        CVekfile* run = nullptr;
        const CFurnaceSurveyAnalysisParameters* parameters = nullptr;
        const CFurnaceSurveyAnalysisResults* results = nullptr;
    };
    // The trace surveyed with its three set points, and results made.
    static void ExpectThreeSetPointsSurveyed(const SSurveyedTrace& surveyed)
    {
        ASSERT_NE(surveyed.parameters, nullptr);
        ASSERT_EQ(surveyed.parameters->GetSetPointCount(), 3);
        ASSERT_NE(surveyed.results, nullptr);
    }
    SSurveyedTrace SurveyTrace(std::unique_ptr<CVekfile> made, long long minimumMs, int probeFailedAlert = 0,
                               const CMeasurementCorrection* calibration = nullptr)
    {
        namespace trace = survey_plateau_trace;
        doc.SetUpProcessFileDefaults(made.get());
        doc.AppendEntry("", made.release());
        frame.AddRunTab("furnace", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        SSurveyedTrace surveyed;
        surveyed.run = doc.GetVekfile();
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(1, 0, {400.0, 600.0, 800.0});
            request.setup->m_nAlertOption3 = probeFailedAlert;
            if (calibration != nullptr) {
                request.setup->m_nCalibrationMode = 1;
                request.setup->m_probeCalibration = *calibration;
            }
            CFurnaceSurveyAnalysisParameters& survey = request.setup->m_surveyParameters;
            for (int j = 0; j < survey.GetSetPointCount(); ++j) {
                survey.GetSetPoint(j)->SetLowerTolerance(CDegreesC(-trace::kTolerance, kUnitCelsius));
                survey.GetSetPoint(j)->SetUpperTolerance(CDegreesC(trace::kTolerance, kUnitCelsius));
            }
            survey.m_nStabiliseByTime = 1;
            survey.SetStabilizeByTimeTime(CMilliseconds(600000));
            survey.SetMinimumSurveyTime(CMilliseconds(minimumMs));
            survey.SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, 1);
            return IDOK;
        });
        doc.m_setPointSelectionFactory = [](int, bool, bool) {};
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        doc.m_setPointSelectionFactory = nullptr;
        EXPECT_EQ(doc.GetVekfile(), surveyed.run);
        surveyed.parameters = RunSurveyParameters(surveyed.run);
        const CAnalysis* analysis = surveyed.run->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
        surveyed.results =
            analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        return surveyed;
    }
    // The run saved to a file of that name in the test's folder and opened
    // again: the reopened run, none when it could not be written or opened.
    CVekfile* SaveAndReopen(const CVekfile& run, const char* name)
    {
        const std::string path = folder.Path(name);
        const std::unique_ptr<CVekfile> saved(CVekfile::CreateIndependentCopy(run));
        if (!WriteSampleRun(saved.get(), path.c_str()) || doc.OpenVekfile(path.c_str()) != 1)
            return nullptr;
        return doc.GetVekfile();
    }
    void OpenRun()
    {
        std::unique_ptr<CVekfile> run = MakeRun(3, 40);
        doc.SetUpProcessFileDefaults(run.get());
        doc.AppendEntry("", run.release());
        frame.AddRunTab("open", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
    }
    // A fresh run, the only one open: the run.
    CVekfile* OpenRunAlone()
    {
        doc.CloseAllEntries();
        frame.tabs.clear();
        OpenRun();
        return doc.GetVekfile();
    }
    // A packet of readings of the three probes, as the logger's relay hands
    // it to the document.
    void SendLivePacket(double value) { DispatchLivePacket(manager, {value, value + 1, value + 2}); }
    // The live session: what happens while it runs, that many packets, then
    // stopped.
    void ScriptLiveSession(int packets, std::function<void()> during = nullptr)
    {
        doc.m_runLiveLoop = [this, packets, during](CLogger*) {
            ++sessions;
            EXPECT_TRUE(doc.IsUniformitySurveyRunning());
            if (during)
                during();
            for (int i = 0; i < packets; ++i)
                SendLivePacket(100.0 + i);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
    }
    // From now on the texts of the message boxes shown go to told (emptied
    // first), each box answered so.
    void RecordBoxes(int answer)
    {
        recorder.reset();
        told.clear();
        recorder.emplace([this, answer](const kalvix::ui::SMessageBoxRequest& box) {
            told.emplace_back(box.text);
            return answer;
        });
    }
    // The run the wizard downloads: a new download run file holding the
    // readings of a 3-probe, 40-sample run; null when none could be made.
    CVekfile* DownloadThreeProbeRun()
    {
        CVekfile* downloaded = doc.CreateDownloadVekfile(0);
        EXPECT_NE(downloaded, nullptr);
        const std::unique_ptr<CVekfile> read = MakeRun(3, 40);
        for (int p = 0; downloaded != nullptr && p < read->GetProbeCount(); ++p)
            downloaded->AddProbeResult(new CProbeResult(*read->GetProbeResult(p)));
        return downloaded;
    }
    // No run open any more (closed as the fixture answers), then the boxes
    // recorded and answered so.
    void CloseAllAndRecordBoxes(int answer)
    {
        recorder.reset();
        doc.CloseAllEntries();
        frame.tabs.clear();
        RecordBoxes(answer);
    }
    // A survey of two packets at one set point of 400 °C, started from the
    // wizard and run to its end, its message boxes recorded and answered No.
    void RunOneSetPointSurvey()
    {
        RecordBoxes(IDNO);
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(0, 1, {400.0});
            return IDOK;
        });
        ScriptLiveSession(2);
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    }

    ScratchFolder folder;
    CGlobalOptions options{kProductFurnace};
    CCustomizeableFeatures features{kProductFurnace};
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    FakeFrame frame;
    CKalvixDoc doc;
    int sessions = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    // The boxes' texts while RecordBoxes records them.
    std::vector<std::string> told;
    std::optional<kalvix::ui::CScopedMessageBoxHandler> recorder;
};

// The wizard on the open run: finished, the run becomes a survey run with
// the wizard's set points and its untouched copy is kept; cancelled,
// nothing changes. Neither stores a resume point.
TEST_F(DocumentSurvey, TheWizardsSurveyIsAppliedToTheOpenRun)
{
    struct SCase
    {
        const char* name;
        int answer;
        bool applied;
    };
    const SCase cases[] = {{"finished", IDOK, true}, {"cancelled", IDCANCEL, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* run = OpenRunAlone();
        int wizards = 0;
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            ++wizards;
            EXPECT_EQ(request.currentRun, run);
            EXPECT_TRUE(doc.IsUniformitySurveyRunning());
            *request.setup = SurveySetUp(1, 0, {350.0, 750.0});
            return c.answer;
        });
        std::vector<std::pair<int, bool>> selections;
        doc.m_setPointSelectionFactory = [&](int setPoint, bool last, bool) { selections.emplace_back(setPoint, last); };
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        EXPECT_EQ(wizards, 1);
        EXPECT_FALSE(doc.IsUniformitySurveyRunning());
        // A survey applied ends in the choice of its first set point.
        using SSelections = std::vector<std::pair<int, bool>>;
        const SSelections expected = c.applied ? SSelections{{0, false}} : SSelections{};
        EXPECT_EQ(selections, expected);
        doc.CloseSetPointSelection();
        doc.m_setPointSelectionFactory = nullptr;
        ASSERT_EQ(doc.GetVekfile(), run);
        EXPECT_EQ(run->IsFurnaceSurveyRun(), c.applied);
        const CFurnaceSurveyAnalysisParameters* parameters = RunSurveyParameters(run);
        if (c.applied) {
            ASSERT_NE(parameters, nullptr);
            EXPECT_EQ(SetPointTemperatures(*parameters), (std::vector<double>{350.0, 750.0}));
            ASSERT_NE(doc.GetSurvey().backupRun, nullptr);
            EXPECT_FALSE(doc.GetSurvey().backupRun->IsFurnaceSurveyRun());
            EXPECT_TRUE(doc.GetEntry(doc.GetEntryCount() - 1)->IsModified());
        } else {
            EXPECT_EQ(parameters, nullptr);
        }
        EXPECT_FALSE(std::filesystem::exists(SurveyFile()));
        EXPECT_EQ(sessions, 0);
    }
}

// In a furnace installation a survey applied to the open run turns the
// analysis view to the survey's results page, which becomes the selected
// results set; a cancelled wizard turns no page.
TEST_F(DocumentSurvey, ASurveyEndsOnTheSurveysResultsPage)
{
    doc.SetProductFamily(kProductFurnace);
    doc.BuildAnalysisCatalogue();
    const int surveyPage = doc.FindCatalogueCategory(2);
    ASSERT_GE(surveyPage, 0);
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        OpenRunAlone();
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(1, 0, {350.0, 750.0});
            return answer;
        });
        doc.m_setPointSelectionFactory = [](int, bool, bool) {};
        frame.analysisPages.clear();
        doc.SetSelectedResultsSet(-1);
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        doc.m_setPointSelectionFactory = nullptr;
        const bool applied = answer == IDOK;
        EXPECT_EQ(frame.analysisPages, applied ? std::vector<int>{surveyPage} : std::vector<int>{});
        EXPECT_EQ(doc.GetSelectedResultsSet(), applied ? surveyPage : -1);
    }
}

// A furnace held at 400, 600 and 800 °C (±6) and surveyed from its run: each
// set point's window runs from the stabilised start to the last reading
// before a probe leaves the tolerance for the next ramp or the cooling, so
// every reading in it is within the tolerance and no limit alarm is raised.
// The one verdict per set point follows the survey's minimum time as well:
// a minimum longer than the first window fails that set point alone, with
// its alarm.
TEST_F(DocumentSurvey, ASurveysWindowsHoldTheDwellsReadingsAndOneVerdictJudgesThem)
{
    namespace trace = survey_plateau_trace;
    UseFurnaceRunCheck();
    const struct
    {
        const char* name;
        long long minimumMs;
        bool firstFails;
    } cases[] = {{"the standard half hour", 1800000, false}, {"a minimum above the first window", 2400000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        const SSurveyedTrace surveyed = SurveyTrace(
            MakeSampleRun(trace::kProbes, trace::kSamples, trace::Reading, false, trace::kIntervalMs), c.minimumMs);
        ASSERT_NO_FATAL_FAILURE(ExpectThreeSetPointsSurveyed(surveyed));
        CVekfile* run = surveyed.run;
        const CFurnaceSurveyAnalysisParameters* parameters = surveyed.parameters;
        const CFurnaceSurveyAnalysisResults* results = surveyed.results;
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            const trace::SExpectedWindow& expected = trace::kWindows[static_cast<size_t>(j)];
            EXPECT_EQ(parameters->GetSetPoint(j)->GetStartTime().GetMilliseconds(), expected.startMs);
            EXPECT_EQ(parameters->GetSetPoint(j)->GetEndTime().GetMilliseconds(), expected.endMs);
            for (int row = 0; row < results->GetRowCount(); ++row) {
                const CFurnaceSurveyResult* result = results->GetSurveyResult(row, j);
                ASSERT_TRUE(result != nullptr && result->IsValid());
                EXPECT_GE(result->GetMinimum(), expected.lowest - 1e-9);
                EXPECT_LE(result->GetMaximum(), expected.highest + 1e-9);
            }
            EXPECT_EQ(results->IsSetPointFailed(j, run), c.firstFails && j == 0);
        }
        std::vector<int> codes;
        for (int i = 0; i < run->GetAlarmCount(); ++i)
            if (run->GetAlarm(i)->GetAnalysisType() == CFurnaceSurveyAnalysisResults::kType &&
                run->GetAlarm(i)->GetSource() == CAlarm::sourceAnalysis)
                codes.push_back(run->GetAlarm(i)->GetTextCode());
        EXPECT_EQ(codes, c.firstFails ? std::vector<int>{CFurnaceSurveyAnalysisResults::codeDuration} : std::vector<int>{});
    }
}

// The furnace of the plateau trace ramped at 10 °C/min from 20 °C with half
// an hour at 400, 600 and 800 °C (plateaus end at 4080 s, 7080 s and
// 10080 s), eight probes whose offsets grow with the temperature, surveyed
// through the survey command: each window ends with its plateau, before the
// probes climb to the next set point or fall into the cooling, with no
// reading of the ramps in it (the hottest probe's 405.75 °C of 4100 s and
// 605.28 °C of 7090 s, inside ±6 °C, are the ramps').
TEST_F(DocumentSurvey, ARampedSurveysWindowsEndWithTheirPlateaus)
{
    namespace trace = survey_plateau_trace;
    UseFurnaceRunCheck();
    const std::vector<trace::SPlateau> plateaus{{400.0, 1800.0}, {600.0, 1800.0}, {800.0, 1800.0}};
    const int samples = trace::RampedSamples(10.0, plateaus);
    const SSurveyedTrace surveyed = SurveyTrace(
        MakeSampleRun(static_cast<int>(trace::kRampedScales.size()), samples,
                      [&](int probe, int sample) { return trace::RampedReading(probe, sample, 10.0, plateaus); },
                      false, trace::kIntervalMs),
        1200000);
    ASSERT_NE(surveyed.parameters, nullptr);
    ASSERT_NE(surveyed.results, nullptr);
    const struct
    {
        long long startMs, endMs;
        double lowest, highest;
    } expected[] = {{2860000, 4080000, 397.6, 402.4},
                    {5870000, 7080000, 596.4, 603.6},
                    {8880000, 10080000, 795.2, 804.8}};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(surveyed.parameters->GetSetPoint(j)->GetStartTime().GetMilliseconds(), expected[j].startMs);
        EXPECT_EQ(surveyed.parameters->GetSetPoint(j)->GetEndTime().GetMilliseconds(), expected[j].endMs);
        double lowest = 1e9;
        double highest = -1e9;
        for (int row = 0; row < surveyed.results->GetRowCount(); ++row) {
            const CFurnaceSurveyResult* result = surveyed.results->GetSurveyResult(row, j);
            ASSERT_TRUE(result != nullptr && result->IsValid());
            lowest = std::min(lowest, result->GetMinimum());
            highest = std::max(highest, result->GetMaximum());
        }
        EXPECT_NEAR(lowest, expected[j].lowest, 1e-3);
        EXPECT_NEAR(highest, expected[j].highest, 1e-3);
        EXPECT_FALSE(surveyed.results->IsSetPointFailed(j, surveyed.run)) << "every window is 20 minutes or more";
    }
}

// The recovery time of each set point (the first probe to reach its lower
// limit to the last) straight after the survey is the one the saved run
// shows when it is opened again. On the plateau trace the -3 °C probe (7)
// lags: 1200 s at 394 °C, 5070 s at 594 °C, 9070 s at 794 °C; the first to
// arrive are there at 1180 s, 5040 s and 9040 s, the first of them in the
// probes' order leading: the +1 °C probe (2) at 400 °C, the +2 °C probe (4)
// at 600 and 800 °C.
TEST_F(DocumentSurvey, TheRecoveryTimeAfterTheSurveyIsTheOneTheReopenedRunShows)
{
    namespace trace = survey_plateau_trace;
    UseFurnaceRunCheck();
    const SSurveyedTrace surveyed = SurveyTrace(
        MakeSampleRun(trace::kProbes, trace::kSamples, trace::Reading, false, trace::kIntervalMs), 1800000);
    ASSERT_NE(surveyed.results, nullptr);
    const long long expected[] = {20000, 30000, 30000};
    const int leading[] = {2, 4, 4};
    auto check = [&](const CFurnaceSurveyAnalysisResults& results) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            const CFurnaceSurveyOverallResult* overall = results.GetOverallResult(j);
            ASSERT_NE(overall, nullptr);
            EXPECT_EQ(overall->m_earliestArrivalProbe.m_nProbeNumber, leading[j]);
            EXPECT_EQ(overall->m_latestArrivalProbe.m_nProbeNumber, 7);
            EXPECT_EQ(results.GetArrivalSpread(j).GetMilliseconds(), expected[j]);
        }
    };
    {
        SCOPED_TRACE("after the survey");
        check(*surveyed.results);
    }
    CVekfile* reopened = SaveAndReopen(*surveyed.run, "surveyed.vek");
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, surveyed.run);
    const CAnalysis* analysis = reopened->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
    ASSERT_NE(results, nullptr);
    SCOPED_TRACE("reopened");
    check(*results);
}

// A thermocouple that fails in the middle of a survey: probe 3 reads the
// logger's over-range value from 6,500 s (inside the 600 °C window) to the
// end. Its readings from then on are no temperatures: every window stays on
// its dwell, probe 3 keeps its 599.0 °C readings from before the failure at
// 600 °C and has no figures at 800 °C, nothing overshoots, and the two set
// points whose windows the failure reaches fail for that reason alone. With
// the "probe fails" alert ticked the user is told which probe and when.
TEST_F(DocumentSurvey, AFailedThermocoupleIsToldAndTakesNoPartFromItsFailureOn)
{
    namespace trace = survey_plateau_trace;
    UseFurnaceRunCheck();
    constexpr int kFailedProbe = 2;       // probe 3
    constexpr int kFailedSample = 650;    // 6,500 s
    const struct
    {
        const char* name;
        double reading;
        int alert;
    } cases[] = {{"the top of the logger's range, alert ticked", kMeasurementRangeTop, 1},
                 {"beyond the range, alert ticked", 9999.0, 1},
                 {"the open-circuit marker, alert not ticked", kUnsetGap, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllAndRecordBoxes(IDOK);
        const SSurveyedTrace surveyed = SurveyTrace(
            MakeSampleRun(
                trace::kProbes, trace::kSamples,
                [&](int probe, int sample) {
                    return probe == kFailedProbe && sample >= kFailedSample ? c.reading : trace::Reading(probe, sample);
                },
                false, trace::kIntervalMs),
            1800000, c.alert);
        ASSERT_NO_FATAL_FAILURE(ExpectThreeSetPointsSurveyed(surveyed));
        CVekfile* run = surveyed.run;
        const CFurnaceSurveyAnalysisParameters* parameters = surveyed.parameters;
        const CFurnaceSurveyAnalysisResults* results = surveyed.results;
        const unsigned expectedFailures[] = {0, CFurnaceSurveyAnalysisResults::failedProbe,
                                             CFurnaceSurveyAnalysisResults::failedProbe};
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            const trace::SExpectedWindow& expected = trace::kWindows[static_cast<size_t>(j)];
            EXPECT_EQ(parameters->GetSetPoint(j)->GetStartTime().GetMilliseconds(), expected.startMs);
            EXPECT_EQ(parameters->GetSetPoint(j)->GetEndTime().GetMilliseconds(), expected.endMs);
            EXPECT_EQ(results->GetSetPointFailures(j, run), expectedFailures[j]);
            EXPECT_EQ(results->GetFailedProbes(j), j == 0 ? std::vector<int>{} : std::vector<int>{3});
            const CFurnaceSurveyOverallResult* overall = results->GetOverallResult(j);
            ASSERT_NE(overall, nullptr);
            EXPECT_EQ(overall->m_bOvershoot, 0);
            EXPECT_GT(overall->m_dCpk, 0.0);
            for (int row = 0; row < results->GetRowCount(); ++row) {
                SCOPED_TRACE(row);
                const CFurnaceSurveyResult* result = results->GetSurveyResult(row, j);
                ASSERT_NE(result, nullptr);
                if (row == kFailedProbe && j == 2) {
                    EXPECT_FALSE(result->IsValid()) << "no reading of probe 3 is left in the 800 °C window";
                    continue;
                }
                ASSERT_TRUE(result->IsValid());
                EXPECT_GE(result->GetMinimum(), expected.lowest - 1e-9);
                EXPECT_LE(result->GetMaximum(), expected.highest + 1e-9);
                if (row == kFailedProbe && j == 1) {
                    // Probe 3 reads 1 °C under the furnace: 599.0 °C from
                    // 5,670 s up to 6,490 s, its last reading.
                    EXPECT_NEAR(result->GetMinimum(), 599.0, 1e-9);
                    EXPECT_NEAR(result->GetMaximum(), 599.0, 1e-9);
                    EXPECT_NEAR(result->GetAverage(), 599.0, 1e-9);
                }
            }
        }
        std::vector<int> codes;
        for (int i = 0; i < run->GetAlarmCount(); ++i)
            if (run->GetAlarm(i)->GetAnalysisType() == CFurnaceSurveyAnalysisResults::kType &&
                run->GetAlarm(i)->GetSource() == CAlarm::sourceAnalysis) {
                codes.push_back(run->GetAlarm(i)->GetTextCode());
                if (codes.back() == CFurnaceSurveyAnalysisResults::codeProbeFailed) {
                    EXPECT_EQ(run->GetAlarm(i)->m_nProbe, kFailedProbe);
                    EXPECT_EQ(run->GetAlarm(i)->GetMeasuredValue(), 6500000.0);
                }
            }
        EXPECT_EQ(codes, std::vector<int>{CFurnaceSurveyAnalysisResults::codeProbeFailed});
        // Told once, with the probe's number and the time it failed.
        int mentions = 0;
        for (const std::string& text : told)
            if (text.find("Probe 3 failed at 6500 s") != std::string::npos)
                ++mentions;
        EXPECT_EQ(mentions, c.alert) << (told.empty() ? std::string() : told.front());
    }
}


// A thermocouple that fails on a plateau whose readings scatter (probe 3
// reads the logger's over-range 9999 from 6,500 s, inside the 600 °C dwell),
// surveyed at 400, 600 and 800 °C ±6 and its windows accepted in turn as the
// range dialog's Next, Next, Finish accept them: the failed probe takes no
// part in any window from its failure on, so the 600 °C window runs on to
// the end of the dwell (found from the probes that still read, not cut at
// the failure) and the 800 °C approach starts on the ramp to 800 °C (not at
// the failure); both set points fail naming probe 3 and the time it failed;
// probe 3's 600 °C figures are those of its readings up to 6,490 s. The
// saved run reopened holds the same windows, approaches, failures and
// figures.
TEST_F(DocumentSurvey, AFailedThermocoupleOnAScatteredPlateauLeavesTheWindowsToTheProbesStillReading)
{
    UseFurnaceRunCheck();
    CloseAllAndRecordBoxes(IDOK);
    constexpr int kFailedProbe = 2;      // probe 3
    constexpr int kFailedSample = 650;   // 6,500 s
    auto reading = [](int probe, int sample) {
        return probe == kFailedProbe && sample >= kFailedSample ? 9999.0 : ScatteredRampedReading(probe, sample);
    };
    const SSurveyedTrace surveyed =
        SurveyTrace(MakeSampleRun(8, ScatteredRampedSamples(), reading, false, survey_plateau_trace::kIntervalMs),
                    1200000, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectThreeSetPointsSurveyed(surveyed));
    doc.m_setPointSelectionFactory = [](int, bool, bool) {};
    doc.OpenSetPointSelection(0, TRUE);
    doc.FinishSetPointSelection(false, 0, false, false, true);
    doc.FinishSetPointSelection(false, 1, false, false, true);
    doc.FinishSetPointSelection(false, 2, false, true, true);
    doc.m_setPointSelectionFactory = nullptr;
    // The plateaus (run time, ms) the windows must keep to.
    const long long plateaus[3][2] = {{2280000, 4080000}, {5280000, 7080000}, {8280000, 10080000}};
    auto check = [&](CVekfile* run) {
        const CFurnaceSurveyAnalysisParameters* parameters = RunSurveyParameters(run);
        const CAnalysis* analysis = run->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        ASSERT_NE(parameters, nullptr);
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->GetProbeFailures(), (std::vector<SSurveyProbeFailure>{{3, kFailedProbe, 6500000}}));
        CUnitsFormatter units;
        units.SetTimeUnit(1);   // times in seconds
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
            const long long start = point->GetStartTime().GetMilliseconds();
            const long long end = point->GetEndTime().GetMilliseconds();
            EXPECT_GE(start, plateaus[j][0]);
            EXPECT_LE(end, plateaus[j][1]);
            // Every window reaches to within a minute of its dwell's end.
            EXPECT_GE(end, plateaus[j][1] - 60000) << "the window was cut short";
            if (j > 0) {
                const long long approach = point->GetApproachStart().GetMilliseconds();
                EXPECT_GE(approach, plateaus[j - 1][1]) << "the approach starts on the ramp, after the last dwell";
                EXPECT_LE(approach, start);
            }
            const std::vector<SSurveyProbeFailure> failed = results->GetProbeFailures(j);
            EXPECT_EQ(failed.size(), j == 0 ? 0u : 1u);
            EXPECT_EQ((results->GetSetPointFailures(j, run) & CFurnaceSurveyAnalysisResults::failedProbe) != 0, j > 0);
            const std::string why = DescribeSetPointFailures(*results, j, run, parameters, units);
            EXPECT_EQ(why.find("probe 3 failed at 6500") != std::string::npos, j > 0) << why;
            // Probe 3's figures: its readings in the window up to its last.
            const CFurnaceSurveyResult* entry = results->GetSurveyResult(kFailedProbe, j);
            ASSERT_NE(entry, nullptr);
            if (j == 2) {
                EXPECT_FALSE(entry->IsValid());
                continue;
            }
            std::vector<double> readings;
            for (long long t = start; t <= end && t / 10000 < kFailedSample; t += 10000)
                readings.push_back(reading(kFailedProbe, static_cast<int>(t / 10000)));
            const SReadingFigures expected = FiguresOf(readings);
            ASSERT_TRUE(entry->IsValid());
            EXPECT_NEAR(entry->GetMinimum(), expected.minimum, 1e-9);
            EXPECT_NEAR(entry->GetMaximum(), expected.maximum, 1e-9);
            EXPECT_NEAR(entry->GetAverage(), expected.mean, 1e-9);
        }
    };
    {
        SCOPED_TRACE("surveyed");
        check(surveyed.run);
    }
    std::vector<long long> before;
    for (int j = 0; j < 3; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = surveyed.parameters->GetSetPoint(j);
        before.insert(before.end(), {point->GetStartTime().GetMilliseconds(), point->GetEndTime().GetMilliseconds(),
                                     point->GetApproachStart().GetMilliseconds()});
    }
    CVekfile* reopened = SaveAndReopen(*surveyed.run, "failed.vek");
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, surveyed.run);
    SCOPED_TRACE("reopened");
    check(reopened);
    std::vector<long long> after;
    for (int j = 0; j < 3; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = RunSurveyParameters(reopened)->GetSetPoint(j);
        after.insert(after.end(), {point->GetStartTime().GetMilliseconds(), point->GetEndTime().GetMilliseconds(),
                                   point->GetApproachStart().GetMilliseconds()});
    }
    EXPECT_EQ(after, before) << "each set point's table starts where it did before saving";
}

// A survey corrected by a thermocouple calibration (the sample correction's
// rule: each probe a little off, growing with the temperature) gives the
// same statistics in °C and in °F: each probe's minimum, maximum, mean and
// Ppk and the overall Ppk and uniformity of every set point are worked out
// once from the corrected readings, and they are those worked out here from
// the readings corrected to a tenth of a degree Celsius.
TEST_F(DocumentSurvey, ACorrectedSurveysStatisticsAreTheSameInCelsiusAndFahrenheit)
{
    UseFurnaceRunCheck();
    CloseAllAndRecordBoxes(IDOK);
    CMeasurementCorrection calibration;
    for (unsigned probe = 1; probe <= 8; ++probe) {
        CMeasurementCorrectionProbes group;
        group.AddProbe(probe);
        for (const double reference : {200.0, 400.0, 600.0, 800.0, 1000.0}) {
            const double off = 0.1 * static_cast<double>(static_cast<int>(probe % 5) - 2) + 0.0005 * reference;
            group.AddSetPoint(CMeasurementCorrectionSetPoint(reference, reference + off, reference + off + 0.1));
        }
        calibration.AddCorrectionProbes(&group);
    }
    calibration.CalculateCoefficients();
    const SSurveyedTrace surveyed =
        SurveyTrace(MakeSampleRun(8, ScatteredRampedSamples(), ScatteredRampedReading, false,
                                  survey_plateau_trace::kIntervalMs),
                    1200000, 0, &calibration);
    ASSERT_NO_FATAL_FAILURE(ExpectThreeSetPointsSurveyed(surveyed));
    ASSERT_NE(surveyed.run->GetProbeCalibrationOffsets(), nullptr);
    // Every statistic of every set point, from the results the run holds
    // now (a recalculation makes them afresh).
    auto figures = [&] {
        std::vector<double> all;
        const CAnalysis* analysis = surveyed.run->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (results == nullptr)
            return all;
        for (int j = 0; j < 3; ++j) {
            all.push_back(results->GetCpk(j));
            all.push_back(results->GetUniformity(j));
            for (int row = 0; row < 8; ++row)
                if (const CFurnaceSurveyResult* entry = results->GetSurveyResult(row, j))
                    all.insert(all.end(),
                               {entry->GetMinimum(), entry->GetMaximum(), entry->GetAverage(), entry->GetCpk()});
        }
        return all;
    };
    // Worked out here: each probe's readings in the window, corrected and
    // rounded to a tenth of a degree Celsius.
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const CFurnaceSurveyAnalysisSetPoint* point = surveyed.parameters->GetSetPoint(j);
        const double sp = point->GetSetPointTemperature().GetCelsius();
        const double lower = sp + point->GetLowerTolerance().GetCelsius();
        const double upper = sp + point->GetUpperTolerance().GetCelsius();
        std::vector<double> pooled;
        double sumOfMeans = 0.0;
        for (int row = 0; row < 8; ++row) {
            std::vector<double> readings;
            for (long long t = point->GetStartTime().GetMilliseconds(); t <= point->GetEndTime().GetMilliseconds();
                 t += 10000)
                readings.push_back(calibration.CorrectValue(row + 1, ScatteredRampedReading(row, static_cast<int>(t / 10000)),
                                                            true, true));
            const SReadingFigures expected = FiguresOf(readings);
            const CFurnaceSurveyResult* entry = surveyed.results->GetSurveyResult(row, j);
            ASSERT_TRUE(entry != nullptr && entry->IsValid());
            EXPECT_NEAR(entry->GetMinimum(), expected.minimum, 1e-9) << row;
            EXPECT_NEAR(entry->GetMaximum(), expected.maximum, 1e-9) << row;
            EXPECT_NEAR(entry->GetAverage(), expected.mean, 1e-9) << row;
            EXPECT_NEAR(entry->GetCpk(), expected.Ppk(lower, upper), 1e-9) << row;
            pooled.insert(pooled.end(), readings.begin(), readings.end());
            sumOfMeans += expected.mean;
        }
        SReadingFigures all = FiguresOf(pooled);
        all.mean = sumOfMeans / 8.0;
        EXPECT_NEAR(surveyed.results->GetCpk(j), all.Ppk(lower, upper), 1e-9);
    }
    const std::vector<double> celsius = figures();
    ASSERT_EQ(celsius.size(), 3u * (2 + 8 * 4));
    options.SetTemperatureUnit(1);
    doc.ApplyCorrectionSetting();
    EXPECT_EQ(figures(), celsius) << "every statistic is the same in °F";
    options.SetTemperatureUnit(0);
    doc.ApplyCorrectionSetting();
    EXPECT_EQ(figures(), celsius);
}

// A survey measured with a logger and no telemetry: the wizard's download
// page reads the logger into a run tab of its own. Finished, that run is the
// survey and the run that was open stays as it was; left after the download,
// the run is kept as after any download, and a run file the logger never
// filled goes again.
TEST_F(DocumentSurvey, TheRunTheWizardDownloadedIsTheSurveyAndIsNeverLost)
{
    const struct
    {
        const char* name;
        bool openRun;
        int answer;
        bool downloaded;
        bool readings;
        int entries;
        bool surveyRun;
    } cases[] = {
        {"finished, another run open", true, IDOK, true, true, 2, true},
        {"finished, no run open", false, IDOK, true, true, 1, true},
        {"finished without a download", true, IDOK, false, false, 1, false},
        {"cancelled after the download", false, IDCANCEL, true, true, 1, false},
        {"cancelled, the logger never read", true, IDCANCEL, true, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        if (c.openRun)
            OpenRun();
        CVekfile* open = doc.GetVekfile();
        CVekfile* downloaded = nullptr;
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(0, 0, {350.0});
            if (c.downloaded) {
                downloaded = doc.CreateDownloadVekfile(0);
                EXPECT_NE(downloaded, nullptr);
                if (downloaded != nullptr && c.readings) {
                    const std::unique_ptr<CVekfile> read = MakeRun(3, 40);
                    for (int p = 0; p < read->GetProbeCount(); ++p)
                        downloaded->AddProbeResult(new CProbeResult(*read->GetProbeResult(p)));
                }
                request.runDownloaded = true;
            }
            return c.answer;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        EXPECT_FALSE(doc.IsUniformitySurveyRunning());
        ASSERT_EQ(doc.GetEntryCount(), c.entries);
        if (open != nullptr) {
            EXPECT_EQ(doc.GetVekfile(0, 0), open);
            EXPECT_FALSE(open->IsFurnaceSurveyRun()) << "the open run is not the survey";
            EXPECT_EQ(open->GetProbeResult(0)->GetSampleCount(), 40);
        }
        if (!c.readings)
            continue;
        ASSERT_EQ(doc.GetVekfile(), downloaded);
        EXPECT_EQ(downloaded->GetProbeResult(0)->GetSampleCount(), 40) << "the readings stay";
        EXPECT_EQ(downloaded->IsFurnaceSurveyRun(), c.surveyRun);
    }
}

// The survey asked for more probes than the logger recorded: the user is
// told both numbers once the download is in; as many or fewer asked, nothing.
TEST_F(DocumentSurvey, ADownloadWithFewerProbesThanAskedIsTold)
{
    for (const int asked : {4, 3, 2}) {
        SCOPED_TRACE(asked);
        CloseAllAndRecordBoxes(IDOK);
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(0, 0, {350.0});
            CFurnaceSurveyAnalysisParameters& chosen = request.setup->m_surveyParameters;
            chosen.CreateProbeSelection(1);
            chosen.ResetProbeSelection(0, asked);
            DownloadThreeProbeRun();
            request.runDownloaded = true;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        // Told with both numbers, whatever the language.
        int mentions = 0;
        for (const std::string& text : told)
            if (text.find(std::to_string(asked)) != std::string::npos && text.find('3') != std::string::npos)
                ++mentions;
        EXPECT_EQ(mentions, asked > 3 ? 1 : 0);
        ASSERT_NE(doc.GetVekfile(), nullptr);
        EXPECT_TRUE(doc.GetVekfile()->IsFurnaceSurveyRun()) << "the survey goes on with the probes recorded";
    }
}

// A survey measured with a logger finds its set points itself: the approach
// to each starts 55 °C below it (100 °F shown in Fahrenheit), or the
// option's band when overridden. A survey of a run already open keeps the
// band it was set up with.
TEST_F(DocumentSurvey, ALoggersSurveyApproachesItsSetPointsFromTheUsersBand)
{
    const struct
    {
        const char* name;
        int source;
        int unit;
        int overrideOn;
        double expected;
    } cases[] = {
        {"logger, Celsius", 0, 0, 0, 55.0},
        {"logger, Fahrenheit", 0, 1, 0, 55.6},
        {"logger, overridden", 0, 1, 1, 30.0},
        {"open run", 1, 1, 0, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllAndRecordBoxes(IDOK);
        if (c.source == 1)
            OpenRun();
        SDocUnitsServices app;
        app.units.SetTemperatureUnit(c.unit);
        options.SetTemperatureUnit(c.unit);
        options.SetOverrideTemperatureToSubtract(c.overrideOn);
        options.SetDefaultTemperatureToSubtract(30.0);
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(c.source, 0, {350.0});
            request.setup->m_surveyParameters.SetApproachBand(CDegreesC(20.0, kUnitCelsius));
            if (c.source == 0) {
                DownloadThreeProbeRun();
                request.runDownloaded = true;
            }
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        options.SetTemperatureUnit(0);
        const CFurnaceSurveyAnalysisParameters* surveyed = RunSurveyParameters(doc.GetVekfile());
        ASSERT_NE(surveyed, nullptr);
        EXPECT_NEAR(surveyed->GetApproachBand().GetCelsius(), c.expected, 1e-9);
    }
}

// Several loggers: the wizard's one probe selection becomes a row per
// logger, each taking the choices of its probes as numbered across all
// loggers; without logger names one null correction still stands.
TEST_F(DocumentSurvey, SeveralLoggersGetAProbeSelectionRowEach)
{
    const struct
    {
        const char* name;
        std::vector<CString> loggers;
        std::vector<int> counts;
        std::vector<std::vector<int>> rows;
        std::size_t corrections;
    } cases[] = {
        {"three loggers", {"A", "B", "C"}, {4, 4, 8},
         {{1, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 0}}, 3},
        {"no loggers", {}, {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        OpenRun();
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {500.0});
            setup.m_nMultipleLoggers = 1;
            setup.m_loggerSerials = c.loggers;
            setup.m_loggerProbeCounts = c.counts;
            CFurnaceSurveyAnalysisParameters& chosen = setup.m_surveyParameters;
            chosen.CreateProbeSelection(1);
            chosen.ResetProbeSelection(0, 16);
            for (int p = 0; p < 16; ++p)
                chosen.SetProbeSelected(0, p, p == 1 || p == 5 || p == 15 ? 0 : 1);
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        EXPECT_EQ(doc.GetSurvey().corrections.size(), c.corrections);
        EXPECT_EQ(doc.GetSurvey().corrections.front(), nullptr);
        const CFurnaceSurveyAnalysisParameters* parameters = RunSurveyParameters(doc.GetVekfile());
        ASSERT_NE(parameters, nullptr);
        if (c.rows.empty())
            continue;
        ASSERT_EQ(parameters->GetProbeSelectionRunCount(), static_cast<int>(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            std::vector<int> row;
            for (int p = 0; p < parameters->GetRunProbeCount(static_cast<int>(r)); ++p)
                row.push_back(parameters->IsProbeSelected(static_cast<int>(r), p));
            EXPECT_EQ(row, c.rows[r]) << r;
        }
    }
}

// A live survey stores its set-up before the session starts, so a program
// that ends meanwhile can resume it. A session that records a run gets the
// survey and the command then drops the resume point; one that records
// nothing ends the new survey too, and the point goes as well.
TEST_F(DocumentSurvey, ALiveSurveyKeepsItsSetUpForAResumeWhileItRuns)
{
    options.SetDownloadInternalTemperature(1);
    const struct
    {
        const char* name;
        int mode;
        int packets;
    } cases[] = {
        {"after the wizard, recorded", 1, 3},
        {"after the wizard, nothing came", 1, 0},
        {"through the receiver, recorded", 2, 2},
        {"through the receiver, nothing came", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int packets = c.packets;
        const int mode = c.mode;
        doc.CloseAllEntries();
        frame.tabs.clear();
        sessions = 0;
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(0, mode, {400.0, 800.0});
            setup.m_loggerSerials = {"TUS-A", "TUS-B"};
            setup.m_loggerProbeCounts = {3, 3};
            *request.setup = setup;
            return IDOK;
        });
        ScriptLiveSession(packets, [&] {
            const CUniformitySurveyData stored = StoredSetUp();
            EXPECT_EQ(stored.m_nSurveySource, 0);
            EXPECT_EQ(stored.m_nTelemetryMode, mode);
            EXPECT_EQ(SetPointTemperatures(stored.m_surveyParameters), (std::vector<double>{400.0, 800.0}));
            ASSERT_EQ(stored.m_loggerSerials.size(), 2u);
            EXPECT_EQ(std::string(stored.m_loggerSerials[1].GetString()), "TUS-B");
            EXPECT_EQ(doc.GetSurvey().loggerNames.size(), 2u);
            // A survey records its loggers' probes alone: the logger is
            // not asked for its internal temperature, whatever the options
            // say, and the run has no channel for it.
            ASSERT_NE(manager.GetLogger(), nullptr);
            EXPECT_EQ(manager.GetLogger()->GetDownloadInternalTemperature(), 0);
            if (const CVekfile* live = doc.GetLiveRun()) {
                for (int p = 0; p < live->GetProbeCount(); ++p) {
                    EXPECT_NE(live->GetProbeResult(p)->GetProbeType(), kInternalChannelProbeType) << p;
                }
            }
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        EXPECT_EQ(sessions, 1);
        EXPECT_FALSE(doc.IsUniformitySurveyRunning());
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_FALSE(std::filesystem::exists(SurveyFile()));
        if (packets == 0) {
            EXPECT_EQ(doc.GetEntryCount(), 0);
            continue;
        }
        ASSERT_EQ(doc.GetEntryCount(), 1);
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), packets);
        EXPECT_TRUE(run->IsFurnaceSurveyRun());
        ASSERT_NE(RunSurveyParameters(run), nullptr);
        EXPECT_EQ(SetPointTemperatures(*RunSurveyParameters(run)), (std::vector<double>{400.0, 800.0}));
    }
}

// A live survey of several loggers over Bluetooth listens to every logger
// the options know, as Start Monitoring does; one logger over Bluetooth, or
// several over their leads, keep the logger object's own device.
TEST_F(DocumentSurvey, ALiveSurveyOfSeveralBluetoothLoggersListensToEveryKnownOne)
{
    SBluetoothDevice first, second;
    first.m_address = "00:11:22:33:44:55";
    second.m_address = "00:11:22:33:44:77";
    options.GetBluetoothDevices() = {first, second};
    options.SetAllowBluetoothMultipleLogger(1);
    const std::vector<std::string> known{first.m_address, second.m_address};
    const struct
    {
        const char* name;
        int transport;
        int multipleLoggers;
        bool everyKnown;
    } cases[] = {
        {"several over Bluetooth", 1, 1, true},
        {"one over Bluetooth", 1, 0, false},
        {"several over their leads", 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        sessions = 0;
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(0, 1, {400.0});
            setup.m_nMultipleLoggers = c.multipleLoggers;
            *request.setup = setup;
            request.resetLogger = true;
            CLogger* logger = manager.GetLogger();
            logger->SetTransportType(c.transport);
            logger->SetDeviceName("66:77:88:99:AA:BB");
            logger->GetCommsLayer()->SetBluetoothDeviceNames({});
            return IDOK;
        });
        std::vector<std::string> listened{"not listened"};
        CString deviceName = "not listened";
        ScriptLiveSession(0, [&] {
            listened = manager.GetLogger()->GetCommsLayer()->GetBluetoothDeviceNames();
            deviceName = manager.GetLogger()->GetDeviceName();
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        ASSERT_EQ(sessions, 1);
        EXPECT_EQ(listened, c.everyKnown ? known : std::vector<std::string>{});
        EXPECT_EQ(deviceName.IsEmpty(), c.everyKnown);
    }
}

// A survey through the receiver ends in its results step, handed the
// survey's loggers: finished, the run keeps the survey; cancelled, the run
// stays as recorded without it, or goes when the step discards it. A
// survey after the wizard's reset has no results step.
TEST_F(DocumentSurvey, TheReceiversSurveyEndsInItsResultsStep)
{
    const struct
    {
        const char* name;
        int mode;
        int answer;
        bool discard;
        int asked;
        int entries;
        bool surveyRun;
        bool completed;
        bool unreadDownload = false;  // the download page made a run file the logger never filled
    } cases[] = {
        {"finished", 2, IDOK, false, 1, 1, true, false},
        {"finished, the survey completed", 2, IDOK, false, 1, 1, true, true},
        {"cancelled", 2, IDCANCEL, false, 1, 1, false, true},
        {"cancelled, the run discarded", 2, IDCANCEL, true, 1, 0, false, false},
        {"cancelled after a failed download", 2, IDCANCEL, false, 1, 1, false, false, true},
        {"discarded after a failed download", 2, IDCANCEL, true, 1, 0, false, false, true},
        {"after the wizard's reset", 1, IDCANCEL, true, 0, 1, true, false},
    };
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(0, c.mode, {400.0, 800.0});
            setup.m_loggerSerials = {"TUS-A", "TUS-B"};
            setup.m_loggerProbeCounts = {3, 5};
            setup.m_nMultipleLoggers = 1;
            *request.setup = setup;
            request.deviceIds = {"00:11:22:33:44:55", "00:11:22:33:44:66"};
            return IDOK;
        });
        int asked = 0;
        CScopedCommandRunner<SUniformitySurveyResultsRequest> results([&](SUniformitySurveyResultsRequest& request) {
            ++asked;
            EXPECT_TRUE(doc.IsUniformitySurveyRunning());
            EXPECT_EQ(request.loggerNames, (std::vector<CString>{"TUS-A", "TUS-B"}));
            EXPECT_EQ(request.probeCounts, (std::vector<int>{3, 5}));
            EXPECT_TRUE(request.multipleLoggers);
            EXPECT_EQ(request.deviceIds.size(), 2u);
            request.discardRun = c.discard;
            request.completed = c.completed;
            // The logger waited for its first probe to pass 101.5 degrees;
            // its readings a second apart.
            if (CVekfile* run = doc.GetVekfile()) {
                const double readings[] = {100.0, 101.0, 102.0};
                run->GetProbeResult(0)->SetData(readings, 3, CMilliseconds(1000), 0);
                run->SetStartDateTime(start);
                run->SetLoggerType(13);
                auto* parameters = new CResetParameters;
                CTriggerDefinitions definition;
                CTriggerQuantity quantity;
                quantity.SetTriggerType(CTriggerQuantity::typeRising);
                quantity.SetTriggerLevel(101.5);
                definition.AddTriggerQuantity(quantity);
                parameters->GetTriggerProfile()->AddTriggerDefinitions(definition);
                run->SetResetParameters(parameters);
                run->SetOwnsResetParameters(1);
            }
            if (c.unreadDownload) {
                EXPECT_NE(doc.CreateDownloadVekfile(0), nullptr);
            }
            return c.answer;
        });
        ScriptLiveSession(3);
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        EXPECT_EQ(asked, c.asked);
        EXPECT_FALSE(doc.IsUniformitySurveyRunning());
        ASSERT_EQ(doc.GetEntryCount(), c.entries);
        if (c.entries == 0)
            continue;
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), 3) << "the readings stay";
        EXPECT_EQ(run->IsFurnaceSurveyRun(), c.surveyRun);
        ASSERT_NE(RunSurveyParameters(run), nullptr);
        EXPECT_EQ(RunSurveyParameters(run)->GetSetPointCount(), c.surveyRun ? 2 : 0);
        // A completed survey moves the run's start back to the trigger's
        // crossing, between the second and the third reading.
        if (c.asked != 0) {
            EXPECT_EQ(run->GetStartDateTime() < start, c.completed && c.answer == IDOK);
        }
    }
}

// A resume takes the stored set-up without the wizard and without the set
// points already done. A session that records a run finishes it and the
// resume point may go; one that records nothing keeps it for another try.
TEST_F(DocumentSurvey, AResumeTakesTheStoredSetUpAndKeepsItWhenNothingWasRecorded)
{
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest&) {
        ADD_FAILURE() << "a resume never asks the wizard";
        return IDCANCEL;
    });
    EXPECT_FALSE(doc.HasUnfinishedSurvey());
    EXPECT_FALSE(doc.ResumeSurvey()) << "nothing stored, nothing resumed";
    EXPECT_EQ(sessions, 0);

    Store(SurveySetUp(0, 1, {300.0, 600.0, 900.0}, {true, false, false}));
    ASSERT_TRUE(doc.HasUnfinishedSurvey());
    ScriptLiveSession(0);
    EXPECT_FALSE(doc.ResumeSurvey());
    EXPECT_EQ(sessions, 1);
    EXPECT_FALSE(doc.IsUniformitySurveyRunning());
    EXPECT_TRUE(doc.HasUnfinishedSurvey()) << "the resume point stays for the next try";
    EXPECT_EQ(SetPointTemperatures(StoredSetUp().m_surveyParameters), (std::vector<double>{300.0, 600.0, 900.0}));

    ScriptLiveSession(2);
    EXPECT_TRUE(doc.ResumeSurvey());
    EXPECT_EQ(sessions, 2);
    CVekfile* run = doc.GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(RunSurveyParameters(run), nullptr);
    EXPECT_EQ(SetPointTemperatures(*RunSurveyParameters(run)), (std::vector<double>{600.0, 900.0}));
    doc.DeleteSurveyState();
    EXPECT_FALSE(doc.HasUnfinishedSurvey());
}

// A stored set-up that does not read is no survey to resume: nothing
// starts and the file is left for the user.
TEST_F(DocumentSurvey, ADamagedResumePointStartsNothing)
{
    std::ofstream(SurveyFile(), std::ios::binary) << "not a store at all";
    ScriptLiveSession(1);
    ASSERT_TRUE(doc.HasUnfinishedSurvey());
    EXPECT_FALSE(doc.ResumeSurvey());
    EXPECT_EQ(sessions, 0);
    EXPECT_TRUE(std::filesystem::exists(SurveyFile()));
}

// Storing a new live survey's set-up writes a new file and replaces the
// old one only when the write succeeded: a file that cannot be replaced
// keeps the resume point that was there.
TEST_F(DocumentSurvey, AFailedWriteOfTheSetUpKeepsTheOldResumePoint)
{
    CUniformitySurveyData old = SurveySetUp(0, 2, {500.0});
    old.m_loggerSerials = {"OLD"};
    Store(old);
    std::filesystem::permissions(SurveyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {650.0, 700.0});
        setup.m_loggerSerials = {"NEW"};
        *request.setup = setup;
        return IDOK;
    });
    ScriptLiveSession(0, [&] {
        const CUniformitySurveyData stored = StoredSetUp();
        ASSERT_EQ(stored.m_loggerSerials.size(), 1u);
        EXPECT_EQ(std::string(stored.m_loggerSerials[0].GetString()), "OLD");
        EXPECT_EQ(SetPointTemperatures(stored.m_surveyParameters), (std::vector<double>{500.0}));
    });
    EXPECT_NE(doc.StartSurvey(0), 0);
    EXPECT_EQ(sessions, 1);
}

// A live survey whose session reached only some of its set points asks
// whether to keep it for a resume. Yes keeps the resume point with only the
// set points still to do, and the run keeps the ones it reached; No
// finishes the survey with all of them and the point goes.
TEST_F(DocumentSurvey, ASurveyShortOfItsSetPointsMayBeKeptForAResume)
{
    const CScopedStringTable texts({{1702, "keep for a resume?"}});
    CFurnaceRunCheck* check = UseFurnaceRunCheck();
    ASSERT_NE(check, nullptr);
    const struct
    {
        const char* name;
        int answer;
        bool kept;
        std::vector<double> runSetPoints;
        // The program ends (SIGTERM) during the survey: nothing asks, and the
        // whole set-up stays for the next start.
        bool programEnds = false;
        int questionsAsked = 1;
        std::vector<double> storedSetPoints = {800.0};
    } cases[] = {
        {"kept", IDYES, true, {100.0}},
        {"finished", IDNO, false, {100.0, 800.0}},
        {"the program ends", IDNO, true, {100.0, 800.0}, true, 0, {100.0, 800.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        int questions = 0;
        kalvix::ui::CScopedMessageBoxHandler answers([&](const kalvix::ui::SMessageBoxRequest& box) {
            if (std::string(box.text) != "keep for a resume?")
                return IDOK;
            ++questions;
            return c.answer;
        });
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            *request.setup = SurveySetUp(0, 1, {100.0, 800.0});
            return IDOK;
        });
        // The checks found the first set point and not the second.
        ScriptLiveSession(0, [&] {
            SendLivePacket(100.0);
            ASSERT_EQ(check->GetSetPointCheckCount(), 2);
            check->GetSetPointCheck(0)->m_nState = CFurnaceSurveySetPointCheck::stateStabilised;
            if (c.programEnds)
                kalvix::ui::RequestTermination();
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        if (c.programEnds)
            kalvix::ui::ClearTerminationRequest();
        EXPECT_EQ(questions, c.questionsAsked);
        EXPECT_FALSE(doc.IsUniformitySurveyRunning());
        ASSERT_EQ(doc.GetEntryCount(), 1);
        const CFurnaceSurveyAnalysisParameters* parameters = RunSurveyParameters(doc.GetVekfile());
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(SetPointTemperatures(*parameters), c.runSetPoints);
        EXPECT_EQ(std::filesystem::exists(SurveyFile()), c.kept);
        if (c.kept) {
            EXPECT_EQ(SetPointTemperatures(StoredSetUp().m_surveyParameters), c.storedSetPoints);
        }
    }
}

// A resume point that cannot be written does not stop the survey, but the
// user learns, once, that it cannot be resumed after a restart.
TEST_F(DocumentSurvey, AResumePointThatCannotBeWrittenIsTold)
{
    const CScopedStringTable texts({{41930, "not stored: %1"}});
    const std::string missing = folder.Path("gone");
    doc.SetSurveyFolder(missing.c_str());
    RunOneSetPointSurvey();
    EXPECT_EQ(sessions, 1) << "the survey ran all the same";
    const auto failures = std::count_if(told.begin(), told.end(), [](const std::string& text) {
        return text.rfind("not stored: ", 0) == 0;
    });
    EXPECT_EQ(failures, 1);
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.front().find("gone"), std::string::npos) << told.front();
}

// A resume point that cannot be removed once the survey is done is told
// with its path (here a folder stands where the file would be).
TEST_F(DocumentSurvey, AResumePointThatCannotBeDeletedIsTold)
{
    const CScopedStringTable texts({{1756, "The file %s could not be deleted."}});
    std::filesystem::create_directories(SurveyFile() + "/kept");
    RunOneSetPointSurvey();
    EXPECT_EQ(sessions, 1);
    const std::string expected = "The file " + SurveyFile() + " could not be deleted.";
    EXPECT_EQ(std::count(told.begin(), told.end(), expected), 1) << (told.empty() ? "" : told.back());
}

// The first alert option puts one stabilisation alarm per set point on the
// run, naming the probe that settled last; without it there are none. It
// also decides the survey report's status row.
TEST_F(DocumentSurvey, StabilisationAlarmsNameTheLastProbeToSettle)
{
    for (const int alarms : {1, 0}) {
        SCOPED_TRACE(alarms);
        doc.CloseAllEntries();
        frame.tabs.clear();
        // Every second: probe 1 at 100 from 20 s, probe 2 from 50 s, probe 3
        // from 30 s; ten minutes at the set point.
        auto reading = [](int p, int i) {
            const int from = p == 0 ? 20 : p == 1 ? 50 : 30;
            return i < from ? 40.0 + i : 100.0;
        };
        std::unique_ptr<CVekfile> made = MakeSampleRun(3, 600, reading, false);
        doc.SetUpProcessFileDefaults(made.get());
        doc.AppendEntry("", made.release());
        frame.AddRunTab("open", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {100.0});
            setup.m_nAlertOption1 = alarms;
            setup.m_surveyParameters.SetStabilizeByTimeTime(CMilliseconds(120000));
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        const CFurnaceSurveyAnalysisParameters* parameters = RunSurveyParameters(run);
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->m_nReportFlags & 16, alarms ? 16 : 0);
        std::vector<int> stabilised;
        for (int i = 0; i < run->GetAlarmCount(); ++i) {
            const CAlarm* alarm = run->GetAlarm(i);
            if (alarm->GetAnalysisType() == 18 && alarm->GetTextCode() == 5) {
                stabilised.push_back(alarm->m_nProbe);
                EXPECT_EQ(alarm->m_nItemIndex, 0);
                EXPECT_DOUBLE_EQ(alarm->GetHighValue(), 100.0);
            }
        }
        EXPECT_EQ(stabilised, alarms ? std::vector<int>{1} : std::vector<int>{});
    }
}

// The live checks of a survey of two loggers wait until the survey's set
// holds a run of each: one run alone keeps them off.
TEST_F(DocumentSurvey, TheLiveChecksWaitForEveryLoggerOfTheSurvey)
{
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {400.0});
        setup.m_loggerSerials = {"TUS-A", "TUS-B"};
        setup.m_loggerProbeCounts = {3, 3};
        *request.setup = setup;
        return IDOK;
    });
    CFurnaceRunCheck* check = UseFurnaceRunCheck();
    ASSERT_NE(check, nullptr);
    ScriptLiveSession(0, [&] {
        SendLivePacket(100.0);
        EXPECT_FALSE(check->IsCheckingEnabled()) << "one logger of two";
        CVekfile* live = doc.GetLiveRun();
        live->AddOverlay(MakeRun(3, 2).release());
        EXPECT_EQ(doc.SurveyAttachLoggerRun(live, 0), live);
        EXPECT_TRUE(check->IsCheckingEnabled()) << "both loggers";
    });
    doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(doc.SurveyAttachLoggerRun(nullptr, 0), nullptr);
}

// Moving the oven start of a live survey with the oven-start tool moves the
// run's time base: the times the live checks found for the set points move
// with it, as the markers drawn at them do.
TEST_F(DocumentSurvey, TheLiveSetPointTimesFollowAMovedOvenStart)
{
    struct KeptStart : IRunEditTool
    {
        bool IsChanged() const override { return true; }
        void Restore() override {}
    };
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        *request.setup = SurveySetUp(0, 1, {100.0, 200.0});
        return IDOK;
    });
    CFurnaceRunCheck* check = UseFurnaceRunCheck();
    ASSERT_NE(check, nullptr);
    bool moved = false;
    ScriptLiveSession(0, [&] {
        for (int i = 0; i < 8; ++i)
            SendLivePacket(100.0);
        CVekfile* live = doc.GetLiveRun();
        ASSERT_NE(live, nullptr);
        ASSERT_EQ(doc.GetVekfile(), live);
        ASSERT_EQ(check->GetSetPointCheckCount(), 2);
        CFurnaceSurveySetPointCheck& first = *check->GetSetPointCheck(0);
        first.m_inToleranceTime = CMilliseconds(2000);
        first.m_setPointStart = CMilliseconds(5000);
        first.m_activationTime = CMilliseconds(1000);
        const CProbeResult* probe = live->GetProbeResult(0);
        ASSERT_NE(probe, nullptr);
        ASSERT_GT(probe->GetSampleCount(), 4);
        CMilliseconds later;
        ASSERT_TRUE(probe->GetSampleTime(4, later));
        const long long before = live->GetFirstStartTime().GetMilliseconds();
        ASSERT_TRUE(doc.OpenEditTool(kToolOvenStart, std::make_unique<KeptStart>()));
        doc.SetPendingOvenStartTime(later);
        doc.CloseEditTools(FALSE, 1);
        const long long shift = live->GetFirstStartTime().GetMilliseconds() - before;
        ASSERT_NE(shift, 0);
        EXPECT_EQ(first.m_inToleranceTime.GetMilliseconds(), 2000 - shift);
        EXPECT_EQ(first.m_setPointStart.GetMilliseconds(), 5000 - shift);
        EXPECT_EQ(first.m_activationTime.GetMilliseconds(), 1000 - shift);
        moved = true;
    });
    doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    EXPECT_TRUE(moved);
}

// The survey commands offer a stored survey first: an offer that takes
// over (resumed or cancelled) starts no new survey; one declined or not
// made goes on to the wizard.
TEST_F(DocumentSurvey, TheSurveyCommandsOfferAStoredSurveyFirst)
{
    for (const bool tookOver : {true, false}) {
        SCOPED_TRACE(tookOver);
        int offers = 0;
        int wizards = 0;
        doc.GetSurvey().offerResume = [&] {
            ++offers;
            return tookOver;
        };
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest&) {
            ++wizards;
            return IDCANCEL;
        });
        doc.OnCmdMsg(ID_START_SURVEY_FROM_TOOLBAR, nullptr);
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(wizards, tookOver ? 0 : 1);
    }
    doc.GetSurvey().offerResume = nullptr;
}

// Each run takes the correction chosen for its logger in the survey,
// found by the logger's name whatever its case and blanks: its own, the
// offsets the options keep for the logger (with the record's calibration
// date and certificate), the run's kept, or none. A correction written for
// probes 4 to 6 is moved to start at the run's first probe.
TEST_F(DocumentSurvey, EachLoggersRunTakesTheCorrectionChosenForIt)
{
    auto probeSet = [](unsigned first, unsigned last) {
        CMeasurementCorrectionProbes set;
        for (unsigned p = first; p <= last; ++p)
            set.AddProbe(p);
        return set;
    };
    const COleDateTime calibrated(2026, 3, 1, 0, 0, 0);
    {
        CLoggerInformation record;
        record.SetLoggerName("TUS-B");
        record.SetLoggerText("CERT-7");
        record.SetExpiryDate(calibrated);
        auto stored = std::make_unique<CMeasurementCorrection>();
        stored->SetFilePath("stored");
        const CMeasurementCorrectionProbes set = probeSet(1, 3);
        stored->AddCorrectionProbes(&set);
        record.SetCorrection(std::move(stored));
        options.GetLoggerInformation().Add(record);
    }
    const struct
    {
        const char* name;
        const char* runLogger;
        int kind;
        const char* expected;   // the run's logger correction afterwards; "" none
    } cases[] = {
        {"its own", " tus-b", 1, "given"},
        {"kept", "TUS-B", 3, "old"},
        {"the stored offsets", "TUS-B", 2, "stored"},
        {"no offsets stored for the logger", "TUS-A", 2, ""},
        {"removed", "TUS-B", 0, ""},
        {"another logger", "TUS-X", 1, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* run = OpenRunAlone();
        run->SetLoggerName(c.runLogger);
        auto* old = new CMeasurementCorrection;
        old->SetFilePath("old");
        run->SetLoggerMeasurementCorrection(old, false);
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {500.0});
            setup.m_loggerSerials = {"TUS-A", "TUS-B"};
            setup.m_loggerProbeCounts = {3, 3};
            auto* given = new CMeasurementCorrection;
            given->SetFilePath("given");
            const CMeasurementCorrectionProbes set = probeSet(4, 6);
            given->AddCorrectionProbes(&set);
            setup.m_loggerOffsets = {nullptr, given};
            setup.m_loggerOffsetsChoices = {c.kind, c.kind};
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        ASSERT_EQ(doc.GetVekfile(), run);
        const CMeasurementCorrection* now = run->GetLoggerMeasurementOffsets();
        EXPECT_EQ(std::string(now != nullptr ? now->GetFilePath().GetString() : ""), c.expected);
        if (now != nullptr && c.kind != 3 && std::string(c.expected) != "old") {
            EXPECT_EQ(now->GetLowestProbe(), 1u) << "the run's first probe";
            EXPECT_EQ(now->GetHighestProbe(), 3u);
        }
        if (std::string(c.expected) == "stored") {
            EXPECT_EQ(run->GetCorrectionText(), CString("CERT-7"));
            EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), static_cast<double>(calibrated));
        }
    }
}

// The survey's probe calibration counts the run into its file's usage
// totals; a later survey without one takes the run off again, and none are
// kept when the option is off.
TEST_F(DocumentSurvey, TheSurveysCalibrationFileCountsTheRun)
{
    const CString path = folder.Path("probes.tcf").c_str();
    {
        CMeasurementCorrection file;
        CMeasurementCorrectionProbes set;
        set.AddProbe(1);
        file.AddCorrectionProbes(&set);
        ASSERT_TRUE(SaveMeasurementCorrection(&file, path));
    }
    auto survey = [&](int calibrationMode) {
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {500.0});
            setup.m_nCalibrationMode = calibrationMode;
            if (calibrationMode == 1) {
                EXPECT_TRUE(LoadMeasurementCorrection(&setup.m_probeCalibration, path, 0));
                setup.m_probeCalibration.SetFilePath(path);
            }
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
    };
    auto usage = [&] {
        CMeasurementCorrection file;
        EXPECT_TRUE(LoadMeasurementCorrection(&file, path, 0));
        return std::make_pair(file.m_nUseCount, file.m_usageTime.GetMilliseconds());
    };
    OpenRun();
    CVekfile* run = doc.GetVekfile();
    CMilliseconds first, last;
    ASSERT_TRUE(run->GetProbeResult(0)->GetTimeSpan(first, last, 0, 0));
    const long long duration = (last - first).GetMilliseconds();
    ASSERT_GT(duration, 0);

    survey(1);
    EXPECT_EQ(usage(), std::make_pair(1, duration));
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_nUseCount, 1) << "the run's copy shows the total";
    survey(1);
    EXPECT_EQ(usage().first, 1) << "the same file again counts nothing";
    survey(0);
    EXPECT_EQ(usage(), std::make_pair(0, 0LL)) << "taken off";

    options.SetStoreThermocoupleTotalInOffsets(0);
    survey(1);
    EXPECT_EQ(usage().first, 0) << "no totals kept";
    options.SetStoreThermocoupleTotalInOffsets(1);

    // A live survey, by cable or through the receiver, counts its recorded
    // run once.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const CString live = folder.Path("live" + std::to_string(mode) + ".tcf").c_str();
        {
            CMeasurementCorrection file;
            ASSERT_TRUE(SaveMeasurementCorrection(&file, live));
        }
        doc.CloseAllEntries();
        frame.tabs.clear();
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(0, mode, {400.0});
            setup.m_nCalibrationMode = 1;
            EXPECT_TRUE(LoadMeasurementCorrection(&setup.m_probeCalibration, live, 0));
            setup.m_probeCalibration.SetFilePath(live);
            *request.setup = setup;
            return IDOK;
        });
        ScriptLiveSession(3);
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        ASSERT_EQ(doc.GetEntryCount(), 1);
        CMeasurementCorrection file;
        ASSERT_TRUE(LoadMeasurementCorrection(&file, live, 0));
        EXPECT_EQ(file.m_nUseCount, 1);
        EXPECT_GT(static_cast<double>(file.m_lastUseDate), 0.0);
    }
}

// The survey's calibration is checked against its set points: the run's
// trail says when there is none, and when it does not reach them.
TEST_F(DocumentSurvey, TheTrailSaysWhenTheCalibrationIsMissingOrShortOfTheSetPoints)
{
    struct SCase
    {
        const char* name;
        bool calibrated;
        double highestReference;   // of the calibration's two points
        std::vector<unsigned> events;
    };
    const SCase cases[] = {
        {"no calibration", false, 0.0, {5}},
        {"calibrated up to 450 for a survey at 500", true, 450.0, {6}},
        {"calibrated up to 900", true, 900.0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* run = OpenRunAlone();
        const int before = run->GetAuditTrail() != nullptr ? run->GetAuditTrail()->GetCount() : 0;
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {500.0});
            setup.m_nCalibrationMode = c.calibrated ? 1 : 0;
            if (c.calibrated) {
                CMeasurementCorrectionProbes set;
                for (unsigned probe = 1; probe <= 3; ++probe)
                    set.AddProbe(probe);
                set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 101.0, 101.0));
                set.AddSetPoint(CMeasurementCorrectionSetPoint(c.highestReference, c.highestReference + 1,
                                                               c.highestReference + 1));
                setup.m_probeCalibration.AddCorrectionProbes(&set);
            }
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        ASSERT_TRUE(run->IsFurnaceSurveyRun());
        std::vector<unsigned> events;
        for (int i = before; run->GetAuditTrail() != nullptr && i < run->GetAuditTrail()->GetCount(); ++i) {
            const int code = run->GetAuditTrail()->GetEntry(i)->GetEventCode();
            if (code == 5 || code == 6)
                events.push_back(static_cast<unsigned>(code));
        }
        EXPECT_EQ(events, c.events);
    }
}

// The survey's set-point mode (the set-up's run correction flag) goes to
// the surveyed run and to every logger's run of its set: on, their
// corrected readings are whole degrees and each run's trail says who
// switched it on; off, a run that rounded its readings no longer does.
TEST_F(DocumentSurvey, TheSurveysSetPointModeGoesToEveryLoggersRun)
{
    struct SCase
    {
        const char* name;
        int mode;
        int roundedBefore;
    };
    const SCase cases[] = {{"switched on", 1, 0}, {"switched off on a run that rounded", 0, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* run = OpenRunAlone();
        std::unique_ptr<CVekfile> logger = MakeRun(3, 40);
        CVekfile* second = logger.get();
        run->m_bMultiLogger = 1;
        second->m_bMultiLogger = 1;
        ASSERT_GE(run->AddOverlay(logger.release()), 0);
        run->SetRoundValues(c.roundedBefore, true);
        for (CVekfile* each : {run, second})
            each->ApplyMeasurementCorrections(1);
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {350.0});
            setup.m_nRunCorrection = c.mode;
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        ASSERT_EQ(doc.GetVekfile(), run);
        for (CVekfile* each : {run, second}) {
            EXPECT_EQ(each->GetRoundValues(), c.mode);
            // Recorded 22.5 degrees at the second sample.
            const double reading = each->GetProbeResult(0)->GetValue(1);
            EXPECT_NEAR(reading, 22.5, 0.5);
            EXPECT_EQ(reading == std::floor(reading), c.mode != 0) << reading;
            int switchedOn = 0;
            for (int i = 0; each->GetAuditTrail() != nullptr && i < each->GetAuditTrail()->GetCount(); ++i)
                if (each->GetAuditTrail()->GetEntry(i)->GetEventCode() == CAuditTrailEntry::eventRoundingOn)
                    ++switchedOn;
            EXPECT_EQ(switchedOn, c.mode);
        }
    }
}

// A live survey gives its set-point mode to the session's run when the
// session starts (its trail says so), and every logger heard later that
// joins the run's set takes it too.
TEST_F(DocumentSurvey, ALiveSurveysSetPointModeGoesToTheSessionsRunAndTheLoggersThatJoinIt)
{
    doc.CloseAllEntries();
    frame.tabs.clear();
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {400.0});
        setup.m_loggerSerials = {"1234", "5678"};
        setup.m_loggerProbeCounts = {3, 3};
        setup.m_nMultipleLoggers = 1;
        setup.m_nRunCorrection = 1;
        *request.setup = setup;
        return IDOK;
    });
    int duringSession = -1;
    ScriptLiveSession(0, [&] {
        for (const WORD id : {1234, 5678}) {
            manager.GetLogger()->ReportNewTransmitter(id);
            SendLivePacket(300.0);
        }
        if (const CVekfile* live = doc.GetLiveRun())
            duringSession = live->GetRoundValues();
    });
    doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    EXPECT_EQ(duringSession, 1);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* base = doc.GetEntryRun(0);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetOverlayCount(), 1);
    EXPECT_EQ(base->GetRoundValues(), 1);
    EXPECT_EQ(base->GetOverlay(0)->GetRoundValues(), 1) << "the logger that joined";
    int switchedOn = 0;
    for (int i = 0; base->GetAuditTrail() != nullptr && i < base->GetAuditTrail()->GetCount(); ++i)
        if (base->GetAuditTrail()->GetEntry(i)->GetEventCode() == CAuditTrailEntry::eventRoundingOn)
            ++switchedOn;
    EXPECT_EQ(switchedOn, 1);
}

// A surveyed run saved, opened again and surveyed again: its report's
// details stay, and the wizard on it offers the survey it was set up with
// (set points, the corrections flag, the calibration file, the logger
// offsets). The audit trail says what the survey did to the readings: the
// probe calibration attached, and the readings rounded (the set-up's
// set-point mode).
TEST_F(DocumentSurvey, ASavedSurveyRunSurveyedAgainKeepsItsDetailsAndIsOfferedItsSettings)
{
    const kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const CString calibrationPath = folder.Path("probes.tcf").c_str();
    const CString offsetsPath = folder.Path("logger.lmo").c_str();
    {
        CMeasurementCorrection file;
        CMeasurementCorrectionProbes set;
        set.m_strProbeType = "N";
        for (unsigned probe = 1; probe <= 3; ++probe)
            set.AddProbe(probe);
        file.AddCorrectionProbes(&set);
        ASSERT_TRUE(SaveMeasurementCorrection(&file, calibrationPath));
    }
    OpenRun();
    CVekfile* run = doc.GetVekfile();
    {
        auto* offsets = new CMeasurementCorrection;
        offsets->m_nLoggerCorrection = 1;
        offsets->SetFilePath(offsetsPath);
        run->SetLoggerMeasurementCorrection(offsets, false);
    }
    {
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(1, 0, {350.0, 750.0});
            setup.m_nRunCorrection = 1;
            setup.m_nCalibrationMode = 1;
            EXPECT_TRUE(LoadMeasurementCorrection(&setup.m_probeCalibration, calibrationPath, 0));
            setup.m_probeCalibration.SetFilePath(calibrationPath);
            *request.setup = setup;
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
    }
    ASSERT_TRUE(run->IsFurnaceSurveyRun());
    ASSERT_NE(run->GetFurnaceSurveyDetails(), nullptr);
    *run->GetFurnaceSurveyDetails()->GetItemTextField(1) = "Furnace 4";
    *run->GetFurnaceSurveyDetails()->GetItemTextField(19) = "Recorder R-2";
    const std::string saved = folder.Path("surveyed.vek");
    ASSERT_TRUE(WriteSampleRun(run, saved.c_str()));

    auto reopened = std::make_unique<CVekfile>();
    CString error;
    ASSERT_TRUE(LoadVekfile(reopened.get(), saved.c_str(), error, 0)) << std::string(error);
    ASSERT_TRUE(uniformity_survey::SurveyAskedForCorrections(reopened.get())) << "kept in the run file";
    doc.CloseAllEntries();
    frame.tabs.clear();
    doc.AppendEntry("", reopened.release());
    frame.AddRunTab("reopened", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(doc.GetEntryCount() - 1);
    run = doc.GetVekfile();

    int offered = 0;
    CScopedCommandRunner<SUniformitySurveyStartRequest> again([&](SUniformitySurveyStartRequest& request) {
        // The wizard the command opens, on the run it is given.
        CTempUniformitySurveyWizardDlg wizard(nullptr, request.currentRun, 0);
        ++offered;
        EXPECT_EQ(SetPointTemperatures(*wizard.GetSurveyParameters()), (std::vector<double>{350.0, 750.0}));
        EXPECT_EQ(wizard.m_bRunCorrection, 1);
        EXPECT_EQ(wizard.GetCalibrationMode(), 1);
        EXPECT_EQ(std::string(wizard.GetCalibrationFilePath()), std::string(calibrationPath));
        EXPECT_EQ(wizard.GetLoggerOffsetsChoice(0), 1);
        EXPECT_NE(wizard.GetLoggerOffsets(0), nullptr);
        if (const CMeasurementCorrection* offsets = wizard.GetLoggerOffsets(0)) {
            EXPECT_EQ(std::string(offsets->GetFilePath()), std::string(offsetsPath));
        }
        wizard.SetSurveySource(1);
        wizard.FillSurveyData(*request.setup);
        return IDOK;
    });
    doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    doc.CloseSetPointSelection();
    EXPECT_EQ(offered, 1);
    ASSERT_EQ(doc.GetVekfile(), run);
    ASSERT_NE(run->GetFurnaceSurveyDetails(), nullptr);
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetItemText(1)), "Furnace 4");
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetItemText(19)), "Recorder R-2");
    EXPECT_TRUE(uniformity_survey::SurveyAskedForCorrections(run));

    // What the trail says the surveys did.
    ASSERT_NE(run->GetAuditTrail(), nullptr);
    std::vector<std::string> texts;
    for (int i = 0; i < run->GetAuditTrail()->GetCount(); ++i)
        texts.push_back(LoadStringText(run->GetAuditTrail()->GetEntry(i)->GetEventStringId()));
    auto said = [&texts](const std::string& words) {
        return std::any_of(texts.begin(), texts.end(),
                           [&words](const std::string& t) { return t.find(words) != std::string::npos; });
    };
    EXPECT_TRUE(said("Probe calibration correction")) << "the calibration file attached";
    EXPECT_TRUE(said("Logger measurement correction")) << "the logger's offsets attached";
    EXPECT_TRUE(said("rounded")) << "the survey's set-point mode rounds the readings";
}

// Several loggers in one live survey: each transmitter announced fills a
// run of its own, the first of the wizard's loggers the survey's run (even
// when another is heard first), the others its overlays in the wizard's
// order, loggers the wizard does not list after them.
TEST_F(DocumentSurvey, EachLoggerOfALiveSurveyFillsARunOfItsOwnInTheWizardsOrder)
{
    const struct
    {
        const char* name;
        std::vector<const char*> wizard;
        std::vector<WORD> heard;
        std::vector<WORD> expected;   // the survey's run, then its overlays
    } cases[] = {
        {"the wizard's second heard first", {"1234", "5678"}, {5678, 1234}, {1234, 5678}},
        {"in the wizard's order", {"5678", "1234"}, {5678, 1234}, {5678, 1234}},
        {"an unlisted logger last", {"TUS 1234", "5678"}, {1234, 9999, 5678}, {1234, 5678, 9999}},
        {"three, backwards", {"11", "12", "13"}, {13, 12, 11}, {11, 12, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup = SurveySetUp(0, 1, {400.0, 800.0});
            setup.m_loggerSerials.clear();
            setup.m_loggerProbeCounts.clear();
            for (const char* serial : c.wizard) {
                setup.m_loggerSerials.push_back(serial);
                setup.m_loggerProbeCounts.push_back(3);
            }
            setup.m_nMultipleLoggers = 1;
            *request.setup = setup;
            return IDOK;
        });
        const std::vector<WORD> heard = c.heard;
        ScriptLiveSession(0, [&] {
            // Two packets of each logger, the loggers taking turns.
            for (int round = 0; round < 2; ++round)
                for (const WORD id : heard) {
                    manager.GetLogger()->ReportNewTransmitter(id);
                    SendLivePacket(20.0 + id % 100);
                }
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        ASSERT_EQ(doc.GetEntryCount(), 1) << "one tab for the survey's set";
        const CVekfile* base = doc.GetEntryRun(0);
        ASSERT_NE(base, nullptr);
        std::vector<WORD> order{base->GetLoggerNumber()};
        std::vector<int> samples{base->GetProbeCount() > 0 ? base->GetProbeResult(0)->GetSampleCount() : 0};
        for (int i = 0; i < base->GetOverlayCount(); ++i) {
            const CVekfile* overlay = base->GetOverlay(i);
            ASSERT_NE(overlay, nullptr);
            order.push_back(overlay->GetLoggerNumber());
            samples.push_back(overlay->GetProbeCount() > 0 ? overlay->GetProbeResult(0)->GetSampleCount() : 0);
        }
        // Each run holds its own logger's readings only.
        for (int i = -1; i < base->GetOverlayCount(); ++i) {
            const CVekfile* run = i < 0 ? base : base->GetOverlay(i);
            ASSERT_GT(run->GetProbeCount(), 0);
            const CProbeResult* probe = run->GetProbeResult(0);
            for (int k = 0; k < probe->GetSampleCount(); ++k)
                EXPECT_NEAR(probe->GetValue(static_cast<unsigned>(k)), 20.0 + run->GetLoggerNumber() % 100, 1e-6)
                    << run->GetLoggerNumber();
        }
        EXPECT_EQ(order, c.expected);
        EXPECT_EQ(samples, std::vector<int>(c.expected.size(), 2));
    }
}

// Loggers the survey lists by the names they report, heard the other way
// round: once both are named and send, the set is put in the survey's
// order, and each logger's readings still go to its own run.
TEST_F(DocumentSurvey, ALiveSetHeardOutOfOrderIsPutInTheSurveysOrderOnceEveryLoggerIsNamed)
{
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {400.0, 800.0});
        setup.m_loggerSerials = {"TUS-A", "TUS-B"};
        setup.m_loggerProbeCounts = {3, 3};
        setup.m_nMultipleLoggers = 1;
        *request.setup = setup;
        return IDOK;
    });
    const auto hear = [this](WORD id, const char* name) {
        manager.GetLogger()->ReportNewTransmitter(id);
        SendLivePacket(id);
        if (CVekfile* run = doc.FindLiveLoggerRun(id))
            run->SetLoggerName(name);
    };
    std::vector<WORD> orderWhileLive;
    ScriptLiveSession(0, [&] {
        hear(21, "TUS-B");
        hear(22, "TUS-A");
        for (int round = 0; round < 2; ++round) {
            hear(21, "TUS-B");
            hear(22, "TUS-A");
        }
        if (const CVekfile* base = doc.GetLiveRun(); base != nullptr && base->GetOverlayCount() == 1)
            orderWhileLive = {static_cast<WORD>(base->GetLoggerNumber()),
                              static_cast<WORD>(base->GetOverlay(0)->GetLoggerNumber())};
    });
    doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    EXPECT_EQ(orderWhileLive, (std::vector<WORD>{22, 21}));
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* base = doc.GetEntryRun(0);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetOverlayCount(), 1);
    const CVekfile* second = base->GetOverlay(0);
    EXPECT_STREQ(base->GetLoggerName(), "TUS-A");
    EXPECT_STREQ(second->GetLoggerName(), "TUS-B");
    for (const CVekfile* run : {base, second}) {
        SCOPED_TRACE(run->GetLoggerNumber());
        ASSERT_GT(run->GetProbeCount(), 0);
        const CProbeResult* probe = run->GetProbeResult(0);
        EXPECT_EQ(probe->GetSampleCount(), 3) << "every packet of the logger, none of the other's";
        for (int k = 0; k < probe->GetSampleCount(); ++k)
            EXPECT_NEAR(probe->GetValue(static_cast<unsigned>(k)), run->GetLoggerNumber(), 1e-6);
    }
    EXPECT_EQ(second->GetProbeResult(0)->GetProbeNumber(), base->GetProbeCount() + 1)
        << "the second logger's probes numbered on from the first's";
}

// A live survey against the simulated logger heard through its radio on a
// pseudo-terminal: started from the wizard, its readings come in through
// the real transport until the survey is stopped; short of its second set
// point it is kept, then resumed from its resume point (a fresh logger on
// the transport found afresh), stopped again and finished.
class UniformitySurveyOnPty : public DocumentSurvey
{
protected:
    static constexpr int kSurveyPtyPort = 7;
    UniformitySurveyOnPty()
    {
        ListenOnPtyPort(host, kSurveyPtyPort);
        host.settings.lookForVek21First = 1;
        options.SetIgnoreUSBReceiver(1);
        m_packetsId = manager.RegisterEventHandler(kCommsEventDataRecord, [this](const SCommsManagerEvent&) {
            // Stopped from the window's loop once enough readings came.
            ++packets;
            if (watch)
                watch();
            if (packets == stopAfter)
                QTimer::singleShot(0, [this] { doc.OnCmdMsg(ID_STOP_MONITORING, nullptr); });
            return 0;
        });
    }
    ~UniformitySurveyOnPty() override
    {
        manager.RemoveEventHandler(m_packetsId);
        simulator.reset();
        SetSerialDevicePath(kSurveyPtyPort, "");
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }
    std::unique_ptr<SimulatorProcess> simulator;
    // Looks at the session after each packet the document took.
    std::function<void()> watch;
    int packets = 0;
    int stopAfter = 4;
    int m_packetsId = -1;
};

TEST_F(UniformitySurveyOnPty, ALiveSurveyIsStoppedResumedAndFinished)
{
    const CScopedStringTable texts({{1702, "keep for a resume?"}, {149, "Untitled"}});
    ASSERT_NE(UseFurnaceRunCheck(), nullptr);
    simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--telemetry", "Y", "--interleave", "1"});
    ASSERT_FALSE(simulator->SlavePath().empty());
    SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    int keepAnswer = IDYES;
    int questions = 0;
    kalvix::ui::CScopedMessageBoxHandler answers([&](const kalvix::ui::SMessageBoxRequest& box) {
        if (std::string(box.text) != "keep for a resume?")
            return IDNO;
        ++questions;
        return keepAnswer;
    });
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {25.0, 800.0});
        setup.m_loggerSerials = {"1234"};
        setup.m_loggerProbeCounts = {4};
        *request.setup = setup;
        request.resetLogger = false;
        return IDOK;
    });

    EXPECT_EQ(WhileLoggerWatched(manager, [&] { return doc.StartSurvey(0); }), 0) << "kept for a resume";
    EXPECT_EQ(questions, 1);
    EXPECT_GE(packets, stopAfter);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* first = doc.GetEntryRun(0);
    ASSERT_GT(first->GetProbeCount(), 0);
    EXPECT_GE(first->GetProbeResult(0)->GetSampleCount(), 2) << "readings of the simulated logger";
    ASSERT_TRUE(doc.HasUnfinishedSurvey());

    // The resume: no wizard, the stored set-up, a session of its own. The
    // stop ended the simulator's stream; the furnace's logger goes on
    // sending, as a fresh simulator does.
    simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--telemetry", "Y", "--interleave", "1"});
    ASSERT_FALSE(simulator->SlavePath().empty());
    SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    packets = 0;
    keepAnswer = IDNO;
    EXPECT_TRUE(WhileLoggerWatched(manager, [&] { return doc.ResumeSurvey(); }));
    EXPECT_EQ(questions, 2);
    EXPECT_GE(packets, stopAfter);
    EXPECT_FALSE(doc.IsUniformitySurveyRunning());
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 2);
    CVekfile* resumed = doc.GetVekfile();
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->IsFurnaceSurveyRun());
    EXPECT_GE(resumed->GetProbeResult(0)->GetSampleCount(), 2);
    doc.DeleteSurveyState();
    EXPECT_FALSE(doc.HasUnfinishedSurvey());
}

// One logger programmed by the wizard to send its readings over its own
// connection: the wizard reaches the logger on the port, programs it and
// hands it on connected; the survey's session follows that logger there,
// its run fills, and the logger is let go once the session is over.
TEST_F(UniformitySurveyOnPty, ALoggerProgrammedToSendOverItsConnectionIsFollowedAfterTheWizard)
{
    const CScopedStringTable texts({{1702, "keep for a resume?"}, {149, "Untitled"}});
    ASSERT_NE(UseFurnaceRunCheck(), nullptr);
    simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--telemetry", "T"});
    ASSERT_FALSE(simulator->SlavePath().empty());
    SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    kalvix::ui::CScopedMessageBoxHandler answers([&](const kalvix::ui::SMessageBoxRequest& box) {
        return std::string(box.text) == "keep for a resume?" ? IDNO : IDOK;
    });
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        // As the wizard's pages talk to the logger: its own logger object on
        // the chosen port, reached, then the wizard closes.
        manager.CreateLogger();
        manager.ConfigurePort();
        manager.ChooseTransport(0, 0);
        CLogger* logger = manager.GetLogger();
        if (logger == nullptr || !logger->IsLoggerPresent())
            return static_cast<int>(IDCANCEL);
        logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(1);
        CUniformitySurveyData setup = SurveySetUp(0, 1, {25.0, 800.0});
        setup.m_loggerSerials = {"1234"};
        setup.m_loggerProbeCounts = {4};
        *request.setup = setup;
        request.resetLogger = true;
        return static_cast<int>(IDOK);
    });

    EXPECT_EQ(WhileLoggerWatched(manager, [&] { return doc.StartSurvey(0); }), 1);
    EXPECT_GE(packets, stopAfter) << "readings over the logger's connection";
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* run = doc.GetEntryRun(0);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->IsFurnaceSurveyRun());
    ASSERT_GT(run->GetProbeCount(), 0);
    EXPECT_GE(run->GetProbeResult(0)->GetSampleCount(), 2);
    EXPECT_FALSE(manager.IsLoggerConnected());
    doc.DeleteSurveyState();
}

// Two loggers heard through the one receiver: the wizard's survey of both,
// each filling its own run of the survey's set, the first listed the
// survey's run; stopped short of its set points, kept, resumed and
// finished the same way.
TEST_F(UniformitySurveyOnPty, TwoLoggersThroughOneReceiverEachFillTheirRun)
{
    const CScopedStringTable texts({{1702, "keep for a resume?"}, {149, "Untitled"}});
    ASSERT_NE(UseFurnaceRunCheck(), nullptr);
    const std::vector<std::string> twoLoggers{"--telemetry", "Y", "--interleave", "1", "--second-transmitter", "5678"};
    simulator = std::make_unique<SimulatorProcess>(twoLoggers);
    ASSERT_FALSE(simulator->SlavePath().empty());
    SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    stopAfter = 8;
    int keepAnswer = IDYES;
    kalvix::ui::CScopedMessageBoxHandler answers([&](const kalvix::ui::SMessageBoxRequest& box) {
        return std::string(box.text) == "keep for a resume?" ? keepAnswer : IDNO;
    });
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {25.0, 800.0});
        setup.m_loggerSerials = {"1234", "5678"};
        setup.m_loggerProbeCounts = {4, 4};
        setup.m_nMultipleLoggers = 1;
        *request.setup = setup;
        request.resetLogger = false;
        return IDOK;
    });
    // The survey's run is the first logger's, the second's its overlay;
    // both with readings.
    const auto expectBothLoggers = [](const CVekfile* run) {
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetLoggerNumber(), 1234);
        ASSERT_EQ(run->GetOverlayCount(), 1);
        const CVekfile* second = run->GetOverlay(0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetLoggerNumber(), 5678);
        for (const CVekfile* logger : {run, second}) {
            ASSERT_GT(logger->GetProbeCount(), 0);
            EXPECT_GE(logger->GetProbeResult(0)->GetSampleCount(), 2) << logger->GetLoggerNumber();
        }
    };

    EXPECT_EQ(WhileLoggerWatched(manager, [&] { return doc.StartSurvey(0); }), 0) << "kept for a resume";
    ASSERT_EQ(doc.GetEntryCount(), 1);
    expectBothLoggers(doc.GetEntryRun(0));
    ASSERT_TRUE(doc.HasUnfinishedSurvey());

    simulator = std::make_unique<SimulatorProcess>(twoLoggers);
    ASSERT_FALSE(simulator->SlavePath().empty());
    SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    packets = 0;
    keepAnswer = IDNO;
    EXPECT_TRUE(WhileLoggerWatched(manager, [&] { return doc.ResumeSurvey(); }));
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 2);
    expectBothLoggers(doc.GetEntryRun(1));
    EXPECT_TRUE(doc.GetEntryRun(1)->IsFurnaceSurveyRun());
    doc.DeleteSurveyState();
}

// Two loggers heard through one receiver, the survey listing them the other
// way round: once both send and are named, the set is the survey's order,
// each logger's probes numbered on from the one before, each run with a
// correction of its own, the checks judging the whole set, the live
// readings showing the set and the real-time tool told.
TEST_F(UniformitySurveyOnPty, TheLoggerSetIsTakenInTheSurveysOrderOnceEveryLoggerSends)
{
    const CScopedStringTable texts({{1702, "keep for a resume?"}, {149, "Untitled"}});
    CFurnaceRunCheck* check = UseFurnaceRunCheck();
    ASSERT_NE(check, nullptr);
    simulator = std::make_unique<SimulatorProcess>(
        std::vector<std::string>{"--telemetry", "Y", "--interleave", "1", "--second-transmitter", "5678"});
    ASSERT_FALSE(simulator->SlavePath().empty());
    SetSerialDevicePath(kSurveyPtyPort, simulator->SlavePath());
    stopAfter = 10;
    kalvix::ui::CScopedMessageBoxHandler answers([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveySetUp(0, 1, {25.0, 800.0});
        // The simulator's first logger is 1234: heard first, listed second.
        setup.m_loggerSerials = {"5678", "1234"};
        setup.m_loggerProbeCounts = {4, 4};
        setup.m_nMultipleLoggers = 1;
        setup.m_nCalibrationMode = 1;
        *request.setup = setup;
        request.resetLogger = false;
        return IDOK;
    });
    auto* readings = new CLiveMeasurementsDlg;
    ASSERT_TRUE(readings->Create());
    doc.SetLiveMeasurementsWindow(readings);
    std::optional<CRealTimeToolRefreshCounter> view;
    view.emplace(doc);
    SDocUnitsServices app;
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetCreateAutosaveTelemetryFile(1);

    // What the session shows once both loggers sent twice.
    struct SSeen
    {
        bool taken = false;
        std::vector<WORD> order;
        std::vector<std::vector<int>> numbers;
        std::vector<const CMeasurementCorrection*> corrections;
        bool checking = false;
        bool readingsShowSet = false;
        int analyses = 0;
    } seen;
    watch = [&] {
        const CVekfile* base = doc.GetLiveRun();
        if (seen.taken || base == nullptr || base->GetOverlayCount() != 1)
            return;
        const CVekfile* second = base->GetOverlay(0);
        for (const CVekfile* logger : {base, second})
            if (logger->GetProbeCount() == 0 || logger->GetProbeResult(0)->GetSampleCount() < 2)
                return;
        seen.taken = true;
        for (const CVekfile* logger : {base, second}) {
            seen.order.push_back(static_cast<WORD>(logger->GetLoggerNumber()));
            std::vector<int>& numbers = seen.numbers.emplace_back();
            for (int p = 0; p < logger->GetProbeCount(); ++p)
                numbers.push_back(logger->GetProbeResult(p)->GetProbeNumber());
            seen.corrections.push_back(logger->GetProbeCalibrationOffsets());
        }
        seen.checking = check->IsCheckingEnabled() != 0;
        seen.readingsShowSet = readings->GetShownRun() == base;
        seen.analyses = base->GetResultsSetCount();
    };

    WhileLoggerWatched(manager, [&] { return doc.StartSurvey(0); });
    watch = nullptr;
    ASSERT_TRUE(seen.taken) << "both loggers sent";
    EXPECT_EQ(seen.order, (std::vector<WORD>{5678, 1234}));
    EXPECT_EQ(seen.numbers, (std::vector<std::vector<int>>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    ASSERT_EQ(seen.corrections.size(), 2u);
    EXPECT_NE(seen.corrections[0], nullptr);
    EXPECT_NE(seen.corrections[1], nullptr);
    EXPECT_NE(seen.corrections[0], seen.corrections[1]) << "each logger's run holds its own copy";
    EXPECT_TRUE(seen.checking);
    EXPECT_TRUE(seen.readingsShowSet);
    EXPECT_GT(seen.analyses, 0) << "the set's run has its analyses";
    QCoreApplication::processEvents();
    EXPECT_GE(view->refreshes, 1) << "the real-time tool was told";
    view.reset();
    // The auto-save file wrote the second logger's probe header again with
    // its new numbers.
    std::string saved;
    for (const std::string& name : ListAutoSaveFiles(folder.Folder())) {
        std::ifstream in(name, std::ios::binary);
        saved.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(saved.find("<<1234>>#probe number #1 = 5"), std::string::npos) << saved.substr(0, 2000);
    doc.SetLiveMeasurementsWindow(nullptr);
    doc.DeleteSurveyState();
}

} // namespace
} // namespace kalvix_doc_survey_test
