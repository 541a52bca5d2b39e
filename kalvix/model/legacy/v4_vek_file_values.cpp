// Run values of a version-4 pass: board and probe positions, line speed,
// oven entry and exit, the zone table, memos, kiln features, zoom, notes
// and the logger designation, each derived from the records that describe
// it. Missing records give the defaults; nothing here reports an error.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/legacy/v4_vek_file.h"

#include "kalvix/model/legacy/v4_vek_helper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// These values are matched against the sub-codes held in the records, and BuildZoneData writes two
// of them into records it makes, so a number here can't be changed freely. The second argument of
// FindProcess counts records of the same sub-code from 1; loops in this file raise it until null
// comes back.
enum V4ProcessCode : unsigned
{
    v4Zooms = 0,
    v4Cure = 1,
    v4Scribes = 2,
    v4ZoneS = 3,
    v4PPos = 5,
    v4Presets = 7,
    v4OvenStart = 8,
    v4BoardSize = 10,
    v4TZones = 11,
    v4OffSet = 12,
    v4ZOffSet = 13,
    v4SZones = 16,
    v4KilnL = 17,
    v4KilnFeats = 19,
    v4XYPos = 20,
    v4XYInfo = 21,
    v4ZoneData = 22,
    v4NoOfMemos = 23,
    v4Memos = 24,
    v4AddZone = 25,
    v4CustomUnits = 29,
    v4RTInfo = 31,
    v4Notes = 32,
};

// Text records have their own numbering: 3 is the line speed here, while among the process codes
// above 3 is v4ZoneS. These go to FindText, not to FindProcess.
constexpr unsigned kV4TextLineSpeed = 3;
constexpr unsigned kV4TextCycleTime = 4;
constexpr unsigned kV4TextNotes = 1;

// A text of digits and points only (an empty text counts).
bool V4IsPlainDecimal(const CString& text)
{
    // A sign, blank, comma or unit letter refuses the whole text. Two points pass, and strtod then
    // stops at the second. The cast keeps characters above 127 from reaching isdigit as negative
    // values, which is undefined.
    for (const char* p = text.GetString(); *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.')
            return false;
    }
    return true;
}

// Reads the whole number at the start of the text ahead of a unit word. strtol skips leading
// blanks and stops at the first character that is no digit, so "90 SEC" gives 90, "1.5 MIN" gives
// 1 and a text without a leading number gives 0.
int V4WholeBefore(const std::string& text, size_t pos)
{
    return static_cast<int>(std::strtol(text.substr(0, pos).c_str(), nullptr, 10));
}

}  // namespace

// The result lies in 0 to 3. A missing record gives 0, which is itself a turned orientation:
// GetBoardSize and GetProbePosition swap their axes for it.
int CV4VekFile::GetBoardOrientation() const
{
    const CV4VekProcess* p = FindProcess(v4XYInfo, 1);
    return p ? static_cast<int>(p->ByteAt(3) & 3u) : 0;
}

int CV4VekFile::GetXYInfoFlag() const
{
    const CV4VekProcess* p = FindProcess(v4XYInfo, 1);
    return p && (p->ByteAt(2) & 0x80u) != 0 ? 1 : 0;
}

long CV4VekFile::GetUnitsLongValue() const
{
    const CV4VekProcess* p = FindProcess(v4CustomUnits, 1);
    return p ? static_cast<long>(p->I32At(0)) : 1;
}

unsigned CV4VekFile::GetUnitsFirstWord() const
{
    const CV4VekProcess* p = FindProcess(v4CustomUnits, 1);
    return p ? p->U16At(4) : 4;
}

unsigned CV4VekFile::GetUnitsSecondWord() const
{
    const CV4VekProcess* p = FindProcess(v4CustomUnits, 1);
    return p ? p->U16At(6) : 0;
}

bool CV4VekFile::HasUnitsFlag() const
{
    const CV4VekProcess* p = FindProcess(v4CustomUnits, 1);
    return p && p->U16At(8) != 0;
}

CString CV4VekFile::GetUnitsName() const
{
    const CV4VekProcess* p = FindProcess(v4CustomUnits, 1);
    return p ? p->TextAt(10, 20) : CString();
}

unsigned CV4VekFile::GetRTInfoValue() const
{
    const CV4VekProcess* p = FindProcess(v4RTInfo, 1);
    return p ? p->U16At(0) : 0;
}

bool CV4VekFile::IsRTInfoMarked() const
{
    const CV4VekProcess* p = FindProcess(v4RTInfo, 1);
    return p && p->ByteAt(4) == 'X';
}

double CV4VekFile::GetProbeOffset(int probe) const
{
    const CV4VekProcess* p = FindProcess(v4OffSet, 1);
    // The offsets are ten-byte decimal fields behind a two-byte lead, so probe 3 is read at byte
    // 32.
    return p && probe >= 0 ? p->DecimalAt(2 + 10 * probe) : 0.0;
}

