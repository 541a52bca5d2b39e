// The range of recipes a characterised oven can be trusted for: checking and
// clamping recipes, the default recipe, the three recipes of a three-run
// characterisation, and the artefact as a product.
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <filesystem>
#include <string>

// Keeps recipes within what the characterised oven covers and builds the objects a new
// characterisation starts from. CheckRecipe and ValidateRecipe answer with a return value and an
// error code, while ApplyLimits changes the recipe itself. ValidateRecipe can hold the temperature
// margin back at the top, and CreateCharacterisationRecipes adds that margin to the zones. A
// sensor must exist before Characterise runs, which otherwise stops with error 12.
BOOL CCharacterizedOven::CreateSensor()
{
    m_sensor = std::make_unique<CSensor>();
    return TRUE;
}

// Compares the zone count alone: a recipe holds the oven's inner zones plus one more at either
// end.
int CCharacterizedOven::CheckRecipe(const CRecipe& recipe, int /*argument*/)
{
    m_error.Clear();
    if (recipe.GetOvenSettings().GetZoneCount() != InnerZoneCount() + 2) {
        SetError(1);
        return 0;
    }
    return 1;
}

// Stops at the first violation and leaves its code: 1 for the zone count, 2 for unreadable zone
// temperatures, 3 for a temperature out of range, 4 for a line speed that is missing, not positive
// or above the maximum. A null recipe returns before m_error is cleared, so an older code stays.
BOOL CCharacterizedOven::ValidateRecipe(CRecipe* recipe, BOOL margin)
{
    if (!recipe)
        return FALSE;
    m_error.Clear();
    const COvenSettings& settings = recipe->GetOvenSettings();
    const int count = settings.GetZoneCount();
    if (count != InnerZoneCount() + 2)
    {
        SetError(1);
        return FALSE;
    }
    const double minimum = m_minimumSetTemperature.GetCelsius();
    const double maximum = m_maximumSetTemperature.GetCelsius();
    for (int i = 1; i <= count - 2; ++i)
    {
        CDegreesC a;
        CDegreesC b;
        if (!settings.GetZoneTemperatures(i, a, b))
        {
            SetError(2);
            return FALSE;
        }
        if (!IsHeatedInnerZone(i))
            continue;
        // The zone's own pair holds the upper limit first and the lower one second; a value
        // outside the oven's range gives way to the oven's limit. With an oven range of 50 to 300
        // and a zone pair of 250 and 0, the zone allows 50 to 250.
        double low = GetZone(i)->GetSecondTemperature().GetCelsius();
        double high = GetZone(i)->GetFirstTemperature().GetCelsius();
        if (low < minimum || low > maximum)
            low = minimum;
        if (high < minimum || high > maximum)
            high = maximum;
        if (low > high)
            std::swap(low, high);
        // Leaves room for raising the zone by the margin later: with a limit of 250 and a margin
        // of 20, a zone set to 235 is refused, since 255 would exceed the limit.
        if (margin)
            high -= m_temperatureMargin.GetCelsius();
        for (double t : {a.GetCelsius(), b.GetCelsius()})
            if (t < low || t > high)
            {
                SetError(3);
                return FALSE;
            }
    }
    const CLineSpeed& speed = recipe->GetLineSpeed();
    if (speed.GetSpeedCount() == 0 || speed.GetSpeed(0) <= 0 || speed.GetSpeed(0) > m_maximumLineSpeed)
    {
        SetError(4);
        return FALSE;
    }
    return TRUE;
}

