/*
 * Builds version-4 files record by record with V4Writer and checks the runs, curves and process
 * files made from them. LegacyRunRecords leaves the end marker off so that a test can add records
 * before calling End; LegacyRun closes the same records, and CurveFile makes the smaller curve
 * files. The fixture writes them to a folder that also stands in for drive C, which lets paths
 * stored inside a file lead to its neighbours. Tests then go either straight through
 * CV4VekConverter, with Open before Convert, or through LoadVekfile and CVekStore.
 */
#include "kalvix/model/legacy/v4_vek_converter.h"
#include "kalvix/model/legacy/tests/v4_vek_writer.h"

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace v4_vek_converter_test {

using v4_vek_writer::V4Data;
using v4_vek_writer::V4Writer;

// Gives each test a folder of its own. The process id and the test name are both part of its name,
// so tests running at the same time in separate processes do not overwrite each other's files,
// many of which are called B9917302.VEK.
class V4VekConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("kalvix_v4conv_" + std::to_string(::getpid()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        RegisterModelClasses();
        // Stored paths on drive C name files of the test's folder.
        SetDriveFolder('C', m_dir.string().c_str());
    }
    void TearDown() override
    {
        // The drive mapping is taken back before the folder goes, so it does not outlast the test
        // and point later lookups at a removed folder.
        SetDriveFolder('C', nullptr);
        std::filesystem::remove_all(m_dir);
    }

    // Returns the full path of the file written. The stream is closed when the function returns,
    // so the bytes are on disk before the caller opens the file. Writing the same name twice in
    // one test replaces the earlier file.
    std::string Write(const char* name, V4Writer& w)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
        return path;
    }

    std::filesystem::path m_dir;
};

// The records of a recorded run without its end marker: pass 0 and pass 1
// globals, two probes, three zones with names and set temperatures, a line
// oven of 2000 mm passed from sample 60 to 64 (0.5 mm/ms), two kiln
// features, memos, a zoom and a tolerance-curve reference.
V4Writer LegacyRunRecords(int device = 3, int32_t id = 47, const char* curve = "C:\\TOL1.VEK")
{
    V4Writer w;
    w.Global0(0, device, id).Global0(1, device, id).Global1(1, 1, 10, 0, 100, {1, 2}).Global2(1);
    std::vector<unsigned> rising(120);
    // The first sample, 2500, is read back as 2.5 degrees. The rising values let a test notice
    // samples that are lost or out of order, while the second probe stays level at 2600, or 2.6.
    for (unsigned i = 0; i < rising.size(); ++i)
        rising[i] = 2500 + 10 * i;
    w.Probe(1, 1, rising).Probe(1, 2, std::vector<unsigned>(120, 2600));
    w.TextRecord(1, 1, 0, 0, "Line 3");
    w.TextRecord(1, 1, 1, 0, "Top");
    w.TextRecord(1, 1, 0, 3, "500");
    w.TextRecord(5, 1, 0, 1, "Operator One");
    w.TextRecord(5, 1, 0, 3, curve);
    // The blanks around the name are part of the test: the product name is expected as "Board A",
    // without them.
    w.TextRecord(6, 1, 0, 2, " Board A ");
    // These two sample numbers give the line speed. Samples are 1000 ms apart, so 60 to 64 is 4000
    // ms, and an oven of 2000 mm passed in that time makes 0.5 mm/ms.
    w.Record(2, 1, 0, 8, V4Data(30).Text(2, "60").Text(12, "64"));
    // Zone lengths come out as differences of these positions: 500, then 1200 - 500 = 700, and for
    // the last zone 2000 - 1200 = 800, where 2000 is the oven length from the record after this
    // one.
    w.Columns(1, 13, {"500", "1200", "0"}, 1);
    w.Columns(1, 17, {"2000"});
    // Six columns of 10 bytes from byte 2, two temperatures for each zone: 150 and 160, 200 and
    // 210, 240 and 250. The two values of a pair differ so that their exchange during conversion
    // can be seen.
    V4Data tz(2 + 60 + 2);
    tz.Text(2, "150").Text(12, "160").Text(22, "200").Text(32, "210").Text(42, "240").Text(52, "250");
    w.Record(2, 1, 0, 11, tz);
    // Each name has a field of 30 bytes, starting at byte 2, so the three names lie at 2, 32 and
    // 62.
    w.Record(2, 1, 0, 25, V4Data(2 + 30 * 3 + 20).U8(1, 2).Text(2, "Preheat").Text(32, "Soak").Text(62, "Peak"));
    // Two entries of 6 bytes follow a header of 6, at bytes 6 and 12. Each holds a kind, an
    // identity byte and a 32-bit position: kind 1, identity 0xFD at 300 mm, then kind 0, identity
    // 12 at 900 mm.
    V4Data feats(6 + 2 * 6);
    feats.U16(0, 2).U16(2, 6).U16(4, 6).U8(6, 1).U8(7, 0xFD).U32(8, 300).U8(12, 0).U8(13, 12).U32(14, 900);
    w.Record(2, 1, 0, 19, feats);
    w.Record(2, 1, 0, 0, V4Data(50).Text(0, "20").Text(10, "80").Text(30, "250").Text(40, "0"));
    w.Record(2, 1, 0, 23, V4Data(2).U16(0, 1));
    // The two colours, 77 at byte 6 and 0xFF00 at byte 10, are different so that a mix-up of the
    // two fields would show in the converted memo.
    w.Record(2, 1, 0, 24, V4Data(100).U32(6, 77).U32(10, 0xFF00).U16(26, 3).U16(44, 2250).U32(46, 500).U8(91, 0)
        .U8(93, 4).Text(95, "Peak"));
    return w;
}

