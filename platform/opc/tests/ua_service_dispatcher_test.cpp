/*
 * Feeds encoded request bodies to a dispatcher with one registered handler and checks the decoded
 * answers. Request builds a body, Handle turns it into a response body, and Read decodes that into
 * an SAnswer, which the case table compares field by field. Faults are expected to echo the
 * request's handle when its header could be read, and 0 otherwise.
 */
#include "platform/opc/ua_service_dispatcher.h"
#include "platform/opc/ua_status_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace ua_service_dispatcher_test {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kEchoRequest = 1000;
constexpr uint32_t kEchoResponse = 1001;

// Appends rest unchecked after the header, so a case can pass a body shorter than the handler
// reads.
Bytes Request(uint32_t typeId, uint32_t handle, const Bytes& rest)
{
    CUaBinaryWriter w;
    UaWriteMessageTypeId(w, typeId);
    SUaRequestHeader header;
    header.requestHandle = handle;
    UaWriteRequestHeader(w, header);
    w.WriteBytes(rest);
    return w.Take();
}

// The answer's type id, request handle and service result.
struct SAnswer {
    uint32_t typeId, handle, result;
    int32_t value;
};

SAnswer Read(const Bytes& body)
{
    CUaBinaryReader r(body);
    SAnswer a{};
    a.typeId = UaReadMessageTypeId(r);
    const SUaResponseHeader header = UaReadResponseHeader(r);
    a.handle = header.requestHandle;
    a.result = header.serviceResult;
    // Only the echo response carries an Int32; for a fault, value keeps the 0 from a{}.
    if (a.typeId == kEchoResponse)
        a.value = r.ReadInt32();
    // AtEnd also fails the test on bytes left over after the expected fields.
    EXPECT_TRUE(r.Ok() && r.AtEnd());
    return a;
}

CUaServiceDispatcher Dispatcher()
{
    CUaServiceDispatcher d;
    // Answers the Int32 it is given, doubled.
    d.Register(kEchoRequest, [](const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response) {
        // The read is not checked here: given two bytes, the handler still writes a whole echo
        // response, and the test expects a fault in its place.
        const int32_t v = request.ReadInt32();
        UaWriteMessageTypeId(response, kEchoResponse);
        UaWriteResponseHeader(response, SUaResponseHeader{0, header.requestHandle, kUaGood});
        response.WriteInt32(v * 2);
    });
    return d;
}

} // namespace

TEST(UaServiceDispatcher, AnswersRegisteredServicesAndFaultsTheRest)
{
    const CUaServiceDispatcher d = Dispatcher();
    struct SCase {
        const char* name;
        Bytes request;
        SAnswer expected;
    };
    Bytes brokenHeader = Request(kEchoRequest, 5, {});
    // Ends the body inside the request header, before handle 5, so the expected fault carries
    // handle 0.
    brokenHeader.resize(10);
    // The bytes {21, 0, 0, 0} are a little-endian 21, doubled to 42; {1, 0} is two bytes short of
    // an Int32.
    const SCase cases[] = {
        {"registered", Request(kEchoRequest, 5, {21, 0, 0, 0}), {kEchoResponse, 5, kUaGood, 42}},
        {"unknown service id", Request(4711, 6, {}), {kUaServiceFaultId, 6, kUaBadServiceUnsupported, 0}},
        {"service body too short", Request(kEchoRequest, 7, {1, 0}), {kUaServiceFaultId, 7, kUaBadDecodingError, 0}},
        {"truncated request header", brokenHeader, {kUaServiceFaultId, 0, kUaBadDecodingError, 0}},
        {"string type id", Bytes{0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'x'},
         {kUaServiceFaultId, 0, kUaBadDecodingError, 0}},
        {"empty body", Bytes{}, {kUaServiceFaultId, 0, kUaBadDecodingError, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SAnswer a = Read(d.Handle(c.request));
        EXPECT_EQ(a.typeId, c.expected.typeId);
        EXPECT_EQ(a.handle, c.expected.handle);
        EXPECT_EQ(a.result, c.expected.result);
        EXPECT_EQ(a.value, c.expected.value);
    }
}

} // namespace ua_service_dispatcher_test
