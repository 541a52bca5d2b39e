#include "platform/opc/ua_node_services.h"

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_status_codes.h"

#include <algorithm>

namespace {

enum EBrowseResultMask : uint32_t {
    kMaskReferenceType = 1,
    kMaskIsForward = 2,
    kMaskNodeClass = 4,
    kMaskBrowseName = 8,
    kMaskDisplayName = 16,
    kMaskTypeDefinition = 32,
};

struct SBrowseDescription {
    SUaNodeId nodeId;
    int32_t direction = 0;   // 0 forward, 1 inverse, 2 both
    SUaNodeId referenceType;
    bool includeSubtypes = false;
    uint32_t nodeClassMask = 0;
    uint32_t resultMask = 0;
};


void WriteReference(CUaBinaryWriter& w, const SUaReferenceDescription& r, uint32_t mask)
{
    w.WriteNodeId((mask & kMaskReferenceType) ? r.referenceType : SUaNodeId{});
    w.WriteBoolean(r.isForward);   // always sent: it has no null form
    w.WriteExpandedNodeId(SUaExpandedNodeId{r.target, false, {}, 0});
    w.WriteQualifiedName((mask & kMaskBrowseName) ? r.browseName : SUaQualifiedName{});
    w.WriteLocalizedText((mask & kMaskDisplayName) ? r.displayName : SUaLocalizedText{});
    w.WriteInt32((mask & kMaskNodeClass) ? r.nodeClass : kUaNodeClassUnspecified);
    w.WriteExpandedNodeId(SUaExpandedNodeId{(mask & kMaskTypeDefinition) ? r.typeDefinition : SUaNodeId{}, false, {}, 0});
}

// Writes one BrowseResult: the first `max` references, and a continuation
// point for the rest when the session can keep one.
void WriteBrowseResult(CUaBinaryWriter& w, CUaSessionManager& sessions, const SUaRequestHeader& header,
                       std::vector<SUaReferenceDescription> references, uint32_t max, uint32_t mask)
{
    std::string point;
    uint32_t status = kUaGood;
    if (references.size() > max) {
        SUaBrowseContinuation rest;
        rest.rest.assign(references.begin() + max, references.end());
        rest.maxReferences = max;
        rest.resultMask = mask;
        references.resize(max);
        point = sessions.AddContinuation(header, std::move(rest), status);
        if (status != kUaGood)
            references.clear();
    }
    w.WriteStatusCode(status);
    if (point.empty())
        w.WriteNullString();
    else
        w.WriteByteString(point);
    w.WriteInt32(static_cast<int32_t>(references.size()));
    for (const SUaReferenceDescription& r : references)
        WriteReference(w, r, mask);
}

// The references of one browse description, or a Bad status.
uint32_t Collect(const CUaAddressSpace& space, const SBrowseDescription& d,
                 std::vector<SUaReferenceDescription>& out)
{
    if (d.direction < 0 || d.direction > 2)
        return kUaBadBrowseDirectionInvalid;
    auto lock = space.Lock();
    if (!d.referenceType.IsNull()) {
        const std::optional<SUaNode> type = space.Find(d.referenceType);
        if (!type || type->nodeClass != kUaNodeClassReferenceType)
            return kUaBadReferenceTypeIdInvalid;
    }
    const bool found = space.VisitReferences(d.nodeId, [&](const SUaReference& r, const SUaNode* target) {
        if ((d.direction == 0 && !r.isForward) || (d.direction == 1 && r.isForward))
            return;
        if (!d.referenceType.IsNull() && r.referenceType != d.referenceType &&
            !(d.includeSubtypes && space.IsSubtype(r.referenceType, d.referenceType)))
            return;
        if (!target || (d.nodeClassMask != 0 && (d.nodeClassMask & target->nodeClass) == 0))
            return;
        SUaReferenceDescription desc;
        desc.referenceType = r.referenceType;
        desc.isForward = r.isForward;
        desc.target = r.target;
        desc.browseName = target->browseName;
        desc.displayName = target->displayName;
        desc.nodeClass = target->nodeClass;
        if (target->nodeClass == kUaNodeClassObject || target->nodeClass == kUaNodeClassVariable)
            desc.typeDefinition = space.TypeDefinitionOf(*target);
        out.push_back(std::move(desc));
    });
    return found ? kUaGood : kUaBadNodeIdUnknown;
}

void Browse(CUaSessionManager& sessions, const CUaAddressSpace& space, const SUaRequestHeader& header,
            CUaBinaryReader& request, CUaBinaryWriter& response)
{
    const SUaNodeId view = request.ReadNodeId();
    request.ReadDateTime();
    request.ReadUInt32();   // view version
    uint32_t max = request.ReadUInt32();
    uint32_t status = kUaGood;
    const uint32_t n = UaReadOperationCount(request, 17, status);
    std::vector<SBrowseDescription> items;
    for (uint32_t i = 0; i < n && request.Ok() && status == kUaGood; ++i) {
        SBrowseDescription d;
        d.nodeId = request.ReadNodeId();
        d.direction = request.ReadInt32();
        d.referenceType = request.ReadNodeId();
        d.includeSubtypes = request.ReadBoolean();
        d.nodeClassMask = request.ReadUInt32();
        d.resultMask = request.ReadUInt32();
        items.push_back(std::move(d));
    }
    if (!request.Ok())
        return;
    if (status == kUaGood && !view.IsNull())
        status = kUaBadViewIdUnknown;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    if (max == 0 || max > kUaMaxReferencesPerNode)
        max = kUaMaxReferencesPerNode;
    // The nodes of one request share a bound on the references answered;
    // the rest waits behind continuation points.
    max = std::min<uint32_t>(max, std::max<uint32_t>(1, kUaMaxReferencesPerRequest / static_cast<uint32_t>(items.size())));
    UaBeginResponse(response, kUaBrowseResponseId, header);
    response.WriteInt32(static_cast<int32_t>(items.size()));
    for (const SBrowseDescription& d : items) {
        std::vector<SUaReferenceDescription> references;
        const uint32_t result = Collect(space, d, references);
        if (result != kUaGood) {
            response.WriteStatusCode(result);
            response.WriteNullString();
            response.WriteInt32(0);
            continue;
        }
        WriteBrowseResult(response, sessions, header, std::move(references), max, d.resultMask);
    }
    response.WriteInt32(0);   // diagnostics
}

void BrowseNext(CUaSessionManager& sessions, const SUaRequestHeader& header, CUaBinaryReader& request,
                CUaBinaryWriter& response)
{
    const bool release = request.ReadBoolean();
    uint32_t status = kUaGood;
    const uint32_t n = UaReadOperationCount(request, 4, status);
    std::vector<std::string> points;
    for (uint32_t i = 0; i < n && request.Ok() && status == kUaGood; ++i)
        points.push_back(request.ReadByteString());
    if (!request.Ok())
        return;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    UaBeginResponse(response, kUaBrowseNextResponseId, header);
    response.WriteInt32(static_cast<int32_t>(points.size()));
    for (const std::string& point : points) {
        SUaBrowseContinuation rest;
        if (!sessions.TakeContinuation(header, point, rest)) {
            response.WriteStatusCode(kUaBadContinuationPointInvalid);
            response.WriteNullString();
            response.WriteInt32(0);
        } else if (release) {
            response.WriteStatusCode(kUaGood);
            response.WriteNullString();
            response.WriteInt32(0);
        } else {
            WriteBrowseResult(response, sessions, header, std::move(rest.rest), rest.maxReferences,
                              rest.resultMask);
        }
    }
    response.WriteInt32(0);   // diagnostics
}

SUaDataValue ReadOne(const CUaAddressSpace& space, const SUaNodeId& id, uint32_t attributeId,
                     const std::string& indexRange, const SUaQualifiedName& encoding, int32_t timestamps)
{
    SUaDataValue dv;
    SUaAttributeValue a = space.ReadAttribute(id, attributeId);
    if (a.status == kUaGood && !indexRange.empty())
        a.status = kUaBadIndexRangeInvalid;
    if (a.status == kUaGood && !encoding.name.empty() &&
        (attributeId != kUaAttrValue || encoding.name != "Default Binary" || encoding.namespaceIndex != 0))
        a.status = kUaBadDataEncodingInvalid;
    if (a.status != kUaGood) {
        dv.hasStatus = true;
        dv.status = a.status;
        return dv;
    }
    if (!a.isNodeValue) {
        dv.hasValue = true;
        dv.value = std::move(a.value);
        return dv;
    }
    dv = std::move(a.dataValue);
    const bool source = timestamps == 0 || timestamps == 2;
    const bool server = timestamps == 1 || timestamps == 2;
    if (!source) {
        dv.hasSourceTimestamp = false;
        dv.hasSourcePicoseconds = false;
    }
    dv.hasServerTimestamp = server;
    dv.serverTimestamp = server ? UaDateTimeNow() : 0;
    dv.hasServerPicoseconds = false;
    return dv;
}

void Read(const CUaAddressSpace& space, const SUaRequestHeader& header, CUaBinaryReader& request,
          CUaBinaryWriter& response)
{
    const double maxAge = request.ReadDouble();
    const int32_t timestamps = request.ReadInt32();
    uint32_t status = kUaGood;
    const uint32_t n = UaReadOperationCount(request, 13, status);
    struct SItem {
        SUaNodeId id;
        uint32_t attribute = 0;
        std::string indexRange;
        SUaQualifiedName encoding;
    };
    std::vector<SItem> items;
    for (uint32_t i = 0; i < n && request.Ok() && status == kUaGood; ++i) {
        SItem item;
        item.id = request.ReadNodeId();
        item.attribute = request.ReadUInt32();
        item.indexRange = request.ReadString();
        item.encoding = request.ReadQualifiedName();
        items.push_back(std::move(item));
    }
    if (!request.Ok())
        return;
    if (status == kUaGood && !(maxAge >= 0))
        status = kUaBadMaxAgeInvalid;
    if (status == kUaGood && (timestamps < 0 || timestamps > 3))
        status = kUaBadTimestampsToReturnInvalid;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    UaBeginResponse(response, kUaReadResponseId, header);
    response.WriteInt32(static_cast<int32_t>(items.size()));
    for (const SItem& item : items)
        response.WriteDataValue(ReadOne(space, item.id, item.attribute, item.indexRange, item.encoding, timestamps));
    response.WriteInt32(0);   // diagnostics
}

void Write(const CUaAddressSpace& space, const SUaRequestHeader& header, CUaBinaryReader& request,
           CUaBinaryWriter& response)
{
    uint32_t status = kUaGood;
    const uint32_t n = UaReadOperationCount(request, 14, status);
    std::vector<uint32_t> results;
    for (uint32_t i = 0; i < n && request.Ok() && status == kUaGood; ++i) {
        const SUaNodeId id = request.ReadNodeId();
        const uint32_t attribute = request.ReadUInt32();
        request.ReadString();      // index range
        request.ReadDataValue();
        const uint32_t read = space.ReadAttribute(id, attribute).status;
        results.push_back(read != kUaGood ? read : kUaBadNotWritable);
    }
    if (!request.Ok())
        return;
    if (status != kUaGood) {
        UaWriteServiceFault(response, header, status);
        return;
    }
    UaBeginResponse(response, kUaWriteResponseId, header);
    response.WriteInt32(static_cast<int32_t>(results.size()));
    for (const uint32_t r : results)
        response.WriteStatusCode(r);
    response.WriteInt32(0);   // diagnostics
}

} // namespace

