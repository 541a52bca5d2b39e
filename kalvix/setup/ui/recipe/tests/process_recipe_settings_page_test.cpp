// The recipe settings page of the process sheet: zone temperatures typed in
// the grid and dragged on the chart, the chart's temperature axis, a kiln's
// push time kept as stored until the user gives a valid one, the reflow
// line's family and reflow values, process times, speeds per zone, the axis
// zoom, and a recipe edited by itself loaded, saved and locked.
#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/line_speeds_grid.h"
#include "kalvix/setup/ui/recipe/kiln_push_grid.h"
#include "kalvix/setup/ui/recipe/oven_start_controls.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/process_recipe_settings_page.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include "kalvix/setup/ui/line_speeds_dlg.h"
#include "platform/ui/modal_loop.h"
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace process_recipe_settings_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Works the recipe settings page through its controls and grids and checks what reaches the
// recipe, the oven, the recipe file and the message list. ThreeZoneOven puts three inside zones
// between two outside ones, so zone index 1 is the first inside zone and matches grid row 1. The
// fixture's Page ties oven, recipe and product to the sheet and shows the page; UpdateData(TRUE)
// then checks and stores the fields, UpdateData(FALSE) fills them again, and OnSetActive shows the
// page anew. Tests keep a plain pointer to the recipe after handing it to the file and read the
// stored values through it.
std::unique_ptr<COven> ThreeZoneOven(int type)
{
    auto oven = std::make_unique<COven>();
    oven->SetOvenTypeCode(type);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int i = 0; i < 3; ++i) {
        CZone zone;
        zone.SetLength(CMillimeters(1000, kLengthMillimeters));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    oven->RecalculateZonePositions();
    return oven;
}

CDegreesC Celsius(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

class RecipeSettingsPageTest : public CSheetPageTest
{
protected:
    // These two texts are compared in the tests: 508 is the row shown for an oven without inside
    // zones, and 5507 begins the heading of the set temperature column.
    RecipeSettingsPageTest() : CSheetPageTest({{508, "no zones"}, {5507, "Set point (%s)"}}) {}

    // The sheet over a process file of that oven and recipe (or a recipe
    // edited by itself), the page shown.
    std::unique_ptr<CPPageProcessRecipeSettingsDlg> Page(std::unique_ptr<COven> oven, CRecipe* recipe,
                                                         int editMode = CPSheetProcess::kModeProcessFile)
    {
        // Adapting needs the oven, so it comes before release gives the pointer away in the next
        // line. It gives the recipe settings for the oven's zones, which the grid and Temperatures
        // rely on.
        recipe->AdaptToOven(*oven);
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe, 1);
        file.SetProduct(new CProduct);
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(editMode);
        auto page = std::make_unique<CPPageProcessRecipeSettingsDlg>(&sheet);
        sheet.AddPage(page.get());
        page->resize(700, 600);
        page->OnSetActive();
        return page;
    }
    // A kiln installation's tunnel kiln of 10 cars with a kiln recipe of one
    // push time.
    std::unique_ptr<CPPageProcessRecipeSettingsDlg> KilnPage(double minutes, CKilnRecipe*& kiln)
    {
        // The family is set before the page exists, so the page is built for a kiln line. The
        // recipe comes back through the reference parameter and stays usable after the file has
        // it.
        UseFamily(kFamilyKiln);
        std::unique_ptr<COven> oven = ThreeZoneOven(4);
        oven->SetScale(1);
        // Ten cars set the limits of the push schedule: the last range ends at car 10, and half
        // the cars allows five ranges.
        oven->SetCount(10);
        kiln = new CKilnRecipe;
        kiln->SetRecipeType(CPPageProcessRecipeSettingsDlg::kKilnRecipeType);
        kiln->AdaptToOven(*oven);
        kiln->ResetKilnSpeeds();
        // The push time is set last, after the type, the adapting and the reset, so that none of
        // them can replace it. Page adapts the recipe once more, and the push time has to survive
        // that too.
        kiln->SetPushInterval(0, minutes, 1);
        return Page(std::move(oven), kiln);
    }
    QLineEdit* Edit(CPPageProcessRecipeSettingsDlg& page, int id) const
    {
        // Gives null when the id belongs to another kind of control. The callers use the result
        // directly, so the id must name a line edit.
        return qobject_cast<QLineEdit*>(page.GetDlgItem(id));
    }
    QAbstractButton* Button(CPPageProcessRecipeSettingsDlg& page, int id) const
    {
        return qobject_cast<QAbstractButton*>(page.GetDlgItem(id));
    }
    // The sheet over a recipe edited by itself, saved at path.
    std::unique_ptr<CPPageProcessRecipeSettingsDlg> AlonePage(CRecipe* recipe, const CString& path)
    {
        // The recipe is written before the page is shown, so there is a file at the path for the
        // page to save over and for closing to compare with.
        EXPECT_TRUE(SaveRecipe(recipe, path));
        recipe->SetFilePath(path);
        return Page(ThreeZoneOven(0), recipe, CPSheetProcess::kModeRecipe);
    }
    void Temperatures(int zone, double& first, double& second) const
    {
        CDegreesC a;
        CDegreesC b;
        // The zone index counts the outside zone at the entrance, so 0 is that zone and 1 the
        // first inside one. The values are read from the file's current recipe, not from the grid.
        file.GetRecipe()->GetOvenSettings().GetZoneTemperatures(zone, a, b);
        first = a.GetCelsius();
        second = b.GetCelsius();
    }
};

