// Where the probes sit on a product, as a grid: one row per probe-map entry
// with the probe (a header cell or a probe button), its label and its X and
// Y position in the user's length unit. The grid neither owns the product
// nor the formatter; Rebuild after the product or its probe count changed.
#pragma once

#include "grid/grid.h"

#include <functional>

class CProduct;
class CUnitsFormatter;

class CProbeMapGrid : public CGXGrid
{
    Q_OBJECT

public:
    static constexpr UINT IDC_GRID = 101;
    static constexpr UINT IDS_LABEL_HEADER = 492;
    static constexpr UINT IDS_X_HEADER = 493;
    static constexpr UINT IDS_Y_HEADER = 494;
    static constexpr UINT IDS_LABEL_WIDTHS = 504;
    static constexpr UINT IDS_PROBE_NUMBER = 433;
    static constexpr UINT IDS_SPECIAL_PROBE = 2444;
    // The only change code the grid sends: an entry changed (flag 0 after a
    // cell edit, 1 after a probe button).
    static constexpr int kEntryChanged = 3;
    static constexpr DWORD ProbeColumn = 1;
    static constexpr DWORD LabelColumn = 2;
    static constexpr DWORD XColumn = 3;
    static constexpr DWORD YColumn = 4;

    using Callback = std::function<void(int code, CProbeMapGrid* grid, int entry, int flag)>;

    explicit CProbeMapGrid(QWidget* parent = nullptr);
    ~CProbeMapGrid() override;

    void InitializeGrid();
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    void SetProduct(CProduct* product) { m_product = product; }
    void SetFitRect(const CRect& rect) { m_fitRect = rect; }

    void Rebuild();
    // entry -1: every row; else the positions of that entry's row.
    void UpdateRows(int entry);
    void EnableEditing(BOOL positions, BOOL editable);
    // The cell being typed in goes into the product as if the user had left
    // it; FALSE (the cell says why) when it refuses the text.
    BOOL CommitCurrentCell();
    // Text from column 3 (or, with labelColumn, from the label or the probe
    // column) on is black when enabled, grey when not.
    virtual void SetEnabledLook(BOOL enabled, BOOL labelColumn);
    // The rows the grid shows: the entry count, at most 3 for a reflow
    // product of type 1.
    int GetVisibleRowCount() const { return m_visibleRows; }

    int m_nProbeButtonMode = 0;
    int m_bAllRowsButtons = 0;
    int m_bLabelsOnly = 0;
    int m_nRowsBeforeScrolling = 8;
    int m_bWideLabel = 1;
    int m_bSpecialTypeLabel = 0;

protected:
    BOOL OnDataChange(DWORD row, DWORD col, GX_DATACHANGE* record) override;
    BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

private:
    bool RowHasButton(DWORD row) const;
    void Notify(int entry, int flag);

    const CUnitsFormatter* m_formatter = nullptr;
    CProduct* m_product = nullptr;
    Callback m_callback;
    CRect m_fitRect;
    int m_visibleRows = 0;
};
