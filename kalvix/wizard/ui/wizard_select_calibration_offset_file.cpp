/*
 * Lets the user choose between no calibration offset file and one from a list, starting with none.
 * The radio buttons only enable or disable the list and Browse; the choice itself is read when
 * UpdateData(TRUE) runs DoDataExchange. That step either copies the file name to the wizard's text
 * or calls ApplyToRun, which changes the run immediately. Browse feeds the same list, so the list
 * selection is the one source of the chosen name.
 */
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"

#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace wizard_calibration_offset_page {
constexpr UINT kCalibrationOffsetTitle = 2621;
constexpr UINT kCalibrationOffsetFilter = 1197;
constexpr UINT kCalibrationOffsetExtension = 1198;
constexpr UINT kCalibrationOffsetKindName = 2392;
constexpr UINT kCalibrationOffsetNoneChosen = 2435;

// Null when there are no application services; callers test the result before using it.
CGlobalOptions* CalibrationPageOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// A calibration offset file: it loads and is no logger correction.
bool IsCalibrationOffsetFile(const CString& path)
{
    CMeasurementCorrection correction;
    // The load comes first, because the logger flag says something about the file only once it has
    // been read.
    return LoadMeasurementCorrection(&correction, path, 0) && correction.m_nLoggerCorrection == 0;
}
} // namespace wizard_calibration_offset_page

