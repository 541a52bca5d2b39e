// The lethality parameter table of a run report: the recipe's F0 lethality
// sets (at most 20) with their reference temperature, z value and D value,
// and, where the cook value is shown, the cook value's sets as a second
// block.
#pragma once

#include <memory>

class CDC;
class CFont;
class CGlobalOptions;
class CReportGrid;
class CUnitsFormatter;
class CVekfile;

struct SLethalityGridSource
{
    const CVekfile* run = nullptr;
    const CUnitsFormatter* units = nullptr;
    const CGlobalOptions* globalOptions = nullptr;
    CFont* text = nullptr;
    CFont* bold = nullptr;
    CFont* title = nullptr;
    // The F0 set the report prints (negative: none is marked): its row is
    // bold and its name says so.
    int usedSet = -1;
};

// At most this many F0 sets are listed.
inline constexpr int kMaxPrintedLethalitySets = 20;

// Null without a run, units, global options, the recipe's F0 parameters or
// a set in them.
std::unique_ptr<CReportGrid> BuildLethalityParametersGrid(CDC* dc, const SLethalityGridSource& source);
