// The real program in processes of its own, with a private runtime folder
// and a program folder copied from the build's: a second start with a file
// hands the file to the first and ends without a window of its own.
#include "kalvix/app/ui/tests/app_ui_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace second_start_test {

using namespace app_ui_fixture;

class SecondStartTest : public ::testing::Test
{
protected:
    SecondStartTest()
    {
        namespace fs = std::filesystem;
        const fs::path source(KALVIX_PROGRAM_DIR);
        program = folder.Path("program");
        fs::create_directories(program);
        fs::copy_file(source / "Kalvix", fs::path(program) / "Kalvix");
        fs::copy(source / "Langpack", fs::path(program) / "Langpack", fs::copy_options::recursive);
        fs::copy_file(source / "Installation.ini", fs::path(program) / "Installation.ini");
        // Copied from the build with its marker: it keeps its settings in itself.
        fs::copy_file(source / kalvix::win::kBuildMarkerFile, fs::path(program) / kalvix::win::kBuildMarkerFile);
        // Its OPC UA server takes a free port: never the one another program holds.
        std::ofstream(program + "/Vantrel.ini")
            << "[MISC]\nStartupNumberFiles=0\nShowWizardsOnStartup=0\n[GENERAL]\nOPCUAListenAddress=127.0.0.1:0\n"
            << "[BluetoothDevicesSection]\nEnableBluetooth=0\n";
        // A socket path must stay short: the runtime folder is not in the
        // scratch folder.
        char pattern[] = "/tmp/kxrt-XXXXXX";
        const char* made = mkdtemp(pattern);
        runtime = made ? made : folder.Path("runtime");
    }
    ~SecondStartTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }

    QProcessEnvironment Environment(int quitAfterMs, const std::string& report) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KALVIX_RUNTIME_DIR", QString::fromStdString(runtime));
        env.insert("KALVIX_QUIT_AFTER_MS", QString::number(quitAfterMs));
        env.insert("KALVIX_REPORT_OPEN_RUNS", QString::fromStdString(report));
        return env;
    }

    bool WaitForSocket(int timeoutMs) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& entry : std::filesystem::directory_iterator(runtime))
                if (entry.path().extension() == ".sock")
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The first program started with no file, up once its socket is there;
    // false (with what it said) when it did not come up.
    bool StartFirst(QProcess& first, int quitAfterMs, const std::string& report, std::string& said) const
    {
        first.setProcessEnvironment(Environment(quitAfterMs, report));
        first.start(QString::fromStdString(program + "/Kalvix"), QStringList());
        if (first.waitForStarted(10000) && WaitForSocket(10000))
            return true;
        first.kill();
        first.waitForFinished(2000);
        said = first.readAllStandardError().toStdString();
        return false;
    }

    ScratchFolder folder;
    std::string program;
    std::string runtime;
};

TEST_F(SecondStartTest, AFileGoesToTheRunningProgram)
{
    const std::string run = WriteRunFile(folder.Path("handed over.vek"));
    // The first keeps running long enough to take the file on a busy
    // machine; the second's own quit timer is far later than it may take.
    QProcess first;
    std::string said;
    ASSERT_TRUE(StartFirst(first, 20000, folder.Path("first.txt"), said)) << "the first program did not come up: " << said;

    QProcess second;
    second.setProcessEnvironment(Environment(60000, folder.Path("second.txt")));
    second.start(QString::fromStdString(program + "/Kalvix"), {QString::fromStdString(run)});
    ASSERT_TRUE(second.waitForStarted(10000));
    // It ends at once, long before its own quit timer, without a window.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(Read(folder.Path("second.txt")), "");

    if (!first.waitForFinished(40000)) {
        first.kill();
        first.waitForFinished(2000);
        FAIL() << "the first program did not end";
    }
    EXPECT_EQ(Read(folder.Path("first.txt")), run + "\n");
}

// The same account on another display, with another home, is another
// desktop session: its start never hands its file to this session's
// program, it opens the file in a window of its own.
TEST_F(SecondStartTest, AnotherSessionOfTheSameUserStartsOnItsOwn)
{
    const std::string run = WriteRunFile(folder.Path("other session.vek"));
    // Both run long enough to open what they were given on a busy machine.
    QProcess first;
    std::string said;
    ASSERT_TRUE(StartFirst(first, 10000, folder.Path("first.txt"), said)) << "the first program did not come up: " << said;
    std::filesystem::create_directories(folder.Path("other home"));
    QProcessEnvironment elsewhere = Environment(10000, folder.Path("second.txt"));
    elsewhere.insert("DISPLAY", ":77");
    elsewhere.insert("HOME", QString::fromStdString(folder.Path("other home")));
    QProcess second;
    second.setProcessEnvironment(elsewhere);
    second.start(QString::fromStdString(program + "/Kalvix"), {QString::fromStdString(run)});
    ASSERT_TRUE(second.waitForStarted(10000));
    for (QProcess* p : {&second, &first})
        if (!p->waitForFinished(40000)) {
            p->kill();
            p->waitForFinished(2000);
            FAIL() << "a program did not end";
        }
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(Read(folder.Path("second.txt")), run + "\n") << "the second session opened its own file";
    EXPECT_EQ(Read(folder.Path("first.txt")), "") << "nothing was handed to the first session";
}

// The sample run the build makes opens in the real program from the command
// line, as the start script gives it.
TEST_F(SecondStartTest, TheBuildsSampleOpens)
{
    const std::filesystem::path sample = std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek";
    ASSERT_TRUE(std::filesystem::exists(sample));
    const std::string run = folder.Path("Sample Oven Run.vek");
    std::filesystem::copy_file(sample, run);
    QProcess program_;
    program_.setProcessEnvironment(Environment(1500, folder.Path("opened.txt")));
    program_.start(QString::fromStdString(program + "/Kalvix"), {QString::fromStdString(run)});
    ASSERT_TRUE(program_.waitForStarted(10000));
    // As long as the two sessions above get: a sanitizer build on a busy
    // machine takes several times its usual four seconds.
    if (!program_.waitForFinished(40000)) {
        program_.kill();
        program_.waitForFinished(2000);
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(program_.exitCode(), 0) << program_.readAllStandardError().toStdString();
    EXPECT_EQ(Read(folder.Path("opened.txt")), run + "\n");
}

}  // namespace second_start_test
