// The open and save dialogs: the preview follows the selected file's kind,
// OK insists on the expected kind and asks the caller's callback, the
// time-out cancels, the summary grids show what the recipe holds, and the
// fixed-folder dialog keeps to its folder.
#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/dialogs/ui/file_prompt_variant.h"
#include "kalvix/dialogs/document_kinds.h"
#include "kalvix/dialogs/ui/fixed_file_dialog.h"
#include "kalvix/dialogs/ui/runfile/vekfile_extract_dlg.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "platform/ui/tests/wait_for_events.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/trend_analysis_preview.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/chart/graph.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_storage.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/model_a_fixture.h"
#include "grid/grid.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QToolTip>
#include <QHelpEvent>
#include <QComboBox>
#include <QListView>
#include "kalvix/model/legacy/v4_vek_index.h"
#include <QFileInfo>
#include <QHelpEvent>
#include <QToolTip>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace enhanced_file_dialog_test {

using kalvix::ui::CScopedFileChooserHandler;
using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::CScopedModalLoopHandler;
using kalvix::ui::SFileChooserRequest;
using kalvix::ui::SMessageBoxRequest;

// Members are built in the order they are declared and destroyed in reverse. The three preview
// windows and the formatter come before the dialog that is handed their addresses, so they outlive
// it; moving the dialog above them would leave it with dangling pointers while it is destroyed.
class FileDialogsTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so the service object can be pointed at the fixture's own
    // options and formatter. A test that changes either one changes what code asking the services
    // sees.
    void SetUp() override
    {
        kalvix::ui::test::App();
        app.options = &options;
        app.unitsFormatter = &formatter;
    }

    // Three probes with 50 samples each, stored under the root that the damaged-file test names as
    // the one it expects. The helpers check with EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns one; a failed save is reported and the path is
    // returned all the same.
    std::string RunFile(const char* name)
    {
        auto run = MakeSampleRun(3, 50, [](int p, int s) { return SampleOvenReading(p, s, 50); }, true);
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveStoredObject(run.get(), path.c_str(), ".vek", "Vekfiles\\Vekfile0"));
        return path;
    }
    // The type code is what the oven preview's axis test varies; the other tests take type 0.
    std::string OvenFile(const char* name, int type = 0)
    {
        COven oven;
        oven.SetOvenTypeCode(type);
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveOven(&oven, path.c_str()));
        return path;
    }
    // A recipe with zones of these first and second temperatures between
    // the entrance and the exit (no zones: none at all).
    std::string RecipeFile(const char* name, const std::vector<std::pair<double, double>>& zones)
    {
        CRecipe recipe;
        COvenSettings& settings = recipe.GetOvenSettings();
        // The end zones stand at 20 degrees and are added only around real zones. One given zone
        // therefore makes three settings in the file, two make four, and an empty list makes none.
        if (!zones.empty())
            settings.AddZone(CDegreesC(20.0, kUnitCelsius), CDegreesC(20.0, kUnitCelsius));
        for (const auto& [first, second] : zones)
            settings.AddZone(CDegreesC(first, kUnitCelsius), CDegreesC(second, kUnitCelsius));
        if (!zones.empty())
            settings.AddZone(CDegreesC(20.0, kUnitCelsius), CDegreesC(20.0, kUnitCelsius));
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveRecipe(&recipe, path.c_str()));
        return path;
    }

    // An oven tolerance band of 10 minutes from 25 to 245 degrees C.
    std::string ToleranceCurveFile(const char* name)
    {
        COvenToleranceCurve curve;
        curve.BuildBandFromTemplate(CMilliseconds(600000), CDegreesC(25.0, kUnitCelsius),
                                    CDegreesC(245.0, kUnitCelsius), CDegreesC(5.0, kUnitCelsius),
                                    CDegreesC(5.0, kUnitCelsius), CDegreesC(10.0, kUnitCelsius),
                                    CDegreesC(10.0, kUnitCelsius));
        const std::string path = dir.File(name);
        EXPECT_EQ(SaveToleranceCurve(&curve, path.c_str()), 1);
        return path;
    }

    // The program's open prompt in the scratch folder for a folder kind.
    int PromptInScratchFolder(int folderKind)
    {
        // The request holds a pointer to this string, so it has to live until the prompt returns.
        // Starting in the scratch folder keeps the prompt away from the folders of the user's
        // options.
        CString folder = dir.File("").c_str();
        SFilePromptRequest request;
        request.path = &folder;
        request.folderKind = folderKind;
        return PromptFileName(request);
    }

    // Replaces the fixture's dialog. The new one is built before the assignment deletes the old
    // one, so for a moment two dialogs know the same preview windows. The pointer returned is
    // valid until the next call or a reset; tests that loop call this again for each case and must
    // not keep an earlier pointer.
    CEnhancedFileDialog* Dialog(const char* expectedClass = "", const char* root = "", DWORD flags = 0,
                                const char* filter = "Files (*.*)|*.*||", int closeTimer = 0, long long ms = 0)
    {
        dialog = std::make_unique<CEnhancedFileDialog>(TRUE, "vek", "", flags, filter, nullptr, &formatter,
                                                       expectedClass, root, &runPreview, &ovenPreview,
                                                       &tolerancePreview, closeTimer, CMilliseconds(ms));
        // The dialog opens in the scratch folder, so names typed without a folder or with a
        // relative one are looked up there.
        dialog->SetInitialFolder(dir.File("").c_str());
        return dialog.get();
    }

    // The previews below are widgets: the application comes first, whichever
    // test of the program runs first.
    struct SApplicationFirst
    {
        SApplicationFirst() { kalvix::ui::test::App(); }
    } applicationFirst;
    model_a::ScratchDir dir;
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CGProbeResultPreview runPreview;
    CGOvenPreview ovenPreview;
    CGTolerancePreview tolerancePreview;
    std::unique_ptr<CEnhancedFileDialog> dialog;
    // The texts the tests compare with, by string number. A text with %1 has the file name put in:
    // 24399 with line.ovn gives "line.ovn is not expected.". A test that needs another text lays
    // its own scoped table over this one.
    CScopedStringTable texts{{{24399, "%1 is not expected."}, {24402, "Choose a process file."}, {24340, "No zones"},
                              {24338, "Highest"}, {24339, "Lowest"}, {24386, "(none)"},
                              {24337, "Line speed"}, {24341, "Process time"}, {24379, "No line speed"},
                              {24458, "Variable line speed"}, {24382, " (%s)"}, {24377, "%1"}, {24417, "bad name"},
                              {24422, "replace?"}, {761, ".vek"}, {2533, "enter a name"}, {1182, "cannot be used"},
                              {2532, "overwrite?"}, {149, "Untitled"},
                              {1062, "Run Files (*.vek)|*.vek|All Files (*.*)|*.*||"},
                              {1063, "Run Files (*.vek)|*.vek|All Files (*.*)|*.*||"}}};
};

// Switches between two kinds and counts loads. The windows compared are the fixture's members, so
// equal addresses prove that the dialog shows the window it was given and has not made another.
TEST_F(FileDialogsTest, ThePreviewFollowsTheKindAndEachWindowIsReused)
{
    const std::string run = RunFile("line.vek");
    const std::string oven = OvenFile("line.ovn");
    CEnhancedFileDialog* d = Dialog();
    d->PreviewFile(run.c_str());
    d->PreviewFile(run.c_str());
    // Asking for the same path twice in a row loads it once. This also means that a file rewritten
    // under the same name would not be read again by the same dialog.
    EXPECT_EQ(d->GetLoadCount(), 1);
    EXPECT_EQ(d->GetCurrentPreview(), &runPreview);
    EXPECT_FALSE(d->GetPreviewFrame()->isHidden());
    d->PreviewFile(oven.c_str());
    EXPECT_EQ(d->GetCurrentPreview(), &ovenPreview);
    EXPECT_TRUE(runPreview.isHidden());
    d->PreviewFile(run.c_str());
    d->PreviewFile(oven.c_str());
    EXPECT_EQ(d->GetCurrentPreview(), &ovenPreview);
    // Just the last path is remembered: run, oven, run and oven again make four loads, although
    // there are two files.
    EXPECT_EQ(d->GetLoadCount(), 4);
    // A file that is neither a document nor a picture hides the preview.
    std::ofstream(dir.File("notes.txt")) << "text";
    d->PreviewFile(dir.File("notes.txt").c_str());
    EXPECT_TRUE(d->GetPreviewFrame()->isHidden());
    // The frame stands beside the list at the size the preview needs.
    EXPECT_EQ(d->GetPreviewFrame()->width(), 206);
    EXPECT_EQ(d->GetPreviewFrame()->height(), 118);
}

