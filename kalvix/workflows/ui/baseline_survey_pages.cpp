/*
 * Builds the pages of the baseline survey wizard and moves what the user enters on them into the
 * wizard object that owns them. The pages hand results to one another through that owner: the
 * first three store a baseline run, a process file and a thermocouple correction there. The reset
 * page leaves the recording time and sample interval for the page after it to show, and the last
 * page names and writes the current run. IsPageComplete is the gate, where 1 lets the wizard go on
 * and 0 keeps the user on the page. OnActivatePage does its refreshing on forward moves, so going
 * back keeps what was typed.
 */
#include "kalvix/workflows/ui/baseline_survey_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/baseline_limits.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "kalvix/workflows/baseline_logger_setup.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/ui/baseline_survey_wizard.h"
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace baseline_survey_pages {
namespace {

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

// Most of these are string table ids for BaselinePageText. The bitmap ids go to SetDlgItemBitmap
// instead, and the furnace name message first passes through GetIndustryResourceId.
constexpr UINT kBaselineFirstTitle = 750;
constexpr UINT kBaselineNoBaselineFile = 752;
constexpr UINT kBaselineNoOtherFile = 2427;
constexpr UINT kBaselineFilePattern = 747;
constexpr UINT kBaselineProcessTitle = 753;
constexpr UINT kBaselineNoFurnaceName = 488;
constexpr UINT kBaselineSpeedLabel = 383;
constexpr UINT kBaselineZoneName = 364;
constexpr int kBaselineGridFont = 510;
constexpr UINT kBaselineCorrectionTitle = 2434;
constexpr UINT kBaselineNoCorrectionFile = 2435;
constexpr UINT kBaselineCorrectionFilter = 1197;
constexpr UINT kBaselineCorrectionExtension = 1198;
constexpr UINT kBaselineCorrectionName = 2392;
constexpr UINT kBaselineInformResetTitle = 831;
constexpr UINT kBaselineTakeAway = 756;
constexpr UINT kBaselineTakeAwayBluetooth = 1969;
constexpr UINT kBaselineResetBarrierStep = 42540;
constexpr UINT kBaselineResetCloseStep = 42541;
constexpr UINT kBaselineResetReturnStep = 42542;
constexpr UINT kBaselineResetBitmap = 2458;
constexpr UINT kBaselineDownloadTitle = 339;
constexpr UINT kBaselineDownloadBitmap = 655;
constexpr UINT kBaselineInRange = 1962;
constexpr UINT kBaselineSaveTitle = 1328;
constexpr UINT kBaselineRunExtension = 784;
constexpr UINT kBaselineReplaceFile = 2726;
constexpr UINT kBaselineFolderTitle = 760;
constexpr UINT kBaselineKind10Label = 1431;
// The two name limits are applied twice, as the edit's maximum length and again with Left() when
// the text is read. The notes limit is applied just on reading, because a QPlainTextEdit has no
// maximum length to set.
constexpr int kBaselineFurnaceNameLength = 60;
constexpr int kBaselineNameLength = 254;
constexpr int kBaselineNotesLength = 1024;
constexpr int kBaselineBluetoothTransport = 1;
constexpr int kBaselineReflowBaselineRunType = 6;

// The fallback is used when the string table yields an empty text. It has to carry the same
// placeholders as the table's text, since callers pass the result on to Format or Replace.
CString BaselinePageText(UINT id, const char* fallback = "")
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

int BaselineMessage(UINT id, UINT type = MB_OK | MB_ICONEXCLAMATION)
{
    return AfxMessageBox(BaselinePageText(id), type);
}

// Returns null when there are no application services, so callers test the result before
// formatting anything.
const CUnitsFormatter* BaselineUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// The page becomes the Qt parent and so owns the label. With id 0 the label is not registered as a
// dialog control, which suits fixed text that no code looks up later.
QLabel* BaselineLabel(CDialog* page, QLayout* layout, int id, const CString& text = CString())
{
    auto* label = new QLabel(ToQString(text), page);
    label->setWordWrap(true);
    if (id != 0)
        page->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

// A bullet and its line of text; the text's label is returned.
QLabel* BaselineStep(CDialog* page, QBoxLayout* layout, int bulletId, int textId, const CString& text)
{
    auto* row = new QHBoxLayout;
    auto* bullet = new CBulletPointStaticControl(page);
    bullet->SetSize(9, 9);
    bullet->setFixedSize(13, 13);
    page->AddControl(bullet, bulletId);
    // Top alignment keeps the bullet beside the first line when the text wraps over several lines.
    row->addWidget(bullet, 0, Qt::AlignTop);
    QLabel* label = BaselineLabel(page, row, textId, text);
    layout->addLayout(row);
    return label;
}

// The caption is a Latin-1 literal, not a string table text, and the caller connects the returned
// button itself.
QPushButton* BaselineButton(CDialog* page, QLayout* layout, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), page);
    page->AddControl(button, id);
    layout->addWidget(button);
    return button;
}

// The label shows the path fitted to its present width while the tooltip keeps it whole. The save
// page's GetPathText reads the full path back from the tooltip, so the two must be set together.
void ShowPathIn(QLabel* label, const CString& path)
{
    label->setText(ToQString(FitPathToWindow(path, label)));
    label->setToolTip(ToQString(path));
}

bool IsBaselineRunType(int type) { return type == kBaselineSurveyRunType || type == kBaselineReflowBaselineRunType; }

// The run file as the baseline: without overlays, report texts, picture,
// memos and recipe curves, and with its details open to editing again (the
// survey is a new document of its own).
void CopyAsBaseline(CVekfile& target, CVekfile& opened)
{
    // This changes the opened run as well as the copy. That is harmless here because the caller
    // opened it just for this purpose and drops it afterwards.
    opened.DeleteOverlays(0);
    // The assignment has to come before the clearing below. Done the other way round, it would
    // bring the notes, memos and curves of the opened run back into the target.
    target = opened;
    target.SetNotes(CString());
    target.SetSurveyNotes(CString());
    target.SetNotesImage(nullptr);
    target.m_bDetailsLocked = 0;
    target.ClearMemos();
    if (CRecipe* recipe = target.GetRecipe()) {
        recipe->RemoveAllToleranceCurves();
        recipe->RemoveAllIdealCurves();
        recipe->SetTargetProfile(nullptr);
    }
}

} // namespace
} // namespace baseline_survey_pages

