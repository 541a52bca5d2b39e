// Automatic probe placement: the heaviest and lightest nodes, the centres of
// the heaviest and lightest 3 x 3 blocks and the ends of the widest row,
// then probes moved apart until no two share a node.
#include "kalvix/prediction/product/noded_pcb.h"

#include <cmath>

namespace
{
// The eight neighbours in the order they are tried.
constexpr int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
}  // namespace

// Without a grid no node is on the board, so every search here comes back empty. The neighbour
// search passes indices just outside the grid and leaves their rejection to this test.
bool CNodedPcb::IsOnBoard(int row, int column) const
{
    return m_grid && m_grid->IsNodeOnBoard(row, column);
}

// A missing node weighs 0, so callers that must tell it from a weightless one test GetNode
// themselves.
double CNodedPcb::NodeMassOf(int row, int column) const
{
    const CLogicalNode* node = GetNode(row, column);
    return node ? node->GetTotalMass()->GetGrams() : 0.0;
}

// Considers on-board nodes only, and the first in row order wins a tie: masses 3, 1, 1, 5 in one
// row give column 1 as lightest and column 3 as heaviest. The result is TRUE even when no node
// qualifies; the outputs then keep the caller's values, so they must be set beforehand.
BOOL CNodedPcb::FindMassExtremes(Node& lightest, Node& heaviest) const
{
    double low = 10000;
    double high = -10000;
    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            if (!IsOnBoard(r, c))
                continue;
            const double mass = NodeMassOf(r, c);
            if (mass > high)
            {
                high = mass;
                heaviest = {r, c};
            }
            if (mass < low)
            {
                low = mass;
                lightest = {r, c};
            }
        }
    return TRUE;
}

// Width is the distance from the first to the last on-board node of a row, with gaps between them
// included. The extent is the row and column count, from the origin, that encloses every on-board
// node, or {1, 1} when there is none.
BOOL CNodedPcb::FindWidestRow(Node& leftEnd, Node& rightEnd, Node& extent) const
{
    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    int lastRow = -1;
    int lastColumn = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (IsOnBoard(r, c))
            {
                lastRow = std::max(lastRow, r);
                lastColumn = std::max(lastColumn, c);
            }
    extent = lastRow < 0 ? Node{1, 1} : Node{lastRow + 1, lastColumn + 1};
    int bestRow = 0;
    int bestSpan = 0;
    int bestFirst = 0;
    int bestLast = 0;
    const auto firstOf = [&](int r) {
        for (int c = 0; c < columns; ++c)
            if (IsOnBoard(r, c))
                return c;
        return 0;
    };
    const auto lastOf = [&](int r) {
        for (int c = columns - 1; c >= 0; --c)
            if (IsOnBoard(r, c))
                return c;
        return 0;
    };
    // Row 0 is the fallback when no row spans more than one node, as on a board one column wide;
    // both ends are then the same node.
    if (rows > 0)
    {
        bestFirst = firstOf(0);
        bestLast = lastOf(0);
    }
    // Going upwards with a strict comparison lets the highest row index win among equally wide
    // rows: if rows 2 and 5 both span columns 1 to 4, row 5 is taken. A row without on-board nodes
    // has span 0 and cannot win.
    for (int r = rows - 1; r >= 0; --r)
    {
        const int first = firstOf(r);
        const int last = lastOf(r);
        if (last - first > bestSpan)
        {
            bestRow = r;
            bestSpan = last - first;
            bestFirst = first;
            bestLast = last;
        }
    }
    leftEnd = {bestRow, bestFirst};
    rightEnd = {bestRow, bestLast};
    return TRUE;
}

// The row and column name the block's first corner, not its centre. Only complete blocks count:
// one absent or off-board node gives FALSE, and the sum is then partial and must not be used. With
// 5 rows, row 2 still fits as 2 to 4, while row 3 does not.
BOOL CNodedPcb::GetBlockMass(int rows, int columns, int row, int column, double& sum) const
{
    sum = 0;
    if (row + 2 >= rows || column + 2 >= columns)
        return FALSE;
    for (int r = row; r <= row + 2; ++r)
        for (int c = column; c <= column + 2; ++c)
        {
            if (!GetNode(r, c) || !IsOnBoard(r, c))
                return FALSE;
            sum += NodeMassOf(r, c);
        }
    return TRUE;
}

