// The reflow curve wizards as a new user meets them from the main window:
// a target profile made from the open run, edited on the chart and in its
// grid, saved and opened again; a profile-adjusted temperature curve from
// the defined profile, edited, printed to PDF, saved and opened again; a
// reflow tolerance curve from a pasted specification, changed in its grid,
// saved, and a run judged against it.
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/pat_edit_grid.h"
#include "kalvix/prediction/ui/pat_edit_page.h"
#include "kalvix/prediction/ui/pat_print.h"
#include "kalvix/prediction/ui/pat_wizard.h"
#include "kalvix/prediction/ui/pat_wizard_pages.h"
#include "kalvix/prediction/ui/profile_edit_parameters_grid.h"
#include "kalvix/prediction/ui/reflow_target_profile_wizard.h"
#include "kalvix/prediction/ui/reflow_target_wizard_edit.h"
#include "kalvix/setup/ui/target_profile_wizard_pages.h"
#include "kalvix/setup/ui/tolerance_curve_paste_spec.h"
#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"
#include "kalvix/setup/ui/tolerance_curve_wizards.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace profile_curve_wizards_walk_test {

using namespace app_ui_fixture;

namespace {

// How the profile was made and one line per region: what a reopened
// profile must show again.
std::vector<std::string> DescribeRegions(const CTargetProfileEditParameters& profile)
{
    // Two calls are compared as whole lists of text, so the order and number of regions count as
    // well as their values. Temperatures are rounded to three decimals and slopes to six, which
    // lets a saved profile differ in the last binary digits and still match.
    std::vector<std::string> lines;
    char head[320];
    // snprintf cuts the line at the buffer size, ending zero included, so very long texts are
    // compared only by their first part. The cut falls at the same place for both profiles.
    std::snprintf(head, sizeof head, "made by %d; %s|%s|%s", profile.m_nCreationMethod, profile.m_strText1.GetString(),
                  profile.m_strText2.GetString(), profile.m_strText3.GetString());
    lines.emplace_back(head);
    for (int i = 0; i < profile.GetRegionCount(); ++i) {
        const CRegion* region = profile.GetRegion(i);
        char line[320];
        // The cast picks the wording by the region's real type. A null region fails both casts and
        // ends in the last branch, which is why only that branch tests for null.
        if (const auto* reflow = dynamic_cast<const CReflowRegion*>(region)) {
            std::snprintf(line, sizeof line, "reflow %s liquidus %.3f peak %.3f tal %lld..%lld..%lld",
                          reflow->m_strName.GetString(), reflow->m_liquidus.GetCelsius(),
                          reflow->m_targetPeak.GetCelsius(), reflow->m_timeAboveLiquidus.m_minimum.GetMilliseconds(),
                          reflow->m_timeAboveLiquidus.m_target.GetMilliseconds(),
                          reflow->m_timeAboveLiquidus.m_maximum.GetMilliseconds());
        } else if (const auto* slope = dynamic_cast<const CSlopeRegion*>(region)) {
            std::snprintf(line, sizeof line, "slope %s %.3f-%.3f %lld ms slope %.6f limit %.6f role %d",
                          slope->m_strName.GetString(), slope->m_startTemperature.GetCelsius(),
                          slope->m_endTemperature.GetCelsius(), slope->GetRegionDuration().GetMilliseconds(),
                          slope->m_slope.m_dSlope, slope->m_slope.m_dMaximum, slope->m_nSlopeKind);
        } else {
            // A null region still gets its own line, with a blank name and 0 ms, so the lines stay
            // in step with the region indexes.
            std::snprintf(line, sizeof line, "region %s %lld ms", region != nullptr ? region->m_strName.GetString() : "",
                          region != nullptr ? region->GetRegionDuration().GetMilliseconds() : 0LL);
        }
        lines.emplace_back(line);
    }
    return lines;
}

// Types text into a grid cell and leaves it.
void TypeIntoCell(CGXGrid& grid, int row, int column, const std::string& text)
{
    // The cell has to be current before the keys arrive, since the keys go to the grid and not to
    // a cell. They are sent one at a time as WM_CHAR, the way typing reaches it, and the cast to
    // unsigned char keeps characters above 127 from turning negative.
    grid.SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
    for (char ch : text)
        grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    // The grid repaints while the cell is being edited.
    QApplication::processEvents();
    // Moving to row 1 of the same column is what leaves the cell, and the tests read the edited
    // profile or curve right after it. The typed row must therefore be another one than row 1, or
    // the current cell would not change.
    grid.SetCurrentCell(1, static_cast<ROWCOL>(column));
}

// The dialog shown when it is a wizard of the class, else null.
template <class TWizard>
TWizard* ShownWizard(QDialog& dialog)
{
    // The cast goes by the dialog's real class, so a handler can refuse a dialog it did not expect
    // by returning Rejected. Only a matching wizard is shown, and its pending events are run so
    // that its first page is set up before a button is pressed.
    auto* wizard = qobject_cast<TWizard*>(&dialog);
    if (wizard != nullptr) {
        dialog.show();
        QApplication::processEvents();
    }
    return wizard;
}

// Clicking a disabled Qt button does nothing, so a page that does not allow the step simply stays.
// Callers find that out by casting the page they expect afterwards and giving up when the cast is
// null.
void Press(CWizard& wizard, CWizard::Button button)
{
    wizard.GetButton(button)->click();
    QApplication::processEvents();
}

// On the curve wizard's save page: the name typed and Finish pressed; the
// wizard's result (rejected anywhere else).
int SaveCurveAs(CWizard& wizard, const char* name)
{
    // The page is checked before anything is typed, so a walk that stopped on an earlier page
    // comes back as Rejected and writes no name into the wrong dialog.
    auto* save = dynamic_cast<CToleranceCurveWizardSave*>(wizard.GetCurrentPage());
    if (save == nullptr)
        return static_cast<int>(QDialog::Rejected);
    save->SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, name);
    Press(wizard, CWizard::FinishButton);
    return wizard.result();
}

