// The download command of the running program against the simulated logger
// on a pseudo-terminal, through the real serial transport: the run is read
// from the menus' command into a new run file with its extras, saved,
// opened again and analysed, and its results match the simulator's trace.
#include "grid/grid.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/comms/transport/serial_port_lock.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/download_multiple_runs_dialog.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "platform/chart/graph.h"
#include "platform/ui/kalvix_interface.h"
#include "kalvix/app/ui/sampled_download_progress_dlg.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"
#include "kalvix/app/ui/tests/pty_session_fixture.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "platform/opc/ua_server.h"
#include "platform/opc/ua_status_codes.h"
#include "kalvix/logger/ui/live_measurement_windows.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "platform/ui/popup_menu.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/tests/support/pty_usb_device.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_status_codes.h"
#include "kalvix/comms/tests/support/refused_serial_port.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"
#include "scripts/loggersim/vek21_event_logger.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/app/comms/logger_calibration_records.h"
#include "kalvix/setup/ui/pass_fail_setup_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"
#include "kalvix/controls/ui/buttons/button_list_ctrl.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/wizard/ui/profile_wizard.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/tests/wizard_run_through.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/setup/ui/process_select_dlg.h"
#include "kalvix/logger/ui/apply_correction_factors_dlg.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/logger/ui/logger_reset_or_download_completed_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/comms/ui/live/real_time_alarm_windows.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/registered_message.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QAction>
#include <QMenu>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QLayout>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <typeinfo>

namespace download_command_test {
namespace {

using namespace app_ui_fixture;

constexpr int kPort = 63;
constexpr int kSimulatorAnswerMs = 1000;
constexpr int kNotReadyRetries = 3;
// A block read unanswered this many times fails the download: the logger
// object reads a block three times, each read trying three times.
constexpr int kSilentBlockReads = CLogger::kMaxFailedReads * 3;

// A process file "<name>.pro" in the folder whose oven is made by "Maker <name>".
bool WriteProcessFileOfMaker(const std::string& folder, const char* name)
{
    CProcessFile file;
    auto oven = std::make_unique<COven>();
    oven->SetManufacturer(CString((std::string("Maker ") + name).c_str()));
    file.m_pOven = oven.get();
    file.m_ownedOven = std::move(oven);
    return SaveProcessFile(&file, (folder + "/" + name + ".pro").c_str()) != 0;
}

class DownloadApp : public CKalvixApp
{
public:
    // No Bluetooth server of the machine is met.
    explicit DownloadApp(const std::string& programFolder) : CKalvixApp(programFolder)
    {
        GetStartupHooks().connectBluetooth = [] {};
        GetStartupHooks().disconnectBluetooth = [](bool) {};
    }
    using CKalvixApp::RunCommandLineVerb;

protected:
    bool LoadLanguagePack(const CString&) override { return true; }
    // The texts the cases expect, whatever the machine's locale.
    CLocaleSettings ReadUserLocaleSettings() override { return CLocaleSettings::UnitedKingdom(); }
    QString FindRunningInstance() override { return QString(); }
    bool PassFileToRunningInstance(const QString&, const CString&) override { return true; }
    bool SaveGlobalOptions() override { return true; }
    void ShowMainWindow(bool) override {}
    // Its OPC UA server takes a free port: never the one another program holds.
    std::string OPCUAListenAddress() const override { return "127.0.0.1:0"; }
    void SetUpBluetoothClient(CBluetoothManager& client) const override { NoBluetoothServer(client); }
};

std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// The readings of the download as the logger delivered them, per channel.
struct STrace
{
    std::map<int, std::vector<double>> channels;
    int OnData(const SCommsManagerEvent& event)
    {
        auto* packet = static_cast<CLoggerDataPacket*>(event.first);
        if (packet == nullptr)
            return 0;
        const CPacketData& data = packet->m_Readings;
        std::vector<double> readings(static_cast<size_t>(data.GetReadingCount()));
        for (int i = 0; i < data.GetReadingCount(); ++i)
            data.GetReading(i, &readings[static_cast<size_t>(i)]);
        // A downloaded block of a 21-series logger: its samples name the
        // channels they hold and where each one's reading is.
        if (data.GetFormat() == CPacketData::formatOneProbe && !packet->m_Header.m_ParallelData.empty()) {
            for (const _SParallelDataMask& sample : packet->m_Header.m_ParallelData)
                for (int c = 0; c < 64; ++c)
                    if (sample.HasProbe(c) && sample.m_nReadingIndex[c] >= 0 &&
                        static_cast<size_t>(sample.m_nReadingIndex[c]) < readings.size())
                        channels[c].push_back(readings[static_cast<size_t>(sample.m_nReadingIndex[c])]);
            return 1;
        }
        if (data.GetFormat() == CPacketData::formatOneProbe) {
            std::vector<double>& channel = channels[data.GetChannel()];
            channel.insert(channel.end(), readings.begin(), readings.end());
            return 1;
        }
        // One reading per channel of each group's mask, groups one after
        // the other.
        size_t next = 0;
        int groupStart = 0;
        for (unsigned long long mask : data.GetChannelMasks()) {
            const int width = mask != 0 ? 64 - __builtin_clzll(mask) : 0;
            for (int c = 0; c < width && next < readings.size(); ++c)
                if (mask >> c & 1ULL)
                    channels[groupStart + c].push_back(readings[next++]);
            groupStart += width;
        }
        return 1;
    }
};

template <class Results>
Results* FindResults(CVekfile* run, short type, CAnalysis** found)
{
    for (int s = 0; s < run->GetResultsSetCount(); ++s)
        if (CResultsSet* set = run->GetResultsSet(s))
            if (CAnalysis* analysis = set->FindAnalysis(type, 0))
                if (auto* results = dynamic_cast<Results*>(analysis->GetResults())) {
                    *found = analysis;
                    return results;
                }
    return nullptr;
}

class DownloadCommand : public ::testing::Test
{
protected:
    DownloadCommand()
        : m_texts({{149, "Untitled"}, {24459, "~"}}),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return (request.type & 0xF) == MB_YESNOCANCEL || (request.type & 0xF) == MB_YESNO ? IDNO : IDOK;
          })
    {
        char pattern[] = "/tmp/kxrt-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_runtime = made ? made : folder.Path("runtime");
        ::setenv("KALVIX_RUNTIME_DIR", m_runtime.c_str(), 1);
        std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << kProductOven
                                                       << "\nStartupMode=0\n";
        // The simulator answers from another process: on a loaded machine
        // its answer can come later than a logger's would.
        CLowLevelComms::SetLeastPacketTimeoutForTesting(kSimulatorAnswerMs);
    }
    ~DownloadCommand() override
    {
        CLowLevelComms::SetLeastPacketTimeoutForTesting(0);
        SetSerialDevicePath(kPort, "");
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder.Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Starts the program on the simulator, runs the download command from
    // the menus and closes the progress dialog once the run is read.
    void Download(DownloadApp& app, const std::vector<std::string>& simulatorOptions, int vek21First,
                  const std::function<void(CGlobalOptions&)>& configure = nullptr, UINT command = ID_DOWNLOAD_LOGGER,
                  const char* verb = nullptr)
    {
        simulator = std::make_unique<SimulatorProcess>(simulatorOptions);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kPort, simulator->SlavePath());
        ASSERT_TRUE(app.InitInstance({}));
        CGlobalOptions* options = app.GetGlobalOptions();
        options->SetPort(kPort);
        options->SetBinary(0);
        options->SetLookForVek21LoggerFirst(vek21First);
        options->SetDownloadDebugLogWithRun(1);
        options->SetEnableBluetooth(0);
        if (configure)
            configure(*options);
        // A simulator slowed by a loaded machine can miss the read of the
        // logger's details before the download: the test tries again at
        // the not-ready prompt, as the user would, a few times.
        notReadyPrompts = 0;
        app.GetDocument()->m_loggerNotReadyPrompt = [this](bool, CCommsManager*) {
            return ++notReadyPrompts <= kNotReadyRetries ? IDOK : IDCANCEL;
        };
        CCommsManager* manager = app.GetCommsManager();
        ASSERT_NE(manager, nullptr);
        const int traceId = manager->RegisterEventHandler(
            kCommsEventDataRecord, [this](const SCommsManagerEvent& event) { return trace.OnData(event); });
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            auto* dialog = dynamic_cast<CDownloadLoggerProgressDlg*>(&shown);
            if (dialog == nullptr)
                return otherDialogs ? otherDialogs(shown) : IDCANCEL;
            ++dialogs;
            shown.show();
            for (;;) {
                QElapsedTimer timer;
                timer.start();
                while (dialog->GetEndCode() == 0 && dialog->GetDownloadState() != 2 && timer.elapsed() < 60000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                headers.push_back(dialog->GetRunHeaderText());
                closedItself.push_back(dialog->GetEndCode() != 0);
                // What the retry prompt says, when the download failed.
                const CRetryDlg* retry = dialog->GetRetryPanel();
                const bool failed = retry != nullptr && retry->isVisibleTo(dialog);
                retryTexts.push_back(failed ? retry->GetLineText(0) : CString());
                if (!failed || retriesLeft <= 0 || dialog->GetEndCode() != 0)
                    break;
                // The user presses Retry; the dialog reads again.
                --retriesLeft;
                retry->GetRetryButton()->click();
                timer.restart();
                while (dialog->GetDownloadState() == 2 && timer.elapsed() < 10000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            if (duringDownload)
                duringDownload(app);
            // A run the logger could not give: its error, then the cancel.
            if (const auto failing = failRuns.find(dialogs); failing != failRuns.end()) {
                SCommsManagerEvent error;
                error.manager = manager;
                error.mask = kCommsEventStatusCode;
                error.count = 4;
                error.value = failing->second;
                manager->Dispatch(error);
                return IDCANCEL;
            }
            if (dialog->GetEndCode() != 0)
                return dialog->GetEndCode();
            statusText = dialog->GetStatusText();
            lastError = dialog->GetLastError();
            shownPercent = dialog->GetShownPercent();
            // The user closes a finished download.
            dialog->CancelDownload();
            return dialog->GetEndCode() != 0 ? dialog->GetEndCode() : IDCANCEL;
        });
        if (startInstead) {
            startInstead(app);
        } else if (verb != nullptr) {
            app.RunCommandLineVerb(verb);
        } else {
            CCommandRouter::Instance().UpdateActions();
            QAction* action = CCommandRouter::Instance().Action(command);
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
        }
        manager->RemoveEventHandler(traceId);
    }
    // Logger > Reset Logger as the user chooses it, the live session it
    // starts watched; back when the session ended.
    static void ResetLoggerWatched(CCommsManager& manager)
    {
        WhileLoggerWatched(manager, [] {
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_RESET_LOGGER)->trigger();
            return 0;
        });
    }
    // Logger > Start Monitoring as the user chooses it; back when the
    // session ended (one that hangs is given up).
    static void StartMonitoring(CCommsManager& manager)
    {
        CCommandRouter::Instance().UpdateActions();
        QAction* start = CCommandRouter::Instance().Action(ID_START_MONITORING);
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isEnabled());
        WhileLoggerWatched(manager, [start] {
            start->trigger();
            return 0;
        });
    }
    // The previews of the runs sampled, then the runs of the mask kept
    // (merged into one with combine); counts the previews and the runs
    // previewed. Any other dialog is cancelled.
    int KeepRuns(QDialog& shown, unsigned mask, int combine, int* previews = nullptr, int* previewed = nullptr)
    {
        if (auto* sampled = dynamic_cast<CSampledDownloadProgressDlg*>(&shown)) {
            if (previews != nullptr)
                ++*previews;
            shown.show();
            // The window says what it reads, above a bar that can be seen.
            const CHorzStatus* bar = shown.findChild<CHorzStatus*>();
            sampledTexts.push_back(bar != nullptr && bar->isVisibleTo(&shown) && bar->height() > 0
                                       ? sampled->GetShownText()
                                       : CString("(no bar)"));
            QElapsedTimer timer;
            timer.start();
            while (sampled->GetEndCode() == 0 && timer.elapsed() < 60000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            return sampled->GetEndCode();
        }
        if (auto* choose = dynamic_cast<CDownloadMultipleRunsDialog*>(&shown)) {
            shown.show();
            QApplication::processEvents();
            if (previewed != nullptr)
                *previewed = choose->GetPreviewCount();
            choose->m_selectionMask = mask;
            choose->m_nCheckResult = combine;
            return IDOK;
        }
        return IDCANCEL;
    }
    // Saves the current run under the name from the menus' save-as, closes
    // and opens it again; the run read back.
    CVekfile* SaveAndReopen(DownloadApp& app, const std::string& name)
    {
        CKalvixDoc* doc = app.GetDocument();
        const std::string path = folder.Path(name);
        {
            kalvix::ui::CScopedFileChooserHandler chooser(
                [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                    paths.push_back(path.c_str());
                    return true;
                });
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_FILE_SAVE_AS)->trigger();
        }
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(doc->IsEntryModified(doc->GetCurrentIndex()));
        doc->CloseEntry(-1, TRUE, FALSE);
        EXPECT_EQ(doc->GetEntryCount(), 0);
        EXPECT_EQ(doc->OpenVekfile(path.c_str()), 1);
        doc->FinishResultsCalculations();
        return doc->GetVekfile();
    }
    // Each probe's readings are the trace of its channel, and the maximum,
    // minimum and time-at results follow from them.
    void ExpectResultsOfTheTrace(CKalvixDoc* doc, CVekfile* run)
    {
        ASSERT_NE(run, nullptr);
        ASSERT_GT(run->GetProbeCount(), 0);
        // The time-at analysis at a level in the middle of the readings.
        CAnalysisParameters* parameters = CAnalysisResults::FindParameters(run, CTimeAtMeasurementAnalysis::kType, 0);
        auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(parameters);
        ASSERT_NE(levels, nullptr);
        double lowest = 1e300, highest = -1e300;
        for (const auto& [channel, values] : trace.channels)
            for (double value : values) {
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
        const double level = std::floor((lowest + highest) / 2.0) + 0.05;
        levels->ClearLevels();
        levels->AddLevel(level, 1, 0);
        doc->RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
        doc->FinishResultsCalculations();
        CAnalysis* analysis = nullptr;
        auto* maxMin = FindResults<CMaximumMinimumAnalysisResults>(run, CMaximumMinimumAnalysis::kType, &analysis);
        ASSERT_NE(maxMin, nullptr);
        auto* timeAt = FindResults<CTimeAtMeasurementAnalysisResults>(run, CTimeAtMeasurementAnalysis::kType, &analysis);
        ASSERT_NE(timeAt, nullptr);
        int compared = 0;
        for (int p = 0; p < run->GetProbeCount(); ++p) {
            CProbeResult* probe = run->GetProbeResult(p);
            if (probe == nullptr || probe->GetMeasurementType() != 0 || !probe->IsEnabled())
                continue;
            // A channel the logger recorded nothing for has no readings.
            if (trace.channels.count(probe->GetProbeNumber() - 1) == 0) {
                EXPECT_EQ(probe->GetSampleCount(), 0) << p;
                continue;
            }
            const std::vector<double>& expected = trace.channels[probe->GetProbeNumber() - 1];
            ASSERT_GE(expected.size(), 2u) << p;
            ASSERT_EQ(probe->GetSampleCount(), static_cast<int>(expected.size())) << p;
            for (int i = 0; i < probe->GetSampleCount(); ++i)
                ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), expected[static_cast<size_t>(i)], 1e-6) << p << " " << i;
            const CMaximumMinimumResult* result = maxMin->GetResult(p, 0);
            ASSERT_NE(result, nullptr) << p;
            EXPECT_NEAR(result->GetMaximum(), *std::max_element(expected.begin(), expected.end()), 1e-6) << p;
            EXPECT_NEAR(result->GetMinimum(), *std::min_element(expected.begin(), expected.end()), 1e-6) << p;
            // Time above the level: the samples above it, within a sample
            // either way for each crossing.
            CMilliseconds first, second;
            ASSERT_TRUE(probe->GetSampleTime(0, first) && probe->GetSampleTime(1, second)) << p;
            const long long interval = second.GetMilliseconds() - first.GetMilliseconds();
            long long above = 0, crossings = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                above += expected[i] > level ? 1 : 0;
                if (i > 0 && (expected[i] > level) != (expected[i - 1] > level))
                    ++crossings;
            }
            const CTimeAtMeasurementResult* time = timeAt->GetResult(p, 0, 0);
            ASSERT_NE(time, nullptr) << p;
            EXPECT_NEAR(static_cast<double>(time->GetTime().GetMilliseconds()), static_cast<double>(above * interval),
                        static_cast<double>((crossings + 1) * interval))
                << p << " level " << level;
            ++compared;
        }
        EXPECT_GT(compared, 0);
    }

    // The message boxes shown so far, for a failure's report.
    std::string ShownMessages() const
    {
        std::string shown;
        for (const CString& message : messages)
            shown += std::string("[") + static_cast<const char*>(message) + "] ";
        return shown;
    }
    // Every text the download told: its messages, then each run dialog's
    // retry text.
    std::string ToldTexts() const
    {
        std::string told = ShownMessages();
        for (const CString& text : retryTexts)
            told += std::string("{") + text.GetString() + "} ";
        return told;
    }
    // A fresh count of dialogs and texts for the next case.
    // The live session of two loggers over, their readings kept in one run:
    // that run.
    void KeptTwoLoggerRun(DownloadApp& app, const CVekfile*& run)
    {
        CKalvixDoc* doc = app.GetDocument();
        EXPECT_FALSE(doc->IsRealTimeModeActive()) << ShownMessages();
        ASSERT_EQ(doc->GetEntryCount(), 1);
        run = doc->GetVekfile();
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->GetOverlayCount(), 1) << "the second logger shares the run";
    }
    void ForgetWhatWasTold()
    {
        dialogs = 0;
        retryTexts.clear();
        messages.clear();
    }
    // The 21-series logger's runs downloaded from the simulator with those
    // options, every run of the list kept, with nothing told before counted.
    void DownloadKeepingEveryRun(DownloadApp& app, const std::vector<std::string>& simulatorOptions)
    {
        ForgetWhatWasTold();
        otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x7, 0); };
        Download(app, simulatorOptions, 1);
    }
    // The texts of a download whose runs may be refused for their times.
    static CScopedStringTable TimedRunTexts()
    {
        return CScopedStringTable({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Download %d"}, {24459, "~"},
                                   {42936, "The readings of this run could not be given consistent times."}});
    }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<CString> messages;
    std::string m_runtime;
    std::unique_ptr<SimulatorProcess> simulator;
    STrace trace;
    // What the test answers the download's other dialogs (IDCANCEL without).
    std::function<int(QDialog&)> otherDialogs;
    std::vector<CString> headers;
    // Per download dialog: whether it closed by itself once its run was in.
    std::vector<bool> closedItself;
    // What each preview window said as it started.
    std::vector<CString> sampledTexts;
    // Per download dialog and attempt: the failure its retry prompt shows
    // (empty when none shows).
    std::vector<CString> retryTexts;
    // How many times the user presses Retry on a failed download.
    int retriesLeft = 0;
    // Download dialogs (1 the first) that end with the logger's error.
    std::map<int, int> failRuns;
    // Starts the download in place of the command.
    std::function<void(DownloadApp&)> startInstead;
    // Run while a download dialog is open.
    std::function<void(DownloadApp&)> duringDownload;
    int dialogs = 0;
    // The times the logger was not ready before the download dialog.
    int notReadyPrompts = 0;
    CString statusText;
    int shownPercent = 0;
    int lastError = 0;
};

// KalvixComms writing a thermocouple type table to the logger (started
// unattended, each block of the table answered late) holds the logger's
// port: Logger > Download Logger meanwhile is refused, its message naming
// KalvixComms as the holder, and nothing the program sends reaches the
// logger; once KalvixComms has ended, the download goes through.
TEST_F(DownloadCommand, APortKalvixCommsHoldsIsRefusedNamingIt)
{
    const std::string log = folder.Path("logger.log");
    const std::string tools = folder.Path("comms");
    std::filesystem::create_directories(tools);
    {
        // Table 17's header (number, version 1, no date, its length, not
        // marked empty) and its body.
        std::string table(600, '\x5A');
        for (const auto& [at, value] : {std::pair<int, std::uint32_t>{0, 17}, {4, 1}, {8, 0}, {12, 600}, {16, 0}})
            for (int b = 0; b < 4; ++b)
                table[static_cast<size_t>(at + b)] = static_cast<char>(value >> (8 * b));
        std::ofstream(tools + "/CalTable017.bin", std::ios::binary) << table;
    }
    QProcess comms;
    std::string holder;
    std::size_t receivedWhileHeld = 0;
    std::vector<std::string> toldWhileHeld;
    const auto logged = [&log] {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const auto tableBlocksSent = [&logged] {
        const std::vector<std::string> lines = logged();
        return std::count(lines.begin(), lines.end(), "CALI");
    };
    startInstead = [&](DownloadApp& running) {
        // The logger unreached, the user is shown the program's prompt to
        // make it ready, and cancels it.
        auto retrying = std::exchange(running.GetDocument()->m_loggerNotReadyPrompt, nullptr);
        running.GetDocument()->m_loggerNotReadyPrompt = [](bool forReset, CCommsManager* manager) {
            CReadyToResetOrDownloadDlg prompt(nullptr, forReset ? 1 : 0, manager);
            return static_cast<int>(prompt.DoModal());
        };
        otherDialogs = [&](QDialog& shown) {
            if (const auto* ready = dynamic_cast<CReadyToResetOrDownloadDlg*>(&shown)) {
                shown.show();
                toldWhileHeld.emplace_back(ready->GetLineText(IDC_READY_PORT_ADVICE).GetString());
            }
            return IDCANCEL;
        };
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(tools));
        comms.setProcessEnvironment(env);
        comms.setWorkingDirectory(QString::fromStdString(tools));
        comms.start(QString(KALVIX_PROGRAM_DIR) + "/KalvixComms",
                    {"--tool=3413", "Auto2", QString::fromStdString("--port=" + simulator->SlavePath())});
        ASSERT_TRUE(comms.waitForStarted(10000));
        // Once the table's first block is on its way the port is KalvixComms'.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && tableBlocksSent() == 0)
            QThread::msleep(20);
        holder = SerialPortHolder(simulator->SlavePath());
        ASSERT_EQ(holder, "KalvixComms (process " + std::to_string(comms.processId()) + ")");
        const std::size_t before = logged().size();
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        for (const CString& message : messages)
            toldWhileHeld.emplace_back(message.GetString());
        for (const CString& text : retryTexts)
            toldWhileHeld.emplace_back(text.GetString());
        // What reached the logger meanwhile is KalvixComms' table alone.
        const std::vector<std::string> lines = logged();
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i] != "CALI")
                ++receivedWhileHeld;
        ASSERT_TRUE(comms.waitForFinished(60000));
        EXPECT_EQ(SerialPortHolder(simulator->SlavePath()), "");
        ForgetWhatWasTold();
        headers.clear();
        otherDialogs = nullptr;
        // The user makes the logger ready as often as the test's prompt allows.
        running.GetDocument()->m_loggerNotReadyPrompt = retrying;
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--late", "CALI=1500", "--log", log}, 1);
    ASSERT_FALSE(holder.empty()) << comms.readAll().toStdString();
    const std::string named = "is in use by " + holder + ".";
    bool told = false;
    for (const std::string& text : toldWhileHeld)
        told = told || text.find(named) != std::string::npos;
    EXPECT_TRUE(told) << ::testing::PrintToString(toldWhileHeld);
    EXPECT_EQ(receivedWhileHeld, 0u) << "the program reached a logger KalvixComms held";
    // KalvixComms gone, the download reads the logger's runs.
    EXPECT_FALSE(headers.empty()) << ToldTexts() << " KalvixComms ended with " << comms.exitCode() << ": "
                                  << comms.readAll().toStdString();
    app.ExitInstance();
}

TEST_F(DownloadCommand, A21SeriesRunComesWithItsExtrasAndCorrections)
{
    // A type 25 logger with its certificate, debug log and event marks.
    std::string certificate(1660, '\0');
    certificate.replace(0, 4, Le32(17));
    certificate.replace(4, 4, Le32(2));
    certificate.replace(12, 4, Le32(1660));
    certificate[22] = 1;
    certificate.replace(1656, 4, Le32(4242));
    const std::string certificatePath = WriteFile("certificate.bin", certificate);
    const std::string logPath = WriteFile("debug.bin", std::string(20, '\0') + "boot ok\r\n");
    // The option applies the certificate's corrections unless the user's
    // customisation hides the logger's corrections; the certificate is kept
    // with the run either way.
    for (const bool correctionsShown : {true, false}) {
        SCOPED_TRACE(correctionsShown ? "corrections shown" : "corrections hidden");
        // A reflow installation lets the user hide the logger's corrections.
        if (!correctionsShown)
            std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << kProductReflow
                                                           << "\nStartupMode=0\n";
        dialogs = 0;
        DownloadApp app(folder.Folder());
        Download(app,
                 {"--persona", "vek21-16", "--logger-type", "25", "--runs", "1", "--record", "17=" + certificatePath,
                  "--record", "23=" + logPath, "--record", "990=" + logPath},
                 1, [&](CGlobalOptions& options) {
                     options.SetAutoApplyLoggerCorrectionWhenDownloading(1);
                     app.GetCustomizeableFeatures()->SetFeatureShown(2422, correctionsShown ? 1 : 0);
                 });
        CKalvixDoc* doc = app.GetDocument();
        EXPECT_EQ(dialogs, 1);
        ASSERT_EQ(doc->GetEntryCount(), 1);
        CVekfile* run = doc->GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetLoggerType(), 25);
        EXPECT_EQ(shownPercent, 100);
        EXPECT_TRUE(statusText.IsEmpty()) << static_cast<const char*>(statusText);
        ASSERT_NE(run->GetCalCertInfo(0), nullptr);
        EXPECT_EQ(run->GetCalCertInfo(0)->m_nSerialNumber, 4242);
        EXPECT_FALSE(run->GetDebugLogBytes().m_bytes.empty());
        EXPECT_EQ(run->GetConfigBytes().m_bytes.size(), 244u);
        EXPECT_EQ(run->GetProbeCalibrationOffsets() != nullptr, correctionsShown);
        if (correctionsShown) {
            CVekfile* reopened = SaveAndReopen(app, "vek21 run.vek");
            ExpectResultsOfTheTrace(doc, reopened);
            ASSERT_NE(reopened->GetCalCertInfo(0), nullptr);
            EXPECT_EQ(reopened->GetConfigBytes().m_bytes.size(), 244u);
        }
        app.ExitInstance();
    }
}

// Logger > Download of an eight-probe 21-series logger: every probe gets
// its own channel's readings, not the first probe all of them.
TEST_F(DownloadCommand, EachProbeOfAnEightProbe21SeriesLoggerGetsItsChannelsReadings)
{
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--probes", "8", "--runs", "1"}, 1);
    CVekfile* run = app.GetDocument()->GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetProbeCount(), 8);
    ASSERT_EQ(trace.channels.size(), 8u);
    const int samples = run->GetProbeResult(0)->GetSampleCount();
    EXPECT_GT(samples, 1);
    for (int p = 1; p < run->GetProbeCount(); ++p)
        EXPECT_EQ(run->GetProbeResult(p)->GetSampleCount(), samples) << "probe " << p + 1;
    ExpectResultsOfTheTrace(app.GetDocument(), run);
    app.ExitInstance();
}

// The texts of a download that judges a run's trigger.
CStringTable::Texts TriggerTexts()
{
    return {{149, "Untitled"},
            {24459, "~"},
            {5627, "The logger did not trigger: the run holds its pre-trigger readings only."},
            {2699, "The logger did not trigger."}};
}

// The texts of a download of several stored runs, each named "Run n of m".
CStringTable::Texts RunOfRunsTexts()
{
    return {{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Download %d"}, {24459, "~"}};
}

// A logger whose last run was set up and never triggered: the download
// dialog says so once, whole, in its retry panel (the protocol's code and the
// communications layer's code after it are one condition), and no run is
// made of it. Every 21-series persona.
TEST_F(DownloadCommand, ARunThatNeverTriggeredIsSaidOnceWhole)
{
    const CScopedStringTable names(TriggerTexts());
    for (const char* persona : {"vek21-23", "vek21-16"}) {
        SCOPED_TRACE(persona);
        DownloadApp app(folder.Folder());
        retryTexts.clear();
        // The texts the dialog shows, and whether each is shown whole.
        std::vector<std::pair<std::string, bool>> said;
        duringDownload = [&said](DownloadApp&) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<CDownloadLoggerProgressDlg*>(top))
                    for (const QLabel* label : dialog->findChildren<QLabel*>())
                        if (label->isVisibleTo(dialog) && label->text().contains("did not trigger"))
                            said.emplace_back(label->text().toStdString(),
                                              label->width() >= label->fontMetrics().horizontalAdvance(label->text()) ||
                                                  label->wordWrap());
        };
        Download(app, {"--persona", persona, "--runs", "1", "--untriggered", "0"}, 1);
        duringDownload = nullptr;
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_EQ(said[0].first, "The logger did not trigger.");
        EXPECT_TRUE(said[0].second) << "cut off";
        EXPECT_EQ(retryTexts, std::vector<CString>{CString("The logger did not trigger.")});
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), 0);
        app.ExitInstance();
    }
}

// A recorded run's trigger as its header tells it, on every 21-series
// persona: the trigger came with the first sample, or after some readings
// logged while the run waited for it, or never. Only a run whose trigger
// never came is said not to have triggered (and is kept, flagged so, with
// the readings it holds); every run's readings come down whole, each at its
// time (four probes at 1 s, probe p's reading i the run's value 4i + p),
// with "LogPreTriggerData" on.
TEST_F(DownloadCommand, OnlyARunWhoseTriggerNeverCameIsSaidNotToHaveTriggered)
{
    const CScopedStringTable names(TriggerTexts());
    struct SCase
    {
        const char* name;
        const char* preTrigger;  // the readings logged before the trigger came
        bool notTriggered;
    };
    const SCase cases[] = {
        {"the trigger with the first sample", nullptr, false},
        {"the trigger at the first sample, said so", "0", false},
        {"the trigger mid-run", "200", false},
        {"the trigger never came", "600", true},
    };
    for (const char* persona : {"vek21-16", "vek21-23"})
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(persona) + ", " + c.name);
            DownloadApp app(folder.Folder());
            ForgetWhatWasTold();
            // What the download dialog says of the trigger while it reads.
            std::set<std::string> said;
            QTimer look;
            look.setInterval(5);
            QObject::connect(&look, &QTimer::timeout, [&said] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = dynamic_cast<CDownloadLoggerProgressDlg*>(top))
                        for (const QLabel* label : dialog->findChildren<QLabel*>())
                            if (label->isVisibleTo(dialog) && label->text().contains("did not trigger"))
                                said.insert(label->text().toStdString());
            });
            look.start();
            std::vector<std::string> options = {"--persona",     persona, "--runs", "1", "--probes", "4",
                                                "--run-periods", "0=10,10,10,10"};
            if (c.preTrigger != nullptr)
                options.insert(options.end(), {"--run-trigger", std::string("0=") + c.preTrigger});
            // The readings logged before the trigger are wanted too.
            Download(app, options, 1, [](CGlobalOptions& global) { global.SetLogPreTriggerData(1); });
            look.stop();
            CVekfile* run = app.GetDocument()->GetVekfile();
            ASSERT_NE(run, nullptr) << ToldTexts();
            // The download's warning that the logger did not trigger.
            EXPECT_EQ(lastError == 1000, c.notTriggered) << lastError;
            if (!c.notTriggered) {
                EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
            }
            // The finished dialog still says it, for the user to read at
            // leisure: what the logger said at the run's end comes after.
            EXPECT_EQ(std::string(statusText.GetString()).find("did not trigger") != std::string::npos,
                      c.notTriggered)
                << statusText;
            EXPECT_EQ(run->IsRunFlagSet(3), c.notTriggered) << "flagged as not triggered";
            ASSERT_EQ(run->GetProbeCount(), 4);
            for (int p = 0; p < 4; ++p) {
                const CProbeResult* probe = run->GetProbeResult(p);
                ASSERT_EQ(probe->GetSampleCount(), 150) << "probe " << p + 1;
                CMilliseconds first;
                ASSERT_TRUE(probe->GetSampleTime(0, first));
                for (int i = 0; i < probe->GetSampleCount(); ++i) {
                    const double expected = (loggersim::Vek21EventLogger::ValueCode(0, 4L * i + p) - 2000) / 10.0;
                    ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), expected, 1e-6) << "probe " << p + 1 << " " << i;
                    CMilliseconds time;
                    ASSERT_TRUE(probe->GetSampleTime(static_cast<unsigned>(i), time));
                    ASSERT_EQ(time.GetMilliseconds() - first.GetMilliseconds(), 1000LL * i) << "probe " << p + 1;
                }
            }
            app.ExitInstance();
        }
}

