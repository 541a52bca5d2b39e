/*
 * Decodes OPC UA binary values, little-endian, from a byte buffer it does not own. Errors stick:
 * Fail keeps the first status and moves the position to the end, after which reads give zeros or
 * empty values, so composite readers can read several fields and look at m_status once. Strings
 * and arrays are checked against a limit and the bytes left before memory is taken for them.
 * Variant, DataValue and DiagnosticInfo can nest and share one depth count, so a mix of them is
 * bounded too.
 */
#include "platform/opc/ua_binary_reader.h"

#include "platform/opc/ua_status_codes.h"

#include <cstring>
#include <type_traits>

namespace {

// Keeps the reader's nesting depth for one recursive read.
class CDepthGuard
{
public:
    // Raised on entry and lowered on whichever return is taken, so the early exits of the nested
    // readers cannot leave the count too high.
    explicit CDepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~CDepthGuard() { --m_depth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

private:
    int& m_depth;
};

// The fewest bytes one element of a built-in type takes on the wire.
std::size_t MinimumSize(EUaBuiltInType type)
{
    switch (type) {
    case kUaInt16: case kUaUInt16: return 2;
    case kUaInt32: case kUaUInt32: case kUaFloat: case kUaStatusCode:
    case kUaString: case kUaByteString: case kUaXmlElement: return 4;
    case kUaInt64: case kUaUInt64: case kUaDouble: case kUaDateTime: return 8;
    case kUaGuid: return 16;
    case kUaNodeId: case kUaExpandedNodeId: return 2;
    case kUaQualifiedName: return 6;
    case kUaExtensionObject: return 3;
    default: return 1;
    }
}

} // namespace

CUaBinaryReader::CUaBinaryReader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

// Keeps a pointer into the vector, which must outlive the reader and not be resized meanwhile.
CUaBinaryReader::CUaBinaryReader(const std::vector<uint8_t>& bytes) : m_data(bytes.data()), m_size(bytes.size()) {}

void CUaBinaryReader::Fail(uint32_t status)
{
    if (m_status == 0)
        m_status = status;
    m_pos = m_size;
}

bool CUaBinaryReader::Take(void* out, std::size_t count)
{
    // Compared by subtraction because m_pos does not pass m_size, whereas m_pos + count could
    // wrap. With 10 bytes, position 8 and count 4, the test 4 > 2 fails the read.
    if (m_status != 0 || count > m_size - m_pos) {
        Fail(kUaBadDecodingError);
        // The numeric readers ignore the result and convert the buffer anyway, so it has to hold
        // zeros and not leftovers.
        std::memset(out, 0, count);
        return false;
    }
    std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    return true;
}

namespace {

template <typename T>
T FromLittleEndian(const uint8_t* b)
{
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    // Built by shifts, so the host's byte order does not matter: bytes 0x10 0x27 give 0x2710,
    // which is 10000. The memcpy then carries the bits over unchanged, as floats need.
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
    T t;
    std::memcpy(&t, &u, sizeof t);
    return t;
}

} // namespace

#define KALVIX_UA_READ(T)          \
    uint8_t b[sizeof(T)];          \
    Take(b, sizeof b);             \
    return FromLittleEndian<T>(b);

bool CUaBinaryReader::ReadBoolean() { return ReadByte() != 0; }
int8_t CUaBinaryReader::ReadSByte() { KALVIX_UA_READ(int8_t) }
uint8_t CUaBinaryReader::ReadByte() { KALVIX_UA_READ(uint8_t) }
int16_t CUaBinaryReader::ReadInt16() { KALVIX_UA_READ(int16_t) }
uint16_t CUaBinaryReader::ReadUInt16() { KALVIX_UA_READ(uint16_t) }
int32_t CUaBinaryReader::ReadInt32() { KALVIX_UA_READ(int32_t) }
uint32_t CUaBinaryReader::ReadUInt32() { KALVIX_UA_READ(uint32_t) }
int64_t CUaBinaryReader::ReadInt64() { KALVIX_UA_READ(int64_t) }
uint64_t CUaBinaryReader::ReadUInt64() { KALVIX_UA_READ(uint64_t) }
float CUaBinaryReader::ReadFloat() { KALVIX_UA_READ(float) }
double CUaBinaryReader::ReadDouble() { KALVIX_UA_READ(double) }

#undef KALVIX_UA_READ

std::vector<uint8_t> CUaBinaryReader::ReadBytes(std::size_t count)
{
    if (m_status != 0 || count > m_size - m_pos) {
        Fail(kUaBadDecodingError);
        return {};
    }
    std::vector<uint8_t> out(m_data + m_pos, m_data + m_pos + count);
    m_pos += count;
    return out;
}

std::string CUaBinaryReader::ReadString(bool* isNull)
{
    const int32_t length = ReadInt32();
    if (isNull)
        *isNull = m_status == 0 && length == -1;
    if (m_status != 0 || length == -1)
        return {};
    if (length < -1) {
        Fail(kUaBadDecodingError);
        return {};
    }
    // Tested before the bytes left, so an oversized length reports the limit and not a truncated
    // message. Negative lengths are gone by here, so the cast keeps the value.
    if (static_cast<uint32_t>(length) > kMaxStringLength) {
        Fail(kUaBadEncodingLimitsExceeded);
        return {};
    }
    if (static_cast<std::size_t>(length) > m_size - m_pos) {
        Fail(kUaBadDecodingError);
        return {};
    }
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), static_cast<std::size_t>(length));
    m_pos += static_cast<std::size_t>(length);
    return s;
}

