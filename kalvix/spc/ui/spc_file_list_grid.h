// The run list of the survey-family SPC: one row per run with its shown
// text, its start date and a status picture. The grid owns the runs it
// lists.
#pragma once

#include "grid/grid.h"

#include <functional>
#include <vector>

class CUnitsFormatter;
struct SFileObject;

class CSPCFileListGrid : public CGXGrid
{
    Q_OBJECT

public:
    explicit CSPCFileListGrid(QWidget* parent = nullptr);
    ~CSPCFileListGrid() override;

    // The formatter of the dates; without it nothing is added or removed.
    void SetUnitsFormatter(const CUnitsFormatter* units) { m_pUnits = units; }
    void SetUpGrid();
    // Appends a row per run and takes the runs over (null ones are
    // skipped). A run without a shown text, or every run with rebuild,
    // gets the text of its folder's index, else its file name.
    void AddFiles(const std::vector<SFileObject*>& files, bool hideExtension, bool rebuildText);
    // Index outside the runs: nothing.
    void RemoveFile(int index, bool redraw);
    void ClearFiles();
    // The window takes the rows it shows, at most the visible-row count of
    // the size it had when set up, and every column; it keeps that size.
    void FitToWindow();
    SFileObject* GetFileObject(int index) const;
    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    // The height every row has: one line, or two while the first run's
    // text is wider than its column.
    int GetCurrentRowHeight() const { return m_nRowHeight; }
    int GetSingleRowHeight() const { return m_nSingleRowHeight; }
    // The first run at or after start with the path, case ignored; -1.
    int FindFile(int start, const char* path) const;
    // The picture of a run's band kind and alarm state: 0 one band within
    // limits, 1 one band otherwise, 2 two bands within, 3 two bands in
    // warning, 4 two bands in alarm; 0 without run.
    static int GetStatusPicture(const SFileObject* file);
    // Called with the column (1 to 3) of a header cell clicked.
    void SetHeaderClickHandler(std::function<void(int column)> handler) { m_headerClick = std::move(handler); }
    // How many folder indexes AddFiles has read.
    int GetIndexLoadCount() const { return m_nIndexLoads; }

protected:
    // A selection that starts in the hidden column 0 is refused.
    BOOL OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

private:
    void MarkUnusedRows(bool mark);
    void KeepVisibleRowsFilled();
    int VisibleRowsAt(int rowHeight) const;
    void ApplyRowHeight();

    const CUnitsFormatter* m_pUnits = nullptr;
    std::vector<SFileObject*> m_files;
    int m_nVisibleRows = 10;
    int m_nSingleRowHeight = 1;
    int m_nRowHeight = 1;
    int m_nSingleVisibleRows = 10;
    int m_nDoubleVisibleRows = 5;
    int m_nIndexLoads = 0;
    std::function<void(int)> m_headerClick;
};
