// The prediction test bench of service staff: a property sheet whose pages
// build a characterised oven from up to three artefact runs, predict
// profiles for a recipe, an ideal profile or a board's node masses, and
// show the traces, recipes and nodes. The sheet holds what the pages share
// and the operations they call; it writes nothing back to the document.
#pragma once

#include "platform/ui/property_sheet.h"

#include <memory>
#include <vector>

class CCharacterizedOven;
class CObject;
class CPredictor;
class CProbeResult;
class CRecipe;
class CReflowPredictor;
class CToleranceCurve;
class CVekfile;
class QWidget;

class CPSheetPredTest : public CPropertySheet
{
    Q_OBJECT
public:
    // A predictor handed in stays the caller's; without one the sheet makes
    // its own on first use and deletes it.
    CPSheetPredTest(const CString& caption, CPredictor* predictor, QWidget* parent, UINT firstPage);
    ~CPSheetPredTest() override;

    int GetRunCount() const { return static_cast<int>(m_runs.size()); }
    CVekfile* GetRun(int index) const;
    // The sheet takes the run.
    void AddRun(CVekfile* run);
    void DeleteRuns();
    // Both set-points of the zone of the recipe of artefact run runIndex;
    // nothing for a run, oven, recipe or zone that is not there.
    void SetRecipeZoneTemperature(int runIndex, int zone, double celsius);
    // The characterised oven built anew from the artefact runs, the zone
    // types and set-point limits of the inputs page; "No Vekfiles Setup"
    // without runs (the earlier oven stays).
    int Characterise();
    // The characterised oven of the file and copies of its artefact runs.
    void LoadCharacterizedOven(const CString& path);
    // The effective air and heater traces of the recipe and the profile the
    // predictor predicts for the product (a noded product, taken by the
    // predictor) and the recipe (taken by the predictor).
    void PredictRecipe(CObject* product, CRecipe* recipe);
    // The recipes the predictor finds for the curve (taken by the
    // predictor); the recipes page shows them.
    void PredictToleranceCurve(CObject* product, CToleranceCurve* curve);
    // The board's areal masses fitted to the mass test run.
    void PredictMasses();
    // The override, or with none the first line speed of the first artefact
    // run of the predictor's oven.
    bool GetLineSpeed(double* speed) const;
    // Probes first, second and third (0-based) become probes 1, 2 and 3 of
    // every artefact run, the oven-start markers of probe 1 moved with them.
    void ReorderProbes(int first, int second, int third);

    // The characterised oven's step in seconds: its coefficients'
    // interval, else its artefact interval.
    static double GetStepSeconds(const CCharacterizedOven& oven);

    CReflowPredictor* GetPredictor() const { return m_predictor; }
    CCharacterizedOven* GetCharacterizedOven() const { return m_oven.get(); }
    CProbeResult* GetEffectiveAirTrace() const { return m_effectiveAir.get(); }
    CProbeResult* GetEffectiveHeaterTrace() const { return m_effectiveHeater.get(); }
    CVekfile* GetPredictedRun() const { return m_predictedRun; }
    CVekfile* GetMassTestRun() const { return m_massTestRun.get(); }
    // The sheet takes the run; an earlier one goes.
    void SetMassTestRun(CVekfile* run);

    // Written by the inputs page.
    std::vector<int> m_zoneHeated;
    std::vector<double> m_zoneMinimum;   // degrees C
    std::vector<double> m_zoneMaximum;   // degrees C
    double m_lineSpeedOverride = 0.0;    // mm per ms, 0: the artefact run's
    double m_ambientTemperature = 25.0;  // degrees C

private:
    CReflowPredictor* Predictor();
    void HandOven();

    std::vector<CVekfile*> m_runs;
    std::unique_ptr<CCharacterizedOven> m_oven;
    std::unique_ptr<CProbeResult> m_effectiveAir;
    std::unique_ptr<CProbeResult> m_effectiveHeater;
    CVekfile* m_predictedRun = nullptr;   // the predictor's
    CReflowPredictor* m_predictor = nullptr;
    int m_ownsPredictor = 0;
    std::unique_ptr<CVekfile> m_massTestRun;
};

// The bench run modally on the predictor (which stays the caller's), with
// its pages; its answer is the sheet's.
int RunPredictionTestSheet(CPredictor* predictor, QWidget* parent);

// A text id in the installation's wording (ovens, kilns or furnaces).
UINT PredTestIndustryText(UINT id);

// The program's file dialog of the bench's pages: open a file of the kind
// (filter and extension string ids) from the options' folder of the kind;
// true with the chosen path.
bool PromptPredTestFile(QWidget* parent, UINT filterId, UINT extensionId, int folderKind, CString& path,
                        const char* className = nullptr, const char* rootPath = nullptr);
