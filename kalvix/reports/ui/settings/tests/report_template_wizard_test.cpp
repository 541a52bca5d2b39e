// The report template wizard: the items and report types an installation
// offers, the page order by report type, the pages' exchange with the
// template, saving under a password and the wizard's end.

#include "kalvix/reports/ui/settings/report_template_wizard.h"
#include "kalvix/foundation/industry_customizer.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/print_options_layout_dlg.h"
#include "kalvix/reports/ui/settings/report_template_wizard_pages.h"
#include "kalvix/wizard/ui/wizard_save_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace report_template_wizard_test {

namespace {

// The items offered when no feature is hidden, in the order of listing. It is not numeric order,
// as 0x10000 comes before 0x40, and the tests compare whole lists, so a changed order fails as
// much as a missing item.
constexpr unsigned kAllTwelve[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x10000, 0x40, 0x800, 0x4000, 0x20000, 0x200000,
                                   0x2000000};

// Describes an installation by its family and the features it hides. A hidden label gets entry 0
// and others get 1; the third answer used in these tests, -1 for a label that is not listed, has
// to be set by hand.
SReportWizardInstallation Installation(int family, std::vector<int> hiddenFeatures = {})
{
    SReportWizardInstallation installation;
    installation.family = family;
    // The list is captured by value, since the callback outlives this call inside the returned
    // object.
    installation.featureEntry = [hiddenFeatures](int label) {
        for (int hidden : hiddenFeatures)
            if (hidden == label)
                return 0;
        return 1;
    };
    return installation;
}

// Runs the wizard without a user. Open builds it over the program's settings and replaces its
// outward actions with recorders, Walk presses Next up to the save page, and PageAt gives a page
// to fill in or store directly. Changes collect in the wizard's own settings, reached through
// GetPrintOptions. Reopening replaces the wizard but keeps what was recorded, so endings grows
// over a test that opens it more than once.
class TemplateWizard : public ::testing::Test
{
protected:
    // The application has to exist before a widget does, and the class registration has to come
    // before templates are saved or loaded. Each test gets its own folder, so saved files cannot
    // meet.
    TemplateWizard()
    {
        kalvix::ui::test::App();
        RegisterStoredClasses();
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-template-wizard-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~TemplateWizard() override
    {
        // An exception leaving a destructor ends the program, so the removal uses the form that
        // reports through an error code.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A wizard on a new template from the program's settings, shown.
    CReportTemplateWizard& Open(SReportWizardInstallation installation, const CPrintOptions* edited = nullptr)
    {
        // Templates are saved in the test's own folder, whatever the caller put here.
        installation.reportsDir = folder.c_str();
        SReportWizardActions actions;
        actions.ended = [this](int result) { endings.push_back(result); };
        // Records the title it was handed and returns null, which tells the wizard that no preview
        // opened.
        actions.preview = [this](CPrintOptions& settings) -> QObject* {
            previewedTitles.push_back(settings.ReportTitle);
            return nullptr;
        };
        // Reads chosenFile when the prompt is made, so a test sets it just before the step that
        // asks for a file.
        actions.promptFile = [this](UINT, UINT, int, const CString&, const CString&) { return chosenFile; };
        // Destroys the wizard of an earlier Open along with its pages. Page pointers from before
        // are then invalid and must be fetched again.
        wizard = std::make_unique<CReportTemplateWizard>(nullptr, edited, &program, std::move(installation),
                                                         std::move(actions));
        wizard->Open();
        return *wizard;
    }

    int CurrentPage() const { return wizard->GetPageNumber(wizard->GetCurrentPage()); }

    // The page numbers from the first page to the save page.
    std::vector<int> Walk()
    {
        // The list begins with the page that is current now: called on page 2 it starts at 2, and
        // a test that compares the whole route puts the 1 in front itself.
        std::vector<int> pages{CurrentPage()};
        // Page 10 is the save page. The limit of 12 steps ends the walk when a page refuses to go
        // on, so the comparison fails and the test does not hang.
        for (int step = 0; step < 12 && CurrentPage() != 10; ++step) {
            wizard->OnNext();
            pages.push_back(CurrentPage());
        }
        return pages;
    }

    // Pages are numbered from 1 and stored from 0, so page 7 is at index 6. The result is null if
    // the page there is of another type, which some tests check before using it.
    template <class Page>
    Page* PageAt(int number) const
    {
        return dynamic_cast<Page*>(wizard->GetPage(number - 1));
    }

    std::string folder;
    CPrintOptions program;
    // Declared after the program's settings, which it is given by pointer, so it is destroyed
    // before them.
    std::unique_ptr<CReportTemplateWizard> wizard;
    std::vector<int> endings;
    std::vector<std::string> previewedTitles;
    CString chosenFile;
    // Answers questions with Yes. A test that needs to count them puts its own handler on top for
    // a while.
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDYES; }};
};

} // namespace

