/*
 * Supplies the controls and the data flow shared by settings pages that show limits: result boxes,
 * probe order, zone choice and an alarm grid. A page first makes its groups, then calls
 * FindContext, which looks up sheet, view, run, oven and recipe, and then SetUpLimitControls,
 * which places the grid and fills it from a working copy. Clicks keep the zone choice, the grid's
 * zone list and the buttons in step. On saving, ExchangeZoneRanges reads the typed ranges,
 * StoreZoneCalculation writes them to the parameters and CommitWorkingCopy copies the edited
 * parameters to their target.
 */
#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace limit_settings_page {

constexpr UINT IDS_CUSTOM_ALARMS_SHOWN = 33538;
constexpr UINT IDS_FIXED_ALARMS_SHOWN = 33539;
constexpr UINT IDS_ZONE_RANGES_RADIO = 24207;
constexpr UINT IDS_ZONE_RANGES_LABEL = 24206;
constexpr UINT IDS_WHOLE_RUN_CHOICE = 33542;
const char* const kGridPlaceName = "alarmGridPlace";

} // namespace limit_settings_page

using namespace limit_settings_page;

CLimitSettingsPage::CLimitSettingsPage(UINT templateId, CAnalysis* analysis, const SLimitPageIds& ids)
    : CPropertyPage(templateId), m_ids(ids), m_pAnalysis(analysis)
{
}

CLimitSettingsPage::~CLimitSettingsPage() = default;

// Lays the boxes out two to a row and keeps their list, from which the load, store and check
// methods below work. The row handed back is cell / 2 + 1, the same row the "Show all" button
// takes: five boxes fill rows 0 to 2 and give 3; four fill rows 0 and 1 and also give 3, leaving
// row 2 empty.
QGroupBox* CLimitSettingsPage::MakeResultGroup(std::span<const SResultBox> boxes, int allId, QGridLayout** layout,
                                               int* row)
{
    m_resultBoxes = boxes;
    auto* group = new QGroupBox(QStringLiteral("Results shown"));
    auto* grid = new QGridLayout(group);
    int cell = 0;
    for (const SResultBox& box : boxes) {
        auto* check = new QCheckBox(QString::fromLatin1(box.text));
        AddControl(check, box.id);
        grid->addWidget(check, cell / 2, cell % 2);
        const int id = box.id;
        connect(check, &QCheckBox::clicked, this, [this, id] { OnResultBoxClicked(id); });
        ++cell;
    }
    if (allId > 0) {
        auto* all = new QPushButton(QStringLiteral("Show all"));
        grid->addWidget(AddControl(all, allId), cell / 2 + 1, 0);
        connect(all, &QPushButton::clicked, this, [this] { CheckAllResultBoxes(); });
    }
    if (layout)
        *layout = grid;
    if (row)
        *row = cell / 2 + 1;
    return group;
}

// Needs a successful FindContext before it, which sets m_pDisplayOptions. A result the analysis
// does not offer is disabled but still shows its stored switch, so StoreResultBoxes writes the
// same value back.
void CLimitSettingsPage::LoadResultBoxes()
{
    const unsigned flags = m_pAnalysis != nullptr ? m_pAnalysis->GetFlags() : ~0u;
    for (const SResultBox& box : m_resultBoxes) {
        EnableItem(box.id, AnalysisOffers(flags, box.flag));
        SetChecked(box.id, m_pDisplayOptions->GetSwitch(box.option) != 0);
    }
}

// Meant for the moment after a click on the box id: when no box is left checked, that box is
// checked again and the result is true. A disabled box that is checked counts as well, so the last
// enabled one may then be unchecked.
bool CLimitSettingsPage::KeepOneResultBoxChecked(int id) const
{
    for (const SResultBox& box : m_resultBoxes)
        if (IsChecked(box.id))
            return false;
    SetChecked(id, true);
    return true;
}

void CLimitSettingsPage::CheckAllResultBoxes() const
{
    for (const SResultBox& box : m_resultBoxes)
        SetChecked(box.id, true);
}

void CLimitSettingsPage::StoreResultBoxes() const
{
    for (const SResultBox& box : m_resultBoxes)
        m_pDisplayOptions->SetSwitch(box.option, IsChecked(box.id) ? 1 : 0);
}

