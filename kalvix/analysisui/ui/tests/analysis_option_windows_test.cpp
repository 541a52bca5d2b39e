// The two floating option windows over the result-grid tests' run: live
// edits that reach the recipe with their messages, Cancel putting back what
// the window found, the time window's order, the graph's dragged range, the
// alarm section and the compact layout, and the live run's time-out.
#include "kalvix/analysisui/ui/analysis_property_page_solar_uniformity.h"
#include "kalvix/analysisui/ui/area_under_curve_analysis_options_dlg.h"
#include "kalvix/analysisui/ui/bc_colors_grid.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace analysis_option_windows_test {

// The messages the windows send below the main window, by name and lParam.
struct SHeard
{
    std::string name;
    WPARAM wParam;
    LPARAM lParam;
};

class OptionWindowsTest : public result_grid_fixture::CResultGridTest
{
protected:
    OptionWindowsTest()
    {
        listener = new QWidget(&host);
        for (const char* name : {"Analysis View: Area Under Curve Options Changed",
                                 "Analysis View: Solar Uniformity Options Changed", "Analysis View: Show Area Options dlg",
                                 "Analysis View: Show Solar Uniformity Options dlg", "Analysis View: Options Changed"}) {
            const std::string text = name;
            kalvix::ui::OnWindowMessage(listener, RegisterWindowMessage(name), [this, text](CWindowMessageEvent& e) {
                heard.push_back({text, e.m_wParam, e.m_lParam});
                return LRESULT(0);
            });
        }
    }
    void ShowArea(int alarms = 2, bool live = false)
    {
        auto* analysis = new CAreaUnderCurveAnalysis;
        analysis->SetDisplayOptions(new CAreaUnderCurveAnalysisDisplayOptions);
        auto* parameters = new CAreaUnderCurveAnalysisParameters;
        while (parameters->GetAlarmParametersCount() > alarms)
            parameters->DeleteAlarmParametersAt(0);
        parameters->StartTime = CMilliseconds(10000);
        parameters->EndTime = CMilliseconds(90000);
        Build({}, analysis, parameters, [live](CVekfile& r) {
            if (live)
                r.SetRealTime(1, false);
        });
    }
    CAreaUnderCurveAnalysisParameters* AreaRecipe() const
    {
        return dynamic_cast<CAreaUnderCurveAnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(CAreaUnderCurveAnalysisParameters::kTypeCode, 0));
    }
    template <class Window>
    std::unique_ptr<Window> Open(short type)
    {
        auto window = std::make_unique<Window>(&host, run.get(), run->FindAnalysis(type, 0, 0));
        window->SetUnitsFormatter(&units);
        window->SetProbeColours(&probeColours);
        window->Create(Window::IDD, &host);
        heard.clear();
        return window;
    }
    int Count(const char* name, LPARAM lParam) const
    {
        int n = 0;
        for (const SHeard& h : heard)
            n += h.name == name && h.lParam == lParam ? 1 : 0;
        return n;
    }
    static void Type(CDialog& d, int id, const char* text) { d.GetDlgItemAs<QLineEdit>(id)->setText(text); }

    QWidget* listener = nullptr;
    std::vector<SHeard> heard;
};

using Area = CAreaUnderCurveAnalysisOptionsDlg;
using Uniformity = CAnalysisPropertyPageSolarUniformity;
constexpr const char* kAreaChanged = "Analysis View: Area Under Curve Options Changed";

