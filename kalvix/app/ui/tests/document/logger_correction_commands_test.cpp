// The logger correction commands: the offset wizard's result kept with the
// options' logger record, and the correction files attached to the current
// run.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/tuvel_message_box.h"
#include "kalvix/foundation/ui/colored_button.h"

#include <QCheckBox>
#include <map>
#include <unistd.h>

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/ui/apply_correction_factors_dlg.h"
#include "kalvix/logger/ui/correction_factor_grids.h"
#include "kalvix/logger/ui/select_logger_correction_factor_dlg.h"
#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"
#include "kalvix/comms/ui/offset/offset_wizard_probe_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/logger/ui/multiple_logger_correction_factors_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"
#include "grid/grid.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "platform/ui/command.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "kalvix/workflows/ui/calibration_offsets_page.h"
#include "kalvix/workflows/ui/calibration_save_page.h"
#include "kalvix/workflows/ui/calibration_wizard_pages.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace logger_correction_commands_test {

using namespace app_ui_fixture;

namespace {

// Probes 1 to count reading reading at reference 100 and reading + 100 at 200.
CMeasurementCorrection* LoggerCorrection(const char* logger, int count, double reading)
{
    // The object is allocated with new and handed over as a raw pointer, so whoever calls this
    // owns it. The tests either wrap it in a unique_ptr or pass it on to a request or a run.
    auto* correction = new CMeasurementCorrection;
    // Marks the table as a logger correction. Tests that need a probe calibration file set this
    // back to 0 on the returned object before they call SaveMeasurementCorrection.
    correction->m_nLoggerCorrection = 1;
    for (int p = 1; p <= count; ++p) {
        // One group per probe, so the number of groups equals count. The wizard test relies on
        // this when it expects 4 groups for a correction built with count 4.
        CMeasurementCorrectionProbes group;
        group.AddProbe(static_cast<unsigned>(p));
        group.m_strLoggerName = logger;
        group.m_strLoggerText = "TC0007";
        group.m_strProbeType = "K";
        // The tests look for this same value, 46000.0, as the run's correction date once a logger
        // correction is attached.
        group.m_expiryDate = COleDateTime(46000.0);
        // Both set points are off by the same amount, which makes the expected correction easy to
        // work out. With reading 98 the probe shows 98 at 100 and 198 at 200, so 2 degrees are
        // added anywhere between them; with 97 it is 3 degrees, with 99 it is 1.
        group.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, reading, reading));
        group.AddSetPoint(CMeasurementCorrectionSetPoint(200.0, reading + 100.0, reading + 100.0));
        correction->AddCorrectionProbes(&group);
    }
    // Runs after the loop, when all groups and set points are in, so the coefficients are worked
    // out from the full table.
    correction->CalculateCoefficients();
    return correction;
}

}  // namespace

// Drives the correction commands through the document, with scoped runners standing in for the
// dialogs: a runner fills in the request as a user's choice would and returns IDOK or IDCANCEL.
// The tests then check the run, its results, the options' logger records or the files on disk.
class LoggerCorrectionCommands : public DocumentFixture
{
protected:
    // A run of two probes reading 99 degrees, opened as the current entry.
    CVekfile* OpenRunAt99()
    {
        // The run is released from its unique_ptr because the document takes the raw pointer in
        // the next step; the tests use the returned pointer just to look at the run and do not
        // delete it.
        CVekfile* run = MakeSampleRun(2, 5, [](int, int) { return 99.0; }, false).release();
        doc.AppendEntry("", run);
        // Index 0 is the new run only while the document has no other entry, so call this helper
        // before adding runs. A test that adds several runs has to select the last index instead.
        doc.SetCurrentEntry(0);
        return run;
    }
    // The oven family's analyses; a logger correction file of two probes
    // reading 98 and a probe calibration file reading 97 where the
    // reference reads 100, picked whenever a command asks for one.
    void PrepareCorrectionFiles(CCustomizeableFeatures& features)
    {
        // The document is given the address of features, which is a local of the calling test. The
        // caller therefore has to set the document's features back to nullptr before that local
        // goes out of scope.
        features.BuildDefaults();
        doc.SetCustomizeableFeatures(&features);
        doc.SetProductFamily(kProductOven);
        // Built after the features and the product family are set, and before a test asks for the
        // default analyses of a run.
        doc.BuildAnalysisCatalogue();
        loggerPath = folder.Path("logger.lcf");
        probePath = folder.Path("offsets.tcf");
        std::unique_ptr<CMeasurementCorrection> logger(LoggerCorrection("12345", 2, 98.0));
        // A failed ASSERT leaves just this helper, not the test that called it. That is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(SaveLoggerCorrectionFactors(logger.get(), CString(loggerPath.c_str())), 1);
        std::unique_ptr<CMeasurementCorrection> probes(LoggerCorrection("", 2, 97.0));
        // LoggerCorrection marks its result as a logger correction; the flag has to be cleared
        // before saving so that the file is a probe calibration.
        probes->m_nLoggerCorrection = 0;
        ASSERT_EQ(SaveMeasurementCorrection(probes.get(), CString(probePath.c_str())), 1);
        // The runner is kept in a member, not a local, so it goes on answering after this helper
        // has returned. It reads loggerPath at the moment a command asks, through the captured
        // this.
        chooseLogger.emplace([this](SSelectLoggerCorrectionRequest& request) {
            request.path = CString(loggerPath.c_str());
            return IDOK;
        });
        chooseProbes.emplace([this](SSelectCalibrationFileRequest& request) {
            request.path = CString(probePath.c_str());
            return IDOK;
        });
    }
    // The maximum of the first probe that the maximum/minimum analysis
    // reports.
    static double ShownMaximum(const CVekfile& run)
    {
        // Stays 0.0 when no results set starts with an analysis of type 2 that has results. The
        // tests compare with values near 100, so missing results make them fail instead of passing
        // unnoticed.
        double shown = 0.0;
        for (int i = 0; i < run.GetResultsSetCount(); ++i) {
            const CResultsSet* set = run.GetResultsSet(i);
            // Looks at the first analysis of a set and at no later one. Should more than one set
            // qualify, the last one's value is returned.
            const CAnalysis* analysis = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
            CAnalysisResults* results = analysis != nullptr && analysis->GetType() == 2 ? analysis->GetResults() : nullptr;
            if (const CResult* result = results != nullptr ? results->GetResult(0) : nullptr)
                result->GetValue(0x1, shown);
        }
        return shown;
    }
    // The paths are filled by PrepareCorrectionFiles and are also what the undo test compares with
    // the file path of a restored correction.
    std::string loggerPath, probePath;
    std::optional<CScopedCommandRunner<SSelectLoggerCorrectionRequest>> chooseLogger;
    std::optional<CScopedCommandRunner<SSelectCalibrationFileRequest>> chooseProbes;

    // The calibration file the user picks when asked for one.
    static CScopedCommandRunner<SSelectCalibrationFileRequest> PickCalibrationFile(const std::string& path)
    {
        // The path is captured by value, so the runner stays usable after the caller's string is
        // gone. The caller has to keep the returned object in a variable, because the runner
        // answers for as long as that object lives.
        return CScopedCommandRunner<SSelectCalibrationFileRequest>([path](SSelectCalibrationFileRequest& request) {
            request.path = CString(path.c_str());
            return IDOK;
        });
    }
};

// A correction made by the wizard is stored with the logger it names: dropped on Cancel, put into
// the existing record when the number matches, and given a new record when the logger is unknown.
TEST_F(LoggerCorrectionCommands, TheWizardsCorrectionGoesToTheLoggersRecord)
{
    CLoggerInformation known;
    known.SetLoggerName("12345");
    options.GetLoggerInformation().Add(known);
    // Captured by reference, so the same runner can answer Cancel for the first command and OK for
    // the second.
    int answer = IDOK;
    CScopedCommandRunner<SLoggerOffsetWizardRequest> wizard([&answer](SLoggerOffsetWizardRequest& request) {
        EXPECT_EQ(request.correction, nullptr);
        // The result is filled in even when the answer is Cancel, so the test shows that the
        // command goes by the answer and not by the presence of a result.
        request.result = LoggerCorrection("0012345", 4, 98.0);
        return answer;
    });
    answer = IDCANCEL;
    Run(ID_LOGGER_OFFSET_WIZARD);
    EXPECT_EQ(options.GetLoggerInformation().GetAt(0)->GetCorrection(), nullptr) << "cancel keeps nothing";
    answer = IDOK;
    Run(ID_LOGGER_OFFSET_WIZARD);
    // The record was added as "12345" and the wizard answers "0012345". The count stays at 1
    // because leading zeros do not make it another logger; the record then takes over the name as
    // the wizard wrote it.
    ASSERT_EQ(options.GetLoggerInformation().GetCount(), 1) << "the record of that logger, by its number";
    const CLoggerInformation* entry = options.GetLoggerInformation().GetAt(0);
    EXPECT_EQ(entry->GetLoggerName(), "0012345");
    EXPECT_EQ(entry->GetLoggerText(), "TC0007");
    EXPECT_EQ(entry->GetProbeType(), "K");
    EXPECT_EQ(entry->GetExpiryDate(), 46000.0);
    ASSERT_NE(entry->GetCorrection(), nullptr);
    EXPECT_EQ(entry->GetCorrection()->GetCorrectionProbesCount(), 4);

    // Registered while the first runner is still in scope, and this later one has to answer. Had
    // the first replied again, its logger would have matched the known record and the count would
    // have stayed at 1.
    CScopedCommandRunner<SLoggerOffsetWizardRequest> another([](SLoggerOffsetWizardRequest& request) {
        request.result = LoggerCorrection("777", 2, 99.0);
        return IDOK;
    });
    Run(ID_LOGGER_OFFSET_WIZARD);
    EXPECT_EQ(options.GetLoggerInformation().GetCount(), 2) << "a new logger gets a record";
}

