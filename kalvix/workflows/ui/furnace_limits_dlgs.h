#pragma once
// The furnace of the current run, read only: CFurnaceInformationDlg shows
// the oven's text, the line speed (with a note when the line stands still)
// and the zones with their set temperatures of a conveyor oven, and of a
// batch furnace that was surveyed its own details instead (identification,
// location, class and the set points surveyed); CViewZAVLimitsDlg shows the
// peak-temperature and time-at-level limits a baseline survey stored in the
// run's recipe with the level they refer to. Neither changes the run.

#include "kalvix/model/process/temperature_limits.h"
#include "platform/ui/dialog.h"

class CBaseLineSurveyLimitsGrid;
class CProcessFile;
class CUnitsFormatter;
class CVekfile;
class QLabel;
class COvenSetupGrid;

class CFurnaceInformationDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 3120,
        IDC_FURNACE_OVEN = 4886,
        IDC_FURNACE_SPEED = 4885,
        IDC_FURNACE_SPEED_UNIT = 4887,
        IDC_FURNACE_STOPPED = 4923,
        IDC_FURNACE_ZONES = 4884,
        IDC_FURNACE_DETAILS = 4889
    };
    // A survey run (a batch furnace) shows the furnace's survey details in
    // place of the line speed and the zones.
    CFurnaceInformationDlg(QWidget* parent, const CProcessFile* file, CVekfile* run = nullptr);
    BOOL OnInitDialog() override;

    COvenSetupGrid* GetZones() const { return m_zones; }

private:
    void FillSurveyDetails(const CUnitsFormatter& units);

    const CProcessFile* m_file;
    CVekfile* m_run = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_oven = nullptr;
    QLabel* m_speed = nullptr;
    QLabel* m_speedUnit = nullptr;
    QLabel* m_stopped = nullptr;
    COvenSetupGrid* m_zones = nullptr;
};

class CViewZAVLimitsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3173, IDC_LIMITS_LEVEL = 4908, IDC_LIMITS_UNIT = 4973, IDC_LIMITS_PEAK = 4972, IDC_LIMITS_TIME = 4971 };
    // Copies of the recipe's limits (the default records without them).
    CViewZAVLimitsDlg(QWidget* parent, const CProcessFile* file);
    ~CViewZAVLimitsDlg() override;
    BOOL OnInitDialog() override;

    CBaseLineSurveyLimitsGrid* GetTemperatureGrid() const { return m_temperatureGrid; }
    CBaseLineSurveyLimitsGrid* GetTimeGrid() const { return m_timeGrid; }
    double GetLevel() const { return m_level; }

private:
    const CUnitsFormatter* m_formatter;
    CTemperatureLimits m_temperatureLimits;
    CTimeLimits m_timeLimits;
    double m_level = 0.0;
    CBaseLineSurveyLimitsGrid* m_temperatureGrid = nullptr;
    CBaseLineSurveyLimitsGrid* m_timeGrid = nullptr;
    QLabel* m_levelText = nullptr;
    QLabel* m_unitText = nullptr;
};
