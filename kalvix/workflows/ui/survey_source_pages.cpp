/*
 * Three wizard pages gather what a uniformity survey starts from: the run to survey, the probe
 * calibration and the probes that take part. The pages keep little themselves; paths, runs, modes
 * and counts go to the owning wizard, and set points and probe flags to its survey parameters.
 * Browse handlers store only a path, while IsPageComplete opens or imports the file and hands the
 * result to the wizard. The calibration page therefore depends on the first page having set a
 * survey source, and its range check on the set points held by then. The probe page keeps a local
 * selection that it loads on entering forward and writes back on leaving forward.
 */
#include "kalvix/workflows/ui/survey_source_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace survey_source_pages {
namespace {
constexpr UINT kSelectRunTitle = 2426;
constexpr UINT kNoRunFileMessage = 2427;
constexpr UINT kNoTextFileMessage = 2428;
constexpr UINT kImportFailedMessage = 41782;
constexpr UINT kTextFilterId = 2562;
constexpr UINT kAlreadySurveyMessage = 2564;
constexpr UINT kCalibrationTitle = 2434;
constexpr UINT kNoCalibrationMessage = 2435;
constexpr UINT kNotCoveredMessage = 2503;
constexpr UINT kCalibrationFilterId = 1197;
constexpr UINT kNoRunCorrectionText = 1515;
constexpr UINT kProbeCountTitle = 409;
// The type key under which IsPageComplete looks up the survey parameters in a run's recipe; the
// result is still put through a dynamic_cast before use.
constexpr int kFurnaceSurveyParametersType = 18;
// The comparisons with this limit are strict, so 20 probes still count as one logger and 21 are
// the first to select several.
constexpr int kSeveralLoggersFrom = 20;
constexpr UINT kProbeButtonPrefixText = 33658;
constexpr UINT kMoreProbesText = 41931;
constexpr UINT kProbeCountLabelText = 41977;
constexpr int kSurveyProbeButtonSize = 25;
// The pitch is the button size plus a gap of 2, and serves to work out how many buttons fit in the
// bank's width.
constexpr int kSurveyProbeButtonPitch = 27;
// Probe numbers start at 1, so button j carries 10000 - 1 + j: probe 1 has 10000 and probe 12 has
// 10011.
constexpr int kSurveyProbeButtonFirstId = 10000;

int ShowSurveySourceHelp(UINT topic)
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(topic) : 0;
}

// Null when no application services are present, so callers test the result and fall back to an
// empty folder, zero flags or no colours.
CGlobalOptions* SurveySourceOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

const CUnitsFormatter* SurveySourceFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// The run of a text file, or null after showing the importer's error.
std::unique_ptr<CVekfile> ImportSurveyText(const CString& path, const CUnitsFormatter* formatter)
{
    // The formatter is handed over before ImportRun, since the import works with it.
    CCSVImport importer(path);
    importer.SetUnitsFormatter(formatter);
    std::unique_ptr<CVekfile> run = importer.ImportRun();
    if (!run) {
        // The importer's own error text is placed in the translated sentence; if that sentence
        // comes out empty, the error text is shown alone, so a failure is still reported.
        const CString message = FillWizardFormat(LoadWizardString(kImportFailedMessage), {importer.GetErrorText()});
        AfxMessageBox(message.IsEmpty() ? importer.GetErrorText() : message, MB_OK | MB_ICONEXCLAMATION,
                      kImportFailedMessage);
    }
    return run;
}

// Gives the lowest and highest set point in Celsius. Without parameters, or with an empty list,
// both results are 0, so the caller gets defined values in every case and the range query is not
// made on an empty list.
void SurveySetPointRange(const CFurnaceSurveyAnalysisParameters* parameters, double& lowest, double& highest)
{
    CDegreesC low(0.0, kUnitCelsius);
    CDegreesC high(0.0, kUnitCelsius);
    if (parameters != nullptr && parameters->GetSetPointCount() > 0)
        parameters->GetSetPointTemperatureRange(low, high);
    lowest = low.GetCelsius();
    highest = high.GetCelsius();
}

// A path shortened to its static's width, the whole path in its tooltip.
void ShowFittedPath(CWizardDlgBase* page, int id, const CString& path)
{
    QWidget* control = page->GetDlgItem(id);
    page->SetDlgItemText(id, FitPathToWindow(path, control));
    page->UpdateToolTipText(control, path);
}

// No button group is made here: the page relies on Qt's rule that radio buttons sharing a parent
// exclude one another, so a second independent set of choices on the same page would need its own
// group.
QRadioButton* AddSurveyRadio(CWizardDlgBase* page, QLayout* layout, int id, UINT textId, const char* text)
{
    auto* radio = new QRadioButton(OperatorModeLabel(textId, text));
    layout->addWidget(page->AddControl(radio, id));
    return radio;
}
} // namespace
} // namespace survey_source_pages