// A run's preview is zoomed by dragging over it with the left button, and a
// double click shows the whole run again.
TEST_F(FileDialogsTest, TheRunPreviewZoomsWithTheLeftButton)
{
    const std::string run = RunFile("line.vek");
    CEnhancedFileDialog* d = Dialog();
    d->PreviewFile(run.c_str());
    ASSERT_EQ(d->GetCurrentPreview(), &runPreview);
    // The picture is asked for before the axis ends and the plot rectangle are read, so that the
    // numbers the drag is built on belong to a chart that has been drawn.
    runPreview.GetPicture();
    const double left = runPreview.GetAxisScalesMin(atBottom), right = runPreview.GetAxisScalesMax(atBottom);
    const CRect plot = runPreview.GetPlotRect();
    // The drag runs from a quarter to half of the plot's width, so both new ends of the time axis
    // lie strictly inside the old ones. The two pixels kept at top and bottom hold the points
    // inside the plot.
    const long x0 = plot.left + plot.Width() / 4, y0 = plot.top + 2, x1 = plot.left + plot.Width() / 2,
               y1 = plot.bottom - 2;
    runPreview.ChartMouseDown(1, 0, x0, y0);
    runPreview.ChartMouseMove(0, x1, y1);
    runPreview.ChartMouseUp(1, 0, x1, y1);
    EXPECT_GT(runPreview.GetAxisScalesMin(atBottom), left);
    EXPECT_LT(runPreview.GetAxisScalesMax(atBottom), right);
    // The double click has to bring back the exact ends read before the drag, not merely a wider
    // range.
    runPreview.PreviewDoubleClick(x0, y0);
    EXPECT_DOUBLE_EQ(runPreview.GetAxisScalesMin(atBottom), left);
    EXPECT_DOUBLE_EQ(runPreview.GetAxisScalesMax(atBottom), right);
}

TEST_F(FileDialogsTest, CorrectionsTrendsAndProductsHaveTheirPreviews)
{
    // A correction of one spool reads as labels and values; one of several
    // sets lists them, sized for six rows: a spool's name leads, a
    // thermocouple's under its own caption, and a correction made probe by
    // probe shows its probes first (even with a single set).
    auto correctionFile = [this](const char* name, int sets, int usagePerGroup, int variant) {
        CMeasurementCorrection correction;
        correction.m_nUsagePerGroup = usagePerGroup;
        correction.m_nVariant = variant;
        // Set i gets probes 2i+1 and 2i+2 and the name "Set i+1", so each row can be told from the
        // others: the third set has probes 5 and 6. The set points at 100 and 200 give the span
        // that the single-set view shows.
        for (int i = 0; i < sets; ++i) {
            CMeasurementCorrectionProbes set;
            set.AddProbe(static_cast<unsigned>(2 * i + 1));
            set.AddProbe(static_cast<unsigned>(2 * i + 2));
            set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 99.0, 99.5));
            set.AddSetPoint(CMeasurementCorrectionSetPoint(200.0, 198.0, 199.0));
            set.m_strGroupText = CString(("Set " + std::to_string(i + 1)).c_str());
            correction.AddCorrectionProbes(&set);
        }
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveMeasurementCorrection(&correction, path.c_str()));
        return path;
    };
    CEnhancedFileDialog* d = Dialog();
    d->PreviewFile(correctionFile("one.tcf", 1, 0, 0).c_str());
    EXPECT_EQ(d->GetPreviewedKind(), EDocumentKind::MeasurementCorrection);
    ASSERT_NE(d->GetGrid(), nullptr);
    EXPECT_EQ(d->GetCurrentPreview(), d->GetGrid());
    // One set with no usage per group is shown as three rows of label and value, the set's name in
    // the first and the span of its set points in the second.
    EXPECT_EQ(d->GetGrid()->GetRowCount(), 3u);
    EXPECT_EQ(d->GetGrid()->GetValueRowCol(1, 0), CString(LoadStringText(24470).c_str()));
    EXPECT_EQ(d->GetGrid()->GetValueRowCol(1, 1), CString("Set 1"));
    // The span of the calibration in the user's unit and decimals.
    const std::string unit = formatter.GetTemperatureUnitText();
    for (int decimals : {0, 2}) {
        formatter.SetTemperatureDecimals(decimals);
        // Each number of decimals has its own file name, because the dialog would not load the
        // path it shows already a second time and the old text would stay in the grid.
        d->PreviewFile(correctionFile(decimals == 0 ? "whole.tcf" : "hundredths.tcf", 1, 0, 0).c_str());
        EXPECT_EQ(std::string(d->GetGrid()->GetValueRowCol(2, 1).GetString()),
                  decimals == 0 ? "100-200" + unit : "100.00-200.00" + unit);
    }
    // Back to one decimal, so the list cases below do not run with the setting of the last pass.
    formatter.SetTemperatureDecimals(1);

    // One correction file and the grid it should give. The header fields are string numbers, and
    // probesFirst tells which of the two columns holds the probes; the other holds the set's name.
    struct SListCase
    {
        const char* name;
        int sets, usagePerGroup, variant;
        unsigned firstHeader, secondHeader;
        bool probesFirst;
    };
    // The number of sets and the two correction fields together choose the layout. Several sets
    // make a list, headed by the variant while the usage per group is 0. A usage of 1 puts the
    // probes first whatever the variant, and does so even for a single set, which would otherwise
    // be shown as labels and values.
    const SListCase lists[] = {
        {"spools.tcf", 10, 0, 0, 24450, 24451, false},
        {"thermocouples.tcf", 3, 0, 1, 24481, 24451, false},
        {"probe by probe.tcf", 4, 1, 0, 24479, 24480, true},
        {"one probe.tcf", 1, 1, 1, 24479, 24480, true},
    };
    for (const SListCase& c : lists) {
        SCOPED_TRACE(c.name);
        d->PreviewFile(correctionFile(c.name, c.sets, c.usagePerGroup, c.variant).c_str());
        CGXGrid* grid = d->GetGrid();
        EXPECT_EQ(grid->GetRowCount(), static_cast<ROWCOL>(c.sets));
        EXPECT_EQ(grid->GetColCount(), 2u);
        EXPECT_EQ(grid->GetValueRowCol(0, 1), CString(LoadStringText(c.firstHeader).c_str()));
        EXPECT_EQ(grid->GetValueRowCol(0, 2), CString(LoadStringText(c.secondHeader).c_str()));
        const ROWCOL last = static_cast<ROWCOL>(c.sets);
        CString probes;
        // The last row is checked, which fails if sets are lost or out of order: with ten sets it
        // must read "19-20" and "Set 10", with one set "1-2" and "Set 1".
        probes.Format("%d-%d", 2 * c.sets - 1, 2 * c.sets);
        CString name;
        name.Format("Set %d", c.sets);
        EXPECT_EQ(grid->GetValueRowCol(last, c.probesFirst ? 1 : 2), probes);
        EXPECT_EQ(grid->GetValueRowCol(last, c.probesFirst ? 2 : 1), name);
    }

    // Furnace classes are number cells of three decimals; in Fahrenheit the
    // tolerances are differences, scaled by 1.8 with no 32 added.
    CFurnaceClassSpecification classes;
    // Two classes with uneven limits, so that a swapped row or column is noticed. Row 2, column 3
    // is the upper limit of the second class: 2.5 in Celsius, 2.5 * 1.8 = 4.5 in Fahrenheit. Row
    // 1, column 2 is the lower limit of the first: -5 or -9. An added 32 would give 36.5 and 23.
    classes.AddClass(-5.0, 5.0);
    classes.AddClass(-10.0, 2.5);
    for (const auto& [unit, second] : {std::pair<int, const char*>{0, "2.500"}, {1, "4.500"}}) {
        SCOPED_TRACE(unit);
        const std::string classPath = dir.File(unit == 0 ? "celsius.fcs" : "fahrenheit.fcs");
        ASSERT_TRUE(SaveFurnaceClassSpecification(&classes, classPath.c_str()));
        // The unit changes after the file is saved, so the same numbers are stored in both passes
        // and the difference comes from the display. The two file names make sure the second pass
        // loads.
        formatter.SetTemperatureUnit(unit);
        d->PreviewFile(classPath.c_str());
        EXPECT_EQ(d->GetPreviewedKind(), EDocumentKind::FurnaceClasses);
        CGXGrid* grid = d->GetGrid();
        ASSERT_EQ(grid->GetRowCount(), 2u);
        EXPECT_TRUE(grid->IsNumberEdit(2, 2));
        EXPECT_TRUE(grid->IsNumberEdit(2, 3));
        EXPECT_EQ(grid->GetValueRowCol(2, 3), CString(second));
        EXPECT_EQ(grid->GetValueRowCol(1, 2), CString(unit == 0 ? "-5.000" : "-9.000"));
    }
    // The rest of the test runs in the unit it started with.
    formatter.SetTemperatureUnit(0);

    // A trend file shows its chart in a window the dialog makes itself.
    CSimpleTrendAnalysis trend;
    const std::string trendPath = dir.File("line.tra");
    ASSERT_TRUE(SaveTrendAnalysis(&trend, trendPath.c_str()));
    d->PreviewFile(trendPath.c_str());
    EXPECT_EQ(d->GetPreviewedKind(), EDocumentKind::TrendAnalysis);
    // The fixture has no trend window to compare with, so the type of the window is tested
    // instead.
    ASSERT_NE(dynamic_cast<CTrendAnalysisPreview*>(d->GetCurrentPreview()), nullptr);
    EXPECT_FALSE(d->GetPreviewFrame()->isHidden());

}

