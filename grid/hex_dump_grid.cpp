/*
 * Turns bytes into cell texts and keeps a write position, a row and column counted from 1, that
 * SetBytes sets and AddBytes moves on. SetDisplayType has to run after the grid has rows and
 * columns; it lays out headers and widths and records the type that ByteText is given, but does
 * not rewrite bytes already shown. Before a block that would overrun the grid is written, rows go
 * from the top, as many are added below, and the row headers are redone.
 */
#include "grid/hex_dump_grid.h"

CHexDumpGrid::CHexDumpGrid(QWidget* parent) : CGXGrid(parent)
{
    SetThemeMask(0);
}

CString CHexDumpGrid::ByteText(unsigned char byte, int type)
{
    CString text;
    if (type == HEXADECIMAL)
        text.Format("%2.2X", static_cast<unsigned>(byte));
    else if (type == CHARACTERS && (byte < 0x21 || byte > 0x7E))
        text = ".";
    else
        text.Format("%c", static_cast<char>(byte));
    return text;
}

void CHexDumpGrid::WriteRowHeaders()
{
    const ROWCOL rows = m_nRows, cols = m_nCols;
    CGXGridCore::SetRowHeight(1, rows, 15, GX_UPDATENOW);
    DWORD value = 0;
    // The headers give the offset within a group of five rows, then start over: 16 columns give
    // 00, 16, 32, 48, 64 and 00 again.
    for (ROWCOL r = 1; r <= rows; ++r) {
        CString text;
        text.Format("%2.2d", static_cast<int>(value));
        MakeCellStatic(r, 0, text);
        value += cols;
        if (value >= 5 * cols)
            value = 0;
    }
}

void CHexDumpGrid::SetDisplayType(int type)
{
    m_nDisplayType = type;
    const ROWCOL rows = m_nRows, cols = m_nCols;
    if (rows == 0 || cols == 0)
        return;
    CGXGridCore::SetRowHeight(1, rows, 15, GX_UPDATENOW);
    SetVertGridLines(FALSE);
    SetHorzGridLines(FALSE);
    CGXStyle plain;
    plain.SetFont(CGXFont().SetBold(FALSE)).SetHorizontalAlignment(GX_CENTER);
    SetStyleRange(CGXRange(0, 0, rows, cols), &plain, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    MakeCellStatic(0, 0, "");
    CGXGridCore::SetColWidth(0, 0, 20, GX_UPDATENOW);
    int counter = 0;
    for (ROWCOL c = 1; c <= cols; ++c) {
        CString header;
        header.Format("%d", counter);
        MakeCellStatic(0, c, header);
        CGXGridCore::SetColWidth(c, c, type == HEXADECIMAL ? 25 : 10, GX_UPDATENOW);
        counter = type == CHARACTERS && counter == 9 ? 0 : counter + 1;
    }
    WriteRowHeaders();
    ResizeToFit(rows, cols);
    EnableAllCells(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
}

void CHexDumpGrid::ReInitializeRowHeaders()
{
    WriteRowHeaders();
    const ROWCOL rows = m_nRows, cols = m_nCols;
    CGXStyle centred;
    centred.SetHorizontalAlignment(GX_CENTER);
    SetStyleRange(CGXRange(0, 0, rows, 0), &centred, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    SetStyleRange(CGXRange(0, 0, rows, cols), &centred, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    EnableAllCells(FALSE);
    EnableCellSelection(FALSE);
}

BOOL CHexDumpGrid::AddBytes(const unsigned char* bytes, int count)
{
    const ROWCOL rows = m_nRows, cols = m_nCols;
    if (rows == 0 || cols == 0 || !bytes || count < 0 ||
        static_cast<unsigned long long>(count) >= static_cast<unsigned long long>(rows) * cols)
        return FALSE;
    // Counts the cells left from the write position on. With 4 rows of 16 at row 3, column 5, that
    // is 2 * 16 - 5 + 1 = 28. A block of 50 overruns by 22, so k = 1 and r = 6 take off two rows
    // and writing starts at row 1, column 5.
    const long long free = static_cast<long long>(rows - m_nCurrentRow + 1) * cols - m_nCurrentCol + 1;
    const BOOL locked = LockUpdate(TRUE);
    if (count >= free) {
        const long long k = (count - free) / cols, r = (count - free) % cols;
        if (k > 0) {
            DeleteRows(1, static_cast<DWORD>(k), GX_UPDATENOW, FALSE);
            m_nCurrentRow -= static_cast<DWORD>(k);
            AddRows(static_cast<DWORD>(k));
        }
        if (r > 0) {
            DeleteRows(1, 1, GX_UPDATENOW, TRUE);
            m_nCurrentRow -= 1;
            AddRows(1);
        }
        ReInitializeRowHeaders();
    }
    // Scrolling can carry the row to 0 when the last row was partly filled; the block then starts
    // at the top left cell.
    if (static_cast<int>(m_nCurrentRow) < 1) {
        m_nCurrentRow = 1;
        m_nCurrentCol = 1;
    }
    for (int i = 0; i < count; ++i) {
        SetCellValue(m_nCurrentRow, m_nCurrentCol, ByteText(bytes[i], m_nDisplayType).GetString());
        if (++m_nCurrentCol > cols) {
            m_nCurrentCol = 1;
            ++m_nCurrentRow;
        }
    }
    LockUpdate(locked);
    Redraw(GX_UPDATENOW);
    return TRUE;
}

BOOL CHexDumpGrid::SetBytes(DWORD row, DWORD col, const unsigned char* bytes, int count)
{
    if (m_nRows == 0 || m_nCols == 0)
        return FALSE;
    // The position moves even if AddBytes then refuses the block.
    m_nCurrentRow = row;
    m_nCurrentCol = col;
    return AddBytes(bytes, count);
}
