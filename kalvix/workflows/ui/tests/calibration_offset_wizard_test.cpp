// The calibration offset wizard: where a new or opened correction starts,
// the paths through the probe-set pages, the checks of the offsets page and
// the save page, and the file it writes.
#include "kalvix/workflows/ui/calibration_offset_wizard.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/workflows/ui/calibration_offsets_page.h"
#include "kalvix/workflows/ui/calibration_save_page.h"
#include "kalvix/workflows/ui/calibration_wizard_pages.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace calibration_offset_wizard_test {
namespace {

using Wizard = CCalibrationOffsetWizard;
using Offsets = CCalibrationWizardSelectOffsets;

// Lists the probe numbers in stored order, so a comparison with a vector checks order as well as
// content. A null set gives an empty list instead of a crash, and the test then fails on the
// comparison.
std::vector<unsigned> ProbesOf(const CMeasurementCorrectionProbes* set)
{
    std::vector<unsigned> out;
    for (int i = 0; set != nullptr && i < set->GetProbeCount(); ++i)
        out.push_back(set->GetProbe(i));
    return out;
}

// Null is taken as no set points, as in ProbesOf. The references come back in stored order, which
// lets the sorting test compare them directly with 100, 200, 300.
std::vector<double> ReferencesOf(const CMeasurementCorrectionProbes* set)
{
    std::vector<double> out;
    for (int i = 0; set != nullptr && i < set->GetSetPointCount(); ++i)
        out.push_back(set->GetSetPoint(i)->m_dReference);
    return out;
}

// A correction of the given spools, each with one set point at 100 C.
CMeasurementCorrection* Spools(const std::vector<const char*>& identifiers, bool sequential)
{
    // The correction is returned as a raw pointer, so each caller has to give it an owner:
    // SaveFile and the write-back test put it in a unique_ptr, the other tests hand it to a
    // wizard.
    auto* correction = new CMeasurementCorrection;
    correction->m_nUsagePerGroup = sequential ? 1 : 0;
    // Probes are numbered from 1 in the order of the identifiers: {"S1", "S2", "S3"} gives set 0
    // probe 1, set 1 probe 2 and set 2 probe 3.
    unsigned probe = 1;
    for (const char* identifier : identifiers) {
        CMeasurementCorrectionProbes set;
        set.AddProbe(probe++);
        set.m_strProbeIdentifier = identifier;
        // Reference 100 with readings of 99 lies well within the accepted distance, so an opened
        // correction passes the offsets page without a question until a test changes a reading.
        set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 99.0, 99.0));
        // A count other than zero, so that the write-back test can tell a usage record that was
        // kept (3) from one that was cleared (0).
        set.m_nUseCount = 3;
        // The set lives only for this pass of the loop, so nothing may hold on to its address
        // after the call.
        correction->AddCorrectionProbes(&set);
    }
    return correction;
}

