// The bake chart tolerance-curve wizard: a band in time around one probe's
// bake chart line (of the run, an overlay, or the mean over the runs of one
// probe number), seen on a bake chart and saved as a tolerance-curve file
// with the band choices beside it, so that the wizard reopens it for editing.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CBakeChartAnalysisResults;
class CBakeChartGraph;
class CProbeColourComboBox;
class CBakeChartToleranceCurve;
class CVekfile;

// One entry of the probe list.
struct SBakeChartTolProbeItem
{
    int overlay = -1;       // -1 the run itself
    int probeResult = 0;    // index among the run's temperature probe results
    int acrossRuns = 0;     // 1: the mean of a probe number over the runs
    int traceIndex = -1;    // the line highlighted on the graph
    int probeNumber = 0;    // the probe (for its colour and marker); 0 for a run's average
    int isProbe = 0;        // 1 for a probe's own entry, 0 for an average
    CString text;
};

// The list of probes with valid bake chart results: by run, or (means
// across the runs, mean grouping 0, and overlays) by probe number; averages
// when both flag bits 0 and 1 are set and two probes (or runs) qualify;
// averageOnly leaves out the single probes while averages are offered.
std::vector<SBakeChartTolProbeItem> BuildBakeChartProbeList(const CVekfile& run, unsigned analysisFlags,
                                                            int meanGrouping, int averageOnly);

// The wizard on the run (a new curve) or on a curve loaded from a file,
// shown modally; its result.
int RunBakeChartToleranceWizard(CVekfile* run, std::unique_ptr<CBakeChartToleranceCurve> curve, QWidget* parent);

class CBakeChartToleranceCurveWizard : public CWizard
{
    Q_OBJECT

public:
    static constexpr __int64 kInnerDefault = 60000;
    static constexpr __int64 kOuterDefault = 120000;

    // run: the run of a new curve; curve: one loaded from a file (taken
    // over; the wizard then edits it).
    CBakeChartToleranceCurveWizard(QWidget* parent, CVekfile* run, CBakeChartToleranceCurve* curve);
    ~CBakeChartToleranceCurveWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    // Makes the curve of the chosen probe and band; 0 (no curve) when the
    // probe has no valid bake chart result.
    int BuildCurve();
    void LoadAdditionalParameters(const CString& path);
    // 1 when the band choices were written into the file.
    int SaveAdditionalParameters(const CString& path);
    void ResetBandChoices();

    CVekfile* GetRun() const { return m_pRun; }
    CBakeChartToleranceCurve* GetCurve() const { return m_pCurve; }
    int IsEditing() const { return m_bEditing; }

    int m_nProbeResult = 0;
    int m_nOverlay = -1;
    int m_bAcrossRuns = 0;
    int m_bBand = 0;
    int m_nBandCount = 0;
    CMilliseconds m_innerPlus;
    CMilliseconds m_innerMinus;
    CMilliseconds m_outerPlus;
    CMilliseconds m_outerMinus;

private:
    CVekfile* m_pRun;
    CBakeChartToleranceCurve* m_pCurve;
    int m_bEditing;
};

class CBakeChartTolWizSelectProbe : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3102, IDC_PROBES = 4830, IDC_GRAPH = 2762 };
    explicit CBakeChartTolWizSelectProbe(CBakeChartToleranceCurveWizard* wizard);
    ~CBakeChartTolWizSelectProbe() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void FillProbeList();
    const std::vector<SBakeChartTolProbeItem>& GetItems() const { return m_items; }
    CProbeColourComboBox* GetProbeList() const { return m_pProbes; }
    CBakeChartGraph* GetGraph() const { return m_pGraph.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CBakeChartToleranceCurveWizard* m_pTolWizard;
    std::vector<SBakeChartTolProbeItem> m_items;
    CProbeColourComboBox* m_pProbes = nullptr;
    std::unique_ptr<CBakeChartGraph> m_pGraph;
};

class CBakeChartTolWizardSelectBandError : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 893, IDC_NO_BAND = 4789, IDC_ONE_BAND = 2842, IDC_TWO_BANDS = 2843, IDC_OUTER_PLUS = 2846,
           IDC_OUTER_MINUS = 2847, IDC_INNER_PLUS = 2844, IDC_INNER_MINUS = 2845,
           IDC_OUTER_PLUS_UNIT = 2854, IDC_OUTER_MINUS_UNIT = 2855, IDC_INNER_PLUS_UNIT = 2856,
           IDC_INNER_MINUS_UNIT = 2857 };
    explicit CBakeChartTolWizardSelectBandError(CBakeChartToleranceCurveWizard* wizard);
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnBandRadio();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CBakeChartToleranceCurveWizard* m_pTolWizard;
};

class CBakeChartTolWizEdit : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3103, IDC_GRAPH = 2826, IDC_APPLY_BAND = 4647, kNoCurveMessage = 1289 };
    explicit CBakeChartTolWizEdit(CBakeChartToleranceCurveWizard* wizard);
    ~CBakeChartTolWizEdit() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnApplyBand();
    bool IsGraphShown() const;
    CBakeChartGraph* GetGraph() const { return m_pGraph.get(); }

private:
    CBakeChartToleranceCurveWizard* m_pTolWizard;
    std::unique_ptr<CBakeChartGraph> m_pGraph;
};

class CBakeChartTolWizSave : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 882, kHelpId = 399, IDC_FOLDER = 2062, IDC_NAME = 2846, IDC_BROWSE = 2847, IDC_FILE_LIST = 2997,
           IDC_NOTE = 2845 };
    explicit CBakeChartTolWizSave(CBakeChartToleranceCurveWizard* wizard);
    int OnHelp() override;
    CString GetPageTitle() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnBrowse();
    // A file of the listed tolerance folder chosen: its name and folder.
    void OnFileListSelection();
    void SetFolder(const CString& folder) { m_strFolder = folder; }
    const CString& GetFolder() const { return m_strFolder; }

protected:
    BOOL OnInitDialog() override;

private:
    void ShowFolder();

    CBakeChartToleranceCurveWizard* m_pTolWizard;
    CString m_strFolder;
    CString m_strOwnPath;
};
