// The run file's stored form: round trips, records of older schemas, the load
// mask and damaged records.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/calibration_details.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/run/vekfile_calculation.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

namespace vekfile_store_test {

using namespace model_a;
using namespace vekfile_test;

namespace {

// A run that fills every part of the record this build can store.
std::unique_ptr<CVekfile> RichRun()
{
    // The round trip loads into a run built without an argument and expects this 5 back in
    // m_nCreateArg, so the value can come only from the file.
    auto run = std::make_unique<CVekfile>(5);
    run->AddProbeResult(MakeProbe(1));
    run->AddProbeResult(MakeProbe(2));
    // The third probe has type 7, which GetProbeCount(true) includes: the three probes added here
    // come back as a count of 3.
    run->AddProbeResult(MakeProbe(3, 0, 7));
    run->AddStartTime(CMilliseconds(0));
    run->AddStartTime(CMilliseconds(90000));
    run->AddMemo(CMemo(CString("peak"), CMilliseconds(1000), 50.0, CMilliseconds(2000), 40.0, 1));
    run->AddSavedZoom(CZoom(CMilliseconds(0), CMilliseconds(3000), 10.0, 90.0));
    run->SetOperatorName(CString("Ann"));
    run->SetNotes(CString("line 4"));
    run->m_strCompany = CString("Co");
    run->m_strSite = CString("Site");
    run->m_strReportTitle = CString("Report");
    run->m_nStopReason = 7;
    run->m_nRunType = 9;
    run->m_nLoggerType = 21;
    run->m_dMissedPercent = 2.5;
    run->m_wLastError = 0x1234;
    run->m_wLastErrorExtra = 0x55;
    run->m_nAxisMeasurementType = 7;
    // 0x9 leaves out the flag that IsRunFlagSet(2) asks for. The load adds that flag for a run
    // saved by an old version, so the round trip can expect exactly 0x9 only because of the
    // RecordSave call further down.
    run->m_dwRunFlags = 0x9;
    run->m_nWaveProbeLayout = 2;
    // Left empty here. The load mask test replaces it with {6} to show that this list travels in
    // the record itself and not in a sub-storage.
    run->m_anSmoothingFactors = {};
    run->AddNotesPair(1.5, 2.5);
    run->AddTelemetryReceiver(44);
    run->AddSourceFile(CString("C:\\runs\\a.vek"));
    run->m_debugLogBytes.m_bytes = {1, 2, 3};
    run->m_configBytes.m_bytes = {9};
    // The audit trail has to exist before the next line uses the pointer, so this call must stay
    // in front of AddEntry.
    run->EnsureAuditTrail();
    run->m_pAuditTrail->AddEntry(3, "Ann", COleDateTime());
    run->m_pVersionInfo->RecordSave(8.015);
    run->SetNotesImage(MakePicture(4, 3, 10));
    run->AddReportImage(MakePicture(2, 2, 20));
    run->AddReportImage(MakePicture(3, 2, 30));
    run->m_pFurnaceSurveyDetails = new CFurnaceSurveyVekfileDetails;
    run->m_pFurnaceSurveyDetails->m_strText1 = CString("furnace");
    auto* fd = new CVirtualProbeCalculationFDParameters;
    fd->AddProbeEntry(1);
    // The order of these pushes matters to the round trip test: the mean parameters are expected
    // at index 0, the FD parameters at 1, and the three kinds of the loop below at 2, 3 and 4.
    run->m_aDerivedProbeParameters.push_back(new CVirtualProbeCalculationMeanParameters);
    run->m_aDerivedProbeParameters.push_back(fd);
    // The highest, the lowest and the difference of two are stored as the
    // peak difference is, each keeping its kind.
    for (const int kind : {CVirtualProbeCalculationParameters::kindLowest, CVirtualProbeCalculationParameters::kindHighest,
                           CVirtualProbeCalculationParameters::kindDifference}) {
        auto* combined = new CVirtualProbeCalculationParameters;
        combined->m_nKind = kind;
        combined->m_nEnabled = 1;
        combined->m_probeSelection = {1, 0, 1};
        run->m_aDerivedProbeParameters.push_back(combined);
    }
    auto* units = new CAxisCustomUnits;
    units->SensorType = 5;
    units->Name = CString("Pressure");
    run->m_aAxisCustomUnits.push_back(units);
    run->m_pProcessFile = new CProcessFile;
    run->m_pProcessFile->SetProcessLite(CString("lite"));
    auto* alarm = new CAlarm;
    alarm->SetText(CString("too hot"));
    run->m_aAlarms.push_back(alarm);
    // The two alerts carry no text. Their number, 2, differs from the single alarm above, so a
    // load that mixed up the two lists would show in the sizes.
    run->m_aAlerts.push_back(new CAlarm);
    run->m_aAlerts.push_back(new CAlarm);
    auto* calculation = new CVekfileCalculation;
    calculation->SetIndex(12);
    run->m_aCalculations.push_back(calculation);
    auto* marker = new CSlopeMarker;
    marker->m_end.SetTime(CMilliseconds(7000));
    run->m_aSlopeMarkers.push_back(marker);
    run->m_pCalibrationDetails = new CCalibrationDetails;
    run->m_pCalibrationDetails->m_nInteger3 = 33;
    run->m_pLoggerStatistics = new CLoggerStatistics;
    run->m_pLoggerStatistics->SetCounter1(0, 17);
    run->m_pTelemetryParameters = new CRax21;
    run->m_pTelemetryParameters->m_nInterleaveCount = 3;
    run->AddCalCertInfo(new CCalCertInfo);
    run->AddCalCertInfo(new CCalCertInfo);
    run->AddCalCertInfo(new CCalCertInfo);
    run->m_pOverlayParameters = new CVekfileOverlayParameters;
    // The mode has to differ from the default of 0. The load mask test relies on this to tell a
    // new default object (0) from one that was really read from the file (1).
    run->m_pOverlayParameters->SetProbeAlignmentMode(1);
    // The tests read this member through GetCorrection(1), not by its name.
    run->m_pLoggerMeasurementOffsets = new CMeasurementCorrection;
    run->m_pLoggerMeasurementOffsets->SetFilePath(CString("C:\\offsets.cor"));
    run->m_strCorrection = CString("offsets of 2026-03-01");

    auto* overlay = MakeRunWithProbes({1, 2});
    overlay->SetFilename(CString("other.vek"));
    // Nothing for the load fix-ups to change: a layout of its own and the
    // version info of a current save.
    overlay->m_nWaveProbeLayout = 2;
    overlay->GetVersionInfo()->RecordSave(8.015);
    run->AddOverlay(overlay);
    // Visibility is set by overlay index, so the overlay must be added first. Hidden (0) is the
    // telling value, as the loaded run must report the same for overlay 0.
    run->SetOverlayVisible(0, 0);
    return run;
}

// The streams whose bytes differ (or that only one file holds).
std::vector<std::string> DifferentStreams(const std::string& a, const std::string& b)
{
    // Two passes are needed. The first walks the streams of a and reports those missing from b or
    // different in it; the second adds the names that only b holds. An empty result therefore
    // means the same names with the same bytes on both sides.
    const auto first = DumpFile(a);
    const auto second = DumpFile(b);
    std::vector<std::string> out;
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        if (it == second.end()) {
            out.push_back(name);
            continue;
        }
        if (it->second == bytes)
            continue;
        // Finds the first difference for the message. {1, 2, 3} against {1, 2, 4} gives "from byte
        // 2". When one stream is the beginning of the other, the search stops at the shorter
        // length: {1, 2} against {1, 2, 3} also gives 2.
        std::size_t at = 0;
        while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at])
            ++at;
        out.push_back(name + " from byte " + std::to_string(at));
    }
    for (const auto& entry : second)
        if (!first.count(entry.first))
            out.push_back(entry.first);
    return out;
}

