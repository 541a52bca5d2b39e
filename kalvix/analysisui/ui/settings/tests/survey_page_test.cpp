// The furnace survey settings page over the result-grid tests' run: the
// set points with their placeholder row and tolerances, the entries it
// refuses, the results interval fitted to the run's samples, and a process
// file locked by a password.
#include "kalvix/analysisui/ui/settings/analysis_property_page_survey.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"
#include "grid/tests/grid_typing.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/calculations_grid.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/ui/registered_message.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLineEdit>

#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace survey_page_test {

using settings_sheet_fixture::Bytes;
using Page = CAnalysisPropertyPageSurveyDisplayOptions;

// Works the survey settings page inside a modal settings sheet and checks what the recipe
// parameters and the display options hold once the sheet has closed. A test puts a survey on show,
// then hands RunPage a body that edits the page's grid and fields; the flag after the body asks
// for OK or Cancel, and the return value tells how the sheet really ended. The run, the view, the
// shown page and the unit formatter are state shared through the base fixture, so units, locks and
// recipe fields are set after ShowSurvey and before the page is opened. Results are read back
// through Recipe and Options, in Celsius whatever unit the page showed.
class SurveyPageTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // A survey analysis whose recipe parameters hold the set points given
    // (Celsius, tolerance +/- 10).
    void ShowSurvey(std::initializer_list<double> setPoints = {})
    {
        auto* analysis = new CFurnaceSurveyAnalysis;
        analysis->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        auto* parameters = new CFurnaceSurveyAnalysisParameters;
        // The lower tolerance is a signed offset, so it is given as a negative number: a set point
        // of 500 gets the band 490 to 510. An empty list adds nothing, and the page then opens on
        // its placeholder row.
        for (double celsius : setPoints) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(celsius, kUnitCelsius));
            point.SetUpperTolerance(CDegreesC(10.0, kUnitCelsius));
            point.SetLowerTolerance(CDegreesC(-10.0, kUnitCelsius));
            parameters->AddSetPoint(point);
        }
        Show(analysis, parameters);
    }
    // Looks the parameters up by type code in the recipe and gives null if the entry found is of
    // another class. The tests use the result without a check, so a survey must be on show first.
    CFurnaceSurveyAnalysisParameters* Recipe() const
    {
        return dynamic_cast<CFurnaceSurveyAnalysisParameters*>(RecipeParameters(CFurnaceSurveyAnalysisParameters::kTypeCode));
    }
    // Reads the options of the first analysis in the shown page's results set, so it depends on
    // Show having set the page. Calling it again after the sheet closes gives the stored state,
    // not a copy taken earlier.
    CFurnaceSurveyAnalysisDisplayOptions* Options() const
    {
        return dynamic_cast<CFurnaceSurveyAnalysisDisplayOptions*>(
            page->GetResultsSet()->GetAnalysis(0)->GetDisplayOptions());
    }
    // QLineEdit::setText emits textChanged but not textEdited, and it works on a disabled field
    // too. A test that cares whether the user could type there has to check isEnabled itself.
    static void Type(CPropertyPage& p, int id, const char* text) { p.GetDlgItemAs<QLineEdit>(id)->setText(text); }
    // Data rows and columns count from 1, row 0 being the headings: column 1 is the set point, 2
    // the upper tolerance and 3 the lower. The value is in the unit the page shows. The error code
    // is dropped, so a failed read shows up only as a wrong number.
    static double Cell(const Page& p, int row, int column)
    {
        int error = 0;
        return p.GetSetPointGrid()->GetCellDoubleValue(static_cast<DWORD>(row), static_cast<DWORD>(column), error);
    }
};

TEST_F(SurveyPageTest, TheSheetOffersThePageOnlyWhereTheSurveyMayBeEdited)
{
    ShowSurvey({500.0});
    {
        // The inner scope destroys this sheet before the view option changes, so the second sheet
        // is built afresh over the same results set.
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        bool found = false;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            found = found || dynamic_cast<Page*>(sheet->GetPage(i)) != nullptr;
        EXPECT_TRUE(found);
        EXPECT_EQ(sheet->GetHelpTopic(), 24082u);
    }
    // The option is changed before BuildPages runs, because that is where the sheet's pages are
    // put together. The build still has to succeed, only without the survey page.
    view.GetViewOptions()->m_bFurnaceSurveyEditable = 0;
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        EXPECT_EQ(dynamic_cast<Page*>(sheet->GetPage(i)), nullptr);
}

