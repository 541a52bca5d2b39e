/*
 * Runs a CUaTcpServer on real loopback sockets and talks to it with blocking raw clients.
 * CRawClient sends prepared bytes and cuts what comes back into chunks; OpenChannel does the Hello
 * and open exchange that must come before a request. The tests cover one client's errors leaving
 * another unharmed, a prompt stop with a client connected, and addresses that can't be listened
 * on.
 */
#include "platform/opc/ua_service_header.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/ua_tcp_server.h"
#include "platform/opc/tests/ua_test_bytes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace ua_tcp_server_test {

namespace {

using namespace ua_test_bytes;

// A raw client socket on 127.0.0.1.
class CRawClient
{
public:
    // A failed connect raises no test failure here; the tests ask Connected() for it.
    explicit CRawClient(uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~CRawClient() { ::close(m_fd); }
    // The destructor closes the socket, so a copy would close the same descriptor twice.
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where the default signal
    // would end the whole test program. The assertion only leaves Send; the calling test runs on.
    void Send(const Bytes& b) { ASSERT_EQ(::send(m_fd, b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size())); }

    // The next whole chunk the server sent (empty header type on end of stream or time-out).
    bool Next(SUaTcpChunk& chunk)
    {
        // One deadline covers the whole chunk, so a server that sends single bytes slowly can't
        // extend the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true) {
            // Asks the framer before the socket, because one recv may have brought several chunks
            // and poll would then wait for bytes already read.
            if (m_framer.Next(chunk) == CUaTcpFramer::kChunk)
                return true;
            pollfd p{m_fd, POLLIN, 0};
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - std::chrono::steady_clock::now()).count());
            // The check on left matters, as poll takes a negative time-out to mean waiting
            // forever.
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                return false;
            uint8_t buffer[4096];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            m_framer.Append(buffer, static_cast<std::size_t>(n));
        }
    }

    // True when the server closed the socket (within a few seconds).
    bool ClosedByServer()
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        uint8_t b;
        // recv gives 0 only at the orderly end of the stream. A reply not yet read would give 1
        // and count as not closed, so callers fetch all chunks first.
        return ::recv(m_fd, &b, 1, 0) == 0;
    }

private:
    int m_fd;
    bool m_connected = false;
    // Lives as long as the client, so bytes beyond one chunk are kept for the next call of Next.
    CUaTcpFramer m_framer{1 << 20};
};

Bytes Hello()
{
    return UaEncodeHello(SUaHello{0, 65536, 65536, 0, 0, "opc.tcp://127.0.0.1"});
}

Bytes Secure(EUaTcpMessageType type, uint32_t channelId, uint32_t tokenId, Bytes body)
{
    SUaSecureMessage m;
    m.type = type;
    m.secureChannelId = channelId;
    m.tokenId = tokenId;
    m.requestId = 3;
    m.body = std::move(body);
    if (type == EUaTcpMessageType::kOpen)
        m.securityPolicyUri = kUaSecurityPolicyNone;
    uint32_t sequence = 1;
    std::vector<Bytes> chunks;
    CUaChunkAssembler::Split(m, 65536, 0, 0, sequence, chunks);
    // Only the first chunk is returned, so the body has to fit in one; at() throws if Split
    // produced none.
    return chunks.at(0);
}

// Opens a channel; gives its id.
uint32_t OpenChannel(CRawClient& client)
{
    SUaTcpChunk chunk;
    client.Send(Hello());
    EXPECT_TRUE(client.Next(chunk));
    EXPECT_EQ(chunk.header.type, EUaTcpMessageType::kAcknowledge);
    client.Send(Secure(EUaTcpMessageType::kOpen, 0, 0, OpenRequestBody()));
    EXPECT_TRUE(client.Next(chunk));
    EXPECT_EQ(chunk.header.type, EUaTcpMessageType::kOpen);
    CUaBinaryReader r(chunk.body);
    // The framer leaves the channel id as the first 4 bytes of the chunk body.
    return r.ReadUInt32();
}

CUaTcpConnection::ServiceHandler Echo()
{
    return [](uint32_t, uint32_t, const Bytes& request) { return Bytes(request.rbegin(), request.rend()); };
}

} // namespace

TEST(UaTcpServer, ServesOnAnEphemeralPortAndSurvivesABadClient)
{
    CUaTcpServer server(Echo());
    std::string error;
    // Port 0 lets the system choose a free port, so tests running side by side don't collide;
    // Port() then tells which one it is.
    ASSERT_TRUE(server.Start("127.0.0.1:0", &error)) << error;
    ASSERT_NE(server.Port(), 0);

    CRawClient good(server.Port());
    ASSERT_TRUE(good.Connected());
    const uint32_t channel = OpenChannel(good);

    // Garbage before HEL: an Error, then this socket closes.
    CRawClient bad(server.Port());
    ASSERT_TRUE(bad.Connected());
    bad.Send(Bytes{'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n'});
    SUaTcpChunk chunk;
    ASSERT_TRUE(bad.Next(chunk));
    ASSERT_EQ(chunk.header.type, EUaTcpMessageType::kError);
    CUaBinaryReader r(chunk.body);
    EXPECT_EQ(UaReadTcpError(r).error, kUaBadTcpMessageTypeInvalid);
    EXPECT_TRUE(bad.ClosedByServer());

    // MSG before OPN on a third connection.
    CRawClient early(server.Port());
    early.Send(Hello());
    ASSERT_TRUE(early.Next(chunk));
    // No channel has been opened on this connection, so the ids given here can't make the message
    // acceptable.
    early.Send(Secure(EUaTcpMessageType::kMessage, 1, 1, {1}));
    ASSERT_TRUE(early.Next(chunk));
    EXPECT_EQ(chunk.header.type, EUaTcpMessageType::kError);
    EXPECT_TRUE(early.ClosedByServer());

    // The first client keeps being served.
    good.Send(Secure(EUaTcpMessageType::kMessage, channel, 1, {1, 2, 3}));
    ASSERT_TRUE(good.Next(chunk));
    EXPECT_EQ(chunk.header.type, EUaTcpMessageType::kMessage);
    // The chunk was not passed through an assembler and still has its channel and sequence fields
    // in front, so the echoed body is the last 3 bytes.
    const Bytes tail(chunk.body.end() - 3, chunk.body.end());
    EXPECT_EQ(tail, (Bytes{3, 2, 1}));
}

TEST(UaTcpServer, StopEndsAtOnceWithAClientConnected)
{
    CUaTcpServer server(Echo());
    ASSERT_TRUE(server.Start("127.0.0.1:0"));
    CRawClient client(server.Port());
    OpenChannel(client);
    const auto before = std::chrono::steady_clock::now();
    // The client is idle and still connected, so Stop must not wait for it to send or leave.
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_FALSE(server.IsRunning());
    EXPECT_TRUE(client.ClosedByServer());
}

TEST(UaTcpServer, RefusesAddressesItCannotListenOn)
{
    CUaTcpServer first(Echo());
    ASSERT_TRUE(first.Start("127.0.0.1:0"));
    const std::string taken = "127.0.0.1:" + std::to_string(first.Port());
    // In order: no port at all, a host name that can't be resolved, a port that is not a number,
    // and a port on which first is still listening.
    for (const std::string& address : {std::string("127.0.0.1"), std::string("no.such.host.invalid:4840"),
                                       std::string("127.0.0.1:port"), taken}) {
        SCOPED_TRACE(address);
        CUaTcpServer server(Echo());
        std::string error;
        EXPECT_FALSE(server.Start(address, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(server.IsRunning());
    }
}

} // namespace ua_tcp_server_test
