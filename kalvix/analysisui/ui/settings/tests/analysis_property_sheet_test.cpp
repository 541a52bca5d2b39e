// The analysis settings sheet over a real run shown in an analysis view:
// which pages it builds, the help topic, the auto-cancel, the general and
// colour pages, and the maximum/minimum page's exchange, OK and Cancel on
// the recipe of the run's process file, locked by a password or not.
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_color.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_general.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_ramp_up.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_temperature_difference.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/conditional_alarm_dlg.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"

#include <QKeySequence>
#include <QShortcut>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace analysis_property_sheet_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;
using Page = CAnalysisPropertyPageMaximumMinimum;
using settings_sheet_fixture::Bytes;

// Adds max/min and slope set-ups to the shared sheet fixture, with shortcuts to the stored
// parameters and the page controls. A typical test shows an analysis, optionally locks the file,
// takes the recipe bytes, runs a sheet with scripted edits and then compares the recipe.
class AnalysisPropertySheetTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // One max/min analysis in a set shown on the view's first tab; every
    // sheet page shown.
    void ShowMaxMin(const SRunShape& shape = {}, int zoneType = 1)
    {
        // The analysis and its parameters are handed on to Show and not deleted here, so callers
        // reach them afterwards through Analysis() and Parameters().
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        auto* parameters = new CMaximumMinimumAnalysisParameters;
        parameters->GetZoneCalculation().SetCalculationType(zoneType);
        Show(analysis, parameters, shape);
    }
    // One slope analysis (second interval as given) shown the same way.
    void ShowSlope(int secondInterval)
    {
        auto* analysis = new CSlopeAnalysis;
        analysis->SetDisplayOptions(new CSlopeAnalysisDisplayOptions);
        auto* parameters = new CSlopeAnalysisParameters;
        // The negative period is set to 20000 ms even when the second interval is off, which lets
        // a test see whether OK leaves an unused value alone.
        parameters->SetSeparateNegativePeriod(secondInterval);
        parameters->SetNegativeSlopePeriod(CMilliseconds(20000));
        Show(analysis, parameters);
    }
    CSlopeAnalysisParameters* SlopeParameters() const
    {
        // Looked up in the run's recipe at each call, so it gives the stored parameters and not
        // the page's working copy. Each Show sets up the run again, so a pointer from before it
        // should not be kept.
        return dynamic_cast<CSlopeAnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(CSlopeAnalysisParameters::kTypeCode, 0));
    }
    // Formats the time with the fixture's units, so that the text typed into a page has the form a
    // user would see there.
    CString TimeText(std::int64_t ms) const { return CString(units.FormatTime(ms).c_str()); }
    CMaximumMinimumAnalysisParameters* Parameters() const
    {
        return dynamic_cast<CMaximumMinimumAnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, 0));
    }
    // Finds the page by its type, since its index depends on which pages the sheet built, and
    // makes it active before handing it out. A sheet without such a page gives null.
    static Page* MaxMinPage(CAnalysisPropertySheet& sheet)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* found = dynamic_cast<Page*>(sheet.GetPage(i))) {
                sheet.SetActivePage(i);
                return found;
            }
        return nullptr;
    }
    template <class T>
    static T* Item(Page* p, int id)
    {
        return p->GetDlgItemAs<T>(id);
    }
};

// --- the settings button of a results tab

TEST_F(AnalysisPropertySheetTest, TheSettingsButtonOpensTheSheetThroughTheRegisteredOpener)
{
    // Calculation type 0 is the per-zone one; the alarms start in the fixed list, so the first
    // press of the advanced button switches to the custom list.
    ShowMaxMin({}, 0);
    // The opener is static and outlives the test, which is why it is cleared again after the call;
    // left in place it would carry over into tests that run later in the same process.
    CAnalysisView::SetAnalysisSettingsOpener(OpenAnalysisPropertySheet);
    CString caption;
    // Stands in for the modal loop: when the sheet is run, this function gets it, plays the user
    // and returns the end code as the result. It stays in force until the handler leaves scope.
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
        auto& running = dynamic_cast<CAnalysisPropertySheet&>(shown);
        caption = kalvix::ui::GetControlText(&running);
        Page* p = MaxMinPage(running);
        // The first call switches to the custom list and the second adds one alarm. The count of 6
        // at the end therefore means five alarms were there before the addition.
        p->OnAdvancedAlarms();
        p->OnAddAlarm();
        running.PressButton(PSBTN_OK);
        return running.GetEndCode();
    });
    EXPECT_EQ(page->EditAnalysisSettings(), 1);
    CAnalysisView::SetAnalysisSettingsOpener({});
    EXPECT_FALSE(caption.IsEmpty());
    // Read from the recipe, so this shows that OK on a sheet opened through the button reaches the
    // stored parameters.
    EXPECT_EQ(Parameters()->m_bAlarmsPerZone, 1);
    EXPECT_EQ(Parameters()->GetAlarmParametersCount(), 6);
}

// --- which pages the sheet builds

TEST_F(AnalysisPropertySheetTest, PagesFollowTheSetKindAndTheOwnerPageHiddenFlags)
{
    ShowMaxMin();
    CResultsSet* set = page->GetResultsSet();
    {
        auto sheet = MakeSheet(set);
        ASSERT_EQ(sheet->BuildPages(), 1);
        // The order is general, then the analysis page, then colours, so the colour page is number
        // 2 in this sheet.
        ASSERT_EQ(sheet->GetPageCount(), 3);
        EXPECT_NE(dynamic_cast<CAnalysisPropertyPageGeneral*>(sheet->GetPage(0)), nullptr);
        EXPECT_NE(dynamic_cast<Page*>(sheet->GetPage(1)), nullptr);
        EXPECT_NE(dynamic_cast<CAnalysisPropertyPageColor*>(sheet->GetPage(2)), nullptr);
        EXPECT_EQ(sheet->GetAnalysisPageCount(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), 24051u);
        // A second build replaces the pages.
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetPageCount(), 3);
    }
    // Turning off flags 0 and 2 removes the general and colour pages and leaves the analysis page,
    // which moves up to index 0.
    page->SetSheetPageShown(0, 0);
    page->SetSheetPageShown(2, 0);
    {
        auto sheet = MakeSheet(set);
        ASSERT_EQ(sheet->BuildPages(), 1);
        ASSERT_EQ(sheet->GetPageCount(), 1);
        EXPECT_NE(dynamic_cast<Page*>(sheet->GetPage(0)), nullptr);
    }
    // Flag 2 is still off from the step before, yet the colour page is expected below: a combined
    // set has no analysis page, so colours is page 1 there, and flag 1 is on.
    page->SetSheetPageShown(0, 1);
    page->SetSheetPageShown(1, 1);
    {
        CResultsSet combined;
        combined.SetKind(1);
        combined.SetCategory(2);
        auto sheet = MakeSheet(&combined);
        ASSERT_EQ(sheet->BuildPages(), 1);
        ASSERT_EQ(sheet->GetPageCount(), 2);
        EXPECT_NE(dynamic_cast<CAnalysisPropertyPageGeneral*>(sheet->GetPage(0)), nullptr);
        EXPECT_NE(dynamic_cast<CAnalysisPropertyPageColor*>(sheet->GetPage(1)), nullptr);
        // With no analysis in the set there is no topic to choose, and the result is 0.
        EXPECT_EQ(sheet->GetHelpTopic(), 0u);
    }
    // Without an owner page nothing is built.
    CAnalysisPropertySheet orphan(IDS_ANALYSIS_SETTINGS_CAPTION, nullptr, 0, nullptr, 0);
    orphan.SetResultsSet(set);
    EXPECT_EQ(orphan.BuildPages(), 0);
}

