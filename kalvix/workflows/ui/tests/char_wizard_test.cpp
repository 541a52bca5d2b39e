// The oven characterisation wizard: where it starts, the run recipes, the
// acceptance of artefact runs, the alignment and fit, the zone settings, the
// save page and the choice pages.
#include "kalvix/workflows/ui/char_wizard.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/ui/color_picker_combo.h"
#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/dialogs/zone_error_text.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard_align_page.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "kalvix/workflows/ui/char_wizard_save_page.h"
#include "kalvix/workflows/ui/char_wizard_select_pages.h"
#include "kalvix/workflows/ui/char_wizard_zone_settings_page.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace char_wizard_test {
namespace {

// Message boxes answered with a fixed answer; the texts and help ids shown.
struct SCharBoxes
{
    // The handler's lambda captures this object's address, so an instance has to stay where it was
    // built. The text and the help id are stored before the answer goes back, so a test can
    // inspect them as soon as the call that raised the box returns.
    explicit SCharBoxes(int answer = IDOK)
        : handler([this, answer](const kalvix::ui::SMessageBoxRequest& request) {
              texts.emplace_back(request.text);
              ids.push_back(request.helpId);
              return answer;
          })
    {}
    // Both vectors grow once per box, so index i in each describes the same box. Tests assert the
    // size first and index afterwards.
    std::vector<std::string> texts;
    std::vector<UINT> ids;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the two
    // vectors exist before a box can be recorded and outlive the handler that writes to them.
    kalvix::ui::CScopedMessageBoxHandler handler;
};

// GoogleTest builds a new fixture for each test, so options, debug switches and the temporary
// folder start afresh. The services object holds plain pointers to the other members, and a test
// changes the wizard's surroundings by changing those members before it builds a wizard.
class CharWizardTest : public ::testing::Test
{
protected:
    // The application object comes first because Qt widgets cannot be made without one. The
    // services are then pointed at the fixture's own options, and both directories are set to
    // folders below the temporary one, so file lists start empty and saved files vanish with the
    // fixture.
    CharWizardTest()
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        services.unitsFormatter = &units;
        options.SetOvenDir(Folder("ovens").c_str());
        options.SetRecipeDir(Folder("recipes").c_str());
    }

    // Returns the full path of a folder below the temporary directory and makes it if needed.
    // mkpath also succeeds on a folder that is already there, so calling this again with the same
    // name simply yields the same path.
    std::string Folder(const char* sub)
    {
        const std::string path = dir.path().toStdString() + "/" + sub;
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }

    // The sample oven with n of its artefact runs.
    static CCharacterizedOven* OvenWithRuns(int n)
    {
        CCharacterizedOven* oven = sample_oven::CreateSampleOvenDescription();
        // n may be 0 to 3, as a fourth run is refused. Each run is made from the oven itself, so
        // its layout matches, and the unique_ptr frees it at the end of the pass.
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<CVekfile> run(sample_oven::CreateSampleArtefactRun(*oven));
            // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and so
            // cannot be used in a function that returns a pointer.
            EXPECT_TRUE(oven->AddArtefactRun(*run));
        }
        // A raw pointer goes back: callers either pass it to a wizard and leave its deletion
        // alone, or put it in a unique_ptr themselves when no wizard is involved.
        return oven;
    }

    // Builds a wizard as the program would open it: the oven may be null and the path empty, which
    // starts a new characterisation. Options that influence the page sequence must be set before
    // this call, since the sequence is declared on the way to the first page.
    std::unique_ptr<CCharWizardDlg> Wizard(CCharacterizedOven* oven, const CString& path)
    {
        auto wizard = std::make_unique<CCharWizardDlg>(nullptr, nullptr, oven, path);
        wizard->EnsureInitialised();
        // Shown, the wizard makes its pages and goes to its first page.
        wizard->show();
        // Lets the events queued by show() run, so that pages, layout and the shown page are
        // settled before a test looks at them.
        QApplication::processEvents();
        return wizard;
    }

    // Page constants count from 1 while GetPage counts from 0, hence the subtraction. A wrong type
    // or missing page records a failure and returns null, so callers still need their own ASSERT
    // before using the result. The page is initialised here because its controls are read before
    // the wizard itself has gone to it.
    template <class Page> static Page* PageOf(CCharWizardDlg& wizard, int number)
    {
        auto* page = dynamic_cast<Page*>(wizard.GetPage(number - 1));
        EXPECT_NE(page, nullptr) << number;
        if (page != nullptr)
            page->EnsureInitialised();
        return page;
    }

    // Follows the node of a page to the pages declared after it and turns them back into page
    // constants, keeping their order. The result is empty both for a page outside the sequence and
    // for one without successors, so tests that need to tell these apart ask FindNode directly.
    static std::vector<int> SuccessorsOf(CCharWizardDlg& wizard, int number)
    {
        std::vector<int> pages;
        const CWizardNode* node = wizard.FindNode(wizard.GetPage(number - 1));
        if (node == nullptr || !node->m_pSuccessors)
            return pages;
        for (const CWizardDlgBase* page : *node->m_pSuccessors)
            pages.push_back(wizard.GetPageNumber(page));
        return pages;
    }

    // First among the members, so it is destroyed last and the folder is still there while the
    // other members go.
    QTemporaryDir dir;
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    // Declared after the objects it points to, so it is destroyed before them and its pointers do
    // not outlive their targets.
    CFakeAppServices services;
};

// With all three runs present there is nothing left to record, so the pages for starting, and for
// asking about another run, have no node in the sequence and the alignment leads to the save page
// alone.
TEST_F(CharWizardTest, AnOvenWithThreeRunsStartsOnTheAlignmentOfferingOnlyFitAndSave)
{
    CCharacterizedOven* oven = OvenWithRuns(3);
    // The characterised oven takes three runs, no fourth.
    std::unique_ptr<CVekfile> fourth(sample_oven::CreateSampleArtefactRun(*oven));
    EXPECT_FALSE(oven->AddArtefactRun(*fourth));
    // The path is split into a file name and a folder that keeps its closing slash. The oven
    // itself comes from the pointer, and the test never creates this file.
    auto wizard = Wizard(oven, "/data/ovens/line.ovn");
    EXPECT_EQ(wizard->IsContinuing(), 1);
    EXPECT_EQ(wizard->GetCharOvenFileName(), CString("line.ovn"));
    EXPECT_EQ(wizard->GetCharOvenFolder(), CString("/data/ovens/"));
    EXPECT_EQ(SuccessorsOf(*wizard, kCharPageAlign), std::vector<int>{kCharPageSave});
    EXPECT_EQ(wizard->FindNode(wizard->GetPage(kCharPageNewOrContinue - 1)), nullptr);
    EXPECT_EQ(wizard->FindNode(wizard->GetPage(kCharPageAnotherRun - 1)), nullptr);
    EXPECT_EQ(wizard->GetShownPage(), wizard->GetPage(kCharPageAlign - 1));
}

// Continuing needs both a recorded run and a path. The first part has a path but no runs, the
// second a run but no path, and each ends up as a new characterisation.
TEST_F(CharWizardTest, WithoutRunsOrWithoutAPathANewCharacterisationStarts)
{
    {
        auto wizard = Wizard(new CCharacterizedOven, "/data/ovens/empty.ovn");
        EXPECT_EQ(wizard->IsContinuing(), 0);
        ASSERT_NE(wizard->GetCharacterizedOven(), nullptr);
        EXPECT_EQ(wizard->GetCharacterizedOven()->GetArtefactRunCount(), 0);
        EXPECT_EQ(wizard->GetShownPage(), wizard->GetPage(kCharPageNewOrContinue - 1));
    }
    // One run is there, but the empty path alone is enough to count this as new.
    auto wizard = Wizard(OvenWithRuns(1), CString());
    EXPECT_EQ(wizard->IsContinuing(), 0);
    EXPECT_EQ(wizard->GetCharOvenFileName(), CString());
    // The folder falls back to the options' oven folder.
    EXPECT_EQ(wizard->GetCharOvenFolder(), CString((Folder("ovens") + "/").c_str()));
}

