// The result grid base: probe buttons over the run and its overlays, the
// separators between the runs, the probe clicks, shading, merging and the
// orientation, seen through the maximum/minimum grid the analysis view makes.
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include "grid/cell_routines.h"
#include "grid/probe_button.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "platform/gridkit/gx_control.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include "kalvix/foundation/ui/ui_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace analysis_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

// Builds a maximum/minimum grid from a run shape and reads its heading column back as a list of
// texts, so that a test can compare the whole order of buttons and separators at once.
class AnalysisGridTest : public CResultGridTest
{
protected:
    void BuildMaxMin(const SRunShape& shape)
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        Build(shape, analysis, new CMaximumMinimumAnalysisParameters);
    }
    // The texts of the probe buttons down column 0 from row 1.
    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> texts;
        CAnalysisGrid* grid = Grid();
        // A row that is neither a button nor a separator adds nothing to the list, so a comparison
        // says nothing about such rows.
        for (int row = 1; row <= grid->GetRowCount(); ++row) {
            if (grid->IsProbeButton(static_cast<DWORD>(row), 0))
                texts.push_back(kalvix::ui::ToQString(Text(grid, row, 0)).toStdString());
            else if (grid->IsSeparator(row))
                texts.emplace_back("|");
        }
        return texts;
    }
};

TEST_F(AnalysisGridTest, WithoutOverlaysTheButtonsFollowTheRunAndNoSeparatorIsMade)
{
    // The default shape has no overlays: five ordinary probes, one of type 7 in third place and a
    // humidity probe.
    BuildMaxMin({});
    ASSERT_NE(Grid(), nullptr);
    // Type 7 shows its own text; the humidity probe has no button.
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"#1 (°C)", "#2 (°C)", "Ref. (°C)", "#4 (°C)", "#5 (°C)", "#6 (°C)"}));
    // With a single run there is nothing to separate, so the call reports 0.
    EXPECT_EQ(Grid()->AddRunSeparators(Grid(), 7, 1, 1, 0, 0), 0);
    int index = -1;
    // The index counts from 0 while the rows count from 1 below the heading, so row 4 gives index
    // 3.
    ASSERT_TRUE(Grid()->GetProbeButtonIndex(4, 0, index));
    EXPECT_EQ(index, 3);
    GX_PROBE_STATE state{};
    ASSERT_TRUE(Grid()->GetProbeButtonState(5, 0, state));
    EXPECT_EQ(static_cast<int>(state), 1);   // probe 5 is off
}

TEST_F(AnalysisGridTest, ByRunTheOverlayBlocksFollowTheBaseRunBetweenSeparators)
{
    struct Case {
        const char* name;
        // The number of temperature probes in each overlaid run, in order: {2, 3} is run 1 with
        // two probes and run 2 with three.
        std::vector<int> overlays;
        bool baseShown;
        std::vector<std::string> expected;
    };
    // A run without temperature probes gives neither buttons nor a separator but keeps its number:
    // with {0, 2} the second overlay is still "run 2". With the base run hidden the list starts
    // with run 1 and has no separator in front.
    const Case cases[] = {
        {"two overlays", {2, 3}, true,
         {"#1 (°C)", "#2 (°C)", "Ref. (°C)", "#4 (°C)", "#5 (°C)", "#6 (°C)", "|", "#1 (°C) (run 1)", "#2 (°C) (run 1)",
          "|", "#1 (°C) (run 2)", "#2 (°C) (run 2)", "#3 (°C) (run 2)"}},
        {"an overlay without temperature probes", {0, 2}, true,
         {"#1 (°C)", "#2 (°C)", "Ref. (°C)", "#4 (°C)", "#5 (°C)", "#6 (°C)", "|", "#1 (°C) (run 2)", "#2 (°C) (run 2)"}},
        {"the base run hidden", {2, 1}, false, {"#1 (°C) (run 1)", "#2 (°C) (run 1)", "|", "#1 (°C) (run 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildMaxMin({.overlays = c.overlays, .baseShown = c.baseShown});
        ASSERT_NE(Grid(), nullptr);
        EXPECT_EQ(Buttons(), c.expected);
    }
}

TEST_F(AnalysisGridTest, ByProbeNumberTheButtonsAreGroupedWithSeparatorsBetweenTheGroups)
{
    // Probe order 0 groups by probe number. Overlays {2, 1} give probe 1 three buttons and probe 2
    // only two, since run 2 has a single probe; from the third probe on the base run stands alone
    // in its group.
    BuildMaxMin({.overlays = {2, 1}, .probeOrder = 0});
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"#1 (°C)", "#1 (°C) (run 1)", "#1 (°C) (run 2)", "|", "#2 (°C)",
                                                   "#2 (°C) (run 1)", "|", "Ref. (°C)", "|", "#4 (°C)", "|", "#5 (°C)",
                                                   "|", "#6 (°C)"}));
}

