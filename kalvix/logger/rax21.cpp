/*
 * Turns channel codes into frequencies, compares a module's own channel plan with the second one
 * it holds, and derives transmit intervals and trim offsets. FrequencyOf gives one channel and
 * PlanOf its whole plan, so the two must agree on the code ranges; only custom codes use the base
 * frequency and spacing. In a band mask a set bit marks the band as masked, and whether the own
 * channel's band is unmasked decides the interval formula, the trim step and the trim limit.
 */
#include "kalvix/logger/rax21.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "kalvix/foundation/maths/unset.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

IMPLEMENT_SERIAL(CRax21, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

// Start and step in MHz of the three fixed bands, indexed by the tens digit of the code.
constexpr double kBandStart[3] = {463.525, 434.065, 429.275};
constexpr double kBandStep[3] = {0.05, 0.075, 0.05};

// The frequency of a code in the given custom plan; false without one.
bool FrequencyOf(unsigned char code, double base, double spacing, double* out)
{
    *out = 0.0;
    // Code 12 is band 1, channel 2: 434.065 + 2 * 0.075 = 434.215 MHz.
    if (code < 30) {
        const int band = code / 10;
        *out = kBandStart[band] + kBandStep[band] * GetRax21ChannelInBand(code);
        return true;
    }
    // Code 33 with base 434.0 and spacing 0.025 gives 434.075 MHz. Unless base and spacing are
    // both positive, each custom code gives the same fallback.
    if (code < 40) {
        *out = (base <= 0.0 || spacing <= 0.0) ? CRax21::kCustomFallbackMHz : base + (code - 30) * spacing;
        return true;
    }
    return false;
}

// The frequencies of a channel's plan; empty for codes without a plan.
std::vector<double> PlanOf(unsigned char code, double base, double spacing, unsigned char channelCount)
{
    std::vector<double> out;
    if (code < 30) {
        const int band = code / 10;
        out.resize(10);
        for (int k = 0; k < 10; ++k)
            out[static_cast<std::size_t>(k)] = kBandStart[band] + kBandStep[band] * k;
        return out;
    }
    if (code < 40) {
        // The fallback plan has a single entry, so HasSameFrequencyPlan cannot match it with a
        // fixed band's ten.
        if (base <= 0.0 || spacing <= 0.0) {
            out.push_back(CRax21::kCustomFallbackMHz);
            return out;
        }
        // A count of 0 means the full ten.
        const int n = channelCount == 0 ? 10 : channelCount;
        out.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] = base + i * spacing;
    }
    return out;
}

// 1600 becomes 2000 and 2000 stays; zero and negative times come back unchanged.
long long RoundUpToSecond(long long t)
{
    return t % 1000 > 0 ? (t / 1000 + 1) * 1000 : t;
}

}  // namespace

CRax21::CRax21(const CRax21& other) : CObject()
{
    CopyFrom(other);
}

CRax21& CRax21::operator=(const CRax21& other)
{
    CopyFrom(other);
    return *this;
}

// Copying, assignment and loading all pass through here, so a new member must be added here as
// well as in operator== and Serialize.
void CRax21::CopyFrom(const CRax21& other)
{
    if (this == &other)
        return;
    m_nChannel = other.m_nChannel;
    m_dBaseFrequency = other.m_dBaseFrequency;
    m_dChannelSpacing = other.m_dChannelSpacing;
    m_nWordSetting = other.m_nWordSetting;
    m_nInterleaveCount = other.m_nInterleaveCount;
    m_nByteSetting = other.m_nByteSetting;
    m_nSecondChannel = other.m_nSecondChannel;
    m_dSecondBaseFrequency = other.m_dSecondBaseFrequency;
    m_dSecondChannelSpacing = other.m_dSecondChannelSpacing;
    m_nSecondBandMask = other.m_nSecondBandMask;
    m_nSecondChannelCount = other.m_nSecondChannelCount;
    m_nMode = other.m_nMode;
    m_nChannelCount = other.m_nChannelCount;
    m_nBandMask = other.m_nBandMask;
}

bool CRax21::operator==(const CRax21& o) const
{
    return m_nChannel == o.m_nChannel && m_dBaseFrequency == o.m_dBaseFrequency &&
           m_dChannelSpacing == o.m_dChannelSpacing && m_nWordSetting == o.m_nWordSetting &&
           m_nInterleaveCount == o.m_nInterleaveCount && m_nByteSetting == o.m_nByteSetting &&
           m_nSecondChannel == o.m_nSecondChannel && m_dSecondBaseFrequency == o.m_dSecondBaseFrequency &&
           m_dSecondChannelSpacing == o.m_dSecondChannelSpacing && m_nSecondBandMask == o.m_nSecondBandMask &&
           m_nSecondChannelCount == o.m_nSecondChannelCount && m_nMode == o.m_nMode &&
           m_nChannelCount == o.m_nChannelCount && m_nBandMask == o.m_nBandMask;
}

