#include "kalvix/graph/graph_options.h"

#include "kalvix/options/ini_file.h"

#include <string>

namespace {

const char kGraph[] = "GRAPH";
const char kColors[] = "COLORS";

std::string Numbered(const char* prefix, int n)
{
    return prefix + CIniFile::FormatInt(n);
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

CGraphOptions::CGraphOptions() = default;

void CGraphOptions::RestoreDefaults()
{
    m_probeColors = CProbeColors();
}

int CGraphOptions::Load(CIniFile* ini)
{
    if (!ini)
        return 0;
    CProbeColors& c = m_probeColors;
    int version = 1;
    ini->ReadInt(kColors, "ProbeColorsVersion", version);
    for (int p = 0; p < CProbeColors::kProbeSlots; ++p)
    {
        int v;
        if (ini->ReadInt(kColors, Numbered("ProbeColor", p), v))
        {
            if (version < 2)
                v = c.MapLegacyColour(v);
            else if (v < 0 || v >= c.GetPaletteSize())
                v = 0;
            c.SetProbeSlot(p, v);
        }
        if (ini->ReadInt(kColors, Numbered("ProbeLineThickness", p), v))
            c.m_displayProperties.SetLineThickness(p, Clamp(v, 1, 5));
        if (ini->ReadInt(kColors, Numbered("ProbeLineStyle", p), v))
            c.m_displayProperties.SetLineStyle(p, Clamp(v, 0, 4));
        if (ini->ReadInt(kColors, Numbered("ProbeSymbol", p), v))
            c.m_displayProperties.SetSymbol(p, Clamp(v, 0, 7));
    }
    for (int k = 0; k < c.GetOverlayOutlineCount(); ++k)
    {
        int v;
        if (ini->ReadInt(kColors, Numbered("OverlayOutlineColor", k), v))
            c.SetOverlayOutlineSlot(k, (v < 0 || v >= c.GetPaletteSize()) ? 0 : v);
    }
    ini->ReadInt(kGraph, "DrawColoredBorderForOverlayTraces", c.m_colouredOverlayBorders);
    return 1;
}

int CGraphOptions::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    const CProbeColors& c = m_probeColors;
    ini->WriteInt(kColors, "ProbeColorsVersion", 2);
    for (int p = 0; p < CProbeColors::kProbeSlots; ++p)
    {
        ini->WriteInt(kColors, Numbered("ProbeColor", p), c.GetProbeSlot(p));
        ini->WriteInt(kColors, Numbered("ProbeLineThickness", p), c.m_displayProperties.GetLineThickness(p));
        ini->WriteInt(kColors, Numbered("ProbeLineStyle", p), c.m_displayProperties.GetLineStyle(p));
        ini->WriteInt(kColors, Numbered("ProbeSymbol", p), c.m_displayProperties.GetSymbol(p));
    }
    for (int k = 0; k < c.GetOverlayOutlineCount(); ++k)
        ini->WriteInt(kColors, Numbered("OverlayOutlineColor", k), c.GetOverlayOutlineSlot(k));
    ini->WriteInt(kGraph, "DrawColoredBorderForOverlayTraces", c.m_colouredOverlayBorders);
    return 1;
}
