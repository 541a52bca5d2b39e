// Run records of older and current schemas laid out by hand (tests/data),
// read through the real reader and checked field by field, with the defaults
// a file of each schema takes for what it does not hold.
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vekfile_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// KALVIX_SOURCE_DIR is set at build time, so the hex files are found whatever directory the tests
// run from. The trailing slash matters: file names are appended to this string as they are.
const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/run/tests/data/";

// One hand-laid file and the expected values kept in the table instead of being worked out from
// the schema number in the test body. The test derives its other expectations by comparing schema
// with the number at which a field appears.
struct RunFile {
    const char* file;
    int schema;
    int runType;            // row 45, or its old form in row 30
    bool furnaceDetails;    // new default survey details from the old flag
    int axisType;           // row 72 after the schema's rules
    double missedPercent;   // row 48, else row 36's rounded value
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RunFile. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RunFile& f, std::ostream* os)
{
    *os << f.file;
}

// The rows bracket the schema steps used in the test: fields that begin at schemas 5 to 17, for
// example, are absent in the schema 3 row and present in the schema 17 row. The missed percentage
// shows its two sources: 3.0 is the rounded value of schemas 17 and 21, 2.5 the exact one from
// schema 47 on.
const RunFile kRunFiles[] = {
    {"vekfile_schema00.hex", 0, 0, false, 8, 0.0},
    {"vekfile_schema02.hex", 2, 0, false, 8, 0.0},
    {"vekfile_schema03.hex", 3, 0, false, 8, 0.0},
    {"vekfile_schema17.hex", 17, 1, true, 8, 3.0},
    {"vekfile_schema21.hex", 21, 9, false, 8, 3.0},
    {"vekfile_schema47.hex", 47, 9, false, 8, 2.5},
    {"vekfile_schema50.hex", 50, 9, false, 8, 2.5},
    {"vekfile_schema57.hex", 57, 9, false, 7, 2.5},
};

// Times are compared exactly in milliseconds, values with the small tolerance of EXPECT_DOUBLE_EQ.
// None of the four checks stops the test, so one run shows every edge that is off.
void ExpectZoom(const CZoom& zoom, long long start, long long end, double low, double high)
{
    EXPECT_EQ(zoom.GetStartTime().GetMilliseconds(), start);
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), end);
    EXPECT_DOUBLE_EQ(zoom.GetLowValue(), low);
    EXPECT_DOUBLE_EQ(zoom.GetHighValue(), high);
}

}  // namespace

// The cases register under the prefix HandLaid/, so the plain TESTs further down can use the same
// suite name without being mixed with this fixture.
class VekfileReferenceFile : public ::testing::TestWithParam<RunFile>
{
};