TEST_F(AnalysisPropertySheetTest, HelpTopicsAndThePeakDifferenceModifiedFlag)
{
    ShowMaxMin();
    struct Row
    {
        short type;
        UINT topic;
    };
    constexpr short kSolarType = 28;
    // The three rows cover a topic that depends on the oven, a topic of the type's own and the
    // general topic for a type with none, here 99.
    for (const Row& row : {Row{kSolarType, 24141}, Row{CPeakDifferenceAnalysis::kType, 24055}, Row{99, 24058}}) {
        CResultsSet set;
        set.SetName("Set");
        // One class serves all rows, as SetType alone decides the topic. The object is deleted
        // right after AddAnalysis, so nothing here may use it once it has been added.
        CAnalysis* analysis = new CPeakDifferenceAnalysis;
        analysis->SetType(row.type);
        set.AddAnalysis(analysis);
        delete analysis;
        auto sheet = MakeSheet(&set);
        ASSERT_EQ(sheet->BuildPages(), 1);
        // A solar analysis without a run (so without an oven) takes the
        // topic of oven type 7.
        EXPECT_EQ(sheet->GetHelpTopic(), row.topic) << row.type;
        // Only the peak-difference sheet is run. OK without a single edit already marks it as
        // modified, unlike the max/min sheet, where a locked file or Cancel leaves the flag off.
        if (row.type == CPeakDifferenceAnalysis::kType) {
            EXPECT_EQ(Run(*sheet, {}, true), IDOK);
            EXPECT_TRUE(sheet->IsModified());
        }
    }
    auto sheet = MakeSheet(nullptr);
    // A sheet without a set falls back to the same general topic as an unknown type.
    EXPECT_EQ(sheet->GetHelpTopic(), 24058u);
}

TEST_F(AnalysisPropertySheetTest, ALiveRunSheetCancelsItselfAfterTwoMinutes)
{
    ShowMaxMin();
    const Bytes before = RecipeBytes();
    // The second argument makes it the sheet of a live run; the last line of the test passes 0 and
    // expects no timer at all.
    auto sheet = MakeSheet(page->GetResultsSet(), 1);
    ASSERT_EQ(sheet->BuildPages(), 1);
    ASSERT_NE(sheet->GetAutoCancelTimer(), nullptr);
    EXPECT_EQ(sheet->GetAutoCancelTimer()->GetInterval(), kAnalysisSheetAutoCancelMs);
    // The timer is already running after BuildPages, before the sheet is shown modally.
    EXPECT_TRUE(sheet->GetAutoCancelTimer()->IsRunning());
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
        auto& running = dynamic_cast<CAnalysisPropertySheet&>(shown);
        Page* p = MaxMinPage(running);
        Item<QLineEdit>(p, Page::IDC_TEMPERATURE)->setText("123");
        // Called directly in place of waiting for the timer. The temperature typed just before
        // must be dropped, as the unchanged recipe bytes show.
        running.OnAutoCancel();
        return running.GetEndCode();
    });
    EXPECT_EQ(sheet->DoModal(), IDCANCEL);
    // Closing the sheet must also stop the timer, or it could fire on a sheet that has already
    // ended.
    EXPECT_FALSE(sheet->GetAutoCancelTimer()->IsRunning());
    EXPECT_EQ(RecipeBytes(), before);
    EXPECT_EQ(MakeSheet(page->GetResultsSet(), 0)->GetAutoCancelTimer(), nullptr);
}

// --- general and colour pages

TEST_F(AnalysisPropertySheetTest, GeneralPageRenamesTheSetAndRefusesAnEmptyName)
{
    ShowMaxMin();
    CResultsSet* set = page->GetResultsSet();
    set->SetName("Oven A");
    // The counter is set back for each row. The handler answers each message box with OK, so the
    // sheet goes on without a user.
    int messages = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) {
        ++messages;
        return IDOK;
    });
    struct Row
    {
        const char* typed;
        const char* stored;
        int messages;
    };
    // The rows build on each other, as the set keeps its name between them. An empty name brings
    // one message and keeps "Oven A", though the sheet still ends with OK. A change of letter case
    // alone is stored as typed, and the third row enters the name the set already has, without a
    // message.
    for (const Row& row : {Row{"", "Oven A", 1}, Row{"oven a", "oven a", 0}, Row{"oven a", "oven a", 0}}) {
        messages = 0;
        auto sheet = MakeSheet(set);
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      s.SetActivePage(0);
                      s.GetGeneralPage()->GetDlgItemAs<QLineEdit>(IDC_ANALYSIS_SET_NAME)->setText(row.typed);
                  }, true),
                  IDOK);
        EXPECT_EQ(set->GetName(), CString(row.stored)) << row.typed;
        EXPECT_EQ(messages, row.messages) << row.typed;
    }
}

