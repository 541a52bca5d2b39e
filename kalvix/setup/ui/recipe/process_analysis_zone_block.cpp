/*
 * Adds a row of zone controls to a dialog page and translates between its radio buttons and range
 * text, a stored zone calculation and the zone lists of the page's grids. Create must come first,
 * and Initialise then loads the record and returns the first choice list. Later input goes through
 * UpdateZoneControls or ApplyZoneRangeText to the hooks. On saving, Exchange reads the text into
 * m_firsts and m_lasts before Store copies them to the record. Zones count from 1 in these members
 * and from 0 in the record.
 */
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace process_analysis_zone_block {

constexpr UINT kZoneBlockRangesRadioText = 24207;
constexpr UINT kZoneBlockRangesLabelText = 24206;
constexpr const char* kZoneBlockAllZonesName = "full";
// The customisation's feature of the oven zones.
constexpr int kZoneBlockOvenZonesFeature = 368;

const CGlobalOptions* ZoneBlockOptions()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetGlobalOptions() : nullptr;
}

} // namespace process_analysis_zone_block

// An oven without heated zones and a real-time run are refused. A null run is accepted, and
// without application services the zones count as offered.
bool IsZoneCalculationOffered(int heatedZones, const CVekfile* run)
{
    if (heatedZones < 1 || (run != nullptr && run->IsRealTimeRun()))
        return false;
    const IAppServices* app = GetAppServices();
    return app == nullptr || app->IsFeatureShown(process_analysis_zone_block::kZoneBlockOvenZonesFeature);
}

// The hooks hold bare pointers, so both grids must live as long as the block uses them. Each call
// goes to both, which keeps their zone lists and zone columns alike.
CProcessZoneBlock::SGridHooks CProcessZoneBlock::GridHooks(CTimeAtAlarmGrid* grid, CThresholdGrid* levels)
{
    SGridHooks hooks;
    hooks.applyChoices = [grid, levels](const CString& text, int count, bool keep, bool force) {
        grid->UpdateZoneChoices(text, count, keep ? TRUE : FALSE, force ? TRUE : FALSE);
        levels->UpdateZoneChoiceList(text, count, keep ? TRUE : FALSE, force ? TRUE : FALSE);
    };
    hooks.setZoneColumnActive = [grid, levels](bool active) {
        grid->SetZoneColumnEnabled(active ? TRUE : FALSE);
        levels->SetZoneColumnEnabled(active ? TRUE : FALSE);
    };
    return hooks;
}

CProcessZoneBlock::CProcessZoneBlock() = default;
CProcessZoneBlock::~CProcessZoneBlock() = default;

void CProcessZoneBlock::Create(CDialog* page, QGridLayout* layout, int row, bool withOption, SGridHooks hooks)
{
    m_page = page;
    m_hooks = std::move(hooks);
    m_bOption = withOption;
    auto* line = new QHBoxLayout;
    for (auto [id, text] : {std::pair{IDC_WHOLE_OVEN, "Whole oven"}, std::pair{IDC_EACH_ZONE, "Each zone"},
                            std::pair{IDC_ZONE_RANGES, "Zone ranges"}}) {
        auto* radio = new QRadioButton(QString::fromLatin1(text));
        line->addWidget(page->AddControl(radio, id));
        // The page is the context object, so Qt drops the connection when it goes. The lambda
        // holds the address of the block, which therefore must not move while the controls can
        // signal.
        QObject::connect(radio, &QRadioButton::clicked, page, [this] { UpdateZoneControls(true); });
    }
    line->addWidget(page->AddControl(new QLabel, IDC_ZONE_RANGE_LABEL));
    auto* edit = new QLineEdit;
    line->addWidget(page->AddControl(edit, IDC_ZONE_RANGE_EDIT), 1);
    // Finished text passes keepChoices as true, whereas a click on the ranges button passes false.
    QObject::connect(edit, &QLineEdit::editingFinished, page, [this] { ApplyZoneRangeText(true); });
    if (withOption)
        line->addWidget(page->AddControl(new QCheckBox(QStringLiteral("Option")), IDC_ZONE_OPTION));
    // A column span of -1 stretches the row to the right edge of the page's grid layout.
    layout->addLayout(line, row, 0, 1, -1);
}

// Has to precede Initialise, which reads m_bWizard: under the wizard rules heated zones are enough
// and the run is not asked.
void CProcessZoneBlock::UseWizardRules(bool withoutLiteZones)
{
    m_bWizard = true;
    m_bWithoutLiteZones = withoutLiteZones;
}

bool CProcessZoneBlock::IsLiteFamily() const
{
    const CGlobalOptions* options = process_analysis_zone_block::ZoneBlockOptions();
    // The product family counts only after UseWizardRules(true); otherwise the answer is false
    // whatever the product.
    if (!m_bWithoutLiteZones || options == nullptr)
        return false;
    const int family = options->GetProductFamily();
    return family == kFamilyAmbrel || family == kFamilyLite || family == kFamilyReflowLite;
}

