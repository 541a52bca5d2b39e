// The node grid: sizing, display blocks, turning, nodes and their storage.
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/testing/archive_bytes.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace node_grid_test {

using archive_bytes::ArchiveBytes;

// Builds a holder with square cells of the given edge. The sizes and the shape are set before
// CreateNodes, and passing false for create leaves a grid that has a shape but no nodes.
std::unique_ptr<CNodeHolder> Grid(int rows, int columns, double cell = 10, bool create = true)
{
    auto holder = std::make_unique<CNodeHolder>(0);
    holder->SetCellSize(CMillimetersSize(cell, cell));
    // A sub-cell as large as the cell gives each node a sub-grid of one cell, which
    // NodesExistOnlyOnceCreated relies on.
    holder->SetSubCellSize(CMillimetersSize(cell, cell));
    holder->SetGridSize(rows, columns);
    if (create)
        holder->CreateNodes();
    return holder;
}

// Writes the object with its class information, as Load expects it, and returns the raw bytes.
template <class T> std::vector<BYTE> Store(const T& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&object);
        // Close flushes the archive's buffer into the file. Without it the length taken below
        // could miss the last bytes.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    // Writing left the position at the end, so a Read without this step would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The bytes are taken by value because CMemFile works directly on the buffer, which has to live
// until the object is read. ReadObject creates the object on the heap and the returned pointer
// owns it.
template <class T> std::unique_ptr<T> Load(std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<T>(static_cast<T*>(ar.ReadObject(T::GetThisClass())));
}

TEST(NodeGrid, CellSizesAreClampedToTheGridLimit)
{
    struct Case
    {
        double cell, length, width, expected;
        BOOL changed;
    };
    // Two lower limits show here. For 100 by 100 the edge is raised to 4. For 1000 by 1000 it is
    // raised to the root of 50, about 7.07, which is the area of 1000000 divided into 20000 cells.
    const Case cases[] = {{3, 100, 100, 4, TRUE}, {4, 1000, 1000, std::sqrt(50.0), TRUE}, {10, 100, 100, 10, FALSE}};
    for (const Case& c : cases)
    {
        // ClampCellSize writes the new edge back into its argument, so the case's value is copied
        // first.
        double cell = c.cell;
        EXPECT_EQ(CNodeHolder::ClampCellSize(cell, c.length, c.width), c.changed) << c.cell;
        EXPECT_NEAR(cell, c.expected, 1e-4) << c.cell;
    }
}

TEST(NodeGrid, DisplayBlocks)
{
    struct Case
    {
        int rows, columns, block;
    };
    // 200 cells are still shown one by one, while 210 already go into blocks of 3. The choice
    // needs the shape alone, so no nodes are created.
    for (const Case& c : {Case{20, 10, 1}, Case{21, 10, 3}, Case{100, 100, 5}})
        EXPECT_EQ(Grid(c.rows, c.columns, 10, false)->ChooseDisplayBlockSize(100, 100), c.block) << c.rows;
    auto small = Grid(100, 100, 10, false);
    // The same 100 by 100 grid got 5 above; the smaller first argument holds it to 3.
    EXPECT_EQ(small->ChooseDisplayBlockSize(3, 100), 3);

    auto grid = Grid(10, 7);
    // A size below 1 becomes 1, and the even size 4 goes up to 5. An odd block has a middle cell
    // that can stand for it.
    EXPECT_EQ(grid->SetDisplayBlockSize(0), 1);
    EXPECT_EQ(grid->SetDisplayBlockSize(4), 5);
    grid->SetDisplayBlockSize(3);
    int row = 0;
    int column = 0;
    // Blocks of 3 divide 10 by 7 cells into 4 by 3 blocks, with indices 0 to 11. Block 11 is block
    // row 3, block column 2, whose middle would be cell 10, 7; that lies outside the grid and is
    // pulled back to 9, 6.
    ASSERT_TRUE(grid->DisplayBlockIndexToNode(11, row, column));
    EXPECT_EQ(row, 9);
    EXPECT_EQ(column, 6);
    EXPECT_FALSE(grid->DisplayBlockIndexToNode(12, row, column));
    EXPECT_EQ(row, -1);
    int blockRow = 0;
    int blockColumn = 0;
    // Integer division by the block size finds the block: 8 / 3 is 2 and 4 / 3 is 1.
    ASSERT_TRUE(grid->NodeToDisplayBlock(8, 4, blockRow, blockColumn));
    EXPECT_EQ(blockRow, 2);
    EXPECT_EQ(blockColumn, 1);
}

TEST(NodeGrid, NodesExistOnlyOnceCreated)
{
    auto grid = Grid(3, 2, 10, false);
    EXPECT_EQ(grid->GetNode(0, 0), nullptr);
    grid->CreateNodes();
    ASSERT_NE(grid->GetNode(2, 1), nullptr);
    EXPECT_EQ(grid->GetNode(3, 0), nullptr);
    EXPECT_EQ(grid->GetNode(0, -1), nullptr);
    int rows = 0;
    int columns = 0;
    grid->GetNode(0, 0)->GetSubGridSize(rows, columns);
    EXPECT_EQ(rows * columns, 1);
}

TEST(NodeGrid, TurningSwapsTheShapeForQuarterTurns)
{
    auto grid = Grid(4, 2);
    grid->GetNode(3, 0)->SetPlanArea(42);
    EXPECT_EQ(grid->SetOrientation(0), 0);
    grid->SetOrientation(1);
    int rows = 0;
    int columns = 0;
    grid->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 4);
    // The orientation is absolute and not added to the last one. Turns of 1 and 3 added up would
    // be a full turn and restore 4 by 2, but the grid stays 2 by 4.
    grid->SetOrientation(3);
    grid->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(grid->GetOrientation(), 3);
}

