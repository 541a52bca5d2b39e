#pragma once
// Byte helpers the OPC UA tests share: fixtures built from pieces, and the
// body of an OpenSecureChannel request as a client sends it.

#include "platform/opc/ua_service_header.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ua_test_bytes {

using Bytes = std::vector<uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes U32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// A String: its length, then its bytes.
inline Bytes Text(const std::string& s)
{
    Bytes out = U32(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

// An OpenSecureChannel request body (type id first).
inline Bytes OpenRequestBody(int32_t requestType = 0, int32_t securityMode = 1, uint32_t lifetime = 60000,
                             uint32_t typeId = kUaOpenSecureChannelRequestId)
{
    CUaBinaryWriter w;
    UaWriteMessageTypeId(w, typeId);
    SUaRequestHeader header;
    header.requestHandle = 77;
    UaWriteRequestHeader(w, header);
    w.WriteUInt32(0);
    w.WriteInt32(requestType);
    w.WriteInt32(securityMode);
    w.WriteNullString();
    w.WriteUInt32(lifetime);
    return w.Take();
}

} // namespace ua_test_bytes