// A product shows in the application's window of its kind: a fitted board
// as a board, a product drawn in 3-D (not on a conveyor) as its probes in
// 3-D, any other as its probe map; a kind without a window falls to the
// next. Each kind's window is made once and reused, and lets go of its
// product before the product is deleted.
TEST_F(FileDialogsTest, ProductsShowInTheApplicationsWindowOfTheirKind)
{
    using EKind = CEnhancedFileDialog::EProductPreview;
    // One product file, the windows the application offers for it, and what has to be shown: the
    // kind of window and the number of probes handed to it.
    struct SProductCase
    {
        const char* name;
        bool board;
        int nodeModel;
        int type;
        int layered;
        int objectKind;
        std::vector<EKind> given;   // the kinds the application has windows for
        EKind shown;
        int probes;
    };
    const std::vector<EKind> all = {EKind::ProbeMap, EKind::Probes3D, EKind::Board};
    // The cases follow the order in which kinds are tried. A board with a node model asks for the
    // board window first, a layered product whose object kind is not 3 for the 3-D window, and the
    // probe map is left for the rest. Object kind 3 keeps even a layered product on the probe map.
    // Type 1 has to be shown with three probes although two map entries are saved.
    const std::vector<SProductCase> cases = {
        {"plain", false, 0, 0, 0, 3, all, EKind::ProbeMap, 2},
        {"carrier of three", false, 0, 1, 0, 3, all, EKind::ProbeMap, 3},
        {"rack on a conveyor", false, 0, 0, 1, 3, all, EKind::ProbeMap, 2},
        {"rack", false, 0, 0, 1, 0, all, EKind::Probes3D, 2},
        {"oven load", false, 0, 0, 1, 4, all, EKind::Probes3D, 2},
        {"rack without a 3-D window", false, 0, 0, 1, 0, {EKind::ProbeMap}, EKind::ProbeMap, 2},
        {"fitted board", true, 1, 0, 0, 3, all, EKind::Board, 2},
        {"fitted board without a board window", true, 1, 0, 1, 0, {EKind::ProbeMap, EKind::Probes3D},
         EKind::Probes3D, 2},
        {"board without a node model", true, 0, 0, 0, 3, all, EKind::ProbeMap, 2},
    };
    auto productFile = [this](const SProductCase& c) {
        CNodedPcb board;
        CProduct plain;
        // Both operands are objects and one class derives from the other, so this binds a
        // reference to the chosen one and copies nothing. A board is therefore saved as a board,
        // not cut down to its base class.
        CProduct& product = c.board ? board : plain;
        product.SetProductType(c.type);
        product.m_bLayered = c.layered;
        product.Set3DObjectKind(c.objectKind);
        for (int i = 0; i < 2; ++i) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(i + 1);
            product.AddProbeMapEntry(entry);
        }
        // Set on the board in every case; for a plain product the board is not what is saved, so
        // it has no effect there.
        board.SetNodeModelEnabled(c.nodeModel);
        const std::string path = dir.File((std::string(c.name) + ".prd").c_str());
        EXPECT_TRUE(SaveProduct(&product, path.c_str()));
        return path;
    };
    struct SMade
    {
        EKind kind;
        QWidget* window;
    };
    std::vector<SMade> made;
    std::vector<EKind> given;
    std::vector<int> probesShown;
    int released = 0;
    // The maker below is held in static state and captures this test's locals by reference. The
    // guard takes it away also when an ASSERT leaves the test early, and being declared after
    // those locals it runs before they are gone.
    struct SMakerReset
    {
        ~SMakerReset() { CEnhancedFileDialog::SetProductPreviewMaker(nullptr); }
    } makerReset;
    // Plays the application's part of the agreement with the dialog. A null product means that the
    // previous window must let go of what it shows. A null answer means there is no window for
    // this kind and sends the dialog on to the next one. Otherwise the previous window is used
    // again if there is one, and a new one is made as a child of the preview frame if not.
    CEnhancedFileDialog::SetProductPreviewMaker(
        [&](QWidget* frame, CProduct* product, int probes, EKind kind, QWidget* previous) -> QWidget* {
            if (product == nullptr) {
                ++released;
                return previous;
            }
            if (std::find(given.begin(), given.end(), kind) == given.end())
                return nullptr;
            if (kind == EKind::Board) {
                EXPECT_NE(dynamic_cast<CNodedPcb*>(product), nullptr);
            }
            // Recorded after the refusal above, so a kind that was turned down leaves no entry and
            // each preview should add exactly one.
            probesShown.push_back(probes);
            if (previous != nullptr)
                return previous;
            made.push_back({kind, new QWidget(frame)});
            return made.back().window;
        });
    CEnhancedFileDialog* d = Dialog();
    for (const SProductCase& c : cases) {
        SCOPED_TRACE(c.name);
        given = c.given;
        probesShown.clear();
        d->PreviewFile(productFile(c).c_str());
        // One entry proves that the dialog stopped at the first kind with a window; its value is
        // the probe count the dialog passed on.
        ASSERT_EQ(probesShown, std::vector<int>{c.probes});
        const auto window = std::find_if(made.begin(), made.end(), [&c](const SMade& m) { return m.kind == c.shown; });
        ASSERT_NE(window, made.end());
        EXPECT_EQ(d->GetCurrentPreview(), window->window);
        EXPECT_FALSE(d->GetPreviewFrame()->isHidden());
    }
    // One window per kind, whatever the number of products shown.
    EXPECT_EQ(made.size(), 3u);
    // Another load deletes the product: each window lets go of it first.
    const int releasedBefore = released;
    d->PreviewFile(RunFile("line.vek").c_str());
    EXPECT_EQ(released, releasedBefore + 3);

    // Without the application's windows a product hides the preview.
    CEnhancedFileDialog::SetProductPreviewMaker(nullptr);
    // The run was previewed in between, so this path counts as new and the product is loaded
    // again, now with no maker to give it a window.
    d->PreviewFile(productFile(cases.front()).c_str());
    EXPECT_TRUE(d->GetPreviewFrame()->isHidden());
}

