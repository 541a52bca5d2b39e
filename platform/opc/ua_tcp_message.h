#pragma once
// The messages of the UA TCP connection protocol (Hello, Acknowledge, Error),
// the message header every chunk starts with, and the agreement of buffer
// sizes a Hello and the server's own limits come to.

#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_binary_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// Bytes of the header: type (3), chunk type (1), size of the whole chunk (4).
constexpr uint32_t kUaTcpHeaderSize = 8;
// Smallest buffer a peer may offer, and the longest endpoint URL or reason.
constexpr uint32_t kUaTcpMinBufferSize = 8192;
constexpr uint32_t kUaTcpMaxUrlLength = 4096;

enum class EUaTcpMessageType { kHello, kAcknowledge, kError, kReverseHello, kOpen, kMessage, kClose };

struct SUaTcpHeader {
    EUaTcpMessageType type = EUaTcpMessageType::kHello;
    char chunkType = 'F';   // 'F' final, 'C' more to come, 'A' abort
    uint32_t size = 0;
};

struct SUaHello {
    uint32_t protocolVersion = 0;
    uint32_t receiveBufferSize = 0;
    uint32_t sendBufferSize = 0;
    uint32_t maxMessageSize = 0;   // 0: no limit
    uint32_t maxChunkCount = 0;    // 0: no limit
    std::string endpointUrl;
};

struct SUaAcknowledge {
    uint32_t protocolVersion = 0;
    uint32_t receiveBufferSize = 0;
    uint32_t sendBufferSize = 0;
    uint32_t maxMessageSize = 0;
    uint32_t maxChunkCount = 0;
};

struct SUaTcpError {
    uint32_t error = 0;
    std::string reason;
};

// What this side of a connection may send and take, once agreed.
struct SUaTcpLimits {
    uint32_t receiveBufferSize = 65535;   // largest chunk taken
    uint32_t sendBufferSize = 65535;      // largest chunk sent
    uint32_t maxMessageSize = 16u * 1024 * 1024;   // largest message taken (0: no limit)
    uint32_t maxChunkCount = 256;                  // most chunks of a message taken (0: no limit)
    uint32_t peerMaxMessageSize = 0;     // largest message the peer takes (0: no limit)
    uint32_t peerMaxChunkCount = 0;      // most chunks the peer takes (0: no limit)
};

const char* UaTcpMessageTypeName(EUaTcpMessageType type);

// Reads a header; a type not of the protocol, a chunk type that does not fit
// the type, or a size below the header fails the reader with
// BadTcpMessageTypeInvalid.
SUaTcpHeader UaReadTcpHeader(CUaBinaryReader& reader);
void UaWriteTcpHeader(CUaBinaryWriter& writer, EUaTcpMessageType type, char chunkType, uint32_t size);

// The bodies after the header. A URL or reason above the limit fails with
// BadTcpEndpointUrlInvalid.
SUaHello UaReadHello(CUaBinaryReader& reader);
SUaTcpError UaReadTcpError(CUaBinaryReader& reader);

// Whole messages, header included.
std::vector<uint8_t> UaEncodeHello(const SUaHello& hello);
std::vector<uint8_t> UaEncodeAcknowledge(const SUaAcknowledge& ack);
std::vector<uint8_t> UaEncodeTcpError(uint32_t error, const std::string& reason);

// Agrees the server's limits with a client's Hello: the buffers shrink to what
// the client offers, the client's message and chunk limits are kept for
// sending. Returns Good and the Acknowledge to send, or the Bad status to send
// in an Error (buffers below 8192 bytes).
uint32_t UaNegotiateHello(const SUaHello& hello, SUaTcpLimits& limits, SUaAcknowledge& ack);
