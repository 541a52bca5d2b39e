// The sections page of the print settings: report types by product family,
// the bake chart's graph-only row, the results sets listed, templates and
// their password.

#include "kalvix/reports/ui/settings/print_options_sections_dlg.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grid_text_measure.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/dialogs/ui/selection/setup_notes_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace print_options_sections_dlg_test {

namespace {

class SectionsPage : public ::testing::Test
{
protected:
    SectionsPage() { kalvix::ui::test::App(); }

    QRadioButton* Radio(CPrintOptionsSectionsDlg& page, int id) { return page.GetDlgItemAs<QRadioButton>(id); }
    int RowOf(CPrintOptionsSectionsDlg& page, unsigned code)
    {
        const auto& codes = page.GetItemCodes();
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code)
                return static_cast<int>(i + 1);
        return -1;
    }

    std::unique_ptr<CGlobalOptions> family;
    CGlobalOptions& Family(int code)
    {
        family = std::make_unique<CGlobalOptions>(code);
        return *family;
    }
    CPrintOptions settings;
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
};

} // namespace

TEST_F(SectionsPage, AReportTheFamilyCannotPrintBecomesTheStandardReport)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    settings.ReportType = 6;
    settings.JobReportType = 6;
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    EXPECT_TRUE(Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->isChecked());
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(settings.ReportType, 0);
    EXPECT_FALSE(page.GetDlgItem(CPrintOptionsSectionsDlg::kNoRunText)->isHidden());
}

TEST_F(SectionsPage, BakeChartGraphOnlyRowDecidesTheType)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    ASSERT_TRUE(page.IsBakeChartAvailable());
    Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
    page.OnReportType();
    const int graphOnly = RowOf(page, CPrintOptionsSectionsDlg::kGraphOnlyCode);
    const int data = RowOf(page, 0x8000);
    ASSERT_EQ(graphOnly, 1);
    ASSERT_EQ(data, 2);
    CGXGrid* grid = page.GetItemsGrid();
    grid->SetTick(1, 1, TRUE);
    page.OnItemChecked(1);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(settings.ReportType, 10);
    grid->SetTick(1, 1, FALSE);
    page.OnItemChecked(1);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(settings.ReportType, 9);

    // Switching types keeps every item's state.
    settings.ItemsToInclude |= 0x8000;
    page.UpdateData(FALSE);
    page.OnReportType();
    Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->setChecked(true);
    page.OnReportType();
    Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
    page.OnReportType();
    EXPECT_TRUE(grid->IsChecked(static_cast<DWORD>(RowOf(page, 0x8000)), 1));
}

TEST_F(SectionsPage, SurveyAndLethalitySetsAreNeverListed)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyReflow);
    CVekfile run;
    CMaximumMinimumAnalysis maxMin;
    CFurnaceSurveyAnalysis survey;
    CResultsSet surveySet;
    surveySet.SetName("Survey");
    surveySet.AddAnalysis(&survey);
    run.AddResultsSet(surveySet);
    {
        CPrintOptionsSectionsDlg page(&settings, &run, &options);
        page.EnsureBuilt();
        CGXGrid* sets = page.GetResultsSetsGrid();
        ASSERT_EQ(sets->GetRowCount(), 1u) << "only the row that says there is none";
        const std::vector<CResultsSetOption> before = settings.ResultsSetOptions;
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(settings.ResultsSetOptions.size(), before.size());
    }
    CResultsSet limits;
    limits.SetName("Limits");
    limits.AddAnalysis(&maxMin);
    run.AddResultsSet(limits);
    std::vector<const CResultsSet*> all{run.GetResultsSet(0), run.GetResultsSet(1)};
    RebuildResultsSetOptions(&all, &settings.ResultsSetOptions, false);
    CPrintOptionsSectionsDlg page(&settings, &run, &options);
    page.EnsureBuilt();
    CGXGrid* sets = page.GetResultsSetsGrid();
    ASSERT_EQ(sets->GetRowCount(), 1u);
    EXPECT_TRUE(sets->IsChecked(1, 1));
    sets->SetTick(1, 1, FALSE);
    ASSERT_TRUE(page.UpdateData(TRUE));
    const CResultsSet* set = run.GetResultsSet(1);
    EXPECT_EQ(IsResultsSetOptionOn(&settings.ResultsSetOptions, set->GetKind(), set->GetCategory(), 2), 0);
}

