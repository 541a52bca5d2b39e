#include "kalvix/setup/ui/target_profile_wizard_pages.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/target_profile_wizard.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace target_profile_pages_local {
constexpr UINT kCreationCaption = 175;
constexpr UINT kRunCaption = 177;
constexpr UINT kProbeCaption = 179;
constexpr UINT kLiquidusCaption = 295;
constexpr UINT kEditCaption = 297;
constexpr UINT kSaveCaption = 332;
constexpr UINT kTooFewSamples = 1262;
constexpr UINT kEmptyProfileName = 1097;
constexpr UINT kReplaceProfileQuestion = 1205;
constexpr UINT kProfilePattern = 1145;
constexpr UINT kProfileFilter = 1146;
constexpr UINT kProfileExtension = 1204;
constexpr UINT kProfileDialogName = 948;
constexpr int kProfileNameLimit = 254;

QRadioButton* AddProfileRadio(CDialog* page, QGridLayout* layout, int id, const char* text, int row)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text));
    layout->addWidget(page->AddControl(radio, id), row, 0);
    return radio;
}

QLabel* AddProfileLabel(CDialog* page, QGridLayout* layout, int id, int row, int column)
{
    auto* label = new QLabel;
    layout->addWidget(page->AddControl(label, id), row, column);
    return label;
}

// A run that can give a profile: loaded and with an enabled temperature probe.
bool OffersTemperatureProbe(const CVekfile* run)
{
    return run != nullptr && run->CountProbesOfType(0, false, true) > 0;
}
} // namespace target_profile_pages_local

// ---------------------------------------------------------------------------
// Creation choice

CTargetProfileSelectCreation::CTargetProfileSelectCreation(CTargetProfileWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pProfileWizard(wizard)
{
    using namespace target_profile_pages_local;
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(kCreationCaption);
    auto* layout = new QGridLayout(this);
    AddProfileRadio(this, layout, IDC_FROM_RUN, "From a recorded run", 0);
    AddProfileRadio(this, layout, IDC_FIVE_POINTS, "Ramp, soak and spike", 1);
    AddProfileRadio(this, layout, IDC_THREE_POINTS, "Straight ramp to the peak", 2);
    layout->setRowStretch(3, 1);
}

int CTargetProfileSelectCreation::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

void CTargetProfileSelectCreation::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CTargetProfileEditParameters* parameters = m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    if (parameters == nullptr)
        return;
    static const int kRadios[3] = {IDC_FROM_RUN, IDC_FIVE_POINTS, IDC_THREE_POINTS};
    if (pDX->m_bSaveAndValidate) {
        for (int kind = 0; kind < 3; ++kind)
            if (IsDlgButtonChecked(kRadios[kind])) {
                parameters->m_nCreationMethod = kind;
                break;
            }
        return;
    }
    for (int kind = 0; kind < 3; ++kind)
        CheckDlgButton(kRadios[kind], parameters->m_nCreationMethod == kind);
}

