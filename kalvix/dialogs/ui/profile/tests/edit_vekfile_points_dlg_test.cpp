// The edit-points dialog: what OK writes back (only what the user changed,
// at most 2500 samples a probe), marker texts, undo, removing a range of
// samples and adding an offset, the rows' numbers and times, the probes'
// colours.
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/tests/scoped_regional_settings.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edit_vekfile_points_dlg_test {
namespace {

constexpr double kGapMarker = kUnsetGap;
constexpr double kBrokenMarker = kUnsetBrokenConnection;

// Readings with more digits than a cell shows.
double FineReading(int probe, int sample)
{
    return 20.0437 + probe * 3.0 + sample * 0.1234;
}

class EditPoints : public ::testing::Test
{
protected:
    EditPoints()
    {
        kalvix::ui::test::App();
        m_app.options = &m_options;
        m_app.unitsFormatter = &formatter;
    }
    // A run of probes x samples with one overlay of the same shape.
    void MakeRun(int probes, int samples, bool withOverlay = false)
    {
        run = MakeSampleRun(probes, samples, FineReading, false);
        if (withOverlay)
            run->AddOverlay(MakeSampleRun(1, samples, FineReading, false).release());
    }
    CMeasurements& Values(int probe, int overlay = -1) const
    {
        const CProbeResult* result =
            overlay < 0 ? run->GetProbeResult(probe) : run->GetOverlayProbeResult(overlay, probe, false, true);
        return *result->GetMeasurements();
    }
    std::vector<double> All(int probe, int overlay = -1) const
    {
        std::vector<double> values;
        const CMeasurements& m = Values(probe, overlay);
        for (int i = 0; i < m.GetCount(); ++i)
            values.push_back(m.GetValue(i));
        return values;
    }
    std::unique_ptr<CEditVekfilePointsDlg> Open()
    {
        auto dialog = std::make_unique<CEditVekfilePointsDlg>(run.get());
        dialog->EnsureInitialised();
        return dialog;
    }
    static void Type(CEditVekfilePointsDlg& dialog, int row, int column, const std::string& text)
    {
        dialog.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)),
                                        CString(text.c_str()));
    }
    static std::string Cell(CEditVekfilePointsDlg& dialog, int row, int column)
    {
        return dialog.GetGrid()->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetString();
    }
    static COLORREF Background(CEditVekfilePointsDlg& dialog, int row, int column)
    {
        CGXStyle style;
        dialog.GetGrid()->ComposeStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column), &style);
        return style.GetInterior().GetColor();
    }

    CScopedStringTable texts{{{33101, "Gap"}, {33102, "Below"}, {33103, "No value"}, {33104, "Event"},
                              {33105, "Unplugged"}, {33106, "Broken"}, {33107, "Above"}, {33108, "Bad probe"}}};
    CUnitsFormatter formatter;
    std::unique_ptr<CVekfile> run;

    CGlobalOptions m_options;

private:
    CFakeAppServices m_app;
};

TEST_F(EditPoints, OkWithoutEditsKeepsEveryValueInEitherUnit)
{
    for (int unit : {0, 1}) {
        formatter.SetTemperatureUnit(unit);
        MakeRun(2, 30, true);
        Values(0).SetValue(3, kGapMarker);
        const std::vector<double> before0 = All(0), before1 = All(1), overlay = All(0, 0);
        auto dialog = Open();
        ASSERT_EQ(dialog->GetProbeCount(), 3) << "the run's probes and its overlay's";
        EXPECT_EQ(dialog->GetRowCount(), 30);
        dialog->OnOK();
        EXPECT_EQ(All(0), before0) << unit;
        EXPECT_EQ(All(1), before1) << unit;
        EXPECT_EQ(All(0, 0), overlay) << unit;

        // One typed cell changes that value alone.
        dialog = Open();
        Type(*dialog, 5, 2, formatter.FormatDegreesC(50.0));
        dialog->OnOK();
        std::vector<double> expected = before1;
        expected[4] = All(1)[4];
        EXPECT_NEAR(All(1)[4], 50.0, 0.05) << unit;
        EXPECT_EQ(All(1), expected) << unit;
        EXPECT_EQ(All(0), before0) << unit;
    }
}

