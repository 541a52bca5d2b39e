// The socket wrapper's numbers and diagnostic texts.
#include "kalvix/comms/transport/socket_errors.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>

namespace socket_errors_test {

// Each row pairs an errno with the number expected for it, and two errnos may share one: ESHUTDOWN
// and EPIPE both give kSocketShutDown. Zero stays zero, and ENOMEM is expected as the plain number
// 8.
TEST(SocketErrors, ErrnoBecomesTheWinsockNumberCallersBranchOn)
{
    const struct {
        int error;
        int code;
    } cases[] = {{0, 0},
                 {EWOULDBLOCK, kSocketWouldBlock},
                 {ECONNABORTED, kSocketConnAborted},
                 {ECONNRESET, kSocketConnReset},
                 {EISCONN, kSocketIsConnected},
                 {ENOTCONN, kSocketNotConnected},
                 {ESHUTDOWN, kSocketShutDown},
                 {EPIPE, kSocketShutDown},
                 {ETIMEDOUT, kSocketTimedOut},
                 {ECONNREFUSED, kSocketConnRefused},
                 {ENOMEM, 8},
                 {EXDEV, kSocketCallFailed}};
    for (const auto& c : cases)
        EXPECT_EQ(SocketErrorFromErrno(c.error), c.code) << c.error;
}

TEST(SocketErrors, DiagnosticTexts)
{
    // The names do not follow ascending bit value: 0x21 holds 0x20 and 0x01, and FD_CLOSE comes
    // before FD_READ. Each name carries a trailing space, the last one too.
    EXPECT_EQ(FormatEvents(0x21), "FD_CLOSE FD_READ ");
    EXPECT_EQ(FormatEvents(0), "----");
    EXPECT_EQ(FormatEvents(FD_CLOSE | FD_TIMEOUT | FD_ACCEPT), "FD_ACCEPT FD_CLOSE FD_TIMEOUT ");

    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the prefix.
    EXPECT_EQ(FormatSocketError(12345).rfind("Code 12345: ", 0), 0u);
    EXPECT_EQ(FormatSocketError(997), "WSA_IO_PENDING: Windows has no explanation for this error");
    EXPECT_EQ(FormatSocketError(10061).rfind("WSAECONNREFUSED: ", 0), 0u);
    EXPECT_GT(FormatSocketError(10061).size(), std::string("WSAECONNREFUSED: ").size());

    // inet_addr yields network byte order, so that is the order FormatIPv4 has to take.
    EXPECT_EQ(FormatIPv4(inet_addr("192.168.10.7")), "192.168.10.7");
    EXPECT_EQ(FormatIPv4(0), "0.0.0.0");
}

}  // namespace socket_errors_test
