/*
 * Leads the user from a circuit board, imported from an IDF file or already at hand, through oven,
 * recipe and probes to a measured or existing profile, and fits the board's thermal model to it.
 * The wizard holds the product, oven, recipe, process file, run and predictor that its pages work
 * on, and much of the code keeps clear which object owns which. Ownership moves: the recipe goes
 * to the process file, the oven to the predictor, and the board's grid and model to the product
 * when the caller takes it. CreatePages builds these objects before the pages that point at them,
 * and DefineSequence then links the pages into an IDF road and a measuring road that both end at
 * the save page.
 */
#include "kalvix/prediction/ui/pcb_setup_wizard.h"

#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/dialogs/zone_error_text.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_oven_pages.h"
#include "platform/ui/message_box.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/board/known_components.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_pages.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/logger/channel_sample_intervals.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_probes_page.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_result_pages.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_profile_page.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "kalvix/setup/ui/product/product_picture_page.h"
#include "kalvix/setup/ui/product/product_probe_map_page.h"
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// CreatePages adds 25 pages, so there is room for two more before this has to grow.
constexpr int kPcbWizardPageCapacity = 27;
// Both sides of a new board, and the size ResetProbeMap goes back to.
constexpr double kNewBoardSideMm = 100.0;
constexpr int kProbesWithoutOptions = 6;
constexpr const char* kKnownComponentsFile = "Components.txt";

// Options passed in win over the application's. The result can be null when there are no
// application services, so code using m_pOptions tests it first.
CGlobalOptions* OptionsOr(CGlobalOptions* options)
{
    if (options != nullptr)
        return options;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

CGlobalDebugOptions* DebugOr(CGlobalDebugOptions* debug)
{
    if (debug != nullptr)
        return debug;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetDebugOptions() : nullptr;
}

} // namespace

// Gives a whole pitch that is a multiple of 4 and at least 4. The fraction is dropped, an odd
// number goes up by one, and an even number not divisible by 4 goes up by two: 4.9 gives 4, 5
// becomes 6 and then 8, and 10 gives 12.
int PcbNodePitchFromOption(double option)
{
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also ends
    // up as 4, like zero and negative values.
    if (!(option >= 1.0))
        option = 4.0;
    int pitch = static_cast<int>(option);
    if (pitch % 2 != 0)
        ++pitch;
    if (pitch % 4 != 0)
        pitch += 2;
    return pitch;
}

// The wizard takes over the product and deletes it in its destructor unless TakeProduct has handed
// it on. A null product is allowed; InitProduct then makes a new board.
CPcbSetupWizardDlg::CPcbSetupWizardDlg(ICommsLink* comms, CProduct* product, const CString& productPath,
                                       QWidget* parent, CGlobalOptions* options, CGlobalDebugOptions* debug)
    : CWizard(IDD_PCB_SETUP_WIZARD, parent, kPcbWizardPageCapacity, -1), m_pComms(comms), m_pProduct(product),
      m_strProductPath(productPath), m_pOptions(OptionsOr(options)), m_pDebug(DebugOr(debug))
{
    SetTitlePrefix(LoadWizardString(IDS_PCB_WIZARD_PREFIX));
    m_bShowSubHeader = 1;
    SetMaximumClientHeight(kPcbWizardMaximumClientHeight);
}

CPcbSetupWizardDlg::~CPcbSetupWizardDlg()
{
    // No logger event reaches the run once the wizard goes.
    UnregisterLoggerHandlers();
    // The pages show the product: they go first.
    ClearNodes();
    // The run refers to the process file: it goes first.
    m_pRun.reset();
    // The process file only refers to the oven.
    if (m_pProcessFile)
        m_pProcessFile->SetOwnsOven(0);
    // With the oven released from it, the process file can go without freeing an oven that the
    // predictor or m_pOwnedOven still holds.
    m_pProcessFile.reset();
    m_pPredictor.reset();
    // The grid and board model sit in unique_ptr members, which are freed after this body. Taking
    // them off the board first means the product is deleted without pointers to objects it does
    // not own.
    if (CNodedPcb* board = GetNodedPcb()) {
        // A grid or board model the wizard made is the wizard's to free.
        if (board->GetNodeHolder() == m_pNodeHolder.get() && !board->OwnsGrid())
            board->SetNodeHolder(nullptr);
        if (board->GetPcb() == m_pPcb.get() && !board->OwnsBoard())
            board->SetPcb(nullptr);
    }
    // Null after TakeProduct, in which case this does nothing.
    delete m_pProduct;
}

BOOL CPcbSetupWizardDlg::OnInitDialog()
{
    // InitProduct comes after the base call, so m_pProduct can still be null while the base class
    // initializes the dialog.
    const BOOL result = CWizard::OnInitDialog();
    InitProduct();
    return result;
}