TEST(NodeGrid, NodesAndGridStoreAndReload)
{
    auto grid = Grid(2, 3);
    CLogicalNode* node = grid->GetNode(1, 2);
    CComponentPlacement top;
    top.SetRefDes("U1");
    top.SetComponentShare(50);
    CComponentPlacement bottom;
    bottom.SetRefDes("U2");
    node->AddPlacement(1, &top);
    node->AddPlacement(2, &bottom);
    // Side 3 has no list, so this placement goes nowhere: list 2 still holds one entry after
    // reloading, and the count for side 3 is -1 rather than 0.
    node->AddPlacement(3, &bottom);
    node->SetPlanArea(150);
    CGram mass;
    mass.SetGrams(0.25);
    node->SetBoardMass(mass);
    // The total is a stored value that has to be brought up to date after a mass changes. With
    // just the board mass set it comes to 0.25 g.
    node->UpdateTotalMass();
    // The node is stored before the grid is turned, so its bytes do not depend on what the turn
    // does to the nodes.
    const std::vector<BYTE> storedNode = Store(*node);
    grid->SetOrientation(2);
    grid->GetNode(0, 0)->AddPlacement(1, &top);
    grid->SetProfileFitted(1);

    const auto back = Load<CNodeHolder>(Store(*grid));
    back->SetNodesCreated(1);
    EXPECT_EQ(back->GetOrientation(), 2);
    EXPECT_EQ(back->IsProfileFitted(), 1);
    const CLogicalNode* reloaded = back->GetNode(0, 0);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetPlacementCount(1), 1);
    EXPECT_EQ(reloaded->GetPlacementCount(3), -1);
    double value = 0;
    // A getter returns false for a value that was not set, and that state has to survive storing
    // too.
    EXPECT_FALSE(reloaded->GetPlanArea(value));
    EXPECT_FALSE(reloaded->GetArealMass(value));

    // A node survives storing with both lists and its values.
    const auto nodeBack = Load<CLogicalNode>(storedNode);
    EXPECT_EQ(nodeBack->GetPlacementCount(1), 1);
    EXPECT_EQ(nodeBack->GetPlacementCount(2), 1);
    CString refDes;
    nodeBack->GetPlacement(2, 0)->GetRefDes(refDes);
    EXPECT_EQ(refDes.str(), "U2");
    EXPECT_TRUE(nodeBack->GetPlanArea(value));
    EXPECT_DOUBLE_EQ(value, 150);
    EXPECT_DOUBLE_EQ(nodeBack->GetTotalMass()->GetGrams(), 0.25);
    EXPECT_FALSE(nodeBack->GetEmissivity(value));
}

TEST(NodeGrid, OlderGridsLoadWithoutOrientationAndDamagedOnesAreRefused)
{
    ArchiveBytes bytes;
    // The two last integers are the row and column counts. This version holds neither an
    // orientation nor a fitted flag, so both must load as 0.
    bytes.Class("CNodeHolder", 2).ClassRef(1).I32(0).F64(4).F64(4).F64(4).F64(4).I32(1).I32(1);
    bytes.U16(0);  // an empty cell
    const auto old = Load<CNodeHolder>(bytes.bytes);
    EXPECT_EQ(old->GetOrientation(), 0);
    EXPECT_EQ(old->IsProfileFitted(), 0);
    int rows = 0;
    int columns = 0;
    old->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 1);

    ArchiveBytes huge;
    // 100000 by 100000 is 1e10 cells, more than a 32-bit int can count, so the load has to fail on
    // the counts or on the cells that do not follow.
    huge.Class("CNodeHolder", 4).ClassRef(1).I32(0).F64(4).F64(4).F64(4).F64(4).I32(100000).I32(100000);
    EXPECT_THROW(
        try { Load<CNodeHolder>(huge.bytes); } catch (CArchiveException* e) {
            // The archive exception is thrown as a pointer and has to be freed with Delete. The
            // int thrown in its place gives EXPECT_THROW a plain type to match.
            e->Delete();
            throw 1;
        },
        int);
}

TEST(NodeGrid, LogicalNodeEdges)
{
    CLogicalNode node;
    double value = 0;
    EXPECT_FALSE(node.GetSurfaceArea(value));
    // Masses differ from the optional values: a new node already has a mass object, and it reads 0
    // g.
    EXPECT_EQ(node.GetTopMass()->GetGrams(), 0);
    // One zero dimension empties the whole sub-grid, so the 4 columns are dropped as well.
    node.SetSubGridSize(0, 4);
    int rows = 5;
    int columns = 5;
    node.GetSubGridSize(rows, columns);
    EXPECT_EQ(rows + columns, 0);
    EXPECT_EQ(node.GetPlacement(3, 0), nullptr);
    EXPECT_EQ(CGraphicalNode::TurnCode(5), 2);
    EXPECT_EQ(CGraphicalNode::TurnCode(0), 1);
    EXPECT_EQ(CGraphicalNode::TurnCode(18), 18);
    EXPECT_EQ(CGraphicalNode::TurnCode(13), 10);
}

}  // namespace node_grid_test