// A type-16 logger keeps its calibration certificate and debug log: both
// come with the downloaded run, and the dialog warns of nothing missing.
TEST_F(DownloadCommand, AType16LoggersCertificateAndDebugLogComeWithItsRunUnwarned)
{
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--runs", "1"}, 1);
    CVekfile* run = app.GetDocument()->GetVekfile();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(std::string(statusText.GetString()).find("could not be read"), std::string::npos) << statusText;
    ASSERT_NE(run->GetCalCertInfo(0), nullptr);
    EXPECT_EQ(run->GetCalCertInfo(0)->m_nSerialNumber, 123456);
    EXPECT_FALSE(run->GetDebugLogBytes().m_bytes.empty());
    app.ExitInstance();
}

// The download road's set-up built from an oven, a recipe, a product and an
// analysis-parameters file, each chosen on the selection page and each
// previewed as it is chosen.
TEST_F(DownloadCommand, ASetUpChosenFromOvenRecipeProductAndAnalysisFilesGoesWithTheDownloadedRun)
{
    const std::string ovens = folder.Path("ovens");
    const std::string recipes = folder.Path("recipes");
    const std::string products = folder.Path("products");
    for (const std::string& sub : {ovens, recipes, products})
        std::filesystem::create_directories(sub);
    COven oven;
    oven.SetManufacturer("Line 7");
    ASSERT_TRUE(SaveOven(&oven, (ovens + "/line7.ovn").c_str()));
    CRecipe recipe;
    recipe.SetName("Lead-free");
    recipe.GetOvenSettings().SetZoneCount(2);
    auto* peak = new CMaximumMinimumAnalysisParameters;
    peak->SetName("peak");
    recipe.AddAnalysisParameters(peak);
    ASSERT_TRUE(SaveRecipe(&recipe, (recipes + "/leadfree.rcx").c_str()));
    CAnalysisParametersFile parameters;
    auto* linePeak = new CMaximumMinimumAnalysisParameters;
    linePeak->SetName("line 7 peak");
    parameters.m_aParameters.push_back(linePeak);
    ASSERT_EQ(SaveStoredObject(&parameters, (recipes + "/line7.apf").c_str(), ".apf", "AnalysisParametersFile"), 1);
    CProduct product;
    product.SetProductName("Board A");
    ASSERT_TRUE(SaveProduct(&product, (products + "/boardA.prd").c_str()));
    int pages = 0;
    CKalvixDoc* document = nullptr;
    otherDialogs = [&pages, &document](QDialog& shown) {
        auto* page = dynamic_cast<CSpecifyOvenProductRecipeDlg*>(&shown);
        if (page == nullptr)
            return IDCANCEL;
        ++pages;
        // The page starts from the document's default recipe and product.
        EXPECT_NE(document, nullptr);
        if (document != nullptr) {
            const std::unique_ptr<CRecipe> recipe(document->CreateDefaultRecipe());
            const std::unique_ptr<CProduct> product(document->CreateDefaultProduct());
            EXPECT_EQ(typeid(*page->GetProcessFile()->GetRecipe()), typeid(*recipe));
            EXPECT_EQ(typeid(*page->GetProcessFile()->GetProduct()), typeid(*product));
        }
        page->EnsureInitialised();
        page->FillFileLists();
        const auto choose = [](QListWidget* list, const char* name) {
            for (int row = 1; row < list->count(); ++row)
                if (list->item(row)->text().contains(QString::fromLatin1(name))) {
                    list->setCurrentRow(row);
                    return true;
                }
            return false;
        };
        // Each list previews what it chose: the oven's zones, the recipe's
        // summary, the product's probe map.
        EXPECT_TRUE(choose(page->GetOvenList(), "line7"));
        EXPECT_NE(page->GetOvenPreview(), nullptr);
        EXPECT_TRUE(choose(page->GetRecipeList(), "leadfree"));
        EXPECT_FALSE(page->GetRecipeGrid()->isHidden());
        EXPECT_GT(page->GetRecipeGrid()->GetRowCount(), 0u);
        EXPECT_TRUE(choose(page->GetProductList(), "boardA"));
        EXPECT_EQ(page->GetProductPreviewMode(), CSpecifyOvenProductRecipeDlg::kPreviewProbeMap);
        // The analysis-parameters list is offered with alarms by zone and
        // the export on; its file is read when the page is committed.
        EXPECT_FALSE(page->GetAnalysisParametersList()->isHidden());
        EXPECT_TRUE(choose(page->GetAnalysisParametersList(), "line7"));
        page->OnOK();
        return page->GetEndCode();
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", "1"}, 1,
             [&ovens, &recipes, &products, &document, &app](CGlobalOptions& options) {
                 document = app.GetDocument();
                 options.SetUseProcessFile(0);
                 options.SetSpecifyOvenProductAndRecipeWhenDownloading(1);
                 options.SetEnableAlarmsByZone(1);
                 options.SetBrenholdExport(1);
                 options.SetOvenDir(ovens.c_str());
                 options.SetRecipeDir(recipes.c_str());
                 options.SetProductDir(products.c_str());
             });
    EXPECT_EQ(pages, 1);
    CVekfile* run = app.GetDocument()->GetVekfile();
    ASSERT_NE(run, nullptr);
    const CProcessFile* file = run->GetProcessFile();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->GetOven(), nullptr);
    EXPECT_EQ(std::string(file->GetOven()->GetManufacturer().GetString()), "Line 7");
    ASSERT_NE(file->GetProduct(), nullptr);
    EXPECT_EQ(std::string(file->GetProduct()->GetProductName().GetString()), "Board A");
    ASSERT_NE(file->GetRecipe(), nullptr);
    EXPECT_EQ(std::string(file->GetRecipe()->GetName().GetString()), "Lead-free");
    const CAnalysisParameters* applied =
        file->GetRecipe()->FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, 0);
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(std::string(applied->GetName().GetString()), "line 7 peak");
    app.ExitInstance();
}

TEST_F(DownloadCommand, ACmRunGetsTheProbesOfItsHeaderWithEachChannelsReadings)
{
    // The CM persona: a type-8 logger with six channels, all enabled, each
    // recording three readings; reading k of channel i is 25 + i + k / 10 °C.
    constexpr int kChannels = 6;
    constexpr int kReadingsPerChannel = 3;
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "cm"}, 0);
    CKalvixDoc* doc = app.GetDocument();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(doc->GetEntryCount(), 1);
    CVekfile* run = doc->GetVekfile();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetLoggerType(), 8);
    EXPECT_EQ(shownPercent, 100);
    EXPECT_EQ(lastError, 0);
    // The run starts when the logger's details record says (2024-03-15
    // 09:07), not when its first reading came in; the rising trigger then
    // moves it back to where the first probe crossed the level (1 s).
    const auto secondsFromRecordedStart = [](CVekfile* file) {
        return (static_cast<DATE>(file->GetStartDateTime()) - static_cast<DATE>(COleDateTime(2024, 3, 15, 9, 7, 0))) *
               86400.0;
    };
    EXPECT_NEAR(secondsFromRecordedStart(run), -1.0, 0.5);
    // One probe a channel of the download header, before and after saving.
    const auto enabledProbes = [](CVekfile* file) {
        int enabled = 0;
        for (int p = 0; p < file->GetProbeCount(); ++p)
            if (CProbeResult* probe = file->GetProbeResult(p); probe != nullptr && probe->IsEnabled() &&
                                                                probe->GetMeasurementType() == 0)
                ++enabled;
        return enabled;
    };
    EXPECT_EQ(enabledProbes(run), kChannels);
    // The graph shows the three readings of each channel: its zooms are
    // the recalculated run's, not those of the empty run its tab first
    // showed. The default set-up starts the oven where the probes reach the
    // logger's trigger level, which the first readings (at 1 s) do: they
    // are the run's origin.
    const COvenStart& ovenStart = run->GetRecipe()->GetOvenStart();
    EXPECT_EQ(ovenStart.GetStartMode(), 0);
    EXPECT_EQ(ovenStart.GetStartType(), 3);
    CGraphView* view = app.GetMainFrame()->GetGraphView();
    ASSERT_NE(view, nullptr);
    const SGraphZooms* zooms = view->GetCurrentZoomEntry();
    ASSERT_NE(zooms, nullptr);
    EXPECT_EQ(zooms->full.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(zooms->full.GetEndTime().GetMilliseconds(), 2000);
    EXPECT_NEAR(zooms->full.GetLowValue(), 25.0, 1e-9);
    EXPECT_NEAR(zooms->full.GetHighValue(), 30.2, 1e-9);
    EXPECT_EQ(zooms->current.kind, 0);
    EXPECT_EQ(zooms->current.zoom.GetEndTime().GetMilliseconds(), 2000);
    // The logger delivered the simulator's stream, channel by channel.
    ASSERT_EQ(trace.channels.size(), static_cast<size_t>(kChannels));
    for (int i = 0; i < kChannels; ++i) {
        const std::vector<double>& readings = trace.channels[i];
        ASSERT_EQ(readings.size(), static_cast<size_t>(kReadingsPerChannel)) << i;
        for (int k = 0; k < kReadingsPerChannel; ++k)
            EXPECT_NEAR(readings[static_cast<size_t>(k)], 25.0 + i + k / 10.0, 1e-9) << i << " " << k;
    }
    CVekfile* reopened = SaveAndReopen(app, "cm run.vek");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetLoggerType(), 8);
    EXPECT_NEAR(secondsFromRecordedStart(reopened), -1.0, 0.5);
    EXPECT_EQ(enabledProbes(reopened), kChannels);
    ExpectResultsOfTheTrace(doc, reopened);
    app.ExitInstance();
}


// Several runs stored in the logger: previews are sampled, the user keeps
// all of them, and each run comes into a run file of its own, its dialog
// naming the run of runs.
TEST_F(DownloadCommand, SeveralStoredRunsComeEachIntoARunFileOfItsOwn)
{
    CScopedStringTable texts(RunOfRunsTexts());
    DownloadApp app(folder.Folder());
    int previews = 0;
    int previewed = 0;
    otherDialogs = [&](QDialog& shown) { return KeepRuns(shown, 0x7, 0, &previews, &previewed); };
    // The simulator's runs hold pre-trigger readings only.
    Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", "3"}, 1,
             [](CGlobalOptions& options) { options.SetLogPreTriggerData(1); });
    CKalvixDoc* doc = app.GetDocument();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(previewed, 3);
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(headers, (std::vector<CString>{"Run 1 of 3", "Run 2 of 3", "Run 3 of 3"}));
    ASSERT_EQ(doc->GetEntryCount(), 3);
    std::set<CVekfile*> distinct;
    for (int e = 0; e < 3; ++e) {
        CVekfile* run = doc->GetEntryRun(e);
        ASSERT_NE(run, nullptr) << e;
        distinct.insert(run);
        EXPECT_EQ(run->GetLoggerType(), 25) << e;
        ASSERT_GT(run->GetProbeCount(), 0) << e;
        int samples = 0;
        for (int p = 0; p < run->GetProbeCount(); ++p)
            if (const CProbeResult* probe = run->GetProbeResult(p))
                samples += probe->GetSampleCount();
        EXPECT_GT(samples, 0) << e;
        EXPECT_TRUE(doc->IsEntryModified(e)) << "left for the user to save";
    }
    EXPECT_EQ(distinct.size(), 3u);
    app.ExitInstance();
}


// A run open beside a download of several runs, with and without a process
// file chosen: the user clicks the open run's tab while each run is read.
// The download's runs stay the current one as they are read and finished:
// each is filled and marked changed, the open run is left as it was, and
// the last run read is the one shown; File > Close and Close All chosen
// meanwhile close nothing. Each downloaded run closed with
// File > Close asks to be saved; the open run still draws, saves and opens
// again.
TEST_F(DownloadCommand, AClickOnAnotherRunsTabDuringADownloadLeavesEachRunItsOwn)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Run %d"}, {33407, ".pro"},
                              {24459, "~"}});
    const std::string processes = folder.Path("processes");
    std::filesystem::create_directories(processes);
    ASSERT_TRUE(WriteProcessFileOfMaker(processes, "line"));
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a process file chosen" : "the process file question cancelled");
        const std::string opened = WriteRunFile(folder.Path("Opened.vek"), 3, 50);
        otherDialogs = [&](QDialog& shown) {
            auto* chooser = dynamic_cast<CProcessSelectDlg*>(&shown);
            if (chooser == nullptr || !chosen)
                return static_cast<int>(IDCANCEL);
            chooser->EnsureInitialised();
            chooser->GetList()->setCurrentRow(0);
            return static_cast<int>(IDOK);
        };
        int clicks = 0;
        int closedMeanwhile = 0;
        duringDownload = [&clicks, &closedMeanwhile](DownloadApp& running) {
            // File > Close and Close All, chosen meanwhile, close nothing.
            CKalvixDoc* doc = running.GetDocument();
            const int entries = doc->GetEntryCount();
            for (UINT id : {ID_FILE_CLOSE, ID_CLOSE_RUN, ID_CLOSE_ALL_RUNS}) {
                CCommandRouter::Instance().UpdateActions();
                if (QAction* action = CCommandRouter::Instance().Action(id))
                    action->trigger();
            }
            closedMeanwhile += entries - doc->GetEntryCount();
            CMainFrame* frame = running.GetMainFrame();
            CVantrelTabControl* strip = frame != nullptr ? frame->GetRunTabStrip() : nullptr;
            if (strip == nullptr)
                return;
            // As a click on the opened run's tab does.
            strip->SelectTab(0);
            frame->OnRunTabClicked(false, QPoint());
            ++clicks;
        };
        startInstead = [&opened](DownloadApp& running) {
            CKalvixDoc* doc = running.GetDocument();
            ASSERT_EQ(doc->OpenVekfile(opened.c_str()), 1);
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        };
        DownloadApp app(folder.Folder());
        dialogs = 0;
        Download(app, {"--persona", "vek21-16"}, 1, [&](CGlobalOptions& options) {
            options.SetProcessDir(processes.c_str());
            options.SetUseProcessFile(0);
            options.SetSpecifyOvenProductAndRecipeWhenDownloading(0);
        });
        CKalvixDoc* doc = app.GetDocument();
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_GE(dialogs, 2) << "several runs read";
        EXPECT_EQ(clicks, dialogs);
        EXPECT_EQ(closedMeanwhile, 0) << "a run was closed while the logger was read";
        ASSERT_EQ(doc->GetEntryCount(), 1 + dialogs);
        // The opened run: as it was.
        CVekfile* kept = doc->GetEntryRun(0);
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(doc->IsEntryModified(0)) << "the download's changes went to the opened run";
        EXPECT_EQ(kept->GetProbeCount(), 3);
        EXPECT_EQ(kept->GetProbeResult(0)->GetSampleCount(), 50);
        // Each downloaded run: filled, its own changes marked.
        for (int e = 1; e < doc->GetEntryCount(); ++e) {
            CVekfile* run = doc->GetEntryRun(e);
            ASSERT_NE(run, nullptr) << e;
            ASSERT_GT(run->GetProbeCount(), 0) << e;
            EXPECT_GT(run->GetProbeResult(0)->GetSampleCount(), 0) << e;
            EXPECT_TRUE(doc->IsEntryModified(e)) << "downloaded run " << e << " was not marked";
            const CProcessFile* file = run->GetProcessFile();
            ASSERT_NE(file, nullptr);
            ASSERT_NE(file->GetOven(), nullptr);
            EXPECT_EQ(std::string(file->GetOven()->GetManufacturer().GetString()) == "Maker line", chosen) << e;
        }
        // The last run read is current and its tab is the one shown.
        EXPECT_EQ(doc->GetCurrentIndex(), doc->GetEntryCount() - 1);
        EXPECT_EQ(frame->GetRunTabStrip()->GetSelected(), doc->GetCurrentIndex());
        // Each downloaded run closed from the menu, unsaved: asked each time.
        const size_t before = messages.size();
        while (doc->GetEntryCount() > 1) {
            const int count = doc->GetEntryCount();
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_FILE_CLOSE)->trigger();
            ASSERT_EQ(doc->GetEntryCount(), count - 1) << "File > Close closed nothing";
        }
        EXPECT_EQ(messages.size() - before, static_cast<size_t>(dialogs)) << "one save question a downloaded run";
        // The opened run left: current, drawn, saved and opened again.
        EXPECT_EQ(doc->GetCurrentIndex(), 0);
        EXPECT_EQ(doc->GetVekfile(), kept);
        EXPECT_EQ(frame->GetRunTabStrip()->GetSelected(), 0);
        frame->GetGraphView()->repaint();
        CVekfile* reopened = SaveAndReopen(app, chosen ? "Kept chosen.vek" : "Kept.vek");
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetProbeCount(), 3);
        EXPECT_EQ(reopened->GetProbeResult(0)->GetSampleCount(), 50);
        app.ExitInstance();
        startInstead = nullptr;
        duringDownload = nullptr;
        otherDialogs = nullptr;
    }
}

// The settings a long furnace survey session leaves (temperatures in °F,
// the correction question after every download, a minimum survey time of
// 1000 s, stabilised by temperature) or none of them; a run open, Logger >
// Download Logger with the process file question cancelled. After the
// download the user clicks the first downloaded run's tab and closes it
// with File > Close: that run goes, asked about once, the others stay with
// their tabs, the tab shown is the current run's; then each run left
// closes the same way, and the run opened first still saves and reopens.
TEST_F(DownloadCommand, ADownloadedRunWithoutAProcessFileClosesAfterItsTabWasClicked)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Run %d"}, {33407, ".pro"},
                              {24459, "~"}, {1001, "Save %s?"}});
    struct SCase
    {
        const char* name;
        int family;
        bool sessionSettings;
    };
    const SCase cases[] = {{"an oven installation, fresh settings", kProductOven, false},
                           {"a furnace installation after a survey session", kProductFurnace, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.Path("Installation.ini"), std::ios::trunc)
            << "[INSTALLATION]\nProductFamily=" << c.family << "\nStartupMode=0\n";
        const std::string opened = WriteRunFile(folder.Path("Opened.vek"), 3, 50);
        int corrections = 0;
        otherDialogs = [&corrections](QDialog& shown) {
            // Asked for its corrections: none chosen, OK.
            if (dynamic_cast<CApplyCorrectionFactorsDlg*>(&shown) != nullptr) {
                ++corrections;
                return static_cast<int>(IDOK);
            }
            return static_cast<int>(IDCANCEL);
        };
        startInstead = [&opened](DownloadApp& running) {
            ASSERT_EQ(running.GetDocument()->OpenVekfile(opened.c_str()), 1);
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        };
        DownloadApp app(folder.Folder());
        dialogs = 0;
        Download(app, {"--persona", "vek21-16"}, 1, [&](CGlobalOptions& options) {
            options.SetUseProcessFile(0);
            options.SetSpecifyOvenProductAndRecipeWhenDownloading(0);
            if (!c.sessionSettings)
                return;
            options.SetTemperatureUnit(1);
            options.SetPromptForCorrectionFactorsWhenDownloading(1);
            CFurnaceSurveyAnalysisParameters& survey = options.GetFurnaceSurveyParameters();
            survey.SetMinimumSurveyTime(CMilliseconds(1000000));
            survey.m_nStabiliseByTime = 0;
        });
        startInstead = nullptr;
        otherDialogs = nullptr;
        CKalvixDoc* doc = app.GetDocument();
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_GE(dialogs, 2) << "several runs read";
        ASSERT_EQ(doc->GetEntryCount(), 1 + dialogs);
        if (c.sessionSettings) {
            EXPECT_EQ(corrections, dialogs) << "each downloaded run asked for its corrections";
        }
        CVantrelTabControl* strip = frame->GetRunTabStrip();
        ASSERT_NE(strip, nullptr);
        const auto tabsAreTheRuns = [&] {
            ASSERT_EQ(strip->count(), doc->GetEntryCount());
            EXPECT_EQ(strip->GetSelected(), doc->GetCurrentIndex());
        };
        // The first downloaded run's tab clicked, then File > Close.
        CVekfile* kept = doc->GetEntryRun(0);
        std::vector<CVekfile*> others;
        for (int e = 2; e < doc->GetEntryCount(); ++e)
            others.push_back(doc->GetEntryRun(e));
        strip->SelectTab(1);
        frame->OnRunTabClicked(false, QPoint());
        ASSERT_EQ(doc->GetCurrentIndex(), 1);
        const CString first = doc->GetVekfile()->GetFilename();
        const size_t before = messages.size();
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_FILE_CLOSE)->trigger();
        ASSERT_EQ(doc->GetEntryCount(), dialogs) << "File > Close closed nothing";
        ASSERT_EQ(messages.size(), before + 1) << "the run closed was not asked about";
        EXPECT_NE(messages.back().Find(first), -1) << messages.back().GetString();
        EXPECT_EQ(doc->GetEntryRun(0), kept);
        for (size_t o = 0; o < others.size(); ++o)
            EXPECT_EQ(doc->GetEntryRun(static_cast<int>(o) + 1), others[o]) << "another run went with it";
        tabsAreTheRuns();
        frame->GetGraphView()->repaint();
        QApplication::processEvents();
        // The others, each clicked and closed, each asked about.
        while (doc->GetEntryCount() > 1) {
            const int count = doc->GetEntryCount();
            strip->SelectTab(1);
            frame->OnRunTabClicked(false, QPoint());
            ASSERT_EQ(doc->GetCurrentIndex(), 1);
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_FILE_CLOSE)->trigger();
            ASSERT_EQ(doc->GetEntryCount(), count - 1);
            tabsAreTheRuns();
            QApplication::processEvents();
        }
        EXPECT_EQ(messages.size() - before, static_cast<size_t>(dialogs));
        EXPECT_EQ(doc->GetVekfile(), kept);
        frame->GetGraphView()->repaint();
        CVekfile* reopened = SaveAndReopen(app, c.sessionSettings ? "Kept session.vek" : "Kept fresh.vek");
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetProbeResult(0)->GetSampleCount(), 50);
        app.ExitInstance();
    }
}

// While a run's download dialog is up the graph behind it shows that run
// on its own extents: the time axis from its start to about its last
// reading, never the axes of the empty run its tab was opened with.
TEST_F(DownloadCommand, TheRunBeingReadIsShownOnItsOwnExtentsWhileItsDialogIsUp)
{
    CScopedStringTable texts(RunOfRunsTexts());
    struct SCase {
        const char* name;
        std::vector<std::string> simulator;
    };
    const SCase cases[] = {
        {"type 16, three runs", {"--persona", "vek21-16"}},
        {"type 23", {"--persona", "vek21-23", "--runs", "1"}},
        {"a CM logger", {"--persona", "cm"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        struct SSeen {
            long long firstReadingMs = -1;
            long long lastReadingMs = -1;
            double axisStart = 0, axisEnd = 0;
        };
        std::vector<SSeen> seen;
        duringDownload = [&](DownloadApp& running) {
            QApplication::processEvents();
            SSeen now;
            if (const CVekfile* run = running.GetDocument()->GetVekfile())
                for (int p = 0; p < run->GetProbeCount(); ++p)
                    if (const CProbeResult* probe = run->GetProbeResult(p); probe != nullptr && probe->GetSampleCount() > 0) {
                        CMilliseconds first, last;
                        if (probe->GetSampleTime(0, first) &&
                            (now.firstReadingMs < 0 || first.GetMilliseconds() < now.firstReadingMs))
                            now.firstReadingMs = first.GetMilliseconds();
                        if (probe->GetSampleTime(static_cast<unsigned>(probe->GetSampleCount() - 1), last))
                            now.lastReadingMs = std::max(now.lastReadingMs, last.GetMilliseconds());
                    }
            if (CGraph* chart = running.GetMainFrame()->GetGraphView()->GetProfileChart()) {
                now.axisStart = chart->GetAxisScalesMin(atBottom);
                now.axisEnd = chart->GetAxisScalesMax(atBottom);
            }
            seen.push_back(now);
        };
        otherDialogs = [&](QDialog& shown) { return KeepRuns(shown, 0x7, 0); };
        DownloadApp app(folder.Folder());
        Download(app, c.simulator, std::string(c.simulator[1]) == "cm" ? 0 : 1);
        ASSERT_FALSE(seen.empty());
        for (size_t d = 0; d < seen.size(); ++d) {
            SCOPED_TRACE(d);
            ASSERT_GT(seen[d].lastReadingMs, 0) << "the run was read";
            const auto last = static_cast<double>(seen[d].lastReadingMs);
            EXPECT_LE(seen[d].axisStart, static_cast<double>(seen[d].firstReadingMs)) << "from its start";
            EXPECT_GE(seen[d].axisEnd, last) << "the whole run shown";
            EXPECT_LE(seen[d].axisEnd, 1.5 * last + 60000.0) << "on its own extents, not the logger's";
        }
        app.ExitInstance();
        duringDownload = nullptr;
        otherDialogs = nullptr;
        ForgetWhatWasTold();
    }
}

// Only the runs ticked among the previews are downloaded: a cancelled
// chooser, or one left with nothing ticked, downloads none.
TEST_F(DownloadCommand, OnlyTheRunsTickedAmongThePreviewsAreDownloaded)
{
    struct Case
    {
        const char* name;
        int answer;
        unsigned mask;
        std::vector<CString> downloaded;
    };
    const Case cases[] = {
        {"the second ticked", IDOK, 0x2, {"Run 2 of 3"}},
        {"nothing ticked", IDOK, 0x0, {}},
        {"cancelled", IDCANCEL, 0x7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedStringTable texts(RunOfRunsTexts());
        DownloadApp app(folder.Folder());
        headers.clear();
        dialogs = 0;
        otherDialogs = [&](QDialog& shown) {
            const int kept = KeepRuns(shown, c.mask, 0);
            return dynamic_cast<CDownloadMultipleRunsDialog*>(&shown) != nullptr ? c.answer : kept;
        };
        Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", "3"}, 1,
                 [](CGlobalOptions& options) { options.SetLogPreTriggerData(1); });
        EXPECT_EQ(headers, c.downloaded);
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), static_cast<int>(c.downloaded.size()));
        app.ExitInstance();
    }
}

// Runs are chosen by their previews; when not one run could be previewed
// (runs whose trigger never came hold pre-trigger readings only, and those
// are not logged) there is nothing to choose by: no empty chooser, every run
// is downloaded.
TEST_F(DownloadCommand, RunsWithoutPreviewsAreAllDownloadedWithoutAnEmptyChooser)
{
    CScopedStringTable texts(RunOfRunsTexts());
    DownloadApp app(folder.Folder());
    int previews = 0;
    int choosers = 0;
    otherDialogs = [&](QDialog& shown) {
        if (dynamic_cast<CDownloadMultipleRunsDialog*>(&shown) != nullptr)
            ++choosers;
        return KeepRuns(shown, 0x1, 0, &previews);
    };
    Download(app,
             {"--persona", "vek21-16", "--logger-type", "25", "--runs", "3", "--run-trigger", "0=99999", "--run-trigger",
              "1=99999", "--run-trigger", "2=99999"},
             1);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(choosers, 0);
    EXPECT_EQ(headers, (std::vector<CString>{"Run 1 of 3", "Run 2 of 3", "Run 3 of 3"}));
    app.ExitInstance();
}

// The process-file chooser comes once a download, after its first run, while
// the settings leave the process file to the user, listing the process
// folder's process files; the one chosen goes with every run of the
// download. With a fixed process file it never comes.
TEST_F(DownloadCommand, TheProcessFileChooserComesOnceADownloadWithTheProcessFolder)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Download %d"}, {33407, ".pro"},
                              {24459, "~"}});
    const std::string processes = folder.Path("processes");
    std::filesystem::create_directories(processes);
    for (const char* name : {"line", "spare"})
        ASSERT_TRUE(WriteProcessFileOfMaker(processes, name));
    std::ofstream(processes + "/notes.txt") << "not a process file";
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "a fixed process file" : "the user chooses");
        std::vector<std::vector<std::string>> listed;
        otherDialogs = [&](QDialog& shown) {
            auto* chooser = dynamic_cast<CProcessSelectDlg*>(&shown);
            if (chooser == nullptr)
                return KeepRuns(shown, 0x7, 0);
            chooser->EnsureInitialised();
            listed.emplace_back();
            for (int row = 0; row < chooser->GetList()->count(); ++row)
                listed.back().push_back(chooser->GetList()->item(row)->text().toStdString());
            chooser->GetList()->setCurrentRow(0);
            return IDOK;
        };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", "3"}, 1,
                 [&](CGlobalOptions& options) {
                     options.SetProcessDir(processes.c_str());
                     options.SetUseProcessFile(fixed ? 1 : 0);
                     options.SetSpecifyOvenProductAndRecipeWhenDownloading(0);
                 });
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_EQ(doc->GetEntryCount(), 3);
        if (fixed) {
            EXPECT_TRUE(listed.empty());
        } else {
            EXPECT_EQ(listed, std::vector<std::vector<std::string>>(1, {"line", "spare"})) << "once, not once a run";
            for (int e = 0; e < 3; ++e) {
                const CProcessFile* file = doc->GetEntryRun(e)->GetProcessFile();
                ASSERT_NE(file, nullptr);
                ASSERT_NE(file->GetOven(), nullptr);
                EXPECT_EQ(std::string(file->GetOven()->GetManufacturer().GetString()), "Maker line") << "run " << e;
            }
        }
        app.ExitInstance();
    }
}

// Download-plus with no process file and the prefix Line1: each of the two
// runs is read, named with the prefix, the time and a letter, and saved in
// the run-file folder.
TEST_F(DownloadCommand, DownloadPlusSavesEachRunUnderThePrefixWithALetter)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {761, ".vek"}, {24459, "~"}});
    DownloadApp app(folder.Folder());
    const std::string runs = folder.Path("runs");
    std::filesystem::create_directories(runs);
    Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", "2"}, 1,
             [&runs](CGlobalOptions& options) {
                 options.SetLogPreTriggerData(1);
                 options.SetProcessFileSelection(2);
                 options.SetDownloadPlusPrefix("Line1");
                 options.SetVekfileDir(runs.c_str());
             },
             ID_DOWNLOAD_PLUS);
    CKalvixDoc* doc = app.GetDocument();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(headers, (std::vector<CString>{"Run 1 of 2", "Run 2 of 2"}));
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(runs))
        saved.push_back(entry.path().filename().string());
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(saved.size(), 2u);
    // "Line1 yyyy-mm-dd hh-mma.vek" and "...b.vek".
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].rfind("Line1 ", 0), 0u) << saved[i];
        EXPECT_EQ(saved[i].size(), std::string("Line1 2024-03-03 14-05a.vek").size()) << saved[i];
        EXPECT_EQ(saved[i].substr(saved[i].size() - 5), std::string(1, static_cast<char>('a' + i)) + ".vek");
    }
    ASSERT_EQ(doc->GetEntryCount(), 2);
    for (int e = 0; e < 2; ++e) {
        EXPECT_FALSE(doc->IsEntryModified(e)) << e;
        EXPECT_EQ(doc->GetEntryRun(e)->GetFilename(), CString((runs + "/" + saved[static_cast<size_t>(e)]).c_str()));
    }
    app.ExitInstance();
}

