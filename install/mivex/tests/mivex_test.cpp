// Mivex with the stand-in OPC server kit: what it registers, and what it
// does without the kit or without the main program.
#include "install/mivex/mivex.h"

#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mivex_test {

namespace fs = std::filesystem;

// Each test builds its own installation folder from the parts it needs, and reads back the file in
// which the kit records a registration.
class Mivex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        char pattern[] = "/tmp/kalvix_mivex_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The record lies in the new, empty folder, so its mere existence shows that something was
        // registered.
        setenv("KALVIX_OPC_REGISTRATION_FILE", Record().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("KALVIX_OPC_REGISTRATION_FILE");
        fs::remove_all(root);
    }
    std::string Record() const { return root + "/registration"; }
    // Copied under the name Register loads; copy_file throws if the kit is not there, which fails
    // the test.
    void AddKit() { fs::copy_file(KALVIX_OPC_KIT, root + "/" + mivex::kKitFile); }
    // Register asks only for a regular file, so a one-line script will do.
    void AddMainProgram() { std::ofstream(root + "/" + mivex::kMainProgram) << "#!/bin/sh\n"; }

    std::string root;
    std::vector<std::string> boxes;
    // Declared after the vector it fills, so it is gone before the vector is.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDOK;
    }};
};

TEST_F(Mivex, WithKitAndMainProgramTheServerIsRegistered)
{
    AddKit();
    AddMainProgram();
    EXPECT_EQ(mivex::Register(root), 42);
    std::ifstream in(Record());
    std::stringstream text;
    text << in.rdbuf();
    // The executable is recorded with its full path, built from the folder given to Register.
    EXPECT_EQ(text.str(), "[{CECF85F5-FC97-41DC-A317-0917DACB8071}]\nName=Vantrel Server\n"
                          "Description=Vantrel Zentrio OPC Server\nExecutable=" + root + "/Kalvix\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Mivex, WithoutTheMainProgramNothingIsRegistered)
{
    AddKit();
    EXPECT_EQ(mivex::Register(root), 42);
    EXPECT_FALSE(fs::exists(Record()));
    // A missing main program is passed over silently, unlike a missing kit.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Mivex, WithoutTheKitTheTechnicianIsTold)
{
    AddMainProgram();
    EXPECT_EQ(mivex::Register(root), 42);
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to open WtOPCSvr.dll"});
    EXPECT_FALSE(fs::exists(Record()));
}

}  // namespace mivex_test
