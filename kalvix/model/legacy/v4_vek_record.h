// The records of a version-4 run file: the 12-byte frame (checked length and
// type words, pass, channel, sub-code), its data, and the typed records the
// reader sorts them into. Every field read is bounded by the record's data:
// a field past its end reads as 0 or an empty text.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <memory>

class CFile;

class CV4VekHeader : public CObject
{
public:
    enum ReadResult
    {
        readFailed = -1,
        readBadType = -2,
        readEndMarker = 20,
        readComplete = 30,
    };
    // The smallest length of a record that is not the end marker.
    static constexpr unsigned kHeaderLength = 12;

    // 30 frame complete, 20 end marker, -1 short read, bad length check
    // byte or a length of 1 to 11 (no such record: the stream ends),
    // -2 bad check byte in the type word.
    virtual int Read(CFile& file);

    unsigned GetLength() const { return m_nLength; }
    unsigned GetRecordType() const { return m_nType; }
    unsigned GetPassNumber() const { return m_nPass; }
    unsigned GetChannel() const { return m_nChannel; }
    unsigned GetSubCode() const { return m_nSubCode; }
    void SetLength(unsigned value) { m_nLength = value; }
    void SetRecordType(unsigned value) { m_nType = value; }
    void SetPassNumber(unsigned value) { m_nPass = value; }
    void SetChannel(unsigned value) { m_nChannel = value; }
    void SetSubCode(unsigned value) { m_nSubCode = value; }

protected:
    unsigned m_nLength = 0;
    unsigned m_nType = 0;
    unsigned m_nPass = 0;
    unsigned m_nChannel = 0;
    unsigned m_nSubCode = 0;
};

class CV4VekRecord : public CV4VekHeader
{
public:
    // Frame and data; the data is skipped (seeked over) with skipData.
    int ReadRecord(CFile& file, bool skipData);
    int Read(CFile& file) override;
    void CopyFrom(const CV4VekRecord& record);

    const unsigned char* GetData() const { return m_data.get(); }
    // length - 12; negative for a frame that holds no data.
    int GetDataLength() const { return static_cast<int>(m_nLength) - static_cast<int>(kHeaderLength); }
    // Takes ownership of a buffer of GetDataLength() bytes.
    void SetData(unsigned char* buffer) { m_data.reset(buffer); }

    // Bounded field reads (0 or empty past the data).
    int HasBytes(int offset, int count) const;
    unsigned ByteAt(int offset) const;
    int SignedByteAt(int offset) const;
    unsigned U16At(int offset) const;
    int S16At(int offset) const;
    unsigned LE16At(int offset) const;
    int32_t I32At(int offset) const;
    // Bytes from offset up to end (exclusive, clipped to the data), stopping
    // at a zero byte.
    CString TextAt(int offset, int end) const;
    // A 10-byte decimal column read with the C number-prefix rules.
    double DecimalAt(int offset) const;
    int WholeAt(int offset) const;

protected:
    std::unique_ptr<unsigned char[]> m_data;
    bool m_bDataRead = false;
};

class CV4VekGlobal : public CV4VekRecord
{
public:
    int GetDeviceType() const;
    CString GetVersion() const;
    int32_t GetIDNumber() const { return I32At(3); }
    int32_t GetDeltaT0() const { return I32At(7); }
    COleDateTime DateTimeStamp() const;
    int GetStampSeconds() const { return SignedByteAt(18); }
};

class CV4VekGlobal1 : public CV4VekRecord
{
public:
    int GetProbeType() const;
    unsigned GetScaleMultiplier() const { return U16At(2); }
    unsigned GetScaleDivisor() const { return U16At(4); }
    int GetScaleOffset() const { return S16At(6); }
    CMilliseconds GetSampleInterval() const { return CMilliseconds(static_cast<__int64>(I32At(8)) * 10); }
    unsigned GetChannelCount() const { return U16At(12); }
    unsigned GetChannelEntry(unsigned i) const { return i < GetChannelCount() ? U16At(14 + 2 * static_cast<int>(i)) : 0; }
};

class CV4VekGlobal2 : public CV4VekRecord
{
public:
    int GetStartMode() const;
    CDegreesC GetStartTemperature() const { return Temperature(1); }
    CDegreesC GetAuxTemperature() const { return Temperature(12); }
    CDegreesC GetRangeHigh() const { return Temperature(14); }
    CDegreesC GetRangeLow() const { return Temperature(16); }

private:
    CDegreesC Temperature(int offset) const;
};

class CV4VekProbe : public CV4VekRecord
{
public:
    // The stated count, cut to the samples the data holds.
    unsigned GetSampleCount() const;
    // 0 16-bit samples, 1 8-bit samples; 3 without data.
    unsigned GetSampleFormat() const { return HasBytes(6, 2) ? U16At(6) : 3; }
    // 0xFFFD for an index past the samples or an unknown format.
    unsigned GetRawSample(unsigned i) const;
};

// The text-like records (text, user, archive: from data byte 2 up to two
// bytes before the end of the data; user text: from byte 4).
class CV4VekText : public CV4VekRecord
{
public:
    virtual CString GetText() const { return TextAt(2, GetDataLength() - 2); }
};
class CV4VekProcess : public CV4VekRecord
{
};
class CV4VekUser : public CV4VekText
{
};
class CV4VekArchive : public CV4VekText
{
};
class CV4VekUserText : public CV4VekText
{
public:
    CString GetText() const override { return TextAt(4, GetDataLength()); }
};