std::vector<double> CRax21::GetChannelFrequencies() const
{
    return PlanOf(m_nChannel, m_dBaseFrequency, m_dChannelSpacing, m_nChannelCount);
}

int CRax21::GetChannelFrequency(double* out) const
{
    // The local lets a caller pass null to ask only whether the channel has a frequency.
    double f = 0.0;
    const bool ok = FrequencyOf(m_nChannel, m_dBaseFrequency, m_dChannelSpacing, &f);
    if (out)
        *out = f;
    return ok ? 1 : 0;
}

int CRax21::GetSecondChannelFrequency(double* out) const
{
    double f = 0.0;
    const bool ok = FrequencyOf(m_nSecondChannel, m_dSecondBaseFrequency, m_dSecondChannelSpacing, &f);
    if (out)
        *out = f;
    return ok ? 1 : 0;
}

bool CRax21::HasCompatibleChannels() const
{
    return AreRax21ChannelsCompatible(m_nChannel, m_nSecondChannel);
}

bool CRax21::HasSameChannel() const
{
    if (m_nChannel != m_nSecondChannel)
        return false;
    // A fixed code settles the frequency by itself; equal custom codes still differ when their
    // base or spacing does.
    if (!IsRax21CustomChannel(m_nChannel))
        return true;
    return std::fabs(m_dBaseFrequency - m_dSecondBaseFrequency) < 1e-9 &&
           std::fabs(m_dChannelSpacing - m_dSecondChannelSpacing) < 1e-9;
}

bool CRax21::HasValidChannels() const
{
    return IsRax21ValidChannel(m_nChannel) && IsRax21ValidChannel(m_nSecondChannel);
}

// Compares whole plans, not the selected channels: codes 3 and 7 match because both belong to band
// 0, provided their bands are both masked or both unmasked. Two codes without a plan give empty
// lists, which count as equal.
bool CRax21::HasSameFrequencyPlan() const
{
    const std::vector<double> a = PlanOf(m_nChannel, m_dBaseFrequency, m_dChannelSpacing, m_nChannelCount);
    const std::vector<double> b =
        PlanOf(m_nSecondChannel, m_dSecondBaseFrequency, m_dSecondChannelSpacing, m_nSecondChannelCount);
    if (a.size() != b.size())
        return false;
    // The tolerance absorbs rounding, as a custom plan can reach a fixed band's frequencies by
    // different arithmetic.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) >= 1e-9)
            return false;
    return IsRax21BandUnmasked(m_nSecondChannel, m_nSecondBandMask) == IsRax21BandUnmasked(m_nChannel, m_nBandMask);
}

bool CRax21::HasFractionalSpacing() const
{
    if (!IsRax21CustomChannel(m_nChannel))
        return false;
    char text[64];
    // Printing with one decimal and reading back rounds the spacing in kHz, so a binary error such
    // as 24.9999999 counts as 25.0.
    std::snprintf(text, sizeof text, "%.*f", 1, m_dChannelSpacing * 1000.0);
    const double khz = std::strtod(text, nullptr);
    if (khz < 1.0)
        return false;
    // 0.0125 MHz is 12.5 kHz, or 125 tenths, and is fractional; 0.025 MHz gives 250 tenths and is
    // not.
    const long long tenths = std::llround(khz * 10.0);
    return tenths % 10 != 0;
}

void CRax21::SetChannelCount(int count)
{
    const auto n = static_cast<unsigned char>(count);
    m_nChannelCount = n > 10 ? 10 : n;
}

void CRax21::TakeChannelPlan(const CRax21& source)
{
    m_nChannel = source.m_nChannel;
    m_dBaseFrequency = source.m_dBaseFrequency;
    m_dChannelSpacing = source.m_dChannelSpacing;
    m_nBandMask = source.m_nBandMask;
    // The own count is capped before the second count copies it below, so a source count of 12
    // leaves 10 in both.
    SetChannelCount(source.m_nChannelCount);
    m_nSecondChannel = source.m_nChannel;
    m_dSecondBaseFrequency = source.m_dBaseFrequency;
    m_dSecondChannelSpacing = source.m_dChannelSpacing;
    m_nSecondBandMask = source.m_nBandMask;
    m_nSecondChannelCount = m_nChannelCount;
}

bool CRax21::IsBandUnmasked(unsigned char code) const
{
    return IsRax21BandUnmasked(code, m_nBandMask);
}

