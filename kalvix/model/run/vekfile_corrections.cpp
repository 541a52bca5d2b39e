// The measurement corrections of a run: setting them with their audit
// entries, the correction summary kept with the run, the fixed audit entries
// of document commands, and applying the corrections to the edited copies of
// the probe data (the recorded values never change).
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/storage/path_functions.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Audit entry kinds of the corrections and of the document commands.
enum ECorrectionAuditKind {
    // The numbers go unchanged to the audit trail as entry kinds, so renumbering them would change
    // what the entries say. Probe corrections use 1 to 4, and logger corrections use 15 and 18 to
    // 22.
    kCalibrationSet = 1,
    kCalibrationReplaced = 2,
    kCalibrationRemoved = 3,
    kCalibrationFromCertificates = 4,
    kDateEvent = 7,
    kDocumentEvent = 8,
    kRealTimeAlarm = 12,
    kImported = 13,
    kReadingsEdited = 14,
    kLoggerSetWithoutFile = 15,
    kDocumentCommand = 16,
    kLoggerRemoved = 18,
    kLoggerSetFromFile = 19,
    kLoggerFromCertificates = 20,
    kLoggerReplacedFromFile = 21,
    kLoggerReplacedWithoutFile = 22,
};

std::vector<CAuditTrailExtra> TextExtra(const CString& text)
{
    // The factory returns a heap object; the unique_ptr frees it after the returned list has taken
    // its copy.
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(text));
    return {*extra};
}

// The file path, then "\r\n" and the text of each probe set.
CString PathAndEntries(const CMeasurementCorrection& correction)
{
    CString text = correction.GetFilePath();
    // A path "a.cal" with the set texts "A" and "B" gives three lines: a.cal, A and B. Without
    // sets only the path is returned.
    for (int i = 0; i < correction.GetCorrectionProbesCount(); ++i) {
        text += "\r\n";
        text += correction.GetCorrectionProbes(i)->m_strGroupText;
    }
    return text;
}

bool FromCertificates(const CMeasurementCorrection* correction)
{
    return correction && correction->m_nLoggerCorrection == 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Audit entries

int CVekfile::AddCorrectionAuditEntry(int kind, const std::vector<CAuditTrailExtra>* extras)
{
    if (!EnsureAuditTrail())
        return -1;
    // The user name and the current time are filled in here, so callers pass only the kind and its
    // extras.
    return m_pAuditTrail->AddEntry(kind, GetUserName(), COleDateTime::GetCurrentTime(), extras);
}

// Adds an event with no text, and passes neither user nor time, unlike AddCorrectionAuditEntry.
int CVekfile::AddCorrectionAuditEvent(int kind, const std::vector<CAuditTrailExtra>* extras)
{
    if (!EnsureAuditTrail())
        return -1;
    return m_pAuditTrail->AddEntry(kind, nullptr, extras);
}

void CVekfile::RecordImportEntry()
{
    AddCorrectionAuditEntry(kImported);
}

void CVekfile::RecordCommandEntry()
{
    AddCorrectionAuditEntry(kDocumentCommand);
}

void CVekfile::RecordReadingsEdit(const CString& what)
{
    // Without a description the entry is still written, just with no extra attached.
    if (what.IsEmpty()) {
        AddCorrectionAuditEntry(kReadingsEdited);
        return;
    }
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(what));
    const std::vector<CAuditTrailExtra> extras{*extra};
    AddCorrectionAuditEntry(kReadingsEdited, &extras);
}

void CVekfile::RecordRealTimeAlarm(const CAlarm* alarm)
{
    // Tested before anything else, so a missing alarm neither adds an entry nor creates a trail.
    if (!alarm)
        return;
    // The entry gets its own copy of the alarm, as the one passed in may later be deleted with the
    // run's alarm list.
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeAlarm(new CAlarm(*alarm)));
    const std::vector<CAuditTrailExtra> extras{*extra};
    AddCorrectionAuditEntry(kRealTimeAlarm, &extras);
}

void CVekfile::RecordDateEvent(const COleDateTime& time)
{
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeDateTime(CAuditTrailExtra::typeFirstDate, time));
    const std::vector<CAuditTrailExtra> extras{*extra};
    AddCorrectionAuditEvent(kDateEvent, &extras);
}

