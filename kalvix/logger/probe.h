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

    int GetMeasurementType() const { return m_nMeasurementType; }
    void SetMeasurementType(int type) { m_nMeasurementType = type; }
    int GetProbeType() const { return m_nProbeType; }
    void SetProbeType(int type) { m_nProbeType = type; }
    int GetVariant() const { return m_nVariant; }
    void SetVariant(int variant) { m_nVariant = variant; }
    unsigned GetIntervalMask() const { return m_nIntervalMask; }
    void SetIntervalMask(unsigned mask) { m_nIntervalMask = mask; }
    CString GetLabel() const { return m_strLabel; }
    void SetLabel(const CString& label) { m_strLabel = label; }

    virtual void SetIntervalMaskBit(int bit, int on);
    virtual int IsIntervalMaskBitSet(int bit) const;
    // Every channel is in use when the channel set is 0.
    int IsInUse(int channelSet) const;

    void Serialize(CArchive& ar) override;

protected:
    int m_nMeasurementType = 0;
    int m_nProbeType = 0;
    int m_nVariant = 0;
    unsigned m_nIntervalMask = 0xFFFF;
    CString m_strLabel;
};