// Loggers that keep several runs download every one of them without being
// asked: a run file each, titled from the download counter; every dialog but
// the last closes by itself once its run is in. A run the logger cannot give
// for want of readings or of a trigger is dropped and the next is read; any
// other failure ends the download there.
TEST_F(DownloadCommand, EveryRunOfAMultiRunLoggerInARunFileOfItsOwn)
{
    struct SCase
    {
        const char* loggerType;
        std::map<int, int> failing;   // dialog (1 the first) and its error
        int dialogs;
        std::vector<CString> titles;
    };
    const SCase cases[] = {
        {"10", {}, 3, {"Download 1", "Download 2", "Download 3"}},
        {"24", {}, 3, {"Download 1", "Download 2", "Download 3"}},
        {"10", {{2, 14}}, 3, {"Download 1", "Download 3"}},
        {"10", {{1, 15}}, 3, {"Download 2", "Download 3"}},
        {"10", {{2, 5}}, 2, {"Download 1"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.loggerType << " failing " << c.failing.size());
        CScopedStringTable texts(RunOfRunsTexts());
        dialogs = 0;
        headers.clear();
        closedItself.clear();
        failRuns = c.failing;
        int asked = 0;
        otherDialogs = [&asked](QDialog& shown) {
            if (dynamic_cast<CSampledDownloadProgressDlg*>(&shown) != nullptr ||
                dynamic_cast<CDownloadMultipleRunsDialog*>(&shown) != nullptr)
                ++asked;
            return IDCANCEL;
        };
        DownloadApp app(folder.Folder());
        // The slot-listing type finds its runs in slots 0 to 2.
        Download(app,
                 {"--persona", "vek21-16", "--logger-type", c.loggerType, "--runs", "3", "--run-slot", "0=4001",
                  "--run-slot", "1=4001", "--run-slot", "2=4001"},
                 1, [](CGlobalOptions& options) { options.SetLogPreTriggerData(1); });
        CKalvixDoc* doc = app.GetDocument();
        EXPECT_EQ(asked, 0) << "no preview and no choice of runs";
        EXPECT_EQ(dialogs, c.dialogs);
        ASSERT_EQ(doc->GetEntryCount(), static_cast<int>(c.titles.size()));
        for (int e = 0; e < doc->GetEntryCount(); ++e) {
            ASSERT_NE(doc->GetEntryRun(e), nullptr);
            EXPECT_EQ(doc->GetEntryRun(e)->GetFilename(), c.titles[static_cast<size_t>(e)]) << e;
            EXPECT_GT(doc->GetEntryRun(e)->GetProbeCount(), 0) << e;
        }
        if (c.failing.empty()) {
            EXPECT_EQ(closedItself, (std::vector<bool>{true, true, false}));
        }
        EXPECT_EQ(doc->GetNextDownloadNumber(), c.dialogs + 1);
        EXPECT_FALSE(doc->IsBusy());
        app.ExitInstance();
    }
}

// A logger that lists its runs by slot counts runs, but gives none: when its
// slots went unanswered (the logger stopped answering) the user is told that
// the logger does not answer, not that its slots hold no run; slots that
// answered empty say so. Nothing is downloaded either way.
TEST_F(DownloadCommand, RunSlotsUnansweredAreSaidAsALoggerNotAnswering)
{
    const CScopedStringTable texts(
        {{149, "Untitled"},
         {24459, "~"},
         {196, "The logger did not answer. Check the connection and that the logger is switched on."},
         {42600, "The logger reports %d recorded run(s), but none of its run slots holds a run. Nothing was "
                 "downloaded. Check the logger's connection and download again."}});
    struct SCase
    {
        const char* name;
        std::vector<std::string> logger;  // what the slots answer
        const char* said;
    };
    const SCase cases[] = {
        {"the slots unanswered", {"--silent", "RUNS=1000"}, "The logger did not answer."},
        {"the slots empty", {"--run-slot", "0=0000"}, "none of its run slots holds a run"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetWhatWasTold();
        DownloadApp app(folder.Folder());
        std::vector<std::string> options = {"--persona", "vek21-16", "--logger-type", "24", "--runs", "3"};
        options.insert(options.end(), c.logger.begin(), c.logger.end());
        Download(app, options, 1);
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), 0);
        ASSERT_EQ(messages.size(), 1u) << ShownMessages();
        EXPECT_NE(std::string(messages[0].GetString()).find(c.said), std::string::npos) << ShownMessages();
        app.ExitInstance();
    }
}

// Records each hint the document sends, with the number of its run files
// and whether the wait cursor shows.
class DownloadHintWatcher : public IDocumentView
{
public:
    struct SSeen
    {
        int hint;
        int entries;
        bool waiting;
    };
    const CKalvixDoc* doc = nullptr;
    std::vector<SSeen> seen;
    void OnUpdate(int hint, const CHintFlag*) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        seen.push_back({hint, doc != nullptr ? doc->GetEntryCount() : -1,
                        cursor != nullptr && cursor->shape() == Qt::WaitCursor});
    }
};

// The user merges the three runs of the logger into one: each run read is
// shown recalculated under its provisional title before the next one is
// read, the merge runs under the wait cursor, one run file is left and the
// download counter moved on by one only.
TEST_F(DownloadCommand, CombinedRunsLeaveOneRunFile)
{
    CScopedStringTable texts(RunOfRunsTexts());
    DownloadApp app(folder.Folder());
    otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x7, 1); };
    DownloadHintWatcher watcher;
    Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", "3"}, 1,
             [&](CGlobalOptions& options) {
                 options.SetLogPreTriggerData(1);
                 watcher.doc = app.GetDocument();
                 app.GetDocument()->AddView(&watcher);
             });
    CKalvixDoc* doc = app.GetDocument();
    doc->RemoveView(&watcher);
    EXPECT_EQ(dialogs, 3);
    ASSERT_EQ(doc->GetEntryCount(), 1);
    EXPECT_EQ(doc->GetNextDownloadNumber(), 2);
    ASSERT_NE(doc->GetVekfile(), nullptr);
    EXPECT_GT(doc->GetVekfile()->GetProbeCount(), 0);
    // Each run, once read, is shown recalculated while the next ones are
    // still to come; none of that waits.
    std::vector<int> recalculatedWith;
    for (const auto& s : watcher.seen)
        if (s.hint == kHintRunRecalculated && !s.waiting)
            recalculatedWith.push_back(s.entries);
    for (const int entries : {1, 2, 3})
        EXPECT_TRUE(std::find(recalculatedWith.begin(), recalculatedWith.end(), entries) != recalculatedWith.end())
            << "no run recalculated with " << entries << " run files";
    // The merge (the other run files closed, the merged one shown) waits.
    const auto merged = std::find_if(watcher.seen.begin(), watcher.seen.end(), [](const auto& s) {
        return s.hint == kHintDownloaded && s.entries == 1 && s.waiting;
    });
    EXPECT_TRUE(merged != watcher.seen.end()) << "the merged run is not shown under the wait cursor";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    app.ExitInstance();
}

// The graph left in its 3D display on the run shown before: each run a
// download brings starts on the plain profile graph, one run or several.
TEST_F(DownloadCommand, ADownloadedRunStartsOnTheProfileGraph)
{
    struct Case {
        const char* flow;
        const char* runs;
        int combine;
    };
    for (const Case& c : {Case{"one run", "1", -1}, Case{"three runs apart", "3", 0}, Case{"three runs combined", "3", 1}}) {
        SCOPED_TRACE(c.flow);
        dialogs = 0;
        CScopedStringTable texts(RunOfRunsTexts());
        DownloadApp app(folder.Folder());
        otherDialogs = [this, &c](QDialog& shown) { return c.combine < 0 ? IDCANCEL : KeepRuns(shown, 0x7, c.combine); };
        Download(app, {"--persona", "vek21-16", "--logger-type", "25", "--runs", c.runs}, 1,
                 [&app](CGlobalOptions& options) {
                     options.SetLogPreTriggerData(1);
                     app.GetMainFrame()->SetGraphMode(1);
                     ASSERT_EQ(app.GetMainFrame()->GetGraphMode(), 1);
                 });
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_NE(doc->GetVekfile(), nullptr);
        EXPECT_GT(doc->GetVekfile()->GetProbeCount(), 0);
        EXPECT_EQ(app.GetMainFrame()->GetGraphMode(), 0);
        EXPECT_FALSE(app.GetMainFrame()->GetGraphView()->IsLiveMode());
        app.ExitInstance();
    }
}

// The corrections are offered after a download only where the product
// measures against corrections, with the option on, for what the user's
// customisation shows; a chosen measurement correction file becomes the
// run's, and counts the run into its thermocouples' use where the product
// keeps such totals (a reflow installation only for its survey runs).
TEST_F(DownloadCommand, TheCorrectionOfferFollowsProductAndFeatures)
{
    const std::string correctionPath = folder.Path("offsets.tcf");
    struct SCase
    {
        int family;
        bool loggerShown;
        bool measurementShown;
        int mode;   // -1: not offered
        int uses;   // the correction file's use count afterwards
    };
    // Oven and furnace offer both corrections; reflow lets the user hide
    // either; solar hides the logger correction.
    const SCase cases[] = {
        {kProductOven, true, true, 0, 1},     {kProductFurnace, true, true, 0, 1},
        {kProductReflow, true, false, 2, 0},  {kProductReflow, false, true, 1, 0},
        {kProductReflow, false, false, -1, 0}, {kProductSolar, false, true, 1, 1},
        {kProductKiln, true, true, -1, 0},    {kProductFood, true, true, -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "family " << c.family << " L " << c.loggerShown << " M "
                                          << c.measurementShown);
        {
            CMeasurementCorrection empty;
            ASSERT_TRUE(SaveMeasurementCorrection(&empty, correctionPath.c_str()));
        }
        std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << c.family
                                                       << "\nStartupMode=0\n";
        std::vector<SApplyCorrectionFactorsRequest> offers;
        dialogs = 0;
        lastError = 0;
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "cm"}, 0, [&](CGlobalOptions& options) {
            // The program's own offer dialog is registered with the app; the
            // test answers in its place.
            CCommandRunners::Register<SApplyCorrectionFactorsRequest>([&](SApplyCorrectionFactorsRequest& request) {
                offers.push_back(request);
                request.measurementCorrectionFile = correctionPath.c_str();
                return IDOK;
            });
            options.SetPromptForCorrectionFactorsWhenDownloading(1);
            app.GetCustomizeableFeatures()->SetFeatureShown(2422, c.loggerShown ? 1 : 0);
            app.GetCustomizeableFeatures()->SetFeatureShown(962, c.measurementShown ? 1 : 0);
        });
        CVekfile* run = app.GetDocument()->GetVekfile();
        ASSERT_NE(run, nullptr) << "not-ready prompts " << notReadyPrompts << ", progress dialogs " << dialogs
                                << ", last download error " << lastError
                                << ", messages shown: " << ShownMessages();
        if (c.mode < 0) {
            EXPECT_TRUE(offers.empty());
            EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
        } else {
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0].mode, c.mode);
            EXPECT_FALSE(offers[0].autoApply);
            ASSERT_EQ(offers[0].loggerNames.size(), 1u);
            EXPECT_EQ(offers[0].probeCounts, std::vector<int>{run->GetProbeCount()});
            EXPECT_NE(run->GetProbeCalibrationOffsets(), nullptr);
            EXPECT_TRUE(app.GetDocument()->IsEntryModified(app.GetDocument()->GetCurrentIndex()));
        }
        CMeasurementCorrection counted;
        ASSERT_TRUE(LoadMeasurementCorrection(&counted, correctionPath.c_str(), 0));
        EXPECT_EQ(counted.m_nUseCount, c.uses);
        app.ExitInstance();
    }
}

// Download-plus asks a slot-listing logger for its runs on the first run
// only: runs in slots 1, 2 and 5 give three runs in that order, which the
// next run's call leaves as they are.
TEST_F(DownloadCommand, DownloadPlusListsTheRunSlotsOnItsFirstRun)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {24459, "~"}});
    int count = 0;
    std::vector<unsigned> runSlots;
    std::vector<int> results;
    std::vector<int> nextRuns;
    startInstead = [&](DownloadApp& app) {
        int run = 0;
        results.push_back(app.GetDocument()->DownloadPlusRun(CString(), &run, &count, &runSlots));
        nextRuns.push_back(run);
        // The wizard's next call, with the list of the first.
        runSlots = {1, 2, 5};
        count = 3;
        run = 1;
        results.push_back(app.GetDocument()->DownloadPlusRun(CString(), &run, &count, &runSlots));
        nextRuns.push_back(run);
    };
    DownloadApp app(folder.Folder());
    Download(app,
             {"--persona", "vek21-16", "--logger-type", "24", "--runs", "3", "--run-slot", "0=0001", "--run-slot",
              "1=4001", "--run-slot", "2=4001", "--run-slot", "3=0001", "--run-slot", "4=0001", "--run-slot", "5=4001"},
             1, [](CGlobalOptions& options) { options.SetLogPreTriggerData(1); });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(runSlots, (std::vector<unsigned>{1, 2, 5}));
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(results, (std::vector<int>{1, 1}));
    EXPECT_EQ(nextRuns, (std::vector<int>{1, 2}));
    ASSERT_EQ(app.GetDocument()->GetEntryCount(), 2);
    EXPECT_EQ(app.GetDocument()->GetEntryRun(0)->GetFilename(), CString("Untitled"));
    EXPECT_FALSE(app.GetDocument()->IsBusy());
    app.ExitInstance();
}

// A type-23 logger that counts a recorded run: with the run in its first
// slot the run comes in; when no slot answers as holding one the user is
// told nothing could be downloaded, rather than the command doing nothing.
TEST_F(DownloadCommand, ARunSlotLoggerWithoutAListedRunSaysSo)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {24459, "~"}});
    struct Case {
        const char* name;
        std::vector<std::string> slotOptions;
        int runFiles;
        int downloadDialogs;
        size_t messagesShown;
    };
    const Case cases[] = {
        {"its slot holds the run", {"--run-slot", "0=4001"}, 1, 1, 0},
        {"no slot holds a run", {"--run-slot", "0=0"}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        dialogs = 0;
        messages.clear();
        std::vector<std::string> options = {"--persona", "vek21-23", "--runs", "1"};
        options.insert(options.end(), c.slotOptions.begin(), c.slotOptions.end());
        DownloadApp app(folder.Folder());
        Download(app, options, 1);
        CKalvixDoc* doc = app.GetDocument();
        EXPECT_EQ(doc->GetEntryCount(), c.runFiles) << c.name;
        EXPECT_EQ(dialogs, c.downloadDialogs) << c.name;
        EXPECT_EQ(messages.size(), c.messagesShown) << c.name << ": " << ShownMessages();
        if (c.messagesShown != 0 && !messages.empty()) {
            EXPECT_NE(std::string(messages.front()).find("1 recorded run"), std::string::npos) << ShownMessages();
        }
        EXPECT_FALSE(doc->IsBusy()) << c.name;
        app.ExitInstance();
    }
}

// With the option on, a reflow run's results go into a text file after its
// download: under the name the user chose (its extension the export's own),
// or under the proposed name in the run-file folder when the user cancels
// the choice.
TEST_F(DownloadCommand, ResultsAreExportedAfterTheDownload)
{
    CScopedStringTable texts({{149, "Untitled"}, {392, "Results"}, {24459, "~"}});
    std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << kProductReflow
                                                   << "\nStartupMode=0\n";
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "chosen");
        const std::string runs = folder.Path(cancel ? "cancelled" : "chosen");
        std::filesystem::create_directories(runs);
        int asked = 0;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                ++asked;
                if (cancel)
                    return false;
                paths.push_back((runs + "/mine.csv").c_str());
                return true;
            });
        dialogs = 0;
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "cm"}, 0, [&runs](CGlobalOptions& options) {
            options.SetAutoExportResultsAfterDownload(1);
            options.SetVekfileDir(runs.c_str());
        });
        EXPECT_EQ(asked, 1);
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(runs))
            written.push_back(entry.path().filename().string());
        ASSERT_EQ(written.size(), 1u);
        if (cancel) {
            // "Results yyyy-mm-dd hh-mm.txt"
            EXPECT_EQ(written[0].rfind("Results ", 0), 0u) << written[0];
            EXPECT_EQ(written[0].size(), std::string("Results 2026-12-19 20-15.txt").size()) << written[0];
        } else {
            EXPECT_EQ(written[0], "mine.txt");
        }
        EXPECT_GT(std::filesystem::file_size(runs + "/" + written[0]), 0u);
        // The analysis view shows the results set that went to the file.
        CKalvixDoc* doc = app.GetDocument();
        const int exported = doc->FindCatalogueCategory(1);
        CKalvixView* view = app.GetMainFrame()->GetKalvixView();
        ASSERT_NE(view, nullptr);
        const CAnalysisView* analysis = view->GetAnalysisView();
        ASSERT_NE(analysis, nullptr);
        const CAnalysisViewPage* shown = analysis->GetPage(analysis->GetSelectedRunPage());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetResultsSetIndex(), exported);
        EXPECT_EQ(doc->GetSelectedResultsSet(), exported);
        app.ExitInstance();
    }
}

// The results written after a download never replace a file without the
// user's word: a file of the name written (the chosen name with the
// export's ".txt") is asked about (No keeps it and writes nothing, Yes
// replaces it); a cancelled choice writes beside a file of the proposed
// name, under the next free name.
TEST_F(DownloadCommand, ResultsAfterTheDownloadReplaceNoFileWithoutTheUsersWord)
{
    CScopedStringTable texts({{149, "Untitled"}, {392, "Results"}, {24459, "~"}});
    std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << kProductReflow
                                                   << "\nStartupMode=0\n";
    const std::string kept = "the user's own notes\n";
    struct Case
    {
        const char* what;
        bool cancel;
        int answer;   // to the question about mine.txt
    };
    for (const Case& c : {Case{"No", false, IDNO}, Case{"Yes", false, IDYES}, Case{"cancelled", true, IDNO}}) {
        SCOPED_TRACE(c.what);
        const std::string runs = folder.Path(std::string("replace ") + c.what);
        std::filesystem::create_directories(runs);
        std::ofstream(runs + "/mine.txt", std::ios::binary) << kept;
        // The proposed names of this minute and the next.
        std::vector<std::string> proposed;
        for (int minute : {0, 1}) {
            const COleDateTime at = COleDateTime::GetCurrentTime() + COleDateTimeSpan(0, 0, minute, 0);
            proposed.push_back(std::string("Results ") + at.Format("%Y-%m-%d %H-%M").GetString());
            std::ofstream(runs + "/" + proposed.back() + ".txt", std::ios::binary) << kept;
        }
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
                if (c.cancel)
                    return false;
                paths.push_back((runs + "/mine.csv").c_str());
                return true;
            });
        std::vector<std::string> asked;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            asked.emplace_back(request.text);
            return c.answer;
        });
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "cm"}, 0, [&runs](CGlobalOptions& options) {
            options.SetAutoExportResultsAfterDownload(1);
            options.SetVekfileDir(runs.c_str());
        });
        const auto read = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        for (const std::string& name : proposed)
            EXPECT_EQ(read(runs + "/" + name + ".txt"), kept) << name;
        const std::string question = runs + "/mine.txt already exists.\nDo you want to replace it?";
        EXPECT_EQ(std::count(asked.begin(), asked.end(), question), c.cancel ? 0 : 1);
        if (c.cancel) {
            EXPECT_EQ(read(runs + "/mine.txt"), kept);
            bool beside = false;
            for (const std::string& name : proposed)
                beside = beside || (std::filesystem::exists(runs + "/" + name + " (2).txt") &&
                                    std::filesystem::file_size(runs + "/" + name + " (2).txt") > 0);
            EXPECT_TRUE(beside) << "written under the next free name";
        } else if (c.answer == IDNO) {
            EXPECT_EQ(read(runs + "/mine.txt"), kept);
        } else {
            EXPECT_NE(read(runs + "/mine.txt"), kept);
            EXPECT_GT(std::filesystem::file_size(runs + "/mine.txt"), 0u);
        }
        app.ExitInstance();
    }
}

// While a download runs the program takes on no second logger operation:
// the command again, the device manager's requests (answered 1, doing
// nothing) and its question whether it may ask (answered 0).
TEST_F(DownloadCommand, NothingElseTalksToTheLoggerWhileADownloadRuns)
{
    std::vector<LRESULT> answers;
    int nested = -1;
    duringDownload = [&](DownloadApp& app) {
        const SKalvixMessages& m = SKalvixMessages::Get();
        CMainFrame* frame = app.GetMainFrame();
        const int before = dialogs;
        app.GetDocument()->DownloadLogger();
        answers.push_back(SendMessage(frame, m.startDownload));
        answers.push_back(SendMessage(frame, m.startReset));
        answers.push_back(SendMessage(frame, m.canDoComms));
        nested = dialogs - before;
        EXPECT_TRUE(app.GetDocument()->IsBusy());
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "cm"}, 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(answers, (std::vector<LRESULT>{1, 1, 0}));
    EXPECT_EQ(app.GetDocument()->GetEntryCount(), 1);
    EXPECT_FALSE(app.GetDocument()->IsBusy());
    app.ExitInstance();
}

// The command line's download verb runs the download; the verb in another
// letter case is none.
TEST_F(DownloadCommand, TheDownloadVerbMatchesExactly)
{
    for (const char* verb : {"KALVIX-Download", "kalvix-download", "KALVIX-DOWNLOAD"}) {
        SCOPED_TRACE(verb);
        dialogs = 0;
        const bool exact = std::string(verb) == "KALVIX-Download";
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "cm"}, 0, nullptr, ID_DOWNLOAD_LOGGER, verb);
        EXPECT_EQ(dialogs, exact ? 1 : 0);
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), exact ? 1 : 0);
        app.ExitInstance();
    }
}

// The reset runs from the menu's command, the command line's verb (in its
// exact letter case only) and the device manager's request (answered 1):
// it reaches the simulated logger and reads it with the reset's progress
// dialog, where the user cancels; afterwards nothing is busy and no run
// was made.
TEST_F(DownloadCommand, TheResetReachesTheLoggerFromEachEntry)
{
    std::vector<std::string> shown;
    otherDialogs = [&](QDialog& dialog) {
        shown.emplace_back(dialog.metaObject()->className());
        return IDCANCEL;
    };
    LRESULT answer = -1;
    struct SEntry
    {
        const char* name;
        const char* verb;
        bool message;
        bool resets;
    };
    const SEntry entries[] = {
        {"menu command", nullptr, false, true},
        {"verb", "KALVIX-Reset", false, true},
        {"verb in lower case", "kalvix-reset", false, false},
        {"verb in upper case", "KALVIX-RESET", false, false},
        {"device manager", nullptr, true, true},
    };
    for (const SEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        shown.clear();
        startInstead = nullptr;
        if (entry.message)
            startInstead = [&](DownloadApp& app) {
                answer = SendMessage(app.GetMainFrame(), SKalvixMessages::Get().startReset);
            };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "cm"}, 0, nullptr, ID_RESET_LOGGER, entry.verb);
        EXPECT_EQ(shown, entry.resets ? std::vector<std::string>{"CResetLoggerProgressDlg"} : std::vector<std::string>{});
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(app.GetDocument()->IsBusy());
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), 0);
        app.ExitInstance();
    }
    EXPECT_EQ(answer, 1);
}

using ResetCommandOnPty = DownloadCommand;

// A reset's progress dialog, shown until it ends by itself (given up after
// a minute).
int WaitForResetProgress(CResetLoggerProgressDlg& progress)
{
    progress.show();
    QElapsedTimer timer;
    timer.start();
    while (progress.GetEndCode() == 0 && timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return progress.GetEndCode() != 0 ? progress.GetEndCode() : IDCANCEL;
}

// The dialogs of a reset that has the logger send live over its own
// connection, as the user chooses it on the shown screen (one run at a
// time: a logger keeping several runs sends none of them live); the
// progress is waited for and anything else accepted.
int ResetToSendLiveOverTheCable(QDialog& dialog)
{
    if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
        screen->show();
        QApplication::processEvents();
        if (auto* quorlin = dynamic_cast<CResetScreenQuorlinDlg*>(screen); quorlin != nullptr && quorlin->m_bMultiRun) {
            CButtonListCtrl* modes = quorlin->GetModeList();
            const CRect button = modes->ButtonRect(quorlin->GetModeIndex(IDC_RESET_MODE_MULTI_RUN));
            const QPoint centre((button.left + button.right) / 2, (button.top + button.bottom) / 2);
            QMouseEvent press(QEvent::MouseButtonPress, centre, modes->mapToGlobal(centre), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(modes, &press);
            EXPECT_EQ(quorlin->m_bMultiRun, 0);
        }
        auto* live = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1);
        EXPECT_TRUE(live->isEnabled()) << "one run at a time may be sent live";
        live->click();
        EXPECT_EQ(screen->GetLoggingMode(), 1) << "the screen offers no live mode";
        screen->OnOK();
        return screen->GetEndCode() != 0 ? screen->GetEndCode() : IDCANCEL;
    }
    if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
        return WaitForResetProgress(*progress);
    return IDOK;
}

// The reset on the simulated logger, all the way: the logger is read, the
// screen of its family edits its oven pass/fail parameters, it is
// programmed and the completion dialog tells what it will do; then nothing
// is busy.
TEST_F(ResetCommandOnPty, AProgrammedLoggerEndsWithTheCompletionDialog)
{
    std::vector<std::string> shown;
    int completedType = -1;
    otherDialogs = [&](QDialog& dialog) {
        shown.emplace_back(dialog.metaObject()->className());
        if (auto* completed = dynamic_cast<CLoggerResetOrDownloadCompletedDlg*>(&dialog)) {
            completedType = completed->GetLoggerType();
            return IDOK;
        }
        auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
        // The reset screen is accepted as it opened.
        return progress != nullptr ? WaitForResetProgress(*progress) : IDOK;
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--logger-type", "24", "--runs", "1", "--hot-data", "0"}, 1, nullptr, ID_RESET_LOGGER);
    EXPECT_EQ(shown, (std::vector<std::string>{"CResetLoggerProgressDlg", "CResetScreenAmbrel3",
                                               "CResetLoggerProgressDlg", "CLoggerResetOrDownloadCompletedDlg"}));
    EXPECT_EQ(completedType, 24) << "the dialog read the programmed logger";
    EXPECT_TRUE(messages.empty()) << "the logger took its pass/fail parameters";
    EXPECT_FALSE(app.GetDocument()->IsBusy());
    EXPECT_EQ(app.GetDocument()->GetEntryCount(), 0);
    app.ExitInstance();
}

// Logger > Reset Logger: while the screen is open its grid shows every
// channel's live reading as the logger answers it, each probe in its own
// cell, all in sight (the simulated loggers read 21, 22, ... degrees on
// channels 1, 2, ...), not the first probe alone.
TEST_F(ResetCommandOnPty, TheResetScreenShowsEveryProbesLiveReading)
{
    // The type-23 screen shows no readings; the type-16 one does.
    const struct {
        const char* persona;
        int probes;
    } cases[] = {{"vek21-16", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.persona);
        std::vector<std::string> cells;
        bool gridShown = false;
        bool cellsInSight = false;
        otherDialogs = [&](QDialog& dialog) {
            auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog);
            if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
                return WaitForResetProgress(*progress);
            if (screen == nullptr)
                return IDCANCEL;
            screen->show();
            CGXGrid* grid = screen->GetMeterGrid();
            gridShown = grid != nullptr;
            if (grid == nullptr)
                return IDCANCEL;
            const auto values = [grid] {
                std::vector<std::string> texts;
                for (int row = 1; row <= grid->GetRowCount(); row += 2)
                    for (int col = 0; col <= grid->GetColCount(); ++col)
                        texts.emplace_back(grid->GetValueRowCol(row, col).GetString());
                return texts;
            };
            QElapsedTimer waited;
            waited.start();
            // At its smallest, whatever the fonts make of it.
            screen->resize(screen->minimumSizeHint());
            QApplication::processEvents();
            int columnsWidth = 0;
            for (int col = 0; col <= grid->GetColCount(); ++col)
                columnsWidth += grid->GetColWidth(col);
            cellsInSight = columnsWidth <= grid->viewport()->width();
            while (waited.elapsed() < 10000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                cells = values();
                if (!cells.empty() && std::none_of(cells.begin(), cells.end(), [](const std::string& t) { return t.empty(); }))
                    break;
            }
            screen->OnCancel();
            return IDCANCEL;
        };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", c.persona, "--runs", "1", "--hot-data", "0"}, 1, nullptr, ID_RESET_LOGGER);
        ASSERT_TRUE(gridShown);
        EXPECT_TRUE(cellsInSight) << "a probe's cell lies behind the grid's scroll bar";
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.probes));
        for (int p = 0; p < c.probes; ++p) {
            const std::string expected = std::to_string(21 + p) + ".0";
            EXPECT_NE(cells[static_cast<size_t>(p)].find(expected), std::string::npos)
                << "probe " << p + 1 << " shows [" << cells[static_cast<size_t>(p)] << "]";
        }
        app.ExitInstance();
        otherDialogs = nullptr;
    }
}

// The pass/fail status on the type-24 screen has its Setup button: the
// set-up dialog opens on the run's checks; the maximum check switched on
// there and accepted, the indicator shows the checks set, and the reset
// writes them to the logger, where a fresh reading finds them.
TEST_F(ResetCommandOnPty, ThePassFailSetupButtonEditsTheChecksTheLoggerIsProgrammedWith)
{
    // The indicator's pictures: 3374 no checks, 3375 checks set.
    std::vector<UINT> pictures;
    kalvix::ui::CScopedBitmapSource bitmaps([&pictures](UINT id, QImage& image) {
        pictures.push_back(id);
        image = QImage(4, 4, QImage::Format_RGB32);
        return true;
    });
    std::vector<UINT> before;
    std::vector<UINT> after;
    int setups = 0;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<CPassFailSetupDlg*>(&dialog)) {
            ++setups;
            setup->CheckDlgButton(CPassFailSetupDlg::IDC_VALUE_ON, 0);
            setup->CheckDlgButton(CPassFailSetupDlg::IDC_LEVELS_ON, 0);
            setup->CheckDlgButton(CPassFailSetupDlg::IDC_MAXIMUM_ON, 1);
            if (CProbeButtonBank* bank = setup->GetProbeBank(CPassFailSetupDlg::sectionMaximum);
                bank != nullptr && bank->GetButton(0) != nullptr)
                bank->GetButton(0)->SetState(CEnhancedButton::StateLatched);
            setup->OnOK();
            return setup->GetEndCode() != 0 ? setup->GetEndCode() : IDCANCEL;
        }
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            const auto indicator = [&pictures] {
                std::vector<UINT> shown;
                std::copy_if(pictures.begin(), pictures.end(), std::back_inserter(shown),
                             [](UINT id) { return id == 3374 || id == 3375; });
                return shown;
            };
            before = indicator();
            auto* button = screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_PASS_FAIL_SETUP);
            EXPECT_TRUE(button != nullptr && button->isVisibleTo(screen));
            if (button != nullptr)
                button->click();
            after = indicator();
            screen->OnOK();
            return screen->GetEndCode();
        }
        if (dynamic_cast<CLoggerResetOrDownloadCompletedDlg*>(&dialog) != nullptr)
            return IDOK;
        auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
        return progress != nullptr ? WaitForResetProgress(*progress) : IDOK;
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--logger-type", "24", "--runs", "1"}, 1, nullptr, ID_RESET_LOGGER);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(before, std::vector<UINT>{3374}) << ShownMessages();
    EXPECT_EQ(after, (std::vector<UINT>{3374, 3375}));
    EXPECT_FALSE(app.GetDocument()->IsBusy());

    CCommsManager* manager = app.GetCommsManager();
    ASSERT_NE(manager, nullptr);
    manager->CreateLogger();
    manager->ConfigurePort();
    ASSERT_EQ(manager->GetLogger()->ReadLoggerDetails(CString()), 1);
    COvenRecipe defaults;
    defaults.CreateDefaultAnalyses();
    COvenPassFailParameters read(&defaults);
    ASSERT_EQ(ReadLoggerPassFailParameters(manager, &read, app.GetGlobalOptions()), 1);
    EXPECT_EQ(read.m_bPeakTest, 1);
    EXPECT_EQ(read.m_bValueTest, 0);
    manager->GetLogger()->Disconnect();
    app.ExitInstance();
}