// Surroundings shared by the wizard tests: a temporary run-file folder, options and units reached
// through the fake services, a small string table, and a message box handler that records each
// text and returns the preset answer. Each test gets a fresh fixture, but cases looped inside one
// test share it, so they have to clear messages and reset answer and the unit themselves.
class CalibrationWizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built, so this comes ahead of
        // everything else.
        kalvix::ui::test::App();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a folder to write to.
        ASSERT_TRUE(folder.isValid());
        // The folder is set without a trailing separator. The wizard adds it, which is why the
        // tests expect the path plus "/" from it.
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        // The services hold plain pointers to these members. Options and units are declared before
        // services, so they are destroyed after it.
        services.options = &options;
        services.unitsFormatter = &units;
    }
    // Page numbers count from 1, and 0 means that no page is shown. A new correction has 1 probe
    // count, 2 grouping, 3 thermocouples, 4 offsets and 5 save. An opened one with several sets
    // has 1 edit-or-skip, 2 offsets and 3 save; with no set or one set it has just offsets and
    // save.
    static int Shown(const CWizard& wizard)
    {
        return wizard.GetShownPage() != nullptr ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
    }
    // The pages are initialised before the window appears, and the pending events are run so that
    // whatever showing it has queued is done before a test reads a page.
    static void Show(CWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    // Takes the number Shown reports and subtracts 1 for GetPage, so the save page of a new
    // correction, 5, is index 4. The cast is unchecked: the caller must name the class that really
    // stands at that number, and the same number means different pages for a new and an opened
    // correction.
    template <class Page>
    static Page* PageAt(CWizard& wizard, int number)
    {
        return static_cast<Page*>(wizard.GetPage(number - 1));
    }
    // Replaces the whole text of the field. In Qt, setText emits textChanged but not textEdited,
    // so a page that listened only for the latter would not notice this input.
    static void Type(CWizardDlgBase* page, int id, const char* text)
    {
        page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromUtf8(text));
    }
    // Writes the value straight into the cell without opening an editor; input that is still being
    // edited goes through grid_typing instead. On the offsets grid the first set point is in row
    // 2, with the columns reference, first reading, second reading, first offset, second offset.
    // On the probe grid, "1" in row 1 ticks a probe.
    static void SetCell(CGXGrid* grid, int row, int col, const char* text)
    {
        grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), CString(text));
    }
    static std::string Cell(CGXGrid* grid, int row, int col)
    {
        return grid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetString();
    }
    // Page 1 of a new correction: the number of probes and the flow.
    void StartNew(Wizard& wizard, const char* probes, bool sequential)
    {
        Show(wizard);
        auto* page = PageAt<CCalibrationWizardSelectNoOfProbes>(wizard, 1);
        Type(page, CCalibrationWizardSelectNoOfProbes::IDC_PROBE_COUNT, probes);
        // Both radio buttons are written, so exactly one is checked whatever the page had preset.
        page->CheckDlgButton(CCalibrationWizardSelectNoOfProbes::IDC_GROUPED, sequential ? 0 : 1);
        page->CheckDlgButton(CCalibrationWizardSelectNoOfProbes::IDC_SEQUENTIAL, sequential ? 1 : 0);
        // From here the sequential flow lands on page 4, while the grouped flow lands on page 2
        // and needs ChooseGrouping next.
        wizard.OnNext();
    }
    // Continues the grouped flow that StartNew began, so page 2 must be showing. The same-spool
    // choice leads on to page 4; spools and thermocouples lead to page 3, where probes are ticked.
    void ChooseGrouping(Wizard& wizard, int radio)
    {
        auto* page = PageAt<CCalibrationWizardSameSpoolOrDifferentDlg>(wizard, 2);
        for (int id : {CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL,
                       CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SPOOLS,
                       CCalibrationWizardSameSpoolOrDifferentDlg::IDC_THERMOCOUPLES})
            page->CheckDlgButton(id, id == radio ? 1 : 0);
        wizard.OnNext();
    }
    std::string Path(const char* name) const { return folder.path().toStdString() + "/" + name; }
    // Puts a correction with the single probe 1 on disk. A sub-folder in the name has to exist
    // beforehand. The ASSERT leaves only this helper when it fails, and the calling test carries
    // on.
    void SaveFile(const char* name) const
    {
        std::unique_ptr<CMeasurementCorrection> other(Spools({"1"}, false));
        ASSERT_EQ(SaveMeasurementCorrection(other.get(), CString(Path(name).c_str())), 1);
    }

    // Short texts stand in for the messages and labels the wizard looks up by number, so the tests
    // can compare what was asked word for word.
    CScopedStringTable texts{{{154, "Probe %ld"}, {888, "tick one"}, {1645, "outside %1 of %2"},
                              {2468, "same reference"}, {2012, "identifier"}, {1199, "blank"}, {1182, "bad name"},
                              {1201, "exists"}, {24446, ".tcf"}, {1198, ".tcf"}, {1189, "Reference (%s)"},
                              {2474, "Spool"}, {2599, "90,70,70"}, {2598, "100,200"}, {2877, "Thermocouple"}, {2475, "Probes"}, {2029, "Tick thermocouples"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    // Grows with each box shown; tests clear it before a step whose messages they want to compare
    // exactly.
    std::vector<std::string> messages;
    // Read at the moment a box opens, so it has to be set before the press that may cause the
    // question, and it stays in force for later boxes until changed.
    int answer = IDYES;
    // The handler uses messages and answer through this. Being declared last, it is destroyed
    // first, so it never outlives the members it touches.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
};

}  // namespace

// Checks what the constructor settles before any page is shown, then that page 1 displays it. The
// second case adds a separator to the folder, and both must end with exactly one.
TEST_F(CalibrationWizard, ANewCorrectionStartsInTheRunFileFolderWithTheRememberedProbeCount)
{
    struct Case {
        const char* name;
        std::string folder;
        int remembered;
        int probes;
    };
    const std::string plain = folder.path().toStdString();
    for (const Case& c : {Case{"never set", plain, 0, 10}, Case{"remembered", plain + "/", 7, 7}}) {
        SCOPED_TRACE(c.name);
        // Fresh options for each case, so a count remembered in one cannot reach the next. They
        // are declared before the wizard and therefore outlive it.
        CGlobalOptions fresh;
        services.options = &fresh;
        fresh.SetVekfileDir(CString(c.folder.c_str()));
        // Zero leaves the setter uncalled, which tests the proposal of 10 for options that have
        // never stored a count.
        if (c.remembered != 0)
            fresh.SetNumberOfMultipleLoggerProbesTUS(c.remembered);
        Wizard wizard(nullptr, nullptr, CString());
        EXPECT_FALSE(wizard.IsEditMode());
        EXPECT_EQ(std::string(wizard.GetSaveFolder().GetString()), plain + "/") << "one separator";
        EXPECT_EQ(wizard.GetProbeCount(), c.probes);
        ASSERT_NE(wizard.GetCorrection(), nullptr);
        EXPECT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 0);
        Show(wizard);
        EXPECT_EQ(Shown(wizard), 1);
        EXPECT_EQ(PageAt<CCalibrationWizardSelectNoOfProbes>(wizard, 1)
                      ->GetDlgItemText(CCalibrationWizardSelectNoOfProbes::IDC_PROBE_COUNT),
                  CString(std::to_string(c.probes).c_str()));
        wizard.reject();
    }
    // The fresh options died with the last pass of the loop, so the services must point at the
    // fixture's own again.
    services.options = &options;
}

// Both routes skip page 3 but fill the first set differently. With 4 probes, the sequential flow
// gives it probe 1 alone and adds the others one at a time, while one spool takes 1 to 4 at once.
TEST_F(CalibrationWizard, OneProbeAfterAnotherOrOneSpoolGoStraightToTheOffsets)
{
    struct Case {
        const char* name;
        int unit;
        bool sequential;
        std::vector<unsigned> probes;
        double reference;
        double reading;
    };
    // Degrees Celsius per degree Fahrenheit. The correction holds Celsius whatever the user sees:
    // a reference of 200 F is stored as 168 * 5/9 = 93.33, and a reading of 0 F as -32 * 5/9 =
    // -17.78, not as 0.
    const double f = 5.0 / 9.0;
    for (const Case& c : {Case{"sequential", 0, true, {1}, 100.0, 0.0},
                          Case{"sequential, Fahrenheit", 1, true, {1}, (200.0 - 32) * f, -32.0 * f},
                          Case{"one spool", 0, false, {1, 2, 3, 4}, 100.0, 0.0}}) {
        SCOPED_TRACE(c.name);
        // The unit is set before the wizard exists, so the values it proposes are already in that
        // unit.
        units.SetTemperatureUnit(c.unit);
        Wizard wizard(nullptr, nullptr, CString());
        StartNew(wizard, "4", c.sequential);
        if (!c.sequential)
            ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
        ASSERT_EQ(Shown(wizard), 4);
        EXPECT_EQ(options.GetNumberOfMultipleLoggerProbesTUS(), 4) << "the next run proposes it";
        const CMeasurementCorrection* correction = wizard.GetCorrection();
        ASSERT_EQ(correction->GetCorrectionProbesCount(), 1);
        EXPECT_EQ(wizard.IsSequentialMode(), c.sequential);
        const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(0);
        EXPECT_EQ(ProbesOf(set), c.probes);
        ASSERT_EQ(set->GetSetPointCount(), 1);
        EXPECT_NEAR(set->GetSetPoint(0)->m_dReference, c.reference, 1e-4);
        EXPECT_NEAR(set->GetSetPoint(0)->m_dFirstReading, c.reading, 1e-4);
        EXPECT_NEAR(set->GetSetPoint(0)->m_dSecondReading, c.reading, 1e-4);
        wizard.reject();
    }
}

