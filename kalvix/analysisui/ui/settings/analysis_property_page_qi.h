// The settings pages of the quartz inversion (QI) and heat work index
// (HWI) analyses. The QI page edits the band below and above the inversion
// at 573 degC (a band typed above sets both sides), the slope option, the
// four QI alarms and the result columns; the HWI page edits the HWI
// temperature and its two alarms. Both keep fixed alarm lists and work on a
// copy of the recipe's parameters that OK writes back while the process
// file is not locked.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"
#include "kalvix/foundation/degrees_c.h"

class CHWIAnalysisParameters;
class CQIAnalysisParameters;

inline constexpr UINT IDD_HWI_PAGE = 24097;
inline constexpr UINT IDD_QI_PAGE = 24096;
inline constexpr double kQuartzInversionCelsius = 573.0;

class CAnalysisPropertyPageQI : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_HEATING_SLOPE = 33597,
        IDC_SHOW_COOLING_SLOPE = 33978,
        IDC_SHOW_HEATING_INDEX = 33982,
        IDC_SHOW_COOLING_INDEX = 33983,
        IDC_BAND_ABOVE = 33593,
        IDC_BAND_BELOW = 33596,
        IDC_RELATIVE_SLOPES = 33984,
        IDC_ABOVE_UNIT = 33594,
        IDC_BELOW_UNIT = 33595,
        IDC_INVERSION = 33586,
        IDC_UPPER_LIMIT = 33960,
        IDC_LOWER_LIMIT = 33799
    };

    explicit CAnalysisPropertyPageQI(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageQI() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBandAboveChanged();
    void OnBandBelowChanged();
    CQIAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnResultBoxClicked(int id) override;

private:
    // The typed band in degC when it reads as a difference of 0 to 100.
    bool ReadBand(int id, CDegreesC& band) const;
    void ShowBandLimits();

    CQIAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CQIAnalysisParameters> m_pWorkingCopy;
    CDegreesC m_bandAbove;
    CDegreesC m_bandBelow;
    int m_bLoading = 0;
};

class CAnalysisPropertyPageHWI : public CFixedAlarmSettingsPage
{
    Q_OBJECT
public:
    enum { IDC_TEMPERATURE = 33596, IDC_TEMPERATURE_UNIT = 33541 };

    explicit CAnalysisPropertyPageHWI(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageHWI() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CHWIAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CHWIAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CHWIAnalysisParameters> m_pWorkingCopy;
    double m_dTemperature = 0.0;
};