// The main window's reset of a logger with a radio module of its own: the
// module read before the screen opens stands behind the screen's telemetry
// settings button; moved there to another channel, it is written with the
// programming, and a fresh logger object reads the new channel back.
TEST_F(ResetCommandOnPty, TheResetScreenMovesTheLoggersRadioModuleToAnotherChannel)
{
    int settingsShown = 0;
    int shownChannel = -1;
    int editedChannel = -1;
    CString startHeading;
    CScopedStringTable texts{{{1752, "sends by radio"}, {2446, "waits for its start"}}};
    std::vector<std::string> shown;
    otherDialogs = [&](QDialog& dialog) {
        shown.emplace_back(dialog.metaObject()->className());
        if (auto* completed = dynamic_cast<CLoggerResetOrDownloadCompletedDlg*>(&dialog)) {
            startHeading = completed->GetDlgItemText(CLoggerResetOrDownloadCompletedDlg::IDC_START_HEADING);
            return IDOK;
        }
        if (auto* settings = dynamic_cast<CAdvancedTelemetryDlg*>(&dialog)) {
            ++settingsShown;
            settings->Step(1);
            settings->Step(1);
            settings->SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("2"));
            settings->OnOK();
            return settings->GetEndCode();
        }
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            if (screen->m_pTelemetrySettings != nullptr)
                shownChannel = screen->m_pTelemetrySettings->m_nChannel;
            screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_MODE2)->click();
            auto* button = screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_TELEMETRY_SETTINGS);
            EXPECT_TRUE(button != nullptr && button->isVisibleTo(screen) && button->isEnabled());
            if (button != nullptr)
                button->click();
            if (screen->m_pTelemetrySettings != nullptr)
                editedChannel = screen->m_pTelemetrySettings->m_nChannel;
            screen->OnOK();
            return screen->GetEndCode();
        }
        auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
        if (progress == nullptr)
            return IDOK;
        return WaitForResetProgress(*progress);
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--radio-module", "3", "--runs", "1"}, 1, nullptr, ID_RESET_LOGGER);
    EXPECT_EQ(shown, (std::vector<std::string>{"CResetLoggerProgressDlg", "CResetScreenVantrel21Dlg",
                                               "CAdvancedTelemetryDlg", "CResetLoggerProgressDlg",
                                               "CLoggerResetOrDownloadCompletedDlg"}))
        << ShownMessages();
    EXPECT_EQ(shownChannel, 3) << "the module as read";
    EXPECT_EQ(editedChannel, 5) << "the module as the settings left it";
    EXPECT_EQ(settingsShown, 1);
    // The completion tells that the logger will send by radio.
    EXPECT_EQ(startHeading, CString("sends by radio"));
    EXPECT_FALSE(app.GetDocument()->IsBusy());

    CCommsManager* manager = app.GetCommsManager();
    ASSERT_NE(manager, nullptr);
    manager->CreateLogger();
    manager->ConfigurePort();
    CLogger* fresh = manager->GetLogger();
    ASSERT_EQ(fresh->ReadLoggerDetails(CString()), 1);
    EXPECT_EQ(fresh->GetResetParameters()->GetSampleProfile()->GetSamplingMode(), 2);
    CRax21 module;
    ASSERT_EQ(ReadRadioModule(&module, fresh, 0, 0), 0);
    EXPECT_EQ(module.m_nChannel, 5);
    EXPECT_EQ(module.m_nInterleaveCount, 2);
    fresh->Disconnect();
    app.ExitInstance();
}

// The main window's reset of a radio logger with a USB radio receiver
// plugged in: the first screen gives the logger's module the channel and
// frequency plan the receiver listens on; the user moves it to another
// channel there and switches to the screen's other layout, and the screen
// shown again keeps the user's channel rather than the receiver's.
TEST_F(ResetCommandOnPty, TheFirstScreenTakesTheReceiversChannelAndAScreenShownAgainKeepsTheUsers)
{
    SimulatorProcess receiverSimulator({"--persona", "vek21-16"});
    ASSERT_FALSE(receiverSimulator.SlavePath().empty());
    CScopedPtyUsbDevice receiverDevice{receiverSimulator.SlavePath()};
    const CScopedAttachedUsbDevices usb({CAttachedUsbDevices::ReceiverPath()});
    struct SShown {
        int channel = -1;
        double base = 0;
    };
    std::vector<SShown> screens;
    int chosen = -1;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* settings = dynamic_cast<CAdvancedTelemetryDlg*>(&dialog)) {
            settings->EnsureInitialised();
            settings->Step(1);
            settings->SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("2"));
            settings->OnOK();
            return settings->GetEndCode();
        }
        if (auto* screen = dynamic_cast<CResetScreenQuorlinDlg*>(&dialog)) {
            const CRax21* module = screen->m_pTelemetrySettings;
            screens.push_back(module != nullptr ? SShown{module->m_nChannel, module->m_dBaseFrequency} : SShown{});
            if (screens.size() > 1 || module == nullptr)
                return IDCANCEL;
            screen->show();
            QApplication::processEvents();
            screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_MODE2)->click();
            auto* button = screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_TELEMETRY_SETTINGS);
            EXPECT_TRUE(button != nullptr && button->isEnabled());
            if (button != nullptr)
                button->click();
            chosen = module->m_nChannel;
            screen->GetDlgItemAs<QAbstractButton>(IDC_RESET_SWITCH_LAYOUT)->click();
            return screen->GetEndCode() != 0 ? screen->GetEndCode() : IDCANCEL;
        }
        auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
        return progress != nullptr ? WaitForResetProgress(*progress) : IDCANCEL;
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-23", "--radio-module", "3", "--runs", "1"}, 1, nullptr, ID_RESET_LOGGER);
    // What the receiver listens on, as the program reads it.
    const std::unique_ptr<CRax21> receiver(ReadRadioReceiverSettings());
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(receiver->m_nChannel, 3) << "the module starts on another channel than the receiver's";
    ASSERT_EQ(screens.size(), 2u) << ShownMessages();
    EXPECT_EQ(screens[0].channel, receiver->m_nChannel) << "the receiver's channel on the first screen";
    EXPECT_DOUBLE_EQ(screens[0].base, receiver->m_dBaseFrequency);
    EXPECT_NE(chosen, receiver->m_nChannel) << "the user chose another";
    EXPECT_EQ(screens[1].channel, chosen) << "the screen shown again keeps the user's channel";
    EXPECT_FALSE(app.GetDocument()->IsBusy());
    app.ExitInstance();
}

// A radio module the reset cannot read is told on the reset screen once it
// is up (not before it opens), and the screen still has the module's
// settings to offer.
TEST_F(ResetCommandOnPty, AnUnreadableRadioModuleIsToldOnTheResetScreen)
{
    std::vector<CString> beforeTheScreen;
    std::vector<CString> onTheScreen;
    bool settingsGiven = false;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            beforeTheScreen = messages;
            screen->show();
            QApplication::processEvents();
            QApplication::processEvents();
            onTheScreen = messages;
            settingsGiven = screen->m_pTelemetrySettings != nullptr;
            return IDCANCEL;
        }
        auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
        return progress != nullptr ? WaitForResetProgress(*progress) : IDCANCEL;
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--radio-module", "3", "--runs", "1", "--damage", "RAST=100"}, 1, nullptr,
             ID_RESET_LOGGER);
    EXPECT_TRUE(beforeTheScreen.empty()) << ShownMessages();
    ASSERT_EQ(onTheScreen.size(), 1u) << ShownMessages();
    EXPECT_NE(std::string(onTheScreen.front()).find("radio module could not be read"), std::string::npos)
        << ShownMessages();
    EXPECT_TRUE(settingsGiven);
    EXPECT_FALSE(app.GetDocument()->IsBusy());
    app.ExitInstance();
}

// The reset screen's answer on the mains rejection reaches the programming:
// declined there, the logger keeps its own; accepted, it takes the options'.
TEST_F(ResetCommandOnPty, TheScreensMainsRejectionAnswerReachesTheProgramming)
{
    for (const int apply : {0, 1}) {
        SCOPED_TRACE(apply);
        std::vector<int> given;
        otherDialogs = [&](QDialog& dialog) {
            if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
                screen->m_bApplyMainsRejection = apply;
                return IDOK;
            }
            auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
            if (progress == nullptr)
                return IDOK;
            given.push_back(progress->m_pChargeChoice != nullptr ? *progress->m_pChargeChoice : -1);
            return WaitForResetProgress(*progress);
        };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "vek21-16", "--runs", "1"}, 1, nullptr, ID_RESET_LOGGER);
        ASSERT_FALSE(given.empty()) << ShownMessages();
        EXPECT_EQ(given.back(), apply) << "the programming dialog holds the screen's answer";
        app.ExitInstance();
    }
}

// The main window's reset wizard programs a type-24 logger live: the
// application writes the pass/fail parameters the wizard read back into
// the logger's record 14 in its second layout, and word 49 of the
// configuration table; a fresh logger object reads both back.
TEST_F(ResetCommandOnPty, TheResetWizardWritesAType24LoggersPassFailRecordAndConfigurationWord)
{
    int wizards = 0;
    int endCode = 0;
    otherDialogs = [&](QDialog& dialog) {
        auto* wizard = dynamic_cast<CProfileWizard*>(&dialog);
        if (wizard == nullptr)
            return IDOK;
        ++wizards;
        dialog.show();
        QApplication::processEvents();
        kalvix::wizard::test::RunWizardThrough(*wizard, [wizard](int number) {
            if (number == 4) {
                wizard->GetShownPage()->GetDlgItemAs<QAbstractButton>(IDC_TELEMETRY_LIVE)->click();
            } else if (number == 13) {
                EXPECT_TRUE(wizard->IsButtonShown(CWizard::FinishButton)) << "one logger: its summary ends the wizard";
            }
        });
        endCode = wizard->GetEndCode();
        return endCode;
    };
    DownloadApp app(folder.Folder());
    int liveSessions = 0;
    Download(
        app, {"--persona", "vek21-16", "--logger-type", "24", "--runs", "1", "--hot-data", "0"}, 1,
        [&](CGlobalOptions& options) {
            // Nothing offered after the reset: the summary ends the wizard.
            options.SetUseProcessFile(1);
            options.SetPromptForCorrectionFactorsWhenDownloading(0);
            app.GetDocument()->m_startLiveSessionAfterReset = [&](int, CProcessFile* file, const CString&,
                                                                  const CString&) {
                ++liveSessions;
                delete file;
            };
        },
        ID_RESET_WIZARD);
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(endCode, IDOK);
    EXPECT_EQ(liveSessions, 1) << "the logger is followed live";
    EXPECT_TRUE(messages.empty()) << "the logger took its pass/fail parameters";

    CCommsManager* manager = app.GetCommsManager();
    ASSERT_NE(manager, nullptr);
    manager->CreateLogger();
    manager->ConfigurePort();
    ASSERT_EQ(manager->GetLogger()->ReadLoggerDetails(CString()), 1);
    unsigned char header[20] = {};
    ASSERT_EQ(manager->ReadCalibrationHeader(header, 14, 0), 1);
    EXPECT_EQ(header[4] | header[5] << 8, 2) << "the record's second layout";
    unsigned char table[256] = {};
    ASSERT_EQ(manager->GetVek21ConfigTable(table), 1);
    const unsigned word = table[196] | table[197] << 8 | table[198] << 16 | static_cast<unsigned>(table[199]) << 24;
    EXPECT_NE(word & kConfigOpenCircuitBit, 0u) << "open-circuit detection stays on";
    manager->GetLogger()->Disconnect();
    app.ExitInstance();
}

// A logger holding several runs is reset from the menus: the completion
// dialog it ends with lists each run with its number, its interval and its
// start.
TEST_F(ResetCommandOnPty, AMultiRunLoggerEndsWithItsRunsListed)
{
    std::vector<std::string> rows;
    int completedType = -1;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* completed = dynamic_cast<CLoggerResetOrDownloadCompletedDlg*>(&dialog)) {
            completedType = completed->GetLoggerType();
            if (const CGXGrid* grid = completed->GetRunGrid(); grid != nullptr && grid->isVisibleTo(completed))
                for (int row = 1; row <= grid->GetRowCount(); ++row)
                    rows.push_back(std::string(grid->GetValueRowCol(row, 1).GetString()) + "|" +
                                   (grid->GetValueRowCol(row, 2).IsEmpty() ? "" : "interval") + "|" +
                                   grid->GetValueRowCol(row, 3).GetString());
            return IDOK;
        }
        auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
        // The reset screen is accepted as it opened.
        return progress != nullptr ? WaitForResetProgress(*progress) : IDOK;
    };
    // Every start condition reads "start" in the grid.
    const CScopedStringTable texts({{149, "Untitled"}, {24459, "~"}, {416, "start"}, {417, "start"}, {418, "start"},
                                    {477, "start"}, {1458, "start"}, {1461, "start"}, {1869, "start"},
                                    {1870, "start"}});
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--logger-type", "16", "--runs", "3"}, 1, nullptr, ID_RESET_LOGGER);
    EXPECT_EQ(completedType, 16);
    EXPECT_EQ(rows, (std::vector<std::string>{"1|interval|start", "2|interval|start", "3|interval|start"}))
        << ShownMessages();
    app.ExitInstance();
}

// Two simulated loggers heard through one receiver in a session started
// from the menus: the live readings opened from the menus show a cell per
// probe of the logger shown, and its readings change as packets arrive.
// While it runs the logger tool bar has a button for each logger, and the
// second logger's Stop Data Collection, chosen from its button's menu and
// answered Yes, ends the collecting of that logger alone; the bar stands
// beside the graph, covering none of it. The session leaves one run
// recorded by both loggers; hiding the second on the tool bar leaves the
// first shown.
using LiveSessionOnPty = DownloadCommand;
TEST_F(LiveSessionOnPty, TheLiveReadingsChangeAndTheToolBarHidesOneOfTheTwoLoggers)
{
    QRect barArea, graphArea;
    bool barFloats = true;
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}});
    DownloadApp app(folder.Folder());
    std::vector<std::vector<std::string>> readings;
    int packets = 0;
    int tabs = 0;
    std::string internal;
    constexpr int kOpenAtPacket = 2;
    constexpr int kToolBarStopAtPacket = 20;
    constexpr int kStopAtPacket = 40;
    int liveButtons = 0;
    std::vector<std::string> stopQuestions;
    int secondSamplesAtStop = -1;
    int secondSamplesAtEnd = -2;
    const auto secondLoggerSamples = [](const CKalvixDoc* doc) {
        const CVekfile* run = doc->GetVekfile();
        const CVekfile* second = run != nullptr ? run->GetOverlay(0) : nullptr;
        return second != nullptr && second->GetProbeCount() > 0 ? second->GetProbeResult(0)->GetSampleCount() : -1;
    };
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
            const int packet = ++packets;
            // After the document has taken the packet, as the user sees it.
            QTimer::singleShot(0, [&, doc, packet] {
                if (packet == kOpenAtPacket) {
                    CCommandRouter::Instance().UpdateActions();
                    CCommandRouter::Instance().Action(ID_LIVE_MEASUREMENTS_WINDOW)->trigger();
                } else if (packet == kToolBarStopAtPacket) {
                    CMainFrame* frame = running.GetMainFrame();
                    CLoggerToolBar* bar = frame->GetLoggerToolBar();
                    liveButtons = bar->GetItemCount();
                    CEnhancedButton* second = bar->GetItemButton(1);
                    if (second == nullptr || frame->GetLoggerToolbar()->isHidden())
                        return;
                    // Where the user sees them, the window laid out on the screen.
                    frame->show();
                    QApplication::processEvents();
                    const QWidget* holder = frame->GetLoggerToolbar();
                    const QWidget* graph = frame->GetGraphView();
                    barArea = QRect(holder->mapToGlobal(QPoint(0, 0)), holder->size());
                    graphArea = QRect(graph->mapToGlobal(QPoint(0, 0)), graph->size());
                    // A bar that is a window of its own lies wherever the
                    // window manager, or none, puts it: over the graph.
                    barFloats = holder->isWindow();
                    kalvix::ui::CScopedPopupMenuHandler menu([](QMenu& shown, const QPoint&) -> QAction* {
                        for (QAction* action : shown.actions())
                            if (action->data().toUInt() == ID_ENHBUTTON_STOP_DATA_COLLECTION && action->isEnabled())
                                return action;
                        return nullptr;
                    });
                    kalvix::ui::CScopedMessageBoxHandler yes([&](const kalvix::ui::SMessageBoxRequest& request) {
                        stopQuestions.emplace_back(request.text);
                        return IDYES;
                    });
                    const QPoint arrow(second->width() - 5, second->height() / 2);
                    QMouseEvent press(QEvent::MouseButtonPress, arrow, second->mapToGlobal(arrow), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(second, &press);
                    QCoreApplication::sendPostedEvents(frame);
                    secondSamplesAtStop = secondLoggerSamples(doc);
                } else if (packet == kStopAtPacket) {
                    secondSamplesAtEnd = secondLoggerSamples(doc);
                    doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                } else if (const CLiveMeasurementsDlg* live = doc->GetLiveMeasurementsWindow();
                           live != nullptr && live->isVisible() && packet < kStopAtPacket) {
                    tabs = std::max(tabs, live->GetLoggerTabs()->GetLoggerCount());
                    if (!live->GetInternalTemperatureWindow()->m_strText.IsEmpty())
                        internal = live->GetInternalTemperatureWindow()->m_strText.GetString();
                    std::vector<std::string> cells;
                    for (int c = 0; c < live->GetCellCount(); ++c)
                        cells.push_back(live->GetCellText(c).toStdString());
                    readings.push_back(cells);
                }
            });
            return 0;
        });
        StartMonitoring(*manager);
        manager->RemoveEventHandler(watch);
    };
    Download(app, {"--persona", "vek21-23", "--telemetry", "Y", "--interleave", "1", "--rise", "0:10",
                    "--second-transmitter", "5678"}, 1,
             [](CGlobalOptions& options) {
                 options.SetIgnoreUSBReceiver(1);
                 options.SetShowLoggerToolBar(1);
             });
    CKalvixDoc* doc = app.GetDocument();
    EXPECT_FALSE(doc->IsRealTimeModeActive()) << ShownMessages();
    EXPECT_EQ(liveButtons, 2) << "a button for each logger while the session runs";
    ASSERT_FALSE(barArea.isEmpty());
    ASSERT_FALSE(graphArea.isEmpty());
    EXPECT_FALSE(barFloats) << "the logger bar floats over the window";
    EXPECT_FALSE(barArea.intersects(graphArea))
        << "the logger bar at " << barArea.x() << "," << barArea.y() << " " << barArea.width() << "x" << barArea.height()
        << " covers the graph at " << graphArea.x() << "," << graphArea.y() << " " << graphArea.width() << "x"
        << graphArea.height();
    EXPECT_EQ(stopQuestions.size(), 1u);
    EXPECT_GT(secondSamplesAtStop, 0);
    EXPECT_EQ(secondSamplesAtEnd, secondSamplesAtStop) << "the second logger's packets were no longer collected";
    ASSERT_GE(readings.size(), 2u) << "the live readings were open while packets came " << ShownMessages();
    for (const std::vector<std::string>& cells : readings)
        EXPECT_FALSE(cells.empty());
    EXPECT_NE(readings.front(), readings.back()) << "the readings changed";
    EXPECT_EQ(tabs, 2) << "a tab for each logger";
    EXPECT_FALSE(internal.empty()) << "the internal temperature of the logger shown";

    ASSERT_EQ(doc->GetEntryCount(), 1);
    CVekfile* run = doc->GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetOverlayCount(), 1);
    CMainFrame* frame = app.GetMainFrame();
    app.GetGlobalOptions()->SetShowLoggerToolBar(1);
    frame->GetKalvixView()->RefreshLoggerToolBar();
    CLoggerToolBar* loggers = frame->GetLoggerToolBar();
    ASSERT_EQ(loggers->GetItemCount(), 2);
    EXPECT_FALSE(frame->GetLoggerToolbar()->isHidden());
    EXPECT_EQ(loggers->GetItemRunIndex(1), 0);
    loggers->ClickItem(1);
    EXPECT_EQ(run->IsOverlayVisible(0), 0) << "the second logger hidden";
    EXPECT_TRUE(run->IsBaseRunShown()) << "the first still shown";
    app.ExitInstance();
}

// A live session over the logger's cable ended with Stop Monitoring: the
// run that remains is marked unsaved; saved under a name it shows what it
// showed when the session ended (every result grid, the graph's extents,
// the CSV export; the report's title takes the file's name), and closed and
// opened again it shows the same as saved, the battery its packets told
// among it.
TEST_F(LiveSessionOnPty, TheRunLeftWhenTheSessionEndsShowsTheSameOnceSavedAndReopened)
{
    DownloadApp app(folder.Folder());
    constexpr int kStopAtPacket = 20;
    int packets = 0;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&packets, doc](const SCommsManagerEvent&) {
            // After the document has taken the packet.
            if (++packets == kStopAtPacket)
                QTimer::singleShot(0, [doc] { doc->OnCmdMsg(ID_STOP_MONITORING, nullptr); });
            return 0;
        });
        StartMonitoring(*manager);
        manager->RemoveEventHandler(watch);
    };
    Download(app, {"--persona", "vek21-23", "--telemetry", "Y", "--rise", "0:10"}, 1,
             [](CGlobalOptions& options) { options.SetIgnoreUSBReceiver(1); });
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_FALSE(doc->IsRealTimeModeActive()) << ShownMessages();
    ASSERT_GE(packets, kStopAtPacket) << ShownMessages();
    ASSERT_NE(doc->GetVekfile(), nullptr);
    ASSERT_GT(doc->GetVekfile()->GetProbeCount(), 0);
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1200, 800);
    frame->show();
    reopen_rule::WaitForResults(doc);
    EXPECT_TRUE(doc->IsEntryModified(doc->GetCurrentIndex())) << "the session's run is not saved yet";
    const reopen_rule::Shown ended = reopen_rule::TakeWhatTheRunShows(frame, doc, folder.Folder(), "ended");
    // What the packets told of the logger's battery, as the report words it.
    const SKalvixDocRealTimeAlarms* live = doc->GetRealTimeAlarms();
    const SRunBatteryRecord told = live != nullptr ? live->FindBattery(*doc->GetVekfile()) : SRunBatteryRecord{};
    const std::string battery = told.usedPercent >= 0 ? FormatRemainingBattery(told.usedPercent).GetString() : "";

    const std::string path = folder.Path("live run.vek");
    const auto choose = [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
        paths.push_back(path.c_str());
        return true;
    };
    {
        kalvix::ui::CScopedFileChooserHandler chooser(choose);
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_FILE_SAVE_AS)->trigger();
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << ShownMessages();
    EXPECT_FALSE(doc->IsEntryModified(doc->GetCurrentIndex()));
    // Saved, the run is named for its file: the report's title follows,
    // nothing else changes.
    const reopen_rule::Shown saved = reopen_rule::TakeWhatTheRunShows(frame, doc, folder.Folder(), "saved");
    EXPECT_EQ(reopen_rule::FirstDifference(ended, saved, "report"), "") << "a live session ended, then saved";
    CCommandRouter::Instance().UpdateActions();
    CCommandRouter::Instance().Action(ID_CLOSE_RUN)->trigger();
    ASSERT_EQ(doc->GetVekfile(), nullptr);
    {
        kalvix::ui::CScopedFileChooserHandler chooser(choose);
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_OPEN_RUN_FILES)->trigger();
    }
    reopen_rule::WaitForResults(doc);
    ASSERT_NE(doc->GetVekfile(), nullptr);
    EXPECT_FALSE(doc->IsEntryModified(doc->GetCurrentIndex()));
    const reopen_rule::Shown reopened = reopen_rule::TakeWhatTheRunShows(frame, doc, folder.Folder(), "reopened");
    EXPECT_EQ(reopen_rule::FirstDifference(saved, reopened), "") << "a live session ended";
    // The battery the packets told is reported still: the file has no place
    // for it, but the program knows the run by its logger and start.
    EXPECT_FALSE(battery.empty());
    EXPECT_EQ(std::count_if(reopened.begin(), reopened.end(),
                            [&battery](const auto& value) {
                                return value.first.rfind("report line ", 0) == 0 && value.second == battery;
                            }),
              1);
    frame->hide();
    app.ExitInstance();
}

// A live session ended with Stop Monitoring leaves each of its runs shown
// on its own axes, as a download shows its run: from its first reading to
// its last, its coolest to its hottest, never stretched to the oven's
// length the set-up gives (the session is far shorter than the oven): over
// the cable with one logger, and by radio with a tab per logger, each tab.
TEST_F(LiveSessionOnPty, EachRunLeftWhenTheSessionEndsIsShownOnItsOwnAxes)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}});
    struct SCase
    {
        const char* name;
        std::vector<std::string> simulator;
        bool tabPerLogger;
        size_t tabs;
    };
    const SCase cases[] = {
        {"one logger over the cable", {"--persona", "vek21-23", "--telemetry", "Y", "--rise", "0:10"}, false, 1},
        {"two radio loggers, a tab each",
         {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234", "--second-transmitter", "5678"},
         true,
         2},
    };
    constexpr int kReadingsPerLogger = 25;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadApp app(folder.Folder());
        int packets = 0;
        bool stopping = false;
        std::optional<std::pair<bool, std::string>> downloadWhileLive;
        otherDialogs = [](QDialog&) { return IDCANCEL; };
        startInstead = [&](DownloadApp& running) {
            CKalvixDoc* doc = running.GetDocument();
            CCommsManager* manager = running.GetCommsManager();
            const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&, doc](const SCommsManagerEvent& event) {
                const auto* packet = static_cast<const CLoggerDataPacket*>(event.first);
                if (packet == nullptr || packet->m_Readings.GetReadingCount() == 0 || stopping)
                    return 0;
                if (++packets < kReadingsPerLogger * static_cast<int>(c.tabs))
                    return 0;
                stopping = true;
                QTimer::singleShot(0, [&, doc] {
                    // Each tab's logger stops; the last one ends the session.
                    for (int tab = doc->GetEntryCount() - 1; tab >= 0 && doc->IsRealTimeModeActive(); --tab) {
                        doc->SetCurrentEntry(tab);
                        doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                        // With a tab's logger still live, Download Logger is
                        // off and says why.
                        if (doc->IsRealTimeModeActive()) {
                            CCommandRouter::Instance().UpdateActions();
                            const QAction* download = CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER);
                            downloadWhileLive = {download->isEnabled(), download->toolTip().toStdString()};
                        }
                    }
                });
                return 0;
            });
            StartMonitoring(*manager);
            manager->RemoveEventHandler(watch);
        };
        Download(app, c.simulator, 1, [&](CGlobalOptions& options) {
            options.SetIgnoreUSBReceiver(1);
            options.SetShowMultipleLoggersOnSeparateTabs(c.tabPerLogger ? 1 : 0);
        });
        startInstead = nullptr;
        otherDialogs = nullptr;
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_FALSE(doc->IsRealTimeModeActive()) << ShownMessages();
        ASSERT_EQ(doc->GetEntryCount(), static_cast<int>(c.tabs)) << ShownMessages();
        if (c.tabs > 1) {
            ASSERT_TRUE(downloadWhileLive.has_value()) << "one tab's logger stopped, the other's still live";
            EXPECT_FALSE(downloadWhileLive->first);
            EXPECT_NE(downloadWhileLive->second.find("stop monitoring"), std::string::npos) << downloadWhileLive->second;
        }
        // The session over, the command is on again and says what it does.
        CCommandRouter::Instance().UpdateActions();
        EXPECT_EQ(CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->toolTip().toStdString().find("stop monitoring"),
                  std::string::npos);
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(1200, 800);
        frame->show();
        for (int tab = 0; tab < doc->GetEntryCount(); ++tab) {
            SCOPED_TRACE(tab);
            doc->SetCurrentEntry(tab);
            const CVekfile* run = doc->GetVekfile();
            ASSERT_NE(run, nullptr);
            ASSERT_GT(run->GetProbeCount(), 0);
            // The run's own extents, over its probes.
            long long first = std::numeric_limits<long long>::max();
            long long last = std::numeric_limits<long long>::min();
            double coolest = std::numeric_limits<double>::max();
            double hottest = std::numeric_limits<double>::lowest();
            for (int p = 0; p < run->GetProbeCount(); ++p) {
                const CProbeResult* probe = run->GetProbeResult(p);
                if (probe == nullptr || probe->GetMeasurementType() != 0 || probe->GetSampleCount() == 0)
                    continue;
                CMilliseconds start, end;
                ASSERT_TRUE(probe->GetSampleTime(0, start));
                ASSERT_TRUE(probe->GetSampleTime(static_cast<unsigned>(probe->GetSampleCount() - 1), end));
                first = std::min(first, start.GetMilliseconds());
                last = std::max(last, end.GetMilliseconds());
                for (int i = 0; i < probe->GetSampleCount(); ++i) {
                    const double value = probe->GetValue(static_cast<unsigned>(i));
                    if (IsValidValue(value)) {
                        coolest = std::min(coolest, value);
                        hottest = std::max(hottest, value);
                    }
                }
            }
            ASSERT_GT(last - first, 1000) << "readings for a while";
            CGraphView* view = frame->GetGraphView();
            ASSERT_NE(view, nullptr);
            view->grab();
            CGraph* chart = view->GetProfileChart();
            ASSERT_NE(chart, nullptr);
            const double start = chart->GetAxisScalesMin(atBottom);
            const double end = chart->GetAxisScalesMax(atBottom);
            const double span = static_cast<double>(last - first);
            EXPECT_GE(end - start, span) << start << " to " << end << " for readings " << first << " to " << last;
            EXPECT_LE(end - start, span * 1.2 + 2000.0) << start << " to " << end << " for readings " << first
                                                         << " to " << last;
            const double low = chart->GetAxisScalesMin(atLeft);
            const double high = chart->GetAxisScalesMax(atLeft);
            EXPECT_LE(low, coolest);
            EXPECT_GE(high, hottest);
            EXPECT_LE(high - low, (hottest - coolest) * 1.5 + 10.0) << low << " to " << high;
        }
        frame->hide();
        app.ExitInstance();
    }
}

// A data event of a live session that carries readings (the end of a
// burst carries none).
bool IsLiveReadingsEvent(const SCommsManagerEvent& event, const CKalvixDoc& doc)
{
    const auto* packet = static_cast<const CLoggerDataPacket*>(event.first);
    return packet != nullptr && packet->m_Readings.GetReadingCount() > 0 && doc.IsRealTimeModeActive();
}

// Counts every live reading the document takes in `packets`, then runs
// `then` (the manager's handler id, to remove it by).
int CountLiveReadings(CCommsManager& manager, CKalvixDoc* doc, int& packets, std::function<void()> then)
{
    return manager.RegisterEventHandler(kCommsEventDataRecord, [&packets, doc, then = std::move(then)](
                                                                   const SCommsManagerEvent& event) {
        if (!IsLiveReadingsEvent(event, *doc))
            return 0;
        ++packets;
        then();
        return 0;
    });
}

// The process-file chooser shown (the last one when several are; null when
// none is), and in `shown` how many are.
CProcessSelectDlg* ShownProcessChooser(int* shown = nullptr)
{
    CProcessSelectDlg* chooser = nullptr;
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<CProcessSelectDlg*>(top); dialog != nullptr && dialog->isVisible()) {
            ++count;
            chooser = dialog;
        }
    if (shown != nullptr)
        *shown = count;
    return chooser;
}

