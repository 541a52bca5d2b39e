/*
 * Owns the corrections and loggers handed in for one survey print through unique_ptr and lends
 * them out as plain pointers, valid until replaced or destroyed.
 */
#include "kalvix/reports/multiple_logger_print_data.h"

#include "kalvix/logger/measurement_correction.h"

CMultipleLoggerData::CMultipleLoggerData() = default;
CMultipleLoggerData::~CMultipleLoggerData() = default;

void CMultipleLoggerData::SetMeasurementOffsets(CMeasurementCorrection* offsets)
{
    // Passing the pointer already held must do nothing: reset would delete the object and keep its
    // dangling address.
    if (offsets != m_offsets.get())
        m_offsets.reset(offsets);
}

CMultipleLoggerPrintData::CMultipleLoggerPrintData() = default;
CMultipleLoggerPrintData::~CMultipleLoggerPrintData() = default;

void CMultipleLoggerPrintData::SetProbeCalibration(CMeasurementCorrection* calibration)
{
    if (calibration != m_calibration.get())
        m_calibration.reset(calibration);
}

const CMultipleLoggerData* CMultipleLoggerPrintData::GetLogger(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? m_loggers[static_cast<std::size_t>(index)].get() : nullptr;
}

void CMultipleLoggerPrintData::AddLogger(CMultipleLoggerData* logger)
{
    m_loggers.emplace_back(logger);
}