// The file of the folder with that name before its extension; empty for none.
std::string FileNamed(const std::string& folder, const std::string& stem)
{
    // stem() drops only the last extension, so "walk curve" finds the file whatever extension the
    // wizard gave it. The folder is read in no fixed order, so the name should occur once for the
    // answer to be definite.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().stem() == stem)
            return entry.path().string();
    return std::string();
}

bool IsPdf(const std::string& path)
{
    // A file that is missing or shorter than four bytes gives a smaller gcount and so false; the
    // test needs no separate check that the file exists.
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in.gcount() == 4 && std::string(head, 4) == "%PDF";
}

// Each test sets a modal loop handler first and then gives the document a command. The wizard
// opens inside that command, the handler walks through it and stores what it saw in locals of the
// test, and the checks follow once the command has returned.
class ProfileCurveWizardsWalkTest : public CommandWindowsFixture
{
protected:
    ProfileCurveWizardsWalkTest() : CommandWindowsFixture(kProductReflow)
    {
        // Tolerance curves are kept in the test's own folder, which is where the tests later look
        // for the saved files by name.
        options.SetToleranceDir(CString(folder.Folder().c_str()));
        doc.SetProductFamily(kProductReflow);
        CUnitsExchange::SetFormatter(&units);
    }
    // The formatter is set through a static call and would outlast the test. This body runs before
    // the base fixture is destroyed, so the pointer is cleared first.
    ~ProfileCurveWizardsWalkTest() override { CUnitsExchange::SetFormatter(nullptr); }

    // Declared ahead of the handler that appends to it, because members are destroyed in reverse
    // order: the handler goes first and cannot write to a vector that is gone. The texts also
    // explain a failed save in the assertions.
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        // Every question is answered Yes, so a confirmation never stops a walk halfway.
        return IDYES;
    }};
    kalvix::ui::CScopedBeepHandler quiet{[](UINT) {}};
};

} // namespace