// Start Monitoring on radio loggers with a tab per logger, the set-up left
// to the user: as each logger tells its name, the process-file chooser asks
// for its set-up, once, named for that logger, one logger after the other
// (the second logger's question waits behind the first's). The user takes
// a while: the question stays open for many readings' time, and the
// session goes on meanwhile. Every reading the loggers send, the chooser
// open or not, is in its logger's run once, in order and at its time (the
// simulator's readings step a tenth of a degree a frame, a frame every
// 100 ms), and each tab's run takes the set-up chosen for its logger, with
// its analyses; nothing says a logger fell silent.
TEST_F(LiveSessionOnPty, EachLoggerOfASessionWithATabPerLoggerIsAskedItsSetUpWhileItsReadingsGoOn)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}, {33407, ".pro"}});
    const std::string processes = folder.Path("processes");
    std::filesystem::create_directories(processes);
    for (const char* name : {"first", "second"}) {
        CProcessFile file;
        auto oven = std::make_unique<COven>();
        oven->SetManufacturer(CString((std::string("Maker ") + name).c_str()));
        file.m_pOven = oven.get();
        file.m_ownedOven = std::move(oven);
        ASSERT_TRUE(SaveProcessFile(&file, (processes + "/" + name + ".pro").c_str()));
    }
    struct SCase
    {
        const char* name;
        std::vector<std::string> simulator;
        size_t loggers;
    };
    const SCase cases[] = {
        {"one logger", {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234"}, 1},
        {"two loggers",
         {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234", "--second-transmitter", "5678"},
         2},
    };
    // How many readings the user lets go by before answering.
    constexpr int kReadingsWhileAsked = 20;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadApp app(folder.Folder());
        // The titles of the choosers shown, the maker chosen in each, and
        // the readings that came while each was open.
        std::vector<std::string> asked;
        std::map<std::string, std::string> chosen;
        std::vector<int> whileAsked;
        int packets = 0;
        int answeredAt = 0;
        int mostShown = 0;
        bool stopping = false;
        bool silenceTold = false;
        otherDialogs = [](QDialog&) { return IDCANCEL; };
        startInstead = [&](DownloadApp& running) {
            CKalvixDoc* doc = running.GetDocument();
            CCommsManager* manager = running.GetCommsManager();
            // The user, looking at the screen now and then: a chooser shown
            // is answered once enough readings have come since it opened.
            CProcessSelectDlg* open = nullptr;
            int openedAt = 0;
            QTimer user;
            user.setInterval(20);
            QObject::connect(&user, &QTimer::timeout, [&] {
                if (!doc->IsRealTimeModeActive())
                    return;
                int shown = 0;
                CProcessSelectDlg* chooser = ShownProcessChooser(&shown);
                mostShown = std::max(mostShown, shown);
                if (QStatusBar* bar = running.GetMainFrame()->GetWindow()->findChild<QStatusBar*>()) {
                    silenceTold |= bar->currentMessage().contains("No data");
                    for (const QLabel* label : bar->findChildren<QLabel*>())
                        silenceTold |= label->text().contains("No data");
                }
                if (chooser == nullptr)
                    return;
                if (chooser != open) {
                    open = chooser;
                    openedAt = packets;
                    asked.push_back(chooser->windowTitle().toStdString());
                    return;
                }
                if (packets - openedAt < kReadingsWhileAsked * static_cast<int>(c.loggers))
                    return;
                whileAsked.push_back(packets - openedAt);
                answeredAt = packets;
                const int row = asked.size() == 1 ? 0 : 1;
                chooser->GetList()->setCurrentRow(row);
                chosen[asked.back()] = row == 0 ? "Maker first" : "Maker second";
                chooser->accept();
            });
            user.start();
            const int watch = CountLiveReadings(*manager, doc, packets, [&, doc] {
                if (!stopping && whileAsked.size() == c.loggers && packets > answeredAt + 30 * static_cast<int>(c.loggers)) {
                    stopping = true;
                    QTimer::singleShot(0, [doc] {
                        // Each tab's logger stops, the last one ends the session.
                        for (int tab = doc->GetEntryCount() - 1; tab >= 0 && doc->IsRealTimeModeActive(); --tab) {
                            doc->SetCurrentEntry(tab);
                            doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                        }
                    });
                }
            });
            StartMonitoring(*manager);
            manager->RemoveEventHandler(watch);
        };
        Download(app, c.simulator, 1, [&](CGlobalOptions& options) {
            options.SetIgnoreUSBReceiver(1);
            options.SetShowMultipleLoggersOnSeparateTabs(1);
            options.SetProcessDir(processes.c_str());
            options.SetUseProcessFile(0);
            options.SetSpecifyOvenProductAndRecipeWhenDownloading(0);
            app.GetCustomizeableFeatures()->SetFeatureShown(368, 1);
        });
        startInstead = nullptr;
        otherDialogs = nullptr;
        CKalvixDoc* doc = app.GetDocument();
        EXPECT_FALSE(doc->IsRealTimeModeActive()) << ShownMessages();
        ASSERT_EQ(asked.size(), c.loggers) << "once for each logger " << ::testing::PrintToString(asked);
        ASSERT_EQ(whileAsked.size(), c.loggers) << "every question answered";
        EXPECT_EQ(mostShown, 1) << "one question at a time";
        EXPECT_FALSE(silenceTold) << "a logger said silent while its question was open";
        ASSERT_EQ(doc->GetEntryCount(), static_cast<int>(c.loggers)) << "a tab for each logger";
        int samples = 0;
        std::set<std::string> loggers;
        for (int tab = 0; tab < doc->GetEntryCount(); ++tab) {
            const CVekfile* run = doc->GetEntryRun(tab);
            ASSERT_NE(run, nullptr);
            const std::string logger = run->GetLoggerName().GetString();
            SCOPED_TRACE(logger);
            loggers.insert(logger);
            // The chooser for this logger named it, and its run has that set-up.
            const auto question = std::find_if(asked.begin(), asked.end(), [&logger](const std::string& title) {
                return title.find(logger) != std::string::npos;
            });
            ASSERT_NE(question, asked.end()) << ::testing::PrintToString(asked);
            ASSERT_NE(run->GetProcessFile(), nullptr);
            ASSERT_NE(run->GetProcessFile()->GetOven(), nullptr);
            EXPECT_EQ(std::string(run->GetProcessFile()->GetOven()->GetManufacturer().GetString()), chosen[*question]);
            EXPECT_GT(run->GetResultsSetCount(), 0) << "the set-up's analyses";
            // Every frame's reading once, in order, each 100 ms after the
            // one before it: the first probe reads 20 degrees and a tenth
            // more each frame, 29.9 followed by 20.
            const CProbeResult* probe = run->GetProbeResult(0);
            ASSERT_NE(probe, nullptr);
            ASSERT_GT(probe->GetSampleCount(), kReadingsWhileAsked + 30);
            CMilliseconds first;
            ASSERT_TRUE(probe->GetSampleTime(0, first));
            for (int i = 1; i < probe->GetSampleCount(); ++i) {
                const double step = std::fmod(probe->GetValue(static_cast<unsigned>(i)) -
                                                  probe->GetValue(static_cast<unsigned>(i - 1)) + 10.0,
                                              10.0);
                ASSERT_NEAR(step, 0.1, 1e-6) << "reading " << i;
                CMilliseconds time;
                ASSERT_TRUE(probe->GetSampleTime(static_cast<unsigned>(i), time));
                ASSERT_EQ(time.GetMilliseconds() - first.GetMilliseconds(), 100LL * i) << "reading " << i;
            }
            samples += probe->GetSampleCount();
        }
        EXPECT_EQ(loggers.size(), c.loggers);
        for (const int count : whileAsked)
            EXPECT_GE(count, kReadingsWhileAsked) << "readings came while the question was open";
        EXPECT_EQ(samples, packets) << "every reading delivered, the chooser open or not, is in its logger's run";
        app.ExitInstance();
    }
}

// Start Monitoring on two radio loggers heard through one receiver, with OPC
// on, their first probes rising two degrees a packet from the 100th; once
// both send, the user makes the set-up's maximum rule (ten degrees above
// every reading so far, however late a slow machine hears the second logger)
// one watched live. Each logger of the session's set raises its own alarm when
// its probe passes the limit: on its own run, in the alarm window (one after
// the other, each naming its logger) and on its own OPC items.
TEST_F(LiveSessionOnPty, EveryLoggerOfTheSetRaisesItsLiveMaximumAlarm)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}});
    DownloadApp app(folder.Folder());
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    // The logger each alarm window shown names, by its place in the set.
    std::vector<int> windowLoggers;
    // The loggers whose "RunAlarmsCount" item was set.
    std::set<int> alarmItems;
    // The rule's limit, set when both loggers are heard.
    double limit = 50.0;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        doc->GetSetUpHooks().editProcessFile = [&limit](CProcessFile& copy, int, bool) {
            CRecipe* recipe = copy.GetRecipe();
            auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(recipe->FindAnalysisParameters(2, 0));
            if (maxMin == nullptr) {
                maxMin = new CMaximumMinimumAnalysisParameters;
                recipe->AddAnalysisParameters(maxMin);
            }
            maxMin->DeleteAlarmParameters();
            maxMin->AddAlarmParameters(new CAlarmParametersDouble(1, limit, 1, -1, 1));
            return true;
        };
        auto& hooks = doc->GetApplicationHooks();
        const auto publish = hooks.publishOpcLoggerValue;
        ASSERT_TRUE(publish);
        hooks.publishOpcLoggerValue = [&alarmItems, publish](int transmitter, int property, const void* value) {
            if (property == kOpcRunAlarmsCount)
                alarmItems.insert(transmitter);
            publish(transmitter, property, value);
        };
        enum { kHearing, kWatched, kDone } phase = kHearing;
        int packetsSinceEdit = 0;
        const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&, doc](const SCommsManagerEvent&) {
            const CVekfile* base = doc->GetLiveRun();
            const auto heard = [](const CVekfile* run) {
                return run != nullptr && run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 2;
            };
            // The latest reading of a logger's first probe.
            const auto latest = [](const CVekfile* run) {
                const CProbeResult* probe = run != nullptr && run->GetProbeCount() > 0 ? run->GetProbeResult(0) : nullptr;
                return probe != nullptr && probe->GetSampleCount() > 0
                           ? probe->GetValue(static_cast<unsigned>(probe->GetSampleCount() - 1))
                           : 0.0;
            };
            // The highest latest reading of any probe of a logger.
            const auto highest = [](const CVekfile* run) {
                double top = 0.0;
                for (int p = 0; p < run->GetProbeCount(); ++p)
                    if (const CProbeResult* probe = run->GetProbeResult(p); probe->GetSampleCount() > 0)
                        top = std::max(top, probe->GetValue(static_cast<unsigned>(probe->GetSampleCount() - 1)));
                return top;
            };
            const bool both = heard(base) && base->GetOverlayCount() == 1 && heard(base->GetOverlay(0));
            if (phase == kHearing && both) {
                phase = kWatched;
                limit = std::max(highest(base), highest(base->GetOverlay(0))) + 10.0;
                QTimer::singleShot(0, [doc] { doc->OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr); });
            } else if (phase == kWatched && ((latest(base) > limit + 100.0 && latest(base->GetOverlay(0)) > limit + 100.0) ||
                                             ++packetsSinceEdit == 2000)) {
                phase = kDone;
                QTimer::singleShot(0, [doc, &windowLoggers] {
                    // Each alarm shown is acknowledged, and the next one shows.
                    const SKalvixDocRealTimeAlarms* popUps = doc->GetRealTimeAlarms();
                    for (int shown = 0; popUps != nullptr && popUps->queue->GetAlarmWindow() != nullptr &&
                                        popUps->queue->GetAlarmWindow()->isVisible() && shown < 4;
                         ++shown) {
                        windowLoggers.push_back(popUps->queue->GetAlarmWindow()->GetAlarm()->m_nRunIndex);
                        popUps->queue->GetAlarmWindow()->OnOK();
                        QApplication::processEvents();
                    }
                    doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                });
            }
            return 0;
        });
        StartMonitoring(*manager);
        manager->RemoveEventHandler(watch);
        hooks.publishOpcLoggerValue = publish;
        doc->GetSetUpHooks().editProcessFile = nullptr;
    };
    Download(app,
             {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234", "--second-transmitter", "5678", "--rise",
              "100:20"},
             1, [](CGlobalOptions& options) {
                 options.SetEnableOPC(1);
                 options.SetIgnoreUSBReceiver(1);
                 options.SetAlarmBeep(0);
             });
    const CVekfile* run = nullptr;
    ASSERT_NO_FATAL_FAILURE(KeptTwoLoggerRun(app, run));
    const auto liveMaximumAlarms = [](const CVekfile* logger) {
        int count = 0;
        for (int i = 0; i < logger->GetAlarmCount(); ++i)
            if (const CAlarm* alarm = logger->GetAlarm(i); alarm->GetSource() == 1 && alarm->GetTextCode() == 6)
                ++count;
        return count;
    };
    EXPECT_GE(liveMaximumAlarms(run), 1) << "the leading logger";
    EXPECT_GE(liveMaximumAlarms(run->GetOverlay(0)), 1) << "the further logger";
    std::sort(windowLoggers.begin(), windowLoggers.end());
    windowLoggers.erase(std::unique(windowLoggers.begin(), windowLoggers.end()), windowLoggers.end());
    EXPECT_EQ(windowLoggers, (std::vector<int>{-1, 0})) << "an alarm window for each logger of the set";
    for (const CVekfile* logger : {run, static_cast<const CVekfile*>(run->GetOverlay(0))})
        EXPECT_EQ(alarmItems.count(logger->GetLoggerNumber()), 1u) << logger->GetLoggerName().GetString();
    app.ExitInstance();
}

// Start Monitoring from the menus on two radio loggers heard through one
// receiver, 10 samples a second each, with OPC on: both loggers have their
// items, and a plant's client subscribed to their SequenceID at 100 ms
// publishing, 50 ms sampling and a queue of 10 hears every sequence number
// the program received, once and in order, though the samples reach the
// program five at a time.
TEST_F(LiveSessionOnPty, BothLoggersAreOnOpcUaAndASubscribedClientHearsEverySample)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}});
    DownloadApp app(folder.Folder());
    constexpr int kWanted = 40;        // sequence numbers heard per logger
    constexpr int kMaxPackets = 1200;  // the session ends here at the latest
    // What the program published per transmitter: the sequence numbers of
    // the statuses it received, past the sequence window's first ones.
    std::map<int, std::vector<long>> published;
    // What the client heard per transmitter; `enough` once it heard enough
    // or gave up (the session then ends).
    std::mutex heardLock;
    std::map<int, std::vector<long>> heard;
    std::vector<std::string> items;
    std::atomic<bool> enough{false};
    std::atomic<bool> stopClient{false};
    std::string clientError;
    std::thread client;
    int packets = 0;
    const auto listen = [&](uint16_t port) {
        CUaClient c;
        if (!c.Connect("127.0.0.1", port)) {
            clientError = "no connection: " + c.Error();
            enough = true;
            return;
        }
        // The loggers' items, as a plant's client finds them in the folder.
        std::map<int, std::string> sequenceOf;   // transmitter -> item
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (sequenceOf.size() < 2 && std::chrono::steady_clock::now() < until && !stopClient) {
            sequenceOf.clear();
            const auto browsed = c.Browse({SUaNodeId::Numeric(1, COPCServer::kFolderId)});
            std::vector<std::string> found;
            if (browsed.size() == 1)
                for (const SUaReferenceDescription& r : browsed[0].references)
                    found.push_back(r.browseName.name);
            for (const std::string& name : found) {
                const std::size_t dot = name.find(".SequenceID");
                if (dot == std::string::npos)
                    continue;
                const auto id = c.Read({{SUaNodeId::String(1, name.substr(0, dot) + ".TransmitterID")}});
                if (id.size() == 1 && id[0].status == kUaGood && !id[0].value.values.empty())
                    sequenceOf[static_cast<int>(std::get<int64_t>(id[0].value.values[0]))] = name;
            }
            {
                std::lock_guard lock(heardLock);
                items = found;
            }
            if (sequenceOf.size() < 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (sequenceOf.size() < 2) {
            clientError = "the loggers' items did not appear";
            enough = true;
            return;
        }
        const SUaSubscriptionAnswer s =
            UaRequests::ReadSubscription(c.Call(UaRequests::CreateSubscription(c.Token(), 100, 600, 20)));
        std::vector<SUaMonitoredItemRequest> monitored;
        std::vector<int> transmitters;
        for (const auto& [transmitter, name] : sequenceOf) {
            SUaMonitoredItemRequest item;
            item.item.nodeId = SUaNodeId::String(1, name);
            item.parameters.clientHandle = static_cast<uint32_t>(transmitters.size());
            item.parameters.samplingInterval = 50;
            item.parameters.queueSize = 10;
            monitored.push_back(item);
            transmitters.push_back(transmitter);
        }
        if (UaRequests::ReadMonitoredItems(
                c.Call(UaRequests::CreateMonitoredItems(c.Token(), s.subscriptionId, monitored)))
                .size() != monitored.size()) {
            clientError = "the items could not be monitored";
            enough = true;
            return;
        }
        for (int i = 0; i < 2; ++i)
            c.Send(UaRequests::Publish(c.Token(), {}, 10000));
        std::map<uint32_t, uint32_t> statusHeard;   // client handle -> status last heard
        while (!stopClient) {
            uint32_t id = 0;
            std::vector<uint8_t> body;
            if (!c.ReceiveAny(id, body, 200))
                continue;
            const SUaPublishAnswer a = UaRequests::ReadPublish(body);
            if (UaIsBad(a.serviceResult)) {
                clientError = "a publish failed";
                enough = true;
                return;
            }
            std::lock_guard lock(heardLock);
            for (const SUaDataChange& change : a.changes) {
                if (change.clientHandle >= transmitters.size() || change.value.value.values.empty())
                    continue;
                // A change of the status alone (a logger that fell silent
                // for a while on a slow machine: its last value uncertain)
                // is no sample; the same value of the same status twice is.
                const long value = static_cast<long>(std::get<int64_t>(change.value.value.values[0]));
                const uint32_t status = change.value.hasStatus ? change.value.status : kUaGood;
                std::vector<long>& of = heard[transmitters[change.clientHandle]];
                uint32_t& last = statusHeard[change.clientHandle];
                if (of.empty() || of.back() != value || last == status)
                    of.push_back(value);
                last = status;
            }
            enough = heard.size() == 2 && std::all_of(heard.begin(), heard.end(), [](const auto& h) {
                         return h.second.size() > static_cast<std::size_t>(kWanted);
                     });
            c.Send(UaRequests::Publish(c.Token(),
                                       a.keepAlive ? std::vector<std::pair<uint32_t, uint32_t>>{}
                                                   : std::vector<std::pair<uint32_t, uint32_t>>{
                                                         {a.subscriptionId, a.sequenceNumber}},
                                       10000));
        }
    };
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        const int statuses = manager->RegisterEventHandler(kCommsEventTelemetryStatus, [&](const SCommsManagerEvent& e) {
            const auto* status = static_cast<const CTelemetryStatus*>(e.first);
            std::lock_guard lock(heardLock);
            if (status != nullptr && status->GetTransmitter() != 0 && status->GetSequenceId() >= status->GetWindowSize())
                published[status->GetTransmitter()].push_back(status->GetSequenceId());
            return 0;
        });
        const int data = manager->RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
            const int packet = ++packets;
            QTimer::singleShot(0, [&, doc, packet] {
                if (packet == 1 && !client.joinable())
                    if (const COPCServer* server = running.GetOPCServer(); server != nullptr && server->IsOPCUARunning())
                        client = std::thread(listen, server->OPCUAPort());
                if ((enough || packet == kMaxPackets) && doc->IsRealTimeModeActive())
                    doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
            });
            return 0;
        });
        StartMonitoring(*manager);
        manager->RemoveEventHandler(data);
        manager->RemoveEventHandler(statuses);
        // What was published last reaches the client within a publishing
        // interval or two; a machine ten times slower is given half a
        // minute, and the comparison below names what did not come.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto caughtUp = [&] {
            std::lock_guard lock(heardLock);
            return std::all_of(published.begin(), published.end(), [&](const auto& p) {
                const auto h = heard.find(p.first);
                return h != heard.end() && !h->second.empty() && !p.second.empty() &&
                       h->second.back() == p.second.back();
            });
        };
        while (!caughtUp() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    Download(app, {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234", "--second-transmitter", "5678"},
             1, [](CGlobalOptions& options) {
                 options.SetEnableOPC(1);
                 options.SetIgnoreUSBReceiver(1);
             });
    stopClient = true;
    if (client.joinable())
        client.join();
    ASSERT_TRUE(clientError.empty()) << clientError << " " << ShownMessages();
    const CVekfile* run = nullptr;
    ASSERT_NO_FATAL_FAILURE(KeptTwoLoggerRun(app, run));
    // Each logger's items, named after its number.
    for (const CVekfile* logger : {run, static_cast<const CVekfile*>(run->GetOverlay(0))}) {
        const std::string item =
            "Logger" + std::to_string(OPCLoggerNumberFromText(logger->GetLoggerName().GetString())) + ".SequenceID";
        EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;
    }
    ASSERT_EQ(published.size(), 2u);
    for (const auto& [transmitter, sequences] : published) {
        SCOPED_TRACE(transmitter);
        const std::vector<long>& got = heard[transmitter];
        ASSERT_FALSE(got.empty());
        EXPECT_GT(got.size(), static_cast<std::size_t>(kWanted)) << "the session ended before enough samples came";
        // From the value the client found on subscribing on, every number
        // the program published, each once (a repeated status is no change);
        // a client that subscribed before the first number (the item's
        // first value, on a slow machine) hears every one after it.
        std::vector<long> expected;
        auto first = std::find(sequences.begin(), sequences.end(), got.front());
        if (first == sequences.end()) {
            expected.push_back(got.front());
            first = sequences.begin();
        }
        for (auto it = first; it != sequences.end(); ++it)
            if (expected.empty() || expected.back() != *it)
                expected.push_back(*it);
        EXPECT_EQ(got, expected);
    }
    app.ExitInstance();
}

// A cable logger of another family (a Korb3) downloaded first, then a radio
// session: the session's run names the logger its frames come from (a
// Zel18) and keeps the internal temperature they carry (25.0 °C), and so
// does its report printed to PDF; no trace of the logger tested before.
TEST_F(LiveSessionOnPty, ARadioRunsReportNamesTheLoggerItsFramesCameFrom)
{
    const CScopedStringTable names({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Download %d"}, {24459, "~"},
                                    {710, "Logger type"}, {1027, "Internal temperature"}, {2730, "Zel18"},
                                    {1865, "Korb3"}});
    DownloadApp app(folder.Folder());
    int cableRuns = 0;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        cableRuns = doc->GetEntryCount();
        // The radio receiver on the same port, with the logger it hears.
        simulator = std::make_unique<SimulatorProcess>(
            std::vector<std::string>{"--persona", "silent", "--telemetry", "Y", "--receivers", "1234"});
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kPort, simulator->SlavePath());
        CCommsManager* manager = running.GetCommsManager();
        int packets = 0;
        const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&, doc](const SCommsManagerEvent&) {
            if (++packets == 20)
                QTimer::singleShot(0, [doc] { doc->OnCmdMsg(ID_STOP_MONITORING, nullptr); });
            return 0;
        });
        StartMonitoring(*manager);
        manager->RemoveEventHandler(watch);
    };
    otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x7, 0); };
    Download(app, {"--persona", "vek21-23", "--hot-data", "0"}, 1);
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_GT(cableRuns, 0) << "the cable logger was downloaded " << ShownMessages();
    ASSERT_EQ(doc->GetEntryCount(), cableRuns + 1) << ShownMessages();
    EXPECT_EQ(doc->GetEntryRun(0)->GetLoggerType(), 23);
    CVekfile* radio = doc->GetEntryRun(cableRuns);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetLoggerType(), 16) << "the type its frames declare";
    EXPECT_NEAR(radio->GetLoggerInternalTemperature().GetCelsius(), 25.0, 1e-6);
    doc->SetCurrentEntry(cableRuns);
    std::string pdf;
    {
        kalvix::ui::CScopedModalLoopHandler dialogs([&pdf](QDialog& shown) {
            auto* dialog = qobject_cast<CPrintToPdfDlg*>(&shown);
            if (dialog == nullptr)
                return static_cast<int>(QDialog::Rejected);
            dialog->GetNameEdit()->setText("radio run");
            pdf = std::string(dialog->GetFolder().GetString()) + "/radio run.pdf";
            dialog->OnOK();
            return dialog->result();
        });
        doc->OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
    }
    const std::string text = PdfText(pdf);
    ASSERT_FALSE(text.empty()) << pdf;
    EXPECT_NE(text.find("Zel18"), std::string::npos) << text;
    EXPECT_EQ(text.find("Korb3"), std::string::npos) << text;
    EXPECT_NE(text.find("25.0"), std::string::npos) << text;
    app.ExitInstance();
}

// What a live session shows of its loggers falling silent and being heard
// again, watched from the window's thread as the user sees it: every
// message of the status bar, the radio tool's marks, and each logger's OPC
// items (its sequence and first reading, its "Stopped" item).
struct SSilenceSeen
{
    explicit SSilenceSeen(DownloadApp& running) : app(running)
    {
        QObject::connect(running.GetMainFrame()->statusBar(), &QStatusBar::messageChanged,
                         [this](const QString& text) { messages.push_back(text.toStdString()); });
    }
    // The messages shown that begin with the text.
    int MessagesStartingWith(const std::string& text) const
    {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&text](const std::string& message) {
            return message.rfind(text, 0) == 0;
        }));
    }
    // The part of the status bar's message the user sees, in a window 1024
    // wide: what fits left of the panes beside it.
    std::string VisibleMessage() const
    {
        CMainFrame* frame = app.GetMainFrame();
        frame->showNormal();
        frame->resize(1024, 768);
        QStatusBar* bar = frame->statusBar();
        bar->layout()->activate();
        int room = bar->width();
        for (const QWidget* pane : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (pane->isVisible())
                room = std::min(room, pane->x());
        const QString message = bar->currentMessage();
        // The message starts a few pixels in from the bar's left.
        int fits = 0;
        while (fits < message.size() && bar->fontMetrics().horizontalAdvance(message.left(fits + 1)) <= room - 8)
            ++fits;
        return message.left(fits).toStdString();
    }
    // The messages shown that hold the text.
    int MessagesWith(const std::string& text) const
    {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&text](const std::string& message) {
            return message.find(text) != std::string::npos;
        }));
    }
    CRealTimeToolRax21Dlg* Tool() const { return static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true)); }
    // The one-logger tool of the older telemetry.
    CRealTimeToolDlg* CableTool() const { return static_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false)); }
    // The session's live run (null before it has one), with the real-time
    // tool opened beside it as the user opens it.
    const CVekfile* LiveRunWithToolOpen() const
    {
        CKalvixDoc* doc = app.GetDocument();
        const CVekfile* run = doc->GetLiveRun();
        const CDialog* tool = cable ? static_cast<const CDialog*>(CableTool()) : Tool();
        if (run != nullptr && (tool == nullptr || !tool->isVisible()))
            doc->OnCmdMsg(ID_REAL_TIME_TOOL, nullptr);
        return run;
    }
    // The graph's title of the run shown.
    std::string GraphTitle() const
    {
        const CGraphView* view = app.GetMainFrame()->GetGraphView();
        return view != nullptr && view->GetProfileChart() != nullptr ? view->GetProfileChart()->GetTitleText(0)
                                                                     : std::string();
    }
    // The live title says since when nothing came, or nothing of it.
    bool TitleSays(bool silent) const
    {
        const std::string title = GraphTitle();
        return title.find("[ Live") != std::string::npos &&
               (title.find("Live: No data since ") != std::string::npos) == silent;
    }
    // A phase before the last waited for longer than half a minute (a
    // sanitizer build on a busy two-core machine takes ten seconds and more
    // to hear both loggers): the session is stopped, the phase kept for the
    // failure's message.
    template <typename Phase>
    bool GiveUpAfterHalfAMinute(const QElapsedTimer& inPhase, Phase& phase, Phase& givenUpIn) const
    {
        if (inPhase.elapsed() <= 30000 || phase >= Phase::kDone)
            return false;
        givenUpIn = phase;
        phase = Phase::kGivenUp;
        app.GetDocument()->OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return true;
    }
    // The readings of a run's first probe (0 without probes).
    static int Samples(const CVekfile* run)
    {
        return run != nullptr && run->GetProbeCount() > 0 ? run->GetProbeResult(0)->GetSampleCount() : 0;
    }
    // Whether the tool marks the line of the transmitter.
    bool ToolMarksSilent(unsigned transmitter) const
    {
        if (cable) {
            const CRealTimeToolDlg* shown = CableTool();
            return shown != nullptr && shown->IsLoggerSilent(nullptr) &&
                   shown->GetSilenceText().Find("No data since") == 0;
        }
        CRealTimeToolRax21Dlg* tool = Tool();
        for (int i = 0; tool != nullptr && i < tool->GetLoggerCount(); ++i)
            if (tool->GetLoggerId(i) == transmitter)
                return tool->IsLoggerSilent(i) && tool->GetPanel(i)->m_bSilent != 0 &&
                       tool->GetPanel(i)->m_strFooterMessage.Find("No data since") == 0;
        return false;
    }
    // The program's OPC UA address space (none without it) and the node of
    // one of the transmitter's items.
    const CUaAddressSpace* Space() const
    {
        COPCServer* server = app.GetOPCServer();
        return server != nullptr && server->GetOPCUAServer() != nullptr ? &server->GetOPCUAServer()->AddressSpace()
                                                                        : nullptr;
    }
    SUaNodeId ItemNode(unsigned transmitter, const char* property) const
    {
        return SUaNodeId::String(
            1, OPCLoggerPrefix(app.GetOPCLoggerNumber(static_cast<int>(transmitter), true)) + "." + property);
    }
    // The data value of one of the transmitter's OPC items (none without it).
    std::optional<SUaDataValue> Item(unsigned transmitter, const char* property) const
    {
        const CUaAddressSpace* space = Space();
        if (space == nullptr)
            return std::nullopt;
        const std::optional<SUaNode> node = space->Find(ItemNode(transmitter, property));
        if (!node)
            return std::nullopt;
        return node->value;
    }
    // The items its packets feed are uncertain, holding their last values of
    // no later than `before`, and it says it stopped; or they are good again
    // and it says it did not.
    bool ItemsSay(unsigned transmitter, bool silent, std::int64_t before = 0) const
    {
        const std::optional<SUaDataValue> stopped = Item(transmitter, "Stopped");
        if (!stopped || !stopped->hasValue || stopped->value.values.empty() ||
            std::get<bool>(stopped->value.values[0]) != silent || (stopped->hasStatus && stopped->status != kUaGood))
            return false;
        for (const char* fed : {"SequenceID", "Reading[0]"}) {
            const std::optional<SUaDataValue> value = Item(transmitter, fed);
            if (!value || !value->hasValue)
                return false;
            const std::uint32_t status = value->hasStatus ? value->status : kUaGood;
            if (status != (silent ? kUaUncertainLastUsableValue : kUaGood))
                return false;
            // An OPC DA client reads the same quality.
            if (DaQuality(transmitter, fed) != (silent ? kOPCQualityUncertainLastUsable : kOPCQualityGood))
                return false;
            if (silent && (!value->hasSourceTimestamp || value->sourceTimestamp > before))
                return false;
        }
        return true;
    }

    // The quality an OPC DA client reads of one of the transmitter's items
    // through the kit (good without kit).
    std::uint16_t DaQuality(unsigned transmitter, const char* property) const
    {
        COPCServer* server = app.GetOPCServer();
        if (server == nullptr || !server->IsKitLoaded())
            return kOPCQualityGood;
        const std::string name =
            OPCLoggerPrefix(app.GetOPCLoggerNumber(static_cast<int>(transmitter), true)) + "." + property;
        COPCTag tag;
        if (!server->GetTag(server->FindTag(name), tag))
            return 0;
        char text[512];
        SOPCKitValue value{};
        value.buffer = text;
        value.capacity = sizeof text;
        std::uint16_t quality = 0;
        std::int64_t timestamp = 0;
        server->OnDeviceRead(tag.handle, &value, &quality, &timestamp);
        return quality;
    }

    DownloadApp& app;
    std::vector<std::string> messages;
    bool cable = false;  // the session shows the one-logger tool
};

