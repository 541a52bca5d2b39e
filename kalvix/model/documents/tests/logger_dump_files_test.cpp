// Logger dumps written as document files and as zip archives, read back (the
// archives through libzip, by content).
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_dump.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace logger_dump_files_test {

namespace {

// The same password is used for writing and for reading back, so an entry that stays unreadable
// points to the archive and not to the test.
constexpr const char* kDumpPassword = "Marlstop";

// Collects the messages shown and gives each test its own scratch directory. Only text 286 is
// loaded, the one the zip tests compare word for word.
class LoggerDumpFiles : public ::testing::Test
{
protected:
    LoggerDumpFiles() : m_texts({{286, "The dump could not be saved to %1."}})
    {
        SetDocumentMessageHandler([this](const CString& text, unsigned) { m_messages.push_back(text.GetString()); });
    }
    // Must run before the members go, because the handler appends to m_messages.
    ~LoggerDumpFiles() override { SetDocumentMessageHandler(nullptr); }

    // Hands a newly allocated file to the folder and keeps no pointer to it. The data goes in with
    // an explicit size, so zero bytes inside it survive.
    static void AddFile(CLoggerDumpFolder* folder, const char* name, const std::string& data)
    {
        auto* file = new CLoggerDumpFile(name);
        file->SetData(data.data(), data.size());
        folder->AddFile(file);
    }

    // The tree of a file-system logger: /Logger and /Run00 under the root,
    // a memory image beside them.
    static void FillSample(CLoggerDump& dump)
    {
        // The strings with zero bytes are built with their lengths (7, 10 and 4), since
        // construction from a bare literal would stop at the first zero. The contents are chosen
        // for the zip test: a name with a comma part, a text with mixed line ends and zeros, a
        // text starting with a newline, and binary data holding 0x0A that must not be treated as
        // text.
        CLoggerDumpFolder* logger = dump.GetRoot().AddFolder("/Logger");
        AddFile(logger, "Config,123", std::string("cfg\0bin", 7));
        AddFile(logger, "Log.txt", std::string("a\nb\r\nc\0d\n\0", 10));
        CLoggerDumpFolder* run = dump.GetRoot().AddFolder("/Run00");
        AddFile(run, "EventMarks.txt", "\n1\n");
        AddFile(&dump.GetRoot(), "MainProcessorUpperHalf", std::string("\x01\x00\x0A\xFF", 4));
    }

    static std::string Bytes(const CLoggerDumpFile* file)
    {
        return file ? std::string(file->GetData().begin(), file->GetData().end()) : std::string("<none>");
    }

    // Every entry of the archive with its contents, read with the password.
    static std::map<std::string, std::string> ReadZip(const std::string& path, const char* password)
    {
        // If the archive cannot be opened the map comes back empty, which then fails the caller's
        // comparison.
        std::map<std::string, std::string> entries;
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (!archive)
            return entries;
        // Set once for the archive, this password is used for the entries opened below.
        zip_set_default_password(archive, password);
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
            zip_stat_t info;
            zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &info);
            // Names ending in a slash are folders and carry no data, so compression and encryption
            // are checked for files only.
            if (name.back() != '/') {
                EXPECT_EQ(info.comp_method, ZIP_CM_DEFLATE) << name;
                EXPECT_EQ(info.encryption_method, ZIP_EM_TRAD_PKWARE) << name;
            }
            std::string data;
            if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) {
                char buffer[256];
                zip_int64_t got = 0;
                // zip_fread returns the number of bytes read, 0 at the end and a negative value on
                // an error. The loop ends on both of the latter, so got has to be looked at again
                // afterwards.
                while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
                    data.append(buffer, static_cast<std::size_t>(got));
                // A wrong password passes the one-byte check of the old
                // encryption once in 256 tries; the data then fails to
                // inflate, which is as unreadable as a refused open.
                if (got < 0)
                    data = "<unreadable>";
                zip_fclose(file);
            } else {
                data = "<unreadable>";
            }
            entries[name] = data;
        }
        // Closes the archive without writing anything back, which is all a read needs.
        zip_discard(archive);
        return entries;
    }

    model_a::ScratchDir m_dir;
    CScopedStringTable m_texts;
    std::vector<std::string> m_messages;
};