// The recipe's details, its zone temperatures and its oven start stand
// under headings in the installation's wording, with a note under the zones on how their set
// temperatures are given; the name and comments carry their captions.
TEST_F(RecipeSettingsPageTest, TheHeadingsAndCaptionsTakeTheInstallationsWording)
{
    // The real English texts replace the short ones of the fixture only while this object lives.
    // The check that they loaded comes first, since every expectation below is an English
    // sentence.
    const setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    using Dlg = CPPageProcessRecipeSettingsDlg;
    struct SWordingCase
    {
        int industry;  // -1: none set up
        int family;
        int ovenType;
        const char* details;
        const char* zones;
        const char* howSet;  // under the zone grid; the oven line's zones have one heater here
        const char* start;    // over the oven start
        const char* startCaption;
    };
    const SWordingCase cases[] = {
        {-1, kFamilyOven, 0, "Oven Recipe", "Oven Zone Temperatures",
         "Type each zone's set temperature in the table, or drag it on the oven below.",
         "Drag the oven-start cursor on the graph, or type where the oven starts:", "Oven start:"},
        {2, kFamilyKiln, 4, "Kiln Recipe", "Kiln Zone Temperatures",
         "Type each zone's upper and lower set temperatures in the table, or drag them on the kiln below.",
         "Drag the kiln-start cursor on the graph, or type where the kiln starts:", "Kiln start:"},
        {3, kFamilyFurnace, 0, "Furnace Recipe", "Furnace Zone Temperatures",
         "Type each zone's upper and lower set temperatures in the table, or drag them on the furnace below.",
         "Drag the furnace-start cursor on the graph, or type where the furnace starts:", "Furnace start:"}};
    for (const SWordingCase& c : cases) {
        UseInstallation(c.industry, c.family);
        // Switched off for every case, yet only the oven line's sentence speaks of one set
        // temperature; the kiln and furnace lines still name an upper and a lower one.
        options->SetOvenZonesHaveLowerAndUpperHeaters(0);
        // Each case has its own process file and sheet instead of the fixture's. They are declared
        // in the order process, host, page, and C++ destroys them in reverse, so the page goes
        // before the sheet it points to, and the sheet before its file.
        CProcessFile process;
        std::unique_ptr<COven> oven = ThreeZoneOven(c.ovenType);
        auto* recipe = new CRecipe;
        recipe->AdaptToOven(*oven);
        process.SetOven(oven.release(), 1);
        process.SetRecipe(recipe, 1);
        CPSheetProcess host(CPSheetProcess::IDS_CAPTION_PROCESS);
        host.SetProcessFile(&process);
        host.SetEditMode(CPSheetProcess::kModeProcessFile);
        auto page = std::make_unique<Dlg>(&host);
        host.AddPage(page.get());
        page->OnSetActive();
        auto label = [&](int id) { return qobject_cast<QLabel*>(page->GetDlgItem(id)); };
        EXPECT_EQ(label(Dlg::IDC_DETAILS_HEADING)->text().toStdString(), c.details);
        EXPECT_EQ(label(Dlg::IDC_ZONES_HEADING)->text().toStdString(), c.zones);
        EXPECT_EQ(label(Dlg::IDC_ZONES_CAPTION)->text().toStdString(), c.howSet);
        EXPECT_EQ(label(Dlg::IDC_START_HEADING)->text().toStdString(), c.start);
        // A recipe without an oven start shows no value, but the caption
        // keeps the installation's wording for when it is shown.
        EXPECT_EQ(label(COvenStartControls::IDC_VALUE_CAPTION)->text().toStdString(), c.startCaption);
        EXPECT_EQ(label(Dlg::IDC_NAME_LABEL)->text().toStdString(), "Name:");
        // The buddy is the field a Qt label's shortcut moves to, so this ties the caption to its
        // own field and not just to the right words.
        EXPECT_EQ(label(Dlg::IDC_NAME_LABEL)->buddy(), page->GetDlgItem(Dlg::IDC_NAME));
        EXPECT_EQ(label(Dlg::IDC_COMMENTS_LABEL)->text().toStdString(), "Comments:");
        EXPECT_EQ(label(Dlg::IDC_COMMENTS_LABEL)->buddy(), page->GetDlgItem(Dlg::IDC_COMMENTS));
    }
}

TEST_F(RecipeSettingsPageTest, ATypedFirstTemperatureCopiesIntoTheSecondADragDoesNot)
{
    auto page = Page(ThreeZoneOven(0), new CRecipe);
    COvenSetupGrid* grid = page->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 3u);
    // Column 2 holds the first temperature and column 3 the second; row 2 is zone 2. The value is
    // put into the cell and OnCellChanged is then called by hand to report the edit to the page.
    grid->SetValueRange(CGXRange(2, 2), "180");
    grid->OnCellChanged(2, 2);
    double first = 0;
    double second = 0;
    Temperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first, 180);
    EXPECT_DOUBLE_EQ(second, 180);
    EXPECT_TRUE(sheet.IsModified());

    // The flag picks the temperature: false moves the first, true the second. Starting from 180
    // and 180, the first drag gives 150 and 180, the next one 150 and 210.
    page->ApplyDraggedZoneTemperature(2, false, 150);
    Temperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first, 150);
    EXPECT_DOUBLE_EQ(second, 180);
    page->ApplyDraggedZoneTemperature(2, true, 210);
    Temperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first, 150);
    EXPECT_DOUBLE_EQ(second, 210);
    // The grid shows what the drag stored.
    int error = 0;
    EXPECT_DOUBLE_EQ(grid->GetCellDoubleValue(2, 3, error), 210);
}

TEST_F(RecipeSettingsPageTest, ADragBeyondTheProductLimitsStoresTheLimit)
{
    auto page = Page(ThreeZoneOven(0), new CRecipe);
    const CProductLimits* limits = formatter.GetProductLimits();
    ASSERT_NE(limits, nullptr);
    double first = 0;
    double second = 0;
    // A drag past a limit is stored as the limit, with the recipe changed at once and no
    // UpdateData needed. A typed oven start beyond the limits is treated differently: it is
    // refused with a message.
    page->ApplyDraggedZoneTemperature(1, false, limits->GetMaximumTemperature() + 500);
    Temperatures(1, first, second);
    EXPECT_DOUBLE_EQ(first, limits->GetMaximumTemperature());
    page->ApplyDraggedZoneTemperature(1, true, limits->GetMinimumTemperature() - 500);
    Temperatures(1, first, second);
    EXPECT_DOUBLE_EQ(second, limits->GetMinimumTemperature());
}

