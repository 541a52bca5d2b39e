/*
 * Each Write call appends one value to m_bytes, low byte first, and composite types are built from
 * the simpler writers. WriteVariant and WriteDataValue reach each other through WriteScalar, so
 * values can nest. Optional parts are announced by a mask or flag byte written ahead of them, and
 * that byte must agree with the fields that follow, because the reader has nothing else to find
 * its place with.
 */
#include "platform/opc/ua_binary_writer.h"

#include <cstring>

// Uses at(), so a position whose four bytes are not all written yet throws std::out_of_range
// instead of growing the buffer.
void CUaBinaryWriter::PatchUInt32(std::size_t position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.at(position + i) = static_cast<uint8_t>(value >> (8 * i));
}

void CUaBinaryWriter::WriteUInt16(uint16_t v)
{
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void CUaBinaryWriter::WriteUInt32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void CUaBinaryWriter::WriteUInt64(uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The bits are copied with memcpy, as reading a float through an integer pointer is undefined.
// 1.0f has the bits 0x3F800000 and goes out as 00 00 80 3F.
void CUaBinaryWriter::WriteFloat(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    WriteUInt32(u);
}

void CUaBinaryWriter::WriteDouble(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    WriteUInt64(u);
}

// The length counts bytes, not characters, and no terminator follows. An empty string is written
// with length 0, which differs from the -1 of WriteNullString.
void CUaBinaryWriter::WriteString(const std::string& v)
{
    WriteInt32(static_cast<int32_t>(v.size()));
    m_bytes.insert(m_bytes.end(), v.begin(), v.end());
}

// The data must not point into this writer's own buffer, since the insert may move that buffer
// while it is being read.
void CUaBinaryWriter::WriteBytes(const uint8_t* data, std::size_t size)
{
    m_bytes.insert(m_bytes.end(), data, data + size);
}

// The first three fields are integers and go out low byte first, while data4 is a plain run of
// eight bytes and keeps its order. The total is 16 bytes.
void CUaBinaryWriter::WriteGuid(const SUaGuid& v)
{
    WriteUInt32(v.data1);
    WriteUInt16(v.data2);
    WriteUInt16(v.data3);
    WriteBytes(v.data4, 8);
}

// The low bits of the first byte give the form of the id, and flags adds the two high bits that
// WriteExpandedNodeId needs.
void CUaBinaryWriter::WriteNodeIdWithFlags(const SUaNodeId& v, uint8_t flags)
{
    switch (v.kind) {
    case SUaNodeId::kNumeric:
        // Namespace 0 with id 84 takes two bytes: 00 54. This form has no room for a namespace, so
        // both conditions must hold.
        if (v.namespaceIndex == 0 && v.numeric <= 0xFF) {
            WriteByte(0x00 | flags);
            WriteByte(static_cast<uint8_t>(v.numeric));
        } else if (v.namespaceIndex <= 0xFF && v.numeric <= 0xFFFF) {
            // Namespace 2 with id 1000 takes four bytes: 01 02 E8 03. The namespace shrinks to one
            // byte here, unlike in the other forms.
            WriteByte(0x01 | flags);
            WriteByte(static_cast<uint8_t>(v.namespaceIndex));
            WriteUInt16(static_cast<uint16_t>(v.numeric));
        } else {
            // Seven bytes, for a namespace above 255 or an id above 65535, such as 70000.
            WriteByte(0x02 | flags);
            WriteUInt16(v.namespaceIndex);
            WriteUInt32(v.numeric);
        }
        break;
    case SUaNodeId::kString:
        WriteByte(0x03 | flags);
        WriteUInt16(v.namespaceIndex);
        WriteString(v.text);
        break;
    case SUaNodeId::kGuid:
        WriteByte(0x04 | flags);
        WriteUInt16(v.namespaceIndex);
        WriteGuid(v.guid);
        break;
    case SUaNodeId::kByteString:
        WriteByte(0x05 | flags);
        WriteUInt16(v.namespaceIndex);
        WriteString(v.text);
        break;
    }
}

void CUaBinaryWriter::WriteNodeId(const SUaNodeId& v)
{
    WriteNodeIdWithFlags(v, 0);
}

void CUaBinaryWriter::WriteExpandedNodeId(const SUaExpandedNodeId& v)
{
    // The flags sit in the encoding byte of the node id, but the URI and the server index follow
    // the whole id, URI first. With neither present the result equals a plain node id.
    const uint8_t flags = (v.hasNamespaceUri ? 0x80 : 0) | (v.serverIndex != 0 ? 0x40 : 0);
    WriteNodeIdWithFlags(v.nodeId, flags);
    if (v.hasNamespaceUri)
        WriteString(v.namespaceUri);
    if (v.serverIndex != 0)
        WriteUInt32(v.serverIndex);
}

void CUaBinaryWriter::WriteQualifiedName(const SUaQualifiedName& v)
{
    WriteUInt16(v.namespaceIndex);
    WriteString(v.name);
}

void CUaBinaryWriter::WriteLocalizedText(const SUaLocalizedText& v)
{
    // An empty part is left out, so an entirely empty text is the single byte 0. Locale "en" with
    // text "Hi" gives mask 3 and two strings, 13 bytes in all.
    const uint8_t mask = (v.locale.empty() ? 0 : 0x01) | (v.text.empty() ? 0 : 0x02);
    WriteByte(mask);
    if (mask & 0x01)
        WriteString(v.locale);
    if (mask & 0x02)
        WriteString(v.text);
}

void CUaBinaryWriter::WriteExtensionObject(const SUaExtensionObject& v)
{
    WriteNodeId(v.typeId);
    WriteByte(v.encoding);
    // Without a body even the length is left out, so the encoding byte must be right for the
    // reader to know whether one follows.
    if (v.encoding != SUaExtensionObject::kNoBody)
        WriteString(v.body);
}

namespace {

// Fetches the alternative V from the scalar and narrows it to the wire type T. A scalar holding
// another alternative gives zero, so the field keeps its width and what follows stays aligned.
template <typename T, typename V>
T As(const UaScalar& value)
{
    if (auto p = std::get_if<V>(&value))
        return static_cast<T>(*p);
    return T{};
}

// Like As, but returns a reference to avoid a copy. The fallback is static because a reference to
// a local would dangle.
template <typename T>
const T& Or(const UaScalar& value)
{
    static const T empty{};
    if (auto p = std::get_if<T>(&value))
        return *p;
    return empty;
}

} // namespace

void CUaBinaryWriter::WriteScalar(EUaBuiltInType type, const UaScalar& value)
{
    // Signed integers are held as int64_t, unsigned ones and status codes as uint64_t, and both
    // floating types as double. The second template argument must name that held type, or the
    // value is written as zero.
    switch (type) {
    case kUaBoolean: WriteBoolean(As<bool, bool>(value)); break;
    case kUaSByte: WriteSByte(As<int8_t, int64_t>(value)); break;
    case kUaByte: WriteByte(As<uint8_t, uint64_t>(value)); break;
    case kUaInt16: WriteInt16(As<int16_t, int64_t>(value)); break;
    case kUaUInt16: WriteUInt16(As<uint16_t, uint64_t>(value)); break;
    case kUaInt32: WriteInt32(As<int32_t, int64_t>(value)); break;
    case kUaUInt32: WriteUInt32(As<uint32_t, uint64_t>(value)); break;
    case kUaInt64: WriteInt64(As<int64_t, int64_t>(value)); break;
    case kUaUInt64: WriteUInt64(As<uint64_t, uint64_t>(value)); break;
    case kUaFloat: WriteFloat(As<float, double>(value)); break;
    case kUaDouble: WriteDouble(As<double, double>(value)); break;
    case kUaString: case kUaByteString: case kUaXmlElement: WriteString(Or<std::string>(value)); break;
    case kUaDateTime: WriteDateTime(As<int64_t, int64_t>(value)); break;
    case kUaGuid: WriteGuid(Or<SUaGuid>(value)); break;
    case kUaNodeId: WriteNodeId(Or<SUaNodeId>(value)); break;
    case kUaExpandedNodeId: WriteExpandedNodeId(Or<SUaExpandedNodeId>(value)); break;
    case kUaStatusCode: WriteStatusCode(As<uint32_t, uint64_t>(value)); break;
    case kUaQualifiedName: WriteQualifiedName(Or<SUaQualifiedName>(value)); break;
    case kUaLocalizedText: WriteLocalizedText(Or<SUaLocalizedText>(value)); break;
    case kUaExtensionObject: WriteExtensionObject(Or<SUaExtensionObject>(value)); break;
    case kUaDataValue: {
        // A null pointer is written as an empty data value, just a zero mask, so the element still
        // takes its place in an array.
        const auto& p = Or<std::shared_ptr<SUaDataValue>>(value);
        WriteDataValue(p ? *p : SUaDataValue{});
        break;
    }
    case kUaVariant: {
        const auto& p = Or<std::shared_ptr<SUaVariant>>(value);
        WriteVariant(p ? *p : SUaVariant{});
        break;
    }
    case kUaDiagnosticInfo: WriteEmptyDiagnosticInfo(); break;
    case kUaNull: break;
    }
}

void CUaBinaryWriter::WriteVariant(const SUaVariant& v)
{
    if (v.type == kUaNull) {
        WriteByte(0);
        return;
    }
    if (!v.isArray) {
        WriteByte(v.type);
        // A scalar variant without a value still has to carry one after its type byte, so a zero
        // or empty value is written.
        WriteScalar(v.type, v.values.empty() ? UaScalar{} : v.values.front());
        return;
    }
    // The type takes the low six bits, 0x80 marks an array and 0x40 says that dimensions follow
    // the elements. The elements carry no type of their own.
    WriteByte(static_cast<uint8_t>(v.type | 0x80 | (v.dimensions.empty() ? 0 : 0x40)));
    WriteInt32(static_cast<int32_t>(v.values.size()));
    for (const UaScalar& value : v.values)
        WriteScalar(v.type, value);
    if (!v.dimensions.empty()) {
        WriteInt32(static_cast<int32_t>(v.dimensions.size()));
        for (int32_t d : v.dimensions)
            WriteInt32(d);
    }
}

void CUaBinaryWriter::WriteDataValue(const SUaDataValue& v)
{
    // The mask bits do not follow the order of the fields: source picoseconds has bit 0x10 but is
    // written before the server timestamp with bit 0x08. Sorting the writes below by bit would
    // break the encoding.
    const uint8_t mask = (v.hasValue ? 0x01 : 0) | (v.hasStatus ? 0x02 : 0) | (v.hasSourceTimestamp ? 0x04 : 0) |
                         (v.hasServerTimestamp ? 0x08 : 0) | (v.hasSourcePicoseconds ? 0x10 : 0) |
                         (v.hasServerPicoseconds ? 0x20 : 0);
    WriteByte(mask);
    if (v.hasValue)
        WriteVariant(v.value);
    if (v.hasStatus)
        WriteStatusCode(v.status);
    if (v.hasSourceTimestamp)
        WriteDateTime(v.sourceTimestamp);
    if (v.hasSourcePicoseconds)
        WriteUInt16(v.sourcePicoseconds);
    if (v.hasServerTimestamp)
        WriteDateTime(v.serverTimestamp);
    if (v.hasServerPicoseconds)
        WriteUInt16(v.serverPicoseconds);
}
