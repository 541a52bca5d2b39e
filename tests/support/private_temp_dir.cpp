// Every test program gets a temporary folder of its own. Tests name their
// files after what they hold ("probe_pictures/probe.png", "run.vek"), and
// programs running at once (the shards of one test program, two test runs
// on one machine) must not write or delete each other's files. The folder
// is made under TEST_TMPDIR (or TMPDIR, or /tmp) before the tests start,
// given to them as TEST_TMPDIR (what testing::TempDir() returns) and
// removed when the program ends; KALVIX_KEEP_TEST_TMPDIR=1 keeps it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace {

std::string BaseFolder()
{
    for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "/tmp";
}

class CPrivateTestFolder
{
public:
    CPrivateTestFolder()
    {
        std::string pattern = BaseFolder();
        while (pattern.size() > 1 && pattern.back() == '/')
            pattern.pop_back();
        // Short: a test's local sockets live in it too.
        pattern += "/kx-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return; // the tests keep the shared folder
        m_path = pattern;
        setenv("TEST_TMPDIR", (m_path + "/").c_str(), 1);
    }
    ~CPrivateTestFolder()
    {
        const char* keep = std::getenv("KALVIX_KEEP_TEST_TMPDIR");
        if (m_path.empty() || (keep != nullptr && *keep == '1'))
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CPrivateTestFolder(const CPrivateTestFolder&) = delete;
    CPrivateTestFolder& operator=(const CPrivateTestFolder&) = delete;

private:
    std::string m_path;
};

const CPrivateTestFolder g_privateTestFolder;

} // namespace