// --- the run to survey ---

CTempUniformitySurveySelectVekfileDlg::CTempUniformitySurveySelectVekfileDlg(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SELECT_EXISTING_SURVEY_RUN, wizard), m_pOwner(wizard)
{
    using namespace survey_source_pages;
    auto* layout = new QVBoxLayout(this);
    AddSurveyRadio(this, layout, IDC_CURRENT_RUN, 41806, "The run open in the program");
    AddSurveyRadio(this, layout, IDC_RUN_FILE, 41807, "A run file");
    auto* browseRun = new QPushButton(OperatorModeLabel(41801, "Browse..."));
    layout->addWidget(AddControl(browseRun, IDC_BROWSE_RUN));
    layout->addWidget(AddControl(new QLabel, IDC_RUN_NAME));
    AddSurveyRadio(this, layout, IDC_TEXT_FILE, 41808, "A text file to import");
    auto* browseText = new QPushButton(OperatorModeLabel(41801, "Browse..."));
    layout->addWidget(AddControl(browseText, IDC_BROWSE_TEXT));
    layout->addWidget(AddControl(new QLabel, IDC_TEXT_NAME));
    layout->addStretch();
    connect(browseRun, &QPushButton::clicked, this, [this] { OnBrowseVekfile(); });
    connect(browseText, &QPushButton::clicked, this, [this] { OnBrowseTextFile(); });
    // A change of choice emits toggled from the button switched off as well as the one switched
    // on, so UpdateControls runs more than once per click; it only derives the enabled states from
    // the radios and can be repeated freely.
    for (int id : {IDC_CURRENT_RUN, IDC_RUN_FILE, IDC_TEXT_FILE})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::toggled, this, [this] { UpdateControls(); });
}

BOOL CTempUniformitySurveySelectVekfileDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // The current run is the preferred choice, but only if the wizard has one; otherwise its radio
    // is disabled and the run file is preselected.
    const bool hasCurrent = m_pOwner != nullptr && m_pOwner->GetCurrentRunFile() != nullptr;
    EnableDlgItem(IDC_CURRENT_RUN, hasCurrent ? TRUE : FALSE);
    CheckDlgButton(hasCurrent ? IDC_CURRENT_RUN : IDC_RUN_FILE, 1);
    UpdateControls();
    // The chosen files' names show whole in their tooltips.
    CreateToolTips();
    // The tooltips are registered empty here so that ShowFittedPath has an entry to update once a
    // file is chosen.
    for (int id : {IDC_RUN_NAME, IDC_TEXT_NAME})
        AddToolTip(GetDlgItem(id), CString());
    return TRUE;
}

// Lets at most one Browse button be enabled. The run file is tested first and takes precedence, so
// the text button also requires that the run file is not checked.
void CTempUniformitySurveySelectVekfileDlg::UpdateControls()
{
    EnableDlgItem(IDC_BROWSE_RUN, IsDlgButtonChecked(IDC_RUN_FILE) == 1 ? TRUE : FALSE);
    EnableDlgItem(IDC_BROWSE_TEXT,
                  IsDlgButtonChecked(IDC_RUN_FILE) != 1 && IsDlgButtonChecked(IDC_TEXT_FILE) == 1 ? TRUE : FALSE);
}

CString CTempUniformitySurveySelectVekfileDlg::GetPageTitle()
{
    return OperatorModeText(survey_source_pages::kSelectRunTitle, "Choose the Survey Data");
}

int CTempUniformitySurveySelectVekfileDlg::OnHelp()
{
    return survey_source_pages::ShowSurveySourceHelp(IDD_SELECT_EXISTING_SURVEY_RUN);
}

void CTempUniformitySurveySelectVekfileDlg::OnBrowseVekfile()
{
    if (m_pOwner == nullptr)
        return;
    CString path = m_pOwner->GetRunFilePath();
    if (PromptFirstFileName(path, 1, 0, 0, 0, {}, nullptr, this, survey_source_pages::SurveySourceOptions()) == 0)
        return;
    // The run is opened only to prove that the file can be read and to build its display name. It
    // is dropped on return; the wizard keeps the path, and IsPageComplete opens the file again. A
    // file that does not open leaves the earlier path in place.
    std::unique_ptr<CVekfile> run(OpenVekfile(path, 1));
    if (!run)
        return;
    m_pOwner->SetRunFilePath(path);
    // The run's name as the program names run files, with its folder.
    survey_source_pages::ShowFittedPath(this, IDC_RUN_NAME, BuildVekfileFileName(path, run->GetRunType(), path));
}