bool CProcessZoneBlock::AlarmsByZone() const
{
    const CGlobalOptions* options = process_analysis_zone_block::ZoneBlockOptions();
    // Missing options count as enabled, but a lite family turns alarms by zone off whatever the
    // option says.
    return !IsLiteFamily() && (options == nullptr || options->GetEnableAlarmsByZone() != 0);
}

CString CProcessZoneBlock::AllZonesText() const
{
    // For 3 zones the result is text 33542 followed by 1, 2 and 3, matching the count of m_nZones
    // + 1 = 4 that callers pass along. For no zones it is text 33543 alone, with a count of 1.
    if (m_nZones == 0)
        return AlarmGridText(33543);
    CString text = AlarmGridText(33542);
    for (int zone = 1; zone <= m_nZones; ++zone) {
        CString entry;
        entry.Format("%d\r\n", zone);
        text += entry;
    }
    return text;
}

void CProcessZoneBlock::Initialise(const COven* oven, const CVekfile* run, const CZoneCalculation& record, bool hide,
                                   CString& text, int& count)
{
    using namespace process_analysis_zone_block;
    // Before Create there is nothing to set up, and text and count stay as the caller left them.
    if (m_page == nullptr)
        return;
    const CGlobalOptions* options = ZoneBlockOptions();
    m_nZones = oven ? oven->GetHeatedZoneCount() : 0;
    m_bGroupNames = options != nullptr && options->GetBrenholdExport() != 0 && !IsLiteFamily();
    m_groups.clear();
    if (m_bGroupNames && oven)
        oven->BuildZoneGroups(m_groups, CString(kZoneBlockAllZonesName));
    if (AlarmsByZone()) {
        m_page->SetDlgItemText(IDC_ZONE_RANGES, AlarmGridText(kZoneBlockRangesRadioText));
        m_page->SetDlgItemText(IDC_ZONE_RANGE_LABEL, AlarmGridText(kZoneBlockRangesLabelText));
    } else if (QWidget* edit = m_page->GetDlgItem(IDC_ZONE_RANGE_EDIT)) {
        edit->setMaximumWidth(60);
    }
    // The option checkbox exists only if Create was given withOption, hence the null test for each
    // control.
    if (hide)
        for (int id : {IDC_WHOLE_OVEN, IDC_EACH_ZONE, IDC_ZONE_RANGES, IDC_ZONE_RANGE_LABEL, IDC_ZONE_RANGE_EDIT,
                       IDC_ZONE_OPTION})
            if (QWidget* control = m_page->GetDlgItem(id))
                control->hide();
    int type = record.GetCalculationType();
    m_bZoneOptions = m_bWizard ? m_nZones > 0 : IsZoneCalculationOffered(m_nZones, run);
    if (!m_bZoneOptions) {
        // The page shows whole oven here whatever the record holds. The record changes only in
        // Store, which then writes the type shown.
        type = kTypeWholeOven;
        m_page->EnableDlgItem(IDC_EACH_ZONE, FALSE);
        m_page->EnableDlgItem(IDC_ZONE_RANGES, FALSE);
    }
    if (m_bOption)
        m_page->CheckDlgButton(IDC_ZONE_OPTION, record.GetLiveRunOption() ? 1 : 0);
    const int checked = type == kTypeWholeOven ? IDC_WHOLE_OVEN : type == kTypeEachZone ? IDC_EACH_ZONE
                                                                                          : IDC_ZONE_RANGES;
    m_page->CheckRadioButton(IDC_WHOLE_OVEN, IDC_ZONE_RANGES, checked);
    // False, because the choice list goes back through text and count instead of the hook.
    // m_bZoneOptions must be set by now, since it gates the range field.
    UpdateZoneControls(false);
    m_firsts.clear();
    m_lasts.clear();
    for (int i = 0; i < record.GetRangeCount(); ++i) {
        int first = 0;
        int last = 0;
        record.GetRange(first, last, i);
        // The record counts from 0 and the page from 1: a stored 0 to 2 becomes 1 to 3, and Store
        // takes the 1 off again.
        m_firsts.push_back(first + 1);
        m_lasts.push_back(last + 1);
    }
    // The ranges were read even for the other types, so that Exchange can show them in the edit
    // field.
    if (type != kTypeRanges) {
        text = AllZonesText();
        count = m_nZones + 1;
        return;
    }
    text = AlarmGridText(33542);
    // A range takes its group name if it has one, a single zone its number, and the rest both
    // ends: 5 to 5 gives 5, and 1 to 3 gives 1-3.
    for (std::size_t i = 0; i < m_firsts.size(); ++i) {
        CString name;
        CString line;
        if (m_bGroupNames && FindZoneGroupName(&m_groups, m_firsts[i], m_lasts[i], name))
            line.Format("%s\r\n", name.GetString());
        else if (m_firsts[i] == m_lasts[i])
            line.Format("%d\r\n", m_firsts[i]);
        else
            line.Format("%d-%d\r\n", m_firsts[i], m_lasts[i]);
        text += line;
    }
    count = 1 + static_cast<int>(m_firsts.size());
}

