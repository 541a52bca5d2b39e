/*
 * Holds three small stored records: a value tagged with its type, a block of bytes, and a set of
 * version numbers. The tagged value keeps one member in use according to its type, with a flag
 * that tells whether the value is really there. Copying goes through CopyFrom, which duplicates an
 * owned alarm by saving it to memory and loading it again. Each record checks its schema before it
 * reads its fields, and the order of reading must match the order of writing.
 */
#include "kalvix/model/run/records/audit_trail_extra.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <algorithm>
#include <cmath>
#include <new>

IMPLEMENT_SERIAL(CAuditTrailExtra, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CByteDataArray, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CVersionInfo, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// Reads the class header and refuses a schema other than 1 before the fields are read, because the
// readers here know just that one layout.
void CheckSchema(CArchive& ar, const CRuntimeClass* cls)
{
    UINT schema = 0;
    ar.ReadClass(cls, &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
}

// An independent copy of an alarm record, made through its own stored form
// so this layer needs no knowledge of the alarm's class.
CObject* CopyAlarm(const CObject& alarm)
{
    // The copy holds only what the class stores, so a field left out of its Serialize has its
    // default value in the copy. A failure that throws a CException gives null, which CopyFrom
    // turns into an extra without a value.
    try {
        std::unique_ptr<CObject> copy(alarm.GetRuntimeClass()->CreateObject());
        if (!copy)
            return nullptr;
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            // Serialize both saves and loads and so is not const. The cast is needed although this
            // archive only stores.
            const_cast<CObject&>(alarm).Serialize(out);
            // Closing flushes the archive's buffer into the memory file. Rewinding and reading
            // before that could miss the end of the data.
            out.Close();
        }
        file.SeekToBegin();
        CArchive in(&file, CArchive::load);
        copy->Serialize(in);
        return copy.release();
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

}  // namespace

// The members start out empty, so CopyFrom has nothing to release here.
CAuditTrailExtra::CAuditTrailExtra(const CAuditTrailExtra& other) : CObject()
{
    CopyFrom(other);
}

CAuditTrailExtra& CAuditTrailExtra::operator=(const CAuditTrailExtra& other)
{
    if (this != &other) {
        FreeValue();
        CopyFrom(other);
    }
    return *this;
}

CAuditTrailExtra::~CAuditTrailExtra()
{
    FreeValue();
}

// The caller owns the returned extra, as with the other Make methods. The alarm should be of the
// class named by kAlarmClassName, since Serialize creates that class when it loads. A null alarm
// gives type 1 without a value.
CAuditTrailExtra* CAuditTrailExtra::MakeAlarm(CObject* alarm)
{
    auto* extra = new CAuditTrailExtra;
    extra->m_nType = typeAlarm;
    extra->m_pAlarm.reset(alarm);
    extra->m_bHasValue = alarm != nullptr;
    return extra;
}

CAuditTrailExtra* CAuditTrailExtra::MakeText(const CString& text)
{
    auto* extra = new CAuditTrailExtra;
    extra->m_nType = typeText;
    extra->m_strText = text;
    extra->m_bHasValue = true;
    return extra;
}

CAuditTrailExtra* CAuditTrailExtra::MakeInteger(int value)
{
    auto* extra = new CAuditTrailExtra;
    extra->m_nType = typeInteger;
    extra->m_nInteger = value;
    extra->m_bHasValue = true;
    return extra;
}

CAuditTrailExtra* CAuditTrailExtra::MakeNumber(int type, double value)
{
    // Checked before the allocation, so a refused type leaves nothing to free. Types 4 to 7 pass;
    // 3 and 8 throw.
    if (!IsNumberType(type))
        AfxThrowInvalidArgException();
    auto* extra = new CAuditTrailExtra;
    extra->m_nType = type;
    extra->m_dNumber = value;
    extra->m_bHasValue = true;
    return extra;
}

CAuditTrailExtra* CAuditTrailExtra::MakeDateTime(int type, const COleDateTime& value)
{
    if (!IsDateType(type))
        AfxThrowInvalidArgException();
    auto* extra = new CAuditTrailExtra;
    extra->m_nType = type;
    extra->m_dateTime = value;
    extra->m_bHasValue = true;
    return extra;
}

void CAuditTrailExtra::CopyFrom(const CAuditTrailExtra& other)
{
    // Without this check FreeValue would wipe the source before it is read.
    if (this == &other)
        return;
    FreeValue();
    // The type is taken over even when there is no value, so an extra can say what kind it is and
    // still be empty.
    m_nType = other.m_nType;
    if (!other.m_bHasValue)
        return;
    switch (m_nType) {
    case typeAlarm:
        if (other.m_pAlarm)
            m_pAlarm.reset(CopyAlarm(*other.m_pAlarm));
        // When the alarm could not be copied, the extra keeps type 1 but reports no value, and
        // Serialize then writes it as "no value".
        m_bHasValue = m_pAlarm != nullptr;
        return;
    case typeText: m_strText = other.m_strText; break;
    case typeInteger: m_nInteger = other.m_nInteger; break;
    default:
        if (IsNumberType(m_nType))
            m_dNumber = other.m_dNumber;
        else if (IsDateType(m_nType))
            m_dateTime = other.m_dateTime;
        else
            return;   // other types hold nothing
    }
    m_bHasValue = true;
}

// Null means that the extra itself could not be allocated. A failed alarm copy still returns an
// extra, but one without a value.
CAuditTrailExtra* CAuditTrailExtra::Clone() const
{
    auto* copy = new (std::nothrow) CAuditTrailExtra;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

// Resets each value member but keeps m_nType, so GetType still answers after the value is gone.
void CAuditTrailExtra::FreeValue()
{
    m_pAlarm.reset();
    m_strText.Empty();
    m_nInteger = 0;
    m_dNumber = 0.0;
    m_dateTime = COleDateTime();
    m_bHasValue = false;
}

// The stored form is the type followed by either the value or an integer 0. The text "abc" is
// written as 2 and the string, an alarm type without its alarm as 0 and 0. A type outside 1 to 9
// keeps its number and is followed by 0, so it survives loading and saving again.
void CAuditTrailExtra::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAuditTrailExtra));
        // A value type without its value is written as "no value", so the
        // reader does not take the zero that follows for a typed value.
        const bool withValue = m_bHasValue && IsValueType(m_nType);
        ar << (withValue || !IsValueType(m_nType) ? m_nType : static_cast<int>(typeNone));
        if (!withValue) {
            ar << 0;
            return;
        }
        switch (m_nType) {
        case typeAlarm: m_pAlarm->Serialize(ar); break;
        case typeText: ar << m_strText; break;
        case typeInteger: ar << m_nInteger; break;
        default:
            // Types 1 to 3 have their own cases and withValue limits the rest to 4 to 9, so what
            // is not a number is a date.
            if (IsNumberType(m_nType))
                ar << m_dNumber;
            else
                ar << m_dateTime;
        }
        return;
    }
    CheckSchema(ar, RUNTIME_CLASS(CAuditTrailExtra));
    FreeValue();
    int type = typeNone;
    ar >> type;
    m_nType = type;
    if (!IsValueType(type)) {
        int zero = 0;
        ar >> zero;
        return;
    }
    switch (type) {
    case typeAlarm: {
        const CRuntimeClass* cls = CRuntimeClass::FromName(kAlarmClassName);
        std::unique_ptr<CObject> alarm(cls ? cls->CreateObject() : nullptr);
        // The alarm's data carries no length here, so without the class to read it the rest of the
        // stream could not be found.
        if (!alarm)
            AfxThrowArchiveException(CArchiveException::badClass);
        alarm->Serialize(ar);
        m_pAlarm = std::move(alarm);
        break;
    }
    case typeText: ar >> m_strText; break;
    case typeInteger: ar >> m_nInteger; break;
    default:
        if (IsNumberType(type))
            ar >> m_dNumber;
        else
            ar >> m_dateTime;
    }
    // Set last, so a read that throws leaves the extra marked as having no value.
    m_bHasValue = true;
}