TEST_F(OptionWindowsTest, TypedValuesReachTheRecipeAtOnceAndCancelPutsThemBack)
{
    ShowArea();
    const CAreaUnderCurveAnalysisParameters before(*AreaRecipe());
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    window->GetDlgItemAs<QAbstractButton>(Area::IDC_THRESHOLD_ON)->click();
    EXPECT_EQ(AreaRecipe()->UseBaseTemperature, 1);
    Type(*window, Area::IDC_THRESHOLD, "55");
    EXPECT_DOUBLE_EQ(AreaRecipe()->BaseTemperature, 55.0);
    window->GetDlgItemAs<QAbstractButton>(Area::IDC_TIME_WINDOW_ON)->click();
    Type(*window, Area::IDC_TOOL_START, "20000");
    Type(*window, Area::IDC_TOOL_END, "80000");
    EXPECT_EQ(AreaRecipe()->StartTime.GetMilliseconds(), 20000);
    EXPECT_EQ(AreaRecipe()->EndTime.GetMilliseconds(), 80000);
    // Each edit asked for a recalculation; the band switch only a redraw.
    EXPECT_EQ(Count(kAreaChanged, 1), 5);
    window->GetDlgItemAs<QAbstractButton>(Area::IDC_COLOUR_BANDS)->click();
    EXPECT_EQ(Count(kAreaChanged, 0), 1);
    const auto* options =
        dynamic_cast<CAreaUnderCurveAnalysisDisplayOptions*>(window->GetAnalysis()->GetDisplayOptions());
    EXPECT_EQ(options->GetShadeArea(), 1);

    window->OnCancel();
    EXPECT_FALSE(AreaRecipe()->IsDifferent(&before));
    EXPECT_EQ(options->GetShadeArea(), 0);
    EXPECT_EQ(Count("Analysis View: Show Area Options dlg", 0), 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().name, "Analysis View: Options Changed");
    EXPECT_EQ(heard.back().wParam, 1u);
}

// The greyed level of a run's area options is not what its areas lie above:
// without the level switched on they lie above the run's lowest reading, and
// the window says so with that reading, after each change as it is
// recalculated; with the level on, it says the level is what they lie above.
TEST_F(OptionWindowsTest, TheWindowSaysWhatTheAreasLieAbove)
{
    ShowArea();
    double lowest = 1e9;
    for (int p = 0; p < run->GetProbeCount(); ++p)
        if (const CProbeResult* probe = run->GetProbeResult(p); probe != nullptr && probe->GetMeasurementType() == 0)
            for (int i = 0; i < probe->GetSampleCount(); ++i)
                lowest = std::min(lowest, probe->GetValue(static_cast<unsigned>(i)));
    // As the graph view does: each change that asks for it recalculates.
    auto* graph = new QWidget(&host);
    kalvix::ui::OnWindowMessage(graph, RegisterWindowMessage(kAreaChanged), [this](CWindowMessageEvent& e) {
        if (e.m_lParam != 0)
            run->CalculateRun(true, false, 99);
        return LRESULT(0);
    });
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    auto note = [&window] {
        QApplication::processEvents();
        return window->GetDlgItemAs<QLabel>(Area::IDC_BASE_LEVEL_NOTE)->text().toStdString();
    };
    const std::string lowestReading = "the lowest reading, " + units.FormatTemperature(lowest) + " ";
    EXPECT_NE(note().find(lowestReading), std::string::npos) << note();
    auto* level = window->GetDlgItemAs<QAbstractButton>(Area::IDC_THRESHOLD_ON);
    level->click();
    EXPECT_EQ(note().find("lowest"), std::string::npos) << note();
    EXPECT_NE(note().find("this level"), std::string::npos) << note();
    level->click();
    EXPECT_NE(note().find(lowestReading), std::string::npos) << note();
    window->OnCancel();
}

TEST_F(OptionWindowsTest, TheEndMayEqualTheStartButNotComeBeforeIt)
{
    struct Row
    {
        const char* end;
        bool accepted;
    };
    for (const Row& row : {Row{"20000", true}, Row{"19999", false}}) {
        SCOPED_TRACE(row.end);
        ShowArea();
        auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
        window->GetDlgItemAs<QAbstractButton>(Area::IDC_TIME_WINDOW_ON)->click();
        Type(*window, Area::IDC_TOOL_START, "20000");
        Type(*window, Area::IDC_TOOL_END, row.end);
        CString shown;
        int boxes = 0;
        kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest& request) {
            ++boxes;
            shown = request.text;
            return IDOK;
        });
        window->OnOK();
        EXPECT_EQ(boxes > 0, !row.accepted);
        EXPECT_EQ(window->GetEndCode(), row.accepted ? IDOK : 0);
        if (!row.accepted) {
            EXPECT_EQ(shown, kalvix::ui::LoadKitString(34601));
        }
        EXPECT_EQ(Count("Analysis View: Show Area Options dlg", 0), row.accepted ? 1 : 0);
    }
}

