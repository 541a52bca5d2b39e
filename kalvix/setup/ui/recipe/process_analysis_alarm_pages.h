// Small parameter pages of the process sheet's calculations page, each
// mostly an alarm grid: the quality index band around the quartz inversion,
// the ramp-up temperatures with its cure-time and ramp-rate alarms, the
// rising-temperature alarms and the two probes of a temperature difference.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <memory>

// Grids, parameter sets, run and product appear here only behind pointers, so forward declarations
// are enough. A source file that calls into one of these types has to include that type's own
// header.
class CNominalCureTempAlarmGrid;
class CProbeColourComboBox;
class CProduct;
class CQIAlarmGrid;
class CQIAnalysisParameters;
class CRampRateAlarmGrid;
class CRampUpAnalysisParameters;
class CRisingTempAlarmGrid;
class CRisingTempAnalysisParameters;
class CTemperatureDifferenceAlarmGrid;
class CTemperatureDifferenceAnalysisParameters;
class CVekfile;

// The band is entered as offsets from a fixed point. ReadOffset takes the text in the user's unit
// but hands back °C, so the limit below holds whatever unit is shown.
class CPPageProcessAnalysisQIDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    // These ids belong to the class: IDC_GRID is 4740 here, 4639 on the rising-temperature page
    // and 33955 on the temperature difference page. Outside the class an id has to be qualified
    // with the right page.
    enum {
        IDD = 3067,
        IDC_GRID = 4740,
        IDC_UPPER = 4741,
        IDC_BAND_HIGH = 4742,
        IDC_BAND_LOW = 4743,
        IDC_UPPER_UNIT = 4744,
        IDC_LOWER_UNIT = 4745,
        IDC_REFERENCE = 4746,
        IDC_LOWER = 4747,
        IDC_RELATIVE = 4750,
    };
    static constexpr double kInversionCelsius = 573.0;
    // An offset of this size on either side of 573 °C reaches 473 and 673 °C. As a temperature
    // difference, 100 °C corresponds to 180 °F, without the 32 that a reading would add.
    static constexpr double kWidestOffsetCelsius = 100.0;

    CPPageProcessAnalysisQIDlg(QWidget* parent, CQIAnalysisParameters* parameters, CVekfile* run, CProduct* product,
                               int probeCount);
    ~CPPageProcessAnalysisQIDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    BOOL OnInitDialog() override;
    CQIAlarmGrid* GetGrid() const { return m_grid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The typed offset in °C; false for a text that is no offset of 0 to
    // 100 °C in the user's unit.
    bool ReadOffset(int id, double& celsius) const;
    void OnUpperChanged();
    void OnLowerChanged();
    void ShowBand();

    // These are plain pointers to objects made elsewhere, so parameters, run and product must stay
    // alive for as long as the page uses them.
    CQIAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    double m_dLower = 0.0;
    double m_dUpper = 0.0;
    bool m_bFilling = false;
    CQIAlarmGrid* m_grid = nullptr;
};

// One parameter set holds two kinds of alarms here, each shown in a grid of its own, which is why
// this page keeps two working copies.
class CPPageProcessAnalysisRampUpDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 5179,
        IDC_START = 5336,
        IDC_ADD_PERIOD = 5337,
        IDC_DELETE_PERIOD = 5338,
        IDC_CURE = 5339,
        IDC_RATE_GRID = 5340,
        IDC_CURE_GRID = 5341,
        IDC_CURE_UNIT = 5342,
        IDC_START_UNIT = 5343,
    };
    static constexpr int kMostPeriods = 200;

    CPPageProcessAnalysisRampUpDlg(QWidget* parent, CRampUpAnalysisParameters* parameters, CVekfile* run,
                                   CProduct* product, int probeCount);
    // The destructor needs a body in a source file where CRampUpAnalysisParameters is complete,
    // because a unique_ptr cannot delete a type that is only forward declared.
    ~CPPageProcessAnalysisRampUpDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    BOOL OnInitDialog() override;
    void OnAddPeriod();
    void OnDeletePeriod();
    CNominalCureTempAlarmGrid* GetCureGrid() const { return m_cureGrid; }
    CRampRateAlarmGrid* GetRateGrid() const { return m_rateGrid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateRampButtons();

    CRampUpAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    double m_dStart = 0.0;
    double m_dCure = 0.0;
    // What each grid edits between two shows: a copy of the set without the
    // other grid's alarms.
    std::unique_ptr<CRampUpAnalysisParameters> m_cureCopy;
    // Both copies are objects apart from the set in m_pParameters, so an edit made in one shows
    // neither in the other nor in the set until it is carried over.
    std::unique_ptr<CRampUpAnalysisParameters> m_rateCopy;
    // A grid that is a child widget of the page is deleted by the base class destructor, after
    // both copies are gone, so its own destructor must not read its copy.
    CNominalCureTempAlarmGrid* m_cureGrid = nullptr;
    CRampRateAlarmGrid* m_rateGrid = nullptr;
};

class CPPageProcessAnalysisRisingTempDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum { IDD = 5223, IDC_GRID = 4639 };

    CPPageProcessAnalysisRisingTempDlg(QWidget* parent, CRisingTempAnalysisParameters* parameters, CVekfile* run,
                                       CProduct* product, int probeCount);
    ~CPPageProcessAnalysisRisingTempDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    BOOL OnInitDialog() override;
    // These two override the base class, so an add or delete command given through a base pointer
    // reaches this page.
    void OnAddAlarm() override;
    void OnDeleteAlarm() override;
    CRisingTempAlarmGrid* GetGrid() const { return m_grid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateAlarmButtons();

    CRisingTempAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CRisingTempAlarmGrid* m_grid = nullptr;
};

class CPPageProcessAnalysisTempDiffDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum { IDD = 5191, IDC_GRID = 33955, IDC_FIRST_PROBE = 5384, IDC_SECOND_PROBE = 5385 };

    CPPageProcessAnalysisTempDiffDlg(QWidget* parent, CTemperatureDifferenceAnalysisParameters* parameters,
                                     CVekfile* run, CProduct* product, int probeCount);
    ~CPPageProcessAnalysisTempDiffDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    BOOL OnInitDialog() override;
    // Only 0 gives the first combo; any other value, including 2 or -1, gives the second.
    CProbeColourComboBox* GetProbeCombo(int which) const { return which == 0 ? m_first : m_second; }
    CTemperatureDifferenceAlarmGrid* GetGrid() const { return m_grid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // A probe is named by both numbers together: probe 2 with run index -1 and probe 2 with run
    // index 0 are different choices. ReadProbe gives back the same pair.
    void SelectProbe(CProbeColourComboBox* combo, int probe, int runIndex) const;
    // The chosen probe as probe index and run index (-1 the run itself).
    bool ReadProbe(const CProbeColourComboBox* combo, int& probe, int& runIndex) const;

    CTemperatureDifferenceAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CProbeColourComboBox* m_first = nullptr;
    CProbeColourComboBox* m_second = nullptr;
    CTemperatureDifferenceAlarmGrid* m_grid = nullptr;
};
