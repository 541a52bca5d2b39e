/*
 * Sizes a property sheet around its pages and keeps the active page filling the page area.
 * OnInitDialog sets button texts, then fonts, then the minimum size, which ends in ResizeSheet.
 * ResizeSheet records the page rectangle in m_rcPage, and PlaceActivePage does nothing until that
 * has happened. Tab changes and the Apply button post a registered message, whose handler places
 * the active page again.
 */
#include "kalvix/controls/ui/resizing_property_sheet.h"

#include "kalvix/foundation/string_table.h"
#include "platform/afx/afxstring.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>

namespace {

UINT ResizePageMessage()
{
    static const UINT message = RegisterWindowMessage(kResizePageMessage);
    return message;
}

} // namespace

// The shortcut works even when the sheet has no Help button. Call it once per sheet: each call
// adds another connection and another shortcut for the same key, and Qt treats equal shortcuts as
// ambiguous.
void CResizingPropertySheet::ConnectHelp(std::function<void()> onHelp)
{
    if (auto* buttons = findChild<QDialogButtonBox*>())
        if (QPushButton* help = buttons->button(QDialogButtonBox::Help)) {
            help->setVisible(true);
            connect(help, &QPushButton::clicked, this, onHelp);
        }
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, onHelp);
}

CResizingPropertySheet::CResizingPropertySheet(const CString& caption, QWidget* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
    Setup();
}

CResizingPropertySheet::CResizingPropertySheet(UINT captionId, QWidget* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage)
{
    Setup();
}

CResizingPropertySheet::~CResizingPropertySheet() = default;

// The placement is posted rather than called directly, so it runs from the message queue after the
// other handlers of the tab change or click have finished.
void CResizingPropertySheet::Setup()
{
    kalvix::ui::OnWindowMessage(this, ResizePageMessage(), [this](CWindowMessageEvent&) {
        PlaceActivePage();
        return LRESULT(0);
    });
    if (QTabBar* tabs = GetTabBar())
        connect(tabs, &QTabBar::currentChanged, this, [this] { PostMessage(this, ResizePageMessage(), 0, 0); });
    if (QPushButton* apply = GetApplyButton())
        connect(apply, &QPushButton::clicked, this, [this] { PostMessage(this, ResizePageMessage(), 0, 0); });
}

BOOL CResizingPropertySheet::OnInitDialog()
{
    const struct {
        QPushButton* button;
        UINT text;
    } texts[] = {{GetOkButton(), IDS_SHEET_OK}, {GetCancelButton(), IDS_SHEET_CANCEL},
                 {GetDlgItemAs<QPushButton>(IDHELP), IDS_SHEET_HELP}};
    for (const auto& t : texts) {
        // A missing button is skipped, and a text that is not in the string table leaves the
        // button's present label.
        std::string text;
        if (t.button && CStringTable::Instance().Lookup(t.text, text))
            t.button->setText(kalvix::ui::ToQString(CString(text.c_str())));
    }
    const BOOL result = CPropertySheet::OnInitDialog();
    // Every page shows the first page's font.
    if (m_bUnifyTemplateFonts && GetPageCount() > 0)
        for (int i = 1; i < GetPageCount(); ++i)
            GetPage(i)->setFont(GetPage(0)->font());
    // Follows the step above because CreateSheetFont reads the first page's font. The sheet owns
    // the result, which is null when no font could be made.
    if (m_bUseDialogFont)
        m_pSheetFont.reset(CreateSheetFont(m_nFontHeight));
    // Comes after the fonts, since they can change the space the layout gives to the page area
    // that is measured here.
    ApplyMinimumPageSize();
    // Not placed here: the sheet takes its final size only when it is shown,
    // and the dialog then centres itself over its owner's window and keeps
    // itself on the screen.
    return result;
}

// Face and weight come from page 0, whichever page is active; the active page is only checked for
// existence. The caller owns the returned font. Each page is activated in turn to receive the
// font, so the sheet is left on page 0.
CFont* CResizingPropertySheet::CreateSheetFont(int fontHeight)
{
    CPropertyPage* active = GetActivePage();
    if (!active)
        return nullptr;
    LOGFONT logFont{};
    const QFont current = GetPage(0)->font();
    logFont.lfHeight = fontHeight;
    logFont.lfWeight = current.bold() ? FW_BOLD : FW_NORMAL;
    const CString face = kalvix::ui::ToCString(current.family());
    // snprintf cuts a long family name to fit the fixed array and still ends it with a zero.
    std::snprintf(logFont.lfFaceName, LF_FACESIZE, "%s", face.GetString());
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&logFont))
        return nullptr;
    ApplyFontScaled(this, font.get(), FALSE, TRUE);
    for (int i = 0; i < GetPageCount(); ++i) {
        SetActivePage(i);
        ApplyFontScaled(GetPage(i), font.get(), TRUE, TRUE);
    }
    SetActivePage(0);
    return font.release();
}