// Two simulated loggers heard through one receiver, their frames declaring
// 100 ms: when the simulator stops sending (a logger out of reach), each
// logger is told once it has been silent for longer than its interval
// allows: the status bar names it, the radio tool marks its panel, and its
// OPC items say it stopped, its values left uncertain at the time of its
// last packet. When the simulator sends again each logger is told it is
// heard again, its items good, and its readings go on; with the simulator
// gone for good they are told silent again, and Stop Monitoring keeps
// every reading they sent.
TEST_F(LiveSessionOnPty, ALoggerFallingSilentIsToldAndTakenUpAgain)
{
    const CScopedStringTable names(
        {{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}, {762, "Full"}, {1563, "Live"}});
    DownloadApp app(folder.Folder());
    enum EPhase { kHearing, kPaused, kResumed, kEnded, kDone, kGivenUp } phase = kHearing;
    EPhase givenUpIn = kDone;
    std::map<EPhase, bool> toolMarked, itemsSaid, titleSaid;
    bool kitLoaded = false;
    std::map<EPhase, int> silentMessages, heardMessages;
    std::string lastSilenceMessage, shownSilence, silenceTip;
    std::vector<unsigned> transmitters, published;
    std::vector<CString> loggerNames;
    std::vector<int> samplesAtPause, samplesAtEnd;
    const auto samplesOf = &SSilenceSeen::Samples;
    // Every value the fed items took from the resume on, as a subscribed
    // client hears them: an old value never turns good again.
    std::int64_t resumedAt = 0;
    std::map<std::string, std::uint64_t> watchedFrom;
    std::vector<std::string> oldValuesMadeGood;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        SSilenceSeen seen(running);
        QElapsedTimer inPhase;
        inPhase.start();
        const auto next = [&](EPhase to) {
            phase = to;
            inPhase.restart();
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const CVekfile* base = seen.LiveRunWithToolOpen();
            if (base == nullptr)
                return;
            const std::vector<const CVekfile*> runs{base, base->GetOverlayCount() > 0 ? base->GetOverlay(0) : nullptr};
            const auto all = [&](const std::function<bool(unsigned)>& holds) {
                return std::all_of(transmitters.begin(), transmitters.end(), holds);
            };
            const auto record = [&](EPhase at, bool silent) {
                toolMarked[at] = all([&](unsigned t) { return seen.ToolMarksSilent(t) == silent; });
                // Silent, the last values came at least the second allowed
                // before now (DateTime ticks of 100 ns).
                const std::int64_t lastBefore = UaDateTimeNow() - 10000000;
                itemsSaid[at] = std::all_of(published.begin(), published.end(),
                                            [&](unsigned t) { return seen.ItemsSay(t, silent, lastBefore); });
                titleSaid[at] = seen.TitleSays(silent);
                kitLoaded = running.GetOPCServer() != nullptr && running.GetOPCServer()->IsKitLoaded();
                silentMessages[at] = seen.MessagesStartingWith("No data: ");
                for (const CString& name : loggerNames)
                    heardMessages[at] += seen.MessagesWith(std::string(name.GetString()) + " heard again");
            };
            if (seen.GiveUpAfterHalfAMinute(inPhase, phase, givenUpIn))
                return;
            switch (phase) {
            case kHearing:
                // Both loggers heard a few times, the items of those that
                // have them published.
                if (runs[1] == nullptr || samplesOf(runs[0]) < 3 || samplesOf(runs[1]) < 3)
                    return;
                transmitters = {static_cast<unsigned>(runs[0]->GetLoggerNumber()),
                                static_cast<unsigned>(runs[1]->GetLoggerNumber())};
                published.clear();
                for (const unsigned t : transmitters)
                    if (seen.Item(t, "SequenceID") && seen.Item(t, "Reading[0]"))
                        published.push_back(t);
                if (published.empty() ||
                    !std::all_of(published.begin(), published.end(), [&](unsigned t) { return seen.ItemsSay(t, false); }) ||
                    !seen.TitleSays(false))
                    return;
                // Named as the program names a logger that did not tell its name.
                loggerNames.clear();
                for (const CVekfile* run : runs) {
                    CString name = run->GetLoggerName();
                    if (name.IsEmpty())
                        name.Format("Logger #%d", run->GetLoggerNumber());
                    loggerNames.push_back(name);
                }
                simulator->Pause();
                samplesAtPause = {samplesOf(runs[0]), samplesOf(runs[1])};
                record(kHearing, false);
                next(kPaused);
                return;
            case kPaused:
                if (!all([&](unsigned t) { return seen.ToolMarksSilent(t); }))
                    return;
                record(kPaused, true);
                for (const std::string& message : seen.messages)
                    if (message.find("No data: ") == 0)
                        lastSilenceMessage = message;
                shownSilence = seen.VisibleMessage();
                silenceTip = running.GetMainFrame()->statusBar()->toolTip().toStdString();
                for (const unsigned t : published)
                    for (const char* fed : {"SequenceID", "Reading[0]"}) {
                        const SUaNodeId node = seen.ItemNode(t, fed);
                        seen.Space()->Watch(node);
                        watchedFrom[node.text] = seen.Space()->LastChange(node);
                    }
                resumedAt = UaDateTimeNow();
                simulator->Resume();
                next(kResumed);
                return;
            case kResumed:
                if (all([&](unsigned t) { return seen.ToolMarksSilent(t); }) || samplesOf(runs[0]) <= samplesAtPause[0] ||
                    samplesOf(runs[1]) <= samplesAtPause[1] ||
                    !std::all_of(published.begin(), published.end(), [&](unsigned t) { return seen.ItemsSay(t, false); }))
                    return;
                record(kResumed, false);
                for (const auto& [name, from] : watchedFrom) {
                    const SUaNodeId node = SUaNodeId::String(1, name);
                    std::vector<SUaDataValue> changes;
                    seen.Space()->ChangesSince(node, from, changes);
                    seen.Space()->Unwatch(node);
                    for (const SUaDataValue& change : changes)
                        if (!(change.hasStatus && change.status != kUaGood) && change.sourceTimestamp < resumedAt)
                            oldValuesMadeGood.push_back(name);
                }
                simulator.reset();
                next(kEnded);
                return;
            case kEnded:
                if (!all([&](unsigned t) { return seen.ToolMarksSilent(t); }))
                    return;
                record(kEnded, true);
                samplesAtEnd = {samplesOf(runs[0]), samplesOf(runs[1])};
                next(kDone);
                doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                return;
            case kDone:
            case kGivenUp: return;
            }
        });
        watch.start(20);
        CCommandRouter::Instance().UpdateActions();
        WhileLoggerWatched(*running.GetCommsManager(), [&] {
            CCommandRouter::Instance().Action(ID_START_MONITORING)->trigger();
            return 0;
        });
        watch.stop();
    };
    // The OPC DA kit in the program's folder, as installed.
    std::filesystem::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/WtOPCSvr.so", folder.Path("WtOPCSvr.so"));
    Download(app, {"--persona", "vek21-23", "--telemetry", "Y", "--interleave", "1", "--second-transmitter", "5678"},
             1, [](CGlobalOptions& options) {
                 options.SetIgnoreUSBReceiver(1);
                 options.SetEnableOPC(1);
                 options.SetEnableOPCUA(1);
             });
    ASSERT_EQ(phase, kDone) << "stopped waiting in phase " << givenUpIn << ": " << ShownMessages();
    EXPECT_EQ(transmitters.size(), 2u);
    EXPECT_EQ(transmitters[0] == transmitters[1], false);
    EXPECT_TRUE(kitLoaded) << "the OPC DA clients' items are checked too";
    // Before: heard, good, nothing said.
    EXPECT_TRUE(itemsSaid[kHearing]);
    EXPECT_TRUE(titleSaid[kHearing]);
    EXPECT_EQ(silentMessages[kHearing], 0);
    // Silent: each logger told once by name, marked, its items uncertain.
    EXPECT_TRUE(toolMarked[kPaused]);
    EXPECT_TRUE(itemsSaid[kPaused]);
    EXPECT_TRUE(titleSaid[kPaused]) << "the graph's live title says since when";
    EXPECT_EQ(silentMessages[kPaused], 2);
    // The second logger told silent leaves the first named beside it, each
    // with the time of its last data, in the part of the status bar the
    // user sees (a window 1024 wide), and the tooltip says what it means.
    const std::regex since(R"( since \d\d:\d\d:\d\d)");
    for (const CString& name : loggerNames) {
        EXPECT_TRUE(std::regex_search(shownSilence, std::regex(std::string(name.GetString()) + R"( since \d\d:\d\d:\d\d)")))
            << "visible: '" << shownSilence << "' of '" << lastSilenceMessage << "'";
        EXPECT_NE(silenceTip.find(name.GetString()), std::string::npos) << silenceTip;
    }
    EXPECT_EQ(shownSilence, lastSilenceMessage) << "cut off";
    EXPECT_NE(silenceTip.find("The logger or its radio receiver is not heard"), std::string::npos) << silenceTip;
    EXPECT_EQ(heardMessages[kPaused], 0);
    // Heard again: told, the marks gone, the items good.
    EXPECT_TRUE(toolMarked[kResumed]);
    EXPECT_TRUE(itemsSaid[kResumed]);
    EXPECT_TRUE(titleSaid[kResumed]);
    EXPECT_EQ(heardMessages[kResumed], 2);
    EXPECT_TRUE(oldValuesMadeGood.empty()) << "a value from before the silence turned good again: "
                                           << ::testing::PrintToString(oldValuesMadeGood);
    // Gone for good: told again.
    EXPECT_TRUE(toolMarked[kEnded]);
    EXPECT_TRUE(itemsSaid[kEnded]);
    EXPECT_TRUE(titleSaid[kEnded]);
    EXPECT_EQ(silentMessages[kEnded], 4);
    // The run keeps every reading both loggers sent.
    CKalvixDoc* doc = app.GetDocument();
    EXPECT_FALSE(doc->IsRealTimeModeActive());
    ASSERT_EQ(doc->GetEntryCount(), 1);
    const CVekfile* kept = doc->GetVekfile();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->GetOverlayCount(), 1);
    EXPECT_FALSE(kept->IsRealTime());
    // The session over, the run's title is a recorded run's.
    const std::string title = SSilenceSeen(app).GraphTitle();
    EXPECT_EQ(title.find("Live"), std::string::npos) << title;
    EXPECT_EQ(title.find("No data"), std::string::npos) << title;
    EXPECT_EQ(samplesOf(kept), samplesAtEnd[0]);
    EXPECT_EQ(samplesOf(kept->GetOverlay(0)), samplesAtEnd[1]);
    app.ExitInstance();
}

// Logger > Start Monitoring through a radio receiver on a serial port; the
// simulator ends (the receiver unplugged) and starts again on the same
// device, counting its frames from 1 again: the session takes the logger up
// again, the time it was not heard stays a gap of no value, the radio tool
// shows the sequence number the logger now sends and a received share below
// 100 %, and the user is told it is heard again once. Ended once more and
// Stop Monitoring: nothing says it was heard again.
TEST_F(LiveSessionOnPty, ALoggerWhoseDeviceComesBackIsTakenUpAgain)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}});
    const std::vector<std::string> receiver = {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234"};
    DownloadApp app(folder.Folder());
    enum EPhase { kHearing, kEnded, kBack, kGone, kDone, kGivenUp } phase = kHearing;
    EPhase givenUpIn = kDone;
    int samplesAtEnd = 0;
    int heardWhenBack = 0;
    int heardAtStop = -1;
    std::string sequenceShown;
    std::string receivedShown;
    bool lateWhenSilent = false;
    bool shareMarkedWhenSilent = false;
    bool shareMarkedWhenBack = false;
    int heardBeforeStop = 0;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        SSilenceSeen seen(running);
        QElapsedTimer inPhase;
        inPhase.start();
        const auto next = [&](EPhase to) {
            phase = to;
            inPhase.restart();
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const CVekfile* run = seen.LiveRunWithToolOpen();
            if (run == nullptr || phase >= kDone)
                return;
            // A phase is given up after a minute (a machine ten times slower
            // than a developer's takes 20 s to hear 20 samples).
            if (inPhase.elapsed() > 60000) {
                givenUpIn = phase;
                phase = kGivenUp;
                doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                return;
            }
            const unsigned transmitter = static_cast<unsigned>(run->GetLoggerNumber());
            switch (phase) {
            case kHearing:
                if (SSilenceSeen::Samples(run) < 20)
                    return;
                simulator.reset();
                next(kEnded);
                return;
            case kEnded:
                if (!seen.ToolMarksSilent(transmitter))
                    return;
                // The tool says the packets stopped: the next is late, the
                // share received lacks them.
                if (CRealTimeToolRax21Dlg* tool = seen.Tool())
                    for (int i = 0; i < tool->GetLoggerCount(); ++i)
                        if (tool->GetLoggerId(i) == transmitter) {
                            lateWhenSilent = tool->GetPanel(i)->m_strRow5Value.Find("Late") == 0;
                            shareMarkedWhenSilent = tool->GetPanel(i)->m_bRow6Warning != 0;
                        }
                samplesAtEnd = SSilenceSeen::Samples(run);
                // Two seconds unheard, then the receiver is back on its port.
                if (inPhase.elapsed() < 2000)
                    return;
                simulator = std::make_unique<SimulatorProcess>(receiver);
                SetSerialDevicePath(kPort, simulator->SlavePath());
                next(kBack);
                return;
            case kBack:
            {
                if (seen.ToolMarksSilent(transmitter) || SSilenceSeen::Samples(run) < samplesAtEnd + 20)
                    return;
                heardWhenBack = seen.MessagesWith(" heard again");
                CRealTimeToolRax21Dlg* tool = seen.Tool();
                for (int i = 0; tool != nullptr && i < tool->GetLoggerCount(); ++i)
                    if (tool->GetLoggerId(i) == transmitter) {
                        sequenceShown = tool->GetPanel(i)->m_strRow4Value.GetString();
                        receivedShown = tool->GetPanel(i)->m_strRow6Value.GetString();
                        shareMarkedWhenBack = tool->GetPanel(i)->m_bRow6Warning != 0;
                    }
                simulator.reset();
                next(kGone);
                return;
            }
            case kGone:
                if (!seen.ToolMarksSilent(transmitter))
                    return;
                heardBeforeStop = seen.MessagesWith(" heard again");
                next(kDone);
                doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                return;
            case kDone:
            case kGivenUp: return;
            }
        });
        watch.start(20);
        StartMonitoring(*running.GetCommsManager());
        watch.stop();
        QApplication::processEvents();
        heardAtStop = seen.MessagesWith(" heard again") - heardBeforeStop;
    };
    Download(app, receiver, 1, [](CGlobalOptions& options) { options.SetIgnoreUSBReceiver(1); });
    ASSERT_EQ(phase, kDone) << "stopped waiting in phase " << givenUpIn << ": " << ShownMessages();
    EXPECT_EQ(heardWhenBack, 1) << ShownMessages();
    EXPECT_EQ(heardAtStop, 0) << "a gone logger heard again at the stop: " << ShownMessages();
    // Counted afresh from 1, the logger's number now is far below the one
    // it had reached; the share received counts the frames not heard.
    ASSERT_FALSE(sequenceShown.empty());
    EXPECT_LT(std::stol(sequenceShown), 60) << sequenceShown;
    EXPECT_NE(receivedShown, "100%") << receivedShown;
    EXPECT_TRUE(lateWhenSilent) << "the tool still counted down to a next packet";
    EXPECT_TRUE(shareMarkedWhenSilent);
    EXPECT_TRUE(shareMarkedWhenBack) << "a share of " << receivedShown << " shown with its tick";
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 1);
    const CVekfile* kept = doc->GetVekfile();
    ASSERT_NE(kept, nullptr);
    const CProbeResult* probe = kept->GetProbeResult(0);
    ASSERT_NE(probe, nullptr);
    ASSERT_GT(probe->GetSampleCount(), samplesAtEnd + 20);
    // Heard, then a gap of no value for the seconds it was away (frames of
    // 100 ms: at least ten), then heard again.
    int gap = 0;
    for (int i = samplesAtEnd; i < probe->GetSampleCount() && IsUnsetSample(probe->GetValue(static_cast<unsigned>(i))); ++i)
        ++gap;
    EXPECT_GE(gap, 10);
    for (int i = 0; i < samplesAtEnd; ++i)
        ASSERT_FALSE(IsUnsetSample(probe->GetValue(static_cast<unsigned>(i)))) << i;
    EXPECT_FALSE(IsUnsetSample(probe->GetValue(static_cast<unsigned>(probe->GetSampleCount() - 1))));
}

// A radio session from Logger > Start Monitoring keeps an auto-save file
// and is stopped with Stop Monitoring. The program closed normally (its
// window closed, the run declined) leaves no file for the next start to
// offer as a session that ended unexpectedly; a program that never closed
// (killed) leaves its file, and the next start gives the run back.
TEST_F(LiveSessionOnPty, OnlyAProgramThatDidNotCloseLeavesItsLiveRunToBeRecovered)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}});
    const std::string runs = folder.Path("runs");
    std::filesystem::create_directories(runs);
    const auto autoSaved = [&runs] { return ListAutoSaveFiles(runs); };
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed normally" : "never closed");
        for (const std::string& path : autoSaved())
            std::filesystem::remove(path);
        int samples = 0;
        {
            DownloadApp app(folder.Folder());
            startInstead = [&](DownloadApp& running) {
                CKalvixDoc* doc = running.GetDocument();
                QTimer watch;
                QElapsedTimer waited;
                waited.start();
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    const CVekfile* run = doc->GetLiveRun();
                    if (run != nullptr && (SSilenceSeen::Samples(run) >= 10 || waited.elapsed() > 30000)) {
                        samples = SSilenceSeen::Samples(run);
                        doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                    }
                });
                watch.start(20);
                StartMonitoring(*running.GetCommsManager());
            };
            Download(app, {"--persona", "silent", "--telemetry", "Y", "--receivers", "1234"}, 1,
                     [&runs](CGlobalOptions& options) {
                         options.SetIgnoreUSBReceiver(1);
                         options.SetCreateAutosaveTelemetryFile(1);
                         options.SetVekfileDir(runs.c_str());
                     });
            ASSERT_GE(samples, 10) << ShownMessages();
            ASSERT_EQ(autoSaved().size(), 1u) << "the session kept no auto-save file";
            if (closed) {
                messages.clear();
                app.GetMainFrame()->close();
                ASSERT_FALSE(messages.empty()) << "the unsaved run was not asked about";
            }
            app.ExitInstance();
        }
        simulator.reset();
        EXPECT_EQ(autoSaved().size(), closed ? 0u : 1u);
        // The next start.
        DownloadApp next(folder.Folder());
        ASSERT_TRUE(next.InitInstance({}));
        next.GetGlobalOptions()->SetCreateAutosaveTelemetryFile(1);
        next.GetGlobalOptions()->SetVekfileDir(runs.c_str());
        CKalvixDoc* doc = next.GetDocument();
        while (doc->GetEntryCount() > 0)
            doc->CloseEntry(-1, TRUE, FALSE);
        EXPECT_EQ(doc->ReopenFilesAtStartup(0), 1);
        if (closed) {
            EXPECT_EQ(doc->GetEntryCount(), 0) << "a run offered back after a normal end";
        } else {
            ASSERT_EQ(doc->GetEntryCount(), 1);
            EXPECT_EQ(SSilenceSeen::Samples(doc->GetVekfile()), samples) << "the recovered run lost readings";
            EXPECT_TRUE(autoSaved().empty()) << "the recovered file stays for the start after";
        }
        next.ExitInstance();
    }
}

// A program held up by its own work (a packet whose calculations and views
// take longer than the logger's silence allows, on a busy or slow machine)
// reads nothing meanwhile: what the logger sent waits to be read. A logger
// that goes on sending is never told silent for it: no "No data" in the
// status bar or the graph's title, no "heard again", and its readings go on.
TEST_F(LiveSessionOnPty, ABusyProgramTellsNoSilenceOfALoggerThatGoesOnSending)
{
    const CScopedStringTable names({{149, "Untitled"}, {24459, "~"}, {134, "Logger #%s"}, {1563, "Live"}});
    DownloadApp app(folder.Folder());
    // The frames come every 100 ms: silence is told after a second.
    constexpr int kHeldUpAtPacket = 5;
    constexpr int kStopAtPacket = kHeldUpAtPacket + 30;
    int packets = 0;
    bool titleSaidSilent = false;
    std::vector<std::string> messages;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        SSilenceSeen seen(running);
        const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
            // After the document has taken the packet.
            ++packets;
            titleSaidSilent = titleSaidSilent || seen.TitleSays(true);
            if (packets == kHeldUpAtPacket)
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            if (packets == kStopAtPacket)
                QTimer::singleShot(0, [doc] { doc->OnCmdMsg(ID_STOP_MONITORING, nullptr); });
            return 0;
        });
        StartMonitoring(*manager);
        manager->RemoveEventHandler(watch);
        messages = seen.messages;
    };
    Download(app, {"--persona", "vek21-23", "--telemetry", "Y"}, 1,
             [](CGlobalOptions& options) { options.SetIgnoreUSBReceiver(1); });
    ASSERT_FALSE(app.GetDocument()->IsRealTimeModeActive()) << ShownMessages();
    ASSERT_GE(packets, kStopAtPacket) << ShownMessages();
    for (const std::string& message : messages) {
        EXPECT_NE(message.rfind("No data", 0), 0u) << message;
        EXPECT_EQ(message.find("heard again"), std::string::npos) << message;
    }
    EXPECT_FALSE(titleSaidSilent);
    app.ExitInstance();
}

// Logger > Reset Logger with the logger sending live over its cable, and
// the readings that follow: each sample stands at the interval the frames
// declare from the run's start, whatever the reset asked for (a stream of
// 100 ms frames), and a logger that follows its reset sends the probes and
// the interval it was programmed with, the run's time matching the clock.
TEST_F(ResetCommandOnPty, ALiveRunAfterAResetKeepsTheTimeTheLoggersFramesDeclare)
{
    struct SCase {
        const char* name;
        std::vector<std::string> telemetry;
        long long declaredMs;  // 0: the interval the reset programmed
    };
    const SCase cases[] = {
        {"a stream of 100 ms frames", {"--telemetry", "T", "--telemetry-interval", "1"}, 100},
        {"a logger following its reset", {}, 0},
    };
    constexpr int kSamples = 4;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        long long programmedMs = 0;
        int programmedProbes = 0;
        std::vector<std::string> shown;
        QString liveNote;
        otherDialogs = [&](QDialog& dialog) {
            shown.emplace_back(dialog.metaObject()->className());
            // The message after the reset tells that the live view follows.
            if (auto* completed = dynamic_cast<CLoggerResetOrDownloadCompletedDlg*>(&dialog)) {
                const QLabel* note =
                    completed->GetDlgItemAs<QLabel>(CLoggerResetOrDownloadCompletedDlg::IDC_LIVE_NOTE);
                liveNote = note != nullptr && note->isVisibleTo(completed) ? note->text() : QString();
                return IDOK;
            }
            return ResetToSendLiveOverTheCable(dialog);
        };
        std::vector<long long> times;
        int probesWithReadings = 0;
        QElapsedTimer clock;
        long long firstAtMs = -1;
        long long lastAtMs = -1;
        startInstead = [&](DownloadApp& running) {
            CKalvixDoc* doc = running.GetDocument();
            CCommsManager* manager = running.GetCommsManager();
            const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
                QTimer::singleShot(0, [&, doc] {
                    const CVekfile* run = doc->GetLiveRun();
                    if (run == nullptr || run->GetProbeCount() == 0 || !times.empty())
                        return;
                    const CProbeResult* first = run->GetProbeResult(0);
                    if (first->GetSampleCount() == 1 && firstAtMs < 0)
                        firstAtMs = clock.elapsed();
                    if (first->GetSampleCount() < kSamples)
                        return;
                    lastAtMs = clock.elapsed();
                    for (int i = 0; i < kSamples; ++i) {
                        CMilliseconds time;
                        first->GetSampleTime(i, time);
                        times.push_back(time.GetMilliseconds());
                    }
                    for (int p = 0; p < run->GetProbeCount(); ++p)
                        probesWithReadings += run->GetProbeResult(p)->GetSampleCount() > 0 ? 1 : 0;
                    if (const CLogger* logger = manager->GetLogger()) {
                        CResetParameters* parameters = const_cast<CLogger*>(logger)->GetResetParameters();
                        if (const CSampleInterval* shortest = parameters->GetSampleProfile()->GetShortestSampleInterval())
                            programmedMs = shortest->GetInterval().GetMilliseconds();
                        CProbeProfile* probes = parameters->GetProbeProfile();
                        for (int p = 0; p < probes->GetProbeCount(); ++p)
                            programmedProbes += probes->GetProbe(p)->IsIntervalMaskBitSet(0) ? 1 : 0;
                    }
                    doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                });
                return 0;
            });
            clock.start();
            WhileLoggerWatched(*manager, [&] {
                CCommandRouter::Instance().UpdateActions();
                CCommandRouter::Instance().Action(ID_RESET_LOGGER)->trigger();
                return 0;
            });
            manager->RemoveEventHandler(watch);
        };
        std::vector<std::string> options{"--persona", "vek21-23"};
        options.insert(options.end(), c.telemetry.begin(), c.telemetry.end());
        DownloadApp app(folder.Folder());
        Download(app, options, 1, nullptr, ID_RESET_LOGGER);
        std::string windows;
        for (const std::string& name : shown)
            windows += name + " ";
        ASSERT_EQ(times.size(), static_cast<size_t>(kSamples)) << "the live run never had its readings "
                                                               << ShownMessages() << "; windows: " << windows;
        EXPECT_TRUE(liveNote.contains(QStringLiteral("live view"))) << liveNote.toStdString();
        const long long interval = c.declaredMs != 0 ? c.declaredMs : programmedMs;
        ASSERT_GT(interval, 0);
        for (int i = 0; i < kSamples; ++i)
            EXPECT_EQ(times[static_cast<size_t>(i)], i * interval) << i;
        if (c.declaredMs == 0) {
            // The frames carry the probes the reset enabled, and came as
            // often as the run says: its time is the clock's (give or take
            // an interval: a busy program may take the first one up late).
            EXPECT_EQ(probesWithReadings, programmedProbes);
            EXPECT_GE(lastAtMs - firstAtMs, (kSamples - 2) * interval);
        }
        app.ExitInstance();
    }
}

// Logger > Reset Logger with the logger sending live over its cable (frames
// of 100 ms): when the logger stops sending, the user is told on the status
// bar which logger fell silent, the real-time tool (the radio tool, or the
// one-logger tool of the older telemetry) marks it and the graph's live
// title says since when; when it sends again, it is taken up again and the
// marks go; Stop Monitoring keeps every reading.
TEST_F(ResetCommandOnPty, ALoggerFollowedOverItsCableThatFallsSilentIsTold)
{
    const CScopedStringTable names({{762, "Full"}, {1563, "Live"}});
    // The radio tool shows the logger, or the one-logger tool of the older
    // telemetry does.
    for (const bool cable : {false, true}) {
        SCOPED_TRACE(cable ? "one-logger tool" : "radio tool");
        otherDialogs = [](QDialog& dialog) { return ResetToSendLiveOverTheCable(dialog); };
        enum EPhase { kHearing, kPaused, kResumed, kDone, kGivenUp } phase = kHearing;
        EPhase givenUpIn = kDone;
        std::string name;
        int silentTold = 0;
        int heardTold = 0;
        bool marked = false;
        bool titledSilent = false;
        bool titledHeard = false;
        int samplesAtStop = -1;
        const auto samplesOf = &SSilenceSeen::Samples;
        int samplesAtPause = 0;
        startInstead = [&](DownloadApp& running) {
            CKalvixDoc* doc = running.GetDocument();
            SSilenceSeen seen(running);
            seen.cable = cable;
            QElapsedTimer inPhase;
            inPhase.start();
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                const CVekfile* run = seen.LiveRunWithToolOpen();
                if (run == nullptr)
                    return;
                const unsigned transmitter = static_cast<unsigned>(run->GetLoggerNumber());
                if (seen.GiveUpAfterHalfAMinute(inPhase, phase, givenUpIn))
                    return;
                switch (phase) {
                case kHearing:
                    if (samplesOf(run) < 3 || run->GetLoggerName().IsEmpty() || !seen.TitleSays(false))
                        return;
                    name = run->GetLoggerName().GetString();
                    samplesAtPause = samplesOf(run);
                    simulator->Pause();
                    phase = kPaused;
                    inPhase.restart();
                    return;
                case kPaused:
                    if (!seen.ToolMarksSilent(transmitter))
                        return;
                    marked = true;
                    titledSilent = seen.TitleSays(true);
                    silentTold = seen.MessagesWith("No data: " + name + " since");
                    simulator->Resume();
                    phase = kResumed;
                    inPhase.restart();
                    return;
                case kResumed:
                    if (seen.ToolMarksSilent(transmitter) || samplesOf(run) <= samplesAtPause)
                        return;
                    titledHeard = seen.TitleSays(false);
                    heardTold = seen.MessagesWith(name + " heard again");
                    samplesAtStop = samplesOf(run);
                    phase = kDone;
                    doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                    return;
                case kDone:
                case kGivenUp: return;
                }
            });
            watch.start(20);
            WhileLoggerWatched(*running.GetCommsManager(), [&] {
                CCommandRouter::Instance().UpdateActions();
                CCommandRouter::Instance().Action(ID_RESET_LOGGER)->trigger();
                return 0;
            });
            watch.stop();
        };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "vek21-23", "--telemetry", "T", "--telemetry-interval", "1"}, 1,
                 [cable](CGlobalOptions& options) { options.SetUseNewTelemetrySystem(cable ? 0 : 1); }, ID_RESET_LOGGER);
        ASSERT_EQ(phase, kDone) << "stopped waiting in phase " << givenUpIn << ": " << ShownMessages();
        EXPECT_NE(name.find("Logger #"), std::string::npos) << name;
        EXPECT_TRUE(marked);
        EXPECT_TRUE(titledSilent) << "the graph's live title says since when";
        EXPECT_TRUE(titledHeard) << "and no more once heard";
        EXPECT_EQ(silentTold, 1);
        EXPECT_EQ(heardTold, 1);
        const CVekfile* kept = app.GetDocument()->GetVekfile();
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(kept->IsRealTime());
        EXPECT_GE(samplesOf(kept), samplesAtStop);
        app.ExitInstance();
        simulator.reset();
    }
}

// What a reset screen shows as it opens: the interval, the probes chosen,
// the logging mode, the start chosen and (the Quorlin family's) layout and
// modes.
struct SShownResetScreen {
    std::string screen;
    long long interval = 0;
    std::vector<int> selected;
    int mode = -1;
    std::vector<bool> starts;
    std::vector<int> modes;  // the extended layout, multi-run, several events, the stop condition
    bool operator==(const SShownResetScreen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SShownResetScreen& shown)
{
    return out << shown.screen << " interval " << shown.interval << " probes "
               << ::testing::PrintToString(shown.selected) << " mode " << shown.mode << " starts "
               << ::testing::PrintToString(shown.starts) << " modes " << ::testing::PrintToString(shown.modes);
}

SShownResetScreen ReadResetScreen(CResetScreenDlg& screen)
{
    screen.show();
    QApplication::processEvents();
    SShownResetScreen shown;
    shown.screen = screen.metaObject()->className();
    shown.interval = screen.GetSampleInterval();
    shown.mode = screen.GetLoggingMode();
    if (CProbeButtonBank* buttons = screen.GetProbeButtons())
        for (int b = 0; b < buttons->GetButtonCount(); ++b)
            if (buttons->GetButton(b)->GetState() != CEnhancedButton::StateLatched)
                shown.selected.push_back(b);
    if (auto* quorlin = dynamic_cast<CResetScreenQuorlinDlg*>(&screen))
        shown.modes = {quorlin->m_bMultiEvent, quorlin->m_bMultiRun, quorlin->m_bSeveralEvents, quorlin->m_bStopTrigger};
    for (const int id : {IDC_RESET_START_NOW, IDC_RESET_START_MANUAL, IDC_RESET_START_AT, IDC_RESET_START_RISE,
                         IDC_RESET_START_FALL}) {
        auto* radio = screen.GetDlgItemAs<QRadioButton>(id);
        shown.starts.push_back(radio != nullptr && radio->isChecked());
    }
    return shown;
}

// A reset's dialogs as the user meets them: the screen handed to onScreen,
// the programming waited for, any other accepted.
int AnswerResetDialogs(QDialog& dialog, const std::function<int(CResetScreenDlg&)>& onScreen)
{
    if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog))
        return onScreen(*screen);
    if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
        return WaitForResetProgress(*progress);
    return IDOK;
}

