// The live-measurements window: its cell layout by probe count, which probes
// get a cell, the latest reading of each, and which runs' data it takes.
#include "kalvix/logger/ui/live_measurements_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace live_measurements_dlg_test {

// probes probes of 5 readings; probe p reads 20 + 10 p + sample.
std::unique_ptr<CVekfile> LiveRun(int probes)
{
    return MakeSampleRun(probes, 5, [](int p, int i) { return 20.0 + 10.0 * p + i; }, false);
}

TEST(LiveMeasurementsDlg, CellLayoutFollowsTheProbeCount)
{
    const struct
    {
        int probes, columns, rows;
    } cases[] = {{0, 4, 2},   {1, 1, 1},   {5, 5, 1},   {6, 3, 2},   {8, 4, 2},   {10, 5, 2},
                 {12, 4, 3},  {15, 5, 3},  {16, 4, 4},  {17, 5, 4},  {20, 5, 4},  {21, 5, 5}};
    for (const auto& c : cases) {
        int columns = 0, rows = 0;
        CLiveMeasurementsDlg::GetCellLayout(c.probes, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.probes;
        EXPECT_EQ(rows, c.rows) << c.probes;
    }
}

// Difference channels and probes without samples get no cell and do not
// count for the layout; every other probe shows its last reading.
TEST(LiveMeasurementsDlg, EachDisplayableProbeShowsItsLatestReading)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = LiveRun(8);
    run->GetProbeResult(1)->SetProbeType(7);
    run->GetProbeResult(2)->ClearData();
    run->GetProbeResult(3)->SetMeasurementType(4);
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(CLiveMeasurementsDlg::CountDisplayableProbes(run.get()), 5);

    dialog.Rebuild(run.get(), FALSE);
    EXPECT_EQ(dialog.GetShownRun(), run.get());
    EXPECT_EQ(dialog.GetColumnCount(), 5);
    EXPECT_EQ(dialog.GetRowCount(), 1);
    ASSERT_EQ(dialog.GetCellCount(), 5);
    EXPECT_EQ(dialog.GetCellText(0), QStringLiteral("1\n24.0"));
    EXPECT_EQ(dialog.GetCellText(1), QStringLiteral("5\n64.0"));
    EXPECT_EQ(dialog.GetCellText(5), QString());

    // With the units formatter each reading carries its unit.
    CScopedStringTable texts({{33171, "C"}});
    CUnitsFormatter formatter;
    dialog.SetUnitsFormatter(&formatter);
    dialog.Rebuild(run.get(), FALSE);
    EXPECT_TRUE(dialog.GetCellText(0).startsWith(QStringLiteral("1\n24"))) << dialog.GetCellText(0).toStdString();
    EXPECT_TRUE(dialog.GetCellText(0).endsWith(QStringLiteral(" C"))) << dialog.GetCellText(0).toStdString();

    // A run without displayable probes is not taken as the one shown.
    std::unique_ptr<CVekfile> empty = LiveRun(0);
    dialog.Rebuild(empty.get(), FALSE);
    EXPECT_FALSE(dialog.ShowsRun());
    EXPECT_EQ(dialog.GetCellCount(), 0);
    EXPECT_EQ(dialog.GetColumnCount(), 4);
}

// Data of the shown run refills the cells; data of another run changes
// nothing; a shown run hidden in the graph empties the window; an empty
// window takes the first run with probes.
TEST(LiveMeasurementsDlg, UpdatesFollowTheShownRunOnly)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> first = LiveRun(2);
    std::unique_ptr<CVekfile> second = LiveRun(3);
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.Update(nullptr, TRUE);
    EXPECT_FALSE(dialog.ShowsRun());
    dialog.Update(first.get(), TRUE);
    EXPECT_EQ(dialog.GetShownRun(), first.get());
    EXPECT_EQ(dialog.GetCellCount(), 2);

    dialog.Update(second.get(), TRUE);
    EXPECT_EQ(dialog.GetShownRun(), first.get());
    EXPECT_EQ(dialog.GetCellCount(), 2);

    const double readings[] = {20.0, 21.0, 22.0, 23.0, 24.0, 99.5};
    first->GetProbeResult(0)->SetData(readings, 6, CMilliseconds(1000LL), 0);
    dialog.Update(first.get(), TRUE);
    EXPECT_EQ(dialog.GetCellText(0), QStringLiteral("1\n99.5"));

    first->m_bShowBaseRun = 0;
    dialog.Update(first.get(), TRUE);
    EXPECT_FALSE(dialog.ShowsRun());
    EXPECT_EQ(dialog.GetCellCount(), 0);

    // An overlay is shown or hidden through its base run.
    CVekfile* overlay = LiveRun(4).release();
    second->AddOverlay(overlay);
    ASSERT_EQ(overlay->GetBaseRun(), second.get());
    dialog.Update(overlay, TRUE);
    EXPECT_EQ(dialog.GetShownRun(), overlay);
    EXPECT_EQ(dialog.GetCellCount(), 4);
    second->SetOverlayVisible(0, 0);
    dialog.Update(overlay, TRUE);
    EXPECT_FALSE(dialog.ShowsRun());

    dialog.Rebuild(second.get(), FALSE);
    dialog.Reset();
    EXPECT_FALSE(dialog.ShowsRun());
    EXPECT_EQ(dialog.GetCellCount(), 0);
}

TEST(LiveMeasurementsDlg, CloseOnlyHides)
{
    kalvix::ui::test::App();
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.Create());
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    auto* close = qobject_cast<QPushButton*>(dialog.GetDlgItem(CLiveMeasurementsDlg::IDC_LIVE_CLOSE));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(dialog.GetDlgItem(CLiveMeasurementsDlg::IDC_LIVE_PROBE_CELLS), nullptr);
}

}  // namespace live_measurements_dlg_test
