// The sections page of the print settings: report types by product family,
// the bake chart's graph-only row, the results sets listed, templates and
// their password.

#include "kalvix/reports/ui/settings/print_options_sections_dlg.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_device_settings_dlg.h"
#include "kalvix/dialogs/ui/selection/setup_notes_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace print_options_sections_dlg_test {

namespace {

// Drives the sections page the way a user does: a test picks the family's options and the
// settings, builds the page over pointers to both, ticks radio buttons and grid rows, and reads
// the result. UpdateData(FALSE) fills the page from the settings and UpdateData(TRUE) writes the
// page back, so stored values are checked after a TRUE call. Ticks set from code on the items grid
// are followed by the matching handler, OnReportType or OnItemChecked. The helpers below find
// radio buttons by id and item rows by code, which keeps the tests free of most fixed row numbers.
class SectionsPage : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget exists. The pages are built in the
    // test bodies, which run after this.
    SectionsPage() { kalvix::ui::test::App(); }

    // The tests use the result without a null check, so the id has to be one of the page's radio
    // buttons and the page has to be built first.
    QRadioButton* Radio(CPrintOptionsSectionsDlg& page, int id) { return page.GetDlgItemAs<QRadioButton>(id); }
    // Turns an item's code into its grid row. The code list counts from 0 and the grid's item rows
    // from 1, so a code at index 1 is in row 2. The answer is -1 when the current report type does
    // not list the code; check for that before casting to DWORD, where -1 becomes a huge row
    // number.
    int RowOf(CPrintOptionsSectionsDlg& page, unsigned code)
    {
        const auto& codes = page.GetItemCodes();
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code)
                return static_cast<int>(i + 1);
        return -1;
    }

    // The page gets only the address of these options, so the fixture owns them and keeps them
    // alive while a page is open.
    std::unique_ptr<CGlobalOptions> family;
    // A second call destroys the options handed out by the first, so a page built on them must be
    // gone by then. The tests that loop over families build their page inside the loop body for
    // that reason.
    CGlobalOptions& Family(int code)
    {
        family = std::make_unique<CGlobalOptions>(code);
        return *family;
    }
    // One object serves the whole test. A loop that stores through one page passes the changes on
    // to the next, unless the case sets the type and items again before it builds its page.
    CPrintOptions settings;
    // Answers any message box with OK, so a test does not stop to wait for a user.
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
};

} // namespace

// Type 6 is not among the oven family's choices, so building the page falls back to the standard
// radio button. The stored 6 is replaced by 0 when the page is written back.
TEST_F(SectionsPage, AReportTheFamilyCannotPrintBecomesTheStandardReport)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    // Both type fields get the same value, so the outcome does not depend on which one the page
    // reads.
    settings.ReportType = 6;
    settings.JobReportType = 6;
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    EXPECT_TRUE(Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->isChecked());
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(settings.ReportType, 0);
    // The page has no run here, so the text about that is on view. The test asks isHidden because
    // isVisible is false for the children of a window that was not shown.
    EXPECT_FALSE(page.GetDlgItem(CPrintOptionsSectionsDlg::kNoRunText)->isHidden());
}

// One radio button stands for two stored types: 10 with the graph-only row ticked, 9 without.
// Storing twice from the same page, once in each state, shows that the tick alone makes the
// difference.
TEST_F(SectionsPage, BakeChartGraphOnlyRowDecidesTheType)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    ASSERT_TRUE(page.IsBakeChartAvailable());
    Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
    // Called by hand so that the rows of the bake chart are listed, whether or not a setChecked
    // from code reaches the handler.
    page.OnReportType();
    const int graphOnly = RowOf(page, CPrintOptionsSectionsDlg::kGraphOnlyCode);
    const int data = RowOf(page, 0x8000);
    // These stop the test on failure because the ticks below address the graph-only item simply as
    // row 1.
    ASSERT_EQ(graphOnly, 1);
    ASSERT_EQ(data, 2);
    CGXGrid* grid = page.GetItemsGrid();
    // The arguments are row, column and state. The tick goes into the cell; the call after it
    // tells the page which row has changed.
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
    // The bit went into the settings and not into the grid, so the page has to load again before
    // the trip from bake chart to standard and back.
    page.UpdateData(FALSE);
    page.OnReportType();
    Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->setChecked(true);
    page.OnReportType();
    Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
    page.OnReportType();
    // The row is looked up afresh, since the list was filled again for another type in between.
    EXPECT_TRUE(grid->IsChecked(static_cast<DWORD>(RowOf(page, 0x8000)), 1));
}

