/*
 * Runs the reflow baseline survey in two forms: a full set of pages that prepares oven and logger,
 * downloads a run and bands it, or, when a run is passed in, a single tolerance page for that run.
 * The constructor seeds the band widths, CreatePages gives the pages pointers to that shared
 * state, and DefineSequence must come later because it reads a flag CreatePages sets.
 * PrepareToleranceCurve and BuildToleranceCurve turn the widths into an envelope held by the
 * wizard, which ApplyZoneBandsToCurve reshapes by zone. StoreResult finally moves the envelope
 * into the recipe.
 */
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"

#include "kalvix/workflows/ui/wizard_sequence.h"
#include "kalvix/analysisui/ui/advanced_tolerances_dlg.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/reflow_survey_band_page.h"
#include "kalvix/prediction/ui/reflow_survey_logger_pages.h"
#include "kalvix/prediction/ui/reflow_survey_oven_recipe_page.h"
#include "kalvix/prediction/ui/reflow_survey_oven_start_page.h"
#include "kalvix/prediction/ui/reflow_survey_tolerance_page.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "kalvix/workflows/reflow_survey_envelope.h"
#include "kalvix/workflows/reflow_survey_rules.h"

namespace reflow_baseline_survey_wizard {
namespace {

constexpr int kSurveyPicture = 3278;
constexpr UINT kSurveyCaption = 746;
constexpr UINT kSurveyEditFinish = 337;
constexpr UINT kSurveyUntitled = 149;
constexpr int kSurveyRunType = 6;
constexpr int kSurveyOperatorRunType = 7;
constexpr short kSurveyAnalysisType = 17;
constexpr int kSurveyHelpAndCancelAndFinish = 1;
constexpr int kSurveyBatteryHostKind = 16;
// Where each shared page stands and the template it is made from.
constexpr struct {
    int page;
    UINT templateId;
} kSurveySharedPages[] = {{kReflowSurveyPageNewOrExisting, 5248}, {kReflowSurveyPageOvenRecipe, 3258},
                          {kReflowSurveyPageOvenStart, 3298},     {kReflowSurveyPageTolerance, 3244},
                          {kReflowSurveyPageSave, 3116}};

// Gives null for a null recipe, for one without parameters of this analysis type, and for an entry
// of another class, so callers need a single null test.
CReflowMarquonAnalysisParameters* SurveyParameters(CRecipe* recipe)
{
    return recipe != nullptr ? dynamic_cast<CReflowMarquonAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(kSurveyAnalysisType, 0))
                             : nullptr;
}

CString SurveyText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace
} // namespace reflow_baseline_survey_wizard

