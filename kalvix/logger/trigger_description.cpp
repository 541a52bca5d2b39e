/*
 * Turns a start condition into display text by picking a string-table entry from the trigger type
 * and adding the level, date or duration that the units formatter has written. The overload for a
 * stored quantity only packs its fields into a description and passes it on, so the wording is
 * chosen in a single switch. The compact flag selects other entries, except for durations and
 * combined triggers, which read the same in both forms.
 */
#include "kalvix/logger/trigger_description.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"

#include <string>

namespace trigger_description {

CString TriggerText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// The text with "%1" replaced by the argument.
CString TriggerFormat(unsigned id, const std::string& argument)
{
    std::string text = LoadStringText(id);
    const std::size_t at = text.find("%1");
    // A text without the placeholder is returned unchanged and the argument is dropped; only the
    // first placeholder is filled.
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return CString(text.c_str());
}

bool UsesNewLevelTexts(int loggerType, bool rising)
{
    // Type 7 counts only for a rising trigger: rising it gets text 228, falling it gets 2443.
    // Types 15 to 26 use the new texts in both directions.
    return (rising && loggerType == 7) || (loggerType >= 15 && loggerType <= 26);
}

}  // namespace trigger_description

CString DescribeTrigger(const STriggerDescription& trigger, bool compact, const CUnitsFormatter& units)
{
    using namespace trigger_description;
    const std::string level = units.FormatDegreesC(trigger.level);
    const std::string unit = units.GetTemperatureUnitText();
    switch (trigger.triggerType) {
    case CTriggerQuantity::typeRising:
    case CTriggerQuantity::typeFalling: {
        const bool rising = trigger.triggerType == CTriggerQuantity::typeRising;
        if (compact)
            return TriggerFormat(rising ? 1458 : 1461, level + unit);
        const unsigned label = UsesNewLevelTexts(trigger.loggerType, rising) ? (rising ? 228 : 597)
                                                                            : (rising ? 2442 : 2443);
        return TriggerText(label) + (level + " " + unit).c_str();
    }
    case CTriggerQuantity::typeDateTime:
        // Without a time the full form falls back to the label alone, so a null pointer is never
        // dereferenced.
        if (compact || trigger.when == nullptr)
            return TriggerText(compact ? 417 : 2440);
        return TriggerText(2440) +
               (units.FormatDate(*trigger.when) + " " + units.FormatClockTime(*trigger.when, false)).c_str();
    case CTriggerQuantity::typeButton:
        return TriggerText(compact ? 418 : 2439);
    case CTriggerQuantity::typeExternal:
        return TriggerText(compact ? 40623 : 2448);
    case CTriggerQuantity::typeDuration:
        // For this type the level field carries milliseconds, not degrees.
        return TriggerFormat(1869, units.FormatTime(static_cast<std::int64_t>(trigger.level)));
    case CTriggerQuantity::typeCombined:
        return TriggerText(1870);
    default:
        if (compact)
            return TriggerText(416);
        return TriggerText(trigger.loggerType == 19 && !trigger.type19Trigger ? 1644 : 2441);
    }
}

CString DescribeTrigger(const CTriggerQuantity& trigger, int loggerType, bool type19Trigger, bool compact,
                        const CUnitsFormatter& units)
{
    const COleDateTime when = trigger.GetTriggerTime();
    STriggerDescription description;
    description.triggerType = trigger.GetTriggerType();
    description.level = trigger.GetTriggerLevel();
    // The description borrows this local copy, which outlives the call below.
    description.when = &when;
    description.loggerType = loggerType;
    description.type19Trigger = type19Trigger;
    return DescribeTrigger(description, compact, units);
}
