#include "kalvix/foundation/ui/ui_helpers.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tuvel_message_box.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/ui/ui_font_internal.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
int g_assistantBoxes = 1;
BYTE g_gridCharSetOverride = DEFAULT_CHARSET;
CString g_gridFaceNameOverride;
SOsVersion g_osVersion;

QWidget* Item(QWidget* dialog, int id)
{
    return dialog ? kalvix::ui::FindControl(dialog, id) : nullptr;
}

// True when tests answer message boxes through the message-box handler.
bool MessageBoxHandlerInstalled()
{
    kalvix::ui::MessageBoxHandler current = kalvix::ui::SetMessageBoxHandler({});
    const bool installed = static_cast<bool>(current);
    kalvix::ui::SetMessageBoxHandler(std::move(current));
    return installed;
}
} // namespace

// --- message boxes -------------------------------------------------------

void SetAssistantMessageBoxes(int on)
{
    g_assistantBoxes = on;
}

int GetAssistantMessageBoxes()
{
    return g_assistantBoxes;
}

int ShowMessageBox(UINT textId, UINT style, BOOL useColours, COLORREF background, COLORREF buttonColour,
                   QWidget* parent, BOOL checkBox, int* checkState)
{
    return ShowMessageBoxText(CString(LoadStringText(textId).c_str()), style, useColours, background, buttonColour,
                              parent, checkBox, checkState);
}

int ShowMessageBoxText(const CString& text, UINT style, BOOL useColours, COLORREF background,
                       COLORREF buttonColour, QWidget* parent, BOOL checkBox, int* checkState)
{
    if (g_assistantBoxes || checkBox) {
        // Where a test answers boxes through the message-box handler but runs
        // modal loops for real, the handler answers this box too: no test
        // ever waits on a window.
        if (!kalvix::ui::IsModalLoopReplaced() && MessageBoxHandlerInstalled()) {
            kalvix::ui::SMessageBoxRequest request;
            request.parent = parent;
            request.text = text.GetString();
            request.type = style | MB_TOPMOST;
            const int result = kalvix::ui::ShowMessageBoxRequest(request);
            if (checkBox && checkState)
                *checkState = BST_UNCHECKED;
            return result;
        }
        CTuvelMessageBox box(text, style | MB_TOPMOST, parent);
        box.m_bUseColours = useColours;
        box.m_clrBackground = background;
        box.m_clrButtonFace = buttonColour;
        box.m_bShowCheckBox = checkBox;
        box.m_bAssistantMode = g_assistantBoxes != 0;
        const int result = static_cast<int>(box.DoModal());
        if (checkBox && checkState)
            *checkState = box.m_nCheckState;
        return result;
    }
    if (parent) {
        kalvix::ui::SMessageBoxRequest request;
        request.parent = parent;
        request.text = text.GetString();
        request.caption = "";
        request.type = style;
        return kalvix::ui::ShowMessageBoxRequest(request);
    }
    return AfxMessageBox(text, style, 0);
}

// --- dialog controls -------------------------------------------------------

BOOL EnableDlgItem(QWidget* dialog, int id, BOOL enable)
{
    QWidget* item = Item(dialog, id);
    if (!item)
        return 0;
    const BOOL wasDisabled = item->isEnabled() ? FALSE : TRUE;
    item->setEnabled(enable != FALSE);
    return wasDisabled;
}

void EnableDlgItems(QWidget* dialog, const int* ids, int count, BOOL enable)
{
    for (int i = 0; ids && i < count; ++i)
        EnableDlgItem(dialog, ids[i], enable);
}

BOOL ShowDlgItem(QWidget* dialog, int id, BOOL show, BOOL redraw)
{
    QWidget* item = Item(dialog, id);
    if (!item)
        return 0;
    const BOOL wasVisible = item->isVisible() ? TRUE : FALSE;
    item->setVisible(show != FALSE);
    if (redraw) {
        item->repaint();
        return TRUE;
    }
    return wasVisible;
}

