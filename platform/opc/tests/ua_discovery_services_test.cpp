/*
 * Checks the discovery services by handing encoded requests straight to a service dispatcher and
 * decoding the bytes it returns, with no network or session involved. Request builds the body,
 * Dispatcher registers the services for kServer, and ReadApplication takes apart the application
 * description that both kinds of answer contain. Fields are read strictly in wire order, so one
 * field too many or too few shifts everything after it and shows up in the closing Ok and AtEnd
 * checks.
 */
#include "platform/opc/ua_discovery_services.h"
#include "platform/opc/ua_secure_channel.h"
#include "platform/opc/ua_status_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ua_discovery_services_test {

namespace {

using Bytes = std::vector<uint8_t>;

const SUaApplicationDescription kServer{"urn:kalvix:opcua", "urn:kalvix", "Vantrel OPC UA Server",
                                        "opc.tcp://127.0.0.1:4840"};

// GetEndpoints and FindServers share this layout: the URL, then two string arrays. A length of -1
// encodes a null array, and the 1 announces the single string that follows.
Bytes Request(uint32_t typeId, const std::string& url)
{
    CUaBinaryWriter w;
    UaWriteMessageTypeId(w, typeId);
    SUaRequestHeader header;
    header.requestHandle = 8;
    UaWriteRequestHeader(w, header);
    w.WriteString(url);
    w.WriteInt32(-1);
    w.WriteInt32(1);
    w.WriteString("http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary");
    return w.Take();
}

struct SApplication {
    std::string uri, product, name, discoveryUrl;
    int32_t type = -1;
};

// Consumes exactly one description, leaving the reader at the field after it. The two bare
// ReadString calls skip fields that must still be consumed to reach the URL list. The list length
// uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
SApplication ReadApplication(CUaBinaryReader& r)
{
    SApplication a;
    a.uri = r.ReadString();
    a.product = r.ReadString();
    a.name = r.ReadLocalizedText().text;
    a.type = r.ReadInt32();
    r.ReadString();
    r.ReadString();
    EXPECT_EQ(r.ReadInt32(), 1);
    a.discoveryUrl = r.ReadString();
    return a;
}

CUaServiceDispatcher Dispatcher()
{
    CUaServiceDispatcher d;
    UaRegisterDiscoveryServices(d, kServer);
    return d;
}

} // namespace

TEST(UaDiscoveryServices, GetEndpointsNamesOneAnonymousEndpointAtTheUrlUsed)
{
    const CUaServiceDispatcher d = Dispatcher();
    // The first case gets back the URL it asked with; the second gets the one configured in
    // kServer. Only the first pair spells out its type, which fixes the type of the list.
    for (auto [asked, expected] : {std::pair<std::string, std::string>{"opc.tcp://10.0.0.5:4840", "opc.tcp://10.0.0.5:4840"},
                                   {"", "opc.tcp://127.0.0.1:4840"}}) {
        SCOPED_TRACE(asked);
        const Bytes body = d.Handle(Request(kUaGetEndpointsRequestId, asked));
        CUaBinaryReader r(body);
        EXPECT_EQ(UaReadMessageTypeId(r), kUaGetEndpointsResponseId);
        const SUaResponseHeader header = UaReadResponseHeader(r);
        EXPECT_EQ(header.serviceResult, kUaGood);
        EXPECT_EQ(header.requestHandle, 8u);
        ASSERT_EQ(r.ReadInt32(), 1);
        EXPECT_EQ(r.ReadString(), expected);
        const SApplication app = ReadApplication(r);
        EXPECT_EQ(app.uri, kServer.applicationUri);
        EXPECT_EQ(app.name, "Vantrel OPC UA Server");
        EXPECT_EQ(app.type, 0);
        EXPECT_EQ(app.discoveryUrl, expected);
        bool noCertificate = false;
        r.ReadByteString(&noCertificate);
        EXPECT_TRUE(noCertificate);
        EXPECT_EQ(r.ReadInt32(), 1);   // mode None
        EXPECT_EQ(r.ReadString(), kUaSecurityPolicyNone);
        ASSERT_EQ(r.ReadInt32(), 1);
        EXPECT_EQ(r.ReadString(), kUaAnonymousPolicyId);
        EXPECT_EQ(r.ReadInt32(), 0);   // anonymous
        r.ReadString();
        r.ReadString();
        r.ReadString();
        EXPECT_EQ(r.ReadString(), kUaTransportProfileBinary);
        r.ReadByte();
        EXPECT_TRUE(r.Ok());
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(UaDiscoveryServices, FindServersNamesThisServer)
{
    const Bytes body = Dispatcher().Handle(Request(kUaFindServersRequestId, "opc.tcp://host:4840"));
    CUaBinaryReader r(body);
    EXPECT_EQ(UaReadMessageTypeId(r), kUaFindServersResponseId);
    EXPECT_EQ(UaReadResponseHeader(r).serviceResult, kUaGood);
    ASSERT_EQ(r.ReadInt32(), 1);
    const SApplication app = ReadApplication(r);
    EXPECT_EQ(app.product, "urn:kalvix");
    EXPECT_EQ(app.discoveryUrl, "opc.tcp://host:4840");
    EXPECT_TRUE(r.Ok() && r.AtEnd());
}

TEST(UaDiscoveryServices, ATruncatedRequestIsFaulted)
{
    Bytes request = Request(kUaGetEndpointsRequestId, "opc.tcp://x");
    // The cut falls inside the last string, whose length prefix still promises the full text, so
    // decoding runs out of bytes.
    request.resize(request.size() - 10);
    const Bytes body = Dispatcher().Handle(request);
    CUaBinaryReader r(body);
    EXPECT_EQ(UaReadMessageTypeId(r), kUaServiceFaultId);
    EXPECT_EQ(UaReadResponseHeader(r).serviceResult, kUaBadDecodingError);
}

} // namespace ua_discovery_services_test
