// The import of IDF files into a noded board, the noded board's probes and
// storage, and the automatic probe placement.
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/testing/archive_bytes.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <unistd.h>

namespace noded_pcb_test {

// Runs board imports, archive round trips and probe placement, and compares grids, node masses,
// probe nodes and return codes with known values. Boards come from two sources: Imported reads an
// IDF file through the importer, while MakeBoard builds a plain rectangle in code. Store and Load
// pass a board through an archive in memory, and Folder gives the file-based tests a directory on
// disk. The import message handler and the product creator are set through free functions and
// outlive a test, so a test that sets one puts null back before it ends.
const std::string kData = std::string(KALVIX_TEST_DATA_DIR) + "/idf/";

// A noded board that owns what the import gave it.
struct Imported
{
    // The constructor does not report a failed import itself. It keeps the importer's return value
    // in ok, so a test should check that for 1 before it reads the grid or the board.
    explicit Imported(const std::string& path, double size = 4, double limit = 0)
    {
        ok = ImportIdfIntoNodedPcb(&pcb, path.c_str(), size, 0, 0, limit, 0);
        pcb.SetOwnership(1, 1);
    }
    CNodedPcb pcb;
    int ok = 0;
};

// Returns a new outline that the caller must hand on or delete; MakeBoard gives it to the board.
// The shape class is refreshed last, once all the points are in.
CBoardOutline* Rectangle(double width, double height)
{
    auto* outline = new CBoardOutline;
    // The fifth point repeats the first, which closes the rectangle. Each point has angle 0, so
    // all sides are straight.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}, {0.0, 0.0}})
        outline->AddPoint(CMillimetersSize(x, y), 0);
    outline->SetThickness(CMillimeters(1.6, kLengthMillimeters));
    outline->UpdateShapeClass();
    return outline;
}

// A noded board over a plain rectangle, built, with probes.
void MakeBoard(CNodedPcb& pcb, double width, double height, double cell, int probes)
{
    auto* board = new CPcb;
    board->SetBoardOutline(Rectangle(width, height));
    board->SetHasComponentData(1);
    auto* grid = new CNodeHolder(0);
    grid->SetCellSize(CMillimetersSize(cell, cell));
    grid->SetSubCellSize(CMillimetersSize(cell, cell));
    // Rows run along the width and columns along the height. The division is cut to a whole number
    // and one is added, so 100 x 50 mm at 10 mm gives 11 rows and 6 columns. The cell and grid
    // sizes are set before CreateNodes makes the nodes.
    grid->SetGridSize(static_cast<int>(width / cell) + 1, static_cast<int>(height / cell) + 1);
    grid->CreateNodes();
    grid->Build(board, 1, 1, 1);
    pcb.SetNodeHolder(grid);
    pcb.SetPcb(board);
    // Grid and board were made with new above; from here on the noded board is the one to delete
    // them, so callers keep only pcb.
    pcb.SetOwnership(1, 1);
    pcb.SetNodeModelEnabled(1);
    for (int i = 0; i < probes; ++i)
        pcb.AddProbeMapEntry(CProbeMapEntry());
}

TEST(IdfBoardImport, NodeSizes)
{
    struct Case
    {
        double requested, width, height, limit, expected;
    };
    // The cases pin the rounding and the two size rules. Requests of 3, 5 and 7.9 go up to 4, 6
    // and 8. Without a limit, 4 stays 4 on a 300 x 200 board but becomes 6 on a 1000 x 800 one.
    // With a limit of 250 the 300 x 200 board gets 10, while a limit of 400, longer than both
    // sides, changes nothing.
    const Case cases[] = {{4, 300, 200, 0, 4},  {4, 1000, 800, 0, 6}, {5, 100, 100, 0, 6},   {3, 100, 100, 0, 4},
                          {7.9, 100, 100, 0, 8}, {4, 300, 200, 250, 10}, {4, 300, 200, 400, 4}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ChooseImportNodeSize(c.requested, c.width, c.height, c.limit), c.expected) << c.requested;
}

TEST(IdfBoardImport, TheSampleBoardImportsIntoANodedBoard)
{
    Imported imported(kData + "sample_board.emn");
    ASSERT_EQ(imported.ok, 1);
    int rows = 0;
    int columns = 0;
    imported.pcb.GetGridSize(rows, columns);
    // 101.6 x 76.2 mm at 4 mm.
    EXPECT_EQ(rows, 26);
    // 101.6 / 4 is 25.4, giving 25 + 1 = 26 rows; 76.2 / 4 is 19.05, giving 19 + 1 = 20 columns.
    EXPECT_EQ(columns, 20);
    EXPECT_EQ(imported.pcb.GetFileName().str(), kData + "sample_board.emn");
    EXPECT_EQ(imported.pcb.GetPcb()->GetOrientation(), 0);
    // Mass of one bare 4 x 4 mm cell: 16 mm2 times 62 thousandths of an inch (1.5748 mm) times
    // 1885 kg/m3. Dividing by 1e6 turns mm3 times kg/m3 into grams, here about 0.0475 g.
    EXPECT_NEAR(imported.pcb.GetNode(5, 5)->GetBoardMass()->GetGrams(), 16 * 62 * 0.0254 * 1885 / 1e6, 1e-9);
    // Built for the board only: no placements in the nodes yet.
    EXPECT_EQ(imported.pcb.GetNode(6, 10)->GetPlacementCount(1), 0);
    // The rebuild is what brings the components into the nodes, so the check for components has to
    // come after it.
    EXPECT_NE(imported.pcb.RebuildNodeModel(), 0);
    EXPECT_TRUE(imported.pcb.GetNodeHolder()->HasComponentsInAnyNode(imported.pcb.GetPcb()));
}

// The grid and board the import makes belong to the noded board: nothing
// else deletes them, so without that each import would leak both.
TEST(IdfBoardImport, TheNodedBoardOwnsTheImportedGridAndBoard)
{
    // Uses CNodedPcb directly instead of Imported, because Imported calls SetOwnership itself and
    // would hide whether the importer sets the flags.
    CNodedPcb pcb;
    ASSERT_EQ(ImportIdfIntoNodedPcb(&pcb, (kData + "sample_board.emn").c_str(), 4, 0, 0, 0, 0), 1);
    EXPECT_EQ(pcb.OwnsGrid(), 1);
    EXPECT_EQ(pcb.OwnsBoard(), 1);

    // A second import replaces them (the first ones deleted) and owns the new.
    ASSERT_EQ(ImportIdfIntoNodedPcb(&pcb, (kData + "sample_board.emn").c_str(), 6, 0, 0, 0, 0), 1);
    EXPECT_NE(pcb.GetNodeHolder(), nullptr);
    EXPECT_EQ(pcb.OwnsGrid(), 1);
    EXPECT_EQ(pcb.OwnsBoard(), 1);
    int rows = 0;
    int columns = 0;
    pcb.GetGridSize(rows, columns);
    EXPECT_EQ(rows, 17);  // 101.6 x 76.2 mm at 6 mm
    EXPECT_EQ(columns, 13);

    // A failed import leaves what the noded board holds, still owned.
    const CNodeHolder* grid = pcb.GetNodeHolder();
    // The addresses are kept so that the checks after the failed import can tell the same objects
    // from equal replacements.
    const CPcb* board = pcb.GetPcb();
    // An empty handler swallows the message of the import that is meant to fail; null is put back
    // straight after it.
    SetIdfImportMessageHandler([](unsigned, unsigned) {});
    EXPECT_EQ(ImportIdfIntoNodedPcb(&pcb, (kData + "no_library/lonely.brd").c_str(), 4, 0, 0, 0, 0), 0);
    SetIdfImportMessageHandler(nullptr);
    EXPECT_EQ(pcb.GetNodeHolder(), grid);
    EXPECT_EQ(pcb.GetPcb(), board);
    EXPECT_EQ(pcb.OwnsGrid(), 1);
    EXPECT_EQ(pcb.OwnsBoard(), 1);
}

TEST(IdfBoardImport, FailuresShowTheirMessage)
{
    unsigned shown = 0;
    // The lambda holds a reference to the local shown, so the handler must be cleared before this
    // test returns. Only EXPECT checks are used here, which do not leave the function early.
    SetIdfImportMessageHandler([&](unsigned id, unsigned style) {
        shown = id;
        EXPECT_EQ(style, 0x10u);
    });
    struct Case
    {
        std::string path;
        unsigned id;
    };
    const Case cases[] = {{kData + "only_library/pair.brd", 24332},
                          {kData + "bad_library/board.brd", 24331},
                          {kData + "no_library/lonely.brd", 24330},
                          {kData + "bad_version/version_2_5.brd", 24333}};
    for (const Case& c : cases)
    {
        CNodedPcb pcb;
        // Reset for each case, so that an id left by the case before cannot satisfy the check.
        shown = 0;
        EXPECT_EQ(ImportIdfIntoNodedPcb(&pcb, c.path.c_str(), 4, 0, 0, 0, 0), 0) << c.path;
        EXPECT_EQ(shown, c.id) << c.path;
        EXPECT_EQ(pcb.GetPcb(), nullptr);
    }
    // An empty path and a null board are turned down with 0 but without a message, so shown must
    // still be 0 after both calls.
    shown = 0;
    CNodedPcb pcb;
    EXPECT_EQ(ImportIdfIntoNodedPcb(&pcb, "", 4, 0, 0, 0, 0), 0);
    EXPECT_EQ(ImportIdfIntoNodedPcb(nullptr, (kData + "sample_board.emn").c_str(), 4, 0, 0, 0, 0), 0);
    EXPECT_EQ(shown, 0u);
    SetIdfImportMessageHandler(nullptr);
}

// Writes the board as a single archive object and returns its raw bytes, which lets tests cut or
// patch them before they call Load.
std::vector<BYTE> Store(CNodedPcb& pcb)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&pcb);
        // Close flushes what the archive still buffers into the memory file. The length is read
        // only after that, or the end of the record could be absent.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    // Writing left the file position at the end, so it goes back to the start before the read.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Takes the bytes by value because the memory file works on that buffer, which has to live until
