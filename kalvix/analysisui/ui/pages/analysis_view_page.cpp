/*
 * Hosts the items that display a results set or a trend, together with a column of buttons that
 * act on them. SetResultsSet and SetTrendAnalysis create the items first and then the buttons,
 * since each item is asked which buttons it needs. Create and SetVekfile should come before them,
 * because new items take over the page's size and run. A button carries a pair that names its item
 * and action; a press reaches OnButtonPressed as a window message and mostly ends in UpdateItems,
 * which passes the reason on to the items. In horizontal layout, scrolling moves the items
 * themselves, so the bar's position and the sum of the moves are kept side by side.
 */
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"
#include "kalvix/analysisui/ui/pages/trend_analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/edit_probe_labels_dlg.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace analysis_view_page {

// The buttons' ids, bitmaps and tips.
constexpr UINT kSettingsButtonId = 33764;
constexpr UINT kProbeLabelsButtonId = 33813;
constexpr UINT kDisabledProbesButtonId = 33814;
constexpr UINT kFirstItemButtonId = 33898;
constexpr UINT kSettingsBitmaps[2] = {24070, 24068};
constexpr UINT kProbeLabelsBitmaps[2] = {24075, 24076};
constexpr UINT kOrientationBitmaps[2] = {24062, 24069};
constexpr UINT kDisabledShownBitmaps[2] = {24153, 24154};
constexpr UINT kDisabledHiddenBitmaps[2] = {24151, 24152};
constexpr UINT IDS_SETTINGS_TIP = 33770;
constexpr UINT IDS_ORIENTATION_TIP = 33771;
constexpr UINT IDS_PROBE_LABELS_TIP = 33811;
constexpr UINT IDS_SHOW_DISABLED_PROBES = 24170;
constexpr UINT IDS_HIDE_DISABLED_PROBES = 24171;
constexpr UINT IDS_SETTINGS_CAPTION = 33806;
// Items and the button column.
constexpr int kItemsLeft = 45;
constexpr int kButtonLeft = 5;
constexpr int kButtonRight = 40;
// Buttons stack without gaps from kFirstButtonTop: the first covers 24 to 59, the second 59 to 94.
constexpr int kButtonHeight = 35;
constexpr int kFirstButtonTop = 24;
constexpr int kItemGap = 10;
constexpr int kLineScroll = 10;
constexpr int kScrollBarHeight = 17;
constexpr int kUpdateMessageFirst = 50;

// The pair every button carries, owned by the button.
class CButtonPair : public QObject
{
public:
    // Passing the button as QObject parent means the pair is deleted along with it and needs no
    // cleanup elsewhere.
    CButtonPair(PageButtonPair pair, QObject* owner) : QObject(owner), m_pair(pair) {}
    PageButtonPair m_pair;
};

CString PageText(UINT id)
{
    return kalvix::ui::LoadKitString(id);
}

} // namespace analysis_view_page

using namespace analysis_view_page;

const PageButtonPair* GetPageButtonPair(const CEnhancedButton* button)
{
    // The cast is unchecked, so this may only be given buttons whose user data is a CButtonPair,
    // as CreateAnalysisButton sets it, or is null.
    const auto* pair = button != nullptr ? static_cast<const CButtonPair*>(button->GetUserData()) : nullptr;
    return pair != nullptr ? &pair->m_pair : nullptr;
}

CEnhancedButton* CreateAnalysisButton(const CRect& rect, UINT id, UINT firstBitmap, UINT secondBitmap,
                                      PageButtonPair pair, QWidget* page, bool mapped)
{
    auto* button = new CEnhancedButton(page);
    button->SetBitmapMode(1);
    // A bitmap that cannot be loaded is deleted again and null is handed to the button in its
    // place.
    auto load = [mapped](UINT bitmapId) {
        auto* bitmap = new CBitmap;
        if (!(mapped ? LoadMappedBitmap(bitmap, bitmapId) : LoadMappedBitmap(bitmap, bitmapId))) {
            delete bitmap;
            return static_cast<CBitmap*>(nullptr);
        }
        return bitmap;
    };
    button->SetBitmap(load(firstBitmap));
    button->SetLatchedBitmap(load(secondBitmap));
    button->SetUserData(new CButtonPair(pair, button));
    button->setObjectName(QString::number(id));
    button->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    button->SetSizeLimit(CRect(0, 0, rect.Width(), rect.Height()));
    // The button's own pointer travels in the message's LPARAM, and the handler set up in the
    // page's constructor casts it back. SendMessage waits for that handler, so the press is fully
    // dealt with before the click returns.
    QObject::connect(button, &CEnhancedButton::Clicked, page, [page](CEnhancedButton* pressed, const QPoint&) {
        SendMessage(page, kPageButtonMessage, 0, reinterpret_cast<LPARAM>(pressed));
    });
    button->show();
    return button;
}

