#include "kalvix/foundation/ui/probe_map_editor.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/probe_map_source.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/wait_cursor.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr COLORREF kYellow = 0x00FFFF;

CFont* MakeLabelFont(CFont& font, int height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, LoadStringText(IDS_PROBE_LABEL_FACE).c_str(), LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
    return &font;
}

CSize MeasureLabel(CDC* dc, const CString& text, int fontHeight)
{
    CFont font;
    CFont* old = dc->SelectObject(MakeLabelFont(font, fontHeight));
    CRect r(0, 0, 1000, 1000);
    dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE);
    dc->SelectObject(old);
    return CSize(r.Width(), r.Height());
}

} // namespace

CProbeMapEditor::CProbeMapEditor(QWidget* owner, int type7Label) : m_owner(owner), m_type7Label(type7Label)
{
    GetResourceListInt(0, IDS_PROBE_LABEL_LAYOUT, &m_defaultLabelWidth);
    GetResourceListInt(1, IDS_PROBE_LABEL_LAYOUT, &m_defaultLabelHeight);
    GetResourceListInt(2, IDS_PROBE_LABEL_LAYOUT, &m_labelTextOffset);
    m_labelSize = CSize(m_defaultLabelWidth, m_defaultLabelHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CProbeMapEditor::~CProbeMapEditor() = default;

BOOL CProbeMapEditor::Create(const CRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setGeometry(kalvix::ui::ToQRect(rect));
    setProperty("kalvixControlId", id);
    setWindowTitle(QString());
    show();
    return TRUE;
}

bool CProbeMapEditor::HasSize() const
{
    return m_product && m_product->GetLength().GetValue(0) >= 0.01 && m_product->GetWidth().GetValue(0) >= 0.01;
}

int CProbeMapEditor::ShownProbeCount() const
{
    if (!m_product)
        return 0;
    const int entries = m_product->GetProbeMapEntryCount();
    return (m_probeCount == 0 || m_probeCount > entries) ? entries : m_probeCount;
}

void CProbeMapEditor::SetProduct(IProbeMapProduct* product, int probeCount, const CBitmap* picture)
{
    m_product = product;
    m_probeCount = !product ? 0 : (probeCount ? probeCount : product->GetProbeMapEntryCount());
    if (m_contourMode)
        ResetProbeValues(m_probeCount);
    m_ownerPicture = picture;
    RebuildPicture();
    RecalcLayout();
    m_pointsChanged = 1;
}

void CProbeMapEditor::SetRunFile(const IProbeMapRun* run)
{
    m_run = run;
    if (!run)
        return;
    m_labelBackgrounds.assign(m_probeCount, kYellow);
    m_labelTexts.assign(m_probeCount, 0);
    if (m_contourMode) {
        ResetProbeValues(m_probeCount);
        for (int i = 0; i < m_probeCount; ++i)
            m_probeValues[i] = IsDisplayableProbe(run->GetProbeResult(i)) ? 30.0 : kUnsetInvalid;
    }
}

void CProbeMapEditor::SetProbeColours(int index, COLORREF background, COLORREF text)
{
    if (index >= 0 && index < static_cast<int>(m_labelBackgrounds.size()))
        m_labelBackgrounds[index] = background;
    if (index >= 0 && index < static_cast<int>(m_labelTexts.size()))
        m_labelTexts[index] = text;
}

COLORREF CProbeMapEditor::GetProbeBackground(int index) const
{
    return index >= 0 && index < static_cast<int>(m_labelBackgrounds.size()) ? m_labelBackgrounds[index] : kYellow;
}

BOOL CProbeMapEditor::EnableEditor(BOOL enable)
{
    m_enabled = enable ? 1 : 0;
    update();
    const BOOL wasDisabled = isEnabled() ? FALSE : TRUE;
    setEnabled(enable != FALSE);
    return wasDisabled;
}

void CProbeMapEditor::RotatePicture()
{
    if (!m_product)
        return;
    const int type = m_product->GetPictureType();
    m_product->SetPictureType(type >= 3 ? 0 : type + 1);
    RebuildPicture();
    RecalcLayout();
    Redraw();
}

CRect CProbeMapEditor::FitPictureRect(const CRect& c, int margin, const IProbeMapProduct* product,
                                      BOOL keepPictureAspect, const CBitmap* ownerPicture)
{
    CRect r = c;
    if (r.Height() > 2 * margin) {
        r.top += margin;
        r.bottom -= margin;
    } else {
        r.bottom = r.top;
    }
    r.left += margin;
    r.right -= margin;
    if (!product)
        return r;
    double sw = product->GetLength().GetValue(0), sh = product->GetWidth().GetValue(0);
    const CBitmap* picture = ownerPicture ? ownerPicture : product->GetImage();
    if (picture && picture->IsCreated() && keepPictureAspect) {
        sw = picture->Width();
        sh = picture->Height();
        if (product->GetPictureType() == 1 || product->GetPictureType() == 3)
            std::swap(sw, sh);
    }
    if (r.Width() <= 0 || r.Height() <= 0 || sw <= 0 || sh <= 0)
        return r;
    const double a = static_cast<double>(r.Width()) / r.Height();
    const double p = sw / sh;
    const double s1 = a > p ? p / a : 1.0;
    const double s2 = a > p ? 1.0 : a / p;
    const int w = static_cast<int>(r.Width() * s1);
    const int h = static_cast<int>(r.Height() * s2);
    const int left = (c.Width() - w) / 2;
    const int top = (c.Height() - h) / 2;
    return CRect(left, top, left + w, top + h);
}

void CProbeMapEditor::RecalcLayout()
{
    const CRect c(0, 0, width(), height());
    if (m_contourMode)
        m_pictureRect = CRect(c.left + 12, c.top + 12, c.right - 100, c.bottom - 12);
    else
        m_pictureRect = FitPictureRect(c, 10, m_product, m_keepPictureAspect, m_ownerPicture);
}

void CProbeMapEditor::RebuildPicture()
{
    m_editorPicture.reset();
    if (!m_product)
        return;
    const CBitmap* source = m_ownerPicture ? m_ownerPicture : m_product->GetImage();
    if (!source || !source->IsCreated())
        return;
    const int turn = m_product->GetPictureType() % 4;
    // Turning copies pixel by pixel: a large picture takes a moment.
    std::unique_ptr<CWaitCursor> wait;
    if (turn != 0)
        wait = std::make_unique<CWaitCursor>();
    m_editorPicture = RotateBitmap(source, turn);
}

void CProbeMapEditor::Redraw()
{
    update();
    repaint();
}

std::unique_ptr<CBitmap> CProbeMapEditor::RenderToBitmap()
{
    if (width() <= 0 || height() <= 0)
        return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateCompatibleBitmap(nullptr, width(), height());
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(bitmap.get());
        DrawAll(&dc, CRect(0, 0, width(), height()));
        dc.SelectObject(old);
    }
    return bitmap;
}

CPoint CProbeMapEditor::MillimetresToPixel(double x, double y, const IProbeMapProduct* product, const CRect& r)
{
    if (!product)
        return CPoint(r.left, r.top);
    const double length = product->GetLength().GetValue(0), width = product->GetWidth().GetValue(0);
    if (length == 0 || width == 0)
        return CPoint(r.left, r.top);
    return CPoint(r.right - static_cast<int>(r.Width() / length * x), r.top + static_cast<int>(r.Height() / width * y));
}

void CProbeMapEditor::PixelToMillimetres(const IProbeMapProduct* product, const CRect& r, int px, int py, double* x,
                                         double* y)
{
    *x = 0;
    *y = 0;
    if (!product || r.Width() == 0 || r.Height() == 0)
        return;
    const double length = product->GetLength().GetValue(0), width = product->GetWidth().GetValue(0);
    if (length < 0.01 || width < 0.01)
        return;
    *x = length / r.Width() * (r.right - px);
    *y = width / r.Height() * (py - r.top);
}

void CProbeMapEditor::MoveProbeTo(const CRect& clamp, int px, int py, int index)
{
    if (!m_product)
        return;
    IProbeMapEntry* entry = m_product->GetProbeMapEntry(index);
    if (!entry)
        return;
    px = std::clamp(px, static_cast<int>(clamp.left), static_cast<int>(std::max(clamp.left, clamp.right)));
    py = std::clamp(py, static_cast<int>(clamp.top), static_cast<int>(std::max(clamp.top, clamp.bottom)));
    double x, y;
    PixelToMillimetres(m_product, m_pictureRect, px, py, &x, &y);
    entry->SetXPosition(CMillimeters(x, 0));
    entry->SetYPosition(CMillimeters(y, 0));
}

// --- painting ----------------------------------------------------------------

void CProbeMapEditor::paintEvent(QPaintEvent*)
{
    if (m_paintingSuspended)
        return;
    QImage picture(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    {
        CDC dc(&picture);
        DrawAll(&dc, CRect(0, 0, width(), height()));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CProbeMapEditor::DrawFrameAndPicture(CDC* dc, const CRect& outer, const CRect& p, const CBitmap* bitmap,
                                          BOOL origin, COLORREF background, BOOL outline)
{
    dc->FillSolidRect(&outer, background);
    if (p.Width() > 0 && p.Height() > 0) {
        if (bitmap && bitmap->IsCreated()) {
            const int previous = dc->SetStretchBltMode(HALFTONE);
            dc->DrawImage(&p, bitmap->Image(), nullptr, SRCCOPY);
            dc->SetStretchBltMode(previous);
        } else {
            dc->FillSolidRect(&p, RGB(255, 255, 255));
        }
        CGdiObject* oldBrush = dc->SelectObject(GetStockObject(NULL_BRUSH));
        dc->Rectangle(&p);
        dc->SelectObject(oldBrush);
    }
    if (outline) {
        dc->MoveTo(outer.left, outer.top);
        dc->LineTo(outer.right - 1, outer.top);
        dc->LineTo(outer.right - 1, outer.bottom - 1);
        dc->LineTo(outer.left, outer.bottom - 1);
        dc->LineTo(outer.left, outer.top);
    }
    if (origin && !p.IsRectEmpty()) {
        const int r = p.right, t = p.top;
        dc->MoveTo(r + 1, t);
        dc->LineTo(r + 8, t);
        dc->MoveTo(r - 1, t - 2);
        dc->LineTo(r - 1, t - 9);
        LOGFONT lf{};
        lf.lfHeight = 10;
        std::strncpy(lf.lfFaceName, LoadStringText(IDS_PROBE_LABEL_FACE).c_str(), LF_FACESIZE - 1);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc->SelectObject(&font);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
        CRect a(r - 10, t - 9, r, t - 1), b(r + 1, t + 1, r + 9, t + 10);
        dc->DrawText(CString("0"), &a, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        dc->DrawText(CString("0"), &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
    }
}

void DrawPictureCentreCross(CDC* dc, const CRect& r, const IProbeMapProduct* product)
{
    if (dc == nullptr || product == nullptr || product->GetMapDivision() != 4)
        return;
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* old = dc->SelectObject(&pen);
    const int y = r.top + r.Height() / 2, x = r.left + r.Width() / 2;
    for (int i = 0; i < 2; ++i) {
        dc->MoveTo(r.left, y + i);
        dc->LineTo(r.right, y + i);
        dc->MoveTo(x + i, r.top);
        dc->LineTo(x + i, r.bottom);
    }
    dc->SelectObject(old);
}

void CProbeMapEditor::DrawAll(CDC* dc, const CRect& client)
{
    if (!dc)
        return;
    if (m_contourMode) {
        CRect grown = m_pictureRect;
        grown.InflateRect(1, 1);
        if (!m_product || m_pictureRect.Width() <= 0 || m_pictureRect.Height() <= 0) {
            DrawFrameAndPicture(dc, client, grown, nullptr, FALSE, RGB(255, 255, 255), FALSE);
        } else {
            if (m_pointsChanged) {
                m_pointsChanged = 0;
                m_interpolationBuilt = 0;
                m_mapValuesValid = 0;
            }
            BOOL ok = TRUE;
            if (!m_interpolationBuilt) {
                ok = BuildInterpolation();
                m_interpolationBuilt = 1;
            }
            if (!m_mapValuesValid) {
                UpdateMapValues();
                m_mapValuesValid = 1;
            }
            if (ok && !m_gridValues.empty())
                DrawMap(dc, client, m_pictureRect);
        }
    } else {
        DrawFrameAndPicture(dc, client, m_pictureRect, m_editorPicture.get(), !(m_pictureOnly || m_displayOnly),
                            RGB(128, 128, 128), TRUE);
        if (m_quarterCross)
            DrawPictureCentreCross(dc, m_pictureRect, m_product);
    }
    if (m_pictureOnly)
        return;
    m_labelSize = CSize(m_defaultLabelWidth, m_defaultLabelHeight);
    m_labelFontHeight = m_defaultLabelHeight;
    if (m_circularLabels) {
        m_labelSize = CSize(24, 24);
        m_labelFontHeight = 24;
        const int n = ShownProbeCount();
        if (n > 0) {
            IProbeMapEntry* last = m_product->GetProbeMapEntry(n - 1);
            if (last && last->GetProbeNumber() > 9)
                m_labelFontHeight = 21;
        }
    }
    DrawProbes(dc, m_clamp ? m_pictureRect : CRect(0, 0, 0, 0));
}

void CProbeMapEditor::DrawProbes(CDC* dc, const CRect& clamp)
{
    if (!m_product)
        return;
    const int n = ShownProbeCount();
    if (n <= 0)
        return;
    if (IProbeMapEntry* last = m_product->GetProbeMapEntry(n - 1)) {
        CString number;
        number.Format("%d", last->GetProbeNumber());
        const CSize measured = MeasureLabel(dc, number, m_labelFontHeight);
        if (m_labelSize.cx < measured.cx + 2)
            m_labelSize = CSize(measured.cx + 2, measured.cx + 2);
    }
    const CPoint offset = m_circularLabels ? CPoint(0, 0) : CPoint(m_labelTextOffset, 1);
    for (int i = n - 1; i >= 0; --i) {
        IProbeMapEntry* entry = m_product->GetProbeMapEntry(i);
        if (!entry)
            continue;
        BOOL state;
        if ((m_useRunFile || m_displayOnly) && m_run) {
            const IProbeMapRunProbe* probe = m_run->GetProbeResult(i);
            if (!probe)
                continue;
            state = probe->IsEnabled();
            if (m_contourMode && !IsDisplayableProbe(probe))
                continue;
        } else {
            state = entry->IsIntervalMaskBitSet(0);
        }
        const CString text = GetProbeLabelText(i);
        CPoint at = MillimetresToPixel(entry->GetXPosition().GetValue(0), entry->GetYPosition().GetValue(0), m_product,
                                       m_pictureRect);
        // Shown at the picture's edge; the product keeps its own position.
        if (!clamp.IsRectEmpty()) {
            at.x = std::clamp(at.x, static_cast<LONG>(clamp.left), static_cast<LONG>(clamp.right));
            at.y = std::clamp(at.y, static_cast<LONG>(clamp.top), static_cast<LONG>(clamp.bottom));
        }
        const bool inArrays = i < static_cast<int>(m_labelBackgrounds.size()) && i < static_cast<int>(m_labelTexts.size());
        DrawProbeLabel(dc, at, text, state, inArrays ? m_labelBackgrounds[i] : kYellow, inArrays ? m_labelTexts[i] : 0,
                       offset);
    }
}

CString CProbeMapEditor::GetProbeLabelText(int index) const
{
    IProbeMapEntry* entry = m_product ? m_product->GetProbeMapEntry(index) : nullptr;
    if (!entry)
        return CString();
    if (m_type7Label && entry->GetProbeType() == 7)
        return CString(LoadStringText(IDS_PROBE_TYPE7_LABEL).c_str());
    CString text;
    text.Format("%d", entry->GetProbeNumber() ? entry->GetProbeNumber() : index + 1);
    return text;
}

void CProbeMapEditor::DrawProbeLabel(CDC* dc, CPoint c, const CString& text, BOOL state, COLORREF background,
                                     COLORREF textColour, CPoint textOffset)
{
    if (!(m_enabled && state)) {
        background = RGB(192, 192, 192);
        textColour = RGB(128, 128, 128);
    }
    const int w = m_labelSize.cx, h = m_labelSize.cy;
    const CRect box(c.x - w / 2, c.y - h / 2, c.x + w / 2 + 1, c.y + h / 2 + 1);
    {
        CBrush brush(background);
        CPen pen(PS_NULL, 0, 0);
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPen* oldPen = dc->SelectObject(&pen);
        if (m_circularLabels)
            dc->Ellipse(&box);
        else
            dc->FillSolidRect(&box, background);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    CFont font;
    CFont* oldFont = dc->SelectObject(MakeLabelFont(font, m_labelFontHeight));
    CRect measured(0, 0, 1000, 1000);
    dc->DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE);
    CRect place = box;
    place.OffsetRect(textOffset.x, textOffset.y);
    const int left = place.left + (place.Width() - measured.Width()) / 2;
    const int top = place.top + (place.Height() - measured.Height()) / 2;
    CRect t(left, top, left + measured.Width(), top + measured.Height());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(textColour);
    dc->DrawText(text, &t, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
    CGdiObject* oldBrush = dc->SelectObject(GetStockObject(NULL_BRUSH));
    if (m_circularLabels)
        dc->Ellipse(&box);
    else
        dc->Rectangle(&box);
    dc->SelectObject(oldBrush);
}

int CProbeMapEditor::HitTest(const CPoint& point)
{
    if (!m_product)
        return -1;
    if (m_probeCount == 0)
        m_probeCount = m_product->GetProbeMapEntryCount();
    const int w = std::max(m_defaultLabelWidth, static_cast<int>(m_labelSize.cx));
    const int h = std::max(m_defaultLabelHeight, static_cast<int>(m_labelSize.cy));
    const int n = ShownProbeCount();
    for (int i = 0; i < n; ++i) {
        IProbeMapEntry* entry = m_product->GetProbeMapEntry(i);
        if (!entry)
            continue;
        const CPoint c = MillimetresToPixel(entry->GetXPosition().GetValue(0), entry->GetYPosition().GetValue(0),
                                            m_product, m_pictureRect);
        if (std::abs(point.x - c.x) < static_cast<int>(w / 2.0) && std::abs(point.y - c.y) < static_cast<int>(h / 2.0))
            return i;
    }
    return -1;
}

void CProbeMapEditor::InvalidateProbe(int index)
{
    if (!m_product)
        return;
    IProbeMapEntry* entry = m_product->GetProbeMapEntry(index);
    if (!entry)
        return;
    const CPoint c = MillimetresToPixel(entry->GetXPosition().GetValue(0), entry->GetYPosition().GetValue(0), m_product,
                                        m_pictureRect);
    const int w = m_labelSize.cx, h = m_labelSize.cy;
    update(QRect(c.x - w / 2 - 2, c.y - h / 2 - 2, w + 5, h + 5));
}

void CProbeMapEditor::NotifyMove()
{
    if (m_moveCallback) {
        SProbeMapEvent data;
        data.index = m_draggedProbe;
        m_moveCallback(2, this, data);
    }
}

// --- mouse ---------------------------------------------------------------------

void CProbeMapEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_product || m_contourMode)
        return;
    if (m_pictureOnly || m_displayOnly)
        return;
    // A product without a size has nowhere to put a probe.
    if (!HasSize())
        return;
    m_draggedProbe = HitTest(CPoint(event->pos().x(), event->pos().y()));
    if (m_draggedProbe >= 0) {
        grabMouse();
        m_captured = true;
        setCursor(Qt::ClosedHandCursor);
    }
}

void CProbeMapEditor::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint point(event->pos().x(), event->pos().y());
    if (m_contourMode) {
        if (!m_moveCallback || m_gridValues.empty())
            return;
        if (!m_captured) {
            grabMouse();
            m_captured = true;
        }
        SProbeMapEvent data;
        if (!rect().contains(event->pos())) {
            releaseMouse();
            m_captured = false;
            m_moveCallback(3, this, data);
            return;
        }
        m_lastMousePosition = point;
        const int x = point.x - m_pictureRect.left, y = point.y - m_pictureRect.top;
        if (x > 0 && x < m_pictureRect.Width() && y > 0 && y < m_pictureRect.Height()) {
            const double cw = static_cast<double>(m_pictureRect.Width()) / m_gridColumns;
            const double ch = static_cast<double>(m_pictureRect.Height()) / m_gridRows;
            if (cw > 0 && ch > 0) {
                const int cell = static_cast<int>(y / ch) + (m_gridColumns - static_cast<int>(x / cw) - 1) * m_gridRows;
                if (cell >= 0 && cell < GetGridValueCount()) {
                    data.value = m_gridValues[cell];
                    data.valid = 1;
                }
            }
        }
        m_moveCallback(3, this, data);
        return;
    }
    if (!m_product || m_pictureOnly || (m_displayOnly && !m_probeClickCallback))
        return;
    const int over = HitTest(point);
    if (over >= 0 && !m_displayOnly)
        setCursor(Qt::OpenHandCursor);
    else if (over >= 0 && m_displayOnly) {
        IProbeMapEntry* entry = m_product->GetProbeMapEntry(over);
        if (entry && m_product->HasProbePicture(entry->GetProbeNumber()))
            setCursor(Qt::PointingHandCursor);
    } else if (m_draggedProbe < 0) {
        unsetCursor();
    }
    if (m_draggedProbe >= 0) {
        InvalidateProbe(m_draggedProbe);
        MoveProbeTo(m_pictureRect, point.x, point.y, m_draggedProbe);
        InvalidateProbe(m_draggedProbe);
        NotifyMove();
    }
}

void CProbeMapEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_product)
        return;
    const CPoint point(event->pos().x(), event->pos().y());
    if (m_probeClickCallback) {
        SProbeMapEvent data;
        data.index = HitTest(point);
        m_probeClickCallback(2, this, data);
    }
    if (m_clickCallback)
        m_clickCallback(1, this, SProbeMapEvent{});
    if (m_pictureOnly || m_draggedProbe < 0)
        return;
    InvalidateProbe(m_draggedProbe);
    // Dropped beside the picture: the probe goes to the nearest edge of the product.
    MoveProbeTo(m_pictureRect, point.x, point.y, m_draggedProbe);
    InvalidateProbe(m_draggedProbe);
    if (m_captured) {
        releaseMouse();
        m_captured = false;
    }
    unsetCursor();
    m_draggedProbe = -1;
}

void CProbeMapEditor::RepeatMouseMove()
{
    if (!m_contourMode || !m_captured)
        return;
    QMouseEvent move(QEvent::MouseMove, QPointF(m_lastMousePosition.x, m_lastMousePosition.y), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    mouseMoveEvent(&move);
}

void CProbeMapEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

// --- contour mode -----------------------------------------------------------------

void CProbeMapEditor::ResetProbeValues(int count)
{
    m_probeValues.assign(std::max(count, 0), 30.0);
}

void CProbeMapEditor::SetProbeValue(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_probeValues.size()))
        m_probeValues[index] = value;
}

BOOL CProbeMapEditor::BuildInterpolation()
{
    m_pointOfProbe.clear();
    if (!m_product)
        return FALSE;
    const double length = m_product->GetLength().GetValue(0), width = m_product->GetWidth().GetValue(0);
    m_interpolator.Reset();
    m_interpolator.SetFineBoundary(m_product->GetMapDivision() > 1 ? TRUE : FALSE);
    m_interpolator.SetBounds(0, 0, length, width);
    const int n = m_product->GetProbeMapEntryCount();
    m_pointOfProbe.assign(n, -1);
    for (int i = 0; i < n; ++i) {
        IProbeMapEntry* entry = m_product->GetProbeMapEntry(i);
        if (!entry || i >= static_cast<int>(m_probeValues.size()) || IsInvalidValue(m_probeValues[i]))
            continue;
        const int before = m_interpolator.GetPointCount();
        m_interpolator.AddPoint(entry->GetXPosition().GetValue(0), entry->GetYPosition().GetValue(0), m_probeValues[i]);
        if (m_interpolator.GetPointCount() > before)
            m_pointOfProbe[i] = before;  // a probe outside the product gets no point
    }
    m_interpolator.Triangulate();
    return m_interpolator.InitGrid(0, length, m_gridColumns, 0, width, m_gridRows);
}

void CProbeMapEditor::UpdateMapValues()
{
    for (size_t i = 0; i < m_pointOfProbe.size(); ++i)
        if (m_pointOfProbe[i] >= 0 && i < m_probeValues.size())
            m_interpolator.SetPointValue(m_pointOfProbe[i], m_probeValues[i]);
    m_gridValues = m_interpolator.InterpolateGrid();
}

COLORREF CProbeMapEditor::HeatColour(double value, double minimum, double maximum)
{
    if (!(maximum > minimum) || value <= minimum)
        return value >= maximum && maximum > minimum ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (value >= maximum)
        return RGB(255, 255, 255);
    const double t = (value - minimum) / (maximum - minimum) * 4.0;
    const int segment = std::min(static_cast<int>(t), 3);
    const int f = static_cast<int>((t - segment) * 255.0 + 0.5);
    switch (segment) {
    case 0:
        return RGB(0, 0, f);  // black to blue
    case 1:
        return RGB(f, 0, 255 - f);  // blue to red
    case 2:
        return RGB(255, f, 0);  // red to yellow
    default:
        return RGB(255, 255, f);  // yellow to white
    }
}

void CProbeMapEditor::LegendScale(double lo, double hi, int rows, double* first, double* step, int* count)
{
    static const double kSteps[] = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};
    double chosen = 0.1;
    for (size_t i = 1; i < std::size(kSteps); ++i) {
        const double t = (rows - 1) * kSteps[i] + lo;
        if (std::fabs(t - hi) <= 1e-9) {
            chosen = kSteps[i];
            break;
        }
        if (hi > t) {
            chosen = kSteps[i - 1];
            break;
        }
    }
    int n = static_cast<int>((hi - lo) / chosen);
    if (hi > n * chosen + lo)
        ++n;
    ++n;
    double v = (n - 1) * chosen + std::floor(lo / chosen) * chosen;
    if (n <= 2) {
        v = hi;
        chosen = hi - lo;
    }
    *first = v;
    *step = chosen;
    *count = n;
}