Bytes RecordBytes(const std::string& path)
{
    // at() throws when the file has no such stream, so a test ends there instead of going on with
    // empty bytes. The bytes are returned by value because the map from DumpFile is gone after
    // this statement.
    return DumpFile(path).at("Record\\ClassData");
}

}  // namespace

// Stores the full run, loads it into a fresh one, checks the parts one by one, then stores the
// loaded run and compares the two files stream by stream.
TEST(VekfileStore, RoundTripGivesTheSameFileAndTheSameRun)
{
    ScratchDir dir;
    auto run = RichRun();
    ASSERT_TRUE(StoreChild(dir.File("a.vek"), *run));

    // The record starts with the run's class record at the current schema.
    const Bytes record = RecordBytes(dir.File("a.vek"));
    // The layout is that of a new class in an MFC archive, low byte first: the tag 0xFFFF, the
    // schema 57, the name length 8 and the eight letters of the name. That makes 2 + 2 + 2 + 8 =
    // 14 bytes. A schema change in the class has to be followed here.
    const Bytes head = {0xFF, 0xFF, 57, 0, 8, 0, 'C', 'V', 'e', 'k', 'f', 'i', 'l', 'e'};
    ASSERT_GE(record.size(), head.size());
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 14), head);

    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("a.vek"), loaded));
    EXPECT_EQ(loaded.m_nCreateArg, 5);
    ASSERT_EQ(loaded.GetProbeCount(true), 3);
    EXPECT_EQ(loaded.GetProbeResult(2)->GetProbeType(), 7);
    EXPECT_DOUBLE_EQ(loaded.GetProbeResult(1)->GetValue(1), 32.0);
    ASSERT_EQ(loaded.GetStartTimeCount(), 2);
    EXPECT_EQ(loaded.GetStartTime(1).GetMilliseconds(), 90000);
    ASSERT_EQ(loaded.GetMemoCount(), 1);
    EXPECT_EQ(loaded.GetMemo(0)->GetText(), CString("peak"));
    ASSERT_EQ(loaded.GetSavedZoomCount(), 1);
    EXPECT_EQ(loaded.GetSavedZoom(0)->GetEndTime().GetMilliseconds(), 3000);
    EXPECT_EQ(loaded.GetOperatorName(), CString("Ann"));
    EXPECT_EQ(loaded.m_strSite, CString("Site"));
    EXPECT_EQ(loaded.m_nStopReason, 7);
    EXPECT_EQ(loaded.m_nRunType, 9);
    EXPECT_EQ(loaded.m_nLoggerType, 21);
    EXPECT_DOUBLE_EQ(loaded.m_dMissedPercent, 2.5);
    EXPECT_EQ(loaded.m_wLastError, 0x1234);
    EXPECT_EQ(loaded.m_wLastErrorExtra, 0x55);
    EXPECT_EQ(loaded.m_nAxisMeasurementType, 7);
    EXPECT_EQ(loaded.m_dwRunFlags, 0x9u);   // the version info is recent: no old-version bit
    EXPECT_EQ(loaded.m_adNotesX, std::vector<double>{1.5});
    EXPECT_EQ(loaded.m_anTelemetryRx, std::vector<int>{44});
    EXPECT_EQ(loaded.m_debugLogBytes.m_bytes, (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(loaded.m_configBytes.m_bytes, std::vector<unsigned char>{9});
    ASSERT_NE(loaded.m_pAuditTrail, nullptr);
    EXPECT_EQ(loaded.m_pAuditTrail->GetCount(), 1);
    EXPECT_EQ(loaded.GetVersionInfo()->m_nFirstMajor, 8);
    EXPECT_EQ(PixelsOf(loaded.GetNotesImage()), PixelsOf(run->GetNotesImage()));
    ASSERT_EQ(loaded.GetReportImageCount(), 2);
    EXPECT_EQ(PixelsOf(loaded.GetReportImage(1)), PixelsOf(run->GetReportImage(1)));
    ASSERT_NE(loaded.m_pFurnaceSurveyDetails, nullptr);
    EXPECT_EQ(loaded.m_pFurnaceSurveyDetails->m_strText1, CString("furnace"));
    ASSERT_EQ(loaded.m_aDerivedProbeParameters.size(), 5u);
    // The first two entries are told apart by their C++ class, the three after them by m_nKind,
    // since those three share one class.
    EXPECT_NE(dynamic_cast<CVirtualProbeCalculationMeanParameters*>(loaded.m_aDerivedProbeParameters[0]), nullptr);
    EXPECT_NE(dynamic_cast<CVirtualProbeCalculationFDParameters*>(loaded.m_aDerivedProbeParameters[1]), nullptr);
    const int kinds[] = {CVirtualProbeCalculationParameters::kindLowest, CVirtualProbeCalculationParameters::kindHighest,
                         CVirtualProbeCalculationParameters::kindDifference};
    for (int i = 0; i < 3; ++i) {
        const CVirtualProbeCalculationParameters* combined = loaded.m_aDerivedProbeParameters[static_cast<size_t>(2 + i)];
        ASSERT_NE(combined, nullptr) << i;
        EXPECT_EQ(combined->m_nKind, kinds[i]);
        EXPECT_EQ(combined->m_nEnabled, 1);
        EXPECT_EQ(combined->m_probeSelection, (std::vector<int>{1, 0, 1}));
    }
    // A copy of the run keeps them too.
    CVekfile copy;
    // CopyFrom has its own path for these objects, so it is checked apart from the load. The kinds
    // must arrive in the same order at indexes 2 to 4.
    copy.CopyFrom(loaded);
    ASSERT_EQ(copy.m_aDerivedProbeParameters.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(copy.m_aDerivedProbeParameters[static_cast<size_t>(2 + i)], nullptr) << i;
        EXPECT_EQ(copy.m_aDerivedProbeParameters[static_cast<size_t>(2 + i)]->m_nKind, kinds[i]);
    }
    ASSERT_EQ(loaded.m_aAxisCustomUnits.size(), 1u);
    EXPECT_EQ(loaded.m_aAxisCustomUnits[0]->Name, CString("Pressure"));
    ASSERT_NE(loaded.GetProcessFile(), nullptr);
    EXPECT_EQ(loaded.GetProcessFile()->GetProcessLite(), CString("lite"));
    ASSERT_EQ(loaded.m_aAlarms.size(), 1u);
    EXPECT_EQ(loaded.m_aAlarms[0]->GetText(), CString("too hot"));
    EXPECT_EQ(loaded.m_aAlerts.size(), 2u);
    ASSERT_EQ(loaded.m_aCalculations.size(), 1u);
    EXPECT_EQ(loaded.m_aCalculations[0]->GetIndex(), 12);
    ASSERT_EQ(loaded.m_aSlopeMarkers.size(), 1u);
    EXPECT_EQ(loaded.m_aSlopeMarkers[0]->m_end.GetTime().GetMilliseconds(), 7000);
    ASSERT_NE(loaded.m_pCalibrationDetails, nullptr);
    EXPECT_EQ(loaded.m_pCalibrationDetails->m_nInteger3, 33);
    ASSERT_NE(loaded.m_pLoggerStatistics, nullptr);
    EXPECT_TRUE(*loaded.m_pLoggerStatistics == *run->m_pLoggerStatistics);
    ASSERT_NE(loaded.m_pTelemetryParameters, nullptr);
    EXPECT_EQ(loaded.m_pTelemetryParameters->m_nInterleaveCount, 3);
    // RichRun does not set this member, nor m_pProbeCalibrationOffsets below. Both must stay null
    // after the load instead of turning into default objects, or a later store would write more
    // than was read.
    EXPECT_EQ(loaded.m_pLoggerPassFailParameters, nullptr);
    ASSERT_NE(loaded.m_pOverlayParameters, nullptr);
    EXPECT_EQ(loaded.m_pOverlayParameters->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(loaded.m_pProbeCalibrationOffsets, nullptr);
    ASSERT_NE(loaded.GetCorrection(1), nullptr);
    EXPECT_EQ(loaded.GetCorrection(1)->GetFilePath(), CString("C:\\offsets.cor"));
    EXPECT_EQ(loaded.GetCorrectionText(), CString("offsets of 2026-03-01"));
    ASSERT_EQ(loaded.m_aCalCertInfo.size(), 3u);
    // The entries were stored as default objects, so what counts is that each of the three places
    // holds an object again. With the load mask at 0 the same list holds three null pointers.
    for (const CCalCertInfo* info : loaded.m_aCalCertInfo)
        EXPECT_NE(info, nullptr);
    ASSERT_EQ(loaded.GetOverlayCount(), 1);
    EXPECT_EQ(loaded.IsOverlayVisible(0), 0);
    CVekfile* overlay = loaded.GetOverlay(0);
    EXPECT_TRUE(overlay->IsOverlay());
    // The links between the runs are rebuilt on loading: the overlay points to the run that was
    // loaded, not to the one that was stored, and shares that run's process file instead of having
    // one of its own.
    EXPECT_EQ(overlay->GetBaseRun(), &loaded);
    EXPECT_EQ(overlay->GetProcessFile(), loaded.GetProcessFile());
    EXPECT_EQ(overlay->GetFilename(), CString("other.vek"));
    EXPECT_EQ(overlay->GetProbeCount(), 2);

    // Storing the loaded run again covers what no expectation above names. A field that was lost
    // on loading and went back to another value would change the bytes of some stream, and
    // DifferentStreams gives its name and the first differing position.
    ASSERT_TRUE(StoreChild(dir.File("b.vek"), loaded));
    EXPECT_EQ(DifferentStreams(dir.File("a.vek"), dir.File("b.vek")), std::vector<std::string>{});
}

TEST(VekfileStore, EmptyRunCreatesNoCollectionsAndOverlayKeepsNoMemos)
{
    ScratchDir dir;
    CVekfile empty;
    ASSERT_TRUE(StoreChild(dir.File("e.vek"), empty));
    // The search is for a part of the name, so it covers the collection itself and anything inside
    // it. A run without probes must not even create the empty sub-storage.
    for (const auto& entry : DumpFile(dir.File("e.vek")))
        EXPECT_EQ(entry.first.find("ProbeResults"), std::string::npos) << entry.first;
    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("e.vek"), loaded));
    EXPECT_EQ(loaded.GetProbeCount(true), 0);
    // A new run reports the six-probe wave-solder layout and stop reason 21.
    EXPECT_EQ(loaded.m_nStopReason, 21);
    // 21 has a text of its own, while 9 has none and falls back to the number in brackets.
    EXPECT_EQ(CVekfile::StopReasonText(loaded.m_nStopReason), CString("Unknown (Max Error Code)"));
    EXPECT_EQ(CVekfile::StopReasonText(9), CString("Unknown (9)"));
    EXPECT_EQ(loaded.m_nNoiseRejection, 2);
    EXPECT_EQ(loaded.m_nSpeedProbe1, 5);
    EXPECT_EQ(loaded.m_nSpeedProbe2, 4);

    // An overlay stored on its own: process file not written, memos written
    // but not read back, saved zooms counted but not written.
    CVekfile overlay;
    // The flag is set by hand, so this overlay has no base run behind it. The store has to cope
    // with that, and the flag must survive the round trip.
    overlay.m_bIsOverlay = 1;
    overlay.m_pProcessFile = new CProcessFile;   // the base run's, in real use
    overlay.AddMemo(CMemo());
    overlay.AddSavedZoom(CZoom());
    ASSERT_TRUE(StoreChild(dir.File("o.vek"), overlay));
    const auto tree = DumpFile(dir.File("o.vek"));
    // In the names from DumpFile a trailing backslash marks a sub-storage and its absence a
    // stream. A count of 1 thus says that the Memos storage exists, while the two counts of 0
    // below say that those storages were not created at all.
    EXPECT_EQ(tree.count("Record\\Memos\\"), 1u);
    EXPECT_EQ(tree.count("Record\\Zooms\\"), 0u);
    EXPECT_EQ(tree.count("Record\\ProcessFiles\\"), 0u);
    CVekfile reloaded;
    ASSERT_TRUE(LoadChild(dir.File("o.vek"), reloaded));
    EXPECT_TRUE(reloaded.IsOverlay());
    EXPECT_EQ(reloaded.GetMemoCount(), 0);
    EXPECT_EQ(reloaded.GetSavedZoomCount(), 0);
    delete overlay.m_pProcessFile;   // an overlay never deletes its process file
    // Cleared because the overlay goes out of scope right after this with the object already
    // deleted.
    overlay.m_pProcessFile = nullptr;
}

