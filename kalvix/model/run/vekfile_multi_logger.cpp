// Multi-logger runs: the loggers' probes numbered one logger after the
// other, and the logger texts compared without leading zeros or the word
// the program puts before a logger's number.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include <string>

namespace {

// The word before a logger's number in its text.
constexpr unsigned kLoggerNumberWord = 33065;

// Moves every probe number (and that of the probe copies an overlay keeps)
// by the shift.
void ShiftProbeNumbers(CVekfile& run, int shift)
{
    if (shift == 0)
        return;
    for (CProbeResult* probe : run.m_aProbeResults)
        if (probe)
            probe->SetProbeNumber(probe->GetProbeNumber() + shift);
    if (CVekfileOverlayParameters* parameters = run.m_pOverlayParameters)
        for (int i = 0; i < parameters->GetProbeResultCount(); ++i)
            if (CProbeResult* copy = parameters->GetProbeResult(i))
                copy->SetProbeNumber(copy->GetProbeNumber() + shift);
}

}  // namespace

void RemoveLoggerNameWord(std::string& text)
{
    const std::string word = LoadStringText(kLoggerNumberWord);
    if (word.empty())
        return;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
        text.erase(at, word.size());
}

std::string NormaliseLoggerText(const CString& text)
{
    std::string normalised(static_cast<const char*>(text));
    StripLeadingZeros(normalised);
    RemoveLoggerNameWord(normalised);
    return normalised;
}

int CVekfile::NumberProbesFromOne()
{
    int number = 0;
    for (CProbeResult* probe : m_aProbeResults)
        if (probe)
            probe->SetProbeNumber(++number);
    return number;
}

void CVekfile::OffsetLoggerProbeNumbers(CVekfile* run)
{
    if (!run)
        return;
    CVekfile* base = run->IsOverlay() && run->GetBaseRun() ? run->GetBaseRun() : run;
    if (run == base) {
        const int first = base->GetFirstProbeNumberOffset() + 1;
        if (first >= 2) {
            ShiftProbeNumbers(*base, 1 - first);
            base->m_bOffsetProbeNumbers = 1;
        }
        return;
    }
    int next = base->m_nOrdinaryChannels;
    for (CVekfile* member : base->m_aOverlays) {
        if (!member || !member->m_bMultiLogger)
            continue;
        const int first = member->GetFirstProbeNumberOffset() + 1;
        ShiftProbeNumbers(*member, next - first + 1);
        member->m_bOffsetProbeNumbers = 1;
        next += member->m_nOrdinaryChannels;
    }
}

void CVekfile::OffsetAllProbeNumbers(CVekfile* run, bool visibleOnly)
{
    if (!run)
        return;
    if (run->m_bShowBaseRun || !visibleOnly) {
        OffsetLoggerProbeNumbers(run);
        run->MatchCorrectionProbeNumbers(nullptr);
    }
    for (int i = 0; i < static_cast<int>(run->m_aOverlays.size()); ++i) {
        CVekfile* overlay = run->GetOverlay(i);
        if (!overlay || !overlay->m_bMultiLogger || (visibleOnly && !run->IsOverlayVisible(i)))
            continue;
        OffsetLoggerProbeNumbers(overlay);
        overlay->MatchCorrectionProbeNumbers(nullptr);
    }
}
