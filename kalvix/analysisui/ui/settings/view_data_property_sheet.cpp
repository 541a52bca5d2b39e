/*
 * Lets the user edit the view-data table's display settings and the rising-temperature alarms of
 * the run's recipe. BuildPages picks the settings object and hands it with the run to the page;
 * OnInitDialog then finds the view, the recipe's alarms and the edit permission, which the other
 * handlers test before they act. The check boxes go straight to the settings on OK. Alarm edits
 * stay in a working copy that the grid shows, and OnOK copies it over the recipe's parameters
 * last, so leaving the dialog without OK changes no alarm.
 */
#include "kalvix/analysisui/ui/settings/view_data_property_sheet.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace view_data_property_sheet {

constexpr short kRisingTempType = 29;
constexpr int kSurveyType = 18;
constexpr int kSurveyCategory = 2;
// A run of this type skips the recipe lookup in OnInitDialog, so its page has no alarm grid.
constexpr int kOwnRisingTempRunType = 11;
constexpr int kViewDataOnlyCategory = 6;
constexpr int kRisingTempProbeColumn = 4;

} // namespace view_data_property_sheet

using namespace view_data_property_sheet;

// --- the page

CAnalysisPropertyPageViewData::CAnalysisPropertyPageViewData(CViewDataAnalysisParameters* settings, CVekfile* run)
    : CPropertyPage(IDD_VIEW_DATA_PAGE), m_pSettings(settings), m_pRun(run)
{
    // The controls are only created here; OnInitDialog gives them their values, because the view
    // comes from a sheet that the constructor does not get.
    SetCaption("View Data");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show the distance")), IDC_SHOW_DISTANCE));
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show alarms")), IDC_SHOW_ALARMS));
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show the zones")), IDC_SHOW_ZONES));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddControl(new QLabel(QStringLiteral("Rising temperature alarms")), IDC_ALARMS_LABEL), 1);
    auto* add = new QPushButton(QStringLiteral("Add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    buttons->addWidget(AddControl(add, IDC_ADD_ALARM));
    buttons->addWidget(AddControl(remove, IDC_DELETE_ALARM));
    connect(add, &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
    layout->addLayout(buttons);
    // An empty place for the grid, which OnInitDialog creates only when there are alarms to edit.
    // It is found by this name, so the two strings must stay equal.
    layout->addWidget(kalvix::settings::MakeGridPlace("alarmGridPlace", 120), 1);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_READ_ONLY));
    note->hide();
}

// Defined here because the header only declares the grid and parameter classes, and unique_ptr
// needs the complete types to delete them.
CAnalysisPropertyPageViewData::~CAnalysisPropertyPageViewData() = default;

BOOL CAnalysisPropertyPageViewData::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    m_pView = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // The order of the tests matters: a non-null m_pView implies a non-null sheet, so the last
    // test may dereference sheet. The recipe test likewise covers m_pRun, which is used unchecked
    // further down.
    if (m_pView == nullptr || m_pView->GetViewOptions() == nullptr || m_pSettings == nullptr || recipe == nullptr
        || m_pView->GetUnitsFormatter() == nullptr || sheet->GetProbeColours() == nullptr)
        return FALSE;
    m_bEditable = CAnalysisPropertySheet::IsRunProcessFileEditable(m_pRun) ? 1 : 0;
    kalvix::settings::SetItemChecked(this, IDC_SHOW_DISTANCE, m_pSettings->m_showDistance != 0);
    kalvix::settings::SetItemChecked(this, IDC_SHOW_ALARMS, m_pSettings->GetShowAlarms() != 0);
    kalvix::settings::SetItemChecked(this, IDC_SHOW_ZONES, m_pSettings->GetShowZones() != 0);
    // A survey run or a view without zones: only the alarms box, on top.
    if (m_pRun->FindAnalysis(kSurveyType, kSurveyCategory, 0) != nullptr || !m_pView->GetViewOptions()->m_bZoneFeatures) {
        // The boxes are hidden after being filled, so they still hold the stored values when OnOK
        // reads all three.
        kalvix::settings::ShowItem(this, IDC_SHOW_DISTANCE, false);
        kalvix::settings::ShowItem(this, IDC_SHOW_ZONES, false);
    }
    // m_pTarget stays null for the excluded run type and also when the recipe has no parameters of
    // this type; both cases take the branch below.
    if (m_pRun->GetRunType() != kOwnRisingTempRunType)
        m_pTarget = dynamic_cast<CRisingTempAnalysisParameters*>(recipe->FindAnalysisParameters(kRisingTempType, 0));
    // The page is still valid without alarms: the check boxes work, and the null m_pGrid makes
    // validation and the alarm half of OnOK do nothing.
    if (m_pTarget == nullptr) {
        for (int id : {int(IDC_ALARMS_LABEL), int(IDC_ADD_ALARM), int(IDC_DELETE_ALARM), int(IDC_READ_ONLY)})
            kalvix::settings::ShowItem(this, id, false);
        return TRUE;
    }
    m_pWorkingCopy = std::make_unique<CRisingTempAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pTarget);
    m_pGrid = std::make_unique<CRisingTempAlarmGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pGrid.get(), "alarmGridPlace", IDC_ALARM_GRID, m_pView);
    CRisingTempAlarmGrid* grid = m_pGrid.get();
    kalvix::settings::ForwardAlarmGridNotifications(
        this, grid, [] { return kalvix::settings::SAlarmGridColumns{1, 2, kRisingTempProbeColumn}; },
        [] { return false; });
    // The context gives the grid the working copy and the edit flag, so it has to be set before
    // FillGrid; the buttons come after, since they depend on the rows.
    kalvix::settings::SetAlarmGridContext(grid, m_pView, sheet, m_pRun, m_pWorkingCopy.get(), m_bEditable, 0);
    grid->FillGrid();
    UpdateAlarmButtons();
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageViewData::UpdateAlarmButtons()
{
    kalvix::settings::EnableItem(this, IDC_ADD_ALARM, m_bEditable);
    // A placeholder row is not an alarm, so a row count above zero is not enough to offer Delete.
    kalvix::settings::EnableItem(this, IDC_DELETE_ALARM,
                                 m_bEditable && m_pGrid && !m_pGrid->IsPlaceholderShown() && m_pGrid->GetRowCount() > 0);
}

