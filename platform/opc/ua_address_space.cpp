/*
 * Keeps the server's nodes in a map and answers adds, deletes, writes, reads and type questions on
 * it. The entry points take a CLock and then call helpers that expect the lock to be held already.
 * A reference is stored at both ends, forward at the source and inverse at the target, and
 * deletion and subtype checks depend on the inverse entries. A write to a watched node only marks
 * it in m_written; releasing the outermost CLock turns the marks into numbered journal entries,
 * which LastChange and ChangesSince then serve.
 */
#include "platform/opc/ua_address_space.h"

#include "platform/opc/ua_status_codes.h"

#include <algorithm>

namespace {

// Deepest tree DeleteNode walks (the program's trees are two levels deep).
constexpr int kMaxDeleteDepth = 16;

SUaVariant ScalarOf(EUaBuiltInType type, UaScalar value)
{
    return SUaVariant::Scalar(type, std::move(value));
}

} // namespace

SUaNodeId UaDataTypeOf(EUaBuiltInType type)
{
    // The built-in types' data type nodes share their type ids.
    if (type == kUaNull || type > kUaDiagnosticInfo)
        return SUaNodeId::Numeric(0, UaId::kBaseDataType);
    return SUaNodeId::Numeric(0, type);
}

CUaAddressSpace::CUaAddressSpace() = default;

CUaAddressSpace::CLock::CLock(const CUaAddressSpace& space) : m_space(&space)
{
    // The mutex comes first because m_lockDepth is a plain int that only the holder may touch. A
    // thread that already holds the recursive mutex passes and just raises the depth.
    space.m_mutex.lock();
    ++space.m_lockDepth;
}

CUaAddressSpace::CLock::~CLock()
{
    if (m_space)
        m_space->Unlock();
}

// Runs with the mutex still held, also once the depth has reached 0, so the journals are filled
// before another thread can get in. An inner release only lowers the depth: writes of 5 and then 7
// under one outer Lock() give a single change, 7.
void CUaAddressSpace::Unlock() const
{
    // What a watched node holds when the outermost hold ends is its change.
    if (--m_lockDepth == 0 && !m_written.empty()) {
        for (const SUaNodeId& id : m_written) {
            const auto journal = m_journals.find(id);
            const SUaNode* node = FindLocked(id);
            if (journal == m_journals.end() || !node)
                continue;
            journal->second.changes.push_back(node->value);
            ++journal->second.last;
            if (journal->second.changes.size() > kJournalLength)
                journal->second.changes.pop_front();
        }
        m_written.clear();
    }
    m_mutex.unlock();
}

void CUaAddressSpace::Watch(const SUaNodeId& id) const
{
    auto lock = Lock();
    ++m_journals[id].watchers;
}

void CUaAddressSpace::Unwatch(const SUaNodeId& id) const
{
    auto lock = Lock();
    const auto journal = m_journals.find(id);
    // Dropping the journal drops its numbering too: a later Watch starts again at 0, so a change
    // number kept from before no longer applies.
    if (journal != m_journals.end() && --journal->second.watchers <= 0)
        m_journals.erase(journal);
}

uint64_t CUaAddressSpace::LastChange(const SUaNodeId& id) const
{
    auto lock = Lock();
    const auto journal = m_journals.find(id);
    return journal == m_journals.end() ? 0 : journal->second.last;
}

uint64_t CUaAddressSpace::ChangesSince(const SUaNodeId& id, uint64_t after, std::vector<SUaDataValue>& out) const
{
    auto lock = Lock();
    const auto journal = m_journals.find(id);
    if (journal == m_journals.end())
        return 0;
    const SJournal& j = journal->second;
    // The number of the oldest entry kept. With last 200 and 128 entries it is 73: a caller at 198
    // gets entries 126 and 127, one at 50 starts at 73, as 51 to 72 have been dropped. An empty
    // journal gives 1 with last 0, so the loop does not run.
    const uint64_t first = j.last - j.changes.size() + 1;
    for (uint64_t n = std::max(after + 1, first); n <= j.last; ++n)
        out.push_back(j.changes[static_cast<std::size_t>(n - first)]);
    return j.last;
}

// The pointer stays good until that node is erased, since map entries do not move when others come
// or go. It may be used only while the lock is held.
SUaNode* CUaAddressSpace::FindLocked(const SUaNodeId& id)
{
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : &found->second;
}

