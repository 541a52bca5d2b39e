// The oven-start tool window on the document: opened by the command in the
// main window's corner, following the dragged cursor, and on OK moving the
// run's origin (Cancel leaves the run), the download going on afterwards
// when it asked for the window.
#include "kalvix/app/ui/run_edit_tool_windows.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_overlay_alignment_dlg.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/dialogs/ui/profile/adjust_probe_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_zone_lengths_dlg.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "grid/grid.h"
#include "kalvix/logger/measurements.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/options/global_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"
#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace run_edit_tool_windows_test {
namespace {

using namespace app_ui_fixture;

class OvenStartToolWindow : public ::testing::Test
{
protected:
    OvenStartToolWindow()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        m_app.options = &options;
        m_app.unitsFormatter = &m_formatter;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
        frame.window.setGeometry(100, 100, 1000, 700);
        InstallRunEditToolWindows(doc, &frame.window);
        std::unique_ptr<CVekfile> made = MakeRun(2, 100);
        run = made.get();
        doc.SetUpProcessFileDefaults(run);
        const std::string path = folder.Path("run.vek");
        run->SetFilename(path.c_str());
        doc.AppendEntry(path.c_str(), made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
    }
    ~OvenStartToolWindow() override
    {
        doc.CloseEditTools();
        Flush();
        doc.SetFrame(nullptr);
    }
    CAdjustOvenStartDlg* Window() const { return frame.window.findChild<CAdjustOvenStartDlg*>(); }
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    CVekfile* run = nullptr;

private:
    CUnitsFormatter m_formatter;
    CFakeAppServices m_app;
};

TEST_F(OvenStartToolWindow, DraggingTheCursorAndOkMoveTheOrigin)
{
    doc.OnCmdMsg(ID_ADJUST_OVEN_START, nullptr);
    ASSERT_TRUE(doc.IsEditToolOpen(kToolOvenStart));
    CAdjustOvenStartDlg* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // In the main window's bottom right corner.
    const QRect main = frame.window.frameGeometry();
    const QRect own = window->frameGeometry();
    EXPECT_EQ(own.x() + own.width(), main.x() + main.width() - 10);
    EXPECT_EQ(own.y() + own.height(), main.y() + main.height() - 30);

    // The line dragged on the main graph reaches the window.
    const SGraphViewContext context = sdi_doc_template::GraphViewContext(&doc);
    ASSERT_TRUE(context.ovenStartLineMoved);
    context.ovenStartLineMoved(0, CMilliseconds(9000));
    EXPECT_EQ(window->GetValueEdit()->text().toStdString(), CUnitsExchange::Formatter().FormatTime(9000));
    doc.OnEditCursorMoved(0, 12000);
    EXPECT_EQ(window->GetValueEdit()->text().toStdString(), CUnitsExchange::Formatter().FormatTime(12000));
    view.Clear();
    window->OnOK();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolOvenStart));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 12000);
    const COvenStart& record = run->GetProcessFile()->GetRecipe()->GetOvenStart();
    EXPECT_EQ(record.GetStartMode(), 5);
    EXPECT_EQ(record.GetStartType(), 1);
    EXPECT_EQ(record.GetTime().GetMilliseconds(), 12000);
    EXPECT_EQ(view.Count(kHintEditToolClosed), 1);
    Flush();
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(OvenStartToolWindow, CancelLeavesTheRunAndADownloadGoesOnAfterOk)
{
    int continued = 0;
    doc.m_continueDownload = [&continued] { ++continued; };
    doc.OnCmdMsg(ID_ADJUST_OVEN_START, nullptr);
    ASSERT_NE(Window(), nullptr);
    doc.OnEditCursorMoved(0, 30000);
    Window()->OnCancel();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolOvenStart));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(run->GetProcessFile()->GetRecipe()->GetOvenStart().GetStartMode(), COvenStart::modeNone);
    EXPECT_EQ(continued, 0);
    Flush();

    // Opened as the download's follow-up, OK lets the download go on.
    ASSERT_TRUE(doc.OpenOvenStartTool(1));
    ASSERT_NE(Window(), nullptr);
    doc.OnEditCursorMoved(0, 5000);
    Window()->OnOK();
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 5000);
    EXPECT_EQ(continued, 1);
}

// The window opens with the keyboard: Escape, sent where the keys go,
// closes it as Cancel does.
TEST_F(OvenStartToolWindow, EscapeClosesTheWindowAsCancel)
{
    doc.OnCmdMsg(ID_ADJUST_OVEN_START, nullptr);
    ASSERT_NE(Window(), nullptr);
    doc.OnEditCursorMoved(0, 30000);
    for (int i = 0; i < 50 && QApplication::activeWindow() != Window(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), Window());
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->window(), Window());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &escape);
    EXPECT_FALSE(doc.IsEditToolOpen(kToolOvenStart));
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);
    Flush();
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(OvenStartToolWindow, AKilnWithNoZoneInsideGetsTheDwellLayoutAndOkKeepsTheDraggedDwellWithTheRun)
{
    // The entry and exit outside the oven are no zones inside it.
    doc.SetProductFamily(kProductKiln);
    struct Case
    {
        int zones;
        bool kiln;
    };
    for (const Case& c : {Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.zones);
        run->GetProcessFile()->GetOven()->CreateZones(c.zones);
        ASSERT_TRUE(doc.OpenOvenStartTool(0));
        CAdjustOvenStartDlg* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsKilnLayout(), c.kiln);
        doc.OnEditCursorMoved(0, 10000);
        doc.OnEditCursorMoved(1, 70000);
        if (c.kiln) {
            EXPECT_EQ(window->GetDwellTime().GetMilliseconds(), 60000) << "the end line gives the dwell";
        }
        window->OnOK();
        EXPECT_FALSE(doc.IsEditToolOpen(kToolOvenStart));
        EXPECT_EQ(run->GetDwellTime().GetMilliseconds(), c.kiln ? 60000 : 0);
        Flush();
    }
}