// The options are fetched from the view once, here. Without a view they stay null and
// CreateButtons makes nothing.
CAnalysisViewPage::CAnalysisViewPage(CAnalysisView* view, CResultsSet* set)
    : m_pView(view), m_pResultsSet(set), m_pOptions(view != nullptr ? view->GetViewOptions() : nullptr)
{
    kalvix::ui::OnWindowMessage(this, kPageButtonMessage, [this](CWindowMessageEvent& event) -> LRESULT {
        return OnButtonPressed(reinterpret_cast<CEnhancedButton*>(event.m_lParam));
    });
    // Registering the same text gives the same id each time, so the message posted by
    // OnButtonPressed, which registers the text again, arrives at this handler.
    static const UINT editLabels = RegisterWindowMessage("Analysis View: Edit Probe Labels");
    kalvix::ui::OnWindowMessage(this, editLabels, [this](CWindowMessageEvent&) -> LRESULT { return EditProbeLabels(); });
}

CAnalysisViewPage::~CAnalysisViewPage()
{
    // The buttons are children of this page. Deleting them here, before Qt deletes remaining
    // children, removes them from the page, so they are not deleted twice.
    DeleteItems();
}

// Gives the page its parent and place but leaves it hidden. The scroll bar exists only for
// horizontal layout, which is why other methods test its pointer; a null parent changes nothing
// and returns false.
bool CAnalysisViewPage::Create(QWidget* parent, const QRect& rect, UINT id, bool horizontalScroll)
{
    if (parent == nullptr)
        return false;
    setParent(parent);
    setObjectName(QString::number(id));
    setGeometry(rect);
    hide();
    m_bHorizontalLayout = horizontalScroll ? 1 : 0;
    if (horizontalScroll) {
        m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
        m_pScrollBar->hide();
        kalvix::ui::ForwardScrollBarActions(
            m_pScrollBar, this, [this](int code, int position) { OnHScroll(code, position); }, true);
    }
    return true;
}