V4Writer LegacyRun(int device = 3, int32_t id = 47)
{
    V4Writer w = LegacyRunRecords(device, id);
    w.End();
    return w;
}

// A curve file: pass 0 and pass 1 globals and one probe of three samples per
// channel number given.
V4Writer CurveFile(const std::vector<unsigned>& channels)
{
    V4Writer w;
    w.Global0(0, 3, 47).Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, channels).Global2(1);
    // The first sample tells the channels apart: channel 1 starts at 2100 and reads 2.1, channel 2
    // reads 2.2 and channel 3 reads 2.3. The curve tests use this to find out which probe a trace
    // was taken from, whatever number it carries afterwards.
    for (unsigned channel : channels)
        w.Probe(1, channel, {2000 + 100 * channel, 2100 + 100 * channel, 2200 + 100 * channel});
    w.End();
    return w;
}

// An empty slot is reported as -1, so a hole in the list shows up as a failed comparison instead
// of a null access.
std::vector<int> ProbeNumbers(const CVekfile& run)
{
    std::vector<int> numbers;
    for (const CProbeResult* probe : run.m_aProbeResults)
        numbers.push_back(probe ? probe->GetProbeNumber() : -1);
    return numbers;
}

// Acceptance rests on the passes present: a file with passes 0 and 1 opens, while one that also
// has a pass 2, or lacks pass 0, is refused. An empty file and one with the signature of an OLE
// compound file are refused too.
TEST_F(V4VekConverterTest, OpensLegacyRunsAndRefusesOthers)
{
    V4Writer run = LegacyRun();
    CV4VekConverter converter;
    ASSERT_TRUE(converter.Open(Write("B9917302.VEK", run).c_str(), 0));
    EXPECT_EQ(converter.GetPassCount(), 2);
    EXPECT_EQ(converter.GetFileKind(), 1);
    EXPECT_STREQ(converter.GetRunName().GetString(), "Line 3");

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    V4Writer withPass2 = LegacyRun();
    // Cuts off the 3 bytes of the end marker so that the pass 2 global stands among the records;
    // End then closes the file again.
    withPass2.Bytes().resize(withPass2.Bytes().size() - 3);
    withPass2.Global0(2, 3, 47).End();
    V4Writer onlyPass1;
    onlyPass1.Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, {1}).Global2(1).Probe(1, 1, {2500}).End();
    const Case cases[] = {
        {"compound.vek", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pass2.vek", withPass2.Bytes()},
        {"nopass0.vek", onlyPass1.Bytes()},
        {"empty.vek", {}},
    };
    for (const Case& c : cases) {
        V4Writer w;
        w.Bytes() = c.bytes;
        CV4VekConverter refused;
        EXPECT_FALSE(refused.Open(Write(c.name, w).c_str(), 0)) << c.name;
    }
    // Names of other files are opened only when they are regular files.
    const std::string fifo = (m_dir / "pipe.vek").string();
    // Opening a pipe for reading normally waits for a writer. Nothing writes to this one, so a
    // converter that opened it before looking at its type could hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CV4VekConverter pipe;
    EXPECT_FALSE(pipe.Open(fifo.c_str(), 0));
    CV4VekConverter folder;
    EXPECT_FALSE(folder.Open(m_dir.string().c_str(), 0));
}

// The last two cases share a file name and differ only in device type. Type 1 gives the date
// belonging to the name, 1 February 2002 05:30, whereas type 3 gives the one stamped in the global
// record, 1 January 1999 07:30.
TEST_F(V4VekConverterTest, DatesFollowTheDeviceType)
{
    struct Case
    {
        const char* name;
        int device;
        int year, month, day, hour, minute;
    };
    // The stamp of the writer's global record is B991730 (1 January 1999 07:30).
    const Case cases[] = {
        {"B9917302.VEK", 1, 1999, 1, 1, 7, 30},
        {"C0215302.VEK", 1, 2002, 2, 1, 5, 30},
        {"C0215302.VEK", 3, 1999, 1, 1, 7, 30},
    };
    for (const Case& c : cases) {
        V4Writer w = LegacyRun(c.device);
        CV4VekConverter converter;
        ASSERT_TRUE(converter.Open(Write(c.name, w).c_str(), 0));
        const COleDateTime start = converter.GetStartDateTime();
        EXPECT_EQ(start.GetYear(), c.year) << c.name << " device " << c.device;
        EXPECT_EQ(start.GetMonth(), c.month);
        EXPECT_EQ(start.GetDay(), c.day);
        EXPECT_EQ(start.GetHour(), c.hour);
        EXPECT_EQ(start.GetMinute(), c.minute);
    }
    V4Writer old = LegacyRun(0);
    // Only the writer is kept; its records are dropped and a minimal run is built with other
    // values in the globals. Its start time stays at 0.0, while the file date still gives 1999, so
    // the two dates are worked out separately.
    old.Bytes().clear();
    old.Global0(0, 0, 47, "B991730", 1, 99).Global0(1, 0, 47, "B991730", 1, 99).Global1(1, 1, 10, 0, 100, {1});
    old.Global2(1).Probe(1, 1, {2500}).End();
    CV4VekConverter converter;
    ASSERT_TRUE(converter.Open(Write("B9917302.VEK", old).c_str(), 0));
    EXPECT_DOUBLE_EQ(static_cast<DATE>(converter.GetStartDateTime()), 0.0);
    EXPECT_EQ(converter.GetFileDate().GetYear(), 1999);
}

