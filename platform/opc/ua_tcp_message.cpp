/*
 * Translates between the connection protocol's structs and their bytes, and works out the buffer
 * sizes a Hello leads to. One table ties each message type to its three letters, for reading and
 * writing alike. The readers report trouble through the CUaBinaryReader they are given and return
 * a default struct, so a caller must check Ok() before using the result. The encoders write the
 * header with size 0 first, and Finish fills in the size once the body is complete.
 */
#include "platform/opc/ua_tcp_message.h"

#include "platform/opc/ua_status_codes.h"

#include <algorithm>
#include <cstring>

namespace {

struct STypeName {
    EUaTcpMessageType type;
    const char* name;
};

// Every enumerator needs a row here: UaWriteTcpHeader copies three bytes of the name, and the ""
// returned for a type without a row holds only one.
constexpr STypeName kTypeNames[] = {
    {EUaTcpMessageType::kHello, "HEL"},   {EUaTcpMessageType::kAcknowledge, "ACK"},
    {EUaTcpMessageType::kError, "ERR"},   {EUaTcpMessageType::kReverseHello, "RHE"},
    {EUaTcpMessageType::kOpen, "OPN"},    {EUaTcpMessageType::kMessage, "MSG"},
    {EUaTcpMessageType::kClose, "CLO"},
};

std::string ReadLimitedString(CUaBinaryReader& reader)
{
    std::string s = reader.ReadString();
    // 4096 bytes pass, 4097 fail. Failing the reader lets the caller's single Ok() check cover
    // this limit as well as a failed read.
    if (reader.Ok() && s.size() > kUaTcpMaxUrlLength) {
        reader.Fail(kUaBadTcpEndpointUrlInvalid);
        return {};
    }
    return s;
}

std::vector<uint8_t> Finish(CUaBinaryWriter& writer)
{
    // Offset 4 is the size field, behind the three letters and the chunk type. An Acknowledge gets
    // 28: 8 header bytes and five fields of 4.
    writer.PatchUInt32(4, static_cast<uint32_t>(writer.Size()));
    return writer.Take();
}

} // namespace

const char* UaTcpMessageTypeName(EUaTcpMessageType type)
{
    for (const STypeName& t : kTypeNames)
        if (t.type == type)
            return t.name;
    return "";
}

SUaTcpHeader UaReadTcpHeader(CUaBinaryReader& reader)
{
    SUaTcpHeader header;
    // Not null-terminated, hence the memcmp over exactly three bytes below.
    char name[3];
    for (char& c : name)
        c = static_cast<char>(reader.ReadByte());
    header.chunkType = static_cast<char>(reader.ReadByte());
    header.size = reader.ReadUInt32();
    if (!reader.Ok())
        return {};
    const STypeName* found = nullptr;
    for (const STypeName& t : kTypeNames)
        if (std::memcmp(t.name, name, 3) == 0)
            found = &t;
    const bool chunked = found && found->type == EUaTcpMessageType::kMessage;
    // Only MSG may come in several chunks: "MSGC" and "MSGA" pass, "OPNC" fails.
    const bool chunkOk = header.chunkType == 'F' || (chunked && (header.chunkType == 'C' || header.chunkType == 'A'));
    // A size below 8 would put the end of the body before its start when the framer copies it.
    if (!found || !chunkOk || header.size < kUaTcpHeaderSize) {
        reader.Fail(kUaBadTcpMessageTypeInvalid);
        return {};
    }
    header.type = found->type;
    return header;
}

void UaWriteTcpHeader(CUaBinaryWriter& writer, EUaTcpMessageType type, char chunkType, uint32_t size)
{
    writer.WriteBytes(reinterpret_cast<const uint8_t*>(UaTcpMessageTypeName(type)), 3);
    writer.WriteByte(static_cast<uint8_t>(chunkType));
    writer.WriteUInt32(size);
}

SUaHello UaReadHello(CUaBinaryReader& reader)
{
    SUaHello h;
    h.protocolVersion = reader.ReadUInt32();
    h.receiveBufferSize = reader.ReadUInt32();
    h.sendBufferSize = reader.ReadUInt32();
    h.maxMessageSize = reader.ReadUInt32();
    h.maxChunkCount = reader.ReadUInt32();
    h.endpointUrl = ReadLimitedString(reader);
    return reader.Ok() ? h : SUaHello{};
}


SUaTcpError UaReadTcpError(CUaBinaryReader& reader)
{
    SUaTcpError e;
    e.error = reader.ReadUInt32();
    e.reason = ReadLimitedString(reader);
    return reader.Ok() ? e : SUaTcpError{};
}

std::vector<uint8_t> UaEncodeHello(const SUaHello& hello)
{
    CUaBinaryWriter w;
    UaWriteTcpHeader(w, EUaTcpMessageType::kHello, 'F', 0);
    w.WriteUInt32(hello.protocolVersion);
    w.WriteUInt32(hello.receiveBufferSize);
    w.WriteUInt32(hello.sendBufferSize);
    w.WriteUInt32(hello.maxMessageSize);
    w.WriteUInt32(hello.maxChunkCount);
    w.WriteString(hello.endpointUrl);
    return Finish(w);
}

std::vector<uint8_t> UaEncodeAcknowledge(const SUaAcknowledge& ack)
{
    CUaBinaryWriter w;
    UaWriteTcpHeader(w, EUaTcpMessageType::kAcknowledge, 'F', 0);
    w.WriteUInt32(ack.protocolVersion);
    w.WriteUInt32(ack.receiveBufferSize);
    w.WriteUInt32(ack.sendBufferSize);
    w.WriteUInt32(ack.maxMessageSize);
    w.WriteUInt32(ack.maxChunkCount);
    return Finish(w);
}

std::vector<uint8_t> UaEncodeTcpError(uint32_t error, const std::string& reason)
{
    CUaBinaryWriter w;
    UaWriteTcpHeader(w, EUaTcpMessageType::kError, 'F', 0);
    w.WriteUInt32(error);
    // Cut to the limit that UaReadTcpError enforces, so that a long reason can still be read back.
    w.WriteString(reason.substr(0, kUaTcpMaxUrlLength));
    return Finish(w);
}

uint32_t UaNegotiateHello(const SUaHello& hello, SUaTcpLimits& limits, SUaAcknowledge& ack)
{
    // Refused before `limits` is touched, so a failed Hello leaves it as it was.
    if (hello.receiveBufferSize < kUaTcpMinBufferSize || hello.sendBufferSize < kUaTcpMinBufferSize)
        return kUaBadTcpNotEnoughResources;
    // What the client sends is what this side receives, and the other way round.
    limits.receiveBufferSize = std::min(limits.receiveBufferSize, hello.sendBufferSize);
    // With 65535 both ways here and a client that receives 16384 and sends 8192, this side ends up
    // receiving at most 8192 and sending at most 16384 per chunk.
    limits.sendBufferSize = std::min(limits.sendBufferSize, hello.receiveBufferSize);
    limits.peerMaxMessageSize = hello.maxMessageSize;
    limits.peerMaxChunkCount = hello.maxChunkCount;
    ack.protocolVersion = 0;
    ack.receiveBufferSize = limits.receiveBufferSize;
    ack.sendBufferSize = limits.sendBufferSize;
    ack.maxMessageSize = limits.maxMessageSize;
    ack.maxChunkCount = limits.maxChunkCount;
    return kUaGood;
}