// Most checks follow one pattern: from the schema that introduced a field the file's value is
// expected, before it the value of an untouched run. A third branch for s >= 3 appears where
// reading such a file sets a default that may differ from a new run's: the speed probe distance is
// 300 from schema 23, 100 for schemas 3 to 22, and the new run's value below 3.
TEST_P(VekfileReferenceFile, ReadsEveryFieldAndTheDefaultsOfItsSchema)
{
    const RunFile& c = GetParam();
    const int s = c.schema;
    // What a file leaves unchanged keeps a new run's value.
    const CVekfile fresh;
    CVekfile run;
    // The test stops here unless the whole record was read, as the field checks below mean nothing
    // on a partly filled run.
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + c.file), run), RecordRead::Whole);

    // Rows 1-22, every schema.
    EXPECT_EQ(run.m_bIsOverlay, 0);
    EXPECT_EQ(run.GetOperatorName(), CString("Ann"));
    EXPECT_EQ(run.GetNotes(), CString("Line 4 trial"));
    EXPECT_EQ(run.GetDownloadDateTime().GetStatus(), COleDateTime::valid);
    // COleDateTime counts days, with the time of day as the fraction: 45000.5 is noon, and the
    // start time 45000.25 on the next line is 06:00 of the same day.
    EXPECT_DOUBLE_EQ(static_cast<double>(run.GetDownloadDateTime()), 45000.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(run.GetStartDateTime()), 45000.25);
    EXPECT_EQ(run.GetFilename(), CString("C:\\Runs\\r1.vek"));
    EXPECT_DOUBLE_EQ(run.m_tempLoggerInternal.GetCelsius(), 31.5);
    EXPECT_EQ(run.GetLoggerName(), CString("LG-7"));
    EXPECT_EQ(run.m_nReserved1, 7);
    EXPECT_EQ(run.m_nReserved2, 8);
    EXPECT_EQ(run.m_nReserved3, 9);
    EXPECT_EQ(run.m_nCreateArg, 5);
    // The count is asserted first because the next line indexes element 1.
    ASSERT_EQ(run.GetStartTimeCount(), 2);
    EXPECT_EQ(run.m_aStartTimes[1].GetMilliseconds(), 90000);
    EXPECT_EQ(run.GetEditKind(), s >= 6 ? 1 : s >= 2 ? 0 : fresh.GetEditKind());
    ExpectZoom(run.m_zoomUser, 1000, 61000, 20.0, 250.0);
    ExpectZoom(run.m_zoomFull, 0, 120000, 10.0, 260.0);
    ExpectZoom(run.m_zoomThird, 5000, 6000, -5.0, 5.0);
    EXPECT_EQ(run.GetZoomMode(), 3);

    // Rows 23-71 from schema 3.
    EXPECT_EQ(run.m_nOverlayMode, s >= 3 ? 1 : fresh.m_nOverlayMode);
    // Below schema 3 the list has to be empty; the literal empty vector states that directly
    // instead of relying on the new run.
    EXPECT_EQ(run.m_abOverlayVisible, s >= 3 ? std::vector<int>({1, 0}) : std::vector<int>());
    // Edit kind 0 marks a merged run, unless the file names the source.
    EXPECT_EQ(run.GetSourceType(), s >= 6 ? 2 : s >= 3 ? 3 : fresh.GetSourceType());
    EXPECT_EQ(run.m_nStopReason, s >= 5 ? 6 : fresh.m_nStopReason);
    EXPECT_EQ(run.m_bTelemetry, s >= 7 ? 1 : fresh.m_bTelemetry);
    EXPECT_EQ(run.m_strSurveyNotes, s >= 9 ? CString("survey") : fresh.m_strSurveyNotes);
    EXPECT_EQ(run.m_anSmoothingFactors, s >= 10 ? std::vector<int>({3, 4}) : std::vector<int>());
    EXPECT_EQ(run.m_nMissedSamples, s >= 11 ? 12 : fresh.m_nMissedSamples);
    EXPECT_DOUBLE_EQ(run.m_dMissedPercent, c.missedPercent);
    EXPECT_EQ(run.m_nLongestGapStart, s >= 11 ? 40 : fresh.m_nLongestGapStart);
    EXPECT_EQ(run.m_nLongestGap, s >= 11 ? 5 : fresh.m_nLongestGap);
    // For files below schema 12 nothing is claimed about this list. The size is asserted before
    // element 0 is read.
    if (s >= 12) {
        ASSERT_EQ(run.m_astrSourceFiles.GetSize(), 1);
        EXPECT_EQ(run.m_astrSourceFiles.GetAt(0), CString("C:\\a.vek"));
    }
    // Checked in both directions: from schema 13 the trail must exist, even with no entries in it,
    // and below that the pointer must stay null.
    EXPECT_EQ(run.m_pAuditTrail != nullptr, s >= 13);
    if (run.m_pAuditTrail) {
        EXPECT_EQ(run.m_pAuditTrail->GetCount(), 0);
    }
    // A file of schema 3 to 13 names no logger type: the old default.
    EXPECT_EQ(run.m_nLoggerType, s >= 14 ? 21 : s >= 3 ? 13 : fresh.m_nLoggerType);
    if (s >= 15) {
        EXPECT_DOUBLE_EQ(static_cast<double>(run.m_dtCorrection), 45001.0);
        EXPECT_EQ(run.m_strCorrection, CString("corr"));
    }
    EXPECT_EQ(run.m_strCompany, s >= 16 ? CString("Co") : fresh.m_strCompany);
    EXPECT_EQ(run.m_strSite, s >= 16 ? CString("Site") : fresh.m_strSite);
    EXPECT_EQ(run.m_bHasExtraResults, s >= 17 ? 1 : s >= 3 ? 0 : fresh.m_bHasExtraResults);
    EXPECT_EQ(run.m_nRunType, c.runType);
    EXPECT_EQ(run.m_pFurnaceSurveyDetails != nullptr, c.furnaceDetails);
    EXPECT_EQ(run.m_nReferenceProbe, s >= 20 ? 2 : s >= 3 ? 0 : fresh.m_nReferenceProbe);
    // Both error words are expected to be zero for every schema below 21, so there is no separate
    // branch for a new run here.
    EXPECT_EQ(run.m_wLastErrorExtra, s >= 21 ? 0x55 : 0);
    EXPECT_EQ(run.m_wLastError, s >= 21 ? 0x1234 : 0);
    EXPECT_EQ(run.m_nSpeedProbeDistance, s >= 23 ? 300 : s >= 3 ? 100 : fresh.m_nSpeedProbeDistance);
    EXPECT_EQ(run.m_tProcessEnd.GetMilliseconds(), s >= 24 ? 123456 : s >= 3 ? 0 : fresh.m_tProcessEnd.GetMilliseconds());
    EXPECT_EQ(run.m_strReportTitle, s >= 25 ? CString("Report") : s >= 3 ? CString() : fresh.m_strReportTitle);
    EXPECT_EQ(run.m_wTelemetryTx, s >= 28 ? 7 : fresh.m_wTelemetryTx);
    if (s >= 32) {
        EXPECT_DOUBLE_EQ(run.m_tempLogged1.GetCelsius(), 40.0);
        EXPECT_EQ(run.m_nLogged1a, 11);
        EXPECT_EQ(run.m_nLogged1b, 12);
        EXPECT_DOUBLE_EQ(static_cast<double>(run.m_dtLogged1), 45002.0);
        EXPECT_DOUBLE_EQ(run.m_tempLogged2.GetCelsius(), 41.0);
        EXPECT_EQ(run.m_nLogged2a, 21);
        EXPECT_EQ(run.m_nLogged2b, 22);
        EXPECT_DOUBLE_EQ(run.m_tempLogged3.GetCelsius(), 42.0);
    }
    EXPECT_EQ(run.m_bDetailsLocked, s >= 33 ? 1 : fresh.m_bDetailsLocked);
    // No version info in a plain archive: saved by an old version (bit 2).
    EXPECT_EQ(run.m_dwRunFlags, s >= 34 ? 0xDu : s >= 3 ? 0x4u : fresh.m_dwRunFlags);
    if (s >= 36) {
        EXPECT_EQ(run.m_nRunStatus, 1);
        EXPECT_EQ(run.m_bRoundValues, 1);
        EXPECT_EQ(run.m_nOrdinaryChannels, 6);
        EXPECT_EQ(run.m_bOffsetProbeNumbers, 1);
        EXPECT_EQ(run.m_bShowExtraProbe7, 1);
        EXPECT_EQ(run.m_strNotesImageName, CString("notes.bmp"));
    } else if (s >= 3) {
        // These defaults belong to schemas 3 to 35. Files below schema 3 take neither branch, so
        // their values are not checked here.
        EXPECT_EQ(run.m_nRunStatus, 2);
        EXPECT_EQ(run.m_bRoundValues, 0);
        EXPECT_EQ(run.m_nOrdinaryChannels, 0);
    }

    // Rows 72-82, every schema.
    EXPECT_EQ(run.m_nAxisMeasurementType, c.axisType);
    if (s >= 46) {
        EXPECT_DOUBLE_EQ(run.m_dAxisLow, -1.5);
        EXPECT_DOUBLE_EQ(run.m_dAxisHigh, 99.5);
    }
    EXPECT_EQ(run.m_nAxisUnit, s >= 48 ? 3 : fresh.m_nAxisUnit);
    // The value 2 is expected for every schema below 49, the oldest included, so it is written out
    // instead of taken from the new run.
    EXPECT_EQ(run.m_nNoiseRejection, s >= 49 ? 1 : 2);
    EXPECT_EQ(run.m_anTelemetryRx, s >= 50 ? std::vector<int>({44, 45}) : std::vector<int>());
    EXPECT_EQ(run.m_adNotesX, s >= 52 ? std::vector<double>({1.5}) : std::vector<double>());
    EXPECT_EQ(run.m_adNotesY, s >= 52 ? std::vector<double>({2.5}) : std::vector<double>());
    EXPECT_EQ(run.m_nReserved4, s >= 53 ? 77 : fresh.m_nReserved4);
    EXPECT_EQ(run.m_bShowExtraProbe17, s >= 53 ? 1 : fresh.m_bShowExtraProbe17);
    if (s >= 55) {
        EXPECT_EQ(run.m_nWaveProbeLayout, 2);
        EXPECT_EQ(run.m_nContactProbes, 3);
        EXPECT_EQ(run.m_nSpeedProbe1, 5);
        EXPECT_EQ(run.m_nSpeedProbe2, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(HandLaid, VekfileReferenceFile, ::testing::ValuesIn(kRunFiles),
                         [](const ::testing::TestParamInfo<RunFile>& info) {
                             // The name becomes the last part of the test name, as in Schema17.
                             // GoogleTest needs these names unique and alphanumeric, so two rows
                             // of the same schema would need another suffix.
                             return "Schema" + std::to_string(info.param.schema);
                         });

// A record cut short anywhere fails, whatever field the cut falls in.
TEST(VekfileReferenceFile, EveryShortenedCurrentRecordFails)
{
    const archive_bytes::Bytes whole = ReadHexFile(kDataDir + "vekfile_schema57.hex");
    // Lengths 0, 7, 14 and so on are tried, which covers the empty record and cuts at varying
    // places within fields while keeping the number of reads small. The full length is left out by
    // the comparison, since that record reads whole.
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        // A new run for each length, so that fields filled by an earlier partial read cannot
        // influence the next one.
        CVekfile run;
        const archive_bytes::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(ReadWholeRecord(part, run), RecordRead::Threw) << size;
    }
}

// The current record in a compound file with its probe trace beside it, both
// laid out by hand: the run reads the trace from its collection.
TEST(VekfileReferenceFile, CurrentRecordReadsItsProbeTraceFromTheCompoundFile)
{
    // Declared before the run so that it is destroyed after it.
    model_a::ScratchDir dir;
    const std::string path = dir.File("one_probe.vek");
    // Each pair maps a path inside the compound file to the hex file that fills it. The record and
    // its probe trace sit in separate places, so a run read from the record bytes alone would not
    // have the trace.
    archive_bytes::WriteReferenceStorage(
        path, {{"Record/ClassData", kDataDir + "vekfile_schema57_one_probe.hex"},
               {"Record/ProbeResults/ProbeResult0",
                std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/probes/tests/data/probe_result_schema3.hex"}});
    CVekfile run;
    ASSERT_TRUE(model_a::LoadChild(path, run));
    EXPECT_EQ(run.GetOperatorName(), CString("Ann"));
    EXPECT_EQ(run.m_anTelemetryRx, std::vector<int>({44, 45}));
    // Asserted before element 0 is taken, and the pointer is checked for null before it is used.
    ASSERT_EQ(run.m_aProbeResults.size(), 1u);
    const CProbeResult* probe = run.m_aProbeResults[0];
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetProbeNumber(), 4);
    EXPECT_EQ(probe->GetLabel(), CString("TC1"));
    EXPECT_EQ(probe->GetSampleCount(), 2);   // the edited values are the active ones
    EXPECT_EQ(probe->GetProbeFlags(), 0x10);
}

}  // namespace vekfile_reference_test
