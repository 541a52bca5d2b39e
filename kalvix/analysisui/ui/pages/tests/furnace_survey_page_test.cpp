// The furnace survey tab over a real survey: the set point band, deleting
// the selected set point, the lock the graph's range editing puts on the
// band, and the line shown when the survey cannot be shown.
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"

#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace furnace_survey_page_test {

using result_grid_fixture::CResultGridTest;

// Each test builds a run with a furnace survey through BuildSurvey, then drives the page in the
// view and checks both its controls and the survey parameters behind it. SurveyPage and Parameters
// look their object up anew on each call, because a build or a view rebuild can replace what an
// earlier pointer referred to. Both go through dynamic_cast, so a page or parameters of another
// type come back as null, which is why tests assert the page before using it.
class FurnaceSurveyPageTest : public CResultGridTest
{
protected:
    // A survey of the set points (235, 250, 265 °C, ten seconds each);
    // flags 0 switches the analysis off.
    void BuildSurvey(int setPoints, unsigned flags = 0xFFFFFFFFu)
    {
        auto* analysis = new CFurnaceSurveyAnalysis;
        analysis->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        auto* parameters = new CFurnaceSurveyAnalysisParameters;
        for (int s = 0; s < setPoints; ++s) {
            CFurnaceSurveyAnalysisSetPoint point;
            // The windows never touch: set point 0 is 235 °C from 10000 to 20000 ms, set point 1
            // is 250 °C from 30000 to 40000, and set point 2 is 265 °C from 50000 to 60000. The
            // ten-second gaps leave room for an approach before each one.
            point.SetSetPointTemperature(CDegreesC(235.0 + 15.0 * s, kUnitCelsius));
            point.SetStartTime(CMilliseconds(10000LL + 20000LL * s));
            point.SetEndTime(CMilliseconds(20000LL + 20000LL * s));
            parameters->AddSetPoint(point);
        }
        // The last set point starts out selected; with no set points this passes -1.
        parameters->SetSelectedSetPoint(setPoints - 1);
        // The flags are set inside the build callback, so they belong to the run being built
        // rather than being changed on a finished page.
        Build({}, analysis, parameters, [flags](CVekfile& each) {
            each.GetResultsSet(0)->GetAnalysis(0)->SetFlags(flags);
        });
    }
    CAnalysisFurnaceSurveyPage* SurveyPage() const { return dynamic_cast<CAnalysisFurnaceSurveyPage*>(view.GetPage(0)); }
    CFurnaceSurveyAnalysisParameters* Parameters() const
    {
        return dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    }
};

TEST_F(FurnaceSurveyPageTest, TheBandListsTheSetPointsAndTheSelectedWindow)
{
    BuildSurvey(3);
    ASSERT_NE(SurveyPage(), nullptr);
    EXPECT_EQ(SurveyPage()->GetMessageStatic(), nullptr);
    ASSERT_NE(SurveyPage()->GetSetPointSelector(), nullptr);
    EXPECT_EQ(SurveyPage()->GetSetPointSelector()->count(), 3);
    EXPECT_EQ(SurveyPage()->GetSetPointSelector()->currentIndex(), 2);
    // The selected third window runs from 50000 to 60000 ms, so its length is 10 s while neither
    // end has a 10 in it.
    EXPECT_TRUE(SurveyPage()->GetWindowValue()->text().contains("10")) << SurveyPage()->GetWindowValue()->text().toStdString();
    ASSERT_EQ(SurveyPage()->GetItemCount(), 1);
    EXPECT_NE(SurveyPage()->GetSettingsButton(), nullptr);
    // A second run is refused.
    EXPECT_EQ(SurveyPage()->SetVekfile(run.get()), 0);
}