TEST_F(AnalysisPropertySheetTest, ColourPagePicksFromThePaletteAndStoresOnlyOnOk)
{
    ShowMaxMin();
    CAnalysisViewOptions* options = view.GetViewOptions();
    const COLORREF passBefore = options->GetPassColour();
    // Cancel has to come first: passBefore is read once before the loop, and the OK turn changes
    // the colour it is compared with.
    for (bool ok : {false, true}) {
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        const INT_PTR result = Run(*sheet, [&](CAnalysisPropertySheet& s) {
            CAnalysisPropertyPageColor* colours = s.GetColourPage();
            s.SetActivePage(colours);
            CColorButton* pass = colours->GetColourButton(IDC_PASS_COLOUR);
            colours->OpenPalette(pass);
            // A failed ASSERT leaves just the function it stands in, here the lambda, and the
            // sheet run goes on. GoogleTest also requires that function to return void.
            ASSERT_NE(colours->GetPalettePopup(), nullptr);
            // A second click on the same button closes the palette.
            colours->OpenPalette(pass);
            EXPECT_EQ(colours->GetPalettePopup(), nullptr);
            colours->OpenPalette(pass);
            // Chooses palette entry 3 by setting the index the popup would have set, then reports
            // the choice. That closes the palette and colours the button, but the view options are
            // untouched until StoreColours.
            colours->GetPalettePopup()->m_nSelectedIndex = 3;
            colours->OnColourSelected();
            EXPECT_EQ(colours->GetPalettePopup(), nullptr);
            EXPECT_EQ(pass->m_colour, probeColours.GetPaletteColour(3));
        }, ok);
        // Storing is a separate call made by whoever ran the sheet, and it is made just for an OK
        // result.
        if (result == IDOK)
            sheet->StoreColours();
        EXPECT_EQ(options->GetPassColour(), ok ? probeColours.GetPaletteColour(3) : passBefore) << ok;
    }
}

// Colours the view does not let the user edit: the buttons are disabled
// but show the view's colours, and OK writes those back unchanged.
TEST_F(AnalysisPropertySheetTest, ColoursNotEditableShowButDoNotChange)
{
    ShowMaxMin();
    CAnalysisViewOptions* options = view.GetViewOptions();
    options->m_bColoursEditable = 0;
    // Entry 2 of the result colours is the one the warning getter returns, as checked at the end.
    // A value of its own makes a mix-up with the pass or fail colour show.
    options->m_resultColours[2] = RGB(10, 20, 30);
    const COLORREF pass = options->GetPassColour(), fail = options->GetFailColour();
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                  CAnalysisPropertyPageColor* colours = s.GetColourPage();
                  s.SetActivePage(colours);
                  const std::pair<UINT, COLORREF> shown[] = {
                      {IDC_PASS_COLOUR, pass}, {IDC_WARNING_COLOUR, RGB(10, 20, 30)}, {IDC_FAIL_COLOUR, fail}};
                  for (const auto& [id, colour] : shown) {
                      EXPECT_FALSE(colours->GetColourButton(id)->isEnabled()) << id;
                      EXPECT_EQ(colours->GetColourButton(id)->m_colour, colour) << id;
                  }
              }, true),
              IDOK);
    // Storing is called on purpose with the editing switched off: each disabled button still holds
    // its colour, so the round trip must give back the same three values.
    sheet->StoreColours();
    EXPECT_EQ(options->GetPassColour(), pass);
    EXPECT_EQ(options->GetWarningColour(), RGB(10, 20, 30));
    EXPECT_EQ(options->GetFailColour(), fail);
}

// F1 on the colour page opens that page's own help; elsewhere, and on the
// Help button, the sheet's topic for the analysis.
TEST_F(AnalysisPropertySheetTest, HelpKeyOnTheColourPageOpensItsOwnTopic)
{
    ShowMaxMin();
    CFakeAppServices services;
    // Its address serves as a non-null help handle. Nothing may read through the pointer, since
    // there is no help object behind it.
    static char handle = 0;   // the view's help object, opaque to the sheet
    CAnalysisPropertySheet sheet(IDS_ANALYSIS_SETTINGS_CAPTION, page, 0, reinterpret_cast<CHelpUtility*>(&handle), 0);
    sheet.SetResultsSet(page->GetResultsSet());
    ASSERT_EQ(sheet.BuildPages(), 1);
    Run(sheet, [](CAnalysisPropertySheet& s) {
        // Emits the shortcut's own signal in place of a key event, so the result does not depend
        // on which window has the focus.
        auto pressF1 = [&s] {
            for (QShortcut* key : s.findChildren<QShortcut*>())
                if (key->key() == QKeySequence(QKeySequence::HelpContents))
                    emit key->activated();
        };
        pressF1();
        s.SetActivePage(s.GetColourPage());
        pressF1();
        // The colour page is still active here, so this tells the Help button apart from F1: the
        // key gives the page's topic and the button the sheet's, 24051.
        s.OnHelp();
    }, false);
    // One entry per request, in order: F1 on the first page, F1 on the colour page, then the Help
    // button.
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{24051, IDD_ANALYSIS_COLOUR_PAGE, 24051}));
}

// --- the maximum/minimum page

TEST_F(AnalysisPropertySheetTest, MaxMinOkWritesTheWorkingCopyBackAndCancelChangesNothing)
{
    struct Row
    {
        bool locked;
        bool ok;
        bool parametersChange;
    };
    // Of the four combinations of lock and answer, only an unlocked file with OK may change the
    // parameters.
    for (const Row& row : {Row{false, false, false}, Row{false, true, true}, Row{true, true, false},
                           Row{true, false, false}}) {
        ShowMaxMin({}, 0);
        if (row.locked)
            Lock();
        auto* options = dynamic_cast<CMaximumMinimumAnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
        ASSERT_NE(options, nullptr);
        // The mean column starts shown, so that the single click further down hides it and the
        // stored switch tells OK from Cancel.
        options->SetShowMean(1);
        // Taken after the lock, so that locking itself cannot count as a change of the recipe.
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        Run(*sheet, [&](CAnalysisPropertySheet& s) {
            Page* p = MaxMinPage(s);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->IsEditable(), !row.locked);
            EXPECT_EQ(Item<QWidget>(p, Page::IDC_READ_ONLY)->isHidden(), !row.locked);
            EXPECT_EQ(Item<QWidget>(p, Page::IDC_TEMPERATURE)->isEnabled(), !row.locked);
            EXPECT_EQ(Item<QWidget>(p, Page::IDC_EACH_ZONE)->isEnabled(), !row.locked);
            EXPECT_EQ(Item<QWidget>(p, Page::IDC_ADVANCED_ALARMS)->isEnabled(), !row.locked);
            // The calculation switched to the whole run, a new reference,
            // the mean column hidden and custom alarms with a new alarm.
            Item<QRadioButton>(p, Page::IDC_WHOLE_RUN)->click();
            // On a locked page, click() does nothing to a disabled radio button, but setText still
            // changes a disabled edit and the two alarm calls bypass their buttons. The locked
            // rows thus also show that OK does not write such values back.
            Item<QLineEdit>(p, Page::IDC_TEMPERATURE)->setText("150");
            Item<QCheckBox>(p, Page::IDC_SHOW_MEAN)->click();
            p->OnAdvancedAlarms();
            p->OnAddAlarm();
        }, row.ok);
        // Compares the whole recipe as bytes, which also catches a change in a field that no line
        // below looks at.
        EXPECT_EQ(RecipeBytes() != before, row.parametersChange) << row.locked << row.ok;
        // Display options follow OK, locked or not.
        EXPECT_EQ(options->GetShowMean(), row.ok ? 0 : 1) << row.locked << row.ok;
        if (row.parametersChange) {
            EXPECT_DOUBLE_EQ(Parameters()->m_dNominal, 150.0);
            // Went from 0, the per-zone calculation set up at the start, to 1, the whole run.
            EXPECT_EQ(Parameters()->GetZoneCalculation().GetCalculationType(), 1);
            EXPECT_EQ(Parameters()->m_bAlarmsPerZone, 1);
            EXPECT_EQ(Parameters()->GetAlarmParametersCount(), 6);
            EXPECT_TRUE(sheet->IsModified());
        } else {
            EXPECT_FALSE(sheet->IsModified());
        }
    }
}

