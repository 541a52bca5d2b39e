// Rasterising boards into nodes and the thermal quantities of the nodes,
// checked against values worked out independently of the drawing.
#include "kalvix/prediction/idf/idf_file.h"
#include "kalvix/prediction/nodes/node_holder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace rasterise_test {

const std::string kData = std::string(KALVIX_TEST_DATA_DIR) + "/idf/";

// The fifth point repeats the first to close the outline. The tests hand the returned object
// straight to a CPcb and do not free it themselves.
CBoardOutline* Rectangle(double width, double height, double thickness = 1.6)
{
    auto* outline = new CBoardOutline;
    outline->AddPoint(CMillimetersSize(0, 0), 0);
    outline->AddPoint(CMillimetersSize(width, 0), 0);
    outline->AddPoint(CMillimetersSize(width, height), 0);
    outline->AddPoint(CMillimetersSize(0, height), 0);
    outline->AddPoint(CMillimetersSize(0, 0), 0);
    outline->SetThickness(CMillimeters(thickness, kLengthMillimeters));
    outline->UpdateShapeClass();
    return outline;
}

// A component type of x by y mm centred on its origin.
void Define(CPcb& pcb, const char* name, double x, double y, double height, int materialClass = 2)
{
    auto* definition = new CComponentDefinition;
    definition->SetName(name);
    definition->AddPoint(CMillimetersSize(-x / 2, -y / 2), 0);
    definition->AddPoint(CMillimetersSize(x / 2, -y / 2), 0);
    definition->AddPoint(CMillimetersSize(x / 2, y / 2), 0);
    definition->AddPoint(CMillimetersSize(-x / 2, y / 2), 0);
    definition->AddPoint(CMillimetersSize(-x / 2, -y / 2), 0);
    definition->SetHeight(CMillimeters(height, kLengthMillimeters));
    definition->SetMaterialClass(materialClass);
    definition->BuildLibraryKey(FALSE);
    pcb.AddComponentDefinition(name, definition);
}

// Side 1 is the top, 2 the bottom and 3 both. Status 1 is drawn, while the tests use 2 for a part
// that must not appear. The rotation travels as the angle of the placement's single point.
void Place(CPcb& pcb, const char* name, const char* refDes, double x, double y, int side, int status = 1,
           double rotation = 0)
{
    auto* placement = new CComponentPlacement;
    placement->SetName(name);
    placement->SetRefDes(refDes);
    placement->BuildLibraryKey(FALSE);
    placement->SetSide(side);
    placement->SetPlacementStatus(status);
    placement->AddPoint(CMillimetersSize(x, y), rotation);
    pcb.AddComponentPlacement(placement);
}

// The grid sized as the import sizes it.
std::unique_ptr<CNodeHolder> GridFor(const CPcb& pcb, double cell)
{
    const CBoardOutline* outline = pcb.GetBoardOutline();
    auto holder = std::make_unique<CNodeHolder>(0);
    holder->SetCellSize(CMillimetersSize(cell, cell));
    holder->SetSubCellSize(CMillimetersSize(cell, cell));
    // Rows follow x and columns follow y. The added one covers a remainder, and for an exact
    // multiple it yields a row or column off the board: 100 / 10 + 1 = 11 rows, of which row 10
    // starts at x = 100.
    holder->SetGridSize(static_cast<int>(outline->GetExtentX() / cell) + 1,
                        static_cast<int>(outline->GetExtentY() / cell) + 1);
    // The nodes are created after the cell and grid sizes are known.
    holder->CreateNodes();
    return holder;
}

// Adds up the plan area of the whole grid. A node counts its top and bottom face, so callers
// compare the sum with twice the board's area.
double PlanSum(const CNodeHolder& holder)
{
    int rows = 0;
    int columns = 0;
    holder.GetGridSize(rows, columns);
    double sum = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            // Reset for each node, so that a node which reports nothing cannot add its neighbour's
            // area again.
            double plan = 0;
            holder.GetNode(r, c)->GetPlanArea(plan);
            sum += plan;
        }
    return sum;
}

