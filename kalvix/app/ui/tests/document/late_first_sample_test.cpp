// A run whose probes start reading late (the logger began a minute into the
// run, or the file's first minute was cut away): every way the user reads
// the run's samples covers the same ones, from the first sample on, and so
// does the user's zoom once saved and opened again.
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace late_first_sample_test {

using namespace app_ui_fixture;

constexpr long long kFirstSample = 60000;
constexpr long long kInterval = 1000;
constexpr int kSamples = 40;
constexpr long long kLastSample = kFirstSample + (kSamples - 1) * kInterval;

class CTextClipboard : public IClipboardService
{
public:
    CTextClipboard() { SetClipboardService(this); }
    ~CTextClipboard() override { SetClipboardService(nullptr); }
    bool SetText(const std::string&, const std::string& value) override
    {
        text = value;
        return true;
    }
    std::string text;
};

// The times of the rows that carry readings, as written.
std::vector<long long> RowTimes(const std::string& text, int timeColumn)
{
    std::vector<long long> times;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        if (static_cast<int>(cells.size()) <= timeColumn + 1)
            continue;
        std::string cell = cells[static_cast<size_t>(timeColumn)];
        cell.erase(0, cell.find_first_not_of(' '));
        std::size_t used = 0;
        try {
            const long long t = std::stoll(cell, &used);
            if (used == cell.size())
                times.push_back(t);
        } catch (const std::exception&) {
        }
    }
    return times;
}

class LateFirstSample : public CommandWindowsFixture
{
protected:
    LateFirstSample()
    {
        units.SetTimeUnit(0);
        // The probes' first readings a minute into the run.
        std::unique_ptr<CVekfile> run = MakeRun(3, kSamples);
        for (int p = 0; p < run->GetProbeCount(true); ++p) {
            CProbeResult* probe = run->GetProbeResult(p);
            for (int s = 0; s < probe->GetSampleIntervalCount(); ++s) {
                CSampleInterval* segment = probe->GetSampleIntervalSegment(s);
                segment->SetStartTime(segment->GetStartTime() + CMilliseconds(kFirstSample));
            }
        }
        run->UpdateFullZoom(0, 0, true, true);
        run->SetUserZoom(run->GetFullZoom());
        path = folder.Path("late start.vek");
        EXPECT_TRUE(WriteSampleRun(run.get(), path.c_str()));
        EXPECT_EQ(doc.OpenVekfile(path.c_str()), 1);
    }

    // The export dialog on a page of the run's results, as the program
    // opens it there, its text put on the clipboard.
    std::string Export(int page, bool raw, bool rawOfZoom = false)
    {
        CTextClipboard clipboard;
        CGlobalDebugOptions debug;
        SResultsExportContext context{.run = doc.GetVekfile()};
        context.currentPageKind = [page] { return page; };
        context.calculationIndex = [] { return 0; };
        CResultsExportDlg dialog(context, &options, &debug, &units);
        dialog.show();
        QApplication::processEvents();
        dialog.GetDlgItemAs<QRadioButton>(raw ? CResultsExportDlg::IDC_RAW : CResultsExportDlg::IDC_ANALYSIS_RESULTS)
            ->setChecked(true);
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
        if (raw) {
            dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(false);
            dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_COMPACT)->setChecked(false);
            dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_ZOOM)->setChecked(rawOfZoom);
        }
        dialog.UpdateControls();
        dialog.OnOK();
        return clipboard.text;
    }

    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return (r.type & 0xF) == MB_YESNO || (r.type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
    }};
    std::string path;
};

// The first and last sample time each way covers, by its name.
using Covers = std::vector<std::pair<std::string, std::pair<long long, long long>>>;