// Works in two stages, because both give a grid of one row. With the survey set alone the row only
// says there is none; after a maximum and minimum set joins it, the row is that set's, which the
// tick and the stored option confirm.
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
        // The inner block ends the first page before the run gains its second set and the options
        // are rebuilt under it.
        CPrintOptionsSectionsDlg page(&settings, &run, &options);
        page.EnsureBuilt();
        CGXGrid* sets = page.GetResultsSetsGrid();
        ASSERT_EQ(sets->GetRowCount(), 1u) << "only the row that says there is none";
        // A copy taken before the store: the row that says there is none must not be written back
        // as an option of its own.
        const std::vector<CResultsSetOption> before = settings.ResultsSetOptions;
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(settings.ResultsSetOptions.size(), before.size());
    }
    CResultsSet limits;
    limits.SetName("Limits");
    limits.AddAnalysis(&maxMin);
    run.AddResultsSet(limits);
    // Fetched after both sets are in the run, so that the rebuilt options cover the two of them.
    std::vector<const CResultsSet*> all{run.GetResultsSet(0), run.GetResultsSet(1)};
    RebuildResultsSetOptions(&all, &settings.ResultsSetOptions, false);
    CPrintOptionsSectionsDlg page(&settings, &run, &options);
    page.EnsureBuilt();
    CGXGrid* sets = page.GetResultsSetsGrid();
    ASSERT_EQ(sets->GetRowCount(), 1u);
    // The rebuilt option starts switched on, which gives the untick below something to change.
    EXPECT_TRUE(sets->IsChecked(1, 1));
    sets->SetTick(1, 1, FALSE);
    ASSERT_TRUE(page.UpdateData(TRUE));
    // Survey is set 0 of the run and Limits is set 1. With the survey left out, Limits stands in
    // grid row 1, so the two equal numbers are a coincidence and not a mapping from row to set.
    const CResultsSet* set = run.GetResultsSet(1);
    // The option is found by kind, category and analysis type. The untick has to arrive there as
    // 0, not as a missing row.
    EXPECT_EQ(IsResultsSetOptionOn(&settings.ResultsSetOptions, set->GetKind(), set->GetCategory(), 2), 0);
}

