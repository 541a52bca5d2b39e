#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace analysis_property_page_maximum_minimum {

using Page = CAnalysisPropertyPageMaximumMinimum;

// The result boxes, the analysis flag that enables each and the display
// switch each edits.
struct SResultBox
{
    int id;
    const char* text;
    unsigned flag;
    int option;
};
constexpr SResultBox kResultBoxes[] = {
    {Page::IDC_SHOW_MAXIMUM, "Maximum", 0x01, CMaximumMinimumAnalysisDisplayOptions::kShowMaximumMeasurement},
    {Page::IDC_SHOW_TIME_MAXIMUM, "Time maximum reached", 0x01,
     CMaximumMinimumAnalysisDisplayOptions::kShowTimeReachedMaximum},
    {Page::IDC_SHOW_MINIMUM, "Minimum", 0x02, CMaximumMinimumAnalysisDisplayOptions::kShowMinimumMeasurement},
    {Page::IDC_SHOW_TIME_MINIMUM, "Time minimum reached", 0x02,
     CMaximumMinimumAnalysisDisplayOptions::kShowTimeReachedMinimum},
    {Page::IDC_SHOW_DEVIATION, "Deviation", 0x04, CMaximumMinimumAnalysisDisplayOptions::kShowDeviation},
    {Page::IDC_SHOW_STANDARD_DEVIATION, "Standard deviation", 0x08,
     CMaximumMinimumAnalysisDisplayOptions::kShowStandardDeviation},
    {Page::IDC_SHOW_MEAN, "Mean", 0x10, CMaximumMinimumAnalysisDisplayOptions::kShowMeanMeasurement},
    {Page::IDC_SHOW_DELTA_T, "Delta T", 0x40, CMaximumMinimumAnalysisDisplayOptions::kShowDeltaT},
};
constexpr unsigned kDeltaTFlag = 0x40;
constexpr UINT kWindowSpreadType = 512;
constexpr UINT IDS_CUSTOM_ALARMS_SHOWN = 33538;
constexpr UINT IDS_FIXED_ALARMS_SHOWN = 33539;
constexpr UINT IDS_ZONE_RANGES_RADIO = 24207;
constexpr UINT IDS_ZONE_RANGES_LABEL = 24206;
constexpr UINT IDS_WHOLE_RUN_CHOICE = 33542;

bool IsChecked(const CPropertyPage* page, int id)
{
    const auto* button = page->GetDlgItemAs<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void SetChecked(const CPropertyPage* page, int id, bool on)
{
    if (auto* button = page->GetDlgItemAs<QAbstractButton>(id)) {
        // Radios of one group are unchecked one by one.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(exclusive);
    }
}

void EnableItem(const CPropertyPage* page, int id, bool on)
{
    if (QWidget* item = page->GetDlgItem(id))
        item->setEnabled(on);
}

void ShowItem(const CPropertyPage* page, int id, bool on)
{
    if (QWidget* item = page->GetDlgItem(id))
        item->setVisible(on);
}

bool FlagAllows(unsigned flags, unsigned bit)
{
    return flags == static_cast<unsigned>(-1) || (flags & bit) != 0;
}

} // namespace analysis_property_page_maximum_minimum

using namespace analysis_property_page_maximum_minimum;