TEST_F(V4VekConverterTest, StoreServesLegacyFilesReadOnly)
{
    V4Writer w = LegacyRun();
    const std::string path = Write("B9917302.VEK", w);
    CVekStore store(path.c_str());
    ASSERT_NE(store.Open(1), 0);
    EXPECT_DOUBLE_EQ(store.GetVersion(), 4.0);
    EXPECT_FALSE(store.IsWritable());
    CRuntimeClass found {};
    ASSERT_EQ(store.ReadClassInfo(&found), 1);
    EXPECT_STREQ(found.m_lpszClassName, "CVekfile");
    // Never writable: the store refuses the write before its legacy branch
    // (its not-writable code), and the file stays as it was.
    CVekfile run(0);
    EXPECT_EQ(store.WriteObject(&run), 0);
    EXPECT_NE(store.GetStoreError(), 0);
    EXPECT_EQ(store.Close(), 1);
    // Reads the file again after the refused write and the close, and compares it with the
    // writer's own bytes, so a change of even one byte or of the length is noticed.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, w.Bytes());
}

// The logger id decides both the name and the source type. Id 47 becomes part of "D235-47-00" with
// source type 0; 9999 and 9998 give no logger name and source types 3 and 4.
TEST_F(V4VekConverterTest, LoadVekfileFillsTheRun)
{
    struct Case
    {
        int32_t id;
        const char* logger;
        int sourceType;
    };
    const Case cases[] = {{47, "D235-47-00", 0}, {9999, "", 3}, {9998, "", 4}};
    for (const Case& c : cases) {
        V4Writer w = LegacyRun(3, c.id);
        CVekfile run(0);
        CString error;
        ASSERT_NE(LoadVekfile(&run, Write("B9917302.VEK", w).c_str(), error, 0), 0) << error.GetString();
        EXPECT_STREQ(run.GetLoggerName().GetString(), c.logger);
        EXPECT_EQ(run.GetSourceType(), c.sourceType);
        EXPECT_STREQ(run.GetFilename().GetString(), "Line 3");
        EXPECT_EQ(run.GetStartDateTime().GetYear(), 1999);
        EXPECT_EQ(run.GetMemoCount(), 1);
        EXPECT_EQ(run.GetSavedZoomCount(), 1);
        EXPECT_EQ(run.GetZoomMode(), 2);
        // The count covers both probes: 2 times 120 samples.
        EXPECT_EQ(run.GetReadingCount(), 240);
        EXPECT_NE(run.GetKeepFilenameOnLoad(), 0);
    }
}

TEST_F(V4VekConverterTest, RunTakesItsProbesResetParametersAndSetUp)
{
    V4Writer w = LegacyRun();
    CVekfile run(0);
    CString error;
    ASSERT_NE(LoadVekfile(&run, Write("B9917302.VEK", w).c_str(), error, 0), 0) << error.GetString();

    // Probe traces with their samples, numbers and labels.
    ASSERT_EQ(run.GetProbeCount(), 2);
    EXPECT_EQ(ProbeNumbers(run), (std::vector<int> {1, 2}));
    const CProbeResult* first = run.GetProbeResult(0);
    ASSERT_EQ(first->GetSampleCount(), 120);
    EXPECT_DOUBLE_EQ(first->GetValue(0), 2.5);
    EXPECT_DOUBLE_EQ(first->GetValue(119), 3.6);
    EXPECT_DOUBLE_EQ(run.GetProbeResult(1)->GetValue(5), 2.6);
    EXPECT_EQ(first->GetSegmentInterval(0).GetMilliseconds(), 1000);
    EXPECT_STREQ(first->GetLabel().GetString(), "Top");
    // Trace time is counted from the oven entry at sample 60: 60 samples of 1000 ms are 60000 ms.
    EXPECT_EQ(first->GetStartTime().GetMilliseconds(), 60000);
    EXPECT_EQ(first->GetProbeVariant(), 1);

    // Reset parameters, owned by the run: one probe, one interval list and
    // one trigger per probe record.
    const CResetParameters* reset = run.GetResetParameters();
    ASSERT_NE(reset, nullptr);
    EXPECT_NE(run.m_bOwnsResetParameters, 0);
    EXPECT_EQ(reset->GetProbeProfile()->GetProbeCount(), 2);
    EXPECT_EQ(reset->GetSampleProfile()->GetCount(), 2);
    ASSERT_EQ(reset->GetTriggerProfile()->GetCount(), 2);
    const CTriggerQuantity* trigger = run.GetTriggerQuantity(0, 0);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetTriggerType(), 1);
    EXPECT_DOUBLE_EQ(trigger->GetTriggerLevel(), 50.0);
    EXPECT_EQ(trigger->GetDefinedFlag(), 1);

    // Kept in memory only.
    EXPECT_EQ(run.IsLegacyImport(), 1);
    EXPECT_DOUBLE_EQ(run.GetLoggerInternalTemperature().GetCelsius(), -200.0);

    // The memo with its styles.
    ASSERT_EQ(run.GetMemoCount(), 1);
    const CMemo* memo = run.GetMemo(0);
    EXPECT_STREQ(memo->GetText().GetString(), "Peak");
    // Matches the memo record of LegacyRunRecords: 0xFF00 from byte 10 is the main colour and 77
    // from byte 6 the second one.
    EXPECT_EQ(memo->GetColour(), 0xFF00u);
    EXPECT_EQ(memo->GetSecondColour(), 77u);
    EXPECT_EQ(memo->GetPointerStyle(), 1);
    EXPECT_EQ(memo->IsPointerHidden(), 0);
}