int CTargetProfileSelectCreation::GetNextChoice()
{
    const CTargetProfileEditParameters* parameters =
        m_pProfileWizard ? m_pProfileWizard->GetEditParameters() : nullptr;
    if (parameters == nullptr)
        return 0;
    return parameters->m_nCreationMethod == 1 || parameters->m_nCreationMethod == 2 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Run choice

CTargetProfileSelectProfile::CTargetProfileSelectProfile(CTargetProfileWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pProfileWizard(wizard)
{
    using namespace target_profile_pages_local;
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(kRunCaption);
    auto* layout = new QGridLayout(this);
    AddProfileRadio(this, layout, IDC_CURRENT_RUN, "The current run", 0);
    AddProfileRadio(this, layout, IDC_RUN_FILE, "A run file", 1);
    AddProfileLabel(this, layout, IDC_FILE_NAME, 2, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 2, 1);
    layout->setRowStretch(3, 1);
    for (int id : {IDC_CURRENT_RUN, IDC_RUN_FILE})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnSourceRadio(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

int CTargetProfileSelectProfile::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CTargetProfileSelectProfile::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CreateToolTips();
    AddToolTip(GetDlgItem(IDC_FILE_NAME), CString());
    IAppServices* app = GetAppServices();
    if (app == nullptr || m_pProfileWizard == nullptr)
        return FALSE;
    const bool current = target_profile_pages_local::OffersTemperatureProbe(app->GetCurrentVekfile());
    CheckDlgButton(IDC_CURRENT_RUN, current);
    CheckDlgButton(IDC_RUN_FILE, !current);
    EnableDlgItem(IDC_CURRENT_RUN, current);
    m_pProfileWizard->SetRunFileOwned(current ? 0 : 1);
    return FALSE;
}

void CTargetProfileSelectProfile::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show)
        OnSourceRadio();
}

void CTargetProfileSelectProfile::OnSourceRadio()
{
    EnableBrowse(!IsDlgButtonChecked(IDC_CURRENT_RUN));
}

void CTargetProfileSelectProfile::EnableBrowse(bool fromFile)
{
    EnableDlgItem(IDC_BROWSE, fromFile);
    if (m_pProfileWizard)
        m_pProfileWizard->EnableNext(fromFile ? !m_strPath.IsEmpty() : TRUE);
}

void CTargetProfileSelectProfile::OnBrowse()
{
    CString path;
    if (PromptFirstFileName(path, 1, 0, 0, 0, nullptr, "", this) && !path.IsEmpty()) {
        std::unique_ptr<CVekfile> run(OpenVekfile(path, 0));
        if (run) {
            m_strPath = path;
            const CString shown = GetFileNameFromPath(path);
            SetDlgItemText(IDC_FILE_NAME, FitPathToWindow(shown, GetDlgItem(IDC_FILE_NAME)));
            UpdateToolTipText(GetDlgItem(IDC_FILE_NAME), shown);
        }
    }
    EnableBrowse(true);
}

int CTargetProfileSelectProfile::IsPageComplete(BOOL /*isCurrent*/)
{
    if (m_pProfileWizard == nullptr)
        return 0;
    if (!IsDlgButtonChecked(IDC_RUN_FILE)) {
        m_pProfileWizard->SetRunFile(nullptr);
        m_pProfileWizard->SetRunFilePath(CString());
        m_pProfileWizard->SetRunFileOwned(0);
        return 1;
    }
    std::unique_ptr<CVekfile> run(m_strPath.IsEmpty() ? nullptr : OpenVekfile(m_strPath, 0));
    if (!run)
        return 0;
    run->SetFilename(GetFileNameFromPath(m_strPath));
    if (!target_profile_pages_local::OffersTemperatureProbe(run.get()))
        for (int i = 0; i < run->GetProbeCount(true); ++i)
            if (CProbeResult* probe = run->GetProbeResult(i))
                probe->SetEnabled(1);
    m_pProfileWizard->SetRunFile(run.release());
    m_pProfileWizard->SetRunFilePath(m_strPath);
    m_pProfileWizard->SetRunFileOwned(1);
    return 1;
}

// ---------------------------------------------------------------------------
// Probe choice

CTargetProfileSelectVekfileUsage::CTargetProfileSelectVekfileUsage(CTargetProfileWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pProfileWizard(wizard)
{
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(target_profile_pages_local::kProbeCaption);
    auto* layout = new QGridLayout(this);
    auto* combo = new QComboBox;
    layout->addWidget(AddControl(combo, IDC_PROBE_COMBO), 0, 0);
    layout->setRowStretch(1, 1);
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnProbeSelected(); });
}

int CTargetProfileSelectVekfileUsage::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

void CTargetProfileSelectVekfileUsage::OnActivatePage(BOOL show, BOOL forward)
{
    CVekfile* run = m_pProfileWizard ? m_pProfileWizard->GetRunFile() : nullptr;
    if (show && forward && run != nullptr)
        FillProbeCombo(run, m_pProfileWizard->GetProbeIndex());
}

void CTargetProfileSelectVekfileUsage::FillProbeCombo(const CVekfile* run, int probe)
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    combo->clear();
    if (run == nullptr)
        return;
    for (int i = 0; i < run->GetProbeCount(true); ++i) {
        const CProbeResult* result = run->GetProbeResult(i);
        if (result == nullptr || !result->IsEnabled())
            continue;
        const CString label = run->GetProbeLabel(i);
        QString text = QStringLiteral("#%1").arg(result->GetProbeNumber());
        if (!label.IsEmpty())
            text += QStringLiteral(" ") + QString::fromLocal8Bit(label.GetString());
        combo->addItem(text, i);
    }
    if (combo->count() == 0)
        return;
    const int found = combo->findData(probe);
    combo->setCurrentIndex(found >= 0 ? found : 0);
    OnProbeSelected();
}

