#pragma once
// The graph settings kept in the options file. The probe colour palette lives
// here; the rest of the chart settings are added by the graph views.

#include "kalvix/controls/probe_colors.h"

class CIniFile;

class CGraphOptions
{
public:
    CGraphOptions();

    // Sections "GRAPH" and "COLORS" (the probe colours). 0 without a file.
    int Load(CIniFile* ini);
    int Save(CIniFile* ini) const;
    void RestoreDefaults();

    CProbeColors& GetProbeColors() { return m_probeColors; }
    const CProbeColors& GetProbeColors() const { return m_probeColors; }

private:
    CProbeColors m_probeColors;
};