TEST_F(FurnaceSurveyPageTest, DeletingTheLastOfThreeSelectsTheNewLast)
{
    BuildSurvey(3);
    ASSERT_NE(SurveyPage(), nullptr);
    // The refusal comes first, so that it is tried on all three set points; the other order would
    // leave only two to refuse on. Index 2 is selected, so after the accepted deletion the
    // selection has to fall back to index 1.
    for (const int answer : {IDNO, IDYES}) {
        kalvix::ui::CScopedMessageBoxHandler box([answer](const kalvix::ui::SMessageBoxRequest&) { return answer; });
        SurveyPage()->OnDeleteSetPoint();
        EXPECT_EQ(Parameters()->GetSetPointCount(), answer == IDYES ? 2 : 3);
    }
    EXPECT_EQ(Parameters()->GetSelectedSetPoint(), 1);
    EXPECT_EQ(SurveyPage()->GetSetPointSelector()->count(), 2);
}

// A deleted set point is in the run's audit trail with its window and the
// new numbers of the set points after it; a deletion refused leaves none.
TEST_F(FurnaceSurveyPageTest, DeletingASetPointIsToldInTheAuditTrailWithTheRenumbering)
{
    BuildSurvey(3);
    ASSERT_NE(SurveyPage(), nullptr);
    // The build selects the last set point, which has none after it. Choosing the first leaves two
    // behind it to be renumbered.
    SurveyPage()->GetSetPointSelector()->setCurrentIndex(0);
    for (const int answer : {IDNO, IDYES}) {
        kalvix::ui::CScopedMessageBoxHandler box([answer](const kalvix::ui::SMessageBoxRequest&) { return answer; });
        SurveyPage()->OnDeleteSetPoint();
    }
    const CAuditTrail* trail = run->GetAuditTrail();
    ASSERT_NE(trail, nullptr);
    // Two deletions were requested and one was confirmed, so exactly one entry may exist. The
    // assertion also guards the GetEntry(0) below.
    ASSERT_EQ(trail->GetCount(), 1) << "the refused deletion is no change";
    const CAuditTrailEntry* entry = trail->GetEntry(0);
    EXPECT_EQ(entry->GetEventCode(), CAuditTrailEntry::eventSurveySetPointDeleted);
    // The extras are read by position: the deleted set point's number counted from 1, its
    // temperature, its window as text, and the renumbering as text. The size is asserted first
    // because index 3 is read.
    ASSERT_EQ(entry->GetExtras().size(), 4u);
    EXPECT_EQ(entry->GetExtras()[0].GetInteger(), 1);
    EXPECT_DOUBLE_EQ(entry->GetExtras()[1].GetNumber(), 235.0);
    const std::string window(entry->GetExtras()[2].GetText());
    EXPECT_NE(window.find("10"), std::string::npos) << window;
    const std::string renumbered(entry->GetExtras()[3].GetText());
    // The text pairs old numbers with new ones: with set point 1 gone, 2 (250 °C) becomes 1 and 3
    // (265 °C) becomes 2.
    EXPECT_NE(renumbered.find("2 (250"), std::string::npos) << renumbered;
    EXPECT_NE(renumbered.find("is now 1"), std::string::npos) << renumbered;
    EXPECT_NE(renumbered.find("3 (265"), std::string::npos) << renumbered;
    EXPECT_NE(renumbered.find("is now 2"), std::string::npos) << renumbered;
}

