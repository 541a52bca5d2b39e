// The dialogs that choose correction files per logger: the grids with their
// choose and clear buttons, the multi-logger correction factors dialog and
// the correction factors offered after a download.
#include "grid/grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/apply_correction_factors_dlg.h"
#include "kalvix/logger/ui/correction_factor_grids.h"
#include "kalvix/logger/ui/multiple_logger_correction_factors_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <memory>
#include <string>
#include <vector>

namespace correction_factor_dialogs_test {

namespace {

// Reads a cell as displayed text; the data start at row 1, column 1.
std::string GridCell(const CGXGrid& grid, ROWCOL row, ROWCOL col)
{
    return grid.GetValueRowCol(row, col).GetString();
}

// A correction of probes 1..count, one group each, reading 98 at 100.
CMeasurementCorrection MakeCorrection(int loggerCorrection, const char* logger, int count, double expiry)
{
    // The first argument decides the kind of file: 1 gives a logger correction and 0 a
    // thermocouple correction. All groups share logger, type K and expiry, so a file of four
    // groups is still shown with a single "K".
    CMeasurementCorrection correction;
    correction.m_nLoggerCorrection = loggerCorrection;
    for (int p = 1; p <= count; ++p) {
        CMeasurementCorrectionProbes group;
        group.AddProbe(static_cast<unsigned>(p));
        group.m_strLoggerName = logger;
        group.m_strProbeType = "K";
        group.m_expiryDate = COleDateTime(expiry);
        group.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 98.0, 98.0));
        correction.AddCorrectionProbes(&group);
    }
    return correction;
}

// Entries may be null, since a dialog or grid can have cleared them, and deleting null does
// nothing. Clearing the list leaves no dangling pointers behind.
void FreeAll(std::vector<CMeasurementCorrection*>& list)
{
    for (CMeasurementCorrection* correction : list)
        delete correction;
    list.clear();
}

}  // namespace

// Prepares a run of logger 0012345, an empty run-file folder and scripted answers for message
// boxes and the file chooser. A test saves the files it needs, says what the user will choose and
// answer, and then calls the dialog's button handlers directly.
class CorrectionFileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        ASSERT_TRUE(folder.isValid());
        // Must be set before a dialog is initialised, because the file lists are read from this
        // folder.
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        services.options = &options;
        services.unitsFormatter = &units;
        run = MakeSampleRun(4, 3, [](int, int) { return 20.0; }, false);
        // The files written by the tests name this logger "12345", so accepting them depends on
        // leading zeros being ignored.
        run->SetLoggerName("0012345");
        run->SetStartDateTime(COleDateTime(start));
    }
    std::string Path(const char* name) const { return folder.path().toStdString() + "/" + name; }
    // Writes a correction of four K groups for the given logger. Expiry 0.0 means no date, and
    // values below start make a file that had expired when the run began.
    std::string SaveLogger(const char* name, const char* logger, double expiry)
    {
        CMeasurementCorrection correction = MakeCorrection(1, logger, 4, expiry);
        const std::string path = Path(name);
        // ASSERT cannot be used in a function that returns a value, so a failed save is reported
        // and the test goes on.
        EXPECT_EQ(SaveLoggerCorrectionFactors(&correction, CString(path.c_str())), 1);
        return path;
    }
    // The logger name is empty and there is no expiry, so choosing this file raises neither of the
    // two questions.
    std::string SaveThermocouple(const char* name)
    {
        CMeasurementCorrection correction = MakeCorrection(0, "", 2, 0.0);
        const std::string path = Path(name);
        EXPECT_EQ(SaveMeasurementCorrection(&correction, CString(path.c_str())), 1);
        return path;
    }
    // The file chooser answers once with the path, then with Cancel (a
    // refused file leaves the chooser open).
    void Choose(const std::string& path) { chosen = path; }

    static constexpr double start = 45000.5;
    // The box handler keeps only the first word of a message, so 1344 and 2006 have to begin with
    // different words for the tests to tell "other" from "expired".
    CScopedStringTable texts{{{1278, "Choose"}, {892, "Remove"}, {1060, "none chosen"}, {1344, "other logger"},
                              {2006, "expired %1"}, {912, "expired on %1"}, {1387, ".lcf"}, {1198, ".tcf"},
                              {2828, "(no logger file)"}, {2829, "(no thermocouple file)"},
                              {2830, "other serial%1"}, {2831, " logger %1"}, {2819, "Logger %1: %2"},
                              {41414, "Close"}, {134, "Logger #%s"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CScopedProgramOptions programOptions{&options};
    CUnitsFormatter units;
    CFakeAppServices services;
    std::unique_ptr<CVekfile> run;
    std::vector<std::string> messages;
    // No is the default, so a question that a test did not expect leads to a refusal and not to a
    // file being quietly taken.
    int answer = IDNO;
    std::string chosen;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        const std::string text = request.text != nullptr ? request.text : "";
        // Cuts the text at the first space, so the expectations are free of the formatted date
        // that replaces %1.
        messages.push_back(text.substr(0, text.find(' ')));
        return answer;
    }};
    // An empty chosen answers as Cancel. Otherwise the path is handed over once and then cleared,
    // so that a chooser opened again after a refused file is cancelled and the button handler can
    // return.
    kalvix::ui::CScopedFileChooserHandler chooser{
        [this](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            if (chosen.empty())
                return false;
            paths = {CString(chosen.c_str())};
            chosen.clear();
            return true;
        }};
};