TEST_F(SurveyPageTest, SetPointsAreAddedInStepsAndStoredWithNegativeLowerTolerances)
{
    struct Row
    {
        int unit;           // the formatter's temperature unit (1: Fahrenheit)
        double previous;    // the last set point shown
        double added;       // the one added after it, shown
        double tolerance;   // its tolerance, shown
    };
    // The step and the first tolerance depend on the unit shown: in Celsius 500 is followed by 600
    // with 10 either way, in Fahrenheit 900 by 1100 with 20 either way.
    for (const Row& row : {Row{0, 500.0, 600.0, 10.0}, Row{1, 900.0, 1100.0, 20.0}}) {
        SCOPED_TRACE(row.unit);
        ShowSurvey();
        units.SetTemperatureUnit(row.unit);
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            // Without set points: the placeholder row, nothing to delete.
            EXPECT_TRUE(p.IsPlaceholderShown());
            EXPECT_FALSE(p.GetDlgItem(Page::IDC_DELETE_SET_POINT)->isEnabled());
            p.OnAddSetPoint();
            EXPECT_FALSE(p.IsPlaceholderShown());
            EXPECT_TRUE(p.GetDlgItem(Page::IDC_DELETE_SET_POINT)->isEnabled());
            ASSERT_EQ(p.GetSetPointGrid()->GetRowCount(), 1u);
            // The first row gets a known value because the next set point is counted from the last
            // row: 500 + 100 gives 600, 900 + 200 gives 1100.
            p.GetSetPointGrid()->SetCellValue(1, 1, row.previous);
            p.OnAddSetPoint();
            ASSERT_EQ(p.GetSetPointGrid()->GetRowCount(), 2u);
            EXPECT_DOUBLE_EQ(Cell(p, 2, 1), row.added);
            EXPECT_DOUBLE_EQ(Cell(p, 2, 2), row.tolerance);
            EXPECT_DOUBLE_EQ(Cell(p, 2, 3), -row.tolerance);
            // An upper tolerance typed gives the lower one below.
            p.GetSetPointGrid()->SetCellValue(2, 2, 15.0);
            // The test calls the change handler itself after setting the cell; it is the handler
            // that mirrors the upper tolerance, turning 15 into -15 in column 3.
            p.OnSetPointCellChanged(2, 2);
            EXPECT_DOUBLE_EQ(Cell(p, 2, 3), -15.0);
            // The next one is held to the band of the one before it, an
            // uneven band too.
            p.OnAddSetPoint();
            ASSERT_EQ(p.GetSetPointGrid()->GetRowCount(), 3u);
            EXPECT_DOUBLE_EQ(Cell(p, 3, 2), 15.0);
            EXPECT_DOUBLE_EQ(Cell(p, 3, 3), -15.0);
            // Only the lower cell changes here, leaving the band at +15 and -4. The row added next
            // must copy both values as they stand, not mirror the upper one again.
            p.GetSetPointGrid()->SetCellValue(3, 3, -4.0);
            p.OnAddSetPoint();
            EXPECT_DOUBLE_EQ(Cell(p, 4, 2), 15.0);
            EXPECT_DOUBLE_EQ(Cell(p, 4, 3), -4.0);
            // The higher row goes first because deleting a row moves up those below it: with row 3
            // gone first, there would be no row 4 left to select. Rows 1 and 2 remain for the
            // checks on what is stored.
            for (const ROWCOL added : {4u, 3u}) {
                p.GetSetPointGrid()->SetCurrentCell(added, 1);
                p.OnDeleteSetPoint();
            }
            ASSERT_EQ(p.GetSetPointGrid()->GetRowCount(), 2u);
            // A positive lower tolerance is stored below the set point.
            p.GetSetPointGrid()->SetCellValue(1, 3, 5.0);
        }, true), IDOK);
        CFurnaceSurveyAnalysisParameters* stored = Recipe();
        ASSERT_EQ(stored->GetSetPointCount(), 2);
        // A tolerance is a difference, so it converts by 5/9 alone, while a set point also loses
        // the 32 degree offset. In the Fahrenheit case 1100 is stored as about 593.33 C, but a
        // tolerance of 15 as about 8.33. The 5 typed as a positive lower tolerance comes back as
        // about -2.78.
        const double difference = row.unit == 1 ? 5.0 / 9.0 : 1.0;
        EXPECT_NEAR(stored->GetSetPoint(1)->GetSetPointTemperature().GetCelsius(),
                    row.unit == 1 ? (1100.0 - 32.0) * 5.0 / 9.0 : 600.0, 1e-6);
        EXPECT_NEAR(stored->GetSetPoint(1)->GetUpperTolerance().GetCelsius(), 15.0 * difference, 1e-6);
        EXPECT_NEAR(stored->GetSetPoint(1)->GetLowerTolerance().GetCelsius(), -15.0 * difference, 1e-6);
        EXPECT_NEAR(stored->GetSetPoint(0)->GetLowerTolerance().GetCelsius(), -5.0 * difference, 1e-6);
        EXPECT_TRUE(run->IsFurnaceSurveyRun());
    }
}

