// The reflow baseline survey's oven and recipe page, its oven-start page
// and its envelope page offscreen: what the choice of oven and recipe makes
// of the wizard's process file and the page after it, how the oven start is
// stored in the run's recipe, and how the bands step on the envelope.
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"

#include "grid/grid.h"
#include "kalvix/analysisui/ui/advanced_tolerances_dlg.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/ui/reflow_survey_oven_recipe_page.h"
#include "kalvix/prediction/ui/reflow_survey_oven_start_page.h"
#include "kalvix/prediction/ui/reflow_survey_tolerance_page.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/recipe/recipe_select_oven_page.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/reflow_survey_envelope.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "platform/afx/datetime.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/graph/ui/plugins/g_tolerance_curve_range.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace reflow_survey_oven_pages_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A page laid out at a size of its own and shown going forward.
void ShowPage(CWizardDlgBase& page)
{
    page.resize(400, 300);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
}

class ReflowSurveyOvenPages : public ::testing::Test
{
protected:
    ReflowSurveyOvenPages()
        : manager(0, &host), boxes([this](const SMessageBoxRequest& request) {
              questions.emplace_back(request.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        const CString dir = Folder();
        options.SetOvenDir(dir);
        options.SetRecipeDir(dir);
        options.SetVekfileDir(dir);
    }

    CString Folder() const { return CString(folder.path().toUtf8().constData()) + "/"; }
    // An oven file of the sample oven, and a recipe file that fits it (or
    // holds one zone too many).
    int WriteOvenAndRecipes()
    {
        std::unique_ptr<COven> oven(MakeSampleOven(120000, 4));
        oven->SetSpare(7);
        EXPECT_TRUE(SaveOven(oven.get(), Folder() + "Line.ovn"));
        CReflowRecipe fits;
        fits.SetName("Fits");
        fits.AdaptToOven(*oven);
        fits.GetLineSpeed().Initialise(0, 1);
        EXPECT_TRUE(SaveRecipe(&fits, Folder() + "Fits.rcx"));
        CReflowRecipe misfits(fits);
        misfits.SetName("Misfits");
        misfits.GetOvenSettings().SetZoneCount(fits.GetOvenSettings().GetZoneCount() + 1);
        EXPECT_TRUE(SaveRecipe(&misfits, Folder() + "Misfits.rcx"));
        return oven->GetZoneCount(0, 1);
    }
    // The wizard on the oven and recipe page of a new survey.
    std::unique_ptr<CReflowMarquonBaseLineSurveyWizard> OnOvenRecipePage()
    {
        auto wizard = std::make_unique<CReflowMarquonBaseLineSurveyWizard>(nullptr, &manager, nullptr, &options);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        wizard->OnNext();
        EXPECT_EQ(wizard->GetPageNumber(wizard->GetShownPage()), kReflowSurveyPageOvenRecipe);
        return wizard;
    }
    static CReflowMarquonBaseLineSurveySelectOvenRecipe* OvenRecipe(CReflowMarquonBaseLineSurveyWizard& wizard)
    {
        return dynamic_cast<CReflowMarquonBaseLineSurveySelectOvenRecipe*>(
            wizard.GetPage(kReflowSurveyPageOvenRecipe - 1));
    }
    static int Row(CFileListBox* list, const char* name)
    {
        for (int i = 1; i < list->count(); ++i)
            if (list->GetFileName(i).Find(name) >= 0)
                return i;
        return -1;
    }

    QTemporaryDir folder;
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager;
    kalvix::testing::ScopedStringLoader strings;
    // The lists' new entry and the save page's run extension.
    CScopedStringTable texts{{{33233, "<New>"}, {784, ".vek"}, {747, ".vek"}, {149, "Untitled"}}};
    std::vector<std::string> questions;
    CScopedMessageBoxHandler boxes;
};

// The new entries make an oven of its entry and exit and a recipe fitted to
// it; an oven set-up page follows only for a recipe file and an oven with
// zones inside it.
TEST_F(ReflowSurveyOvenPages, TheChoiceOfOvenAndRecipeGivesTheProcessFileAndThePageAfter)
{
    const int zones = WriteOvenAndRecipes();
    ASSERT_GT(zones, 0);
    auto wizard = OnOvenRecipePage();
    CReflowMarquonBaseLineSurveySelectOvenRecipe* page = OvenRecipe(*wizard);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetOvenList()->count(), 2)
        << "the new entry and the oven file: " << QDir(folder.path()).entryList().join(",").toStdString() << " "
        << LoadWizardString(362).GetString();
    ASSERT_EQ(page->GetRecipeList()->count(), 3);
    const struct {
        const char* what;
        const char* oven;
        const char* recipe;
        int insideZones;
        int nextChoice;
    } cases[] = {
        {"new oven, new recipe", nullptr, nullptr, 0, 1},
        {"oven file, new recipe", "Line", nullptr, zones, 1},
        {"new oven, recipe file", nullptr, "Fits", zones, 0},
        {"oven file, recipe file", "Line", "Fits", zones, 0},
    };
    for (const auto& c : cases) {
        page->GetOvenList()->setCurrentRow(c.oven != nullptr ? Row(page->GetOvenList(), c.oven) : 0);
        page->GetRecipeList()->setCurrentRow(c.recipe != nullptr ? Row(page->GetRecipeList(), c.recipe) : 0);
        ASSERT_EQ(page->IsPageComplete(TRUE), 1)
            << c.what << ": " << (questions.empty() ? "" : questions.back()) << " rows "
            << page->GetOvenList()->currentRow() << " " << page->GetRecipeList()->currentRow() << " "
            << page->GetRecipeList()->GetFileName(1).GetString() << "|" << page->GetRecipeList()->GetFileName(2).GetString();
        const CProcessFile* chosen = wizard->GetSurveyProcessFile();
        ASSERT_NE(chosen->GetOven(), nullptr) << c.what;
        ASSERT_NE(chosen->GetRecipe(), nullptr) << c.what;
        EXPECT_EQ(chosen->GetOven()->GetZoneCount(0, 1), c.insideZones) << c.what;
        EXPECT_EQ(chosen->GetOven()->GetSpare(), 0) << c.what << ": a picked oven file starts afresh";
        EXPECT_TRUE(chosen->GetRecipe()->IsCompatibleWithOven(chosen->GetOven(), 0)) << c.what;
        EXPECT_EQ(page->GetNextChoice(), c.nextChoice) << c.what;
    }
    EXPECT_TRUE(questions.empty());
}

TEST_F(ReflowSurveyOvenPages, ARecipeThatDoesNotFitTheOvenIsShownRedAndRefused)
{
    WriteOvenAndRecipes();
    CStringTable::Instance().Set(542, "Does not fit");
    auto wizard = OnOvenRecipePage();
    CReflowMarquonBaseLineSurveySelectOvenRecipe* page = OvenRecipe(*wizard);
    page->GetOvenList()->setCurrentRow(Row(page->GetOvenList(), "Line"));
    page->GetRecipeList()->setCurrentRow(Row(page->GetRecipeList(), "Misfits"));
    CGXGrid* summary = page->GetRecipeSummary();
    ASSERT_TRUE(summary->isVisibleTo(page));
    EXPECT_EQ(std::string(summary->GetValueRowCol(summary->GetRowCount(), 0).GetString()), "Does not fit");
    const CProcessFile before = *wizard->GetSurveyProcessFile();
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(questions, std::vector<std::string>{"Does not fit"});
    EXPECT_EQ(wizard->GetSurveyProcessFile()->GetRecipe(), before.GetRecipe()) << "the wizard's choice stays";
    // Fixed folders take the browse buttons away.
    options.SetFixOvenDir(1);
    CReflowMarquonBaseLineSurveySelectOvenRecipe fixed(wizard.get(), nullptr);
    fixed.EnsureInitialised();
    EXPECT_FALSE(fixed.GetDlgItem(IDC_SURVEY_BROWSE_OVEN)->isVisibleTo(&fixed));
    EXPECT_TRUE(fixed.GetDlgItem(IDC_SURVEY_BROWSE_RECIPE)->isVisibleTo(&fixed));
}

// The recipe summary's label column takes the language pack's width; a
// pack without it leaves the preset width, not a column of no width.
TEST_F(ReflowSurveyOvenPages, TheRecipeSummaryKeepsItsPresetLabelWidthWithoutTheLanguagePacksOne)
{
    WriteOvenAndRecipes();
    auto wizard = OnOvenRecipePage();
    CReflowMarquonBaseLineSurveySelectOvenRecipe* page = OvenRecipe(*wizard);
    page->GetOvenList()->setCurrentRow(Row(page->GetOvenList(), "Line"));
    page->GetRecipeList()->setCurrentRow(Row(page->GetRecipeList(), "Misfits"));
    EXPECT_EQ(page->GetRecipeSummary()->GetColWidth(0), 110);
    CStringTable::Instance().Set(1560, "140");
    page->GetRecipeList()->setCurrentRow(Row(page->GetRecipeList(), "Fits"));
    EXPECT_EQ(page->GetRecipeSummary()->GetColWidth(0), 140);
}

// The buttons under the lists show their whole texts, however long the
// language pack makes them, and stay clear of the previews beside them.
// The survey's oven is previewed as a conveyor oven whatever its type, even
// where the installation would draw a batch oven or a wave-solder machine.
TEST_F(ReflowSurveyOvenPages, TheOvenIsPreviewedAsAConveyorOvenWhateverItsType)
{
    for (int type : {1, 3}) {
        std::unique_ptr<COven> oven(MakeSampleOven(120000, 4));
        oven->SetOvenTypeCode(type);
        const CString name = type == 1 ? "Batch" : "Wave";
        ASSERT_TRUE(SaveOven(oven.get(), Folder() + name + ".ovn"));
    }
    // A reflow installation draws both kinds with pictures of their own.
    CGlobalOptions reflow(kFamilyReflow);
    reflow.SetOvenDir(Folder());
    reflow.SetRecipeDir(Folder());
    services.options = &reflow;
    auto wizard = OnOvenRecipePage();
    CReflowMarquonBaseLineSurveySelectOvenRecipe* page = OvenRecipe(*wizard);
    ASSERT_NE(page, nullptr);
    for (const char* name : {"Batch", "Wave"}) {
        const int row = Row(page->GetOvenList(), name);
        ASSERT_GT(row, 0) << name;
        page->GetOvenList()->setCurrentRow(row);
        const CGOvenPreview* shown = nullptr;
        for (const CGOvenPreview* preview : page->findChildren<CGOvenPreview*>())
            if (preview->property("controlId").toInt() == IDC_SURVEY_OVEN_PREVIEW && preview->isVisibleTo(page))
                shown = preview;
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(typeid(*shown), typeid(CGOvenPreview)) << name;
    }
    services.options = &options;
}

TEST_F(ReflowSurveyOvenPages, TheButtonsShowTheirWholeTextsBesideThePreviews)
{
    CScopedStringTable longTexts{{{42320, "New Oven..."}, {42321, "New Recipe for this Oven..."},
                                  {41900, "Browse..."}}};
    CReflowMarquonBaseLineSurveyWizard wizard(nullptr, &manager, nullptr, &options);
    CReflowMarquonBaseLineSurveySelectOvenRecipe page(&wizard, nullptr);
    page.EnsureInitialised();
    const QRect ovenArea = page.GetDlgItem(IDC_SURVEY_OVEN_AREA)->geometry();
    const QRect recipeArea = page.GetDlgItem(IDC_SURVEY_RECIPE_AREA)->geometry();
    for (int id : {IDC_SURVEY_BROWSE_OVEN, IDC_SURVEY_NEW_OVEN, IDC_SURVEY_BROWSE_RECIPE, IDC_SURVEY_NEW_RECIPE}) {
        SCOPED_TRACE(id);
        const auto* button = qobject_cast<QPushButton*>(page.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        EXPECT_FALSE(button->geometry().intersects(ovenArea));
        EXPECT_FALSE(button->geometry().intersects(recipeArea));
        EXPECT_LE(button->geometry().right(), page.width());
    }
    EXPECT_FALSE(page.GetDlgItem(IDC_SURVEY_BROWSE_OVEN)
                     ->geometry()
                     .intersects(page.GetDlgItem(IDC_SURVEY_NEW_OVEN)->geometry()));
    EXPECT_LE(recipeArea.right(), page.width());
}

// The new buttons run the set-up wizards: what they saved is listed and
// chosen, a cancelled wizard leaves the lists as they were.
TEST_F(ReflowSurveyOvenPages, TheNewButtonsListAndChooseTheFileTheSetUpWizardSaved)
{
    WriteOvenAndRecipes();
    // A reflow installation's settings, with the test's folders.
    CGlobalOptions reflow(kFamilyReflow);
    reflow.SetOvenDir(Folder());
    reflow.SetRecipeDir(Folder());
    reflow.SetVekfileDir(Folder());
    services.options = &reflow;
    CScopedStringTable surveyWording{{{33233, "<New>"}, {784, ".vek"}, {747, ".vek"}, {149, "Untitled"},
                                      {1469, "Set up a recipe for the survey"}}};
    const struct {
        const char* what;
        int button;
        bool saved;
    } cases[] = {
        {"new oven saved", IDC_SURVEY_NEW_OVEN, true},
        {"new oven cancelled", IDC_SURVEY_NEW_OVEN, false},
        {"new recipe saved", IDC_SURVEY_NEW_RECIPE, true},
        {"new recipe cancelled", IDC_SURVEY_NEW_RECIPE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto wizard = OnOvenRecipePage();
        auto recipeServices = std::make_shared<SRecipeWizardServices>();
        recipeServices->isAnalysisShown = [](int, int, unsigned) { return true; };
        wizard->SetRecipeWizardServices(recipeServices);
        CReflowMarquonBaseLineSurveySelectOvenRecipe* page = OvenRecipe(*wizard);
        const bool oven = c.button == IDC_SURVEY_NEW_OVEN;
        CFileListBox* list = oven ? static_cast<CFileListBox*>(page->GetOvenList())
                                  : static_cast<CFileListBox*>(page->GetRecipeList());
        page->GetOvenList()->setCurrentRow(Row(page->GetOvenList(), "Line"));
        const int before = list->count();
        const int row = list->currentRow();
        const CString path = Folder() + (oven ? "Made.ovn" : "Made.rcx");
        std::vector<std::string> shown;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            if (auto* ovenWizard = qobject_cast<COvenSetupWizardDlg*>(&dialog)) {
                shown.emplace_back("oven");
                if (c.saved && ovenWizard->GetOven() != nullptr) {
                    ovenWizard->GetOven()->SetFilePath(path);
                    EXPECT_TRUE(SaveOven(ovenWizard->GetOven(), path));
                }
            } else if (auto* recipeWizard = qobject_cast<CRecipeSetupWizardDlg*>(&dialog)) {
                shown.emplace_back("recipe");
                EXPECT_NE(dynamic_cast<CReflowRecipe*>(recipeWizard->GetRecipe()), nullptr);
                // Made for the oven chosen on the page, which the oven page
                // shows chosen; the instructions in the survey's words.
                EXPECT_EQ(recipeWizard->GetRecipe()->GetOvenFile(), Folder() + "Line.ovn");
                recipeWizard->show();
                QApplication::processEvents();
                const CWizardDlgBase* instructions = recipeWizard->GetShownPage();
                const auto* quick = instructions != nullptr ? instructions->GetDlgItemAs<QAbstractButton>(4971) : nullptr;
                EXPECT_NE(quick, nullptr);
                if (quick != nullptr) {
                    EXPECT_EQ(quick->text().toStdString(), "Set up a recipe for the survey");
                }
                recipeWizard->OnNext();
                auto* ovenPage = dynamic_cast<CRecipeSetupWizardSelectOvenDlg*>(recipeWizard->GetShownPage());
                EXPECT_NE(ovenPage, nullptr);
                if (ovenPage != nullptr) {
                    EXPECT_EQ(ovenPage->GetOvenList()->GetSelectedFileName(), Folder() + "Line.ovn");
                }
                if (c.saved) {
                    recipeWizard->GetRecipe()->SetFilePath(path);
                    EXPECT_TRUE(SaveRecipe(recipeWizard->GetRecipe(), path));
                }
            }
            return static_cast<int>(c.saved ? QDialog::Accepted : QDialog::Rejected);
        });
        page->GetDlgItemAs<QPushButton>(c.button)->click();
        EXPECT_EQ(shown, std::vector<std::string>{oven ? "oven" : "recipe"});
        if (c.saved) {
            ASSERT_EQ(list->count(), before + 1);
            EXPECT_EQ(list->currentRow(), Row(list, "Made"));
            const CProcessFile* chosen = page->GetPageProcessFile();
            EXPECT_EQ(oven ? chosen->GetOven()->GetFilePath() : chosen->GetRecipe()->GetFilePath(), path);
        } else {
            EXPECT_EQ(list->count(), before);
            EXPECT_EQ(list->currentRow(), row);
        }
        std::remove(path.GetString());
    }
}

// An edited survey run of three probes rising 2 degrees a sample, with a
// reflow recipe.
std::unique_ptr<CVekfile> SurveyRunWithRecipe()
{
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(3, 60, [](int probe, int sample) { return 25.0 + 2.0 * sample + probe; }, false);
    auto* file = new CProcessFile;
    file->SetRecipe(new CReflowRecipe, 1);
    file->SetOwnsRecipe(1);
    run->SetProcessFile(file);
    run->SetProcessFileOwned(true);
    return run;
}

// The survey wizard on a run from a baseline file.
struct SBaselineFileSurvey
{
    SBaselineFileSurvey(CCommsManager& manager, CVekfile* run, CGlobalOptions& options)
        : wizard(nullptr, &manager, run, &options)
    {
        wizard.m_bUseBaselineFile = 1;
    }
    CReflowMarquonBaseLineSurveyWizard wizard;
};

// Its oven start page, shown.
struct SOvenStartPage : SBaselineFileSurvey
{
    SOvenStartPage(CCommsManager& manager, CVekfile* run, CGlobalOptions& options)
        : SBaselineFileSurvey(manager, run, options), page(&wizard, &wizard.m_nFullZoom)
    {
        ShowPage(page);
    }
    CReflowMarquonBaseLineSurveySetOvenStart page;
};

// A new survey wizard with the run as the one downloaded.
struct SDownloadedSurvey
{
    SDownloadedSurvey(CCommsManager& manager, std::unique_ptr<CVekfile> run, CGlobalOptions& options)
        : wizard(nullptr, &manager, nullptr, &options)
    {
        wizard.SetDownloadedRun(std::move(run));
    }
    CReflowMarquonBaseLineSurveyWizard wizard;
};

// Its envelope page with the wizard's band settings, shown.
struct SEnvelopePage : SDownloadedSurvey
{
    SEnvelopePage(CCommsManager& manager, std::unique_ptr<CVekfile> run, CGlobalOptions& options)
        : SDownloadedSurvey(manager, std::move(run), options),
          page(&wizard, &wizard.m_nFullZoom, wizard.GetBandSettings())
    {
        ShowPage(page);
    }
    CReflowMarquonBaseLineSurveyEditTolerance page;
};

// The oven start is written into the run's recipe as the kind chosen; a
// temperature outside the product limits keeps the page.
TEST_F(ReflowSurveyOvenPages, TheOvenStartGoesToTheRecipeAsTheKindChosen)
{
    std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
    CRecipe* recipe = run->GetRecipe();
    recipe->GetOvenStart().SetStartMode(5);
    recipe->GetOvenStart().SetStartType(0);
    SOvenStartPage shown(manager, run.get(), options);
    CReflowMarquonBaseLineSurveySetOvenStart& page = shown.page;
    EXPECT_EQ(page.GetKindCombo()->count(), 2) << "no distance without oven and recipe files";
    EXPECT_EQ(page.GetStartKind(), CReflowMarquonBaseLineSurveySetOvenStart::kStartByTime)
        << "a stored distance start shows as a time start";
    ASSERT_NE(page.GetCursor(), nullptr);

    page.GetKindCombo()->setCurrentIndex(1);
    page.OnStartKindChanged();
    page.GetValueEdit()->setText("80");
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(recipe->GetOvenStart().GetStartMode(), 2);
    EXPECT_EQ(recipe->GetOvenStart().GetStartType(), 3);
    EXPECT_DOUBLE_EQ(recipe->GetOvenStart().GetTemperature().GetCelsius(), 80.0);

    page.GetValueEdit()->setText("100000");
    EXPECT_EQ(page.IsPageComplete(TRUE), 0) << "beyond the product limits";
    EXPECT_FALSE(questions.empty());

    // The cursor gives a time: the temperature entry becomes the time entry.
    page.ShowCursorTime(30000);
    EXPECT_EQ(page.GetStartKind(), CReflowMarquonBaseLineSurveySetOvenStart::kStartByTime);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(recipe->GetOvenStart().GetStartMode(), 5);
    EXPECT_EQ(recipe->GetOvenStart().GetStartType(), 1);
}

// With the oven and recipe from files the oven-start cursor carries a line
// at each zone's entry, so the start is placed against the zones; without
// them it is the one line.
TEST_F(ReflowSurveyOvenPages, TheOvenStartCursorCarriesTheZoneEntriesOfAnOvenFromFile)
{
    for (const bool fromFiles : {true, false}) {
        SCOPED_TRACE(fromFiles);
        std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
        auto oven = std::make_unique<CCharacterizedOven>();
        ASSERT_TRUE(LoadOven(oven.get(), CString(KALVIX_SAMPLE_OVEN_FILE), 0, 0));
        oven->SetFilePath(fromFiles ? CString(KALVIX_SAMPLE_OVEN_FILE) : CString());
        run->GetRecipe()->SetFilePath(fromFiles ? CString("line.rcx") : CString());
        const COven* zones = oven.get();
        run->GetProcessFile()->SetOven(oven.release(), 1);
        run->GetProcessFile()->SetOwnsOven(1);
        SOvenStartPage shown(manager, run.get(), options);
        CGLineTools* cursor = shown.page.GetCursor();
        ASSERT_NE(cursor, nullptr);
        // A line at the entry of each zone inside the oven (the first at the
        // oven start) and one at the end of the last.
        std::vector<const CZone*> inside;
        for (int z = 0; z < zones->GetZoneCount(); ++z)
            if (zones->GetZone(z)->IsInsideOven())
                inside.push_back(zones->GetZone(z));
        ASSERT_EQ(cursor->GetLineCount(), fromFiles ? static_cast<int>(inside.size()) + 1 : 1);
        EXPECT_EQ(cursor->GetLine(0)->position, 0.0) << "the cursor starts at the run's start";
        for (size_t a = 1; fromFiles && a < inside.size(); ++a) {
            const double entry = static_cast<double>(
                run->DistanceToDuration(inside[a]->GetStartPosition().GetMillimeters()).GetMilliseconds());
            EXPECT_DOUBLE_EQ(cursor->GetLine(static_cast<int>(a))->position, entry) << a;
        }
        EXPECT_EQ(shown.page.GetKindCombo()->count(), fromFiles ? 3 : 2);
    }
}

// The oven-start button and the band labels show their whole texts in the
// program's font, and what stands beside them moves out of their way.
TEST_F(ReflowSurveyOvenPages, TheDetectButtonAndTheBandLabelsShowTheirWholeTexts)
{
    CScopedStringTable longTexts{{{41901, "Detect Oven Start"}, {41904, "Inner band"}, {41905, "Outer band"}}};
    std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
    CReflowMarquonBaseLineSurveyWizard wizard(nullptr, &manager, run.get(), &options);
    wizard.m_bUseBaselineFile = 1;
    auto fits = [](const CWizardDlgBase& page, int id) {
        const QWidget* control = page.GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_GE(control->width(), control->sizeHint().width()) << id;
        EXPECT_LE(control->geometry().right(), page.width()) << id;
    };
    auto apart = [](const CWizardDlgBase& page, int left, int right) {
        EXPECT_LT(page.GetDlgItem(left)->geometry().right(), page.GetDlgItem(right)->geometry().left())
            << left << " runs into " << right;
    };

    // As wide as the wizard gives it, and narrower: the button takes a row
    // of its own above the chart's lower edge rather than being cut.
    CReflowMarquonBaseLineSurveySetOvenStart start(&wizard, &wizard.m_nFullZoom);
    for (int width : {400, 320}) {
        SCOPED_TRACE(width);
        start.resize(width, 300);
        start.EnsureInitialised();
        start.OnActivatePage(TRUE, TRUE);
        fits(start, IDC_SURVEY_START_DETECT);
        fits(start, IDC_SURVEY_START_KIND);
        apart(start, IDC_SURVEY_START_KIND, IDC_SURVEY_START_VALUE);
        const QRect button = start.GetDlgItem(IDC_SURVEY_START_DETECT)->geometry();
        EXPECT_FALSE(button.intersects(start.GetDlgItem(IDC_SURVEY_START_UNIT)->geometry()));
        EXPECT_FALSE(button.intersects(start.GetChart()->geometry()));
    }

    CReflowMarquonBaseLineSurveyEditTolerance tolerance(&wizard, &wizard.m_nFullZoom, wizard.GetBandSettings());
    ShowPage(tolerance);
    tolerance.resize(600, 300);
    for (int id : {IDC_SURVEY_INNER_LABEL, IDC_SURVEY_OUTER_LABEL})
        fits(tolerance, id);
    apart(tolerance, IDC_SURVEY_INNER_LABEL, IDC_SURVEY_INNER_STEP);
    apart(tolerance, IDC_SURVEY_OUTER_LABEL, IDC_SURVEY_OUTER_STEP);
    apart(tolerance, IDC_SURVEY_INNER_STEP, IDC_SURVEY_OUTER_LABEL);
}

// Probes that peak one after another are laid over each other when the
// page is shown, unless the installation keeps them as they were recorded.
TEST_F(ReflowSurveyOvenPages, TheProbesAreAlignedByTheirShapeWhenTheInstallationAsks)
{
    for (const int align : {1, 0}) {
        SCOPED_TRACE(align);
        options.SetAlignProbesUsingMinimumDifference(align);
        // Probe 1 peaks 5 samples (5 s) after probe 0.
        std::unique_ptr<CVekfile> run = MakeSampleRun(
            2, 80, [](int probe, int sample) { return 200.0 - 4.0 * std::abs(sample - 30 - 5 * probe); }, false);
        auto* file = new CProcessFile;
        file->SetRecipe(new CReflowRecipe, 1);
        run->SetProcessFile(file);
        run->SetProcessFileOwned(true);
        SOvenStartPage shown(manager, run.get(), options);
        EXPECT_EQ(run->GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), 0);
        EXPECT_EQ(std::llabs(run->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds()), align ? 5000 : 0);
    }
}