// Takes the first source present: the XYInfo sizes, the single BoardSize value used for both
// sides, or an estimate from the probe offsets and grid bytes. The outputs are set to 1000 by 1000
// mm first, so the early returns of the estimate leave valid values.
void CV4VekFile::GetBoardSize(CMillimeters& lengthOut, CMillimeters& widthOut) const
{
    double length = 1000.0, width = 1000.0;
    lengthOut = CMillimeters(length, kLengthMillimeters);
    widthOut = CMillimeters(width, kLengthMillimeters);
    if (const CV4VekProcess* xy = FindProcess(v4XYInfo, 1)) {
        length = xy->U16At(4);
        width = xy->U16At(6);
    } else if (const CV4VekProcess* size = FindProcess(v4BoardSize, 1)) {
        length = width = size->DecimalAt(2);
    } else if (FindProcess(v4OffSet, 1)) {
        const CV4VekProcess* ppos = FindProcess(v4PPos, 1);
        if (!ppos)
            return;
        // The estimate compares probe 0 with the probe of the largest positive offset: the
        // difference of their second grid bytes is the number of grid steps that this offset
        // spans, and the board is ten steps long.
        const int l = ppos->SignedByteAt(1);
        int m = 0;
        double v = 0.0;
        for (int i = 0; i < GetProbeCount(); ++i) {
            const double offset = GetProbeOffset(i);
            if (offset > 0.0 && offset > v) {
                v = offset;
                m = i;
            }
        }
        const int g = ppos->SignedByteAt(2 * m + 1);
        const double f = std::abs(g - l);
        // Covers the case that no offset is positive, or that the largest one belongs to probe 0
        // itself: both grid bytes are then equal and the division below would be by zero.
        if (f < 1.0)
            return;
        // Scales the offset to ten grid steps and rounds up to a multiple of 10 mm. With v = 125
        // and f = 6 the quotient is 20.83, rounded up to 21, so both sides become 210 mm.
        const double e = std::trunc(std::ceil(v * 10.0 / f / 10.0) * 10.0);
        if (e < 10.0)
            return;
        length = width = e;
    }
    // Orientations 0 and 2 exchange the sides, so callers get the size as turned. This matters for
    // the XYInfo sizes, the one source that can give two different values.
    const int o = GetBoardOrientation();
    if (o == 0 || o == 2)
        std::swap(length, width);
    lengthOut = CMillimeters(length, kLengthMillimeters);
    widthOut = CMillimeters(width, kLengthMillimeters);
}

// Prefers the measured XYPos record of the probe; without one it works from the PPos grid bytes,
// with or without a probe offset. The raw position is turned by the board orientation at the end,
// whichever source gave it. Without both records the result is 0, 0.
void CV4VekFile::GetProbePosition(CMillimeters& xOut, CMillimeters& yOut, int probe) const
{
    double x = 0.0, y = 0.0;
    const CV4VekProbe* record = GetProbe(probe);
    const CV4VekProcess* xyPos = nullptr;
    // XYPos records are matched by channel, not by their order. When none matches, the loop ends
    // with xyPos null, and that null selects the grid branch below.
    for (int n = 1; record && (xyPos = FindProcess(v4XYPos, n)) != nullptr; ++n) {
        if (xyPos->GetChannel() == record->GetChannel())
            break;
    }
    CMillimeters boardL, boardW;
    GetBoardSize(boardL, boardW);
    const double L = boardL.GetMillimeters(), W = boardW.GetMillimeters();
    if (xyPos) {
        x = xyPos->S16At(2);
        y = xyPos->S16At(4);
    } else {
        const CV4VekProcess* ppos = FindProcess(v4PPos, 1);
        if (!ppos) {
            xOut = CMillimeters(0.0, kLengthMillimeters);
            yOut = CMillimeters(0.0, kLengthMillimeters);
            return;
        }
        const double a = ppos->ByteAt(2 * probe);
        const double b = ppos->ByteAt(2 * probe + 1);
        const double offset = GetProbeOffset(probe);
        // With an offset, y is measured on from probe 0 and x follows from the ratio of the grid
        // bytes. For offset 120.7, probe 0 at 50 and grid bytes 4 and 8, y is 170 and x is 85. The
        // recursion asks for probe 0 alone, which takes y0 = 1 and doesn't recurse again.
        if (std::abs(offset) > 1e-7) {
            double y0 = 1.0;
            if (probe > 0) {
                CMillimeters px, py;
                GetProbePosition(px, py, 0);
                y0 = py.GetMillimeters();
            }
            y = std::trunc(std::trunc(offset) + y0);
            // A zero second grid byte leaves the position on the centre line.
            x = b != 0.0 ? std::trunc(a / b * y) : 0.0;
        } else {
            // Without an offset the grid bytes are tenths of the board sides: L = 300 and a = 5
            // put the probe at 150 mm.
            x = L * a / 10.0;
            y = W * b / 10.0;
        }
    }
    // The mirroring uses L for x and W for y, so in case 2 it has to come before the swap. In case
    // 1 a probe at x = 50 on a side of 300 mm moves to 250.
    switch (GetBoardOrientation()) {
    case 0: std::swap(x, y); break;
    case 1: x = L - x; break;
    case 2: y = W - y; x = L - x; std::swap(x, y); break;
    case 3: y = W - y; break;
    default: break;
    }
    xOut = CMillimeters(x, kLengthMillimeters);
    yOut = CMillimeters(y, kLengthMillimeters);
}

// The delay of a probe is its distance in x from the probe with the smallest x, divided by the
// line speed. With x = 150, a smallest x of 30 and 0.25 mm per ms it is 480 ms. Without a known
// speed it is 0.
CMilliseconds CV4VekFile::GetProbeTimeOffset(int probe) const
{
    if (probe < 0 || probe >= GetProbeCount())
        return CMilliseconds(0);
    double xMin = 0.0, xProbe = 0.0;
    for (int i = 0; i < GetProbeCount(); ++i) {
        CMillimeters x, y;
        GetProbePosition(x, y, i);
        // The first probe seeds the minimum; starting from 0 would give a wrong reference when all
        // positions are above 0.
        if (i == 0 || x.GetMillimeters() < xMin)
            xMin = x.GetMillimeters();
        if (i == probe)
            xProbe = x.GetMillimeters();
    }
    const double s = GetLineSpeed();
    return s > 0.0 ? CMilliseconds(static_cast<__int64>(std::abs(xProbe - xMin) / s)) : CMilliseconds(0);
}

