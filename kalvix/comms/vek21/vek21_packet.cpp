#include "kalvix/comms/vek21/vek21_packet.h"

#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/vek21/vek21_wire.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

bool IsUpperCaseName(const unsigned char* name)
{
    for (int i = 0; i < 4; ++i)
        if (name[i] < 'A' || name[i] > 'Z')
            return false;
    return true;
}

bool IsAccessLetter(unsigned char letter)
{
    return letter == 'R' || letter == 'W' || letter == 'A';
}

void WriteNameCode(std::uint32_t code, unsigned char* destination)
{
    for (int i = 0; i < 4; ++i)
        destination[i] = static_cast<unsigned char>(code >> (24 - 8 * i));
}

std::uint32_t ReadNameCode(const unsigned char* name)
{
    return (std::uint32_t{name[0]} << 24) | (std::uint32_t{name[1]} << 16) | (std::uint32_t{name[2]} << 8) | name[3];
}

// The four name bytes of a text, false when it has fewer than four.
bool NameFromText(const char* text, unsigned char* name)
{
    if (!text || std::strlen(text) < 4)
        return false;
    std::memcpy(name, text, 4);
    return true;
}

// The escaped part of a received or outgoing frame: [first, first + count).
struct SVek21EscapedRange {
    long first = 0;
    long count = 0;
};

SVek21EscapedRange EscapedRangeOf(CVek21Packet& packet)
{
    const long length = packet.GetPacketLength();
    const unsigned char type = packet.GetType();
    SVek21EscapedRange range;
    if (type == 'T' || type == 't') {
        range.first = 2;
        range.count = length - 4;
    } else if (type == 'Y') {
        range.first = 1;
        range.count = length - 3;
    } else {
        long header = 10;
        if (type == 'Q')
            header = 2;
        else if (type == 'R')
            header = packet.IsLongFrame() ? 15 : 11;
        else if (packet.IsLongFrame())
            header = 14;
        range.first = header;
        range.count = length - header - 6;
    }
    // A frame shorter than its kind's header and trailer has nothing escaped.
    if (range.first > length)
        range.first = length;
    if (range.count < 0 || range.first + range.count > length)
        range.count = 0;
    return range;
}

// The frame with the range escaped or unescaped, the rest as it stands.
std::vector<unsigned char> RecodeFrame(const unsigned char* frame, long length, SVek21EscapedRange range, int escape)
{
    std::vector<unsigned char> out(static_cast<size_t>(length + range.count));
    std::memcpy(out.data(), frame, static_cast<size_t>(range.first));
    const long middle = Vek21EscapeBytes(frame + range.first, out.data() + range.first, range.count, escape);
    const long tail = length - range.first - range.count;
    std::memcpy(out.data() + range.first + middle, frame + range.first + range.count, static_cast<size_t>(tail));
    out.resize(static_cast<size_t>(range.first + middle + tail));
    return out;
}

}  // namespace

