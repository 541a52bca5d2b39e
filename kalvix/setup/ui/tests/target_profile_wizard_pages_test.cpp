// The target-profile wizard's sequence and pages: how a new profile starts,
// the run and probe it comes from and the save page.
#include "kalvix/setup/ui/target_profile_wizard.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/target_profile_wizard_pages.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace target_profile_pages_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// The fixture keeps the options, the formatter and the message handler alive for the length of one
// test. Members are destroyed in reverse order, so the handler goes first, while the messages and
// the answer its lambda uses still exist, and the application services go before the options and
// formatter they point to. A new member must keep to that order.
class TargetProfilePagesTest : public kalvix::wizard::test::CWizardFixture
{
protected:
    TargetProfilePagesTest()
    {
        app.options = &options;
        app.unitsFormatter = &formatter;
        // This formatter is set on the class, not on an object, so it outlasts the test unless it
        // is cleared. The destructor sets it back to null before the member it points to is
        // destroyed.
        CUnitsExchange::SetFormatter(&formatter);
        options.SetToleranceDir(kalvix::ui::ToCString(folder.path()));
    }
    ~TargetProfilePagesTest() override { CUnitsExchange::SetFormatter(nullptr); }

    // Brings a wizard to its first page without a modal loop. The pages have to be initialised
    // before the window is shown, and the pending events are run so that the shown page is settled
    // when the test asks for it.
    void Start(CTargetProfileWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    // Page numbers count from 1 here, so 0 is free to mean that no page is shown.
    int Shown(const CTargetProfileWizard& wizard) const
    {
        return wizard.GetShownPage() ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
    }
    CString PathOf(const char* name) const { return kalvix::ui::ToCString(folder.filePath(name)); }

    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CScopedStringTable texts{{{1262, "too few readings"}, {1205, "replace?"}, {1097, "name needed"},
                              {1182, "bad name"}, {1204, ".tol"}}};
    std::vector<std::string> messages;
    int answer = IDYES;
    // The lambda reads the answer when a box is asked for, not when the handler is made, so a test
    // can change its reply between two steps.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
};

// A run of probes whose readings climb to a peak; probes listed as
// disabled are switched off.
std::unique_ptr<CVekfile> ProfileRun(int probes, std::vector<int> disabled = {})
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        probes, 300, [](int probe, int sample) { return SampleOvenReading(probe, sample, 300); }, false);
    // The numbers listed are zero-based positions in the run and must be below the probe count,
    // since the result is used without a null check.
    for (int index : disabled)
        run->GetProbeResult(index)->SetEnabled(0);
    return run;
}

} // namespace

TEST_F(TargetProfilePagesTest, NewProfileStartsOnTheCreationPageAndShapesSkipTheRunPages)
{
    struct SCreationCase
    {
        // The radio to select and the number of the page that Next should then show. A run leads
        // to page 2, while a shape jumps from page 1 to page 4.
        int radio;
        int next;
    };
    const SCreationCase cases[] = {{CTargetProfileSelectCreation::IDC_FROM_RUN, 2},
                                   {CTargetProfileSelectCreation::IDC_FIVE_POINTS, 4},
                                   {CTargetProfileSelectCreation::IDC_THREE_POINTS, 4}};
    for (const SCreationCase& c : cases) {
        SCOPED_TRACE(c.radio);
        CTargetProfileWizard wizard(nullptr, nullptr);
        Start(wizard);
        ASSERT_EQ(wizard.GetPageCount(), 5);
        ASSERT_EQ(Shown(wizard), 1);
        CWizardDlgBase* page = wizard.GetShownPage();
        // All three radios are written, so exactly one is checked whatever the page chose at the
        // start. For the five-point case the three calls pass 0, 1 and 0.
        page->CheckDlgButton(CTargetProfileSelectCreation::IDC_FROM_RUN, c.radio == CTargetProfileSelectCreation::IDC_FROM_RUN);
        page->CheckDlgButton(CTargetProfileSelectCreation::IDC_FIVE_POINTS,
                             c.radio == CTargetProfileSelectCreation::IDC_FIVE_POINTS);
        page->CheckDlgButton(CTargetProfileSelectCreation::IDC_THREE_POINTS,
                             c.radio == CTargetProfileSelectCreation::IDC_THREE_POINTS);
        wizard.OnNext();
        EXPECT_EQ(Shown(wizard), c.next);
    }
}

TEST_F(TargetProfilePagesTest, GivenProfileShowsOnlyTheEditAndSavePages)
{
    CToleranceCurve profile;
    // Times are in milliseconds. The line climbs from 25 to 240 degrees in the first minute and
    // falls to 60 in the second, so it passes the 183 degree liquidus in both directions.
    CTargetProfileConstruction::SetLine(profile, {0, 60000, 120000}, {25, 240, 60});
    CTargetProfileWizard wizard(nullptr, &profile);
    Start(wizard);
    EXPECT_EQ(wizard.GetPageCount(), 2);
    EXPECT_NE(dynamic_cast<CTargetProfileEdit*>(wizard.GetShownPage()), nullptr);
    // The same address is expected, not an equal copy: the wizard edits the caller's profile in
    // place. The profile is a local declared before the wizard, so it outlives it.
    EXPECT_EQ(wizard.GetTargetProfile(), &profile);
    // Regions derived from the line, with the wizard's liquidus.
    ASSERT_EQ(wizard.GetEditParameters()->GetRegionCount(), 3);
    EXPECT_DOUBLE_EQ(wizard.GetEditParameters()->GetReflowRegion()->m_liquidus.GetCelsius(), 183.0);
}

