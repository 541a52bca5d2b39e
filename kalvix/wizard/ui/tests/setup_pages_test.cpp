// The pages that prepare a run: probe labels, the oven set-up and stabilise
// prompts and the Brisko pass/fail pages; the titles of the run's pages in
// the program's own texts.
#include "grid/grid.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/tests/scripted_logger.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/wizard/ui/wizard_choice_pages.h"
#include "kalvix/wizard/ui/wizard_graph_results_page.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"
#include "kalvix/wizard/ui/wizard_probe_labels_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>

namespace setup_pages_test {

using kalvix::wizard::test::CScriptedComms;
using kalvix::wizard::test::CScriptedLogger;
using kalvix::wizard::test::CWizardFixture;

// Drives the pages that prepare a run on their own, without a running wizard. A page is built,
// initialised, entered with OnActivatePage(TRUE, ...) and left with OnActivatePage(FALSE, ...),
// where the second argument tells forward from back. Edits reach the options or the wizard's
// parameters only when a page is left forward, so the tests compare those stores before and after
// leaving. The texts and the program options a page draws on have to be in place before it is
// made, which the fixtures and the first lines of the tests see to.
class ProbeLabelsPage : public CWizardFixture
{
protected:
    ProbeLabelsPage()
    {
        // Run before any page makes its grid.
        GXInitialize();
        // Ten different labels, L1 to L10 at indices 0 to 9, so that a lost or shifted one shows
        // up.
        for (int i = 0; i < 10; ++i)
            m_options.SetProbeLabel(i, CString(("L" + std::to_string(i + 1)).c_str()));
        m_comms.logger = &m_logger;
        m_logger.probes = 6;
    }
    // Types into a label cell and stores it.
    static void Type(CGXGrid* grid, ROWCOL row, const std::string& text)
    {
        grid->SetCurrentCell(row, 1);
        // One WM_CHAR for each character, so the cell's length limit acts as it does on a user's
        // typing. The cast keeps a character above 127 from arriving as a negative value.
        for (char ch : text)
            grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        grid->ProcessKeys(nullptr, WM_KEYDOWN, VK_RETURN);
    }

