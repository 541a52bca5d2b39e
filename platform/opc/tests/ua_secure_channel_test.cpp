/*
 * Drives a CUaSecureChannel directly through opening, renewing and checking messages under the
 * policy None. OpenRequest and Message build the input, and ReadResponse decodes the token the
 * channel grants, which later messages must carry. The current time is an argument of Open and
 * Accept, so token expiry is tested by passing later times instead of waiting. A channel remembers
 * whether it is open and which tokens it issued, so the order of calls within a test matters.
 */
#include "platform/opc/ua_secure_channel.h"
#include "platform/opc/ua_service_header.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/tests/ua_test_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ua_secure_channel_test {

namespace {

// A DateTime tick is 100 ns, so ten million of them make one second.
constexpr int64_t kSecond = 10 * 1000 * 1000;   // DateTime ticks
constexpr int64_t kStart = 133000000000000000LL;

// The defaults describe a valid first request: issue a token (0), mode None (1), for 60000 ms. A
// test changes just the field it is about, so a refusal can be traced to that field.
struct SOpen {
    int32_t requestType = 0;
    int32_t securityMode = 1;
    uint32_t lifetime = 60000;
    uint32_t channelId = 0;
    std::string policy = kUaSecurityPolicyNone;
    uint32_t typeId = kUaOpenSecureChannelRequestId;
};

SUaSecureMessage OpenRequest(const SOpen& o)
{
    SUaSecureMessage m;
    m.type = EUaTcpMessageType::kOpen;
    m.secureChannelId = o.channelId;
    m.securityPolicyUri = o.policy;
    m.requestId = 5;
    m.body = ua_test_bytes::OpenRequestBody(o.requestType, o.securityMode, o.lifetime, o.typeId);
    return m;
}

// The type keeps its default, which Accept takes as an ordinary message; the body stays empty
// because only the ids are under test.
SUaSecureMessage Message(uint32_t channelId, uint32_t tokenId)
{
    SUaSecureMessage m;
    m.secureChannelId = channelId;
    m.tokenId = tokenId;
    return m;
}

struct SToken {
    uint32_t channelId, tokenId, lifetime, requestHandle, result;
};

// Follows the response layout: header, protocol version, token, nonce. The version and the
// creation time are read only to move past them. The nonce must be null, since the policy None
// derives no keys from it.
SToken ReadResponse(const SUaSecureMessage& response)
{
    CUaBinaryReader r(response.body);
    EXPECT_EQ(UaReadMessageTypeId(r), kUaOpenSecureChannelResponseId);
    const SUaResponseHeader header = UaReadResponseHeader(r);
    r.ReadUInt32();
    SToken t{};
    t.channelId = r.ReadUInt32();
    t.tokenId = r.ReadUInt32();
    r.ReadDateTime();
    t.lifetime = r.ReadUInt32();
    bool nullNonce = false;
    r.ReadByteString(&nullNonce);
    EXPECT_TRUE(nullNonce);
    EXPECT_TRUE(r.Ok() && r.AtEnd());
    t.requestHandle = header.requestHandle;
    t.result = header.serviceResult;
    return t;
}

} // namespace

TEST(UaSecureChannel, IssuesAndRenewsTokens)
{
    CUaSecureChannel channel(9);
    SUaSecureMessage response;
    ASSERT_EQ(channel.Open(OpenRequest({}), kStart, response), kUaGood);
    EXPECT_EQ(response.type, EUaTcpMessageType::kOpen);
    EXPECT_EQ(response.requestId, 5u);
    const SToken first = ReadResponse(response);
    EXPECT_EQ(first.channelId, 9u);
    EXPECT_EQ(first.requestHandle, 77u);
    EXPECT_EQ(first.result, kUaGood);
    EXPECT_EQ(first.lifetime, 60000u);
    EXPECT_EQ(channel.Accept(Message(9, first.tokenId), kStart + kSecond), kUaGood);

    // Renewed: the old token stays good until the new one is used.
    SOpen renew;
    // Type 1 renews, and a renewal must name the channel it is for. It comes at 45 s, while the
    // first token still has 15 of its 60 seconds left.
    renew.requestType = 1;
    renew.channelId = 9;
    ASSERT_EQ(channel.Open(OpenRequest(renew), kStart + 45 * kSecond, response), kUaGood);
    const SToken second = ReadResponse(response);
    EXPECT_NE(second.tokenId, first.tokenId);
    // The order of these three calls is the point. At 46 s the old token still passes, at 47 s the
    // first use of the new one retires it, and at 48 s it is refused although its 60 seconds are
    // not over.
    EXPECT_EQ(channel.Accept(Message(9, first.tokenId), kStart + 46 * kSecond), kUaGood);
    EXPECT_EQ(channel.Accept(Message(9, second.tokenId), kStart + 47 * kSecond), kUaGood);
    EXPECT_EQ(channel.Accept(Message(9, first.tokenId), kStart + 48 * kSecond), kUaBadSecureChannelTokenUnknown);

    // A token past its lifetime (and the grace after it) is refused.
    EXPECT_EQ(channel.Accept(Message(9, second.tokenId), kStart + 45 * kSecond + 76 * kSecond),
              kUaBadSecureChannelTokenUnknown);
    // The caller passes no token: Reply fills in the channel id and the newest token itself.
    const SUaSecureMessage reply = channel.Reply(12, {1, 2});
    EXPECT_EQ(reply.tokenId, second.tokenId);
    EXPECT_EQ(reply.secureChannelId, 9u);
}

