// The profile zones of a reflow recipe as dimension lines above the plot:
// two boundaries, a line with arrow heads between them and the zone's label.
// Profile zones that share oven zones take two rows; a third row shows the
// run's reflow window (from the first moment an enabled temperature probe is
// above the reflow temperature to the last).
#pragma once

#include "kalvix/graph/ui/plugins/g_zones.h"

#include <array>
#include <string>
#include <vector>

class CGProfileZones : public CGZones
{
public:
    explicit CGProfileZones(CVekfile* run);
    explicit CGProfileZones(CProcessFile* process);
    CGProfileZones();
    ~CGProfileZones() override;

    void Reset();
    void SetVekfile(CVekfile* run);
    void SetProcessFile(CProcessFile* process);
    void RebuildAll();
    CVekfile* GetVekfile() const { return m_profileRun; }

    void SetShowProfileZones(BOOL show);
    void SetShowReflowWindow(BOOL show);
    void SetShowLabels(BOOL show);
    BOOL GetShowProfileZones() const { return m_showZones; }
    BOOL GetShowReflowWindow() const { return m_showWindow; }
    BOOL GetShowLabels() const { return m_showLabels; }
    void SetBandLineColour(COLORREF colour);
    void SetBandLineStyle(long style);
    void SetWindowLineColour(COLORREF colour);
    void SetWindowLineStyle(long style);
    void SetWindowLabel(const std::string& text) { m_windowLabel = text; }
    const std::string& GetWindowLabel() const { return m_windowLabel; }
    // A format with one string argument: the profile zone's 1-based number.
    void SetUnnamedZoneFormat(const std::string& format) { m_unnamedFormat = format; }
    const std::string& GetUnnamedZoneFormat() const { return m_unnamedFormat; }

    int GetProfileZoneCount() const { return m_profileCount; }
    const std::vector<std::string>& GetProfileLabels() const { return m_profileLabels; }
    const std::vector<double>& GetProfileStarts() const { return m_profileStarts; }
    const std::vector<double>& GetProfileEnds() const { return m_profileEnds; }
    double GetWindowStart() const { return m_windowStart; }
    double GetWindowEnd() const { return m_windowEnd; }
    // The row (0 or 1) of a profile zone; -1 when it got none.
    int GetRow(int zone) const;

    double GetLineSpeed() const override;
    BOOL OnAttach(CGraph* graph) override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    int DoOnBeforeDrawSeries(CGraph*) override { return 0; }
    int DoOnBeforeDrawAxes(CGraph* chart) override;

private:
    void RebuildProfile();
    void DrawBand(int index);

    std::string m_windowLabel;
    std::string m_unnamedFormat;
    CVekfile* m_profileRun = nullptr;
    BOOL m_showZones = TRUE;
    BOOL m_showWindow = TRUE;
    BOOL m_showLabels = TRUE;
    int m_profileCount = 0;
    std::vector<std::string> m_profileLabels;
    std::vector<double> m_profileStarts;
    std::vector<double> m_profileEnds;
    double m_windowStart = 0;
    double m_windowEnd = 0;
    std::vector<int> m_rows;   // the row of each profile zone, -1 none
    long m_bandStyle = 1;
    long m_windowStyle = 2;
    COLORREF m_bandColour = 0;
    COLORREF m_windowColour = 0xFF0000;
};
