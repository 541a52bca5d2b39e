// The device manager: the logger types it tells by product id, plugging a
// fake logger in under umockdev, the hand-overs to a fake main program, its
// options file, and the start-up against another device manager.
#ifdef KALVIX_HAVE_UMOCKDEV
// Before Qt, whose "signals" keyword glib's headers use as a name.
#include <umockdev.h>
#endif

#include "devicemanager/vtl_device_manager_app.h"
#include "devicemanager/vtl_device_manager_dlg.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_port.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/threaded_port.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace device_manager_test {

using kalvix::ui::test::CThreadedPort;

// The USB paths the device manager sees.
class CFakeUsb : public IUsbDeviceEnumerator
{
public:
    // Set directly by the tests. The order matters, since the first path that belongs to a logger
    // decides the window's type.
    std::vector<std::string> paths;
    std::vector<std::string> EnumerateDevicePaths() override { return paths; }
    bool GetDriverGeneration(const std::string&, int* generation) override
    {
        *generation = 4;
        return true;
    }
    // Builds a path in the form the program parses, with four lower-case hex digits for each id:
    // product 0x5036 and serial 1 end in "pid_5036#1". The vendor is the maker's unless a test
    // passes another.
    static std::string Path(int productId, unsigned vendorId = GetUsbMakerVendorId(), int serial = 1)
    {
        char path[96];
        std::snprintf(path, sizeof path, "usb#vid_%04x&pid_%04x#%d", vendorId, static_cast<unsigned>(productId),
                      serial);
        return path;
    }
};

// Gives each test a temporary folder holding the runtime files, a program folder with the language
// table, and the options. The environment points there, so a test meets neither the user's own
// options nor another test's. The app is not started here, because many tests first write options
// or remove files.
class DeviceManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kalvix_devmgr_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/run");
        std::filesystem::create_directories(root + "/program/Langpack/en");
        // A copy, so that a test can delete the table without harming the source tree.
        std::filesystem::copy_file(KALVIX_SOURCE_DIR "/langpack/en/VtlDeviceManager.tsv",
                                   root + "/program/Langpack/en/VtlDeviceManager.tsv");
        setenv("KALVIX_RUNTIME_DIR", (root + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        // The enumerator is set for the whole process and points into this fixture, so TearDown
        // has to take it back before the fixture goes.
        SetUsbDeviceEnumerator(&usb);
    }
    void TearDown() override
    {
        SetUsbDeviceEnumerator(nullptr);
        // Releases a mark that the test may have left in this process, before the runtime folder
        // is removed.
        CKalvixInterface::ReleaseRunningMark();
        unsetenv("KALVIX_RUNTIME_DIR");
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(root);
    }
    std::string ProgramFolder() const { return root + "/program/"; }
    std::string OptionsFile() const { return root + "/config/kalvix/VtlDeviceManager.ini"; }
    void WriteOptions(const std::string& text)
    {
        std::filesystem::create_directories(root + "/config/kalvix");
        std::ofstream(OptionsFile()) << text;
    }
    // Starts the app as main does, with a program folder that ends in a slash. A failed start is
    // recorded but the object is still returned.
    std::unique_ptr<CVtlDeviceManagerApp> Start()
    {
        auto app = std::make_unique<CVtlDeviceManagerApp>(QString::fromStdString(ProgramFolder()));
        EXPECT_TRUE(app->InitInstance({}));
        return app;
    }
    // Takes the wording from the running app's own table, so the tests compare texts without
    // repeating them. The app must have been started.
    CString Text(int id, const char* name = "") const
    {
        return app->GetMainWindow()->Text(id, name);
    }

    std::string root;
    CFakeUsb usb;
    std::unique_ptr<CVtlDeviceManagerApp> app;
    std::vector<std::string> boxes;
    // Answers each message box with OK and keeps its text, so no test blocks on a dialog. It is
    // declared after boxes and so destroyed before it, as the handler writes there.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDOK;
    }};
};