// ReadObject is done. The object read is new and belongs to the returned pointer.
std::unique_ptr<CNodedPcb> Load(std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CNodedPcb>(static_cast<CNodedPcb*>(ar.ReadObject(RUNTIME_CLASS(CNodedPcb))));
}

TEST(NodedPcb, StoresAndReopensWithTheSameMassesAndProbeNodes)
{
    Imported imported(kData + "sample_board.emn");
    ASSERT_EQ(imported.ok, 1);
    imported.pcb.SetNodeModelEnabled(1);
    // Puts the component masses into the nodes before storing, so the comparison covers more than
    // the bare board.
    imported.pcb.RebuildNodeModel();
    const auto back = Load(Store(imported.pcb));
    ASSERT_NE(back->GetNodeHolder(), nullptr);
    ASSERT_NE(back->GetPcb(), nullptr);
    EXPECT_EQ(back->OwnsGrid(), 1);
    int rows = 0;
    int columns = 0;
    back->GetGridSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            EXPECT_DOUBLE_EQ(back->GetNode(r, c)->GetTotalMass()->GetGrams(),
                             imported.pcb.GetNode(r, c)->GetTotalMass()->GetGrams());
    EXPECT_EQ(back->GetPcb()->GetComponentPlacementCount(), 5);
    EXPECT_NEAR(back->GetLength().GetMillimeters(), 101.6, 1e-9);
}

