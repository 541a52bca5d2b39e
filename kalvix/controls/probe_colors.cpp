/*
 * Turns probe, overlay, logger and thermocouple type numbers into colours. Probes, outlines and
 * loggers are looked up in two steps: the number picks a slot, and the slot holds an index into a
 * colour table, so recolouring means changing a slot and not the table. The colour lookups wrap a
 * number past the last slot, while the slot getters return 0 for it and the slot setters grow the
 * list. Thermocouple types have no slots; their codes are searched for one by one. Constructors
 * fill in the defaults, so an object can be queried at once.
 */
#include "kalvix/controls/probe_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Six rows of eight, a grey and seven hues, going from light to dark. Slots store positions in
// this table, so reordering it recolours the defaults. Index 17 is row 2, column 1: pure red, as
// red is the low byte.
const COLORREF kPalette[CProbeColors::kPaletteSize] = {
    0xFFFFFF, 0xC0C0FF, 0xC5E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
    0xD0D0D0, 0x8080FF, 0x80E0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,
    0xB2B2B2, 0x0000FF, 0x00C0FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
    0x808080, 0x0000C0, 0x0080FF, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0,
    0x505050, 0x000080, 0x0056C0, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
    0x282828, 0x000050, 0x003264, 0x005050, 0x005000, 0x505000, 0x500000, 0x500050,
};

// Probe 8 takes the navy (38), not the light cyan (13) that hardly shows on
// white paper or a white graph.
const int kProbeSlotDefaults[CProbeColors::kProbeSlots] = {
    17, 28, 22, 41, 23, 35, 39, 38, 37, 33, 19, 36, 38, 0, 9, 20, 28, 17, 28, 22, 41, 23, 35, 39,
};

// Palette indices, not colours: overlay 2 gets entry 12, the light green 0x80FF80.
const int kOverlayDefaults[CProbeColors::kOverlayOutlineSlots] = {0, 10, 12, 5, 7, 1, 8, 27, 14, 28};

const int kLighten[4] = {80, 120, 140, 150};

// These need not be palette colours, as MapLegacyColour picks the nearest entry: number 1,
// 0x00C800, lands on entry 28, 0x00C000, at a distance of 8.
const COLORREF kLegacyColours[18] = {
    0x0000FF, 0x00C800, 0xFF0000, 0x000000, 0xFF00FF, 0xFFFF00, 0x800080, 0x008080, 0x808000,
    0x000080, 0x00FFFF, 0x008000, 0x800000, 0x800000, 0x7F7FFF, 0x00FF00, 0x7F7F7F, 0x84BD21,
};

const COLORREF kLoggerColours[8] = {
    0xFFFFFF, 0x00FFFF, 0xFFBCFF, 0x00FF00, 0xFFFFC0, 0xC0C0FF, 0xC0FFC0, 0xC6D5EC,
};

struct TypeColour { int code; COLORREF colour; };
const TypeColour kTypeColours[] = {
    {2, 0x008400}, {3, 0xFFFFFF}, {4, 0xFF8CFF}, {5, 0x085AD6}, {6, 0x085AD6}, {7, 0xFF0000},
    {8, 0xB57BD6}, {9, 0x000000}, {10, 0x000000}, {100, 0xFFFFFF}, {101, 0xFFFFFF},
};

// The remainder keeps the sign of value: 30 % 24 is 6, but -1 % 24 is -1. Callers must test for a
// negative result before indexing, and count must not be zero.
int PositiveModulo(int value, int count)
{
    return value % count;
}

} // namespace

// ---------------------------------------------------------------------------
// CProbeDisplayProperties

CProbeDisplayProperties::CProbeDisplayProperties()
{
    SetDefaults();
}

// All three lists get the same length. GetLineThickness relies on that, since it wraps by the
// number of line styles.
void CProbeDisplayProperties::SetDefaults()
{
    m_lineStyles.assign(CProbeColors::kProbeSlots, 0);
    m_lineThicknesses.assign(CProbeColors::kProbeSlots, 1);
    m_symbols.resize(CProbeColors::kProbeSlots);
    for (int i = 0; i < CProbeColors::kProbeSlots; ++i)
        m_symbols[i] = i % 7;
}

int CProbeDisplayProperties::GetLineStyle(int probe) const
{
    if (m_lineStyles.empty())
        return 0;
    int i = PositiveModulo(probe, GetCount());
    return i < 0 ? 0 : m_lineStyles[i];
}

int CProbeDisplayProperties::GetLineThickness(int probe) const
{
    if (m_lineThicknesses.empty())
        return 1;
    int i = PositiveModulo(probe, GetCount());
    return i < 0 ? 1 : m_lineThicknesses[i];
}

// Symbols do not wrap as styles and thicknesses do: probe 30 gives 0, not the symbol of probe 6.
int CProbeDisplayProperties::GetSymbol(int probe) const
{
    return (probe >= 0 && probe < static_cast<int>(m_symbols.size())) ? m_symbols[probe] : 0;
}