// A main program in the test: it holds the running mark and answers on its
// window's port from a thread of its own.
class CFakeMainProgram
{
public:
    // The two arguments are the answers to the questions whether it can communicate and whether it
    // can be brought forward; 0 means no.
    CFakeMainProgram(int canDoComms, int canActivate)
    {
        // Called for its effect, not its answer: it takes the running mark that the destructor
        // releases.
        CKalvixInterface::IsProgramRunning(FALSE);
        const SKalvixMessages& messages = SKalvixMessages::Get();
        // The port answers on its own thread. The device manager runs on the test's thread and may
        // wait there for a reply that this thread could not give at the same time.
        m_port = std::make_unique<CThreadedPort>(CKalvixInterface::WindowPortName(), [=, this](QObject* target) {
            kalvix::ui::OnWindowMessage(target, messages.identity,
                                        [=](CWindowMessageEvent&) { return LRESULT(messages.identity); });
            kalvix::ui::OnWindowMessage(target, messages.canDoComms,
                                        [=](CWindowMessageEvent&) { return LRESULT(canDoComms); });
            kalvix::ui::OnWindowMessage(target, messages.canActivate,
                                        [=](CWindowMessageEvent&) { return LRESULT(canActivate); });
            // One handler serves three messages: activate is counted by itself, download and reset
            // together as commands.
            for (const UINT command : {messages.startDownload, messages.startReset, messages.activate})
                kalvix::ui::OnWindowMessage(target, command, [this, command](CWindowMessageEvent&) {
                    (command == SKalvixMessages::Get().activate ? m_activations : m_commands)++;
                    return LRESULT(1);
                });
        });
    }
    ~CFakeMainProgram() { CKalvixInterface::ReleaseRunningMark(); }
    int Commands() const { return m_commands; }
    int Activations() const { return m_activations; }

private:
    // Atomic because the port's thread counts while the test's thread reads.
    std::atomic<int> m_commands{0};
    std::atomic<int> m_activations{0};
    // Declared last and so destroyed first, while the counters its handlers use still exist.
    std::unique_ptr<CThreadedPort> m_port;
};

// Processes events for about 100 ms, ten rounds of 10 ms. Tests call it before reading the
// counters, so that a message still on its way has time to arrive and a count of 0 means
// something.
void Settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

// An id outside the five gives 0, which stands for no logger; 0x5034 lies between known ids and
// must still not match.
TEST(LoggerTypes, TheProductIdsOfTheFiveLoggers)
{
    const std::pair<int, int> cases[] = {{0x584C, 19}, {0x5033, 23}, {0x5433, 24}, {0x5035, 25},
                                         {0x5036, 26}, {0x5034, 0},  {0, 0}};
    for (const auto& [productId, type] : cases)
        EXPECT_EQ(CVtlDeviceManagerDlg::LoggerTypeOfProductId(productId), type) << std::hex << productId;
}

// A missing file and a stored 0 both give type 25, while a stored 24 is kept.
TEST_F(DeviceManager, TheLastLoggerDetectedDecidesTheFirstWindow)
{
    const std::pair<const char*, int> cases[] = {
        {"", 25}, {"[OPTIONS]\nLastLoggerDetected=0\n", 25}, {"[OPTIONS]\nLastLoggerDetected=24\n", 24}};
    for (const auto& [file, type] : cases) {
        std::filesystem::remove(OptionsFile());
        if (*file != '\0')
            WriteOptions(file);
        app = Start();
        EXPECT_EQ(app->GetMainWindow()->GetLoggerType(), type) << file;
        // Ended before the next round: with "app = Start()" alone, the old app would live on until
        // the new one had started.
        app.reset();
    }
    // The options of the last round are still on disk, so this start has type 24 and the title
    // must carry that type's name.
    app = Start();
    EXPECT_EQ(app->GetMainWindow()->windowTitle().toStdString(), Text(10, "Korb3 Lite").GetString());
    EXPECT_FALSE(app->GetMainWindow()->isVisible());
}