// The length is decimal text behind a two-byte lead. GetLineSpeed takes a result of 0 as an
// unknown length and turns to other sources.
CMillimeters CV4VekFile::GetOvenLength() const
{
    const CV4VekProcess* p = FindProcess(v4KilnL, 1);
    const double mm = p ? std::strtod(p->TextAt(2, p->GetDataLength() - 2).GetString(), nullptr) : 0.0;
    return CMillimeters(mm, kLengthMillimeters);
}

CMilliseconds CV4VekFile::GetOvenEntryTime() const
{
    const CV4VekProcess* p = FindProcess(v4OvenStart, 1);
    if (!p)
        return CMilliseconds(0);
    const long entry = std::strtol(p->TextAt(2, p->GetDataLength() - 2).GetString(), nullptr, 10);
    // The record holds the entry as a sample number: sample 40 at an interval of 500 ms is 20000
    // ms. BuildZoneData can rewrite this field, so the result may differ before and after that
    // call.
    return CMilliseconds(static_cast<__int64>(entry) * GetSampleInterval().GetMilliseconds());
}

CMilliseconds CV4VekFile::GetOvenExitTime() const
{
    const CV4VekProcess* last = nullptr;
    // The exit comes from the last OvenStart record, whereas the entry is read from the first.
    for (int n = 1; const CV4VekProcess* p = FindProcess(v4OvenStart, n); ++n)
        last = p;
    long exitSample = 0;
    if (last && last->GetDataLength() > 24)
        exitSample = std::strtol(last->TextAt(12, last->GetDataLength() - 12).GetString(), nullptr, 10);
    // An exit of 0 means none was recorded; the run is then taken to last to the end of probe 0's
    // samples.
    if (exitSample == 0 || m_processes.empty()) {
        const CV4VekProbe* probe = GetProbe(0);
        exitSample = probe ? static_cast<long>(probe->GetSampleCount()) : 0;
    }
    return CMilliseconds(static_cast<__int64>(exitSample) * GetSampleInterval().GetMilliseconds());
}

// Tries the sources in order: the speed in the ZoneData record, the line speed texts, then oven
// length over the time between entry and exit. The line speed texts are scanned in full only when
// there is no ZoneData record; a record with speed 0 goes straight to the estimate.
double CV4VekFile::GetLineSpeed() const
{
    double result = 0.0;
    const CV4VekProcess* zoneData = FindProcess(v4ZoneData, 1);
    if (zoneData) {
        if (zoneData->GetDataLength() > 8) {
            // The record holds mm per hour: 1800000 gives 0.5 mm per ms.
            const double v = zoneData->I32At(8) / 3600000.0;
            if (v != 0.0)
                return v;
        }
    } else {
        // The last text decides, even when it is no plain number and so sets the result back to 0.
        // The texts are in mm per second, hence the division by 1000.
        for (int n = 1; const CV4VekText* t = FindText(kV4TextLineSpeed, n); ++n) {
            const CString text = t->GetText();
            result = V4IsPlainDecimal(text) ? std::strtod(text.GetString(), nullptr) / 1000.0 : 0.0;
        }
        if (result != 0.0)
            return result;
    }
    const double d = static_cast<double>((GetOvenExitTime() - GetOvenEntryTime()).GetMilliseconds());
    double len = GetOvenLength().GetMillimeters();
    // Without an oven length the first line speed text is tried again, this time without the
    // plain-number check, so a text with a unit behind the number counts here. Failing that, 10 mm
    // of travel per sample is assumed, which makes the speed 10 / interval: 0.02 mm per ms at 500
    // ms.
    if (len == 0.0) {
        if (const CV4VekText* t = FindText(kV4TextLineSpeed, 1)) {
            const double v = std::strtod(t->GetText().GetString(), nullptr) / 1000.0;
            if (v != 0.0)
                return v;
        }
        const double interval = static_cast<double>(GetSampleInterval().GetMilliseconds());
        len = interval != 0.0 ? d / interval * 10.0 : 0.0;
    }
    // No time between entry and exit would mean dividing by zero or a negative speed. The result
    // is still 0 at this point, which callers take as unknown.
    return d > 0.0 ? len / d : result;
}

CMilliseconds CV4VekFile::GetCycleTime() const
{
    const CV4VekText* last = nullptr;
    for (int n = 1; const CV4VekText* t = FindText(kV4TextCycleTime, n); ++n)
        last = t;
    if (!last)
        return CMilliseconds(0);
    CString upper = last->GetText();
    // The unit words are searched in capitals, so the text is raised first and "90 sec" gives
    // 90000 ms.
    upper.MakeUpper();
    const std::string text = upper.GetString();
    size_t pos;
    if ((pos = text.find("MIN")) != std::string::npos)
        return CMilliseconds(static_cast<__int64>(V4WholeBefore(text, pos)) * 60000);
    if ((pos = text.find("SEC")) != std::string::npos)
        return CMilliseconds(static_cast<__int64>(V4WholeBefore(text, pos)) * 1000);
    if ((pos = text.find("HOUR")) != std::string::npos)
        return CMilliseconds(static_cast<__int64>(V4WholeBefore(text, pos)) * 3600000);
    // A text with a colon is read as a clock time, "1:30" being 5400000 ms. A number without unit
    // or colon counts as minutes: "8" gives 480000 ms.
    COleDateTime time;
    if (text.find(':') != std::string::npos && time.ParseDateTime(text.c_str())
        && time.GetStatus() == COleDateTime::valid)
        return CMilliseconds(time.GetHour(), time.GetMinute(), time.GetSecond(), 0);
    return CMilliseconds(static_cast<__int64>(std::strtol(text.c_str(), nullptr, 10)) * 60000);
}