// Both actions put a push button in the file row and report a click with the logger's index; the
// grid itself changes nothing. Choosing is tried first, because the clearing round empties the
// shared list entry.
TEST_F(CorrectionFileDialogs, GridButtonsChooseAndClearTheirLoggersFile)
{
    std::vector<CMeasurementCorrection*> list{new CMeasurementCorrection(MakeCorrection(1, "12345", 4, 0.0))};
    list[0]->SetFilePath("/runs/first.lcf");
    for (const int action : {CMeasurementCorrectionGrid::ChooseFiles, CMeasurementCorrectionGrid::ClearFiles}) {
        SCOPED_TRACE(action);
        CLoggerCorrectionFactorGrid grid(run.get(), &units);
        grid.SetCorrections(&list);
        grid.SetAction(action);
        grid.InitialUpdate();
        grid.Refresh();
        // Taken as a copy, so the row numbers stay usable while the grid updates its rows.
        const CMeasurementCorrectionGrid::SLoggerRows rows = grid.GetLoggerRows()[0];
        const ROWCOL button = grid.GetButtonColumn();
        EXPECT_EQ(grid.LookupStyleRowCol(rows.file, button).GetControl(), GX_IDS_CTRL_PUSHBTN);
        std::vector<int> clicked;
        // The signal carries the logger's index, so the recorded vector shows both how often it
        // came and for which logger.
        QObject::connect(&grid, &CMeasurementCorrectionGrid::FileButtonClicked, [&clicked](int i) { clicked.push_back(i); });
        // Three clicks: on the button, in the button column of the calibration row, and in the
        // file row beside the button. Only the first may be reported.
        grid.OnClickedButtonRowCol(rows.file, button);
        grid.OnClickedButtonRowCol(rows.calibration, button);
        grid.OnClickedButtonRowCol(rows.file, 2);
        EXPECT_EQ(clicked, std::vector<int>{0}) << "only the file row's button counts";
        if (action == CMeasurementCorrectionGrid::ClearFiles) {
            // SetCorrection changes the entry and UpdateLoggerRows then rewrites the rows shown.
            // With the file gone there is nothing left to clear, so the button goes as well.
            grid.SetCorrection(0, nullptr);
            grid.UpdateLoggerRows(0);
            EXPECT_EQ(GridCell(grid, rows.file, 2), "none chosen");
            EXPECT_EQ(GridCell(grid, rows.calibration, 2), "none chosen");
            EXPECT_NE(grid.LookupStyleRowCol(rows.file, button).GetControl(), GX_IDS_CTRL_PUSHBTN);
        }
    }
    FreeAll(list);
}