bool IsVek21PacketType(unsigned char letter)
{
    switch (letter) {
    case 'C': case 'R': case 'Q': case 'T': case 't': case 'Y':
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- CVek21Packet

CVek21Packet::CVek21Packet(unsigned char* bytes, long length, int copy)
{
    SetPacket(bytes, length, copy);
}

CVek21Packet::CVek21Packet(const CVek21Packet& other)
{
    CopyFrame(other);
}

CVek21Packet& CVek21Packet::operator=(const CVek21Packet& other)
{
    if (this != &other)
        CopyFrame(other);
    return *this;
}

CVek21Packet::~CVek21Packet()
{
    ClearFrame();
}

void CVek21Packet::ClearFrame()
{
    m_ownedPacket.reset();
    m_pPacket = nullptr;
    m_lPacketLength = 0;
    m_bValidityKnown = 0;
    m_lValidity = 0;
}

void CVek21Packet::CopyFrame(const CVek21Packet& other)
{
    ClearFrame();
    if (other.m_pPacket && other.m_lPacketLength > 0) {
        m_ownedPacket = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(other.m_lPacketLength));
        m_pPacket = m_ownedPacket.get();
        std::memcpy(m_pPacket, other.m_pPacket, static_cast<size_t>(other.m_lPacketLength));
        m_lPacketLength = other.m_lPacketLength;
    }
    m_lValidity = other.m_lValidity;
    m_bValidityKnown = other.m_bValidityKnown;
    m_bTrace = other.m_bTrace;
}

unsigned char* CVek21Packet::NewFrame(long length)
{
    ClearFrame();
    m_ownedPacket = std::make_unique<unsigned char[]>(static_cast<size_t>(length));
    m_pPacket = m_ownedPacket.get();
    m_lPacketLength = length;
    m_bTrace = 0;
    return m_pPacket;
}

void CVek21Packet::SetPacket(unsigned char* bytes, long length, int copy)
{
    if (!bytes || length < 7)
        return;
    if (!copy && bytes == m_pPacket) {
        // The frame it already holds: only the length can change.
        m_lPacketLength = length;
        Invalidate();
        m_bTrace = 0;
        return;
    }
    if (copy) {
        auto owned = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(length));
        std::memcpy(owned.get(), bytes, static_cast<size_t>(length));
        ClearFrame();
        m_ownedPacket = std::move(owned);
        m_pPacket = m_ownedPacket.get();
    } else {
        ClearFrame();
        m_pPacket = bytes;
    }
    m_lPacketLength = length;
    m_bTrace = 0;
}

void CVek21Packet::AppendData(const unsigned char* bytes, long n)
{
    if (!m_ownedPacket || !m_pPacket || !bytes || n <= 0)
        return;
    Invalidate();
    auto grown = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(m_lPacketLength + n));
    std::memcpy(grown.get(), m_pPacket, static_cast<size_t>(m_lPacketLength));
    std::memcpy(grown.get() + m_lPacketLength, bytes, static_cast<size_t>(n));
    m_ownedPacket = std::move(grown);
    m_pPacket = m_ownedPacket.get();
    m_lPacketLength += n;
    Finalise('X');
}

const unsigned char* CVek21Packet::GetTrailer() const
{
    return m_pPacket && m_lPacketLength >= 6 ? m_pPacket + m_lPacketLength - 6 : nullptr;
}

long CVek21Packet::GetDataLength()
{
    return 0;
}

const unsigned char* CVek21Packet::GetData()
{
    return nullptr;
}

int CVek21Packet::FinaliseShort(unsigned char type)
{
    Invalidate();
    if (!m_pPacket || m_lPacketLength < 8)
        return 0;
    m_pPacket[0] = '[';
    if (IsVek21PacketType(type))
        m_pPacket[1] = type;
    Vek21WriteHex(Vek21Crc(m_pPacket + 1, m_lPacketLength - 7), m_pPacket + m_lPacketLength - 6, 4);
    m_pPacket[m_lPacketLength - 2] = ']';
    m_pPacket[m_lPacketLength - 1] = ']';
    return 1;
}

int CVek21Packet::Finalise(unsigned char type)
{
    return FinaliseShort(type);
}

int CVek21Packet::Validate()
{
    return m_pPacket && m_lPacketLength > 1 && IsVek21PacketType(m_pPacket[1]) ? 1 : 0;
}

int CVek21Packet::CheckFrameCrc()
{
    return 1;
}

int CVek21Packet::IsValid()
{
    if (!m_bValidityKnown) {
        m_lValidity = Validate();
        m_bValidityKnown = 1;
    }
    return m_lValidity;
}

void CVek21Packet::SetValidity(int validity)
{
    m_lValidity = validity;
    m_bValidityKnown = 1;
}

