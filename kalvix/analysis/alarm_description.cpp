/*
 * Turns an alarm's numbers into the texts shown to the user. FormatRunAlarmText finds the run the
 * alarm belongs to and hands it to FormatAlarmDescription, which loads a message by number, fills
 * its placeholders and, for alarms with limits, appends the text of FormatAlarmLimits. The alarm's
 * value kind selects both the number format in FormatAlarmValue and the unit in GetAlarmUnitText,
 * so a change to one switch usually needs the matching change in the other. The last two functions
 * stand apart: one lists a run's probe types, the other stamps a run with user and site.
 */
#include "kalvix/analysis/alarm_description.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include <cstdio>
#include <string>

namespace {

CString AlarmText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

CString ToCString(const std::string& text)
{
    return CString(text.c_str());
}

// Analyses whose times are shown in minutes with two decimals (F0 kinds).
bool ShowsMinutes(const CAlarm* alarm)
{
    return alarm && (alarm->GetAnalysisType() == 10 || alarm->GetAnalysisType() == 24);
}

// 90000 milliseconds go to the formatter as 1.5 with two decimals.
CString FormatMinutes(double milliseconds, const CUnitsFormatter& formatter)
{
    return ToCString(formatter.FormatValue(milliseconds / 60000.0, 2));
}

// Changes the text in place at every occurrence. A later call also searches the values put in by
// earlier ones, so the order of calls can matter.
void ReplaceAll(CString& text, const char* placeholder, const CString& value)
{
    text.Replace(placeholder, value);
}

// The format must take exactly one integer; a result longer than 31 characters is cut.
CString IntText(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return CString(buffer);
}

}  // namespace

// The value comes separately from the alarm so that either limit can be formatted. The alarm
// itself only decides whether a duration is shown in minutes.
CString FormatAlarmValue(double value, int valueKind, int unitKind, const CUnitsFormatter* formatter,
                         const CAlarm* alarm)
{
    if (!formatter || !alarm)
        return CString();
    switch (valueKind) {
    case CAlarm::formatMeasurement:
        if (unitKind == 0)
            return ToCString(formatter->FormatTemperature(value));
        if (unitKind == 3) {
            double shown = value;
            // Only this pair of units needs the conversion from Celsius to Fahrenheit: 20 becomes
            // 20 * 9 / 5 + 32 = 68. Other pairs show the value as it is.
            if (formatter->GetHumidityUnit() == 4 && formatter->GetTemperatureUnit() == 1)
                shown = value * 9.0 / 5.0 + 32.0;
            return ToCString(formatter->FormatValue(shown, 2));
        }
        // A measurement of any other unit kind has no text.
        return CString();
    case CAlarm::formatTemperatureDifference:
        return ToCString(formatter->FormatTemperatureDifference(value));
    case CAlarm::formatDuration:
        if (ShowsMinutes(alarm))
            return FormatMinutes(value, *formatter);
        // The cast drops any fraction of a millisecond.
        return ToCString(formatter->FormatTime(static_cast<std::int64_t>(value)));
    case CAlarm::formatSlope:
        return ToCString(formatter->FormatSlope(value));
    case CAlarm::formatSpeed:
        return ToCString(formatter->FormatSpeed(value));
    case CAlarm::formatNumber:
    case CAlarm::formatNumber1:
    case CAlarm::formatNumber2:
        // The distance from formatNumber is the number of decimals, so formatNumber2 shows two.
        // The three constants must therefore stay consecutive.
        return ToCString(formatter->FormatValue(value, valueKind - CAlarm::formatNumber));
    case CAlarm::formatRate:
        // An area under the curve: degree-time, shown like the result grid.
        return ToCString(formatter->FormatTemperatureTime(value));
    default:
        return CString();
    }
}

