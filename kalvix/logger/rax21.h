// The radio settings of a Rax21 telemetry module: the channel it transmits
// on, the channel plan of the receiver it must reach, mode flags and two
// small counts. Channel codes: tens digit = band, units digit = channel in
// the band; 0-29 fixed bands, 30-39 a custom plan, 40 and up no frequency,
// 255 not set.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CArchive;

class CRax21 : public CObject
{
    DECLARE_SERIAL(CRax21)
public:
    static constexpr unsigned char kChannelNotSet = 255;
    static constexpr double kCustomFallbackMHz = 434.04;

    CRax21() = default;
    CRax21(const CRax21& other);
    CRax21& operator=(const CRax21& other);
    ~CRax21() override = default;
    void CopyFrom(const CRax21& other);
    bool operator==(const CRax21& other) const;

    // The frequencies of the channel's plan, empty for codes without a plan.
    std::vector<double> GetChannelFrequencies() const;
    // 0 with out = 0 for codes of 40 and up, else 1.
    int GetChannelFrequency(double* out) const;
    int GetSecondChannelFrequency(double* out) const;
    bool HasCompatibleChannels() const;
    bool HasSameChannel() const;
    bool HasValidChannels() const;
    bool HasSameFrequencyPlan() const;
    bool HasFractionalSpacing() const;
    bool IsLinked() const { return (m_nMode & 1) != 0; }
    bool IsFollowing() const { return (m_nMode & 2) != 0; }
    void SetLinked(int linked) { m_nMode = linked ? 1 : 0; }
    void SetFollow(int follow) { m_nMode = follow ? 2 : 0; }
    // At most 10.
    void SetChannelCount(int count);
    // The channel and channel plan of another module or of a receiver become
    // the ones this module is to use: its own and its wanted (second) ones.
    void TakeChannelPlan(const CRax21& source);
    // The group of ten a channel code belongs to (0 to 3); -1 for codes of
    // 40 and up.
    static int GetGroupOfChannel(unsigned char channel) { return channel < 40 ? channel / 10 : -1; }
    bool IsBandUnmasked(unsigned char code) const;
    bool IsChannelUnmasked() const { return IsBandUnmasked(m_nChannel); }
    // The shortest sample interval the module can transmit at, in ms.
    long long GetMinimumInterval(int channels, int flag) const;
    // The trim byte in hertz and parts per million of the channel's
    // frequency; 0 when the channel has no frequency.
    int GetFrequencyOffset(int trim, int* hertz, double* ppm) const;
    bool IsTrimWithinLimit(double ppm) const;

    void Serialize(CArchive& ar) override;

    unsigned char m_nChannel = kChannelNotSet;
    double m_dBaseFrequency = 0.0;
    double m_dChannelSpacing = 0.0;
    short m_nWordSetting = 0;
    unsigned char m_nInterleaveCount = 1;
    unsigned char m_nByteSetting = 2;
    unsigned char m_nSecondChannel = kChannelNotSet;
    double m_dSecondBaseFrequency = 0.0;
    double m_dSecondChannelSpacing = 0.0;
    unsigned char m_nSecondBandMask = 0;
    unsigned char m_nSecondChannelCount = 0;
    unsigned char m_nMode = 1;
    unsigned char m_nChannelCount = 10;
    unsigned char m_nBandMask = 0;
};

bool AreRax21ChannelsCompatible(unsigned char a, unsigned char b);
void GetRax21ChannelRange(int band, int* first, int* last);
int GetRax21ChannelInBand(unsigned char code);
int GetRax21BandIndex(unsigned char code);
int GetRax21BandBit(int bandIndex);
bool IsRax21BandUnmasked(unsigned char code, unsigned char mask);
bool IsRax21CustomChannel(unsigned char code);
bool IsRax21ValidChannel(unsigned char code);
bool IsCustomRax21Band(int band);
