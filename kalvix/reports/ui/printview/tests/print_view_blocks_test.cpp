// The first page's blocks beside and under the graph: the notes block, the
// signature box and the oven settings grid, built alone and printed with
// the sample run.
#include "kalvix/reports/ui/printview/grids/oven_settings_grid.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace print_view_blocks_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// An oven of the type with an entry zone, `heated` heated zones named
// "H1".. and an exit zone, each zone 500 mm or 60 s long.
std::unique_ptr<COven> MakeOven(int type, int heated)
{
    // Index 0 is the entry zone, 1 to heated are the named zones and heated + 1 is the exit zone,
    // so MakeOven(0, 2) gives four zones. The tests rely on this numbering when they set
    // temperatures and pick columns.
    auto oven = std::make_unique<COven>();
    oven->SetOvenTypeCode(type);
    CZone outside;
    outside.SetInsideOven(0);
    outside.SetHeated(0);
    outside.SetLength(CMillimeters(500.0, kLengthMillimeters));
    oven->AddZone(outside);
    for (int i = 0; i < heated; ++i) {
        CZone zone;
        CString name;
        name.Format("H%d", i + 1);
        zone.SetName(name);
        zone.SetLength(CMillimeters(500.0, kLengthMillimeters));
        // Length and duration are both filled in, so the same zones serve an oven shown by length
        // and one shown by time; the type code decides which of the two the grid prints.
        zone.SetDuration(CMilliseconds(60000));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    return oven;
}

// Collects the indices in ascending order, so comparing the result with an expected list checks
// the order of the columns as well as which are hidden.
std::vector<int> VisibleColumns(CReportGrid& grid)
{
    std::vector<int> columns;
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        if (grid.IsColumnVisible(c))
            columns.push_back(c);
    return columns;
}

struct OvenSettingsGridTest : ::testing::Test
{
    OvenSettingsGridTest() { kalvix::ui::test::App(); }
    // The order of these three members matters: C++ destroys them in reverse, so the device
    // context goes before its painter and the painter before the image it paints on. QPainter must
    // not outlive its paint device.
    QImage page{200, 200, QImage::Format_RGB32};
    QPainter painter{&page};
    CDC dc{&painter};
    // The expected captions and headings further down, such as "Measured (" and "C1", are English
    // literals and hold only while this table is in force.
    CScopedStringTable texts{print_fixture::EnglishTexts()};
    CUnitsFormatter units;
    COvenRecipe recipe;
};

TEST_F(OvenSettingsGridTest, ZoneColumnsRowsAndSpeedsFollowTheOven)
{
    struct SCase
    {
        const char* name;
        int ovenType;
        int heated;
        int speedMode;
        std::vector<int> zoneColumns;   // visible zone columns
        bool lineSpeedColumn;
        bool speedRow;
    };
    // The heated count leaves out the entry and exit zones: the first case has 1 + 2 = 3 zones.
    // Zone columns start at 3 with the entry zone, which is hidden, so heated zones begin at 4 and
    // four of them fill 4 to 7.
    const SCase cases[] = {
        {"three zones, one line speed", 0, 1, CLineSpeed::modeSingle, {3 + 1}, true, false},
        {"timed oven", 1, 4, CLineSpeed::modeSingle, {4, 5, 6, 7}, false, false},
        {"per-zone speeds", 0, 3, CLineSpeed::modeMulti, {4, 5, 6}, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<COven> oven = MakeOven(c.ovenType, c.heated);
        // The recipe belongs to the fixture and is shared by the cases, so each round sets its
        // speed mode, speeds and zone count anew. There is one speed for each zone after the entry
        // zone, hence heated + 1.
        recipe.GetLineSpeed().Initialise(c.speedMode, c.heated + 1);
        for (int k = 0; k <= c.heated; ++k)
            recipe.GetLineSpeed().SetSpeed(k, 0.01 * (k + 1));
        recipe.GetOvenSettings().SetZoneCount(c.heated + 2);
        // Each zone gets its own pair of temperatures, so a value taken from a neighbouring zone
        // shows up: zone 1 has 101 above and 201 below, zone 2 has 102 and 202.
        for (int z = 0; z < c.heated + 2; ++z)
            recipe.GetOvenSettings().SetZoneTemperatures(z, CDegreesC(100.0 + z, kUnitCelsius),
                                                         CDegreesC(200.0 + z, kUnitCelsius));
        // The source holds plain pointers, so the oven, the recipe and the units have to stay
        // alive while the grid is built from it.
        SOvenSettingsGridSource source;
        source.oven = oven.get();
        source.recipe = &recipe;
        source.units = &units;
        const std::unique_ptr<CReportGrid> grid = BuildOvenSettingsGrid(&dc, source);
        ASSERT_NE(grid, nullptr);
        // The list is put together in column order: the line speed column, if shown, stands left
        // of the captions and the zones follow them. The group column is not expected, because
        // this source has no comparison recipe.
        std::vector<int> expected{OVEN_GRID_COLUMN_CAPTION};
        if (c.lineSpeedColumn)
            expected.insert(expected.begin(), OVEN_GRID_COLUMN_LINE_SPEED);
        expected.insert(expected.end(), c.zoneColumns.begin(), c.zoneColumns.end());
        EXPECT_EQ(VisibleColumns(*grid), expected);
        EXPECT_EQ(grid->IsRowVisible(OVEN_GRID_ROW_SPEED) != 0, c.speedRow);
        EXPECT_FALSE(grid->IsRowVisible(OVEN_GRID_ROW_MEASURED_UPPER)) << "the run measured nothing";
        EXPECT_FALSE(grid->IsRowVisible(OVEN_GRID_ROW_COMPARE_UPPER));

        // The first heated zone's column is turned back into a zone index: column 4 less the first
        // zone column 3 gives z = 1, whose upper set temperature is 101.
        const int first = c.zoneColumns.front();
        const int z = first - OVEN_GRID_FIRST_ZONE_COLUMN;
        EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_ZONE, first)->text, CString("H1"));
        EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_SET_UPPER, first)->text,
                  CString(units.FormatTemperature(100.0 + z).c_str()))
            << "set temperatures by zone index";
        // The length row does double duty: a timed oven (type 1) shows the zone's 60000 ms in it,
        // the other type its 500 mm.
        const std::string length = c.ovenType == 1 ? units.FormatTime(CMilliseconds(60000))
                                                   : units.FormatLength(CMillimeters(500.0, kLengthMillimeters));
        EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_LENGTH, first)->text, CString(length.c_str()));
        const std::string unit = c.ovenType == 1 ? TimeUnitLabel(units) : units.GetLengthUnitText();
        // Looks for the unit anywhere in the caption, so the wording around it may change without
        // failing the test.
        EXPECT_NE(std::string(grid->GetCell(OVEN_GRID_ROW_LENGTH, OVEN_GRID_COLUMN_CAPTION)->text).find(unit),
                  std::string::npos);
        if (c.speedRow) {
            // Temperatures and speeds are indexed differently. Zone z takes speed z - 1, which was
            // set to 0.01 * ((z - 1) + 1) = 0.01 * z, so zone 1 shows 0.01.
            EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_SPEED, first)->text,
                      CString(units.FormatSpeed(0.01 * z, 2).c_str()))
                << "speeds by the index after the entry zone";
        }
        if (c.lineSpeedColumn) {
            // With a single line speed the value at index 0, here 0.01, stands in the length row
            // of its own column, with the unit in brackets behind it.
            EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_LENGTH, OVEN_GRID_COLUMN_LINE_SPEED)->text,
                      CString(units.FormatSpeed(0.01, 2).c_str()) + " (" + units.GetSpeedUnitText().c_str() + ")");
        }
    }
}