// The calibration offset wizard for a new file, and for an opened one,
// which it is given loaded together with its path.
TEST_F(LoggerCorrectionCommands, TheCalibrationWizardGetsANewOrTheOpenedCorrection)
{
    const std::string path = folder.Path("spools.tcf");
    {
        // One group holding probe 1 is enough here: the runner below recognises the loaded file by
        // its single group and by its path.
        CMeasurementCorrection stored;
        CMeasurementCorrectionProbes set;
        set.AddProbe(1);
        set.m_strProbeIdentifier = "S7";
        stored.AddCorrectionProbes(&set);
        ASSERT_EQ(SaveMeasurementCorrection(&stored, CString(path.c_str())), 1);
    }
    // Collects the path of each wizard request in order, so its size also tells how often the
    // wizard was started.
    std::vector<std::string> given;
    CScopedCommandRunner<SCalibrationOffsetWizardRequest> wizard([&given](SCalibrationOffsetWizardRequest& request) {
        given.push_back(request.path.GetString());
        if (request.correction != nullptr) {
            EXPECT_EQ(request.correction->GetCorrectionProbesCount(), 1);
            EXPECT_EQ(std::string(request.correction->GetFilePath().GetString()), request.path.GetString());
        }
        return IDOK;
    });
    Run(ID_CALIBRATION_OFFSET_WIZARD);
    EXPECT_EQ(given, std::vector<std::string>{""});
    bool cancel = true;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            // Returning false stands for a file dialog closed without a choice. The command must
            // then stop before it asks for the wizard, which leaves given at one element.
            if (cancel)
                return false;
            paths.push_back(CString(path.c_str()));
            return true;
        });
    Run(ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE);
    EXPECT_EQ(given.size(), 1u) << "no file chosen: no wizard";
    cancel = false;
    Run(ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE);
    EXPECT_EQ(given, (std::vector<std::string>{"", path}));
}

// A logger correction of readings 98 at 100: the traces rise by 2 degrees.
TEST_F(LoggerCorrectionCommands, AnAttachedLoggerCorrectionCorrectsTheRun)
{
    const std::string path = folder.Path("logger.lcf");
    std::unique_ptr<CMeasurementCorrection> correction(LoggerCorrection("12345", 2, 98.0));
    ASSERT_EQ(SaveLoggerCorrectionFactors(correction.get(), CString(path.c_str())), 1);
    CVekfile* run = MakeSampleRun(2, 5, [](int, int) { return 98.0; }, false).release();
    doc.AppendEntry("", run);
    doc.SetCurrentEntry(0);
    // Starts as null so that the later comparison with run fails if the command never asks for a
    // file. The request has to carry the run the correction is meant for.
    const CVekfile* offered = nullptr;
    CScopedCommandRunner<SSelectLoggerCorrectionRequest> choose([&](SSelectLoggerCorrectionRequest& request) {
        offered = request.run;
        request.path = CString(path.c_str());
        return IDOK;
    });
    // The command loads the correction from the file saved above, so saving and loading are
    // exercised along with the correction itself: a recorded 98 has to become 98 + 2 = 100 on both
    // probes.
    Run(ID_ATTACH_LOGGER_CORRECTION);
    EXPECT_EQ(offered, run);
    for (int probe = 0; probe < 2; ++probe)
        EXPECT_NEAR(*run->GetProbeResult(probe)->GetMeasurements()->GetValuePointer(2), 100.0, 1e-9) << probe;
}