TEST_F(ProfileCurveWizardsWalkTest, ATargetProfileMadeFromTheRunIsEditedSavedAndReopenedAsItWasLeft)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        2, 400, [](int probe, int sample) { return SampleOvenReading(probe, sample, 400); }, true);
    // The services get a bare pointer while the unique_ptr keeps the run, so the run has to live
    // through both wizard sessions below.
    services.currentRun = run.get();

    std::vector<std::string> saved;
    int regionsBefore = 0;
    int regionsAfterSplit = 0;
    // Both times start at -1, a value that the later checks refuse, so a step that was skipped
    // shows up as a failure and not as a lucky pass.
    long long dragged = -1;
    long long talTyped = -1;
    // The handler returns a dialog result, so it cannot use ASSERT macros, which need a void
    // function. Each unexpected page returns Rejected instead, and the empty path after the
    // command reports it.
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* wizard = ShownWizard<CReflowTargetProfileWizard>(dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // From the run: creation, run and probe pages take their defaults.
        for (int step = 0; step < 3; ++step)
            Press(*wizard, CWizard::NextButton);
        auto* edit = dynamic_cast<CReflowTargetWizardEdit*>(wizard->GetShownPage());
        if (edit == nullptr)
            return static_cast<int>(QDialog::Rejected);
        CTargetProfileEditParameters& profile = *wizard->GetEditParameters();
        regionsBefore = profile.GetRegionCount();

        // The boundary after the first slope region, dragged 5 s later.
        const auto* first = static_cast<const CSlopeRegion*>(profile.GetRegion(1));
        // This is the first slope region, so its duration is also the time at which it ends on the
        // chart. If it lasts 60000 ms, the point is dragged to 65000 ms; the temperature is passed
        // unchanged, in display units.
        const long long boundary = first->GetRegionDuration().GetMilliseconds();
        edit->OnCurvePointDragged(1, boundary + 5000, units.ConvertTemperatureForDisplay(first->m_endTemperature));
        dragged = static_cast<const CSlopeRegion*>(profile.GetRegion(1))->GetRegionDuration().GetMilliseconds();

        // The second slope region split in two.
        edit->HighlightRegion(2, false);
        // The split takes no argument and works on the highlighted region, so the highlight has to
        // come first.
        edit->OnSplitRegion();
        regionsAfterSplit = profile.GetRegionCount();

        // A time above liquidus typed into the reflow block.
        CProfileEditParametersGrid* grid = edit->GetGrid();
        const int reflowColumn = grid->GetBlockColumn(0);
        // Without a liquidus region or a reflow block in the grid nothing is typed, and talTyped
        // stays at -1 and fails its check.
        if (grid->GetLiquidusRegion() >= 0 && reflowColumn > 0) {
            TypeIntoCell(*grid, 6, reflowColumn + 2, "70");
            talTyped = profile.GetReflowRegion()->m_timeAboveLiquidus.m_target.GetMilliseconds();
        }

        Press(*wizard, CWizard::NextButton);
        auto* save = dynamic_cast<CTargetProfileSave*>(wizard->GetShownPage());
        if (save == nullptr)
            return static_cast<int>(QDialog::Rejected);
        save->SetDlgItemText(CTargetProfileSave::IDC_NAME, "walk profile");
        // Taken after the last edit and before Finish, while the wizard is still open, so it holds
        // the state that should reach the file.
        saved = DescribeRegions(profile);
        Press(*wizard, CWizard::FinishButton);
        return wizard->result();
    });
    const CString path = doc.RunTargetProfileWizard(CString());
    ASSERT_FALSE(path.IsEmpty()) << (messages.empty() ? std::string() : messages.back());
    EXPECT_TRUE(std::filesystem::exists(path.GetString()));
    EXPECT_GT(regionsBefore, 3);
    EXPECT_GT(dragged, 0);
    EXPECT_EQ(regionsAfterSplit, regionsBefore + 1);
    // The grid takes seconds and the profile keeps milliseconds: 70 typed becomes 70000, with one
    // second allowed for rounding.
    EXPECT_NEAR(static_cast<double>(talTyped), 70000.0, 1000.0);

    // Opened again for editing: the same regions and edit parameters.
    std::vector<std::string> reopened;
    kalvix::ui::CScopedModalLoopHandler again([&](QDialog& dialog) {
        auto* wizard = ShownWizard<CReflowTargetProfileWizard>(dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // No button is pressed here, so an existing profile has to open straight on the edit page.
        // On any other page the list stays empty and the comparison fails. Rejected then closes
        // the wizard without saving again.
        if (dynamic_cast<CReflowTargetWizardEdit*>(wizard->GetShownPage()) != nullptr)
            reopened = DescribeRegions(*wizard->GetEditParameters());
        return static_cast<int>(QDialog::Rejected);
    });
    // Through Prediction > Target Profile from File, whose chooser checks
    // the kind of file chosen (it refused every target profile).
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {path};
            return true;
        });
    // Messages from making the profile are dropped, so the next check sees only what opening the
    // file brought up. Its messages.front() is evaluated only when the check fails, that is when
    // there is a message.
    messages.clear();
    doc.OnCmdMsg(ID_TARGET_PROFILE_FROM_FILE, nullptr);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(reopened, saved);
}

