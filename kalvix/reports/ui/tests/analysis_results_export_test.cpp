// The analysis results export reads result grids cell by cell; the results
// export and data import dialogs.
#include "kalvix/reports/ui/export/analysis_results_export.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/import/data_import_dlg.h"

#include "grid/grid.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/ui/modal_loop.h"
#include "grid/probe_button.h"
#include "grid/range_cells.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace analysis_results_export_test {

// Takes the place of the clipboard service for as long as it lives, so a test can read what an
// export copied. The destructor registers no service at all rather than the previous one, so two
// of these must not overlap: the end of the inner one would leave the outer one deaf.
class CTextClipboard : public IClipboardService
{
public:
    CTextClipboard() { SetClipboardService(this); }
    ~CTextClipboard() override { SetClipboardService(nullptr); }
    // Keeps the value and drops the first argument. Each call replaces the text, so after several
    // calls the last one is what a test sees; true tells the caller that the copy worked.
    bool SetText(const std::string&, const std::string& value) override
    {
        text = value;
        return true;
    }
    std::string text;
};

// Gives each test a fresh grid, a small string table and recorded message boxes. The expected
// texts in the tests are put together from these table entries, so changing an entry here changes
// what the tests must expect.
struct AnalysisResultsExportTest : ::testing::Test
{
    AnalysisResultsExportTest()
        : texts({{980, "Yes"}, {982, "Failed"}, {5496, "Warning"}, {2561, "Not imported. %1"},
                 {2547, "cannot open"}, {2548, "no header"}, {2550, "no interval"},
                 {46104, "Ferrow Import failed."}}),
          boxes([this](const kalvix::ui::SMessageBoxRequest& r) {
              // Every message box is answered with OK at once and its text kept, so no test waits
              // for a user and both the number and the wording of the messages can be checked.
              messages.emplace_back(r.text);
              return IDOK;
          })
    {
        // The application and the grid library are set up before the grid is made; keep this
        // order.
        kalvix::ui::test::App();
        GXInitialize();
        grid = std::make_unique<CGXGrid>();
        grid->Initialize();
        // Nine rows are more than the tests fill. Rows without any content are left out of the
        // export, so the spare ones do not show in the expected texts.
        grid->SetRowCount(9);
        grid->SetColCount(2);
    }

    // Runs one whole export of the fixture's grid and returns what reached the clipboard. The
    // clipboard is local, so nothing of an earlier call can be mistaken for this one's result; if
    // nothing was copied the string is empty. With csv at 0 a title line comes first, with 1 the
    // table starts with its column names.
    std::string Export(CGlobalOptions& options, CUnitsFormatter& formatter, int csv = 0)
    {
        CTextClipboard clipboard;
        SResultsGridSource source;
        source.currentResultsGrid = [this](CString& title) {
            // The degree sign is the single byte 0xB0. The literal is split after it because a hex
            // escape takes in all hex digits that follow, and the C would be read as one of them.
            title = "Maximum (\xB0" "C)";
            return grid.get();
        };
        CAnalysisResultsExport exporter(nullptr, &formatter, csv, &options, source);
        CVekfile run;
        // Finish runs only after an export that succeeded; the clipboard is read after both.
        if (exporter.Export(&run, 0))
            exporter.Finish();
        return clipboard.text;
    }

    CScopedStringTable texts;
    kalvix::ui::CScopedMessageBoxHandler boxes;
    // Texts of the boxes shown, in order. It is declared after boxes and so constructed after it:
    // a message may come from the constructor's body onwards, not while the members are being
    // initialised.
    std::vector<std::string> messages;
    std::unique_ptr<CGXGrid> grid;
};