// Attaching or removing either correction calculates the run's results
// again: its maximum follows the corrected readings at once, the run is
// marked changed, and the logger correction's date goes with it.
TEST_F(LoggerCorrectionCommands, AttachingOrRemovingACorrectionRecalculatesTheRun)
{
    CCustomizeableFeatures features{kProductOven};
    ASSERT_NO_FATAL_FAILURE(PrepareCorrectionFiles(features));
    const auto maximum = ShownMaximum;
    // The two readings mirror the two files of PrepareCorrectionFiles. The logger file adds 2 to
    // 98 and the probe file adds 3 to 97, so both cases end at 100.
    const struct
    {
        UINT attach, remove;
        double reading;   // the run reads this where the file reads 100
    } cases[] = {
        {ID_ATTACH_LOGGER_CORRECTION, ID_REMOVE_LOGGER_CORRECTION, 98.0},
        {ID_ATTACH_PROBE_CALIBRATION, ID_REMOVE_PROBE_CALIBRATION, 97.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attach);
        const double reading = c.reading;
        CVekfile* run = AddRunEntry(MakeSampleRun(2, 5, [reading](int, int) { return reading; }, false),
                                    "corrected" + std::to_string(c.attach) + ".vek");
        ASSERT_EQ(doc.AddDefaultAnalyses(run), 1);
        // Calculates the results once without a correction, so that the maximum starts at the
        // recorded reading. Without this baseline the later 100 would not prove that attaching
        // caused a recalculation.
        doc.RecalculateVekfile(run, {.calculateResults = true});
        ASSERT_NEAR(maximum(*run), reading, 1e-9);
        // Leaves the entry marked as unchanged, so that the IsEntryModified check after the attach
        // reflects the command and not the setup.
        doc.UpdateEntryTitle(FALSE, doc.GetCurrentIndex());
        // The menu offers the removal only while there is something to remove.
        const auto removable = [this, &c] {
            // Passing a CCmdUI asks for the state of the menu item; the command itself is not
            // carried out. OnCmdMsg still has to return true, which shows that the document
            // handles the command.
            CCmdUI ui(c.remove);
            EXPECT_TRUE(doc.OnCmdMsg(c.remove, &ui));
            return ui.m_enabled;
        };
        EXPECT_FALSE(removable());
        Run(c.attach);
        EXPECT_TRUE(removable());
        EXPECT_NEAR(maximum(*run), 100.0, 1e-9) << "the results follow the corrected readings";
        EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
        // The correction date belongs to the logger correction, so it is checked for that case
        // alone. Removing the correction has to set it back to 0.
        if (c.attach == ID_ATTACH_LOGGER_CORRECTION) {
            EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), 46000.0);
        }
        Run(c.remove);
        EXPECT_FALSE(removable());
        // The maximum has to drop from 100 to exactly the recorded reading, 98 or 97, so attaching
        // must not lose the readings as they were recorded.
        EXPECT_NEAR(maximum(*run), reading, 1e-9) << "and the recorded ones again";
        if (c.attach == ID_ATTACH_LOGGER_CORRECTION) {
            EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), 0.0);
        }
    }
    // Closing changed runs may ask whether to save them; the handler answers No so that the test
    // neither waits for a user nor writes the runs.
    kalvix::ui::CScopedMessageBoxHandler keep([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    doc.CloseAllEntries();
    // The features object is a local of this test while the document belongs to the fixture and
    // outlives it, so the pointer is cleared here. The entries are closed first, while the
    // features are still there.
    doc.SetCustomizeableFeatures(nullptr);
}

// Edit > Undo takes back an attach and a removal of either correction: the
// corrections, the results and the logger correction's date come back one
// step at a time, each step with the audit entry of the change it makes.
TEST_F(LoggerCorrectionCommands, AttachingOrRemovingACorrectionIsUndone)
{
    CCustomizeableFeatures features{kProductOven};
    ASSERT_NO_FATAL_FAILURE(PrepareCorrectionFiles(features));
    const auto maximum = ShownMaximum;
    // Asks for a menu item's state without running it, and records a failure if the document does
    // not handle the command at all.
    const auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui));
        return ui.m_enabled;
    };
    // The audit entries' codes from the index on.
    const auto auditCodes = [](const CVekfile& run, int from) {
        // A run without an audit trail yields an empty list. The start index lets a test look just
        // at the entries that one command has added.
        std::vector<int> codes;
        const CAuditTrail* trail = run.GetAuditTrail();
        for (int i = from; trail != nullptr && i < trail->GetCount(); ++i)
            codes.push_back(trail->GetEntry(i)->GetEventCode());
        return codes;
    };
    // Counts a missing trail as 0, which is also the right start index for auditCodes if the trail
    // is first created by the command under test.
    const auto auditCount = [](const CVekfile& run) {
        return run.GetAuditTrail() != nullptr ? run.GetAuditTrail()->GetCount() : 0;
    };
    const auto contains = [](const std::vector<int>& codes, int code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // Undo writes the entry of the change it makes, not of the command it reverses. Undoing the
    // attach of a logger correction must add code 18 and not 19; undoing its removal must add 19
    // and not 18.
    const struct
    {
        UINT attach, remove;
        double reading;        // the run reads this where the file reads 100
        bool logger;
        int setCode, removedCode;   // the audit entries of putting it in place and of taking it off
        double date;           // the run's correction date with it
    } cases[] = {
        {ID_ATTACH_LOGGER_CORRECTION, ID_REMOVE_LOGGER_CORRECTION, 98.0, true, 19, 18, 46000.0},
        {ID_ATTACH_PROBE_CALIBRATION, ID_REMOVE_PROBE_CALIBRATION, 97.0, false, 1, 3, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attach);
        const double reading = c.reading;
        CVekfile* run = AddRunEntry(MakeSampleRun(2, 5, [reading](int, int) { return reading; }, false),
                                    "undone" + std::to_string(c.attach) + ".vek");
        ASSERT_EQ(doc.AddDefaultAnalyses(run), 1);
        doc.RecalculateVekfile(run, {.calculateResults = true});
        // Fetches the pointer from the run on each call, since attach, remove and undo put other
        // objects, or none, in its place.
        const auto held = [&c, run] {
            return c.logger ? run->GetLoggerMeasurementOffsets() : run->GetProbeCalibrationOffsets();
        };
        // Adding the default analyses and calculating them leaves nothing to undo, so the steps
        // counted below come from the attach and remove commands alone.
        EXPECT_FALSE(enabled(ID_EDIT_UNDO));

        Run(c.attach);
        ASSERT_NE(held(), nullptr);
        ASSERT_NEAR(maximum(*run), 100.0, 1e-9);
        // The attach has marked the entry as changed. Clearing the mark here lets the check after
        // the undo show that the undo marks the entry by itself.
        doc.GetEntry(doc.GetCurrentIndex())->SetModified(false);
        ASSERT_TRUE(enabled(ID_EDIT_UNDO));
        // Taken right before the undo, so that the attach's own entry lies below this index and is
        // not mistaken for one written by the undo.
        int entries = auditCount(*run);
        Run(ID_EDIT_UNDO);
        EXPECT_EQ(held(), nullptr) << "the attach taken back";
        EXPECT_NEAR(maximum(*run), reading, 1e-9) << "the results of the recorded readings";
        EXPECT_TRUE(contains(auditCodes(*run, entries), c.removedCode)) << ::testing::PrintToString(auditCodes(*run, entries));
        EXPECT_FALSE(contains(auditCodes(*run, entries), c.setCode));
        EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), 0.0);
        EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
        EXPECT_FALSE(enabled(c.remove));
        EXPECT_FALSE(enabled(ID_EDIT_UNDO));

        // Attached and removed: the first undo puts it back, the second
        // takes the attach back.
        Run(c.attach);
        // Two steps are now on the undo stack. For the logger case the maximum goes 98, 100, 98
        // while attaching and removing, then back to 100 with the first undo and to 98 with the
        // second.
        Run(c.remove);
        ASSERT_EQ(held(), nullptr);
        ASSERT_NEAR(maximum(*run), reading, 1e-9);
        // The trail has grown since the earlier count, so the start index is read again; otherwise
        // the entries of the attach and the removal above would be searched too.
        entries = auditCount(*run);
        Run(ID_EDIT_UNDO);
        ASSERT_NE(held(), nullptr) << "the removal taken back";
        // The restored correction must still name its file, not just hold the right numbers.
        EXPECT_EQ(std::string(held()->GetFilePath().GetString()), c.logger ? loggerPath : probePath);
        EXPECT_NEAR(maximum(*run), 100.0, 1e-9) << "the results of the corrected readings";
        EXPECT_TRUE(contains(auditCodes(*run, entries), c.setCode)) << ::testing::PrintToString(auditCodes(*run, entries));
        EXPECT_FALSE(contains(auditCodes(*run, entries), c.removedCode));
        // The date comes back with a logger correction, 46000.0, and stays 0 for a probe
        // calibration, which does not set it.
        EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), c.date);
        EXPECT_TRUE(enabled(c.remove));
        // The second undo reverses the attach that came before the removal, so the run ends
        // without a correction, as it started.
        Run(ID_EDIT_UNDO);
        EXPECT_EQ(held(), nullptr);
        EXPECT_NEAR(maximum(*run), reading, 1e-9);
        EXPECT_FALSE(enabled(ID_EDIT_UNDO)) << "every change taken back";
    }
    kalvix::ui::CScopedMessageBoxHandler keep([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
}

// A run of two loggers offers to remove a correction that only its second
// logger carries: the removal works over the set, and so does its menu item.
TEST_F(LoggerCorrectionCommands, ACorrectionOfTheSecondLoggerCanBeRemoved)
{
    const struct
    {
        UINT remove;
        bool logger;   // the logger's correction, else the probe calibration
    } cases[] = {{ID_REMOVE_PROBE_CALIBRATION, false}, {ID_REMOVE_LOGGER_CORRECTION, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        std::unique_ptr<CVekfile> owned = MakeSampleRun(2, 5, [](int, int) { return 98.0; }, false);
        // The second logger's probes are renumbered to 3 and 4 below, so that they do not clash
        // with probes 1 and 2 of the first logger once the set is merged.
        auto member = MakeSampleRun(2, 5, [](int, int) { return 97.0; }, false);
        for (int p = 0; p < 2; ++p)
            member->GetProbeResult(p)->SetProbeNumber(3 + p);
        member->m_bMultiLogger = 1;
        // Kept because the unique_ptr gives up the run in the next step. The test needs this
        // pointer to put a correction on the second logger alone.
        CVekfile* second = member.get();
        ASSERT_GE(owned->AddOverlay(member.release()), 0);
        ASSERT_EQ(owned->MergeMultiLoggerSet(0), 2);
        CVekfile* run = AddRunEntry(std::move(owned), "two loggers " + std::to_string(c.remove) + ".vek");
        ASSERT_TRUE(run->IsMultiLoggerRun());
        const auto removable = [this, &c] {
            CCmdUI ui(c.remove);
            EXPECT_TRUE(doc.OnCmdMsg(c.remove, &ui));
            return ui.m_enabled;
        };
        // Checked before a correction is set, so that the later true can come from nothing but the
        // second logger's correction.
        EXPECT_FALSE(removable()) << "no logger of the set is corrected";
        // The correction is set directly on the member run, without a command. The first logger
        // stays uncorrected, so a menu check that looked at the leading run alone would leave the
        // item disabled.
        if (c.logger)
            second->SetLoggerMeasurementCorrection(LoggerCorrection("2", 2, 98.0), false);
        else
            second->SetMeasurementCorrection(LoggerCorrection("", 2, 98.0), false);
        // The correction was put on the second run after the merge, so the menu state has to be
        // worked out from the set's present members when it is asked for.
        EXPECT_TRUE(removable());
    }
    kalvix::ui::CScopedMessageBoxHandler keep([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    doc.CloseAllEntries();
}

// An imported run that names its logger takes the logger's stored
// calibration date and certificate text; in a food installation the stored
// offsets also become its logger correction and correct its readings. A
// name in the logger label's wording ("Logger #12345") is only a caption:
// nothing is looked up for it.
TEST_F(LoggerCorrectionCommands, AnImportedRunTakesItsLoggersStoredInformation)
{
    CLoggerInformation record;
    record.SetLoggerName("12345");
    record.SetLoggerText("Certificate 77");
    record.SetExpiryDate(46100.0);
    // The record takes the correction over through the unique_ptr. It adds 2 degrees, which turns
    // the imported 98 into 100 where it is applied.
    record.SetCorrection(std::unique_ptr<CMeasurementCorrection>(LoggerCorrection("12345", 2, 98.0)));
    options.GetLoggerInformation().Add(record);
    const struct
    {
        int family;
        bool corrected;
    } cases[] = {{kProductOven, false}, {kProductFood, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        // One name that is on record, one that is not, and one in the label's wording. With two
        // product families that makes six imports, and just the food family with "12345" has its
        // readings corrected.
        for (const char* logger : {"12345", "99999", "Logger #12345"}) {
            SCOPED_TRACE(logger);
            CScopedCommandRunner<SDataImportRequest> import([logger](SDataImportRequest& request) {
                // The import is replaced by a run made here, released into the request for the
                // command to take over.
                request.run = MakeSampleRun(2, 5, [](int, int) { return 98.0; }, false).release();
                request.run->SetFilename("imported");
                request.run->SetLoggerName(logger);
                return IDOK;
            });
            // With a null second argument the command is carried out. The tests that pass a CCmdUI
            // to the same method ask for the menu state instead.
            doc.OnCmdMsg(ID_IMPORT_DATA_FILE, nullptr);
            CVekfile* run = doc.GetVekfile();
            ASSERT_NE(run, nullptr);
            // Date and text depend on the name alone, whichever the family; the correction needs
            // both the known name and the food family. For the oven family "12345" therefore gets
            // 46100.0 and the certificate text but keeps its 98.
            const bool known = std::string(logger) == "12345";
            EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), known ? 46100.0 : 0.0);
            EXPECT_EQ(run->GetCorrectionText(), CString(known ? "Certificate 77" : ""));
            const bool corrected = known && c.corrected;
            EXPECT_EQ(run->GetLoggerMeasurementOffsets() != nullptr, corrected);
            EXPECT_NEAR(run->GetProbeResult(0)->GetValue(2), corrected ? 100.0 : 98.0, 1e-9);
            EXPECT_NE(run->GetLoggerMeasurementOffsets(), options.GetLoggerInformation().GetAt(0)->GetCorrection())
                << "the run holds a copy";
        }
    }
    kalvix::ui::CScopedMessageBoxHandler keep([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    doc.CloseAllEntries();
}

// A two-board logger with calibration certificates takes a file per board:
// the second board's probes follow the first board's, a board without a
// file only moves the numbering on, and a cancelled choice changes nothing.
TEST_F(LoggerCorrectionCommands, ATwoBoardLoggerTakesAFilePerBoard)
{
    // Six probes, to match two boards of three probes each, as the certificates below describe
    // them.
    CVekfile* run = AddRun(6, 10);
    run->SetLoggerType(19);
    // The serial numbers come back as the logger names "501" and "502" in the request, and each
    // board's probe count as 3, so the command builds its question from these certificates.
    for (const int serial : {501, 502}) {
        auto* certificate = new CCalCertInfo;
        certificate->m_nSerialNumber = serial;
        CCalibrationRunBoardSettings board;
        board.m_nProbeCount = 3;
        certificate->m_boards.push_back(board);
        // The certificate is handed over as a raw pointer and is not deleted here.
        run->AddCalCertInfo(certificate);
    }
    const std::string first = folder.Path("board1.lcf");
    const std::string second = folder.Path("board2.lcf");
    {
        // Both files number their probes from 1 to 3. When they are combined, the second file's
        // probes have to move up by the first board's 3, to 4 to 6.
        std::unique_ptr<CMeasurementCorrection> one(LoggerCorrection("501", 3, 98.0));
        ASSERT_EQ(SaveLoggerCorrectionFactors(one.get(), CString(first.c_str())), 1);
        std::unique_ptr<CMeasurementCorrection> two(LoggerCorrection("502", 3, 97.0));
        ASSERT_EQ(SaveLoggerCorrectionFactors(two.get(), CString(second.c_str())), 1);
    }
    std::vector<CString> names;
    std::vector<int> counts;
    std::vector<CString> files;
    int answer = IDCANCEL;
    // The answer and the files are captured by reference and changed between the commands, so this
    // one runner serves Cancel, both files, one file and none.
    CScopedCommandRunner<SApplyCorrectionFactorsRequest> boards([&](SApplyCorrectionFactorsRequest& request) {
        EXPECT_EQ(request.mode, 2);
        names = request.loggerNames;
        counts = request.probeCounts;
        request.loggerCorrectionFiles = files;
        return answer;
    });
    // The files are filled in although the answer is still Cancel, to show that a cancelled choice
    // is ignored even when it names files.
    files = {CString(first.c_str()), CString(second.c_str())};
    Run(ID_ATTACH_LOGGER_CORRECTION);
    EXPECT_EQ(names, (std::vector<CString>{"501", "502"}));
    EXPECT_EQ(counts, (std::vector<int>{3, 3}));
    EXPECT_EQ(run->GetLoggerMeasurementOffsets(), nullptr) << "cancelled";

    answer = IDOK;
    Run(ID_ATTACH_LOGGER_CORRECTION);
    const CMeasurementCorrection* combined = run->GetLoggerMeasurementOffsets();
    ASSERT_NE(combined, nullptr);
    int at = -1;
    for (unsigned probe = 1; probe <= 6; ++probe)
        EXPECT_TRUE(combined->FindCorrectionProbesForProbe(probe, at)) << probe;
    // Two boards of three probes give numbers 1 to 6; a probe 7 would mean that the second file
    // was shifted too far.
    EXPECT_FALSE(combined->FindCorrectionProbesForProbe(7, at));
    EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), 46000.0);
    EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));

    // The first board without a file: the second board's file still
    // corrects probes 4 to 6 only.
    files = {CString(), CString(second.c_str())};
    Run(ID_ATTACH_LOGGER_CORRECTION);
    // Read again because the command puts a new correction in place, and the pointer from before
    // may no longer be valid.
    combined = run->GetLoggerMeasurementOffsets();
    ASSERT_NE(combined, nullptr);
    // Probe 1 has no correction now although it had one a moment ago: the new choice replaces the
    // old correction as a whole and is not merged into it. Numbering still starts at 4 for the
    // second board, since the first board's 3 probes are counted even without a file.
    EXPECT_FALSE(combined->FindCorrectionProbesForProbe(1, at));
    EXPECT_TRUE(combined->FindCorrectionProbesForProbe(4, at));
    EXPECT_TRUE(combined->FindCorrectionProbesForProbe(6, at));
    // No file at all: the run is left without a logger correction.
    files = {CString(), CString()};
    Run(ID_ATTACH_LOGGER_CORRECTION);
    // Choosing no file for either board also clears the correction that the previous step had
    // attached, together with its date.
    EXPECT_EQ(run->GetLoggerMeasurementOffsets(), nullptr);
    EXPECT_EQ(static_cast<double>(run->GetCorrectionDate()), 0.0);
    kalvix::ui::CScopedMessageBoxHandler keep([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    doc.CloseAllEntries();
}

// A second logger correction replaces the run's only when the user says so.
TEST_F(LoggerCorrectionCommands, ALoggerCorrectionReplacesTheRunsOnlyWhenAsked)
{
    const std::string path = folder.Path("logger.lcf");
    std::unique_ptr<CMeasurementCorrection> correction(LoggerCorrection("12345", 2, 98.0));
    ASSERT_EQ(SaveLoggerCorrectionFactors(correction.get(), CString(path.c_str())), 1);
    CVekfile* run = AddRunEntry(MakeSampleRun(2, 5, [](int, int) { return 98.0; }, false), "replaced.vek");
    CScopedCommandRunner<SSelectLoggerCorrectionRequest> choose([&](SSelectLoggerCorrectionRequest& request) {
        request.path = CString(path.c_str());
        return IDOK;
    });
    // Gives the question a known text, so that the test can tell it from other message boxes.
    CScopedStringTable texts{{{1389, "replace the logger correction?"}}};
    std::vector<std::string> asked;
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        asked.push_back(request.text);
        return answer;
    });
    Run(ID_ATTACH_LOGGER_CORRECTION);
    // Remembered to tell whether the run still holds the same object. After the replacement it is
    // compared as an address and not dereferenced.
    const CMeasurementCorrection* first = run->GetLoggerMeasurementOffsets();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(asked.empty()) << "nothing to replace yet";
    // The same file is chosen again, and the question is still asked: what counts is that the run
    // already has a correction, not whether the file differs.
    Run(ID_ATTACH_LOGGER_CORRECTION);
    EXPECT_EQ(asked, std::vector<std::string>{"replace the logger correction?"});
    EXPECT_EQ(run->GetLoggerMeasurementOffsets(), first) << "No keeps the run's correction";
    answer = IDYES;
    Run(ID_ATTACH_LOGGER_CORRECTION);
    EXPECT_NE(run->GetLoggerMeasurementOffsets(), first);
    // The box handler is still in place while the entries close, so a question whether to save the
    // run is answered with No.
    answer = IDNO;
    doc.CloseAllEntries();
}

// The probe calibration counterpart of the logger test above: the first file is taken without a
// question, the second one needs a Yes.
TEST_F(LoggerCorrectionCommands, ACalibrationFileReplacesTheRunsOnlyWhenAsked)
{
    const std::string path = folder.Path("offsets.tcf");
    std::unique_ptr<CMeasurementCorrection> offsets(LoggerCorrection("", 2, 99.0));
    offsets->m_nLoggerCorrection = 0;
    ASSERT_EQ(SaveMeasurementCorrection(offsets.get(), CString(path.c_str())), 1);
    CVekfile* run = OpenRunAt99();
    const auto choose = PickCalibrationFile(path);
    int questions = 0;
    int answer = IDNO;
    // The comma counts the question first and then returns the current answer, which is captured
    // by reference.
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) { return ++questions, answer; });
    Run(ID_ATTACH_PROBE_CALIBRATION);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(questions, 0) << "nothing to replace yet";
    // The file adds 1 degree, so the recorded 99 reads 100.
    EXPECT_NEAR(*run->GetProbeResult(0)->GetMeasurements()->GetValuePointer(1), 100.0, 1e-9);
    const CMeasurementCorrection* first = run->GetProbeCalibrationOffsets();
    Run(ID_ATTACH_PROBE_CALIBRATION);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), first) << "No keeps the run's file";
}