// Changes the recipe in place. Unheated zones and zones whose temperatures cannot be read keep
// their values.
void CCharacterizedOven::ApplyLimits(CRecipe* recipe, BOOL margin) const
{
    if (!recipe)
        return;
    COvenSettings& settings = recipe->GetOvenSettings();
    if (settings.GetZoneCount() != GetZoneCount())
        settings.SetZoneCount(GetZoneCount());
    const double low = m_minimumSetTemperature.GetCelsius() + (margin ? m_temperatureMargin.GetCelsius() : 0.0);
    const double high = m_maximumSetTemperature.GetCelsius();
    for (int i = 1; i <= InnerZoneCount(); ++i)
    {
        CDegreesC a;
        CDegreesC b;
        if (!IsHeatedInnerZone(i) || !settings.GetZoneTemperatures(i, a, b))
            continue;
        auto clamp = [&](const CDegreesC& t) { return CDegreesC(std::min(std::max(t.GetCelsius(), low), high), 1); };
        settings.SetZoneTemperatures(i, clamp(a), clamp(b));
    }
    CLineSpeed& speed = recipe->GetLineSpeed();
    // A line speed outside the range is not clamped to the nearest limit: the default speed
    // replaces it.
    if (speed.GetSpeedCount() > 0 && speed.GetSpeed(0) > 0 && speed.GetSpeed(0) <= m_maximumLineSpeed)
        return;
    if (speed.GetSpeedCount() == 0)
        speed.AddSpeed(m_defaultLineSpeed);
    else
        speed.SetFirstSpeed(m_defaultLineSpeed);
}

// The caller owns the recipe. The temperatures of the two outer zones are not set here.
CRecipe* CCharacterizedOven::CreateDefaultRecipe() const
{
    auto* recipe = new CRecipe;
    COvenSettings& settings = recipe->GetOvenSettings();
    settings.SetZoneCount(GetZoneCount());
    const int n = InnerZoneCount();
    const double first = m_defaultFirstZoneTemperature.GetCelsius();
    const double last = m_defaultLastZoneTemperature.GetCelsius();
    auto set = [&](int zone, double t) { settings.SetZoneTemperatures(zone, CDegreesC(t, 1), CDegreesC(t, 1)); };
    if (n == 2)
    {
        set(1, first);
        set(2, last);
    }
    else if (n > 2)
    {
        // The ramp covers zones 1 to n - 1, and zone n goes back to the first temperature. With n
        // = 5, first = 100 and last = 220 the step is 40 and the zones get 100, 140, 180, 220 and
        // 100. Two zones are handled apart because n - 2 would be 0.
        const double step = (last - first) / (n - 2);
        for (int z = n - 1; z >= 1; --z)
            set(z, last - step * (n - 1 - z));
        set(n, first);
    }
    else if (n == 1)
    {
        set(1, first);
    }
    recipe->GetLineSpeed().Initialise(recipe->GetLineSpeed().GetMode(), 1);
    recipe->GetLineSpeed().SetFirstSpeed(m_defaultLineSpeed);
    return recipe;
}

// Gives three recipes whose runs FitThreeRuns can tell apart: the first unchanged, the second with
// the margin added to every other heated zone, the third with it added to all heated zones. Zones
// at 150 and 200 with a margin of 20 become 150/200, 170/200 and 170/220, three independent rows
// for BuildThreeRunSystem. The result is empty for a null recipe, no inner zones or an unreadable
// heated zone.
std::vector<std::unique_ptr<CRecipe>> CCharacterizedOven::CreateCharacterisationRecipes(const CRecipe* recipe) const
{
    std::vector<std::unique_ptr<CRecipe>> recipes;
    if (!recipe || InnerZoneCount() == 0)
        return recipes;
    for (int i = 0; i < 3; ++i)
        recipes.emplace_back(recipe->Clone());
    const double margin = m_temperatureMargin.GetCelsius();
    int heated = 0;
    for (int z = 1; z <= InnerZoneCount(); ++z)
    {
        if (!IsHeatedInnerZone(z))
            continue;
        CDegreesC a;
        CDegreesC b;
        if (!recipe->GetOvenSettings().GetZoneTemperatures(z, a, b))
            return {};
        const CDegreesC raisedA(a.GetCelsius() + margin, 1);
        const CDegreesC raisedB(b.GetCelsius() + margin, 1);
        if (heated % 2 == 0)
            recipes[1]->GetOvenSettings().SetZoneTemperatures(z, raisedA, raisedB);
        recipes[2]->GetOvenSettings().SetZoneTemperatures(z, raisedA, raisedB);
        ++heated;
    }
    return recipes;
}

