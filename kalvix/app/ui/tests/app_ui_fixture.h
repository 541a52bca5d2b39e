#pragma once
// Helpers of the main window's tests: run files on disk, a scratch folder,
// a fake frame for the document and a view that records the hints.

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/test_case_folder.h"
#include "platform/ui/file_dialog.h"
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace app_ui_fixture {

// A Bluetooth client that reaches no server and starts none: an application
// a test starts never meets a server another program runs.
// The text of a PDF file as pdftotext reads it (with layout: its lines as
// laid out on the page; empty when it cannot).
inline std::string PdfText(const std::string& path, bool layout = false)
{
    std::string text;
    const std::string command = std::string("pdftotext ") + (layout ? "-layout '" : "'") + path + "' - 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

inline void NoBluetoothServer(CBluetoothManager& client)
{
    // A program that is not there: the start fails at once.
    client.SetServerExe("kalvix-no-bluetooth-server");
    client.SetServerPort(0);
}

// A program folder as the build lays it out (with the build's marker, so
// the program keeps its settings and files in it).
class ScratchFolder : public kalvix::testing::TestCaseFolder
{
public:
    ScratchFolder() : TestCaseFolder("kalvix-appui")
    {
        std::ofstream(Path(kalvix::win::kBuildMarkerFile)) << "build\n";
    }
};

// The file chooser answers with the path once (an empty path: Cancel);
// asked again, the user cancels.
inline kalvix::ui::CScopedFileChooserHandler ChooseFileOnce(const std::string& path)
{
    return kalvix::ui::CScopedFileChooserHandler(
        [path, asked = 0](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) mutable {
            if (path.empty() || asked++ > 0)
                return false;
            paths = {CString(path.c_str())};
            return true;
        });
}

// A run of probes with a rising trace each; overlays copies of it.
// Every value the run's analyses report for each of its first probes, in
// order (each analysis's kind and whether it has results first): two
// calculations of the same readings and settings give the same list.
inline void AppendAnalysisValues(const CVekfile& run, int probes, std::vector<double>& values)
{
    for (int i = 0; i < run.GetResultsSetCount(); ++i) {
        const CResultsSet* set = run.GetResultsSet(i);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            CAnalysisResults* results = analysis != nullptr ? analysis->GetResults() : nullptr;
            values.push_back(analysis != nullptr ? analysis->GetType() : -1);
            values.push_back(results != nullptr ? results->HasResults() : -1);
            for (int k = 0; results != nullptr && k < probes; ++k)
                if (const CResult* result = results->GetResult(k))
                    for (unsigned kind : {0x1u, 0x2u, 0x4u, 0x10u}) {
                        double value = 0.0;
                        if (result->GetValue(kind, value))
                            values.push_back(value);
                    }
        }
    }
}

// A run with its overlays; past the ten a run takes they are put in as a
// file another program wrote holds them.
inline std::unique_ptr<CVekfile> MakeRun(int probes, int samples, int overlays = 0)
{
    auto rising = [samples](int p, int i) { return 20.0 + i * (1.0 + p) / samples * 100.0; };
    std::unique_ptr<CVekfile> run = MakeSampleRun(probes, samples, rising, false);
    for (int o = 0; o < overlays; ++o) {
        std::unique_ptr<CVekfile> overlay = MakeSampleRun(probes, samples, rising, false);
        if (run->AddOverlay(overlay.get()) < 0) {
            run->m_aOverlays.push_back(overlay.get());
            run->m_abOverlayVisible.resize(run->m_aOverlays.size(), 1);
        }
        overlay.release();
    }
    return run;
}

inline std::string WriteRunFile(const std::string& path, int probes = 3, int samples = 50, int overlays = 0)
{
    std::unique_ptr<CVekfile> run = MakeRun(probes, samples, overlays);
    EXPECT_TRUE(WriteSampleRun(run.get(), path.c_str()));
    return path;
}

// The main frame as the document sees it.
class FakeFrame : public IRunTabHost
{
public:
    struct Tab
    {
        CString name, prefix;
    };
    std::vector<Tab> tabs;
    int selected = -1;
    bool graphView = true;
    CString title;
    QWidget window;

    int AddRunTab(const CString& name, const CString& prefix, BOOL select, BOOL, int position) override
    {
        const int n = static_cast<int>(tabs.size());
        const int at = position >= 0 && position < n ? position : n;
        tabs.insert(tabs.begin() + at, Tab{name, prefix});
        if (select)
            selected = at;
        return n;
    }
    void RemoveRunTab(int index) override
    {
        if (index >= 0 && index < static_cast<int>(tabs.size()))
            tabs.erase(tabs.begin() + index);
    }
    void SelectRunTab(int index, BOOL) override { selected = index; }
    void SetRunTabTextAll(int index, const CString& name, const CString& prefix) override
    {
        if (index >= 0 && index < static_cast<int>(tabs.size()))
            tabs[static_cast<size_t>(index)] = Tab{name, prefix};
    }
    bool HasGraphView() const override { return graphView; }
    QWidget* GetWindow() override { return &window; }
    void SetWindowTitle(const CString& text) override { title = text; }
    // The logger numbers the tabs were given: (index, number).
    std::vector<std::pair<int, int>> loggerMarks;
    void SetRunTabLoggerMark(int index, int number) override { loggerMarks.emplace_back(index, number); }
    void SetToolbarCommands(int bank, const std::vector<UINT>& commands) override
    {
        banks[bank == 0 ? 0 : 1] = commands;
        ++bankChanges;
    }
    std::vector<UINT> banks[2];
    int bankChanges = 0;
    // Live mode and the commands it left on.
    void SetLiveMode(bool live, const std::vector<UINT>& commands) override
    {
        liveMode = live;
        liveCommands = commands;
    }
    bool liveMode = false;
    std::vector<UINT> liveCommands;
    // The results sets whose analysis page was asked for.
    bool SelectAnalysisPage(int resultsSetIndex) override
    {
        analysisPages.push_back(resultsSetIndex);
        return true;
    }
    std::vector<int> analysisPages;
    // Tool-bar buttons a live session switched on beside them.
    void EnableToolbarCommands(const std::vector<UINT>& commands) override
    {
        liveCommands.insert(liveCommands.end(), commands.begin(), commands.end());
    }
    // What the graph view was told of each entry made current: a run the
    // live session records or not.
    void SetGraphShowsLiveRun(bool live) override { graphToldLive.push_back(live); }
    std::vector<bool> graphToldLive;
    // What the graph view was told of a live logger's memory: the readings
    // per probe and the run's length in milliseconds.
    void SetGraphLoggerAttributes(int sampleCount, const CMilliseconds& duration) override
    {
        graphLoggerAttributes.emplace_back(sampleCount, duration.GetMilliseconds());
    }
    std::vector<std::pair<int, long long>> graphLoggerAttributes;
    void SetAnalysisZoomMark() override { ++zoomMarks; }
    int zoomMarks = 0;
    int GetGraphMode() const override { return graphMode; }
    void SetGraphMode(int mode) override { graphMode = mode; }
    int graphMode = 1;
    bool GetChartClick(SChartClick& out) const override
    {
        out = click;
        return hasClick;
    }
    SChartClick click;
    bool hasClick = false;
    int GetSelectedTrendFile() const override { return selectedTrendFile; }
    int selectedTrendFile = -1;
    void ShowResultsUpdating(bool on) override { updating = on; }
    bool updating = false;
};

class RecordingView : public IDocumentView
{
public:
    std::vector<int> hints;
    // The flag of each hint, 0 without one.
    std::vector<unsigned> flags;
    // What the test looks at as each hint arrives.
    std::function<void(int hint)> onHint;
    void OnUpdate(int hint, const CHintFlag* flag) override
    {
        hints.push_back(hint);
        flags.push_back(flag != nullptr ? flag->flags : 0u);
        if (onHint)
            onHint(hint);
    }
    void Clear()
    {
        hints.clear();
        flags.clear();
    }
    int Count(int hint) const { return static_cast<int>(std::count(hints.begin(), hints.end(), hint)); }
};

// A document on a fake frame with a recording view, its options reading and
// writing an INI file in a scratch folder.
class DocumentFixture : public ::testing::Test
{
protected:
    explicit DocumentFixture(int productFamily = kProductOven) : options(productFamily)
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
    }
    ~DocumentFixture() override { doc.SetFrame(nullptr); }

    // Appends the run as an entry of that file name in the scratch folder,
    // on a tab of its own, and makes it the current one.
    CVekfile* AddRunEntry(std::unique_ptr<CVekfile> run, const std::string& fileName, const CString& tab = "x")
    {
        CVekfile* raw = run.get();
        doc.SetUpProcessFileDefaults(raw);
        const std::string path = folder.Path(fileName);
        raw->SetFilename(path.c_str());
        doc.AppendEntry(path.c_str(), run.release());
        frame.AddRunTab(tab, "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        return raw;
    }
    // A rising run as the next entry, "run<n>.vek".
    CVekfile* AddRun(int probes = 2, int samples = 50)
    {
        return AddRunEntry(MakeRun(probes, samples), "run" + std::to_string(doc.GetEntryCount()) + ".vek");
    }
    void Run(UINT id) { doc.OnCmdMsg(id, nullptr); }

    ScratchFolder folder;
    CGlobalOptions options;
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
};

}  // namespace app_ui_fixture
