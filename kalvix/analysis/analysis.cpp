/*
 * Keeps the state of one analysis and runs its calculation on a run. The parameters, both windows
 * and the results belong to the object and are deleted with it, while the run is only pointed to
 * and must outlive its use here. SetVekfile drops the old results and calls CreateResults;
 * Calculate then chooses a window through GetCalculationZoom and passes the work to the results
 * object. CreateResults as written here leaves no results, and Calculate returns 0 until there are
 * some.
 */
#include "kalvix/analysis/analysis.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"

CAnalysis::CAnalysis() = default;

CAnalysis::CAnalysis(const CAnalysis& other) : CObject()
{
    // CopyTo deletes what its target holds, so the pointers of the new object must already be null
    // from their initialisers.
    other.CopyTo(this);
}

CAnalysis::~CAnalysis()
{
    delete m_pParameters;
    delete m_pWindow;
    delete m_pSharedWindow;
    delete m_pResults;
}

// Parameters and windows are duplicated and the run pointer is shared. Results are not copied, so
// the target has to get new ones before it can calculate.
void CAnalysis::CopyTo(CAnalysis* target) const
{
    if (target == nullptr || target == this)
        return;
    target->m_strName = m_strName;
    target->m_nNameId = m_nNameId;
    target->m_nType = m_nType;
    target->m_nInstance = m_nInstance;
    target->m_pVekfile = m_pVekfile;
    target->m_bLiveCalculation = m_bLiveCalculation;
    target->m_nFlags = m_nFlags;
    target->SetWindow(m_pWindow);
    target->SetSharedWindow(m_pSharedWindow);
    target->m_bUseRunWindow = m_bUseRunWindow;
    target->m_nRunWindowKind = m_nRunWindowKind;
    target->m_nProbeIndex = m_nProbeIndex;
    target->SetParameters(m_pParameters != nullptr ? m_pParameters->Clone() : nullptr);
    // The copy shows the same display options and keeps them alive: the
    // original may go first.
    target->m_displayOptions = m_displayOptions;
    target->m_bEnabled = m_bEnabled;
    target->m_strDescription = m_strDescription;
    target->m_nDescriptionId = m_nDescriptionId;
    target->m_dLastCalculationMs = m_dLastCalculationMs;
    target->SetResults(nullptr);
}

int CAnalysis::CalculateRunLevel()
{
    return CanCalculate();
}

int CAnalysis::Calculate()
{
    if (m_pVekfile == nullptr || m_pResults == nullptr)
        return 0;
    const CZoom* zoom = nullptr;
    int owned = 0;
    // Without any window the whole run is calculated; only the way through a window passes on the
    // probe index.
    if (!GetCalculationZoom(zoom, owned))
        return m_pResults->Calculate(m_pVekfile, m_nFlags, m_pParameters, 0);
    const int result = m_pResults->CalculateZoom(m_pVekfile, zoom, m_nProbeIndex, m_nFlags, m_pParameters, 0);
    // Set when the zoom was copied for this call; otherwise it is one of the object's own windows
    // and must not be deleted.
    if (owned)
        delete zoom;
    return result;
}

int CAnalysis::CanCalculate()
{
    return 1;
}

int CAnalysis::HasActiveAlarms()
{
    // The analysis's own parameters come first; those of the run's recipe are asked only when it
    // has none.
    const CAnalysisParameters* parameters = m_pParameters;
    if (parameters == nullptr)
        parameters = GetRecipeParameters(m_pVekfile, m_nType, m_nInstance);
    return parameters != nullptr && parameters->HasActiveAlarmParameters() ? 1 : 0;
}

void CAnalysis::CreateResults()
{
    SetResults(nullptr);
}

void CAnalysis::SetNameId(int id)
{
    m_strName = CString();
    if (id > 0)
        m_strName = CString(LoadStringText(static_cast<std::uint32_t>(id)));
    m_nNameId = id;
}

void CAnalysis::SetName(const CString& name)
{
    m_strName = name;
    // A name given as text has no string number, so the old one is cleared and the two cannot
    // disagree. The description follows the same rule.
    m_nNameId = 0;
}

void CAnalysis::SetDescriptionId(int id)
{
    m_strDescription = CString();
    if (id > 0)
        m_strDescription = CString(LoadStringText(static_cast<std::uint32_t>(id)));
    m_nDescriptionId = id;
}

void CAnalysis::SetDescription(const CString& description)
{
    m_strDescription = description;
    m_nDescriptionId = 0;
}

void CAnalysis::SetVekfile(CVekfile* run)
{
    m_pVekfile = run;
    // Results belong to the run they were made for, so they go even when the same run is set
    // again.
    SetResults(nullptr);
    CreateResults();
}

void CAnalysis::SetFlag(unsigned bits, int on)
{
    if (on)
        m_nFlags |= bits;
    else
        m_nFlags &= ~bits;
}

void CAnalysis::SetParameters(CAnalysisParameters* parameters)
{
    // The object takes ownership. The comparison lets a caller pass the pointer already held
    // without having it deleted.
    if (m_pParameters != parameters)
        delete m_pParameters;
    m_pParameters = parameters;
}

void CAnalysis::TakeResultsFrom(CAnalysis& calculated)
{
    if (&calculated == this)
        return;
    SetResults(calculated.m_pResults);
    // Cleared directly, because SetResults(nullptr) would delete the results that now belong to
    // this object.
    calculated.m_pResults = nullptr;
    m_dLastCalculationMs = calculated.m_dLastCalculationMs;
    if (m_pResults != nullptr)
        m_pResults->SetAnalysis(this);
}

void CAnalysis::SetResults(CAnalysisResults* results)
{
    if (m_pResults != results)
        delete m_pResults;
    m_pResults = results;
}

void CAnalysis::SetWindow(const CZoom* zoom)
{
    delete m_pWindow;
    // Stores a copy, so the caller keeps its own zoom; null removes the window.
    m_pWindow = zoom != nullptr ? new CZoom(*zoom) : nullptr;
}

void CAnalysis::SetSharedWindow(const CZoom* zoom)
{
    delete m_pSharedWindow;
    m_pSharedWindow = zoom != nullptr ? new CZoom(*zoom) : nullptr;
}

void CAnalysis::UseRunWindow(int kind)
{
    m_nRunWindowKind = kind;
    m_bUseRunWindow = 1;
}

int CAnalysis::SetProbeIndex(int index)
{
    m_nProbeIndex = index;
    return 1;
}

CAnalysisParameters* CAnalysis::GetRecipeParameters(const CVekfile* run, int type, int instance)
{
    return CAnalysisResults::FindParameters(run, type, instance);
}

// The order of choice is the own window, then the run's stored window if asked for, then the
// shared one. The result can be 1 with a null zoom, when the run's window was asked for but is
// absent and there is no shared one.
int CAnalysis::GetCalculationZoom(const CZoom*& zoom, int& owned) const
{
    zoom = nullptr;
    owned = 0;
    if (m_pWindow == nullptr && m_pSharedWindow == nullptr && !m_bUseRunWindow)
        return 0;
    if (m_pWindow != nullptr) {
        zoom = m_pWindow;
    } else if (const CZoom* stored = m_bUseRunWindow && m_pVekfile ? m_pVekfile->GetStoredWindow(m_nRunWindowKind)
                                                                   : nullptr) {
        // The run's stored windows by kind: 0 the full zoom, 1 the process
        // zoom, 2 and 3 the user zoom.
        zoom = new CZoom(*stored);
        // Tells Calculate to delete the copy made above.
        owned = 1;
    } else {
        zoom = m_pSharedWindow;
    }
    return 1;
}