TEST_F(EditPoints, OnlyTheFirst2500SamplesAreShownAndWritten)
{
    MakeRun(2, 10);
    Values(0).SetCount(2600);
    for (int i = 0; i < 2600; ++i)
        Values(0).SetValue(i, 1.0);
    auto dialog = Open();
    EXPECT_EQ(dialog->GetRowCount(), CEditVekfilePointsDlg::kMaxRows);
    EXPECT_EQ(Cell(*dialog, 11, 2), "") << "a shorter probe leaves its rows empty";
    Type(*dialog, 2500, 1, formatter.FormatDegreesC(7.0));
    Type(*dialog, 11, 2, formatter.FormatDegreesC(7.0));
    dialog->OnOK();
    EXPECT_NEAR(Values(0).GetValue(2499), 7.0, 0.05);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(2500), 1.0);
    EXPECT_EQ(Values(1).GetCount(), 10) << "nothing written past a probe's end";
}

TEST_F(EditPoints, AMarkerTextTurnsTheCellRedAndStoresTheMarker)
{
    MakeRun(1, 10);
    const double untouched = Values(0).GetValue(3);
    auto dialog = Open();
    ASSERT_EQ(dialog->GetMarkerText(7), "Broken");
    Type(*dialog, 2, 1, "Broken");
    EXPECT_EQ(Background(*dialog, 2, 1), RGB(255, 0, 0));
    Type(*dialog, 2, 1, "Gap");
    EXPECT_EQ(Background(*dialog, 2, 1), RGB(255, 0, 0));
    Type(*dialog, 6, 1, "Broken");
    // Markers match exactly: other case is no marker and no temperature.
    Type(*dialog, 4, 1, "broken");
    EXPECT_EQ(Background(*dialog, 4, 1), RGB(255, 255, 255));
    dialog->OnOK();
    EXPECT_DOUBLE_EQ(Values(0).GetValue(1), kGapMarker);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(5), kBrokenMarker);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(3), untouched);
}

// Undo takes the changes back one at a time, the last first: a typed cell,
// a marker, a paste with all its cells; OK then writes what is left.
TEST_F(EditPoints, UndoTakesBackEachChangeLastFirst)
{
    MakeRun(2, 10);
    auto dialog = Open();
    const std::string first = Cell(*dialog, 1, 1);
    const std::string second = Cell(*dialog, 2, 1);
    const std::string pastedOver = Cell(*dialog, 3, 2);
    // Undo with nothing to take back does nothing.
    EXPECT_FALSE(dialog->CanUndo());
    dialog->OnUndo();
    EXPECT_EQ(Cell(*dialog, 1, 1), first);

    Type(*dialog, 2, 1, "33");
    EXPECT_EQ(Cell(*dialog, 2, 1), formatter.FormatDegreesC(33.0));
    dialog->GetGrid()->SetCurrentCell(1, 1);
    dialog->OnMarker(7);
    EXPECT_EQ(Cell(*dialog, 1, 1), "Broken");
    QGuiApplication::clipboard()->setText(QStringLiteral("Gap\t12"));
    dialog->GetGrid()->SetCurrentCell(3, 1);
    dialog->OnPaste();
    ASSERT_EQ(Cell(*dialog, 3, 2), formatter.FormatDegreesC(12.0));

    dialog->OnUndo();
    EXPECT_NE(Cell(*dialog, 3, 1), "Gap") << "the whole paste in one step";
    EXPECT_EQ(Cell(*dialog, 3, 2), pastedOver);
    EXPECT_EQ(Background(*dialog, 3, 1), RGB(255, 255, 255));
    dialog->OnUndo();
    EXPECT_EQ(Cell(*dialog, 1, 1), first);
    EXPECT_EQ(Background(*dialog, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(Cell(*dialog, 2, 1), formatter.FormatDegreesC(33.0));
    // The Undo button, also by Ctrl+Z.
    auto* undo = qobject_cast<QPushButton*>(dialog->GetDlgItem(CEditVekfilePointsDlg::IDC_UNDO));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    undo->click();
    EXPECT_EQ(Cell(*dialog, 2, 1), second) << "a typed value is taken back too";
    EXPECT_FALSE(dialog->CanUndo());

    // A header cell takes no marker.
    dialog->GetGrid()->SetCurrentCell(0, 1);
    dialog->OnMarker(0);
    EXPECT_EQ(Cell(*dialog, 0, 1), "1");
    dialog->OnOK();
    EXPECT_DOUBLE_EQ(Values(0).GetValue(0), FineReading(0, 0));
    EXPECT_DOUBLE_EQ(Values(0).GetValue(1), FineReading(0, 1)) << "nothing written for an undone cell";
    EXPECT_FALSE(dialog->HasChangedReadings());
}

// A remove or an offset changes the readings at once; Undo puts them back,
// with a value typed before it kept.
TEST_F(EditPoints, UndoTakesBackAnOffsetOrARemove)
{
    MakeRun(1, 10);
    const std::vector<double> recorded = All(0);
    auto dialog = Open();
    Type(*dialog, 2, 1, "40");
    dialog->GetOffsetEdit()->setText("5");
    dialog->OnAddOffset();
    EXPECT_TRUE(dialog->HasChangedReadings());
    EXPECT_NEAR(Values(0).GetValue(1), 45.0, 1e-9) << "the typed value went in first";
    dialog->OnUndo();
    EXPECT_NEAR(Values(0).GetValue(1), 40.0, 1e-9);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(0), recorded[0]);
    EXPECT_EQ(Cell(*dialog, 1, 1), formatter.FormatDegreesC(recorded[0]));

    dialog->GetRemoveFirstEdit()->setText("2");
    dialog->GetRemoveLastEdit()->setText("99");
    dialog->OnRemove();
    EXPECT_EQ(Values(0).GetCount(), 2);
    dialog->OnUndo();
    EXPECT_EQ(Values(0).GetCount(), 10);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(9), recorded[9]);
    EXPECT_EQ(Cell(*dialog, 10, 1), formatter.FormatDegreesC(recorded[9]));
}

