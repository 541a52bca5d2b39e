#include "kalvix/comms/protocol/message_pack.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// ---- encoder ----

// Makes room for a whole item of n bytes; false (with the status set) when
// there is none.
bool PackReserve(SPackContext* c, std::size_t n)
{
    if (static_cast<std::size_t>(c->end - c->current) >= n)
        return true;
    if (!c->overflow) {
        c->status = kMsgBufferOverflow;
        return false;
    }
    const int answer = c->overflow(c, n);
    if (answer != 0) {
        c->status = answer;
        return false;
    }
    if (static_cast<std::size_t>(c->end - c->current) < n) {
        c->status = kMsgBufferOverflow;
        return false;
    }
    return true;
}

void PackPutBigEndian(SPackContext* c, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        *c->current++ = static_cast<std::uint8_t>(value >> (8 * i));
}

// One item: a lead byte, a big-endian field of fieldBytes, an optional byte
// after it (the ext type) and a payload, reserved and written in one step.
void PackItem(SPackContext* c, std::uint8_t lead, std::uint64_t field, int fieldBytes, const std::uint8_t* extType,
              const void* payload, std::size_t payloadLength)
{
    if (c->status != kMsgOk)
        return;
    const std::size_t size = 1 + static_cast<std::size_t>(fieldBytes) + (extType ? 1 : 0) + payloadLength;
    if (!PackReserve(c, size))
        return;
    *c->current++ = lead;
    PackPutBigEndian(c, field, fieldBytes);
    if (extType)
        *c->current++ = *extType;
    if (payloadLength) {
        std::memcpy(c->current, payload, payloadLength);
        c->current += payloadLength;
    }
}

void PackLead(SPackContext* c, std::uint8_t lead)
{
    PackItem(c, lead, 0, 0, nullptr, nullptr, 0);
}

// A length-carrying header with its payload: one of the 8-, 16- and 32-bit
// lead bytes by size (lead8 0 = no 8-bit form).
void PackSized(SPackContext* c, std::uint8_t lead8, std::uint8_t lead16, std::uint8_t lead32, std::uint32_t length,
               const std::uint8_t* extType, const void* data)
{
    if (lead8 != 0 && length < 0x100)
        PackItem(c, lead8, length, 1, extType, data, length);
    else if (length < 0x10000)
        PackItem(c, lead16, length, 2, extType, data, length);
    else
        PackItem(c, lead32, length, 4, extType, data, length);
}

void PackContainer(SPackContext* c, std::uint8_t fixBase, std::uint8_t lead16, std::uint8_t lead32,
                   std::uint32_t count)
{
    // The elements follow as items of their own: the header carries no
    // payload.
    if (count < 16)
        PackLead(c, static_cast<std::uint8_t>(fixBase | count));
    else if (count < 0x10000)
        PackItem(c, lead16, count, 2, nullptr, nullptr, 0);
    else
        PackItem(c, lead32, count, 4, nullptr, nullptr, 0);
}

// ---- decoder ----

