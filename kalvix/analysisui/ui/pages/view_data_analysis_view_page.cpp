/*
 * Builds a tab that shows a run's readings in a grid, with a title, an optional combo box of runs
 * and a note. SetVekfile starts the build; selector and note labels are made before the item with
 * the grid, because the item asks the page for the chosen run and sets the note while it fills
 * itself. Later a new selector entry or a press of the sort button sends the item an update
 * reason, on which it attaches its grid again. The shared m_pParameters keep the chosen entry and
 * the all-runs mode between these steps.
 */
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace view_data_page {

constexpr UINT IDS_OVERLAY_NUMBER = 33774;
constexpr UINT IDS_SETTINGS_CAPTION = 33808;
constexpr UINT IDS_SURVEY_RUN = 33480;
constexpr UINT kNoteBitmap = 24078;
constexpr int kSelectorWidth = 250;
constexpr int kSelectorTop = 4;
constexpr int kTitleGap = 80;
constexpr int kSurveyRunType = 4;

// The file name of a run without folder and extension.
CString ShortRunName(const CVekfile& run)
{
    return RemoveFileExtension(GetFileNameFromPath(run.GetFilename()));
}

// Puts the number into the kit text at the first kind of placeholder found, tried in the order %1,
// %d, %s. The text is searched and replaced, not used as a format, so one without a placeholder
// comes back as it is.
CString OverlayNumberText(int number)
{
    CString digits;
    digits.Format("%d", number);
    CString text = kalvix::ui::LoadKitString(IDS_OVERLAY_NUMBER);
    if (text.Find("%1") >= 0)
        text.Replace("%1", digits.GetString());
    else if (text.Find("%d") >= 0)
        text.Replace("%d", digits.GetString());
    else
        text.Replace("%s", digits.GetString());
    return text;
}

} // namespace view_data_page

CViewDataAnalysisViewPage::CViewDataAnalysisViewPage(CAnalysisView* view, CVekfile* run)
    : CAnalysisViewPage(view, nullptr)
{
    m_nViewDataVisible = 1;
    if (run != nullptr)
        SetVekfile(run);
}

CViewDataAnalysisViewPage::~CViewDataAnalysisViewPage() = default;

// m_pParameters must be in place before the call, as BuildPage returns 0 without them and creates
// no widget. The buttons come last, and only when the options enable the page controls; otherwise
// a built page returns 1.
int CViewDataAnalysisViewPage::SetVekfile(CVekfile* run)
{
    if (m_pVekfile != nullptr || run == nullptr)
        return 0;
    m_pVekfile = run;
    if (BuildPage() == 0)
        return 0;
    if (m_pOptions != nullptr && m_pOptions->ArePageControlsEnabled())
        return CreateButtons(m_pOptions->m_nPageButtons);
    return 1;
}

int CViewDataAnalysisViewPage::BuildPage()
{
    if (m_pVekfile == nullptr || m_pView == nullptr || m_pParameters == nullptr)
        return 0;
    // All runs together only when there is more than one and the overlays
    // were recorded at the run's line speed.
    m_bRunSwitchAllowed = m_pVekfile->GetOverlayCount(true) >= 1
                          && !(m_pView->HasLineSpeedMismatch() && m_pVekfile->GetOverlayCount(false) > 0);
    // The item copies this setting in CreateContents, so a stored all-runs mode has to be dropped
    // before the item is made. Otherwise the grid would open with all runs while OnSortButton
    // refuses to switch back.
    if (m_pParameters->GetOverlaysShown() && !m_bRunSwitchAllowed)
        m_pParameters->SetOverlaysShown(0);
    CreateTitle();
    // QRect::right() is the last pixel inside, so one is added to get the first free one. A title
    // ending at pixel 199 gives 200: the selector then starts at 200, the note icon at 200 + 250 +
    // 25 = 475 and the note text at 500.
    const int titleRight = GetTitleStatic() != nullptr ? GetTitleStatic()->geometry().right() + 1 : 45;
    if (m_pVekfile->GetOverlayCount(false) > 0)
        BuildRunSelector(titleRight);
    if (m_pNoteText == nullptr) {
        const int left = (m_pRunSelector != nullptr ? titleRight + view_data_page::kSelectorWidth : titleRight) + 25;
        m_pNoteIcon = new QLabel(this);
        m_pNoteIcon->setGeometry(left, 6, 25, 16);
        CBitmap icon;
        if (LoadMappedBitmap(&icon, view_data_page::kNoteBitmap))
            m_pNoteIcon->setPixmap(QPixmap::fromImage(icon.Image()));
        m_pNoteText = new QLabel(this);
        m_pNoteText->setFont(m_pView->CreateItemFont(kItemFontFace, 400));
        m_pNoteText->setGeometry(left + 25, 7, 600, 16);
        ShowNote(false, 0);
    }
    // The item below the title, over the rest of the page.
    constexpr int kItemTop = 29;
    m_nTopMargin = kItemTop;
    // Run and parameters go in before CreateContents, which returns FALSE without a run and reads
    // the all-runs mode from the parameters. The note labels must exist by now too, since the item
    // calls ShowNote and that does nothing while they are null.
    m_pItem = new CViewDataAnalysisViewPageItem(this);
    m_pItem->setObjectName(QStringLiteral("33765"));
    m_pItem->SetViewDataParameters(m_pParameters);
    m_pItem->setGeometry(45, kItemTop, std::max(width() - 50, 0), std::max(height() - kItemTop - 5, 0));
    m_pItem->SetVekfile(m_pVekfile);
    m_pItem->SetTitle(m_strTitle);
    m_pItem->CreateContents();
    m_pItem->show();
    m_items.push_back(m_pItem);
    m_bBuilt = true;
    return 1;
}