// The band under the caption names the page shown, page after page.
TEST_F(CharWizardTest, TheBandUnderTheCaptionNamesThePageShown)
{
    // Only the first page's title is given a text. It is installed before the wizard is built, so
    // it is already there when the band is filled for the first time.
    CScopedStringTable titles({{866, "New or continued characterisation"}});
    auto wizard = Wizard(nullptr, CString());
    ASSERT_NE(wizard->GetBanner(), nullptr);
    auto* banner = qobject_cast<CSimpleTextControl*>(wizard->GetBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetText(), CString("New or continued characterisation"));
    auto* first = PageOf<CCharWizardNewOrContinueDlg>(*wizard, kCharPageNewOrContinue);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->pos().y(), wizard->GetBanner()->geometry().bottom()) << "the page sits below the band";
    wizard->OnNext();
    // Checked before the band's text: had Next been refused, the shown page would still be the
    // first one and the comparison below would pass without proving anything.
    ASSERT_NE(wizard->GetShownPage(), first);
    // The second page's title is not in the string table, so the band is compared with the page's
    // own title and not with a fixed text.
    EXPECT_EQ(banner->GetText(), wizard->GetShownPage()->GetPageTitle());
}

// The switch takes effect when a wizard declares its sequence, so each half sets it and then
// builds its own wizard. With the switch on, the reset page is left out of the sequence altogether
// and is not merely skipped over.
TEST_F(CharWizardTest, SkippingLoggerProgrammingLeadsFromConnectToTheDownloadNotice)
{
    debug.SetSkipLoggerReset(TRUE);
    auto wizard = Wizard(nullptr, CString());
    EXPECT_EQ(SuccessorsOf(*wizard, kCharPageConnect), std::vector<int>{kCharPageInformDownload});
    EXPECT_EQ(wizard->FindNode(wizard->GetPage(kCharPageResetLogger - 1)), nullptr);
    debug.SetSkipLoggerReset(FALSE);
    auto programming = Wizard(nullptr, CString());
    EXPECT_EQ(SuccessorsOf(*programming, kCharPageConnect), std::vector<int>{kCharPageResetLogger});
    // The comparison is sensitive to order: programming comes first and the sensor check second.
    EXPECT_EQ(SuccessorsOf(*programming, kCharPageBattery),
              (std::vector<int>{kCharPageProgram, kCharPageCheckSensors}));
}

// Built without the helper, which would show the wizard, so that the two steps can be called one
// at a time. The pages are made, but without the developer options the sequence step returns 0 and
// leaves no page linked, not even those the options have no influence on.
TEST_F(CharWizardTest, WithoutTheDeveloperOptionsNoSequenceIsDeclared)
{
    services.debugOptions = nullptr;
    CCharWizardDlg wizard(nullptr, nullptr, OvenWithRuns(1), "/data/ovens/line.ovn");
    ASSERT_EQ(wizard.CreatePages(), 1);
    EXPECT_EQ(wizard.DefineSequence(), 0);
    for (const int page : {kCharPageNewOrContinue, kCharPageAnotherRun, kCharPageConnect, kCharPageAlign,
                           kCharPageSave})
        EXPECT_EQ(wizard.FindNode(wizard.GetPage(page - 1)), nullptr) << page;
    // The same wizard can be asked again once the options are back, so the failed attempt must not
    // leave anything that spoils a second one.
    services.debugOptions = &debug;
    EXPECT_EQ(wizard.DefineSequence(), 1);
    EXPECT_EQ(SuccessorsOf(wizard, kCharPageAlign), std::vector<int>{kCharPageSave});
}

// Three recipes come from one mid-range recipe: run 0 uses it unchanged, run 1 raises alternate
// heated zones and run 2 raises all heated zones. Unheated zones are left out of both the raising
// and the counting.
TEST_F(CharWizardTest, RunRecipesRaiseEveryOtherHeatedZoneThenAllOfThem)
{
    auto* oven = new CCharacterizedOven;
    // Inner zones 1 to 5, zone 3 unheated.
    sample_oven::SetLineZones(*oven, 500, {450, 450, 450, 450, 450}, {3}, 500, 300);
    auto wizard = Wizard(oven, CString());
    EXPECT_EQ(wizard->GetCharacterizedOven(), wizard->GetCharacterizedOven());
    // The empty path starts a new characterisation, so the zones are laid out again on whatever
    // oven the wizard now holds instead of relying on the one passed in.
    CCharacterizedOven* held = wizard->GetCharacterizedOven();
    sample_oven::SetLineZones(*held, 500, {450, 450, 450, 450, 450}, {3}, 500, 300);
    CRecipe midRange;
    // Seven zones are the entry, the five inner zones and the exit. Each inner zone gets its own
    // temperature, 101 to 105 degrees, so a value taken from the wrong zone would show up as a
    // difference.
    midRange.GetOvenSettings().SetZoneCount(7);
    for (int z = 1; z <= 5; ++z)
        midRange.GetOvenSettings().SetZoneTemperatures(z, CDegreesC(100.0 + z, 1), CDegreesC(100.0 + z, 1));
    ASSERT_EQ(wizard->SetMidRangeRecipe(&midRange), 1);
    ASSERT_NE(wizard->GetRunRecipe(2), nullptr);
    EXPECT_EQ(wizard->GetRunRecipe(3), nullptr);
    // Tells how far a run's recipe lies above the mid-range value of a zone. For zone 4 the base
    // is 104, so a recipe value of 104 plus the margin gives the margin itself.
    auto raised = [&](int run, int zone) {
        CDegreesC a;
        CDegreesC b;
        wizard->GetRunRecipe(run)->GetOvenSettings().GetZoneTemperatures(zone, a, b);
        return a.GetCelsius() - (100.0 + zone);
    };
    const double step = held->GetTemperatureMargin().GetCelsius();
    for (int zone = 1; zone <= 5; ++zone) {
        EXPECT_DOUBLE_EQ(raised(0, zone), 0.0) << zone;
        // The heated zones are 1, 2, 4 and 5. Taking every other one of these gives 1 and 4;
        // counting the unheated zone 3 as well would have given 1, 3 and 5.
        EXPECT_DOUBLE_EQ(raised(1, zone), zone == 1 || zone == 4 ? step : 0.0) << zone;
        EXPECT_DOUBLE_EQ(raised(2, zone), zone == 3 ? 0.0 : step) << zone;
    }
    // The next run to record takes the recipe of its number.
    ASSERT_EQ(wizard->PrepareArtefactRun(), 1);
    ASSERT_NE(wizard->GetCurrentRun()->GetRecipe(), nullptr);
    EXPECT_DOUBLE_EQ(wizard->GetCurrentRun()->GetRecipe()->GetOvenSettings().GetZoneCount(), 7);
}

