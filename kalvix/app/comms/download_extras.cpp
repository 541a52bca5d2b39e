/*
 * Fetches what a logger holds beside the readings of a run (pass/fail parameters, calibration
 * certificates, debug log, event marks, configuration table) and puts it into the CVekfile.
 * CopyLoggerExtras is the main path: it picks the reads by logger type, hands the certificates to
 * the run and, when the options and the request allow, chains their corrections and applies them.
 * A failed read does not stop the others; it sets a flag in SDownloadExtrasResult, which
 * MissingExtrasWarning turns into one sentence for the user. StoreConfigTable works apart from
 * that path and reports only through its return value.
 */
#include "kalvix/app/comms/download_extras.h"

#include "kalvix/app/comms/logger_calibration_records.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kConfigTableSize = 244;
constexpr int kConfigWordAt = 196;
constexpr unsigned kConfigTriggerBit = 0x1000;
constexpr int kRunFlagConfig = 4;
// Debug log records of single runs count down from here: position 0 reads record 990, position 3
// record 987.
constexpr int kDebugLogRunBase = 990;

// Returns false with the run untouched when the read fails, which the caller turns into
// passFailMissing. The three tests are cleared only when both conditions hold: position 2 with
// m_bFourthSwitch set loses them, while position 0, or a clear switch, keeps what the logger gave.
bool ReadPassFail(CCommsManager* manager, CVekfile* run, int position, const CGlobalOptions* options)
{
    COvenPassFailParameters parameters;
    if (!ReadLoggerPassFailParameters(manager, &parameters, options))
        return false;
    // A later run of the logger is not graded by the first three checks.
    if (position > 0 && parameters.m_bFourthSwitch) {
        parameters.m_bValueTest = 0;
        parameters.m_bLevelTest = 0;
        parameters.m_bPeakTest = 0;
    }
    run->SetLoggerPassFailParameters(&parameters);
    return true;
}

// The fallback covers both a string that is not in the resources and one that is there but empty,
// so a warning never has a blank in place of a name.
CString ExtrasText(UINT id, const char* fallback)
{
    CString text;
    if (!text.LoadString(id) || text.IsEmpty())
        text = fallback;
    return text;
}

} // namespace

// Empty when nothing is missing, so a caller can test the text itself.
CString MissingExtrasWarning(const SDownloadExtrasResult& result)
{
    if (!result.AnyMissing())
        return CString();
    std::vector<CString> missing;
    if (result.passFailMissing)
        missing.push_back(ExtrasText(kMissingPassFailString, "the pass/fail parameters"));
    if (result.certificatesMissing)
        missing.push_back(ExtrasText(kMissingCertificatesString, "the calibration certificates"));
    if (result.debugLogMissing)
        missing.push_back(ExtrasText(kMissingDebugLogString, "the debug log"));
    // "a", "a and b", "a, b and c".
    CString parts;
    // The separator goes in front of each part but the first, and the last part takes the word
    // instead of the comma. With three parts, i = 1 adds ", " and i = 2 adds " and "; with two
    // parts, i = 1 is already the last.
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i > 0)
            parts += i + 1 == missing.size() ? " " + ExtrasText(kMissingRecordsLastSeparatorString, "and") + " " : ", ";
        parts += missing[i];
    }
    CString text = ExtrasText(kMissingRecordsString,
                              "The run was downloaded without %1, which could not be read from the logger.");
    text.Replace("%1", parts);
    return text;
}

// Merges the corrections of several loggers into one with continuous probe numbers. corrections[i]
// and probeCounts[i] must belong to the same logger. With probe counts 6 and 8 the first
// correction is offset with 1 and the second with 7.
std::unique_ptr<CMeasurementCorrection> ChainLoggerCorrections(const std::vector<CMeasurementCorrection*>& corrections,
                                                               const std::vector<int>& probeCounts)
{
    auto combined = std::make_unique<CMeasurementCorrection>();
    unsigned first = 1;
    for (size_t i = 0; i < corrections.size(); ++i) {
        if (corrections[i] == nullptr)
            continue;
        // Renumbering works on a copy, so the caller's corrections stay as they were and remain
        // the caller's to delete.
        CMeasurementCorrection renumbered(*corrections[i]);
        renumbered.OffsetProbeNumbers(first);
        for (int g = 0; g < renumbered.GetCorrectionProbesCount(); ++g)
            combined->AddCorrectionProbes(renumbered.GetCorrectionProbes(g));
        if (i < probeCounts.size() && probeCounts[i] > 0)
            first += static_cast<unsigned>(probeCounts[i]);
    }
    // The attribute comes from the first logger alone; when that one has no correction, the
    // combined object keeps its default.
    if (!corrections.empty() && corrections.front() != nullptr)
        combined->m_nAttribute = corrections.front()->m_nAttribute;
    return combined;
}

