/*
 * Runs the settings pages that edit a list of parameter sets on a working copy, which reaches the
 * recipe through CommitSetListCopy. The derived page supplies the copy and the row operations,
 * while this base keeps the set list, the buttons and the password state in step with them.
 * Changes to sets end in UpdateAlarmControls, and changes to the copy or its password end in
 * ApplyParametersLock, which calls it in turn. File and password dialogs are not opened here: the
 * page fills a request, the analysis view's handlers answer it through the request's pointers, and
 * a refused request leaves the page as it was.
 */
#include "kalvix/analysisui/ui/settings/set_list_settings_page.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace set_list_settings_page {

const char* const kSetGridPlaceName = "setGridPlace";
// The password prompts' kind of an analysis-parameter set.
constexpr int kParametersPasswordKind = 7;

} // namespace set_list_settings_page

// The base's third zone radio and its range edit are mapped to the one-zone radio and the zone
// number field, which is why m_bSingleZone is set.
CSetListSettingsPage::CSetListSettingsPage(UINT templateId, CAnalysis* analysis, const SSetListIds& ids)
    : CLimitSettingsPage(templateId, analysis,
                         {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, IDC_WHOLE_RUN, IDC_EACH_ZONE, IDC_ONE_ZONE,
                          IDC_ZONE_NUMBER, ids.alarmGrid}),
      m_setIds(ids)
{
    m_bSingleZone = 1;
}

CSetListSettingsPage::~CSetListSettingsPage() = default;

