#include "platform/opc/ua_namespace_zero.h"

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_binary_writer.h"
#include "platform/opc/ua_node_services.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_subscription_services.h"

#include <utility>
#include <vector>

namespace {

namespace ns0 {

constexpr uint32_t kBoolean = 1, kInt32 = 6, kUInt32 = 7, kFloat = 10, kDouble = 11, kString = 12, kDateTime = 13,
                   kLocalizedText = 21, kStructure = 22, kNumber = 26, kInteger = 27, kEnumeration = 29;
constexpr uint32_t kObjectTypesFolder = 88, kVariableTypesFolder = 89, kDataTypesFolder = 90,
                   kReferenceTypesFolder = 91;
constexpr uint32_t kBuildInfoType = 338, kBuildInfoEncoding = 340, kServerState = 852, kServerStatusDataType = 862,
                   kServerStatusEncoding = 864;
constexpr uint32_t kServerType = 2004, kServerStatusType = 2138, kBuildInfoVariableType = 3051;
constexpr uint32_t kStartTime = 2257, kState = 2259, kBuildInfo = 2260, kProductUri = 2262, kManufacturerName = 2263,
                   kProductName = 2261, kSoftwareVersion = 2264, kBuildNumber = 2265, kBuildDate = 2266;
constexpr uint32_t kUInt16 = 5, kServerCapabilitiesType = 2013, kOperationLimitsType = 11564;
// The Server's capabilities and their limits.
constexpr uint32_t kServerCapabilities = 2268, kServerProfileArray = 2269, kLocaleIdArray = 2271,
                   kMinSupportedSampleRate = 2272, kMaxBrowseContinuationPoints = 2735, kMaxArrayLength = 11702,
                   kMaxStringLength = 11703, kMaxByteStringLength = 12911, kOperationLimits = 11704,
                   kMaxNodesPerRead = 11705, kMaxNodesPerWrite = 11707, kMaxNodesPerBrowse = 11710,
                   kMaxMonitoredItemsPerCall = 11714, kMaxSessions = 24095, kMaxSubscriptions = 24096,
                   kMaxMonitoredItems = 24097, kMaxSubscriptionsPerSession = 24098,
                   kMaxMonitoredItemsPerSubscription = 24104, kMaxMonitoredItemsQueueSize = 31916;

} // namespace ns0

SUaNodeId N(uint32_t id)
{
    return SUaNodeId::Numeric(0, id);
}

SUaNode MakeNode(uint32_t id, EUaNodeClass nodeClass, const char* name)
{
    SUaNode node;
    node.id = N(id);
    node.nodeClass = nodeClass;
    node.browseName = SUaQualifiedName{0, name};
    node.displayName = SUaLocalizedText{"", name};
    return node;
}

SUaVariant StringScalar(const std::string& text)
{
    return SUaVariant::Scalar(kUaString, text);
}

void WriteBuildInfo(CUaBinaryWriter& w, const SUaServerIdentity& identity)
{
    w.WriteString(identity.productUri);
    w.WriteString(identity.manufacturerName);
    w.WriteString(identity.productName);
    w.WriteString(identity.softwareVersion);
    w.WriteString(identity.buildNumber);
    w.WriteDateTime(identity.buildDate);
}

SUaDataValue Good(const SUaVariant& value)
{
    SUaDataValue dv;
    dv.hasValue = true;
    dv.value = value;
    dv.hasSourceTimestamp = true;
    dv.sourceTimestamp = UaDateTimeNow();
    return dv;
}

class CNamespaceZeroBuilder
{
public:
    explicit CNamespaceZeroBuilder(CUaAddressSpace& space) : m_space(space) {}

    void Type(uint32_t id, EUaNodeClass nodeClass, const char* name, uint32_t super, bool isAbstract = false)
    {
        SUaNode node = MakeNode(id, nodeClass, name);
        node.isAbstract = isAbstract;
        if (nodeClass == kUaNodeClassVariableType)
            node.valueRank = -2;
        m_space.AddNode(std::move(node), super ? N(super) : SUaNodeId{}, N(UaId::kHasSubtype));
    }

