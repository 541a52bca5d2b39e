#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/about_dlg.h"
#include "kalvix/app/ui/global_debug_options_sheet.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/chart/series.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/popup_menu.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/print_runners.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/app/ui/frame_prediction_window.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/workflows/uniformity_survey_data.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/app/ui/toolbar_pictures.h"
#include "kalvix/app/menu_model.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/buttons/hyper_link.h"
#include "kalvix/controls/ui/system_tray.h"
#include "kalvix/controls/ui/tool_bar_info.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/views/bake_chart_export_dlg.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/app/window_message_names.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/live_packet_fixture.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/prediction/ui/cancel_prediction_dlg.h"
#include "kalvix/prediction/ui/animation_board_view.h"
#include "kalvix/prediction/ui/animation_wnd.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "platform/ui/dialog.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "platform/ui/device_monitor.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/afx/collections.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include "platform/ui/registered_message.h"
#include "platform/ui/data_exchange.h"

#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QTreeWidget>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QCheckBox>
#include <QSlider>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include <array>
#include <atomic>
#include <filesystem>
#include "kalvix/model/legacy/tests/v4_vek_writer.h"
#include <set>
#include <chrono>
#include <thread>

namespace main_frame_test {

using namespace app_ui_fixture;

// The run opened in the document (its copy the document keeps in opened,
// where given) and shown in the frame at 640 x 480: the frame's graph view.
CGraphView* ShowInGraph(CKalvixDoc& doc, CMainFrame& frame, CVekfile* run, CVekfile** opened = nullptr)
{
    CVekfile* added = doc.AddVekfile(run);
    if (opened != nullptr)
        *opened = added;
    doc.UpdateAllViews(kHintRedraw);
    frame.resize(640, 480);
    frame.show();
    return frame.GetGraphView();
}

// A survey's set-up as the wizard hands it over: one set point at 400
// degrees, one logger ("TUS-A") of three probes, its readings downloaded
// (live mode 0) or live.
CUniformitySurveyData SurveyOfOneLoggerAt400(int liveMode)
{
    CUniformitySurveyData setup;
    setup.m_nSurveySource = 0;
    setup.m_nTelemetryMode = liveMode;
    setup.m_nCalibrationMode = 0;
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(400.0, kUnitCelsius));
    setup.m_surveyParameters.AddSetPoint(point);
    setup.m_loggerSerials = {"TUS-A"};
    setup.m_loggerProbeCounts = {3};
    return setup;
}

class MainFrameTest : public ::testing::Test
{
protected:
    MainFrameTest()
        : m_texts({{149, "Untitled"}, {24459, "~"}, {1001, "Save %s?"}}),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return IDNO;
          })
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        features.BuildDefaults();
        doc.SetOptions(&options);
        SFrameContext context;
        context.options = &options;
        context.features = &features;
        frame = std::make_unique<CMainFrame>(&doc, context);
        EXPECT_EQ(frame->OnCreate(), 0);
    }
    ~MainFrameTest() override
    {
        frame.reset();
    }

    // A frame's context with these options and features and its own templates.
    SFrameContext ContextOf(CDocTemplateList& templates)
    {
        SFrameContext context;
        context.options = &options;
        context.features = &features;
        context.templates = &templates;
        return context;
    }

    // The frame with the program's main menu, shown and active.
    void ShowWithMainMenu()
    {
        frame->SetMainMenu(LoadMenuResource(3261, nullptr));
        frame->resize(640, 480);
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    // How often Ctrl and the key, pressed where the frame has the focus, ran
    // the command.
    int PressCtrl(UINT command, Qt::Key key)
    {
        int triggered = 0;
        QAction* action = CCommandRouter::Instance().Action(command);
        const QMetaObject::Connection counting =
            QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        QWidget* target = frame->focusWidget() != nullptr ? frame->focusWidget() : frame.get();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        QObject::disconnect(counting);
        return triggered;
    }

    // The File menu's recent-file items as the menu shows them on opening
    // (none without the menu).
    std::vector<QAction*> ShownRecentFileItems() const
    {
        std::vector<QAction*> items;
        for (QMenu* menu : frame->findChildren<QMenu*>())
            for (QAction* anchor : menu->actions())
                if (anchor->objectName() == QLatin1String("RecentFiles")) {
                    emit menu->aboutToShow();
                    for (QAction* action : menu->actions())
                        if (action->property("recent").toBool())
                            items.push_back(action);
                    return items;
                }
        return items;
    }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    CKalvixDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, ResultsBeingUpdatedShowABusyBar)
{
    QProgressBar* bar = frame->GetUpdatingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisibleTo(frame.get()));
    frame->ShowResultsUpdating(true);
    EXPECT_TRUE(bar->isVisibleTo(frame.get()));
    EXPECT_EQ(bar->maximum(), 0);   // busy, without a fraction
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Updating the results..."));
    frame->ShowResultsUpdating(false);
    EXPECT_FALSE(bar->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    // The text is the string table's, as a language pack gives it.
    CScopedStringTable texts({{IDS_UPDATING_RESULTS, "Ergebnisse werden aktualisiert..."}});
    frame->ShowResultsUpdating(true);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ergebnisse werden aktualisiert..."));
    frame->ShowResultsUpdating(false);
}

// The status bar: the message area (pane 0), the read-out pane (1, 320
// pixels) and, after it, the caps-, num- and scroll-lock indicators.
TEST_F(MainFrameTest, TheStatusBarHasItsMessageReadOutAndLockPanes)
{
    CScopedStringTable locks({{41000, "CAP"}, {41001, "NUM"}, {41002, "SCRL"}});
    frame->resize(800, 480);
    frame->show();
    QLabel* readOut = frame->GetStatusPane();
    ASSERT_NE(readOut, nullptr);
    EXPECT_EQ(readOut->width(), 320);
    EXPECT_TRUE(frame->SetStatusPaneText(1, QStringLiteral("1:00, 120.0")));
    EXPECT_EQ(readOut->text(), QStringLiteral("1:00, 120.0"));
    EXPECT_TRUE(frame->SetStatusPaneText(0, QStringLiteral("Ready")));
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
    EXPECT_TRUE(frame->SetStatusPaneText(0, QString()));
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(frame->SetStatusPaneText(2, QStringLiteral("x")));
    const char* words[] = {"CAP", "NUM", "SCRL"};
    const char* names[] = {"StatusPane59137", "StatusPane59138", "StatusPane59139"};
    int left = readOut->geometry().right();
    frame->UpdateLockIndicators();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QLabel* pane = frame->GetLockIndicator(i);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->objectName(), QString::fromLatin1(names[i]));
        EXPECT_GT(pane->geometry().left(), left) << "in order after the read-out pane";
        left = pane->geometry().left();
        // Its word while the lock is on, nothing while it is off.
        EXPECT_TRUE(pane->text().isEmpty() || pane->text() == QString::fromLatin1(words[i])) << pane->text().toStdString();
    }
    EXPECT_EQ(frame->GetLockIndicator(3), nullptr);
}

TEST_F(MainFrameTest, CreationNeedsOptionsAndCustomisation)
{
    CKalvixDoc other;
    CMainFrame bare(&other, SFrameContext());
    EXPECT_EQ(bare.OnCreate(), -1);
}

TEST_F(MainFrameTest, ProbeAndLoggerToolbarsStartHiddenInTheWindow)
{
    struct Case
    {
        int family;
        int loggerBarSupported;
        bool probeBar;
        bool loggerBar;
    };
    const Case cases[] = {
        {kProductOven, 1, true, true}, {kProductAmbrel, 1, false, true}, {kProductReflow, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        CGlobalOptions own{c.family};
        own.SetIniFile(folder.Path("Own.ini"));
        own.SetLoggerToolBarSupported(c.loggerBarSupported);
        CCustomizeableFeatures customisation{c.family};
        CKalvixDoc document;
        SFrameContext context;
        context.options = &own;
        context.features = &customisation;
        context.productFamily = c.family;
        CMainFrame window(&document, context);
        ASSERT_EQ(window.OnCreate(), 0);
        ASSERT_EQ(window.GetProbeToolbar() != nullptr, c.probeBar);
        ASSERT_EQ(window.GetLoggerToolbar() != nullptr, c.loggerBar);
        if (c.probeBar) {
            EXPECT_TRUE(window.GetProbeToolbar()->isHidden());
            window.ShowProbeToolbar(TRUE);
            EXPECT_FALSE(window.GetProbeToolbar()->isHidden());
            // In the window's top area, in a row under the main toolbar.
            EXPECT_EQ(window.toolBarArea(window.GetProbeToolbar()), Qt::TopToolBarArea);
            EXPECT_FALSE(window.GetProbeToolbar()->isWindow());
            EXPECT_TRUE(window.toolBarBreak(window.GetProbeToolbar()));
        }
        EXPECT_EQ(window.ShowLoggerToolbar(TRUE), window.GetLoggerToolbar());
        if (c.loggerBar) {
            // At the window's left edge, never floating over the views.
            EXPECT_EQ(window.toolBarArea(window.GetLoggerToolbar()), Qt::LeftToolBarArea);
            EXPECT_FALSE(window.GetLoggerToolbar()->isWindow());
            EXPECT_FALSE(window.GetLoggerToolbar()->isHidden());
        }
        window.ShowMainToolbar(FALSE);
        EXPECT_TRUE(window.GetMainToolbar()->isHidden());
    }
}

TEST_F(MainFrameTest, RunTabsInsertSelectAndMark)
{
    EXPECT_EQ(frame->AddRunTab("a", "", TRUE, FALSE, -1), 0);
    EXPECT_EQ(frame->AddRunTab("b", "", TRUE, FALSE, -1), 1);
    EXPECT_EQ(frame->AddRunTab("c", "", TRUE, FALSE, -1), 2);
    // Inserting at 0 into three tabs answers the count before the insertion.
    EXPECT_EQ(frame->AddRunTab("d", "", FALSE, FALSE, 0), 3);
    CVantrelTabControl* strip = frame->GetRunTabStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetTabText(0), CString(" d "));
    EXPECT_EQ(frame->GetRunTabCount(), 4);
    EXPECT_FALSE(strip->isHidden());
    // The document without a current run selects no tab; then one again.
    frame->SelectRunTab(-1, FALSE);
    EXPECT_EQ(strip->GetSelected(), -1);
    frame->SelectRunTab(2, FALSE);
    EXPECT_EQ(strip->GetSelected(), 2);
    // The strip draws the marks before the names, so a marked tab is wider
    // by the mark's width; a fresh tab reserves none.
    EXPECT_EQ(strip->m_bIconStyle, 1);
    EXPECT_EQ(strip->GetItemRecord(1)->markKind, 2);
    EXPECT_EQ(strip->GetItemRecord(1)->markWidth, 15);
    const auto tabWidth = [&](int i) {
        const std::vector<int> at = strip->TabPositions();
        return at[static_cast<size_t>(i) + 1] - at[static_cast<size_t>(i)];
    };
    const int plainWidth = tabWidth(1);
    struct MarkCase {
        int separateTabs;
        int number;
        int kind;
        int width;
    };
    for (const MarkCase& c : {MarkCase{0, 5, 0, 15}, MarkCase{1, 5, 1, 30}, MarkCase{1, 12, 1, 38}}) {
        SCOPED_TRACE(c.number);
        options.SetShowMultipleLoggersOnSeparateTabs(c.separateTabs);
        frame->SetRunTabLoggerMark(1, c.number);
        const STabItemRecord* record = strip->GetItemRecord(1);
        EXPECT_EQ(record->markKind, c.kind);
        EXPECT_EQ(record->markNumber, c.number);
        EXPECT_EQ(record->markWidth, c.width);
        if (c.kind == 1) {
            EXPECT_EQ(record->markColour, options.GetLoggerColors()->GetLoggerColour(c.number - 1));
        }
        EXPECT_EQ(tabWidth(1), plainWidth + c.width);
    }
    frame->SetRunTabLoggerMark(-1, 5);
    for (int i = 0; i < strip->count(); ++i) {
        EXPECT_EQ(strip->GetItemRecord(i)->markKind, 2);
        EXPECT_EQ(strip->GetItemRecord(i)->markNumber, 0);
    }
    frame->SetRunTabLoggerMark(-2, 5);   // nothing
    for (int i = 3; i >= 0; --i)
        frame->RemoveRunTab(i);
    EXPECT_TRUE(strip->isHidden());
}

TEST_F(MainFrameTest, TabCaptionsAreShortenedInTheMiddle)
{
    EXPECT_EQ(CMainFrame::BuildRunTabText("Oven", ""), CString(" Oven "));
    EXPECT_EQ(CMainFrame::BuildRunTabText("Oven", "Logger 2"), CString(" Logger 2 - Oven "));
    // 28 characters at most: 11 first, the marker, 13 last.
    EXPECT_EQ(CMainFrame::BuildRunTabText("abcdefghijklmnopqrstuvwxyz0123456789", ""),
              CString(" abcdefghijk~xyz0123456789 "));
    // A long prefix still leaves 5.
    EXPECT_EQ(CMainFrame::BuildRunTabText("abcdefgh", "0123456789012345678901234567"), CString(" 0123456789012345678901234567 - ~h "));
}

// A main toolbar the user floated out of the frame stays floating where it
// stands, upright or lying, when the bar is built again (large buttons,
// captions, another user mode); a docked bar stays docked.
TEST_F(MainFrameTest, AFloatedToolbarStaysFloatingWhenTheBarIsBuiltAgain)
{
    frame->BuildMainToolbar(FALSE);
    QToolBar* bar = frame->GetMainToolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isWindow());
    EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(orientation);
        // Floated as a tool window of its own, 40 and 70 pixels from the
        // frame's corner.
        frame->removeToolBar(bar);
        bar->setParent(frame.get(), Qt::Tool);
        bar->setOrientation(orientation);
        const QPoint place = frame->geometry().topLeft() + QPoint(40, 70);
        bar->move(place);
        bar->show();
        options.SetLargeToolbarButtons(orientation == Qt::Vertical ? 1 : 0);
        frame->BuildMainToolbar(FALSE);
        EXPECT_TRUE(bar->isWindow()) << "still floating";
        EXPECT_EQ(bar->pos(), place);
        EXPECT_EQ(bar->orientation(), orientation);
        EXPECT_FALSE(bar->isHidden());
        EXPECT_FALSE(bar->actions().isEmpty());
    }
}