// Follows the lock through its states: no password, a new one set, a wrong try, the right one, and
// then a template file that carries the password with it.
TEST_F(SectionsPage, PasswordLocksAndUnlocksAndALoadedTemplateStartsLocked)
{
    // The settings are saved and loaded as a stored object below, and the class registration has
    // to come before that.
    RegisterStoredClasses();
    CGlobalOptions& options = Family(CPrintOptions::kFamilyReflow);
    // mkdtemp writes the unique name over the six X characters, so it needs a writable string and
    // not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-template-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    CString typed;
    CString offered;
    // The first prompt names the file to load, the second supplies a new password, and the third
    // passes the typed text to the page's own check. They hold references, so assigning to typed
    // or offered beforehand sets the next answer.
    page.SetPrompts({[&offered] { return offered; },
                     [&typed](bool, CString& password) {
                         password = typed;
                         return true;
                     },
                     [&typed](const CPrintOptionsSectionsDlg::PasswordCheck& check) { return check(typed); }});
    page.EnsureBuilt();
    // Without a password there is nothing to lock.
    EXPECT_TRUE(page.IsUnlocked());
    typed = "oven-4";
    page.OnPassword();
    EXPECT_FALSE(page.IsUnlocked()) << "a new password locks at once";
    EXPECT_FALSE(page.GetDlgItem(CPrintOptionsSectionsDlg::kStandardRadio)->isEnabled());
    EXPECT_NE(settings.ReportTemplatePass, "oven-4") << "held as a hash";
    typed = "wrong";
    // With a password set, the same handler leads to a check in place of a new password: "wrong"
    // is refused, and "oven-4" still opens the page afterwards.
    page.OnPassword();
    EXPECT_FALSE(page.IsUnlocked());
    typed = "oven-4";
    page.OnPassword();
    EXPECT_TRUE(page.IsUnlocked());

    // A saved template loads equal, and locked.
    settings.ReportTitle = "Template title";
    // Items 0x1, 0x2 and 0x10 together. The page is unlocked at the time of saving, so a lock
    // found after loading was put on by the loading.
    settings.ItemsToInclude = 0x13;
    const std::string path = folder + "/report.ktp";
    ASSERT_EQ(SaveStoredObject(&settings, path.c_str(), ".ktp", "PrintOptions"), 1);
    // Both values are changed in memory, so the checks below can pass only if the file's values
    // come back.
    settings.ReportTitle = "changed";
    settings.ItemsToInclude = 0;
    offered = path.c_str();
    page.OnLoadTemplate();
    EXPECT_EQ(settings.ReportTitle, "Template title");
    EXPECT_EQ(settings.ItemsToInclude, 0x13u);
    // Loading also records where the template came from.
    EXPECT_EQ(settings.ReportTemplateFilePath, path);
    EXPECT_FALSE(page.IsUnlocked()) << "a template with a password arrives locked";
    // The hash came through the file intact: the plain password still matches it.
    EXPECT_TRUE(settings.CheckReportTemplatePassword("oven-4"));
    // The overload with an error code does not throw, so trouble in clearing the folder cannot
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The lists were cut to a few letters ("Produc", "Lethali") in a narrow
// default column beside an empty heading column; a page opened on a report
// without items kept the one-row size of its "None" list for every type.
TEST_F(SectionsPage, TheListsShowTheirWholeCaptionsWhateverTypeThePageOpensOn)
{
    // Type 0 opens straight on the long list of the standard report. Type 1 opens on a report
    // without items and is switched to the standard report below, so both passes measure the same
    // list after a different start.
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
        // Separate settings for each pass, so that nothing the first page did reaches the second.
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
        // Makes sure the long list is there; on a list of one row the size checks below would say
        // little.
        ASSERT_GT(items->GetRowCount(), 5u);
        // The heading column is empty, and hidden it takes no room from the captions.
        EXPECT_TRUE(items->IsColHidden(0));
        // Kept for comparison after the switch to the bake chart, which lists fewer items.
        const int column = items->GetColWidth(1);
        // Row 0 is the heading row and is measured too. A caption 120 wide asks for a column of at
        // least 150, so the widest text decides.
        for (int row = 0; row <= items->GetRowCount(); ++row)
            EXPECT_GE(column, CalcGridCellTextWidth(items, row, 1, FALSE) + 30) << "row " << row;
        EXPECT_GE(items->width(), column) << "the grid shows its whole column";
        // A grid still sized for the single row of an empty list would fail here, however many
        // rows it had to scroll through.
        EXPECT_GT(items->height(), 6 * items->GetRowHeight(1)) << "and more than a row or two";
        Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
        page.OnReportType();
        EXPECT_EQ(items->GetColWidth(1), column) << "a shorter list keeps the width";

        CGXGrid* sets = page.GetResultsSetsGrid();
        ASSERT_EQ(sets->GetRowCount(), 1u);
        // This grid drops its heading row where the items grid drops its heading column, so row 1
        // holds the only text to measure.
        EXPECT_TRUE(sets->IsRowHidden(0));
        EXPECT_GE(sets->GetColWidth(1), CalcGridCellTextWidth(sets, 1, 1, FALSE) + 30);
        EXPECT_GE(sets->width(), sets->GetColWidth(1));
    }
}

