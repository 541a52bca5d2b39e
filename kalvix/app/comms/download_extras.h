#pragma once
// What a download copies into its run besides the readings: the records of
// the logger's calibration memory by logger type (oven pass/fail
// parameters, calibration certificates, the debug log), the event marks of
// a file-system logger's run as memos, and the logger's configuration
// table; and the measurement corrections made from the certificates.

#include "platform/afx/afxstring.h"

#include <memory>
#include <string>
#include <vector>

class CCalCertInfo;
class CCommsManager;
class CGlobalOptions;
class CMeasurementCorrection;
class CUnitsFormatter;
class CVekfile;

struct SDownloadExtrasRequest {
    int loggerType = 27;
    int position = 0;          // of the run in a multi-run download
    int loggerRun = 0;         // the logger's run number
    int runMapEntries = 0;
    int readExtras = 1;
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    int numberOfTIs = 0;
    // The logger routine of the document runs (no corrections then), and
    // the customisation shows the corrections feature.
    int loggerRoutineRunning = 0;
    int correctionsFeatureShown = 1;
    int celsius = 1;
    // Shows the times of the logger's event marks (none: elapsed seconds).
    CUnitsFormatter* formatter = nullptr;
};

// What could not be read: the download keeps the run and tells the user.
struct SDownloadExtrasResult {
    bool passFailMissing = false;
    bool certificatesMissing = false;
    bool debugLogMissing = false;
    int certificates = 0;
    bool correctionsApplied = false;
    bool AnyMissing() const { return passFailMissing || certificatesMissing || debugLogMissing; }
};

inline constexpr UINT kEventMarkString = 1976;

inline constexpr UINT kMissingRecordsString = 61750;
// The word before the last of the records named ("a, b and c").
inline constexpr UINT kMissingRecordsLastSeparatorString = 61754;
inline constexpr UINT kMissingPassFailString = 61751;
inline constexpr UINT kMissingCertificatesString = 61752;
inline constexpr UINT kMissingDebugLogString = 61753;

// The warning naming what could not be read; empty when all was read.
CString MissingExtrasWarning(const SDownloadExtrasResult& result);

// Reads the extra records of the type into the run (steps by type group);
// the certificates go into the run and, when the options ask for it,
// become its measurement correction.
SDownloadExtrasResult CopyLoggerExtras(CCommsManager* manager, CVekfile* run, const SDownloadExtrasRequest& request,
                                       const CGlobalOptions* options);

// The 244-byte configuration table into the run; run flag 4 when bit 0x1000
// of the word at byte 196 is clear. 1 when stored.
int StoreConfigTable(CCommsManager* manager, CVekfile* run, int loggerType);

// "/RunNN/EventMarks.txt" of the logger run as memos; the number of memos.
// Each memo names its mark's time of day from the run's start (with a
// formatter; its own display comes back as it was).
int ReadEventMarks(CCommsManager* manager, int loggerRun, CVekfile* run, CUnitsFormatter* formatter);
// The lines of an event-mark file: NUL as '?', a lone LF as a line end,
// every line before the last line end (empty ones too) and a last line that
// is not empty.
std::vector<std::string> EventMarkLines(const std::vector<unsigned char>& bytes);

// One correction from the certificates' corrections: certificate i's probes
// follow those of the certificates before it.
std::unique_ptr<CMeasurementCorrection> ChainLoggerCorrections(const std::vector<CMeasurementCorrection*>& corrections,
                                                               const std::vector<int>& probeCounts);