TEST(VekfileStore, LoadMaskZeroReadsTheRecordButNoSubStorage)
{
    ScratchDir dir;
    auto run = RichRun();
    // RichRun has no backup probes. One is added so that the empty list expected below shows a
    // skipped part and not merely an absent one.
    run->m_aBackupProbeResults.push_back(MakeProbe(1));
    run->m_anSmoothingFactors = {6};
    ASSERT_TRUE(StoreChild(dir.File("m.vek"), *run));

    CVekfile header;
    // The mask has to be set before the load, which consults it for each part. With 0 the lists
    // and objects kept in sub-storages stay empty or null, although their counts and flags in the
    // record still have to be read past.
    header.SetLoadMask(0);
    ASSERT_TRUE(LoadChild(dir.File("m.vek"), header));
    EXPECT_EQ(header.GetProbeCount(true), 0);
    EXPECT_EQ(header.GetMemoCount(), 0);
    EXPECT_EQ(header.GetSavedZoomCount(), 0);
    EXPECT_EQ(header.GetOverlayCount(), 0);
    EXPECT_TRUE(header.m_aBackupProbeResults.empty());
    // This list is part of the record, so the mask does not hold it back.
    EXPECT_EQ(header.m_anSmoothingFactors, std::vector<int>{6});
    EXPECT_TRUE(header.m_aDerivedProbeParameters.empty());
    EXPECT_TRUE(header.m_aAxisCustomUnits.empty());
    EXPECT_EQ(header.GetProcessFile(), nullptr);
    EXPECT_EQ(header.GetNotesImage(), nullptr);
    EXPECT_EQ(header.GetReportImageCount(), 0);
    EXPECT_EQ(header.m_pFurnaceSurveyDetails, nullptr);
    EXPECT_TRUE(header.m_debugLogBytes.m_bytes.empty());
    EXPECT_TRUE(header.m_aAlarms.empty());
    EXPECT_TRUE(header.m_aAlerts.empty());
    EXPECT_TRUE(header.m_aCalculations.empty());
    EXPECT_EQ(header.m_pCalibrationDetails, nullptr);
    EXPECT_EQ(header.m_pLoggerStatistics, nullptr);
    EXPECT_EQ(header.m_pTelemetryParameters, nullptr);
    EXPECT_EQ(header.m_pLoggerPassFailParameters, nullptr);
    EXPECT_EQ(header.m_pLoggerMeasurementOffsets, nullptr);
    // The slope-marker list takes the stored size with default markers; a
    // flagged overlay-parameters object is a new default one.
    ASSERT_EQ(header.m_aSlopeMarkers.size(), 1u);
    EXPECT_EQ(header.m_aSlopeMarkers[0]->m_end.GetTime().GetMilliseconds(), 0);
    ASSERT_NE(header.m_pOverlayParameters, nullptr);
    EXPECT_EQ(header.m_pOverlayParameters->GetProbeAlignmentMode(), 0);
    // The length 3 comes from the record, but no entry is created for a certificate that was not
    // loaded. Code that walks this list after a masked load must expect null pointers.
    EXPECT_EQ(header.m_aCalCertInfo, (std::vector<CCalCertInfo*>{nullptr, nullptr, nullptr}));
    // Inline parts are read all the same; the version info is a new one.
    ASSERT_NE(header.m_pAuditTrail, nullptr);
    ASSERT_NE(header.GetVersionInfo(), nullptr);
    // -1 is the value of version info that was never filled. The stored run has 8 here, so this
    // shows that the saved one was not read.
    EXPECT_EQ(header.GetVersionInfo()->m_nFirstMajor, -1);
    // The record stayed aligned up to its end.
    EXPECT_EQ(header.m_nRunType, 9);
    EXPECT_EQ(header.m_strReportTitle, CString("Report"));
    EXPECT_EQ(header.m_anTelemetryRx, std::vector<int>{44});
    EXPECT_EQ(header.m_adNotesY, std::vector<double>{2.5});
    EXPECT_EQ(header.m_nWaveProbeLayout, 2);
    // A version that was not loaded counts as old.
    EXPECT_TRUE(header.WasSavedByOldVersion());
    // The stored flags were 0x9, without this one. The load has added it because the version is
    // unknown, so the flags after a masked load can differ from those in the file.
    EXPECT_TRUE(header.IsRunFlagSet(2));

    // The traces only, as the wave-solder wizard reads them.
    CVekfile traces;
    // Only the part named in the mask is loaded: all three probes come back, the one of type 7
    // included, while the memo in the same file stays out.
    traces.SetLoadMask(CVekfile::loadProbeResults);
    ASSERT_TRUE(LoadChild(dir.File("m.vek"), traces));
    EXPECT_EQ(traces.GetProbeCount(true), 3);
    EXPECT_EQ(traces.GetMemoCount(), 0);
}