BOOL CNodedPcb::FindBlockExtreme(int rows, int columns, Node& centre, BOOL heaviest) const
{
    // Fewer than nine nodes cannot hold a 3 x 3 block, so the middle stands in: 2 rows by 4
    // columns give {1, 2}.
    if (rows * columns < 9)
    {
        centre = {rows / 2, columns / 2};
        return TRUE;
    }
    double best = heaviest ? -100000 : 100000;
    for (int n = rows - 2; n >= 1; --n)
        for (int i = 1; i <= columns - 2; ++i)
        {
            double sum = 0;
            if (!GetBlockMass(rows, columns, n, i, sum))
                continue;
            if (heaviest ? sum > best : sum < best)
            {
                best = sum;
                // The loop indices are the block's corner, so the centre lies one further each
                // way: corner {1, 1} covers 1 to 3 and has centre {2, 2}. If no complete block is
                // found, the caller's value stays.
                centre = {n + 1, i + 1};
            }
        }
    return TRUE;
}

// The exceptProbe index keeps a probe from clashing with itself. With no probes at all the answer
// is TRUE with probe -1, so TRUE alone does not mean that a probe was found.
BOOL CNodedPcb::IsNodeTaken(int row, int column, int exceptProbe, int& probe) const
{
    probe = -1;
    if (m_probeNodes.empty())
        return TRUE;
    for (int i = 0; i < static_cast<int>(m_probeNodes.size()); ++i)
        if (i != exceptProbe && m_probeNodes[static_cast<std::size_t>(i)] == Node{row, column})
        {
            probe = i;
            return TRUE;
        }
    return FALSE;
}