TEST_F(DeviceManager, ADesktopWithoutANotificationAreaIsSaidOnceWithoutABox)
{
    // The test platform has no notification area, as a bare X server has
    // none.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    // The start succeeds all the same; the lack is kept as a notice and not shown in a box.
    app = Start();
    ASSERT_EQ(app->Notices().size(), 1U);
    EXPECT_NE(app->Notices()[0].find("this desktop has no notification area"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

// The message has to be built into the program, since the table that holds the other texts is the
// thing missing.
TEST_F(DeviceManager, WithoutItsTextsItTellsSoAndEnds)
{
    std::filesystem::remove(root + "/program/Langpack/en/VtlDeviceManager.tsv");
    // Built by hand, because Start expects InitInstance to succeed.
    CVtlDeviceManagerApp lone(QString::fromStdString(ProgramFolder()));
    EXPECT_FALSE(lone.InitInstance({}));
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], "The resource DLL could not be loaded.  Please reinstall the software.  If this problem "
                        "persists, contact Vantrel.");
}

TEST_F(DeviceManager, AnyDeviceChangeShowsTheWindowWhileALoggerIsPluggedIn)
{
    app = Start();
    CVtlDeviceManagerDlg* window = app->GetMainWindow();
    usb.paths = {"usb#vid_1234&pid_0001#1"};
    window->OnDeviceChange();
    EXPECT_FALSE(window->isVisible());
    // The first logger's path decides.
    usb.paths = {"usb#vid_1234&pid_0001#1", CFakeUsb::Path(0x5036), CFakeUsb::Path(0x5033)};
    window->OnDeviceChange();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetLoggerType(), 26);
    // With a logger plugged in, item 1008 is shown and 1009 hidden. When the window is opened from
    // the tray without one, 1009 is shown.
    EXPECT_FALSE(window->GetDlgItem(1008)->isHidden());
    EXPECT_TRUE(window->GetDlgItem(1009)->isHidden());
    // OK only hides the window: the next device change brings it back for the same logger.
    window->OnOK();
    EXPECT_FALSE(window->isVisible());
    window->OnDeviceChange();
    EXPECT_TRUE(window->isVisible());
    window->OnOK();
    // OK has also saved the options. peek gives EOF for a missing file as well as for an empty
    // one.
    EXPECT_NE(std::ifstream(OptionsFile()).peek(), EOF);
}

TEST_F(DeviceManager, AnotherMakersDeviceWithALoggersProductIdIsNoLogger)
{
    app = Start();
    // Flipping two bits gives a vendor id that differs from the maker's whatever that is, so only
    // the vendor can be the reason for the refusal.
    usb.paths = {CFakeUsb::Path(0x5033, GetUsbMakerVendorId() ^ 0x0101)};
    app->GetMainWindow()->OnDeviceChange();
    EXPECT_FALSE(app->GetMainWindow()->isVisible());
    EXPECT_EQ(app->GetMainWindow()->GetLoggerType(), 25);
}

TEST_F(DeviceManager, SwitchedOffItDoesNothingNotEvenBringingTheMainProgramForward)
{
    WriteOptions("[OPTIONS]\nDontDisplayDialogWhenLoggerDetected=1\n");
    app = Start();
    // This main program would agree to come forward, so 0 activations show that the option stopped
    // the device manager before it asked for that.
    CFakeMainProgram kalvix(1, 1);
    usb.paths = {CFakeUsb::Path(0x5033)};
    app->GetMainWindow()->OnDeviceChange();
    Settle();
    EXPECT_EQ(kalvix.Activations(), 0);
    EXPECT_FALSE(app->GetMainWindow()->isVisible());
}

// The window stays hidden in both rounds: a running main program takes its place even when it
// cannot be brought forward.
TEST_F(DeviceManager, ARunningMainProgramIsBroughtForwardOnlyWhenItCanBe)
{
    app = Start();
    usb.paths = {CFakeUsb::Path(0x5033)};
    for (const int canActivate : {0, 1}) {
        // Made anew in each round, so the mark is released before the next one takes it.
        CFakeMainProgram kalvix(1, canActivate);
        app->GetMainWindow()->OnDeviceChange();
        Settle();
        EXPECT_EQ(kalvix.Activations(), canActivate);
        EXPECT_FALSE(app->GetMainWindow()->isVisible());
    }
}

