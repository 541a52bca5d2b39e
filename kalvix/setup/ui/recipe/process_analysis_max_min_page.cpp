#include "kalvix/setup/ui/recipe/process_analysis_max_min_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace process_analysis_max_min_page {

constexpr UINT kMaxMinConditionalOnText = 33538;
constexpr UINT kMaxMinConditionalOffText = 33539;
constexpr UINT kMaxMinRangesRadioText = 24207;
constexpr UINT kMaxMinRangesLabelText = 24206;
constexpr UINT kMaxMinWindowSpreadKind = 512;
constexpr int kMaxMinWholeOven = 1;
constexpr int kMaxMinEachZone = 0;
constexpr int kMaxMinTypedRanges = 2;

CString MaxMinText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

} // namespace process_analysis_max_min_page

CPPageProcessAnalysisMaxMinDlg::CPPageProcessAnalysisMaxMinDlg(QWidget* parent,
                                                               CMaximumMinimumAnalysisParameters* parameters,
                                                               CVekfile* run, COven* oven, CProduct* product,
                                                               int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pOven(oven),
      m_pProduct(product), m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addLayout(CaptionedEdit("Temperature:", IDC_TEMPERATURE, IDC_TEMPERATURE_UNIT), 0, 0, 1, 3);
    int column = 0;
    for (auto [id, text] : {std::pair{IDC_WHOLE_OVEN, "Whole oven"}, std::pair{IDC_EACH_ZONE, "Each zone"},
                            std::pair{IDC_ZONE_RANGES, "Zone ranges"}}) {
        auto* radio = new QRadioButton(QString::fromLatin1(text));
        layout->addWidget(AddControl(radio, id), 1, column++);
        connect(radio, &QRadioButton::clicked, this, [this] { OnCalculationTypeClicked(); });
    }
    layout->addWidget(AddControl(new QLabel, IDC_ZONE_RANGE_LABEL), 2, 0);
    auto* ranges = new QLineEdit;
    layout->addWidget(AddControl(ranges, IDC_ZONE_RANGE_EDIT), 2, 1, 1, 2);
    connect(ranges, &QLineEdit::editingFinished, this, [this] { ReadTypedRanges(); });
    m_grid = new CMaxMinAlarmGrid;
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 3, 0, 1, 3);
    column = 0;
    for (auto [id, text] : {std::pair{IDC_CONDITIONAL, ""}, std::pair{IDC_ADD_ALARM, "Add"},
                            std::pair{IDC_DELETE_ALARM, "Delete"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        layout->addWidget(AddControl(button, id), 4, column++);
    }
    connect(GetDlgItemAs<QPushButton>(IDC_CONDITIONAL), &QPushButton::clicked, this, [this] { OnConditionalAlarms(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_ALARM), &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_ALARM), &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
}

CPPageProcessAnalysisMaxMinDlg::~CPPageProcessAnalysisMaxMinDlg() = default;

BOOL CPPageProcessAnalysisMaxMinDlg::OnInitDialog()
{
    using namespace process_analysis_max_min_page;
    CDialog::OnInitDialog();
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    if (m_pOven == nullptr || options == nullptr || m_formatter == nullptr)
        return FALSE;
    m_nHeatedZones = m_pOven->GetHeatedZoneCount();
    m_bZoneAlarms = options->GetEnableAlarmsByZone() != 0;
    if (m_bZoneAlarms) {
        SetDlgItemText(IDC_ZONE_RANGES, MaxMinText(kMaxMinRangesRadioText));
        SetDlgItemText(IDC_ZONE_RANGE_LABEL, MaxMinText(kMaxMinRangesLabelText));
    }
    if (m_bCompact)
        for (int id : {IDC_WHOLE_OVEN, IDC_EACH_ZONE, IDC_ZONE_RANGES, IDC_ZONE_RANGE_LABEL, IDC_ZONE_RANGE_EDIT})
            GetDlgItem(id)->hide();
    m_grid->Initialize();
    m_grid->m_nZoneCount = m_nHeatedZones;
    m_grid->m_nOfferedTypeMask |= kMaxMinWindowSpreadKind;
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid,
        [this] {
            return kalvix::settings::SAlarmGridColumns{m_grid->m_nCheckCol, m_grid->m_nTypeCol, m_grid->m_nProbeCol};
        },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    SetDlgItemText(IDC_TEMPERATURE_UNIT, CString(m_formatter->GetTemperatureUnitText().c_str()));
    m_bZonesAvailable = IsZoneCalculationOffered(m_nHeatedZones, m_pRun);
    const int type = m_pParameters ? m_pParameters->GetZoneCalculation().GetCalculationType() : kMaxMinWholeOven;
    const int checked = !m_bZonesAvailable || type == kMaxMinWholeOven ? IDC_WHOLE_OVEN
                        : type == kMaxMinEachZone                     ? IDC_EACH_ZONE
                                                                      : IDC_ZONE_RANGES;
    CheckRadioButton(IDC_WHOLE_OVEN, IDC_ZONE_RANGES, checked);
    m_firsts.clear();
    m_lasts.clear();
    if (m_pParameters && type == kMaxMinTypedRanges)
        for (int i = 0; i < m_pParameters->GetZoneCalculation().GetRangeCount(); ++i) {
            int first = 0;
            int last = 0;
            m_pParameters->GetZoneCalculation().GetRange(first, last, i);
            m_firsts.push_back(first + 1);
            m_lasts.push_back(last + 1);
        }
    ApplyRadioRule(false);
    GetDlgItem(IDC_TEMPERATURE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

int CPPageProcessAnalysisMaxMinDlg::CheckedType() const
{
    using namespace process_analysis_max_min_page;
    if (IsDlgButtonChecked(IDC_EACH_ZONE))
        return kMaxMinEachZone;
    if (IsDlgButtonChecked(IDC_ZONE_RANGES))
        return kMaxMinTypedRanges;
    return kMaxMinWholeOven;
}

void CPPageProcessAnalysisMaxMinDlg::ApplyRadioRule(bool updateChoices)
{
    using namespace process_analysis_max_min_page;
    const int type = CheckedType();
    EnableDlgItem(IDC_ZONE_RANGE_EDIT, type == kMaxMinTypedRanges && m_bEditable);
    m_grid->SetZoneColumnEnabled(type != kMaxMinWholeOven);
    if (!updateChoices)
        return;
    if (type == kMaxMinTypedRanges)
        ReadTypedRanges();
    else
        m_grid->UpdateZoneChoices(m_grid->BuildZoneChoiceList(), m_nHeatedZones + 1, TRUE, FALSE);
}

void CPPageProcessAnalysisMaxMinDlg::ReadTypedRanges()
{
    if (!m_bZoneAlarms)
        return;
    CString list;
    const int count = BuildZoneRangeChoiceList(this, IDC_ZONE_RANGE_EDIT, m_nHeatedZones, list, 0);
    if (m_grid->m_bCustomAlarms)
        m_grid->UpdateZoneChoices(list, count, TRUE, FALSE);
}

void CPPageProcessAnalysisMaxMinDlg::OnCalculationTypeClicked()
{
    ApplyRadioRule(true);
}

void CPPageProcessAnalysisMaxMinDlg::ApplyControlRules()
{
    using namespace process_analysis_max_min_page;
    const bool conditional = m_grid->m_bCustomAlarms != 0;
    GetDlgItem(IDC_ADD_ALARM)->setVisible(conditional);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(conditional);
    EnableDlgItem(IDC_ADD_ALARM, m_bEditable);
    EnableDlgItem(IDC_DELETE_ALARM, m_bEditable);
    SetDlgItemText(IDC_CONDITIONAL, MaxMinText(conditional ? kMaxMinConditionalOnText : kMaxMinConditionalOffText));
    m_grid->EnableGrid(m_bEditable);
    ApplyRadioRule(false);
}

void CPPageProcessAnalysisMaxMinDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    EnableDlgItem(IDC_WHOLE_OVEN, editable);
    EnableDlgItem(IDC_EACH_ZONE, editable && m_bZonesAvailable);
    EnableDlgItem(IDC_ZONE_RANGES, editable && m_bZonesAvailable);
    for (int id : {IDC_TEMPERATURE, IDC_CONDITIONAL, IDC_ADD_ALARM, IDC_DELETE_ALARM})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::OnShowPage()
{
    if (m_pParameters == nullptr || m_formatter == nullptr)
        return;
    m_dTemperature = m_pParameters->m_dNominal;
    ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
    m_grid->m_bCustomAlarms = m_pParameters->m_bAlarmsPerZone;
    m_grid->FillGrid();
    ApplyControlRules();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisMaxMinDlg::OnConditionalAlarms()
{
    using namespace process_analysis_max_min_page;
    if (m_pParameters == nullptr || !m_bEditable)
        return;
    if (m_grid->m_bCustomAlarms) {
        // Leaving the conditional list brings back the kind's own alarms.
        m_pParameters->ResetAlarmParameters(0);
        m_pParameters->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
    } else {
        m_grid->StoreGrid();
    }
    m_grid->m_bCustomAlarms = m_grid->m_bCustomAlarms ? 0 : 1;
    m_grid->FillGrid();
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::OnAddAlarm()
{
    if (!m_bEditable)
        return;
    m_grid->AddAlarm();
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::OnDeleteAlarm()
{
    if (!m_bEditable)
        return;
    m_grid->DeleteCurrentAlarm(FALSE);
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_analysis_max_min_page;
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr || m_formatter == nullptr)
        return;
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, m_dTemperature);
    if (pDX->m_bSaveAndValidate)
        if (const CProductLimits* limits = m_formatter->GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, m_dTemperature, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    const QWidget* ranges = GetDlgItem(IDC_ZONE_RANGES);
    const bool rangesLive = IsDlgButtonChecked(IDC_ZONE_RANGES) && ranges->isEnabled() && !ranges->isHidden();
    if (!pDX->m_bSaveAndValidate || rangesLive)
        DDX_ZoneRanges(m_bZoneAlarms ? 1 : 0, pDX, IDC_ZONE_RANGE_EDIT, m_nHeatedZones, m_firsts, m_lasts, 0, nullptr);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_grid->TransferCurrentCell();
    if (!m_bEditable)
        return;
    m_grid->StoreGrid();
    m_pParameters->m_bAlarmsPerZone = m_grid->m_bCustomAlarms;
    m_pParameters->m_dNominal = m_dTemperature;
    // Hidden calculation-type controls keep the stored type.
    if (m_bCompact)
        return;
    CZoneCalculation& zones = m_pParameters->GetZoneCalculation();
    const int type = CheckedType();
    zones.SetCalculationType(type);
    if (type == kMaxMinTypedRanges) {
        zones.ClearRanges();
        for (std::size_t i = 0; i < m_firsts.size() && i < m_lasts.size(); ++i)
            zones.AddRange(m_firsts[i] - 1, m_lasts[i] - 1);
    }
}