// Returns the sample index, and 0 also when no sample qualifies or the probe is missing, so
// callers can't tell these cases from a hit on sample 0.
long long CV4VekFile::FindFirstSampleAbove(int probe, double threshold) const
{
    const CV4VekProbe* p = GetProbe(probe);
    for (unsigned i = 0; p && i < p->GetSampleCount(); ++i) {
        const double v = GetSample(probe, i).GetCelsius();
        // Unset samples hold very large values and would pass the threshold test; the upper limit
        // keeps them out.
        if (v < kUnsetLegacySampleLimit && v > threshold)
            return i;
    }
    return 0;
}

// Slides a window along probe 0 and accepts the first one whose end is above its start and whose
// rises outnumber its falls by at least the allowance. When it returns false, index is left as it
// was, so the caller sets it beforehand.
bool CV4VekFile::FindSteadyRise(int allowance, int window, long long& index) const
{
    const long long n = GetTotalSampleCount();
    if (n - window - 1 <= 0)
        return false;
    const auto sample = [this](long long i) { return GetSample(0, static_cast<unsigned>(i)).GetCelsius(); };
    for (long long d = 0; d < n - window - 1; ++d) {
        const double lo = sample(d), hi = sample(d + window);
        // Skips windows with an unset end value. Written as a negated "less than", the test also
        // skips NaN.
        if (!(lo < kUnsetValue && hi < kUnsetValue) || hi <= lo)
            continue;
        double prev = lo, cur = lo;
        // Each fall raises the number that the rises must exceed. With allowance 3 and 5 falls,
        // allowed ends at 7, so 8 rises pass and 7 don't.
        int rises = 0, allowed = allowance - 1;
        long long first = 0, last = 0;
        for (long long t = d + 1; t <= d + window; ++t) {
            // prev keeps the last set value, so a gap of unset samples is bridged and the next set
            // sample is compared with the one before the gap.
            if (cur < kUnsetValue)
                prev = cur;
            cur = sample(t);
            if (cur < kUnsetValue && std::abs(cur - prev) > 1e-7) {
                if (cur > prev) {
                    ++rises;
                    if (first == 0)
                        first = t - 1;
                } else {
                    last = t;
                    ++allowed;
                }
            }
        }
        if (rises > allowed) {
            // The start of the rise is the later of the sample before the first rise and the
            // sample of the last fall, so what follows holds no further fall in this window. With
            // first = 11 and last = 15 it is 15.
            index = std::max(first, last);
            return true;
        }
    }
    return false;
}

int CV4VekFile::GetStartMode() const
{
    if (m_pGlobal0 && m_pGlobal0->GetDeviceType() == 1)
        return 1;
    return m_pGlobal2 ? m_pGlobal2->GetStartMode() : 0;
}

// Works out where the oven entry would lie under each start rule and returns the rule that matches
// the recorded entry: 0 for the first rise above the start temperature, 1 for the drop back below
// it, 3 for a steady rise, 5 for no match or no third global record.
int CV4VekFile::GetOvenStartMethod() const
{
    if (!m_pGlobal2)
        return 5;
    const double threshold = m_pGlobal2->GetStartTemperature().GetCelsius();
    const int deviceType = m_pGlobal0 ? m_pGlobal0->GetDeviceType() : 0;
    const int mode = GetStartMode();
    long long s = 0;
    if (mode == 1) {
        if (deviceType != 3 && GetProbeCount() > 0) {
            // Starts from the number of samples per probe, the highest possible value, and lowers
            // it to the earliest crossing of the probes.
            s = GetTotalSampleCount() / GetProbeCount();
            for (int p = 0; p < GetProbeCount(); ++p)
                s = std::min(s, FindFirstSampleAbove(p, threshold));
        }
    } else if (mode == 2) {
        bool above = false;
        // The search ends at the first probe that yields a drop below the threshold after having
        // been above it; s still being 0 means none was found yet.
        for (int p = 0; p < GetProbeCount() && s == 0; ++p) {
            for (unsigned i = 0; i < m_probes[static_cast<size_t>(p)]->GetSampleCount(); ++i) {
                const double v = GetSample(p, i).GetCelsius();
                if (!above && v > threshold) {
                    above = true;
                } else if (above && v < threshold) {
                    s = i;
                    break;
                }
            }
        }
    }
    long long r = 0;
    FindSteadyRise(3, 20, r);
    const __int64 interval = GetSampleInterval().GetMilliseconds();
    // Turns the entry time back into a sample number, since s and r are sample indices. The start
    // mode comparisons go first, so they win when the steady rise points to the same sample.
    const long long k = interval != 0 ? GetOvenEntryTime().GetMilliseconds() / interval : 0;
    if (k == s && mode == 1)
        return 0;
    if (k == s && mode == 2)
        return 1;
    if (k == r)
        return 3;
    return 5;
}