long long CRax21::GetMinimumInterval(int channels, int flag) const
{
    const long long n = m_nInterleaveCount;
    const bool wide = IsChannelUnmasked();
    long long t = 0;
    if (flag) {
        if (channels > 2)
            t = wide ? n * 1300 - 600 : n * 2000 - 900;
        else
            t = wide ? n * 1000 - 400 : n * 1500 - 700;
        // With the flag set, an unmasked band, two channels and an interleave count of 2, 2 * 1000
        // - 400 = 1600 is rounded up to 2000 ms.
        return RoundUpToSecond(t);
    }
    t = n * (channels > 3 ? 800 : 700);
    // A masked band doubles the time: one channel at a count of 1 needs 1400, rounded up to 2000
    // ms.
    if (!wide)
        t *= 2;
    if (!(wide && n <= 1))
        t = RoundUpToSecond(t);
    // An unmasked band with a count of 1 skips the rounding, and its 700 or 800 is lifted to 1000
    // here.
    return t < 1000 ? 1000 : t;
}

int CRax21::GetFrequencyOffset(int trim, int* hertz, double* ppm) const
{
    // The outputs are preset to extreme values, so a caller that ignores a return of 0 does not
    // take them for a real offset.
    if (hertz)
        *hertz = INT_MAX;
    if (ppm)
        *ppm = kLargestDouble;
    double frequency = 0.0;
    if (!GetChannelFrequency(&frequency))
        return 0;
    const int byte = trim & 0xFF;
    // The low byte is a signed step count, except that 0x80 counts as +128 instead of -128: 0xFF
    // is -1, and the range is -127 to 128.
    const int steps = byte == 0x80 ? 128 : static_cast<signed char>(byte);
    const int hz = (IsChannelUnmasked() ? 300 : 150) * steps;
    if (hertz)
        *hertz = hz;
    if (frequency <= 0.0)
        return 0;
    // Hertz divided by MHz is parts per million: 10 steps of 300 Hz at 434.065 MHz give about
    // 6.91.
    if (ppm)
        *ppm = hz / frequency;
    return 1;
}

bool CRax21::IsTrimWithinLimit(double ppm) const
{
    return std::fabs(ppm) <= (IsChannelUnmasked() ? 4.5 : 4.0);
}

void CRax21::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CRax21));
        // This order is the record layout and must match the reads below; the two second-plan
        // fields of schema 2 come last so that the rest reads alike for both schemas.
        ar << m_nChannel << m_dBaseFrequency << m_dChannelSpacing << m_nWordSetting << m_nInterleaveCount
           << m_nByteSetting << m_nSecondChannel << m_dSecondBaseFrequency << m_dSecondChannelSpacing << m_nMode
           << m_nChannelCount << m_nBandMask << m_nSecondBandMask << m_nSecondChannelCount;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRax21), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Reading into a temporary leaves this object unchanged when the archive throws midway, and
    // gives fields absent from schema 1 their defaults.
    CRax21 read;
    ar >> read.m_nChannel >> read.m_dBaseFrequency >> read.m_dChannelSpacing >> read.m_nWordSetting >>
        read.m_nInterleaveCount >> read.m_nByteSetting >> read.m_nSecondChannel >> read.m_dSecondBaseFrequency >>
        read.m_dSecondChannelSpacing >> read.m_nMode >> read.m_nChannelCount >> read.m_nBandMask;
    if (schema >= 2)
        ar >> read.m_nSecondBandMask >> read.m_nSecondChannelCount;
    CopyFrom(read);
}

// ---------------------------------------------------------------------------

bool AreRax21ChannelsCompatible(unsigned char a, unsigned char b)
{
    // A channel that is not set fits any other, even a code of 40 and up; otherwise both must
    // share a group of ten, as 12 and 17 do but 19 and 20 do not.
    if (a == CRax21::kChannelNotSet || b == CRax21::kChannelNotSet)
        return true;
    return a < 40 && b < 40 && a / 10 == b / 10;
}

void GetRax21ChannelRange(int band, int* first, int* last)
{
    // Any band other than 0 to 2, including the 20 from GetRax21BandIndex, gives the custom range
    // 30 to 39.
    const int start = (band >= 0 && band <= 2) ? band * 10 : 30;
    if (first)
        *first = start;
    if (last)
        *last = start + 9;
}

int GetRax21ChannelInBand(unsigned char code)
{
    return code % 10;
}

int GetRax21BandIndex(unsigned char code)
{
    // Codes of 30 and up, 255 included, share index 20, which GetRax21BandBit maps to bit 8.
    return code < 30 ? code / 10 : 20;
}

int GetRax21BandBit(int bandIndex)
{
    switch (bandIndex) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    default: return 8;
    }
}

bool IsRax21BandUnmasked(unsigned char code, unsigned char mask)
{
    // Code 12 has band bit 2, so mask 2 gives false and mask 5 gives true.
    return (GetRax21BandBit(GetRax21BandIndex(code)) & mask) == 0;
}

bool IsRax21CustomChannel(unsigned char code)
{
    return code >= 30 && code <= 39;
}

bool IsRax21ValidChannel(unsigned char code)
{
    return code < 40;
}

bool IsCustomRax21Band(int band)
{
    return !(band == 0 || band == 1 || band == 2 || band == 20);
}