// Each item is named for what it prints: the F0 report's item adds the F0
// (PU) data pages, its parameters print always.
TEST_F(SectionsPage, ItemsAreNamedForWhatTheyPrint)
{
    // A case opens one family's page, chooses a report and looks up one item by its code. The code
    // alone does not settle the caption: 0x400 reads "F0 data pages" with pu at 0 and "PU data
    // pages" with pu at 1.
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
        // In place before the page is built, so the captions are made from these texts. The
        // captions of the data pages are not among them, so those come from elsewhere.
        CScopedStringTable strings({{2860, "Lethality parameters"}, {2861, "Lethality parameters (PU)"},
                                    {24147, "Temperature difference"}, {2601, "170"}});
        CGlobalOptions& options = Family(c.family);
        options.SetShowPuForFo(c.pu);
        CVekfile run;
        CPrintOptionsSectionsDlg page(&settings, &run, &options);
        page.EnsureBuilt();
        Radio(page, c.radio)->setChecked(true);
        // The item belongs to the report chosen here, so its row can be looked up only after the
        // list has been filled for that report.
        page.OnReportType();
        const int row = RowOf(page, c.code);
        // Stops before a missing item's -1 is cast to a row number.
        ASSERT_GT(row, 0);
        // The text beside a check box cell is kept in the choice list of the cell's style, so it
        // is read from there and not from the cell's value.
        EXPECT_EQ(std::string(page.GetItemsGrid()->LookupStyleRowCol(static_cast<DWORD>(row), 1).GetChoiceList()),
                  c.caption);
    }
}

// The product picture item is named as the installation's industry names
// its products, without the text's mnemonic.
TEST_F(SectionsPage, TheProductPictureIsNamedAsTheIndustryNamesItsProducts)
{
    constexpr int kKilnIndustry = 2;
    // The customizer is shared by the whole process. It has to exist while the page is built,
    // because that is when the item gets its caption.
    CreateIndustryCustomizer(kKilnIndustry);
    RegisterIndustryResource(2242, kIndustryResourceText);
    // For this industry, text 2242 is replaced by text 62242, so "&Ware picture" is used where
    // "&Product picture" would be.
    AddIndustrySubstitution(2242, 62242, kKilnIndustry, kIndustryResourceText);
    CScopedStringTable strings({{2242, "&Product picture"}, {62242, "&Ware picture"}, {2601, "170"}});
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    CVekfile run;
    CPrintOptionsSectionsDlg page(&settings, &run, &options);
    page.EnsureBuilt();
    const int row = RowOf(page, 0x8);
    // Deleted ahead of the first ASSERT: a failed one returns at once and would leave the
    // customizer to the tests that follow. The caption is already in the grid by now.
    DeleteIndustryCustomizer();
    ASSERT_GT(row, 0);
    EXPECT_EQ(std::string(page.GetItemsGrid()->LookupStyleRowCol(static_cast<DWORD>(row), 1).GetChoiceList()),
              "Ware picture");
}