// Null (-1), an empty array and a failure all give 0, so a caller's loop does not run; m_status
// tells the failure apart.
uint32_t CUaBinaryReader::ReadArrayLength(std::size_t minElementSize)
{
    const int32_t length = ReadInt32();
    if (m_status != 0 || length == -1)
        return 0;
    if (length < -1) {
        Fail(kUaBadDecodingError);
        return 0;
    }
    const auto n = static_cast<uint32_t>(length);
    if (n > kMaxArrayLength) {
        Fail(kUaBadEncodingLimitsExceeded);
        return 0;
    }
    // Dividing avoids an overflowing n * minElementSize. With 100 bytes left and 8-byte elements,
    // 12 passes and 13 fails. This bounds what a caller reserves by the size of the message; a
    // minimum of 0 skips the test.
    if (minElementSize > 0 && n > (m_size - m_pos) / minElementSize) {
        Fail(kUaBadDecodingError);
        return 0;
    }
    return n;
}

SUaGuid CUaBinaryReader::ReadGuid()
{
    SUaGuid g;
    g.data1 = ReadUInt32();
    g.data2 = ReadUInt16();
    g.data3 = ReadUInt16();
    Take(g.data4, 8);
    return g;
}

SUaNodeId CUaBinaryReader::ReadNodeIdBody(uint8_t encoding)
{
    SUaNodeId id;
    // The low four bits pick the layout; the high ones are left to the caller. Bytes 01 02 E9 03
    // give namespace 2 and numeric id 1001 (0x03E9). Form 0x00 carries no namespace and leaves the
    // default index.
    switch (encoding & 0x0F) {
    case 0x00:
        id.numeric = ReadByte();
        break;
    case 0x01:
        id.namespaceIndex = ReadByte();
        id.numeric = ReadUInt16();
        break;
    case 0x02:
        id.namespaceIndex = ReadUInt16();
        id.numeric = ReadUInt32();
        break;
    case 0x03:
        id.namespaceIndex = ReadUInt16();
        id.kind = SUaNodeId::kString;
        id.text = ReadString();
        break;
    case 0x04:
        id.namespaceIndex = ReadUInt16();
        id.kind = SUaNodeId::kGuid;
        id.guid = ReadGuid();
        break;
    case 0x05:
        id.namespaceIndex = ReadUInt16();
        id.kind = SUaNodeId::kByteString;
        id.text = ReadString();
        break;
    default:
        Fail(kUaBadDecodingError);
        return {};
    }
    if (m_status != 0)
        return {};
    return id;
}

SUaNodeId CUaBinaryReader::ReadNodeId()
{
    const uint8_t encoding = ReadByte();
    if (m_status != 0)
        return {};
    if (encoding & 0xF0) {   // the flags of an expanded id have no place here
        Fail(kUaBadDecodingError);
        return {};
    }
    return ReadNodeIdBody(encoding);
}

