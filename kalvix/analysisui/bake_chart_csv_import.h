// A cure window read from a '#'-header text or CSV file: one line per
// vertex (time in the file's time format, temperature in its unit); a line
// "#window" ends the first window of a file that holds several.
#pragma once

#include "kalvix/reports/import/csv_import.h"

class CCureWindow;

class CBakeChartCSVImport : public CCSVImport
{
public:
    explicit CBakeChartCSVImport(const CString& path) : CCSVImport(path) {}

    // A new cure window (owned by the caller) with at least three vertices,
    // or none with the reason in the error text: the file cannot be opened
    // (2547), a bad time (2560), a missing temperature (2709), a value
    // outside the limits (2708), fewer than three vertices (2710).
    CCureWindow* ReadCureWindow();
};