    // Text 1565 holds the grid's column widths: "30,100" makes column 0 30 wide and column 1 100
    // wide.
    CScopedStringTable m_strings{{{433, "P"}, {1565, "30,100"}}};
    CGlobalOptions m_options;
    // Declared after the options it points to, so it is destroyed first and never refers to
    // options that are gone.
    CScopedProgramOptions m_scope{&m_options};
    CScriptedLogger m_logger;
    CScriptedComms m_comms;
};

TEST_F(ProbeLabelsPage, SixProbeLoggerKeepsTheLabelsAboveItsCount)
{
    CWizardProbeLabelsDlg page(nullptr, &m_comms);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    CGXGrid* grid = page.GetGrid();
    // The grid has ten rows even for a six-probe logger; rows are hidden, not left out, so row n
    // always stands for label n - 1.
    ASSERT_EQ(grid->GetRowCount(), 10u);
    EXPECT_EQ(grid->GetValueRowCol(3, 0), CString("P3"));
    // The probe's own colour, not the lighter shade of an overlay.
    EXPECT_EQ(grid->LookupStyleRowCol(3, 0).GetTextColor(), m_options.GetProbeColors()->GetProbeColour(2, -1));
    EXPECT_NE(grid->LookupStyleRowCol(3, 0).GetTextColor(), m_options.GetProbeColors()->GetProbeColour(2, 0));
    EXPECT_EQ(grid->GetColWidth(0), 30);
    EXPECT_EQ(grid->GetColWidth(1), 100);
    // Six probes hide only rows 9 and 10. Rows 7 and 8 stay in view, so the number of visible rows
    // is not the probe count.
    for (ROWCOL row = 1; row <= 10; ++row)
        EXPECT_EQ(grid->IsRowHidden(row), row >= 9) << row;
    EXPECT_EQ(grid->GetValueRowCol(6, 1), CString("L6"));
    EXPECT_EQ(grid->IsReadOnlyCell(2, 0), TRUE);

    // 36 characters cannot be typed; 35 can.
    Type(grid, 2, std::string(36, 'x'));
    EXPECT_EQ(grid->GetValueRowCol(2, 1).GetLength(), 35);
    grid->SetValueRange(CGXRange(1, 1), CString("Top left"));
    // Leaving forward stores the labels: row 1 goes to index 0 and row 2, cut at 35 characters, to
    // index 1.
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(m_options.GetProbeLabel(0), CString("Top left"));
    EXPECT_EQ(m_options.GetProbeLabel(1), CString(std::string(35, 'x').c_str()));
    // The rows the logger does not have lose nothing.
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(m_options.GetProbeLabel(i), CString(("L" + std::to_string(i + 1)).c_str())) << i;

    // Going back leaves the options alone; a 10-probe logger shows every row.
    m_logger.probes = 10;
    page.OnActivatePage(TRUE, FALSE);
    EXPECT_FALSE(grid->IsRowHidden(10));
    EXPECT_EQ(grid->GetValueRowCol(10, 1), CString("L10"));
    grid->SetValueRange(CGXRange(10, 1), CString("changed"));
    // Leaving backwards drops the edit: the cell says "changed", but index 9 still holds L10.
    page.OnActivatePage(FALSE, FALSE);
    EXPECT_EQ(m_options.GetProbeLabel(9), CString("L10"));
}

TEST_F(ProbeLabelsPage, ShortStoredListShowsEmptyCells)
{
    // A page left without a logger to fill it writes nothing.
    {
        CWizardProbeLabelsDlg empty(nullptr, nullptr);
        empty.EnsureInitialised();
        empty.OnActivatePage(TRUE, TRUE);
        // Forward is the direction that stores. The grid was never filled, so storing here would
        // overwrite L1 to L10 with blanks.
        empty.OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(m_options.GetProbeLabel(0), CString("L1"));
    }
    CGlobalOptions fresh;
    fresh.SetProbeLabel(0, CString("only"));
    // Takes the place of the fixture's options until the test ends, so the page sees a list with a
    // single label.
    CScopedProgramOptions scope(&fresh);
    CWizardProbeLabelsDlg page(nullptr, &m_comms);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetGrid()->GetValueRowCol(1, 1), CString("only"));
    // Row 4 lies beyond the stored list and must come up blank rather than fail.
    EXPECT_EQ(page.GetGrid()->GetValueRowCol(4, 1), CString());
}

// An oven of seven entries (entrance, five zones, exit) with the fourth
// unheated, and a recipe setting them.
class OvenSetupPage : public CWizardFixture
{
protected:
    OvenSetupPage()
    {
        GXInitialize();
        // Entries 0 and 6 are the entrance and the exit, which the grid leaves out, so entry i
        // appears in row i and entry 4 is the unheated row 4.
        for (int i = 0; i < 7; ++i) {
            CZone zone;
            zone.SetName(CString(("Z" + std::to_string(i)).c_str()));
            zone.SetHeated(i == 4 ? 0 : 1);
            m_oven.AddZone(zone);
            // Each entry has its own pair of temperatures, so a row that shows a neighbour's
            // values is caught. Zone 1 has 110 on top and 115 below, zone 5 has 150 and 155.
            m_recipe.GetOvenSettings().AddZone(CDegreesC(100 + 10 * i, kUnitCelsius),
                                               CDegreesC(105 + 10 * i, kUnitCelsius));
        }
        m_recipe.GetLineSpeed().SetFirstSpeed(0.5);
        m_formatter.SetTemperatureDecimals(1);
    }
    // Lends the page the fixture's recipe, oven and formatter before it is entered, because
    // entering fills the grid from them. The caller must have set the program options first: their
    // family decides how the zones are labelled.
    std::unique_ptr<CWizardPromptOvenSetupDlg> Shown()
    {
        auto page = std::make_unique<CWizardPromptOvenSetupDlg>(nullptr);
        page->m_pRecipe = &m_recipe;
        page->m_pOven = &m_oven;
        page->m_pFormatter = &m_formatter;
        page->EnsureInitialised();
        page->OnActivatePage(TRUE, TRUE);
        return page;
    }

