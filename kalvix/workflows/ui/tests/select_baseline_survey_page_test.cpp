// The baseline survey selection page: the surveys of the run-file folder,
// sorting by column, browsing, and the survey handed to the wizard.
#include "kalvix/workflows/ui/select_baseline_survey_page.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "kalvix/workflows/ui/operator_wizard.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace select_baseline_survey_page_test {
namespace {

class SelectBaselineSurveyTest : public ::testing::Test
{
protected:
    SelectBaselineSurveyTest()
    {
        kalvix::ui::test::App();
        services.options = &options;
        options.SetVekfileDir(Folder());
        CStringTable::Instance().Set(752, "Choose a baseline survey");
        // Runs read back with the recipes of an oven installation, which
        // carry the survey's limits.
        struct FurnaceRecipes : CRecipeCreator {
            CRecipe* CreateRecipe() override { return new CFurnaceRecipe; }
        };
        SetRecipeCreator(new FurnaceRecipes);
    }
    ~SelectBaselineSurveyTest() override { SetRecipeCreator(nullptr); }
    CString Folder() const { return CString(folder.path().toUtf8().constData()); }
    // What the survey's recipe gives to judge a run by: none (a survey made
    // from a plain run file), the oven installation's limits, or a curve.
    enum class Judges { nothing, limits, curve };
    CString Write(const char* name, int runType, const char* maker, Judges judges = Judges::nothing)
    {
        std::unique_ptr<CVekfile> run = MakeSampleRun(2, 20, [](int, int sample) { return 20.0 + sample; }, true);
        run->SetRunType(runType);
        run->GetProcessFile()->GetOven()->SetManufacturer(maker);
        if (judges == Judges::nothing)
            run->GetProcessFile()->SetRecipe(nullptr, 1);
        if (judges == Judges::curve)
            run->GetProcessFile()->GetRecipe()->AddToleranceCurve(new CToleranceCurve);
        const CString path = Folder() + "/" + name;
        EXPECT_TRUE(WriteSampleRun(run.get(), path.GetString()));
        return path;
    }
    static std::vector<std::string> Titles(const QTreeWidget* list, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(column).toStdString());
        return texts;
    }

    kalvix::testing::ScopedStringLoader strings;
    QTemporaryDir folder;
    CGlobalOptions options;
    CFakeAppServices services;
};

TEST_F(SelectBaselineSurveyTest, SurveysAreListedByTitleAndTheFirstTitleClickSortsDescending)
{
    Write("abc.vek", 4, "Maker B");
    Write("ABC.vek", 6, "Maker A");
    Write("run.vek", 0, "Maker C");
    COperatorWizardSelectBaseLineSurvey page(nullptr, &options);
    page.EnsureInitialised();
    EXPECT_EQ(Titles(page.GetList(), 1), (std::vector<std::string>{"ABC", "abc"})) << "no ordinary run";
    EXPECT_EQ(page.GetChosenPath(), Folder() + "/ABC.vek") << "the first survey is chosen";
    page.OnColumnClick(1);
    EXPECT_EQ(Titles(page.GetList(), 1), (std::vector<std::string>{"abc", "ABC"}));
    page.OnColumnClick(1);
    EXPECT_EQ(Titles(page.GetList(), 1), (std::vector<std::string>{"ABC", "abc"}));
    page.OnColumnClick(0);
    EXPECT_EQ(Titles(page.GetList(), 0), (std::vector<std::string>{"Maker B", "Maker A"}));
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(0));
    EXPECT_EQ(page.GetChosenPath(), Folder() + "/abc.vek");
}

TEST_F(SelectBaselineSurveyTest, AnEmptyFolderLeavesNothingToChooseAndOrdinaryRunsAreRefused)
{
    const CString plain = Write("run.vek", 0, "Maker C");
    COperatorWizardSelectBaseLineSurvey page(nullptr, &options);
    page.EnsureInitialised();
    EXPECT_EQ(page.GetList()->topLevelItemCount(), 0);
    EXPECT_EQ(page.GetChosenPath(), CString());
    std::vector<std::string> shown;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    });
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_FALSE(page.ChooseFile(plain));
    EXPECT_EQ(shown, (std::vector<std::string>{"Choose a baseline survey", "Choose a baseline survey"}));
}