const SUaNode* CUaAddressSpace::FindLocked(const SUaNodeId& id) const
{
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : &found->second;
}

bool CUaAddressSpace::AddNode(SUaNode node, const SUaNodeId& parent, const SUaNodeId& referenceType,
                              const SUaNodeId& typeDefinition)
{
    auto lock = Lock();
    // The checks come before the first change, so a refused call leaves the map as it was. A node
    // named as its own parent is refused as well, because its id is not in the map yet.
    if (node.id.IsNull() || FindLocked(node.id))
        return false;
    if (!parent.IsNull() && (!FindLocked(parent) || !FindLocked(referenceType)))
        return false;
    if (!typeDefinition.IsNull() && !FindLocked(typeDefinition))
        return false;
    // Copied because node, id included, is moved into the map on the next line while the
    // references still need the id.
    const SUaNodeId id = node.id;
    m_nodes.emplace(id, std::move(node));
    if (!parent.IsNull())
        AddReference(parent, referenceType, id);
    if (!typeDefinition.IsNull())
        AddReference(id, SUaNodeId::Numeric(0, UaId::kHasTypeDefinition), typeDefinition);
    return true;
}

bool CUaAddressSpace::AddObjectNode(const SUaNodeId& id, const SUaQualifiedName& browseName,
                                    const SUaLocalizedText& displayName, const SUaNodeId& parent,
                                    const SUaNodeId& referenceType, const SUaNodeId& typeDefinition)
{
    SUaNode node;
    node.id = id;
    node.nodeClass = kUaNodeClassObject;
    node.browseName = browseName;
    node.displayName = displayName;
    node.description = displayName;
    return AddNode(std::move(node), parent, referenceType, typeDefinition);
}

bool CUaAddressSpace::AddVariableNode(const SUaNodeId& id, const SUaQualifiedName& browseName,
                                      const SUaLocalizedText& displayName, const SUaNodeId& parent,
                                      const SUaNodeId& referenceType, const SUaVariant& value)
{
    SUaNode node;
    node.id = id;
    node.nodeClass = kUaNodeClassVariable;
    node.browseName = browseName;
    node.displayName = displayName;
    node.description = displayName;
    node.dataType = UaDataTypeOf(value.type);
    // The rank follows the value given now. Later writes replace the value but leave dataType and
    // valueRank alone.
    node.valueRank = value.isArray ? 1 : -1;
    node.value.hasValue = !value.IsEmpty();
    node.value.value = value;
    node.value.hasSourceTimestamp = true;
    node.value.sourceTimestamp = UaDateTimeNow();
    return AddNode(std::move(node), parent, referenceType, SUaNodeId::Numeric(0, UaId::kBaseDataVariableType));
}

bool CUaAddressSpace::AddReference(const SUaNodeId& source, const SUaNodeId& referenceType, const SUaNodeId& target)
{
    auto lock = Lock();
    SUaNode* from = FindLocked(source);
    SUaNode* to = FindLocked(target);
    if (!from || !to)
        return false;
    const SUaReference forward{referenceType, true, target};
    // A repeat counts as success and adds nothing. Looking at the forward side is enough because
    // both ends are written together below.
    if (std::find(from->references.begin(), from->references.end(), forward) != from->references.end())
        return true;
    from->references.push_back(forward);
    to->references.push_back(SUaReference{referenceType, false, source});
    return true;
}

bool CUaAddressSpace::DeleteNode(const SUaNodeId& id)
{
    auto lock = Lock();
    if (!FindLocked(id))
        return false;
    DeleteLocked(id, 0);
    return true;
}

