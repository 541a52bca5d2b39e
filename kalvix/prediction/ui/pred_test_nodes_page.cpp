/*
 * Draws one number per board node into a grid, where node (row, column) sits in cell (row + 1,
 * column + 1) because row 0 and column 0 hold the headings. The board is looked up through Source
 * on every redraw, so a board loaded here wins over the predictor's product. Fill sizes the grid
 * and ends in ShowNodeProperty, which the property buttons call directly. The button calls
 * therefore rely on a Fill having sized the grid for the same board. Values come either straight
 * from the node or from the helpers that also consult the board's components and materials.
 */
#include "kalvix/prediction/ui/pred_test_nodes_page.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/entity_properties.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace pred_test_nodes_page {
namespace {

constexpr int kPredTestNodeGridId = 2905;
// A COLORREF holds red in its low byte, so the entries run red, blue, green, yellow, cyan,
// magenta. The index is the probe map entry, counted from 0.
constexpr COLORREF kPredTestProbeColours[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF};
constexpr COLORREF kPredTestOtherProbeColour = 0xC0C0C0;
constexpr int kPredTestTopSide = 1;
// A component covering more than this plan area (mm2) counts as large.
constexpr double kPredTestLargeComponentArea = 500.0;
// Compared inclusively, so a distance of exactly 3.0 mm still counts as near, while the area limit
// above is compared strictly.
constexpr double kPredTestNearComponentMm = 3.0;

// The area is that of the rectangle spanned by the two extents. A null definition gives 0, which
// can never pass the large-component limit, so SpecialNodeValue may pass on a lookup result
// without testing it.
double DefinitionArea(const CComponentDefinition* definition)
{
    return definition != nullptr ? definition->GetExtentX() * definition->GetExtentY() : 0.0;
}

// The material record of the placement's component class; null when the
// board does not know its outline or its class.
const CEntityProperties* PlacementClass(const CPcb& pcb, const CComponentPlacement* placement)
{
    const CComponentDefinition* definition = pcb.GetComponentDefinition(placement);
    int materialClass = 0;
    if (definition == nullptr || !definition->GetMaterialClass(materialClass))
        return nullptr;
    // The class number is not the index of the record; MaterialPositionFor turns it into the
    // position GetMaterial expects.
    return pcb.GetMaterial(CPcb::MaterialPositionFor(materialClass));
}

// 1 for a node that a large component hardly covers, or with no component
// of its own, lies within reach of a large one; else 0.
double SpecialNodeValue(const CNodedPcb& board, const CLogicalNode& node, int row, int column)
{
    const CPcb* pcb = board.GetPcb();
    const CNodeHolder* holder = board.GetNodeHolder();
    const int placements = node.GetPlacementCount(kPredTestTopSide);
    int special = 0;
    // The null tests stand in the loop condition, so without a board or a holder the loop body is
    // never entered and special stays 0.
    for (int i = 0; i < placements && pcb != nullptr && holder != nullptr; ++i) {
        const CComponentPlacement* placement = node.GetPlacement(kPredTestTopSide, i);
        const CComponentDefinition* definition = placement != nullptr ? pcb->GetComponentDefinition(placement) : nullptr;
        double share = 0.0;
        double cover = 0.0;
        // All conditions must hold for the same component. One of 30 x 20 mm has 600 mm2 and
        // passes the area test; with a share of 5 and a cover of 80 it marks the node, with a
        // cover of 100 it does not.
        if (definition != nullptr && placement->GetComponentShare(share) && share < 20.0 &&
            DefinitionArea(definition) > kPredTestLargeComponentArea && placement->GetNodeCover(cover) && cover < 100.0)
            special = 1;
    }
    // Only a node that has components, none of which passed the loop, ends here. An empty node and
    // a marked one both go on to the distance test.
    if (placements > 0 && special == 0)
        return 0.0;
    double x = 0.0;
    double y = 0.0;
    CComponentPlacement* nearest = nullptr;
    CMillimeters distance;
    // The order matters: the node centre must be known before the nearest component can be
    // searched from it, and each failure means the node is not special.
    if (pcb == nullptr || holder == nullptr || !holder->GetNodeCentre(row, column, x, y) ||
        !holder->FindNearestPlacement(x, y, kPredTestTopSide, nearest, distance) || nearest == nullptr)
        return 0.0;
    // Only the nearest component is judged. If it is 2 mm away with 400 mm2, the result is 0 even
    // when a large one lies 2.5 mm away.
    return distance.GetMillimeters() <= kPredTestNearComponentMm &&
                   DefinitionArea(pcb->GetComponentDefinition(nearest)) > kPredTestLargeComponentArea
               ? 1.0
               : 0.0;
}

// The type code (from 3) or the specific-heat count (from 0) of the class
// of the node's top-side components; the last one known wins.
double ComponentClassValue(const CNodedPcb& board, const CLogicalNode& node, bool typeCode)
{
    // This start value is what a node shows when it has no top-side components or none with a
    // known class.
    double value = typeCode ? 3.0 : 0.0;
    const CPcb* pcb = board.GetPcb();
    for (int i = 0; pcb != nullptr && i < node.GetPlacementCount(kPredTestTopSide); ++i) {
        const CEntityProperties* material = PlacementClass(*pcb, node.GetPlacement(kPredTestTopSide, i));
        // A component without a material record is passed over, so it does not wipe out the value
        // an earlier one gave.
        if (material == nullptr)
            continue;
        int id = 0;
        if (!typeCode)
            value = material->GetSpecificHeatCount();
        else if (material->GetMaterialId(id))
            value = id;
    }
    return value;
}

// The value of a property of the node; 0 where it has none.
double NodePropertyValue(const CLogicalNode& node, int property)
{
    double value = 0.0;
    switch (property) {
    case CPPagePredTestNodes::kTotalMass: return node.GetTotalMass()->GetGrams();
    case CPPagePredTestNodes::kTopMass: return node.GetTopMass()->GetGrams();
    case CPPagePredTestNodes::kBottomMass: return node.GetBottomMass()->GetGrams();
    case CPPagePredTestNodes::kOutlineMass: return node.GetBoardMass()->GetGrams();
    // Here the getter's result is not looked at: value starts at 0, and that is what shows if the
    // getter writes nothing.
    case CPPagePredTestNodes::kSurfaceArea: node.GetSurfaceArea(value); return value;
    case CPPagePredTestNodes::kPlanArea: node.GetPlanArea(value); return value;
    case CPPagePredTestNodes::kEmissivity: node.GetEmissivity(value); return value;
    case CPPagePredTestNodes::kArealMass: return node.GetArealMass(value) ? value : 0.0;
    case CPPagePredTestNodes::kNodeCover:
    case CPPagePredTestNodes::kComponentShare: {
        // Only the first top-side component is read. A node carrying three shows the figures of
        // the one at index 0, and a node without any shows 0.
        if (node.GetPlacementCount(kPredTestTopSide) < 1)
            return 0.0;
        const CComponentPlacement* placement = node.GetPlacement(kPredTestTopSide, 0);
        if (placement == nullptr)
            return 0.0;
        const BOOL held = property == CPPagePredTestNodes::kNodeCover ? placement->GetNodeCover(value)
                                                                      : placement->GetComponentShare(value);
        return held ? value : 0.0;
    }
    // The special, component type and specific-heat codes have no case here, since
    // ShowNodeProperty sends them to their own helpers first.
    default: return 0.0;
    }
}

} // namespace
} // namespace pred_test_nodes_page