int CProcessZoneBlock::CheckedType() const
{
    // Without a page the answer is whole oven. If neither of the first two buttons is checked, the
    // type is ranges.
    if (m_page == nullptr || m_page->IsDlgButtonChecked(IDC_WHOLE_OVEN))
        return kTypeWholeOven;
    return m_page->IsDlgButtonChecked(IDC_EACH_ZONE) ? kTypeEachZone : kTypeRanges;
}

void CProcessZoneBlock::SetEditable(bool editable)
{
    m_bEditable = editable;
    if (m_page == nullptr)
        return;
    m_page->EnableDlgItem(IDC_WHOLE_OVEN, editable);
    // m_bZoneOptions is tested again so that making the page editable does not bring back buttons
    // that Initialise turned off.
    m_page->EnableDlgItem(IDC_EACH_ZONE, editable && m_bZoneOptions);
    m_page->EnableDlgItem(IDC_ZONE_RANGES, editable && m_bZoneOptions);
    UpdateZoneControls(false);
}

// apply is true for a click by the user and also sends a new choice list; false just refreshes the
// enabled states and the zone column.
void CProcessZoneBlock::UpdateZoneControls(bool apply)
{
    if (m_page == nullptr)
        return;
    const int type = CheckedType();
    m_page->EnableDlgItem(IDC_ZONE_RANGE_EDIT, type == kTypeRanges && m_bEditable && m_bZoneOptions);
    if (m_bOption)
        m_page->EnableDlgItem(IDC_ZONE_OPTION, type == kTypeWholeOven && m_bEditable);
    if (apply && type == kTypeRanges) {
        if (QWidget* edit = m_page->GetDlgItem(IDC_ZONE_RANGE_EDIT))
            edit->setFocus(Qt::OtherFocusReason);
        ApplyZoneRangeText(false);
    } else if (apply && m_hooks.applyChoices) {
        m_hooks.applyChoices(AllZonesText(), m_nZones + 1, false, true);
    }
    if (m_hooks.setZoneColumnActive)
        m_hooks.setZoneColumnActive(type != kTypeWholeOven);
}

void CProcessZoneBlock::ApplyZoneRangeText(bool keepChoices)
{
    if (m_page == nullptr || !AlarmsByZone() || !m_hooks.applyChoices)
        return;
    CString text;
    const int count = BuildZoneRangeChoiceList(m_page, IDC_ZONE_RANGE_EDIT, m_nZones, text, m_bGroupNames ? 1 : 0);
    m_hooks.applyChoices(text, count, keepChoices, false);
}

void CProcessZoneBlock::Exchange(CDataExchange* pDX)
{
    if (m_page == nullptr)
        return;
    const QWidget* radio = m_page->GetDlgItem(IDC_ZONE_RANGES);
    const QWidget* edit = m_page->GetDlgItem(IDC_ZONE_RANGE_EDIT);
    // isHidden looks at the control's own state, whereas isVisible would also be false while a
    // parent is not shown.
    const bool typed = CheckedType() == kTypeRanges && radio && edit && radio->isEnabled() && !radio->isHidden() &&
                       !edit->isHidden();
    // Loading fills the field in any case. Saving reads it only while it is in use, so leftover
    // text under another type is not validated and the members keep their ranges.
    if (!pDX->m_bSaveAndValidate || typed)
        DDX_ZoneRanges(AlarmsByZone() ? 1 : 0, pDX, IDC_ZONE_RANGE_EDIT, m_nZones, m_firsts, m_lasts,
                       m_bGroupNames ? 1 : 0, &m_groups);
}

void CProcessZoneBlock::Store(CZoneCalculation& record) const
{
    if (m_page == nullptr)
        return;
    if (m_bOption)
        record.SetLiveRunOption(m_page->IsDlgButtonChecked(IDC_ZONE_OPTION) ? 1 : 0);
    const int type = CheckedType();
    record.SetCalculationType(type);
    // Under the other types the earlier ranges stay in the record, ready for when ranges are
    // chosen again.
    if (type != kTypeRanges)
        return;
    // Replaces the old list instead of adding to it. A page range of 1 to 3 is stored as 0 to 2.
    record.ClearRanges();
    for (std::size_t i = 0; i < m_firsts.size() && i < m_lasts.size(); ++i)
        record.AddRange(m_firsts[i] - 1, m_lasts[i] - 1);
}
