#pragma once
// CReflowMarquonBaseLineSurveyWizard: records a reflow baseline survey. A
// new survey is measured with the logger (or an existing survey run is
// taken), the user sets its bands, oven start and envelope, and the
// envelope goes to the recipe as its tolerance curve with the band widths
// of the reflow survey analysis, against which later runs are judged. Given
// a run, the wizard only edits that survey's envelope. It shares the first
// and the save page of the furnace baseline survey (process kind 10), whose
// "save page reached" flag is its run-complete flag.

#include "kalvix/workflows/ui/baseline_survey_wizard.h"

#include <memory>
#include <vector>

class CGlobalOptions;
class COven;
class CProcessFile;
class CRecipe;
class CReflowMarquonAnalysisParameters;
struct SRecipeWizardServices;
class CToleranceCurve;
class CToleranceCurveAdditionalParameters;
struct SSurveyZoneWidths;

inline constexpr int kReflowSurveyWizardKind = 10;

class CReflowMarquonBaseLineSurveyWizard : public CBaseLineSurveyWizard
{
    Q_OBJECT

public:
    // run: the survey to edit (edit mode), null for a new survey; options
    // null: the application's.
    CReflowMarquonBaseLineSurveyWizard(QWidget* parent, CCommsManager* manager, CVekfile* run,
                                       CGlobalOptions* options = nullptr);
    ~CReflowMarquonBaseLineSurveyWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    // Before the save (cancelled 0) and on a cancel after the survey was
    // complete (1): the survey run becomes a reflow baseline survey with
    // the envelope as its recipe's tolerance curve and the band widths.
    void StoreResult(int cancelled);
    // The save page (and a cancel once it was reached) completes the
    // survey run as a reflow baseline survey.
    void CompleteRun(bool cancelled) override { StoreResult(cancelled ? 1 : 0); }

    // The band widths between the wizard and the recipe's reflow survey
    // analysis.
    void LoadSurveyBands(CRecipe* recipe);
    void StoreSurveyBands(CRecipe* recipe);
    // The envelope built again around the survey run's traces with the
    // band settings; none when the run gives no traces.
    void BuildToleranceCurve();
    // The tolerance page's envelope: the edited survey's, else built anew.
    void PrepareToleranceCurve();

    // The band widths of the reflow survey analysis zone by zone, edited in
    // the per-zone dialog over copies (outer widths as its outer pair):
    // taken back on OK only. The dialog's result; 0 without parameters.
    int EditZoneTolerances(QWidget* page, COven* oven, int singleBand, UINT helpId);
    // The per-zone dialog over the widths given (edited in place on OK).
    static int EditZoneWidths(QWidget* page, COven* oven, int singleBand, UINT helpId, SSurveyZoneWidths& widths);
    // The envelope re-shaped from the wizard's per-zone widths over the
    // zones inside the oven, between start and end (ms, within the zones).
    void ApplyZoneBandsToCurve(double start, double end);

    bool IsEditMode() const { return m_pEditedRun != nullptr; }
    // The run the survey pages work on: the edited run, else the existing
    // survey run when one was chosen, else the downloaded run.
    CVekfile* GetSurveyRun() const;
    CToleranceCurve* GetToleranceCurve() const { return m_pToleranceCurve.get(); }
    CToleranceCurveAdditionalParameters* GetBandSettings() const { return m_pBandSettings.get(); }
    CReflowMarquonAnalysisParameters* GetAnalysisParameters() const { return m_pAnalysisParameters.get(); }
    // The oven and recipe chosen for a new measurement.
    CProcessFile* GetSurveyProcessFile() const { return m_pProcessFile.get(); }
    // What the recipe set-up wizard needs of the program when the oven and
    // recipe page makes a new recipe (none: the wizard goes without them).
    void SetRecipeWizardServices(std::shared_ptr<const SRecipeWizardServices> services)
    {
        m_pRecipeWizardServices = std::move(services);
    }
    const SRecipeWizardServices* GetRecipeWizardServices() const { return m_pRecipeWizardServices.get(); }

    std::vector<double> m_innerAbove;
    std::vector<double> m_innerBelow;
    std::vector<double> m_outerAbove;
    std::vector<double> m_outerBelow;
    CString m_strCalibrationOffsetFile;
    int m_bSingleBand = 0;
    double m_innerBand = 0.0;
    double m_outerBand = 0.0;

protected:
    void OnCancel() override;
    // The pages this wizard shares or builds on others' (the choice of a new
    // or an existing survey, oven and recipe, oven start, envelope and
    // save) by their page numbers; null for any other number.
    virtual CWizardDlgBase* CreateSharedPage(int page);

private:
    CVekfile* m_pEditedRun;
    std::unique_ptr<CProcessFile> m_pProcessFile;
    std::unique_ptr<CToleranceCurve> m_pToleranceCurve;
    std::unique_ptr<CToleranceCurveAdditionalParameters> m_pBandSettings;
    std::unique_ptr<CReflowMarquonAnalysisParameters> m_pAnalysisParameters;
    std::shared_ptr<const SRecipeWizardServices> m_pRecipeWizardServices;
    int m_bCorrectionPage = 0;
};