// Area of a polygon stored as a flat x, y, x, y array. The corners (0,0), (10,0), (10,5), (0,5)
// give 0 + 50 + 50 + 0 = 100, halved to 50. The absolute value makes the winding direction
// irrelevant, and an empty array gives 0.
double Shoelace(const CDoubleArray& polygon)
{
    double area = 0;
    const int n = polygon.GetSize() / 2;
    for (int i = 0; i < n; ++i)
    {
        // Wraps from the last corner to the first. If the polygon already repeats its first point
        // at the end, the extra term is zero and does no harm.
        const int j = (i + 1) % n;
        area += polygon[2 * i] * polygon[2 * j + 1] - polygon[2 * j] * polygon[2 * i + 1];
    }
    return std::fabs(area) / 2;
}

// Hand-worked figures for a 100 x 50 mm board on 10 mm cells. Eleven rows of 50 pixels make the
// bitmap side of 550. An inside node has two faces of 10 x 10 mm, hence 200, and its 160 mm3 of
// board weigh 0.3016 g, which is 1.885 g per cm3.
TEST(Rasterise, RectangularBoardGivesTheWorkedOutNodes)
{
    CPcb pcb;
    pcb.SetBoardOutline(Rectangle(100, 50));
    auto holder = GridFor(pcb, 10);
    ASSERT_NE(holder->Build(&pcb, 1, 1, 1), 0);
    int rows = 0;
    int columns = 0;
    holder->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 11);
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(holder->GetSquareExtent(), 11000);
    EXPECT_EQ(holder->GetBitmapSide(), 550);
    EXPECT_EQ(holder->GetNodePixelWidth(), 50);
    double value = 0;
    // Node (10, 2) starts at x = 100 and node (3, 5) at y = 50. Both touch the board's edge from
    // outside and must stay empty.
    holder->GetNode(10, 2)->GetPlanArea(value);
    EXPECT_EQ(value, 0);
    holder->GetNode(3, 5)->GetPlanArea(value);
    EXPECT_EQ(value, 0);
    const CLogicalNode& inside = *holder->GetNode(4, 2);
    inside.GetPlanArea(value);
    EXPECT_DOUBLE_EQ(value, 200);
    inside.GetSurfaceArea(value);
    EXPECT_DOUBLE_EQ(value, 200);
    EXPECT_NEAR(inside.GetBoardMass()->GetGrams(), 0.3016, 1e-12);
    inside.GetEmissivity(value);
    EXPECT_DOUBLE_EQ(value, 0.9);
    EXPECT_TRUE(holder->IsNodeOnBoard(4, 2));
    EXPECT_FALSE(holder->IsNodeOnBoard(10, 2));
    EXPECT_NEAR(PlanSum(*holder), 2 * 100 * 50, 1e-6);
}

// Compares the drawn area with one computed from the geometry: outline less cut-outs less drilled
// holes. Each hole is subtracted in full, so the fixtures' holes need to lie on the board and
// clear of each other and of the cut-outs, to within the tolerance of half a percent.
TEST(Rasterise, PlanAreasOfTheFixtureOutlinesMatchTheirPolygons)
{
    for (const char* board : {"sample_board.emn", "old_board.brd"})
    {
        CIDFFile file;
        ASSERT_TRUE(file.Import((kData + board).c_str(), nullptr, 0, 0, 0)) << board;
        CPcb& pcb = *file.GetPcb();
        const CBoardOutline& outline = *pcb.GetBoardOutline();
        CDoubleArray polygon;
        outline.GetPolygon(polygon);
        double expected = Shoelace(polygon);
        for (int loop = 0; loop < outline.GetCutoutCount(); ++loop)
        {
            // The cut-out's points are copied with their angles into an entity, so that GetPolygon
            // turns them into a polygon just as it does for the outline.
            CEntity cutout;
            for (int i = 0; i < outline.GetCutoutPointCount(loop); ++i)
            {
                CMillimetersSize xy;
                double angle = 0;
                outline.GetCutoutPoint(i, xy, angle, loop);
                cutout.AddPoint(xy, angle);
            }
            cutout.GetPolygon(polygon);
            expected -= Shoelace(polygon);
        }
        for (int i = 0; i < pcb.GetDrilledHoleCount(); ++i)
        {
            double x = 0;
            double y = 0;
            double diameter = 0;
            // A drilled hole keeps its diameter where other entities keep the angle of a point.
            pcb.GetDrilledHole(i)->GetPoint(0, x, y, diameter);
            expected -= std::numbers::pi * diameter * diameter / 4;
        }
        auto holder = GridFor(pcb, 4);
        ASSERT_NE(holder->Build(&pcb, 1, 1, 1), 0) << board;
        EXPECT_NEAR(PlanSum(*holder), 2 * expected, 2 * expected * 0.005) << board;
    }
}

