#include "kalvix/dialogs/runfile/audit_trail_rows.h"

#include "kalvix/analysis/alarm_description.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <string>
#include <vector>

std::vector<const CVekfile*> AuditTrailRuns(const CVekfile& run)
{
    return PropertyRuns(run);
}

namespace {

// The text of one extra: an alarm by its description on the run or overlay
// it was raised on, numbers, dates and times of day through the units
// formatter (in the user's units, with their unit).
std::string AuditTrailExtraText(const CVekfile* run, const CAuditTrailExtra& extra, const CUnitsFormatter* units)
{
    SAuditTrailArgument argument;
    argument.type = extra.GetType();
    switch (extra.GetType()) {
    case CAuditTrailExtra::typeAlarm: {
        const auto* alarm = dynamic_cast<const CAlarm*>(extra.GetAlarm());
        const CVekfile* target = run;
        if (run && alarm && alarm->m_nRunIndex >= 0)
            target = run->GetOverlay(alarm->m_nRunIndex);
        if (!target || !alarm)
            return {};
        return FormatAlarmDescription(target, alarm, units, false, nullptr).str();
    }
    case CAuditTrailExtra::typeText:
        return extra.GetText().str();
    case CAuditTrailExtra::typeInteger:
        argument.integer = extra.GetInteger();
        break;
    default:
        if (CAuditTrailExtra::IsNumberType(extra.GetType())) {
            argument.real = extra.GetNumber();
        } else if (CAuditTrailExtra::IsDateType(extra.GetType())) {
            argument.dateTime = static_cast<DATE>(extra.GetDateTime());
            argument.dateTimeValid = extra.GetDateTime().GetStatus() == COleDateTime::valid;
        } else {
            return {};
        }
        break;
    }
    return FormatAuditTrailArgument(argument, units);
}

}  // namespace

CString DescribeAuditTrailEntry(const CVekfile* run, const CAuditTrailEntry& entry, const CUnitsFormatter* units)
{
    std::string text = LoadStringText(entry.GetEventStringId());
    if (text.empty())
        text = std::to_string(entry.GetEventCode());
    std::vector<std::string> values;
    for (const CAuditTrailExtra& extra : entry.GetExtras())
        values.push_back(AuditTrailExtraText(run, extra, units));

    // The template's places are filled as the stored texts name them; each
    // value goes in as a mark first, so that the values placed are known and
    // a place with no value (none recorded, or an empty one) is left out
    // rather than shown as "%n".
    constexpr char kMark = '\x01';
    constexpr char kEnd = '\x02';
    constexpr char kMissing = '\x03';
    std::vector<std::string> marks(std::max<std::size_t>(values.size(), 9));
    for (std::size_t n = 0; n < marks.size(); ++n)
        marks[n] = n < values.size() && !values[n].empty() ? kMark + std::to_string(n) + kEnd : std::string(1, kMissing);
    const std::string marked = ExpandAuditTrailText(text, marks);

    std::vector<bool> placed(values.size(), false);
    std::string described;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == kMark) {
            const std::size_t end = marked.find(kEnd, i);
            const std::size_t n = std::stoul(marked.substr(i + 1, end - i - 1));
            described += values[n];
            placed[n] = true;
            i = end;
        } else if (marked[i] == kMissing) {
            if (!described.empty() && described.back() == ' ' && i + 1 < marked.size() && marked[i + 1] == ' ')
                described.pop_back();
        } else {
            described += marked[i];
        }
    }
    // Values the text has no place for follow it in brackets.
    std::string rest;
    for (std::size_t n = 0; n < values.size(); ++n)
        if (!placed[n] && !values[n].empty())
            rest += (rest.empty() ? "" : ", ") + values[n];
    if (!rest.empty())
        described += " (" + rest + ")";
    return CString(described);
}

std::vector<SAuditTrailRow> BuildAuditTrailRows(const CVekfile& run, const CUnitsFormatter& units)
{
    std::vector<SAuditTrailRow> rows;
    const std::vector<const CVekfile*> runs = AuditTrailRuns(run);
    for (std::size_t logger = 0; logger < runs.size(); ++logger) {
        const CAuditTrail* trail = runs[logger]->GetAuditTrail();
        for (int i = 0; trail && i < trail->GetCount(); ++i) {
            const CAuditTrailEntry* entry = trail->GetEntry(i);
            if (!entry)
                continue;
            SAuditTrailRow row;
            row.number = static_cast<int>(rows.size()) + 1;
            row.logger = static_cast<int>(logger);
            const COleDateTime& time = entry->GetTime();
            if (static_cast<DATE>(time) != 0.0)
                row.when = CString(units.FormatDate(time) + " " + units.FormatClockTime(time, false));
            row.user = entry->GetUserName();
            row.what = DescribeAuditTrailEntry(runs[logger], *entry, &units);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
