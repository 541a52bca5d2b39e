#include "kalvix/model/legacy/v4_vek_record.h"

#include "kalvix/model/legacy/v4_vek_helper.h"
#include "platform/afx/file.h"

#include <cstdlib>
#include <cstring>
#include <string>

int CV4VekHeader::Read(CFile& file)
{
    CV4VekHelper lengthWord;
    unsigned length = 0;
    if (!lengthWord.ReadCheckedWord(file, length))
        return readFailed;
    m_nLength = length;
    if (length == 0)
        return readEndMarker;
    // A frame shorter than its own header cannot be followed: the stream
    // ends here rather than seeking backwards or allocating a negative size.
    if (length < kHeaderLength)
        return readFailed;
    CV4VekHelper typeWord;
    unsigned type = 0;
    if (!typeWord.ReadCheckedWord(file, type) && typeWord.HasCheckError())
        return readBadType;
    m_nType = type;
    unsigned pass = 0, channel = 0, subCode = 0;
    if (!CV4VekHelper::ReadWord(file, pass) || !CV4VekHelper::ReadWord(file, channel)
        || !CV4VekHelper::ReadWord(file, subCode))
        return readFailed;
    m_nPass = pass;
    m_nChannel = channel;
    m_nSubCode = subCode;
    return readComplete;
}

int CV4VekRecord::Read(CFile& file)
{
    return ReadRecord(file, false);
}

int CV4VekRecord::ReadRecord(CFile& file, bool skipData)
{
    const int r = CV4VekHeader::Read(file);
    if (r == readBadType) {
        file.Seek(GetDataLength(), CFile::current);
        return readBadType;
    }
    if (r != readComplete)
        return r;
    const int n = GetDataLength();
    if (skipData) {
        file.Seek(n, CFile::current);
        return readComplete;
    }
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[n > 0 ? n : 1]);
    if (n > 0 && file.Read(buffer.get(), static_cast<UINT>(n)) < static_cast<UINT>(n))
        return readFailed;
    m_data = std::move(buffer);
    m_bDataRead = true;
    return readComplete;
}

void CV4VekRecord::CopyFrom(const CV4VekRecord& record)
{
    m_nLength = record.m_nLength;
    m_nType = record.m_nType;
    m_nPass = record.m_nPass;
    m_nChannel = record.m_nChannel;
    m_nSubCode = record.m_nSubCode;
    m_data.reset();
    m_bDataRead = false;
    const int n = record.GetDataLength();
    if (record.m_data && n >= 0) {
        m_data.reset(new unsigned char[n > 0 ? n : 1]);
        if (n > 0)
            std::memcpy(m_data.get(), record.m_data.get(), static_cast<size_t>(n));
        m_bDataRead = true;
    }
}

int CV4VekRecord::HasBytes(int offset, int count) const
{
    return m_data && offset >= 0 && count >= 0 && offset + count <= GetDataLength();
}

unsigned CV4VekRecord::ByteAt(int offset) const
{
    return HasBytes(offset, 1) ? m_data[offset] : 0u;
}

int CV4VekRecord::SignedByteAt(int offset) const
{
    return static_cast<signed char>(ByteAt(offset));
}

unsigned CV4VekRecord::U16At(int offset) const
{
    return HasBytes(offset, 2) ? CV4VekHelper::ReadBigEndian16(m_data.get(), offset) : 0u;
}

int CV4VekRecord::S16At(int offset) const
{
    return static_cast<int16_t>(U16At(offset));
}

unsigned CV4VekRecord::LE16At(int offset) const
{
    return HasBytes(offset, 2) ? CV4VekHelper::ReadLittleEndian16(m_data.get(), offset) : 0u;
}

int32_t CV4VekRecord::I32At(int offset) const
{
    return HasBytes(offset, 4) ? CV4VekHelper::ReadBigEndian32(m_data.get(), offset) : 0;
}

CString CV4VekRecord::TextAt(int offset, int end) const
{
    if (end > GetDataLength())
        end = GetDataLength();
    std::string text;
    for (int i = offset; m_data && i >= 0 && i < end && m_data[i] != 0; ++i)
        text += static_cast<char>(m_data[i]);
    return CString(text.c_str());
}

double CV4VekRecord::DecimalAt(int offset) const
{
    return std::strtod(TextAt(offset, offset + 10).GetString(), nullptr);
}

int CV4VekRecord::WholeAt(int offset) const
{
    return static_cast<int>(std::strtol(TextAt(offset, offset + 10).GetString(), nullptr, 10));
}

int CV4VekGlobal::GetDeviceType() const
{
    if (!HasBytes(0, 1))
        return 0;
    const int type = SignedByteAt(0);
    if (type == 4 && SignedByteAt(1) >= 4)
        return 255;
    return type;
}

CString CV4VekGlobal::GetVersion() const
{
    CString s;
    if (HasBytes(1, 2))
        s.Format("%d.%d", SignedByteAt(1), SignedByteAt(2));
    return s;
}

COleDateTime CV4VekGlobal::DateTimeStamp() const
{
    if (!HasBytes(11, 7))
        return CV4VekHelper::DateFromCode("B501000");
    char code[8] = {};
    std::memcpy(code, m_data.get() + 11, 7);
    return CV4VekHelper::DateFromCode(code);
}

int CV4VekGlobal1::GetProbeType() const
{
    switch (ByteAt(1)) {
    case 1: return 7;
    case 2: return 2;
    case 3: return 4;
    case 4: return 3;
    case 5: return 5;
    case 6: return 1;
    default: return 0;
    }
}

int CV4VekGlobal2::GetStartMode() const
{
    switch (SignedByteAt(0)) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 4: return 4;
    default: return 0;
    }
}

CDegreesC CV4VekGlobal2::Temperature(int offset) const
{
    if (!HasBytes(offset, 2))
        return CDegreesC(0.0, kUnitCelsius);
    return CV4VekHelper::DecodeTemperature(U16At(offset));
}

unsigned CV4VekProbe::GetSampleCount() const
{
    const unsigned stated = U16At(4);
    const int room = GetDataLength() - 8;
    if (room <= 0)
        return 0;
    const unsigned format = GetSampleFormat();
    const unsigned fits = format == 1 ? static_cast<unsigned>(room) : static_cast<unsigned>(room) / 2;
    return stated < fits ? stated : fits;
}

unsigned CV4VekProbe::GetRawSample(unsigned i) const
{
    if (i >= GetSampleCount())
        return 0xFFFD;
    switch (GetSampleFormat()) {
    case 0: return U16At(8 + 2 * static_cast<int>(i));
    case 1: {
        const unsigned b = ByteAt(8 + static_cast<int>(i));
        return b < 249 ? b : 0xFF00 + b;
    }
    default: return 0xFFFD;
    }
}