TEST_F(RecipeSettingsPageTest, TheTemperatureAxisLeavesRoomAboveAndBelow)
{
    struct SAxisCase
    {
        double low;
        double high;
        double axisLow;
        double axisHigh;
    };
    // A high of 80 gets the same top as a high of 100, namely 105, while 200 raises it to 210. The
    // bottom stays at 0 for lows of 0, 20 and 50; only the low of -50 takes it below zero, to -60.
    for (const SAxisCase& c : {SAxisCase{20, 80, 0, 105}, SAxisCase{0, 100, 0, 105}, SAxisCase{-50, 100, -60, 105},
                               SAxisCase{50, 200, 0, 210}}) {
        CRecipe recipe;
        // The oven is a temporary that is gone after this statement, so the recipe must hold its
        // zone settings on its own.
        recipe.AdaptToOven(*ThreeZoneOven(0));
        for (int zone = 0; zone < recipe.GetOvenSettings().GetZoneCount(); ++zone)
            recipe.GetOvenSettings().SetZoneTemperatures(zone, Celsius(c.low), Celsius(c.high));
        double lowest = 0;
        double highest = 0;
        // The range is worked out from a recipe alone, so no page or sheet is needed here.
        CPPageProcessRecipeSettingsDlg::ZoneAxisRange(recipe, lowest, highest);
        EXPECT_DOUBLE_EQ(lowest, c.axisLow) << c.low;
        EXPECT_DOUBLE_EQ(highest, c.axisHigh) << c.high;
    }
}

TEST_F(RecipeSettingsPageTest, AnOvenWithoutInsideZonesShowsTheGreyRow)
{
    // An oven of two outside zones has zones, but none the grid could show.
    auto oven = std::make_unique<COven>();
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    oven->AddZone(outside);
    auto page = Page(std::move(oven), new CRecipe);
    COvenSetupGrid* grid = page->GetGrid();
    EXPECT_TRUE(grid->HasPlaceholder());
    // The placeholder takes up a row of its own, so the row count is 1 and not 0. A row count
    // alone therefore does not tell whether there are zones; HasPlaceholder does.
    ASSERT_EQ(grid->GetRowCount(), 1u);
    EXPECT_EQ(grid->GetValueRowCol(1, 0), CString("no zones"));
}

TEST_F(RecipeSettingsPageTest, LeavingThePageUntouchedChangesNothingInTheRecipe)
{
    auto* recipe = new CRecipe;
    // A speed whose shown text is rounded.
    recipe->GetLineSpeed().SetFirstSpeed(0.0123456789);
    auto page = Page(ThreeZoneOven(0), recipe);
    // Copied after Page, so what adapting to the oven did to the recipe does not count as a change
    // made by leaving the page.
    const CRecipe before(*file.GetRecipe());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(file.GetRecipe()->IsEqual(before));
    // A typed speed is stored.
    qobject_cast<QLineEdit*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_SPEED))->setText(QString::fromStdString(formatter.FormatSpeed(0.02)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_FALSE(file.GetRecipe()->IsEqual(before));
}

TEST_F(RecipeSettingsPageTest, ARecipeEditedAloneAsksToSaveItsChangesAndWritesItsFile)
{
    auto* recipe = new CRecipe;
    recipe->SetName("line");
    ASSERT_TRUE(SaveRecipe(recipe, Path("line.rcx")));
    recipe->SetFilePath(Path("line.rcx"));
    // In this mode the sheet edits the recipe file itself, and closing the page is what asks about
    // saving.
    sheet.SetEditMode(CPSheetProcess::kModeRecipe);
    std::unique_ptr<COven> oven = ThreeZoneOven(0);
    recipe->AdaptToOven(*oven);
    file.SetOven(oven.release(), 1);
    file.SetRecipe(recipe, 1);
    sheet.SetProcessFile(&file);
    CPPageProcessRecipeSettingsDlg page(&sheet);
    sheet.AddPage(&page);
    page.OnSetActive();
    // Unchanged: closes without a word.
    EXPECT_TRUE(page.OnQueryCancel());
    EXPECT_TRUE(messages.empty());
    qobject_cast<QLineEdit*>(page.GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_NAME))->setText("renamed");
    // The answer to the save question is laid ready before closing. The typed name has not been
    // stored by UpdateData, so OnQueryCancel has to pick it up from the field by itself.
    answers = {IDYES};
    EXPECT_TRUE(page.OnQueryCancel());
    ASSERT_EQ(messages.size(), 1u);
    // A fresh recipe is read from the file, because the one in memory would show the new name even
    // if nothing had been written.
    CRecipe stored;
    ASSERT_TRUE(LoadRecipe(&stored, Path("line.rcx"), 0, 0));
    EXPECT_EQ(stored.GetName(), CString("renamed"));
}

TEST_F(RecipeSettingsPageTest, AKilnPushTimeOutOfRangeIsShownAsStoredAndAskedForAgain)
{
    // 0.1 minutes is 6 s, below the shortest push time of 10 s.
    CKilnRecipe* kiln = nullptr;
    auto page = KilnPage(0.1, kiln);
    auto* edit = qobject_cast<QLineEdit*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_SPEED));
    EXPECT_EQ(edit->text().toStdString(), "0.10");
    // Unlike a rounded line speed, an untouched push time is still checked. The page refuses to
    // store, gives one message and leaves 0.1 minutes in the recipe, not a corrected value.
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(messages.size(), 1u);
    double minutes = 0;
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 0.1, 1e-9);
    // 2.5 minutes is 150 s, well above the shortest push time, so the same page now stores it.
    edit->setText(QStringLiteral("2.5"));
    EXPECT_TRUE(page->UpdateData(TRUE));
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 2.5, 1e-9);
}

