// Conditions of an alarm rule whose limit depends on how hot the probe got.
// CConditionalParameters only says which kind of condition it is (0 none);
// CTimeAtConditionalParameters (kind 1) holds entries of a temperature, the
// time-at threshold it limits and the time limit: entry k applies when the
// probe's peak is strictly above its temperature.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

class CConditionalParameters : public CObject
{
    DECLARE_SERIAL(CConditionalParameters)
public:
    enum Kind { kindNone = 0, kindTimeAt = 1 };

    CConditionalParameters() = default;
    CConditionalParameters(const CConditionalParameters& other);
    CConditionalParameters& operator=(const CConditionalParameters&) = delete;
    ~CConditionalParameters() override = default;

    // Virtual operations in slot order.
    virtual CConditionalParameters* Clone() const;
    virtual void CopyTo(CConditionalParameters* target) const;
    virtual void CopyFrom(const CConditionalParameters* source);
    virtual BOOL IsEqual(const CConditionalParameters* other) const;
    virtual BOOL IsDifferent(const CConditionalParameters* other) const;

    // The class record only: the kind is kept by the owner's side record.
    void Serialize(CArchive& ar) override;

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }

protected:
    int m_nKind = kindNone;
};

class CTimeAtConditionalParameters : public CConditionalParameters
{
    DECLARE_SERIAL(CTimeAtConditionalParameters)
public:
    CTimeAtConditionalParameters();   // kind 1, no entries
    CTimeAtConditionalParameters(const CTimeAtConditionalParameters& other);
    ~CTimeAtConditionalParameters() override = default;

    CConditionalParameters* Clone() const override;
    void CopyTo(CConditionalParameters* target) const override;
    void CopyFrom(const CConditionalParameters* source) override;
    // 1 for the same object and for none.
    BOOL IsEqual(const CConditionalParameters* other) const override;
    BOOL IsDifferent(const CConditionalParameters* other) const override;

    void Serialize(CArchive& ar) override;

    void AddTemperature(const CDegreesC& temperature) { m_temperatures.push_back(temperature); }
    void AddThresholdIndex(int index) { m_thresholdIndices.push_back(index); }
    void AddLevelIndex(int index) { AddThresholdIndex(index); }
    void AddTime(const CMilliseconds& time) { m_times.push_back(time); }

    int GetTemperatureCount() const { return static_cast<int>(m_temperatures.size()); }
    int GetThresholdIndexCount() const { return static_cast<int>(m_thresholdIndices.size()); }
    int GetTimeCount() const { return static_cast<int>(m_times.size()); }

    // Outside a list: 0 degrees, -1, 0 ms.
    CDegreesC GetTemperature(int k) const;
    int GetThresholdIndex(int k) const;
    int GetLevelIndex(int k) const { return GetThresholdIndex(k); }
    CMilliseconds GetTime(int k) const;

    // Ignored outside a list.
    void SetTemperature(int k, const CDegreesC& temperature);
    void SetThresholdIndex(int k, int index);
    void SetTime(int k, const CMilliseconds& time);
    void RemoveTemperature(int k);
    void RemoveThresholdIndex(int k);
    void RemoveTime(int k);

    void ClearTemperatures() { m_temperatures.clear(); }
    void ClearThresholdIndices() { m_thresholdIndices.clear(); }
    void ClearTimes() { m_times.clear(); }
    void RemoveAllTemperatures() { ClearTemperatures(); }
    void RemoveAllLevelIndexes() { ClearThresholdIndices(); }
    void RemoveAllTimes() { ClearTimes(); }

    // The entry that applies to a peak temperature (in degrees C): entry 1
    // when the peak is above its temperature, else entry 0 when above that
    // one; -1 when none applies or the peak is not set.
    int ChooseEntry(double peakCelsius) const;

private:
    std::vector<CDegreesC> m_temperatures;
    std::vector<int> m_thresholdIndices;
    std::vector<CMilliseconds> m_times;
};
