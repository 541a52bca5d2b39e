// The solar page of the calculations page: the groups each solar recipe
// type shows, the band's order by type, the time-window page of types 14
// and 15 with its start and end, and a page that cannot be edited storing
// nothing.
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/recipe/process_analysis_solar_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"

#include <QLineEdit>

#include <memory>

namespace process_solar_page_test {
namespace {

using Page = CPPageProcessAnalysisSolarDlg;

// Each Show builds a new page over the same recipe and parameters members, so what one page stores
// is what the next one in the same test opens with. The messages and the formatter used below come
// from CSheetPageTest.
class SolarPageTest : public CSheetPageTest
{
protected:
    // The text given for 40400 is the one the time-window test compares with messages[0].
    SolarPageTest() : CSheetPageTest({{40400, "The end lies before the start."}}) { UseFamily(kFamilySolar); }

    // The page of the recipe type shown (the time-window page when asked).
    std::unique_ptr<Page> Show(int recipeType, bool timeWindow = false, CVekfile* run = nullptr)
    {
        recipe.SetRecipeType(recipeType);
        auto page = std::make_unique<Page>(nullptr, &parameters, run, nullptr, 4);
        // The recipe and the time-window flag are set before EnsureInitialised and OnShowPage, so
        // the page already has both when it decides which groups to show.
        page->m_pRecipe = &recipe;
        page->m_bTimeWindow = timeWindow ? TRUE : FALSE;
        page->resize(600, 400);
        page->EnsureInitialised();
        page->show();
        page->OnShowPage();
        return page;
    }
    static void Type(Page& page, int id, const char* text)
    {
        // setText also works on a disabled edit, which lets the last test type into a page that
        // cannot be edited.
        qobject_cast<QLineEdit*>(page.GetDlgItem(id))->setText(QString::fromLatin1(text));
    }
    // isVisibleTo asks whether the control is hidden within the page, whatever the state of the
    // window around it.
    static bool Shown(Page& page, int id) { return page.GetDlgItem(id)->isVisibleTo(&page); }
    CString Time(long long ms) const { return CString(formatter.FormatTime(ms).c_str()); }

