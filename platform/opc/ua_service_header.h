#pragma once
// The headers every service request and response starts with, and the
// encoding ids the messages are known by on the wire.

#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_binary_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// Binary encoding ids (namespace 0) of the messages.
constexpr uint32_t kUaServiceFaultId = 397;
constexpr uint32_t kUaOpenSecureChannelRequestId = 446;
constexpr uint32_t kUaOpenSecureChannelResponseId = 449;
constexpr uint32_t kUaCloseSecureChannelRequestId = 452;

struct SUaRequestHeader {
    SUaNodeId authenticationToken;
    int64_t timestamp = 0;
    uint32_t requestHandle = 0;
    uint32_t returnDiagnostics = 0;
    std::string auditEntryId;
    uint32_t timeoutHint = 0;
    SUaExtensionObject additionalHeader;
    // Not on the wire: the secure channel the request came on, the request
    // id its message had there (what a later answer is sent under) and, once
    // checked, the number of the session it names.
    uint32_t channelId = 0;
    uint32_t requestId = 0;
    uint32_t sessionNumber = 0;
};

struct SUaResponseHeader {
    int64_t timestamp = 0;
    uint32_t requestHandle = 0;
    uint32_t serviceResult = 0;
};

SUaRequestHeader UaReadRequestHeader(CUaBinaryReader& reader);
void UaWriteRequestHeader(CUaBinaryWriter& writer, const SUaRequestHeader& header);
// Written with no diagnostics, an empty string table and no additional header.
void UaWriteResponseHeader(CUaBinaryWriter& writer, const SUaResponseHeader& header);
SUaResponseHeader UaReadResponseHeader(CUaBinaryReader& reader);

// A whole ServiceFault body: the type id and a response header with the status.
std::vector<uint8_t> UaEncodeServiceFault(uint32_t requestHandle, uint32_t status);
// A service's answer: the ServiceFault for the request in place of it, or
// the response's type id and a Good header, its fields to follow.
void UaWriteServiceFault(CUaBinaryWriter& response, const SUaRequestHeader& request, uint32_t status);
void UaBeginResponse(CUaBinaryWriter& response, uint32_t typeId, const SUaRequestHeader& request);

// The message's encoding id, read as the NodeId that starts every body.
uint32_t UaReadMessageTypeId(CUaBinaryReader& reader);
void UaWriteMessageTypeId(CUaBinaryWriter& writer, uint32_t id);
