/*
 * Checks how a second start of the program finds the first one and talks to it: a mark in a
 * runtime folder tells that a program runs, and a port answers window messages. Most cases share a
 * fixture that points the runtime folder at a fresh temporary one, which keeps them apart from a
 * program in use on the same machine. The end-to-end case starts this same test binary as a child
 * that plays the second program, while the parent answers from its event loop. The remaining cases
 * cover the place and permissions of the runtime folder, the names of its files per session, and
 * the codes of a failed program start.
 */
#include "platform/afx/afxstring.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/threaded_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kalvix_interface_test {

using kalvix::ui::test::CThreadedPort;

namespace {

// Parent and child must see the same value, or they would look for the mark in different folders.
constexpr const char* kFolderVariable = "KALVIX_RUNTIME_DIR";
// Carries the path to hand over from the parent test into the child process.
constexpr const char* kFileVariable = "KALVIX_TEST_HANDED_FILE";

// Gives a test an empty runtime folder. The mark belongs to the process and not to a test object,
// so one taken with IsProgramRunning(FALSE) would otherwise pass on to the next test.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        ASSERT_TRUE(folder.isValid());
        // Set before the test makes its first call, so that the mark is looked for in this folder.
        qputenv(kFolderVariable, folder.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // Released while the variable still names this folder; the folder itself is deleted later,
        // when the fixture is destroyed.
        CKalvixInterface::ReleaseRunningMark();
        qunsetenv(kFolderVariable);
    }

    QStringList FolderEntries() const
    {
        // Hidden entries count too, so a leftover dot file would also fail the checks for an empty
        // folder.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
};

// TRUE only looks. Had the first probe taken the mark, the second would return true, and the empty
// folder shows that no lock file was made on the way.
TEST_F(SingleInstanceTest, ProbeWithoutProgramIsFalseAndLeavesNothing)
{
    EXPECT_FALSE(CKalvixInterface::IsProgramRunning(TRUE));
    EXPECT_FALSE(CKalvixInterface::IsProgramRunning(TRUE));
    EXPECT_TRUE(FolderEntries().isEmpty()) << FolderEntries().join(QLatin1Char(' ')).toStdString();

    // A client that found nobody can still be asked: its queries give 0 and its commands false.
    CKalvixInterface client;
    EXPECT_TRUE(client.FindRunningProgram().isEmpty());
    EXPECT_EQ(client.CanDoComms(), 0);
    EXPECT_EQ(client.CanActivate(), 0);
    EXPECT_FALSE(client.StartDownload());
    EXPECT_FALSE(client.StartReset());
    EXPECT_FALSE(client.BringToFront());
    EXPECT_TRUE(CKalvixInterface::FindRunningWindow(KalvixWindow()).isEmpty());
    // When no other program answers, the caller's own window comes back. An empty result therefore
    // means "nobody" only to a caller that passed an empty window.
    EXPECT_EQ(CKalvixInterface::FindRunningWindow(QStringLiteral("own")), QStringLiteral("own"));
}

TEST_F(SingleInstanceTest, MarkIsSeenByProbesUntilReleased)
{
    // FALSE asks and takes in one step: it tells whether somebody ran before and, if not, makes
    // this process the holder.
    EXPECT_FALSE(CKalvixInterface::IsProgramRunning(FALSE)) << "nobody ran before";
    EXPECT_TRUE(CKalvixInterface::HoldsRunningMark());
    EXPECT_TRUE(CKalvixInterface::IsProgramRunning(TRUE));
    EXPECT_TRUE(CKalvixInterface::IsProgramRunning(TRUE)) << "a probe does not take the mark away";

    // Releasing also removes the lock file, hence the empty folder below.
    CKalvixInterface::ReleaseRunningMark();
    EXPECT_FALSE(CKalvixInterface::IsProgramRunning(TRUE));
    EXPECT_TRUE(FolderEntries().isEmpty());
}

// The file alone proves nothing. Without a living holder it counts as free, both for a probe and
// for a start, which then takes the mark over.
TEST_F(SingleInstanceTest, StaleLockFileDoesNotCountAsRunning)
{
    QFile stale(CKalvixInterface::LockFilePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));   // what a crash leaves
    stale.close();
    EXPECT_FALSE(CKalvixInterface::IsProgramRunning(TRUE));
    EXPECT_FALSE(CKalvixInterface::IsProgramRunning(FALSE));
    EXPECT_TRUE(CKalvixInterface::HoldsRunningMark());
}