TEST_F(OvenSettingsGridTest, MeasuredTemperaturesHeatersAndComparison)
{
    const std::unique_ptr<COven> oven = MakeOven(0, 2);
    COvenRecipe other;
    // The comparison recipe is shorter than the oven on purpose: it has settings for indices 0 and
    // 1, while the oven's heated zones are 1 and 2. Column 4 therefore finds 150 and column 5
    // finds no setting.
    other.GetOvenSettings().SetZoneCount(2);
    other.GetOvenSettings().SetZoneTemperatures(1, CDegreesC(150.0, kUnitCelsius), CDegreesC(160.0, kUnitCelsius));
    SOvenSettingsGridSource source;
    source.oven = oven.get();
    source.recipe = &recipe;
    source.units = &units;
    // Readings are listed from the first heated zone on, without a place for the entry zone:
    // element 0 goes to column 4 and element 1 to column 5. The first list feeds the upper row,
    // the second the lower one.
    source.measuredFirst = {180.0, kInvalidDisplayValue};
    source.measuredSecond = {190.0, 191.0};
    source.comparisonRecipe = &other;
    std::unique_ptr<CReportGrid> grid = BuildOvenSettingsGrid(&dc, source);
    ASSERT_NE(grid, nullptr);
    // One valid reading is enough for the upper row to be shown, though its second zone has none.
    EXPECT_TRUE(grid->IsRowVisible(OVEN_GRID_ROW_MEASURED_UPPER));
    EXPECT_TRUE(grid->IsRowVisible(OVEN_GRID_ROW_MEASURED_LOWER));
    EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_MEASURED_UPPER, 4)->text, CString(units.FormatTemperature(180.0).c_str()));
    EXPECT_TRUE(grid->GetCell(OVEN_GRID_ROW_MEASURED_UPPER, 5)->text.IsEmpty()) << "an invalid reading stays empty";
    EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_MEASURED_LOWER, 5)->text, CString(units.FormatTemperature(191.0).c_str()));
    EXPECT_TRUE(grid->IsColumnVisible(OVEN_GRID_COLUMN_GROUP));
    EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_COMPARE_UPPER, 4)->text, CString(units.FormatTemperature(150.0).c_str()));
    EXPECT_TRUE(grid->GetCell(OVEN_GRID_ROW_COMPARE_UPPER, 5)->text.IsEmpty()) << "past the settings' zones";

    // The second grid is built from the same source with its readings still in it, so the lower
    // measured row disappears because of the heater option and not for want of the values 190 and
    // 191.
    source.heaterOptionFamily = true;
    source.zonesHaveTwoHeaters = false;
    source.comparisonRecipe = nullptr;
    grid = BuildOvenSettingsGrid(&dc, source);
    EXPECT_FALSE(grid->IsRowVisible(OVEN_GRID_ROW_SET_LOWER)) << "one heater a zone";
    EXPECT_FALSE(grid->IsRowVisible(OVEN_GRID_ROW_MEASURED_LOWER));
    EXPECT_FALSE(grid->IsColumnVisible(OVEN_GRID_COLUMN_GROUP));
    // With one heater a zone there is no upper and lower to tell apart, so the caption is just the
    // word and the unit.
    EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_MEASURED_UPPER, OVEN_GRID_COLUMN_CAPTION)->text,
              CString("Measured (") + units.GetTemperatureUnitText().c_str() + ")");

    // The oven is still set here, so the missing recipe alone makes the builder return null.
    // Callers have to check the result before using it.
    source.recipe = nullptr;
    EXPECT_EQ(BuildOvenSettingsGrid(&dc, source), nullptr);
}

