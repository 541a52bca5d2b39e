/*
 * Copies, compares and stores an alarm, and picks the id of its message text. Copying, comparing,
 * writing and reading each name the members one by one, so a new member has to be added to each of
 * them that should carry it. A new stored member also needs a higher schema number and a branch in
 * the reader for records without it.
 */
#include "kalvix/model/run/records/alarm.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// The schema number here has to match kAlarmSchema: the reader refuses a record whose number is
// above that constant.
IMPLEMENT_SERIAL(CAlarm, CObject, 10 | VERSIONABLE_SCHEMA)

namespace {

constexpr UINT kAlarmSchema = 10;

// Message ids of the run-check alarm codes; 0 where a code has none.
int RunCheckTextId(int code)
{
    // Ids are not unique to a code: 6 and 12 share 33062, and 7 and 13 share 33063, so the code
    // cannot be told from the id.
    switch (code) {
    case 1: return 33033;    // logger battery low
    case 2: return 33034;    // logger internal temperature too high
    case 3: return 33039;    // invalid values in the run
    case 4: return 33040;    // live internal temperature above its level
    case 5: return 33041;    // furnace set point stabilised
    case 6: return 33062;    // live maximum
    case 7: return 33063;    // live time at level
    case 8: return 33072;    // live cure maximum
    case 9: return 33080;    // live chill time
    case 10: return 33074;
    case 11: return 33076;
    case 12: return 33062;   // live humidity maximum
    case 13: return 33063;   // live humidity time at level
    case 16: return 33098;   // peak above the cure schedule's upper limit
    case 17: return 34104;
    case 18: return 34124;   // rose through the level
    case 19: return 34125;   // fell through the level
    default: return 0;
    }
}

}  // namespace

CAlarm::CAlarm() = default;

// All copying is left to the assignment, so a member missing there would keep its default value in
// every copy.
CAlarm::CAlarm(const CAlarm& other) : CObject()
{
    *this = other;
}

CAlarm& CAlarm::operator=(const CAlarm& other)
{
    if (this == &other)
        return *this;
    m_nProbe = other.m_nProbe;
    m_nSecondProbe = other.m_nSecondProbe;
    m_nItemIndex = other.m_nItemIndex;
    m_nRunIndex = other.m_nRunIndex;
    m_nSecondRunIndex = other.m_nSecondRunIndex;
    m_nCount = other.m_nCount;
    m_nSource = other.m_nSource;
    m_bWarning = other.m_bWarning;
    m_nValueFormat = other.m_nValueFormat;
    m_nNotificationLevel = other.m_nNotificationLevel;
    m_nUnitKind = other.m_nUnitKind;
    m_nAnalysisType = other.m_nAnalysisType;
    m_strText = other.m_strText;
    m_dMeasuredValue = other.m_dMeasuredValue;
    m_dLimit = other.m_dLimit;
    m_bAbove = other.m_bAbove;
    m_strAnalysisName = other.m_strAnalysisName;
    m_raisedAt = other.m_raisedAt;
    m_nTextCode = other.m_nTextCode;
    m_nFirstZone = other.m_nFirstZone;
    m_nLastZone = other.m_nLastZone;
    return *this;
}

bool CAlarm::operator==(const CAlarm& o) const
{
    // m_nCount is copied but not compared, so alarms that differ only in it are equal. The time
    // raised does count, and the measured value and limit must match exactly, without a tolerance.
    return m_nProbe == o.m_nProbe && m_nSecondProbe == o.m_nSecondProbe && m_nItemIndex == o.m_nItemIndex &&
           m_nRunIndex == o.m_nRunIndex && m_nSecondRunIndex == o.m_nSecondRunIndex && m_nSource == o.m_nSource &&
           m_bWarning == o.m_bWarning && m_nValueFormat == o.m_nValueFormat &&
           m_nNotificationLevel == o.m_nNotificationLevel && m_nUnitKind == o.m_nUnitKind &&
           m_nAnalysisType == o.m_nAnalysisType && m_strText == o.m_strText &&
           m_dMeasuredValue == o.m_dMeasuredValue && m_dLimit == o.m_dLimit && m_bAbove == o.m_bAbove &&
           m_strAnalysisName == o.m_strAnalysisName && m_raisedAt == o.m_raisedAt && m_nTextCode == o.m_nTextCode &&
           m_nFirstZone == o.m_nFirstZone && m_nLastZone == o.m_nLastZone;
}

int CAlarm::GetTextId() const
{
    // An analysis alarm's code is already the message id, except 5, which gives the same id as
    // run-check code 5. For other sources the code goes through the table: 2 gives 33034, while 14
    // has no entry and comes back as 14.
    if (m_nSource == sourceAnalysis)
        return m_nTextCode == 5 ? 33041 : m_nTextCode;
    const int id = RunCheckTextId(m_nTextCode);
    return id != 0 ? id : m_nTextCode;
}

void CAlarm::SetRaisedTimeNow()
{
    m_raisedAt = COleDateTime::GetCurrentTime();
}

void CAlarm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAlarm));
        // This order is the record's format. The fields stand in the order of the schema that
        // brought them in, which lets the reader stop early on an older record, so a new field
        // goes after m_nLastZone.
        ar << m_strText << m_bWarning << m_nSource << m_nValueFormat << m_nUnitKind << m_nAnalysisType << m_nProbe
           << m_dMeasuredValue << m_dLimit << m_bAbove << m_nSecondProbe << m_strAnalysisName
           << m_nNotificationLevel << m_raisedAt << m_nTextCode << m_nFirstZone << m_nItemIndex << m_nRunIndex
           << m_nSecondRunIndex << m_nLastZone;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAlarm), &schema);
    // Refused before any member is read, so the alarm keeps its former contents when this throws.
    if (schema < 1 || schema > kAlarmSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strText >> m_bWarning >> m_nSource;
    // Records below schema 6 hold no text code; clearing it here keeps a reused object from
    // showing its former one.
    m_nTextCode = 0;
    // A schema 1 record ends after the three fields just read. Reading on would take bytes of
    // whatever follows it in the archive.
    if (schema == 1) {
        m_nValueFormat = formatNumber;
        m_nUnitKind = 0;
        m_nAnalysisType = 2;
        m_nProbe = -1;
        m_nSecondProbe = -1;
        m_dMeasuredValue = 0.0;
        m_dLimit = 0.0;
        m_bAbove = 1;
        return;
    }
    ar >> m_nValueFormat >> m_nUnitKind >> m_nAnalysisType >> m_nProbe >> m_dMeasuredValue >> m_dLimit >> m_bAbove;
    // From here each schema adds to the one before. A schema 5 record yields the second probe,
    // analysis name, notification level and time, then nothing more: the text code stays 0 and the
    // last zone becomes -1.
    if (schema >= 3)
        ar >> m_nSecondProbe;
    else
        m_nSecondProbe = -1;
    if (schema >= 4)
        ar >> m_strAnalysisName;
    else
        m_strAnalysisName.Empty();
    if (schema >= 5)
        ar >> m_nNotificationLevel >> m_raisedAt;
    else
        m_nNotificationLevel = notifyNone;
    if (schema >= 6)
        ar >> m_nTextCode;
    if (schema >= 7)
        ar >> m_nFirstZone;
    if (schema >= 8)
        ar >> m_nItemIndex;
    if (schema >= 9)
        ar >> m_nRunIndex >> m_nSecondRunIndex;
    // -1 marks a record from before last zones were stored, as 0 could be mistaken for a stored
    // value.
    if (schema >= 10)
        ar >> m_nLastZone;
    else
        m_nLastZone = -1;
}