TEST(TemplateWizardChoices, ItemsOfferedByInstallation)
{
    // The kiln and reflow cases hide the same feature, 368, and differ only in 0x200000, so that
    // item depends on the family and not just on the features.
    const struct
    {
        const char* name;
        SReportWizardInstallation installation;
        std::vector<unsigned> items;
    } cases[] = {
        {"oven family, every feature shown", Installation(CPrintOptions::kFamilyOven),
         std::vector<unsigned>(std::begin(kAllTwelve), std::end(kAllTwelve))},
        {"notes feature hidden, no oven items, corrections hidden",
         Installation(CPrintOptions::kFamilyFood, {368, 962, 2422}), {0x1, 0x2, 0x10, 0x40, 0x800, 0x2000000}},
        {"kiln family leaves the corrections out", Installation(4, {368}), {0x1, 0x2, 0x10, 0x40, 0x800, 0x2000000}},
        {"reflow family with corrections", Installation(CPrintOptions::kFamilyReflow, {368}),
         {0x1, 0x2, 0x10, 0x40, 0x800, 0x200000, 0x2000000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportTemplateOfferedItems(c.installation), c.items) << c.name;
}

TEST(TemplateWizardChoices, ReportTypesAndTheirNextPage)
{
    SReportWizardInstallation reflow = Installation(CPrintOptions::kFamilyReflow);
    SReportWizardInstallation oven = Installation(CPrintOptions::kFamilyOven);
    SReportWizardInstallation food = Installation(CPrintOptions::kFamilyFood);
    // Reduces the offered types to their codes in the order offered, so one comparison checks both
    // content and order.
    auto codes = [](const SReportWizardInstallation& installation) {
        std::vector<int> list;
        for (const SReportTemplateType& type : ReportTemplateTypes(installation))
            list.push_back(type.code);
        return list;
    };
    EXPECT_EQ(codes(reflow), (std::vector<int>{0, 1, 2, 19, 13}));
    EXPECT_EQ(codes(oven), (std::vector<int>{0, 1, 2, 19, 4, 9}));
    EXPECT_EQ(codes(food), (std::vector<int>{0, 1, 2, 19, 4, 8}));
    // The entry has three values: 0 switches the report off, 1 shows it, and -1 says the label is
    // not listed. Here only the F0 report is off; the next assignment leaves everything unlisted,
    // and the report is back.
    food.featureEntry = [](int label) { return label == 33996 ? 0 : -1; };
    EXPECT_EQ(codes(food), (std::vector<int>{0, 1, 2, 19, 4})) << "the F0 report switched off";
    food.featureEntry = [](int) { return -1; };
    EXPECT_EQ(codes(food), (std::vector<int>{0, 1, 2, 19, 4, 8})) << "not listed: the analysis decides";

    // Several types share a follow-up. The page order test shows where some lead: choice 1 (types
    // 0 and 19) to page 3, choice 2 to page 6, choice 3 (type 9) to page 8, and choice 0 (type 1)
    // straight on to page 7.
    const struct
    {
        int type;
        int next;
    } nexts[] = {{0, 1}, {19, 1}, {2, 2}, {9, 3}, {10, 3}, {8, 4}, {1, 0}, {4, 0}, {13, 0}};
    for (const auto& n : nexts)
        EXPECT_EQ(ReportTemplateTypeNextChoice(n.type, oven), n.next) << "type " << n.type;
    EXPECT_EQ(ReportTemplateTypeNextChoice(13, reflow), 0) << "without the thermocouple total in the offsets";
    // With the total kept in the offsets, the survey report has something to choose, and so it
    // gets the same follow-up as type 8.
    reflow.thermocoupleTotalInOffsets = true;
    EXPECT_EQ(ReportTemplateTypeNextChoice(13, reflow), 4);
}

TEST_F(TemplateWizard, PageOrderFollowsTheReportType)
{
    // Pages 4 and 5 hold the standard report's items, five on the first and the remainder on the
    // second. Even six items therefore need both pages, and other types pass them by.
    const struct
    {
        const char* name;
        SReportWizardInstallation installation;
        int type;
        std::vector<int> pages;
    } cases[] = {
        {"standard report, twelve items", Installation(CPrintOptions::kFamilyOven), 0, {1, 2, 3, 4, 5, 7, 10}},
        {"results report", Installation(CPrintOptions::kFamilyOven), 19, {1, 2, 3, 7, 10}},
        {"six items: the second page holds one", Installation(CPrintOptions::kFamilyFood, {368, 962, 2422}), 0,
         {1, 2, 3, 4, 5, 7, 10}},
        {"view data", Installation(CPrintOptions::kFamilyOven), 2, {1, 2, 6, 7, 10}},
        {"bake chart", Installation(CPrintOptions::kFamilyOven), 9, {1, 2, 8, 7, 10}},
        {"graph", Installation(CPrintOptions::kFamilyOven), 1, {1, 2, 7, 10}},
    };
    for (const auto& c : cases) {
        // A fresh wizard for each case, so the route does not depend on the type chosen in the
        // previous one.
        Open(c.installation);
        wizard->OnNext();
        auto* type = PageAt<CReportTemplateWizardSelectReportType>(2);
        ASSERT_NE(type, nullptr);
        type->ChooseType(c.type);
        // Page 1 was left by the Next above and Walk starts from page 2, so it is added here.
        std::vector<int> pages{1};
        std::vector<int> rest = Walk();
        pages.insert(pages.end(), rest.begin(), rest.end());
        EXPECT_EQ(pages, c.pages) << c.name;
    }
    // The six items of the food family: five on the first page, one after.
    Open(cases[2].installation);
    // The pages exist as soon as the wizard is open, so the second item page can be asked for its
    // list without walking to it.
    EXPECT_EQ(PageAt<CReportTemplateWizardAdditionalInformation>(5)->GetItems(), (std::vector<unsigned>{0x2000000}));
}

// The caption names the wizard and the page (the program's name showed on
// the pages without a title of their own).
TEST_F(TemplateWizard, TheCaptionNamesTheWizard)
{
    // Gives the wizard's name and the save page's title. The title of the type page is not in this
    // table, so that part of the first caption comes from elsewhere.
    CScopedStringTable strings({{1784, "Report wizard"}, {1787, "Save the template"}});
    Open(Installation(CPrintOptions::kFamilyOven));
    wizard->OnNext();
    EXPECT_EQ(std::string(wizard->GetCaption()), "Report wizard : Choose the kind of report");
    // Type 1 has the shortest route, by pages 2, 7 and 10.
    PageAt<CReportTemplateWizardSelectReportType>(2)->ChooseType(1);
    Walk();
    EXPECT_EQ(std::string(wizard->GetCaption()), "Report wizard : Save the template");
}

TEST_F(TemplateWizard, ItemPagesCarryTheOfferedItemsAndSetTheirBits)
{
    // Starts with one item on, so the test can show a bit being cleared as well as others being
    // set.
    program.ItemsToInclude = 0x1;
    Open(Installation(CPrintOptions::kFamilyOven));
    EXPECT_EQ(wizard->GetItemPageCount(), 2);
    auto* first = PageAt<CReportTemplateWizardAdditionalInformation>(4);
    auto* second = PageAt<CReportTemplateWizardAdditionalInformation>(5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetItems(), (std::vector<unsigned>{0x1, 0x2, 0x4, 0x8, 0x10}));
    // Twelve items less the five on the first page.
    EXPECT_EQ(second->GetItems().size(), 7u);
    ASSERT_NE(first->GetDlgItem(CReportTemplateWizardAdditionalInformation::kNotesCheck), nullptr)
        << "the notes item has its own id";
    QWidget* notes = first->GetDlgItem(CReportTemplateWizardAdditionalInformation::kNotesButton);
    EXPECT_FALSE(notes->isEnabled()) << "notes not printed: their set-up is off";
    // Item 0x2 is the notes item. Ticking it frees the button at once, before anything is stored.
    first->GetItemCheck(0x2)->setChecked(true);
    EXPECT_TRUE(notes->isEnabled());
    first->GetItemCheck(0x1)->setChecked(false);
    second->GetItemCheck(0x4000)->setChecked(true);
    // The pages store one after the other into the same value, so each may touch only its own
    // bits. Starting from 0x1, the first page makes it 0x2 and the second 0x4002; a page that
    // wrote the whole value would wipe out the other's choice.
    ASSERT_TRUE(first->UpdateData(TRUE));
    ASSERT_TRUE(second->UpdateData(TRUE));
    EXPECT_EQ(wizard->GetPrintOptions()->ItemsToInclude, 0x2u | 0x4000u);
    EXPECT_EQ(program.ItemsToInclude, 0x1u) << "the program's settings are not the wizard's";
}

// The product picture item takes the industry's text.
TEST_F(TemplateWizard, TheProductPictureItemIsNamedAsTheIndustryNamesItsProducts)
{
    constexpr int kKilnIndustry = 2;
    // Process-wide state that has to be there when Open builds the item pages, because the check
    // boxes take their text then.
    CreateIndustryCustomizer(kKilnIndustry);
    RegisterIndustryResource(2242, kIndustryResourceText);
    AddIndustrySubstitution(2242, 62242, kKilnIndustry, kIndustryResourceText);
    CScopedStringTable strings({{2242, "&Product picture"}, {62242, "&Ware picture"}});
    Open(Installation(CPrintOptions::kFamilyOven));
    auto* first = PageAt<CReportTemplateWizardAdditionalInformation>(4);
    // Removed before the checks, so that a failed one cannot leave it behind for later tests.
    DeleteIndustryCustomizer();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetItemCheck(0x8), nullptr);
    // The ampersand stays here, because a Qt check box reads it as the mark of its mnemonic.
    EXPECT_EQ(first->GetItemCheck(0x8)->text().toStdString(), "&Ware picture");
}

TEST_F(TemplateWizard, TypePageKeepsTheGraphOnlyBakeChartAndTheBakeChartPageSetsIt)
{
    program.SetReportType(CPrintOptions::ReportTypeBakeChartGraph);
    Open(Installation(CPrintOptions::kFamilyOven));
    auto* type = PageAt<CReportTemplateWizardSelectReportType>(2);
    auto* bake = PageAt<CReportTemplateWizardBakeChart>(8);
    // Loads and stores without a change. The type list has one entry for the bake chart, code 9,
    // so the page must notice that 10 is the same choice and not write 9 over it.
    type->UpdateData(FALSE);
    ASSERT_TRUE(type->UpdateData(TRUE));
    EXPECT_EQ(wizard->GetPrintOptions()->ReportType, CPrintOptions::ReportTypeBakeChartGraph);
    bake->UpdateData(FALSE);
    EXPECT_TRUE(bake->IsDlgButtonChecked(CReportTemplateWizardBakeChart::kGraphOnlyCheck));
    // The graph alone prints no table, so the summary cannot be chosen.
    EXPECT_FALSE(bake->GetDlgItem(CReportTemplateWizardBakeChart::kSummaryCheck)->isEnabled());
    bake->CheckDlgButton(CReportTemplateWizardBakeChart::kGraphOnlyCheck, 0);
    EXPECT_TRUE(bake->GetDlgItem(CReportTemplateWizardBakeChart::kSummaryCheck)->isEnabled())
        << "unchecking graph-only offers the table at once";
    // Here the box is clear, so the store turns 10 into 9, in both type fields.
    ASSERT_TRUE(bake->UpdateData(TRUE));
    EXPECT_EQ(wizard->GetPrintOptions()->ReportType, CPrintOptions::ReportTypeBakeChart);
    EXPECT_EQ(wizard->GetPrintOptions()->JobReportType, CPrintOptions::ReportTypeBakeChart);
    type->ChooseType(0);
    ASSERT_TRUE(type->UpdateData(TRUE));
    EXPECT_EQ(wizard->GetPrintOptions()->ReportType, 0);
}

TEST_F(TemplateWizard, ALargeLogoIsOfferedToShrink)
{
    // Tests both sides of the limit: a width of 400 brings the question, 399 does not.
    const struct
    {
        int side;
        bool asked;
    } logos[] = {{400, true}, {399, false}};
    for (const auto& logo : logos) {
        const std::string path = folder + "/logo" + std::to_string(logo.side) + ".png";
        // Only the size matters; the pixels are left unset.
        QImage(logo.side, 100, QImage::Format_RGB32).save(QString::fromStdString(path));
        int asked = 0;
        // Takes over from the fixture's handler within this pass in order to count the questions.
        kalvix::ui::CScopedMessageBoxHandler answer([&asked](const kalvix::ui::SMessageBoxRequest&) {
            ++asked;
            return IDYES;
        });
        Open(Installation(CPrintOptions::kFamilyOven));
        auto* bake = PageAt<CReportTemplateWizardBakeChart>(8);
        chosenFile = path.c_str();
        bake->OnChooseLogo();
        EXPECT_EQ(asked, logo.asked ? 1 : 0) << logo.side;
        // The settings keep the path of the chosen file, also when Yes was answered to shrinking.
        EXPECT_EQ(wizard->GetPrintOptions()->CompanyLogo, path);
        EXPECT_EQ(bake->GetLogo().width(), logo.asked ? 400 : 399);
        bake->OnRemoveLogo();
        EXPECT_TRUE(wizard->GetPrintOptions()->CompanyLogo.empty());
        EXPECT_FALSE(bake->GetDlgItem(CReportTemplateWizardBakeChart::kRemoveLogoButton)->isEnabled());
    }
}

TEST_F(TemplateWizard, AnalysesPageListsTheDocumentsSetsTheRunHas)
{
    CMaximumMinimumAnalysis maxMin;
    CFurnaceSurveyAnalysis survey;
    CResultsSet surveySet;
    surveySet.SetName("Survey");
    surveySet.AddAnalysis(&survey);
    CResultsSet limits;
    limits.SetName("Limits");
    limits.AddAnalysis(&maxMin);
    // The installation is passed to Open by value, so a later change to it takes effect only with
    // another Open.
    SReportWizardInstallation installation = Installation(CPrintOptions::kFamilyOven);
    installation.resultsSets = {&surveySet};
    Open(installation);
    auto* analyses = PageAt<CReportTemplateWizardSelectAnalysis>(3);
    analyses->UpdateData(FALSE);
    // Listed sets are given as positions in resultsSets, and -1 marks the row that says there is
    // none.
    ASSERT_EQ(analyses->GetListedSets(), (std::vector<int>{-1})) << "a survey set is never listed";
    EXPECT_FALSE(analyses->GetRow(0)->isEnabled());
    EXPECT_TRUE(analyses->UpdateData(TRUE)) << "the row of none is ignored";

    installation.resultsSets = {&surveySet, &limits};
    Open(installation);
    analyses = PageAt<CReportTemplateWizardSelectAnalysis>(3);
    analyses->UpdateData(FALSE);
    // Limits is listed as 1, its position in resultsSets, although it stands in row 0 of the page.
    // Rows and positions part ways as soon as a set is left out.
    ASSERT_EQ(analyses->GetListedSets(), (std::vector<int>{1}));
    EXPECT_TRUE(analyses->GetRow(0)->isChecked()) << "a set not chosen before counts as chosen";
    analyses->GetRow(0)->setChecked(false);
    ASSERT_TRUE(analyses->UpdateData(TRUE));
    // Looked up by kind, category and type, so the check does not rely on where the option is
    // stored.
    EXPECT_EQ(IsResultsSetOptionOn(&wizard->GetPrintOptions()->ResultsSetOptions, limits.GetKind(),
                                   limits.GetCategory(), maxMin.GetType()),
              0);

    // With a run open, sets the run lacks are not listed.
    CVekfile run;
    installation.run = &run;
    Open(installation);
    analyses = PageAt<CReportTemplateWizardSelectAnalysis>(3);
    analyses->UpdateData(FALSE);
    EXPECT_EQ(analyses->GetListedSets(), (std::vector<int>{-1}));
    // The page compares with the run each time it loads, so the added set appears without opening
    // the wizard again.
    run.AddResultsSet(limits);
    analyses->UpdateData(FALSE);
    EXPECT_EQ(analyses->GetListedSets(), (std::vector<int>{1}));
}

TEST_F(TemplateWizard, TitlePageScalesFirstPageAndOptionRowsByReportType)
{
    // The slider works in whole hundredths: 1.234 shows as 123 and is stored as 1.23, so the last
    // digit is lost in the exchange.
    program.ReportFontScaler = 1.234;
    // A first page of 0 is raised to 1 when the page is stored.
    program.FirstPageNumber = 0;
    program.ItemsToInclude = 0x40000;
    program.PrintProbeMemos = 0;
    Open(Installation(CPrintOptions::kFamilyOven));
    auto* title = PageAt<CReportTemplateWizardTitleAndMargins>(7);
    // The layout is prepared for the report type first, as the values can be loaded only into
    // controls that exist.
    title->OnPrepareLayout(TRUE);
    title->UpdateData(FALSE);
    auto* slider = title->GetLayout()->GetDlgItemAs<QSlider>(CPrintOptionsLayoutDlg::kFontScaleSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 123);
    // Row 0 shows bit 0x40000 and row 3 sets 0x80000, while row 4 stands for PrintProbeMemos, a
    // field of its own and not an item bit.
    EXPECT_TRUE(title->GetOption(0)->isChecked());
    EXPECT_FALSE(title->GetOption(4)->isChecked());
    title->GetOption(3)->setChecked(true);
    title->GetOption(4)->setChecked(true);
    ASSERT_TRUE(title->UpdateData(TRUE));
    CPrintOptions& saved = *wizard->GetPrintOptions();
    EXPECT_DOUBLE_EQ(saved.ReportFontScaler, 1.23);
    EXPECT_EQ(saved.FirstPageNumber, 1);
    EXPECT_EQ(saved.ItemsToInclude & 0x80000u, 0x80000u);
    EXPECT_EQ(saved.PrintProbeMemos, 1);

    // The rows of the table show that the parts switch separately: type 6 keeps only the memos,
    // types 9 and 19 only the title, and types 2 and 4 none of the four.
    const struct
    {
        int type;
        bool title;
        bool footer;
        bool firstRows;
        bool memos;
    } layouts[] = {
        {0, true, true, true, true},   {2, false, false, false, false}, {4, false, false, false, false},
        {6, false, false, false, true}, {9, true, false, false, false},  {19, true, false, false, false},
    };
    for (const auto& l : layouts) {
        // Changes the type directly in the wizard's settings, then prepares and loads again, which
        // is what makes the page follow it.
        saved.SetReportType(l.type);
        title->OnPrepareLayout(TRUE);
        title->UpdateData(FALSE);
        // The title field is left out of the layout when it is not wanted, so the test looks for
        // the control itself. The footer and the option rows stay in place and are hidden.
        EXPECT_EQ(title->GetLayout()->GetDlgItem(CPrintOptionsLayoutDlg::kTitleEdit) != nullptr, l.title) << l.type;
        EXPECT_EQ(!title->GetDlgItem(CReportTemplateWizardTitleAndMargins::kFooterEdit)->isHidden(), l.footer)
            << l.type;
        EXPECT_EQ(!title->GetOption(0)->isHidden(), l.firstRows) << l.type;
        EXPECT_EQ(!title->GetOption(4)->isHidden(), l.memos) << l.type;
    }
}

TEST_F(TemplateWizard, SavedTemplateWithPasswordLoadsEqualAndLocked)
{
    program.ReportTitle = "Line 3 oven";
    Open(Installation(CPrintOptions::kFamilyOven));
    auto* type = PageAt<CReportTemplateWizardSelectReportType>(2);
    // Moves to page 2, so that the type chosen next is stored when Walk presses Next.
    wizard->OnNext();
    type->ChooseType(19);
    Walk();
    ASSERT_EQ(CurrentPage(), 10);
    auto* save = PageAt<CWizardSaveDlg>(10);
    save->GetDlgItemAs<QLineEdit>(IDC_SAVE_NAME)->setText("line3");
    save->GetDlgItemAs<QLineEdit>(IDC_SAVE_DESCRIPTION)->setText("For the night shift");
    save->GetDlgItemAs<QLineEdit>(IDC_SAVE_PASSWORD)->setText("oven-4");
    // A password and a confirmation that differ must not be saved. The fixture answers any message
    // this brings up.
    save->GetDlgItemAs<QLineEdit>(IDC_SAVE_CONFIRMATION)->setText("oven-5");
    wizard->OnFinish();
    EXPECT_TRUE(endings.empty()) << "a confirmation that differs keeps the wizard open";
    save->GetDlgItemAs<QLineEdit>(IDC_SAVE_CONFIRMATION)->setText("oven-4");
    wizard->OnFinish();
    ASSERT_EQ(endings, (std::vector<int>{IDOK}));

    // The name takes the template extension of the language pack.
    const std::string path = wizard->GetPrintOptions()->ReportTemplateFilePath;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(folder));
    EXPECT_EQ(std::filesystem::path(path).stem(), "line3");
    ASSERT_TRUE(std::filesystem::exists(path));
    // A new object, so that the values compared below can only have come from the file.
    CPrintOptions loaded;
    ASSERT_EQ(LoadStoredObject(&loaded, path.c_str(), "CPrintOptions", "PrintOptions", 0), 1);
    EXPECT_EQ(loaded.ReportTitle, "Line 3 oven");
    EXPECT_EQ(loaded.ReportType, 19);
    EXPECT_EQ(loaded.ItemsToInclude, wizard->GetPrintOptions()->ItemsToInclude);
    EXPECT_EQ(loaded.ReportTemplateComments, "For the night shift");
    EXPECT_NE(loaded.ReportTemplatePass, "oven-4") << "the password is kept as a hash";
    EXPECT_TRUE(loaded.HasReportTemplatePassword());
    EXPECT_EQ(loaded.ReportTemplateUnlocked, 0) << "a loaded template starts locked";
    EXPECT_FALSE(loaded.CheckReportTemplatePassword("oven-5"));
    EXPECT_TRUE(loaded.CheckReportTemplatePassword("oven-4"));

    // Editing it again: the stored password stays when none is typed.
    loaded.ReportTemplateFilePath = path;
    // Opens on the loaded template and not on a new one. This destroys the first wizard, so the
    // save page is fetched again further down.
    Open(Installation(CPrintOptions::kFamilyOven), &loaded);
    wizard->OnNext();
    PageAt<CReportTemplateWizardSelectReportType>(2)->ChooseType(1);
    Walk();
    save = PageAt<CWizardSaveDlg>(10);
    EXPECT_EQ(save->GetDlgItemAs<QLineEdit>(IDC_SAVE_NAME)->text(), QString("line3"));
    EXPECT_TRUE(save->GetDlgItemAs<QLineEdit>(IDC_SAVE_PASSWORD)->text().isEmpty()) << "never shown";
    // The password field is empty here, which means "keep the old one"; the last check proves that
    // the hash was not cleared.
    wizard->OnFinish();
    // The first wizard's ending is still in the list, so the second makes two.
    ASSERT_EQ(endings.size(), 2u);
    CPrintOptions again;
    ASSERT_EQ(LoadStoredObject(&again, path.c_str(), "CPrintOptions", "PrintOptions", 0), 1);
    EXPECT_EQ(again.ReportType, 1);
    EXPECT_TRUE(again.CheckReportTemplatePassword("oven-4"));
}

TEST_F(TemplateWizard, CancelEndsTheWizardAndPreviewUsesItsSettings)
{
    program.ReportTitle = "Program title";
    Open(Installation(CPrintOptions::kFamilyOven));
    // Changed after opening, in the wizard's settings only, so the recorded title shows which of
    // the two objects the preview was given.
    wizard->GetPrintOptions()->ReportTitle = "Wizard title";
    PageAt<CReportTemplateWizardSelectReportType>(2)->OnPreview();
    EXPECT_EQ(previewedTitles, (std::vector<std::string>{"Wizard title"}));
    EXPECT_TRUE(wizard->isVisible()) << "nothing to preview: the wizard stays";
    // Should the wizard ask before it ends, the fixture answers Yes.
    wizard->OnCommand(IDCANCEL);
    EXPECT_EQ(endings, (std::vector<int>{IDCANCEL}));
    EXPECT_FALSE(wizard->isVisible());
    // Leaving the wizard does not carry its title over into the program's settings.
    EXPECT_EQ(program.ReportTitle, "Program title");
}

} // namespace report_template_wizard_test
