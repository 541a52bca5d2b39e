/*
 * Pins the OPC UA binary encoding byte by byte, by comparing hand-written byte fixtures with what
 * CUaBinaryWriter produces and CUaBinaryReader accepts. The round-trip tests write a value,
 * compare the bytes with the fixture, then decode the fixture itself rather than the writer's
 * output, so a mistake shared by both classes still shows. They end with Ok and AtEnd, since a
 * decoder can return the right value and still leave bytes behind. The later tests use the reader
 * alone: diagnostics that are skipped, malformed input, and array lengths checked against the
 * bytes left. A reader keeps its position and its first failure between calls, so the order of
 * reads within a test matters.
 */
#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_binary_writer.h"
#include "platform/opc/ua_status_codes.h"
#include "platform/opc/tests/ua_test_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ua_binary_codec_test {

namespace {

using namespace ua_test_bytes;

SUaGuid SampleGuid()
{
    // {72962B91-FA75-4AE6-8D28-B404DC7DAF63}
    SUaGuid g;
    // The first three fields are integers and the last eight bytes a plain sequence, which is why
    // the two parts are laid out differently in the encoded form.
    g.data1 = 0x72962B91;
    g.data2 = 0xFA75;
    g.data3 = 0x4AE6;
    const uint8_t d4[8] = {0x8D, 0x28, 0xB4, 0x04, 0xDC, 0x7D, 0xAF, 0x63};
    std::copy(d4, d4 + 8, g.data4);
    return g;
}

// The integer fields are little-endian, so 0x72962B91 becomes 91 2B 96 72 and 0xFA75 becomes 75
// FA; the eight bytes of data4 keep their order.
const Bytes kSampleGuidBytes = {0x91, 0x2B, 0x96, 0x72, 0x75, 0xFA, 0xE6, 0x4A,
                                0x8D, 0x28, 0xB4, 0x04, 0xDC, 0x7D, 0xAF, 0x63};

SUaNodeId GuidNode(uint16_t ns)
{
    SUaNodeId n;
    n.namespaceIndex = ns;
    n.kind = SUaNodeId::kGuid;
    n.guid = SampleGuid();
    return n;
}

// The bytes may contain zeros, so callers build the string with an explicit length; a plain
// literal would stop at the first zero.
SUaNodeId ByteStringNode(uint16_t ns, std::string bytes)
{
    SUaNodeId n;
    n.namespaceIndex = ns;
    n.kind = SUaNodeId::kByteString;
    n.text = std::move(bytes);
    return n;
}

} // namespace

// ---- NodeId in each of its forms ----

struct SNodeIdCase {
    const char* name;
    SUaNodeId id;
    Bytes bytes;
};

