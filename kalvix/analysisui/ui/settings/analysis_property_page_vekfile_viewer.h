// The settings page of the run-file viewer's results set: the one level of
// its time-at-level analysis and whether the time above or below it counts.
// It edits the analysis's own parameters directly.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

class CAnalysis;
class CUnitsFormatter;

inline constexpr UINT IDD_VEKFILE_VIEWER_PAGE = 24085;

class CAnalysisPropertyPageVekfileViewer : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDC_LEVEL_LABEL = 33940, IDC_LEVEL = 33942, IDC_DIRECTION = 33944 };

    explicit CAnalysisPropertyPageVekfileViewer(CAnalysis* analysis = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAnalysis* m_pAnalysis = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    double m_dLevel = 0.0;
};