void ShowDlgItems(QWidget* dialog, const int* ids, int count, BOOL show, BOOL redraw)
{
    for (int i = 0; ids && i < count; ++i)
        ShowDlgItem(dialog, ids[i], show, redraw);
}

void RedrawDlgItems(QWidget* dialog, const int* ids, int count)
{
    for (int i = 0; ids && i < count; ++i)
        if (QWidget* item = Item(dialog, ids[i]))
            item->repaint();
}

void SetDlgItemString(QWidget* dialog, int id, const CString& text)
{
    if (QWidget* item = Item(dialog, id))
        kalvix::ui::SetControlText(item, text);
}

CRect GetWindowRectInParent(QWidget* window)
{
    if (!window)
        return CRect(0, 0, 0, 0);
    // Qt keeps a child's place in its parent's client coordinates exactly.
    return kalvix::ui::ToCRect(window->geometry());
}

void MoveDlgItemTo(QWidget* dialog, int id, int x, int y)
{
    if (QWidget* item = Item(dialog, id)) {
        item->move(x, y);
        item->raise();
    }
}

void MoveDlgItemsVertically(QWidget* dialog, const int* ids, int count, int dy)
{
    for (int i = 0; ids && i < count; ++i)
        if (QWidget* item = Item(dialog, ids[i]))
            item->move(item->x(), item->y() + dy);
}

int ApplyLimits(int value, int minimum, int maximum)
{
    if (minimum > 0 && value < minimum)
        value = minimum;
    if (maximum > 0 && value > maximum)
        value = maximum;
    return value;
}

void OffsetWindow(QWidget* window, int dx, int dy, int minX, int maxX, int minY, int maxY, BOOL redraw)
{
    if (!window)
        return;
    const CRect r = GetWindowRectInParent(window);
    window->move(ApplyLimits(r.left + dx, minX, maxX), ApplyLimits(r.top + dy, minY, maxY));
    if (redraw)
        window->repaint();
}

void ResizeWindowBy(QWidget* window, int dw, int dh, int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    if (!window)
        return;
    window->resize(ApplyLimits(window->width() + dw, minWidth, maxWidth),
                   ApplyLimits(window->height() + dh, minHeight, maxHeight));
}

void MatchWindowPosition(QWidget* source, QWidget* target, BOOL keepSize)
{
    if (!source || !target)
        return;
    const CRect s = GetWindowRectInParent(source);
    if (keepSize)
        target->move(s.left, s.top);
    else
        target->setGeometry(s.left, s.top, s.Width(), s.Height());
    target->update();
}

int GetListBoxItemHeight(QListWidget* list)
{
    if (!list)
        return 0;
    const QFontMetrics metrics(list->font());
    return std::max(metrics.height() + metrics.leading() + 1, 13);
}

int SetListBoxHorizontalExtent(QListWidget* list)
{
    if (!list)
        return 0;
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    const int extent = widest * 4 / 5;
    list->setProperty("horizontalExtent", extent);
    return extent;
}

LOGFONT LogFontOf(const QFont& font)
{
    LOGFONT lf{};
    lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize()
                                       : -static_cast<LONG>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    lf.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic() ? 1 : 0;
    std::strncpy(lf.lfFaceName, kalvix::ui::ToCString(font.family()).GetString(), LF_FACESIZE - 1);
    return lf;
}

CRect CalcControlTextRect(QWidget* fontSource, QWidget* control, CRect rect, UINT format, CFont* font,
                          const CString& text)
{
    if (!fontSource || !control)
        return rect;
    LOGFONT lf;
    if (font) {
        if (!font->GetLogFont(&lf))
            return rect;
    } else {
        lf = LogFontOf(fontSource->font());
        control->setFont(fontSource->font());
    }
    lf.lfCharSet = GetUICharSet();
    CFont temporary;
    temporary.CreateFontIndirect(&lf);
    const CString shown = text.IsEmpty() ? kalvix::ui::GetControlText(control) : text;
    if (shown.IsEmpty())
        return rect;
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont* old = dc.SelectObject(&temporary);
    dc.DrawText(shown, &rect, format);
    dc.SelectObject(old);
    return rect;
}