// The grids are text: no cell takes the focus or input, but the file row's
// button stays pressable and an expiry warning keeps its colour.
TEST_F(CorrectionFileDialogs, GridCellsAreTextOnlyButTheirButtonsAndTheExpiryWarning)
{
    // Expired one day before the start, so the warning row is visible from the beginning.
    std::vector<CMeasurementCorrection*> list{new CMeasurementCorrection(MakeCorrection(1, "12345", 4, start - 1.0))};
    list[0]->SetFilePath("/runs/expired.lcf");
    CLoggerCorrectionFactorGrid grid(run.get(), &units);
    grid.SetCorrections(&list);
    grid.SetAction(CMeasurementCorrectionGrid::ChooseFiles);
    grid.InitialUpdate();
    grid.Refresh();
    const CMeasurementCorrectionGrid::SLoggerRows rows = grid.GetLoggerRows()[0];
    const ROWCOL button = grid.GetButtonColumn();
    // Visits every cell outside the headers, so a cell that became editable by mistake is caught
    // wherever it is. Enabled cells must be push buttons or lie in the expiry row.
    for (ROWCOL row = 1; row <= static_cast<ROWCOL>(grid.GetRowCount()); ++row)
        for (ROWCOL col = 1; col <= static_cast<ROWCOL>(grid.GetColCount()); ++col) {
            const bool pushButton = grid.LookupStyleRowCol(row, col).GetControl() == GX_IDS_CTRL_PUSHBTN;
            const bool expiry = row == rows.expiry;
            EXPECT_EQ(grid.IsCellEnabled(row, col) != FALSE, pushButton || expiry) << row << "," << col;
        }
    EXPECT_EQ(grid.LookupStyleRowCol(rows.file, button).GetControl(), GX_IDS_CTRL_PUSHBTN);
    EXPECT_FALSE(grid.IsRowHidden(rows.expiry));

    // A file that has not expired: the warning row goes, disabled with it.
    delete list[0];
    // The entry is replaced in the list itself, without telling the grid, so UpdateLoggerRows has
    // to be called before the rows reflect it. The deleted correction is replaced before the grid
    // reads the list again.
    list[0] = new CMeasurementCorrection(MakeCorrection(1, "12345", 4, start + 30.0));
    grid.UpdateLoggerRows(0);
    EXPECT_TRUE(grid.IsRowHidden(rows.expiry));
    // Hiding the row is not enough: it must also lose its enabled state, while the button of the
    // file row keeps its own.
    EXPECT_FALSE(grid.IsCellEnabled(rows.expiry, 1));
    EXPECT_TRUE(grid.IsCellEnabled(rows.file, button));
    FreeAll(list);
}

// Resting the mouse on a file row shows the file's whole path.
TEST_F(CorrectionFileDialogs, TheFileRowsTooltipIsTheWholePath)
{
    std::vector<CMeasurementCorrection*> list{new CMeasurementCorrection(MakeCorrection(1, "12345", 4, 0.0))};
    list[0]->SetFilePath("/runs/loggers/first.lcf");
    CLoggerCorrectionFactorGrid grid(run.get(), &units);
    grid.SetCorrections(&list);
    grid.InitialUpdate();
    grid.Refresh();
    // Makes the grid large enough for all rows and columns, so the file cell lies inside the
    // viewport and has a usable rectangle.
    grid.resize(grid.GetColumnsWidth() + 40, grid.GetRowsHeight() + 40);
    grid.show();
    const CMeasurementCorrectionGrid::SLoggerRows rows = grid.GetLoggerRows()[0];
    const CRect cell = grid.CalcRectFromRowCol(rows.file, 2);
    // Three pixels inside the cell's corner, clear of the grid line.
    const QPoint at(cell.left + 3, cell.top + 3);
    // A help event needs the position twice, relative to the widget and on the screen. Cells are
    // painted on the viewport, so the coordinates are mapped from there.
    QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    // Sent directly, not posted, so the tooltip has been handled when the call returns and no
    // hovering time is needed.
    QApplication::sendEvent(grid.viewport(), &event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "/runs/loggers/first.lcf");
    // Tooltips are shared by the whole application, so this one is taken down before other tests
    // run.
    QToolTip::hideText();
    FreeAll(list);
}