TEST(UaSecureChannel, LifetimeIsKeptWithinBounds)
{
    // Lifetimes are in milliseconds. Zero is raised to the minimum, the largest 32-bit value is
    // lowered to the maximum, and 600000 (ten minutes) lies between the bounds and is granted as
    // asked.
    for (auto [asked, granted] : {std::pair<uint32_t, uint32_t>{0, CUaSecureChannel::kMinLifetime},
                                  {600000, 600000},
                                  {0xFFFFFFFFu, CUaSecureChannel::kMaxLifetime}}) {
        // Each case needs a fresh channel, because a second issue on an open one is refused.
        CUaSecureChannel channel(1);
        SUaSecureMessage response;
        SOpen o;
        o.lifetime = asked;
        ASSERT_EQ(channel.Open(OpenRequest(o), kStart, response), kUaGood);
        EXPECT_EQ(ReadResponse(response).lifetime, granted);
    }
}

TEST(UaSecureChannel, RefusesWhatPolicyNoneCannotServe)
{
    struct SCase {
        const char* name;
        SOpen open;
        // When set, a valid issue comes first, for the cases whose refusal depends on the channel
        // being open already.
        bool openFirst;
        uint32_t status;
    };
    SOpen basic;
    basic.policy = "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256";
    SOpen sign;
    sign.securityMode = 2;
    // This names channel 0, not 9, yet the expected status is about the request type: on an
    // unopened channel that check wins over the comparison of ids.
    SOpen renewUnopened;
    renewUnopened.requestType = 1;
    SOpen renewOther;
    renewOther.requestType = 1;
    renewOther.channelId = 3;
    SOpen badType;
    badType.requestType = 7;
    SOpen wrongMessage;
    wrongMessage.typeId = 631;   // a Read request
    const SCase cases[] = {
        {"another policy", basic, false, kUaBadSecurityPolicyRejected},
        {"mode Sign", sign, false, kUaBadSecurityModeRejected},
        {"renew before issue", renewUnopened, false, kUaBadRequestTypeInvalid},
        {"issue twice", SOpen{}, true, kUaBadRequestTypeInvalid},
        {"renew of another channel", renewOther, true, kUaBadTcpSecureChannelUnknown},
        {"request type 7", badType, false, kUaBadRequestTypeInvalid},
        {"not an open request", wrongMessage, false, kUaBadTcpMessageTypeInvalid},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaSecureChannel channel(9);
        SUaSecureMessage response;
        if (c.openFirst) {
            ASSERT_EQ(channel.Open(OpenRequest({}), kStart, response), kUaGood);
        }
        EXPECT_EQ(channel.Open(OpenRequest(c.open), kStart, response), c.status);
    }

    // A truncated request body.
    CUaSecureChannel channel(9);
    SUaSecureMessage request = OpenRequest({});
    // Two bytes less leave the last field, the requested lifetime, incomplete.
    request.body.resize(request.body.size() - 2);
    SUaSecureMessage response;
    EXPECT_EQ(channel.Open(request, kStart, response), kUaBadDecodingError);
    // A failed open must leave no trace, or messages could be accepted on a channel that never
    // issued a token.
    EXPECT_FALSE(channel.IsOpen());
}

TEST(UaSecureChannel, MessagesNeedTheOpenChannelAndItsToken)
{
    CUaSecureChannel channel(9);
    EXPECT_EQ(channel.Accept(Message(9, 1), kStart), kUaBadTcpSecureChannelUnknown);   // MSG before OPN
    SUaSecureMessage response;
    ASSERT_EQ(channel.Open(OpenRequest({}), kStart, response), kUaGood);
    // The token is right and only the channel id is wrong; the next call reverses this with a
    // token that was never issued.
    EXPECT_EQ(channel.Accept(Message(8, channel.TokenId()), kStart), kUaBadTcpSecureChannelUnknown);
    EXPECT_EQ(channel.Accept(Message(9, channel.TokenId() + 5), kStart), kUaBadSecureChannelTokenUnknown);
    // Both ids are valid here, so the refusal can only come from the message type: Open handles
    // open requests, and Accept does not take them.
    SUaSecureMessage open = Message(9, channel.TokenId());
    open.type = EUaTcpMessageType::kOpen;
    EXPECT_EQ(channel.Accept(open, kStart), kUaBadTcpMessageTypeInvalid);
}

} // namespace ua_secure_channel_test
