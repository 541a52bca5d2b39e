// The thermal quantities of the nodes: surface areas, emissivity,
// conductance and resistances, masses, heat capacity, explicit two-layer
// nodes and the bounds of the fitted areal mass.
#include "kalvix/prediction/nodes/node_holder.h"

#include <cmath>

namespace
{
// Absolute tolerance for percentages and square millimetres that went through floating-point
// division, where an exact comparison with 100 or with a footprint could miss.
constexpr double kEqual = 1e-9;

// Thickness of the board outline in mm; 0 without one.
double BoardThickness(const CPcb* board)
{
    CMillimeters t;
    const CBoardOutline* outline = board ? board->GetBoardOutline() : nullptr;
    return outline && outline->GetThickness(t) ? t.GetMillimeters() : 0.0;
}

// A copy's definition with its height (0 without) and extents.
struct PlacedPart
{
    const CComponentDefinition* definition = nullptr;
    CEntityProperties* material = nullptr;
    double height = 0;
    double x = 0;
    double y = 0;
};

// Without a definition the other fields keep their defaults, so callers test definition first. The
// material can be null on its own and needs a separate test wherever it is used. The board must
// not be null.
PlacedPart PartOf(CPcb* board, const CComponentPlacement* copy)
{
    PlacedPart part;
    part.definition = board->GetComponentDefinition(copy);
    if (!part.definition)
        return part;
    part.material = board->GetMaterialFor(part.definition);
    CMillimeters h;
    part.height = part.definition->GetHeight(h) ? h.GetMillimeters() : 0.0;
    part.x = part.definition->GetExtentX();
    part.y = part.definition->GetExtentY();
    return part;
}
}  // namespace

// Fills one property in each existing node: kind 0 is the surface area, 2 the emissivity, 3 the
// conductance, 4 and 5 the resistances along X and Y. Other kinds are ignored. Kinds 3 to 5 leave
// the nodes untouched when the board has no laminate.
void CNodeHolder::ComputeNodeProperty(CPcb* board, int kind)
{
    if (!board || (kind != 0 && (kind < 2 || kind > 5)))
        return;
    double k0 = 0;
    if (kind >= 3)
    {
        const CEntityProperties* laminate = board->GetMaterial(0);
        if (!laminate)
            return;
        if (!laminate->GetConductivity(k0))
            k0 = 0;
    }
    const double t = BoardThickness(board);
    const double cellX = m_cellSize.GetWidth();
    const double cellY = m_cellSize.GetHeight();
    const double cellArea = cellX * cellY;
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        {
            CLogicalNode* node = GetNode(r, c);
            if (!node)
                continue;
            double plan = 0;
            node->GetPlanArea(plan);
            // Recovers the board's fraction of the cell from the plan area, which was stored as
            // twice fraction times cell area: 100 square millimetres in a 10 x 10 mm cell give
            // 0.5.
            const double x = plan / (2.0 * cellArea);
            double k = 0;
            switch (kind)
            {
            case 0:
                // The plan area already holds both faces of the board; the components add just
                // their side walls, as their tops replace the board area they hide.
                node->SetSurfaceArea(plan + GetComponentSideArea(board, node, 1) + GetComponentSideArea(board, node, 2));
                break;
            case 2:
                node->SetEmissivity(GetNodeEmissivity(board, node, x));
                break;
            case 3:
                // The laminate's part is weighted with the board fraction, so a node half off the
                // board gets half of k0, while the components are weighted by their shares inside
                // GetComponentConductance.
                node->SetConductance(GetComponentConductance(board, node, t, 1) +
                                     GetComponentConductance(board, node, t, 2) + x * k0);
                break;
            case 4:
                node->GetConductance(k);
                // Length along the flow divided by conductance and twice the cross-section: a 10 x
                // 10 mm cell with k = 0.5 and t = 1.6 gives 10 / (0.5 * 2 * 10 * 1.6) = 0.625. The
                // Y case swaps the two cell sides.
                node->SetResistanceX(cellX / (k * 2.0 * cellY * t));
                break;
            case 5:
                node->GetConductance(k);
                node->SetResistanceY(cellY / (k * 2.0 * cellX * t));
                break;
            default:
                break;
            }
        }
}

