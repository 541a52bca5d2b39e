// The reflow target-profile wizard and its region editor page: the liquidus
// it starts with, the profile time, split and delete, the liquidus typed,
// a dragged point and the line speed of a shown oven.
#include "kalvix/prediction/ui/reflow_target_profile_wizard.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/tests/scoped_regional_settings.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/profile_edit_parameters_grid.h"
#include "kalvix/prediction/ui/reflow_target_wizard_edit.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "platform/chart/graph.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace target_profile_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Builds the wizard around a saved curve, the current run or nothing at all, brings it to its
// region editor and works the page as a user would, reading the outcome from the edit parameters,
// the chart or the run. A wizard given a curve opens on the editor; without one a test has to walk
// there from the creation page. SavedProfile goes through a real file, so editing starts from what
// loading gives back. Curves and runs are handed over as raw pointers and must be declared before
// the wizard that uses them.
class ReflowTargetProfileTest : public kalvix::wizard::test::CWizardFixture
{
protected:
    ReflowTargetProfileTest()
    {
        app.options = &options;
        app.unitsFormatter = &formatter;
        // This pointer is held outside the fixture, so the destructor must clear it before the
        // formatter member goes; the next user would otherwise meet a dangling pointer.
        CUnitsExchange::SetFormatter(&formatter);
        options.SetToleranceDir(kalvix::ui::ToCString(folder.path()));
    }
    ~ReflowTargetProfileTest() override { CUnitsExchange::SetFormatter(nullptr); }

    void Start(CTargetProfileWizard& wizard)
    {
        // Initialised before it is shown; the pending events are then run so that the first page
        // is up when a test asks for it.
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    // A saved profile of the given slope regions (and the reflow region
    // with the liquidus when it is not 0), opened as the document does.
    std::unique_ptr<CToleranceCurve> SavedProfile(const std::vector<std::vector<double>>& regions,
                                                  double liquidus)
    {
        // Each inner list is start, end and time in that order. The time divides the slope and
        // must not be 0: 25 to 150 over 60000 ms gives about 0.00208 degrees per ms.
        CTargetProfileConstruction construction;
        CTargetProfileEditParameters& parameters = *construction.GetEditParameters();
        // A new construction already has a reflow region. Removing all regions leaves a profile
        // without one, and the slope regions then start at index 0 instead of 1.
        if (liquidus == 0.0)
            parameters.RemoveAllRegions();
        else
            parameters.GetReflowRegion()->m_liquidus = CDegreesC(liquidus, kUnitCelsius);
        for (const std::vector<double>& r : regions)
            parameters.AddRegion(CTargetProfileConstruction::CreateSlopeRegion(
                "r", CMilliseconds(static_cast<long long>(r[2])), CDegreesC(r[0], kUnitCelsius),
                CDegreesC(r[1], kUnitCelsius), (r[1] - r[0]) / r[2]));
        // Saving comes after the rebuild, so that the file holds the trace of the regions just
        // added.
        EXPECT_TRUE(construction.RebuildTargetProfile());
        // The counter gives each curve its own file, so a test with two profiles does not write
        // over the first.
        const CString path = kalvix::ui::ToCString(folder.filePath(QStringLiteral("profile%1.tol").arg(++saved)));
        EXPECT_TRUE(construction.SaveTargetProfile(path));
        auto curve = std::make_unique<CToleranceCurve>();
        EXPECT_TRUE(LoadToleranceCurve(curve.get(), path, 0));
        curve->SetFilename(path);
        return curve;
    }
    // The current run, from which a new profile is made.
    std::unique_ptr<CVekfile> UseSampleRun()
    {
        std::unique_ptr<CVekfile> run = MakeSampleRun(
            2, 400, [](int probe, int sample) { return SampleOvenReading(probe, sample, 400); }, false);
        // The services get only the address; the caller has to keep the returned run alive for as
        // long as a wizard may use it.
        app.currentRun = run.get();
        return run;
    }
    // Through the creation, run and probe pages to the region editor.
    CReflowTargetWizardEdit* WalkToEditor(CTargetProfileWizard& wizard)
    {
        Start(wizard);
        wizard.OnNext();
        // The page numbers are checked on the way, so a wrong turn shows up here and not as a
        // missing editor.
        EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), 2);
        wizard.OnNext();
        EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), 3);
        wizard.OnNext();
        return EditPage(wizard);
    }
    // Through the creation page, asking for a new shape, to the region editor.
    CReflowTargetWizardEdit* WalkToNewShapeEditor(CTargetProfileWizard& wizard)
    {
        Start(wizard);
        // One choice is cleared and the other set before OnNext, which goes by them: the run and
        // probe pages are passed over and the editor comes next.
        wizard.GetShownPage()->CheckDlgButton(2879, 0);
        wizard.GetShownPage()->CheckDlgButton(2880, 1);
        wizard.OnNext();
        return EditPage(wizard);
    }
    static CReflowTargetWizardEdit* EditPage(CTargetProfileWizard& wizard)
    {
        // Null when another page is shown, which the tests check before they use the result.
        return dynamic_cast<CReflowTargetWizardEdit*>(wizard.GetShownPage());
    }
    static const CSlopeRegion& Slope(const CTargetProfileWizard& wizard, int index)
    {
        // The cast is unchecked: index 0 is the reflow region when the profile has one, so the
        // slope regions are asked for from 1.
        return *static_cast<const CSlopeRegion*>(wizard.GetEditParameters()->GetRegion(index));
    }

    QTemporaryDir folder;
    int saved = 0;
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CScopedStringTable texts{{{1369, "too short to split"}, {1367, "too few regions"}, {1092, "New %d"}}};
    // Declared before the handler that writes to it, so it is still there when the handler goes.
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