TEST_F(LoggerDumpFiles, DocumentFileRoundTripKeepsTheTreeAndEveryFileItsOwnData)
{
    CLoggerDump dump("Logger");
    FillSample(dump);
    const std::string path = m_dir.File("dump.vld");
    ASSERT_EQ(SaveLoggerDump(&dump, path.c_str()), 1);
    // Saving renames the dump to the path it was written to, and loading does the same for the new
    // object. The root folder keeps its own name, "Logger", as checked below.
    EXPECT_EQ(dump.GetName(), CString(path.c_str()));

    CLoggerDump read;
    ASSERT_EQ(LoadLoggerDump(&read, path.c_str(), 1), 1);
    EXPECT_EQ(read.GetName(), CString(path.c_str()));
    EXPECT_EQ(read.GetRoot().GetName(), CString("Logger"));
    ASSERT_EQ(read.GetRoot().GetFolders().size(), 2u);
    const CLoggerDumpFolder* logger = read.GetRoot().GetFolder(0);
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->GetName(), CString("/Logger"));
    ASSERT_EQ(logger->GetFiles().size(), 2u);
    EXPECT_EQ(logger->GetFile(0)->GetName(), CString("Config,123"));
    EXPECT_EQ(Bytes(logger->GetFile(0)), std::string("cfg\0bin", 7));
    EXPECT_EQ(Bytes(logger->GetFile(1)), std::string("a\nb\r\nc\0d\n\0", 10));
    // The two files must be separate objects, each with its own data, and not one object listed
    // twice.
    EXPECT_NE(logger->GetFile(0), logger->GetFile(1));
    // With two files the valid indexes are 0 and 1; one past the end gives null. GetFolder behaves
    // the same way below.
    EXPECT_EQ(logger->GetFile(2), nullptr);
    EXPECT_EQ(Bytes(read.GetRoot().GetFolder(1)->GetFile(0)), "\n1\n");
    EXPECT_EQ(Bytes(read.GetRoot().GetFile(0)), std::string("\x01\x00\x0A\xFF", 4));
    EXPECT_EQ(read.GetRoot().GetFolder(2), nullptr);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(LoggerDumpFiles, AnEmptyFolderStoresZeroCountsAndNoListStorages)
{
    CLoggerDump dump("Logger");
    dump.GetRoot().AddFolder("/Run07");
    const std::string path = m_dir.File("empty.vld");
    ASSERT_EQ(SaveLoggerDump(&dump, path.c_str()), 1);

    // The dump maps each path inside the file to its bytes. A key ending in a backslash is a
    // storage and one without is a stream, so a count of 0 for "LoggerDumpFiles\" means that the
    // list storage was never created.
    const auto tree = model_a::DumpFile(path);
    const std::string folder = "LoggerDumpFile\\RootLoggerDumpFolder\\LoggerDumpFolders\\LoggerDumpFolder0\\";
    ASSERT_EQ(tree.count(folder + "ClassData"), 1u);
    EXPECT_EQ(tree.count("LoggerDumpFile\\RootLoggerDumpFolder\\LoggerDumpFiles\\"), 0u);
    EXPECT_EQ(tree.count(folder + "LoggerDumpFolders\\"), 0u);
    EXPECT_EQ(tree.count(folder + "LoggerDumpFiles\\"), 0u);
    // The record ends with the two counts, both 0.
    const auto& record = tree.at(folder + "ClassData");
    // Checked first because the next line steps back 8 bytes from the end, two counts of 4 bytes
    // each.
    ASSERT_GE(record.size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(record.end() - 8, record.end()), std::vector<unsigned char>(8, 0));

    CLoggerDump read;
    ASSERT_EQ(LoadLoggerDump(&read, path.c_str(), 1), 1);
    ASSERT_NE(read.GetRoot().GetFolder(0), nullptr);
    // The reader has to take the zero counts as empty lists and not fail because the list storages
    // are absent.
    EXPECT_TRUE(read.GetRoot().GetFolder(0)->GetFolders().empty());
    EXPECT_TRUE(read.GetRoot().GetFolder(0)->GetFiles().empty());
}