// Sums the wall area, perimeter times height, that the side's components expose within the node. A
// copy without cover or share counts with its full walls.
double CNodeHolder::GetComponentSideArea(CPcb* board, const CLogicalNode* node, int side) const
{
    double area = 0;
    const double cellArea = m_cellSize.GetWidth() * m_cellSize.GetHeight();
    for (int i = 0; i < node->GetPlacementCount(side); ++i)
    {
        const CComponentPlacement* copy = node->GetPlacement(side, i);
        const PlacedPart part = PartOf(board, copy);
        if (!part.definition)
            continue;
        const double full = (2 * part.y + 2 * part.x) * part.height;
        double cover = 0;
        double share = 0;
        if (copy->GetNodeCover(cover) && copy->GetComponentShare(share))
        {
            const double footprint = part.x * part.y;
            const double inNode = footprint * share / 100.0;
            // A component that covers the whole node has its walls elsewhere, so it adds nothing
            // here.
            if (std::fabs(cover - 100.0) <= kEqual)
                continue;
            // With the whole footprint in this node the full walls count. Otherwise the part
            // inside is treated as a square, and one or two of its edges count, depending on the
            // footprint against twice the cell. A 20 x 20 x 5 mm part with share 16 in a 10 x 10
            // mm cell has 64 square millimetres inside: 8 * 5 * 1 = 40, as 200 is not above 400.
            if (std::fabs(inNode - footprint) <= kEqual)
                area += full;
            else
                area += std::sqrt(inNode) * part.height * (2 * cellArea > footprint ? 2.0 : 1.0);
        }
        else
        {
            area += full;
        }
    }
    return area;
}

// Averages over both faces, each weighted by what covers it. Laminate 0.9 on a full node, with one
// component of emissivity 0.8 covering 40 percent of one side, gives 0.9 * 160 * 0.5 / 100 + 0.8 *
// 0.4 * 0.5 = 0.88.
double CNodeHolder::GetNodeEmissivity(CPcb* board, const CLogicalNode* node, double boardFraction) const
{
    const CEntityProperties* laminate = board->GetMaterial(0);
    double e0 = 0;
    if (!laminate || !laminate->GetEmissivity(e0))
        return 0;
    // Uncovered percentage of the two faces together, hence 200 at the start.
    double free = 200;
    double sum = 0;
    for (int side : {1, 2})
        for (int i = 0; i < node->GetPlacementCount(side); ++i)
        {
            const CComponentPlacement* copy = node->GetPlacement(side, i);
            const PlacedPart part = PartOf(board, copy);
            double cover = 0;
            double share = 0;
            double e = 0;
            // A component skipped here does not reduce the free area either, so its place counts
            // as bare laminate.
            if (!part.definition || !copy->GetNodeCover(cover) || !copy->GetComponentShare(share) ||
                std::fabs(cover) <= kEqual || !part.material || !part.material->GetEmissivity(e))
                continue;
            free -= cover;
            sum += e * cover / 100.0;
        }
    return e0 * boardFraction * (free * 0.5) / 100.0 + sum * 0.5;
}

// Adds up the side's components, each scaled by the share of it that lies in the node, not by how
// much of the node it covers. Height 2.25, k = 10, thickness 1.6 and share 50 give 50 * (6 * 10 /
// 1.6) / 100 = 18.75.
double CNodeHolder::GetComponentConductance(CPcb* board, const CLogicalNode* node, double thickness, int side) const
{
    double conductance = 0;
    for (int i = 0; i < node->GetPlacementCount(side); ++i)
    {
        const CComponentPlacement* copy = node->GetPlacement(side, i);
        const PlacedPart part = PartOf(board, copy);
        double k = 0;
        double share = 0;
        if (!part.definition || !part.material || !part.material->GetConductivity(k) || !copy->GetComponentShare(share))
            continue;
        conductance += share * ((part.height + 3.75) * k / thickness) / 100.0;
    }
    return conductance;
}

