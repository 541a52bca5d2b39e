// The audit trail of a run: one entry for every change made to the run's data
// after it was recorded, with when, who, what (an event code) and the values
// that belong to the event. The list only grows.
#pragma once

#include "kalvix/model/run/records/audit_trail_extra.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

class CAuditTrailEntry : public CObject
{
    DECLARE_SERIAL(CAuditTrailEntry)
public:
    // Event codes (what happened to the run).
    enum EventCode {
        eventLoggerCorrectionAttached = 1,
        eventLoggerCorrectionReplaced = 2,
        eventLoggerCorrectionRemoved = 3,
        eventLoggerCorrectionOwnFlag = 4,
        eventNoMeasurementCorrection = 5,
        eventCorrectionRangeNotCovered = 6,
        eventCalibrationDate = 7,
        eventNoCalibrationDate = 8,
        eventSmoothedPerProbe = 9,
        eventRunsCombined = 10,
        eventProbesSwapped = 11,
        eventAlarm = 12,
        eventCreatedFromImport = 13,
        eventUnused14 = 14,
        eventProbeCalibrationAttachedNoPath = 15,
        eventTracesRestored = 16,
        eventSmoothedCommonFactor = 17,
        eventProbeCalibrationRemoved = 18,
        eventProbeCalibrationAttached = 19,
        eventProbeCalibrationOwnFlag = 20,
        eventProbeCalibrationReplaced = 21,
        eventProbeCalibrationReplacedNoPath = 22,
        eventRoundingOn = 23,
        eventRoundingOff = 24,
        eventPastedAtPosition = 25,
        eventPastedOverRange = 26,
        // The furnace survey's changes that can alter its verdict.
        eventSurveyRedone = 27,
        eventSurveyWindowChanged = 28,
        eventSurveySetPointDeleted = 29,
        eventSurveySetUp = 30,
        // A thermocouple the survey found failed, and when.
        eventSurveyProbeFailed = 31,
    };

    // Stamped with the current local time, no user, code 0.
    CAuditTrailEntry();
    // The time is left at 0 (1899-12-30 00:00, valid). A null user is "".
    CAuditTrailEntry(int code, const char* user);
    CAuditTrailEntry(int code, const char* user, const COleDateTime& time);
    CAuditTrailEntry(const CAuditTrailEntry& other);
    CAuditTrailEntry& operator=(const CAuditTrailEntry& other);
    ~CAuditTrailEntry() override = default;

    void Set(int code, const char* user);
    void Set(int code, const char* user, const COleDateTime& time);
    // Replaces the extras by copies of the given ones; null changes nothing.
    void SetExtras(const std::vector<CAuditTrailExtra>* extras);

    int GetEventCode() const { return m_nEventCode; }
    void SetEventCode(int code) { m_nEventCode = code; }
    CString GetUserName() const { return m_strUserName; }
    // A null text leaves the name unchanged.
    void SetUserName(const char* user);
    const COleDateTime& GetTime() const { return m_time; }
    void SetTime(const COleDateTime& time) { m_time = time; }
    std::vector<CAuditTrailExtra>& GetExtras() { return m_extras; }
    const std::vector<CAuditTrailExtra>& GetExtras() const { return m_extras; }

    // The string id of the event's description; 0 for an unknown code.
    UINT GetEventStringId() const { return EventStringId(m_nEventCode); }
    static UINT EventStringId(int code);

    void Serialize(CArchive& ar) override;

private:
    COleDateTime m_time;
    CString m_strUserName;
    int m_nEventCode = 0;
    std::vector<CAuditTrailExtra> m_extras;
};

class CAuditTrail : public CObject
{
    DECLARE_SERIAL(CAuditTrail)
public:
    CAuditTrail() = default;
    CAuditTrail(const CAuditTrail& other);
    CAuditTrail& operator=(const CAuditTrail& other);
    ~CAuditTrail() override = default;

    // Each appends a new entry and returns its index; the form without a
    // time stamps the entry with the current local time.
    int AddEntry(int code, const char* user, const COleDateTime& time,
                 const std::vector<CAuditTrailExtra>* extras = nullptr);
    int AddEntry(int code, const char* user, const std::vector<CAuditTrailExtra>* extras = nullptr);
    // Appends a copy; null does nothing.
    void AppendEntry(const CAuditTrailEntry* entry);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null for an index outside the list.
    CAuditTrailEntry* GetEntry(int index);
    const CAuditTrailEntry* GetEntry(int index) const;

    // The entries go to streams "AuditTrail0", "AuditTrail1", ... beside the
    // trail's own stream, so the archive must belong to a document storage.
    void Serialize(CArchive& ar) override;

private:
    std::vector<CAuditTrailEntry> m_entries;
};