// --- fonts -------------------------------------------------------------------

BOOL IsLargeFontMode()
{
    // The horizontal dialog base unit is the average character width of the
    // program's font; large-font mode is a unit of 10.
    const int unit = QFontMetrics(QApplication::font()).averageCharWidth();
    return unit / 4.0 == 2.5;
}

namespace {
void ScaleChildren(QWidget* window, const QFont& font, double wr, double hr, BOOL grandchildren, BOOL resize,
                   int depth)
{
    const auto children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const QRect g = child->geometry();
        const int left = static_cast<int>(g.left() * wr);
        const int right = static_cast<int>((g.left() + g.width()) * wr);
        const int top = static_cast<int>(g.top() * hr);
        const int bottom = g.height() > 2 ? static_cast<int>((g.top() + g.height()) * hr) : top + 2;
        const bool grid = child->inherits("CGXGrid");
        if (grid) {
            if (resize)
                child->move(left, top);
            continue;
        }
        if (resize)
            child->setGeometry(left, top, right - left, bottom - top);
        child->setFont(font);
        if (grandchildren && depth == 0)
            ScaleChildren(child, font, wr, hr, FALSE, resize, depth + 1);
    }
}
} // namespace

void ApplyFontScaled(QWidget* window, CFont* font, BOOL intoGrandchildren, BOOL resize)
{
    if (!window || !font)
        return;
    const QFont newFont = font->ToQFont();
    const QFontMetrics now(window->font()), next(newFont);
    const double wr = now.averageCharWidth() ? static_cast<double>(next.averageCharWidth()) / now.averageCharWidth() : 1.0;
    const int nowHeight = now.height() + now.leading();
    const double hr = nowHeight ? static_cast<double>(next.height() + next.leading()) / nowHeight : 1.0;
    if (resize)
        window->resize(static_cast<int>(window->width() * wr), static_cast<int>(window->height() * hr));
    window->setFont(newFont);
    ScaleChildren(window, newFont, wr, hr, intoGrandchildren, resize, 0);
}

std::unique_ptr<CFont> ApplyDialogTemplateFont(QWidget* window, const CString& faceName, int height,
                                               BOOL intoGrandchildren)
{
    if (!window)
        return nullptr;
    LOGFONT lf = LogFontOf(window->font());
    lf.lfHeight = height;
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(lf.lfFaceName, faceName.GetString(), LF_FACESIZE - 1);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    ApplyFontScaled(window, font.get(), intoGrandchildren, TRUE);
    return font;
}

// --- layout constants ----------------------------------------------------------

