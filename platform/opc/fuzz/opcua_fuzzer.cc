// libFuzzer target: arbitrary bytes read by every OPC UA binary decoder
// (variant, data value, node ids, extension object, localized text,
// diagnostics); what decodes is written out and read back, and the second
// writing must match the first. The same bytes are then fed to the UA TCP
// framer as a connection's stream, its chunks read as a Hello or handed to
// the chunk assembly, and to a whole connection (Hello, secure channel,
// requests answered by the whole server). The bytes after the first are also
// taken as the fields of one service request (chosen by the first byte) of a
// session opened for the input, so every service's decoder sees them; the
// session holds a subscription with a monitored item first, and the
// subscriptions' timers run after the request (a Publish's answer comes
// from them). Built by scripts/fuzz.sh only; the normal build replays the
// seeds.
#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_binary_writer.h"
#include "platform/opc/ua_chunk_assembler.h"
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_discovery_services.h"
#include "platform/opc/ua_node_services.h"
#include "platform/opc/ua_server.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_subscription_services.h"
#include "platform/opc/ua_tcp_connection.h"
#include "platform/opc/ua_tcp_framer.h"
#include "platform/opc/ua_tcp_message.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads with `read` and writes the value with `write`; empty when it did not decode.
template <typename T>
bool Roundtrip(const uint8_t* data, std::size_t size, T (CUaBinaryReader::*read)(),
               void (CUaBinaryWriter::*write)(const T&), Bytes& out)
{
    CUaBinaryReader reader(data, size);
    const T value = (reader.*read)();
    if (!reader.Ok())
        return false;
    CUaBinaryWriter writer;
    (writer.*write)(value);
    out = writer.Take();
    return true;
}

template <typename T>
void Check(const uint8_t* data, std::size_t size, T (CUaBinaryReader::*read)(), void (CUaBinaryWriter::*write)(const T&))
{
    Bytes first;
    if (!Roundtrip(data, size, read, write, first))
        return;
    Bytes second;
    if (!Roundtrip(first.data(), first.size(), read, write, second) || second != first)
        std::abort();
}

void Stream(const uint8_t* data, std::size_t size)
{
    CUaTcpFramer framer(65536);
    CUaChunkAssembler assembler(1 << 20, 64);
    framer.Append(data, size);
    SUaTcpChunk chunk;
    while (framer.Next(chunk) == CUaTcpFramer::kChunk) {
        if (chunk.header.type == EUaTcpMessageType::kHello) {
            CUaBinaryReader reader(chunk.body);
            const SUaHello hello = UaReadHello(reader);
            SUaTcpLimits limits;
            SUaAcknowledge ack;
            if (reader.Ok())
                UaNegotiateHello(hello, limits, ack);
            continue;
        }
        SUaSecureMessage message;
        if (assembler.Add(chunk, message) == CUaChunkAssembler::kMessage) {
            uint32_t sequence = 1;
            std::vector<Bytes> chunks;
            CUaChunkAssembler::Split(message, 8192, 0, 0, sequence, chunks);
            CUaBinaryReader body(message.body);
            body.ReadNodeId();   // the service's encoding id
            body.ReadVariant();
        }
    }
}

// The subscriptions' clock, moved by each input.
int64_t g_clockUs = 1000000;

CUaServer& Server()
{
    static CUaServer* server = [] {
        SUaServerConfig config;
        config.identity.namespaceUri = "urn:fuzz";
        auto* s = new CUaServer(config);
        s->Subscriptions().SetClock([] { return g_clockUs; });
        CUaAddressSpace& space = s->AddressSpace();
        const SUaNodeId folder = SUaNodeId::Numeric(1, 50000);
        space.AddObjectNode(folder, {1, "Folder"}, {"en", "Folder"}, SUaNodeId::Numeric(0, UaId::kObjectsFolder),
                            SUaNodeId::Numeric(0, UaId::kOrganizes), SUaNodeId::Numeric(0, UaId::kFolderType));
        for (int i = 0; i < 5; ++i)
            space.AddVariableNode(SUaNodeId::String(1, "Tag" + std::to_string(i)), {1, "Tag"}, {"en", "Tag"}, folder,
                                  SUaNodeId::Numeric(0, UaId::kOrganizes), SUaVariant::Scalar(kUaFloat, 1.0 * i));
        return s;
    }();
    return *server;
}