CNodedPcb* CPcbSetupWizardDlg::GetNodedPcb() const
{
    // Null when there is no product or when it is not a noded board; callers test for this before
    // using grid or board model.
    return dynamic_cast<CNodedPcb*>(m_pProduct);
}

// Hands the product to the caller, who must delete it. Afterwards the wizard has none: GetNodedPcb
// returns null and a second call returns null.
CProduct* CPcbSetupWizardDlg::TakeProduct()
{
    CNodedPcb* board = GetNodedPcb();
    // The caller gets a product that owns what it refers to.
    if (board != nullptr) {
        // The second test matters when neither side has a grid: two null pointers compare equal,
        // and the board would be marked as owner of nothing.
        if (board->GetNodeHolder() == m_pNodeHolder.get() && m_pNodeHolder) {
            // The released pointer is not lost, since the board holds the same one and becomes its
            // owner on the next line. The other ownership flag is passed through unchanged.
            m_pNodeHolder.release();
            board->SetOwnership(1, board->OwnsBoard());
        }
        if (board->GetPcb() == m_pPcb.get() && m_pPcb) {
            m_pPcb.release();
            board->SetOwnership(board->OwnsGrid(), 1);
        }
    }
    CProduct* product = m_pProduct;
    m_pProduct = nullptr;
    return product;
}

// Only a product made here gets the default probe count and the 100 by 100 mm size; one passed in
// keeps its own. The alignment settings and the node model apply to both.
void CPcbSetupWizardDlg::InitProduct()
{
    if (m_pProduct == nullptr) {
        m_pProduct = new CNodedPcb;
        // Works on m_pProduct, so it has to follow the assignment.
        ApplyDefaultProbeCount();
        m_pProduct->SetLength(CMillimeters(kNewBoardSideMm, kLengthMillimeters));
        m_pProduct->SetWidth(CMillimeters(kNewBoardSideMm, kLengthMillimeters));
    }
    m_pProduct->SetProbeAlignmentMode(1);
    m_pProduct->SetProbeAlignmentParameter(0);
    if (CNodedPcb* board = GetNodedPcb())
        board->SetNodeModelEnabled(1);
}

