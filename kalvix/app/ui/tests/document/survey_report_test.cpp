// The furnace survey report an auditor signs, the way the engineer gets it:
// the survey run from the document's survey command (a first survey, then
// one with a thermocouple correction file), the report's details and
// sign-off typed in File > Print Options, File > Print to PDF, and the PDF
// read back as text.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/runfile/audit_trail_rows.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/correction_factor_grids.h"
#include "kalvix/logger/ui/multiple_logger_correction_factors_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_audit.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"
#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"
#include "kalvix/reports/ui/settings/furnace_survey_print_options_sheet.h"
#include "kalvix/workflows/uniformity_survey_data.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <string>

namespace survey_report_test {

using namespace app_ui_fixture;
namespace trace = survey_plateau_trace;

class SurveyReport : public CommandWindowsFixture
{
protected:
    SurveyReport() : CommandWindowsFixture(kProductFurnace)
    {
        doc.SetProductFamily(kProductFurnace);
        options.GetPrintOptions().SetProductFamily(kProductFurnace, 1);
        options.GetPrintOptions().Reset();
        doc.SetCustomizeableFeatures(&features);
        doc.BuildAnalysisCatalogue();
        doc.RegisterCommsEventHandlers(&manager);
        manager.CreateLogger();
        doc.SetSurveyFolder(folder.Folder().c_str());
        options.SetReportsDir(folder.Path("").c_str());
        // The correction file the second survey applies: two probe sets of
        // type N thermocouples, calibrated from 200 to 1000 °C.
        CMeasurementCorrection file;
        for (unsigned first : {1u, 6u}) {
            CMeasurementCorrectionProbes set;
            for (unsigned probe = first; probe < first + 5 && probe <= trace::kProbes; ++probe)
                set.AddProbe(probe);
            set.m_strProbeType = "N";
            set.m_strProbeIdentifier = first == 1 ? "Spool 7" : "Spool 8";
            set.AddSetPoint(CMeasurementCorrectionSetPoint(200.0, 200.5, 200.5));
            set.AddSetPoint(CMeasurementCorrectionSetPoint(1000.0, 1000.5, 1000.5));
            file.AddCorrectionProbes(&set);
        }
        correctionPath = folder.Path("Furnace 4 spools.tcf");
        EXPECT_TRUE(SaveMeasurementCorrection(&file, correctionPath.c_str()));
    }
    ~SurveyReport() override
    {
        doc.CloseAllEntries();
        doc.UnregisterCommsEventHandlers();
        doc.SetCustomizeableFeatures(nullptr);
    }