// Activating the results page is what judges the current run and, if it is good, adds it to the
// oven. The test drives that one call through a first run, a return to the page, a second run that
// does not match and the developer's override.
TEST_F(CharWizardTest, AcceptedRunsAreAddedOnceAndAMismatchedSecondRunIsRepeated)
{
    CScopedStringTable strings({{993, "runs do not match"}, {1404, "accepted"}});
    auto wizard = Wizard(OvenWithRuns(0), CString());
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    // Twelve inner zones with the last two unheated, the same layout the recipe test uses for a
    // sample recipe that fits. The separate sample oven serves only to make runs.
    sample_oven::SetLineZones(*oven, 500, std::vector<double>(12, 450), {11, 12}, 500, 300);
    std::unique_ptr<CCharacterizedOven> sample(sample_oven::CreateSampleOvenDescription());
    auto* graph = PageOf<CCharWizardGraphResultsDlg>(*wizard, kCharPageGraphResults);
    ASSERT_NE(graph, nullptr);

    // From here the wizard holds the run, so the raw pointer is not kept or freed in this place.
    wizard->SetCurrentRun(sample_oven::CreateSampleArtefactRun(*sample));
    graph->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(graph->IsRunValid(), 1) << graph->GetResultText().GetString();
    // The graph leaves the result and the explanation below it in sight.
    ASSERT_NE(graph->GetGraphView(), nullptr);
    EXPECT_LT(graph->GetGraphView()->geometry().bottom(), graph->GetDlgItem(IDC_CHAR_RESULT_TEXT)->geometry().top());
    EXPECT_LT(graph->GetGraphView()->geometry().bottom(), graph->GetDlgItem(IDC_CHAR_EXPLANATION)->geometry().top());
    EXPECT_EQ(oven->GetArtefactRunCount(), 1);
    EXPECT_EQ(wizard->IsRunAddedToOven(), 1);
    EXPECT_EQ(wizard->HasAnyRunAccepted(), 1);
    EXPECT_EQ(graph->GetNextChoice(), 0) << "one run: the another-run question";
    // Back from the question and forward again: not added twice.
    graph->OnActivatePage(TRUE, FALSE);
    graph->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(oven->GetArtefactRunCount(), 1);

    // A second run at a conveyor speed 2 % faster.
    wizard->SetRunAddedToOven(0);
    CVekfile* second = sample_oven::CreateSampleArtefactRun(*sample);
    CLineSpeed& speed = second->GetRecipe()->GetLineSpeed();
    // A speed of 100 would become 102. The first run is the reference, so this difference alone is
    // enough for the second to be refused.
    speed.SetFirstSpeed(speed.GetSpeed(0) * 1.02);
    // Until the next line has run, the wizard still points to the deleted run, so nothing that
    // reads the current run may come between the two.
    delete wizard->GetCurrentRun();   // the wizard owns the run it holds; its setter replaces it
    wizard->SetCurrentRun(second);
    graph->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(graph->IsRunValid(), 0);
    EXPECT_EQ(graph->GetResultText(), CString("runs do not match"));
    // The refused run has not been added, and the added flag therefore stays clear. That is why
    // the same run can be judged again below and then brings the count to 2.
    EXPECT_EQ(oven->GetArtefactRunCount(), 1);
    EXPECT_EQ(graph->GetNextChoice(), 1) << "the run is repeated from the oven set-up";
    // The developer's switch accepts it without the comparison.
    debug.SetSkipRunConsistencyCheck(TRUE);
    graph->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(graph->IsRunValid(), 1);
    EXPECT_EQ(oven->GetArtefactRunCount(), 2);
}

// The page's three answers map to branch numbers: 0 records another run, 1 saves for later and 2
// goes on to the fit. Which answers are offered depends on the number of runs in the oven when the
// page is activated.
TEST_F(CharWizardTest, TheAnotherRunQuestionOffersTheFinishOnlyAfterOneRun)
{
    auto wizard = Wizard(OvenWithRuns(1), "/data/ovens/line.ovn");
    auto* page = PageOf<CCharWizardAnotherArtefactRunDlg>(*wizard, kCharPageAnotherRun);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    // isHidden and not isVisible: the page is not necessarily the one on screen, and a child of a
    // page that is not shown counts as not visible even when nobody has hidden it.
    EXPECT_FALSE(page->GetFinishRadio()->isHidden());
    EXPECT_TRUE(page->GetAnotherRadio()->isChecked());
    EXPECT_EQ(page->GetNextChoice(), 0);
    page->GetFinishRadio()->setChecked(true);
    EXPECT_EQ(page->GetNextChoice(), 2);
    page->GetSaveRadio()->setChecked(true);
    EXPECT_EQ(page->GetNextChoice(), 1);
    // Continued and nothing accepted yet in this session: no way back.
    EXPECT_EQ(page->HideBack(), 1);
    wizard->SetRunAcceptedSinceOpened(1);
    EXPECT_EQ(page->HideBack(), 0);

    std::unique_ptr<CVekfile> run(sample_oven::CreateSampleArtefactRun(*wizard->GetCharacterizedOven()));
    // The run goes straight into the oven, past the results page, so the page knows nothing of it
    // until the activation below counts the runs again.
    wizard->GetCharacterizedOven()->AddArtefactRun(*run);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page->GetFinishRadio()->isHidden()) << "two runs: a fit needs a third";
}

// Spinning moves the trace of the selected run in time, and leaving the page starts the fit. The
// first half checks the shift in both directions, the second a fit that cannot succeed.
TEST_F(CharWizardTest, AlignmentShiftsTheSelectedRunAndAFitThatFailsKeepsThePage)
{
    CScopedStringTable strings({{1038, "Run %1"}, {41690, "fit failed (%1)"}});
    auto wizard = Wizard(OvenWithRuns(1), "/data/ovens/line.ovn");
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    auto* page = PageOf<CCharWizardAlignProbesDlg>(*wizard, kCharPageAlign);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(page->GetRunList()->count(), 1);
    EXPECT_EQ(page->GetRunList()->itemText(0), QStringLiteral("Run 1"));
    // The pointer is kept across both spins, so the shift has to change this trace in place and
    // not put a new one in the combined run.
    CProbeResult* trace = page->GetCombinedRun()->GetProbeResult(0);
    ASSERT_NE(trace, nullptr);
    const long long before = trace->GetAlignmentOffset().GetMilliseconds();
    // Direction 1 adds half a second and direction 0 takes it off again: from an offset of 0 that
    // would be 500 milliseconds and then back to 0.
    page->OnSpin(1, 0);
    EXPECT_EQ(trace->GetAlignmentOffset().GetMilliseconds(), before + 500);
    page->OnSpin(0, 0);
    EXPECT_EQ(trace->GetAlignmentOffset().GetMilliseconds(), before);

    // The run has lost its recipe: the fit fails with no text of its own.
    // The page must not be left as if the oven were characterised.
    oven->GetArtefactRun(0)->GetProcessFile()->SetRecipe(nullptr, 1);
    {
        SCharBoxes boxes;
        // This is the step the wizard's Next takes. FALSE keeps the page, and the oven must not be
        // marked characterised by an attempt that ended halfway.
        EXPECT_FALSE(page->UpdateData(TRUE));
        EXPECT_FALSE(oven->IsCharacterised());
        EXPECT_EQ(GetZoneErrorText(oven), CString()) << "a failure the oven has no text for";
        ASSERT_EQ(boxes.texts.size(), 1u);
        // With no text from the oven, the page falls back on its general message and puts the
        // error detail in it: a detail of 7 would read "fit failed (7)".
        EXPECT_EQ(boxes.texts[0], "fit failed (" + std::to_string(oven->GetErrorDetail()) + ")");
    }
}

