/*
 * Lays out and fills the grid of live channel readings, words the battery state and temperature
 * limit, and decodes stored result records from raw bytes. BuildReadingsGrid must run before
 * ShowReadings, because it sets the rows and columns the values are written into. Both find a
 * channel's cell through GetReadingCell, so they must be given the same channel count or values
 * land beside the wrong labels. In both, the probe profile counts only when vek21 is set;
 * otherwise the channels are handled as temperatures. Nothing is kept between calls: results go to
 * the grid, the return value or the output arguments.
 */
#include "kalvix/comms/ui/logger_details_grids.h"

#include "grid/grid.h"
#include "grid/marker_cell.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/color_picker_combo.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace logger_details_grids {
namespace {

constexpr UINT kChannelHeaderString = 399;
constexpr UINT kVek21ValueHeaderString = 299;
constexpr UINT kValueHeaderString = 38600;
constexpr UINT kChannelLabelString = 433;
constexpr UINT kUnitFormatString = 309;
constexpr UINT kVek21InternalString = 301;
constexpr UINT kInternalString = 1065;
constexpr UINT kChargeBatteryString = 1991;
constexpr UINT kBatteryUnknownString = 708;
constexpr UINT kBatteryFlatString = 699;
constexpr UINT kBatteryMissingString = 718;
constexpr UINT kBatteryLowString = 697;
constexpr UINT kBatteryPercentString = 693;
constexpr UINT kChargingString = 2454;
// A run record starts with 16 bytes that hold the alarm word, then has 28 bytes per channel. The
// third channel starts at 16 + 2 * 28 = 72, so the record must have at least 100 bytes to include
// it.
constexpr size_t kStoredRecordStart = 16;
constexpr size_t kStoredEntryBytes = 28;

CString DetailsText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Puts the insert in place of each "%1" of the text; a text without that mark comes back
// unchanged.
CString WithInsert(UINT id, const std::string& insert)
{
    CString text = DetailsText(id);
    text.Replace("%1", insert.c_str());
    return text;
}

// Reads four bytes, lowest first: 10 00 00 00 in hex gives 16. The index is not checked here, so
// the caller must make sure that at + 3 lies inside the vector.
std::int32_t ReadInt32(const std::vector<std::uint8_t>& bytes, size_t at)
{
    // The value is assembled unsigned, so a set top bit can be shifted in without signed overflow.
    // Four FF bytes become -1 only at the final cast.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes[at + static_cast<size_t>(i)];
    return static_cast<std::int32_t>(v);
}

std::string TemperatureUnit(const CUnitsFormatter* units)
{
    // The literal is split because C is also a hex digit and would otherwise be read as part of
    // the escape. The degree sign is the single Latin-1 byte B0.
    return units != nullptr ? units->GetTemperatureUnitText() : std::string("\xB0""C");
}

// Gives the number without its unit, which callers append. Without a formatter it is Celsius with
// one decimal, so 21.46 becomes "21.5".
std::string TemperatureText(const CUnitsFormatter* units, double celsius)
{
    if (units == nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", celsius);
        return text;
    }
    return units->FormatTemperature(celsius, true);
}

} // namespace
} // namespace logger_details_grids

// The 0 for a missing profile or probe matches none of the special types, so the callers here
// treat such a channel as a temperature.
int GetChannelMeasurementType(const CProbeProfile* profile, int channel)
{
    const CProbe* probe = profile != nullptr ? profile->GetProbe(channel) : nullptr;
    return probe != nullptr ? probe->GetMeasurementType() : 0;
}

SReadingsGridLayout GetReadingsGridLayout(int channels)
{
    SReadingsGridLayout layout;
    // A negative count is handled as no channels, which still leaves one data row for the internal
    // temperature.
    if (channels < 0)
        channels = 0;
    channels = std::min(channels, kMaxReadingChannels);
    if (channels <= 6) {
        layout.dataRows = channels + 1;
        layout.columns = 2;
        layout.firstPairRows = channels;
    } else {
        // Rounding up gives the odd channel to the left pair: 7 channels make 4 rows on the left,
        // 3 on the right and 5 data rows with the internal temperature.
        layout.firstPairRows = (channels + 1) / 2;
        layout.dataRows = layout.firstPairRows + 1;
        layout.columns = 4;
    }
    return layout;
}