// ---------------------------------------------------------------------------

void CByteDataArray::CopyFrom(const CByteDataArray* other)
{
    if (other && other != this)
        m_bytes = other->m_bytes;
}

// Takes the characters without the terminating zero: "abc" stores three bytes and returns 3.
int CByteDataArray::SetFromString(const CString& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(text));
    m_bytes.assign(p, p + text.GetLength());
    return text.GetLength();
}

void CByteDataArray::SetFromBuffer(const unsigned char* bytes, int length)
{
    // A null buffer or negative length keeps the old bytes, whereas a valid buffer with length 0
    // empties the array.
    if (!bytes || length < 0)
        return;
    m_bytes.assign(bytes, bytes + length);
}

void CByteDataArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CByteDataArray));
        ar << static_cast<int>(m_bytes.size());
        if (!m_bytes.empty())
            ar.Write(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
        return;
    }
    CheckSchema(ar, RUNTIME_CLASS(CByteDataArray));
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read in steps so a damaged count cannot reserve more than the stream holds.
    std::vector<unsigned char> bytes;
    // A count of 150000 is read as 65536, 65536 and 18928 bytes. A short read throws, and m_bytes
    // is replaced only after the loop, so the old content stays until then.
    constexpr int kStep = 1 << 16;
    while (static_cast<int>(bytes.size()) < count) {
        const int chunk = std::min(kStep, count - static_cast<int>(bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(chunk));
        if (ar.Read(bytes.data() + at, static_cast<UINT>(chunk)) != static_cast<UINT>(chunk))
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    m_bytes = std::move(bytes);
}

// ---------------------------------------------------------------------------

CVersionInfo::CVersionInfo(const CVersionInfo& other) : CObject()
{
    *this = other;
}

CVersionInfo& CVersionInfo::operator=(const CVersionInfo& other)
{
    if (this != &other) {
        m_nFirstMajor = other.m_nFirstMajor;
        m_nFirstMinor = other.m_nFirstMinor;
        m_nLastMajor = other.m_nLastMajor;
        m_nLastMinor = other.m_nLastMinor;
        m_nFirmwareMajor = other.m_nFirmwareMajor;
        m_nFirmwareMinor = other.m_nFirmwareMinor;
    }
    return *this;
}

void CVersionInfo::RecordSave(double programVersion)
{
    const double whole = std::trunc(programVersion);
    const int major = static_cast<int>(whole);
    // Thousandths become the minor number: 8.015 gives major 8 and minor 15. Rounding is needed
    // because the binary fraction may lie just below 0.015, and cutting it off would then give 14.
    const int minor = static_cast<int>(std::lround((programVersion - whole) * 1000.0));
    // -1 marks a number not yet known. Later saves leave the first version as it is and move only
    // the last one.
    if (m_nFirstMajor == -1)
        m_nFirstMajor = major;
    if (m_nFirstMinor == -1)
        m_nFirstMinor = minor;
    m_nLastMajor = major;
    m_nLastMinor = minor;
}

void CVersionInfo::RecordFirmware(int major, int minor)
{
    if (m_nFirmwareMajor == -1)
        m_nFirmwareMajor = major;
    if (m_nFirmwareMinor == -1)
        m_nFirmwareMinor = minor;
}

// The -1 of an unknown number is stored as it is, so a loaded record can still take its first
// version or firmware later.
void CVersionInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVersionInfo));
        ar << m_nFirstMajor << m_nFirstMinor << m_nLastMajor << m_nLastMinor << m_nFirmwareMajor << m_nFirmwareMinor;
        return;
    }
    CheckSchema(ar, RUNTIME_CLASS(CVersionInfo));
    ar >> m_nFirstMajor >> m_nFirstMinor >> m_nLastMajor >> m_nLastMinor >> m_nFirmwareMajor >> m_nFirmwareMinor;
}