TEST_F(OptionWindowsTest, ADragOnTheGraphFillsBothEditsWithoutTheirHandlers)
{
    ShowArea();
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    window->SetTimeWindow(30000.7, 45000.2);
    EXPECT_EQ(window->GetDlgItemAs<QLineEdit>(Area::IDC_TOOL_START)->text(), QStringLiteral("30000"));
    EXPECT_EQ(window->GetDlgItemAs<QLineEdit>(Area::IDC_TOOL_END)->text(), QStringLiteral("45000"));
    EXPECT_EQ(AreaRecipe()->StartTime.GetMilliseconds(), 30000);
    EXPECT_EQ(AreaRecipe()->EndTime.GetMilliseconds(), 45000);
    // Only the redraw: the edits' handlers did not run.
    EXPECT_EQ(Count(kAreaChanged, 1), 0);
    EXPECT_EQ(Count(kAreaChanged, 0), 1);
}

// With the user's times of day the edits show clock times of the run's
// start day and read them back as run times, typed and on OK; the alarm
// grid takes the grid font the document gives.
TEST_F(OptionWindowsTest, TimesOfDayAreShownAndReadAsRunTimes)
{
    ShowArea();
    run->SetStartDateTime(COleDateTime(2026, 3, 2, 10, 0, 0));
    const long long first = run->GetFirstStartTime().GetMilliseconds();
    ASSERT_EQ(first, 0);
    units.SetTimeOfDayFormat(true);
    auto window = std::make_unique<Area>(&host, run.get(), run->FindAnalysis(CAreaUnderCurveAnalysis::kType, 0, 0));
    window->SetUnitsFormatter(&units);
    window->SetProbeColours(&probeColours);
    window->SetGridFont(1, 23);
    window->Create(Area::IDD, &host);
    heard.clear();
    EXPECT_EQ(window->GetDlgItemAs<QLineEdit>(Area::IDC_TOOL_START)->text(), QStringLiteral("10:00:10"));
    EXPECT_EQ(window->GetDlgItemAs<QLineEdit>(Area::IDC_TOOL_END)->text(), QStringLiteral("10:01:30"));
    ASSERT_NE(window->GetAlarmGrid(), nullptr);
    CGXFont font;
    ASSERT_TRUE(window->GetAlarmGrid()->GetFont(font));
    EXPECT_EQ(std::abs(font.GetLogFont().lfHeight), 23);

    window->GetDlgItemAs<QAbstractButton>(Area::IDC_TIME_WINDOW_ON)->click();
    heard.clear();
    Type(*window, Area::IDC_TOOL_START, "10:00:30");
    EXPECT_EQ(AreaRecipe()->StartTime.GetMilliseconds(), 30000);
    EXPECT_EQ(Count(kAreaChanged, 1), 1);
    // A drag shows clock times too.
    window->SetTimeWindow(40000.0, 60000.0);
    EXPECT_EQ(window->GetDlgItemAs<QLineEdit>(Area::IDC_TOOL_END)->text(), QStringLiteral("10:01:00"));
    Type(*window, Area::IDC_TOOL_END, "10:01:20");
    window->OnOK();
    EXPECT_EQ(AreaRecipe()->StartTime.GetMilliseconds(), 40000);
    EXPECT_EQ(AreaRecipe()->EndTime.GetMilliseconds(), 80000);
}