// A non-null run selects editing: its recipe and oven supply the starting values. Without a run
// the default widths apply and the wizard starts with two bands.
CReflowMarquonBaseLineSurveyWizard::CReflowMarquonBaseLineSurveyWizard(QWidget* parent, CCommsManager* manager,
                                                                       CVekfile* run, CGlobalOptions* options)
    : CBaseLineSurveyWizard(parent, manager, options), m_pEditedRun(run),
      m_pProcessFile(std::make_unique<CProcessFile>()), m_pToleranceCurve(std::make_unique<CToleranceCurve>()),
      m_pBandSettings(std::make_unique<CToleranceCurveAdditionalParameters>()),
      m_pAnalysisParameters(std::make_unique<CReflowMarquonAnalysisParameters>(0))
{
    using namespace reflow_baseline_survey_wizard;
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (run != nullptr) {
        m_nButtonMode = kSurveyHelpAndCancelAndFinish;
        m_strFinishText = SurveyText(kSurveyEditFinish);
        // Must come before the band settings are filled below, since it loads m_innerBand and
        // m_outerBand from the recipe and those two values are copied into the settings.
        if (recipe != nullptr)
            LoadSurveyBands(recipe);
        if (const COven* oven = run->GetOven())
            m_pAnalysisParameters->SetZoneCount(oven->GetZoneCount(0, 1));
    } else {
        SetTitlePrefix(SurveyText(kSurveyCaption));
    }
    // An existing survey run chosen on the first page is copied into the
    // baseline run; it starts with a reflow recipe of its own.
    auto* file = new CProcessFile;
    auto* defaultRecipe = new CReflowRecipe;
    // The two ownership flags pass the recipe to the process file and the file to the baseline
    // run, which is why nothing here deletes either of them.
    file->SetRecipe(defaultRecipe, 1);
    file->SetOwnsRecipe(1);
    GetBaselineRun()->SetProcessFile(file);
    GetBaselineRun()->SetProcessFileOwned(true);

    const CToleranceCurve* edited = recipe != nullptr ? recipe->GetToleranceCurve(0) : nullptr;
    CToleranceCurveAdditionalParameters& bands = *m_pBandSettings;
    // An edited run whose recipe is missing or has no tolerance curve matches neither branch, so
    // the band settings and m_bSingleBand then keep their initial values.
    if (run != nullptr && edited != nullptr) {
        // The stored form has one width per band, so the same value goes to the upper and the
        // lower side. An outer width of 5 becomes 5 degrees above and 5 below.
        bands.m_tempOuterUpper = CDegreesC(m_outerBand, kUnitCelsius);
        bands.m_tempOuterLower = CDegreesC(m_outerBand, kUnitCelsius);
        bands.m_tempInnerUpper = CDegreesC(m_innerBand, kUnitCelsius);
        bands.m_tempInnerLower = CDegreesC(m_innerBand, kUnitCelsius);
        // Only a count of exactly 2 means two bands: 2 gives 0, while 1 or any other count gives
        // 1.
        m_bSingleBand = edited->GetBandCount() == 2 ? 0 : 1;
    } else if (run == nullptr) {
        bands.m_tempOuterUpper = CDegreesC(kSurveyDefaultOuterBand, kUnitCelsius);
        bands.m_tempOuterLower = CDegreesC(kSurveyDefaultOuterBand, kUnitCelsius);
        bands.m_tempInnerUpper = CDegreesC(SurveyDefaultInnerBand(false), kUnitCelsius);
        bands.m_tempInnerLower = CDegreesC(SurveyDefaultInnerBand(false), kUnitCelsius);
        m_bSingleBand = 0;
    }
    m_nWizardKind = kReflowSurveyWizardKind;
    m_nProcessKind = kReflowSurveyWizardKind;
    SetShowSequenceNumber(0);
    SetDefaultPicture(kSurveyPicture);
}

// Defined here, where the headers of the classes held by the unique_ptr members are included,
// because destroying such a member needs the complete type.
CReflowMarquonBaseLineSurveyWizard::~CReflowMarquonBaseLineSurveyWizard() = default;

// Makes a page without adding it, so the caller owns the result until it passes it to AddPage. An
// unknown page id gives null, which CreatePages treats as a failure.
CWizardDlgBase* CReflowMarquonBaseLineSurveyWizard::CreateSharedPage(int page)
{
    switch (page) {
    case kReflowSurveyPageNewOrExisting:
        return new CBaseLineSurveyWizardNewBaseline(this);
    case kReflowSurveyPageSave:
        return new CBaseLineSurveyWizardSave(this);
    case kReflowSurveyPageOvenRecipe:
        return new CReflowMarquonBaseLineSurveySelectOvenRecipe(this, m_pProcessFile.get());
    case kReflowSurveyPageOvenStart:
        return new CReflowMarquonBaseLineSurveySetOvenStart(this, &m_nFullZoom);
    case kReflowSurveyPageTolerance:
        // The oven start page and this page share m_nFullZoom. Editing creates no oven start page,
        // so the tolerance page gets null there instead of the shared variable.
        return new CReflowMarquonBaseLineSurveyEditTolerance(this, IsEditMode() ? nullptr : &m_nFullZoom,
                                                             m_pBandSettings.get());
    default:
        return nullptr;
    }
}

// The edited run takes precedence over the current one. Building, zone banding and storing all ask
// here, which keeps them working on the same run. The result can be null, and they test for it.
CVekfile* CReflowMarquonBaseLineSurveyWizard::GetSurveyRun() const
{
    if (m_pEditedRun != nullptr)
        return m_pEditedRun;
    return GetCurrentRun();
}