    void ReferenceType(uint32_t id, const char* name, uint32_t super, const char* inverse, bool isAbstract = false,
                       bool symmetric = false)
    {
        SUaNode node = MakeNode(id, kUaNodeClassReferenceType, name);
        node.isAbstract = isAbstract;
        node.symmetric = symmetric;
        if (inverse)
            node.inverseName = SUaLocalizedText{"", inverse};
        // Linked once HasSubtype itself exists.
        m_space.AddNode(std::move(node));
        if (super)
            m_pending.emplace_back(super, id);
    }

    void LinkReferenceTypes()
    {
        for (const auto& [super, sub] : m_pending)
            m_space.AddReference(N(super), N(UaId::kHasSubtype), N(sub));
        m_pending.clear();
    }

    void Object(uint32_t id, const char* name, uint32_t parent, uint32_t reference, uint32_t type)
    {
        m_space.AddNode(MakeNode(id, kUaNodeClassObject, name), parent ? N(parent) : SUaNodeId{}, N(reference),
                        N(type));
    }

    SUaNode Variable(uint32_t id, const char* name, uint32_t dataType, const SUaVariant& value)
    {
        SUaNode node = MakeNode(id, kUaNodeClassVariable, name);
        node.dataType = N(dataType);
        node.valueRank = value.isArray ? 1 : -1;
        node.value = Good(value);
        return node;
    }

    void AddVariable(SUaNode node, uint32_t parent, uint32_t reference, uint32_t type)
    {
        m_space.AddNode(std::move(node), N(parent), N(reference), N(type));
    }

private:
    CUaAddressSpace& m_space;
    std::vector<std::pair<uint32_t, uint32_t>> m_pending;
};

} // namespace

