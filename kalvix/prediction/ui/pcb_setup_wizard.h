// The board set-up wizard: makes or edits a board product for the reflow
// prediction. The board comes from an IDF file pair (outline, holes,
// components); the user gives the component definitions heights and types on
// the board definition page and names the product file on the save page.
// The wizard hands back the product (its file path is the result).
//
// The pages find the wizard as their parent and call its operations; the
// wizard owns the product (the caller's or a new one), the node grid and the
// board model it made, and the library of known components.
#pragma once

#include "kalvix/prediction/ui/board_setup_hooks.h"
#include "kalvix/wizard/ui/recipe_checking_wizard.h"
#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class CCharacterizedOven;
class CGlobalDebugOptions;
class CPcbSetupWizardSelectOvenDlg;
class CPcbSetupWizardSelectRecipeDlg;
class CPcbSetupWizardValidateRecipeDlg;
class CPredictor;
class CProcessFile;
class CRecipe;
class CReflowPredictor;
class CReflowRecipe;
class CGlobalOptions;
class CKnownComponents;
class CNodeHolder;
class CNodedPcb;
class CPcb;
class CProduct;
class ICommsLink;
class CPcbSetupWizardUseIDFDlg;
class CPcbSetupWizardIDFFilenameDlg;
class CPcbSetupWizardDefinePcbDlg;
class CPcbSetupWizardSaveDlg;
class CPcbSetupWizardSelectProfileDlg;
class CPcbSetupWizardSelectProbesDlg;
class CPcbSetupWizardPromptOvenSetupDlg;
class CPcbSetupWizardGraphResultsDlg;
class CPcbSetupWizardBatteryChargeDlg;
class CVekfile;
class CDownloadLoggerProgressDlg;
class CResetLoggerProgressDlg;
class CWizardDlgBase;

inline constexpr UINT IDD_PCB_SETUP_WIZARD = 309;
inline constexpr UINT IDS_PCB_WIZARD_PREFIX = 810;
inline constexpr UINT IDB_PCB_WIZARD_PICTURE = 1583;
// The frame's client height at most, so that every page with its buttons
// fits a 768-pixel screen with its title bar and panel.
inline constexpr int kPcbWizardMaximumClientHeight = 660;

// The node pitch (whole millimetres, a multiple of 4) a developer pitch
// option gives: 1 to 4 give 4, 5 to 8 give 8; below 1 mm counts as 4 mm.
int PcbNodePitchFromOption(double option);

class CPcbSetupWizardDlg : public CWizard, public IRecipeCheckingWizard, public IBoardSetupHooks
{
    Q_OBJECT

public:
    // product null: a new board is made at dialog initialisation. The wizard
    // owns the product from here on (TakeProduct hands it back).
    CPcbSetupWizardDlg(ICommsLink* comms, CProduct* product, const CString& productPath, QWidget* parent = nullptr,
                       CGlobalOptions* options = nullptr, CGlobalDebugOptions* debug = nullptr);
    ~CPcbSetupWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    CProduct* GetProduct() const { return m_pProduct; }
    CNodedPcb* GetNodedPcb() const;
    // The product, now the caller's.
    CProduct* TakeProduct();
    const CString& GetProductPath() const { return m_strProductPath; }
    CGlobalOptions* GetOptions() const { return m_pOptions; }
    CGlobalDebugOptions* GetDebugOptions() const { return m_pDebug; }

    int IsUsingIdf() const { return m_bUsingIdf; }
    void SetUsingIdf(int flag) { m_bUsingIdf = flag; }
    int IsUsingExistingProfile() const { return m_bExistingProfile; }
    // The run file chosen as the board's profile (owned; a new one or none
    // replaces and deletes the one held) and where it came from.
    void SetProfileRun(const CString& path, CVekfile* run);
    const CString& GetProfilePath() const { return m_strProfilePath; }
    CVekfile* GetProfileRun() const { return m_pProfileRun.get(); }
    void SetUsingExistingProfile(int flag) { m_bExistingProfile = flag; }