// Reflow region, then 25 to 150 over 60 s, to 240 over 90 s, to 60 over 60 s.
const std::vector<std::vector<double>> kThreeRamps = {{25, 150, 60000}, {150, 240, 90000}, {240, 60, 60000}};

} // namespace

TEST_F(ReflowTargetProfileTest, LiquidusStartsAt183UnlessTheProfileBringsOne)
{
    // With no curve given, the wizard's own value and that of the new reflow region must agree.
    CReflowTargetProfileWizard fresh(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(fresh.GetLiquidusTemperature().GetCelsius(), 183.0);
    EXPECT_DOUBLE_EQ(fresh.GetEditParameters()->GetReflowRegion()->m_liquidus.GetCelsius(), 183.0);

    std::unique_ptr<CToleranceCurve> withReflow = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard editing(nullptr, withReflow.get());
    EXPECT_DOUBLE_EQ(editing.GetLiquidusTemperature().GetCelsius(), 217.0);
    EXPECT_EQ(editing.GetEditParameters()->GetRegionCount(), 4);

    std::unique_ptr<CToleranceCurve> withoutReflow = SavedProfile(kThreeRamps, 0.0);
    CReflowTargetProfileWizard plain(nullptr, withoutReflow.get());
    // A profile saved without a reflow region is not given one on loading, yet the wizard still
    // has a liquidus to offer.
    EXPECT_EQ(plain.GetEditParameters()->GetReflowRegion(), nullptr);
    EXPECT_DOUBLE_EQ(plain.GetLiquidusTemperature().GetCelsius(), 183.0);
}

// A profile file that does not load leaves the wizard to start on a new
// profile.
TEST_F(ReflowTargetProfileTest, AProfileThatDoesNotLoadStartsTheWizardOnANewOne)
{
    const QString damaged = folder.filePath("damaged.tol");
    {
        // The inner block closes the file, so the text is on disk before the wizard tries to load
        // it.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a tolerance curve");
    }
    CScopedMessageBoxHandler box([](const SMessageBoxRequest&) { return IDOK; });
    int shown = 0;
    double liquidus = 0.0;
    // Takes the place of the dialog's modal run: the wizard is read while it still exists and is
    // then cancelled, which leaves the returned path empty.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        if (auto* wizard = dynamic_cast<CReflowTargetProfileWizard*>(&dialog)) {
            ++shown;
            liquidus = wizard->GetLiquidusTemperature().GetCelsius();
        }
        return static_cast<int>(IDCANCEL);
    });
    EXPECT_TRUE(RunReflowTargetProfileWizard(kalvix::ui::ToCString(damaged), nullptr).IsEmpty());
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(liquidus, 183.0);
}

TEST_F(ReflowTargetProfileTest, ProfileTimeIsTheSumOfTheSlopeRegions)
{
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    // Neither the reflow region's own 5 s nor the 1 ms set by hand may count: 60 + 90 + 60 s give
    // 210000 ms.
    wizard.GetEditParameters()->GetReflowRegion()->SetRegionDuration(CMilliseconds(5000));
    wizard.SetDuration(CMilliseconds(1));
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), 210000);
}

