/*
 * Lets the user edit the pictures placed along the oven: select by click or band, drag, copy,
 * delete and drop in new ones. The mimics live in the process file's oven, and the plug-in refers
 * to them by index, so any step that reorders or removes them has to deal with m_selection too. A
 * left press sets either m_pressed or m_banding, a move past a small threshold turns the press
 * into m_moving, and the release sorts the mimics and reports the change. Horizontal places are
 * values on the top axis; vertically there are three places, chosen by thirds of the plot.
 */
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"

#include "kalvix/controls/ui/ole_drag_drop.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/drag_cursor.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/graph/ui/tools/transparent_drawing.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Width and height of a picture in pixels, used for centring and for hit testing.
constexpr int kMimicSize = 24;

// Ranks of the places from top to bottom: 2 above, 0 across, 3 below.
int PlaceRank(int orientation)
{
    switch (orientation) {
    case 2: return 0;
    case 0: return 1;
    case 3: return 2;
    default: return -1;
    }
}

// Reverses PlaceRank, so rank 0 gives placement 2. A rank outside 0 to 2 gives 1, which PlaceRank
// in turn maps to -1, meaning no place of its own.
int PlaceOfRank(int rank)
{
    static const int places[3] = {2, 0, 3};
    return rank >= 0 && rank < 3 ? places[rank] : 1;
}

// Maps a placement to the turn code for RotateBitmap; placement 3 and anything unlisted get 0.
int TurnOf(int orientation)
{
    return orientation == 0 ? 1 : orientation == 2 ? 2 : 0;
}

} // namespace

CMimicEditPlugin::CMimicEditPlugin() : CGraphPlugin("CMimicEditPlugin"), m_dropTarget(std::make_unique<CCustomOleDropTarget>()) {}

CMimicEditPlugin::~CMimicEditPlugin() = default;

void CMimicEditPlugin::SetProcessFile(CProcessFile* process)
{
    m_process = process;
    m_oven = process ? process->GetOven() : nullptr;
    // Cached bitmaps are found by name and placement only, so a picture of the same name from the
    // previous process would otherwise be drawn. The selected indexes belong to the previous oven
    // and go as well.
    m_cache.clear();
    m_selection.clear();
    ApplyMargins();
}

void CMimicEditPlugin::SetDropFormat(UINT format)
{
    m_format = format;
    m_dropTarget->SetFormat(format);
}

void CMimicEditPlugin::Repaint()
{
    if (CGraph* graph = GetAttachedGraph())
        graph->Repaint();
}

void CMimicEditPlugin::ApplyMargins()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    long left = 0, top = 0, right = 0, bottom = 0;
    // The current margins are read first so that left and right are passed back unchanged. Without
    // a graph nothing happens here, and OnAttach applies the margins later.
    graph->GetPanelMargin(left, top, right, bottom);
    graph->SetPanelMargin(left, m_topMargin, right, m_bottomMargin);
}

BOOL CMimicEditPlugin::OnAttach(CGraph* graph)
{
    m_dropTarget->Register(graph);
    m_dropTarget->SetDropCallback([this](const SDropEvent& drop) { return OnDrop(drop); });
    m_dropTarget->SetDragOverCallback([this](const SDragOverEvent& drag) { return OnDragOver(drag); });
    ApplyMargins();
    // A left drag off the pictures bands them; the chart scrolls with it.
    graph->SetLeftMouseScrolling(TRUE);
    return TRUE;
}

// Reads the top axis, the same one PicturePlace uses, so a pixel and a mimic's place convert both
// ways. The graph is not tested, so callers must have one attached.
double CMimicEditPlugin::AxisValue(long x) const
{
    return GetAttachedGraph()->GetAxis(atTop).CalcPosPoint(x);
}

