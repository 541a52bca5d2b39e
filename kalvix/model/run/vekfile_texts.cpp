// Texts a run gives to reports, exports and dialogs, custom axis units,
// scaling a curve to another line speed, the owned objects a run is handed
// and the settings that reach its overlays.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "platform/win/user_name.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// String table ids, so the list separator and the number prefix come from resources. Code that
// joins with the separator adds one space after it.
constexpr unsigned kListSeparatorText = 33064;
constexpr unsigned kNumberPrefixText = 33065;

CString ResourceText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// Rounds to the nearest multiple of 100, with halves going away from zero: 149 gives 100, 150
// gives 200 and -150 gives -200.
long long RoundTo100(double ms)
{
    return static_cast<long long>(std::llround(ms / 100.0)) * 100;
}

} // namespace

CString CVekfile::GetUserName()
{
    std::string name = kalvix::win::GetLoginUserName();
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return CString(name.c_str());
}

// Takes the part between the first two hyphens and puts the number prefix before it: "AB-1234-X"
// gives the prefix and "1234". A name with fewer than two hyphens comes back whole, without the
// prefix.
CString CVekfile::GetLoggerSerialText() const
{
    const std::string logger(static_cast<const char*>(m_strLogger));
    const std::size_t first = logger.find('-');
    const std::size_t second = first == std::string::npos ? std::string::npos : logger.find('-', first + 1);
    if (second == std::string::npos)
        return m_strLogger;
    return ResourceText(kNumberPrefixText) + CString(logger.substr(first + 1, second - first - 1).c_str());
}

// The text is written on both paths, so after a false return the caller holds an empty string and
// not its earlier content.
bool CVekfile::GetCalCertNumberText(int index, CString& text) const
{
    const CCalCertInfo* info = GetCalCertInfo(index);
    if (!info) {
        text = CString();
        return false;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", info->GetSerialNumber());
    text = ResourceText(kNumberPrefixText) + CString(number);
    return true;
}

// Collects probe numbers from the correction's sets, then writes them with consecutive numbers
// folded into ranges. Numbers keep the order of the sets and are neither sorted nor made unique:
// 3, 1, 2 gives "3" and "1-2". A null correction, or filters that leave nothing, give an empty
// string.
CString CVekfile::GetCorrectionProbeListText(const CMeasurementCorrection* correction, int kind, CVekfile* run,
                                             bool prefix, bool filterSet, int setIndex, int lowest, int highest)
{
    if (!correction)
        return CString();
    std::vector<int> runNumbers;
    if (run) {
        // The flag is forced on for this one query, so the filter doesn't depend on what the run
        // currently shows, and is then put back.
        const int saved = run->m_bShowBaseRun;
        run->m_bShowBaseRun = 1;
        // Every overlay's numbers, shown or hidden.
        run->GetProbeNumberList(runNumbers, true, true);
        run->m_bShowBaseRun = saved;
    }
    std::vector<int> numbers;
    auto take = [&](int number) {
        // The limits are inclusive and count only when both are zero or more, so passing -1, -1
        // switches them off.
        if (lowest >= 0 && highest >= 0 && (number < lowest || number > highest))
            return;
        if (run && std::find(runNumbers.begin(), runNumbers.end(), number) == runNumbers.end())
            return;
        numbers.push_back(number);
    };
    for (int s = 0; s < correction->GetCorrectionProbesCount(); ++s) {
        if (filterSet && s != setIndex)
            continue;
        const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(s);
        if (!set || set->GetProbeCount() == 0)
            continue;
        // For kind 1 the first probe stands for the whole set; for other kinds each probe in the
        // set is listed.
        if (kind == 1)
            take(static_cast<int>(set->GetProbe(0)));
        else
            for (int p = 0; p < set->GetProbeCount(); ++p)
                take(static_cast<int>(set->GetProbe(p)));
    }
    if (numbers.empty())
        return CString();
    const CString pre = prefix ? ResourceText(kNumberPrefixText) : CString();
    auto numberText = [&](int n) {
        CString text;
        text.Format("%d", n);
        return pre + text;
    };
    CString result;
    const CString separator = ResourceText(kListSeparatorText) + CString(" ");
    // i marks the start of a range and j its last member. With 4, 5, 6, 9 the first pass stops at
    // j = 2 and writes "4-6", then i = 3 writes "9" alone. The prefix goes on both ends of a
    // range.
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (i > 0)
            result += separator;
        result += numberText(numbers[i]);
        if (j > i)
            result += CString("-") + numberText(numbers[j]);
        i = j + 1;
    }
    return result;
}

// Converts in place. False means that no custom units are in use and the value is unchanged.
bool ToCustomUnits(double& value, const CAxisCustomUnits* units)
{
    if (!units || !units->Use)
        return false;
    value = units->Convert(value);
    return true;
}