// A Korb3 logger's reset screen opened twice, the first time cancelled or
// accepted as it opened (the logger programmed with what it had): both
// times it shows the logger's own set-up, its run's 1 s interval, its eight
// probes, recorded in the logger and started with the button, in the same
// layout and modes.
TEST_F(ResetCommandOnPty, TheKorb3ResetScreenShowsTheLoggersSetUpAtEveryOpening)
{
    using SShown = SShownResetScreen;
    for (const bool acceptFirst : {false, true}) {
        SCOPED_TRACE(acceptFirst ? "accepted first" : "cancelled first");
        std::vector<SShown> screens;
        otherDialogs = [&](QDialog& dialog) {
            return AnswerResetDialogs(dialog, [&](CResetScreenDlg& screen) {
                screens.push_back(ReadResetScreen(screen));
                if (screens.size() > 1 || !acceptFirst) {
                    screen.OnCancel();
                    return IDCANCEL;
                }
                screen.OnOK();
                return screen.GetEndCode() != 0 ? screen.GetEndCode() : IDCANCEL;
            });
        };
        startInstead = [](DownloadApp&) {
            for (int opening = 0; opening < 2; ++opening) {
                CCommandRouter::Instance().UpdateActions();
                CCommandRouter::Instance().Action(ID_RESET_LOGGER)->trigger();
            }
        };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "vek21-23", "--hot-data", "0"}, 1, nullptr, ID_RESET_LOGGER);
        ASSERT_EQ(screens.size(), 2U) << ShownMessages();
        EXPECT_EQ(screens[0].interval, 1000) << "the run's shortest period";
        EXPECT_EQ(screens[0].selected, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "the eight probes the run records";
        EXPECT_EQ(screens[0].mode, 0) << "recorded in the logger";
        EXPECT_EQ(screens[0].starts, (std::vector<bool>{false, true, false, false, false})) << "started with the button";
        EXPECT_EQ(screens[1].interval, screens[0].interval);
        EXPECT_EQ(screens[1].selected, screens[0].selected);
        EXPECT_EQ(screens[1].mode, screens[0].mode);
        EXPECT_EQ(screens[1].starts, screens[0].starts);
        EXPECT_EQ(screens[1].modes, screens[0].modes);
        app.ExitInstance();
    }
}

// Every reset screen read (into screens, when given) and cancelled, whether
// it warned of runs not downloaded noted in warned; the reset's progress
// waited for; any other dialog to others.
std::function<int(QDialog&)> CancelEachResetScreen(std::vector<bool>& warned, std::vector<SShownResetScreen>* screens,
                                                   std::function<int(QDialog&)> others)
{
    return [&warned, screens, others = std::move(others)](QDialog& dialog) {
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            if (screens != nullptr)
                screens->push_back(ReadResetScreen(*screen));
            QWidget* text = screen->GetDlgItem(IDC_RESET_HOT_DATA_TEXT);
            warned.push_back(text != nullptr && text->isVisibleTo(screen));
            screen->OnCancel();
            return static_cast<int>(IDCANCEL);
        }
        if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
            return WaitForResetProgress(*progress);
        return others(dialog);
    };
}

// Logger > Reset Logger on a Korb3 that holds no run a program has not
// downloaded: the screen warns of none; Download Logger then, and Reset
// Logger again: the screen shows the logger's set-up as the first time,
// nothing having been written to the logger in between.
TEST_F(ResetCommandOnPty, TheKorb3ResetScreenWarnsOnlyOfRunsNotDownloadedAndKeepsItsSetUpAfterADownload)
{
    std::vector<SShownResetScreen> screens;
    std::vector<bool> warned;
    otherDialogs = CancelEachResetScreen(warned, &screens, [this](QDialog& dialog) { return KeepRuns(dialog, 0x1, 0); });
    startInstead = [](DownloadApp&) {
        for (const UINT command : {ID_RESET_LOGGER, ID_DOWNLOAD_LOGGER, ID_RESET_LOGGER}) {
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(command)->trigger();
        }
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-23", "--hot-data", "0"}, 1, nullptr, ID_RESET_LOGGER);
    ASSERT_EQ(screens.size(), 2U) << ShownMessages() << ToldTexts();
    EXPECT_EQ(warned, (std::vector<bool>{false, false})) << ToldTexts();
    EXPECT_EQ(screens[1], screens[0]) << ToldTexts();
    app.ExitInstance();
}

// A Zel18's one run downloaded, then a Korb3 that carries the same serial
// number put on the port in its place, its runs downloaded already by
// another program: Logger > Reset Logger warns of no run not downloaded
// (what this program downloaded was the other logger's; the Korb3 itself
// says it holds nothing to download), and Download Logger then brings its
// three runs down, none of them said not to have triggered.
TEST_F(ResetCommandOnPty, ALoggerOfAnotherModelWithTheSameNumberIsNotTakenForTheOneDownloaded)
{
    std::vector<bool> warned;
    otherDialogs = CancelEachResetScreen(warned, nullptr, [this](QDialog& dialog) { return KeepRuns(dialog, 0x1, 0); });
    int downloaded = 0;
    int korb3Runs = 0;
    startInstead = [&](DownloadApp& running) {
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        downloaded = running.GetDocument()->GetEntryCount();
        simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--persona", "vek21-23", "--hot-data", "0"});
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kPort, simulator->SlavePath());
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_RESET_LOGGER)->trigger();
        // Its runs come down as any logger's.
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        korb3Runs = running.GetDocument()->GetEntryCount() - downloaded;
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--runs", "1", "--hot-data", "0"}, 1, nullptr, ID_RESET_LOGGER);
    ASSERT_EQ(downloaded, 1) << "the Zel18's run " << ToldTexts();
    EXPECT_EQ(warned, std::vector<bool>{false}) << ToldTexts();
    EXPECT_EQ(korb3Runs, 3) << ToldTexts();
    for (const CString& told : retryTexts)
        EXPECT_EQ(told.Find("did not trigger"), -1) << ToldTexts();
    for (const CString& told : messages)
        EXPECT_EQ(told.Find("did not trigger"), -1) << ToldTexts();
    app.ExitInstance();
}

// The start-up screen's way to a reset: its Reset Logger choice opens the
// reset wizard, whose battery page offers the reset screen. For a Korb3
// logger that screen is the one Logger > Reset Logger shows, opened on the
// same set-up and layout, its own layout switch working as there.
TEST_F(ResetCommandOnPty, TheStartUpScreensResetWizardShowsTheResetLoggerScreenAndSetUp)
{
    const std::vector<std::string> korb3 = {"--persona", "vek21-23", "--hot-data", "0"};
    SShownResetScreen byCommand;
    {
        otherDialogs = [&](QDialog& dialog) {
            return AnswerResetDialogs(dialog, [&](CResetScreenDlg& screen) {
                byCommand = ReadResetScreen(screen);
                screen.OnCancel();
                return IDCANCEL;
            });
        };
        DownloadApp app(folder.Folder());
        Download(app, korb3, 1, nullptr, ID_RESET_LOGGER);
        app.ExitInstance();
        simulator.reset();
    }
    ASSERT_EQ(byCommand.screen, "CResetScreenQuorlinDlg") << ShownMessages();

    std::vector<SShownResetScreen> byWizard;
    int batteryPages = 0;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            byWizard.push_back(ReadResetScreen(*screen));
            // The layout switched once, then the screen closed.
            if (auto* quorlin = dynamic_cast<CResetScreenQuorlinDlg*>(screen); quorlin != nullptr && byWizard.size() == 1) {
                quorlin->OnSwitchLayout();
                return quorlin->GetEndCode() != 0 ? quorlin->GetEndCode() : IDOK;
            }
            screen->OnCancel();
            return IDCANCEL;
        }
        auto* wizard = dynamic_cast<CProfileWizard*>(&dialog);
        if (wizard == nullptr)
            return IDCANCEL;
        dialog.show();
        QApplication::processEvents();
        for (int step = 0; step < 10 && wizard->GetEndCode() == 0; ++step) {
            CWizardDlgBase* page = wizard->GetShownPage();
            if (page == nullptr)
                break;
            if (auto* operation = dynamic_cast<CLoggerOperationPage*>(page)) {
                QElapsedTimer waited;
                waited.start();
                while (operation->m_nResult == -1 && waited.elapsed() < 10000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            QApplication::processEvents();
            if (wizard->GetShownPage() != page)
                continue;
            if (auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(page)) {
                ++batteryPages;
                auto* button = battery->GetDlgItemAs<QAbstractButton>(IDC_BATTERY_RESET_SCREEN);
                EXPECT_TRUE(button != nullptr && button->isEnabled());
                if (button != nullptr)
                    button->click();
                break;
            }
            wizard->OnNext();
        }
        return IDCANCEL;
    };
    startInstead = [](DownloadApp& running) {
        // The start-up screen's Reset Logger choice, as the screen hands it
        // back.
        running.GetDocument()->RunStartupChoice(1920);
    };
    DownloadApp app(folder.Folder());
    Download(app, korb3, 1, nullptr, ID_STARTUP_WIZARDS);
    EXPECT_EQ(batteryPages, 1) << ShownMessages();
    ASSERT_EQ(byWizard.size(), 2U) << "the screen, then its other layout";
    EXPECT_EQ(byWizard[0], byCommand) << "the wizard's screen and the command's";
    EXPECT_EQ(byWizard[1].screen, byCommand.screen);
    EXPECT_NE(byWizard[1].modes, byWizard[0].modes) << "the other layout";
    app.ExitInstance();
}

// Two resets one after the other, as a technician programs a logger again:
// the second screen opens on the interval and the start the first one
// programmed (the logger reports them back), as it does on the probes.
TEST_F(ResetCommandOnPty, TheNextResetScreenOpensOnTheIntervalAndStartTheLastResetProgrammed)
{
    const CScopedStringTable texts({{IDS_RESET_PROBE, "Probe %1"}});
    const kalvix::testing::ScopedStringLoader loader;
    struct SShown {
        long long interval = 0;
        bool riseChecked = false;
        QString riseLevel;
        QString riseProbe;
        bool riseProbeEnabled = false;
        int probesOffered = 0;
    };
    std::vector<SShown> screens;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            screen->show();
            QApplication::processEvents();
            SShown shown;
            shown.interval = screen->GetSampleInterval();
            auto* rise = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_RISE);
            shown.riseChecked = rise != nullptr && rise->isChecked();
            shown.riseLevel = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_START_RISE_LEVEL)->text();
            auto* riseProbe = screen->GetDlgItemAs<QComboBox>(IDC_RESET_START_RISE_PROBE);
            shown.riseProbe = riseProbe != nullptr ? riseProbe->currentText() : QString();
            shown.probesOffered = riseProbe != nullptr && riseProbe->isVisible() ? riseProbe->count() : 0;
            screens.push_back(shown);
            if (screens.size() == 1) {
                // A longer interval than the logger had, and a start when
                // probe 3 rises above 50 degrees.
                for (int step = 0; step < 3; ++step)
                    screen->OnIntervalSpin(1);
                rise->click();
                screen->GetDlgItemAs<QLineEdit>(IDC_RESET_START_RISE_LEVEL)->setText(QStringLiteral("50.0"));
                screens.back().riseProbeEnabled = riseProbe != nullptr && riseProbe->isEnabled();
                if (riseProbe != nullptr)
                    riseProbe->setCurrentIndex(2);
                screens.back().interval = screen->GetSampleInterval();
            }
            screen->OnOK();
            return screen->GetEndCode() != 0 ? screen->GetEndCode() : IDCANCEL;
        }
        if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
            return WaitForResetProgress(*progress);
        return IDOK;
    };
    startInstead = [](DownloadApp&) {
        for (int reset = 0; reset < 2; ++reset) {
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_RESET_LOGGER)->trigger();
        }
    };
    for (const char* persona : {"vek21-23", "vek21-16"}) {
        SCOPED_TRACE(persona);
        screens.clear();
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", persona, "--runs", "1"}, 1, nullptr, ID_RESET_LOGGER);
        ASSERT_EQ(screens.size(), 2U) << ShownMessages();
        EXPECT_FALSE(screens[0].riseChecked);
        EXPECT_NE(screens[0].interval, 0);
        EXPECT_EQ(screens[1].interval, screens[0].interval) << "the interval programmed";
        EXPECT_TRUE(screens[1].riseChecked) << "the start programmed";
        EXPECT_TRUE(screens[1].riseLevel.startsWith(QStringLiteral("50"))) << screens[1].riseLevel.toStdString();
        // The probe the start watches is chosen beside its level, among the
        // logger's probes, and reaches the logger.
        EXPECT_GE(screens[0].probesOffered, 6);
        EXPECT_TRUE(screens[0].riseProbeEnabled);
        EXPECT_EQ(screens[1].riseProbe, QStringLiteral("Probe 3")) << "the probe programmed";
        app.ExitInstance();
    }
}

// A reading and its time from the run's first sampling step.
struct SHeldSample
{
    long long ms;
    double celsius;
};

// The readings the simulated logger holds for run `event`, per channel, with
// their times: its stored values dealt to the channels due at each instant
// one of the periods falls due, in channel order, a channel due every period
// of its own (100 ms).
std::map<int, std::vector<SHeldSample>> HeldSamples(const loggersim::Vek21EventLogger& logger, int event)
{
    std::map<int, std::vector<SHeldSample>> channels;
    const loggersim::SimulatedEvent& run = logger.Events()[static_cast<size_t>(event)];
    const std::vector<std::uint16_t> codes = logger.StoredValues(event, 0);
    long step = 0;
    for (const std::uint16_t period : run.periods)
        if (period != 0)
            step = std::gcd(step, static_cast<long>(period));
    size_t next = 0;
    for (long time = 0; next < codes.size(); time += step)
        for (int c = 0; c < 64 && next < codes.size(); ++c)
            if (run.periods[c] != 0 && time % run.periods[c] == 0)
                channels[c].push_back({time * 100LL, (codes[next++] - 2000) / 10.0});
    return channels;
}

// The same readings without their times.
std::map<int, std::vector<double>> HeldReadings(const loggersim::Vek21EventLogger& logger, int event)
{
    std::map<int, std::vector<double>> channels;
    for (const auto& [channel, samples] : HeldSamples(logger, event))
        for (const SHeldSample& sample : samples)
            channels[channel].push_back(sample.celsius);
    return channels;
}

// Every run a logger holds comes into a run file of its own, whether its
// family lists them in run slots (type 23) or keeps each event as a run of
// its own (type 16): each with the readings the logger holds for that run
// alone, value by value, its own start and so its own name.
TEST_F(DownloadCommand, EachRunOfTheLoggerComesWithItsOwnReadingsStartAndName)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Download %d"}, {1038, "Run %1"},
                              {24459, "~"}});
    // Six probes over ten minutes, one reading a second.
    const std::string tracePath = folder.Path("trace.txt");
    std::vector<std::vector<double>> rows;
    {
        std::ofstream out(tracePath);
        out << "# interval 1000\n";
        for (int i = 0; i < 600; ++i) {
            rows.emplace_back();
            for (int c = 0; c < 6; ++c) {
                rows.back().push_back(20.0 + c + 0.1 * (i % 700));
                out << rows.back().back() << (c < 5 ? " " : "\n");
            }
        }
    }
    loggersim::Vek21EventLogger held;
    held.SetPersona("vek21-16");
    struct SCase
    {
        const char* name;
        std::vector<std::string> options;
        bool trace;
    };
    const SCase cases[] = {
        {"runs of their own", {"--persona", "vek21-16"}, false},
        {"runs in slots", {"--persona", "vek21-23", "--trace", tracePath}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs = 0;
        otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x7, 0); };
        DownloadApp app(folder.Folder());
        Download(app, c.options, 1);
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_EQ(doc->GetEntryCount(), 3) << "no run is left on the logger unseen";
        std::set<std::string> names;
        for (int e = 0; e < 3; ++e) {
            CVekfile* run = doc->GetEntryRun(e);
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->GetStartDateTime().Format("%Y-%m-%d %H:%M"),
                      CString(("2026-03-01 1" + std::to_string(e) + ":00").c_str()))
                << "the run's own trigger, not the time it was downloaded";
            names.insert(run->GetFilename().str());
            // The key and the grids list the probes the logger recorded:
            // the trace's six, not its eight channels.
            if (c.trace) {
                EXPECT_EQ(run->GetProbeCount(), 6) << "run " << e;
            }
            std::map<int, std::vector<double>> expected;
            if (c.trace) {
                for (const std::vector<double>& row : rows)
                    for (size_t p = 0; p < row.size(); ++p)
                        expected[static_cast<int>(p)].push_back(row[p]);
            } else {
                expected = HeldReadings(held, e);
            }
            for (int p = 0; p < run->GetProbeCount(); ++p) {
                const CProbeResult* probe = run->GetProbeResult(p);
                const auto channel = expected.find(probe->GetProbeNumber() - 1);
                if (channel == expected.end()) {
                    EXPECT_EQ(probe->GetSampleCount(), 0) << "run " << e << " probe " << p;
                    continue;
                }
                ASSERT_EQ(probe->GetSampleCount(), static_cast<int>(channel->second.size()))
                    << "run " << e << " probe " << p;
                for (int i = 0; i < probe->GetSampleCount(); ++i)
                    ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), channel->second[static_cast<size_t>(i)],
                                1e-6)
                        << "run " << e << " probe " << p << " sample " << i;
            }
        }
        EXPECT_EQ(names.size(), 3u) << "each run its own name";
        app.ExitInstance();
    }
}

// Every reading of every run a logger holds comes at the time the logger
// took it, whatever the logger's family and however its runs differ in
// interval and probes: runs of one 21-series logger at 1 s and 2 s, all at
// 1 s, and four probes not from the first at 5 s; runs of their own (type
// 16), previewed (25) or of a multi-trigger logger (10); runs in slots
// streamed (23) or read in blocks (24); and a CM logger's run. Each probe holds
// its channel's readings, value by value at its time, the probes of a run
// start together, and a channel the run did not record has no probe.
TEST_F(DownloadCommand, EveryReadingOfEveryRunComesAtItsOwnTime)
{
    CScopedStringTable texts(RunOfRunsTexts());
    // The third run records channels 3, 5, 6 and 7 every 5 s.
    const std::vector<std::string> runs = {"--run-periods", "2=0,0,50,0,50,50,50"};
    const auto with = [&runs](std::vector<std::string> options, std::vector<std::string> more = {}) {
        options.insert(options.end(), runs.begin(), runs.end());
        options.insert(options.end(), more.begin(), more.end());
        return options;
    };
    struct SCase
    {
        const char* name;
        std::vector<std::string> options;
        const char* persona;
        std::map<int, std::uint32_t> values;  // stored values of a run, where not the persona's
        bool keepsInternal = false;           // the download brings the logger's own temperature
        std::map<int, std::vector<std::uint16_t>> periods = {};  // a run's periods, where not the persona's
        std::map<int, long long> firstRunIntervals = {};         // a channel's interval in the first run, ms
    };
    const SCase cases[] = {
        // The first run ends inside its 2 s cycle, its 1 s probes holding
        // one reading more than twice the others'.
        {"type 16, runs of their own", with({"--persona", "vek21-16"}, {"--run-values", "0=608"}), "vek21-16",
         {{0, 608}}, true},
        // Probes at 3 s and 7 s: the logger samples whenever one of them
        // is due, each probe at its own times, the cycle 21 s long.
        {"type 16, probes at 3 s and 7 s",
         with({"--persona", "vek21-16"}, {"--run-periods", "0=30,70,30"}),
         "vek21-16",
         {},
         true,
         {{0, {30, 70, 30}}},
         {{0, 3000}, {1, 7000}, {2, 3000}}},
        {"type 25, previewed", with({"--persona", "vek21-16", "--logger-type", "25"}), "vek21-16", {}, true},
        // A multi-trigger logger reads a run whole while its probes hold
        // no more than 64 readings each.
        {"type 10, multi-trigger", with({"--persona", "vek21-16", "--logger-type", "10"}, {"--run-values", "0=480"}),
         "vek21-16", {{0, 480}}},
        {"type 23, runs in slots, streamed", with({"--persona", "vek21-23"}), "vek21-23", {}},
        {"type 24, runs in slots, read in blocks", with({"--persona", "vek21-16", "--logger-type", "24"}), "vek21-16",
         {}},
        {"CM", {"--persona", "cm"}, "cm", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs = 0;
        lastError = 0;
        messages.clear();
        sampledTexts.clear();
        otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x7, 0); };
        DownloadApp app(folder.Folder());
        Download(app, c.options, std::string(c.persona) != "cm" ? 1 : 0);
        CKalvixDoc* doc = app.GetDocument();
        // What the logger holds, run by run and channel by channel.
        std::vector<std::map<int, std::vector<SHeldSample>>> held;
        if (std::string(c.persona) == "cm") {
            // Six channels, three readings a second apart: reading k of
            // channel i is 25 + i + k / 10 degrees.
            held.emplace_back();
            for (int i = 0; i < 6; ++i)
                for (int k = 0; k < 3; ++k)
                    held.back()[i].push_back({1000LL * k, 25.0 + i + k / 10.0});
        } else {
            loggersim::Vek21EventLogger logger;
            logger.SetPersona(c.persona);
            std::vector<loggersim::SimulatedEvent> events = logger.Events();
            std::fill(std::begin(events[2].periods), std::end(events[2].periods), std::uint16_t{0});
            for (const int channel : {2, 4, 5, 6})
                events[2].periods[channel] = 50;
            for (const auto& [run, values] : c.values)
                events[static_cast<size_t>(run)].values = values;
            for (const auto& [run, periods] : c.periods) {
                std::fill(std::begin(events[static_cast<size_t>(run)].periods),
                          std::end(events[static_cast<size_t>(run)].periods), std::uint16_t{0});
                std::copy(periods.begin(), periods.end(), events[static_cast<size_t>(run)].periods);
            }
            logger.SetEvents(events);
            for (int e = 0; e < 3; ++e)
                held.push_back(HeldSamples(logger, e));
        }
        ASSERT_EQ(doc->GetEntryCount(), static_cast<int>(held.size())) << ShownMessages();
        // A logger whose runs are previewed says what it reads meanwhile.
        for (const CString& text : sampledTexts)
            EXPECT_NE(text.Find("run 1 of 3"), -1) << text.GetString();
        for (int e = 0; e < doc->GetEntryCount(); ++e) {
            SCOPED_TRACE(::testing::Message() << "run " << e + 1);
            CVekfile* run = doc->GetEntryRun(e);
            ASSERT_NE(run, nullptr);
            std::set<int> channels;
            long long start = 0;
            bool started = false;
            for (int p = 0; p < run->GetProbeCount(); ++p) {
                const CProbeResult* probe = run->GetProbeResult(p);
                if (probe->GetProbeType() == 7 || probe->GetProbeType() == 17)
                    continue;
                const int channel = probe->GetProbeNumber() - 1;
                const auto expected = held[static_cast<size_t>(e)].find(channel);
                ASSERT_NE(expected, held[static_cast<size_t>(e)].end())
                    << "probe " << probe->GetProbeNumber() << " was not recorded in this run";
                channels.insert(channel);
                const std::vector<SHeldSample>& samples = expected->second;
                ASSERT_EQ(probe->GetSampleCount(), static_cast<int>(samples.size())) << "probe " << channel + 1;
                if (const auto interval = c.firstRunIntervals.find(channel); e == 0 && interval != c.firstRunIntervals.end()) {
                    CMilliseconds first, second;
                    ASSERT_TRUE(probe->GetSampleTime(0, first) && probe->GetSampleTime(1, second));
                    EXPECT_EQ(second.GetMilliseconds() - first.GetMilliseconds(), interval->second)
                        << "probe " << channel + 1 << " at its own interval";
                }
                CMilliseconds first;
                ASSERT_TRUE(probe->GetSampleTime(0, first));
                if (!started)
                    start = first.GetMilliseconds();
                started = true;
                EXPECT_EQ(first.GetMilliseconds(), start) << "probe " << channel + 1 << " starts with the others";
                for (int i = 0; i < probe->GetSampleCount(); ++i) {
                    CMilliseconds time;
                    ASSERT_TRUE(probe->GetSampleTime(i, time));
                    ASSERT_EQ(time.GetMilliseconds() - start, samples[static_cast<size_t>(i)].ms)
                        << "probe " << channel + 1 << " sample " << i;
                    ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), samples[static_cast<size_t>(i)].celsius, 1e-6)
                        << "probe " << channel + 1 << " sample " << i;
                }
            }
            std::set<int> recorded;
            for (const auto& [channel, samples] : held[static_cast<size_t>(e)])
                recorded.insert(channel);
            EXPECT_EQ(channels, recorded) << "a probe for every channel the run recorded";
            // The logger's own temperature, kept though not shown, samples
            // with the last channel the run recorded, at that channel's
            // times, not the first probe's.
            const CProbeResult* internal = run->GetNthProbeOfProbeType(1, 7, false);
            if (c.keepsInternal) {
                ASSERT_NE(internal, nullptr) << "the run keeps the logger's temperature";
            }
            if (internal == nullptr || recorded.empty())
                continue;
            const std::vector<SHeldSample>& last = held[static_cast<size_t>(e)].at(*recorded.rbegin());
            ASSERT_EQ(internal->GetSampleCount(), static_cast<int>(last.size()));
            for (int i = 0; i < internal->GetSampleCount(); ++i) {
                CMilliseconds time;
                ASSERT_TRUE(internal->GetSampleTime(i, time));
                ASSERT_EQ(time.GetMilliseconds() - start, last[static_cast<size_t>(i)].ms) << "sample " << i;
                const double celsius = (loggersim::Vek21EventLogger::ExtraCode(loggersim::Vek21EventLogger::kInternal, i) - 2000) / 10.0;
                ASSERT_NEAR(internal->GetValue(static_cast<unsigned>(i)), celsius, 1e-6) << "sample " << i;
            }
        }
        app.ExitInstance();
    }
}

// The same run downloaded three times from the menus: each download's run
// has a name of its own, the later ones numbered on from the first, and the
// tabs say so.
TEST_F(DownloadCommand, ARunDownloadedAgainIsNamedApartFromTheOpenOnes)
{
    CStringTable::Texts shown = RunOfRunsTexts();
    shown[1038] = "Profile %1";
    CScopedStringTable texts(shown);
    otherDialogs = [this](QDialog& dialog) { return KeepRuns(dialog, 0x1, 0); };
    startInstead = [](DownloadApp&) {
        for (int download = 0; download < 3; ++download) {
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        }
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--runs", "1"}, 1);
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 3) << ToldTexts();
    std::vector<std::string> names;
    for (int e = 0; e < 3; ++e)
        names.push_back(doc->GetEntryRun(e)->GetFilename().GetString());
    // The run's own start names it, as the first download named it.
    EXPECT_EQ(names[0].rfind("Profile 2026-03-01 10-00", 0), 0u) << names[0];
    const size_t dot = names[0].rfind('.');
    const std::string stem = dot == std::string::npos ? names[0] : names[0].substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : names[0].substr(dot);
    EXPECT_EQ(names[1], stem + " (2)" + extension);
    EXPECT_EQ(names[2], stem + " (3)" + extension);
    std::set<std::string> tabs;
    for (int e = 0; e < 3; ++e)
        tabs.insert(doc->RunCaptionOf(e).GetString());
    EXPECT_EQ(tabs.size(), 3u) << "a tab of its own for each";
    app.ExitInstance();
}

// The logger stops answering part-way through its run, once: the download
// fails and says so, and Retry reads the run again from its first reading,
// every probe from the run's start with the logger's readings at their
// times (not the second reading after the first).
TEST_F(DownloadCommand, RetryReadsTheRunAgainFromItsStart)
{
    // Whichever failure the logger's silence gives, the dialog says it.
    CStringTable::Texts shown = RunOfRunsTexts();
    for (UINT id = 211; id <= 224; ++id)
        shown[id] = "The download failed.";
    CScopedStringTable texts(shown);
    struct SCase
    {
        const char* name;
        std::vector<std::string> options;
    };
    const SCase cases[] = {
        {"probes at 1 s and 2 s", {"--persona", "vek21-16", "--runs", "1"}},
        {"probes at 3 s and 7 s", {"--persona", "vek21-16", "--runs", "1", "--run-periods", "0=30,70,30"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetWhatWasTold();
        retriesLeft = 1;
        otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x1, 0); };
        DownloadApp app(folder.Folder());
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--silent-block", "2=" + std::to_string(kSilentBlockReads)});
        Download(app, options, 1);
        const std::string told = ToldTexts();
        ASSERT_EQ(retryTexts.size(), 2u) << "the failure, then the read again " << told;
        EXPECT_EQ(retryTexts[0], CString("The download failed.")) << told;
        EXPECT_TRUE(retryTexts[1].IsEmpty()) << told;
        EXPECT_EQ(retriesLeft, 0);
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_EQ(doc->GetEntryCount(), 1) << told;
        const CVekfile* run = doc->GetEntryRun(0);
        ASSERT_NE(run, nullptr);
        loggersim::Vek21EventLogger logger;
        logger.SetPersona("vek21-16");
        std::vector<loggersim::SimulatedEvent> events = logger.Events();
        events.resize(1);
        if (c.options.size() > 4) {
            std::fill(std::begin(events[0].periods), std::end(events[0].periods), std::uint16_t{0});
            events[0].periods[0] = 30;
            events[0].periods[1] = 70;
            events[0].periods[2] = 30;
        }
        logger.SetEvents(events);
        const std::map<int, std::vector<SHeldSample>> held = HeldSamples(logger, 0);
        int compared = 0;
        for (int p = 0; p < run->GetProbeCount(); ++p) {
            const CProbeResult* probe = run->GetProbeResult(p);
            const auto expected = held.find(probe->GetProbeNumber() - 1);
            if (probe->GetProbeType() == 7 || probe->GetProbeType() == 17 || expected == held.end())
                continue;
            SCOPED_TRACE(::testing::Message() << "probe " << probe->GetProbeNumber());
            ASSERT_EQ(probe->GetSampleCount(), static_cast<int>(expected->second.size()));
            for (int i = 0; i < probe->GetSampleCount(); ++i) {
                CMilliseconds time;
                ASSERT_TRUE(probe->GetSampleTime(i, time));
                ASSERT_EQ(time.GetMilliseconds(), expected->second[static_cast<size_t>(i)].ms) << "sample " << i;
                ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), expected->second[static_cast<size_t>(i)].celsius,
                            1e-6)
                    << "sample " << i;
            }
            ++compared;
        }
        EXPECT_EQ(compared, static_cast<int>(held.size())) << "a probe for every channel recorded";
        app.ExitInstance();
    }
}

