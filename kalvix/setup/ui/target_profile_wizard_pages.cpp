/*
 * Builds the pages that gather a target profile's source, run, probe and liquidus and then save
 * it. Each page lays out its controls in its constructor and moves values through the wizard's
 * accessors, so the wizard is the state the pages share: the run page sets the run, the probe page
 * reads it back through GetRunFile and stores a probe index, and the save page writes the profile
 * out. IsPageComplete does more than answer: on the run and save pages a result of 1 means the
 * wizard has already been changed.
 */
#include "kalvix/setup/ui/target_profile_wizard_pages.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/curve_wizard_page_parts.h"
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
// Text ids: the captions and kTooFewSamples are loaded by the pages themselves, while ids such as
// kEmptyProfileName and kReplaceProfileQuestion are handed on as numbers to the shared save
// helpers.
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

// The radio is registered under its id because the pages find it again that way, through
// IsDlgButtonChecked or GetDlgItemAs. No button group is made: Qt radio buttons that share a
// parent exclude one another by default.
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
    // The position in this table is the stored creation method: 0 from a run, 1 for ramp, soak and
    // spike, 2 for the straight ramp. Reordering it would change the meaning of m_nCreationMethod,
    // which GetNextChoice tests too.
    static const int kRadios[3] = {IDC_FROM_RUN, IDC_FIVE_POINTS, IDC_THREE_POINTS};
    if (pDX->m_bSaveAndValidate) {
        // The first checked radio wins; when none is checked the stored method stays as it was.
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

// Reads the stored method, not the radios, so DoDataExchange must have saved the page's values
// first. Methods 1 and 2 give 1; 0 and any other value, say 5, give 0, as do missing parameters.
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
    // Qt emits clicked for a user's click and not for setChecked, so a radio set by code does not
    // reach OnSourceRadio; the call in OnActivatePage covers that case.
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
    IAppServices* app = GetAppServices();
    if (app == nullptr || m_pProfileWizard == nullptr)
        return FALSE;
    // InitRunChoice reports whether the current run is the choice. That run is the document's, so
    // the wizard must not count it as its own. IsPageComplete sets the flag again from the radio
    // checked at that time.
    const bool current = curve_wizard_page_parts::InitRunChoice(*this, IDC_CURRENT_RUN, IDC_RUN_FILE, IDC_FILE_NAME,
                                                                app->GetCurrentVekfile());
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
    curve_wizard_page_parts::EnableRunBrowse(*this, IDC_BROWSE, fromFile, m_strPath);
}

void CTargetProfileSelectProfile::OnBrowse()
{
    curve_wizard_page_parts::BrowseRunFile(*this, IDC_FILE_NAME, m_strPath);
    EnableBrowse(true);
}

// Settles the run for the pages that follow. Only a checked file radio leads to opening m_strPath;
// otherwise the wizard is reset to the document's run. When the file cannot be opened the answer
// is 0 and the wizard keeps the run, path and flag it had.
int CTargetProfileSelectProfile::IsPageComplete(BOOL /*isCurrent*/)
{
    if (m_pProfileWizard == nullptr)
        return 0;
    if (!IsDlgButtonChecked(IDC_RUN_FILE)) {
        // Null does not mean that there is no run: GetRunFile then falls back to the document's
        // current run. The path and the owned flag are cleared along with it, so nothing remains
        // of a file chosen on an earlier visit.
        m_pProfileWizard->SetRunFile(nullptr);
        m_pProfileWizard->SetRunFilePath(CString());
        m_pProfileWizard->SetRunFileOwned(0);
        return 1;
    }
    std::unique_ptr<CVekfile> run = curve_wizard_page_parts::OpenChosenRun(m_strPath);
    if (!run)
        return 0;
    // After release the unique_ptr no longer deletes the run, so the wizard's raw pointer is what
    // keeps it, and the owned flag below must go with it.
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
    m_pPreview = new CSimpleGraphView;
    m_pPreview->setMinimumSize(320, 180);
    m_pPreview->SetLegendVisible(TRUE);
    m_pPreview->Create(this, IDC_PREVIEW_AREA);
    layout->addWidget(AddControl(m_pPreview, IDC_PREVIEW_AREA), 0, 0);
    auto* combo = new CProbeColourComboBox;
    layout->addWidget(AddControl(combo, IDC_PROBE_COMBO), 1, 0);
    layout->setRowStretch(0, 1);
    // Qt emits activated for a user's pick only, not for setCurrentIndex, so FillProbeCombo has to
    // call OnProbeSelected itself.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnProbeSelected(); });
}