TEST_F(ReflowTargetProfileTest, NewShapeGoesStraightToTheRegionEditor)
{
    CReflowTargetProfileWizard wizard(nullptr, nullptr);
    CReflowTargetWizardEdit* page = WalkToNewShapeEditor(wizard);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wizard.GetPageNumber(page), 4);
    ASSERT_NE(wizard.GetTargetProfile(), nullptr);
    // The reflow region and four slope regions.
    EXPECT_EQ(wizard.GetEditParameters()->GetRegionCount(), 5);
    EXPECT_DOUBLE_EQ(wizard.GetEditParameters()->GetReflowRegion()->m_liquidus.GetCelsius(), 183.0);
    // An empty grid has a single column, so more than one shows that the page has laid the new
    // regions out.
    EXPECT_GT(page->GetGrid()->GetColCount(), 1u);
}

// Under a comma-decimal desktop the editor's temperature axis writes its
// numbers with the comma.
TEST_F(ReflowTargetProfileTest, TheEditorsAxisNumbersTakeTheUsersDecimalSeparator)
{
    formatter.LoadLocaleSettings(CLocaleSettings::Germany());
    CReflowTargetProfileWizard wizard(nullptr, nullptr);
    CReflowTargetWizardEdit* page = WalkToNewShapeEditor(wizard);
    ASSERT_NE(page, nullptr);
    const std::string label = page->GetChart()->GetAxis(atLeft).FormatValue(23.5);
    // Only the start is compared; how many digits follow the comma is left open.
    EXPECT_EQ(label.substr(0, 3), "23,") << label;
}

TEST_F(ReflowTargetProfileTest, ProfileFromTheCurrentRunShowsItsProbeBehindIt)
{
    std::unique_ptr<CVekfile> run = UseSampleRun();
    CReflowTargetProfileWizard wizard(nullptr, nullptr);
    CReflowTargetWizardEdit* page = WalkToEditor(wizard);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(wizard.GetEditParameters()->GetRegionCount(), 2);
    EXPECT_TRUE(page->GetRunProbePlugin()->IsVisible());

    // The sample run is still the current one here, so it is the curve given to the wizard that
    // keeps the probe trace hidden.
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard editing(nullptr, curve.get());
    Start(editing);
    ASSERT_NE(EditPage(editing), nullptr);
    EXPECT_FALSE(EditPage(editing)->GetRunProbePlugin()->IsVisible());
}