// Returns the lowest probe that shares its node, with the lowest other probe on that node. Nodes
// {2, 2}, {5, 1}, {2, 2} give 0 and 2.
BOOL CNodedPcb::FindDuplicateProbe(int& probe, int& other) const
{
    for (int i = 0; i < static_cast<int>(m_probeNodes.size()); ++i)
    {
        int found = -1;
        if (IsNodeTaken(m_probeNodes[static_cast<std::size_t>(i)].first, m_probeNodes[static_cast<std::size_t>(i)].second,
                        i, found) &&
            found >= 0)
        {
            probe = i;
            other = found;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CNodedPcb::DistributeProbes(int a, int b)
{
    int d = a * b;
    const int n = static_cast<int>(m_probeNodes.size());
    // With fewer positions than probes the step below would be 0 and every probe would get the
    // same index, so nothing is changed.
    if (n == 0 || d < n)
        return FALSE;
    const int step = d / n;
    int divisor = b;
    if (step > 1 && std::fabs(1.0 - static_cast<double>(a) / step) > std::fabs(1.0 - static_cast<double>(b) / step))
        divisor = a;
    // Two negative arguments have a positive product and pass the earlier test, so the divisor is
    // checked again before dividing.
    if (divisor <= 0)
        return FALSE;
    for (int i = 0; i < m_probesToPlace && i < n; ++i)
    {
        m_probeNodes[static_cast<std::size_t>(i)] = {d / divisor, d % divisor};
        d -= step;
    }
    MapNodesToProbes(FALSE);
    return TRUE;
}

// Chooses starting nodes, moves probes that share one, and finally writes the node centres back to
// the probe map. The result is TRUE even if some probes still share a node.
BOOL CNodedPcb::PlaceProbesAutomatically()
{
    SetProbeNodeCount(GetProbeMapEntryCount());
    // Nodes of the probe map as they stand.
    MapProbesToNodes(-1);
    Node lightest{-1, -1};
    Node heaviest{-1, -1};
    Node leftEnd{-1, -1};
    Node rightEnd{-1, -1};
    Node extent{-1, -1};
    Node lightBlock{-1, -1};
    Node heavyBlock{-1, -1};
    FindMassExtremes(lightest, heaviest);
    FindWidestRow(leftEnd, rightEnd, extent);
    FindBlockExtreme(extent.first, extent.second, lightBlock, FALSE);
    FindBlockExtreme(extent.first, extent.second, heavyBlock, TRUE);
    // The order is tied to the branches below, which decide by probe index how a clash is settled:
    // 1 is the lightest node, 2 and 3 the block centres, 4 and 5 the row ends. Changing it here
    // means changing those branches.
    const Node initial[6] = {heaviest, lightest, heavyBlock, lightBlock, leftEnd, rightEnd};
    const int n = static_cast<int>(m_probeNodes.size());
    for (int i = 0; i < n && i < 6; ++i)
        m_probeNodes[static_cast<std::size_t>(i)] = initial[i];
    for (int i = 6; i < n; i += 2)
        m_probeNodes[static_cast<std::size_t>(i)] = {0, 0};

    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    // Every move puts a probe on a node no other probe uses, so the loop
    // ends; the bound only guards against a grid without free nodes.
    for (int guard = 0; guard <= n * (rows * columns + 8) + 8; ++guard)
    {
        int i = 0;
        int j = 0;
        if (!FindDuplicateProbe(i, j))
            break;
        // The later probe gives way, so lower indices have priority and probe 0 is never moved.
        const int u = std::max(i, j);
        int user = -1;
        bool moved = false;
        if (u == 1)
        {
            // The target is the lightest mass found, so in effect this looks for a free node that
            // is equally light. With masses 4, 2, 2 and a clash on the second, the probe goes to
            // the third.
            const double target = NodeMassOf(lightest.first, lightest.second);
            for (int r = 0; r < rows && !moved; ++r)
                for (int c = 0; c < columns && !moved; ++c)
                    if (IsOnBoard(r, c) && !IsNodeTaken(r, c, 1, user) && NodeMassOf(r, c) <= target)
                    {
                        m_probeNodes[1] = lightest = {r, c};
                        moved = true;
                    }
        }
        else if (u == 2 || u == 3)
        {
            // Held by reference so that a move shifts the centre too, and a later clash of the
            // same probe searches around its new place.
            Node& centre = u == 2 ? heavyBlock : lightBlock;
            Node chosen{-1, -1};
            for (const auto& offset : kNeighbours)
            {
                const int r = centre.first + offset[0];
                const int c = centre.second + offset[1];
                if (!IsOnBoard(r, c) || IsNodeTaken(r, c, u, user) || !GetNode(r, c))
                    continue;
                const double mass = NodeMassOf(r, c);
                if (u == 2 ? mass > -1000 : mass < 1000)
                    chosen = {r, c};
            }
            if (chosen.first >= 0)
            {
                m_probeNodes[static_cast<std::size_t>(u)] = centre = chosen;
                moved = true;
            }
        }
        else if (u == 4 || u == 5)
        {
            Node& end = u == 4 ? leftEnd : rightEnd;
            // The column stays fixed, which keeps the probe on its side of the board. Rows below
            // are tried first, then those above: from row 3 of 6 the order is 4, 5, 2, 1, 0.
            const int c = end.second;
            for (int r = end.first + 1; r < rows && !moved; ++r)
                if (IsOnBoard(r, c) && !IsNodeTaken(r, c, u, user))
                {
                    m_probeNodes[static_cast<std::size_t>(u)] = end = {r, c};
                    moved = true;
                }
            for (int r = end.first - 1; r >= 0 && !moved; --r)
                if (IsOnBoard(r, c) && !IsNodeTaken(r, c, u, user))
                {
                    m_probeNodes[static_cast<std::size_t>(u)] = end = {r, c};
                    moved = true;
                }
        }
        else
        {
            const Node at = m_probeNodes[static_cast<std::size_t>(u)];
            Node chosen{-1, -1};
            for (const auto& offset : kNeighbours)
            {
                const int r = at.first + offset[0];
                const int c = at.second + offset[1];
                if (IsOnBoard(r, c) && !IsNodeTaken(r, c, u, user))
                    chosen = {r, c};
            }
            if (chosen.first >= 0)
            {
                m_probeNodes[static_cast<std::size_t>(u)] = chosen;
                moved = true;
            }
            else
            {
                DistributeProbes(at.first, at.second);
                break;
            }
        }
        // Without a move the same pair would be found again on every pass, so the search stops and
        // the clash remains.
        if (!moved)
            break;
    }
    MapNodesToProbes(FALSE);
    return TRUE;
}