CAnalysisPropertyPageMaximumMinimum::CAnalysisPropertyPageMaximumMinimum(CAnalysis* analysis)
    : CPropertyPage(IDD_MAXIMUM_MINIMUM_PAGE), m_pAnalysis(analysis)
{
    SetCaption("Maximum/Minimum");
    auto* layout = new QVBoxLayout(this);

    auto* results = new QGroupBox(QStringLiteral("Results shown"));
    auto* resultGrid = new QGridLayout(results);
    int cell = 0;
    for (const SResultBox& box : kResultBoxes) {
        auto* check = new QCheckBox(QString::fromLatin1(box.text));
        AddControl(check, box.id);
        resultGrid->addWidget(check, cell / 2, cell % 2);
        const int id = box.id;
        connect(check, &QCheckBox::clicked, this, [this, id] { OnResultBoxClicked(id); });
        ++cell;
    }
    auto* checkAll = new QPushButton(QStringLiteral("Show all"));
    resultGrid->addWidget(AddControl(checkAll, IDC_CHECK_ALL), cell / 2 + 1, 0);
    connect(checkAll, &QPushButton::clicked, this, [this] { OnCheckAll(); });
    resultGrid->addWidget(AddControl(new QLabel(QStringLiteral("Delta T over the zone")), IDC_DELTA_T_LABEL),
                          cell / 2 + 1, 1);
    AddControl(new QLabel, IDC_DELTA_T_NOTE)->hide();
    layout->addWidget(results);

    auto* middle = new QHBoxLayout;
    auto* sort = new QGroupBox(QStringLiteral("Order of the probes of overlaid runs"));
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("By probe number")), IDC_SORT_BY_PROBE));
    sortLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("By run")), IDC_SORT_BY_RUN));
    middle->addWidget(sort);

    auto* zones = new QGroupBox(QStringLiteral("Calculate over"));
    auto* zoneLayout = new QGridLayout(zones);
    auto* wholeRun = new QRadioButton(QStringLiteral("The whole run"));
    auto* eachZone = new QRadioButton(QStringLiteral("Each heated zone"));
    auto* someZones = new QRadioButton(QStringLiteral("Zone"));
    zoneLayout->addWidget(AddControl(wholeRun, IDC_WHOLE_RUN), 0, 0, 1, 2);
    zoneLayout->addWidget(AddControl(eachZone, IDC_EACH_ZONE), 1, 0, 1, 2);
    zoneLayout->addWidget(AddControl(someZones, IDC_ZONE_RANGES), 2, 0);
    auto* rangeLabel = new QLabel;
    zoneLayout->addWidget(AddControl(rangeLabel, IDC_ZONE_RANGE_LABEL), 3, 0);
    auto* rangeEdit = new QLineEdit;
    rangeEdit->setFixedWidth(60);
    zoneLayout->addWidget(AddControl(rangeEdit, IDC_ZONE_RANGE_EDIT), 2, 1);
    for (QRadioButton* radio : {wholeRun, eachZone, someZones})
        connect(radio, &QRadioButton::clicked, this, [this] { OnZoneRadio(); });
    connect(rangeEdit, &QLineEdit::editingFinished, this, [this] { ApplyZoneRangeText(TRUE); });
    middle->addWidget(zones);

    auto* reference = new QGroupBox(QStringLiteral("Deviation from"));
    auto* referenceLayout = new QHBoxLayout(reference);
    referenceLayout->addWidget(AddControl(new QLineEdit, IDC_TEMPERATURE));
    referenceLayout->addWidget(AddControl(new QLabel, IDC_TEMPERATURE_UNIT));
    middle->addWidget(reference);
    layout->addLayout(middle);

    auto* alarms = new QGroupBox(QStringLiteral("Alarms"));
    AddControl(alarms, IDC_ALARMS_FRAME);
    auto* alarmLayout = new QVBoxLayout(alarms);
    auto* alarmButtons = new QHBoxLayout;
    alarmButtons->addWidget(AddControl(new QLabel(QStringLiteral("Alarm when")), IDC_ALARMS_LABEL));
    alarmButtons->addWidget(AddControl(new QLabel, IDC_ALARMS_NOTE));
    alarmButtons->addStretch(1);
    auto* advanced = new QPushButton;
    auto* add = new QPushButton(QStringLiteral("Add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    alarmButtons->addWidget(AddControl(advanced, IDC_ADVANCED_ALARMS));
    alarmButtons->addWidget(AddControl(add, IDC_ADD_ALARM));
    alarmButtons->addWidget(AddControl(remove, IDC_DELETE_ALARM));
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvancedAlarms(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
    alarmLayout->addLayout(alarmButtons);
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("alarmGridPlace"));
    placeholder->setMinimumHeight(140);
    placeholder->setLayout(new QVBoxLayout);
    placeholder->layout()->setContentsMargins(0, 0, 0, 0);
    alarmLayout->addWidget(placeholder, 1);
    layout->addWidget(alarms, 1);

    auto* readOnly = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(readOnly, IDC_READ_ONLY));
    readOnly->hide();
}

CAnalysisPropertyPageMaximumMinimum::~CAnalysisPropertyPageMaximumMinimum() = default;

bool CAnalysisPropertyPageMaximumMinimum::ZonesOffered() const
{
    return m_nHeatedZoneCount > 0 && (m_pRun == nullptr || !m_pRun->IsRealTime()) && m_pViewOptions != nullptr
        && m_pViewOptions->m_bZoneFeatures != 0;
}

