// Measurement correction: correction tables of set points per group of
// probes. Each table adds to a measured temperature an offset interpolated
// linearly between its set points as a function of the measured value. A run
// applies its corrections to the corrected copy of every probe's series.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/measurements.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

// One calibration point: a reference temperature, the two readings the
// logger gave at it, and the offset line from it to the next point. Every
// field starts not set (the largest double).
class CMeasurementCorrectionSetPoint : public CObject
{
    DECLARE_SERIAL(CMeasurementCorrectionSetPoint)
public:
    static constexpr double kNotSet = kLargestDouble;

    CMeasurementCorrectionSetPoint() = default;
    CMeasurementCorrectionSetPoint(double reference, double first, double second)
        : m_dReference(reference), m_dFirstReading(first), m_dSecondReading(second)
    {
    }
    CMeasurementCorrectionSetPoint(const CMeasurementCorrectionSetPoint& other) : CObject() { *this = other; }
    CMeasurementCorrectionSetPoint& operator=(const CMeasurementCorrectionSetPoint& other);
    ~CMeasurementCorrectionSetPoint() override = default;

    double GetFirstOffset() const;
    double GetSecondOffset() const;
    double GetMeanOffset() const;
    double GetMeanReading() const;
    bool GetMeanReadingAndOffset(double& reading, double& offset) const;
    bool HasCoefficients() const;
    bool IsEqual(const CMeasurementCorrectionSetPoint& other) const;

    void Serialize(CArchive& ar) override;

    double m_dReference = kNotSet;
    double m_dFirstReading = kNotSet;
    double m_dSecondReading = kNotSet;
    double m_dSlope = kNotSet;
    double m_dIntercept = kNotSet;
};

// Defaults of the set point editors, in degrees Celsius, by display unit.
double GetDefaultSetPointStep(bool celsius);
double GetDefaultReading(bool celsius);
double GetDefaultSetPoint(bool celsius);
double GetMaximumSetPoint(bool celsius);
double GetMinimumSetPoint(bool celsius);

// One correction table and the probes of the run it applies to.
class CMeasurementCorrectionProbes : public CObject
{
    DECLARE_SERIAL(CMeasurementCorrectionProbes)
public:
    CMeasurementCorrectionProbes() = default;
    CMeasurementCorrectionProbes(const CMeasurementCorrectionProbes& other) = default;
    CMeasurementCorrectionProbes& operator=(const CMeasurementCorrectionProbes& other) = default;
    ~CMeasurementCorrectionProbes() override = default;

    // Set points.
    void AddSetPoint(const CMeasurementCorrectionSetPoint& point) { m_setPoints.push_back(point); }
    int GetSetPointCount() const { return static_cast<int>(m_setPoints.size()); }
    CMeasurementCorrectionSetPoint* GetSetPoint(int i);
    const CMeasurementCorrectionSetPoint* GetSetPoint(int i) const;
    void SetSetPoint(int i, const CMeasurementCorrectionSetPoint& point);
    void SetSetPointCount(int n);
    void RemoveSetPoint(int i);
    void RemoveAllSetPoints() { m_setPoints.clear(); }
    void SortSetPoints();
    bool HasDuplicateSetPoints() const;
    bool IsComplete() const;
    void CalculateCoefficients();

    // Probe numbers.
    void AddProbe(unsigned probe) { m_probes.push_back(probe); }
    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }
    unsigned GetProbe(int i) const;
    bool ContainsProbe(unsigned probe) const;
    unsigned GetHighestProbe() const;
    unsigned GetLowestProbe() const;
    void OffsetProbeNumbers(int n);
    int RenumberProbes(unsigned& next);
    int RemoveProbe(unsigned n);
    int RemoveProbesAbove(unsigned limit);
    bool ReplaceProbe(unsigned oldNumber, unsigned newNumber);
    void RemoveAllProbes() { m_probes.clear(); }

    // Measured-value ranges.
    double GetLowestMeanReading() const;
    double GetHighestMeanReading() const;
    bool GetMeanReadingRange(double& lowest, double& highest) const;
    bool GetReferenceRange(double& lowest, double& highest) const;

    // Corrects the values in place; nothing for a table whose coefficients
    // are missing (returns 0 then).
    int CorrectValues(double* values, int count, bool round, bool celsius) const;
    double CorrectValue(double value, bool round, bool celsius) const;

    // The probe numbers as text: "3 - 5" for a consecutive run, else the
    // numbers joined by the list separator.
    CString GetProbeListText(bool withLabel, bool spacedDash) const;

    const CMilliseconds& GetUsageTime() const { return m_usageTime; }
    bool IsEqual(const CMeasurementCorrectionProbes& other, bool compareLimits) const;

    void Serialize(CArchive& ar) override;

    int m_nAttribute = 0;
    CString m_strGroupText;
    CString m_strProbeType;
    CString m_strProbeIdentifier;
    COleDateTime m_expiryDate;
    CString m_strComment;
    double m_dLowerLimit = CMeasurementCorrectionSetPoint::kNotSet;
    double m_dUpperLimit = CMeasurementCorrectionSetPoint::kNotSet;
    CString m_strLoggerName;
    CString m_strLoggerText;
    int m_nSourceIndex = -1;
    int m_nStatus = 0;
    COleDateTime m_secondDate;
    CMilliseconds m_usageTime;
    int m_nUseCount = 0;
    CMilliseconds m_previousUsageTime;
    COleDateTime m_firstUseDate;
    COleDateTime m_lastUseDate;

