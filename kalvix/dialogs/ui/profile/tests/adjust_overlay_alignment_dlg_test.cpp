// The overlay-alignment window's best fit: an overlaid run is then refined
// by the run's alarms, a tolerance curve is not.
#include "kalvix/dialogs/ui/profile/adjust_overlay_alignment_dlg.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <cmath>
#include <memory>
#include <vector>

namespace adjust_overlay_alignment_dlg_test {
namespace {

// The probe argument is ignored, so each probe gets the same bell: 25 at both ends, 225 at sample
// 50, and about 98.6 at sample 62, where the exponent is -1.
double OverlayBell(int, int i)
{
    return 25.0 + 200.0 * std::exp(-std::pow((i - 50) / 12.0, 2.0));
}

TEST(OverlayAlignmentBestFit, AnOverlaidRunIsRefinedByItsAlarmsAndACurveIsNot)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices app;
    app.options = &options;
    std::unique_ptr<CVekfile> run = MakeSampleRun(1, 100, OverlayBell, true);
    // release() gives up the test's ownership, so nothing here frees the overlay. It has the run's
    // own shape.
    run->AddOverlay(MakeSampleRun(1, 100, OverlayBell, false).release());
    auto* curve = new CToleranceCurve;
    for (int p = 1; p <= 3; ++p) {
        std::vector<double> values;
        for (int i = 0; i < 100; ++i)
            values.push_back(OverlayBell(0, i));
        auto* probe = new CProbeResult(p);
        probe->SetData(values.data(), 100, CMilliseconds(1000), 0);
        curve->AddProbeResult(probe);
    }
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    const int curveIndex = recipe->AddToleranceCurve(curve);
    // The curve is selected before the window opens, as the window is expected to list it as entry
    // 1, after the overlay at 0.
    recipe->SetToleranceCurveSelected(curveIndex, 1);

    std::vector<CVekfile*> refined;
    SOverlayAlignmentHost host;
    host.currentRun = [&run] { return run.get(); };
    // This only records the run it is handed, so the test sees whether refinement was asked for
    // and on which run. Both lambdas capture locals by reference, which must outlive the dialog
    // and so are declared before it.
    host.refineByAlarms = [&refined](CVekfile* r) { refined.push_back(r); };
    CAdjustOverlayAlignmentDlg dialog(nullptr, std::move(host));
    dialog.EnsureInitialised();
    ASSERT_EQ(dialog.GetEntryCount(), 2);
    ASSERT_EQ(dialog.GetEntry(1), curve);

    // The curve goes first, while the list is still empty. After the overlay's fit the list would
    // hold an entry and the emptiness check would fail.
    dialog.GetDlgItemAs<QComboBox>(CAdjustOverlayAlignmentDlg::IDC_RUNS)->setCurrentIndex(1);
    dialog.OnFindBestAlignment();
    EXPECT_TRUE(refined.empty()) << "a tolerance curve aligns without the refinement";
    dialog.GetDlgItemAs<QComboBox>(CAdjustOverlayAlignmentDlg::IDC_RUNS)->setCurrentIndex(0);
    dialog.OnFindBestAlignment();
    ASSERT_EQ(refined.size(), 1u);
    // The pointer is the main run, not the overlay that was picked in the combo box.
    EXPECT_EQ(refined[0], run.get()) << "the run is judged by its own analyses";
    EXPECT_TRUE(dialog.IsChanged());
}

}  // namespace
}  // namespace adjust_overlay_alignment_dlg_test
