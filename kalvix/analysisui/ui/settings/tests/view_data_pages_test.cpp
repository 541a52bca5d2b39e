// The view-data settings sheet and the run-file viewer's page over the
// result-grid tests' run: the view-data table's settings, the rising-
// temperature alarms of the recipe, and the viewer's one level.
#include "kalvix/analysisui/ui/settings/analysis_property_page_vekfile_viewer.h"
#include "kalvix/analysisui/ui/settings/view_data_property_sheet.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"
#include "kalvix/foundation/string_table.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace view_data_pages_test {

using settings_sheet_fixture::Bytes;
using ViewDataPage = CAnalysisPropertyPageViewData;
using ViewerPage = CAnalysisPropertyPageVekfileViewer;

// Checks two settings sheets: the one for the view-data table, with the recipe's
// rising-temperature alarms, and the run viewer's with its single level. The view-data tests show
// a run whose recipe holds alarm parameters, then work the page through RunViewData and compare
// the tab's settings and the recipe. The viewer test builds its own results set and runs the
// ordinary analysis sheet over it. Table settings belong to the view and alarms to the recipe, so
// a locked process file affects only the latter.
class ViewDataPagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    void ShowWithRisingAlarms()
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        // The alarm parameters are added in the callback given to Show, so the recipe already
        // holds them when a test opens the sheet.
        Show(analysis, new CMaximumMinimumAnalysisParameters, {},
             [&](CVekfile&) { recipe->AddAnalysisParameters(new CRisingTempAnalysisParameters); });
    }
    CViewDataAnalysisViewPage* ViewDataTab() const { return view.GetViewDataPage(); }
    // 29 is the type code under which the recipe keeps these parameters. The cast gives null if
    // the recipe has none of that class.
    CRisingTempAnalysisParameters* Rising() const
    {
        return dynamic_cast<CRisingTempAnalysisParameters*>(RecipeParameters(29));
    }
    // The view-data sheet over the view-data tab, worked by the body.
    INT_PTR RunViewData(const std::function<void(ViewDataPage&)>& body, bool ok)
    {
        CViewDataAnalysisViewPage* tab = ViewDataTab();
        EXPECT_NE(tab, nullptr);
        // Built directly over the tab rather than through MakeSheet, which the other tests use
        // with a results set.
        CViewDataPropertySheet sheet("View Data", tab, 0, nullptr, 0);
        EXPECT_EQ(sheet.BuildPages(), 1);
        // The settings page and the colour page, no general page.
        EXPECT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(sheet.GetGeneralPage(), nullptr);
        return Run(sheet, [&](CAnalysisPropertySheet& s) {
            ViewDataPage* p = FindPage<ViewDataPage>(s);
            ASSERT_NE(p, nullptr);
            body(*p);
        }, ok);
    }
};

TEST_F(ViewDataPagesTest, ViewDataSettingsAndRisingTemperatureAlarms)
{
    // Both rounds end with OK. Only the unlocked one may add an alarm to the recipe, while the
    // show-alarms setting is stored in both.
    for (bool locked : {false, true}) {
        ShowWithRisingAlarms();
        if (locked)
            Lock();
        CViewDataAnalysisParameters* settings = ViewDataTab()->GetViewDataParameters();
        ASSERT_NE(settings, nullptr);
        // Set to 1 so that the single click in the page is known to turn it off, giving 0 after
        // OK.
        settings->SetShowAlarms(1);
        const int alarms = Rising()->GetAlarmParametersCount();
        const Bytes before = RecipeBytes();
        EXPECT_EQ(RunViewData([&](ViewDataPage& p) {
                      EXPECT_EQ(p.IsEditable(), !locked);
                      EXPECT_EQ(p.GetDlgItem(ViewDataPage::IDC_READ_ONLY)->isHidden(), !locked);
                      EXPECT_EQ(p.GetDlgItem(ViewDataPage::IDC_ADD_ALARM)->isEnabled(), !locked);
                      p.GetDlgItemAs<QCheckBox>(ViewDataPage::IDC_SHOW_ALARMS)->click();
                      // The handler is called directly, past the disabled button of the locked
                      // round, so the recipe must stay unchanged even then.
                      p.OnAddAlarm();
                  }, true),
                  IDOK);
        EXPECT_EQ(settings->GetShowAlarms(), 0) << locked;
        if (locked)
            EXPECT_EQ(RecipeBytes(), before);
        else
            EXPECT_EQ(Rising()->GetAlarmParametersCount(), alarms + 1);
    }
}

