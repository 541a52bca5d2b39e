// The hex dump grid: a stream of bytes shown one per cell, a fixed number
// per row, as hexadecimal digits or characters. New bytes are appended at
// the current position; a full grid scrolls up by whole rows so that it
// always shows the most recent bytes.
#pragma once

#include "grid/grid.h"

class CHexDumpGrid : public CGXGrid
{
    Q_OBJECT
public:
    enum EDisplayType { HEXADECIMAL = 0, CHARACTERS = 1 };

    explicit CHexDumpGrid(QWidget* parent = nullptr);

    // The window class "CHexDumpGrid" for dialogs' hex dump controls, as
    // CGXGrid::RegisterClassA.
    static CString RegisterClassA(void* instance = nullptr);
    static BOOL UnregisterClassA(void* instance = nullptr);

    // Lays the grid out for its row and column counts (set before).
    void SetDisplayType(int type);
    int GetDisplayType() const { return m_nDisplayType; }
    // Appends bytes at the current position; FALSE for a block as large as
    // the whole grid or an empty grid.
    BOOL AddBytes(const unsigned char* bytes, int count);
    BOOL SetBytes(DWORD row, DWORD col, const unsigned char* bytes, int count);
    DWORD GetCurrentRow() const { return m_nCurrentRow; }
    DWORD GetCurrentColumn() const { return m_nCurrentCol; }
    void ReInitializeRowHeaders();

    // The text a byte is shown with.
    static CString ByteText(unsigned char byte, int type);

private:
    void WriteRowHeaders();

    int m_nDisplayType = HEXADECIMAL;
    DWORD m_nCurrentRow = 1, m_nCurrentCol = 1;
};