// In the board type of a board dialog a product without a fitted run has
// nothing to show: the notice stands in the frame, in its own small font.
TEST_F(FileDialogsTest, InTheBoardTypeAProductWithoutAFittedRunShowsTheNotice)
{
    CProduct plain;
    const std::string path = dir.File("plain.prd");
    ASSERT_TRUE(SaveProduct(&plain, path.c_str()));
    // Built directly and not by the fixture's helper, because the board type depends on the
    // product extension and on a filter with two entries, which the helper does not pass.
    dialog = std::make_unique<CEnhancedFileDialog>(TRUE, "*.prd", "", 0,
                                                   "PCB Files (*.prd)|*.prd|Boards (*.prd)|*.prd||", nullptr,
                                                   &formatter, "", "", &runPreview, &ovenPreview, &tolerancePreview, 0,
                                                   CMilliseconds(0));
    dialog->SetInitialFolder(dir.File("").c_str());
    // The filter number counts from 1, so 2 is the second entry of the filter text.
    dialog->OnTypeChangeNotify(2);
    ASSERT_TRUE(dialog->IsBoardFilterSelected());
    dialog->PreviewFile(path.c_str());
    auto* notice = qobject_cast<QLabel*>(dialog->GetCurrentPreview());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->objectName(), QStringLiteral("noPreviewNotice"));
    EXPECT_FALSE(dialog->GetPreviewFrame()->isHidden());
    EXPECT_EQ(notice->font().pixelSize(), 10);
}

// A bake-chart parameter file shows its cure windows in a chart the dialog
// makes itself, once, inside the preview frame; the chart only shows.
TEST_F(FileDialogsTest, BakeChartFilesShowTheirCureWindowsInOneChart)
{
    auto bakeChartFile = [this](const char* name, int windows) {
        CBakeChartAnalysisParameters parameters;
        // Windows that the parameters may start with are removed, so the file holds exactly the
        // number asked for and the area counts below can be compared with it.
        parameters.RemoveAllCureWindows();
        for (int w = 0; w < windows; ++w) {
            CCureWindow window;
            // Each window starts 20 degrees above the one before, so no two are alike: the first
            // runs from 100 to 150, the second from 120 to 170, both over 600000 ms or ten
            // minutes.
            const double low = 100.0 + 20.0 * w;
            for (const auto& corner : {std::pair<std::int64_t, double>{0, low}, {600000, low}, {600000, low + 50.0}})
                window.AddPoint(CTimeMeasurementPair(CMilliseconds(corner.first), corner.second));
            parameters.AddCureWindow(window);
        }
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveBakeChartAnalysisParameters(&parameters, path.c_str()));
        return path;
    };
    const std::string one = bakeChartFile("one.bcp", 1);
    const std::string two = bakeChartFile("two.bcp", 2);
    const std::string oven = OvenFile("line.ovn");
    CEnhancedFileDialog* d = Dialog();
    d->SetBackgroundColour(0x102030);
    // The chart is made on the first bake-chart file, not with the dialog; the background colour
    // given before that has to reach it all the same.
    EXPECT_EQ(d->GetBakeChartGraph(), nullptr);
    d->PreviewFile(one.c_str());
    EXPECT_EQ(d->GetPreviewedKind(), EDocumentKind::BakeChartParameters);
    CBakeChartGraph* graph = d->GetBakeChartGraph();
    ASSERT_NE(graph, nullptr);
    CGraph* chart = graph->GetChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(d->GetCurrentPreview(), chart);
    EXPECT_EQ(chart->parentWidget(), d->GetPreviewFrame());
    EXPECT_EQ(chart->size(), d->GetPreviewFrame()->size());
    EXPECT_FALSE(d->GetPreviewFrame()->isHidden());
    EXPECT_EQ(graph->GetCureWindowAreaCount(), 1);
    EXPECT_EQ(chart->GetBackWallColor(), 0x102030u);
    // Looking only: no editing, zooming or scrolling.
    EXPECT_FALSE(graph->GetEditableAreas()->IsEditable());
    EXPECT_FALSE(chart->GetZoomEnabled());
    EXPECT_FALSE(chart->GetScrollEnabled());

    // Another kind hides the chart; the next bake chart comes back in the
    // same chart with its own windows.
    d->PreviewFile(oven.c_str());
    EXPECT_EQ(d->GetCurrentPreview(), &ovenPreview);
    EXPECT_TRUE(chart->isHidden());
    d->PreviewFile(two.c_str());
    // The same graph and chart are expected, while the area count changes from 1 to 2: the new
    // file's windows replace the old ones and are not added to them, which would give 3.
    EXPECT_EQ(d->GetBakeChartGraph(), graph);
    EXPECT_EQ(graph->GetChart(), chart);
    EXPECT_EQ(d->GetCurrentPreview(), chart);
    EXPECT_FALSE(chart->isHidden());
    EXPECT_TRUE(ovenPreview.isHidden());
    EXPECT_EQ(graph->GetCureWindowAreaCount(), 2);
    EXPECT_EQ(d->GetLoadCount(), 3);
    // The dialog goes with its chart and what it showed.
    dialog.reset();
}

// A name typed with its folder, whole or below the open folder, is taken
// from there, not from the open folder.
TEST_F(FileDialogsTest, ATypedNameWithItsFolderIsTakenFromThatFolder)
{
    const std::string elsewhere = dir.File("elsewhere");
    // The folder has to exist before the run is saved into it.
    std::filesystem::create_directories(elsewhere);
    const std::string run = RunFile("elsewhere/other.vek");
    const struct {
        std::string typed;
        bool whole;
    } cases[] = {{run, true}, {"elsewhere/other.vek", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CEnhancedFileDialog* d = Dialog();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(c.typed));
        // A return of 0 means the name is accepted and the dialog may close, as in MFC's own file
        // dialog.
        EXPECT_EQ(d->OnFileNameOK(), 0);
        ASSERT_EQ(d->GetSelectedFileCount(), 1);
        // Canonical paths are compared because the two typed forms may lead to different spellings
        // of one path, by separators, relative parts or links.
        EXPECT_EQ(QFileInfo(kalvix::ui::ToQString(d->GetPathName())).canonicalFilePath(),
                  QFileInfo(QString::fromStdString(run)).canonicalFilePath());
    }
}

TEST_F(FileDialogsTest, TheClearNameFlagEmptiesTheNameOnceAfterTheFirstFolderChange)
{
    CEnhancedFileDialog* d = Dialog();
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // The flag works once. It is set while the edit holds a suggested name; the first folder
    // change uses it up, and a name typed after that has to survive the next change.
    d->SetClearNameFlag(1);
    edit->setText("Line 3.vek");
    d->OnFolderChange();
    // Events are handled before the edit is read, so a clearing that is queued and not done at
    // once counts too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->text().isEmpty());
    edit->setText("typed.vek");
    d->OnFolderChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QString("typed.vek"));
}

// Two rounds through DoModal with a scripted chooser. In both, a refused file makes the dialog ask
// again instead of closing; the first round ends when the chooser has no more answers, the second
// when the callback agrees.
TEST_F(FileDialogsTest, OkInsistsOnTheExpectedKindAndAsksTheCallback)
{
    const std::string oven = OvenFile("line.ovn");
    const std::string run = RunFile("line.vek");
    std::vector<std::string> shown;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        shown.emplace_back(box.text);
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
        return IDOK;
    });
    std::vector<CString> answers{oven.c_str()};
    int asked = 0;
    CScopedFileChooserHandler chooser([&](const SFileChooserRequest&, std::vector<CString>& paths, int&) {
        // The counter is raised in the test, so the answer handed out is at asked - 1: the first
        // call gives answers[0]. When the list is used up the chooser reports cancel, which ends
        // the loop. The list is captured by reference, so the second round only has to refill it
        // and reset the counter.
        if (asked++ >= static_cast<int>(answers.size()))
            return false;
        paths.push_back(answers[static_cast<size_t>(asked - 1)]);
        return true;
    });
    CEnhancedFileDialog* d = Dialog("CProcessFile", "ProcessFile");
    EXPECT_EQ(d->DoModal(), IDCANCEL);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "line.ovn is not expected.\r\nChoose a process file.");

    // A callback that answers 0 keeps the dialog open without a message.
    shown.clear();
    asked = 0;
    // The same run twice: the callback refuses it the first time and takes it the second, so two
    // calls and an empty message list are expected.
    answers = {run.c_str(), run.c_str()};
    int calls = 0;
    d = Dialog();
    CEnhancedFileDialog::SetAcceptCallback([&](int, const CString& path) {
        EXPECT_EQ(path, CString(run.c_str()));
        return ++calls == 2 ? 1 : 0;
    });
    EXPECT_EQ(d->DoModal(), IDOK);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(d->GetSelectedFile(0), CString(run.c_str()));
    // An index past the selected files gives an empty path, not an error.
    EXPECT_TRUE(d->GetSelectedFile(1).IsEmpty());
}

