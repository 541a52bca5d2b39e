#include "kalvix/reports/ui/settings/survey_probe_map_colours.h"

#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/reports/ui/printview/furnace_survey_report_blocks.h"

namespace {

constexpr COLORREF kSurveyHottestProbe = 0x0000FF;  // red
constexpr COLORREF kSurveyColdestProbe = 0xFF6464;  // blue
constexpr COLORREF kSurveyMarkedProbeText = 0xFFFFFF;

} // namespace

void ColourExtremeSurveyProbes(CProbeMapEditor& editor, const CProduct& product, const CVekfile* run)
{
    const SExtremeSurveyProbes extremes = FindExtremeSurveyProbes(run);
    if (extremes.hottest == extremes.coldest)
        return;
    for (int i = 0; i < product.GetProbeMapEntryCount(); ++i) {
        const int number = product.GetProbeMapEntry(i)->GetProbeNumber();
        if (number == extremes.coldest)
            editor.SetProbeColours(i, kSurveyColdestProbe, kSurveyMarkedProbeText);
        else if (number == extremes.hottest)
            editor.SetProbeColours(i, kSurveyHottestProbe, kSurveyMarkedProbeText);
    }
}
