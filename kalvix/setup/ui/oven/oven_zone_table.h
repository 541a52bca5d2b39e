// The zones of an oven edited in two linked views: a grid with one row per
// zone inside the oven (number or heated marker, name, length or duration,
// start, timed flag) and a chart whose zone boundaries can be dragged. Both
// write into the oven at once. The oven set-up wizard's zones page and the
// process sheet's oven page share it; each gives the ids of its controls.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <string>
#include <memory>

class CDataExchange;
class CGOvenEditor;
class CGXGrid;
class CGraph;
class COven;
class CProcessFile;
class CUnitsFormatter;
class QWidget;

struct SOvenZoneTableControls
{
    int chartPlace = 0;
    int add = 0;
    int insert = 0;
    int remove = 0;
    int totalLabel = 0;
    int total = 0;
    int countLabel = 0;
    int count = 0;
    // The caption of the zone count (wave-solder ovens have their own), and
    // whether it is worded for the installation's industry.
    UINT countCaption = 0;
    bool countCaptionByIndustry = false;
};

class COvenZoneTable
{
public:
    enum { kNumberColumn = 1, kNameColumn = 2, kLengthColumn = 3, kStartColumn = 4, kTimedColumn = 5 };
    static constexpr int kMaxZones = 200;
    static constexpr double kMinimumLengthMm = 5;
    static constexpr double kMaximumLengthMm = 500000;
    static constexpr long long kMinimumTimeMs = 1000;
    static constexpr double kDefaultZoneLengthMm = 1000;
    static constexpr long long kDefaultZoneDurationMs = 60000;

    // The grid and the controls are the page's; file gives the process file
    // whose oven is edited at the time of each call.
    COvenZoneTable(QWidget* page, CGXGrid* grid, const SOvenZoneTableControls& controls,
                   std::function<CProcessFile*()> file);
    ~COvenZoneTable();
    COvenZoneTable(const COvenZoneTable&) = delete;
    COvenZoneTable& operator=(const COvenZoneTable&) = delete;

    void Setup(const CUnitsFormatter* formatter, int productFamily);
    void SetEditable(bool editable) { m_bEditable = editable; }
    bool IsEditable() const { return m_bEditable; }
    // Added and removed zones add and remove their recipe zone settings.
    void SetFollowRecipe(bool follow) { m_bFollowRecipe = follow; }
    // Delete may take the last zone inside the oven (the process sheet): the
    // table then shows its placeholder and the chart loses its axes until a
    // zone is added. Otherwise one zone always stays.
    void SetEmptyOvenAllowed(bool allowed) { m_bEmptyOvenAllowed = allowed; }
    // The oven has no inside zone: the grid shows one placeholder row.
    bool IsEmpty() const;

    // The chart's editor made again for the oven's type.
    void MakeEditor(const char* name);
    void Rebuild(BOOL headers);
    void UpdateButtons(bool fixedZones = false);
    // Recalculated positions, the grid filled again, the chart redrawn.
    void AfterChange();

    void OnCellChanged(int row, int column);
    // The cell being typed into the oven, the table and chart left as they
    // are (the page is written and left), once its cell's range takes it: a
    // value out of range is told and fails the exchange.
    void CommitCurrentCell(CDataExchange* pDX);
    void OnTimedClicked(int row, BOOL checked);
    void OnMarkerClicked(int row);
    void OnAddZone();
    void OnInsertZone();
    void OnRemoveZone();
    void OnEnlarge();
    // A zone boundary dragged on the chart to a value of its axis.
    int OnBoundaryMoved(int zoneIndex, double boundary);
    // A zone renamed on the chart: the name is the zone's, the table shows it.
    int OnZoneRenamed(int zoneIndex, const std::string& name);

    COven* GetOven() const;
    CGXGrid* GetGrid() const { return m_pGrid; }
    CGraph* GetChart() const { return m_chart; }
    CGOvenEditor* GetEditor() const { return m_editor.get(); }
    bool HasTimedColumn() const;
    bool IsTimedType() const;
    double MaximumTimeMs() const;

    // A tunnel kiln's scale (1 to 500, one decimal) and car count (1 to 20)
    // between their edits and the oven; out of range fails the exchange.
    static void ExchangeKilnScaleAndCount(CDataExchange* pDX, int scaleId, int countId, COven& oven);

    // Called when a remove would take the only heated zone of a reflow oven.
    std::function<void()> onLastHeatedZoneKept;

private:
    void SetCurrentRow(int row, int column);

    QWidget* m_page;
    CGXGrid* m_pGrid;
    SOvenZoneTableControls m_controls;
    std::function<CProcessFile*()> m_file;
    CGraph* m_chart = nullptr;
    std::unique_ptr<CGOvenEditor> m_editor;
    const CUnitsFormatter* m_formatter = nullptr;
    int m_nFamily = 0;
    bool m_bEditable = true;
    bool m_bMarkers = false;
    bool m_bFollowRecipe = false;
    bool m_bEmptyOvenAllowed = false;
    bool m_bReady = false;
    // Set while the table writes the grid itself: its notifications are not edits.
    bool m_bFilling = false;
    // Set while the page's writing commits the current cell.
    bool m_bCommitOnly = false;
};