void CVekfile::RecordEvent8()
{
    AddCorrectionAuditEvent(kDocumentEvent);
}

// ---------------------------------------------------------------------------
// Setting the corrections

void CVekfile::SetMeasurementCorrection(CMeasurementCorrection* correction, bool makeCopies)
{
    // A reference to the member pointer, so that the delete below and TakeCorrection work on the
    // member itself.
    CMeasurementCorrection*& held = m_pProbeCalibrationOffsets;
    bool installed = false;
    // A first correction is recorded as set, null in place of one as removed, and one with
    // different contents as replaced. Passing the pointer already held records nothing and deletes
    // nothing.
    if (correction && !held) {
        const std::vector<CAuditTrailExtra> extras = TextExtra(correction->GetFilePath());
        AddCorrectionAuditEntry(kCalibrationSet, &extras);
        if (FromCertificates(correction))
            AddCorrectionAuditEvent(kCalibrationFromCertificates);
        installed = true;
    } else if (held && held != correction) {
        if (!correction) {
            AddCorrectionAuditEntry(kCalibrationRemoved);
        } else if (!held->IsEqual(*correction, true)) {
            const std::vector<CAuditTrailExtra> extras = TextExtra(correction->GetFilePath());
            AddCorrectionAuditEntry(kCalibrationReplaced, &extras);
            if (FromCertificates(correction))
                AddCorrectionAuditEvent(kCalibrationFromCertificates);
        }
        // The old object goes only after IsEqual has read it. It is deleted even when the contents
        // are equal, since the run takes over the new object in either case.
        delete held;
        installed = correction != nullptr;
    }
    // Edited copies are requested only when a new object has come in, not on removal or when the
    // same pointer is set again.
    TakeCorrection(held, correction, installed && makeCopies);
}

// Follows the same course as the probe calibration and likewise takes ownership, but the entries
// depend on whether the correction has a file path, and the text also lists its probe sets.
void CVekfile::SetLoggerMeasurementCorrection(CMeasurementCorrection* correction, bool makeCopies)
{
    CMeasurementCorrection*& held = m_pLoggerMeasurementOffsets;
    bool installed = false;
    if (correction && !held) {
        if (correction->GetFilePath().IsEmpty()) {
            AddCorrectionAuditEntry(kLoggerSetWithoutFile);
        } else {
            const std::vector<CAuditTrailExtra> extras = TextExtra(PathAndEntries(*correction));
            AddCorrectionAuditEntry(kLoggerSetFromFile, &extras);
        }
        if (FromCertificates(correction))
            AddCorrectionAuditEvent(kLoggerFromCertificates);
        installed = true;
    } else if (held && held != correction) {
        if (!correction) {
            AddCorrectionAuditEntry(kLoggerRemoved);
        } else {
            bool recorded = true;
            if (correction->GetFilePath().IsEmpty()) {
                // A replacement without a file path is recorded even if the contents are equal;
                // the comparison is made only for corrections that name a file.
                AddCorrectionAuditEvent(kLoggerReplacedWithoutFile);
            } else if (correction->GetCorrectionProbesCount() == 0 && held->IsEqual(*correction, true)) {
                // An equal correction with no probe sets leaves no trace: this also holds back the
                // certificate event below. The object itself is still exchanged.
                recorded = false;
            } else {
                const std::vector<CAuditTrailExtra> extras = TextExtra(PathAndEntries(*correction));
                AddCorrectionAuditEntry(kLoggerReplacedFromFile, &extras);
            }
            if (recorded && FromCertificates(correction))
                AddCorrectionAuditEvent(kLoggerFromCertificates);
        }
        delete held;
        installed = correction != nullptr;
    }
    TakeCorrection(held, correction, installed && makeCopies);
}

// The last step of both setters. The object that was held must already have been deleted, as its
// pointer is simply overwritten here.
void CVekfile::TakeCorrection(CMeasurementCorrection*& held, CMeasurementCorrection* correction, bool makeCopies)
{
    if (makeCopies)
        EnsureEditedCopies();
    held = correction;
    if (held) {
        // Entries for probes the run doesn't have are dropped: with 6 as the highest number, 7 and
        // up go. A run with no probe numbers yet keeps the whole correction.
        const int highest = GetLargestProbeNumber(false);
        if (highest > 0)
            held->RemoveProbesAbove(static_cast<unsigned>(highest));
    }
}