    // The plateau trace open and surveyed at 400, 600 and 800 °C, with the
    // correction file or without, minimum survey time and stabilisation as
    // given.
    void Survey(bool corrected, long long minimumMs = 1800000, bool byTemperature = false, bool alarms = false)
    {
        CScopedCommandRunner<SUniformitySurveyStartRequest> wizard([&](SUniformitySurveyStartRequest& request) {
            CUniformitySurveyData setup;
            setup.m_nSurveySource = 1;
            setup.m_nAlertOption1 = alarms ? 1 : 0;
            setup.m_nCalibrationMode = corrected ? 1 : 0;
            if (corrected) {
                EXPECT_TRUE(LoadMeasurementCorrection(&setup.m_probeCalibration, correctionPath.c_str(), 0));
                setup.m_probeCalibration.SetFilePath(correctionPath.c_str());
            }
            for (const double t : trace::kSetPoints) {
                CFurnaceSurveyAnalysisSetPoint point;
                point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
                point.SetLowerTolerance(CDegreesC(-trace::kTolerance, kUnitCelsius));
                point.SetUpperTolerance(CDegreesC(trace::kTolerance, kUnitCelsius));
                setup.m_surveyParameters.AddSetPoint(point);
            }
            CFurnaceSurveyAnalysisParameters& survey = setup.m_surveyParameters;
            survey.m_nStabiliseByTime = byTemperature ? 0 : 1;
            survey.SetStabilizeByTimeTime(CMilliseconds(600000));
            survey.m_nStabiliseByTempProbeCount = 4;
            survey.SetStabilizeByTempTemp(CDegreesC(2.0, kUnitCelsius));
            survey.SetStabilizeByTempTime(CMilliseconds(300000));
            survey.SetMinimumSurveyTime(CMilliseconds(minimumMs));
            survey.SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, 1);
            setup.m_loggerSerials = {"TUS-A"};
            setup.m_loggerProbeCounts = {trace::kProbes};
            *request.setup = setup;
            return IDOK;
        });
        doc.m_setPointSelectionFactory = [](int, bool, bool) {};
        doc.OnCmdMsg(ID_START_SURVEY, nullptr);
        doc.CloseSetPointSelection();
        doc.m_setPointSelectionFactory = nullptr;
    }
    // The trace with probe 3 failed from 6500 s (the logger's over-range
    // reading from then on).
    CVekfile* OpenFailedTrace()
    {
        const int failedFrom = static_cast<int>(6500000 / trace::kIntervalMs);
        return AddRunEntry(MakeSampleRun(trace::kProbes, trace::kSamples,
                                         [failedFrom](int probe, int sample) {
                                             return probe == 2 && sample >= failedFrom ? kMeasurementRangeTop
                                                                                        : trace::Reading(probe, sample);
                                         },
                                         false, trace::kIntervalMs),
                           "furnace 4 failed.vek", "furnace 4 failed");
    }
    CVekfile* OpenTrace()
    {
        return AddRunEntry(MakeSampleRun(trace::kProbes, trace::kSamples, trace::Reading, false, trace::kIntervalMs),
                           "furnace 4.vek", "furnace 4");
    }
    // File > Print Options on the survey run: the survey details page, as
    // the user types into it (rows by their item id; -1 the last row, an
    // added one), then OK.
    void TypeSurveyDetails(const std::function<void(CFurnaceSurveyPrintOptionsSurveyDetailsDlg&)>& edit)
    {
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
            auto* sheet = qobject_cast<CFurnaceSurveyPrintOptionsPropertySheet*>(&shown);
            if (sheet == nullptr)
                return static_cast<int>(QDialog::Rejected);
            auto* details = static_cast<CFurnaceSurveyPrintOptionsSurveyDetailsDlg*>(sheet->GetPage(1));
            sheet->SetActivePage(1);
            details->EnsureBuilt();
            edit(*details);
            sheet->OnOK();
            return static_cast<int>(QDialog::Accepted);
        });
        doc.OnCmdMsg(ID_PRINT_SETUP_SHEET, nullptr);
    }
    // The row of the item with that id on the details page (0: none).
    static int RowOf(CFurnaceSurveyPrintOptionsSurveyDetailsDlg& page, int itemId)
    {
        const CFurnaceSurveyDetails* details = page.GetGrid()->GetDetails();
        for (int i = 0; details != nullptr && i < details->GetItemCount(); ++i)
            if (details->Items()[static_cast<size_t>(i)].itemId == itemId)
                return i + 1;
        return 0;
    }
    static void TypeCell(CFurnaceSurveyOptionsGrid& grid, int row, int column, const char* text)
    {
        ASSERT_GT(row, 0);
        grid.SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
        grid.SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), text);
        grid.StoreRow(row);
    }
    // File > Print to PDF under that name: the PDF's text, page by page as
    // pdftotext lays it out.
    std::string PrintToPdf(const std::string& name)
    {
        kalvix::ui::CScopedModalLoopHandler dialogs([&name](QDialog& shown) {
            auto* pdf = qobject_cast<CPrintToPdfDlg*>(&shown);
            if (pdf == nullptr)
                return static_cast<int>(QDialog::Rejected);
            pdf->GetNameEdit()->setText(name.c_str());
            pdf->OnOK();
            return pdf->result();
        });
        kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
        doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
        const std::string path = folder.Path(name + ".pdf");
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        const std::string text = print_fixture::CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
        EXPECT_NE(text.find("Survey"), std::string::npos) << "the PDF was read as text";
        // The same in reading order, every run of blanks and line ends one
        // blank: a sentence wrapped in its cell reads whole.
        flow.clear();
        for (const char c : print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null")) {
            const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
            if (!blank)
                flow += c;
            else if (!flow.empty() && flow.back() != ' ')
                flow += ' ';
        }
        return text;
    }
    // A time as the report writes it.
    std::string Time(long long ms) const { return FormatTimeWithUnit(units, ms); }
    // The lines of the text that hold every one of the words.
    static std::vector<std::string> LinesWith(const std::string& text, std::initializer_list<std::string> words)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            bool all = true;
            for (const std::string& word : words)
                all = all && line.find(word) != std::string::npos;
            if (all)
                lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    const kalvix::test::SScopedEnglishTexts english;
    CCustomizeableFeatures features{kProductFurnace};
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    std::string correctionPath;
    // The last PDF's text in reading order, its blanks run together.
    std::string flow;
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
};