int CAnalysisPropertyPageMaximumMinimum::ZoneMode() const
{
    if (IsChecked(this, IDC_WHOLE_RUN))
        return 1;
    if (IsChecked(this, IDC_EACH_ZONE))
        return 0;
    return IsChecked(this, IDC_ZONE_RANGES) ? 2 : 1;
}

void CAnalysisPropertyPageMaximumMinimum::CreateAlarmGrid(const CAnalysisView* view)
{
    auto* place = findChild<QWidget*>(QStringLiteral("alarmGridPlace"));
    m_pGrid = std::make_unique<CMaxMinAlarmGrid>();
    m_pGrid->Create(0, CRect(0, 0, 400, 140), place != nullptr ? place : this, IDC_ALARM_GRID);
    if (place != nullptr)
        place->layout()->addWidget(m_pGrid.get());
    m_pGrid->Initialize();
    if (FlagAllows(m_pAnalysis->GetFlags(), kDeltaTFlag))
        m_pGrid->m_nOfferedTypeMask |= kWindowSpreadType;
    m_pGrid->m_nZoneCount = m_nHeatedZoneCount;
    m_pGrid->m_bOption1 = ZonesOffered() ? 1 : 0;
    ApplyPageGridFont(m_pGrid.get(), view);
    ConnectGridNotifications();
}

void CAnalysisPropertyPageMaximumMinimum::ConnectGridNotifications()
{
    CMaxMinAlarmGrid* grid = m_pGrid.get();
    connect(grid, &CGXGrid::mouseNotification, this, [grid](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
        if (msg != GXN_LBUTTONCLICKED || mouse == nullptr || mouse->nRow == 0)
            return;
        if (static_cast<int>(mouse->nCol) == grid->m_nProbeCol && grid->m_bEditable) {
            grid->EditAlarmProbes(static_cast<int>(mouse->nRow), grid->m_nCheckCol, grid->m_nProbeCol);
            if (result != nullptr)
                *result = 1;
        }
    });
    connect(grid, &CGXGrid::buttonNotification, this, [grid](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        if (button == nullptr || button->nRow == 0 || static_cast<int>(button->nCol) != grid->m_nCheckCol)
            return;
        grid->OnAlarmCheckChanged(static_cast<int>(button->nRow), grid->m_nCheckCol, grid->m_nProbeCol);
        if (result != nullptr)
            *result = 1;
    });
    connect(grid, &CGXGrid::styleChangeNotification, this,
            [grid](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT* result) {
                if (change == nullptr || change->nRow == 0 || !grid->m_bCustomAlarms
                    || static_cast<int>(change->nCol) != grid->m_nTypeCol)
                    return;
                grid->OnAlarmTypeChanged();
                if (result != nullptr)
                    *result = 1;
            });
}

CString CAnalysisPropertyPageMaximumMinimum::BuildCustomZoneChoices(int& count) const
{
    CString list = kalvix::ui::LoadKitString(IDS_WHOLE_RUN_CHOICE);
    if (list.Right(2) != "\r\n")
        list += "\r\n";
    count = 1;
    for (size_t i = 0; i < m_rangeStarts.size() && i < m_rangeEnds.size(); ++i) {
        CString line;
        CString group;
        if (m_bZoneGroups && m_pZoneGroups != nullptr
            && FindZoneGroupName(m_pZoneGroups, m_rangeStarts[i], m_rangeEnds[i], group))
            line.Format("%s\r\n", static_cast<const char*>(group));
        else if (m_rangeStarts[i] == m_rangeEnds[i])
            line.Format("%d\r\n", m_rangeStarts[i]);
        else
            line.Format("%d-%d\r\n", m_rangeStarts[i], m_rangeEnds[i]);
        list += line;
        ++count;
    }
    return list;
}

