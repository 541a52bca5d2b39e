/*
 * Drives the multiple-run download dialog through DoModal, with a scripted handler in place of the
 * user, and checks which runs end up in the selection mask. The fixture supplies four slots, one
 * of them null, and a test builds its own dialog over that list, works the controls inside Run and
 * reads the results once the dialog has ended. Slot index, preview index and mask bit are the same
 * number, so the null slot keeps its place and the later ones do not shift.
 */
#include "kalvix/app/ui/download_multiple_runs_dialog.h"
#include "kalvix/app/ui/download_vekfile_previewer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/graph/ui/plugins/g_special_controls.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QMouseEvent>

namespace download_multiple_runs_dialog_test {
namespace {

// A run whose first probe holds that many readings.
std::unique_ptr<CVekfile> RunOf(int readings)
{
    auto run = std::make_unique<CVekfile>(0);
    auto* probe = new CProbeResult(1);
    for (int i = 0; i < readings; ++i) {
        // Readings climb by one from 20.0, so RunOf(9) holds 20.0 to 28.0.
        const double value = 20.0 + i;
        probe->AppendValues(&value, &value, 1, 1);
    }
    run->AddProbeResult(probe);
    return run;
}

// The dialogs receive a pointer to the list, so it has to outlive them: it is filled before the
// test body starts and cleared only after the body's local dialog is gone.
class MultipleRuns : public ::testing::Test
{
protected:
    MultipleRuns()
    {
        // Qt needs an application object before the first widget is created, so this precedes
        // everything else.
        kalvix::ui::test::App();
        runs.push_back(new CDownloadFile(RunOf(20)));
        runs.push_back(nullptr);                      // a run that could not be read
        runs.push_back(new CDownloadFile(RunOf(9)));  // few readings
        // Together with the run of 9 this pins the boundary: 10 readings is the smallest count
        // here that starts selected.
        runs.push_back(new CDownloadFile(RunOf(10)));
    }
    ~MultipleRuns() override { ClearDownloadFileList(runs); }
    // Runs the dialog; act works its controls, and the answer ends it.
    int Run(CDownloadMultipleRunsDialog& dialog, const std::function<void()>& act, bool ok)
    {
        // The handler is called while DoModal runs, when the previews and buttons exist. It
        // captures by reference, which holds because it goes out of scope before this method
        // returns.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            // The controls are worked before the dialog is ended, since the mask is taken from the
            // selection that OK finds.
            act();
            if (ok)
                dialog.OnOK();
            else
                dialog.OnCancel();
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }
    CDownloadFileList runs;
};

TEST_F(MultipleRuns, RunsOfNineReadingsOrFewerStartUnselectedWithTheirLabel)
{
    CDownloadMultipleRunsDialog dialog(nullptr, &runs, 23);
    EXPECT_EQ(Run(dialog, [] {}, true), IDOK);
    // Three previews for four slots: the null run is not counted, yet index 1 remains valid to ask
    // for and yields null.
    EXPECT_EQ(dialog.GetPreviewCount(), 3);
    EXPECT_EQ(dialog.GetPreview(1), nullptr);
    const CDownloadVekfilePreviewer* few = dialog.GetPreview(2)->GetPreviewer();
    EXPECT_FALSE(few->IsSelected());
    // Must be an ASSERT, because the next lines index element 0.
    ASSERT_EQ(few->GetGraph()->GetChartLabels()->GetLabels().size(), 1u);
    EXPECT_EQ(few->GetGraph()->GetChartLabels()->GetLabels()[0].placement, 4);
    EXPECT_EQ(few->GetGraph()->GetChartLabels()->GetLabels()[0].backColour, kPreviewGrey);
    EXPECT_EQ(few->GetTitleColour(), kPreviewGrey);
    EXPECT_TRUE(dialog.GetPreview(3)->IsSelected());
    EXPECT_TRUE(dialog.GetPreview(3)->GetPreviewer()->GetGraph()->GetChartLabels()->GetLabels().empty());
    // Bits 0 and 3 are set. Bit 1 is the null run and bit 2 the run with 9 readings.
    EXPECT_EQ(dialog.m_selectionMask, 0b1001u);
}

TEST_F(MultipleRuns, ClicksSelectAndRightClicksPickOneOrAll)
{
    CDownloadMultipleRunsDialog dialog(nullptr, &runs, 23);
    Run(
        dialog,
        [&] {
            // A left click on the title of run 2 selects it.
            QWidget* title = dialog.GetPreview(2)->GetPreviewer()->GetTitle();
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers synchronously, so the selection can be checked on the next line
            // and the event may live on the stack.
            QApplication::sendEvent(title, &press);
            EXPECT_TRUE(dialog.GetPreview(2)->IsSelected());
            // Its "not selected" note goes with the selection.
            EXPECT_TRUE(dialog.GetPreview(2)->GetPreviewer()->GetGraph()->GetChartLabels()->GetLabels().empty());
            // Right click on run 3 (slot 3): it alone is chosen; again: all.
            dialog.OnPreviewRightClick(3);
            EXPECT_FALSE(dialog.GetPreview(0)->IsSelected());
            // This run has 20 readings, so the label follows the selection and not just the
            // reading count.
            EXPECT_EQ(dialog.GetPreview(0)->GetPreviewer()->GetGraph()->GetChartLabels()->GetLabels().size(), 1u);
            EXPECT_TRUE(dialog.GetPreview(3)->IsSelected());
            dialog.OnPreviewRightClick(3);
            EXPECT_TRUE(dialog.GetPreview(0)->IsSelected());
            EXPECT_TRUE(dialog.GetPreview(2)->IsSelected());
            dialog.GetCheckBox()->setChecked(true);
        },
        true);
    // Bits 0, 2 and 3: choosing all still leaves out bit 1, which has no run behind it.
    EXPECT_EQ(dialog.m_selectionMask, 0b1101u);
    EXPECT_EQ(dialog.m_nCheckResult, 1);
}

TEST_F(MultipleRuns, CheckBoxSaysWhatItDoesAndHelpOpensTheDialogsTopic)
{
    CFakeAppServices services;
    CDownloadMultipleRunsDialog dialog(nullptr, &runs, 23);
    Run(
        dialog,
        [&] {
            EXPECT_FALSE(dialog.GetCheckBox()->text().isEmpty());
            QPushButton* help = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
            // A failing ASSERT leaves only this lambda. Run then still cancels the dialog, so the
            // modal call returns.
            ASSERT_NE(help, nullptr);
            help->click();
        },
        false);
    ASSERT_EQ(services.helpTopics.size(), 1u);
    EXPECT_EQ(services.helpTopics[0], IDD_DOWNLOAD_MULTIPLE_RUNS);
}

TEST_F(MultipleRuns, PreviewsLabelInTheBoldFontOfTheTexts)
{
    struct Case {
        const char* height;
        int points;
    };
    // Heights outside 8 to 20 points give 10.
    for (const Case& c : {Case{"14", 14}, Case{"30", 10}, Case{"7", 10}, Case{"", 10}}) {
        SCOPED_TRACE(c.height);
        // The table is in place before the dialog is built and lasts for one pass, so a height
        // cannot carry over into the next case.
        CScopedStringTable texts({{510, "DejaVu Sans"}, {1375, c.height}});
        CDownloadMultipleRunsDialog dialog(nullptr, &runs, 23);
        Run(dialog, [] {}, true);
        const QFont font = dialog.GetPreview(0)->font();
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pointSize(), c.points);
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    }
}

TEST_F(MultipleRuns, CancellingLeavesTheMaskEmpty)
{
    CDownloadMultipleRunsDialog dialog(nullptr, &runs, 23);
    EXPECT_EQ(Run(dialog, [] {}, false), IDCANCEL);
    // An untouched dialog closed with OK gives 0b1001, so zero here shows that the starting
    // selection is not copied on cancel.
    EXPECT_EQ(dialog.m_selectionMask, 0u);
}

} // namespace
} // namespace download_multiple_runs_dialog_test
