/*
 * Exercises the whole server: sessions, browsing, reading, writing, the address space behind them,
 * and finally real connections. Most tests use SServerFixture, which passes encoded requests to
 * CUaServer::Handle together with a channel number, so that a client is merely a number and no
 * socket is needed. A session token comes from Create, becomes usable through Session, and is then
 * sent with each service request on the same channel. Failures appear at two levels, as a service
 * result for the whole request or as a status for one item, and the tests check both. The last
 * test starts the server on a local port and talks to it through CUaClient.
 */
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_node_services.h"
#include "platform/opc/ua_server.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_status_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ua_server_test {

namespace {

using Bytes = std::vector<uint8_t>;

// The manufacturer name, product name and namespace URI set here come back as node values in the
// read tests, so changing them means changing the expectations there.
SUaServerConfig Config()
{
    SUaServerConfig c;
    c.identity.applicationUri = "urn:test:server";
    c.identity.productUri = "urn:test";
    c.identity.applicationName = "Test Application";
    c.identity.manufacturerName = "Vantrel";
    c.identity.productName = "Vantrel OPC UA Server";
    c.identity.softwareVersion = "1.0";
    c.identity.buildNumber = "1";
    c.identity.namespaceUri = "urn:test:names";
    return c;
}

SUaNodeId N(uint32_t id)
{
    return SUaNodeId::Numeric(0, id);
}

// The status of a response: its service result (a fault's status).
uint32_t ServiceResult(const Bytes& body, uint32_t* typeId = nullptr)
{
    // A body that cannot be decoded yields the reader's own error, so a broken response is not
    // mistaken for a service result that was never properly read.
    CUaBinaryReader r(body);
    const SUaResponse response = UaRequests::ReadResponse(r);
    if (typeId)
        *typeId = response.typeId;
    return r.Ok() ? response.serviceResult : r.Status();
}

// A server answering directly, and sessions opened on its channels.
struct SServerFixture {
    // Start is not called: Handle answers on the calling thread's request, and the tests choose
    // the channel numbers freely.
    CUaServer server{Config()};

    // Stops after the first of two steps. The session exists and counts towards the limits, but
    // reads are refused until ActivateSession succeeds.
    SUaNodeId Create(uint32_t channel)
    {
        SUaNodeId sessionId, token;
        EXPECT_TRUE(UaRequests::ReadCreateSession(server.Handle(channel, UaRequests::CreateSession("opc.tcp://x:1")),
                                                  sessionId, token));
        return token;
    }
    SUaNodeId Session(uint32_t channel = 1)
    {
        const SUaNodeId token = Create(channel);
        EXPECT_EQ(ServiceResult(server.Handle(channel, UaRequests::ActivateSession(token))), kUaGood);
        return token;
    }
    // The returned values hold one status per item; result, when given, receives the status of the
    // request as a whole.
    std::vector<SUaDataValue> Read(const SUaNodeId& token, const std::vector<SUaReadValueId>& items,
                                   uint32_t channel = 1, uint32_t* result = nullptr)
    {
        return UaRequests::ReadRead(server.Handle(channel, UaRequests::Read(token, items)), result);
    }
};

} // namespace