// The graph legend item is captioned by its own text, not by the width list
// of the results-set grid.
TEST_F(SectionsPage, TheGraphLegendItemHasItsCaption)
{
    // The two texts are easily told apart: "170" in the legend's row would show that the item had
    // picked up the other entry.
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
    // The button can be used only if the standard report is chosen and its notes item, 0x2, is on,
    // so both are set before the page is built.
    settings.SetReportType(CPrintOptions::ReportTypeStandard);
    settings.ItemsToInclude |= 0x2;
    settings.ShowOvenNotesInPrintOut = 1;
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    auto* notes = page.GetDlgItemAs<QPushButton>(CPrintOptionsSectionsDlg::kNotesButton);
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isEnabled()) << "the notes item is printed";
    // Cancel has to come first. It leaves the setting at 1, which the OK pass needs as its start;
    // after OK the setting is 0 and the box would open unticked.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        int shown = 0;
        // Runs in place of the dialog's modal loop and plays the user. What it returns is taken as
        // the dialog's result.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* chooser = dynamic_cast<CSetupNotesDlg*>(&dialog);
            // Another kind of dialog is cancelled and not counted, so the count below shows it.
            if (chooser == nullptr)
                return static_cast<int>(IDCANCEL);
            ++shown;
            EXPECT_TRUE(chooser->IsDlgButtonChecked(CSetupNotesDlg::IDC_OVEN_NOTES));
            chooser->CheckDlgButton(CSetupNotesDlg::IDC_OVEN_NOTES, 0);
            // The answer doubles as the id of the button to press, so the dialog ends through its
            // own OK or Cancel handling and result() reports what that left.
            chooser->GetDlgItemAs<QPushButton>(answer)->click();
            return chooser->result();
        });
        // A click from code runs its handler before it returns, so the count and the setting can
        // be checked straight away.
        notes->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(settings.ShowOvenNotesInPrintOut, answer == IDOK ? 0 : 1);
    }
}

} // namespace print_options_sections_dlg_test

namespace print_options_sections_dlg_test {

// A double click with Shift held just left of the Print button opens the
// printer information dialog; each printer chosen there adds what it says of
// itself under the text already shown, and a cancelled choice adds nothing.
// Elsewhere, or without Shift, the double click opens nothing.
TEST_F(SectionsPage, ShiftDoubleClickBesidePrintShowsThePrinterInformation)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    page.EnsureBuilt();
    // The test aims at real positions, so the page gets a size and is shown to have its buttons
    // laid out.
    page.resize(500, 900);
    page.show();
    QWidget* print = page.GetDlgItem(CPrintOptionsSectionsDlg::kPrintButton);
    ASSERT_NE(print, nullptr);
    const QRect button = print->geometry();
    // The double click lands 10 to the left of the button. With the button at 9 that would be -1,
    // outside the page.
    ASSERT_GE(button.left(), 10) << "the page's margin lies left of the button";
    // Sends the event straight to the page, in the page's coordinates. No child widget receives it
    // first, so the page itself must judge the position and the keys.
    auto doubleClick = [&page](QPoint at, Qt::KeyboardModifiers keys) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, page.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          keys);
        QApplication::sendEvent(&page, &event);
    };

    QString shownText;
    int informationDialogs = 0;
    // One answer for each printer asked for: taken, cancelled, taken. Two of the three should
    // therefore leave text behind.
    const std::vector<int> printerAnswers = {QDialog::Accepted, QDialog::Rejected, QDialog::Accepted};
    std::size_t asked = 0;
    // Serves two dialogs, one inside the other. Clicking in the information dialog opens the print
    // dialog, which enters this same handler again before the click returns.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        if (auto* information = dynamic_cast<CPrintDeviceSettingsDlg*>(&dialog)) {
            ++informationDialogs;
            for (std::size_t i = 0; i < printerAnswers.size(); ++i)
                information->GetShowInformationButton()->click();
            // Copied out while the dialog is still open, since the checks run after it has closed.
            shownText = information->GetInformationEdit()->toPlainText();
            return static_cast<int>(QDialog::Accepted);
        }
        // The print dialog the printer is chosen in.
        return asked < printerAnswers.size() ? printerAnswers[asked++] : static_cast<int>(QDialog::Rejected);
    });

    const QPoint beside(button.left() - 10, button.center().y());
    // The first entry lacks Shift at the right place; the other two hold Shift at a wrong place.
    // They run before the real double click, so the count must still be 0 after each.
    const struct
    {
        const char* name;
        QPoint at;
        Qt::KeyboardModifiers keys;
    } misses[] = {
        {"without Shift", beside, Qt::NoModifier},
        {"on the button's far side", QPoint(button.right() + 5, button.center().y()), Qt::ShiftModifier},
        {"above the button", QPoint(beside.x(), button.top() - 30), Qt::ShiftModifier},
    };
    for (const auto& miss : misses) {
        doubleClick(miss.at, miss.keys);
        EXPECT_EQ(informationDialogs, 0) << miss.name;
    }

    doubleClick(beside, Qt::ShiftModifier);
    ASSERT_EQ(informationDialogs, 1);
    EXPECT_EQ(asked, printerAnswers.size()) << "each use of the button asks for a printer";
    // Two accepted printers give two entries: the second is added below the first, and the
    // cancelled one in between adds none.
    EXPECT_EQ(shownText.count(QStringLiteral("Physical Width in mm = ")), 2) << shownText.toStdString();
    EXPECT_EQ(shownText.count(QStringLiteral("Horizontal dots per Inch = ")), 2);
    EXPECT_FALSE(shownText.contains(QLatin1Char('\r')));
}

} // namespace print_options_sections_dlg_test