TEST_F(AnalysisPropertySheetTest, MaxMinLockedFileKeepsItsZoneCalculationWithoutHeatedZones)
{
    // Without heated zones only the whole run is offered; a locked recipe
    // keeps its per-zone calculation all the same.
    SRunShape shape;
    // With no heated zone the per-zone choice has nothing to work on, so the page shows the whole
    // run although the recipe says type 0.
    shape.heatedZones = 0;
    ShowMaxMin(shape, 0);
    Lock();
    const Bytes before = RecipeBytes();
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                  Page* p = MaxMinPage(s);
                  EXPECT_TRUE(Item<QRadioButton>(p, Page::IDC_WHOLE_RUN)->isChecked());
                  EXPECT_FALSE(Item<QWidget>(p, Page::IDC_EACH_ZONE)->isEnabled());
              }, true),
              IDOK);
    EXPECT_EQ(RecipeBytes(), before);
    EXPECT_EQ(Parameters()->GetZoneCalculation().GetCalculationType(), 0);
    // Unlocked, the same OK stores the whole run.
    run->GetProcessFile()->SetUnlocked(1);
    auto again = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(again->BuildPages(), 1);
    EXPECT_EQ(Run(*again, [](CAnalysisPropertySheet& s) { EXPECT_TRUE(MaxMinPage(s)->IsEditable()); }, true), IDOK);
    // No control was touched this time: the whole run that the page showed is what OK writes,
    // turning type 0 into 1.
    EXPECT_EQ(Parameters()->GetZoneCalculation().GetCalculationType(), 1);
}

TEST_F(AnalysisPropertySheetTest, MaxMinZoneRangesAndResultBoxes)
{
    struct Row
    {
        int multiRange;
        const char* text;
        std::vector<std::pair<int, int>> stored;
    };
    // Zones are typed counting from 1 and stored counting from 0, so "2-4" becomes 1 to 3 and "1"
    // becomes 0 to 0. Ranges keep the order typed. Without the alarms-by-zone option just the
    // first range is kept, and "2-4,1" then gives one range and no refusal.
    for (const Row& row : {Row{0, "2-4", {{1, 3}}}, Row{1, "2-4,1", {{1, 3}, {0, 0}}}, Row{0, "2-4,1", {{1, 3}}}}) {
        ShowMaxMin({}, 1);
        // Set before the sheet is made, so that its page sees whether several ranges are allowed.
        view.GetViewOptions()->m_bEnableAlarmsByZone = row.multiRange;
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      Page* p = MaxMinPage(s);
                      Item<QRadioButton>(p, Page::IDC_ZONE_RANGES)->click();
                      EXPECT_TRUE(Item<QWidget>(p, Page::IDC_ZONE_RANGE_EDIT)->isEnabled());
                      Item<QLineEdit>(p, Page::IDC_ZONE_RANGE_EDIT)->setText(row.text);
                  }, true),
                  IDOK)
            << row.text;
        const CZoneCalculation& zones = Parameters()->GetZoneCalculation();
        // Type 2 stands for zone ranges, next to 0 for each zone and 1 for the whole run.
        EXPECT_EQ(zones.GetCalculationType(), 2);
        ASSERT_EQ(zones.GetRangeCount(), static_cast<int>(row.stored.size())) << row.text << row.multiRange;
        for (int i = 0; i < zones.GetRangeCount(); ++i) {
            int first = 0, last = 0;
            zones.GetRange(first, last, i);
            EXPECT_EQ(std::make_pair(first, last), row.stored[static_cast<size_t>(i)]) << row.text;
        }
    }
    // The last checked result box stays checked; "show all" checks them all.
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    Run(*sheet, [&](CAnalysisPropertySheet& s) {
        Page* p = MaxMinPage(s);
        // The order matters: the boxes are cleared from first to last, so the one that refuses is
        // the last entry, and the check for the delta T box relies on it standing there.
        const int ids[] = {Page::IDC_SHOW_MAXIMUM, Page::IDC_SHOW_TIME_MAXIMUM, Page::IDC_SHOW_MINIMUM,
                           Page::IDC_SHOW_TIME_MINIMUM, Page::IDC_SHOW_DEVIATION, Page::IDC_SHOW_STANDARD_DEVIATION,
                           Page::IDC_SHOW_MEAN, Page::IDC_SHOW_DELTA_T};
        for (int id : ids)
            if (Item<QCheckBox>(p, id)->isChecked())
                Item<QCheckBox>(p, id)->click();
        int checked = 0;
        // Counted again over all eight boxes after the clicks, as a refused click puts its box
        // back to checked.
        for (int id : ids)
            checked += Item<QCheckBox>(p, id)->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(Item<QCheckBox>(p, Page::IDC_SHOW_DELTA_T)->isChecked());
        p->OnCheckAll();
        for (int id : ids)
            EXPECT_TRUE(Item<QCheckBox>(p, id)->isChecked());
    }, false);
}