TEST_F(AnalysisResultsExportTest, CellKindsBlanksAndTheUSLocale)
{
    CGlobalOptions options;
    // The two colours differ so that the cell in row 3 can be told apart: its fill equals the
    // alarm colour, and it has to come out as "Failed", not "Warning".
    options.SetAlarmResultColor(0x0000FF);
    options.SetWarningColor(0x00FFFF);
    // With ';' between cells and ',' in numbers, the cell "12,5" needs no quotes. The US export at
    // the end of the test turns both round, so the same cell becomes "12.5" after a ','.
    CLocaleSettings german;
    german.listSeparator = ';';
    german.decimalSeparator = ',';
    CUnitsFormatter formatter(german);
    grid->SetValueRange(CGXRange(1, 1), "Probe");
    grid->SetValueRange(CGXRange(1, 2), "12,5");
    // A heading over two lines, as the probes' columns have them.
    grid->SetValueRange(CGXRange(0, 2), "#1\r\n(\xB0" "C)\r\n");
    // A tick cell is exported in words: the value "1" gives string 980, "Yes".
    grid->SetStyleRange(CGXRange(2, 1), CGXStyle().SetControl(GX_IDS_CTRL_TICKTOGGLE).SetValue("1"));
    // An unticked cell filled with the alarm colour gives string 982, "Failed", so here the colour
    // decides the word as well as the value.
    grid->SetStyleRange(CGXRange(3, 1), CGXStyle()
                                            .SetControl(GX_IDS_CTRL_TICKTOGGLE)
                                            .SetValue("0")
                                            .SetInterior(CGXBrush().SetColor(0x0000FF)));
    grid->SetValueRange(CGXRange(3, 2), "x");
    // A probe button is written with its logger in brackets before its number: logger A and value
    // 12 give "[A] 12".
    grid->SetStyleRange(CGXRange(4, 1), CGXStyle()
                                            .SetControl(GX_IDS_CTRL_PROBEBUTTON)
                                            .SetValue("12")
                                            .SetUserAttribute(GX_UA_PROBE_LOGGER, "A"));
    // A range bar in row 5 whose minimum goes to row 8.
    grid->SetStyleRange(CGXRange(5, 2), CGXStyle()
                                            .SetControl(GX_IDS_CTRL_RANGE)
                                            .SetValue("0")
                                            .SetUserAttribute(GX_UA_RANGE_MIN_ROWS, "4")
                                            .SetUserAttribute(GX_UA_RANGE_MIN_VALUE, "7.25")
                                            .SetUserAttribute(GX_UA_RANGE_MAX_ROWS, "1")
                                            .SetUserAttribute(GX_UA_RANGE_MAX_VALUE, "9"));
    // The range bar's row counts take its own row as 1: a count of 4 from row 5 leads to row 8, a
    // count of 1 stays in row 5. So the minimum 7.25 lands beside "end" as 7,2, and the maximum 9
    // beside the bar's own empty label as 9,0.
    grid->SetValueRange(CGXRange(8, 1), "end");
    // An empty cell is written as one space, so each line keeps its three columns. Rows 6, 7 and 9
    // hold nothing and are left out, which is why "end" directly follows the range bar's line.
    std::string text = Export(options, formatter);
    // Column 0 is the grid's row header, empty: named by its place; the
    // next, without a heading, holds a probe button: the probes' column.
    // The title is a '#' line, which a script's reader passes over.
    EXPECT_EQ(text, "# Maximum (\xB0" "C)\r\n"
                    "Column 1;Probe;\"#1 (\xB0" "C)\"\r\n"  // row 0: the heading on one line, nothing around it
                    " ;Probe;12,5\r\n"
                    " ;Yes; \r\n"
                    " ;Failed;x\r\n"
                    " ;[A] 12; \r\n"
                    " ; ;9,0\r\n"           // the maximum of the range in its own row
                    " ;end;7,2\r\n\r\n");     // its minimum four rows further down
    // As CSV the one grid is one table: no title line above its names.
    const std::string table = Export(options, formatter, 1);
    // rfind with start position 0 can match at the very beginning only, so comparing with 0 asks
    // whether the text starts with this. The other tests use the same form.
    EXPECT_EQ(table.rfind("Column 1;Probe;\"#1 (\xB0" "C)\"\r\n", 0), 0u) << table;
    EXPECT_EQ(table.find("# Maximum"), std::string::npos) << table;
    {
        // pandas and the csv module read it by its names, none empty.
        model_a::ScratchDir dir;
        const std::string path = dir.File("maximum.csv");
        // The export holds one-byte characters, 0xB0 for the degree sign, while the script's
        // output is compared as UTF-8, where the sign is the two bytes C2 B0. The text is
        // converted before it is written, and binary mode keeps its line ends as they are.
        std::ofstream(path, std::ios::binary) << kalvix::afx::Cp1252ToUtf8(table);
        // The script gets the file and the list separator as arguments. Error output is sent into
        // the same pipe, so if Python fails its message ends up in names and is shown by the
        // failed check.
        const std::string command = std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR
                                    "/kalvix/reports/tests/read_export_by_name.py '" + path + "' ';' 99 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string names;
        // The character is held in an int because EOF lies outside the range of a byte; a char
        // could confuse it with 0xFF.
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            names.push_back(static_cast<char>(c));
        // pclose waits for the script and returns its wait status; 0 means that it ended normally
        // with exit code 0.
        const int status = pclose(pipe);
        EXPECT_EQ(status, 0) << names;
        EXPECT_EQ(names, "Column 1\nProbe\n#1 (\xC2\xB0" "C)\n");
    }
    // The option works on the export alone. The cell still holds "12,5" and the formatter is still
    // German; the point and the comma between the cells are put in for this one text.
    options.SetUseUSLocaleForExport(1);
    text = Export(options, formatter);
    EXPECT_NE(text.find("Probe,12.5\r\n"), std::string::npos) << text;
    EXPECT_EQ(formatter.GetDecimalSeparator(), ',') << "the formatter has its separator back";
}

