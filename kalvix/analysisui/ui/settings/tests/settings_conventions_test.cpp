// What every settings page with analysis parameters does alike, one table
// over the page kinds: OK writes the working copy back, Cancel leaves the
// recipe's bytes as they were, and a process file locked by a password
// shows the read-only note, changes none of the recipe's bytes (the zone
// calculation included) and still stores the probe order.
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_peak_difference.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_qi.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_rise_fall.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_solar.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_vantrel_value.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_wave_solder.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace settings_conventions_test {

using settings_sheet_fixture::Bytes;

// One page kind: its analysis and parameters, the page's probe-order radio
// "by run", and an edit that changes the recipe when OK writes it back.
struct SPageKind
{
    // Goes into the scoped trace, so a failure inside the shared loops says which page kind it
    // came from.
    const char* name;
    // A factory and not an object: the tests call it anew for each Show, so no row starts from an
    // analysis that an earlier row has changed.
    std::function<CAnalysis*()> analysis;
    std::function<CAnalysisParameters*()> parameters;
    int sortByRun;
    // Runs while the sheet is up, before OK or Cancel is pressed. It must alter the stored bytes
    // of a recipe whose calculation type is 1, and it must also be callable on a locked page.
    std::function<void(CPropertyPage&)> edit;
};

// A is the analysis class and O its display options. The options are attached here because the
// tests call SetSortBy on them straight after Show, without a null check.
template <class A, class O>
std::function<CAnalysis*()> Make()
{
    return [] {
        auto* analysis = new A;
        analysis->SetDisplayOptions(new O);
        return analysis;
    };
}

// The whole-run calculation to each heated zone: the radio of the id.
std::function<void(CPropertyPage&)> Click(int id)
{
    // Just the id is captured, since the page does not exist until the sheet is built. The control
    // is dereferenced unchecked, so the id must name a button on that page. Qt ignores click() on
    // a disabled button, which makes this edit harmless where a locked page disables the radio.
    return [id](CPropertyPage& page) { page.GetDlgItemAs<QAbstractButton>(id)->click(); };
}

std::function<void(CPropertyPage&)> Type(int id, const char* text)
{
    // The lambda keeps the pointer and not a copy of the characters, so the text must outlive the
    // table; the callers pass string literals. Unlike a click, setText also changes a disabled
    // field, so on a locked page the new text may be in the field when OK is pressed and still
    // must not reach the recipe.
    return [id, text](CPropertyPage& page) { page.GetDlgItemAs<QLineEdit>(id)->setText(text); };
}

template <class P>
std::function<CAnalysisParameters*()> Parameters()
{
    // Needs a default constructor. The QI row has its own lambda because it passes an argument to
    // the constructor.
    return [] { return new P; };
}

const std::vector<SPageKind>& PageKinds()
{
    // Built on the first call and then shared by both tests. It holds names, ids and functions but
    // no analysis or page, so nothing carries over from one test to the next.
    static const std::vector<SPageKind> kinds = {
        {"maximum/minimum", Make<CMaximumMinimumAnalysis, CMaximumMinimumAnalysisDisplayOptions>(),
         Parameters<CMaximumMinimumAnalysisParameters>(), CAnalysisPropertyPageMaximumMinimum::IDC_SORT_BY_RUN,
         Click(CAnalysisPropertyPageMaximumMinimum::IDC_EACH_ZONE)},
        {"time at level", Make<CTimeAtMeasurementAnalysis, CTimeAtMeasurementAnalysisDisplayOptions>(),
         Parameters<CTimeAtMeasurementAnalysisParameters>(), CAnalysisPropertyPageTimeAtMeasurement::IDC_SORT_BY_RUN,
         Click(CAnalysisPropertyPageTimeAtMeasurement::IDC_EACH_ZONE)},
        {"slope", Make<CSlopeAnalysis, CSlopeAnalysisDisplayOptions>(), Parameters<CSlopeAnalysisParameters>(),
         CAnalysisPropertyPageSlope::IDC_SORT_BY_RUN, Click(CAnalysisPropertyPageSlope::IDC_EACH_ZONE)},
        {"peak difference", Make<CPeakDifferenceAnalysis, CPeakDifferenceAnalysisDisplayOptions>(),
         Parameters<CPeakDifferenceAnalysisParameters>(), CAnalysisPropertyPagePeakDifference::IDC_SORT_BY_RUN,
         Click(CAnalysisPropertyPagePeakDifference::IDC_EACH_ZONE)},
        {"rise/fall", Make<CRiseFallAnalysis, CRiseFallAnalysisDisplayOptions>(),
         Parameters<CRiseFallAnalysisParameters>(), CAnalysisPropertyPageRiseFall::IDC_SORT_BY_RUN,
         [](CPropertyPage& page) { dynamic_cast<CAnalysisPropertyPageRiseFall&>(page).OnAddRange(); }},
        {"product value", Make<CVantrelValueAnalysis, CVantrelValueAnalysisDisplayOptions>(),
         Parameters<CVantrelValueAnalysisParameters>(), CSetListSettingsPage::IDC_SORT_BY_RUN,
         Click(CSetListSettingsPage::IDC_EACH_ZONE)},
        {"F0", Make<CF0Analysis, CF0AnalysisDisplayOptions>(), Parameters<CF0AnalysisParameters>(),
         CSetListSettingsPage::IDC_SORT_BY_RUN, Click(CSetListSettingsPage::IDC_EACH_ZONE)},
        {"QI", Make<CQIAnalysis, CQIAnalysisDisplayOptions>(), [] { return new CQIAnalysisParameters(1); },
         CFixedAlarmSettingsPage::IDC_SORT_BY_RUN, Type(CAnalysisPropertyPageQI::IDC_BAND_ABOVE, "20")},
        {"HWI", Make<CHWIAnalysis, CHWIAnalysisDisplayOptions>(), Parameters<CHWIAnalysisParameters>(),
         CFixedAlarmSettingsPage::IDC_SORT_BY_RUN, Type(CAnalysisPropertyPageHWI::IDC_TEMPERATURE, "600")},
        {"wave solder", Make<CWaveSolderAnalysis, CWaveSolderAnalysisDisplayOptions>(),
         Parameters<CWaveSolderAnalysisParameters>(), CAnalysisPropertyPageWaveSolder::IDC_SORT_BY_RUN,
         Type(CAnalysisPropertyPageWaveSolder::IDC_SLOPE_TIME, "20000")},
        {"solar",
         [] {
             // A solar analysis offering the slope between two temperatures.
             auto* analysis = new CSolarAnalysis;
             // Make sets display options alone; this kind also needs its type code and flags,
             // hence the separate lambda.
             analysis->SetType(CSolarAnalysisParameters::kTypeCode);
             analysis->SetFlags(kSolarTimeAbove | kSolarSlopeRising);
             analysis->SetDisplayOptions(new CSolarAnalysisDisplayOptions);
             return analysis;
         },
         Parameters<CSolarAnalysisParameters>(), CAnalysisPropertyPageSolar::IDC_SORT_BY_RUN,
         Type(CAnalysisPropertyPageSolar::IDC_LOW_TEMPERATURE, "250")},
    };
    return kinds;
}

// Picks the page by position where the fixture's RunPage picks it by class, because the class
// differs from row to row.
class SettingsConventionsTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // Runs the first analysis page of a sheet over the shown set.
    INT_PTR RunFirstPage(const std::function<void(CPropertyPage&)>& body, bool ok)
    {
        // Show must have run before this, as page is null until then.
        auto sheet = MakeSheet(page->GetResultsSet());
        EXPECT_EQ(sheet->BuildPages(), 1);
        return Run(*sheet, [&](CAnalysisPropertySheet& s) {
            CPropertyPage* first = s.GetAnalysisPage(0);
            // A failed ASSERT leaves just this lambda. Run still presses the button afterwards, so
            // the modal loop ends all the same.
            ASSERT_NE(first, nullptr);
            s.SetActivePage(first);
            body(*first);
        }, ok);
    }
};

