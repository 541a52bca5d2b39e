// Runs shown over a run: adding one (what it keeps of its own set-up and
// what it takes over from the base run), scaling a curve to the base run's
// line speed, and the comparisons of a base run with its overlays.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include <cmath>

// What a run takes over when it is laid over this one: this run's set-up,
// zoom and results sets, keeping a record of its own set-up first.
void CVekfile::AdoptOverlay(CVekfile* overlay, bool recalculate)
{
    // The overlay keeps how it was set up: line speed, alignment mode and a
    // copy of each probe, filled once.
    if (CProcessFile* own = overlay->m_pProcessFile) {
        if (!overlay->m_pOverlayParameters)
            overlay->m_pOverlayParameters = new CVekfileOverlayParameters;
        CVekfileOverlayParameters* parameters = overlay->m_pOverlayParameters;
        if (parameters->ProbeCopiesPresent() == 1) {
            const int count = overlay->GetProbeCount();
            for (int i = 0; i < count; ++i) {
                const CProbeResult* probe = overlay->GetProbeResult(i);
                CProbeResult* copy = parameters->GetProbeResult(i);
                if (probe && copy) {
                    copy->SetProbeNumber(probe->GetProbeNumber());
                    copy->SetEnabled(probe->IsEnabled());
                }
            }
        } else {
            if (own->GetRecipe())
                parameters->SetLineSpeed(own->GetRecipe()->GetLineSpeed());
            if (own->GetProduct())
                parameters->SetProbeAlignmentMode(own->GetProduct()->GetProbeAlignmentMode());
            for (const CProbeResult* probe : overlay->m_aProbeResults)
                if (probe)
                    parameters->AddProbeResult(*probe);
            parameters->SetProbeCopiesPresent(1);
            double speed = 0.0;
            GetLineSpeed(speed, 0);
            const double overlaySpeed = parameters->GetLineSpeed().GetSpeed(0);
            if (speed != 0.0 && overlaySpeed != 0.0)
                ScaleCurveToLineSpeed(overlay, overlaySpeed, speed);
        }
    }
    // The overlay shows on this run's set-up: a process file of its own
    // that it owns is given up for the shared one.
    if (overlay->m_pProcessFile != m_pProcessFile)
        overlay->ReleaseProcessFile();
    overlay->m_pProcessFile = m_pProcessFile;
    overlay->m_bProcessFileBorrowed = 1;
    overlay->m_bIsOverlay = 1;
    overlay->SetUserZoom(m_zoomUser);
    overlay->m_aMemos.clear();
    overlay->m_aMemos.shrink_to_fit();
    overlay->ClearRecord(Rec::SlopeMarkers);
    overlay->m_aSlopeMarkers.shrink_to_fit();
    if (!m_aResultsSets.empty() || !overlay->m_aResultsSets.empty()) {
        overlay->CopyResultsSetsListFrom(*this);
        overlay->ResetResultsSets(false, false, 99);
    }
    if (recalculate)
        overlay->CalculateRun(true, false, 99);
    overlay->m_pBaseRun = this;
}

int CVekfile::AddOverlay(CVekfile* overlay, bool recalculate)
{
    if (!overlay || static_cast<int>(m_aOverlays.size()) >= kMaxOverlays)
        return -1;
    AdoptOverlay(overlay, recalculate);

    int index = static_cast<int>(m_aOverlays.size());
    if (overlay->m_bMultiLogger && !m_aOverlays.empty() && m_aOverlays.back() && !m_aOverlays.back()->m_bMultiLogger)
        index -= 1;
    m_aOverlays.insert(m_aOverlays.begin() + index, overlay);
    if (static_cast<int>(m_abOverlayVisible.size()) < index)
        m_abOverlayVisible.resize(static_cast<std::size_t>(index), 1);
    m_abOverlayVisible.insert(m_abOverlayVisible.begin() + index, 1);
    return index;
}

int CVekfile::CountRunsWithProbe(int runCount, int probeNumber) const
{
    if (runCount == 1 || runCount == 2)
        return runCount;
    int count = runCount;
    const int overlays = std::min(runCount - 2, static_cast<int>(m_aOverlays.size()));
    for (int i = 0; i < overlays; ++i) {
        const CVekfile* overlay = GetOverlay(i);
        const int index = overlay ? overlay->FindProbeIndex(probeNumber) : -1;
        const CProbeResult* probe = overlay && index >= 0 ? overlay->GetProbeResult(index) : nullptr;
        if (!probe || !probe->IsEnabled())
            --count;
    }
    return count;
}

bool CVekfile::HaveSameProbes() const
{
    const CVekfile* base = m_bIsOverlay && m_pBaseRun ? m_pBaseRun : this;
    const int count = base->GetProbeCount(false, false, true);
    for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i) {
        const CVekfile* overlay = base->GetOverlay(i);
        if (!overlay)
            continue;
        const bool compared = base->m_bMultiLogger ? overlay->m_bMultiLogger != 0 || base->IsOverlayVisible(i)
                                                   : base->IsOverlayVisible(i) != 0;
        if (!compared)
            continue;
        if (overlay->GetProbeCount(false, false, true) != count)
            return false;
        for (int k = 0; k < count; ++k) {
            const CProbeResult* a = base->GetProbeResult(k, false, true);
            const CProbeResult* b = overlay->GetProbeResult(k, false, true);
            if (!a || !b)
                return false;
            if (a->GetMeasurementType() != b->GetMeasurementType() || a->GetProbeType() != b->GetProbeType() ||
                a->GetProbeNumber() != b->GetProbeNumber())
                return false;
        }
    }
    return true;
}

bool CVekfile::AllLoggersNamed() const
{
    const CVekfile* base = m_bIsOverlay && m_pBaseRun ? m_pBaseRun : this;
    if (base->m_strLogger.IsEmpty())
        return false;
    for (const CVekfile* overlay : base->m_aOverlays)
        if (overlay && overlay->m_bMultiLogger && overlay->m_strLogger.IsEmpty())
            return false;
    return true;
}