// Type 19 and the types with a run directory are read only when readExtras is set. Without it no
// branch runs, and the result reports nothing missing because nothing was asked for. The remaining
// types are read whatever readExtras says.
SDownloadExtrasResult CopyLoggerExtras(CCommsManager* manager, CVekfile* run, const SDownloadExtrasRequest& request,
                                       const CGlobalOptions* options)
{
    SDownloadExtrasResult result;
    if (manager == nullptr || run == nullptr || manager->GetLogger() == nullptr)
        return result;
    CLogger* logger = manager->GetLogger();
    const int type = request.loggerType;
    const bool debugLog = options != nullptr && options->GetDownloadDebugLogWithRun();
    std::vector<CCalCertInfo*> certificates;
    bool correctionsAllowed = false;
    // Each branch pairs RaiseBaudRate with RestoreBaudRate around its reads. A return placed
    // between the two would skip the restore, which is why failures are only noted in the result.
    if (type == 19 && request.readExtras) {
        logger->RaiseBaudRate();
        result.passFailMissing = !ReadPassFail(manager, run, request.position, options);
        ReadRunCalibrations(manager, request.position, certificates, request.firmwareMajor, request.firmwareMinor);
        // Here the empty list is the sign of failure, as the return value of ReadRunCalibrations
        // is not used.
        result.certificatesMissing = certificates.empty();
        if (debugLog)
            result.debugLogMissing = !ReadLoggerDebugLog(manager, run, kDebugLogRecord);
        logger->RestoreBaudRate();
        correctionsAllowed = true;
    } else if (HasRunDirectory(type) && request.readExtras) {
        logger->RaiseBaudRate();
        if (type == 24)
            result.passFailMissing = !ReadPassFail(manager, run, request.position, options);
        // With numberOfTIs at 0 no certificates are requested, so none count as missing.
        if (request.numberOfTIs > 0)
            result.certificatesMissing = !ReadLoggerCalibrations(manager, request.numberOfTIs, certificates, type,
                                                                 request.firmwareMajor, request.firmwareMinor);
        if (IsTVLoggerType(type))
            ReadEventMarks(manager, request.loggerRun, run, request.formatter);
        if (debugLog)
            result.debugLogMissing = !ReadLoggerDebugLog(manager, run, kDebugLogRecord);
        logger->RestoreBaudRate();
        correctionsAllowed = true;
    } else if (!HasRunDirectory(type) && type != 19) {
        logger->RaiseBaudRate();
        if (IsVek21NewSeriesType(type))
            result.certificatesMissing = !ReadLoggerCalibrations(manager, 0, certificates, type, request.firmwareMajor,
                                                                 request.firmwareMinor);
        if (debugLog && IsVek21NewSeriesType(type)) {
            const int record = type == 25 && request.runMapEntries > 0 ? kDebugLogRunBase - request.position
                                                                        : kDebugLogRecord;
            result.debugLogMissing = !ReadLoggerDebugLog(manager, run, record);
        }
        logger->RestoreBaudRate();
        // Of the types in this branch only 25 may have its corrections applied; the others still
        // get their certificates stored.
        correctionsAllowed = type == 25;
    }
    std::vector<int> probeCounts;
    // The probe counts are gathered in certificate order, since ChainLoggerCorrections matches
    // them to the corrections by index.
    for (CCalCertInfo* certificate : certificates) {
        probeCounts.push_back(certificate->GetNumberOfProbes());
        run->AddCalCertInfo(certificate);
    }
    result.certificates = static_cast<int>(certificates.size());
    const bool autoApply = options != nullptr && options->GetAutoApplyLoggerCorrectionWhenDownloading();
    if (!certificates.empty() && correctionsAllowed && autoApply && !request.loggerRoutineRunning &&
        request.correctionsFeatureShown) {
        std::vector<CMeasurementCorrection*> corrections;
        CVekfile::BuildCorrectionsFromCalCertInfo(&certificates, corrections);
        std::unique_ptr<CMeasurementCorrection> combined = ChainLoggerCorrections(corrections, probeCounts);
        for (CMeasurementCorrection* correction : corrections)
            delete correction;
        // release() passes ownership to the run. The separate corrections can be deleted before
        // this because the combined one was built from copies.
        run->SetMeasurementCorrection(combined.release(), true);
        // The run's readings are corrected, not only told of the correction.
        run->ApplyMeasurementCorrections(request.celsius);
        result.correctionsApplied = true;
    }
    return result;
}

// Returns 1 when the table was stored, and 0 with the run unchanged for a null argument, another
// logger type or a failed read.
int StoreConfigTable(CCommsManager* manager, CVekfile* run, int loggerType)
{
    if (manager == nullptr || run == nullptr || !IsVek21NewSeriesType(loggerType))
        return 0;
    unsigned char table[kConfigTableSize] = {};
    if (!manager->GetVek21ConfigTable(table))
        return 0;
    // Four bytes from 196 on, lowest first. The tested bit 0x1000 is therefore bit 0x10 of byte
    // 197, and the run flag is set when that bit is clear.
    const unsigned word = static_cast<unsigned>(table[kConfigWordAt]) | static_cast<unsigned>(table[kConfigWordAt + 1]) << 8 |
                          static_cast<unsigned>(table[kConfigWordAt + 2]) << 16 |
                          static_cast<unsigned>(table[kConfigWordAt + 3]) << 24;
    if (!(word & kConfigTriggerBit))
        run->SetRunFlag(kRunFlagConfig, true);
    run->AddConfigBytes(table, kConfigTableSize);
    return 1;
}