// Null clears the summary, while a correction without probe sets leaves the former one standing.
// Otherwise the first set supplies the date and text for the whole correction.
void CVekfile::SetCorrectionInfo(const CMeasurementCorrection* correction)
{
    if (!correction) {
        m_dtCorrection = COleDateTime();
        m_strCorrection.Empty();
        return;
    }
    const CMeasurementCorrectionProbes* first =
        correction->GetCorrectionProbesCount() > 0 ? correction->GetCorrectionProbes(0) : nullptr;
    if (!first)
        return;
    m_dtCorrection = first->m_expiryDate;
    SetCorrectionText(first->m_strGroupText);
}

void CVekfile::SetCorrectionText(const char* text)
{
    if (text)
        m_strCorrection = text;
}

bool CVekfile::HasCorrections() const
{
    return m_pProbeCalibrationOffsets || m_pLoggerMeasurementOffsets || m_bRoundValues;
}

// Only the flag changes here. The edited values follow when ApplyMeasurementCorrections runs next.
void CVekfile::SetRoundValues(int value, bool toMultiLoggerOverlays)
{
    m_bRoundValues = value;
    if (!toMultiLoggerOverlays)
        return;
    for (CVekfile* overlay : m_aOverlays)
        if (overlay && overlay->m_bMultiLogger)
            overlay->m_bRoundValues = value;
}

// ---------------------------------------------------------------------------
// Applying the corrections

namespace {

// Corrects the usable samples of the probe's edited copy; the offset
// corrections leave out all but temperature probes and the logger's own
// sensor. The corrected readings are rounded in the readings' own unit
// (degrees Celsius), whatever unit the user shows them in: every figure
// worked out from them (a survey's Ppk, its windows) is then the same in
// every unit.
void CorrectProbe(CProbeResult* probe, const CMeasurementCorrection& correction, bool lastStep)
{
    if (!probe || probe->GetMeasurementType() != 0 || probe->GetProbeType() == 7)
        return;
    // The copy is made only if there is none, so a second correction builds on the result of the
    // first instead of starting over.
    if (!probe->HasEditedMeasurements())
        probe->CreateEditedCopy();
    for (int r = 0; r < probe->GetRunCount(); ++r) {
        double* values = nullptr;
        CMilliseconds interval, start;
        const int length = probe->GetRun(r, values, interval, start);
        // The samples are changed in place through the pointer from GetRun, behind the probe's
        // back. That is why its cached figures are discarded after the loop.
        correction.CorrectValues(probe->GetProbeNumber(), values, length, lastStep, true);
    }
    probe->InvalidateCache();
}

}  // namespace

// The backup probes run parallel to the main list by index but may be fewer, hence the check. They
// get the same correction, so both sets stay comparable.
void CVekfile::ApplyCorrectionToProbes(const CMeasurementCorrection& correction, bool lastStep)
{
    for (std::size_t i = 0; i < m_aProbeResults.size(); ++i) {
        CorrectProbe(m_aProbeResults[i], correction, lastStep);
        if (i < m_aBackupProbeResults.size())
            CorrectProbe(m_aBackupProbeResults[i], correction, lastStep);
    }
}

void CVekfile::ApplyMeasurementCorrections(int unit)
{
    // Starting from the recorded values keeps repeated calls from adding the same offsets twice.
    DropEditedCopies();
    // Exactly the last active step is told that it is the last. With both corrections and rounding
    // on, both receive false and the rounding closes; with the probe calibration alone, it
    // receives true.
    if (m_pProbeCalibrationOffsets)
        ApplyCorrectionToProbes(*m_pProbeCalibrationOffsets, !m_bRoundValues && !m_pLoggerMeasurementOffsets);
    if (m_pLoggerMeasurementOffsets)
        ApplyCorrectionToProbes(*m_pLoggerMeasurementOffsets, !m_bRoundValues);
    if (!m_bRoundValues)
        return;
    for (std::size_t i = 0; i < m_aProbeResults.size(); ++i) {
        // Where there is no backup probe, null stands in and is skipped. Rounding asks only for
        // measurement type 0, so it also includes probes of type 7, which the corrections leave
        // out.
        for (CProbeResult* probe : {m_aProbeResults[i], i < m_aBackupProbeResults.size() ? m_aBackupProbeResults[i] : nullptr})
            if (probe && probe->GetMeasurementType() == 0)
                probe->RoundEditedValues(unit);
    }
}

