/*
 * Builds a node grid over a copy of the board read by CIDFFile and gives both to the caller's
 * noded board; a separate loader reads a stored product straight into one. The import keeps its
 * objects in local owners until the grid is built, so a failure up to then leaves the noded board
 * as it was. Once the arguments are accepted, a failed step passes a code to ShowImportMessage,
 * which picks a string id and calls the one handler shared by the process. That handler must be
 * registered before an import for its messages to be shown.
 */
#include "kalvix/prediction/product/idf_board_import.h"

#include "kalvix/prediction/idf/idf_file.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>

namespace
{
constexpr unsigned kIconError = 0x10;

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

IdfImportMessageHandler& Handler()
{
    static IdfImportMessageHandler handler;
    return handler;
}

void ShowImportMessage(int code)
{
    unsigned id = kIdsIdfImportFailed;
    // Only the low 16 bits select the message, so 0x10008 is treated as 8.
    switch (code & 0xFFFF)
    {
    case 3:
        id = kIdsIdfNoBoardFile;
        break;
    case 8:
        id = kIdsIdfLibraryUnreadable;
        break;
    case 9:
        id = kIdsIdfNoLibrary;
        break;
    default:
        break;
    }
    IdfImportMessageHandler handler;
    {
        // The handler is copied under the lock and called after its release, so a handler may
        // register another one without deadlocking.
        std::lock_guard<std::mutex> guard(HandlerLock());
        handler = Handler();
    }
    if (handler)
        handler(id, kIconError);
}
}  // namespace

void SetIdfImportMessageHandler(IdfImportMessageHandler handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    Handler() = std::move(handler);
}

double ChooseImportNodeSize(double requested, double width, double height, double fineGridLimit)
{
    double g = requested;
    // The 10 replaces even a larger request: 14 on a 400 x 200 board with a limit of 300 becomes
    // 10.
    if (fineGridLimit > DBL_MIN && (width > fineGridLimit || height > fineGridLimit))
        g = 10.0;
    g = RoundUpToEven(g);
    // The clamp can change the size, so it is made even again.
    if (CNodeHolder::ClampCellSize(g, width, height))
        g = RoundUpToEven(g);
    if (g < 4.0)
        g = 4.0;
    return g;
}

int ImportIdfIntoNodedPcb(CNodedPcb* nodedPcb, const char* boardPath, double requestedNodeSize, int keepSmallHoles,
                          int skipSections, double fineGridLimit, int keyByNameOnly)
{
    if (!nodedPcb || !boardPath || !*boardPath)
        return 0;
    CIDFFile file;
    if (!file.Import(boardPath, nullptr, keepSmallHoles, skipSections, keyByNameOnly) || !file.GetPcb())
    {
        ShowImportMessage(file.GetError());
        return 0;
    }
    // A copy, because the file object is local and the board must outlive it.
    auto board = std::make_unique<CPcb>(*file.GetPcb());
    board->SetOrientation(0);
    const CBoardOutline* outline = board->GetBoardOutline();
    if (!outline)
    {
        ShowImportMessage(file.GetError());
        return 0;
    }
    const double width = outline->GetMaxX() - outline->GetMinX();
    const double height = outline->GetMaxY() - outline->GetMinY();
    const double g = ChooseImportNodeSize(requestedNodeSize, width, height, fineGridLimit);
    auto grid = std::make_unique<CNodeHolder>(0);
    grid->SetCellSize(CMillimetersSize(g, g));
    grid->SetSubCellSize(CMillimetersSize(g, g));
    // The extra cell covers the remainder: a width of 100 with cells of 6 gives 16 + 1 = 17 cells,
    // which span 102.
    grid->SetGridSize(static_cast<int>(width / g) + 1, static_cast<int>(height / g) + 1);
    grid->ChooseDisplayBlockSize(width, height);
    grid->CreateNodes();
    if (!grid->Build(board.get(), 1, 0, 0))
    {
        ShowImportMessage(0);
        return 0;
    }
    nodedPcb->SetNodeHolder(grid.release());
    nodedPcb->SetPcb(board.release());
    nodedPcb->SetOwnership(1, 1);
    nodedPcb->SetFileName(boardPath);
    nodedPcb->SetFilePath(boardPath);
    return 1;
}

int LoadNodedPcbFile(CNodedPcb* nodedPcb, const char* path, CString* reason)
{
    // The root storage of product files.
    static constexpr const char* kProductRoot = "Product";
    if (!nodedPcb || !path || !*path)
        return 0;
    try
    {
        CVekStore store(path);
        if (!store.Open(0))
        {
            if (reason)
                *reason = CFileException(CFileException::invalidFile, -1, path).GetErrorMessage();
            return 0;
        }
        int read = 0;
        if (IsStoredClass(&store, "CProduct", kProductRoot))
            read = store.ReadObject(nodedPcb, nullptr, kProductRoot) ? 1 : 0;
        store.Close();
        return read;
    }
    catch (CException* e)
    {
        // The message is copied out before Delete disposes of the exception.
        if (reason)
            *reason = e->GetErrorMessage();
        e->Delete();
        return 0;
    }
}