// Grams of the side's components inside the node, taking each as a full box of its extents and
// height. A 10 x 10 x 2 mm part with share 50 and density 2000 puts 100 cubic millimetres here:
// 100 * 2000 / 1e9 * 1000 = 0.2 g.
double CNodeHolder::GetComponentMass(CPcb* board, const CLogicalNode* node, int side) const
{
    double mass = 0;
    for (int i = 0; i < node->GetPlacementCount(side); ++i)
    {
        const CComponentPlacement* copy = node->GetPlacement(side, i);
        const PlacedPart part = PartOf(board, copy);
        double density = 0;
        double share = 0;
        if (!part.definition || !part.material || !part.material->GetDensity(density) || !copy->GetComponentShare(share))
            continue;
        mass += part.height * part.x * part.y * share / 100.0 * density / 1e9 * 1000.0;
    }
    return mass;
}

// Needs the placements and the board masses from the pictures. The result is FALSE when the grid
// holds no node at all, which makes Build fail.
BOOL CNodeHolder::ComputeNodeMasses(CPcb* board)
{
    BOOL any = FALSE;
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        {
            CLogicalNode* node = GetNode(r, c);
            if (!node)
                continue;
            any = TRUE;
            CGram top;
            CGram bottom;
            top.SetGrams(GetComponentMass(board, node, 1));
            bottom.SetGrams(GetComponentMass(board, node, 2));
            node->SetTopMass(top);
            node->SetBottomMass(bottom);
            // Comes after the top and bottom masses are set, so that the total is not formed from
            // earlier ones.
            node->UpdateTotalMass();
        }
    return any;
}

namespace
{
// Materials are matched by pointer, so equal properties held in two objects stay two terms.
// Merging keeps the list as short as the number of materials, however many components the node
// has.
void AddHeatCapacityTerm(std::vector<CNodeHolder::SHeatCapacityTerm>& terms, const CEntityProperties* material,
                         double mass)
{
    for (CNodeHolder::SHeatCapacityTerm& term : terms)
        if (term.material == material)
        {
            term.mass += mass;
            return;
        }
    terms.push_back({mass, material});
}
}  // namespace

// Chooses between three sources of mass: the explicit node if one is given, the stored areal mass,
// or the board mass plus the components. With an explicit node, row and column are not looked at.
// perArea matters only together with m_profileFitted.
BOOL CNodeHolder::GetHeatCapacityTerms(CPcb* board, int row, int column, const CLogicalNode* explicitNode,
                                       int perArea, std::vector<SHeatCapacityTerm>& terms) const
{
    terms.clear();
    const CEntityProperties* laminate = board ? board->GetMaterial(0) : nullptr;
    if (explicitNode)
    {
        if (!laminate)
            return FALSE;
        AddHeatCapacityTerm(terms, laminate, explicitNode->GetBoardMass()->GetKilograms());
        // MakeExplicitNode lists its component under side 2 but stores that component's mass as
        // the top mass, so both sides are searched while the mass is read from the top below.
        const CComponentPlacement* copy = explicitNode->GetPlacementCount(1) > 0   ? explicitNode->GetPlacement(1, 0)
                                          : explicitNode->GetPlacementCount(2) > 0 ? explicitNode->GetPlacement(2, 0)
                                                                                   : nullptr;
        if (copy)
        {
            const PlacedPart part = PartOf(board, copy);
            if (part.definition && part.material)
                AddHeatCapacityTerm(terms, part.material, explicitNode->GetTopMass()->GetKilograms());
        }
        return TRUE;
    }
    const CLogicalNode* node = GetNode(row, column);
    if (!node || !laminate)
        return FALSE;
    // Without component data, or for a fitted profile asked per area, the areal mass stands for
    // the whole node and is treated as laminate; adding components would count them twice.
    if (board->HasComponentData() == 0 || (m_profileFitted && perArea))
    {
        double areal = 0;
        if (!node->GetArealMass(areal))
            return FALSE;
        AddHeatCapacityTerm(terms, laminate, areal);
        return TRUE;
    }
    // The value itself is not used further; a laminate without a density ends the calculation
    // here, because the board mass depends on it.
    double density = 0;
    if (!laminate->GetDensity(density))
        return FALSE;
    AddHeatCapacityTerm(terms, laminate, node->GetBoardMass()->GetKilograms());
    for (int side : {1, 2})
        for (int i = 0; i < node->GetPlacementCount(side); ++i)
        {
            const CComponentPlacement* copy = node->GetPlacement(side, i);
            const PlacedPart part = PartOf(board, copy);
            double rho = 0;
            double share = 0;
            if (!part.definition || !part.material || !part.material->GetDensity(rho) || !copy->GetComponentShare(share))
                continue;
            // Kilograms, so the factor 1000 of GetComponentMass is absent: 100 cubic millimetres
            // at 2000 give 0.0002 kg.
            AddHeatCapacityTerm(terms, part.material, part.y * part.x * part.height * share / 100.0 / 1e9 * rho);
        }
    return TRUE;
}