TEST(VekfileStore, MissedPercentIsRoundedInTheOldFieldAndKeptInTheNewOne)
{
    ScratchDir dir;
    struct Case { double percent; int rounded; };
    // The old field holds static_cast<int>(percent + 0.5), and the cast cuts towards zero. 2.5
    // becomes 3.0 and gives 3, -2.5 becomes -2.0 and gives -2, and 0.49 becomes 0.99 and gives 0.
    for (const Case c : {Case{2.5, 3}, Case{-2.5, -2}, Case{0.49, 0}}) {
        CVekfile run;
        run.m_dMissedPercent = c.percent;
        ASSERT_TRUE(StoreChild(dir.File("p.vek"), run));
        CVekfile loaded;
        ASSERT_TRUE(LoadChild(dir.File("p.vek"), loaded));
        EXPECT_DOUBLE_EQ(loaded.m_dMissedPercent, c.percent);

        // The same value in a file of schema 21 comes back rounded.
        const Bytes old = ArchiveOf(21, [&](CArchive& ar) {
            WriteRowsUpTo22(ar, 21);
            ar << 0 << 0 << 0;            // overlay mode, visibility count, overlay parameters
            ar << 5 << 0 << 0 << 0;       // stop reason, source type, telemetry, old furnace flag
            ar << 0 << 0 << CString("");  // corrections, survey notes
            ar << 0;                      // backups
            // The second of these four integers is the missed percent, rounded as the old format
            // kept it.
            ar << 0 << static_cast<int>(c.percent + 0.5) << 0 << 0;
            CXStringArray().Serialize(ar);
            ar << 0 << 13 << COleDateTime() << CString("") << CString("") << CString("") << 0;
            ar << 0 << 0 << 0;            // furnace details, run type, reference probe
            // The casts decide the size: a WORD takes two bytes in the archive, a plain 0 would
            // take four.
            ar << static_cast<WORD>(0) << static_cast<WORD>(0);
        });
        WriteRecordFile(dir.File("p21.vek"), old);
        CVekfile older;
        ASSERT_TRUE(LoadChild(dir.File("p21.vek"), older));
        EXPECT_DOUBLE_EQ(older.m_dMissedPercent, c.rounded) << c.percent;
        EXPECT_EQ(older.m_nSpeedProbeDistance, 100);
    }
}