// A run surveyed, then surveyed again with a thermocouple correction file
// of type N spools, a minimum survey time of 1000 s and stabilisation by
// temperature; the sign-off typed in (and a row added and named) in the
// survey details: the report names the correction by its file and spools
// and the type the correction gives on every page, prints each sign-off row
// with its signature and date lines, what the verdicts were judged against,
// and the re-survey in the audit trail.
TEST_F(SurveyReport, TheSignedReportTellsOneCorrectionItsSignOffAndWhatItWasJudgedAgainst)
{
    ASSERT_TRUE(english.Loaded());
    CVekfile* run = OpenTrace();
    Survey(false);
    const std::string first = PrintToPdf("first");
    // The first survey's settings and windows open its audit trail.
    EXPECT_NE(flow.find("Furnace survey set up: Minimum survey time " + Time(1800000) + "; Stabilised by time"),
              std::string::npos)
        << flow;
    EXPECT_NE(flow.find("; set point 1 (400.0 \xC2\xB0""C -6.0 \xC2\xB0""C/+6.0 \xC2\xB0""C): window "),
              std::string::npos)
        << flow;
    EXPECT_EQ(LinesWith(first, {"Thermocouple correction", "None"}).size(), 1u) << first;
    EXPECT_EQ(LinesWith(first, {"Judged against: Minimum survey time " + Time(1800000)}).size(), 1u) << first;
    EXPECT_NE(flow.find("Judged against: Minimum survey time " + Time(1800000) +
                        " Stabilised by time: every probe within the tolerance for " + Time(600000)),
              std::string::npos)
        << flow;

    Survey(true, 1000000, true);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    TypeSurveyDetails([](CFurnaceSurveyPrintOptionsSurveyDetailsDlg& page) {
        CFurnaceSurveyOptionsGrid& grid = *page.GetGrid();
        TypeCell(grid, RowOf(page, 15), 1, "A. Engineer");
        TypeCell(grid, RowOf(page, 16), 1, "B. Quality");
        page.OnAdd();
        const int added = page.GetGrid()->GetDetails()->GetItemCount();
        TypeCell(grid, added, 0, "Witnessed by");
        TypeCell(grid, added, 1, "C. Auditor");
    });
    const std::string text = PrintToPdf("second");

    // The thermocouple data: the correction by its spools and file, the
    // type its sets name, and nothing left of the first survey's answers.
    EXPECT_EQ(LinesWith(text, {"Thermocouple correction", "Spool 7, Spool 8"}).size(), 1u) << text;
    // (The audit trail names the file by its path, whose scratch folder
    // carries the test's name: the label is matched as a word.)
    EXPECT_EQ(LinesWith(text, {" Correction ", "Furnace 4 spools.tcf"}).size(), 1u) << text;
    EXPECT_EQ(LinesWith(text, {"Thermocouple type", "N"}).size(), 1u) << text;
    EXPECT_TRUE(LinesWith(text, {"Thermocouple correction", "None"}).empty()) << text;
    EXPECT_TRUE(LinesWith(text, {"Thermocouple type", "K"}).empty()) << text;

    // The sign-off: every row with its name, signature and date lines.
    for (const char* name : {"Survey performed by: A. Engineer", "Approved by: B. Quality"})
        EXPECT_EQ(LinesWith(text, {name}).size(), 1u) << name << "\n" << text;
    // The added row in the details and as a sign-off row.
    EXPECT_EQ(LinesWith(text, {"Witnessed by"}).size(), 2u) << text;
    EXPECT_EQ(LinesWith(text, {"C. Auditor"}).size(), 2u) << text;
    EXPECT_EQ(LinesWith(text, {"Witnessed by", "Signature:", "Date:"}).size(), 1u) << text;
    std::size_t signatures = 0;
    for (const std::string& line : LinesWith(text, {"Signature:", "Date:"}))
        signatures += line.find("Signature:") != std::string::npos ? 1 : 0;
    EXPECT_EQ(signatures, 3u) << text;

    // What the verdicts were judged against.
    EXPECT_EQ(LinesWith(text, {"Judged against: Minimum survey time " + Time(1000000)}).size(), 1u) << text;
    EXPECT_NE(flow.find("Judged against: Minimum survey time " + Time(1000000) +
                        " Stabilised by temperature (a rate-of-change rule): 4 probes within the tolerance, the "
                        "readings of each within \xC2\xB1" "2.0 \xC2\xB0" "C of their middle for " + Time(300000)),
              std::string::npos)
        << flow;

    // The re-survey in the audit trail: from what to what.
    EXPECT_NE(flow.find("Furnace survey worked out again: Minimum survey time " + Time(1800000) +
                        ", now Minimum survey time " + Time(1000000) + "; Stabilised by time"),
              std::string::npos)
        << flow;
}

