#pragma once
// The import of an IDF board file into a noded board: the board and library
// files read, a copy of the board model at orientation 0, a node grid sized
// for it and built over the board (board only), both handed to the noded
// board, which owns them afterwards (an earlier grid and board it owned are
// deleted), with the file path.
//
// Node size: the requested size (10 mm when the fine-grid limit is above
// 0 and the board is larger than it in either direction), rounded up to an
// even number of millimetres, at least 4 mm and large enough that the grid
// keeps to 20 000 nodes.
//
// A failure is told to the user through the message handler the window
// side registers: string 24332 for a board file missing beside its library
// (code 3), 24331 for a library that could not be read (8), 24330 for a
// missing library (9), 24333 otherwise.

#include "kalvix/prediction/product/noded_pcb.h"

#include <functional>

// 1 when the board was imported, else 0 (the noded board unchanged).
int ImportIdfIntoNodedPcb(CNodedPcb* nodedPcb, const char* boardPath, double requestedNodeSize, int keepSmallHoles,
                          int skipSections, double fineGridLimit, int keyByNameOnly);

// The node size the import uses for a board of width x height mm.
double ChooseImportNodeSize(double requested, double width, double height, double fineGridLimit);

// Reads a product file into a noded board. A product file names its
// product's own class record first (CProduct, the base), so the general
// product loader reads a derived record through a plain product; a noded
// board reads the whole record itself (a plain product gives a noded board
// without node model). 1 when read; 0 when not, with the reason (the
// message of the file or archive error) when one is asked for.
int LoadNodedPcbFile(CNodedPcb* nodedPcb, const char* path, CString* reason = nullptr);

// String ids of the import's messages.
enum : unsigned
{
    kIdsIdfNoLibrary = 24330,
    kIdsIdfLibraryUnreadable = 24331,
    kIdsIdfNoBoardFile = 24332,
    kIdsIdfImportFailed = 24333,
};

// Where the import's messages go: the string id and message-box style.
using IdfImportMessageHandler = std::function<void(unsigned stringId, unsigned style)>;
void SetIdfImportMessageHandler(IdfImportMessageHandler handler);
