// The first page of the analysis settings sheet: the name of the tab's
// results set.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

class CResultsSet;

inline constexpr UINT IDD_ANALYSIS_GENERAL_PAGE = 24050;
inline constexpr UINT IDC_ANALYSIS_SET_NAME = 33431;
inline constexpr UINT IDS_EMPTY_SET_NAME = 33597;

class CAnalysisPropertyPageGeneral : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CAnalysisPropertyPageGeneral(CResultsSet* set = nullptr);
    BOOL OnInitDialog() override;
    // An empty name is refused with a message and leaves the set's name.
    void OnOK() override;

private:
    CString m_strInitialName;
    CResultsSet* m_pResultsSet = nullptr;
};