// The sample reflow line has two cooling zones after its ten heated ones,
// each with a setting of the recipe: every zone column the table shows
// has its heading, the cooling zones theirs after the heated zones'.
TEST_F(OvenSettingsGridTest, EveryShownZoneIsHeadedTheCoolingZonesToo)
{
    // The factories hand back plain pointers; the smart pointers take them over and free them when
    // the test ends.
    const std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleOvenDescription());
    const std::unique_ptr<CRecipe> sample(sample_oven::CreateSampleRecipe());
    ASSERT_NE(oven, nullptr);
    ASSERT_NE(sample, nullptr);
    SOvenSettingsGridSource source;
    source.oven = oven.get();
    source.recipe = sample.get();
    source.units = &units;
    source.shortLabels = true;
    const std::unique_ptr<CReportGrid> grid = BuildOvenSettingsGrid(&dc, source);
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> headings;
    int values = 0;
    for (const int column : VisibleColumns(*grid)) {
        // Columns left of the first zone column hold captions and the line speed, which would
        // otherwise be collected as headings.
        if (column < OVEN_GRID_FIRST_ZONE_COLUMN)
            continue;
        headings.emplace_back(grid->GetCell(OVEN_GRID_ROW_ZONE, column)->text.GetString());
        values += grid->GetCell(OVEN_GRID_ROW_SET_UPPER, column)->text.IsEmpty() ? 0 : 1;
    }
    const std::vector<std::string> expected = {"Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5", "Zone 6",
                                               "Zone 7", "Zone 8", "Zone 9", "Zone 10", "C1", "C2"};
    // Comparing the whole list also catches an extra column, such as an entry or exit zone, and a
    // shown column whose heading is empty.
    EXPECT_EQ(headings, expected);
    EXPECT_EQ(values, 12) << "a set temperature under every heading";
}