CAnalysisViewPageItem* CAnalysisViewPage::GetItem(int index) const
{
    // An index out of range gives null, so button handlers can pass on an item index without
    // checking it first.
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

CAnalysis* CAnalysisViewPage::GetItemAnalysis(int index) const
{
    const CAnalysisViewPageItem* item = GetItem(index);
    return item != nullptr ? item->GetAnalysis() : nullptr;
}

bool CAnalysisViewPage::IsPageHidden(int index) const
{
    // The value 0 marks a hidden page. An index outside the list counts as not hidden.
    return index >= 0 && index < GetSheetPageCount() && m_sheetPages[static_cast<size_t>(index)] == 0;
}

int CAnalysisViewPage::SetSheetPageShown(int index, int value)
{
    if (index < 0 || index >= GetSheetPageCount())
        return 0;
    m_sheetPages[static_cast<size_t>(index)] = value;
    return 1;
}

// Items and buttons go together, because the pair in a button refers to its item by index and
// would point to the wrong one in a new list. Pointers are reset as well, including the pressed
// sort button, which would otherwise dangle.
void CAnalysisViewPage::DeleteItems()
{
    for (CAnalysisViewPageItem* item : m_items)
        delete item;
    m_items.clear();
    for (CEnhancedButton* button : m_itemButtons)
        delete button;
    m_itemButtons.clear();
    delete m_pSettingsButton;
    delete m_pProbeLabelsButton;
    delete m_pDisabledProbesButton;
    m_pSettingsButton = m_pProbeLabelsButton = m_pDisabledProbesButton = nullptr;
    m_pPressedSortButton = nullptr;
}

int CAnalysisViewPage::SetResultsSet(CResultsSet* set)
{
    if (set != m_pResultsSet)
        DeleteItems();
    m_pResultsSet = set;
    // Buttons are made only after the items exist; with a null set the page has no new contents
    // and the result is 0.
    if (set != nullptr && CreateItems() == 1)
        return CreateButtons(31);
    return 0;
}

int CAnalysisViewPage::SetTrendAnalysis(CSimpleTrendAnalysis* trend)
{
    if (trend != m_pTrend)
        DeleteItems();
    m_pTrend = trend;
    if (trend != nullptr && CreateTrendItems() == 1)
        return CreateButtons(5);
    return 0;
}

int CAnalysisViewPage::SetVekfile(CVekfile* run)
{
    // Only stores the run. Items get it when they are added, so those already on the page are not
    // told of the change.
    m_pVekfile = run;
    return 1;
}

void CAnalysisViewPage::AddItem(CAnalysisViewPageItem* item, int controlId, int analysisIndex, CAnalysis* analysis)
{
    if (item == nullptr)
        return;
    item->setObjectName(QString::number(controlId));
    // The item leaves 45 on the left for the buttons and 5 on the right: a page of 800 by 600 with
    // a top margin of 24 gives 750 by 571. The lower limit of 0 covers a page that has no real
    // size yet.
    item->setGeometry(kItemsLeft, m_nTopMargin, std::max(width() - 50, 0),
                      std::max(height() - m_nTopMargin - 5, 0));
    item->raise();
    // Run, index and analysis are set before CreateContents so that the item has its data when it
    // builds its contents.
    item->SetVekfile(m_pVekfile);
    item->SetAnalysisIndex(analysisIndex);
    item->SetAnalysis(analysis);
    item->CreateContents();
    item->show();
    m_items.push_back(item);
}

// Adds an item across the full width, starting at x = 0 instead of beside the buttons. The given
// top also becomes the page's top margin, and the item receives the set's first analysis if there
// is one.
void CAnalysisViewPage::AddBandItem(CAnalysisViewPageItem* item, const CResultsSet* set, int top, int heightLess)
{
    m_nTopMargin = top;
    item->setObjectName(QStringLiteral("33901"));
    item->setGeometry(0, top, width(), std::max(height() - heightLess, 0));
    item->SetVekfile(m_pVekfile);
    if (CAnalysis* first = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr)
        item->SetAnalysis(first);
    item->CreateContents();
    item->show();
    m_items.push_back(item);
    m_sheetPages.assign(3, 1);
}

// The kind of the set decides the number of items: kinds 1 and 2 get a single item for the whole
// set, other kinds one for each analysis that is not skipped. The result is 0 only without a set
// or when no item can be made for kind 1.
int CAnalysisViewPage::CreateItems()
{
    CResultsSet* set = m_pResultsSet;
    if (set == nullptr)
        return 0;
    setUpdatesEnabled(false);
    int made = 0;
    if (set->GetKind() == 2) {
        // The run viewer's set: one item for the whole set.
        m_sheetPages.assign(2, 0);
        AddItem(new CAnalysisVekfileViewerViewPageItem(this, set), 33901, 0, nullptr);
        made = 1;
    } else if (set->GetKind() == 1) {
        CAnalysisViewPageItem* item = MakeResultsSetPageItem(this, set);
        if (item != nullptr) {
            m_sheetPages.assign(3, 1);
            AddItem(item, 33899, set->GetCategory() == 3 ? 2 : 0, nullptr);
            made = 1;
        }
    } else {
        const int count = set->GetAnalysisCount();
        // The sheet list is two entries longer than the analyses: a set of three gives five
        // entries, all shown at first.
        m_sheetPages.assign(static_cast<size_t>(count + 2), 1);
        for (int i = 0; i < count; ++i) {
            CAnalysis* analysis = set->GetAnalysis(i);
            if (analysis == nullptr)
                continue;
            const int type = analysis->GetType();
            // Type 19 is left out when the run has no probes of type 3, unless its humidity comes
            // from wet and dry bulb readings. Without a run this test does not skip it.
            if (type == 19 && m_pVekfile != nullptr && m_pVekfile->CountProbesOfType(3, false, true) == 0
                && !HumidityFromWetAndDryBulb(analysis))
                continue;
            // Type 23 needs a run of run type 2, so here a missing run does skip it.
            if (type == 23 && (m_pVekfile == nullptr || m_pVekfile->GetRunType() != 2))
                continue;
            if (CAnalysisViewPageItem* item = MakeAnalysisPageItem(this, set, type))
                AddItem(item, 33900 + i, i, analysis);
        }
        // The result is 1 even if no analysis got an item, so the caller still creates the page's
        // general buttons.
        made = 1;
    }
    setUpdatesEnabled(true);
    return made;
}

int CAnalysisViewPage::CreateTrendItems()
{
    if (m_pTrend == nullptr)
        return 0;
    // The first sheet page starts hidden and the other two shown.
    m_sheetPages = {0, 1, 1};
    // One item: the run files on the summary page, else the trended value's
    // grid.
    AddItem(new CTrendAnalysisViewPageItem(this, m_pTrend), 33900, std::max(m_nResultsSetIndex, 0), nullptr);
    return 1;
}

// Fills the button column from the top. The flags say which kinds are wanted, but a kind can still
// be left out by the options, the view or the items themselves.
int CAnalysisViewPage::CreateButtons(int flags)
{
    if (m_pView == nullptr || m_pOptions == nullptr)
        return 0;
    int slot = 0;
    auto nextRect = [&slot]() {
        // Each call takes the next place, so a button that is not created leaves no gap. Slot 2
        // gives top 24 + 35 * 2 = 94.
        const int top = kFirstButtonTop + kButtonHeight * slot++;
        return CRect(kButtonLeft, top, kButtonRight, top + kButtonHeight);
    };
    if (flags & kPageButtonSettings) {
        m_pSettingsButton = CreateAnalysisButton(nextRect(), kSettingsButtonId, kSettingsBitmaps[0],
                                                 kSettingsBitmaps[1], kSettingsButtonPair, this, false);
        m_pSettingsButton->SetTooltipText(PageText(IDS_SETTINGS_TIP));
    }
    if ((flags & kPageButtonProbeLabels) && m_pOptions->m_bProbeLabelEditing) {
        m_pProbeLabelsButton = CreateAnalysisButton(nextRect(), kProbeLabelsButtonId, kProbeLabelsBitmaps[0],
                                                    kProbeLabelsBitmaps[1], kProbeLabelsButtonPair, this, false);
        m_pProbeLabelsButton->SetTooltipText(PageText(IDS_PROBE_LABELS_TIP));
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        CAnalysisViewPageItem* item = m_items[static_cast<size_t>(i)];
        if ((flags & kPageButtonOrientation) && item->CanToggleOrientation()) {
            // The id is taken before nextRect moves slot on: at slot 2 it is 33898 + 2 = 33900.
            const UINT id = kFirstItemButtonId + static_cast<UINT>(slot);
            CEnhancedButton* button = CreateAnalysisButton(nextRect(), id, kOrientationBitmaps[0],
                                                           kOrientationBitmaps[1], {i, 0}, this, false);
            button->SetTooltipText(PageText(IDS_ORIENTATION_TIP));
            m_itemButtons.push_back(button);
        }
        int first = 0, second = 0;
        if ((flags & kPageButtonSort) && item->HasSortButton() && item->GetSortButtonBitmaps(&first, &second)) {
            const UINT id = kFirstItemButtonId + static_cast<UINT>(slot);
            CEnhancedButton* button = CreateAnalysisButton(nextRect(), id, static_cast<UINT>(first),
                                                           static_cast<UINT>(second), {i, kSortButtonValue}, this,
                                                           true);
            button->SetTooltipText(item->GetSortButtonTip());
            m_itemButtons.push_back(button);
        }
    }
    if ((flags & kPageButtonDisabledProbes) && m_pView->GetViewDataParameters() != nullptr) {
        const bool hidden = m_pView->GetViewDataParameters()->m_showEnabledProbesOnly != 0;
        const UINT* bitmaps = hidden ? kDisabledHiddenBitmaps : kDisabledShownBitmaps;
        m_pDisabledProbesButton = CreateAnalysisButton(nextRect(), kDisabledProbesButtonId, bitmaps[0], bitmaps[1],
                                                       kDisabledProbesButtonPair, this, false);
        // This also sets the tip, which depends on the present state.
        SetDisabledProbesButtonLook(hidden);
    }
    return 1;
}

// Bitmaps and tip change together. The tip names what the next press will do, so while disabled
// probes are hidden it offers to show them.
void CAnalysisViewPage::SetDisabledProbesButtonLook(bool hidden)
{
    if (m_pDisabledProbesButton == nullptr)
        return;
    const UINT* bitmaps = hidden ? kDisabledHiddenBitmaps : kDisabledShownBitmaps;
    auto load = [](UINT id) {
        auto* bitmap = new CBitmap;
        if (!LoadMappedBitmap(bitmap, id)) {
            delete bitmap;
            return static_cast<CBitmap*>(nullptr);
        }
        return bitmap;
    };
    m_pDisabledProbesButton->SetBitmap(load(bitmaps[0]));
    m_pDisabledProbesButton->SetLatchedBitmap(load(bitmaps[1]));
    // Keeps the id of the normal bitmap on the button, where it can be read back as a property.
    m_pDisabledProbesButton->setProperty("bitmaps", QVariant(static_cast<int>(bitmaps[0])));
    m_pDisabledProbesButton->SetTooltipText(PageText(hidden ? IDS_SHOW_DISABLED_PROBES : IDS_HIDE_DISABLED_PROBES));
    m_pDisabledProbesButton->RedrawNow();
}

LRESULT CAnalysisViewPage::OnButtonPressed(CEnhancedButton* button)
{
    const PageButtonPair* pair = GetPageButtonPair(button);
    if (pair == nullptr)
        return 0;
    // The fixed pairs are compared first, because below them the pair's first number is taken as
    // an item index.
    if (*pair == kSettingsButtonPair)
        return EditAnalysisSettings();
    if (*pair == kProbeLabelsButtonPair) {
        static const UINT editLabels = RegisterWindowMessage("Analysis View: Edit Probe Labels");
        // Posting lets the press finish before the dialog opens; a direct call would run the modal
        // dialog inside the button's click.
        PostMessage(this, editLabels, 0, 0);
        return 1;
    }
    if (*pair == kDisabledProbesButtonPair) {
        UpdateItems(kPageUpdateDisabledProbes);
        return 1;
    }
    CAnalysisViewPageItem* item = GetItem(pair->first);
    if (item == nullptr)
        return 0;
    if (pair->second == kSortButtonValue) {
        // UpdateItems takes only a reason, so the button is remembered here and picked up there.
        m_pPressedSortButton = button;
        OnSortButton();
        return 0;
    }
    m_pPressedSortButton = nullptr;
    if (pair->second != 0)
        return 0;
    // A value of 1 toggles the grid's orientation. Otherwise the alternate view is toggled if the
    // item has one or cannot change orientation.
    const int orientation = item->CanToggleOrientation();
    const BOOL alternate = item->HasAlternateView();
    LRESULT result = 0;
    if (orientation == 1)
        result = item->ToggleGridOrientation();
    else if (alternate == TRUE || orientation == 0)
        result = item->ToggleAlternateView();
    // The items are updated only when the toggle reports a change.
    if (result != 0)
        UpdateItems(kPageUpdateButton);
    return result;
}

void CAnalysisViewPage::ReloadSortButtonBitmaps(CEnhancedButton* button, const CAnalysisViewPageItem* item)
{
    // The item is asked for its bitmaps each time, so it must already be in its new sort state
    // when this is called.
    int first = 0, second = 0;
    if (button == nullptr || item == nullptr || !item->GetSortButtonBitmaps(&first, &second))
        return;
    auto* normal = new CBitmap;
    auto* other = new CBitmap;
    LoadMappedBitmap(normal, static_cast<UINT>(first));
    LoadMappedBitmap(other, static_cast<UINT>(second));
    button->SetBitmap(normal);
    button->SetLatchedBitmap(other);
    button->setProperty("bitmaps", QVariant(first));
    button->RedrawNow();
}

void CAnalysisViewPage::UpdateSortButtonBitmaps()
{
    // Goes through the items' buttons and reloads only those whose pair marks them as sort
    // buttons, using the item index held in the pair.
    for (CEnhancedButton* button : m_itemButtons)
        if (const PageButtonPair* pair = GetPageButtonPair(button); pair != nullptr && pair->second == kSortButtonValue)
            ReloadSortButtonBitmaps(button, GetItem(pair->first));
}

int CAnalysisViewPage::OnSortButton()
{
    // Relies on m_pPressedSortButton having been set by the press; without it the sort update does
    // nothing.
    UpdateItems(kPageUpdateSort);
    return 1;
}

void CAnalysisViewPage::UpdateItems(int reason)
{
    if (m_pView == nullptr)
        return;
    // An update can lay the page out again and lose the scroll position, so the offset from before
    // is put back. With -120 before and 0 afterwards, the position becomes 120 and the items move
    // by -120; if the offset is still -120 they move by 0.
    auto restoreScroll = [this](int offset) {
        if (m_bHorizontalLayout && m_bHasScrollRange && offset < 0) {
            SetScrollPosition(-offset);
            ScrollContents(offset - m_nScrollOffset);
        }
    };
    // Painting is held back during the update and the scroll repair, so the intermediate positions
    // are not drawn.
    if (reason == kPageUpdateFull || reason == kPageUpdateButton) {
        setUpdatesEnabled(false);
        const int offset = m_nScrollOffset;
        for (CAnalysisViewPageItem* item : m_items)
            item->OnPageUpdate(reason);
        restoreScroll(offset);
        setUpdatesEnabled(true);
        update();
    } else if (reason == kPageUpdateSort) {
        CEnhancedButton* button = m_pPressedSortButton;
        // Cleared before the checks, so one press is used at most once even if the update is then
        // given up.
        m_pPressedSortButton = nullptr;
        const PageButtonPair* pair = GetPageButtonPair(button);
        CAnalysisViewPageItem* item = pair != nullptr ? GetItem(pair->first) : nullptr;
        if (item == nullptr || pair->second != kSortButtonValue)
            return;
        setUpdatesEnabled(false);
        const int offset = m_nScrollOffset;
        item->OnPageUpdate(kPageUpdateSort);
        restoreScroll(offset);
        // The bitmaps are reloaded after the item's update, when the item can report those for its
        // new order.
        ReloadSortButtonBitmaps(button, item);
        setUpdatesEnabled(true);
        update();
    } else if (reason == kPageUpdateDisabledProbes) {
        CViewDataAnalysisParameters* parameters = m_pView->GetViewDataParameters();
        if (parameters == nullptr)
            return;
        // The setting is kept in the view's parameters, not in the page. It is flipped before the
        // items are told, so that they read the new value, and the button's look follows last.
        parameters->m_showEnabledProbesOnly = parameters->m_showEnabledProbesOnly != 0 ? 0 : 1;
        for (CAnalysisViewPageItem* item : m_items)
            item->OnPageUpdate(kPageUpdateDisabledProbes);
        SetDisabledProbesButtonLook(parameters->m_showEnabledProbesOnly != 0);
    }
}

int CAnalysisViewPage::RefreshContents()
{
    for (CAnalysisViewPageItem* item : m_items)
        item->RefreshContents();
    return 1;
}

void CAnalysisViewPage::SetHorizontalScrollRange(int minimum, int maximum)
{
    // A maximum above 0 is what counts as having something to scroll; 0 hides the bar. The values
    // are stored even when the page has no bar.
    m_bHasScrollRange = maximum > 0 ? 1 : 0;
    m_nScrollMin = minimum;
    m_nScrollMax = maximum;
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->setRange(minimum, std::max(maximum, minimum));
        m_pScrollBar->setPageStep(std::max(width(), 1));
        m_pScrollBar->setVisible(maximum > 0);
        m_pScrollBar->setGeometry(0, height() - kScrollBarHeight, width(), kScrollBarHeight);
    }
}

