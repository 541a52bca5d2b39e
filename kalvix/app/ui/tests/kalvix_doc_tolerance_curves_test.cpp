// Tolerance-curve files of the wrong kind stay out of the wizards.
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_tolerance_curves_test {

using namespace app_ui_fixture;

TEST(ToleranceCurveFiles, EachWizardTakesItsOwnKind)
{
    ScratchFolder folder;
    const CString plain = folder.Path("plain.tol").c_str();
    const CString reflow = folder.Path("reflow.tol").c_str();
    const CString bakeChart = folder.Path("bake.tol").c_str();
    CToleranceCurve ordinary;
    ASSERT_TRUE(SaveToleranceCurve(&ordinary, plain));
    CToleranceCurve reflowCurve;
    reflowCurve.SetCurveKind(2);
    ASSERT_TRUE(SaveToleranceCurve(&reflowCurve, reflow));
    CBakeChartToleranceCurve bake;
    ASSERT_EQ(bake.GetCurveKind(), 1);
    ASSERT_TRUE(SaveToleranceCurve(&bake, bakeChart));
    int told = 0;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++told, IDOK; });
    EXPECT_TRUE(CKalvixDoc::ValidateToleranceCurveFile(plain));
    EXPECT_TRUE(CKalvixDoc::ValidateToleranceCurveFile(reflow));
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(CKalvixDoc::ValidateToleranceCurveFile(bakeChart));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(CKalvixDoc::ValidateBakeChartToleranceCurveFile(bakeChart));
    EXPECT_FALSE(CKalvixDoc::ValidateBakeChartToleranceCurveFile(plain));
    EXPECT_EQ(told, 2);
}

TEST(ToleranceCurveFiles, WizardGetsACurveOfTheProductKind)
{
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    CKalvixDoc doc;
    doc.SetFrame(&frame);
    doc.SetOptions(&options);
    doc.SetProductFamily(kProductOven);
    const CString path = folder.Path("oven.tol").c_str();
    COvenToleranceCurve curve;
    ASSERT_TRUE(SaveToleranceCurve(&curve, path));
    bool ovenCurve = false;
    int runs = 0;
    CScopedCommandRunner<SToleranceCurveWizardRequest> wizard([&](SToleranceCurveWizardRequest& request) {
        ++runs;
        ovenCurve = dynamic_cast<COvenToleranceCurve*>(request.curve.get()) != nullptr;
        return IDOK;
    });
    EXPECT_EQ(doc.OpenToleranceCurveWizard(path), 1);
    EXPECT_TRUE(ovenCurve);
    EXPECT_EQ(doc.OpenToleranceCurveWizard(""), 1);
    EXPECT_EQ(runs, 2);
    // A file that does not load opens nothing.
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    EXPECT_EQ(doc.OpenToleranceCurveWizard(folder.Path("missing.tol").c_str()), 0);
    EXPECT_EQ(runs, 2);
    doc.SetFrame(nullptr);
}

} // namespace kalvix_doc_tolerance_curves_test