TEST_F(V4VekConverterTest, SetUpBecomesAProcessFile)
{
    V4Writer w = LegacyRun();
    CVekfile run(0);
    CString error;
    ASSERT_NE(LoadVekfile(&run, Write("B9917302.VEK", w).c_str(), error, 0), 0) << error.GetString();
    const CProcessFile* file = run.GetProcessFile();
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->GetIdentityText().GetString(), "Operator One");

    // Three legacy zones framed by an entry and an exit zone.
    const COven* oven = file->GetOven();
    ASSERT_NE(oven, nullptr);
    ASSERT_EQ(oven->GetZoneCount(), 5);
    const char* names[] = {"", "Preheat", "Soak", "Peak", ""};
    // Lengths of the three legacy zones only, hence the index z - 1 in the loop. The entry and
    // exit zones lie outside the oven and are not checked for length; the three sum to the oven's
    // 2000 mm.
    const double lengths[] = {500, 700, 800};
    for (int z = 0; z < 5; ++z) {
        const CZone* zone = oven->GetZone(z);
        EXPECT_EQ(zone->IsInsideOven(), z == 0 || z == 4 ? 0 : 1) << z;
        EXPECT_STREQ(zone->GetName().GetString(), names[z]);
        if (z >= 1 && z <= 3) {
            EXPECT_DOUBLE_EQ(zone->GetLength().GetMillimeters(), lengths[z - 1]);
        }
    }
    EXPECT_DOUBLE_EQ(oven->GetLength().GetMillimeters(), 2000);
    EXPECT_EQ(oven->IsLocked(), 0);

    const CProduct* product = file->GetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_STREQ(product->GetProductName().GetString(), "Board A");
    EXPECT_EQ(product->GetPictureType(), 1);
    // This run has no XYInfo record, so the board length here does not come from the file.
    // BoardUnitsAndRealTimeRecordsReachTheSetUp covers boards that have one.
    EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), 1000);
    EXPECT_DOUBLE_EQ(product->GetThickness().GetMillimeters(), 1);
    ASSERT_EQ(product->GetProbeMapEntryCount(), 2);
    EXPECT_EQ(product->GetProbeMapEntry(1)->GetProbeNumber(), 2);

    const CRecipe* recipe = file->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    // Five oven-setting entries, the first and last at 0 degrees, the
    // legacy zones with their two set temperatures swapped.
    const COvenSettings& settings = recipe->GetOvenSettings();
    ASSERT_EQ(settings.GetZoneCount(), 5);
    CDegreesC a, b;
    ASSERT_TRUE(settings.GetZoneTemperatures(0, a, b));
    EXPECT_DOUBLE_EQ(a.GetCelsius(), 0.0);
    // Because of the entry zone in front, index 2 is the second legacy zone. Its record holds 200
    // and then 210, and the settings give 210 first.
    ASSERT_TRUE(settings.GetZoneTemperatures(2, a, b));
    EXPECT_DOUBLE_EQ(a.GetCelsius(), 210.0);
    EXPECT_DOUBLE_EQ(b.GetCelsius(), 200.0);
    ASSERT_TRUE(settings.GetZoneTemperatures(4, a, b));
    EXPECT_DOUBLE_EQ(b.GetCelsius(), 0.0);
    // 0.5 mm/ms with the entry at 60 000 ms: 30 000 mm, one minute after
    // the start.
    EXPECT_DOUBLE_EQ(recipe->GetLineSpeed().GetSpeed(0), 0.5);
    const COvenStart& start = recipe->GetOvenStart();
    EXPECT_DOUBLE_EQ(start.GetDistance().GetMillimeters(), 30000.0);
    EXPECT_EQ(start.GetTime().GetMilliseconds(), 60000);
    EXPECT_EQ(start.GetStartType(), 1);
    // The run starts at 07:30 and the entry is 60000 ms later, which gives 07:31.
    const COleDateTime clock = start.GetClockTime();
    EXPECT_EQ(clock.GetHour(), 7);
    EXPECT_EQ(clock.GetMinute(), 31);
    // Without a CustomUnits record: flag 0, no name, 1, 0, 4 and 4.
    const CCustomUnits& units = recipe->GetCustomUnits();
    EXPECT_EQ(units.GetUse(), 0);
    EXPECT_EQ(units.GetSetting1(), 1);
    EXPECT_EQ(units.GetSetting2(), 0);
    EXPECT_EQ(units.GetSetting4(), 4);
    // A run's memos go to the run, not to its recipe; no Cure record gives
    // maximum/minimum and time-at parameters only.
    EXPECT_EQ(recipe->GetMemoCount(), 0);
    EXPECT_EQ(recipe->GetAnalysisParametersCount(), 2);
    EXPECT_EQ(recipe->IsLocked(), 0);
}

