// The results an SPC can follow. Each is named by a selection id, which is
// also the string id of its name and, through the name, the key prefix of
// its remembered limits; it stands for an analysis type and a result item.
#pragma once

#include <string>

class CTrendAnalysis;
class CUnitsFormatter;

struct SSpcSelection
{
    int id;
    const char* limitsPrefix;
    int analysisType;
    int resultItem;
    bool waveSolderRunsOnly;
};

// The catalogue entry of the id, none for an id outside it.
const SSpcSelection* FindSpcSelection(int selectionId);
// The analysis type in the low 16 bits (0 for an id outside the catalogue);
// the high 16 bits of the argument stay.
int GetSelectionAnalysisType(int selectionId);
// The result item of the selection (0 outside); with repeat, the time at
// level selections add 32 and the product value takes 1.
int GetSelectionResultItem(int selectionId, bool repeatLastValidTemperature);
bool IsWaveSolderRunSelection(int selectionId);
// The kind of value the selection gives, which sets the unit, decimals and
// range of its limits: 0 temperature, 1 temperature difference, 2 time,
// 3 rising and 4 falling slope, 5 line speed, 6 length, 7 and 8 plain
// numbers (up to 1e4 and 1e6), 9 F0 in minutes, 10 area under the curve,
// 11 a capability index (two decimals, negative too); an id not listed
// gives 0.
int GetSelectionValueKind(int selectionId);
// The unit text of a value kind in the user's units; empty for the plain
// numbers (kinds 7, 8 and 11).
std::string GetSelectionValueKindUnit(const CUnitsFormatter& units, int valueKind);
// The selection of the trend's current item: -1 without trend, item or
// analysis, 0 when no selection fits.
int GetTrendSelectionId(const CTrendAnalysis* trend);
// The analysis type of the current item; 99 without one.
int GetTrendAnalysisType(const CTrendAnalysis* trend);