TEST(Rasterise, HolesAndComponents)
{
    CPcb plain;
    plain.SetBoardOutline(Rectangle(100, 50));
    CPcb drilled;
    drilled.SetBoardOutline(Rectangle(100, 50));
    auto* hole = new CDrilledHole;
    // The second argument is the hole's diameter, 5 mm. The hole lies in the middle of node (2,
    // 2), away from any cell border.
    hole->AddPoint(CMillimetersSize(25, 25), 5);
    drilled.AddDrilledHole(hole);
    auto plainGrid = GridFor(plain, 10);
    auto drilledGrid = GridFor(drilled, 10);
    plainGrid->Build(&plain, 1, 1, 1);
    drilledGrid->Build(&drilled, 1, 1, 1);
    // Taking the difference of two grids cancels whatever error the drawing of the shared outline
    // brings. What remains is the hole on both faces, 2 x 3.1416 x 2.5 x 2.5 = 39.27 mm2, with 5
    // percent allowed for its pixelated rim.
    const double removed = PlanSum(*plainGrid) - PlanSum(*drilledGrid);
    const double circle = 2 * std::numbers::pi * 2.5 * 2.5;
    EXPECT_NEAR(removed, circle, circle * 0.05);

    // A 10 x 5 mm part across the line x = 20 mm; one on both sides; one
    // unplaced; one on the bottom, mirrored.
    CPcb pcb;
    pcb.SetBoardOutline(Rectangle(100, 50));
    Define(pcb, "PART", 10, 5, 2);
    // U1 spans x = 15 to 25 and so falls half into row 1 and half into row 2; its shares must
    // still add up to 100 percent. U2 spans x = 50 to 60 and fills the width of row 5 exactly.
    Place(pcb, "PART", "U1", 20, 25, 1);
    Place(pcb, "PART", "U2", 55, 25, 3);
    // Status 2 keeps U3 off the grid, so node (7, 2), which would otherwise hold it, is expected
    // to be empty.
    Place(pcb, "PART", "U3", 75, 25, 1, 2);
    auto holder = GridFor(pcb, 10);
    ASSERT_NE(holder->Build(&pcb, 1, 1, 1), 0);
    double shares = 0;
    // The bounds 11 and 6 are the size GridFor gives this board at 10 mm; change them together
    // with the cell size.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 6; ++c)
            for (int i = 0; i < holder->GetNode(r, c)->GetPlacementCount(1); ++i)
            {
                const CComponentPlacement* copy = holder->GetNode(r, c)->GetPlacement(1, i);
                CString refDes;
                copy->GetRefDes(refDes);
                double share = 0;
                if (refDes.str() == "U1" && copy->GetComponentShare(share))
                    shares += share;
                EXPECT_NE(refDes.str(), "U3");
            }
    // The tolerance of 2 leaves room for the pixels on the part's edges.
    EXPECT_NEAR(shares, 100, 2);
    // "Both" is drawn on each side; the node (5, 2) holds the part whole.
    EXPECT_EQ(holder->GetNode(5, 2)->GetPlacementCount(1), 1);
    EXPECT_EQ(holder->GetNode(5, 2)->GetPlacementCount(2), 1);
    EXPECT_EQ(holder->GetNode(7, 2)->GetPlacementCount(1), 0);
}