int CTargetProfileSelectVekfileUsage::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

void CTargetProfileSelectVekfileUsage::OnActivatePage(BOOL show, BOOL forward)
{
    CVekfile* run = m_pProfileWizard ? m_pProfileWizard->GetRunFile() : nullptr;
    // Only a forward step refills the page, since the run may have been changed on an earlier
    // page. Coming back from a later page keeps the view and the combo's choice.
    if (show && forward && run != nullptr) {
        m_pPreview->SetVekfile(run);
        FillProbeCombo(run, m_pProfileWizard->GetProbeIndex());
    }
}

void CTargetProfileSelectVekfileUsage::FillProbeCombo(const CVekfile* run, int probe)
{
    auto* combo = GetDlgItemAs<CProbeColourComboBox>(IDC_PROBE_COMBO);
    combo->Clear();
    CGlobalOptions* options = m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr;
    if (run == nullptr || options == nullptr)
        return;
    // The run's own enabled temperature probes in their colours.
    combo->SetProbeColors(options->GetProbeColors());
    FillProbeComboBox(combo, options->GetProbeColors(), options->GetLoggerColors(), run, 0, true, true, nullptr);
    if (combo->count() == 0)
        return;
    // The item data is the probe's index in the run, which differs from the row when probes are
    // left out. With probes 0, 2 and 5 listed, probe 5 is found at row 2; probe 1 is not found,
    // findData gives -1 and row 0 is taken.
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
    // The view highlights by probe number while the wizard stores the index, so the two values are
    // not interchangeable. Where the run has no result at that index, both the highlight and the
    // wizard's choice stay as they were.
    if (const CProbeResult* probe = run->GetProbeResult(index)) {
        m_pPreview->HighlightProbe(probe->GetProbeNumber());
        m_pProfileWizard->SetProbeIndex(index);
    }
}

void CTargetProfileSelectVekfileUsage::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    // Saves only: loading is left to FillProbeCombo, as the items depend on the run. An empty
    // combo has the current index -1 and leaves the wizard's probe alone.
    if (pDX->m_bSaveAndValidate && m_pProfileWizard && combo->currentIndex() >= 0)
        m_pProfileWizard->SetProbeIndex(combo->currentData().toInt());
}

int CTargetProfileSelectVekfileUsage::IsPageComplete(BOOL isCurrent)
{
    const CVekfile* run = m_pProfileWizard ? m_pProfileWizard->GetRunFile() : nullptr;
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    if (run == nullptr || combo == nullptr)
        return 0;
    // The samples are checked, and the message shown, only when this is the current page;
    // otherwise the page answers without a message. One valid sample is refused and two pass; an
    // empty combo is refused with the same message.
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
    // The template id comes from the caller, so help goes by m_nHelpId here, where the other pages
    // can use their fixed IDD.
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
    ExchangeLiquidus(pDX, IDC_LIQUIDUS, m_pProfileWizard);
}