TEST_F(AnalysisResultsExportTest, RangeBarEndsGiveTheFiguresThePrintGives)
{
    // A range bar's ends, as a result grid makes them from readings held in
    // °C, come out as the print formats the same readings: a reading whose
    // °F lies a hair above a half rounds up in both, and the user's decimals
    // hold in both.
    struct Case
    {
        // 1 is Fahrenheit and 0 is Celsius, as the conversion in shown has it; the readings
        // themselves are in Celsius for both.
        int unit;
        int decimals;
        double low, high;   // °C
    };
    // The values sit on or near rounding limits. 298.25000000000006 with one decimal has to become
    // 298.3, where a plain 298.25 might give 298.2; 20.125 with two decimals and 99.5 with none
    // are exact halves.
    const Case cases[] = {
        {1, 1, 147.91666666666669, 157.19444444444446},   // 298.25000000000006 °F, 314.95 °F
        {1, 2, 147.91666666666669, 100.0},
        {0, 2, 12.3456, 20.125},
        {0, 0, 99.5, 150.49},
    };
    CGlobalOptions options;
    for (const Case& c : cases) {
        CUnitsFormatter formatter;
        formatter.SetTemperatureUnit(c.unit);
        formatter.SetTemperatureDecimals(c.decimals);
        // The same reading takes two ways: converted here and put into the grid as a number in the
        // shown unit, and given in Celsius to the formatter below. The test asks that both end in
        // the same figure.
        const auto shown = [&](double celsius) { return c.unit == 1 ? celsius * 9.0 / 5.0 + 32.0 : celsius; };
        grid->SetRowCount(2);
        grid->SetColCount(2);
        grid->SetValueRange(CGXRange(1, 1), "#1");
        grid->SetValueRange(CGXRange(2, 1), "#2");
        // The low end is given the row count 1 and the high end 2, counted from the bar's own row,
        // so they belong to rows 1 and 2, beside the labels "#1" and "#2". Each case writes all
        // four cells' figures anew.
        grid->MakeCellARange(1, 2, 1, shown(c.low), 2, shown(c.high), static_cast<WORD>(c.decimals));
        const std::string text = Export(options, formatter);
        const std::string separator(1, formatter.GetListSeparator());
        // The expected figures come from the formatter, not from literals, so this test holds the
        // export to the print's rounding, whatever that is.
        const std::string low = formatter.FormatTemperature(c.low), high = formatter.FormatTemperature(c.high);
        // Labels that begin with '#' are exported in quotes, hence the quote after "#1". The
        // separator before the figure and the line end after it make the match exact: a figure
        // with one more decimal would not be found.
        EXPECT_NE(text.find("#1\"" + separator + low + "\r\n"), std::string::npos)
            << "low " << low << ", unit " << c.unit << ", decimals " << c.decimals << ":\n" << text;
        EXPECT_NE(text.find("#2\"" + separator + high + "\r\n"), std::string::npos)
            << "high " << high << ", unit " << c.unit << ", decimals " << c.decimals << ":\n" << text;
    }
}

TEST_F(AnalysisResultsExportTest, ResultsExportDialogDefaults)
{
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter formatter;
    // With remembering off, the dialog has to open with its defaults: raw measurements, CSV and
    // the clipboard as the target. Several tests below rely on these without setting them.
    options.SetDataExportRememberSettings(0);
    CResultsExportDlg dialog(SResultsExportContext{}, &options, &debug, &formatter);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_RAW)->isChecked());
    EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->isChecked());
    EXPECT_FALSE(dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->isChecked());
    dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_GRAPH)->setChecked(true);
    EXPECT_FALSE(dialog.GetDlgItem(CResultsExportDlg::IDC_CSV)->isEnabled()) << "a picture has no format";
    EXPECT_FALSE(dialog.GetDlgItem(CResultsExportDlg::IDC_TO_FILE)->isEnabled());

    options.SetDataExportRememberSettings(1);
    // A stored type is taken up only if the run can provide it. The context here is empty, so the
    // dialog has to fall back although remembering is on.
    options.SetDataExportType(3);
    CResultsExportDlg remembered(SResultsExportContext{}, &options, &debug, &formatter);
    ASSERT_TRUE(remembered.OnInitDialog());
    EXPECT_TRUE(remembered.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_RAW)->isChecked())
        << "no prediction: raw measurements instead of the convection coefficients";
}

// A run with a recipe and two results sets: maximum/minimum and a bake chart.
std::unique_ptr<CVekfile> RunWithSets()
{
    auto run = std::make_unique<CVekfile>(0);
    // The process file and the recipe are made with new and handed on; this function does not
    // delete them.
    auto* process = new CProcessFile;
    process->SetRecipe(new COvenRecipe, 0);
    run->SetProcessFile(process);
    // The analyses and the sets are locals which end with this function, so the returned run must
    // not depend on their addresses.
    CMaximumMinimumAnalysis maximum;
    // The analysis and its set have different names on purpose: the chooser test can then tell
    // that "Oven peaks", the analysis's name, is the one listed.
    maximum.SetName("Oven peaks");
    CResultsSet first;
    first.SetName("Maximum and minimum");
    first.AddAnalysis(&maximum);
    run->AddResultsSet(first);
    // This set is here to be passed over: the chooser must list one entry although the run has two
    // sets.
    CBakeChartAnalysis bake;
    CResultsSet second;
    second.SetName("Bake chart");
    second.AddAnalysis(&bake);
    run->AddResultsSet(second);
    return run;
}