// The loggers of a set carry their number in the set on their buttons, no
// run suffix: a downloaded set, and a live session's loggers while it still
// records, alike; a plain overlay keeps its suffix.
TEST_F(AnalysisGridTest, TheLoggersOfASetAreMarkedByTheirNumberLiveOrDownloaded)
{
    struct Case {
        const char* name;
        void (*mark)(CVekfile&);
        std::vector<std::string> expected;
        std::vector<std::string> badges;
    };
    // In both marked cases the base run and its overlay carry the mark. The numbers then alternate
    // 1, 2 because the probe order puts the two loggers' buttons for each probe side by side.
    const Case cases[] = {
        {"a downloaded set", [](CVekfile& r) { r.m_bMultiLogger = r.GetOverlay(0)->m_bMultiLogger = 1; },
         {"#1 (°C)", "#1 (°C)", "#2 (°C)", "#2 (°C)"}, {"1", "2", "1", "2"}},
        {"a live session's loggers",
         [](CVekfile& r) {
             r.SetLiveGroupMember(1);
             r.GetOverlay(0)->SetLiveGroupMember(1);
         },
         {"#1 (°C)", "#1 (°C)", "#2 (°C)", "#2 (°C)"}, {"1", "2", "1", "2"}},
        {"a plain overlay", [](CVekfile&) {}, {"#1 (°C)", "#1 (°C) (run 1)", "#2 (°C)", "#2 (°C) (run 1)"},
         {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildMaxMin({.overlays = {2}, .probeOrder = 0});
        ASSERT_NE(Grid(), nullptr);
        // The marks are set on a run whose grid already exists, so the grid has to be filled again
        // before its buttons can show them.
        c.mark(*run);
        Grid()->FillGrid();
        std::vector<std::string> buttons = Buttons();
        // Only the first four buttons matter here: probes 1 and 2, each for the base run and the
        // overlay. The separators go before the cut, or they would take up places among the four.
        buttons.erase(std::remove(buttons.begin(), buttons.end(), "|"), buttons.end());
        // The min keeps resize from padding a short list with empty strings, so a missing button
        // shows as a wrong length.
        buttons.resize(std::min<std::size_t>(buttons.size(), 4));
        EXPECT_EQ(buttons, c.expected);
        std::vector<std::string> badges;
        // The logger number is a style attribute and not part of the button's text, so it is read
        // separately, over the same first four buttons.
        for (int row = 1; row <= Grid()->GetRowCount() && badges.size() < 4; ++row)
            if (Grid()->IsProbeButton(static_cast<DWORD>(row), 0))
                badges.emplace_back(
                    Grid()->LookupStyleRowCol(static_cast<ROWCOL>(row), 0).GetUserAttribute(GX_UA_PROBE_LOGGER).GetString());
        EXPECT_EQ(badges, c.badges);
    }
}

TEST_F(AnalysisGridTest, ALeftClickSwitchesTheProbeAndPostsTheChange)
{
    BuildMaxMin({});
    CAnalysisGrid* grid = Grid();
    ASSERT_NE(grid, nullptr);
    std::vector<std::pair<WPARAM, LPARAM>> received;
    // The handler sits on the host window, where the grid's notice arrives, and records both
    // parameters of each message.
    kalvix::ui::OnWindowMessage(&host, RegisterWindowMessage("Analysis View: Options Changed"),
                                [&](CWindowMessageEvent& e) -> LRESULT {
                                    received.emplace_back(e.m_wParam, e.m_lParam);
                                    return 1;
                                });
    // Row 2 of the heading column is the second probe, index 1 in the run.
    EXPECT_TRUE(grid->OnLButtonClickedRowCol(2, 0, 0, CPoint()));
    EXPECT_EQ(run->GetProbeResult(1)->IsEnabled(), 0);
    EXPECT_TRUE(received.empty());   // posted, not sent
    // A posted message waits in the queue until events are processed; without this call the list
    // would stay empty.
    QApplication::processEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::pair<WPARAM, LPARAM>{2, 1}));
    // The values of the switched-off probe are hidden at once.
    COLORREF text = 0, background = 0;
    // The value is still in the cell; it is hidden by giving the text the colour of the
    // background, so no recalculation is needed first.
    ASSERT_TRUE(grid->GetCellTextColor(2, 1, text));
    ASSERT_TRUE(grid->GetCellBackgroundColor(2, 1, background));
    EXPECT_EQ(text, background);
    // A second click switches it on again.
    EXPECT_TRUE(grid->OnLButtonClickedRowCol(2, 0, 0, CPoint()));
    EXPECT_EQ(run->GetProbeResult(1)->IsEnabled(), 1);
    // A click elsewhere is not the grid's.
    EXPECT_FALSE(grid->OnLButtonClickedRowCol(2, 1, 0, CPoint()));
}