// The logger correction and the rounding are left out, so the calibration is the last step and is
// passed true. A later ApplyMeasurementCorrections starts again from the recorded values.
void CVekfile::ApplyProbeCalibrationOnly()
{
    DropEditedCopies();
    if (m_pProbeCalibrationOffsets)
        ApplyCorrectionToProbes(*m_pProbeCalibrationOffsets, true);
}

// Applies the same steps in the same order to an array of the caller, in place. The kind of probe
// is not checked here, so the caller must pass only readings that are meant to be corrected.
void CVekfile::CorrectValues(int probeNumber, double* values, int count, int unit) const
{
    if (!values || count <= 0)
        return;
    if (m_pProbeCalibrationOffsets)
        m_pProbeCalibrationOffsets->CorrectValues(probeNumber, values, count,
                                                  !m_bRoundValues && !m_pLoggerMeasurementOffsets, true);
    if (m_pLoggerMeasurementOffsets)
        m_pLoggerMeasurementOffsets->CorrectValues(probeNumber, values, count, !m_bRoundValues, true);
    if (m_bRoundValues)
        RoundValues(unit, values, count, 1, 1, 0, 0);
}

// Joins the corrections of several loggers into one whose probe numbers run on from logger to
// logger. It takes over the objects in the list and leaves nulls there, so the caller must not
// delete them.
void CVekfile::CombineLoggerCorrections(std::vector<CMeasurementCorrection*>* corrections,
                                        const std::vector<int>* probeCounts, int unit)
{
    if (!corrections || !probeCounts)
        return;
    std::unique_ptr<CMeasurementCorrection> combined;
    unsigned offset = 0;
    for (std::size_t k = 0; k < corrections->size(); ++k) {
        const int count = k < probeCounts->size() ? (*probeCounts)[k] : 0;
        // With counts of 6 and 4, the first logger covers 1 to 6, and the second has offset 6 and
        // end 10, so its probe 1 becomes 7. A missing or negative count is taken as 0.
        const unsigned end = offset + static_cast<unsigned>(count > 0 ? count : 0);
        std::unique_ptr<CMeasurementCorrection> own((*corrections)[k]);
        (*corrections)[k] = nullptr;
        if (own) {
            // Sets are removed during the loop, so it runs from the end to keep the remaining
            // indexes valid.
            for (int s = own->GetCorrectionProbesCount(); s-- > 0;) {
                CMeasurementCorrectionProbes* set = own->GetCorrectionProbes(s);
                // The shift has to come before the trimming, because end is a number in the joined
                // order. Anything above it would run into the probes of the next logger.
                set->OffsetProbeNumbers(static_cast<int>(offset));
                set->RemoveProbesAbove(end);
                if (set->GetProbeCount() == 0)
                    own->RemoveCorrectionProbes(s);
            }
            if (!combined) {
                combined = std::make_unique<CMeasurementCorrection>(*own);
            } else {
                for (int s = 0; s < own->GetCorrectionProbesCount(); ++s)
                    combined->AddCorrectionProbes(own->GetCorrectionProbes(s));
            }
        }
        // The numbers move on even when a logger has no correction, so the following loggers still
        // match their probes.
        offset = end;
    }
    // The summary is taken first, while combined still holds the object; the next line gives it to
    // the run. If no logger had a correction, null clears the summary and removes the logger
    // correction.
    SetCorrectionInfo(combined.get());
    SetLoggerMeasurementCorrection(combined.release(), true);
    ApplyMeasurementCorrections(unit);
}

// ---------------------------------------------------------------------------
// Corrections from the logger's calibration certificates

