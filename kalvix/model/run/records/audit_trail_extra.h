// Small records a run file carries: a typed value attached to an audit-trail
// entry, a stored block of raw bytes, and the versions that saved the run.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CAuditTrailExtra : public CObject
{
    DECLARE_SERIAL(CAuditTrailExtra)
public:
    enum ValueType {
        typeNone = 0,
        typeAlarm = 1,
        typeText = 2,
        typeInteger = 3,
        typeFirstNumber = 4,
        typeLastNumber = 7,
        typeFirstDate = 8,
        typeLastDate = 9
    };
    // The stored class of the alarm value (type 1); the analysis side
    // registers it.
    static constexpr const char* kAlarmClassName = "CAlarm";

    CAuditTrailExtra() = default;
    CAuditTrailExtra(const CAuditTrailExtra& other);
    CAuditTrailExtra& operator=(const CAuditTrailExtra& other);
    ~CAuditTrailExtra() override;

    // Each takes the value of its kind; the alarm is owned from then on.
    static CAuditTrailExtra* MakeAlarm(CObject* alarm);
    static CAuditTrailExtra* MakeText(const CString& text);
    static CAuditTrailExtra* MakeInteger(int value);
    static CAuditTrailExtra* MakeNumber(int type, double value);          // types 4-7
    static CAuditTrailExtra* MakeDateTime(int type, const COleDateTime& value);   // types 8, 9

    void CopyFrom(const CAuditTrailExtra& other);
    CAuditTrailExtra* Clone() const;
    void FreeValue();

    static bool IsNumberType(int type) { return type >= typeFirstNumber && type <= typeLastNumber; }
    static bool IsDateType(int type) { return type == typeFirstDate || type == typeLastDate; }
    static bool IsValueType(int type) { return type >= typeAlarm && type <= typeLastDate; }

    int GetType() const { return m_nType; }
    bool HasValue() const { return m_bHasValue; }
    const CObject* GetAlarm() const { return m_pAlarm.get(); }
    const CString& GetText() const { return m_strText; }
    int GetInteger() const { return m_nInteger; }
    double GetNumber() const { return m_dNumber; }
    const COleDateTime& GetDateTime() const { return m_dateTime; }

    void Serialize(CArchive& ar) override;

private:
    int m_nType = typeNone;
    bool m_bHasValue = false;
    std::unique_ptr<CObject> m_pAlarm;
    CString m_strText;
    int m_nInteger = 0;
    double m_dNumber = 0.0;
    COleDateTime m_dateTime;
};

class CByteDataArray : public CObject
{
    DECLARE_SERIAL(CByteDataArray)
public:
    CByteDataArray() = default;
    CByteDataArray(const CByteDataArray& other) : CObject(), m_bytes(other.m_bytes) {}
    ~CByteDataArray() override = default;

    virtual void CopyFrom(const CByteDataArray* other);
    int SetFromString(const CString& text);
    void SetFromBuffer(const unsigned char* bytes, int length);

    void Serialize(CArchive& ar) override;

    std::vector<unsigned char> m_bytes;
};

class CVersionInfo : public CObject
{
    DECLARE_SERIAL(CVersionInfo)
public:
    CVersionInfo() = default;
    CVersionInfo(const CVersionInfo& other);
    CVersionInfo& operator=(const CVersionInfo& other);
    ~CVersionInfo() override = default;

    // What a save by the program version (its text read as a number, such
    // as 8.015) records: the first save only while it is not known.
    void RecordSave(double programVersion);
    // The logger's firmware version, kept from the first download.
    void RecordFirmware(int major, int minor);

    void Serialize(CArchive& ar) override;

    int m_nFirstMajor = -1;
    int m_nFirstMinor = -1;
    int m_nLastMajor = -1;
    int m_nLastMinor = -1;
    int m_nFirmwareMajor = -1;
    int m_nFirmwareMinor = -1;
};