int CMimicEditPlugin::ZoneOf(long y) const
{
    const CGraph* graph = GetAttachedGraph();
    if (!graph)
        return 0;
    const CRect rect = graph->GetPlotRect();
    // With the plot from y 30 to 330 a third is 100: y below 130 gives 2, y above 230 gives 3, the
    // rest 0. Points outside the plot count to the nearer end.
    const long third = rect.Height() / 3;
    if (y < rect.top + third)
        return 2;
    if (y > rect.bottom - third)
        return 3;
    return 0;
}

// Returns the top left corner of the picture. The walk starts at mimic 0 because a height can be
// inherited through several mimics; if none before it has a place, the box's top is used.
CPoint CMimicEditPlugin::PicturePlace(int index) const
{
    const CGraph* graph = GetAttachedGraph();
    if (!graph || !m_oven)
        return CPoint(0, 0);
    const SPixelBox box = GetPixelChartBox(graph);
    long y = box.top;
    // A mimic of no place of its own takes the previous mimic's height.
    for (int i = 0; i <= index && i < m_oven->GetMimicCount(); ++i) {
        switch (m_oven->GetMimic(i)->GetPlacement()) {
        // For a box from 100 to 300 the picture starts at 188 across, at 71 above (ending 5 pixels
        // over the box) and at 305 below.
        case 0: y = box.top + (box.bottom - box.top) / 2 - kMimicSize / 2; break;
        case 2: y = box.top - 29; break;
        case 3: y = box.bottom + 5; break;
        default: break;
        }
    }
    const CMimic* mimic = m_oven->GetMimic(index);
    const long x = graph->GetAxis(atTop).CalcXPosValue(mimic ? m_oven->GetMimicPlace(*mimic) : 0) - kMimicSize / 2;
    return CPoint(static_cast<int>(x), static_cast<int>(y));
}

// Returns the lowest index whose picture contains the point, or -1. PtInRect leaves out the right
// and bottom edges, so a picture covers exactly 24 by 24 pixels.
int CMimicEditPlugin::HitTest(long x, long y) const
{
    if (!m_oven)
        return -1;
    for (int i = 0; i < m_oven->GetMimicCount(); ++i) {
        const CPoint p = PicturePlace(i);
        if (CRect(p.x, p.y, p.x + kMimicSize, p.y + kMimicSize).PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y))))
            return i;
    }
    return -1;
}

bool CMimicEditPlugin::IsSelected(int index) const
{
    return std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
}

// Appends without duplicates and in the order of picking; m_grabbed is a position in this list.
void CMimicEditPlugin::Select(int index)
{
    if (!IsSelected(index))
        m_selection.push_back(index);
}

int CMimicEditPlugin::DoOnAfterDraw(CGraph*)
{
    DrawMimics();
    return 1;
}

void CMimicEditPlugin::DrawMimics()
{
    CGraph* graph = GetAttachedGraph();
    CDC* dc = graph ? graph->GetCanvasDC() : nullptr;
    if (!dc || !m_oven)
        return;
    const QRect client = graph->rect();
    for (int i = 0; i < m_oven->GetMimicCount(); ++i) {
        const CMimic* mimic = m_oven->GetMimic(i);
        if (!mimic || !mimic->m_picture.GetBitmap())
            continue;
        const CPoint p = PicturePlace(i);
        // Only the left edge is tested, so a picture starting left of the client area is skipped
        // even if part of it would show.
        if (p.x < client.left() || p.x > client.right())
            continue;
        const COLORREF transparent = mimic->m_picture.GetCornerColour();
        const int orientation = mimic->GetPlacement();
        const std::string name = mimic->m_picture.GetName().GetString();
        if (IsSelected(i)) {
            // The darkened bitmap is made anew at each draw and kept out of the cache, which holds
            // only the normal look. The temporary from BitmapFromDib lives until the end of the
            // full statement, so the raw pointer is valid throughout RotateBitmap.
            std::unique_ptr<CBitmap> turned =
                RotateBitmap(BitmapFromDib(mimic->m_picture.GetBitmap(), nullptr).get(), TurnOf(orientation));
            if (turned) {
                DarkenBitmap(turned.get(), &transparent);
                DrawTransparentBitmap(dc, turned.get(), p.x, p.y, transparent);
            }
            continue;
        }
        const auto found = std::find_if(m_cache.begin(), m_cache.end(), [&](const auto& item) {
            return item->orientation == orientation && item->name == name;
        });
        if (found != m_cache.end()) {
            DrawTransparentBitmap(dc, (*found)->bitmap.get(), p.x, p.y, transparent);
            continue;
        }
        std::unique_ptr<CBitmap> turned =
            RotateBitmap(BitmapFromDib(mimic->m_picture.GetBitmap(), nullptr).get(), TurnOf(orientation));
        if (!turned)
            continue;
        // Drawing comes before caching because the bitmap is moved into the cache item below and
        // turned is empty afterwards.
        DrawTransparentBitmap(dc, turned.get(), p.x, p.y, transparent);
        auto item = std::make_unique<SMimicBarItem>();
        item->name = name;
        item->orientation = orientation;
        item->bitmap = std::move(turned);
        m_cache.push_back(std::move(item));
    }
}

