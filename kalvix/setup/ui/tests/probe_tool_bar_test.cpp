// The probe tool bar: switching probes from their buttons, and the last
// shown probe of the measured kinds staying shown.
#include "kalvix/setup/ui/probe_tool_bar.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace probe_tool_bar_test {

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
        std::unique_ptr<CVekfile> run = MakeSampleRun(3, 4, [](int p, int i) { return 20.0 + p + i; }, false);
        for (int p = 0; p < 3; ++p) {
            run->GetProbeResult(p)->SetMeasurementType(c.types[p]);
            run->SetProbeEnabled(p, c.shownBefore[p] == '1' ? 1 : 0);
        }
        CProbeToolBar bar;
        int notices = 0;
        bar.SetCallback([&notices](const SToggleRowChangedEvent&) { return ++notices; });
        bar.SetRun(run.get());
        bar.Refresh();
        ASSERT_EQ(bar.GetItemCount(), 3);
        bar.GetItemButton(1)->click();
        std::string shown, buttons;
        for (int p = 0; p < 3; ++p) {
            shown += run->IsProbeEnabled(p) != 0 ? '1' : '0';
            buttons += bar.IsItemOn(p) ? '1' : '0';
        }
        EXPECT_EQ(shown, c.shownAfter) << c.shownBefore << " types " << c.types[1];
        EXPECT_EQ(buttons, c.shownAfter) << c.shownBefore << " types " << c.types[1];
        EXPECT_EQ(notices, c.notices) << c.shownBefore;
    }
}

}  // namespace probe_tool_bar_test

namespace probe_tool_bar_test {

// A right click shows the probe alone; a second one shows the measured
// kinds again and leaves probes of other kinds as they were.
TEST(ProbeToolBar, RightClickShowsAloneThenAll)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = MakeSampleRun(4, 4, [](int p, int i) { return 20.0 + p + i; }, false);
    run->GetProbeResult(3)->SetMeasurementType(5);
    run->SetProbeEnabled(3, 0);
    CProbeToolBar bar;
    int notices = 0;
    bar.SetCallback([&notices](const SToggleRowChangedEvent&) { return ++notices; });
    bar.SetRun(run.get());
    bar.Refresh();
    const auto shown = [&run] {
        std::string text;
        for (int p = 0; p < 4; ++p)
            text += run->IsProbeEnabled(p) != 0 ? '1' : '0';
        return text;
    };
    bar.OnRightClick(1);
    EXPECT_EQ(shown(), "0100");
    EXPECT_FALSE(bar.IsItemOn(0));
    bar.OnRightClick(1);
    EXPECT_EQ(shown(), "1110");
    EXPECT_TRUE(bar.IsItemOn(2));
    bar.OnRightClick(3);
    EXPECT_EQ(shown(), "0001");
    bar.OnRightClick(3);
    EXPECT_EQ(shown(), "1111");
    // The button's own right click.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
    QCoreApplication::sendEvent(bar.GetItemButton(0), &menu);
    EXPECT_EQ(shown(), "1000");
    EXPECT_EQ(notices, 5);
    bar.OnRightClick(9);
    EXPECT_EQ(notices, 5);
}

}  // namespace probe_tool_bar_test
