// The words of a pass/fail grade (0 failed, 1 warning, 2 passed), shown
// beside the lamps and marks that stand for it, so that the verdict reads
// without colour and without knowing the symbols.
#pragma once

#include <string>

// "Passed", "Warning" or "Failed" in the language pack's words; any other
// grade reads as passed, as the lamps show it.
std::string PassFailVerdictText(int grade);

class CVekfile;

// A run's verdict in words (`CVekfile::GetRunVerdict`): the whole run's,
// and, when its results are worked out over a zoom, saying so beside it
// ("Failed (the whole run; results over the zoom)").
std::string RunVerdictText(const CVekfile& run);