// Static, with the field's id and the wizard passed in, so another page with a liquidus field can
// call it. Without a wizard or a units formatter the field is left untouched.
void CTargetProfileLiquidus::ExchangeLiquidus(CDataExchange* pDX, int id, CTargetProfileWizard* wizard)
{
    if (wizard == nullptr || wizard->GetUnitsFormatter() == nullptr)
        return;
    CDegreesC liquidus = wizard->GetLiquidusTemperature();
    CUnitsExchange::DDX_Temperature(pDX, id, liquidus, true);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Both the value and the limits are compared in Celsius, whatever unit the field uses: 1200
    // degrees Fahrenheit is about 649 degrees Celsius and lies within the limits, although the
    // typed number is above 1000.
    CUnitsExchange::DDV_Temperature(pDX, liquidus.GetCelsius(), CDegreesC(kLowestLiquidus, kUnitCelsius),
                                    CDegreesC(kHighestLiquidus, kUnitCelsius), true);
    wizard->SetLiquidusTemperature(liquidus);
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
    curve_wizard_page_parts::InitSaveFolder(*this, m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr,
                                            IDC_BROWSE, IDC_FILE_LIST, IDC_FOLDER,
                                            CString("*") + LoadWizardString(target_profile_pages_local::kProfilePattern));
    return FALSE;
}

void CTargetProfileSave::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    CGlobalOptions* options = m_pProfileWizard ? m_pProfileWizard->GetGlobalOptions() : nullptr;
    if (!show || options == nullptr)
        return;
    // Name and folder come from the profile's own file name: a path ending in setups/ramp.abc
    // gives a folder ending in setups and the name ramp. With no profile the fields keep what they
    // held.
    if (const CToleranceCurve* profile = m_pProfileWizard->GetTargetProfile()) {
        // Kept apart from the path chosen later: MayWriteToleranceCurveFile gets both, and so can
        // tell the profile's own file from another one that would be replaced.
        m_strEntryPath = profile->GetFilename();
        m_strFileName = RemoveFileExtension(GetFileNameFromPath(m_strEntryPath));
        m_strFolder = GetDirectoryFromPath(m_strEntryPath);
        // A profile may have no folder yet, or one that no longer exists; either way the folder
        // from the options is used.
        if (m_strFolder.IsEmpty() || !QFileInfo(kalvix::ui::ToQString(m_strFolder)).isDir())
            m_strFolder = ToleranceCurveSaveFolder(options);
    }
    UpdateData(FALSE);
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    ShowFolder();
}

void CTargetProfileSave::ShowFolder()
{
    curve_wizard_page_parts::ShowSaveFolder(*this, IDC_FOLDER, m_strFolder);
}

void CTargetProfileSave::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strFileName);
}

void CTargetProfileSave::OnBrowse()
{
    using namespace target_profile_pages_local;
    CString path;
    if (m_pProfileWizard &&
        curve_wizard_page_parts::PromptSaveFile(*this, m_pProfileWizard->GetGlobalOptions(), kProfileFilter,
                                                kProfilePattern, kProfileDialogName, IDC_NAME, IDC_FOLDER,
                                                m_strFileName, m_strFolder, &path))
        m_pProfileWizard->SetTargetProfilePath(path);
}

void CTargetProfileSave::OnFileListSelect()
{
    curve_wizard_page_parts::TakeListedFile(*this, IDC_FILE_LIST, IDC_NAME, IDC_FOLDER, m_strFolder);
}

// Checks and saves in one go, so a result of 1 means that SaveTargetProfile has reported success.
// Any step can stop it with 0: the field exchange, a missing profile, the name, the question about
// replacing, and the save itself.
int CTargetProfileSave::IsPageComplete(BOOL isCurrent)
{
    using namespace target_profile_pages_local;
    // This exchange must come first, as it brings the typed name into m_strFileName, from which
    // the path is made.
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
    // SaveTargetProfile takes no path, so the profile and the wizard are given it beforehand. On a
    // later visit OnActivatePage reads this file name back as the entry path.
    profile->SetFilename(path);
    m_pProfileWizard->SetTargetProfilePath(path);
    return m_pProfileWizard->SaveTargetProfile() ? 1 : 0;
}
