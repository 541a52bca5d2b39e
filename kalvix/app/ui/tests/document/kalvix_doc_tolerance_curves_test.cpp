// Tolerance-curve files of the wrong kind stay out of the wizards.
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/bke_import.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <filesystem>
#include <fstream>

namespace kalvix_doc_tolerance_curves_test {

using namespace app_ui_fixture;

// A run of two probes with the set-up's defaults, opened as the document's
// current entry on a run tab of its own: the document's run.
CVekfile* OpenRunOnItsTab(CKalvixDoc& doc, FakeFrame& frame)
{
    // The document must have no entries yet, because the run is later selected by index 0, where
    // the append puts it only if the list was empty.
    std::unique_ptr<CVekfile> made = MakeRun(2, 40);
    doc.SetUpProcessFileDefaults(made.get());
    // The raw pointer is taken before release() empties the unique_ptr. From the append on the
    // document holds the run, and callers get a pointer they must not delete.
    CVekfile* run = made.get();
    doc.AppendEntry("", made.release());
    frame.AddRunTab("x", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    return run;
}

// Saves three curves that differ in kind number and passes them to the two static checks. The
// general check takes the ordinary curve and kind 2 but refuses kind 1, while the bake-chart check
// takes kind 1 and refuses the ordinary curve.
TEST(ToleranceCurveFiles, EachWizardTakesItsOwnKind)
{
    ScratchFolder folder;
    const CString plain = folder.Path("plain.tol").c_str();
    const CString reflow = folder.Path("reflow.tol").c_str();
    const CString bakeChart = folder.Path("bake.tol").c_str();
    CToleranceCurve ordinary;
    ASSERT_TRUE(SaveToleranceCurve(&ordinary, plain));
    CToleranceCurve reflowCurve;
    // Kind 2 is set on the same class as the ordinary curve, so only the kind number can set this
    // file apart from the first.
    reflowCurve.SetCurveKind(2);
    ASSERT_TRUE(SaveToleranceCurve(&reflowCurve, reflow));
    CBakeChartToleranceCurve bake;
    // The bake-chart class brings kind 1 by itself, without a setter call. The refusals below
    // depend on that number being in the saved file.
    ASSERT_EQ(bake.GetCurveKind(), 1);
    ASSERT_TRUE(SaveToleranceCurve(&bake, bakeChart));
    int told = 0;
    // The comma expression counts the message and then answers it with IDOK, so the count shows
    // whether a check was silent or spoke up.
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++told, IDOK; });
    EXPECT_TRUE(CKalvixDoc::ValidateToleranceCurveFile(plain));
    EXPECT_TRUE(CKalvixDoc::ValidateToleranceCurveFile(reflow));
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(CKalvixDoc::ValidateToleranceCurveFile(bakeChart));
    EXPECT_EQ(told, 1);
    // Acceptance must be silent here too: the count of 2 at the end is one message for the
    // bake-chart file above and one for the plain file below.
    EXPECT_TRUE(CKalvixDoc::ValidateBakeChartToleranceCurveFile(bakeChart));
    EXPECT_FALSE(CKalvixDoc::ValidateBakeChartToleranceCurveFile(plain));
    EXPECT_EQ(told, 2);
}

// The document opens the wizard with a curve object of the class that fits its product family,
// both for a saved file and for an empty path. The return value is 1 when the wizard ran and 0
// when the file could not be loaded.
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
        // The cast checks the dynamic type of the curve in the request. A plain CToleranceCurve
        // would give null and leave the flag false.
        ovenCurve = dynamic_cast<COvenToleranceCurve*>(request.curve.get()) != nullptr;
        return IDOK;
    });
    EXPECT_EQ(doc.OpenToleranceCurveWizard(path), 1);
    EXPECT_TRUE(ovenCurve);
    // An empty path is not a load failure: the wizard still runs, which brings the count to 2.
    EXPECT_EQ(doc.OpenToleranceCurveWizard(""), 1);
    EXPECT_EQ(runs, 2);
    // A file that does not load opens nothing.
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    EXPECT_EQ(doc.OpenToleranceCurveWizard(folder.Path("missing.tol").c_str()), 0);
    // The count stays at 2, so the failed load ended before the wizard was requested.
    EXPECT_EQ(runs, 2);
    doc.SetFrame(nullptr);
}