// Returns 1 once the pages are added and 0 when it cannot proceed; each failure return comes
// before the first AddPage, so a failed call leaves no partial set of pages.
int CReflowMarquonBaseLineSurveyWizard::CreatePages()
{
    using namespace reflow_baseline_survey_wizard;
    CCommsManager* manager = GetCommsManager();
    CGlobalOptions* options = GetOptions();
    if (options == nullptr || manager == nullptr)
        return 0;
    // The help id is separate from the template because several pages open the help of another
    // one; the connect and identify pages, for example, both use 3279.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT helpId) {
        page->m_nHelpId = helpId;
        AddPage(page, templateId);
    };
    if (IsEditMode()) {
        CWizardDlgBase* tolerance = CreateSharedPage(kReflowSurveyPageTolerance);
        if (tolerance == nullptr)
            return 0;
        add(tolerance, 3244, 3244);
        return 1;
    }
    // Every page this wizard shows must be there before any is added.
    std::vector<CWizardDlgBase*> shared;
    for (const auto& entry : kSurveySharedPages)
        shared.push_back(CreateSharedPage(entry.page));
    if (std::find(shared.begin(), shared.end(), nullptr) != shared.end()) {
        // None of these pages has been passed to AddPage yet, so they must be freed here. The list
        // holds at least one null, and deleting null has no effect.
        for (CWizardDlgBase* page : shared)
            delete page;
        return 0;
    }
    // Looks a page up by id and returns it with its template. An id absent from the table yields a
    // null page, which add would dereference, so the table must cover each id in the two ranges
    // walked below.
    const auto sharedPage = [&shared](int page) {
        for (std::size_t i = 0; i < std::size(kSurveySharedPages); ++i)
            if (kSurveySharedPages[i].page == page)
                return std::make_pair(shared[i], kSurveySharedPages[i].templateId);
        return std::make_pair(static_cast<CWizardDlgBase*>(nullptr), 0u);
    };
    // The transport is chosen before the link is fetched, and that one link is then given to all
    // the logger pages.
    manager->ChooseTransport(0, 0);
    ICommsLink* comms = manager->GetCommsLink();
    for (int page = kReflowSurveyPageNewOrExisting; page <= kReflowSurveyPageOvenRecipe; ++page) {
        const auto [made, templateId] = sharedPage(page);
        add(made, templateId, templateId);
    }
    add(new CReflowMarquonBaseLineSurveyOvenSetup(this, m_pProcessFile.get()), 3259, 3259);
    add(new CReflowMarquonBaseLineSurveyOvenStabilize(this), 3260, 3260);
    add(new CProfileWizardConnectCommunicationsLead(this, -1, -1, 0, IDD_CONNECT_LEAD, comms), IDD_CONNECT_LEAD, 3279);
    auto* identify = new CResetLoggerProgressDlg(this, comms, {.identifyOnly = true, .checkLoggerType = true});
    identify->m_iWizardKind = kReflowSurveyWizardKind;
    // The same call is made for the programming page below, so both pages accept the same logger
    // types. A change made to only one of them could let a logger pass identification and be
    // refused later.
    AcceptReflowSurveyLoggerTypes(identify, options);
    add(identify, IDD_RESET_PROGRESS, 3279);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, kSurveyBatteryHostKind, 1, kSurveyPicture);
    // The page keeps the address of a wizard member, so the flag is shared between them and not
    // copied.
    battery->m_pOperatorModeFlag = &m_bLoggerAttributes;
    add(battery, IDD_WIZARD_BATTERY, 3267);
    add(new CReflowMarquonBaseLineSurveySelectProbes(this, comms), IDD_REFLOW_SURVEY_PROBES, IDD_REFLOW_SURVEY_PROBES);
    auto* program = new CReflowMarquonBaseLineSurveyResetLoggerProgressDlg(this, comms, kSurveyPicture);
    program->m_iWizardKind = kReflowSurveyWizardKind;
    AcceptReflowSurveyLoggerTypes(program, options);
    add(program, IDD_RESET_PROGRESS, 3265);
    add(new CReflowMarquonBaseLineSurveyInformLoggerReset(this, comms, 1428, 3265, IDD_REFLOW_SURVEY_INFORM_RESET),
        IDD_REFLOW_SURVEY_INFORM_RESET, 3265);
    add(new CReflowMarquonBaseLineSurveyInformDownloadLogger(this, comms, -1), IDD_WIZARD_INFORM_DOWNLOAD, 3266);
    auto* download = new CReflowMarquonDownloadLoggerProgressDlg(this, comms, kSurveyPicture);
    // A second pointer to a page that is also handed to AddPage; it is for reaching the page later
    // and must not be used to delete it.
    m_pDownloadPage = download;
    add(download, IDD_DOWNLOAD_PROGRESS, 107);
    // The page works directly on the wizard's own band state through these pointers. The objects
    // behind m_pBandSettings, m_pAnalysisParameters and m_pProcessFile must therefore not be
    // replaced while the page exists, unlike m_pToleranceCurve, which is rebuilt freely and is not
    // passed.
    auto* bands = new CReflowMarquonBaseLineSurveyWizardSelectBands(this, &m_bSingleBand, m_pBandSettings.get(),
                                                                    &m_innerBand, &m_outerBand,
                                                                    m_pAnalysisParameters.get(), m_pProcessFile.get());
    // Lets the page open the zone width dialog without knowing the wizard class. The lambda
    // captures this, so it may only run while the wizard is alive.
    bands->SetZoneWidthsEditor([this](QWidget* page, COven* oven, int singleBand, UINT helpId) {
        return EditZoneTolerances(page, oven, singleBand, helpId);
    });
    add(bands, IDD_REFLOW_SURVEY_BANDS, IDD_REFLOW_SURVEY_BANDS);
    for (int page = kReflowSurveyPageOvenStart; page <= kReflowSurveyPageSave; ++page) {
        const auto [made, templateId] = sharedPage(page);
        // The page made from 3298 opens help topic 3244, the one the tolerance page uses; the
        // others use their own template number, as 3116 does for the save page.
        add(made, templateId, templateId == 3298 ? 3244 : templateId);
    }
    // Recorded in a member because DefineSequence needs the same answer: the sequence may name the
    // correction page only if it was added here.
    m_bCorrectionPage = options->GetPromptForCorrectionFactorsWhenDownloading() ? 1 : 0;
    if (m_bCorrectionPage) {
        auto* corrections = new CWizardSelectCalibrationOffsetFile(this, 1, &m_strCalibrationOffsetFile);
        add(corrections, 2459, 959);
    }
    return 1;
}