void CProbeDisplayProperties::SetLineStyle(int probe, int style)
{
    if (probe >= 0 && probe < static_cast<int>(m_lineStyles.size()))
        m_lineStyles[probe] = style;
}

void CProbeDisplayProperties::SetLineThickness(int probe, int thickness)
{
    if (probe >= 0 && probe < static_cast<int>(m_lineThicknesses.size()))
        m_lineThicknesses[probe] = thickness;
}

void CProbeDisplayProperties::SetSymbol(int probe, int symbol)
{
    if (probe >= 0 && probe < static_cast<int>(m_symbols.size()))
        m_symbols[probe] = symbol;
}

// ---------------------------------------------------------------------------
// CProbeColors

CProbeColors::CProbeColors()
{
    SetDefaults();
}

CProbeColors::CProbeColors(const CProbeColors& other)
{
    SetDefaults();
    *this = other;
}

// The palette is not copied but rebuilt by SetDefaults, which is enough because no other method
// changes it. A new member has to be added here by hand, or copies will not receive it.
CProbeColors& CProbeColors::operator=(const CProbeColors& other)
{
    // Without this test SetDefaults would overwrite the object's own slots before they were
    // copied.
    if (this == &other)
        return *this;
    SetDefaults();
    m_probeSlots = other.m_probeSlots;
    m_displayProperties = other.m_displayProperties;
    m_overlaySlots = other.m_overlaySlots;
    m_colouredOverlayBorders = other.m_colouredOverlayBorders;
    return *this;
}

// Outline slots beyond the first ten keep their values, and the display properties and
// m_colouredOverlayBorders are not reset.
void CProbeColors::SetDefaults()
{
    m_palette.assign(kPalette, kPalette + kPaletteSize);
    m_probeSlots.assign(kProbeSlotDefaults, kProbeSlotDefaults + kProbeSlots);
    if (m_overlaySlots.size() < static_cast<size_t>(kOverlayOutlineSlots))
        m_overlaySlots.resize(kOverlayOutlineSlots);
    for (int i = 0; i < kOverlayOutlineSlots; ++i)
        m_overlaySlots[i] = kOverlayDefaults[i];
}

void CProbeColors::GetPaletteColour(int index, COLORREF& colour) const
{
    colour = 0;
    if (index >= 0 && index < GetPaletteSize())
        colour = m_palette[index];
}

COLORREF CProbeColors::GetPaletteColour(int index) const
{
    COLORREF colour;
    GetPaletteColour(index, colour);
    return colour;
}

// Distance is the sum of the three channel differences. The strict comparison keeps the lowest
// index on a tie: black is 80 away from entries 41, 44 and 46, and 41 is returned.
int CProbeColors::FindNearestPaletteIndex(COLORREF colour) const
{
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // The largest possible distance, 3 * 255.
    int best = 765;
    int result = 0;
    for (int i = 0; i < GetPaletteSize(); ++i)
    {
        const COLORREF p = m_palette[i];
        const int d = std::abs(r - GetRValue(p)) + std::abs(g - GetGValue(p)) + std::abs(b - GetBValue(p));
        if (d < best)
        {
            best = d;
            result = i;
            if (d == 0)
                break;
        }
    }
    return result;
}

int CProbeColors::MapLegacyColour(int number) const
{
    if (number < 0 || number > 17)
        return 0;
    return FindNearestPaletteIndex(kLegacyColours[number]);
}

// The cast makes a negative probe large, -1 becoming 65535, so one comparison covers both ends.
int CProbeColors::GetProbeSlot(int probe) const
{
    const unsigned p = static_cast<WORD>(probe);
    return p < m_probeSlots.size() ? m_probeSlots[p] : 0;
}

// Slots created on the way hold 0: setting probe 30 in a list of 24 makes 31 slots, with 24 to 29
// on palette entry 0. Growing also changes where GetProbeColour wraps.
void CProbeColors::SetProbeSlot(int probe, int paletteIndex)
{
    const unsigned p = static_cast<WORD>(probe);
    if (p >= m_probeSlots.size())
        m_probeSlots.resize(p + 1);
    m_probeSlots[p] = paletteIndex;
}

// Earlier choices are lost, as slot i gets palette index i. Slots from 48 on point past the
// palette and show as black.
void CProbeColors::SetProbeSlotCount(int count)
{
    const unsigned n = static_cast<WORD>(count);
    m_probeSlots.resize(n);
    for (unsigned i = 0; i < n; ++i)
        m_probeSlots[i] = static_cast<int>(i);
}