void CAnalysisViewPage::SetScrollPosition(int position)
{
    m_nScrollPos = position;
    if (m_pScrollBar != nullptr) {
        // Signals are blocked so that a position set by code does not make the bar emit
        // valueChanged. The items are not moved here, so callers pair this with ScrollContents.
        const QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setValue(position);
    }
}

void CAnalysisViewPage::ScrollContents(int dx)
{
    if (dx == 0)
        return;
    // The offset is the sum of the moves so far and negative when scrolled to the right: at
    // position 50 it is normally -50. This lets other methods undo the shift exactly.
    m_nScrollOffset += dx;
    for (CAnalysisViewPageItem* item : m_items)
        item->move(item->x() + dx, item->y());
}

void CAnalysisViewPage::OnHScroll(int code, int position)
{
    const int minimum = m_nScrollMin, maximum = m_nScrollMax, page = width();
    int now = m_nScrollPos;
    switch (code) {
    case 0:
        // A step that would end less than one line from the edge goes all the way. With a minimum
        // of 0, position 20 goes to 10, but 15 goes straight to 0.
        now = now - kLineScroll >= minimum + kLineScroll ? now - kLineScroll : minimum;
        break;
    case 1:
        // The same rule at the far end: with a maximum of 100, position 80 goes to 90 and 85 goes
        // to 100.
        now = now + kLineScroll <= maximum - kLineScroll ? now + kLineScroll : maximum;
        break;
    case 2:
        now = now - page > minimum ? now - page : minimum;
        break;
    case 3:
        now = now + page < maximum ? now + page : maximum;
        break;
    case 4:
    case 5:
        // The given position is taken as it is, without being limited to the range here.
        now = position;
        break;
    case 6:
        now = minimum;
        break;
    case 7:
        now = maximum;
        break;
    default:
        break;
    }
    // Worked out before SetScrollPosition overwrites the old position. Going from 40 to 50 gives
    // -10, which moves the items to the left; an unknown code gives 0 and moves nothing.
    const int change = m_nScrollPos - now;
    SetScrollPosition(now);
    ScrollContents(change);
    update();
}