namespace {
// The text of entry `index`: false when the list has no such entry.
bool ListEntry(int index, const char* text, std::string& entry)
{
    if (!text || index < 0)
        return false;
    const char* p = text;
    for (int commas = 0; commas < index; ++commas) {
        p = std::strchr(p, ',');
        if (!p)
            return false;
        ++p;
        if (*p == '\0')
            return false;  // the comma was the last character
    }
    const char* end = std::strchr(p, ',');
    entry.assign(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
    return entry.size() <= 19;
}
} // namespace

BOOL ParseListInt(int index, const char* text, int* value)
{
    std::string entry;
    if (!value || !ListEntry(index, text, entry))
        return FALSE;
    long long v = 0;
    for (char c : entry) {
        if (c < '0' || c > '9')
            return FALSE;
        v = v * 10 + (c - '0');
        if (v > INT_MAX)
            return FALSE;
    }
    *value = static_cast<int>(v);
    return TRUE;
}

BOOL ParseListDouble(int index, const char* text, double* value)
{
    std::string entry;
    if (!value || !ListEntry(index, text, entry))
        return FALSE;
    for (char c : entry)
        if ((c < '0' || c > '9') && c != '.')
            return FALSE;
    *value = entry.empty() ? 0.0 : std::strtod(entry.c_str(), nullptr);
    return TRUE;
}

BOOL GetResourceListInt(int index, UINT stringId, int* value)
{
    if (!value)
        return FALSE;
    *value = 0;
    std::string text;
    if (!CStringTable::Instance().Lookup(stringId, text))
        return FALSE;
    return ParseListInt(index, text.c_str(), value);
}

int GetResourceListWidth(int index, UINT stringId, int fallback)
{
    int width = 0;
    return GetResourceListInt(index, stringId, &width) && width > 0 ? width : fallback;
}

BOOL GetResourceListDouble(int index, UINT stringId, double* value)
{
    if (!value)
        return FALSE;
    *value = 0;
    std::string text;
    if (!CStringTable::Instance().Lookup(stringId, text))
        return FALSE;
    text = text.substr(0, 127);
    return ParseListDouble(index, text.c_str(), value);
}

// --- grid fonts ---------------------------------------------------------------

void SetGridFontOverride(BYTE charSet, const CString& faceName)
{
    g_gridCharSetOverride = charSet;
    g_gridFaceNameOverride = faceName;
}

BYTE GetGridCharSetOverride()
{
    return g_gridCharSetOverride;
}

CString GetGridFaceNameOverride()
{
    return g_gridFaceNameOverride;
}

// --- Windows version ---------------------------------------------------------

void SetOsVersionForTesting(const SOsVersion& version)
{
    g_osVersion = version;
}

SOsVersion GetRtlOSVersion()
{
    if (!g_osVersion.available) {
        SOsVersion zero;
        zero.major = zero.minor = zero.build = zero.platformId = 0;
        zero.productType = 0;
        zero.servicePackMajor = 0;
        zero.available = false;
        return zero;
    }
    return g_osVersion;
}

BOOL IsOSMajorVersion(DWORD n)
{
    return GetRtlOSVersion().major == n;
}

BOOL IsOSMinorVersion(DWORD n)
{
    return GetRtlOSVersion().minor == n;
}

BOOL IsOSPlatformId(DWORD n)
{
    return GetRtlOSVersion().platformId == n;
}

BOOL IsOSProductType(BYTE n)
{
    return GetRtlOSVersion().productType == n;
}

BOOL IsOSServicePackMajor(WORD n)
{
    return GetRtlOSVersion().servicePackMajor == n;
}

int GetOSProductType()
{
    if (IsOSProductType(1))
        return 1;
    if (IsOSProductType(3))
        return 3;
    if (IsOSProductType(2))
        return 2;
    return 0;
}

BOOL IsWindowsNTPlatform()
{
    return IsOSPlatformId(2);
}

BOOL IsWindowsVersionOrGreater(WORD major, WORD minor, WORD servicePack)
{
    const SOsVersion v = GetRtlOSVersion();
    if (v.major != major)
        return v.major > major;
    if (v.minor != minor)
        return v.minor > minor;
    return v.servicePackMajor >= servicePack;
}

BOOL IsWindowsVistaOrLater()
{
    return IsWindowsVersionOrGreater(6, 0, 0);
}

BOOL IsWindows7OrLater()
{
    return IsWindowsVersionOrGreater(6, 1, 0);
}

BOOL IsWindows8OrLater()
{
    return IsWindowsVersionOrGreater(6, 2, 0);
}

BOOL IsWindows10OrLater()
{
    return GetRtlOSVersion().major > 9;
}

BOOL IsOlderThanWindows2000()
{
    return !IsWindowsVersionOrGreater(5, 0, 0);
}

void GetOSMajorMinorVersion(DWORD* major, DWORD* minor)
{
    const SOsVersion v = GetRtlOSVersion();
    if (major)
        *major = v.major;
    if (minor)
        *minor = v.minor;
}