// The main program answers 0 to whether it can communicate, so neither command is sent and each
// attempt shows its own text, 4 for download and 3 for reset.
TEST_F(DeviceManager, ABusyMainProgramGetsNoDownloadAndTheUserIsTold)
{
    app = Start();
    {
        // Limited to this block, so that it has given up the mark and the port name before the
        // ready one takes them.
        CFakeMainProgram busy(0, 1);
        app->GetMainWindow()->OnDownload();
        app->GetMainWindow()->OnReset();
        Settle();
        EXPECT_EQ(busy.Commands(), 0);
        EXPECT_EQ(boxes, (std::vector<std::string>{Text(4).GetString(), Text(3).GetString()}));
    }
    boxes.clear();
    CFakeMainProgram ready(1, 1);
    app->GetMainWindow()->OnDownload();
    Settle();
    EXPECT_EQ(ready.Commands(), 1);
    // A download that is handed over also brings the main program forward.
    EXPECT_EQ(ready.Activations(), 1);
    EXPECT_TRUE(boxes.empty());
}

// No mark is held and the program folder has no "Kalvix", so the hand-over can neither reach a
// main program nor start one. The window then closes as with OK, which stores the ticked box and
// the type 23 of product 0x5033.
TEST_F(DeviceManager, WithoutTheMainProgramItTellsSoAndClosesAsOnOk)
{
    app = Start();
    CVtlDeviceManagerDlg* window = app->GetMainWindow();
    usb.paths = {CFakeUsb::Path(0x5033)};
    window->OnDeviceChange();
    ASSERT_TRUE(window->isVisible());
    window->CheckDlgButton(1005, 1);
    window->OnDownload();
    EXPECT_EQ(boxes, std::vector<std::string>{Text(1).GetString()});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(app->Options().m_dontDisplayDialogWhenLoggerDetected, 1);
    std::ifstream saved(OptionsFile());
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("DontDisplayDialogWhenLoggerDetected=1"), std::string::npos) << text;
    EXPECT_NE(text.find("LastLoggerDetected=23"), std::string::npos) << text;

    // A main program that cannot be started: its error number is shown.
    std::ofstream(ProgramFolder() + "Kalvix") << "not a program";
    boxes.clear();
    // The failed hand-over above has hidden the window, so it is shown again to see that this one
    // hides it too.
    window->show();
    window->OnDownload();
    EXPECT_EQ(boxes, std::vector<std::string>{"Kalvix could not be started (error 5)."});
    EXPECT_FALSE(window->isVisible());
}

// Closing differs from OK: it emits finished, which main connects to the application's quit. The
// options must be stored on this way out too.
TEST_F(DeviceManager, ClosingTheWindowEndsTheDeviceManagerAndKeepsItsOptions)
{
    app = Start();
    CVtlDeviceManagerDlg* window = app->GetMainWindow();
    bool ended = false;
    QObject::connect(window, &QDialog::finished, [&ended] { ended = true; });
    // Opened by hand with no logger plugged in, which is the case that shows item 1009.
    window->OnTrayCommand(CVtlDeviceManagerDlg::kOpenCommand);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->GetDlgItem(1009)->isHidden());
    window->CheckDlgButton(1005, 1);
    window->close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(window->IsClosed());
    std::ifstream saved(OptionsFile());
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("DontDisplayDialogWhenLoggerDetected=1"), std::string::npos) << text;
}