// A floating main toolbar lays its buttons out in as many rows as the user
// sizes it to; the frame's button lookups find them there, a rebuild keeps
// the rows, and the next session floats the bar again where and in the rows
// it floated.
TEST_F(MainFrameTest, AFloatingToolbarHoldsItsButtonsInTheRowsTheUserSizesItTo)
{
    frame->BuildMainToolbar(FALSE);
    QToolBar* bar = frame->GetMainToolbar();
    ASSERT_NE(bar, nullptr);
    frame->removeToolBar(bar);
    bar->setParent(frame.get(), Qt::Tool);
    const QPoint place = frame->geometry().topLeft() + QPoint(40, 70);
    bar->move(place);
    bar->show();
    frame->BuildMainToolbar(FALSE);
    ASSERT_TRUE(bar->isWindow());
    EXPECT_EQ(CToolBarInfo::GetBarRows(bar), 1);
    // The description's buttons and the bar's widgets for them.
    CToolBarInfo* info = frame->GetToolbarInfo();
    std::vector<UINT> commands;
    for (int i = 0; i < info->GetButtonCount(); ++i)
        if (info->GetButton(i)->GetCommandId() != 0)
            commands.push_back(static_cast<UINT>(info->GetButton(i)->GetCommandId()));
    ASSERT_GE(commands.size(), 6u);
    auto button = [&](UINT command) {
        return CToolBarInfo::GetButtonWidget(bar, CCommandRouter::Instance().Action(command));
    };
    ASSERT_NE(button(commands.front()), nullptr);
    const int height = std::max(button(commands.front())->sizeHint().height(), button(commands.front())->minimumHeight());
    auto rowTops = [&] {
        bar->layout()->activate();
        for (QWidget* w : bar->findChildren<QWidget*>())
            if (w->layout() != nullptr)
                w->layout()->activate();
        std::set<int> tops;
        for (UINT command : commands)
            if (QWidget* b = button(command); b != nullptr && b->isVisible())
                tops.insert(b->mapTo(bar, QPoint(0, 0)).y());
        return tops.size();
    };
    EXPECT_EQ(rowTops(), 1u) << "one line";

    // The user draws the bar down to three rows.
    bar->resize(bar->width(), 3 * height + height / 2);
    EXPECT_EQ(CToolBarInfo::GetBarRows(bar), 3);
    EXPECT_EQ(rowTops(), 3u);
    // The frame's lookups find the buttons in their rows.
    CUIntArray enabled;
    frame->GetEnabledToolbarCommands(enabled);
    EXPECT_EQ(static_cast<std::size_t>(enabled.GetSize()), commands.size()) << "every button found, enabled";
    CUIntArray second;
    second.Add(commands[1]);
    frame->EnableToolbarButtons(FALSE, &second);
    EXPECT_FALSE(button(commands[1])->isEnabled());
    EXPECT_TRUE(button(commands[0])->isEnabled());
    EXPECT_GT(frame->SetToolbarButtonCheck(commands[1], 0), 0) << "its place on the bar";
    frame->EnableToolbarButtons(TRUE, &second);

    // Rebuilt (another button size), the bar keeps its rows and its place.
    options.SetLargeToolbarButtons(1);
    frame->BuildMainToolbar(FALSE);
    EXPECT_EQ(CToolBarInfo::GetBarRows(bar), 3);
    EXPECT_EQ(bar->pos(), place);
    options.SetLargeToolbarButtons(0);

    // Closed and opened again: floating at its place, in its rows.
    frame->SaveFrameState();
    frame->addToolBar(Qt::TopToolBarArea, bar);
    bar->setParent(frame.get(), Qt::Widget);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    frame->BuildMainToolbar(FALSE);
    ASSERT_FALSE(bar->isWindow()) << "docked again";
    EXPECT_EQ(CToolBarInfo::GetBarRows(bar), 1);
    frame->RestoreBarsAndMenus();
    EXPECT_TRUE(bar->isWindow()) << "floating as it was";
    EXPECT_EQ(bar->pos(), place);
    EXPECT_EQ(CToolBarInfo::GetBarRows(bar), 3);
    EXPECT_EQ(rowTops(), 3u);
    // Docked when the frame closes, the next session docks it.
    bar->setParent(frame.get(), Qt::Widget);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    frame->SaveFrameState();
    frame->RestoreBarsAndMenus();
    EXPECT_FALSE(bar->isWindow());
    EXPECT_EQ(CToolBarInfo::GetBarRows(bar), 1);
    EXPECT_GE(CToolBarInfo::GetButtonIndex(bar, CCommandRouter::Instance().Action(commands[1])), 1);
}

TEST_F(MainFrameTest, MessagesOfTheRunningProgram)
{
    const SKalvixMessages& m = SKalvixMessages::Get();
    EXPECT_EQ(SendMessage(frame.get(), m.identity), static_cast<LRESULT>(m.identity));
    // No buttons before the toolbar is built.
    EXPECT_EQ(SendMessage(frame.get(), m.canActivate), 0);
    frame->BuildMainToolbar(FALSE);
    EXPECT_EQ(SendMessage(frame.get(), m.canActivate), 1);
    EXPECT_EQ(SendMessage(frame.get(), m.canDoComms), 1);
    doc.SetBusy(true);
    EXPECT_EQ(SendMessage(frame.get(), m.canDoComms), 0);
    doc.SetBusy(false);
    // Under a modal dialog the program cannot talk to a logger.
    LRESULT underModal = -1;
    QDialog modal;
    QTimer::singleShot(0, [&] {
        underModal = SendMessage(frame.get(), m.canDoComms);
        modal.reject();
    });
    modal.exec();
    EXPECT_EQ(underModal, 0);
}

// The logger tool bar's drop-down commands reach the window as the
// button's messages. Saving a logger writes that logger's run alone under
// a name the user chooses (never over the run file of all loggers);
// discarding asks first and takes the logger out of the set, and a set of
// one logger keeps it.
TEST_F(MainFrameTest, TheLoggerToolBarsCommandsSaveAndDiscardOneLoggerOfARecordedSet)
{
    SetVekfileSaveOptions(&options);
    const std::string path = WriteRunFile(folder.Path("three.vek"), 3, 20);
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    CVekfile* run = doc.GetVekfile();
    run->m_bMultiLogger = 1;
    run->SetLoggerName("A");
    for (const char* name : {"B", "C"}) {
        std::unique_ptr<CVekfile> logger = MakeRun(2, 20);
        logger->m_bMultiLogger = 1;
        logger->SetLoggerName(name);
        run->AddOverlay(logger.release());
    }
    const auto send = [this](const char* message, LPARAM value) {
        return SendMessage(frame.get(), RegisterWindowMessage(message), 0, value);
    };

    std::vector<std::string> asked;
    const std::string saved = folder.Path("logger C.vek");
    {
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                asked.push_back(std::string(request.fileName.GetString()));
                paths.push_back(saved.c_str());
                return true;
            });
        EXPECT_EQ(send(kEnhancedButtonSaveVekfile, 3), 0);
    }
    // The name offered is the run's with the logger's after it.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked.front().find("three - C"), std::string::npos) << asked.front();
    const std::unique_ptr<CVekfile> alone(OpenVekfile(saved.c_str(), 0));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(std::string(alone->GetLoggerName().GetString()), "C");
    EXPECT_EQ(alone->GetOverlayCount(), 0);
    EXPECT_FALSE(alone->IsMultiLoggerRun());
    EXPECT_FALSE(alone->IsOverlay());
    EXPECT_EQ(alone->GetProbeCount(), 2);
    EXPECT_EQ(run->GetOverlayCount(), 2) << "the run shown is not changed";
    EXPECT_EQ(std::string(run->GetFilename().GetString()), path);

    // Discarding B: No keeps it, Yes takes it out.
    messages.clear();
    EXPECT_EQ(send(kEnhancedButtonDiscardData, 2), 0);
    EXPECT_EQ(run->GetOverlayCount(), 2);
    {
        kalvix::ui::CScopedMessageBoxHandler yes([&](const kalvix::ui::SMessageBoxRequest& request) {
            messages.emplace_back(request.text);
            return IDYES;
        });
        EXPECT_EQ(send(kEnhancedButtonDiscardData, 2), 0);
        ASSERT_EQ(run->GetOverlayCount(), 1);
        EXPECT_EQ(std::string(run->GetOverlay(0)->GetLoggerName().GetString()), "C");
        // The run's own logger gives way to C, the last other logger. A
        // furnace survey shown on separate logger tabs stays one, its
        // survey analyses switched off until it is surveyed again.
        run->SetRunType(1);
        run->SetSeparateLoggerTabs(1, true);
        CResultsSet survey;
        const CFurnaceSurveyAnalysis surveyAnalysis;
        survey.AddAnalysis(&surveyAnalysis);
        run->AddResultsSet(survey);
        const auto surveyFlags = [run] {
            const CResultsSet* set = run->GetResultsSet(run->GetResultsSetCount() - 1);
            const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(CFurnaceSurveyAnalysis::kType, 0) : nullptr;
            return analysis != nullptr ? static_cast<long long>(analysis->GetFlags()) : -1LL;
        };
        ASSERT_EQ(surveyFlags(), 127);
        // The per-logger result lists lose A and point at C, which now
        // leads the run (a list without C has no current entry).
        CMultiLoggerResults& lists = run->GetMultiLoggerResults();
        lists.AddList({"A", "C"}, 0);
        lists.AddList({"C", "A"}, 1);
        lists.AddList({"A"}, 0);
        EXPECT_EQ(send(kEnhancedButtonDiscardData, 1), 0);
        EXPECT_EQ(surveyFlags(), 0);
        ASSERT_EQ(lists.GetListCount(), 3);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lists.GetList(i)->loggers, std::vector<CString>{"C"}) << i;
            EXPECT_EQ(lists.GetList(i)->current, 0) << i;
        }
        EXPECT_TRUE(lists.GetList(2)->loggers.empty());
        EXPECT_EQ(lists.GetList(2)->current, -1);
        EXPECT_TRUE(run->IsFurnaceSurveyRun());
        EXPECT_EQ(std::string(run->GetLoggerName().GetString()), "C");
        EXPECT_EQ(run->GetOverlayCount(), 0);
        EXPECT_EQ(run->GetProbeCount(), 2);
        // One logger left: nothing is asked, nothing goes.
        EXPECT_EQ(send(kEnhancedButtonDiscardData, 1), 0);
        EXPECT_EQ(run->GetProbeCount(), 2);
    }
    EXPECT_EQ(messages.size(), 3u);
    SetVekfileSaveOptions(nullptr);
}

TEST_F(MainFrameTest, CopyDataHandOver)
{
    const std::string path = WriteRunFile(folder.Path("handed.vek"), 2, 20);
    using namespace std::string_literals;
    struct Row
    {
        std::string payload;
        BOOL taken;
        int entries;
    };
    const std::vector<Row> rows = {
        {"kalvix-" + path + '\0', FALSE, 0},           // the prefix is exact
        {"OTHER" + path + '\0', FALSE, 0},
        {"KALVIX-" + path + '\0', TRUE, 1},
        {"KALVIX-" + path + '\0', TRUE, 1},            // open already: only switched to
        {"KALVIX-" + path + "\0garbage"s, TRUE, 1},    // the text ends at its zero
        {"KALVIX-"s + '\0', TRUE, 1},                  // an empty path goes on and fails to open
    };
    for (const Row& row : rows) {
        EXPECT_EQ(frame->OnCopyData(row.payload), row.taken) << row.payload;
        EXPECT_EQ(doc.GetEntryCount(), row.entries) << row.payload;
    }
    // A payload without a zero is read to its end and no further.
    const std::string unterminated = "KALVIX-" + path;
    EXPECT_TRUE(frame->OnCopyData(unterminated));
    EXPECT_EQ(doc.GetEntryCount(), 1);
    // Delivered as a window message too.
    CWindowMessageEvent event(WM_COPYDATA, 0, 0);
    event.m_data = "KALVIX-" + path + '\0';
    QApplication::sendEvent(frame.get(), &event);
    EXPECT_EQ(event.m_result, TRUE);
}

TEST_F(MainFrameTest, TabClicksSwitchTheCurrentRun)
{
    const std::string a = WriteRunFile(folder.Path("a.vek"));
    const std::string b = WriteRunFile(folder.Path("b.vek"));
    ASSERT_EQ(doc.OpenVekfile(a.c_str()), 1);
    ASSERT_EQ(doc.OpenVekfile(b.c_str()), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    frame->GetRunTabStrip()->SelectTab(0);
    EXPECT_EQ(frame->OnTabClicked(), 0);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    EXPECT_EQ(frame->GetKalvixView()->GetAnalysisView()->GetVekfile(), doc.GetVekfile());

    // A click on the strip goes through the graph view under it to the
    // frame; a view without a frame leaves it.
    frame->resize(900, 600);
    frame->show();
    QApplication::processEvents();
    CVantrelTabControl* strip = frame->GetRunTabStrip();
    QPoint second(-1, -1);
    for (int x = 0; x < strip->width() && second.x() < 0; ++x)
        if (strip->HitTest(QPoint(x, strip->height() / 2)) == 1)
            second = QPoint(x, strip->height() / 2);
    ASSERT_GE(second.x(), 0);
    QMouseEvent press(QEvent::MouseButtonPress, second, strip->mapToGlobal(second), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    CGraphView bare;
    EXPECT_EQ(SendMessage(&bare, RegisterWindowMessage("Vantrel Tab Control: Clicked"), 0, 0), 0);

    // The graph view made active again while the view data show: the next
    // still zoom draws its bottom axis again.
    CGraphView* graph = frame->GetGraphView();
    CGraphView::SetAxisRedrawPending(FALSE);
    graph->SetViewDataVisible(TRUE);
    ASSERT_TRUE(frame->SwitchToView(frame->GetKalvixView()));
    EXPECT_FALSE(CGraphView::IsAxisRedrawPending());
    ASSERT_TRUE(frame->SwitchToView(graph));
    EXPECT_TRUE(CGraphView::IsAxisRedrawPending());
    graph->SetViewDataVisible(FALSE);
    CGraphView::SetAxisRedrawPending(FALSE);
    frame->hide();
}

// The frame makes the views of the templates: the two main views share the
// panes of group 0, a view without a group has the view area to itself, and
// switching between views of one group only changes the active view.
TEST_F(MainFrameTest, TemplatesPlaceTheirViewsAndAreFoundByView)
{
    CDocTemplateList templates;
    RegisterMainViewTemplates(templates);
    CSDIDocTemplate* lone = templates.AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        130, &QLabel::staticMetaObject, [](CKalvixDoc*) -> QWidget* { return new QLabel("alone"); }, -1, 0, 0));
    // No view yet: nothing is found by class.
    EXPECT_EQ(templates.FindTemplateByViewClass(&CGraphView::staticMetaObject), nullptr);
    EXPECT_EQ(templates.GetFirstTemplate()->GetResourceId(), 128u);

    CKalvixDoc document;
    document.SetOptions(&options);
    SFrameContext context = ContextOf(templates);
    {
        CMainFrame window(&document, context);
        ASSERT_EQ(window.OnCreate(), 0);
        CSDIDocTemplate* graph = templates.GetAt(0);
        CSDIDocTemplate* main = templates.GetAt(1);
        ASSERT_NE(window.GetGraphView(), nullptr);
        EXPECT_EQ(graph->GetView(), window.GetGraphView());
        EXPECT_EQ(main->GetView(), window.GetKalvixView());
        EXPECT_EQ(templates.FindTemplateOfView(window.GetKalvixView()), main);
        EXPECT_EQ(templates.FindTemplateOfView(&window), nullptr);
        EXPECT_EQ(templates.FindTemplateOfView(nullptr), nullptr);
        // By class: the first whose view is of the class or derived from it.
        EXPECT_EQ(templates.FindTemplateByViewClass(&CKalvixView::staticMetaObject), main);
        EXPECT_EQ(templates.FindTemplateByViewClass(&QWidget::staticMetaObject), graph);
        EXPECT_EQ(templates.FindTemplateByViewClass(&QLabel::staticMetaObject), lone);

        // Group 0 first: graph above, main view below; the run tabs over the graph.
        QSplitter* splitter = window.GetSplitter(0);
        ASSERT_NE(splitter, nullptr);
        EXPECT_EQ(window.GetShownPane(), splitter);
        ASSERT_EQ(splitter->count(), 2);
        EXPECT_EQ(splitter->widget(0), window.GetGraphView());
        EXPECT_EQ(splitter->widget(1), window.GetKalvixView());
        EXPECT_EQ(window.GetActiveView(), window.GetGraphView());
        EXPECT_EQ(window.GetRunTabStrip()->parentWidget(), window.GetGraphView());

        EXPECT_TRUE(window.SwitchToView(&CKalvixView::staticMetaObject));
        EXPECT_EQ(window.GetShownPane(), splitter);
        EXPECT_EQ(window.GetActiveView(), window.GetKalvixView());
        // A tab click with no strip over the active view takes tab 0.
        EXPECT_EQ(window.OnTabClicked(), 0);

        // The view without a group fills the view area alone.
        EXPECT_TRUE(window.SwitchToView(lone->GetView()));
        EXPECT_EQ(window.GetShownPane(), lone->GetView());
        EXPECT_EQ(window.centralWidget()->geometry(), window.GetShownPane()->geometry());
        // Opening a run brings the graph's group back.
        const std::string path = WriteRunFile(folder.Path("shown.vek"));
        ASSERT_EQ(document.OpenVekfile(path.c_str()), 1);
        EXPECT_EQ(window.GetShownPane(), splitter);
        EXPECT_EQ(window.GetActiveView(), window.GetGraphView());
        EXPECT_FALSE(window.SwitchToView(&QToolBar::staticMetaObject));
    }
    // The views went with the frame.
    EXPECT_EQ(templates.GetAt(0)->GetView(), nullptr);
    EXPECT_EQ(templates.FindTemplateByViewClass(&CGraphView::staticMetaObject), nullptr);

    // A view that cannot be made fails the frame.
    CDocTemplateList failing;
    failing.AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        128, &CGraphView::staticMetaObject, [](CKalvixDoc*) -> QWidget* { return new QLabel; }, 0, 0, 0));
    context.templates = &failing;
    CMainFrame refused(&document, context);
    EXPECT_EQ(refused.OnCreate(), -1);
}