bool CLimitSettingsPage::IsChecked(int id) const
{
    return kalvix::settings::IsItemChecked(this, id);
}

void CLimitSettingsPage::SetChecked(int id, bool on) const
{
    kalvix::settings::SetItemChecked(this, id, on);
}

void CLimitSettingsPage::EnableItem(int id, bool on) const
{
    kalvix::settings::EnableItem(this, id, on);
}

void CLimitSettingsPage::ShowItem(int id, bool on) const
{
    kalvix::settings::ShowItem(this, id, on);
}

// The group box becomes the parent of both radios, so they exclude each other without touching the
// radios of the zone group.
QGroupBox* CLimitSettingsPage::MakeSortGroup()
{
    auto* sort = new QGroupBox(QStringLiteral("Order of the probes of overlaid runs"));
    auto* layout = new QVBoxLayout(sort);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("By probe number")), m_ids.sortByProbe));
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("By run")), m_ids.sortByRun));
    return sort;
}

QGroupBox* CLimitSettingsPage::MakeZoneGroup()
{
    auto* zones = new QGroupBox(QStringLiteral("Calculate over"));
    auto* layout = new QGridLayout(zones);
    auto* wholeRun = new QRadioButton(QStringLiteral("The whole run"));
    auto* eachZone = new QRadioButton(QStringLiteral("Each heated zone"));
    auto* someZones = new QRadioButton(QStringLiteral("Zone"));
    layout->addWidget(AddControl(wholeRun, m_ids.wholeRun), 0, 0, 1, 2);
    layout->addWidget(AddControl(eachZone, m_ids.eachZone), 1, 0, 1, 2);
    layout->addWidget(AddControl(someZones, m_ids.zoneRanges), 2, 0);
    layout->addWidget(AddControl(new QLabel, IDC_LIMIT_ZONE_RANGE_LABEL), 3, 0);
    auto* rangeEdit = new QLineEdit;
    rangeEdit->setFixedWidth(60);
    layout->addWidget(AddControl(rangeEdit, m_ids.zoneRangeEdit), 2, 1);
    // clicked, unlike toggled, is not sent by setChecked; the full refresh, with its change of
    // focus, is meant for the user's own choice.
    for (QRadioButton* radio : {wholeRun, eachZone, someZones})
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateZoneControls(TRUE); });
    // editingFinished comes on Enter or when the edit loses the focus, not with each key, so a
    // half-typed range is not applied.
    connect(rangeEdit, &QLineEdit::editingFinished, this, [this] { ApplyZoneRangeText(TRUE); });
    return zones;
}