    // The new board's defaults (a new product when none was given): probe
    // count, 100 x 100 mm; then probe alignment and node model on.
    void InitProduct();
    // 1 when the file pair was read into the product (the product owning
    // its board model and node grid from then on).
    int ImportIdfFile(const CString& path);
    // 1 when the file pair imports into the given board with the developer
    // settings every import of the wizard uses (node pitch, small drilled
    // holes kept, outline sections skipped, fine-grid limit, part numbers
    // ignored); the board unchanged otherwise.
    int ImportIdfInto(CNodedPcb* board, const CString& path) const;
    // The node grid built over the board model; 0 without product, grid or
    // board model.
    int BuildNodeGridFromPcb();
    int ComputeNodeModel();
    // A node grid from the product's length and width at the developer
    // pitch, with an empty board model; 1.
    int BuildNodeModelFromDimensions();
    void ResetProbeMap();
    // A board whose probes all lie at the origin (none placed yet) gets
    // them placed on its heaviest, lightest and widest nodes; 1 when placed.
    int PlaceUnplacedProbes();
    void ApplyDefaultProbeCount();
    // The oven, recipe and process file of the road without IDF files, and
    // the predictor that fits the board. The oven is the predictor's once
    // given to it; the recipe is the process file's.
    CCharacterizedOven* GetOven() const { return m_pOven; }
    CReflowRecipe* GetRecipe() const { return m_pRecipe; }
    CProcessFile* GetProcessFile() const { return m_pProcessFile.get(); }
    CReflowPredictor* GetPredictor() const { return m_pPredictor.get(); }
    int NewPredictor();
    // 0 without a predictor or for an oven that is not characterised.
    int SetPredictorOven(CCharacterizedOven* oven);
    int LoadOvenFile(const CString& path);
    // 1 when the oven takes the recipe; else the oven's reason is shown.
    int CheckRecipeForOven(CRecipe* recipe);
    // A reused recipe page's recipe: the oven must take it.
    bool CheckRecipe(CRecipe& recipe) override { return CheckRecipeForOven(&recipe) != 0; }
    // What the borrowed product pages (picture, probe map) ask of the
    // wizard: the board, its nodes from its size, and the run of a board
    // by its dimensions (none on the IDF road).
    CNodedPcb* GetBoardProduct() override { return GetNodedPcb(); }
    int BuildNodeModel() override { return BuildNodeModelFromDimensions(); }
    int IsSkipFlagSet() const override { return IsUsingIdf(); }
    int UsesRunFile() const override { return IsUsingExistingProfile(); }
    bool PrepareRun() override { return PrepareVekfile() != 0; }
    int ApplyRun() override { return AttachProcessFile(); }
    void NewRecipe();
    void NewProcessFile();
    // The process file refers to the wizard's oven (the wizard or the
    // predictor keeps owning it).
    void GiveOvenToProcessFile();
    // The run file of the board's profile: the existing profile loaded, or a
    // new run for the measurement; 0 when none could be made.
    int PrepareVekfile();
    CVekfile* GetVekfile() const { return m_pRun.get(); }
    // The run refers to the wizard's process file (oven, recipe).
    int AttachProcessFile();
    // The board fitted to the profile; 0 without predictor, run or board,
    // or when the fit fails.
    virtual int RunPrediction();
    // The logger's reset for the measurement: the oven's sampling, every
    // probe the board switched off switched off in the logger.
    void ApplyProbeSelectionToLogger();
    // The heights and types last used for the board's part numbers, from
    // the component list beside the program ("Components.txt").
    void LoadKnownComponents();
    void SaveKnownComponents();
    // Where the component list lies (tests point it elsewhere).
    void SetKnownComponentsPath(const CString& path) { m_strKnownComponentsPath = path; }
    CString GetKnownComponentsPath() const;