using namespace pred_test_nodes_page;

// The sheet is borrowed and may be null, which the methods check. The widgets stay null until
// OnInitDialog has built them.
CPPagePredTestNodes::CPPagePredTestNodes(CPSheetPredTest* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Nodes");
}

// Defined here because the header only declares CNodedPcb, and the unique_ptr needs the complete
// type to delete the board.
CPPagePredTestNodes::~CPPagePredTestNodes() = default;

BOOL CPPagePredTestNodes::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QGridLayout(this);
    // The widgets are children of the page, so Qt deletes them with it; the member pointers only
    // refer to them.
    m_grid = new CGXGrid(this);
    AddControl(m_grid, kPredTestNodeGridId);
    m_grid->Initialize();
    m_grid->SetRowCount(1);
    m_grid->SetColCount(1);
    layout->addWidget(m_grid, 0, 0, 1, 6);
    m_label = new QLabel(this);
    AddControl(m_label, 2910);
    layout->addWidget(m_label, 1, 0, 1, 2);
    m_masses = new QLabel(this);
    AddControl(m_masses, 2151);
    layout->addWidget(m_masses, 1, 2, 1, 4);
    const struct
    {
        int id;
        int property;
        const char* label;
    } buttons[] = {{2906, kTotalMass, "Total Mass"},   {2907, kTopMass, "Top Mass"},
                   {1756, kBottomMass, "Bottom Mass"}, {1768, kOutlineMass, "Outline Mass"},
                   {1652, kSurfaceArea, "Surface Area"}, {2908, kPlanArea, "Plan Area"},
                   {2909, kEmissivity, "Emissivity"}, {2101, kNodeCover, "% Node Cover"},
                   {2102, kComponentShare, "% Comp/Node"}, {2103, kSpecial, "Special"},
                   {2104, kComponentType, "Comp Type"}, {2105, kSpecificHeatCount, "# SHC"}};
    // Places are handed out five to a row from layout row 2. Number 7 lands in row 3, column 2;
    // the twelve buttons use 0 to 11, which leaves 12, in row 4, column 2, for the load button.
    int at = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.label), this);
        AddControl(button, b.id);
        // Copied out of the table so that the handler captures values. The table itself is gone
        // once OnInitDialog returns, while the label text is a literal and lives on.
        const int property = b.property;
        const char* label = b.label;
        connect(button, &QPushButton::clicked, this, [this, property, label] { ShowNodeProperty(property, label); });
        layout->addWidget(button, 2 + at / 5, at % 5);
        ++at;
    }
    auto* load = new QPushButton(QStringLiteral("Load Board..."), this);
    AddControl(load, 2044);
    layout->addWidget(load, 2 + at / 5, at % 5);
    connect(load, &QPushButton::clicked, this, [this] {
        // Cancelling the prompt leaves the present board and map as they are.
        CString path;
        if (!PromptPredTestFile(this, 372, 370, kFolderProducts, path))
            return;
        auto board = std::make_unique<CNodedPcb>();
        if (!LoadProduct(board.get(), path, 0, 0)) {
            AfxMessageBox(CString("Could not load product file."), MB_OK);
            // A failed load also gives up a board loaded earlier, so Source goes back to the
            // predictor's product; the half-read board is freed by its unique_ptr.
            SetBoard(nullptr);
            return;
        }
        SetBoard(board.release());
    });
    return TRUE;
}

