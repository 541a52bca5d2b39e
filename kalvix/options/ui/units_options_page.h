// The units page of the options sheet: temperature, length, time format,
// the time bases of slopes and line speeds, humidity, times of day and the
// graphs' custom axis units. A change of the temperature unit reaches the
// options and the units formatter at once, so the other pages show it;
// Cancel puts the unit back.
#pragma once

#include "kalvix/options/ui/options_page.h"

#include <memory>
#include <vector>

class CAxisCustomUnits;
class CUnitsFormatter;
class QListWidget;

class CGlobalOptionsUnitsDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 516,
        IDC_TEMPERATURE = 1601,
        IDC_TEMPERATURE_LABEL = 33541,
        IDC_SIZE = 1602,
        IDC_SIZE_LABEL = 4704,
        IDC_TIME = 1515,
        IDC_TIME_LABEL = 2065,
        IDC_TIME_OF_DAY = 1816,
        IDC_SLOPE = 1516,
        IDC_SLOPE_LABEL = 4705,
        IDC_LINE_SPEED = 1603,
        IDC_LINE_SPEED_LABEL = 1590,
        IDC_HUMIDITY = 4683,
        IDC_HUMIDITY_LABEL = 4682,
        IDC_CUSTOM_UNITS = 5436,
    };
    static constexpr unsigned kHumidityAnalysisType = 19;

    CGlobalOptionsUnitsDlg();
    ~CGlobalOptionsUnitsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnTemperatureChanged();
    void OnCustomUnits();
    const std::vector<CAxisCustomUnits>& GetCustomUnits() const { return *m_customUnits; }
    QListWidget* GetList(int id) const;

protected:
    void EnableControls(bool editable) override;

private:
    void Fill(int id, const std::vector<int>& values, const std::vector<CString>& texts, int current);
    int Selected(int id) const;

    int m_initialTemperatureUnit = 0;
    bool m_initialised = false;
    std::unique_ptr<std::vector<CAxisCustomUnits>> m_customUnits;
};