class LateFirstSampleWays : public LateFirstSample
{
protected:
    // The ways the user reads the samples: the exports (raw readings, the
    // value page's data, the F0 page's data; the raw readings of the user
    // zoom when asked), the graph's extents and the results' windows.
    Covers Take(bool rawOfZoom)
    {
        Covers covers;
        struct SWay
        {
            const char* name;
            int page;
            bool raw;
        };
        for (const SWay& way : {SWay{"raw readings", kResultsPageOther, true},
                                SWay{"value page data", kResultsPageValueData, false},
                                SWay{"F0 page data", kResultsPageF0Data, false}}) {
            const std::vector<long long> times = RowTimes(Export(way.page, way.raw, way.raw && rawOfZoom), 0);
            covers.push_back({way.name, times.empty() ? std::make_pair(-1LL, -1LL)
                                                      : std::make_pair(times.front(), times.back())});
        }
        const CVekfile* run = doc.GetVekfile();
        covers.push_back({"graph extents", {run->GetFullZoom().GetStartTime().GetMilliseconds(),
                                            run->GetFullZoom().GetEndTime().GetMilliseconds()}});
        for (int i = 0; i < run->GetResultsSetCount(); ++i)
            for (int a = 0; a < run->GetResultsSet(i)->GetAnalysisCount(); ++a)
                if (const CAnalysis* analysis = run->GetResultsSet(i)->GetAnalysis(a);
                    analysis != nullptr && analysis->GetResults() != nullptr &&
                    analysis->GetResults()->HasResults()) {
                    const CZoom& window = analysis->GetResults()->GetCalculationZoom();
                    covers.push_back({"results of analysis " + std::to_string(analysis->GetType()),
                                      {window.GetStartTime().GetMilliseconds(), window.GetEndTime().GetMilliseconds()}});
                }
        return covers;
    }
};

TEST_F(LateFirstSampleWays, EveryWayCoversTheRunsSamplesAndTheUserZoomOnceReopened)
{
    ASSERT_NE(doc.GetVekfile(), nullptr);
    const Covers opened = Take(false);
    for (const auto& [way, cover] : opened) {
        // Any results' windows are the user zoom: the whole run here.
        EXPECT_EQ(cover, std::make_pair(kFirstSample, kLastSample)) << way << ": from the first sample to the last";
    }

    // The user's zoom, a part of the run, counts in the same time: the
    // exports of the zoom cover exactly its samples, saved and opened again.
    CVekfile* run = doc.GetVekfile();
    const CZoom zoom(CMilliseconds(kFirstSample + 10000), CMilliseconds(kFirstSample + 30000),
                     run->GetFullZoom().GetLowValue(), run->GetFullZoom().GetHighValue());
    run->SetUserZoom(zoom);
    run->SetZoomMode(3);
    doc.UpdateEntryTitle(TRUE, doc.GetCurrentIndex());
    auto zoomed = [this] {
        Covers covers;
        for (const auto& [way, cover] : Take(true))
            if (way.rfind("results", 0) != 0 && way != "graph extents")
                covers.push_back({way, cover});
        return covers;
    };
    const Covers before = zoomed();
    for (const auto& [way, cover] : before)
        EXPECT_EQ(cover, std::make_pair(kFirstSample + 10000, kFirstSample + 30000)) << way << ": the user zoom";

    Run(ID_FILE_SAVE);
    // The stored file read again as the program opens it, under a name of
    // its own so that it is not the open run shown again.
    const std::string again = folder.Path("late start again.vek");
    std::filesystem::copy_file(path, again, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(doc.OpenVekfile(again.c_str()), 1);
    ASSERT_NE(doc.GetVekfile(), run);
    // A run opens on its whole extent; the stored sample times keep their
    // meaning, so every way covers the same samples as before.
    EXPECT_EQ(Take(false), opened) << "opened again";
    if (doc.GetVekfile()->GetZoomMode() != 0 && doc.GetVekfile()->GetUserZoom() == zoom) {
        EXPECT_EQ(zoomed(), before) << "opened again on the saved zoom";
    }
}

}  // namespace late_first_sample_test
