// How long a logger's thermocouples have been in use, kept in their
// measurement-correction file: every run recorded with the file adds its
// duration (a run counted again within a few minutes of the last one
// replaces its earlier share), and taking the file off a run takes it away.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <vector>

class CCalCertInfo;
class CMeasurementCorrection;
class CVekfile;

// What the program's settings say about usage totals.
struct SThermocoupleUsageSettings {
    // The product family keeps totals and the option to store them is on.
    bool keepTotals = true;
    // The reflow family: only runs of type 6 and 7 count, and a file of
    // mode 1 keeps its usage per correction set.
    bool reflowFamily = false;
    // Minutes within which a run counts as the one counted last.
    int sameUseMinutes = 10;
    // Whether a missing file is reported; the report returns true when the
    // user asked not to see it again (the setting is then cleared).
    bool showFileNotFound = true;
    std::function<bool(const CString& path)> reportFileNotFound;
};

// A correction just loaded for the run (before the run takes it) counts the
// run; none takes the run off the file of the run's present correction.
void ChangeRunThermocoupleUsage(CVekfile* run, CMeasurementCorrection* correction,
                                SThermocoupleUsageSettings& settings);
// A new run (and the members of its multi-logger set) counted into the
// correction files they name; the runs' own corrections show the same totals.
int AddRunToThermocoupleUsage(CVekfile* run, SThermocoupleUsageSettings& settings);
// Per logger the file before and after a change: the run is counted into the
// files added and taken off the files removed; corrections held in memory
// with the same paths follow. baseTotal and baseCount, when given, replace
// the file's total and count before the run is added.
void ReassignThermocoupleUsage(CVekfile* run, const std::vector<CString>& oldPaths,
                               const std::vector<CString>& newPaths, std::vector<CMeasurementCorrection*>* corrections,
                               const CMilliseconds* baseTotal, const int* baseCount,
                               SThermocoupleUsageSettings& settings);
// The run's correction, then each multi-logger member's (none kept as none).
void CollectRunMeasurementCorrections(const CVekfile* run, std::vector<CMeasurementCorrection*>& corrections);
void DeleteCalCertInfos(std::vector<CCalCertInfo*>& certificates);
// The first letters of the sets' second texts, joined by ", ", a letter
// equal to the one before it left out.
CString GetCorrectionSetInitials(const CMeasurementCorrection* correction);