// A run file cut short is told damaged; an empty file and one of random
// bytes are not of the kind expected.
TEST_F(FileDialogsTest, ARunFileThatDoesNotOpenIsToldDamaged)
{
    CScopedStringTable more{{{24399, "%1 is not expected."}, {47382, "%1 is damaged."},
                             {1062, "Run Files (*.vek)|*.vek|All Files (*.*)|*.*||"}}};
    const std::string run = RunFile("whole.vek");
    const std::string cut = dir.File("cut.vek");
    std::filesystem::copy_file(run, cut);
    // A third of the file is kept, so its beginning is still that of a run while its content is
    // incomplete. That is what separates it from the two files below, which do not begin like a
    // run at all.
    std::filesystem::resize_file(cut, std::filesystem::file_size(run) / 3);
    const std::string empty = dir.File("empty.vek");
    std::ofstream(empty).close();
    const std::string random = dir.File("random.vek");
    std::ofstream(random) << std::string(3000, '\x5a');
    std::vector<std::string> shown;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        shown.emplace_back(box.text);
        return IDOK;
    });
    for (const auto& [path, text] : {std::pair{cut, "cut.vek is damaged."}, std::pair{empty, "empty.vek is not expected."},
                                     std::pair{random, "random.vek is not expected."}}) {
        SCOPED_TRACE(path);
        shown.clear();
        int asked = 0;
        // The path is copied into the lambda under a new name, because C++17 does not let a lambda
        // capture a structured binding directly.
        CScopedFileChooserHandler chooser([&, file = path](const SFileChooserRequest&, std::vector<CString>& paths, int&) {
            // The file is offered once; the second question, which follows the refusal, is
            // answered with cancel.
            if (asked++ > 0)
                return false;
            paths.push_back(file.c_str());
            return true;
        });
        EXPECT_EQ(Dialog("CVekfile", "Vekfiles\\Vekfile0")->DoModal(), IDCANCEL);
        ASSERT_FALSE(shown.empty());
        // Searching backwards from position 0 tests whether the message starts with the text; a
        // sentence on what was expected may follow it.
        EXPECT_EQ(shown[0].rfind(text, 0), 0u) << shown[0];
    }
}

// The tick is delivered by hand inside the modal loop, so the test checks the whole way from timer
// to cancelled dialog without waiting the five seconds.
TEST_F(FileDialogsTest, TheTimeOutCancelsTheDialog)
{
    CEnhancedFileDialog* d = Dialog("", "", 0, "Files (*.*)|*.*||", 1, 5000);
    ASSERT_NE(d->GetCloseTimer(), nullptr);
    EXPECT_EQ(d->GetCloseTimer()->GetInterval(), 5000u);
    EXPECT_TRUE(d->GetCloseTimer()->IsRunning());
    CScopedModalLoopHandler loop([&](QDialog& shown) {
        // The timer's tick arrives while the dialog is up.
        d->GetCloseTimer()->OnTimer(1);
        // The dialog acts on the time-out here, and the result it leaves is what the loop returns,
        // so DoModal gives the dialog's own answer and not one made up by the test.
        d->OnCloseTimer();
        return shown.result();
    });
    EXPECT_EQ(d->DoModal(), IDCANCEL);
    EXPECT_TRUE(d->IsTimedOut());
    EXPECT_FALSE(d->GetCloseTimer()->IsRunning());
}

TEST_F(FileDialogsTest, TheRecipeGridShowsTheZoneTemperatures)
{
    struct Case
    {
        std::vector<std::pair<double, double>> zones;
        int firstTemperature;
        const char* highest;
        const char* lowest;
    };
    // With the flag at 0 only the second temperatures count, so a zone of 300 and 250 reads 250
    // for both rows. With 1 both count: 300 and 250, and with a second zone of 180 and 220 the
    // extremes are 300 and 180. The end zones at 20 degrees must stay out, or the lowest would be
    // 20 each time.
    for (const Case& c : std::vector<Case>{{{{300, 250}}, 0, "250", "250"},
                                           {{{300, 250}}, 1, "300", "250"},
                                           {{{300, 250}, {180, 220}}, 1, "300", "180"}}) {
        CEnhancedFileDialog* d = Dialog();
        d->SetFirstTemperatureFlag(c.firstTemperature);
        // The file is written again under one name in each pass. That works because each pass has
        // a new dialog, which has not loaded the path yet.
        d->PreviewFile(RecipeFile("r.rcx", c.zones).c_str());
        EXPECT_EQ(d->GetPreviewedKind(), EDocumentKind::Recipe);
        CGXGrid* grid = d->GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(d->GetCurrentPreview(), grid);
        EXPECT_EQ(grid->GetRowCount(), 5u);
        EXPECT_EQ(grid->GetValueRowCol(3, 0), CString("Highest"));
        // The first three characters are the whole degrees; decimals and unit after them depend on
        // the formatter and are not compared.
        EXPECT_EQ(grid->GetValueRowCol(3, 1).Left(3), CString(c.highest)) << c.firstTemperature;
        EXPECT_EQ(grid->GetValueRowCol(4, 1).Left(3), CString(c.lowest)) << c.firstTemperature;
        EXPECT_EQ(grid->GetValueRowCol(1, 1), CString("(none)"));
    }
    // Without zones: one grey row says so.
    CEnhancedFileDialog* d = Dialog();
    d->PreviewFile(RecipeFile("empty.rcx", {}).c_str());
    CGXGrid* grid = d->GetGrid();
    ASSERT_NE(grid, nullptr);
    // The two rows for the temperatures give way to a single one, so the grid has three rows and
    // not five.
    EXPECT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(grid->GetValueRowCol(3, 0), CString("No zones"));
}