TEST_F(SectionsPage, PasswordLocksAndUnlocksAndALoadedTemplateStartsLocked)
{
    RegisterStoredClasses();
    CGlobalOptions& options = Family(CPrintOptions::kFamilyReflow);
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-template-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    CString typed;
    CString offered;
    page.SetPrompts({[&offered] { return offered; },
                     [&typed](bool, CString& password) {
                         password = typed;
                         return true;
                     },
                     [&typed](const CPrintOptionsSectionsDlg::PasswordCheck& check) { return check(typed); }});
    page.EnsureBuilt();
    EXPECT_TRUE(page.IsUnlocked());
    typed = "oven-4";
    page.OnPassword();
    EXPECT_FALSE(page.IsUnlocked()) << "a new password locks at once";
    EXPECT_FALSE(page.GetDlgItem(CPrintOptionsSectionsDlg::kStandardRadio)->isEnabled());
    EXPECT_NE(settings.ReportTemplatePass, "oven-4") << "held as a hash";
    typed = "wrong";
    page.OnPassword();
    EXPECT_FALSE(page.IsUnlocked());
    typed = "oven-4";
    page.OnPassword();
    EXPECT_TRUE(page.IsUnlocked());

    // A saved template loads equal, and locked.
    settings.ReportTitle = "Template title";
    settings.ItemsToInclude = 0x13;
    const std::string path = folder + "/report.ktp";
    ASSERT_EQ(SaveStoredObject(&settings, path.c_str(), ".ktp", "PrintOptions"), 1);
    settings.ReportTitle = "changed";
    settings.ItemsToInclude = 0;
    offered = path.c_str();
    page.OnLoadTemplate();
    EXPECT_EQ(settings.ReportTitle, "Template title");
    EXPECT_EQ(settings.ItemsToInclude, 0x13u);
    EXPECT_EQ(settings.ReportTemplateFilePath, path);
    EXPECT_FALSE(page.IsUnlocked()) << "a template with a password arrives locked";
    EXPECT_TRUE(settings.CheckReportTemplatePassword("oven-4"));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The lists were cut to a few letters ("Produc", "Lethali") in a narrow
// default column beside an empty heading column; a page opened on a report
// without items kept the one-row size of its "None" list for every type.
TEST_F(SectionsPage, TheListsShowTheirWholeCaptionsWhateverTypeThePageOpensOn)
{
    for (const int openedType : {0, 1})
    {
        SCOPED_TRACE(openedType);
        CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
        CVekfile run;
        CMaximumMinimumAnalysis maxMin;
        CResultsSet limits;
        limits.SetName("Maximum and minimum limits");
        limits.AddAnalysis(&maxMin);
        run.AddResultsSet(limits);
        std::vector<const CResultsSet*> all{run.GetResultsSet(0)};
        CPrintOptions opened;
        opened.ReportType = openedType;
        opened.JobReportType = openedType;
        RebuildResultsSetOptions(&all, &opened.ResultsSetOptions, false);
        CPrintOptionsSectionsDlg page(&opened, &run, &options);
        page.EnsureBuilt();
        if (openedType != 0)
        {
            Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->setChecked(true);
            page.OnReportType();
        }
        CGXGrid* items = page.GetItemsGrid();
        ASSERT_GT(items->GetRowCount(), 5u);
        EXPECT_TRUE(items->IsColHidden(0));
        const int column = items->GetColWidth(1);
        for (DWORD row = 0; row <= items->GetRowCount(); ++row)
            EXPECT_GE(column, CalcGridCellTextWidth(items, row, 1, FALSE) + 30) << "row " << row;
        EXPECT_GE(items->width(), column) << "the grid shows its whole column";
        EXPECT_GT(items->height(), 6 * items->GetRowHeight(1)) << "and more than a row or two";
        Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
        page.OnReportType();
        EXPECT_EQ(items->GetColWidth(1), column) << "a shorter list keeps the width";

        CGXGrid* sets = page.GetResultsSetsGrid();
        ASSERT_EQ(sets->GetRowCount(), 1u);
        EXPECT_TRUE(sets->IsRowHidden(0));
        EXPECT_GE(sets->GetColWidth(1), CalcGridCellTextWidth(sets, 1, 1, FALSE) + 30);
        EXPECT_GE(sets->width(), sets->GetColWidth(1));
    }
}

// Each item is named for what it prints: the F0 report's item adds the F0
// (PU) data pages, its parameters print always.
TEST_F(SectionsPage, ItemsAreNamedForWhatTheyPrint)
{
    struct Case
    {
        const char* label;
        int family;
        int pu;
        int radio;
        unsigned code;
        const char* caption;
    };
    const Case cases[] = {
        {"F0 report", CPrintOptions::kFamilyFood, 0, CPrintOptionsSectionsDlg::kF0Radio, 0x400, "F0 data pages"},
        {"F0 report with PU titles", CPrintOptions::kFamilyFood, 1, CPrintOptionsSectionsDlg::kF0Radio, 0x400,
         "PU data pages"},
        {"lethality table", CPrintOptions::kFamilyFood, 0, CPrintOptionsSectionsDlg::kStandardRadio, 0x100000,
         "Lethality parameters"},
        {"lethality table with PU titles", CPrintOptions::kFamilyFood, 1, CPrintOptionsSectionsDlg::kStandardRadio,
         0x100000, "Lethality parameters (PU)"},
        {"oven temperature difference", CPrintOptions::kFamilyOven, 0, CPrintOptionsSectionsDlg::kStandardRadio,
         0x20000, "Temperature difference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CScopedStringTable strings({{2860, "Lethality parameters"}, {2861, "Lethality parameters (PU)"},
                                    {24147, "Temperature difference"}, {2601, "170"}});
        CGlobalOptions& options = Family(c.family);
        options.SetShowPuForFo(c.pu);
        CVekfile run;
        CPrintOptionsSectionsDlg page(&settings, &run, &options);
        page.EnsureBuilt();
        Radio(page, c.radio)->setChecked(true);
        page.OnReportType();
        const int row = RowOf(page, c.code);
        ASSERT_GT(row, 0);
        EXPECT_EQ(std::string(page.GetItemsGrid()->LookupStyleRowCol(static_cast<DWORD>(row), 1).GetChoiceList()),
                  c.caption);
    }
}