// All three runs share one graph, so the combined run has a start time of its own while the traces
// in it keep theirs. The selection only changes the pen width, and it must survive the redraw that
// follows a shift.
TEST_F(CharWizardTest, TheSelectedRunIsDrawnWiderAndTheGraphTakesTheLastRunsStart)
{
    CCharacterizedOven* oven = OvenWithRuns(3);
    // The third run started later than the others.
    oven->GetArtefactRun(2)->SetStartTimes(CMilliseconds(4000));
    auto wizard = Wizard(oven, "/data/ovens/line.ovn");
    auto* page = PageOf<CCharWizardAlignProbesDlg>(*wizard, kCharPageAlign);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(page->GetRunList()->count(), 3);
    CVekfile* combined = page->GetCombinedRun();
    CMilliseconds start;
    ASSERT_TRUE(combined->GetStartTimeAt(0, start));
    CMilliseconds lastStart;
    ASSERT_TRUE(oven->GetArtefactRun(2)->GetStartTimeAt(0, lastStart));
    EXPECT_EQ(start, lastStart);
    EXPECT_EQ(combined->GetStartTimeCount(), oven->GetArtefactRun(2)->GetStartTimeCount());
    // Each trace keeps its own start.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combined->GetProbeResult(i)->GetStartTime(), oven->GetRunSensorTrace(i)->GetStartTime()) << i;
    CSimpleGraphView* graph = page->GetGraphView();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->GetLeftMouseScrolling());
    EXPECT_FALSE(graph->GetDisableRightMouseScroll());
    // The graph fills the page below the run choice, as the page grows.
    page->resize(600, 400);
    // Recalculates the layout at once, as the sizes are read straight after the resize and no
    // events are processed in between.
    page->layout()->activate();
    EXPECT_GT(graph->height(), 250);
    EXPECT_GT(graph->width(), 500);
    // Collects the pen widths in series order and leaves out series that are not lines, so that
    // three runs yield three numbers. They are read anew on each call because a selection or a
    // shift may have redrawn the series.
    auto widths = [graph] {
        std::vector<long> pens;
        for (long i = 0; i < graph->GetSeriesCount(); ++i)
            if (graph->GetSeries(i).GetState()->IsLineClass())
                pens.push_back(graph->GetSeries(i).GetLinePen().GetWidth());
        return pens;
    };
    // The first run is selected at the start, hence 2 for it and 1 for the others; choosing index
    // 2 moves the wider pen to the third.
    EXPECT_EQ(widths(), (std::vector<long>{2, 1, 1}));
    page->GetRunList()->setCurrentIndex(2);
    EXPECT_EQ(widths(), (std::vector<long>{1, 1, 2}));
    // A shift keeps the selected run drawn wider.
    page->OnSpin(1, 0);
    EXPECT_EQ(widths(), (std::vector<long>{1, 1, 2}));
}

// The counterpart of the failing fit: one run with its recipe in place is enough, and leaving the
// page characterises the oven.
TEST_F(CharWizardTest, AlignedRunsAreFittedAndThePageIsLeft)
{
    auto wizard = Wizard(OvenWithRuns(1), "/data/ovens/line.ovn");
    auto* page = PageOf<CCharWizardAlignProbesDlg>(*wizard, kCharPageAlign);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    // Catches a message the fit might raise, so a failure shows that text in the test output
    // instead of waiting for somebody to answer a box.
    SCharBoxes boxes;
    EXPECT_TRUE(page->UpdateData(TRUE)) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    EXPECT_TRUE(wizard->GetCharacterizedOven()->IsCharacterised());
}

// The page works on the oven in the wizard's process file and writes its repairs straight into it.
// Activation repairs what it finds, a changed cell repairs its own pair of temperatures, and a
// marker click changes the heating of one zone.
TEST_F(CharWizardTest, ZoneSettingsAreRepairedAndHeatedZonesStayOneBlock)
{
    auto wizard = Wizard(nullptr, CString());
    CProcessFile* file = wizard->GetProcessFile();
    COven* oven = file->GetOven();
    ASSERT_NE(oven, nullptr);
    auto* page = PageOf<CCharWizardZoneSettingsDlg>(*wizard, kCharPageZoneSettings);
    ASSERT_NE(page, nullptr);
    // The name column takes the second and third widths of the list.
    const CScopedStringTable layout({{1070, "40,30,60,70,70"}, {1071, "32"}});

    // Entry, one inner zone, exit: one row, the zone keeps its flag.
    sample_oven::SetLineZones(*oven, 500, {450}, {}, 500, 300);
    // Both values lie outside the permitted 20 to 600 degrees. Activation pulls 0 up to 20 and 650
    // down to 600 and notes that the settings have changed.
    oven->GetZone(1)->SetFirstTemperature(CDegreesC(0.0, 1));
    oven->GetZone(1)->SetSecondTemperature(CDegreesC(650.0, 1));
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 1u);
    EXPECT_EQ(page->GetGrid()->GetColWidth(1), 40);
    EXPECT_EQ(page->GetGrid()->GetColWidth(2), 90);
    EXPECT_EQ(page->GetGrid()->GetColWidth(3), 70);
    EXPECT_EQ(page->GetGrid()->GetColWidth(4), 70);
    EXPECT_EQ(page->GetGrid()->GetRowHeight(0), 32);
    EXPECT_EQ(oven->IsZoneHeated(1), 1);
    EXPECT_DOUBLE_EQ(oven->GetZone(1)->GetFirstTemperature().GetCelsius(), 20.0);
    EXPECT_DOUBLE_EQ(oven->GetZone(1)->GetSecondTemperature().GetCelsius(), 600.0);
    EXPECT_EQ(wizard->GetZoneSettingsChanged(), 1);

    // Four inner zones: the last cools; a highest of 20 under a lowest of
    // 150 gives 20 and 21.
    sample_oven::SetLineZones(*oven, 500, {450, 450, 450, 450}, {}, 500, 300);
    // The page reads the zones when it is activated, so the new layout reaches the grid only
    // through this call. Six zones less entry and exit leave four rows.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 4u);
    EXPECT_EQ(oven->IsZoneHeated(4), 0);
    page->GetGrid()->SetCellValue(1, 3, 150.0, 0, 0.0, 0.0);
    page->GetGrid()->SetCellValue(1, 4, 20.0, 0, 0.0, 0.0);
    // SetCellValue only fills the cells; this call carries the row into the oven. The lowest gives
    // way to the newly entered 20, which is also the bottom of the range, and the highest ends up
    // one degree above it so that the two never coincide.
    EXPECT_EQ(page->OnCellChanged(1, 4), 0);
    EXPECT_DOUBLE_EQ(oven->GetZone(1)->GetFirstTemperature().GetCelsius(), 20.0);
    EXPECT_DOUBLE_EQ(oven->GetZone(1)->GetSecondTemperature().GetCelsius(), 21.0);
    // Row 9 does not exist, and the call answers -1 without touching a zone.
    EXPECT_EQ(page->OnCellChanged(9, 3), -1);

    // Heated 1-3: the middle one would split the block, an end one may go.
    page->OnMarkerClicked(2, 1);
    EXPECT_EQ(oven->IsZoneHeated(2), 1);
    page->OnMarkerClicked(3, 1);
    EXPECT_EQ(oven->IsZoneHeated(3), 0);
    // The marker column numbers the heated zones again, the unheated left blank.
    const char* numbers[] = {"1", "2", "", ""};
    for (DWORD row = 1; row <= 4; ++row)
        EXPECT_EQ(page->GetGrid()->GetCellCStringValue(row, 1), CString(numbers[row - 1])) << row;

    // A protected, locked oven: nothing editable and the notice shown.
    oven->SetPassword("secret");
    // The protection is looked at on activation, so a page already on screen would not notice the
    // password set a line earlier.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->IsEditable(), 0);
    EXPECT_FALSE(page->GetDlgItem(IDC_CHAR_ZONE_LOCKED)->isHidden());
    EXPECT_FALSE(page->GetGrid()->IsCellEnabled(1, 3));

    // Left forward, the characterised oven takes the description.
    EXPECT_EQ(page->GetNextChoice(), 0);
    EXPECT_EQ(file->GetOven(), wizard->GetCharacterizedOven());
    EXPECT_EQ(wizard->GetCharacterizedOven()->GetZoneCount(), 6);
}