// The open dialog names the curves as the installation's industry does.
TEST(ToleranceCurveFiles, OpenDialogSpeaksTheIndustrysWords)
{
    // Each filter text is a description and a pattern split by bars, and the dialog request
    // carries them as pairs. For 934 the first half is "Firing curve files (*.tol)", which is what
    // the test compares. Text 2590 takes the curve's name in place of %1.
    CScopedStringTable texts({{935, "Tolerance curve files (*.tol)|*.tol||"}, {934, "Firing curve files (*.tol)|*.tol||"},
                              {2585, "Tolerance Curve"}, {539, "Firing Curve"}, {933, "tol"}, {2590, "Open %1"}});
    struct SCase { int family, industry; const char* filter; const char* kind; };
    for (const SCase& c : {SCase{kProductOven, 0, "Tolerance curve files (*.tol)", "Tolerance Curve"},
                           SCase{kProductKiln, 2, "Firing curve files (*.tol)", "Firing Curve"}}) {
        SCOPED_TRACE(c.industry);
        // The customizer is set up by a free function and not tied to a local, so each pass has to
        // delete it at its end before the next industry is created. The checks in between are
        // EXPECTs, which do not leave the loop early.
        CreateIndustryCustomizer(c.industry);
        RegisterIndustrySubstitutionTable();
        CGlobalOptions options{c.family};
        FakeFrame frame;
        CKalvixDoc doc;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetProductFamily(c.family);
        CString filter, title;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>&, int&) {
                // Calling front() on an empty list is undefined. With no filters the string stays
                // empty and the comparison below fails cleanly.
                if (!request.filters.empty())
                    filter = request.filters.front().first;
                title = request.title;
                // Returning false without filling the paths cancels the dialog, so the command
                // ends after its texts have been captured.
                return false;
            });
        doc.OnCmdMsg(ID_OPEN_TOLERANCE_CURVE_FILE, nullptr);
        EXPECT_EQ(filter, CString(c.filter));
        EXPECT_NE(std::string(title.GetString()).find(c.kind), std::string::npos) << title.GetString();
        doc.SetFrame(nullptr);
        DeleteIndustryCustomizer();
    }
}

// A round trip through one file: export a maximum of 180, change the set to 150, import, and
// expect 180 again. Only the import may mark the entry as modified.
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
    CVekfile* run = OpenRunOnItsTab(doc, frame);
    ASSERT_NE(run->GetRecipe(), nullptr);
    const std::string path = folder.Path("chart.bke");
    // Export and import both ask for a file and both get this same path, which is what closes the
    // round trip.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(path.c_str())};
            return true;
        });
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });

    // The oven recipe's defaults hold a bake-chart set; a run without one
    // would neither export nor import.
    auto* set = dynamic_cast<CBakeChartAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(11, 0));
    // Covers a recipe without the set: export must then write no file. A set is added afterwards
    // so that the rest of the test can run either way.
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
    // Neither the direct change to the set nor the export marks the entry, so the modified flag
    // checked later can only come from the import.
    EXPECT_FALSE(doc.IsEntryModified(0));

    // The value has to differ from the exported one, or an import that did nothing would pass.
    set->GetCalculationParameters().SetMaximumTemperature(CDegreesC(150.0, 1));
    doc.OnCmdMsg(ID_IMPORT_BAKE_CHART_DEFINITION, nullptr);
    // The set is read through the pointer obtained before the import, so the import has to write
    // into the existing object and not replace it.
    EXPECT_NEAR(set->GetCalculationParameters().GetMaximumTemperature().GetCelsius(), exported.GetCelsius(), 0.01);
    EXPECT_TRUE(doc.IsEntryModified(0));
    doc.SetFrame(nullptr);
}