void CTempUniformitySurveySelectVekfileDlg::OnBrowseTextFile()
{
    using namespace survey_source_pages;
    if (m_pOwner == nullptr)
        return;
    CGlobalOptions* options = SurveySourceOptions();
    CString path = options != nullptr ? options->GetVekfileDir() : CString();
    SFilePromptRequest request;
    request.filterId = kTextFilterId;
    // The request points at this local path, which holds the starting folder before the prompt and
    // is read as the chosen file after it, so it has to outlive the PromptFileName call.
    request.path = &path;
    request.preview = 0;
    request.fixedFolder = options != nullptr ? options->GetFixVekfileDir() : 0;
    request.searchSubFolders = options != nullptr ? options->GetSearchSubVekfileDir() : 0;
    // The validator runs a complete import and discards the run, so a file is accepted only if it
    // really imports. ImportSurveyText shows the reason for a failure itself; a missing formatter
    // refuses the file without a message.
    request.validator = [](const CString& chosen) {
        const CUnitsFormatter* formatter = SurveySourceFormatter();
        return formatter != nullptr && ImportSurveyText(chosen, formatter) != nullptr;
    };
    request.parent = this;
    if (PromptFileName(request) == 0)
        return;
    m_pOwner->SetImportFilePath(path);
    ShowFittedPath(this, IDC_TEXT_NAME, path);
}

