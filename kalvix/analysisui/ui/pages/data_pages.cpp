/*
 * Builds the F0, product value and temperature-difference data pages: the controls along the top
 * and the single item below them. SetVekfile starts everything; it keeps the run and calls the
 * kind's CreateDataControls, which ends by handing its item to AddDataItem. The chosen probe and
 * calculation live in the view options, so a page picks them up when it opens and writes each new
 * choice back. A change in either combo box goes to the item, which updates its grid and chart.
 * The results set has to be given before the run, because AddDataItem takes the item's analysis
 * from it.
 */
#include "kalvix/analysisui/ui/pages/data_pages.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/data_grids.h"
#include "kalvix/analysisui/ui/pages/data_page_items.h"
#include "kalvix/analysisui/ui/pages/data_page_values.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace data_pages_local {

constexpr UINT IDS_F0_PAGE_TITLE = 33979;
constexpr UINT IDS_PU_PAGE_TITLE = 33901;
constexpr UINT IDS_VNV_PAGE_TITLE = 33638;
constexpr UINT IDS_F0_CALCULATION_LABEL = 33994;
constexpr UINT IDS_VNV_CALCULATION_LABEL = 33637;
constexpr UINT IDS_F0_LAYOUT = 33513;
constexpr UINT IDS_VNV_LAYOUT = 33636;
// The selectors start at 3 and are 22 high, so they end at 25 and an item placed at 29 stays clear
// of them.
constexpr int kDataItemTop = 29;

// A layout constant of the pack; 0 where it has none.
int Layout(int index, UINT id)
{
    return GetResourceListWidth(index, id, 0);
}

} // namespace data_pages_local

CAnalysisDataPage::CAnalysisDataPage(CAnalysisView* view, const CProbeColors* probeColours,
                                     const CLoggerColors* loggerColours)
    : CAnalysisViewPage(view, nullptr), m_pProbeColours(probeColours), m_pLoggerColours(loggerColours)
{
    SetViewDataVisibleValue(1);
}

// Nothing to delete by hand: the labels, the combo boxes and the item are Qt children of the page
// and go with it.
CAnalysisDataPage::~CAnalysisDataPage() = default;

// Only stores the set; AddDataItem reads its first analysis later, while SetVekfile runs.
int CAnalysisDataPage::SetResultsSet(CResultsSet* set)
{
    m_pResultsSet = set;
    return 1;
}

// Takes a run once: a null run, or a page that already has one, gives 0 and changes nothing.
// Otherwise the result is that of CreateButtons, or 0 when the controls could not be made.
int CAnalysisDataPage::SetVekfile(CVekfile* run)
{
    if (m_pVekfile != nullptr || run == nullptr)
        return 0;
    // Stored before the controls are made, because each CreateDataControls refuses to work without
    // a run and the lists are filled from it.
    m_pVekfile = run;
    if (CreateDataControls() != 1)
        return 0;
    return CreateButtons(kPageButtonSettings | kPageButtonProbeLabels);
}

void CAnalysisDataPage::CreateDataTitle(const CString& title)
{
    SetTitle(title);
    CreateTitle();
}

void CAnalysisDataPage::CreateProbeSelector(int left, int right)
{
    m_pProbeSelector = new CProbeColourComboBox(TRUE, this);
    m_pProbeSelector->setObjectName(QString::number(kDataPageProbeSelectorId));
    m_pProbeSelector->SetProbeColors(m_pProbeColours);
    // The width never falls under 40, so a layout without entries (both edges 0) still gives a
    // usable box.
    m_pProbeSelector->setGeometry(left, 3, std::max(right - left, 40), 22);
    FillProbeComboBox(m_pProbeSelector, m_pProbeColours, m_pLoggerColours, m_pVekfile, 0, false, false, nullptr);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // the list or selecting the stored probe does not call OnProbeChanged.
    connect(m_pProbeSelector, qOverload<int>(&QComboBox::activated), this, [this](int) { OnProbeChanged(); });
    m_pProbeSelector->show();
}

void CAnalysisDataPage::CreateCalculationSelector(const CString& label, int labelLeft, int labelRight, int left,
                                                  int right)
{
    const QFont bold = m_pView != nullptr ? m_pView->CreateItemFont(kItemFontFace, 700) : font();
    m_pCalculationLabel = new QLabel(kalvix::ui::ToQString(label), this);
    m_pCalculationLabel->setObjectName(QString::number(kDataPageCalculationLabelId));
    m_pCalculationLabel->setFont(bold);
    m_pCalculationLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCalculationLabel->setGeometry(labelLeft, 7, std::max(labelRight - labelLeft, 0), 17);
    m_pCalculationLabel->show();
    m_pCalculationSelector = new QComboBox(this);
    m_pCalculationSelector->setObjectName(QString::number(kDataPageCalculationSelectorId));
    m_pCalculationSelector->setFont(bold);
    m_pCalculationSelector->setGeometry(left, 3, std::max(right - left, 40), 22);
    connect(m_pCalculationSelector, qOverload<int>(&QComboBox::activated), this, [this](int) { OnCalculationChanged(); });
    m_pCalculationSelector->show();
}

