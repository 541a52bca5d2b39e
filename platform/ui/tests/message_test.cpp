/*
 * Checks registered window messages inside one process and the ports that carry them over a local
 * socket. The first tests turn names into numbers, then send, post and broadcast those numbers to
 * handlers installed with OnWindowMessage. The port tests share a fixture that supplies a socket
 * path in a temporary folder and three message numbers. Three of them start a CThreadedPort there
 * and call it as a client would, and the last drives two CMessagePort objects directly. Handlers
 * capture test locals by reference, so those locals must outlive the port.
 */
#include "platform/afx/afxstring.h"
#include "platform/ui/message_port.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/threaded_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

namespace message_test {

using kalvix::ui::CMessagePort;
using kalvix::ui::test::CThreadedPort;

namespace {

TEST(RegisteredMessage, NumbersFollowTheNameOnly)
{
    const UINT a = RegisterWindowMessage("KALVIX: Read Can Do Comms");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("kalvix: read can do comms"), a) << "case does not matter";
    EXPECT_NE(RegisterWindowMessage("KALVIX: Read Can Activate"), a);
    // An empty name gives 0, which lies outside the 0xC000 to 0xFFFF range and so cannot be
    // mistaken for a number.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    // The lower-case registration above must not overwrite the stored name: the spelling
    // registered first is the one returned.
    EXPECT_STREQ(GetRegisteredMessageName(a).GetString(), "KALVIX: Read Can Do Comms");
    // Pinned: another process, or another build, must come to the same number.
    EXPECT_EQ(RegisterWindowMessage("KALVIX: 208B5670-45E9-11d4-AB31-008029661662"), 0xEA7Eu);
}

TEST(RegisteredMessage, NamesThatFoldOntoOneNumberGetTwo)
{
    // These two names hash to the same number.
    const UINT first = RegisterWindowMessage("Prediction: Error");
    const UINT second = RegisterWindowMessage("CSampledDownloadProgressDlg: Start Sampled Download");
    EXPECT_NE(first, second);
    // Asking again must compare the names and not just the hash, otherwise both would come back
    // with one number. Case folding still applies after the collision.
    EXPECT_EQ(RegisterWindowMessage("PREDICTION: ERROR"), first);
    EXPECT_EQ(RegisterWindowMessage("CSampledDownloadProgressDlg: Start Sampled Download"), second);
    EXPECT_EQ(GetRegisteredMessageName(second), CString("CSampledDownloadProgressDlg: Start Sampled Download"));
}

TEST(RegisteredMessage, BroadcastGoesDepthFirstBelowTheWindow)
{
    kalvix::ui::test::App();
    const UINT note = RegisterWindowMessage("Test: Broadcast");
    QWidget top;
    auto* a = new QWidget(&top);
    auto* a1 = new QWidget(a);
    auto* a11 = new QWidget(a1);
    auto* b = new QWidget(&top);
    auto* b1 = new QWidget(b);
    // A plain QObject child with a handler of its own shows that the walk visits widgets only. It
    // is declared after top, so it is destroyed first and leaves top's child list before top
    // deletes its children.
    QObject notAWidget(&top);
    std::vector<QObject*> order;
    for (QObject* w : std::initializer_list<QObject*>{&top, a, a1, a11, b, b1, &notAWidget})
        kalvix::ui::OnWindowMessage(w, note, [&order, w](CWindowMessageEvent&) {
            order.push_back(w);
            return LRESULT(0);
        });
    SendMessageToDescendants(&top, note);
    EXPECT_EQ(order, (std::vector<QObject*>{a, a1, a11, b, b1}));
    order.clear();
    // With the last argument false the walk stops at the direct children, so a1, a11 and b1 are
    // left out.
    SendMessageToDescendants(&top, note, 0, 0, false);
    EXPECT_EQ(order, (std::vector<QObject*>{a, b}));
    // A handler that deletes a later sibling: the walk skips it.
    order.clear();
    // This replaces a's recording handler, so the new one has to log a itself. Deleting b also
    // deletes b1, and both must drop out of a walk that is already under way.
    kalvix::ui::OnWindowMessage(a, note, [&order, a, b](CWindowMessageEvent&) {
        order.push_back(a);
        delete b;
        return LRESULT(0);
    });
    SendMessageToDescendants(&top, note);
    EXPECT_EQ(order, (std::vector<QObject*>{a, a1, a11}));
}

TEST(RegisteredMessage, SendReturnsTheResultAndPostWaitsForTheLoop)
{
    kalvix::ui::test::App();
    const UINT ping = RegisterWindowMessage("Test: Ping");
    const UINT other = RegisterWindowMessage("Test: Other");
    QObject target;
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    kalvix::ui::OnWindowMessage(&target, ping, [&](CWindowMessageEvent& e) {
        seen.emplace_back(e.m_wParam, e.m_lParam);
        return static_cast<LRESULT>(e.m_wParam * 2);
    });
    // The handler doubles wParam, so 21 comes back as 42. This call also leaves the first entry in
    // seen, which is why the count below is 1 before the posted message runs.
    EXPECT_EQ(SendMessage(&target, ping, 21, -1), 42);
    EXPECT_EQ(SendMessage(&target, other, 1, 1), 0) << "nobody handles it";
    EXPECT_EQ(SendMessage(nullptr, ping), 0);

    EXPECT_TRUE(PostMessage(&target, ping, 5, 6));
    EXPECT_EQ(seen.size(), 1u) << "a posted message waits for the event loop";
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::pair<WPARAM, LPARAM>{5, 6}));

    kalvix::ui::OnWindowMessage(&target, ping, [](CWindowMessageEvent&) { return LRESULT(7); });
    EXPECT_EQ(SendMessage(&target, ping), 7) << "a later handler replaces the first";
    kalvix::ui::RemoveWindowMessageHandler(&target, ping);
    EXPECT_EQ(SendMessage(&target, ping), 0);
}