TEST_F(AnalysisPropertySheetTest, MaxMinRefusesAZoneOutsideTheOvenAndATemperatureOutsideTheLimits)
{
    ShowMaxMin({}, 1);
    int messages = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) {
        ++messages;
        return IDOK;
    });
    const Bytes before = RecipeBytes();
    // One bad value per turn, each in a new sheet, so that the single message can be put down to
    // that field.
    for (const char* field : {"zone", "temperature"}) {
        messages = 0;
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        // The refusal has to be seen from inside the loop. An end code of 0 after OK means the
        // sheet is still open, so Cancel is pressed to let DoModal return.
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            auto& running = dynamic_cast<CAnalysisPropertySheet&>(shown);
            Page* p = MaxMinPage(running);
            if (CString(field) == "zone") {
                Item<QRadioButton>(p, Page::IDC_ZONE_RANGES)->click();
                // The default run accepts the range "2-4" elsewhere in these tests and refuses 5
                // here, which puts the last zone at 4.
                Item<QLineEdit>(p, Page::IDC_ZONE_RANGE_EDIT)->setText("5");
            } else {
                Item<QLineEdit>(p, Page::IDC_TEMPERATURE)->setText("100000");
            }
            running.PressButton(PSBTN_OK);
            EXPECT_EQ(running.GetEndCode(), 0) << field;
            running.PressButton(PSBTN_CANCEL);
            return running.GetEndCode();
        });
        EXPECT_EQ(sheet->DoModal(), IDCANCEL);
        EXPECT_EQ(messages, 1) << field;
    }
    EXPECT_EQ(RecipeBytes(), before);
}

// --- the slope page

// Each alarm of a parameter set as its type and its on/off state.
std::vector<std::pair<int, int>> AlarmTypesAndStates(const CAnalysisParameters* parameters)
{
    std::vector<std::pair<int, int>> alarms;
    for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i)
        alarms.emplace_back(parameters->GetAlarmParameters(i)->GetAlarmType(),
                            parameters->GetAlarmParameters(i)->GetEnabled());
    return alarms;
}

// The six fixed alarms: the types are the powers of two from 1 to 32, and the 0 beside each means
// switched off.
const std::vector<std::pair<int, int>> kSlopeDefaults{{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {32, 0}};

TEST_F(AnalysisPropertySheetTest, SlopeIntervalEntries)
{
    struct Row
    {
        std::int64_t typed;
        bool accepted;
    };
    // Values on both sides of each limit: 49 ms is refused and 50 ms accepted, 604800000 ms is
    // exactly seven days (7 x 24 x 3600 x 1000) and accepted, and one second more is refused.
    for (const Row& row : {Row{49, false}, Row{50, true}, Row{604800000, true}, Row{604801000, false}}) {
        ShowSlope(0);
        int messages = 0;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) {
            ++messages;
            return IDOK;
        });
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            auto& running = dynamic_cast<CAnalysisPropertySheet&>(shown);
            auto* slope = dynamic_cast<CAnalysisPropertyPageSlope*>(running.GetAnalysisPage(0));
            running.SetActivePage(slope);
            slope->GetDlgItemAs<QLineEdit>(CAnalysisPropertyPageSlope::IDC_FIRST_INTERVAL)
                ->setText(QString::fromLatin1(TimeText(row.typed).GetString()));
            running.PressButton(PSBTN_OK);
            // A refused interval leaves the end code at 0 with the sheet open. Cancel is then
            // needed to end the loop; an accepted one has already closed it.
            if (running.GetEndCode() == 0)
                running.PressButton(PSBTN_CANCEL);
            return running.GetEndCode();
        });
        EXPECT_EQ(sheet->DoModal(), row.accepted ? IDOK : IDCANCEL) << row.typed;
        EXPECT_EQ(messages, row.accepted ? 0 : 1) << row.typed;
        // The accepted value has to survive the way through text and back to the millisecond, even
        // the shortest one of 50 ms.
        if (row.accepted)
            EXPECT_EQ(SlopeParameters()->GetSlopePeriod().GetMilliseconds(), row.typed);
        else
            EXPECT_EQ(RecipeBytes(), before) << row.typed;
    }
}

TEST_F(AnalysisPropertySheetTest, SlopePageColumnsSecondIntervalAndAlarmModes)
{
    for (int second : {0, 1}) {
        ShowSlope(second);
        // Starts the page in its custom alarm list, written straight into the stored parameters
        // before the sheet takes its copy of them.
        SlopeParameters()->SetPerZoneAlarms(1);
        int messages = 0;
        // Counts just the last-column message by its text, so another box would not be mistaken
        // for it.
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            messages += kalvix::ui::LoadKitString(IDS_LAST_RESULT_COLUMN) == CString(request.text) ? 1 : 0;
            return IDOK;
        });
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), 24054u);
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      auto* slope = dynamic_cast<CAnalysisPropertyPageSlope*>(s.GetAnalysisPage(0));
                      ASSERT_NE(slope, nullptr);
                      s.SetActivePage(slope);
                      EXPECT_EQ(slope->GetDlgItem(CAnalysisPropertyPageSlope::IDC_SECOND_INTERVAL)->isHidden(),
                                second == 0);
                      // Clearing every column leaves the last one, with the message.
                      for (int id = CAnalysisPropertyPageSlope::IDC_SHOW_POSITIVE;
                           id <= CAnalysisPropertyPageSlope::IDC_SHOW_MEAN; ++id)
                          if (slope->GetDlgItemAs<QCheckBox>(id)->isChecked())
                              slope->GetDlgItemAs<QCheckBox>(id)->click();
                      EXPECT_EQ(messages, 1);
                      EXPECT_TRUE(slope->GetDlgItemAs<QCheckBox>(CAnalysisPropertyPageSlope::IDC_SHOW_MEAN)->isChecked());
                      // Leaving the custom alarm list gives the six default alarms, all off.
                      slope->OnAddAlarm();
                      slope->OnAdvancedAlarms();
                      EXPECT_EQ(AlarmTypesAndStates(slope->GetWorkingCopy()), kSlopeDefaults);
                      if (second)
                          slope->GetDlgItemAs<QLineEdit>(CAnalysisPropertyPageSlope::IDC_SECOND_INTERVAL)
                              ->setText(QString::fromLatin1(TimeText(30000).GetString()));
                  }, true),
                  IDOK);
        // Without the second interval its value stays as it was.
        EXPECT_EQ(SlopeParameters()->GetNegativeSlopePeriod().GetMilliseconds(), second ? 30000 : 20000);
        // Was 1 when the sheet opened; leaving the custom list on the page and pressing OK turned
        // it off in the recipe.
        EXPECT_EQ(SlopeParameters()->GetPerZoneAlarms(), 0);
        EXPECT_EQ(AlarmTypesAndStates(SlopeParameters()), kSlopeDefaults);
        auto* options = Analysis()->GetDisplayOptions();
        EXPECT_EQ(options->GetSwitch(CSlopeAnalysisDisplayOptions::kShowPositiveSlope), 0);
        EXPECT_EQ(options->GetSwitch(CSlopeAnalysisDisplayOptions::kShowMeanSlope), 1);
    }
}

// --- the ramp-up page