// A zone temperature still being typed when the page is left (the cell not
// left), by Next or by Back, goes into the oven once its cell's range (20 to
// 600 degrees Celsius) takes it; one out of range is told, stays typed in its
// cell and keeps the page.
TEST_F(CharWizardTest, LeavingTheZoneSettingsStoresTheTemperatureStillBeingTyped)
{
    // The text of the range message, with places for both limits, so that the test can recognise
    // the lower one in what the user is told.
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    // Each case starts from 150 and 250 degrees, types over one of them and leaves by Next or
    // Back. An accepted text changes only its own value, so typing 180 as the lowest stores 180
    // and 250; a refused one such as 700 leaves 150 and 250.
    struct Case
    {
        ROWCOL column;   // 3: the lowest, 4: the highest
        const char* typed;
        BOOL forward;
        bool refused;
        double lowest, highest;   // the zone's temperatures stored, Celsius
    };
    for (const Case& c : {Case{3, "180", TRUE, false, 180.0, 250.0}, Case{4, "320", TRUE, false, 150.0, 320.0},
                          Case{4, "310", FALSE, false, 150.0, 310.0}, Case{4, "700", TRUE, true, 150.0, 250.0},
                          Case{3, "5", FALSE, true, 150.0, 250.0}}) {
        SCOPED_TRACE(c.typed);
        // A fresh wizard for each case, so that text left in a cell by a refused case cannot reach
        // the next one.
        auto wizard = Wizard(nullptr, CString());
        COven* oven = wizard->GetProcessFile()->GetOven();
        ASSERT_NE(oven, nullptr);
        auto* page = PageOf<CCharWizardZoneSettingsDlg>(*wizard, kCharPageZoneSettings);
        ASSERT_NE(page, nullptr);
        sample_oven::SetLineZones(*oven, 500, {450, 450, 450}, {}, 500, 300);
        page->OnActivatePage(TRUE, TRUE);
        // Both cells are filled before the one call that stores them, so the pair is taken
        // together and no half-entered pair has to be repaired.
        page->GetGrid()->SetCellValue(1, 3, 150.0, 0, 0.0, 0.0);
        page->GetGrid()->SetCellValue(1, 4, 250.0, 0, 0.0, 0.0);
        page->OnCellChanged(1, 4);
        // Leaves the cell in the middle of editing: the text is in its control, but nothing has
        // been stored yet.
        grid_typing::TypeIntoCell(*page->GetGrid(), 1, c.column, c.typed);
        messages.clear();
        // What the wizard's Next and Back do.
        bool left = false;
        // Going forward, the page is told first and UpdateData then decides whether it may be
        // left. Going back, CanGoBack decides before the page is told, so a refused value stops
        // the move before OnLeavePage runs.
        if (c.forward) {
            page->OnLeavePage(TRUE);
            left = page->UpdateData(TRUE) != FALSE;
        } else if (page->CanGoBack()) {
            page->OnLeavePage(FALSE);
            left = true;
        }
        EXPECT_EQ(left, !c.refused);
        ASSERT_EQ(messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NE(messages[0].find("between 20"), std::string::npos) << messages[0];
            CString shown;
            // Read from the control of the current cell and not from the grid's stored value,
            // because the refused text exists only in the control.
            page->GetGrid()->GetCurrentCellControl()->GetCurrentText(shown);
            EXPECT_EQ(std::string(shown.GetString()), c.typed) << "the typed text stays in its cell";
        }
        const CZone* zone = oven->GetZone(1);
        EXPECT_DOUBLE_EQ(zone->GetFirstTemperature().GetCelsius(), c.lowest);
        EXPECT_DOUBLE_EQ(zone->GetSecondTemperature().GetCelsius(), c.highest);
    }
}

// Each legend picture is looked up on its own: one supplied by the bitmap source is used as it is,
// and one the source does not have is drawn instead.
TEST_F(CharWizardTest, TheZoneLegendShowsThePacksPicturesOrDrawnMarkers)
{
    // The pack has the heated zone's picture only.
    QImage packed(4, 4, QImage::Format_RGB32);
    packed.fill(Qt::green);
    // Returning false means that there is no such picture. The source is in place before the
    // wizard is built, so the legend already finds it when the page is initialised.
    kalvix::ui::CScopedBitmapSource source([&packed](UINT id, QImage& image) {
        if (id != IDB_CHAR_ZONE_HEATED)
            return false;
        image = packed;
        return true;
    });
    auto wizard = Wizard(nullptr, CString());
    auto* page = PageOf<CCharWizardZoneSettingsDlg>(*wizard, kCharPageZoneSettings);
    ASSERT_NE(page, nullptr);
    const auto picture = [page](int id) { return page->GetDlgItemAs<QLabel>(id)->pixmap(Qt::ReturnByValue).toImage(); };
    const QImage heated = picture(IDC_CHAR_ZONE_HEATED_PICTURE);
    EXPECT_EQ(heated.size(), QSize(4, 4));
    EXPECT_EQ(QColor(heated.pixel(1, 1)), QColor(Qt::green));
    // The unheated marker is drawn in the grid's blue.
    const QImage unheated = picture(IDC_CHAR_ZONE_UNHEATED_PICTURE);
    ASSERT_FALSE(unheated.isNull());
    // The middle of the marker is sampled, where a border or background at the edge cannot affect
    // the colour.
    EXPECT_EQ(QColor(unheated.pixel(unheated.width() / 2, unheated.height() / 2)), QColor(0, 0, 255));
    EXPECT_FALSE(page->GetDlgItem(IDC_CHAR_ZONE_UNHEATED_PICTURE)->isHidden());
}