TEST(UaSessions, EachStepIsCheckedAgainstItsTokenAndChannel)
{
    SServerFixture f;
    const std::vector<SUaReadValueId> status{{N(UaId::kServerStatusCurrentTime)}};
    uint32_t result = 0;
    // No session, a session not activated, another channel, closed.
    f.Read(SUaNodeId{}, status, 1, &result);
    EXPECT_EQ(result, kUaBadSessionIdInvalid);
    // From here the token is known to the server but not activated, which gives a different status
    // from an unknown token.
    const SUaNodeId token = f.Create(1);
    f.Read(token, status, 1, &result);
    EXPECT_EQ(result, kUaBadSessionNotActivated);
    EXPECT_EQ(ServiceResult(f.server.Handle(2, UaRequests::ActivateSession(token))), kUaBadSecureChannelIdInvalid);

    // The refused identities come first, so the later successes also show that a failed activation
    // does not use up the session. The last entry activates a session that is already active,
    // which is allowed.
    struct SIdentity {
        uint32_t typeId;
        std::string policy;
        uint32_t expected;
    } identities[] = {
        {324, "", kUaBadIdentityTokenRejected},          // user name
        {kUaAnonymousIdentityTokenId, "other", kUaBadIdentityTokenInvalid},
        {kUaAnonymousIdentityTokenId, "anonymous", kUaGood},
        {0, "", kUaGood},                                // a null identity is anonymous too
    };
    for (const SIdentity& i : identities)
        EXPECT_EQ(ServiceResult(f.server.Handle(1, UaRequests::ActivateSession(token, i.typeId, i.policy))),
                  i.expected)
            << i.typeId << " " << i.policy;

    EXPECT_EQ(f.Read(token, status, 1, &result).size(), 1u);
    EXPECT_EQ(result, kUaGood);
    f.Read(token, status, 2, &result);
    EXPECT_EQ(result, kUaBadSecureChannelIdInvalid);
    // A refused close must leave the session alone; the close on its own channel right after it
    // would fail otherwise.
    EXPECT_EQ(ServiceResult(f.server.Handle(2, UaRequests::CloseSession(token))), kUaBadSecureChannelIdInvalid);
    EXPECT_EQ(ServiceResult(f.server.Handle(1, UaRequests::CloseSession(token))), kUaGood);
    // A closed session's token is answered just like one that never existed.
    f.Read(token, status, 1, &result);
    EXPECT_EQ(result, kUaBadSessionIdInvalid);

    // A channel's end ends its sessions.
    const SUaNodeId other = f.Session(3);
    f.server.ChannelClosed(3);
    f.Read(other, status, 3, &result);
    EXPECT_EQ(result, kUaBadSessionIdInvalid);
}

TEST(UaSessions, TheNumberOfSessionsIsBounded)
{
    SServerFixture f;
    for (std::size_t i = 0; i < CUaSessionManager::kMaxSessions; ++i)
        f.Create(static_cast<uint32_t>(i + 1));
    // The loop put one session on each channel, so it is the overall limit that refuses channel
    // 99, not the limit per channel.
    EXPECT_EQ(ServiceResult(f.server.Handle(99, UaRequests::CreateSession("opc.tcp://x:1"))), kUaBadTooManySessions);
    // Closing channel 1 frees one place, which the next request takes. Channel 99 therefore holds
    // one session from here on.
    f.server.ChannelClosed(1);
    EXPECT_EQ(ServiceResult(f.server.Handle(99, UaRequests::CreateSession("opc.tcp://x:1"))), kUaGood);
    // One channel holds a bounded share.
    for (uint32_t channel = 2; channel <= 20; ++channel)
        f.server.ChannelClosed(channel);
    // Counting starts at 1 because of the session channel 99 already holds; the loop fills its
    // share exactly, and the request after it is one too many.
    for (std::size_t i = 1; i < CUaSessionManager::kMaxSessionsPerChannel; ++i)
        f.Create(99);
    EXPECT_EQ(ServiceResult(f.server.Handle(99, UaRequests::CreateSession("opc.tcp://x:1"))), kUaBadTooManySessions);
}