void CUaAddressSpace::DeleteLocked(const SUaNodeId& id, int depth)
{
    SUaNode* node = FindLocked(id);
    if (!node)
        return;
    // Taken out before the node is erased, because the loop still needs the list. Erasing before
    // the recursion also ends a cycle: a path that leads back here no longer finds the node.
    const std::vector<SUaReference> references = std::move(node->references);
    m_nodes.erase(id);
    // Whether a reference type is hierarchical is worked out from the HasSubtype links in this
    // map, so a subtype such as Organizes is followed only while its type nodes are present.
    const SUaNodeId hierarchical = SUaNodeId::Numeric(0, UaId::kHierarchicalReferences);
    for (const SUaReference& r : references) {
        SUaNode* other = FindLocked(r.target);
        if (!other)
            continue;
        // With the links back to the deleted node gone first, the parent check below counts just
        // the remaining parents. A child held by A and B survives the deletion of A and goes with
        // B.
        std::erase_if(other->references, [&](const SUaReference& o) { return o.target == id; });
        // A child held by no other parent goes with its parent.
        if (r.isForward && depth < kMaxDeleteDepth && IsSubtypeLocked(r.referenceType, hierarchical)) {
            const bool otherParent = std::any_of(other->references.begin(), other->references.end(),
                                                 [&](const SUaReference& o) {
                                                     return !o.isForward && IsSubtypeLocked(o.referenceType, hierarchical);
                                                 });
            if (!otherParent)
                DeleteLocked(r.target, depth + 1);
        }
    }
}

bool CUaAddressSpace::WriteValue(const SUaNodeId& id, const SUaVariant& value)
{
    SUaDataValue dv;
    dv.hasValue = !value.IsEmpty();
    dv.value = value;
    dv.hasSourceTimestamp = true;
    dv.sourceTimestamp = UaDateTimeNow();
    return WriteDataValue(id, dv);
}

bool CUaAddressSpace::WriteDataValue(const SUaNodeId& id, const SUaDataValue& value)
{
    auto lock = Lock();
    SUaNode* node = FindLocked(id);
    if (!node || node->nodeClass != kUaNodeClassVariable)
        return false;
    node->value = value;
    // Only marks the node; its value is copied into the journal when the outermost hold ends. A
    // node is listed once however often it is written, and one without a journal is not listed.
    if (!m_journals.empty() && m_journals.count(id) &&
        std::find(m_written.begin(), m_written.end(), id) == m_written.end())
        m_written.push_back(id);
    return true;
}

bool CUaAddressSpace::Exists(const SUaNodeId& id) const
{
    auto lock = Lock();
    return FindLocked(id) != nullptr;
}

std::size_t CUaAddressSpace::NodeCount() const
{
    auto lock = Lock();
    return m_nodes.size();
}

std::optional<SUaNode> CUaAddressSpace::Find(const SUaNodeId& id) const
{
    auto lock = Lock();
    const SUaNode* node = FindLocked(id);
    if (!node)
        return std::nullopt;
    return *node;
}

bool CUaAddressSpace::IsSubtype(const SUaNodeId& type, const SUaNodeId& base) const
{
    auto lock = Lock();
    return IsSubtypeLocked(type, base);
}

// Climbs from type by inverse HasSubtype references. Equality is tested before the node is looked
// up, so a type matches itself even when it has no node here.
bool CUaAddressSpace::IsSubtypeLocked(const SUaNodeId& type, const SUaNodeId& base) const
{
    const SUaNodeId hasSubtype = SUaNodeId::Numeric(0, UaId::kHasSubtype);
    SUaNodeId current = type;
    // Types have one supertype; the walk is bounded by the node count.
    for (std::size_t step = 0; step <= m_nodes.size(); ++step) {
        if (current == base)
            return true;
        const SUaNode* node = FindLocked(current);
        if (!node)
            return false;
        const auto super = std::find_if(node->references.begin(), node->references.end(), [&](const SUaReference& r) {
            return !r.isForward && r.referenceType == hasSubtype;
        });
        if (super == node->references.end())
            return false;
        current = super->target;
    }
    // Reached when HasSubtype links form a loop that does not contain base; the step bound ends
    // the walk.
    return false;
}

bool CUaAddressSpace::VisitReferences(const SUaNodeId& id,
                                      const std::function<void(const SUaReference&, const SUaNode*)>& visit) const
{
    auto lock = Lock();
    const SUaNode* node = FindLocked(id);
    if (!node)
        return false;
    // The visitor runs with the lock held and may call back into this class on the same thread. It
    // must not add or remove references of this node or delete it, since that would upset the list
    // being walked.
    for (const SUaReference& r : node->references)
        visit(r, FindLocked(r.target));
    return true;
}

