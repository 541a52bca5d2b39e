/*
 * Builds the header and cell texts of the position column, leaving the choice of header and the
 * cell's value to ViewDataPositionHeaderId and ViewDataPositionCell.
 */
#include "kalvix/analysisui/ui/pages/view_data_position.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/reports/export/view_data_table.h"
#include "platform/ui/kit_text.h"

CString FillViewDataText(UINT id, const CString& argument)
{
    CString text = kalvix::ui::LoadKitString(id);
    if (text.Find("%1") >= 0)
        text.Replace("%1", argument.GetString());
    else
        text.Replace("%s", argument.GetString());
    return text;
}

CString ViewDataPositionHeader(const CVekfile* run, const CUnitsFormatter* formatter, bool countPushes)
{
    const UINT id = ViewDataPositionHeaderId(run, countPushes);
    // An id of 0 means the run has no position header, so the result is empty and no text is
    // loaded for it.
    if (formatter == nullptr || id == 0)
        return CString();
    // Cycles, pushes and cars carry no unit text.
    return FillViewDataText(id, id == kViewDataDistanceHeader ? CString(formatter->GetLengthUnitText().c_str()) : CString());
}

CString ViewDataPositionText(const CVekfile* run, const CUnitsFormatter* formatter, const CMilliseconds& time)
{
    return CString(ViewDataPositionCell(run, formatter, time).c_str());
}