unsigned char CVek21Packet::GetType() const
{
    if (!m_pPacket || m_lPacketLength < 2 || !IsVek21PacketType(m_pPacket[1]))
        return 'X';
    return m_pPacket[1];
}

void CVek21Packet::SetType(unsigned char letter)
{
    if (m_pPacket && m_lPacketLength > 7 && IsVek21PacketType(letter)) {
        m_pPacket[1] = letter;
        Invalidate();
    }
}

unsigned char CVek21Packet::GetStatus()
{
    return IsValid() && m_lPacketLength > 2 ? m_pPacket[2] : 0;
}

std::string CVek21Packet::GetCommandName()
{
    if (!IsValid() || m_lPacketLength < 6)
        return {};
    return std::string(reinterpret_cast<const char*>(m_pPacket + 2), 4);
}

std::string CVek21Packet::GetResponseName()
{
    if (!IsValid() || m_lPacketLength < 7)
        return {};
    return std::string(reinterpret_cast<const char*>(m_pPacket + 3), 4);
}

unsigned char CVek21Packet::GetAccess()
{
    return IsValid() && m_lPacketLength > 6 ? m_pPacket[6] : 0;
}

unsigned char CVek21Packet::GetResponseAccess()
{
    return IsValid() && m_lPacketLength > 7 ? m_pPacket[7] : 0;
}

std::uint32_t CVek21Packet::GetCommandCode()
{
    return IsValid() && m_lPacketLength >= 6 ? ReadNameCode(m_pPacket + 2) : 0;
}

std::uint32_t CVek21Packet::GetResponseCode()
{
    return IsValid() && m_lPacketLength >= 7 ? ReadNameCode(m_pPacket + 3) : 0;
}

const unsigned char* CVek21Packet::GetChecksumField() const
{
    return m_pPacket && m_lPacketLength > 6 ? m_pPacket + m_lPacketLength - 6 : nullptr;
}

const unsigned char* CVek21Packet::GetChecksumData() const
{
    return m_pPacket && m_lPacketLength > 6 ? m_pPacket + 6 : nullptr;
}

int CVek21Packet::RewriteHeaderField(long minimumLength, long offset, const unsigned char* bytes, long count)
{
    if (!m_pPacket || !bytes || m_lPacketLength < minimumLength)
        return 0;
    std::memcpy(m_pPacket + offset, bytes, static_cast<size_t>(count));
    return Finalise(m_pPacket[1]);
}

// Where the header fields of commands and responses stand: frames shorter
// than the minimum (16 and 17 bytes) have no such fields.
struct SVek21HeaderLayout {
    long minimumLength;
    long nameOffset;
    long accessOffset;
    long lengthOffset;
};
constexpr SVek21HeaderLayout kVek21CommandHeader = {16, 2, 6, 7};
constexpr SVek21HeaderLayout kVek21ResponseHeader = {17, 3, 7, 8};

int CVek21Packet::SetHeaderName(const SVek21HeaderLayout& layout, const unsigned char* name)
{
    return name ? RewriteHeaderField(layout.minimumLength, layout.nameOffset, name, 4) : 0;
}

int CVek21Packet::SetHeaderDataLength(const SVek21HeaderLayout& layout, long n)
{
    if (n < 0)
        return 0;
    unsigned char digits[3];
    Vek21WriteDecimal(n, digits, 3);
    return RewriteHeaderField(std::max(layout.minimumLength, n + layout.minimumLength), layout.lengthOffset, digits, 3);
}

int CVek21Packet::SetCommandAccess(unsigned char access)
{
    return RewriteHeaderField(kVek21CommandHeader.minimumLength, kVek21CommandHeader.accessOffset, &access, 1);
}

int CVek21Packet::SetCommandName(const char* name)
{
    unsigned char bytes[4];
    return SetHeaderName(kVek21CommandHeader, NameFromText(name, bytes) ? bytes : nullptr);
}