// The edit-points command: the dialog on the current run, an open tool
// window closed first; OK marks the run changed and recalculates it, Cancel
// leaves it.
TEST_F(OvenStartToolWindow, TheEditPointsCommandEditsTheCurrentRun)
{
    CMeasurements& values = *run->GetProbeResult(1)->GetMeasurements();
    const double before = values.GetValue(0);
    ASSERT_TRUE(doc.OpenEditingWindow(kToolZoneLengths));
    int shown = 0;
    bool pressOk = true;
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& opened) {
        auto& dialog = dynamic_cast<CEditVekfilePointsDlg&>(opened);
        ++shown;
        EXPECT_FALSE(doc.IsEditToolOpen()) << "the tool window went first";
        EXPECT_EQ(dialog.GetProbeCount(), 2);
        dialog.GetGrid()->SetValueRange(CGXRange(1, 2), CString(CUnitsExchange::Formatter().FormatDegreesC(99.0).c_str()));
        if (pressOk)
            dialog.OnOK();
        else
            dialog.OnCancel();
        return dialog.result();
    });
    view.Clear();
    doc.OnCmdMsg(ID_EDIT_RUN_POINTS, nullptr);
    ASSERT_EQ(shown, 1);
    EXPECT_NEAR(values.GetValue(0), 99.0, 0.05);
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_GE(view.Count(kHintRunRecalculated), 1);
    EXPECT_TRUE(run->HasBackupProbeResults()) << "the recorded readings are kept";

    values.SetValue(0, before);
    pressOk = false;
    doc.OnCmdMsg(ID_EDIT_RUN_POINTS, nullptr);
    ASSERT_EQ(shown, 2);
    EXPECT_DOUBLE_EQ(values.GetValue(0), before);
}

// The zone-lengths window: the graph's zone lines dragged resize their
// zones within 5 mm and 500 m, Cancel puts every zone back, OK carries the
// zone starts into the recipe's line-speed table.
class ZoneLengthsToolWindow : public OvenStartToolWindow
{
protected:
    ZoneLengthsToolWindow()
    {
        COven* oven = run->GetProcessFile()->GetOven();
        oven->SetOvenTypeCode(0);
        oven->CreateZones(5);  // entry, three zones of 1000 mm, exit
        for (int i = 1; i <= 3; ++i)
            oven->SetZoneHeated(i, i != 2 ? 1 : 0);
        oven->RecalculateZonePositions();
        CRecipe* recipe = run->GetProcessFile()->GetRecipe();
        // 1 m in 100 s through every zone (the third speed not given).
        CLineSpeed& speeds = recipe->GetLineSpeed();
        speeds.Initialise(CLineSpeed::modeMulti, 3);
        speeds.SetSpeed(0, 0.01);
        speeds.SetSpeed(1, 0.01);
        speeds.SetSpeed(2, 0.0);
        // The graph's oven-start line stands at the recipe's oven start.
        recipe->GetOvenStart().SetTime(CMilliseconds(10000));
    }
    CAdjustZoneLengths* Lengths() const { return frame.window.findChild<CAdjustZoneLengths*>(); }
    CScopedStringTable texts{{{1717, "Zone %s (%s):"}, {1718, "Unheated zone (%s):"}, {33117, "mm"}}};
    double Length(int zone) const { return run->GetProcessFile()->GetOven()->GetZone(zone)->GetLength().GetMillimeters(); }
};

TEST_F(ZoneLengthsToolWindow, DraggedLinesResizeZonesAndCancelPutsThemBack)
{
    ASSERT_TRUE(doc.OpenEditingWindow(kToolZoneLengths));
    CAdjustZoneLengths* window = Lengths();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(std::string(window->GetZoneTitle().GetString()), "Zone 1 (mm):");

    const SGraphViewContext context = sdi_doc_template::GraphViewContext(&doc);
    ASSERT_TRUE(context.ovenStartLineMoved);
    // Line n stands at the end of zone n: line 1 at the end of the first
    // zone inside the oven.
    struct Case
    {
        int line;
        long long time;
        int zone;
        double length;
    } cases[] = {
        {1, 10000 + 150000, 1, 1500.0},     // 1.5 m past the oven start
        {1, 5000, 1, 5.0},                  // before the zone's start: the shortest zone
        {2, 10000 + 900000000, 2, 500000.0}, // far past the end: 500 m
    };
    for (const Case& c : cases) {
        context.ovenStartLineMoved(c.line, CMilliseconds(c.time));
        EXPECT_DOUBLE_EQ(Length(c.zone), c.length) << c.line << " " << c.time;
        EXPECT_EQ(window->GetShownZone(), c.zone);
    }
    // The unheated second zone has no number in its title; the zones after
    // a resized one move along.
    EXPECT_EQ(std::string(window->GetZoneTitle().GetString()), "Unheated zone (mm):");
    EXPECT_DOUBLE_EQ(run->GetProcessFile()->GetOven()->GetZone(3)->GetStartPosition().GetMillimeters(), 500005.0);
    // The oven-start line moves no boundary.
    context.ovenStartLineMoved(0, CMilliseconds(50000));
    EXPECT_DOUBLE_EQ(Length(1), 5.0);

    window->OnCancel();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolZoneLengths));
    for (int zone = 1; zone <= 3; ++zone)
        EXPECT_DOUBLE_EQ(Length(zone), 1000.0) << zone;
    EXPECT_DOUBLE_EQ(run->GetProcessFile()->GetOven()->GetZone(3)->GetStartPosition().GetMillimeters(), 2000.0);
    Flush();
    EXPECT_EQ(Lengths(), nullptr);
}