// During a live session a tab click switches runs only when more files are
// allowed then; a right click offers the tab menu; the strip keeps the width
// of the graph view; the device manager's request to resume telemetry on a
// USB receiver reaches the document.
TEST_F(MainFrameTest, RunTabClicksLiveSessionsAndTheStripWidth)
{
    const std::string a = WriteRunFile(folder.Path("a.vek"));
    const std::string b = WriteRunFile(folder.Path("b.vek"));
    ASSERT_EQ(doc.OpenVekfile(a.c_str()), 1);
    ASSERT_EQ(doc.OpenVekfile(b.c_str()), 1);
    CVantrelTabControl* strip = frame->GetRunTabStrip();
    strip->SelectTab(0);
    doc.SetRealTimeSession(true);
    options.SetAllowMultipleFilesInRealTime(0);
    frame->OnRunTabClicked(false, QPoint());
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    options.SetAllowMultipleFilesInRealTime(1);
    frame->OnRunTabClicked(false, QPoint());
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    doc.SetRealTimeSession(false);
    size_t offered = 0;
    {
        kalvix::ui::CScopedPopupMenuHandler menus([&offered](QMenu& menu, const QPoint&) -> QAction* {
            offered = static_cast<size_t>(menu.actions().size());
            return nullptr;
        });
        frame->OnRunTabClicked(true, QPoint(5, 5));
    }
    EXPECT_EQ(offered, doc.GetRunTabMenuCommands().size());
    EXPECT_GT(offered, 0u);

    frame->resize(900, 600);
    frame->show();
    QApplication::processEvents();
    frame->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(strip->width(), frame->GetGraphView()->width());
    frame->hide();

    int resumed = 0;
    frame->m_onResumeTelemetry = [&resumed] { ++resumed; };
    EXPECT_EQ(SendMessage(frame.get(), RegisterWindowMessage(std::string(kMsgResumeTelemetryOnUsb).c_str())), 0);
    EXPECT_EQ(resumed, 1);

    // The real-time items of the menu bar come and go.
    frame->SetMainMenu(LoadMenuResource(3261, nullptr));
    int top, position, sub;
    frame->SetRealTimeStartItems(0);
    frame->SetRealTimeStopItem(0);
    EXPECT_TRUE(FindMenuCommand(&frame->GetMainMenu(), 32840, &top, &position, &sub));
    EXPECT_TRUE(FindMenuCommand(&frame->GetMainMenu(), 32924, &top, &position, &sub));
    frame->SetRealTimeStartItems(1);
    frame->SetRealTimeStopItem(1);
    EXPECT_FALSE(FindMenuCommand(&frame->GetMainMenu(), 32840, &top, &position, &sub));
    EXPECT_FALSE(FindMenuCommand(&frame->GetMainMenu(), 32924, &top, &position, &sub));
}

// The frame base alone: a group of two columns stands side by side, views
// without a group take the view area in turn.
TEST(SdiFrame, ColumnsAndLoneViewsTakeTheViewAreaInTurn)
{
    CSDIFrameWnd frame;
    auto* left = new QLabel("left");
    auto* right = new QLabel("right");
    auto* lone = new QLabel("lone");
    auto* other = new QLabel("other");
    EXPECT_FALSE(frame.OnCreateClient({{left, 0, 0, 0}, {nullptr, -1, 0, 0}}));
    ASSERT_TRUE(frame.OnCreateClient({{lone, -1, 0, 0}, {right, 0, 0, 1}, {left, 0, 0, 0}, {other, -1, 0, 0}}));
    // The first registered view is shown first.
    EXPECT_EQ(frame.GetShownPane(), lone);
    QSplitter* splitter = frame.GetSplitter(0);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0), left);
    EXPECT_EQ(splitter->widget(1), right);
    EXPECT_EQ(frame.GetSplitter(1), nullptr);
    EXPECT_TRUE(frame.SwitchToView(other));
    EXPECT_EQ(frame.GetShownPane(), other);
    EXPECT_TRUE(frame.SwitchToView(right));
    EXPECT_EQ(frame.GetShownPane(), splitter);
    EXPECT_TRUE(frame.SwitchToView(left));
    EXPECT_EQ(frame.GetShownPane(), splitter);
    EXPECT_EQ(frame.GetActiveView(), left);
    QLabel stranger;
    EXPECT_FALSE(frame.SwitchToView(&stranger));
    EXPECT_EQ(frame.GetActiveView(), left);
}

// The graph and the analysis view below it come back as the user left
// them in a window smaller than the screen, start after start: a share the
// analysis view's least height (305 of the screen's pixels) does not cut
// comes back as it was; one it cuts is cut once, not again at every start;
// and the graph is never squashed to a strip.
TEST_F(MainFrameTest, TheGraphPaneKeepsItsHeightFromStartToStart)
{
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
    ASSERT_GT(screen, 400);
    const int windowHeight = screen * 2 / 3;
    for (const int percent : {40, 75}) {
        SCOPED_TRACE(percent);
        int upper = -1;
        for (int start = 0; start < 4; ++start) {
            SCOPED_TRACE(start);
            CDocTemplateList templates;
            RegisterMainViewTemplates(templates);
            CKalvixDoc document;
            document.SetOptions(&options);
            CMainFrame window(&document, ContextOf(templates));
            ASSERT_EQ(window.OnCreate(), 0);
            window.resize(700, windowHeight);
            window.show();
            QApplication::processEvents();
            QSplitter* splitter = window.GetSplitter(0);
            ASSERT_NE(splitter, nullptr);
            if (start == 0) {
                const int total = splitter->sizes()[0] + splitter->sizes()[1];
                splitter->setSizes({total * percent / 100, total - total * percent / 100});
                QApplication::processEvents();
                upper = splitter->sizes()[0];
            } else if (percent == 75 && start == 1) {
                // Cut to leave the analysis view its height, once.
                EXPECT_LE(splitter->sizes()[0], upper);
                upper = splitter->sizes()[0];
            } else {
                EXPECT_NEAR(splitter->sizes()[0], upper, 6) << "the graph's height after a restart";
            }
            // Dragged as far as it goes, the graph keeps a height to read.
            if (start == 3) {
                const int kept = splitter->sizes()[0];
                splitter->setSizes({0, windowHeight});
                QApplication::processEvents();
                EXPECT_GE(splitter->sizes()[0], 120);
                splitter->setSizes({kept, windowHeight - kept});
            }
            window.SaveFrameState();
            window.hide();
        }
    }
}

// The usual keys of the File and Edit menus run their commands from
// anywhere in the main window, and the menus show them.
TEST_F(MainFrameTest, FileAndEditCommandsHaveTheirUsualKeys)
{
    std::unique_ptr<CVekfile> made = MakeRun(2, 50);
    doc.AddVekfile(made.get());
    doc.UpdateAllViews(kHintRedraw);
    // Whatever the commands ask for is turned down.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [](const kalvix::ui::SFileChooserRequest&, std::vector<CString>&, int&) { return false; });
    kalvix::ui::CScopedModalLoopHandler dialogs([](QDialog&) { return IDCANCEL; });
    ShowWithMainMenu();
    struct SKeyCase
    {
        UINT command;
        Qt::Key key;
        const char* shown;
    };
    const SKeyCase cases[] = {{ID_FILE_SAVE, Qt::Key_S, "Ctrl+S"},
                              {ID_OPEN_RUN_FILES, Qt::Key_O, "Ctrl+O"},
                              {ID_FILE_PRINT_DIRECT, Qt::Key_P, "Ctrl+P"},
                              {ID_EDIT_COPY, Qt::Key_C, "Ctrl+C"},
                              {ID_CLOSE_RUN, Qt::Key_W, "Ctrl+W"}};
    for (const SKeyCase& c : cases) {
        QAction* action = CCommandRouter::Instance().Action(c.command);
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(c.shown)) << c.command;
        EXPECT_EQ(PressCtrl(c.command, c.key), 1) << c.shown;
    }
    // Commands without a usual key get none.
    EXPECT_TRUE(CCommandRouter::Instance().Action(ID_HELP_TOPIC)->shortcut().isEmpty());
    frame->hide();
}

// A command's key follows the run open when it is pressed, not the state its
// menu item had when the menu last showed: the menus opened with no run (Save,
// Print, Copy and Close greyed), a run opened, and each key runs its command;
// once Ctrl+W has closed the run they run nothing, the menus not opened again.
TEST_F(MainFrameTest, ACommandsKeyFollowsTheRunOpenNowNotItsMenuWhenLastShown)
{
    kalvix::ui::CScopedFileChooserHandler chooser(
        [](const kalvix::ui::SFileChooserRequest&, std::vector<CString>&, int&) { return false; });
    kalvix::ui::CScopedModalLoopHandler dialogs([](QDialog&) { return IDCANCEL; });
    ShowWithMainMenu();
    const std::pair<UINT, Qt::Key> keys[] = {{ID_FILE_SAVE, Qt::Key_S},
                                             {ID_FILE_PRINT_DIRECT, Qt::Key_P},
                                             {ID_EDIT_COPY, Qt::Key_C},
                                             {ID_CLOSE_RUN, Qt::Key_W}};
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        emit menu->aboutToShow();
    for (const auto& [command, key] : keys)
        ASSERT_FALSE(CCommandRouter::Instance().Action(command)->isEnabled()) << command << " greyed without a run";

    std::unique_ptr<CVekfile> made = MakeRun(2, 50);
    doc.AddVekfile(made.get());
    doc.UpdateAllViews(kHintRedraw);
    for (const auto& [command, key] : keys)
        EXPECT_EQ(PressCtrl(command, key), 1) << command;
    ASSERT_EQ(doc.GetEntryCount(), 0) << "Ctrl+W closed the run";
    for (const auto& [command, key] : keys)
        EXPECT_EQ(PressCtrl(command, key), 0) << command;
    frame->hide();
}

// Alt and a menu's access key open the menu; the access key of an item
// then runs its command, as on any desktop: Alt+L, C is Communications
// Set-up, not a highlight that waits for Enter.
TEST_F(MainFrameTest, AMenusAccessKeysOpenItAndRunTheCommand)
{
    kalvix::ui::CScopedModalLoopHandler dialogs([](QDialog&) { return IDCANCEL; });
    frame->SetMainMenu(LoadMenuResource(3261, nullptr));
    frame->resize(640, 480);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    QApplication::processEvents();
    struct SKeyCase
    {
        Qt::Key menu;
        Qt::Key item;
        UINT command;
    };
    // Commands that need no open run.
    const SKeyCase cases[] = {{Qt::Key_L, Qt::Key_C, ID_COMMUNICATIONS_SETUP},
                              {Qt::Key_L, Qt::Key_R, ID_RESET_LOGGER},
                              {Qt::Key_L, Qt::Key_D, ID_DOWNLOAD_LOGGER},
                              {Qt::Key_T, Qt::Key_O, ID_GLOBAL_OPTIONS}};
    for (const SKeyCase& c : cases) {
        SCOPED_TRACE(c.command);
        QAction* action = CCommandRouter::Instance().Action(c.command);
        ASSERT_NE(action, nullptr);
        int triggered = 0;
        const QMetaObject::Connection counting =
            QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        QWidget* target = frame->focusWidget() != nullptr ? frame->focusWidget() : frame.get();
        const QString menuKey = QKeySequence(c.menu).toString().toLower();
        QKeyEvent alt(QEvent::ShortcutOverride, c.menu, Qt::AltModifier, menuKey);
        QApplication::sendEvent(target, &alt);
        QKeyEvent open(QEvent::KeyPress, c.menu, Qt::AltModifier, menuKey);
        QApplication::sendEvent(target, &open);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Alt+" << menuKey.toStdString() << " opened no menu";
        const QString itemKey = QKeySequence(c.item).toString().toLower();
        QKeyEvent press(QEvent::KeyPress, c.item, Qt::NoModifier, itemKey);
        QApplication::sendEvent(menu, &press);
        QApplication::processEvents();
        EXPECT_EQ(triggered, 1);
        if (QWidget* still = QApplication::activePopupWidget())
            still->close();
        QObject::disconnect(counting);
    }
    frame->hide();
}