TEST(VekfileStore, SchemaTwoRecordSkipsTheMiddleRows)
{
    ScratchDir dir;
    const Bytes record = ArchiveOf(2, [](CArchive& ar) { WriteRowsUpTo22(ar, 2, 2); });
    WriteRecordFile(dir.File("s2.vek"), record);

    // The run gets recognisable contents before the load. What the reader skips must still be
    // there afterwards, and what it resets must be gone.
    CVekfile run;
    // The pointer is kept to show that the load leaves the object itself in place, and not just an
    // equal one. Its first major version is set to 4, unlike the -1 of new version info, and the
    // run flags are expected to stay 0.
    CVersionInfo* held = run.GetVersionInfo();
    held->m_nFirstMajor = 4;
    run.m_nRunStatus = 0;
    // This list belongs to the rows from 72 on, so unlike the run status above it must be emptied
    // by the load.
    run.m_anTelemetryRx = {3};
    ASSERT_TRUE(LoadChild(dir.File("s2.vek"), run));
    EXPECT_EQ(run.GetOperatorName(), CString("op"));
    EXPECT_EQ(run.m_nReserved3, 9);
    EXPECT_EQ(run.GetStartTimeCount(), 2);
    // Rows 23 to 71 are not read and their defaults not applied.
    EXPECT_EQ(run.GetVersionInfo(), held);
    EXPECT_EQ(run.m_nRunStatus, 0);
    EXPECT_EQ(run.m_dwRunFlags, 0u);
    // Rows from 72 take their defaults.
    EXPECT_EQ(run.m_nAxisMeasurementType, 8);
    EXPECT_EQ(run.m_nNoiseRejection, 2);
    EXPECT_TRUE(run.m_anTelemetryRx.empty());
}