TEST(UaBrowse, FoldersReferencesAndContinuationPoints)
{
    SServerFixture f;
    const SUaNodeId token = f.Session();
    const auto results = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kRootFolder),
                                                                                             N(UaId::kObjectsFolder),
                                                                                             N(123456)})));
    // Results come in the order of the requested nodes, and an unknown node fails alone without
    // spoiling the other two. The size is asserted first because the indexing below depends on it.
    ASSERT_EQ(results.size(), 3u);
    std::vector<std::string> names;
    for (const SUaReferenceDescription& r : results[0].references)
        names.push_back(r.browseName.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Objects", "Types", "Views"}));
    ASSERT_EQ(results[1].references.size(), 1u);
    EXPECT_EQ(results[1].references[0].target, N(UaId::kServer));
    EXPECT_EQ(results[1].references[0].typeDefinition, N(2004));
    EXPECT_EQ(results[1].references[0].referenceType, N(UaId::kOrganizes));
    EXPECT_EQ(results[2].status, kUaBadNodeIdUnknown);

    // One reference at a time: the rest comes through BrowseNext.
    auto page = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kRootFolder)}, 1)));
    ASSERT_EQ(page.size(), 1u);
    // With a limit of 1, Browse returns Objects and a continuation point, and two BrowseNext calls
    // bring Types and Views. Using at(0) makes a page without references throw instead of reading
    // past the end.
    std::vector<std::string> paged{page[0].references.at(0).browseName.name};
    std::string point = page[0].continuationPoint;
    while (!point.empty()) {
        page = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::BrowseNext(token, {point})));
        ASSERT_EQ(page.size(), 1u);
        ASSERT_EQ(page[0].status, kUaGood);
        paged.push_back(page[0].references.at(0).browseName.name);
        // Each page hands out the point for the next one; an empty point means nothing is left and
        // ends the loop.
        point = page[0].continuationPoint;
    }
    // Paging must neither lose, repeat nor reorder references compared with the single answer.
    EXPECT_EQ(paged, names);
    // A used point, a made-up one, one from another session.
    page = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::BrowseNext(token, {"nothing"})));
    EXPECT_EQ(page.at(0).status, kUaBadContinuationPointInvalid);
    const auto first = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kRootFolder)}, 1)));
    // The point is genuine but belongs to the first session. The second session's attempt must not
    // consume it either, since the first session still releases it successfully below.
    const SUaNodeId other = f.Session(2);
    page = UaRequests::ReadBrowse(f.server.Handle(2, UaRequests::BrowseNext(other, {first.at(0).continuationPoint})));
    EXPECT_EQ(page.at(0).status, kUaBadContinuationPointInvalid);
    // Released points are gone.
    page = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::BrowseNext(token, {first.at(0).continuationPoint}, true)));
    // With the last argument true, BrowseNext gives the point up instead of fetching more, and
    // still reports success.
    EXPECT_EQ(page.at(0).status, kUaGood);
    page = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::BrowseNext(token, {first.at(0).continuationPoint})));
    EXPECT_EQ(page.at(0).status, kUaBadContinuationPointInvalid);

    // A session keeps a bounded number of points.
    for (std::size_t i = 0; i < CUaSessionManager::kMaxContinuationPoints; ++i)
        EXPECT_EQ(UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kRootFolder)}, 1)))
                      .at(0).status,
                  kUaGood);
    // The loop above used every place, which works only because all earlier points were used up or
    // released. This browse would need one more.
    page = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kRootFolder)}, 1)));
    EXPECT_EQ(page.at(0).status, kUaBadNoContinuationPoints);
    // No partial list is returned, as the client would have no way to fetch the rest.
    EXPECT_TRUE(page.at(0).references.empty());

    // Inverse references and the reference type filter.
    const auto inverse = UaRequests::ReadBrowse(
        f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kServer)}, 0, 1, SUaNodeId{})));
    // Here 0 sets no limit on references, direction 1 follows them backwards, and the null type
    // lets every reference type through. The Objects folder organizes the server object, so that
    // one link appears, marked as not forward.
    ASSERT_EQ(inverse.at(0).references.size(), 1u);
    EXPECT_EQ(inverse.at(0).references[0].target, N(UaId::kObjectsFolder));
    EXPECT_FALSE(inverse.at(0).references[0].isForward);
    const auto badType = UaRequests::ReadBrowse(
        f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kServer)}, 0, 0, N(UaId::kServer))));
    // The filter names an existing node, but the server object is not a reference type.
    EXPECT_EQ(badType.at(0).status, kUaBadReferenceTypeIdInvalid);
    const auto badDirection = UaRequests::ReadBrowse(
        f.server.Handle(1, UaRequests::Browse(token, {N(UaId::kServer)}, 0, 7)));
    // Valid directions are 0 forward, 1 inverse and 2 both; 7 is outside that range.
    EXPECT_EQ(badDirection.at(0).status, kUaBadBrowseDirectionInvalid);
}