// The labels are made on the first call only; a later call ignores x and just brings their
// visibility up to date with the view's line speed mismatch.
void CAnalysisDataPage::CreateNote(int x)
{
    if (m_pNote == nullptr) {
        m_pNote = new QLabel(this);
        if (m_pView != nullptr)
            m_pNote->setFont(m_pView->CreateItemFont(kItemFontFace, 400));
        m_pNote->setText(QStringLiteral(" ") + kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_ITEM_NOTE_LINE_SPEED)));
        m_pNote->setGeometry(x + 20, 7, 530, 15);
        m_pNoteIcon = new QLabel(this);
        CBitmap icon;
        if (LoadMappedBitmap(&icon, IDB_ITEM_NOTE_ICON))
            m_pNoteIcon->setPixmap(QPixmap::fromImage(icon.Image()));
        m_pNoteIcon->setAlignment(Qt::AlignCenter);
        m_pNoteIcon->setGeometry(x, 7, 18, 16);
    }
    const bool shown = m_pView != nullptr && m_pView->HasLineSpeedMismatch();
    m_pNote->setVisible(shown);
    m_pNoteIcon->setVisible(shown);
}

// Brings the combo boxes and the options into agreement. It needs filled lists, and it does not
// notify the item, so it belongs before AddDataItem.
void CAnalysisDataPage::SelectStoredProbeAndCalculation()
{
    CAnalysisViewOptions* options = GetViewOptions();
    if (options == nullptr || m_pProbeSelector == nullptr)
        return;
    // A disabled stored probe is replaced by the next enabled one of measurement type 0. With 8
    // probes and a stored 5 that is disabled, the search runs 6, 7, 0 and on up to 5, and gives
    // probe 0 if nothing fits.
    const int probe = data_page_values::NextEnabledProbe(options->GetCurrentDataPage(), m_pVekfile, 0);
    options->SetCurrentDataPage(probe);
    const int entry = m_pProbeSelector->findData(probe);
    if (entry >= 0) {
        m_pProbeSelector->setCurrentIndex(entry);
    } else if (m_pProbeSelector->count() > 0) {
        // The probe found may have no entry in the list, as when the search fell back to 0. The
        // first entry is taken then and its probe written to the options, so box and options name
        // the same probe.
        m_pProbeSelector->setCurrentIndex(0);
        options->SetCurrentDataPage(m_pProbeSelector->itemData(0).toInt());
    }
    if (m_pCalculationSelector != nullptr) {
        // The F0 and product value pages use this same option, so the index may not fit the list
        // at hand: a stored 3 with two entries becomes 0. With an empty list it also becomes 0,
        // and the box stays without a selection.
        if (options->m_nDataPageComboIndex >= m_pCalculationSelector->count() || options->m_nDataPageComboIndex < 0)
            options->m_nDataPageComboIndex = 0;
        m_pCalculationSelector->setCurrentIndex(options->m_nDataPageComboIndex);
    }
}

void CAnalysisDataPage::AddDataItem(CAnalysisDataPageItem* item, int top)
{
    item->setParent(this);
    item->SetViewDataParameters(m_pParameters);
    m_nTopMargin = top;
    CAnalysis* first = m_pResultsSet != nullptr && m_pResultsSet->GetAnalysisCount() > 0 ? m_pResultsSet->GetAnalysis(0)
                                                                                        : nullptr;
    // Set before AddItem, so that a call back into the page while the item is being added already
    // finds it.
    m_pItem = item;
    AddItem(item, kDataPageItemId, 0, first);
    m_sheetPages.assign(3, 1);
}

// The entry is a row of the combo box, not a probe index; rows out of range are ignored.
void CAnalysisDataPage::SelectProbe(int entry)
{
    if (m_pVekfile == nullptr || m_pProbeSelector == nullptr || entry < 0 || entry >= m_pProbeSelector->count())
        return;
    m_pProbeSelector->setCurrentIndex(entry);
    // Called directly because setCurrentIndex does not emit activated; without this the item would
    // keep the old probe.
    OnProbeChanged();
}

