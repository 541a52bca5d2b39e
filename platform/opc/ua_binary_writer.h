/*
 * The signed, boolean, date and status writers are thin casts onto the unsigned ones, so byte
 * order is decided in only a few places. The buffer grows at its end, and PatchUInt32 is the one
 * call that changes bytes already written. A caller writes the fields in wire order and then reads
 * Bytes() or moves the buffer out with Take().
 */
#pragma once
// CUaBinaryWriter: writes the OPC UA binary encoding into a growing buffer.

#include "platform/opc/ua_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CUaBinaryWriter
{
public:
    // The reference follows the live buffer; a later write may move the bytes, so pointers taken
    // from it do not last.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // Meant as the last call on a writer, since the buffer is moved out and its content afterwards
    // is unspecified.
    std::vector<uint8_t> Take() { return std::move(m_bytes); }
    std::size_t Size() const { return m_bytes.size(); }
    // Overwrites four bytes already written (a length known only later).
    void PatchUInt32(std::size_t position, uint32_t value);

    void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
    void WriteSByte(int8_t v) { WriteByte(static_cast<uint8_t>(v)); }
    void WriteByte(uint8_t v) { m_bytes.push_back(v); }
    void WriteInt16(int16_t v) { WriteUInt16(static_cast<uint16_t>(v)); }
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v);
    void WriteInt64(int64_t v) { WriteUInt64(static_cast<uint64_t>(v)); }
    void WriteUInt64(uint64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteString(const std::string& v);
    // The length -1 goes out as FF FF FF FF with no bytes after it.
    void WriteNullString() { WriteInt32(-1); }
    void WriteByteString(const std::string& v) { WriteString(v); }
    void WriteDateTime(int64_t v) { WriteInt64(v); }
    void WriteStatusCode(uint32_t v) { WriteUInt32(v); }
    void WriteGuid(const SUaGuid& v);
    // Numeric ids take the shortest of their three forms.
    void WriteNodeId(const SUaNodeId& v);
    void WriteExpandedNodeId(const SUaExpandedNodeId& v);
    void WriteQualifiedName(const SUaQualifiedName& v);
    void WriteLocalizedText(const SUaLocalizedText& v);
    void WriteExtensionObject(const SUaExtensionObject& v);
    void WriteVariant(const SUaVariant& v);
    void WriteDataValue(const SUaDataValue& v);
    // An empty diagnostic (this server sends none).
    void WriteEmptyDiagnosticInfo() { WriteByte(0); }
    void WriteBytes(const uint8_t* data, std::size_t size);
    void WriteBytes(const std::vector<uint8_t>& data) { WriteBytes(data.data(), data.size()); }

private:
    void WriteNodeIdWithFlags(const SUaNodeId& v, uint8_t flags);
    void WriteScalar(EUaBuiltInType type, const UaScalar& value);

    std::vector<uint8_t> m_bytes;
};
