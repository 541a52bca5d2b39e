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
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <filesystem>

namespace kalvix_doc_tolerance_curves_test {

using namespace app_ui_fixture;

// Drives CKalvixDoc with files written to a scratch folder, while scoped handlers answer message
// boxes, file choosers and wizard requests in place of a user. The first two tests take a saved
// tolerance curve through validation and into the wizard's request; the last sends a bake-chart
// definition to a file and back through the document's command routing. Handlers and counters are
// locals of each test, so no count carries over.
TEST(ToleranceCurveFiles, EachWizardTakesItsOwnKind)
{
    ScratchFolder folder;
    const CString plain = folder.Path("plain.tol").c_str();
    const CString reflow = folder.Path("reflow.tol").c_str();
    const CString bakeChart = folder.Path("bake.tol").c_str();
    CToleranceCurve ordinary;
    ASSERT_TRUE(SaveToleranceCurve(&ordinary, plain));
    CToleranceCurve reflowCurve;
    // Kind 2 passes the ordinary validation just as an untouched curve does; of the three files
    // only the bake chart's kind 1 is refused there.
    reflowCurve.SetCurveKind(2);
    ASSERT_TRUE(SaveToleranceCurve(&reflowCurve, reflow));
    CBakeChartToleranceCurve bake;
    ASSERT_EQ(bake.GetCurveKind(), 1);
    ASSERT_TRUE(SaveToleranceCurve(&bake, bakeChart));
    int told = 0;
    // The comma expression counts the box before answering OK, so told goes from 0 to 1 to 2, one
    // box for each refusal and none for an accepted file.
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
        // The request holds the curve through a more general type, so the cast tells whether the
        // document made an oven curve; any other kind, or no curve, gives false.
        ovenCurve = dynamic_cast<COvenToleranceCurve*>(request.curve.get()) != nullptr;
        return IDOK;
    });
    EXPECT_EQ(doc.OpenToleranceCurveWizard(path), 1);
    EXPECT_TRUE(ovenCurve);
    // An empty path still opens the wizard, unlike a path that fails to load, which returns 0 and
    // leaves runs at 2.
    EXPECT_EQ(doc.OpenToleranceCurveWizard(""), 1);
    EXPECT_EQ(runs, 2);
    // A file that does not load opens nothing.
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    EXPECT_EQ(doc.OpenToleranceCurveWizard(folder.Path("missing.tol").c_str()), 0);
    EXPECT_EQ(runs, 2);
    doc.SetFrame(nullptr);
}

TEST(BakeChartDefinitions, ExportedDefinitionImportsIntoTheRunsSet)
{
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    options.SetIniFile(folder.Path("Vantrel.ini"));
    FakeFrame frame;
    CKalvixDoc doc;
    doc.SetFrame(&frame);
    doc.SetOptions(&options);
    doc.SetProductFamily(kProductOven);
    std::unique_ptr<CVekfile> made = MakeRun(2, 40);
    doc.SetUpProcessFileDefaults(made.get());
    // Taken before release() empties made; the test keeps using the run through this pointer after
    // handing it to the document.
    CVekfile* run = made.get();
    doc.AppendEntry("", made.release());
    frame.AddRunTab("x", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    ASSERT_NE(run->GetRecipe(), nullptr);
    const std::string path = folder.Path("chart.bke");
    // Export and import both get this one path, so the import reads back what the export wrote.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(path.c_str())};
            return true;
        });
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });

    // The oven recipe's defaults hold a bake-chart set; a run without one
    // would neither export nor import.
    auto* set = dynamic_cast<CBakeChartAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(11, 0));
    if (set == nullptr) {
        doc.OnCmdMsg(ID_EXPORT_BAKE_CHART_DEFINITION, nullptr);
        EXPECT_FALSE(std::filesystem::exists(path));
        set = new CBakeChartAnalysisParameters;
        run->GetRecipe()->AddAnalysisParameters(set);
    }
    const CDegreesC exported(180.0, 1);
    set->GetCalculationParameters().SetMaximumTemperature(exported);
    doc.OnCmdMsg(ID_EXPORT_BAKE_CHART_DEFINITION, nullptr);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Exporting must leave the run unmodified, which also gives the check after the import a clean
    // starting point.
    EXPECT_FALSE(doc.IsEntryModified(0));

    // Replaces the exported 180 with 150; otherwise the comparison below would hold even if the
    // import did nothing.
    set->GetCalculationParameters().SetMaximumTemperature(CDegreesC(150.0, 1));
    doc.OnCmdMsg(ID_IMPORT_BAKE_CHART_DEFINITION, nullptr);
    // Reads through the pointer found before the import, so the import has to fill the existing
    // set rather than swap in another.
    EXPECT_NEAR(set->GetCalculationParameters().GetMaximumTemperature().GetCelsius(), exported.GetCelsius(), 0.01);
    EXPECT_TRUE(doc.IsEntryModified(0));
    doc.SetFrame(nullptr);
}

} // namespace kalvix_doc_tolerance_curves_test