// Browse opens the program's run-file dialog: an ordinary run is refused
// there (the dialog stays), a survey is taken and the list lets go of its
// row.
TEST_F(SelectBaselineSurveyTest, BrowseTakesOnlyASurveyAndClearsTheListsChoice)
{
    Write("Listed.vek", 4, "Maker A", Judges::limits);
    QTemporaryDir elsewhere;
    const CString base(elsewhere.path().toUtf8().constData());
    std::unique_ptr<CVekfile> plainRun = MakeSampleRun(2, 20, [](int, int sample) { return 20.0 + sample; }, true);
    const CString plain = base + "/run.vek";
    ASSERT_TRUE(WriteSampleRun(plainRun.get(), plain.GetString()));
    std::unique_ptr<CVekfile> surveyRun = MakeSampleRun(2, 20, [](int, int sample) { return 20.0 + sample; }, true);
    surveyRun->SetRunType(4);
    const CString survey = base + "/Other line.vek";
    ASSERT_TRUE(WriteSampleRun(surveyRun.get(), survey.GetString()));
    COperatorWizardSelectBaseLineSurvey page(nullptr, &options);
    page.EnsureInitialised();
    ASSERT_EQ(page.GetChosenPath(), Folder() + "/Listed.vek");
    std::vector<std::string> shown;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    });
    const std::vector<CString> answers{plain, survey};
    std::size_t asked = 0;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            if (asked >= answers.size())
                return false;
            paths.push_back(answers[asked++]);
            return true;
        });
    page.GetDlgItemAs<QPushButton>(5242)->click();
    EXPECT_EQ(shown, std::vector<std::string>{"Choose a baseline survey"}) << "the ordinary run";
    EXPECT_EQ(page.GetChosenPath(), survey);
    EXPECT_TRUE(page.GetList()->selectedItems().isEmpty());
}

// Which fixed-folder setting hides Browse depends on where the wizard was
// started: the operator wizards' own in operator mode, the run-file
// folder's from the main window.
TEST_F(SelectBaselineSurveyTest, BrowseIsHiddenByTheFixedFolderSettingOfTheWizardsMode)
{
    struct SCase
    {
        int fromMainWindow;
        int fixVekfileDir;
        int fixDirectories;
        bool browseShown;
    };
    const SCase cases[] = {
        {0, 0, 0, true}, {0, 1, 0, true}, {0, 0, 1, false}, {0, 1, 1, false},
        {1, 0, 0, true}, {1, 1, 0, false}, {1, 0, 1, true}, {1, 1, 1, false},
    };
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    CScopedStringTable texts({{2744, "Look for..."}});
    for (const SCase& c : cases) {
        options.SetFixVekfileDir(c.fixVekfileDir);
        options.GetOperatorWizardSettings()->SetFixDirectories(c.fixDirectories);
        COperatorWizard wizard(nullptr, &manager, 0, c.fromMainWindow, &options, &users);
        COperatorWizardSelectBaseLineSurvey page(&wizard, &options);
        page.EnsureInitialised();
        EXPECT_EQ(page.GetDlgItemAs<QPushButton>(5242)->text(), QString("Look for...")) << "the language's text";
        EXPECT_EQ(!page.GetDlgItemAs<QPushButton>(5242)->isHidden(), c.browseShown)
            << "from the main window " << c.fromMainWindow << ", run-file folder fixed " << c.fixVekfileDir
            << ", operator folders fixed " << c.fixDirectories;
    }
}

TEST_F(SelectBaselineSurveyTest, LeavingThePageHandsACopyOfTheSurveyToTheWizard)
{
    const CString survey = Write("Line 2.vek", 4, "Maker A", Judges::limits);
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    COperatorModeWizard wizard(nullptr, &manager, &options, &users);
    wizard.m_nWizardKind = 12;
    COperatorWizardSelectBaseLineSurvey page(&wizard, &options);
    page.EnsureInitialised();
    page.GetList()->clearSelection();
    ASSERT_TRUE(page.ChooseFile(survey));
    EXPECT_TRUE(page.GetList()->selectedItems().isEmpty()) << "a browsed file clears the list's choice";
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    ASSERT_NE(wizard.GetReferenceRun(), nullptr);
    EXPECT_EQ(wizard.GetReferenceRun()->GetRunType(), 4);
    EXPECT_EQ(wizard.GetReferenceRun()->GetProbeCount(), 2);
}