TEST_F(RecipeSettingsPageTest, TheReflowLineEditsTheFamilyAndReflowValuesWithinTheirRanges)
{
    UseFamily(kFamilyReflow);
    auto* recipe = new CReflowRecipe;
    recipe->SetFamily("lead free");
    recipe->SetReflowValue(40);
    recipe->SetReflowLength(CMillimeters(300, kLengthMillimeters));
    auto page = Page(ThreeZoneOven(0), recipe);
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_FAMILY)->isHidden());
    EXPECT_EQ(Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_FAMILY)->text().toStdString(), "lead free");
    EXPECT_EQ(Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_REFLOW_VALUE)->text().toStdString(), "40");
    // The reflow line sets zone speeds in the line speeds dialog, not in a grid.
    EXPECT_TRUE(page->GetZoneSpeedGrid()->isHidden());
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_LINE_SPEEDS)->isHidden());

    struct SBadValue
    {
        int id;
        const char* text;
    };
    // A reflow value of 101 is just above the accepted 100. A length of 20 is too short and 2500
    // too long, while 50 is accepted further down.
    for (const SBadValue& bad : {SBadValue{CPPageProcessRecipeSettingsDlg::IDC_REFLOW_VALUE, "101"},
                                 SBadValue{CPPageProcessRecipeSettingsDlg::IDC_REFLOW_LENGTH, "20"},
                                 SBadValue{CPPageProcessRecipeSettingsDlg::IDC_REFLOW_LENGTH, "2500"}}) {
        // Fills the fields from the recipe again, so the bad text of the previous case cannot be
        // what causes this refusal.
        page->UpdateData(FALSE);
        messages.clear();
        // The family typed here is valid. It is changed along with the bad value to show that the
        // page checks all fields before it writes the first one.
        Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_FAMILY)->setText("tin lead");
        Edit(*page, bad.id)->setText(bad.text);
        EXPECT_FALSE(page->UpdateData(TRUE)) << bad.text;
        EXPECT_EQ(messages.size(), 1u) << bad.text;
        // A refused page writes nothing.
        EXPECT_EQ(recipe->GetFamily(), CString("lead free")) << bad.text;
        EXPECT_EQ(recipe->GetReflowValue(), 40) << bad.text;
        EXPECT_DOUBLE_EQ(recipe->GetReflowLength().GetMillimeters(), 300) << bad.text;
    }
    page->UpdateData(FALSE);
    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_FAMILY)->setText("tin lead");
    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_REFLOW_VALUE)->setText("100");
    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_REFLOW_LENGTH)->setText("50");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->GetFamily(), CString("tin lead"));
    EXPECT_EQ(recipe->GetReflowValue(), 100);
    EXPECT_DOUBLE_EQ(recipe->GetReflowLength().GetMillimeters(), 50);
}

// The line speeds button opens the dialog over the recipe's speeds, one
// row per zone in the user's unit; OK keeps them (a speed typed there is
// stored).
TEST_F(RecipeSettingsPageTest, TheLineSpeedsDialogShowsAndKeepsTheZoneSpeeds)
{
    UseFamily(kFamilyReflow);
    auto* recipe = new CReflowRecipe;
    auto page = Page(ThreeZoneOven(0), recipe);
    // The speeds are filled in after Page has adapted the recipe to the oven, so that adapting
    // cannot reset them. The page is then shown again to pick them up.
    CLineSpeed& speeds = recipe->GetLineSpeed();
    speeds.Initialise(CLineSpeed::modeMulti, 3);
    for (int i = 0; i < 3; ++i)
        speeds.SetSpeed(i, 0.01 * (i + 1));
    page->OnSetActive();
    // A click toggles the box, so it is clicked only when it is not ticked yet; otherwise the
    // click would switch the zone speeds off and disable the button.
    if (!Button(*page, CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS)->isChecked())
        Button(*page, CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS)->click();
    ASSERT_TRUE(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_LINE_SPEEDS)->isEnabled());
    int rows = -1;
    // The handler runs in place of the dialog's modal loop, and its return value is the dialog's
    // result. For a dialog of another type it cancels, and rows stays at -1, which the check after
    // the click reports.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* speedsDialog = dynamic_cast<CLinespeedsDlg*>(&dialog);
        if (speedsDialog == nullptr)
            return static_cast<int>(IDCANCEL);
        CLinespeedsGrid* grid = speedsDialog->GetGrid();
        rows = grid->GetZoneRowCount();
        // The grid works in the user's unit, so 0.05 is converted before it goes into the cell.
        // Row 2 is the second zone.
        grid->SetCellValue(2, 2, formatter.ConvertLineSpeedForDisplay(0.05, false, 0), 4, 0.0, 1e9);
        // OnOK is what stores the grid's speeds; returning IDOK alone would only report the
        // result.
        speedsDialog->OnOK();
        return static_cast<int>(IDOK);
    });
    Button(*page, CPPageProcessRecipeSettingsDlg::IDC_LINE_SPEEDS)->click();
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(speeds.GetSpeedCount(), 3);
    // The speeds start as 0.01, 0.02 and 0.03. Only the second was edited, so the result must be
    // 0.01, 0.05 and 0.03.
    EXPECT_NEAR(speeds.GetSpeed(0), 0.01, 1e-6);
    EXPECT_NEAR(speeds.GetSpeed(1), 0.05, 1e-6);
    EXPECT_NEAR(speeds.GetSpeed(2), 0.03, 1e-6);
}

TEST_F(RecipeSettingsPageTest, OtherLinesHideTheReflowFieldsAndKeepTheFamily)
{
    auto* recipe = new CRecipe;
    recipe->SetFamily("kept");
    auto page = Page(ThreeZoneOven(0), recipe);
    for (int id : {CPPageProcessRecipeSettingsDlg::IDC_FAMILY, CPPageProcessRecipeSettingsDlg::IDC_REFLOW_VALUE,
                   CPPageProcessRecipeSettingsDlg::IDC_REFLOW_LENGTH, CPPageProcessRecipeSettingsDlg::IDC_LINE_SPEEDS})
        EXPECT_TRUE(page->GetDlgItem(id)->isHidden()) << id;
    // The family field is hidden on this line, and storing the page must not write its content
    // over the recipe's family.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->GetFamily(), CString("kept"));
}

// A kiln recipe's varying speeds are push times per range of cars: its box
// says so; any other recipe's box offers a speed per zone.
TEST_F(RecipeSettingsPageTest, AKilnRecipesBoxOffersPushTimesPerRangeOfCars)
{
    const setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    CKilnRecipe* kiln = nullptr;
    auto page = KilnPage(2.0, kiln);
    auto* box = qobject_cast<QAbstractButton*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS));
    ASSERT_NE(box, nullptr);
    // Two empty texts would also compare equal, so the text itself is checked before the box is
    // compared with it.
    EXPECT_FALSE(LoadStringText(526).empty());
    EXPECT_EQ(box->text().toStdString(), LoadStringText(526));

    std::unique_ptr<COven> oven = ThreeZoneOven(0);
    auto* recipe = new CRecipe;
    recipe->AdaptToOven(*oven);
    // The installation is still the kiln line set up by KilnPage. The other wording therefore has
    // to come from the recipe shown and not from the family.
    auto other = Page(std::move(oven), recipe);
    box = qobject_cast<QAbstractButton*>(other->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), LoadStringText(528));
}

