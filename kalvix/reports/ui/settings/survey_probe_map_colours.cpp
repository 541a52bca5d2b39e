/*
 * Finds the hottest and the coldest survey probe of a run and marks their entries in the product's
 * probe map. One walk over the entries serves the flat editor, the 3-D window and the lookup of
 * entry indices; they differ only in the callback they pass.
 */
#include "kalvix/reports/ui/settings/survey_probe_map_colours.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"

#include <functional>

namespace {

constexpr COLORREF kSurveyHottestProbe = 0x0000FF;  // red
constexpr COLORREF kSurveyColdestProbe = 0xFF6464;  // blue
constexpr COLORREF kSurveyMarkedProbeText = 0xFFFFFF;

// Each probe-map entry of the two probes with its colour; nothing when one
// probe was both (or neither is known).
void ForEachExtremeEntry(const CProduct& product, const CVekfile* run,
                         const std::function<void(int entry, COLORREF colour)>& colour)
{
    // The run is searched for probe numbers, while the views want indices into the probe map; the
    // loop below translates one into the other.
    const SExtremeSurveyProbes extremes = FindExtremeSurveyProbes(run);
    if (extremes.hottest == extremes.coldest)
        return;
    for (int i = 0; i < product.GetProbeMapEntryCount(); ++i) {
        const int number = product.GetProbeMapEntry(i)->GetProbeNumber();
        if (number == extremes.coldest)
            colour(i, kSurveyColdestProbe);
        else if (number == extremes.hottest)
            colour(i, kSurveyHottestProbe);
    }
}

} // namespace

void ColourExtremeSurveyProbes(CProbeMapEditor& editor, const CProduct& product, const CVekfile* run)
{
    ForEachExtremeEntry(product, run, [&editor](int entry, COLORREF colour) {
        editor.SetProbeColours(entry, colour, kSurveyMarkedProbeText);
    });
}

void ColourExtremeSurveyProbes(CG3DProbeWindow& window, const CProduct& product, const CVekfile* run)
{
    ForEachExtremeEntry(product, run, [&window](int entry, COLORREF colour) { window.SetProbeColour(entry, colour); });
}

// The callback's colour tells which probe an entry belongs to. Both results are set to -1 first
// because the callback may never run; if several entries carry the same probe number, the last one
// is kept.
void FindExtremeSurveyEntries(const CProduct& product, const CVekfile* run, int& hottest, int& coldest)
{
    hottest = -1;
    coldest = -1;
    ForEachExtremeEntry(product, run, [&](int entry, COLORREF colour) {
        (colour == kSurveyHottestProbe ? hottest : coldest) = entry;
    });
}
