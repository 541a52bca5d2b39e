// The result grid of a run's reflow results set: per temperature probe the
// slopes and exit temperature of every profile zone and the whole-profile
// figures (slopes, rise times, time above liquidus, peak, delta T), one
// section after another in the order of the profile zones, with an optional
// specification line that shows the limits.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/result_grids/reflow_set_lookup.h"

#include <vector>

class CAnalysis;
class CAnalysisParameters;
class CReflowAnalysisDisplayOptions;
class CReflowRecipe;
class CResult;
class CProfileZone;


class CAnalysisReflowResultsSetGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33756;
    static constexpr int kItems = kReflowSetItems;
    static constexpr int kZoneValues = kReflowZoneValues;

    CAnalysisReflowResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                  CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    int GetOrientation() override;

    // The analysis of the type (zone -1: the whole profile's) in the results
    // set of the probe at the position; the position becomes the probe's
    // row in its run's results. Null when there is none.
    CAnalysis* FindReflowAnalysis(int& probePosition, int type, int zoneIndex, int probeOrder, int resultsSetIndex);
    CString GetProfileZoneTitle(const CProfileZone* zone, int zoneNumber) const;

    // One section of the layout: a profile zone, or the profile (zone -1).
    struct SSection
    {
        int zone = -1;
        int first = 0;
        bool last = false;
        bool rising = true;
    };
    const std::vector<SSection>& GetSections() const { return m_sections; }
    int HasSpecificationLine() const { return m_bSpecificationLine; }

private:
    bool Prepare(bool updating);
    void PlanSections(bool probesInRows);
    bool IsItemShown(int item) const;
    bool IsZoneValueShown(int zone, int value) const;
    CString ItemHeading(int item, bool probesInRows) const;
    CString ZoneHeading(int value, bool probesInRows) const;
    void BuildProbeRows(int probes);
    void BuildProbeColumns(int probes);
    void BuildZoneColumns(const SSection& section);
    void BuildGeneralColumns(const SSection& section);
    void BuildZoneRows(const SSection& section, int probes);
    void BuildGeneralRows(const SSection& section, int columns);
    void InsertSectionSeparatorColumn(int col);
    void InsertSectionSeparatorRow(int row);
    // Writes every value of the layout.
    void WriteValues(bool probesInRows);
    void WriteCell(bool probesInRows, int line, int at, const CString& text, bool failed);
    void WriteDeltaT(bool probesInRows, int line, int at, const CAnalysis& analysis);
    void BlankPeakDifference(bool probesInRows, int at);
    void FillSpecification(bool probesInRows, int line);
    // The first value line of a section: its first column (rows) or the row
    // after its title (columns).
    int ValueStart(const SSection& section, bool probesInRows) const;

    int m_nProfileZoneCount = 0;
    const CUnitsFormatter* m_pFormatter = nullptr;
    CReflowAnalysisDisplayOptions* m_pReflowOptions = nullptr;
    int m_nPeakDifferenceColumn = 0;
    int m_nPeakDifferenceRow = 0;
    int m_nGeneralTitleRow = 0;
    int m_bSeparatorsPresent = 0;
    int m_bSpecificationLine = 0;
    int m_nProbeOrder = 1;
    bool m_bGeneralBuilt = false;
    CReflowRecipe* m_pRecipe = nullptr;
    std::vector<SSection> m_sections;
};