TEST_F(LoggerDumpFiles, AByteCountBeyondTheStreamIsDamageNotAHugeFile)
{
    CLoggerDump dump("Logger");
    // Four bytes of data make the end of the record easy to locate: 4 bytes of count followed by
    // the 4 bytes "abcd".
    AddFile(&dump.GetRoot(), "Memory", "abcd");
    const std::string path = m_dir.File("damaged.vld");
    ASSERT_EQ(SaveLoggerDump(&dump, path.c_str()), 1);
    {
        // The file's record ends with its byte count (4) and the bytes:
        // raise the count far past what the stream holds.
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
        CStructuredStorage file("LoggerDumpFile\\RootLoggerDumpFolder\\LoggerDumpFiles\\LoggerDumpFile0", &root);
        model_a::Bytes record = model_a::ReadStream(file, "ClassData");
        ASSERT_GE(record.size(), 8u);
        // Points at the lowest byte of the count. The bytes FF FF FF 7F, lowest first, make
        // 0x7FFFFFFF or 2147483647, the largest positive 32-bit signed value, so a test for
        // negative counts alone would not notice it.
        const std::size_t at = record.size() - 8;
        record[at] = 0xFF;
        record[at + 1] = 0xFF;
        record[at + 2] = 0xFF;
        record[at + 3] = 0x7F;
        ASSERT_TRUE(model_a::WriteStream(file, "ClassData", record));
        // The storage is closed before the load, so the changed record is in the file when it is
        // opened again.
        ASSERT_NE(root.Close(), 0);
    }
    CLoggerDump read;
    // The load has to fail by returning 0, not by trying to provide two gigabytes for four bytes
    // of data.
    EXPECT_EQ(LoadLoggerDump(&read, path.c_str(), 0), 0);
}

TEST_F(LoggerDumpFiles, ZipMirrorsTheTreeUnderThePassword)
{
    CLoggerDump dump("Logger");
    FillSample(dump);
    const std::string path = m_dir.File("dump.zip");
    ASSERT_EQ(SaveLoggerDumpAsZip(&dump, path.c_str(), kDumpPassword), 1);
    EXPECT_TRUE(m_messages.empty());

    // Folder names lose their leading slash and gain a trailing one, and "Config,123" loses
    // everything from the comma. In Log.txt the bare newline becomes "\r\n", the existing "\r\n"
    // stays, the inner zero becomes "?" and the final zero is dropped. The newline that opens
    // EventMarks.txt stays bare. The memory image is copied byte for byte.
    const std::map<std::string, std::string> expected = {
        {"Logger/", ""},
        {"Logger/Config", std::string("cfg\0bin", 7)},
        {"Logger/Log.txt", "a\r\nb\r\nc?d\r\n"},
        {"Run00/", ""},
        {"Run00/EventMarks.txt", "\n1\r\n"},
        {"MainProcessorUpperHalf", std::string("\x01\x00\x0A\xFF", 4)},
    };
    // Comparing whole maps also catches entries that are missing or should not be there.
    EXPECT_EQ(ReadZip(path, kDumpPassword), expected);
    // Without the password the files do not open.
    EXPECT_EQ(ReadZip(path, "wrong").at("Logger/Config"), "<unreadable>");
}