// In the time-of-day format the time entry shows the run's start as a clock
// time and takes the oven start as one.
TEST_F(ReflowSurveyOvenPages, InTheTimeOfDayFormatTheOvenStartIsEnteredAsAClockTime)
{
    options.SetUseTimeOfDayFormat(1);
    units.SetTimeOfDayFormat(true);
    const struct {
        const char* what;
        COleDateTime runStart;
        const char* entered;
        long long startTime;
    } cases[] = {
        {"half a minute in", COleDateTime(2026, 12, 20, 10, 0, 0), "10:00:30", 30000},
        {"after midnight", COleDateTime(2026, 12, 20, 23, 59, 40), "00:00:10", 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
        run->SetStartDateTime(c.runStart);
        SOvenStartPage shown(manager, run.get(), options);
        CReflowMarquonBaseLineSurveySetOvenStart& page = shown.page;
        ASSERT_EQ(page.GetStartKind(), CReflowMarquonBaseLineSurveySetOvenStart::kStartByTime);
        EXPECT_EQ(page.GetValueEdit()->text().toStdString(),
                  units.FormatRunTime(c.runStart, 0, run->GetRunDuration().GetMilliseconds(), 0, false, 0));
        EXPECT_EQ(page.GetValueEdit()->text().left(2).toStdString(), c.entered[0] == '1' ? "10" : "23");
        page.GetValueEdit()->setText(c.entered);
        ASSERT_EQ(page.IsPageComplete(TRUE), 1) << (questions.empty() ? "" : questions.back());
        EXPECT_EQ(run->GetRecipe()->GetOvenStart().GetTime().GetMilliseconds(), c.startTime);
        EXPECT_EQ(run->GetRecipe()->GetOvenStart().GetStartType(), 1);
    }
    options.SetUseTimeOfDayFormat(0);
    units.SetTimeOfDayFormat(false);
}

// The envelope's time window is shown and typed as clock times in the
// time-of-day format, also across midnight.
TEST_F(ReflowSurveyOvenPages, InTheTimeOfDayFormatTheEnvelopeIsTrimmedByClockTimes)
{
    units.SetTimeOfDayFormat(true);
    std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
    const COleDateTime runStart(2026, 12, 20, 23, 59, 40);
    run->SetStartDateTime(runStart);
    SEnvelopePage survey(manager, std::move(run), options);
    CReflowMarquonBaseLineSurveyWizard& wizard = survey.wizard;
    CReflowMarquonBaseLineSurveyEditTolerance& page = survey.page;
    CVekfile* shown = wizard.GetSurveyRun();
    ASSERT_NE(shown, nullptr);
    auto* start = page.GetDlgItemAs<QLineEdit>(IDC_SURVEY_TRIM_START);
    EXPECT_EQ(start->text().toStdString(),
              units.FormatRunTime(runStart, shown->GetFirstStartTime().GetMilliseconds(),
                                  shown->GetRunDuration().GetMilliseconds(),
                                  static_cast<std::int64_t>(page.GetTrimStart()), false, 0));
    start->setText("00:00:10");
    EXPECT_DOUBLE_EQ(page.GetTrimStart(), 30000.0) << "30 s after a start at 23:59:40";
    units.SetTimeOfDayFormat(false);
}

// A drag of the range's start trims the envelope as it goes; the release
// that ends it puts both cursors on the trimmed envelope's span and trims
// nothing more.
TEST_F(ReflowSurveyOvenPages, ReleasingTheRangeLeavesItsCursorsOnTheTrimmedEnvelope)
{
    CReflowMarquonBaseLineSurveyWizard wizard(nullptr, &manager, nullptr, &options);
    wizard.SetDownloadedRun(SurveyRunWithRecipe());
    CReflowMarquonBaseLineSurveyEditTolerance page(&wizard, &wizard.m_nFullZoom, wizard.GetBandSettings());
    ShowPage(page);
    CGToleranceCurveRange* range = page.GetRangePlugin();
    ASSERT_NE(range, nullptr);
    ASSERT_GE(range->GetLeftCursor(), 0) << "the range is being edited";
    const double start = page.GetTrimStart();
    const double end = page.GetTrimEnd();
    ASSERT_GT(end - start, 20000.0);
    page.OnRangeChanged(start + 10000.0, end, true);
    const double trimmed = page.GetTrimStart();
    EXPECT_GT(trimmed, start);
    range->DoOnMouseUp(page.GetChart(), 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(page.GetTrimStart(), trimmed);
    EXPECT_DOUBLE_EQ(page.GetTrimEnd(), end);
    EXPECT_DOUBLE_EQ(static_cast<double>(range->m_start.GetMilliseconds()), trimmed);
    EXPECT_DOUBLE_EQ(static_cast<double>(range->m_end.GetMilliseconds()), end);
}

// Stepping the bands moves the envelope's traces by one shown degree; a new
// survey's outer band stops narrowing at nothing.
TEST_F(ReflowSurveyOvenPages, TheBandsStepOneShownDegreeAndANewSurveysBandStopsAtNothing)
{
    for (const int unit : {0, 1}) {
        units.SetTemperatureUnit(unit);
        const double step = unit == 1 ? 5.0 / 9.0 : 1.0;
        std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
        // The survey run stands in for the downloaded run of a new survey.
        SDownloadedSurvey survey(manager, std::move(run), options);
        CReflowMarquonBaseLineSurveyWizard& wizard = survey.wizard;
        CToleranceCurveAdditionalParameters* bands = wizard.GetBandSettings();
        bands->m_tempOuterUpper = bands->m_tempOuterLower = CDegreesC(1.0, kUnitCelsius);
        bands->m_tempInnerUpper = bands->m_tempInnerLower = CDegreesC(0.5, kUnitCelsius);
        CReflowMarquonBaseLineSurveyEditTolerance page(&wizard, &wizard.m_nFullZoom, bands);
        ShowPage(page);
        CToleranceCurve* curve = wizard.GetToleranceCurve();
        ASSERT_NE(curve, nullptr) << unit;
        const CProbeResult* outer = curve->GetTrace(CToleranceCurve::traceOuterUpper);
        const CProbeResult* inner = curve->GetTrace(CToleranceCurve::traceInnerUpper);
        const double before = outer->GetValue(5);
        page.StepBand(true, true);
        EXPECT_NEAR(outer->GetValue(5), before + step, 1e-9) << unit;
        EXPECT_NEAR(page.GetShownOuterBand(), 1.0 + step, 1e-9) << unit;
        for (int i = 0; i < 5; ++i)
            page.StepBand(true, false);
        EXPECT_GE(page.GetShownOuterBand(), 0.0) << unit;
        for (int s = 0; s < outer->GetSampleCount(); ++s) {
            if (!outer->IsSampleNotSet(s)) {
                EXPECT_GE(outer->GetValue(static_cast<unsigned>(s)), inner->GetValue(static_cast<unsigned>(s)))
                    << "sample " << s;
            }
        }
        EXPECT_EQ(page.IsPageComplete(TRUE), 1);
        EXPECT_NEAR(wizard.m_outerBand, page.GetShownOuterBand(), 1e-12) << "the stepped width is the survey's";
    }
}

// With one band there is no inner band to step: the band's step and its
// width take the inner band's place, and no label is left standing alone.
TEST_F(ReflowSurveyOvenPages, AOneBandEnvelopeStepsItsBandFromTheInnerBandsPlace)
{
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        SDownloadedSurvey survey(manager, SurveyRunWithRecipe(), options);
        // As the band page leaves the choice.
        survey.wizard.m_bSingleBand = count == 1 ? 1 : 0;
        CReflowMarquonBaseLineSurveyEditTolerance page(&survey.wizard, &survey.wizard.m_nFullZoom,
                                                       survey.wizard.GetBandSettings());
        ShowPage(page);
        ASSERT_NE(page.GetToleranceCurve(), nullptr);
        ASSERT_EQ(page.GetToleranceCurve()->GetBandCount(), count);
        const QWidget* innerLabel = page.GetDlgItem(IDC_SURVEY_INNER_LABEL);
        const QWidget* step = page.GetDlgItem(IDC_SURVEY_OUTER_STEP);
        const QWidget* value = page.GetDlgItem(IDC_SURVEY_OUTER_VALUE);
        for (int id : {IDC_SURVEY_INNER_LABEL, IDC_SURVEY_INNER_STEP, IDC_SURVEY_OUTER_LABEL, IDC_SURVEY_INNER_VALUE})
            EXPECT_EQ(page.GetDlgItem(id)->isVisibleTo(&page), count == 2) << id;
        EXPECT_TRUE(step->isVisibleTo(&page));
        EXPECT_TRUE(value->isVisibleTo(&page));
        if (count == 1)
            EXPECT_EQ(step->x(), innerLabel->x());
        else
            EXPECT_GT(step->x(), page.GetDlgItem(IDC_SURVEY_OUTER_LABEL)->geometry().right());
        // The width shown stays just right of its step.
        EXPECT_GT(value->x(), step->geometry().right());
        EXPECT_LE(value->x() - step->geometry().right(), 4);
    }
}

// Editing a stored survey: an inner band wider than the outer is refused;
// otherwise the envelope goes back to the recipe with the typed widths, and
// the run is the document's again.
TEST_F(ReflowSurveyOvenPages, EditingAStoredSurveyCommitsItsEnvelopeAndWidthsToTheRecipe)
{
    std::unique_ptr<CVekfile> run = SurveyRunWithRecipe();
    CRecipe* recipe = run->GetRecipe();
    auto* parameters = new CReflowMarquonAnalysisParameters(0);
    StoreSurveyBandWidths(*parameters, 2.0, 6.0, false, true);
    recipe->AddAnalysisParameters(parameters);
    auto* stored = new CToleranceCurve;
    stored->SetBandCount(2);
    recipe->AddToleranceCurve(stored);
    CReflowMarquonBaseLineSurveyWizard wizard(nullptr, &manager, run.get(), &options);
    CReflowMarquonBaseLineSurveyEditTolerance page(&wizard, nullptr, wizard.GetBandSettings());
    ShowPage(page);
    ASSERT_TRUE(page.IsEditMode());
    ASSERT_NE(page.GetToleranceCurve(), nullptr);
    EXPECT_EQ(page.GetToleranceCurve()->GetBandCount(), 2);
    auto* outer = page.GetDlgItemAs<QLineEdit>(IDC_SURVEY_EDIT_OUTER);
    auto* inner = page.GetDlgItemAs<QLineEdit>(IDC_SURVEY_EDIT_INNER);
    EXPECT_EQ(outer->text().toStdString(), units.FormatTemperatureDifference(6.0));
    EXPECT_EQ(inner->text().toStdString(), units.FormatTemperatureDifference(2.0));
    // Each typed width says its unit, clear of what stands beside it.
    page.resize(600, 300);
    page.OnActivatePage(TRUE, TRUE);
    for (const auto& [unitId, stepId, nextId] :
         {std::tuple{IDC_SURVEY_EDIT_INNER_UNIT, IDC_SURVEY_EDIT_INNER_STEP, IDC_SURVEY_OUTER_LABEL},
          std::tuple{IDC_SURVEY_EDIT_OUTER_UNIT, IDC_SURVEY_EDIT_OUTER_STEP, IDC_SURVEY_CURVE_ZONES}}) {
        SCOPED_TRACE(unitId);
        const QWidget* unit = page.GetDlgItem(unitId);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->isVisibleTo(&page));
        EXPECT_EQ(page.GetDlgItemText(unitId), CString(units.GetTemperatureUnitText().c_str()));
        EXPECT_GE(unit->width(), unit->sizeHint().width());
        EXPECT_LT(page.GetDlgItem(stepId)->geometry().right(), unit->geometry().left());
        EXPECT_LT(unit->geometry().right(), page.GetDlgItem(nextId)->geometry().left());
    }

    // Per-zone widths that differ leave the band edits disabled; uniform
    // ones show in them.
    for (const double second : {8.0, 6.0}) {
        kalvix::ui::CScopedModalLoopHandler dialogs([second](QDialog& dialog) {
            auto* zones = dynamic_cast<CAdvancedTolerancesDlg*>(&dialog);
            if (zones == nullptr)
                return static_cast<int>(IDCANCEL);
            *zones->m_pOuterPlus = {6.0, second};
            *zones->m_pOuterMinus = {6.0, second};
            *zones->m_pInnerPlus = {2.0, 2.0};
            *zones->m_pInnerMinus = {2.0, 2.0};
            return static_cast<int>(IDOK);
        });
        wizard.GetAnalysisParameters()->m_alarmLimitsAbove = {6.0, 6.0};
        page.ShowUniformBands();
        run->GetProcessFile()->SetOven(MakeSampleOven(120000, 4), 1);
        page.OnAnalysisZoneBands();
        EXPECT_EQ(outer->isEnabled(), second == 6.0) << second;
        EXPECT_EQ(inner->isEnabled(), second == 6.0) << second;
    }
    inner->setText("7");
    EXPECT_EQ(page.IsPageComplete(TRUE), 0) << "an inner band wider than the outer";
    EXPECT_EQ(wizard.m_bSavePageReached, 0);
    inner->setText("2.5");
    ASSERT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.m_bSavePageReached, 1);
    EXPECT_EQ(run->GetHasFilename(), 1);
    ASSERT_NE(recipe->GetToleranceCurve(0), nullptr);
    EXPECT_EQ(recipe->GetToleranceCurve(0)->GetBandCount(), 2);
    EXPECT_GT(recipe->GetToleranceCurve(0)->GetProbeCount(), 0) << "the envelope, not the empty stored curve";
    double storedInner = 0.0;
    double storedOuter = 0.0;
    LoadSurveyBandWidths(*parameters, storedInner, storedOuter);
    EXPECT_DOUBLE_EQ(storedInner, 2.5);
    EXPECT_DOUBLE_EQ(storedOuter, 6.0);
}