// Places 6 probes in three passes between pages 3 and 4: first 1 and 2, then 3 to 5, then 6. The
// columns of the probe grid stand for the probes still free, so the same column means another
// probe on each pass.
TEST_F(CalibrationWizard, TheThermocouplePageOffersOnlyTheFreeProbes)
{
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "6", false);
    ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SPOOLS);
    ASSERT_EQ(Shown(wizard), 3);
    auto* page = PageAt<CCalibrationWizardSelectThermocouplesDlg>(wizard, 3);
    CGXGrid* probes = page->GetProbeGrid();
    ASSERT_EQ(page->GetFreeProbes(), (std::vector<unsigned>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(probes->GetColCount(), 6u);
    // On the first pass column and probe number agree. Colours are indexed from 0, so probe 1
    // takes colour 0.
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(Cell(probes, 0, col), "Probe " + std::to_string(col));
        EXPECT_EQ(probes->LookupStyleRowCol(0, static_cast<ROWCOL>(col)).GetTextColor(),
                  options.GetProbeColors()->GetProbeColour(col - 1, -1))
            << "each probe in its colour";
        EXPECT_FALSE(probes->IsChecked(1, static_cast<ROWCOL>(col)));
    }
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 3) << "nothing ticked";
    EXPECT_EQ(messages, std::vector<std::string>{"tick one"});
    SetCell(probes, 1, 1, "1");
    SetCell(probes, 1, 2, "1");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 4);
    EXPECT_EQ(ProbesOf(wizard.GetCorrection()->GetCorrectionProbes(0)), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(wizard.GetAllProbesAssigned(), 0);
    Type(PageAt<Offsets>(wizard, 4), Offsets::IDC_IDENTIFIER, "S1");
    // Readings of 99 against the proposed reference of 100 raise no question, so Next depends only
    // on the probes still to be placed.
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 2, "99");
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 3, "99");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 3) << "more probes to place";
    EXPECT_EQ(page->GetFreeProbes(), (std::vector<unsigned>{3, 4, 5, 6}));
    EXPECT_EQ(probes->GetColCount(), 4u);
    EXPECT_EQ(Cell(probes, 0, 1), "Probe 3");
    EXPECT_EQ(Cell(page->GetSetGrid(), 1, 1), "S1");
    EXPECT_FALSE(page->GetSetGrid()->isHidden());
    // Arriving on page 3 has already added the set for this pass, so the count is 2 although only
    // one set has probes.
    EXPECT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 2);

    // Back drops the set this pass added; Next adds a fresh one.
    wizard.OnBack();
    EXPECT_EQ(Shown(wizard), 4);
    EXPECT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 1);
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 3);
    EXPECT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 2);
    // With 1 and 2 taken, columns 1 to 3 are probes 3, 4 and 5, which leaves only 6 free for the
    // last pass.
    for (int col = 1; col <= 3; ++col)
        SetCell(probes, 1, col, "1");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 4);
    EXPECT_EQ(wizard.GetAllProbesAssigned(), 0);
    // No readings are typed for this set. The answer is still IDYES, so a question about them
    // would not hold the wizard on page 4.
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 3);
    ASSERT_EQ(page->GetFreeProbes(), std::vector<unsigned>{6});
    EXPECT_TRUE(probes->IsChecked(1, 1)) << "the last probe comes ticked";
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 4);
    // The flag turns to 1 only once no probe is free, and it separates the two ways out of page 4:
    // back to page 3 for another set, or on to the save page.
    EXPECT_EQ(wizard.GetAllProbesAssigned(), 1);
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 5) << "every probe placed: the save page";
    wizard.reject();
}

// 14 probes are more than the 12 columns the grid makes room for, so one run covers the scrolling
// as well as the thermocouple labels and the single reading.
TEST_F(CalibrationWizard, ThermocoupleModeNamesItsColumnsAndManyProbesScroll)
{
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "14", false);
    ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_THERMOCOUPLES);
    ASSERT_EQ(Shown(wizard), 3);
    EXPECT_TRUE(wizard.IsThermocoupleMode());
    auto* page = PageAt<CCalibrationWizardSelectThermocouplesDlg>(wizard, 3);
    EXPECT_EQ(page->GetDlgItemText(CCalibrationWizardSelectThermocouplesDlg::IDC_LABEL1), CString("Tick thermocouples"));
    EXPECT_EQ(Cell(page->GetSetGrid(), 0, 1), "Thermocouple");
    CGXGrid* probes = page->GetProbeGrid();
    ASSERT_EQ(probes->GetColCount(), 14u);
    // Adds up the header column 0 and the 12 visible columns. The 40 pixels are slack; a grid
    // sized for all 14 columns should exceed the limit.
    int widthOf12 = 0;
    for (int col = 0; col <= CCalibrationWizardSelectThermocouplesDlg::kVisibleProbeColumns; ++col)
        widthOf12 += probes->GetColWidth(static_cast<ROWCOL>(col));
    EXPECT_LE(probes->width(), widthOf12 + 40) << "sized for 12 columns, the rest scroll";
    SetCell(probes, 1, 1, "1");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 4);
    auto* offsets = PageAt<Offsets>(wizard, 4);
    EXPECT_TRUE(offsets->GetGrid()->IsColHidden(Offsets::kColSecond)) << "one reading per thermocouple";
    // Only the first reading is typed. The hidden second column must not leave its own value
    // behind: both stored readings have to be 98.
    SetCell(offsets->GetGrid(), 2, 2, "98");
    wizard.OnNext();
    const CMeasurementCorrectionProbes* set = wizard.GetCorrection()->GetCorrectionProbes(0);
    ASSERT_EQ(set->GetSetPointCount(), 1);
    EXPECT_EQ(set->GetSetPoint(0)->m_dSecondReading, 98.0) << "the second reading is the first";
    wizard.reject();
}

