#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/stored_list.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

IMPLEMENT_SERIAL(CVek21TableHeader, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CCalibrationRunBoardSettings, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CCalCertRunResults, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CCalCertInfo, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kHeaderStream = "Vek21TableHeader";
constexpr const char* kBoardStorage = "CalibrationRunBoardSettings";
constexpr const char* kBoardStream = "CalibrationRunBoardSetting%d";
constexpr const char* kResultStorage = "CalCertRunResults";
constexpr const char* kResultStream = "CalCertRunResult%d";

using stored_list::ReadCount;

void WriteFloats(CArchive& ar, const std::vector<float>& values)
{
    ar << static_cast<int>(values.size());
    for (float v : values)
        ar << v;
}

std::vector<float> ReadFloats(CArchive& ar)
{
    const int count = ReadCount(ar);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& v : values)
        ar >> v;
    return values;
}

double FloatAt(const std::vector<float>& values, int k)
{
    return k >= 0 && k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
}

CStructuredStorage* StorageOf(CArchive& ar)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    if (!storage)
        AfxThrowArchiveException(CArchiveException::genericException);
    return storage;
}

// A sub-storage beside the record; a failure to open or create it is a
// failed read or write of the record.
std::unique_ptr<CStructuredStorage> OpenSub(CStructuredStorage* parent, const char* name)
{
    try {
        auto sub = std::make_unique<CStructuredStorage>(name, parent);
        if (sub->GetHandle())
            return sub;
    } catch (CException* e) {
        e->Delete();
    }
    AfxThrowArchiveException(CArchiveException::genericException);
}

void SerializeMember(CStructuredStorage* storage, const char* name, CObject* record)
{
    if (!storage->SerializeStream(name, record))
        AfxThrowArchiveException(CArchiveException::genericException);
}

template <class T>
void WriteList(CStructuredStorage* storage, const char* subName, const char* pattern, std::vector<T>& list)
{
    if (list.empty())
        return;
    auto sub = OpenSub(storage, subName);
    char name[64];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::snprintf(name, sizeof name, pattern, static_cast<int>(i));
        SerializeMember(sub.get(), name, &list[i]);
    }
}

template <class T>
std::vector<T> ReadList(CStructuredStorage* storage, const char* subName, const char* pattern, int count)
{
    std::vector<T> list(static_cast<std::size_t>(count));
    if (count == 0)
        return list;
    auto sub = OpenSub(storage, subName);
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        T element;
        SerializeMember(sub.get(), name, &element);
        list[static_cast<std::size_t>(i)] = element;
    }
    return list;
}

}  // namespace

// ---------------------------------------------------------------------------

CVek21TableHeader& CVek21TableHeader::operator=(const CVek21TableHeader& other)
{
    for (int i = 0; i < 5; ++i)
        m_words[i] = other.m_words[i];
    return *this;
}

bool CVek21TableHeader::operator==(const CVek21TableHeader& other) const
{
    for (int i = 0; i < 5; ++i)
        if (m_words[i] != other.m_words[i])
            return false;
    return true;
}

void CVek21TableHeader::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVek21TableHeader));
        for (int w : m_words)
            ar << w;
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CVek21TableHeader));
    int words[5];
    for (int& w : words)
        ar >> w;
    for (int i = 0; i < 5; ++i)
        m_words[i] = words[i];
}

// ---------------------------------------------------------------------------

CCalibrationRunBoardSettings& CCalibrationRunBoardSettings::operator=(const CCalibrationRunBoardSettings& other)
{
    if (this != &other) {
        m_nProbeType = other.m_nProbeType;
        m_nProbeCount = other.m_nProbeCount;
        m_setPoints = other.m_setPoints;
        m_differences = other.m_differences;
    }
    return *this;
}

bool CCalibrationRunBoardSettings::operator==(const CCalibrationRunBoardSettings& other) const
{
    if (m_nProbeType != other.m_nProbeType || m_nProbeCount != other.m_nProbeCount ||
        m_setPoints.size() != other.m_setPoints.size() || m_differences.size() != other.m_differences.size())
        return false;
    for (std::size_t k = 0; k < m_setPoints.size(); ++k)
        if (!IsEqualDouble(m_setPoints[k], other.m_setPoints[k], true))
            return false;
    for (std::size_t k = 0; k < m_differences.size(); ++k)
        if (!IsEqualDouble(m_differences[k], other.m_differences[k], true))
            return false;
    return true;
}

double CCalibrationRunBoardSettings::GetSetPoint(int k) const
{
    return FloatAt(m_setPoints, k);
}

double CCalibrationRunBoardSettings::GetSetPointDifference(int k) const
{
    return FloatAt(m_differences, k);
}

void CCalibrationRunBoardSettings::SetSetPointCount(int n)
{
    m_setPoints.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0f);
}

void CCalibrationRunBoardSettings::SetSetPointDifferenceCount(int n)
{
    m_differences.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0f);
}

void CCalibrationRunBoardSettings::SetSetPoint(int k, double value)
{
    if (k >= 0 && k < GetSetPointCount())
        m_setPoints[static_cast<std::size_t>(k)] = static_cast<float>(value);
}

void CCalibrationRunBoardSettings::SetSetPointDifference(int k, double value)
{
    if (k >= 0 && k < GetSetPointDifferenceCount())
        m_differences[static_cast<std::size_t>(k)] = static_cast<float>(value);
}

void CCalibrationRunBoardSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCalibrationRunBoardSettings));
        ar << m_nProbeType << m_nProbeCount;
        WriteFloats(ar, m_setPoints);
        WriteFloats(ar, m_differences);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CCalibrationRunBoardSettings));
    CCalibrationRunBoardSettings r;
    ar >> r.m_nProbeType >> r.m_nProbeCount;
    r.m_setPoints = ReadFloats(ar);
    r.m_differences = ReadFloats(ar);
    *this = r;
}

