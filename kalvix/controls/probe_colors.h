/*
 * Declares plain value classes that hold their lists in vectors and hand out colours by number.
 * Slot lists hold indices into a colour list, and the sizes of both are checked at lookup, so a
 * slot may be set to an index that has no colour. Display properties live inside the probe colours
 * and are copied along with them.
 */
#pragma once
// Colour models of probe traces, overlaid runs, loggers and thermocouple
// types. Values only: they draw nothing. Colours are 0x00BBGGRR.

#include "kalvix/foundation/readable_colour.h"
#include "platform/afx/types.h"

#include <vector>

class CProbeDisplayProperties
{
public:
    CProbeDisplayProperties();
    void SetDefaults();

    int GetLineStyle(int probe) const;
    int GetLineThickness(int probe) const;
    int GetSymbol(int probe) const;
    void SetLineStyle(int probe, int style);
    void SetLineThickness(int probe, int thickness);
    void SetSymbol(int probe, int symbol);
    // Counts the line styles, which stand for all three lists, as these are sized together.
    int GetCount() const { return static_cast<int>(m_lineStyles.size()); }

private:
    std::vector<int> m_lineStyles;
    std::vector<int> m_lineThicknesses;
    std::vector<int> m_symbols;
};

class CProbeColors
{
public:
    static constexpr int kPaletteSize = 48;
    static constexpr int kProbeSlots = 24;
    static constexpr int kOverlayOutlineSlots = 10;

    CProbeColors();
    CProbeColors(const CProbeColors& other);
    CProbeColors& operator=(const CProbeColors& other);

    void SetDefaults();

    int GetPaletteSize() const { return static_cast<int>(m_palette.size()); }
    void GetPaletteColour(int index, COLORREF& colour) const;
    COLORREF GetPaletteColour(int index) const;
    int FindNearestPaletteIndex(COLORREF colour) const;
    int MapLegacyColour(int number) const;

    // Counts as 16 bits, matching the WORD cast the slot methods apply to a probe number.
    WORD GetProbeSlotCount() const { return static_cast<WORD>(m_probeSlots.size()); }
    int GetProbeSlot(int probe) const;
    void SetProbeSlot(int probe, int paletteIndex);
    void SetProbeSlotCount(int count);

    COLORREF GetProbeColour(int probe, int overlay) const;
    COLORREF GetProbeColourOnWhite(int probe, int overlay) const;

    int GetOverlayOutlineCount() const { return static_cast<int>(m_overlaySlots.size()); }
    int GetOverlayOutlineSlot(int overlay) const;
    void SetOverlayOutlineSlot(int overlay, int paletteIndex);
    COLORREF GetOverlayOutlineColour(int overlay) const;

    // Read and set directly by the owners.
    CProbeDisplayProperties m_displayProperties;
    // Nonzero makes GetProbeColour return the palette colour without lightening, whatever the
    // overlay.
    int m_colouredOverlayBorders = 0;

private:
    // Filled only by SetDefaults and read-only from outside, so indices keep their meaning.
    std::vector<COLORREF> m_palette;
    std::vector<int> m_probeSlots;
    std::vector<int> m_overlaySlots;
};

// Starts with eight slots on eight colours, slot i on colour i.
class CLoggerColors
{
public:
    CLoggerColors();
    void SetDefaults();

    COLORREF GetLoggerColour(int n) const;
    int GetLoggerSlot(int n) const;
    WORD GetLoggerSlotCount() const { return static_cast<WORD>(m_slots.size()); }
    void SetLoggerSlot(int n, int colourIndex);
    void SetLoggerSlotCount(int count);

private:
    std::vector<COLORREF> m_colours;
    std::vector<int> m_slots;
};

class CThermocoupleTypeColors
{
public:
    CThermocoupleTypeColors();
    static COLORREF GetDefaultTypeColour(int code);
    int GetTypeColour(int code, COLORREF& colour) const;
    int SetTypeColour(int code, COLORREF colour);

private:
    // Runs parallel to m_codes: the colour at position i belongs to the code at position i.
    std::vector<COLORREF> m_colours;
    std::vector<int> m_codes;
};
