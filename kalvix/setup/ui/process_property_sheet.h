// The property sheet in which a process file, or one part of it (oven,
// recipe, product, bake-chart parameters), is edited page by page. It holds
// what the pages share: the file, the edit mode, copies of the objects as
// they were when the sheet opened, and the flags that decide whether closing
// asks to save. In run mode (0) OK accepts the edited copy for the run; in
// the file modes closing asks to save what changed.
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/setup/ui/run_set_up_access.h"

#include <functional>
#include <memory>

class CAnalysisParameters;
class CBakeChartAnalysisParameters;
class CGlobalOptions;
class COven;
class CProcessFile;
class CProduct;
class CRecipe;
class CVekfile;

// What the pages need of the document that opened the sheet. An empty hook
// is skipped: the page then does without.
struct SProcessSheetDocument
{
    // A new recipe of the installation's kind (the caller owns it).
    std::function<CRecipe*()> createDefaultRecipe;
    // Brings a process file into a complete state for the product kind.
    std::function<void(CProcessFile*)> setUpDefaults;
    // Loads a process file from its path with its defaults; false on failure
    // (the reason was reported).
    std::function<bool(CProcessFile*, const CString&)> loadProcessFile;
    // The recipe wizard over the process file's recipe: true when the
    // recipe was replaced.
    std::function<bool(CProcessFile&)> runRecipeWizard;
    // A replaced product goes to the current run at once (run mode): its
    // probe map follows the run's probes.
    std::function<void(CProduct&)> applyProductToRun;
    // Whether the user's customisation shows an analysis (set kind, set
    // category, analysis type); empty: every analysis is shown.
    std::function<bool(int, int, unsigned)> isAnalysisShown;
    // Reads (open 1) an analysis-parameters file into the set given, or
    // writes the set (open 0); path in the proposed name, out the file.
    // 0 when nothing was done; empty: the application's file service.
    std::function<int(CAnalysisParameters& parameters, int open, CString& path)> analysisParametersFile;
    // The current run (run mode), null without one; its kind, -1 without one.
    CVekfile* run = nullptr;
    int runType = -1;
};

// The property a page of the sheet sets to the help topic of the child page
// it shows (0 for none).
inline constexpr const char* kHostedHelpTopicProperty = "hostedHelpTopic";

class CPSheetProcess : public CResizingPropertySheet
{
    Q_OBJECT

public:
    enum EEditMode { kModeRun = 0, kModeProcessFile, kModeOven, kModeRecipe, kModeProduct, kModeBakeChart };
    static constexpr UINT IDS_CAPTION_PROCESS = 1286;
    static constexpr UINT IDS_CAPTION_OVEN = 1283;
    static constexpr UINT IDS_CAPTION_RECIPE = 1285;
    static constexpr UINT IDS_CAPTION_PRODUCT = 1284;
    static constexpr UINT IDS_CAPTION_BAKE_CHART = 605;

    CPSheetProcess(UINT captionId, QWidget* parent = nullptr, UINT firstPage = 0);
    ~CPSheetProcess() override;

    void SetProcessFile(CProcessFile* file) { m_processFile = file; }
    CProcessFile* GetProcessFile() const { return m_processFile; }
    void SetEditMode(int mode) { m_nEditMode = mode; }
    int GetEditMode() const { return m_nEditMode; }
    void SetRestrictedEdit(int on) { m_bRestrictedEdit = on; }
    int IsRestrictedEdit() const { return m_bRestrictedEdit; }
    void SetRunMode(int on) { m_bRunMode = on; }
    int IsRunMode() const { return m_bRunMode; }
    // The document's prediction mode (the predictor's kind; 0 without one).
    void SetPredictionMode(int mode) { m_nPredictionMode = mode; }
    int GetPredictionMode() const { return m_nPredictionMode; }
    void SetProductChanged(int on) { m_bProductChanged = on; }
    int IsProductChanged() const { return m_bProductChanged; }
    void SetCharacterizedOven(int on) { m_bCharacterizedOven = on; }
    int IsCharacterizedOven() const { return m_bCharacterizedOven; }
    void SetModified(int on) { m_bModified = on; }
    // The baselines: the sheet takes ownership.
    void SetBaselineProcessFile(CProcessFile* file);
    CProcessFile* GetBaselineProcessFile() const { return m_baselineProcessFile.get(); }
    void SetBaselineOven(COven* oven);
    COven* GetBaselineOven() const { return m_baselineOven.get(); }
    void SetBaselineRecipe(CRecipe* recipe);
    CRecipe* GetBaselineRecipe() const { return m_baselineRecipe.get(); }
    void SetBaselineProduct(CProduct* product);
    CProduct* GetBaselineProduct() const { return m_baselineProduct.get(); }
    void SetBaselineBakeChartParameters(CBakeChartAnalysisParameters* parameters);
    CBakeChartAnalysisParameters* GetBaselineBakeChartParameters() const { return m_baselineBakeChart.get(); }

