#pragma once
// Run settings of the simplified variants, kept in the main options file:
// the levels of the time-at-level analysis and the probe names ("LiteTimeAtSection",
// "LiteProbeNames"), and in the oven variant the cure schedules.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CIniFile;
class CTimeAtMeasurementAnalysisParameters;
class CVantrelValueAnalysisParameters;

class CLiteOptions
{
public:
    CLiteOptions();
    CLiteOptions(const CLiteOptions& other);
    virtual ~CLiteOptions();
    CLiteOptions& operator=(const CLiteOptions&) = delete;

    // Copies the levels and the probe names into the other object.
    virtual void CopyTo(CLiteOptions* other) const;
    virtual void SetDefaults();
    virtual int ResetToDefaults();
    // 0 without a file, else 1.
    virtual int Load(const CIniFile* ini);
    virtual int Save(CIniFile* ini) const;

    CTimeAtMeasurementAnalysisParameters& GetLevels() { return *m_levels; }
    const CTimeAtMeasurementAnalysisParameters& GetLevels() const { return *m_levels; }

    int GetProbeNameCount() const { return static_cast<int>(m_probeNames.size()); }
    CString GetProbeName(int index) const;
    int SetProbeName(int index, const CString& name);
    int RemoveProbeName(int index);
    void AddProbeName(const CString& name) { m_probeNames.push_back(name); }
    void ClearProbeNames() { m_probeNames.clear(); }

private:
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_levels;
    std::vector<CString> m_probeNames;
};

// The oven variant: also the cure schedules of the value analysis. They have
// a count key of their own ("LiteDVNumberOfCureSchedules"); files without it
// held the schedule count in the level count key, which is then read instead.
class COvenLiteOptions : public CLiteOptions
{
public:
    COvenLiteOptions();
    ~COvenLiteOptions() override;

    void SetDefaults() override;
    int ResetToDefaults() override;
    int Load(const CIniFile* ini) override;
    int Save(CIniFile* ini) const override;

    CVantrelValueAnalysisParameters& GetValueParameters() { return *m_valueParameters; }

private:
    std::unique_ptr<CVantrelValueAnalysisParameters> m_valueParameters;
};

// The reflow variant: besides the levels and the probe names, the two
// limit temperatures and the liquidus (reflow) temperature that bound the
// simplified reflow analysis, and the period of its slope analysis. They are
// kept in "DuvozuZidiSection" of the options file, temperatures always in
// Celsius, and follow the run's recipe (CGlobalOptions::StoreSimplifiedVariantSettings).
class CDuvozuZidiOptions : public CLiteOptions
{
public:
    CDuvozuZidiOptions();
    CDuvozuZidiOptions(const CDuvozuZidiOptions& other) = default;
    ~CDuvozuZidiOptions() override;

    // The base's defaults, then 0 °C for the three temperatures and 10000 ms.
    void SetDefaults() override;
    int ResetToDefaults() override;
    // A key that is absent keeps its value; the slope time is truncated to
    // whole milliseconds. 0 without a file or when the base fails.
    int Load(const CIniFile* ini) override;
    int Save(CIniFile* ini) const override;

    // The "from" temperature of the simplified analysis.
    CDegreesC GetLimitTemperature2() const { return m_limitTemperature2; }
    void SetLimitTemperature2(const CDegreesC& t) { m_limitTemperature2 = t; }
    // The "to" temperature.
    CDegreesC GetLimitTemperature3() const { return m_limitTemperature3; }
    void SetLimitTemperature3(const CDegreesC& t) { m_limitTemperature3 = t; }
    // The liquidus temperature.
    CDegreesC GetReflowTemperature() const { return m_reflowTemperature; }
    void SetReflowTemperature(const CDegreesC& t) { m_reflowTemperature = t; }
    // The slope time.
    CMilliseconds GetTime() const { return m_time; }
    void SetTime(const CMilliseconds& t) { m_time = t; }

private:
    CDegreesC m_limitTemperature2;
    CDegreesC m_limitTemperature3;
    CDegreesC m_reflowTemperature;
    CMilliseconds m_time;
};