// Two certificates with boards of 4 and 3 probes divide the seven probes. Blocks end at a change
// of type and also at a change of certificate.
TEST_F(CorrectionFileDialogs, CertificatesGiveBlocksPerBoardWithTypeColours)
{
    auto boards = MakeSampleRun(7, 3, [](int, int) { return 20.0; }, false);
    boards->SetLoggerType(19);
    for (const int probes : {4, 3}) {
        auto* certificate = new CCalCertInfo;
        CCalibrationRunBoardSettings board;
        board.m_nProbeCount = probes;
        certificate->m_boards.push_back(board);
        boards->AddCalCertInfo(certificate);
    }
    // A certificate's probe count comes from its boards, here a single one of 4. The division into
    // blocks below relies on it.
    ASSERT_EQ(boards->GetCalCertInfo(0)->GetNumberOfProbes(), 4);
    // Index 5 is probe 6. It sits in the middle of the second certificate's probes, which splits
    // them into three blocks.
    for (int i = 0; i < 7; ++i)
        boards->GetProbeResult(i)->SetProbeType(i == 5 ? 3 : 0);   // probe types K, probe 6 of type N
    // In place before the grid writes its texts. The "cert" at the start of the block text is what
    // the loop below looks for to tell block rows from the others.
    CScopedStringTable blockTexts{{{2832, "cert %1 %3x%4"}, {433, "P"}}};
    CThermocoupleCorrectionFactorGrid grid(boards.get(), &units);
    grid.InitialUpdate();
    grid.Refresh();
    ASSERT_EQ(grid.GetLoggerRows().size(), 2u) << "calibration and file rows per certificate";
    std::vector<std::string> blocks;
    std::vector<std::string> ranges;
    for (ROWCOL row = 1; row <= static_cast<ROWCOL>(grid.GetRowCount()); ++row)
        if (GridCell(grid, row, 1).rfind("cert", 0) == 0) {
            blocks.push_back(GridCell(grid, row, 1));
            ranges.push_back(GridCell(grid, row, 4));
            // The last letter of the block text is its type, which gives the expected colour:
            // index 4 for N and 2 for K.
            EXPECT_EQ(grid.LookupStyleRowCol(row, grid.GetMarkerColumn()).GetInterior().GetColor(),
                      CThermocoupleTypeColors::GetDefaultTypeColour(GridCell(grid, row, 1).back() == 'N' ? 4 : 2));
        }
    // Probes 4 and 5 are both K but belong to different certificates, so they are not joined. The
    // second certificate gives K, N, K with one probe each.
    EXPECT_EQ(blocks, (std::vector<std::string>{"cert 1 4xK", "cert 2 1xK", "cert 2 1xN", "cert 2 1xK"}));
    // Probe numbers run on through the whole run, so the second certificate begins at P5 and not
    // at P1.
    EXPECT_EQ(ranges, (std::vector<std::string>{"1-4", "P5", "P6", "P7"}));
}

// Offers first a file of logger 777 and then one of the run's own logger. A refused file must
// leave the list entry untouched; an accepted one is loaded into it and shown in the grid.
TEST_F(CorrectionFileDialogs, ChoosingAnotherLoggersCorrectionAsksAndNoKeepsTheEntry)
{
    const std::string other = SaveLogger("other.lcf", "777", 0.0);
    const std::string own = SaveLogger("own.lcf", "12345", 0.0);
    // One entry per logger, null meaning that no correction is chosen. The dialog writes its
    // choice into this list, and the test frees it.
    std::vector<CMeasurementCorrection*> list{nullptr};
    CMultipleLoggerCorrectionFactorsDlg dialog(run.get(), CMultipleLoggerCorrectionFactorsDlg::LoggerGrid,
                                               CMeasurementCorrectionGrid::ChooseFiles, nullptr, &list, &units, false);
    dialog.EnsureInitialised();
    ASSERT_NE(dialog.GetLoggerGrid(), nullptr);
    EXPECT_EQ(dialog.GetThermocoupleGrid(), nullptr);
    // After the No the chooser is asked again, finds no path and cancels, which ends
    // OnLoggerButton.
    Choose(other);
    answer = IDNO;
    dialog.OnLoggerButton(0);
    EXPECT_EQ(messages, std::vector<std::string>{"other"});
    EXPECT_EQ(list[0], nullptr) << "No leaves the logger unchanged";
    messages.clear();
    Choose(own);
    dialog.OnLoggerButton(0);
    EXPECT_TRUE(messages.empty()) << "12345 is the run's 0012345";
    ASSERT_NE(list[0], nullptr);
    EXPECT_EQ(std::string(list[0]->GetFilePath().GetString()), own);
    const ROWCOL file = dialog.GetLoggerGrid()->GetLoggerRows()[0].file;
    // Four groups of type K are shown as one "K" after the file name without its folder.
    EXPECT_EQ(GridCell(*dialog.GetLoggerGrid(), file, 2), "own.lcf, K");
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    FreeAll(list);
}