// The handlers are called on the pages directly, so the wizards need not be walked to each one and
// both stay on their first page.
TEST_F(CalibrationWizard, EveryPageOpensItsOwnHelpTopic)
{
    Wizard fresh(nullptr, nullptr, CString());
    Show(fresh);
    // Two sets are needed here: with none or one the wizard would open on the offsets page and the
    // edit-or-skip page would not be there. The path only names the correction; no such file is
    // written.
    Wizard edited(nullptr, Spools({"S1", "S2"}, false), CString(Path("old.tcf").c_str()));
    Show(edited);
    struct Case {
        Wizard* wizard;
        int page;
        UINT topic;
    };
    for (const Case& c : {Case{&fresh, 1, 5403}, Case{&fresh, 2, 5404}, Case{&fresh, 3, 5406}, Case{&fresh, 4, 5407},
                          Case{&fresh, 5, 5405}, Case{&edited, 1, 2455}}) {
        SCOPED_TRACE(c.topic);
        // Emptied for each case, so the comparison demands exactly one topic per call.
        services.helpTopics.clear();
        c.wizard->GetPage(c.page - 1)->OnHelp();
        EXPECT_EQ(services.helpTopics, std::vector<UINT>{c.topic});
    }
    fresh.reject();
    edited.reject();
}

// Probe after probe over 3 probes: the page stays for probes 1 and 2 and
// numbers the thermocouples on; Back steps to the probe before.
TEST_F(CalibrationWizard, TheSequentialFlowWalksThroughTheProbes)
{
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "3", true);
    ASSERT_EQ(Shown(wizard), 4);
    wizard.OnBack();
    EXPECT_EQ(Shown(wizard), 1) << "Back on probe 1 leaves the flow";
    EXPECT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 0);
    // Page 1 still holds the 3 probes and the sequential choice, so Next alone starts the flow
    // again with a new first set.
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 4);
    auto* page = PageAt<Offsets>(wizard, 4);
    EXPECT_TRUE(page->GetDlgItem(Offsets::IDC_TYPE)->isHidden());
    wizard.OnNext();
    EXPECT_EQ(messages, std::vector<std::string>{"identifier"});
    // The refused Next must not have added the set for probe 2.
    EXPECT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 1);
    messages.clear();
    Type(page, Offsets::IDC_IDENTIFIER, "12");
    Type(page, Offsets::IDC_NAME, "Line 3");
    wizard.OnNext();
    // The wizard stays on page 4 from probe to probe, so the page number cannot show that the step
    // is finished. Pending events are run before the refilled fields are read.
    QApplication::processEvents();
    EXPECT_EQ(Shown(wizard), 4);
    ASSERT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 2);
    // The identifier counts on from the number in the last one, 12 to 13, while the name is
    // carried over unchanged.
    EXPECT_EQ(page->GetDlgItemText(Offsets::IDC_IDENTIFIER), CString("13"));
    EXPECT_EQ(page->GetDlgItemText(Offsets::IDC_NAME), CString("Line 3"));
    EXPECT_EQ(ProbesOf(page->GetCurrentSet()), std::vector<unsigned>{2});
    Type(page, Offsets::IDC_IDENTIFIER, "A1");
    wizard.OnNext();
    QApplication::processEvents();
    ASSERT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 3);
    EXPECT_TRUE(page->GetDlgItemText(Offsets::IDC_IDENTIFIER).IsEmpty()) << "A1 has no number to count on";

    // Back from probe 3 drops its set, 3 to 2, and loads probe 2 again with the identifier it was
    // stored with, not the 13 first proposed for it.
    wizard.OnBack();
    QApplication::processEvents();
    EXPECT_EQ(Shown(wizard), 4);
    ASSERT_EQ(wizard.GetCorrection()->GetCorrectionProbesCount(), 2);
    EXPECT_EQ(page->GetDlgItemText(Offsets::IDC_IDENTIFIER), CString("A1")) << "probe 2 as stored";
    wizard.OnNext();
    QApplication::processEvents();
    // Coming forward from A1 again leaves probe 3 without a proposal, and an empty identifier
    // would be refused, so one has to be typed.
    Type(page, Offsets::IDC_IDENTIFIER, "30");
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 5) << "probe 3 was the last";
    EXPECT_EQ(wizard.GetAllProbesAssigned(), 1);
    wizard.reject();
}