TEST_F(AnalysisResultsExportTest, ResultsExportDialogRoutesByPageAndChosenSets)
{
    CScopedStringTable more({{33972, "Schedule %d"}, {33649, "Period (%1)"}, {24149, "Difference (%s)"}});
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter formatter;
    options.SetDataExportRememberSettings(0);
    std::unique_ptr<CVekfile> run = RunWithSets();
    grid->SetValueRange(CGXRange(1, 1), "41.5");

    // The page kind is captured by reference, so changing this variable sends the next export
    // another way without a new context.
    int page = kResultsPageValueData;
    int graphCopies = 0;
    SResultsExportContext context;
    context.run = run.get();
    context.currentPageKind = [&page] { return page; };
    // The index counts from 0 and the title from 1: index 1 is written as "Schedule 2".
    context.calculationIndex = [] { return 1; };
    context.copyGraph = [&graphCopies] { ++graphCopies; };
    context.grids.currentResultsGrid = [this](CString& title) {
        title = "Current";
        return grid.get();
    };
    CString askedTitle;
    // Every set gets the same grid, so the title alone shows which set the export asked for. The
    // assignment stores it twice: in title for the export and in askedTitle for the check at the
    // end.
    context.grids.findResultsSetGrid = [this, &askedTitle](int, int, int type, CString& title) -> CGXGrid* {
        askedTitle = title = type == CMaximumMinimumAnalysis::kType ? "Maximum" : "Other";
        return grid.get();
    };
    // Drives a dialog from start to OK without showing it and returns the text copied. Each call
    // has a new dialog and a new clipboard, so an empty result means that this export copied no
    // text.
    auto exportWith = [&](auto choose) {
        CTextClipboard clipboard;
        CResultsExportDlg dialog(context, &options, &debug, &formatter);
        EXPECT_TRUE(dialog.OnInitDialog());
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_ANALYSIS_RESULTS)->setChecked(true);
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_TEXT)->setChecked(true);
        // The caller's choices come after the two presets, so they can override them, as the graph
        // export does with the first radio button.
        choose(dialog);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        return clipboard.text;
    };
    auto nothing = [](CResultsExportDlg&) {};

    EXPECT_EQ(exportWith(nothing).rfind("# Schedule 2", 0), 0u) << "the value page: its data, the chosen schedule";
    page = kResultsPageDifferenceData;
    EXPECT_NE(exportWith(nothing).find("Difference ("), std::string::npos) << "the temperature difference page";
    page = kResultsPageOther;
    EXPECT_EQ(exportWith(nothing).rfind("# Current", 0), 0u) << "any other page: its result grid";

    // The chooser offers the maximum/minimum set only, named by its analysis;
    // the tick is stored and every chosen set is exported.
    int offered = -1;
    // Stands in for the modal loop of the chooser that OnSelectAnalyses opens. No real loop runs,
    // so the handler itself has to initialise the dialog, tick the entry and press OK. If another
    // kind of dialog were opened, the cast to a reference would throw.
    kalvix::ui::CScopedModalLoopHandler loop([&offered](QDialog& shown) {
        auto& chooser = dynamic_cast<CSelectMultipleAnalysesDlg&>(shown);
        chooser.OnInitDialog();
        offered = chooser.GetList()->count();
        EXPECT_EQ(chooser.GetList()->item(0)->text().toStdString(), "Oven peaks");
        chooser.GetList()->item(0)->setCheckState(Qt::Checked);
        chooser.OnOK();
        return IDOK;
    });
    const int maximum = CMaximumMinimumAnalysis::kType;
    // The option is cleared first, so that finding it on afterwards proves that the tick in the
    // chooser stored it.
    SetResultsSetOptionOn(&options.GetResultsExportOptions(), 0, 0, maximum, 0);
    const std::string chosen = exportWith([](CResultsExportDlg& dialog) {
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_CHOSEN_SETS)->setChecked(true);
        dialog.OnSelectAnalyses();
    });
    EXPECT_EQ(offered, 1) << "a bake chart set is never offered";
    EXPECT_TRUE(IsResultsSetOptionOn(&options.GetResultsExportOptions(), 0, 0, maximum));
    EXPECT_EQ(chosen.rfind("# Maximum", 0), 0u) << chosen;
    EXPECT_EQ(askedTitle, "Maximum");

    // The graph goes to the clipboard as a picture; the text is untouched.
    const std::string graph = exportWith([](CResultsExportDlg& dialog) {
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_GRAPH)->setChecked(true);
    });
    // The counter runs over the whole test: 1 means that the graph export copied once and that
    // none of the text exports before it did.
    EXPECT_EQ(graphCopies, 1);
    EXPECT_TRUE(graph.empty());
}