// One spool file chosen for two loggers is allowed but must be pointed out. The warning appears
// with the second choice, is there at once when a dialog opens on such a list, and goes when one
// of the two is cleared.
TEST_F(CorrectionFileDialogs, TheSameThermocoupleFileTwiceShowsTheDuplicateWarning)
{
    auto second = MakeSampleRun(4, 3, [](int, int) { return 20.0; }, false);
    // The overlay gives the run a second logger, which is why the list below has two entries.
    // release hands the pointer over, so the test does not delete it.
    run->AddOverlay(second.release());
    ASSERT_EQ(run->GetOverlayCount(), 1);
    const std::string path = SaveThermocouple("spool.tcf");
    std::vector<CMeasurementCorrection*> list{nullptr, nullptr};
    {
        // The block ends this dialog before the next one opens on the same list; the chosen
        // corrections stay in the list.
        CMultipleLoggerCorrectionFactorsDlg dialog(run.get(), CMultipleLoggerCorrectionFactorsDlg::ThermocoupleGrid,
                                                   CMeasurementCorrectionGrid::ChooseFiles, &list, nullptr, &units,
                                                   false);
        dialog.EnsureInitialised();
        Choose(path);
        dialog.OnThermocoupleButton(0);
        EXPECT_FALSE(dialog.IsDuplicateWarningShown());
        // The path has to be set again, since the chooser uses it up with each call.
        Choose(path);
        dialog.OnThermocoupleButton(1);
        EXPECT_TRUE(dialog.IsDuplicateWarningShown());
    }
    CMultipleLoggerCorrectionFactorsDlg clearing(run.get(), CMultipleLoggerCorrectionFactorsDlg::ThermocoupleGrid,
                                                 CMeasurementCorrectionGrid::ClearFiles, &list, nullptr, &units, false);
    clearing.EnsureInitialised();
    EXPECT_TRUE(clearing.IsDuplicateWarningShown());
    // The previous paths are the files that were in the list when the dialog opened, one for each
    // logger, repeated when the file is the same.
    EXPECT_EQ(clearing.GetPreviousPaths(), (std::vector<CString>{CString(path.c_str()), CString(path.c_str())}));
    clearing.OnThermocoupleButton(1);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_FALSE(clearing.IsDuplicateWarningShown());
    FreeAll(list);
}

// With both grids the dialog is a display: it falls back to ShowOnly although ChooseFiles is
// passed, hides OK and labels Cancel "Close". The last argument turns on the timer that ends it as
// cancelled.
TEST_F(CorrectionFileDialogs, BothGridsOnlyShowAndTheTimerCancels)
{
    std::vector<CMeasurementCorrection*> thermocouple{nullptr};
    std::vector<CMeasurementCorrection*> logger{nullptr};
    CMultipleLoggerCorrectionFactorsDlg dialog(run.get(), CMultipleLoggerCorrectionFactorsDlg::BothGrids,
                                               CMeasurementCorrectionGrid::ChooseFiles, &thermocouple, &logger, &units,
                                               true);
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetOkButton()->isHidden());
    EXPECT_EQ(dialog.GetCancelButton()->text().toStdString(), "Close");
    EXPECT_EQ(dialog.GetThermocoupleGrid()->GetAction(), CMeasurementCorrectionGrid::ShowOnly);
    ASSERT_NE(dialog.GetAutoCloseTimer(), nullptr);
    EXPECT_EQ(dialog.GetAutoCloseTimer()->interval(), 120000);
    // Restarting with 0 lets the timer fire in the next round of events and replaces its interval,
    // so the 120000 ms had to be checked before.
    dialog.GetAutoCloseTimer()->start(0);   // two minutes later
    // Bounded to 100 rounds of at most 10 ms, so a timer that does not end the dialog makes the
    // test fail after about a second and not hang.
    for (int i = 0; i < 100 && dialog.GetEndCode() == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    EXPECT_FALSE(dialog.GetAutoCloseTimer()->isActive());
}

