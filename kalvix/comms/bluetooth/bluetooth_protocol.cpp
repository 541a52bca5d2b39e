/*
 * Turns a command number and its arguments into a framed request, finds reply frames among
 * received bytes, decodes them, and reads the server's UDP notices. One command table serves both
 * directions: EncodeBtRequest checks the arguments against a row, and CheckBtReply checks the
 * decoded values against the same row. A reply goes from the ring through repeated calls of
 * CBtReplyParser::Step to TakeReply, then to DecodeBtReply and CheckBtReply. Only the parser keeps
 * state between calls; the other functions work on what they are given.
 */
#include "kalvix/comms/bluetooth/bluetooth_protocol.h"

#include "kalvix/comms/protocol/message_pack.h"
#include "kalvix/comms/transport/ring_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBtB = kMsgItemBoolean;
constexpr int kBtI = kMsgItemPositiveInteger;
constexpr int kBtS = kMsgItemStr;
constexpr int kBtN = kMsgItemBin;
constexpr int kBtA = kMsgItemArray;

// The counts, not the lists, say how many entries of a row are valid, since unused slots are zero.
// Row 1010, for example, takes two integers, an array length and the binary it belongs to.
const SBtCommand kBtCommands[] = {
    {1000, 0, {}, 1, {kBtB}},
    {1001, 1, {kBtB}, 1, {kBtB}},
    {1002, 1, {kBtI}, 1, {kBtA}},
    {1003, 2, {kBtI, kBtS}, 1, {kBtA}},
    {1004, 1, {kBtI}, 1, {kBtA}},
    {1005, 2, {kBtI, kBtS}, 1, {kBtI}},
    {1006, 2, {kBtI, kBtB}, 1, {kBtB}},
    {1007, 2, {kBtI, kBtI}, 3, {kBtB, kBtS, kBtS}},
    {1008, 1, {kBtI}, 1, {kBtI}},
    {1009, 3, {kBtI, kBtI, kBtI}, 2, {kBtA, kBtN}},
    {1010, 4, {kBtI, kBtI, kBtA, kBtN}, 1, {kBtI}},
    {1011, 1, {kBtI}, 1, {kBtB}},
    {1012, 1, {kBtI}, 2, {kBtA, kBtS}},
    {1013, 2, {kBtI, kBtS}, 2, {kBtA, kBtS}},
    {1014, 3, {kBtI, kBtS, kBtS}, 2, {kBtA, kBtN}},
    {1015, 5, {kBtI, kBtS, kBtS, kBtA, kBtN}, 1, {kBtB}},
    {1016, 1, {kBtI}, 1, {kBtI}},
    {1017, 1, {kBtI}, 1, {kBtI}},
    {1018, 1, {kBtS}, 1, {kBtB}},
};

// Indexed by number - 1000, so the order must follow the command numbers without gaps. The last
// entry belongs to 1018, which has a table row but reads "UNKNOWN".
const char* const kBtCommandNames[] = {
    "IsBTAvailable", "Start/Stop", "GetDeviceList", "GetDeviceInfo", "GetLastError", "GetDevice", "Pair",
    "Connect/Disconnect", "GetBytesAvailable", "Read", "Write", "Purge", "GetDeviceServiceList",
    "GetDeviceCharsList", "CharacteristicRead", "CharacteristicWrite", "  MgrDoScan", "  MgrShutdown", "UNKNOWN",
};

bool BtArgumentFits(int type, const SBtValue& value)
{
    switch (type) {
    case kMsgItemBoolean:
        return value.kind == SBtValue::kBoolean;
    // An array argument is given as an integer, its length, because SBtValue has no array kind;
    // EncodeBtRequest then packs it like any other integer.
    case kMsgItemPositiveInteger:
    case kMsgItemArray:
        return value.kind == SBtValue::kInteger;
    case kMsgItemStr:
        return value.kind == SBtValue::kString;
    case kMsgItemBin:
        return value.kind == SBtValue::kBytes;
    default:
        return false;
    }
}