// Narrows the report to the four first-page items by replacing the whole item mask. This runs
// after the base fixture is built and before a test plans or prints its job, so every test here
// starts from these options.
struct PrintBlocksFixture : PrintFixture
{
    PrintBlocksFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude =
            ITEM_RUN_DETAILS | ITEM_NOTES | ITEM_SIGNATURE_LINE | ITEM_OVEN_SETTINGS;
    }
};

TEST_F(PrintBlocksFixture, NotesSeparatorOnlyBetweenBothKindsOfNotes)
{
    struct SCase
    {
        const char* runNotes;
        const char* processNotes;
        bool extendedHeader;
        bool main;
        bool extra;
        bool separator;
    };
    // The last two cases have the same texts and differ in the header option alone: without the
    // extended header the process notes are left out, and the separator goes with them.
    const SCase cases[] = {
        {"Belt checked", "", true, true, false, false},
        {"", "Line 4 profile", true, false, true, false},
        {"Belt checked", "Line 4 profile", true, true, true, true},
        {"Belt checked", "Line 4 profile", false, true, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.runNotes) + " / " + c.processNotes);
        // Both notes are set in each round, the empty ones too, since the run is shared and would
        // otherwise keep the text of the case before.
        run->SetNotes(c.runNotes);
        run->GetProcessFile()->SetNotes(c.processNotes);
        job.extendedHeader = c.extendedHeader;
        // The layout is read from a job planned after the notes and the header option are in
        // place; a change made later needs a new plan, as the other tests do it too.
        SPlannedJob planned(job);
        const SNotesBlockLayout& layout = planned.view.GetNotesLayout();
        // An absent part is reported as a null rectangle and an absent separator as a negative
        // position, so code that draws them has to test for both.
        EXPECT_EQ(!layout.mainRect.IsRectNull(), c.main);
        EXPECT_EQ(!layout.extraRect.IsRectNull(), c.extra);
        EXPECT_EQ(layout.separatorY >= 0, c.separator);
        if (c.separator) {
            EXPECT_GT(layout.separatorY, layout.mainRect.bottom);
            EXPECT_LT(layout.separatorY, layout.extraRect.top);
        }
        const CRect notes = planned.view.GetNotesRect();
        if (c.main) {
            EXPECT_TRUE(notes.PtInRect(layout.mainRect.TopLeft()));
        }
    }
}