// With oven and recipe from files the envelope can be shaped zone by zone:
// the widths set for the first zone inside the oven reach its samples only.
TEST_F(ReflowSurveyOvenPages, ZoneWidthsReshapeTheEnvelopeOfTheirZoneOnly)
{
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(3, 120, [](int probe, int sample) { return 25.0 + sample + probe; }, false);
    auto* file = new CProcessFile;
    COven* oven = MakeSampleOven(120000, 4);
    oven->SetFilePath(Folder() + "Line.ovn");
    auto* recipe = new CReflowRecipe;
    recipe->AdaptToOven(*oven);
    recipe->GetLineSpeed().Initialise(0, 1);
    recipe->SetFilePath(Folder() + "Fits.rcx");
    file->SetOven(oven, 1);
    file->SetRecipe(recipe, 1);
    run->SetProcessFile(file);
    run->SetProcessFileOwned(true);
    SEnvelopePage survey(manager, std::move(run), options);
    CReflowMarquonBaseLineSurveyWizard& wizard = survey.wizard;
    CReflowMarquonBaseLineSurveyEditTolerance& page = survey.page;
    ASSERT_TRUE(page.GetDlgItem(IDC_SURVEY_CURVE_ZONES)->isVisibleTo(&page));
    ASSERT_GT(wizard.m_outerAbove.size(), 1u);
    const CToleranceCurve* curve = wizard.GetToleranceCurve();
    // Samples of the outer upper trace 9 and 5 degrees above the maximum.
    const auto widths = [curve] {
        const CProbeResult* outer = curve->GetTrace(CToleranceCurve::traceOuterUpper);
        const CProbeResult* maximum = curve->GetTrace(CToleranceCurve::traceUpperSource);
        std::pair<int, int> counted{0, 0};
        for (int s = 0; s < outer->GetSampleCount(); ++s) {
            if (outer->IsSampleNotSet(s))
                continue;
            const double width = outer->GetValue(static_cast<unsigned>(s)) - maximum->GetValue(static_cast<unsigned>(s));
            counted.first += std::fabs(width - 9.0) < 1e-9 ? 1 : 0;
            counted.second += std::fabs(width - 5.0) < 1e-9 ? 1 : 0;
        }
        return counted;
    };
    const double firstZone = wizard.m_outerAbove[0];
    // Apply shapes the envelope while the dialog is open; cancelling puts
    // widths and envelope back.
    std::pair<int, int> applied{0, 0};
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* zones = dynamic_cast<CAdvancedTolerancesDlg*>(&dialog);
            if (zones == nullptr)
                return static_cast<int>(IDCANCEL);
            zones->EnsureInitialised();
            (*zones->m_pOuterPlus)[0] = 9.0;
            zones->OnApply();
            applied = widths();
            return answer;
        });
        page.OnCurveZoneBands();
        EXPECT_GT(applied.first, 0) << "the first zone's samples, at Apply";
        EXPECT_EQ(wizard.m_outerAbove[0], answer == IDOK ? 9.0 : firstZone);
        const std::pair<int, int> after = widths();
        EXPECT_EQ(after.first > 0, answer == IDOK);
        EXPECT_GT(after.second, 0) << "the other zones keep their width";
    }
}

// The page's three pictures come from the language pack.
TEST_F(ReflowSurveyOvenPages, TheTolerancePageShowsItsPictures)
{
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 2458 && id != 3257 && id != 655)
            return false;
        image = QImage(static_cast<int>(id % 20) + 4, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        return true;
    });
    CReflowMarquonBaseLineSurveyWizard wizard(nullptr, &manager, nullptr, &options);
    CReflowMarquonBaseLineSurveyEditTolerance page(&wizard, &wizard.m_nFullZoom, wizard.GetBandSettings());
    page.EnsureInitialised();
    for (const auto& [control, bitmap] : {std::pair{IDC_SURVEY_TRIM_PICTURE, 2458}, std::pair{IDC_SURVEY_BAND_PICTURE, 3257},
                                          std::pair{IDC_SURVEY_ZONES_PICTURE, 655}}) {
        const auto* label = page.GetDlgItemAs<QLabel>(control);
        ASSERT_NE(label, nullptr) << control;
        ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull()) << control;
        EXPECT_EQ(label->pixmap(Qt::ReturnByValue).width(), bitmap % 20 + 4) << control;
    }
}

} // namespace
} // namespace reflow_survey_oven_pages_test