// --- page 1 -------------------------------------------------------------------

CBaseLineSurveyWizardNewBaseline::CBaseLineSurveyWizardNewBaseline(CBaseLineSurveyWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pOwner(wizard)
{
    using namespace baseline_survey_pages;
    auto* layout = new QVBoxLayout(this);
    const int ids[3] = {IDC_NEW_SURVEY, IDC_BASELINE_FILE, IDC_OTHER_FILE};
    const char* texts[3] = {"Record a new baseline survey", "Use a baseline survey run file",
                            "Use another run file"};
    // Index 0 to 2 here is choice 1 to 3 in GetChoice and Choose. The buttons share one parent, so
    // Qt makes them exclusive without a button group.
    for (int i = 0; i < 3; ++i) {
        m_pChoices[i] = new QRadioButton(QString::fromLatin1(texts[i]), this);
        AddControl(m_pChoices[i], ids[i]);
        // clicked is emitted for the user's clicks and not for setChecked, which is why Choose and
        // OnInitDialog call UpdateControls themselves.
        connect(m_pChoices[i], &QRadioButton::clicked, this, [this] { UpdateControls(); });
        layout->addWidget(m_pChoices[i]);
        // The file list and its Browse row are added right after the second button so that they
        // stand under it. The row of the third choice follows after the loop for the same reason.
        if (i == 1) {
            m_pList = new CFileListBox(this);
            AddControl(m_pList, IDC_FILE_LIST);
            layout->addWidget(m_pList);
            connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelectionChange(); });
            auto* row = new QHBoxLayout;
            m_pBaselineText = BaselineLabel(this, row, IDC_BASELINE_TEXT);
            m_pBrowseBaseline = BaselineButton(this, row, IDC_BROWSE_BASELINE, "Browse...");
            connect(m_pBrowseBaseline, &QPushButton::clicked, this, [this] { OnBrowseBaseline(); });
            layout->addLayout(row);
        }
    }
    auto* row = new QHBoxLayout;
    m_pOtherText = BaselineLabel(this, row, IDC_OTHER_TEXT);
    m_pBrowseOther = BaselineButton(this, row, IDC_BROWSE_OTHER, "Browse...");
    connect(m_pBrowseOther, &QPushButton::clicked, this, [this] { OnBrowseOther(); });
    layout->addLayout(row);
}

BOOL CBaseLineSurveyWizardNewBaseline::OnInitDialog()
{
    using namespace baseline_survey_pages;
    CWizardDlgBase::OnInitDialog();
    CGlobalOptions* options = m_pOwner != nullptr ? m_pOwner->GetOptions() : nullptr;
    // Without options there is no run folder to list, so nothing is preselected. GetChoice then
    // still answers 1.
    if (options == nullptr)
        return FALSE;
    m_pChoices[0]->setChecked(true);
    // With a fixed run folder the user may take baselines from the list alone, so both ways of
    // browsing elsewhere are hidden, including the whole third choice.
    if (options->GetFixVekfileDir()) {
        m_pBrowseBaseline->hide();
        for (QWidget* w : {static_cast<QWidget*>(m_pChoices[2]), static_cast<QWidget*>(m_pBrowseOther),
                           static_cast<QWidget*>(m_pOtherText)})
            w->hide();
    }
    // With the fallback extension the list is filled with files matching "*.vkb". The match is by
    // name alone, so the run type is still unchecked at this point.
    CString pattern = "*" + BaselinePageText(kBaselineFilePattern, ".vkb");
    m_pList->Fill(options->GetVekfileDir(), pattern, 1, true);
    // Qt emits no signal if row 0 is already current, so the handler is also called directly.
    // Running it twice just stores the same path again. The path is ready should the user switch
    // to the second choice, and has no effect while the first is checked.
    if (m_pList->count() > 0) {
        m_pList->setCurrentRow(0);
        OnSelectionChange();
    }
    UpdateControls();
    return TRUE;
}

CString CBaseLineSurveyWizardNewBaseline::GetPageTitle()
{
    return baseline_survey_pages::BaselinePageText(baseline_survey_pages::kBaselineFirstTitle, "Baseline Survey");
}

// Returns 1 to 3, and 1 when no button is checked, so callers may use the result minus one as an
// index into m_pChoices.
int CBaseLineSurveyWizardNewBaseline::GetChoice() const
{
    for (int i = 0; i < 3; ++i)
        if (m_pChoices[i]->isChecked())
            return i + 1;
    return 1;
}

// Both file choices give 1 and a new survey gives 0, the same split that IsPageComplete stores in
// m_bUseBaselineFile.
int CBaseLineSurveyWizardNewBaseline::GetNextChoice() { return GetChoice() == 1 ? 0 : 1; }

void CBaseLineSurveyWizardNewBaseline::Choose(int choice)
{
    // A choice outside 1 to 3 leaves the checked button alone.
    if (choice >= 1 && choice <= 3)
        m_pChoices[choice - 1]->setChecked(true);
    UpdateControls();
}

// Disabling a choice's controls does not clear its path, so the user can switch between the
// choices and find the earlier file still set.
void CBaseLineSurveyWizardNewBaseline::UpdateControls()
{
    const int choice = GetChoice();
    m_pBrowseBaseline->setEnabled(choice == 2);
    m_pBaselineText->setEnabled(choice == 2);
    m_pList->setEnabled(choice == 2);
    m_pBrowseOther->setEnabled(choice == 3);
    m_pOtherText->setEnabled(choice == 3);
}

// Stores the path without opening the file. IsPageComplete does the checking.
void CBaseLineSurveyWizardNewBaseline::SetBaselineFile(const CString& path)
{
    m_strBaselineFile = path;
    baseline_survey_pages::ShowPathIn(m_pBaselineText, path);
}

void CBaseLineSurveyWizardNewBaseline::SetOtherFile(const CString& path)
{
    m_strOtherFile = path;
    baseline_survey_pages::ShowPathIn(m_pOtherText, path);
}