TEST(NodedPcb, OrientationSetsTheProductSize)
{
    CNodedPcb pcb;
    MakeBoard(pcb, 80, 60, 10, 0);
    // With orientation 1 the sides swap: the 80 x 60 mm board comes back with length 60 and width
    // 80.
    pcb.GetPcb()->SetOrientation(1);
    const auto back = Load(Store(pcb));
    EXPECT_DOUBLE_EQ(back->GetLength().GetMillimeters(), 60);
    EXPECT_DOUBLE_EQ(back->GetWidth().GetMillimeters(), 80);
}

TEST(NodedPcb, ProbesMapToNodesAndBack)
{
    CNodedPcb pcb;
    MakeBoard(pcb, 100, 50, 10, 2);
    // Rows count from the far end of the x axis. On the 100 mm board with 10 mm cells, x = 95 lies
    // 5 mm from that end and falls in row 0, while x = 75 lies 25 mm from it and falls in row 2.
    // Columns follow y directly, so y = 15 is column 1.
    CMillimeters x(100 - 5, kLengthMillimeters);
    CMillimeters y(5, kLengthMillimeters);
    EXPECT_EQ(pcb.SetProbePosition(0, x, y, CMillimeters()), 1);
    int row = -1;
    int column = -1;
    ASSERT_TRUE(pcb.GetProbeNode(0, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    // Goes the other way, from node to position. Since 95 is the middle of row 0, the probe gets
    // back the x it was given.
    pcb.MapNodesToProbes(FALSE);
    EXPECT_DOUBLE_EQ(pcb.GetProbeMapEntry(0)->GetX().GetMillimeters(), 95);
    // Only probes 0 and 1 exist, so index 5 is refused with 2, where an accepted position returns
    // 1.
    EXPECT_EQ(pcb.SetProbePosition(5, x, y, CMillimeters()), 2);
    pcb.MoveProbe(1, CMillimeters(100 - 25, kLengthMillimeters), CMillimeters(15, kLengthMillimeters));
    pcb.GetProbeNode(1, row, column);
    EXPECT_EQ(std::pair(row, column), std::pair(2, 1));
    EXPECT_EQ(pcb.GetNodeAbove(0, 0), nullptr);
    EXPECT_EQ(pcb.GetNodeBelow(0, 0), pcb.GetNode(1, 0));
    // Node (2, 1) is where probe 1 now sits, so the extra mass makes that probe the heaviest and
    // leaves probe 0 the lightest.
    pcb.GetNode(2, 1)->GetTotalMass()->SetGrams(9);
    int heaviest = -1;
    ASSERT_TRUE(pcb.FindProbeWithLargestMass(heaviest));
    EXPECT_EQ(heaviest, 1);
    int lightest = -1;
    int nearest = -1;
    ASSERT_TRUE(pcb.FindProbeMassRange(lightest, nearest, heaviest));
    EXPECT_EQ(lightest, 0);

    // Two probes on one node with a fitted run: the spread gives columns 0, 1.
    pcb.SetProbePosition(1, x, y, CMillimeters());
    pcb.CheckProbesShareOneNode();
    EXPECT_EQ(pcb.GetProbesShareOneNode(), 1);
    // MakeBoard switched component data on. With it off, probe 1 reads as column 1 although its
    // position still lies in column 0.
    pcb.GetPcb()->SetHasComponentData(0);
    pcb.GetProbeNode(1, row, column);
    EXPECT_EQ(column, 1);
    pcb.GetProbeNode(0, row, column);
    EXPECT_EQ(column, 0);
}

TEST(NodedPcb, SchemaTwoRecordsLoadWithoutFitProfileOrArealMasses)
{
    CNodedPcb pcb;
    MakeBoard(pcb, 40, 40, 10, 0);
    std::vector<BYTE> bytes = Store(pcb);
    // Patch the class record of CNodedPcb (the object tag's schema) and cut
    // the fields schema 2 does not have: fit flag, areal masses, shared flag.
    ASSERT_EQ(bytes[0], 0xFF);
    // An MFC archive starts a new class with the two bytes FF FF, followed by the schema as a
    // 16-bit number with its low byte first. Index 2 is therefore the low byte of the schema.
    bytes[2] = 2;
    bytes.resize(bytes.size() - 12);
    const auto back = Load(bytes);
    EXPECT_EQ(back->GetFitProfile(), nullptr);
    double value = 0;
    EXPECT_FALSE(back->GetProbeArealMass(0, value));
    EXPECT_EQ(back->GetProbesShareOneNode(), 0);
    EXPECT_NE(back->GetNodeHolder(), nullptr);
}

TEST(NodedPcb, DamagedNodePartIsDroppedAndTheProductKept)
{
    CNodedPcb pcb;
    MakeBoard(pcb, 40, 40, 10, 0);
    pcb.SetProductName("Kept");
    std::vector<BYTE> bytes = Store(pcb);
    // Cutting the tail damages the node part but not the product fields, so the name survives
    // while grid and board are dropped together and the node model is switched off.
    bytes.resize(bytes.size() - 40);
    const auto back = Load(bytes);
    EXPECT_EQ(back->GetProductName().str(), "Kept");
    EXPECT_EQ(back->GetNodeHolder(), nullptr);
    EXPECT_EQ(back->GetPcb(), nullptr);
    EXPECT_EQ(back->IsNodeModelEnabled(), 0);
    EXPECT_FALSE(back->GetNodeModelDropReason().IsEmpty());

    // Read whole, no reason remains.
    const auto whole = Load(Store(pcb));
    EXPECT_NE(whole->GetNodeHolder(), nullptr);
    EXPECT_TRUE(whole->GetNodeModelDropReason().IsEmpty());
}

// A folder of its own for written files.
struct Folder
{
    // The process id in the name keeps test processes that run at the same time apart. Within one
    // process each Folder gets the same path, and the destructor removes it with its contents, so
    // use one at a time.
    Folder()
    {
        path = std::filesystem::temp_directory_path() / ("kalvix_noded_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
    std::filesystem::path path;
};

TEST(IdfBoardImport, LargeBoardsGetTheGridTheImportSizes)
{
    Folder folder;
    std::ofstream(folder.File("big.emn"), std::ios::binary)
        << ".HEADER\r\nBOARD_FILE 3.0 x 2026/12/01 1\r\nbig MM\r\n.END_HEADER\r\n.BOARD_OUTLINE\r\n1.6\r\n"
           "0 0 0 0\r\n0 300 0 0\r\n0 300 200 0\r\n0 0 200 0\r\n0 0 0 0\r\n.END_BOARD_OUTLINE\r\n";
    // A library with only a header is enough for a board without components. Both streams are
    // temporaries, closed at the end of their statements, so the files are complete before the
    // import opens them.
    std::ofstream(folder.File("big.emp"), std::ios::binary)
        << ".HEADER\r\nLIBRARY_FILE 3.0 x 2026/12/01 1\r\n.END_HEADER\r\n";
    Imported imported(folder.File("big.emn"));
    ASSERT_EQ(imported.ok, 1);
    int rows = 0;
    int columns = 0;
    imported.pcb.GetGridSize(rows, columns);
    // 300 / 4 + 1 = 76 rows and 200 / 4 + 1 = 51 columns. The limit of 250 below raises the node
    // size to 10, which gives 300 / 10 + 1 = 31 rows.
    EXPECT_EQ(rows, 76);
    EXPECT_EQ(columns, 51);
    Imported coarse(folder.File("big.emn"), 4, 250);
    coarse.pcb.GetGridSize(rows, columns);
    EXPECT_EQ(rows, 31);
}

TEST(NodedPcb, TheSampleBoardSavedInAProductFileReopensTheSame)
{
    Imported imported(kData + "sample_board.emn");
    ASSERT_EQ(imported.ok, 1);
    imported.pcb.SetNodeModelEnabled(1);
    imported.pcb.RebuildNodeModel();
    for (int i = 0; i < 3; ++i)
        imported.pcb.AddProbeMapEntry(CProbeMapEntry());
    ASSERT_TRUE(imported.pcb.PlaceProbesAutomatically());
    Folder folder;
    const std::string path = folder.File("board.prd");
    ASSERT_EQ(SaveProduct(&imported.pcb, path.c_str()), 1);
    CNodedPcb reopened;
    CString reason;
    ASSERT_EQ(LoadNodedPcbFile(&reopened, path.c_str(), &reason), 1);
    EXPECT_TRUE(reason.IsEmpty()) << reason.str();
    ASSERT_NE(reopened.GetNodeHolder(), nullptr);
    int rows = 0;
    int columns = 0;
    reopened.GetGridSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            EXPECT_DOUBLE_EQ(reopened.GetNode(r, c)->GetTotalMass()->GetGrams(),
                             imported.pcb.GetNode(r, c)->GetTotalMass()->GetGrams());
    ASSERT_EQ(reopened.GetProbeNodeCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        int r0 = 0;
        int c0 = 0;
        int r1 = 0;
        int c1 = 0;
        imported.pcb.GetProbeNode(i, r0, c0);
        reopened.GetProbeNode(i, r1, c1);
        EXPECT_EQ(std::pair(r0, c0), std::pair(r1, c1)) << i;
    }
}

// A product file that cannot be read says why, and names the file.
TEST(NodedPcb, AProductFileThatCannotBeReadGivesItsReason)
{
    Folder folder;
    const std::string garbage = folder.File("garbage.prd");
    std::ofstream(garbage, std::ios::binary) << "not a product file";
    for (const std::string& path : {garbage, folder.File("missing.prd")})
    {
        CNodedPcb pcb;
        CString reason;
        EXPECT_EQ(LoadNodedPcbFile(&pcb, path.c_str(), &reason), 0) << path;
        EXPECT_NE(reason.str().find(path), std::string::npos) << reason.str();
    }
}

// A set holds equal pairs once, so its size equals the number of probes only when no two of them
// share a node.
std::set<std::pair<int, int>> ProbeNodes(const CNodedPcb& pcb)
{
    std::set<std::pair<int, int>> nodes;
    for (int i = 0; i < pcb.GetProbeNodeCount(); ++i)
    {
        int row = 0;
        int column = 0;
        pcb.GetProbeNode(i, row, column);
        nodes.insert({row, column});
    }
    return nodes;
}

TEST(ProbePlacement, ProbesGoToDistinctNodesOnTheBoard)
{
    {
        CNodedPcb one;
        MakeBoard(one, 100, 50, 10, 1);
        // Gives one node a mass that stands out, so the single probe has one clear place to go.
        one.GetNode(3, 2)->GetTotalMass()->SetGrams(5);
        ASSERT_TRUE(one.PlaceProbesAutomatically());
        int row = 0;
        int column = 0;
        one.GetProbeNode(0, row, column);
        EXPECT_EQ(std::pair(row, column), std::pair(3, 2));
    }
    {
        // Fewer than nine nodes: both block centres at the middle; probe 3
        // moves to a free neighbour.
        CNodedPcb small;
        MakeBoard(small, 20, 20, 10, 4);
        ASSERT_TRUE(small.PlaceProbesAutomatically());
        EXPECT_EQ(ProbeNodes(small).size(), 4u);
    }
    {
        CNodedPcb ten;
        MakeBoard(ten, 100, 50, 10, 10);
        ASSERT_TRUE(ten.PlaceProbesAutomatically());
        EXPECT_EQ(ProbeNodes(ten).size(), 10u);
        // The chosen probes and those moved off (0, 0) lie on the board;
        // the others keep the node of their probe map position.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 8})
        {
            int row = 0;
            int column = 0;
            ten.GetProbeNode(i, row, column);
            EXPECT_TRUE(ten.GetNodeHolder()->IsNodeOnBoard(row, column)) << i << ": " << row << "," << column;
        }
    }
}

}  // namespace noded_pcb_test

namespace noded_pcb_test {

TEST(IdfBoardImport, TheNearestPlacementToAPointIsTheNearestToItsNode)
{
    Imported imported(kData + "sample_board.emn");
    ASSERT_TRUE(imported.ok);
    CNodeHolder* grid = imported.pcb.GetNodeHolder();
    ASSERT_NE(grid, nullptr);
    // The search looks at the placements the grid was built with.
    ASSERT_TRUE(grid->Build(imported.pcb.GetPcb(), 1, 1, 1));
    CComponentPlacement* placement = nullptr;
    CMillimeters distance;
    // A point with negative x lies outside the board and finds nothing.
    EXPECT_FALSE(grid->FindNearestPlacement(-1.0, 5.0, 1, placement, distance));
    int rows = 0, columns = 0;
    grid->GetGridSize(rows, columns);
    // Nodes without a nearest component are skipped, so this count makes sure that at least one
    // real comparison took place.
    int agreed = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            CComponentPlacement* byNode = nullptr;
            CMillimeters nodeDistance;
            if (!grid->FindNearestComponent(r, c, 1, byNode, nodeDistance))
                continue;
            double x = 0, y = 0;
            ASSERT_TRUE(grid->GetNodeCentre(r, c, x, y));
            ASSERT_TRUE(grid->FindNearestPlacement(x, y, 1, placement, distance)) << r << "," << c;
            EXPECT_EQ(placement, byNode);
            ++agreed;
        }
    EXPECT_GT(agreed, 0);
}

} // namespace noded_pcb_test

namespace noded_pcb_test {

// A board kept as the product of a process file reopens with its board when
// the program makes boards for the products it reads (the reflow family).
TEST(NodedPcb, ABoardInAProcessFileReopensAsABoard)
{
    struct SBoards : CProductCreator
    {
        CProduct* CreateProduct() override { return new CNodedPcb; }
    };
    Imported imported(kData + "sample_board.emn");
    ASSERT_EQ(imported.ok, 1);
    imported.pcb.SetNodeModelEnabled(1);
    Folder folder;
    const std::string path = folder.File("line.pro");
    {
        CProcessFile withBoard;
        withBoard.CreateDefaultParts();
        // Clears the product slot before the board goes in.
        withBoard.SetProduct(nullptr);
        withBoard.SetProduct(&imported.pcb);
        // The board is a member of the local Imported, so the process file must not delete it. It
        // is also taken out again after saving, before withBoard is destroyed.
        withBoard.SetOwnsProduct(0);
        ASSERT_EQ(SaveProcessFile(&withBoard, path.c_str()), 1);
        withBoard.SetProduct(nullptr);
    }
    SetProductCreator(new SBoards);
    CProcessFile reopened;
    const int loaded = LoadProcessFile(&reopened, path.c_str(), 0, 0);
    // Reset before the assertion, because a failing ASSERT returns at once and would leave the
    // creator set for later tests.
    SetProductCreator(nullptr);
    ASSERT_EQ(loaded, 1);
    auto* product = dynamic_cast<CNodedPcb*>(reopened.GetProduct());
    ASSERT_NE(product, nullptr);
    EXPECT_NE(product->GetPcb(), nullptr);
    EXPECT_NE(product->GetNodeHolder(), nullptr);
    EXPECT_EQ(product->IsNodeModelEnabled(), 1);
}

}  // namespace noded_pcb_test
