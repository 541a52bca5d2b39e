// The run checks of oven, food and kiln installations: the base checks plus
// live checks of the analyses of each industry. The oven watches the value
// (cure) analysis, the food check the F0 and second lethality analyses, and
// all three the humidity analysis's maximum and time-at parts.
#pragma once

#include "kalvix/analysis/checks/run_check.h"

class COvenRunCheck : public CRunCheck
{
    DECLARE_DYNAMIC(COvenRunCheck)
public:
    int CheckAnalysisAlarms(CVekfile* run) override;
    void BuildChecks(CVekfile* run, int type) override;
    int HasChecks(const CVekfile* run) const override;

protected:
    void CheckValueAlarm(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                         CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                         CAnalysisParameters* parameters);
};

class CFoodRunCheck : public CRunCheck
{
    DECLARE_DYNAMIC(CFoodRunCheck)
public:
    int CheckAnalysisAlarms(CVekfile* run) override;
    void BuildChecks(CVekfile* run, int type) override;
    int HasChecks(const CVekfile* run) const override;

protected:
    void CheckFoodAlarm(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                        CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                        CAnalysisParameters* parameters);
    // The chill check (type 9): a fall time beyond the limit on a result
    // that carries alarm 64, per range of the chill analysis.
    void CheckChillAlarm(int* raised, const CAlarmParameters* alarm, CAnalysisResults* results, CVekfile* run,
                         CRealTimeCheck* check, int probeNumber, int probeIndex, const CAnalysisParameters* parameters);
};

class CKilnRunCheck : public CRunCheck
{
    DECLARE_DYNAMIC(CKilnRunCheck)
public:
    int CheckAnalysisAlarms(CVekfile* run) override;
    void BuildChecks(CVekfile* run, int type) override;
    int HasChecks(const CVekfile* run) const override;

protected:
    void CheckKilnAlarm(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                        CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                        CAnalysisParameters* parameters);
};