// A set point or a tolerance still being typed when OK is pressed (the cell
// not left) is stored with the others.
TEST_F(SurveyPageTest, OkStoresTheSetPointCellStillBeingTyped)
{
    struct Case
    {
        int column;        // 1: the set point, 2: the upper tolerance, 3: the lower
        const char* typed;
        double setPoint, upper, lower;   // the second set point stored, Celsius
    };
    // Each case types into one column of the second row, so the other two must keep 600, +10 and
    // -10. The last case types 7 without a sign and expects -7, which shows that the sign rule
    // also holds for a cell that was never left.
    for (const Case& c : {Case{1, "650", 650.0, 10.0, -10.0}, Case{2, "12", 600.0, 12.0, -10.0},
                          Case{3, "7", 600.0, 10.0, -7.0}}) {
        SCOPED_TRACE(c.column);
        ShowSurvey({500.0, 600.0});
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            ASSERT_EQ(p.GetSetPointGrid()->GetRowCount(), 2u);
            grid_typing::TypeIntoCell(*p.GetSetPointGrid(), 2, static_cast<ROWCOL>(c.column), c.typed);
        }, true), IDOK);
        CFurnaceSurveyAnalysisParameters* stored = Recipe();
        ASSERT_EQ(stored->GetSetPointCount(), 2);
        EXPECT_NEAR(stored->GetSetPoint(1)->GetSetPointTemperature().GetCelsius(), c.setPoint, 1e-6);
        EXPECT_NEAR(stored->GetSetPoint(1)->GetUpperTolerance().GetCelsius(), c.upper, 1e-6);
        EXPECT_NEAR(stored->GetSetPoint(1)->GetLowerTolerance().GetCelsius(), c.lower, 1e-6);
        // The first set point must be untouched, which shows that the pending text went to the row
        // being edited and not to the first one.
        EXPECT_NEAR(stored->GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), 500.0, 1e-6);
    }
}

// A set point or a tolerance outside its column's range is refused on OK,
// in the user's unit; the recipe keeps what it had.
TEST_F(SurveyPageTest, SetPointCellsOutsideTheirRangesAreRefused)
{
    struct Case
    {
        int unit;   // the formatter's temperature unit (1: Fahrenheit)
        ROWCOL column;
        const char* typed;
        bool accepted;
    };
    // The cases sit on either side of the limits: 2000 passes and 2001 fails in Celsius, 3600
    // passes and 3601 fails in Fahrenheit. The Fahrenheit limits are not the Celsius ones
    // converted, as 2000 C would be 3632 F. For the lower tolerance the size counts and not the
    // sign: 351 and -351 are both refused.
    for (const Case& c : {Case{0, 1, "2000", true}, Case{0, 1, "2001", false}, Case{0, 1, "-201", false},
                          Case{1, 1, "3600", true}, Case{1, 1, "3601", false}, Case{0, 2, "350", true},
                          Case{0, 2, "351", false}, Case{1, 2, "600", true}, Case{1, 2, "601", false},
                          Case{0, 3, "-351", false}, Case{0, 3, "351", false}, Case{0, 3, "7", true}}) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.column << " " << c.typed);
        ShowSurvey({500.0});
        units.SetTemperatureUnit(c.unit);
        // Taken after ShowSurvey, which puts new parameters on show in each round, and before the
        // page runs, so that a difference can come only from the page.
        const Bytes before = RecipeBytes();
        settings_sheet_fixture::SMessageCounter messages;
        const INT_PTR result = RunPage<Page>([&](Page& p) {
            grid_typing::TypeIntoCell(*p.GetSetPointGrid(), 1, c.column, c.typed);
        }, true);
        // The body asks for OK in every case. A refused entry keeps OK from ending the sheet, so
        // the run comes back as IDCANCEL, with at least one message counted.
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.count > 0, !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(RecipeBytes(), before);
        }
    }
}

