#include "kalvix/graph/line_tools.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <cstdio>

void CZoneLines::SetTimeBase(const COleDateTime& start, const CMilliseconds& ovenStart,
                              const CMilliseconds& duration)
{
    m_start = start;
    m_ovenStart = ovenStart;
    m_duration = duration;
}

void CZoneLines::AddLine(std::unique_ptr<SZoneLine> line)
{
    if (!line)
        return;
    line->toolIndex = GetLineCount();
    m_lines.push_back(std::move(line));
}

const SZoneLine* CZoneLines::GetLine(int index) const
{
    return index >= 0 && index < GetLineCount() ? m_lines[static_cast<std::size_t>(index)].get() : nullptr;
}

namespace {

CString LineCaption(unsigned id)
{
    return CString(LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(static_cast<int>(id), 0))).c_str());
}

}  // namespace

SZoneLineContent GetZoneLineContent(const COven& oven, int zoneIndex, int insideIndex, const CRecipe* recipe,
                                    const SOvenStartCursorOptions& options)
{
    SZoneLineContent content;
    const CZone* zone = oven.GetZone(zoneIndex);
    const int heated = oven.GetHeatedZoneNumber(zoneIndex);
    if (zone && heated >= 0) {
        content.zoneLabel = zone->GetName();
        if (content.zoneLabel.IsEmpty()) {
            char label[16];
            std::snprintf(label, sizeof label, "#%d", heated + 1);
            content.zoneLabel = label;
        }
    }
    CDegreesC first, second;
    int setting = 0;
    if (options.showSetTemperatures && recipe &&
        recipe->GetOvenSettings().GetZoneSettings(insideIndex + 1, first, second, setting)) {
        if (setting == 0)
            content.segment = 1;
        if (options.bothTemperatures)
            content.values = {first.GetCelsius(), second.GetCelsius()};
        else
            content.values = {second.GetCelsius()};
    }
    return content;
}

CString GetOvenStartCursorCaption()
{
    return LineCaption(650);
}

void BuildOvenStartCursorLines(CZoneLines* plugin, const CVekfile* run, const CProbeColors* palette,
                               const SOvenStartCursorOptions& options, const CMilliseconds& time, bool showZones,
                               bool fixedStart, bool lightFamily, const void* existingCursor)
{
    if (!plugin || !run)
        return;
    plugin->SetDisplayMode(options.displayMode);
    plugin->SetTimeBase(run->GetStartDateTime(), run->GetFirstStartTime(), run->GetRunDuration());
    const COven* oven = run->GetOven();
    const CRecipe* recipe = run->GetRecipe();
    // The zones inside the oven (timed ones included), in oven order.
    std::vector<int> inside;
    for (int i = 0; oven && i < oven->GetZoneCount(); ++i)
        if (const CZone* zone = oven->GetZone(i); zone && zone->IsInsideOven())
            inside.push_back(i);
    const int zones = static_cast<int>(inside.size());
    const CString caption = GetOvenStartCursorCaption();

    std::vector<CZoom> windows;
    if (zones > 0 && showZones && run->BuildZoneZooms(windows, true, 0)) {
        bool previousTimed = false;
        for (int a = 0; a < zones && a < static_cast<int>(windows.size()); ++a) {
            const CZone* zone = oven->GetZone(inside[static_cast<std::size_t>(a)]);
            if (!zone)
                continue;
            auto line = std::make_unique<SZoneLine>();
            if (a == 0) {
                line->caption = caption;
                if (fixedStart)
                    line->movable = 0;
            }
            if (fixedStart && previousTimed)
                line->movable = 0;
            previousTimed = fixedStart && zone->IsTimedZone();
            const CZoom& window = windows[static_cast<std::size_t>(a)];
            line->position = window.GetStartTime().GetMillisecondsAsDouble();
            SZoneLineContent content =
                GetZoneLineContent(*oven, inside[static_cast<std::size_t>(a)], a, recipe, options);
            line->zoneLabel = content.zoneLabel;
            line->segment = content.segment;
            line->values = std::move(content.values);
            line->labelMode = 2;
            line->labelObject = options.labelObject;
            if (palette)
                line->segmentColour = palette->GetProbeColour(a, -1);
            plugin->AddLine(std::move(line));
            if (a == zones - 1) {
                auto closing = std::make_unique<SZoneLine>();
                closing->position = window.GetEndTime().GetMillisecondsAsDouble();
                closing->labelObject = options.labelObject;
                plugin->AddLine(std::move(closing));
            }
        }
        return;
    }
    auto line = std::make_unique<SZoneLine>();
    line->caption = caption;
    plugin->AddLine(std::move(line));
    if (lightFamily && !existingCursor) {
        auto live = std::make_unique<SZoneLine>();
        live->caption = LineCaption(1465);
        live->position = time.GetMillisecondsAsDouble();
        plugin->AddLine(std::move(live));
    }
}