// Turns the checked choice into the wizard's survey run and source: 1 for the current run, 2 for a
// run file, 3 for an imported text file. It returns 0 to refuse the page. The missing-path checks
// come before anything is stored, so a forgotten file leaves the wizard's earlier run and source
// unchanged.
int CTempUniformitySurveySelectVekfileDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace survey_source_pages;
    const CUnitsFormatter* formatter = SurveySourceFormatter();
    if (formatter == nullptr)
        return 0;
    if (m_pOwner == nullptr)
        return 1;
    if (IsDlgButtonChecked(IDC_RUN_FILE) == 1 && m_pOwner->GetRunFilePath().IsEmpty()) {
        OperatorModeMessage(kNoRunFileMessage, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (IsDlgButtonChecked(IDC_TEXT_FILE) == 1 && m_pOwner->GetImportFilePath().IsEmpty()) {
        OperatorModeMessage(kNoTextFileMessage, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CVekfile* run = nullptr;
    if (IsDlgButtonChecked(IDC_CURRENT_RUN) == 1) {
        // The current run is already held by the wizard, so no separate survey run is set;
        // clearing it also stops a file chosen on an earlier pass from remaining as the survey
        // run.
        m_pOwner->SetSurveyRunFile(nullptr);
        m_pOwner->SetSurveySource(1);
        run = m_pOwner->GetCurrentRunFile();
    } else if (IsDlgButtonChecked(IDC_RUN_FILE) == 1) {
        CVekfile* opened = OpenVekfile(m_pOwner->GetRunFilePath(), 1);
        if (opened == nullptr)
            return 0;
        m_pOwner->SetSurveyRunFile(opened);
        m_pOwner->SetSurveySource(2);
        run = opened;
    } else {
        std::unique_ptr<CVekfile> imported = ImportSurveyText(m_pOwner->GetImportFilePath(), formatter);
        if (!imported)
            return 0;
        // The plain pointer is taken before release, because the unique_ptr is empty afterwards
        // and the checks below still need the run. From the release on, this function no longer
        // deletes it.
        run = imported.get();
        m_pOwner->SetSurveyRunFile(imported.release());
        m_pOwner->SetSurveySource(3);
    }
    // Only the current-run choice can arrive here with null, as the other two have returned on
    // failure. There is then no recipe to read and the page is accepted.
    if (run == nullptr)
        return 1;
    const CRecipe* recipe = run->GetRecipe();
    // Null when the run has no recipe, when the recipe holds no such parameters, or when the entry
    // found is of another class. In each case the wizard's survey parameters stay as they are.
    auto* carried = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                            recipe->FindAnalysisParameters(kFurnaceSurveyParametersType, 0))
                                      : nullptr;
    if (run->IsFurnaceSurveyRun() && OperatorModeMessage(kAlreadySurveyMessage, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
        return 0;
    CFurnaceSurveyAnalysisParameters* survey = m_pOwner->GetSurveyParameters();
    if (survey == nullptr || carried == nullptr)
        return 1;
    *survey = *carried;
    // The copy above replaces the wizard's parameters as a whole, so gaps are filled only after
    // it. A survey without set points gets one default point whose lower tolerance is the negative
    // of the upper: a default tolerance of 5 would give +5 and -5.
    if (survey->GetSetPointCount() == 0) {
        const bool fahrenheit = formatter->GetTemperatureUnit() == 1 /* Fahrenheit */;
        const uniformity_survey::SSetPointDefaults first = uniformity_survey::FirstSetPoint(fahrenheit);
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(first.temperature, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(first.tolerance, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-first.tolerance, kUnitCelsius));
        survey->AddSetPoint(point);
    }
    // A selection total of zero means that the copied parameters bring no probes, so the selection
    // is set up from the run itself; an existing selection is kept.
    if (survey->GetProbeSelectionTotal() == 0)
        survey->InitialiseProbeSelection(run);
    return 1;
}

void CTempUniformitySurveySelectVekfileDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    // The flag is raised only when the page is left forwards; entering it or going back leaves the
    // flag alone.
    if (!activate && forward && m_pOwner != nullptr)
        m_pOwner->SetCheckFlag(true);
}

// --- the probe calibration ---

CTempUniformitySurveyApplyCalibrationDlg::CTempUniformitySurveyApplyCalibrationDlg(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SURVEY_APPLY_CALIBRATION, wizard), m_pOwner(wizard)
{
    using namespace survey_source_pages;
    auto* layout = new QVBoxLayout(this);
    // The sentences wrap at the page's edge.
    for (int id : {IDC_HEADING, IDC_RUN_TEXT}) {
        auto* sentence = new QLabel;
        sentence->setWordWrap(true);
        layout->addWidget(AddControl(sentence, id));
    }
    AddSurveyRadio(this, layout, IDC_RUN_CORRECTION, 41809, "Apply the correction the run carries");
    layout->addWidget(AddControl(new QLabel, IDC_RUN_CORRECTION_PATH));
    AddSurveyRadio(this, layout, IDC_FILE, 41810, "Apply a calibration file");
    layout->addWidget(AddControl(new QLabel, IDC_FILE_PATH));
    auto* browse = new QPushButton(OperatorModeLabel(41801, "Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE));
    AddSurveyRadio(this, layout, IDC_NONE, 41811, "Apply no calibration");
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseCorrection(); });
    for (int id : {IDC_RUN_CORRECTION, IDC_FILE, IDC_NONE})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::toggled, this, [this] { UpdateControls(); });
}

BOOL CTempUniformitySurveyApplyCalibrationDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // The corrections' paths show whole in their tooltips.
    CreateToolTips();
    // Both path labels get an empty tooltip now, which OnActivatePage and OnBrowseCorrection fill
    // through ShowFittedPath.
    for (int id : {IDC_RUN_CORRECTION_PATH, IDC_FILE_PATH})
        AddToolTip(GetDlgItem(id), CString());
    return TRUE;
}

CString CTempUniformitySurveyApplyCalibrationDlg::GetPageTitle()
{
    return OperatorModeText(survey_source_pages::kCalibrationTitle, "Probe Calibration");
}

int CTempUniformitySurveyApplyCalibrationDlg::OnHelp()
{
    return survey_source_pages::ShowSurveySourceHelp(IDD_SURVEY_APPLY_CALIBRATION);
}

void CTempUniformitySurveyApplyCalibrationDlg::UpdateControls()
{
    EnableDlgItem(IDC_BROWSE, IsDlgButtonChecked(IDC_FILE) == 1 ? TRUE : FALSE);
}

// Decides whether the page shows the run's own correction. Source 0 means that the first page has
// not set a source yet, so there is nothing to offer; the run must also have probe data.
bool CTempUniformitySurveyApplyCalibrationDlg::OffersRunCorrection() const
{
    if (m_pOwner == nullptr || m_pOwner->GetSurveySource() == 0)
        return false;
    const CVekfile* run = m_pOwner->GetSurveyRun();
    // Only a correction the run (or a logger of its set) carries is offered:
    // a run downloaded without one is not said to have one.
    return run != nullptr && run->HasProbeData(true, false, false) && CVekfile::HasCorrection(run, 0, true);
}

void CTempUniformitySurveyApplyCalibrationDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    // The page is set up only on entering forwards, since the run may have changed on the page
    // before. Coming back to it keeps the radios and texts as the user left them.
    if (!activate || !forward || m_pOwner == nullptr)
        return;
    m_bRunOffered = OffersRunCorrection();
    for (int id : {IDC_RUN_CORRECTION, IDC_RUN_CORRECTION_PATH, IDC_RUN_TEXT})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(m_bRunOffered);
    if (m_bRunOffered) {
        const CVekfile* run = m_pOwner->GetSurveyRun();
        const CMeasurementCorrection* carried = m_pOwner->GetSurveyRunCorrection();
        // A path is shown only for a run without overlays. With several loggers one path could not
        // stand for the whole set, so the label shows the "(none)" text although the correction is
        // still offered.
        const bool oneLogger = run != nullptr && run->GetOverlayCount() == 0;
        const CString path = oneLogger && carried != nullptr ? carried->GetFilePath()
                                                             : OperatorModeText(survey_source_pages::kNoRunCorrectionText,
                                                                                "(none)");
        survey_source_pages::ShowFittedPath(this, IDC_RUN_CORRECTION_PATH, path);
        SetDlgItemText(IDC_HEADING, LoadWizardString(2464));
        SetDlgItemText(IDC_RUN_TEXT, LoadWizardString(2465) + " " + LoadWizardString(2466));
    } else {
        SetDlgItemText(IDC_HEADING, LoadWizardString(2467));
    }
    // The choice made before (on this page, or for the run's last survey)
    // stands; otherwise the run's correction where it carries one, else a
    // file.
    int chosen = m_bRunOffered ? IDC_RUN_CORRECTION : IDC_FILE;
    // An earlier choice overrides the default. Mode 0 selects none and mode 1 the file. Mode 2
    // keeps the run's correction if it is offered; if the new run carries none, the choice falls
    // to the file, so a hidden radio is never the checked one.
    if (m_pOwner->IsCalibrationChosen()) {
        const int mode = m_pOwner->GetCalibrationMode();
        if (mode == 0)
            chosen = IDC_NONE;
        else if (mode == 1 || !m_bRunOffered)
            chosen = IDC_FILE;
    }
    for (int id : {IDC_RUN_CORRECTION, IDC_FILE, IDC_NONE})
        CheckDlgButton(id, id == chosen ? 1 : 0);
    // The file chosen before, or the one the run surveyed last was
    // calibrated with.
    survey_source_pages::ShowFittedPath(this, IDC_FILE_PATH, m_pOwner->GetCalibrationFilePath());
    UpdateControls();
}