int CVek21Packet::SetCommandDataLength(long n)
{
    return SetHeaderDataLength(kVek21CommandHeader, n);
}

// ------------------------------------------------- commands and responses

void CVek21HeaderedPacket::Build(unsigned char status, const unsigned char* name, unsigned char access, long n,
                                 const unsigned char* data)
{
    if (!name || n < 0 || n > 999)
        return;
    const long lengthOffset = LengthOffset();
    const bool longFrame = n > kVek21MaxShortData;
    const long frameLength = n + lengthOffset + (longFrame ? 13 : 9);
    unsigned char* frame = NewFrame(frameLength);
    frame[0] = longFrame ? '{' : '[';
    frame[1] = TypeLetter();
    if (status)
        frame[2] = status;
    std::memcpy(frame + lengthOffset - 5, name, 4);
    frame[lengthOffset - 1] = access;
    Vek21WriteDecimal(n, frame + lengthOffset, 3);
    if (data && n > 0)
        std::memcpy(frame + DataOffset(), data, static_cast<size_t>(n));
    Finalise(TypeLetter());
}

long CVek21HeaderedPacket::GetDataLength()
{
    if (!IsValid() || m_lPacketLength < LengthOffset() + 3)
        return 0;
    return Vek21ParseDecimal(m_pPacket + LengthOffset(), 3);
}

const unsigned char* CVek21HeaderedPacket::GetData()
{
    const long n = GetDataLength();
    if (n <= 0 || DataOffset() + n > m_lPacketLength)
        return nullptr;
    return m_pPacket + DataOffset();
}

int CVek21HeaderedPacket::Finalise(unsigned char type)
{
    if (!IsLongFrame())
        return FinaliseShort(type);
    Invalidate();
    const long lengthOffset = LengthOffset();
    if (m_lPacketLength < lengthOffset + 13)
        return 0;
    m_pPacket[0] = '{';
    if (IsVek21PacketType(type))
        m_pPacket[1] = type;
    Vek21WriteHex(Vek21Crc(m_pPacket + 1, lengthOffset + 2), m_pPacket + lengthOffset + 3, 4);
    long n = Vek21ParseDecimal(m_pPacket + lengthOffset, 3);
    const long room = m_lPacketLength - 6 - (lengthOffset + 7);
    if (n > room)
        n = room;
    Vek21WriteHex(Vek21Crc(m_pPacket + lengthOffset + 7, n), m_pPacket + m_lPacketLength - 6, 4);
    m_pPacket[m_lPacketLength - 2] = '}';
    m_pPacket[m_lPacketLength - 1] = '}';
    return 1;
}

int CVek21HeaderedPacket::Validate()
{
    if (!CVek21Packet::Validate())
        return 0;
    const long lengthOffset = LengthOffset();
    const long shortMinimum = lengthOffset + 9;
    const long longMinimum = lengthOffset + 13;
    const bool response = TypeLetter() == 'R';
    const unsigned char* p = m_pPacket;
    const long length = m_lPacketLength;
    if (length < shortMinimum)
        return 1;  // a query frame: its letter is all it has
    if (IsLongFrame() && length < longMinimum)
        return 0;
    if (response && p[2] != 'A' && p[2] != 'B' && p[2] != 'N')
        return 0;
    if (!IsAccessLetter(p[lengthOffset - 1]) || !IsUpperCaseName(p + lengthOffset - 5))
        return 0;
    const long n = Vek21ParseDecimal(p + lengthOffset, 3);
    if (IsLongFrame()) {
        if (Vek21Crc(p + 1, lengthOffset + 2) != Vek21ParseHex(p + lengthOffset + 3, 4))
            return 0;
        if (n + longMinimum != length)
            return 0;
        return Vek21Crc(p + lengthOffset + 7, n) == Vek21ParseHex(p + length - 6, 4) ? 1 : 0;
    }
    if (Vek21Crc(p + 1, length - 7) != Vek21ParseHex(p + length - 6, 4))
        return 0;
    return n + shortMinimum == length ? 1 : 0;
}

