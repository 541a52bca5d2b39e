// The probe tool bar: switching probes from their buttons and the last
// shown probe of the measured kinds staying shown; right clicks across
// rows; a row per shown part with the logger labels of a run recorded by
// several loggers; the trend analysis's probes; the empty bar; margins when
// docked; the label font's height.
#include "kalvix/setup/ui/probe_tool_bar.h"

#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/tests/test_app.h"

#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace probe_tool_bar_test {
namespace {

std::unique_ptr<CVekfile> ProbeBarRun(int probes)
{
    return MakeSampleRun(probes, 4, [](int p, int i) { return 20.0 + p + i; }, false);
}

CVekfile* ProbeBarLogger(CVekfile* run, const char* name)
{
    run->m_bMultiLogger = 1;
    run->SetLoggerName(name);
    return run;
}

std::string ShownProbes(const CVekfile& run)
{
    std::string text;
    for (int p = 0; p < run.GetProbeCount(true, false, true); ++p)
        text += run.IsProbeEnabled(p) != 0 ? '1' : '0';
    return text;
}

std::string ButtonsOn(const CProbeToolBar& bar, int row)
{
    std::string text;
    for (int i = 0; i < bar.GetRowBank(row)->GetButtonCount(); ++i)
        text += bar.IsButtonOn(row, i) ? '1' : '0';
    return text;
}

} // namespace

// Three probes of the given measurement types, shown as the string says
// ('1' on), then the middle one's button clicked.
TEST(ProbeToolBar, TheLastShownMeasuredProbeStays)
{
    kalvix::ui::test::App();
    const struct
    {
        int types[3];
        const char* shownBefore;
        const char* shownAfter;
        int notices;
    } cases[] = {
        {{0, 0, 0}, "110", "100", 1},  // another temperature probe stays shown
        {{0, 0, 0}, "010", "010", 0},  // the only one shown: kept
        {{5, 3, 5}, "110", "110", 0},  // humidity is kept too
        {{5, 4, 5}, "111", "111", 0},  // so is type 4, other kinds do not count
        {{0, 5, 5}, "110", "100", 1},  // a probe of another kind may go
        {{5, 5, 5}, "010", "010", 0},  // none of the kinds left: kept
        {{0, 0, 0}, "100", "110", 1},  // showing is always allowed
    };
    for (const auto& c : cases) {
        std::unique_ptr<CVekfile> run = ProbeBarRun(3);
        for (int p = 0; p < 3; ++p) {
            run->GetProbeResult(p)->SetMeasurementType(c.types[p]);
            run->SetProbeEnabled(p, c.shownBefore[p] == '1' ? 1 : 0);
        }
        CProbeToolBar bar;
        int notices = 0;
        bar.SetChangeCallback([&notices](int code, CProbeToolBar*) { return notices += code; });
        bar.SetRun(run.get());
        bar.Rebuild();
        ASSERT_EQ(bar.GetRowCount(), 1);
        ASSERT_EQ(bar.GetRowBank(0)->GetButtonCount(), 3);
        EXPECT_EQ(bar.GetButton(0, 0)->width(), CProbeToolBar::kButtonWidth);
        EXPECT_EQ(bar.GetButton(0, 0)->height(), CProbeToolBar::kButtonHeight);
        bar.ClickButton(0, 1);
        EXPECT_EQ(ShownProbes(*run), c.shownAfter) << c.shownBefore << " types " << c.types[1];
        EXPECT_EQ(ButtonsOn(bar, 0), c.shownAfter) << c.shownBefore << " types " << c.types[1];
        EXPECT_EQ(notices, c.notices) << c.shownBefore;
    }
}

// A right click shows the probe alone; a second one shows the measured
// kinds again and leaves probes of other kinds as they were.
TEST(ProbeToolBar, RightClickShowsAloneThenAll)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = ProbeBarRun(4);
    run->GetProbeResult(3)->SetMeasurementType(5);
    run->SetProbeEnabled(3, 0);
    CProbeToolBar bar;
    int notices = 0;
    bar.SetChangeCallback([&notices](int, CProbeToolBar*) { return ++notices; });
    bar.SetRun(run.get());
    bar.Rebuild();
    bar.OnRightClick(bar.GetButton(0, 1));
    EXPECT_EQ(ShownProbes(*run), "0100");
    EXPECT_EQ(ButtonsOn(bar, 0), "0100");
    bar.OnRightClick(bar.GetButton(0, 1));
    EXPECT_EQ(ShownProbes(*run), "1110");
    bar.OnRightClick(bar.GetButton(0, 3));
    EXPECT_EQ(ShownProbes(*run), "0001");
    bar.OnRightClick(bar.GetButton(0, 3));
    EXPECT_EQ(ShownProbes(*run), "1111");
    EXPECT_EQ(notices, 4);
}