void CAnalysisPropertyPageViewData::OnAddAlarm()
{
    // The methods are public and can be called without the button, so the lock is tested here too
    // and not left to the disabled control.
    if (!m_pWorkingCopy || !m_pGrid || !m_bEditable)
        return;
    m_pGrid->AddAlarm();
    // The first alarm added makes Delete available, and deleting the last one takes it away again,
    // hence the update after both operations.
    UpdateAlarmButtons();
}

void CAnalysisPropertyPageViewData::OnDeleteAlarm()
{
    if (!m_pWorkingCopy || !m_pGrid || !m_bEditable)
        return;
    m_pGrid->DeleteCurrentAlarmRenumbered();
    UpdateAlarmButtons();
}

void CAnalysisPropertyPageViewData::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The grid is validated only on the way from the controls to the data; while the page is being
    // filled there may be no grid yet.
    if (pDX->m_bSaveAndValidate && m_pGrid)
        DDV_Grid(pDX, m_pGrid.get());
}

void CAnalysisPropertyPageViewData::OnOK()
{
    // These three are display settings and are stored even when the process file is locked;
    // m_bEditable guards only the alarms below.
    if (m_pSettings != nullptr) {
        m_pSettings->m_showDistance = kalvix::settings::IsItemChecked(this, IDC_SHOW_DISTANCE) ? 1 : 0;
        m_pSettings->SetShowAlarms(kalvix::settings::IsItemChecked(this, IDC_SHOW_ALARMS) ? 1 : 0);
        m_pSettings->SetShowZones(kalvix::settings::IsItemChecked(this, IDC_SHOW_ZONES) ? 1 : 0);
    }
    if (!m_pGrid || !m_pWorkingCopy || m_pTarget == nullptr || !m_bEditable)
        return;
    m_pGrid->StoreGrid();
    // This call gets the old and the new alarms, so it has to come after StoreGrid has filled the
    // working copy and before CopyFrom makes the two alike.
    kalvix::settings::TellLiveAlarmChecks(m_pView, m_pRun, m_pTarget, m_pWorkingCopy.get(), {{1, 18}, {2, 19}});
    m_pTarget->CopyFrom(m_pWorkingCopy.get());
}

// --- the sheet

CViewDataPropertySheet::CViewDataPropertySheet(const CString& caption, QWidget* parent, UINT firstPage,
                                               CHelpUtility* help, int live)
    : CAnalysisPropertySheet(caption, parent, firstPage, help, live)
{
    m_bTrackParameters = 0;
}

// The cast gives null when BuildPages left the settings page out, so callers have to test the
// result.
CAnalysisPropertyPageViewData* CViewDataPropertySheet::GetViewDataPage() const
{
    return dynamic_cast<CAnalysisPropertyPageViewData*>(GetAnalysisPage(0));
}

int CViewDataPropertySheet::BuildPages()
{
    // Old pages go first so that a repeated call does not stack them; when the test below fails
    // the sheet is left without them.
    RemoveAnalysisPages();
    const CAnalysisViewOptions* options = GetViewOptions();
    const CAnalysisView* view = GetAnalysisView();
    if (m_pOwnerPage == nullptr || view == nullptr || options == nullptr)
        return 0;
    m_bUseDialogFont = options->m_bForceDialogFont;
    m_nFontHeight = options->m_nDialogFontHeight;
    CVekfile* run = m_pOwnerPage->GetVekfile();
    auto* viewDataPage = qobject_cast<CViewDataAnalysisViewPage*>(m_pOwnerPage);
    // The owner page's own parameters win; the view's are the fallback, both for another kind of
    // page and for one that has none. A null result is caught by the page's OnInitDialog.
    CViewDataAnalysisParameters* settings =
        viewDataPage != nullptr && viewDataPage->GetViewDataParameters() != nullptr ? viewDataPage->GetViewDataParameters()
                                                                                     : view->GetViewDataParameters();
    // One results set of this category is enough to drop the settings page. With a null run the
    // loop does not start and the page is added, but its OnInitDialog returns FALSE.
    bool viewDataOnly = false;
    for (int i = 0; run != nullptr && i < run->GetResultsSetCount(); ++i)
        if (const CResultsSet* set = run->GetResultsSet(i); set != nullptr && set->GetCategory() == kViewDataOnlyCategory)
            viewDataOnly = true;
    if (!viewDataOnly)
        AddAnalysisPage(new CAnalysisPropertyPageViewData(settings, run));
    AddColourPage(true);
    // 1 means that the sheet was built, with or without the settings page.
    return 1;
}