// A typed reading is shown as every other cell (the user's unit and
// decimals) and written with the digits typed; a text that is neither a
// reading nor a marker is not taken, nor a value typed past a probe's end.
TEST_F(EditPoints, TypedReadingsAreShownAsTheOthersAndOthersRefused)
{
    for (int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        formatter.SetTemperatureUnit(unit);
        MakeRun(2, 10);
        Values(1).SetCount(5);
        auto dialog = Open();
        const std::string before = Cell(*dialog, 3, 1);
        Type(*dialog, 2, 1, "999");
        double celsius = 0.0;
        ASSERT_TRUE(formatter.ParseTemperature("999", celsius, false));
        EXPECT_EQ(Cell(*dialog, 2, 1), formatter.FormatDegreesC(celsius));
        Type(*dialog, 4, 1, "123.456");
        Type(*dialog, 3, 1, "hot");
        EXPECT_EQ(Cell(*dialog, 3, 1), before);
        Type(*dialog, 8, 2, "50");
        EXPECT_EQ(Cell(*dialog, 8, 2), "");
        dialog->OnOK();
        EXPECT_NEAR(Values(0).GetValue(1), celsius, 1e-9);
        double typed = 0.0;
        ASSERT_TRUE(formatter.ParseTemperature("123.456", typed, false));
        EXPECT_NEAR(Values(0).GetValue(3), typed, 1e-9) << "the digits typed, not those shown";
        EXPECT_DOUBLE_EQ(Values(0).GetValue(2), FineReading(0, 2));
        EXPECT_EQ(Values(1).GetCount(), 5);
    }
}

// Each row is headed by its sample number (the one Remove takes) and its
// time from the oven start; each probe's heading is in the colour the graph
// draws it in.
TEST_F(EditPoints, RowsShowTheirSampleAndTimeAndHeadingsTheProbesColours)
{
    MakeRun(2, 10, true);
    auto dialog = Open();
    const CProbeResult* probe = run->GetProbeResult(0);
    const long long origin = run->GetFirstStartTime().GetMilliseconds();
    for (int r : {0, 1, 9}) {
        CMilliseconds time;
        ASSERT_TRUE(probe->GetSampleTime(r, time));
        EXPECT_EQ(Cell(*dialog, r + 1, 0), std::to_string(r) + "   " + formatter.FormatTime(time.GetMilliseconds() - origin))
            << r;
    }
    const CProbeColors* colours = m_options.GetProbeColors();
    ASSERT_NE(colours, nullptr);
    auto heading = [&](int column) {
        CGXStyle style;
        dialog->GetGrid()->ComposeStyleRowCol(0, static_cast<ROWCOL>(column), &style);
        return style.GetTextColor();
    };
    EXPECT_EQ(heading(1), colours->GetProbeColour(0, -1)) << "#1";
    EXPECT_EQ(heading(2), colours->GetProbeColour(1, -1)) << "#2";
    EXPECT_EQ(heading(3), colours->GetProbeColour(0, 0)) << "the overlay's #1";
    EXPECT_NE(heading(1), heading(2));
}

