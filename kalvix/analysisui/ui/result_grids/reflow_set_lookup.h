// What the grids of a reflow results set share, on screen and on paper: the
// twelve whole-profile items with their display switches and headings, the
// three values of a profile zone, the analyses of the set by type and zone,
// and the alarm rules that mark a peak or a time.
#pragma once

#include "platform/afx/afxstring.h"

class CAnalysis;
class CAnalysisParameters;
class CProfileZone;
class CReflowRecipe;
class CResult;
class CResultsSet;
class CUnitsFormatter;

inline constexpr int kReflowSetItems = 12;
inline constexpr int kReflowZoneValues = 3;

// Item k of the profile section: the display switch that shows it, its
// headings (probes in rows, in columns) and its width sample.
struct SReflowItem
{
    int displaySwitch;
    unsigned rowsHeading;
    unsigned columnsHeading;
    const char* sample;
};
const SReflowItem& ReflowItem(int item);
unsigned ReflowZoneHeadingId(int value, bool probesInRows);
const char* ReflowZoneSample(int value);

// The heading text textId of item k with its arguments: units and the
// recipe's levels.
CString FormatReflowItemHeading(int item, unsigned textId, const CUnitsFormatter& units, const CReflowRecipe& recipe);
CString FormatReflowZoneHeading(int value, unsigned textId, const CUnitsFormatter& units);
// The zone's name, or "Zone n" when it has none.
CString ReflowProfileZoneTitle(const CProfileZone* zone, int zoneNumber);

// The set's analysis of the type: for zone -1 the whole profile's (the
// named reflow slope analysis for type 5), else that profile zone's.
CAnalysis* FindReflowSetAnalysis(const CResultsSet* set, int type, int zoneIndex);

// Whether a result breaks the maximum alarms (1 above, 256 below) or the
// time alarms (1, 2) that its parameters hold enabled.
bool IsMaximumResultInAlarm(const CResult* result, const CAnalysisParameters* parameters, unsigned analysisFlags);
bool IsTimeResultInAlarm(const CResult* result, const CAnalysisParameters* parameters);