    CScopedStringTable m_strings{{{1133, "heated"}, {1134, "unheated"}, {354, "Zone"}, {355, "Name"},
                                  {382, "Top %s"}, {381, "Bottom %s"}, {383, "Speed (%s)"}, {825, "Set up the oven"},
                                  {826, "Let the oven settle"}, {41992, "Wait until every zone holds."}}};
    COven m_oven;
    CRecipe m_recipe;
    CUnitsFormatter m_formatter;
};

TEST_F(OvenSetupPage, SevenEntriesShowZonesOneToFive)
{
    CGlobalOptions options(kFamilyOven);
    CScopedProgramOptions scope(&options);
    auto page = Shown();
    CGXGrid* grid = page->GetGrid();
    // Seven entries less the entrance and the exit.
    ASSERT_EQ(grid->GetRowCount(), 5u);
    EXPECT_EQ(grid->GetColCount(), 4u);
    EXPECT_TRUE(grid->IsColHidden(0));
    EXPECT_EQ(grid->GetValueRowCol(0, 1), CString("Zone"));
    // Only the fixed part is compared, since the rest of the heading is filled in at run time.
    EXPECT_EQ(grid->GetValueRowCol(0, 3).Left(4), CString("Top "));
    EXPECT_EQ(grid->GetValueRowCol(1, 1), CString("1 (heated)"));
    EXPECT_EQ(grid->GetValueRowCol(4, 1), CString("4 (unheated)"));
    EXPECT_EQ(grid->GetValueRowCol(5, 2), CString("Z5"));
    EXPECT_EQ(grid->GetValueRowCol(1, 3), CString("110.0"));
    EXPECT_EQ(grid->GetValueRowCol(5, 4), CString("155.0"));
    EXPECT_TRUE(grid->IsReadOnlyCell(2, 3));
    EXPECT_EQ(page->GetDlgItemText(IDC_OVEN_SETUP_SPEED_UNIT).Left(7), CString("Speed ("));
    EXPECT_FALSE(page->GetDlgItemText(IDC_OVEN_SETUP_SPEED).IsEmpty());
    EXPECT_TRUE(page->GetDlgItem(IDC_OVEN_SETUP_MARKER_TEXT)->isHidden());
    EXPECT_EQ(page->GetPageTitle(), CString("Set up the oven"));

    // Shown again, the grid is filled afresh, not made twice.
    m_recipe.GetOvenSettings().SetZoneCount(4);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(grid->GetRowCount(), 2u);

    // Neither initialised nor entered here, so its title and text must not depend on those calls.
    CWizardPromptOvenStabilizeDlg settle(nullptr);
    EXPECT_EQ(settle.GetPageTitle(), CString("Let the oven settle"));
    EXPECT_EQ(settle.GetDlgItemText(IDC_OVEN_STABILISE_TEXT), CString("Wait until every zone holds."))
        << "the page says what to wait for";
    EXPECT_EQ(settle.m_nHelpId, IDD_WIZARD_OVEN_STABILISE);
}