TEST_F(OptionWindowsTest, AOneRowAlarmGridStaysHiddenInTheAreaWindowButNotInTheSolarOne)
{
    ShowArea(1);
    dynamic_cast<CAreaUnderCurveAnalysisDisplayOptions*>(run->FindAnalysis(CAreaUnderCurveAnalysis::kType, 0, 0)
                                                             ->GetDisplayOptions())
        ->SetContractedMode(0);
    auto area = Open<Area>(CAreaUnderCurveAnalysis::kType);
    ASSERT_NE(area->GetAlarmGrid(), nullptr);
    EXPECT_FALSE(area->IsCompact());
    EXPECT_FALSE(area->IsAlarmSectionShown());
    area->OnMoreLess();
    area->OnMoreLess();
    EXPECT_FALSE(area->IsCompact());
    EXPECT_FALSE(area->IsAlarmSectionShown());

    auto* solar = new CSolarAnalysis;
    solar->SetDisplayOptions(new CSolarAnalysisDisplayOptions);
    solar->GetDisplayOptions()->SetSwitch(CSolarAnalysisDisplayOptions::kContractedMode, 0);
    Build({}, solar, new CSolarAnalysisParameters);
    auto uniformity = Open<Uniformity>(CSolarAnalysis::kType);
    ASSERT_NE(uniformity->GetAlarmGrid(), nullptr);
    EXPECT_EQ(uniformity->GetAlarmGrid()->GetRowCount(), 1u);
    EXPECT_TRUE(uniformity->IsAlarmSectionShown());
    // Compact: the section goes, and the window remembers it when reopened.
    uniformity->OnMoreLess();
    EXPECT_FALSE(uniformity->IsAlarmSectionShown());
    uniformity->OnCancel();
    auto reopened = Open<Uniformity>(CSolarAnalysis::kType);
    EXPECT_TRUE(reopened->IsCompact());
    EXPECT_FALSE(reopened->IsAlarmSectionShown());
}

// Each window's Help button and F1 open its own help topic (F1 pressed in
// the tool window, where the main window's F1 is live too).
TEST_F(OptionWindowsTest, HelpAndF1OpenEachWindowsHelp)
{
    CFakeAppServices services;
    const auto press = [](CDialog& window) {
        window.GetDlgItemAs<QAbstractButton>(CAnalysisToolWindow::IDC_TOOL_HELP)->click();
        // F1 at a control of the window, as the key comes: its override
        // (which decides whether a shortcut takes it), then the key.
        QWidget* control = window.GetDlgItem(CAnalysisToolWindow::IDC_TOOL_HELP);
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent key(type, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(control, &key);
            EXPECT_TRUE(key.isAccepted()) << "F1 left to the shortcuts";
        }
    };
    ShowArea();
    auto area = Open<Area>(CAreaUnderCurveAnalysis::kType);
    press(*area);
    area->OnCancel();
    auto* solar = new CSolarAnalysis;
    solar->SetDisplayOptions(new CSolarAnalysisDisplayOptions);
    Build({}, solar, new CSolarAnalysisParameters);
    auto uniformity = Open<Uniformity>(CSolarAnalysis::kType);
    press(*uniformity);
    uniformity->OnCancel();
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{Area::IDD, Area::IDD, Uniformity::IDD, Uniformity::IDD}));
}

TEST_F(OptionWindowsTest, ALiveRunsTimeOutRunsCancel)
{
    ShowArea(2, true);
    const CAreaUnderCurveAnalysisParameters before(*AreaRecipe());
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    ASSERT_NE(window->GetAutoCancelTimer(), nullptr);
    EXPECT_EQ(window->GetAutoCancelTimer()->GetInterval(), kAnalysisSheetAutoCancelMs);
    window->GetDlgItemAs<QAbstractButton>(Area::IDC_TIME_WINDOW_ON)->click();
    Type(*window, Area::IDC_TOOL_START, "25000");
    window->OnAutoCancel();
    EXPECT_EQ(window->GetEndCode(), IDCANCEL);
    EXPECT_FALSE(AreaRecipe()->IsDifferent(&before));
    // The document hears that the window closed.
    EXPECT_EQ(Count("Analysis View: Show Area Options dlg", 0), 1);
}

TEST_F(OptionWindowsTest, ALockedProcessFileShowsTheValuesButChangesNothing)
{
    ShowArea();
    run->GetProcessFile()->SetPassword("secret");
    run->GetProcessFile()->SetUnlocked(0);
    const CAreaUnderCurveAnalysisParameters before(*AreaRecipe());
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    EXPECT_FALSE(window->IsEditable());
    EXPECT_TRUE(window->GetDlgItem(Area::IDC_TOOL_READ_ONLY)->isVisibleTo(window.get()));
    EXPECT_FALSE(window->GetDlgItem(Area::IDC_THRESHOLD_ON)->isEnabled());
    Type(*window, Area::IDC_TOOL_START, "25000");
    window->OnOK();
    EXPECT_EQ(window->GetEndCode(), IDOK);
    EXPECT_FALSE(AreaRecipe()->IsDifferent(&before));
}

} // namespace analysis_option_windows_test

