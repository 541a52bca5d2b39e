// The SPC wizard: creates an SPC (runs, the result followed, its limits) or
// changes one part of one, and browses runs. Its mode chooses the pages; the
// pages write into the wizard, and the wizard into the trend analysis it was
// given.
#pragma once

#include "kalvix/spc/file_object.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/wizard/ui/wizard.h"

#include <functional>
#include <memory>
#include <vector>

class CAnalysisParameters;
class CGlobalOptions;
class CSimpleTrendAnalysis;
class CTimeAtMeasurementAnalysisParameters;
class CVekfile;

inline constexpr UINT IDD_SPC_WIZARD = 309;
inline constexpr UINT IDD_SPC_RUN_PAGE = 3105;
inline constexpr UINT IDD_SPC_ANALYSIS_PAGE = 3106;
inline constexpr UINT IDD_SPC_LIMITS_PAGE = 3107;
inline constexpr UINT IDD_SPC_ZAV_RUN_PAGE = 3140;
inline constexpr UINT IDD_SPC_ZAV_LIMITS_PAGE = 3141;
inline constexpr UINT IDD_SPC_FAMILY_PAGE = 3287;
inline constexpr UINT IDD_SPC_SURVEY_RUN_PAGE = 3288;
inline constexpr UINT IDS_SPC_WIZARD_TITLE = 655;

class CSPCWizard : public CWizard
{
    Q_OBJECT

public:
    CSPCWizard(QWidget* parent, CSimpleTrendAnalysis* trend, int mode, CGlobalOptions* options);
    ~CSPCWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    // A page of a mode: its template and the mode it works in (the run and
    // result pages serve several kinds of SPC).
    struct SPage
    {
        UINT templateId;
        int pageMode;
    };
    // The pages of a mode in order (empty: none); changing the runs or the
    // result of a survey-family trend (kind 2) takes the survey pages.
    static std::vector<SPage> PageListOfMode(int mode, int trendKind = 0);
    // Their template ids.
    static std::vector<UINT> PagesOfMode(int mode, int trendKind = 0);

    void AddRun(const SFileObject& run) { m_runs.push_back(run); }
    void ClearRuns() { m_runs.clear(); }
    int GetRunCount() const { return static_cast<int>(m_runs.size()); }
    const std::vector<SFileObject>& GetRuns() const { return m_runs; }
    std::vector<SFileObject>& GetRuns() { return m_runs; }
    // The run of the list with the earliest valid date (the first without
    // one) becomes the sample run and the trend's template run; false when
    // none loads.
    bool LoadSampleRun();
    CVekfile* GetSampleRun() const { return m_sampleRun.get(); }
    // The reference run of the ZAV kind (modes 3 and 4, an empty run until
    // the run page chooses one) and of the survey kind; none otherwise.
    CVekfile* GetReferenceRun() const { return m_referenceRun.get(); }
    void SetReferenceRun(std::unique_ptr<CVekfile> run);
    // The levels of the reference run's recipe (a furnace recipe's own
    // time-at-level settings first); none without.
    const CTimeAtMeasurementAnalysisParameters* GetReferenceLevels() const;
    // Writes the runs, the selection and the limits into the trend: the
    // trend kind and forecasting by the mode, the item of the selection
    // (the two ZAV items in mode 3), and the runs in the modes that chose
    // them (wave-solder runs only for a wave-solder result).
    void ApplyToTrendAnalysis();
    // Whether the runs suit the selection: a wave-solder result takes
    // wave-solder runs only (a run's kind is learnt from its file when not
    // yet known); otherwise tells the user and answers false.
    bool CheckRunTypes(int selectionId);

    // The user's customisation: whether an analysis (set kind, subtype and
    // analysis type) is shown; every one without a query.
    using AnalysisQuery = std::function<bool(int kind, int subtype, int type)>;
    static void SetAnalysisQuery(AnalysisQuery query);
    static bool IsAnalysisShown(int kind, int subtype, int type);

    // The text of the one button the run browser has.
    void SetSingleButtonText(const CString& text) { m_strFinishText = text; }

    int GetMode() const { return m_nMode; }
    CSimpleTrendAnalysis* GetTrendAnalysis() const { return m_pTrend; }
    CGlobalOptions* GetOptions() const { return m_pOptions; }
    CSPCFileSearch& GetSearch() { return m_search; }

    int m_nSelectionId = 33439;
    // The parameters of the selection as the result page settled them (a
    // copy); none for a selection that keeps its analysis' defaults.
    void SetSelectionParameters(const CAnalysisParameters* parameters);
    const CAnalysisParameters* GetSelectionParameters() const { return m_selectionParameters.get(); }
    // Browsing runs: what opens the run picked (the document's).
    std::function<void(const CString&)> m_openRun;
    // A ZAV installation proposes its own levels.
    bool m_bZavInstallation = false;
    // The page mode of the run page completed last: in mode 6 the survey
    // run page (6) makes a survey-family trend.
    int m_nLastRunPageMode = 0;
    // The limits the limits page settled: outer upper, inner upper, target,
    // inner lower, outer lower; one set (two columns) or two.
    double m_limits[5] = {0, 0, 0, 0, 0};
    int m_bOneLimitSet = 0;
    int m_bLimitsChosen = 0;

private:
    CSimpleTrendAnalysis* m_pTrend;
    int m_nMode;
    CGlobalOptions* m_pOptions;
    std::vector<SFileObject> m_runs;
    std::unique_ptr<CVekfile> m_sampleRun;
    std::unique_ptr<CVekfile> m_referenceRun;
    std::unique_ptr<CAnalysisParameters> m_selectionParameters;
    CSPCFileSearch m_search;
};

// Runs the wizard modally over the trend (none in mode 9) with the
// application's options, told whether the installation's SPC is of the ZAV
// kind; IDOK when the user finished it.
// Browsing runs, openRun shows or opens the run the user picks.
int RunSpcWizard(QWidget* parent, CSimpleTrendAnalysis* trend, int mode, bool zavInstallation = false,
                 std::function<void(const CString&)> openRun = {});