namespace print_options_sections_dlg_test {

// In the reflow family the bake chart's button offers the survey report: a
// stored survey report opens on it and is kept, its one item is the
// thermocouples' usage totals where those are kept, and it has no sort
// order. Other families have no survey report there.
TEST_F(SectionsPage, TheReflowFamilyChoosesTheSurveyReportOnTheSecondChartButton)
{
    // The item needs the totals to be kept and feature 962 to be shown. Taking away either one
    // empties the list but leaves the report on offer, while the furnace family loses the button
    // itself.
    const struct
    {
        const char* name;
        int family;
        int totals;
        bool offsetsFeature;
        bool offered;
        std::vector<unsigned> items;
    } cases[] = {
        {"reflow, totals kept", CPrintOptions::kFamilyReflow, 1, true, true, {CPrintOptionsSectionsDlg::kSurveyUsageTotalsCode}},
        {"reflow, no totals", CPrintOptions::kFamilyReflow, 0, true, true, {}},
        {"reflow, offsets hidden", CPrintOptions::kFamilyReflow, 1, false, true, {}},
        {"furnace", CPrintOptions::kFamilyFurnace, 1, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalOptions& options = Family(c.family);
        options.SetStoreThermocoupleTotalInOffsets(c.totals);
        // The page stores into the shared settings, and the first case ticks the item. Without
        // this reset the bit would still be set when a case without the item checks that it is
        // clear.
        settings.SetReportType(13);
        settings.ItemsToInclude = 0;
        CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
        CPrintOptionsSectionsDlg::SPrompts prompts;
        const bool offsetsFeature = c.offsetsFeature;
        // Only 962 can be hidden: a feature such as 368 is shown in every case, and 962 follows
        // the case's flag.
        prompts.featureShown = [offsetsFeature](int feature) { return feature != 962 || offsetsFeature; };
        // Set before the page is built, because the answers decide which items it lists.
        page.SetPrompts(prompts);
        page.EnsureBuilt();
        QRadioButton* button = Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio);
        EXPECT_EQ(!button->isHidden(), c.offered);
        if (!c.offered) {
            // Type 13 cannot be shown here, so the page falls back to the standard report.
            EXPECT_TRUE(Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->isChecked());
            continue;
        }
        EXPECT_EQ(button->text().toStdString(), "Survey");
        ASSERT_TRUE(button->isChecked()) << "the stored survey report";
        EXPECT_EQ(page.GetItemCodes(), c.items);
        EXPECT_FALSE(Radio(page, CPrintOptionsSectionsDlg::kSortByRunRadio)->isEnabled());
        // Without an item there is nothing to tick, and the store must then leave the bit clear.
        if (!c.items.empty()) {
            page.GetItemsGrid()->SetTick(1, 1, TRUE);
            page.OnItemChecked(1);
        }
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(settings.ReportType, 13);
        EXPECT_EQ((settings.ItemsToInclude & CPrintOptionsSectionsDlg::kSurveyUsageTotalsCode) != 0, !c.items.empty());
    }
}

} // namespace print_options_sections_dlg_test