// A furnace survey whose set points reach beyond the calibration offsets
// asks before the file is taken.
TEST_F(LoggerCorrectionCommands, ACalibrationFileMustCoverTheSurveysSetPoints)
{
    const std::string path = folder.Path("narrow.tcf");
    std::unique_ptr<CMeasurementCorrection> offsets(LoggerCorrection("", 2, 99.0));   // 100 to 200
    offsets->m_nLoggerCorrection = 0;
    ASSERT_EQ(SaveMeasurementCorrection(offsets.get(), CString(path.c_str())), 1);
    CScopedCommandRunner<SSelectCalibrationFileRequest> choose([&](SSelectCalibrationFileRequest& request) {
        request.path = CString(path.c_str());
        return IDOK;
    });
    // The file's offsets reach from 100 to 200 and the survey's lower set point is 120 in all
    // three cases. With 180 as the upper one both are covered and nothing is asked; with 300 the
    // user is asked once and the answer decides.
    struct Case {
        const char* name;
        double highest;
        int answer;
        int questions;
        bool taken;
    };
    for (const Case& c : {Case{"inside the range", 180.0, IDNO, 0, true}, Case{"above it, No", 300.0, IDNO, 1, false},
                          Case{"above it, Yes", 300.0, IDYES, 1, true}}) {
        SCOPED_TRACE(c.name);
        CVekfile* run = MakeSampleRun(2, 5, [](int, int) { return 150.0; }, false).release();
        doc.AppendEntry("", run);
        // The loop adds a run per case without closing the earlier ones, so the new run is the
        // last entry and not entry 0.
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        // Has to come before the survey parameters are added, because they are attached to the
        // run's recipe; the ASSERT below makes sure that there is one.
        doc.SetUpProcessFileDefaults(run);
        run->SetRunType(1);
        ASSERT_NE(run->GetRecipe(), nullptr);
        auto* survey = new CFurnaceSurveyAnalysisParameters;
        for (const double t : {120.0, c.highest}) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
            survey->AddSetPoint(point);
        }
        // The parameters were allocated above and are handed to the recipe here; the test does not
        // delete them.
        run->GetRecipe()->AddAnalysisParameters(survey);
        std::vector<std::string> asked;
        CScopedStringTable texts({{2503, "uncovered"}});
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            asked.push_back(request.text);
            return c.answer;
        });
        Run(ID_ATTACH_PROBE_CALIBRATION);
        // Checked before the text is looked at, because the first case must not ask at all and
        // leaves the list empty.
        EXPECT_EQ(static_cast<int>(asked.size()), c.questions);
        if (!asked.empty()) {
            EXPECT_EQ(asked[0], "uncovered");
        }
        EXPECT_EQ(run->GetProbeCalibrationOffsets() != nullptr, c.taken);
    }
}