bool CV4VekFile::GetZoom(CMilliseconds& start, CMilliseconds& end, double& lower, double& upper) const
{
    const CV4VekProcess* p = FindProcess(v4Zooms, 1);
    if (!p)
        return false;
    const __int64 e = GetOvenEntryTime().GetMilliseconds();
    const __int64 i = GetSampleInterval().GetMilliseconds();
    // The stored limits are sample numbers and the result is relative to the oven entry: sample
    // 100 at 500 ms with the entry at 20000 ms gives 30000 ms. A start before the entry comes out
    // negative.
    start = CMilliseconds(static_cast<__int64>(p->WholeAt(0)) * i - e);
    end = CMilliseconds(static_cast<__int64>(p->WholeAt(10)) * i - e);
    // The upper value is stored ahead of the lower one.
    upper = p->DecimalAt(30);
    lower = p->DecimalAt(40);
    return true;
}

bool CV4VekFile::GetCureSchedule(double temperatures[5], CMilliseconds times[3]) const
{
    for (int k = 0; k < 5; ++k)
        temperatures[k] = 0.0;
    for (int k = 0; k < 3; ++k)
        times[k] = CMilliseconds(0);
    const CV4VekProcess* p = FindProcess(v4Cure, 1);
    // The last time field begins at byte 72, so a shorter record is refused as a whole and the
    // outputs keep the zeros set above.
    if (!p || p->GetDataLength() <= 72)
        return false;
    for (int k = 0; k < 5; ++k)
        temperatures[k] = p->DecimalAt(2 + 10 * k);
    for (int k = 0; k < 3; ++k)
        times[k] = CMilliseconds(static_cast<__int64>(p->WholeAt(52 + 10 * k)) * 10);
    return true;
}

int CV4VekFile::GetScribeLevelCount() const
{
    const CV4VekProcess* p = FindProcess(v4Scribes, 1);
    // Levels are ten-byte fields behind a two-byte lead: 32 bytes of data hold 3 levels.
    return p && p->GetDataLength() > 2 ? (p->GetDataLength() - 2) / 10 : 0;
}

double CV4VekFile::GetScribeLevel(int i) const
{
    const CV4VekProcess* p = FindProcess(v4Scribes, 1);
    return p && i >= 0 && i < GetScribeLevelCount() ? p->DecimalAt(2 + 10 * i) : 0.0;
}

int CV4VekFile::GetZoneCount() const
{
    const CV4VekProcess* p = FindProcess(v4ZoneData, 1);
    return p ? static_cast<int>(p->LE16At(5)) : 0;
}

CMillimeters CV4VekFile::GetZoneLength(int zone) const
{
    const CV4VekProcess* p = FindProcess(v4ZoneData, 1);
    if (!p || zone < 0)
        return CMillimeters(0.0, kLengthMillimeters);
    // Byte 1 of the record tells where the zone entries start, and each entry takes 18 bytes with
    // its length at offset 2. With a start of 16, zone 2 is read at byte 54.
    return CMillimeters(static_cast<double>(p->I32At(p->SignedByteAt(1) + 18 * zone + 2)), kLengthMillimeters);
}

// Adds up the zones before this one: with lengths of 300 and 450 mm, zone 2 starts at 750 mm. Zone
// 0 starts at 0.
CMillimeters CV4VekFile::GetZoneStart(int zone) const
{
    double start = 0.0;
    for (int z = 0; z < zone; ++z)
        start += GetZoneLength(z).GetMillimeters();
    return CMillimeters(start, kLengthMillimeters);
}

// Once a ZoneData record exists it alone decides, and a zone outside it gives 0 without a look at
// TZones. In TZones each zone has two ten-byte fields, so the second temperature of zone 1 is at
// byte 32.
CDegreesC CV4VekFile::ZoneTemperature(int zone, int which) const
{
    if (const CV4VekProcess* p = FindProcess(v4ZoneData, 1)) {
        const int at = p->SignedByteAt(1) + 18 * zone + (which == 1 ? 10 : 12);
        if (zone >= 0 && p->HasBytes(at, 2))
            return CV4VekHelper::DecodeTemperature(p->U16At(at));
        return CDegreesC(0.0, kUnitCelsius);
    }
    if (const CV4VekProcess* t = FindProcess(v4TZones, 1); t && zone >= 0)
        return CDegreesC(t->DecimalAt((which == 1 ? 2 : 12) + 20 * zone), kUnitCelsius);
    return CDegreesC(0.0, kUnitCelsius);
}

CDegreesC CV4VekFile::GetZoneSetTemperature1(int zone) const { return ZoneTemperature(zone, 1); }
CDegreesC CV4VekFile::GetZoneSetTemperature2(int zone) const { return ZoneTemperature(zone, 2); }

CString CV4VekFile::GetZoneName(int zone) const
{
    const CV4VekProcess* p = FindProcess(v4AddZone, 1);
    if (!p || zone < 0)
        return CString();
    const int at = p->SignedByteAt(1) + 30 * zone;
    // Names sit in entries of 30 bytes; an entry without its first 20 bytes present counts as no
    // name.
    if (!p->HasBytes(at, 20))
        return CString();
    return p->TextAt(at, at + 20);
}

// A missing record gives 0, the same value that ends a list, so BuildZoneData needs no separate
// check for it.
int CV4VekFile::ProcessValueList(unsigned subCode, int j) const
{
    const CV4VekProcess* p = FindProcess(subCode, 1);
    return p ? p->WholeAt(2 + 10 * j) : 0;
}

