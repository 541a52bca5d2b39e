// The frames of the 21-series logger protocol and of the Rax21 radio module.
//
// Byte 0 of a frame is the start character ("[" short, "{" long) and byte 1
// its type letter: C command, R response, Q query, T telemetry (normal
// layout), t telemetry (reduced layout), Y radio frame; any other letter is
// reported as X. A packet holds its frame either owned (freed with the
// packet) or borrowed from the caller. Every change to the bytes clears the
// cached validity; IsValid runs Validate once and keeps the answer.
//
// Command frames: "[C" name(4) access(1) length(3 decimal) data CRC(4 hex)
// "]]" for up to 32 data bytes, else "{C" name access length headerCRC(4)
// data dataCRC(4) "}}". Responses carry a status letter (A accepted, B busy,
// N refused) after the "R". Telemetry frames: start, letter, data length n,
// n data bytes, CRC (little-endian) of the length byte and the data, end.
// Radio frames: always 45 bytes (see CVekRax21TelemetryPacket).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr long VEK21_TELEM_FRAME_LENGTH = 7;
constexpr long kVek21RadioFrameLength = 45;
constexpr long kVek21RadioFrameDataLength = 39;  // RX to the sum
constexpr long kVek21RadioPayloadOffset = 14;
constexpr long kVek21RadioPayloadLength = 25;
constexpr long kVek21MaxShortData = 32;

bool IsVek21PacketType(unsigned char letter);
struct SVek21HeaderLayout;

class CVek21Packet
{
public:
    CVek21Packet() = default;
    CVek21Packet(unsigned char* bytes, long length, int copy);
    CVek21Packet(const CVek21Packet& other);
    CVek21Packet& operator=(const CVek21Packet& other);
    virtual ~CVek21Packet();

    // A length below 7 leaves the packet unchanged. Otherwise the owned frame
    // is freed and the bytes are copied (copy set) or borrowed.
    virtual void SetPacket(unsigned char* bytes, long length, int copy);
    // Appends to an owned frame and finalises it with the letter X.
    virtual void AppendData(const unsigned char* bytes, long n);
    virtual const unsigned char* GetTrailer() const;
    virtual long GetDataLength();
    virtual const unsigned char* GetData();
    // Rewrites start, type letter, check values and end; 1 when written.
    virtual int Finalise(unsigned char type);
    virtual int Validate();
    virtual int CheckFrameCrc();

    int IsValid();
    void SetValidity(int validity);
    unsigned char GetType() const;
    void SetType(unsigned char letter);
    unsigned char GetStatus();
    std::string GetCommandName();
    std::string GetResponseName();
    unsigned char GetAccess();
    unsigned char GetResponseAccess();
    std::uint32_t GetCommandCode();
    std::uint32_t GetResponseCode();
    bool IsLongFrame() const { return m_pPacket && m_lPacketLength > 0 && m_pPacket[0] == '{'; }
    bool IsShortFrame() const { return m_pPacket && m_lPacketLength > 0 && m_pPacket[0] == '['; }
    bool IsReducedTelemetry() const { return m_pPacket && m_lPacketLength > 1 && m_pPacket[1] == 't'; }
    unsigned char* GetPacket() const { return m_pPacket; }
    long GetPacketLength() const { return m_lPacketLength; }
    bool OwnsPacket() const { return m_ownedPacket != nullptr; }
    // The two bytes before the 4-byte trailer of a radio frame.
    const unsigned char* GetChecksumField() const;
    const unsigned char* GetChecksumData() const;
    void SetTrace(int trace) { m_bTrace = trace; }
    int GetTrace() const { return m_bTrace; }

    // Header fields rewritten in place, then finalised; 0 when the frame is
    // too short for the field.
    int SetCommandAccess(unsigned char access);
    int SetCommandName(const char* name);
    int SetCommandDataLength(long n);

protected:
    // Frees an owned frame and takes a new owned one of length bytes, zeroed.
    unsigned char* NewFrame(long length);
    void CopyFrame(const CVek21Packet& other);
    void ClearFrame();
    // Copies count bytes to offset in a frame of at least minimumLength
    // bytes and finalises; 0 when the frame is shorter.
    int RewriteHeaderField(long minimumLength, long offset, const unsigned char* bytes, long count);
    int SetHeaderName(const SVek21HeaderLayout& layout, const unsigned char* name);
    int SetHeaderDataLength(const SVek21HeaderLayout& layout, long n);
    void Invalidate() { m_bValidityKnown = 0; }
    // Finalise of a short frame: "[", letter, hex CRC of bytes 1 to length - 7, "]]".
    int FinaliseShort(unsigned char type);

    // The frame: m_ownedPacket when the packet holds its own copy, otherwise
    // bytes lent by the caller.
    unsigned char* m_pPacket = nullptr;
    std::unique_ptr<unsigned char[]> m_ownedPacket;
    long m_lPacketLength = 0;
    int m_lValidity = 0;
    int m_bValidityKnown = 0;
    int m_bTrace = 0;
};

// Shared by commands and responses: the header up to the data is
// headerLength bytes in a short frame (+4 in a long one).
class CVek21HeaderedPacket : public CVek21Packet
{
public:
    using CVek21Packet::CVek21Packet;
    long GetDataLength() override;
    const unsigned char* GetData() override;
    int Finalise(unsigned char type) override;
    int Validate() override;
    // Frame byte 1 on.
    const unsigned char* GetHeader() const { return m_pPacket ? m_pPacket + 1 : nullptr; }
    // Copies n bytes to the data position and finalises; the length digits
    // stay.
    int SetData(const unsigned char* bytes, long n);

protected:
    // Offset of the length digits, of the data in a short frame, the type
    // letter and whether a status letter leads the name.
    virtual long LengthOffset() const = 0;
    long ShortDataOffset() const { return LengthOffset() + 3; }
    long DataOffset() const { return IsLongFrame() ? ShortDataOffset() + 4 : ShortDataOffset(); }
    virtual unsigned char TypeLetter() const = 0;
    // Builds the frame: status (0 for none), name, access, n data bytes.
    void Build(unsigned char status, const unsigned char* name, unsigned char access, long n, const unsigned char* data);
};