TEST_F(ZoneLengthsToolWindow, OkKeepsTheZonesAndTheLineSpeedTableFollows)
{
    ASSERT_TRUE(doc.OpenEditingWindow(kToolZoneLengths));
    ASSERT_NE(Lengths(), nullptr);
    sdi_doc_template::GraphViewContext(&doc).ovenStartLineMoved(1, CMilliseconds(10000 + 50000));
    Lengths()->OnOK();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolZoneLengths));
    EXPECT_DOUBLE_EQ(Length(1), 500.0);
    EXPECT_TRUE(doc.IsEntryModified(0));
    const CLineSpeed& speeds = run->GetProcessFile()->GetRecipe()->GetLineSpeed();
    ASSERT_EQ(speeds.GetPositionCount(), 3);
    EXPECT_DOUBLE_EQ(speeds.GetPosition(1).GetMillimeters(), 500.0);
    EXPECT_DOUBLE_EQ(speeds.GetPosition(2).GetMillimeters(), 1500.0);
    EXPECT_DOUBLE_EQ(speeds.GetSpeed(2), CLineSpeed::kDefaultSpeed);
}

// The overlay-alignment window on a run with one bell-shaped probe and two
// overlays of the same shape, the second hidden.
class OverlayAlignmentToolWindow : public OvenStartToolWindow
{
protected:
    OverlayAlignmentToolWindow()
    {
        auto bell = [](int, int i) { return 25.0 + 200.0 * std::exp(-std::pow((i - 50) / 12.0, 2.0)); };
        std::unique_ptr<CVekfile> made = MakeSampleRun(1, 100, bell, false);
        bellRun = made.get();
        doc.SetUpProcessFileDefaults(bellRun);
        const std::string path = folder.Path("bell.vek");
        bellRun->SetFilename(path.c_str());
        for (int o = 0; o < 2; ++o) {
            std::unique_ptr<CVekfile> overlay = MakeSampleRun(1, 100, bell, false);
            overlay->SetFilename(folder.Path(o == 0 ? "shown.vek" : "hidden.vek").c_str());
            bellRun->AddOverlay(overlay.release());
        }
        bellRun->SetOverlayVisible(1, 0);
        doc.AppendEntry(path.c_str(), made.release());
        frame.AddRunTab("bell", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(1);
    }
    CAdjustOverlayAlignmentDlg* Alignment() const { return frame.window.findChild<CAdjustOverlayAlignmentDlg*>(); }
    long long Origin() const { return bellRun->GetOverlay(0)->GetFirstStartTime().GetMilliseconds(); }
    CVekfile* bellRun = nullptr;
};

TEST_F(OverlayAlignmentToolWindow, StepsAndTheBestFitMoveTheOverlayAndCancelPutsItBack)
{
    ASSERT_FALSE(doc.IsEntryModified(1));
    ASSERT_TRUE(doc.OpenEditingWindow(kToolOverlayAlignment));
    CAdjustOverlayAlignmentDlg* window = Alignment();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetEntryCount(), 1) << "the hidden overlay is not offered";
    EXPECT_EQ(window->GetEntry(0), bellRun->GetOverlay(0));
    EXPECT_EQ(window->GetStep().GetMilliseconds(), 1000);
    const long long opening = Origin();
    window->OnSpin(1, false);
    EXPECT_EQ(Origin(), opening + 1000);
    window->OnSpin(1, true);
    EXPECT_EQ(Origin(), opening + 21000);
    window->OnSpin(-1, false);
    EXPECT_EQ(Origin(), opening + 20000);
    // The same shape fits best where it started.
    window->OnFindBestAlignment();
    EXPECT_EQ(Origin(), opening);
    window->OnSpin(-1, true);
    ASSERT_EQ(Origin(), opening - 20000);

    window->OnCancel();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolOverlayAlignment));
    EXPECT_EQ(Origin(), opening);
    EXPECT_FALSE(doc.IsEntryModified(1)) << "the earlier mark comes back";
    Flush();
    EXPECT_EQ(Alignment(), nullptr);

    // Kept with OK: the shift stays and the run is marked.
    ASSERT_TRUE(doc.OpenEditingWindow(kToolOverlayAlignment));
    ASSERT_NE(Alignment(), nullptr);
    Alignment()->OnSpin(1, false);
    Alignment()->OnOK();
    EXPECT_EQ(Origin(), opening + 1000);
    EXPECT_TRUE(doc.IsEntryModified(1));
}


// The probe-alignment window on a run of two probes sampled every second
// with one overlay, on a product whose probes sit 0 and 100 mm apart, at a
// line speed of 10 mm/s, with a furnace-survey window of 60 to 120 s.
class ProbeAlignmentToolWindow : public OvenStartToolWindow
{
protected:
    ProbeAlignmentToolWindow()
    {
        std::unique_ptr<CVekfile> made = MakeRun(2, 100);
        aligned = made.get();
        doc.SetUpProcessFileDefaults(aligned);
        // An overlay with a set-up of its own keeps its alignment settings.
        std::unique_ptr<CVekfile> overlay = MakeRun(2, 100);
        doc.SetUpProcessFileDefaults(overlay.get());
        EXPECT_GE(aligned->AddOverlay(overlay.release()), 0);
        const std::string path = folder.Path("aligned.vek");
        aligned->SetFilename(path.c_str());
        CProcessFile* file = aligned->GetProcessFile();
        file->GetOven()->SetOvenTypeCode(0);
        CProduct* product = file->GetProduct();
        product->SetProbeCount(4, 1);
        for (int i = 0; i < 4; ++i)
            product->GetProbeMapEntry(i)->SetX(CMillimeters(100.0 * (i % 2), kLengthMillimeters));
        CLineSpeed& speeds = file->GetRecipe()->GetLineSpeed();
        speeds.Initialise(CLineSpeed::modeSingle, 1);
        speeds.SetSpeed(0, 0.01);
        auto* survey = new CFurnaceSurveyAnalysisParameters;
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetStartTime(CMilliseconds(60000));
        point.SetEndTime(CMilliseconds(120000));
        survey->AddSetPoint(point);
        file->GetRecipe()->AddAnalysisParameters(survey);
        doc.AppendEntry(path.c_str(), made.release());
        frame.AddRunTab("aligned", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(1);
    }
    CAdjustProbeAlignmentDlg* Alignment() const { return frame.window.findChild<CAdjustProbeAlignmentDlg*>(); }
    CAdjustProbeAlignmentDlg* Open()
    {
        EXPECT_TRUE(doc.OpenEditingWindow(kToolProbeAlignment));
        return Alignment();
    }
    CProbeResult* Probe(int overlay, int index) const
    {
        return overlay < 0 ? aligned->GetProbeResult(index) : aligned->GetOverlayProbeResult(overlay, index);
    }
    long long Offset(int overlay, int index) const { return Probe(overlay, index)->GetAlignmentOffset().GetMilliseconds(); }
    CProduct* Product() const { return aligned->GetProcessFile()->GetProduct(); }
    double X(int entry) const { return Product()->GetProbeMapEntry(entry)->GetX().GetMillimeters(); }
    const CFurnaceSurveyAnalysisSetPoint* Window() const
    {
        const CRecipe* recipe = aligned->GetProcessFile()->GetRecipe();
        for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i)
            if (auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->GetAnalysisParameters(i)))
                return survey->GetSetPoint(0);
        return nullptr;
    }
    CVekfile* aligned = nullptr;
};