TEST(UaBrowse, OneRequestAnswersABoundedNumberOfReferences)
{
    SServerFixture f;
    // Nodes are added directly to the server's own address space, without going through a service,
    // and are visible to browsing at once.
    CUaAddressSpace& space = f.server.AddressSpace();
    const SUaNodeId folder = SUaNodeId::Numeric(1, 1);
    space.AddObjectNode(folder, {1, "F"}, {"", "F"}, N(UaId::kObjectsFolder), N(UaId::kOrganizes), N(UaId::kFolderType));
    for (int i = 0; i < 50; ++i)
        space.AddVariableNode(SUaNodeId::String(1, std::to_string(i)), {1, "v"}, {"", "v"}, folder, N(UaId::kOrganizes),
                              SUaVariant::Scalar(kUaInt32, int64_t{i}));
    const SUaNodeId token = f.Session();
    // The same folder is listed as often as a request allows, and each copy has 50 variables to
    // report. That drives the total well up without building many nodes.
    const std::vector<SUaNodeId> many(kUaMaxNodesPerRequest, folder);
    const auto results = UaRequests::ReadBrowse(f.server.Handle(1, UaRequests::Browse(token, many)));
    ASSERT_EQ(results.size(), many.size());
    std::size_t total = 0, points = 0;
    for (const SUaBrowseResult& r : results) {
        total += r.references.size();
        // The comparison counts as 0 or 1, so this counts the results that were cut short and can
        // be continued.
        points += !r.continuationPoint.empty();
    }
    // Once the request's share of references is spent, further results need continuation points.
    // Those run out in turn at the session's limit, so the last result has to fail with a status
    // instead of silently looking complete.
    EXPECT_LE(total, kUaMaxReferencesPerRequest);
    EXPECT_EQ(points, CUaSessionManager::kMaxContinuationPoints);
    EXPECT_EQ(results.back().status, kUaBadNoContinuationPoints);
}

TEST(UaRead, AttributesOfNamespaceZero)
{
    SServerFixture f;
    const SUaNodeId token = f.Session();
    // Integer values are held widened, as int64_t or uint64_t, while the type tag keeps the OPC UA
    // type; expected values must be written the same way. Rows expecting an error leave the value
    // empty. The namespace array lists the standard namespace at index 0 and the configured one at
    // index 1, which is why the tests' own nodes use index 1.
    struct SCase {
        uint32_t node;
        uint32_t attribute;
        uint32_t status;
        SUaVariant value;
    } cases[] = {
        {UaId::kServer, kUaAttrNodeClass, kUaGood, SUaVariant::Scalar(kUaInt32, int64_t{1})},
        {UaId::kServer, kUaAttrBrowseName, kUaGood, SUaVariant::Scalar(kUaQualifiedName, SUaQualifiedName{0, "Server"})},
        {UaId::kServer, kUaAttrEventNotifier, kUaGood, SUaVariant::Scalar(kUaByte, uint64_t{0})},
        {UaId::kServer, kUaAttrValue, kUaBadAttributeIdInvalid, {}},
        {UaId::kServer, 99, kUaBadAttributeIdInvalid, {}},
        {UaId::kFolderType, kUaAttrIsAbstract, kUaGood, SUaVariant::Scalar(kUaBoolean, false)},
        {UaId::kOrganizes, kUaAttrInverseName, kUaGood,
         SUaVariant::Scalar(kUaLocalizedText, SUaLocalizedText{"", "OrganizedBy"})},
        {UaId::kNamespaceArray, kUaAttrValue, kUaGood,
         SUaVariant::Array(kUaString, {std::string("http://opcfoundation.org/UA/"), std::string("urn:test:names")})},
        {UaId::kNamespaceArray, kUaAttrDataType, kUaGood, SUaVariant::Scalar(kUaNodeId, N(12))},
        {UaId::kNamespaceArray, kUaAttrAccessLevel, kUaGood, SUaVariant::Scalar(kUaByte, uint64_t{1})},
        {2263, kUaAttrValue, kUaGood, SUaVariant::Scalar(kUaString, std::string("Vantrel"))},
        {2261, kUaAttrValue, kUaGood, SUaVariant::Scalar(kUaString, std::string("Vantrel OPC UA Server"))},
        {2259, kUaAttrValue, kUaGood, SUaVariant::Scalar(kUaInt32, int64_t{0})},
        {424242, kUaAttrValue, kUaBadNodeIdUnknown, {}},
    };
    // All cases travel in one request, so the good and bad items also show that one item's error
    // does not affect its neighbours.
    std::vector<SUaReadValueId> items;
    for (const SCase& c : cases)
        items.push_back({N(c.node), c.attribute});
    const std::vector<SUaDataValue> values = f.Read(token, items);
    // Values are matched to cases by position, so the counts must agree before the loop.
    ASSERT_EQ(values.size(), std::size(cases));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SCase& c = cases[i];
        EXPECT_EQ(values[i].status, c.status) << c.node << "/" << c.attribute;
        if (c.status == kUaGood) {
            EXPECT_EQ(values[i].value, c.value) << c.node << "/" << c.attribute;
        }
    }
    // The status is a structure made when read.
    const auto status = f.Read(token, {{N(UaId::kServerStatus)}});
    ASSERT_EQ(status.size(), 1u);
    // A structure travels as an extension object. Only the type is checked, since the content
    // depends on when it is read.
    EXPECT_EQ(status[0].value.type, kUaExtensionObject);

    // The remaining requests are refused as a whole, so the status arrives through result. The
    // valid timestamp choices run from 0 to 3, which makes 4 the first invalid one.
    uint32_t result = 0;
    f.server.Handle(1, UaRequests::Read(token, {{N(UaId::kServer)}}, 4));
    UaRequests::ReadRead(f.server.Handle(1, UaRequests::Read(token, {{N(UaId::kServer)}}, 4)), &result);
    EXPECT_EQ(result, kUaBadTimestampsToReturnInvalid);
    UaRequests::ReadRead(f.server.Handle(1, UaRequests::Read(token, {})), &result);
    EXPECT_EQ(result, kUaBadNothingToDo);
    // One item over the limit is enough; the same number without the extra one would be allowed.
    std::vector<SUaReadValueId> tooMany(kUaMaxNodesPerRequest + 1, {N(UaId::kServer)});
    UaRequests::ReadRead(f.server.Handle(1, UaRequests::Read(token, tooMany)), &result);
    EXPECT_EQ(result, kUaBadTooManyOperations);
}