// CreatePages adds the logger pages whatever the debug option says, so skipping them is a matter
// of the sequence declared here. Without application services or debug options the logger steps
// are not skipped.
int CReflowMarquonBaseLineSurveyWizard::DefineSequence()
{
    IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    if (GetOptions() == nullptr)
        return 0;
    const SOperatorModeSequence sequence =
        ReflowSurveyWizardSequence(IsEditMode(), debug != nullptr && debug->GetSkipLoggerSteps(), m_bCorrectionPage != 0);
    DeclareWizardSequence(*this, sequence);
    return 1;
}

void CReflowMarquonBaseLineSurveyWizard::OnCancel()
{
    if (GetShownPage() == nullptr)
        return;
    // A survey already complete is kept as it stands.
    if (m_bSavePageReached) {
        // Stores before closing, so the run already has its envelope, band widths and untitled
        // name when the dialog ends with IDCANCEL.
        StoreResult(1);
        EndDialog(IDCANCEL);
        return;
    }
    CCommsWizard::OnCancel();
}

// Writes the survey into its run. A cancelled survey gets the same recipe data as a finished one
// but is named untitled and keeps that name on load; a finished one has its filename flag cleared.
void CReflowMarquonBaseLineSurveyWizard::StoreResult(int cancelled)
{
    using namespace reflow_baseline_survey_wizard;
    IAppServices* services = GetAppServices();
    CVekfile* run = GetSurveyRun();
    if (services == nullptr || run == nullptr)
        return;
    run->SetRunType(kSurveyRunType);
    if (cancelled) {
        run->SetFilename(SurveyText(kSurveyUntitled));
        run->SetKeepFilenameOnLoad(1);
        run->SetHasFilename(1);
    } else {
        run->SetKeepFilenameOnLoad(0);
        run->SetHasFilename(0);
    }
    if (CRecipe* recipe = run->GetRecipe()) {
        recipe->RemoveAllToleranceCurves();
        if (m_pToleranceCurve != nullptr) {
            // release() hands the curve to the recipe and leaves the member null. A further call
            // before the envelope is rebuilt would clear the recipe's curves and have none to add.
            recipe->AddToleranceCurve(m_pToleranceCurve.release());
            recipe->SetToleranceCurveSelected(0, 1);
        }
        services->SetUpProcessFileDefaults(run);
        // Must follow AddToleranceCurve, because StoreSurveyBands reads the recipe's first curve
        // and writes nothing without one. Coming after the defaults, it also has the last word on
        // the band values.
        StoreSurveyBands(run->GetRecipe());
    }
    if (!m_bUseBaselineFile && !cancelled)
        services->RefreshMeasurementCorrections(run);
}