TEST_F(ProfileCurveWizardsWalkTest, ADefinedProfileAdjustedCurveIsEditedPrintedToPdfSavedAndReopened)
{
    const std::string pdf = folder.Path("profile.pdf");
    // The page prints under the wizard's own title; the user's run report
    // title is left as it was.
    CStringTable::Texts texts = CStringTable::Instance().Snapshot();
    // The table is copied whole and one text replaced, so the other texts stay as they are while
    // the scoped table is in force.
    texts[1758] = "Profile-Adjusted Temperature";
    const CScopedStringTable titles(texts);
    options.GetPrintOptions().ReportTitle = "Weekly oven check";
    int pages = 0;
    double moved = 0.0;
    std::string gridCorner;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* wizard = ShownWizard<CProfileAdjustedTemperatureWizard>(dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        auto* method = dynamic_cast<CProfileAdjustedTemperatureWizardSelectCreationMethod*>(wizard->GetCurrentPage());
        if (method == nullptr)
            return static_cast<int>(QDialog::Rejected);
        method->CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_DEFINED, 1);
        method->CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_FROM_RUN, 0);
        // The buttons are set directly, both of them, and the page's handler is then called by
        // hand so that it takes up the choice before Next.
        method->OnMethodRadio();
        Press(*wizard, CWizard::NextButton);
        auto* edit = dynamic_cast<CProfileAdjustedTemperatureWizardEdit*>(wizard->GetCurrentPage());
        if (edit == nullptr || wizard->GetToleranceCurve() == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // Point 3 of the bell dragged down to 350 degrees.
        CToleranceCurve* curve = wizard->GetToleranceCurve();
        double value = 350.0;
        SToleranceCurvePointMovedEvent event;
        event.curve = curve;
        event.band = 2;
        event.mode = CGToleranceCurve::kEditValue;
        event.point = 3;
        // The event carries a pointer to the local value, which must stay alive until OnPointMoved
        // returns. The result is read back from the curve and not from this variable. Points count
        // from zero, so point 3 is the fourth.
        event.value = &value;
        edit->OnPointMoved(event);
        moved = ReadSpecificationPoints(curve->GetIdealTrace())[3].value;
        // Point 7 typed into the grid.
        TypeIntoCell(*edit->GetPatGrid(), CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 8, "300");
        // Column 0 holds the row's heading, which is why point 7 was typed into column 8.
        gridCorner = std::string(edit->GetPatGrid()->GetCellCStringValue(
            CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 0));
        if (auto* notes = edit->GetDlgItemAs<QLineEdit>(CProfileAdjustedTemperatureWizardEdit::IDC_NOTES))
            notes->setText("Line 3 solder paste");
        // Printed from the edit page after both edits and the notes, since the PDF is searched for
        // all three kinds of content.
        pages = edit->PrintCurve(SProfileCurvePrintJob::kPdf, CString(pdf.c_str()));
        Press(*wizard, CWizard::NextButton);
        if (dynamic_cast<CProfileAdjustedTemperatureWizardSave*>(wizard->GetCurrentPage()) == nullptr)
            return static_cast<int>(QDialog::Rejected);
        return SaveCurveAs(*wizard, "walk curve");
    });
    doc.OnCmdMsg(ID_PROFILE_ADJUSTED_TEMPERATURE, nullptr);
    EXPECT_DOUBLE_EQ(moved, 350.0);
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(IsPdf(pdf));
    // Below the chart the page's grid, its rows headed as on screen and the
    // typed temperature in it, and the notes on a line after it.
    const std::string text = PdfText(pdf);
    // Searching for an empty text always succeeds, so without this check a missing heading would
    // pass the next line unnoticed.
    ASSERT_FALSE(gridCorner.empty());
    EXPECT_NE(text.find(gridCorner), std::string::npos) << text;
    EXPECT_NE(text.find("300"), std::string::npos) << text;
    EXPECT_NE(text.find("Line 3 solder paste"), std::string::npos) << text;
    // (The text comes back from the PDF with "fi" as one ligature.)
    EXPECT_NE(text.find("-Adjusted Temperature"), std::string::npos) << text;
    EXPECT_EQ(text.find("Weekly oven check"), std::string::npos) << text;
    EXPECT_EQ(options.GetPrintOptions().ReportTitle, "Weekly oven check");

    const std::string saved = FileNamed(folder.Folder(), "walk curve");
    ASSERT_FALSE(saved.empty()) << (messages.empty() ? std::string() : messages.back());

    // Reopened: the edit page with the moved point and the bell's others.
    std::vector<double> reopened;
    kalvix::ui::CScopedModalLoopHandler again([&](QDialog& dialog) {
        auto* wizard = ShownWizard<CProfileAdjustedTemperatureWizard>(dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        if (dynamic_cast<CProfileAdjustedTemperatureWizardEdit*>(wizard->GetCurrentPage()) != nullptr &&
            wizard->GetToleranceCurve() != nullptr)
            for (const SSpecificationPoint& p : ReadSpecificationPoints(wizard->GetToleranceCurve()->GetIdealTrace()))
                reopened.push_back(p.value);
        return static_cast<int>(QDialog::Rejected);
    });
    doc.OpenProfileAdjustedTemperatureFile(CString(saved.c_str()));
    // The count must hold before the points are indexed. It also catches a wizard that did not
    // reopen on its edit page, which leaves the list empty.
    ASSERT_EQ(reopened.size(), 11u);
    EXPECT_DOUBLE_EQ(reopened[3], 350.0);
    EXPECT_DOUBLE_EQ(reopened[7], 300.0);
    // Point 5 is the middle one of the eleven and was not edited, so it shows that changing points
    // 3 and 7 left it alone.
    EXPECT_NEAR(reopened[5], 800.0, 1e-6);
}