// Runs each id in both directions. The numeric cases also fix which form the writer must choose,
// because a reader would accept a small id in a longer form too.
TEST(UaBinaryCodec, NodeIdFormsMatchTheirFixtures)
{
    // The first byte names the form, and numeric ids take the shortest that fits. Id 72 in
    // namespace 0 needs one byte; 1025 is 0x0401 and goes out as 01 04 after a one-byte namespace.
    // 70000 is 0x11170, too big for 16 bits, and namespace 300 is 0x012C, too big for one byte, so
    // both fall back to the full form with a two-byte namespace and a four-byte id.
    const SNodeIdCase cases[] = {
        {"two-byte", SUaNodeId::Numeric(0, 72), {0x00, 0x48}},
        {"four-byte", SUaNodeId::Numeric(5, 1025), {0x01, 0x05, 0x01, 0x04}},
        {"numeric, big id", SUaNodeId::Numeric(1, 50000 + 20000), {0x02, 0x01, 0x00, 0x70, 0x11, 0x01, 0x00}},
        {"numeric, namespace above 255", SUaNodeId::Numeric(300, 5), {0x02, 0x2C, 0x01, 0x05, 0x00, 0x00, 0x00}},
        {"string", SUaNodeId::String(1, "Hot\xE6\xB0\xB4"),
         {0x03, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x48, 0x6F, 0x74, 0xE6, 0xB0, 0xB4}},
        {"guid", GuidNode(2), Concat({{0x04, 0x02, 0x00}, kSampleGuidBytes})},
        {"bytestring", ByteStringNode(1, std::string("\x01\x00\xFF", 3)),
         {0x05, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF}},
    };
    for (const SNodeIdCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryWriter w;
        w.WriteNodeId(c.id);
        EXPECT_EQ(w.Bytes(), c.bytes);
        CUaBinaryReader r(c.bytes);
        EXPECT_EQ(r.ReadNodeId(), c.id);
        EXPECT_TRUE(r.Ok());
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(UaBinaryCodec, ExpandedNodeIdCarriesUriAndServerIndex)
{
    SUaExpandedNodeId e;
    e.nodeId = SUaNodeId::Numeric(0, 2253);
    e.hasNamespaceUri = true;
    e.namespaceUri = "urn:x";
    e.serverIndex = 3;
    // 0xC1 is the four-byte form 0x01 with two flags added: 0x80 for the namespace URI and 0x40
    // for the server index. Then come namespace 0, id 2253 (0x08CD) as CD 08, the URI, and the
    // index in four bytes.
    const Bytes fixture = Concat({{0xC1, 0x00, 0xCD, 0x08}, Text("urn:x"), {0x03, 0x00, 0x00, 0x00}});
    CUaBinaryWriter w;
    w.WriteExpandedNodeId(e);
    EXPECT_EQ(w.Bytes(), fixture);
    CUaBinaryReader r(fixture);
    EXPECT_EQ(r.ReadExpandedNodeId(), e);
    EXPECT_TRUE(r.Ok() && r.AtEnd());

    // Without the flags it is a plain id.
    const Bytes plainBytes{0x00, 0x55};
    CUaBinaryReader plain(plainBytes);
    EXPECT_EQ(plain.ReadExpandedNodeId().nodeId, SUaNodeId::Numeric(0, 0x55));
    EXPECT_TRUE(plain.Ok());
}

// ---- the simple built-in types ----

TEST(UaBinaryCodec, NumbersStringsAndTimesAreLittleEndian)
{
    // All values go into one writer back to back with nothing between them, so the writes, the
    // fixture rows and the reads below must stay in the same order.
    CUaBinaryWriter w;
    w.WriteBoolean(true);
    w.WriteInt16(-2);
    w.WriteUInt32(0x01020304);
    w.WriteInt64(-1);
    w.WriteFloat(12.5f);
    w.WriteDouble(-0.5);
    w.WriteString("A\xC3\xA9");
    // A null string is written as length -1 and an empty one as length 0, so the two stay distinct
    // on the wire.
    w.WriteNullString();
    w.WriteString("");
    // Times count 100 ns steps from 1601, so the Unix epoch is not zero but 116444736000000000, or
    // 0x019DB1DED53E8000, the eight bytes marked 1970-01-01 below.
    w.WriteDateTime(UaDateTimeFromUnixMicroseconds(0));
    w.WriteStatusCode(kUaBadNodeIdUnknown);
    w.WriteGuid(SampleGuid());
    const Bytes fixture = Concat({
        {0x01},
        {0xFE, 0xFF},
        {0x04, 0x03, 0x02, 0x01},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x48, 0x41},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0xBF},
        {0x03, 0x00, 0x00, 0x00, 'A', 0xC3, 0xA9},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x00},
        {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01},   // 1970-01-01
        {0x00, 0x00, 0x34, 0x80},
        kSampleGuidBytes,
    });
    EXPECT_EQ(w.Bytes(), fixture);

    CUaBinaryReader r(fixture);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt32(), 0x01020304u);
    EXPECT_EQ(r.ReadInt64(), -1);
    EXPECT_EQ(r.ReadFloat(), 12.5f);
    EXPECT_EQ(r.ReadDouble(), -0.5);
    EXPECT_EQ(r.ReadString(), "A\xC3\xA9");
    // Both strings come back as "", so the flag is the only way to tell them apart. Reusing the
    // variable also checks that a string that is not null sets it back to false.
    bool isNull = false;
    EXPECT_EQ(r.ReadString(&isNull), "");
    EXPECT_TRUE(isNull);
    EXPECT_EQ(r.ReadString(&isNull), "");
    EXPECT_FALSE(isNull);
    EXPECT_EQ(UaDateTimeToUnixMicroseconds(r.ReadDateTime()), 0);
    EXPECT_EQ(r.ReadStatusCode(), kUaBadNodeIdUnknown);
    EXPECT_EQ(r.ReadGuid(), SampleGuid());
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(UaBinaryCodec, QualifiedNameAndLocalizedText)
{
    struct SCase {
        const char* name;
        SUaLocalizedText text;
        Bytes bytes;
    };
    // The leading mask has 0x01 for the locale and 0x02 for the text. An empty part is left out
    // altogether instead of being written with length 0, so a text with neither is the single byte
    // 0x00.
    const SCase cases[] = {
        {"locale and text", {"en", "Hello"}, Concat({{0x03}, Text("en"), Text("Hello")})},
        {"text only", {"", "Vantrel"}, Concat({{0x02}, Text("Vantrel")})},
        {"locale only", {"de", ""}, Concat({{0x01}, Text("de")})},
        {"empty", {"", ""}, {0x00}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryWriter w;
        w.WriteLocalizedText(c.text);
        EXPECT_EQ(w.Bytes(), c.bytes);
        CUaBinaryReader r(c.bytes);
        EXPECT_EQ(r.ReadLocalizedText(), c.text);
        EXPECT_TRUE(r.Ok() && r.AtEnd());
    }

    // A qualified name has no mask: the namespace index takes two bytes even when it is small, and
    // the name follows.
    const SUaQualifiedName q{1, "Logger1234"};
    const Bytes fixture = Concat({{0x01, 0x00}, Text("Logger1234")});
    CUaBinaryWriter w;
    w.WriteQualifiedName(q);
    EXPECT_EQ(w.Bytes(), fixture);
    CUaBinaryReader r(fixture);
    EXPECT_EQ(r.ReadQualifiedName(), q);
    EXPECT_TRUE(r.Ok() && r.AtEnd());
}

TEST(UaBinaryCodec, ExtensionObjectKeepsItsBody)
{
    struct SCase {
        const char* name;
        SUaExtensionObject object;
        Bytes bytes;
    };
    // Left at its defaults, this must encode as a null type id (00 00) followed by encoding 0,
    // with no length after it.
    SUaExtensionObject none;
    SUaExtensionObject binary;
    binary.typeId = SUaNodeId::Numeric(0, 321);   // AnonymousIdentityToken, binary
    binary.encoding = SUaExtensionObject::kBinaryBody;
    // The length is given because the body contains zeros: 4 length bytes plus 9 letters make 13.
    // The literal is split because the 'a' would otherwise be taken as another digit of the \x00
    // escape.
    binary.body = std::string("\x09\x00\x00\x00" "anonymous", 13);
    SUaExtensionObject xml;
    xml.typeId = SUaNodeId::Numeric(2, 7);
    xml.encoding = SUaExtensionObject::kXmlBody;
    xml.body = "<a/>";
    // The binary body has two lengths: 0D 00 00 00 is the object's own, for 13 bytes, and the 09
    // 00 00 00 after it belongs to the body, which the codec carries through unparsed. Type id 321
    // is 0x0141, hence 41 01.
    const SCase cases[] = {
        {"no body", none, {0x00, 0x00, 0x00}},
        {"binary body", binary,
         Concat({{0x01, 0x00, 0x41, 0x01, 0x01, 0x0D, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00},
                 Bytes{'a', 'n', 'o', 'n', 'y', 'm', 'o', 'u', 's'}})},
        {"xml body", xml, Concat({{0x01, 0x02, 0x07, 0x00, 0x02}, Text("<a/>")})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryWriter w;
        w.WriteExtensionObject(c.object);
        EXPECT_EQ(w.Bytes(), c.bytes);
        CUaBinaryReader r(c.bytes);
        EXPECT_EQ(r.ReadExtensionObject(), c.object);
        EXPECT_TRUE(r.Ok() && r.AtEnd());
    }
}

// ---- Variant and DataValue ----

TEST(UaBinaryCodec, VariantScalarsAndArraysMatchTheirFixtures)
{
    struct SCase {
        const char* name;
        SUaVariant variant;
        Bytes bytes;
    };
    // The elements are a flat list; the dimensions only describe its shape, and their product must
    // equal the element count, here 2 * 3 = 6.
    SUaVariant matrix = SUaVariant::Array(kUaInt32, {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{6}});
    matrix.dimensions = {2, 3};
    // The low bits of the first byte give the type, 0x80 marks an array and 0x40 says dimensions
    // follow the elements, so the Int32 matrix starts with 0x80 + 0x40 + 6 = 0xC6. Values are held
    // in wide C++ types, and the type id decides the width on the wire: an int64_t of -2 tagged
    // kUaInt32 is written in four bytes. Array elements carry no type byte of their own, except
    // nested variants, which are complete variants (03 07 in the last case).
    const SCase cases[] = {
        {"empty", SUaVariant{}, {0x00}},
        {"boolean", SUaVariant::Scalar(kUaBoolean, true), {0x01, 0x01}},
        {"int32", SUaVariant::Scalar(kUaInt32, int64_t{-2}), {0x06, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint16", SUaVariant::Scalar(kUaUInt16, uint64_t{0x1234}), {0x05, 0x34, 0x12}},
        {"float", SUaVariant::Scalar(kUaFloat, 12.5), {0x0A, 0x00, 0x00, 0x48, 0x41}},
        {"string", SUaVariant::Scalar(kUaString, std::string("1234")), Concat({{0x0C}, Text("1234")})},
        {"status code", SUaVariant::Scalar(kUaStatusCode, uint64_t{kUaBadNotConnected}),
         {0x13, 0x00, 0x00, 0x8A, 0x80}},
        {"node id", SUaVariant::Scalar(kUaNodeId, SUaNodeId::Numeric(0, 61)), {0x11, 0x00, 0x3D}},
        {"localized text", SUaVariant::Scalar(kUaLocalizedText, SUaLocalizedText{"", "Root"}),
         Concat({{0x15, 0x02}, Text("Root")})},
        {"float array", SUaVariant::Array(kUaFloat, {12.5, 13.0, 14.25}),
         {0x8A, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0x50, 0x41, 0x00, 0x00, 0x64, 0x41}},
        {"string array with an empty one", SUaVariant::Array(kUaString, {std::string("a"), std::string()}),
         Concat({{0x8C, 0x02, 0x00, 0x00, 0x00}, Text("a"), Text("")})},
        {"empty int16 array", SUaVariant::Array(kUaInt16, {}), {0x84, 0x00, 0x00, 0x00, 0x00}},
        {"matrix", matrix,
         {0xC6, 0x06, 0x00, 0x00, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,
          0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}},
        {"variant in variant",
         SUaVariant::Array(kUaVariant, {std::make_shared<SUaVariant>(SUaVariant::Scalar(kUaByte, uint64_t{7}))}),
         {0x98, 0x01, 0x00, 0x00, 0x00, 0x03, 0x07}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryWriter w;
        w.WriteVariant(c.variant);
        EXPECT_EQ(w.Bytes(), c.bytes);
        CUaBinaryReader r(c.bytes);
        // In the nested case the decoded element is a different shared object from the expected
        // one, so this holds only if equality looks at the contents and not at the pointers.
        EXPECT_EQ(r.ReadVariant(), c.variant);
        EXPECT_TRUE(r.Ok());
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(UaBinaryCodec, DataValueFieldsFollowTheirMask)
{
    struct SCase {
        const char* name;
        SUaDataValue value;
        Bytes bytes;
    };
    SUaDataValue good;
    good.hasValue = true;
    good.value = SUaVariant::Scalar(kUaInt32, int64_t{5});
    SUaDataValue statusOnly;
    statusOnly.hasStatus = true;
    statusOnly.status = kUaBadNotConnected;
    // Copied after the value has been filled in, so the full case starts with the same Int32 of 5.
    SUaDataValue full = good;
    full.hasStatus = true;
    // The has flag decides whether a field is written, not its content: a status of zero still
    // takes its four bytes.
    full.status = 0x00000000;
    full.hasSourceTimestamp = full.hasSourcePicoseconds = full.hasServerTimestamp = full.hasServerPicoseconds = true;
    // Four different numbers, so that two timestamps or picosecond fields swapped on the wire
    // would show up.
    full.sourceTimestamp = 1;
    full.sourcePicoseconds = 2;
    full.serverTimestamp = 3;
    full.serverPicoseconds = 4;
    // 0x3F sets all six field bits. The fields then follow as value, status, source time with its
    // picoseconds, and server time with its picoseconds; times take eight bytes and picoseconds
    // two.
    const SCase cases[] = {
        {"nothing", SUaDataValue{}, {0x00}},
        {"value", good, {0x01, 0x06, 0x05, 0x00, 0x00, 0x00}},
        {"status only", statusOnly, {0x02, 0x00, 0x00, 0x8A, 0x80}},
        {"every field", full,
         Concat({{0x3F, 0x06, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                 {1, 0, 0, 0, 0, 0, 0, 0, 2, 0},
                 {3, 0, 0, 0, 0, 0, 0, 0, 4, 0}})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryWriter w;
        w.WriteDataValue(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes);
        CUaBinaryReader r(c.bytes);
        EXPECT_EQ(r.ReadDataValue(), c.value);
        EXPECT_TRUE(r.Ok() && r.AtEnd());
    }
}

// The mask 0x51 is 0x01 for the symbolic id, 0x10 for the additional info and 0x40 for the inner
// diagnostic, whose own mask 0x20 announces a status code.
TEST(UaBinaryCodec, DiagnosticInfoIsReadPast)
{
    // Symbolic id, additional info and an inner diagnostic with a status, then a byte after it.
    const Bytes fixture = Concat({{0x51, 0x01, 0x00, 0x00, 0x00}, Text("info"), {0x20, 0x00, 0x00, 0x34, 0x80}, {0xAB}});
    CUaBinaryReader r(fixture);
    r.SkipDiagnosticInfo();
    // The marker byte is read correctly only if the skip consumed exactly the diagnostic, inner
    // one included.
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_TRUE(r.Ok() && r.AtEnd());
}

// ---- bad input ----

struct SBadCase {
    const char* name;
    Bytes bytes;
    // The decoded value is dropped; a case is judged by the status left in the reader.
    std::function<void(CUaBinaryReader&)> read;
    // The exact code expected, which separates malformed input from input that goes over one of
    // the reader's limits.
    uint32_t status;
};

TEST(UaBinaryCodec, BadInputGivesABadStatusAndNoValue)
{
    auto variant = [](CUaBinaryReader& r) { r.ReadVariant(); };
    auto text = [](CUaBinaryReader& r) { r.ReadString(); };
    auto nodeId = [](CUaBinaryReader& r) { r.ReadNodeId(); };
    // A hundred nested variants closed by an empty one are well formed apart from their depth, so
    // the expected status is the limit error and not a decoding error.
    Bytes deep;
    for (int i = 0; i < 100; ++i)
        deep.push_back(0x18);   // a variant holding a variant holding ...
    deep.push_back(0x00);
    // The same for diagnostics: 0x40 says only that an inner diagnostic follows, and the final
    // zero is an empty one.
    Bytes deepDiagnostic(100, 0x40);
    deepDiagnostic.push_back(0x00);
    // Lengths are signed 32-bit numbers: -1 means null, while -2 and 0x80000000 are negative and
    // malformed. 0x7F000000 is a valid positive length, and although no bytes follow it the limit
    // error is expected, so the limit has to be tested before the bytes left. In the dimension
    // cases, two elements cannot fill 1 * 3, and a dimension of -1 is refused even on an empty
    // array.
    const SBadCase cases[] = {
        {"empty input", {}, variant, kUaBadDecodingError},
        {"short int32", {0x06, 0x01, 0x02}, variant, kUaBadDecodingError},
        {"string longer than the input", {0x05, 0x00, 0x00, 0x00, 'a'}, text, kUaBadDecodingError},
        {"string length -2", {0xFE, 0xFF, 0xFF, 0xFF}, text, kUaBadDecodingError},
        {"string length 2^31", {0x00, 0x00, 0x00, 0x80}, text, kUaBadDecodingError},
        {"string above the limit", {0x00, 0x00, 0x00, 0x7F}, text, kUaBadEncodingLimitsExceeded},
        {"array length 2^31", {0x86, 0x00, 0x00, 0x00, 0x80}, variant, kUaBadDecodingError},
        {"array length 2^31 - 1", {0x86, 0xFF, 0xFF, 0xFF, 0x7F}, variant, kUaBadEncodingLimitsExceeded},
        {"array longer than the input", {0x86, 0x03, 0x00, 0x00, 0x00, 1, 0, 0, 0}, variant, kUaBadDecodingError},
        {"variant type 26", {0x1A, 0x00}, variant, kUaBadDecodingError},
        {"dimensions on a scalar", {0x46, 0x01, 0x00, 0x00, 0x00}, variant, kUaBadDecodingError},
        {"dimensions not matching the length",
         {0xC3, 0x02, 0x00, 0x00, 0x00, 1, 2, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}, variant,
         kUaBadDecodingError},
        {"negative dimension",
         {0xC3, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, variant,
         kUaBadDecodingError},
        {"nesting too deep", deep, variant, kUaBadEncodingLimitsExceeded},
        {"diagnostics nested too deep", deepDiagnostic, [](CUaBinaryReader& r) { r.SkipDiagnosticInfo(); },
         kUaBadEncodingLimitsExceeded},
        {"unknown node id form", {0x06, 0x00}, nodeId, kUaBadDecodingError},
        {"expanded flags on a node id", {0x80, 0x00}, nodeId, kUaBadDecodingError},
        {"extension object encoding 3", {0x00, 0x00, 0x03}, [](CUaBinaryReader& r) { r.ReadExtensionObject(); },
         kUaBadDecodingError},
        {"data value reserved bits", {0x40}, [](CUaBinaryReader& r) { r.ReadDataValue(); }, kUaBadDecodingError},
        {"data value missing its value", {0x01}, [](CUaBinaryReader& r) { r.ReadDataValue(); },
         kUaBadDecodingError},
    };
    for (const SBadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUaBinaryReader r(c.bytes);
        c.read(r);
        EXPECT_EQ(r.Status(), c.status);
        // The failure stays: later reads give nothing and change nothing.
        EXPECT_EQ(r.ReadInt32(), 0);
        EXPECT_EQ(r.ReadString(), "");
        // The first failure is the one kept; the two reads above must not replace it with an error
        // of their own.
        EXPECT_EQ(r.Status(), c.status);
    }
}

TEST(UaBinaryCodec, FailedReadsGiveEmptyValues)
{
    // A string id in namespace 1 that claims nine characters and has one. The form and namespace
    // decode before the failure, yet the result must be a default id, not a half-filled one.
    const Bytes shortString{0x03, 0x01, 0x00, 0x09, 0x00, 0x00, 0x00, 'a'};
    CUaBinaryReader r(shortString);
    EXPECT_EQ(r.ReadNodeId(), SUaNodeId{});
    EXPECT_FALSE(r.Ok());
    // The reader has already failed, so this must return an empty variant whatever bytes remain.
    EXPECT_EQ(r.ReadVariant(), SUaVariant{});
}

TEST(UaBinaryCodec, ArrayLengthChecksTheBytesLeft)
{
    const Bytes nullBytes{0xFF, 0xFF, 0xFF, 0xFF};
    CUaBinaryReader nullArray(nullBytes);
    // A null array reads as zero elements and is not an error.
    EXPECT_EQ(nullArray.ReadArrayLength(), 0u);
    EXPECT_TRUE(nullArray.Ok());

    const Bytes twoInts{0x02, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    CUaBinaryReader fits(twoInts);
    // The argument is the smallest size of one element in bytes: two elements of four need 8
    // bytes, and exactly 8 are left.
    EXPECT_EQ(fits.ReadArrayLength(4), 2u);
    EXPECT_TRUE(fits.Ok());

    const Bytes threeClaimed{0x03, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    CUaBinaryReader tooMany(threeClaimed);
    // Three elements would need 12 bytes with only 8 left. The count comes back as 0, so a caller
    // does not reserve room for a claimed length; since a null array also gives 0, only the status
    // tells the two apart.
    EXPECT_EQ(tooMany.ReadArrayLength(4), 0u);
    EXPECT_EQ(tooMany.Status(), kUaBadDecodingError);
}

} // namespace ua_binary_codec_test