// The grids' headings come from the language pack (the set point and
// tolerance headings with the temperature unit), the program's own when the
// pack lacks them.
TEST_F(SurveyPageTest, TheGridHeadingsFollowThePack)
{
    struct Case {
        bool pack;
        const char* calculations;
        const char* setPoint;
        const char* tolerance;
    };
    for (const Case& c : {Case{true, "Berechnungen", "Sollwert [%1]", "Toleranz [%1]"},
                          Case{false, "Calculations", "Set point (%1)", "Tolerance (%1)"}}) {
        SCOPED_TRACE(c.pack);
        // The table is held by pointer so that it exists in the pack case alone and goes away at
        // the end of the round. It has to be in place before the survey is shown and the page
        // writes its headings.
        std::unique_ptr<CScopedStringTable> texts;
        if (c.pack)
            texts = std::make_unique<CScopedStringTable>(CStringTable::Texts{
                {24204, "Berechnungen"}, {33919, "Sollwert [%1]"}, {33921, "Toleranz [%1]"}});
        ShowSurvey({500.0});
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            // The expected heading is built with the formatter's own unit text put in for %1, so
            // the test holds whatever unit the fixture starts with. Row 0 of each grid holds its
            // headings.
            const CString unit(units.GetTemperatureUnitText().c_str());
            CString setPoint(c.setPoint), tolerance(c.tolerance);
            setPoint.Replace("%1", unit);
            tolerance.Replace("%1", unit);
            EXPECT_EQ(p.GetSetPointGrid()->GetValueRowCol(0, 1), setPoint);
            EXPECT_EQ(p.GetSetPointGrid()->GetValueRowCol(0, 2), tolerance);
            EXPECT_EQ(p.GetCalculationsGrid()->GetValueRowCol(0, 1), CString(c.calculations));
        }, false), IDCANCEL);
    }
}

TEST_F(SurveyPageTest, DeletingTheLastSetPointShowsThePlaceholderAgain)
{
    ShowSurvey({500.0});
    EXPECT_EQ(RunPage<Page>([&](Page& p) {
        EXPECT_FALSE(p.IsPlaceholderShown());
        // Deleting works on the grid's current cell, so the row has to be made current first.
        p.GetSetPointGrid()->SetCurrentCell(1, 1);
        p.OnDeleteSetPoint();
        EXPECT_TRUE(p.IsPlaceholderShown());
        EXPECT_FALSE(p.GetDlgItem(Page::IDC_DELETE_SET_POINT)->isEnabled());
    }, true), IDOK);
    // The placeholder is display only: OK with nothing else in the grid must store no set point,
    // rather than an empty one.
    EXPECT_EQ(Recipe()->GetSetPointCount(), 0);
}

TEST_F(SurveyPageTest, EntriesOutsideTheirRangesAreRefused)
{
    struct Row
    {
        int id;
        const char* text;
        bool accepted;
    };
    // The tests' formatter shows times in milliseconds.
    for (const Row& row : {Row{Page::IDC_SET_POINT_TIME, "4000", false}, Row{Page::IDC_SET_POINT_TIME, "18000001", false},
                           Row{Page::IDC_SET_POINT_TIME, "5000", true}, Row{Page::IDC_RESULTS_INTERVAL, "49", false},
                           Row{Page::IDC_RESULTS_INTERVAL, "36000001", false}}) {
        SCOPED_TRACE(row.text);
        ShowSurvey({500.0});
        const Bytes before = RecipeBytes();
        settings_sheet_fixture::SMessageCounter messages;
        const INT_PTR result = RunPage<Page>([&](Page& p) {
            // The interval field can be used only while results are restricted, so the box is
            // clicked first. Only then does the entry count as one a user could have made.
            if (row.id == Page::IDC_RESULTS_INTERVAL) {
                p.GetDlgItemAs<QAbstractButton>(Page::IDC_RESTRICT_RESULTS)->click();
                EXPECT_TRUE(p.GetDlgItem(Page::IDC_RESULTS_INTERVAL)->isEnabled());
            }
            Type(p, row.id, row.text);
        }, true);
        EXPECT_EQ(result, row.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.count > 0, !row.accepted);
        // One row alone is accepted, the 5000 one, which is why the expected time can be a
        // constant. For the others the whole recipe is compared, so a partly stored page would
        // show.
        if (row.accepted)
            EXPECT_EQ(Recipe()->GetMinimumSurveyTime().GetMilliseconds(), 5000);
        else
            EXPECT_EQ(RecipeBytes(), before);
    }
}