// The set temperatures are read-only number cells in the display unit with
// the formatter's decimals.
TEST_F(OvenSetupPage, SetTemperaturesAreNumberCellsInTheDisplayUnit)
{
    CGlobalOptions options(kFamilyOven);
    CScopedProgramOptions scope(&options);
    struct Case {
        int unit;   // the formatter's: 0 degrees C, 1 degrees F
        int decimals;
        double first;   // zone 1, top heater
        const char* text;
    };
    // The same 110 degrees C is shown both ways: 110 * 9 / 5 + 32 = 230 degrees F, with two
    // decimals in the first case and none in the second.
    const Case cases[] = {{0, 2, 110.0, "110.00"}, {1, 0, 230.0, "230"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_formatter.SetTemperatureUnit(c.unit);
        m_formatter.SetTemperatureDecimals(c.decimals);
        auto page = Shown();
        CGXGrid* grid = page->GetGrid();
        for (ROWCOL column : {3u, 4u}) {
            EXPECT_TRUE(grid->IsNumberEdit(1, column));
            EXPECT_TRUE(grid->IsReadOnlyCell(1, column));
        }
        EXPECT_EQ(grid->GetValueRowCol(1, 3), CString(c.text));
        // Starts as TRUE, so a call that does not report success fails the check below as well.
        int error = TRUE;
        EXPECT_NEAR(grid->GetCellDoubleValue(1, 3, error), c.first, 1e-9);
        EXPECT_FALSE(error);
        // Column 2 holds the zone's name, which must stay a text cell.
        EXPECT_FALSE(grid->IsNumberEdit(1, 2));
    }
}

TEST_F(OvenSetupPage, ReflowFamilyNumbersOnlyHeatedZones)
{
    CGlobalOptions options(kFamilyReflow);
    CScopedProgramOptions scope(&options);
    auto page = Shown();
    CGXGrid* grid = page->GetGrid();
    EXPECT_TRUE(page->HasMarkers());
    // The unheated row 4 gets no number and the count carries on after it, so zone 5 is labelled
    // 4. The oven family numbers every zone and adds "(heated)" or "(unheated)" instead.
    const char* labels[] = {"1", "2", "3", "", "4"};
    for (ROWCOL row = 1; row <= 5; ++row) {
        EXPECT_EQ(grid->GetValueRowCol(row, 1), CString(labels[row - 1])) << row;
        EXPECT_EQ(grid->LookupStyleRowCol(row, 1).GetControl(), GX_IDS_CTRL_MARKER) << row;
    }
    // Row 1 is heated and row 4 is not, and the marker colour has to tell them apart.
    EXPECT_NE(grid->GetMarkerColor(1, 1), grid->GetMarkerColor(4, 1));
    EXPECT_FALSE(page->GetDlgItem(IDC_OVEN_SETUP_MARKER_TEXT)->isHidden());
    EXPECT_EQ(page->GetDlgItemAs<CStaticBitmap>(IDC_OVEN_SETUP_PICTURE1)->GetBitmapId(), 3367u);
}

class BriskoPages : public CWizardFixture
{
protected:
    BriskoPages() { m_comms.logger = &m_logger; }
    // The program's own texts (the pass/fail files' pattern among them),
    // with the two status lines the tests look for.
    static CStringTable::Texts Texts()
    {
        // Starts from the full table because the file page needs its file pattern; replacing just
        // the two status lines keeps the checks free of the real wording.
        CStringTable::Texts texts = kalvix::test::EnglishTexts();
        texts[IDS_BRISKO_CHECKING] = "checking";
        texts[IDS_BRISKO_NOT_CHECKING] = "not checking";
        return texts;
    }
    CScopedStringTable m_strings{Texts()};
    CScriptedLogger m_logger;
    CScriptedComms m_comms;
    COvenPassFailParameters m_wizardParameters;
    // The wizard's pointer to its parameters, as the wizards lend it.
    COvenPassFailParameters* m_pWizardParametersCell = &m_wizardParameters;
};

TEST_F(BriskoPages, SetUpPageWorksOnItsOwnCopy)
{
    int dialogs = 0;
    // Answers in place of the set-up dialog: it switches the peak test on in the parameters it is
    // handed and returns IDOK, as a user would by ticking it and pressing OK. The type must be 24
    // because the button is pressed only in that pass.
    CWizardBriskoSetupDlg::SetSetupDialogRunner([&](COvenPassFailParameters& parameters, int type, QWidget*) {
        ++dialogs;
        EXPECT_EQ(type, 24);
        parameters.m_bPeakTest = 1;
        return IDOK;
    });
    for (int type : {24, 10}) {
        m_logger.type = type;
        CWizardBriskoSetupDlg page(nullptr, &m_comms);
        page.m_ppWizardParameters = &m_pWizardParametersCell;
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetDlgItemAs<CStaticBitmap>(IDC_BRISKO_LOGGER_PICTURE)->GetBitmapId(),
                  type == 24 ? IDB_BRISKO_LOGGER_24 : IDB_BRISKO_LOGGER);
        // Type 10 is there for the logger picture alone; the status and the button are checked
        // once, with type 24.
        if (type != 24)
            continue;
        EXPECT_EQ(page.GetDlgItemText(IDC_BRISKO_STATUS_TEXT), CString("not checking"));
        EXPECT_EQ(page.GetDlgItemAs<CStaticBitmap>(IDC_BRISKO_STATUS_PICTURE)->GetBitmapId(), IDB_BRISKO_NOT_CHECKING);
        page.GetDlgItemAs<QPushButton>(IDC_BRISKO_SET_UP)->click();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(page.GetDlgItemText(IDC_BRISKO_STATUS_TEXT), CString("checking"));
        EXPECT_EQ(page.GetDlgItemAs<CStaticBitmap>(IDC_BRISKO_STATUS_PICTURE)->GetBitmapId(), IDB_BRISKO_CHECKING);
        // The wizard's parameters change only when the page is left forward.
        EXPECT_EQ(m_wizardParameters.m_bPeakTest, 0);
        // Back first, then forward, on the same page: its copy already has the peak test on, so
        // only the direction can explain the different results.
        page.OnActivatePage(FALSE, FALSE);
        EXPECT_EQ(m_wizardParameters.m_bPeakTest, 0);
        page.OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(m_wizardParameters.m_bPeakTest, 1);
    }
    // The runner is static and refers to this test's local counter, so it has to be removed before
    // the counter goes out of scope.
    CWizardBriskoSetupDlg::SetSetupDialogRunner(nullptr);
}