const std::vector<CCalCertInfo*>* CVekfile::BuildCorrectionsFromCalCertInfo(
    const std::vector<CCalCertInfo*>* certificates, std::vector<CMeasurementCorrection*>& corrections)
{
    if (!certificates)
        return certificates;
    for (const CCalCertInfo* certificate : *certificates) {
        if (!certificate)
            continue;
        // The caller owns the corrections that are appended to its list. Each certificate present
        // gives one, even if none of its boards is usable.
        auto* correction = new CMeasurementCorrection;
        correction->m_nAttribute = 1;   // made from a calibration certificate
        char serial[32];
        // Padded with zeros to six digits, so 1234 becomes 001234.
        std::snprintf(serial, sizeof serial, "%06d", certificate->GetSerialNumber());
        char code[64];
        std::snprintf(code, sizeof code, "%s%04d", static_cast<const char*>(certificate->m_strReference),
                      static_cast<int>(certificate->m_nReferenceNumber));
        // The correction's text names the certificate; every set carries it.
        CString number;
        // Reference AB with number 57 gives (AB57) here and AB0057 in the code above. For number 0
        // the placeholder is replaced by nothing, and the trim removes a space left at the end.
        if (certificate->m_nReferenceNumber != 0) {
            char text[64];
            std::snprintf(text, sizeof text, "(%s%d)", static_cast<const char*>(certificate->m_strReference),
                          static_cast<int>(certificate->m_nReferenceNumber));
            number = text;
        }
        CString title(LoadStringText(34129).c_str());
        title.Replace("%1", number);
        title.Trim();
        unsigned probe = 0;   // probes numbered on across the boards
        for (const CCalibrationRunBoardSettings& board : certificate->m_boards) {
            // A board without set points or probes is skipped and uses up no probe numbers.
            if (board.GetSetPointCount() < 1 || board.m_nProbeCount < 1)
                continue;
            CMeasurementCorrectionProbes set;
            for (int k = 0; k < board.GetSetPointCount(); ++k) {
                const double temperature = board.GetSetPoint(k);
                // All three values start at the same temperature, so a new set point stands for no
                // offset.
                set.AddSetPoint(CMeasurementCorrectionSetPoint(temperature, temperature, temperature));
            }
            set.m_strLoggerName = serial;
            set.m_strLoggerText = code;
            set.m_strComment = title;
            // COleDateTime takes a number as days since 30 December 1899, with the time of day as
            // the fraction.
            set.m_secondDate = COleDateTime(static_cast<double>(certificate->m_fDate));
            CString letter = GetThermocoupleTypeLetter(board.m_nProbeType);
            // Type K is used when the board's probe type has no letter.
            set.m_strProbeType = letter.IsEmpty() ? CString("K") : letter;
            for (int channel = 0; channel < board.m_nProbeCount; ++channel) {
                // One set object serves all channels of a board, so the previous probe is removed
                // first and every set added covers a single probe. This relies on
                // AddCorrectionProbes copying the set.
                set.RemoveAllProbes();
                // The counter starts at 0 and indexes the results, while probe numbers start at 1.
                // It runs on across boards: after a board of 4, the next begins with probe 5.
                set.AddProbe(probe + 1);
                // The channel's offset at each set point: the reading lies
                // that far below the reference.
                if (probe < certificate->m_results.size()) {
                    const CCalCertRunResults& offsets = certificate->m_results[probe];
                    for (int k = 0; k < set.GetSetPointCount() && k < offsets.GetReadingCount(); ++k) {
                        CMeasurementCorrectionSetPoint* point = set.GetSetPoint(k);
                        // A set point of 100 with an offset of 0.4 gives a reading of 99.6, which
                        // the correction then brings back up to 100.
                        point->m_dFirstReading = point->m_dReference - offsets.GetReading(k);
                        point->m_dSecondReading = point->m_dFirstReading;
                    }
                }
                // The coefficients depend on the readings just entered, so they are worked out
                // after them and before the set is added to the correction.
                set.CalculateCoefficients();
                correction->AddCorrectionProbes(&set);
                ++probe;
            }
        }
        corrections.push_back(correction);
    }
    return certificates;
}