// The page is followed from the proposed name through refused names to a written file, then to the
// question before replacing it. Completing the page is what saves, so IsPageComplete has side
// effects and its result says whether the file was written.
TEST_F(CharWizardTest, TheSavePageNamesChecksAndWritesTheOvenFile)
{
    CScopedStringTable strings({{41691, "characterised"}, {489, ".ovn"}, {488, "blank"}, {1182, "bad"},
                                {490, "replace?"}});
    const std::string folder = Folder("ovens");
    auto wizard = Wizard(OvenWithRuns(1), CString((folder + "/line.ovn").c_str()));
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    auto* page = PageOf<CCharWizardSaveDlg>(*wizard, kCharPageSave);
    ASSERT_NE(page, nullptr);
    // A new characterisation: the oven's name, else the base name of the
    // oven file it was described in, makes the proposal.
    struct Proposal {
        const char* description;
        const char* ovenFile;
        const char* proposed;
    };
    // The oven's own description wins over the file name, and the suffix goes in brackets after
    // either. With neither, the suffix stands alone and without brackets.
    for (const Proposal& c : {Proposal{"Line 3", "/ovens/reflow.oven", "Line 3(characterised)"},
                              Proposal{"", "/ovens/Line 4.oven", "Line 4(characterised)"},
                              Proposal{"", "", "characterised"}}) {
        // The wizard was opened with line.ovn; emptying the name makes the page propose one afresh
        // instead of offering that file again.
        wizard->SetCharOvenFileName(CString());
        oven->SetDescription(c.description);
        oven->SetFilePath(c.ovenFile);
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->GetNameEdit()->text(), QString::fromLatin1(c.proposed)) << c.ovenFile;
    }
    EXPECT_EQ(wizard->IsOnSavePage(), 1);

    struct Case {
        const char* typed;
        UINT message;
    };
    // Spaces alone count as blank, a colon is not allowed, and neither are two dots. Each case
    // must raise exactly one box, identified by its help id, and keep the page.
    for (const Case& c : {Case{"   ", 488}, Case{"a:b", 1182}, Case{"a.b.c", 1182}}) {
        SCharBoxes boxes;
        page->GetNameEdit()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(page->IsPageComplete(TRUE), 0) << c.typed;
        ASSERT_EQ(boxes.ids.size(), 1u) << c.typed;
        EXPECT_EQ(boxes.ids[0], c.message) << c.typed;
    }

    {
        SCharBoxes boxes;
        // A single dot is accepted and what follows it is taken as an extension: "oven.rev2" is
        // written as oven.ovn, and the oven's description becomes "oven".
        page->GetNameEdit()->setText(QStringLiteral("oven.rev2"));
        EXPECT_EQ(page->IsPageComplete(TRUE), 1);
        EXPECT_TRUE(boxes.ids.empty());
        EXPECT_EQ(oven->GetFilePath(), CString((folder + "/oven.ovn").c_str()));
        EXPECT_EQ(oven->GetDescription(), CString("oven"));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "/oven.ovn")));
    }
    // Another file of that name is there now: No keeps the page.
    {
        // The question comes although this same page has just written the file: being there is
        // enough, unless it is the file the wizard was opened to continue.
        SCharBoxes boxes(IDNO);
        EXPECT_EQ(page->IsPageComplete(TRUE), 0);
        ASSERT_EQ(boxes.ids.size(), 1u);
        EXPECT_EQ(boxes.ids[0], 490u);
    }
    // The file being continued is overwritten without a question, whatever
    // the letter case.
    auto continued = Wizard(OvenWithRuns(1), CString((folder + "/oven.ovn").c_str()));
    auto* again = PageOf<CCharWizardSaveDlg>(*continued, kCharPageSave);
    again->OnActivatePage(TRUE, TRUE);
    // The name of the continued file is offered without its extension and without the suffix given
    // to a new characterisation.
    EXPECT_EQ(again->GetNameEdit()->text(), QStringLiteral("oven"));
    SCharBoxes none;
    EXPECT_EQ(again->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(none.ids.empty());
}

// The save page's file dialog starts in the oven folder, or, while the
// options name none, in the user's folder last used (never the program
// folder); the file chosen gives the name and the folder.
TEST_F(CharWizardTest, TheSavePagesBrowseStartsInTheOvenFolderAndTakesTheFileChosen)
{
    CScopedStringTable strings({{489, ".ovn"}, {362, "*.ovn"}, {361, "Ovens|*.ovn||"}});
    // Gives the program folder a place of its own, so a dialog that started there would be told
    // apart from both expected folders.
    services.programFolder = Folder("program").c_str();
    const std::string chosen = Folder("elsewhere") + "/Line 7.ovn";
    // The order of the two passes matters. In the first, the user picks a file in the "elsewhere"
    // folder, which thereby becomes the folder last used; the second has no oven folder and
    // expects the dialog to start there.
    for (const std::string& ovens : {Folder("ovens"), std::string()}) {
        SCOPED_TRACE(ovens);
        options.SetOvenDir(ovens.c_str());
        auto wizard = Wizard(OvenWithRuns(1), CString());
        auto* page = PageOf<CCharWizardSaveDlg>(*wizard, kCharPageSave);
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        std::vector<std::string> started;
        // Stands in for the file dialog: it notes where the dialog would open, supplies the chosen
        // file and returns true as if the user had confirmed.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                started.emplace_back(request.initialFolder.GetString());
                paths.push_back(chosen.c_str());
                return true;
            });
        page->GetBrowseButton()->click();
        ASSERT_EQ(started.size(), 1u);
        // Canonical paths are compared, since the same folder may be written with a closing slash
        // or reached through a symbolic link.
        EXPECT_EQ(QDir(QString::fromStdString(started[0])).canonicalPath(),
                  QDir(QString::fromStdString(ovens.empty() ? Folder("elsewhere") : ovens)).canonicalPath());
        EXPECT_EQ(page->GetNameEdit()->text(), QStringLiteral("Line 7"));
        EXPECT_EQ(QDir(QString(page->GetFolder().GetString())).canonicalPath(),
                  QDir(QString::fromStdString(Folder("elsewhere"))).canonicalPath());
    }
}

// Goes through the pages for an unfinished characterisation, an oven and a recipe in turn. Files
// are put in place before the page that lists them is activated, because the lists are filled
// then.
TEST_F(CharWizardTest, ChoicePagesRefuseWhatCannotBeCharacterised)
{
    CScopedStringTable strings({{876, "choose one"}, {1394, "no heated zone"}, {362, "*.ovn"}, {369, "*.rcx"}});
    auto wizard = Wizard(nullptr, CString());
    // No unfinished characterisation in the oven folder.
    auto* charOvens = PageOf<CCharWizardSelectCharOvenDlg>(*wizard, kCharPageSelectCharOven);
    ASSERT_NE(charOvens, nullptr);
    charOvens->OnActivatePage(TRUE, TRUE);
    // The list is both empty and disabled, and going on without a choice is answered by a message
    // and not by a silent refusal.
    EXPECT_EQ(charOvens->GetList()->count(), 0);
    EXPECT_FALSE(charOvens->GetList()->isEnabled());
    {
        SCharBoxes boxes;
        EXPECT_EQ(charOvens->IsPageComplete(TRUE), 0);
        ASSERT_EQ(boxes.ids.size(), 1u);
        EXPECT_EQ(boxes.ids[0], 876u);
    }

    const std::string folder = Folder("ovens");
    {
        // Two ovens that go different ways: one is usable but has a password, the other can be
        // opened but has both inner zones unheated.
        COven locked;
        sample_oven::SetLineZones(locked, 500, {450, 450}, {}, 500, 300);
        locked.SetPassword("secret");
        ASSERT_TRUE(SaveOven(&locked, (folder + "/locked.ovn").c_str()));
        COven cold;
        sample_oven::SetLineZones(cold, 500, {450, 450}, {1, 2}, 500, 300);
        ASSERT_TRUE(SaveOven(&cold, (folder + "/cold.ovn").c_str()));
    }
    auto* ovens = PageOf<CCharWizardSelectOvenDlg>(*wizard, kCharPageSelectOven);
    ASSERT_NE(ovens, nullptr);
    ovens->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(ovens->GetList()->count(), 2);
    EXPECT_TRUE(ovens->GetExistingRadio()->isChecked());
    // The row is looked up because the order of the list is not assumed. With exactly two entries,
    // 1 minus this row is the other one: 0 gives 1 and 1 gives 0.
    const int lockedRow = ovens->GetList()->FindFile((folder + "/locked.ovn").c_str());
    ovens->GetList()->setCurrentRow(lockedRow);
    EXPECT_TRUE(ovens->UpdateData(TRUE));
    EXPECT_EQ(ovens->GetNextChoice(), 2) << "a protected oven asks for its password";
    ovens->GetList()->setCurrentRow(1 - lockedRow);
    {
        SCharBoxes boxes;
        EXPECT_FALSE(ovens->UpdateData(TRUE));
        ASSERT_EQ(boxes.ids.size(), 1u);
        EXPECT_EQ(boxes.ids[0], 1394u);
    }
    // click() is used so that the button's clicked signal is sent as for a real user. A new oven
    // needs no selection in the list, so the unusable oven still selected there no longer stands
    // in the way.
    ovens->GetNewRadio()->click();
    EXPECT_TRUE(ovens->UpdateData(TRUE));
    EXPECT_EQ(ovens->GetNextChoice(), 1);
    EXPECT_EQ(wizard->GetZoneSettingsChanged(), 1);

    // Only recipes with the characterised oven's zone count are offered.
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    sample_oven::SetLineZones(*oven, 500, std::vector<double>(12, 450), {11, 12}, 500, 300);
    const std::string recipes = Folder("recipes");
    {
        std::unique_ptr<CRecipe> fits(sample_oven::CreateSampleRecipe());
        ASSERT_TRUE(SaveRecipe(fits.get(), (recipes + "/fits.rcx").c_str()));
        CRecipe other;
        // Five zones against the fourteen of the oven, twelve inner ones with entry and exit, so
        // this recipe stays out of the list.
        other.GetOvenSettings().SetZoneCount(5);
        ASSERT_TRUE(SaveRecipe(&other, (recipes + "/other.rcx").c_str()));
    }
    auto* recipePage = PageOf<CCharWizardSelectRecipeDlg>(*wizard, kCharPageSelectRecipe);
    ASSERT_NE(recipePage, nullptr);
    recipePage->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(recipePage->GetList()->count(), 1);
    EXPECT_EQ(recipePage->GetList()->item(0)->text(), QStringLiteral("fits"));
}

