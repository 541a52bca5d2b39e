// The calibration offset page: the calibration offset files of the run-file
// folder, the name handed to the wizard or the file applied to the run at
// once (none removes the run's correction), and Finish on the last page of
// the profile wizards.
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace calibration_offset_page_test {
namespace {

// Runs one offset-file page inside a one-page wizard, using the calls a user's actions lead to:
// initialise, show, OnNone or OnUseFile, then UpdateData(TRUE) to commit the choice. The fixture
// first writes two correction files to a temporary folder and names that folder in the options, so
// the list under test is read from real files. Built with apply 0, the page leaves its result in
// the caller's CString; with apply 1 it changes the run that its run source returns. The last test
// skips the commit and looks at the frame's buttons after an activation.
class CalibrationPageWizard : public CWizard
{
public:
    CalibrationPageWizard(int apply, CString* output) : CWizard(309, nullptr, 2, -1), m_apply(apply), m_output(output)
    {
    }
    int CreatePages() override
    {
        // Kept in a member as well as given to the frame, because the tests call the page
        // directly. It is null until the wizard has created its pages, which is what Show checks.
        page = new CWizardSelectCalibrationOffsetFile(this, m_apply, m_output);
        AddPage(page, IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    CWizardSelectCalibrationOffsetFile* page = nullptr;

private:
    int m_apply;
    CString* m_output;
};

class CalibrationPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because Qt widgets need an application object. The options and the formatter
        // are in the services before a test builds its wizard.
        kalvix::ui::test::App();
        ASSERT_TRUE(folder.isValid());
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        services.options = &options;
        services.unitsFormatter = &units;
        // A calibration offset file and a logger correction beside it.
        CMeasurementCorrection offsets;
        CMeasurementCorrectionProbes set;
        set.AddProbe(1);
        // Both points differ by one unit (0 against -1, 300 against 299), so the line through them
        // has slope 1. Both are in the set before the coefficients are calculated.
        set.AddSetPoint(CMeasurementCorrectionSetPoint(0.0, -1.0, -1.0));
        set.AddSetPoint(CMeasurementCorrectionSetPoint(300.0, 299.0, 299.0));
        set.CalculateCoefficients();
        offsets.AddCorrectionProbes(&set);
        offsetsPath = folder.path().toStdString() + "/oven4.tcf";
        ASSERT_EQ(SaveMeasurementCorrection(&offsets, CString(offsetsPath.c_str())), 1);
        CMeasurementCorrection logger;
        // The second file gives the later count of one its meaning: with the offset file alone, a
        // list that took in everything in the folder would pass too.
        logger.m_nLoggerCorrection = 1;
        ASSERT_EQ(SaveLoggerCorrectionFactors(&logger, CString((folder.path().toStdString() + "/logger").c_str())), 1);
    }

    static void Show(CalibrationPageWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.page, nullptr);
    }

    CScopedStringTable texts{{{1198, ".tcf"}, {2435, "Choose a file"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    std::string offsetsPath;
    std::vector<std::string> messages;
    // Answers each message box at once and records its text, so no test waits for a user. It is
    // declared after messages, so it is destroyed before the vector it writes to.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

TEST_F(CalibrationPage, ItListsTheFoldersOffsetFilesAndHandsTheChosenNameToTheWizard)
{
    // Starts with text in it, so that the None case has something to empty; an empty start would
    // pass even if the page wrote nothing.
    CString output("left over");
    CalibrationPageWizard wizard(0, &output);
    Show(wizard);
    CWizardSelectCalibrationOffsetFile* page = wizard.page;
    auto* list = page->GetDlgItemAs<CFileListBox>(CWizardSelectCalibrationOffsetFile::kListId);
    ASSERT_EQ(list->count(), 1) << "the logger correction is not offered";
    EXPECT_TRUE(page->GetDlgItemAs<QRadioButton>(CWizardSelectCalibrationOffsetFile::kNoneId)->isChecked());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CWizardSelectCalibrationOffsetFile::kBrowseId)->isEnabled());

    // None: the wizard's text is emptied.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(output.IsEmpty());

    page->OnUseFile();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(page->GetDlgItem(CWizardSelectCalibrationOffsetFile::kBrowseId)->isEnabled());
    // Row -1 takes the selection away. The commit must then fail with one message and leave the
    // user on the page, instead of handing over an empty name.
    list->setCurrentRow(-1);
    EXPECT_FALSE(page->UpdateData(TRUE)) << "a file must be chosen";
    EXPECT_EQ(messages, std::vector<std::string>{"Choose a file"});
    list->setCurrentRow(0);
    ASSERT_TRUE(page->UpdateData(TRUE));
    // The whole path is compared, so the folder has to be part of what the wizard receives, not
    // just the file name.
    EXPECT_EQ(std::string(output.GetString()), offsetsPath);
    EXPECT_EQ(page->GetNextChoice(), 0);
}

TEST_F(CalibrationPage, AppliedTheFileBecomesTheRunsCorrectionAndNoneRemovesIt)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 3, [](int, int) { return 100.0; }, false);
    CalibrationPageWizard wizard(1, nullptr);
    Show(wizard);
    CWizardSelectCalibrationOffsetFile* page = wizard.page;
    CVekfile* target = run.get();
    // The page asks this function for the run when it needs it. The run is declared before the
    // wizard and so outlives it, which keeps the captured pointer valid.
    page->SetRunSource([target] { return target; });
    page->OnUseFile();
    page->GetDlgItemAs<CFileListBox>(CWizardSelectCalibrationOffsetFile::kListId)->setCurrentRow(0);
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(std::string(run->GetProbeCalibrationOffsets()->GetFilePath().GetString()), offsetsPath);

    // Follows the file choice on purpose: the run now has a correction, so a null result shows
    // that None removed it.
    page->OnNone();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalibrationPage, OnTheLastPageOfTheProfileWizardsFinishTakesTheChoice)
{
    const struct {
        int kind;
        int lastPage;
        // Kinds 3 and 15 offer Finish on their last page. Kind 3 before its last page and kind 16
        // on its last page both keep Next.
        bool finishOffered;
    } cases[] = {{3, 1, true}, {15, 1, true}, {3, 0, false}, {16, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " last page " << c.lastPage);
        CalibrationPageWizard wizard(0, nullptr);
        Show(wizard);
        wizard.page->m_nWizardKind = c.kind;
        wizard.page->m_bLastPage = c.lastPage;
        // Next is switched on before the activation, so finding it off afterwards is the page's
        // doing, and finding it on shows that the page left it alone.
        wizard.EnableNext(TRUE);
        wizard.page->OnActivatePage(TRUE, TRUE);
        if (c.finishOffered) {
            EXPECT_TRUE(wizard.IsButtonShown(CWizard::FinishButton));
            EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::FinishButton));
            EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
        } else {
            EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
        }
    }
}

} // namespace
} // namespace calibration_offset_page_test