BOOL CPPagePredTestNodes::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    // Refilling at each activation picks up a product the predictor received while another page
    // was showing. It also returns the map to total mass.
    Fill();
    return shown;
}

void CPPagePredTestNodes::SetBoard(CNodedPcb* board)
{
    // The former board is destroyed here, so pointers obtained from Source before this call must
    // not be used after it.
    m_board.reset(board);
    Fill();
}

// The result is borrowed and is null when the predictor holds no product or one that is not a
// noded board. Callers fetch it anew each time instead of keeping it.
const CNodedPcb* CPPagePredTestNodes::Source() const
{
    if (m_board)
        return m_board.get();
    const CReflowPredictor* predictor = m_sheet != nullptr ? m_sheet->GetPredictor() : nullptr;
    return predictor != nullptr ? dynamic_cast<const CNodedPcb*>(predictor->GetProduct()) : nullptr;
}

QString CPPagePredTestNodes::GetPropertyLabel() const
{
    return m_label != nullptr ? m_label->text() : QString();
}


void CPPagePredTestNodes::Fill()
{
    EnsureBuilt();
    // A predictor is required even when the page has a board of its own.
    const CNodedPcb* board = m_sheet != nullptr && m_sheet->GetPredictor() != nullptr ? Source() : nullptr;
    if (board == nullptr)
        return;
    int rows = 0;
    int columns = 0;
    board->GetGridSize(rows, columns);
    // ShowNodeProperty sets probe colours and never clears one, so taking both counts to 0 before
    // the new size is the only step here that can drop cells coloured for an earlier board.
    m_grid->SetRowCount(0);
    m_grid->SetColCount(0);
    m_grid->SetRowCount(static_cast<ROWCOL>(rows));
    m_grid->SetColCount(static_cast<ROWCOL>(columns));
    for (int y = 0; y < rows; ++y)
        m_grid->SetCellValue(static_cast<DWORD>(y + 1), 0, y);
    for (int x = 0; x < columns; ++x) {
        m_grid->SetCellValue(0, static_cast<DWORD>(x + 1), x);
        m_grid->SetColWidth(x + 1, 40);
    }
    ShowNodeProperty(kTotalMass, "Total Mass");
}