// Collects the zone bounds, takes the temperatures, then writes a record in the layout the zone
// getters read. An existing record is returned unchanged, so repeated calls don't build twice.
// Apart from adding this record it can also rewrite or add the OvenStart record, which moves the
// oven entry and exit.
CV4VekProcess* CV4VekFile::BuildZoneData()
{
    if (CV4VekProcess* p = FindProcess(v4ZoneData, 1))
        return p;
    const bool zOffSet = FindProcess(v4ZOffSet, 1) != nullptr;
    const bool zoneS = FindProcess(v4ZoneS, 1) != nullptr;
    if (!zOffSet && !zoneS && !FindProcess(v4SZones, 1))
        return nullptr;
    // Bounds are distances in mm from the oven entry, and zone z lies between bounds z and z + 1;
    // the leading 0 opens the first zone.
    std::vector<long long> bounds {0};
    double total = 0.0, v = 0.0;
    if (zOffSet) {
        // ZOffSet holds the bounds directly in mm. v stays 0 on this path, so the record built
        // below carries no speed and GetLineSpeed goes on to its estimate.
        for (int j = 1; j <= 9; ++j) {
            const int b = ProcessValueList(v4ZOffSet, j);
            if (b == 0)
                break;
            bounds.push_back(b);
        }
        total = GetOvenLength().GetMillimeters();
    } else {
        int limit = 12;
        const double interval = static_cast<double>(GetSampleInterval().GetMilliseconds());
        double entry = static_cast<double>(GetOvenEntryTime().GetMilliseconds());
        double exit = static_cast<double>(GetOvenExitTime().GetMilliseconds());
        if (zoneS) {
            if (const CV4VekProcess* presets = FindProcess(v4Presets, 1)) {
                limit = 6;
                long long g = GetProbeCount() > 0 ? GetTotalSampleCount() / GetProbeCount() : 0;
                const double threshold = presets->DecimalAt(52);
                for (int p = 0; p < GetProbeCount() && p < static_cast<int>(GetChannelCount()); ++p)
                    g = std::min(g, FindFirstSampleAbove(p, threshold));
                // The preset times are in hundredths of a second, counted from the earliest
                // threshold crossing. With g = 60 at 500 ms and presets of 1000 and 4000, the
                // entry is 30000 - 10000 = 20000 ms and the exit 60000 ms.
                entry = static_cast<double>(g) * interval - presets->WholeAt(2) * 10.0;
                exit = entry + presets->WholeAt(12) * 10.0;
                CV4VekProcess* ovenStart = FindProcess(v4OvenStart, 1);
                if (!ovenStart) {
                    auto made = std::make_unique<CV4VekProcess>();
                    made->SetPassNumber(1);
                    made->SetRecordType(2);
                    made->SetSubCode(v4OvenStart);
                    made->SetLength(92 + CV4VekHeader::kHeaderLength);
                    made->SetData(new unsigned char[92]());
                    // The raw pointer stays valid after the move, because the vector takes over
                    // the unique_ptr while the record itself stays where it is.
                    ovenStart = made.get();
                    m_processes.push_back(std::move(made));
                }
                // Writes the new entry and exit back as sample numbers, so that GetOvenEntryTime
                // and GetOvenExitTime agree with the bounds. The size check covers both fields; a
                // zero interval would make the divisions below meaningless.
                if (interval != 0.0 && ovenStart->HasBytes(0, 24)) {
                    unsigned char* data = const_cast<unsigned char*>(ovenStart->GetData());
                    const auto put = [&](int at, double samples) {
                        CString s;
                        s.Format("%ld", static_cast<long>(samples));
                        // At most nine characters and the closing zero fit the ten-byte field, so
                        // the entry at byte 2 can't run into the exit at byte 12.
                        std::memcpy(data + at, s.GetString(), std::min(s.GetLength(), 9));
                        data[at + std::min(s.GetLength(), 9)] = 0;
                    };
                    put(2, entry / interval);
                    put(12, exit / interval);
                }
            } else {
                limit = 8;
            }
        }
        // Has to follow the OvenStart update, since the speed may be derived from the entry and
        // exit times stored there.
        v = GetLineSpeed();
        total = (exit - entry) * v;
        for (int j = 1; j < limit; ++j) {
            const int value = ProcessValueList(zoneS ? v4ZoneS : v4SZones, j);
            if (value == 0)
                break;
            // Converts a sample number to mm from the entry, rounded to the nearest. Sample 100 at
            // 500 ms, entry 20000 ms and 0.02 mm per ms give 600 mm.
            bounds.push_back(static_cast<long long>(std::trunc((value * interval - entry) * v + 0.5)));
        }
    }
    // Closes the last zone at the end of the oven, unless the listed bounds already reach that
    // far; a zone of zero or negative length is avoided this way.
    if (total > static_cast<double>(bounds.back()))
        bounds.push_back(static_cast<long long>(std::trunc(total)));
    const int n = static_cast<int>(bounds.size()) - 1;
    // Set temperatures of the zones come from TZones (there is no ZoneData yet).
    std::vector<double> set1(static_cast<size_t>(n)), set2(static_cast<size_t>(n));
    for (int z = 0; z < n; ++z) {
        set1[static_cast<size_t>(z)] = GetZoneSetTemperature1(z).GetCelsius();
        set2[static_cast<size_t>(z)] = GetZoneSetTemperature2(z).GetCelsius();
    }
    // A 16-byte head and 18 bytes per zone: 3 zones make 70 bytes. With no zones the head is still
    // written.
    const int size = 18 * n + 16;
    auto* data = new unsigned char[static_cast<size_t>(size)]();
    // Byte 1 is the start of the zone entries, which the zone getters read back, so it must match
    // the 16 used for writing below. Byte 5 is the count GetZoneCount returns.
    data[1] = 0x10;
    data[3] = 0x12;
    data[5] = static_cast<unsigned char>(n);
    data[7] = static_cast<unsigned char>(n);
    // The inverse of the conversion in GetLineSpeed: mm per ms to mm per hour.
    CV4VekHelper::WriteBigEndian32(data, 8, static_cast<int32_t>(std::trunc(v * 3600000.0)));
    for (int z = 0; z < n; ++z) {
        const int at = 16 + 18 * z;
        const auto zi = static_cast<size_t>(z);
        CV4VekHelper::WriteBigEndian32(data, at + 2, static_cast<int32_t>(bounds[zi + 1] - bounds[zi]));
        // Temperatures are stored as tenths of a degree plus 2000, which keeps values down to -200
        // from going negative. 25.5 becomes 2255, written high byte first as 0x08 and 0xCF.
        const auto raw1 = static_cast<unsigned>(std::trunc(set1[zi] * 10.0 + 2000.0));
        const auto raw2 = static_cast<unsigned>(std::trunc(set2[zi] * 10.0 + 2000.0));
        data[at + 10] = static_cast<unsigned char>(raw1 >> 8);
        data[at + 11] = static_cast<unsigned char>(raw1);
        data[at + 12] = static_cast<unsigned char>(raw2 >> 8);
        data[at + 13] = static_cast<unsigned char>(raw2);
    }
    auto made = std::make_unique<CV4VekProcess>();
    made->SetPassNumber(1);
    made->SetRecordType(2);
    made->SetSubCode(v4ZoneData);
    // The record length counts the header as well as the data.
    made->SetLength(static_cast<unsigned>(size) + CV4VekHeader::kHeaderLength);
    made->SetData(data);
    m_processes.push_back(std::move(made));
    return m_processes.back().get();
}