TEST_F(SurveyPageTest, TheResultsIntervalIsAWholeNumberOfSamples)
{
    struct Row
    {
        const char* text;
        double stored;
    };
    // The run is sampled every second.
    for (const Row& row : {Row{"2400", 2000.0}, Row{"2600", 3000.0}, Row{"500", 1000.0}}) {
        SCOPED_TRACE(row.text);
        ShowSurvey({500.0});
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            p.GetDlgItemAs<QAbstractButton>(Page::IDC_RESTRICT_RESULTS)->click();
            Type(p, Page::IDC_RESULTS_INTERVAL, row.text);
        }, true), IDOK);
        EXPECT_EQ(Options()->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kRestrictResultsDisplay), 1);
        EXPECT_DOUBLE_EQ(Options()->m_resultsSampleIntervalMs, row.stored);
    }
}

TEST_F(SurveyPageTest, CancelAndALockedProcessFileLeaveTheRecipe)
{
    // The two rounds end differently on purpose. The unlocked sheet is cancelled, so nothing may
    // be kept; the locked one is closed with OK, so the recipe must stay as it was while the
    // display options are stored.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        ShowSurvey({500.0});
        if (locked)
            Lock();
        // Taken after Lock, so that anything the locking itself changes is not counted as an edit
        // made by the page.
        const Bytes before = RecipeBytes();
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            EXPECT_EQ(p.IsEditable(), !locked);
            // isVisibleTo asks whether the note would show if the page did, so the answer does not
            // depend on the page being on screen.
            EXPECT_EQ(p.GetDlgItem(Page::IDC_READ_ONLY)->isVisibleTo(&p), locked);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_ADD_SET_POINT)->isEnabled(), !locked);
            Type(p, Page::IDC_SET_POINT_TIME, "600000");
            // Called directly, so it runs even in the locked round, where the button is disabled.
            // The handler and the storing must then leave the recipe alone by themselves.
            p.OnAddSetPoint();
            // The display options are the user's either way.
            p.GetDlgItemAs<QAbstractButton>(Page::IDC_SHOW_GRAPH_RANGE)->click();
            p.GetCalculationsGrid()->SetRowChecked(2, false);
        }, locked), locked ? IDOK : IDCANCEL);
        EXPECT_EQ(RecipeBytes(), before);
        // Both switches start at 1 and are turned off in the page. OK in the locked round stores 0
        // for each, Cancel in the other round leaves 1. Row 2 of the calculations grid is the one
        // behind the minimum switch.
        EXPECT_EQ(Options()->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowGraphRange), locked ? 0 : 1);
        EXPECT_EQ(Options()->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowMinimum), locked ? 0 : 1);
    }
}

TEST_F(SurveyPageTest, AutomaticLocationRulesTheOtherLocationBoxes)
{
    struct Row
    {
        bool automatic;
        int reportFlags;
        bool thirdEnabled;
        bool thirdChecked;
    };
    // With automatic location the third box is checked but cannot be changed. Without it, the
    // report flags decide: 0 leaves the box disabled and unchecked although the recipe says 1,
    // while 0x10 enables it and shows the recipe's 1.
    for (const Row& row : {Row{true, 0, false, true}, Row{false, 0, false, false}, Row{false, 0x10, true, true}}) {
        SCOPED_TRACE(row.reportFlags);
        ShowSurvey({500.0});
        // The fields are set on the recipe before the page opens, because the page takes its boxes
        // from them as it loads.
        Recipe()->m_nApproachBandMode = row.automatic ? 1 : 0;
        Recipe()->m_nShowApproachStart = 1;
        Recipe()->m_nReportFlags = row.reportFlags;
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            EXPECT_EQ(p.GetDlgItem(Page::IDC_LOCATION_BAND)->isEnabled(), row.automatic);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_SECOND_LOCATION)->isEnabled(), row.automatic);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_THIRD_LOCATION)->isEnabled(), row.thirdEnabled);
            EXPECT_EQ(p.GetDlgItemAs<QAbstractButton>(Page::IDC_THIRD_LOCATION)->isChecked(), row.thirdChecked);
        }, true), IDOK);
        // OK stores what the box shows, even a disabled one: in the second case the 1 set above
        // comes back as 0.
        EXPECT_EQ(Recipe()->m_nShowApproachStart, row.thirdChecked ? 1 : 0);
    }
}