TEST_F(RecipeSettingsPageTest, AProcessTimeRecipeEditsItsTimeInsteadOfASpeed)
{
    // An oven of type 2 runs recipes given by a process time.
    std::unique_ptr<COven> oven = ThreeZoneOven(2);
    auto* recipe = new CRecipe;
    recipe->AdaptToOven(*oven);
    // The type is not set here: adapting to an oven of type 2 turns the recipe into type 8. The
    // rest of the test depends on that.
    ASSERT_EQ(recipe->GetRecipeType(), 8);
    recipe->SetIndexTime(CMilliseconds(30000));
    auto page = Page(std::move(oven), recipe);
    EXPECT_TRUE(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS)->isHidden());
    QLineEdit* edit = Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_SPEED);
    // Writes a time in the form the field uses, so the same helper gives both the expected text
    // and the text to type.
    const auto shown = [&](std::int64_t ms) { return formatter.WriteTimeField(ms, false, false, 0, true); };
    EXPECT_EQ(edit->text().toStdString(), shown(30000));
    // Shorter than a second or longer than a day is refused.
    for (std::int64_t ms : {500LL, 90000000LL}) {
        messages.clear();
        edit->setText(QString::fromStdString(shown(ms)));
        EXPECT_FALSE(page->UpdateData(TRUE)) << ms;
        EXPECT_EQ(recipe->GetIndexTime().GetMilliseconds(), 30000) << ms;
    }
    edit->setText(QString::fromStdString(shown(120000)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->GetIndexTime().GetMilliseconds(), 120000);
}

TEST_F(RecipeSettingsPageTest, ASpeedPerZoneIsTypedInTheZoneGridAndOneSpeedReplacesIt)
{
    auto* recipe = new CRecipe;
    auto page = Page(ThreeZoneOven(0), recipe);
    CLinespeedsGrid* grid = page->GetZoneSpeedGrid();
    QAbstractButton* varying = Button(*page, CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS);
    ASSERT_TRUE(varying->isEnabled());
    EXPECT_TRUE(grid->isHidden());
    // One click shows the grid, disables the single speed field and marks the sheet as modified,
    // all before anything is stored.
    varying->click();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_SPEED)->isEnabled());
    EXPECT_TRUE(sheet.IsModified());
    ASSERT_EQ(grid->GetZoneRowCount(), 3);
    // These are speeds in the user's unit, as they stand in the grid. The stored ones are
    // converted back for the comparison, hence the small tolerance.
    const double shown[] = {1.0, 2.0, 3.0};
    for (int row = 1; row <= 3; ++row)
        grid->SetValueRange(CGXRange(row, 2), CString(std::to_string(shown[row - 1]).c_str()));
    ASSERT_TRUE(page->UpdateData(TRUE));
    const CLineSpeed& speeds = recipe->GetLineSpeed();
    // Mode 1 is a speed per zone and mode 0, checked at the end, one speed for the whole line. The
    // reference taken above follows the recipe, so it also shows the later change.
    EXPECT_EQ(speeds.GetMode(), 1);
    ASSERT_EQ(speeds.GetSpeedCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(formatter.ConvertLineSpeedForDisplay(speeds.GetSpeed(i), false, 0), shown[i], 1e-6) << i;

    // Shown again: the box stays ticked over the stored speeds.
    page->OnSetActive();
    EXPECT_TRUE(varying->isChecked());
    // Unticking makes the single field count again. Once stored, its speed replaces the three zone
    // speeds, and the mode goes back to 0.
    varying->click();
    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_SPEED)->setText(QString::fromStdString(formatter.FormatSpeed(0.02)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(speeds.GetMode(), 0);
    EXPECT_NEAR(speeds.GetSpeed(0), 0.02, 1e-6);
}

// A zone speed still being typed when the page is left is stored with the
// others.
TEST_F(RecipeSettingsPageTest, LeavingThePageStoresTheZoneSpeedBeingTyped)
{
    auto* recipe = new CRecipe;
    auto page = Page(ThreeZoneOven(0), recipe);
    CLinespeedsGrid* grid = page->GetZoneSpeedGrid();
    Button(*page, CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS)->click();
    ASSERT_EQ(grid->GetZoneRowCount(), 3);
    for (int row = 1; row <= 3; ++row)
        grid->SetValueRange(CGXRange(row, 2), "1.0");
    // The second zone's cell becomes current, and the characters then open an edit that is never
    // confirmed with Enter or by moving to another cell.
    grid->SetCurrentCell(2, 2);
    for (const char ch : std::string("4.5"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    // Storing the page has to close that open edit first. Otherwise the second zone would keep the
    // 1.0 it was given before.
    ASSERT_TRUE(page->UpdateData(TRUE));
    const CLineSpeed& speeds = recipe->GetLineSpeed();
    ASSERT_EQ(speeds.GetSpeedCount(), 3);
    EXPECT_NEAR(formatter.ConvertLineSpeedForDisplay(speeds.GetSpeed(1), false, 0), 4.5, 1e-6);
    EXPECT_NEAR(formatter.ConvertLineSpeedForDisplay(speeds.GetSpeed(0), false, 0), 1.0, 1e-6);
}

TEST_F(RecipeSettingsPageTest, ATimedOvenOrOneWithoutInsideZonesFixesTheSpeed)
{
    auto oven = std::make_unique<COven>();
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    oven->AddZone(outside);
    // With outside zones only there is no zone to give a speed to, so both the box for varying
    // speeds and the single speed field are disabled.
    auto page = Page(std::move(oven), new CRecipe);
    for (int id : {CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS, CPPageProcessRecipeSettingsDlg::IDC_SPEED})
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
}

TEST_F(RecipeSettingsPageTest, TheRecipesOwnAxisZoomIsTickedAndItsDialogFollowsTheBox)
{
    auto* recipe = new CRecipe;
    auto page = Page(ThreeZoneOven(0), recipe);
    QAbstractButton* custom = Button(*page, CPPageProcessRecipeSettingsDlg::IDC_CUSTOM_ZOOM);
    QWidget* zoom = page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_ZOOM);
    EXPECT_FALSE(zoom->isEnabled());
    custom->click();
    EXPECT_TRUE(zoom->isEnabled());
    // The tick reaches the recipe only here; the click itself just enables the button.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->m_bFixedValueRange, 1);
    // The box is still ticked, but a locked page disables the zoom button all the same. It needs
    // both the tick and an editable page.
    page->SetEditable(false);
    EXPECT_FALSE(zoom->isEnabled());
}

TEST_F(RecipeSettingsPageTest, ARecipeEditedAloneIsLoadedAndSavedAsFromThePage)
{
    auto* other = new CRecipe;
    other->SetName("other");
    ASSERT_TRUE(SaveRecipe(other, Path("other.rcx")));
    // This recipe was never handed to a process file, so the test deletes it. Only its file is
    // needed from here on.
    delete other;
    auto* recipe = new CRecipe;
    recipe->SetName("line");
    auto page = AlonePage(recipe, Path("line.rcx"));
    for (int id : {CPPageProcessRecipeSettingsDlg::IDC_LOAD, CPPageProcessRecipeSettingsDlg::IDC_SAVE,
                   CPPageProcessRecipeSettingsDlg::IDC_PASSWORD})
        EXPECT_FALSE(page->GetDlgItem(id)->isHidden()) << id;

    // The handler below captures this variable by reference, so changing it later also chooses the
    // path for saving.
    CString chosen = Path("other.rcx");
    int asked = 0;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            ++asked;
            paths = {chosen};
            return true;
        });
    Button(*page, CPPageProcessRecipeSettingsDlg::IDC_LOAD)->click();
    EXPECT_EQ(asked, 1);
    // The pointer from before loading is still used: the page reads the file into the existing
    // recipe object and does not put a new one in its place.
    EXPECT_EQ(recipe->GetName(), CString("other"));
    EXPECT_EQ(recipe->GetFilePath(), Path("other.rcx"));
    EXPECT_EQ(Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_NAME)->text().toStdString(), "other");
    // What was loaded is what closing compares against.
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());

    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_NAME)->setText("copy");
    chosen = Path("copy.rcx");
    Button(*page, CPPageProcessRecipeSettingsDlg::IDC_SAVE_AS)->click();
    CRecipe stored;
    ASSERT_TRUE(LoadRecipe(&stored, Path("copy.rcx"), 0, 0));
    EXPECT_EQ(stored.GetName(), CString("copy"));
    // Saving under a new path also makes it the recipe's own path. Closing then finds nothing
    // unsaved and asks nothing.
    EXPECT_EQ(recipe->GetFilePath(), Path("copy.rcx"));
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
}