// Text taken from a fixed field: up to the first NUL, at most size - 1
// characters even when the field holds no NUL.
std::string BtBoundedText(const uint8_t* field, size_t size)
{
    size_t n = 0;
    // Comparing n + 1 instead of size - 1 keeps a size of 0 from wrapping around.
    while (n + 1 < size && field[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace

SBtValue SBtValue::Boolean(bool b)
{
    SBtValue v;
    v.kind = kBoolean;
    v.boolean = b;
    return v;
}

SBtValue SBtValue::Integer(int32_t i)
{
    SBtValue v;
    v.kind = kInteger;
    v.integer = i;
    return v;
}

SBtValue SBtValue::String(const std::string& s)
{
    SBtValue v;
    v.kind = kString;
    v.text = s;
    return v;
}

// Shares the text member with String; only kind tells them apart, and it decides between PackStr
// and PackBin.
SBtValue SBtValue::Bytes(const std::string& b)
{
    SBtValue v;
    v.kind = kBytes;
    v.text = b;
    return v;
}

const SBtCommand* FindBtCommand(int number)
{
    for (const SBtCommand& command : kBtCommands)
        if (command.number == number)
            return &command;
    return nullptr;
}

const char* BtCommandName(int number)
{
    if (number < kBtFirstCommand || number > kBtLastCommand)
        return "UNKNOWN";
    return kBtCommandNames[number - kBtFirstCommand];
}

// The body is packed first because its length goes into the header. With the shortest MessagePack
// forms, command 1000 gives the body CD 03 E8 and the frame 1B 1B 1B 1B 03 CD 03 E8.
int EncodeBtRequest(int number, const std::vector<SBtValue>& arguments, std::vector<uint8_t>& frame)
{
    frame.clear();
    const SBtCommand* command = FindBtCommand(number);
    if (command == nullptr || static_cast<int>(arguments.size()) != command->argumentCount)
        return kBtErrorNotSent;
    uint8_t body[kBtRequestBodySize];
    SPackContext pack;
    PackContextInit(&pack, body, sizeof body, nullptr);
    PackUnsigned(&pack, static_cast<uint64_t>(number));
    for (int i = 0; i < command->argumentCount; ++i) {
        const SBtValue& value = arguments[static_cast<size_t>(i)];
        if (!BtArgumentFits(command->argumentTypes[i], value))
            return kBtErrorNotSent;
        switch (value.kind) {
        case SBtValue::kBoolean:
            PackBoolean(&pack, value.boolean ? 1 : 0);
            break;
        case SBtValue::kInteger:
            PackSigned(&pack, value.integer);
            break;
        case SBtValue::kString:
            PackStr(&pack, value.text.data(), static_cast<uint32_t>(value.text.size()));
            break;
        case SBtValue::kBytes:
            PackBin(&pack, value.text.data(), static_cast<uint32_t>(value.text.size()));
            break;
        }
    }
    // Items that overran the body buffer are noticed here. The frame was cleared at the start and
    // is filled only below, so a failure leaves it empty.
    if (pack.status != kMsgOk)
        return kBtErrorNotSent;
    const size_t bodyLength = static_cast<size_t>(pack.current - pack.start);
    // Four marker bytes leave 12 for the length, and a MessagePack unsigned integer needs at most
    // 9.
    uint8_t header[16] = {0x1B, 0x1B, 0x1B, 0x1B};
    SPackContext lengthPack;
    PackContextInit(&lengthPack, header + 4, sizeof header - 4, nullptr);
    PackUnsigned(&lengthPack, bodyLength);
    const size_t headerLength = static_cast<size_t>(lengthPack.current - header);
    frame.assign(header, header + headerLength);
    frame.insert(frame.end(), body, body + bodyLength);
    return 0;
}

// Returns the number of values, counting the command number and the status at the front. Decoding
// stops at the first status other than kMsgOk, whether the body ended or an item was bad; the
// values read before it stay, and CheckBtReply judges whether they suffice.
int DecodeBtReply(const std::vector<uint8_t>& body, std::vector<SBtValue>& values)
{
    values.clear();
    SUnpackContext unpack;
    UnpackContextInit(&unpack, body.data(), body.size(), nullptr);
    for (;;) {
        UnpackNext(&unpack);
        if (unpack.status != kMsgOk)
            break;
        const SUnpackItem& item = unpack.item;
        switch (item.type) {
        case kMsgItemBoolean:
            values.push_back(SBtValue::Boolean(item.value.b));
            break;
        case kMsgItemPositiveInteger:
            values.push_back(SBtValue::Integer(static_cast<int32_t>(item.value.u)));
            break;
        case kMsgItemNegativeInteger:
            values.push_back(SBtValue::Integer(static_cast<int32_t>(item.value.i)));
            break;
        case kMsgItemStr:
            values.push_back(SBtValue::String(
                std::string(reinterpret_cast<const char*>(item.value.bytes.data), item.value.bytes.length)));
            break;
        case kMsgItemBin:
            values.push_back(SBtValue::Bytes(
                std::string(reinterpret_cast<const char*>(item.value.bytes.data), item.value.bytes.length)));
            break;
        case kMsgItemArray:
            // Only the element count is kept. The loop does not descend into the array, so the
            // items that UnpackNext delivers after it become values of their own.
            values.push_back(SBtValue::Integer(static_cast<int32_t>(item.value.count)));
            break;
        default:
            break;
        }
    }
    return static_cast<int>(values.size());
}

bool CheckBtReply(int number, const std::vector<SBtValue>& values)
{
    const SBtCommand* command = FindBtCommand(number);
    if (command == nullptr || values.size() < 2)
        return false;
    // The reply must repeat the request's number, so an answer to another command is not taken for
    // this one.
    if (values[0].kind != SBtValue::kInteger || values[0].integer != number || values[1].kind != SBtValue::kInteger)
        return false;
    // The server answers a disconnect with one boolean, a connect with the
    // handle, the name and the address.
    if (number == 1007 && values[1].integer == 0 && values.size() == 3 && values[2].kind == SBtValue::kBoolean)
        return true;
    // The 2 stands for the command number and the status: 1009 has two results and needs four
    // values. A nonzero status passes without results, so true means well formed, not successful.
    return values[1].integer != 0 || static_cast<int>(values.size()) >= command->resultCount + 2;
}

// Forgets a finished or half-read frame but leaves the bytes in the ring. The old frame length may
// stay, as it is read only in state 2, which state 1 enters after setting it.
void CBtReplyParser::Reset(ULONGLONG now)
{
    m_bReplyReady = false;
    m_body.clear();
    SetState(0, now);
}

void CBtReplyParser::SetState(int state, ULONGLONG now)
{
    m_state = state;
    m_stageTime = now;
}

// State 0 looks for the marker, 1 reads the length, 2 waits for the body and 3 drops a stale
// partial frame. A call makes at most one transition, so a whole frame already in the ring still
// takes three calls. Take a ready reply before stepping on, or the next complete frame replaces
// it.
void CBtReplyParser::Step(ULONGLONG now)
{
    // Exactly 500 ms is not yet stale, 501 is. The subtraction is unsigned, so now must not lie
    // before the stage time.
    const bool stale = now - m_stageTime > kBtStaleMs;
    const int held = m_ring.GetCount();
    switch (m_state) {
    case 0: {
        if (held < 4) {
            if (stale && held > 0)
                SetState(3, now);
            return;
        }
        uint8_t head[8];
        m_ring.Peek(reinterpret_cast<char*>(head), 4);
        if (std::memcmp(head, "\x1B\x1B\x1B\x1B", 4) == 0) {
            m_ring.Discard(4);
            SetState(1, now);
        } else if (std::memcmp(head, "[QXX", 4) == 0) {
            // The server's query frame is skipped whole; a start that turns
            // out to be something else goes like any stray byte.
            if (held >= 8) {
                m_ring.Peek(reinterpret_cast<char*>(head), 8);
                m_ring.Discard(std::memcmp(head, "[QXXXX]]", 8) == 0 ? 8 : 1);
            }
            m_stageTime = now;
        } else {
            // Dropping a single byte finds a marker at any offset: with 41 1B 1B 1B 1B the first
            // step drops 41 and the next one matches.
            m_ring.Discard(1);
        }
        return;
    }
    case 1: {
        if (stale) {
            SetState(3, now);
            return;
        }
        // Lengths up to 0x3FFF take at most three bytes in their shortest form: one type byte and
        // two of value.
        if (held < 3)
            return;
        uint8_t bytes[6];
        const int peeked = m_ring.Peek(reinterpret_cast<char*>(bytes), std::min(held, 6));
        SUnpackContext unpack;
        UnpackContextInit(&unpack, bytes, static_cast<size_t>(peeked), nullptr);
        UnpackNext(&unpack);
        if (unpack.status != kMsgOk || unpack.item.type != kMsgItemPositiveInteger
            || unpack.item.value.u > static_cast<uint64_t>(kBtMaxFrameLength)) {
            // Not a usable length, so the marker was a chance match or the frame is damaged. The
            // search resumes one byte further on.
            m_ring.Discard(1);
            SetState(0, now);
            return;
        }
        m_frameLength = unpack.item.value.u;
        // Up to six bytes were only peeked at; just those the length used are removed, because the
        // rest already belong to the body.
        m_ring.Discard(static_cast<int>(unpack.current - bytes));
        SetState(2, now);
        return;
    }
    case 2:
        if (stale) {
            SetState(3, now);
            return;
        }
        // The limit checked in state 1 keeps the body smaller than the ring of kBtReplyRingSize
        // bytes, so this wait can be met.
        if (static_cast<uint64_t>(held) >= m_frameLength) {
            m_body.resize(static_cast<size_t>(m_frameLength));
            m_ring.Read(reinterpret_cast<char*>(m_body.data()), static_cast<int>(m_frameLength));
            m_bReplyReady = true;
            SetState(0, now);
        }
        return;
    default:
        m_ring.Discard(-1);
        SetState(0, now);
        return;
    }
}

std::vector<uint8_t> CBtReplyParser::TakeReply()
{
    m_bReplyReady = false;
    return std::move(m_body);
}

// Layout: tag at 0, handle at 8; "DaTa" has its value at 16, "DiSc" a 16-byte name at 12 and a
// 20-byte address at 28, ending exactly at 48. Numbers are taken in the host's byte order.
SBtNotice ParseBtNotice(const uint8_t* datagram, size_t length)
{
    uint8_t buffer[48] = {};
    // Longer datagrams are cut at 48 bytes. Shorter ones leave zeros, so the fixed offsets below
    // can be read without further length checks.
    std::memcpy(buffer, datagram, std::min(length, sizeof buffer));
    SBtNotice notice;
    notice.tag.assign(reinterpret_cast<const char*>(buffer), 4);
    std::memcpy(&notice.deviceHandle, buffer + 8, 4);
    if (notice.tag == "DaTa")
        std::memcpy(&notice.value, buffer + 16, 8);
    if (notice.tag == "DiSc") {
        notice.name = BtBoundedText(buffer + 12, 16);
        notice.address = BtBoundedText(buffer + 28, 20);
    }
    return notice;
}