TEST_F(EditPoints, APasteOfMarkerTextsTurnsTheCellsRed)
{
    MakeRun(2, 10);
    auto dialog = Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("Gap\t12"));
    dialog->GetGrid()->SetCurrentCell(3, 1);
    dialog->OnPaste();
    ASSERT_EQ(Cell(*dialog, 3, 1), "Gap");
    EXPECT_EQ(Cell(*dialog, 3, 2), formatter.FormatDegreesC(12.0));
    EXPECT_EQ(Background(*dialog, 3, 1), RGB(255, 0, 0));
    EXPECT_EQ(Background(*dialog, 3, 2), RGB(255, 255, 255));
    dialog->OnOK();
    EXPECT_DOUBLE_EQ(Values(0).GetValue(2), kGapMarker);
    EXPECT_NEAR(Values(1).GetValue(2), 12.0, 1e-9);
    EXPECT_TRUE(dialog->HasChangedReadings());
}

TEST_F(EditPoints, RemovingARangeOfSamples)
{
    struct Case
    {
        const char* first;
        const char* last;
        int count;         // samples left of 20
        double sample5;    // what stands at index 5 afterwards
    } cases[] = {
        {"10", "5", 20, FineReading(0, 5)},     // last far below first
        {"5", "99999", 5, 0.0},                 // to the end
        {"5", "-1", 5, 0.0},                    // a negative last means the end
        {"-1", "3", 20, FineReading(0, 5)},     // a negative first is past the end
        {"25", "30", 20, FineReading(0, 5)},    // past the end
        {"5", "4", 20, FineReading(0, 5)},      // an empty range
        {"5", "6", 18, FineReading(0, 7)},
    };
    for (const Case& c : cases) {
        MakeRun(1, 20);
        auto dialog = Open();
        dialog->GetRemoveFirstEdit()->setText(c.first);
        dialog->GetRemoveLastEdit()->setText(c.last);
        dialog->OnRemove();
        EXPECT_EQ(Values(0).GetCount(), c.count) << c.first << " " << c.last;
        EXPECT_DOUBLE_EQ(Values(0).GetValue(5), c.sample5) << c.first << " " << c.last;
        EXPECT_EQ(dialog->GetRowCount(), 20) << "the grid keeps its rows";
        // OK afterwards writes nothing past the new end.
        dialog->OnOK();
        EXPECT_EQ(Values(0).GetCount(), c.count);
    }
}

TEST_F(EditPoints, AnOffsetMovesTheRunsReadingsAndLeavesMarkersAndOverlays)
{
    MakeRun(1, 10, true);
    Values(0).SetValue(2, kGapMarker);
    const std::vector<double> overlay = All(0, 0);
    auto dialog = Open();
    dialog->GetOffsetEdit()->setText("2.5");
    dialog->OnAddOffset();
    EXPECT_DOUBLE_EQ(Values(0).GetValue(0), FineReading(0, 0) + 2.5);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(2), kGapMarker);
    EXPECT_EQ(Cell(*dialog, 3, 1), "Gap");
    EXPECT_EQ(Cell(*dialog, 1, 1), formatter.FormatDegreesC(FineReading(0, 0) + 2.5));
    EXPECT_EQ(All(0, 0), overlay);
    dialog->OnOK();
    EXPECT_DOUBLE_EQ(Values(0).GetValue(0), FineReading(0, 0) + 2.5);
    EXPECT_DOUBLE_EQ(Values(0).GetValue(2), kGapMarker);
}

// The offset and the cells are typed with the user's decimal separator.
TEST_F(EditPoints, TypedOffsetsAndReadingsTakeTheUsersDecimalSeparator)
{
    CScopedRegionalSettings regional(formatter);
    struct Case
    {
        bool german;
        const char* offset;
        const char* reading;
    };
    for (const Case& c : {Case{true, "2,5", "50,5"}, Case{false, "2.5", "50.5"}}) {
        SCOPED_TRACE(c.offset);
        regional.Use(c.german);
        MakeRun(1, 10, true);
        auto dialog = Open();
        dialog->GetOffsetEdit()->setText(c.offset);
        dialog->OnAddOffset();
        EXPECT_DOUBLE_EQ(Values(0).GetValue(0), FineReading(0, 0) + 2.5);
        Type(*dialog, 5, 1, c.reading);
        dialog->OnOK();
        EXPECT_NEAR(Values(0).GetValue(4), 50.5, 0.05);
    }
}

} // namespace
} // namespace edit_vekfile_points_dlg_test
