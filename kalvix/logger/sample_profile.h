// The sample intervals a reset programs: one list per run of the logger, one
// entry per channel, with the communications mode after the reset.
#pragma once

#include "kalvix/logger/sample_interval.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

// Start time + interval / 2 (truncating).
CMilliseconds GetHalfIntervalTime(const CSampleInterval& segment);
// Start time + interval x percent / 100, truncated toward zero.
CMilliseconds GetTimeAtPercent(const CSampleInterval& segment, int percent);

// Owns its entries by value, so copying a list copies every entry. A zero interval is a permitted
// entry that the uniform and shortest searches leave out.
class CProbeSampleIntervals : public CObject
{
    DECLARE_SERIAL(CProbeSampleIntervals)
public:
    CProbeSampleIntervals() = default;
    CProbeSampleIntervals(const CProbeSampleIntervals& other) : CObject(), m_entries(other.m_entries) {}
    CProbeSampleIntervals& operator=(const CProbeSampleIntervals& other);
    ~CProbeSampleIntervals() override = default;
    void CopyFrom(const CProbeSampleIntervals& other) { *this = other; }
    bool operator==(const CProbeSampleIntervals& other) const { return m_entries == other.m_entries; }

    int AddInterval(const CSampleInterval& entry);
    // Signed, so that the index checks can compare it directly with an int that may be negative.
    int GetIntervalCount() const { return static_cast<int>(m_entries.size()); }
    // Changes made through the pointer act on the stored entry itself; it is valid until the list
    // is changed, assigned or loaded.
    CSampleInterval* GetInterval(int i);
    const CSampleInterval* GetInterval(int i) const;
    int SetIntervalAt(int i, const CSampleInterval& entry);
    int RemoveInterval(int i);
    bool HasUniformInterval() const;
    const CSampleInterval* FindZeroInterval() const;
    const CSampleInterval* GetShortestInterval() const;

    // Entry i goes to stream "ProbeSampleInterval%d" of the list's storage.
    void Serialize(CArchive& ar) override;

private:
    // The position here is also the stream number, so removing an entry renumbers the streams at
    // the next store.
    std::vector<CSampleInterval> m_entries;
};

// Holds the run lists by value together with four plain settings, all of which take part in
// copying, comparing and storing.
class CSampleProfile : public CObject
{
    DECLARE_SERIAL(CSampleProfile)
public:
    CSampleProfile() = default;
    // The member initialisers run first and CopyFrom then overwrites them, so construction and
    // assignment share one list of fields.
    CSampleProfile(const CSampleProfile& other) : CObject() { CopyFrom(other); }
    CSampleProfile& operator=(const CSampleProfile& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CSampleProfile() override = default;
    void CopyFrom(const CSampleProfile& other);
    bool operator==(const CSampleProfile& other) const;

    int AddProbeSampleIntervals(const CProbeSampleIntervals& list);
    // Drops the runs only; the mode, flag, code and group setting stay.
    void RemoveAll() { m_runs.clear(); }
    int GetCount() const { return static_cast<int>(m_runs.size()); }
    CProbeSampleIntervals* GetProbeSampleIntervals(int i);
    const CProbeSampleIntervals* GetProbeSampleIntervals(int i) const;
    int SetProbeSampleIntervalsAt(int i, const CProbeSampleIntervals& list);
    int RemoveProbeSampleIntervals(int i);
    // Null when no run has a usable interval. The result points into a nested list, so changing
    // either level can invalidate it.
    const CSampleInterval* GetShortestSampleInterval() const;

    int GetSamplingMode() const { return m_nSamplingMode; }
    void SetSamplingMode(int mode) { m_nSamplingMode = mode; }
    int GetReadBackFlag() const { return m_nReadBack; }
    void SetReadBackFlag(int flag) { m_nReadBack = flag; }
    int GetConfigurationCode() const { return m_nConfigurationCode; }
    void SetConfigurationCode(int code) { m_nConfigurationCode = code; }

    // Run list i goes to child storage "SampleProfile%d".
    void Serialize(CArchive& ar) override;

    // Survives the loading of a schema 1 record, which has no value for it.
    int m_nGroupSetting = 0;

private:
    std::vector<CProbeSampleIntervals> m_runs;
    int m_nSamplingMode = 0;
    int m_nReadBack = 0;
    // Zero is also what a schema 1 record leaves here.
    int m_nConfigurationCode = 0;
};
