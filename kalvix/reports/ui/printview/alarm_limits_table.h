// The alarm limits table of a run report: one row for every enabled alarm
// of the run's recipe, with its analysis, the alarm, its limit, its probes
// and its zones, in the texts the alarm grids show on screen.
#pragma once

#include <memory>

class CDC;
class CFont;
class CRect;
class CReportGrid;
class CUnitsFormatter;
class CVekfile;

struct SAlarmLimitsSource
{
    CVekfile* run = nullptr;
    CUnitsFormatter* units = nullptr;
    CFont* text = nullptr;
    CFont* bold = nullptr;
    CFont* title = nullptr;
};

// Null without a run, units, recipe or oven, or when no analysis of the
// recipe has an enabled alarm. The grid is fitted into the area: a probe
// column too wide for it wraps in the room the other columns leave.
std::unique_ptr<CReportGrid> BuildAlarmLimitsGrid(CDC* dc, const SAlarmLimitsSource& source, const CRect& area);