void CBaseLineSurveyWizardNewBaseline::OnSelectionChange()
{
    const CString chosen = m_pList->GetSelectedFileName();
    // An empty name is ignored because clearing the row in OnBrowseBaseline also fires this
    // handler, and the path just browsed to has to survive that.
    if (!chosen.IsEmpty())
        SetBaselineFile(chosen);
}

void CBaseLineSurveyWizardNewBaseline::OnBrowseBaseline()
{
    using namespace baseline_survey_pages;
    CString path;
    // The candidate is loaded into a scratch run, so a refused file leaves nothing behind in the
    // wizard or on the page.
    const auto check = [](const CString& candidate) {
        CVekfile scratch(0);
        if (!LoadVekfile(&scratch, candidate, 0, nullptr) || !IsBaselineRunType(scratch.GetRunType())) {
            BaselineMessage(kBaselineNoBaselineFile);
            return false;
        }
        return true;
    };
    // The list selection is cleared only after a file was both picked and opened. Otherwise the
    // list would go on highlighting a file other than the one chosen.
    if (PromptFirstFileName(path, 1, 0, 0, 0, check, "", this, m_pOwner->GetOptions()) &&
        TakeBrowsedRun(path, m_strBaselineFile, m_pBaselineText))
        m_pList->setCurrentRow(-1);
}

void CBaseLineSurveyWizardNewBaseline::OnBrowseOther()
{
    CString path;
    // No validator is passed, since a run of any type may serve for this choice.
    if (PromptFirstFileName(path, 1, 0, 0, 0, nullptr, "", this, m_pOwner->GetOptions()))
        TakeBrowsedRun(path, m_strOtherFile, m_pOtherText);
}

bool CBaseLineSurveyWizardNewBaseline::TakeBrowsedRun(const CString& path, CString& chosen, QLabel* text)
{
    // The file is opened once more to be named as the program names runs of
    // its kind; one that no longer opens leaves the choice as it was.
    std::unique_ptr<CVekfile> opened(OpenVekfile(path, 1, 0, 0));
    if (!opened)
        return false;
    // The real path is kept because IsPageComplete opens the file by it. Only the label gets the
    // built name, so the text shown must not be read back as a path.
    chosen = path;
    baseline_survey_pages::ShowPathIn(text, BuildVekfileFileName(path, opened->GetRunType(), path));
    return true;
}

void CBaseLineSurveyWizardNewBaseline::OnActivatePage(BOOL activate, BOOL forward)
{
    // GetChoice is at least 1, so the index is valid even before a button has been checked.
    if (activate && forward)
        m_pChoices[GetChoice() - 1]->setFocus();
}

int CBaseLineSurveyWizardNewBaseline::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace baseline_survey_pages;
    if (m_pOwner == nullptr)
        return 1;
    const int choice = GetChoice();
    if (choice == 1) {
        // Set on this path too, so that a user who goes back and changes from a file to a new
        // survey does not keep the earlier flag.
        m_pOwner->m_bUseBaselineFile = 0;
        return 1;
    }
    const CString& path = choice == 2 ? m_strBaselineFile : m_strOtherFile;
    if (path.IsEmpty()) {
        BaselineMessage(choice == 2 ? kBaselineNoBaselineFile : kBaselineNoOtherFile);
        return 0;
    }
    // A path taken from the list has not been opened before, and a browsed file may have changed
    // or gone since it was picked, so the file is opened again here.
    std::unique_ptr<CVekfile> opened(OpenVekfile(path, 1, -1, -1));
    if (!opened)
        return 0;
    // The list is filtered by file name only, so this is where a listed file of another run type
    // is turned away. The third choice skips the test.
    if (choice == 2 && !IsBaselineRunType(opened->GetRunType())) {
        BaselineMessage(kBaselineNoBaselineFile);
        return 0;
    }
    // The flag and the copy come after the checks, so a refused file leaves the wizard's baseline
    // as it was.
    m_pOwner->m_bUseBaselineFile = 1;
    if (CVekfile* baseline = m_pOwner->GetBaselineRun())
        CopyAsBaseline(*baseline, *opened);
    return 1;
}

// --- page 2 -------------------------------------------------------------------

CBaseLineSurveyWizardSetupProcess::CBaseLineSurveyWizardSetupProcess(CBaseLineSurveyWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pOwner(wizard), m_pProcessFile(NewBaselineProcessFile())
{
    using namespace baseline_survey_pages;
    auto* layout = new QVBoxLayout(this);
    // The furnace name typed here is stored as the oven's manufacturer, which the save page later
    // reads to suggest a file name and a folder.
    m_pName = new QLineEdit(this);
    m_pName->setMaxLength(kBaselineFurnaceNameLength);
    AddControl(m_pName, IDC_FURNACE_NAME);
    layout->addWidget(m_pName);
    m_pSpeedLabel = BaselineLabel(this, layout, IDC_LINE_SPEED_LABEL);
    m_pSpeed = new QLineEdit(this);
    AddControl(m_pSpeed, IDC_LINE_SPEED);
    layout->addWidget(m_pSpeed);
    // Names and temperatures typed in the grid go straight into the page's
    // process file.
    m_pZones = new COvenSetupGrid(this);
    m_pZones->setMinimumSize(360, 140);
    AddControl(m_pZones, IDC_ZONES);
    layout->addWidget(m_pZones);
    auto* buttons = new QHBoxLayout;
    m_pAdd = BaselineButton(this, buttons, IDC_ADD_ZONE, "Add Zone");
    m_pDelete = BaselineButton(this, buttons, IDC_DELETE_ZONE, "Delete Zone");
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAddZone(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDeleteZone(); });
    layout->addLayout(buttons);
}

CBaseLineSurveyWizardSetupProcess::~CBaseLineSurveyWizardSetupProcess() = default;