// The output text is not owned: it is written during later data exchanges and must outlive the
// page.
CWizardSelectCalibrationOffsetFile::CWizardSelectCalibrationOffsetFile(CWizard* wizard, int apply, CString* output)
    : CWizardDlgBase(IDD_WIZARD_SELECT_CALIBRATION_OFFSET, wizard), m_bApply(apply), m_pOutput(output)
{
    m_nHelpId = IDD_WIZARD_SELECT_CALIBRATION_OFFSET;
    auto* rows = new QVBoxLayout(this);
    auto* use = new QRadioButton(QStringLiteral("Use this calibration offset file:"), this);
    auto* none = new QRadioButton(QStringLiteral("Do not use a calibration offset file"), this);
    auto* list = new CFileListBox(this);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(use, kUseFileId);
    AddControl(none, kNoneId);
    AddControl(list, kListId);
    AddControl(browse, kBrowseId);
    rows->addWidget(none);
    rows->addWidget(use);
    rows->addWidget(list, 1);
    rows->addWidget(browse, 0, Qt::AlignLeft);
    // Qt emits clicked for user clicks and not for setChecked, so code that checks a button must
    // call EnableChoice itself, as OnInitDialog does.
    connect(use, &QRadioButton::clicked, this, [this] { OnUseFile(); });
    connect(none, &QRadioButton::clicked, this, [this] { OnNone(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
}

BOOL CWizardSelectCalibrationOffsetFile::OnInitDialog()
{
    using namespace wizard_calibration_offset_page;
    CWizardDlgBase::OnInitDialog();
    // Without options the list stays empty and Browse stays visible, but Browse then returns at
    // once.
    if (CGlobalOptions* options = CalibrationPageOptions()) {
        GetDlgItem(kBrowseId)->setVisible(options->GetFixVekfileDir() == 0);
        GetDlgItemAs<CFileListBox>(kListId)->Fill(options->GetVekfileDir(),
                                                  CString("*") + LoadWizardString(kCalibrationOffsetExtension),
                                                  options->GetSearchSubVekfileDir(), true);
    }
    GetDlgItemAs<QRadioButton>(kNoneId)->setChecked(true);
    EnableChoice(false);
    return TRUE;
}

CString CWizardSelectCalibrationOffsetFile::GetPageTitle()
{
    return LoadWizardString(wizard_calibration_offset_page::kCalibrationOffsetTitle);
}

int CWizardSelectCalibrationOffsetFile::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(m_nHelpId) : 0;
}

void CWizardSelectCalibrationOffsetFile::EnableChoice(bool useFile)
{
    GetDlgItem(kListId)->setEnabled(useFile);
    GetDlgItem(kBrowseId)->setEnabled(useFile);
}

void CWizardSelectCalibrationOffsetFile::OnUseFile()
{
    // A click has already checked the button; this matters when the method is called directly. The
    // two buttons share a parent, so Qt unchecks the other one.
    GetDlgItemAs<QRadioButton>(kUseFileId)->setChecked(true);
    EnableChoice(true);
}

void CWizardSelectCalibrationOffsetFile::OnNone()
{
    GetDlgItemAs<QRadioButton>(kNoneId)->setChecked(true);
    EnableChoice(false);
}

void CWizardSelectCalibrationOffsetFile::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    // HideFinish returns 1 for this page, so Finish has to be switched on here when the page ends
    // a wizard of kind 3 or 15. The direction of entry makes no difference.
    if (activate && (m_nWizardKind == 3 || m_nWizardKind == 15) && m_bLastPage && GetWizard() != nullptr) {
        GetWizard()->ShowFinish(TRUE);
        GetWizard()->EnableFinish(TRUE);
        GetWizard()->EnableNext(FALSE);
    }
}

int CWizardSelectCalibrationOffsetFile::IsPageComplete(BOOL isCurrent)
{
    // The controls are read here only when this is both the last and the current page. Otherwise
    // the page reports complete without an exchange, and neither output nor run is touched by this
    // call.
    if (m_bLastPage && isCurrent)
        return UpdateData(TRUE) ? 1 : 0;
    return 1;
}

void CWizardSelectCalibrationOffsetFile::Browse()
{
    using namespace wizard_calibration_offset_page;
    CGlobalOptions* options = CalibrationPageOptions();
    if (options == nullptr)
        return;
    // The prompt starts from the run-file folder and writes the chosen path back into this local
    // through request.path.
    CString path = options->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = kCalibrationOffsetFilter;
    request.defaultExtensionId = kCalibrationOffsetExtension;
    request.path = &path;
    request.className = "CMeasurementCorrection";
    request.rootPath = "MeasurementCorrection";
    request.kindNameId = kCalibrationOffsetKindName;
    request.fixedFolder = options->GetFixVekfileDir();
    request.searchSubFolders = 1;
    request.parent = this;
    request.options = options;
    request.validator = [](const CString& chosen) { return IsCalibrationOffsetFile(chosen); };
    if (PromptFileName(request) != IDOK)
        return;
    // The file goes into the list instead of m_strChosenFile, because DoDataExchange empties that
    // member and reads the list selection.
    GetDlgItemAs<CFileListBox>(kListId)->AddFile(path, true);
}

void CWizardSelectCalibrationOffsetFile::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    IAppServices* services = GetAppServices();
    // Leaves the earlier choice and output as they were. ApplyToRun relies on this test when it
    // uses the services and the units formatter without checking them.
    if (services == nullptr || services->GetUnitsFormatter() == nullptr)
        return;
    // Emptied before the selection is checked, so a refused exchange leaves no stale name behind.
    // With apply set it is not filled again.
    if (m_pOutput != nullptr)
        m_pOutput->Empty();
    m_strChosenFile.Empty();
    if (GetDlgItemAs<QRadioButton>(kUseFileId)->isChecked()) {
        m_strChosenFile = GetDlgItemAs<CFileListBox>(kListId)->GetSelectedFileName();
        if (m_strChosenFile.IsEmpty()) {
            pDX->PrepareCtrl(kListId);
            AfxMessageBox(LoadWizardString(wizard_calibration_offset_page::kCalibrationOffsetNoneChosen),
                          MB_OK | MB_ICONEXCLAMATION);
            // The exchange has to end here, as Fail does in MFC: ApplyToRun takes an empty name to
            // mean none and would remove the run's correction.
            pDX->Fail();
        }
    }
    if (!m_bApply) {
        if (m_pOutput != nullptr)
            *m_pOutput = m_strChosenFile;
        return;
    }
    ApplyToRun();
}

void CWizardSelectCalibrationOffsetFile::ApplyToRun()
{
    CVekfile* run = nullptr;
    // A source that is set has the final word: if it returns null, the document's current run is
    // not tried instead.
    if (m_runSource)
        run = m_runSource();
    else if (IDownloadRunFiles* files = GetDownloadRunFiles())
        run = files->GetCurrentRun();
    const CUnitsFormatter* units = GetAppServices()->GetUnitsFormatter();
    if (run == nullptr)
        return;
    if (m_strChosenFile.IsEmpty()) {
        run->SetMeasurementCorrection(nullptr, false);
    } else {
        auto correction = std::make_unique<CMeasurementCorrection>();
        // A file that does not load (the loader says why) changes nothing.
        if (!LoadMeasurementCorrection(correction.get(), m_strChosenFile, 1))
            return;
        // The run takes over the correction; until this release the unique_ptr frees it, for
        // instance when the load fails.
        run->SetMeasurementCorrection(correction.release(), false);
    }
    // Reached after a removal as well as after a change, so that the run's corrections are applied
    // again without the old file.
    run->ApplyMeasurementCorrections(units->GetTemperatureUnit() != 1 ? 1 : 0);
}
