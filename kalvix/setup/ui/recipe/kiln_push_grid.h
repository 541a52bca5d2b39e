// The push schedule of a tunnel-kiln recipe: ranges of car positions, each
// with its minutes per car advance, in a grid of first car, last car and
// minutes. The ranges cover the cars 1 .. count without gaps; typing a first
// or last car moves the ranges around it. The recipe wizard's oven settings
// page and the process sheet's recipe settings page both show one.
#pragma once

#include "grid/grid.h"

#include <vector>

class CKilnRecipe;
class CLineSpeed;

// A range of car positions of a tunnel kiln and its minutes per advance.
struct SKilnCarSegment
{
    int first = 1;
    int last = 1;
    double minutes = 0.0;
};
// The segments cover positions 1 .. cars without gaps: the forward pass
// makes each segment start after the one before it, the backward pass each
// end before the next one. Each is true when it needed no correction of
// the outer segments.
bool KilnSegmentsForward(std::vector<SKilnCarSegment>& segments, int from, int cars);
bool KilnSegmentsBackward(std::vector<SKilnCarSegment>& segments, int from, int cars);

class CKilnPushGrid : public CGXGrid
{
    Q_OBJECT

public:
    static constexpr double kFewestCarMinutes = 0.1667;
    static constexpr double kMostCarMinutes = 1000.0;

    explicit CKilnPushGrid(QWidget* parent = nullptr);

    // The grid kit, the options' font and the stored-cell notice.
    void Setup();
    // The recipe's ranges; an oven without inside zones shows the grey row.
    void Fill(const CKilnRecipe* kiln, int insideZones);
    void ShowSegments();
    void ReadSegmentCells();
    // A first or last car typed: the ranges around it follow.
    void OnSegmentCellStored(int row, int column);
    // A range more (up to half the cars), or the current row's gone.
    void AddSegment();
    void DeleteSegment();
    bool CanAddSegment() const;
    bool CanDeleteSegment() const { return m_segments.size() > 1; }
    // The ranges into the recipe's push schedule, one line speed per range.
    void StoreRanges(CKilnRecipe& kiln) const;
    // One push time for every car: the list keeps an entry per range, the
    // first at car 1 with the minutes given.
    void StoreSingle(CKilnRecipe& kiln, double minutes) const;

    int GetCarCount() const { return m_cars; }
    const std::vector<SKilnCarSegment>& GetSegments() const { return m_segments; }
    std::vector<SKilnCarSegment>& Segments() { return m_segments; }

private:
    std::vector<SKilnCarSegment> m_segments;
    int m_cars = 0;
    int m_insideZones = 0;
    bool m_bShowing = false;
};
