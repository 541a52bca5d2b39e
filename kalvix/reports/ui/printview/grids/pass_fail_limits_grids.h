// The two tables of the pass/fail limits a logger grades a run by: the cure
// schedules of the product value test with their temperature and value
// limits, and the time-at-temperature levels with their time limits beside
// the peak temperature limit. Both come from the oven recipe the limits
// record holds; neither has a probe column.
#pragma once

#include <memory>

class CDC;
class CFont;
class COvenPassFailParameters;
class CReportGrid;
class CUnitsFormatter;

struct SPassFailLimitsFonts
{
    CFont* title = nullptr;
    CFont* text = nullptr;
    CFont* bold = nullptr;
};

// Null without the limits record, its recipe or the recipe's product value
// parameters.
std::unique_ptr<CReportGrid> BuildCureScheduleGrid(CDC* dc, const COvenPassFailParameters* limits,
                                                   const CUnitsFormatter* units, const SPassFailLimitsFonts& fonts);
// Null without the limits record, its recipe or the recipe's time-at-level
// or maximum/minimum parameters.
std::unique_ptr<CReportGrid> BuildTimeAtTemperatureGrid(CDC* dc, const COvenPassFailParameters* limits,
                                                        const CUnitsFormatter* units,
                                                        const SPassFailLimitsFonts& fonts);
// The average character width of the font on the device context (0 without
// either); the font selected before stays selected.
int GetAverageCharWidth(CDC* dc, CFont* font);