// Takes no lock and reads just the node passed in. A copy from Find can be used freely; a node
// seen in VisitReferences must be passed during the visit or under a Lock().
SUaNodeId CUaAddressSpace::TypeDefinitionOf(const SUaNode& node) const
{
    const SUaNodeId hasTypeDefinition = SUaNodeId::Numeric(0, UaId::kHasTypeDefinition);
    for (const SUaReference& r : node.references)
        if (r.isForward && r.referenceType == hasTypeDefinition)
            return r.target;
    return {};
}

// The status stays 0, Good, unless the node is unknown or the attribute does not exist for its
// class. Value goes out in dataValue with its own status and timestamps, the other attributes in
// value.
SUaAttributeValue CUaAddressSpace::ReadAttribute(const SUaNodeId& id, uint32_t attributeId) const
{
    auto lock = Lock();
    SUaAttributeValue out;
    const SUaNode* node = FindLocked(id);
    if (!node) {
        out.status = kUaBadNodeIdUnknown;
        return out;
    }
    const EUaNodeClass nc = node->nodeClass;
    const bool isVariable = nc == kUaNodeClassVariable || nc == kUaNodeClassVariableType;
    const bool isType = nc == kUaNodeClassObjectType || nc == kUaNodeClassVariableType ||
                        nc == kUaNodeClassReferenceType || nc == kUaNodeClassDataType;
    switch (attributeId) {
    case kUaAttrNodeId:
        out.value = ScalarOf(kUaNodeId, node->id);
        break;
    case kUaAttrNodeClass:
        out.value = ScalarOf(kUaInt32, int64_t{nc});
        break;
    case kUaAttrBrowseName:
        out.value = ScalarOf(kUaQualifiedName, node->browseName);
        break;
    case kUaAttrDisplayName:
        out.value = ScalarOf(kUaLocalizedText, node->displayName);
        break;
    case kUaAttrDescription:
        out.value = ScalarOf(kUaLocalizedText, node->description);
        break;
    case kUaAttrWriteMask:
    case kUaAttrUserWriteMask:
        out.value = ScalarOf(kUaUInt32, uint64_t{0});
        break;
    case kUaAttrIsAbstract:
        if (!isType)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaBoolean, node->isAbstract);
        break;
    case kUaAttrSymmetric:
    case kUaAttrInverseName:
        if (nc != kUaNodeClassReferenceType)
            out.status = kUaBadAttributeIdInvalid;
        else if (attributeId == kUaAttrSymmetric)
            out.value = ScalarOf(kUaBoolean, node->symmetric);
        else
            out.value = ScalarOf(kUaLocalizedText, node->inverseName);
        break;
    case kUaAttrEventNotifier:
        if (nc != kUaNodeClassObject && nc != kUaNodeClassView)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaByte, uint64_t{node->eventNotifier});
        break;
    case kUaAttrValue:
        if (!isVariable) {
            out.status = kUaBadAttributeIdInvalid;
        } else {
            out.isNodeValue = true;
            // When set, readValue wins over the stored value. It runs under the lock at every read
            // of Value, so a slow one holds up the other callers.
            out.dataValue = node->readValue ? node->readValue() : node->value;
        }
        break;
    case kUaAttrDataType:
        if (!isVariable)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaNodeId, node->dataType);
        break;
    case kUaAttrValueRank:
        if (!isVariable)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaInt32, int64_t{node->valueRank});
        break;
    case kUaAttrArrayDimensions:
        // A scalar leaves the value empty with status 0: the attribute exists but has nothing to
        // list. For an array the single 0 is the standard's mark for a length that is not fixed.
        if (!isVariable)
            out.status = kUaBadAttributeIdInvalid;
        else if (node->valueRank >= 1)
            out.value = SUaVariant::Array(kUaUInt32, {UaScalar(uint64_t{0})});
        break;
    case kUaAttrAccessLevel:
    case kUaAttrUserAccessLevel:
        if (nc != kUaNodeClassVariable)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaByte, uint64_t{node->accessLevel});
        break;
    case kUaAttrMinimumSamplingInterval:
        if (nc != kUaNodeClassVariable)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaDouble, node->minimumSamplingInterval);
        break;
    case kUaAttrHistorizing:
        if (nc != kUaNodeClassVariable)
            out.status = kUaBadAttributeIdInvalid;
        else
            out.value = ScalarOf(kUaBoolean, false);
        break;
    default:
        out.status = kUaBadAttributeIdInvalid;
        break;
    }
    return out;
}