class CVek21Command : public CVek21HeaderedPacket
{
public:
    CVek21Command() = default;
    CVek21Command(unsigned char* bytes, long length, int copy) : CVek21HeaderedPacket(bytes, length, copy) {}
    CVek21Command(std::uint32_t code, unsigned char access, long n, const unsigned char* data);
    CVek21Command(const char* name, unsigned char access, long n, const unsigned char* data);
    CVek21Command(const CVek21Command& other) = default;
    CVek21Command& operator=(const CVek21Command& other) = default;

protected:
    long LengthOffset() const override { return 7; }
    unsigned char TypeLetter() const override { return 'C'; }
};

class CVek21Response : public CVek21HeaderedPacket
{
public:
    CVek21Response() = default;
    CVek21Response(unsigned char* bytes, long length, int copy) : CVek21HeaderedPacket(bytes, length, copy) {}
    CVek21Response(unsigned char status, std::uint32_t code, unsigned char access, long n, const unsigned char* data);
    CVek21Response(unsigned char status, const char* name, unsigned char access, long n, const unsigned char* data);
    CVek21Response(const CVek21Response& other) = default;
    CVek21Response& operator=(const CVek21Response& other) = default;

    // Rebuilds the response carried from data byte 3 on in another (valid)
    // response; the packet is unchanged when there is none.
    int ExtractDelayedResponse(CVek21Response& other);

protected:
    long LengthOffset() const override { return 8; }
    unsigned char TypeLetter() const override { return 'R'; }
};

class CVek21TelemetryPacket : public CVek21Packet
{
public:
    CVek21TelemetryPacket() = default;
    CVek21TelemetryPacket(unsigned char* bytes, long length, int copy);
    CVek21TelemetryPacket(const CVek21TelemetryPacket& other);
    CVek21TelemetryPacket& operator=(const CVek21TelemetryPacket& other);

    void SetPacket(unsigned char* bytes, long length, int copy) override;
    const unsigned char* GetTrailer() const override { return GetCrcField(); }
    long GetDataLength() override;
    const unsigned char* GetData() override { return nullptr; }
    int Finalise(unsigned char type) override;
    int Validate() override;
    int CheckFrameCrc() override;

    // The last four bytes.
    const unsigned char* GetCrcField() const;
    // Data byte 0 (frame byte 3). The first call may fix the old layout of
    // data bytes 3 to 5 when normalise is set.
    unsigned char* GetTelemetryData(int normalise);
    bool IsNormalised() const { return m_bNormalised != 0; }
    // The data bytes actually in the frame: the length byte, at most what
    // the frame holds.
    long GetAvailableDataLength() const;
    // The stored and the computed CRC; true when they match.
    bool CheckTelemetryCrc(std::uint16_t* received, std::uint16_t* computed);
    // A valid reduced frame becomes a normal short frame; the new validity,
    // or 0 with the packet unchanged.
    int ConvertReducedToLong();
    // A new owned frame for c channels with start, letter, length byte and
    // end in place; returns the CRC field.
    unsigned char* BuildTelemetryFrame(int shortFrame, int channels, int reduced);

private:
    int m_bNormalised = 0;
};

// The 45-byte radio frame: "[Y", RX(2, LE), RSSI, AFC, PFC, TX(2, BE),
// FSize, TAG, RPC, RFC, DLC, 25 payload bytes, sum of bytes 6 to 38 (BE),
// CRC of bytes 1 to 40 (LE), "]]".
class CVekRax21TelemetryPacket : public CVek21Packet
{
public:
    CVekRax21TelemetryPacket() = default;
    CVekRax21TelemetryPacket(unsigned char* bytes, long length, int copy) : CVek21Packet(bytes, length, copy) {}
    CVekRax21TelemetryPacket(const CVekRax21TelemetryPacket& other) = default;
    CVekRax21TelemetryPacket& operator=(const CVekRax21TelemetryPacket& other) = default;

    const unsigned char* GetTrailer() const override { return GetCrcField(); }
    long GetDataLength() override { return m_pPacket ? m_lPacketLength - 6 : 0; }
    const unsigned char* GetData() override { return nullptr; }
    int Finalise(unsigned char type) override;
    int Validate() override;
    int CheckFrameCrc() override;

    const unsigned char* GetCrcField() const;
    // The 39 bytes from RX to the sum, none for a short frame.
    const unsigned char* GetTelemetryFrameData() const;
    unsigned char* InitRax21Frame();
    // Codes: 0 good, 1 too short or no frame, 2 sum, 3 CRC, 4 framing.
    int ValidateRax21(int skipCrc, int* code);
    int CheckRax21Checksum(int skipCrc, int* code);
    int ValidateChecksumOnly();
};

// The frame as it goes on the wire; empty for no packet or no frame.
std::vector<unsigned char> Vek21EscapeForSend(CVek21Packet* packet);
// Replaces a received frame by its unescaped form.
void Vek21Unescape(CVek21Packet* packet);
// Non-zero for a frame the protocol may take as a finished reply.
int Vek21IsCompleteFrame(CVek21Packet* packet);