TEST_F(FurnaceSurveyPageTest, DeletingASetPointLocatesTheApproachesAgainOnlyWithLocatedWindows)
{
    // Deleting the middle set point: the one after it now follows the
    // first, so its approach is found from the first one's end, as the
    // survey's settings would find it; with both switches off nothing else
    // changes.
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    for (const bool located : {true, false}) {
        BuildSurvey(3);
        ASSERT_NE(SurveyPage(), nullptr);
        run->GetProcessFile()->SetProduct(new CProduct);   // the approach search reads its alignment
        CFurnaceSurveyAnalysisParameters* parameters = Parameters();
        // Only this switch differs between the two passes. The other one stays 0 in both, so it
        // cannot be the cause of a new search.
        parameters->m_nApproachBandMode = located ? 1 : 0;
        parameters->m_nShowApproachStart = 0;
        // 777 ms is a marker that matches no window boundary, so an approach start that was left
        // alone can be told from one that was found again.
        for (int i = 0; i < 3; ++i)
            parameters->GetSetPoint(i)->SetApproachStart(CMilliseconds(777));
        // The copy is taken after the switches and markers are set but before the page deletes
        // anything. The same removal, and in the located pass the same search, is then done on it
        // directly, giving the result the page has to reach.
        CFurnaceSurveyAnalysisParameters expected(*parameters);
        expected.RemoveSetPoint(1);
        if (located)
            expected.CalculateApproachStarts(run.get());
        SurveyPage()->GetSetPointSelector()->setCurrentIndex(1);
        SurveyPage()->OnDeleteSetPoint();
        ASSERT_EQ(parameters->GetSetPointCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(parameters->GetSetPoint(i)->GetApproachStart(), expected.GetSetPoint(i)->GetApproachStart())
                << located << " " << i;
        // Comparing with the copy would also pass if the search had changed nothing in either, so
        // the marker itself is checked: it must survive without located windows and be replaced
        // with them.
        if (!located)
            EXPECT_EQ(parameters->GetSetPoint(1)->GetApproachStart(), CMilliseconds(777));
        else
            EXPECT_NE(parameters->GetSetPoint(1)->GetApproachStart(), CMilliseconds(777));
    }
}

TEST_F(FurnaceSurveyPageTest, EditingTheRangesLocksTheBandAcrossRebuilds)
{
    BuildSurvey(2);
    ASSERT_NE(SurveyPage(), nullptr);
    // A registered message is identified by its string, so this has to be the same text the page
    // listens for. The last argument of SendMessage carries the state: 1 locks the band, 0
    // releases it.
    const UINT message = RegisterWindowMessage("Analysis View: Edit Furnace Ranges");
    EXPECT_EQ(SendMessage(SurveyPage(), message, 0, 1), 1);
    EXPECT_FALSE(SurveyPage()->GetSetPointSelector()->isEnabled());
    EXPECT_FALSE(SurveyPage()->GetDeleteButton()->isEnabled());
    // The rebuild happens while the lock is on, and the controls checked afterwards must still be
    // disabled. The releasing message then goes to the page as it is after the rebuild.
    view.Rebuild(1);
    ASSERT_NE(SurveyPage(), nullptr);
    EXPECT_FALSE(SurveyPage()->GetSetPointSelector()->isEnabled());
    EXPECT_FALSE(SurveyPage()->GetEditButton()->isEnabled());
    SendMessage(SurveyPage(), message, 0, 0);
    EXPECT_TRUE(SurveyPage()->GetSetPointSelector()->isEnabled());
    EXPECT_TRUE(SurveyPage()->GetEditButton()->isEnabled());
}

TEST_F(FurnaceSurveyPageTest, ASurveyThatCannotBeShownExplainsWhy)
{
    struct Case
    {
        int setPoints;
        unsigned flags;
        UINT text;
    };
    // The two reasons are kept apart: no set points with the analysis switched on, and two set
    // points with it switched off.
    for (const Case& c : {Case{0, 0xFFFFFFFFu, IDS_SURVEY_NO_SET_POINTS}, Case{2, 0u, IDS_SURVEY_SWITCHED_OFF}}) {
        BuildSurvey(c.setPoints, c.flags);
        ASSERT_NE(SurveyPage(), nullptr);
        ASSERT_NE(SurveyPage()->GetMessageStatic(), nullptr);
        EXPECT_EQ(SurveyPage()->GetMessageStatic()->text(), kalvix::ui::ToQString(kalvix::ui::LoadKitString(c.text)));
        // The message takes the place of the band and the grid item, while the settings button
        // stays available.
        EXPECT_EQ(SurveyPage()->GetSetPointSelector(), nullptr);
        EXPECT_EQ(SurveyPage()->GetItemCount(), 0);
        EXPECT_NE(SurveyPage()->GetSettingsButton(), nullptr);
    }
}

TEST_F(FurnaceSurveyPageTest, CorrectedAndRoundedReadingsShowTheirWarningsAndMoveTheGridDown)
{
    // The probe calibration offsets cover probes 1 and 2, the logger's
    // offsets probe 3; the corrected readings are rounded. Each warning gets
    // a row, the probe lists in brackets; with all three the grid sits a
    // row lower. Without corrections the page warns of nothing.
    auto correction = [](std::initializer_list<unsigned> probes) {
        auto* made = new CMeasurementCorrection;
        CMeasurementCorrectionProbes set;
        for (unsigned p : probes)
            set.AddProbe(p);
        set.AddSetPoint(CMeasurementCorrectionSetPoint(110.0, 100.0, 100.0));
        made->AddCorrectionProbes(&set);
        // The coefficients are calculated last, once the probes and their set point have been
        // added.
        made->CalculateCoefficients();
        return made;
    };
    struct Case
    {
        bool corrected;
        bool rounded;
        size_t warnings;
        bool secondBand;
    };
    // The corrections give two warnings and rounding gives one, so the counts are 0, 2, 3 and 1.
    // Only the sum of 3 needs the second band.
    for (const Case& c : {Case{false, false, 0, false}, Case{true, false, 2, false}, Case{true, true, 3, true},
                          Case{false, true, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.corrected << c.rounded);
        BuildSurvey(2);
        if (c.corrected) {
            run->SetMeasurementCorrection(correction({1, 2}), false);
            run->SetLoggerMeasurementCorrection(correction({3}), false);
        }
        run->SetRoundValues(c.rounded ? 1 : 0, false);
        // BuildSurvey has already built the page, before the corrections and rounding were set, so
        // it is rebuilt to show them.
        view.Rebuild(1);
        ASSERT_NE(SurveyPage(), nullptr);
        const std::vector<QLabel*>& warnings = SurveyPage()->GetWarnings();
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.corrected) {
            EXPECT_TRUE(warnings[0]->text().startsWith(kalvix::ui::ToQString(kalvix::ui::LoadKitString(33897))));
            // Neighbouring probes are joined into a range, so 1 and 2 read "(1-2)", while a single
            // probe stands alone as "(3)".
            EXPECT_TRUE(warnings[0]->text().endsWith("(1-2)")) << warnings[0]->text().toStdString();
            EXPECT_TRUE(warnings[1]->text().endsWith("(3)")) << warnings[1]->text().toStdString();
            // Two rows or more start higher, one row under the other.
            EXPECT_EQ(warnings[0]->y(), 1 - 1);
            // A row is 14 high, so the second warning sits at 0 + 14 = 14.
            EXPECT_EQ(warnings[1]->y(), 1 - 1 + 14);
        }
        if (c.rounded) {
            // The rounding warning comes after any correction warnings: index 2 when the readings
            // are corrected too, index 0 when it is alone.
            EXPECT_EQ(warnings.back()->text(), kalvix::ui::ToQString(kalvix::ui::LoadKitString(24107)));
        }
        auto* item = dynamic_cast<CAnalysisFurnaceSurveyViewPageItem*>(SurveyPage()->GetItem(0));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->HasSecondBand(), c.secondBand);
        ASSERT_NE(item->GetGrid(), nullptr);
        // The grid moves down by the height of one warning row, from 0 to 14, and only with the
        // second band; one or two warnings leave it at the top.
        EXPECT_EQ(item->GetGrid()->y(), c.secondBand ? 14 : 0);
    }
}

} // namespace furnace_survey_page_test
