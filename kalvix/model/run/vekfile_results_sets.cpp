// The results sets a run owns: copies of what it is given, freed with the
// run, emptied when the run is cleared and copied with it. The copies are
// made and freed by the keeper the analysis side installs.
#include "kalvix/model/run/results_set_keeper.h"
#include "kalvix/model/run/vekfile.h"

#include <stdexcept>

namespace {

// A results set exists only where the analysis code is part of the program,
// and that code installs the keeper at start-up.
const CResultsSetKeeper& Keeper()
{
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (keeper == nullptr)
        throw std::logic_error("results sets need the analysis library");
    return *keeper;
}

}  // namespace

void CVekfile::AddResultsSet(const CResultsSet& set)
{
    m_aResultsSets.push_back(Keeper().Copy(set));
}

CResultsSet* CVekfile::GetResultsSet(int index) const
{
    if (index < 0 || index >= GetResultsSetCount())
        return nullptr;
    return m_aResultsSets[static_cast<size_t>(index)];
}

void CVekfile::DeleteResultsSets()
{
    for (CResultsSet* set : m_aResultsSets)
        if (set != nullptr)
            Keeper().Delete(set);
    m_aResultsSets.clear();
}

void CVekfile::CopyResultsSetsListFrom(const CVekfile& source)
{
    if (&source == this)
        return;
    DeleteResultsSets();
    m_aResultsSets.reserve(source.m_aResultsSets.size());
    for (const CResultsSet* set : source.m_aResultsSets)
        m_aResultsSets.push_back(set != nullptr ? Keeper().Copy(*set) : nullptr);
}

CAnalysis* CVekfile::FindAnalysis(int type, int category, int instance) const
{
    for (const CResultsSet* set : m_aResultsSets) {
        if (set == nullptr)
            continue;
        if (CAnalysis* analysis = Keeper().FindAnalysis(*set, type, category, instance))
            return analysis;
    }
    return nullptr;
}

int CVekfile::ResetResultsSets(bool clear, bool oneType, int analysisType)
{
    if (m_aResultsSets.empty())
        return 0;
    const CResultsSetKeeper& keeper = Keeper();
    for (CResultsSet* set : m_aResultsSets) {
        if (!set)
            continue;
        if (oneType && static_cast<short>(keeper.GetFirstAnalysisType(*set)) != static_cast<short>(analysisType))
            continue;
        if (clear)
            keeper.Clear(*set);
        else
            keeper.Attach(*set, this);
    }
    if (clear && !oneType) {
        DeleteResultsSets();
        m_aResultsSets.shrink_to_fit();
    }
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
        if (CVekfile* overlay = GetOverlay(i); overlay && IsOverlayVisible(i))
            overlay->ResetResultsSets(clear, oneType, analysisType);
    return 1;
}

void CVekfile::SetAnalysesZoom(const CZoom* zoom)
{
    if (m_aResultsSets.empty())
        return;
    const CResultsSetKeeper& keeper = Keeper();
    for (CResultsSet* set : m_aResultsSets)
        if (set)
            keeper.SetAnalysesWindow(*set, zoom);
}