// Fills the left pair from top to bottom before the right one. With 7 channels, index 3 goes to
// row 4, column 1, and index 4 to row 1, column 3. The label belongs one column to the left of the
// returned cell.
void GetReadingCell(int channels, int index, int* row, int* column)
{
    const SReadingsGridLayout layout = GetReadingsGridLayout(channels);
    if (layout.columns == 2 || index < layout.firstPairRows) {
        *row = index + 1;
        *column = 1;
    } else {
        *row = index - layout.firstPairRows + 1;
        *column = 3;
    }
}

void BuildReadingsGrid(CGXGrid* grid, int channels, bool vek21, const CProbeProfile* profile,
                       const CUnitsFormatter* units, const CProbeColors* colours)
{
    using namespace logger_details_grids;
    channels = std::min(std::max(channels, 0), kMaxReadingChannels);
    const SReadingsGridLayout layout = GetReadingsGridLayout(channels);
    // Going through zero removes the rows of an earlier build, instead of keeping those that fit
    // into the new count.
    grid->SetRowCount(0);
    grid->SetRowCount(static_cast<ROWCOL>(layout.dataRows));
    // Column 0 is not part of the count, so a layout of 2 columns sets 1 and uses columns 0 and 1.
    // Row 0, the header, is likewise extra to the data rows.
    grid->SetColCount(static_cast<ROWCOL>(layout.columns - 1));
    grid->SetFrozenRows(1);
    // On a 21-series logger the channels may measure different quantities, so the unit goes into
    // each label when a profile is given. Other loggers have one temperature unit, named in the
    // header.
    const CString valueHeader =
        vek21 ? DetailsText(kVek21ValueHeaderString) : WithInsert(kValueHeaderString, TemperatureUnit(units));
    for (int pair = 0; pair < layout.columns / 2; ++pair) {
        grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(pair * 2)), DetailsText(kChannelHeaderString));
        grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(pair * 2 + 1)), valueHeader);
    }
    const bool withProfile = vek21 && profile != nullptr;
    for (int i = 0; i < channels; ++i) {
        int row = 0, column = 0;
        GetReadingCell(channels, i, &row, &column);
        CString label = DetailsText(kChannelLabelString);
        char number[16];
        std::snprintf(number, sizeof number, "%d", i + 1);
        label += number;
        if (withProfile) {
            const int type = GetChannelMeasurementType(profile, i);
            const std::string unit = GetChannelUnitText(i, profile, units);
            label += " ";
            label += WithInsert(kUnitFormatString, unit);
            // Type 3 channels get neither colour name nor marker. Without colours the label ends
            // at the unit.
            if (type != 3 && colours != nullptr) {
                // The colour the probe's trace is drawn in (a run's own,
                // not an overlay's lighter one).
                const COLORREF trace = colours->GetProbeColour(i, -1);
                label += "  ";
                label += CColorPickerCB::GetNearestColourName(trace);
                const DWORD labelColumn = static_cast<DWORD>(column - 1);
                grid->MakeCellAMarker(static_cast<DWORD>(row), labelColumn, 0, TRUE);
                grid->SetMarkerMode(static_cast<DWORD>(row), labelColumn, GX_MARKER_WITH_TEXT);
                grid->SetMarkerColor(static_cast<DWORD>(row), labelColumn, trace);
            }
        }
        grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column - 1)), label);
    }
    const ROWCOL last = static_cast<ROWCOL>(layout.dataRows);
    grid->SetValueRange(CGXRange(last, 0), vek21 ? WithInsert(kVek21InternalString, TemperatureUnit(units))
                                                 : DetailsText(kInternalString));
    // The internal temperature uses only the left pair of the last row, so the right pair is
    // merged and shaded.
    if (layout.columns == 4) {
        const CGXStyle spare = CGXStyle().SetInterior(kReadingsSpareCellColour);
        grid->SetCoveredCellsRowCol(last, 2, last, 3);
        grid->SetStyleRange(CGXRange(last, 2), spare, gxApplyNew);
        // An odd count leaves one more free pair at the right: with 7 channels it is row 4, next
        // to the fourth channel.
        if (channels % 2 == 1) {
            const ROWCOL empty = static_cast<ROWCOL>(layout.firstPairRows);
            grid->SetCoveredCellsRowCol(empty, 2, empty, 3);
            grid->SetStyleRange(CGXRange(empty, 2), spare, gxApplyNew);
        }
    }
}