void CViewDataAnalysisViewPage::UpdateItems(int reason)
{
    for (CAnalysisViewPageItem* item : m_items)
        item->OnPageUpdate(reason);
    if (reason != kPageUpdateFull)
        CAnalysisViewPage::UpdateItems(reason);
}

int CViewDataAnalysisViewPage::RefreshContents()
{
    for (CAnalysisViewPageItem* item : m_items)
        item->RefreshContents();
    return 1;
}

CViewDataGrid* CViewDataAnalysisViewPage::GetViewDataGrid() const
{
    return m_pItem != nullptr ? m_pItem->GetViewDataGrid() : nullptr;
}

// Both values are 0 without a grid. SetGridPosition leaves the scrolled column alone for a value
// below 2, so such an empty position can be handed back without moving the columns.
void CViewDataAnalysisViewPage::GetGridPosition(int& topRow, int& leftColumn) const
{
    topRow = leftColumn = 0;
    if (const CViewDataGrid* grid = GetViewDataGrid()) {
        topRow = grid->GetTopRow();
        leftColumn = grid->GetFirstScrolledColumn();
    }
}

void CViewDataAnalysisViewPage::SetGridPosition(int topRow, int leftColumn)
{
    CViewDataGrid* grid = GetViewDataGrid();
    if (grid == nullptr)
        return;
    // SetTopRow sets no upper bound of its own, so a row beyond the current run is ignored here
    // and the grid keeps its place.
    if (topRow < grid->GetRowCount())
        grid->SetTopRow(topRow, false);
    // The frozen state is read and handed straight back, so SetHorizontalScrollState sees no
    // change in it and does not shift the column by one.
    int first = 0, frozen = 0;
    grid->GetHorizontalScrollState(first, frozen);
    if (leftColumn >= 2)
        grid->SetHorizontalScrollState(leftColumn, frozen);
}

void CViewDataAnalysisViewPage::BuildRunSelector(int left)
{
    using namespace view_data_page;
    if (m_pRunSelector != nullptr || m_pView == nullptr)
        return;
    m_pRunSelector = new CMultipleLoggerComboBox(this);
    m_pRunSelector->setObjectName(QStringLiteral("33766"));
    m_pRunSelector->setFont(m_pView->CreateItemFont(kItemFontFace, 400));
    m_pRunSelector->setGeometry(left, kSelectorTop, kSelectorWidth, m_pRunSelector->sizeHint().height());
    const CVekfile& run = *m_pVekfile;
    const bool multiLogger = run.IsMultiLoggerRun();
    const CLoggerColors* colours = m_pView->GetLoggerColours();
    // Holds the overlay index behind each row of the box, -1 for the base run. Hidden overlays and
    // a base run without probes get no row, so row and overlay index drift apart: with overlays 0,
    // 1, 2 and 1 hidden, the rows 0, 1, 2 carry -1, 0, 2.
    std::vector<int> entries;
    if (run.GetProbeCount() > 0) {
        if (multiLogger)
            m_pRunSelector->AddItem(ShortRunName(run), 1, colours != nullptr ? colours->GetLoggerColour(0) : 0);
        else
            m_pRunSelector->AddPlainString(ShortRunName(run));
        entries.push_back(-1);
    }
    const int overlays = run.GetOverlayCount(true);
    for (int i = 0; i < overlays; ++i) {
        const CVekfile* overlay = run.GetOverlay(i);
        if (overlay == nullptr || !run.IsOverlayVisible(i))
            continue;
        CString text = ShortRunName(*overlay);
        if (multiLogger) {
            if (overlay->IsMultiLoggerRun()) {
                // Numbers and colours follow the grid's badges: the base run is 1 with colour 0,
                // overlay i is i + 2 with colour i + 1.
                m_pRunSelector->AddItem(text, i + 2, colours != nullptr ? colours->GetLoggerColour(i + 1) : 0);
            } else {
                m_pRunSelector->AddItem(text + " " + OverlayNumberText(run.GetOverlayRunNumber(i)), -1, 0xFFFFFF);
            }
        } else {
            // Overlays that go without a number: the last one of a run of type 3, and those of
            // type 11.
            const bool merged = run.GetSourceType() == 1
                                && ((run.GetRunType() == 3 && i == overlays - 1) || run.GetRunType() == 11);
            if (overlay->GetRunType() == kSurveyRunType)
                text += " (" + kalvix::ui::LoadKitString(IDS_SURVEY_RUN) + ")";
            else if (!merged)
                text += " " + OverlayNumberText(i + 1);
            m_pRunSelector->AddPlainString(text);
        }
        entries.push_back(i);
    }
    for (size_t e = 0; e < entries.size(); ++e)
        m_pRunSelector->setItemData(static_cast<int>(e), entries[e]);
    // An entry out of range for this box falls back to 0. All-runs mode also resets it to 0, so
    // the base run comes up when the box is shown again.
    int entry = m_pParameters->GetSelectedRunEntry();
    if (entry < 0 || entry >= m_pRunSelector->count())
        entry = 0;
    const bool allRuns = m_pParameters->GetOverlaysShown() && m_bRunSwitchAllowed;
    if (allRuns)
        entry = 0;
    m_pRunSelector->setCurrentIndex(entry);
    m_pParameters->SetSelectedRunEntry(entry);
    m_pRunSelector->setVisible(!allRuns);
    // Connected after setCurrentIndex, so that filling the box and choosing the first entry do not
    // reach OnRunSelected while the item does not exist yet.
    connect(m_pRunSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { OnRunSelected(index); });
}