// A chosen file that exists but holds no correction is reported to the user and leaves the run
// without a calibration.
TEST_F(LoggerCorrectionCommands, AnUnloadableCalibrationFileIsReported)
{
    // The file is written with plain text, so that choosing it works and loading it is what fails.
    // The writing stream is a temporary, which closes the file before the command opens it.
    const std::string path = folder.Path("broken.tcf");
    { std::ofstream(path) << "not a correction"; }
    CVekfile* run = OpenRunAt99();
    const auto choose = PickCalibrationFile(path);
    std::vector<std::string> shown;
    CScopedStringTable texts({{2480, "unloadable"}});
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    Run(ID_ATTACH_PROBE_CALIBRATION);
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
    // Guards the call of back() on the next line, which is not allowed on an empty vector.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "unloadable");
}

// The use recorded in a correction file: runs counted and time in use.
struct SFileUse {
    // The value -1 stands for a file that could not be loaded, so that it is not confused with a
    // file that loaded and has counted no runs.
    int runs = -1;
    std::int64_t milliseconds = -1;
};

// Loads the file from disk on each call, so the tests see what the commands have stored there and
// not the totals of the copy held by a run.
SFileUse FileUse(const std::string& path)
{
    CMeasurementCorrection file;
    if (LoadMeasurementCorrection(&file, CString(path.c_str()), 0) != 1)
        return {};
    return {file.m_nUseCount, file.m_usageTime.GetMilliseconds()};
}

// Writes a probe calibration for two probes that adds 1 degree, with no use counted yet. Saving
// under the same name again recreates the file, which a later test needs after deleting it.
std::string SaveSpoolFile(ScratchFolder& folder, const char* name)
{
    const std::string path = folder.Path(name);
    std::unique_ptr<CMeasurementCorrection> offsets(LoggerCorrection("", 2, 99.0));
    offsets->m_nLoggerCorrection = 0;
    EXPECT_EQ(SaveMeasurementCorrection(offsets.get(), CString(path.c_str())), 1);
    return path;
}

// The thermocouples' use follows the file attached to the run: the new file
// counts the run, the one it replaces or that is removed gives it back.
TEST_F(LoggerCorrectionCommands, TheRunsUseFollowsItsProbeCalibrationFile)
{
    const std::string first = SaveSpoolFile(folder, "first.tcf");
    const std::string second = SaveSpoolFile(folder, "second.tcf");
    CVekfile* run = OpenRunAt99();
    CMilliseconds start, end;
    ASSERT_TRUE(run->GetProbeResult(0)->GetTimeSpan(start, end, 0, 0));
    // The time in use that the file should gain is the span of the first probe's samples, not a
    // number written into the test.
    const std::int64_t duration = (end - start).GetMilliseconds();
    // With a span of 0 the check of the usage time could not tell a counted run from one that was
    // not counted.
    ASSERT_GT(duration, 0);
    std::string chosen;
    CScopedCommandRunner<SSelectCalibrationFileRequest> choose([&](SSelectCalibrationFileRequest& request) {
        request.path = CString(chosen.c_str());
        return IDOK;
    });
    // Attaching the second file asks whether to replace the first; Yes lets the replacement go
    // ahead.
    kalvix::ui::CScopedMessageBoxHandler yes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });

    chosen = first;
    Run(ID_ATTACH_PROBE_CALIBRATION);
    EXPECT_EQ(FileUse(first).runs, 1);
    EXPECT_EQ(FileUse(first).milliseconds, duration);
    // Traced through the files: the first goes from 1 run to 0 as the second goes from 0 to 1, and
    // the removal then takes the second back to 0. The run is thus counted in one file at most.
    chosen = second;
    Run(ID_ATTACH_PROBE_CALIBRATION);
    EXPECT_EQ(FileUse(first).runs, 0) << "the replaced file gives the run back";
    EXPECT_EQ(FileUse(first).milliseconds, 0);
    EXPECT_EQ(FileUse(second).runs, 1);
    Run(ID_REMOVE_PROBE_CALIBRATION);
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(FileUse(second).runs, 0);
    EXPECT_EQ(FileUse(second).milliseconds, 0);

    // Without usage totals the files are left as they are.
    options.SetStoreThermocoupleTotalInOffsets(0);
    // The first file is back at 0 after the replacement above, so finding 0 again after this
    // attach shows that nothing was counted, while the run does get its calibration.
    chosen = first;
    Run(ID_ATTACH_PROBE_CALIBRATION);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(FileUse(first).runs, 0);
}

// Removing a calibration whose file has gone since says so, once more each
// time unless the box's "do not show again" is ticked.
TEST_F(LoggerCorrectionCommands, AGoneCalibrationFileIsReportedUntilTheUserSaysNoMore)
{
    // The %s has to be filled with the file's name or path, which the test checks by searching the
    // shown text for "gone.tcf".
    CScopedStringTable texts({{703, "The file %s was not found."}});
    const std::string path = SaveSpoolFile(folder, "gone.tcf");
    CVekfile* run = OpenRunAt99();
    const auto choose = PickCalibrationFile(path);
    options.SetShowTCUsageFileNotFoundMessage(1);
    std::vector<CString> shown;
    bool tick = false;
    // Takes the place of the modal loop: it answers the message box as a user would and gives
    // IDCANCEL to other dialogs.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* box = dynamic_cast<CTuvelMessageBox*>(&dialog);
        if (box == nullptr)
            return static_cast<int>(IDCANCEL);
        shown.push_back(box->GetMessageText());
        EXPECT_FALSE(box->GetCheckBox()->isHidden());
        // The box is ticked or cleared before OK is clicked, so that the state is in place when
        // the dialog closes.
        box->GetCheckBox()->setChecked(tick);
        box->GetButton(IDOK)->click();
        return static_cast<int>(IDOK);
    });
    // The first pass leaves the box unticked, so the option stays at 1 and the second pass is told
    // again. The second pass ticks it, which turns the option to 0 for the last removal.
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        tick = ticked;
        Run(ID_ATTACH_PROBE_CALIBRATION);
        ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
        // Deleted after the attach, which still has to load the file. The removal then finds no
        // file to give the run's use back to.
        ASSERT_EQ(::unlink(path.c_str()), 0);
        Run(ID_REMOVE_PROBE_CALIBRATION);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown.back().Find("gone.tcf"), -1);
        EXPECT_EQ(options.GetShowTCUsageFileNotFoundMessage(), ticked ? 0 : 1);
        shown.clear();
        // Puts the file back so that it can be attached again. The list was cleared just before,
        // so each pass counts its own message alone.
        SaveSpoolFile(folder, "gone.tcf");
    }
    // Asked no more.
    Run(ID_ATTACH_PROBE_CALIBRATION);
    ::unlink(path.c_str());
    // The file is gone here too, but the option is now 0, so the removal must stay silent.
    Run(ID_REMOVE_PROBE_CALIBRATION);
    EXPECT_TRUE(shown.empty());
}