std::string FormatChannelReading(const CPacketData& readings, int channel, const CProbeProfile* profile,
                                 const CUnitsFormatter* units)
{
    using namespace logger_details_grids;
    // Starts at zero so that a defined number is shown even if the call leaves it untouched.
    double value = 0;
    readings.GetReading(channel, &value);
    const int type = profile != nullptr ? GetChannelMeasurementType(profile, channel) : 0;
    // Two neighbouring type 3 channels form a pair only when the first has an even index. Of
    // channels 0 and 1, channel 1 is the humidity and channel 0 falls through to the temperature
    // format below. Channel 2 never pairs with channel 1, but starts the next pair.
    if (units != nullptr && type == 3 && channel > 0 && GetChannelMeasurementType(profile, channel - 1) == 3 &&
        (channel % 2) == 1) {
        double temperature = 0;
        readings.GetReading(channel - 1, &temperature);
        return units->FormatHumidity(value, temperature, false, 0, 0, false, 0);
    }
    if (units != nullptr && (type == 5 || type == 6))
        return units->FormatValue(value) + " " + units->GetQuantityUnitText(type);
    return TemperatureText(units, value) + " " + TemperatureUnit(units);
}

std::string GetChannelUnitText(int channel, const CProbeProfile* profile, const CUnitsFormatter* units)
{
    using namespace logger_details_grids;
    const int type = profile != nullptr ? GetChannelMeasurementType(profile, channel) : 0;
    if (type == 3) {
        // This is the same pairing test as in FormatChannelReading. The two must change together,
        // or a label would name another unit than its value carries.
        const bool second = channel > 0 && GetChannelMeasurementType(profile, channel - 1) == 3 && (channel % 2) == 1;
        return second && units != nullptr ? units->GetHumidityUnitText() : TemperatureUnit(units);
    }
    return units != nullptr && type != 0 ? units->GetQuantityUnitText(type) : TemperatureUnit(units);
}

void ShowReadings(CGXGrid* grid, int channels, const CPacketData& readings, bool vek21, const CProbeProfile* profile,
                  const CUnitsFormatter* units)
{
    using namespace logger_details_grids;
    if (grid == nullptr || channels <= 0)
        return;
    channels = std::min(channels, kMaxReadingChannels);
    const int count = readings.GetReadingCount();
    const bool withProfile = vek21 && profile != nullptr;
    // A record with fewer values than the grid has channels leaves the remaining cells as they
    // were; surplus values get no channel cell.
    for (int i = 0; i < std::min(count, kMaxReadingChannels) && i < channels; ++i) {
        double value = 0;
        readings.GetReading(i, &value);
        int row = 0, column = 0;
        GetReadingCell(channels, i, &row, &column);
        const std::string text = FormatChannelReading(readings, i, withProfile ? profile : nullptr, units);
        grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), CString(text.c_str()));
    }
    // The last value of a record is the internal temperature: of 9 values it is index 8. An empty
    // record leaves the row untouched, and the test also keeps the index from becoming -1.
    if (count > 0) {
        double internal = 0;
        readings.GetReading(count - 1, &internal);
        const ROWCOL last = static_cast<ROWCOL>(GetReadingsGridLayout(channels).dataRows);
        grid->SetValueRange(CGXRange(last, 1),
                            CString((TemperatureText(units, internal) + " " + TemperatureUnit(units)).c_str()));
    }
}

double GetMaximumInternalTemperature(int loggerType, int batteryType, double reported)
{
    // Only these three types take their limit from the battery. Type 24 with battery type 12 gives
    // 70 whatever was reported, while type 25 returns the reported value.
    if (loggerType != 23 && loggerType != 24 && loggerType != 26)
        return reported;
    switch (batteryType) {
    case 9: return 55.0;
    case 10:
    case 12:
    case 13:
    case 14: return 70.0;
    case 15: return 110.0;
    default: return reported;
    }
}