// Sizes the items to the page and, in horizontal layout, derives the scroll range from their
// widths. While m_bInLayout is set, a resize event of the page does not start a second layout.
void CAnalysisViewPage::LayoutItems(bool redraw)
{
    m_bInLayout = true;
    if (redraw)
        setUpdatesEnabled(false);
    const int h = height() - m_nTopMargin - 5;
    const int w = width();
    const bool hadRange = m_bHasScrollRange != 0;
    bool needsScroll = false;
    int x = kItemsLeft;
    for (CAnalysisViewPageItem* item : m_items) {
        const CRect rect = item->GetItemRect();
        const int itemWidth = rect.Width();
        if (!m_bHorizontalLayout) {
            item->resize(std::max(w - 50, 0), std::max(h, 0));
        } else if (itemWidth >= w - 50) {
            int itemHeight = h;
            if (!hadRange) {
                itemHeight -= kScrollBarHeight;
                m_nScrollOffset = 0;
            }
            item->resize(itemWidth, std::max(itemHeight, 0));
            needsScroll = true;
        } else {
            item->resize(std::max(w - 50, 0), std::max(h + (hadRange ? kScrollBarHeight : 0), 0));
            needsScroll = false;
        }
        x += itemWidth + kItemGap;
    }
    if (m_bHorizontalLayout && !m_items.empty()) {
        if (needsScroll) {
            // One item 1000 wide gives x = 45 + 1000 + 10 = 1055, so on a page 800 wide the
            // maximum is 1055 + 34 - 800 = 289.
            const int maximum = x + 2 * kScrollBarHeight - w;
            // If the range changes while the page is scrolled, the items first go back to their
            // starting position, as the old offset belongs to the old range.
            if (m_nScrollMax != 0 && m_nScrollMax != maximum && hadRange && m_nScrollOffset < 0) {
                ScrollContents(-m_nScrollOffset);
                SetScrollPosition(0);
            }
            SetHorizontalScrollRange(m_nScrollMin, maximum);
            if (m_nScrollPos > maximum) {
                // The position is pulled back to the new end and the items move right by the same
                // amount: from 300 to a maximum of 250 they move by 50.
                ScrollContents(m_nScrollPos - maximum);
                SetScrollPosition(maximum);
            }
        } else {
            if (m_nScrollOffset != 0)
                ScrollContents(-m_nScrollOffset);
            m_nScrollOffset = 0;
            SetScrollPosition(0);
            SetHorizontalScrollRange(m_nScrollMin, 0);
        }
    }
    if (redraw)
        setUpdatesEnabled(true);
    m_bInLayout = false;
}

