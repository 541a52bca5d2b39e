// CAnalysisGrid: the base of every result grid, the grid that shows the
// results of one analysis (or results set) of the current run inside the
// analysis view. It binds a grid window to the run, the page item that owns
// it, the view's colours and display settings and the analysis's display
// options, and gives every result grid the probe-button header (which also
// switches probes on and off), the separators between the runs, the shading
// of switched-off probes, the pass/warning/fail styles, the orientation and
// the fitting into its pane.
#pragma once

#include "grid/grid.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisDisplayOptions;
class CAnalysisParameters;
class CAnalysisView;
class CAnalysisViewOptions;
class CAnalysisViewPageItem;
class CLoggerColors;
class CProbeColors;
class CProbeResult;
class CTrendAnalysis;
class CUnitsFormatter;
class CVekfile;
class QMenu;
class QObject;

// Colours the result grids share (red in the low byte).
inline constexpr COLORREF kResultGridBlankColour = 0xF0FBFF;   // blank, separator, not applying
inline constexpr COLORREF kResultGridGreyColour = 0xE1E1E1;    // bands that shading keeps
inline constexpr COLORREF kResultGridWhite = 0xFFFFFF;
// The heading of the probe column (row).
inline constexpr unsigned IDS_RESULT_GRID_PROBE_HEADER = 33605;
// The grid's command that swaps its rows and columns (the text the
// orientation switch of the analysis pages shows as its tip).
inline constexpr unsigned IDS_RESULT_GRID_SWAP_ORIENTATION = 33771;

// The pass/warning/fail status of a cell (SetStatusStyle); a value no limit
// judges is unjudged: the grid's own colour, neither passed nor failed.
enum EResultStatus : int { kResultFailed = 0, kResultWarning = 1, kResultPassed = 2, kResultUnjudged = 3 };

// Where and how AddProbeButtons places the probe buttons.
struct SProbeButtonLayout
{
    CGXGrid* grid = nullptr;
    int probesInRows = 1;          // 1 down a column, 0 across a row
    int firstRow = 1;
    int firstCol = 0;
    int probeOrder = 1;            // 1 by run, 0 by probe number
    int includeOverlays = 1;
    int measurementType = 0;
    int unitKind = 0;              // 0 the type's unit, 1 the time unit, other none
    int unitOnSecondLine = 0;
    int minProbeColumnWidth = -1;  // -1: entry 3 of list 33949
    int runIndex = 0;              // scratch: the overlay of the probe being placed
};

class CAnalysisGrid : public CGXGrid
{
    Q_OBJECT
public:
    // The registered message that tells the analysis view's window a probe
    // was switched (wParam 2, lParam 1).
    static constexpr const char* kOptionsChangedMessage = "Analysis View: Options Changed";

    CAnalysisGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours, CAnalysisViewOptions* viewOptions,
                  QObject* notifyWnd);
    ~CAnalysisGrid() override;

    void SetVekfile(CVekfile* run) { m_pVekfile = run; }
    CVekfile* GetVekfile() const { return m_pVekfile; }
    void SetTrendAnalysis(CTrendAnalysis* trend) { m_pTrendAnalysis = trend; }
    CAnalysisViewPageItem* GetOwner() const { return m_pOwner; }
    // Initialize, the view's grid font, and clipping of child windows.
    void InitialiseGrid(CGXGrid* grid);
    void ApplyViewFont(CGXGrid* grid);
    // The client rectangle widened by 25 pixels on the right.
    const CRect* GetFitRect();
    // rows/cols given: fits to that many; both 0: fits into the parent.
    void ResizeToParent(CGXGrid* grid, int rows, int cols);

    // --- what every result grid supplies
    // Swaps rows and columns in the display options; 0 when not allowed.
    virtual int ToggleOrientation();
    virtual void FillGrid() {}
    virtual int UpdateValues() { return 1; }
    virtual int GetOrientation();

    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    // The commands a right click outside the probe buttons offers: swapping
    // rows and columns (through the owner, which fills the grid again;
    // disabled where the display options do not allow it). Null without an
    // owner.
    std::unique_ptr<QMenu> MakeCommandMenu();

    // --- services for the grids
    void AddProbeButtons(SProbeButtonLayout layout);
    int AddRunSeparators(CGXGrid* grid, int firstIndex, int probesInRows, int probeOrder, int measurementType,
                         int extraOffset);
    void InsertSeparatorRow(int row, int firstCol, int lastCol, CGXGrid* grid);
    void InsertSeparatorColumn(int firstRow, int col, int lastRow, CGXGrid* grid);
    bool IsSeparator(int index) const;
    const std::vector<unsigned>& GetSeparators() const { return m_arrSeparators; }
    void ShadeDisabledProbeRows(CGXGrid* grid, CVekfile* run, int probeOrder, int firstRow, int measurementType);
    void ShadeDisabledProbeColumns(CGXGrid* grid, CVekfile* run, int probeOrder, int firstCol, int measurementType);
    int ShadeDisabledProbeRow(CGXGrid* grid, int row);
    int ShadeDisabledProbeColumn(CGXGrid* grid, int col);
    void SetPassFailStyle(CGXGrid* grid, int row, int col, bool failed);
    void SetStatusStyle(CGXGrid* grid, int row, int col, int status);
    // The font and background of a failed or passed cell (a passed cell with
    // a pass colour other than white), for a caller that stores them with
    // the value in one go.
    CGXStyle& AddPassFailStyle(CGXStyle& style, bool failed) const;
    void MakeBlankBlock(int top, int left, int bottom, int right, CGXGrid* grid);
    void MakeSpacerBlock(int top, int left, int bottom, int right, CGXGrid* grid);
    void MergeStaticCellsInColumn(int col, int fromRow, int toRow, CGXGrid* grid);
    void MergeStaticCellsInRow(int row, int fromCol, int toCol, CGXGrid* grid);
    void ClearGrid(CGXGrid* grid);
    void HideAllCells(CGXGrid* grid, bool hide);
    int CountProbesWithNumber(int probeNumber, CVekfile* run, int measurementType, bool includeType7);
    int CountProbesWithNumberEx(int probeNumber, int* enabledCount, CVekfile* run, int measurementType,
                                bool includeType7);
    CString GetZoneText(int zone, int asNumbers, int useNames, int lastZone);
    static bool IsBlankText(const CString& text);
    void SetProbeButtonRun(CGXGrid* grid, int row, int col, int runNumber, int probesInRows);

    // Whether no probe is on but those numbered as this one, all of them on.
    static bool IsProbeShownAlone(const CVekfile* run, const CProbeResult* probe);
    // The analysis view behind the owner; null when there is none.
    CAnalysisView* GetAnalysisView() const;

    // A probe at a position of the probe order: its global index in run
    // order, its run (-1 the base run), its index in that run and its row in
    // that run's results.
    struct SProbePlace
    {
        CProbeResult* probe = nullptr;
        int global = -1;
        int runIndex = -1;
        int local = -1;
        int resultIndex = 0;
    };
    // The probes of the run and its shown overlays at the positions of the
    // order (1 by run, 0 by probe number, as the run's global look-up gives
    // them); empty without a run.
    std::vector<SProbePlace> ListProbePlaces(int probeOrder) const;
    // The probes of a run and its shown overlays at the positions of the
    // order (entries may be null).
    std::vector<CProbeResult*> ProbesInOrder(const CVekfile* run, int probeOrder) const;

    // A string of the language pack, formatted with the text when it holds
    // a placeholder.
    static CString LoadText(unsigned id);
    // The text with its "%s" placeholders filled in order.
    static CString FillArguments(CString text, std::initializer_list<CString> arguments);