    CRecipe recipe;
    CSolarAnalysisParameters parameters;
};

TEST_F(SolarPageTest, TheRecipeTypeChoosesTheGroups)
{
    struct Case
    {
        int recipeType;
        bool timeWindow;
        bool level;
        bool band;
        bool times;
    };
    for (const Case& c : {Case{12, false, true, false, false}, Case{13, false, true, true, false},
                          Case{14, false, false, false, false}, Case{14, true, false, false, true},
                          Case{16, false, true, true, false}, Case{11, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.recipeType << (c.timeWindow ? " time window" : ""));
        std::unique_ptr<Page> page = Show(c.recipeType, c.timeWindow);
        EXPECT_EQ(page->IsLevelUsed(), c.level);
        EXPECT_EQ(page->IsBandUsed(), c.band);
        EXPECT_EQ(Shown(*page, Page::IDC_LEVEL), c.level);
        EXPECT_EQ(Shown(*page, Page::IDC_BAND_SECOND), c.band);
        EXPECT_EQ(Shown(*page, Page::IDC_START), c.times);
        EXPECT_EQ(Shown(*page, Page::IDC_END), c.times);
        EXPECT_TRUE(Shown(*page, Page::IDC_GRID));
    }
}

TEST_F(SolarPageTest, TheBandRunsUpwardsForType13AndDownwardsForType16)
{
    struct Case
    {
        int recipeType;
        const char* second;
        bool accepted;
    };
    for (const Case& c : {Case{13, "350", false}, Case{13, "450", true}, Case{16, "350", true},
                          Case{16, "450", false}}) {
        SCOPED_TRACE(testing::Message() << c.recipeType << " " << c.second);
        // An accepted case writes into parameters, and a refused case is measured against the
        // default band of 300 to 400, so each case starts from fresh values.
        parameters = CSolarAnalysisParameters();
        std::unique_ptr<Page> page = Show(c.recipeType);
        Type(*page, Page::IDC_BAND_FIRST, "400");
        Type(*page, Page::IDC_BAND_SECOND, c.second);
        messages.clear();
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted);
        EXPECT_EQ(messages.empty(), c.accepted);
        // The first edit goes to LowTemperature and the second to HighTemperature in both
        // directions: type 16 with 400 and 350 stores Low 400 and High 350. A refused band leaves
        // Low at 300 and High at 400.
        EXPECT_DOUBLE_EQ(parameters.HighTemperature.GetCelsius(), c.accepted ? std::atof(c.second) : 400.0);
        EXPECT_DOUBLE_EQ(parameters.LowTemperature.GetCelsius(), c.accepted ? 400.0 : 300.0);
    }
}

TEST_F(SolarPageTest, TheTimeWindowPageStoresStartAndEndAndRefusesAnEndBeforeTheStart)
{
    // Without a run the times are stored as typed, 60000 and 90000 below, with no shift.
    std::unique_ptr<Page> page = Show(15, true);
    Type(*page, Page::IDC_START, Time(60000));
    Type(*page, Page::IDC_END, Time(30000));
    EXPECT_FALSE(page->UpdateData(TRUE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The end lies before the start.");
    // The end keeps its initial 0, since the refused pass has not stored it.
    EXPECT_EQ(parameters.EndTime.GetMilliseconds(), 0);

    Type(*page, Page::IDC_END, Time(90000));
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(parameters.StartTime.GetMilliseconds(), 60000);
    EXPECT_EQ(parameters.EndTime.GetMilliseconds(), 90000);
    EXPECT_DOUBLE_EQ(parameters.HighTemperature.GetCelsius(), 400.0) << "the band belongs to the kind's page";
}

// A run's window is stored moved by the run's earliest probe start and
// shown as it was typed: saving the page again leaves it where it was.
TEST_F(SolarPageTest, TheTimeWindowOfARunStaysPutWhenThePageIsSavedAgain)
{
    CVekfile run(0);
    auto* probe = new CProbeResult(1);
    const double values[] = {20.0, 21.0, 22.0, 23.0};
    probe->SetData(values, 4, CMilliseconds(1000), 0);
    // The probe's segment starts at 5000 ms, so a typed 60000 is stored as 65000 and a typed 90000
    // as 95000.
    probe->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(5000));
    run.AddProbeResult(probe);

    std::unique_ptr<Page> page = Show(15, true, &run);
    Type(*page, Page::IDC_START, Time(60000));
    Type(*page, Page::IDC_END, Time(90000));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(parameters.StartTime.GetMilliseconds(), 65000);
    EXPECT_EQ(parameters.EndTime.GetMilliseconds(), 95000);

    for (int again = 0; again < 2; ++again) {
        // The new page is built before the old one is released. It has to take the 5000 off for
        // display and add it again when saving; with the shift applied one way only, the start
        // would drift to 70000 on the first repeat.
        page = Show(15, true, &run);
        EXPECT_EQ(page->GetDlgItemText(Page::IDC_START), Time(60000)) << again;
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(parameters.StartTime.GetMilliseconds(), 65000) << again;
        EXPECT_EQ(parameters.EndTime.GetMilliseconds(), 95000) << again;
    }
}

TEST_F(SolarPageTest, APageThatCannotBeEditedStoresNothing)
{
    std::unique_ptr<Page> page = Show(13);
    page->SetEditable(FALSE);
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_BAND_FIRST)->isEnabled());
    // 450 to 500 is a rising band that an editable type 13 page would take, so the unchanged 300
    // and 400 come from the page being locked. UpdateData still returns TRUE, so such a page can
    // be left.
    Type(*page, Page::IDC_BAND_FIRST, "450");
    Type(*page, Page::IDC_BAND_SECOND, "500");
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(parameters.LowTemperature.GetCelsius(), 300.0);
    EXPECT_DOUBLE_EQ(parameters.HighTemperature.GetCelsius(), 400.0);
}

} // namespace
} // namespace process_solar_page_test