// A run of several loggers: the files chosen or cleared in the correction
// dialog take the run's use when it closes with OK, not on Cancel; Edit >
// Undo of the removal counts the run into the file again, of the attach
// takes it off.
TEST_F(LoggerCorrectionCommands, TheCorrectionDialogsOkMovesTheLoggersUse)
{
    const std::string spool = SaveSpoolFile(folder, "spool.tcf");
    CVekfile* run = MakeSampleRun(2, 5, [](int, int) { return 99.0; }, false).release();
    // Both runs carry the flag and the second is added as an overlay of the first, which gives the
    // dialog's list two entries, one per logger.
    run->m_bMultiLogger = 1;
    CVekfile* member = MakeSampleRun(2, 5, [](int, int) { return 98.0; }, false).release();
    member->m_bMultiLogger = 1;
    run->AddOverlay(member);
    doc.AppendEntry("", run);
    doc.SetCurrentEntry(0);
    int answer = IDCANCEL;
    // Stands in for the dialog and edits the list in place: action 1 puts the spool file in for
    // the first logger, otherwise the first logger's calibration is cleared.
    CScopedCommandRunner<SCorrectionFactorsDialogRequest> dialog([&](SCorrectionFactorsDialogRequest& request) {
        EXPECT_EQ(request.grids, 1);
        std::vector<CMeasurementCorrection*>& list = *request.thermocouple;
        EXPECT_EQ(list.size(), 2u);
        if (request.action == 1) {
            auto* chosen = new CMeasurementCorrection;
            EXPECT_EQ(LoadMeasurementCorrection(chosen, CString(spool.c_str()), 0), 1);
            // The path links the calibration to its file on disk, which is where the run's use is
            // counted.
            chosen->SetFilePath(CString(spool.c_str()));
            // The list holds owned pointers, so the old calibration is deleted before its place is
            // reused. On the first attach it is null, and deleting null does nothing.
            delete list[0];
            list[0] = chosen;
        } else {
            delete list[0];
            list[0] = nullptr;
        }
        return answer;
    });
    Run(ID_ATTACH_PROBE_CALIBRATION);
    // The runner has changed the list although it answered Cancel, so the command has to drop the
    // edited list and must leave the file alone.
    EXPECT_EQ(FileUse(spool).runs, 0) << "Cancel changes nothing";
    answer = IDOK;
    Run(ID_ATTACH_PROBE_CALIBRATION);
    EXPECT_EQ(FileUse(spool).runs, 1);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_nUseCount, 1) << "the run's copy shows the file's total";
    // The file's count over the whole test is 0 after Cancel, 1 after OK, 0 after the removal, 1
    // after the first undo and 0 after the second.
    Run(ID_REMOVE_PROBE_CALIBRATION);
    EXPECT_EQ(FileUse(spool).runs, 0);
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
    Run(ID_EDIT_UNDO);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr) << "the removal taken back";
    EXPECT_EQ(FileUse(spool).runs, 1);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_nUseCount, 1) << "the run's copy shows the file's total";
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr) << "the attach taken back";
    EXPECT_EQ(FileUse(spool).runs, 0);
}

// The registered runners open the correction dialogs themselves.
class CorrectionDialogRunners : public LoggerCorrectionCommands
{
protected:
    // The scratch folder becomes the run file directory, so the dialogs find the correction files
    // saved there. The services are filled in before the runners are registered; units and
    // services are members and already constructed when this body runs.
    CorrectionDialogRunners()
    {
        options.SetVekfileDir(CString(folder.Path("").c_str()));
        services.options = &options;
        services.unitsFormatter = &units;
        RegisterCommandRunners(&frame.window);
    }
    // Unregisters in the destructor's body, while units and services still exist; members are
    // destroyed after the body has finished.
    ~CorrectionDialogRunners() override { UnregisterCommandRunners(); }
    CUnitsFormatter units;
    CFakeAppServices services;
};

// Calls the registered runner directly, without a menu command, and checks that the file picked
// for the first of two loggers comes back in the request while the second logger has none.
TEST_F(CorrectionDialogRunners, TheCorrectionOfferAfterADownloadOpensItsDialog)
{
    const std::string path = folder.Path("board.lcf");
    std::unique_ptr<CMeasurementCorrection> correction(LoggerCorrection("123", 2, 98.0));
    ASSERT_EQ(SaveLoggerCorrectionFactors(correction.get(), CString(path.c_str())), 1);
    SApplyCorrectionFactorsRequest request;
    request.mode = 2;
    // Names and probe counts belong together by position, and the answer has one file entry per
    // logger in the same order.
    request.loggerNames = {"123", "456"};
    request.probeCounts = {2, 2};
    request.presetLogger = "123";
    int seenMode = -1;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* offer = qobject_cast<CApplyCorrectionFactorsDlg*>(&dialog);
        if (offer == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // The handler runs in place of the dialog's own modal loop, so the dialog is initialised
        // here before its lists are used.
        offer->EnsureInitialised();
        // The mode is read from what the dialog shows: a hidden thermocouple panel is recorded as
        // 2, a visible one as 0. The starting value -1 remains if the dialog is not opened.
        seenMode = offer->GetThermocoupleList()->parentWidget()->isHidden() ? 2 : 0;
        CFileListBox* first = offer->GetLoggerList(0);
        first->setCurrentRow(first->FindFile(path.c_str()));
        offer->OnOK();
        return offer->GetEndCode();
    });
    // Run returns an optional. An empty one counts as Cancel here, so the check fails if no answer
    // was given.
    EXPECT_EQ(CCommandRunners::Run(request).value_or(IDCANCEL), IDOK);
    EXPECT_EQ(seenMode, 2);
    ASSERT_EQ(request.loggerCorrectionFiles.size(), 2u);
    EXPECT_EQ(std::string(request.loggerCorrectionFiles[0].GetString()), path);
    EXPECT_TRUE(request.loggerCorrectionFiles[1].IsEmpty()) << "the second logger's none";
}

// The command opens the dialog for viewing: the first logger's file is named in the grid and the
// OK button is hidden.
TEST_F(CorrectionDialogRunners, ShowCorrectionsNamesTheRunsLoggerFile)
{
    CVekfile* run = MakeSampleRun(2, 5, [](int, int) { return 98.0; }, false).release();
    CMeasurementCorrection* attached = LoggerCorrection("12345", 2, 98.0);
    // No such file is written. The grid just has to name the path that the attached correction
    // carries.
    attached->SetFilePath(CString(folder.Path("mine.lcf").c_str()));
    run->SetLoggerMeasurementCorrection(attached, false);
    doc.AppendEntry("", run);
    doc.SetCurrentEntry(0);
    std::string named;
    // Starts as true, the wrong value, so that the test fails if the dialog is not opened and the
    // handler does not get to set it.
    bool okShown = true;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* shown = qobject_cast<CMultipleLoggerCorrectionFactorsDlg*>(&dialog);
        if (shown == nullptr)
            return static_cast<int>(QDialog::Rejected);
        shown->EnsureInitialised();
        okShown = !shown->GetOkButton()->isHidden();
        const CLoggerCorrectionFactorGrid* grid = shown->GetLoggerGrid();
        if (grid != nullptr)
            named = grid->GetValueRowCol(grid->GetLoggerRows()[0].file, 2).GetString();
        return static_cast<int>(QDialog::Rejected);
    });
    Run(ID_SHOW_CORRECTIONS);
    // Compares the first four letters alone, because the cell may go on after the name.
    EXPECT_EQ(named.substr(0, 4), "mine");
    EXPECT_FALSE(okShown) << "both grids only show";
}

