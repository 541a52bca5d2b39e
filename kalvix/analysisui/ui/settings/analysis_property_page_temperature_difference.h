// The settings page of the temperature-difference analysis: the two probes
// it compares, chosen in two probe lists, and its alarm. The parameters are
// edited on a working copy that OK writes back while the process file is
// not locked.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CAnalysis;
class CProbeColourComboBox;
class CTemperatureDifferenceAlarmGrid;
class CTemperatureDifferenceAnalysisParameters;
class CVekfile;

inline constexpr UINT IDD_TEMPERATURE_DIFFERENCE_PAGE = 24132;

class CAnalysisPropertyPageTemperatureDifference : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDC_FIRST_PROBE = 33997, IDC_SECOND_PROBE = 33998, IDC_ALARM_GRID = 33955, IDC_READ_ONLY = 33918 };

    explicit CAnalysisPropertyPageTemperatureDifference(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageTemperatureDifference() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CProbeColourComboBox* GetProbeCombo(int which) const { return which == 0 ? m_pFirst : m_pSecond; }
    CTemperatureDifferenceAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SelectProbe(CProbeColourComboBox* combo, int probe, int runIndex) const;
    bool ReadProbe(const CProbeColourComboBox* combo, int& probe, int& runIndex) const;

    CAnalysis* m_pAnalysis = nullptr;
    CVekfile* m_pRun = nullptr;
    std::unique_ptr<CTemperatureDifferenceAnalysisParameters> m_pWorkingCopy;
    CTemperatureDifferenceAnalysisParameters* m_pTarget = nullptr;
    CProbeColourComboBox* m_pFirst = nullptr;
    CProbeColourComboBox* m_pSecond = nullptr;
    std::unique_ptr<CTemperatureDifferenceAlarmGrid> m_pGrid;
    int m_bEditable = 1;
};