// One service request of an activated session: the type from the first
// byte, the fields from the rest.
void Service(const uint8_t* data, std::size_t size)
{
    // New services go at the end: a seed's first byte keeps its service.
    static const uint32_t kTypes[] = {kUaBrowseRequestId,
                                      kUaBrowseNextRequestId,
                                      kUaReadRequestId,
                                      kUaWriteRequestId,
                                      kUaCreateSessionRequestId,
                                      kUaActivateSessionRequestId,
                                      kUaCloseSessionRequestId,
                                      kUaGetEndpointsRequestId,
                                      kUaFindServersRequestId,
                                      kUaCreateSubscriptionRequestId,
                                      kUaModifySubscriptionRequestId,
                                      kUaSetPublishingModeRequestId,
                                      kUaDeleteSubscriptionsRequestId,
                                      kUaPublishRequestId,
                                      kUaRepublishRequestId,
                                      kUaCreateMonitoredItemsRequestId,
                                      kUaModifyMonitoredItemsRequestId,
                                      kUaSetMonitoringModeRequestId,
                                      kUaDeleteMonitoredItemsRequestId};
    if (size == 0)
        return;
    CUaServer& server = Server();
    SUaNodeId sessionId, token;
    if (!UaRequests::ReadCreateSession(server.Handle(7, UaRequests::CreateSession("opc.tcp://fuzz")), sessionId, token))
        std::abort();
    server.Handle(7, UaRequests::ActivateSession(token));
    // Subscription 1 of the session, and item 1 of it on a tag.
    const SUaSubscriptionAnswer subscription =
        UaRequests::ReadSubscription(server.Handle(7, UaRequests::CreateSubscription(token, 50, 30, 3)));
    SUaMonitoredItemRequest item;
    item.item.nodeId = SUaNodeId::String(1, "Tag1");
    server.Handle(7, UaRequests::CreateMonitoredItems(token, subscription.subscriptionId, {item}));
    CUaBinaryWriter request;
    const uint32_t type = kTypes[data[0] % std::size(kTypes)];
    UaWriteMessageTypeId(request, type);
    SUaRequestHeader header;
    header.authenticationToken = token;
    UaWriteRequestHeader(request, header);
    // The services that start with a subscription id: 0 names the
    // session's own subscription (the ids grow from input to input).
    Bytes fields(data + 1, data + size);
    const bool namesSubscription = type == kUaModifySubscriptionRequestId || type == kUaRepublishRequestId ||
                                   type == kUaCreateMonitoredItemsRequestId || type == kUaModifyMonitoredItemsRequestId ||
                                   type == kUaSetMonitoringModeRequestId || type == kUaDeleteMonitoredItemsRequestId;
    if (namesSubscription && fields.size() >= 4 && fields[0] == 0 && fields[1] == 0 && fields[2] == 0 && fields[3] == 0)
        for (int i = 0; i < 4; ++i)
            fields[i] = static_cast<uint8_t>(subscription.subscriptionId >> (8 * i));
    request.WriteBytes(fields);
    const Bytes answer = server.Handle(7, request.Take(), 1);
    // The timers run on: a waiting Publish is answered.
    std::vector<SUaChannelResponse> later;
    for (int i = 0; i < 4; ++i) {
        g_clockUs += 60000;
        server.Tick(later);
    }
    // A continuation point left by a Browse is asked for once.
    const auto results = UaRequests::ReadBrowse(answer);
    for (const SUaBrowseResult& r : results)
        if (!r.continuationPoint.empty())
            server.Handle(7, UaRequests::BrowseNext(token, {r.continuationPoint}));
    server.ChannelClosed(7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Check(data, size, &CUaBinaryReader::ReadVariant, &CUaBinaryWriter::WriteVariant);
    Check(data, size, &CUaBinaryReader::ReadDataValue, &CUaBinaryWriter::WriteDataValue);
    Check(data, size, &CUaBinaryReader::ReadNodeId, &CUaBinaryWriter::WriteNodeId);
    Check(data, size, &CUaBinaryReader::ReadExpandedNodeId, &CUaBinaryWriter::WriteExpandedNodeId);
    Check(data, size, &CUaBinaryReader::ReadExtensionObject, &CUaBinaryWriter::WriteExtensionObject);
    Check(data, size, &CUaBinaryReader::ReadLocalizedText, &CUaBinaryWriter::WriteLocalizedText);
    Check(data, size, &CUaBinaryReader::ReadQualifiedName, &CUaBinaryWriter::WriteQualifiedName);
    CUaBinaryReader diagnostics(data, size);
    diagnostics.SkipDiagnosticInfo();
    Stream(data, size);
    Service(data, size);
    CUaServer& server = Server();
    CUaTcpConnection connection(1, SUaTcpLimits{}, [&server](uint32_t channelId, uint32_t requestId, const Bytes& request) {
        return server.Handle(channelId, request, requestId);
    });
    // In two pieces, as a socket may give them.
    const std::size_t half = size / 2;
    connection.Receive(data, half, 133000000000000000LL);
    connection.Receive(data + half, size - half, 133000000000000000LL);
    server.ChannelClosed(1);
    return 0;
}