// The set points' windows moved in the range panel and a set point deleted
// on the survey's page: each is in the run's audit trail with what changed,
// printed in the report's audit trail.
TEST_F(SurveyReport, MovedWindowsAndADeletedSetPointAreInTheAuditTrail)
{
    ASSERT_TRUE(english.Loaded());
    CVekfile* run = OpenTrace();
    Survey(false);
    CFurnaceSurveyAnalysisParameters* parameters =
        dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->GetSetPointCount(), 3);
    // The range panel on set point 2: its window's start dragged to 6000 s,
    // then Finish.
    doc.m_setPointSelectionFactory = [](int, bool, bool) {};
    ASSERT_TRUE(doc.OpenSetPointSelection(1, FALSE));
    const long long end = parameters->GetSetPoint(1)->GetEndTime().GetMilliseconds();
    parameters->GetSetPoint(1)->SetStartTime(CMilliseconds(6000000));
    doc.FinishSetPointSelection(false, 1, false, true, false);
    doc.m_setPointSelectionFactory = nullptr;

    const CAuditTrail* trail = run->GetAuditTrail();
    ASSERT_NE(trail, nullptr);
    const CAuditTrailEntry* moved = trail->GetEntry(trail->GetCount() - 1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetEventCode(), CAuditTrailEntry::eventSurveyWindowChanged);
    options.GetPrintOptions().ItemsToInclude |= 0x40;
    const std::string text = PrintToPdf("moved");
    const std::string endText = Time(end);
    EXPECT_NE(flow.find("Set point 2 (600.0\xC2\xB0""C): window moved from " + Time(5670000) + " \xE2\x80\x93 " +
                        endText + " to " + Time(6000000) + " \xE2\x80\x93 " + endText),
              std::string::npos)
        << flow;
}

