// One logger channel: what it measures, the probe type, its variant, the
// intervals it records in and its label.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

// Measurement types of a channel that the calculations single out.
constexpr int kTemperatureMeasurement = 0;
constexpr int kHumidityMeasurement = 3;
// Probe type 7: a trace calculated from other probes (a difference probe)
// or the logger's own internal sensor; it raises no alarms and takes no
// part in spreads and delta T values.
constexpr int kDifferenceProbeType = 7;
// The channels a download appends after the measuring ones: the logger's
// internal temperature (probe type 7) and its battery voltage (17).
constexpr int kInternalChannelProbeType = kDifferenceProbeType;
constexpr int kBatteryChannelProbeType = 17;
constexpr int kBatteryVoltageMeasurement = 5;

class CProbe : public CObject
{
    DECLARE_SERIAL(CProbe)
public:
    CProbe() = default;
    CProbe(const CProbe& other);
    CProbe& operator=(const CProbe& other);
    ~CProbe() override = default;

    bool operator==(const CProbe& other) const;
    bool operator!=(const CProbe& other) const { return !(*this == other); }
    // A null pointer or the probe itself changes nothing.
    void CopyFrom(const CProbe* other)
    {
        if (other)
            *this = *other;
    }
    bool IsEqual(const CProbe& other) const { return this == &other || *this == other; }

    int GetMeasurementType() const { return m_nMeasurementType; }
    void SetMeasurementType(int type) { m_nMeasurementType = type; }
    int GetProbeType() const { return m_nProbeType; }
    void SetProbeType(int type) { m_nProbeType = type; }
    int GetVariant() const { return m_nVariant; }
    void SetVariant(int variant) { m_nVariant = variant; }
    int GetProbeVariant() const { return m_nVariant; }
    void SetProbeVariant(int variant) { m_nVariant = variant; }
    unsigned GetIntervalMask() const { return m_nIntervalMask; }
    void SetIntervalMask(unsigned mask) { m_nIntervalMask = mask; }
    CString GetLabel() const { return m_strLabel; }
    void SetLabel(const CString& label) { m_strLabel = label; }

    virtual void SetIntervalMaskBit(int bit, int on);
    virtual int IsIntervalMaskBitSet(int bit) const;
    // Every channel is in use when the channel set is 0.
    int IsInUse(int channelSet) const;

    // Probe types 0 to 6 and 9 to 15.
    bool IsStandardProbeType() const;
    // The channel records in every run again.
    void ResetMask() { m_nIntervalMask = 0xFFFF; }
    // The logger's own internal temperature channel (probe type 7).
    bool IsInternalChannel() const { return m_nProbeType == kInternalChannelProbeType; }
    // The logger's battery voltage channel (probe type 17).
    bool IsBatteryChannel() const { return m_nProbeType == kBatteryChannelProbeType; }
    // A measuring temperature channel: temperature, and not the internal one.
    bool IsTemperatureChannel() const
    {
        return m_nMeasurementType == kTemperatureMeasurement && m_nProbeType != kInternalChannelProbeType;
    }
    // Measures the given quantity and is enabled (bit 0, asked through the
    // virtual test so that recorded channels answer with their own flag).
    bool IsEnabledWithMeasurementType(int type) const
    {
        return m_nMeasurementType == type && IsIntervalMaskBitSet(0) != 0;
    }

    void Serialize(CArchive& ar) override;

protected:
    int m_nMeasurementType = 0;
    int m_nProbeType = 0;
    int m_nVariant = 0;
    unsigned m_nIntervalMask = 0xFFFF;
    CString m_strLabel;
};