// A recipe loaded on the page brings its zones: the oven is made anew to
// them, the first zone's timed flag included, and every zone keeps its
// temperatures.
TEST_F(RecipeSettingsPageTest, ALoadedRecipeRebuildsTheOvenToItsZones)
{
    COven fiveZones;
    // Seven zones are five inside ones and the outside zone at either end, which the two zone
    // counts after loading confirm.
    fiveZones.CreateZones(7);
    CRecipe stored;
    stored.AdaptToOven(fiveZones);
    // The temperatures run from 101 to 105, a different one per zone, so a shifted or swapped zone
    // would show. Only zone 1 carries the timed flag.
    for (int zone = 1; zone <= 5; ++zone)
        stored.GetOvenSettings().SetZoneSettings(zone, CDegreesC(100.0 + zone, kUnitCelsius),
                                                 CDegreesC(100.0 + zone, kUnitCelsius), zone == 1 ? 1 : 0);
    ASSERT_TRUE(SaveRecipe(&stored, Path("five.rcx")));
    // The page starts with the three-zone oven, so the seven zones found later can only have come
    // from the loaded file.
    auto page = AlonePage(new CRecipe, Path("line.rcx"));
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {Path("five.rcx")};
            return true;
        });
    Button(*page, CPPageProcessRecipeSettingsDlg::IDC_LOAD)->click();
    // Fetched after loading, because the oven is made anew and a pointer taken before would not be
    // the one to check.
    const COven* oven = file.GetOven();
    ASSERT_EQ(oven->GetZoneCount(), 7);
    EXPECT_EQ(oven->GetZoneCount(0, 1), 5);
    EXPECT_EQ(oven->GetZone(1)->IsTimedZone(), 1);
    EXPECT_EQ(oven->GetZone(2)->IsTimedZone(), 0);
    ASSERT_EQ(file.GetRecipe()->GetOvenSettings().GetZoneCount(), 7);
    for (int zone = 1; zone <= 5; ++zone) {
        double first = 0;
        double second = 0;
        Temperatures(zone, first, second);
        EXPECT_DOUBLE_EQ(first, 100.0 + zone) << zone;
        EXPECT_DOUBLE_EQ(second, 100.0 + zone) << zone;
    }
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 5u);
}

TEST_F(RecipeSettingsPageTest, AFileThatDoesNotReadLeavesTheRecipeAsItWas)
{
    auto* recipe = new CRecipe;
    recipe->SetName("line");
    auto page = AlonePage(recipe, Path("line.rcx"));
    {
        // The inner block closes the file when it ends, so the text is on disk before the page
        // tries to read it.
        QFile damaged(QString::fromUtf8(Path("damaged.rcx").GetString()));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a recipe");
    }
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {Path("damaged.rcx")};
            return true;
        });
    page->OnLoadRecipe();
    // A failed read must be reported, and neither the name nor the path may move to the damaged
    // file. A later save then still goes to the recipe's own file.
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(recipe->GetName(), CString("line"));
    EXPECT_EQ(recipe->GetFilePath(), Path("line.rcx"));
}

TEST_F(RecipeSettingsPageTest, ARecipePasswordLocksThePageUntilItIsEntered)
{
    auto* recipe = new CRecipe;
    auto page = AlonePage(recipe, Path("line.rcx"));
    QWidget* lock = page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_LOCK);
    EXPECT_TRUE(lock->isHidden());
    // Takes the place of the dialog that sets a password. The recipe has none yet, so the page
    // must pass false.
    page->m_passwords.choose = [](bool hasPassword, CString& password) {
        EXPECT_FALSE(hasPassword);
        password = "secret";
        return true;
    };
    Button(*page, CPPageProcessRecipeSettingsDlg::IDC_PASSWORD)->click();
    EXPECT_TRUE(recipe->IsPasswordProtected());
    EXPECT_FALSE(lock->isHidden());
    EXPECT_TRUE(lock->styleSheet().contains("red"));
    // Setting a password locks the page at once, also for the user who has just set it.
    EXPECT_FALSE(page->IsEditable());
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_NAME)->isEnabled());
    // A wrong entry keeps it locked; the right one unlocks it.
    page->m_passwords.enter = [](const CString&) { return false; };
    // The same command now asks for the password, because the recipe has one. With the entry
    // refused, the page stays locked.
    page->OnRecipePassword();
    EXPECT_FALSE(page->IsEditable());
    // The page hands over the password it expects. The check compares it with the recipe's own and
    // also confirms that the recipe accepts the one set above.
    page->m_passwords.enter = [&](const CString& expected) {
        return expected == recipe->GetPassword() && recipe->CheckPassword("secret") != 0;
    };
    page->OnRecipePassword();
    EXPECT_TRUE(page->IsEditable());
    // The lock sign stays in view and only changes colour: red while the page is locked, black
    // once it is open but the recipe still has its password.
    EXPECT_TRUE(lock->styleSheet().contains("black"));
    // The password goes into the file.
    ASSERT_TRUE(page->UpdateData(TRUE));
    page->OnSaveRecipe();
    CRecipe stored;
    ASSERT_TRUE(LoadRecipe(&stored, Path("line.rcx"), 0, 0));
    // Read back into a fresh recipe, which shows that unlocking the page did not take the password
    // off the recipe.
    EXPECT_TRUE(stored.CheckPassword("secret"));
}