int CPcbSetupWizardDlg::CreatePages()
{
    // Without a comms link no pages are made; DefineSequence notices by the null first page and
    // also returns 0.
    if (m_pComms == nullptr)
        return 0;
    m_pComms->ChooseTransport(0, 0);
    m_pUseIdfPage = new CPcbSetupWizardUseIDFDlg(this);
    AddPage(m_pUseIdfPage, IDD_PCB_USE_IDF);
    m_pIdfFilePage = new CPcbSetupWizardIDFFilenameDlg(this);
    AddPage(m_pIdfFilePage, IDD_PCB_IDF_FILE);
    // The last argument tells the page whether the product came from a file: 1 when there is a
    // product path.
    m_pDefinePage = new CPcbSetupWizardDefinePcbDlg(this, m_strProductPath.IsEmpty() ? 0 : 1);
    AddPage(m_pDefinePage, IDD_PCB_DEFINE);
    m_pIdfProbeMapPage = new CProductSetupWizardProbeMapDlg(this, 1, nullptr);
    AddPage(m_pIdfProbeMapPage, CProductSetupWizardProbeMapDlg::IDD);
    m_pSavePage = new CPcbSetupWizardSaveDlg(this, m_strProductPath);
    AddPage(m_pSavePage, IDD_PCB_SAVE);
    // The oven is made before the pages and the process file. m_pOven is the pointer used
    // throughout, while m_pOwnedOven only records that the wizard is the one to free it.
    m_pOwnedOven = std::make_unique<CCharacterizedOven>();
    m_pOven = m_pOwnedOven.get();
    m_pOvenPage = new CPcbSetupWizardSelectOvenDlg(this);
    AddPage(m_pOvenPage, IDD_PCB_SELECT_OVEN);
    // The order counts: NewProcessFile takes the recipe that NewRecipe has just made, and the zone
    // and oven settings pages further down are given pointers to both.
    NewRecipe();
    NewProcessFile();
    m_pRecipePage = new CPcbSetupWizardSelectRecipeDlg(this);
    AddPage(m_pRecipePage, IDD_PCB_SELECT_RECIPE);
    m_pValidatePage = new CPcbSetupWizardValidateRecipeDlg(this);
    AddPage(m_pValidatePage, IDD_PCB_VALIDATE_RECIPE);
    m_pProfilePage = new CPcbSetupWizardSelectProfileDlg(this);
    AddPage(m_pProfilePage, IDD_PCB_SELECT_PROFILE);
    m_pProbesPage = new CPcbSetupWizardSelectProbesDlg(this);
    AddPage(m_pProbesPage, IDD_PCB_SELECT_PROBES);
    m_pPicturePage = new CProductSetupWizardPictureDlg(this, 1, nullptr);
    AddPage(m_pPicturePage, CProductSetupWizardPictureDlg::IDD);
    // A second probe map page with the same dialog id as the one on the IDF road. DefineSequence
    // finds pages by pointer, so the shared id does not mix them up; the two logger progress pages
    // rely on the same.
    m_pProbeMapPage = new CProductSetupWizardProbeMapDlg(this, 1, nullptr);
    AddPage(m_pProbeMapPage, CProductSetupWizardProbeMapDlg::IDD);
    // A new recipe: its zone temperatures and oven settings, checked
    // against the oven when left. The profile-zones page is made but never
    // shown.
    m_pZoneTemperaturesPage =
        new CRecipeSetupWizardZoneTemperaturesDlg(this, m_pRecipe, m_pProcessFile.get(), 1);
    AddPage(m_pZoneTemperaturesPage, CRecipeSetupWizardZoneTemperaturesDlg::IDD);
    m_pProfileZonesPage = new CRecipeSetupWizardProfileZonesDlg(this, m_pOven, m_pRecipe, m_pProcessFile.get());
    AddPage(m_pProfileZonesPage, CRecipeSetupWizardProfileZonesDlg::IDD);
    m_pOvenSettingsPage = new CRecipeSetupWizardOvenSettingsDlg(this, m_pRecipe, 1, 1, nullptr);
    AddPage(m_pOvenSettingsPage, CRecipeSetupWizardOvenSettingsDlg::IDD);
    m_pOvenSetupPage = new CPcbSetupWizardPromptOvenSetupDlg(this);
    AddPage(m_pOvenSetupPage, IDD_PCB_PROMPT_OVEN_SETUP);
    m_pStabilisePage = new CWizardPromptOvenStabilizeDlg(this);
    AddPage(m_pStabilisePage, IDD_WIZARD_OVEN_STABILISE);
    m_pConnectPage = new CProfileWizardConnectCommunicationsLead(this, -1, -1, 0, IDD_CONNECT_LEAD, m_pComms);
    AddPage(m_pConnectPage, IDD_CONNECT_LEAD);
    // The logger is identified (only types the wizards support), shows its
    // battery, and is then programmed with the oven's reset.
    m_pIdentifyPage = new CResetLoggerProgressDlg(
        this, m_pComms, CResetLoggerProgressDlg::SOptions{.identifyOnly = true, .checkLoggerType = true,
                                                          .forceNormalSampling = true});
    AddPage(m_pIdentifyPage, IDD_RESET_PROGRESS);
    m_pBatteryPage = new CPcbSetupWizardBatteryChargeDlg(this, m_pComms);
    AddPage(m_pBatteryPage, IDD_PCB_BATTERY_CHARGE);
    // The same class as the identify page, but without identifyOnly, so this pass goes on to
    // program the logger.
    m_pProgramPage =
        new CResetLoggerProgressDlg(this, m_pComms, CResetLoggerProgressDlg::SOptions{.forceNormalSampling = true});
    AddPage(m_pProgramPage, IDD_RESET_PROGRESS);
    m_pInformResetPage = new CCharWizardInformLoggerReset(this, m_pComms);
    AddPage(m_pInformResetPage, IDD_CHAR_INFORM_LOGGER_RESET);
    m_pInformDownloadPage = new CWizardInformDownloadLogger(this, m_pComms, -1);
    AddPage(m_pInformDownloadPage, IDD_WIZARD_INFORM_DOWNLOAD);
    m_pDownloadPage =
        new CDownloadLoggerProgressDlg(this, m_pComms, 1, 0, nullptr, 0, GetCommsPageResourceId(), nullptr);
    AddPage(m_pDownloadPage, IDD_DOWNLOAD_PROGRESS);
    // A run may already exist at this point; otherwise PrepareVekfile hands it to the page later.
    if (m_pRun)
        m_pDownloadPage->SetOutputRun(m_pRun.get());
    m_pGraphPage = new CPcbSetupWizardGraphResultsDlg(this);
    AddPage(m_pGraphPage, IDD_WIZARD_GRAPH_RESULTS);
    return 1;
}