// The survey of the trace whose probe 3 failed at 6500 s, made three
// times with its stabilisation events: each set point's "Set point reached"
// is listed once, the run's audit trail tells once that probe 3 failed and
// when, and the graph's axis ends above the highest plateau, not at the
// failed probe's over-range value.
TEST_F(SurveyReport, ASurveyMadeAgainListsItsEventsOnceAndTheFailedProbeIsInTheAuditTrail)
{
    ASSERT_TRUE(english.Loaded());
    CVekfile* run = OpenFailedTrace();
    auto reached = [run] {
        std::vector<int> setPoints;
        for (int i = 0; i < run->GetAlarmCount(); ++i)
            if (const CAlarm* alarm = run->GetAlarm(i); alarm->GetSource() == CAlarm::sourceRunCheck &&
                                                         alarm->GetTextCode() == 5 && alarm->GetAnalysisType() == 18)
                setPoints.push_back(alarm->m_nItemIndex);
        return setPoints;
    };
    Survey(false, 1800000, false, true);
    const std::vector<int> first = reached();
    ASSERT_FALSE(first.empty()) << "the survey noted where its set points were reached";
    for (int again = 0; again < 2; ++again)
        Survey(false, 1800000, false, true);
    EXPECT_EQ(reached(), first);
    const CAuditTrail* trail = run->GetAuditTrail();
    ASSERT_NE(trail, nullptr);
    int failures = 0;
    for (int i = 0; i < trail->GetCount(); ++i) {
        const CAuditTrailEntry* entry = trail->GetEntry(i);
        if (entry->GetEventCode() != CAuditTrailEntry::eventSurveyProbeFailed)
            continue;
        ++failures;
        EXPECT_EQ(std::string(DescribeAuditTrailEntry(run, *entry, &units)),
                  "Probe 3 failed at " + Time(6500000) + ": its readings from then on take no part in the survey.");
    }
    EXPECT_EQ(failures, 1);
    // The graph fits the readings the survey uses: up to the 800 °C
    // plateau, not the logger's over-range value.
    CZoom extents;
    ASSERT_TRUE(run->CalculateExtents(extents, 0, false, true));
    EXPECT_LT(extents.GetHighValue(), 900.0);
    EXPECT_GT(extents.GetHighValue(), 800.0);
}

// Logger > Show Corrections on the survey surveyed with the correction file
// of type N spools (the probes themselves read as type K): the logger is
// named by the type the report prints, the file by its whole name, wrapped
// in its row, its whole path in the tooltip.
TEST_F(SurveyReport, ShowCorrectionsNamesTheFileAndTheTypeTheReportPrints)
{
    ASSERT_TRUE(english.Loaded());
    OpenTrace();
    Survey(true);
    const std::string text = PrintToPdf("types");
    ASSERT_EQ(LinesWith(text, {"Thermocouple type", "N"}).size(), 1u) << text;

    std::string blocks;
    std::string file;
    std::string tooltip;
    bool wraps = false;
    int fileHeight = 0;
    int plainHeight = 0;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
        auto* dialog = qobject_cast<CMultipleLoggerCorrectionFactorsDlg*>(&shown);
        CMeasurementCorrectionGrid* grid = dialog != nullptr ? dialog->GetThermocoupleGrid() : nullptr;
        if (grid == nullptr || grid->GetLoggerRows().empty())
            return static_cast<int>(QDialog::Rejected);
        const CMeasurementCorrectionGrid::SLoggerRows& rows = grid->GetLoggerRows().front();
        for (ROWCOL row = 1; row < rows.calibration; ++row)
            blocks += std::string(grid->GetValueRowCol(row, 1)) + "\n";
        file = grid->GetValueRowCol(rows.file, 2);
        const CGXStyle style = grid->LookupStyleRowCol(rows.file, 2);
        tooltip = style.GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT);
        wraps = style.GetWrapText() != FALSE;
        fileHeight = grid->GetRowHeight(rows.file);
        plainHeight = grid->GetRowHeight(rows.calibration);
        return static_cast<int>(QDialog::Rejected);
    });
    doc.OnCmdMsg(ID_SHOW_CORRECTIONS, nullptr);
    EXPECT_NE(blocks.find("probes of type N"), std::string::npos) << blocks;
    EXPECT_EQ(blocks.find("of type K"), std::string::npos) << blocks;
    EXPECT_EQ(file, "Furnace 4 spools.tcf, N");
    EXPECT_EQ(tooltip, correctionPath);
    EXPECT_TRUE(wraps);
    EXPECT_GE(fileHeight, plainHeight);
}