TEST_F(AnalysisResultsExportTest, RawMeasurementsAtHalfSecondsUseMinutesAndSecondsForTheExportOnly)
{
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter formatter;
    // A time format other than the one the export needs, so that the check at the end can tell a
    // restored setting from one left changed.
    formatter.SetTimeUnit(3);
    options.SetDataExportRememberSettings(0);
    CVekfile run(0);
    auto* probe = new CProbeResult(1);
    const std::vector<double> values{20.0, 20.5, 21.0};
    // Three readings 500 ms apart. Whole seconds could not express this interval; in the header it
    // is written with hundredths, as 00:00.50.
    probe->SetData(values.data(), 3, CMilliseconds(500), 0);
    run.AddProbeResult(probe);
    SResultsExportContext context;
    context.run = &run;
    CTextClipboard clipboard;
    CResultsExportDlg dialog(context, &options, &debug, &formatter);
    ASSERT_TRUE(dialog.OnInitDialog());
    // The interval checked below stands in the header, which is not ticked by default. The rest is
    // left at the defaults: raw data as CSV to the clipboard.
    dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(true);
    dialog.OnOK();
    EXPECT_NE(clipboard.text.find("#interval,00:00.50"), std::string::npos) << clipboard.text;
    EXPECT_EQ(formatter.GetTimeUnit(), 3) << "the user's time format is back";
}

// The file typed for an export is the next export's proposal, also when the
// other settings are not remembered (they go back to their defaults).
TEST_F(AnalysisResultsExportTest, ATypedExportFileIsProposedAgainWithoutRememberingTheRest)
{
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter formatter;
    options.SetDataExportRememberSettings(0);
    CVekfile run(0);
    auto* probe = new CProbeResult(1);
    const std::vector<double> values{20.0, 20.5, 21.0};
    probe->SetData(values.data(), 3, CMilliseconds(1000), 0);
    run.AddProbeResult(probe);
    SResultsExportContext context;
    context.run = &run;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("typed_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The name has a space and no extension. The export adds ".txt" for the text format, but the
    // next proposal has to be the name as typed, without it.
    const std::string typed = (folder / "retort check").string();
    {
        // The first dialog ends with this block, so the second can know the name through the
        // options alone, the one thing both share that was written in between.
        CResultsExportDlg dialog(context, &options, &debug, &formatter);
        ASSERT_TRUE(dialog.OnInitDialog());
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_TEXT)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
        dialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(typed));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
    }
    EXPECT_TRUE(std::filesystem::exists(typed + ".txt"));
    CResultsExportDlg again(context, &options, &debug, &formatter);
    ASSERT_TRUE(again.OnInitDialog());
    EXPECT_EQ(again.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->text().toStdString(), typed);
    EXPECT_TRUE(again.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->isChecked()) << "the format is not kept";
    EXPECT_FALSE(again.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_REMEMBER)->isChecked());
    std::filesystem::remove_all(folder);
}

// A run not saved yet (a survey just downloaded) has no folder or name of
// its own: the box that takes them is unavailable and the typed file is
// written, where the export stopped on "The folder  does not exist"; once
// the run has its file, the box stands for it again.
TEST_F(AnalysisResultsExportTest, ARunNotSavedYetExportsToTheTypedFile)
{
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter formatter;
    // Remembering is on, so the dialog opens with the stored settings below: export to a file,
    // with the run's folder and name.
    options.SetDataExportRememberSettings(1);
    options.SetDataExportType(1);
    options.SetDataExportToFile(1);
    options.SetDataExportFormat(1);
    options.SetDataExportUseVekfileFolderAndFilename(1);
    CVekfile run(0);
    auto* probe = new CProbeResult(1);
    const std::vector<double> values{20.0, 20.5, 21.0};
    probe->SetData(values.data(), 3, CMilliseconds(1000), 0);
    run.AddProbeResult(probe);
    // A downloaded run's proposed name, no folder yet.
    run.SetFilename(CString("Survey.vek"));
    SResultsExportContext context;
    context.run = &run;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("unsaved_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string typed = (folder / "survey").string();
    {
        CResultsExportDlg dialog(context, &options, &debug, &formatter);
        ASSERT_TRUE(dialog.OnInitDialog());
        // The box keeps its tick while it is unavailable, so the user's setting is not lost; the
        // file name field has to be open all the same, although a ticked box otherwise closes it.
        EXPECT_TRUE(dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->isChecked());
        EXPECT_FALSE(dialog.GetDlgItem(CResultsExportDlg::IDC_RUN_FOLDER)->isEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(CResultsExportDlg::IDC_FILE_NAME)->isEnabled());
        dialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(typed));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        // The streamed part is evaluated only when the check fails, that is, when there is a
        // message, so front() is never called on an empty vector.
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    EXPECT_TRUE(std::filesystem::exists(typed + ".csv"));
    // From here on the run has a folder and a name. The export takes the path and changes the
    // extension: "Saved survey.vek" gives "Saved survey.csv" in the same folder.
    run.SetFilename(CString((folder / "Saved survey.vek").string().c_str()));
    {
        CResultsExportDlg dialog(context, &options, &debug, &formatter);
        ASSERT_TRUE(dialog.OnInitDialog());
        EXPECT_TRUE(dialog.GetDlgItem(CResultsExportDlg::IDC_RUN_FOLDER)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CResultsExportDlg::IDC_FILE_NAME)->isEnabled());
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "Saved survey.csv"));
    std::filesystem::remove_all(folder);
}

