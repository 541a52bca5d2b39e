#pragma once
// The table of reference temperatures and readings that the offset
// wizard's readings page and the measurement offsets dialog share: one row
// per set point, the reference in column 1 and one column per correction
// group from column 2, in the display unit; saving checks every reading
// against its reference.

#include <vector>

class CGXGrid;
class CMeasurementCorrection;
class CMeasurementCorrectionProbes;

struct SOffsetTableColumns
{
    // The correction group shown in column 2 + i, and its header number.
    std::vector<int> groups;
    std::vector<unsigned> numbers;
};

// Fills the table from the pattern group's set points (the rows) and each
// column's group (its first readings; empty where the group has fewer).
void FillOffsetReadingsTable(CGXGrid* table, const CMeasurementCorrection& correction,
                             const CMeasurementCorrectionProbes& pattern, const SOffsetTableColumns& columns,
                             int decimals);
// Appends a row of the default set point and readings.
void AddOffsetReadingsRow(CGXGrid* table, int decimals);
// Removes the current cell's row while more than one is left.
void DeleteOffsetReadingsRow(CGXGrid* table);
// Stores the table into the columns' groups of the correction, each with as
// many set points as the table has rows, sorted by reference. A reading far
// from its reference is questioned once per row; a cell without a number
// and two rows of one reference (in the pattern group) are refused. False
// when refused or not confirmed (the user has been told, the focus is on
// the table); the correction then stays as it was.
bool SaveOffsetReadingsTable(CGXGrid* table, CMeasurementCorrection& correction, const SOffsetTableColumns& columns,
                             int patternGroup);
// Temperatures in the options' display unit and back.
double ToDisplayTemperature(double celsius);
double FromDisplayTemperature(double shown);
