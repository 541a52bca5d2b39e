// The settings page of the wave-solder analysis: which result columns the
// grid shows (with the rules between the pre-heat, wave and contact
// columns), the slope time, the rise/fall temperature window and the alarms
// of the recipe's parameters, and by recipe type either the pallet data kept
// in the run (probe distance and orientation) or, without a pallet, the
// contact level and the probes that take part. The recipe's values are
// edited in page members and written field by field on OK while the process
// file is not locked; the alarms in a flat working list.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"
#include "kalvix/foundation/degrees_c.h"

#include <cstdint>

class CProbeButtonBank;
class CProbeColors;
class CWaveSolderAlarmGrid;
class CWaveSolderAnalysisParameters;

inline constexpr UINT IDD_WAVE_SOLDER_PAGE = 24094;
inline constexpr UINT IDD_WAVE_SOLDER_NO_PALLET_PAGE = 24131;
// The recipe types of wave soldering with and without a pallet.
inline constexpr int kWaveSolderPalletLayout = 7;
inline constexpr int kWaveSolderNoPalletLayout = 11;

class CAnalysisPropertyPageWaveSolder : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33531,
        IDC_SORT_BY_RUN = 33532,
        IDC_SHOW_PRE_HEAT = 33975,
        IDC_SHOW_MAX_SLOPE = 33971,
        IDC_SHOW_MEAN_SLOPE = 33981,
        IDC_SHOW_PEAK = 33972,
        IDC_SHOW_DELTA_T = 33973,
        IDC_SHOW_RISE_TIME = 33974,
        IDC_SHOW_PCB_PEAK = 33979,
        IDC_SHOW_MAIN_WAVE = 33969,
        IDC_SHOW_CHIP_WAVE = 33970,
        IDC_SHOW_CONTACT_TIME = 33976,
        IDC_SHOW_CONTACT_LENGTH = 33977,
        IDC_SHOW_PARALLELISM = 33978,
        IDC_SHOW_WAVE_DELTA_T = 33999,
        IDC_SHOW_TOTAL_CONTACT = 33619,
        IDC_SHOW_LINE_SPEED = 33980,
        IDC_CHECK_ALL = 33537,
        IDC_SLOPE_TIME = 33539,
        IDC_TIME_UNIT = 33943,
        IDC_WINDOW = 33968,
        IDC_WINDOW_LOW = 33846,
        IDC_WINDOW_HIGH = 33848,
        IDC_LOW_UNIT = 33851,
        IDC_HIGH_UNIT = 33852,
        IDC_CONTACT_LEVEL_ON = 33436,
        IDC_CONTACT_LEVEL = 33540,
        IDC_CONTACT_UNIT = 33944,
        IDC_PROBE_PLACE = 33997,
        IDC_PROBE_LIST = 33922,
        IDC_PROBE_BANK = 33754,
        IDC_PROBE_DISTANCE = 33953,
        IDC_LENGTH_UNIT = 33957,
        IDC_PALLET = 33954,
        IDC_ORIENTATION_0 = 33533,
        IDC_ORIENTATION_1 = 33534,
        IDC_PALLET_PROBES = 33535,
        IDC_ALARM_GRID = 33955,
        IDC_FIRST_PROBE_BUTTON = 10000
    };
    // Probe buttons shown without a pallet; the rest are chosen in the list.
    static constexpr int kMaxProbeButtons = 24;

    CAnalysisPropertyPageWaveSolder(CAnalysis* analysis, UINT templateId, int layout, const CProbeColors* colours);
    ~CAnalysisPropertyPageWaveSolder() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnProbeList();
    void OnCheckAll();
    int GetLayout() const { return m_nLayout; }
    bool HasPallet() const { return m_nLayout != kWaveSolderNoPalletLayout; }
    CProbeButtonBank* GetProbeBank() const { return m_pBank; }
    CWaveSolderAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }

    // The three pallet probe indices (a, b, c) of an orientation over n
    // temperature probes; orientation 0 places them only on six probes.
    static void GetPalletProbeIndices(int orientation, int n, int& a, int& b, int& c);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnResultBoxClicked(int id) override;

    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void SetGridZoneColumn(BOOL) override {}
    void SetGridZoneChoices(const CString&, int, BOOL, BOOL) override {}
    // The default alarms of the working copy's alarm set.
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

private:
    CWaveSolderAlarmGrid* Grid() const;
    void UpdatePreHeatBoxes();
    void UpdateWaveBoxes();
    void UpdateTotalContactBox();
    void ShowPalletProbeText();
    void MakeProbeButtons();

    const int m_nLayout;
    const CProbeColors* m_pColours;
    CWaveSolderAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CWaveSolderAnalysisParameters> m_pWorkingCopy;
    CProbeButtonBank* m_pBank = nullptr;   // a child of the page
    int m_nProbeCount = 0;
    int m_nTemperatureProbes = 0;
    int m_bBaseRunWasShown = 1;
    // Set once the boxes show the display options: OK writes only those.
    int m_bDisplayOptionsShown = 0;
    std::int64_t m_slopeTimeMs = 0;
    CDegreesC m_windowLow;
    CDegreesC m_windowHigh;
    double m_probeDistanceMm = 0.0;
    CDegreesC m_contactLevel;
    CString m_strProbeTextTemplate;
};
