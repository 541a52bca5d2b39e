// What the communications set-up dialog shows of a connected logger: the
// layout of its live readings grid, the rows of its details grid and the
// per-run results table of the loggers that keep one.
#pragma once

#include "platform/afx/afxstring.h"

#include <cstdint>
#include <vector>

class CGXGrid;
class CPacketData;
class CProbeColors;
class CProbeProfile;
class CUnitsFormatter;

inline constexpr int kMaxReadingChannels = 20;
inline constexpr COLORREF kReadingsSpareCellColour = 0xF0FBFF;

// The readings grid of n channels: up to 6 channels one label and value
// pair per row, from 7 two pairs side by side; the last data row holds the
// internal temperature.
struct SReadingsGridLayout {
    int dataRows = 0;
    int columns = 0;       // 2 or 4 (label, value, label, value)
    int firstPairRows = 0; // channels in the first pair
};
SReadingsGridLayout GetReadingsGridLayout(int channels);
// The value cell of channel index (from 0): row from 1, column 1 or 3.
void GetReadingCell(int channels, int index, int* row, int* column);

// The channel labels and the header, the internal-temperature row and the
// shaded spare cells. profile null (or not a 21-series logger): every
// channel is a temperature. With colours, a 21-series channel that is no
// humidity pair names its trace colour and carries a marker in it.
void BuildReadingsGrid(CGXGrid* grid, int channels, bool vek21, const CProbeProfile* profile,
                       const CUnitsFormatter* units, const CProbeColors* colours = nullptr);
// The reading of one channel as shown, with its unit: a humidity channel
// with the temperature before it as its companion. profile null: every
// channel is a temperature.
std::string FormatChannelReading(const CPacketData& readings, int channel, const CProbeProfile* profile,
                                 const CUnitsFormatter* units);
// The measurement type of one channel's probe (0 without a profile or past
// its end).
int GetChannelMeasurementType(const CProbeProfile* profile, int channel);
// The unit of one channel's quantity (profile null: a temperature).
std::string GetChannelUnitText(int channel, const CProbeProfile* profile, const CUnitsFormatter* units);
// One record's values into their cells and its last value into the
// internal-temperature row.
void ShowReadings(CGXGrid* grid, int channels, const CPacketData& readings, bool vek21, const CProbeProfile* profile,
                  const CUnitsFormatter* units);

// The highest internal temperature a logger stands (°C): the battery fitted
// decides for the loggers whose limit depends on it.
double GetMaximumInternalTemperature(int loggerType, int batteryType, double reported);
// The battery row: a state text for the levels that are not levels, else
// the level, its unit and the battery type, and whether it is charging.
CString GetBatteryText(bool vek21, int loggerType, int batteryType, int level, bool charging);

// ---- the results some loggers keep for each of their last runs

struct SStoredResultEntry {
    int run = 0;      // from 1
    int channel = 0;  // from 1
    std::int32_t value = 0;
    double maximumTemperature = 0;  // °C
    std::int64_t timeAboveMs[3] = {};
    std::uint32_t alarms = 0;       // the run's alarm word
};
struct SStoredResultsHeader {
    int channels = 0;
    int thresholds[3] = {};  // whole degrees, truncated toward zero
};
// The header of the results (at least 177 bytes); false when it is short.
bool ParseStoredResultsHeader(const std::vector<std::uint8_t>& header, SStoredResultsHeader* parsed);
// The entries of one run record (run from 1): one per channel, ending at the
// first negative value or at the end of the bytes read for the run. Returns
// false when a negative value ended the table.
bool ParseStoredResultsRun(const std::vector<std::uint8_t>& record, int run, int channels,
                           std::vector<SStoredResultEntry>* entries);