int CAnalysisViewPage::EditAnalysisSettings()
{
    if (m_pView == nullptr)
        return 0;
    const CAnalysis* first = m_pResultsSet != nullptr ? m_pResultsSet->GetAnalysis(0) : nullptr;
    const int type = first != nullptr ? first->GetType() : -1;
    // The first analysis decides: types 12, 27 and 17 have their own options dialogs, which are
    // requested by a message to the descendants of the top-level window. Other types, and a page
    // without a results set, go on to the settings sheet.
    const char* option = type == 12   ? "Analysis View: Show Area Options dlg"
                         : type == 27 ? "Analysis View: Show Solar Uniformity Options dlg"
                         : type == 17 ? "Analysis View: Show Reflow Marquon Options dlg"
                                      : nullptr;
    if (option != nullptr) {
        QWidget* main = window();
        SendMessageToDescendants(main, RegisterWindowMessage(option), 0, type == 17 ? 0 : 1);
        return 1;
    }
    // The settings sheet opens through the opener the analysis settings
    // register; without one nothing opens and nothing is posted.
    SAnalysisSettingsRequest request{this, m_pResultsSet, m_pTrend, PageText(IDS_SETTINGS_CAPTION),
                                     m_pVekfile != nullptr && m_pVekfile->IsRealTime()};
    OpenSettingsSheet(request);
    return 1;
}