// Gives each test its own temporary folder, so socket names from different tests cannot collide.
class MessagePortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // A fatal failure in SetUp keeps the test body from running with an unusable path.
        ASSERT_TRUE(folder.isValid());
        name = folder.filePath(QStringLiteral("port.sock"));
    }

    QTemporaryDir folder;
    QString name;
    const UINT query = RegisterWindowMessage("Test: Query");
    const UINT slow = RegisterWindowMessage("Test: Slow");
    const UINT command = RegisterWindowMessage("Test: Command");
};

TEST_F(MessagePortTest, SendPostAndCopyDataBetweenThreads)
{
    // The port's handler increments this while the test polls it, hence the atomic. The plain
    // string below is read only after SendCopyData has returned with the reply. Both are declared
    // before the port, so they are destroyed after it.
    std::atomic<int> commands{0};
    std::string copied;
    CThreadedPort port(name, [&](QObject* target) {
        kalvix::ui::OnWindowMessage(target, query, [](CWindowMessageEvent& e) {
            return static_cast<LRESULT>(e.m_wParam + static_cast<WPARAM>(e.m_lParam));
        });
        kalvix::ui::OnWindowMessage(target, command, [&](CWindowMessageEvent&) {
            ++commands;
            return LRESULT(0);
        });
        kalvix::ui::OnWindowMessage(target, WM_COPYDATA, [&](CWindowMessageEvent& e) {
            copied = e.m_data;
            return LRESULT(e.m_wParam);
        });
    });
    ASSERT_TRUE(port.Listening());

    LRESULT result = 0;
    // The handler adds the two parameters, so 40 and 2 give 42.
    EXPECT_TRUE(kalvix::ui::SendMessageTimeout(name, query, 40, 2, 200, &result));
    EXPECT_EQ(result, 42);

    // The explicit length of 22 carries the string past the zero at index 19, where a plain
    // literal would end. The literal is split after \xB0 because the C would otherwise be read as
    // another hex digit.
    const std::string path("C:\\Runs\\oven \xB0" "C.kvx\0tail", 22);
    EXPECT_TRUE(kalvix::ui::SendCopyData(name, 9, path, 200, &result));
    EXPECT_EQ(result, 9);
    EXPECT_EQ(copied, path) << "bytes arrive unchanged, embedded zero included";

    EXPECT_TRUE(kalvix::ui::PostMessageTo(name, command, 0, 0));
    QElapsedTimer waited;
    waited.start();
    // A post brings back no result to wait on, so the test polls in 5 ms steps and gives up after
    // two seconds.
    while (commands == 0 && waited.elapsed() < 2000)
        QThread::msleep(5);
    EXPECT_EQ(commands, 1);

    // One byte over the limit is enough for the send to be refused.
    const std::string tooBig(kalvix::ui::kMaxCopyDataBytes + 1, 'x');
    EXPECT_FALSE(kalvix::ui::SendCopyData(name, 0, tooBig, 200, &result));
}

TEST_F(MessagePortTest, SlowOrMissingPeersTimeOut)
{
    // Starting at 99 shows that a failed send sets the result to 0 and does not just leave it
    // alone.
    LRESULT result = 99;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(kalvix::ui::SendMessageTimeout(folder.filePath(QStringLiteral("nobody")), query, 0, 0,
                                                200, &result));
    EXPECT_EQ(result, 0);
    EXPECT_LT(timer.elapsed(), 1000);

    CThreadedPort port(name, [&](QObject* target) {
        kalvix::ui::OnWindowMessage(target, slow, [](CWindowMessageEvent&) {
            // The handler sleeps 600 ms against a limit of 200 ms. The sender must be back before
            // 500 ms, so it cannot have waited for the handler to finish.
            QThread::msleep(600);
            return LRESULT(1);
        });
    });
    timer.restart();
    EXPECT_FALSE(kalvix::ui::SendMessageTimeout(name, slow, 0, 0, 200, &result));
    EXPECT_LT(timer.elapsed(), 500);
}

TEST_F(MessagePortTest, GarbageIsDroppedAndThePortKeepsServing)
{
    CThreadedPort port(name, [&](QObject* target) {
        kalvix::ui::OnWindowMessage(target, query, [](CWindowMessageEvent&) { return LRESULT(5); });
    });
    {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(500));
        socket.write(QByteArray(64, '\xFF'));
        socket.waitForBytesWritten(500);
        socket.waitForDisconnected(500);
        // The state is checked rather than the result of the wait, which is also false when the
        // socket had already disconnected before the call.
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << "the port hangs up";
    }
    LRESULT result = 0;
    EXPECT_TRUE(kalvix::ui::SendMessageTimeout(name, query, 0, 0, 200, &result));
    EXPECT_EQ(result, 5);
}

TEST_F(MessagePortTest, StaleSocketFileIsReplacedButALivePortIsNot)
{
    // An ordinary file at the socket path stands in for one left behind. Listen must clear it
    // away, yet must not do the same to a path where a port still answers.
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QObject target;
    CMessagePort first(&target);
    EXPECT_TRUE(first.Listen(name));
    CMessagePort second(&target);
    EXPECT_FALSE(second.Listen(name)) << "a live port keeps its name";
    // The refused attempt must not have taken the first port's socket away.
    EXPECT_TRUE(first.IsListening());
}

} // namespace

}  // namespace message_test