// A port under the right name is not enough, it must return the registered identity number. The
// answers 0 and 1 leave the result empty; only the third round finds the port.
TEST_F(SingleInstanceTest, OnlyTheExactIdentityAnswerFindsTheProgram)
{
    const SKalvixMessages& messages = SKalvixMessages::Get();
    const UINT identity = messages.identity;
    for (const LRESULT answer : {LRESULT(0), LRESULT(1), static_cast<LRESULT>(identity)}) {
        // The search waits on this thread, where no event loop runs, so the answer has to come
        // from another one. The port ends with each round and frees the name for the next.
        CThreadedPort port(CKalvixInterface::WindowPortName(), [&](QObject* target) {
            kalvix::ui::OnWindowMessage(target, identity, [answer](CWindowMessageEvent&) { return answer; });
        });
        ASSERT_TRUE(port.Listening());
        const KalvixWindow found = CKalvixInterface::FindRunningWindow(KalvixWindow());
        EXPECT_EQ(found.isEmpty(), answer != static_cast<LRESULT>(identity)) << answer;
        // Its own window is passed over.
        EXPECT_EQ(CKalvixInterface::FindRunningWindow(CKalvixInterface::WindowPortName()),
                  CKalvixInterface::WindowPortName());
    }
}

// The port identifies itself but answers canDoComms with 0, so StartDownload must fail without
// posting. canActivate gets 1, so BringToFront succeeds.
TEST_F(SingleInstanceTest, QueriesThatAnswerNoPostNothing)
{
    const SKalvixMessages& messages = SKalvixMessages::Get();
    // Atomic because the handler counts on the port's thread while this one reads.
    std::atomic<int> downloads{0};
    CThreadedPort port(CKalvixInterface::WindowPortName(), [&](QObject* target) {
        kalvix::ui::OnWindowMessage(target, messages.identity,
                                    [&](CWindowMessageEvent&) { return LRESULT(messages.identity); });
        kalvix::ui::OnWindowMessage(target, messages.canDoComms, [](CWindowMessageEvent&) { return LRESULT(0); });
        kalvix::ui::OnWindowMessage(target, messages.canActivate, [](CWindowMessageEvent&) { return LRESULT(1); });
        kalvix::ui::OnWindowMessage(target, messages.startDownload, [&](CWindowMessageEvent&) {
            ++downloads;
            return LRESULT(0);
        });
    });
    CKalvixInterface client;
    ASSERT_FALSE(client.FindRunningProgram().isEmpty());
    EXPECT_EQ(client.CanDoComms(), 0);
    EXPECT_EQ(client.CanActivate(), 1);
    EXPECT_FALSE(client.StartDownload());
    EXPECT_TRUE(client.BringToFront());
    // A posted message brings no reply to wait for. The pause gives a wrongly sent download time
    // to arrive before the count is read.
    QThread::msleep(50);
    EXPECT_EQ(downloads, 0);
}

// The second program of the test below: run in a child process.
TEST(SingleInstanceChild, DISABLED_SecondStartHandsItsFileOver)
{
    kalvix::ui::test::App();
    // The order matters: the probe comes first, then the real start, which must find the mark held
    // by the parent and so not take it itself.
    ASSERT_TRUE(CKalvixInterface::IsProgramRunning(TRUE)) << "a probe sees the first program";
    ASSERT_TRUE(CKalvixInterface::IsProgramRunning(FALSE)) << "the second start finds the first";
    EXPECT_FALSE(CKalvixInterface::HoldsRunningMark());

    QElapsedTimer timer;
    timer.start();
    const KalvixWindow first = CKalvixInterface::FindRunningWindow(KalvixWindow());
    // The window has to be found by a real answer, not after the waiting time has run out.
    EXPECT_LT(timer.elapsed(), CKalvixInterface::kAnswerTimeoutMs);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(CKalvixInterface::SendFileToWindow(first, CString(std::getenv(kFileVariable))));

    CKalvixInterface client;
    ASSERT_EQ(client.FindRunningProgram(), first);
    EXPECT_EQ(client.CanDoComms(), 1);
    // True tells only that the message was sent; the parent checks its arrival.
    EXPECT_TRUE(client.StartDownload());
}