BOOL CAnalysisPropertyPageMaximumMinimum::OnInitDialog()
{
    auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    m_pView = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    m_pFormatter = m_pView != nullptr ? m_pView->GetUnitsFormatter() : nullptr;
    m_pViewOptions = m_pView != nullptr ? m_pView->GetViewOptions() : nullptr;
    m_pRun = m_pAnalysis != nullptr ? m_pAnalysis->GetVekfile() : nullptr;
    m_pDisplayOptions = m_pAnalysis != nullptr ? m_pAnalysis->GetDisplayOptions() : nullptr;
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    m_pOven = file != nullptr ? file->GetOven() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    if (sheet == nullptr || m_pView == nullptr || m_pFormatter == nullptr || m_pViewOptions == nullptr
        || m_pDisplayOptions == nullptr || m_pOven == nullptr || recipe == nullptr
        || sheet->GetProbeColours() == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    m_pRecipeParameters = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
        recipe->FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, m_pAnalysis->GetInstance()));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    m_dTemperature = m_pRecipeParameters->m_dNominal;
    m_pWorkingCopy = std::make_unique<CMaximumMinimumAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    m_nHeatedZoneCount = m_pOven->GetHeatedZoneCount();
    m_bZoneGroups = m_pViewOptions->m_bZoneGroupNames;
    if (m_bZoneGroups) {
        m_zoneGroups.clear();
        m_pOven->BuildZoneGroups(m_zoneGroups, "full");
        m_pZoneGroups = &m_zoneGroups;
    }
    const CZoneCalculation& zones = m_pRecipeParameters->GetZoneCalculation();
    m_rangeStarts.clear();
    m_rangeEnds.clear();
    for (int i = 0; i < zones.GetRangeCount(); ++i) {
        int first = 0, last = 0;
        zones.GetRange(first, last, i);
        m_rangeStarts.push_back(first + 1);
        m_rangeEnds.push_back(last + 1);
    }

    CPropertyPage::OnInitDialog();
    const int multiRange = m_pViewOptions->m_bEnableAlarmsByZone;
    if (multiRange) {
        kalvix::ui::SetControlText(GetDlgItem(IDC_ZONE_RANGES), kalvix::ui::LoadKitString(IDS_ZONE_RANGES_RADIO));
        kalvix::ui::SetControlText(GetDlgItem(IDC_ZONE_RANGE_LABEL), kalvix::ui::LoadKitString(IDS_ZONE_RANGES_LABEL));
        if (QWidget* edit = GetDlgItem(IDC_ZONE_RANGE_EDIT))
            edit->setFixedWidth(140);
    }

    CreateAlarmGrid(m_pView);

    const unsigned flags = m_pAnalysis->GetFlags();
    for (const SResultBox& box : kResultBoxes) {
        EnableItem(this, box.id, FlagAllows(flags, box.flag));
        SetChecked(this, box.id, m_pDisplayOptions->GetSwitch(box.option) != 0);
    }
    ShowItem(this, IDC_SHOW_DELTA_T, FlagAllows(flags, kDeltaTFlag));
    const bool deltaTExtras = m_pViewOptions->m_bDeltaTExtras && FlagAllows(flags, kDeltaTFlag);
    ShowItem(this, IDC_DELTA_T_LABEL, deltaTExtras);
    ShowItem(this, IDC_DELTA_T_NOTE, deltaTExtras);

    const int sortBy = m_pDisplayOptions->GetSortBy();
    SetChecked(this, IDC_SORT_BY_PROBE, sortBy == 0);
    SetChecked(this, IDC_SORT_BY_RUN, sortBy == 1);

    for (int id : {IDC_WHOLE_RUN, IDC_EACH_ZONE, IDC_ZONE_RANGES})
        SetChecked(this, id, false);
    const bool zonesOffered = ZonesOffered();
    const int type = zones.GetCalculationType();
    if (!zonesOffered || type == 1)
        SetChecked(this, IDC_WHOLE_RUN, true);
    else
        SetChecked(this, type == 0 ? IDC_EACH_ZONE : IDC_ZONE_RANGES, true);

    int choiceCount = 0;
    const CString choices = ZoneMode() == 2 ? BuildCustomZoneChoices(choiceCount) : m_pGrid->BuildZoneChoiceList();
    if (ZoneMode() != 2)
        choiceCount = m_nHeatedZoneCount + 1;

    m_bEditable = sheet->IsProcessFileEditable() ? 1 : 0;
    EnableItem(this, IDC_WHOLE_RUN, m_bEditable);
    EnableItem(this, IDC_EACH_ZONE, m_bEditable && zonesOffered);
    EnableItem(this, IDC_ZONE_RANGES, m_bEditable && zonesOffered);
    EnableItem(this, IDC_TEMPERATURE, m_bEditable);
    for (int id : {IDC_ADVANCED_ALARMS, IDC_ADD_ALARM, IDC_DELETE_ALARM})
        EnableItem(this, id, m_bEditable);
    const bool overlays = m_pRun->GetRunCount(true) >= 2;
    EnableItem(this, IDC_SORT_BY_PROBE, overlays);
    EnableItem(this, IDC_SORT_BY_RUN, overlays);

    m_pGrid->m_pZoneGroups = m_pZoneGroups;
    m_pGrid->SetZoneChoiceList(choices, choiceCount);
    m_pGrid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    m_pGrid->m_nProbeCount = m_pRun->GetProbeCount(false, true);
    m_pGrid->m_pProbeColours = const_cast<CProbeColors*>(sheet->GetProbeColours());
    m_pGrid->m_pAnalysisParameters = m_pWorkingCopy.get();
    m_pGrid->SetVekfile(m_pRun);
    m_pGrid->m_pHelpUtility = sheet->GetHelpUtility();
    m_pGrid->m_bEditable = m_bEditable;
    m_pGrid->m_nMaxVisibleRows = 0;
    m_pGrid->m_bCustomAlarms = m_pWorkingCopy->m_bAlarmsPerZone;
    m_pGrid->FillGrid();

    UpdateAlarmControls();
    kalvix::ui::SetControlText(GetDlgItem(IDC_TEMPERATURE_UNIT), m_pFormatter->GetTemperatureUnitText().c_str());
    if (QWidget* first = GetDlgItem(IDC_SHOW_MAXIMUM))
        first->setFocus();
    UpdateData(FALSE);
    ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageMaximumMinimum::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pViewOptions == nullptr || m_pWorkingCopy == nullptr)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, m_dTemperature);
    if (const CProductLimits* limits = m_pFormatter->GetProductLimits())
        CUnitsExchange::DDV_Temperature(pDX, m_dTemperature, CDegreesC(limits->GetMinimumTemperature(), 0),
                                        CDegreesC(limits->GetMaximumTemperature(), 0));
    const QWidget* customRadio = GetDlgItem(IDC_ZONE_RANGES);
    const bool customLive = customRadio != nullptr && IsChecked(this, IDC_ZONE_RANGES) && customRadio->isEnabled()
                         && !customRadio->isHidden();
    if (!pDX->m_bSaveAndValidate || customLive)
        DDX_ZoneRanges(m_pViewOptions->m_bEnableAlarmsByZone, pDX, IDC_ZONE_RANGE_EDIT, m_nHeatedZoneCount,
                       m_rangeStarts, m_rangeEnds, m_bZoneGroups, m_pZoneGroups);
    if (pDX->m_bSaveAndValidate && m_pGrid)
        m_pGrid->TransferCurrentCell();
}

