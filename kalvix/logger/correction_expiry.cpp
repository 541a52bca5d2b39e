/*
 * Chooses the time to test against and leaves the comparison to DaysToExpiryOf, where only -1
 * counts as expired.
 */
#include "kalvix/logger/correction_expiry.h"

#include "kalvix/logger/logger_information.h"

bool IsCorrectionExpired(const COleDateTime& expiryDate, const COleDateTime& runStart)
{
    // A date of 0.0 means no expiry, even with valid status.
    if (expiryDate.GetStatus() != COleDateTime::valid || expiryDate.m_dt == 0.0)
        return false;
    const COleDateTime start = runStart.GetStatus() == COleDateTime::valid && runStart.m_dt != 0.0
                                   ? runStart
                                   : COleDateTime::GetCurrentTime();
    return CLoggerInformation::DaysToExpiryOf(0, expiryDate, &start) == -1;
}