// A predicted profile's report carries the notes written for the
// prediction, not those of the run it was predicted on.
TEST_F(PrintBlocksFixture, APredictionPrintsItsOwnNotes)
{
    run->SetNotes("Belt checked");
    CReflowPredictor prediction;
    prediction.SetDescription("Paste trial for line four");
    // Each round checks both texts, so notes that were mixed or printed together fail in either
    // direction. The null predictor of the second round turns the job back into a plain run's
    // report.
    for (const bool predicted : {true, false}) {
        SCOPED_TRACE(predicted);
        job.predictor = predicted ? &prediction : nullptr;
        const std::string path = PathIn("notes.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
        const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        EXPECT_EQ(text.find("Paste trial for line four") != std::string::npos, predicted) << text;
        EXPECT_EQ(text.find("Belt checked") != std::string::npos, !predicted) << text;
    }
    // The job belongs to the fixture and outlives the local prediction, so it must not keep its
    // address.
    job.predictor = nullptr;
}

TEST_F(PrintBlocksFixture, NotesPictureTakesTheRestOfTheBox)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    run->SetNotesImage(DibFromImage(picture));
    run->SetNotes("Belt checked");
    SPlannedJob planned(job);
    const SNotesBlockLayout& layout = planned.view.GetNotesLayout();
    ASSERT_FALSE(layout.pictureRect.IsRectEmpty());
    EXPECT_GT(layout.pictureRect.top, layout.mainRect.bottom);
    EXPECT_LE(layout.pictureRect.bottom, planned.view.GetNotesRect().bottom);
    int blue = 0;
    const CRect r = layout.pictureRect;
    // The planned image is an eighth of the layout's scale: a rectangle top of 800 is image row
    // 100.
    for (int y = r.top / 8; y < r.bottom / 8; ++y)
        for (int x = r.left / 8; x < r.right / 8; ++x)
            blue += planned.image.pixelColor(x, y) == QColor(Qt::blue) ? 1 : 0;
    // Only pure blue pixels are counted, not blended ones at the edges. The low bound shows that
    // the picture was painted without fixing the size it is scaled to.
    EXPECT_GT(blue, 20);
}

TEST_F(PrintBlocksFixture, FirstPageBlocksPrintToPdf)
{
    run->SetNotes("Belt checked by the night shift");
    const std::string path = PathIn("blocks.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    // The tool's error output is dropped, so if it cannot run the text is empty and the searches
    // below fail.
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Notes", "Belt checked by the night shift", "Signature:", "Zone"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    // The PDF's text shows what was printed but not where, so the same job is planned again to
    // read the rectangles.
    SPlannedJob planned(job);
    EXPECT_TRUE(planned.view.WasSignatureBoxDrawn());
    ASSERT_NE(planned.view.GetOvenSettingsGrid(), nullptr) << "the sample run has an oven and a recipe";
    const CRect printed = planned.view.GetOvenSettingsPrinted();
    ASSERT_FALSE(printed.IsRectEmpty());
    const CRect graph = planned.view.GetGraphRect();
    EXPECT_EQ(printed.right, graph.right) << "at the right of the graph's column";
    EXPECT_EQ(graph.bottom, printed.top) << "the graph ends where the grid starts";
    EXPECT_LE(printed.bottom, planned.view.GetContentRect().bottom);
}

// The zone temperatures noted with the run (Edit > Run Notes) print in the
// grid's measured rows; the oven family's single-heater option leaves one.
TEST_F(PrintBlocksFixture, NotedZoneTemperaturesPrintInTheOvenSettings)
{
    SPlannedJob bare(job);
    ASSERT_NE(bare.view.GetOvenSettingsGrid(), nullptr);
    EXPECT_FALSE(bare.view.GetOvenSettingsGrid()->IsRowVisible(OVEN_GRID_ROW_MEASURED_UPPER)) << "nothing noted";

    run->AddNotesPair(181.0, 171.0);
    // A pair keeps its place even when half of it is invalid: the second zone has an empty upper
    // cell, and the third zone does not move up.
    run->AddNotesPair(kInvalidDisplayValue, 172.0);
    SPlannedJob noted(job);
    CReportGrid* grid = noted.view.GetOvenSettingsGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsRowVisible(OVEN_GRID_ROW_MEASURED_UPPER));
    EXPECT_TRUE(grid->IsRowVisible(OVEN_GRID_ROW_MEASURED_LOWER));
    // Zone 1 (after the entry zone) takes the first pair.
    const int firstZone = OVEN_GRID_FIRST_ZONE_COLUMN + 1;
    EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_MEASURED_UPPER, firstZone)->text, CString(units.FormatTemperature(181.0).c_str()));
    EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_MEASURED_LOWER, firstZone)->text, CString(units.FormatTemperature(171.0).c_str()));
    EXPECT_TRUE(grid->GetCell(OVEN_GRID_ROW_MEASURED_UPPER, firstZone + 1)->text.IsEmpty());

    CGlobalOptions oven(kFamilyOven);
    oven.SetOvenZonesHaveLowerAndUpperHeaters(0);
    // The options are changed on a copy of the job, so the PDF printed below from the original
    // still uses the fixture's own options.
    SPrintJob ovenJob = job;
    ovenJob.globalOptions = &oven;
    SPlannedJob oneHeater(ovenJob);
    ASSERT_NE(oneHeater.view.GetOvenSettingsGrid(), nullptr);
    EXPECT_FALSE(oneHeater.view.GetOvenSettingsGrid()->IsRowVisible(OVEN_GRID_ROW_MEASURED_LOWER));
    EXPECT_FALSE(oneHeater.view.GetOvenSettingsGrid()->IsRowVisible(OVEN_GRID_ROW_SET_LOWER));

    const std::string path = PathIn("noted.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find(units.FormatTemperature(181.0)), std::string::npos);
}