TEST_F(ReflowTargetProfileTest, SplitNeedsFourSecondsAndDeleteThreeRegions)
{
    // 4000 ms is just long enough to split and 3999 just misses it.
    std::unique_ptr<CToleranceCurve> curve = SavedProfile({{25, 150, 4000}, {150, 240, 3999}, {240, 60, 60000}}, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    Start(wizard);
    CReflowTargetWizardEdit* page = EditPage(wizard);
    ASSERT_NE(page, nullptr);
    // No region is selected yet, so there is nothing to split.
    EXPECT_FALSE(page->GetDlgItem(CReflowTargetWizardEdit::IDC_SPLIT)->isEnabled());

    page->HighlightRegion(2, false);
    EXPECT_FALSE(page->GetDlgItem(CReflowTargetWizardEdit::IDC_SPLIT)->isEnabled());
    // Called past the disabled button: the command checks the time itself, says why it refuses and
    // leaves the four regions as they are.
    page->OnSplitRegion();
    EXPECT_EQ(messages, std::vector<std::string>{"too short to split"});
    EXPECT_EQ(wizard.GetEditParameters()->GetRegionCount(), 4);

    messages.clear();
    page->HighlightRegion(1, false);
    page->OnSplitRegion();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(wizard.GetEditParameters()->GetRegionCount(), 5);
    // The 4000 ms fall into two halves of 2000, and the second half, now region 2, is the one
    // selected.
    EXPECT_EQ(Slope(wizard, 1).GetRegionDuration().GetMilliseconds(), 2000);
    EXPECT_EQ(page->GetSelectedRegion(), 2);

    // Five regions go down to two in three steps: the selected second half first, then region 1
    // twice, picked afresh each time. The reflow region and one ramp are left.
    page->OnDeleteRegion();
    page->HighlightRegion(1, false);
    page->OnDeleteRegion();
    page->HighlightRegion(1, false);
    page->OnDeleteRegion();
    ASSERT_EQ(wizard.GetEditParameters()->GetRegionCount(), 2);
    // With two regions left the delete is refused. The single message also shows that the three
    // deletes before it raised none.
    page->HighlightRegion(1, false);
    page->OnDeleteRegion();
    EXPECT_EQ(messages, std::vector<std::string>{"too few regions"});
    EXPECT_EQ(wizard.GetEditParameters()->GetRegionCount(), 2);
}

TEST_F(ReflowTargetProfileTest, LiquidusOutsideItsRangeIsIgnoredAndRefused)
{
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    Start(wizard);
    CReflowTargetWizardEdit* page = EditPage(wizard);
    ASSERT_NE(page, nullptr);
    // A reference into the wizard's own parameters, so the checks below see each change without
    // fetching the region again.
    const CReflowRegion& reflow = *wizard.GetEditParameters()->GetReflowRegion();

    page->SetDlgItemText(CReflowTargetWizardEdit::IDC_LIQUIDUS, "1200");
    page->OnLiquidusKillFocus();
    EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 217.0);
    // Losing the focus only ignored the text; the data exchange, which has to read the field,
    // turns it down.
    EXPECT_FALSE(page->UpdateData(TRUE));

    page->SetDlgItemText(CReflowTargetWizardEdit::IDC_LIQUIDUS, "200");
    page->OnLiquidusKillFocus();
    EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 200.0);
    EXPECT_DOUBLE_EQ(reflow.m_liquidus.GetCelsius(), 200.0);
    // The window follows: 150 to 240 crosses 200 at 5/9 of its 90 s.
    EXPECT_EQ(reflow.m_timeAboveLiquidus.m_target.GetMilliseconds(), 150000 - 110000 + 60000 * 40 / 180);
    // The chart marks the liquidus and where the profile crosses it.
    const CGColouredLine& lines = *page->GetLiquidusLines();
    double value = 0.0;
    BOOL active = FALSE;
    ASSERT_TRUE(lines.GetValue(0, value));
    EXPECT_DOUBLE_EQ(value, 200.0);
    // From 150 at 60 s the profile rises by 90 degrees in 90 s and is at 200 after 50 s more:
    // 60000 + 50000 = 110000.
    ASSERT_TRUE(lines.GetValue(1, value) && lines.GetActive(1, active));
    EXPECT_DOUBLE_EQ(value, 110000.0);
    EXPECT_TRUE(active);
    // From 240 at 150 s it falls by 180 degrees in 60 s and is back at 200 after 60000 * 40 / 180
    // = 13333 ms, at 163333. The time above liquidus is the difference, 53333 ms.
    ASSERT_TRUE(lines.GetValue(2, value));
    EXPECT_DOUBLE_EQ(value, 150000.0 + 60000 * 40 / 180);

    // Above the peak: no window, no crossing lines, no time above liquidus.
    page->SetDlgItemText(CReflowTargetWizardEdit::IDC_LIQUIDUS, "300");
    // 300 is above the 240 the profile reaches, so the markers have to switch off instead of
    // keeping the crossings found for 200.
    page->OnLiquidusKillFocus();
    ASSERT_TRUE(lines.GetActive(1, active));
    EXPECT_FALSE(active);
    ASSERT_TRUE(lines.GetActive(2, active));
    EXPECT_FALSE(active);
    EXPECT_EQ(reflow.m_timeAboveLiquidus.m_target.GetMilliseconds(), 0);
}

// A liquidus typed with the user's decimal separator is taken whole.
TEST_F(ReflowTargetProfileTest, TypedLiquidusTakesTheUsersDecimalSeparator)
{
    CScopedRegionalSettings regional(formatter);
    struct Case
    {
        bool german;
        const char* typed;
    };
    // The settings are changed before the profile and the wizard are made, and both are made anew
    // in each pass. A reading that stopped at the separator would give 200 and fail.
    for (const Case& c : {Case{true, "200,5"}, Case{false, "200.5"}}) {
        SCOPED_TRACE(c.typed);
        regional.Use(c.german);
        std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
        CReflowTargetProfileWizard wizard(nullptr, curve.get());
        Start(wizard);
        CReflowTargetWizardEdit* page = EditPage(wizard);
        ASSERT_NE(page, nullptr);
        page->SetDlgItemText(CReflowTargetWizardEdit::IDC_LIQUIDUS, c.typed);
        page->OnLiquidusKillFocus();
        EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 200.5);
    }
}

