#pragma once
// The rows of a run's audit trail as its dialog lists them: the entries of
// the run and, for a file of several loggers, of every logger's run in turn,
// numbered on across the loggers.

#include "platform/afx/afxstring.h"

#include <vector>

class CAuditTrailEntry;
class CUnitsFormatter;
class CVekfile;

struct SAuditTrailRow
{
    int number = 0;     // from 1, over all listed entries
    int logger = 0;     // the logger's index in the file (0 for a single run)
    CString when;       // date and time; empty for an entry stamped 0
    CString user;
    CString what;
};

// The runs whose entries are listed: the run, and the other loggers' runs
// of a file of several loggers.
std::vector<const CVekfile*> AuditTrailRuns(const CVekfile& run);
std::vector<SAuditTrailRow> BuildAuditTrailRows(const CVekfile& run, const CUnitsFormatter& units);
// What an entry of the run records: its event's text with its values in
// their places, each as the units formatter shows it (an alarm by its
// description on the run or overlay it was raised on).
CString DescribeAuditTrailEntry(const CVekfile* run, const CAuditTrailEntry& entry, const CUnitsFormatter* units);
