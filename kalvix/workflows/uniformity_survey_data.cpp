/*
 * Keeps the survey choices in a document store and brings them back. Save and Load open the store
 * and hand it this object; Serialize then moves the fields, the plain values through the archive
 * and the embedded records through named streams of the same storage. Damaged counts and failed
 * streams are raised as archive exceptions, which Save and Load turn into false. The logger
 * offsets are raw pointers owned by the object, so copying, reading and destruction all go through
 * the correction array helpers.
 */
#include "kalvix/workflows/uniformity_survey_data.h"
#include "platform/afx/system_path.h"

#include <unistd.h>

#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <filesystem>

// The versionable schema lets ReadClass accept a header with another schema number and leave the
// difference to Serialize.
IMPLEMENT_SERIAL(CUniformitySurveyData, CObject, 1 | VERSIONABLE_SCHEMA)

namespace uniformity_survey_data {
namespace {
constexpr const char* kSurveyDataClassStream = "ClassData";
constexpr const char* kSurveyParametersStream = "SurveyParameters";
constexpr const char* kProbeCalibrationStream = "ProbeCalibrationOffsets";
// A stored list longer than this is damage, not data.
constexpr int kMostSurveyLoggers = 10000;

int ReadSurveyCount(CArchive& ar)
{
    // Checked before the caller sizes a vector with it, so a damaged file cannot ask for a huge
    // allocation. 0 and 10000 pass; -1 and 10001 throw.
    int count = 0;
    ar >> count;
    if (count < 0 || count > kMostSurveyLoggers)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

CString LoggerOffsetsStreamName(std::size_t index)
{
    // The prefix has 13 characters and a 64-bit index at most 20 digits, so with the terminator 34
    // of the 40 bytes are used.
    char name[40];
    std::snprintf(name, sizeof name, "LoggerOffsets%zu", index);
    return CString(name);
}

void SerializeSurveyStream(CStructuredStorage* storage, const char* name, CObject* record)
{
    // Turns the zero result into an exception, so that Serialize stops at the first bad stream and
    // the later fields are not touched.
    if (storage == nullptr || storage->SerializeStream(name, record) == 0)
        AfxThrowArchiveException(CArchiveException::genericException);
}
} // namespace
} // namespace uniformity_survey_data

CUniformitySurveyData::CUniformitySurveyData() = default;

CUniformitySurveyData::CUniformitySurveyData(const CString& programFolder)
{
    // The path stays empty, which Save and Load take as having no file.
    if (programFolder.IsEmpty())
        return;
    CString path = programFolder;
    AppendBackslash(path);
    m_strFilePath = path + kFileName;
}

CUniformitySurveyData::~CUniformitySurveyData()
{
    DeleteCorrectionArray(m_loggerOffsets);
}

// The members get their defaults first, so the assignment finds an empty offsets array with
// nothing to delete.
CUniformitySurveyData::CUniformitySurveyData(const CUniformitySurveyData& other) : CObject()
{
    *this = other;
}

CUniformitySurveyData& CUniformitySurveyData::operator=(const CUniformitySurveyData& other)
{
    // The offsets need deep copies, since two objects holding the same pointers would both delete
    // them. A new member must be added to the list below by hand, or copies will lose it.
    if (this == &other)
        return *this;
    m_surveyParameters = other.m_surveyParameters;
    m_nAlertOption1 = other.m_nAlertOption1;
    m_nAlertOption2 = other.m_nAlertOption2;
    m_nAlertOption3 = other.m_nAlertOption3;
    m_nAlertOption4 = other.m_nAlertOption4;
    m_nRunCorrection = other.m_nRunCorrection;
    m_nContinuousProbeNumbering = other.m_nContinuousProbeNumbering;
    m_nMultipleLoggers = other.m_nMultipleLoggers;
    m_nSurveySource = other.m_nSurveySource;
    m_nTelemetryMode = other.m_nTelemetryMode;
    m_nCalibrationMode = other.m_nCalibrationMode;
    m_probeCalibration = other.m_probeCalibration;
    CopyStringArray(other.m_loggerSerials, m_loggerSerials);
    CopyIntArray(other.m_loggerProbeCounts, m_loggerProbeCounts);
    CopyCorrectionArray(other.m_loggerOffsets, m_loggerOffsets);
    CopyIntArray(other.m_loggerOffsetsChoices, m_loggerOffsetsChoices);
    // The copy takes over the path too, so saving it writes to the same file.
    m_strFilePath = other.m_strFilePath;
    return *this;
}

void CUniformitySurveyData::Serialize(CArchive& ar)
{
    using namespace uniformity_survey_data;
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    // One table serves both writing and reading, which keeps the two in the same order. Its order
    // is the file's layout: moving or inserting an entry makes existing files read wrongly.
    int* const settings[] = {&m_nAlertOption1,  &m_nAlertOption2,  &m_nAlertOption3,
                             &m_nAlertOption4,  &m_nRunCorrection, &m_nContinuousProbeNumbering,
                             &m_nMultipleLoggers, &m_nSurveySource, &m_nTelemetryMode,
                             &m_nCalibrationMode};
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CUniformitySurveyData));
        SerializeSurveyStream(storage, kSurveyParametersStream, &m_surveyParameters);
        for (int* setting : settings)
            ar << *setting;
        SerializeSurveyStream(storage, kProbeCalibrationStream, &m_probeCalibration);
        ar << static_cast<int>(m_loggerSerials.size());
        for (const CString& serial : m_loggerSerials)
            ar << serial;
        ar << static_cast<int>(m_loggerProbeCounts.size());
        for (int count : m_loggerProbeCounts)
            ar << count;
        ar << static_cast<int>(m_loggerOffsets.size());
        for (std::size_t i = 0; i < m_loggerOffsets.size(); ++i) {
            // The flag keeps the positions of missing entries. For offsets, null, offsets the
            // count is 3, the flags are 1, 0, 1, and the streams are LoggerOffsets0 and
            // LoggerOffsets2.
            ar << (m_loggerOffsets[i] != nullptr ? 1 : 0);
            if (m_loggerOffsets[i] != nullptr)
                SerializeSurveyStream(storage, LoggerOffsetsStreamName(i).GetString(), m_loggerOffsets[i]);
        }
        ar << static_cast<int>(m_loggerOffsetsChoices.size());
        for (int choice : m_loggerOffsetsChoices)
            ar << choice;
        return;
    }
    // Every field is read whatever schema the header carries.
    ar.ReadClass(RUNTIME_CLASS(CUniformitySurveyData));
    SerializeSurveyStream(storage, kSurveyParametersStream, &m_surveyParameters);
    for (int* setting : settings)
        ar >> *setting;
    SerializeSurveyStream(storage, kProbeCalibrationStream, &m_probeCalibration);
    // Each list has its own count in the file, and reading must follow the order of writing
    // exactly.
    m_loggerSerials.assign(static_cast<std::size_t>(ReadSurveyCount(ar)), CString());
    for (CString& serial : m_loggerSerials)
        ar >> serial;
    m_loggerProbeCounts.assign(static_cast<std::size_t>(ReadSurveyCount(ar)), 0);
    for (int& count : m_loggerProbeCounts)
        ar >> count;
    // The old records must be deleted before assign overwrites their pointers. The new entries
    // start as null, so the array can be destroyed even if reading stops halfway.
    DeleteCorrectionArray(m_loggerOffsets);
    m_loggerOffsets.assign(static_cast<std::size_t>(ReadSurveyCount(ar)), nullptr);
    for (std::size_t i = 0; i < m_loggerOffsets.size(); ++i) {
        int present = 0;
        ar >> present;
        if (present == 0)
            continue;
        // Held by the unique_ptr until the stream has been read: if that throws, the record is
        // freed and the entry stays null.
        auto offsets = std::make_unique<CMeasurementCorrection>();
        SerializeSurveyStream(storage, LoggerOffsetsStreamName(i).GetString(), offsets.get());
        m_loggerOffsets[i] = offsets.release();
    }
    m_loggerOffsetsChoices.assign(static_cast<std::size_t>(ReadSurveyCount(ar)), 0);
    for (int& choice : m_loggerOffsetsChoices)
        ar >> choice;
}