int CVek21HeaderedPacket::SetData(const unsigned char* bytes, long n)
{
    if (!m_pPacket || !bytes || n < 0)
        return 0;
    const long minimum = n + LengthOffset() + (IsLongFrame() ? 13 : 9);
    if (m_lPacketLength < minimum)
        return 0;
    std::memcpy(m_pPacket + DataOffset(), bytes, static_cast<size_t>(n));
    return Finalise(m_pPacket[1]);
}

CVek21Command::CVek21Command(std::uint32_t code, unsigned char access, long n, const unsigned char* data)
{
    unsigned char name[4];
    WriteNameCode(code, name);
    Build(0, name, access, n, data);
}

CVek21Command::CVek21Command(const char* text, unsigned char access, long n, const unsigned char* data)
{
    unsigned char name[4];
    if (NameFromText(text, name))
        Build(0, name, access, n, data);
}

CVek21Response::CVek21Response(unsigned char status, std::uint32_t code, unsigned char access, long n,
                               const unsigned char* data)
{
    unsigned char name[4];
    WriteNameCode(code, name);
    Build(status, name, access, n, data);
}

CVek21Response::CVek21Response(unsigned char status, const char* text, unsigned char access, long n,
                               const unsigned char* data)
{
    unsigned char name[4];
    if (NameFromText(text, name))
        Build(status, name, access, n, data);
}

int CVek21Response::ExtractDelayedResponse(CVek21Response& other)
{
    if (!other.IsValid())
        return 0;
    const long carried = other.GetDataLength();
    const unsigned char* data = other.GetData();
    if (carried <= 7 || !data)
        return 0;
    const std::vector<unsigned char> inner(data + 3, data + carried);
    unsigned char* frame = NewFrame(carried + 4);
    frame[0] = carried <= 42 ? '[' : '{';
    std::memcpy(frame + 1, inner.data(), inner.size());
    return Finalise('R');
}

// ------------------------------------------------------- telemetry frames

CVek21TelemetryPacket::CVek21TelemetryPacket(unsigned char* bytes, long length, int copy)
{
    SetPacket(bytes, length, copy);
}

CVek21TelemetryPacket::CVek21TelemetryPacket(const CVek21TelemetryPacket& other)
    : CVek21Packet(other), m_bNormalised(other.m_bNormalised)
{
}

CVek21TelemetryPacket& CVek21TelemetryPacket::operator=(const CVek21TelemetryPacket& other)
{
    if (this != &other) {
        CopyFrame(other);
        m_bNormalised = other.m_bNormalised;
    }
    return *this;
}

void CVek21TelemetryPacket::SetPacket(unsigned char* bytes, long length, int copy)
{
    if (!bytes || length < 7)
        return;
    CVek21Packet::SetPacket(bytes, length, copy);
    m_bNormalised = 0;
}

long CVek21TelemetryPacket::GetDataLength()
{
    return m_pPacket && m_lPacketLength > 7 ? m_pPacket[2] : 0;
}

long CVek21TelemetryPacket::GetAvailableDataLength() const
{
    if (!m_pPacket || m_lPacketLength < VEK21_TELEM_FRAME_LENGTH)
        return 0;
    const long room = m_lPacketLength - VEK21_TELEM_FRAME_LENGTH;
    return m_pPacket[2] < room ? m_pPacket[2] : room;
}

const unsigned char* CVek21TelemetryPacket::GetCrcField() const
{
    return m_pPacket && m_lPacketLength >= 4 ? m_pPacket + m_lPacketLength - 4 : nullptr;
}

