// A time length written for reading in a sentence or a value cell, as the
// user's time format says: a number with its short unit ("2100.00 s",
// "35.00 min") or a clock form with its picture ("35:00.00 (mm:ss.ss)"),
// never a number beside a bare picture ("2100.00 ss.ss").
#pragma once

#include <cstdint>
#include <string>

class CUnitsFormatter;

std::string FormatTimeWithUnit(const CUnitsFormatter& units, std::int64_t milliseconds);
// The unit of a time in the user's time format, for a heading or the label
// beside an edit: the short unit of a count ("s", "min"), the picture of a
// clock form ("mm:ss.ss"), never the picture of a count ("ss.ss").
std::string TimeUnitLabel(const CUnitsFormatter& units);
// The unit a time axis is titled by: with clockTimes, while the user shows
// times of day, the words for them; else TimeUnitLabel.
std::string TimeAxisUnitLabel(const CUnitsFormatter& units, bool clockTimes);
