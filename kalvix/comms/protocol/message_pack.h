// A small MessagePack encoder and decoder working in place on byte buffers
// the caller owns, without allocating. The Bluetooth server and its clients
// frame and encode their requests and replies with it, so every side speaks
// byte-identical MessagePack.
//
// The encoder picks the shortest form of every integer and length; the
// compatibility switch limits it to the forms of the older specification
// (no str8, no bin, no ext). The decoder accepts every form. Strings,
// binaries and ext payloads are never copied: a decoded item points into the
// buffer.
//
// Failures are reported only through the context's status and are sticky:
// after one, every further operation on the context does nothing (except
// PackInsert), so a caller may encode a whole message and test the status
// once at the end.
#pragma once

#include <cstddef>
#include <cstdint>

// Item types of a decoded item; the command table of the Bluetooth client
// describes arguments and results with the same numbers.
enum EMsgItemType {
    kMsgItemNil = 300,
    kMsgItemBoolean = 301,
    kMsgItemPositiveInteger = 302,
    kMsgItemNegativeInteger = 303,
    kMsgItemFloat = 304,
    kMsgItemDouble = 305,
    kMsgItemStr = 306,
    kMsgItemBin = 307,
    kMsgItemArray = 308,
    kMsgItemMap = 309,
    // The generic ext code; a decoded ext item carries its own extension type
    // (-128 to 127) instead.
    kMsgItemExt = 310,
    kMsgItemNone = 999,
};

enum EMsgStatus {
    kMsgOk = 0,
    // No byte left where an item should begin.
    kMsgEndOfInput = -1,
    // No room for an item and no overflow handler.
    kMsgBufferOverflow = -2,
    // An item is cut short.
    kMsgBufferUnderflow = -3,
    // The never-used lead byte 0xc1.
    kMsgMalformed = -4,
    // An ext item asked for in compatibility mode.
    kMsgIllegalCall = -7,
};

struct SPackContext;
struct SUnpackContext;

// Called with the full size of the next item when it does not fit. Returns 0
// when it has made room (it may move the buffer, leaving current and end such
// that the item fits), or a nonzero value that becomes the status.
using PackOverflowHandler = int (*)(SPackContext* context, std::size_t needed);
// Called with the number of bytes needed from the current read position on.
// Returns 0 when at least that many are available from there (it may refill
// and move the window), or a nonzero value; -1 means the input has ended.
using UnpackUnderflowHandler = int (*)(SUnpackContext* context, std::size_t needed);

struct SPackContext {
    std::uint8_t* start = nullptr;
    std::uint8_t* current = nullptr;
    std::uint8_t* end = nullptr;
    bool compatibility = false;
    int status = kMsgOk;
    // Free for the overflow handler to record an error number of its own.
    int handlerError = 0;
    PackOverflowHandler overflow = nullptr;
};

struct SUnpackItem {
    // An EMsgItemType, or the extension type of an ext item.
    int type = kMsgItemNone;
    // Which member holds the value depends on the type.
    union Value {
        std::uint64_t u;       // positive integer
        std::int64_t i;        // negative integer
        float f;               // float
        double d;              // double
        bool b;                // boolean
        std::uint32_t count;   // array elements, map pairs
        struct {
            const std::uint8_t* data;
            std::uint32_t length;
        } bytes;               // str, bin, ext payload
    } value = {0};
};

// An ext item's type is its extension type, the only types from -128 to 127.
inline bool IsMsgExtItemType(int type)
{
    return type >= -128 && type <= 127;
}

struct SUnpackContext {
    SUnpackItem item;
    const std::uint8_t* start = nullptr;
    const std::uint8_t* current = nullptr;
    const std::uint8_t* end = nullptr;
    int status = kMsgOk;
    int handlerError = 0;
    UnpackUnderflowHandler underflow = nullptr;
};

// Encoder.
void PackContextInit(SPackContext* context, std::uint8_t* buffer, std::size_t length, PackOverflowHandler overflow);
void PackSetCompatibility(SPackContext* context, bool compatibility);
void PackNil(SPackContext* context);
void PackTrue(SPackContext* context);
void PackFalse(SPackContext* context);
// Only the low byte of the flag is tested.
void PackBoolean(SPackContext* context, int flag);
void PackUnsigned(SPackContext* context, std::uint64_t value);
void PackSigned(SPackContext* context, std::int64_t value);
void PackFloat(SPackContext* context, float value);
void PackDouble(SPackContext* context, double value);
// As a float when the value survives the trip to float and back, else as a
// double.
void PackReal(SPackContext* context, double value);
void PackArraySize(SPackContext* context, std::uint32_t count);
void PackMapSize(SPackContext* context, std::uint32_t count);
void PackStr(SPackContext* context, const void* data, std::uint32_t length);
void PackBin(SPackContext* context, const void* data, std::uint32_t length);
void PackExt(SPackContext* context, std::int8_t type, const void* data, std::uint32_t length);
// Raw bytes, unchanged (framing markers, an encoded body). Does not look at
// the status first.
void PackInsert(SPackContext* context, const void* data, std::size_t length);

// Decoder.
void UnpackContextInit(SUnpackContext* context, const std::uint8_t* buffer, std::size_t length,
                       UnpackUnderflowHandler underflow);
// Decodes the item at the current position into context->item and steps past
// it (and past its payload); a container's elements follow in later calls.
void UnpackNext(SUnpackContext* context);
// Skips count whole items; containers are skipped with everything in them.
void SkipItems(SUnpackContext* context, int count);