void CProbeMapEditor::DrawMap(CDC* dc, const CRect& client, const CRect& p)
{
    if (!m_product)
        return;
    CRect grown = p;
    grown.InflateRect(1, 1);
    DrawFrameAndPicture(dc, client, grown, nullptr, FALSE, RGB(255, 255, 255), FALSE);
    const double length = m_product->GetLength().GetValue(0), width = m_product->GetWidth().GetValue(0);
    const int nx = m_gridColumns, ny = m_gridRows;
    if (length > 0 && width > 0 && nx > 0 && ny > 0) {
        const double cw = (length / nx) * (p.Width() / length);
        const double ch = (width / ny) * (p.Height() / width);
        COLORREF colour = HeatColour(0.0, m_scaleMinimum, m_scaleMaximum);
        double xr = p.right;
        for (int k = 0; k < nx; ++k, xr -= cw) {
            CRect cell;
            cell.left = std::max(static_cast<int>(xr - cw + 0.5), static_cast<int>(p.left));
            cell.right = static_cast<int>(xr + 0.5);
            double y = p.top;
            for (int i = 0; i < ny; ++i, y += ch) {
                cell.top = static_cast<int>(y + 0.5);
                cell.bottom = std::min(static_cast<int>(y + ch + 0.5), static_cast<int>(p.bottom));
                const int index = k * ny + i;
                if (index < GetGridValueCount())
                    colour = HeatColour(m_gridValues[index], m_scaleMinimum, m_scaleMaximum);
                if (cell.Width() > 0 && cell.Height() > 0)
                    dc->FillSolidRect(&cell, colour);
            }
        }
    }
    if (m_quarterCross)
        DrawPictureCentreCross(dc, p, m_product);
    DrawLegend(dc, client, p);
}

