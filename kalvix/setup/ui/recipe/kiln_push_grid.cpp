#include "kalvix/setup/ui/recipe/kiln_push_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/setup/ui/oven_setup_grid.h"

#include <algorithm>

namespace kiln_push_grid {
constexpr UINT IDS_FIRST_CAR = 516;
constexpr UINT IDS_LAST_CAR = 518;
constexpr UINT IDS_CAR_MINUTES = 520;
constexpr UINT IDS_CAR_WIDTHS = 522;

int CarGridWidth(int index, int fallback)
{
    int value = fallback;
    GetResourceListInt(index, IDS_CAR_WIDTHS, &value);
    return value > 0 ? value : fallback;
}

CString PushGridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}
} // namespace kiln_push_grid

bool KilnSegmentsForward(std::vector<SKilnCarSegment>& segments, int from, int cars)
{
    if (segments.empty())
        return false;
    cars = std::max(cars, 1);
    const int n = static_cast<int>(segments.size());
    from = std::clamp(from, 0, n - 1);
    for (int i = from; i < n; ++i) {
        SKilnCarSegment& segment = segments[static_cast<std::size_t>(i)];
        segment.first = i == 0 ? 1 : std::min(segments[static_cast<std::size_t>(i - 1)].last + 1, cars);
        if (segment.last < segment.first)
            segment.last = std::min(segment.first + 1, cars);
    }
    SKilnCarSegment& last = segments.back();
    const bool corrected = last.first > cars || (n > 1 && last.first > last.last && last.last == cars);
    last.last = cars;
    return from == 0 && !corrected;
}

bool KilnSegmentsBackward(std::vector<SKilnCarSegment>& segments, int from, int cars)
{
    if (segments.empty())
        return false;
    cars = std::max(cars, 1);
    const int n = static_cast<int>(segments.size());
    from = std::clamp(from, 0, n - 1);
    segments.back().last = cars;
    for (int i = from; i >= 0; --i) {
        SKilnCarSegment& segment = segments[static_cast<std::size_t>(i)];
        // The row the pass starts from keeps its end (the last row's is the
        // last car).
        if (i < from)
            segment.last = std::max(segments[static_cast<std::size_t>(i + 1)].first - 1, 1);
        if (segment.first > segment.last)
            segment.first = std::max(segment.last - 1, 1);
    }
    const bool corrected = segments.front().first != 1;
    segments.front().first = 1;
    return from == n - 1 && !corrected;
}

CKilnPushGrid::CKilnPushGrid(QWidget* parent) : CGXGrid(parent)
{
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && !m_bShowing)
            OnSegmentCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

void CKilnPushGrid::Setup()
{
    Initialize();
    ApplyOptionsGridFont(this, IDS_GRID_FACE_NAME, TRUE);
    // Typed car ranges are checked as they are stored.
    EnableNotification(GXNB_STYLECHANGED, TRUE);
}

void CKilnPushGrid::Fill(const CKilnRecipe* kiln, int insideZones)
{
    m_segments.clear();
    m_insideZones = insideZones;
    m_cars = kiln != nullptr ? kiln->GetCarPositions() : 0;
    if (kiln == nullptr)
        return;
    for (int i = 0; i < kiln->GetLineSpeed().GetSpeedCount(); ++i) {
        SKilnCarSegment segment;
        int car = 1;
        if (!kiln->GetPushIntervalAndCar(i, segment.minutes, car))
            segment.minutes = 0.0;
        segment.first = car;
        m_segments.push_back(segment);
    }
    if (m_segments.empty())
        m_segments.push_back({1, 1, 0.0});
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i].last = i + 1 < m_segments.size() ? std::max(m_segments[i + 1].first - 1, 1) : m_cars;
    ShowSegments();
}

void CKilnPushGrid::ShowSegments()
{
    using namespace kiln_push_grid;
    m_bShowing = true;
    SetRowCount(0);
    SetColCount(3);
    SetValueRange(CGXRange(0, 1), PushGridText(IDS_FIRST_CAR));
    SetValueRange(CGXRange(0, 2), PushGridText(IDS_LAST_CAR));
    SetValueRange(CGXRange(0, 3), PushGridText(IDS_CAR_MINUTES));
    const int cars = std::max(m_cars, 1);
    if (m_insideZones == 0) {
        ShowSetupGridPlaceholder(this, 3);
    } else {
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const DWORD row = static_cast<DWORD>(i + 1);
            SetRowCount(row);
            for (int col : {1, 2}) {
                MakeCellANumberEdit(row, col, GX_NUMBER_RANGE_CHECK, GX_NUMBER_LONG);
                SetCellValue(row, col, static_cast<long>(col == 1 ? m_segments[i].first : m_segments[i].last), 1L,
                             static_cast<long>(cars));
            }
            // A stored value outside the range is shown as it is: leaving
            // the page asks for a valid one.
            MakeCellANumberEdit(row, 3, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            SetCellValue(row, 3, m_segments[i].minutes, static_cast<WORD>(2), kFewestCarMinutes, kMostCarMinutes);
        }
    }
    SetColWidth(1, 1, CarGridWidth(0, 75));
    SetColWidth(2, 2, CarGridWidth(1, 75));
    SetColWidth(3, 3, CarGridWidth(2, 80));
    m_bShowing = false;
}

