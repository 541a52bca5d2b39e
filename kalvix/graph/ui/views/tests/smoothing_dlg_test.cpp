/*
 * Checks the smoothing dialog from the outside: each test builds a run in memory, opens the dialog
 * on it without showing it, and drives its slider, edit, list or charts directly.
 * EnsureInitialised has to come before a control is used. Smoothing is read back in two places,
 * the dialog's preview run and the run that was passed in, and the tests hold the two apart: the
 * preview follows the controls at once, the run changes with OnOK. Probes are numbered from 0 in
 * the run, while item 0 of the probe list stands for all of them.
 */
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/graph/ui/views/smoothing_dlg.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace smoothing_dlg_test {

// Probes 1..n of 21 samples a second apart: 0, 10, 0, 10, ... so that any
// smoothing shows.
std::unique_ptr<CVekfile> MakeRun(int probes)
{
    auto run = std::make_unique<CVekfile>();
    for (int n = 1; n <= probes; ++n) {
        std::vector<double> values;
        for (int k = 0; k <= 20; ++k)
            values.push_back(k % 2 == 0 ? 0.0 : 10.0);
        // The constructor gets the number counted from 1, while GetProbeResult counts from 0, so
        // the probe made with n = 1 is read as index 0.
        auto* probe = new CProbeResult(n);
        probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
        run->AddProbeResult(probe);
    }
    run->UpdateFullZoom();
    return run;
}

// Reads from the dialog's preview run, not from the run under test, so it shows what the controls
// have done before OK.
double PreviewValue(CSmoothingDlg& dlg, int probe, int sample)
{
    return dlg.GetPreviewRun()->GetProbeResult(probe)->GetMeasurements()->GetValue(sample);
}

class SmoothingDlgTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is constructed, so this runs ahead
    // of every test body.
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(SmoothingDlgTest, AllProbesAtZeroOpenUnsmoothedOnTheAllProbesItem)
{
    auto run = MakeRun(3);
    CSmoothingDlg dlg(run.get());
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.GetProbeList()->currentIndex(), 0);
    // One item for all probes plus one for each of the three.
    EXPECT_EQ(dlg.GetProbeList()->count(), 4);
    EXPECT_EQ(dlg.GetValueEdit()->text(), "0");
    // Odd samples are 10 in the raw data, so an exact 10 at sample 3 means that nothing was
    // averaged.
    EXPECT_DOUBLE_EQ(PreviewValue(dlg, 0, 3), 10.0);
    EXPECT_EQ(dlg.GetSmoothedView()->GetTraceCount(), 3);
    EXPECT_EQ(dlg.GetUnsmoothedView()->GetTraceCount(), 3);
}

TEST_F(SmoothingDlgTest, ValueFourWeighsOneTwoThreeTwoOneAndBlanksTheEnds)
{
    auto run = MakeRun(1);
    CSmoothingDlg dlg(run.get());
    dlg.EnsureInitialised();
    dlg.GetSlider()->setValue(4);
    // Value 4 reaches two samples to each side. Samples 0, 1, 19 and 20 lack a full set of
    // neighbours and are expected to be unset rather than averaged over fewer.
    EXPECT_TRUE(IsUnsetSample(PreviewValue(dlg, 0, 0)));
    EXPECT_TRUE(IsUnsetSample(PreviewValue(dlg, 0, 1)));
    EXPECT_TRUE(IsUnsetSample(PreviewValue(dlg, 0, 19)));
    EXPECT_TRUE(IsUnsetSample(PreviewValue(dlg, 0, 20)));
    // Sample 3 (10) between 0s: (1*0 + 2*10 + 3*10... weights over 1..5.
    const double expected = (1 * 10.0 + 2 * 0.0 + 3 * 10.0 + 2 * 0.0 + 1 * 10.0) / 9.0;
    // Samples 1 to 5 are 10, 0, 10, 0, 10, which gives (10 + 30 + 10) / 9, about 5.56.
    EXPECT_NEAR(PreviewValue(dlg, 0, 3), expected, 1e-9);
    EXPECT_EQ(dlg.GetValueEdit()->text(), "4");
}

TEST_F(SmoothingDlgTest, TheSliderOnAllProbesSmoothsEveryProbeAndOkStoresTheValue)
{
    auto run = MakeRun(3);
    CSmoothingDlg dlg(run.get());
    dlg.EnsureInitialised();
    // The list is still on item 0, so this one move has to reach all three probes.
    dlg.GetSlider()->setValue(10);
    for (int p = 0; p < 3; ++p)
        EXPECT_NE(PreviewValue(dlg, p, 10), 0.0) << p;
    // Sample 10 is 0 in the raw data. The run must still hold that 0 here, although its preview
    // has already moved away from it.
    EXPECT_DOUBLE_EQ(run->GetProbeResult(0)->GetMeasurements()->GetValue(10), 0.0);
    dlg.OnOK();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(run->GetSmoothingFactor(p), 10) << p;
    // OK has to smooth the run's own samples too, not just store the factor.
    EXPECT_NE(run->GetProbeResult(1)->GetMeasurements()->GetValue(10), 0.0);
}