void UaBuildNamespaceZero(CUaAddressSpace& space, const SUaServerIdentity& identity)
{
    using namespace UaId;
    auto lock = space.Lock();
    CNamespaceZeroBuilder b(space);

    // The reference types first: every later node is linked by them.
    b.ReferenceType(kReferences, "References", 0, nullptr, true, true);
    b.ReferenceType(kHierarchicalReferences, "HierarchicalReferences", kReferences, "InverseHierarchicalReferences",
                    true);
    b.ReferenceType(kNonHierarchicalReferences, "NonHierarchicalReferences", kReferences, nullptr, true, true);
    b.ReferenceType(kHasChild, "HasChild", kHierarchicalReferences, "ChildOf", true);
    b.ReferenceType(kOrganizes, "Organizes", kHierarchicalReferences, "OrganizedBy");
    b.ReferenceType(kAggregates, "Aggregates", kHasChild, "AggregatedBy", true);
    b.ReferenceType(kHasSubtype, "HasSubtype", kHasChild, "SubtypeOf");
    b.ReferenceType(kHasComponent, "HasComponent", kAggregates, "ComponentOf");
    b.ReferenceType(kHasProperty, "HasProperty", kAggregates, "PropertyOf");
    b.ReferenceType(kHasTypeDefinition, "HasTypeDefinition", kNonHierarchicalReferences, "TypeDefinitionOf");
    b.LinkReferenceTypes();

    // Object and variable types.
    b.Type(kBaseObjectType, kUaNodeClassObjectType, "BaseObjectType", 0);
    b.Type(kFolderType, kUaNodeClassObjectType, "FolderType", kBaseObjectType);
    b.Type(ns0::kServerType, kUaNodeClassObjectType, "ServerType", kBaseObjectType);
    b.Type(ns0::kServerCapabilitiesType, kUaNodeClassObjectType, "ServerCapabilitiesType", kBaseObjectType);
    b.Type(ns0::kOperationLimitsType, kUaNodeClassObjectType, "OperationLimitsType", kBaseObjectType);
    b.Type(kBaseVariableType, kUaNodeClassVariableType, "BaseVariableType", 0, true);
    b.Type(kBaseDataVariableType, kUaNodeClassVariableType, "BaseDataVariableType", kBaseVariableType);
    b.Type(kPropertyType, kUaNodeClassVariableType, "PropertyType", kBaseVariableType);
    b.Type(ns0::kServerStatusType, kUaNodeClassVariableType, "ServerStatusType", kBaseDataVariableType);
    b.Type(ns0::kBuildInfoVariableType, kUaNodeClassVariableType, "BuildInfoType", kBaseDataVariableType);

    // Data types.
    b.Type(kBaseDataType, kUaNodeClassDataType, "BaseDataType", 0, true);
    b.Type(ns0::kBoolean, kUaNodeClassDataType, "Boolean", kBaseDataType);
    b.Type(ns0::kNumber, kUaNodeClassDataType, "Number", kBaseDataType, true);
    b.Type(ns0::kInteger, kUaNodeClassDataType, "Integer", ns0::kNumber, true);
    b.Type(ns0::kUInt16, kUaNodeClassDataType, "UInt16", ns0::kInteger);
    b.Type(ns0::kInt32, kUaNodeClassDataType, "Int32", ns0::kInteger);
    b.Type(ns0::kUInt32, kUaNodeClassDataType, "UInt32", ns0::kInteger);
    b.Type(ns0::kFloat, kUaNodeClassDataType, "Float", ns0::kNumber);
    b.Type(ns0::kDouble, kUaNodeClassDataType, "Double", ns0::kNumber);
    b.Type(ns0::kString, kUaNodeClassDataType, "String", kBaseDataType);
    b.Type(ns0::kDateTime, kUaNodeClassDataType, "DateTime", kBaseDataType);
    b.Type(ns0::kLocalizedText, kUaNodeClassDataType, "LocalizedText", kBaseDataType);
    b.Type(ns0::kStructure, kUaNodeClassDataType, "Structure", kBaseDataType, true);
    b.Type(ns0::kEnumeration, kUaNodeClassDataType, "Enumeration", kBaseDataType, true);
    b.Type(ns0::kServerState, kUaNodeClassDataType, "ServerState", ns0::kEnumeration);
    b.Type(ns0::kBuildInfoType, kUaNodeClassDataType, "BuildInfo", ns0::kStructure);
    b.Type(ns0::kServerStatusDataType, kUaNodeClassDataType, "ServerStatusDataType", ns0::kStructure);

    // The folders.
    b.Object(kRootFolder, "Root", 0, 0, kFolderType);
    b.Object(kObjectsFolder, "Objects", kRootFolder, kOrganizes, kFolderType);
    b.Object(kTypesFolder, "Types", kRootFolder, kOrganizes, kFolderType);
    b.Object(kViewsFolder, "Views", kRootFolder, kOrganizes, kFolderType);
    b.Object(ns0::kObjectTypesFolder, "ObjectTypes", kTypesFolder, kOrganizes, kFolderType);
    b.Object(ns0::kVariableTypesFolder, "VariableTypes", kTypesFolder, kOrganizes, kFolderType);
    b.Object(ns0::kDataTypesFolder, "DataTypes", kTypesFolder, kOrganizes, kFolderType);
    b.Object(ns0::kReferenceTypesFolder, "ReferenceTypes", kTypesFolder, kOrganizes, kFolderType);
    space.AddReference(N(ns0::kObjectTypesFolder), N(kOrganizes), N(kBaseObjectType));
    space.AddReference(N(ns0::kVariableTypesFolder), N(kOrganizes), N(kBaseVariableType));
    space.AddReference(N(ns0::kDataTypesFolder), N(kOrganizes), N(kBaseDataType));
    space.AddReference(N(ns0::kReferenceTypesFolder), N(kOrganizes), N(kReferences));

    // The Server object.
    b.Object(kServer, "Server", kObjectsFolder, kOrganizes, ns0::kServerType);
    b.AddVariable(b.Variable(kServerArray, "ServerArray", ns0::kString,
                             SUaVariant::Array(kUaString, {UaScalar(identity.applicationUri)})),
                  kServer, kHasProperty, kPropertyType);
    b.AddVariable(b.Variable(kNamespaceArray, "NamespaceArray", ns0::kString,
                             SUaVariant::Array(kUaString, {UaScalar(std::string("http://opcfoundation.org/UA/")),
                                                           UaScalar(identity.namespaceUri)})),
                  kServer, kHasProperty, kPropertyType);

    const int64_t startTime = UaDateTimeNow();
    SUaNode status = b.Variable(kServerStatus, "ServerStatus", ns0::kServerStatusDataType, {});
    status.readValue = [identity, startTime] {
        CUaBinaryWriter w;
        w.WriteDateTime(startTime);
        w.WriteDateTime(UaDateTimeNow());
        w.WriteInt32(0);   // running
        WriteBuildInfo(w, identity);
        w.WriteUInt32(0);
        w.WriteLocalizedText({});
        const std::vector<uint8_t>& bytes = w.Bytes();
        SUaExtensionObject body{N(ns0::kServerStatusEncoding), SUaExtensionObject::kBinaryBody,
                                std::string(bytes.begin(), bytes.end())};
        return Good(SUaVariant::Scalar(kUaExtensionObject, body));
    };
    b.AddVariable(std::move(status), kServer, kHasComponent, ns0::kServerStatusType);
    b.AddVariable(b.Variable(ns0::kStartTime, "StartTime", ns0::kDateTime, SUaVariant::Scalar(kUaDateTime, startTime)),
                  kServerStatus, kHasComponent, kBaseDataVariableType);
    SUaNode currentTime = b.Variable(kServerStatusCurrentTime, "CurrentTime", ns0::kDateTime, {});
    currentTime.readValue = [] { return Good(SUaVariant::Scalar(kUaDateTime, UaDateTimeNow())); };
    b.AddVariable(std::move(currentTime), kServerStatus, kHasComponent, kBaseDataVariableType);
    b.AddVariable(b.Variable(ns0::kState, "State", ns0::kServerState, SUaVariant::Scalar(kUaInt32, int64_t{0})),
                  kServerStatus, kHasComponent, kBaseDataVariableType);

    CUaBinaryWriter buildInfo;
    WriteBuildInfo(buildInfo, identity);
    const std::vector<uint8_t>& bytes = buildInfo.Bytes();
    b.AddVariable(b.Variable(ns0::kBuildInfo, "BuildInfo", ns0::kBuildInfoType,
                             SUaVariant::Scalar(kUaExtensionObject,
                                                SUaExtensionObject{N(ns0::kBuildInfoEncoding),
                                                                   SUaExtensionObject::kBinaryBody,
                                                                   std::string(bytes.begin(), bytes.end())})),
                  kServerStatus, kHasComponent, ns0::kBuildInfoVariableType);
    const std::pair<uint32_t, std::pair<const char*, std::string>> buildFields[] = {
        {ns0::kProductUri, {"ProductUri", identity.productUri}},
        {ns0::kManufacturerName, {"ManufacturerName", identity.manufacturerName}},
        {ns0::kProductName, {"ProductName", identity.productName}},
        {ns0::kSoftwareVersion, {"SoftwareVersion", identity.softwareVersion}},
        {ns0::kBuildNumber, {"BuildNumber", identity.buildNumber}},
    };
    for (const auto& [id, field] : buildFields)
        b.AddVariable(b.Variable(id, field.first, ns0::kString, StringScalar(field.second)), ns0::kBuildInfo,
                      kHasComponent, kBaseDataVariableType);
    b.AddVariable(b.Variable(ns0::kBuildDate, "BuildDate", ns0::kDateTime,
                             SUaVariant::Scalar(kUaDateTime, identity.buildDate)),
                  ns0::kBuildInfo, kHasComponent, kBaseDataVariableType);

    // What the server offers and how far: the subscription profile, the
    // shortest sampling interval and the limits of its services.
    b.Object(ns0::kServerCapabilities, "ServerCapabilities", kServer, kHasComponent, ns0::kServerCapabilitiesType);
    const auto property = [&b](uint32_t id, const char* name, uint32_t parent, uint32_t dataType,
                               const SUaVariant& value) {
        b.AddVariable(b.Variable(id, name, dataType, value), parent, kHasProperty, kPropertyType);
    };
    const auto uint32 = [](std::size_t n) { return SUaVariant::Scalar(kUaUInt32, uint64_t{n}); };
    property(ns0::kServerProfileArray, "ServerProfileArray", ns0::kServerCapabilities, ns0::kString,
             SUaVariant::Array(kUaString,
                               {UaScalar(std::string("http://opcfoundation.org/UA-Profile/Server/MicroEmbeddedDevice")),
                                UaScalar(std::string(
                                    "http://opcfoundation.org/UA-Profile/Server/EmbeddedDataChangeSubscription"))}));
    property(ns0::kLocaleIdArray, "LocaleIdArray", ns0::kServerCapabilities, ns0::kString,
             SUaVariant::Array(kUaString, {UaScalar(std::string("en"))}));
    property(ns0::kMinSupportedSampleRate, "MinSupportedSampleRate", ns0::kServerCapabilities, ns0::kDouble,
             SUaVariant::Scalar(kUaDouble, UaSubscriptionLimits::kMinSamplingIntervalMs));
    property(ns0::kMaxBrowseContinuationPoints, "MaxBrowseContinuationPoints", ns0::kServerCapabilities, ns0::kUInt16,
             SUaVariant::Scalar(kUaUInt16, uint64_t{CUaSessionManager::kMaxContinuationPoints}));
    property(ns0::kMaxArrayLength, "MaxArrayLength", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaBinaryReader::kMaxArrayLength));
    property(ns0::kMaxStringLength, "MaxStringLength", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaBinaryReader::kMaxStringLength));
    property(ns0::kMaxByteStringLength, "MaxByteStringLength", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaBinaryReader::kMaxStringLength));
    property(ns0::kMaxSessions, "MaxSessions", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaSessionManager::kMaxSessions));
    property(ns0::kMaxSubscriptions, "MaxSubscriptions", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaSubscriptionManager::kMaxSubscriptions));
    property(ns0::kMaxMonitoredItems, "MaxMonitoredItems", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaSubscriptionManager::kMaxMonitoredItems));
    property(ns0::kMaxSubscriptionsPerSession, "MaxSubscriptionsPerSession", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(CUaSubscriptionManager::kMaxSubscriptionsPerSession));
    property(ns0::kMaxMonitoredItemsPerSubscription, "MaxMonitoredItemsPerSubscription", ns0::kServerCapabilities,
             ns0::kUInt32, uint32(CUaSubscriptionManager::kMaxMonitoredItemsPerSubscription));
    property(ns0::kMaxMonitoredItemsQueueSize, "MaxMonitoredItemsQueueSize", ns0::kServerCapabilities, ns0::kUInt32,
             uint32(UaSubscriptionLimits::kMaxQueueSize));
    b.Object(ns0::kOperationLimits, "OperationLimits", ns0::kServerCapabilities, kHasComponent,
             ns0::kOperationLimitsType);
    for (const auto& [id, name] : {std::pair{ns0::kMaxNodesPerRead, "MaxNodesPerRead"},
                                   std::pair{ns0::kMaxNodesPerWrite, "MaxNodesPerWrite"},
                                   std::pair{ns0::kMaxNodesPerBrowse, "MaxNodesPerBrowse"},
                                   std::pair{ns0::kMaxMonitoredItemsPerCall, "MaxMonitoredItemsPerCall"}})
        property(id, name, ns0::kOperationLimits, ns0::kUInt32, uint32(kUaMaxNodesPerRequest));
}