// Copies the stored widths and zone limits into the wizard's working copy, so edits do not touch
// the recipe until StoreSurveyBands writes them back. A recipe without survey parameters leaves
// the present values unchanged.
void CReflowMarquonBaseLineSurveyWizard::LoadSurveyBands(CRecipe* recipe)
{
    CReflowMarquonAnalysisParameters* stored = reflow_baseline_survey_wizard::SurveyParameters(recipe);
    if (stored == nullptr)
        return;
    LoadSurveyBandWidths(*stored, m_innerBand, m_outerBand);
    stored->CopyZoneLimitsTo(m_pAnalysisParameters.get());
    m_pAnalysisParameters->m_bPerZoneLimits = stored->m_bPerZoneLimits;
}

void CReflowMarquonBaseLineSurveyWizard::StoreSurveyBands(CRecipe* recipe)
{
    using namespace reflow_baseline_survey_wizard;
    CReflowMarquonAnalysisParameters* stored = SurveyParameters(recipe);
    const CToleranceCurve* curve = recipe != nullptr ? recipe->GetToleranceCurve(0) : nullptr;
    if (stored == nullptr || curve == nullptr)
        return;
    const bool surveyRun = m_pEditedRun != nullptr && m_pEditedRun->GetRunType() == kSurveyOperatorRunType;
    StoreSurveyBandWidths(*stored, m_innerBand, m_outerBand, surveyRun, curve->GetBandCount() == 2);
    m_pAnalysisParameters->CopyZoneLimitsTo(stored);
    // The per-zone switch is copied on its own in both directions, here and in LoadSurveyBands; a
    // change to one side needs the matching change in the other.
    stored->m_bPerZoneLimits = m_pAnalysisParameters->m_bPerZoneLimits;
}

// Replaces the envelope with one computed from the run and the current band settings. The old
// curve is destroyed, so pointers to it or its traces must not be kept across this call.
void CReflowMarquonBaseLineSurveyWizard::BuildToleranceCurve()
{
    CVekfile* run = GetSurveyRun();
    if (run == nullptr || m_pBandSettings == nullptr)
        return;
    const CToleranceCurveAdditionalParameters& bands = *m_pBandSettings;
    // The values are matched by position: inner upper, inner lower, outer upper, outer lower.
    // Settings seeded with an inner width of 3 and an outer width of 5 give 3, 3, 5, 5.
    const SSurveyBandWidths widths{bands.m_tempInnerUpper.GetCelsius(), bands.m_tempInnerLower.GetCelsius(),
                                   bands.m_tempOuterUpper.GetCelsius(), bands.m_tempOuterLower.GetCelsius()};
    m_pToleranceCurve = BuildSurveyEnvelope(*run, widths, m_bSingleBand != 0);
}

// Settles the number of bands first, because BuildToleranceCurve reads m_bSingleBand. An edited
// run without a stored curve gets two bands; a new survey keeps the number already chosen.
void CReflowMarquonBaseLineSurveyWizard::PrepareToleranceCurve()
{
    if (m_pBandSettings == nullptr)
        return;
    const CRecipe* recipe = m_pEditedRun != nullptr ? m_pEditedRun->GetRecipe() : nullptr;
    const CToleranceCurve* stored = recipe != nullptr ? recipe->GetToleranceCurve(0) : nullptr;
    // The edited survey keeps its number of bands; its envelope is built
    // again from its traces with its band widths.
    if (IsEditMode() && stored != nullptr) {
        // The member is null once StoreResult has released the curve, so an object is needed
        // before the assignment below can copy into it.
        if (m_pToleranceCurve == nullptr)
            m_pToleranceCurve = std::make_unique<CToleranceCurve>();
        *m_pToleranceCurve = *stored;
        m_bSingleBand = stored->GetBandCount() == 2 ? 0 : 1;
    } else if (IsEditMode()) {
        m_bSingleBand = 0;
    }
    BuildToleranceCurve();
}