TEST_F(SmoothingDlgTest, AProbeNotYetSetTakesItsPredecessorsValue)
{
    auto run = MakeRun(3);
    CSmoothingDlg dlg(run.get());
    dlg.EnsureInitialised();
    dlg.GetProbeList()->setCurrentIndex(2);   // #2
    dlg.GetSlider()->setValue(7);
    // List item 2 is probe index 1, so the third probe (index 2) must still be raw after the
    // slider moves.
    EXPECT_DOUBLE_EQ(PreviewValue(dlg, 2, 10), 0.0);
    // Selecting the item is enough: the third probe takes over the 7 and its preview is smoothed
    // without the slider being touched.
    dlg.GetProbeList()->setCurrentIndex(3);   // #3
    EXPECT_EQ(dlg.GetValueEdit()->text(), "7");
    EXPECT_EQ(dlg.GetValues()[2], 7);
    EXPECT_NE(PreviewValue(dlg, 2, 10), 0.0);
}

TEST_F(SmoothingDlgTest, TypingOutOfRangeChangesNothing)
{
    auto run = MakeRun(1);
    CSmoothingDlg dlg(run.get());
    dlg.EnsureInitialised();
    dlg.GetSlider()->setValue(3);
    const double before = PreviewValue(dlg, 0, 10);
    // One past the range: the slider and the preview both have to stay as the 3 left them.
    dlg.GetValueEdit()->setText("101");
    EXPECT_EQ(dlg.GetSlider()->value(), 3);
    EXPECT_DOUBLE_EQ(PreviewValue(dlg, 0, 10), before);
    dlg.OnCancel();
    EXPECT_EQ(run->GetSmoothingFactor(0), 0);
}

TEST_F(SmoothingDlgTest, BothChartsZoomTogether)
{
    auto run = MakeRun(1);
    CSmoothingDlg dlg(run.get());
    dlg.EnsureInitialised();
    // The arguments are left, top, right, bottom: time 2000 to 9000 and values 2 to 8, with the
    // larger value on top.
    CTRect window(2000, 8, 9000, 2);
    dlg.GetUnsmoothedView()->OnAxesZoom({.axes = dlg.GetUnsmoothedView()->GetAxes(), .run = run.get(), .zoomed = 1,
                                         .rect = &window});
    double minimum = 0, maximum = 0;
    ASSERT_TRUE(dlg.GetSmoothedView()->GetAxes()->GetAxisRange(atBottom, minimum, maximum));
    EXPECT_DOUBLE_EQ(minimum, 2000);
    EXPECT_DOUBLE_EQ(maximum, 9000);
    // The second zoom starts from the other chart and uses different limits, so ranges left over
    // from the first zoom cannot satisfy the checks.
    CTRect back(1000, 9, 5000, 1);
    dlg.GetSmoothedView()->OnAxesZoom({.axes = dlg.GetSmoothedView()->GetAxes(), .run = run.get(), .zoomed = 1,
                                       .rect = &back});
    ASSERT_TRUE(dlg.GetUnsmoothedView()->GetAxes()->GetAxisRange(atLeft, minimum, maximum));
    EXPECT_DOUBLE_EQ(minimum, 1);
    EXPECT_DOUBLE_EQ(maximum, 9);
}

// The Help button and F1 open the dialog's help topic, also before a run is there.
TEST_F(SmoothingDlgTest, HelpButtonAndF1OpenTheDialogsTopic)
{
    CFakeAppServices services;
    auto run = MakeRun(1);
    for (CVekfile* shown : {run.get(), static_cast<CVekfile*>(nullptr)}) {
        // The services object outlives both passes, so the list is emptied to count the topics of
        // this pass alone.
        services.helpTopics.clear();
        CSmoothingDlg dlg(shown);
        dlg.EnsureInitialised();
        auto* help = dlg.GetDlgItemAs<QPushButton>(CSmoothingDlg::kHelp);
        ASSERT_NE(help, nullptr);
        help->click();
        QShortcut* f1 = nullptr;
        for (QShortcut* key : dlg.findChildren<QShortcut*>())
            if (key->key() == QKeySequence(QKeySequence::HelpContents))
                f1 = key;
        ASSERT_NE(f1, nullptr);
        // The signal is emitted directly because a shortcut reacts to a real key press only in an
        // active window, and the dialog is never shown.
        emit f1->activated();
        EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CSmoothingDlg::kTemplateId, CSmoothingDlg::kTemplateId}));
        EXPECT_EQ(run->GetSmoothingFactor(0), 0);
    }
}

} // namespace smoothing_dlg_test