// The records are those of a run with a Cure record added, but the file is named SETUP.VEK. Its
// memo then belongs to the recipe and the run gets none, the reverse of what
// SetUpBecomesAProcessFile expects for B9917302.VEK.
TEST_F(V4VekConverterTest, SetUpFileMemosAndCureGoToTheRecipe)
{
    V4Writer w = LegacyRunRecords();
    // Five temperatures and three times of 10-byte columns from byte 2.
    w.Columns(1, 1, {"150", "140", "130", "100", "200", "600", "1200", "1800"});
    w.End();
    // The store reads a set-up file as a process file; the converter also
    // fills a run from it.
    CV4VekConverter converter;
    ASSERT_TRUE(converter.Open(Write("SETUP.VEK", w).c_str(), 0));
    CVekfile run(0);
    ASSERT_EQ(converter.Convert(&run), 1);
    EXPECT_EQ(run.GetMemoCount(), 0);
    const CRecipe* recipe = run.GetRecipe();
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->GetMemoCount(), 1);
    // The complete Cure record adds one analysis to the two a run without it has.
    EXPECT_EQ(recipe->GetAnalysisParametersCount(), 3);

    // A short Cure record adds no value analysis.
    V4Writer shortCure = LegacyRunRecords();
    // Only two of the eight columns are present, so the count stays at 2. The rest of the file is
    // still converted, as the memo shows.
    shortCure.Columns(1, 1, {"150", "140"});
    shortCure.End();
    CV4VekConverter shortConverter;
    ASSERT_TRUE(shortConverter.Open(Write("SETUP2.VEK", shortCure).c_str(), 0));
    CProcessFile file;
    ASSERT_EQ(shortConverter.Convert(&file), 1);
    EXPECT_EQ(file.GetRecipe()->GetAnalysisParametersCount(), 2);
    EXPECT_EQ(file.GetRecipe()->GetMemoCount(), 1);
}

// The identities in the feature record are looked up in the user file. Door is defined with 253
// and has a picture; Fan is defined with 12 but names a picture that does not exist. Both must end
// up on the oven, Fan with a placeholder.
TEST_F(V4VekConverterTest, MimicsComeFromTheUserFile)
{
    std::filesystem::create_directories(m_dir / "Vantrel" / "Morlesk");
    std::filesystem::create_directories(m_dir / "Pics");
    {
        // Both streams live in this block so that they are closed, and the files complete, before
        // the run is loaded.
        std::ofstream ini(m_dir / "Vantrel" / "Morlesk" / "VTLUSERS.INI");
        ini << "[MIMICS]\nCount=2\nDoor=Main door,C:\\Pics\\door.bmp,253,x\nFan=Fan,C:\\Pics\\none.bmp,12,x\n";
        // Two pixels, red then blue (24 bits, one row padded to 8 bytes).
        const uint8_t bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0,
            0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 255, 255, 0, 0, 0, 0};
        std::ofstream pic(m_dir / "Pics" / "door.bmp", std::ios::binary);
        pic.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    }
    V4Writer w = LegacyRun();
    CVekfile run(0);
    CString error;
    ASSERT_NE(LoadVekfile(&run, Write("B9917302.VEK", w).c_str(), error, 0), 0) << error.GetString();
    const COven* oven = run.GetOven();
    ASSERT_NE(oven, nullptr);
    ASSERT_EQ(oven->GetMimicCount(), 2);
    // The identity byte 0xFD (-3 as a signed byte) is mimic 253.
    const CMimic* door = oven->GetMimic(0);
    EXPECT_DOUBLE_EQ(door->GetPosition().GetMillimeters(), 300);
    // The placement follows from the kind byte of the feature: 1 gives 3 here, and 0 gives 2 for
    // the fan.
    EXPECT_EQ(door->GetPlacement(), 3);
    EXPECT_STREQ(door->GetSource().GetString(), "_v4Door");
    EXPECT_STREQ(door->GetName().GetString(), "Main door");
    EXPECT_TRUE(door->IsLegacyPicture());
    // Turned by half a turn: the blue pixel comes first.
    const std::vector<uint8_t> bytes = BmpBytesFromDib(door->m_picture.GetBitmap());
    // Pixel data starts at byte 54, after headers of 14 and 40 bytes, and a pixel is stored as
    // blue, green, red. The first pixel being blue means 255 at byte 54 and 0 at byte 56;
    // unturned, the red pixel would give 0 and 255. A length of 60 covers both pixels.
    ASSERT_GE(bytes.size(), 60u);
    EXPECT_EQ(bytes[54], 255);
    EXPECT_EQ(bytes[56], 0);
    // A definition whose picture is missing gets the placeholder's name.
    const CMimic* fan = oven->GetMimic(1);
    EXPECT_EQ(fan->GetPlacement(), 2);
    EXPECT_STREQ(fan->GetSource().GetString(), "_v4Unknown");
    // It still shows on the oven: the placeholder is a picture of its own,
    // on a ground that its corner makes transparent.
    ASSERT_NE(fan->m_picture.GetBitmap(), nullptr);
    EXPECT_EQ(fan->m_picture.GetCornerColour(), static_cast<DWORD>(0xFFFFFF));
}

