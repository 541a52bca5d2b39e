#pragma once
// A scratch folder of the running test case, made empty and removed
// afterwards, with helpers to put and read whole files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kalvix::testing {

class TestCaseFolder
{
public:
    // The folder is named by the prefix, the process and the test case, so
    // that cases run at once (and two folders of one case) stay apart.
    explicit TestCaseFolder(const std::string& prefix)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? std::string(info->test_suite_name()) + "-" + info->name() : "none";
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~TestCaseFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TestCaseFolder(const TestCaseFolder&) = delete;
    TestCaseFolder& operator=(const TestCaseFolder&) = delete;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Folder() const { return m_dir.string(); }
    const std::filesystem::path& Dir() const { return m_dir; }

    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Touch(const std::string& path) { Put(path, "x"); }

private:
    std::filesystem::path m_dir;
};

}  // namespace kalvix::testing