// The survey's settings as its settings sheet leaves them: set point 2
// deleted and set point 3's tolerance widened. The printed trail tells the
// deletion with its window and set point 3's new number, then the tolerance
// from what to what; the same settings again tell nothing.
TEST_F(SurveyReport, SettingsEditedPrintTheDeletionItsRenumberingAndTheChange)
{
    ASSERT_TRUE(english.Loaded());
    CVekfile* run = OpenTrace();
    Survey(false);
    auto* parameters =
        dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->GetSetPointCount(), 3);
    const CAuditTrail* trail = run->GetAuditTrail();
    const int before = trail != nullptr ? trail->GetCount() : 0;

    CFurnaceSurveyAnalysisParameters edited(*parameters);
    edited.RemoveSetPoint(1);
    edited.GetSetPoint(1)->SetUpperTolerance(CDegreesC(8.0, kUnitCelsius));
    EXPECT_EQ(RecordSurveySettingsEdited(*run, *parameters, edited, {0, 2}, &units), before + 1);
    trail = run->GetAuditTrail();
    ASSERT_NE(trail, nullptr);
    ASSERT_EQ(trail->GetCount(), before + 2);
    EXPECT_EQ(trail->GetEntry(before)->GetEventCode(), CAuditTrailEntry::eventSurveySetPointDeleted);
    EXPECT_EQ(trail->GetEntry(before + 1)->GetEventCode(), CAuditTrailEntry::eventSurveyRedone);
    options.GetPrintOptions().ItemsToInclude |= 0x40;
    PrintToPdf("deleted");
    EXPECT_NE(flow.find("Set point 2 (600.0\xC2\xB0""C, window " + Time(5670000)), std::string::npos) << flow;
    EXPECT_NE(flow.find("deleted; the set points after it renumbered: 3 (800.0 \xC2\xB0""C) is now 2."), std::string::npos)
        << flow;
    EXPECT_NE(flow.find("Furnace survey worked out again: set points 400.0 \xC2\xB0""C -6.0 \xC2\xB0""C/+6.0 \xC2\xB0""C, "
                        "800.0 \xC2\xB0""C -6.0 \xC2\xB0""C/+6.0 \xC2\xB0""C, now"),
              std::string::npos)
        << flow;
    EXPECT_NE(flow.find("/+8.0 \xC2\xB0""C."), std::string::npos) << flow;

    EXPECT_EQ(RecordSurveySettingsEdited(*run, edited, edited, {0, 1}, &units), -1) << "nothing changed";
    EXPECT_EQ(run->GetAuditTrail()->GetCount(), before + 2);

    // The last set point deleted leaves none to renumber, and says so.
    CFurnaceSurveyAnalysisParameters first(edited);
    first.RemoveSetPoint(1);
    EXPECT_EQ(RecordSurveySettingsEdited(*run, edited, first, {0}, &units), before + 2);
    PrintToPdf("last deleted");
    EXPECT_NE(flow.find("Set point 2 (800.0\xC2\xB0""C, window " + Time(edited.GetSetPoint(1)->GetStartTime().GetMilliseconds())),
              std::string::npos)
        << flow;
    EXPECT_NE(flow.find("renumbered: none."), std::string::npos) << flow;
}

// In seconds counted as the program starts ("ss.ss", the picture of a
// clock form): every time the report gives is named by its unit, never by
// the picture; a clock form keeps its picture.
TEST_F(SurveyReport, TheReportNamesItsTimeUnitNotThePictureOfACount)
{
    ASSERT_TRUE(english.Loaded());
    OpenTrace();
    const struct
    {
        int format;
        const char* unit;
    } cases[] = {{1, "(s)"}, {2, "(mm:ss.ss)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        units.SetTimeUnit(c.format);
        Survey(false);
        const std::string text = PrintToPdf("units " + std::to_string(c.format));
        EXPECT_NE(text.find(c.unit), std::string::npos) << text;
        EXPECT_EQ(text.find("(ss.ss)"), std::string::npos) << text;
        EXPECT_EQ(text.find(" ss.ss"), std::string::npos) << text;
    }
}

} // namespace survey_report_test