TEST_F(V4VekConverterTest, CurvesTakeTheirBandTraces)
{
    // A tolerance file with probes 1, 2 and 3: five traces numbered 1 to 5,
    // the middle one probe 3 and its copies on either side.
    V4Writer tolerance = CurveFile({1, 2, 3});
    CV4VekConverter converter;
    ASSERT_TRUE(converter.Open(Write("TOL1.VEK", tolerance).c_str(), 0));
    CToleranceCurve curve;
    ASSERT_EQ(converter.Convert(&curve), 1);
    EXPECT_EQ(ProbeNumbers(curve), (std::vector<int> {1, 2, 3, 4, 5}));
    // Read with CurveFile's start values, the five traces come from channels 1, 3, 3, 3 and 2. So
    // channel 2 moves to the end and becomes number 5, and channel 3 fills the three places in the
    // middle.
    const double firstValues[] = {2.1, 2.3, 2.3, 2.3, 2.2};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(curve.GetProbeResult(i)->GetValue(0), firstValues[i]) << i;
    // The copies have equal samples but must be objects of their own, not one trace entered
    // several times.
    EXPECT_NE(curve.GetProbeResult(1), curve.GetProbeResult(2));
    // Three probes of three samples make 9; the two copied traces are not counted, which would
    // give 15.
    EXPECT_EQ(curve.GetPointCount(), 9);
    ASSERT_NE(curve.GetAdditionalParameters(), nullptr);
    EXPECT_EQ(curve.GetAdditionalParameters()->m_nBandCount, 1);
    EXPECT_EQ(curve.GetAdditionalParameters()->m_bHasOffsets, 1);
    // A curve borrows its process file and never deletes it: the one the
    // conversion made is gone with it, not left behind.
    EXPECT_EQ(curve.GetProcessFile(), nullptr);

    struct Case
    {
        const char* name;
        std::vector<unsigned> channels;
        std::vector<int> numbers;
        double firstValue;
    };
    // A single probe stays at index 0, renumbered 3; probe 1 standing
    // second is moved, never held twice or lost.
    const Case ideals[] = {
        {"IDL1.VEK", {1}, {3}, 2.1},
        {"IDL3.VEK", {1, 2, 3}, {3, 2, 3}, 2.3},
        {"IDL4.VEK", {2, 1, 3}, {3, 2, 3}, 2.3},
    };
    for (const Case& c : ideals) {
        V4Writer w = CurveFile(c.channels);
        CV4VekConverter ideal;
        ASSERT_TRUE(ideal.Open(Write(c.name, w).c_str(), 0)) << c.name;
        CIdealCurve target;
        ASSERT_EQ(ideal.Convert(&target), 1);
        EXPECT_EQ(ProbeNumbers(target), c.numbers) << c.name;
        EXPECT_DOUBLE_EQ(target.GetProbeResult(0)->GetValue(0), c.firstValue) << c.name;
        // Sorting the pointers puts equal ones next to each other, so adjacent_find reports a
        // trace that is held twice. Together with the size check this shows that the traces are
        // only moved and renumbered. The value at index 0 is 2.3 for three probes, so channel 3
        // has come to the front.
        std::vector<const CProbeResult*> seen(target.m_aProbeResults.begin(), target.m_aProbeResults.end());
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << c.name;
        EXPECT_EQ(seen.size(), c.channels.size());
        EXPECT_EQ(target.GetProcessFile(), nullptr) << c.name;
    }
    // A class outside the table is not converted.
    CProduct product;
    // This converter has already converted a curve from the same open file, so the 0 is due to the
    // class of the target and not to the file.
    EXPECT_EQ(converter.Convert(&product), 0);
}