TEST_F(ReflowTargetProfileTest, DraggingTheFirstPointChangesOnlyTheStartTemperature)
{
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    Start(wizard);
    CReflowTargetWizardEdit* page = EditPage(wizard);
    ASSERT_NE(page, nullptr);
    // The point is moved in both directions, to 30 s and to 40 degrees. The time is dropped, so
    // the first ramp keeps its 60 s.
    page->OnCurvePointDragged(0, 30000, 40.0);
    EXPECT_DOUBLE_EQ(Slope(wizard, 1).m_startTemperature.GetCelsius(), 40.0);
    EXPECT_EQ(Slope(wizard, 1).GetRegionDuration().GetMilliseconds(), 60000);
    EXPECT_EQ(Slope(wizard, 2).GetRegionDuration().GetMilliseconds(), 90000);
    EXPECT_DOUBLE_EQ(Slope(wizard, 1).m_endTemperature.GetCelsius(), 150.0);
    EXPECT_EQ(page->GetSelectedRegion(), 1);
    // The line follows the regions.
    double first = 0.0;
    // Reading the trace shows that the curve was rebuilt and not only the region changed.
    ASSERT_TRUE(wizard.GetTargetProfile()->GetIdealTrace()->GetFirstValidValue(first));
    EXPECT_DOUBLE_EQ(first, 40.0);
}

TEST_F(ReflowTargetProfileTest, LineSpeedFollowsTheProfileTimeOnceAnOvenIsShown)
{
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    Start(wizard);
    CReflowTargetWizardEdit* page = EditPage(wizard);
    ASSERT_NE(page, nullptr);
    // Point 3 is the end of the last ramp, moved from 210 s to 200 s. There is no process to carry
    // a speed yet, but the oven shown later has to start from this time.
    page->OnCurvePointDragged(3, 200000, 60.0);
    EXPECT_EQ(page->GetZonesProcess(), nullptr);

    std::unique_ptr<COven> oven(MakeSampleOven(240000, 4));
    for (int zone = 0; zone < oven->GetZoneCount(); ++zone)
        oven->GetZone(zone)->SetLength(CMillimeters(1500.0, 0));
    // The zones' process takes the installation's kind of recipe.
    SetRecipeFactoryHook(
        [](const SFactoryRequest<CRecipe>& request) {
            *request.made = new CReflowRecipe;
            return 1;
        },
        this);
    // The page takes the oven over; the local pointer is empty afterwards.
    page->ShowOven(std::move(oven));
    // The hook serves only the process made by ShowOven and is taken off again so that it does not
    // act on later tests.
    SetRecipeFactoryHook(nullptr);
    ASSERT_NE(page->GetZonesProcess(), nullptr);
    EXPECT_NE(dynamic_cast<CReflowRecipe*>(page->GetZonesProcess()->GetRecipe()), nullptr);
    // The zone outside the oven before the first heated one takes no room.
    const double length = page->GetZonesProcess()->GetOven()->GetLength().GetMillimeters();
    EXPECT_DOUBLE_EQ(length, 5 * 1500.0);
    // Fetches process and recipe anew on each call, so it reads the speed as it is then and keeps
    // no pointer into the process.
    const auto speed = [page] { return page->GetZonesProcess()->GetRecipe()->GetLineSpeed().GetSpeed(0); };
    // 7500 mm in 200000 ms is 0.0375 mm per ms, from the time dragged before the oven was shown;
    // the next drag gives 7500 / 250000 = 0.03.
    EXPECT_DOUBLE_EQ(speed(), length / 200000.0);
    page->OnCurvePointDragged(3, 250000, 60.0);
    EXPECT_DOUBLE_EQ(speed(), length / 250000.0);
    // Row 5 is the time, passed in milliseconds: region 1 goes from 60000 to 30000 and the profile
    // from 250000 to 220000.
    page->OnGridValueChanged(1, 5, 30000.0, CString());
    EXPECT_DOUBLE_EQ(speed(), length / static_cast<double>(wizard.GetDuration().GetMilliseconds()));
    EXPECT_NEAR(static_cast<double>(wizard.GetDuration().GetMilliseconds()), 220000.0, 1.0);

    // The chart draws the shown oven's zones; an oven that could not be
    // loaded leaves none behind.
    EXPECT_EQ(page->GetZonesPlugin()->GetProcessFile(), page->GetZonesProcess());
    EXPECT_TRUE(page->GetZonesPlugin()->IsVisible());
    page->ShowOven(nullptr);
    EXPECT_EQ(page->GetZonesProcess(), nullptr);
    EXPECT_EQ(page->GetZonesPlugin()->GetProcessFile(), nullptr);
    EXPECT_FALSE(page->GetZonesPlugin()->IsVisible());
}