void CAnalysisPropertyPageMaximumMinimum::OnResultBoxClicked(int id)
{
    for (const SResultBox& box : kResultBoxes)
        if (IsChecked(this, box.id))
            return;
    SetChecked(this, id, true);
}

void CAnalysisPropertyPageMaximumMinimum::OnCheckAll()
{
    for (const SResultBox& box : kResultBoxes)
        SetChecked(this, box.id, true);
}

void CAnalysisPropertyPageMaximumMinimum::OnZoneRadio()
{
    UpdateZoneControls(TRUE);
}

void CAnalysisPropertyPageMaximumMinimum::UpdateZoneControls(BOOL refresh)
{
    const int mode = ZoneMode();
    EnableItem(this, IDC_ZONE_RANGE_EDIT, mode == 2 && m_bEditable);
    if (mode == 2 && m_bEditable && refresh)
        if (QWidget* edit = GetDlgItem(IDC_ZONE_RANGE_EDIT))
            edit->setFocus();
    if (!m_pGrid)
        return;
    m_pGrid->SetZoneColumnEnabled(mode != 1);
    if (!refresh)
        return;
    if (mode == 2) {
        ApplyZoneRangeText(FALSE);
    } else {
        m_pGrid->UpdateZoneChoices(m_pGrid->BuildZoneChoiceList(), m_nHeatedZoneCount + 1, FALSE, TRUE);
        m_pGrid->SetZoneChoiceList(m_pGrid->BuildZoneChoiceList(), m_nHeatedZoneCount + 1);
    }
}