TEST_F(ProbeAlignmentToolWindow, StepsSnapToWholeSamplesAndShiftMovesTwenty)
{
    // Offsets that are not whole steps snap on the first click; a click that
    // would not move the probe takes the plain step.
    struct Case
    {
        long long start;
        int delta;
        bool fast;
        long long expected;
    } cases[] = {
        {1400, 1, false, 2000},
        {1400, -1, false, 0},
        {0, 1, false, 1000},
        {0, -1, false, -1000},
        {0, 1, true, 20000},
    };
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetProbeCount(), 4) << "the run's probes and its overlay's";
    EXPECT_TRUE(window->isVisible());
    for (const Case& c : cases) {
        Probe(-1, 1)->SetAlignmentOffset(CMilliseconds(c.start));
        window->SelectProbe(1);
        window->OnSpin(c.delta, c.fast);
        EXPECT_EQ(Offset(-1, 1), c.expected) << c.start << " " << c.delta << " " << c.fast;
    }
    // Moving by hand switches the product to hand alignment.
    EXPECT_EQ(Product()->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(Product()->GetProbeAlignmentParameter(), 0);
    EXPECT_TRUE(window->IsChanged());
}

TEST_F(ProbeAlignmentToolWindow, OkWritesTheMovedPositionsAndCancelRestoresEverything)
{
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    // Probe 2 of the overlay: its parameters copy follows, its run's switch goes on.
    window->SelectProbe(3);
    window->OnSpin(1, false);
    EXPECT_EQ(Offset(0, 1), 1000);
    EXPECT_EQ(aligned->GetOverlayProbeResult(0, 1, true)->GetAlignmentOffset().GetMilliseconds(), 1000);
    EXPECT_EQ(aligned->GetOverlay(0)->GetOverlayParameters()->GetProbeAlignmentMode(), 1);
    window->SelectProbe(0);
    window->OnSpin(1, true);
    window->OnAlignAutomatically();
    ASSERT_NE(Window(), nullptr);

    window->OnCancel();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolProbeAlignment));
    for (int overlay : {-1, 0})
        for (int probe : {0, 1})
            EXPECT_EQ(Offset(overlay, probe), 0) << overlay << " " << probe;
    EXPECT_EQ(aligned->GetOverlayProbeResult(0, 1, true)->GetAlignmentOffset().GetMilliseconds(), 0);
    EXPECT_EQ(aligned->GetOverlay(0)->GetOverlayParameters()->GetProbeAlignmentMode(), 0);
    EXPECT_EQ(Product()->GetProbeAlignmentMode(), 0);
    EXPECT_EQ(Product()->GetProbeAlignmentParameter(), 0);
    for (int entry = 0; entry < 4; ++entry)
        EXPECT_DOUBLE_EQ(X(entry), 100.0 * (entry % 2)) << entry;
    EXPECT_EQ(Window()->GetStartTime().GetMilliseconds(), 60000);
    EXPECT_EQ(Window()->GetEndTime().GetMilliseconds(), 120000);
    Flush();
    EXPECT_EQ(Alignment(), nullptr);

    // Kept: probe 1 moved 20 s later sits 200 mm further along, and the
    // positions are normalised so the leading probe stands at 0.
    window = Open();
    ASSERT_NE(window, nullptr);
    window->SelectProbe(0);
    window->OnSpin(-1, true);
    EXPECT_EQ(Offset(-1, 0), -20000);
    window->OnOK();
    EXPECT_FALSE(doc.IsEditToolOpen(kToolProbeAlignment));
    EXPECT_DOUBLE_EQ(X(0), 0.0);
    EXPECT_DOUBLE_EQ(X(1), 300.0);
    EXPECT_TRUE(doc.IsEntryModified(1));
}

TEST_F(ProbeAlignmentToolWindow, AligningAutomaticallyTwiceMovesTheSurveyWindowOnce)
{
    Probe(-1, 0)->SetAlignmentOffset(CMilliseconds(5000));
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    window->OnAlignAutomatically();
    const long long shift = 5000 - Offset(-1, 0);
    ASSERT_NE(shift, 0);
    EXPECT_EQ(Window()->GetStartTime().GetMilliseconds(), 60000 + shift);
    EXPECT_EQ(Window()->GetEndTime().GetMilliseconds(), 120000 + shift);
    Probe(-1, 0)->SetAlignmentOffset(CMilliseconds(5000));
    window->OnAlignAutomatically();
    EXPECT_EQ(Window()->GetStartTime().GetMilliseconds(), 60000 + shift);
    EXPECT_EQ(Window()->GetEndTime().GetMilliseconds(), 120000 + shift);
    window->OnCancel();
    EXPECT_EQ(Window()->GetStartTime().GetMilliseconds(), 60000);
    EXPECT_EQ(Offset(-1, 0), 5000);
}