// The charts of the preview carry the thin preview border, and the user can
// look into a run or a band: a left drag over the chart zooms in.
TEST_F(FileDialogsTest, PreviewChartsHaveTheirBorderAndZoomByDragging)
{
    const std::string run = RunFile("line.vek");
    const std::string band = ToleranceCurveFile("band.tol");
    const std::string oven = OvenFile("line.ovn");
    CSimpleTrendAnalysis trend;
    const std::string trendPath = dir.File("line.tra");
    ASSERT_TRUE(SaveTrendAnalysis(&trend, trendPath.c_str()));
    CEnhancedFileDialog* d = Dialog();
    // A drag across the middle half of the plot leaves a narrower time axis.
    const auto dragZooms = [](CGraphPreview& chart) {
        // The size that the preview frame has in the dialog, so the drag is tested at the scale
        // the user sees.
        chart.resize(206, 118);
        chart.GetPicture();
        const CRect plot = chart.GetPlotRect();
        const double before = chart.GetAxis(atBottom).GetMaximum() - chart.GetAxis(atBottom).GetMinimum();
        const long y1 = plot.top + plot.Height() / 4, y2 = plot.bottom - plot.Height() / 4;
        chart.ChartMouseDown(1, 0, plot.left + plot.Width() / 4, y1);
        chart.ChartMouseMove(0, plot.right - plot.Width() / 4, y2);
        chart.ChartMouseUp(1, 0, plot.right - plot.Width() / 4, y2);
        const double after = chart.GetAxis(atBottom).GetMaximum() - chart.GetAxis(atBottom).GetMinimum();
        return after < before * 0.9;
    };
    d->PreviewFile(run.c_str());
    ASSERT_EQ(d->GetCurrentPreview(), &runPreview);
    EXPECT_TRUE(dragZooms(runPreview));
    d->PreviewFile(band.c_str());
    ASSERT_EQ(d->GetCurrentPreview(), &tolerancePreview);
    EXPECT_TRUE(dragZooms(tolerancePreview));
    // The oven and trend charts are previewed for their border only; no drag is tried on them.
    d->PreviewFile(oven.c_str());
    ASSERT_EQ(d->GetCurrentPreview(), &ovenPreview);
    d->PreviewFile(trendPath.c_str());
    auto* trendPreview = dynamic_cast<CTrendAnalysisPreview*>(d->GetCurrentPreview());
    ASSERT_NE(trendPreview, nullptr);
    // The trend preview is a window around a chart, so its inner graph is taken, while the other
    // three are charts themselves.
    for (CGraph* chart : std::initializer_list<CGraph*>{&runPreview, &tolerancePreview, &ovenPreview,
                                                         trendPreview->GetGraph()}) {
        ASSERT_NE(chart, nullptr);
        EXPECT_TRUE(chart->GetDrawBorder());
        EXPECT_EQ(chart->GetBorderColor(), static_cast<COLORREF>(0x99A8AC));
    }
}

// Resting the mouse on a preview's value shows the value whole.
TEST_F(FileDialogsTest, APreviewValueShowsWholeInItsTooltip)
{
    CEnhancedFileDialog* d = Dialog();
    d->PreviewFile(RecipeFile("r.rcx", {{300, 250}}).c_str());
    CGXGrid* grid = d->GetGrid();
    ASSERT_NE(grid, nullptr);
    // The dialog is shown and its events handled first, so the grid has its final layout when the
    // cell rectangle is read.
    d->show();
    QApplication::processEvents();
    const CRect cell = grid->CalcRectFromRowCol(1, 1);
    // Three pixels inside the cell, so the point does not fall on a grid line. It is used as a
    // position in the viewport and mapped to the screen for the event.
    const QPoint at(cell.left + 3, cell.top + 3);
    QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    EXPECT_EQ(QToolTip::text().toStdString(), "(none)");
    // The tooltip belongs to the whole application, so it is taken down here and not left for the
    // next test.
    QToolTip::hideText();
    d->hide();
}

// An oven shown in the default preview is drawn along its length when
// its zones have lengths and along time when it is a timed oven.
TEST_F(FileDialogsTest, TheOvenPreviewDrawsTimedOvensAlongTime)
{
    CEnhancedFileDialog* d = Dialog();
    const struct
    {
        const char* name;
        int type;
        int lengthAxis;
    } cases[] = {{"timed.ovn", 1, 0}, {"conveyor.ovn", 0, 1}, {"indexed.ovn", 2, 0}, {"kiln.ovn", 4, 1}};
    // One dialog shows all four ovens in the same window, so the axis must be chosen anew for
    // each: types 1 and 2 want mode 0, types 0 and 4 mode 1. The order alternates kinds, which
    // would bring out a mode kept from the oven before.
    for (const auto& c : cases) {
        d->PreviewFile(OvenFile(c.name, c.type).c_str());
        EXPECT_EQ(d->GetPreviewedKind(), EDocumentKind::Oven) << c.name;
        EXPECT_EQ(d->GetCurrentPreview(), &ovenPreview) << c.name;
        EXPECT_EQ(ovenPreview.GetXAxisMode(), c.lengthAxis) << c.name;
    }
}

