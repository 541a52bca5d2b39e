#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace vekfile_save_test {

class VekfileSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        folder = std::filesystem::temp_directory_path() / ("vekfile_save_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        SetVekfileSaveOptions(&options);
    }
    void TearDown() override
    {
        SetVekfileSaveOptions(nullptr);
        CFileVersionInfo::SetSource({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The program's version block holds this file version.
    static void ProgramVersion(const std::string& text)
    {
        CFileVersionInfo::SetSource([text](const std::string&, CFileVersionInfo::Block& block) {
            block.translations = {{0x0409, 0x04b0}};
            block.values["\\StringFileInfo\\040904b0\\FileVersion\\"] = text;
            return true;
        });
    }

    std::filesystem::path folder;
    CGlobalOptions options{kFamilyOven};
};

TEST_F(VekfileSaveTest, ASaveStampsTheProgramsVersionAndTheFirstSaveOnlyOnce)
{
    CVekfile run;
    run.SetFilename((folder / "stamped.vek").string().c_str());
    ProgramVersion("8,1,2,0");
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    const CVersionInfo* version = run.GetVersionInfo();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->m_nFirstMajor, 8);
    EXPECT_EQ(version->m_nFirstMinor, 12);
    EXPECT_EQ(version->m_nLastMajor, 8);
    EXPECT_EQ(version->m_nLastMinor, 12);
    ProgramVersion("8.12");
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    EXPECT_EQ(version->m_nFirstMinor, 12);
    EXPECT_EQ(version->m_nLastMajor, 8);
    EXPECT_EQ(version->m_nLastMinor, 120);
    // The stamp is in the file.
    CVekfile again;
    CString error;
    ASSERT_TRUE(LoadVekfile(&again, run.GetFilename(), 0, &error));
    ASSERT_NE(again.GetVersionInfo(), nullptr);
    EXPECT_EQ(again.GetVersionInfo()->m_nLastMinor, 120);
    EXPECT_EQ(again.GetVersionInfo()->m_nFirstMinor, 12);
    // A version that cannot be read stamps 0 and 0.
    CFileVersionInfo::SetSource({});
    EXPECT_EQ(GetSavingProgramVersion(), 0.0);
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    EXPECT_EQ(version->m_nLastMajor, 0);
    EXPECT_EQ(version->m_nLastMinor, 0);
}

} // namespace vekfile_save_test
