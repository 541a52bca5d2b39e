#pragma once
// The dialog in which the user edits a run's recorded values directly: one
// column per probe of the run and of its overlays, one row per sample (the
// first 2500), each row headed by its sample number and time. Values can be
// typed, copied and pasted, replaced by one of the measurement markers,
// shifted by an offset or removed over a range of samples; Undo takes the
// changes back one at a time, the last first. OK writes back only the cells
// whose text the user changed.

#include "platform/ui/dialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CGXGrid;
class CMeasurements;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;
class QLineEdit;

class CEditVekfilePointsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 724, IDC_GRID = 2651, IDC_COPY = 2669, IDC_PASTE = 2655, IDC_UNDO = 2670, IDC_REMOVE_FIRST = 2934,
           IDC_REMOVE_LAST = 1557, IDC_REMOVE = 2935, IDC_OFFSET = 2936, IDC_ADD_OFFSET = 2083 };
    // The grid shows at most this many samples of a probe.
    static constexpr int kMaxRows = 2500;
    static constexpr int kMarkerCount = 8;
    // The marker buttons in their order, with the values they put in a cell.
    static const std::array<int, kMarkerCount> kMarkerButtons;
    static const std::array<double, kMarkerCount> kMarkerValues;

    CEditVekfilePointsDlg(CVekfile* run, QWidget* parent = nullptr);
    ~CEditVekfilePointsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Shows every probe's values again (after a remove or an offset).
    void FillGrid();
    // A cell's text was stored: a marker text turns the cell red, a typed
    // temperature is shown as the grid shows every reading, a text that is
    // neither is put back; the change can be undone.
    void OnCellChanged(int row, int column);
    // The top-left selected cell takes marker index's text (undoable).
    void OnMarker(int index);
    void OnCopy();
    void OnPaste();
    // Takes back the last change: a typed cell, a marker, a paste (all its
    // cells), a removed range or an offset.
    void OnUndo();
    bool CanUndo() const { return !m_undo.empty(); }
    void OnRemove();
    void OnAddOffset();
    // Whether the run's readings were changed (a remove or an offset acts at
    // once, also when the dialog is then cancelled; OK writes the cells).
    bool HasChangedReadings() const { return m_changedReadings; }

    CGXGrid* GetGrid() const { return m_grid; }
    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }
    int GetRowCount() const { return m_rowCount; }
    const std::string& GetMarkerText(int index) const { return m_markerTexts[static_cast<size_t>(index)]; }
    QLineEdit* GetRemoveFirstEdit() const { return m_removeFirst; }
    QLineEdit* GetRemoveLastEdit() const { return m_removeLast; }
    QLineEdit* GetOffsetEdit() const { return m_offset; }

private:
    struct SProbeColumn
    {
        CMeasurements* values = nullptr;
        const CProbeResult* probe = nullptr;
        bool ownRun = true;   // a probe of the run itself, not of an overlay
        int number = 0;
        int overlay = -1;
        int rows = 0;
        // Each shown cell's text as filled, to tell the user's edits.
        std::vector<std::string> shown;
        // Each row's text as it stands now, and what the user typed or
        // pasted into it (empty: nothing), which OK reads: a typed reading
        // keeps its digits though the cell shows it rounded.
        std::vector<std::string> current;
        std::vector<std::string> typed;
    };
    // One change the user can take back: the cells' texts before it, or,
    // for a remove or an offset, every probe's readings before it.
    struct SCellText
    {
        int row = 0;
        int column = 0;
        std::string text;
        std::string typed;
    };
    struct SUndoStep
    {
        std::vector<SCellText> cells;
        std::vector<std::unique_ptr<CMeasurements>> readings;
    };
    int MarkerIndexOf(const std::string& text) const;
    void PaintCell(int row, int column, bool marker);
    void SetCellText(int row, int column, const std::string& text);
    SProbeColumn* ColumnOf(int row, int column);
    // Cell changes made between these calls are one undo step.
    void BeginStep();
    void EndStep();
    // The typed cells are written into the readings (before a remove or an
    // offset, and on OK).
    void WriteTypedCells();
    // The readings of every probe, kept before a remove or an offset.
    void KeepReadingsForUndo();
    void FillRowHeaders();

    CVekfile* m_run = nullptr;
    const CUnitsFormatter* m_formatter = nullptr;
    std::vector<SProbeColumn> m_probes;
    int m_rowCount = 0;
    std::array<std::string, kMarkerCount> m_markerTexts;
    std::vector<SUndoStep> m_undo;
    // A step being collected (a marker or a paste), else every cell change
    // is a step of its own.
    std::unique_ptr<SUndoStep> m_step;
    bool m_undoing = false;
    bool m_changedReadings = false;
    CGXGrid* m_grid = nullptr;
    QLineEdit* m_removeFirst = nullptr;
    QLineEdit* m_removeLast = nullptr;
    QLineEdit* m_offset = nullptr;
};