TEST_F(MainFrameTest, DeveloperMenuOnceAndBarState)
{
    frame->SetMainMenu(LoadMenuResource(3261, nullptr));
    const size_t popups = frame->GetMainMenu().popups.size();
    frame->SetDeveloperMenu(TRUE);
    frame->SetDeveloperMenu(TRUE);
    EXPECT_EQ(frame->GetMainMenu().popups.size(), popups + 1);
    frame->SetDeveloperMenu(FALSE);
    EXPECT_EQ(frame->GetMainMenu().popups.size(), popups);
    // The service commands the options ask for come with the developer
    // menu, before its live display hint, when the menu lacks them.
    options.SetSetRax21Location(1);
    options.SetShowViewLoggerFileSystemMenu(1);
    CMenuBar plain = LoadMenuResource(3261, nullptr);
    for (UINT command : {ID_SET_LOGGER_TELEMETRY_LOCATION, ID_SET_RECEIVER_TELEMETRY_LOCATION, ID_VIEW_LOGGER_FILE_SYSTEM}) {
        int top, position, sub;
        while (FindMenuCommand(&plain, command, &top, &position, &sub))
            RemoveMenuItemAt(&plain, top, position, sub);
    }
    frame->SetMainMenu(plain);
    frame->SetDeveloperMenu(TRUE);
    const std::vector<SMenuItem>& developer = frame->GetMainMenu().popups[popups - 1].items;
    std::vector<UINT> ids;
    for (const SMenuItem& item : developer)
        ids.push_back(item.id);
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<UINT>(ids.begin(), ids.begin() + 4),
              (std::vector<UINT>{ID_SET_RECEIVER_TELEMETRY_LOCATION, ID_SET_LOGGER_TELEMETRY_LOCATION,
                                 ID_VIEW_LOGGER_FILE_SYSTEM, ID_LIVE_DISPLAY_HINT}));
    frame->SetDeveloperMenu(FALSE);
    frame->SetMainMenu(LoadMenuResource(3261, nullptr));

    // A saved state naming a bar the frame does not have is deleted.
    CIniFile* ini = options.GetIniFile();
    ini->WriteString("Toolbar State-Summary", "Bars", "MainToolbar,NoSuchBar");
    ini->WriteString("Toolbar State-Bar0", "Id", "59392");
    frame->RestoreBarsAndMenus();
    std::string value;
    EXPECT_FALSE(ini->ReadString("Toolbar State-Summary", "Bars", value));
    EXPECT_FALSE(ini->ReadString("Toolbar State-Bar0", "Id", value));
    frame->SaveFrameState();
    EXPECT_TRUE(ini->ReadString("Toolbar State-Summary", "Bars", value));
}

TEST_F(MainFrameTest, DeviceChangesReachTheDocument)
{
    int changes = 0;
    frame->m_onDeviceChange = [&changes] { ++changes; };
    EXPECT_EQ(SendMessage(frame.get(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL), TRUE);
    EXPECT_EQ(SendMessage(frame.get(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE), TRUE);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(CDeviceChangeMonitor::EventOfAction("add"), DBT_DEVICEARRIVAL);
    EXPECT_EQ(CDeviceChangeMonitor::EventOfAction("remove"), DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(CDeviceChangeMonitor::EventOfAction("change"), DBT_DEVNODES_CHANGED);
    EXPECT_EQ(CDeviceChangeMonitor::EventOfAction(nullptr), DBT_DEVNODES_CHANGED);
    // Where the kernel's events can be read the monitor runs; elsewhere the
    // program goes on without it.
    CDeviceChangeMonitor monitor(frame.get());
    const bool started = monitor.Start();
    EXPECT_EQ(started, monitor.IsRunning());
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
}

TEST_F(MainFrameTest, TrayIconWithoutATray)
{
    // The offscreen platform has no tray: the icon cannot be made.
    EXPECT_EQ(SendMessage(frame.get(), RegisterWindowMessage(std::string(kMsgShowTrayIcon).c_str())), -1);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(SendMessage(frame.get(), RegisterWindowMessage(std::string(kMsgHideTrayIcon).c_str())), 0);
    // A prediction error leaves the frame enabled again.
    SendMessage(frame.get(), RegisterWindowMessage(std::string(kMsgPredictionError).c_str()));
    EXPECT_TRUE(frame->isEnabled());
    // Cancelling from the tray menu (command 32863) is an abort.
    std::vector<int> events;
    frame->m_onPredictionEvent = [&events](int event) { events.push_back(event); };
    frame->setEnabled(false);
    EXPECT_TRUE(CCommandRouter::Instance().Execute(32863));
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_TRUE(frame->isEnabled());
    // The recipes found so far go into the icon's tip (kept for when an
    // icon can be made).
    EXPECT_EQ(SendMessage(frame.get(), RegisterWindowMessage(std::string(kMsgPredictionMatchFound).c_str()), 7), 0);
    EXPECT_EQ(std::string(frame->GetTrayToolTip()), "Predictions found: 7");
}

// A desktop with a tray: the icon of a running prediction has its menu,
// and a double click on it runs the menu's third item, Cancel Prediction.
// The calls are kept where the icon can still write when the frame goes,
// after the test's own variables.
class CFrameTrayBackend : public CTrayBackend
{
public:
    explicit CFrameTrayBackend(CTrayBackend** self, std::shared_ptr<std::string> calls) : m_calls(std::move(calls))
    {
        *self = this;
    }
    bool Add(const QIcon&, const QString& tip) override { return Note('A', tip); }
    bool Modify(const QIcon&, const QString& tip) override { return Note('M', tip); }
    bool Delete() override
    {
        *m_calls += 'D';
        return true;
    }
    QString tip;

private:
    bool Note(char call, const QString& text)
    {
        *m_calls += call;
        tip = text;
        return true;
    }
    std::shared_ptr<std::string> m_calls;
};

TEST_F(MainFrameTest, TheTrayIconOfAPredictionCancelsItFromItsMenu)
{
    auto message = [](std::string_view name) { return RegisterWindowMessage(std::string(name).c_str()); };
    CTrayBackend* backend = nullptr;
    const auto calls = std::make_shared<std::string>();
    CSystemTray::BackendFactory previous = CSystemTray::SetBackendFactory(
        [&] { return std::make_unique<CFrameTrayBackend>(&backend, calls); });
    std::vector<int> events;
    frame->m_onPredictionEvent = [&events](int event) { events.push_back(event); };

    EXPECT_EQ(SendMessage(frame.get(), message(kMsgShowTrayIcon)), 1);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(*calls, "A");
    SendMessage(frame.get(), message(kMsgPredictionMatchFound), 3);
    EXPECT_EQ(static_cast<CFrameTrayBackend*>(backend)->tip, QString("Predictions found: 3"));

    // A right click shows the icon's menu with its default item marked.
    QStringList shown;
    QString marked;
    {
        kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                shown << action->text();
            marked = menu.defaultAction() ? menu.defaultAction()->text() : QString();
            return nullptr;
        });
        backend->NotifyMouse(WM_RBUTTONUP);
    }
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(marked, shown.at(2));
    EXPECT_TRUE(events.empty());

    // The double click cancels the prediction; the icon goes away with it
    // and comes back for the next prediction.
    backend->NotifyMouse(WM_LBUTTONDBLCLK);
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(*calls, "AMD");
    EXPECT_EQ(SendMessage(frame.get(), message(kMsgShowTrayIcon)), 1);
    EXPECT_EQ(*calls, "AMDA");
    CSystemTray::SetBackendFactory(std::move(previous));
    frame->m_onPredictionEvent = nullptr;
}

TEST_F(MainFrameTest, ACancelWindowLivesFromTheStartOfAPredictionToItsEnd)
{
    auto message = [](std::string_view name) { return RegisterWindowMessage(std::string(name).c_str()); };
    SendMessage(frame.get(), message(kMsgShowTrayIcon));
    QPointer<CCancelPredictionDlg> first = frame->GetCancelPredictionDialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_FALSE(frame->isEnabled());
    // A second start replaces the window: one at a time.
    SendMessage(frame.get(), message(kMsgShowTrayIcon));
    QPointer<CCancelPredictionDlg> dialog = frame->GetCancelPredictionDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_NE(dialog.data(), first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    SendMessage(frame.get(), message(kMsgPredictionStatus), 12);
    EXPECT_FALSE(kalvix::ui::GetControlQText(dialog->GetDlgItem(IDC_CANCEL_PREDICTION_STATUS)).isEmpty());
    EXPECT_TRUE(kalvix::ui::GetControlQText(dialog->GetDlgItem(IDC_CANCEL_PREDICTION_STATUS)).contains("12"));

    // Cancel reaches the disabled frame, which ends the window once the
    // window's own handling has returned.
    std::vector<int> events;
    frame->m_onPredictionEvent = [&events](int event) { events.push_back(event); };
    dialog->GetCancelButton()->click();
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->GetCancelPredictionDialog(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST(WindowMessageNames, EveryNameHasANumberOfItsOwn)
{
    std::set<UINT> numbers;
    for (std::string_view name : kWindowMessageNames) {
        const UINT number = RegisterWindowMessage(std::string(name).c_str());
        EXPECT_GE(number, 0xC000u) << name;
        EXPECT_TRUE(numbers.insert(number).second) << name;
    }
    EXPECT_EQ(numbers.size(), kWindowMessageNames.size());
}

// A prediction worker whose thread sends "Prediction: Aborted" to the frame
// and waits in the send, as the prediction does.
class FakeWorker : public IPredictionWorker
{
public:
    explicit FakeWorker(QObject* frame)
    {
        m_thread = std::thread([this, frame] {
            QMetaObject::invokeMethod(
                frame, [frame] { SendMessage(frame, RegisterWindowMessage("Prediction: Aborted")); },
                Qt::BlockingQueuedConnection);
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_ended = true;
        });
    }
    ~FakeWorker() override
    {
        if (m_thread.joinable())
            m_thread.detach();
    }
    void RequestStop() override { m_stop = true; }
    void Join() override
    {
        // A join that cannot finish is reported, not waited for.
        for (int i = 0; i < 3000 && !m_ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_ended) {
            m_thread.join();
            joined = true;
        }
    }
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    bool joined = false;

private:
    std::thread m_thread;
};

// A main frame of its own, disabled as while a search runs, recording the
// prediction events it hears.
class PredictionWorkerFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        context.options = &options;
        context.features = &features;
        frame = std::make_unique<CMainFrame>(&doc, context);
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->m_onPredictionEvent = [this](int event) { events.push_back(event); };
        frame->setEnabled(false);
    }
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    CKalvixDoc doc;
    SFrameContext context;
    std::unique_ptr<CMainFrame> frame;
    std::vector<int> events;
};

TEST_F(PredictionWorkerFrame, AnAbortedPredictionIsJoinedAfterItsMessage)
{
    FakeWorker worker(frame.get());
    frame->SetPredictionWorker(&worker);
    for (int i = 0; i < 500 && !worker.joined; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(worker.joined);
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->GetPredictionWorker(), nullptr);
}

// The search's own window and worker: the worker reports its abort by a sent
// message while the frame's thread waits for it to end (a new search, a
// prediction closed). The wait ends, and the message reaches the frame
// once its thread handles messages again.
TEST_F(PredictionWorkerFrame, AWorkerSendingWhileTheFrameJoinsItDoesNotFreezeTheFrame)
{
    CFramePredictionWindow window(frame.get());
    CPredictor failing;
    failing.SetSearchMode(1);  // computes nothing: the worker sends its abort at once
    ASSERT_TRUE(StartPredictionThread(&window, &failing));
    frame->SetPredictionWorker(&window);
    JoinPredictionThread();  // on the frame's thread, handling no message
    EXPECT_FALSE(IsPredictionThreadRunning());
    EXPECT_TRUE(events.empty());

    for (int i = 0; i < 500 && events.empty(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_TRUE(frame->isEnabled());
    QApplication::processEvents();  // the frame's own join of the ended worker
}

TEST(MainFrameFaults, BakeChartCopyOfAGraphThatIsGoneIsIgnored)
{
    // The copy runs from the export dialog, with a current run.
    FakeFrame host;
    CKalvixDoc doc;
    doc.SetFrame(&host);
    doc.AppendEntry("", MakeRun(2, 10).release());
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    // The picture of the chart is chosen and confirmed.
    kalvix::ui::CScopedModalLoopHandler confirm([](QDialog& shown) {
        static_cast<CBakeChartExportDlg&>(shown).m_kind = CBakeChartExportDlg::kPicture;
        return IDOK;
    });
    CKalvixView view(&doc);
    std::vector<QWidget*> copied;
    view.m_copyBakeChart = [&copied](QWidget* graph) { copied.push_back(graph); };
    auto* graph = new QWidget;
    ASSERT_TRUE(PostBakeChartCopy(&view, graph));
    QApplication::processEvents();
    EXPECT_EQ(copied, std::vector<QWidget*>{graph});
    ASSERT_TRUE(PostBakeChartCopy(&view, graph));
    delete graph;
    QApplication::processEvents();
    EXPECT_EQ(copied.size(), 1u);
    EXPECT_EQ(FindBakeChartGraph(12345), nullptr);
}

}  // namespace main_frame_test

namespace main_frame_test {

TEST(AboutBox, ShowsTheMarkedNameAndClosesItselfInALiveSession)
{
    CScopedStringTable texts({{121, "Version "}, {1763, "(R)"}, {1764, "(TM)"}, {1765, "build"}, {5468, "Marks"}});
    CAboutDlg::SContent content;
    content.productName = "Vantrel Oven Kelvo";
    content.fileVersion = "9, 1, 0, 0";
    content.textOf = [](UINT id) { return kalvix::ui::LoadKitString(id); };
    for (bool live : {false, true}) {
        SCOPED_TRACE(live);
        CAboutDlg about(content, live);
        const auto* version = about.findChild<QLabel*>(QStringLiteral("Version1449"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), QStringLiteral("Vantrel(R) Oven Kelvo(R) Version 9.01\n(build)"));
        // The marks named, upper case, each followed by its description, in
        // the bullet list without bullets; the list is as tall as its texts.
        const auto* list = about.findChild<CBulletPointList*>(QStringLiteral("TrademarkList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(kalvix::ui::GetControlId(list), 1000);
        ASSERT_NE(list->GetItem(3), nullptr);
        EXPECT_EQ(list->GetItem(4), nullptr);
        EXPECT_EQ(list->GetItem(0)->text, CString("VANTREL"));
        EXPECT_EQ(list->GetItem(2)->text, CString("OVEN KELVO"));
        EXPECT_TRUE(list->GetItem(3)->text.Find("in the field of product finishing.") >= 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(list->GetItem(i)->kind, 2);
            EXPECT_EQ(list->GetItem(i)->marker, nullptr);
        }
        EXPECT_TRUE(list->IsLaidOut());
        EXPECT_GT(list->height(), list->GetItem(3)->textWindow->geometry().bottom());
        EXPECT_GT(list->GetItem(3)->textWindow->geometry().top(), list->GetItem(2)->textWindow->geometry().bottom());
        EXPECT_GT(list->GetItem(3)->textWindow->height(), list->GetItem(2)->textWindow->height());
        ASSERT_EQ(about.GetAutoCloseTimer() != nullptr, live);
        if (live) {
            EXPECT_EQ(about.GetAutoCloseTimer()->interval(), 120000);
            about.show();
            // Timing out ends the box as if cancelled.
            QMetaObject::invokeMethod(about.GetAutoCloseTimer(), "timeout", Qt::DirectConnection);
            EXPECT_EQ(about.result(), QDialog::Rejected);
            EXPECT_FALSE(about.isVisible());
        }
    }
    // No trademark in the name: no trademark block.
    content.productName = "Profiler";
    CAboutDlg plain(content, false);
    EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("TrademarkHeading")), nullptr);
    EXPECT_EQ(plain.findChild<CBulletPointList*>(), nullptr);
}

}  // namespace main_frame_test

namespace main_frame_test {

// The buttons' and the tray's drop-down menus come from the menu resources
// while the frame lives; the toolbar draws its own pictures and keeps the
// caption of a command without one.
TEST_F(MainFrameTest, DropDownMenusAndToolbarPictures)
{
    QMenu direct;
    ASSERT_TRUE(CMainFrame::FillMenuFromResource(3261, direct, [](UINT) { return CString(); }));
    ASSERT_FALSE(direct.actions().isEmpty());
    EXPECT_EQ(direct.actions().front()->data().toUInt(), LoadMenuResource(3261, nullptr).popups.front().items.front().id);
    QMenu none;
    EXPECT_FALSE(CMainFrame::FillMenuFromResource(1, none, nullptr));

    CEnhancedButton::MenuSource button = CEnhancedButton::SetMenuSource(nullptr);
    CEnhancedButton::SetMenuSource(button);
    CSystemTray::MenuSource tray = CSystemTray::SetMenuSource(nullptr);
    CSystemTray::SetMenuSource(tray);
    ASSERT_TRUE(button && tray);
    QMenu filled;
    EXPECT_TRUE(tray(3261, filled));
    EXPECT_EQ(filled.actions().size(), direct.actions().size());

    frame->BuildMainToolbar(FALSE);
    QToolBar* bar = frame->GetMainToolbar();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    bool open = false;
    bool captionOnly = false;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        if (action == CCommandRouter::Instance().Action(ID_OPEN_RUN_FILES))
            open = !action->icon().isNull();
        else if (action->icon().isNull() && !action->text().isEmpty())
            captionOnly = true;
    }
    EXPECT_TRUE(open);
    EXPECT_TRUE(captionOnly);
    // A picture is drawn, not blank.
    const QImage picture = ToolbarPicture(ID_FILE_SAVE, QSize(16, 15)).pixmap(16, 15).toImage();
    int painted = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            painted += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(painted, 100);
    EXPECT_TRUE(ToolbarPicture(1, QSize(16, 15)).isNull());

    frame.reset();
    EXPECT_FALSE(CSystemTray::SetMenuSource(nullptr));
    EXPECT_FALSE(CEnhancedButton::SetMenuSource(nullptr));
}

// Coming back to the program redraws the views; the desktop session may end
// only when the document lets its runs go.
TEST_F(MainFrameTest, ActivationAndTheEndOfTheSession)
{
    RecordingView view;
    doc.AddView(&view);
    frame->OnActivateApp(FALSE);
    EXPECT_TRUE(view.hints.empty());
    frame->OnActivateApp(TRUE);
    EXPECT_EQ(view.hints, std::vector<int>{0});
    doc.RemoveView(&view);

    EXPECT_TRUE(frame->OnQueryEndSession());
    doc.AppendEntry(folder.Path("changed.vek").c_str(), MakeRun(2, 10).release());
    doc.SetCurrentEntry(0);
    doc.UpdateEntryTitle(TRUE, 0);
    for (const int answer : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(testing::Message() << "answer " << answer);
        kalvix::ui::CScopedMessageBoxHandler asked([answer](const kalvix::ui::SMessageBoxRequest&) { return answer; });
        EXPECT_EQ(frame->OnQueryEndSession() != FALSE, answer != IDCANCEL);
    }
}

std::vector<UINT> EnabledToolbarCommands(const CMainFrame& frame)
{
    CUIntArray commands;
    frame.GetEnabledToolbarCommands(commands);
    std::vector<UINT> list;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i)
        list.push_back(commands.GetAt(i));
    return list;
}

// The main toolbar's buttons are enabled and disabled by command, report the
// enabled ones, and become check buttons; large pictures are 32 wide.
TEST_F(MainFrameTest, ToolbarButtonsByCommand)
{
    frame->BuildMainToolbar(FALSE);
    EXPECT_FALSE(frame->HasLargeToolbarButtons());
    std::vector<UINT> all;
    for (const SToolbarEntry& entry : frame->GetToolbarEntries())
        if (entry.kind != 1)
            all.push_back(entry.command);
    ASSERT_GE(all.size(), 3u);

    frame->EnableAllToolbarButtons(FALSE);
    EXPECT_TRUE(EnabledToolbarCommands(*frame).empty());
    frame->EnableAllToolbarButtons(TRUE);
    EXPECT_EQ(EnabledToolbarCommands(*frame), all);
    CUIntArray some;
    some.Add(all[0]);
    some.Add(all[2]);
    frame->EnableToolbarButtons(FALSE, &some);
    frame->EnableToolbarButtons(TRUE, nullptr);   // no list: nothing
    std::vector<UINT> rest = all;
    rest.erase(rest.begin() + 2);
    rest.erase(rest.begin());
    EXPECT_EQ(EnabledToolbarCommands(*frame), rest);

    QToolBar* bar = frame->GetMainToolbar();
    QAction* action = CCommandRouter::Instance().Action(all[1]);
    const int index = static_cast<int>(bar->actions().indexOf(action));
    struct Case
    {
        int state;
        int result;
        bool checked;
    };
    for (const Case& c : {Case{1, 0, true}, Case{2, index, false}, Case{0, index, false}, Case{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        EXPECT_EQ(frame->SetToolbarButtonCheck(all[1], c.state), c.result);
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->isChecked(), c.checked);
    }
    EXPECT_EQ(frame->SetToolbarButtonCheck(1, 0), -1);

    // Live mode leaves only the commands given on, and swaps the zoom
    // menu's saved-zoom items for the live run's zoom; leaving it (once,
    // however often asked) puts everything back.
    frame->SetMainMenu(LoadMenuResource(3261, nullptr));
    frame->EnableAllToolbarButtons(TRUE);
    int top, position, sub;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frame->SetLiveMode(true, {all[1]});
        frame->SetLiveMode(true, {all[1]});
        EXPECT_TRUE(frame->IsInLiveMode());
        EXPECT_EQ(EnabledToolbarCommands(*frame), std::vector<UINT>{all[1]});
        EXPECT_FALSE(FindMenuCommand(&frame->GetMainMenu(), ID_SAVED_ZOOMS, &top, &position, &sub));
        EXPECT_FALSE(FindMenuCommand(&frame->GetMainMenu(), ID_STORE_ZOOM, &top, &position, &sub));
        ASSERT_TRUE(FindMenuCommand(&frame->GetMainMenu(), ID_ZOOM_LIVE_FULL, &top, &position, &sub));
        int processTop, processPosition, processSub;
        ASSERT_TRUE(FindMenuCommand(&frame->GetMainMenu(), ID_ZOOM_PROCESS, &processTop, &processPosition, &processSub));
        EXPECT_EQ(position, processPosition + 1) << "right after the process zoom";
        // The Customise sheet rebuilds the bar and reloads the menu during
        // the session: both keep the session's form.
        frame->BuildMainToolbar(FALSE);
        EXPECT_EQ(EnabledToolbarCommands(*frame), std::vector<UINT>{all[1]});
        frame->SetMainMenu(LoadMenuResource(3261, nullptr));
        EXPECT_FALSE(FindMenuCommand(&frame->GetMainMenu(), ID_SAVED_ZOOMS, &top, &position, &sub));
        EXPECT_TRUE(FindMenuCommand(&frame->GetMainMenu(), ID_ZOOM_LIVE_FULL, &top, &position, &sub));
        frame->SetLiveMode(false, {});
        frame->SetLiveMode(false, {});
        EXPECT_EQ(EnabledToolbarCommands(*frame), all);
        EXPECT_TRUE(FindMenuCommand(&frame->GetMainMenu(), ID_SAVED_ZOOMS, &top, &position, &sub));
        EXPECT_TRUE(FindMenuCommand(&frame->GetMainMenu(), ID_STORE_ZOOM, &top, &position, &sub));
        EXPECT_FALSE(FindMenuCommand(&frame->GetMainMenu(), ID_ZOOM_LIVE_FULL, &top, &position, &sub));
    }

    // Switching to large buttons (Options) rebuilds the bar with pictures
    // of the large size, not the small pictures of the first build drawn
    // in the middle of large buttons; and back.
    const QSize largePicture(32, 32);
    QAction* save = CCommandRouter::Instance().Action(ID_FILE_SAVE);
    ASSERT_FALSE(save->icon().isNull());
    EXPECT_LT(save->icon().actualSize(largePicture).width(), 32);
    options.SetLargeToolbarButtons(1);
    frame->BuildMainToolbar(FALSE);
    EXPECT_TRUE(frame->HasLargeToolbarButtons());
    EXPECT_EQ(save->icon().actualSize(largePicture), largePicture);
    EXPECT_EQ(save->icon().actualSize(bar->iconSize()), bar->iconSize());
    options.SetLargeToolbarButtons(0);
    frame->BuildMainToolbar(FALSE);
    EXPECT_EQ(save->icon().actualSize(bar->iconSize()), bar->iconSize());
    EXPECT_LT(save->icon().actualSize(largePicture).width(), 32);
    options.SetLargeToolbarButtons(1);
    frame->BuildMainToolbar(FALSE);
    // The bar is built from the frame's description: one entry per button
    // or separator, in order, with captions when asked.
    frame->BuildMainToolbar(TRUE);
    CToolBarInfo* info = frame->GetToolbarInfo();
    ASSERT_EQ(info->GetButtonCount(), static_cast<int>(frame->GetToolbarEntries().size()));
    ASSERT_EQ(bar->actions().size(), info->GetButtonCount());
    EXPECT_EQ(info->GetLabelMode(), 1);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    for (int i = 0; i < info->GetButtonCount(); ++i) {
        const SToolbarEntry& entry = frame->GetToolbarEntries()[static_cast<size_t>(i)];
        EXPECT_EQ(info->GetButton(i)->GetCommandId(), static_cast<int>(entry.command)) << i;
        EXPECT_EQ(bar->actions()[i]->isSeparator(), entry.kind == 1) << i;
        if (entry.kind != 1) {
            EXPECT_EQ(bar->actions()[i], CCommandRouter::Instance().Action(entry.command)) << i;
        }
    }
    EXPECT_EQ(frame->GetMainToolbar()->iconSize(), QSize(32, 43));

    // The customer export's button comes with both of its settings.
    auto hasExport = [this] {
        for (const SToolbarEntry& entry : frame->GetToolbarEntries())
            if (entry.command == ID_CUSTOMER_CSV_EXPORT)
                return true;
        return false;
    };
    EXPECT_FALSE(hasExport());
    options.SetEnableAlarmsByZone(0);
    options.SetBrenholdExport(1);
    frame->BuildMainToolbar(FALSE);
    EXPECT_FALSE(hasExport());
    options.SetEnableAlarmsByZone(1);
    frame->BuildMainToolbar(FALSE);
    EXPECT_TRUE(hasExport());
}

// A saved zoom narrows what the graph draws; the temperature-graph command
// marks its button.
// File menu: the recent runs whose files are still there, newest first, each
// item opening the run it shows; a run file gone since leaves the list out of
// step with the items, and the items still open what they show.
TEST_F(MainFrameTest, TheRecentFilesItemsLeaveOutFilesThatAreGone)
{
    const std::string older = WriteRunFile(folder.Path("older.vek"));
    const std::string gone = WriteRunFile(folder.Path("gone.vek"));
    std::filesystem::create_directories(folder.Path("a folder with a long name"));
    const std::string newest = WriteRunFile(folder.Path("a folder with a long name/newest.vek"));
    for (const std::string& path : {older, gone, newest})
        options.AddRecentFile(path.c_str(), path.c_str());
    ASSERT_EQ(::unlink(gone.c_str()), 0);

    frame->SetMainMenu(LoadMenuResource(3261, nullptr));
    std::vector<QAction*> items = ShownRecentFileItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(items[0]->text().endsWith(QStringLiteral("newest.vek")));
    EXPECT_LE(items[0]->text().size(), 3 + 30) << "long paths are shortened";
    EXPECT_EQ(items[0]->toolTip().toStdString(), newest);
    EXPECT_TRUE(items[1]->text().endsWith(QStringLiteral("older.vek")));

    items[1]->trigger();
    ASSERT_NE(doc.GetVekfile(), nullptr);
    EXPECT_EQ(std::string(doc.GetVekfile()->GetFilename()), older);

    // With no file left the first item keeps its text and stays greyed.
    for (const std::string& path : {older, newest})
        ::unlink(path.c_str());
    items = ShownRecentFileItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[0]->text(), QStringLiteral("Recent File"));
}

// A run file copied under another name is the copy wherever the program
// names it: opened through File > Open, its tab and the recent files name
// the copy, not the name stored inside it, and its recent
// item opens the copy again.
TEST_F(MainFrameTest, ACopiedRunIsNamedAndReopenedByTheCopysName)
{
    const std::string original = WriteRunFile(folder.Path("Sample.vek"));
    const std::string copy = folder.Path("Copy.vek");
    std::filesystem::copy_file(original, copy);
    frame->SetMainMenu(LoadMenuResource(3261, nullptr));
    {
        kalvix::ui::CScopedFileChooserHandler chooser = ChooseFileOnce(copy);
        doc.OnCmdMsg(ID_FILE_OPEN, nullptr);
    }
    ASSERT_NE(doc.GetVekfile(), nullptr);
    EXPECT_EQ(std::string(doc.GetVekfile()->GetFilename()), copy);
    EXPECT_EQ(std::string(doc.GetCurrentPath()), copy);
    ASSERT_EQ(frame->GetRunTabCount(), 1);
    const std::string tab = frame->GetRunTabStrip()->GetTabText(0).GetString();
    EXPECT_NE(tab.find("Copy"), std::string::npos) << tab;
    EXPECT_EQ(tab.find("Sample"), std::string::npos) << tab;

    std::vector<QAction*> items = ShownRecentFileItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->text().endsWith(QStringLiteral("Copy.vek"))) << items[0]->text().toStdString();
    EXPECT_EQ(items[0]->toolTip().toStdString(), copy);

    // Closed and opened again from its recent item: the copy again.
    doc.CloseAllEntries();
    ASSERT_EQ(doc.GetVekfile(), nullptr);
    items = ShownRecentFileItems();
    ASSERT_EQ(items.size(), 1u);
    items[0]->trigger();
    ASSERT_NE(doc.GetVekfile(), nullptr);
    EXPECT_EQ(std::string(doc.GetVekfile()->GetFilename()), copy);
    EXPECT_EQ(std::string(doc.GetCurrentPath()), copy);
}