// The checks of the readings: a Celsius and a Fahrenheit user.
TEST_F(CalibrationWizard, ReadingsFarFromTheReferenceAreQuestioned)
{
    struct Case {
        const char* name;
        int unit;
        const char* reference;
        const char* first;
        const char* second;
        bool asks;
    };
    // In Celsius the limit is 30 either side of the reference and belongs to the accepted range:
    // 70 and 130 pass against 100, 131 asks. In Fahrenheit 259 passes against 200 and 261 asks. A
    // difference of 30 C would be 54 F, so the Fahrenheit limit is not the Celsius one converted.
    for (const Case& c : {Case{"inside", 0, "100", "100.5", "129.9", false}, Case{"at R + T", 0, "100", "70", "130", false},
                          Case{"131", 0, "100", "100.5", "131", true}, Case{"259 F", 1, "200", "259", "200", false},
                          Case{"261 F", 1, "200", "261", "200", true}}) {
        SCOPED_TRACE(c.name);
        units.SetTemperatureUnit(c.unit);
        messages.clear();
        Wizard wizard(nullptr, nullptr, CString());
        StartNew(wizard, "2", false);
        ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
        ASSERT_EQ(Shown(wizard), 4);
        CGXGrid* grid = PageAt<Offsets>(wizard, 4)->GetGrid();
        SetCell(grid, 2, 1, c.reference);
        SetCell(grid, 2, 2, c.first);
        SetCell(grid, 2, 3, c.second);
        // With No as the answer, a question keeps the wizard on page 4, so an unexpected one in
        // the quiet cases would show in the page number too.
        answer = IDNO;
        wizard.OnNext();
        EXPECT_EQ(messages.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(Shown(wizard), c.asks ? 4 : 5);
        if (c.asks) {
            ROWCOL row = 0, col = 0;
            ASSERT_TRUE(grid->GetCurrentCell(row, col));
            EXPECT_EQ(row, 2u);
            // The refused reading becomes the current cell. The unit picks the column only because
            // the asking Celsius case errs in the second reading (131) and the Fahrenheit one in
            // the first (261); another asking case has to keep to that or carry its own column.
            EXPECT_EQ(col, c.unit == 0 ? 3u : 2u);
            answer = IDYES;
            wizard.OnNext();
            EXPECT_EQ(Shown(wizard), 5) << "Yes keeps the reading";
        }
        // The fixture outlives the loop, so the answer is set back before the next case.
        answer = IDYES;
        wizard.reject();
    }
    units.SetTemperatureUnit(0);
}

// Readings and offsets typed with the user's decimal separator are followed
// by the other columns, whatever the page wrote them with.
TEST_F(CalibrationWizard, TypedReadingsTakeTheUsersDecimalSeparator)
{
    // The locale is a static setting shared by all grids, later tests included. Its reset sits in
    // a destructor so that it happens however the test is left.
    struct Restore
    {
        ~Restore() { CGXGrid::SetSystemLocaleSettings(CLocaleSettings()); }
    } restore;
    struct Case
    {
        bool german;
        const char* offset;
        const char* reading;
    };
    for (const Case& c : {Case{true, "2,5", "97,5"}, Case{false, "2.5", "97.5"}}) {
        SCOPED_TRACE(c.offset);
        // Set before the wizard is built, so its grids work with this locale from the start.
        CGXGrid::SetSystemLocaleSettings(c.german ? CLocaleSettings::Germany() : CLocaleSettings::UnitedKingdom());
        Wizard wizard(nullptr, nullptr, CString());
        StartNew(wizard, "2", false);
        ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
        CGXGrid* grid = PageAt<Offsets>(wizard, 4)->GetGrid();
        // Against the reference 100, an offset of 2.5 means a reading of 97.5, and the other way
        // round below. The page writes its own values with a point in both locales, so a German
        // user's cells mix "2,5" and "97.50", and both must be understood.
        SetCell(grid, 2, 4, c.offset);
        EXPECT_EQ(Cell(grid, 2, 2), "97.50");
        SetCell(grid, 2, 3, c.reading);
        EXPECT_EQ(Cell(grid, 2, 5), "2.50");
        wizard.reject();
    }
}

// A reading or an offset still being typed when Next is pressed (the cell not
// left) goes into the correction with the rest of the page.
TEST_F(CalibrationWizard, NextStoresTheCellStillBeingTyped)
{
    struct Case
    {
        int column;
        const char* typed;
        double first, second;   // the readings stored
    };
    // Each case starts from readings of 99 and 98 and changes one cell. The last types an offset:
    // 100 - 1.5 gives a second reading of 98.5, so the cell must be taken over and its partner
    // column recalculated before the page stores.
    for (const Case& c : {Case{Offsets::kColFirst, "99.5", 99.5, 98.0}, Case{Offsets::kColSecond, "97", 99.0, 97.0},
                          Case{Offsets::kColSecondOffset, "1.5", 99.0, 98.5}}) {
        SCOPED_TRACE(c.typed);
        Wizard wizard(nullptr, nullptr, CString());
        StartNew(wizard, "2", false);
        ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
        CGXGrid* grid = PageAt<Offsets>(wizard, 4)->GetGrid();
        SetCell(grid, 2, Offsets::kColFirst, "99");
        SetCell(grid, 2, Offsets::kColSecond, "98");
        // The cell is left open in its editor and Next follows at once. SetCell would not do here,
        // since its value is complete straight away.
        grid_typing::TypeIntoCell(*grid, 2, static_cast<ROWCOL>(c.column), c.typed);
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 5);
        const auto* point = wizard.GetCorrection()->GetCorrectionProbes(0)->GetSetPoint(0);
        EXPECT_DOUBLE_EQ(point->m_dFirstReading, c.first);
        EXPECT_DOUBLE_EQ(point->m_dSecondReading, c.second);
        wizard.reject();
    }
}

