#pragma once
// The built-in data types of the OPC UA binary protocol as this server keeps
// them in memory. Numbers of every width sit in the widest of their kind; the
// variant's type says which built-in type a value has on the wire.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The built-in type ids of the binary encoding.
enum EUaBuiltInType : uint8_t {
    kUaNull = 0,
    kUaBoolean = 1,
    kUaSByte = 2,
    kUaByte = 3,
    kUaInt16 = 4,
    kUaUInt16 = 5,
    kUaInt32 = 6,
    kUaUInt32 = 7,
    kUaInt64 = 8,
    kUaUInt64 = 9,
    kUaFloat = 10,
    kUaDouble = 11,
    kUaString = 12,
    kUaDateTime = 13,
    kUaGuid = 14,
    kUaByteString = 15,
    kUaXmlElement = 16,
    kUaNodeId = 17,
    kUaExpandedNodeId = 18,
    kUaStatusCode = 19,
    kUaQualifiedName = 20,
    kUaLocalizedText = 21,
    kUaExtensionObject = 22,
    kUaDataValue = 23,
    kUaVariant = 24,
    kUaDiagnosticInfo = 25,
};

struct SUaGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    bool operator==(const SUaGuid& o) const;
    bool operator<(const SUaGuid& o) const;
};

struct SUaNodeId {
    enum EKind : uint8_t { kNumeric, kString, kGuid, kByteString };
    uint16_t namespaceIndex = 0;
    EKind kind = kNumeric;
    uint32_t numeric = 0;
    std::string text;   // the String or ByteString identifier
    SUaGuid guid;

    static SUaNodeId Numeric(uint16_t ns, uint32_t id);
    static SUaNodeId String(uint16_t ns, std::string id);
    bool IsNull() const { return namespaceIndex == 0 && kind == kNumeric && numeric == 0; }
    bool operator==(const SUaNodeId& o) const;
    bool operator!=(const SUaNodeId& o) const { return !(*this == o); }
    bool operator<(const SUaNodeId& o) const;
};

struct SUaExpandedNodeId {
    SUaNodeId nodeId;
    bool hasNamespaceUri = false;
    std::string namespaceUri;
    uint32_t serverIndex = 0;
    bool operator==(const SUaExpandedNodeId& o) const;
};

struct SUaQualifiedName {
    uint16_t namespaceIndex = 0;
    std::string name;
    bool operator==(const SUaQualifiedName& o) const;
};

// Locale and text are sent only when not empty.
struct SUaLocalizedText {
    std::string locale;
    std::string text;
    bool operator==(const SUaLocalizedText& o) const;
};

// An encoded structure: its type's encoding id and the body as it came.
struct SUaExtensionObject {
    enum EEncoding : uint8_t { kNoBody = 0, kBinaryBody = 1, kXmlBody = 2 };
    SUaNodeId typeId;
    EEncoding encoding = kNoBody;
    std::string body;
    bool operator==(const SUaExtensionObject& o) const;
};

// Diagnostics are read past and never kept.
struct SUaDiagnosticInfo {
    bool operator==(const SUaDiagnosticInfo&) const { return true; }
};

struct SUaDataValue;
struct SUaVariant;

// One element of a variant. Signed integers and DateTime are kept as int64_t,
// unsigned integers and StatusCode as uint64_t, Float and Double as double,
// String, ByteString and XmlElement as std::string.
using UaScalar = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, SUaGuid, SUaNodeId,
                              SUaExpandedNodeId, SUaQualifiedName, SUaLocalizedText, SUaExtensionObject,
                              std::shared_ptr<SUaDataValue>, std::shared_ptr<SUaVariant>, SUaDiagnosticInfo>;

struct SUaVariant {
    EUaBuiltInType type = kUaNull;
    bool isArray = false;
    std::vector<UaScalar> values;        // one value for a scalar
    std::vector<int32_t> dimensions;     // only for an array of more than one dimension

    static SUaVariant Scalar(EUaBuiltInType type, UaScalar value);
    static SUaVariant Array(EUaBuiltInType type, std::vector<UaScalar> values);
    bool IsEmpty() const { return type == kUaNull; }
    bool operator==(const SUaVariant& o) const;
};

struct SUaDataValue {
    bool hasValue = false;
    bool hasStatus = false;
    bool hasSourceTimestamp = false;
    bool hasServerTimestamp = false;
    bool hasSourcePicoseconds = false;
    bool hasServerPicoseconds = false;
    SUaVariant value;
    uint32_t status = 0;
    int64_t sourceTimestamp = 0;   // 100 ns ticks since 1601-01-01 UTC
    int64_t serverTimestamp = 0;
    uint16_t sourcePicoseconds = 0;
    uint16_t serverPicoseconds = 0;
    bool operator==(const SUaDataValue& o) const;
};

// DateTime ticks of a Unix time in microseconds, and back.
int64_t UaDateTimeFromUnixMicroseconds(int64_t microseconds);
int64_t UaDateTimeToUnixMicroseconds(int64_t ticks);
// The clock now, in DateTime ticks.
int64_t UaDateTimeNow();