void CProbeMapEditor::DrawLegend(CDC* dc, const CRect& client, const CRect& p)
{
    if (!m_pLegendFont || m_legendCaption.IsEmpty())
        return;
    CFont* oldFont = dc->SelectObject(m_pLegendFont);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CRect a(p.right + 12, p.top, client.right - 12, client.bottom - 12);
    CRect measure = a;
    dc->DrawText(CString("2000.0"), &measure, DT_CALCRECT | DT_SINGLELINE);
    const int h = measure.Height(), wv = measure.Width();
    const int unit = m_pFormatter ? m_pFormatter->GetTemperatureUnit() : 0;
    CString title(m_pFormatter ? m_pFormatter->GetTemperatureUnitText().c_str() : "");
    title += " ";
    title += m_legendCaption;
    CRect titleRect = a;
    dc->DrawText(title, &titleRect, DT_SINGLELINE | DT_LEFT | DT_TOP);
    const CRect s(a.left, a.top + h + 1, a.right, a.bottom);
    if (s.Height() > 0 && h > 0) {
        CPen pen(PS_SOLID, 1, RGB(172, 168, 153));
        CBrush white(RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&white);
        dc->RoundRect(&s, CPoint(10, 10));
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        const int rows = (s.Height() - 2) / h;
        double lo = m_scaleMinimum, hi = m_scaleMaximum;
        if (unit == 1) {
            lo = CelsiusToFahrenheit(lo, 1);
            hi = CelsiusToFahrenheit(hi, 1);
        }
        double v, step;
        int n;
        LegendScale(lo, hi, rows, &v, &step, &n);
        CRect t(s.right - 4 - wv, s.top + 1, s.right - 4, s.top + 1 + h);
        CRect q(s.left + 4, t.top, t.left - 4, t.bottom);
        for (int row = 0; row < n && t.bottom < s.bottom; ++row) {
            const double celsius = unit == 1 ? FahrenheitToCelsius(v, 1) : v;
            dc->FillSolidRect(&q, HeatColour(celsius, m_scaleMinimum, m_scaleMaximum));
            std::string text;
            if (m_pFormatter)
                text = m_pFormatter->FormatDouble(v, 2, 1, 0);
            else {
                CString c;
                c.Format("%.1f", v);
                text = c.GetString();
            }
            CRect tr = t;
            dc->DrawText(CString(text.c_str()), &tr, DT_RIGHT | DT_SINGLELINE);
            v -= step;
            t.OffsetRect(0, h);
            q.OffsetRect(0, h);
        }
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}
