/*
 * Keeps a copy of the report-related state of a run, taken in the constructor, so that Restore can
 * undo later changes to it. Both go through the aligned probes with the same helper, which makes
 * the position in the saved offsets identify the probe. Restore hands out copies and leaves the
 * backup intact, so it can be called more than once.
 */
#include "kalvix/reports/furnace_survey_run_backup.h"

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/survey_report_pictures.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"

#include <utility>

namespace {

// The probes in the order the run's probe alignment walks them.
template <typename Visit>
void ForEachAlignedProbe(const CVekfile& run, Visit visit)
{
    const bool multi = run.IsMultiLoggerRun();
    const int probes = multi ? run.CountMultiLoggerProbes(false) : run.GetProbeCount();
    for (int i = 0; i < probes; ++i)
        visit(i, multi ? run.GetProbeResultGlobal(i, {.runOrder = true, .multiLogger = true}) : run.GetProbeResult(i));
}

} // namespace

CFurnaceSurveyRunBackup::CFurnaceSurveyRunBackup(const CVekfile& run)
{
    if (const CFurnaceSurveyVekfileDetails* details = run.GetFurnaceSurveyDetails())
        m_details = std::make_unique<CFurnaceSurveyVekfileDetails>(*details);
    if (const CProduct* product = run.GetProduct())
        m_product = std::make_unique<CProduct>(*product);
    // Ends at the first missing probe, so the saved labels cover indexes 0 upward without gaps.
    for (int i = 0;; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr)
            break;
        m_probeLabels.push_back(probe->GetLabel());
    }
    ForEachAlignedProbe(run, [this](int, const CProbeResult* probe) {
        // A missing probe still takes a slot: with probe 2 absent, the offset of probe 3 stays at
        // index 3.
        m_alignmentOffsets.push_back(probe != nullptr ? probe->GetAlignmentOffset().GetMilliseconds() : 0);
    });
    m_surveyNotes = run.GetSurveyNotes();
    m_notes = run.GetNotes();
    m_pictures = CopyReportPictures(run);
    m_reportTitle = run.m_strReportTitle;
    m_operator = run.GetOperatorName();
    m_logger = run.GetLoggerName();
    m_correction = run.GetCorrectionText();
}

CFurnaceSurveyRunBackup::~CFurnaceSurveyRunBackup()
{
    for (HDIB picture : m_pictures)
        DibFree(picture);
}

void CFurnaceSurveyRunBackup::Restore(CVekfile& run) const
{
    // Assigns into the run's existing product object, so pointers to it stay valid.
    if (m_product && run.GetProduct())
        *run.GetProduct() = *m_product;
    for (std::size_t i = 0; i < m_probeLabels.size(); ++i)
        if (CProbeResult* probe = run.GetProbeResult(static_cast<int>(i)))
            probe->SetLabel(m_probeLabels[i]);
    // A probe map taken in aligned the probes by its positions: they go
    // back to where the run's own map had them.
    bool realigned = false;
    ForEachAlignedProbe(run, [this, &realigned](int i, CProbeResult* probe) {
        // Probes beyond the saved list stay as they are. With saved offsets 0 and 5000 and current
        // ones 0 and 8000, just the second is set, and realigned becomes true.
        if (probe == nullptr || i >= static_cast<int>(m_alignmentOffsets.size())
            || probe->GetAlignmentOffset().GetMilliseconds() == m_alignmentOffsets[i])
            return;
        probe->SetAlignmentOffset(CMilliseconds(m_alignmentOffsets[i]));
        realigned = true;
    });
    // The zooms are updated once after all offsets are back, and not when none differed.
    if (realigned) {
        run.UpdateFullZoom();
        run.UpdateProcessZoom(false);
    }
    // The notes of a survey run are its survey notes too: those go last.
    run.SetNotes(m_notes);
    run.SetSurveyNotes(m_surveyNotes);
    // Pictures added since (by hand or from a print-options file) go.
    std::vector<HDIB> pictures;
    pictures.reserve(m_pictures.size());
    // The backup's own blocks are freed by its destructor, so the run gets copies; a null entry
    // keeps its place.
    for (HDIB picture : m_pictures)
        pictures.push_back(picture != nullptr ? CopyGlobalBlock(picture) : nullptr);
    ReplaceReportPictures(run, std::move(pictures));
    run.m_strReportTitle = m_reportTitle;
    run.SetOperatorName(m_operator);
    run.SetLoggerName(m_logger);
    run.SetCorrectionText(m_correction);
    // Assigned after the setters above, so the saved details decide the final content of that
    // object.
    if (m_details && run.GetFurnaceSurveyDetails())
        *run.GetFurnaceSurveyDetails() = *m_details;
}