// Splits the file at line breaks, taking a lone "\n" like "\r\n": "12\n40\r\n" gives "12" and
// "40". A zero byte becomes '?', which keeps it from ending the C string parsed later. Empty lines
// between others are kept and count in the numbering; a break at the end adds no line.
std::vector<std::string> EventMarkLines(const std::vector<unsigned char>& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\0')
            text += '?';
        else if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            text += "\r\n";
        else
            text += c;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

namespace {

// Where the logger's first run holds only readings logged before its
// trigger, the marks count from the end of them: that run's pre-trigger
// time (its readings per channel times its interval), else 0.
long long EventMarkOffsetMs(CCommsManager* manager)
{
    CLogger* logger = manager->GetLogger();
    CProtocol* raw = logger != nullptr ? logger->GetProtocol() : nullptr;
    if (raw == nullptr || raw->GetProtocolType() != kProtocolVek21)
        return 0;
    // The protocol type check above is what makes this static_cast valid.
    auto* protocol = static_cast<CVek21Protocol*>(raw);
    protocol->ReadEventHeaders();
    const int channels = protocol->CountActiveChannels(0);
    if (!protocol->IsPreTriggerOnlyRun(0) || channels <= 0)
        return 0;
    // Whole readings per channel, then the interval: 1200 readings on 6 channels at 500 ms give
    // 200 * 500 = 100000 ms.
    return static_cast<long long>(protocol->GetPreTriggerReadings(0) / channels) * protocol->GetFirstChannelPeriod(0);
}

} // namespace

// Returns the number of memos added, 0 when the file cannot be read.
int ReadEventMarks(CCommsManager* manager, int loggerRun, CVekfile* run, CUnitsFormatter* formatter)
{
    if (manager == nullptr || run == nullptr)
        return 0;
    const long long offset = EventMarkOffsetMs(manager);
    char path[32];
    std::snprintf(path, sizeof path, "/Run%02d/EventMarks.txt", loggerRun);
    std::vector<unsigned char> data;
    if (!manager->ReadLoggerFile(path, &data))
        return 0;
    // The read ends the file with a zero byte of its own.
    if (!data.empty() && data.back() == 0)
        data.pop_back();
    const CZoom& zoom = run->GetFullZoom();
    const double middle = (zoom.GetHighValue() + zoom.GetLowValue()) / 2;
    // A tenth of the range below its high end: for a zoom from 50 to 250, top is 230 and middle
    // 150.
    const double top = zoom.GetHighValue() - 0.1 * (zoom.GetHighValue() - zoom.GetLowValue());
    CString format;
    if (!format.LoadString(kEventMarkString) || format.IsEmpty())
        format = "Event mark %d";
    // The marks name their time of day; the formatter shows what it showed
    // before once they are made.
    const bool timeOfDay = formatter != nullptr && formatter->IsTimeOfDayFormat();
    // Changed on the caller's formatter, so no path may leave the function before it is put back
    // below.
    if (formatter != nullptr)
        formatter->SetTimeOfDayFormat(true);
    int added = 0;
    const std::vector<std::string> lines = EventMarkLines(data);
    for (size_t i = 0; i < lines.size(); ++i) {
        const long long seconds = std::strtoll(lines[i].c_str(), nullptr, 10);
        // Multiplied in 64 bits, then cut to 32: 90 gives 90000, and values up to 2147483 seconds
        // pass unchanged.
        const auto markMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds * 1000));
        char number[160];
        // The resource text is used as the format and must take exactly one int. Numbering starts
        // at 1, and a text over 159 characters is cut.
        std::snprintf(number, sizeof number, static_cast<const char*>(format), static_cast<int>(i + 1));
        const std::string when = formatter != nullptr
                                     ? formatter->FormatRunTime(run->GetStartDateTime(),
                                                                run->GetFirstStartTime().GetMilliseconds(),
                                                                run->GetRunDuration().GetMilliseconds(), markMs, false, 0)
                                     : std::to_string(seconds) + " s";
        // Both points of the memo share this time and differ only in height.
        const CMilliseconds at(markMs + offset);
        CMemo memo(CString(number) + "\r\n" + CString(when.c_str()), at, top, at, middle, 1);
        memo.SetPointerStyle(1);
        memo.SetColour(0);
        run->AddMemo(memo);
        ++added;
    }
    if (formatter != nullptr)
        formatter->SetTimeOfDayFormat(timeOfDay);
    return added;
}