// Edit > Run Properties names the run's probe calibration file, its path
// as the cell's tooltip, and its usage totals when the options keep them.
TEST_F(CorrectionDialogRunners, RunPropertiesNameTheRunsCorrectionsAndTheirUsage)
{
    CScopedStringTable texts({{2392, "Probe calibration offsets"}, {1977, "First used"}, {1860, "Total usage"}});
    CVekfile* run = AddRun();
    CMeasurementCorrection* offsets = LoggerCorrection("", 2, 97.0);
    offsets->SetFilePath(CString(folder.Path("spool 4.tcf").c_str()));
    // Two hours in milliseconds, 7,200,000. Together with the 3 runs set next it makes up the
    // usage total, in which the count is expected as " [3] ".
    offsets->m_usageTime = CMilliseconds(2 * 3600000);
    offsets->m_nUseCount = 3;
    offsets->m_firstUseDate = COleDateTime(2026, 3, 4, 0, 0, 0);
    run->SetMeasurementCorrection(offsets, false);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        options.SetStoreThermocoupleTotalInOffsets(keep ? 1 : 0);
        // Maps the label in column 1 to the text of column 2 and its tooltip. It is created anew
        // in each pass, so rows from the first pass cannot satisfy the second.
        std::map<std::string, std::pair<std::string, std::string>> shown;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* properties = qobject_cast<CVekfilePropertiesDlg*>(&dialog);
            if (properties == nullptr)
                return static_cast<int>(QDialog::Rejected);
            CGXGrid* grid = properties->GetGrid();
            for (int row = 1; row <= grid->GetRowCount(); ++row)
                shown[grid->GetValueRowCol(row, 1).GetString()] = {
                    grid->GetValueRowCol(row, 2).GetString(),
                    grid->LookupStyleRowCol(row, 2).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString()};
            return static_cast<int>(QDialog::Rejected);
        });
        Run(ID_RUN_PROPERTIES);
        // The cell texts end with a blank, so the blank is part of the key. Looking with count
        // first keeps operator[] from adding an empty row.
        ASSERT_TRUE(shown.count("Probe calibration offsets "));
        EXPECT_EQ(shown["Probe calibration offsets "].first, "spool 4 ");
        EXPECT_EQ(shown["Probe calibration offsets "].second, folder.Path("spool 4.tcf"));
        EXPECT_EQ(shown.count("First used "), keep ? 1u : 0u);
        // Searched by its beginning, because the label may go on after these words.
        const auto total = std::find_if(shown.begin(), shown.end(), [](const auto& row) { return row.first.rfind("Total usage", 0) == 0; });
        // Stops the test if the row's presence does not fit the option, so the iterator below is
        // used only when it points to a row.
        ASSERT_EQ(total != shown.end(), keep);
        if (keep) {
            EXPECT_NE(total->second.first.find(" [3] "), std::string::npos) << total->second.first;
        }
    }
}

namespace {

// The page must have a line edit with this id, since the result is used unchecked. The text is set
// in one go, not key by key.
void TypeInto(CWizardDlgBase* page, int id, const char* text)
{
    page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromUtf8(text));
}

// Writes one cell: the range is built from a single row and column. The text goes in as a user
// would type it, and the grid gives it its meaning.
void SetReading(CGXGrid* grid, int row, int col, const char* text)
{
    grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), CString(text));
}

// A modal run of a wizard that takes the steps and answers its end code
// (other dialogs are rejected).
template <class Wizard>
kalvix::ui::ModalLoopHandler DriveWizard(std::function<void(Wizard&)> steps, int& endCode)
{
    // The steps are moved into the handler, so it does not depend on the argument's lifetime. The
    // end code is held by reference, so the caller's variable must outlive the handler.
    return [steps = std::move(steps), &endCode](QDialog& dialog) {
        auto* wizard = qobject_cast<Wizard*>(&dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // The handler replaces the modal loop, so it initialises and shows the wizard and lets
        // pending events run before the steps touch its pages.
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        steps(*wizard);
        // Stores the end code for the test and returns it as the dialog's answer. If the wizard
        // does not open, the caller's variable keeps its starting 0, which is not IDOK.
        return endCode = wizard->GetEndCode();
    };
}

}  // namespace

// A correction file for 4 probes on one spool at two set points: built by
// the wizard of the new-file command, opened again and edited, its offsets
// printed to PDF, and offered by the correction-factors dialog, whose
// choice corrects a run.
TEST_F(CorrectionDialogRunners, ACorrectionFileIsBuiltEditedPrintedAndApplied)
{
    const std::string path = folder.Path("line4.tcf");
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    int endCode = 0;
    kalvix::ui::CScopedModalLoopHandler building(DriveWizard<CCalibrationOffsetWizard>(
        [](CCalibrationOffsetWizard& wizard) {
            TypeInto(wizard.GetPage(0), CCalibrationWizardSelectNoOfProbes::IDC_PROBE_COUNT, "4");
            wizard.OnNext();
            wizard.OnNext();   // all probes on one spool
            // The pages are fetched by index and cast without a check, so index 3 has to be the
            // offsets page of a wizard started for a new file.
            auto* offsets = static_cast<CCalibrationWizardSelectOffsets*>(wizard.GetPage(3));
            SetReading(offsets->GetGrid(), 2, 2, "99");
            SetReading(offsets->GetGrid(), 2, 3, "98");
            // The row for the second set point has to be added before its cells can be filled; the
            // first set point is in row 2, the second in row 3.
            offsets->OnAddRow();
            SetReading(offsets->GetGrid(), 3, 2, "198");
            SetReading(offsets->GetGrid(), 3, 3, "197");
            wizard.OnNext();
            // The name is typed without folder or extension. The wizard is expected to add both,
            // so that line4.tcf ends up in the scratch folder.
            TypeInto(wizard.GetPage(4), CCalibrationWizardSave::IDC_NAME, "line4");
            wizard.OnFinish();
        },
        endCode));
    Run(ID_CALIBRATION_OFFSET_WIZARD);
    ASSERT_EQ(endCode, IDOK);
    ASSERT_TRUE(std::ifstream(path).good());

    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(CString(path.c_str()));
            return true;
        });
    // Set back to 0, so that the IDOK of the first wizard cannot pass for that of the second.
    endCode = 0;
    kalvix::ui::CScopedModalLoopHandler editing(DriveWizard<CCalibrationOffsetWizard>(
        [](CCalibrationOffsetWizard& wizard) {
            // For an opened file the wizard starts with the offsets, so they are page 0 here and
            // not page 3 as for a new file.
            auto* offsets = static_cast<CCalibrationWizardSelectOffsets*>(wizard.GetPage(0));
            EXPECT_EQ(offsets->GetGrid()->GetRowCount(), 3u) << "both set points";
            SetReading(offsets->GetGrid(), 3, 2, "198.5");
            SetReading(offsets->GetGrid(), 3, 3, "198.5");
            // Printing comes after the two edits, so that the correction handed to the print
            // options contains 198.5 and not the 198 and 197 from the file.
            offsets->OnPrint();
            wizard.OnNext();
            wizard.OnFinish();
        },
        endCode));
    Run(ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE);
    ASSERT_EQ(endCode, IDOK);
    ASSERT_NE(options.GetPrintOptions().GetMeasurementCorrection(), nullptr);
    SPrintJob job;
    job.options = &options.GetPrintOptions();
    job.globalOptions = &options;
    job.units = &units;
    const std::string pdf = folder.Path("offsets.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, pdf), 1);
    // The text is searched for 99.00, a reading left as it was built, 198.50, the edited one, and
    // 1.50, the offset that belongs to it: 200 - 198.5.
    const std::string text = PdfText(pdf);
    // Each probe set under its details, with its readings and offsets.
    for (const char* expected : {"99.00", "198.50", "1.50"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    SApplyCorrectionFactorsRequest offer;
    offer.mode = 1;
    offer.loggerNames = {"123"};
    offer.probeCounts = {4};
    kalvix::ui::CScopedModalLoopHandler applying([&](QDialog& dialog) {
        auto* shown = qobject_cast<CApplyCorrectionFactorsDlg*>(&dialog);
        if (shown == nullptr)
            return static_cast<int>(QDialog::Rejected);
        shown->EnsureInitialised();
        CFileListBox* list = shown->GetThermocoupleList();
        list->setCurrentRow(list->FindFile(path.c_str()));
        // The four probes were put on one spool, so they have to appear as one set and not as
        // four.
        EXPECT_EQ(shown->GetProbeSets()->count(), 1) << "the one spool";
        shown->OnOK();
        return shown->GetEndCode();
    });
    ASSERT_EQ(CCommandRunners::Run(offer).value_or(IDCANCEL), IDOK);
    ASSERT_EQ(std::string(offer.measurementCorrectionFile.GetString()), path);
    auto correction = std::make_unique<CMeasurementCorrection>();
    ASSERT_EQ(LoadMeasurementCorrection(correction.get(), offer.measurementCorrectionFile, 0), 1);
    CVekfile* run = MakeSampleRun(4, 5, [](int, int) { return 198.5; }, false).release();
    doc.AppendEntry("", run);
    run->SetMeasurementCorrection(correction.release(), true);
    // The run has been given the correction and now applies it to its readings: the fourth probe's
    // 198.5 gains the offset of 1.5 and becomes 200.
    run->ApplyMeasurementCorrections(1);
    EXPECT_NEAR(*run->GetProbeResult(3)->GetMeasurements()->GetValuePointer(1), 200.0, 1e-9);
}

// A correction file opened for editing from the menu: its save page offers
// Print, which hands the correction to the print settings for one report of
// its offsets, and the document prints it; the user's own report type stays.
TEST_F(CorrectionDialogRunners, TheSavePagePrintsTheEditedCorrection)
{
    const std::string path = folder.Path("edited.lcf");
    std::unique_ptr<CMeasurementCorrection> stored(LoggerCorrection("123", 2, 98.0));
    stored->SetFilePath(CString(path.c_str()));
    ASSERT_EQ(SaveLoggerCorrectionFactors(stored.get(), CString(path.c_str())), 1);
    CPrintOptions& print = options.GetPrintOptions();
    // The user's own choice, which must be the same at the end. The correction report is to be
    // requested through the separate JobReportType.
    print.SetReportType(CPrintOptions::ReportTypeGraph);
    // The Print button's command reaches the document through this shared router. The target is
    // set back to null after the command, because the router outlives this test's document.
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, &doc);
    std::vector<int> printedTypes;
    // Takes the place of the printer. It looks at the print options while the job is being handed
    // over, when the job's report type and the correction have to be in place.
    CScopedCommandRunner<SPrintRequest> printer([&](SPrintRequest& request) {
        EXPECT_EQ(request.output, SPrintRequest::Printer);
        printedTypes.push_back(print.JobReportType);
        EXPECT_NE(print.GetMeasurementCorrection(), nullptr) << "the correction travels with the job";
        return 1;
    });
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(CString(path.c_str()));
            return true;
        });
    bool printOffered = false;
    int endCode = 0;
    kalvix::ui::CScopedModalLoopHandler editing(DriveWizard<CLoggerMeasurementOffsetWizard>(
        [&](CLoggerMeasurementOffsetWizard& wizard) {
            // Goes on page by page until the save page is current. The limit of 12 steps ends the
            // loop if the wizard stops on a page that it will not leave.
            for (int step = 0; step < 12 && dynamic_cast<CLoggerMeasurementWizardSave*>(wizard.GetCurrentPage()) == nullptr;
                 ++step)
                wizard.OnNext();
            auto* save = dynamic_cast<CLoggerMeasurementWizardSave*>(wizard.GetCurrentPage());
            // A failure here leaves just this lambda, and the rest of the test still runs. The
            // flag printOffered then stays false, and nothing has been printed.
            ASSERT_NE(save, nullptr) << "the wizard reaches its save page";
            auto* button = save->GetDlgItemAs<QPushButton>(CLoggerMeasurementWizardSave::IDC_PRINT);
            printOffered = button != nullptr && !button->isHidden();
            if (button != nullptr)
                button->click();
            // Lets events that the click has posted run before the wizard is closed.
            QApplication::processEvents();
            // The wizard is cancelled and not finished, so printing has to work on the correction
            // as it is in the wizard, without saving it first.
            wizard.OnCancel();
        },
        endCode));
    Run(ID_LOGGER_OFFSET_WIZARD_FROM_FILE);
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, nullptr);
    EXPECT_TRUE(printOffered) << "an edited correction may be printed";
    // One click must give exactly one job, and it must be of the correction report's type.
    EXPECT_EQ(printedTypes, (std::vector<int>{REPORT_LMO}));
    EXPECT_EQ(print.ReportType, CPrintOptions::ReportTypeGraph);
}

