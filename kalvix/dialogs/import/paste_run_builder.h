#pragma once
// A run built from a pasted table, and the merge of its probes into another
// run: the parts of the clipboard import that need no window.

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <functional>
#include <vector>

class CImportClipBoardMeasurements;
class CProduct;
class CVekfile;

// What the import's pages collected.
struct SPasteImport
{
    CMilliseconds interval;        // sample interval
    COleDateTime start;            // start date and time of the pasted data
    bool startEntered = false;     // the user typed a start
    bool fahrenheit = false;       // the pasted values are in °F
    std::vector<CString> probeNames;   // label of column i (missing: none)
    bool fromProgramTable = false;     // pasted as the program's own table (readings in °C)
};

// A new run holding one probe per column (numbers 1..columns, temperature,
// variant 1, labelled with the names) and one sample per table position,
// converted to °C; null when the table is empty. The caller owns the run.
// forMerge marks the probes as merged ones (CProbeResult::IsMerged).
CVekfile* BuildRunFromPaste(const CImportClipBoardMeasurements& table, const SPasteImport& import,
                            bool forMerge = false);

// Marks a run built from the clipboard as a new imported run: source kind 2,
// audit entry 13, and the name of an unsaved run (string 149).
void MarkAsImportedRun(CVekfile& run);

// The time shift of the new probes against the target: true when both starts
// are known, fall on one day and the runs overlap (within half a second); the
// difference of the starts in whole seconds, rounded to the nearest multiple
// of the sample interval.
bool FindMergeTimeOffset(CVekfile* target, CVekfile* newRun, const SPasteImport& import, CMilliseconds& offset);

// Audit entry 25 (one probe, its number) or 26 (several, first and last).
void AddMergeAuditEntry(CVekfile& run, int firstProbe, int lastProbe);

// What a merge did.
struct SPasteMergeResult
{
    CVekfile* mergeRun = nullptr;  // the run that received the probes
    int firstProbe = 0;
    int lastProbe = 0;
    int probeCount = 0;
    bool aligned = false;
    CMilliseconds offset;          // alignment offset of the new probes
    double position = 0.0;         // that offset along the conveyor, mm
};

// Loads the measurement correction file and gives it to the run, its
// corrections applied again (celsius: the user's unit is Celsius); false,
// the run as it was, when the file does not load as a correction.
bool ApplyCorrectionFile(CVekfile& run, const CString& path, bool celsius);

// Copies the probes of newRun behind the last probe of the target (the last
// run of a multi-logger set), aligned in time when FindMergeTimeOffset says
// so, records the audit entry and, when aligned, switches the target's
// overlays to aligned probes. newRun is left to the caller.
SPasteMergeResult MergePastedProbes(CVekfile& target, CVekfile& newRun, const SPasteImport& import);

// After a merge the target's product places the new probes: its probe map
// follows the run (syncMap, the document's rules) and takes the probes'
// names; when the probes were aligned in time the product aligns its
// probes too and the merged ones stand at the merge's position along the
// conveyor, the map shifted to start at 0.
void PlaceMergedProbes(CVekfile& target, const SPasteMergeResult& merge,
                       const std::function<void(CProduct*, CVekfile*)>& syncMap);