private:
    std::vector<CMeasurementCorrectionSetPoint> m_setPoints;
    std::vector<unsigned> m_probes;
};

// A complete correction: the tables of one or more groups of probes. The
// correction of a probe is the first group that lists it.
class CMeasurementCorrection : public CObject, public IMeasurementCorrection
{
    DECLARE_SERIAL(CMeasurementCorrection)
public:
    CMeasurementCorrection() = default;
    CMeasurementCorrection(const CMeasurementCorrection& other) : CObject(), IMeasurementCorrection() { CopyFrom(other); }
    CMeasurementCorrection& operator=(const CMeasurementCorrection& other);
    ~CMeasurementCorrection() override = default;
    virtual void CopyFrom(const CMeasurementCorrection& other);
    bool IsEqual(const CMeasurementCorrection& other, bool compareLimits) const;
    bool operator==(const CMeasurementCorrection& other) const { return IsEqual(other, true); }

    int GetCorrectionProbesCount() const { return static_cast<int>(m_groups.size()); }
    CMeasurementCorrectionProbes* GetCorrectionProbes(int i);
    const CMeasurementCorrectionProbes* GetCorrectionProbes(int i) const;
    void AddCorrectionProbes(const CMeasurementCorrectionProbes* group);
    void SetCorrectionProbes(int i, const CMeasurementCorrectionProbes& group);
    void RemoveCorrectionProbes(int i);
    void RemoveAll() { m_groups.clear(); }

    void CorrectValues(int probe, double* values, int count, bool round, bool celsius) const;
    double CorrectValue(int probe, double value, bool round, bool celsius) const;
    void CalculateCoefficients();
    // argument1: round, argument2: celsius.
    void ApplyToProbe(int probeNumber, double* values, int count, int argument1, int argument2) const override;

    unsigned GetLowestProbe() const;
    unsigned GetHighestProbe() const;
    bool FindCorrectionProbesForProbe(unsigned probe, int& index) const;
    bool FindCorrectionProbesForProbeRange(unsigned first, unsigned last, int& index) const;
    void OffsetProbeNumbers(unsigned firstProbe);
    void RemoveProbe(unsigned n);
    void RemoveProbesAbove(unsigned limit);
    int RenumberProbes();
    // Gives a probe that no set lists a set of its own (no set points, so
    // no correction), placed before the first set of higher probes; false
    // when a set already lists it or for 0.
    bool InsertProbe(unsigned n);
    // Every probe listed by one set only (the first that lists it, which is
    // the one that corrects it), sets left empty dropped and the sets
    // ordered by their lowest probe. Corrections stay the same.
    void Normalise();

    void SetLowerLimit(double x);
    void SetUpperLimit(double x);
    bool GetReferenceRange(double& lower, double& upper) const;
    bool CoversRange(double low, double high) const;

    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& path) { m_strFilePath = path; }
    bool HasSameFilePath(const CMeasurementCorrection* other) const;
    int GetSourceNameCount() const { return static_cast<int>(m_sourceNames.size()); }
    CString GetSourceName(int i) const;
    void Merge(const CMeasurementCorrection* other, unsigned firstProbe);
    // The probes of one group (group index) or of all (-1); a logger
    // correction lists the first probe of each group, block by source file.
    CString GetProbeListText(bool withLabel, bool spacedDash, int groupIndex) const;

    // How the file is presented. One spool for every probe (a single group,
    // usage not counted per group) reads as one labelled set; a correction
    // made probe by probe lists its probes first; the extended form names
    // its groups as thermocouples instead of spools.
    int GetSingleSetMode() const { return GetCorrectionProbesCount() == 1 && m_nUsagePerGroup == 0 ? 1 : 0; }
    int GetListMode() const { return m_nUsagePerGroup == 1 ? 1 : 0; }
    int GetExtendedMode() const { return m_nVariant != 0 ? 1 : 0; }

    void Serialize(CArchive& ar) override;

    int m_nAttribute = 0;
    int m_nLoggerCorrection = 0;
    CMilliseconds m_usageTime;
    int m_nUsed = 0;
    int m_nUseCount = 0;
    COleDateTime m_firstUseDate;
    COleDateTime m_lastUseDate;
    CMilliseconds m_previousUsageTime;
    int m_nUsagePerGroup = 0;
    int m_nVariant = 0;

private:
    std::vector<CMeasurementCorrectionProbes> m_groups;
    CString m_strFilePath;
    std::vector<CString> m_sourceNames;
};