// A recipe search's report sets the recipe it started from under the
// recipe it found; a profile prediction and a plain run compare nothing.
TEST_F(PrintBlocksFixture, ARecipeSearchComparesTheRecipeItStartedFrom)
{
    // Derives from the predictor to set its base recipe directly, without running a search.
    struct SSearch : CReflowPredictor
    {
        void StartFrom(CRecipe* recipe) { m_baseRecipe = recipe; }
    };
    SSearch search;
    auto* start = new COvenRecipe;
    start->GetOvenSettings().SetZoneCount(2);
    // Index 1 is the first zone after the entry zone, so its 155 is expected one column past the
    // first zone column.
    start->GetOvenSettings().SetZoneTemperatures(1, CDegreesC(155.0, kUnitCelsius), CDegreesC(165.0, kUnitCelsius));
    search.StartFrom(start);
    struct SCase
    {
        const char* what;
        bool predicted;
        int kind;
        bool compared;
    };
    // Kinds 1 and 2 bring a comparison, kind 0 does not. The last case keeps kind 1 but gives the
    // job no predictor, which shows that the kind counts only through the job.
    const SCase cases[] = {
        {"a recipe search", true, 1, true},
        {"a recipe correction", true, 2, true},
        {"a profile prediction", true, 0, false},
        {"a run", false, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        search.SetKind(c.kind);
        job.predictor = c.predicted ? &search : nullptr;
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetOvenSettingsGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->IsColumnVisible(OVEN_GRID_COLUMN_GROUP) != 0, c.compared);
        if (c.compared) {
            // The value tells the starting recipe from the run's own, which a visible group column
            // alone would not.
            EXPECT_EQ(grid->GetCell(OVEN_GRID_ROW_COMPARE_UPPER, OVEN_GRID_FIRST_ZONE_COLUMN + 1)->text,
                      CString(units.FormatTemperature(155.0).c_str()));
        }
    }
    job.predictor = nullptr;
}

TEST_F(PrintBlocksFixture, NoOvenSettingsGridWithoutARecipe)
{
    run->GetProcessFile()->SetRecipe(nullptr, 1);
    SPlannedJob planned(job);
    // Without a grid the printed rectangle stays empty as well, so either can be used to tell that
    // nothing was drawn.
    EXPECT_EQ(planned.view.GetOvenSettingsGrid(), nullptr);
    EXPECT_TRUE(planned.view.GetOvenSettingsPrinted().IsRectEmpty());
}

} // namespace print_view_blocks_test
