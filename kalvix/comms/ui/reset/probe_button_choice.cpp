#include "kalvix/comms/ui/reset/probe_button_choice.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

int CountProfileChannels(const CProbeProfile& profile)
{
    int channels = 0;
    for (int i = 0; i < profile.GetProbeCount(); ++i) {
        const int kind = profile.GetProbe(i)->GetMeasurementType();
        if (kind == kHumidityMeasurement) {
            ++channels;
            ++i;
        } else if (kind == 0 || kind == 5 || kind == 6) {
            ++channels;
        }
    }
    return channels;
}

void LoadProbeButtonStates(CProbeButtonBank& bank, CProbeProfile& profile, bool allSelected, bool probeOneFixed)
{
    bool any = false;
    for (int i = 0; i < profile.GetProbeCount(); ++i)
        any = any || profile.GetProbe(i)->IsIntervalMaskBitSet(0);
    if (!any)
        for (int i = 0; i < profile.GetProbeCount(); ++i)
            profile.GetProbe(i)->SetIntervalMaskBit(0, 1);
    int button = 0;
    for (int m = 0; m < profile.GetProbeCount() && button < bank.GetButtonCount(); ++m, ++button) {
        const CProbe* probe = profile.GetProbe(m);
        const bool selected = allSelected || probe->IsIntervalMaskBitSet(0) || (m == 0 && probeOneFixed);
        CEnhancedButton* entry = bank.GetButton(button);
        entry->SetState(selected ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        entry->setProperty("measurementType", probe->GetMeasurementType());
        entry->SetMarkerType(probe->GetMeasurementType());
        if (probe->GetMeasurementType() == kHumidityMeasurement)
            ++m; // a humidity probe's second channel has no button
    }
    if (probeOneFixed && bank.GetButtonCount() > 0)
        bank.GetButton(0)->setProperty("fixed", true);
}

void ColourProbeButtons(CProbeButtonBank& bank)
{
    CGlobalOptions* options = GetProgramOptions();
    const CProbeColors* colours = options != nullptr ? options->GetProbeColors() : nullptr;
    if (colours == nullptr)
        return;
    for (int i = 0; i < bank.GetButtonCount(); ++i)
        bank.GetButton(i)->SetTextColour(colours->GetProbeColour(i, -1));
}

int CountSelectedButtons(const CProbeButtonBank& bank)
{
    int count = 0;
    for (int i = 0; i < bank.GetButtonCount(); ++i)
        count += bank.GetButton(i)->GetState() == CEnhancedButton::StateNormal ? 1 : 0;
    return count;
}

int CountSelectedChannels(const CProbeButtonBank& bank)
{
    int count = 0;
    for (int i = 0; i < bank.GetButtonCount(); ++i) {
        const CEnhancedButton* button = bank.GetButton(i);
        if (button->GetState() == CEnhancedButton::StateNormal)
            count += button->property("measurementType").toInt() == kHumidityMeasurement ? 2 : 1;
    }
    return count;
}

bool HasSelectedHumidityButton(const CProbeButtonBank& bank)
{
    for (int i = 0; i < bank.GetButtonCount(); ++i) {
        const CEnhancedButton* button = bank.GetButton(i);
        if (button->GetState() == CEnhancedButton::StateNormal &&
            button->property("measurementType").toInt() == kHumidityMeasurement)
            return true;
    }
    return false;
}

bool IsProbeButtonSelected(const CProbeButtonBank& bank, const CProbeProfile& profile, int probe)
{
    int button = 0;
    for (int m = 0; m < probe && m < profile.GetProbeCount(); ++m) {
        if (profile.GetProbe(m)->GetMeasurementType() == kHumidityMeasurement) {
            if (m + 1 == probe)
                break; // the second channel of this humidity probe
            ++m;
        }
        ++button;
    }
    if (button >= bank.GetButtonCount())
        return true;
    return bank.GetButton(button)->GetState() == CEnhancedButton::StateNormal;
}