// Goes through the offsets grid in one sitting: adding and deleting rows, readings and offsets
// following each other, the date, duplicate references and finally the order of the stored set
// points.
TEST_F(CalibrationWizard, SetPointsAreSortedReadingsAndOffsetsFollowEachOther)
{
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "2", false);
    ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
    auto* page = PageAt<Offsets>(wizard, 4);
    CGXGrid* grid = page->GetGrid();
    EXPECT_FALSE(page->GetDlgItem(Offsets::IDC_DELETE_ROW)->isEnabled()) << "one row only";
    EXPECT_TRUE(page->GetDlgItem(Offsets::IDC_PRINT)->isHidden()) << "printing is for edited files";

    page->OnAddRow();
    EXPECT_TRUE(page->GetDlgItem(Offsets::IDC_DELETE_ROW)->isEnabled());
    // Deleting acts on the current row, so the row just added is selected first. A row count of 2
    // means one set point, in row 2.
    grid->SetCurrentCell(3, 1);
    page->OnDeleteRow();
    EXPECT_EQ(grid->GetRowCount(), 2u);
    EXPECT_FALSE(page->GetDlgItem(Offsets::IDC_DELETE_ROW)->isEnabled()) << "the last row stays";

    SetCell(grid, 2, 4, "2.5");
    EXPECT_EQ(Cell(grid, 2, 2), "97.50");
    SetCell(grid, 2, 3, "97.5");
    EXPECT_EQ(Cell(grid, 2, 5), "2.50");

    Type(page, Offsets::IDC_DATE, "no date");
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 4) << "a date that does not read";
    EXPECT_EQ(messages.size(), 1u);
    messages.clear();
    // An empty date is accepted, so it no longer stands in the way of the checks that follow.
    Type(page, Offsets::IDC_DATE, "");

    // A new row continues from the last reference: 150 proposes 250, a step of 100. The Fahrenheit
    // part at the end steps by 200, from 300 to 500.
    SetCell(grid, 2, 1, "150");
    page->OnAddRow();
    ASSERT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(Cell(grid, 3, 1), "250.00");
    EXPECT_TRUE(page->GetDlgItem(Offsets::IDC_DELETE_ROW)->isEnabled());
    // The readings are set to 150 along with the references, so no question about distant readings
    // mixes with the one about equal references.
    for (int row : {2, 3})
        for (int col = 1; col <= 3; ++col)
            SetCell(grid, row, col, "150");
    wizard.OnNext();
    EXPECT_EQ(messages, std::vector<std::string>{"same reference"});
    EXPECT_EQ(Shown(wizard), 4);

    messages.clear();
    // The rows are entered as 300, 100, 200 with readings equal to their references, so only the
    // sorting on Next can produce 100, 200, 300.
    for (const auto& [row, value] : std::vector<std::pair<int, const char*>>{{2, "300"}, {3, "100"}})
        for (int col = 1; col <= 3; ++col)
            SetCell(grid, row, col, value);
    page->OnAddRow();
    for (int col = 1; col <= 3; ++col)
        SetCell(grid, 4, col, "200");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 5);
    EXPECT_EQ(ReferencesOf(wizard.GetCorrection()->GetCorrectionProbes(0)), (std::vector<double>{100, 200, 300}));

    // A Fahrenheit user adds 200 F after 300 F.
    wizard.OnBack();
    units.SetTemperatureUnit(1);
    // Refills the page from its data, so the grid shows the new unit before a row is added. The
    // last row is looked up only after that.
    page->UpdateData(FALSE);
    const int last = static_cast<int>(grid->GetRowCount());
    SetCell(grid, last, 1, "300");
    page->OnAddRow();
    EXPECT_EQ(Cell(grid, last + 1, 1), "500.00");
    units.SetTemperatureUnit(0);
    wizard.reject();
}

// An opened file of 0 or 1 sets starts on the offsets page; with three,
// the edit-or-skip page ticks each edited set and ends on the save choice.
TEST_F(CalibrationWizard, AnOpenedFileIsEditedSetBySet)
{
    // No edit-or-skip page is needed for so few sets, which leaves two pages, offsets and save.
    // For the empty file only the page count is checked.
    for (const std::vector<const char*>& sets : {std::vector<const char*>{}, std::vector<const char*>{"S1"}}) {
        SCOPED_TRACE(sets.size());
        Wizard wizard(nullptr, Spools(sets, false), CString(Path("old.tcf").c_str()));
        Show(wizard);
        EXPECT_EQ(wizard.GetPageCount(), 2);
        if (!sets.empty()) {
            EXPECT_EQ(dynamic_cast<Offsets*>(wizard.GetShownPage()) != nullptr, true);
            EXPECT_FALSE(wizard.GetShownPage()->GetDlgItem(Offsets::IDC_PRINT)->isHidden());
            wizard.OnNext();
            EXPECT_EQ(Shown(wizard), 2);
        }
        wizard.reject();
    }

    Wizard wizard(nullptr, Spools({"S1", "S2", "S3"}, false), CString(Path("old.tcf").c_str()));
    Show(wizard);
    ASSERT_EQ(Shown(wizard), 1);
    auto* choice = PageAt<CCalibrationWizardEditOrSkipDlg>(wizard, 1);
    CGXGrid* sets = choice->GetSetGrid();
    ASSERT_EQ(sets->GetRowCount(), 3u);
    EXPECT_EQ(Cell(sets, 2, 2), "S2");
    EXPECT_EQ(choice->IsDlgButtonChecked(CCalibrationWizardEditOrSkipDlg::IDC_EDIT), 1u);
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::BackButton));
    auto* offsets = PageAt<Offsets>(wizard, 2);
    // Each Next from page 1 opens the next set not yet edited, and Next from the offsets page
    // returns with that set ticked. After round 2, rows 1 and 2 are ticked and row 3 is not.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 2);
        EXPECT_EQ(wizard.GetEditIndex(), round - 1);
        Type(offsets, Offsets::IDC_IDENTIFIER, ("T" + std::to_string(round)).c_str());
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 1);
        EXPECT_EQ(Cell(sets, round, 2), "T" + std::to_string(round)) << "identifiers refreshed";
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(sets->IsChecked(static_cast<DWORD>(row), 1) != FALSE, row <= round) << row;
    }
    EXPECT_EQ(choice->IsDlgButtonChecked(CCalibrationWizardEditOrSkipDlg::IDC_SAVE), 1u);
    choice->OnGridClicked();
    EXPECT_EQ(choice->IsDlgButtonChecked(CCalibrationWizardEditOrSkipDlg::IDC_EDIT), 1u) << "a click edits again";
    // A click selects editing, so the save choice is put back by hand with both radio buttons;
    // otherwise Next would lead to the offsets page and not to page 3.
    choice->OnGridClicked();
    choice->CheckDlgButton(CCalibrationWizardEditOrSkipDlg::IDC_EDIT, 0);
    choice->CheckDlgButton(CCalibrationWizardEditOrSkipDlg::IDC_SAVE, 1);
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 3);
    wizard.reject();
}

