// The names of run files that are written without asking the user: a name
// stamped with the moment of writing, the next free name of a live run's
// archive, and when the archive of live runs is due. The version a save
// stamps into a run comes from the program's version text.
#pragma once

#include "platform/afx/afxstring.h"

#include <ctime>
#include <functional>

// The path with the local time inserted before its extension: "Oven A.vk"
// at 2024-05-01 14:30 gives "Oven A 2024-05-01 14-30.vk" (no second blank
// after a name ending in one). The folder stays; the extension is cut at
// its first occurrence in the file name.
CString BuildTimestampedFileName(const char* path, const std::tm& when);
CString BuildTimestampedFileName(const char* path);

// The extension of a run file by its run type (a text id): baseline-survey
// runs (4, 6) and runs measured against a baseline (5, 7) have their own.
unsigned GetRunFileExtensionStringId(int runType);
// The folder of folderPath, the run file's name without folder and
// extension, and the extension of its run type (not appended again when the
// name holds it already).
CString BuildVekfileFileName(const char* runFileName, int runType, const char* folderPath);

// The program's version as a number from its version text: the first three
// comma- or point-separated numbers a, b, c give a + b/100 (+ c/1000 when c
// is not 0): "8.12" is 8.12, "8,1,2,0" 8.012; 0 for a text that cannot be
// read.
double ProgramVersionNumber(const char* versionText);

// The file a live run is archived to: in the folder of its file name (the
// run-file folder when it has none), its name without extension, " [n]" for
// logger n of a multiple-logger recording (n above 0), and the run-file
// extension; "(1)", "(2)", ... go before the extension until no file of the
// name exists.
CString BuildArchiveFileName(const char* runFileName, const char* runFileFolder, int loggerNumber,
                             const char* extension, const std::function<bool(const CString&)>& exists);

// The name a recovered ".bad" run file takes in its own folder (before the
// folder makes it unique): a temporary file ("~" in its name) is named
// after the run it holds, by the last component of the run's stored file
// name only; any other file, or a stored name that is no valid file title,
// keeps its own name without ".bad". The run-file extension follows.
CString BuildRecoveredRunFileName(const char* badFileName, const char* storedRunFileName, const char* extension);

// When the live runs are archived: the timer ticks every minute for a
// period of a minute or more (whole minutes), else every ten seconds (whole
// tens of seconds, at least one).
struct SArchiveSchedule
{
    int ticksPerArchive = 1;
    int intervalMs = 10000;
};
SArchiveSchedule GetArchiveSchedule(long long periodMs);

// Counts the timer's ticks to the next archive. A due archive that cannot
// be made (the program is busy, a dialog is in front) waits for the next
// tick with the count kept.
class CArchiveCountdown
{
public:
    explicit CArchiveCountdown(const SArchiveSchedule& schedule) : m_ticksPerArchive(schedule.ticksPerArchive) {}
    // One tick: true when the archive is due and may be made now (the count
    // starts again); false when it is not due or must wait.
    bool Tick(bool canArchive);
    int GetTickCount() const { return m_ticks; }

private:
    int m_ticksPerArchive;
    int m_ticks = 0;
};