// Overlay -1 asks for the plain colour; other overlays are lightened unless
// m_colouredOverlayBorders is set. Probe 0 with overlay 2 reads slot value 17, red 0x0000FF, and
// adds 140 to each channel, giving 0x8C8CFF.
COLORREF CProbeColors::GetProbeColour(int probe, int overlay) const
{
    if (m_probeSlots.empty())
        return 0;
    const unsigned slot = static_cast<WORD>(probe) % m_probeSlots.size();
    const int index = m_probeSlots[slot];
    if (index < 0 || index >= GetPaletteSize())
        return 0;
    const COLORREF colour = m_palette[index];
    if (overlay == -1 || m_colouredOverlayBorders)
        return colour;
    // The remainder can be negative: overlay -2 gives -2, moved up to 2, so the index into
    // kLighten stays within 0 to 3.
    int m = overlay % 4;
    if (m < 0)
        m += 4;
    const int step = kLighten[m];
    // The cap matters because RGB keeps one byte per channel: 192 + 120 is 312, which would be
    // stored as 56.
    auto lighten = [step](int c) { return c + step < 255 ? c + step : 255; };
    return RGB(lighten(GetRValue(colour)), lighten(GetGValue(colour)), lighten(GetBValue(colour)));
}

// Just exact white turns black, including a colour that lightening has raised to white; near
// whites stay as they are.
COLORREF CProbeColors::GetProbeColourOnWhite(int probe, int overlay) const
{
    const COLORREF c = GetProbeColour(probe, overlay);
    return c == 0xFFFFFF ? 0 : c;
}

int CProbeColors::GetOverlayOutlineSlot(int overlay) const
{
    return (overlay >= 0 && overlay < GetOverlayOutlineCount()) ? m_overlaySlots[overlay] : 0;
}

void CProbeColors::SetOverlayOutlineSlot(int overlay, int paletteIndex)
{
    if (overlay < 0)
        return;
    if (overlay >= GetOverlayOutlineCount())
        m_overlaySlots.resize(overlay + 1);
    m_overlaySlots[overlay] = paletteIndex;
}

// Overlay 12 of ten slots uses slot 2, while -1 leaves a negative remainder and gives white, the
// answer for every failed lookup here.
COLORREF CProbeColors::GetOverlayOutlineColour(int overlay) const
{
    if (m_overlaySlots.empty())
        return 0xFFFFFF;
    const int slot = overlay % GetOverlayOutlineCount();
    if (slot < 0)
        return 0xFFFFFF;
    const int index = m_overlaySlots[slot];
    if (index < 0 || index >= GetPaletteSize())
        return 0xFFFFFF;
    return m_palette[index];
}

// ---------------------------------------------------------------------------
// CLoggerColors

CLoggerColors::CLoggerColors()
{
    SetDefaults();
}

void CLoggerColors::SetDefaults()
{
    m_colours.assign(kLoggerColours, kLoggerColours + 8);
    m_slots.resize(8);
    for (int i = 0; i < 8; ++i)
        m_slots[i] = i;
}

// A slot may hold an index beyond the colour list, which reads as black.
COLORREF CLoggerColors::GetLoggerColour(int n) const
{
    if (m_slots.empty())
        return 0;
    const int index = m_slots[static_cast<WORD>(n) % m_slots.size()];
    return (index >= 0 && index < static_cast<int>(m_colours.size())) ? m_colours[index] : 0;
}

int CLoggerColors::GetLoggerSlot(int n) const
{
    const unsigned i = static_cast<WORD>(n);
    return i < m_slots.size() ? m_slots[i] : 0;
}

void CLoggerColors::SetLoggerSlot(int n, int colourIndex)
{
    const unsigned i = static_cast<WORD>(n);
    if (i >= m_slots.size())
        m_slots.resize(i + 1);
    m_slots[i] = colourIndex;
}

// The colour list does not grow with the slots, so slots 8 and up read as black until
// SetLoggerSlot points them at 0 to 7.
void CLoggerColors::SetLoggerSlotCount(int count)
{
    const unsigned n = static_cast<WORD>(count);
    m_slots.resize(n);
    for (unsigned i = 0; i < n; ++i)
        m_slots[i] = static_cast<int>(i);
}

// ---------------------------------------------------------------------------
// CThermocoupleTypeColors

CThermocoupleTypeColors::CThermocoupleTypeColors()
{
    for (const TypeColour& t : kTypeColours)
    {
        m_codes.push_back(t.code);
        m_colours.push_back(t.colour);
    }
}

// Reads the constant table, so changes made with SetTypeColour do not show here. An unknown code
// gives 0, which is also the colour of codes 9 and 10.
COLORREF CThermocoupleTypeColors::GetDefaultTypeColour(int code)
{
    for (const TypeColour& t : kTypeColours)
        if (t.code == code)
            return t.colour;
    return 0;
}

// Returns 1 when the code is found; on 0 the caller's colour is left untouched.
int CThermocoupleTypeColors::GetTypeColour(int code, COLORREF& colour) const
{
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code)
        {
            colour = m_colours[i];
            return 1;
        }
    return 0;
}

// Recolours known codes and never adds one; 0 means nothing changed.
int CThermocoupleTypeColors::SetTypeColour(int code, COLORREF colour)
{
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code)
        {
            m_colours[i] = colour;
            return 1;
        }
    return 0;
}