void CTargetProfileSelectVekfileUsage::OnProbeSelected()
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    const CVekfile* run = m_pProfileWizard ? m_pProfileWizard->GetRunFile() : nullptr;
    if (run == nullptr || combo->currentIndex() < 0)
        return;
    const int index = combo->currentData().toInt();
    if (run->GetProbeResult(index) != nullptr)
        m_pProfileWizard->SetProbeIndex(index);
}

void CTargetProfileSelectVekfileUsage::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    if (pDX->m_bSaveAndValidate && m_pProfileWizard && combo->currentIndex() >= 0)
        m_pProfileWizard->SetProbeIndex(combo->currentData().toInt());
}

int CTargetProfileSelectVekfileUsage::IsPageComplete(BOOL isCurrent)
{
    const CVekfile* run = m_pProfileWizard ? m_pProfileWizard->GetRunFile() : nullptr;
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    if (run == nullptr || combo == nullptr)
        return 0;
    if (isCurrent) {
        const CProbeResult* probe =
            combo->currentIndex() >= 0 ? run->GetProbeResult(combo->currentData().toInt()) : nullptr;
        if (probe == nullptr || probe->GetValidSampleCount() < 2) {
            ShowMessageBoxText(LoadWizardString(target_profile_pages_local::kTooFewSamples), MB_ICONSTOP);
            return 0;
        }
    }
    return m_bPageComplete;
}

// ---------------------------------------------------------------------------
// Edit page

CTargetProfileEdit::CTargetProfileEdit(UINT templateId, CTargetProfileWizard* wizard)
    : CWizardDlgBase(templateId, wizard), m_pProfileWizard(wizard)
{
    m_nHelpId = templateId;
    m_strTitle = LoadWizardString(target_profile_pages_local::kEditCaption);
}

int CTargetProfileEdit::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(m_nHelpId);
}

// ---------------------------------------------------------------------------
// Liquidus

CTargetProfileLiquidus::CTargetProfileLiquidus(CTargetProfileWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pProfileWizard(wizard)
{
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(target_profile_pages_local::kLiquidusCaption);
    auto* layout = new QGridLayout(this);
    auto* edit = new QLineEdit;
    layout->addWidget(AddControl(edit, IDC_LIQUIDUS), 0, 0);
    target_profile_pages_local::AddProfileLabel(this, layout, IDC_UNIT, 0, 1);
    layout->setRowStretch(1, 1);
}

int CTargetProfileLiquidus::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CTargetProfileLiquidus::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    if (const CUnitsFormatter* formatter = m_pProfileWizard ? m_pProfileWizard->GetUnitsFormatter() : nullptr)
        SetDlgItemText(IDC_UNIT, CString(formatter->GetTemperatureUnitText().c_str()));
    return FALSE;
}

void CTargetProfileLiquidus::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    m_bShown = show ? 1 : 0;
    if (!show)
        return;
    UpdateData(FALSE);
    GetDlgItem(IDC_LIQUIDUS)->setFocus(Qt::OtherFocusReason);
}

void CTargetProfileLiquidus::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pProfileWizard == nullptr || m_pProfileWizard->GetUnitsFormatter() == nullptr)
        return;
    CDegreesC liquidus = m_pProfileWizard->GetLiquidusTemperature();
    CUnitsExchange::DDX_Temperature(pDX, IDC_LIQUIDUS, liquidus, true);
    if (!pDX->m_bSaveAndValidate)
        return;
    CUnitsExchange::DDV_Temperature(pDX, liquidus.GetCelsius(), CDegreesC(kLowestLiquidus, kUnitCelsius),
                                    CDegreesC(kHighestLiquidus, kUnitCelsius), true);
    m_pProfileWizard->SetLiquidusTemperature(liquidus);
}

// ---------------------------------------------------------------------------
// Save page