// Printing an edited file: the page's data first, then a copy of the whole
// correction goes to the print options and the print command to the main
// window; a page that does not store prints nothing.
TEST_F(CalibrationWizard, PrintingHandsTheStoredCorrectionToTheReport)
{
    CCmdTarget frame;
    // Counted by the handler through a reference. The pending events are run before each check,
    // also before the one for 0, so a print command still waiting in the queue would be noticed.
    int printed = 0;
    frame.OnCommand(ID_PRINT_FROM_TOOLBAR, [&printed] { ++printed; });
    CCommandRouter::Instance().SetTarget(CCommandRouter::Frame, &frame);
    Wizard wizard(nullptr, Spools({"S1"}, false), CString(Path("old.tcf").c_str()));
    Show(wizard);
    auto* page = PageAt<Offsets>(wizard, 1);
    // 200 is far from the reference of 100, so storing raises the question. The answer No makes
    // the page refuse, and printing has to stop there.
    SetCell(page->GetGrid(), 2, 3, "200");
    answer = IDNO;
    page->OnPrint();
    QApplication::processEvents();
    EXPECT_EQ(printed, 0) << "the reading was refused";
    EXPECT_EQ(options.GetPrintOptions().GetMeasurementCorrection(), nullptr);
    SetCell(page->GetGrid(), 2, 3, "98");
    Type(page, Offsets::IDC_NOTE, "checked");
    page->OnPrint();
    QApplication::processEvents();
    EXPECT_EQ(printed, 1);
    // The report kind for this job is kept apart from the kind the user has chosen, so printing
    // offsets must change only the first.
    EXPECT_EQ(options.GetPrintOptions().JobReportType, CPrintOptions::ReportTypeMeasurementOffsets);
    EXPECT_EQ(options.GetPrintOptions().ReportType, CPrintOptions::ReportTypeStandard) << "the user's kind stays";
    const CMeasurementCorrection* report = options.GetPrintOptions().GetMeasurementCorrection();
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report, wizard.GetCorrection()) << "a copy";
    EXPECT_EQ(std::string(report->GetCorrectionProbes(0)->m_strComment.GetString()), "checked");
    EXPECT_EQ(report->GetCorrectionProbes(0)->GetSetPoint(0)->m_dSecondReading, 98.0);
    // The router is a shared instance and outlives the local frame, so its target has to be
    // cleared before the frame goes.
    CCommandRouter::Instance().SetTarget(CCommandRouter::Frame, nullptr);
    wizard.reject();
}

// Names are refused one after another in the same wizard, which shows that a failed Finish leaves
// it usable, and then one is accepted and the written file is read back.
TEST_F(CalibrationWizard, TheSavePageChecksTheNameAndWritesTheFile)
{
    SaveFile("other.tcf");
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "2", false);
    ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 2, "99");
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 3, "98");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 5);
    auto* save = PageAt<CCalibrationWizardSave>(wizard, 5);
    struct Case {
        const char* typed;
        const char* message;
    };
    // One dot is allowed, two are not: "my.file.v2" is refused, while "spool.old" below is saved
    // as spool.tcf. "other" is only found to exist once the extension has been added, and the
    // answer No leaves that file alone.
    for (const Case& c : {Case{"   ", "blank"}, Case{"a:b", "bad name"}, Case{"my.file.v2", "bad name"},
                          Case{"other", "exists"}}) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        answer = IDNO;
        Type(save, CCalibrationWizardSave::IDC_NAME, c.typed);
        wizard.OnFinish();
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(wizard.GetEndCode(), 0) << "the wizard stays until the file is written";
    }
    answer = IDYES;
    messages.clear();
    Type(save, CCalibrationWizardSave::IDC_NAME, "spool.old");
    wizard.OnFinish();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    CMeasurementCorrection back;
    ASSERT_EQ(LoadMeasurementCorrection(&back, CString(Path("spool.tcf").c_str()), 0), 1) << "the extension replaced";
    ASSERT_EQ(back.GetCorrectionProbesCount(), 1);
    EXPECT_EQ(ProbesOf(back.GetCorrectionProbes(0)), (std::vector<unsigned>{1, 2}));
    EXPECT_TRUE(back.GetCorrectionProbes(0)->GetSetPoint(0)->HasCoefficients()) << "the offset lines computed";
    // The readings 99 and 98 differ on purpose. Their mean is 98.5, so the correction there is 1.5
    // and 98.5 becomes 100. The first reading alone would give 99.5, the second alone 100.5.
    double corrected = 98.5;
    back.CorrectValues(1, &corrected, 1, false, true);
    EXPECT_NEAR(corrected, 100.0, 1e-9);
}

