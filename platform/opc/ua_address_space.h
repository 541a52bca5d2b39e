#pragma once
// CUaAddressSpace: the nodes this server shows, their attributes and the
// references between them. The program adds object and variable nodes,
// deletes a node with its children and writes values; the server thread
// browses and reads. One lock guards the nodes: every call takes it, and a
// caller that must make several changes seen at once holds Lock() around them.
// A node that monitored items watch keeps a journal of its value changes: each
// time the lock is let go after its value was written, the value it then holds
// is one change, so that an item sampling it less often than it is written
// still reports every value (and never a state between the writes of one
// hold).

#include "platform/opc/ua_types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum EUaNodeClass : int32_t {
    kUaNodeClassUnspecified = 0,
    kUaNodeClassObject = 1,
    kUaNodeClassVariable = 2,
    kUaNodeClassMethod = 4,
    kUaNodeClassObjectType = 8,
    kUaNodeClassVariableType = 16,
    kUaNodeClassReferenceType = 32,
    kUaNodeClassDataType = 64,
    kUaNodeClassView = 128,
};

enum EUaAttributeId : uint32_t {
    kUaAttrNodeId = 1,
    kUaAttrNodeClass = 2,
    kUaAttrBrowseName = 3,
    kUaAttrDisplayName = 4,
    kUaAttrDescription = 5,
    kUaAttrWriteMask = 6,
    kUaAttrUserWriteMask = 7,
    kUaAttrIsAbstract = 8,
    kUaAttrSymmetric = 9,
    kUaAttrInverseName = 10,
    kUaAttrContainsNoLoops = 11,
    kUaAttrEventNotifier = 12,
    kUaAttrValue = 13,
    kUaAttrDataType = 14,
    kUaAttrValueRank = 15,
    kUaAttrArrayDimensions = 16,
    kUaAttrAccessLevel = 17,
    kUaAttrUserAccessLevel = 18,
    kUaAttrMinimumSamplingInterval = 19,
    kUaAttrHistorizing = 20,
};

// Namespace 0 ids the server itself names.
namespace UaId {
constexpr uint32_t kBaseDataType = 24;
constexpr uint32_t kReferences = 31;
constexpr uint32_t kNonHierarchicalReferences = 32;
constexpr uint32_t kHierarchicalReferences = 33;
constexpr uint32_t kHasChild = 34;
constexpr uint32_t kOrganizes = 35;
constexpr uint32_t kHasTypeDefinition = 40;
constexpr uint32_t kAggregates = 44;
constexpr uint32_t kHasSubtype = 45;
constexpr uint32_t kHasProperty = 46;
constexpr uint32_t kHasComponent = 47;
constexpr uint32_t kBaseObjectType = 58;
constexpr uint32_t kFolderType = 61;
constexpr uint32_t kBaseVariableType = 62;
constexpr uint32_t kBaseDataVariableType = 63;
constexpr uint32_t kPropertyType = 68;
constexpr uint32_t kRootFolder = 84;
constexpr uint32_t kObjectsFolder = 85;
constexpr uint32_t kTypesFolder = 86;
constexpr uint32_t kViewsFolder = 87;
constexpr uint32_t kServer = 2253;
constexpr uint32_t kServerArray = 2254;
constexpr uint32_t kNamespaceArray = 2255;
constexpr uint32_t kServerStatus = 2256;
constexpr uint32_t kServerStatusCurrentTime = 2258;
} // namespace UaId

struct SUaReference {
    SUaNodeId referenceType;
    bool isForward = true;
    SUaNodeId target;
    bool operator==(const SUaReference& o) const
    {
        return isForward == o.isForward && referenceType == o.referenceType && target == o.target;
    }
};

struct SUaNode {
    SUaNodeId id;
    EUaNodeClass nodeClass = kUaNodeClassObject;
    SUaQualifiedName browseName;
    SUaLocalizedText displayName;
    SUaLocalizedText description;
    std::vector<SUaReference> references;
    // Objects
    uint8_t eventNotifier = 0;
    // Variables and variable types
    SUaDataValue value;
    SUaNodeId dataType = SUaNodeId::Numeric(0, UaId::kBaseDataType);
    int32_t valueRank = -1;            // -1 scalar, 1 one dimension, -2 any
    uint8_t accessLevel = 1;           // CurrentRead only
    double minimumSamplingInterval = 0;
    // A value made at the moment it is read (the server's clock).
    std::function<SUaDataValue()> readValue;
    // Types
    bool isAbstract = false;
    bool symmetric = false;            // reference types
    SUaLocalizedText inverseName;      // reference types
};

// What is read of one attribute: a value, or the Bad status in its place.
struct SUaAttributeValue {
    uint32_t status = 0;
    SUaVariant value;
    SUaDataValue dataValue;   // the Value attribute as the node holds it
    bool isNodeValue = false;
};

class CUaAddressSpace
{
public:
    // The changes a watched node's journal keeps (more than a monitored
    // item's largest queue).
    static constexpr std::size_t kJournalLength = 128;