TEST_F(MainFrameTest, SavedZoomsAndTheGraphModeShowInTheWindow)
{
    std::unique_ptr<CVekfile> made = MakeRun(2, 200);
    CVekfile* run = doc.AddVekfile(made.get());
    ASSERT_EQ(doc.GetVekfile(), run);
    run->UpdateFullZoom(0, 0, true, true);
    run->SetUserZoom(run->GetFullZoom());
    run->SetZoomMode(0);
    // As opening a run file does: the views hear of the run.
    doc.UpdateAllViews(kHintRedraw);
    frame->resize(640, 480);
    CGraphView* graph = frame->GetGraphView();
    graph->resize(400, 300);
    const QImage whole = graph->grab().toImage();
    const CZoom& full = run->GetFullZoom();
    run->AddSavedZoom(CZoom(full.GetStartTime(), CMilliseconds(full.GetEndTime().GetMilliseconds() / 4), 0.0, 500.0));
    doc.ShowSavedZoom(0);
    EXPECT_EQ(run->GetZoomMode(), 2);
    const QImage zoomed = graph->grab().toImage();
    EXPECT_NE(whole, zoomed);
    // Numbers without a saved zoom change nothing.
    doc.ShowSavedZoom(5);
    EXPECT_EQ(graph->grab().toImage(), zoomed);

    QAction* temperature = CCommandRouter::Instance().Action(32806);
    frame->SetGraphMode(3);
    doc.ShowTemperatureGraph();
    EXPECT_EQ(frame->GetGraphMode(), 1);
    EXPECT_TRUE(temperature->isCheckable() && temperature->isChecked());
}