int CVek21TelemetryPacket::Finalise(unsigned char type)
{
    Invalidate();
    if (!m_pPacket || m_lPacketLength < VEK21_TELEM_FRAME_LENGTH)
        return 0;
    m_pPacket[1] = type;
    const long n = m_pPacket[2];
    if (3 + n > m_lPacketLength - 4)
        return 0;
    Vek21Write16(m_pPacket + m_lPacketLength - 4, Vek21Crc(m_pPacket + 2, n + 1), 0);
    return 1;
}

bool CVek21TelemetryPacket::CheckTelemetryCrc(std::uint16_t* received, std::uint16_t* computed)
{
    int error = 0;
    if (!m_pPacket || m_lPacketLength <= VEK21_TELEM_FRAME_LENGTH)
        error = 2;
    else if (3 + m_pPacket[2] + 2 > m_lPacketLength)
        error = 1;
    if (error) {
        if (m_bTrace) {
            char line[48];
            std::snprintf(line, sizeof line, "CRC Error Code=%d\r\n", error);
            WriteTextToTelemetryFile(line);
        }
        return false;
    }
    const long n = m_pPacket[2];
    const std::uint16_t inFrame = Vek21Read16(m_pPacket + 3 + n, 0);
    const std::uint16_t calculated = Vek21Crc(m_pPacket + 2, n + 1);
    if (received)
        *received = inFrame;
    if (computed)
        *computed = calculated;
    if (m_bTrace)
        Vek21TraceCheck(m_pPacket + 2, n + 1, inFrame == calculated ? "FO-" : "FX-", "CRC: ", inFrame, calculated);
    return inFrame == calculated;
}

int CVek21TelemetryPacket::CheckFrameCrc()
{
    return CheckTelemetryCrc(nullptr, nullptr) ? 1 : 0;
}

int CVek21TelemetryPacket::Validate()
{
    if (!CVek21Packet::Validate()) {
        if (m_bTrace) {
            WriteTextToTelemetryFile("Validate Error 2\r\n");
            WritePacketToTelemetryFile(m_pPacket, static_cast<int>(m_lPacketLength));
        }
        return 0;
    }
    const long n = m_pPacket[2];
    if (n != m_lPacketLength - VEK21_TELEM_FRAME_LENGTH) {
        if (m_bTrace) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Validate Legnth Error (lDataLength=%ld) (m_lPacketLength - VEK21_TELEM_FRAME_LENGTH=%ld) "
                          "(m_lPacketLength=%ld)\r\n",
                          n, m_lPacketLength - VEK21_TELEM_FRAME_LENGTH, m_lPacketLength);
            WriteTextToTelemetryFile(line);
            WritePacketToTelemetryFile(m_pPacket, static_cast<int>(m_lPacketLength));
        }
        return 0;
    }
    return CheckFrameCrc();
}

unsigned char* CVek21TelemetryPacket::GetTelemetryData(int normalise)
{
    if (!m_pPacket || m_lPacketLength < 3)
        return nullptr;
    unsigned char* data = m_pPacket + 3;
    // The fix reinterprets bytes the check already covered as received, so
    // the cached validity stays and the CRC is not recomputed.
    if (normalise && !m_bNormalised) {
        const long available = GetAvailableDataLength();
        if (IsReducedTelemetry()) {
            if (available >= 5 && data[3] == 0) {
                data[3] = data[4];
                data[4] = 0;
            }
        } else if (available >= 23 && data[22] < 0x20) {
            // The old layout kept the logger word one byte further on.
            data[3] = data[5];
            data[5] = data[4];
            data[4] = 0;
        }
    }
    m_bNormalised = 1;
    return data;
}

unsigned char* CVek21TelemetryPacket::BuildTelemetryFrame(int shortFrame, int channels, int reduced)
{
    if (channels < 0)
        channels = 0;
    const long length = (reduced ? 26 : (shortFrame ? 40 : 46)) + 2L * channels;
    unsigned char* frame = NewFrame(length);
    frame[0] = shortFrame ? '[' : '{';
    frame[1] = reduced ? 't' : 'T';
    frame[2] = static_cast<unsigned char>(length - VEK21_TELEM_FRAME_LENGTH);
    frame[length - 2] = shortFrame ? ']' : '}';
    frame[length - 1] = shortFrame ? ']' : '}';
    m_bNormalised = 1;
    return frame + length - 4;
}