// Time to travel this far at the line speed, cut to whole ms; an unknown speed gives 0.
CMilliseconds CV4VekFile::TimeFromPosition(double mm) const
{
    const double s = GetLineSpeed();
    return s > 0.0 ? CMilliseconds(static_cast<__int64>(mm / s)) : CMilliseconds(0);
}

int CV4VekFile::GetMemoCount() const
{
    const CV4VekProcess* p = FindProcess(v4NoOfMemos, 1);
    return p ? static_cast<int>(p->U16At(0)) : 0;
}

// memo counts from 1, as it is passed on as the record number. An unknown memo gives time 0 and
// value 0.
void CV4VekFile::GetMemoPoint(int memo, CMilliseconds& time, double& value) const
{
    time = CMilliseconds(0);
    value = 0.0;
    const CV4VekProcess* p = FindProcess(v4Memos, memo);
    if (!p)
        return;
    const int32_t at = p->I32At(46);
    // Byte 43 tells how the place is stored: 1 for a position in mm, converted by the line speed,
    // else a time in hundredths of a second.
    time = p->ByteAt(43) == 1 ? TimeFromPosition(at) : CMilliseconds(static_cast<__int64>(at) * 10);
    value = (static_cast<double>(p->U16At(44)) - 2000.0) / 10.0;
}

void CV4VekFile::GetMemoPosition(int memo, CMilliseconds& time, double& value) const
{
    GetMemoPoint(memo, time, value);
    if (const CV4VekProcess* p = FindProcess(v4Memos, memo)) {
        // The shifts from the memo's point are in ms and whole value units, unlike the hundredths
        // and biased tenths of the point itself.
        time += CMilliseconds(static_cast<__int64>(p->I32At(50)));
        value += p->I32At(54);
    }
}

CString CV4VekFile::GetMemoText(int memo) const
{
    const CV4VekProcess* p = FindProcess(v4Memos, memo);
    if (!p)
        return CString();
    // The text lies behind another block of k bytes whose length is at byte 91. With k = 5 the
    // text length is at byte 98 and the characters start at 100.
    const int k = static_cast<int>(p->LE16At(91));
    const int length = static_cast<int>(p->LE16At(k + 93));
    std::string text;
    // The byte check ends the copy at the end of the data when the stored length reaches beyond
    // it.
    for (int i = 0; i < length && p->HasBytes(k + 95 + i, 1); ++i)
        text += static_cast<char>(p->ByteAt(k + 95 + i));
    return CString(text.c_str());
}

long CV4VekFile::GetMemoColour(int memo) const
{
    const CV4VekProcess* p = FindProcess(v4Memos, memo);
    return p ? p->I32At(10) : 0;
}

long CV4VekFile::GetMemoLongValue(int memo) const
{
    const CV4VekProcess* p = FindProcess(v4Memos, memo);
    return p ? p->I32At(6) : 0;
}

unsigned CV4VekFile::GetMemoShortValue(int memo) const
{
    const CV4VekProcess* p = FindProcess(v4Memos, memo);
    return p ? p->U16At(26) : 0;
}

int CV4VekFile::GetFeatureCount() const
{
    const CV4VekProcess* p = FindProcess(v4KilnFeats, 1);
    return p ? static_cast<int>(p->U16At(0)) : 0;
}

CMillimeters CV4VekFile::GetFeaturePosition(int i) const
{
    const CV4VekProcess* p = FindProcess(v4KilnFeats, 1);
    // The record describes its own layout: the word at 2 is the start of the entries and the word
    // at 4 their size. With 6 and 10, feature 2 begins at byte 26 and its position is read at 28.
    const double mm = p ? p->I32At(static_cast<int>(p->U16At(2) + p->U16At(4) * i) + 2) : 0;
    return CMillimeters(mm, kLengthMillimeters);
}

int CV4VekFile::GetFeatureId(int i) const
{
    const CV4VekProcess* p = FindProcess(v4KilnFeats, 1);
    return p ? p->SignedByteAt(static_cast<int>(p->U16At(2) + p->U16At(4) * i) + 1) : 0;
}