TEST_F(AnalysisPropertySheetTest, RampUpOkWritesRateAlarmsFirstAndALockedFileOnlyItsDisplay)
{
    using RampPage = CAnalysisPropertyPageRampUp;
    // Both turns make the same edits, so the difference in the outcome comes from the lock alone.
    for (bool locked : {false, true}) {
        auto* analysis = new CRampUpAnalysis;
        analysis->SetDisplayOptions(new CRampUpAnalysisDisplayOptions);
        Build({}, analysis, new CRampUpAnalysisParameters);
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        page->GetResultsSet()->SetName("Set");
        // 26 is the type code of the ramp-up parameters. Taken here, before the sheet runs, the
        // pointer is used again after OK, so OK must write into this object and not replace it.
        auto* target = dynamic_cast<CRampUpAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(26, 0));
        ASSERT_NE(target, nullptr);
        // A new set has one alarm and no time period; the alarm counts after OK build on this.
        ASSERT_EQ(target->GetAlarmParametersCount(), 1);
        EXPECT_EQ(target->GetTimePeriodCount(), 0);
        if (locked)
            Lock();
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), 24137u);
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      auto* ramp = dynamic_cast<RampPage*>(s.GetAnalysisPage(0));
                      ASSERT_NE(ramp, nullptr);
                      s.SetActivePage(ramp);
                      EXPECT_EQ(ramp->GetDlgItem(RampPage::IDC_READ_ONLY)->isHidden(), !locked);
                      EXPECT_EQ(ramp->GetDlgItem(RampPage::IDC_START_TEMPERATURE)->isEnabled(), !locked);
                      EXPECT_EQ(ramp->GetDlgItem(RampPage::IDC_ADD_PERIOD)->isEnabled(), !locked);
                      // A new analysis: the rate grid shows its placeholder.
                      EXPECT_TRUE(ramp->GetRateGrid()->IsPlaceholderShown());
                      EXPECT_FALSE(ramp->GetDlgItem(RampPage::IDC_DELETE_PERIOD)->isEnabled());
                      // Called directly and not through the button, so the periods are requested
                      // on the locked page too, where the recipe must still come out unchanged.
                      ramp->OnAddPeriod();
                      ramp->OnAddPeriod();
                      // The only checked result group stays checked.
                      auto* rates = ramp->GetDlgItemAs<QCheckBox>(RampPage::IDC_SHOW_RAMP_RATE);
                      // Nominal cure is cleared first to leave the ramp rate as the last group.
                      // The click that follows would hide all results and is refused.
                      ramp->GetDlgItemAs<QCheckBox>(RampPage::IDC_SHOW_NOMINAL_CURE)->click();
                      rates->click();
                      EXPECT_TRUE(rates->isChecked());
                      ramp->GetDlgItemAs<QLineEdit>(RampPage::IDC_START_TEMPERATURE)->setText("60");
                  }, true),
                  IDOK);
        auto* options = Analysis()->GetDisplayOptions();
        // Checked before the locked turn is left, because display choices are stored for a locked
        // file as well.
        EXPECT_EQ(options->GetSwitch(CRampUpAnalysisDisplayOptions::kShowNominalCure), 0);
        EXPECT_EQ(options->GetSwitch(CRampUpAnalysisDisplayOptions::kShowRampRate), 1);
        if (locked) {
            EXPECT_EQ(RecipeBytes(), before);
            continue;
        }
        EXPECT_DOUBLE_EQ(target->GetRampStartTemperature().GetCelsius(), 60.0);
        ASSERT_EQ(target->GetTimePeriodCount(), 2);
        // Two added periods bring one rate alarm each, with level index 0 and 1. They go in front
        // of the alarm that was there before, of type 2, which gives 1 + 2 = 3 and moves it to
        // place 2.
        ASSERT_EQ(target->GetAlarmParametersCount(), 3);
        EXPECT_EQ(target->GetAlarmParameters(0)->GetAlarmType(), 1);
        EXPECT_EQ(target->GetAlarmParameters(0)->GetLevelIndex(), 0);
        EXPECT_EQ(target->GetAlarmParameters(1)->GetAlarmType(), 1);
        EXPECT_EQ(target->GetAlarmParameters(1)->GetLevelIndex(), 1);
        EXPECT_EQ(target->GetAlarmParameters(2)->GetAlarmType(), 2);
    }
}

// --- the temperature-difference page

TEST_F(AnalysisPropertySheetTest, TemperatureDifferenceProbesOfTheRunAndTheRetiredAlarm)
{
    using DifferencePage = CAnalysisPropertyPageTemperatureDifference;
    for (bool locked : {false, true}) {
        auto* analysis = new CTemperatureDifferenceAnalysis;
        auto* parameters = new CTemperatureDifferenceAnalysisParameters;
        // An alarm of type 2 with a limit of 5.0 is put in by hand, so that there is something for
        // OK to drop.
        parameters->AddAlarmParameters(new CAlarmParametersDouble(2, 5.0, 0, -1, 0));
        Build({}, analysis, parameters);
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        page->GetResultsSet()->SetName("Set");
        auto* target = dynamic_cast<CTemperatureDifferenceAnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(25, 0));
        ASSERT_NE(target, nullptr);
        if (locked)
            Lock();
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), 24132u);
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      auto* difference = dynamic_cast<DifferencePage*>(s.GetAnalysisPage(0));
                      ASSERT_NE(difference, nullptr);
                      s.SetActivePage(difference);
                      CProbeColourComboBox* second = difference->GetProbeCombo(1);
                      // The run's temperature probes, no humidity probe.
                      EXPECT_EQ(second->count(), 6);
                      EXPECT_EQ(second->isEnabled(), !locked);
                      EXPECT_EQ(difference->GetDlgItem(DifferencePage::IDC_READ_ONLY)->isHidden(), !locked);
                      // Picks the third entry, which must be stored as probe 2, with run -1 beside
                      // it.
                      second->setCurrentIndex(2);
                  }, true),
                  IDOK);
        // On the locked file nothing may change, so the alarm of type 2 stays there; its removal
        // is part of what OK writes.
        if (locked) {
            EXPECT_EQ(RecipeBytes(), before);
            continue;
        }
        EXPECT_EQ(target->GetProbeB(), 2);
        EXPECT_EQ(target->GetRunB(), -1);
        // Looks at each remaining alarm and not at their number, so it also holds if none is left.
        for (int i = 0; i < target->GetAlarmParametersCount(); ++i)
            EXPECT_NE(target->GetAlarmParameters(i)->GetAlarmType(), 2);
    }
}