    CPcbSetupWizardUseIDFDlg* GetUseIdfPage() const { return m_pUseIdfPage; }
    CPcbSetupWizardIDFFilenameDlg* GetIdfFilePage() const { return m_pIdfFilePage; }
    CPcbSetupWizardDefinePcbDlg* GetDefinePage() const { return m_pDefinePage; }
    CPcbSetupWizardSaveDlg* GetSavePage() const { return m_pSavePage; }
    CPcbSetupWizardSelectProfileDlg* GetProfilePage() const { return m_pProfilePage; }
    CPcbSetupWizardSelectOvenDlg* GetOvenPage() const { return m_pOvenPage; }
    CPcbSetupWizardSelectRecipeDlg* GetRecipePage() const { return m_pRecipePage; }
    CPcbSetupWizardValidateRecipeDlg* GetValidatePage() const { return m_pValidatePage; }
    CPcbSetupWizardSelectProbesDlg* GetProbesPage() const { return m_pProbesPage; }
    CPcbSetupWizardPromptOvenSetupDlg* GetOvenSetupPage() const { return m_pOvenSetupPage; }
    CPcbSetupWizardGraphResultsDlg* GetGraphPage() const { return m_pGraphPage; }
    CPcbSetupWizardBatteryChargeDlg* GetBatteryPage() const { return m_pBatteryPage; }
    CDownloadLoggerProgressDlg* GetDownloadPage() const { return m_pDownloadPage; }
    // The product pages borrowed: the probe map after the board's
    // definition (IDF road), and picture and probe map after the probes
    // (a board by its dimensions); the recipe pages for a new recipe.
    CWizardDlgBase* GetIdfProbeMapPage() const { return m_pIdfProbeMapPage; }
    CWizardDlgBase* GetPicturePage() const { return m_pPicturePage; }
    CWizardDlgBase* GetProbeMapPage() const { return m_pProbeMapPage; }
    CWizardDlgBase* GetZoneTemperaturesPage() const { return m_pZoneTemperaturesPage; }
    CWizardDlgBase* GetOvenSettingsPage() const { return m_pOvenSettingsPage; }
    // The measurement's logger pages, in the order they are shown: the oven
    // settling, the lead, the logger identified, the battery, the logger
    // programmed, the note that it is, and the request to connect it again.
    CWizardDlgBase* GetStabilisePage() const { return m_pStabilisePage; }
    CWizardDlgBase* GetConnectLeadPage() const { return m_pConnectPage; }
    CResetLoggerProgressDlg* GetIdentifyPage() const { return m_pIdentifyPage; }
    CResetLoggerProgressDlg* GetProgramPage() const { return m_pProgramPage; }
    CWizardDlgBase* GetInformResetPage() const { return m_pInformResetPage; }
    CWizardDlgBase* GetInformDownloadPage() const { return m_pInformDownloadPage; }
    // The logger's events (readings, probes, temperature, interval changes,
    // reset parameters) fill the measured run; once each.
    void RegisterLoggerHandlers();
    // The handlers removed and the logger let go.
    void UnregisterLoggerHandlers();
    int HasLoggerHandlers() const { return m_loggerHandlerIds[0] != -1 ? 1 : 0; }

protected:
    BOOL OnInitDialog() override;

private:
    ICommsLink* m_pComms;
    CProduct* m_pProduct;   // owned
    std::unique_ptr<CNodeHolder> m_pNodeHolder;
    std::unique_ptr<CPcb> m_pPcb;
    std::unique_ptr<CKnownComponents> m_pKnownComponents;
    std::unique_ptr<CVekfile> m_pProfileRun;
    std::unique_ptr<CReflowPredictor> m_pPredictor;
    // The oven, held here until the predictor or the process file owns it.
    std::unique_ptr<CCharacterizedOven> m_pOwnedOven;
    CCharacterizedOven* m_pOven = nullptr;
    std::unique_ptr<CProcessFile> m_pProcessFile;
    CReflowRecipe* m_pRecipe = nullptr;
    std::unique_ptr<CReflowRecipe> m_pOwnedRecipe;
    CString m_strProfilePath;
    CString m_strProductPath;
    CString m_strKnownComponentsPath;
    int m_bExistingProfile = 0;
    int m_bUsingIdf = 1;
    CGlobalOptions* m_pOptions;
    CGlobalDebugOptions* m_pDebug;
    CPcbSetupWizardUseIDFDlg* m_pUseIdfPage = nullptr;
    CPcbSetupWizardIDFFilenameDlg* m_pIdfFilePage = nullptr;
    CPcbSetupWizardDefinePcbDlg* m_pDefinePage = nullptr;
    CPcbSetupWizardSaveDlg* m_pSavePage = nullptr;
    CPcbSetupWizardSelectProfileDlg* m_pProfilePage = nullptr;
    CPcbSetupWizardSelectOvenDlg* m_pOvenPage = nullptr;
    CPcbSetupWizardSelectRecipeDlg* m_pRecipePage = nullptr;
    CPcbSetupWizardValidateRecipeDlg* m_pValidatePage = nullptr;
    CPcbSetupWizardSelectProbesDlg* m_pProbesPage = nullptr;
    CPcbSetupWizardPromptOvenSetupDlg* m_pOvenSetupPage = nullptr;
    CPcbSetupWizardGraphResultsDlg* m_pGraphPage = nullptr;
    CPcbSetupWizardBatteryChargeDlg* m_pBatteryPage = nullptr;
    CWizardDlgBase* m_pStabilisePage = nullptr;
    CWizardDlgBase* m_pConnectPage = nullptr;
    CResetLoggerProgressDlg* m_pIdentifyPage = nullptr;
    CResetLoggerProgressDlg* m_pProgramPage = nullptr;
    CWizardDlgBase* m_pInformResetPage = nullptr;
    CWizardDlgBase* m_pInformDownloadPage = nullptr;
    CDownloadLoggerProgressDlg* m_pDownloadPage = nullptr;
    CWizardDlgBase* m_pIdfProbeMapPage = nullptr;
    CWizardDlgBase* m_pPicturePage = nullptr;
    CWizardDlgBase* m_pProbeMapPage = nullptr;
    CWizardDlgBase* m_pZoneTemperaturesPage = nullptr;
    CWizardDlgBase* m_pProfileZonesPage = nullptr;
    CWizardDlgBase* m_pOvenSettingsPage = nullptr;
    int m_loggerHandlerIds[5] = {-1, -1, -1, -1, -1};
    std::unique_ptr<CVekfile> m_pRun;
};