BOOL CBaseLineSurveyWizardSetupProcess::OnInitDialog()
{
    using namespace baseline_survey_pages;
    CWizardDlgBase::OnInitDialog();
    const CUnitsFormatter* units = BaselineUnits();
    // Without the user's units there is no zone grid.
    m_bZoneGrid = units != nullptr;
    m_pZones->setVisible(m_bZoneGrid);
    // The formatter and the process file are handed over before Setup(). FillZones() follows this
    // block because it fills the grid only when m_bZoneGrid is set.
    if (m_bZoneGrid) {
        m_pZones->Initialize();
        m_pZones->SetUnitsFormatter(units);
        m_pZones->SetProcessFile(m_pProcessFile.get());
        m_pZones->Setup();
        ApplyOptionsGridFont(m_pZones, kBaselineGridFont, TRUE);
        // The unit is put in with replace and not with Format, so a label text without "%s" is
        // simply shown unchanged.
        m_pSpeedLabel->setText(ToQString(BaselinePageText(kBaselineSpeedLabel, "Line speed (%s):"))
                                   .replace("%s", kalvix::ui::ToQString(CString(units->GetSpeedUnitText()))));
    }
    FillZones();
    m_pName->setFocus();
    // By dialog convention FALSE says that the focus has been set here. TRUE would let the dialog
    // choose the first control itself.
    return FALSE;
}

CString CBaseLineSurveyWizardSetupProcess::GetPageTitle()
{
    return baseline_survey_pages::BaselinePageText(baseline_survey_pages::kBaselineProcessTitle, "Furnace");
}

// The Delete button is updated even when there is no grid to fill.
void CBaseLineSurveyWizardSetupProcess::FillZones()
{
    if (m_bZoneGrid)
        m_pZones->Fill();
    UpdateDeleteButton();
}

void CBaseLineSurveyWizardSetupProcess::UpdateDeleteButton()
{
    const COven* oven = m_pProcessFile->GetOven();
    // The count is the same one OnAddZone takes as the number of inside zones, so the button goes
    // off once the last of them is deleted.
    m_pDelete->setEnabled(oven != nullptr && oven->GetZoneCount(0, 1) > 0);
}

void CBaseLineSurveyWizardSetupProcess::OnAddZone()
{
    using namespace baseline_survey_pages;
    COven* oven = m_pProcessFile->GetOven();
    CRecipe* recipe = m_pProcessFile->GetRecipe();
    if (oven == nullptr || recipe == nullptr || !m_bZoneGrid)
        return;
    if (m_pZones->HasPlaceholder())
        m_pZones->ClearPlaceholder();
    // With two inside zones the new one is named "Zone 3" and inserted at index 3, where the exit
    // zone was, which moves on to index 4. With none it becomes "Zone 1" at index 1.
    const int inside = oven->GetZoneCount(0, 1);
    CZone zone;
    CString name;
    name.Format(BaselinePageText(kBaselineZoneName, "Zone %d"), inside + 1);
    zone.SetName(name);
    // Starting values of 1000 mm and 60000 ms, one minute, give the zone a usable length and time
    // from the outset.
    zone.SetLength(CMillimeters(1000.0, 0));
    zone.SetDuration(CMilliseconds(60000));
    // Before the exit zone.
    oven->InsertZone(inside + 1, zone);
    // The order matters: positions are worked out with the new zone in place, the recipe is then
    // adapted to that oven, and the grid is refilled last so that it shows the result.
    oven->RecalculateZonePositions();
    recipe->AdaptToOven(*oven);
    FillZones();
    // Grid rows count from 1, so the row count is also the index of the last row. A placeholder
    // row gets no cursor because it stands for no zone.
    if (m_pZones->GetRowCount() > 0 && !m_pZones->HasPlaceholder()) {
        m_pZones->SetCurrentCell(static_cast<ROWCOL>(m_pZones->GetRowCount()), 1);
        m_pZones->setFocus();
    }
}

void CBaseLineSurveyWizardSetupProcess::OnDeleteZone()
{
    if (!m_bZoneGrid)
        return;
    // The grid does the removal, so only the Delete button is left to refresh, as this may have
    // been the last zone.
    m_pZones->RemoveZone();
    UpdateDeleteButton();
}

void CBaseLineSurveyWizardSetupProcess::DoDataExchange(CDataExchange* pDX)
{
    using namespace baseline_survey_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    COven* oven = m_pProcessFile->GetOven();
    CRecipe* recipe = m_pProcessFile->GetRecipe();
    const CUnitsFormatter* units = BaselineUnits();
    // Loading fills the name and speed fields from the page's process file. The grid works on that
    // file directly and needs no loading here.
    if (!pDX->m_bSaveAndValidate) {
        if (oven != nullptr)
            m_pName->setText(ToQString(oven->GetManufacturer()));
        if (recipe != nullptr && units != nullptr)
            m_pSpeed->setText(kalvix::ui::ToQString(units->FormatSpeed(recipe->GetLineSpeed().GetSpeed(0))));
        return;
    }
    if (oven != nullptr) {
        CString name;
        // The checks below have no return after Fail(). They count on it leaving the function, as
        // MFC's does by throwing, so no refused value reaches the oven or the recipe.
        if (!kalvix::ui::TakeTypedText(m_pName, name))
            pDX->Fail();
        name = name.Left(kBaselineFurnaceNameLength);
        if (name.IsEmpty()) {
            // Worded for the installation's industry (a furnace, a kiln).
            BaselineMessage(static_cast<UINT>(GetIndustryResourceId(kBaselineNoFurnaceName, kIndustryResourceText)));
            // Naming the control before Fail() is what lets the dialog put the user back in the
            // faulty field.
            pDX->PrepareEditCtrl(IDC_FURNACE_NAME);
            pDX->Fail();
        }
        oven->SetManufacturer(name);
    }
    if (recipe != nullptr && units != nullptr) {
        double speed = 0.0;
        const CProductLimits* limits = units->GetProductLimits();
        // Without product limits the maximum is 0, so 0 is then the only speed accepted.
        const double most = limits != nullptr ? limits->GetMaximumLineSpeed() : 0.0;
        const std::string typed = m_pSpeed->text().trimmed().toStdString();
        // Both ends are allowed. With a maximum of 5, the speeds 0 and 5 pass while -0.1 and 5.1
        // are refused, as is text that does not parse.
        if (!units->ParseLineSpeed(typed, speed) || speed < 0.0 || speed > most) {
            CString text = BaselinePageText(33130, "Please enter a line speed between %1 and %2 %3.");
            // The limits are formatted like the field itself, so the message names them in the
            // units the user types in.
            text.Replace("%1", units->FormatSpeed(0.0).c_str());
            text.Replace("%2", units->FormatSpeed(most).c_str());
            text.Replace("%3", units->GetSpeedUnitText().c_str());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            pDX->PrepareEditCtrl(IDC_LINE_SPEED);
            pDX->Fail();
        }
        // The speed is set up afresh before entry 0 is written, the same entry that loading reads
        // back.
        recipe->GetLineSpeed().Initialise(0, 1);
        recipe->GetLineSpeed().SetSpeed(0, speed);
    }
    // The grid is checked last, when the name and speed are already stored. They are in the page's
    // own process file, so a refusal here does not touch the wizard's.
    if (m_bZoneGrid)
        DDV_Grid(pDX, m_pZones);
}

