// The run preview popup: a bare chart of the run it owns under its start,
// the runs of a multi-logger set drawn together, kept on the screen.
#include "kalvix/dialogs/ui/runfile/vekfile_previewer_dlg.h"

#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace vekfile_previewer_dlg_test {
namespace {

// Builds a run of 2 traces and hangs an overlay run of 3 traces on it. The overlay is there in
// both cases and only m_bMultiLogger differs, so a change in the number of drawn traces must come
// from the flag.
std::unique_ptr<CVekfile> PreviewRun(bool multiLogger)
{
    auto reading = [](int p, int i) { return 20.0 + i + p; };
    auto run = MakeSampleRun(2, 30, reading, false);
    run->SetStartDateTime(COleDateTime(2026, 5, 4, 13, 7, 9));
    run->AddOverlay(MakeSampleRun(3, 30, reading, false).release());
    run->m_bMultiLogger = multiLogger ? 1 : 0;
    return run;
}

TEST(VekfilePreviewer, ABareChartOfTheRunUnderItsStart)
{
    // An application object has to exist before Qt lets a widget be constructed.
    kalvix::ui::test::App();
    CUnitsFormatter formatter;
    struct Case
    {
        bool multiLogger;
        int traces;
    };
    // Without the flag the chart draws the run's own 2 traces; with it the overlay's 3 are added,
    // giving 5.
    for (const Case& c : {Case{false, 2}, Case{true, 5}}) {
        SCOPED_TRACE(c.multiLogger);
        auto owned = PreviewRun(c.multiLogger);
        // The raw pointer is taken before the move empties owned. It stays usable below because
        // the popup holds the run until the end of this pass.
        CVekfile* run = owned.get();
        CVekfilePreviewerDlg popup(nullptr, std::move(owned), &formatter);
        popup.EnsureInitialised();
        // ASSERT rather than EXPECT: the lines below dereference the chart.
        ASSERT_NE(popup.GetChart(), nullptr);
        EXPECT_EQ(popup.GetChart()->GetVekfile(), run);
        EXPECT_FALSE(popup.GetChart()->GetTitleVisible());
        EXPECT_EQ(popup.GetChart()->GetTraceCount(), c.traces);
        // Nothing but the traces: no axis, label or axis title takes room.
        for (long axis : {atLeft, atTop, atRight, atBottom}) {
            SCOPED_TRACE(axis);
            EXPECT_FALSE(popup.GetChart()->GetAxis(axis).GetVisible());
            EXPECT_EQ(popup.GetChart()->GetAxisTitleSize(axis), 0);
        }
        EXPECT_TRUE(popup.GetChart()->GetLeftMouseScrolling());
        const COleDateTime start = run->GetStartDateTime();
        // The expected text comes from the same formatter the popup was given, so the test checks
        // the composition, date, blank, clock time, and not a particular date format.
        EXPECT_EQ(std::string(popup.GetStartText()->GetText()),
                  formatter.FormatDate(start) + " " + formatter.FormatClockTime(start, false));
        EXPECT_EQ(popup.GetStartText()->m_clrBackground, RGB(255, 255, 225));
    }
    // Without a formatter the popup stays empty.
    CVekfilePreviewerDlg empty(nullptr, PreviewRun(false), nullptr);
    empty.EnsureInitialised();
    EXPECT_EQ(empty.GetChart(), nullptr);
}

TEST(VekfilePreviewer, StaysInsideTheScreenNextToTheClick)
{
    kalvix::ui::test::App();
    CUnitsFormatter formatter;
    CVekfilePreviewerDlg popup(nullptr, PreviewRun(false), &formatter);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // At the bottom right corner there is no room beyond the click, so the popup has to move back
    // to fit.
    popup.ShowNear(area.bottomRight());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(area.contains(popup.geometry())) << popup.geometry().x() << "," << popup.geometry().y();
    popup.ShowNear(area.topLeft() + QPoint(40, 40));
    // With room to spare the popup sits 12 pixels right of and below the click: 40 + 12 = 52.
    EXPECT_EQ(popup.pos(), area.topLeft() + QPoint(52, 52));
}

} // namespace
} // namespace vekfile_previewer_dlg_test