double CNodeHolder::EvaluateHeatCapacity(const std::vector<SHeatCapacityTerm>& terms, const CDegreesC& t)
{
    double capacity = 0;
    for (const SHeatCapacityTerm& term : terms)
        capacity += term.mass * term.material->GetSpecificHeatAt(t);
    return capacity;
}

double CNodeHolder::GetHeatCapacity(CPcb* board, int row, int column, const CDegreesC& t,
                                    const CLogicalNode* explicitNode, int perArea) const
{
    std::vector<SHeatCapacityTerm> terms;
    return GetHeatCapacityTerms(board, row, column, explicitNode, perArea, terms) ? EvaluateHeatCapacity(terms, t)
                                                                                    : 0.0;
}

// Builds a separate node with a board layer and a component layer for a place close to one large
// component, and returns null when the conditions are not met. The caller owns the result; the
// grid is not changed.
std::unique_ptr<CLogicalNode> CNodeHolder::MakeExplicitNode(CPcb* board, int row, int column) const
{
    const CLogicalNode* node = GetNode(row, column);
    if (!node || !board || board->HasComponentData() == 0)
        return nullptr;
    CComponentPlacement* candidate = nullptr;
    const CComponentDefinition* candidateDefinition = nullptr;
    bool large = false;
    int qualifying = 0;
    CComponentPlacement* qualified = nullptr;
    for (int side : {1, 2})
    {
        // A side is looked at when it is empty or holds a component with less than 20 percent of
        // itself in the node and less than full cover. Other occupied sides are passed over.
        bool smallPart = false;
        for (int i = 0; i < node->GetPlacementCount(side); ++i)
        {
            const CComponentPlacement* copy = node->GetPlacement(side, i);
            double share = 0;
            double cover = 0;
            if (board->GetComponentDefinition(copy) && copy->GetComponentShare(share) && share < 20 &&
                copy->GetNodeCover(cover) && cover < 100)
                smallPart = true;
        }
        if (node->GetPlacementCount(side) != 0 && !smallPart)
            continue;
        CComponentPlacement* nearest = nullptr;
        CMillimeters distance;
        // A nearest component more than 4 mm away has no part in the choice; exactly 4 mm still
        // counts.
        if (!FindNearestComponent(row, column, side, nearest, distance) || distance.GetMillimeters() > 4.0)
            continue;
        const CComponentDefinition* definition = board->GetComponentDefinition(nearest);
        if (!definition)
            continue;
        candidate = nearest;
        candidateDefinition = definition;
        // Footprint in square millimetres: a 25 x 25 mm component gives 625 and sets the flag, a
        // 20 x 20 mm one gives 400 and does not.
        if (definition->GetExtentX() * definition->GetExtentY() > 500.0)
            large = true;
        if (large)
        {
            ++qualifying;
            qualified = nearest;
        }
    }
    // With exactly one qualifying side, candidate and qualified are the same placement, so the
    // definition used for the figures below belongs to the placement attached at the end.
    if (qualifying != 1 || !candidate || !candidateDefinition)
        return nullptr;
    const CEntityProperties* laminate = board->GetMaterial(0);
    const CEntityProperties* material = board->GetMaterialFor(candidateDefinition);
    double e0 = 0;
    double rho0 = 0;
    double ec = 0;
    double rhoc = 0;
    CMillimeters thickness;
    const CBoardOutline* outline = board->GetBoardOutline();
    // Each of these values enters the new node, so a single missing one gives no node instead of
    // one with zeros in it.
    if (!laminate || !material || !laminate->GetEmissivity(e0) || !laminate->GetDensity(rho0) ||
        !material->GetEmissivity(ec) || !material->GetDensity(rhoc) || !outline || !outline->GetThickness(thickness))
        return nullptr;
    const double cellArea = m_cellSize.GetWidth() * m_cellSize.GetHeight();
    const double footprint = candidateDefinition->GetExtentX() * candidateDefinition->GetExtentY();
    // Fraction of the cell given to the component, scaled down when the cell is larger than the
    // footprint: a 900 cell and a 600 footprint give 0.75 * 600 / 900 = 0.5.
    double q = 0.75;
    if (cellArea > footprint)
        q = q * footprint / cellArea;
    auto made = std::make_unique<CLogicalNode>();
    made->SetPlanArea(2 * cellArea);
    made->SetSurfaceArea(2 * cellArea);
    // The component takes part on one of the two faces, hence the half, and the weights add up to
    // 1. With q = 0.5, e0 = 0.9 and ec = 0.5 the result is 0.75 * 0.9 + 0.25 * 0.5 = 0.8.
    made->SetEmissivity((1 - 0.5 * q) * e0 + 0.5 * q * ec);
    CGram mass;
    mass.SetGrams(thickness.GetMillimeters() * cellArea * rho0 / 1e6);
    made->SetBoardMass(mass);
    mass.SetGrams(0);
    made->SetBottomMass(mass);
    // The component layer covers the fraction q of the cell at the component's height: 900 * 0.5 *
    // 2 mm * 2000 / 1e6 = 1.8 g.
    mass.SetGrams(cellArea * q * candidateDefinition->GetHeightMm() * rhoc / 1e6);
    made->SetTopMass(mass);
    made->UpdateTotalMass();
    made->AddPlacement(2, qualified);
    return made;
}

