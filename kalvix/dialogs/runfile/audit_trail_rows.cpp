#include "kalvix/dialogs/runfile/audit_trail_rows.h"

#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/vekfile.h"

#include <cstdio>
#include <string>
#include <vector>

std::vector<const CVekfile*> AuditTrailRuns(const CVekfile& run)
{
    return PropertyRuns(run);
}

CString DescribeAuditTrailEntry(const CAuditTrailEntry& entry)
{
    std::string text = LoadStringText(entry.GetEventStringId());
    if (text.empty())
        text = std::to_string(entry.GetEventCode());
    std::vector<std::string> values;
    for (const CAuditTrailExtra& extra : entry.GetExtras()) {
        std::string value;
        if (extra.GetType() == CAuditTrailExtra::typeInteger) {
            value = std::to_string(extra.GetInteger());
        } else if (!extra.GetText().IsEmpty()) {
            value = extra.GetText().str();
        } else if (CAuditTrailExtra::IsNumberType(extra.GetType())) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", extra.GetNumber());
            value = number;
        }
        values.push_back(value);
    }
    // "%n" stands for the entry's n-th value; values the text has no place
    // for follow it in brackets, and a place without a value is left out.
    std::vector<bool> placed(values.size(), false);
    std::string described;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < values.size() && !values[n].empty()) {
                described += values[n];
                placed[n] = true;
            } else if (!described.empty() && described.back() == ' ' && i + 2 < text.size() && text[i + 2] == ' ') {
                described.pop_back();
            }
            ++i;
            continue;
        }
        described += text[i];
    }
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
            row.what = DescribeAuditTrailEntry(*entry);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
