// The uniformity options of the solar analyses of the current run, a
// modeless window over the main window while the analysis view asks for it:
// the time window of the uniformity, which the graph follows as it is
// typed, and the uniformity alarm. OK keeps them; Cancel puts the window
// back as the window found it.
#pragma once

#include "kalvix/analysisui/ui/analysis_tool_window.h"

class CSolarAnalysisParameters;

class CAnalysisPropertyPageSolarUniformity : public CAnalysisToolWindow
{
    Q_OBJECT

public:
    enum { IDD = 24138 };
    CAnalysisPropertyPageSolarUniformity(QWidget* parent, CVekfile* run, CAnalysis* analysis);
    ~CAnalysisPropertyPageSolarUniformity() override;

    BOOL OnInitDialog() override;
    // The solar parameters of the run's recipe.
    CSolarAnalysisParameters* GetRecipeParameters() const;

protected:
    bool GetRecipeWindow(std::int64_t& start, std::int64_t& end) const override;
    void SetRecipeWindow(std::int64_t start, std::int64_t end) override;
    const char* ChangeMessageName() const override;
    const char* ShowMessageName() const override;
    void StoreOnOK() override;
    bool ShowsSingleAlarmRow() const override { return true; }
    void OnCompactChanged(bool compact) override;

private:
    std::unique_ptr<CAnalysisParameters> m_pAlarms;
};