CString GetBatteryText(bool vek21, int loggerType, int batteryType, int level, bool charging)
{
    using namespace logger_details_grids;
    CString text;
    // Level 0 is a state text only for a 21-series logger with battery type 0; with another
    // battery type it is shown as the number 0. Negative levels are codes from -5 to -2, and a
    // level in this branch without a code of its own, such as -1, leaves the text empty.
    if ((vek21 && batteryType == 0) || level < 0) {
        UINT id = 0;
        if (level == 0)
            id = kChargeBatteryString;
        else if (level == -5)
            id = kBatteryUnknownString;
        else if (level == -4)
            id = kBatteryFlatString;
        else if (level == -3)
            id = kBatteryMissingString;
        else if (level == -2)
            id = kBatteryLowString;
        if (id != 0)
            text = DetailsText(id);
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%d", level);
        text = number;
        const bool unitShown = batteryType != 15 || IsNotLoggerType23Or25Or26(loggerType);
        if (unitShown)
            text += DetailsText(kBatteryPercentString);
        const std::string name = GetBatteryTypeName(batteryType);
        if (!name.empty())
            text += CString(" (") + name.c_str() + ")";
    }
    // The charging note is added to state texts and levels alike, and the space is left out when
    // nothing stands before it.
    if (charging) {
        if (!text.IsEmpty())
            text += " ";
        text += DetailsText(kChargingString);
    }
    return text;
}

bool ParseStoredResultsHeader(const std::vector<std::uint8_t>& header, SStoredResultsHeader* parsed)
{
    using namespace logger_details_grids;
    // The highest byte read is index 176, hence 177 bytes. The thresholds end at byte 95 and are
    // covered by the same check.
    if (header.size() < 177 || parsed == nullptr)
        return false;
    parsed->channels = header[176];
    const size_t offsets[3] = {68, 80, 92};
    // Thresholds are stored in sixteenths of a degree: 1000 becomes 62 and -1000 becomes -62, as
    // integer division drops the fraction.
    for (int i = 0; i < 3; ++i)
        parsed->thresholds[i] = ReadInt32(header, offsets[i]) / 16;
    return true;
}

bool ParseStoredResultsRun(const std::vector<std::uint8_t>& record, int run, int channels,
                           std::vector<SStoredResultEntry>* entries)
{
    using namespace logger_details_grids;
    // A record too short for its alarm word adds no entries but still returns true, since false is
    // kept for a negative value that ends the table.
    if (record.size() < 4)
        return true;
    const std::uint32_t alarms = static_cast<std::uint32_t>(ReadInt32(record, 0));
    for (int channel = 0; channel < channels; ++channel) {
        const size_t at = kStoredRecordStart + static_cast<size_t>(channel) * kStoredEntryBytes;
        // The channel count comes from the header and may promise more
        // entries than the run's record holds.
        if (at + kStoredEntryBytes > record.size())
            break;
        SStoredResultEntry entry;
        entry.value = ReadInt32(record, at);
        // Checked before the entry is appended, so the negative one is dropped while the entries
        // of the channels before it stay in the vector.
        if (entry.value < 0)
            return false;
        entry.run = run;
        entry.channel = channel + 1;
        // The same sixteenths as in the header, but here the fraction is kept: 1000 gives 62.5.
        entry.maximumTemperature = ReadInt32(record, at + 4) * 0.0625;
        // Times are counted in steps of 50 ms, so 1200 becomes 60000 ms. The count is widened
        // before the multiplication, because above 42,949,672 the product no longer fits into 32
        // bits.
        for (int t = 0; t < 3; ++t)
            entry.timeAboveMs[t] = static_cast<std::int64_t>(ReadInt32(record, at + 8 + 4 * static_cast<size_t>(t))) * 50;
        entry.alarms = alarms;
        // Entries are appended and the vector is not cleared, so a caller can gather several runs
        // in one list.
        entries->push_back(entry);
    }
    return true;
}
