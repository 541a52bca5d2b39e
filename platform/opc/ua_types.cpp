/*
 * Builds node ids and variants, compares the built-in types by value, and converts between Unix
 * microseconds and DateTime ticks. Equality works from the outside in: a data value compares its
 * variant, a variant compares its scalars one by one, and a scalar that holds a shared pointer
 * leads on to the data value or variant behind it. Fields that the kind or a has-flag puts out of
 * use take no part when node ids and data values are compared.
 */
#include "platform/opc/ua_types.h"

#include <chrono>
#include <cstring>
#include <tuple>

bool SUaGuid::operator==(const SUaGuid& o) const
{
    return data1 == o.data1 && data2 == o.data2 && data3 == o.data3 && std::memcmp(data4, o.data4, 8) == 0;
}

bool SUaGuid::operator<(const SUaGuid& o) const
{
    // The three numbers decide first; only when all are equal do the last eight bytes count,
    // compared as unsigned bytes from the first on.
    if (std::tie(data1, data2, data3) != std::tie(o.data1, o.data2, o.data3))
        return std::tie(data1, data2, data3) < std::tie(o.data1, o.data2, o.data3);
    return std::memcmp(data4, o.data4, 8) < 0;
}

SUaNodeId SUaNodeId::Numeric(uint16_t ns, uint32_t id)
{
    SUaNodeId n;
    n.namespaceIndex = ns;
    n.numeric = id;
    return n;
}

SUaNodeId SUaNodeId::String(uint16_t ns, std::string id)
{
    SUaNodeId n;
    n.namespaceIndex = ns;
    n.kind = kString;
    n.text = std::move(id);
    return n;
}

// Only the identifier field that belongs to the kind is compared, so a value left in another field
// does not make two ids differ. The default case serves String and ByteString, which share the
// text field.
bool SUaNodeId::operator==(const SUaNodeId& o) const
{
    if (namespaceIndex != o.namespaceIndex || kind != o.kind)
        return false;
    switch (kind) {
    case kNumeric: return numeric == o.numeric;
    case kGuid: return guid == o.guid;
    default: return text == o.text;
    }
}

// Orders by namespace, then kind, then the identifier of that kind. It reads the same fields as
// operator==, so two ids of which neither is less are also equal, as a sorted container needs.
bool SUaNodeId::operator<(const SUaNodeId& o) const
{
    if (namespaceIndex != o.namespaceIndex)
        return namespaceIndex < o.namespaceIndex;
    if (kind != o.kind)
        return kind < o.kind;
    switch (kind) {
    case kNumeric: return numeric < o.numeric;
    case kGuid: return guid < o.guid;
    default: return text < o.text;
    }
}

bool SUaExpandedNodeId::operator==(const SUaExpandedNodeId& o) const
{
    return nodeId == o.nodeId && hasNamespaceUri == o.hasNamespaceUri && namespaceUri == o.namespaceUri &&
           serverIndex == o.serverIndex;
}

bool SUaQualifiedName::operator==(const SUaQualifiedName& o) const
{
    return namespaceIndex == o.namespaceIndex && name == o.name;
}

bool SUaLocalizedText::operator==(const SUaLocalizedText& o) const
{
    return locale == o.locale && text == o.text;
}

bool SUaExtensionObject::operator==(const SUaExtensionObject& o) const
{
    return typeId == o.typeId && encoding == o.encoding && body == o.body;
}

SUaVariant SUaVariant::Scalar(EUaBuiltInType type, UaScalar value)
{
    SUaVariant v;
    v.type = type;
    // A null variant holds no values, so one made here equals a default SUaVariant whatever was
    // passed in.
    if (type != kUaNull)
        v.values.push_back(std::move(value));
    return v;
}

SUaVariant SUaVariant::Array(EUaBuiltInType type, std::vector<UaScalar> values)
{
    SUaVariant v;
    v.type = type;
    // Set even when there are no values, which keeps an empty array distinct from a scalar.
    v.isArray = true;
    v.values = std::move(values);
    return v;
}

namespace {

bool SameScalar(const UaScalar& a, const UaScalar& b)
{
    if (a.index() != b.index())
        return false;
    // The variant's own == would compare the addresses of the shared pointers. Here two null
    // pointers are equal, one null is not equal to an object, and two objects are compared by
    // content, which may recurse.
    if (auto pa = std::get_if<std::shared_ptr<SUaDataValue>>(&a)) {
        auto pb = std::get<std::shared_ptr<SUaDataValue>>(b);
        return (!*pa && !pb) || (*pa && pb && **pa == *pb);
    }
    if (auto pa = std::get_if<std::shared_ptr<SUaVariant>>(&a)) {
        auto pb = std::get<std::shared_ptr<SUaVariant>>(b);
        return (!*pa && !pb) || (*pa && pb && **pa == *pb);
    }
    return a == b;
}

} // namespace

bool SUaVariant::operator==(const SUaVariant& o) const
{
    // The equal sizes checked here let the loop below index both vectors with one counter.
    if (type != o.type || isArray != o.isArray || dimensions != o.dimensions || values.size() != o.values.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!SameScalar(values[i], o.values[i]))
            return false;
    return true;
}

// The has-flags must match first; a field is then compared only if its flag is set, so a stale
// status under hasStatus == false is ignored.
bool SUaDataValue::operator==(const SUaDataValue& o) const
{
    return hasValue == o.hasValue && hasStatus == o.hasStatus && hasSourceTimestamp == o.hasSourceTimestamp &&
           hasServerTimestamp == o.hasServerTimestamp && hasSourcePicoseconds == o.hasSourcePicoseconds &&
           hasServerPicoseconds == o.hasServerPicoseconds && (!hasValue || value == o.value) &&
           (!hasStatus || status == o.status) && (!hasSourceTimestamp || sourceTimestamp == o.sourceTimestamp) &&
           (!hasServerTimestamp || serverTimestamp == o.serverTimestamp) &&
           (!hasSourcePicoseconds || sourcePicoseconds == o.sourcePicoseconds) &&
           (!hasServerPicoseconds || serverPicoseconds == o.serverPicoseconds);
}

namespace {
// Ticks from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
} // namespace

// One microsecond is ten ticks: 1000000 microseconds, one second after the Unix epoch, gives
// 116444736010000000.
int64_t UaDateTimeFromUnixMicroseconds(int64_t microseconds)
{
    return kUnixEpochTicks + microseconds * 10;
}

int64_t UaDateTimeToUnixMicroseconds(int64_t ticks)
{
    // Integer division drops the part below a microsecond, so 25 ticks after the Unix epoch give
    // 2.
    return (ticks - kUnixEpochTicks) / 10;
}

int64_t UaDateTimeNow()
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return UaDateTimeFromUnixMicroseconds(us.count());
}