CTargetProfileSave::CTargetProfileSave(CTargetProfileWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pProfileWizard(wizard)
{
    using namespace target_profile_pages_local;
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(kSaveCaption);
    auto* layout = new QGridLayout(this);
    AddProfileLabel(this, layout, IDC_FOLDER, 0, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    auto* list = new CFileListBox;
    layout->addWidget(AddControl(list, IDC_FILE_LIST), 1, 0, 1, 2);
    auto* name = new QLineEdit;
    name->setMaxLength(kProfileNameLimit);
    layout->addWidget(AddControl(name, IDC_NAME), 2, 0);
    layout->setRowStretch(3, 1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(list, &CFileListBox::currentRowChanged, this, [this](int) { OnFileListSelect(); });
}

int CTargetProfileSave::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CTargetProfileSave::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CGlobalOptions* options = m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr;
    const bool fixed = options != nullptr && options->GetFixToleranceDir();
    GetDlgItem(IDC_BROWSE)->setVisible(!fixed);
    GetDlgItem(IDC_FILE_LIST)->setVisible(fixed);
    if (fixed)
        GetDlgItemAs<CFileListBox>(IDC_FILE_LIST)
            ->Fill(options->GetToleranceDir(),
                   CString("*") + LoadWizardString(target_profile_pages_local::kProfilePattern),
                   options->GetSearchSubToleranceDir(), false);
    CreateToolTips();
    AddToolTip(GetDlgItem(IDC_FOLDER), CString());
    return FALSE;
}

void CTargetProfileSave::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    CGlobalOptions* options = m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr;
    if (!show || options == nullptr)
        return;
    if (const CToleranceCurve* profile = m_pProfileWizard->GetTargetProfile()) {
        m_strEntryPath = profile->GetFilename();
        m_strFileName = RemoveFileExtension(GetFileNameFromPath(m_strEntryPath));
        m_strFolder = GetDirectoryFromPath(m_strEntryPath);
        if (m_strFolder.IsEmpty() || !QFileInfo(QString::fromLocal8Bit(m_strFolder.GetString())).isDir())
            m_strFolder = options->GetToleranceDir();
    }
    UpdateData(FALSE);
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    ShowFolder();
}

void CTargetProfileSave::ShowFolder()
{
    SetDlgItemText(IDC_FOLDER, FitPathToWindow(m_strFolder, GetDlgItem(IDC_FOLDER)));
    if (GetToolTips() != nullptr)
        UpdateToolTipText(GetDlgItem(IDC_FOLDER), m_strFolder);
}

void CTargetProfileSave::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strFileName);
}

void CTargetProfileSave::OnBrowse()
{
    using namespace target_profile_pages_local;
    CGlobalOptions* options = m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr;
    CString path = options ? options->GetToleranceDir() : m_strFolder;
    SFilePromptRequest prompt{.filterId = kProfileFilter, .defaultExtensionId = kProfilePattern, .path = &path,
                              .open = 0, .preview = 0, .fileName = GetDlgItemText(IDC_NAME),
                              .kindNameId = kProfileDialogName, .parent = this, .options = options};
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    m_pProfileWizard->SetTargetProfilePath(path);
    m_strFileName = RemoveFileExtension(GetFileNameFromPath(path));
    SetDlgItemText(IDC_NAME, m_strFileName);
    m_strFolder = GetDirectoryFromPath(path);
    ShowFolder();
}

void CTargetProfileSave::OnFileListSelect()
{
    auto* list = GetDlgItemAs<CFileListBox>(IDC_FILE_LIST);
    const CString chosen = list ? list->GetSelectedFileName() : CString();
    if (chosen.IsEmpty())
        return;
    SetDlgItemText(IDC_NAME, RemoveFileExtension(GetFileNameFromPath(chosen)));
    m_strFolder = GetDirectoryFromPath(chosen);
    ShowFolder();
}

int CTargetProfileSave::IsPageComplete(BOOL isCurrent)
{
    using namespace target_profile_pages_local;
    if (!UpdateData(TRUE) || m_pProfileWizard == nullptr)
        return 0;
    CToleranceCurve* profile = m_pProfileWizard->GetTargetProfile();
    if (profile == nullptr)
        return 0;
    CString path;
    if (!ResolveToleranceCurveSavePath(m_strFileName, m_strFolder, LoadWizardString(kProfileExtension), isCurrent,
                                       kEmptyProfileName, path)) {
        if (isCurrent)
            GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
        return 0;
    }
    if (!MayWriteToleranceCurveFile(path, m_strEntryPath, m_pProfileWizard->IsEditingExisting(),
                                    kReplaceProfileQuestion))
        return 0;
    profile->SetFilename(path);
    m_pProfileWizard->SetTargetProfilePath(path);
    return m_pProfileWizard->SaveTargetProfile() ? 1 : 0;
}