TEST_F(AnalysisGridTest, TheLastSwitchedOnProbeStaysOn)
{
    BuildMaxMin({});
    // All seven probes of the run are set, the humidity probe included, so that the first is
    // really the only one switched on.
    for (int p = 0; p < 7; ++p)
        run->GetProbeResult(p)->SetEnabled(p == 0 ? 1 : 0);
    CAnalysisGrid* grid = Grid();
    // The refused click returns false and leaves both the run's flag and the button's state as
    // they were, where 0 is the state of a probe that is on.
    EXPECT_FALSE(grid->OnLButtonClickedRowCol(1, 0, 0, CPoint()));
    EXPECT_EQ(run->GetProbeResult(0)->IsEnabled(), 1);
    GX_PROBE_STATE state{};
    ASSERT_TRUE(grid->GetProbeButtonState(1, 0, state));
    EXPECT_EQ(static_cast<int>(state), 0);
}

TEST_F(AnalysisGridTest, ARightClickShowsTheProbeAloneThenEveryProbe)
{
    BuildMaxMin({.overlays = {2}});
    CAnalysisGrid* grid = Grid();
    // The choice goes by probe number and not by the single trace: the overlay's probe 2 stays on
    // together with the base run's.
    EXPECT_TRUE(grid->OnRButtonClickedRowCol(2, 0, 0, CPoint()));   // probe 2 of the base run
    // The global index runs over the probes of the base run and its overlays, so the loops also
    // check the overlaid run.
    const int total = run->GetProbeCount(false, true);
    for (int g = 0; g < total; ++g) {
        const CProbeResult* probe = run->GetProbeResultGlobal(g, true);
        EXPECT_EQ(probe->IsEnabled(), probe->GetProbeNumber() == 2 ? 1 : 0) << "probe " << g;
    }
    // A second right click on the probe shown alone switches every probe on. That includes probe
    // 5, which the fixture starts switched off, so this is not a return to the earlier selection.
    EXPECT_TRUE(grid->OnRButtonClickedRowCol(2, 0, 0, CPoint()));
    for (int g = 0; g < total; ++g)
        EXPECT_EQ(run->GetProbeResultGlobal(g, true)->IsEnabled(), 1) << "probe " << g;
}

TEST_F(AnalysisGridTest, ShadingStopsPastTheGridAndKeepsGreyBackgrounds)
{
    BuildMaxMin({});
    CAnalysisGrid* grid = Grid();
    // One past the last row or column is refused with 0, so a caller can tell that nothing was
    // shaded.
    EXPECT_EQ(grid->ShadeDisabledProbeRow(grid, grid->GetRowCount() + 1), 0);
    EXPECT_EQ(grid->ShadeDisabledProbeColumn(grid, grid->GetColCount() + 1), 0);
    // Two cells of one row take the two paths: the grey one keeps its background and gets grey
    // text, while the blue one is turned to the blank colour.
    grid->SetCellBackgroundColor(1, 1, kResultGridGreyColour);
    grid->SetCellBackgroundColor(1, 2, RGB(0, 0, 255));
    EXPECT_EQ(grid->ShadeDisabledProbeRow(grid, 1), 1);
    COLORREF colour = 0;
    ASSERT_TRUE(grid->GetCellBackgroundColor(1, 1, colour));
    EXPECT_EQ(colour, kResultGridGreyColour);
    ASSERT_TRUE(grid->GetCellTextColor(1, 1, colour));
    EXPECT_EQ(colour, kResultGridGreyColour);
    ASSERT_TRUE(grid->GetCellBackgroundColor(1, 2, colour));
    EXPECT_EQ(colour, kResultGridBlankColour);
    EXPECT_TRUE(grid->IsProbeButton(1, 0));   // the button is left alone
}

