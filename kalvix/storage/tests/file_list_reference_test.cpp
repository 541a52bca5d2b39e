// File lists of schemas 1 and 2 laid out by hand (tests/data): the record
// holds the count, each entry its own archive in a stream beside it, with a
// one-byte attribute in schema 1 and a four-byte one in schema 2, and the
// stored path in the stored (backslash) form.
#include "kalvix/storage/file_list.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace file_list_reference_test {

std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/storage/tests/data/" + name;
}

TEST(FileListReferenceFile, EntriesOfBothSchemas)
{
    model_a::ScratchDir dir;
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        const std::string schema = "file_list_schema" + std::to_string(s);
        const std::string path = dir.File("files" + std::to_string(s) + ".lst");
        archive_bytes::WriteReferenceStorage(path, {{"Record/ClassData", DataFile(schema + ".hex")},
                                                    {"Record/File0", DataFile(schema + "_entry0.hex")},
                                                    {"Record/File1", DataFile(schema + "_entry1.hex")}});
        CFileList list;
        ASSERT_TRUE(model_a::LoadChild(path, list));
        ASSERT_EQ(list.GetCount(), 2);
        struct Expected {
            const char* path;
            ULONGLONG size;
            BYTE attribute;
        } expected[] = {{"runs/oven/a.vek", 4096, 0x21}, {"b.vek", 70000, 0x01}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const CFileStatus* status = list.GetAt(i);
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->m_ctime.GetTime(), 1700000000 + i);
            EXPECT_EQ(status->m_mtime.GetTime(), 1700000100 + i);
            EXPECT_EQ(status->m_atime.GetTime(), 1700000200 + i);
            EXPECT_EQ(status->m_size, expected[i].size);
            EXPECT_EQ(status->m_attribute, expected[i].attribute);
            EXPECT_STREQ(status->m_szFullName, expected[i].path);
        }
    }
}

}  // namespace file_list_reference_test