TEST_F(AnalysisResultsExportTest, ComsolLayoutSwitchesToCelsiusAndDecimalMinutesForTheExportOnly)
{
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CUnitsFormatter formatter;
    // Both units differ from what the Comsol layout writes, so the export has to change them for
    // its own use and then put them back.
    formatter.SetTimeUnit(3);
    formatter.SetTemperatureUnit(1);
    options.SetDataExportRememberSettings(0);
    options.SetComsolExport(1);
    CVekfile run(0);
    auto* probe = new CProbeResult(1);
    const std::vector<double> values{25.0, 26.0, 27.0};
    probe->SetData(values.data(), 3, CMilliseconds(500), 0);
    run.AddProbeResult(probe);
    SResultsExportContext context;
    context.run = &run;
    CTextClipboard clipboard;
    CResultsExportDlg dialog(context, &options, &debug, &formatter);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(true);
    dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
    // The typed path is to be used, not the run's folder and name; this run has neither.
    dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
    dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_COMSOL)->setChecked(true);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kalvix-comsol-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    dialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString((folder / "run").string()));
    dialog.OnOK();
    // The folder was made for this test and the export writes one file into it, so whichever entry
    // is found is the export, and the test need not know its extension.
    std::filesystem::path written;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        written = entry.path();
    std::ifstream in(written);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration. The whole file is in memory before the folder is removed.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    // The reading count, then 25 °C as value x 10 + 2000 in Celsius
    // although the user shows Fahrenheit.
    EXPECT_EQ(text.rfind(" NumReading=3", 0), 0u) << text;
    // 25 x 10 + 2000 = 2250. Had the Fahrenheit setting been used, 25 °C would be 77 and the value
    // 2770.
    EXPECT_NE(text.find(" 2250.0"), std::string::npos) << text;
    EXPECT_EQ(formatter.GetTimeUnit(), 3);
    EXPECT_EQ(formatter.GetTemperatureUnit(), 1);
    EXPECT_EQ(formatter.GetDecimalMinutesDigits(), 2) << "the user's decimals of the minute are back";
}

TEST_F(AnalysisResultsExportTest, TrendResultsAndTheItemKinds)
{
    CGlobalOptions options;
    CUnitsFormatter formatter;
    grid->SetValueRange(CGXRange(1, 1), "Cpk");
    grid->SetValueRange(CGXRange(1, 2), "1.33");
    SResultsGridSource source;
    source.currentResultsGrid = [this](CString& title) {
        title = "Trend: peak";
        return grid.get();
    };
    CTextClipboard clipboard;
    CAnalysisResultsExport exporter(nullptr, &formatter, 0, &options, source);
    // Without a trend analysis nothing may be exported, even though the grid source could deliver
    // a grid.
    EXPECT_EQ(exporter.ExportTrendResults(nullptr), 0) << "no trend analysis";
    CTrendAnalysis trend;
    ASSERT_EQ(exporter.ExportTrendResults(&trend), 1);
    ASSERT_TRUE(exporter.Finish());
    // The separator is asked of the formatter because this test sets no locale of its own. The
    // space in front of it in the expected text is the grid's empty row header.
    const char s = formatter.GetListSeparator();
    EXPECT_EQ(clipboard.text, std::string("# Trend: peak") + "\r\n\r\n\r\n" + " " + s + "Cpk" + s + "1.33" +
                                  "\r\n");

    // Every kind but the peak difference writes its grid as ExportGrid does;
    // without a run none writes anything.
    CVekfile run;
    // The list is filled by a function called on the spot, because a braced list would have to
    // copy its elements and a unique_ptr cannot be copied.
    const std::vector<std::unique_ptr<CAnalysisResultsExportItem>> items = [this] {
        std::vector<std::unique_ptr<CAnalysisResultsExportItem>> list;
        list.push_back(std::make_unique<CAnalysisResultsExportAlarmsPage>(nullptr, grid.get(), 0, 0, false));
        // The 7 is a marker: it is read back at the end of the test through GetKindValue, from
        // index 1 of the list, so this item has to stay second.
        list.push_back(std::make_unique<CAnalysisResultsExportMaximumMinimum>(nullptr, grid.get(), 7, 0, false));
        list.push_back(std::make_unique<CAnalysisResultsExportReflowResultsSet>(nullptr, grid.get(), 0, 0, false));
        list.push_back(std::make_unique<CAnalysisResultsExportRiseFall>(nullptr, grid.get(), 0, 0, false));
        list.push_back(std::make_unique<CAnalysisResultsExportSlope>(nullptr, grid.get(), 0, 0, false));
        list.push_back(std::make_unique<CAnalysisResultsExportTimeAt>(nullptr, grid.get(), 0, 0, false));
        return list;
    }();
    for (const auto& item : items) {
        item->SetOptions(&options);
        item->SetFormatter(&formatter);
        // The order matters: the first export runs with options and formatter but no run and must
        // write nothing; the same item then succeeds once it has its run.
        EXPECT_EQ(item->Export(), 0);
        item->SetRun(&run);
        EXPECT_EQ(item->Export(), 1);
        EXPECT_EQ(item->GetSortOrder(), 1) << "no analysis: sorted by the default";
    }
    EXPECT_EQ(dynamic_cast<CAnalysisResultsExportMaximumMinimum&>(*items[1]).GetKindValue(), 7);
}

