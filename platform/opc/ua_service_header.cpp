/*
 * Encodes and decodes the type id and header that open a request or response body. Fields go in
 * wire order, so a reader and its writer must change together. The header readers lean on the
 * binary reader remembering a failure: they read on, check Ok at the end and give back a default
 * header if anything failed, so callers must look at the reader and not at the result.
 */
#include "platform/opc/ua_service_header.h"

#include "platform/opc/ua_status_codes.h"

SUaRequestHeader UaReadRequestHeader(CUaBinaryReader& reader)
{
    SUaRequestHeader h;
    h.authenticationToken = reader.ReadNodeId();
    h.timestamp = reader.ReadDateTime();
    h.requestHandle = reader.ReadUInt32();
    h.returnDiagnostics = reader.ReadUInt32();
    h.auditEntryId = reader.ReadString();
    h.timeoutHint = reader.ReadUInt32();
    h.additionalHeader = reader.ReadExtensionObject();
    return reader.Ok() ? h : SUaRequestHeader{};
}

// channelId, requestId and sessionNumber are left out: the receiving side fills them in.
void UaWriteRequestHeader(CUaBinaryWriter& writer, const SUaRequestHeader& header)
{
    writer.WriteNodeId(header.authenticationToken);
    writer.WriteDateTime(header.timestamp);
    writer.WriteUInt32(header.requestHandle);
    writer.WriteUInt32(header.returnDiagnostics);
    writer.WriteString(header.auditEntryId);
    writer.WriteUInt32(header.timeoutHint);
    writer.WriteExtensionObject(header.additionalHeader);
}

void UaWriteResponseHeader(CUaBinaryWriter& writer, const SUaResponseHeader& header)
{
    writer.WriteDateTime(header.timestamp);
    writer.WriteUInt32(header.requestHandle);
    writer.WriteStatusCode(header.serviceResult);
    writer.WriteEmptyDiagnosticInfo();
    writer.WriteInt32(0);                        // string table
    writer.WriteExtensionObject(SUaExtensionObject{});
}

SUaResponseHeader UaReadResponseHeader(CUaBinaryReader& reader)
{
    SUaResponseHeader h;
    h.timestamp = reader.ReadDateTime();
    h.requestHandle = reader.ReadUInt32();
    h.serviceResult = reader.ReadStatusCode();
    reader.SkipDiagnosticInfo();
    // 4 is the least a string takes on the wire, its length prefix. The strings are read only to
    // get to the field after them.
    const uint32_t strings = reader.ReadArrayLength(4);
    for (uint32_t i = 0; i < strings && reader.Ok(); ++i)
        reader.ReadString();
    reader.ReadExtensionObject();
    return reader.Ok() ? h : SUaResponseHeader{};
}

uint32_t UaReadMessageTypeId(CUaBinaryReader& reader)
{
    const SUaNodeId id = reader.ReadNodeId();
    if (!reader.Ok())
        return 0;
    // Message type ids are plain numbers of namespace 0, so a string id or one of another
    // namespace is a decoding error.
    if (id.namespaceIndex != 0 || id.kind != SUaNodeId::kNumeric) {
        reader.Fail(kUaBadDecodingError);
        return 0;
    }
    return id.numeric;
}

void UaWriteMessageTypeId(CUaBinaryWriter& writer, uint32_t id)
{
    writer.WriteNodeId(SUaNodeId::Numeric(0, id));
}

std::vector<uint8_t> UaEncodeServiceFault(uint32_t requestHandle, uint32_t status)
{
    CUaBinaryWriter w;
    UaWriteMessageTypeId(w, kUaServiceFaultId);
    UaWriteResponseHeader(w, SUaResponseHeader{UaDateTimeNow(), requestHandle, status});
    return w.Take();
}

// Writes a whole body with its own type id, so nothing may be in the response yet; it cannot
// follow UaBeginResponse.
void UaWriteServiceFault(CUaBinaryWriter& response, const SUaRequestHeader& request, uint32_t status)
{
    response.WriteBytes(UaEncodeServiceFault(request.requestHandle, status));
}

void UaBeginResponse(CUaBinaryWriter& response, uint32_t typeId, const SUaRequestHeader& request)
{
    UaWriteMessageTypeId(response, typeId);
    UaWriteResponseHeader(response, SUaResponseHeader{UaDateTimeNow(), request.requestHandle, kUaGood});
}
