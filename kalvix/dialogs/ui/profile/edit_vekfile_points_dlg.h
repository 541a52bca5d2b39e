#pragma once
// The dialog in which the user edits a run's recorded values directly: one
// column per probe of the run and of its overlays, one row per sample (the
// first 2500). Values can be typed, copied and pasted, replaced by one of
// the measurement markers, shifted by an offset or removed over a range of
// samples. OK writes back only the cells whose text the user changed.

#include "platform/ui/dialog.h"

#include <array>
#include <string>
#include <vector>

class CGXGrid;
class CMeasurements;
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
    // A cell's text was stored: a marker text turns the cell red.
    void OnCellChanged(int row, int column);
    // The top-left selected cell takes marker index's text (undoable).
    void OnMarker(int index);
    void OnCopy();
    void OnPaste();
    void OnUndo();
    void OnRemove();
    void OnAddOffset();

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
        bool ownRun = true;   // a probe of the run itself, not of an overlay
        int number = 0;
        int overlay = -1;
        int rows = 0;
        // Each shown cell's text as filled, to tell the user's edits.
        std::vector<std::string> shown;
    };
    int MarkerIndexOf(const std::string& text) const;
    void RememberForUndo(int row, int column);
    void PaintCell(int row, int column, bool marker);

    CVekfile* m_run = nullptr;
    const CUnitsFormatter* m_formatter = nullptr;
    std::vector<SProbeColumn> m_probes;
    int m_rowCount = 0;
    std::array<std::string, kMarkerCount> m_markerTexts;
    // The one undo step: the cell's text before a marker or a paste.
    std::string m_undoText;
    int m_undoRow = 0;
    int m_undoColumn = 0;
    CGXGrid* m_grid = nullptr;
    QLineEdit* m_removeFirst = nullptr;
    QLineEdit* m_removeLast = nullptr;
    QLineEdit* m_offset = nullptr;
};