void CKilnPushGrid::ReadSegmentCells()
{
    if (m_insideZones == 0)
        return;
    // A car or a time still being typed counts as typed (its range rules
    // run as when the cell is left).
    TransferCurrentCell();
    for (std::size_t i = 0; i < m_segments.size() && i < static_cast<std::size_t>(GetRowCount()); ++i) {
        int error = 0;
        const DWORD row = static_cast<DWORD>(i + 1);
        m_segments[i].first = static_cast<int>(GetCellDoubleValue(row, 1, error));
        m_segments[i].last = static_cast<int>(GetCellDoubleValue(row, 2, error));
        m_segments[i].minutes = GetCellDoubleValue(row, 3, error);
    }
}

void CKilnPushGrid::OnSegmentCellStored(int row, int column)
{
    const int n = static_cast<int>(m_segments.size());
    if (row < 1 || row > n || (column != 1 && column != 2))
        return;
    ReadSegmentCells();
    const int index = row - 1;
    if (column == 1) {
        // A first car moves the end of the range above it.
        if (index > 0)
            m_segments[static_cast<std::size_t>(index - 1)].last =
                std::max(m_segments[static_cast<std::size_t>(index)].first - 1, 1);
        KilnSegmentsForward(m_segments, index, m_cars);
        if (!KilnSegmentsBackward(m_segments, n - 1, m_cars))
            KilnSegmentsForward(m_segments, 0, m_cars);
    } else {
        KilnSegmentsBackward(m_segments, index, m_cars);
        if (!KilnSegmentsForward(m_segments, 0, m_cars))
            KilnSegmentsBackward(m_segments, n - 1, m_cars);
    }
    ShowSegments();
}

bool CKilnPushGrid::CanAddSegment() const
{
    return static_cast<int>(m_segments.size()) < std::max(m_cars / 2, 1);
}

void CKilnPushGrid::AddSegment()
{
    if (!CanAddSegment())
        return;
    ReadSegmentCells();
    SKilnCarSegment added = m_segments.empty() ? SKilnCarSegment{} : m_segments.back();
    added.first = added.last + 1;
    added.last = added.first;
    m_segments.push_back(added);
    KilnSegmentsForward(m_segments, 0, m_cars);
    KilnSegmentsBackward(m_segments, static_cast<int>(m_segments.size()) - 1, m_cars);
    ShowSegments();
}

void CKilnPushGrid::DeleteSegment()
{
    if (!CanDeleteSegment())
        return;
    ReadSegmentCells();
    ROWCOL row = 0;
    ROWCOL col = 0;
    int index = static_cast<int>(m_segments.size()) - 1;
    if (GetCurrentCell(row, col) && row >= 1)
        index = std::min(static_cast<int>(row) - 1, index);
    m_segments.erase(m_segments.begin() + index);
    KilnSegmentsForward(m_segments, 0, m_cars);
    KilnSegmentsBackward(m_segments, static_cast<int>(m_segments.size()) - 1, m_cars);
    ShowSegments();
}

void CKilnPushGrid::StoreRanges(CKilnRecipe& kiln) const
{
    CLineSpeed& speeds = kiln.GetLineSpeed();
    speeds.Initialise(1, static_cast<int>(m_segments.size()));
    speeds.SetPositionCount(static_cast<int>(m_segments.size()));
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        kiln.SetPushInterval(static_cast<int>(i), m_segments[i].minutes, m_segments[i].first);
}

void CKilnPushGrid::StoreSingle(CKilnRecipe& kiln, double minutes) const
{
    CLineSpeed& speeds = kiln.GetLineSpeed();
    const int count = std::max(static_cast<int>(m_segments.size()), 1);
    speeds.Initialise(0, count);
    speeds.SetPositionCount(count);
    kiln.SetPushInterval(0, minutes, 1);
    for (int i = 1; i < count; ++i)
        kiln.SetPushInterval(i, m_segments[static_cast<std::size_t>(i)].minutes,
                             m_segments[static_cast<std::size_t>(i)].first);
}