void CAnalysisDataPage::OnProbeChanged()
{
    if (m_pVekfile == nullptr || m_pProbeSelector == nullptr || m_pProbeSelector->currentIndex() < 0)
        return;
    // The row's data holds the global probe index, which can differ from the row number when the
    // list leaves probes out.
    const int probe = m_pProbeSelector->itemData(m_pProbeSelector->currentIndex()).toInt();
    if (m_pItem != nullptr)
        m_pItem->OnProbeSelected(probe);
    if (CAnalysisViewOptions* options = GetViewOptions())
        options->SetCurrentDataPage(probe);
}

void CAnalysisDataPage::showEvent(QShowEvent* event)
{
    CAnalysisViewPage::showEvent(event);
    if (m_pItem != nullptr)
        for (QWidget* child : findChildren<QWidget*>())
            if (!child->isHidden())
                child->show();
}

// --- F0 ------------------------------------------------------------------------------------------

int CAnalysisF0DataPage::CreateDataControls()
{
    // The selectors double as a sign that the controls exist, so a second call returns 0 rather
    // than adding another set.
    if (m_pVekfile == nullptr || m_pProbeColours == nullptr || m_pProbeSelector != nullptr
        || m_pCalculationSelector != nullptr || m_pView == nullptr || GetViewOptions() == nullptr)
        return 0;
    const bool pu = GetViewOptions()->m_bShowPuForFo != 0;
    CreateDataTitle(kalvix::ui::LoadKitString(pu ? data_pages_local::IDS_PU_PAGE_TITLE : data_pages_local::IDS_F0_PAGE_TITLE));
    auto* item = new CAnalysisF0DataPageItem(this);
    CreateProbeSelector(data_pages_local::Layout(0, data_pages_local::IDS_F0_LAYOUT), data_pages_local::Layout(1, data_pages_local::IDS_F0_LAYOUT));
    const CString label = kalvix::ui::LoadKitString(data_pages_local::IDS_F0_CALCULATION_LABEL);
    const int labelLeft = m_pProbeSelector->geometry().right() + 30;
    // Measured in the same bold font that CreateCalculationSelector gives the label, so the text
    // fits. If the probe box ends at pixel 299 and the text is 80 wide, the label runs from 329 to
    // 419 and the calculation box from 424 to 804.
    const QFontMetrics metrics(m_pView->CreateItemFont(kItemFontFace, 700));
    const int labelRight = labelLeft + metrics.horizontalAdvance(kalvix::ui::ToQString(label)) + 10;
    CreateCalculationSelector(label, labelLeft, labelRight, labelRight + 5, labelRight + 385);
    FillCalculationList();
    CreateNote(m_pCalculationSelector->geometry().right() + 10);
    SelectStoredProbeAndCalculation();
    // The page opens on the lethality set the analysis uses (its alarms and
    // its results are that set's), not on whichever set was shown last.
    const CRecipe* recipe = m_pVekfile->GetRecipe();
    if (const auto* parameters = dynamic_cast<const CF0AnalysisParameters*>(
            recipe != nullptr ? recipe->FindAnalysisParameters(10, 0) : nullptr)) {
        const int used = parameters->GetSelectedSet();
        // A set number outside the list leaves the stored choice as it was selected above.
        if (used >= 0 && used < m_pCalculationSelector->count()) {
            GetViewOptions()->m_nDataPageComboIndex = used;
            m_pCalculationSelector->setCurrentIndex(used);
        }
    }
    // Added last, once the options hold the final probe and lethality set.
    AddDataItem(item, data_pages_local::kDataItemTop);
    return 1;
}

int CAnalysisF0DataPage::EditAnalysisSettings()
{
    if (m_pView == nullptr)
        return 0;
    SAnalysisSettingsRequest request;
    request.parent = this;
    request.set = m_pResultsSet;
    // For a real-time run the settings sheet is asked for with autoCancel set.
    request.autoCancel = m_pVekfile != nullptr && m_pVekfile->IsRealTime();
    request.f0Data = true;
    OpenSettingsSheet(request);
    return 1;
}