bool FromCustomUnits(double& value, const CAxisCustomUnits* units)
{
    if (!units || !units->Use)
        return false;
    double low = 0.0, high = 0.0;
    GetSensorInputRange(units->SensorType, 0, units, low, high);
    // Equal limits would divide by zero below, so the value is left as it was and false is
    // returned.
    if (units->Max == units->Min)
        return false;
    // Linear map from Min..Max onto the sensor's input range. With Min 0, Max 200 and a range of 0
    // to 10, a value of 50 becomes 2.5.
    value = (value - units->Min) / (units->Max - units->Min) * (high - low) + low;
    return true;
}

// Stretches a curve's times by curveSpeed / runSpeed. At curve speed 2 and run speed 1, a start of
// 1000 ms moves to 2000 ms. The result is true on every path, including those that change nothing,
// so it doesn't tell whether scaling took place.
bool CVekfile::ScaleCurveToLineSpeed(CVekfile* curve, double curveSpeed, double runSpeed)
{
    if (!curve || std::fabs(curveSpeed - runSpeed) < 1e-9 || !curve->m_pOverlayParameters ||
        curve->IsMultiLoggerRun())
        return true;
    // A curve speed of zero falls back to the run speed. The factor is then 1, and the offsets are
    // only rounded to 100 ms.
    const double a = curveSpeed == 0.0 ? runSpeed : curveSpeed;
    if (runSpeed == 0.0)
        return true;
    const double factor = a / runSpeed;
    const int count = curve->GetProbeCount();
    for (int i = 0; i < count; ++i) {
        CProbeResult* probe = curve->m_pOverlayParameters->GetProbeResult(i);
        if (!probe || probe->GetSampleIntervalCount() == 0)
            continue;
        // Both offsets are read before they are zeroed, since the scaled values are worked out
        // from them once resampling is done.
        const long long start = probe->GetStartTime().GetMilliseconds();
        const long long alignment = probe->GetAlignmentOffset().GetMilliseconds();
        probe->SetStartTime(CMilliseconds(0));
        probe->SetAlignmentOffset(CMilliseconds(0));
        // Copied by value before resampling, because the original segment is put back afterwards.
        const CSampleInterval segment = *probe->GetSampleIntervalSegment(0);
        // The interval shrinks as the factor grows: 1000 ms at factor 2 gives 500 ms. The probe is
        // resampled at that step and then gets its original segment again, which is what spreads
        // the curve over more time. The cast truncates, so a result below 1 ms becomes 0 and skips
        // the resampling, while the offsets are still scaled.
        const long long interval = static_cast<long long>(
            static_cast<double>(segment.GetInterval().GetMilliseconds()) * runSpeed / a);
        if (interval > 0) {
            probe->Resample(CMilliseconds(interval), 1);
            if (probe->GetSampleIntervalCount() > 0)
                probe->SetSegment(0, segment);
        }
        probe->InvalidateCache();
        probe->SetStartTime(CMilliseconds(RoundTo100(static_cast<double>(start) * factor)));
        probe->SetAlignmentOffset(CMilliseconds(RoundTo100(static_cast<double>(alignment) * factor)));
    }
    return true;
}

void WriteDebugLine(const CString& text)
{
    // The program's trace, not a file in whatever folder happens to be
    // current.
    DebugTrace("%s\n", text);
}

// ---------------------------------------------------------------------------
// Owned objects and settings that reach the overlays

COven* CVekfile::GetOven() const
{
    // Looked up through the current process file on each call, so fetch it again after
    // SetProcessFile. The same holds for the product and the recipe.
    return m_pProcessFile ? m_pProcessFile->GetOven() : nullptr;
}

CProduct* CVekfile::GetProduct() const
{
    return m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
}

CRecipe* CVekfile::GetRecipe() const
{
    return m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
}

void CVekfile::SetProcessFile(CProcessFile* file, bool refresh)
{
    // The old file is deleted only by a run that is no overlay and hasn't borrowed it. Setting the
    // same file again must not delete it, but still runs the steps below.
    if (!m_bIsOverlay && !m_bProcessFileBorrowed && m_pProcessFile != file)
        delete m_pProcessFile;
    m_pProcessFile = file;
    if (refresh)
        ApplyProbeMap();
    // Comes last, after the new pointer is stored and any refresh of the probe map is done.
    SyncOverlays();
}

void CVekfile::SetResetParameters(CResetParameters* parameters)
{
    // Without this check, setting the object already held would delete it and then store the dead
    // pointer.
    if (parameters == m_pResetParameters)
        return;
    if (m_bOwnsResetParameters) {
        delete m_pResetParameters;
        // The new object is held as not owned. Code that hands over ownership has to set the flag
        // after this call.
        m_bOwnsResetParameters = 0;
    }
    m_pResetParameters = parameters;
}

void CVekfile::ReplaceTelemetryParameters(CRax21* parameters)
{
    ReplaceOwnedRecord(m_pTelemetryParameters, parameters);
}