// Asks the user only if the correction does not span the set points, and a Yes accepts it all the
// same. With set points of 100, 250 and 400 the range to cover is 100 to 400. The wizard pointer
// is used untested, so callers have to check it first.
bool CTempUniformitySurveyApplyCalibrationDlg::AcceptRange(const CMeasurementCorrection& correction) const
{
    double lowest = 0.0;
    double highest = 0.0;
    survey_source_pages::SurveySetPointRange(m_pOwner->GetSurveyParameters(), lowest, highest);
    if (correction.CoversRange(lowest, highest))
        return true;
    return OperatorModeMessage(survey_source_pages::kNotCoveredMessage, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Serves as the file prompt's validator. Files that do not load and files marked as a logger
// correction are refused without a message here; for the others the range question decides.
bool CTempUniformitySurveyApplyCalibrationDlg::ValidateCorrectionFile(const CString& path)
{
    CMeasurementCorrection correction;
    if (LoadMeasurementCorrection(&correction, path, 1) == 0 || correction.m_nLoggerCorrection != 0)
        return false;
    if (m_pOwner == nullptr || m_pOwner->GetSurveyParameters() == nullptr)
        return false;
    return AcceptRange(correction);
}

void CTempUniformitySurveyApplyCalibrationDlg::OnBrowseCorrection()
{
    using namespace survey_source_pages;
    if (m_pOwner == nullptr)
        return;
    CGlobalOptions* options = SurveySourceOptions();
    CString path = options != nullptr ? options->GetVekfileDir() : CString();
    SFilePromptRequest request;
    request.filterId = kCalibrationFilterId;
    request.path = &path;
    request.className = "CMeasurementCorrection";
    request.rootPath = "MeasurementCorrection";
    request.fixedFolder = options != nullptr ? options->GetFixVekfileDir() : 0;
    request.searchSubFolders = options != nullptr ? options->GetSearchSubVekfileDir() : 0;
    // The lambda holds this page's pointer, which is sound because the request lives only as long
    // as this call.
    request.validator = [this](const CString& chosen) { return ValidateCorrectionFile(chosen); };
    request.parent = this;
    if (PromptFileName(request) == 0)
        return;
    CMeasurementCorrection check;
    if (LoadMeasurementCorrection(&check, path, 1) == 0)
        return;
    m_pOwner->SetCalibrationFilePath(path);
    // The validator has already put the range question for this file, so the check is switched off
    // to keep IsPageComplete from asking a second time on Next.
    m_pOwner->SetCalibrationRangeCheck(0);
    survey_source_pages::ShowFittedPath(this, IDC_FILE_PATH, path);
}


// Stores the calibration mode that OnActivatePage reads back later: 2 for the run's correction, 1
// for a file, 0 for none. A load failure or a refused range returns 0 before the mode is set, so
// the previous mode stands.
int CTempUniformitySurveyApplyCalibrationDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    if (m_pOwner == nullptr || m_pOwner->GetSurveyParameters() == nullptr)
        return 0;
    if (IsDlgButtonChecked(IDC_FILE) == 1 && m_pOwner->GetCalibrationFilePath().IsEmpty()) {
        OperatorModeMessage(survey_source_pages::kNoCalibrationMessage, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (IsDlgButtonChecked(IDC_RUN_CORRECTION) == 1) {
        const CMeasurementCorrection* carried = m_pOwner->GetSurveyRunCorrection();
        // The range is tested only where the wizard returns a single correction; without one the
        // run's correction is accepted without a question.
        if (carried != nullptr && !AcceptRange(*carried))
            return 0;
        m_pOwner->SetCalibrationMode(2);
        return 1;
    }
    if (IsDlgButtonChecked(IDC_FILE) == 1) {
        // The file is loaded afresh, since only its path was kept when it was chosen. The
        // unique_ptr frees the correction on both refusals below; on success release hands it to
        // the wizard.
        auto calibration = std::make_unique<CMeasurementCorrection>();
        if (LoadMeasurementCorrection(calibration.get(), m_pOwner->GetCalibrationFilePath(), 1) == 0)
            return 0;
        if (m_pOwner->GetCalibrationRangeCheck() != 0 && !AcceptRange(*calibration))
            return 0;
        m_pOwner->SetCalibrationMode(1);
        m_pOwner->SetProbeCalibration(calibration.release());
        return 1;
    }
    m_pOwner->SetCalibrationMode(0);
    // Choosing none also clears the wizard's probe calibration, so a file accepted on an earlier
    // pass does not stay behind.
    m_pOwner->SetProbeCalibration(nullptr);
    return 1;
}

// --- the number of probes ---

CTempUniformitySurveySelectNoOfProbes::CTempUniformitySurveySelectNoOfProbes(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SURVEY_NUMBER_OF_PROBES, wizard), m_pOwner(wizard)
{
    using namespace survey_source_pages;
    auto* layout = new QVBoxLayout(this);
    auto* count = new QLineEdit;
    // The field says what it asks for.
    auto* countRow = new QHBoxLayout;
    auto* countLabel = new QLabel(kalvix::ui::ToQString(OperatorModeText(kProbeCountLabelText, "Number of probes:")));
    countLabel->setBuddy(count);
    countRow->addWidget(AddControl(countLabel, IDC_PROBE_COUNT_LABEL));
    countRow->addWidget(AddControl(count, IDC_PROBE_COUNT));
    countRow->addStretch();
    layout->addLayout(countRow);
    AddSurveyRadio(this, layout, IDC_ONE_LOGGER, 41812, "One logger carries every probe");
    AddSurveyRadio(this, layout, IDC_SEVERAL_LOGGERS, 41813, "Several loggers share the probes");
    // The probes as a row of toggle buttons, More probes beside it.
    auto* row = new QHBoxLayout;
    m_pBank = new CProbeButtonBank(this);
    m_pBank->setFixedWidth(kProbeBankWidth);
    row->addWidget(AddControl(m_pBank, IDC_PROBE_BANK));
    auto* more = new QPushButton(kalvix::ui::ToQString(OperatorModeText(kMoreProbesText, "More probes...")));
    row->addWidget(AddControl(more, IDC_MORE_PROBES));
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    // Integer division rounds down, and one button's width is held back first. A bank 300 wide
    // would give (300 - 25) / 27 = 10 buttons, taking 270 of the 300.
    m_nButtonsPerRow = (kProbeBankWidth - kSurveyProbeButtonSize) / kSurveyProbeButtonPitch;
    // Qt sends textEdited only for the user's own typing, so the number written by UpdateData does
    // not start OnProbeCountChanged and rebuild the buttons.
    connect(count, &QLineEdit::textEdited, this, [this] { OnProbeCountChanged(); });
    connect(more, &QPushButton::clicked, this, [this] { OnMoreProbes(); });
}

// Makes one row of buttons at most, whatever the count: with room for 10 and a count of 30, ten
// buttons are made and the More probes button gives access to the rest. The new buttons do not
// show the selection yet, so callers follow with ExchangeProbeButtons(0).
void CTempUniformitySurveySelectNoOfProbes::BuildProbeButtons(int count)
{
    using namespace survey_source_pages;
    m_pBank->RemoveAll();
    const CGlobalOptions* options = SurveySourceOptions();
    CProbeColors* colours = options != nullptr ? const_cast<CGlobalOptions*>(options)->GetProbeColors() : nullptr;
    const CString prefix = OperatorModeText(kProbeButtonPrefixText, "#");
    const int made = std::min(count, m_nButtonsPerRow);
    for (int j = 1; j <= made; ++j) {
        auto* button = new CProbeButton;
        button->SetPushOnPushOff(1);
        button->setFixedSize(kSurveyProbeButtonSize, kSurveyProbeButtonSize);
        CString caption;
        caption.Format("%d", j);
        button->SetCaption(prefix + caption);
        if (colours != nullptr)
            button->SetTextColour(colours->GetProbeColour(j - 1, -1));
        button->SetUserData(new int(kSurveyProbeButtonFirstId - 1 + j));
        m_pBank->AddButton(button);
    }
    if (QWidget* more = GetDlgItem(IDC_MORE_PROBES))
        more->setVisible(made < count);
    // At least 1 is passed even if no button was made, so the bank is never given a row length of
    // zero.
    m_pBank->SetButtonsPerRow(std::max(made, 1));
    m_pBank->ArrangeButtons();
}

// Copies between buttons and flags: nonzero reads the buttons into m_selection, zero shows the
// flags on the buttons. A latched button means a probe left out, a normal one a probe taking part.
// The loop ends at the shorter of the two lists, so probes without a button keep their flags.
void CTempUniformitySurveySelectNoOfProbes::ExchangeProbeButtons(int toSelection)
{
    FitSelection();
    for (int j = 0; j < m_pBank->GetButtonCount() && j < static_cast<int>(m_selection.size()); ++j) {
        CEnhancedButton* button = m_pBank->GetButton(j);
        if (button == nullptr)
            continue;
        int& flag = m_selection[static_cast<std::size_t>(j)];
        if (toSelection)
            flag = button->GetState() == CEnhancedButton::StateNormal && !button->IsLatched() ? 1 : 0;
        else
            button->SetState(flag != 0 ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
    }
    if (!toSelection)
        m_pBank->ArrangeButtons();
}

void CTempUniformitySurveySelectNoOfProbes::OnMoreProbes()
{
    // The buttons are read first so that the list opens with the clicks made on this page. The
    // dialog then works on a copy, and cancelling it leaves m_selection unchanged.
    ExchangeProbeButtons(1);
    const CGlobalOptions* options = survey_source_pages::SurveySourceOptions();
    CProbeColors* colours = options != nullptr ? const_cast<CGlobalOptions*>(options)->GetProbeColors() : nullptr;
    std::vector<int> chosen = m_selection;
    // The probe list's usual shape for the count (12 a line, 24 beyond 96
    // probes), at most the 408 probes it can show.
    constexpr int kMostListedProbes = 408;
    const int listed = std::min(m_nProbeCount, kMostListedProbes);
    int rows = 0, perRow = 0;
    GetProbeButtonLayout(listed, rows, perRow);
    CProbeListDlg list(this, rows, perRow, listed, colours, nullptr, nullptr, &chosen, 1, nullptr, 1, 0);
    if (list.DoModal() != IDOK)
        return;
    // Whatever nonzero value the list returns is stored as 1, and the buttons are then redrawn
    // from the flags.
    for (std::size_t i = 0; i < m_selection.size() && i < chosen.size(); ++i)
        m_selection[i] = chosen[i] != 0 ? 1 : 0;
    ExchangeProbeButtons(0);
}

BOOL CTempUniformitySurveySelectNoOfProbes::OnInitDialog()
{
    const CGlobalOptions* options = survey_source_pages::SurveySourceOptions();
    // The count used for the last survey is the starting value; without options the member keeps
    // the value it had.
    if (options != nullptr)
        m_nProbeCount = options->GetNumberOfMultipleLoggerProbesTUS();
    CWizardDlgBase::OnInitDialog();
    const bool several = m_nProbeCount > survey_source_pages::kSeveralLoggersFrom;
    CheckDlgButton(IDC_ONE_LOGGER, several ? 0 : 1);
    CheckDlgButton(IDC_SEVERAL_LOGGERS, several ? 1 : 0);
    return TRUE;
}

CString CTempUniformitySurveySelectNoOfProbes::GetPageTitle()
{
    return OperatorModeText(survey_source_pages::kProbeCountTitle, "Probes");
}

int CTempUniformitySurveySelectNoOfProbes::OnHelp()
{
    return survey_source_pages::ShowSurveySourceHelp(IDD_SURVEY_NUMBER_OF_PROBES);
}

// Brings the selection to one flag per probe. Added probes start selected and flags past the new
// end are lost: {1, 0} fitted to 4 gives {1, 0, 1, 1}, and fitted to 1 gives {1}. A negative count
// is taken as 0, because the cast would otherwise ask for an enormous size.
void CTempUniformitySurveySelectNoOfProbes::FitSelection()
{
    m_selection.resize(static_cast<std::size_t>(std::max(m_nProbeCount, 0)), 1);
}

// Probe numbers count from 0 here, unlike the captions; a number outside the selection is reported
// as not selected.
bool CTempUniformitySurveySelectNoOfProbes::IsProbeSelected(int probe) const
{
    return probe >= 0 && probe < static_cast<int>(m_selection.size()) && m_selection[static_cast<std::size_t>(probe)] != 0;
}

void CTempUniformitySurveySelectNoOfProbes::SetProbeSelected(int probe, bool selected)
{
    if (probe < 0 || probe >= static_cast<int>(m_selection.size()))
        return;
    m_selection[static_cast<std::size_t>(probe)] = selected ? 1 : 0;
    // The flag is set in any case, the button only if the bank returns one, as not every probe has
    // a button.
    if (CEnhancedButton* button = m_pBank->GetButton(probe))
        button->SetState(selected ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
}

void CTempUniformitySurveySelectNoOfProbes::OnProbeCountChanged()
{
    bool ok = false;
    const int value = QString(GetDlgItemText(IDC_PROBE_COUNT).GetString()).trimmed().toInt(&ok);
    // Empty, non-numeric or out-of-range text is ignored while typing, so the last valid count and
    // its buttons stay until the text is valid again.
    if (!ok || value < 1 || value > kMostSurveyProbes)
        return;
    // The order matters: the clicks are saved under the old count, the flags are fitted to the new
    // one, and only then are the buttons rebuilt and set from them. Rebuilding first would lose
    // the clicks, since the old buttons are removed.
    ExchangeProbeButtons(1);
    m_nProbeCount = value;
    FitSelection();
    BuildProbeButtons(m_nProbeCount);
    ExchangeProbeButtons(0);
    // The choice moves only towards several loggers, from 21 probes up and if that radio is
    // enabled. Lowering the count again leaves the choice to the user.
    if (value > survey_source_pages::kSeveralLoggersFrom && GetDlgItem(IDC_SEVERAL_LOGGERS)->isEnabled()) {
        CheckDlgButton(IDC_SEVERAL_LOGGERS, 1);
        CheckDlgButton(IDC_ONE_LOGGER, 0);
    }
}

void CTempUniformitySurveySelectNoOfProbes::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROBE_COUNT, m_nProbeCount);
    // On saving, the count is checked against its limits before the selection is fitted to it;
    // when the fields are only being filled, the selection is left alone.
    if (pDX->m_bSaveAndValidate) {
        DDV_MinMaxInt(pDX, m_nProbeCount, 1, kMostSurveyProbes);
        FitSelection();
    }
}

void CTempUniformitySurveySelectNoOfProbes::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    // Going back neither loads nor stores anything, whether the page is being entered or left.
    if (m_pOwner == nullptr || !forward)
        return;
    CFurnaceSurveyAnalysisParameters* survey = m_pOwner->GetSurveyParameters();
    if (activate) {
        // The survey's selection is its list 0, one flag per probe.
        m_selection.clear();
        if (survey != nullptr)
            for (int probe = 0; probe < survey->GetRunProbeCount(0); ++probe)
                m_selection.push_back(survey->IsProbeSelected(0, probe));
        // The survey may hold a different number of flags than the page's count: three flags with
        // a count of 5 leave probes 4 and 5 selected. The fitting comes before the buttons are
        // built and set from the flags.
        FitSelection();
        UpdateData(FALSE);
        BuildProbeButtons(m_nProbeCount);
        ExchangeProbeButtons(0);
        if (QWidget* count = GetDlgItem(IDC_PROBE_COUNT))
            count->setFocus();
        return;
    }
    // The last clicks exist only in the buttons, so they are read into the flags before these are
    // written to the survey.
    ExchangeProbeButtons(1);
    m_pOwner->m_bMultipleLoggers = IsDlgButtonChecked(IDC_SEVERAL_LOGGERS) == 1 ? 1 : 0;
    m_pOwner->m_nProbeCount = m_nProbeCount;
    if (CGlobalOptions* options = survey_source_pages::SurveySourceOptions())
        options->SetNumberOfMultipleLoggerProbesTUS(m_nProbeCount);
    if (survey != nullptr) {
        // The survey's selection is rebuilt rather than edited: the old lists are cleared, a
        // single list is created and sized to the new count, and only then are the flags set, so
        // no entries of a longer earlier selection remain.
        survey->ClearProbeSelection();
        survey->CreateProbeSelection(1);
        survey->ResetProbeSelection(0, m_nProbeCount);
        for (int probe = 0; probe < m_nProbeCount; ++probe)
            survey->SetProbeSelected(0, probe, IsProbeSelected(probe) ? 1 : 0);
    }
}
