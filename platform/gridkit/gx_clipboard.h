// The kit's clipboard block: a block of cell styles under a MIME type private
// to the process, beside the cells' values as plain text.
//
// The block is the row count (DWORD), the column count (DWORD), then one
// entry per cell, row after row: a BYTE that says whether the cell has a
// style, and the style written with the class library's archive.
#pragma once

#include "platform/gridkit/gx_style.h"

#include <memory>
#include <vector>

class CArchive;
class CGXGridCore;
class CGXRange;
class QByteArray;
class QMimeData;
class QString;

// "Grid Styles %08x" with the process id: blocks of other processes are
// not read.
QString GXStylesClipboardFormat();

// A block read from the clipboard: rows × cols entries, null where a cell
// had no style.
struct CGXStylesBlock
{
    ROWCOL rows = 0, cols = 0;
    std::vector<std::unique_ptr<CGXStyle>> styles;
};

// Writes and reads one style (every attribute it includes).
void GXWriteStyle(CArchive& ar, const CGXStyle& style);
void GXReadStyle(CArchive& ar, CGXStyle& style, const CGXStylesMap* map);

QByteArray GXWriteStylesBlock(const CGXGridCore& grid, const CGXRange& range);
// FALSE for damaged or short data, counts of 0, more entries than the data
// can hold, or a block larger than maxRows × maxCols; the block is then empty.
BOOL GXReadStylesBlock(const QByteArray& data, const CGXStylesMap* map, ROWCOL maxRows, ROWCOL maxCols,
                       CGXStylesBlock& block);
// The block's values: cells separated by tabs, rows ended by CR LF.
CString GXBlockText(const CGXGridCore& grid, const CGXRange& range);
// Puts the block's styles and text on the clipboard.
BOOL GXCopyRangeToClipboard(const CGXGridCore& grid, const CGXRange& range);