void CAnalysisViewPage::OpenSettingsSheet(const SAnalysisSettingsRequest& request)
{
    // The view's parent is told of changed options only when the opener returns 1. The message is
    // posted, so it is handled after this call has returned.
    if (m_pView == nullptr || m_pView->OpenAnalysisSettings(request) != 1)
        return;
    static const UINT optionsChanged = RegisterWindowMessage("Analysis View: Options Changed");
    if (m_pView->parentWidget() != nullptr)
        PostMessage(m_pView->parentWidget(), optionsChanged, 0, 1);
}

int CAnalysisViewPage::EditProbeLabels()
{
    if (m_pVekfile == nullptr)
        return 1;
    CEditProbeLabelsDlg dialog(this, m_pVekfile);
    if (dialog.DoModal() == IDOK) {
        static const UINT editLabels = RegisterWindowMessage("Analysis View: Edit Probe Labels");
        // This is the same message id that opens the dialog on this page, but here it goes to the
        // view's parent, and only after OK.
        if (m_pView != nullptr && m_pView->parentWidget() != nullptr)
            PostMessage(m_pView->parentWidget(), editLabels, 0, 0);
    }
    return 1;
}

// Makes the label once; later calls return at once, so m_strTitle must be set before the first
// one.
void CAnalysisViewPage::CreateTitle()
{
    if (m_pTitleStatic != nullptr)
        return;
    m_pTitleStatic = new QLabel(this);
    if (m_pView != nullptr)
        m_pTitleStatic->setFont(m_pView->CreateItemFont(kItemFontFace, 700));
    m_pTitleStatic->setText(kalvix::ui::ToQString(m_strTitle));
    // The font has to be set before measuring, because the label's size is taken from the width of
    // its text in that font.
    const QFontMetrics metrics(m_pTitleStatic->font());
    m_pTitleStatic->setGeometry(45, 10, metrics.horizontalAdvance(m_pTitleStatic->text()) + 4, metrics.height() + 2);
    m_pTitleStatic->show();
}

void CAnalysisViewPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Skipped while LayoutItems is running, which would otherwise start again from inside itself.
    if (!m_bInLayout)
        LayoutItems(true);
    // The bar is also placed here because LayoutItems does not touch it when the page has no
    // items.
    if (m_pScrollBar != nullptr)
        m_pScrollBar->setGeometry(0, height() - kScrollBarHeight, width(), kScrollBarHeight);
}

void CAnalysisViewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
}

void CAnalysisViewPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_bVisible = true;
}

void CAnalysisViewPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_bVisible = false;
}