SUaExpandedNodeId CUaBinaryReader::ReadExpandedNodeId()
{
    SUaExpandedNodeId e;
    const uint8_t encoding = ReadByte();
    if (m_status != 0)
        return e;
    if (encoding & 0x30) {
        Fail(kUaBadDecodingError);
        return e;
    }
    e.nodeId = ReadNodeIdBody(encoding);
    // The optional parts follow the id, URI first and server index second, and must be read in
    // that order.
    if (encoding & 0x80) {
        e.hasNamespaceUri = true;
        e.namespaceUri = ReadString();
    }
    if (encoding & 0x40)
        e.serverIndex = ReadUInt32();
    if (m_status != 0)
        return {};
    return e;
}

SUaQualifiedName CUaBinaryReader::ReadQualifiedName()
{
    SUaQualifiedName q;
    q.namespaceIndex = ReadUInt16();
    q.name = ReadString();
    return q;
}

SUaLocalizedText CUaBinaryReader::ReadLocalizedText()
{
    SUaLocalizedText t;
    const uint8_t mask = ReadByte();
    if (mask & 0x01)
        t.locale = ReadString();
    if (mask & 0x02)
        t.text = ReadString();
    return t;
}

SUaExtensionObject CUaBinaryReader::ReadExtensionObject()
{
    SUaExtensionObject x;
    x.typeId = ReadNodeId();
    const uint8_t encoding = ReadByte();
    if (m_status != 0)
        return {};
    if (encoding > SUaExtensionObject::kXmlBody) {
        Fail(kUaBadDecodingError);
        return {};
    }
    x.encoding = static_cast<SUaExtensionObject::EEncoding>(encoding);
    // Binary and XML bodies are both a length and bytes, so ReadString takes either. The content
    // stays undecoded, so objects nested inside it cause no recursion here.
    if (encoding != SUaExtensionObject::kNoBody)
        x.body = ReadString();
    return x;
}

// Narrow numbers are widened to int64_t, uint64_t or double; the type stored beside them in the
// variant keeps the real width.
UaScalar CUaBinaryReader::ReadScalar(EUaBuiltInType type)
{
    switch (type) {
    case kUaBoolean: return ReadBoolean();
    case kUaSByte: return static_cast<int64_t>(ReadSByte());
    case kUaByte: return static_cast<uint64_t>(ReadByte());
    case kUaInt16: return static_cast<int64_t>(ReadInt16());
    case kUaUInt16: return static_cast<uint64_t>(ReadUInt16());
    case kUaInt32: return static_cast<int64_t>(ReadInt32());
    case kUaUInt32: return static_cast<uint64_t>(ReadUInt32());
    case kUaInt64: return ReadInt64();
    case kUaUInt64: return ReadUInt64();
    case kUaFloat: return static_cast<double>(ReadFloat());
    case kUaDouble: return ReadDouble();
    case kUaString: case kUaByteString: case kUaXmlElement: return ReadString();
    case kUaDateTime: return ReadDateTime();
    case kUaGuid: return ReadGuid();
    case kUaNodeId: return ReadNodeId();
    case kUaExpandedNodeId: return ReadExpandedNodeId();
    case kUaStatusCode: return static_cast<uint64_t>(ReadStatusCode());
    case kUaQualifiedName: return ReadQualifiedName();
    case kUaLocalizedText: return ReadLocalizedText();
    case kUaExtensionObject: return ReadExtensionObject();
    case kUaDataValue: return std::make_shared<SUaDataValue>(ReadDataValue());
    case kUaVariant: return std::make_shared<SUaVariant>(ReadVariant());
    // The content is dropped, but an empty object is returned so that an array keeps its element
    // count.
    case kUaDiagnosticInfo: SkipDiagnosticInfo(); return SUaDiagnosticInfo{};
    default: Fail(kUaBadDecodingError); return {};
    }
}