TEST(UaWrite, EveryNodeIsReadOnly)
{
    SServerFixture f;
    const SUaNodeId token = f.Session();
    // Each node gets its own status. The integer does not fit the string array either, but the
    // answer is that the node is not writable. This concerns the Write service; code inside the
    // server changes values through the address space, as the next test does.
    const auto results = UaRequests::ReadWrite(f.server.Handle(
        1, UaRequests::Write(token, {N(UaId::kNamespaceArray), N(999999)}, SUaVariant::Scalar(kUaInt32, int64_t{1}))));
    EXPECT_EQ(results, (std::vector<uint32_t>{kUaBadNotWritable, kUaBadNodeIdUnknown}));
}

TEST(UaAddressSpace, NodesAreAddedWrittenAndDeletedWithTheirChildren)
{
    CUaServer server(Config());
    CUaAddressSpace& space = server.AddressSpace();
    const SUaNodeId folder = SUaNodeId::Numeric(1, 50000);
    const SUaNodeId tag = SUaNodeId::String(1, "Logger1.Value");
    ASSERT_TRUE(space.AddObjectNode(folder, {1, "Folder"}, {"en", "Folder"}, N(UaId::kObjectsFolder),
                                    N(UaId::kOrganizes), N(UaId::kFolderType)));
    // A node id can be used only once; the second add is refused even though the names differ.
    EXPECT_FALSE(space.AddObjectNode(folder, {1, "Again"}, {"en", "Again"}, N(UaId::kObjectsFolder),
                                     N(UaId::kOrganizes), N(UaId::kFolderType)));
    // The parent does not exist, so the add fails and must leave nothing behind: the same tag id
    // is added successfully right after.
    EXPECT_FALSE(space.AddVariableNode(tag, {1, "x"}, {"en", "x"}, SUaNodeId::Numeric(1, 1), N(UaId::kOrganizes),
                                       SUaVariant::Scalar(kUaInt32, int64_t{1})));
    ASSERT_TRUE(space.AddVariableNode(tag, {1, "Logger1.Value"}, {"en", "Logger1.Value"}, folder, N(UaId::kOrganizes),
                                      SUaVariant::Scalar(kUaFloat, 1.5)));
    // No data type was passed in; it follows from the type of the initial value, here Float.
    EXPECT_EQ(space.ReadAttribute(tag, kUaAttrDataType).value, SUaVariant::Scalar(kUaNodeId, N(10)));

    // A data value may carry just a status and no value, which is how a lost connection is
    // reported on a tag.
    SUaDataValue statusOnly;
    statusOnly.hasStatus = true;
    statusOnly.status = kUaBadNotConnected;
    ASSERT_TRUE(space.WriteDataValue(tag, statusOnly));
    EXPECT_EQ(space.ReadAttribute(tag, kUaAttrValue).dataValue.status, kUaBadNotConnected);
    ASSERT_TRUE(space.WriteValue(tag, SUaVariant::Scalar(kUaFloat, 2.5)));
    const SUaDataValue now = space.ReadAttribute(tag, kUaAttrValue).dataValue;
    // Writing a plain value also resets the status to good, so the earlier connection error does
    // not stick to the new value.
    EXPECT_EQ(now.status, kUaGood);
    EXPECT_EQ(now.value, SUaVariant::Scalar(kUaFloat, 2.5));
    // An object node has no value to write.
    EXPECT_FALSE(space.WriteValue(folder, SUaVariant::Scalar(kUaFloat, 2.5)));

    const std::size_t before = space.NodeCount();
    ASSERT_TRUE(space.DeleteNode(folder));
    // Two nodes go: the folder and the tag below it.
    EXPECT_EQ(space.NodeCount(), before - 2);
    EXPECT_FALSE(space.Exists(tag));
    bool pointsAtFolder = false;
    // The parent's reference to the folder must vanish too, or browsing would lead to a node that
    // no longer exists. The flag is combined with |= so that a later reference cannot clear a
    // match found earlier.
    space.VisitReferences(N(UaId::kObjectsFolder), [&](const SUaReference& r, const SUaNode*) {
        pointsAtFolder |= r.target == folder;
    });
    EXPECT_FALSE(pointsAtFolder);
    EXPECT_FALSE(space.WriteValue(tag, SUaVariant::Scalar(kUaFloat, 2.5)));   // gone: no effect
}