void CVekfile::SetFurnaceSurveyRun(bool on, bool toOverlays)
{
    if (on) {
        m_nRunType = 1;
        ResetFurnaceSurveyDetails();
    } else {
        // Switching off sets the type to 0 whatever it was, and leaves the survey details alone.
        m_nRunType = 0;
    }
    if (!toOverlays)
        return;
    // Only multi-logger overlays follow. They take the type directly, without resetting their own
    // survey details.
    for (CVekfile* overlay : m_aOverlays)
        if (overlay && overlay->IsMultiLoggerRun())
            overlay->m_nRunType = m_nRunType;
}

void CVekfile::SetRealTime(int value, bool toOverlays)
{
    m_bRealTime = value;
    // Switching on also sets the telemetry flag and resets the live state; switching off touches
    // neither.
    if (value) {
        m_bTelemetry = 1;
        m_nLiveState = 0;
    }
    if (!toOverlays)
        return;
    // Switching off reaches every overlay, switching on only multi-logger ones. Passing false
    // keeps the call from going on to the overlays' own overlays.
    for (CVekfile* overlay : m_aOverlays)
        if (overlay && (value == 0 || overlay->IsMultiLoggerRun()))
            overlay->SetRealTime(value, false);
}

// ---------------------------------------------------------------------------
// Further texts and accessors

CString CVekfile::GetCorrectionsText(int kind, bool prefix)
{
    if (!IsMultiLoggerRun()) {
        const CMeasurementCorrection* correction = GetCorrection(kind);
        return correction ? GetCorrectionProbeListText(correction, kind, this, prefix, false, 0, -1, -1) : CString();
    }
    const CString separator = ResourceText(kListSeparatorText) + CString(" ");
    CString text;
    const int runs = GetRunCount(false);
    for (int r = 0; r < runs; ++r) {
        CVekfile* member = GetRunByIndex(r, false);
        const CMeasurementCorrection* correction = member ? member->GetCorrection(kind) : nullptr;
        if (!member || !member->IsMultiLoggerRun() || !correction)
            continue;
        // Each member filters by its own probe numbers. The parts are joined as they are, so "1-3"
        // from one member and "4-6" from the next don't merge.
        const CString part = GetCorrectionProbeListText(correction, kind, member, prefix, false, 0, -1, -1);
        if (part.IsEmpty())
            continue;
        // Tests the text and not the index, as earlier members may have added nothing.
        if (!text.IsEmpty())
            text += separator;
        text += part;
    }
    return text;
}

// Only logger types 10 and 15 report an error. Codes 71 to 73 also come back as 0, so callers
// can't tell them from no error.
int CVekfile::GetLoggerErrorCode() const
{
    if (m_nLoggerType != 10 && m_nLoggerType != 15)
        return 0;
    return m_wLastError == 71 || m_wLastError == 72 || m_wLastError == 73 ? 0 : m_wLastError;
}

// Gives the position of the first equal entry, or -1 for a null zoom or no match.
int CVekfile::FindSavedZoom(const CZoom* zoom) const
{
    if (!zoom)
        return -1;
    for (int i = 0; i < static_cast<int>(m_aSavedZooms.size()); ++i)
        if (m_aSavedZooms[static_cast<std::size_t>(i)] == *zoom)
            return i;
    return -1;
}

// Returns 1 when the numbers already match or were renumbered, and 0 when there is no correction,
// no first probe result or no set. A null argument selects the run's own logger offsets, which are
// then changed in place.
int CVekfile::MatchCorrectionProbeNumbers(CMeasurementCorrection* correction)
{
    if (!correction)
        correction = m_pLoggerMeasurementOffsets;
    const CProbeResult* first = GetProbeResult(0);
    if (!correction || !first || correction->GetCorrectionProbesCount() == 0)
        return 0;
    const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(0);
    // Only the first probe of the first set is compared; the rest are taken to match if it does.
    if (set && set->GetProbeCount() > 0 && static_cast<int>(set->GetProbe(0)) == first->GetProbeNumber())
        return 1;
    unsigned next = static_cast<unsigned>(first->GetProbeNumber());
    for (int s = 0; s < correction->GetCorrectionProbesCount(); ++s)
        if (CMeasurementCorrectionProbes* group = correction->GetCorrectionProbes(s))
            group->RenumberProbes(next);
    return 1;
}

// Needs a recipe with a file path and at least one oven zone, but doesn't ask for an oven path.
// The null tests come first, so each later call has an object to work on.
bool HasRecipeFileAndZones(const CProcessFile* file)
{
    return file && file->GetRecipe() && !file->GetRecipe()->GetFilePath().IsEmpty() && file->GetOven() &&
           file->GetOven()->GetZoneCount(0, 1) >= 1;
}

// Here both the oven and the recipe need a file path, and zones don't matter.
bool HasRecipeAndOvenFiles(const CProcessFile* file)
{
    return file && file->GetOven() && file->GetRecipe() && !file->GetOven()->GetFilePath().IsEmpty() &&
           !file->GetRecipe()->GetFilePath().IsEmpty();
}