// A run whose header counts half the readings its blocks give (a damaged
// header) cannot be given consistent times, in every family of 21-series
// logger whose runs come down one by one: runs of their own (16),
// previewed (25), of a multi-trigger logger (10) and in slots, streamed (23)
// or read in blocks (24). Its dialog says so, the run is not kept nor
// counted as downloaded, and the next run is read.
TEST_F(DownloadCommand, ARunWhoseReadingsCannotBeTimedIsRefusedAndSaid)
{
    const CScopedStringTable texts = TimedRunTexts();
    struct SCase
    {
        const char* name;
        std::vector<std::string> options;
    };
    const SCase cases[] = {
        {"type 16", {"--persona", "vek21-16"}},
        {"type 25", {"--persona", "vek21-16", "--logger-type", "25"}},
        {"type 10", {"--persona", "vek21-16", "--logger-type", "10", "--run-values", "0=480"}},
        {"type 23", {"--persona", "vek21-23"}},
        {"type 24", {"--persona", "vek21-16", "--logger-type", "24"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadApp app(folder.Folder());
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--run-header-values", "1=200"});
        DownloadKeepingEveryRun(app, options);
        CKalvixDoc* doc = app.GetDocument();
        const std::string told = ToldTexts();
        EXPECT_EQ(dialogs, 3) << "the run after it is read " << told;
        ASSERT_EQ(retryTexts.size(), 3u) << told;
        EXPECT_TRUE(retryTexts[0].IsEmpty()) << told;
        EXPECT_NE(retryTexts[1].Find("consistent times"), -1) << told;
        EXPECT_TRUE(retryTexts[2].IsEmpty()) << told;
        ASSERT_EQ(doc->GetEntryCount(), 2) << "runs 1 and 3 only " << told;
        EXPECT_EQ(doc->GetEntryRun(1)->GetStartDateTime().Format("%H:%M"), CString("12:00")) << "the third run";
        // The run refused is still the logger's: nothing counts it downloaded.
        CLogger* logger = app.GetCommsManager()->GetLogger();
        ASSERT_NE(logger, nullptr);
        const CLoggerAttributes& held = *logger->GetCapabilities()->GetAttributes();
        EXPECT_FALSE(app.GetCommsManager()->GetDownloadedRuns().WasDownloaded(held, 1));
        EXPECT_TRUE(app.GetCommsManager()->GetDownloadedRuns().WasDownloaded(held, 2));
        app.ExitInstance();
    }
}

// A logger whose events make up one run (its mode "ME"): the download
// reads them into one file, each probe holding every event's readings one
// after the other, each event laid out at its own intervals from the time
// the logger started it (the run starts with the first). Every reading
// stands at its time, whether the events sample alike or not: the
// persona's own (probes 1 to 4 at 1 s and 5 to 8 at 2 s, then all eight at
// 1 s, then probes 1 to 4 at 5 s), every event at 1 s, and a last event of
// other probes than the first; read block by block (type 16) or streamed
// (type 23). A probe an event did not sample holds
// nothing of it. An event whose header counts half the readings its blocks
// give leaves the run's times inconsistent: the run is refused and said,
// never kept with wrong times.
TEST_F(DownloadCommand, ARunOfSeveralEventsIsTimedEventByEvent)
{
    const CScopedStringTable texts = TimedRunTexts();
    struct SCase
    {
        const char* name;
        std::vector<std::string> options;  // beside the persona and its mode
        std::map<int, std::vector<std::uint16_t>> periods;  // an event's periods, where not the persona's
        std::map<int, std::uint32_t> values;                // an event's stored values, where not the persona's
        bool kept;
        const char* persona = "vek21-16";
    };
    const std::vector<std::uint16_t> fourAtOneSecond = {10, 10, 10, 10};
    const SCase cases[] = {
        {"events at other intervals", {}, {}, {}, true},
        {"events at other intervals, streamed", {}, {}, {}, true, "vek21-23"},
        {"every event at 1 s",
         {"--probes", "4", "--run-periods", "2=10,10,10,10"},
         {{0, fourAtOneSecond}, {1, fourAtOneSecond}, {2, fourAtOneSecond}},
         {},
         true},
        {"the last event of other probes, ending inside its cycle",
         {"--run-periods", "2=0,0,50,0,50,50,50", "--run-values", "0=608"},
         {{2, {0, 0, 50, 0, 50, 50, 50}}},
         {{0, 608}},
         true},
        {"the second event's header damaged",
         {"--probes", "4", "--run-periods", "2=10,10,10,10", "--run-header-values", "1=200"},
         {},
         {},
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadApp app(folder.Folder());
        std::vector<std::string> options = {"--persona", c.persona, "--events-one-run", "1"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        DownloadKeepingEveryRun(app, options);
        CKalvixDoc* doc = app.GetDocument();
        const std::string told = ToldTexts();
        if (!c.kept) {
            EXPECT_EQ(doc->GetEntryCount(), 0) << told;
            EXPECT_NE(told.find("consistent times"), std::string::npos) << told;
            app.ExitInstance();
            continue;
        }
        ASSERT_EQ(doc->GetEntryCount(), 1) << told;
        const CVekfile* run = doc->GetEntryRun(0);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetStartDateTime().Format("%H:%M:%S"), CString("10:00:00")) << "the first event's start";
        // What the logger holds, event by event; the events start an hour
        // apart.
        loggersim::Vek21EventLogger logger;
        logger.SetPersona(c.persona);
        std::vector<loggersim::SimulatedEvent> events = logger.Events();
        for (const auto& [event, periods] : c.periods) {
            std::fill(std::begin(events[static_cast<size_t>(event)].periods),
                      std::end(events[static_cast<size_t>(event)].periods), std::uint16_t{0});
            std::copy(periods.begin(), periods.end(), events[static_cast<size_t>(event)].periods);
        }
        for (const auto& [event, values] : c.values)
            events[static_cast<size_t>(event)].values = values;
        logger.SetEvents(events);
        std::map<int, std::vector<SHeldSample>> expected;
        for (int e = 0; e < 3; ++e)
            for (const auto& [channel, samples] : HeldSamples(logger, e))
                for (const SHeldSample& sample : samples)
                    expected[channel].push_back({3600000LL * e + sample.ms, sample.celsius});
        std::set<int> channels;
        for (int p = 0; p < run->GetProbeCount(); ++p) {
            const CProbeResult* probe = run->GetProbeResult(p);
            if (probe->GetProbeType() == 7 || probe->GetProbeType() == 17)
                continue;
            const int channel = probe->GetProbeNumber() - 1;
            SCOPED_TRACE(::testing::Message() << "probe " << channel + 1);
            const auto held = expected.find(channel);
            ASSERT_NE(held, expected.end()) << "no event recorded this probe";
            channels.insert(channel);
            ASSERT_EQ(probe->GetSampleCount(), static_cast<int>(held->second.size()));
            for (int i = 0; i < probe->GetSampleCount(); ++i) {
                CMilliseconds time;
                ASSERT_TRUE(probe->GetSampleTime(i, time));
                ASSERT_EQ(time.GetMilliseconds(), held->second[static_cast<size_t>(i)].ms) << "sample " << i;
                ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), held->second[static_cast<size_t>(i)].celsius,
                            1e-6)
                    << "sample " << i;
            }
        }
        std::set<int> recorded;
        for (const auto& [channel, samples] : expected)
            recorded.insert(channel);
        EXPECT_EQ(channels, recorded) << "a probe for every channel an event recorded";
        app.ExitInstance();
    }
}

// A reflow installation that has oven, recipe and product chosen apart for
// a run just downloaded offers line ovens only there, as its process file
// list does: an oven of another type is refused when picked. Another run may
// take any oven.
TEST_F(DownloadCommand, TheSetUpChosenApartForADownloadedReflowRunTakesALineOvenOnly)
{
    std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << kProductReflow
                                                   << "\nStartupMode=0\n";
    COven wave;
    wave.SetOvenTypeCode(3);
    ASSERT_TRUE(SaveOven(&wave, folder.Path("wave.ovn").c_str()));
    COven line;
    ASSERT_TRUE(SaveOven(&line, folder.Path("line.ovn").c_str()));
    DownloadApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    app.GetGlobalOptions()->SetUseProcessFile(0);
    app.GetGlobalOptions()->SetSpecifyOvenProductAndRecipeWhenDownloading(1);
    CKalvixDoc* doc = app.GetDocument();
    for (const bool downloaded : {true, false}) {
        SCOPED_TRACE(downloaded ? "a downloaded run" : "another run");
        std::vector<std::vector<unsigned>> allowed;
        std::vector<bool> waveTaken, lineTaken;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            auto* page = dynamic_cast<CSpecifyOvenProductRecipeDlg*>(&shown);
            if (page == nullptr)
                return static_cast<int>(IDCANCEL);
            allowed.push_back(page->GetAllowedTypes().ovenTypes);
            waveTaken.push_back(page->ValidateOvenFile(folder.Path("wave.ovn").c_str()));
            lineTaken.push_back(page->ValidateOvenFile(folder.Path("line.ovn").c_str()));
            return static_cast<int>(IDCANCEL);
        });
        std::unique_ptr<CVekfile> run = MakeSampleRun(2, 10, [](int, int) { return 100.0; }, false);
        messages.clear();
        ASSERT_TRUE(doc->AssignProcessFile(nullptr, run.get(), true, CString(), true, downloaded, true));
        ASSERT_EQ(allowed.size(), 1u);
        EXPECT_EQ(allowed[0], downloaded ? (std::vector<unsigned>{0, 1}) : std::vector<unsigned>{});
        EXPECT_EQ(waveTaken[0], !downloaded);
        EXPECT_TRUE(lineTaken[0]);
        ASSERT_NE(run->GetProcessFile(), nullptr) << "cancelled: the default set-up";
    }
    app.ExitInstance();
}

// Logger > Reset Logger and Logger > Download Logger on a serial port this
// user may not open: the prompt that asks for the logger says first which
// group owns the port and how to join it (connecting the logger again would
// not help); Cancel there ends the command with nothing read.
TEST_F(DownloadCommand, ASerialPortRefusedToTheUserIsToldWhereTheLoggerIsAskedFor)
{
    for (const UINT command : {ID_RESET_LOGGER, ID_DOWNLOAD_LOGGER}) {
        SCOPED_TRACE(command == ID_RESET_LOGGER ? "reset" : "download");
        CScopedRefusedSerialPort refused(kPort);
        DownloadApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        app.GetGlobalOptions()->SetPort(kPort);
        app.GetGlobalOptions()->SetEnableBluetooth(0);
        std::vector<CString> advice;
        kalvix::ui::CScopedModalLoopHandler loop([&advice](QDialog& shown) {
            if (auto* prompt = dynamic_cast<CReadyToResetOrDownloadDlg*>(&shown))
                advice.push_back(prompt->GetLineText(IDC_READY_PORT_ADVICE));
            return static_cast<int>(IDCANCEL);
        });
        CCommandRouter::Instance().UpdateActions();
        QAction* action = CCommandRouter::Instance().Action(command);
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_EQ(advice.size(), 1u) << "the prompt, once";
        EXPECT_EQ(advice[0], CString(refused.Advice().c_str()));
        EXPECT_NE(advice[0].Find("usermod -aG"), -1) << advice[0].GetString();
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), 0);
        EXPECT_FALSE(app.GetDocument()->IsBusy());
        app.ExitInstance();
    }
}

// The logger stops answering between the runs of a download, the simulator
// ended once the first run is in (its port goes) or fallen silent (its port
// stays): the user is told that it stopped answering and that the runs
// already read are kept, never that the operation was cancelled nor which
// read found it gone; the first run stays, and nothing is left busy.
TEST_F(DownloadCommand, ALoggerThatStopsAnsweringBetweenRunsKeepsTheRunsRead)
{
    CScopedStringTable texts({{149, "Untitled"}, {167, "Run %d of %d"}, {273, "Download %d"}, {24459, "~"},
                              {186, "The logger's capabilities could not be read."},
                              {188, "The logger's reset parameters could not be read."},
                              {212, "The expected characters did not arrive from the logger."},
                              {213, "The operation was cancelled."}, {217, "The data file could not be created."}});
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "the simulator ended" : "the simulator silent");
        ForgetWhatWasTold();
        bool emptyRunDrawn = true;
        duringDownload = [this, ended, &emptyRunDrawn](DownloadApp& running) {
            // Behind the failure, the run that got no reading is drawn on
            // no axes of its own, not on those of no readings.
            if (dialogs == 2) {
                QApplication::processEvents();
                emptyRunDrawn = running.GetMainFrame()->GetGraphView()->IsProfileChartVisible() != 0;
            }
            if (dialogs != 1)
                return;
            if (ended)
                simulator.reset();
            else
                simulator->Freeze();
        };
        otherDialogs = [this](QDialog& shown) { return KeepRuns(shown, 0x7, 0); };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "vek21-16"}, 1);
        CKalvixDoc* doc = app.GetDocument();
        const std::string told = ToldTexts();
        EXPECT_EQ(doc->GetEntryCount(), 1) << "the run read before is kept " << told;
        EXPECT_EQ(dialogs, 2) << "no run is tried after the logger stopped answering " << told;
        ASSERT_EQ(retryTexts.size(), 2u) << told;
        EXPECT_TRUE(retryTexts[0].IsEmpty()) << told;
        const std::string second = retryTexts[1].GetString();
        EXPECT_NE(second.find("stopped answering before run 2 of 3"), std::string::npos) << told;
        EXPECT_NE(second.find("kept"), std::string::npos) << told;
        for (const char* misleading : {"cancelled", "could not be read", "data file", "expected characters"})
            EXPECT_EQ(told.find(misleading), std::string::npos) << misleading << ": " << told;
        EXPECT_FALSE(emptyRunDrawn) << "the empty run drawn on the axes of no readings";
        EXPECT_FALSE(doc->IsBusy());
        app.ExitInstance();
        simulator.reset();
    }
}

// Logger > Reset Logger on a logger holding runs that were not downloaded:
// a fresh logger's runs (its hot-data flag), or the runs a download of this
// program left on it. The screen warns of them and, before the erase, the
// user is asked, naming how many, with Yes (download them first) the
// default: Cancel keeps them (the logger is neither erased nor programmed),
// No erases them, Yes downloads every run and then resets the logger, which
// no longer holds runs not downloaded. Runs another program downloaded (no
// hot data) and runs this program downloaded all are erased without a word.
TEST_F(ResetCommandOnPty, AResetAsksBeforeErasingRunsThatWereNotDownloaded)
{
    CScopedStringTable texts(RunOfRunsTexts());
    struct SCase
    {
        const char* name;
        std::vector<std::string> simulator;  // beside the persona
        bool downloadFirst;
        std::map<int, int> failing;  // download dialog (1 the first) and its error
        int answer;
        const char* asked;  // the count named, null when not asked
        bool erased;
        int runsKept;  // the runs downloaded into the program
        const char* persona = "vek21-16";
    };
    const SCase cases[] = {
        // Runs in slots another program downloaded, read again here: the
        // slots hold nothing this program left behind.
        {"runs in slots another program downloaded, read again", {"--hot-data", "0"}, true, {}, IDNO, nullptr, true,
         3, "vek21-23"},
        {"a fresh logger's runs, kept", {}, false, {}, IDCANCEL, "3 run", false, 0},
        {"a fresh logger's runs, erased", {}, false, {}, IDNO, "3 run", true, 0},
        {"a fresh logger's runs, downloaded first", {}, false, {}, IDYES, "3 run", true, 3},
        {"runs another program downloaded", {"--hot-data", "0"}, false, {}, IDNO, nullptr, true, 0},
        {"the second run left, kept", {}, true, {{2, 14}}, IDCANCEL, "1 run", false, 2},
        {"the second run left, erased", {}, true, {{2, 14}}, IDNO, "1 run", true, 2},
        {"every run downloaded", {}, true, {}, IDNO, nullptr, true, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSimulatorLog log;
        std::vector<std::string> asked;
        UINT askedType = 0;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            if (std::string(request.text).find("not been downloaded") != std::string::npos) {
                asked.emplace_back(request.text);
                askedType = request.type;
                return c.answer;
            }
            return IDOK;
        });
        std::vector<bool> warned;
        otherDialogs = [&](QDialog& dialog) {
            if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
                const QWidget* warning = screen->GetDlgItem(IDC_RESET_HOT_DATA_TEXT);
                warned.push_back(warning != nullptr && warning->isVisibleTo(screen));
                return IDOK;
            }
            if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
                return WaitForResetProgress(*progress);
            return IDOK;
        };
        dialogs = 0;
        failRuns = c.failing;
        // Logger > Download Logger first, then Logger > Reset Logger.
        startInstead = nullptr;
        if (c.downloadFirst)
            startInstead = [](DownloadApp&) {
                for (const UINT command : {ID_DOWNLOAD_LOGGER, ID_RESET_LOGGER}) {
                    CCommandRouter::Instance().UpdateActions();
                    CCommandRouter::Instance().Action(command)->trigger();
                }
            };
        std::vector<std::string> options = {"--persona", c.persona, "--log", log.path};
        options.insert(options.end(), c.simulator.begin(), c.simulator.end());
        DownloadApp app(folder.Folder());
        Download(app, options, 1, nullptr, ID_RESET_LOGGER);
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), c.runsKept) << ToldTexts();
        ASSERT_EQ(asked.size(), c.asked != nullptr ? 1u : 0u);
        ASSERT_FALSE(warned.empty());
        EXPECT_EQ(warned.front(), c.asked != nullptr) << "the screen's warning of runs not downloaded";
        if (c.asked != nullptr) {
            EXPECT_NE(asked.front().find(c.asked), std::string::npos) << asked.front();
            EXPECT_EQ(askedType & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
            EXPECT_EQ(askedType & 0xF00, static_cast<UINT>(MB_DEFBUTTON1)) << "downloading first is the default";
        }
        // Downloaded first, the reset starts again on a logger that no
        // longer reports runs not downloaded.
        EXPECT_EQ(warned.size(), c.answer == IDYES ? 2u : 1u);
        if (warned.size() == 2) {
            EXPECT_FALSE(warned.back());
        }
        const std::vector<std::string> lines = c.erased ? log.LinesOnceLogged("EVCL") : log.Lines();
        const auto erase = std::find(lines.begin(), lines.end(), "EVCL");
        EXPECT_EQ(erase != lines.end(), c.erased);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "MODE") != lines.end(), c.erased) << "programmed";
        EXPECT_FALSE(app.GetDocument()->IsBusy());
        app.ExitInstance();
    }
}

// Logger > Reset Logger with "Record and show live over the cable": the
// logger records the run it sends live, as the reset says. Stop Monitoring,
// then Logger > Download Logger brings that run from the logger, with at
// least the readings the live run received; nothing says it holds too few.
// Stopped at the first reading of one probe every 600 s (the longest the
// logger takes), the logger holds too few readings to download: the
// download says so and where the readings are (the live run, which keeps
// its reading). The logger's own clock would take its first reading 600 s
// on, past the test's limit: the test has it take one reading once the live
// run is there (sent before the session listens, it is kept all the same),
// so it knows what the logger holds however slow the machine, and judges
// the download by that.
TEST_F(ResetCommandOnPty, ARunSentLiveOverTheCableIsRecordedAndDownloadedAfterwards)
{
    CStringTable::Texts shown = RunOfRunsTexts();
    shown[193] = "The logger holds too few readings to download.";
    shown[43159] = "The readings received so far are in the live run.";
    CScopedStringTable texts(shown);
    struct SCase
    {
        const char* name;
        int probes;           // the probes the reset keeps (0: the screen's own)
        const char* interval; // the interval typed, in seconds (with probes)
        int stopAtSamples;    // the live run's samples at Stop Monitoring
        bool downloaded;
    };
    const SCase cases[] = {
        {"the screen's set-up, ten readings", 0, nullptr, 10, true},
        {"one probe every 600 s, one reading", 1, "600", 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetWhatWasTold();
        otherDialogs = [this, &c](QDialog& dialog) {
            if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog); screen != nullptr && c.probes > 0) {
                screen->show();
                QApplication::processEvents();
                CProbeButtonBank* buttons = screen->GetProbeButtons();
                for (int b = 0; buttons != nullptr && b < buttons->GetButtonCount(); ++b)
                    buttons->GetButton(b)->SetState(b < c.probes ? CEnhancedButton::StateNormal
                                                                 : CEnhancedButton::StateLatched);
                screen->OnProbeButtonNotify();
                auto* interval = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
                interval->setText(QString::fromLatin1(c.interval));
                emit interval->editingFinished();
            }
            if (dynamic_cast<CResetScreenDlg*>(&dialog) != nullptr ||
                dynamic_cast<CResetLoggerProgressDlg*>(&dialog) != nullptr)
                return ResetToSendLiveOverTheCable(dialog);
            return KeepRuns(dialog, 0x1, 0);
        };
        int liveSamples = 0;
        int readingsTaken = 0;
        startInstead = [&](DownloadApp& running) {
            CKalvixDoc* doc = running.GetDocument();
            CCommsManager* manager = running.GetCommsManager();
            QTimer clock;
            QObject::connect(&clock, &QTimer::timeout, [&, doc] {
                const CVekfile* run = doc->GetLiveRun();
                if (run == nullptr || readingsTaken > 0)
                    return;
                simulator->TakeReadingNow();
                ++readingsTaken;
            });
            if (c.interval != nullptr)
                clock.start(100);
            const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&, doc](const SCommsManagerEvent&) {
                QTimer::singleShot(0, [&, doc] {
                    const CVekfile* run = doc->GetLiveRun();
                    if (run == nullptr || liveSamples > 0 || SSilenceSeen::Samples(run) < c.stopAtSamples)
                        return;
                    liveSamples = SSilenceSeen::Samples(run);
                    doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
                });
                return 0;
            });
            ResetLoggerWatched(*manager);
            clock.stop();
            manager->RemoveEventHandler(watch);
            CCommandRouter::Instance().UpdateActions();
            CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
        };
        DownloadApp app(folder.Folder());
        Download(app, {"--persona", "vek21-16", "--hot-data", "0"}, 1, nullptr, ID_RESET_LOGGER);
        CKalvixDoc* doc = app.GetDocument();
        const std::string told = ToldTexts();
        // The readings the logger holds: the one the test had it take.
        if (c.interval != nullptr) {
            ASSERT_EQ(readingsTaken, 1) << "no live run to take a reading for " << told;
        }
        if (c.downloaded) {
            ASSERT_GE(liveSamples, c.stopAtSamples) << told;
            EXPECT_EQ(told.find("too few readings"), std::string::npos) << told;
            ASSERT_EQ(doc->GetEntryCount(), 2) << "the live run and the run downloaded " << told;
            const CVekfile* downloaded = doc->GetEntryRun(1);
            ASSERT_NE(downloaded, nullptr);
            EXPECT_FALSE(downloaded->IsRealTime());
            EXPECT_GE(SSilenceSeen::Samples(downloaded), liveSamples);
        } else {
            ASSERT_EQ(liveSamples, c.stopAtSamples) << told;
            EXPECT_NE(told.find("too few readings"), std::string::npos) << told;
            EXPECT_NE(told.find("are in the live run"), std::string::npos) << "where the readings are " << told;
            ASSERT_EQ(doc->GetEntryCount(), 1) << "the live run only " << told;
            EXPECT_EQ(SSilenceSeen::Samples(doc->GetEntryRun(0)), c.stopAtSamples) << "the live run keeps its reading";
        }
        app.ExitInstance();
    }
}

// Logger > Reset Logger with "Record and show live over the cable",
// started at once, the set-up left to the user: the process-file chooser
// is shown beside the session, which reads and keeps the readings while
// the user takes a while to choose. Downloaded afterwards, the logger's own
// run begins with the live run's first reading: nothing was lost while the
// question was open, and the live run takes the set-up chosen.
TEST_F(ResetCommandOnPty, ALiveRunKeepsTheReadingsThatCameWhileItsSetUpWasAsked)
{
    const std::string processes = folder.Path("processes");
    std::filesystem::create_directories(processes);
    {
        CProcessFile file;
        auto oven = std::make_unique<COven>();
        oven->SetManufacturer(CString("Maker chosen"));
        file.m_pOven = oven.get();
        file.m_ownedOven = std::move(oven);
        ASSERT_TRUE(SaveProcessFile(&file, (processes + "/chosen.pro").c_str()));
    }
    constexpr int kReadingsWhileAsked = 4;
    int modalChoosers = 0;
    bool downloading = false;
    otherDialogs = [&](QDialog& dialog) {
        // The download afterwards asks its run's set-up as ever.
        if (dynamic_cast<CProcessSelectDlg*>(&dialog) != nullptr) {
            modalChoosers += downloading ? 0 : 1;
            return IDCANCEL;
        }
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            screen->show();
            QApplication::processEvents();
            auto* interval = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
            interval->setText(QStringLiteral("0.5"));
            emit interval->editingFinished();
            screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_NOW)->click();
        }
        if (dynamic_cast<CResetScreenDlg*>(&dialog) != nullptr ||
            dynamic_cast<CResetLoggerProgressDlg*>(&dialog) != nullptr)
            return ResetToSendLiveOverTheCable(dialog);
        return KeepRuns(dialog, 0x1, 0);
    };
    int packets = 0;
    int askedAt = -1;
    int answeredAt = -1;
    int samplesWhileAsked = 0;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&, doc] {
            if (!doc->IsRealTimeModeActive() || answeredAt >= 0)
                return;
            CProcessSelectDlg* chooser = ShownProcessChooser();
            if (chooser == nullptr)
                return;
            if (askedAt < 0)
                askedAt = packets;
            if (packets - askedAt < kReadingsWhileAsked)
                return;
            // The readings so far are in the live run already.
            samplesWhileAsked = SSilenceSeen::Samples(doc->GetLiveRun());
            answeredAt = packets;
            chooser->GetList()->setCurrentRow(0);
            chooser->accept();
        });
        user.start();
        const int watch = CountLiveReadings(*manager, doc, packets, [&, doc] {
            if (answeredAt >= 0 && packets == answeredAt + 3)
                QTimer::singleShot(0, [doc] { doc->OnCmdMsg(ID_STOP_MONITORING, nullptr); });
        });
        ResetLoggerWatched(*manager);
        manager->RemoveEventHandler(watch);
        user.stop();
        downloading = true;
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_DOWNLOAD_LOGGER)->trigger();
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16", "--hot-data", "0"}, 1,
             [&](CGlobalOptions& options) {
                 options.SetProcessDir(processes.c_str());
                 options.SetUseProcessFile(0);
                 options.SetSpecifyOvenProductAndRecipeWhenDownloading(0);
                 app.GetCustomizeableFeatures()->SetFeatureShown(368, 1);
             },
             ID_RESET_LOGGER);
    startInstead = nullptr;
    otherDialogs = nullptr;
    EXPECT_EQ(modalChoosers, 0) << "the chooser held the session up";
    ASSERT_GE(askedAt, 0) << "the set-up was not asked " << ToldTexts();
    ASSERT_GE(answeredAt, 0) << ToldTexts();
    EXPECT_GE(samplesWhileAsked, kReadingsWhileAsked) << "the readings came in while the question was open";
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 2) << "the live run and the run downloaded " << ToldTexts();
    const CVekfile* live = doc->GetEntryRun(0);
    const CVekfile* downloaded = doc->GetEntryRun(1);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(downloaded, nullptr);
    ASSERT_GT(SSilenceSeen::Samples(live), answeredAt);
    ASSERT_GE(SSilenceSeen::Samples(downloaded), SSilenceSeen::Samples(live));
    // The logger's run from its start is the live run's: its first reading,
    // sent as the session started, too.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(live->GetProbeResult(0)->GetValue(i), downloaded->GetProbeResult(0)->GetValue(i)) << i;
    ASSERT_NE(live->GetProcessFile(), nullptr);
    ASSERT_NE(live->GetProcessFile()->GetOven(), nullptr);
    EXPECT_EQ(std::string(live->GetProcessFile()->GetOven()->GetManufacturer().GetString()), "Maker chosen");
    EXPECT_GT(live->GetResultsSetCount(), 0) << "the set-up's analyses";
    app.ExitInstance();
}

// Logger > Reset Logger on a fresh logger: the user sets it up on the
// screen (2 s, six probes, live over the cable, started at once), OK, and
// Yes to download its runs first. After the download the reset screen comes
// back with those choices, not the logger's old set-up, and OK programs
// them; the logger is then followed live over its cable.
TEST_F(ResetCommandOnPty, TheResetAfterDownloadingFirstKeepsTheChoicesMadeBefore)
{
    CScopedStringTable texts(RunOfRunsTexts());
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest& request) {
        return std::string(request.text).find("not been downloaded") != std::string::npos ? IDYES : IDOK;
    });
    struct SShown
    {
        QString interval;
        int probes = -1;
        int mode = -1;
        bool startNow = false;
    };
    std::vector<SShown> screens;
    otherDialogs = [&](QDialog& dialog) {
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            screen->show();
            QApplication::processEvents();
            auto* interval = screen->GetDlgItemAs<QLineEdit>(IDC_RESET_INTERVAL);
            auto* now = screen->GetDlgItemAs<QRadioButton>(IDC_RESET_START_NOW);
            EXPECT_NE(interval, nullptr);
            EXPECT_NE(now, nullptr);
            EXPECT_NE(screen->GetProbeButtons(), nullptr);
            if (interval == nullptr || now == nullptr || screen->GetProbeButtons() == nullptr)
                return IDCANCEL;
            screens.push_back({interval->text(), screen->CountSelectedProbes(), screen->GetLoggingMode(),
                               now->isChecked()});
            if (screens.size() == 1) {
                CProbeButtonBank* buttons = screen->GetProbeButtons();
                for (int b = 0; b < buttons->GetButtonCount(); ++b)
                    buttons->GetButton(b)->SetState(b < 6 ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
                screen->OnProbeButtonNotify();
                screen->GetDlgItemAs<QRadioButton>(IDC_RESET_MODE1)->click();
                now->click();
                interval->setText(QStringLiteral("2"));
                emit interval->editingFinished();
            }
            screen->OnOK();
            return screen->GetEndCode() != 0 ? screen->GetEndCode() : IDCANCEL;
        }
        if (auto* progress = dynamic_cast<CResetLoggerProgressDlg*>(&dialog))
            return WaitForResetProgress(*progress);
        return IDOK;
    };
    long long programmedMs = 0;
    int programmedProbes = 0;
    int programmedMode = -1;
    bool followed = false;
    startInstead = [&](DownloadApp& running) {
        CKalvixDoc* doc = running.GetDocument();
        CCommsManager* manager = running.GetCommsManager();
        // Followed live: what the logger was programmed with, then the
        // session ends.
        const int watch = manager->RegisterEventHandler(kCommsEventDataRecord, [&, doc, manager](const SCommsManagerEvent&) {
            QTimer::singleShot(0, [&, doc, manager] {
                if (followed || doc->GetLiveRun() == nullptr)
                    return;
                followed = true;
                if (CLogger* logger = manager->GetLogger()) {
                    CResetParameters* parameters = logger->GetResetParameters();
                    if (const CSampleInterval* shortest = parameters->GetSampleProfile()->GetShortestSampleInterval())
                        programmedMs = shortest->GetInterval().GetMilliseconds();
                    CProbeProfile* probes = parameters->GetProbeProfile();
                    for (int p = 0; p < probes->GetProbeCount(); ++p)
                        programmedProbes += probes->GetProbe(p)->IsIntervalMaskBitSet(0) ? 1 : 0;
                    programmedMode = parameters->GetSampleProfile()->GetSamplingMode();
                }
                doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
            });
            return 0;
        });
        ResetLoggerWatched(*manager);
        manager->RemoveEventHandler(watch);
    };
    DownloadApp app(folder.Folder());
    Download(app, {"--persona", "vek21-16"}, 1, nullptr, ID_RESET_LOGGER);
    EXPECT_EQ(dialogs, 3) << "the runs were downloaded first " << ToldTexts();
    ASSERT_EQ(screens.size(), 2u) << ToldTexts();
    EXPECT_NE(screens[0].interval, screens[1].interval) << "the logger's own set-up first";
    EXPECT_NE(screens[0].mode, 1) << "the logger's own set-up first";
    // A Zel18 shows its interval in minutes, seconds and hundredths.
    EXPECT_EQ(screens[1].interval, QStringLiteral("0:02.00")) << screens[1].interval.toStdString();
    EXPECT_EQ(screens[1].probes, 6);
    EXPECT_EQ(screens[1].mode, 1) << "live over the cable";
    EXPECT_TRUE(screens[1].startNow);
    ASSERT_TRUE(followed) << "the logger was not followed live " << ToldTexts();
    EXPECT_EQ(programmedMs, 2000);
    EXPECT_EQ(programmedProbes, 6);
    EXPECT_EQ(programmedMode, 1);
    EXPECT_FALSE(app.GetDocument()->IsBusy());
    app.ExitInstance();
}

} // namespace
} // namespace download_command_test