// As a new user would: a logger correction typed by hand from the menu (four
// probes reading 98 at 100 degrees), saved, chosen for the opened run's
// logger, and the traces are 2 degrees higher; the run saved and opened
// again still names the file.
TEST_F(CorrectionDialogRunners, ALoggerCorrectionByHandCorrectsTheRunAndStaysWithIt)
{
    const std::string runPath = WriteRunFile(folder.Path("line.vek"), 4, 10);
    ASSERT_EQ(doc.OpenVekfile(runPath.c_str()), 1);
    CVekfile* run = doc.GetVekfile();
    ASSERT_NE(run, nullptr);
    // The wizard below is given "12345". The names differ in their leading zeros alone, and the
    // file must still be usable for this run.
    run->SetLoggerName("0012345");
    // The readings before the correction. They are compared probe by probe, so the test does not
    // depend on which values the run file contains.
    std::vector<double> before;
    for (int p = 0; p < 4; ++p)
        before.push_back(*run->GetProbeResult(p)->GetMeasurements()->GetValuePointer(3));
    // Collects the texts of the message boxes, all answered with Yes, and is printed if saving the
    // run fails.
    std::string asked;
    kalvix::ui::CScopedMessageBoxHandler boxes([&asked](const kalvix::ui::SMessageBoxRequest& request) {
        asked += std::string(request.text != nullptr ? request.text : "") + "\n";
        return IDYES;
    });

    int endCode = 0;
    {
        // Lives just for this block, so the dialog opened by the attach command further down goes
        // to its own handler.
        kalvix::ui::CScopedModalLoopHandler building(DriveWizard<CLoggerMeasurementOffsetWizard>(
            [](CLoggerMeasurementOffsetWizard& wizard) {
                auto* source = static_cast<CLoggerMeasurementOffsetWizardCreateOrDownload*>(wizard.GetPage(0));
                // Choosing to type the correction by hand comes first, then the number of probes,
                // and then the step to the next page.
                source->CheckDlgButton(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_BY_HAND, 1);
                TypeInto(source, CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_PROBE_COUNT, "4");
                wizard.OnNext();
                TypeInto(wizard.GetPage(3), CLoggerMeasurementOffsetWizardLoggerInfo::IDC_LOGGER_NAME, "12345");
                wizard.OnNext();  // one type for all probes
                wizard.OnNext();  // the readings
                auto* offsets = static_cast<CLoggerMeasurementOffsetWizardSelectOffsets*>(wizard.GetPage(6));
                // Columns 2 to 5 are the four probes, and a single row is filled. One set point
                // gives one offset, 100 - 98 = 2, which is expected at whatever temperature the
                // run reads.
                for (int col = 2; col <= 5; ++col)
                    SetReading(offsets->GetTable(), 1, col, "98");
                wizard.OnNext();  // saving
                TypeInto(wizard.GetPage(8), CLoggerMeasurementWizardSave::IDC_NAME, "logger12345");
                wizard.OnFinish();
            },
            endCode));
        Run(ID_LOGGER_OFFSET_WIZARD);
    }
    ASSERT_EQ(endCode, IDOK);
    // The name typed in the wizard plus the scratch folder and the extension, which were not
    // typed.
    const std::string file = folder.Path("logger12345.lcf");
    ASSERT_TRUE(std::filesystem::exists(file));

    {
        kalvix::ui::CScopedModalLoopHandler choosing([&file](QDialog& dialog) {
            auto* chooser = qobject_cast<CSelectLoggerCorrectionFactorDlg*>(&dialog);
            if (chooser == nullptr)
                return static_cast<int>(QDialog::Rejected);
            chooser->EnsureInitialised();
            CFileListBox* files = chooser->GetFileList();
            // The file is picked by its path, so the dialog's list has to contain the file that
            // the wizard has just saved.
            files->setCurrentRow(files->FindFile(file.c_str()));
            chooser->OnOK();
            return chooser->GetEndCode();
        });
        Run(ID_ATTACH_LOGGER_CORRECTION);
    }
    ASSERT_NE(run->GetLoggerMeasurementOffsets(), nullptr);
    for (int p = 0; p < 4; ++p)
        EXPECT_NEAR(*run->GetProbeResult(p)->GetMeasurements()->GetValuePointer(3), before[static_cast<size_t>(p)] + 2.0,
                    1e-6)
            << "probe " << p + 1;

    // Writes over the file the run was opened from, so that the run read below comes from disk
    // with its correction stored in it.
    ASSERT_TRUE(WriteSampleRun(run, runPath.c_str())) << asked;
    CVekfile reread(0);
    CString error;
    ASSERT_TRUE(::LoadVekfile(&reread, runPath.c_str(), error, 0)) << error.GetString();
    ASSERT_NE(reread.GetLoggerMeasurementOffsets(), nullptr);
    EXPECT_EQ(std::string(reread.GetLoggerMeasurementOffsets()->GetFilePath().GetString()), file);
    // The value read back must be 2 degrees above the first one, not 4: loading a run with a
    // stored correction must not add it twice.
    EXPECT_NEAR(*reread.GetProbeResult(0)->GetMeasurements()->GetValuePointer(3), before[0] + 2.0, 1e-6);
    // The correction grids as the show-corrections command fills them.
    std::vector<CMeasurementCorrection*> shown{new CMeasurementCorrection(*reread.GetLoggerMeasurementOffsets())};
    CLoggerCorrectionFactorGrid grid(&reread, &units);
    // The grid gets a pointer to the vector, so the vector has to be filled and handed over before
    // the grid is set up and refreshed.
    grid.SetCorrections(&shown);
    grid.InitialUpdate();
    grid.Refresh();
    // Makes sure that there is a first row before it is indexed in the next line.
    ASSERT_FALSE(grid.GetLoggerRows().empty());
    // Compares the first 11 characters, the length of "logger12345", since the cell may go on
    // after the name.
    EXPECT_EQ(std::string(grid.GetValueRowCol(grid.GetLoggerRows()[0].file, 2).GetString()).substr(0, 11), "logger12345");
    // The vector holds a copy made for the grid, so it is deleted here, apart from the correction
    // that the reread run holds.
    delete shown[0];
}

}  // namespace logger_correction_commands_test
