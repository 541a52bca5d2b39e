// The alarms page of the options sheet: five alarm switches and the checks
// of the logger's internal temperature, each a limit (shown in the display
// unit, kept in degrees Celsius) and one of two kinds.
#pragma once

#include "kalvix/options/ui/options_page.h"

#include <vector>

class CGXGrid;

class CGlobalOptionsAlarmsDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 524,
        IDC_CHECK_INTERNAL = 1559,
        IDC_CHECK_BATTERY = 1562,
        IDC_CHECK_INVALID = 1575,
        IDC_DISPLAY_WARNING = 1576,
        IDC_ALARM_BEEP = 1821,
        IDC_UNIT_TEXT = 2988,
        IDC_UNIT_NOTE = 2987,
        IDC_GRID = 2220,
        IDC_ADD = 3544,
        IDC_DELETE = 1762,
        IDC_DELETE_ALL = 1770,
    };
    static constexpr double kNewCheckLimit = 70.0;
    static constexpr double kMinimumLimit = 0.0;
    static constexpr double kMaximumLimit = 200.0;
    static constexpr UINT IDS_EQUAL_LIMITS = 1532;

    struct SCheck
    {
        double limit;   // degrees Celsius
        int kind;       // 0 or 1
    };

    CGlobalOptionsAlarmsDlg();
    ~CGlobalOptionsAlarmsDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;

    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void OnCellChanged(int row, int column);
    CGXGrid* GetGrid() const { return m_pGrid; }
    const std::vector<SCheck>& GetChecks() const { return m_checks; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    void FillGrid();
    void ReadRow(int row);
    void UpdateWarningBox();

    std::vector<SCheck> m_checks;
    int m_switches[5] = {};
    CGXGrid* m_pGrid = nullptr;
    bool m_bFilling = false;
};