// The second row of a recipe tells how the product moves through: an
// indexed oven's recipe by its index time, a kiln car's by its push
// interval, a timed kind has no line speed, a variable speed says so.
TEST_F(FileDialogsTest, TheRecipeGridTellsHowTheProductMoves)
{
    struct Case
    {
        const char* name;
        int type;
        bool kiln;
        int speedMode;
        const char* label;
        std::string value;
    };
    const std::string minutes = " (" + formatter.GetTimeUnitName(true, 2, true) + ")";
    // The expected values come from the same formatter the dialog uses, so they hold for its units
    // and decimals. The index time of 90000 ms is a minute and a half; the kiln's push interval is
    // 50 with two decimals and the unit of minutes.
    const std::vector<Case> cases{
        {"indexed.rcx", 8, false, 0, "Process time", formatter.FormatTime(CMilliseconds(90000), true)},
        {"timed.rcx", 9, false, 0, "Line speed", "No line speed"},
        {"kiln.rcx", 10, true, 0, "Line speed", formatter.FormatValue(50.0, 2) + minutes},
        {"variable.rcx", 0, false, 1, "Line speed", "Variable line speed"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CRecipe> recipe;
        // A kiln recipe is held and saved through a pointer to the base class; its push interval
        // can be shown only if the file brings it back as a kiln recipe.
        if (c.kiln) {
            auto kiln = std::make_unique<CKilnRecipe>();
            kiln->SetRecipeType(c.type);
            kiln->SetCarLength(CMillimeters(1000.0, kLengthMillimeters));
            kiln->GetLineSpeed().Initialise(0, 1);
            kiln->SetPushInterval(0, 50.0, 1);
            recipe = std::move(kiln);
        } else {
            recipe = std::make_unique<CRecipe>();
            recipe->SetRecipeType(c.type);
            // Every recipe that is not a kiln's gets an index time, also those that must not show
            // it. The timed and variable cases thus prove that the recipe type and speed mode
            // choose the text, not the mere presence of an index time.
            recipe->SetIndexTime(CMilliseconds(90000));
            recipe->GetLineSpeed().Initialise(c.speedMode, 2);
        }
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(SaveRecipe(recipe.get(), path.c_str()));
        CEnhancedFileDialog* d = Dialog();
        d->PreviewFile(path.c_str());
        CGXGrid* grid = d->GetGrid();
        ASSERT_NE(grid, nullptr) << c.name;
        EXPECT_EQ(d->GetCurrentPreview(), grid) << c.name;
        EXPECT_EQ(grid->GetValueRowCol(2, 0), CString(c.label)) << c.name;
        EXPECT_EQ(grid->GetValueRowCol(2, 1), CString(c.value.c_str())) << c.name;
    }
}

TEST_F(FileDialogsTest, TheFixedFolderDialogListsItsFolderAndNamesWhatIsSaved)
{
    RunFile("Line 1.vek");
    RunFile("Line 2.vek");
    {
        // With a single pattern there is nothing to choose, so the filter box is hidden; the
        // dialog below has two and lists them by extension, without the star and dot.
        CFixedFileDialog one(TRUE, "", dir.File("").c_str(), "Run", 0, {"*.vek"}, FALSE, 0, CMilliseconds(0), nullptr);
        one.OnInitDialog();
        EXPECT_TRUE(one.GetFilterBox()->isHidden());
        EXPECT_EQ(one.GetFileList()->count(), 2);
    }
    CFixedFileDialog two(FALSE, "", dir.File("").c_str(), "Run", 0, {"*.vek", "*.pro"}, FALSE, 0, CMilliseconds(0),
                         nullptr);
    two.OnInitDialog();
    ASSERT_EQ(two.GetFilterBox()->count(), 2);
    EXPECT_EQ(two.GetFilterBox()->itemText(0), QStringLiteral("vek"));
    EXPECT_EQ(two.GetFilterBox()->itemText(1), QStringLiteral("pro"));

    std::vector<std::string> shown;
    // Every box is answered with No, so a name that leads to a question keeps the dialog open. An
    // end code of 0 means it has not closed.
    int answer = IDNO;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        shown.emplace_back(box.text);
        return answer;
    });
    // A dot makes the name unfit here, unlike in the extract dialog, where what follows the dot is
    // replaced.
    two.GetNameEdit()->setText(QStringLiteral("Run.1"));
    two.OnOK();
    EXPECT_EQ(two.GetEndCode(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "bad name");
    // A listed name asks first.
    shown.clear();
    two.GetNameEdit()->setText(QStringLiteral("Line 1"));
    two.OnOK();
    EXPECT_EQ(two.GetEndCode(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "replace?");
    two.GetNameEdit()->setText(QStringLiteral("Line 3"));
    two.OnOK();
    EXPECT_EQ(two.GetEndCode(), IDOK);
    EXPECT_EQ(two.GetPathName(), CString(dir.File("Line 3.vek").c_str()));
}

TEST_F(FileDialogsTest, CtrlClicksListTheNewestFirst)
{
    RunFile("a.vek");
    RunFile("b.vek");
    RunFile("c.vek");
    CFixedFileDialog d(TRUE, "", dir.File("").c_str(), "Run", 0, {"*.vek"}, TRUE, 0, CMilliseconds(0), nullptr);
    d.OnInitDialog();
    CFileListBox* list = d.GetFileList();
    ASSERT_EQ(list->count(), 3);
    // Moving the current row stands for the click, and the handler is then called by hand; its
    // argument tells whether Ctrl was held.
    list->setCurrentRow(0);
    d.OnSelChangeFileList(false);
    list->setCurrentRow(2);
    d.OnSelChangeFileList(true);
    const QString first = list->item(0)->text();
    const QString last = list->item(2)->text();
    // Each name stands in its own quotes with nothing between them, the one clicked last in front.
    // Rows 0 and 2 give the name of row 2 and then that of row 0.
    EXPECT_EQ(d.GetNameEdit()->text(), QStringLiteral("\"%1\"\"%2\"").arg(last, first));
    // Accepting must split the quoted text back into two files.
    d.OnOK();
    EXPECT_EQ(d.GetFileCount(), 2);
    // A single click selects only its item again.
    list->setCurrentRow(1);
    d.OnSelChangeFileList(false);
    EXPECT_EQ(list->selectedItems().size(), 1);
}

TEST_F(FileDialogsTest, RunDialogsUseTheFixedFolderDialogOnlyForRunKinds)
{
    // The fixed run folder is set to the scratch folder, where the run below lies, so the
    // chooser's answer is inside it.
    options.SetFixVekfileDir(1);
    options.SetVekfileDir(dir.File("").c_str());
    const std::string run = RunFile("a.vek");
    std::vector<SFileChooserRequest> asked;
    CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
        asked.push_back(request);
        paths.push_back(run.c_str());
        return true;
    });
    std::vector<CString> names;
    ASSERT_EQ(PromptFileNames(&names, 1, 1, 0, 0, 0, nullptr, nullptr, nullptr, &options), 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], CString(run.c_str()));
    // The fixed-folder dialog offers the run pattern only.
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].filters.size(), 1u);
    // The second part of a filter entry is its pattern, the first the text shown for it.
    EXPECT_EQ(asked[0].filters[0].second, CString("*.vek"));
    // Kind 5 is no run kind: the preview dialog, with its own filters.
    asked.clear();
    ASSERT_EQ(PromptFileNames(&names, 1, 1, 0, 0, 5, nullptr, nullptr, nullptr, &options), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].flags & OFN_ALLOWMULTISELECT);
    // A fixed folder is not left: an answer elsewhere is asked again.
    asked.clear();
    int calls = 0;
    // Takes over from the chooser above while it is in scope. It offers a file outside the fixed
    // folder once and then cancels, so two calls show that the first answer was refused, and the
    // result of 0 that no name was taken.
    CScopedFileChooserHandler outside([&](const SFileChooserRequest&, std::vector<CString>& paths, int&) {
        if (++calls > 1)
            return false;
        paths.push_back("/tmp/elsewhere/a.vek");
        return true;
    });
    EXPECT_EQ(PromptFileNames(&names, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, &options), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(FileDialogsTest, TheExtractDialogChecksTheNameAndAddsTheRunExtension)
{
    options.SetVekfileDir(dir.File("runs").c_str());
    std::vector<std::string> shown;
    int answer = IDNO;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& box) {
        shown.emplace_back(box.text);
        return answer;
    });
    CVekfileExtractDlg d(nullptr, &options);
    d.OnInitDialog();
    // The folder is shown and used with a trailing separator.
    EXPECT_EQ(d.GetFolder(), CString(dir.File("runs/").c_str()));
    EXPECT_EQ(d.GetNameEdit()->text(), QStringLiteral("Untitled"));
    struct Case
    {
        const char* typed;
        const char* message;
    };
    // Blanks alone count as no name, and a colon cannot stand in a file name. Each gives one
    // message and leaves the dialog open for the next case, so one dialog serves them all.
    for (const Case& c : std::vector<Case>{{"   ", "enter a name"}, {"a:b", "cannot be used"}}) {
        shown.clear();
        d.GetNameEdit()->setText(QString::fromLatin1(c.typed));
        d.OnOK();
        EXPECT_EQ(d.GetEndCode(), 0) << c.typed;
        ASSERT_EQ(shown.size(), 1u) << c.typed;
        EXPECT_EQ(shown[0], c.message);
    }
    shown.clear();
    // What follows the dot is taken as an extension and replaced by the run's: a.b becomes a.vek.
    // No such file exists, so no question is asked.
    d.GetNameEdit()->setText(QStringLiteral("a.b"));
    d.OnOK();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(d.GetEndCode(), IDOK);
    EXPECT_EQ(d.GetFileName(), CString("a.vek"));
}

TEST_F(FileDialogsTest, TheExtractDialogAsksBeforeReplacingAFile)
{
    options.SetVekfileDir(dir.File("").c_str());
    RunFile("a.vek");
    int asked = 0;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest&) {
        ++asked;
        return IDNO;
    });
    CVekfileExtractDlg d(nullptr, &options);
    d.OnInitDialog();
    // Typed without an extension: the question can come only if the dialog adds .vek before it
    // looks for an existing file. The answer No keeps it open.
    d.GetNameEdit()->setText(QStringLiteral("a"));
    d.OnOK();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d.GetEndCode(), 0);
}

} // namespace enhanced_file_dialog_test

namespace enhanced_file_dialog_test {

TEST_F(FileDialogsTest, SelectingAFileInTheShownDialogPreviewsIt)
{
    const std::string run = RunFile("line.vek");
    // With the run-file index on, as the program starts by default.
    SetV4IndexEnabled(1);
    CEnhancedFileDialog* d = Dialog();
    // The dialog really is shown here, and the file is chosen through the list's selection, so the
    // whole way from the click to the preview is tested and PreviewFile is not called directly.
    CScopedModalLoopHandler loop([&](QDialog& shown) {
        shown.show();
        QApplication::processEvents();
        auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
        EXPECT_NE(view, nullptr);
        // The folder is listed by a thread of Qt's file model: on a busy
        // machine that takes a while.
        kalvix::ui::test::ProcessEventsUntil([&] { return !view || view->model()->rowCount(view->rootIndex()) > 0; });
        if (view && view->model()->rowCount(view->rootIndex()) > 0)
            view->selectionModel()->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()),
                                                    QItemSelectionModel::ClearAndSelect);
        // The preview may come some time after the selection, so events are handled until the
        // frame is seen; the checks after it then report a wait that ran out.
        kalvix::ui::test::ProcessEventsUntil([&] { return !d->GetPreviewFrame()->isHidden(); });
        EXPECT_FALSE(d->GetPreviewFrame()->isHidden());
        EXPECT_EQ(d->GetCurrentPreview(), &runPreview);
        const QRect frame = d->GetPreviewFrame()->geometry();
        EXPECT_GT(frame.width(), 100);
        EXPECT_TRUE(d->rect().contains(frame)) << frame.x() << "," << frame.y() << " in " << d->width();
        shown.reject();
        return QDialog::Rejected;
    });
    d->DoModal();
    // The index setting belongs to the whole program and not to the fixture, so it is switched off
    // again for the tests that follow.
    SetV4IndexEnabled(0);
}