TEST_F(BriskoPages, FilePageTakesTheStoredParametersOrSwitchesCheckingOff)
{
    QTemporaryDir dir;
    CGlobalOptions options;
    options.SetVekfileDir(CString(dir.path().toStdString().c_str()));
    CScopedProgramOptions scope(&options);
    // Two flags start on, so that switching the checking off has something to clear.
    m_wizardParameters.m_bValueTest = 1;
    m_wizardParameters.m_bLevelTest = 1;

    // An empty folder: only "no checking" is possible, and it clears the flags.
    {
        CWizardSelectBriskoFile page(nullptr);
        page.m_ppWizardParameters = &m_pWizardParametersCell;
        page.EnsureInitialised();
        EXPECT_FALSE(page.GetDlgItem(IDC_BRISKO_USE_FILE)->isEnabled());
        EXPECT_TRUE(page.GetDlgItemAs<QRadioButton>(IDC_BRISKO_NO_CHECKING)->isChecked());
        EXPECT_FALSE(page.GetList()->isEnabled());
        page.OnActivatePage(TRUE, TRUE);
        page.OnActivatePage(FALSE, TRUE);
        // The sum is 0 only if none of the three tests is left on.
        EXPECT_EQ(m_wizardParameters.m_bValueTest + m_wizardParameters.m_bLevelTest + m_wizardParameters.m_bPeakTest, 0);
    }

    // A stored file with the peak test: the page takes its parameters.
    COvenPassFailParameters stored;
    stored.m_bPeakTest = 1;
    stored.m_nProbeCount = 4;
    // The path is given without an extension, and the list must still find the file.
    ASSERT_TRUE(SaveOvenPassFailParameters(&stored, CString((dir.path() + "/Line3").toStdString().c_str())));
    CWizardSelectBriskoFile page(nullptr);
    page.m_ppWizardParameters = &m_pWizardParametersCell;
    page.EnsureInitialised();
    ASSERT_EQ(page.GetList()->count(), 1);
    EXPECT_TRUE(page.GetDlgItemAs<QRadioButton>(IDC_BRISKO_USE_FILE)->isChecked());
    // No row is chosen here: with one stored file, the page has to start on it by itself.
    page.OnActivatePage(TRUE, TRUE);
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(m_wizardParameters.m_bPeakTest, 1);
    // Taking the file brings in the probe count as well, not just the test flags.
    EXPECT_EQ(m_wizardParameters.m_nProbeCount, 4);

    // A file without parameters leaves the copy as it was entered.
    QFile junk(dir.path() + "/Junk.opf");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a document");
    junk.close();
    // The reverse of what Line3 holds, so loading that file by mistake would show in both flags.
    m_wizardParameters.m_bPeakTest = 0;
    m_wizardParameters.m_bValueTest = 1;
    CWizardSelectBriskoFile other(nullptr);
    other.m_ppWizardParameters = &m_pWizardParametersCell;
    other.EnsureInitialised();
    other.OnActivatePage(TRUE, TRUE);
    // Line3 is still in the folder, so the unreadable file has to be picked by its path.
    other.GetList()->setCurrentRow(other.GetList()->FindFile(CString((dir.path() + "/Junk.opf").toStdString().c_str())));
    other.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(m_wizardParameters.m_bValueTest, 1);
    EXPECT_EQ(m_wizardParameters.m_bPeakTest, 0);
    // Choosing "no checking" disables the list.
    other.GetDlgItemAs<QRadioButton>(IDC_BRISKO_NO_CHECKING)->click();
    EXPECT_FALSE(other.GetList()->isEnabled());
}

} // namespace setup_pages_test