// Plain numbers and unknown kinds fall through to an empty unit, which FormatAlarmDescription
// relies on to drop the brackets around it.
CString GetAlarmUnitText(const CAlarm* alarm, const CUnitsFormatter* formatter)
{
    if (!formatter || !alarm)
        return CString();
    switch (alarm->GetValueKind()) {
    case CAlarm::formatMeasurement:
        if (alarm->GetUnitKind() == 3)
            return ToCString(formatter->GetHumidityUnitText());
        return alarm->GetUnitKind() == 0 ? ToCString(formatter->GetTemperatureUnitText()) : CString();
    case CAlarm::formatTemperatureDifference:
        return ToCString(formatter->GetTemperatureUnitText());
    case CAlarm::formatDuration:
        // Must use the same test as FormatAlarmValue, or the unit would not fit the number beside
        // it.
        if (ShowsMinutes(alarm))
            return ToCString(formatter->GetTimeUnitName(true, 2, false));
        return ToCString(TimeUnitLabel(*formatter));
    case CAlarm::formatSlope:
        // The string table holds the pattern that joins the two units, so their order and
        // separator come from there.
        return ToCString(FormatMessageText(LoadStringText(33809), {formatter->GetTemperatureUnitText(),
                                                                   formatter->GetSlopeDisplayUnitText()}));
    case CAlarm::formatSpeed:
        return ToCString(formatter->GetSpeedUnitText());
    case CAlarm::formatRate:
        return ToCString(formatter->GetTemperatureTimeUnitText());
    default:
        return CString();
    }
}

CString FormatAlarmLimits(const CAlarm* alarm, const CVekfile* run, const CUnitsFormatter* formatter,
                          bool zoneGroupsOn, const std::vector<COvenZoneGroup>* zoneGroups)
{
    const COven* oven = run ? run->GetOven() : nullptr;
    if (!alarm || !formatter || !oven)
        return CString();
    auto value = [&](double v) {
        // An unset limit is caught before FormatMinutes divides it by 60000, since the quotient
        // need not be recognisable as unset any more.
        if (ShowsMinutes(alarm) && alarm->GetValueKind() == CAlarm::formatDuration && IsUnsetValue(v))
            return ToCString(formatter->GetInvalidValueText());
        return FormatAlarmValue(v, alarm->GetValueKind(), alarm->GetUnitKind(), formatter, alarm);
    };
    // The word between the limits depends on whether the alarm is of the inside kind.
    CString text = "(" + value(alarm->GetLowValue()) + " " + AlarmText(alarm->IsInside() ? 33719 : 33720) + " " +
                   value(alarm->GetHighValue()) + ")";

    const int first = alarm->GetFirstZone();
    // The first zone doubles as a code: -3 and -2 add a fixed text each, other negative values
    // such as -1 add nothing, and 0 upwards is a zone counted from zero.
    if (first == -3) {
        text += " - " + AlarmText(24196);
    } else if (first == -2) {
        text += " - " + AlarmText(24197);
    } else if (first >= 0) {
        // For type 23 the number is not a zone but picks one of two texts; from 2 upwards only a
        // space is added.
        if (alarm->GetAnalysisType() == 23) {
            text += first == 0 ? " " + AlarmText(33567) : first == 1 ? " " + AlarmText(33572) : CString(" ");
        } else {
            // The oven is asked with a zone number counted from one and answers with a position
            // that is used as counted from zero. A negative answer means no position, and then no
            // zone text is added.
            const int firstPosition = oven->GetHeatedZoneNumber(first + 1);
            if (firstPosition >= 0) {
                int lastPosition = firstPosition;
                // The last zone counts only when it lies after the first. If it has no heated
                // position, the text names the first zone alone.
                if (alarm->GetLastZone() > first) {
                    const int position = oven->GetHeatedZoneNumber(alarm->GetLastZone() + 1);
                    if (position >= 0)
                        lastPosition = position;
                }
                CString group;
                // A group name replaces the numbers when groups are on and one is found for the
                // range, which is passed counted from one.
                if (zoneGroupsOn && FindZoneGroupName(zoneGroups, firstPosition + 1, lastPosition + 1, group)) {
                    text += " - " + group;
                } else {
                    const CString zone = AlarmText(33736);
                    const CString prefix = AlarmText(33658);
                    text += " - " + zone + " " + prefix + IntText("%d", firstPosition + 1);
                    // Positions 0 and 2 give the prefix with 1, a hyphen and the prefix with 3;
                    // equal positions give a single number.
                    if (lastPosition != firstPosition)
                        text += "-" + prefix + IntText("%d", lastPosition + 1);
                }
            }
        }
    }
    return text;
}

