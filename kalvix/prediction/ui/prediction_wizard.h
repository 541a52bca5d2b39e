// The prediction wizard: collects what a reflow prediction needs (its
// kind, the oven, board and recipe or tolerance-curve files, the recipe
// folder of a search or the line speed of new recipes). It makes no
// predictor and changes nothing of the document; the caller reads the
// answers after IDOK.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

#include <functional>

class CGlobalOptions;
class CPredictionWizardSelectPrediction;
class CPredictionWizardSelectParameters;
class CPredictionWizardSelectRecipeSearch;
class CPredictionWizardSelectRecipeFolder;
class CPredictionWizardSpecifyLineSpeed;

inline constexpr UINT IDS_PREDICTION_WIZARD_PREFIX = 2079;

// The default line speed (mm/ms) of a board in an oven under a curve: the
// heated length (inner zones less the unheated ones before the first heated
// zone) over the curve's duration; else the oven's own speed, else 0.01.
double DefaultPredictionLineSpeed(double heatedLengthMm, double curveDurationMs, double ovenSpeed);

class CPredictionWizard : public CWizard
{
    Q_OBJECT

public:
    // The kinds of prediction.
    enum EKind : int { kRecipeSearch = 0, kRecipePrediction = 1, kCurrentRun = 2 };

    explicit CPredictionWizard(QWidget* parent = nullptr, CGlobalOptions* options = nullptr);
    ~CPredictionWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    void SetOvenPath(const CString& path) { m_strOvenPath = path; }
    CString GetOvenPath() const { return m_strOvenPath; }
    void SetProductPath(const CString& path) { m_strProductPath = path; }
    CString GetProductPath() const { return m_strProductPath; }
    void SetRecipePath(const CString& path) { m_strRecipePath = path; }
    CString GetRecipePath() const { return m_strRecipePath; }
    void SetToleranceCurvePath(const CString& path) { m_strTolerancePath = path; }
    CString GetToleranceCurvePath() const { return m_strTolerancePath; }
    void SetRecipeFolder(const CString& folder) { m_strRecipeFolder = folder; }
    CString GetRecipeFolder() const { return m_strRecipeFolder; }
    double GetMinimumLineSpeed() const { return m_dMinimumLineSpeed; }
    double GetMaximumLineSpeed() const { return m_dMaximumLineSpeed; }
    void SetLineSpeed(double speed) { m_dLineSpeed = speed; }
    double GetLineSpeed() const { return m_dLineSpeed; }
    // The default line speed, with its bounds (half and twice).
    void SetDefaultLineSpeed(double speed);
    void SetCalculateRecipe(int flag) { m_bCalculateRecipe = flag; }
    int GetCalculateRecipe() const { return m_bCalculateRecipe; }
    // The three line speeds from the oven and tolerance-curve files; FALSE
    // (nothing changed) when either is missing or unreadable.
    BOOL CalculateDefaultLineSpeed();
    CGlobalOptions* GetOptions() const { return m_pOptions; }
    // Whether a folder option is set ("FixRecipeDir" and its kin).
    bool IsRecipeFolderFixed() const;

    CPredictionWizardSelectPrediction* GetKindPage() const { return m_pKindPage; }
    CPredictionWizardSelectParameters* GetParametersPage() const { return m_pParametersPage; }
    CPredictionWizardSelectRecipeSearch* GetSearchPage() const { return m_pSearchPage; }
    CPredictionWizardSelectRecipeFolder* GetFolderPage() const { return m_pFolderPage; }
    CPredictionWizardSpecifyLineSpeed* GetSpeedPage() const { return m_pSpeedPage; }

    int m_nPredictionKind = kRecipeSearch;
    // Makes a new file from inside the wizard: 0 a characterised oven, 1 a
    // board, 2 a tolerance curve, 3 a recipe for the oven file given; the
    // new file's path, empty when none was made. Set by the application.
    std::function<CString(int kind, const CString& ovenPath)> m_createFile;
    int m_bCurrentRunEnabled = 1;

private:
    CString m_strOvenPath;
    CString m_strProductPath;
    CString m_strRecipePath;
    CString m_strTolerancePath;
    CString m_strRecipeFolder;
    double m_dMinimumLineSpeed = 0.0;
    double m_dMaximumLineSpeed = 0.0;
    double m_dLineSpeed = 0.0;
    int m_bCalculateRecipe = 0;
    CGlobalOptions* m_pOptions;
    CPredictionWizardSelectPrediction* m_pKindPage = nullptr;
    CPredictionWizardSelectParameters* m_pParametersPage = nullptr;
    CPredictionWizardSelectRecipeSearch* m_pSearchPage = nullptr;
    CPredictionWizardSelectRecipeFolder* m_pFolderPage = nullptr;
    CPredictionWizardSpecifyLineSpeed* m_pSpeedPage = nullptr;
};