int CPcbSetupWizardDlg::DefineSequence()
{
    if (m_pUseIdfPage == nullptr)
        return 0;
    const int useIdf = GetPageNumber(m_pUseIdfPage);
    const int idfFile = GetPageNumber(m_pIdfFilePage);
    const int define = GetPageNumber(m_pDefinePage);
    const int save = GetPageNumber(m_pSavePage);
    const CNodedPcb* board = GetNodedPcb();
    // An edited board that has its board model starts at its definition.
    if (m_strProductPath.IsEmpty() || board == nullptr || board->GetPcb() == nullptr) {
        // Choice 0 on the first page leads to the IDF file, choice 1 to an existing profile. These
        // links are set for a new board or one without a board model.
        SetNextPages2(useIdf, idfFile, GetPageNumber(m_pProfilePage));
        SetNextPage(idfFile, define);
        SetNextPage(GetPageNumber(m_pProfilePage), GetPageNumber(m_pOvenPage));
    }
    // The IDF road places the probes on the imported board.
    SetNextPage(define, GetPageNumber(m_pIdfProbeMapPage));
    // The IDF road ends here: define, probe map, save, with no oven or measurement.
    SetNextPage(GetPageNumber(m_pIdfProbeMapPage), save);
    SetNextPage(GetPageNumber(m_pOvenPage), GetPageNumber(m_pRecipePage));
    // An existing recipe goes to the check against the oven; a new one is
    // set up first.
    SetNextPages2(GetPageNumber(m_pRecipePage), GetPageNumber(m_pValidatePage),
                  GetPageNumber(m_pZoneTemperaturesPage));
    SetNextPage(GetPageNumber(m_pZoneTemperaturesPage), GetPageNumber(m_pOvenSettingsPage));
    SetNextPage(GetPageNumber(m_pOvenSettingsPage), GetPageNumber(m_pValidatePage));
    SetNextPage(GetPageNumber(m_pValidatePage), GetPageNumber(m_pProbesPage));
    // The probes go on to the board's picture and probe map, to the
    // measurement (the oven set-up first; with the developer flag straight
    // to the download) or, with a profile, to its graph; the probe map then
    // to the measurement or the graph.
    const int skipLoggerSteps = m_pDebug != nullptr && m_pDebug->GetSkipLoggerSteps() ? 1 : 0;
    // Choice 0 on the probes page opens the picture, 1 the measurement and 2 the graph. On the
    // probe map, 0 is the measurement and 1 the graph.
    const int download = GetPageNumber(m_pDownloadPage);
    const int graph = GetPageNumber(m_pGraphPage);
    const int measure = skipLoggerSteps ? download : GetPageNumber(m_pOvenSetupPage);
    SetNextPages3(GetPageNumber(m_pProbesPage), GetPageNumber(m_pPicturePage), measure, graph);
    SetNextPage(GetPageNumber(m_pPicturePage), GetPageNumber(m_pProbeMapPage));
    SetNextPages2(GetPageNumber(m_pProbeMapPage), measure, graph);
    // The measuring steps in the order they are walked. The loop links each page to the one after
    // it, so nine pages give eight links and the download page, being last, gets its link
    // separately below. A step put in or taken out here needs no other change to the chain.
    const CWizardDlgBase* measurement[] = {m_pOvenSetupPage,   m_pStabilisePage, m_pConnectPage,
                                           m_pIdentifyPage,    m_pBatteryPage,   m_pProgramPage,
                                           m_pInformResetPage, m_pInformDownloadPage, m_pDownloadPage};
    for (size_t i = 0; i + 1 < std::size(measurement); ++i)
        SetNextPage(GetPageNumber(measurement[i]), GetPageNumber(measurement[i + 1]));
    SetNextPage(download, graph);
    // From the graph the measuring road joins the IDF road at the save page, which ends the
    // wizard.
    SetNextPage(graph, save);
    // Going back from the probes leads to the recipe.
    SetBackPage(GetPageNumber(m_pProbesPage), GetPageNumber(m_pRecipePage));
    SetNextPage(save, -1);
    SetDefaultPicture(IDB_PCB_WIZARD_PICTURE);
    return 1;
}

// Replaces the predictor with an empty one, which has no oven until SetPredictorOven is called.
int CPcbSetupWizardDlg::NewPredictor()
{
    // True when the old predictor was given the wizard's oven. Destroying it then would free the
    // oven and leave m_pOven dangling, so ownership is taken back first.
    if (m_pPredictor && m_pPredictor->GetOven() == m_pOven && m_pOven != nullptr && !m_pOwnedOven) {
        // The oven goes back to the wizard before its predictor goes.
        m_pPredictor->SetOwnsOven(0);
        m_pOwnedOven.reset(m_pOven);
    }
    m_pPredictor = std::make_unique<CReflowPredictor>();
    return 1;
}

// Ownership moves only once the predictor has accepted the oven. On failure m_pOven and
// m_pOwnedOven are unchanged.
int CPcbSetupWizardDlg::SetPredictorOven(CCharacterizedOven* oven)
{
    if (!m_pPredictor)
        return 0;
    if (!m_pPredictor->SetOven(oven))
        return 0;
    // The predictor owns the oven now.
    if (oven == m_pOwnedOven.get())
        (void)m_pOwnedOven.release();
    // Still usable by the wizard, but no longer its to free until NewPredictor reclaims it.
    m_pOven = oven;
    return 1;
}