// ---------------------------------------------------------------------------

CCalCertRunResults& CCalCertRunResults::operator=(const CCalCertRunResults& other)
{
    if (this != &other)
        m_readings = other.m_readings;
    return *this;
}

double CCalCertRunResults::GetReading(int k) const
{
    return FloatAt(m_readings, k);
}

void CCalCertRunResults::SetReadingCount(int n)
{
    m_readings.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0f);
}

void CCalCertRunResults::SetReading(int k, double value)
{
    if (k >= 0 && k < GetReadingCount())
        m_readings[static_cast<std::size_t>(k)] = static_cast<float>(value);
}

void CCalCertRunResults::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCalCertRunResults));
        WriteFloats(ar, m_readings);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CCalCertRunResults));
    m_readings = ReadFloats(ar);
}

// ---------------------------------------------------------------------------

CCalCertInfo::CCalCertInfo(const CCalCertInfo& other) : CObject()
{
    *this = other;
}

CCalCertInfo& CCalCertInfo::operator=(const CCalCertInfo& other)
{
    if (this == &other)
        return *this;
    m_header = other.m_header;
    m_strReference = other.m_strReference;
    m_nReferenceNumber = other.m_nReferenceNumber;
    m_strCertificate = other.m_strCertificate;
    m_nShortSerialNumber = other.m_nShortSerialNumber;
    m_fDate = other.m_fDate;
    m_nLoggerType = other.m_nLoggerType;
    m_equipment = other.m_equipment;
    m_fValue = other.m_fValue;
    m_boards = other.m_boards;
    m_results = other.m_results;
    m_nWord = other.m_nWord;
    m_nSerialNumber = other.m_nSerialNumber;
    return *this;
}

int CCalCertInfo::GetSerialNumber() const
{
    return m_nSerialNumber != 0 ? m_nSerialNumber : static_cast<int>(m_nShortSerialNumber);
}

int CCalCertInfo::GetNumberOfProbes() const
{
    // The counts come from the logger's memory or a stored run: a board that
    // claims fewer than none or more probes than any logger has is damaged
    // and counts none, so a garbled certificate cannot add up past an int.
    constexpr int kMostProbesOnABoard = 1024;
    long long sum = 0;
    for (const CCalibrationRunBoardSettings& b : m_boards) {
        if (b.m_nProbeCount >= 0 && b.m_nProbeCount <= kMostProbesOnABoard)
            sum += b.m_nProbeCount;
    }
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

bool CCalCertInfo::IsEqual(const CCalCertInfo& o) const
{
    if (this == &o)
        return true;
    if (!(m_header == o.m_header) || m_strReference != o.m_strReference || m_nReferenceNumber != o.m_nReferenceNumber ||
        m_strCertificate != o.m_strCertificate || m_nShortSerialNumber != o.m_nShortSerialNumber ||
        m_fDate != o.m_fDate || m_nLoggerType != o.m_nLoggerType || m_equipment.size() != o.m_equipment.size() ||
        m_fValue != o.m_fValue || !(m_boards == o.m_boards) || !(m_results == o.m_results) || m_nWord != o.m_nWord ||
        m_nSerialNumber != o.m_nSerialNumber)
        return false;
    for (std::size_t i = 0; i < m_equipment.size(); ++i) {
        const auto& a = m_equipment[i];
        const auto& b = o.m_equipment[i];
        if (a.keyText != b.keyText || a.name != b.name || a.text2 != b.text2 || a.text3 != b.text3 || a.date != b.date)
            return false;
    }
    return true;
}

void CCalCertInfo::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCalCertInfo));
        SerializeMember(storage, kHeaderStream, &m_header);
        ar << m_strReference << m_nReferenceNumber << m_strCertificate << m_nShortSerialNumber << m_fDate
           << m_nLoggerType << static_cast<int>(m_equipment.size());
        for (const SCalCertInfoEquipmentDetails& e : m_equipment)
            ar << e.text3 << e.name << e.text2 << e.keyText << e.date;
        ar << m_fValue << static_cast<int>(m_boards.size());
        WriteList(storage, kBoardStorage, kBoardStream, m_boards);
        ar << static_cast<int>(m_results.size());
        WriteList(storage, kResultStorage, kResultStream, m_results);
        ar << m_nWord << m_nSerialNumber;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CCalCertInfo), &schema);
    // Read into a copy: a damaged certificate leaves this one as it was.
    CCalCertInfo r;
    SerializeMember(storage, kHeaderStream, &r.m_header);
    ar >> r.m_strReference >> r.m_nReferenceNumber >> r.m_strCertificate >> r.m_nShortSerialNumber >> r.m_fDate >>
        r.m_nLoggerType;
    int count = ReadCount(ar);
    for (int i = 0; i < count; ++i) {
        SCalCertInfoEquipmentDetails e;
        ar >> e.text3 >> e.name >> e.text2 >> e.keyText >> e.date;
        r.m_equipment.push_back(e);
    }
    ar >> r.m_fValue;
    count = ReadCount(ar);
    r.m_boards = ReadList<CCalibrationRunBoardSettings>(storage, kBoardStorage, kBoardStream, count);
    count = ReadCount(ar);
    r.m_results = ReadList<CCalCertRunResults>(storage, kResultStorage, kResultStream, count);
    ar >> r.m_nWord;
    if (schema >= 2)
        ar >> r.m_nSerialNumber;
    *this = r;
}