TEST_F(DeviceManager, TheMainProgramIsStartedWithTheWordOfTheHandOver)
{
    // A main program that writes down its arguments.
    const std::string program = ProgramFolder() + "Kalvix";
    // The script writes to a file beside itself, where the loop below looks for it.
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    app = Start();
    app->GetMainWindow()->OnReset();
    std::string started;
    // Polls for up to 3 seconds. The shell creates the file before echo fills it, so an empty read
    // means to go on waiting.
    for (int waited = 0; waited < 3000 && started.empty(); waited += 20) {
        QThread::msleep(20);
        std::ifstream(ProgramFolder() + "started") >> started;
    }
    EXPECT_EQ(started, "KALVIX-Reset");
    EXPECT_TRUE(boxes.empty());
}

#ifdef KALVIX_HAVE_UMOCKDEV
TEST_F(DeviceManager, AKorbThreePluggedInShowsItsWindow)
{
    // Without the preload the added device would not be seen, so the test fails at once with the
    // reason instead of after the timeout.
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload == nullptr || std::strstr(preload, "umockdev") == nullptr)
        FAIL() << "run it under umockdev-wrapper, as its ctest entry does";
    UMockdevTestbed* testbed = umockdev_testbed_new();
    // Started after the testbed exists, so that the app watches the simulated devices.
    app = Start();
    CVtlDeviceManagerDlg* window = app->GetMainWindow();
    // The testbed supplies the event and the fake enumerator the path. The path is set first, so
    // it is already there when the event arrives.
    usb.paths = {CFakeUsb::Path(0x5033)};
    gchar* device = umockdev_testbed_add_device(testbed, "usb", "kalvix-logger", nullptr, "idVendor", "fff0",
                                                "idProduct", "5033", nullptr, "DEVTYPE", "usb_device", nullptr);
    ASSERT_NE(device, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (!window->isVisible() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetLoggerType(), 23);
    EXPECT_EQ(window->windowTitle().toStdString(), Text(10, "Korb3").GetString());
    umockdev_testbed_remove_device(testbed, device);
    g_free(device);
    // The app ends before the testbed it has been watching is released.
    app.reset();
    g_object_unref(testbed);
}
#else
// Fails on purpose, so that a build without umockdev does not look as if the plug-in case had
// passed.
TEST(DeviceManagerPlugIn, RunsUnderUmockdev)
{
    FAIL() << "umockdev is missing: the plug-in case was left out (scripts/deps.sh installs umockdev and "
              "libumockdev-dev)";
}
#endif

// An older device manager on a busy machine: it holds the mark and answers
// the instance check only after the usual answer time, the first times it
// is asked; the close message lets its window go.
TEST_F(DeviceManager, AnOlderDeviceManagerSlowToAnswerIsStillClosed)
{
    // Stands for the older one's mark. flock belongs to the open file, so this lock also conflicts
    // with an exclusive one asked for through another open in the same process.
    const int mark = open(CVtlDeviceManagerApp::MarkPath().toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                          0600);
    ASSERT_GE(mark, 0);
    ASSERT_EQ(flock(mark, LOCK_SH), 0);
    std::atomic<int> checks{0};
    std::atomic<int> closes{0};
    {
        CThreadedPort older(CVtlDeviceManagerApp::WindowPortName(), [&](QObject* target) {
            const UINT instanceCheck = RegisterWindowMessage(CVtlDeviceManagerDlg::kInstanceCheckMessage);
            kalvix::ui::OnWindowMessage(target, instanceCheck, [&, instanceCheck](CWindowMessageEvent&) {
                // The first two answers take twice the time a sender waits and so come too late;
                // the third comes at once. That is why at least 3 checks are counted below.
                if (++checks <= 2)
                    QThread::msleep(2 * CKalvixInterface::kAnswerTimeoutMs);
                return static_cast<LRESULT>(instanceCheck);
            });
            kalvix::ui::OnWindowMessage(target, RegisterWindowMessage(CVtlDeviceManagerDlg::kCloseMessage),
                                        [&, target](CWindowMessageEvent&) {
                                            ++closes;
                                            // Queued, so that the port is deleted after this
                                            // handler has returned; deleting it here would destroy
                                            // the object that is still delivering the message.
                                            QMetaObject::invokeMethod(
                                                target,
                                                [target] {
                                                    qDeleteAll(target->findChildren<kalvix::ui::CMessagePort*>());
                                                },
                                                Qt::QueuedConnection);
                                            return LRESULT(1);
                                        });
        });
        ASSERT_TRUE(older.Listening());
        app = Start();
        EXPECT_GE(checks, 3);
        EXPECT_EQ(closes, 1) << "the older one is told to close";
        EXPECT_FALSE(app->GetMainWindow() == nullptr);
    }
    // The older port's block has ended, so an answer under this name comes from the new app. The
    // mark is still held by the test until the close below.
    EXPECT_TRUE(kalvix::ui::IsPortAlive(CVtlDeviceManagerApp::WindowPortName(), 1000))
        << "the newer one listens in its place";
    close(mark);
}

