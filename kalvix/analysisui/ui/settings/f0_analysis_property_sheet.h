// The settings sheet of the F0 data page: the general page, one page of
// the F0 display options (the F0 or the temperature on the graph, the
// temperature values, the decimal reductions) and the colour page. It edits
// no analysis parameters, so it keeps no copies of them.
#pragma once

#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "platform/ui/property_sheet.h"

class CF0AnalysisDisplayOptions;

inline constexpr UINT IDD_F0_DATA_PAGE = 24088;
inline constexpr UINT IDS_F0_DATA_PAGE_CAPTION = 33996;
inline constexpr UINT IDS_PU_DATA_PAGE_CAPTION = 33902;
inline constexpr UINT kF0DataHelpTopic = 24087;

class CAnalysisF0DataPropertyPage : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDC_F0_ON_GRAPH = 33590, IDC_TEMPERATURE_ON_GRAPH = 33591, IDC_SHOW_TEMPERATURE = 33592,
           IDC_SHOW_DECIMAL_REDUCTION = 33589 };
    static constexpr UINT IDS_PU_ON_GRAPH = 33909;

    explicit CAnalysisF0DataPropertyPage(UINT captionId = IDS_F0_DATA_PAGE_CAPTION);
    void SetDisplayOptions(CF0AnalysisDisplayOptions* options) { m_pDisplayOptions = options; }
    CF0AnalysisDisplayOptions* GetDisplayOptions() const { return m_pDisplayOptions; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CF0AnalysisDisplayOptions* m_pDisplayOptions = nullptr;
};

class CF0AnalysisPropertySheet : public CAnalysisPropertySheet
{
    Q_OBJECT
public:
    CF0AnalysisPropertySheet(UINT captionId, QWidget* parent, UINT firstPage, CHelpUtility* help, int live);
    CF0AnalysisPropertySheet(const CString& caption, QWidget* parent, UINT firstPage, CHelpUtility* help, int live);

    int BuildPages() override;
    UINT GetHelpTopic() const override { return kF0DataHelpTopic; }
    CAnalysisF0DataPropertyPage* GetF0DataPage() const;
};