TEST_F(SingleInstanceTest, SecondStartWithAFileHandsThePathToTheFirst)
{
    // Takes the mark for this process, which the child's first probe depends on.
    ASSERT_FALSE(CKalvixInterface::IsProgramRunning(FALSE));
    const SKalvixMessages& messages = SKalvixMessages::Get();
    QObject mainWindow;
    std::string handedFile;
    int downloads = 0;
    kalvix::ui::OnWindowMessage(&mainWindow, WM_COPYDATA, [&](CWindowMessageEvent& e) {
        handedFile = e.m_data;
        return LRESULT(1);
    });
    kalvix::ui::OnWindowMessage(&mainWindow, messages.canDoComms, [](CWindowMessageEvent&) { return LRESULT(1); });
    kalvix::ui::OnWindowMessage(&mainWindow, messages.startDownload, [&](CWindowMessageEvent&) {
        ++downloads;
        return LRESULT(0);
    });
    // Started once all handlers are in place. Declared after mainWindow, the server is also
    // destroyed before the window it points to.
    CKalvixInterfaceServer server(&mainWindow);
    ASSERT_TRUE(server.Start());

    // The spaces check that the path arrives in one piece. No such file is needed, since only its
    // name travels.
    const QString file = QStringLiteral("/data/runs/oven line 2.kvx");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
    environment.insert(QString::fromLatin1(kFileVariable), file);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter leaves the single child test, and the second switch is needed because gtest skips
    // names that begin with DISABLED_.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.*"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(5000));
    // Keep this program's event loop running so it can answer.
    QElapsedTimer timer;
    timer.start();
    while (child.state() != QProcess::NotRunning && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The last message may still be under way when the child has ended. The timer was not
    // restarted, so the limit is 32 s from the start, about 2 s beyond the first loop's.
    while (downloads == 0 && timer.elapsed() < 32000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    // An exit code of 0 could also come from a filter that matches no test, so the summary line
    // must show that one ran.
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // What the main window takes apart: the prefix, the path and its zero.
    EXPECT_EQ(handedFile, "KALVIX-" + file.toStdString() + '\0');
    EXPECT_EQ(downloads, 1);
}

// With neither variable set, the folder is made below the temporary folder, with no read or write
// access for group and others.
TEST(SingleInstanceFolder, WithoutSessionFolderAPrivateOneIsUsed)
{
    const QByteArray savedXdg = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedOwn = qgetenv(kFolderVariable);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv(kFolderVariable);
    // Qt takes its temporary folder from TMPDIR on Unix, which keeps this test out of the real
    // one.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString folder = CKalvixInterface::RuntimeFolder();
    EXPECT_TRUE(folder.startsWith(temp.path())) << folder.toStdString();
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // A folder of that name that others may write into is closed up first.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The same path must come back: the folder is repaired in place, not replaced by another.
    EXPECT_EQ(CKalvixInterface::RuntimeFolder(), folder);
    // A new QFileInfo is needed, since info above may still hold the permissions it read earlier.
    EXPECT_FALSE(QFileInfo(folder).permissions() & QFileDevice::WriteOther);

    qunsetenv("TMPDIR");
    if (!savedXdg.isEmpty())
        qputenv("XDG_RUNTIME_DIR", savedXdg);
    if (!savedOwn.isEmpty())
        qputenv(kFolderVariable, savedOwn);
}

// The mark and the socket are the desktop session's: the same account on
// another display, or with another home folder, names other files, so a
// second start there never finds this session's program.
TEST(SingleInstanceFolder, EachDesktopSessionHasMarkAndSocketOfItsOwn)
{
    const QByteArray savedDisplay = qgetenv("DISPLAY"), savedWayland = qgetenv("WAYLAND_DISPLAY"),
                     savedHome = qgetenv("HOME");
    // Cleared so that only DISPLAY and HOME tell the sessions apart.
    qunsetenv("WAYLAND_DISPLAY");
    auto paths = [](const char* display, const char* home) {
        qputenv("DISPLAY", display);
        qputenv("HOME", home);
        return std::make_pair(CKalvixInterface::LockFilePath(), CKalvixInterface::WindowPortName());
    };
    const auto here = paths(":0", "/home/ann");
    EXPECT_EQ(paths(":0", "/home/ann"), here) << "the same session names the same files";
    EXPECT_NE(paths(":1", "/home/ann"), here) << "another display";
    EXPECT_NE(paths(":0", "/srv/other"), here) << "another home";
    // The display's name never makes a path of its own.
    const QString odd = paths("../../x:0/y", "/home/ann").first;
    // Used unchanged, the slashes and dots would move the file to another folder, and its parent
    // would no longer be the runtime folder.
    EXPECT_EQ(QFileInfo(odd).path(), CKalvixInterface::RuntimeFolder()) << odd.toStdString();
    for (const auto& [name, value] : {std::pair{"DISPLAY", savedDisplay}, {"WAYLAND_DISPLAY", savedWayland},
                                      {"HOME", savedHome}}) {
        // Null means the variable was not set before, so it is removed again and not left behind
        // empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

// A missing file gives 2, a file without execute permission 5, and a successful start -1.
TEST(StartProgram, MissingAndNonExecutableFilesReportTheirCodes)
{
    QTemporaryDir folder;
    // The expected codes 2, 5 and -1 each differ from the value before, so every check proves that
    // the call wrote its own.
    int error = 0;
    EXPECT_FALSE(CKalvixInterface::StartProgram(CString(folder.filePath(QStringLiteral("none")).toStdString()),
                                                CString("KALVIX-Download"), error));
    EXPECT_EQ(error, 2);
    QFile plain(folder.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(CKalvixInterface::StartProgram(CString(plain.fileName().toStdString()), CString(""), error));
    EXPECT_EQ(error, 5);
    // The program ignores its arguments, so this shows only that a quoted argument with a space
    // does not hinder the start.
    EXPECT_TRUE(CKalvixInterface::StartProgram(CString("/bin/true"), CString("KALVIX-Download 'a b'"), error));
    EXPECT_EQ(error, -1);
}

} // namespace

}  // namespace kalvix_interface_test