TEST_F(V4VekConverterTest, ReferencedFilesAreReadOneLevelDeep)
{
    // The run names a tolerance curve and, as its overlay, its own file.
    V4Writer tolerance = CurveFile({1, 2, 3});
    Write("TOL1.VEK", tolerance);
    V4Writer w = LegacyRunRecords();
    // The overlay names the file being loaded. If references were followed at every level, the
    // load would never end; the overlay having no overlay of its own shows that it stops after
    // one.
    w.TextRecord(5, 1, 0, 2, "C:\\B9917302.VEK");
    w.End();
    CVekfile run(0);
    CString error;
    ASSERT_NE(LoadVekfile(&run, Write("B9917302.VEK", w).c_str(), error, 0), 0) << error.GetString();
    ASSERT_EQ(run.GetOverlayCount(), 1);
    const CVekfile* overlay = run.GetOverlay(0);
    EXPECT_EQ(overlay->GetOverlayCount(), 0);
    // The overlay uses the very same process file object as the run, not an equal copy.
    EXPECT_EQ(overlay->GetProcessFile(), run.GetProcessFile());
    const CRecipe* recipe = run.GetRecipe();
    ASSERT_EQ(recipe->GetToleranceCurveCount(), 1);
    const CToleranceCurve* curve = recipe->GetToleranceCurve(0);
    EXPECT_EQ(curve->GetProbeCount(), 5);
    EXPECT_EQ(curve->GetProcessFile(), nullptr);

    // A referenced file that is a pipe, or missing, is left out.
    const std::string fifo = (m_dir / "TOL2.VEK").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // TOL2 is the pipe and TOL9 was never written. A bad reference must not make the run itself
    // fail: it still loads, only without a tolerance curve.
    for (const char* name : {"C:\\TOL2.VEK", "C:\\TOL9.VEK"}) {
        V4Writer named = LegacyRunRecords(3, 47, name);
        named.End();
        CVekfile other(0);
        ASSERT_NE(LoadVekfile(&other, Write("C0215302.VEK", named).c_str(), error, 0), 0) << name;
        EXPECT_EQ(other.GetRecipe()->GetToleranceCurveCount(), 0) << name;
    }
}

TEST_F(V4VekConverterTest, ConvertedRunReopensUnchangedFromTheCurrentFormat)
{
    V4Writer tolerance = CurveFile({1, 2, 3});
    Write("TOL1.VEK", tolerance);
    V4Writer w = LegacyRun();
    CVekfile run(0);
    CString error;
    ASSERT_NE(LoadVekfile(&run, Write("B9917302.VEK", w).c_str(), error, 0), 0) << error.GetString();
    ASSERT_EQ(run.GetRecipe()->GetToleranceCurveCount(), 1);

    // Vekfiles has to be created before the object is stored below it. A failed assertion leaves
    // only this lambda, not the test, so a broken save shows up again at the load that follows.
    auto save = [](CVekfile& source, const std::string& path) {
        CVekStore store(path.c_str());
        ASSERT_NE(store.Create(), 0);
        ASSERT_NE(store.GetRootStorage()->CreatePath("Vekfiles"), 0);
        ASSERT_NE(store.WriteObject(&source, nullptr, "Vekfiles\\Vekfile0"), 0);
        ASSERT_NE(store.Close(), 0);
    };
    const std::string first = (m_dir / "first.vek").string();
    save(run, first);
    CVekfile reopened(0);
    ASSERT_NE(LoadVekfile(&reopened, first.c_str(), error, 0), 0) << error.GetString();

    EXPECT_EQ(ProbeNumbers(reopened), ProbeNumbers(run));
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* a = run.GetProbeResult(i);
        const CProbeResult* b = reopened.GetProbeResult(i);
        // Equal counts are asserted first, so the loop cannot ask the reopened trace for a sample
        // it does not have.
        ASSERT_EQ(b->GetSampleCount(), a->GetSampleCount());
        for (int j = 0; j < a->GetSampleCount(); ++j)
            ASSERT_DOUBLE_EQ(b->GetValue(static_cast<unsigned>(j)), a->GetValue(static_cast<unsigned>(j))) << i;
        EXPECT_EQ(b->GetLabel(), a->GetLabel());
        EXPECT_EQ(b->GetStartTime().GetMilliseconds(), a->GetStartTime().GetMilliseconds());
    }
    ASSERT_EQ(reopened.GetMemoCount(), run.GetMemoCount());
    EXPECT_TRUE(*reopened.GetMemo(0) == *run.GetMemo(0));
    ASSERT_EQ(reopened.GetSavedZoomCount(), 1);
    EXPECT_TRUE(*reopened.GetSavedZoom(0) == *run.GetSavedZoom(0));
    EXPECT_EQ(reopened.GetZoomMode(), 2);
    // The file name (the current file's path from now on) and the reading
    // count are not stored.
    EXPECT_EQ(reopened.GetLoggerName(), run.GetLoggerName());
    EXPECT_EQ(reopened.GetOperatorName(), run.GetOperatorName());
    EXPECT_DOUBLE_EQ(static_cast<DATE>(reopened.GetStartDateTime()), static_cast<DATE>(run.GetStartDateTime()));
    EXPECT_DOUBLE_EQ(static_cast<DATE>(reopened.GetDownloadDateTime()), static_cast<DATE>(run.GetDownloadDateTime()));
    ASSERT_NE(reopened.GetProcessFile(), nullptr);
    EXPECT_TRUE(reopened.GetOven()->IsEqual(*run.GetOven()));
    EXPECT_TRUE(reopened.GetProduct()->IsEqual(*run.GetProduct()));
    const CRecipe* recipe = reopened.GetRecipe();
    EXPECT_TRUE(recipe->GetOvenStart().IsEqual(run.GetRecipe()->GetOvenStart()));
    EXPECT_TRUE(recipe->GetLineSpeed() == run.GetRecipe()->GetLineSpeed());
    EXPECT_TRUE(recipe->GetOvenSettings() == run.GetRecipe()->GetOvenSettings());
    EXPECT_TRUE(recipe->GetCustomUnits() == run.GetRecipe()->GetCustomUnits());
    // A recipe read from a file gains the area-under-curve analysis.
    EXPECT_EQ(recipe->GetAnalysisParametersCount(), run.GetRecipe()->GetAnalysisParametersCount() + 1);
    EXPECT_EQ(reopened.GetOven()->GetZoneCount(), 5);
    ASSERT_EQ(reopened.GetRecipe()->GetToleranceCurveCount(), 1);
    EXPECT_EQ(reopened.GetRecipe()->GetToleranceCurve(0)->GetProbeCount(), 5);
    ASSERT_NE(reopened.GetResetParameters(), nullptr);
    EXPECT_EQ(reopened.GetResetParameters()->GetProbeProfile()->GetProbeCount(), 2);

    // From then on the run is stable: saved and read again, its set-up and
    // traces stay as they are.
    const std::string second = (m_dir / "second.vek").string();
    save(reopened, second);
    CVekfile again(0);
    ASSERT_NE(LoadVekfile(&again, second.c_str(), error, 0), 0) << error.GetString();
    // The comparison is with the first reopened run and not with the converted one, because the
    // first reload adds an analysis. From there on, saving and loading must change nothing in the
    // process file.
    EXPECT_TRUE(again.GetProcessFile()->IsEqual(*reopened.GetProcessFile()));
    EXPECT_EQ(ProbeNumbers(again), ProbeNumbers(run));
    EXPECT_DOUBLE_EQ(again.GetProbeResult(0)->GetValue(119), run.GetProbeResult(0)->GetValue(119));
}