    // 1 to go on (the recipe now fits the oven, *adapted set when it was
    // changed), 0 when the user refused the change.
    int FitRecipeToOven(int* adapted);
    // 1 when recipe and product suit the oven type, 0 when the user refused.
    int MatchRecipeAndProductToOven();
    // 1 lets the sheet close, 0 keeps it open.
    int QuerySaveChanges();
    // The cancel query of a page: in run mode the sheet closes at once;
    // otherwise the page's data is taken and the save question asked.
    BOOL QueryCancelFrom(CPropertyPage* page);
    // OK in run mode: the active page's data, the recipe fitted, then the
    // sheet closes accepted.
    void OnRunModeOk();
    void OnOK() override;

    // The read-only mark: the run's set-up may not be replaced.
    int IsReadOnly() const { return m_bRestrictedEdit; }
    // The marks of the run's kind: no Save As (kinds 4, 5), only conveyor
    // ovens (kinds 6, 7), the password may not change (kind 11).
    int IsNoSaveAs() const { return m_bRunType4Or5; }
    int IsConveyorOnly() const { return m_bRunType6Or7; }
    int IsPasswordLocked() const { return m_bRunType11; }
    SRunSetUpAccess GetSetUpAccess() const { return {m_bRestrictedEdit != 0, m_bRunType11 != 0}; }
    int IsModified() const { return m_bModified; }

    // A sheet that edits a file by itself: no OK button, Cancel reads
    // "Close", the title names the text and the file's shortened path.
    void PresentStandalone();
    void SetFileTitle(const CString& text, const CString& path);

    // The help of the page shown: on the calculations and bake chart pages
    // the help of their child page shown, else the page's own; F1 and the
    // Help button ask for it.
    UINT GetActiveHelpTopic() const;
    void OnHelp();

    SProcessSheetDocument& GetDocument() { return m_document; }
    CGlobalOptions* GetOptions() const;

    // Asks for the path of a process file that has none yet (empty when the
    // user gave none); by default the program's save dialog.
    std::function<CString()> m_promptProcessFileName;

    int m_nContextCode = 0;
    int m_bAccepted = 0;
    int m_bRunType4Or5 = 0;
    int m_bRunType6Or7 = 0;
    int m_bRunType11 = 0;

private:
    // Whether the active page's data could be taken.
    bool TakeActivePageData();
    int SaveProcessFileOnYes();

    CProcessFile* m_processFile = nullptr;
    int m_nEditMode = kModeRun;
    int m_bRestrictedEdit = 0;
    int m_bRunMode = 0;
    int m_nPredictionMode = 0;
    int m_bProductChanged = 0;
    int m_bModified = 0;
    int m_bCharacterizedOven = 0;
    bool m_bInRunModeOk = false;
    SProcessSheetDocument m_document;
    std::unique_ptr<CProcessFile> m_baselineProcessFile;
    std::unique_ptr<COven> m_baselineOven;
    std::unique_ptr<CRecipe> m_baselineRecipe;
    std::unique_ptr<CProduct> m_baselineProduct;
    std::unique_ptr<CBakeChartAnalysisParameters> m_baselineBakeChart;
};