// --- time at level
// With conditional alarms offered and used, a custom-list alarm's
// conditional box greys its time, and its conditions button opens the
// conditions dialog with the page's levels; OK keeps the conditions.
TEST_F(AnalysisPropertySheetTest, TimeAtConditionalAlarmsAreEditedFromTheGrid)
{
    using TimeAtPage = CAnalysisPropertyPageTimeAtMeasurement;
    view.GetViewOptions()->m_bEnableConditionalAlarms = 1;
    auto* analysis = new CTimeAtMeasurementAnalysis;
    analysis->SetDisplayOptions(new CTimeAtMeasurementAnalysisDisplayOptions);
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    // Two levels, 100 and 150, which with the empty choice make the three entries looked for in
    // the conditions dialog.
    parameters->AddLevel(100.0, 1, -1);
    parameters->AddLevel(150.0, 1, -1);
    parameters->SetAlarmsPerLevel(1);
    parameters->SetSecondValueAlarms(1);
    // Clears the alarms the new parameters begin with, so that the one added next is alone and
    // sits in grid row 1.
    parameters->DeleteAlarmParameters();
    parameters->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000), 1));
    Build({}, analysis, parameters);
    page = view.GetPage(0);
    ASSERT_NE(page, nullptr);
    auto* target = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
        run->GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
    ASSERT_NE(target, nullptr);
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    int shown = 0;
    EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                  auto* p = dynamic_cast<TimeAtPage*>(s.GetAnalysisPage(0));
                  ASSERT_NE(p, nullptr);
                  s.SetActivePage(p);
                  CTimeAtAlarmGrid* grid = p->GetAlarmGrid();
                  ASSERT_NE(grid, nullptr);
                  ASSERT_TRUE(grid->m_bCustomAlarms);
                  EXPECT_TRUE(grid->IsCellEnabled(1, grid->m_nTimeCol));
                  // Setting the check changes the cell alone; the click notice after it is what
                  // makes the grid react and grey the time.
                  grid->SetCheck(1, grid->m_nConditionalCol, 1);
                  grid->OnClickedButtonRowCol(1, grid->m_nConditionalCol);
                  EXPECT_FALSE(grid->IsCellEnabled(1, grid->m_nTimeCol));
                  // A second handler inside the sheet's own one, because the conditions dialog
                  // runs while the sheet is still open. It has to live until the button click
                  // below, and it cancels a dialog of another kind.
                  kalvix::ui::CScopedModalLoopHandler conditions([&](QDialog& dialog) {
                      auto* edited = dynamic_cast<CConditionalAlarmDlg*>(&dialog);
                      if (edited == nullptr)
                          return static_cast<int>(IDCANCEL);
                      ++shown;
                      // Has to come before the controls are used, so that the level lists are
                      // filled when they are counted.
                      edited->EnsureInitialised();
                      // No level, then the page's two levels.
                      EXPECT_EQ(edited->GetDlgItemAs<QComboBox>(CConditionalAlarmDlg::kLevel1)->count(), 3);
                      edited->GetDlgItemAs<QLineEdit>(CConditionalAlarmDlg::kTemperature1)->setText("120");
                      edited->OnOK();
                      return edited->GetEndCode();
                  });
                  const int col = grid->m_nConditionsButtonCol;
                  // Clicks the middle of the conditions cell; the dialog opens and closes inside
                  // this call.
                  grid->OnLButtonClickedRowCol(1, col, 0, grid->CalcRectFromRowCol(1, col).CenterPoint());
              }, true),
              IDOK);
    // Proves the dialog really came up once. Without it, a click that opened nothing would skip
    // the checks in the handler.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(target->GetAlarmParametersCount(), 1);
    const CAlarmParameters* alarm = target->GetAlarmParameters(0);
    EXPECT_EQ(alarm->GetConditional(), 1);
    ASSERT_NE(alarm->GetConditionalParameters(), nullptr);
    // Both temperatures of the condition are stored, though just the first was typed over.
    EXPECT_EQ(alarm->GetConditionalParameters()->GetTemperatureCount(), 2);
}

TEST_F(AnalysisPropertySheetTest, TimeAtLevelsAlarmModesAndTheLockedRecipe)
{
    using TimeAtPage = CAnalysisPropertyPageTimeAtMeasurement;
    struct Row
    {
        int levels;
        bool locked;
        bool ok;
        bool advanced;
    };
    // The rows cover OK in the fixed list, OK after switching to the custom list, Cancel, a locked
    // file with OK, and an analysis without levels.
    for (const Row& row : {Row{2, false, true, false}, Row{2, false, true, true}, Row{2, false, false, true},
                           Row{2, true, true, true}, Row{0, false, true, false}}) {
        auto* analysis = new CTimeAtMeasurementAnalysis;
        analysis->SetDisplayOptions(new CTimeAtMeasurementAnalysisDisplayOptions);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        // Levels are 50 apart from 100, so two of them are 100 and 150; the second, index 1, is
        // the selected one.
        for (int i = 0; i < row.levels; ++i)
            parameters->AddLevel(100.0 + 50.0 * i, 1, -1);
        parameters->SetSelectedLevel(row.levels > 0 ? 1 : 0);
        parameters->GetZoneCalculation().SetCalculationType(0);
        Build({}, analysis, parameters);
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        page->GetResultsSet()->SetName("Set");
        auto* target = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
        ASSERT_NE(target, nullptr);
        if (row.locked)
            Lock();
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), 24052u);
        Run(*sheet, [&](CAnalysisPropertySheet& s) {
            auto* p = dynamic_cast<TimeAtPage*>(s.GetAnalysisPage(0));
            ASSERT_NE(p, nullptr);
            s.SetActivePage(p);
            auto* combo = p->GetDlgItemAs<QComboBox>(TimeAtPage::IDC_ALARM_LEVEL);
            EXPECT_EQ(p->GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden(), !row.locked);
            EXPECT_EQ(p->GetDlgItem(TimeAtPage::IDC_ADD_THRESHOLD)->isEnabled(), !row.locked);
            if (row.levels == 0) {
                // Without levels the alarms have nothing to refer to.
                EXPECT_EQ(combo->count(), 0);
                EXPECT_FALSE(combo->isEnabled());
                EXPECT_FALSE(p->GetDlgItem(TimeAtPage::IDC_DELETE_THRESHOLD)->isEnabled());
                // Leaves just the lambda. The sheet is then still ended with OK, which the checks
                // for zero levels after the run depend on.
                return;
            }
            EXPECT_EQ(combo->count(), 2);
            EXPECT_EQ(combo->currentIndex(), 1);
            EXPECT_EQ(combo->isEnabled(), !row.locked);
            // A new level refills the list and selects its first entry.
            p->OnAddThreshold();
            if (!row.locked) {
                EXPECT_EQ(combo->count(), 3);
                EXPECT_EQ(combo->currentIndex(), 0);
                // Picks the new third level by hand, as the refill went back to entry 0; this is
                // the 2 expected after OK in the fixed list.
                combo->setCurrentIndex(2);
            }
            p->GetDlgItemAs<QRadioButton>(TimeAtPage::IDC_WHOLE_RUN)->click();
            // In the custom list the alarms no longer share one level, so the level box is
            // disabled and the selected level is stored as -1.
            if (row.advanced) {
                p->OnAdvancedAlarms();
                if (!row.locked) {
                    EXPECT_FALSE(combo->isEnabled());
                }
            }
        }, row.ok);
        // Cancel and a locked file come to the same thing: not a byte of the recipe differs.
        if (row.locked || !row.ok) {
            EXPECT_EQ(RecipeBytes(), before) << row.locked << row.ok;
            continue;
        }
        // With no level to point at, the selected level stays 0 and OK adds none.
        if (row.levels == 0) {
            EXPECT_EQ(target->GetSelectedLevel(), 0);
            EXPECT_EQ(target->GetLevelCount(), 0);
            continue;
        }
        EXPECT_EQ(target->GetLevelCount(), 3);
        EXPECT_EQ(target->GetZoneCalculation().GetCalculationType(), 1);
        EXPECT_EQ(target->GetAlarmsPerLevel(), row.advanced ? 1 : 0);
        EXPECT_EQ(target->GetSelectedLevel(), row.advanced ? -1 : 2);
    }
}