TEST_F(AnalysisResultsExportTest, DataImportDialogTextFirstThenInfrared)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("not a profile.txt");
    std::ofstream(path) << "plain text\n";
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CDataImportDlg dialog(&formatter, &options);
    // With this option off, the text import's refusal is final. The dialog already exists at this
    // point, and the test switches the option twice, so it must be read at each check, not kept
    // from construction.
    options.SetFerrowImport(0);
    EXPECT_FALSE(dialog.CheckImportFile(CString(path.c_str()))) << "the file dialog stays open";
    ASSERT_EQ(messages.size(), 1u);
    // The message is string 2561 with its %1 replaced by the reason, string 2548.
    EXPECT_EQ(messages[0], "Not imported. no header");
    dialog.SetPath(CString(path.c_str()));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0) << "no run, the dialog stays";
    options.SetFerrowImport(1);
    // The same file now passes the check, because the second import may still take it. That it
    // cannot be read comes out at OK, with the last message.
    EXPECT_TRUE(dialog.CheckImportFile(CString(path.c_str())));
    dialog.OnOK();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2], "Ferrow Import failed.");
    EXPECT_EQ(dialog.GetEndCode(), 0);

    const std::string infrared = std::string(KALVIX_SOURCE_DIR) + "/kalvix/reports/tests/data/infrared_export.txt";
    CLocaleSettings locale;
    locale.shortDatePicture = "dd/MM/yyyy";
    CUnitsFormatter dates(locale);
    CDataImportDlg second(&dates, &options);
    // The controls have to exist before the path is set and the static and its tooltip are looked
    // up.
    second.EnsureInitialised();
    second.SetPath(CString(infrared.c_str()));
    // The path static may show the path cut short; the dialog's tooltip has it whole.
    QWidget* pathStatic = second.GetDlgItem(CDataImportDlg::IDC_PATH);
    ASSERT_NE(second.GetToolTip(), nullptr);
    EXPECT_EQ(std::string(second.GetToolTip()->GetToolText(pathStatic)), infrared);
    EXPECT_TRUE(pathStatic->toolTip().isEmpty()) << "one tooltip, the dialog's";
    second.OnOK();
    EXPECT_EQ(second.GetEndCode(), IDOK) << "the infrared import after the text import";
    // The run is handed over as a unique_ptr, so it belongs to the caller from here on.
    std::unique_ptr<CVekfile> run = second.TakeResultRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetProbeCount(true), 2);
}

