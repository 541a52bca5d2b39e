#pragma once
// CUniformitySurveyData: the choices of the last live uniformity survey (one
// measured now with telemetry), kept in "TusParameters.tus" in the program
// folder while that survey runs so that the program can resume it after a
// restart without asking the wizard again.
//
// The file is a document store; the object lives in its sub-storage
// "UniformitySurveyData": stream "ClassData" holds the class header, ten
// int32 settings, the serials, probe counts, one presence flag per logger
// offsets entry and the offsets choices; "SurveyParameters",
// "ProbeCalibrationOffsets" and "LoggerOffsets<n>" (only for entries that
// exist) hold the embedded records.

#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CUniformitySurveyData : public CObject
{
    DECLARE_SERIAL(CUniformitySurveyData)
public:
    static constexpr const char* kFileName = "TusParameters.tus";
    static constexpr const char* kStorageName = "UniformitySurveyData";

    // No program folder: the object is never saved nor loaded.
    CUniformitySurveyData();
    explicit CUniformitySurveyData(const CString& programFolder);
    ~CUniformitySurveyData() override;
    CUniformitySurveyData(const CUniformitySurveyData& other);
    CUniformitySurveyData& operator=(const CUniformitySurveyData& other);

    void Serialize(CArchive& ar) override;

    // Writes a new file and replaces the old one only when every write
    // succeeded, so a failure keeps the resume point that was there; false
    // on failure (nothing happens, and true is returned, without a path).
    bool Save();
    // False when the file is missing or does not read; members read before a
    // failure keep their new values.
    bool Load();
    bool FileExists() const;
    // Removes the file when it exists; false when it could not be removed.
    bool DeleteFile() const;

    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& path) { m_strFilePath = path; }

    CFurnaceSurveyAnalysisParameters m_surveyParameters;
    int m_nAlertOption1 = 1;
    int m_nAlertOption2 = 1;
    int m_nAlertOption3 = 1;
    int m_nAlertOption4 = 1;
    int m_nRunCorrection = 1;
    int m_nContinuousProbeNumbering = 1;
    int m_nMultipleLoggers = 0;
    int m_nSurveySource = 0;
    int m_nTelemetryMode = 1;
    int m_nCalibrationMode = 0;
    CMeasurementCorrection m_probeCalibration;
    std::vector<CString> m_loggerSerials;
    std::vector<int> m_loggerProbeCounts;
    // Owned; an entry may be null (that logger has no offsets).
    std::vector<CMeasurementCorrection*> m_loggerOffsets;
    std::vector<int> m_loggerOffsetsChoices;

private:
    CString m_strFilePath;
};

void CopyStringArray(const std::vector<CString>& source, std::vector<CString>& target);
int CopyIntArray(const std::vector<int>& source, std::vector<int>& target);
// Deep copies (null stays null); the target's entries are deleted first.
void CopyCorrectionArray(const std::vector<CMeasurementCorrection*>& source, std::vector<CMeasurementCorrection*>& target);
void DeleteCorrectionArray(std::vector<CMeasurementCorrection*>& array);