// A time typed into the grid, a split and a delete change the profile's
// length: the chart spans the profile as it is then (3 % either side).
TEST_F(ReflowTargetProfileTest, TheChartFollowsTheProfileTheGridAndTheRegionCommandsChanged)
{
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    Start(wizard);
    CReflowTargetWizardEdit* page = EditPage(wizard);
    ASSERT_NE(page, nullptr);
    // Axis 3 is the time axis, with its limits in milliseconds.
    const auto timeLimits = [page] {
        double first = 0.0, last = 0.0;
        EXPECT_TRUE(page->GetAxes()->GetAxisLimits(3, first, last));
        return std::pair<double, double>(first, last);
    };
    // 210000 ms and 3 % of it, 210000 + 6300.
    EXPECT_NEAR(timeLimits().second, 216300.0, 1e-6);
    // The first ramp grows from 60 s to 120 s, so the profile is 270 s long and the margin 8100 ms
    // on either side.
    page->OnGridValueChanged(1, 5, 120000.0, CString());
    ASSERT_NEAR(static_cast<double>(wizard.GetDuration().GetMilliseconds()), 270000.0, 1.0);
    EXPECT_NEAR(timeLimits().first, -8100.0, 1.0);
    EXPECT_NEAR(timeLimits().second, 278100.0, 1.0);
    // A rename changes no trace and leaves the user's zoom alone.
    page->GetAxes()->SetAxisLimits(3, 0.0, 100000.0);
    // Row 1 carries the name, which travels in the text argument. An end near 278100 afterwards
    // would mean that the rename had reset the zoom.
    page->OnGridValueChanged(1, 1, 1.7976931348623157e308, CString("Ramp"));
    EXPECT_NEAR(timeLimits().second, 100000.0, 1e-6);
    // After a delete the chart spans the profile again.
    const int regions = wizard.GetEditParameters()->GetRegionCount();
    // The zoom to 100000 is still in force here, so the check below also shows that a delete gives
    // it up.
    page->HighlightRegion(1, false);
    page->OnDeleteRegion();
    ASSERT_EQ(wizard.GetEditParameters()->GetRegionCount(), regions - 1);
    const double remaining = static_cast<double>(wizard.GetDuration().GetMilliseconds());
    EXPECT_NEAR(timeLimits().second, remaining * 1.03, 1.0);
}