uint32_t UaReadOperationCount(CUaBinaryReader& request, std::size_t minSize, uint32_t& status)
{
    const uint32_t n = request.ReadArrayLength(minSize);
    status = n == 0 ? kUaBadNothingToDo : n > kUaMaxNodesPerRequest ? kUaBadTooManyOperations : kUaGood;
    return n;
}

void UaRegisterNodeServices(CUaServiceDispatcher& dispatcher, CUaSessionManager& sessions,
                            const CUaAddressSpace& space)
{
    CUaSessionManager* s = &sessions;
    const CUaAddressSpace* a = &space;
    sessions.RegisterSessionService(dispatcher, kUaBrowseRequestId,
                                    [s, a](const SUaRequestHeader& h, CUaBinaryReader& rq, CUaBinaryWriter& rs) {
                                        Browse(*s, *a, h, rq, rs);
                                    });
    sessions.RegisterSessionService(dispatcher, kUaBrowseNextRequestId,
                                    [s](const SUaRequestHeader& h, CUaBinaryReader& rq, CUaBinaryWriter& rs) {
                                        BrowseNext(*s, h, rq, rs);
                                    });
    sessions.RegisterSessionService(dispatcher, kUaReadRequestId,
                                    [a](const SUaRequestHeader& h, CUaBinaryReader& rq, CUaBinaryWriter& rs) {
                                        Read(*a, h, rq, rs);
                                    });
    sessions.RegisterSessionService(dispatcher, kUaWriteRequestId,
                                    [a](const SUaRequestHeader& h, CUaBinaryReader& rq, CUaBinaryWriter& rs) {
                                        Write(*a, h, rq, rs);
                                    });
}
