#pragma once
// The Bluetooth server's wire protocol as its client speaks it: the command
// table, requests framed by 0x1B 0x1B 0x1B 0x1B and a MessagePack length
// with a body that is a plain sequence of MessagePack items, the reply
// parser that finds frames among the bytes the connection delivers, and the
// UDP notices "DaTa" and "DiSc".

#include "platform/afx/types.h"

#include <cstdint>
#include <string>
#include <vector>

class CRingBuffer;

// The client's own failures.
enum EBluetoothClientError {
    kBtErrorNoReply = 10005,
    kBtErrorNotConnected = 10007,
    kBtErrorServerStartedNoConnection = 10009,
    kBtErrorStartWhileConnected = 10100,
    kBtErrorBusy = 10103,
    kBtErrorNotSent = 10105,
    kBtErrorMalformedReply = 10106,
};

constexpr int kBtFirstCommand = 1000;
constexpr int kBtLastCommand = 1018;
// The longest body a frame may announce.
constexpr int kBtMaxFrameLength = 0x3FFF;
// A request body is built in a buffer of this size.
constexpr int kBtRequestBodySize = 2048;
// The reply ring holds a whole frame of the longest length with its header.
constexpr int kBtReplyRingSize = kBtMaxFrameLength + 16;
// A partial frame older than this is dropped.
constexpr ULONGLONG kBtStaleMs = 500;

// One argument or reply value. Arrays are no values: an array header
// decodes to an integer holding its element count.
struct SBtValue {
    enum Kind { kBoolean, kInteger, kString, kBytes };
    Kind kind = kInteger;
    bool boolean = false;
    int32_t integer = 0;
    std::string text;  // string and bytes

    static SBtValue Boolean(bool b);
    static SBtValue Integer(int32_t i);
    static SBtValue String(const std::string& s);
    static SBtValue Bytes(const std::string& b);
};

// One row of the command table: argument and result type codes of the
// MessagePack codec (301 boolean, 302 integer, 306 string, 307 binary, 308
// array, which in a request is the length of the binary after it).
struct SBtCommand {
    int number;
    int argumentCount;
    int argumentTypes[5];
    int resultCount;
    int resultTypes[5];
};

const SBtCommand* FindBtCommand(int number);
// The client's name of a command; "UNKNOWN" for numbers outside the table.
const char* BtCommandName(int number);

// Builds the framed request: 0 with the bytes in frame, or kBtErrorNotSent
// when the command is unknown, the arguments do not match its row or do not
// fit the body buffer (a request is never sent cut short).
int EncodeBtRequest(int number, const std::vector<SBtValue>& arguments, std::vector<uint8_t>& frame);

// Decodes a reply body; nil, map, float, double and ext items are skipped.
int DecodeBtReply(const std::vector<uint8_t>& body, std::vector<SBtValue>& values);
// Value 0 the command, value 1 an integer status; a zero status needs all
// the command's results.
bool CheckBtReply(int number, const std::vector<SBtValue>& values);

// Finds reply frames among the bytes in a ring: one step per call.
class CBtReplyParser
{
public:
    explicit CBtReplyParser(CRingBuffer& ring) : m_ring(ring) {}
    void Reset(ULONGLONG now);
    // One step of the search at time now (milliseconds).
    void Step(ULONGLONG now);
    bool IsReplyReady() const { return m_bReplyReady; }
    // The body of the ready reply; clears the ready flag.
    std::vector<uint8_t> TakeReply();
    int GetState() const { return m_state; }

private:
    void SetState(int state, ULONGLONG now);

    CRingBuffer& m_ring;
    int m_state = 0;
    ULONGLONG m_stageTime = 0;
    uint64_t m_frameLength = 0;
    bool m_bReplyReady = false;
    std::vector<uint8_t> m_body;
};

// A UDP notice from the server, read from a datagram of up to 48 bytes
// (missing bytes read as zero).
struct SBtNotice {
    std::string tag;  // "DaTa", "DiSc" or another
    int32_t deviceHandle = 0;
    uint64_t value = 0;    // "DaTa"
    std::string name;      // "DiSc": at most 15 characters
    std::string address;   // "DiSc": at most 19 characters
};
SBtNotice ParseBtNotice(const uint8_t* datagram, size_t length);