void CMimicEditPlugin::DrawBand()
{
    CGraph* graph = GetAttachedGraph();
    CDC* dc = graph ? graph->GetCanvasDC() : nullptr;
    if (!dc)
        return;
    CTCanvas canvas = graph->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    canvas.GetBrush().SetColor(0);
    canvas.GetBrush().SetStyle(bsClear);
    canvas.GetPen().SetColor(0);
    canvas.GetPen().SetStyle(psDash);
    canvas.GetPen().SetWidth(0);
    canvas.GetPen().SetVisible(TRUE);
    // R2_NOT inverts the pixels beneath, so drawing the same band a second time removes it.
    // DoOnMouseMove relies on this to erase the old band without a repaint.
    const int rop = dc->SetROP2(R2_NOT);
    canvas.Rectangle(m_band.left, m_band.top, m_band.right, m_band.bottom);
    dc->SetROP2(rop);
}

void CMimicEditPlugin::Track(int phase, double value, int zone)
{
    if (m_track)
        m_track(SMimicTrackEvent{this, phase, value, zone});
}

void CMimicEditPlugin::Changed()
{
    if (m_changed)
        m_changed(SMimicsChangedEvent{this, -1});
}

int CMimicEditPlugin::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    if (!IsEditable() || !chart || !m_oven)
        return 1;
    chart->setFocus();
    if (button != 1)
        return 1;
    const int i = HitTest(x, y);
    // Pressing on a picture that is already selected keeps the selection, so that the whole group
    // can be dragged. A shift value of 4 keeps it in any case and adds to it.
    if (shift != 4 && !(i >= 0 && IsSelected(i)))
        m_selection.clear();
    m_pressX = x;
    m_pressY = y;
    if (i < 0) {
        m_banding = TRUE;
        // An empty band tells the first mouse move that there is nothing on screen to erase.
        m_band.SetRectEmpty();
    } else {
        Select(i);
        m_grabbed = static_cast<int>(std::find(m_selection.begin(), m_selection.end(), i) - m_selection.begin());
        m_pressed = TRUE;
    }
    DrawMimics();
    return 1;
}