int CBaseLineSurveyWizardSetupProcess::IsPageComplete(BOOL /*isCurrent*/)
{
    // The whole process file is assigned at once, and the page keeps its own. Coming back to the
    // page therefore shows the user's entries, and further edits reach the wizard when the page is
    // completed again.
    if (m_pOwner != nullptr && m_pOwner->GetProcessFile() != nullptr)
        *m_pOwner->GetProcessFile() = *m_pProcessFile;
    return 1;
}

void CBaseLineSurveyWizardSetupProcess::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    // The grid is refilled and the fields are reloaded from the page's process file, so typed text
    // that was not stored is replaced.
    FillZones();
    UpdateData(FALSE);
    m_pName->setFocus();
}

// --- page 3 -------------------------------------------------------------------

CBaseLineSurveyWizardCorrectionFactors::CBaseLineSurveyWizardCorrectionFactors(CBaseLineSurveyWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pOwner(wizard)
{
    using namespace baseline_survey_pages;
    auto* layout = new QVBoxLayout(this);
    m_pApply = new QRadioButton(QString::fromLatin1("Apply thermocouple correction factors"), this);
    m_pDoNotApply = new QRadioButton(QString::fromLatin1("Do not apply correction factors"), this);
    AddControl(m_pApply, IDC_APPLY);
    AddControl(m_pDoNotApply, IDC_DO_NOT_APPLY);
    layout->addWidget(m_pApply);
    auto* row = new QHBoxLayout;
    m_pFileText = BaselineLabel(this, row, IDC_FILE_TEXT);
    m_pBrowse = BaselineButton(this, row, IDC_BROWSE, "Browse...");
    layout->addLayout(row);
    layout->addWidget(m_pDoNotApply);
    auto* create = new QHBoxLayout;
    QPushButton* newFactors = BaselineButton(this, create, IDC_NEW_CORRECTION, "New Correction Factors...");
    create->addStretch(1);
    layout->addLayout(create);
    // toggled also fires when the other button is picked or when code changes the state, so Browse
    // follows the choice in all these cases.
    connect(m_pApply, &QRadioButton::toggled, this, [this](bool on) { m_pBrowse->setEnabled(on); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(newFactors, &QPushButton::clicked, this, [this] { OnNewCorrectionFactors(); });
}

void CBaseLineSurveyWizardCorrectionFactors::OnNewCorrectionFactors()
{
    // This wizard runs on its own and its outcome is not picked up here. To use new factors the
    // user still selects their file with Browse.
    CCalibrationOffsetWizard wizard(this, nullptr, CString());
    wizard.DoModal();
}

BOOL CBaseLineSurveyWizardCorrectionFactors::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_pDoNotApply->setChecked(true);
    // Set explicitly because toggled is not emitted when the apply button was already off.
    m_pBrowse->setEnabled(false);
    m_pFileText->setToolTip(QString());
    return TRUE;
}

CString CBaseLineSurveyWizardCorrectionFactors::GetPageTitle()
{
    return baseline_survey_pages::BaselinePageText(baseline_survey_pages::kBaselineCorrectionTitle,
                                                   "Apply Thermocouple Correction Factors");
}


bool CBaseLineSurveyWizardCorrectionFactors::ChooseFile(const CString& path)
{
    CMeasurementCorrection correction;
    // The type is looked at only after a successful load. A file of logger corrections is refused,
    // and on refusal the earlier file and its label stay as they were.
    if (!LoadMeasurementCorrection(&correction, path, 1) || correction.m_nLoggerCorrection != 0)
        return false;
    m_strFile = path;
    baseline_survey_pages::ShowPathIn(m_pFileText, path);
    return true;
}

void CBaseLineSurveyWizardCorrectionFactors::OnBrowse()
{
    using namespace baseline_survey_pages;
    CGlobalOptions* options = m_pOwner != nullptr ? m_pOwner->GetOptions() : nullptr;
    CString path = options != nullptr ? options->GetVekfileDir() : CString();
    SFilePromptRequest request;
    request.filterId = kBaselineCorrectionFilter;
    request.defaultExtensionId = kBaselineCorrectionExtension;
    // The request points at the local path, which goes in as the starting folder and comes back as
    // the chosen file. It must therefore outlive the prompt.
    request.path = &path;
    request.className = "CMeasurementCorrection";
    request.rootPath = "MeasurementCorrection";
    request.kindNameId = kBaselineCorrectionName;
    request.fixedFolder = options != nullptr ? options->GetFixVekfileDir() : 0;
    request.parent = this;
    request.options = options;
    // Only thermocouple correction factors are offered.
    request.validator = [](const CString& candidate) {
        CMeasurementCorrection correction;
        return LoadMeasurementCorrection(&correction, candidate, 0) && correction.m_nLoggerCorrection == 0;
    };
    // ChooseFile loads the file again and checks it before taking it, so its result needs no
    // handling: on failure the previous choice simply remains.
    if (PromptFileName(request))
        ChooseFile(path);
}

int CBaseLineSurveyWizardCorrectionFactors::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace baseline_survey_pages;
    if (m_pOwner == nullptr)
        return 1;
    if (!m_pApply->isChecked()) {
        // Passing null removes a correction stored by an earlier pass through this page.
        m_pOwner->SetMeasurementCorrection(nullptr);
        return 1;
    }
    if (m_strFile.IsEmpty()) {
        BaselineMessage(kBaselineNoCorrectionFile);
        return 0;
    }
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrection(&correction, m_strFile, 1)) {
        // The path is set before the correction is handed over, so that it goes along with the
        // factors.
        correction.SetFilePath(m_strFile);
        m_pOwner->SetMeasurementCorrection(&correction);
    }
    return 1;
}