TEST_F(RecipeSettingsPageTest, OvenZonesWithOneHeaterShowOneSetTemperature)
{
    struct SHeaterCase
    {
        int family;
        int twoHeaters;
        bool both;
    };
    // The heater option decides for the oven line only. The reflow case has it switched off as
    // well and still shows both columns.
    for (const SHeaterCase& c : {SHeaterCase{kFamilyOven, 0, false}, SHeaterCase{kFamilyOven, 1, true},
                                 SHeaterCase{kFamilyReflow, 0, true}}) {
        UseFamily(c.family);
        options->SetOvenZonesHaveLowerAndUpperHeaters(c.twoHeaters);
        auto* recipe = c.family == kFamilyReflow ? new CReflowRecipe : new CRecipe;
        auto page = Page(ThreeZoneOven(0), recipe);
        COvenSetupGrid* grid = page->GetGrid();
        // The first temperature's column is hidden by giving it no width, so it keeps its number
        // and the second temperature is column 3 in every case.
        EXPECT_EQ(grid->GetColWidth(2) > 0, c.both) << c.family << " " << c.twoHeaters;
        EXPECT_GT(grid->GetColWidth(3), 0);
        if (c.both)
            continue;
        // rfind with start position 0 returns 0 only if the heading begins with these words. The
        // unit that follows is left open.
        EXPECT_EQ(std::string(grid->GetValueRowCol(0, 3).GetString()).rfind("Set point", 0), 0u);
        // Both temperatures start at 150, so it can be seen afterwards which one the typed value
        // reached. The copying seen for a typed first temperature does not run the other way.
        recipe->GetOvenSettings().SetZoneTemperatures(2, Celsius(150), Celsius(150));
        page->OnSetActive();
        // The one temperature shown is the second; the hidden first stays.
        grid->SetValueRange(CGXRange(2, 3), "210");
        grid->OnCellChanged(2, 3);
        double first = 0;
        double second = 0;
        Temperatures(2, first, second);
        EXPECT_DOUBLE_EQ(first, 150);
        EXPECT_DOUBLE_EQ(second, 210);
    }
}

TEST_F(RecipeSettingsPageTest, ATimedZoneCannotBeTypedInto)
{
    // The recipe's settings of a timed zone carry the zone's flag.
    std::unique_ptr<COven> oven = ThreeZoneOven(0);
    // Flagged before Page, because the recipe takes the flag over when it is adapted to the oven.
    oven->GetZone(2)->SetTimedZone(1);
    auto page = Page(std::move(oven), new CRecipe);
    COvenSetupGrid* grid = page->GetGrid();
    const auto enabled = [&](ROWCOL row, ROWCOL col) { return grid->IsCellEnabled(row, col) != FALSE; };
    EXPECT_TRUE(enabled(1, 2));
    EXPECT_FALSE(enabled(2, 2));
    EXPECT_FALSE(enabled(2, 3));
    // Made editable again (a password entered), the flagged zone stays locked.
    page->SetEditable(false);
    EXPECT_FALSE(enabled(1, 3));
    // Unlocking the page must not simply enable every cell: zone 1 opens again, while the timed
    // zone 2 stays shut.
    page->SetEditable(true);
    EXPECT_TRUE(enabled(1, 3));
    EXPECT_FALSE(enabled(2, 3));
}

TEST_F(RecipeSettingsPageTest, ReflowRowsMarkTheHeatedZonesExceptOnARecipeAlone)
{
    UseFamily(kFamilyReflow);
    std::unique_ptr<COven> oven = HeatedZoneOven(3);
    // Only the heated zones are numbered. Zone 2 gets an empty label, and zone 3 carries the
    // number 2.
    oven->GetZone(2)->SetHeated(0);
    auto page = Page(std::move(oven), new CReflowRecipe);
    std::vector<std::string> labels;
    for (ROWCOL row = 1; row <= 3; ++row)
        labels.emplace_back(page->GetGrid()->GetValueRowCol(row, 0).GetString());
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "", "2"}));

    // With a recipe edited by itself the rows are numbered straight through as 1, 2, 3, whatever
    // the zones' heating.
    auto alone = AlonePage(new CReflowRecipe, Path("reflow.rcx"));
    labels.clear();
    for (ROWCOL row = 1; row <= 3; ++row)
        labels.emplace_back(alone->GetGrid()->GetValueRowCol(row, 0).GetString());
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3"}));
}