// A heading in a pale probe colour (the palette's light cyan, given here to
// the first probe) reads on the heading's face as drawn on screen; the button
// keeps the probe's own colour for the rest of the program.
TEST_F(AnalysisGridTest, APaleProbeColourReadsInItsHeading)
{
    // The slot is set before the grid is built so that the heading is made with the pale colour
    // from the start.
    probeColours.SetProbeSlot(0, 13);
    const COLORREF cyan = probeColours.GetProbeColour(0, -1);
    BuildMaxMin({});
    CAnalysisGrid* grid = Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->IsProbeButton(1, 0));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 0).GetTextColor(), cyan);
    // The heading drawn by its own control in its own style, as the grid
    // draws it.
    const CGXStyle style = grid->LookupStyleRowCol(1, 0);
    const CRect cell(0, 0, 90, 24);
    QImage picture(cell.Width(), cell.Height(), QImage::Format_RGB32);
    // Black has equal channels, so pixels the control does not draw cannot pass the hue test
    // below.
    picture.fill(qRgb(0, 0, 0));
    CDC dc(&picture);
    grid->GetControl(1, 0)->Draw(&dc, cell, 1, 0, style, nullptr);
    // Drawing has to be finished before the pixels of the image are read.
    dc.Flush();
    const COLORREF face = style.GetInterior().GetColor();
    // This is the precondition of the test: if the plain cyan already reached a contrast of 3 on
    // this face, the last check would prove nothing.
    ASSERT_LT(ColourContrast(cyan, face), 3.0) << "the light cyan is pale on the heading";
    // The label's ink: the pixels of the cyan's hue (frames are grey, white
    // or black), the one that stands out most.
    double best = 1.0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb rgb = picture.pixel(x, y);
            // A pixel counts as cyan when green and blue both exceed red; greys, white and black
            // have equal channels and drop out. Smoothed letter edges mix with the face and have
            // less contrast, which is why the maximum is taken.
            if (qGreen(rgb) > qRed(rgb) && qBlue(rgb) > qRed(rgb))
                best = std::max(best, ColourContrast(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)), face));
        }
    EXPECT_GE(best, 3.0) << "the heading's text stands out from its face";
}

TEST_F(AnalysisGridTest, StaticCellsMergeOverHiddenRowsButNotAlone)
{
    BuildMaxMin({});
    CAnalysisGrid* grid = Grid();
    grid->SetRowCount(8);
    grid->SetColCount(3);
    // Column 3 starts as eight editable cells with the same text, so only the static ones made
    // next can be joined.
    for (int r = 1; r <= 8; ++r)
        grid->SetStyleRange(CGXRange(r, 3), CGXStyle().SetControl(GX_IDS_CTRL_EDIT).SetValue("x"));
    // Rows 1 to 4 form a block and row 6 stands between the editable rows 5 and 7.
    for (int r : {1, 2, 3, 4, 6})
        grid->MakeCellStatic(static_cast<DWORD>(r), 3, "s");
    // Row 3 is hidden inside the block; the merged range must still reach from row 1 to row 4 and
    // not break into two parts.
    grid->HideRows(3, 3);
    grid->MergeStaticCellsInColumn(3, 1, 8, grid);
    CGXRange covered;
    ASSERT_TRUE(grid->GetCoveredCellsRowCol(1, 3, covered));
    EXPECT_EQ(covered.top, 1u);
    EXPECT_EQ(covered.bottom, 4u);
    // A static cell without a static neighbour gets no covered range at all, not one of a single
    // cell.
    EXPECT_FALSE(grid->GetCoveredCellsRowCol(6, 3, covered));
}

TEST_F(AnalysisGridTest, TheOrientationSwapsOnlyWhereTheOptionsAllowIt)
{
    BuildMaxMin({});
    CAnalysisDisplayOptions* options = Analysis()->GetDisplayOptions();
    // The refused toggle must return 0 and also leave the stored orientation at its starting value
    // of 1.
    options->SetOrientationSwitchable(0);
    EXPECT_EQ(Grid()->ToggleOrientation(), 0);
    EXPECT_EQ(options->GetGridOrientation(), 1);
    options->SetOrientationSwitchable(1);
    EXPECT_EQ(Grid()->ToggleOrientation(), 1);
    // The new orientation has to reach both the options, which keep it, and the grid itself.
    EXPECT_EQ(options->GetGridOrientation(), 0);
    EXPECT_EQ(Grid()->GetOrientation(), 0);
}