namespace {

// The program's bitmap resources are picture files named by their id under
// Langpack/bitmaps in the program folder; null when there is none.
HDIB LoadArtefactPictureResource(int id)
{
    // A .png that exists but fails to load does not end the search; the .bmp with the same id is
    // tried next.
    const std::string folder = GetModuleDirectory() + "/Langpack/bitmaps/";
    for (const char* extension : {".png", ".bmp"}) {
        const std::string path = folder + std::to_string(id) + extension;
        if (!kalvix::afx::IsFilePath(path.c_str()))
            continue;
        if (HDIB picture = LoadDibFromFile(path.c_str(), nullptr))
            return picture;
    }
    return nullptr;
}

}  // namespace

// The caller owns the product. The probes sit halfway across the width of 90; x sets how far a
// sensor trails the first probe, so at 10 mm per second the one at 41.5 mm lags by 4.15 s.
CProduct* CCharacterizedOven::CreateArtefactProduct() const
{
    auto* product = new CProduct;
    product->SetLength(CMillimeters(174.0, 0));
    product->SetWidth(CMillimeters(90.0, 0));
    product->SetThickness(CMillimeters(3.0, 0));
    CProbeMapEntry entry;
    for (double x : {0.0, 41.5, 71.5, 101.5, 101.5, 101.5})
    {
        entry.SetX(CMillimeters(x, 0));
        entry.SetY(CMillimeters(45.0, 0));
        entry.SetZ(CMillimeters(0.0, 0));
        product->AddProbeMapEntry(entry);
    }
    product->SetProbeAlignmentMode(1);
    if (m_artefactPictureId != 0)
        product->SetImage(LoadArtefactPictureResource(m_artefactPictureId));
    return product;
}

BOOL CCharacterizedOven::PrepareResetParameters(CResetParameters* parameters, BOOL onePerProbe,
                                                BOOL firstThreeOnly) const
{
    if (!parameters)
        return FALSE;
    CProbeProfile* probes = parameters->GetProbeProfile();
    const int count = probes->GetProbeCount();
    unsigned mask = 0;
    // The mask has 32 bits, so the loop stops there instead of shifting beyond its width. With
    // firstThreeOnly and at least three probes the mask is 7.
    for (int i = 0; i < count && i < 32; ++i)
        if (!firstThreeOnly || i < 3)
            mask |= 1u << i;
    probes->SetEnabledMask(mask);

    const CSampleInterval interval(CMilliseconds(m_artefactSampleInterval), 0u, CMilliseconds(0));
    CProbeSampleIntervals list;
    list.AddInterval(interval);
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    if (onePerProbe)
        for (int i = 1; i < count; ++i)
            samples.AddProbeSampleIntervals(list);
    samples.SetSamplingMode(0);
    samples.m_nGroupSetting = onePerProbe ? 1 : 0;
    parameters->SetSampleProfile(samples);

    // A clock trigger one minute from now (seconds kept, the hour rolled
    // over past minute 59).
    CTriggerProfile triggers = *parameters->GetTriggerProfile();
    if (triggers.GetCount() == 0)
        triggers.AddTriggerDefinitions(CTriggerDefinitions());
    CTriggerDefinitions definitions = *triggers.GetTriggerDefinitions(0);
    while (definitions.GetCount() > 1)
        definitions.RemoveTriggerQuantity(definitions.GetCount() - 1);
    CTriggerQuantity quantity;
    if (definitions.GetCount() == 1)
        quantity = *definitions.GetTriggerQuantity(0);
    quantity.SetTriggerType(4);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime at(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    // The span reads days, hours, minutes, seconds, and the sum carries into the date: 23:59:30
    // becomes 00:00:30 on the next day.
    at = at + COleDateTimeSpan(0, 0, 1, 0);
    quantity.SetTriggerTime(at);
    if (definitions.GetCount() == 1)
        definitions.SetTriggerQuantity(0, quantity);
    else
        definitions.AddTriggerQuantity(quantity);
    triggers.SetTriggerDefinitionsAt(0, definitions);
    parameters->SetTriggerProfile(triggers);
    return TRUE;
}