// A run of logger A with an overlay of another run and loggers B (shown)
// and C (hidden): a row per shown part, logger labels for the set's rows,
// the combined margins; probes of the same number go alone together.
TEST(ProbeToolBar, RowsPerShownPartWithTheLoggersLabels)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = ProbeBarRun(3);
    ProbeBarLogger(run.get(), "A");
    run->AddOverlay(ProbeBarRun(2).release());
    run->AddOverlay(ProbeBarLogger(ProbeBarRun(4).release(), "B"));
    run->AddOverlay(ProbeBarLogger(ProbeBarRun(5).release(), "C"));
    // The run keeps its overlays in an order of its own: find them.
    int plain = -1, b = -1;
    for (int o = 0; o < run->GetOverlayCount(); ++o) {
        const int probes = run->GetOverlay(o)->GetProbeCount(true, false, true);
        (probes == 2 ? plain : probes == 4 ? b : o) = o;
        run->SetOverlayVisible(o, probes == 5 ? 0 : 1);
    }
    ASSERT_GE(plain, 0);
    ASSERT_GE(b, 0);
    CProbeToolBar bar;
    bar.SetRun(run.get());
    bar.Rebuild();
    ASSERT_EQ(bar.GetRowCount(), 3) << "the hidden logger gets no row";
    EXPECT_EQ(bar.GetRowPart(0), -1);
    EXPECT_EQ(bar.GetRowLogger(0), -1);
    for (int row = 1; row < 3; ++row) {
        const int part = bar.GetRowPart(row);
        EXPECT_TRUE(part == plain || part == b) << part;
        EXPECT_EQ(bar.GetRowLogger(row), part == b ? b : -2) << "a run not of the set has no label";
    }
    EXPECT_EQ(bar.GetLeftMargin(), 24);
    EXPECT_EQ(bar.GetRowBank(2)->y(), 3 + 2 * CProbeToolBar::kRowPitch);
    EXPECT_EQ(bar.GetFixedSize(), QSize(24 + 4 * 24 + 2, 3 * 22 + 6));

    bar.OnRightClick(bar.GetButton(0, 0));
    EXPECT_EQ(ShownProbes(*run), "100");
    EXPECT_EQ(ShownProbes(*run->GetOverlay(plain)), "10");
    EXPECT_EQ(ShownProbes(*run->GetOverlay(b)), "1000");
    // The base run hidden: its row goes.
    run->m_bShowBaseRun = 0;
    bar.Rebuild();
    EXPECT_EQ(bar.GetRowCount(), 2);
}

TEST(ProbeToolBar, WithoutARunTheTrendAnalysisProbesInUseAreShown)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    trend.AddParameterSet();
    trend.AddParameterSet();
    trend.SetItemCount(4);
    trend.GetResult(0, 1)->SetUsed(0);
    trend.GetResult(0, 2)->SetEnabled(0);
    CProbeToolBar bar;
    int notices = 0;
    bar.SetChangeCallback([&notices](int, CProbeToolBar*) { return ++notices; });
    bar.SetTrendAnalysis(&trend);
    bar.Rebuild();
    ASSERT_EQ(bar.GetRowCount(), 1);
    ASSERT_EQ(bar.GetRowBank(0)->GetButtonCount(), 3) << "probe 2 is not in use";
    EXPECT_EQ(bar.GetButton(0, 1)->GetCaption(), CString("3"));
    EXPECT_EQ(ButtonsOn(bar, 0), "101");
    bar.ClickButton(0, 2);
    EXPECT_FALSE(trend.GetResult(0, 3)->IsActive());
    EXPECT_FALSE(trend.GetResult(1, 3)->IsActive()) << "every row of the analysis";
    EXPECT_TRUE(trend.GetResult(0, 0)->IsActive());
    EXPECT_EQ(notices, 1);
}

TEST(ProbeToolBar, WithNothingToShowOneDisabledRowSixButtonsWide)
{
    kalvix::ui::test::App();
    CProbeToolBar bar;
    bar.Rebuild();
    EXPECT_EQ(bar.GetRowCount(), 0);
    ASSERT_TRUE(bar.HasEmptyRow());
    EXPECT_EQ(bar.GetFixedSize(), QSize(3 + 6 * 24 + 2, 11 + 6));
    // A run without probes shows the same.
    std::unique_ptr<CVekfile> run = ProbeBarRun(0);
    bar.SetRun(run.get());
    bar.Rebuild();
    EXPECT_TRUE(bar.HasEmptyRow());
}

TEST(ProbeToolBar, ADockedBarHasTheWiderMargins)
{
    kalvix::ui::test::App();
    QMainWindow window;
    auto* holder = new QToolBar(&window);
    window.addToolBar(holder);
    auto* bar = new CProbeToolBar(holder);
    holder->addWidget(bar);
    std::unique_ptr<CVekfile> run = ProbeBarRun(2);
    bar->SetRun(run.get());
    bar->Rebuild();
    ASSERT_FALSE(holder->isFloating());
    EXPECT_EQ(bar->GetLeftMargin(), 9);
    EXPECT_EQ(bar->GetFixedSize(), QSize(9 + 2 * 24 + 3, 22 + 7));
    ProbeBarLogger(run.get(), "A");
    bar->Rebuild();
    EXPECT_EQ(bar->GetLeftMargin(), 28);
}

TEST(ProbeToolBar, TheLabelFontHeightIsItsStringWithinEightToTwenty)
{
    CScopedStringTable texts({});
    const std::pair<const char*, int> cases[] = {{"7", 12}, {"8", 8}, {"16", 16}, {"20", 20}, {"21", 12}, {"x", 12}};
    for (const auto& c : cases) {
        CStringTable::Instance().Set(33227, c.first);
        EXPECT_EQ(CProbeToolBar::LabelFontHeight(), c.second) << c.first;
    }
}

} // namespace probe_tool_bar_test