// Run files kept in the default folder: the save page lists the correction
// files there (with its sub-folders when the options say so), and picking
// one takes its name and folder.
TEST_F(CalibrationWizard, TheSavePageOffersTheCorrectionFilesOfTheDefaultFolder)
{
    // Both files have to be on disk before the wizard reaches the save page, and line2 has to
    // exist before a file can be saved into it.
    SaveFile("first.tcf");
    ASSERT_TRUE(QDir(folder.path()).mkdir("line2"));
    SaveFile("line2/second.tcf");
    options.SetFixVekfileDir(1);
    options.SetSearchSubVekfileDir(1);
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "2", false);
    ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 2, "99");
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 3, "99");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 5);
    auto* save = PageAt<CCalibrationWizardSave>(wizard, 5);
    EXPECT_TRUE(save->GetDlgItem(CCalibrationWizardSave::IDC_BROWSE)->isHidden());
    CFileListBox* files = save->GetFileList();
    EXPECT_FALSE(files->isHidden());
    // The search gives a row number, 0 or higher when the file is listed. Finding the one in line2
    // shows that the sub-folder option is followed.
    const int second = files->FindFile(Path("line2/second.tcf").c_str());
    ASSERT_GE(second, 0);
    EXPECT_GE(files->FindFile(Path("first.tcf").c_str()), 0);
    // Selecting the row must fill in both parts: the name without its extension and the folder of
    // that file, not the default folder.
    files->setCurrentRow(second);
    EXPECT_EQ(save->GetDlgItemText(CCalibrationWizardSave::IDC_NAME), CString("second"));
    EXPECT_EQ(std::string(save->GetFolder().GetString()), Path("line2/"));
    wizard.OnFinish();
    EXPECT_EQ(messages, std::vector<std::string>{"exists"});
    EXPECT_EQ(wizard.GetEndCode(), IDOK) << "Yes replaces the file";
    CMeasurementCorrection back;
    ASSERT_EQ(LoadMeasurementCorrection(&back, CString(Path("line2/second.tcf").c_str()), 0), 1);
    // The file held probe 1 alone before, so finding 1 and 2 proves that it was really replaced.
    EXPECT_EQ(ProbesOf(back.GetCorrectionProbes(0)), (std::vector<unsigned>{1, 2}));
}

// Browsing chooses another folder: the file goes there under the name given.
TEST_F(CalibrationWizard, TheSavePageWritesWhereTheUserBrowsed)
{
    QTemporaryDir elsewhere;
    // Captured by reference in the chooser, so it is declared first and outlives it.
    const std::string chosen = elsewhere.path().toStdString() + "/oven 2.tcf";
    // Answers the file dialog as if the user had picked the path and confirmed. The request must
    // be one for saving, not for opening.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&chosen](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            EXPECT_FALSE(request.open);
            paths.push_back(CString(chosen.c_str()));
            return true;
        });
    Wizard wizard(nullptr, nullptr, CString());
    StartNew(wizard, "2", false);
    ChooseGrouping(wizard, CCalibrationWizardSameSpoolOrDifferentDlg::IDC_SAME_SPOOL);
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 2, "99");
    SetCell(PageAt<Offsets>(wizard, 4)->GetGrid(), 2, 3, "99");
    wizard.OnNext();
    auto* save = PageAt<CCalibrationWizardSave>(wizard, 5);
    EXPECT_EQ(std::string(save->GetFolder().GetString()), folder.path().toStdString() + "/") << "the run-file folder";
    // Browsing splits the chosen path into the name without extension and the folder with one
    // trailing separator. Finish joins them again, so the file must turn up at exactly the chosen
    // path.
    save->OnBrowse();
    EXPECT_EQ(save->GetDlgItemText(CCalibrationWizardSave::IDC_NAME), CString("oven 2"));
    EXPECT_EQ(std::string(save->GetFolder().GetString()), elsewhere.path().toStdString() + "/");
    wizard.OnFinish();
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    CMeasurementCorrection back;
    EXPECT_EQ(LoadMeasurementCorrection(&back, CString(chosen.c_str()), 0), 1);
}

// Edit mode writes its own file back without asking; a thermocouple that
// changed number loses its usage record.
TEST_F(CalibrationWizard, AnEditedFileIsWrittenBackInPlace)
{
    const std::string path = Path("line.tcf");
    // Sequential sets, each with a use count of 3. The first has the number 12 and the second no
    // identifier, the two cases that the check of the usage records tells apart.
    std::unique_ptr<CMeasurementCorrection> stored(Spools({"12", ""}, true));
    ASSERT_EQ(SaveMeasurementCorrection(stored.get(), CString(path.c_str())), 1);
    auto* opened = new CMeasurementCorrection;
    ASSERT_EQ(LoadMeasurementCorrection(opened, CString(path.c_str()), 0), 1);
    Wizard wizard(nullptr, opened, CString(path.c_str()));
    Show(wizard);
    ASSERT_EQ(Shown(wizard), 1);
    auto* offsets = PageAt<Offsets>(wizard, 2);
    // Two rounds, one for each set: 12 becomes 13 and the empty identifier becomes 20. Once both
    // are ticked, the edit-or-skip page proposes saving by itself.
    for (const char* identifier : {"13", "20"}) {
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 2);
        Type(offsets, Offsets::IDC_IDENTIFIER, identifier);
        wizard.OnNext();
    }
    auto* choice = PageAt<CCalibrationWizardEditOrSkipDlg>(wizard, 1);
    ASSERT_EQ(choice->IsDlgButtonChecked(CCalibrationWizardEditOrSkipDlg::IDC_SAVE), 1u);
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 3);
    EXPECT_EQ(PageAt<CCalibrationWizardSave>(wizard, 3)->GetDlgItemText(CCalibrationWizardSave::IDC_NAME),
              CString("line"));
    // If a question about replacing the file did come, No would stop the writing, so the end code
    // confirms its absence as well.
    answer = IDNO;
    wizard.OnFinish();
    EXPECT_TRUE(messages.empty()) << "its own file: no question";
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    CMeasurementCorrection back;
    ASSERT_EQ(LoadMeasurementCorrection(&back, CString(path.c_str()), 0), 1);
    EXPECT_EQ(back.m_nAttribute, 1) << "marked as changed";
    // A new number means another thermocouple, so its uses start from 0. The second set had no
    // number to change from, so its 3 uses are kept.
    EXPECT_EQ(back.GetCorrectionProbes(0)->m_nUseCount, 0) << "12 became 13";
    EXPECT_EQ(back.GetCorrectionProbes(1)->m_nUseCount, 3) << "no number before";
}

}  // namespace calibration_offset_wizard_test