namespace analysis_option_windows_test {

// The band colours: a colour cell clicked opens the picker, clicked again
// closes it, another colour cell moves it, a click in the alarm grid or OK
// closes it; the colour the user picks lands in the cell, and OK keeps it
// in the display options as a palette index.
TEST_F(OptionWindowsTest, TheBandColourPickerFollowsTheClicksAndOKKeepsTheColour)
{
    ShowArea();
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    CBCColorsGrid* grid = window->GetColourGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetBandCount(), 2);
    const auto click = [](CGXGrid* target, DWORD row, DWORD column) {
        GX_MOUSE mouse;
        mouse.nRow = row;
        mouse.nCol = column;
        target->SendNotificationMessage(GXN_LBUTTONCLICKED, static_cast<WPARAM>(target->GetDlgCtrlID()), &mouse);
    };
    click(grid, 1, 1);
    ASSERT_NE(window->GetPicker(), nullptr);
    click(grid, 1, 1);
    EXPECT_EQ(window->GetPicker(), nullptr);
    click(grid, 1, 2);   // the pattern column has no picker
    EXPECT_EQ(window->GetPicker(), nullptr);
    click(grid, 1, 1);
    click(grid, 2, 1);
    ASSERT_NE(window->GetPicker(), nullptr);
    click(window->GetAlarmGrid(), 1, 2);
    EXPECT_EQ(window->GetPicker(), nullptr);

    // The user picks palette colour 5 for band 2: the picker reports to the
    // window, which paints the cell.
    click(grid, 2, 1);
    ASSERT_NE(window->GetPicker(), nullptr);
    ASSERT_NE(window->GetPicker()->GetBank(), nullptr);
    window->GetPicker()->GetBank()->SetSelectedIndex(5);
    window->GetPicker()->OnOK();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->GetPicker(), nullptr);
    COLORREF colour = 0;
    grid->GetColorCellColor(2, 1, colour);
    EXPECT_EQ(colour, probeColours.GetPaletteColour(5));

    click(grid, 1, 1);
    ASSERT_NE(window->GetPicker(), nullptr);
    window->OnOK();
    EXPECT_EQ(window->GetPicker(), nullptr);
    EXPECT_EQ(window->GetEndCode(), IDOK);
    const auto* options =
        dynamic_cast<CAreaUnderCurveAnalysisDisplayOptions*>(window->GetAnalysis()->GetDisplayOptions());
    EXPECT_EQ(options->GetColour(1), 5);
}

// A threshold refused on OK keeps the window open, and the picker that was
// open goes all the same.
TEST_F(OptionWindowsTest, AThresholdOutsideTheProductLimitsIsRefusedOnOK)
{
    ShowArea();
    const CAreaUnderCurveAnalysisParameters before(*AreaRecipe());
    auto window = Open<Area>(CAreaUnderCurveAnalysis::kType);
    window->GetDlgItemAs<QAbstractButton>(Area::IDC_THRESHOLD_ON)->click();
    Type(*window, Area::IDC_THRESHOLD, "100000");
    // Typed out of the limits: the recipe keeps its temperature.
    EXPECT_DOUBLE_EQ(AreaRecipe()->BaseTemperature, before.BaseTemperature);
    GX_MOUSE mouse;
    mouse.nRow = 1;
    mouse.nCol = 1;
    window->GetColourGrid()->SendNotificationMessage(GXN_LBUTTONCLICKED, Area::IDC_COLOUR_GRID, &mouse);
    ASSERT_NE(window->GetPicker(), nullptr);
    int boxes = 0;
    kalvix::ui::CScopedMessageBoxHandler handler([&boxes](const kalvix::ui::SMessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    window->OnOK();
    EXPECT_EQ(window->GetEndCode(), 0);
    EXPECT_EQ(window->GetPicker(), nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_DOUBLE_EQ(AreaRecipe()->BaseTemperature, before.BaseTemperature);
}

} // namespace analysis_option_windows_test
