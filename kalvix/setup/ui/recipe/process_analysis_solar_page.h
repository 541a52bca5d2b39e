// The solar parameters on the process sheet's calculations page. The kind's
// page shows what the solar recipe's type asks for: the level of the time
// above it, the temperature band (its order by the type) and the alarms of
// the nested analyses; the time-window page of recipe types 14 and 15 edits
// only the analysis window's start and end.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <memory>

class CProduct;
class CRecipe;
class CSolarAlarmGrid;
class CSolarAnalysisParameters;
class CVekfile;

class CPPageProcessAnalysisSolarDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 5220,
        IDC_TIME_UNIT = 5400,
        IDC_GRID = 5401,
        IDC_START = 5402,
        IDC_START_LABEL = 5403,
        IDC_END_LABEL = 5404,
        IDC_END = 5405,
        IDC_LEVEL_LABEL = 5392,
        IDC_LEVEL = 5393,
        IDC_LEVEL_UNIT = 5394,
        IDC_BAND_LABEL = 5395,
        IDC_BAND_FIRST = 5396,
        IDC_BAND_TO = 5397,
        IDC_BAND_SECOND = 5398,
        IDC_BAND_UNIT = 5399,
    };
    // The bits of the solar flags the page reads itself.
    static constexpr unsigned kLevelBit = 4;
    static constexpr unsigned kBandAscendingBit = 64;
    static constexpr unsigned kBandFlagsFrom = 64;

    CPPageProcessAnalysisSolarDlg(QWidget* parent, CSolarAnalysisParameters* parameters, CVekfile* run,
                                  CProduct* product, int probeCount);
    ~CPPageProcessAnalysisSolarDlg() override;

    // Set before the page is created: the recipe (required) and whether
    // this is the time-window page.
    CRecipe* m_pRecipe = nullptr;
    BOOL m_bTimeWindow = FALSE;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    BOOL OnInitDialog() override;

    CSolarAlarmGrid* GetGrid() const { return m_grid; }
    bool IsLevelUsed() const { return m_bLevelUsed; }
    bool IsBandUsed() const { return m_bBandUsed; }
    unsigned GetSolarFlags() const { return m_solarFlags; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void StoreParameters();
    bool ShowsTimeOfDay() const;

    CSolarAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CMilliseconds m_start;
    CMilliseconds m_end;
    CDegreesC m_level;
    CDegreesC m_bandFirst;
    CDegreesC m_bandSecond;
    unsigned m_solarFlags = 0;
    bool m_bLevelUsed = false;
    bool m_bBandUsed = false;
    bool m_bGridReady = false;
    bool m_bTimeMoved = false;
    CSolarAlarmGrid* m_grid = nullptr;
    std::unique_ptr<CAnalysisParameters> m_alarmSet;
};