namespace {

// The three values that the cases of the older-schema test vary. Whether one of them reaches the
// record depends on the schema: the furnace flag is written from 7 on, the run type from 19 and
// the axis type from 46.
struct OldRun {
    int runType = 0;
    int oldFurnaceFlag = 0;
    int axisType = 8;
};

// Rows 23 onwards of a record of the given schema (from 3), lists empty.
void WriteRowsFrom23(CArchive& ar, int schema, const OldRun& r)
{
    // Each condition below stands for values that joined the record with that schema, in the order
    // in which they are read. A line that is missing, moved or of the wrong type shifts all values
    // after it, so a new schema needs its line in the right place.
    ar << 0 << 0;   // overlay mode, visibility count
    // The comparison is for equality, unlike the others: a line speed at this place belongs to
    // schema 3 alone and is gone again from schema 4.
    if (schema == 3)
        CLineSpeed().Serialize(ar);
    if (schema >= 4) ar << 0;
    if (schema >= 5) ar << 5;
    if (schema >= 6) ar << 0;
    if (schema >= 7) ar << 0 << r.oldFurnaceFlag;
    if (schema >= 8) ar << 0 << 0;
    if (schema >= 9) ar << CString("");
    if (schema >= 10) ar << 0;
    if (schema >= 11) ar << 0 << 0 << 0 << 0;
    if (schema >= 12) CXStringArray().Serialize(ar);
    if (schema >= 13) ar << 0;
    if (schema >= 14) ar << 13;
    if (schema >= 15) ar << COleDateTime() << CString("");
    if (schema >= 16) ar << CString("") << CString("");
    if (schema >= 17) ar << 0;
    if (schema >= 18) ar << 0;
    if (schema >= 19) ar << r.runType;
    if (schema >= 20) ar << 0;
    // Two-byte values: with plain zeros these would take eight bytes instead of four, and each
    // later row would be read from the wrong place.
    if (schema >= 21) ar << static_cast<WORD>(0) << static_cast<WORD>(0);
    if (schema >= 22) ar << 0.0;
    if (schema >= 23) ar << 240;
    if (schema >= 24) ar << CMilliseconds();
    if (schema >= 25) ar << CString("");
    if (schema >= 27) ar << 0;
    if (schema >= 28) ar << static_cast<WORD>(0);
    if (schema >= 29) ar << 1;
    if (schema >= 30) ar << 0;
    if (schema >= 31) ar << 0;
    // Eight values joined the record together here. The temperatures and the date are written
    // through their own classes, so they cannot be replaced by plain zeros.
    if (schema >= 32)
        ar << CDegreesC() << 0 << 0 << COleDateTime() << CDegreesC() << 0 << 0 << CDegreesC();
    if (schema >= 33) ar << 0;
    if (schema >= 34) ar << 0;
    if (schema >= 35) ar << 0;
    if (schema >= 36) ar << 2;
    if (schema >= 37) ar << 0;
    if (schema >= 38) ar << 0;
    if (schema >= 39) ar << 0;
    if (schema >= 40) ar << 0 << 0;
    if (schema >= 41) ar << CString("");
    if (schema >= 42) ar << 0;
    if (schema >= 43) ar << 0;
    if (schema >= 44) ar << 0;
    if (schema >= 45) ar << 0;
    // In records before schema 46 the axis type is not written at all, so the 8 expected for those
    // cases is the reader's default and not the 8 held in OldRun.
    if (schema >= 46) ar << r.axisType << 0.0 << 0.0;
    if (schema >= 47) ar << 0;
    if (schema >= 48) ar << 0;
    if (schema >= 49) ar << 1;
    if (schema >= 50) ar << 0 << 0;
    // There is no line for schema 51. It adds no value here but changes how the axis type is read,
    // as the cases with 48 and 51 show for the same stored 7.
    if (schema >= 52) ar << 0 << 0;
    if (schema >= 53) ar << 0 << 0;
    if (schema >= 55) ar << 0 << 3 << 5 << 4;
    if (schema >= 57) ar << 0;
}

}  // namespace

TEST(VekfileStore, OlderSchemasTakeTheirDefaultsAndValueRules)
{
    // The run member is what goes into the record; the three members after it are what the loaded
    // run must report.
    struct Case {
        int schema;
        OldRun run;
        int runType;
        bool furnaceDetails;
        int axisType;
    };
    // The inner braces hold run type, furnace flag and axis type. Neighbouring cases sit on both
    // sides of a rule: run type 11 is kept and 12 becomes 0, and axis type 7 becomes 8 at schema
    // 48 but stays 7 at 51. At schemas 7 and 18 the run type is not in the record, so the 1 comes
    // from the furnace flag alone.
    const Case cases[] = {
        {7, {0, 1, 8}, 1, true, 8},      // old furnace flag: run type 1 with new details
        {18, {0, 1, 8}, 1, false, 8},    // flag read, details row present (empty)
        {19, {12, 0, 8}, 0, false, 8},   // run type 12 or more reads as 0
        {19, {11, 0, 8}, 11, false, 8},
        {46, {0, 0, 5}, 0, false, 8},    // no axis unit yet: the type is replaced
        {48, {0, 0, 7}, 0, false, 8},    // 7 and above read as 8 before schema 51
        {51, {0, 0, 7}, 0, false, 7},
        {57, {3, 0, 6}, 3, false, 6},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        // The two helpers together write one whole record, so both need the same schema and must
        // be called in this order.
        const Bytes record = ArchiveOf(c.schema, [&](CArchive& ar) {
            WriteRowsUpTo22(ar, c.schema);
            WriteRowsFrom23(ar, c.schema, c.run);
        });
        WriteRecordFile(dir.File("old.vek"), record);
        CVekfile run;
        ASSERT_TRUE(LoadChild(dir.File("old.vek"), run)) << c.schema;
        EXPECT_EQ(run.m_nRunType, c.runType) << c.schema;
        EXPECT_EQ(run.m_pFurnaceSurveyDetails != nullptr, c.furnaceDetails) << c.schema;
        EXPECT_EQ(run.m_nAxisMeasurementType, c.axisType) << c.schema;
        // Versions before schema 26 hold no version info: always old.
        EXPECT_EQ(run.IsRunFlagSet(2), true) << c.schema;
    }
}

TEST(VekfileStore, WaveSolderLayoutFollowsTheProbeCount)
{
    struct Case { int probes; int layout; int speed1; int speed2; };
    ScratchDir dir;
    // The run is stored with the layout it was created with, so the 1 for eight probes is worked
    // out from the count. With the extra sensor added below, the runs hold 9, 7 and 1 probes, yet
    // are judged as 8, 6 and 0. RichRun avoids this adjustment by setting a layout of 2.
    for (const Case c : {Case{8, 1, 6, 7}, Case{6, 0, 5, 4}, Case{0, 0, 5, 4}}) {
        CVekfile run;
        for (int i = 1; i <= c.probes; ++i)
            run.AddProbeResult(MakeProbe(i));
        run.AddProbeResult(MakeProbe(c.probes + 1, 0, 7));   // the logger's own sensor never counts
        ASSERT_TRUE(StoreChild(dir.File("w.vek"), run));
        CVekfile loaded;
        ASSERT_TRUE(LoadChild(dir.File("w.vek"), loaded));
        EXPECT_EQ(loaded.m_nWaveProbeLayout, c.layout) << c.probes;
        EXPECT_EQ(loaded.m_nSpeedProbe1, c.speed1) << c.probes;
        EXPECT_EQ(loaded.m_nSpeedProbe2, c.speed2) << c.probes;
    }
}