// Each kind goes through three rows with fresh objects: unlocked OK, unlocked Cancel and locked
// OK. The recipe may change in the first alone, while the probe order is stored in both OK rows.
TEST_F(SettingsConventionsTest, OkWritesBackCancelAndALockedFileLeaveTheRecipe)
{
    struct Row
    {
        bool locked;
        bool ok;
    };
    for (const SPageKind& kind : PageKinds()) {
        for (const Row& row : {Row{false, true}, Row{false, false}, Row{true, true}}) {
            SCOPED_TRACE(::testing::Message() << kind.name << " locked " << row.locked << " ok " << row.ok);
            // An overlay so that the probe order is offered.
            result_grid_fixture::SRunShape shape;
            shape.overlays = {3};
            CAnalysisParameters* parameters = kind.parameters();
            // Type 1 is the whole run, so that clicking the "each zone" radio is a real change.
            // Starting from the per-zone type, the click would leave the bytes equal and the
            // unlocked OK row would fail.
            parameters->GetZoneCalculation().SetCalculationType(1);
            Show(kind.analysis(), parameters, shape);
            if (row.locked)
                Lock();
            // Starts from the order that the body does not choose, so a 1 read back at the end can
            // come from the click on "by run".
            Analysis()->GetDisplayOptions()->SetSortBy(0);
            // Taken after the lock and the set-up, so that a difference later is the sheet's
            // doing.
            const Bytes before = RecipeBytes();
            const INT_PTR result = RunFirstPage([&](CPropertyPage& p) {
                // isHidden() reports the widget's own hidden state and does not depend on whether
                // its parents are on screen. Locked, the note must not be hidden: false equals
                // !true.
                EXPECT_EQ(p.GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden(), !row.locked);
                auto* byRun = p.GetDlgItemAs<QAbstractButton>(kind.sortByRun);
                ASSERT_NE(byRun, nullptr);
                // Expected in the locked row too, because the probe order belongs to the display
                // options and not to the recipe.
                EXPECT_TRUE(byRun->isEnabled());
                byRun->click();
                // Locked, the edits are refused or disabled.
                kind.edit(p);
            }, row.ok);
            // Run falls back to Cancel when a page refuses OK, so IDOK here also shows that the
            // edited values were accepted.
            EXPECT_EQ(result, row.ok ? IDOK : IDCANCEL);
            // Checks both ways: unlocked OK gives true, so an edit that changes nothing fails;
            // Cancel gives false, and locked OK gives true && false, so any changed byte fails.
            EXPECT_EQ(RecipeBytes() != before, row.ok && !row.locked);
            EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSortBy(), row.ok ? 1 : 0);
        }
    }
}

} // namespace settings_conventions_test