// The browse buttons of the choice pages: a file that cannot serve the
// page is refused with the reason and the dialog asks again; the file then
// taken becomes the page's choice and joins its list.
TEST_F(CharWizardTest, BrowsingRefusesFilesThatCannotServeThePageAndSaysWhy)
{
    CScopedStringTable strings({{1167, "no characterised oven"},
                                {1168, "characterised already"},
                                {1169, "a characterised oven"},
                                {1170, "no oven"},
                                {1171, "no recipe"},
                                {1135, "too few zones"},
                                {362, "*.ovn"},
                                {369, "*.rcx"}});
    std::vector<std::string> messages;
    // Refusals are reported through the document message handler and not through message boxes.
    // The test collects them here and, further down, checks that no box appeared.
    SetDocumentMessageHandler([&messages](const CString& text, unsigned) { messages.emplace_back(text.GetString()); });
    const std::string picked = Folder("picked");
    auto at = [&picked](const char* name) { return picked + "/" + name; };
    {
        std::unique_ptr<CCharacterizedOven> unfinished(OvenWithRuns(1));
        ASSERT_TRUE(SaveOven(unfinished.get(), at("unfinished.ovn").c_str()));
        // Filled in by the sample's own characterisation; shown only if that fails, to tell why
        // there is no finished oven to save.
        int code = 0;
        std::unique_ptr<CCharacterizedOven> done(sample_oven::CreateSampleCharacterizedOven(&code));
        ASSERT_NE(done, nullptr) << code;
        ASSERT_TRUE(SaveOven(done.get(), at("done.ovn").c_str()));
        COven plain;
        sample_oven::SetLineZones(plain, 500, {450, 450}, {}, 500, 300);
        ASSERT_TRUE(SaveOven(&plain, at("plain.ovn").c_str()));
        std::unique_ptr<CRecipe> fits(sample_oven::CreateSampleRecipe());
        ASSERT_TRUE(SaveRecipe(fits.get(), at("fits.rcx").c_str()));
        CRecipe short5;
        short5.GetOvenSettings().SetZoneCount(5);
        ASSERT_TRUE(SaveRecipe(&short5, at("short.rcx").c_str()));
    }
    auto wizard = Wizard(nullptr, CString());
    // Twelve inner zones with entry and exit make fourteen, which the sample recipe fits and the
    // recipe with five zones does not.
    sample_oven::SetLineZones(*wizard->GetCharacterizedOven(), 500, std::vector<double>(12, 450), {11, 12}, 500, 300);

    struct Case {
        int page;
        std::vector<std::string> answers;   // the files the user picks in turn
        std::vector<std::string> refusals;  // what the user is told
    };
    // In each case the last answer is the one the page can use, and each answer before it brings
    // one refusal in the same order. A file of the wrong kind, such as a recipe on the oven page,
    // is refused as well as an oven in the wrong state.
    const Case cases[] = {
        {kCharPageSelectCharOven, {"plain.ovn", "done.ovn", "unfinished.ovn"},
         {"no characterised oven", "characterised already"}},
        {kCharPageSelectOven, {"unfinished.ovn", "fits.rcx", "plain.ovn"}, {"a characterised oven", "no oven"}},
        {kCharPageSelectRecipe, {"short.rcx", "plain.ovn", "fits.rcx"}, {"too few zones", "no recipe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        messages.clear();
        SCharBoxes boxes;
        // The three pages have different types, so the base class is used and the list is found
        // among the children.
        auto* page = dynamic_cast<CWizardDlgBase*>(wizard->GetPage(c.page - 1));
        ASSERT_NE(page, nullptr);
        page->EnsureInitialised();
        page->OnActivatePage(TRUE, TRUE);
        auto* list = page->findChild<CFileListBox*>();
        ASSERT_NE(list, nullptr);
        size_t asked = 0;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                // Once the answers run out the dialog counts as cancelled. Without this, a page
                // that wrongly refused its last file would go on asking for ever.
                if (asked >= c.answers.size())
                    return false;
                paths.push_back(at(c.answers[asked++].c_str()).c_str());
                return true;
            });
        // With nothing listed a page offers the new-file choice: the user
        // turns to an existing file first.
        if (auto* choice = dynamic_cast<CCharWizardFileChoicePage*>(page))
            choice->GetExistingRadio()->click();
        auto* browse = qobject_cast<QPushButton*>(page->GetDlgItem(IDC_CHAR_SELECT_BROWSE));
        ASSERT_NE(browse, nullptr);
        ASSERT_TRUE(browse->isEnabled());
        browse->click();
        // Every answer was used and no further one requested in vain: the page asked again after
        // each refusal until it had a file it could take.
        EXPECT_EQ(asked, c.answers.size());
        EXPECT_EQ(messages, c.refusals);
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        const std::string chosen = at(c.answers.back().c_str());
        // FindFile gives a negative number for a file not listed. The chosen files lie outside the
        // folders the lists are filled from, so a row here can only come from browsing.
        const int row = list->FindFile(chosen.c_str());
        EXPECT_GE(row, 0) << "the file taken joins the list";
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_TRUE(list->isEnabled());
        // The selected path is asked for through the type that offers it, hence the two casts; the
        // list checks above hold for whichever page this is.
        if (auto* choice = dynamic_cast<CCharWizardFileChoicePage*>(page)) {
            EXPECT_EQ(std::string(choice->GetSelectedPath().GetString()), chosen);
            EXPECT_TRUE(choice->GetExistingRadio()->isChecked());
        } else if (auto* charOvens = dynamic_cast<CCharWizardSelectCharOvenDlg*>(page)) {
            EXPECT_EQ(std::string(charOvens->GetSelectedPath().GetString()), chosen);
        }
    }
    // The handler refers to the local vector, so it is taken out before the vector goes.
    SetDocumentMessageHandler(nullptr);
}