// The graph legend item is captioned by its own text, not by the width list
// of the results-set grid.
TEST_F(SectionsPage, TheGraphLegendItemHasItsCaption)
{
    CScopedStringTable strings({{2924, "Graph legend"}, {2601, "170"}});
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    CVekfile run;
    CPrintOptionsSectionsDlg page(&settings, &run, &options);
    page.EnsureBuilt();
    const int row = RowOf(page, 0x2000000);
    ASSERT_GT(row, 0);
    EXPECT_EQ(std::string(page.GetItemsGrid()->LookupStyleRowCol(static_cast<DWORD>(row), 1).GetChoiceList()),
              "Graph legend");
}

} // namespace print_options_sections_dlg_test

namespace print_options_sections_dlg_test {

// Notes... opens the set-up notes dialog on the page's settings: OK keeps
// the boxes the user changed, Cancel leaves the settings as they were.
TEST_F(SectionsPage, TheNotesButtonChoosesWhichNotesPrint)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    settings.SetReportType(CPrintOptions::ReportTypeStandard);
    settings.ItemsToInclude |= 0x2;
    settings.ShowOvenNotesInPrintOut = 1;
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    auto* notes = page.GetDlgItemAs<QPushButton>(CPrintOptionsSectionsDlg::kNotesButton);
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isEnabled()) << "the notes item is printed";
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        int shown = 0;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* chooser = dynamic_cast<CSetupNotesDlg*>(&dialog);
            if (chooser == nullptr)
                return static_cast<int>(IDCANCEL);
            ++shown;
            EXPECT_TRUE(chooser->IsDlgButtonChecked(CSetupNotesDlg::IDC_OVEN_NOTES));
            chooser->CheckDlgButton(CSetupNotesDlg::IDC_OVEN_NOTES, 0);
            chooser->GetDlgItemAs<QPushButton>(answer)->click();
            return chooser->result();
        });
        notes->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(settings.ShowOvenNotesInPrintOut, answer == IDOK ? 0 : 1);
    }
}

} // namespace print_options_sections_dlg_test
