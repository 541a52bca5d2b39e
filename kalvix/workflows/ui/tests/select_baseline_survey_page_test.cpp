// The baseline survey selection page: the surveys of the run-file folder,
// sorting by column, browsing, and the survey handed to the wizard.
#include "kalvix/workflows/ui/select_baseline_survey_page.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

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
    }
    CString Folder() const { return CString(folder.path().toUtf8().constData()); }
    CString Write(const char* name, int runType, const char* maker)
    {
        std::unique_ptr<CVekfile> run = MakeSampleRun(2, 20, [](int, int sample) { return 20.0 + sample; }, true);
        run->SetRunType(runType);
        run->GetProcessFile()->GetOven()->SetManufacturer(maker);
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

TEST_F(SelectBaselineSurveyTest, LeavingThePageHandsACopyOfTheSurveyToTheWizard)
{
    const CString survey = Write("Line 2.vek", 4, "Maker A");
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

} // namespace
} // namespace select_baseline_survey_page_test