    // The lock, held while it lives; the outermost one journals the changes
    // of the watched nodes written under it when it goes.
    class CLock
    {
    public:
        explicit CLock(const CUaAddressSpace& space);
        CLock(CLock&& other) noexcept : m_space(other.m_space) { other.m_space = nullptr; }
        CLock(const CLock&) = delete;
        CLock& operator=(const CLock&) = delete;
        CLock& operator=(CLock&&) = delete;
        ~CLock();

    private:
        const CUaAddressSpace* m_space;
    };

    CUaAddressSpace();
    CUaAddressSpace(const CUaAddressSpace&) = delete;
    CUaAddressSpace& operator=(const CUaAddressSpace&) = delete;

    // Holds the lock across several calls (it may be taken again inside).
    CLock Lock() const { return CLock(*this); }

    // Adds a node and, when a parent is named, the reference from it (and
    // the inverse one); a type definition adds HasTypeDefinition. False when
    // the id is taken, or the parent, reference type or type is unknown.
    bool AddNode(SUaNode node, const SUaNodeId& parent = {}, const SUaNodeId& referenceType = {},
                 const SUaNodeId& typeDefinition = {});
    // An object node: browse name and display name from `name`.
    bool AddObjectNode(const SUaNodeId& id, const SUaQualifiedName& browseName, const SUaLocalizedText& displayName,
                       const SUaNodeId& parent, const SUaNodeId& referenceType, const SUaNodeId& typeDefinition);
    // A read-only scalar variable holding `value` (its data type from the value's).
    bool AddVariableNode(const SUaNodeId& id, const SUaQualifiedName& browseName, const SUaLocalizedText& displayName,
                         const SUaNodeId& parent, const SUaNodeId& referenceType, const SUaVariant& value);
    // Adds a reference and its inverse between two nodes that exist.
    bool AddReference(const SUaNodeId& source, const SUaNodeId& referenceType, const SUaNodeId& target);
    // Deletes a node, the nodes it holds through hierarchical references
    // (those held by no other node), and every reference to them.
    bool DeleteNode(const SUaNodeId& id);
    // Sets the value (status Good, source time now). False for a node that is not a variable.
    bool WriteValue(const SUaNodeId& id, const SUaVariant& value);
    // Sets the whole data value as given (a status alone, no value, may be written).
    bool WriteDataValue(const SUaNodeId& id, const SUaDataValue& value);

    bool Exists(const SUaNodeId& id) const;
    std::size_t NodeCount() const;
    // A copy of a node, when it exists.
    std::optional<SUaNode> Find(const SUaNodeId& id) const;
    // Reads one attribute (BadNodeIdUnknown, BadAttributeIdInvalid).
    SUaAttributeValue ReadAttribute(const SUaNodeId& id, uint32_t attributeId) const;
    // Whether `type` is `base` or one of its subtypes (reference and other types).
    bool IsSubtype(const SUaNodeId& type, const SUaNodeId& base) const;
    // Visits the node's references under the lock (the node must exist).
    // The visitor sees each reference with its target node, or null when the
    // target is outside this server.
    bool VisitReferences(const SUaNodeId& id,
                         const std::function<void(const SUaReference&, const SUaNode* target)>& visit) const;
    // The type definition a node names, null when none.
    SUaNodeId TypeDefinitionOf(const SUaNode& node) const;

    // A monitored item starts or stops watching a node's value (the node
    // need not exist yet); its journal goes with its last watcher.
    void Watch(const SUaNodeId& id) const;
    void Unwatch(const SUaNodeId& id) const;
    // The number of a watched node's last value change (0 before any).
    uint64_t LastChange(const SUaNodeId& id) const;
    // Appends the journalled changes numbered after `after`, oldest first,
    // and gives the number of the last one.
    uint64_t ChangesSince(const SUaNodeId& id, uint64_t after, std::vector<SUaDataValue>& out) const;

private:
    struct SJournal {
        int watchers = 0;
        uint64_t last = 0;                  // the number of changes.back()
        std::deque<SUaDataValue> changes;
    };
    void Unlock() const;

    SUaNode* FindLocked(const SUaNodeId& id);
    const SUaNode* FindLocked(const SUaNodeId& id) const;
    bool IsSubtypeLocked(const SUaNodeId& type, const SUaNodeId& base) const;
    void DeleteLocked(const SUaNodeId& id, int depth);

    mutable std::recursive_mutex m_mutex;
    std::map<SUaNodeId, SUaNode> m_nodes;
    // Under the lock: how deep it is held, the watched nodes written in this
    // hold, and the journals.
    mutable int m_lockDepth = 0;
    mutable std::vector<SUaNodeId> m_written;
    mutable std::map<SUaNodeId, SJournal> m_journals;
};

// The built-in data type node of a variant type (namespace 0).
SUaNodeId UaDataTypeOf(EUaBuiltInType type);

// One reference as Browse reports it.
struct SUaReferenceDescription {
    SUaNodeId referenceType;
    bool isForward = true;
    SUaNodeId target;
    SUaQualifiedName browseName;
    SUaLocalizedText displayName;
    EUaNodeClass nodeClass = kUaNodeClassUnspecified;
    SUaNodeId typeDefinition;
};
