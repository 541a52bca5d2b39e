/*
 * Fills a combo box with the probes to choose from, taken from a run and its overlays or, without
 * a run, from a product's probe map. FillProbeComboBox checks its pointers, empties the combo and
 * hands over to FillFromRun or FillFromProduct. FillFromRun walks one index across base run and
 * overlays, resolves it to a run and a local probe, and lets EntryText word the entry. Each
 * entry's item data holds that index, or the position in the map, so a choice must be read from
 * the item data: skipped probes make row numbers differ.
 */
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"


namespace probe_choice_lists {

constexpr UINT IDS_OVERLAY = 33887;
constexpr UINT IDS_BASE_RUN = 33846;
constexpr UINT IDS_REFERENCE_PROBE = 33995;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kReferenceProbeType = 7;
// Run types of merged runs whose overlays are numbered like the base run.
constexpr int kMergedLastOverlayType = 3;
constexpr int kMergedAllOverlaysType = 11;

// Whether the probes of overlay runIndex read like the base run's ("#n"):
// multi-logger overlays, the last overlay of a merged run of type 3 and every
// overlay of a merged run of type 11.
bool IsPlainOverlay(const CVekfile& run, const CVekfile& owner, int runIndex)
{
    // Checked first because it holds whatever the source and run type of the base run are.
    if (owner.IsMultiLoggerRun())
        return true;
    if (run.GetSourceType() != 1)
        return false;
    if (run.GetRunType() == kMergedAllOverlaysType)
        return true;
    // With three overlays only runIndex 2 qualifies; 0 and 1 keep their overlay prefix.
    return run.GetRunType() == kMergedLastOverlayType && runIndex == run.GetOverlayCount() - 1;
}

// Joins the number, the mark of a merged base run, and the reference text or label, in that order.
// A runIndex of -1 means the base run.
CString EntryText(const CVekfile& run, const CVekfile& owner, int runIndex, const CProbeResult& probe,
                  int multiLoggerRuns)
{
    CString text;
    if (runIndex < 0 || IsPlainOverlay(run, owner, runIndex)) {
        text.Format("#%ld", static_cast<long>(probe.GetProbeNumber()));
    } else {
        // Overlays that are loggers of a set are not counted, so the others start at 1 again. With
        // three logger runs, runIndex 2 gives 2 + 2 - 3 = 1; with fewer than two, runIndex 0
        // simply gives 1.
        const long overlay = multiLoggerRuns < 2 ? runIndex + 1 : runIndex + 2 - multiLoggerRuns;
        CString prefix;
        prefix.Format("(%s %ld)", static_cast<const char*>(kalvix::ui::LoadKitString(IDS_OVERLAY)), overlay);
        text.Format("%s #%ld", static_cast<const char*>(prefix), static_cast<long>(probe.GetProbeNumber()));
    }
    const int type = run.GetRunType();
    if (runIndex < 0 && run.GetSourceType() == 1 && (type == kMergedLastOverlayType || type == kMergedAllOverlaysType))
        text += " " + kalvix::ui::LoadKitString(IDS_BASE_RUN);   // the text carries its brackets
    // The reference text takes the place of the label, so a label on such a probe is not shown.
    if (probe.GetProbeType() == kReferenceProbeType)
        text += " " + kalvix::ui::LoadKitString(IDS_REFERENCE_PROBE);
    else if (!probe.GetLabel().IsEmpty())
        text += " " + probe.GetLabel();
    return text;
}

void FillFromRun(CProbeColourComboBox& combo, const CProbeColors& probeColours, const CLoggerColors& loggerColours,
                 const CVekfile& run, bool baseRunOnly, bool enabledOnly)
{
    const int count = run.GetProbeCount(false, !baseRunOnly);
    const int multiLoggerRuns = run.CountMultiLoggerRuns(true);
    COLORREF loggerColour = kWhite;
    for (int global = 0; global < count; ++global) {
        int local = 0;
        int runIndex = -1;
        if (!run.LocateProbe(local, runIndex, global, true))
            continue;
        // Stopping here relies on the base run's probes coming before those of the overlays in the
        // global order.
        if (baseRunOnly && runIndex >= 0)
            break;
        const CVekfile* owner = runIndex < 0 ? &run : run.GetOverlay(runIndex);
        const CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
        // Only measurement type 0 is listed. Skipped probes still use up their global index, which
        // leaves gaps in the item data.
        if (probe == nullptr || probe->GetMeasurementType() != 0 || (enabledOnly && !probe->IsEnabled()))
            continue;
        int loggerNumber = -1;
        if (runIndex >= 0 && owner->IsMultiLoggerRun()) {
            // The first overlay, runIndex 0, becomes logger 2 with colour index 1, which leaves
            // number 1 and index 0 to the base run.
            loggerNumber = runIndex + 2;
            loggerColour = loggerColours.GetLoggerColour(runIndex + 1);
        }
        // An overlay is outlined as its traces are: in the colour of the run
        // number its titles give it; a logger of a set has its number box.
        const COLORREF shade = probeColours.m_colouredOverlayBorders && runIndex >= 0 && loggerNumber < 0
                                   ? probeColours.GetOverlayOutlineColour(run.GetOverlayRunNumber(runIndex) - 1)
                                   : static_cast<COLORREF>(-1);
        const int entry = combo.AddItem(EntryText(run, *owner, runIndex, *probe, multiLoggerRuns),
                                        probeColours.GetProbeColour(probe->GetProbeNumber() - 1, runIndex),
                                        loggerNumber, loggerColour, shade, -1, 1, 1);
        combo.setItemData(entry, global);
    }
}

void FillFromProduct(CProbeColourComboBox& combo, const CProbeColors& probeColours, int probeCount,
                     const CProduct* product)
{
    // Runs to probeCount even if the map is shorter or the product is null; positions without an
    // entry are numbered i + 1.
    for (int i = 0; i < probeCount; ++i) {
        const CProbeMapEntry* entry = product != nullptr ? product->GetProbeMapEntry(i) : nullptr;
        const int number = entry != nullptr ? entry->GetProbeNumber() : i + 1;
        CString text;
        text.Format("#%ld", static_cast<long>(number));
        if (entry != nullptr && !entry->GetLabel().IsEmpty())
            text += " " + entry->GetLabel();
        // Colours are looked up by zero-based probe number, so an entry numbered 7 takes colour 6
        // wherever it stands in the list.
        const int index = combo.AddItem(text, probeColours.GetProbeColour(number - 1, -1), -1, kWhite,
                                        static_cast<COLORREF>(-1), -1, 1, 1);
        combo.setItemData(index, i);
    }
}

} // namespace probe_choice_lists

// The probe count and product matter only without a run, and the two filter flags only with one.
// If the combo or a palette is null, nothing happens and the existing entries stay.
void FillProbeComboBox(CProbeColourComboBox* combo, const CProbeColors* probeColours,
                       const CLoggerColors* loggerColours, const CVekfile* run, int probeCount, bool baseRunOnly,
                       bool enabledOnly, const CProduct* product)
{
    if (combo == nullptr || probeColours == nullptr || loggerColours == nullptr)
        return;
    combo->Clear();
    // Each probe shows as its trace does: line sample, symbol and number box.
    combo->m_nMode = 1;
    if (run != nullptr)
        probe_choice_lists::FillFromRun(*combo, *probeColours, *loggerColours, *run, baseRunOnly, enabledOnly);
    else
        probe_choice_lists::FillFromProduct(*combo, *probeColours, probeCount, product);
}

void SetEditorChartBackground(CGraph* chart)
{
    SetGraphCustomBackground(chart);
}
