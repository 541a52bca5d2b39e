// One process calculation applied to one run: the run, the parameters that
// drive it (its own copy or the recipe's), the results object that keeps the
// outcome, the display options of the views, an optional time window and the
// flag bits choosing the quantities computed. Analyses live in memory only.
#pragma once

#include "kalvix/analysis/display/display_options_keep.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

class CAnalysisDisplayOptions;
class CAnalysisParameters;
class CAnalysisResults;
class CVekfile;
class CZoom;

class CAnalysis : public CObject
{
public:
    static constexpr short kTypeNone = 99;
    static constexpr unsigned kAllFlags = 0xFFFFFFFFu;

    CAnalysis();
    CAnalysis(const CAnalysis& other);
    CAnalysis& operator=(const CAnalysis&) = delete;
    ~CAnalysis() override;

    // Virtual operations in slot order.
    virtual CAnalysis* Clone() const = 0;
    // 0 without a run or results object; else the results object's answer.
    virtual int Calculate();
    virtual int CanCalculate();
    virtual int HasActiveAlarms();
    // Replaces the results object by the kind's own one (none for a kind
    // without a results class), passing it the instance.
    virtual void CreateResults();
    // The pass over the run as a whole, after the overlays have calculated:
    // the kind's CanCalculate, which is where a kind that compares runs or
    // judges the run as a whole does so (the bake chart's means across the
    // runs, the furnace survey's survey-time check and its loggers' combined
    // results). 0 when it answers 0; a kind whose answer only tells whether
    // there is anything to form there answers 1 for nothing to form.
    virtual int CalculateRunLevel();
    // 1 for a kind whose calculation changes the run it reads (adds or
    // removes probes, sets values of the run) or reads other analyses'
    // results: a results set calculates it alone, after the analyses before
    // it and before the ones after it. The others may run side by side.
    virtual int IsCalculatedAlone() const { return 0; }
    // 1 for a kind calculated alone only because it reads and changes the
    // results of the other analyses of its own kind, not the run nor what
    // other kinds read: a results set calculates it beside the other kinds,
    // after the analyses of its kind before it and before the ones after it.
    virtual int ChangesOnlyItsKind() const { return 0; }

    // Copies everything but the results; the target's results are dropped.
    void CopyTo(CAnalysis* target) const;

    CString GetName() const { return m_strName; }
    int GetNameId() const { return m_nNameId; }
    void SetNameId(int id);
    void SetName(const CString& name);
    CString GetDescription() const { return m_strDescription; }
    int GetDescriptionId() const { return m_nDescriptionId; }
    void SetDescriptionId(int id);
    void SetDescription(const CString& description);

    short GetType() const { return m_nType; }
    void SetType(short type) { m_nType = type; }
    int GetInstance() const { return m_nInstance; }
    void SetInstance(int instance) { m_nInstance = instance; }
    CVekfile* GetVekfile() const { return m_pVekfile; }
    // Stores the run and recreates the results object.
    void SetVekfile(CVekfile* run);

    unsigned GetFlags() const { return m_nFlags; }
    void SetFlags(unsigned flags) { m_nFlags = flags; }
    void SetFlag(unsigned bits, int on);

    int IsEnabled() const { return m_bEnabled; }
    void SetEnabled(int enabled) { m_bEnabled = enabled; }
    int GetLiveCalculation() const { return m_bLiveCalculation; }
    void SetLiveCalculation(int value) { m_bLiveCalculation = value; }

    CAnalysisParameters* GetParameters() const { return m_pParameters; }
    // Owned from now on; the present parameters are deleted when different.
    void SetParameters(CAnalysisParameters* parameters);

    // A copy shows the same options and keeps them alive while it does.
    CAnalysisDisplayOptions* GetDisplayOptions() const { return m_displayOptions.Get(); }
    void SetDisplayOptions(CAnalysisDisplayOptions* options) { m_displayOptions.Set(options); }
    int OwnsDisplayOptions() const { return m_displayOptions.Owns(); }
    void SetOwnsDisplayOptions(int owns) { m_displayOptions.SetOwns(owns); }

    CAnalysisResults* GetResults() const { return m_pResults; }
    void SetResults(CAnalysisResults* results);
    // The results another analysis of the same kind calculated become this
    // one's; the other is left without results.
    void TakeResultsFrom(CAnalysis& calculated);

    // How long its last calculation in a results set took (0 before the
    // first): a set starts its longest analyses first.
    double GetLastCalculationMs() const { return m_dLastCalculationMs; }
    void SetLastCalculationMs(double ms) { m_dLastCalculationMs = ms; }

    // Private copies (none when given none).
    void SetWindow(const CZoom* zoom);
    void SetSharedWindow(const CZoom* zoom);
    const CZoom* GetWindow() const { return m_pWindow; }
    const CZoom* GetSharedWindow() const { return m_pSharedWindow; }
    void UseRunWindow(int kind);
    int IsUsingRunWindow() const { return m_bUseRunWindow; }
    int GetRunWindowKind() const { return m_nRunWindowKind; }
    int SetProbeIndex(int index);
    int GetProbeIndex() const { return m_nProbeIndex; }

    static CAnalysisParameters* GetRecipeParameters(const CVekfile* run, int type, int instance);
    // 0 without a window; else 1 with the window in zoom, owned set when
    // the caller must delete it.
    int GetCalculationZoom(const CZoom*& zoom, int& owned) const;

protected:
    // Kinds' constructors set their code and default flags.
    void InitKind(short type, unsigned flags)
    {
        m_nType = type;
        m_nFlags = flags;
    }

private:
    CString m_strName;
    int m_nNameId = 0;
    short m_nType = kTypeNone;
    int m_nInstance = 0;
    CVekfile* m_pVekfile = nullptr;
    int m_bLiveCalculation = 0;
    CZoom* m_pWindow = nullptr;
    CZoom* m_pSharedWindow = nullptr;
    int m_nProbeIndex = -1;
    int m_bUseRunWindow = 0;
    int m_nRunWindowKind = 0;
    unsigned m_nFlags = kAllFlags;
    CAnalysisParameters* m_pParameters = nullptr;
    CAnalysisResults* m_pResults = nullptr;
    CDisplayOptionsKeep m_displayOptions{1};
    int m_bEnabled = 1;
    CString m_strDescription;
    int m_nDescriptionId = 0;
    double m_dLastCalculationMs = 0.0;
};