void CAnalysisPropertyPageMaximumMinimum::ApplyZoneRangeText(BOOL keepChoices)
{
    if (!m_pGrid || m_pViewOptions == nullptr || !m_pViewOptions->m_bEnableAlarmsByZone)
        return;
    CString list;
    const int count = BuildZoneRangeChoiceList(this, IDC_ZONE_RANGE_EDIT, m_nHeatedZoneCount, list, m_bZoneGroups);
    if (m_pGrid->m_bCustomAlarms)
        m_pGrid->UpdateZoneChoices(list, count, keepChoices, FALSE);
}

void CAnalysisPropertyPageMaximumMinimum::UpdateAlarmControls()
{
    if (!m_pGrid)
        return;
    const bool custom = m_pGrid->m_bCustomAlarms != 0;
    EnableItem(this, IDC_ADD_ALARM, m_bEditable);
    EnableItem(this, IDC_DELETE_ALARM, m_bEditable && !m_pGrid->IsPlaceholderShown() && m_pGrid->GetRowCount() > 0);
    m_pGrid->m_bEditable = m_bEditable;
    UpdateZoneControls(FALSE);
    ShowItem(this, IDC_ADD_ALARM, custom);
    ShowItem(this, IDC_DELETE_ALARM, custom);
    kalvix::ui::SetControlText(GetDlgItem(IDC_ADVANCED_ALARMS),
                               kalvix::ui::LoadKitString(custom ? IDS_CUSTOM_ALARMS_SHOWN : IDS_FIXED_ALARMS_SHOWN));
}

void CAnalysisPropertyPageMaximumMinimum::OnAdvancedAlarms()
{
    if (!m_pGrid || !m_pWorkingCopy || !m_bEditable)
        return;
    if (m_pGrid->m_bCustomAlarms) {
        m_pWorkingCopy->ResetAlarmParameters(0);
        if (FlagAllows(m_pAnalysis->GetFlags(), kDeltaTFlag))
            m_pWorkingCopy->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
    } else {
        m_pGrid->StoreGrid();
    }
    m_pGrid->m_bCustomAlarms = m_pGrid->m_bCustomAlarms ? 0 : 1;
    if (m_pGrid->m_bCustomAlarms && ZoneMode() == 2 && m_pViewOptions->m_bEnableAlarmsByZone) {
        int count = 0;
        const CString list = BuildCustomZoneChoices(count);
        m_pGrid->SetZoneChoiceList(list, count);
    }
    m_pGrid->FillGrid();
    UpdateAlarmControls();
}

void CAnalysisPropertyPageMaximumMinimum::OnAddAlarm()
{
    if (!m_pGrid || !m_pWorkingCopy || !m_bEditable)
        return;
    m_pGrid->AddAlarm();
    UpdateAlarmControls();
}

void CAnalysisPropertyPageMaximumMinimum::OnDeleteAlarm()
{
    if (!m_pGrid || !m_pWorkingCopy || !m_bEditable)
        return;
    m_pGrid->DeleteCurrentAlarm(FALSE);
    UpdateAlarmControls();
}

void CAnalysisPropertyPageMaximumMinimum::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pRecipeParameters == nullptr || !m_pWorkingCopy
        || m_pDisplayOptions == nullptr)
        return;
    int custom = m_pWorkingCopy->m_bAlarmsPerZone;
    if (m_bEditable && m_pGrid) {
        m_pGrid->StoreGrid();
        custom = m_pGrid->m_bCustomAlarms;
    }
    for (const SResultBox& box : kResultBoxes)
        m_pDisplayOptions->SetSwitch(box.option, IsChecked(this, box.id) ? 1 : 0);
    m_pDisplayOptions->SetSortBy(IsChecked(this, IDC_SORT_BY_PROBE) ? 0 : 1);
    // A process file locked by a password keeps its parameters, the zone
    // calculation included.
    if (!m_bEditable)
        return;
    m_pWorkingCopy->m_dNominal = m_dTemperature;
    m_pWorkingCopy->m_bAlarmsPerZone = custom;
    CZoneCalculation& zones = m_pWorkingCopy->GetZoneCalculation();
    const int mode = ZoneMode();
    zones.SetCalculationType(mode);
    if (mode == 2) {
        zones.ClearRanges();
        for (size_t i = 0; i < m_rangeStarts.size() && i < m_rangeEnds.size(); ++i)
            zones.AddRange(m_rangeStarts[i] - 1, m_rangeEnds[i] - 1);
    }
    m_pRecipeParameters->CopyFrom(m_pWorkingCopy.get());
}
