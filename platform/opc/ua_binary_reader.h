#pragma once
// CUaBinaryReader: reads the OPC UA binary encoding from a buffer. Every read
// is checked against the bytes left and the limits below; the first failure
// sets a Bad status that stays, and every later read gives an empty value,
// so a caller reads a whole structure and looks at Status() once.

#include "platform/opc/ua_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CUaBinaryReader
{
public:
    // Longest String or ByteString, most array elements, deepest nesting of
    // variants, data values and diagnostics taken from a peer.
    static constexpr uint32_t kMaxStringLength = 16u * 1024 * 1024;
    static constexpr uint32_t kMaxArrayLength = 1024u * 1024;
    static constexpr int kMaxNestingDepth = 32;

    CUaBinaryReader(const uint8_t* data, std::size_t size);
    explicit CUaBinaryReader(const std::vector<uint8_t>& bytes);
    // The reader does not own its bytes.
    explicit CUaBinaryReader(std::vector<uint8_t>&&) = delete;

    uint32_t Status() const { return m_status; }
    bool Ok() const { return m_status == 0; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }
    // Marks the input bad (a caller that finds a value it cannot take).
    void Fail(uint32_t status);

    bool ReadBoolean();
    int8_t ReadSByte();
    uint8_t ReadByte();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();
    // A null String (length -1) reads as empty; isNull tells them apart.
    std::string ReadString(bool* isNull = nullptr);
    std::string ReadByteString(bool* isNull = nullptr) { return ReadString(isNull); }
    int64_t ReadDateTime() { return ReadInt64(); }
    uint32_t ReadStatusCode() { return ReadUInt32(); }
    SUaGuid ReadGuid();
    SUaNodeId ReadNodeId();
    SUaExpandedNodeId ReadExpandedNodeId();
    SUaQualifiedName ReadQualifiedName();
    SUaLocalizedText ReadLocalizedText();
    SUaExtensionObject ReadExtensionObject();
    SUaVariant ReadVariant();
    SUaDataValue ReadDataValue();
    void SkipDiagnosticInfo();
    // Copies the next count bytes.
    std::vector<uint8_t> ReadBytes(std::size_t count);

    // The length of an array: -1 (null) reads as 0. A negative length, one
    // above the limit or one that cannot fit in the bytes left (each element
    // takes at least minElementSize bytes) fails the reader.
    uint32_t ReadArrayLength(std::size_t minElementSize = 1);

private:
    bool Take(void* out, std::size_t count);
    SUaNodeId ReadNodeIdBody(uint8_t encoding);
    UaScalar ReadScalar(EUaBuiltInType type);

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    uint32_t m_status = 0;
    int m_depth = 0;
};
