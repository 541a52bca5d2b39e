/*
 * Collects received bytes in one buffer and copies whole chunks out of it, with m_start marking
 * how far they are taken. The caller appends, then calls Next until it stops giving kChunk. The
 * first failure sets m_status; from then on Append ignores its bytes and Next keeps failing.
 */
#include "platform/opc/ua_tcp_framer.h"

#include "platform/opc/ua_status_codes.h"

CUaTcpFramer::CUaTcpFramer(uint32_t receiveBufferSize) : m_receiveBufferSize(receiveBufferSize) {}

void CUaTcpFramer::Append(const uint8_t* data, std::size_t size)
{
    if (m_status != 0)
        return;
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
}

CUaTcpFramer::EResult CUaTcpFramer::Next(SUaTcpChunk& chunk)
{
    if (m_status != 0)
        return kFailed;
    if (Buffered() < kUaTcpHeaderSize)
        return kNeedMore;
    CUaBinaryReader reader(m_buffer.data() + m_start, kUaTcpHeaderSize);
    const SUaTcpHeader header = UaReadTcpHeader(reader);
    if (!reader.Ok()) {
        m_status = reader.Status();
        return kFailed;
    }
    // Checked before the body has arrived, so an oversized chunk fails on its 8 header bytes
    // alone.
    if (header.size > m_receiveBufferSize) {
        m_status = kUaBadTcpMessageTooLarge;
        return kFailed;
    }
    if (Buffered() < header.size)
        return kNeedMore;
    chunk.header = header;
    const uint8_t* begin = m_buffer.data() + m_start;
    chunk.body.assign(begin + kUaTcpHeaderSize, begin + header.size);
    m_start += header.size;
    // Drop what was taken once it is most of the buffer.
    if (m_start > 4096 && m_start * 2 > m_buffer.size()) {
        // With 5000 of 9000 bytes taken, the 4000 left move to the front; with 5000 of 12000 taken
        // nothing moves, which spares a copy per chunk.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    return kChunk;
}