// --- page 7 -------------------------------------------------------------------

CBaseLineSurveyResetLoggerProgressDlg::CBaseLineSurveyResetLoggerProgressDlg(CCommsWizard* wizard,
                                                                             ICommsLink* comms,
                                                                             const CGlobalOptions* options)
    : CResetLoggerProgressDlg(wizard, comms, {}), m_pOwner(wizard), m_sampleIntervalMs(0)
{
    const COperatorWizardSettings* settings = options != nullptr ? options->GetOperatorWizardSettings() : nullptr;
    // Without operator settings the interval is 0, and that value is then used for the recording
    // time and the logger setup alike.
    m_sampleIntervalMs = settings != nullptr ? BaselineSampleInterval(settings->GetSampleInterval()) : 0;
    // The battery page's answer: the options' mains rejection is programmed
    // unless the user chose there to keep the logger's.
    if (wizard != nullptr)
        m_pChargeChoice = &wizard->m_bLoggerAttributes;
}

int CBaseLineSurveyResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr;
    // Entering again while the reset is running does nothing, so the parameters are not changed
    // under it.
    if (logger == nullptr || m_pOwner == nullptr || IsRunning())
        return 0;
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    // For these logger types both trigger options are set first, because the recording time below
    // is worked out from the same attributes.
    if (type == 15 || type == 16 || type == 21 || type == 23 || type == 26) {
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    }
    CResetParameters* parameters = logger->GetResetParameters();
    CMilliseconds longest;
    GetLoggerMaximumRecordingDuration(longest, parameters->GetProbeProfile(), *attributes, kBaselineRecordedProbes,
                                      CMilliseconds(m_sampleIntervalMs), 1);
    // These values are kept on the wizard for the page that follows, which builds its summary from
    // the duration and the interval.
    m_pOwner->SetRecordingDuration(longest);
    m_pOwner->m_sampleInterval = CMilliseconds(m_sampleIntervalMs);
    m_pOwner->m_nLoggerType = type;
    // Going back into the page leaves the reset parameters alone, whereas the duration and
    // interval above are renewed in both directions.
    if (forward)
        ApplyBaselineLoggerSetup(*parameters, type, m_sampleIntervalMs);
    // The base class comes last so that it finds the reset parameters already filled in.
    return CResetLoggerProgressDlg::OnEnterPage(forward);
}

// --- page 8 -------------------------------------------------------------------

CBaseLineSurveyInformLoggerReset::CBaseLineSurveyInformLoggerReset(CCommsWizard* wizard, ICommsLink* comms,
                                                                   UINT formatId)
    : CWizardDlgBase(IDD, wizard), m_pOwner(wizard), m_pComms(comms), m_nFormatId(formatId)
{
    using namespace baseline_survey_pages;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    AddControl(picture, IDC_PICTURE);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* steps = new QVBoxLayout;
    m_pSummary = BaselineLabel(this, steps, IDC_SUMMARY);
    BaselineStep(this, steps, IDC_BARRIER_BULLET, IDC_BARRIER, BaselinePageText(kBaselineResetBarrierStep));
    BaselineStep(this, steps, IDC_CLOSE_BULLET, IDC_CLOSE, BaselinePageText(kBaselineResetCloseStep));
    // These two labels are kept because OnActivatePage rewords or hides them once the transport is
    // known. The steps above them stay fixed.
    m_pTakeAway = BaselineStep(this, steps, IDC_TAKE_AWAY_BULLET, IDC_TAKE_AWAY, BaselinePageText(kBaselineTakeAway));
    m_pLastStep = BaselineStep(this, steps, IDC_BLUETOOTH_BULLET, IDC_BLUETOOTH, BaselinePageText(kBaselineResetReturnStep));
    steps->addStretch(1);
    top->addLayout(steps, 1);
    layout->addLayout(top, 1);
}

CBaseLineSurveyInformLoggerReset::~CBaseLineSurveyInformLoggerReset() = default;

BOOL CBaseLineSurveyInformLoggerReset::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // The picture is loaded once and kept in m_pPicture, so running the dialog setup again does
    // not load it a second time.
    if (!m_pPicture)
        m_pPicture = SetDlgItemBitmap(this, IDC_PICTURE, baseline_survey_pages::kBaselineResetBitmap, TRUE);
    return TRUE;
}

CString CBaseLineSurveyInformLoggerReset::GetPageTitle()
{
    return baseline_survey_pages::BaselinePageText(baseline_survey_pages::kBaselineInformResetTitle,
                                                   "The Logger Is Ready");
}

QString CBaseLineSurveyInformLoggerReset::GetSummary() const { return m_pSummary->text(); }

void CBaseLineSurveyInformLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace baseline_survey_pages;
    const CUnitsFormatter* units = BaselineUnits();
    if (!activate || !forward || units == nullptr || m_pOwner == nullptr || m_pComms == nullptr)
        return;
    // Over Bluetooth there is no lead to take off: its line goes and the
    // last line says the logger may go into the furnace.
    const bool bluetooth = m_pComms->GetTransportType() == kBaselineBluetoothTransport;
    m_pTakeAway->setText(ToQString(BaselinePageText(kBaselineTakeAway)));
    m_pTakeAway->setVisible(!bluetooth);
    // Bullet and text are separate widgets, so both have to be hidden or a lone bullet would stay.
    // Both are set on each forward entry, which brings the line back if the transport has changed
    // since.
    GetDlgItem(IDC_TAKE_AWAY_BULLET)->setVisible(!bluetooth);
    m_pLastStep->setText(
        ToQString(BaselinePageText(bluetooth ? kBaselineTakeAwayBluetooth : kBaselineResetReturnStep)));
    const long long duration = m_pOwner->GetRecordingDuration().GetMilliseconds();
    std::string durationText;
    std::string durationUnit;
    // The number and its unit are chosen in the same branch so that they agree. In the first one
    // both calls get the unit code 3, and the interval below uses 2 in both of its calls.
    if (IsBaselineDurationInHours(duration)) {
        durationText = units->FormatDurationEx(3, duration, 0);
        durationUnit = units->GetTimeUnitText(false, true, 3);
    } else {
        durationText = units->FormatTime(CMilliseconds(duration));
        durationUnit = TimeUnitLabel(*units);
    }
    const std::string interval =
        units->FormatDurationEx(2, m_pOwner->m_sampleInterval.GetMilliseconds(), 0) + " " + units->GetTimeUnitText(false, true, 2);
    // The text must hold exactly three %s, in the order duration, unit, interval. With "8",
    // "hours" and "1 s" the fallback reads "The logger can record for 8 hours at a sample interval
    // of 1 s."
    CString text = BaselinePageText(m_nFormatId, "The logger can record for %s %s at a sample interval of %s.");
    CString filled;
    filled.Format(text, durationText.c_str(), durationUnit.c_str(), interval.c_str());
    m_pSummary->setText(ToQString(filled));
}