TEST(UaServer, ClientsOverTheNetworkEachKeepTheirOwnSession)
{
    CUaServer server(Config());
    // Port 0 lets the system choose a free port, which avoids clashes between test runs; Port then
    // tells the clients the real one.
    ASSERT_TRUE(server.Start("127.0.0.1:0"));
    CUaClient a, b;
    ASSERT_TRUE(a.Connect("127.0.0.1", server.Port())) << a.Error();
    ASSERT_TRUE(b.Connect("127.0.0.1", server.Port(), false)) << b.Error();
    // The false argument connects b without creating a session, so only a's session is counted.
    EXPECT_EQ(server.SessionCount(), 1u);

    // b has no session: its session service gets a fault, the connection stays.
    uint32_t typeId = 0;
    EXPECT_EQ(ServiceResult(b.Call(UaRequests::Read(SUaNodeId{}, {{N(UaId::kServer)}})), &typeId),
              kUaBadSessionIdInvalid);
    EXPECT_EQ(typeId, kUaServiceFaultId);
    // b names a's token: refused, it is not b's channel.
    EXPECT_EQ(ServiceResult(b.Call(UaRequests::Read(a.Token(), {{N(UaId::kServer)}}))), kUaBadSecureChannelIdInvalid);
    // An unknown service.
    CUaBinaryWriter unknown;
    UaWriteMessageTypeId(unknown, 712);   // Call: no methods here
    UaWriteRequestHeader(unknown, SUaRequestHeader{});
    EXPECT_EQ(ServiceResult(b.Call(unknown.Take())), kUaBadServiceUnsupported);

    // After b's refused attempts, a's session must still work.
    const auto values = a.Read({{N(2263)}});
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaString, std::string("Vantrel")));
    // The server notices the closed connection in its own time, so a single check straight away
    // could still count the session. Each call by b is a full round trip that gives it time, and
    // the limit of 200 keeps a failure from hanging the test.
    a.Close();
    // The server drops a's session once it has seen the connection go.
    for (int i = 0; i < 200 && server.SessionCount() != 0; ++i)
        b.Call(UaRequests::Read(SUaNodeId{}, {{N(UaId::kServer)}}));
    EXPECT_EQ(server.SessionCount(), 0u);
    // Client b is still connected here, so stopping has to cope with an open connection.
    server.Stop();
}

} // namespace ua_server_test