int CVek21TelemetryPacket::ConvertReducedToLong()
{
    if (!IsReducedTelemetry() || !IsValid())
        return 0;
    CVek21TelemetryPacket copy(*this);
    const unsigned char* reduced = copy.GetTelemetryData(1);
    const long available = copy.GetAvailableDataLength();
    if (!reduced || available < 19)
        return 0;
    const std::uint32_t mask = Vek21Read16(reduced + 17, 0) | Vek21HighNibbleToMaskBits(Vek21Read16(reduced + 13, 0));
    const int channels = std::popcount(mask);
    // The values must all be there: the mask alone does not say so.
    if (available < 19 + 2L * channels)
        return 0;
    BuildTelemetryFrame(1, channels, 0);
    unsigned char* data = m_pPacket + 3;
    std::memcpy(data + 0, reduced + 0, 3);    // sequence number
    std::memcpy(data + 3, reduced + 3, 2);    // logger word
    std::memcpy(data + 6, reduced + 5, 8);    // transducer-interface slots
    std::memcpy(data + 14, reduced + 13, 2);  // internal temperature, mask bits 16-19
    std::memcpy(data + 28, reduced + 15, 2);  // status word
    std::memcpy(data + 31, reduced + 17, 2);  // probe mask bits 0-15
    std::memcpy(data + 33, reduced + 19, static_cast<size_t>(2 * channels));
    Finalise('T');
    const int validity = IsValid();
    if (validity)
        return validity;
    *this = copy;
    return 0;
}

// ------------------------------------------------------------ radio frames

const unsigned char* CVekRax21TelemetryPacket::GetCrcField() const
{
    return m_pPacket && m_lPacketLength >= 4 ? m_pPacket + m_lPacketLength - 4 : nullptr;
}

const unsigned char* CVekRax21TelemetryPacket::GetTelemetryFrameData() const
{
    return m_pPacket && m_lPacketLength >= 2 + kVek21RadioFrameDataLength ? m_pPacket + 2 : nullptr;
}

int CVekRax21TelemetryPacket::Finalise(unsigned char type)
{
    Invalidate();
    if (!m_pPacket || m_lPacketLength < 6)
        return 0;
    const long length = m_lPacketLength;
    m_pPacket[0] = '[';
    m_pPacket[1] = type;
    m_pPacket[length - 2] = ']';
    m_pPacket[length - 1] = ']';
    if (length >= 13)
        Vek21Write16(m_pPacket + length - 6, Vek21ByteSum(GetChecksumData(), length - 12), 1);
    Vek21Write16(m_pPacket + length - 4, Vek21Crc(m_pPacket + 1, length - 5), 0);
    return 1;
}

unsigned char* CVekRax21TelemetryPacket::InitRax21Frame()
{
    unsigned char* frame = NewFrame(kVek21RadioFrameLength);
    frame[0] = '[';
    frame[1] = 'Y';
    frame[kVek21RadioFrameLength - 2] = ']';
    frame[kVek21RadioFrameLength - 1] = ']';
    return frame + kVek21RadioFrameLength - 4;
}