int CV4VekFile::GetFeatureKind(int i) const
{
    const CV4VekProcess* p = FindProcess(v4KilnFeats, 1);
    if (!p)
        return 0;
    return p->ByteAt(static_cast<int>(p->U16At(2) + p->U16At(4) * i)) != 0 ? 3 : 2;
}

CMilliseconds CV4VekFile::GetFeatureTime(int i) const
{
    return FindProcess(v4KilnFeats, 1) ? TimeFromPosition(GetFeaturePosition(i).GetMillimeters()) : CMilliseconds(0);
}

// Joins both sources, the Notes record first and then the ten lines of the notes text.
CString CV4VekFile::GetNotes() const
{
    CString notes;
    if (const CV4VekProcess* p = FindProcess(v4Notes, 1))
        notes = p->TextAt(0, p->GetDataLength());
    if (const CV4VekText* t = FindText(kV4TextNotes, 1)) {
        int at = 0;
        for (int line = 0; line < 10; ++line) {
            CString text = t->TextAt(at, t->GetDataLength());
            // Steps over the line and its closing zero. This must use the untrimmed length, so it
            // comes before Trim.
            at += text.GetLength() + 1;
            text.Trim();
            // Blank lines add nothing, not even a line break, and the last line gets none.
            if (!text.IsEmpty() && line != 9)
                text += "\r\n";
            notes += text;
        }
    }
    notes.TrimRight();
    return notes;
}

// Device types above 2 are coded by their temperature range, the others by the scaling in the
// second global record. "0" stands for no match, and in the scaling table also for the first row.
CString CV4VekFile::GetRangeCode() const
{
    const int t = m_pGlobal0 ? m_pGlobal0->GetDeviceType() : 0;
    if (t > 2) {
        if (!m_pGlobal2)
            return CString("0");
        // The limits are rounded to whole degrees because the tables are matched by exact
        // equality.
        const int lo = static_cast<int>(std::floor(m_pGlobal2->GetRangeLow().GetCelsius() + 0.5));
        const int hi = static_cast<int>(std::floor(m_pGlobal2->GetRangeHigh().GetCelsius() + 0.5));
        struct Range { int lo, hi; char code; };
        static const Range tc[] = {{-100, 1370, '1'}, {0, 1760, '2'}, {-190, 400, '3'}, {45, 1820, '4'},
            {0, 1300, '5'}, {-50, 1760, '6'}};
        static const Range tc9[] = {{-196, 400, '6'}, {-150, 1370, '7'}};
        static const Range mem[] = {{0, 300, '1'}, {0, 500, '2'}, {0, 1000, '3'}};
        static const Range reflow[] = {{0, 500, '1'}, {0, 1000, '2'}, {-150, 500, '3'}, {-20, 1370, '4'},
            {-190, 400, '5'}, {-30, 1370, '6'}};
        const auto match = [lo, hi](const Range* table, size_t count) -> char {
            for (size_t i = 0; i < count; ++i) {
                if (table[i].lo == lo && table[i].hi == hi)
                    return table[i].code;
            }
            return 0;
        };
        char c = 0;
        if (t == 3 || t == 9) {
            // The same range can have different codes per table: -190 to 400 is '3' here and '5'
            // in reflow. Type 9 tries the common table first and its own one after that.
            c = match(tc, std::size(tc));
            if (!c && t == 9)
                c = match(tc9, std::size(tc9));
        } else if (t == 4) {
            c = match(mem, std::size(mem));
        } else if (t >= 5 && t <= 7) {
            c = match(reflow, std::size(reflow));
        }
        return CString(c ? c : '0', 1);
    }
    struct Scaling { unsigned m, d; int o; };
    static const Scaling scalings[] = {{100, 1, 0}, {100, 1, 1500}, {200, 1, -5000}, {200, 1, 3000},
        {500, 1, 5000}, {300, 1, 5000}};
    if (m_pGlobal1) {
        // The row index is the code, so the order of the rows must stay: 200, 1, -5000 gives "2".
        for (size_t i = 0; i < std::size(scalings); ++i) {
            if (m_pGlobal1->GetScaleMultiplier() == scalings[i].m && m_pGlobal1->GetScaleDivisor() == scalings[i].d
                && m_pGlobal1->GetScaleOffset() == scalings[i].o)
                return CString(static_cast<char>('0' + i), 1);
        }
    }
    return CString("0");
}

// Puts together type letter, channel count, probe type, range code, number and suffix. Type 3 with
// 6 channels, probe type 0, range code 1 and number 1234 gives "D611-1234-00". The numbers 9998
// and 9999 give an empty name.
CString CV4VekFile::GetLoggerName() const
{
    if (!m_pGlobal0)
        return CString();
    const int32_t id = m_pGlobal0->GetIDNumber();
    if (id == 9999 || id == 9998)
        return CString();
    const int t = m_pGlobal0->GetDeviceType();
    CString name;
    name += t >= 0 && t <= 25 ? static_cast<char>('A' + t) : 'Z';
    const unsigned c = GetChannelCount();
    // One character must hold the count, so 10 channels become 'A', 11 become 'B' and so on.
    name += c < 10 ? static_cast<char>('0' + c) : static_cast<char>('A' + (c - 10));
    name += static_cast<char>('1' + (m_pGlobal1 ? m_pGlobal1->GetProbeType() : 0));
    name += GetRangeCode();
    CString number;
    number.Format("%4d", id);
    number.TrimLeft();
    name += "-";
    name += number;
    name += "-";
    name += t == 0 && id < 100 ? "01" : "00";
    name.TrimRight();
    return name;
}