TEST_F(SurveyPageTest, ProbeButtonsChooseTheTemperatureProbesThatTakePart)
{
    struct Row
    {
        int extraProbes;    // temperature probes added to the run's six
        int buttons;
        bool listShown;
    };
    // The run's six temperature probes get a button each and no list. With 14 more there are 20,
    // the bank stops at kProbeButtonRow buttons and the list is shown as well.
    for (const Row& row : {Row{0, 6, false}, Row{14, Page::kProbeButtonRow, true}}) {
        SCOPED_TRACE(row.extraProbes);
        auto* analysis = new CFurnaceSurveyAnalysis;
        analysis->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        // The run is changed in the callback given to Show, so the added probes and the flag are
        // there before the page is worked. ShowSurvey has no such callback, hence the separate
        // setup here.
        Show(analysis, new CFurnaceSurveyAnalysisParameters, {}, [&](CVekfile& r) {
            // The new traces are numbered from 8, after the seven probes the run already has, so
            // the last of 14 is number 21.
            for (int n = 0; n < row.extraProbes; ++n)
                r.AddProbeResult(result_grid_fixture::MakeTrace(8 + n, 240));
            // The second probe takes no part in surveys.
            r.GetProbeResult(1)->SetProbeFlags(r.GetProbeResult(1)->GetProbeFlags() | 1);
        });
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            CProbeButtonBank* bank = p.GetProbeBank();
            ASSERT_NE(bank, nullptr);
            // The humidity probe has no button.
            EXPECT_EQ(bank->GetButtonCount(), row.buttons);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_PROBE_LIST)->isVisibleTo(&p), row.listShown);
            EXPECT_EQ(bank->GetButton(1)->GetState(), CEnhancedButton::StateDisabled);
            EXPECT_EQ(bank->GetButton(0)->GetState(), CEnhancedButton::StateNormal);
            // A latched button means the probe is left out: the first probe is stored as 0 below,
            // while the third, not touched, stays at 1.
            bank->GetButton(0)->SetState(CEnhancedButton::StateLatched);
        }, true), IDOK);
        CFurnaceSurveyAnalysisParameters* stored = Recipe();
        EXPECT_EQ(stored->IsProbeSelected(0, 0), 0);
        EXPECT_EQ(stored->IsProbeSelected(0, 2), 1);
        // Every probe of the run has an entry, the humidity probe too.
        EXPECT_EQ(stored->GetRunProbeCount(0), 7 + row.extraProbes);
    }
}

TEST_F(SurveyPageTest, ParametersLoadIntoThePageAndSaveFromIt)
{
    ShowSurvey();
    int saves = 0;
    int savedSetPoints = -1;
    // Stands in for the view's handling of a parameters file and has to be set before the page
    // sends a request. An open of 0 is a save and anything else a load. The load fills the
    // parameters object passed in, and 1 reports success, 0 that nothing was done.
    view.PageHandlers().analysisParametersFile = [&](int code, SAnalysisParametersFileRequest* request) {
        EXPECT_EQ(code, kAnalysisParametersFileCode);
        auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(request->parameters);
        if (survey == nullptr)
            return 0;
        if (request->open == 0) {
            ++saves;
            savedSetPoints = survey->GetSetPointCount();
            return 1;
        }
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(750.0, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(5.0, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-5.0, kUnitCelsius));
        // The old set points are cleared first, so the count after a load is exactly one, whatever
        // the page handed over.
        survey->ClearSetPoints();
        survey->AddSetPoint(point);
        survey->SetMinimumSurveyTime(CMilliseconds(900000));
        return 1;
    };
    EXPECT_EQ(RunPage<Page>([&](Page& p) {
        // Nothing to save while the survey has no set point.
        EXPECT_FALSE(p.GetDlgItem(Page::IDC_SAVE_PARAMETERS)->isEnabled());
        ASSERT_EQ(p.OnLoadParameters(), 1);
        EXPECT_FALSE(p.IsPlaceholderShown());
        ASSERT_EQ(p.GetSetPointGrid()->GetRowCount(), 1u);
        EXPECT_DOUBLE_EQ(Cell(p, 1, 1), 750.0);
        EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(Page::IDC_SET_POINT_TIME)->text(), QStringLiteral("900000"));
        EXPECT_TRUE(p.GetDlgItem(Page::IDC_SAVE_PARAMETERS)->isEnabled());
        // The new row steps on from the loaded one, 750 to 850. The save that follows must see
        // both rows although OK has not been pressed, so the page has to pass its current entries
        // and not the recipe's.
        p.OnAddSetPoint();
        EXPECT_EQ(p.OnSaveParameters(), 1);
    }, true), IDOK);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedSetPoints, 2);
    ASSERT_EQ(Recipe()->GetSetPointCount(), 2);
    EXPECT_NEAR(Recipe()->GetSetPoint(1)->GetSetPointTemperature().GetCelsius(), 850.0, 1e-9);
    EXPECT_EQ(Recipe()->GetMinimumSurveyTime().GetMilliseconds(), 900000);
}

