// What the survey loggers report prints of a survey measured by several
// loggers: the survey's probe calibration and, per logger, its type, serial
// number, the probes it carries and its own measurement offsets. Made by
// the survey wizard for one print; never stored.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CMeasurementCorrection;

class CMultipleLoggerData : public CObject
{
public:
    CMultipleLoggerData();
    ~CMultipleLoggerData() override;
    CMultipleLoggerData(const CMultipleLoggerData&) = delete;
    CMultipleLoggerData& operator=(const CMultipleLoggerData&) = delete;

    int m_nLoggerType = 27;
    CString m_strSerial;
    // Pairs of first and last probe number, probes numbered from 1 across
    // every logger of the survey.
    std::vector<unsigned> m_probeRanges;

    const CMeasurementCorrection* GetMeasurementOffsets() const { return m_offsets.get(); }
    // Takes ownership (null: none).
    void SetMeasurementOffsets(CMeasurementCorrection* offsets);

private:
    std::unique_ptr<CMeasurementCorrection> m_offsets;
};

class CMultipleLoggerPrintData : public CObject
{
public:
    CMultipleLoggerPrintData();
    ~CMultipleLoggerPrintData() override;
    CMultipleLoggerPrintData(const CMultipleLoggerPrintData&) = delete;
    CMultipleLoggerPrintData& operator=(const CMultipleLoggerPrintData&) = delete;

    const CMeasurementCorrection* GetProbeCalibration() const { return m_calibration.get(); }
    // Takes ownership (null: none).
    void SetProbeCalibration(CMeasurementCorrection* calibration);
    int GetLoggerCount() const { return static_cast<int>(m_loggers.size()); }
    // Null outside the list, or for an empty entry.
    const CMultipleLoggerData* GetLogger(int index) const;
    // Takes ownership; an empty entry is kept as one.
    void AddLogger(CMultipleLoggerData* logger);

private:
    std::unique_ptr<CMeasurementCorrection> m_calibration;
    std::vector<std::unique_ptr<CMultipleLoggerData>> m_loggers;
};