// The boxes are set to answer Yes in both parts, so the difference lies only in whether a run has
// been accepted since the wizard was opened; the run the oven came with does not count.
TEST_F(CharWizardTest, CancelAsksToSaveOnlyAfterAnAcceptedRun)
{
    {
        SCharBoxes boxes(IDYES);
        auto wizard = Wizard(OvenWithRuns(1), "/data/ovens/line.ovn");
        wizard->OnClose();
        EXPECT_TRUE(boxes.texts.empty()) << "nothing accepted: no question";
    }
    SCharBoxes boxes(IDYES);
    auto wizard = Wizard(OvenWithRuns(1), "/data/ovens/line.ovn");
    // Prepares a current run and then sets the flags by hand, which puts the wizard in the state
    // it would have after a recording, on the save page.
    wizard->PrepareArtefactRun();
    wizard->SetAnyRunAccepted(1);
    wizard->SetOnSavePage(1);
    wizard->OnClose();
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(wizard->isVisible()) << "Yes on the save page: the page saves";
}

// Closes the same wizard three times: the file dialog is cancelled, then the file cannot be
// written, then the save succeeds. The first two must leave the wizard open with its runs, so that
// the next attempt has everything it needs.
TEST_F(CharWizardTest, CancelWithYesSavesTheRunsSoFarWhereTheUserChooses)
{
    CScopedStringTable strings(
        {{2609, "save the runs?"}, {362, "*.ovn"}, {361, "Ovens|*.ovn||"}, {1164, "Characterised Oven"}});
    const std::string path = Folder("ovens") + "/later.ovn";
    auto wizard = Wizard(OvenWithRuns(1), "/data/ovens/line.ovn");
    wizard->PrepareArtefactRun();
    wizard->SetAnyRunAccepted(1);
    std::vector<CString> proposed;
    {
        // The file dialog cancelled: the wizard stays.
        SCharBoxes boxes(IDYES);
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>&, int&) {
                proposed.push_back(request.fileName);
                return false;
            });
        wizard->OnClose();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"save the runs?"});
        EXPECT_TRUE(wizard->isVisible());
        // An oven without a file yet is offered under the general name, in
        // the oven folder.
        ASSERT_EQ(proposed.size(), 1u);
        // The wizard was opened with a path, but the oven was made in memory and has no file of
        // its own, so the path plays no part in the proposal.
        EXPECT_EQ(std::string(proposed[0].GetString()), Folder("ovens") + "/Characterised Oven");
    }
    {
        // A file that cannot be written: the wizard stays, the runs with it.
        SCharBoxes boxes(IDYES);
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                // The folder does not exist and is not created, so the write fails after the user
                // has already confirmed the dialog.
                paths.push_back((Folder("ovens") + "/no such folder/later.ovn").c_str());
                return true;
            });
        std::vector<std::string> messages;
        SetDocumentMessageHandler([&messages](const CString& text, unsigned) { messages.emplace_back(text.GetString()); });
        wizard->OnClose();
        // Removed as soon as the close is over, since the handler writes to a vector that ends
        // with this block.
        SetDocumentMessageHandler(nullptr);
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(messages.size(), 1u) << "the failure is told";
        EXPECT_EQ(wizard->GetCharacterizedOven()->GetArtefactRunCount(), 1);
    }
    SCharBoxes boxes(IDYES);
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(path.c_str());
            return true;
        });
    wizard->OnClose();
    EXPECT_FALSE(wizard->isVisible());
    // Saving on the way out does not make the wizard finished: the caller still learns that it was
    // cancelled.
    EXPECT_EQ(wizard->result(), IDCANCEL);
    EXPECT_EQ(wizard->GetCharacterizedOven()->GetFilePath(), CString(path.c_str()));
    // Read back from disk into a separate oven, which shows that the run is in the file and that
    // the oven was stored as unfinished.
    CCharacterizedOven reread;
    ASSERT_TRUE(LoadOven(&reread, path.c_str(), 0, 0));
    EXPECT_EQ(reread.GetArtefactRunCount(), 1);
    EXPECT_FALSE(reread.IsCharacterised());
}

// Follows the pages around a recording: the set-up page that makes the run, the notice before the
// logger is reset and, at the end, the first page starting over with the same oven.
TEST_F(CharWizardTest, RunPagesMakeTheNextRunAndTellWhichItIs)
{
    CScopedStringTable strings({{1039, "first"}, {1040, "second"}, {1041, "third"}, {1968, "bluetooth"}});
    auto wizard = Wizard(OvenWithRuns(2), "/data/ovens/line.ovn");
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    std::unique_ptr<CRecipe> midRange(sample_oven::CreateSampleRecipe());
    // Set before the set-up page is activated, because that page shows the recipe made from it for
    // the coming run.
    ASSERT_EQ(wizard->SetMidRangeRecipe(midRange.get()), 1);
    auto* setup = PageOf<CCharWizardPromptOvenSetupDlg>(*wizard, kCharPagePromptOvenSetup);
    ASSERT_NE(setup, nullptr);
    setup->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(kalvix::ui::GetControlQText(setup->GetDlgItem(IDC_CHAR_RESULT_TEXT)), QStringLiteral("third"));
    // The text stands below the oven settings, not over them.
    setup->resize(600, 400);
    setup->layout()->activate();
    EXPECT_GE(setup->GetDlgItem(IDC_CHAR_RESULT_TEXT)->geometry().top(),
              setup->GetDlgItem(IDC_OVEN_SETUP_GRID)->geometry().bottom());
    // Two runs are in the oven, so the next is the third, and its recipe has index 2.
    EXPECT_EQ(setup->m_pRecipe, wizard->GetRunRecipe(2));
    ASSERT_NE(wizard->GetCurrentRun(), nullptr);
    EXPECT_EQ(wizard->GetCurrentRun()->GetProbeCount(true), 0);
    // Shown again (after Back): a new, empty run.
    wizard->GetCurrentRun()->AddProbeResult(new CProbeResult(1));
    setup->OnActivatePage(TRUE, FALSE);
    EXPECT_EQ(wizard->GetCurrentRun()->GetProbeCount(true), 0);

    // The logger notice keeps its own text when the logger is not reached
    // over Bluetooth (no communications manager here).
    auto* notice = PageOf<CCharWizardInformLoggerReset>(*wizard, kCharPageInformReset);
    ASSERT_NE(notice, nullptr);
    // The text is noted before activation and compared afterwards, so the test does not depend on
    // its wording; the Bluetooth text in the string table must not take its place.
    const QString before = kalvix::ui::GetControlQText(notice->GetDlgItem(IDC_CHAR_RESET_NOTE));
    notice->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(kalvix::ui::GetControlQText(notice->GetDlgItem(IDC_CHAR_RESET_NOTE)), before);
    EXPECT_EQ(notice->HideBack(), 1);
    EXPECT_EQ(notice->GetPictureId(), static_cast<UINT>(GetCommsPageResourceId())) << "not the wizard's own picture";

    // A new characterisation gives the oven a fresh sensor model.
    auto* start = PageOf<CCharWizardNewOrContinueDlg>(*wizard, kCharPageNewOrContinue);
    ASSERT_NE(start, nullptr);
    // Kept for its address alone. The old sensor may be gone once the page has been left, so this
    // pointer is compared and not followed.
    const CSensor* oldSensor = oven->GetSensor();
    ASSERT_NE(oldSensor, nullptr);
    EXPECT_EQ(start->GetNextChoice(), 1);
    // Leaving the first page forward is what starts over: the wizard stops continuing, although it
    // was opened with two runs and a path, and the oven receives its new sensor.
    start->OnLeavePage(TRUE);
    EXPECT_EQ(wizard->IsContinuing(), 0);
    EXPECT_NE(oven->GetSensor(), nullptr);
    EXPECT_NE(oven->GetSensor(), oldSensor);
}

} // namespace
} // namespace char_wizard_test