TEST_F(SurveyPageTest, RangeColoursArePickedFromThePaletteAndKeptOnlyOnOk)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ShowSurvey({500.0});
        // Read before the page opens, as the value the Cancel round must still find afterwards.
        const int before = Options()->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kCurrentRangeColour);
        RunPage<Page>([&](Page& p) {
            CColorButton* button = p.GetColourButton(Page::IDC_CURRENT_RANGE_COLOUR);
            CColorPopup* popup = p.GetColourPopup();
            ASSERT_NE(popup, nullptr);
            popup->OnButtonClicked(button);
            ASSERT_TRUE(popup->IsOpen());
            // A second click on the same button closes the picker.
            popup->OnButtonClicked(button);
            EXPECT_FALSE(popup->IsOpen());
            popup->OnButtonClicked(button);
            popup->GetDialog()->m_nSelectedIndex = 5;
            // The pick is made by setting the dialog's index and sending the message it is
            // registered under. SendMessage returns only once the message is handled, so the popup
            // and the button can be checked straight after.
            SendMessage(&p, RegisterWindowMessage(kSelectColorDlgSelectedMessage));
            EXPECT_FALSE(popup->IsOpen());
            EXPECT_EQ(button->m_colour, probeColours.GetPaletteColour(5));
            // A picker left open is closed with the sheet.
            popup->OnButtonClicked(p.GetColourButton(Page::IDC_GRAPH_RANGE_COLOUR));
        }, ok);
        // The button takes the new colour at once in both rounds, but the switch follows only on
        // OK; after Cancel it still holds the earlier value.
        EXPECT_EQ(Options()->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kCurrentRangeColour),
                  ok ? static_cast<int>(probeColours.GetPaletteColour(5)) : before);
    }
}

} // namespace survey_page_test

namespace survey_page_test {

// The settings' Cancel clicked while a tolerance is being typed in the
// set-point grid, beyond the widest tolerance (the cell not left): the sheet
// ends with Cancel, nothing is said and the recipe is as it was.
TEST_F(SurveyPageTest, CancelEndsTheSheetWhileAValueIsBeingTyped)
{
    ShowSurvey({500.0});
    const Bytes before = RecipeBytes();
    settings_sheet_fixture::SMessageCounter messages;
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    // Neither an end code of the sheet nor zero, so a value still at -1 after DoModal means that
    // the handler never ran.
    INT_PTR ended = -1;
    // Takes the place of the modal loop for as long as it is in scope, which lets the test click
    // the real Cancel button while the cell editor is still open.
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
        auto& running = dynamic_cast<CAnalysisPropertySheet&>(shown);
        Page* p = FindPage<Page>(running);
        EXPECT_NE(p, nullptr);
        if (p != nullptr)
            grid_typing::TypeIntoCell(*p->GetSetPointGrid(), 1, 2, "4000");
        running.GetCancelButton()->click();
        // The end code is noted before the fallback. If the click did not end the sheet, the code
        // is still 0 and the press below closes it; the check on the noted value then fails
        // instead of the test hanging.
        ended = running.GetEndCode();
        if (ended == 0)
            running.PressButton(PSBTN_CANCEL);
        return running.GetEndCode();
    });
    sheet->DoModal();
    EXPECT_EQ(ended, IDCANCEL);
    EXPECT_EQ(messages.count, 0) << messages.last.GetString();
    EXPECT_EQ(RecipeBytes(), before);
}

} // namespace survey_page_test