// Help, by the button or the help key, opens the topic of what the dialog
// is showing: each grid and each action has its own.
TEST_F(CorrectionFileDialogs, HelpNamesTheTopicOfTheGridsAndAction)
{
    using Dlg = CMultipleLoggerCorrectionFactorsDlg;
    // Each case pairs the grids and action passed to the dialog with the one help topic expected
    // from them.
    struct Case {
        int grids, action;
        UINT topic;
    };
    const Case cases[] = {
        {Dlg::BothGrids, CMeasurementCorrectionGrid::ShowOnly, 3303},
        {Dlg::ThermocoupleGrid, CMeasurementCorrectionGrid::ChooseFiles, 14303},
        {Dlg::ThermocoupleGrid, CMeasurementCorrectionGrid::ClearFiles, 15303},
        {Dlg::LoggerGrid, CMeasurementCorrectionGrid::ChooseFiles, 24303},
        {Dlg::LoggerGrid, CMeasurementCorrectionGrid::ClearFiles, 25303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        std::vector<CMeasurementCorrection*> thermocouple{nullptr};
        std::vector<CMeasurementCorrection*> logger{nullptr};
        Dlg dialog(run.get(), c.grids, c.action, &thermocouple, &logger, &units, false);
        dialog.EnsureInitialised();
        services.helpTopics.clear();
        auto* help = dialog.GetDlgItemAs<QPushButton>(9);
        ASSERT_NE(help, nullptr);
        // The button is hidden for some combinations, and then the key is the only way to help.
        if (!help->isHidden())
            help->click();
        const QList<QShortcut*> keys = dialog.findChildren<QShortcut*>();
        // Exactly one shortcut may exist, and the check comes first because keys[0] is used next.
        ASSERT_EQ(keys.size(), 1);
        EXPECT_EQ(keys[0]->key(), QKeySequence(QKeySequence::HelpContents));
        // Emitting the signal stands for the key press, which would need a shown and active window
        // to arrive.
        emit keys[0]->activated();
        // One request from the key, plus one from the button where it is visible. Both must name
        // the same topic.
        const std::size_t asked = help->isHidden() ? 1u : 2u;
        ASSERT_EQ(services.helpTopics.size(), asked);
        for (UINT topic : services.helpTopics)
            EXPECT_EQ(topic, c.topic);
    }
}

// First checks which lists are offered for each mode and number of loggers, then follows one
// logger through a matching file, an expired one and none. Expiry is asked about at OK, and No
// keeps the dialog open.
TEST_F(CorrectionFileDialogs, OfferedCorrectionFilesAreCheckedPerLogger)
{
    SaveThermocouple("spool.tcf");
    // The serial asked for is "123", so this file matches only if leading zeros are ignored.
    const std::string zeros = SaveLogger("zeros.lcf", "000123", 0.0);
    const std::string expired = SaveLogger("expired.lcf", "123", start - 1.0);
    struct Case {
        const char* name;
        int mode;
        int loggers;
        bool thermocoupleShown;
        bool secondShown;
    };
    // Mode 1 offers only the thermocouple list, mode 2 only the logger lists and mode 0 both.
    for (const Case& c : {Case{"thermocouple only", 1, 1, true, false}, Case{"one logger", 2, 1, false, false},
                          Case{"both, two loggers", 0, 2, true, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<CString> serials{"123", "456"};
        serials.resize(static_cast<size_t>(c.loggers));
        CApplyCorrectionFactorsDlg dialog(c.mode, serials, COleDateTime(start), false);
        dialog.EnsureInitialised();
        // The surrounding widget is what gets hidden, not the list. isHidden reads that widget's
        // own flag, so it gives an answer even while the dialog itself is not on screen.
        EXPECT_EQ(!dialog.GetThermocoupleList()->parentWidget()->isHidden(), c.thermocoupleShown);
        EXPECT_EQ(!dialog.GetLoggerList(0)->parentWidget()->isHidden(), c.mode != 1);
        // The second logger's list exists even with one serial; it is just hidden.
        EXPECT_EQ(!dialog.GetLoggerList(1)->parentWidget()->isHidden(), c.secondShown);
    }

    CApplyCorrectionFactorsDlg dialog(2, {CString("123")}, COleDateTime(start), false);
    dialog.EnsureInitialised();
    CFileListBox* list = dialog.GetLoggerList(0);
    // The thermocouple file in the same folder is not counted: a logger list offers logger
    // corrections only.
    ASSERT_EQ(list->count(), 3) << "the leading none and two files";
    messages.clear();
    list->setCurrentRow(list->FindFile(zeros.c_str()));
    // The file holds "000123", but the serial is shown without its zeros.
    EXPECT_EQ(dialog.GetDlgItemText(CApplyCorrectionFactorsDlg::IDC_LOGGER1_SERIAL), CString("123"));
    // An expiry of 0.0 is no date, so the field stays empty.
    EXPECT_TRUE(dialog.GetDlgItemText(CApplyCorrectionFactorsDlg::IDC_LOGGER1_EXPIRY).IsEmpty());
    list->setCurrentRow(list->FindFile(expired.c_str()));
    EXPECT_FALSE(dialog.GetDlgItemText(CApplyCorrectionFactorsDlg::IDC_LOGGER1_EXPIRY).IsEmpty());
    answer = IDNO;
    dialog.OnOK();
    // The messages were cleared before the first selection, so this single question also shows
    // that selecting an expired file asks nothing by itself.
    EXPECT_EQ(messages, std::vector<std::string>{"expired"});
    EXPECT_EQ(dialog.GetEndCode(), 0) << "No keeps the dialog open";
    list->setCurrentRow(0);
    messages.clear();
    dialog.OnOK();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    // Starts with a text so that an empty result proves the call wrote to it.
    CString path("unchanged");
    ASSERT_TRUE(dialog.GetLoggerCorrectionFile(0, path));
    EXPECT_TRUE(path.IsEmpty()) << "the leading item is no file";
    // There is one serial, so index 1 has no logger and the call returns false. Index 0 returns
    // true with an empty path, which means that no file was wanted.
    EXPECT_FALSE(dialog.GetLoggerCorrectionFile(1, path));
}

// Left alone, the correction offer after a download ends as cancelled after
// two minutes, without results.
TEST_F(CorrectionFileDialogs, TheCorrectionOfferClosesItselfAfterTwoMinutes)
{
    // Without the last argument set there is no timer at all, and the dialog waits for the user.
    CApplyCorrectionFactorsDlg still(0, {CString("123")}, COleDateTime(start), false);
    still.EnsureInitialised();
    EXPECT_EQ(still.GetAutoCloseTimer(), nullptr);

    CApplyCorrectionFactorsDlg dialog(0, {CString("123")}, COleDateTime(start), true);
    dialog.EnsureInitialised();
    ASSERT_NE(dialog.GetAutoCloseTimer(), nullptr);
    EXPECT_EQ(dialog.GetAutoCloseTimer()->interval(), CApplyCorrectionFactorsDlg::kAutoCloseMilliseconds);
    EXPECT_EQ(CApplyCorrectionFactorsDlg::kAutoCloseMilliseconds, 120000);
    // Checked above first, since restarting with 0 overwrites the interval.
    dialog.GetAutoCloseTimer()->start(0);   // two minutes later
    // Gives up after 100 rounds of at most 10 ms, so a failure to close shows as a wrong end code.
    for (int i = 0; i < 100 && dialog.GetEndCode() == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    CString path("unchanged");
    // False separates a cancelled dialog from one ended with OK and no file, which returns true
    // and an empty path.
    EXPECT_FALSE(dialog.GetLoggerCorrectionFile(0, path)) << "nothing chosen";
    EXPECT_TRUE(dialog.GetThermocoupleCorrectionFile().IsEmpty());
}

TEST_F(CorrectionFileDialogs, BrowsingForAnotherLoggersFileAsksBeforeTakingIt)
{
    QTemporaryDir elsewhere;
    // Logger 999 is neither of the two serials offered, so the question must come whichever list
    // the file is meant for.
    CMeasurementCorrection correction = MakeCorrection(1, "999", 2, 0.0);
    const std::string path = elsewhere.path().toStdString() + "/board.lcf";
    ASSERT_EQ(SaveLoggerCorrectionFactors(&correction, CString(path.c_str())), 1);
    CApplyCorrectionFactorsDlg dialog(0, {CString("123"), CString("456")}, COleDateTime(start), false);
    dialog.EnsureInitialised();
    // The same dialog is used for both replies, No first: the file must then still be absent, and
    // the Yes that follows adds it.
    for (const int reply : {IDNO, IDYES}) {
        messages.clear();
        answer = reply;
        Choose(path);
        // Index 1 is the second logger, 456.
        dialog.OnBrowseLogger(1);
        EXPECT_EQ(messages, std::vector<std::string>{"other"});
        // FindFile gives the row of a path, or a negative number when the list does not hold it.
        EXPECT_EQ(dialog.GetLoggerList(1)->FindFile(path.c_str()) >= 0, reply == IDYES);
    }
}

}  // namespace correction_factor_dialogs_test
