// One radio receiver of a telemetry installation: its place in the
// logger's receiver list, its number, the last signal strength and
// frequency correction, the configuration bytes it reports and the radio
// settings of its module.
#pragma once

#include "kalvix/logger/rax21.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <vector>

class CRadioReceiver : public CObject
{
    DECLARE_DYNAMIC(CRadioReceiver)
public:
    CRadioReceiver() = default;
    CRadioReceiver(std::int16_t receiverId, unsigned char rssi) : m_nReceiverId(receiverId), m_byRssi(rssi) {}
    CRadioReceiver(const CRadioReceiver& other);
    CRadioReceiver& operator=(const CRadioReceiver& other);
    ~CRadioReceiver() override = default;

    // The module's settings.
    unsigned char GetBand() const { return m_Module.m_nChannel; }
    void SetBand(unsigned char band) { m_Module.m_nChannel = band; }
    double GetBaseFrequency() const { return m_Module.m_dBaseFrequency; }
    void SetBaseFrequency(double megahertz) { m_Module.m_dBaseFrequency = megahertz; }
    double GetFrequencyOffset() const { return m_Module.m_dChannelSpacing; }
    void SetFrequencyOffset(double megahertz) { m_Module.m_dChannelSpacing = megahertz; }
    void SetMaxChannels(int count) { m_Module.SetChannelCount(count); }
    unsigned char GetNarrowBandMask() const { return m_Module.m_nBandMask; }
    void SetNarrowBandMask(unsigned char mask) { m_Module.m_nBandMask = mask; }
    void SetModuleValue(std::int16_t value) { m_Module.m_nWordSetting = value; }
    unsigned char GetModuleSettingsByte() const { return m_Module.m_nByteSetting; }
    const CRax21& GetModule() const { return m_Module; }

    // The frequencies of the module's channel plan (delete[] by the caller).
    std::vector<double> GetChannelFrequencies() const { return m_Module.GetChannelFrequencies(); }
    // The working frequency in MHz; false for bands of 40 and up.
    bool GetFrequency(double* megahertz) const;
    // The frequency error that the AFC byte stands for; false (hertz the
    // largest int, ratio the largest double) without a working frequency.
    bool GetFrequencyError(unsigned char* afc, int* hertz, double* ppm) const;
    int GetSignalPercent() const { return SignalPercent(m_byRssi); }

    // 0 at a strength of 20 or less, 100 at 60 or more, linear between.
    static int SignalPercent(unsigned char strength);
    // 1 to 5 bars (20 percent each); inverted gives 6 minus that.
    static int SignalBars(unsigned char strength, int inverted);

    unsigned char m_byIndex = 0;
    std::int16_t m_nReceiverId = 0;
    unsigned char m_byRssi = 0;
    unsigned char m_byAfc = 0;
    unsigned char m_byConfig4 = 0;
    unsigned char m_byConfig5 = 0;
    unsigned char m_byConfig11 = 0;
    int m_bConfigured = 0;
    int m_bMaster = 0;
    // Answered a detection or relayed a telemetry packet since the program
    // started (never stored).
    int m_bOnline = 0;
    CRax21 m_Module;
};
