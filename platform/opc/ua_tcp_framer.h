#pragma once
// CUaTcpFramer: cuts the byte stream of one connection into chunks. Bytes
// come in as the socket gives them; each whole chunk comes out with its
// header read. A header that is not of the protocol, or a chunk larger than
// the receive buffer, stops the framer with a Bad status for the Error
// message that closes the connection.

#include "platform/opc/ua_tcp_message.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SUaTcpChunk {
    SUaTcpHeader header;
    std::vector<uint8_t> body;   // the bytes after the header
};

class CUaTcpFramer
{
public:
    enum EResult { kNeedMore, kChunk, kFailed };

    explicit CUaTcpFramer(uint32_t receiveBufferSize);

    // The largest chunk taken (the receive buffer, once agreed).
    void SetReceiveBufferSize(uint32_t size) { m_receiveBufferSize = size; }
    void Append(const uint8_t* data, std::size_t size);
    // The next whole chunk, kNeedMore until one has come, kFailed for good.
    EResult Next(SUaTcpChunk& chunk);
    uint32_t Status() const { return m_status; }
    std::size_t Buffered() const { return m_buffer.size() - m_start; }

private:
    std::vector<uint8_t> m_buffer;
    std::size_t m_start = 0;
    uint32_t m_receiveBufferSize;
    uint32_t m_status = 0;
};