namespace setup_pages_test {

// The pages with the program's own English texts: each names itself, and
// the oven set-up grid says which zones are heated in columns wide enough
// to read.
class PagesInTheProgramsTexts : public CWizardFixture
{
protected:
    PagesInTheProgramsTexts() { GXInitialize(); }
    kalvix::test::SScopedEnglishTexts m_english;
};

TEST_F(PagesInTheProgramsTexts, TitlesAndZoneLabels)
{
    // Stops the test at once, since everything below compares against these texts.
    ASSERT_TRUE(m_english.Loaded());
    CGlobalOptions options(kFamilyOven);
    CScopedProgramOptions scope(&options);
    CScriptedLogger logger;
    CScriptedComms comms;
    comms.logger = &logger;

    CWizardProbeLabelsDlg labels(nullptr, &comms);
    CWizardBriskoSetupDlg briskoSetup(nullptr, &comms);
    CWizardSelectBriskoFile briskoFile(nullptr);
    CWizardGraphResultsDlg graph(nullptr);
    CWizardSelectSaveVekfileDlg saveChoice(nullptr);
    CWizardSelectPrintVekfileDlg printChoice(nullptr);
    const struct {
        CWizardDlgBase* page;
        UINT title;
    } titled[] = {{&labels, 2608}, {&briskoSetup, 1646}, {&briskoFile, 1700},
                  {&graph, 830},   {&saveChoice, 100},   {&printChoice, 132}};
    for (const auto& c : titled) {
        // Checked first, because a missing text and a blank title would otherwise count as a
        // match.
        EXPECT_FALSE(m_english.english[c.title].empty()) << c.title;
        EXPECT_EQ(c.page->GetPageTitle(), CString(m_english.english[c.title].c_str())) << c.title;
    }

    COven oven;
    CRecipe recipe;
    // Five entries less the two ends give three rows, and entry 2, the unheated one, is row 2.
    for (int i = 0; i < 5; ++i) {
        CZone zone;
        zone.SetName(CString(("Z" + std::to_string(i)).c_str()));
        zone.SetHeated(i == 2 ? 0 : 1);
        oven.AddZone(zone);
        recipe.GetOvenSettings().AddZone(CDegreesC(150, kUnitCelsius), CDegreesC(160, kUnitCelsius));
    }
    CUnitsFormatter formatter;
    CWizardPromptOvenSetupDlg setup(nullptr);
    setup.m_pRecipe = &recipe;
    setup.m_pOven = &oven;
    setup.m_pFormatter = &formatter;
    setup.EnsureInitialised();
    setup.OnActivatePage(TRUE, TRUE);
    CGXGrid* grid = setup.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(grid->GetValueRowCol(1, 1), CString("1 (heated)"));
    EXPECT_EQ(grid->GetValueRowCol(2, 1), CString("2 (unheated)"));
    // Starts at 1 because the oven family hides column 0.
    for (ROWCOL col = 1; col <= 4; ++col)
        EXPECT_GE(grid->GetColWidth(col), 60) << col;
}

} // namespace setup_pages_test
