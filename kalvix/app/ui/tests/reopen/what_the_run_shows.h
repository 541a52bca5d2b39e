// What the user sees of the current run, taken as named values: every result
// grid's cells with the alarms, the graph's extents, the zones' set
// temperatures, the printed report's text and the CSV export of the results.
// Two takes of one run, before and after it was saved and opened again,
// compare value by value.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CKalvixDoc;
class CMainFrame;

namespace reopen_rule {

// One named value a line.
using Shown = std::vector<std::pair<std::string, std::string>>;

// The first difference of two takes: its name and both values ("" when the
// takes agree); values whose names start with `leaveOut` are not compared.
std::string FirstDifference(Shown before, Shown after, const std::string& leaveOut = {});

// Back when the document has calculated the results (a minute at most).
void WaitForResults(CKalvixDoc* doc);

// File > Print to PDF into the folder under the name: the report's text as
// pdftotext reads it.
std::string PrintedText(const std::string& folder, const std::string& name);

// Results > Export, every results set of the run as CSV into the folder
// under the name: the file's text.
std::string CsvExport(const std::string& folder, const std::string& name);

// What the user sees of the current run now; the report and the export are
// written into the folder under the name.
Shown TakeWhatTheRunShows(CMainFrame* frame, CKalvixDoc* doc, const std::string& folder, const std::string& name);

} // namespace reopen_rule