TEST(GridFormattingTest, TextLinesAndEmptyColumns)
{
    // A carriage return with its line feed is one break, and two line feeds in a row enclose an
    // empty line. A line past the end gives an empty text and no failure.
    EXPECT_EQ(GetTextLine("a\r\nb", 0), CString("a"));
    EXPECT_EQ(GetTextLine("a\r\nb", 1), CString("b"));
    EXPECT_EQ(GetTextLine("a\r\nb", 2), CString(""));
    EXPECT_EQ(GetTextLine("a\n\nb", 0), CString("a"));
    EXPECT_EQ(GetTextLine("a\n\nb", 1), CString(""));
    EXPECT_EQ(GetTextLine("a\n\nb", 2), CString("b"));

    // The application object has to exist before the first grid is created.
    kalvix::ui::test::App();
    CGXGrid grid;
    grid.Initialize();
    grid.SetRowCount(4);
    grid.SetColCount(2);
    AutoSizeColumn(&grid, 2);
    // An empty column still gets a width of 15, so it does not vanish.
    EXPECT_EQ(grid.GetColWidth(2), 15);
    grid.SetCellValue(1, 2, "a longer text");
    AutoSizeColumn(&grid, 2);
    const int sized = grid.GetColWidth(2);
    EXPECT_GT(sized, 15);
    // The sample alone when the rows run backwards, bold wider than normal.
    AutoSizeColumnRange(&grid, 1, 3, 1, "1000000.00", false, 12);
    const int normal = grid.GetColWidth(1);
    AutoSizeColumnRange(&grid, 1, 3, 1, "1000000.00", true, 12);
    EXPECT_GT(grid.GetColWidth(1), normal);
    // A null grid has to be accepted; the test only needs the call to return.
    AutoSizeColumn(nullptr, 1);
}

TEST(GridFormattingTest, TheGridFontTakesTheLanguageFaceUnlessOneIsSet)
{
    // The texts are loaded before the font is applied, because the face comes from the language
    // when no override is set.
    result_grid_fixture::LoadEnglishTexts();
    kalvix::ui::test::App();
    CGXGrid grid;
    grid.Initialize();
    ApplyGridFont(&grid, 16);
    CGXFont font;
    grid.GetFont(font);
    EXPECT_EQ(font.GetFaceName(), CString("DejaVu Sans"));
    // An override does not restyle a grid by itself; ApplyGridFont has to run again before the new
    // face shows.
    SetGridFontOverride(1, "Liberation Serif");
    ApplyGridFont(&grid, 16);
    grid.GetFont(font);
    EXPECT_EQ(font.GetFaceName(), CString("Liberation Serif"));
    SetGridFontOverride(1, CString());
    ApplyGridFont(nullptr, 16);
    // A Latin language over an Asian pack: the language switch keeps the
    // pack's face for the program's grids, and the result grids take it.
    SetGridFontOverride(128, "MS UI Gothic");
    ApplyGridFont(&grid, 16);
    grid.GetFont(font);
    EXPECT_EQ(font.GetFaceName(), CString("MS UI Gothic"));
    // The override is not tied to a grid, so it is taken back here and the language's face checked
    // once more; a face left set would carry over into later tests.
    SetGridFontOverride(1, CString());
    ApplyGridFont(&grid, 16);
    grid.GetFont(font);
    EXPECT_EQ(font.GetFaceName(), CString("DejaVu Sans"));
}

} // namespace analysis_grid_test

namespace analysis_grid_test {

TEST_F(AnalysisGridTest, ASwitchedOffProbeStaysGreyWhenRowsAndColumnsSwap)
{
    BuildMaxMin({});
    ASSERT_TRUE(Grid()->OnLButtonClickedRowCol(2, 0, 0, CPoint()));
    // After the click the value is only hidden by its colour; the rebuild makes the grid anew with
    // the probe switched off.
    Item()->RebuildGrid();   // as after the recalculation
    ASSERT_TRUE(Item()->SwapOrientation());
    CAnalysisGrid* grid = Grid();
    EXPECT_EQ(grid->GetOrientation(), 0);
    // After the swap the probes run along row 0, so the second probe's button moves from row 2,
    // column 0 to row 0, column 2.
    ASSERT_TRUE(grid->IsProbeButton(0, 2));
    GX_PROBE_STATE state{};
    ASSERT_TRUE(grid->GetProbeButtonState(0, 2, state));
    EXPECT_EQ(static_cast<int>(state), 1);
    // The rebuilt grid leaves the cell of the switched-off probe empty. Its neighbour under probe
    // 1 must have a value, which shows that the row as a whole was filled.
    EXPECT_TRUE(Text(grid, 1, 2).IsEmpty());
    EXPECT_FALSE(Text(grid, 1, 1).IsEmpty());
}

} // namespace analysis_grid_test