// The columns share the list's width once the page is laid out in its
// wizard, not the few pixels the list had when it was made: when it is first
// shown (the page activated before it had its size) and whenever the wizard
// is resized.
TEST_F(SelectBaselineSurveyTest, TheColumnsShareTheWidthOfTheShownList)
{
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    COperatorModeWizard wizard(nullptr, &manager, &options, &users);
    wizard.m_nWizardKind = 9;
    // The page shown in a window of its own, as in its wizard's frame.
    QWidget frame;
    COperatorWizardSelectBaseLineSurvey page(&wizard, &options);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    page.setParent(&frame);
    frame.show();
    QTreeWidget* list = page.GetList();
    auto shared = [list] {
        const int width = list->viewport()->width();
        return list->columnWidth(0) == static_cast<int>(0.45 * width)
               && list->columnWidth(1) == static_cast<int>(0.25 * width);
    };
    for (const int pageWidth : {420, 640, 380}) {
        SCOPED_TRACE(pageWidth);
        page.resize(pageWidth, 300);
        page.show();
        for (int i = 0; i < 200 && !(list->viewport()->width() > pageWidth / 2 && shared()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const int width = list->viewport()->width();
        ASSERT_GT(width, pageWidth / 2);
        EXPECT_EQ(list->columnWidth(0), static_cast<int>(0.45 * width));
        EXPECT_EQ(list->columnWidth(1), static_cast<int>(0.25 * width));
        EXPECT_GE(list->columnWidth(2), static_cast<int>(0.25 * width)) << "the last one takes what is left";
    }
}

// A survey made from a plain run file holds nothing to judge a run by: every
// run would pass against it. Browsing to one, or leaving the page with one,
// is refused with a message; each wizard needs its own kind of limits.
TEST_F(SelectBaselineSurveyTest, ASurveyThatCannotJudgeARunIsRefused)
{
    CStringTable::Instance().Set(42684, "Nothing to judge by");
    const struct {
        const char* name;
        int kind;
        Judges judges;
        bool accepted;
    } cases[] = {
        {"oven survey without limits", 12, Judges::nothing, false},
        {"oven survey with limits", 12, Judges::limits, true},
        {"reflow survey without a curve", 9, Judges::nothing, false},
        {"reflow survey with limits but no curve", 9, Judges::limits, false},
        {"reflow survey with a curve", 9, Judges::curve, true},
    };
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString survey = Write(("survey " + std::to_string(++file) + ".vek").c_str(), c.kind == 9 ? 6 : 4,
                                     "Maker A", c.judges);
        COperatorModeWizard wizard(nullptr, &manager, &options, &users);
        wizard.m_nWizardKind = c.kind;
        COperatorWizardSelectBaseLineSurvey page(&wizard, &options);
        page.EnsureInitialised();
        std::vector<std::string> shown;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& box) {
            shown.push_back(box.text);
            return IDOK;
        });
        EXPECT_EQ(page.ChooseFile(survey), c.accepted);
        // Chosen from the list instead, leaving the page is judged the same
        // way.
        page.GetList()->clearSelection();
        for (int i = 0; i < page.GetList()->topLevelItemCount() && page.GetChosenPath() != survey; ++i)
            page.GetList()->setCurrentItem(page.GetList()->topLevelItem(i));
        // The reflow list shows surveys with an oven and a recipe only.
        const bool listed = page.GetChosenPath() == survey;
        EXPECT_EQ(listed, c.kind == 12 || c.judges != Judges::nothing);
        if (listed) {
            EXPECT_EQ(page.IsPageComplete(TRUE), c.accepted ? 1 : 0);
            EXPECT_EQ(wizard.GetReferenceRun() != nullptr, c.accepted);
        }
        const std::vector<std::string> refusals(c.accepted ? 0 : listed ? 2 : 1, "Nothing to judge by");
        EXPECT_EQ(shown, refusals);
    }
}

} // namespace
} // namespace select_baseline_survey_page_test
