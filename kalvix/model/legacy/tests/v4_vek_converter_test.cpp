#include "kalvix/model/legacy/v4_vek_converter.h"
#include "kalvix/model/legacy/tests/v4_vek_writer.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/vek_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace v4_vek_converter_test {

using v4_vek_writer::V4Data;
using v4_vek_writer::V4Writer;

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
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const char* name, V4Writer& w)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
        return path;
    }

    std::filesystem::path m_dir;
};

// A recorded run: pass 0 and pass 1 globals, two probes, three zones,
// memos, a zoom and a tolerance-curve reference.
V4Writer LegacyRun(int device = 3, int32_t id = 47)
{
    V4Writer w;
    w.Global0(0, device, id).Global0(1, device, id).Global1(1, 1, 10, 0, 100, {1, 2}).Global2(1);
    w.Probe(1, 1, std::vector<unsigned>(120, 2500)).Probe(1, 2, std::vector<unsigned>(120, 2600));
    w.TextRecord(1, 1, 0, 0, "Line 3");
    w.TextRecord(1, 1, 1, 0, "Top");
    w.TextRecord(5, 1, 0, 1, "Operator One");
    w.TextRecord(5, 1, 0, 3, "C:\\Curves\\TOL1.VEK");
    w.Record(2, 1, 0, 8, V4Data(30).Text(2, "10").Text(12, "110"));
    w.Columns(1, 13, {"500", "1200"}, 1);
    w.Columns(1, 17, {"2000"});
    w.Record(2, 1, 0, 0, V4Data(50).Text(0, "20").Text(10, "80").Text(30, "250").Text(40, "0"));
    w.Record(2, 1, 0, 23, V4Data(2).U16(0, 1));
    w.Record(2, 1, 0, 24, V4Data(100).U16(44, 2250).U32(46, 500).U8(91, 0).U8(93, 4).Text(95, "Peak"));
    w.End();
    return w;
}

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
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CV4VekConverter pipe;
    EXPECT_FALSE(pipe.Open(fifo.c_str(), 0));
    CV4VekConverter folder;
    EXPECT_FALSE(folder.Open(m_dir.string().c_str(), 0));
}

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
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, w.Bytes());
}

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
        EXPECT_EQ(run.GetReadingCount(), 240);
        EXPECT_NE(run.GetKeepFilenameOnLoad(), 0);
    }
}

}  // namespace v4_vek_converter_test