TEST_F(ProbeAlignmentToolWindow, AligningAutomaticallyMeasuresAWaveSolderRunsWaveAgainAndCancelKeepsTheOldOne)
{
    // The wave marker of the recipe's wave-solder parameters is measured
    // afresh after the probes moved (on this oven, which is no wave machine,
    // nothing is measured: it stays cleared); other runs keep theirs.
    auto* wave = new CWaveSolderAnalysisParameters;
    wave->m_referenceTime = CMilliseconds(12345);
    aligned->GetProcessFile()->GetRecipe()->AddAnalysisParameters(wave);
    struct Case
    {
        int runType;
        long long afterAlignment;
    };
    for (const Case& c : {Case{2, 0}, Case{0, 12345}}) {
        SCOPED_TRACE(c.runType);
        aligned->SetRunType(c.runType);
        CAdjustProbeAlignmentDlg* window = Open();
        ASSERT_NE(window, nullptr);
        window->OnAlignAutomatically();
        EXPECT_EQ(wave->GetReferenceTime().GetMilliseconds(), c.afterAlignment);
        window->OnCancel();
        EXPECT_EQ(wave->GetReferenceTime().GetMilliseconds(), 12345);
        Flush();
    }
}

TEST_F(ProbeAlignmentToolWindow, ATimedOvenHidesTheCheckBoxAndALockedFileMovesNothing)
{
    aligned->GetProcessFile()->GetOven()->SetOvenTypeCode(1);
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsCheckBoxAllowed());
    EXPECT_TRUE(window->GetByPositionBox()->isHidden());
    EXPECT_TRUE(window->GetProbeSelector()->isEnabled()) << "without the check box the probes move by hand";
    EXPECT_TRUE(window->GetLock()->isHidden()) << "no password, no lock";
    window->OnCancel();
    Flush();

    aligned->GetProcessFile()->GetOven()->SetOvenTypeCode(0);
    aligned->GetProcessFile()->SetPassword("secret");
    aligned->GetProcessFile()->SetUnlocked(0);
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsCheckBoxAllowed());
    EXPECT_FALSE(window->IsEditingAllowed());
    EXPECT_FALSE(window->GetLockedText()->isHidden());
    EXPECT_FALSE(window->GetLock()->isHidden());
    EXPECT_TRUE(window->GetLock()->styleSheet().contains("255, 0, 0"));
    EXPECT_FALSE(window->GetAutomaticButton()->isEnabled());
    window->SelectProbe(0);
    window->OnSpin(1, false);
    window->OnAlignAutomatically();
    EXPECT_EQ(Offset(-1, 0), 0);
    EXPECT_FALSE(window->IsChanged());
}

TEST_F(ProbeAlignmentToolWindow, TheSelectorNamesOverlayAndBuiltInProbes)
{
    CScopedStringTable names{{{33887, "Overlay"}, {2444, "Built-in sensor"}}};
    Probe(-1, 1)->SetProbeType(7);
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> labels;
    for (int i = 0; i < window->GetProbeSelector()->count(); ++i)
        labels.push_back(window->GetProbeSelector()->itemText(i).toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"#1", "Built-in sensor", "(Overlay 1) #1", "(Overlay 1) #2"}));
    EXPECT_EQ(window->GetProbeOfEntry(2), 2);
}

TEST_F(ProbeAlignmentToolWindow, TheSelectorAddsChannelLabelsAndTheProbeADerivedTraceComesFrom)
{
    CScopedStringTable names{{{33887, "Overlay"}, {24084, "from"}, {2444, "Built-in sensor"}}};
    Probe(-1, 1)->SetLabel("Top");
    Probe(0, 0)->SetLabel("Edge");
    // A rate-of-change trace of the base run's second probe.
    auto* derived = new CDerivedProbeResult(3);
    derived->CopyData(Probe(-1, 1));
    derived->SetProbeNumber(3);
    derived->SetMeasurementType(4);
    derived->AddSourceProbe(1, CDerivedProbeResult::listA);
    derived->SetLabel("Rate");
    ASSERT_GE(aligned->AddProbeResult(derived), 0);
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> labels;
    for (int i = 0; i < window->GetProbeSelector()->count(); ++i)
        labels.push_back(window->GetProbeSelector()->itemText(i).toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"#1", "#2 Top", "#3 from #2 Rate", "(Overlay 1) #1 Edge",
                                                "(Overlay 1) #2"}));
}

// The probe-alignment window with the messages it shows recorded.
class ProbeAlignmentMessages : public ProbeAlignmentToolWindow
{
protected:
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDOK;
    }};
};

// Align Automatically puts a probe moved by hand back where its place on the
// product and the line speed put it; without places on the product or
// without a line speed it moves nothing and says why.
TEST_F(ProbeAlignmentMessages, AlignAutomaticallyAlignsOrSaysWhyItCannot)
{
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    window->GetByPositionBox()->click();
    ASSERT_TRUE(window->GetAutomaticButton()->isEnabled());
    window->SelectProbe(0);
    window->OnSpin(1, true);
    ASSERT_EQ(Offset(-1, 0), 20000);
    window->GetAutomaticButton()->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Offset(-1, 0), 0) << "the leading probe starts the run";
    EXPECT_EQ(Offset(-1, 1), 10000) << "100 mm behind it at 10 mm/s";
    window->OnCancel();
    Flush();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        UINT message;
    } cases[] = {
        {"no line speed", [this] { aligned->GetProcessFile()->GetRecipe()->GetLineSpeed().SetSpeed(0, 0.0); }, 61762},
        {"no probe positions", [this] { Product()->SetProbeCount(0, 1); }, 61761},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        boxes.clear();
        window = Open();
        ASSERT_NE(window, nullptr);
        if (!window->GetByPositionBox()->isChecked())
            window->GetByPositionBox()->click();
        window->SelectProbe(1);
        window->OnSpin(1, false);
        window->GetAutomaticButton()->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], LoadStringText(c.message));
        EXPECT_EQ(Offset(-1, 1), 1000) << "the probe stays where the user put it";
        window->OnCancel();
        Flush();
    }
}