// --- page 9 -------------------------------------------------------------------

CBaseLineSurveyWizardInformDownloadLogger::CBaseLineSurveyWizardInformDownloadLogger(CCommsWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pOwner(wizard)
{
    using namespace baseline_survey_pages;
    auto* layout = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    AddControl(picture, IDC_PICTURE);
    layout->addWidget(picture, 0, Qt::AlignTop);
    auto* steps = new QVBoxLayout;
    // The cooling note never changes, so its label gets no id. The connect step does change with
    // the transport and is kept in m_pConnect.
    BaselineStep(this, steps, IDC_COOL_BULLET, 0, BaselinePageText(IDS_DOWNLOAD_COOL_NOTE));
    m_pConnect = BaselineStep(this, steps, IDC_CONNECT_BULLET, IDC_CONNECT, BaselinePageText(IDS_DOWNLOAD_CONNECT_STEP));
    BaselineLabel(this, steps, 0, BaselinePageText(IDS_DOWNLOAD_NEXT_NOTE));
    steps->addStretch(1);
    layout->addLayout(steps, 1);
}

CBaseLineSurveyWizardInformDownloadLogger::~CBaseLineSurveyWizardInformDownloadLogger() = default;

BOOL CBaseLineSurveyWizardInformDownloadLogger::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    if (!m_pPicture)
        m_pPicture = SetDlgItemBitmap(this, IDC_PICTURE, baseline_survey_pages::kBaselineDownloadBitmap, TRUE);
    return TRUE;
}

CString CBaseLineSurveyWizardInformDownloadLogger::GetPageTitle()
{
    return baseline_survey_pages::BaselinePageText(baseline_survey_pages::kBaselineDownloadTitle,
                                                   "Downloading the logger");
}

void CBaseLineSurveyWizardInformDownloadLogger::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace baseline_survey_pages;
    if (!forward)
        return;
    // The link is asked for at each page change and not stored, so the wording follows the
    // transport in use at that moment.
    ICommsLink* comms = nullptr;
    if (m_pOwner != nullptr && m_pOwner->GetCommsManager() != nullptr)
        comms = m_pOwner->GetCommsManager()->GetCommsLink();
    if (comms == nullptr)
        return;
    // Entering forward only adjusts the wording. Leaving forward falls through to the preparation
    // below, because the run has to be ready before the download starts.
    if (activate) {
        const bool bluetooth = comms->GetTransportType() == kBaselineBluetoothTransport;
        m_pConnect->setText(ToQString(BaselinePageText(bluetooth ? kBaselineInRange : IDS_DOWNLOAD_CONNECT_STEP)));
        return;
    }
    // Without a prepared run there is nothing to download into, so the wizard is cancelled and
    // does not go on.
    if (!PrepareWizardDownloadRun(m_pOwner))
        PostCancel();
}

// --- page 13 ------------------------------------------------------------------

