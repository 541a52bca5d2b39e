#include "kalvix/analysis/cure_schedule.h"

CCureSchedule::CCureSchedule(int celsius)
{
    if (!celsius)
    {
        // 410, 390, 370, 320 and 430 degrees F.
        m_temperature2 = (390.0 - 32.0) * 5.0 / 9.0;
        m_temperature3 = (370.0 - 32.0) * 5.0 / 9.0;
        m_upperLimit = (430.0 - 32.0) * 5.0 / 9.0;
    }
}

void CVantrelValueAnalysisParameters::CopyFrom(const CVantrelValueAnalysisParameters& other)
{
    if (this == &other)
        return;
    m_schedules = other.m_schedules;
    m_selected = other.m_selected;
    m_alarmsPerSchedule = other.m_alarmsPerSchedule;
}