// Takes one of three ways: type 13 has a message of its own, style 0 shows unit and limits unless
// the message kind is 5, and that kind and style 1 show the high value with probe, time and count.
// Any other style gives an empty text.
CString FormatAlarmDescription(const CVekfile* run, const CAlarm* alarm, const CUnitsFormatter* formatter,
                               bool zoneGroupsOn, const std::vector<COvenZoneGroup>* zoneGroups)
{
    if (!alarm || !formatter)
        return CString();
    const int type = alarm->GetAnalysisType();
    if (type == 13) {
        // The message number first goes through the industry look-up, so the wording can differ by
        // industry. The low value fills the placeholder as a whole number, its fraction dropped.
        CString message = AlarmText(static_cast<unsigned>(GetIndustryResourceId(alarm->GetMessageId(), 0)));
        message.Replace("%1", IntText("%d", static_cast<int>(alarm->GetLowValue())));
        return message;
    }
    CString description;
    CString limits;
    const int index = alarm->m_nItemIndex;
    if (alarm->GetStyle() == 0 && alarm->GetMessageKind() != 5) {
        description = AlarmText(static_cast<unsigned>(alarm->GetMessageId()));
        if (alarm->GetMessageId() == 33083)
            ReplaceAll(description, "%2", ToCString(formatter->GetHumidityUnitText()));
        // The item index counts from zero, with a negative value for none, so index 0 is shown as
        // 1. Type 18 is left out here because its set point is named after the limits.
        if (index >= 0 && type != 18)
            description = ToCString(FormatMessageText(LoadStringText(33886), {std::to_string(index + 1)})) + ": " +
                          description;
        // The unit stands in brackets after the value's name; a value
        // without one keeps no empty brackets.
        const CString unit = GetAlarmUnitText(alarm, formatter);
        // This has to run before the plain replacement below: with an empty unit that one would
        // turn "(%1)" into "()", and the brackets could no longer be matched.
        if (unit.IsEmpty())
            ReplaceAll(description, " (%1)", "");
        ReplaceAll(description, "%1", unit);
        limits = FormatAlarmLimits(alarm, run, formatter, zoneGroupsOn, zoneGroups);
        if (type == 18 && index >= 0 && run && run->GetRecipe() && !limits.IsEmpty()) {
            // The cast gives null when the recipe has no parameters of type 18 or they are of
            // another class. Then, as when the set point is not found, the limits stay as they
            // are.
            const auto* survey =
                dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
            const CFurnaceSurveyAnalysisSetPoint* setPoint = survey ? survey->GetSetPoint(index) : nullptr;
            if (setPoint)
                limits += " - " + ToCString(FormatMessageText(
                                      LoadStringText(33894),
                                      {std::to_string(index + 1),
                                       formatter->FormatTemperature(setPoint->GetSetPointTemperature().GetCelsius()),
                                       formatter->GetTemperatureUnitText()}));
        }
    } else if (alarm->GetStyle() == 0 || alarm->GetStyle() == 1) {
        description = AlarmText(static_cast<unsigned>(alarm->GetMessageId()));
        CString high = FormatAlarmValue(alarm->GetHighValue(), alarm->GetValueKind(), alarm->GetUnitKind(),
                                        formatter, alarm);
        const CString unit = GetAlarmUnitText(alarm, formatter);
        if (!unit.IsEmpty())
            high += " " + unit;
        ReplaceAll(description, "%1", high);
        // Stays empty without a run or a probe, so the placeholder disappears from the text.
        CString probe;
        if (run && alarm->m_nProbe >= 0)
            probe = IntText("%u", run->GetProbeNumber(alarm->m_nProbe));
        ReplaceAll(description, "%2", probe);
        // In these messages the low value is a time and not a limit. It is formatted only when the
        // message asks for it.
        if (description.Find("%3") >= 0)
            ReplaceAll(description, "%3",
                       ToCString(FormatTimeWithUnit(*formatter, static_cast<std::int64_t>(alarm->GetLowValue()))));
        if (description.Find("%4") >= 0)
            ReplaceAll(description, "%4", IntText("%d", alarm->m_nCount));
        // For these four types the item number goes in front: index 0 gives "#1: ".
        if (index >= 0 && (type == 3 || type == 7 || type == 10 || type == 19))
            description = IntText("#%d: ", index + 1) + description;
    } else {
        return CString();
    }
    // Only the branch that shows limits fills this text, so the others end without the two spaces.
    if (!limits.IsEmpty())
        description += "  " + limits;
    return description;
}