TEST(VekfileStore, BadCountsAndShortRecordsFailAndLeaveAUsableRun)
{
    ScratchDir dir;
    auto run = RichRun();
    ASSERT_TRUE(StoreChild(dir.File("a.vek"), *run));
    const Bytes record = RecordBytes(dir.File("a.vek"));

    // Counts that cannot be: negative or beyond any list.
    for (int bad : {-1, -100000, 0x7FFFFFFF}) {
        for (int place : {0, 1}) {   // probe count, memo count
            Bytes damaged = record;
            // The first count follows the 14 bytes of the class header and one four-byte value, at
            // byte 18; the memo count comes next, at byte 22.
            const std::size_t at = 14 + 4 + 4 * static_cast<std::size_t>(place);
            // Overwrites the count with the low byte first, as the archive keeps it. -100000 is
            // 0xFFFE7960 and is written as 60 79 FE FF. The conversion to unsigned comes before
            // the shift so that the sign plays no part in it.
            for (int k = 0; k < 4; ++k)
                damaged[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(static_cast<unsigned>(bad) >> (8 * k));
            WriteRecordFile(dir.File("bad.vek"), damaged);
            CVekfile loaded;
            EXPECT_FALSE(LoadChild(dir.File("bad.vek"), loaded)) << bad << " at " << place;
        }
    }

    // Cut anywhere: a clear failure, and the run can still be stored and
    // destroyed (it holds no freed objects).
    for (std::size_t keep : {std::size_t{16}, record.size() / 3, record.size() / 2, record.size() - 5}) {
        const Bytes shortRecord(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(keep));
        WriteRecordFile(dir.File("short.vek"), shortRecord);
        // Held by pointer so that reset() below destroys the run within the loop, after it has
        // been stored. A pointer left behind by the broken load would be met by one of these two
        // steps.
        auto loaded = std::make_unique<CVekfile>();
        EXPECT_FALSE(LoadChild(dir.File("short.vek"), *loaded)) << keep;
        EXPECT_TRUE(StoreChild(dir.File("again.vek"), *loaded)) << keep;
        loaded.reset();
    }
}

TEST(VekfileStore, EmptyEntriesLeaveGapsInTheMemberNames)
{
    ScratchDir dir;
    CVekfile run;
    run.AddCalCertInfo(new CCalCertInfo);
    // A null entry is accepted and takes up an index. The same goes for the report image below,
    // which is why the last picture is stored under the number 2 and not 1.
    run.AddCalCertInfo(nullptr);
    run.AddReportImage(MakePicture(2, 2, 20));
    run.AddReportImage(nullptr);
    run.AddReportImage(MakePicture(3, 2, 30));
    ASSERT_TRUE(StoreChild(dir.File("g.vek"), run));
    const auto tree = DumpFile(dir.File("g.vek"));
    EXPECT_EQ(tree.count("Record\\VekfileNotesImage0\\BMPImage"), 1u);
    EXPECT_EQ(tree.count("Record\\VekfileNotesImage1\\"), 0u);
    EXPECT_EQ(tree.count("Record\\VekfileNotesImage2\\BMPImage"), 1u);
    // The notes picture uses the same base name without a number, so it cannot collide with the
    // numbered report images.
    EXPECT_EQ(tree.count("Record\\VekfileNotesImage\\"), 0u);   // no notes picture
    EXPECT_EQ(tree.count("Record\\LoggerCalCertInfo\\LoggerCalCertInfo0\\"), 1u);
    EXPECT_EQ(tree.count("Record\\LoggerCalCertInfo\\LoggerCalCertInfo1\\"), 0u);
    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("g.vek"), loaded));
    // The picture list closes up on loading: what was index 2 in the stored run is index 1 here.
    // Indexes of report images are therefore not stable across a store and load when the list has
    // gaps.
    ASSERT_EQ(loaded.GetReportImageCount(), 2);
    EXPECT_EQ(PixelsOf(loaded.GetReportImage(1)), PixelsOf(run.GetReportImage(2)));
    // The certificate list keeps its length; the gap reads as a new entry.
    ASSERT_EQ(loaded.m_aCalCertInfo.size(), 2u);
    EXPECT_NE(loaded.m_aCalCertInfo[1], nullptr);
}

TEST(VekfileStore, AtMostTenOverlaysComeBack)
{
    ScratchDir dir;
    CVekfile run;
    // AddOverlay returns the index of the new overlay, so the results run from 0 up to one below
    // the limit.
    for (int i = 0; i < CVekfile::kMaxOverlays; ++i)
        ASSERT_EQ(run.AddOverlay(MakeRunWithProbes({1})), i);
    CVekfile* refused = MakeRunWithProbes({1});
    EXPECT_EQ(run.AddOverlay(refused), -1);
    // A refused overlay was not taken over, so the caller still has to delete it. Those that were
    // accepted are left to the run.
    delete refused;

    // A file that announces twelve overlays (written by another program).
    run.m_aOverlays.push_back(MakeRunWithProbes({2}));
    run.m_aOverlays.push_back(MakeRunWithProbes({3}));
    // The visibility list runs parallel to the overlays and has to grow with them, to 10 + 2 = 12
    // entries.
    run.m_abOverlayVisible.resize(12, 1);
    ASSERT_TRUE(StoreChild(dir.File("o.vek"), run));
    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("o.vek"), loaded));
    // The limit holds on loading too: the two surplus overlays are dropped, and the load still
    // succeeds.
    EXPECT_EQ(loaded.GetOverlayCount(), 10);
}

TEST(VekfileStore, LoggerPassFailParametersComeBackAndAreCopiedAsTheirOwnKind)
{
    ScratchDir dir;
    CVekfile run;
    run.m_pLoggerPassFailParameters = new COvenPassFailParameters;
    run.m_pLoggerPassFailParameters->SetFilePath(CString("C:\\limits.pfp"));
    ASSERT_TRUE(StoreChild(dir.File("pf.vek"), run));
    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("pf.vek"), loaded));
    ASSERT_NE(loaded.m_pLoggerPassFailParameters, nullptr);
    EXPECT_EQ(loaded.m_pLoggerPassFailParameters->GetFilePath(), CString("C:\\limits.pfp"));
    // The copy constructor must create a second object with the same contents. If both runs held
    // the same pointer, a change made through one would show in the other.
    CVekfile copy(loaded);
    ASSERT_NE(copy.m_pLoggerPassFailParameters, nullptr);
    EXPECT_NE(copy.m_pLoggerPassFailParameters, loaded.m_pLoggerPassFailParameters);
    EXPECT_EQ(copy.m_pLoggerPassFailParameters->GetFilePath(), CString("C:\\limits.pfp"));
}

