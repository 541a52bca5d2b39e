// One alarm raised on a run: by an analysis calculation when a result breaks
// an active alarm rule, or by a run check (logger warnings, invalid data,
// live limit crossings, furnace stabilisation). A run keeps its alarms and
// alerts as lists of these and stores them with itself.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

class CArchive;

class CAlarm : public CObject
{
    DECLARE_SERIAL(CAlarm)
public:
    // Value formats: how measured value and limit are shown.
    enum ValueFormat {
        formatMeasurement = 0,       // temperature or humidity (unit kind)
        formatTemperatureDifference = 1,
        formatDuration = 2,
        formatSlope = 3,
        formatSpeed = 4,
        formatNumber = 5,
        formatNumber1 = 6,
        formatNumber2 = 7,
        formatRate = 8
    };
    enum Source { sourceAnalysis = 0, sourceRunCheck = 1 };
    enum Notification { notifyNone = 0, notifyAlarmWindow = 1, notifyAlertWindow = 2 };

    CAlarm();
    CAlarm(const CAlarm& other);
    CAlarm& operator=(const CAlarm& other);
    ~CAlarm() override = default;

    void Serialize(CArchive& ar) override;

    // The string id of the alarm's message.
    int GetTextId() const;

    void SetRaisedTimeNow();
    void SetRaisedTime(const COleDateTime& time) { m_raisedAt = time; }
    const COleDateTime& GetRaisedTime() const { return m_raisedAt; }

    void SetAnalysisName(const CString& name) { m_strAnalysisName = name; }
    const CString& GetAnalysisName() const { return m_strAnalysisName; }
    void SetText(const CString& text) { m_strText = text; }
    const CString& GetText() const { return m_strText; }

    int GetSource() const { return m_nSource; }
    void SetSource(int source) { m_nSource = source; }
    int GetWarning() const { return m_bWarning; }
    void SetWarning(int warning) { m_bWarning = warning; }
    int GetValueFormat() const { return m_nValueFormat; }
    void SetValueFormat(int format) { m_nValueFormat = format; }
    int GetNotificationLevel() const { return m_nNotificationLevel; }
    void SetNotificationLevel(int level) { m_nNotificationLevel = level; }
    int GetUnitKind() const { return m_nUnitKind; }
    void SetUnitKind(int kind) { m_nUnitKind = kind; }
    short GetAnalysisType() const { return m_nAnalysisType; }
    void SetAnalysisType(short type) { m_nAnalysisType = type; }
    double GetMeasuredValue() const { return m_dMeasuredValue; }
    void SetMeasuredValue(double value) { m_dMeasuredValue = value; }
    double GetLimit() const { return m_dLimit; }
    void SetLimit(double limit) { m_dLimit = limit; }
    int GetAbove() const { return m_bAbove; }
    void SetAbove(int above) { m_bAbove = above; }
    int GetTextCode() const { return m_nTextCode; }
    void SetTextCode(int code) { m_nTextCode = code; }
    int GetFirstZone() const { return m_nFirstZone; }
    void SetFirstZone(int zone) { m_nFirstZone = zone; }
    int GetLastZone() const { return m_nLastZone; }
    void SetLastZone(int zone) { m_nLastZone = zone; }

    bool operator==(const CAlarm& other) const;
    bool operator!=(const CAlarm& other) const { return !(*this == other); }

    // The alarm as its description texts read it: a limit alarm (style 0,
    // raised by an analysis) compares the measured value (low) with the
    // limit (high), inside or outside; an event alarm (style 1, raised by a
    // run check) fills its message's placeholders. The title is the alarm's
    // own text (empty: the standard title of its analysis).
    int GetStyle() const { return m_nSource == sourceAnalysis ? 0 : 1; }
    int GetMessageId() const { return GetTextId(); }
    int GetMessageKind() const { return m_nTextCode; }
    int GetValueKind() const { return m_nValueFormat; }
    double GetLowValue() const { return m_dMeasuredValue; }
    double GetHighValue() const { return m_dLimit; }
    int IsInside() const { return m_bAbove; }
    CString GetTitle() const { return m_strText; }

    // Read and written by their users directly.
    int m_nProbe = -1;
    int m_nSecondProbe = -1;
    int m_nItemIndex = -1;
    int m_nRunIndex = -1;
    int m_nSecondRunIndex = -1;
    // The whole number an event message shows (not stored).
    int m_nCount = 0;

private:
    int m_nSource = sourceRunCheck;
    int m_bWarning = 1;
    int m_nValueFormat = formatNumber;
    int m_nNotificationLevel = notifyNone;
    int m_nUnitKind = 0;
    short m_nAnalysisType = 2;
    CString m_strText;
    double m_dMeasuredValue = 0.0;
    double m_dLimit = 0.0;
    int m_bAbove = 1;
    CString m_strAnalysisName;
    COleDateTime m_raisedAt;
    int m_nTextCode = 0;
    int m_nFirstZone = -1;
    int m_nLastZone = -1;
};