TEST_F(TargetProfilePagesTest, RunChoiceOffersTheCurrentRunOnlyWithAnEnabledTemperatureProbe)
{
    // Both probes are switched off, so the run exists but has nothing to offer. That is a
    // different case from having no current run.
    std::unique_ptr<CVekfile> current = ProfileRun(2, {0, 1});
    app.currentRun = current.get();
    CTargetProfileWizard wizard(nullptr, nullptr);
    CTargetProfileSelectProfile chooser(&wizard);
    chooser.EnsureInitialised();
    EXPECT_FALSE(chooser.IsDlgButtonChecked(CTargetProfileSelectProfile::IDC_CURRENT_RUN));
    EXPECT_TRUE(chooser.IsDlgButtonChecked(CTargetProfileSelectProfile::IDC_RUN_FILE));
    EXPECT_FALSE(chooser.GetDlgItem(CTargetProfileSelectProfile::IDC_CURRENT_RUN)->isEnabled());
    EXPECT_EQ(wizard.IsRunFileOwned(), 1);

    // A chosen file passes to the wizard with its first enabled probe.
    std::unique_ptr<CVekfile> stored = ProfileRun(3, {0});
    // The run goes through a real file, so the wizard must end up with an object of its own. Probe
    // 0 is disabled in it, which makes index 1 the first usable one.
    const CString path = PathOf("run.vek");
    ASSERT_TRUE(WriteSampleRun(stored.get(), path.GetString()));
    chooser.SetChosenPath(path);
    ASSERT_EQ(chooser.IsPageComplete(TRUE), 1);
    ASSERT_NE(wizard.GetRunFile(), nullptr);
    EXPECT_NE(wizard.GetRunFile(), current.get());
    EXPECT_EQ(wizard.IsRunFileOwned(), 1);
    EXPECT_EQ(wizard.GetRunFilePath(), path);
    EXPECT_EQ(wizard.GetProbeIndex(), 1);

    chooser.SetChosenPath(PathOf("gone.vek"));
    EXPECT_EQ(chooser.IsPageComplete(TRUE), 0);
}

TEST_F(TargetProfilePagesTest, ProbeChoiceRefusesAProbeWithoutTwoReadings)
{
    auto run = std::make_unique<CVekfile>(0);
    // One run holds both cases: index 0 has a single reading, which cannot form a line, and index
    // 1 has five.
    const double one = 25.0;
    auto* single = new CProbeResult(1);
    single->SetData(&one, 1, CMilliseconds(1000), 0);
    run->AddProbeResult(single);
    const std::vector<double> readings{25, 80, 150, 240, 90};
    auto* full = new CProbeResult(2);
    full->SetData(readings.data(), 5, CMilliseconds(1000), 0);
    run->AddProbeResult(full);
    app.currentRun = run.get();

    CTargetProfileWizard wizard(nullptr, nullptr);
    // The index lies outside the two-probe run on purpose, to show that activating the page
    // replaces a leftover index.
    wizard.SetProbeIndex(7);
    CTargetProfileSelectVekfileUsage page(&wizard);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    // No probe with the wizard's index: the first one is taken.
    EXPECT_EQ(wizard.GetProbeIndex(), 0);
    // The run is previewed, and each probe is listed in its trace colour.
    EXPECT_EQ(page.GetPreview()->GetVekfile(), run.get());
    EXPECT_GT(page.GetPreview()->GetTraceCount(), 0) << "the preview draws the run";
    auto* combo = page.GetDlgItemAs<CProbeColourComboBox>(CTargetProfileSelectVekfileUsage::IDC_PROBE_COMBO);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetRecordCount(), 2);
    // Record 1 is the second probe: the list position, the item data and the probe index are all
    // zero-based and must agree.
    EXPECT_EQ(combo->GetRecord(1)->colour, options.GetProbeColors()->GetProbeColour(1, -1));
    EXPECT_EQ(combo->itemData(1).toInt(), 1);
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"too few readings"});
    page.FillProbeCombo(run.get(), 1);
    EXPECT_EQ(wizard.GetProbeIndex(), 1);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
}

TEST_F(TargetProfilePagesTest, SavingOverTheLoadedFileAsksNothingOverAnotherAsks)
{
    CTargetProfileConstruction source;
    source.GetEditParameters()->m_nCreationMethod = CTargetProfileConstruction::threePointShape;
    ASSERT_TRUE(source.BuildTargetProfile(nullptr, 0));
    const CString loaded = PathOf("loaded.tol");
    ASSERT_TRUE(source.SaveTargetProfile(loaded));
    ASSERT_TRUE(source.SaveTargetProfile(PathOf("other.tol")));

    CToleranceCurve profile = *source.GetTargetProfile();
    // The filename is what makes loaded.tol the profile's own file. The save page takes its name
    // from it, without the extension, and can then replace that file without asking.
    profile.SetFilename(loaded);
    CTargetProfileWizard wizard(nullptr, &profile);
    CTargetProfileSave page(&wizard);
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetDlgItemText(CTargetProfileSave::IDC_NAME), CString("loaded"));
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_TRUE(messages.empty());

    page.SetDlgItemText(CTargetProfileSave::IDC_NAME, "other");
    answer = IDNO;
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"replace?"});
    // Only the reply changes. The name is still "other", and the accepted path gains the .tol
    // extension that was not typed.
    answer = IDYES;
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.GetTargetProfilePath(), PathOf("other.tol"));

    messages.clear();
    // Two blanks are not an empty string, yet they must count as no name.
    page.SetDlgItemText(CTargetProfileSave::IDC_NAME, "  ");
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"name needed"});
}

} // namespace target_profile_pages_test