protected:
    // The recipe's parameters of the owner's analysis (its type, or the type
    // given; its instance, or the instance given); null when the run, its
    // process file, oven or recipe, or the parameters are missing.
    CAnalysisParameters* FindRecipeParameters(int type = -1, int instance = -1) const;
    // The end of a probe layout: every cell read-only, no sizing or
    // selection, the heading row (probes in rows) or column disabled, the
    // switched-off probes shaded from firstLine, the heading rows frozen when
    // asked, and the run separators inserted from firstLine (after the base
    // run's temperature probes in run order).
    void FinishProbeLayout(bool probesInRows, int firstLine, int probeOrder, bool freezeHeader);
    // A right click outside the probe buttons: the command menu at the point.
    void ShowCommandMenu(CPoint pt);
    // The end of a layout with one heading line (row 0 with probes in rows,
    // column 0 across): the value cells right-aligned when there are probes,
    // the temperature probes' buttons from line 1 in the probe order with
    // the overlays, the values written, the layout finished from line 1
    // without frozen headings, and the heading column fitted to its texts
    // when the probes go across.
    void FinishSingleHeadingLayout(bool probesInRows, int probes, int probeOrder, const std::function<void()>& writeValues);
    // Every cell read-only, no row or column sizing and no selection, the
    // heading row (probes in rows) or heading column disabled.
    void MakeReadOnly(bool probesInRows);
    // A fill: under the update lock, then fitted into the parent and drawn
    // once.
    void FillUnderLock(const std::function<void()>& fill);
    // The orientation the owner's results set keeps in its own display
    // options; 1 without them.
    int GetResultsSetOrientation() const;
    // A refresh: the writer under the update lock, then one redraw.
    void RefreshUnderLock(const std::function<void()>& write);
    // The fill of a grid that shows a whole-run calculation only: the
    // layout of the orientation when the parameters' zone calculation type
    // is 1; fitted and drawn either way.
    void FillWholeRunGrid(const CAnalysisParameters& parameters, const std::function<void(bool)>& fill);
    // A refresh that rewrites the values of the orientation when the
    // parameters' zone calculation type is one of the types given.
    void RefreshForCalculation(const CAnalysisParameters& parameters, std::initializer_list<int> types,
                               const std::function<void(bool)>& write);
    // The fill of a grid laid out by the zone calculation type: emptied,
    // then the layout per zone (types 0 and 2, with the oven's zone count)
    // or over the whole run (type 1) in the orientation, under the lock;
    // fitted and drawn. fill(perZone, probesInRows, probes, zones).
    void FillByCalculationType(int calculationType, const std::function<void(bool, bool, int, int)>& fill);
    // The set-up a fill of the owner's analysis starts with: the recipe's
    // parameters of the type, null without the owner's analysis, the run,
    // the units or the parameters; the probe order of the analysis's display
    // options (1 without them).
    CAnalysisParameters* PrepareAnalysisFill(int type, int& probeOrder) const;
    // The place of a position: from the list of the walk under way, else
    // looked up alone. Null when there is no probe there.
    const SProbePlace* FindPlace(int position, int probeOrder);
    // The analysis whose results hold the probe at a position of the probe
    // order (the owner's for the base run, the same analysis of the same
    // results set for an overlay) and the probe's row in its run's results;
    // null when there is none.
    CAnalysis* FindPositionAnalysis(int position, int probeOrder, int& runIndex, int& resultIndex);
    // The owner's analysis in a run: its own for the base run (-1), the
    // same analysis of the same results set for an overlay; null when none.
    CAnalysis* GetRunAnalysis(int runIndex) const;
    // A probe switched off by its button: its line greyed at once, when the
    // grid shades switched-off probes.
    void ShadeSwitchedOffLine(ROWCOL row, ROWCOL col);
    // Walks the probes of the measurement type in the probe order, each on
    // the next line (row or column) from firstLine; when updating the
    // separators are stepped over. Stops past lastLine. visit(position,
    // line, probe).
    void ForEachProbeLine(int probeOrder, int measurementType, int firstLine, int lastLine, bool updating,
                          const std::function<void(int, int, CProbeResult*)>& visit);
    // The display options the orientation belongs to (the owner's analysis,
    // or its results set); null when none.
    virtual CAnalysisDisplayOptions* GetOrientationOptions() const;
    // Switches the probe and its entries in the peak-difference, bake-chart
    // and wave-solder selections.
    void SwitchProbe(CProbeResult* probe, int globalIndex, int on);
    static CString FormatText(unsigned id, const CString& argument);
    static int ResourceListInt(unsigned listId, int entry, int fallback);

    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CAnalysisViewOptions* m_pViewOptionsAtCreate = nullptr;
    CVekfile* m_pVekfile = nullptr;
    CTrendAnalysis* m_pTrendAnalysis = nullptr;
    CAnalysisViewPageItem* m_pOwner = nullptr;
    int m_bFirstFit = 1;
    CRect m_rcFit;
    const CProbeColors* m_pProbeColours = nullptr;
    CAnalysisViewOptions* m_pViewOptions = nullptr;
    QObject* m_pNotifyWnd = nullptr;
    int m_bShadeDisabledProbes = 1;
    std::vector<unsigned> m_arrSeparators;
    int m_nBottomMargin = 19;
    int m_bProbeLabels = 0;

private:
    // The places of the walk under way (ForEachProbeLine), for its order.
    std::vector<SProbePlace> m_places;
    int m_nPlacesOrder = -1;
    SProbePlace m_place;
};