TEST(Rasterise, BottomPartsAreDrawnMirrored)
{
    // An L-shaped part: its long arm points to +x on the top side and to -x
    // seen from above once it is on the bottom.
    CPcb pcb;
    pcb.SetBoardOutline(Rectangle(100, 50));
    auto* definition = new CComponentDefinition;
    definition->SetName("ARM");
    // Spelling out the first pair fixes the element type of the list for the plain braces that
    // follow.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {18.0, 0.0}, {18.0, 4.0}, {0.0, 4.0}, {0.0, 0.0}})
        definition->AddPoint(CMillimetersSize(x, y), 0);
    definition->SetHeight(CMillimeters(1.0, kLengthMillimeters));
    definition->BuildLibraryKey(FALSE);
    pcb.AddComponentDefinition("ARM", definition);
    // The origin is a corner of the shape, not its centre, so mirroring moves the body to the
    // other side of the placement point. On top the arm covers x = 51 to 69 and reaches row 6.
    Place(pcb, "ARM", "T", 51, 25, 1);
    Place(pcb, "ARM", "B", 51, 15, 2);
    auto holder = GridFor(pcb, 10);
    ASSERT_NE(holder->Build(&pcb, 1, 1, 1), 0);
    EXPECT_EQ(holder->GetNode(6, 2)->GetPlacementCount(1), 1);
    // Mirrored, the arm runs towards lower x and covers rows 3 and 4. The part is placed at y = 15
    // but expected in column 3, which spans 30 to 40: this matches its distance from the far edge,
    // 50 - 15 = 35.
    EXPECT_EQ(holder->GetNode(3, 3)->GetPlacementCount(2) + holder->GetNode(4, 3)->GetPlacementCount(2), 2);
    // An arm drawn without mirroring would reach row 6 here as well.
    EXPECT_EQ(holder->GetNode(6, 3)->GetPlacementCount(2), 0);
}

TEST(Rasterise, HugeOutlinesFailTheBuildInsteadOfTakingGigabytes)
{
    CPcb pcb;
    pcb.SetBoardOutline(Rectangle(200000, 10));
    auto holder = std::make_unique<CNodeHolder>(0);
    holder->SetCellSize(CMillimetersSize(1000, 1000));
    holder->SetSubCellSize(CMillimetersSize(1000, 1000));
    holder->SetGridSize(201, 1);
    holder->CreateNodes();
    // Build reports failure by returning 0, so a caller has to test the result before using the
    // nodes.
    EXPECT_EQ(holder->Build(&pcb, 1, 1, 1), 0);

    CPcb large;
    large.SetBoardOutline(Rectangle(5000, 5000));
    // A board of 5 x 5 m still has to build. The expected scale below 500 shows that large boards
    // may be drawn more coarsely instead of being refused.
    auto scaled = GridFor(large, 50);
    ASSERT_NE(scaled->Build(&large, 1, 1, 1), 0);
    EXPECT_LT(scaled->GetPixelScale(), 500);
}

// Works through single nodes that each hold one 10 x 5 mm part lying entirely inside a 10 mm cell,
// so no share of a part has to be considered. The heat capacity checks use node (0, 0), which
// holds bare board.
TEST(Rasterise, ThermalQuantitiesOfOneNode)
{
    CPcb pcb;
    pcb.SetBoardOutline(Rectangle(100, 50));
    Define(pcb, "BOX", 10, 5, 2);
    Define(pcb, "LOW", 10, 5, 1, 1);
    pcb.GetMaterial(2)->SetConductivity(0.2);
    Place(pcb, "BOX", "U1", 45, 25, 1);
    Place(pcb, "LOW", "U2", 65, 25, 1);
    auto holder = GridFor(pcb, 10);
    ASSERT_NE(holder->Build(&pcb, 1, 1, 1), 0);
    const CLogicalNode& box = *holder->GetNode(4, 2);
    ASSERT_EQ(box.GetPlacementCount(1), 1);
    // Perimeter times height: 2 x (10 + 5) x 2 = 60 mm2. The top of the part replaces the board
    // area it covers, so the node's surface grows by the sides alone, from 200 to 260.
    EXPECT_NEAR(holder->GetComponentSideArea(&pcb, &box, 1), 60, 1e-9);
    double surface = 0;
    box.GetSurfaceArea(surface);
    EXPECT_NEAR(surface, 260, 1e-9);
    // The part's 10 x 5 x 2 = 100 mm3 at 1000 kg per m3 weigh 0.1 g; the total adds the 0.3016 g
    // of board.
    EXPECT_NEAR(box.GetTopMass()->GetGrams(), 100 * 1000.0 / 1e6, 1e-9);
    EXPECT_NEAR(box.GetTotalMass()->GetGrams(), 0.1 + 0.3016, 1e-9);

    const CLogicalNode& low = *holder->GetNode(6, 2);
    double conductance = 0;
    low.GetConductance(conductance);
    EXPECT_NEAR(conductance, 0.59375 + 1.0 * 0.31, 1e-9);
    double resistance = 0;
    low.GetResistanceX(resistance);
    // With a conductance of 0.90375 the divisor is 0.90375 x 32 = 28.92, which gives about 0.3458.
    EXPECT_NEAR(resistance, 10 / (conductance * 2 * 10 * 1.6), 1e-12);

    const CDegreesC at20(20, kUnitCelsius);
    // With component data the heat capacity comes from the node's mass in kg, 0.0003016 x 850.
    // Without it the areal mass is used instead, so the result is 0 until SetArealMass supplies
    // one, and then 850 x 2.0 = 1700.
    pcb.SetHasComponentData(1);
    EXPECT_NEAR(holder->GetHeatCapacity(&pcb, 0, 0, at20, nullptr, 0), 0.0003016 * 850, 1e-9);
    pcb.SetHasComponentData(0);
    EXPECT_EQ(holder->GetHeatCapacity(&pcb, 0, 0, at20, nullptr, 0), 0);
    holder->GetNode(0, 0)->SetArealMass(2.0);
    EXPECT_DOUBLE_EQ(holder->GetHeatCapacity(&pcb, 0, 0, at20, nullptr, 0), 850 * 2.0);

    EXPECT_NEAR(holder->GetMinimumArealMass(&pcb), 0.377, 1e-9);
    EXPECT_NEAR(holder->GetMaximumArealMass(&pcb), 479.416, 1e-9);
}