// A tolerance curve's preview always draws its reference line, even in a
// window that was last set up to hide it.
TEST_F(FileDialogsTest, ToleranceCurvePreviewShowsItsReference)
{
    const std::string band = ToleranceCurveFile("band.tol");
    // The window starts with its reference line hidden, so the final check can pass only if
    // previewing the curve turns it on.
    tolerancePreview.SetInitialProfileVisible(0);
    CEnhancedFileDialog* d = Dialog();
    d->PreviewFile(band.c_str());
    ASSERT_EQ(d->GetCurrentPreview(), &tolerancePreview);
    EXPECT_EQ(tolerancePreview.GetInitialProfileVisible(), 1);
}

// The program's open dialog shows its previews in the user's graph
// background and tolerance-curve colours, and its grids in the user's grid
// font.
TEST_F(FileDialogsTest, PreviewsFromThePromptTakeTheUsersColoursAndGridFont)
{
    const std::string run = RunFile("line.vek");
    const std::string band = ToleranceCurveFile("band.tol");
    CGraphOptions& graph = options.GetGraphOptions();
    graph.GraphBgColour = 0x203040;
    ASSERT_FALSE(graph.ToleranceCurves.empty());
    graph.ToleranceCurves[0].InnerColour = 0x00AA11;
    graph.ToleranceCurves[0].OuterColour = 0x1122CC;
    options.SetGridFontFlag(1);
    // A negative height is the character height in pixels, as in a Windows LOGFONT. At 96 dots per
    // inch 21 pixels are 21 * 72 / 96 = 15.75 points, which rounds to the 16 checked below.
    options.SetGridFontHeight(-21);
    CBakeChartAnalysisParameters chart;
    const std::string chartFile = dir.File("cure.bcp");
    ASSERT_TRUE(SaveBakeChartAnalysisParameters(&chart, chartFile.c_str()));
    // The document's runs share the bake chart's display options.
    CBakeChartAnalysis bakeChart;
    bakeChart.SetDisplayOptions(new CBakeChartAnalysisDisplayOptions);
    std::unique_ptr<CVekfile> current = MakeSampleRun(2, 10, [](int, int) { return 20.0; }, false);
    {
        CResultsSet set;
        set.AddAnalysis(&bakeChart);
        current->AddResultsSet(set);
    }
    // The prompt finds the open document through the services; the display options of this run's
    // bake-chart analysis are the ones its preview has to take.
    app.currentRun = current.get();
    // The prompt makes its own dialog and preview windows, which are gone when it returns. What
    // they show is therefore copied out inside the modal loop and checked afterwards; the pointers
    // kept are compared as addresses.
    COLORREF runBack = 0, toleranceBack = 0, inner = 0, outer = 0, chartWalls = 0;
    const CProbeColors* chartColours = nullptr;
    const CBakeChartAnalysisDisplayOptions* chartOptions = nullptr;
    double gridFont = 0;
    CString gridFace;
    // The face name comes from the string table, while the size comes from the user's option, so
    // the two checks tell the sources apart.
    CScopedStringTable faces{{{24395, "DejaVu Serif"}}};
    CScopedModalLoopHandler loop([&](QDialog& shown) {
        auto* prompt = dynamic_cast<CEnhancedFileDialog*>(&shown);
        if (prompt == nullptr)
            return static_cast<int>(QDialog::Rejected);
        prompt->PreviewFile(run.c_str());
        if (auto* preview = dynamic_cast<CGProbeResultPreview*>(prompt->GetCurrentPreview()))
            runBack = preview->GetBackColour();
        prompt->PreviewFile(band.c_str());
        if (auto* preview = dynamic_cast<CGTolerancePreview*>(prompt->GetCurrentPreview())) {
            toleranceBack = preview->GetBackColour();
            inner = preview->GetInnerColour();
            outer = preview->GetOuterColour();
        }
        prompt->PreviewFile(chartFile.c_str());
        if (CBakeChartGraph* graph = prompt->GetBakeChartGraph()) {
            chartWalls = graph->WallColour;
            chartColours = graph->ProbeColours;
            chartOptions = graph->DisplayOptions;
        }
        prompt->PreviewFile(RecipeFile("line.rcx", {{150.0, 160.0}}).c_str());
        if (auto* grid = prompt->findChild<CGXGrid*>(QStringLiteral("previewGrid"))) {
            gridFont = grid->LookupStyleRowCol(1, 1).GetFont().GetSize();
            gridFace = grid->LookupStyleRowCol(1, 1).GetFont().GetFaceName();
        }
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(PromptInScratchFolder(kFolderRunFiles), 0);
    EXPECT_EQ(runBack, 0x203040u);
    EXPECT_EQ(toleranceBack, 0x203040u);
    EXPECT_EQ(inner, 0x00AA11u);
    EXPECT_EQ(outer, 0x1122CCu);
    EXPECT_EQ(chartWalls, 0x203040u);
    EXPECT_EQ(chartColours, options.GetProbeColors());
    ASSERT_NE(chartOptions, nullptr);
    EXPECT_EQ(chartOptions, current->GetResultsSet(0)->GetAnalysis(0)->GetDisplayOptions())
        << "the chart is drawn with the document's bake-chart display options";
    // 21 pixels: 16 points; without the flag the grid keeps its own font.
    EXPECT_EQ(gridFont, 16.0);
    EXPECT_EQ(gridFace, CString("DejaVu Serif")) << "the preview grid's own face";
    options.SetGridFontFlag(0);
    // The same loop handler is still in place and overwrites gridFont, so the value checked next
    // is that of the second prompt.
    EXPECT_EQ(PromptInScratchFolder(kFolderRunFiles), 0);
    EXPECT_NE(gridFont, 16.0);
}

// A process file previewed from the program's open dialog lists its oven,
// product and recipe, or, in an installation of the other variant, its
// name, line speed and zone count.
TEST_F(FileDialogsTest, TheInstallationsVariantChoosesTheProcessDetailsShown)
{
    CProcessFile file;
    auto* oven = new COven;
    oven->SetManufacturer("Hotline 7");
    file.SetOven(oven, 1);
    auto* product = new CProduct;
    product->SetProductName("Board A");
    file.SetProduct(product);
    auto* recipe = new CRecipe;
    recipe->SetName("Lead free");
    file.SetRecipe(recipe, 1);
    // The process file extension of the program.
    const std::string path = dir.File("line 3.pro");
    file.SetProcessName(path.c_str());
    ASSERT_TRUE(SaveProcessFile(&file, path.c_str()));
    // Checked first, so that a file of the wrong kind is not mistaken for a fault of the grid
    // below.
    ASSERT_EQ(FindDocumentKindOfFile(path.c_str()), EDocumentKind::ProcessFile);

    // For each variant, the text of the first and third rows. Variant 1 shows the oven's
    // manufacturer first and the recipe's name third; variant 0 shows the process name first and
    // the zone count third, which is 0 because the recipe was saved without zones.
    for (const auto& [variant, first, third] :
         {std::tuple{1, "Hotline 7", "Lead free"}, std::tuple{0, "line 3", "0"}}) {
        SCOPED_TRACE(variant);
        SetFilePromptProcessDetails(variant);
        CString shownFirst, shownThird;
        EDocumentKind kind = EDocumentKind::None;
        CScopedModalLoopHandler loop([&](QDialog& shown) {
            if (auto* prompt = dynamic_cast<CEnhancedFileDialog*>(&shown)) {
                prompt->PreviewFile(path.c_str());
                kind = prompt->GetPreviewedKind();
                if (CGXGrid* grid = prompt->GetGrid()) {
                    shownFirst = grid->GetValueRowCol(1, 1);
                    shownThird = grid->GetValueRowCol(3, 1);
                }
            }
            return static_cast<int>(QDialog::Rejected);
        });
        EXPECT_EQ(PromptInScratchFolder(kFolderProcessFiles), 0);
        EXPECT_EQ(kind, EDocumentKind::ProcessFile);
        EXPECT_EQ(shownFirst.str(), first);
        EXPECT_EQ(shownThird.str(), third);
    }
    // The variant is a setting of the whole program, so it is put back to 1 for other tests.
    SetFilePromptProcessDetails(1);
}

} // namespace enhanced_file_dialog_test