QRect CResizingPropertySheet::PageArea() const
{
    // The pages sit in one area under the tabs; the active page fills it.
    CPropertyPage* page = GetActivePage();
    if (!page)
        return QRect();
    // The parent's rectangle is preferred to the page's own, because the page may not fill its
    // area yet. If the page sits directly in the sheet, its own rectangle is all there is.
    QWidget* area = page->parentWidget();
    if (!area || area == this)
        return QRect(page->mapTo(this, QPoint(0, 0)), page->size());
    return QRect(area->mapTo(this, QPoint(0, 0)), area->size());
}

// Turns the missing page size into a change of the sheet's size; a minimum of 0 leaves that
// direction alone. With a minimum width of 500, an area of 420 gives dx = 80. An area of 560 gives
// -60, or 0 with m_bGrowOnly.
void CResizingPropertySheet::ApplyMinimumPageSize()
{
    int dx = 0;
    int dy = 0;
    // Applies the layout at once, so that the area measured next belongs to the present size.
    if (layout())
        layout()->setGeometry(rect());
    const QRect area = PageArea();
    if ((m_nMinPageWidth || m_nMinPageHeight) && GetActivePage()) {
        const int w = area.width();
        const int h = area.height();
        if (m_nMinPageHeight != 0 && !(m_bGrowOnly && h >= m_nMinPageHeight))
            dy = m_nMinPageHeight - h;
        if (m_nMinPageWidth != 0 && !(m_bGrowOnly && w >= m_nMinPageWidth))
            dx = m_nMinPageWidth - w;
    }
    // Called even when both differences are 0, because ResizeSheet also fills m_rcPage, without
    // which the active page is never placed.
    ResizeSheet(dx, dy);
}

void CResizingPropertySheet::ResizeSheet(int dx, int dy)
{
    // The tab strip, the page area and the buttons follow the sheet's
    // layout: the page area takes the difference, the buttons below it move.
    const QSize target(std::max(width() + dx, 0), std::max(height() + dy, 0));
    // The old minimum is lowered first, or Qt would stop resize at it when the sheet shrinks. It
    // is never raised here.
    setMinimumSize(std::min(minimumWidth(), target.width()), std::min(minimumHeight(), target.height()));
    resize(target);
    // Qt would otherwise lay out later from an event, and PageArea would still return the old
    // area.
    if (layout())
        layout()->setGeometry(QRect(QPoint(0, 0), target));
    m_rcPage = kalvix::ui::ToCRect(PageArea());
    PlaceActivePage();
    update();
    // A sheet grown while shown stays whole on its screen.
    if (isVisible())
        kalvix::ui::KeepWholeOnScreen(*this);
}

void CResizingPropertySheet::PlaceActivePage()
{
    CPropertyPage* page = GetActivePage();
    // An empty rectangle means that ResizeSheet has not run yet, so a message that arrives early
    // changes nothing.
    if (!page || m_rcPage.IsRectEmpty())
        return;
    // The area as the sheet lays it out now: a sheet grown for a page built
    // later gives every page its larger area.
    m_rcPage = kalvix::ui::ToCRect(PageArea());
    QWidget* area = page->parentWidget();
    // m_rcPage is in the sheet's coordinates but setGeometry counts from the page's parent, so the
    // corner is converted unless the sheet is that parent.
    const QPoint origin = area && area != this ? area->mapFrom(this, QPoint(m_rcPage.left, m_rcPage.top))
                                               : QPoint(m_rcPage.left, m_rcPage.top);
    page->setGeometry(QRect(origin, QSize(m_rcPage.Width(), m_rcPage.Height())));
    page->update();
}

void CResizingPropertySheet::SetPageTitle(CPropertySheet* sheet, CPropertyPage* page, const CString& text)
{
    if (!sheet || !page || !sheet->GetTabBar())
        return;
    const int index = sheet->GetPageIndex(page);
    // The index is checked against the tab bar too, since a page can be known to the sheet without
    // having a tab.
    if (index < 0 || index >= sheet->GetTabBar()->count())
        return;
    sheet->GetTabBar()->setTabText(index, kalvix::ui::ToQString(text));
}