TEST_F(V4VekConverterTest, BoardUnitsAndRealTimeRecordsReachTheSetUp)
{
    struct Case
    {
        unsigned orientation;
        int pictureType;
    };
    // The four orientations map to picture types one by one, with no simple order: 0 to 1, 1 to 0,
    // 2 to 3 and 3 to 2.
    const Case cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}};
    for (const Case& c : cases) {
        V4Writer w = LegacyRunRecords();
        // XYInfo: bit 7 of byte 2 the alignment flag, byte 3 the orientation.
        w.Record(2, 1, 0, 21, V4Data(8).U8(2, 0x80).U8(3, c.orientation).U16(4, 300).U16(6, 200));
        // CustomUnits: long value, two words, flag, name.
        w.Record(2, 1, 0, 29, V4Data(20).U32(0, 7).U16(4, 5).U16(6, 6).U16(8, 1).Text(10, "Bar"));
        // RTInfo: value 12, marked with "X".
        w.Record(2, 1, 0, 31, V4Data(6).U16(0, 12).U8(4, 'X'));
        w.End();
        CV4VekConverter converter;
        ASSERT_TRUE(converter.Open(Write("B9917302.VEK", w).c_str(), 0));
        CVekfile run(0);
        ASSERT_EQ(converter.Convert(&run), 1);
        const CProduct* product = run.GetProduct();
        EXPECT_EQ(product->GetPictureType(), c.pictureType) << c.orientation;
        EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
        // Orientations 0 and 2 exchange length and width.
        const bool exchanged = c.orientation == 0 || c.orientation == 2;
        // The record holds 300 and 200. Orientation 1 keeps 300 as the length, while orientation 0
        // turns the board and makes it 200.
        EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), exchanged ? 200 : 300) << c.orientation;
        const CCustomUnits& units = run.GetRecipe()->GetCustomUnits();
        EXPECT_EQ(units.GetUse(), 1);
        EXPECT_STREQ(units.GetName().GetString(), "Bar");
        // The record's fields do not arrive in their stored order: the long value 7 is setting 1,
        // the second word, 6, is setting 2, and the first word, 5, is setting 3. Setting 4 is 5
        // here, against 4 in a run without this record.
        EXPECT_EQ(units.GetSetting1(), 7);
        EXPECT_EQ(units.GetSetting2(), 6);
        EXPECT_EQ(units.GetSetting3(), 5);
        EXPECT_EQ(units.GetSetting4(), 5);
        EXPECT_EQ(run.GetLegacyRealTimeInfo(), 12);
        // The real-time record also reaches the reset parameters: besides the value 12 kept on the
        // run, the sampling mode is expected to be 2.
        EXPECT_EQ(run.GetResetParameters()->GetSampleProfile()->GetSamplingMode(), 2);
        // The separate-tabs flag ends cleared.
        EXPECT_EQ(run.m_bSeparateLoggerTabs, 0);
    }
}

}  // namespace v4_vek_converter_test