namespace settings_conventions_test {

// Without heated zones only the whole run is offered; a locked recipe keeps
// its per-zone calculation all the same, on every page.
TEST_F(SettingsConventionsTest, ALockedRecipeKeepsItsZoneCalculationWhenOnlyTheWholeRunIsOffered)
{
    for (const SPageKind& kind : PageKinds()) {
        SCOPED_TRACE(kind.name);
        result_grid_fixture::SRunShape shape;
        shape.heatedZones = 0;
        CAnalysisParameters* parameters = kind.parameters();
        // Type 0 is the per-zone calculation, which a page without heated zones cannot offer. A
        // page that wrote back its whole-run choice would turn it into 1.
        parameters->GetZoneCalculation().SetCalculationType(0);
        Show(kind.analysis(), parameters, shape);
        Lock();
        const Bytes before = RecipeBytes();
        // The body does nothing, so a change could come just from filling the page and pressing
        // OK.
        EXPECT_EQ(RunFirstPage([](CPropertyPage&) {}, true), IDOK);
        EXPECT_EQ(RecipeBytes(), before);
        // Read through the pointer handed to Show, so the object must outlive the sheet's run. It
        // names the calculation directly where the byte comparison would merely report a
        // difference.
        EXPECT_EQ(parameters->GetZoneCalculation().GetCalculationType(), 0);
    }
}

} // namespace settings_conventions_test
