// The settings page of the solar analysis: of the results the recipe type
// offers, which the result grid shows (stacked in the order of the oven
// kind, the others hidden), the probe order, the level of the time above it
// and the two temperatures of the slope between them, and the solar alarms.
// The values and alarms go straight into the recipe's parameters on OK
// while the process file is not locked.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"
#include "kalvix/foundation/degrees_c.h"

#include <memory>
#include <vector>

class CSolarAlarmGrid;
class CSolarAnalysisParameters;
class QVBoxLayout;

inline constexpr UINT IDD_SOLAR_PAGE = 24139;

// The results and alarms a solar analysis offers, by bit.
enum ESolarFlag : unsigned {
    kSolarTimeAbove = 0x04,
    kSolarPeak = 0x08,
    kSolarDeltaT = 0x10,
    kSolarMaxPositiveSlope = 0x20,
    kSolarSlopeRising = 0x40,
    kSolarSlopeFalling = 0x80,
    kSolarMaxNegativeSlope = 0x100
};

class CAnalysisPropertyPageSolar : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_MAX_POSITIVE_SLOPE = 33583,
        IDC_SHOW_MAX_POSITIVE_SLOPE_TIME = 33584,
        IDC_SHOW_TIME_ABOVE = 33582,
        IDC_SHOW_PEAK = 33972,
        IDC_SHOW_SLOPE_BETWEEN = 33586,
        IDC_SHOW_DELTA_T = 33836,
        IDC_SHOW_MAX_NEGATIVE_SLOPE = 33588,
        IDC_CHECK_ALL = 33537,
        IDC_PARAMETERS_LABEL = 24062,
        IDC_PARAMETERS_FRAME = 24071,
        IDC_TIME_ABOVE_LABEL = 24063,
        IDC_LEVEL = 24064,
        IDC_LEVEL_UNIT = 24066,
        IDC_SLOPE_LABEL = 24067,
        IDC_LOW_TEMPERATURE = 24068,
        IDC_HIGH_LABEL = 24061,
        IDC_HIGH_TEMPERATURE = 24070,
        IDC_SLOPE_UNIT = 24069
    };

    explicit CAnalysisPropertyPageSolar(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageSolar() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCheckAll();
    // The result boxes shown, top to bottom.
    const std::vector<int>& GetShownBoxes() const { return m_shownBoxes; }
    bool IsTimeAboveShown() const { return m_bTimeAboveSection != 0; }
    bool IsSlopeShown() const { return m_bSlopeSection != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnResultBoxClicked(int id) override;

private:
    CSolarAlarmGrid* Grid() const;
    void ChooseShownBoxes(unsigned flags, int ovenType);

    CSolarAnalysisParameters* m_pTarget = nullptr;
    std::unique_ptr<CAnalysisParameters> m_pAlarmList;
    QVBoxLayout* m_pBoxLayout = nullptr;
    std::vector<int> m_shownBoxes;
    CDegreesC m_level;
    CDegreesC m_low;
    CDegreesC m_high;
    int m_bTimeAboveSection = 0;
    int m_bSlopeSection = 0;
};