// View > 3-D Surface puts the graph view in its 3-D mode: the 3-D chart
// shows one surface of the run coloured over the palette of the options;
// taking the check off returns to the profile chart, and showing it again
// leaves one surface.
TEST_F(MainFrameTest, TheThreeDSurfaceCommandSwitchesTheGraphViewToItsSurfaceAndBack)
{
    CGraphOptions& graphOptions = options.GetGraphOptions();
    graphOptions.PaletteBottomValue3D = 40.0;
    graphOptions.PaletteTopValue3D = 240.0;
    graphOptions.ReverseProbeZOrder3D = 1;
    std::unique_ptr<CVekfile> made = MakeRun(3, 200);
    CVekfile* run = doc.AddVekfile(made.get());
    ASSERT_EQ(doc.GetVekfile(), run);
    doc.UpdateAllViews(kHintRedraw);
    frame->resize(640, 480);
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    graph->resize(400, 300);
    const QImage profile = graph->grab().toImage();
    ASSERT_TRUE(graph->IsProfileChartVisible());
    QAction* temperature = CCommandRouter::Instance().Action(ID_GRAPH_TEMPERATURE);
    auto surfacesOf = [](CGraph* chart) {
        std::vector<CGSurface*> found;
        for (long i = 0; chart != nullptr && i < chart->GetNumberOfPlugins(); ++i)
            if (auto* surface = dynamic_cast<CGSurface*>(chart->GetPlugin(i)))
                found.push_back(surface);
        return found;
    };

    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        doc.OnCmdMsg(ID_GRAPH_TEMPERATURE, nullptr);
        EXPECT_EQ(frame->GetGraphMode(), 1);
        EXPECT_EQ(graph->GetDisplayMode(), 1);
        EXPECT_EQ(graph->GetPreviousDisplayMode(), 0);
        EXPECT_TRUE(temperature->isChecked());
        const QImage threeD = graph->grab().toImage();
        EXPECT_TRUE(graph->Is3DChartVisible());
        EXPECT_FALSE(graph->IsProfileChartVisible());
        EXPECT_NE(threeD, profile);
        const std::vector<CGSurface*> surfaces = surfacesOf(graph->Get3DChart());
        ASSERT_EQ(surfaces.size(), 1u);
        CGSurface* surface = surfaces.front();
        EXPECT_EQ(surface->GetVekfile(), run);
        EXPECT_TRUE(graph->SurfaceHasData());
        CTSeries series;
        ASSERT_TRUE(surface->GetSurfaceSeries(series));
        EXPECT_GT(series.GetCount(), 0);
        ASSERT_NE(surface->GetPalette(), nullptr);
        EXPECT_DOUBLE_EQ(surface->GetPalette()->GetStop(0), 40.0);
        EXPECT_DOUBLE_EQ(surface->GetPalette()->GetStop(4), 240.0);

        // The 3-D command again keeps the surface; the 2-D Graph command
        // goes back.
        doc.OnCmdMsg(ID_GRAPH_TEMPERATURE, nullptr);
        EXPECT_EQ(frame->GetGraphMode(), 1);
        doc.OnCmdMsg(ID_GRAPH_OVERVIEW, nullptr);
        EXPECT_EQ(frame->GetGraphMode(), 0);
        EXPECT_EQ(graph->GetPreviousDisplayMode(), 1);
        EXPECT_FALSE(temperature->isChecked());
        graph->grab();
        EXPECT_TRUE(graph->IsProfileChartVisible());
        EXPECT_FALSE(graph->Is3DChartVisible());
    }
}

// A run prints the chart the graph shows: its 3-D surface while that is
// shown, the profile again once the graph is back on it.
TEST_F(MainFrameTest, APrintedRunShowsTheChartTheGraphShows)
{
    std::unique_ptr<CVekfile> made = MakeRun(3, 200);
    doc.AddVekfile(made.get());
    doc.UpdateAllViews(kHintRedraw);
    frame->resize(640, 480);
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    graph->resize(400, 300);
    graph->grab();
    struct CDrawings : CGraphPlugin
    {
        CDrawings() : CGraphPlugin("CDrawings") {}
        int DoOnAfterDraw(CGraph*) override
        {
            ++count;
            return 0;
        }
        int count = 0;
    };
    CUnitsFormatter units;
    CFakeAppServices services;
    services.options = &options;
    services.unitsFormatter = &units;
    CScopedCommandRunner<SPrintToPdfRequest> pdf([this](SPrintToPdfRequest& request) {
        request.folder = CString((folder.Folder() + "/").c_str());
        request.fileName = "run.pdf";
        return 5351;   // the dialog's "write the PDF"
    });
    CScopedCommandRunner<SPrintRequest> engine(
        [this](SPrintRequest& request) { return RunPrintRequest(request, frame.get()); });
    // How often each chart was drawn while the run printed.
    auto printed = [&] {
        graph->grab();
        CDrawings profile, surface;
        EXPECT_TRUE(graph->GetProfileChart()->AttachPlugin(&profile));
        EXPECT_TRUE(graph->Get3DChart()->AttachPlugin(&surface));
        std::filesystem::remove(folder.Path("run.pdf"));
        doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
        EXPECT_TRUE(std::filesystem::exists(folder.Path("run.pdf"))) << (messages.empty() ? "" : messages.back());
        graph->GetProfileChart()->DetachPlugin(&profile);
        graph->Get3DChart()->DetachPlugin(&surface);
        return std::pair{profile.count, surface.count};
    };
    doc.OnCmdMsg(ID_GRAPH_TEMPERATURE, nullptr);
    ASSERT_TRUE(graph->Is3DChartVisible());
    ASSERT_NE(graph->Get3DChart(), nullptr);
    const auto [profileIn3D, surfaceIn3D] = printed();
    EXPECT_GT(surfaceIn3D, 0) << "the surface shown is printed";
    EXPECT_EQ(profileIn3D, 0);
    doc.OnCmdMsg(ID_GRAPH_OVERVIEW, nullptr);
    ASSERT_TRUE(graph->IsProfileChartVisible());
    const auto [profileShown, surfaceHidden] = printed();
    EXPECT_GT(profileShown, 0);
    EXPECT_EQ(surfaceHidden, 0);
}

// With the developer's node-profile export the animation offers its
// predicted run for saving as it opens: Yes names it by the time it was
// made ("Pred " and the date and minute) and the save asks where to put it;
// No or the export off saves nothing.
TEST_F(MainFrameTest, TheAnimationOffersThePredictedRunForSavingWithTheNodeProfileExport)
{
    struct Case
    {
        const char* name;
        int exportNodes;
        int answer;
        bool saved;
    };
    const Case cases[] = {{"export, Yes", 1, IDYES, true}, {"export, No", 1, IDNO, false},
                          {"no export", 0, IDYES, false}, {"export, Yes again", 1, IDYES, true}};
    SetVekfileSaveOptions(&options);
    auto* predictor = new CPredictor;
    predictor->AdoptPredictedRun(MakeRun(2, 101).release());
    doc.AppendEntry("", predictor);
    doc.SetCurrentEntry(0);
    frame->resize(900, 600);
    frame->show();
    QApplication::processEvents();
    CScopedStringTable texts({{2801, "Save the prediction?"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.Path("Debug.ini"), std::ios::trunc) << "[DEBUG]\nExportNodeProfiles=" << c.exportNodes << "\n";
        CGlobalDebugOptions debug;
        debug.SetIniFile(folder.Path("Debug.ini"));
        debug.Load();
        doc.SetDebugOptions(&debug);
        std::vector<std::string> questions;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            questions.emplace_back(request.text);
            return c.answer;
        });
        CString proposed;
        const std::string target = folder.Path(std::string("pred-") + std::to_string(&c - cases) + ".vek");
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                proposed = request.fileName;
                paths = {CString(target.c_str())};
                return true;
            });
        const std::time_t before = std::time(nullptr);
        // View > Animation opens it; each opening asks.
        doc.OnCmdMsg(ID_ANIMATION_WINDOW, nullptr);
        CGraphView* graph = frame->GetGraphView();
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(graph->IsAnimationShown());
        EXPECT_EQ(questions, c.exportNodes ? std::vector<std::string>{"Save the prediction?"} : std::vector<std::string>{});
        EXPECT_EQ(std::filesystem::exists(target), c.saved);
        if (c.saved) {
            // The proposed name is the run's: the minute it was made.
            const std::string name = proposed.GetString();
            std::vector<std::string> minutes;
            for (std::time_t t : {before, std::time(nullptr)}) {
                std::tm local{};
                localtime_r(&t, &local);
                char text[64];
                std::strftime(text, sizeof text, "Pred %Y-%m-%d %H-%M", &local);
                minutes.emplace_back(text);
            }
            EXPECT_TRUE(name.rfind(minutes[0], 0) == 0 || name.rfind(minutes[1], 0) == 0) << name;
        }
        doc.OnCmdMsg(ID_ANIMATION_WINDOW, nullptr);
        EXPECT_FALSE(graph->IsAnimationShown());
        doc.SetDebugOptions(nullptr);
    }
    SetVekfileSaveOptions(nullptr);
}

// A memo and a slope marker added from the chart's menu go where the user
// right-clicked on the profile chart, inside what the chart shows.
// View > Animation opens the prediction's animation beside the chart of the
// graph view; its steps move the chart's time line; the command again
// closes it.
TEST_F(MainFrameTest, TheAnimationCommandOpensThePredictionsAnimationBesideTheChart)
{
    auto* predictor = new CPredictor;
    // The predicted run went through an oven of 2 m at 20 mm/s: the time
    // line follows the product's place in it.
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 101, [](int p, int i) { return 20.0 + i * (1.0 + p); }, true);
    run->GetOven()->SetLength(CMillimeters(2000, kLengthMillimeters));
    run->SetLineSpeed(0.02, 0);
    predictor->AdoptPredictedRun(run.release());
    CVekfile* predicted = predictor->GetPredictedRun();
    predicted->UpdateFullZoom(0, 0, true, true);
    predicted->SetUserZoom(predicted->GetFullZoom());
    doc.AppendEntry("", predictor);
    doc.SetCurrentEntry(0);
    ASSERT_TRUE(doc.IsCurrentPrediction());
    doc.UpdateAllViews(kHintRedraw);
    frame->resize(900, 600);
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    graph->resize(800, 500);
    graph->grab();

    doc.OnCmdMsg(ID_ANIMATION_WINDOW, nullptr);
    ASSERT_TRUE(graph->IsAnimationShown());
    auto* animation = qobject_cast<CAnimationWnd*>(graph->GetAnimationWindow());
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->isHidden());
    EXPECT_EQ(animation->parentWidget(), graph);
    ASSERT_NE(animation->GetBoardView(), nullptr);
    EXPECT_EQ(graph->GetProfileChart()->geometry().width(), graph->width() - animation->width());
    EXPECT_TRUE(animation->IsAnimating()) << "the animation plays as it opens";

    // The window's own buttons and slider, clicked as the user clicks them.
    auto click = [animation](int id) {
        auto* button = qobject_cast<CEnhancedButton*>(kalvix::ui::FindControl(animation, id));
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isVisibleTo(animation)) << id;
        kalvix::controls::test::Click(button, button->rect().center());
    };
    auto* slider = qobject_cast<QSlider*>(kalvix::ui::FindControl(animation, CLargeAnimationWnd::kSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 100);
    click(CLargeAnimationWnd::kPause);
    EXPECT_FALSE(animation->IsAnimating());
    click(CLargeAnimationWnd::kEnd);
    EXPECT_EQ(animation->GetPlayback().GetSampleIndex(), 99) << "the second-to-last sample";
    EXPECT_EQ(slider->value(), 100);
    click(CLargeAnimationWnd::kRewind);
    EXPECT_EQ(animation->GetPlayback().GetSampleIndex(), 0);
    EXPECT_EQ(slider->value(), 0);
    click(CLargeAnimationWnd::kPlay);
    EXPECT_TRUE(animation->IsAnimating());
    click(CLargeAnimationWnd::kPause);
    click(CLargeAnimationWnd::kRewind);
    click(CLargeAnimationWnd::kStepForward);
    click(CLargeAnimationWnd::kStepForward);
    EXPECT_EQ(animation->GetPlayback().GetFrame(), 2);
    click(CLargeAnimationWnd::kStepBack);
    EXPECT_EQ(animation->GetPlayback().GetFrame(), 1);
    EXPECT_EQ(slider->value(), animation->GetPlayback().GetSampleIndex());
    // The slider let go half way.
    slider->setSliderDown(true);
    slider->setSliderPosition(50);
    slider->setSliderDown(false);
    EXPECT_EQ(animation->GetPlayback().GetSampleIndex(), 50);
    // The node grid's box.
    auto* gridBox = qobject_cast<QCheckBox*>(kalvix::ui::FindControl(animation, CAnimationWnd::kGridCheck));
    ASSERT_NE(gridBox, nullptr);
    gridBox->click();
    auto* board = dynamic_cast<CAnimationBoardView*>(animation->GetBoardView());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetWindow()->GetShowGrid(), 1);
    gridBox->click();
    EXPECT_EQ(board->GetWindow()->GetShowGrid(), 0);
    // Below the board the oven the product travels through, with its marker.
    QWidget* ovenChart = kalvix::ui::FindControl(animation, CAnimationWnd::kOvenChart);
    ASSERT_NE(ovenChart, nullptr);
    EXPECT_TRUE(ovenChart->isVisibleTo(animation));
    EXPECT_GT(ovenChart->geometry().top(), animation->GetBoardView()->GetWidget()->geometry().top());
    ASSERT_NE(animation->GetOvenEditor(), nullptr);
    EXPECT_TRUE(animation->GetOvenEditor()->GetShowMarker());
    click(CLargeAnimationWnd::kRewind);
    click(CLargeAnimationWnd::kStepForward);
    auto* lines = dynamic_cast<CGColouredLine*>(graph->FindElement(graph->GetProfileChart(), "ColouredLines"));
    ASSERT_NE(lines, nullptr);
    BOOL active = FALSE;
    double value = -1;
    lines->GetActive(1, active);
    lines->GetValue(1, value);
    EXPECT_TRUE(active);
    EXPECT_DOUBLE_EQ(value, animation->GetCurrentTime().GetMillisecondsAsDouble());
    EXPECT_GT(value, 0.0);

    doc.OnCmdMsg(ID_ANIMATION_WINDOW, nullptr);
    EXPECT_FALSE(graph->IsAnimationShown());
    EXPECT_TRUE(animation->isHidden());
    EXPECT_FALSE(animation->IsAnimating()) << "a hidden animation stops";

    // Opened again it plays from the start; its close button closes it.
    doc.OnCmdMsg(ID_ANIMATION_WINDOW, nullptr);
    ASSERT_TRUE(graph->IsAnimationShown());
    EXPECT_TRUE(animation->IsAnimating());
    EXPECT_EQ(animation->GetPlayback().GetSampleIndex(), 0);
    click(CLargeAnimationWnd::kClose);
    EXPECT_FALSE(graph->IsAnimationShown());
    EXPECT_TRUE(animation->isHidden());
}