std::uint64_t UnpackBigEndian(const std::uint8_t* p, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

void UnpackFail(SUnpackContext* c, int status)
{
    c->status = status;
    c->item.type = kMsgItemNone;
}

// Makes n bytes available from the current position. atBoundary: the bytes
// begin an item (a missing byte is the end of the input); otherwise the input
// ended inside an item.
bool UnpackNeed(SUnpackContext* c, std::size_t n, bool atBoundary)
{
    if (static_cast<std::size_t>(c->end - c->current) >= n)
        return true;
    if (!c->underflow) {
        UnpackFail(c, atBoundary ? kMsgEndOfInput : kMsgBufferUnderflow);
        return false;
    }
    const int answer = c->underflow(c, n);
    if (answer != 0) {
        UnpackFail(c, !atBoundary && answer == kMsgEndOfInput ? kMsgBufferUnderflow : answer);
        return false;
    }
    if (static_cast<std::size_t>(c->end - c->current) < n) {
        UnpackFail(c, atBoundary ? kMsgEndOfInput : kMsgBufferUnderflow);
        return false;
    }
    return true;
}

// Reads a big-endian field of n bytes inside an item.
bool UnpackField(SUnpackContext* c, int n, std::uint64_t& value)
{
    if (!UnpackNeed(c, static_cast<std::size_t>(n), false))
        return false;
    value = UnpackBigEndian(c->current, n);
    c->current += n;
    return true;
}

// Steps over (and points at) a payload of n bytes.
bool UnpackPayload(SUnpackContext* c, std::uint64_t n, const std::uint8_t** data)
{
    if (!UnpackNeed(c, static_cast<std::size_t>(n), false))
        return false;
    if (data)
        *data = c->current;
    c->current += n;
    return true;
}

std::int64_t SignExtend(std::uint64_t value, int bytes)
{
    if (bytes >= 8)
        return static_cast<std::int64_t>(value);
    const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

// Width of the length field of a str, bin or ext lead byte; 0 for others.
int LengthFieldBytes(std::uint8_t lead)
{
    switch (lead) {
    case 0xc4: case 0xc7: case 0xd9: return 1;
    case 0xc5: case 0xc8: case 0xda: return 2;
    case 0xc6: case 0xc9: case 0xdb: return 4;
    default: return 0;
    }
}

bool IsExtLead(std::uint8_t lead)
{
    return lead >= 0xc7 && lead <= 0xc9;
}

}  // namespace

void PackContextInit(SPackContext* context, std::uint8_t* buffer, std::size_t length, PackOverflowHandler overflow)
{
    context->start = buffer;
    context->current = buffer;
    context->end = buffer + length;
    context->compatibility = false;
    context->status = kMsgOk;
    context->handlerError = 0;
    context->overflow = overflow;
}

void PackSetCompatibility(SPackContext* context, bool compatibility)
{
    context->compatibility = compatibility;
}

void PackNil(SPackContext* context)
{
    PackLead(context, 0xc0);
}

void PackTrue(SPackContext* context)
{
    PackLead(context, 0xc3);
}

void PackFalse(SPackContext* context)
{
    PackLead(context, 0xc2);
}

void PackBoolean(SPackContext* context, int flag)
{
    PackLead(context, (flag & 0xff) != 0 ? 0xc3 : 0xc2);
}

void PackUnsigned(SPackContext* context, std::uint64_t value)
{
    if (value < 0x80)
        PackLead(context, static_cast<std::uint8_t>(value));
    else if (value < 0x100)
        PackItem(context, 0xcc, value, 1, nullptr, nullptr, 0);
    else if (value < 0x10000)
        PackItem(context, 0xcd, value, 2, nullptr, nullptr, 0);
    else if (value < 0x100000000ull)
        PackItem(context, 0xce, value, 4, nullptr, nullptr, 0);
    else
        PackItem(context, 0xcf, value, 8, nullptr, nullptr, 0);
}

void PackSigned(SPackContext* context, std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    if (value > 127)
        PackUnsigned(context, bits);
    else if (value >= -32)
        PackLead(context, static_cast<std::uint8_t>(bits));
    else if (value >= -128)
        PackItem(context, 0xd0, bits, 1, nullptr, nullptr, 0);
    else if (value >= -32768)
        PackItem(context, 0xd1, bits, 2, nullptr, nullptr, 0);
    else if (value >= INT32_MIN)
        PackItem(context, 0xd2, bits, 4, nullptr, nullptr, 0);
    else
        PackItem(context, 0xd3, bits, 8, nullptr, nullptr, 0);
}

void PackFloat(SPackContext* context, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PackItem(context, 0xca, bits, 4, nullptr, nullptr, 0);
}

void PackDouble(SPackContext* context, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PackItem(context, 0xcb, bits, 8, nullptr, nullptr, 0);
}

void PackReal(SPackContext* context, double value)
{
    // A finite value beyond the float range cannot be converted at all.
    const bool fitsFloat = !std::isfinite(value) || std::fabs(value) <= FLT_MAX;
    if (fitsFloat && static_cast<double>(static_cast<float>(value)) == value)
        PackFloat(context, static_cast<float>(value));
    else
        PackDouble(context, value);
}

void PackArraySize(SPackContext* context, std::uint32_t count)
{
    PackContainer(context, 0x90, 0xdc, 0xdd, count);
}

void PackMapSize(SPackContext* context, std::uint32_t count)
{
    PackContainer(context, 0x80, 0xde, 0xdf, count);
}

void PackStr(SPackContext* context, const void* data, std::uint32_t length)
{
    if (length < 32)
        PackItem(context, static_cast<std::uint8_t>(0xa0 | length), 0, 0, nullptr, data, length);
    else
        PackSized(context, context->compatibility ? 0 : 0xd9, 0xda, 0xdb, length, nullptr, data);
}

void PackBin(SPackContext* context, const void* data, std::uint32_t length)
{
    if (context->compatibility) {
        PackStr(context, data, length);
        return;
    }
    PackSized(context, 0xc4, 0xc5, 0xc6, length, nullptr, data);
}

void PackExt(SPackContext* context, std::int8_t type, const void* data, std::uint32_t length)
{
    if (context->status != kMsgOk)
        return;
    if (context->compatibility) {
        context->status = kMsgIllegalCall;
        return;
    }
    const auto typeByte = static_cast<std::uint8_t>(type);
    switch (length) {
    case 1: PackItem(context, 0xd4, 0, 0, &typeByte, data, length); break;
    case 2: PackItem(context, 0xd5, 0, 0, &typeByte, data, length); break;
    case 4: PackItem(context, 0xd6, 0, 0, &typeByte, data, length); break;
    case 8: PackItem(context, 0xd7, 0, 0, &typeByte, data, length); break;
    case 16: PackItem(context, 0xd8, 0, 0, &typeByte, data, length); break;
    default: PackSized(context, 0xc7, 0xc8, 0xc9, length, &typeByte, data); break;
    }
}

void PackInsert(SPackContext* context, const void* data, std::size_t length)
{
    if (!PackReserve(context, length))
        return;
    if (length) {
        std::memcpy(context->current, data, length);
        context->current += length;
    }
}

void UnpackContextInit(SUnpackContext* context, const std::uint8_t* buffer, std::size_t length,
                       UnpackUnderflowHandler underflow)
{
    context->item = SUnpackItem();
    context->start = buffer;
    context->current = buffer;
    context->end = buffer + length;
    context->status = kMsgOk;
    context->handlerError = 0;
    context->underflow = underflow;
}

void UnpackNext(SUnpackContext* c)
{
    if (c->status != kMsgOk)
        return;
    if (!UnpackNeed(c, 1, true))
        return;
    const std::uint8_t lead = *c->current++;
    SUnpackItem& item = c->item;
    std::uint64_t field = 0;

    if (lead <= 0x7f) {
        item.type = kMsgItemPositiveInteger;
        item.value.u = lead;
    } else if (lead <= 0x8f) {
        item.type = kMsgItemMap;
        item.value.count = lead & 0x0f;
    } else if (lead <= 0x9f) {
        item.type = kMsgItemArray;
        item.value.count = lead & 0x0f;
    } else if (lead <= 0xbf) {
        const std::uint32_t length = lead & 0x1f;
        const std::uint8_t* data = nullptr;
        if (!UnpackPayload(c, length, &data))
            return;
        item.type = kMsgItemStr;
        item.value.bytes = {data, length};
    } else if (lead >= 0xe0) {
        item.type = kMsgItemNegativeInteger;
        item.value.i = static_cast<std::int8_t>(lead);
    } else {
        switch (lead) {
        case 0xc0:
            item.type = kMsgItemNil;
            item.value.u = 0;
            break;
        case 0xc1:
            UnpackFail(c, kMsgMalformed);
            return;
        case 0xc2:
        case 0xc3:
            item.type = kMsgItemBoolean;
            item.value.u = 0;
            item.value.b = lead == 0xc3;
            break;
        case 0xc4: case 0xc5: case 0xc6:
        case 0xc7: case 0xc8: case 0xc9:
        case 0xd9: case 0xda: case 0xdb: {
            if (!UnpackField(c, LengthFieldBytes(lead), field))
                return;
            std::uint64_t extType = 0;
            if (IsExtLead(lead) && !UnpackField(c, 1, extType))
                return;
            const std::uint8_t* data = nullptr;
            if (!UnpackPayload(c, field, &data))
                return;
            if (IsExtLead(lead))
                item.type = static_cast<std::int8_t>(extType);
            else
                item.type = lead <= 0xc6 ? kMsgItemBin : kMsgItemStr;
            item.value.bytes = {data, static_cast<std::uint32_t>(field)};
            break;
        }
        case 0xca: {
            if (!UnpackField(c, 4, field))
                return;
            const auto bits = static_cast<std::uint32_t>(field);
            item.type = kMsgItemFloat;
            std::memcpy(&item.value.f, &bits, sizeof bits);
            break;
        }
        case 0xcb:
            if (!UnpackField(c, 8, field))
                return;
            item.type = kMsgItemDouble;
            std::memcpy(&item.value.d, &field, sizeof field);
            break;
        case 0xcc: case 0xcd: case 0xce: case 0xcf:
            if (!UnpackField(c, 1 << (lead - 0xcc), field))
                return;
            item.type = kMsgItemPositiveInteger;
            item.value.u = field;
            break;
        case 0xd0: case 0xd1: case 0xd2: case 0xd3: {
            const int bytes = 1 << (lead - 0xd0);
            if (!UnpackField(c, bytes, field))
                return;
            const std::int64_t value = SignExtend(field, bytes);
            if (value < 0) {
                item.type = kMsgItemNegativeInteger;
                item.value.i = value;
            } else {
                item.type = kMsgItemPositiveInteger;
                item.value.u = static_cast<std::uint64_t>(value);
            }
            break;
        }
        case 0xd4: case 0xd5: case 0xd6: case 0xd7: case 0xd8: {
            std::uint64_t extType = 0;
            if (!UnpackField(c, 1, extType))
                return;
            const std::uint32_t length = 1u << (lead - 0xd4);
            const std::uint8_t* data = nullptr;
            if (!UnpackPayload(c, length, &data))
                return;
            item.type = static_cast<std::int8_t>(extType);
            item.value.bytes = {data, length};
            break;
        }
        case 0xdc: case 0xdd:
            if (!UnpackField(c, lead == 0xdc ? 2 : 4, field))
                return;
            item.type = kMsgItemArray;
            item.value.count = static_cast<std::uint32_t>(field);
            break;
        case 0xde: case 0xdf:
            if (!UnpackField(c, lead == 0xde ? 2 : 4, field))
                return;
            item.type = kMsgItemMap;
            item.value.count = static_cast<std::uint32_t>(field);
            break;
        default:
            break;
        }
    }
}

void SkipItems(SUnpackContext* c, int count)
{
    if (c->status != kMsgOk || count <= 0)
        return;
    // Wide enough for nested 32-bit maps.
    std::uint64_t remaining = static_cast<std::uint64_t>(count);
    while (remaining > 0) {
        if (!UnpackNeed(c, 1, true))
            return;
        const std::uint8_t lead = *c->current++;
        --remaining;
        std::uint64_t field = 0;
        if (lead <= 0x7f || lead >= 0xe0 || lead == 0xc0 || lead == 0xc2 || lead == 0xc3)
            continue;
        if (lead <= 0x8f) {
            remaining += 2u * (lead & 0x0f);
            continue;
        }
        if (lead <= 0x9f) {
            remaining += lead & 0x0f;
            continue;
        }
        if (lead <= 0xbf) {
            if (!UnpackPayload(c, lead & 0x1f, nullptr))
                return;
            continue;
        }
        switch (lead) {
        case 0xc1:
            UnpackFail(c, kMsgMalformed);
            return;
        case 0xcc: case 0xd0:
            if (!UnpackPayload(c, 1, nullptr)) return;
            break;
        case 0xcd: case 0xd1:
            if (!UnpackPayload(c, 2, nullptr)) return;
            break;
        case 0xca: case 0xce: case 0xd2:
            if (!UnpackPayload(c, 4, nullptr)) return;
            break;
        case 0xcb: case 0xcf: case 0xd3:
            if (!UnpackPayload(c, 8, nullptr)) return;
            break;
        case 0xd4: case 0xd5: case 0xd6: case 0xd7: case 0xd8:
            if (!UnpackPayload(c, 1 + (1u << (lead - 0xd4)), nullptr)) return;
            break;
        case 0xc4: case 0xc5: case 0xc6:
        case 0xc7: case 0xc8: case 0xc9:
        case 0xd9: case 0xda: case 0xdb:
            if (!UnpackField(c, LengthFieldBytes(lead), field))
                return;
            if (!UnpackPayload(c, field + (IsExtLead(lead) ? 1 : 0), nullptr))
                return;
            break;
        case 0xdc: case 0xdd:
            if (!UnpackField(c, lead == 0xdc ? 2 : 4, field)) return;
            remaining += field;
            break;
        case 0xde: case 0xdf:
            if (!UnpackField(c, lead == 0xde ? 2 : 4, field)) return;
            remaining += 2 * field;
            break;
        default:
            break;
        }
    }
}