// The import dialog's path field: a path typed and Return imports it, Browse
// fills the field with the chosen file, a typed path of no file is refused
// with a message naming it (the dialog stays); a table whose rows carry
// sample numbers imports once its interval is typed, not before.
TEST_F(AnalysisResultsExportTest, DataImportDialogTakesATypedOrBrowsedPath)
{
    CScopedStringTable more({{1862, "The file %1 could not be found."}, {2561, "Not imported. %1"},
                             {2548, "no header"}, {2550, "no interval"}, {1505, "No."},
                             {33112, "Please enter a time between %1 and %2 %3."},
                             {46103, "The file's rows carry sample numbers, not times: enter the sample interval they "
                                     "were recorded at."}});
    model_a::ScratchDir dir;
    const std::string profile = dir.File("profile.txt");
    // The separators are given as character codes: 59 is ';' and 46 is '.'. The file has its own
    // interval and two rows of readings, so it imports with two samples and no typed interval.
    std::ofstream(profile) << "#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
                              "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n1;2\r\n3;4\r\n";
    const std::string numbered = dir.File("numbered.csv");
    // The first column counts the rows and holds no times, so the interval has to come from the
    // user. The other two columns become two probes with three samples each.
    std::ofstream(numbered) << "No.,#1,#2\r\n1,20.5,30.5\r\n2,21.5,31.5\r\n3,22.5,32.5\r\n";
    CGlobalOptions options;
    options.SetFerrowImport(0);
    CUnitsFormatter formatter;
    formatter.SetTimeUnit(2);   // minutes and seconds
    // In minutes and seconds this is 5 s, which is checked below as 5000 ms. The last case types
    // "5 s", which does not fit that format and is refused.
    const std::string fiveSeconds = "00:05";

    const struct
    {
        const char* name;
        std::string path;
        const char* interval;
        // IDOK when the import worked and the dialog has ended; 0 while it stays open after a
        // refusal.
        int endCode;
        const char* message;   // the start of the message shown, or none
        // Samples of the first probe after the import. The value 3 also marks the numbered table,
        // for which more is checked below.
        int samples;
    } cases[] = {
        {"typed", profile, "", IDOK, nullptr, 2},
        {"missing", dir.File("not there.txt"), "", 0, "The file ", 0},
        {"numbers without an interval", numbered, "", 0, "The file's rows carry sample numbers", 0},
        {"numbers every 5 s", numbered, fiveSeconds.c_str(), IDOK, nullptr, 3},
        {"numbers, no time typed", numbered, "5 s", 0, "Please enter a time between", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are cleared for each case because the checks below count them: none after a
        // success, exactly one after a refusal.
        messages.clear();
        CDataImportDlg dialog(&formatter, &options);
        dialog.EnsureInitialised();
        dialog.show();
        QApplication::processEvents();
        QLineEdit* field = dialog.GetPathEdit();
        ASSERT_NE(field, nullptr);
        // Qt reports no focus widget when no window of the application is active, which can happen
        // in a test run, so null is accepted too; any other widget than the path field is not.
        EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == field, true);
        field->setText(QString::fromStdString(c.path));
        dialog.GetIntervalEdit()->setText(c.interval);
        // The key is sent straight to the field and does not depend on the focus. Return there has
        // to do the work of the OK button.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        EXPECT_EQ(dialog.GetEndCode(), c.endCode);
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.empty()) << messages.front();
            std::unique_ptr<CVekfile> run = dialog.TakeResultRun();
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), c.samples);
            if (c.samples == 3) {
                EXPECT_EQ(run->GetProbeCount(), 2);
                // Indexes count from 0: probe 1 is the column "#2" and sample 2 the third row, so
                // the value is 32.5.
                EXPECT_DOUBLE_EQ(run->GetProbeResult(1)->GetValue(2), 32.5);
                EXPECT_EQ(run->GetProbeResult(0)->GetSegmentInterval(0).GetMilliseconds(), 5000);
            }
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
            if (c.path.find("not there") != std::string::npos) {
                EXPECT_NE(messages[0].find(c.path), std::string::npos) << "the message names the file";
            }
            // A refused import must leave no run behind to be taken.
            EXPECT_FALSE(dialog.TakeResultRun());
        }
        dialog.hide();
    }

    // Browse puts the chosen file into the field, and OK imports it.
    CDataImportDlg browsed(&formatter, &options);
    browsed.EnsureInitialised();
    {
        // Answers the file dialog with the profile, as if the user had picked it. It lives for the
        // Browse call only; OK below must manage with the path in the field.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&profile](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths.push_back(profile.c_str());
                return true;
            });
        browsed.OnBrowse();
    }
    EXPECT_EQ(browsed.GetPathEdit()->text().toStdString(), profile);
    browsed.OnOK();
    EXPECT_EQ(browsed.GetEndCode(), IDOK);
    EXPECT_NE(browsed.TakeResultRun(), nullptr);
}

// The format page's button asks the main window to print the format page:
// the job's kind as well as the program's (the document gives the program
// its kind back after the dialog).
TEST_F(AnalysisResultsExportTest, DataImportDialogPrintsTheFormatPageAsTheJobsKind)
{
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CPrintOptions& print = options.GetPrintOptions();
    // The kind starts at 0, so the 7 checked at the end can only have been set by the button.
    print.SetReportType(0);
    CDataImportDlg dialog(&formatter, &options);
    // Stays at -1 if the print command never arrives, which sets that case apart from a wrong
    // kind.
    int printedKind = -1;
    CCmdTarget printer;
    // The kind is read at the moment the command arrives, since that is when a print would use it;
    // its value after the dialog's call would not prove this.
    printer.OnCommand(ID_PRINT_FROM_TOOLBAR, [&printedKind, &print] { printedKind = print.JobReportType; });
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, &printer);
    dialog.OnPrintFormat();
    // The router is shared by the whole program and was given a pointer to a local object, so the
    // target is taken out before that object ends.
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, nullptr);
    EXPECT_EQ(printedKind, 7);
}

}  // namespace analysis_results_export_test