// The part covers x = 35 to 65 and y = 10 to 40, which puts the centre of node (3, 2), at (35,
// 25), on its left edge. A second part of the same kind on the other side makes MakeExplicitNode
// return null.
TEST(Rasterise, ExplicitNodesNeedOneLargeLowPart)
{
    CPcb pcb;
    pcb.SetBoardOutline(Rectangle(100, 50));
    pcb.SetHasComponentData(1);
    Define(pcb, "BIG", 30, 30, 1.5);
    Place(pcb, "BIG", "U1", 50, 25, 1);
    auto holder = GridFor(pcb, 10);
    ASSERT_NE(holder->Build(&pcb, 1, 1, 1), 0);
    // A node beside the part, within 4 mm of it.
    std::unique_ptr<CLogicalNode> made(holder->MakeExplicitNode(&pcb, 3, 2));
    ASSERT_NE(made, nullptr);
    // The part is placed on side 1, yet the explicit node carries it on side 2.
    EXPECT_EQ(made->GetPlacementCount(2), 1);
    double plan = 0;
    made->GetPlanArea(plan);
    // Both faces of a full 10 x 10 mm cell.
    EXPECT_DOUBLE_EQ(plan, 200);

    Place(pcb, "BIG", "U2", 50, 25, 2);
    // The first grid was built before U2 existed, so a new one is needed to see it.
    auto both = GridFor(pcb, 10);
    ASSERT_NE(both->Build(&pcb, 1, 1, 1), 0);
    EXPECT_EQ(both->MakeExplicitNode(&pcb, 3, 2), nullptr);
}