TEST_F(LoggerDumpFiles, TextOfTxtEntries)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // A zero at the very end is dropped and other zeros become "?", so two zeros give a single
    // "?". A newline in first position is left alone while a later one gains "\r", and one that
    // already has it gains no second. Empty input stays empty.
    const Case cases[] = {
        {std::string("x\0y\0", 4), "x?y"},
        {std::string("\0\0", 2), "?"},
        {"\nx\ny", "\nx\r\ny"},
        {"a\r\nb", "a\r\nb"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> in(c.in.begin(), c.in.end());
        const std::vector<unsigned char> got = LoggerDumpZipText(in);
        EXPECT_EQ(std::string(got.begin(), got.end()), c.out) << c.in;
    }
}

TEST_F(LoggerDumpFiles, NamesThatWouldUnpackOutsideTheFolderRefuseTheWholeArchive)
{
    // The names cover a parent step alone and in the middle of a path, backslashes, and absolute
    // paths. "//abs" is there because removing one leading slash still leaves "/abs".
    const char* folderNames[] = {"/..", "/Run00/../../etc", "/Logger\\x", "//abs"};
    const char* fileNames[] = {"../evil", "..", "a\\b,1", "/etc/passwd"};
    for (const char* name : folderNames) {
        SCOPED_TRACE(name);
        // A fresh dump for each name makes sure that the refusal comes from that name and not from
        // an earlier one.
        CLoggerDump dump("Logger");
        dump.GetRoot().AddFolder(name);
        m_messages.clear();
        const std::string path = m_dir.File("bad.zip");
        EXPECT_EQ(SaveLoggerDumpAsZip(&dump, path.c_str(), kDumpPassword), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], "The dump could not be saved to " + path + ".");
    }
    for (const char* name : fileNames) {
        SCOPED_TRACE(name);
        CLoggerDump dump("Logger");
        // The valid folder shows that one bad file name is enough to refuse everything: no archive
        // with just the good entries is left behind.
        dump.GetRoot().AddFolder("/Logger");
        AddFile(&dump.GetRoot(), name, "x");
        EXPECT_EQ(SaveLoggerDumpAsZip(&dump, m_dir.File("bad.zip").c_str(), kDumpPassword), 0);
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("bad.zip")));
    }
    // The counterpart: two dots inside a longer name, a leading dot and a trailing slash are all
    // allowed, so the check must compare whole path parts and not search for "..".
    for (const char* safe : {"Logger/a..b", "Logger/.x", "Run00/"})
        EXPECT_TRUE(IsSafeLoggerDumpEntryName(safe)) << safe;
}

TEST_F(LoggerDumpFiles, AnArchiveThatCannotBeWrittenIsReportedAndAnOldFileStays)
{
    CLoggerDump dump("Logger");
    FillSample(dump);
    const std::string missing = m_dir.File("no-such-folder/dump.zip");
    EXPECT_EQ(SaveLoggerDumpAsZip(&dump, missing.c_str(), kDumpPassword), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The dump could not be saved to " + missing + ".");

    // A refused archive over an existing file leaves that file as it was.
    const std::string existing = m_dir.File("old.zip");
    // The temporary stream is closed at the end of the statement, so "old" is on disk before the
    // refused save starts.
    std::ofstream(existing) << "old";
    CLoggerDump bad("Logger");
    bad.GetRoot().AddFolder("/..");
    EXPECT_EQ(SaveLoggerDumpAsZip(&bad, existing.c_str(), kDumpPassword), 0);
    std::ifstream in(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(LoggerDumpFiles, ADocumentFileThatCannotBeWrittenReturnsZero)
{
    CLoggerDump dump("Logger");
    FillSample(dump);
    EXPECT_EQ(SaveLoggerDump(&dump, m_dir.File("no-such-folder/dump.vld").c_str()), 0);
    // Only the presence of a message is checked, as the fixture's table holds no text for a failed
    // document save.
    EXPECT_FALSE(m_messages.empty());
    EXPECT_EQ(SaveLoggerDump(nullptr, m_dir.File("x.vld").c_str()), 0);
}

}  // namespace

}  // namespace logger_dump_files_test
