// The settings pages of a reflow results set: which reflow calculations the
// set's result grid shows and the temperatures of the reflow recipe they
// use, pushed on OK into the parameters of the set's own analyses. The full
// page lists twelve calculations in a check-box grid; the simplified page
// offers seven check boxes and the slope time.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <cstdint>
#include <memory>

class CAnalysisPropertySheet;
class CCalculationsGrid;
class CReflowAnalysisDisplayOptions;
class CReflowRecipe;
class CResultsSet;
class CUnitsFormatter;
class CVekfile;

inline constexpr UINT IDD_REFLOW_RESULTS_SET_PAGE = 24056;
inline constexpr UINT IDD_SIMPLE_REFLOW_PAGE = 24095;
inline constexpr UINT IDS_REFLOW_LIMITS_ORDER = 33875;

// What both pages share: the context found through the sheet, the limit
// temperatures with their checks, and what OK pushes into the set.
class CReflowSettingsPage : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_LIMIT_2 = 33846,
        IDC_LIMIT_3 = 33848,
        IDC_CHECK_ALL = 33584,
        IDC_READ_ONLY = 33910
    };
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    CReflowSettingsPage(UINT templateId, CResultsSet* set);

    // The sheet, the formatter, the set's options, the run and its reflow
    // recipe; false without the formatter or the display options.
    bool FindContext();
    // The temperature of the id checked against the product limits (the
    // lower one given for differences).
    void ExchangeTemperature(CDataExchange* pDX, int id, CDegreesC& value, bool absolute);
    // Limit 3 above limit 2, else message 33875.
    void ValidateLimitOrder(CDataExchange* pDX);
    // The set's rise/fall analysis gets range 0 (limit 2 to limit 3) and,
    // with reflowRange, range 1 from the reflow temperature.
    void PushRiseFallRanges(bool reflowRange) const;

    CResultsSet* m_pResultsSet = nullptr;
    CAnalysisPropertySheet* m_pSheet = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    CReflowAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
    CVekfile* m_pRun = nullptr;
    CReflowRecipe* m_pRecipe = nullptr;
    CDegreesC m_limit2;
    CDegreesC m_limit3;
    CDegreesC m_reflow;
    int m_bEditable = 1;
};

class CAnalysisPropertyPageReflowResultsSet : public CReflowSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33531,
        IDC_SORT_BY_RUN = 33532,
        IDC_MODE_0 = 33485,
        IDC_MODE_1 = 33486,
        IDC_REFLOW = 33847,
        IDC_LIMIT_5 = 33614,
        IDC_SLOPE_THRESHOLD = 33617,
        IDC_CALCULATIONS = 10000
    };
    static constexpr int kCalculationCount = 12;

    explicit CAnalysisPropertyPageReflowResultsSet(CResultsSet* set = nullptr);
    ~CAnalysisPropertyPageReflowResultsSet() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CCalculationsGrid* GetCalculationsGrid() const { return m_pGrid.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CCalculationsGrid> m_pGrid;
    CDegreesC m_limit5;
    CDegreesC m_slopeThreshold;
    bool m_bHasSlopeThreshold = false;
};

class CAnalysisPropertyPageDuvozuZidi : public CReflowSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_MAX_POSITIVE_SLOPE = 33838,
        IDC_SHOW_MAX_POSITIVE_SLOPE_TIME = 33840,
        IDC_SHOW_RISE_TIME = 33842,
        IDC_SHOW_TIME_ABOVE_LIQUIDUS = 33582,
        IDC_SHOW_PEAK_DIFFERENCE = 33583,
        IDC_SHOW_DELTA_T = 33836,
        IDC_SHOW_MAX_NEGATIVE_SLOPE = 33844,
        IDC_REFLOW = 33849,
        IDC_SLOPE_TIME = 33539,
        IDC_SLOPE_TIME_UNIT = 33943
    };

    explicit CAnalysisPropertyPageDuvozuZidi(CResultsSet* set = nullptr);
    ~CAnalysisPropertyPageDuvozuZidi() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnShowAll();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBoxClicked(int id);

    std::int64_t m_slopeTimeMs = 0;
};