SUaVariant CUaBinaryReader::ReadVariant()
{
    CDepthGuard guard(m_depth);
    if (m_depth > kMaxNestingDepth) {
        Fail(kUaBadEncodingLimitsExceeded);
        return {};
    }
    SUaVariant v;
    const uint8_t mask = ReadByte();
    if (m_status != 0)
        return {};
    // The low six bits are the type, 0x80 marks an array and 0x40 dimensions: 0x86 is an array of
    // Int32, 0xC6 the same with dimensions.
    const uint8_t type = mask & 0x3F;
    if (type > kUaDiagnosticInfo) {
        Fail(kUaBadDecodingError);
        return {};
    }
    v.type = static_cast<EUaBuiltInType>(type);
    v.isArray = (mask & 0x80) != 0;
    if (type == kUaNull) {
        if (mask != 0)
            Fail(kUaBadDecodingError);
        return {};
    }
    if (!v.isArray) {
        if (mask & 0x40) {
            Fail(kUaBadDecodingError);
            return {};
        }
        v.values.push_back(ReadScalar(v.type));
    } else {
        const uint32_t n = ReadArrayLength(MinimumSize(v.type));
        v.values.reserve(n);
        // Stops at the first failure; otherwise the remaining rounds would append empty values.
        for (uint32_t i = 0; i < n && m_status == 0; ++i)
            v.values.push_back(ReadScalar(v.type));
        if (mask & 0x40) {
            const uint32_t rank = ReadArrayLength(4);
            // The dimensions must multiply to the element count: 2 and 3 need n = 6. An empty
            // dimension list gives 0 and so fits an empty array alone.
            uint64_t product = rank > 0 ? 1 : 0;
            for (uint32_t i = 0; i < rank && m_status == 0; ++i) {
                const int32_t d = ReadInt32();
                if (d < 0) {
                    Fail(kUaBadDecodingError);
                    break;
                }
                v.dimensions.push_back(d);
                product = product * static_cast<uint64_t>(d);
                // The cap keeps many large dimensions from wrapping round to a matching product.
                // It lies above any n that ReadArrayLength accepts, so the test below still fails
                // unless a later dimension is 0.
                if (product > kMaxArrayLength)
                    product = kMaxArrayLength + 1ull;
            }
            if (m_status == 0 && product != n)
                Fail(kUaBadDecodingError);
        }
    }
    if (m_status != 0)
        return {};
    return v;
}

SUaDataValue CUaBinaryReader::ReadDataValue()
{
    CDepthGuard guard(m_depth);
    if (m_depth > kMaxNestingDepth) {
        Fail(kUaBadEncodingLimitsExceeded);
        return {};
    }
    SUaDataValue d;
    const uint8_t mask = ReadByte();
    if (m_status != 0)
        return {};
    if (mask & 0xC0) {
        Fail(kUaBadDecodingError);
        return {};
    }
    d.hasValue = mask & 0x01;
    d.hasStatus = mask & 0x02;
    d.hasSourceTimestamp = mask & 0x04;
    d.hasServerTimestamp = mask & 0x08;
    d.hasSourcePicoseconds = mask & 0x10;
    d.hasServerPicoseconds = mask & 0x20;
    if (d.hasValue)
        d.value = ReadVariant();
    if (d.hasStatus)
        d.status = ReadStatusCode();
    // The wire order differs from the bit order: each timestamp is followed by its own
    // picoseconds, though both picosecond flags sit above both timestamp flags.
    if (d.hasSourceTimestamp)
        d.sourceTimestamp = ReadDateTime();
    if (d.hasSourcePicoseconds)
        d.sourcePicoseconds = ReadUInt16();
    if (d.hasServerTimestamp)
        d.serverTimestamp = ReadDateTime();
    if (d.hasServerPicoseconds)
        d.serverPicoseconds = ReadUInt16();
    if (m_status != 0)
        return {};
    return d;
}

// Reads the fields only to move past them. The record carries no total length, so its end is found
// by following the mask.
void CUaBinaryReader::SkipDiagnosticInfo()
{
    CDepthGuard guard(m_depth);
    if (m_depth > kMaxNestingDepth) {
        Fail(kUaBadEncodingLimitsExceeded);
        return;
    }
    const uint8_t mask = ReadByte();
    if (m_status != 0)
        return;
    if (mask & 0x80) {
        Fail(kUaBadDecodingError);
        return;
    }
    for (uint8_t bit : {0x01, 0x02, 0x04, 0x08})   // symbolic id, namespace, localized text, locale
        if (mask & bit)
            ReadInt32();
    if (mask & 0x10)
        ReadString();
    if (mask & 0x20)
        ReadStatusCode();
    // The inner diagnostic info has the same layout and may hold another; the depth check above
    // bounds the chain.
    if (mask & 0x40)
        SkipDiagnosticInfo();
}