// A new run beside one already shown takes its own axes at once, whichever
// way it came in: its whole time and temperature range, not the view of the
// run shown before; zoomed in, Zoom to Full gives that range back. Each is
// then saved, closed beside the run shown before (which still draws) and
// opened again.
TEST_F(MainFrameTest, ANewRunIsShownOnItsOwnAxesWhicheverWayItCame)
{
    doc.SetCustomizeableFeatures(&features);
    doc.BuildAnalysisCatalogue();
    doc.SetSurveyFolder(folder.Folder().c_str());
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    doc.RegisterCommsEventHandlers(&manager);
    const std::unique_ptr<CKalvixDoc, void (*)(CKalvixDoc*)> unregister(&doc, [](CKalvixDoc* d) {
        d->CloseAllEntries();
        d->UnregisterCommsEventHandlers();
        d->SetCustomizeableFeatures(nullptr);
    });
    manager.CreateLogger();
    CProbeProfile* probes = manager.GetLogger()->GetResetParameters()->GetProbeProfile();
    probes->RemoveAllProbes();
    for (int p = 0; p < 3; ++p)
        probes->AddProbe(CProbe());

    // The document opens a copy of the run; the test keeps its own.
    const std::unique_ptr<CVekfile> made = MakeRun(2, 1201);   // 0 - 1200 s, 20 - 220 degrees
    CVekfile* shown = nullptr;
    CGraphView* graph = ShowInGraph(doc, *frame, made.get(), &shown);
    ASSERT_NE(graph, nullptr);
    graph->resize(400, 300);
    // Its tab, as opening it gives it one.
    frame->AddRunTab("shown", "", TRUE, FALSE, -1);

    // 3600 s from 100 to 700 degrees, as a file, the clipboard or a logger
    // hands it over.
    const auto newRun = [] {
        std::unique_ptr<CVekfile> run = MakeSampleRun(3, 3601, [](int p, int i) { return 100.0 + p + i / 6.0; }, false);
        run->SetFilename("new run");
        return run;
    };
    const auto fill = [&](CVekfile* into) {
        ASSERT_NE(into, nullptr);
        const std::unique_ptr<CVekfile> read = newRun();
        for (int p = 0; p < read->GetProbeCount(); ++p)
            into->AddProbeResult(new CProbeResult(*read->GetProbeResult(p)));
    };
    const struct
    {
        const char* name;
        std::function<void()> bring;
        double low;
        double high;
        double durationMs;
    } ways[] = {
        {"imported",
         [&] {
             CScopedCommandRunner<SDataImportRequest> import([&](SDataImportRequest& request) {
                 request.run = newRun().release();
                 return IDOK;
             });
             doc.OnCmdMsg(ID_IMPORT_DATA_FILE, nullptr);
         }, 100.0, 702.0, 3600000.0},
        {"pasted",
         [&] {
             CScopedCommandRunner<SClipboardImportRequest> paste([&](SClipboardImportRequest& request) {
                 request.newRun = newRun().release();
                 return IDOK;
             });
             doc.OnCmdMsg(ID_IMPORT_MEASUREMENTS, nullptr);
         }, 100.0, 702.0, 3600000.0},
        // The merge wizard writes the runs it merged into a file the
        // document then opens.
        {"merged",
         [&] {
             CScopedCommandRunner<SMergeWizardRequest> merge([&](SMergeWizardRequest& request) {
                 const std::string merged = folder.Path("merged.vek");
                 const std::unique_ptr<CVekfile> run = newRun();
                 if (!WriteSampleRun(run.get(), merged.c_str()))
                     return IDCANCEL;
                 request.mergedPath = merged.c_str();
                 return IDOK;
             });
             doc.OnCmdMsg(ID_MERGE_WIZARD, nullptr);
         }, 100.0, 702.0, 3600000.0},
        // A version-4 run file, converted as File > Open reads it: 120
        // readings a second apart, one probe rising from 250.0 to 369.0 and
        // one at 260.0 degrees.
        {"converted",
         [&] {
             v4_vek_writer::V4Writer w;
             std::vector<unsigned> rising(120);
             for (unsigned i = 0; i < rising.size(); ++i)
                 rising[i] = 2500 + 10 * i;
             w.Global0(0, 3, 47).Global0(1, 3, 47).Global1(1, 100, 10, 0, 100, {1, 2}).Global2(1);
             w.Probe(1, 1, rising).Probe(1, 2, std::vector<unsigned>(120, 2600)).End();
             const std::string legacy = folder.Path("B9917302.VEK");
             std::ofstream(legacy, std::ios::binary)
                 .write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
             kalvix::ui::CScopedFileChooserHandler chooser = ChooseFileOnce(legacy);
             doc.OnCmdMsg(ID_FILE_OPEN, nullptr);
         }, 250.0, 369.0, 119000.0},
        {"downloaded",
         [&] {
             CVekfile* run = doc.CreateDownloadVekfile(0);
             fill(run);
             doc.FinishDownloadedRun(run, 0, 0, CString(), 0, 0);
         }, 100.0, 702.0, 3600000.0},
        {"downloaded with its process file",
         [&] {
             CProcessFile setUp;
             doc.FillDefaultProcessFile(&setUp, 3, false);
             const std::string process = folder.Path("Line B.pro");
             ASSERT_TRUE(SaveProcessFile(&setUp, CString(process.c_str())));
             CVekfile* run = doc.CreateDownloadVekfile(0);
             fill(run);
             doc.FinishDownloadedRun(run, 0, 0, CString(process.c_str()), 0, 0);
             EXPECT_EQ(std::string(run->GetProcessFile()->GetProcessName()), process);
         }, 100.0, 702.0, 3600000.0},
        // Asked for its process file, the user cancels: the default set-up.
        {"downloaded, the process file question cancelled",
         [&] {
             int asked = 0;
             doc.GetSetUpHooks().selectProcessFile = [&asked](SProcessChoice&) {
                 ++asked;
                 return static_cast<int>(IDCANCEL);
             };
             CVekfile* run = doc.CreateDownloadVekfile(0);
             fill(run);
             doc.FinishDownloadedRun(run, 1, 1, CString(), 1, 0);
             doc.GetSetUpHooks().selectProcessFile = nullptr;
             EXPECT_EQ(asked, 1) << "the process file was not asked for";
         }, 100.0, 702.0, 3600000.0},
        {"downloaded by the survey wizard",
         [&] {
             CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
                 *request.setup = SurveyOfOneLoggerAt400(0);
                 fill(doc.CreateDownloadVekfile(0));
                 request.runDownloaded = true;
                 return IDOK;
             });
             doc.OnCmdMsg(ID_START_SURVEY, nullptr);
             doc.CloseSetPointSelection();
         }, 100.0, 702.0, 3600000.0},
        // 61 readings a probe, from 100 up in steps of 10; its length is the
        // run's own (its samples at the live interval).
        {"the end of a live survey",
         [&] {
             CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
                 *request.setup = SurveyOfOneLoggerAt400(1);
                 return IDOK;
             });
             doc.m_runLiveLoop = [&](CLogger* logger) {
                 // The logger tells its probes and their 10 s interval first.
                 if (logger != nullptr)
                     ReportLiveLoggerProfiles(*logger, 3, 10000);
                 for (int i = 0; i <= 60; ++i)
                     DispatchLivePacket(manager, {100.0 + 10 * i, 101.0 + 10 * i, 102.0 + 10 * i});
                 // The readings the window's thread takes in before the end.
                 QApplication::processEvents();
                 doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
                 return 1;
             };
             doc.OnCmdMsg(ID_START_SURVEY, nullptr);
             doc.m_runLiveLoop = nullptr;
             doc.CloseSetPointSelection();
         }, 100.0, 702.0, 600000.0},
    };
    CGraph* chart = nullptr;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        doc.SetCurrentEntry(0);
        graph->grab();
        chart = graph->GetProfileChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_LE(chart->GetAxisScalesMax(atBottom), 1300000.0) << "the run shown before is on its axes";

        const int entries = doc.GetEntryCount();
        way.bring();
        ASSERT_EQ(doc.GetEntryCount(), entries + 1);
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run, shown);
        // The new run's tab is the one shown.
        CVantrelTabControl* strip = frame->GetRunTabStrip();
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->count(), doc.GetEntryCount());
        EXPECT_EQ(strip->GetSelected(), doc.GetCurrentIndex());
        // The run's own range: as long as its readings, from the coolest to
        // the hottest of them.
        const double duration = way.durationMs;
        const auto onItsOwnAxes = [&] {
            graph->grab();
            const double shown = chart->GetAxisScalesMax(atBottom) - chart->GetAxisScalesMin(atBottom);
            EXPECT_GE(shown, duration);
            EXPECT_LE(shown, duration * 1.1 + 1000.0);
            EXPECT_GE(chart->GetAxisScalesMax(atLeft), way.high);
            EXPECT_LE(chart->GetAxisScalesMax(atLeft), way.high + (way.high - way.low) * 0.3 + 10.0);
            EXPECT_LE(chart->GetAxisScalesMin(atLeft), way.low);
            EXPECT_GT(chart->GetAxisScalesMin(atLeft), 20.0) << "not the axes of the run shown before";
        };
        onItsOwnAxes();
        EXPECT_EQ(run->GetZoomMode(), 0);

        // Zoomed into its first half and back.
        const CZoom full = run->GetFullZoom();
        run->SetUserZoom(CZoom(full.GetStartTime(),
                               CMilliseconds(full.GetStartTime().GetMilliseconds() +
                                             full.GetDuration().GetMilliseconds() / 2),
                               full.GetLowValue(), full.GetHighValue()));
        run->SetZoomMode(3);
        doc.UpdateAllViews(kHintZoomChanged);
        graph->grab();
        EXPECT_LT(chart->GetAxisScalesMax(atBottom) - chart->GetAxisScalesMin(atBottom), duration * 0.6);
        doc.OnCmdMsg(ID_ZOOM_FULL, nullptr);
        onItsOwnAxes();

        // Saved as a file of its own, closed beside the run shown before and
        // opened again: its readings come back, and the run left open still
        // draws and takes a command. Closed unsaved it is asked about once.
        const std::string path = folder.Path(std::string("new run ") + std::to_string(&way - ways) + ".vek");
        SetVekfileSaveOptions(&options);   // as the application does
        {
            kalvix::ui::CScopedFileChooserHandler chooser(
                [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                    paths = {CString(path.c_str())};
                    return true;
                });
            doc.OnCmdMsg(ID_FILE_SAVE_AS, nullptr);
        }
        SetVekfileSaveOptions(nullptr);
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(doc.IsEntryModified(doc.GetCurrentIndex()));
        const int probes = run->GetProbeCount();
        const int samples = run->GetProbeResult(0)->GetSampleCount();
        const size_t asked = messages.size();
        doc.OnCmdMsg(ID_FILE_CLOSE, nullptr);
        EXPECT_EQ(messages.size(), asked) << "a saved run closes unasked";
        ASSERT_EQ(doc.GetEntryCount(), entries);
        for (int e = 0; e < doc.GetEntryCount(); ++e)
            EXPECT_NE(doc.GetEntryRun(e), run) << "File > Close closed another run than the one shown";
        EXPECT_EQ(strip->count(), doc.GetEntryCount());
        EXPECT_EQ(strip->GetSelected(), doc.GetCurrentIndex());
        doc.SetCurrentEntry(0);
        EXPECT_EQ(doc.GetVekfile(), shown);
        graph->grab();
        doc.OnCmdMsg(ID_ZOOM_FULL, nullptr);
        graph->grab();
        ASSERT_LE(chart->GetAxisScalesMax(atBottom), 1300000.0) << "the run left open is drawn on its axes";
        ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
        CVekfile* reopened = doc.GetVekfile();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetProbeCount(), probes);
        EXPECT_EQ(reopened->GetProbeResult(0)->GetSampleCount(), samples);
        doc.UpdateEntryTitle(TRUE, doc.GetCurrentIndex());
        doc.OnCmdMsg(ID_FILE_CLOSE, nullptr);
        EXPECT_EQ(messages.size(), asked + 1) << "a changed run is asked about";
        ASSERT_EQ(doc.GetEntryCount(), entries);
        EXPECT_EQ(doc.GetVekfile(), doc.GetEntryRun(doc.GetCurrentIndex()));
        graph->grab();
    }
}

// A furnace survey whose first probe fails, its alert ticked, then printed
// straight after the survey: the graph behind the failed probe's message and
// the report's graph are drawn on the survey run's own axes (its whole
// length and temperatures), not on those of the run shown before it.
TEST(SurveyReportPrinting, TheSurveysGraphIsOnTheSurveyRunsAxesBehindItsMessageAndInItsReport)
{
    ScratchFolder folder;
    CScopedStringTable texts({{149, "Untitled"}, {24459, "~"}, {1001, "Save %s?"}});
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDNO;
    });
    CGlobalOptions options{kProductFurnace};
    options.SetIniFile(folder.Path("Vantrel.ini"));
    CCustomizeableFeatures features{kProductFurnace};
    features.BuildDefaults();
    CKalvixDoc doc;
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    doc.SetProductFamily(kProductFurnace);
    doc.BuildAnalysisCatalogue();
    doc.SetSurveyFolder(folder.Folder().c_str());
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    doc.RegisterCommsEventHandlers(&manager);
    manager.CreateLogger();
    CProbeProfile* probes = manager.GetLogger()->GetResetParameters()->GetProbeProfile();
    probes->RemoveAllProbes();
    for (int p = 0; p < 3; ++p)
        probes->AddProbe(CProbe());
    SFrameContext context;
    context.options = &options;
    context.features = &features;
    auto frame = std::make_unique<CMainFrame>(&doc, context);
    ASSERT_EQ(frame->OnCreate(), 0);
    const std::unique_ptr<CKalvixDoc, void (*)(CKalvixDoc*)> unregister(&doc, [](CKalvixDoc* d) {
        d->CloseAllEntries();
        d->UnregisterCommsEventHandlers();
        d->SetCustomizeableFeatures(nullptr);
    });

    // The document opens a copy of the run; the test keeps its own.
    const std::unique_ptr<CVekfile> made = MakeRun(2, 1201);   // 0 - 1200 s, 20 - 220 degrees
    CGraphView* graph = ShowInGraph(doc, *frame, made.get());
    ASSERT_NE(graph, nullptr);
    graph->resize(400, 300);
    graph->grab();

    // The survey of a run the wizard downloaded: 3600 s from 100 to 702
    // degrees, its first probe open from 1000 s on.
    CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
        CUniformitySurveyData setup = SurveyOfOneLoggerAt400(0);
        setup.m_nAlertOption3 = 1;
        *request.setup = setup;
        CVekfile* into = doc.CreateDownloadVekfile(0);
        const std::unique_ptr<CVekfile> read = MakeSampleRun(
            3, 3601, [](int p, int i) { return p == 0 && i >= 1000 ? kUnsetGap : 100.0 + p + i / 6.0; }, false);
        for (int p = 0; p < read->GetProbeCount(); ++p)
            into->AddProbeResult(new CProbeResult(*read->GetProbeResult(p)));
        request.runDownloaded = true;
        return IDOK;
    });
    // The graph's time span and temperatures while the failure is told.
    std::vector<std::array<double, 3>> shownWhenTold;
    {
        kalvix::ui::CScopedMessageBoxHandler told([&](const kalvix::ui::SMessageBoxRequest& box) {
            messages.emplace_back(box.text);
            if (std::string(box.text).find("failed") != std::string::npos) {
                graph->grab();
                const CGraph* shown = graph->GetProfileChart();
                shownWhenTold.push_back({shown->GetAxisScalesMax(atBottom) - shown->GetAxisScalesMin(atBottom),
                                         shown->GetAxisScalesMin(atLeft), shown->GetAxisScalesMax(atLeft)});
            }
            return IDOK;
        });
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
    }
    doc.CloseSetPointSelection();
    CVekfile* run = doc.GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->IsFurnaceSurveyRun());
    ASSERT_EQ(shownWhenTold.size(), 1u) << "the failed probe is told";
    EXPECT_GE(shownWhenTold[0][0], 3600000.0) << "the survey's whole length behind the message";
    EXPECT_LE(shownWhenTold[0][1], 100.0);
    EXPECT_GT(shownWhenTold[0][1], 20.0) << "not the axes of the run shown before";
    EXPECT_GE(shownWhenTold[0][2], 702.0);

    // The axes of every drawing of the chart while the report prints.
    struct CAxesProbe : CGraphPlugin
    {
        CAxesProbe() : CGraphPlugin("CAxesProbe") {}
        int DoOnAfterDraw(CGraph* drawn) override
        {
            drawings.push_back({drawn->GetAxisScalesMin(atBottom), drawn->GetAxisScalesMax(atBottom),
                                drawn->GetAxisScalesMin(atLeft), drawn->GetAxisScalesMax(atLeft)});
            return 0;
        }
        std::vector<std::array<double, 4>> drawings;
    };
    CGraph* chart = graph->GetProfileChart();
    ASSERT_NE(chart, nullptr);
    const auto probe = std::make_unique<CAxesProbe>();
    ASSERT_TRUE(chart->AttachPlugin(probe.get()));
    options.GetPrintOptions().SetReportType(6);
    options.GetPrintOptions().ItemsToInclude |= ITEM_SURVEY_GRAPH;
    CScopedCommandRunner<SPrintToPdfRequest> pdf([&folder](SPrintToPdfRequest& request) {
        request.folder = CString((folder.Folder() + "/").c_str());
        request.fileName = "survey.pdf";
        return 5351;   // the dialog's "write the PDF"
    });
    {
        CUnitsFormatter units;
        CFakeAppServices services;
        services.options = &options;
        services.unitsFormatter = &units;
        CScopedCommandRunner<SPrintRequest> engine(
            [&frame](SPrintRequest& request) { return RunPrintRequest(request, frame.get()); });
        doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
    }
    const std::string path = folder.Path("survey.pdf");
    ASSERT_TRUE(std::filesystem::exists(path)) << (messages.empty() ? "" : messages.front());
    ASSERT_FALSE(probe->drawings.empty()) << "the report drew the chart";
    for (const auto& axes : probe->drawings) {
        EXPECT_LE(axes[0], 0.0);
        EXPECT_GE(axes[1], 3600000.0) << "the whole survey";
        EXPECT_LE(axes[1], 3600000.0 * 1.1 + 1000.0);
        EXPECT_LE(axes[2], 100.0);
        EXPECT_GT(axes[2], 20.0) << "not the axes of the run shown before";
        EXPECT_GE(axes[3], 702.0);
    }
    if (CGraph* drawn = graph->GetProfileChart())
        drawn->DetachPlugin(probe.get());
}

