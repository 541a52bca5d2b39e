// The MessagePack codec: the bytes of every form the encoder picks, the
// compatibility switch, sticky failures and the handlers, the decoder's
// reading of every lead byte and its failures, skipping nested containers,
// and agreement with msgpack-cxx in both directions.
#include "kalvix/comms/protocol/message_pack.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#if __has_include(<msgpack.hpp>)
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>
#define KALVIX_HAVE_MSGPACK_CXX 1
#else
#define KALVIX_HAVE_MSGPACK_CXX 0
#endif

namespace message_pack_test {

using Bytes = std::vector<std::uint8_t>;

Bytes PackWith(const std::function<void(SPackContext*)>& pack, bool compatibility = false, int* status = nullptr)
{
    std::uint8_t buffer[70000];
    SPackContext context;
    PackContextInit(&context, buffer, sizeof buffer, nullptr);
    PackSetCompatibility(&context, compatibility);
    pack(&context);
    if (status)
        *status = context.status;
    return Bytes(buffer, context.current);
}

Bytes Header(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

Bytes WithPayload(Bytes header, std::size_t length, char fill = 'x')
{
    header.insert(header.end(), length, static_cast<std::uint8_t>(fill));
    return header;
}

TEST(MessagePackEncoder, ShortestFormOfEveryItem)
{
    const std::string s31(31, 'x'), s32(32, 'x'), s300(300, 'x');
    struct Case {
        const char* name;
        std::function<void(SPackContext*)> pack;
        bool compatibility;
        Bytes expected;
    };
    const Case cases[] = {
        {"signed 127", [](SPackContext* c) { PackSigned(c, 127); }, false, Header({0x7f})},
        {"signed 128", [](SPackContext* c) { PackSigned(c, 128); }, false, Header({0xcc, 0x80})},
        {"signed -32", [](SPackContext* c) { PackSigned(c, -32); }, false, Header({0xe0})},
        {"signed -33", [](SPackContext* c) { PackSigned(c, -33); }, false, Header({0xd0, 0xdf})},
        {"signed -129", [](SPackContext* c) { PackSigned(c, -129); }, false, Header({0xd1, 0xff, 0x7f})},
        {"signed -32769", [](SPackContext* c) { PackSigned(c, -32769); }, false,
         Header({0xd2, 0xff, 0xff, 0x7f, 0xff})},
        {"signed 2^32", [](SPackContext* c) { PackSigned(c, 0x100000000ll); }, false,
         Header({0xcf, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"signed -2^31-1", [](SPackContext* c) { PackSigned(c, -2147483649ll); }, false,
         Header({0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff})},
        {"unsigned 0x3fff", [](SPackContext* c) { PackUnsigned(c, 0x3fff); }, false, Header({0xcd, 0x3f, 0xff})},
        {"unsigned 0x10000", [](SPackContext* c) { PackUnsigned(c, 0x10000); }, false,
         Header({0xce, 0, 1, 0, 0})},
        {"nil true false", [](SPackContext* c) { PackNil(c); PackTrue(c); PackFalse(c); PackBoolean(c, 0x100); },
         false, Header({0xc0, 0xc3, 0xc2, 0xc2})},
        {"real 0.5", [](SPackContext* c) { PackReal(c, 0.5); }, false, Header({0xca, 0x3f, 0, 0, 0})},
        {"real 0.1", [](SPackContext* c) { PackReal(c, 0.1); }, false,
         Header({0xcb, 0x3f, 0xb9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9a})},
        {"real 1e300", [](SPackContext* c) { PackReal(c, 1e300); }, false,
         Header({0xcb, 0x7e, 0x37, 0xe4, 0x3c, 0x88, 0x00, 0x75, 0x9c})},
        {"str 31", [&](SPackContext* c) { PackStr(c, s31.data(), 31); }, false, WithPayload(Header({0xbf}), 31)},
        {"str 32", [&](SPackContext* c) { PackStr(c, s32.data(), 32); }, false,
         WithPayload(Header({0xd9, 0x20}), 32)},
        {"str 32 compatible", [&](SPackContext* c) { PackStr(c, s32.data(), 32); }, true,
         WithPayload(Header({0xda, 0x00, 0x20}), 32)},
        {"bin compatible", [&](SPackContext* c) { PackBin(c, s32.data(), 3); }, true,
         WithPayload(Header({0xa3}), 3)},
        {"bin", [&](SPackContext* c) { PackBin(c, s32.data(), 3); }, false, WithPayload(Header({0xc4, 3}), 3)},
        {"bin 300", [&](SPackContext* c) { PackBin(c, s300.data(), 300); }, false,
         WithPayload(Header({0xc5, 0x01, 0x2c}), 300)},
        {"fixext 4", [&](SPackContext* c) { PackExt(c, -2, s32.data(), 4); }, false,
         WithPayload(Header({0xd6, 0xfe}), 4)},
        {"ext 3", [&](SPackContext* c) { PackExt(c, 5, s32.data(), 3); }, false,
         WithPayload(Header({0xc7, 3, 5}), 3)},
        {"arrays and maps", [](SPackContext* c) { PackArraySize(c, 15); PackArraySize(c, 16); PackMapSize(c, 2); PackMapSize(c, 0x10000); },
         false, Header({0x9f, 0xdc, 0, 16, 0x82, 0xdf, 0, 1, 0, 0})},
    };
    for (const Case& c : cases) {
        int status = 99;
        EXPECT_EQ(PackWith(c.pack, c.compatibility, &status), c.expected) << c.name;
        EXPECT_EQ(status, kMsgOk) << c.name;
    }
}

TEST(MessagePackEncoder, FailuresAreStickyAndWriteNothing)
{
    // ext in compatibility mode
    int status = 0;
    const std::uint8_t payload[4] = {1, 2, 3, 4};
    EXPECT_TRUE(PackWith([&](SPackContext* c) { PackExt(c, 1, payload, 4); PackNil(c); }, true, &status).empty());
    EXPECT_EQ(status, kMsgIllegalCall);

    // no room, no handler: the item is not begun and later items are dropped
    std::uint8_t buffer[4] = {0xee, 0xee, 0xee, 0xee};
    SPackContext c;
    PackContextInit(&c, buffer, 4, nullptr);
    PackNil(&c);
    PackDouble(&c, 1.0);
    EXPECT_EQ(c.status, kMsgBufferOverflow);
    PackNil(&c);
    EXPECT_EQ(c.current, buffer + 1);
    EXPECT_EQ(buffer[1], 0xee);
    // a raw insert does not look at the status
    PackInsert(&c, payload, 2);
    EXPECT_EQ(c.current, buffer + 3);
    EXPECT_EQ(buffer[2], 2);
}

// Grows a vector-backed buffer on demand; the context is moved with it.
std::vector<std::uint8_t> g_growing;

int GrowBuffer(SPackContext* c, std::size_t needed)
{
    const std::size_t used = static_cast<std::size_t>(c->current - c->start);
    g_growing.resize(used + needed);
    c->start = g_growing.data();
    c->current = c->start + used;
    c->end = c->start + g_growing.size();
    return 0;
}

int RefuseRoom(SPackContext* c, std::size_t)
{
    c->handlerError = 77;
    return 12;
}

TEST(MessagePackEncoder, OverflowHandlerMakesRoomOrGivesItsError)
{
    g_growing.assign(1, 0);
    SPackContext c;
    PackContextInit(&c, g_growing.data(), g_growing.size(), GrowBuffer);
    const std::string text(40, 'k');
    PackArraySize(&c, 2);
    PackStr(&c, text.data(), 40);
    PackUnsigned(&c, 70000);
    EXPECT_EQ(c.status, kMsgOk);
    EXPECT_EQ(static_cast<std::size_t>(c.current - c.start), 1u + 2 + 40 + 5);
    EXPECT_EQ(g_growing[1], 0xd9);

    std::uint8_t small[1];
    PackContextInit(&c, small, 1, RefuseRoom);
    PackUnsigned(&c, 300);
    EXPECT_EQ(c.status, 12);
    EXPECT_EQ(c.handlerError, 77);
    EXPECT_EQ(c.current, small);
}

SUnpackContext UnpackBytes(const Bytes& bytes)
{
    SUnpackContext c;
    UnpackContextInit(&c, bytes.data(), bytes.size(), nullptr);
    UnpackNext(&c);
    return c;
}

TEST(MessagePackDecoder, ItemsAndFailures)
{
    struct Case {
        const char* name;
        Bytes input;
        int status;
        int type;
        long long value;  // integer value, count or length
    };
    const Case cases[] = {
        {"empty", {}, kMsgEndOfInput, kMsgItemNone, 0},
        {"str8 cut short", Header({0xd9, 0x05, 'a', 'b'}), kMsgBufferUnderflow, kMsgItemNone, 0},
        {"length field cut short", Header({0xda, 0x05}), kMsgBufferUnderflow, kMsgItemNone, 0},
        {"int8 5", Header({0xd0, 0x05}), kMsgOk, kMsgItemPositiveInteger, 5},
        {"int8 -5", Header({0xd0, 0xfb}), kMsgOk, kMsgItemNegativeInteger, -5},
        {"int32 -2", Header({0xd2, 0xff, 0xff, 0xff, 0xfe}), kMsgOk, kMsgItemNegativeInteger, -2},
        {"negative fixint", Header({0xff}), kMsgOk, kMsgItemNegativeInteger, -1},
        {"uint16", Header({0xcd, 0x3f, 0xff}), kMsgOk, kMsgItemPositiveInteger, 0x3fff},
        {"malformed", Header({0xc1}), kMsgMalformed, kMsgItemNone, 0},
        {"fixmap", Header({0x83}), kMsgOk, kMsgItemMap, 3},
        {"array16", Header({0xdc, 0x01, 0x00}), kMsgOk, kMsgItemArray, 256},
        {"bin8", Header({0xc4, 2, 9, 9}), kMsgOk, kMsgItemBin, 2},
        {"fixext 2", Header({0xd5, 0x80, 1, 2}), kMsgOk, -128, 2},
        {"ext8", Header({0xc7, 1, 0x7f, 1}), kMsgOk, 127, 1},
    };
    for (const Case& c : cases) {
        const SUnpackContext context = UnpackBytes(c.input);
        EXPECT_EQ(context.status, c.status) << c.name;
        EXPECT_EQ(context.item.type, c.type) << c.name;
        if (c.status != kMsgOk)
            continue;
        switch (context.item.type) {
        case kMsgItemPositiveInteger: EXPECT_EQ(static_cast<long long>(context.item.value.u), c.value) << c.name; break;
        case kMsgItemNegativeInteger: EXPECT_EQ(context.item.value.i, c.value) << c.name; break;
        case kMsgItemMap:
        case kMsgItemArray: EXPECT_EQ(context.item.value.count, c.value) << c.name; break;
        default:
            EXPECT_EQ(context.item.value.bytes.length, c.value) << c.name;
            EXPECT_EQ(context.item.value.bytes.data, c.input.data() + c.input.size() - c.value) << c.name;
            break;
        }
        EXPECT_EQ(context.current, c.input.data() + c.input.size()) << c.name;
    }
}

// Hands the input out in pieces of at most 3 bytes, then reports the end.
struct SChunkedInput {
    Bytes all;
    std::size_t given = 0;
};
SChunkedInput g_chunked;

int FeedThreeBytes(SUnpackContext* c, std::size_t needed)
{
    const std::size_t left = static_cast<std::size_t>(c->end - c->current);
    std::size_t available = left;
    while (available < needed && g_chunked.given < g_chunked.all.size()) {
        g_chunked.given = std::min(g_chunked.all.size(), g_chunked.given + 3);
        available = static_cast<std::size_t>(g_chunked.all.data() + g_chunked.given - c->current);
    }
    c->end = g_chunked.all.data() + g_chunked.given;
    return available >= needed ? 0 : -1;
}

TEST(MessagePackDecoder, UnderflowHandlerRefillsAndEndsCleanly)
{
    g_chunked.all = WithPayload(Header({0x92, 0xa5}), 5, 'q');
    g_chunked.all.push_back(0x2a);
    g_chunked.all.push_back(0xd9);  // a str8 whose length never arrives
    g_chunked.given = 0;
    SUnpackContext c;
    UnpackContextInit(&c, g_chunked.all.data(), 0, FeedThreeBytes);
    UnpackNext(&c);
    EXPECT_EQ(c.item.type, kMsgItemArray);
    UnpackNext(&c);
    ASSERT_EQ(c.item.type, kMsgItemStr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.item.value.bytes.data), c.item.value.bytes.length),
              "qqqqq");
    UnpackNext(&c);
    EXPECT_EQ(c.item.value.u, 42u);
    UnpackNext(&c);  // the handler's end inside an item is an underflow
    EXPECT_EQ(c.status, kMsgBufferUnderflow);
    EXPECT_EQ(c.item.type, kMsgItemNone);

    g_chunked.all = Header({0x01});
    g_chunked.given = 0;
    UnpackContextInit(&c, g_chunked.all.data(), 0, FeedThreeBytes);
    UnpackNext(&c);
    UnpackNext(&c);  // at an item boundary it is the end of the input
    EXPECT_EQ(c.status, kMsgEndOfInput);
}

TEST(MessagePackDecoder, SkipItemsStepsOverWholeContainers)
{
    // [ {1: "ab"}, {2: [3, 4.0f]} ] then 99
    const Bytes input = Header({0x92, 0x81, 0x01, 0xa2, 'a', 'b', 0x81, 0x02, 0x92, 0x03, 0xca, 0x40, 0x80, 0, 0, 0x63});
    SUnpackContext c;
    UnpackContextInit(&c, input.data(), input.size(), nullptr);
    SkipItems(&c, 1);
    EXPECT_EQ(c.status, kMsgOk);
    UnpackNext(&c);
    EXPECT_EQ(c.item.type, kMsgItemPositiveInteger);
    EXPECT_EQ(c.item.value.u, 99u);

    // An array of two maps of one pair each is seven items.
    const Bytes seven = Header({0x92, 0x81, 0x01, 0x02, 0x81, 0x03, 0x04});
    UnpackContextInit(&c, seven.data(), seven.size(), nullptr);
    SkipItems(&c, 1);
    EXPECT_EQ(c.status, kMsgOk);
    EXPECT_EQ(c.current, seven.data() + seven.size());

    const Bytes cut = Header({0x92, 0xc7, 0x04, 0x01, 0, 0});
    UnpackContextInit(&c, cut.data(), cut.size(), nullptr);
    SkipItems(&c, 1);
    EXPECT_EQ(c.status, kMsgBufferUnderflow);
    UnpackContextInit(&c, seven.data(), 0, nullptr);
    SkipItems(&c, 0);
    EXPECT_EQ(c.status, kMsgOk);
    SkipItems(&c, 1);
    EXPECT_EQ(c.status, kMsgEndOfInput);
}

#if KALVIX_HAVE_MSGPACK_CXX

TEST(MessagePackAgreement, MsgpackCxxReadsEveryFormTheEncoderWrites)
{
    const std::string s40(40, 's'), s300(300, 't'), s70k(70000, 'u');
    const std::uint8_t blob[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<std::uint8_t> buffer(200000);
    SPackContext c;
    PackContextInit(&c, buffer.data(), buffer.size(), nullptr);
    const std::int64_t signedValues[] = {0, 127, 128, 255, 256, 65535, 65536, 0xFFFFFFFFll, 0x100000000ll,
                                         -1, -32, -33, -128, -129, -32768, -32769, INT32_MIN, INT32_MIN - 1ll,
                                         INT64_MIN};
    PackArraySize(&c, 17);
    PackArraySize(&c, sizeof signedValues / sizeof signedValues[0]);
    for (std::int64_t v : signedValues)
        PackSigned(&c, v);
    PackUnsigned(&c, UINT64_MAX);
    PackNil(&c);
    PackTrue(&c);
    PackFalse(&c);
    PackFloat(&c, 1.5f);
    PackDouble(&c, -0.1);
    PackStr(&c, s40.data(), 40);
    PackStr(&c, s300.data(), 300);
    PackStr(&c, s70k.data(), 70000);
    PackBin(&c, blob, 16);
    PackBin(&c, s300.data(), 300);
    PackMapSize(&c, 1);
    PackStr(&c, "k", 1);
    PackSigned(&c, -7);
    PackExt(&c, 3, blob, 1);
    PackExt(&c, 4, blob, 16);
    PackExt(&c, 5, blob, 3);
    PackExt(&c, -6, s300.data(), 300);
    ASSERT_EQ(c.status, kMsgOk);

    const msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(c.current - c.start));
    const msgpack::object& top = handle.get();
    ASSERT_EQ(top.type, msgpack::type::ARRAY);
    ASSERT_EQ(top.via.array.size, 17u);
    const msgpack::object* item = top.via.array.ptr;
    const msgpack::object& ints = item[0];
    ASSERT_EQ(ints.via.array.size, sizeof signedValues / sizeof signedValues[0]);
    for (std::size_t i = 0; i < ints.via.array.size; ++i)
        EXPECT_EQ(ints.via.array.ptr[i].as<std::int64_t>(), signedValues[i]) << i;
    EXPECT_EQ(item[1].as<std::uint64_t>(), UINT64_MAX);
    EXPECT_EQ(item[2].type, msgpack::type::NIL);
    EXPECT_TRUE(item[3].as<bool>());
    EXPECT_FALSE(item[4].as<bool>());
    EXPECT_EQ(item[5].type, msgpack::type::FLOAT32);
    EXPECT_FLOAT_EQ(item[5].as<float>(), 1.5f);
    EXPECT_EQ(item[6].type, msgpack::type::FLOAT64);
    EXPECT_DOUBLE_EQ(item[6].as<double>(), -0.1);
    EXPECT_EQ(item[7].as<std::string>(), s40);
    EXPECT_EQ(item[8].as<std::string>(), s300);
    EXPECT_EQ(item[9].as<std::string>(), s70k);
    ASSERT_EQ(item[10].type, msgpack::type::BIN);
    EXPECT_EQ(item[10].via.bin.size, 16u);
    EXPECT_EQ(std::memcmp(item[10].via.bin.ptr, blob, 16), 0);
    EXPECT_EQ(item[11].via.bin.size, 300u);
    ASSERT_EQ(item[12].type, msgpack::type::MAP);
    EXPECT_EQ(item[12].via.map.ptr[0].key.as<std::string>(), "k");
    EXPECT_EQ(item[12].via.map.ptr[0].val.as<int>(), -7);
    const int extTypes[] = {3, 4, 5, -6};
    const std::uint32_t extSizes[] = {1, 16, 3, 300};
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(item[13 + k].type, msgpack::type::EXT) << k;
        EXPECT_EQ(item[13 + k].via.ext.type(), extTypes[k]) << k;
        EXPECT_EQ(item[13 + k].via.ext.size, extSizes[k]) << k;
    }
}

TEST(MessagePackAgreement, DecoderReadsMsgpackCxxOutput)
{
    msgpack::sbuffer out;
    msgpack::packer<msgpack::sbuffer> packer(out);
    const std::string s200(200, 'a');
    const std::int64_t ints[] = {5, -5, 200, -200, 70000, -70000, 0x123456789ll, -0x123456789ll};
    packer.pack_array(4 + sizeof ints / sizeof ints[0]);
    for (std::int64_t v : ints)
        packer.pack(v);
    packer.pack(s200);
    packer.pack_bin(3);
    packer.pack_bin_body("xyz", 3);
    packer.pack(2.25);
    packer.pack_ext(5, 9);
    packer.pack_ext_body("12345", 5);

    SUnpackContext c;
    UnpackContextInit(&c, reinterpret_cast<const std::uint8_t*>(out.data()), out.size(), nullptr);
    UnpackNext(&c);
    ASSERT_EQ(c.item.type, kMsgItemArray);
    EXPECT_EQ(c.item.value.count, 12u);
    for (std::int64_t v : ints) {
        UnpackNext(&c);
        if (v < 0) {
            EXPECT_EQ(c.item.type, kMsgItemNegativeInteger);
            EXPECT_EQ(c.item.value.i, v);
        } else {
            EXPECT_EQ(c.item.type, kMsgItemPositiveInteger);
            EXPECT_EQ(static_cast<std::int64_t>(c.item.value.u), v);
        }
    }
    UnpackNext(&c);
    ASSERT_EQ(c.item.type, kMsgItemStr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.item.value.bytes.data), c.item.value.bytes.length), s200);
    UnpackNext(&c);
    ASSERT_EQ(c.item.type, kMsgItemBin);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.item.value.bytes.data), c.item.value.bytes.length), "xyz");
    UnpackNext(&c);
    EXPECT_TRUE(c.item.type == kMsgItemDouble || c.item.type == kMsgItemFloat);
    EXPECT_DOUBLE_EQ(c.item.type == kMsgItemDouble ? c.item.value.d : c.item.value.f, 2.25);
    UnpackNext(&c);
    EXPECT_EQ(c.item.type, 9);
    EXPECT_EQ(c.item.value.bytes.length, 5u);
    EXPECT_EQ(c.status, kMsgOk);
    EXPECT_EQ(c.current, c.end);

    // The same message skipped whole.
    UnpackContextInit(&c, reinterpret_cast<const std::uint8_t*>(out.data()), out.size(), nullptr);
    SkipItems(&c, 1);
    EXPECT_EQ(c.status, kMsgOk);
    EXPECT_EQ(c.current, c.end);
}

#else

TEST(MessagePackAgreement, MsgpackCxxAbsent)
{
    FAIL() << "the msgpack-cxx headers are missing (scripts/deps.sh installs libmsgpack-cxx-dev)";
}

#endif

}  // namespace message_pack_test
