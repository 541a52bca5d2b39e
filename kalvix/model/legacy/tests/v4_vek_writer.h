// Builds version-4 run files byte by byte for the tests: records framed with
// checked length and type words, big-endian fields and 10-byte decimal
// columns, laid out from the documented record layouts.
#pragma once

#include "platform/afx/file.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace v4_vek_writer {

// The data part of one record.
class V4Data
{
public:
    explicit V4Data(size_t size = 0) : m_bytes(size, 0) {}
    V4Data& U8(size_t at, unsigned v) { Grow(at + 1); m_bytes[at] = static_cast<uint8_t>(v); return *this; }
    V4Data& U16(size_t at, unsigned v) { U8(at, v >> 8); return U8(at + 1, v); }
    V4Data& U32(size_t at, int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        U16(at, u >> 16);
        return U16(at + 2, u & 0xFFFF);
    }
    // Text bytes without a terminator (the buffer is zero-filled).
    V4Data& Text(size_t at, const std::string& text)
    {
        Grow(at + text.size());
        std::memcpy(m_bytes.data() + at, text.data(), text.size());
        return *this;
    }
    V4Data& Size(size_t size) { Grow(size); return *this; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Grow(size_t size)
    {
        if (m_bytes.size() < size)
            m_bytes.resize(size, 0);
    }
    std::vector<uint8_t> m_bytes;
};

class V4Writer
{
public:
    void Checked(unsigned word)
    {
        const uint8_t hi = static_cast<uint8_t>(word >> 8), lo = static_cast<uint8_t>(word);
        m_bytes.push_back(hi);
        m_bytes.push_back(lo);
        m_bytes.push_back(static_cast<uint8_t>((256 - (hi + lo) % 256) % 256));
    }
    void Word(unsigned word)
    {
        m_bytes.push_back(static_cast<uint8_t>(word >> 8));
        m_bytes.push_back(static_cast<uint8_t>(word));
    }
    V4Writer& Record(unsigned type, unsigned pass, unsigned channel, unsigned subCode, const V4Data& data)
    {
        Checked(static_cast<unsigned>(12 + data.Bytes().size()));
        Checked(type);
        Word(pass);
        Word(channel);
        Word(subCode);
        m_bytes.insert(m_bytes.end(), data.Bytes().begin(), data.Bytes().end());
        return *this;
    }
    V4Writer& End()
    {
        Checked(0);
        return *this;
    }
    V4Writer& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }

    // Global record 0: device type, version, identity, start stamp.
    V4Writer& Global0(unsigned pass, int device, int32_t id, const std::string& stamp = "B991730", int major = 3,
        int minor = 1)
    {
        return Record(0, pass, 0, 0, V4Data(19).U8(0, static_cast<unsigned>(device)).U8(1, major).U8(2, minor)
            .U32(3, id).Text(11, stamp));
    }
    // Global record 1: probe type byte, scaling, interval (10 ms units) and channel table.
    V4Writer& Global1(unsigned pass, unsigned m, unsigned d, int o, int32_t interval10ms,
        const std::vector<unsigned>& channels, unsigned probeType = 2)
    {
        V4Data data(14);
        data.U8(1, probeType).U16(2, m).U16(4, d).U16(6, static_cast<unsigned>(o) & 0xFFFF).U32(8, interval10ms)
            .U16(12, static_cast<unsigned>(channels.size()));
        for (size_t i = 0; i < channels.size(); ++i)
            data.U16(14 + 2 * i, channels[i]);
        return Record(0, pass, 0, 1, data);
    }
    // Global record 2: start mode and temperature, measurement range (raw).
    V4Writer& Global2(unsigned pass, int mode = 1, unsigned startRaw = 2500, unsigned highRaw = 15000,
        unsigned lowRaw = 2000)
    {
        return Record(0, pass, 0, 2, V4Data(24).U8(0, static_cast<unsigned>(mode)).U16(1, startRaw)
            .U16(14, highRaw).U16(16, lowRaw));
    }
    // A probe record of 16-bit (format 0) or 8-bit (format 1) samples.
    V4Writer& Probe(unsigned pass, unsigned channel, const std::vector<unsigned>& samples, unsigned format = 0,
        int statedCount = -1)
    {
        V4Data data(8);
        data.U16(4, statedCount < 0 ? static_cast<unsigned>(samples.size()) : static_cast<unsigned>(statedCount))
            .U16(6, format);
        for (size_t i = 0; i < samples.size(); ++i) {
            if (format == 1)
                data.U8(8 + i, samples[i]);
            else
                data.U16(8 + 2 * i, samples[i]);
        }
        return Record(0, pass, channel, 0, data);
    }
    // A text-like record (types 1, 5, 6): the text from data byte 2, then a
    // zero and one spare byte.
    V4Writer& TextRecord(unsigned type, unsigned pass, unsigned channel, unsigned subCode, const std::string& text)
    {
        return Record(type, pass, channel, subCode, V4Data(text.size() + 4).Text(2, text));
    }
    // A process record of 10-byte columns: values[i] at 2 + 10 i.
    V4Writer& Columns(unsigned pass, unsigned subCode, const std::vector<std::string>& values, size_t from = 0)
    {
        V4Data data(2 + 10 * (values.size() + from) + 2);
        for (size_t i = 0; i < values.size(); ++i)
            data.Text(2 + 10 * (i + from), values[i]);
        return Record(2, pass, 0, subCode, data);
    }

    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace v4_vek_writer