// The alarm's own title wins, then style 1 gives one common title, and only then does the analysis
// type decide.
CString GetAlarmTitle(const CAlarm* alarm, const CString& f0Name)
{
    if (!alarm)
        return CString();
    const CString own = alarm->GetTitle();
    if (!own.IsEmpty())
        return own;
    if (alarm->GetStyle() == 1)
        return AlarmText(33881);
    const int unitKind = alarm->GetUnitKind();
    // Some titles depend on what is measured: unit kind 0 takes the text passed in, unit kind 3
    // shares one text, and other kinds have no title.
    auto byUnit = [unitKind](unsigned temperature) {
        return unitKind == 0 ? AlarmText(temperature) : unitKind == 3 ? AlarmText(33517) : CString();
    };
    switch (alarm->GetAnalysisType()) {
    case 2: case 20: return byUnit(33714);
    case 3: case 21: return byUnit(33715);
    case 4: return AlarmText(33716);
    case 5: return AlarmText(33717);
    case 6: return AlarmText(33718);
    case 7: case 22: return AlarmText(33748);
    case 8: return AlarmText(33829);
    case 9: return AlarmText(33827);
    case 10: return f0Name;
    case 12: return AlarmText(24071);
    case 13: return AlarmText(static_cast<unsigned>(GetIndustryResourceId(33868, 0)));
    case 17: return AlarmText(24106);
    case 18: return AlarmText(33892);
    case 19: return AlarmText(33517);
    case 23: return AlarmText(33581);
    case 24: return AlarmText(24080);
    case 25: return AlarmText(24147);
    case 26: return AlarmText(33588);
    case 27: return AlarmText(24165);
    default: return CString();
    }
}

// On an early return both texts keep what they held. A result of 0 also comes from a run without a
// logger number, so it does not tell failure from success.
int FormatRunAlarmText(const CVekfile* run, const CAlarm* alarm, const CUnitsFormatter* formatter,
                       CString& dateTimeText, CString& alarmText, bool numbered)
{
    if (!formatter || !run || !alarm)
        return 0;
    // The alarm's index picks the run within the set, and the description then uses that run's
    // oven, recipe and probes instead of those of the run passed in.
    const CVekfile* owner = run->GetRunByIndex(alarm->m_nRunIndex, false);
    if (!owner)
        return 0;
    dateTimeText = ToCString(formatter->FormatDate(alarm->GetRaisedTime())) + " " +
                   ToCString(formatter->FormatClockTime(alarm->GetRaisedTime(), false));
    int logger = 0;
    if (owner->IsMultiLoggerRun())
        logger = alarm->m_nRunIndex + 2;
    else if (owner->m_nMultiLoggerNumber > 0)
        logger = owner->m_nMultiLoggerNumber;
    CString prefix;
    // Type 18 gets no prefix, yet its logger number is still returned.
    if (numbered && logger != 0 && alarm->GetAnalysisType() != 18)
        prefix = IntText("[%d]: ", logger);
    alarmText = prefix + FormatAlarmDescription(owner, alarm, formatter, false, nullptr);
    return logger;
}

void GetRunProbeTypesText(CString& text, const CVekfile* run)
{
    text.Empty();
    if (!run)
        return;
    int last = -1;
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        // Only neighbours are compared: types 1, 1, 2, 1 list as 1, 2, 1. Skipped probes do not
        // change the last type, so 1, 18, 1 lists 1 once.
        if (!probe || probe->GetProbeType() == 18 || probe->GetProbeType() == last)
            continue;
        last = probe->GetProbeType();
        if (!text.IsEmpty())
            text += ", ";
        text += ToCString(GetProbeTypeName(last));
    }
}

void StampRunWithUser(CVekfile* run, bool stampSite, const CString& site, const CString& company)
{
    if (!run)
        return;
    const CString user = CVekfile::GetUserName();
    // Without a user name the operator already in the run is kept. Longer names are cut to 256
    // characters.
    if (!user.IsEmpty())
        run->SetOperatorName(user.Left(256));
    // When stamping is on, site and company are overwritten even by empty texts.
    if (stampSite) {
        run->m_strSite = site;
        run->m_strCompany = company;
    }
}