// Mass per square metre of a laminate layer 0.0002 m thick: a density of 1900 gives 0.38. The
// result is 0 when there is no density to work with.
double CNodeHolder::GetMinimumArealMass(CPcb* board) const
{
    const CEntityProperties* laminate = board ? board->GetMaterial(0) : nullptr;
    double rho0 = 0;
    if (!laminate || !laminate->GetDensity(rho0))
        return 0;
    return rho0 * 0.0002;
}

// Upper bound in the same unit: the board at its real thickness plus 0.12 m of the denser of
// materials 1 and 2. Densities 1900, 2000 and 2500 at 1.6 mm give 3.04 + 300 = 303.04. If one of
// the three densities is missing the result is 0.
double CNodeHolder::GetMaximumArealMass(CPcb* board) const
{
    if (!board)
        return 0;
    double rho[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        const CEntityProperties* material = board->GetMaterial(i);
        if (!material || !material->GetDensity(rho[i]))
            return 0;
    }
    CMillimeters t;
    const CBoardOutline* outline = board->GetBoardOutline();
    // Without a thickness the board counts with the same 0.0002 m as in GetMinimumArealMass, so
    // the upper bound does not fall below the lower one.
    const double metres = outline && outline->GetThickness(t) ? t.GetMillimeters() / 1000.0 : 0.0002;
    return metres * rho[0] + std::max(rho[1], rho[2]) * 0.12;
}