// The conditional-alarms check box shows the analysis's own flag (offered
// only where the options enable conditional alarms), the alarm grid's
// conditions column follows it, and OK stores what the user chose.
TEST_F(AnalysisPropertySheetTest, TimeAtConditionalAlarmsShownAndStoredFromTheParameters)
{
    using TimeAtPage = CAnalysisPropertyPageTimeAtMeasurement;
    struct Row
    {
        bool offered;
        bool stored;
        bool click;
        bool expected;
    };
    // The last row is the one to watch: the conditional alarms are stored but not offered, so the
    // box is hidden, still checked, and OK must keep the flag on and not clear it.
    for (const Row& row : {Row{true, true, false, true}, Row{true, false, false, false}, Row{true, false, true, true},
                           Row{true, true, true, false}, Row{false, true, false, true}}) {
        SCOPED_TRACE(::testing::Message() << row.offered << row.stored << row.click);
        auto* analysis = new CTimeAtMeasurementAnalysis;
        analysis->SetDisplayOptions(new CTimeAtMeasurementAnalysisDisplayOptions);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        parameters->AddLevel(150.0, 1, -1);
        parameters->SetAlarmsPerLevel(1);
        parameters->SetSecondValueAlarms(row.stored ? 1 : 0);
        Build({}, analysis, parameters);
        // The option is read when the sheet's page is set up, so it is set before MakeSheet.
        view.GetViewOptions()->m_bEnableConditionalAlarms = row.offered ? 1 : 0;
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        page->GetResultsSet()->SetName("Set");
        auto* target = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
        ASSERT_NE(target, nullptr);
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        Run(*sheet, [&](CAnalysisPropertySheet& s) {
            auto* p = dynamic_cast<TimeAtPage*>(s.GetAnalysisPage(0));
            ASSERT_NE(p, nullptr);
            s.SetActivePage(p);
            auto* box = p->GetDlgItemAs<QCheckBox>(TimeAtPage::IDC_CONDITIONAL_ALARMS);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), row.stored);
            EXPECT_EQ(box->isHidden(), !row.offered);
            // The grid's flag needs both the offer and the stored choice. For the hidden box it is
            // off although the box is checked.
            EXPECT_EQ(p->GetAlarmGrid()->m_bOption4 != 0, row.offered && row.stored);
            if (row.click)
                box->click();
            // Comparing stored with click works as an exclusive or: a click turns the stored state
            // round and no click keeps it. Stored on and clicked gives off; stored off and clicked
            // gives on.
            EXPECT_EQ(p->GetAlarmGrid()->m_bOption4 != 0, row.offered && row.stored != row.click);
        }, true);
        EXPECT_EQ(target->GetSecondValueAlarms() != 0, row.expected);
    }
}


// Going back from the custom alarm list to the fixed one gives the six
// default time alarms (all off), whatever the custom list held; OK keeps them.
TEST_F(AnalysisPropertySheetTest, TimeAtLeavingTheCustomListGivesTheSixDefaultAlarms)
{
    using TimeAtPage = CAnalysisPropertyPageTimeAtMeasurement;
    auto* analysis = new CTimeAtMeasurementAnalysis;
    analysis->SetDisplayOptions(new CTimeAtMeasurementAnalysisDisplayOptions);
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->AddLevel(150.0, 1, -1);
    parameters->SetAlarmsPerLevel(1);
    parameters->DeleteAlarmParameters();
    // A single alarm of type 4 that is not like the defaults, so that a list left as it was could
    // not pass for the default one.
    parameters->AddAlarmParameters(new CAlarmParametersTime(4, CMilliseconds(60000), 1, -1, 0));
    Build({}, analysis, parameters);
    page = view.GetPage(0);
    ASSERT_NE(page, nullptr);
    page->GetResultsSet()->SetName("Set");
    auto* target = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
        run->GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
    ASSERT_NE(target, nullptr);
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    const std::vector<std::pair<int, int>> defaults{{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {32, 0}};
    Run(*sheet, [&](CAnalysisPropertySheet& s) {
        auto* p = dynamic_cast<TimeAtPage*>(s.GetAnalysisPage(0));
        ASSERT_NE(p, nullptr);
        s.SetActivePage(p);
        // The custom list now holds two alarms; the next call leaves it, and the six defaults must
        // replace both.
        p->OnAddAlarm();
        p->OnAdvancedAlarms();
        EXPECT_EQ(AlarmTypesAndStates(p->GetWorkingCopy()), defaults);
        // The grid has to follow the working copy at once, before OK: one row for each default
        // alarm.
        EXPECT_EQ(p->GetAlarmGrid()->GetRowCount(), 6u);
    }, true);
    // Started as 1, so the return to the fixed list is stored together with its six alarms.
    EXPECT_EQ(target->GetAlarmsPerLevel(), 0);
    EXPECT_EQ(AlarmTypesAndStates(target), defaults);
}

} // namespace analysis_property_sheet_test