// Makes the frame and an empty, named place; the grid itself is put there later by
// SetUpLimitControls, which finds it by kGridPlaceName. The frame has an id so that
// UpdateAlarmControls can hide the whole section at once.
QGroupBox* CLimitSettingsPage::MakeAlarmGroup(bool withButtons)
{
    auto* alarms = new QGroupBox(QStringLiteral("Alarms"));
    AddControl(alarms, IDC_LIMIT_ALARM_FRAME);
    auto* layout = new QVBoxLayout(alarms);
    if (!withButtons) {
        layout->addWidget(kalvix::settings::MakeGridPlace(kGridPlaceName, 80), 1);
        return alarms;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Has no text yet: UpdateAlarmControls sets it by the kind of list shown.
    auto* advanced = new QPushButton;
    auto* add = new QPushButton(QStringLiteral("Add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    buttons->addWidget(AddControl(advanced, IDC_LIMIT_ADVANCED_ALARMS));
    buttons->addWidget(AddControl(add, IDC_LIMIT_ADD_ALARM));
    buttons->addWidget(AddControl(remove, IDC_LIMIT_DELETE_ALARM));
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvancedAlarms(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
    layout->addLayout(buttons);
    layout->addWidget(kalvix::settings::MakeGridPlace(kGridPlaceName, 140), 1);
    return alarms;
}

QLabel* CLimitSettingsPage::MakeReadOnlyNote()
{
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    AddControl(note, IDC_LIMIT_READ_ONLY);
    note->hide();
    return note;
}

// Collects what the page works with and returns the recipe's parameters of the given type, or null
// when a link of the chain is missing. The page must already be in its sheet. On null some members
// are set and others not, so the caller must not go on to SetUpLimitControls. A negative instance
// means the analysis's own.
CAnalysisParameters* CLimitSettingsPage::FindContext(short type, int instance)
{
    m_pSheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    m_pView = m_pSheet != nullptr ? m_pSheet->GetAnalysisView() : nullptr;
    m_pFormatter = m_pView != nullptr ? m_pView->GetUnitsFormatter() : nullptr;
    m_pViewOptions = m_pView != nullptr ? m_pView->GetViewOptions() : nullptr;
    m_pRun = m_pAnalysis != nullptr ? m_pAnalysis->GetVekfile() : nullptr;
    m_pDisplayOptions = m_pAnalysis != nullptr ? m_pAnalysis->GetDisplayOptions() : nullptr;
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    m_pOven = file != nullptr ? file->GetOven() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // Past this check m_pAnalysis is known to be set too, since m_pDisplayOptions can come only
    // from it; the lookup below relies on that.
    if (m_pSheet == nullptr || m_pView == nullptr || m_pFormatter == nullptr || m_pViewOptions == nullptr
        || m_pDisplayOptions == nullptr || m_pOven == nullptr || recipe == nullptr
        || m_pSheet->GetProbeColours() == nullptr)
        return nullptr;
    CAnalysisParameters* parameters =
        recipe->FindAnalysisParameters(type, instance >= 0 ? instance : m_pAnalysis->GetInstance());
    if (parameters == nullptr)
        return nullptr;
    m_nHeatedZoneCount = m_pOven->GetHeatedZoneCount();
    m_bZoneGroups = m_pViewOptions->m_bZoneGroupNames;
    m_zoneGroups.clear();
    // Null tells the grid and the range functions that zones go by number; otherwise the pointer
    // refers to this page's own list and is valid as long as the page.
    m_pZoneGroups = nullptr;
    if (m_bZoneGroups) {
        m_pOven->BuildZoneGroups(m_zoneGroups, "full");
        m_pZoneGroups = &m_zoneGroups;
    }
    const CZoneCalculation& zones = parameters->GetZoneCalculation();
    m_rangeStarts.clear();
    m_rangeEnds.clear();
    // The parameters count zones from 0, the page and its texts from 1: a stored range 2 to 4 is
    // held here as 3 to 5. StoreZoneCalculation takes the 1 off again.
    for (int i = 0; i < zones.GetRangeCount(); ++i) {
        int first = 0, last = 0;
        zones.GetRange(first, last, i);
        m_rangeStarts.push_back(first + 1);
        m_rangeEnds.push_back(last + 1);
    }
    return parameters;
}

// Zones can be chosen only with a heated zone in the oven, a run that is not live and the view's
// zone features on. A missing run counts as not live.
bool CLimitSettingsPage::ZonesOffered() const
{
    return m_nHeatedZoneCount > 0 && (m_pRun == nullptr || !m_pRun->IsRealTime()) && m_pViewOptions != nullptr
        && m_pViewOptions->m_bZoneFeatures != 0;
}

// Gives the calculation type as the parameters store it: 0 for each zone, 1 for the whole run, 2
// for zone ranges. 1 is also the answer when none of the radios is checked.
int CLimitSettingsPage::ZoneMode() const
{
    if (IsChecked(m_ids.eachZone))
        return 0;
    return IsChecked(m_ids.zoneRanges) ? 2 : 1;
}

// Builds the grid's zone choices, one to a line, from the ranges last loaded or exchanged. The
// whole run comes first and is counted: the ranges 1 to 3 and 5 to 5 without group names add the
// lines "1-3" and "5" and give a count of 3.
CString CLimitSettingsPage::BuildCustomZoneChoices(int& count) const
{
    CString list = kalvix::ui::LoadKitString(IDS_WHOLE_RUN_CHOICE);
    // The loaded text may already end its line; a second line end would add an empty choice that
    // count does not include.
    if (list.Right(2) != "\r\n")
        list += "\r\n";
    count = 1;
    for (size_t i = 0; i < m_rangeStarts.size() && i < m_rangeEnds.size(); ++i) {
        CString line;
        CString group;
        // A group name that matches both ends of the range takes the place of the numbers.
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

// Needs the members set by FindContext and takes over the grid. The order matters: the radios are
// set before ZoneMode is asked, and the grid gets its zone names, choices and context before
// FillGrid uses them.
void CLimitSettingsPage::SetUpLimitControls(const CAnalysisParameters* recipe, std::unique_ptr<CAlarmGrid> grid,
                                            CAnalysisParameters* workingCopy, int visibleRows)
{
    if (m_pViewOptions->m_bEnableAlarmsByZone && !m_bSingleZone) {
        kalvix::ui::SetControlText(GetDlgItem(m_ids.zoneRanges), kalvix::ui::LoadKitString(IDS_ZONE_RANGES_RADIO));
        kalvix::ui::SetControlText(GetDlgItem(IDC_LIMIT_ZONE_RANGE_LABEL),
                                   kalvix::ui::LoadKitString(IDS_ZONE_RANGES_LABEL));
        if (QWidget* edit = GetDlgItem(m_ids.zoneRangeEdit))
            edit->setFixedWidth(140);
    }
    m_pAlarmGrid = std::move(grid);
    kalvix::settings::CreateGridInPlace(this, m_pAlarmGrid.get(), kGridPlaceName, m_ids.alarmGrid, m_pView);
    m_pAlarmGrid->m_nZoneCount = m_nHeatedZoneCount;
    m_pAlarmGrid->m_bOption1 = ZonesOffered() ? 1 : 0;
    ConnectGridNotifications();

    LoadSortOrder();

    for (int id : {m_ids.wholeRun, m_ids.eachZone, m_ids.zoneRanges})
        SetChecked(id, false);
    const bool zonesOffered = ZonesOffered();
    const int type = recipe->GetZoneCalculation().GetCalculationType();
    // When zones are not offered the whole run is selected, whatever type the recipe holds.
    if (!zonesOffered || type == 1)
        SetChecked(m_ids.wholeRun, true);
    else
        SetChecked(type == 0 ? m_ids.eachZone : m_ids.zoneRanges, true);

    // One choice for each heated zone and one for the whole run, so 8 zones give 9;
    // BuildCustomZoneChoices replaces the count in range mode.
    int choiceCount = m_nHeatedZoneCount + 1;
    const CString choices =
        ZoneMode() == 2 ? BuildCustomZoneChoices(choiceCount) : m_pAlarmGrid->BuildZoneChoiceList();

    // Must be settled before UpdateAlarmControls at the end, which enables the buttons and the
    // range edit by it.
    m_bEditable = m_pSheet->IsProcessFileEditable() ? 1 : 0;
    EnableItem(m_ids.wholeRun, m_bEditable);
    EnableItem(m_ids.eachZone, m_bEditable && zonesOffered);
    EnableItem(m_ids.zoneRanges, m_bEditable && zonesOffered);
    for (int id : {IDC_LIMIT_ADVANCED_ALARMS, IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM})
        EnableItem(id, m_bEditable);
    m_pAlarmGrid->m_pZoneGroups = m_pZoneGroups;
    m_pAlarmGrid->SetZoneChoiceList(choices, choiceCount);
    kalvix::settings::SetAlarmGridContext(m_pAlarmGrid.get(), m_pView, m_pSheet, m_pRun, workingCopy, m_bEditable,
                                          visibleRows);
    m_pAlarmGrid->FillGrid();
    UpdateAlarmControls();
}

void CLimitSettingsPage::ConnectGridNotifications()
{
    // The columns and the kind of list are asked for at the time of use, not copied here, because
    // OnAdvancedAlarms can switch the list while the grid lives on.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_pAlarmGrid.get(),
        [this] {
            kalvix::settings::SAlarmGridColumns columns{};
            GetGridColumns(columns.check, columns.type, columns.probe);
            return columns;
        },
        [this] { return IsCustomList() != 0; }, [this] { OnGridTypeChanged(); });
}

void CLimitSettingsPage::OnGridTypeChanged()
{
    m_pAlarmGrid->OnAlarmTypeChanged();
}

// Loading always fills the range edit. Saving reads it only while the range radio is checked,
// enabled and not hidden, so a text left over from another mode cannot hold up OK.
void CLimitSettingsPage::ExchangeZoneRanges(CDataExchange* pDX)
{
    const QWidget* customRadio = GetDlgItem(m_ids.zoneRanges);
    // isHidden stays false when merely a parent is hidden, so the ranges are still read when
    // another page of the sheet is in front.
    const bool customLive =
        customRadio != nullptr && IsChecked(m_ids.zoneRanges) && customRadio->isEnabled() && !customRadio->isHidden();
    if (!pDX->m_bSaveAndValidate || customLive)
        DDX_ZoneRanges(m_pViewOptions->m_bEnableAlarmsByZone, pDX, m_ids.zoneRangeEdit, m_nHeatedZoneCount,
                       m_rangeStarts, m_rangeEnds, m_bZoneGroups, m_pZoneGroups);
    if (pDX->m_bSaveAndValidate && m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
}

// Stores the mode and, in range mode alone, replaces the ranges; in the other modes the old ranges
// stay in the parameters. The page's 3 to 5 goes back as 2 to 4.
void CLimitSettingsPage::StoreZoneCalculation(CAnalysisParameters* parameters) const
{
    CZoneCalculation& zones = parameters->GetZoneCalculation();
    const int mode = ZoneMode();
    zones.SetCalculationType(mode);
    if (mode != 2)
        return;
    zones.ClearRanges();
    for (size_t i = 0; i < m_rangeStarts.size() && i < m_rangeEnds.size(); ++i)
        zones.AddRange(m_rangeStarts[i] - 1, m_rangeEnds[i] - 1);
}

void CLimitSettingsPage::LoadSortOrder() const
{
    if (m_pDisplayOptions == nullptr)
        return;
    const int sortBy = m_pDisplayOptions->GetSortBy();
    SetChecked(m_ids.sortByProbe, sortBy == 0);
    SetChecked(m_ids.sortByRun, sortBy == 1);
    // The order of overlaid probes has a meaning only with two or more runs; for a single run the
    // radios show the setting but cannot be changed.
    const bool overlays = m_pRun != nullptr && m_pRun->GetRunCount(true) >= 2;
    EnableItem(m_ids.sortByProbe, overlays);
    EnableItem(m_ids.sortByRun, overlays);
}

void CLimitSettingsPage::StoreSortOrder() const
{
    if (m_pDisplayOptions != nullptr)
        m_pDisplayOptions->SetSortBy(IsChecked(m_ids.sortByProbe) ? 0 : 1);
}

// The live checks are told first, while target still holds the old values beside the new ones in
// copy; after CopyFrom the two could no longer be told apart.
void CLimitSettingsPage::CommitWorkingCopy(CAnalysisParameters* target, const CAnalysisParameters* copy,
                                           std::initializer_list<kalvix::settings::SAlarmCheckKind> kinds) const
{
    kalvix::settings::TellLiveAlarmChecks(m_pView, m_pRun, target, copy, kinds);
    target->CopyFrom(copy);
}

// Brings the range edit and the grid's zone column in line with the mode. With refresh, after a
// click on a radio, it also moves the focus to the edit and renews the zone choices; without it
// the choices stay as they are.
void CLimitSettingsPage::UpdateZoneControls(BOOL refresh)
{
    const int mode = ZoneMode();
    EnableItem(m_ids.zoneRangeEdit, mode == 2 && m_bEditable);
    if (mode == 2 && m_bEditable && refresh)
        if (QWidget* edit = GetDlgItem(m_ids.zoneRangeEdit))
            edit->setFocus();
    if (!m_pAlarmGrid)
        return;
    SetGridZoneColumn(mode != 1);
    if (!refresh)
        return;
    if (mode == 2) {
        ApplyZoneRangeText(FALSE);
    } else {
        // The new list goes both to the rows already in the grid and to the grid's own choice
        // list.
        const CString list = m_pAlarmGrid->BuildZoneChoiceList();
        SetGridZoneChoices(list, m_nHeatedZoneCount + 1, FALSE, TRUE);
        m_pAlarmGrid->SetZoneChoiceList(list, m_nHeatedZoneCount + 1);
    }
}

// Renews the zone choices from the range edit, and does so only for a custom list with alarms by
// zone. The page's own m_rangeStarts and m_rangeEnds are not changed here; ExchangeZoneRanges does
// that.
void CLimitSettingsPage::ApplyZoneRangeText(BOOL keepChoices)
{
    if (!m_pAlarmGrid || m_pViewOptions == nullptr || !m_pViewOptions->m_bEnableAlarmsByZone || m_bSingleZone)
        return;
    CString list;
    const int count = BuildZoneRangeChoiceList(this, m_ids.zoneRangeEdit, m_nHeatedZoneCount, list, m_bZoneGroups);
    if (IsCustomList())
        SetGridZoneChoices(list, count, keepChoices, FALSE);
}

// Sets the buttons by the grid's present state, so it has to follow each change of the list's kind
// or rows. Add and Delete are shown for a custom list only; the other button's text tells which
// kind is shown.
void CLimitSettingsPage::UpdateAlarmControls()
{
    if (!m_pAlarmGrid)
        return;
    const bool custom = IsCustomList() != 0;
    EnableItem(IDC_LIMIT_ADD_ALARM, m_bEditable);
    // The placeholder is a row but no alarm, so the row count alone would not do to enable Delete.
    EnableItem(IDC_LIMIT_DELETE_ALARM,
               m_bEditable && !m_pAlarmGrid->IsPlaceholderShown() && m_pAlarmGrid->GetRowCount() > 0);
    m_pAlarmGrid->m_bEditable = m_bEditable;
    UpdateZoneControls(FALSE);
    ShowItem(IDC_LIMIT_ADD_ALARM, custom);
    ShowItem(IDC_LIMIT_DELETE_ALARM, custom);
    kalvix::ui::SetControlText(GetDlgItem(IDC_LIMIT_ADVANCED_ALARMS),
                               kalvix::ui::LoadKitString(custom ? IDS_CUSTOM_ALARMS_SHOWN : IDS_FIXED_ALARMS_SHOWN));
    // The view's options may keep alarms out of the settings: the whole
    // section (grid and its buttons) goes.
    ShowItem(IDC_LIMIT_ALARM_FRAME, m_pViewOptions == nullptr || m_pViewOptions->AreAlarmsShown() != 0);
}

// Switches between the fixed and the custom list. Leaving the custom list resets the fixed alarms;
// leaving the fixed one stores the grid first, since FillGrid below rebuilds its contents.
void CLimitSettingsPage::OnAdvancedAlarms()
{
    if (!m_pAlarmGrid || m_pAlarmGrid->m_pAnalysisParameters == nullptr || !m_bEditable)
        return;
    if (IsCustomList())
        ResetFixedAlarms();
    else
        m_pAlarmGrid->StoreGrid();
    SetCustomList(IsCustomList() ? 0 : 1);
    // Asks again, as the line above has just changed the answer: this is for the list switched to.
    // A custom list in range mode needs the ranges as choices before FillGrid.
    if (IsCustomList() && ZoneMode() == 2 && m_pViewOptions->m_bEnableAlarmsByZone) {
        int count = 0;
        const CString list = BuildCustomZoneChoices(count);
        m_pAlarmGrid->SetZoneChoiceList(list, count);
    }
    m_pAlarmGrid->FillGrid();
    UpdateAlarmControls();
}

void CLimitSettingsPage::OnAddAlarm()
{
    if (!m_pAlarmGrid || m_pAlarmGrid->m_pAnalysisParameters == nullptr || !m_bEditable)
        return;
    m_pAlarmGrid->AddAlarm();
    // Delete was disabled if the list was empty and may be enabled now.
    UpdateAlarmControls();
}

void CLimitSettingsPage::OnDeleteAlarm()
{
    if (!m_pAlarmGrid || m_pAlarmGrid->m_pAnalysisParameters == nullptr || !m_bEditable)
        return;
    m_pAlarmGrid->DeleteCurrentAlarm(FALSE);
    UpdateAlarmControls();
}

// Gives ids to the two sort radios and the alarm grid; the zeros are the places of the zone radios
// and the range edit.
CFixedAlarmSettingsPage::CFixedAlarmSettingsPage(UINT templateId, CAnalysis* analysis)
    : CLimitSettingsPage(templateId, analysis, {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, 0, 0, 0, 0, IDC_ALARM_GRID})
{
}

// Columns count from 1, as column 0 of the grid is its row header.
void CFixedAlarmSettingsPage::GetGridColumns(int& check, int& type, int& probe) const
{
    check = 1;
    type = 2;
    probe = 3;
}