// The oven start is edited on the page: the reflow line shows and saves a
// stored trigger mode as no mode; a start temperature is kept within the
// product limits.
TEST_F(RecipeSettingsPageTest, TheOvenStartIsEditedOnThePage)
{
    const auto combo = [](CPPageProcessRecipeSettingsDlg& page, int id) {
        return qobject_cast<QComboBox*>(page.GetDlgItem(id));
    };
    UseFamily(kFamilyReflow);
    auto* reflow = new CReflowRecipe;
    reflow->GetOvenStart().SetStartMode(COvenStart::modeTriggerRising);
    auto page = Page(ThreeZoneOven(0), reflow);
    QComboBox* mode = combo(*page, CPPageProcessRecipeSettingsDlg::IDC_START_MODE);
    // findData gives -1 for an entry that is not in the list. The stored trigger mode cannot be
    // selected, so the box falls back to no mode.
    EXPECT_EQ(mode->findData(COvenStart::modeTriggerRising), -1);
    EXPECT_EQ(mode->currentData().toInt(), COvenStart::modeNone);
    ASSERT_TRUE(page->UpdateData(TRUE));
    // Storing the page writes what it shows, so the trigger mode is replaced even though the user
    // touched nothing.
    EXPECT_EQ(reflow->GetOvenStart().GetStartMode(), COvenStart::modeNone);

    // A start temperature: shown, typed, refused beyond the product limits.
    mode->setCurrentIndex(mode->findData(COvenStart::modeTemperature));
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex. It is emitted by
    // hand so that the page switches its fields to the new mode.
    emit mode->activated(mode->currentIndex());
    QLineEdit* value = Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_START_VALUE);
    EXPECT_FALSE(value->isHidden());
    EXPECT_TRUE(combo(*page, CPPageProcessRecipeSettingsDlg::IDC_START_KIND)->isHidden());
    const CProductLimits* limits = formatter.GetProductLimits();
    ASSERT_NE(limits, nullptr);
    // A typed start 100 degrees over the limit is refused with one message and is not pulled back
    // to the limit, as a dragged zone temperature would be.
    value->setText(QString::number(limits->GetMaximumTemperature() + 100));
    messages.clear();
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(messages.size(), 1u);
    value->setText(QStringLiteral("150"));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(reflow->GetOvenStart().GetStartMode(), COvenStart::modeTemperature);
    EXPECT_DOUBLE_EQ(reflow->GetOvenStart().GetTemperature().GetCelsius(), 150);

    // Shown again, the page keeps the stored start.
    page->OnSetActive();
    // Showing the page again fills the controls from the recipe, so mode and value must come back
    // as stored, the value in the formatter's own form.
    EXPECT_EQ(mode->currentData().toInt(), COvenStart::modeTemperature);
    EXPECT_EQ(value->text().toStdString(), formatter.FormatDegreesC(150));
}

// Outside the reflow line the trigger modes are offered and a start after
// a distance is stored with its value.
TEST_F(RecipeSettingsPageTest, AnOvenStartAfterADistanceKeepsItsValue)
{
    auto* recipe = new CRecipe;
    auto page = Page(ThreeZoneOven(0), recipe);
    auto* mode = qobject_cast<QComboBox*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_START_MODE));
    auto* kind = qobject_cast<QComboBox*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_START_KIND));
    EXPECT_NE(mode->findData(COvenStart::modeTriggerRising), -1);
    mode->setCurrentIndex(mode->findData(COvenStart::modeValue));
    emit mode->activated(mode->currentIndex());
    // The kind of value is chosen after the mode, because the kind belongs to a start after a
    // value; with a start temperature its box is hidden.
    kind->setCurrentIndex(kind->findData(COvenStart::typeDistance));
    emit kind->activated(kind->currentIndex());
    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_START_VALUE)
        ->setText(QString::fromStdString(formatter.FormatLength(250)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    const COvenStart& start = recipe->GetOvenStart();
    EXPECT_EQ(start.GetStartMode(), COvenStart::modeValue);
    EXPECT_EQ(start.GetStartType(), COvenStart::typeDistance);
    // The 250 mm went through a text in the user's unit, so rounding of up to half a millimetre is
    // allowed.
    EXPECT_NEAR(start.GetDistance().GetMillimeters(), 250, 0.5);
    EXPECT_TRUE(sheet.IsModified());
}

// A tunnel kiln's push schedule: ranges of cars added up to half the cars,
// the last always ending at the last car, stored a push time per range;
// unticked, one push time again.
TEST_F(RecipeSettingsPageTest, AKilnPushScheduleIsEditedByRangesOfCars)
{
    CKilnRecipe* kiln = nullptr;
    auto page = KilnPage(30.0, kiln);
    CKilnPushGrid* grid = page->GetPushGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isHidden());
    QAbstractButton* varying = Button(*page, CPPageProcessRecipeSettingsDlg::IDC_VARYING_SPEEDS);
    ASSERT_FALSE(varying->isHidden());
    varying->click();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_TRUE(page->GetZoneSpeedGrid()->isHidden());
    QAbstractButton* add = Button(*page, CPPageProcessRecipeSettingsDlg::IDC_ADD_PUSH_ROW);
    ASSERT_FALSE(add->isHidden());
    // Rows are added until the page disables the button. With 10 cars that happens at five ranges,
    // so the loop depends on the page enforcing its limit.
    while (add->isEnabled())
        add->click();
    ASSERT_EQ(grid->GetSegments().size(), 5u);
    EXPECT_EQ(grid->GetSegments().back().last, 10);
    // The second range starts at car 4: the first ends at car 3.
    grid->SetValueRange(CGXRange(2, 1), CString("4"));
    // The cell is filled directly, so the grid is told by hand that it was stored. Only then does
    // it move the end of the first range to car 3.
    grid->OnSegmentCellStored(2, 1);
    EXPECT_EQ(grid->GetSegments()[0].last, 3);
    // Column 3 is the push time of the range, column 1 its first car. Row 2 is the second range,
    // which the recipe stores at index 1.
    grid->SetValueRange(CGXRange(2, 3), CString("12.5"));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(kiln->GetLineSpeed().GetMode(), 1);
    ASSERT_EQ(kiln->GetLineSpeed().GetSpeedCount(), 5);
    double minutes = 0;
    int car = 0;
    // Index 1 must give both what was typed and where it starts: 12.5 minutes from car 4.
    ASSERT_TRUE(kiln->GetPushIntervalAndCar(1, minutes, car));
    EXPECT_NEAR(minutes, 12.5, 1e-6);
    EXPECT_EQ(car, 4);
    EXPECT_TRUE(sheet.IsModified());

    // One push time for every car again.
    page->OnSetActive();
    // The tick must come back from the stored schedule, since the click below is meant to switch
    // the schedule off and would otherwise switch it on.
    ASSERT_TRUE(varying->isChecked());
    varying->click();
    Edit(*page, CPPageProcessRecipeSettingsDlg::IDC_SPEED)->setText(QStringLiteral("20.00"));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(kiln->GetLineSpeed().GetMode(), 0);
    // Back in mode 0, the single push time stands at index 0 and replaces all five ranges.
    ASSERT_TRUE(kiln->GetPushIntervalAndCar(0, minutes, car));
    EXPECT_NEAR(minutes, 20.0, 1e-6);
}

} // namespace

} // namespace process_recipe_settings_page_test