int CVekRax21TelemetryPacket::CheckRax21Checksum(int skipCrc, int* code)
{
    int result = 0;
    if (!m_pPacket || m_lPacketLength < 13) {
        if (code)
            *code = 1;
        return 0;
    }
    const long length = m_lPacketLength;
    if (m_bTrace)
        WriteTextToTelemetryFile("Rax21 Packet Checksum Check\r\n");
    const unsigned char* summed = GetChecksumData();
    const std::uint16_t sumInFrame = Vek21Read16(GetChecksumField(), 1);
    const std::uint16_t sum = Vek21ByteSum(summed, length - 12);
    if (sum != sumInFrame) {
        if (m_bTrace) {
            WriteTextToTelemetryFile("CSUM bad\r\n");
            Vek21TraceCheck(summed, length - 12, "XX-", "CSUM: ", sumInFrame, sum);
        }
        if (code)
            *code = 2;
        return 0;
    }
    if (m_bTrace)
        Vek21TraceCheck(summed, length - 12, "OK-", "CSUM: ", sumInFrame, sum);
    if (!skipCrc) {
        const std::uint16_t crcInFrame = Vek21Read16(m_pPacket + length - 4, 0);
        const std::uint16_t crc = Vek21Crc(m_pPacket + 1, length - 5);
        if (m_bTrace)
            Vek21TraceCheck(m_pPacket + 1, length - 5, crc == crcInFrame ? "OK-" : "XX-", "CRC: ", crcInFrame, crc);
        if (crc != crcInFrame) {
            if (code)
                *code = 3;
            return 0;
        }
    }
    result = 1;
    if (code)
        *code = 0;
    return result;
}

int CVekRax21TelemetryPacket::ValidateRax21(int skipCrc, int* code)
{
    int local = 0;
    int* out = code ? code : &local;
    if (!m_pPacket) {
        *out = 1;
        return 0;
    }
    const long length = m_lPacketLength;
    if (length < 3 || m_pPacket[0] != '[' || m_pPacket[length - 2] != ']' || m_pPacket[length - 1] != ']') {
        *out = 4;
        return 0;
    }
    if (length - 6 <= 38) {
        *out = 1;
        return 0;
    }
    return CheckRax21Checksum(skipCrc, out);
}

int CVekRax21TelemetryPacket::Validate()
{
    int code = 0;
    return ValidateRax21(0, &code);
}

int CVekRax21TelemetryPacket::CheckFrameCrc()
{
    int code = 0;
    return CheckRax21Checksum(0, &code);
}

int CVekRax21TelemetryPacket::ValidateChecksumOnly()
{
    int code = 0;
    const int validity = ValidateRax21(1, &code);
    SetValidity(validity);
    return validity;
}

// ----------------------------------------------------------- free functions

std::vector<unsigned char> Vek21EscapeForSend(CVek21Packet* packet)
{
    if (!packet || !packet->GetPacket() || packet->GetPacketLength() <= 0)
        return {};
    return RecodeFrame(packet->GetPacket(), packet->GetPacketLength(), EscapedRangeOf(*packet), 1);
}

void Vek21Unescape(CVek21Packet* packet)
{
    if (!packet)
        return;
    const unsigned char* frame = packet->GetPacket();
    const long length = packet->GetPacketLength();
    if (!frame || length <= 7)
        return;
    const unsigned char end = frame[0] == '[' ? ']' : frame[0] == '{' ? '}' : 0;
    if (!end || frame[length - 2] != end || frame[length - 1] != end)
        return;
    std::vector<unsigned char> plain = RecodeFrame(frame, length, EscapedRangeOf(*packet), 0);
    packet->SetPacket(plain.data(), static_cast<long>(plain.size()), 1);
}

int Vek21IsCompleteFrame(CVek21Packet* packet)
{
    if (!packet || !packet->GetPacket())
        return 0;
    const long length = packet->GetPacketLength();
    const unsigned char type = packet->GetType();
    if (length > 16 && type == 'R' && packet->IsValid())
        return 1;
    if (length > 6 && (type == 'T' || type == 't') && packet->IsValid())
        return 1;
    if (length == 8) {
        const char* frame = reinterpret_cast<const char*>(packet->GetPacket());
        if (std::memcmp(frame, "[QZZZZ]]", 8) == 0 || std::memcmp(frame, "[QRRRR]]", 8) == 0)
            return 1;
    }
    return 0;
}