int CMimicEditPlugin::DoOnMouseMove(CGraph* chart, long shift, long x, long y)
{
    if (!IsEditable() || !chart || !m_oven)
        return 1;
    if (m_pressed) {
        chart->ChartStopMouse();
        // A move of up to 5 pixels in either direction still counts as a click; the sixth starts
        // the drag. m_moving is then already set for the block at the end, so this same event also
        // moves the pictures.
        if (std::labs(x - m_pressX) > 5 || std::labs(y - m_pressY) > 5) {
            m_moving = TRUE;
            m_pressed = FALSE;
            if (shift == 4) {
                SetGraphEditCursor(chart, kEditCursorCopyDrag);
                // The copies become the selection and are what moves, while the originals stay in
                // place.
                DuplicateSelection();
            } else {
                SetGraphEditCursor(chart, kEditCursorMoveDrag);
            }
        }
    } else if (m_banding) {
        chart->ChartStopMouse();
        // The old band has to be erased before m_band changes, since inverting a different
        // rectangle would leave traces.
        if (!m_band.IsRectEmpty())
            DrawBand();
        // The corners are ordered because a band may be drawn up or to the left, and PtInRect
        // needs a normalised rectangle.
        m_band = CRect(static_cast<int>(std::min(m_pressX, x)), static_cast<int>(std::min(m_pressY, y)),
                       static_cast<int>(std::max(m_pressX, x)), static_cast<int>(std::max(m_pressY, y)));
        const CRect rect = chart->GetPlotRect();
        for (int i = 0; i < m_oven->GetMimicCount(); ++i) {
            // One test point at the picture's left edge decides, not the whole picture. With the
            // plot from 100 to 300 its y is 188 across, 83 above and 317 below.
            long t = rect.top + rect.Height() / 2 - 12;
            const int orientation = m_oven->GetMimic(i)->GetPlacement();
            if (orientation == 2)
                t = rect.top - 17;
            else if (orientation == 3)
                t = rect.bottom + 17;
            const CPoint test(PicturePlace(i).x, static_cast<int>(t));
            if (m_band.PtInRect(test))
                Select(i);
            else if (shift != 4)
                m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), i), m_selection.end());
        }
        DrawBand();
    }
    if (m_moving) {
        chart->ChartStopMouse();
        MoveSelection(x, y);
        Track(0, AxisValue(x), ZoneOf(y));
    }
    return 1;
}

void CMimicEditPlugin::DuplicateSelection()
{
    // The mimics are copied out before any is added, so the oven's list is not read while it
    // grows.
    std::vector<CMimic> copies;
    for (int index : m_selection)
        if (const CMimic* mimic = m_oven->GetMimic(index))
            copies.push_back(*mimic);
    m_selection.clear();
    for (const CMimic& copy : copies)
        m_oven->AddMimic(copy);
    const int count = m_oven->GetMimicCount();
    // Relies on AddMimic appending: with 3 mimics and 2 copied the count is 5 and the copies are 3
    // and 4. They keep the order of the old selection, so m_grabbed still points to the copy of
    // the grabbed picture.
    for (int i = count - static_cast<int>(copies.size()); i < count; ++i)
        m_selection.push_back(i);
}

// Moves the selection so that the grabbed mimic's place lands under the mouse. The others get the
// same difference in value and the same step in rank, which keeps the group's layout.
void CMimicEditPlugin::MoveSelection(long x, long y)
{
    if (m_grabbed < 0 || m_grabbed >= static_cast<int>(m_selection.size()))
        return;
    CMimic* grabbed = m_oven->GetMimic(m_selection[static_cast<size_t>(m_grabbed)]);
    if (!grabbed)
        return;
    const double v = AxisValue(x);
    const int zone = ZoneOf(y);
    const double delta = v - m_oven->GetMimicPlace(*grabbed);
    const int grabbedRank = PlaceRank(grabbed->GetPlacement());
    int shift = grabbedRank < 0 ? 0 : PlaceRank(zone) - grabbedRank;
    // Starting from the opposite extremes lets the first ranked mimic set both limits; mimics
    // without a place of their own are not counted.
    int lo = 2, hi = 0;
    for (int index : m_selection) {
        const int rank = PlaceRank(m_oven->GetMimic(index)->GetPlacement());
        if (rank < 0)
            continue;
        lo = std::min(lo, rank);
        hi = std::max(hi, rank);
    }
    // No picture leaves the three places.
    if ((shift == 1 && hi == 2) || (shift == 2 && hi != 0) || (shift == -2 && lo != 2) || (shift == -1 && lo == 0))
        shift = 0;
    for (int index : m_selection) {
        CMimic* mimic = m_oven->GetMimic(index);
        m_oven->SetMimicPlace(*mimic, m_oven->GetMimicPlace(*mimic) + delta);
        const int rank = PlaceRank(mimic->GetPlacement());
        if (shift != 0 && rank >= 0)
            mimic->SetPlacement(PlaceOfRank(rank + shift));
    }
    Repaint();
}