// Rows follow the lethality sets in order, so a row number is also the set's index; set 0 reads
// "#1." and its name. Without a recipe or F0 parameters the list stays empty. Clearing loses the
// selection, so the caller has to select again.
void CAnalysisF0DataPage::FillCalculationList()
{
    if (m_pCalculationSelector == nullptr)
        return;
    m_pCalculationSelector->clear();
    const CRecipe* recipe = m_pVekfile != nullptr ? m_pVekfile->GetRecipe() : nullptr;
    const auto* parameters =
        dynamic_cast<const CF0AnalysisParameters*>(recipe != nullptr ? recipe->FindAnalysisParameters(10, 0) : nullptr);
    for (int s = 0; parameters != nullptr && s < parameters->GetLethalityParametersCount(); ++s) {
        CString entry;
        entry.Format("#%d. %s", s + 1, parameters->GetLethalityName(s).GetString());
        m_pCalculationSelector->addItem(kalvix::ui::ToQString(entry));
    }
}

// Serves both pages that have a calculation box, F0 and product value.
void CAnalysisDataPage::OnCalculationChanged()
{
    CAnalysisViewOptions* options = GetViewOptions();
    if (m_pVekfile == nullptr || options == nullptr || m_pCalculationSelector == nullptr
        || m_pCalculationSelector->currentIndex() < 0)
        return;
    // Stored first, because ShowCalculation takes the calculation from the options.
    options->m_nDataPageComboIndex = m_pCalculationSelector->currentIndex();
    // activated also comes when the user picks the current entry again; comparing with the grid's
    // calculation avoids building the whole derived run anew for no change.
    if (m_pItem != nullptr && m_pItem->GetDataGrid() != nullptr
        && m_pItem->GetDataGrid()->GetCalculation() != options->m_nDataPageComboIndex)
        m_pItem->ShowCalculation();
}

// --- product value ---------------------------------------------------------------------------

int CAnalysisVNVDataPage::CreateDataControls()
{
    if (m_pVekfile == nullptr || m_pProbeColours == nullptr || m_pProbeSelector != nullptr
        || m_pCalculationSelector != nullptr || m_pView == nullptr || GetViewOptions() == nullptr)
        return 0;
    CreateDataTitle(kalvix::ui::LoadKitString(data_pages_local::IDS_VNV_PAGE_TITLE));
    // Positions here come from the layout list: entries 0 and 1 bound the probe box, 2 and 3 the
    // label, 4 and 5 the calculation box, and 6 places the note. Unlike the F0 page, nothing is
    // measured from the text.
    CreateNote(data_pages_local::Layout(6, data_pages_local::IDS_VNV_LAYOUT) + 45);
    auto* item = new CAnalysisVNVDataPageItem(this);
    CreateProbeSelector(data_pages_local::Layout(0, data_pages_local::IDS_VNV_LAYOUT), data_pages_local::Layout(1, data_pages_local::IDS_VNV_LAYOUT));
    CreateCalculationSelector(kalvix::ui::LoadKitString(data_pages_local::IDS_VNV_CALCULATION_LABEL), data_pages_local::Layout(2, data_pages_local::IDS_VNV_LAYOUT),
                              data_pages_local::Layout(3, data_pages_local::IDS_VNV_LAYOUT), data_pages_local::Layout(4, data_pages_local::IDS_VNV_LAYOUT), data_pages_local::Layout(5, data_pages_local::IDS_VNV_LAYOUT));
    FillCalculationList();
    // The stored schedule index is kept if it fits the list; the recipe's parameters do not
    // override it as they do on the F0 page.
    SelectStoredProbeAndCalculation();
    AddDataItem(item, data_pages_local::kDataItemTop);
    return 1;
}

void CAnalysisVNVDataPage::FillCalculationList()
{
    if (m_pCalculationSelector == nullptr)
        return;
    m_pCalculationSelector->clear();
    const CRecipe* recipe = m_pVekfile != nullptr ? m_pVekfile->GetRecipe() : nullptr;
    const auto* parameters = dynamic_cast<const CVantrelValueAnalysisParameters*>(
        recipe != nullptr ? recipe->FindAnalysisParameters(7, 0) : nullptr);
    // Entries show the schedule number from 1, while the row, and so the stored index, counts from
    // 0.
    for (int s = 0; parameters != nullptr && s < parameters->GetCureScheduleCount(); ++s)
        m_pCalculationSelector->addItem(QString::number(s + 1));
}

// --- temperature difference ------------------------------------------------------------------

int CAnalysisTemperatureDifferenceDataPage::CreateDataControls()
{
    // This page has no selectors, so the item itself tells whether the controls were already made.
    // Without a probe selector, SelectProbe and OnProbeChanged return at once here.
    if (m_pVekfile == nullptr || m_pProbeColours == nullptr || m_pView == nullptr || m_pItem != nullptr)
        return 0;
    // With no title or selectors made above it, the item can start at 10 instead of 29.
    AddDataItem(new CAnalysisTemperatureDifferenceDataPageItem(this), 10);
    return 1;
}
