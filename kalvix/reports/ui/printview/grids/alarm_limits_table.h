// The alarm limits table of a run report: one row for every enabled alarm
// of the run's recipe, with its analysis, the alarm, its limit, its probes
// and its zones, in the texts the alarm grids show on screen.
#pragma once

#include <functional>
#include <memory>

class CDC;
class CFont;
class CGlobalOptions;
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
    // The product family, the cook value's and the PU switches (null: none
    // of them).
    const CGlobalOptions* globalOptions = nullptr;
    // Whether the installation's customisation shows an analysis (set kind,
    // category, analysis type); empty: every analysis is shown.
    std::function<bool(int kind, int category, unsigned type)> analysisShown;
};

// The analyses listed are those the installation shows and its product
// family uses: the wave-solder alarms of a reflow recipe of kind 7 or 11,
// the food recipe's own rise/fall set, the humidity alarms (its maximum/
// minimum and time-at-level parts together), the cook value only where it
// is shown. Null without a run, units, recipe or oven, or when no analysis
// listed has an enabled alarm. The grid is fitted into the area: a probe
// column too wide for it wraps in the room the other columns leave.
std::unique_ptr<CReportGrid> BuildAlarmLimitsGrid(CDC* dc, const SAlarmLimitsSource& source, const CRect& area);