namespace print_options_sections_dlg_test {

// The bake chart report's picture is chosen and cleared on the page: the
// buttons show with that report only, a chosen file becomes the picture and
// can be cleared, a cancelled choice keeps it, and with the graph alone
// neither button can be used.
TEST_F(SectionsPage, TheBakeChartReportsPictureIsChosenAndCleared)
{
    CGlobalOptions& options = Family(CPrintOptions::kFamilyOven);
    settings.SetReportType(9);
    settings.CompanyLogo.clear();
    CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
    // The replies to the picture prompt, in order: empty for a cancelled choice, then a file.
    std::vector<CString> answers = {CString(), CString("/pictures/logo.png")};
    CPrintOptionsSectionsDlg::SPrompts prompts;
    prompts.choosePicture = [&answers] {
        // Takes the next reply off the list. The list must hold as many replies as the test
        // presses the button, two here, because front() needs a list that is not empty.
        const CString answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    page.SetPrompts(prompts);
    page.EnsureBuilt();
    auto* choose = page.GetDlgItemAs<QPushButton>(CPrintOptionsSectionsDlg::kChoosePictureButton);
    auto* clear = page.GetDlgItemAs<QPushButton>(CPrintOptionsSectionsDlg::kClearPictureButton);
    ASSERT_NE(choose, nullptr);
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->isChecked());
    // Two separate rules: the report type decides whether the buttons are seen, and the picture
    // and the graph-only row decide whether they can be used.
    EXPECT_FALSE(choose->isHidden());
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_FALSE(clear->isEnabled()) << "no picture yet";

    choose->click();
    // The empty reply leaves the empty logo alone; the second click receives the file.
    EXPECT_TRUE(settings.CompanyLogo.empty()) << "cancelled";
    choose->click();
    EXPECT_EQ(settings.CompanyLogo, "/pictures/logo.png");
    EXPECT_TRUE(clear->isEnabled());

    // The graph alone prints no picture.
    page.GetItemsGrid()->SetTick(static_cast<DWORD>(RowOf(page, CPrintOptionsSectionsDlg::kGraphOnlyCode)), 1, TRUE);
    page.OnItemChecked(RowOf(page, CPrintOptionsSectionsDlg::kGraphOnlyCode));
    EXPECT_FALSE(choose->isEnabled());
    // The picture is still set at this point, so it is the graph-only row that blocks the button.
    EXPECT_FALSE(clear->isEnabled());
    page.GetItemsGrid()->SetTick(static_cast<DWORD>(RowOf(page, CPrintOptionsSectionsDlg::kGraphOnlyCode)), 1, FALSE);
    page.OnItemChecked(RowOf(page, CPrintOptionsSectionsDlg::kGraphOnlyCode));
    // Qt ignores a click on a disabled button, so the next step would do nothing if this did not
    // hold.
    ASSERT_TRUE(clear->isEnabled());
    clear->click();
    EXPECT_TRUE(settings.CompanyLogo.empty());
    EXPECT_FALSE(clear->isEnabled());

    Radio(page, CPrintOptionsSectionsDlg::kStandardRadio)->setChecked(true);
    page.OnReportType();
    EXPECT_TRUE(choose->isHidden()) << "only the bake chart report has a picture";
    EXPECT_TRUE(clear->isHidden());
}

} // namespace print_options_sections_dlg_test