// A definition file, compound or keyed text, opens in the process sheet on
// a new recipe of the installation; anything else is refused by the check.
TEST(BakeChartDefinitions, DefinitionFileOpensInTheProcessSheet)
{
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    options.SetIniFile(folder.Path("Vantrel.ini"));
    // This document gets neither a frame nor a run, so the sheet's process file cannot come from a
    // current entry.
    CKalvixDoc doc;
    doc.SetOptions(&options);
    doc.SetProductFamily(kProductOven);
    CBakeChartAnalysisParameters written;
    written.GetCalculationParameters().SetMaximumTemperature(CDegreesC(175.0, 1));
    const CString compound = folder.Path("compound.bcp").c_str();
    const CString text = folder.Path("text.bke").c_str();
    const CString garbage = folder.Path("garbage.bke").c_str();
    ASSERT_TRUE(SaveBakeChartAnalysisParameters(&written, compound));
    ASSERT_TRUE(CBKEImport().Export(&written, text));
    {
        // The inner block closes the stream, so the text is on disk before the check reads it.
        std::ofstream out(garbage.GetString());
        out << "not a definition";
    }
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    EXPECT_TRUE(CKalvixDoc::ValidateBakeChartFile(compound));
    EXPECT_TRUE(CKalvixDoc::ValidateBakeChartFile(text));
    // The refused file has the same extension as the accepted text file, so the content decides.
    EXPECT_FALSE(CKalvixDoc::ValidateBakeChartFile(garbage));

    CString chosen;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            // While no path is chosen the dialog counts as cancelled, which gives the first
            // command below its case without a sheet.
            if (chosen.IsEmpty())
                return false;
            paths = {chosen};
            return true;
        });
    int sheets = 0;
    double shown = 0.0;
    CScopedCommandRunner<SBakeChartDefinitionSheetRequest> sheet([&](SBakeChartDefinitionSheetRequest& request) {
        ++sheets;
        // Each missing link leads to 0.0 instead of a null access, so a sheet without a recipe or
        // set fails the comparison with 175.
        CRecipe* recipe = request.processFile != nullptr ? request.processFile->GetRecipe() : nullptr;
        auto* set = recipe != nullptr
                        ? dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0))
                        : nullptr;
        shown = set != nullptr ? set->GetCalculationParameters().GetMaximumTemperature().GetCelsius() : 0.0;
        return IDOK;
    });
    doc.OnCmdMsg(ID_EDIT_BAKE_CHART_DEFINITION, nullptr);
    EXPECT_EQ(sheets, 0);
    for (const CString& path : {compound, text}) {
        chosen = path;
        // Reset so that the second file cannot pass on the value left by the first if its sheet
        // never opens.
        shown = 0.0;
        doc.OnCmdMsg(ID_EDIT_BAKE_CHART_DEFINITION, nullptr);
        EXPECT_NEAR(shown, 175.0, 0.01) << path.GetString();
    }
    EXPECT_EQ(sheets, 2);
}

namespace {
// A minimal tool for the document to hold while the editor counts as open. It reports no changes,
// and restoring does nothing.
class CurveEditor : public IRunEditTool
{
public:
    bool IsChanged() const override { return false; }
    void Restore() override {}
};
} // namespace

// The editor opens once on a run with a process file; a locked process file
// keeps its curves fixed (no editing hint).
TEST(ToleranceCurveEditor, OpensOnceAndOnlyUnlockedCurvesBecomeEditable)
{
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    options.SetIniFile(folder.Path("Vantrel.ini"));
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    doc.SetOptions(&options);
    doc.SetProductFamily(kProductOven);
    doc.AddView(&view);
    int opened = 0;
    CScopedCommandRunner<SEditToolRequest> editor([&](SEditToolRequest& request) {
        ++opened;
        EXPECT_EQ(request.kind, kToolToleranceCurves);
        EXPECT_EQ(request.dialogTemplate, 5251);
        // The runner hands the tool back through the request; the open state checked below follows
        // from this answer.
        request.tool = std::make_unique<CurveEditor>();
        return IDOK;
    });
    // Without a run nothing opens.
    doc.SetFrame(&frame);
    doc.OpenToleranceCurveEditor();
    EXPECT_EQ(opened, 0);
    CVekfile* run = OpenRunOnItsTab(doc, frame);
    // The editor works on the document's current run, so the test first makes sure that the
    // helper's run is the current one.
    ASSERT_EQ(doc.GetVekfile(), run);
    ASSERT_NE(run->GetProcessFile(), nullptr);

    struct Case
    {
        bool password, unlocked, editable;
    };
    // Curves are editable when there is no password or the file is unlocked. A password without
    // unlocking is the one case here that gives no hint, yet the editor still opens.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        run->GetProcessFile()->SetPassword(c.password ? "secret" : "");
        run->GetProcessFile()->SetUnlocked(c.unlocked ? 1 : 0);
        // Cleared so that the hint count covers this pass alone; otherwise the hint of the first
        // case would still be counted in the locked one.
        view.Clear();
        const int before = opened;
        doc.OpenToleranceCurveEditor();
        EXPECT_EQ(opened, before + 1);
        EXPECT_TRUE(doc.IsToleranceCurveEditorOpen());
        EXPECT_EQ(view.Count(kHintCurveEditingToggled), c.editable ? 1 : 0);
        // A second command while it is open does nothing.
        doc.OpenToleranceCurveEditor();
        EXPECT_EQ(opened, before + 1);
        // Closing is needed before the next pass, since an open command is ignored while the
        // editor is still open.
        doc.CloseEditTools(TRUE, -1);
        EXPECT_FALSE(doc.IsToleranceCurveEditorOpen());
    }
    doc.SetFrame(nullptr);
}

} // namespace kalvix_doc_tolerance_curves_test
