// The vertical zone lines the graph draws over a run (zone entrances, the oven
// start): each line's place, caption, zone label and the zone's set
// temperatures, and the time base they are placed on. Drawing them is the
// chart's business; this holds what it draws.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/types.h"

#include <memory>
#include <vector>

struct SZoneLine {
    int toolIndex = 0;          // the chart tool that draws it, set by the plug-in
    int penWidth = 2;
    COLORREF penColour = 0;
    CString caption;            // drawn at the top of the line
    CString zoneLabel;          // drawn beside the line
    int labelMode = 2;
    void* labelObject = nullptr;   // places and formats the label; not owned
    double position = 0.0;      // milliseconds
    int visible = 1;
    int segment = 0;            // the zone's set temperatures drawn to the next line
    COLORREF segmentColour = 0;
    int segmentWidth = 2;
    int movable = 1;
    std::vector<double> values;   // set temperatures, degrees Celsius
};

class CZoneLines
{
public:
    void SetTimeBase(const COleDateTime& start, const CMilliseconds& ovenStart, const CMilliseconds& duration);
    const COleDateTime& GetStartDateTime() const { return m_start; }
    const CMilliseconds& GetOvenStart() const { return m_ovenStart; }
    const CMilliseconds& GetRunDuration() const { return m_duration; }
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    // Takes the line; its tool index is its place among the lines.
    void AddLine(std::unique_ptr<SZoneLine> line);
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const SZoneLine* GetLine(int index) const;
    void RemoveAllLines() { m_lines.clear(); }

private:
    COleDateTime m_start;
    CMilliseconds m_ovenStart;
    CMilliseconds m_duration;
    int m_nDisplayMode = 0;
    std::vector<std::unique_ptr<SZoneLine>> m_lines;
};

class COven;
class CProbeColors;
class CRecipe;
class CVekfile;

// What the graph's display settings give the zone lines.
struct SOvenStartCursorOptions {
    void* labelObject = nullptr;
    bool showSetTemperatures = false;
    int displayMode = 0;
    // Both set temperatures of a zone (the oven family reads its option for
    // ovens with lower and upper heaters), else only the second.
    bool bothTemperatures = true;
};

// What the line at the entrance of a zone inside the oven shows beside its
// place: the zone's name (or "#n" for the n-th heated zone; none for an
// unheated zone) and, when the set temperatures are shown and the recipe
// gives them for the zone (insideIndex counts the zones inside the oven from
// 0), the zone's set temperatures in degrees Celsius drawn on to the next
// line (segment set when the zone is not timed in the settings).
struct SZoneLineContent {
    CString zoneLabel;
    int segment = 0;
    std::vector<double> values;
};
SZoneLineContent GetZoneLineContent(const COven& oven, int zoneIndex, int insideIndex, const CRecipe* recipe,
                                    const SOvenStartCursorOptions& options);

// The caption of the oven-start line: string 650 in the installation's
// industry wording.
CString GetOvenStartCursorCaption();

// One line at the entrance of every zone inside the oven (the first with the
// oven-start caption, labelled by name or "#n" for heated zones, with the
// zone's set temperatures when shown) and a closing line at the end of the
// last; without zones (or with showZones off) one caption line at 0 and, for
// the light families without a cursor, a second at the time given.
void BuildOvenStartCursorLines(CZoneLines* plugin, const CVekfile* run, const CProbeColors* palette,
                               const SOvenStartCursorOptions& options, const CMilliseconds& time, bool showZones,
                               bool fixedStart, bool lightFamily, const void* existingCursor);