QGroupBox* CSetListSettingsPage::MakeSetGroup(const char* title, const char* listLabel)
{
    auto* group = new QGroupBox(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(kalvix::settings::MakeGridPlace(set_list_settings_page::kSetGridPlaceName, 100), 1);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    row->addWidget(AddControl(add, m_setIds.addSet));
    row->addWidget(AddControl(remove, m_setIds.deleteSet));
    row->addStretch(1);
    row->addWidget(new QLabel(QString::fromLatin1(listLabel)));
    row->addWidget(AddControl(new QComboBox, m_setIds.setList));
    layout->addLayout(row);
    connect(add, &QPushButton::clicked, this, [this] { OnAddSet(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteSet(); });
    return group;
}

QGroupBox* CSetListSettingsPage::MakeFileGroup()
{
    // This flag switches the password rules on: without the file group IsParametersLocked returns
    // false even for a copy that has a password.
    m_bWithFile = true;
    auto* group = new QGroupBox(QStringLiteral("Parameter file"));
    auto* outer = new QVBoxLayout(group);
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout);
    auto* lock = new QLabel(QStringLiteral("Locked"));
    // The lock label and the note below start hidden; ApplyParametersLock decides when they show.
    lock->hide();
    layout->addWidget(AddControl(lock, IDC_PARAMETERS_LOCK));
    layout->addWidget(AddControl(new QLabel, IDC_PARAMETERS_FILE), 1);
    auto* load = new QPushButton(QStringLiteral("Load..."));
    auto* save = new QPushButton(QStringLiteral("Save as..."));
    auto* password = new QPushButton(QStringLiteral("Password..."));
    layout->addWidget(AddControl(load, IDC_LOAD_PARAMETERS));
    layout->addWidget(AddControl(save, IDC_SAVE_PARAMETERS));
    layout->addWidget(AddControl(password, IDC_PARAMETERS_PASSWORD));
    auto* note = new QLabel(QStringLiteral("These settings are protected by a password: give it to change them."));
    note->hide();
    outer->addWidget(AddControl(note, IDC_PARAMETERS_LOCKED_NOTE));
    connect(load, &QPushButton::clicked, this, [this] { OnLoadParameters(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveParameters(); });
    connect(password, &QPushButton::clicked, this, [this] { OnParametersPassword(); });
    return group;
}

void CSetListSettingsPage::AddSortAndZoneRow(QVBoxLayout* layout, std::initializer_list<QWidget*> before)
{
    auto* top = new QHBoxLayout;
    for (QWidget* widget : before)
        top->addWidget(widget);
    top->addWidget(MakeSortGroup());
    top->addWidget(MakeZoneGroup());
    layout->addLayout(top);
}

void CSetListSettingsPage::AddSetListGroups(QVBoxLayout* layout, const char* setTitle, const char* listLabel,
                                            bool withFile)
{
    // The sets and the alarms share the spare height equally; the file group and the note keep
    // their natural height.
    layout->addWidget(MakeSetGroup(setTitle, listLabel), 1);
    layout->addWidget(MakeAlarmGroup(), 1);
    if (withFile)
        layout->addWidget(MakeFileGroup());
    layout->addWidget(MakeReadOnlyNote());
}

void CSetListSettingsPage::ResetFixedAlarms()
{
    if (CAnalysisParameters* copy = WorkingCopy())
        copy->ClearAlarmParameters();
}

// Needs a recipe that is not null, while the copy may be null. The derived page fills the sets
// grid before handing it over, because the set list is counted from its rows.
void CSetListSettingsPage::SetUpSetControls(const CAnalysisParameters* recipe, std::unique_ptr<CGXGrid> setGrid,
                                            std::unique_ptr<CAlarmGrid> alarmGrid, CAnalysisParameters* copy,
                                            int selected)
{
    // Stored before the limit controls are set up, since UpdateAlarmControls and FillSetList
    // return at once without a sets grid.
    m_pSetGrid = std::move(setGrid);
    // A password given for the recipe's parameters holds for the copy.
    if (copy != nullptr)
        copy->SetUnlocked(recipe->IsUnlocked());
    const CZoneCalculation& zones = recipe->GetZoneCalculation();
    m_nZoneNumber = zones.GetRangeCount() > 0 && !m_rangeStarts.empty() ? m_rangeStarts.front() : 1;
    SetUpLimitControls(recipe, std::move(alarmGrid), copy, 0);
    FillSetList();
    // The list must be filled first, as SelectSet limits the index to the entries present. A
    // negative selection falls back to the first set.
    SelectSet(selected < 0 ? 0 : selected);
    ApplyParametersLock();
}

bool CSetListSettingsPage::IsParametersLocked() const
{
    const CAnalysisParameters* copy = m_bWithFile ? WorkingCopy() : nullptr;
    return copy != nullptr && copy->HasPassword() && !copy->IsUnlocked();
}

// Pushes the present lock state to the controls. It takes no arguments and reads everything from
// the copy, so it can be called again after each load or password change.
void CSetListSettingsPage::ApplyParametersLock()
{
    const bool editing = CanEditSets();
    if (m_pAlarmGrid)
        m_pAlarmGrid->m_bEditable = editing ? 1 : 0;
    UpdateAlarmControls();
    for (int id : {int(IDC_LOAD_PARAMETERS), int(IDC_SAVE_PARAMETERS)})
        EnableItem(id, editing);
    if (!m_bWithFile)
        return;
    const CAnalysisParameters* copy = WorkingCopy();
    const bool protectedCopy = copy != nullptr && copy->HasPassword();
    const bool locked = IsParametersLocked();
    // Depends on m_bEditable rather than CanEditSets: a locked copy must leave this button usable,
    // or its password could not be given.
    EnableItem(IDC_PARAMETERS_PASSWORD, m_bEditable != 0 && copy != nullptr);
    if (auto* lock = GetDlgItemAs<QLabel>(IDC_PARAMETERS_LOCK)) {
        // Red while the password is still wanted, black once given.
        lock->setStyleSheet(locked ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: black;"));
        lock->setVisible(protectedCopy);
    }
    ShowItem(IDC_PARAMETERS_LOCKED_NOTE, locked);
}

void CSetListSettingsPage::CommitSetListCopy(CAnalysisParameters* target, const CAnalysisParameters* copy,
                                             std::initializer_list<kalvix::settings::SAlarmCheckKind> kinds) const
{
    CommitWorkingCopy(target, copy, kinds);
    // Set after the commit, so the target ends with the copy's state whatever the commit did to
    // it.
    target->SetUnlocked(copy->IsUnlocked());
}

// Returns 1 once the dialog ended with OK, even if the password was not verified; the copy then
// stays locked. The page's fields are validated first, and a failed validation stops before
// anything is asked.
int CSetListSettingsPage::OnParametersPassword()
{
    CAnalysisParameters* copy = WorkingCopy();
    if (copy == nullptr || m_pView == nullptr || !m_bEditable || !UpdateData(TRUE))
        return 0;
    // The view asks for the password the copy has (mode 1, not yet given),
    // or takes a new one; the copy keeps only its stored form.
    int mode = copy->HasPassword() ? 1 : 0;
    BOOL verified = copy->IsUnlocked() ? TRUE : FALSE;
    CString password = copy->GetPassword();
    int kind = set_list_settings_page::kParametersPasswordKind;
    int result = 0;
    SProcessFilePasswordRequest request;
    request.mode = &mode;
    request.verified = &verified;
    request.password = &password;
    request.promptKind = &kind;
    request.result = &result;
    // Worked out before the request, because the handler receives pointers to mode and verified
    // and may change them. A copy without a password (mode 0) or already unlocked gives true; a
    // locked one gives false, and then the handler's verified value alone decides whether it is
    // unlocked.
    const bool newPassword = mode != 1 || verified;
    if (!m_pView->PageHandlers().Ask(kProcessFilePasswordCode, &request) || result != 1)
        return 0;
    copy->RestoreStoredPassword(password);
    // Whoever has just set the password, or given it, may go on editing.
    copy->SetUnlocked(newPassword || verified ? 1 : 0);
    ApplyParametersLock();
    return 1;
}

void CSetListSettingsPage::ShowFileName(const CString& path)
{
    // Shows the name without folder and last extension: "dir/line.v2.par" becomes "line.v2".
    kalvix::ui::SetControlText(GetDlgItem(IDC_PARAMETERS_FILE),
                               kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(path)).completeBaseName()));
}

// Also gives -1 while the alarm grid uses its custom list or the sets grid shows its placeholder,
// because FillSetList leaves the list empty then.
int CSetListSettingsPage::SelectedSet() const
{
    const auto* list = GetDlgItemAs<QComboBox>(m_setIds.setList);
    return list != nullptr ? list->currentIndex() : -1;
}

void CSetListSettingsPage::SelectSet(int index)
{
    // The count check also protects the clamp, whose upper bound would be -1 for an empty list.
    if (auto* list = GetDlgItemAs<QComboBox>(m_setIds.setList); list != nullptr && list->count() > 0)
        list->setCurrentIndex(std::clamp(index, 0, list->count() - 1));
}

void CSetListSettingsPage::FillSetList()
{
    auto* list = GetDlgItemAs<QComboBox>(m_setIds.setList);
    if (list == nullptr || !m_pSetGrid)
        return;
    // Read before clear(), which resets the index to -1.
    const int previous = list->currentIndex();
    list->clear();
    const int count = IsSetPlaceholderShown() ? 0 : SetRowCount();
    // With a custom list each alarm picks its own set, so the numbers go to the alarm grid's
    // choices and this list stays empty.
    if (IsCustomList()) {
        SetAlarmSetChoices(count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        list->addItem(QString::number(i));
    // Keeps the position where possible: with index 3 chosen among four sets, deleting one leaves
    // three and index 2 is chosen. After an empty list the first set is chosen.
    if (count > 0)
        list->setCurrentIndex(previous < 0 ? 0 : std::min(previous, count - 1));
}

void CSetListSettingsPage::UpdateAlarmControls()
{
    if (!m_pAlarmGrid || !m_pSetGrid)
        return;
    FillSetList();
    // The base runs before the enabling below, so that the states set here, which also respect the
    // parameter file's password, are the ones that remain.
    CLimitSettingsPage::UpdateAlarmControls();
    const bool editing = CanEditSets();
    const bool custom = IsCustomList() != 0;
    const int count = SetRowCount();
    EnableSetGrid(editing);
    EnableItem(IDC_LIMIT_ADVANCED_ALARMS, editing);
    EnableItem(m_setIds.addSet, editing && count < MaxSetCount());
    // The placeholder row stands for no sets at all, so there is nothing to choose, delete or use
    // in an alarm. Adding a set keeps the state given above, as it is the way out of this state.
    if (IsSetPlaceholderShown()) {
        for (int id : {m_setIds.setList, m_setIds.deleteSet, IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM})
            EnableItem(id, false);
        if (custom)
            EnableAlarmCells(false);
        return;
    }
    EnableItem(m_setIds.setList, editing && !custom);
    // With the default minimum of 1, two sets allow a deletion and a single one does not.
    EnableItem(m_setIds.deleteSet, editing && count > FewestSetCount());
    EnableItem(IDC_LIMIT_ADD_ALARM, editing);
    EnableItem(IDC_LIMIT_DELETE_ALARM, editing && !m_pAlarmGrid->IsPlaceholderShown());
    EnableAlarmCells(editing);
}

void CSetListSettingsPage::OnAddSet()
{
    if (!m_pSetGrid || !CanEditSets())
        return;
    AddSetRow();
    UpdateAlarmControls();
}

void CSetListSettingsPage::OnDeleteSet()
{
    if (!m_pSetGrid || !CanEditSets())
        return;
    // A zero result means no row was removed, and the controls are left alone.
    if (DeleteSetRow())
        UpdateAlarmControls();
}

int CSetListSettingsPage::OnLoadParameters()
{
    CAnalysisParameters* copy = WorkingCopy();
    if (copy == nullptr || m_pView == nullptr || !CanEditSets())
        return 0;
    CString path;
    SAnalysisParametersFileRequest request;
    request.open = 1;
    // The handler loads straight into the working copy, so the grids are out of date until
    // OnParametersLoaded refills them.
    request.parameters = copy;
    request.fileName = &path;
    if (!m_pView->PageHandlers().Ask(kAnalysisParametersFileCode, &request))
        return 0;
    // A protected file asks for its own password, whatever was given before.
    copy->SetUnlocked(0);
    ShowFileName(path);
    // Comes before the lock is applied, because the enabled states depend on the refilled grids'
    // row counts and placeholders. UpdateData then brings the remaining fields up to date.
    OnParametersLoaded();
    ApplyParametersLock();
    UpdateData(FALSE);
    return 1;
}

int CSetListSettingsPage::OnSaveParameters()
{
    CAnalysisParameters* copy = WorkingCopy();
    // Brings the fields' current values into the page before the file is written; invalid input
    // cancels the save.
    if (copy == nullptr || m_pView == nullptr || !UpdateData(TRUE))
        return 0;
    // The displayed name goes in as the initial file name, and the handler's answer replaces it on
    // success.
    CString path = kalvix::ui::GetControlText(GetDlgItem(IDC_PARAMETERS_FILE));
    SAnalysisParametersFileRequest request;
    request.open = 0;
    request.parameters = copy;
    request.fileName = &path;
    if (!m_pView->PageHandlers().Ask(kAnalysisParametersFileCode, &request))
        return 0;
    ShowFileName(path);
    return 1;
}

void CSetListSettingsPage::ExchangeZoneNumber(CDataExchange* pDX)
{
    // When saving with another zone radio chosen, the number is skipped, so an empty or invalid
    // entry in the unused field cannot block the page.
    if (pDX->m_bSaveAndValidate && !IsChecked(IDC_ONE_ZONE))
        return;
    DDX_Text(pDX, IDC_ZONE_NUMBER, m_nZoneNumber);
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxInt(pDX, m_nZoneNumber, 1, std::max(m_nHeatedZoneCount, 1));
}

void CSetListSettingsPage::StoreZoneChoice(CAnalysisParameters* parameters)
{
    // One zone is a range that starts and ends at the same number: zone 4 becomes 4 to 4. The
    // lists are replaced whichever radio is chosen, and must be set before StoreZoneCalculation.
    m_rangeStarts.assign(1, m_nZoneNumber);
    m_rangeEnds.assign(1, m_nZoneNumber);
    StoreZoneCalculation(parameters);
}