TEST_F(ProfileCurveWizardsWalkTest, APastedSpecificationChangedInItsGridJudgesTheRunInTheMainWindow)
{
    double movedTime = -1.0;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* wizard = ShownWizard<CReflowToleranceCurveWizard>(dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        auto* method = dynamic_cast<CToleranceCurveWizardSelectCreationMethod*>(wizard->GetCurrentPage());
        if (method == nullptr)
            return static_cast<int>(QDialog::Rejected);
        method->CheckDlgButton(CToleranceCurveWizardSelectCreationMethod::IDC_FROM_RUN, 0);
        method->CheckDlgButton(CToleranceCurveWizardSelectCreationMethod::IDC_FROM_FILE, 0);
        method->CheckDlgButton(CToleranceCurveWizardSelectCreationMethod::IDC_FROM_VALUES, 1);
        method->OnMethodRadio();
        Press(*wizard, CWizard::NextButton);   // the liquidus
        Press(*wizard, CWizard::NextButton);
        auto* specification = dynamic_cast<CToleranceCurveWizardDefineFromPasteSpec*>(wizard->GetCurrentPage());
        if (specification == nullptr || wizard->GetToleranceCurve() == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // The upper bound's first segment (25 to 150) at 2 degrees a second.
        TypeIntoCell(*specification->GetSpecificationGrid(), CToleranceCurveWizardPasteSpecGrid::kUpperFirstRow + 3, 1,
                     "2");
        movedTime = static_cast<double>(ReadSpecificationPoints(wizard->GetToleranceCurve()->GetTrace(0))[1].time);
        // Next is pressed at most four times and only until the save page appears, so the pages in
        // between may vary in number. If it is not reached, SaveCurveAs rejects and no file is
        // found below.
        for (int step = 0; step < 4 && dynamic_cast<CToleranceCurveWizardSave*>(wizard->GetCurrentPage()) == nullptr;
             ++step)
            Press(*wizard, CWizard::NextButton);
        return SaveCurveAs(*wizard, "walk window");
    });
    doc.OnCmdMsg(ID_TOLERANCE_CURVE_WIZARD, nullptr);
    // From 25 to 150 is 125 degrees, which at 2 degrees a second takes 62.5 s, or 62500 ms. The
    // segment starts at time zero, so that is also the time of point 1.
    EXPECT_DOUBLE_EQ(movedTime, 62500.0);

    const std::string saved = FileNamed(folder.Folder(), "walk window");
    ASSERT_FALSE(saved.empty()) << (messages.empty() ? std::string() : messages.back());
    auto* curve = new CReflowToleranceCurve;
    ASSERT_EQ(LoadToleranceCurve(curve, CString(saved.c_str()), 1), 1);
    const SpecificationPoints upper = ReadSpecificationPoints(curve->GetTrace(0));
    const SpecificationPoints lower = ReadSpecificationPoints(curve->GetTrace(4));
    ASSERT_GE(upper.size(), 2u);
    EXPECT_EQ(upper[1].time, 62500);
    // Straight-line value of a trace at a time, for points in order of time and at least one of
    // them. Between (0, 25) and (62500, 150), time 31250 gives a share of 0.5 and so 87.5. Past
    // the last point the last value holds.
    auto at = [](const SpecificationPoints& points, double time) {
        for (std::size_t i = 1; i < points.size(); ++i)
            if (time <= static_cast<double>(points[i].time)) {
                const double span = static_cast<double>(points[i].time - points[i - 1].time);
                // Two points at the same time have no span to divide by, so the earlier point's
                // value is used.
                const double share = span > 0.0 ? (time - static_cast<double>(points[i - 1].time)) / span : 0.0;
                return points[i - 1].value + share * (points[i].value - points[i - 1].value);
            }
        return points.back().value;
    };

    // A run whose first probe keeps to the middle of the window and whose
    // second stays cold, opened in the main window and judged against it.
    const long long end = upper.back().time;
    std::unique_ptr<CVekfile> made = MakeSampleRun(
        2, static_cast<int>(end / 1000) + 1,
        [&](int probe, int sample) {
            const double time = std::min(static_cast<double>(sample) * 1000.0, static_cast<double>(end));
            return probe == 0 ? (at(upper, time) + at(lower, time)) / 2.0 : 20.0;
        },
        true);
    const std::string runPath = folder.Path("judged.vek");
    ASSERT_TRUE(WriteSampleRun(made.get(), runPath.c_str()));
    ASSERT_EQ(doc.OpenVekfile(CString(runPath.c_str())), 1);
    // From here on the run is the one the document read from the file, not the one made above, so
    // the recipe changes have to go to this one.
    CVekfile* run = doc.GetVekfile();
    ASSERT_NE(run, nullptr);
    CRecipe* recipe = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
    ASSERT_NE(recipe, nullptr);
    // The index returned here is what the next two calls use to select the curve and to make it
    // the alarm curve, so the curve has to be added first.
    const int index = recipe->AddToleranceCurve(curve);
    recipe->SetToleranceCurveSelected(index, 1);
    recipe->SetToleranceAlarmCurve(index);
    recipe->SetToleranceAlarmEnabled(1);
    // Opening the run may have left hints already; clearing them makes the last check depend on
    // the property change alone.
    view.Clear();
    doc.OnVekfilePropertiesChanged(run, TRUE);
    std::vector<int> alarmedProbes;
    for (int i = 0; i < run->GetAlarmCount(); ++i)
        if (const CAlarm* alarm = run->GetAlarm(i))
            alarmedProbes.push_back(alarm->m_nProbe);
    // Probes count from zero, so this is the cold second probe. Comparing the whole list also
    // rules out an alarm for the first probe and a second alarm for the same one.
    EXPECT_EQ(alarmedProbes, std::vector<int>{1});
    EXPECT_EQ(run->GetRunStatus(), 0);
    EXPECT_FALSE(view.hints.empty()) << "the main window is redrawn";
}

} // namespace profile_curve_wizards_walk_test