int CReflowMarquonBaseLineSurveyWizard::EditZoneWidths(QWidget* page, COven* oven, int singleBand, UINT helpId,
                                                       SSurveyZoneWidths& widths)
{
    // The dialog edits this copy through the pointers set below, so anything but IDOK leaves the
    // caller's widths as they were.
    SSurveyZoneWidths edited = widths;
    CAdvancedTolerancesDlg dialog(page);
    dialog.m_pOven = oven;
    dialog.m_bOneBand = singleBand;
    dialog.m_nHelpTopic = helpId;
    dialog.m_pOuterPlus = &edited.outerAbove;
    dialog.m_pOuterMinus = &edited.outerBelow;
    dialog.m_pInnerPlus = &edited.innerAbove;
    dialog.m_pInnerMinus = &edited.innerBelow;
    dialog.m_bShowApply = 0;
    dialog.m_bCentred = 1;
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK)
        widths = edited;
    return result;
}

// Maps the zone limits to the dialog's terms and back: warning limits are the inner band, alarm
// limits the outer one. Returns the dialog's result, or 0 when there are no parameters, which
// differs from both IDOK and IDCANCEL.
int CReflowMarquonBaseLineSurveyWizard::EditZoneTolerances(QWidget* page, COven* oven, int singleBand, UINT helpId)
{
    if (m_pAnalysisParameters == nullptr)
        return 0;
    CReflowMarquonAnalysisParameters& parameters = *m_pAnalysisParameters;
    SSurveyZoneWidths widths{parameters.m_warningLimitsAbove, parameters.m_warningLimitsBelow,
                             parameters.m_alarmLimitsAbove, parameters.m_alarmLimitsBelow};
    const int result = EditZoneWidths(page, oven, singleBand, helpId, widths);
    if (result == IDOK) {
        parameters.m_alarmLimitsAbove = widths.outerAbove;
        parameters.m_alarmLimitsBelow = widths.outerBelow;
        parameters.m_warningLimitsAbove = widths.innerAbove;
        parameters.m_warningLimitsBelow = widths.innerBelow;
    }
    return result;
}

// Reshapes the existing envelope in place: the band traces are read out, changed for the zones
// between start and end, and written back. Each early return happens before the write, so the
// curve is then untouched.
void CReflowMarquonBaseLineSurveyWizard::ApplyZoneBandsToCurve(double start, double end)
{
    CVekfile* run = GetSurveyRun();
    CToleranceCurve* curve = m_pToleranceCurve.get();
    const CProbeResult* maximum = curve != nullptr ? curve->GetTrace(CToleranceCurve::traceUpperSource) : nullptr;
    const CProbeResult* minimum = curve != nullptr ? curve->GetTrace(CToleranceCurve::traceLowerSource) : nullptr;
    std::vector<CZoom> zones;
    std::vector<CZoom> timed;
    // The test for an empty list protects the front() and back() calls below, which are undefined
    // on an empty vector.
    if (run == nullptr || maximum == nullptr || minimum == nullptr
        || !run->GetInsideAndTimedZoneZooms(zones, timed, 0, false) || zones.empty())
        return;
    std::vector<double> starts;
    for (const CZoom& zone : zones)
        starts.push_back(static_cast<double>(zone.GetStartTime().GetMilliseconds()));
    // Limits the range to the span of the zones. With zones from 10000 to 300000 ms, a request for
    // 0 to 400000 becomes 10000 to 300000.
    start = std::max(start, starts.front());
    end = std::min(end, static_cast<double>(zones.back().GetEndTime().GetMilliseconds()));
    SSurveyBandTraces traces;
    if (!ReadSurveyBandTraces(*curve, traces))
        return;
    std::vector<double> times;
    const long long origin = curve->GetFirstStartTime().GetMilliseconds();
    // Sample times come from the upper source trace alone and serve for the lower one too, so the
    // two traces are taken to be sampled alike.
    for (int i = 0; i < maximum->GetSampleCount(); ++i) {
        CMilliseconds time(0);
        maximum->CalculateSampleTime(i, time);
        times.push_back(static_cast<double>(time.GetMilliseconds() - origin));
    }
    ApplySurveyZoneBands(traces, SurveyTraceValues(maximum), SurveyTraceValues(minimum), times, starts,
                         {m_innerAbove, m_innerBelow, m_outerAbove, m_outerBelow}, start, end);
    WriteSurveyBandTraces(*curve, traces);
    // Comes after the traces are written back, so that the full zoom is worked out from the new
    // band values.
    curve->UpdateFullZoom();
}