int CPcbSetupWizardDlg::LoadOvenFile(const CString& path)
{
    // Needs an oven already in place and gives 0 without one.
    return m_pOven != nullptr && LoadOven(m_pOven, path, 1, 0) ? 1 : 0;
}

// Returns 1 only for a recipe the oven accepts. A null recipe counts as a failure without being
// checked, and a message box appears only if the oven has an error text to show, so 0 can also
// come back silently.
int CPcbSetupWizardDlg::CheckRecipeForOven(CRecipe* recipe)
{
    if (m_pOven == nullptr)
        return 0;
    if (recipe != nullptr && m_pOven->ValidateRecipe(recipe, FALSE))
        return 1;
    const CString text = OvenCheckErrorText(m_pOven);
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// Has to be followed by NewProcessFile: until then m_pRecipe is the new recipe while the process
// file still holds the earlier one.
void CPcbSetupWizardDlg::NewRecipe()
{
    m_pOwnedRecipe = std::make_unique<CReflowRecipe>();
    m_pRecipe = m_pOwnedRecipe.get();
}

void CPcbSetupWizardDlg::NewProcessFile()
{
    // Releasing empties m_pOwnedRecipe, but m_pRecipe keeps pointing at the recipe, now held by
    // the process file. Calling this again without NewRecipe would pass a null recipe, since there
    // is nothing left to release.
    m_pProcessFile = std::make_unique<CProcessFile>();
    // The process file owns the recipe from here on.
    m_pProcessFile->SetRecipe(m_pOwnedRecipe.release(), 1);
    m_pProcessFile->SetOwnsRecipe(1);
}

// Makes sure there is a run: the chosen profile file opened, or an empty run for the logger to
// fill. A run already there is kept, and handlers already registered are skipped, so it can be
// called repeatedly.
int CPcbSetupWizardDlg::PrepareVekfile()
{
    if (!m_pRun) {
        if (m_bExistingProfile && !m_strProfilePath.IsEmpty())
            m_pRun.reset(OpenVekfile(m_strProfilePath, 1, -1, -1));
        else
            m_pRun = std::make_unique<CVekfile>();
    }
    // Reached with null when the profile file could not be opened.
    if (!m_pRun)
        return 0;
    // An existing profile needs no logger, so its run is not connected to logger events.
    if (!m_bExistingProfile)
        RegisterLoggerHandlers();
    // The download fills the run.
    if (m_pDownloadPage != nullptr)
        m_pDownloadPage->SetOutputRun(m_pRun.get());
    return 1;
}

// Registers one handler per event kind. Slot i of m_loggerHandlerIds belongs to entry i of the
// masks, and -1 marks a free slot, so a repeated call registers only what is not yet registered.
void CPcbSetupWizardDlg::RegisterLoggerHandlers()
{
    CCommsManager* manager = m_pComms != nullptr ? m_pComms->GetCommsManager() : nullptr;
    if (manager == nullptr)
        return;
    static constexpr int kPcbLoggerMasks[5] = {kCommsEventDataRecord, kCommsEventProfiles,
                                               kCommsEventInternalTemperature, kCommsEventIntervalChange,
                                               kCommsEventResetParameters};
    for (int i = 0; i < 5; ++i) {
        if (m_loggerHandlerIds[i] != -1)
            continue;
        const int mask = kPcbLoggerMasks[i];
        // The handler looks up m_pRun when the event arrives, so it follows a run that is replaced
        // later. It captures the wizard itself, which is why the destructor unregisters before
        // anything else.
        m_loggerHandlerIds[i] = manager->RegisterEventHandler(mask, [this, mask](const SCommsManagerEvent& event) {
            CVekfile* run = m_pRun.get();
            // With no run to fill, the reset parameters event answers 1 and the others 0.
            if (run == nullptr)
                return mask == kCommsEventResetParameters ? 1 : 0;
            switch (mask) {
            case kCommsEventDataRecord: {
                IAppServices* services = GetAppServices();
                const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
                // The last argument is 1 when the temperature unit is 0, and also when there is no
                // formatter to ask.
                return AddRunDataRecord(run, event, units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0);
            }
            case kCommsEventProfiles: return ApplyRunProfiles(run, event);
            case kCommsEventInternalTemperature: return ApplyRunInternalTemperature(run, event);
            case kCommsEventIntervalChange: return ApplyRunIntervalChange(run, event);
            default: return ApplyRunResetParameters(run, event);
            }
        });
    }
}

// Sets every slot back to -1 even without a comms manager, so that handlers can be registered
// again, and then disconnects the logger if there is one.
void CPcbSetupWizardDlg::UnregisterLoggerHandlers()
{
    CCommsManager* manager = m_pComms != nullptr ? m_pComms->GetCommsManager() : nullptr;
    for (int& id : m_loggerHandlerIds) {
        if (id != -1 && manager != nullptr)
            manager->RemoveEventHandler(id);
        id = -1;
    }
    if (manager != nullptr)
        if (CLogger* logger = manager->GetLogger())
            logger->Disconnect();
}

int CPcbSetupWizardDlg::AttachProcessFile()
{
    if (!m_pRun || !m_pProcessFile)
        return 0;
    // The wizard keeps the process file; the run only refers to it.
    m_pRun->SetProcessFile(m_pProcessFile.get());
    // The process file is held by a unique_ptr here, so a run that also owned it would free it a
    // second time.
    m_pRun->SetProcessFileOwned(false);
    return 1;
}

// Predicts the run's recipe on the wizard's board, puts the measured run beside the prediction and
// fits the board to it. Returns 1 only if the fit succeeds; it needs a predictor, a run and a
// noded board.
int CPcbSetupWizardDlg::RunPrediction()
{
    CNodedPcb* board = GetNodedPcb();
    if (!m_pPredictor || !m_pRun || board == nullptr)
        return 0;
    // Numbers start at 1 and are given before disabled entries are removed, so each one is the
    // entry's position in the full map, not in the shortened one. An existing profile used without
    // IDF keeps the numbers it has.
    if (m_bUsingIdf || !m_bExistingProfile)
        for (int i = 0; i < board->GetProbeMapEntryCount(); ++i)
            board->GetProbeMapEntry(i)->SetProbeNumber(i + 1);
    board->RemoveDisabledProbeMapEntries();
    // The predictor works on the wizard's board and hands it back after.
    m_pPredictor->SetProduct(board);
    BOOL fitted = FALSE;
    // A run without a recipe skips prediction and fit, but still reaches the release of the
    // product below.
    if (const CRecipe* recipe = m_pRun->GetRecipe()) {
        // The predictor gets a clone, so the run keeps its own recipe. The clone is the last one
        // in the list, hence the index of count minus one.
        m_pPredictor->AddRecipe(recipe->Clone(), FALSE);
        if (CVekfile* predicted = m_pPredictor->PredictRecipe(m_pPredictor->GetRecipeCount() - 1)) {
            // The overlay is an independent copy, because m_pRun stays with the wizard.
            predicted->AddOverlay(CVekfile::CreateIndependentCopy(*m_pRun));
            fitted = m_pPredictor->FitProductToMeasuredRun();
        }
    }
    // Done whether or not the fit worked: m_pProduct still points at the board and the wizard
    // deletes it.
    m_pPredictor->ReleaseProduct();
    return fitted ? 1 : 0;
}

// Writes the oven's reset parameters and the board's probe choice into the logger's reset
// parameters. Does nothing without a logger link, a logger object or an oven.
void CPcbSetupWizardDlg::ApplyProbeSelectionToLogger()
{
    ILoggerLink* link = m_pComms != nullptr ? m_pComms->GetLogger() : nullptr;
    CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr;
    if (link == nullptr || logger == nullptr || m_pOven == nullptr)
        return;
    // The interval is changed on the oven before PrepareResetParameters, which fills the reset
    // from the oven.
    if (IsTVLoggerType(link->GetLoggerType()) && link->GetProbeCount() == 20)
        m_pOven->SetSampleInterval(1000);
    CResetParameters* reset = logger->GetResetParameters();
    const bool channelIntervals = logger->GetProtocolType() == 2;
    m_pOven->PrepareResetParameters(reset, channelIntervals ? TRUE : FALSE, FALSE);
    CProbeProfile* probes = reset->GetProbeProfile();
    if (m_pProduct == nullptr || probes == nullptr)
        return;
    // The board and the logger can differ in probe count, so only the probes both have are set:
    // with 6 on the board and 10 on the logger, the first 6.
    const int count = std::min(m_pProduct->GetProbeMapEntryCount(), probes->GetProbeCount());
    // This follows PrepareResetParameters, so the board's choice in bit 0 is applied on top of
    // what was prepared.
    for (int i = 0; i < count; ++i)
        if (CProbe* probe = probes->GetProbe(i))
            probe->SetIntervalMaskBit(0, m_pProduct->GetProbeMapEntry(i)->IsIntervalMaskBitSet(0));
    // The 21-series takes the run's sampling as one interval per channel:
    // laid out per probe it would sample the first probe alone, and the
    // board's probe choice would not reach the logger.
    if (channelIntervals)
        SetChannelSampleIntervals(*reset, m_pOven->GetSampleInterval());
}

void CPcbSetupWizardDlg::GiveOvenToProcessFile()
{
    if (!m_pProcessFile)
        return;
    // The process file refers to the oven without owning it, since the wizard or the predictor
    // frees it.
    m_pProcessFile->SetOven(m_pOven, 0);
    m_pProcessFile->SetOwnsOven(0);
}

// Takes ownership of the run; null clears the one held.
void CPcbSetupWizardDlg::SetProfileRun(const CString& path, CVekfile* run)
{
    m_strProfilePath = path;
    // Resetting a unique_ptr to the pointer it already holds would delete the run and keep a
    // dangling pointer.
    if (run != m_pProfileRun.get())
        m_pProfileRun.reset(run);
}

// Without developer settings the import uses a pitch of 4.0 and leaves the other options at zero.
// With them, a side limit that is not set is passed as 0.0.
int ImportIdfWithDeveloperSettings(const CGlobalDebugOptions* debug, CNodedPcb* board, const char* path)
{
    if (debug == nullptr)
        return ImportIdfIntoNodedPcb(board, path, 4.0, 0, 0, 0.0, 0);
    return ImportIdfIntoNodedPcb(board, path, debug->GetNodePitch(), debug->GetAllPCBDrilledHoles() ? 1 : 0,
                                 debug->GetUseCorePCBInfo() ? 1 : 0,
                                 debug->HasMaximumOptimizePCBSide() ? debug->GetMaximumOptimizePCBSide() : 0.0,
                                 debug->GetIDFPartNumberFix() ? 1 : 0);
}

// Imports into the board given, which need not be the wizard's own, and changes no wizard state.
int CPcbSetupWizardDlg::ImportIdfInto(CNodedPcb* board, const CString& path) const
{
    if (board == nullptr)
        return 0;
    return ImportIdfWithDeveloperSettings(m_pDebug, board, static_cast<const char*>(path));
}

int CPcbSetupWizardDlg::ImportIdfFile(const CString& path)
{
    CNodedPcb* board = GetNodedPcb();
    if (board == nullptr)
        return 0;
    // The import replaces the grid and board model: what the wizard made
    // for the board goes first.
    if (board->GetNodeHolder() == m_pNodeHolder.get() && !board->OwnsGrid())
        board->SetNodeHolder(nullptr);
    // Both are taken off the board before the unique_ptrs are reset, so the board does not point
    // at freed objects while the import runs.
    if (board->GetPcb() == m_pPcb.get() && !board->OwnsBoard())
        board->SetPcb(nullptr);
    m_pNodeHolder.reset();
    m_pPcb.reset();
    // After a failed import, a grid and model that the wizard had made for the board are already
    // gone.
    if (!ImportIdfInto(board, path))
        return 0;
    // What the import made belongs to the board, unlike the grid and model of
    // BuildNodeModelFromDimensions, which stay the wizard's.
    board->SetOwnership(1, 1);
    return 1;
}

int CPcbSetupWizardDlg::BuildNodeGridFromPcb()
{
    CNodedPcb* board = GetNodedPcb();
    // Fills an existing grid from an existing board model; it creates neither, so both must be
    // there.
    if (board == nullptr || board->GetNodeHolder() == nullptr || board->GetPcb() == nullptr)
        return 0;
    return board->GetNodeHolder()->Build(board->GetPcb(), 1, 1, 1) ? 1 : 0;
}

int CPcbSetupWizardDlg::ComputeNodeModel()
{
    CNodedPcb* board = GetNodedPcb();
    return board != nullptr ? board->RebuildNodeModel() : 0;
}

// Gives a board defined by its size alone an even grid and an empty board model. Both stay with
// the wizard until TakeProduct passes them on.
int CPcbSetupWizardDlg::BuildNodeModelFromDimensions()
{
    CNodedPcb* board = GetNodedPcb();
    if (board == nullptr)
        return 0;
    board->SetNodeModelEnabled(0);
    // The next assignment frees the wizard's previous grid, so the board has to let go of it
    // first.
    if (board->GetNodeHolder() == m_pNodeHolder.get() && !board->OwnsGrid())
        board->SetNodeHolder(nullptr);
    m_pNodeHolder = std::make_unique<CNodeHolder>(0);
    const double length = m_pProduct->GetLength().GetMillimeters();
    const double width = m_pProduct->GetWidth().GetMillimeters();
    // Without debug options the pitch is 4 mm.
    const int pitch = PcbNodePitchFromOption(m_pDebug != nullptr ? m_pDebug->GetNodePitch() : 4.0);
    const CMillimeters cell(pitch, kLengthMillimeters);
    m_pNodeHolder->SetCellSize(CMillimetersSize(cell, cell));
    m_pNodeHolder->SetSubCellSize(CMillimetersSize(cell, cell));
    // One node more than the whole cells that fit: 100 mm at a pitch of 4 gives 25 + 1 = 26 each
    // way, and 102 mm gives 25.5, cut to 25, so also 26.
    m_pNodeHolder->SetGridSize(static_cast<int>(length / pitch) + 1, static_cast<int>(width / pitch) + 1);
    // Cell and grid sizes have to be set before the nodes are created from them.
    m_pNodeHolder->CreateNodes();
    board->SetNodeHolder(m_pNodeHolder.get());
    if (board->GetPcb() == m_pPcb.get() && !board->OwnsBoard())
        board->SetPcb(nullptr);
    m_pPcb = std::make_unique<CPcb>();
    board->SetPcb(m_pPcb.get());
    // Neither belongs to the board, which is what the ownership tests in the destructor and in
    // ImportIdfFile look for.
    board->SetOwnership(0, 0);
    return 1;
}

// Keeps the number of probes but clears their labels and moves them to 0, 0, the position
// PlaceUnplacedProbes takes as not yet placed.
void CPcbSetupWizardDlg::ResetProbeMap()
{
    if (m_pProduct == nullptr)
        return;
    for (int i = 0; i < m_pProduct->GetProbeMapEntryCount(); ++i) {
        CProbeMapEntry* entry = m_pProduct->GetProbeMapEntry(i);
        entry->SetX(CMillimeters(0.0, kLengthMillimeters));
        entry->SetY(CMillimeters(0.0, kLengthMillimeters));
        entry->SetLabel(CString());
    }
    m_pProduct->SetLength(CMillimeters(kNewBoardSideMm, kLengthMillimeters));
    m_pProduct->SetWidth(CMillimeters(kNewBoardSideMm, kLengthMillimeters));
}

// Places probes only when the whole map is still at the origin. A single probe with a coordinate
// other than zero stops it, so positions set by hand are not overwritten.
int CPcbSetupWizardDlg::PlaceUnplacedProbes()
{
    CNodedPcb* board = GetNodedPcb();
    if (board == nullptr || board->GetNodeHolder() == nullptr || board->GetProbeMapEntryCount() == 0)
        return 0;
    for (int i = 0; i < board->GetProbeMapEntryCount(); ++i) {
        const CProbeMapEntry* entry = board->GetProbeMapEntry(i);
        if (entry->GetX().GetMillimeters() != 0.0 || entry->GetY().GetMillimeters() != 0.0)
            return 0;
    }
    return board->PlaceProbesAutomatically() ? 1 : 0;
}

// Uses 6 probes when there are no options to ask.
void CPcbSetupWizardDlg::ApplyDefaultProbeCount()
{
    if (m_pProduct != nullptr)
        m_pProduct->SetProbeCount(m_pOptions != nullptr ? m_pOptions->GetDefaultNumberOfProbes() : kProbesWithoutOptions,
                                  1);
}

// A path set on the wizard wins over the data folder. Otherwise a separator is added if the folder
// lacks one, so "data" gives "data/Components.txt"; without a folder the bare file name remains,
// relative to the working directory.
CString CPcbSetupWizardDlg::GetKnownComponentsPath() const
{
    if (!m_strKnownComponentsPath.IsEmpty())
        return m_strKnownComponentsPath;
    IAppServices* services = GetAppServices();
    CString folder = services != nullptr ? services->GetDataFolder() : CString();
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    return folder + kKnownComponentsFile;
}

// The list is read from file once and kept, so later calls apply the same list to whatever board
// model is current.
void CPcbSetupWizardDlg::LoadKnownComponents()
{
    CNodedPcb* board = GetNodedPcb();
    if (board == nullptr || board->GetPcb() == nullptr)
        return;
    if (!m_pKnownComponents) {
        m_pKnownComponents = std::make_unique<CKnownComponents>();
        m_pKnownComponents->Load(static_cast<const char*>(GetKnownComponentsPath()));
    }
    m_pKnownComponents->ApplyTo(board->GetPcb());
}

// Adds the board's components to the list read earlier and writes it back. Without an earlier
// LoadKnownComponents it does nothing, so the file is not replaced by a list holding this board's
// components alone.
void CPcbSetupWizardDlg::SaveKnownComponents()
{
    CNodedPcb* board = GetNodedPcb();
    if (!m_pKnownComponents || board == nullptr || board->GetPcb() == nullptr)
        return;
    m_pKnownComponents->LearnFrom(board->GetPcb());
    m_pKnownComponents->Save(static_cast<const char*>(GetKnownComponentsPath()));
}