TEST(VekfileStore, ProbeListsKeepDerivedEntriesInTheirPlaces)
{
    ScratchDir dir;
    CVekfile run;
    run.AddProbeResult(MakeProbe(1));
    auto* derived = new CDerivedProbeResult(2);
    derived->SetDerivedKind(CDerivedProbeResult::kindMean);
    // The loaded probe must return this 0 as the first entry of its listA.
    derived->AddSourceProbe(0, CDerivedProbeResult::listA);
    run.AddProbeResult(derived);
    run.AddProbeResult(MakeProbe(3));
    ASSERT_TRUE(StoreChild(dir.File("d.vek"), run));
    const auto tree = DumpFile(dir.File("d.vek"));
    EXPECT_EQ(tree.count("Record\\ProbeResults\\ProbeResult0"), 1u);
    // The stream name carries both the class and the place: the prefix says which kind of probe to
    // create, and the number is the index in the one common list. Plain and derived probes are not
    // numbered separately, so there is no ProbeResult1 here.
    EXPECT_EQ(tree.count("Record\\ProbeResults\\DerivedProbeResult1"), 1u);
    EXPECT_EQ(tree.count("Record\\ProbeResults\\ProbeResult2"), 1u);

    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("d.vek"), loaded));
    ASSERT_EQ(loaded.GetProbeCount(), 3);
    // The probe numbers 1, 2, 3 at indexes 0, 1, 2 show that the derived probe was not moved
    // behind the plain ones.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetProbeResult(i)->GetProbeNumber(), i + 1);
    auto* back = dynamic_cast<CDerivedProbeResult*>(loaded.GetProbeResult(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDerivedKind(), CDerivedProbeResult::kindMean);
    EXPECT_EQ(back->GetSourceProbe(0, CDerivedProbeResult::listA), 0);
    EXPECT_FALSE(loaded.GetProbeResult(0)->IsDerived());
}

TEST(VekfileStore, ProbeStreamsBeyondTheCountAreIgnored)
{
    ScratchDir dir;
    CVekfile run;
    for (int n : {1, 2, 3})
        run.AddProbeResult(MakeProbe(n));
    ASSERT_TRUE(StoreChild(dir.File("a.vek"), run));
    const auto tree = DumpFile(dir.File("a.vek"));

    // The same record over a collection that holds members 1 and 5 only.
    {
        // The blocks fix the order of closing: the inner storages go out of scope before the
        // storage that contains them, and root is closed last, before the file is loaded.
        CStructuredStorage root(dir.File("b.vek").c_str(), CStructuredStorage::modeCreate);
        {
            CStructuredStorage record("Record", &root);
            WriteStream(record, "ClassData", tree.at("Record\\ClassData"));
            for (const auto& [name, bytes] : tree) {
                // Copies the streams that lie directly in the record. "Record\" is seven
                // characters long, so a backslash found from position 7 on means a deeper level:
                // "Record\ProbeResults\ProbeResult1" has one at 19 and is left out. ClassData was
                // written above, and names without bytes are passed over.
                if (name.rfind("Record\\", 0) == 0 && name.find('\\', 7) == std::string::npos &&
                    name != "Record\\ClassData" && !bytes.empty())
                    WriteStream(record, name.substr(7).c_str(), bytes);
            }
            CStructuredStorage probes("ProbeResults", &record);
            WriteStream(probes, "ProbeResult1", tree.at("Record\\ProbeResults\\ProbeResult1"));
            // The bytes are those of the third probe under the number 5. The record still
            // announces three probes, so indexes 0 to 2 are the only ones looked for and this
            // stream is not picked up.
            WriteStream(probes, "ProbeResult5", tree.at("Record\\ProbeResults\\ProbeResult2"));
        }
        root.Close();
    }
    CVekfile loaded;
    ASSERT_TRUE(LoadChild(dir.File("b.vek"), loaded));
    // The length follows the count in the record, not the streams that were found. Places 0 and 2
    // have no stream and stay null, so the probe from ProbeResult1 keeps its index.
    ASSERT_EQ(loaded.m_aProbeResults.size(), 3u);
    EXPECT_EQ(loaded.m_aProbeResults[0], nullptr);
    ASSERT_NE(loaded.m_aProbeResults[1], nullptr);
    EXPECT_EQ(loaded.m_aProbeResults[1]->GetProbeNumber(), 2);
    EXPECT_EQ(loaded.m_aProbeResults[2], nullptr);
    // A list with gaps stores again without failing.
    EXPECT_TRUE(StoreChild(dir.File("c.vek"), loaded));
}

TEST(VekfileStore, ResetParametersOwnedOrLoadedInPlace)
{
    ScratchDir dir;
    CVekfile run;
    run.m_pResetParameters = new CResetParameters;
    // The pointer and this flag belong together: the flag marks the parameters as the run's own,
    // while a run that was merely given them keeps it at 0.
    run.m_bOwnsResetParameters = 1;
    run.m_pResetParameters->SetManualReset(3);
    ASSERT_TRUE(StoreChild(dir.File("r.vek"), run));

    CVekfile owned;
    ASSERT_TRUE(LoadChild(dir.File("r.vek"), owned));
    ASSERT_NE(owned.m_pResetParameters, nullptr);
    EXPECT_EQ(owned.m_bOwnsResetParameters, 1);
    EXPECT_EQ(owned.m_pResetParameters->GetManualReset(), 3u);

    // Parameters the run only received are read in place and stay the giver's.
    CResetParameters given;
    {
        CVekfile borrower;
        borrower.m_pResetParameters = &given;
        ASSERT_TRUE(LoadChild(dir.File("r.vek"), borrower));
        EXPECT_EQ(borrower.m_pResetParameters, &given);
        EXPECT_EQ(borrower.m_bOwnsResetParameters, 0);
    }
    EXPECT_EQ(given.GetManualReset(), 3u);

    CVekfile copy(owned);
    ASSERT_NE(copy.m_pResetParameters, nullptr);
    // A copy of an owning run gets parameters of its own and the flag as well. With a shared
    // pointer and both flags set, two runs would claim the same object.
    EXPECT_NE(copy.m_pResetParameters, owned.m_pResetParameters);
    EXPECT_EQ(copy.m_bOwnsResetParameters, 1);
}

}  // namespace vekfile_store_test