void CPPagePredTestNodes::ShowNodeProperty(int property, const char* label)
{
    EnsureBuilt();
    if (m_sheet == nullptr || m_sheet->GetPredictor() == nullptr)
        return;
    const CNodedPcb* board = Source();
    if (board == nullptr)
        return;
    // The label changes along with the property, so GetPropertyLabel reports what is really shown
    // and not the button that was pressed.
    if (!board->HasComponentData()) {
        property = kArealMass;
        label = "Areal Mass";
    }
    m_label->setText(QString::fromLatin1(label));
    int rows = 0;
    int columns = 0;
    board->GetGridSize(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const CLogicalNode* node = board->GetNode(y, x);
            // A position without a node is skipped, and its cell keeps whatever it held.
            if (node == nullptr)
                continue;
            double value = 0.0;
            if (property == kSpecial)
                value = SpecialNodeValue(*board, *node, y, x);
            else if (property == kComponentType || property == kSpecificHeatCount)
                value = ComponentClassValue(*board, *node, property == kComponentType);
            else
                value = NodePropertyValue(*node, property);
            CString text;
            text.Format("%.3f", value);
            m_grid->SetCellValue(static_cast<DWORD>(y + 1), static_cast<DWORD>(x + 1), text);
        }
    QString masses;
    // An entry without a node is skipped but still uses up its colour: entry 2 is green whether or
    // not entry 1 was found. When two probes share a node, the later colour stays.
    for (int i = 0; i < board->GetProbeMapEntryCount(); ++i) {
        int row = 0;
        int column = 0;
        if (!board->GetProbeNode(i, row, column))
            continue;
        const COLORREF colour = i < 6 ? kPredTestProbeColours[i] : kPredTestOtherProbeColour;
        m_grid->SetCellBackgroundColor(static_cast<DWORD>(row + 1), static_cast<DWORD>(column + 1), colour);
        m_grid->SetCellTextFormatting(static_cast<DWORD>(row + 1), static_cast<DWORD>(column + 1), 1);
        double areal = 0.0;
        const CLogicalNode* node = board->GetNode(row, column);
        if (node != nullptr && node->GetArealMass(areal))
            masses += QString::asprintf("%f ", areal);
    }
    // With no masses found the text is cleared, so the list of an earlier board does not linger.
    m_masses->setText(masses.isEmpty() ? QString() : QStringLiteral("Areal Masses: ") + masses);
}