namespace print_options_sections_dlg_test {

// What the installation's customisation hides is not offered: the bake
// chart report without its analysis, its data row without its feature, the
// F0 report without its feature, and the standard items behind features and
// analyses. With everything shown they are all there.
TEST_F(SectionsPage, TheCustomisationDecidesWhichReportsAndItemsAreOffered)
{
    // The first entry for each family hides nothing and shows what can be lost; the entries after
    // it hide analyses by type number or features by number. Lists of absent and present items
    // together prove that an item went while its neighbours stayed.
    const struct
    {
        const char* name;
        int family;
        std::vector<unsigned> hiddenAnalyses;
        std::vector<int> hiddenFeatures;
        bool bakeChart;
        // Checked only when the bake chart is offered, as the data row is part of that report's
        // list.
        bool bakeChartData;
        bool f0;
        std::vector<unsigned> absentItems;
        std::vector<unsigned> presentItems;
    } cases[] = {
        {"oven, all shown", CPrintOptions::kFamilyOven, {}, {}, true, true, false, {}, {0x4, 0x8, 0x10000, 0x20000, 0x200000}},
        {"oven, no bake chart analysis", CPrintOptions::kFamilyOven, {11}, {}, false, false, false, {}, {0x20000}},
        {"oven, no bake chart data, no details", CPrintOptions::kFamilyOven, {25}, {33918, 368}, true, false, false,
         {0x4, 0x8, 0x10000, 0x20000}, {0x1, 0x200000}},
        {"oven, no offsets or factors", CPrintOptions::kFamilyOven, {}, {962, 2422}, true, true, false, {0x200000}, {0x4}},
        {"food, all shown", CPrintOptions::kFamilyFood, {}, {}, false, false, true, {}, {0x100000}},
        {"food, no F0 report", CPrintOptions::kFamilyFood, {}, {33996}, false, false, false, {}, {0x100000}},
        {"food, no F0 analysis", CPrintOptions::kFamilyFood, {10}, {}, false, false, false, {0x100000}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalOptions& options = Family(c.family);
        // Back to the standard report, whose list the absent and present items are looked up in.
        settings.SetReportType(0);
        CPrintOptionsSectionsDlg page(&settings, nullptr, &options);
        CPrintOptionsSectionsDlg::SPrompts prompts;
        const std::vector<unsigned> analyses = c.hiddenAnalyses;
        const std::vector<int> features = c.hiddenFeatures;
        // A type number is hidden only under kind 0 and category 0. The same number under another
        // kind or category stays shown.
        prompts.analysisShown = [analyses](int kind, int category, unsigned type) {
            return !(kind == 0 && category == 0 && std::find(analyses.begin(), analyses.end(), type) != analyses.end());
        };
        prompts.featureShown = [features](int feature) {
            return std::find(features.begin(), features.end(), feature) == features.end();
        };
        page.SetPrompts(prompts);
        page.EnsureBuilt();
        EXPECT_EQ(page.IsBakeChartAvailable(), c.bakeChart);
        EXPECT_EQ(!Radio(page, CPrintOptionsSectionsDlg::kF0Radio)->isHidden(), c.f0);
        for (unsigned code : c.absentItems)
            EXPECT_EQ(RowOf(page, code), -1) << std::hex << code;
        for (unsigned code : c.presentItems)
            EXPECT_GT(RowOf(page, code), 0) << std::hex << code;
        // The notes are chosen for the standard report, with its details.
        auto* notes = page.GetDlgItem(CPrintOptionsSectionsDlg::kNotesButton);
        // Feature 368 governs the details, and the notes button goes with them; in this table only
        // the third case hides it.
        const bool details = std::find(features.begin(), features.end(), 368) == features.end();
        EXPECT_EQ(!notes->isHidden(), details);
        if (c.bakeChart) {
            Radio(page, CPrintOptionsSectionsDlg::kBakeChartRadio)->setChecked(true);
            page.OnReportType();
            // With feature 33918 hidden, the report is still offered but its data row is gone.
            EXPECT_EQ(RowOf(page, 0x8000) > 0, c.bakeChartData);
            // The notes belong to the standard report, so the button disappears on the bake chart
            // even when the details are shown.
            EXPECT_TRUE(notes->isHidden());
        }
    }
}

} // namespace print_options_sections_dlg_test