TEST_F(ViewDataPagesTest, ARunOfItsOwnRisingAlarmsShowsNoAlarmSection)
{
    ShowWithRisingAlarms();
    // With this run type the page makes no alarm grid and hides the button and the read-only note.
    // The type is set before the bytes are taken, so the comparison covers the sheet alone.
    run->SetRunType(11);
    const Bytes before = RecipeBytes();
    EXPECT_EQ(RunViewData([](ViewDataPage& p) {
                  EXPECT_EQ(p.GetAlarmGrid(), nullptr);
                  EXPECT_TRUE(p.GetDlgItem(ViewDataPage::IDC_ADD_ALARM)->isHidden());
                  EXPECT_TRUE(p.GetDlgItem(ViewDataPage::IDC_READ_ONLY)->isHidden());
              }, true),
              IDOK);
    EXPECT_EQ(RecipeBytes(), before);
}

// The viewer's sheet offers no help and has its own caption; its one level
// is checked and stored on OK.
TEST_F(ViewDataPagesTest, RunViewerLevelEntries)
{
    CScopedStringTable texts({{IDS_RUN_VIEWER_SETTINGS_CAPTION, "Run viewer levels"}});
    struct Row
    {
        const char* typed;
        int direction;
        bool accepted;
        int above;
    };
    // The level starts at 100 with above set to 1. 2000 with the second direction is stored and
    // gives above 0. 2000.1 is refused, so both starting values stay. 150 with index -1, which
    // leaves the combo box without a selection, stores the level and keeps above at 1.
    for (const Row& row : {Row{"2000", 1, true, 0}, Row{"2000.1", 0, false, 1}, Row{"150", -1, true, 1}}) {
        MakeRun({});
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetKind(2);
        prototypeSet->SetName("Viewer");
        CTimeAtMeasurementAnalysis levels;
        auto* own = new CTimeAtMeasurementAnalysisParameters;
        own->AddLevel(100.0, 1, -1);
        levels.SetParameters(own);
        prototypeSet->AddAnalysis(&levels);
        // The results set has to be complete before this call, as the page fetched next is made
        // from it.
        ShowWithSet();
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetResultsSet(), nullptr);
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        settings_sheet_fixture::SMessageCounter messages;
        const INT_PTR result = Run(*sheet, [&](CAnalysisPropertySheet& s) {
            EXPECT_EQ(s.windowTitle(), QString("Run viewer levels"));
            for (auto* box : s.findChildren<QDialogButtonBox*>())
                if (QPushButton* help = box->button(QDialogButtonBox::Help)) {
                    EXPECT_TRUE(help->isHidden());
                }
            ViewerPage* p = FindPage<ViewerPage>(s);
            ASSERT_NE(p, nullptr);
            // The field must already show the stored level when the page opens; otherwise the
            // typed text below would hide a page that never loaded it.
            EXPECT_FALSE(kalvix::ui::GetControlText(p->GetDlgItem(ViewerPage::IDC_LEVEL)).IsEmpty());
            p->GetDlgItemAs<QLineEdit>(ViewerPage::IDC_LEVEL)->setText(row.typed);
            p->GetDlgItemAs<QComboBox>(ViewerPage::IDC_DIRECTION)->setCurrentIndex(row.direction);
        }, true);
        EXPECT_EQ(result, row.accepted ? IDOK : IDCANCEL) << row.typed;
        EXPECT_EQ(messages.count, row.accepted ? 0 : 1) << row.typed;
        // Looked up again from the page's results set after the sheet has closed, so the checks
        // read what was stored and not the parameters built above.
        const auto* stored = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
            page->GetResultsSet()->FindAnalysis(3, 0)->GetParameters());
        EXPECT_DOUBLE_EQ(stored->GetLevel(0), row.accepted ? std::atof(row.typed) : 100.0) << row.typed;
        EXPECT_EQ(stored->IsLevelAbove(0), row.above) << row.typed;
    }
}

} // namespace view_data_pages_test