CBaseLineSurveyWizardSave::CBaseLineSurveyWizardSave(CBaseLineSurveyWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pOwner(wizard)
{
    using namespace baseline_survey_pages;
    auto* layout = new QVBoxLayout(this);
    BaselineLabel(this, layout, IDC_LABEL);
    m_pName = new QLineEdit(this);
    m_pName->setMaxLength(kBaselineNameLength);
    AddControl(m_pName, IDC_NAME);
    layout->addWidget(m_pName);
    auto* row = new QHBoxLayout;
    m_pPath = BaselineLabel(this, row, IDC_PATH);
    // The folder takes the row's width beside Browse whatever its text, and
    // is fitted to that width (not to the width of the text it had).
    m_pPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->setStretchFactor(m_pPath, 1);
    m_pBrowse = BaselineButton(this, row, IDC_BROWSE, "Browse...");
    layout->addLayout(row);
    m_pNotes = new QPlainTextEdit(this);
    AddControl(m_pNotes, IDC_NOTES);
    layout->addWidget(m_pNotes);
    // textChanged also fires for setText, so the path shown follows a suggested name as well as a
    // typed one.
    connect(m_pName, &QLineEdit::textChanged, this, [this] { UpdatePathText(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

BOOL CBaseLineSurveyWizardSave::OnInitDialog()
{
    using namespace baseline_survey_pages;
    CWizardDlgBase::OnInitDialog();
    m_pPath->setToolTip(QString());
    const CGlobalOptions* options = m_pOwner != nullptr ? m_pOwner->GetOptions() : nullptr;
    // With a fixed run folder the user may still choose the name but not the place.
    if (options != nullptr && options->GetFixVekfileDir())
        m_pBrowse->hide();
    if (m_pOwner != nullptr && m_pOwner->m_nProcessKind == 10)
        SetDlgItemText(IDC_LABEL, BaselinePageText(kBaselineKind10Label));
    return FALSE;
}

CString CBaseLineSurveyWizardSave::GetPageTitle()
{
    return baseline_survey_pages::BaselinePageText(baseline_survey_pages::kBaselineSaveTitle, "Save the Baseline Survey");
}

QString CBaseLineSurveyWizardSave::GetPathText() const { return m_pPath->toolTip(); }

QString CBaseLineSurveyWizardSave::GetShownPathText() const { return m_pPath->text(); }

void CBaseLineSurveyWizardSave::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    // The folder is kept with a trailing backslash because other code here joins it to the name
    // directly. Without it, "D:\Runs" and "North" would become "D:\RunsNorth".
    AppendBackslash(m_strFolder);
    UpdatePathText();
}

void CBaseLineSurveyWizardSave::resizeEvent(QResizeEvent* event)
{
    CWizardDlgBase::resizeEvent(event);
    // The shortened path depends on the label's width, so it is fitted again whenever the page
    // changes size.
    UpdatePathText();
}

void CBaseLineSurveyWizardSave::UpdatePathText()
{
    // The path shown is the folder plus the name as typed. IsPageComplete works out the final
    // path, with its extension, through BaselineSavePaths.
    baseline_survey_pages::ShowPathIn(m_pPath, m_strFolder + kalvix::ui::ToCString(m_pName->text()));
}

void CBaseLineSurveyWizardSave::OnActivatePage(BOOL activate, BOOL forward)
{
    if (m_pOwner == nullptr)
        return;
    if (!activate) {
        // Only leaving backwards clears the flag. Leaving forwards keeps it, as the page has then
        // been passed.
        if (!forward)
            m_pOwner->m_bSavePageReached = 0;
        return;
    }
    const CGlobalOptions* options = m_pOwner->GetOptions();
    if (!forward || options == nullptr)
        return;
    const CVekfile* run = m_pOwner->GetCurrentRun();
    // The run, its process file and its oven may each be missing. The oven name is then empty, and
    // the suggestions below are made from that.
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    const CString oven = file != nullptr && file->GetOven() != nullptr ? file->GetOven()->GetManufacturer() : CString();
    // For this kind of process a name is suggested and selected, so that typing replaces it. For
    // others the field keeps what it holds.
    if (m_pOwner->m_nProcessKind == 10) {
        const CString recipe = file != nullptr && file->GetRecipe() != nullptr ? file->GetRecipe()->GetName() : CString();
        m_pName->setText(kalvix::ui::ToQString(SuggestBaselineFileName(oven, recipe)));
        m_pName->selectAll();
    }
    // The folder is worked out anew on every forward entry, so one browsed to on an earlier visit
    // is replaced.
    SetFolder(BaselineSaveFolder(options->GetVekfileDir(), oven, m_pOwner->m_nProcessKind));
    m_pName->setFocus();
    m_pOwner->m_bSavePageReached = 1;
}

void CBaseLineSurveyWizardSave::OnBrowse()
{
    using namespace baseline_survey_pages;
    // The folder and name are tried together as a folder first. With "D:\Runs\" and "North",
    // browsing starts in "D:\Runs\North" if that exists.
    CString start = m_strFolder + kalvix::ui::ToCString(m_pName->text());
    CGlobalOptions* options = m_pOwner != nullptr ? m_pOwner->GetOptions() : nullptr;
    const bool remember = options != nullptr && options->GetRememberLastDirectory();
    if (!kalvix::afx::IsFolderPath(start.GetString()) && options != nullptr) {
        // Not there yet: the run folder used last, else the default one.
        start = remember ? GetLastFolderForKind(options, 0) : CString();
        if (start.IsEmpty())
            start = options->GetVekfileDir();
    }
    const CString chosen = BrowseForFolder(this, start, BaselinePageText(kBaselineFolderTitle));
    // An empty result means that no folder was chosen, and the present one stays.
    if (chosen.IsEmpty())
        return;
    // SetFolder comes first so that the folder remembered below is the stored one, with its
    // trailing backslash. remember is true only when there are options, so the pointer is valid
    // there.
    SetFolder(chosen);
    if (remember)
        SetLastFolderForKind(options, m_strFolder, 0);
}

void CBaseLineSurveyWizardSave::DoDataExchange(CDataExchange* pDX)
{
    using namespace baseline_survey_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    // Nothing is loaded into the fields here, since OnActivatePage fills in the name and folder.
    if (!pDX->m_bSaveAndValidate)
        return;
    CString typed;
    CString notes;
    if (!kalvix::ui::TakeTypedText(m_pName, typed) || !kalvix::ui::TakeTypedText(m_pNotes, notes))
        pDX->Fail();
    CString name;
    // The result is 0 for a usable name and otherwise the id of the message to show. The name to
    // use comes back in the second argument.
    const int problem = CheckBaselineFileName(typed.Left(kBaselineNameLength), name);
    if (problem != 0) {
        BaselineMessage(static_cast<UINT>(problem));
        pDX->PrepareEditCtrl(IDC_NAME);
        pDX->Fail();
    }
    // The members are set after the checks have passed, so a refused name leaves the earlier name
    // and notes in place.
    m_strName = name;
    m_strNotes = notes.Left(kBaselineNotesLength);
}

int CBaseLineSurveyWizardSave::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace baseline_survey_pages;
    if (m_pOwner == nullptr)
        return 1;
    // UpdateData runs DoDataExchange, which checks the name and fills m_strName and m_strNotes. It
    // has to come before the paths are built from them.
    if (!UpdateData(TRUE))
        return 0;
    const SBaselineSavePaths paths =
        BaselineSavePaths(m_strFolder, m_strName, BaselinePageText(kBaselineRunExtension, ".vkb"));
    // The user is asked only if the file exists, and any answer but Yes keeps the page open with
    // nothing written.
    if (kalvix::afx::PathExists(paths.path.GetString()) &&
        AfxMessageBox(BaselinePageText(kBaselineReplaceFile), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CVekfile* run = m_pOwner->GetCurrentRun();
    if (run == nullptr)
        return 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run is completed and given its notes and file name before the save, so that the file
    // written contains them.
    m_pOwner->CompleteRun(false);
    run->SetNotes(m_strNotes);
    run->SetFilename(paths.path);
    // For other kinds the chosen folder is made first. The run folder is then made for all kinds,
    // and both must exist before the file is written.
    if (m_pOwner->m_nProcessKind != 10)
        kalvix::afx::MakeFolder(m_strFolder.GetString());
    kalvix::afx::MakeFolders(paths.runFolder.GetString());
    const int saved = SaveVekfileVerified(run, 0, 0, 12, this, 1);
    // The cursor is restored before the result is looked at, so it returns to normal whether or
    // not the save worked.
    QApplication::restoreOverrideCursor();
    // A run that could not be written is not taken as saved: the user stays
    // and may try another name or folder.
    return saved ? 1 : 0;
}