// A Fahrenheit user shapes the profile on the chart: the curve is drawn in
// his unit, a point dragged keeps its temperature in degrees C, a point
// dragged past the time axis widens it, and a point clicked selects its
// region.
TEST_F(ReflowTargetProfileTest, PointsDraggedOnTheChartKeepTheirTemperatureInTheUsersUnit)
{
    // Chosen before the wizard is made, so the curve is drawn in Fahrenheit from the start: 25 *
    // 1.8 + 32 = 77 and 240 * 1.8 + 32 = 464.
    formatter.SetTemperatureUnit(1);
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard wizard(nullptr, curve.get());
    Start(wizard);
    CReflowTargetWizardEdit* page = EditPage(wizard);
    ASSERT_NE(page, nullptr);
    CGraph& chart = *page->GetChart();
    // The chart carries the program's standard border.
    EXPECT_TRUE(chart.GetDrawBorder());
    EXPECT_EQ(chart.GetBorderColor(), RGB(0xAC, 0xA8, 0x99));
    chart.SetLegendVisible(FALSE);
    // The mouse events below need pixel positions, so the chart gets a fixed size and is drawn
    // before its axes are asked for them.
    chart.resize(800, 500);
    chart.GetPicture();
    const auto profile = [page] { return page->GetCurvePlugin()->FindBandSeries(2); };
    // Three ramps have four corners; point 0 is the start and point 2 the peak.
    ASSERT_EQ(profile().GetCount(), 4);
    EXPECT_NEAR(profile().GetYValue(0), 77.0, 1e-6) << "25 degrees C";
    EXPECT_NEAR(profile().GetYValue(2), 464.0, 1e-6) << "240 degrees C";
    // The run behind a new profile is drawn in the same unit.
    double reading = 100.0;
    ASSERT_TRUE(page->GetRunProbePlugin()->GetValueConverter());
    // The converter works in place, through the pointer to the reading: 100 * 1.8 + 32 = 212.
    page->GetRunProbePlugin()->GetValueConverter()(SValueConversion{1, &reading});
    EXPECT_NEAR(reading, 212.0, 1e-9);

    const auto x = [&chart](double time) { return chart.GetAxis(atBottom).CalcXPosValue(time); };
    const auto y = [&chart](double value) { return chart.GetAxis(atLeft).CalcYPosValue(value); };
    // Presses, moves and lets go at the height of the point, so only its time changes. The chart
    // is drawn and the series fetched anew for each drag, because both the points and the axis may
    // have moved since the last one.
    const auto drag = [&](int point, double to) {
        chart.GetPicture();
        const CTSeries shown = profile();
        const double value = shown.GetYValue(point);
        chart.ChartMouseDown(1, 0, x(shown.GetXValue(point)), y(value));
        chart.ChartMouseMove(0, x(to), y(value));
        chart.ChartMouseUp(1, 0, x(to), y(value));
        QApplication::processEvents();
    };
    const double pixel = 1000.0;   // a pixel is about a third of a second here
    double from = 0.0, to = 0.0;
    ASSERT_TRUE(page->GetAxes()->GetAxisRange(3, from, to));
    // The target has to lie past the end of the axis, or the widening would not be tested.
    ASSERT_LT(to, 240000.0);

    // The last point, 60 degrees C, dragged half a minute later, past the
    // end of the time axis.
    drag(3, 240000.0);
    // The last ramp becomes 60 + 30 = 90 s long. The time is allowed a second for rounding to
    // pixels, but the temperature is held to a millionth of a degree: going through pixels and
    // Fahrenheit must not shift it.
    EXPECT_NEAR(static_cast<double>(Slope(wizard, 3).GetRegionDuration().GetMilliseconds()), 90000.0, pixel);
    EXPECT_NEAR(Slope(wizard, 3).m_endTemperature.GetCelsius(), 60.0, 1e-6);
    ASSERT_TRUE(page->GetAxes()->GetAxisRange(3, from, to));
    EXPECT_NEAR(to, 241000.0, pixel) << "the axis ends a second after the point";
    EXPECT_EQ(Slope(wizard, 1).GetRegionDuration().GetMilliseconds(), 60000);
    EXPECT_EQ(Slope(wizard, 2).GetRegionDuration().GetMilliseconds(), 90000);

    // A point pressed and let go where it is: its region is selected.
    page->ClearHighlight();
    chart.GetPicture();
    const CTSeries shown = profile();
    const double time = shown.GetXValue(2);
    chart.ChartMouseDown(1, 0, x(time), y(shown.GetYValue(2)));
    chart.ChartMouseUp(1, 0, x(time), y(shown.GetYValue(2)));
    QApplication::processEvents();
    // The curve's origin is added to the chart time to get the time the regions are searched by.
    // Point 2 is the joint of regions 2 and 3, so the expected index is asked of the parameters
    // and not written down.
    const int region = wizard.GetEditParameters()->FindRegionAtTime(
        CMilliseconds(static_cast<long long>(time + ToleranceCurveOrigin(wizard.GetTargetProfile()))));
    ASSERT_GT(region, 0);
    EXPECT_EQ(page->GetSelectedRegion(), region);
}

TEST_F(ReflowTargetProfileTest, CtrlAndAltClicksShiftTheRunAndLeavingPutsItBack)
{
    std::unique_ptr<CVekfile> run = UseSampleRun();
    CReflowTargetProfileWizard wizard(nullptr, nullptr);
    CReflowTargetWizardEdit* page = WalkToEditor(wizard);
    ASSERT_NE(page, nullptr);
    const long long start = run->GetFirstStartTime().GetMilliseconds();

    // The run's samples are a second apart: Ctrl steps one sample, Alt ten;
    // the left button moves the run later, the right one earlier.
    struct SShiftCase
    {
        long button;
        long shift;
        long long expected;
    };
    // The shifts add up: 1000 later, back to the start, 1000 before it, and then ten samples later
    // from there, which makes 9000 after the start.
    const SShiftCase shifts[] = {{1, 4, start + 1000}, {2, 4, start}, {2, 4, start - 1000}, {1, 2, start + 9000}};
    for (const SShiftCase& shift : shifts) {
        page->OnChartClick(shift.button, shift.shift, 0.0);
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), shift.expected) << shift.button << "/" << shift.shift;
    }
    // A click with Ctrl or Alt must not select the region under it as a plain click does.
    EXPECT_EQ(page->GetSelectedRegion(), -1);

    // Back from the page puts the run where it was before the first shift,
    // even when that start is 0.
    wizard.OnBack();
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), start);
    // The same page object comes back, so it must have let go of the earlier shifts: the next step
    // counts from the restored start. Closing the wizard then puts the run back just as OnBack
    // does.
    wizard.OnNext();
    ASSERT_EQ(EditPage(wizard), page);
    page->OnChartClick(1, 2, 0.0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), start + 10000);
    wizard.OnClose();
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), start);
}

