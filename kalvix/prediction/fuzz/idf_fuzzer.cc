// libFuzzer target: an IDF board file and its library file read from the
// input, then the board copied, stored and reloaded, every entity's polygon
// made and a node grid built over it. The first byte picks the reader
// settings (bit 0 keep small holes, bit 1 skip sections, bit 2 key by name
// only); the rest is the board text up to the first NUL and the library
// text after it. Built by scripts/fuzz.sh; ctest replays the seed corpus.
#include "kalvix/prediction/idf/idf_version_readers.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace
{

std::unique_ptr<CPcb> StoreAndReload(CPcb& pcb)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&pcb);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CPcb>(static_cast<CPcb*>(ar.ReadObject(RUNTIME_CLASS(CPcb))));
}

void BuildGrid(CPcb& pcb)
{
    const CBoardOutline* outline = pcb.GetBoardOutline();
    if (!outline || outline->IsExtentEmpty())
        return;
    const double width = outline->GetMaxX() - outline->GetMinX();
    const double height = outline->GetMaxY() - outline->GetMinY();
    const double g = ChooseImportNodeSize(10, width, height, 0);
    if (!std::isfinite(g))
        return;
    CNodeHolder grid(0);
    grid.SetCellSize(CMillimetersSize(g, g));
    grid.SetSubCellSize(CMillimetersSize(g, g));
    grid.SetGridSize(static_cast<int>(width / g) + 1, static_cast<int>(height / g) + 1);
    grid.ChooseDisplayBlockSize(width, height);
    grid.CreateNodes();
    grid.Build(&pcb, 1, 1, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int settings = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = rest.find('\0');
    CIdfMemorySource source;
    source.Add("board", rest.substr(0, split));
    source.Add("library", split == std::string::npos ? std::string() : rest.substr(split + 1));

    double version = 0;
    CIDFReader detector("board", "library", &source);
    if (!detector.DetectVersion("board", version))
        return 0;
    std::unique_ptr<CIDFReader> reader;
    if (std::fabs(version - 2.0) <= 1e-9)
        reader = std::make_unique<CIDF20Reader>("board", "library", &source);
    else if (std::fabs(version - 3.0) <= 1e-9)
        reader = std::make_unique<CIDF30Reader>("board", "library", &source);
    else
        return 0;
    reader->SetKeepSmallHoles(settings & 1);
    reader->SetSkipSections((settings >> 1) & 1);
    reader->SetKeyByNameOnly((settings >> 2) & 1);
    reader->Read();

    CPcb copy(*reader->GetPcb());
    std::unique_ptr<CPcb> reloaded;
    try
    {
        reloaded = StoreAndReload(copy);
    }
    catch (CException* e)
    {
        // Storing what the readers built never fails.
        e->Delete();
        __builtin_trap();
    }
    CDoubleArray polygon;
    for (const CEntity* entity : reloaded->GetAllEntities())
        entity->GetPolygon(polygon);
    BuildGrid(*reloaded);
    return 0;
}
