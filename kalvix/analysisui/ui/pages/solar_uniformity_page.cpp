/*
 * Lays out a page with a single item, which shows the results set, under a band of square buttons
 * and a bold title. CreateItems has to run before CreateButtons, because the sort buttons come
 * from the items already in m_items. CreateButtons fills the band from left to right and puts the
 * title after the last button. Later size changes only refit the item.
 */
#include "kalvix/analysisui/ui/pages/solar_uniformity_page.h"

#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QLabel>

namespace solar_uniformity_page {

// The items start below the band of buttons.
constexpr int kItemsTop = 38;
constexpr int kButtonSize = 30;
// Buttons end at 4 + 30 = 34, four pixels above the items at 38.
constexpr int kButtonTop = 4;
constexpr int kFirstButtonX = -2;

} // namespace solar_uniformity_page

using namespace solar_uniformity_page;

CAnalysisSolarUniformityPage::CAnalysisSolarUniformityPage(CAnalysisView* view, CResultsSet* set)
    : CAnalysisViewPage(view, set)
{
}

int CAnalysisSolarUniformityPage::CreateItems()
{
    if (m_pVekfile == nullptr || m_pResultsSet == nullptr)
        return 0;
    AddBandItem(new CAnalysisSolarUniformityViewPageItem(this, m_pResultsSet), m_pResultsSet, kItemsTop, kItemsTop);
    return 1;
}

int CAnalysisSolarUniformityPage::CreateButtons(int flags)
{
    if (m_pView == nullptr || m_pOptions == nullptr)
        return 0;
    int x = kFirstButtonX;
    // Hands out the next free square and moves x on. It is called only for a button really made,
    // so a skipped one leaves no gap.
    auto next = [&x]() {
        const CRect rect(x, kButtonTop, x + kButtonSize, kButtonTop + kButtonSize);
        x += kButtonSize;
        return rect;
    };
    int made = 0;
    if (flags & kPageButtonSettings) {
        m_pSettingsButton = CreateAnalysisButton(next(), 33764, 24070, 24068, kSettingsButtonPair, this, false);
        ++made;
    }
    if ((flags & kPageButtonProbeLabels) && m_pOptions->m_bProbeLabelEditing) {
        m_pProbeLabelsButton = CreateAnalysisButton(next(), 33813, 24075, 24076, kProbeLabelsButtonPair, this, false);
        ++made;
    }
    for (int i = 0; (flags & kPageButtonSort) && i < GetItemCount(); ++i) {
        CAnalysisViewPageItem* item = m_items[static_cast<size_t>(i)];
        int first = 0, second = 0;
        if (!item->HasSortButton() || !item->GetSortButtonBitmaps(&first, &second))
            continue;
        // The id counts on from the buttons made so far: after a settings button it is 33899. The
        // pair carries the item's index, tying the button to its item.
        CEnhancedButton* button = CreateAnalysisButton(next(), 33898 + static_cast<UINT>(made), static_cast<UINT>(first),
                                                       static_cast<UINT>(second), {i, kSortButtonValue}, this, false);
        button->SetTooltipText(item->GetSortButtonTip());
        m_itemButtons.push_back(button);
        ++made;
    }
    // Made once; a later call keeps the label's text and place. With three buttons x is 88, so the
    // title starts at 98.
    if (m_pTitleStatic == nullptr) {
        const int left = x + 10;
        m_pTitleStatic = new QLabel(this);
        m_pTitleStatic->setFont(m_pView->CreateItemFont(kItemFontFace, 700));
        m_pTitleStatic->setText(kalvix::ui::ToQString(m_strTitle));
        const QFontMetrics metrics(m_pTitleStatic->font());
        // The bare text width; the label itself is 4 pixels wider.
        m_nTitleWidth = metrics.horizontalAdvance(m_pTitleStatic->text());
        m_pTitleStatic->setGeometry(left, 13, m_nTitleWidth + 4, metrics.height() + 2);
        m_pTitleStatic->show();
    }
    return 1;
}

void CAnalysisSolarUniformityPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A page lower than the band gives height 0, not a negative one; a 300 pixel page gives 262.
    if (CAnalysisViewPageItem* item = GetItem(0))
        item->resize(width(), std::max(height() - kItemsTop, 0));
}
