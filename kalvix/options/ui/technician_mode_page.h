// The technician page of the options sheet: the operator wizard's folders,
// results and printing switches and its sample interval, the technician
// password, and two checks of the global options.
#pragma once

#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_page.h"

#include <cstdint>

class CGlobalOptionsTechnicianMode : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 3121,
        IDC_FIX_DIRECTORIES = 1792,
        IDC_DISABLE_VIEWING = 1822,
        IDC_DISABLE_PRINTING = 4914,
        IDC_ALWAYS_PRINT = 4915,
        IDC_PRINT_TO_PDF = 5099,
        IDC_INTERVAL = 1318,
        IDC_INTERVAL_SPIN = 1407,
        IDC_INTERVAL_UNIT = 1381,
        IDC_TECHNICIAN_PASSWORD = 4911,
        IDC_EXTRAPOLATE_SPC = 1793,
        IDC_ANALYSIS_ALARMS = 1794,
    };
    // The duration style the interval is shown and read in.
    static constexpr int kIntervalTimeStyle = 2;

    explicit CGlobalOptionsTechnicianMode(const SIntervalScale& scale = kFineIntervalScale);
    ~CGlobalOptionsTechnicianMode() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Leaving the interval edit: the typed interval, rounded to the scale.
    void OnIntervalEdited();
    // The spin's steps (negative: down).
    void OnSpin(int steps);
    std::int64_t GetInterval() const { return m_interval; }

protected:
    void EnableControls(bool editable) override;

private:
    void ReadIntervalText();
    void ShowInterval();
    void UpdateAlwaysPrint();

    SIntervalScale m_scale;
    std::int64_t m_interval;
    int m_readExtrapolate = 0;
    int m_readAnalysisAlarms = 0;
};