TEST_F(ProbeAlignmentMessages, ASpinWithoutAProbeAsksForOne)
{
    CAdjustProbeAlignmentDlg* window = Open();
    ASSERT_NE(window, nullptr);
    window->SelectProbe(-1);
    window->OnSpin(1, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LoadStringText(888));
    for (int probe : {0, 1})
        EXPECT_EQ(Offset(-1, probe), 0);
}

} // namespace
} // namespace run_edit_tool_windows_test

namespace run_edit_tool_windows_test {
namespace {

// After a survey the set points' range dialog steps through them: Next and
// Previous open the neighbour's dialog, Finish closes it; while one is open
// the run tabs are held, and they are free again once it is closed.
// A survey of set points at 100, 200 and 300 degrees in the run's recipe.
CFurnaceSurveyAnalysisParameters* AddThreeSetPointSurvey(CVekfile& run)
{
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    for (const double t : {100.0, 200.0, 300.0}) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        survey->AddSetPoint(point);
    }
    EXPECT_NE(run.GetRecipe(), nullptr);
    if (run.GetRecipe() != nullptr)
        run.GetRecipe()->AddAnalysisParameters(survey);
    return survey;
}

TEST_F(OvenStartToolWindow, TheSetPointRangeDialogStepsThroughTheSurveysSetPoints)
{
    ASSERT_NE(run->GetRecipe(), nullptr);
    CFurnaceSurveyAnalysisParameters* survey = AddThreeSetPointSurvey(*run);
    auto shown = [this] {
        Flush();
        return frame.window.findChild<CTempUniformitySurveySelectSetPointsDlg*>();
    };
    // The set point the survey's page and grid show when they are rebuilt.
    struct SSelectionView : IDocumentView
    {
        const CFurnaceSurveyAnalysisParameters* survey = nullptr;
        int shown = -1;
        void OnUpdate(int hint, const CHintFlag*) override
        {
            if (hint == kHintAnalysesChanged)
                shown = survey->GetSelectedSetPoint();
        }
    } pages;
    pages.survey = survey;
    doc.AddView(&pages);
    ASSERT_TRUE(doc.OpenSetPointSelection(0, TRUE));
    CTempUniformitySurveySelectSetPointsDlg* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSetPointIndex(), 0);
    EXPECT_TRUE(doc.IsSetPointSelectionOpen());
    // The windows dragged on the graph are what Next stores.
    CMilliseconds interval;
    run->GetSmallestProbeInterval(interval);
    const long long step = interval.GetMilliseconds();
    ASSERT_GT(step, 0);
    doc.ForwardSetPointRangeDrag(static_cast<double>(4 * step), static_cast<double>(9 * step),
                                 static_cast<double>(5 * step), static_cast<double>(8 * step));
    dialog->OnNextSetPoint();
    EXPECT_EQ(survey->GetSetPoint(0)->GetStartTime().GetMilliseconds(), 4 * step);
    EXPECT_EQ(survey->GetSetPoint(0)->GetEndTime().GetMilliseconds(), 9 * step);
    EXPECT_EQ(survey->GetSetPoint(0)->GetSecondStartTime().GetMilliseconds(), 5 * step);
    EXPECT_EQ(survey->GetSetPoint(0)->GetSecondEndTime().GetMilliseconds(), 8 * step);
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSetPointIndex(), 1);
    EXPECT_EQ(dialog->IsSequence(), 1);
    EXPECT_EQ(pages.shown, 1) << "the pages follow Next";
    // The second window's end dragged, then Previous: the drag is kept, and
    // Next comes back to it.
    doc.ForwardSetPointRangeDrag(static_cast<double>(10 * step), static_cast<double>(17 * step),
                                 static_cast<double>(11 * step), static_cast<double>(16 * step));
    dialog->OnPreviousSetPoint();
    EXPECT_EQ(survey->GetSetPoint(1)->GetEndTime().GetMilliseconds(), 17 * step) << "Previous keeps the drag";
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSetPointIndex(), 0);
    EXPECT_EQ(pages.shown, 0) << "and Previous";
    dialog->OnNextSetPoint();
    EXPECT_EQ(survey->GetSetPoint(1)->GetEndTime().GetMilliseconds(), 17 * step) << "and so does Next after it";
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSetPointIndex(), 1);
    dialog->OnPreviousSetPoint();
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSetPointIndex(), 0);
    EXPECT_EQ(survey->GetSelectedSetPoint(), 0);
    dialog->OnFinishRanges();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(doc.IsSetPointSelectionOpen()) << "the run tabs are free again";
    EXPECT_EQ(survey->GetSetPoint(0)->GetEndTime().GetMilliseconds(), 9 * step);
    // With no dialog open a drag changes nothing.
    doc.ForwardSetPointRangeDrag(0.0, static_cast<double>(step), 0.0, static_cast<double>(step));
    EXPECT_EQ(survey->GetSetPoint(0)->GetEndTime().GetMilliseconds(), 9 * step);

    EXPECT_TRUE(doc.IsEntryModified(0)) << "the finished choice changed the run";

    // Closing the run closes an open dialog with it.
    ASSERT_TRUE(doc.OpenSetPointSelection(1, FALSE));
    ASSERT_NE(shown(), nullptr);
    kalvix::ui::CScopedMessageBoxHandler discard([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    doc.RemoveView(&pages);
    doc.CloseAllEntries();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(doc.IsSetPointSelectionOpen());
}

// The set points' range dialog holds the run it opened on. Another run made
// current while it is open (opened from a file, imported) ends it and
// frees the tabs; the survey run, no longer current,
// then closes alone, and a drag on the graph afterwards reaches no dialog
// and leaves the current run unchanged.
TEST_F(OvenStartToolWindow, AnotherRunMadeCurrentEndsTheSetPointRangeDialogBeforeItsRunCanClose)
{
    const std::string other = WriteRunFile(folder.Path("other.vek"), 3, 60);
    const struct
    {
        const char* name;
        std::function<void()> bring;
    } ways[] = {
        {"opened from a file", [&] { ASSERT_EQ(doc.OpenVekfile(other.c_str()), 1); }},
        {"imported",
         [&] {
             CScopedCommandRunner<SDataImportRequest> import([](SDataImportRequest& request) {
                 request.run = MakeRun(3, 60).release();
                 return IDOK;
             });
             doc.OnCmdMsg(ID_IMPORT_DATA_FILE, nullptr);
         }},
    };
    kalvix::ui::CScopedMessageBoxHandler no([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        doc.CloseAllEntries();
        Flush();
        // The survey run: three set points, its range dialog open on the first.
        std::unique_ptr<CVekfile> made = MakeRun(2, 100);
        CVekfile* surveyed = made.get();
        doc.SetUpProcessFileDefaults(surveyed);
        ASSERT_NE(surveyed->GetRecipe(), nullptr);
        AddThreeSetPointSurvey(*surveyed);
        const std::string path = folder.Path("survey.vek");
        surveyed->SetFilename(path.c_str());
        doc.AppendEntry(path.c_str(), made.release());
        frame.AddRunTab("survey", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        ASSERT_EQ(doc.GetVekfile(), surveyed);
        ASSERT_TRUE(doc.OpenSetPointSelection(0, TRUE));
        Flush();
        ASSERT_NE(frame.window.findChild<CTempUniformitySurveySelectSetPointsDlg*>(), nullptr);

        way.bring();
        Flush();
        CVekfile* current = doc.GetVekfile();
        ASSERT_NE(current, surveyed);
        EXPECT_EQ(frame.window.findChild<CTempUniformitySurveySelectSetPointsDlg*>(), nullptr)
            << "the range dialog stayed open on a run no longer current";
        EXPECT_FALSE(doc.IsSetPointSelectionOpen()) << "the run tabs are still held";

        // The survey run closed beside the current one.
        const int entries = doc.GetEntryCount();
        ASSERT_EQ(doc.GetEntryRun(0), surveyed);
        ASSERT_EQ(doc.CloseEntry(0, FALSE, FALSE), 1);
        Flush();
        ASSERT_EQ(doc.GetEntryCount(), entries - 1);
        EXPECT_EQ(doc.GetVekfile(), current);
        // A drag on the graph reaches no dialog.
        const bool modified = doc.IsEntryModified(doc.GetCurrentIndex()) != 0;
        doc.ForwardSetPointRangeDrag(0.0, 1000.0, 0.0, 1000.0);
        EXPECT_EQ(frame.window.findChild<CTempUniformitySurveySelectSetPointsDlg*>(), nullptr);
        EXPECT_EQ(doc.IsEntryModified(doc.GetCurrentIndex()) != 0, modified) << "the drag changed the current run";
    }
}

// A survey applied to the open run ends in the choice of its set points:
// finished, the run keeps the survey, is marked changed and its survey
// details end where its readings end; cancelled, the copy taken before the
// survey is put back; cancelled with the copy expected but gone, the run is
// closed rather than left half surveyed.
TEST_F(OvenStartToolWindow, TheSurveysSetPointChoiceKeepsOrPutsBackTheRun)
{
    const auto addSurvey = [](CVekfile& target) {
        auto* survey = new CFurnaceSurveyAnalysisParameters;
        for (const double t : {100.0, 200.0}) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
            survey->AddSetPoint(point);
        }
        target.GetRecipe()->AddAnalysisParameters(survey);
    };
    ASSERT_NE(run->GetRecipe(), nullptr);
    addSurvey(*run);
    kalvix::ui::CScopedMessageBoxHandler yes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    auto shown = [this] {
        Flush();
        return frame.window.findChild<CTempUniformitySurveySelectSetPointsDlg*>();
    };
    const double recorded = run->GetProbeResult(0)->GetValue(3);
    SKalvixDocSurvey& survey = doc.GetSurvey();
    // The survey changes a reading of the run after its copy was taken.
    const auto applySurvey = [&](bool withCopy) {
        run->GetProbeResult(0)->SetValueAt(3, recorded);
        if (withCopy)
            survey.backupRun = std::make_unique<CVekfile>(*run);
        survey.backupExpected = true;
        run->GetProbeResult(0)->SetValueAt(3, recorded + 40.0);
        doc.UpdateEntryTitle(FALSE, doc.GetCurrentIndex());
        EXPECT_TRUE(doc.OpenSetPointSelection(0, TRUE));
        return shown();
    };

    // The survey's details carry the date it ended: the run's start plus
    // the 99 s its readings span.
    const COleDateTime started(2026, 5, 4, 10, 0, 0);
    const COleDateTime ended(2026, 5, 4, 10, 1, 39);
    const COleDateTime untouched(2001, 1, 1, 0, 0, 0);
    run->SetStartDateTime(started);
    run->SetFurnaceSurveyDetails(new CFurnaceSurveyVekfileDetails);
    run->GetFurnaceSurveyDetails()->m_surveyDate = untouched;
    const auto surveyEnd = [this] {
        return static_cast<double>(doc.GetVekfile()->GetFurnaceSurveyDetails()->m_surveyDate);
    };

    CTempUniformitySurveySelectSetPointsDlg* dialog = applySurvey(true);
    ASSERT_NE(dialog, nullptr);
    dialog->OnNextSetPoint();
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_DOUBLE_EQ(surveyEnd(), static_cast<double>(untouched)) << "not ended on the way";
    dialog->OnFinishRanges();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_DOUBLE_EQ(run->GetProbeResult(0)->GetValue(3), recorded + 40.0);
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_EQ(survey.backupRun, nullptr);
    EXPECT_NEAR(surveyEnd(), static_cast<double>(ended), 1e-3 / 86400.0);
    run->GetFurnaceSurveyDetails()->m_surveyDate = untouched;

    dialog = applySurvey(true);
    ASSERT_NE(dialog, nullptr);
    dialog->OnNextSetPoint();
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    dialog->OnCancelRange();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(doc.IsSetPointSelectionOpen());
    EXPECT_DOUBLE_EQ(doc.GetVekfile()->GetProbeResult(0)->GetValue(3), recorded) << "the run as it was";
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(survey.backupRun, nullptr);

    // A set point edited on its own, outside a survey, is only recalculated.
    survey.backupExpected = false;
    ASSERT_TRUE(doc.OpenSetPointSelection(1, FALSE));
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    dialog->OnCancelRange();
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_DOUBLE_EQ(surveyEnd(), static_cast<double>(untouched)) << "a cancelled choice ends no survey";

    dialog = applySurvey(false);
    ASSERT_NE(dialog, nullptr);
    dialog->OnCancelRange();
    EXPECT_EQ(doc.GetEntryCount(), 0) << "no copy to go back to";
}

// A window dragged on the graph is what the survey judges once the dialog
// stores it: its results, alarms and verdict are those of the readings
// inside it. Drawn back into the dwell, the readings of the ramp are gone
// from the results; drawn out into the ramp, they fail the set point.
TEST_F(OvenStartToolWindow, ASetPointWindowDraggedOnTheGraphIsTheOneTheSurveyJudges)
{
    namespace trace = survey_plateau_trace;
    std::unique_ptr<CVekfile> made =
        MakeSampleRun(trace::kProbes, trace::kSamples, trace::Reading, false, trace::kIntervalMs);
    CVekfile* furnace = made.get();
    doc.SetUpProcessFileDefaults(furnace);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    for (const double t : trace::kSetPoints) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-trace::kTolerance, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(trace::kTolerance, kUnitCelsius));
        survey->AddSetPoint(point);
    }
    survey->m_nApproachBandMode = 0;
    // Twenty minutes of the first dwell are a survey long enough.
    survey->SetMinimumSurveyTime(CMilliseconds(1200000));
    furnace->GetRecipe()->AddAnalysisParameters(survey);
    CFurnaceSurveyAnalysis analysis;
    analysis.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    CResultsSet set;
    set.SetCategory(2);
    set.AddAnalysis(&analysis);
    furnace->AddResultsSet(set);
    const std::string path = folder.Path("furnace.vek");
    furnace->SetFilename(path.c_str());
    doc.AppendEntry(path.c_str(), made.release());
    frame.AddRunTab("furnace", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(doc.GetEntryCount() - 1);
    ASSERT_EQ(doc.GetVekfile(), furnace);
    furnace->CalculateSetPointTimes(true, false);
    doc.RecalculateAnalysisOfType(CFurnaceSurveyAnalysisResults::kType);

    auto results = [furnace] {
        const CAnalysis* shown = furnace->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
        return shown != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(shown->GetResults()) : nullptr;
    };
    auto highest = [&] {
        double top = -1e9;
        for (int row = 0; row < results()->GetRowCount(); ++row)
            if (const CFurnaceSurveyResult* r = results()->GetSurveyResult(row, 0); r != nullptr && r->IsValid())
                top = std::max(top, r->GetMaximum());
        return top;
    };
    ASSERT_NE(results(), nullptr);
    EXPECT_DOUBLE_EQ(highest(), trace::kWindows[0].highest);
    const struct
    {
        const char* name;
        long long endMs;
        double highest;   // the +3 probe's reading at the window's end
        bool fails;
    } drags[] = {{"back into the dwell", 3000000, 403.0, false}, {"out into the ramp", 4200000, 427.0, true}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(doc.OpenSetPointSelection(0, FALSE));
        Flush();
        auto* dialog = frame.window.findChild<CTempUniformitySurveySelectSetPointsDlg*>();
        ASSERT_NE(dialog, nullptr);
        const CFurnaceSurveyAnalysisSetPoint* point = survey->GetSetPoint(0);
        const auto drag = [&](double endMs) {
            doc.ForwardSetPointRangeDrag(static_cast<double>(point->GetStartTime().GetMilliseconds()), endMs,
                                         static_cast<double>(point->GetSecondStartTime().GetMilliseconds()),
                                         static_cast<double>(point->GetSecondEndTime().GetMilliseconds()));
        };
        // Between two readings (10 s apart) the drag is stored at once on
        // the nearer one: the graph's lines and the duration beside them
        // show what the survey will judge.
        drag(static_cast<double>(d.endMs) + 3400.0);
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), d.endMs) << "stored while dragging, on a reading";
        drag(static_cast<double>(d.endMs));
        dialog->OnFinishRanges();
        Flush();
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), d.endMs);
        EXPECT_DOUBLE_EQ(highest(), d.highest);
        EXPECT_EQ(results()->IsSetPointFailed(0, furnace), d.fails);
        bool limitAlarm = false;
        for (int i = 0; i < furnace->GetAlarmCount(); ++i)
            limitAlarm = limitAlarm || furnace->GetAlarm(i)->GetTextCode() == CFurnaceSurveyAnalysisResults::codeMaximum;
        EXPECT_EQ(limitAlarm, d.fails);
    }
}

} // namespace
} // namespace run_edit_tool_windows_test