TEST(Rasterise, NearestComponentGeometry)
{
    // The rectangle covers 10 to 20 in both directions, given as left, top, right, bottom with y
    // pointing up. Its edges belong to it, as the corner (10, 10) shows.
    const SBoardRect rect{10, 20, 20, 10};
    EXPECT_TRUE(IsPointInRectangle(rect, {10, 10}));
    EXPECT_FALSE(IsPointInRectangle(rect, {9.9, 15}));
    SBoardPoint out;
    // Two horizontal and two vertical parallels have no crossing and must not lead to a division
    // by zero. In the third pair the lines would meet at (1.5, 1.5), beyond the end of both
    // segments.
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 1}, {10, 1}, out));
    EXPECT_FALSE(IntersectSegments({0, 0}, {0, 10}, {1, 0}, {1, 10}, out));
    EXPECT_FALSE(IntersectSegments({0, 0}, {1, 1}, {3, 0}, {2, 1}, out));
    ASSERT_TRUE(IntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
    EXPECT_DOUBLE_EQ(out.x, 1);
    SBoardPoint points[2];
    int edges[2] = {};
    // The segment comes down from y = 30 and ends inside, so it crosses one edge, the top at y =
    // 20, numbered 1. Edge 3 below is the left one, at x = 10.
    EXPECT_EQ(IntersectSegmentWithRectangle({15, 30}, {15, 15}, rect, points, edges), 1);
    EXPECT_EQ(edges[0], 1);
    NearestPointOnEdge({7, 15}, rect, 3, out);
    EXPECT_DOUBLE_EQ(out.x, 10);
    EXPECT_DOUBLE_EQ(out.y, 15);

    // CreateNodes is not called: the conversions between positions and nodes need just the cell
    // and grid sizes.
    CNodeHolder holder(0);
    holder.SetCellSize(CMillimetersSize(4, 4));
    holder.SetGridSize(5, 5);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(holder.GetNodeCentre(0, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 2);
    int row = 0;
    int column = 0;
    // 5.9 / 4 = 1.475 lies in row 1. The negative position below has to be refused explicitly,
    // because truncating -0.25 to an integer would give row 0.
    ASSERT_TRUE(holder.PositionToNode(5.9, 0, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(holder.PositionToNode(-1, 0, row, column));
}

}  // namespace rasterise_test

// The pixel buffer the coverage counts in: padding bits never count, a
// cut-out starts at any bit and rectangles are clamped to the picture.
TEST(Rasterise, PixelBufferCountsAndCutsAtBitPrecision)
{
    // 33 pixels need five bytes, but rows are padded to a multiple of four, hence a stride of 8.
    // The 31 padding bits must not be counted.
    CBitmapBuffer wide(33, 2);
    ASSERT_TRUE(wide.HasBits());
    EXPECT_EQ(wide.GetStride(), 8);
    for (int x = 0; x < 33; ++x)
        wide.SetPixel(x, 0, true);
    EXPECT_EQ(wide.CountSetPixels(), 33);
    EXPECT_EQ(wide.CountSetPixels(1, 0, 40, 5), 32);  // clamped to the picture

    // Row 0b00011111 0b11111000: ten bits from bit 3 are all set.
    CBitmapBuffer row(16, 1);
    for (int x = 3; x < 13; ++x)
        row.SetPixel(x, 0, true);
    // The cut starts in the middle of a byte, so its bits have to be shifted into place. Pixels
    // are stored with the highest bit first, so ten set pixels become 0xFF and 0xC0, with the
    // unused low bits clear.
    const auto cut = row.GetSubBuffer(3, 0, 10, 1);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetBits()[0], 0xFF);
    EXPECT_EQ(cut->GetBits()[1], 0xC0);
    EXPECT_EQ(cut->CountSetPixels(), 10);

    struct Case
    {
        int x, y, w, h;
        bool made;
        int width, height, count;
    };
    // The two ways of missing the picture differ: starting at the right edge gives no buffer,
    // while starting below the last row gives a buffer of height 0. In the last row, 12 + 8 is cut
    // to 16, leaving four pixels of which just pixel 12 is set.
    const Case cases[] = {
        {-4, 0, 20, 1, true, 16, 1, 10},  // clamped on the left and right
        {16, 0, 4, 1, false, 0, 0, 0},    // starts at the right edge
        {0, 1, 16, 3, true, 16, 0, 0},    // starts below the last row
        {12, 0, 8, 1, true, 4, 1, 1},
    };
    for (const Case& c : cases)
    {
        // Identifies the failing row by its origin, for example 1200 for x = 12, y = 0.
        SCOPED_TRACE(c.x * 100 + c.y);
        const auto part = row.GetSubBuffer(c.x, c.y, c.w, c.h);
        ASSERT_EQ(part != nullptr, c.made);
        if (!part)
            continue;
        EXPECT_EQ(part->GetWidth(), c.width);
        EXPECT_EQ(part->GetHeight(), c.height);
        EXPECT_EQ(part->CountSetPixels(), c.count);
        // Counting the same rectangle in place must agree with counting the cut-out copy, since
        // both clamp it.
        EXPECT_EQ(row.CountSetPixels(c.x, c.y, c.w, c.h), c.count);
    }

    // A default-built buffer has no picture; counting and cutting must cope with that.
    const CBitmapBuffer empty;
    EXPECT_EQ(empty.CountSetPixels(), 0);
    EXPECT_EQ(empty.GetSubBuffer(0, 0, 1, 1), nullptr);
}