// Two device managers, as programs: the newer replaces the older; "STOP"
// closes the one running and ends; with none running it ends as well.
TEST_F(DeviceManager, ANewerDeviceManagerReplacesTheOlderAndStopEndsIt)
{
    // The deadlines are for a program that hangs, long enough for a
    // sanitizer build on a busy machine.
    constexpr int kProgramDeadlineMs = 20000;
    const QString program = QStringLiteral(DEVICEMANAGER_PROGRAM);
    const std::filesystem::path folder = std::filesystem::path(DEVICEMANAGER_PROGRAM).parent_path();
    // The program looks for its texts beside its own executable, so this fails early if the build
    // did not put them there.
    ASSERT_TRUE(std::filesystem::exists(folder / "Langpack/en/VtlDeviceManager.tsv"));
    // Contains the runtime and configuration folders set in SetUp, so the programs started here
    // use the test's folders and agree with it on the port name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The programs must not inherit the umockdev preload this test may be running under.
    environment.remove(QStringLiteral("LD_PRELOAD"));
    QProcess stopAlone;
    stopAlone.setProcessEnvironment(environment);
    stopAlone.start(program, {QStringLiteral("STOP")});
    // It ends by itself.
    ASSERT_TRUE(stopAlone.waitForFinished(kProgramDeadlineMs));
    EXPECT_EQ(stopAlone.exitStatus(), QProcess::NormalExit);

    QProcess first;
    QProcess second;
    for (QProcess* process : {&first, &second})
        process->setProcessEnvironment(environment);
    first.start(program, QStringList());
    ASSERT_TRUE(first.waitForStarted());
    const QString port = CVtlDeviceManagerApp::WindowPortName();
    // waitForStarted says only that the process exists; the port shows that its window is ready.
    // The count covers the sleeps alone, so time spent inside IsPortAlive comes on top.
    for (int waited = 0; waited < kProgramDeadlineMs && !kalvix::ui::IsPortAlive(port, 100); waited += 50)
        QThread::msleep(50);
    ASSERT_TRUE(kalvix::ui::IsPortAlive(port, 100));
    second.start(program, QStringList());
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(first.waitForFinished(kProgramDeadlineMs)) << "the older device manager closes";
    // The first one has ended and the second still runs, so it was a replacement and not both
    // giving way.
    EXPECT_EQ(second.state(), QProcess::Running);
    // The older port is gone by now but the newer one may not listen yet, so it is waited for as
    // well.
    for (int waited = 0; waited < kProgramDeadlineMs && !kalvix::ui::IsPortAlive(port, 100); waited += 50)
        QThread::msleep(50);
    EXPECT_TRUE(kalvix::ui::IsPortAlive(port, 100)) << "the newer one took the window's place";
    QProcess stop;
    stop.setProcessEnvironment(environment);
    stop.start(program, {QStringLiteral("STOP")});
    EXPECT_TRUE(stop.waitForFinished(kProgramDeadlineMs));
    EXPECT_TRUE(second.waitForFinished(kProgramDeadlineMs)) << "STOP closes the running one";
    // Reached even after a failed wait, since the checks above do not end the test, so no program
    // is left running.
    if (second.state() != QProcess::NotRunning)
        second.kill();
}

}  // namespace device_manager_test