TEST_F(ReflowTargetProfileTest, PlainClickSelectsTheRegionAndAnEditedProfileNeverShiftsARun)
{
    // The run is made current, so that a shift would have something to move.
    std::unique_ptr<CVekfile> run = UseSampleRun();
    const long long start = run->GetFirstStartTime().GetMilliseconds();
    std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
    CReflowTargetProfileWizard editing(nullptr, curve.get());
    Start(editing);
    CReflowTargetWizardEdit* page = EditPage(editing);
    ASSERT_NE(page, nullptr);

    // The same Ctrl click moves the run when a new profile is made; here a curve is being edited
    // and the run stays where it is.
    page->OnChartClick(1, 4, 100000.0);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), start);
    // The second ramp, 150 to 240 over 60 to 150 s, is framed on the chart.
    page->OnChartClick(1, 0, 100000.0);
    EXPECT_EQ(page->GetSelectedRegion(), 2);
    EXPECT_TRUE(page->GetDlgItem(CReflowTargetWizardEdit::IDC_DELETE)->isEnabled());
    ASSERT_GE(page->GetHighlightSeriesIndex(), 0);
    // The frame needs two points, the start and the end of region 2, each as a time and a
    // temperature.
    const CTSeries shape = page->GetChart()->GetSeries(page->GetHighlightSeriesIndex());
    EXPECT_TRUE(shape.GetActive());
    ASSERT_EQ(shape.GetCount(), 2);
    EXPECT_DOUBLE_EQ(shape.GetXValue(0), 60000.0);
    EXPECT_DOUBLE_EQ(shape.GetYValue(0), 150.0);
    EXPECT_DOUBLE_EQ(shape.GetXValue(1), 150000.0);
    EXPECT_DOUBLE_EQ(shape.GetYValue(1), 240.0);

    // 900 s lies far past the 210 s of the profile, so the click meets no region and drops the
    // selection. The frame's series stays on the chart and is only made inactive, so its index can
    // still be used.
    page->OnChartClick(1, 0, 900000.0);
    EXPECT_EQ(page->GetSelectedRegion(), -1);
    EXPECT_FALSE(page->GetDlgItem(CReflowTargetWizardEdit::IDC_DELETE)->isEnabled());
    EXPECT_FALSE(page->GetChart()->GetSeries(page->GetHighlightSeriesIndex()).GetActive());
}

TEST_F(ReflowTargetProfileTest, ChartSpansTheProfileWithMarginsInTheDisplayUnit)
{
    // 25 to 240 °C over 210 s: 5 % of the temperature span and 3 % of the
    // time either side.
    struct SRangeCase
    {
        int unit;
        double low, high;
    };
    // In Celsius the span is 240 - 25 = 215 and the margin 10.75, giving 14.25 and 250.75. In
    // Fahrenheit the span is 464 - 77 = 387 and the margin 19.35, giving 57.65 and 483.35.
    const SRangeCase cases[] = {{0, 14.25, 250.75}, {1, 57.65, 483.35}};
    for (const SRangeCase& range : cases) {
        formatter.SetTemperatureUnit(range.unit);
        std::unique_ptr<CToleranceCurve> curve = SavedProfile(kThreeRamps, 217.0);
        CReflowTargetProfileWizard editing(nullptr, curve.get());
        Start(editing);
        CReflowTargetWizardEdit* page = EditPage(editing);
        ASSERT_NE(page, nullptr);
        page->OnResetZoom();
        double minimum = 0.0, maximum = 0.0;
        ASSERT_TRUE(page->GetAxes()->GetAxisRange(0, minimum, maximum));
        EXPECT_NEAR(minimum, range.low, 1e-6) << range.unit;
        EXPECT_NEAR(maximum, range.high, 1e-6) << range.unit;
        ASSERT_TRUE(page->GetAxes()->GetAxisLimits(3, minimum, maximum));
        // 3 % of 210000 ms is 6300; the time limits are the same in either temperature unit.
        EXPECT_NEAR(minimum, -6300.0, 1e-6);
        EXPECT_NEAR(maximum, 216300.0, 1e-6);

        // The time axis reads as times, not as milliseconds.
        std::string label;
        // The callback writes its label into the string the request points to. That text is
        // compared with the formatter's own, so the test does not fix the format itself.
        SAxisLabelRequest request;
        request.axis = 3;
        request.value = 90000.0;
        request.text = &label;
        ASSERT_NE(page->GetAxes()->GetAxisLabelCallback(3), nullptr);
        EXPECT_EQ((*page->GetAxes()->GetAxisLabelCallback(3))(request), 2);
        EXPECT_EQ(label, formatter.FormatTime(90000));
    }
}

} // namespace target_profile_wizard_test