TEST_F(MainFrameTest, MemosAndSlopeMarkersGoWhereTheChartWasClicked)
{
    std::unique_ptr<CVekfile> made = MakeRun(2, 200);
    CVekfile* run = nullptr;
    CGraphView* graph = ShowInGraph(doc, *frame, made.get(), &run);
    ASSERT_NE(graph, nullptr);
    graph->resize(400, 300);
    graph->grab();
    CGraph* chart = graph->GetProfileChart();
    ASSERT_NE(chart, nullptr);
    const CRect plot = chart->GetPlotRect();
    ASSERT_GT(plot.Width(), 0);
    ASSERT_GT(plot.Height(), 0);
    const double left = chart->GetAxisScalesMin(atBottom), right = chart->GetAxisScalesMax(atBottom);
    const double bottom = chart->GetAxisScalesMin(atLeft), top = chart->GetAxisScalesMax(atLeft);
    ASSERT_LT(left, right);
    ASSERT_LT(bottom, top);
    // A quarter of the way across, a quarter from the top.
    graph->OnChartMouseDown(chart, 2, 0, plot.left + plot.Width() / 4, plot.top + plot.Height() / 4);
    const double time = left + (right - left) / 4, value = top - (top - bottom) / 4;
    const double height = top - bottom;

    CScopedCommandRunner<SMemoRequest> dialog([](SMemoRequest& request) {
        request.memo.SetText("Peak");
        return IDOK;
    });
    doc.OnCmdMsg(ID_ADD_MEMO, nullptr);
    ASSERT_EQ(run->GetMemoCount(), 1);
    CMilliseconds at;
    double atValue = 0;
    run->GetMemo(0)->GetEndPoint(at, atValue);
    EXPECT_NEAR(at.GetMillisecondsAsDouble(), time, (right - left) / 50);
    EXPECT_NEAR(atValue, value, height / 50);
    // The click lies above the middle: the text box stands below it.
    run->GetMemo(0)->GetPosition(at, atValue);
    EXPECT_NEAR(atValue, bottom + height / 2 - 0.2 * height, height / 50);

    const QImage withoutMarker = graph->grab().toImage();
    doc.OnCmdMsg(ID_ADD_SLOPE_MARKER, nullptr);
    ASSERT_EQ(run->GetSlopeMarkerCount(), 1);
    // The marker is drawn on the chart.
    EXPECT_NE(graph->grab().toImage(), withoutMarker);
    const CSlopeMarker* marker = run->GetSlopeMarker(0);
    EXPECT_NEAR(marker->GetFirstPoint().GetTime().GetMillisecondsAsDouble(), time, (right - left) / 50);
    EXPECT_NEAR(marker->GetFirstPoint().GetValue(), value, height / 50);
    EXPECT_NEAR((marker->GetSecondPoint().GetTime() - marker->GetFirstPoint().GetTime()).GetMillisecondsAsDouble(),
                0.1 * (right - left), (right - left) / 50);
    EXPECT_GT(marker->GetSecondPoint().GetValue(), marker->GetFirstPoint().GetValue());
}

// The graph's mouse read-out shows in the frame's status pane and goes
// when the mouse leaves the chart.
TEST_F(MainFrameTest, GraphMouseReadOutShowsInTheStatusPane)
{
    std::unique_ptr<CVekfile> made = MakeRun(2, 200);
    CGraphView* graph = ShowInGraph(doc, *frame, made.get());
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(frame->GetStatusPane(), nullptr);
    // The axis title carries the unit's degree sign (one Windows-1252 byte),
    // which the pane must show as such.
    graph->GetProfileChart()->GetAxis(atLeft).SetTitle("Temperature (\xB0" "C)");
    graph->ShowMousePosition(60000.0, 120.0, 0.0, 1);
    const std::string readOut = graph->FormatMousePosition(60000.0, 120.0, 0.0);
    ASSERT_NE(readOut.find("Temperature (\xB0" "C)"), std::string::npos) << readOut;
    // The unit once, in the axis's title: the value stands alone.
    {
        const CScopedStringTable unit({{33171, "C"}});
        const std::string named = graph->FormatMousePosition(60000.0, 120.0, 0.0);
        ASSERT_GE(named.size(), 6u);
        EXPECT_EQ(named.substr(named.size() - 6), "120.00") << named;
    }
    EXPECT_EQ(frame->GetStatusPane()->text(), kalvix::ui::ToQString(std::string_view(readOut)));
    EXPECT_TRUE(frame->GetStatusPane()->text().contains(QStringLiteral("(\u00B0C)")));
    graph->ShowMousePosition(0.0, 0.0, 0.0, 0);
    EXPECT_TRUE(frame->GetStatusPane()->text().isEmpty());
    // The run closed while the mouse is still over the chart: the read-out
    // goes with it.
    graph->ShowMousePosition(60000.0, 120.0, 0.0, 1);
    EXPECT_FALSE(frame->GetStatusPane()->text().isEmpty());
    doc.OnCmdMsg(ID_CLOSE_ALL_RUNS, nullptr);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_TRUE(frame->GetStatusPane()->text().isEmpty());
}

// SHIFT and a double-click: at the top left the debug-options sheet; on the
// program's picture the raw telemetry window after OK. Without SHIFT
// nothing; the link goes to the installation's web address.
TEST(AboutBox, HiddenGesturesAndTheWebLink)
{
    CScopedStringTable texts({{2004, "Visit us"}});
    int sheets = 0;
    int telemetry = 0;
    CAboutDlg::SContent content;
    content.productName = "Profiler";
    content.fileVersion = "1, 0, 0, 0";
    content.webAddress = "https://vantrel.example/";
    content.textOf = [](UINT id) { return kalvix::ui::LoadKitString(id); };
    content.showDebugOptions = [&sheets](QWidget*) { ++sheets; };
    content.showRawTelemetry = [&telemetry] { ++telemetry; };
    CAboutDlg about(content, false);
    auto* link = about.findChild<CHyperLink*>(QStringLiteral("Link2971"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetURL(), CString("https://vantrel.example/"));
    EXPECT_EQ(link->text(), QStringLiteral("Visit us"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("https://vantrel.example/"));
    EXPECT_FALSE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    {
        // A click opens the address, or says why it could not be opened.
        std::vector<std::string> opened;
        bool opens = false;
        CHyperLink::UrlOpener previous = CHyperLink::SetUrlOpener([&](const QUrl& url) {
            opened.push_back(url.toString().toStdString());
            return opens;
        });
        std::vector<std::string> boxes;
        kalvix::ui::CScopedMessageBoxHandler answer([&](const kalvix::ui::SMessageBoxRequest& request) {
            boxes.emplace_back(request.text);
            return IDOK;
        });
        auto click = [link] {
            QMouseEvent press(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(link, &press);
            QApplication::sendEvent(link, &release);
        };
        link->resize(60, 16);
        click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Unable to open hyperlink:", 0), 0u);
        EXPECT_FALSE(link->GetVisited());
        opens = true;
        click();
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(link->GetVisited());
        EXPECT_EQ(opened, (std::vector<std::string>{"https://vantrel.example/", "https://vantrel.example/"}));
        CHyperLink::SetUrlOpener(std::move(previous));
    }
    const auto* picture = about.findChild<QLabel*>(QStringLiteral("Picture5004"));
    ASSERT_NE(picture, nullptr);

    auto doubleClick = [&about](const QPoint& at, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&about, &event);
    };
    doubleClick(QPoint(20, 60), Qt::NoModifier);
    doubleClick(picture->geometry().center(), Qt::NoModifier);
    EXPECT_EQ(sheets, 0);
    EXPECT_FALSE(about.WillOpenRawTelemetry());
    doubleClick(QPoint(20, 60), Qt::ShiftModifier);
    doubleClick(QPoint(40, 60), Qt::ShiftModifier);
    EXPECT_EQ(sheets, 1);
    doubleClick(picture->geometry().center(), Qt::ShiftModifier);
    EXPECT_TRUE(about.WillOpenRawTelemetry());
    EXPECT_EQ(telemetry, 0);
    about.accept();
    EXPECT_EQ(telemetry, 1);
}


// The debug options sheet: the oven-start values can be edited only with the
// override on, OK writes the page's values back (the wizard short-cut among
// them) and Cancel leaves them.
TEST(DebugOptionsSheet, EditsTheDeveloperSwitchesOnOk)
{
    for (const bool ok : {true, false}) {
        CGlobalDebugOptions debug;
        debug.SetOvenStartOuterGradient(0.25);
        CGlobalDebugOptionsPropertySheet sheet(&debug);
        EXPECT_TRUE(sheet.GetApplyButton() == nullptr || sheet.GetApplyButton()->isHidden());
        std::vector<bool> enabled;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            CGlobalDebugOptionsDlg& page = sheet.m_general;
            page.EnsureBuilt();
            auto* outer = page.GetDlgItemAs<QLineEdit>(CGlobalDebugOptionsDlg::IDC_OUTER_GRADIENT);
            enabled.push_back(outer->isEnabled());
            EXPECT_EQ(outer->text(), QStringLiteral("0.25"));
            page.GetDlgItemAs<QCheckBox>(CGlobalDebugOptionsDlg::IDC_OVEN_START_OVERRIDE)->click();
            enabled.push_back(outer->isEnabled());
            outer->setText(QStringLiteral("0.5"));
            page.GetDlgItemAs<QCheckBox>(CGlobalDebugOptionsDlg::IDC_DEVELOPER_MENU)->click();
            page.GetDlgItemAs<QCheckBox>(CGlobalDebugOptionsDlg::IDC_WIZARD_SHORTCUT)->click();
            sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        EXPECT_EQ(sheet.DoModal(), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
        EXPECT_EQ(debug.GetShowDeveloperMenu(), ok ? TRUE : FALSE);
        // The wizard short-cut is the flag the wizards and reset pages read.
        EXPECT_EQ(debug.GetSkipLoggerSteps(), ok ? TRUE : FALSE);
        EXPECT_EQ(debug.GetSkipLoggerReset(), ok ? TRUE : FALSE);
        EXPECT_EQ(debug.GetAutoOvenStartOverride(), ok ? TRUE : FALSE);
        EXPECT_DOUBLE_EQ(debug.GetOvenStartOuterGradient(), ok ? 0.5 : 0.25);
    }
}

// The string check names every string of the current pack that a named pack
// lacks; empty names are skipped, a pack that cannot be read is reported.
TEST(DebugOptionsSheet, StringCheckOfLanguagePacks)
{
    const CStringTable::Texts current = {{10, "a"}, {367, "KalvixEN"}, {5000, "b"}};
    const auto read = [](const CString& name, CStringTable::Texts& texts) {
        if (name == "Full")
            texts = {{10, "x"}, {367, "KalvixDE"}, {5000, "y"}, {6000, "z"}};
        else if (name == "Short")
            texts = {{367, "KalvixDE"}};
        else
            return false;
        return true;
    };
    const std::vector<CString> messages = CheckLanguagePackStrings(current, {"Short", "", "Full", "Gone"}, read);
    const std::vector<std::string> expected = {"Short resources do not have the string 10",
                                               "Short resources do not have the string 5000",
                                               "Full resources OK.", "Gone resources not found"};
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::string(messages[i]), expected[i]);
}

}  // namespace main_frame_test

namespace main_frame_test {

// The buttons follow the document without a menu being opened: Save and
// Print grey once the last run is closed and come back with a run.
TEST_F(MainFrameTest, ToolbarButtonsFollowTheRunsOpen)
{
    frame->BuildMainToolbar(FALSE);
    CCommandRouter& router = CCommandRouter::Instance();
    QAction* save = router.Action(ID_FILE_SAVE);
    QAction* print = router.Action(ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(frame->GetMainToolbar()->actions().contains(save));
    frame->UpdateToolbarButtons();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(print->isEnabled());

    doc.AppendEntry(folder.Path("open.vek").c_str(), MakeRun(2, 10).release());
    doc.SetCurrentEntry(0);
    frame->UpdateToolbarButtons();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(print->isEnabled());

    doc.CloseEntry(0, TRUE, FALSE);
    frame->UpdateToolbarButtons();
    EXPECT_FALSE(save->isEnabled());
}

} // namespace main_frame_test