bool CUniformitySurveyData::Save()
{
    if (m_strFilePath.IsEmpty())
        return true;
    // The store writes beside the old file and replaces it on Close only when
    // every write succeeded.
    CVekStore store;
    bool written = false;
    try {
        // The object is written only if the store could be created.
        written = store.Create(m_strFilePath.GetString()) != 0 &&
                  store.WriteObject(this, uniformity_survey_data::kSurveyDataClassStream, kStorageName) != 0;
    } catch (CException* e) {
        // Exceptions of this family are thrown as pointers, and the handler has to release them
        // with Delete.
        e->Delete();
        written = false;
    }
    // A store closed after a failed write gives its changes up.
    return written && store.Close() != 0;
}

bool CUniformitySurveyData::Load()
{
    if (m_strFilePath.IsEmpty() || !FileExists())
        return false;
    CVekStore store;
    bool read = false;
    try {
        read = store.Open(FALSE, m_strFilePath.GetString()) != 0 &&
               store.ReadObject(this, uniformity_survey_data::kSurveyDataClassStream, kStorageName) != 0;
    } catch (CException* e) {
        e->Delete();
        read = false;
    }
    // The result was settled by the reading, so a failure to close does not change it.
    if (store.IsOpen())
        store.Close();
    return read;
}

bool CUniformitySurveyData::FileExists() const
{
    if (m_strFilePath.IsEmpty())
        return false;
    // Whatever stands there and can be read (a folder where the file should
    // be is told as a file that cannot be deleted).
    return kalvix::afx::AccessPath(m_strFilePath.GetString(), R_OK) == 0;
}

bool CUniformitySurveyData::DeleteFile() const
{
    if (!FileExists())
        return true;
    // With an error_code, remove reports failure instead of throwing. True needs both an entry
    // removed and no error.
    std::error_code error;
    return std::filesystem::remove(m_strFilePath.GetString(), error) && !error;
}

void CopyStringArray(const std::vector<CString>& source, std::vector<CString>& target)
{
    target = source;
}

int CopyIntArray(const std::vector<int>& source, std::vector<int>& target)
{
    target = source;
    return static_cast<int>(target.size());
}

void CopyCorrectionArray(const std::vector<CMeasurementCorrection*>& source, std::vector<CMeasurementCorrection*>& target)
{
    // Without this check, deleting the target's entries would empty the source before it is
    // copied.
    if (&source == &target)
        return;
    DeleteCorrectionArray(target);
    // With the room reserved, push_back does not allocate, so it cannot fail and lose the record
    // just created. Null entries are copied as null to keep each index on the same logger.
    target.reserve(source.size());
    for (const CMeasurementCorrection* entry : source)
        target.push_back(entry != nullptr ? new CMeasurementCorrection(*entry) : nullptr);
}

void DeleteCorrectionArray(std::vector<CMeasurementCorrection*>& array)
{
    for (CMeasurementCorrection* entry : array)
        delete entry;
    // Clearing leaves no dangling pointers behind, so a second call finds nothing to delete.
    array.clear();
}