int CViewDataAnalysisViewPage::GetSelectedRunIndex() const
{
    if (m_pRunSelector == nullptr || m_pRunSelector->currentIndex() < 0)
        return -1;
    return m_pRunSelector->currentData().toInt();
}

// An overlay that cannot be found falls back to the base run, so null comes back only while the
// page has no run.
CVekfile* CViewDataAnalysisViewPage::GetSelectedRun() const
{
    const int index = GetSelectedRunIndex();
    if (m_pVekfile == nullptr || index < 0)
        return m_pVekfile;
    CVekfile* overlay = m_pVekfile->GetOverlay(index);
    return overlay != nullptr ? overlay : m_pVekfile;
}

void CViewDataAnalysisViewPage::OnRunSelected(int entry)
{
    if (m_pItem == nullptr || m_pParameters == nullptr || entry == m_pParameters->GetSelectedRunEntry())
        return;
    m_pParameters->SetSelectedRunEntry(entry);
    m_pItem->OnPageUpdate(kPageUpdateOneRun);
}

int CViewDataAnalysisViewPage::OnSortButton()
{
    if (m_pRunSelector == nullptr || !m_bRunSwitchAllowed || m_pItem == nullptr)
        return 1;
    // isHidden() tells whether the box itself was hidden; isVisible() would also be false while
    // the whole tab is out of sight. A box not hidden means one run is on display, so this press
    // goes to all runs.
    if (!m_pRunSelector->isHidden()) {
        m_pRunSelector->hide();
        m_pItem->OnPageUpdate(kPageUpdateAllRuns);
    } else {
        m_pRunSelector->show();
        m_pItem->OnPageUpdate(kPageUpdateOneRun);
    }
    // The item picks its pictures by the mode it has just stored in OnPageUpdate, so they are
    // refreshed after it.
    UpdateSortButtonBitmaps();
    return 1;
}

void CViewDataAnalysisViewPage::ShowNote(bool show, UINT textId)
{
    if (m_pNoteIcon == nullptr || m_pNoteText == nullptr)
        return;
    if (!show) {
        m_pNoteIcon->hide();
        m_pNoteText->hide();
        return;
    }
    // Placed anew each time it is shown, because the selector comes and goes with the mode. With a
    // title 200 pixels wide the icon stands at 280 without the selector and at 200 + 80 + 275 =
    // 555 with it; the text starts 25 pixels further on.
    const int titleWidth = GetTitleStatic() != nullptr ? GetTitleStatic()->width() : 0;
    const bool selectorShown = m_pRunSelector != nullptr && !(m_pParameters != nullptr && m_pParameters->GetOverlaysShown());
    const int x = titleWidth + (selectorShown ? view_data_page::kTitleGap + 275 : view_data_page::kTitleGap);
    m_pNoteIcon->move(x, 6);
    m_pNoteText->move(x + 25, 7);
    if (textId != 0) {
        m_pNoteText->setText(kalvix::ui::ToQString(" " + kalvix::ui::LoadKitString(textId)));
        m_pNoteText->adjustSize();
    }
    m_pNoteIcon->show();
    m_pNoteText->show();
}

int CViewDataAnalysisViewPage::EditAnalysisSettings()
{
    if (m_pView == nullptr)
        return 0;
    SAnalysisSettingsRequest request{this, m_pResultsSet, nullptr,
                                     kalvix::ui::LoadKitString(view_data_page::IDS_SETTINGS_CAPTION),
                                     m_pVekfile != nullptr && m_pVekfile->IsRealTime(), true};
    OpenSettingsSheet(request);
    return 1;
}