int CMimicEditPlugin::DoOnMouseUp(CGraph*, long button, long, long, long)
{
    if (!IsEditable())
        return 1;
    // Sent for the release of any button while editable, even if nothing was dragged, so the
    // listener is told that tracking has ended.
    Track(1, 0.0, 2);
    if (button == 1) {
        if (m_moving) {
            // The selection is dropped because sorting may give the mimics other indexes. Sorting
            // waits for the release for the same reason: during the drag the selection has to keep
            // pointing to the same mimics.
            m_selection.clear();
            if (m_oven)
                m_oven->SortMimics();
            Changed();
            m_moving = FALSE;
        }
        if (m_banding) {
            m_band.SetRectEmpty();
            m_banding = FALSE;
        }
        Repaint();
    }
    m_pressed = FALSE;
    return 1;
}

int CMimicEditPlugin::DoOnKeyDown(CGraph*, long key, long)
{
    if (!IsEditable() || key != 46 || !m_oven)
        return 0;
    std::vector<int> indexes = m_selection;
    std::sort(indexes.begin(), indexes.end());
    // A repeated index would remove a second, unselected mimic that had moved into the freed
    // position.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Removal runs from the highest index down. With 1 and 3 selected, removing 1 first would turn
    // 3 into 2 and the wrong mimic would go.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        m_oven->RemoveMimic(*it);
    m_selection.clear();
    Repaint();
    Changed();
    return 0;
}

int CMimicEditPlugin::OnDragOver(const SDragOverEvent& drag)
{
    CCustomOleDropTarget* target = drag.target;
    const UINT format = drag.format;
    auto* source = static_cast<const CMimicFile*>(drag.item);
    const POINT* point = &drag.point;
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return 1;
    graph->ChartStopMouse();
    // The item is read as a picture file only once the format matches; the cast above does not
    // check the type.
    if (format == m_format && target && source && point) {
        const int zone = ZoneOf(point->y);
        Track(0, AxisValue(point->x), zone);
        // The cursor shows the picture turned as it would be placed, so it is made again only when
        // the pointer enters another zone.
        if (zone != m_lastZone && source->GetBitmap()) {
            std::unique_ptr<CBitmap> turned =
                RotateBitmap(BitmapFromDib(source->GetBitmap(), nullptr).get(), TurnOf(zone));
            if (turned)
                graph->setCursor(CreateDragCursor(turned.get(), source->GetCornerColour(), FALSE, FALSE));
        }
        m_lastZone = zone;
    }
    return 1;
}

int CMimicEditPlugin::OnDrop(const SDropEvent& drop)
{
    CCustomOleDropTarget* target = drop.target;
    const UINT format = drop.format;
    auto* source = static_cast<const CMimicFile*>(drop.item);
    const POINT* point = &drop.point;
    CGraph* graph = GetAttachedGraph();
    if (format == m_format && target && source && graph && point && m_oven) {
        CMimic mimic;
        // The new mimic is completed before AddMimic, and sorting follows because it may belong
        // between existing ones.
        m_oven->SetMimicPlace(mimic, AxisValue(point->x));
        mimic.SetPlacement(ZoneOf(point->y));
        mimic.m_picture = *source;
        m_oven->AddMimic(mimic);
        m_oven->SortMimics();
        DrawMimics();
        Changed();
        Repaint();
    }
    // ZoneOf never returns 1, so the next drag differs from it at once and gets its cursor on the
    // first move.
    m_lastZone = 1;
    return 1;
}
